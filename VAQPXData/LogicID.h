// TLogicID: the id value of a logic function, a 32-bit number entered in its project's register of logic ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Core/VAQEditObject.h"

#include <cstdint>

namespace Pxd_ns {

// What one project object stores to refer to a logic function. The value is a member of the given
// register (not owned) from its construction to its destruction; its owner is the parent given.
// Setting the number to 0 (Reset) returns it to its empty state. As an edit object it is labelled
// with its number's text form.
class TLogicID : public Bo_ns::THexNumRegistered<unsigned int>, public Bo_ns::TVAQEditObject {
public:
    using TRegisterType = Bo_ns::TValueRegister;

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

private:
    UnicodeString FName;
    uint32_t FFlags;
};

} // namespace Pxd_ns
