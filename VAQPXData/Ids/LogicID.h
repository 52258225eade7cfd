// TLogicID: the id value of a logic function, a 32-bit number entered in its project's register of logic ids.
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

namespace Pxd_ns {

// What one project object stores to refer to a logic function. The value is a member of the given
// register (not owned) from its construction to its destruction; its owner is the parent given.
// Setting the number to 0 (Reset) returns it to its empty state. As an edit object it is labelled
// with its number's text form.
class TLogicID : public Bo_ns::THexNumRegistered<unsigned int>,
                 public Bo_ns::IVAQClass,
                 public Bo_ns::TVAQEditObject,
                 public ILogicID,
                 public Bo_ns::IIDLocalize {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TLogicID";

    // The class broker's form: number 0 in no register, owned by the parent.
    TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    TLogicID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
             uint32_t Flags = 0);
    // Same parent, register, name, flags and number; the copy is a member of the register of its own.
    TLogicID(const TLogicID& Other);
    // Takes number, name and flags; parent and register membership stay.
    TLogicID& operator=(const TLogicID& Other);
    ~TLogicID() override;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    const UnicodeString& GetName() const noexcept { return FName; }
    uint32_t GetFlags() const noexcept { return FFlags; }

    // ---- ILogicID: what a plain logic id answers before the logic system refines it
    bool RefersToAnything() override { return GetValue() != 0; }
    IBaseDevice* GetOwnerDevice() override { return nullptr; }
    IBaseDevice* GetTargetDevice() override { return nullptr; }
    bool IsSelfCompatible() override { return false; }
    bool ReachLogicFor(IBaseDevice*, uint8_t&) override { return false; }
    uint8_t GetProviderNumber() override { return 0; }

    // ---- decoding and the provider the id resolves to
    uint8_t GetDeviceNumber() const noexcept { return static_cast<uint8_t>(GetValue() >> 24); }
    uint16_t GetAddress() const noexcept { return static_cast<uint16_t>(GetValue() & 0xFFFF); }
    // The project of the owner's tree, or null.
    IPXProject* GetProject();
    // The project's device whose block ID is the device number, or null (also for number 0).
    IBaseDevice* GetDevice();
    // The registered provider at the address in the device's space (device number 0: the
    // project's); null when unassigned or without project.
    ILogicProviderID* GetProvider();
    // 0 unassigned, 31 no provider found, else the provider's kind.
    uint8_t GetKind();
    // The first virtual mixer above the provider's owner (or a mixer child's mixer), or null.
    IVirtualMixer* GetVirtualMixer(ILogicProviderID* Provider);
    // The nearest device above the owner, or null.
    IBaseDevice* FindOwnerDevice();

    // ---- IIDLocalize (after a copy into another device): the first localises system and mixer
    // functions, the second system ids below address 31. Both answer whether the value changed.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void*) override { return LocalizeSystemID(); }
    bool LocalizeSystemID();

private:
    UnicodeString FName;
    uint32_t FFlags;
};

} // namespace Pxd_ns
