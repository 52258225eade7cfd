// The interface rules, their port types and the registry by rule name.
#include "HWDB/Records/HWInterfaceRules.h"

#include "HWDB/Records/HWInterface.h"

#include <map>

namespace Hwinfo_ns {

namespace {

// Port types that the rules compare with or answer.
constexpr std::u16string_view PTNone = HWPortTypeNone;
constexpr std::u16string_view PTNKSlot2 = u"CONSOLE74NKSLOT2";
constexpr std::u16string_view PTNKOBSlot2 = u"CONSOLE74NKOBSLOT2";
constexpr std::u16string_view PTNKPort1 = u"CONSOLE74NKPORT1";
constexpr std::u16string_view PTNKOBPort1 = u"CONSOLE74NKOBPORT1";
constexpr std::u16string_view PTNFSlot4 = u"CONSOLE74NFSLOT4";
constexpr std::u16string_view PTNFPort2 = u"CONSOLE74NFPORT2";
constexpr std::u16string_view PTTableStand7 = u"TFTTABLESTAND7";
constexpr std::u16string_view PTTableStand8 = u"TFTTABLESTAND8";
constexpr std::u16string_view PTAdapterPort7 = u"TFTADAPTERPORT7";
constexpr std::u16string_view PTAdapterPort8 = u"TFTADAPTERPORT8";
constexpr std::u16string_view PTMount7 = u"TFTMOUNT7";
constexpr std::u16string_view PTMount7A = u"TFTMOUNT7A";
constexpr std::u16string_view PTMount8 = u"TFTMOUNT8";
constexpr std::u16string_view PTMount10 = u"TFTMOUNT10";
constexpr std::u16string_view PTMountPort7 = u"TFTMOUNTPORT7";
constexpr std::u16string_view PTMountPort7A = u"TFTMOUNTPORT7A";
constexpr std::u16string_view PTMountPort8 = u"TFTMOUNTPORT8";
constexpr std::u16string_view PTUniPort7 = u"TFTUNIPORT7";
constexpr std::u16string_view PTUniPort8 = u"TFTUNIPORT8";
constexpr std::u16string_view PTUniPort10 = u"TFTUNIPORT10";
constexpr std::u16string_view PTQPanelPort = u"QPANELPORT";
constexpr std::u16string_view PTQPanelSlot = u"QPANELSLOT7034";
constexpr std::u16string_view PTCageInternal = u"CAGEINTERNAL";

// What every rule step reads: C(p), the parameters and the constants of a unit.
struct TRuleArgs {
    uint32_t ID;
    IHWInterface* Interface;
    IUnitPortManager* PM;
    IUnitPortManager* Other;

    uint32_t P(uint32_t Index) const { return Interface != nullptr ? Interface->GetParam(Index) : 0; }
    UnicodeString C(uint32_t Port) const { return PM->GetConnectedIFType(Port); }
    bool CIs(uint32_t Port, std::u16string_view Type) const { return C(Port) == Type; }
    // C(P0) or C(P1) is the type.
    bool NeighbourIs(std::u16string_view Type) const { return CIs(P(0), Type) || CIs(P(1), Type); }
};

// M(x, name): the unit's constant of the name is 1.
bool Mounted(IUnitPortManager* Unit, std::u16string_view Name) {
    return Unit != nullptr && Unit->GetConstValue(UnicodeString(Name), 1) == 1;
}

// The mixing of NA and NF modules between the two units is refused.
bool MixesNANF(const TRuleArgs& A, std::u16string_view NF, std::u16string_view NA) {
    return (Mounted(A.Other, NF) && Mounted(A.PM, NA)) || (Mounted(A.Other, NA) && Mounted(A.PM, NF));
}

// One rule class: the name and the steps as a function of the arguments and the own name.
using TRuleSteps = UnicodeString (*)(const TRuleArgs& A, const UnicodeString& Own);

template <TRuleSteps Steps>
class TSIR_Rule : public THWInterfaceRule {
public:
    using THWInterfaceRule::THWInterfaceRule;
    UnicodeString ResolveIFType(uint32_t InterfaceID, IHWInterface* Interface, IUnitPortManager* PortManager,
                                IUnitPortManager* Other) const override {
        if (PortManager == nullptr)
            return Name();
        return Steps(TRuleArgs{InterfaceID, Interface, PortManager, Other}, Name());
    }
};

UnicodeString NKPort(const TRuleArgs& A, const UnicodeString& Own, std::u16string_view Slot,
                     std::u16string_view Port1) {
    if (A.CIs(A.P(0), Slot))
        return UnicodeString(PTNone);
    if (!Port1.empty() && !A.CIs(A.P(1), PTNone))
        return UnicodeString(Port1);
    return Own;
}
UnicodeString Console74NKPort(const TRuleArgs& A, const UnicodeString& Own) {
    return NKPort(A, Own, PTNKSlot2, PTNKPort1);
}
UnicodeString Console74NKOBPort(const TRuleArgs& A, const UnicodeString& Own) {
    return NKPort(A, Own, PTNKOBSlot2, PTNKOBPort1);
}
UnicodeString Console74NKPort1(const TRuleArgs& A, const UnicodeString& Own) {
    return NKPort(A, Own, PTNKSlot2, {});
}
UnicodeString Console74NKOBPort1(const TRuleArgs& A, const UnicodeString& Own) {
    return NKPort(A, Own, PTNKOBSlot2, {});
}

// Steps 1 and 2 of the NF ports; true when they refuse the port.
bool NFPortRefused(const TRuleArgs& A) {
    if (A.CIs(A.P(0), PTNFSlot4))
        return true;
    return A.Other != nullptr && MixesNANF(A, u"RESOURCE.NFMounted", u"RESOURCE.NAMounted");
}
UnicodeString Console74NFPort(const TRuleArgs& A, const UnicodeString& Own) {
    if (NFPortRefused(A))
        return UnicodeString(PTNone);
    if (!A.CIs(A.P(1), PTNone))
        return UnicodeString(PTNFPort2);
    return Own;
}
UnicodeString Console74NFPort2(const TRuleArgs& A, const UnicodeString& Own) {
    return NFPortRefused(A) ? UnicodeString(PTNone) : Own;
}
UnicodeString ConsoleNA2NF2Slot(const TRuleArgs& A, const UnicodeString& Own) {
    if (A.Other == nullptr)
        return Own;
    if (MixesNANF(A, u"RESOURCE.NF2Mounted", u"RESOURCE.NA2Mounted"))
        return UnicodeString(PTNone);
    if (!A.PM->CheckSpecialRule(u"IFRULE_NA2_NF2_NOMIX_ONMIXER", A.Other, A.ID))
        return UnicodeString(PTNone);
    return Own;
}

UnicodeString TFTAdapterPort(const TRuleArgs& A, const UnicodeString& Own) {
    if (!A.PM->HasGaps() && A.NeighbourIs(PTTableStand8))
        return UnicodeString(PTNone);
    if (A.NeighbourIs(PTTableStand7))
        return UnicodeString(PTAdapterPort7);
    const UnicodeString Here = A.C(A.ID);
    if (Here == PTTableStand7)
        return UnicodeString(PTAdapterPort7);
    if (Here == PTTableStand8)
        return UnicodeString(PTAdapterPort8);
    return Own;
}
UnicodeString TFTMountPort(const TRuleArgs& A, const UnicodeString& Own) {
    const UnicodeString Here = A.C(A.ID);
    if (Here == PTMount7)
        return UnicodeString(PTMountPort7);
    if (Here == PTMount7A)
        return UnicodeString(PTMountPort7A);
    if (Here == PTMount8)
        return UnicodeString(PTMountPort8);
    if (A.NeighbourIs(PTMount8))
        return UnicodeString(PTNone);
    if (A.NeighbourIs(PTMount7))
        return UnicodeString(PTMountPort7);
    return Own;
}
UnicodeString TFTMountPortPlus(const TRuleArgs& A, const UnicodeString& Own) {
    // The neighbour at P0 crosses over: an 8" mount there leaves room for a 7" port and back.
    const UnicodeString Left = A.C(A.P(0));
    if (Left == PTMount8)
        return UnicodeString(PTMountPort7);
    if (Left == PTMount7)
        return UnicodeString(PTMountPort8);
    const UnicodeString Here = A.C(A.ID);
    if (Here == PTMount7)
        return UnicodeString(PTMountPort7);
    if (Here == PTMount8)
        return UnicodeString(PTMountPort8);
    return Own;
}
UnicodeString TFTUniPort(const TRuleArgs& A, const UnicodeString& Own) {
    const UnicodeString Here = A.C(A.ID);
    if (Here == PTMount7)
        return UnicodeString(PTUniPort7);
    if (Here == PTMount8)
        return UnicodeString(PTUniPort8);
    if (Here == PTMount10)
        return UnicodeString(PTUniPort10);
    return Own;
}
UnicodeString ExtensionSlot7034(const TRuleArgs& A, const UnicodeString& Own) {
    return A.CIs(A.ID, PTQPanelPort) ? UnicodeString(PTQPanelSlot) : Own;
}

UnicodeString RJ45UnitNet(const TRuleArgs& A, const UnicodeString& Own) {
    if (A.Other == nullptr)
        return Own;
    const int32_t Mine = A.PM->GetUnitTypeID();
    const int32_t Theirs = A.Other->GetUnitTypeID();
    if ((Mine == 94444 && Theirs == 2386) || (Mine == 2386 && Theirs == 94444))
        return UnicodeString(PTNone);
    return Own;
}
UnicodeString RJ45UnitNetGA(const TRuleArgs& A, const UnicodeString& Own) {
    if (A.Other == nullptr)
        return Own;
    const int32_t Mine = A.PM->GetUnitTypeID();
    const int32_t Theirs = A.Other->GetUnitTypeID();
    auto IsNet = [](int32_t Type) { return Type == 2386 || Type == 2138; };
    if ((Mine == 94442 && IsNet(Theirs)) || (Theirs == 94442 && IsNet(Mine)))
        return UnicodeString(PTNone);
    return Own;
}

UnicodeString CagePort(const TRuleArgs& A, const UnicodeString& Own) {
    if (A.Interface == nullptr || A.Interface->GetParamCount() != 2 || A.P(0) != A.ID)
        return Own;
    if ((A.PM->GetUnitModeBits() & (1u << (A.P(1) % 32))) != 0)
        return UnicodeString(PTCageInternal);
    return Own;
}

UnicodeString Interlink(const TRuleArgs& A, const UnicodeString& Own) {
    if (A.Other == nullptr)
        return Own;
    const void* Mine = A.PM->GetDeviceUnit();
    const void* Theirs = A.Other->GetDeviceUnit();
    if (Mine == nullptr || Theirs == nullptr || Mine == Theirs)
        return UnicodeString(PTNone);
    return Own;
}

using TSIR_Console74NFPort = TSIR_Rule<&Console74NFPort>;
using TSIR_Console74NFPort2 = TSIR_Rule<&Console74NFPort2>;
using TSIR_Console74NKPort = TSIR_Rule<&Console74NKPort>;
using TSIR_Console74NKOBPort = TSIR_Rule<&Console74NKOBPort>;
using TSIR_Console74NKPort1 = TSIR_Rule<&Console74NKPort1>;
using TSIR_Console74NKOBPort1 = TSIR_Rule<&Console74NKOBPort1>;
using TSIR_TFTAdapterPort = TSIR_Rule<&TFTAdapterPort>;
using TSIR_TFTMountPort = TSIR_Rule<&TFTMountPort>;
using TSIR_TFTMountPortPlus = TSIR_Rule<&TFTMountPortPlus>;
using TSIR_ExtensionSlot7034 = TSIR_Rule<&ExtensionSlot7034>;
using TSIR_RJ45UnitNet = TSIR_Rule<&RJ45UnitNet>;
using TSIR_TFTUniPort = TSIR_Rule<&TFTUniPort>;
using TSIR_RJ45UnitNetGA = TSIR_Rule<&RJ45UnitNetGA>;
using TSIR_CAGEDOWN = TSIR_Rule<&CagePort>;
using TSIR_MADICAGEHOST = TSIR_Rule<&CagePort>;
using TSIR_GA_Interlink = TSIR_Rule<&Interlink>;
using TSIR_APC_Interlink = TSIR_Rule<&Interlink>;
using TSIR_MADI_Interlink = TSIR_Rule<&Interlink>;
using TSIR_ConsoleNA2NF2Slot = TSIR_Rule<&ConsoleNA2NF2Slot>;

// The rules in registry order. Built on first use and kept to the end of the program, so an
// interface never holds a rule that has gone.
const THWInterfaceRule* const* AllRules() {
    static const TSIR_Console74NFPort Console74NFPortRule(u"CONSOLE74NFPORT");
    static const TSIR_Console74NFPort2 Console74NFPort2Rule(u"CONSOLE74NFPORT2");
    static const TSIR_Console74NKPort Console74NKPortRule(u"CONSOLE74NKPORT");
    static const TSIR_Console74NKOBPort Console74NKOBPortRule(u"CONSOLE74NKOBPORT");
    static const TSIR_Console74NKPort1 Console74NKPort1Rule(u"CONSOLE74NKPORT1");
    static const TSIR_Console74NKOBPort1 Console74NKOBPort1Rule(u"CONSOLE74NKOBPORT1");
    static const TSIR_TFTAdapterPort TFTAdapterPortRule(u"TFTADAPTERPORT");
    static const TSIR_TFTMountPort TFTMountPortRule(u"TFTMOUNTPORT");
    static const TSIR_TFTMountPortPlus TFTMountPortPlusRule(u"TFTMOUNTPORTPLUS");
    static const TSIR_ExtensionSlot7034 ExtensionSlot7034Rule(u"EXTENSIONSLOT7034");
    static const TSIR_RJ45UnitNet RJ45UnitNetRule(u"RJ45UNITNET");
    static const TSIR_TFTUniPort TFTUniPortRule(u"TFTUNIPORT");
    static const TSIR_RJ45UnitNetGA RJ45UnitNetGARule(u"RJ45UNITNETGA");
    static const TSIR_CAGEDOWN CageDownRule(u"CAGEDOWN");
    static const TSIR_MADICAGEHOST MADICageHostRule(u"MADICageHost");
    static const TSIR_GA_Interlink GAInterlinkRule(u"GA_INTERLINK");
    static const TSIR_APC_Interlink APCInterlinkRule(u"APC_INTERLINK");
    static const TSIR_MADI_Interlink MADIInterlinkRule(u"MADI_INTERLINK");
    static const TSIR_ConsoleNA2NF2Slot ConsoleNA2NF2SlotRule(u"0XXXMODULEPORT");
    static const THWInterfaceRule* const Rules[] = {
        &Console74NFPortRule,  &Console74NFPort2Rule,   &Console74NKPortRule,   &Console74NKOBPortRule,
        &Console74NKPort1Rule, &Console74NKOBPort1Rule, &TFTAdapterPortRule,    &TFTMountPortRule,
        &TFTMountPortPlusRule, &ExtensionSlot7034Rule,  &RJ45UnitNetRule,       &TFTUniPortRule,
        &RJ45UnitNetGARule,    &CageDownRule,           &MADICageHostRule,      &GAInterlinkRule,
        &APCInterlinkRule,     &MADIInterlinkRule,      &ConsoleNA2NF2SlotRule, nullptr,
    };
    return Rules;
}

// Written only while the database is made or destroyed, read without a lock in between.
std::map<UnicodeString, const THWInterfaceRule*>& Registry() {
    // Never destroyed: a database that outlives the static objects (one ended by an exit handler)
    // still unregisters its rules.
    static auto* Map = new std::map<UnicodeString, const THWInterfaceRule*>;
    return *Map;
}

} // namespace

THWInterfaceRule::THWInterfaceRule(std::u16string_view Name) : FName(UnicodeString(Name).UpperCase()) {}

uint32_t THWInterfaceRule::GetDefaultParam(uint32_t ID, uint32_t Index) const {
    switch (Index) {
    case 0:
        return ID - 1;
    case 1:
        return ID + 1;
    default:
        return 0;
    }
}

void RegisterHWInterfaceRules() {
    auto& Map = Registry();
    for (const THWInterfaceRule* const* Rule = AllRules(); *Rule != nullptr; ++Rule)
        Map[(*Rule)->GetName()] = *Rule;
}

void UnregisterHWInterfaceRules() {
    Registry().clear();
}

const THWInterfaceRule* FindHWInterfaceRule(std::u16string_view Name) {
    const auto& Map = Registry();
    if (Map.empty())
        return nullptr;
    const auto It = Map.find(UnicodeString(Name));
    return It != Map.end() ? It->second : nullptr;
}

size_t CountHWInterfaceRules() {
    return Registry().size();
}

} // namespace Hwinfo_ns
