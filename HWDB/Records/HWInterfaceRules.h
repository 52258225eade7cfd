// The interface rules: THWInterfaceRule, the 19 rules that compute the effective type of special ports, and the
// process-wide registry by rule name.
#pragma once

#include "HWDB/Core/HWUnitPortManager.h"

#include <cstdint>
#include <string_view>

namespace Hwinfo_ns {

class IHWInterface;

// A rule answers with its own name (the port stays what it is), another port type, or "$NONE".
class THWInterfaceRule {
public:
    // The name is upper-cased with the invariant case table.
    explicit THWInterfaceRule(std::u16string_view Name);
    virtual ~THWInterfaceRule() = default;
    THWInterfaceRule(const THWInterfaceRule&) = delete;
    THWInterfaceRule& operator=(const THWInterfaceRule&) = delete;

    virtual UnicodeString GetName() const { return FName; }
    // The effective type of the interface (block id InterfaceID) in the unit of PortManager (never
    // null), with the unit of Other (or null) at the other end.
    virtual UnicodeString ResolveIFType(uint32_t InterfaceID, IHWInterface* Interface, IUnitPortManager* PortManager,
                                        IUnitPortManager* Other) const = 0;
    // Two default parameters: the neighbouring ports id-1 and id+1.
    virtual int32_t GetDefaultParamCount() const { return 2; }
    // id-1 for index 0, id+1 for index 1, 0 otherwise.
    virtual uint32_t GetDefaultParam(uint32_t ID, uint32_t Index) const;

    const UnicodeString& Name() const noexcept { return FName; }

private:
    const UnicodeString FName;
};

// Fills the registry with the 19 rules under their names (the database's constructor does this).
void RegisterHWInterfaceRules();
// Empties the registry (the database's destruction does this); the rules stay.
void UnregisterHWInterfaceRules();
// The rule registered under exactly that name, or null.
const THWInterfaceRule* FindHWInterfaceRule(std::u16string_view Name);
// The number of registered rules.
size_t CountHWInterfaceRules();

} // namespace Hwinfo_ns
