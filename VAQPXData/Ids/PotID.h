// TPotID: the id value of a pot, a 32-bit number entered in its project's register of pot ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <cstdint>

namespace Pxd_ns {

// What one project object stores to refer to a pot. The value is a member of the given register
// (not owned) from its construction to its destruction; its owner is the parent given. As an edit
// object it is labelled with its number's text form.
class TPotID : public Bo_ns::THexNumRegistered<unsigned int>,
               public Bo_ns::IVAQClass,
               public Bo_ns::TVAQEditObject,
               public Bo_ns::IIDLocalize {
public:
    using TRegisterType = Bo_ns::TValueRegister;
    static constexpr const char* ClassName = "Pxd_ns::TPotID";

    // The class broker's form: number 0 in no register, owned by the parent.
    TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register);
    // Same parent, register and number; the copy is a member of the register of its own.
    TPotID(const TPotID& Other);
    // Takes the number; parent and register membership stay.
    TPotID& operator=(const TPotID& Other);
    ~TPotID() override;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    // ---- decoding and the provider the id resolves to
    uint8_t GetDeviceID() const noexcept { return static_cast<uint8_t>(GetValue() >> 24); }
    uint16_t GetAddress() const noexcept { return static_cast<uint16_t>(GetValue() & 0xFFFF); }
    // Writes bits 31-24; true when they changed.
    bool SetDeviceID(uint8_t ID);
    // The project of the owner's tree, or null.
    IPXProject* GetProject();
    // The project's device whose block ID is the device id, or null.
    IBaseDevice* GetDevice();
    // The nearest device among the owner and its parents, or null.
    IBaseDevice* GetOwnerDevice();
    // The provider that answers for the address, asked of the device's allocation (else the
    // project's); null when the address is 0.
    IPotProviderID* GetProvider();
    // The provider's kind when the id is set and has a provider, else 0.
    int32_t GetKind();

    // ---- IIDLocalize: both move a balance pot id (kinds 16-19) to its owner's device; true when
    // the device id changed. An owner in no device leaves the id as it is.
    bool LocalizeID(void*) override;
    bool LocalizeIDAlt(void* Localizer) override { return LocalizeID(Localizer); }
};

} // namespace Pxd_ns
