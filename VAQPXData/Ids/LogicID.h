// TLogicID: the logic address by which one project object refers to a logic source of another, entered in its project's
// register of logic ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
class TVAQResultInfo;
}

namespace Pxd_ns {

class IPXObject;

// The value: bits 31-24 the device number (the block ID of the device whose logic space holds the
// address; 0 for project-wide global logics), bits 23-22 the flank (0 "On", 1 "Off", 2 "Raising",
// 3 "Falling"), bits 21-16 carried unchanged, bits 15-0 the address (0: not assigned).
//
// Flag word: 0x01 only asked through HasFlag; 0x02 asks the owner device whether logic exchange is
// allowed; 0x04 a source of a logic function; 0x08 the id of a global logic; 0x10 a temporary value
// (its end is not reported); 0x20 stands for the own logic of whatever holds it.
//
// The id has no lock of its own: its holder guards it, the register guards its set, the provider
// lookups take the registries' locks. Undo steps are recorded only on the main thread: a pass
// running as a job changes ids without a record.
class TLogicID : public Bo_ns::THexNumRegistered<unsigned int>,
                 public Bo_ns::IVAQClass,
                 public Bo_ns::TVAQEditObject,
                 public Bo_ns::INamedDataSink,
                 public ILogicID,
                 public Bo_ns::IValidateData,
                 public Bo_ns::IIDLocalize,
                 public Bo_ns::IDataID {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TLogicID";
    static constexpr uint32_t FlankMask = 0x00C00000;
    // All bits but the flank bits: two values name the same source when they agree under it.
    static constexpr uint32_t AddressPartMask = 0xFF3FFFFF;
    static constexpr uint32_t FlagTemporary = 0x10;
    static constexpr uint32_t FlagOwnLogic = 0x20;
    // A logic id that a list inserts as a copy belongs to that list (place checks, localisation,
    // undo records and owner texts go through the list's owner).
    static constexpr bool AdoptedByList = true;

    // The class broker's form: the parent is the owner; the class info's parameters are the value
    // register, the name and the flag word (a missing one: none, empty, 0).
    TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // The owners' form for their own logic-id fields.
    TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
             uint32_t Flags = 0);
    // The owner-only form: no register, no name, flag word 0.
    explicit TLogicID(Bo_ns::IBlockObject* Parent);
    // A free value: no owner, no register, no project.
    TLogicID(uint32_t Value, uint32_t Flags);
    // Same owner, register, value and flag word; an empty name.
    TLogicID(const TLogicID& Other);
    // Takes the value and the flag word; name, owner and register membership stay.
    TLogicID& operator=(const TLogicID& Other);
    ~TLogicID() override;

    // ---- edit object: the text is the display text; a label is refused; pasting a logic id
    // localises a copy and assigns it when this place accepts it.
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- IVAQClass
    // A logic id with the 0x20 flag, or one this place accepts: taken through AssignFrom.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // A new id made by the class broker with this id's class description and owner, and its value.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // ---- named-data sink (kind 4)
    void SetName(const UnicodeString& Name) override { FName = Name; }
    UnicodeString GetName() override { return FName; }
    UnicodeString GetDescription() override { return GetProviderText(); }
    int32_t GetNamedDataKind() override { return 4; }
    // The provider's text with device, or "None" without a provider.
    UnicodeString GetProviderText();
    // For inputs (kinds 2, 29, 30): the name of the I/O unit that holds the input; else empty.
    UnicodeString GetIOUnitText();

    // ---- ILogicID
    bool RefersToAnything() override { return IsAssigned(); }
    IBaseDevice* GetOwnerDevice() override { return FindOwnerDevice(); }
    IBaseDevice* GetTargetDevice() override { return GetDevice(); }
    bool IsSelfCompatible() override { return false; }
    bool ReachLogicFor(IBaseDevice*, uint8_t&) override { return false; }
    uint8_t GetProviderNumber() override { return 0; }
    IPXProject* GetProject() override;
    IBaseDevice* GetDevice() override;
    IVirtualMixer* GetVirtualMixer(ILogicProviderID* Provider) override;
    bool IsAssigned() override { return GetAddress() != 0; }
    uint8_t GetDeviceNumber() const noexcept override { return static_cast<uint8_t>(GetValue() >> 24); }
    bool SetDeviceNumber(uint8_t Number) override;
    bool AssignFrom(ILogicID* Source) override;
    uint8_t GetFlank() override { return static_cast<uint8_t>(GetValue() >> 22 & 3); }
    bool SetFlank(uint8_t Flank) override;
    uint16_t GetAddress() const noexcept override { return static_cast<uint16_t>(GetValue() & 0xFFFF); }
    bool SetAddress(uint16_t Address) override;
    unsigned int GetValue() const override { return FValue; }
    UnicodeString GetText(bool WithDevice, bool WithMixer, ILogicProviderID* Provider) override;
    UnicodeString GetOwnerText() override;
    bool HasProvider() override { return GetProvider() != nullptr; }
    ILogicProviderID* GetProvider() override;
    IPXObject* GetSourceObject(ILogicProviderID* Provider) override;
    uint8_t GetKind() override;
    bool IsAccepted(ILogicID* Candidate, bool Flag) override;
    bool IsAcceptedBy(ILogicID* Candidate, const TLogicAcceptContext& Context) override;
    uint32_t GetFlags() const noexcept override { return FFlags; }
    bool HasFlag(uint32_t Mask) override;
    bool SetFlags(uint32_t Mask) override;

    // The number's setter with the flank rule: an address of 0 stores 0; a new address part takes
    // the current flank unless the current value is 0.
    bool SetValue(unsigned int Value) override;
    // Records the removal (main thread) and clears the value.
    void Remove();
    // Undo record before a change; the debug line after it.
    void BeforeUpdate();
    void AfterUpdate();
    // The nearest device above the owner, or null.
    IBaseDevice* FindOwnerDevice();
    const UnicodeString& GetNameText() const noexcept { return FName; }

    // ---- validation: 1 valid, -1 the device is unsupported, -2 no provider, -3 not accepted,
    // -4 no device with the number. Validate reports (the sink at level 3 and the log) and clears;
    // it answers 1 when it reported to the sink, 2 when it only logged, 0 otherwise.
    int32_t GetStatus();
    int32_t Validate(Bo_ns::TVAQResultInfo* Sink, int32_t Status);
    int32_t Validate() override { return GetStatus(); }
    int32_t Fix(Bo_ns::TVAQResultInfo* Result, int32_t Code) override { return Validate(Result, Code); }
    Bo_ns::IDataID* AsDataID() override { return this; }

    // ---- data identity: the owner's
    bool FillUID(Bo_ns::IUID* UID) override;
    bool GetUID(Bo_ns::IUID* UID) override;

    // ---- IIDLocalize (after a copy into another device): the first localises system and mixer
    // functions, the second system ids below address 31. Both answer whether the value changed.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void*) override { return LocalizeSystemID(); }
    bool LocalizeSystemID();

    // The same logic: equal values and equal 0x20 bits.
    friend bool operator==(const TLogicID& A, const TLogicID& B) noexcept {
        return A.GetValue() == B.GetValue() && (A.FFlags & FlagOwnLogic) == (B.FFlags & FlagOwnLogic);
    }
    // The raw value names the same source (flank bits aside).
    bool Matches(uint32_t Value) const noexcept { return (GetValue() & AddressPartMask) == (Value & AddressPartMask); }

    // An object's property of the name as a logic id, or null.
    static TLogicID* GetLogicIDProperty(IPXObject* Object, std::u16string_view Name);
    static ILogicID* GetILogicIDProperty(IPXObject* Object, std::u16string_view Name);
    // Gives the ids in order the names of the list; those past its end the default name. The number
    // of ids named.
    static uint32_t NameLogicIDs(const std::vector<TLogicID*>& IDs, const UnicodeString& DefaultName,
                                 const std::vector<UnicodeString>& Names);

    // The flank's name ("On", "Off", "Raising", "Falling").
    static const char16_t* FlankName(uint8_t Flank) noexcept;

    // Owners by their class: a logic function, a global logic.
    static bool IsLogicFunctionObject(Bo_ns::IBlockObject* Object);
    static bool IsGlobalLogicObject(Bo_ns::IBlockObject* Object);

private:
    // The project object that holds the id (the owner, or the parent of a value container).
    IPXObject* FindPlace();
    bool IsGlobalPlace();
    // The undo manager for a record now: on the main thread, with a known project and an owner.
    Bo_ns::IUndoManager* RecordingUndo();

    UnicodeString FName;
    uint32_t FFlags = 0;
    IPXProject* FProject = nullptr;
};

} // namespace Pxd_ns
