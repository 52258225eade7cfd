// The project-side interface rules: the constant table by name, the check, and the NA2/NF2 rule of mixers that span
// several consoles.
#include "VAQPXData/Global/InterfaceRules.h"

#include "HWDB/Core/HWUnitPortManager.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <algorithm>
#include <array>

namespace Pxd_ns {

namespace {

// Sorted by name. A constant table needs no filling, so a check on any thread never meets a table half built,
// whatever the order of the start, the checks and a second start.
constexpr std::array<TInterfaceRule, 1> InterfaceRuleTable{{
    {NA2NF2NoMixOnMixerRule, &CheckNA2NF2NoMixOnMixer},
}};

static_assert(std::is_sorted(InterfaceRuleTable.begin(), InterfaceRuleTable.end(),
                             [](const TInterfaceRule& A, const TInterfaceRule& B) { return A.Name < B.Name; }),
              "the rule table is sorted by name");

// Whether the constant of the unit or part is 1; no port manager reads as the default 0.
bool RuleConstIsOne(Hwinfo_ns::IUnitPortManager* Manager, const char16_t* Key) {
    return Manager != nullptr && Manager->GetConstValue(UnicodeString(Key), 0) == 1;
}

bool RuleUnitConstIsOne(IIOUnit* Unit, const char16_t* Key) {
    return Unit != nullptr && RuleConstIsOne(Unit->GetUnitPortManager(), Key);
}

// The I/O unit that the port manager belongs to; null for a part or a manager without block object.
IIOUnit* RuleUnitOf(Hwinfo_ns::IUnitPortManager* Manager) {
    Bo_ns::IBlockObject* Block = Manager != nullptr ? Manager->GetBlockObjectPart() : nullptr;
    return Block != nullptr ? dynamic_cast<IIOUnit*>(Block) : nullptr;
}

// Walks the units connected within the console, in list order, while the answer holds; each sets it to whether the
// unit is a 0789 module (an entry without a unit is none). An empty list or no console leaves the answer as it is.
bool AllConnectedAre0789(IConsoleNet* Console, const char16_t* ListName, bool Answer) {
    if (Console == nullptr)
        return Answer;
    Bo_ns::TObjectsList List(nullptr, UnicodeString(ListName));
    Console->CollectMountedUnits(Console->GetConsoleUnit(), List, false);
    for (const Bo_ns::TListObject& Entry : List) {
        if (!Answer)
            break;
        Bo_ns::IVAQEditObject* Object = Entry.GetEditObject();
        auto* Listed = Object != nullptr ? dynamic_cast<IIOUnit*>(Object) : nullptr;
        Answer = Listed != nullptr && Listed->GetPartNumber() == RuleModuleType0789;
    }
    return Answer;
}

} // namespace

std::span<const TInterfaceRule> GetInterfaceRules() noexcept {
    return InterfaceRuleTable;
}

void RegisterInterfaceRules() noexcept {
    // The table is a constant of the program: it exists before the first call and never changes.
    (void)GetInterfaceRules();
}

bool CheckInterfaceRule(std::u16string_view Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other, uint32_t Value) {
    const std::span<const TInterfaceRule> Rules = GetInterfaceRules();
    const auto It =
        std::lower_bound(Rules.begin(), Rules.end(), Name,
                         [](const TInterfaceRule& Rule, std::u16string_view Key) { return Rule.Name < Key; });
    if (It == Rules.end() || It->Name != Name)
        return true;
    return It->Rule(Unit, Other, Value);
}

bool CheckNA2NF2NoMixOnMixer(IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other, uint32_t) {
    if (Unit == nullptr)
        return true;
    // A unit without a mixer counts as one on a mixer of one console.
    IVirtualMixer* Mixer = Unit->GetUnitVirtualMixer();
    const uint32_t Consoles = Mixer != nullptr ? Mixer->GetConsoleCount() : 0;
    if (Consoles <= 1)
        return true;
    // The other side on another mixer does not mix; a part placed nowhere belongs to no mixer and goes on.
    if (IIOUnit* OtherUnit = RuleUnitOf(Other); OtherUnit != nullptr && OtherUnit->GetUnitVirtualMixer() != Mixer)
        return true;
    bool Module0789 = Unit->GetPartNumber() == RuleModuleType0789 ||
                      (Other != nullptr && Other->GetUnitTypeID() == static_cast<int32_t>(RuleModuleType0789));
    const bool NF2 = RuleConstIsOne(Other, NF2MountedKey);
    const bool NA2 = RuleConstIsOne(Other, NA2MountedKey);
    const char16_t* Key = NF2 ? NA2MountedKey : NF2MountedKey;
    if (NA2 && Module0789)
        Module0789 = AllConnectedAre0789(Unit->GetConsoleNet(), u"IFRL_NA2_0789_Mods", Module0789);
    if (!NF2 && !NA2)
        return true;
    bool Answer = true;
    for (uint32_t Index = 0; Index < Consoles && Answer; ++Index) {
        IConsoleNet* Console = Mixer->GetConsole(Index);
        if (Console == nullptr || !RuleUnitConstIsOne(Console->GetConsoleUnit(), Key))
            continue;
        Answer = NF2 ? AllConnectedAre0789(Console, u"IFRL_NF2_0789_Mods", Answer) : Module0789;
    }
    return Answer;
}

} // namespace Pxd_ns
