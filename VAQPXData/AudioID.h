// TAudioID: the id value of an audio signal, a 32-bit number entered in its project's register of audio ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>

namespace Pxd_ns {

// What one project object stores to refer to an audio signal. The value is a member of the given
// register (not owned) from its construction to its destruction; its owner is the parent given.
// As an edit object it is labelled with its number's text form.
class TAudioID : public Bo_ns::THexNumRegistered<unsigned int>, public Bo_ns::TVAQEditObject {
public:
    using TRegisterType = Bo_ns::TValueRegister;

    TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name);
    // Same parent, register, name and number; the copy is a member of the register of its own.
    TAudioID(const TAudioID& Other);
    // Takes number and name; parent and register membership stay.
    TAudioID& operator=(const TAudioID& Other);
    ~TAudioID() override;

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    const UnicodeString& GetName() const noexcept { return FName; }

private:
    UnicodeString FName;
};

} // namespace Pxd_ns
