// The project-side interface rules that the hardware database asks by name: their constant table and the check.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Hwinfo_ns {
class IUnitPortManager;
}

namespace Pxd_ns {

class IIOUnit;

// A rule: the unit, the port manager of the unit or part at the other end, and the port or interface
// value the caller passes through; true when the rule allows the connection.
using TInterfaceRuleFunc = bool (*)(IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other, uint32_t Value);

struct TInterfaceRule {
    std::u16string_view Name;
    TInterfaceRuleFunc Rule;
};

// The one rule the project knows, and the constants and unit type it reads.
inline constexpr char16_t NA2NF2NoMixOnMixerRule[] = u"IFRULE_NA2_NF2_NOMIX_ONMIXER";
inline constexpr char16_t NF2MountedKey[] = u"RESOURCE.NF2Mounted";
inline constexpr char16_t NA2MountedKey[] = u"RESOURCE.NA2Mounted";
inline constexpr uint32_t RuleModuleType0789 = 789;

// The table of rules, sorted by name (exact text, case matters). It is constant: there is nothing to
// fill and nothing to lock, and every thread may read it at any time.
std::span<const TInterfaceRule> GetInterfaceRules() noexcept;

// Makes sure the table exists; calling it again changes nothing. The start of the project classes calls it.
void RegisterInterfaceRules() noexcept;

// The answer of the rule with that name for the unit, the other side and the value; true when no rule has the name.
bool CheckInterfaceRule(std::u16string_view Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other, uint32_t Value);

// "IFRULE_NA2_NF2_NOMIX_ONMIXER": a virtual mixer that spans several consoles joins a console carrying one of the
// kinds NA2 and NF2 with a unit of a device carrying the other kind only over 0789 modules. The value is not read.
bool CheckNA2NF2NoMixOnMixer(IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other, uint32_t Value);

} // namespace Pxd_ns
