// TPotID: the id value of a pot, a 32-bit number entered in its project's register of pot ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>

namespace Pxd_ns {

// What one project object stores to refer to a pot. The value is a member of the given register
// (not owned) from its construction to its destruction; its owner is the parent given. As an edit
// object it is labelled with its number's text form.
class TPotID : public Bo_ns::THexNumRegistered<unsigned int>, public Bo_ns::TVAQEditObject {
public:
    using TRegisterType = Bo_ns::TValueRegister;

    TPotID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register);
    // Same parent, register and number; the copy is a member of the register of its own.
    TPotID(const TPotID& Other);
    // Takes the number; parent and register membership stay.
    TPotID& operator=(const TPotID& Other);
    ~TPotID() override;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
};

} // namespace Pxd_ns
