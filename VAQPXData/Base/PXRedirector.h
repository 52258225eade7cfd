// TBORedirector<T> and TPXRedirector<T>: a block object under a holder (a virtual mixer) that shows an object of a
// device, usually a device list, filtered to the holder's members; TPXObjRedir and TRDConsoleNets, its list forms.
#pragma once

#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Bo_ns {

// The block-object part of a redirector: a child of its holder under a fixed ID, change notification off, block
// flags 0, with the empty class id unless a derived class sets another. It points at an object it does not own.
template <class T>
class TBORedirector : public IVAQClass, public TBlockObject {
public:
    TBORedirector(IBlockObject* Parent, uint32_t ID, IBlockObject* Redirected)
        : IVAQClass(static_cast<TVAQClassInfo*>(nullptr)),
          TBlockObject(Parent, ID, false, 0),
          FRedirected(Redirected) {}
    TBORedirector(const TBORedirector&) = delete;
    TBORedirector& operator=(const TBORedirector&) = delete;
    ~TBORedirector() override = default;

    // A redirector is never streamed: it writes and reads nothing.
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter != nullptr ? Filter->GetResult() : 0; }

protected:
    IBlockObject* FRedirected;
};

} // namespace Bo_ns

namespace Pxd_ns {

// Finds the redirected object again on the device of the redirector's holder; null when the device has none.
using TRedirectLookup = Bo_ns::IBlockObject* (*)(IBaseDevice* Device);

// A redirector either points at a fixed object, which its holder keeps alive for the redirector's life (an object of
// the holder's own subtree), or looks its object up on the device of its holder at every use, so that it never
// touches a list of a device that is gone or going: a holder outside a device, or on a device being destroyed, sees
// the empty results. T names the interface of the redirected object; it only changes the type.
//
// Members are the elements of the redirected list whose mixer number equals the redirector's own (the block ID of
// its holder); elements without a mixer membership never are. Filtered indexes count members only, in list order.
template <class T>
class TPXRedirector : public Bo_ns::TBORedirector<T>,
                      public IPXRedirector,
                      public IVirtualMixerVirtualChild,
                      public Bo_ns::IVAQEditObject {
public:
    static constexpr uint8_t NoMixer = 255;

    // A fixed redirected object (null: none).
    TPXRedirector(Bo_ns::IBlockObject* Parent, uint32_t ID, Bo_ns::IBlockObject* Redirected)
        : Bo_ns::TBORedirector<T>(Parent, ID, Redirected), FEdit(static_cast<IPXRedirector*>(this)) {}
    // An object of the holder's device, looked up at every use.
    TPXRedirector(Bo_ns::IBlockObject* Parent, uint32_t ID, TRedirectLookup Lookup)
        : Bo_ns::TBORedirector<T>(Parent, ID, nullptr), FLookup(Lookup), FEdit(static_cast<IPXRedirector*>(this)) {}
    ~TPXRedirector() override = default;

    // ---- IPXRedirector
    Bo_ns::IBlockObject* GetRedirectedObject() override {
        if (FLookup == nullptr)
            return this->FRedirected;
        IBaseDevice* Device = HolderDevice();
        return Device != nullptr && !Device->IsDeviceDestroying() ? FLookup(Device) : nullptr;
    }
    uint32_t Count() override {
        uint32_t Members = 0;
        ForEachMember([&Members](Bo_ns::IBlockObject*, uint32_t) {
            ++Members;
            return true;
        });
        return Members;
    }
    Bo_ns::IVAQEditObject* GetAt(int32_t Index) override {
        Bo_ns::IBlockObject* Redirected = GetRedirectedObject();
        Bo_ns::IBOBaseVector* List = AsList(Redirected);
        if (List == nullptr)
            return Redirected != nullptr ? Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Redirected) : nullptr;
        Bo_ns::IBlockObject* Found = MemberAt(List, Index, nullptr);
        return Found != nullptr ? Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Found) : nullptr;
    }
    Bo_ns::IVAQEditObject* GetEditObjectAt(int32_t Index) override { return GetAt(Index); }
    int32_t IndexOf(Bo_ns::IVAQEditObject* Object) override {
        if (Object == nullptr)
            return -1;
        int32_t Result = -1;
        uint32_t Filtered = 0;
        ForEachMember([&](Bo_ns::IBlockObject* Element, uint32_t) {
            if (Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Element) == Object) {
                Result = static_cast<int32_t>(Filtered);
                return false;
            }
            ++Filtered;
            return true;
        });
        return Result;
    }
    void ListObjects(Bo_ns::TObjectsList* List) override {
        if (List == nullptr)
            return;
        ForEachMember([List](Bo_ns::IBlockObject* Element, uint32_t) {
            List->push_back(Bo_ns::TListObject(Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Element), Element->GetID(),
                                               UnicodeString(), 0));
            return true;
        });
    }
    int32_t GetUnderlyingIndex(int32_t Index) override {
        Bo_ns::IBOBaseVector* List = AsList(GetRedirectedObject());
        if (List == nullptr)
            return 0;
        int32_t Underlying = -1;
        ForgetMembers();
        MemberAt(List, Index, &Underlying);
        return Underlying;
    }
    IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    IPXRedirector* AsRedirector() override { return this; }

    // ---- ISortableContainer: the container object is the redirected object
    Bo_ns::IBlockObject* GetBlockObjectIntf3() override { return GetRedirectedObject(); }
    // Moves in the real list from and to the positions of the members at the filtered indexes; false (nothing
    // moved) when there is no list or either index names no member.
    bool Move(uint32_t From, uint32_t To, uint32_t Number) override {
        Bo_ns::IBOBaseVector* List = AsList(GetRedirectedObject());
        if (List == nullptr || From > INT32_MAX || To > INT32_MAX)
            return false;
        int32_t RealFrom = -1;
        int32_t RealTo = -1;
        ForgetMembers();
        if (MemberAt(List, static_cast<int32_t>(From), &RealFrom) == nullptr ||
            MemberAt(List, static_cast<int32_t>(To), &RealTo) == nullptr)
            return false;
        ForgetMembers();
        try {
            return List->Move(static_cast<uint32_t>(RealFrom), static_cast<uint32_t>(RealTo), Number);
        } catch (const std::out_of_range&) {
            return false;
        }
    }
    // Kind 2 sorts the members by their texts ascending, kind 3 descending (UTF-16 code units); equal texts keep
    // their order and other kinds do nothing. Every step re-reads the count; a failed move ends the sort, and at
    // most n * (n - 1) / 2 comparisons are made for the n members at the start.
    void Sort(uint32_t Kind) override {
        if (Kind != 2 && Kind != 3)
            return;
        const uint64_t Start = Count();
        uint64_t Budget = Start > 1 ? Start * (Start - 1) / 2 : 0;
        for (uint32_t J = 0; J < Count() && Budget > 0; ++J) {
            UnicodeString Pivot = TextAt(static_cast<int32_t>(J));
            for (uint32_t I = J + 1; I < Count(); ++I) {
                if (Budget-- == 0)
                    return;
                const UnicodeString Text = TextAt(static_cast<int32_t>(I));
                const bool Before = Kind == 2 ? Text < Pivot : Pivot < Text;
                if (!Before)
                    continue;
                if (!Move(I, J, 1))
                    return;
                Pivot = TextAt(static_cast<int32_t>(J));
            }
        }
    }

    // ---- IVirtualMixerVirtualChild: the mixer is the holder
    // The block ID of the holder, 255 without one; never stored, so it follows a renumbered mixer.
    uint8_t GetMixerID() override {
        Bo_ns::IBlockObject* Holder = this->GetParent();
        return Holder != nullptr ? static_cast<uint8_t>(Holder->GetID()) : NoMixer;
    }
    bool SetMixerID(uint8_t) override { return false; }
    // The nearest block ancestor that is a virtual mixer.
    IVirtualMixer* GetVirtualMixer() override {
        for (Bo_ns::IBlockObject* Up = this->GetParent(); Up != nullptr; Up = Up->GetParent())
            if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Up))
                return Mixer;
        return nullptr;
    }

    // ---- IVAQEditObject: the label is the edit part's; only the redirector itself is the same
    UnicodeString GetLabel() override { return FEdit.GetLabel(); }
    UnicodeString GetDefaultLabel() override { return FEdit.GetLabel(); }
    bool SetLabel(const UnicodeString& Label) override { return FEdit.SetLabel(Label); }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override { return FEdit.CopyPropertiesFrom(Source); }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return FEdit.GetLabelObject(); }
    bool IsSame(Bo_ns::IVAQEditObject* Other) override {
        return Other != nullptr && Other == static_cast<Bo_ns::IVAQEditObject*>(this);
    }
    uint32_t GetEditFlags() override { return 0; }
    bool EditHook(void* Argument) override { return FEdit.EditHook(Argument); }
    uint32_t EditHookValue(void* Argument) override { return FEdit.EditHookValue(Argument); }
    uint32_t EditQuery() override { return FEdit.EditQuery(); }
    uint32_t EditQuery2() override { return FEdit.EditQuery2(); }
    void EditNotify() override { FEdit.EditNotify(); }
    void EditRelink() override { FEdit.EditRelink(); }

private:
    IBaseDevice* HolderDevice() {
        Bo_ns::IBlockObject* Holder = this->GetParent();
        auto* Object = Holder != nullptr ? Bo_ns::MemoCast<IPXObject>(Holder) : nullptr;
        return Object != nullptr ? Object->GetDevice() : nullptr;
    }
    static Bo_ns::IBOBaseVector* AsList(Bo_ns::IBlockObject* Object) {
        return Object != nullptr ? Bo_ns::MemoCast<Bo_ns::IBOBaseVector>(Object) : nullptr;
    }
    static bool IsMemberOf(Bo_ns::IBlockObject* Element, uint8_t Mixer) {
        auto* Child = Element != nullptr ? Bo_ns::MemoCast<IVirtualMixerVirtualChild>(Element) : nullptr;
        return Child != nullptr && Child->GetMixerID() == Mixer;
    }
    // Visits the members in list order with their real index until the visitor answers false.
    template <class F>
    void ForEachMember(F&& Visit) {
        Bo_ns::IBOBaseVector* List = AsList(GetRedirectedObject());
        if (List == nullptr)
            return;
        const uint8_t Mixer = GetMixerID();
        uint32_t Real = 0;
        for (auto At = List->GetCBegin(), End = List->GetCEnd(); At != End; ++At, ++Real)
            if (IsMemberOf(*At, Mixer) && !Visit(*At, Real))
                return;
    }
    // The member at the filtered index with its real index; null (and -1) past the end or for a negative index.
    // A walk by index reads a table of the members made at its start (index 0) or whenever the list's size, the
    // element at the member's place or its membership no longer match; so a walk costs one pass over the list.
    Bo_ns::IBlockObject* MemberAt(Bo_ns::IBOBaseVector* List, int32_t Index, int32_t* Underlying) {
        if (Underlying != nullptr)
            *Underlying = -1;
        if (Index < 0)
            return nullptr;
        const uint8_t Mixer = GetMixerID();
        const auto At = static_cast<size_t>(Index);
        if (Index == 0 || !IsCachedMember(List, Mixer, At))
            RebuildMembers(List, Mixer);
        if (At >= FMembers.size())
            return nullptr;
        if (Underlying != nullptr)
            *Underlying = FReal[At];
        return FMembers[At];
    }
    bool IsCachedMember(Bo_ns::IBOBaseVector* List, uint8_t Mixer, size_t At) {
        if (List != FCachedList || Mixer != FCachedMixer || List->Size() != FCachedSize)
            return false;
        if (At >= FMembers.size())
            return true;
        return List->GetByIndex(static_cast<uint32_t>(FReal[At])) == FMembers[At] && IsMemberOf(FMembers[At], Mixer);
    }
    void RebuildMembers(Bo_ns::IBOBaseVector* List, uint8_t Mixer) {
        FMembers.clear();
        FReal.clear();
        int32_t Real = 0;
        for (auto At = List->GetCBegin(), End = List->GetCEnd(); At != End; ++At, ++Real) {
            if (IsMemberOf(*At, Mixer)) {
                FMembers.push_back(*At);
                FReal.push_back(Real);
            }
        }
        FCachedList = List;
        FCachedMixer = Mixer;
        FCachedSize = List->Size();
    }
    void ForgetMembers() noexcept { FCachedList = nullptr; }
    UnicodeString TextAt(int32_t Index) {
        Bo_ns::IVAQEditObject* Member = GetAt(Index);
        return Member != nullptr ? Member->GetLabel() : UnicodeString();
    }

    TRedirectLookup FLookup = nullptr;
    TVAQEditObjectIPXRD FEdit;
    // The members of the list as the last walk by index found them (see MemberAt).
    std::vector<Bo_ns::IBlockObject*> FMembers;
    std::vector<int32_t> FReal;
    Bo_ns::IBOBaseVector* FCachedList = nullptr;
    uint32_t FCachedSize = 0;
    uint8_t FCachedMixer = NoMixer;
};

// The redirector of a device list of project objects: fader channels, faders, sum buses, clean feeds.
class TPXObjRedir : public TPXRedirector<Bo_ns::IBOBaseVector> {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXObjRedir";
    TPXObjRedir(Bo_ns::IBlockObject* Parent, uint32_t ID, Bo_ns::IBlockObject* Redirected);
    TPXObjRedir(Bo_ns::IBlockObject* Parent, uint32_t ID, TRedirectLookup Lookup);
    // The class broker's form: ID 0, nothing redirected.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
};

// The redirector of a device's list of consoles; never streamed, so its class id is not in the class list.
class TRDConsoleNets : public TPXRedirector<IConsoleNets> {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{
        0xFA7719CC, 0x5060, 0x41EB, {0x8B, 0x2C, 0x32, 0x3D, 0x4A, 0xAD, 0xAD, 0x80}};
    TRDConsoleNets(Bo_ns::IBlockObject* Parent, uint32_t ID, TRedirectLookup Lookup);
};

} // namespace Pxd_ns
