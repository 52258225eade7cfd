// TKeyCarrierCollector: the members of its source, the keys numbered across them, and the insertion and deletion of
// whole carriers.
#include "VAQPXData/Keys/KeyCarrierCollector.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* MaxVirtualKeys = u"RESOURCE.MAX_VIRTUAL_KEYS";
// The collector's class id; it is no row of the class factory.
const TVAQClassID CollectorClassID = {0xF4F225B3, 0x1434, 0x4421, {0x95, 0xC9, 0xE7, 0x85, 0x62, 0x62, 0x4C, 0x23}};

IBlockObject* SourceObject(IBOBaseVector* Source) {
    return Source != nullptr ? Source->GetBlockObjectIntf2() : nullptr;
}

} // namespace

TKeyCarrierCollector::TKeyCarrierCollector(IBlockObject* Parent, IBOBaseVector* Source, uint16_t BlockFlags)
    : TKeyCarrier(Parent, 0, BlockFlags, UnicodeString()),
      FSource(Source),
      FRedirector(std::make_unique<TPXRedirector<IKeyCarrier>>(Parent, 0, SourceObject(Source))) {
    SetClassInfo(&CollectorClassID);
}

TKeyCarrierCollector::~TKeyCarrierCollector() {
    // The redirector only points at the source: nothing of the source is touched on the way out.
    FRedirector.reset();
}

int16_t TKeyCarrierCollector::DoIOObject(TBlockFilter* Filter) {
    return Filter != nullptr ? Filter->GetResult() : 0;
}

IVirtualMixer* TKeyCarrierCollector::GetVirtualMixer() {
    IBlockObject* Parent = GetParent();
    return Parent != nullptr ? dynamic_cast<IVirtualMixer*>(Parent) : nullptr;
}

template <class F>
void TKeyCarrierCollector::ForEachMember(F&& Visit) {
    if (FSource == nullptr)
        return;
    IVirtualMixer* Mixer = GetVirtualMixer();
    const uint32_t Count = FSource->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Element = FSource->GetByIndex(Index);
        auto* Carrier = Element != nullptr ? dynamic_cast<IKeyCarrier*>(Element) : nullptr;
        if (Carrier == nullptr)
            continue;
        auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Element);
        if (Child != nullptr && Mixer != nullptr && Child->GetMixerID() != Mixer->GetMixerNumber())
            continue;
        if (!Visit(Carrier))
            return;
    }
}

uint32_t TKeyCarrierCollector::GetKeyCount() {
    uint32_t Total = 0;
    ForEachMember([&Total](IKeyCarrier* Carrier) {
        Total += Carrier->GetKeyCount();
        return true;
    });
    return Total;
}

IKey* TKeyCarrierCollector::GetKeyByIndex(uint32_t Index) {
    IKey* Found = nullptr;
    uint32_t Before = 0;
    ForEachMember([&](IKeyCarrier* Carrier) {
        const uint32_t Count = Carrier->GetKeyCount();
        if (Index < Before + Count) {
            Found = Carrier->GetKeyByIndex(Index - Before);
            return false;
        }
        Before += Count;
        return true;
    });
    return Found;
}

int32_t TKeyCarrierCollector::GetIndexOfKey(IKey* Key) {
    if (Key == nullptr)
        return -1;
    int32_t Result = -1;
    int32_t Position = 0;
    ForEachMember([&](IKeyCarrier* Carrier) {
        if (Carrier->GetKeyByID(1) == Key) {
            Result = Position;
            return false;
        }
        ++Position;
        return true;
    });
    return Result;
}

IKey* TKeyCarrierCollector::GetOrInsertKey(uint32_t Number, uint8_t Force) {
    IBlockObject* Element = FSource != nullptr ? FSource->GetByID(Number) : nullptr;
    auto* Carrier = Element != nullptr ? dynamic_cast<IKeyCarrier*>(Element) : nullptr;
    return Carrier != nullptr ? Carrier->GetOrInsertKey(1, Force) : nullptr;
}

int32_t TKeyCarrierCollector::DeleteKey(IKey*& Key) {
    if (Key == nullptr)
        return 0;
    IKeyCarrier* Carrier = Key->GetKeyCarrier();
    IPXObject* CarrierObject = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    if (CarrierObject == nullptr) {
        Key = nullptr;
        return 0;
    }
    // A carrier of another list is not the collector's to delete.
    IBlockObject* Element = CarrierObject->AsBlockObject();
    if (FSource == nullptr || FSource->GetIndexOf(Element) < 0)
        return 0;
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(SourceObject(FSource), u"Delete VKey Carrier");
    Key = nullptr;
    FSource->Delete(Element);
    return 1;
}

IKeyCarrier* TKeyCarrierCollector::InsertVKeyCarrier() {
    if (FSource == nullptr)
        return nullptr;
    const int32_t Limit = GetConst(MaxVirtualKeys, nullptr, 0, 0);
    if (Limit <= 0 || FSource->Size() >= static_cast<uint32_t>(Limit))
        return nullptr;
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(SourceObject(FSource), u"Insert VKey Carrier");
    IBlockObject* Made = FSource->Add(InvalidIndex);
    auto* Carrier = Made != nullptr ? dynamic_cast<IKeyCarrier*>(Made) : nullptr;
    if (Carrier == nullptr) {
        if (Made != nullptr)
            FSource->Delete(Made);
        return nullptr;
    }
    const uint32_t Upper = static_cast<uint32_t>(GetConst(MaxVirtualKeys, nullptr, 0, 0));
    if (IIDSpace* IDs = FSource->GetIDSpaceIntf())
        Made->SetID(IDs->GetHighestUniqueID(1, Upper), sidNotify);
    if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Made)) {
        IVirtualMixer* Mixer = GetVirtualMixer();
        Child->SetMixerID(Mixer != nullptr ? Mixer->GetMixerNumber() : 0);
    }
    return Carrier;
}

} // namespace Pxd_ns
