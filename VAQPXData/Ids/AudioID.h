// TAudioID: the id value of an audio signal, a 32-bit number entered in its project's register of audio ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <atomic>
#include <cstdint>

namespace Bo_ns {
class IVAQResultInfo;
class TVAQResultInfos;
} // namespace Bo_ns

namespace Pxd_ns {

// The bits of an audio-id value and of a providing range's records.
namespace AudioIDBits {
inline constexpr uint32_t AddrMask = 0x7FFF;
inline constexpr uint32_t OutputBit = 0x8000;
inline constexpr uint32_t PhaseBit = 0x10000;
inline constexpr uint32_t FormatShift = 22;
inline constexpr uint32_t FormatMask = 0x00C00000;
inline constexpr uint32_t DeviceShift = 24;
inline constexpr uint32_t DeviceMask = 0xFF000000;
inline constexpr uint32_t InfoSizeMask = 0xFFFF;
inline constexpr uint32_t InfoTypeShift = 16;
inline constexpr uint32_t InfoTypeMask = 0x00FF0000;
// Flag word bit 3: the project is not told when the id goes, and an assignment from such an id
// keeps the receiver's flag word.
inline constexpr uint32_t FlagSilent = 0x08;
// The preferred sub-channel that renumbering never restores.
inline constexpr uint8_t NoPreferredSubChannel = 255;
// The project's value register of audio ids.
inline constexpr uint32_t AudioIDRegisterNumber = 2;
// The format of a base-address range, the kind of a console device and the type of unit I/O.
inline constexpr uint32_t BaseAddrRangeFormat = 3;
inline constexpr int32_t ConsoleKind = 7;
inline constexpr int32_t UnitIOType = 63;
} // namespace AudioIDBits

// What one project object stores to refer to an audio signal: the device in bits 24-31, the format
// of the providing range in 22-23, the phase in 16, the direction in 15 and the address in 0-14.
// The value is a member of the given register (not owned) from its construction to its
// destruction; its owner is the parent given. Besides the value it keeps what it last found of
// its provider (the range's two records and the object that holds the range) and of the source
// device's kind; Reattach and every change of the value refresh them. As an edit object it is
// labelled with its number's text form.
//
// Threads: distinct ids may be reattached on several threads at once (after loading); everything
// else runs on the editing thread.
class TAudioID : public Bo_ns::THexNumRegistered<unsigned int>,
                 public Bo_ns::IVAQClass,
                 public Bo_ns::TVAQEditObject,
                 public IAudioID,
                 public Bo_ns::IValidateData,
                 public Bo_ns::INamedDataSink,
                 public Bo_ns::IVAQPropertyCache,
                 public Bo_ns::IVAQPropertyNotify,
                 public Bo_ns::IIDLocalize,
                 public Bo_ns::IDataID {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TAudioID";

    // The class broker's form: number 0 in the audio-id register of the owner's project (none
    // without project), flag word 1.
    TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // A member value of the owner in the given register; the project is the owner's root.
    TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
             uint32_t Flags = 1, uint8_t PreferredSubChannel = 0);
    // A value of the project without owner, in its register.
    TAudioID(IPXProject* Project, uint32_t Value);
    // The id of a provider's device (the device id in bits 24-31), its cache filled from the provider.
    TAudioID(IPXProject* Project, IAudioIDProvider* Provider, uint32_t Flags);
    // A plain value: no project, no register, nothing found.
    TAudioID(uint32_t Value, uint32_t Flags);
    // Value, owner, register, flag word, project, source-device kind and cache; preferred
    // sub-channel 0. The copy is a member of the register of its own.
    TAudioID(const TAudioID& Other);
    // Takes value, name with channel index, flag word and cache; parent and register membership stay.
    TAudioID& operator=(const TAudioID& Other);
    ~TAudioID() override;

    // The number of live audio ids of the process.
    static int64_t GetInstanceCount() noexcept;

    // ---- edit object
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    // GetText with the label preferred and the sub-channel, without device and mixer.
    UnicodeString GetEditText() { return GetText(true, true, false, false); }
    // Assigns another audio id that this one accepts, then takes its phase bit.
    bool AssignFromEditObject(Bo_ns::IVAQEditObject* Other);

    // ---- class identity
    // The object must be an audio id this value accepts; answers whether the value changed.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    // Value, project, source-device kind, cache and flag word of the other id.
    void CopyFields(const TAudioID& Other);

    // ---- the value
    // Keeps the phase bit when a non-zero value replaces a non-zero one; undo step and change log.
    bool SetValue(unsigned int Value) override;
    // Sets 0 without notification and forgets the provider.
    void Clear() override { ClearValue(); }
    void Reset() override { ClearValue(); }
    void ClearValue() noexcept;
    // SetValue of the source's value; a change takes the source's flag word unless it has bit 3.
    bool AssignValue(const TAudioID& Source);
    // Bits 0-14 (undo caption "Set AID Addr"); false when nothing changed.
    bool SetAddr(uint32_t Addr);

    // ---- IAudioID
    IBaseDevice* GetAudioDevice() override;
    bool IsSet() override { return GetValue() != 0; }
    bool IsAudioIDEmpty() override { return GetValue() == 0; }
    bool CanReferenceSource(IPXObject*) override { return true; }
    bool AcceptsKind(int32_t) override { return false; }
    int32_t GetKindLimit() override { return 0; }
    int32_t GetGroupLimit() override { return 0; }
    // Output ids take the device's second range.
    bool GetDistinguishingFlag() override { return IsOutput(); }
    UnicodeString GetAudioIDText() override { return GetText(false, false, false, false); }
    void RefreshAudioID() override { RefreshOrMarkStale(); }
    uint32_t GetAudioIDValue() override { return GetValue(); }
    bool IsOutput() override { return (GetValue() & AudioIDBits::OutputBit) != 0; }
    // 0 when the value is 0, else the cached type code.
    int32_t GetType() override;
    // The format bits of the cached provider address.
    uint32_t GetFormat() override { return (FProviderAddr >> AudioIDBits::FormatShift) & 0x3; }
    void Reattach(IAudioIDProvider* Provider, uint32_t Value) override;
    uint32_t GetAddr() override { return GetValue() & AudioIDBits::AddrMask; }
    Bo_ns::IBlockObject* GetSourceObject() override { return FSourceObject; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetValue() >> AudioIDBits::DeviceShift); }
    // Undo caption "Set AID DeviceID"; refreshes also when nothing changed.
    bool SetDeviceID(uint8_t ID) override;
    IBaseDevice* GetSourceDevice() override;
    IVirtualMixer* GetSourceMixer() override;
    bool SetOutput(bool Output) override;
    uint32_t GetSubChannel() override;
    // Always records "Set AID SubChannel"; bits 0-14 become the cached base plus the sub-channel.
    void SetSubChannel(uint32_t SubChannel) override;
    bool GetPhase() override { return (GetValue() & AudioIDBits::PhaseBit) != 0; }
    // Undo caption "Set AID Phase".
    bool SetPhase(bool Phase) override;
    void SetPreferredSubChannel(uint8_t SubChannel) override { FPreferredSubChannel = SubChannel; }
    uint8_t GetPreferredSubChannel() const noexcept { return FPreferredSubChannel; }
    uint32_t GetFlags() override { return FFlags; }
    bool HasFlags(uint32_t Mask) override { return (FFlags & Mask) != 0; }
    void SetFlags(uint32_t Mask) override { FFlags |= Mask; }
    IAudioIDProvider* GetProvider() override;
    bool IsAcceptedHere(IAudioID* ID) override;
    bool IsAcceptedHereIn(IAudioID* ID, const TAudioIDContext& Context) override;
    bool HasIOType13Or14() override;
    bool HasIOType15Or16() override;
    bool IsConsoleIOType37() override;
    bool IsIOTypeSetA() override { return IsIOTypeSet(true); }
    bool IsIOTypeSetB() override { return IsIOTypeSet(false); }
    bool HasHardwareIOType() override;
    UnicodeString GetHWLabel() override;
    // ---- texts (AudioIDText.cpp)
    // The name of the referenced signal: the database's "STR_UNASSIGNED" text for an empty id,
    // "(unknown)" off a console or for what cannot be named; a label alone with PreferLabel, the
    // channel name with WithSubChannel, the source device's name and the mixer's in front on request.
    UnicodeString GetText(bool PreferLabel, bool WithSubChannel, bool WithDevice, bool WithMixer) override;
    // The text of a reference that names two channels; the device's name once in front.
    UnicodeString GetPairText(bool PreferLabel, bool WithDevice, bool WithMixer) override;
    // The second id of a two-channel reference; true when it was looked up on a console.
    bool FindPartner(TAudioID& Partner);
    // The name of the I/O unit that holds a unit I/O source; "" for other types.
    UnicodeString GetIOUnitText() override;
    // Who refers: "<owner>.<value name>".
    UnicodeString GetReferenceText();
    // The unit that holds a console source's channel; "(none)" for an empty id, else "(unknown)".
    UnicodeString GetSourceUnitText();
    // The tests of the I/O-unit id filters.
    bool HasIOType11();
    bool AlwaysFalse() { return false; }
    bool IsSpecial() { return false; }

    // Same source: equal device ids, cached base addresses and directions, and either both cached
    // formats base-address ranges with B of a fixed-base type, or neither a base-address range.
    static bool IsSameSource(const TAudioID& A, const TAudioID& B) noexcept;
    // Same channel: the same source and, for two Mono ids, equal sub-channels; else overlapping
    // channel spans.
    static bool IsSameChannel(const TAudioID& A, const TAudioID& B) noexcept;
    // The cached records of the providing range.
    uint32_t GetCachedProviderAddr() const noexcept { return FProviderAddr; }
    uint32_t GetCachedProviderInfo() const noexcept { return FProviderInfo; }
    uint8_t GetSourceDeviceKind() const noexcept { return FSourceDeviceKind; }
    IPXProject* GetAudioProject() const noexcept { return FProject; }
    // The project root goes: the id no longer tells it anything.
    void ForgetProject() noexcept { FProject = nullptr; }

    // ---- IValidateData: 1 valid; -4 unknown device; -1 unsupported device; -2 no provider;
    // -3 not accepted here.
    int32_t Validate() override;
    // ValidateAndClear into one message.
    int32_t Fix(Bo_ns::TVAQResultInfo* Result, int32_t Code) override;
    Bo_ns::IDataID* AsDataID() override { return this; }
    // Clears a value Validate refuses (Code 0: asks Validate first), with a severity-3 message in
    // the list and a log line; 1 for the codes -4, -3, -2, 2 for -1, else 0 and nothing happens.
    int32_t ValidateAndClear(Bo_ns::TVAQResultInfos* Results, int32_t Code);

    // ---- INamedDataSink
    void SetName(const UnicodeString& Name) override { FName = Name; }
    UnicodeString GetName() override { return FName; }
    // The source name: the text of channel 0's id of the value's provider; "" without provider.
    UnicodeString GetDescription() override;
    int32_t GetNamedDataKind() override { return 3; }
    // The channel of a multichannel source list that the id stands for (its position there); the
    // setter answers whether it changed. It travels with the name.
    uint8_t GetChannelIndex() const noexcept { return FChannelIndex; }
    bool SetChannelIndex(uint8_t Index) noexcept {
        const bool Changed = FChannelIndex != Index;
        FChannelIndex = Index;
        return Changed;
    }

    // ---- property binding
    void SetProperty(Bo_ns::IVAQPropertyIntern* Property) override;
    void BeforeChange(Bo_ns::TVAQPropertyData& Record) override;
    void AfterChange(Bo_ns::TVAQPropertyData& Record) override;

    // ---- IIDLocalize: both refresh the value (Reattach with nothing); nothing changes the number.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void*) override;

    // ---- IDataID: the owner's identity path
    bool FillUID(Bo_ns::IUID* UID) override;
    bool GetUID(Bo_ns::IUID* UID) override;

private:
    static Bo_ns::TValueRegister* ProjectRegister(IPXProject* Project) noexcept;
    static IPXProject* ProjectOf(Bo_ns::IBlockObject* Owner) noexcept;
    void Refresh(IAudioIDProvider* Provider);
    void SaveOwner(const UnicodeString& Caption, const UnicodeString& Text1, const UnicodeString& Text2);
    bool IsIOTypeSet(bool WideSet);
    int32_t SourceIOType();
    UnicodeString ClearText(int32_t Code);
    int32_t ClearFor(Bo_ns::IVAQResultInfo* Result, int32_t Code);

    UnicodeString FName;
    uint32_t FFlags = 1;
    uint8_t FPreferredSubChannel = 0;
    uint8_t FSourceDeviceKind = 0;
    uint8_t FChannelIndex = 0;
    // An id that a provider keeps for one of its channels (OwnedByProvider) is brought up to date by that
    // provider under its cache lock when it hands the id out; a refresh from elsewhere (after loading, the
    // localising) only marks it stale for the provider (OwnedStale), so no other thread writes it.
    enum : uint8_t { NotOwned = 0, OwnedByProvider = 1, OwnedStale = 2 };
    std::atomic<uint8_t> FOwned{NotOwned};
    // Refresh, or for a provider's own id the stale mark.
    void RefreshOrMarkStale();
    IPXProject* FProject = nullptr;
    // The providing range as last found: its info record (size, type code), its address record
    // and the object that holds it.
    uint32_t FProviderInfo = 0;
    uint32_t FProviderAddr = 0;
    Bo_ns::IBlockObject* FSourceObject = nullptr;
    // While a provider renumbers this id: the range the new value lies in, so that the refresh need
    // not search the device's register (editing thread only).
    IAudioIDProvider* FRefreshHint = nullptr;
    Bo_ns::TVAQPropertyRef FProperty{u"TAudioID"};

    friend class TAudioIDProvider;
};

} // namespace Pxd_ns
