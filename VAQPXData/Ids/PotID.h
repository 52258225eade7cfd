// TPotID: the id value of a pot, a 32-bit number entered in its project's register of pot ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyRef.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>

namespace Bo_ns {
class TVAQResultInfo;
}

namespace Pxd_ns {

class IEncoder;

// What one project object stores to refer to a pot: bits 31-24 the device's ID (0 for the project's
// pots), bits 15-0 the pot address (0: no pot); bits 23-16 are carried unchanged. The value is a
// member of the given register (not owned) from its construction to its destruction; its owner is the
// parent given. The accepted kinds are a bit set of pot provider kinds (bit k for kind k, 0-25) that
// the place may refer to.
//
// Once the property that holds it binds it, a change of the id runs through that property's change
// steps (its undo record and after-change callback); an unbound id (a copy, a working value) records
// "PotID BeforeUpdate" itself.
//
// The id has no lock of its own: its holder guards it, the register guards its set, the provider
// lookups take the registries' locks. Undo steps are recorded only on the main thread: a pass running
// as a job changes ids without a record.
class TPotID : public Bo_ns::THexNumRegistered<unsigned int>,
               public Bo_ns::IVAQClass,
               public Bo_ns::TVAQEditObject,
               public Bo_ns::INamedDataSink,
               public IPotID,
               public Bo_ns::IValidateData,
               public Bo_ns::IIDLocalize,
               public Bo_ns::IDataID,
               public Bo_ns::IVAQPropertyCache {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TPotID";
    static constexpr int32_t UnsupportedDeviceKind = 11;

    // The class broker's form: the parent is the owner; the class info's parameters are the value
    // register, the name and a pointer to the four-byte accepted-kinds set (a missing one: none,
    // empty, no kind).
    TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // Owner and register: an empty name, no kind accepted.
    TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register);
    // A free value: no owner, no register, no project.
    explicit TPotID(uint32_t Value);
    // Same owner, register and value; no name, no kind accepted (a working value).
    TPotID(const TPotID& Other);
    // Takes the number; parent and register membership stay.
    TPotID& operator=(const TPotID& Other);
    ~TPotID() override;

    // ---- edit object: the text is GetText without side and device; a label is refused; pasting a
    // pot id localises a copy and assigns it when this place accepts it.
    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // ---- IVAQClass: a pot id this place accepts is taken through SetValue.
    bool Assign(Bo_ns::IVAQClass* Source) override;
    // A new id made by the class broker with this id's class description and owner, and its value.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // ---- named-data sink (kind 5)
    void SetName(const UnicodeString& Name) override { FName = Name; }
    UnicodeString GetName() override { return FName; }
    UnicodeString GetDescription() override { return GetDataText(); }
    int32_t GetNamedDataKind() override { return 5; }
    // The provider's text with side and device, or "None" without a provider.
    UnicodeString GetDataText();

    // ---- the value
    unsigned int GetValue() const override { return FValue; }
    // Runs the undo record before and the change line after a change; false, and nothing else, for
    // the current value.
    bool SetValue(unsigned int Value) override;
    // Device id and address 0 without notice (validation's clearing).
    void Reset() override;
    // Gives a working value (a copy, a clone, a temporary) its number: no record, no line, no
    // property step.
    void TakeValue(uint32_t Value) noexcept { FValue = Value; }
    // Sets 0 through SetValue (with its record and line).
    void Clear() override;
    // Record: the change record (flag 2), which a bound property fills with the value before.
    void BeforeUpdate(Bo_ns::TVAQPropertyData& Record);
    void AfterUpdate(Bo_ns::TVAQPropertyData& Record);
    // Binds the id to the property that holds it (null unbinds), then runs AfterUpdate with the
    // property's value.
    void BindProperty(Bo_ns::IVAQPropertyIntern* Property);
    bool IsBound() const noexcept { return FProperty.IsValid(); }
    void SetProperty(Bo_ns::IVAQPropertyIntern* Property) override { BindProperty(Property); }
    // Hands the value to a new owner (may be null) and reads its project again.
    void SetOwner(Bo_ns::IBlockObject* Owner);
    uint32_t GetAcceptedKinds() const noexcept { return FKinds; }
    void SetAcceptedKinds(uint32_t Kinds) noexcept { FKinds = Kinds; }

    // ---- stream: 4 bytes big-endian, 2 for the pot ids of TFT controls and pots in data before
    // 7.99.0.0; the value passes the pot-id converter both ways.
    int32_t GetIOSize(Bo_ns::TBlockFilter* Filter, bool Flag) const override;
    uint8_t* LockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t* Status, uint8_t* Scratch,
                          uint32_t ScratchSize) override;
    void UnlockIOBuffer(Bo_ns::TBlockFilter* Filter, bool Flag, uint8_t Status, bool Reading, uint8_t* Buffer) override;

    // ---- IPotID
    bool Equals(IPotID* Other) override { return Other != nullptr && Other->GetValue() == GetValue(); }
    IBaseDevice* GetDevice() override;
    IVirtualMixer* GetMixer() override;
    bool IsSet() override { return GetAddress() != 0; }
    uint8_t GetDeviceID() const noexcept override { return static_cast<uint8_t>(GetValue() >> 24); }
    bool SetDeviceID(uint8_t ID) override;
    IBaseDevice* GetOwnerDevice() override;
    uint16_t GetAddress() const noexcept override { return static_cast<uint16_t>(GetValue() & 0xFFFF); }
    bool SetAddress(uint16_t Address) override;
    UnicodeString GetText(bool WithSide, bool WithDevice) override;
    UnicodeString GetUnitText() override;
    UnicodeString GetSourceText() override;
    UnicodeString GetKindText(bool WithSide) override;
    UnicodeString GetOwnerName() override;
    bool HasProvider() override { return GetProvider() != nullptr; }
    IPotProviderID* GetProvider() override;
    IPXObject* GetProviderObject() override;
    int32_t GetKind() override;
    bool IsAcceptedPotID(IPotID* Candidate) override;
    bool IsAccepted(IPotID* Candidate, IBaseDevice* Device, IVirtualMixer* Mixer) override;
    IEncoder* GetEncoder() override;
    bool IsHardwarePot() override;

    // The project of the owner's tree, or null.
    IPXProject* GetProject();

    // ---- validation: 1 valid, -1 the device is unsupported, -2 no provider, -3 not accepted, -4 no
    // device with the id. ValidateData reports (the sink at level 3 and the log), clears with Reset
    // and answers 1; for -1 it only logs and answers 2; 0 when it did nothing.
    int32_t ValidateDataResult();
    int32_t ValidateData(Bo_ns::TVAQResultInfo* Sink, int32_t Code);
    int32_t Validate() override { return ValidateDataResult(); }
    int32_t Fix(Bo_ns::TVAQResultInfo* Result, int32_t Code) override { return ValidateData(Result, Code); }
    Bo_ns::IDataID* AsDataID() override { return this; }

    // ---- data identity: the owner's
    bool FillUID(Bo_ns::IUID* UID) override;
    bool GetUID(Bo_ns::IUID* UID) override;

    // ---- IIDLocalize: both move a balance pot id (kinds 16-19) to its owner's device; true when
    // the device id changed. An owner in no device leaves the id as it is.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void* Localizer) override { return LocalizeID(Localizer); }

    const UnicodeString& GetNameText() const noexcept { return FName; }

private:
    // The text before the device's name is added.
    UnicodeString GetPlainText(bool WithSide, IBaseDevice* Device);
    // The undo manager for a record now: on the main thread, with a known project and an owner.
    Bo_ns::IUndoManager* RecordingUndo();

    UnicodeString FName;
    uint32_t FKinds = 0;
    IPXProject* FProject = nullptr;
    // A working copy (the one a paste localises before the real id takes its value): its changes are no step of the
    // project's, so they record nothing and write no change line.
    bool FWorkingCopy = false;
    // The property whose value this id is; copies are never bound.
    Bo_ns::TVAQPropertyRef FProperty{u"TPotID"};
};

// The number of pot ids alive in the process.
uint32_t CountLivePotIDs() noexcept;

// The text of a level and a pot: "Off" for -101, else "%d dB", then " + " and the pot's text (with
// side, without device) when the pot id is set.
UnicodeString GetLevelText(TPotID& Pot, int8_t Level);

} // namespace Pxd_ns
