// Tests of the interface rules: every step of the 19 rules against a fake unit, the answers for bare parts, the default
// parameters and the registry.
#include "HWDB/tests/InterfaceTestSupport.h"

#include "HWDB/Records/HWInterfaceRules.h"

#include <optional>

// This file's own names, apart from those of the other test files built with it.
namespace interfaceruletests {

using namespace hwdbtest;

namespace {

// One step of one rule: the interface (id 5, parameters 4 and 6 unless told), its unit, the
// other unit (none unless given) and the answer.
struct TRuleRow {
    const char16_t* rule;
    const char16_t* expected;
    TUnitSetup unit = {};
    std::optional<TUnitSetup> other = std::nullopt;
    std::vector<uint32_t> params = {4, 6};
};

const std::u16string NF = u"RESOURCE.NFMounted", NA = u"RESOURCE.NAMounted";
const std::u16string NF2 = u"RESOURCE.NF2Mounted", NA2 = u"RESOURCE.NA2Mounted";

const TRuleRow RuleRows[] = {
    // NK family
    {u"CONSOLE74NKPORT", u"$NONE", {.connected = {{4, u"CONSOLE74NKSLOT2"}, {6, u"X"}}}},
    {u"CONSOLE74NKPORT", u"CONSOLE74NKPORT1", {.connected = {{6, u"X"}}}},
    {u"CONSOLE74NKPORT", u"CONSOLE74NKPORT", {.connected = {{4, u"CONSOLE74NKOBSLOT2"}}}},
    {u"CONSOLE74NKOBPORT", u"$NONE", {.connected = {{4, u"CONSOLE74NKOBSLOT2"}}}},
    {u"CONSOLE74NKOBPORT", u"CONSOLE74NKOBPORT1", {.connected = {{6, u"X"}}}},
    {u"CONSOLE74NKOBPORT", u"CONSOLE74NKOBPORT", {}},
    {u"CONSOLE74NKPORT1", u"$NONE", {.connected = {{4, u"CONSOLE74NKSLOT2"}}}},
    {u"CONSOLE74NKPORT1", u"CONSOLE74NKPORT1", {.connected = {{6, u"X"}}}},
    {u"CONSOLE74NKOBPORT1", u"$NONE", {.connected = {{4, u"CONSOLE74NKOBSLOT2"}}}},
    {u"CONSOLE74NKOBPORT1", u"CONSOLE74NKOBPORT1", {.connected = {{6, u"X"}}}},
    // NF family
    {u"CONSOLE74NFPORT", u"$NONE", {.connected = {{4, u"CONSOLE74NFSLOT4"}}}},
    {u"CONSOLE74NFPORT", u"$NONE", {.consts = {{NA, 1}}}, TUnitSetup{.consts = {{NF, 1}}}},
    {u"CONSOLE74NFPORT", u"$NONE", {.consts = {{NF, 1}}}, TUnitSetup{.consts = {{NA, 1}}}},
    {u"CONSOLE74NFPORT",
     u"CONSOLE74NFPORT2",
     {.connected = {{6, u"X"}}, .consts = {{NA, 1}}},
     TUnitSetup{.consts = {{NA, 1}}}},
    {u"CONSOLE74NFPORT", u"CONSOLE74NFPORT", {.consts = {{NA, 1}}}},
    {u"CONSOLE74NFPORT2", u"$NONE", {.connected = {{4, u"CONSOLE74NFSLOT4"}}}},
    {u"CONSOLE74NFPORT2", u"$NONE", {.consts = {{NA, 1}}}, TUnitSetup{.consts = {{NF, 1}}}},
    {u"CONSOLE74NFPORT2", u"CONSOLE74NFPORT2", {.connected = {{6, u"X"}}}},
    {u"0XXXMODULEPORT", u"0XXXMODULEPORT", {.consts = {{NA2, 1}}, .special = false}},
    {u"0XXXMODULEPORT", u"$NONE", {.consts = {{NA2, 1}}}, TUnitSetup{.consts = {{NF2, 1}}}},
    {u"0XXXMODULEPORT", u"$NONE", {.consts = {{NF2, 1}}}, TUnitSetup{.consts = {{NA2, 1}}}},
    {u"0XXXMODULEPORT", u"$NONE", {.special = false}, TUnitSetup{}},
    {u"0XXXMODULEPORT", u"0XXXMODULEPORT", {.consts = {{NF2, 1}}}, TUnitSetup{.consts = {{NF2, 1}}}},
    // TFT ports
    {u"TFTADAPTERPORT", u"$NONE", {.connected = {{6, u"TFTTABLESTAND8"}}}},
    {u"TFTADAPTERPORT", u"TFTADAPTERPORT", {.connected = {{6, u"TFTTABLESTAND8"}}, .gaps = true}},
    {u"TFTADAPTERPORT", u"TFTADAPTERPORT7", {.connected = {{4, u"TFTTABLESTAND7"}}}},
    {u"TFTADAPTERPORT", u"TFTADAPTERPORT7", {.connected = {{5, u"TFTTABLESTAND7"}}}},
    {u"TFTADAPTERPORT", u"TFTADAPTERPORT8", {.connected = {{5, u"TFTTABLESTAND8"}}}},
    {u"TFTADAPTERPORT", u"TFTADAPTERPORT", {}},
    {u"TFTMOUNTPORT", u"TFTMOUNTPORT7", {.connected = {{5, u"TFTMOUNT7"}, {4, u"TFTMOUNT8"}}}},
    {u"TFTMOUNTPORT", u"TFTMOUNTPORT7A", {.connected = {{5, u"TFTMOUNT7A"}}}},
    {u"TFTMOUNTPORT", u"TFTMOUNTPORT8", {.connected = {{5, u"TFTMOUNT8"}}}},
    {u"TFTMOUNTPORT", u"$NONE", {.connected = {{6, u"TFTMOUNT8"}}}},
    {u"TFTMOUNTPORT", u"TFTMOUNTPORT7", {.connected = {{4, u"TFTMOUNT7"}}}},
    {u"TFTMOUNTPORT", u"TFTMOUNTPORT", {}},
    {u"TFTMOUNTPORTPLUS", u"TFTMOUNTPORT7", {.connected = {{4, u"TFTMOUNT8"}, {5, u"TFTMOUNT8"}}}},
    {u"TFTMOUNTPORTPLUS", u"TFTMOUNTPORT8", {.connected = {{4, u"TFTMOUNT7"}}}},
    {u"TFTMOUNTPORTPLUS", u"TFTMOUNTPORTPLUS", {.connected = {{6, u"TFTMOUNT8"}}}},
    {u"TFTMOUNTPORTPLUS", u"TFTMOUNTPORT7", {.connected = {{5, u"TFTMOUNT7"}}}},
    {u"TFTMOUNTPORTPLUS", u"TFTMOUNTPORT8", {.connected = {{5, u"TFTMOUNT8"}}}},
    {u"TFTUNIPORT", u"TFTUNIPORT7", {.connected = {{5, u"TFTMOUNT7"}}}},
    {u"TFTUNIPORT", u"TFTUNIPORT8", {.connected = {{5, u"TFTMOUNT8"}}}},
    {u"TFTUNIPORT", u"TFTUNIPORT10", {.connected = {{5, u"TFTMOUNT10"}}}},
    {u"TFTUNIPORT", u"TFTUNIPORT", {.connected = {{4, u"TFTMOUNT7"}}}},
    // Extension slot
    {u"EXTENSIONSLOT7034", u"QPANELSLOT7034", {.connected = {{5, u"QPANELPORT"}}}},
    {u"EXTENSIONSLOT7034", u"EXTENSIONSLOT7034", {.connected = {{4, u"QPANELPORT"}}}},
    // Network ports between units
    {u"RJ45UNITNET", u"$NONE", {.type = 94444}, TUnitSetup{.type = 2386}},
    {u"RJ45UNITNET", u"$NONE", {.type = 2386}, TUnitSetup{.type = 94444}},
    {u"RJ45UNITNET", u"RJ45UNITNET", {.type = 94444}, TUnitSetup{.type = 2138}},
    {u"RJ45UNITNET", u"RJ45UNITNET", {.type = 94444}},
    {u"RJ45UNITNETGA", u"$NONE", {.type = 94442}, TUnitSetup{.type = 2386}},
    {u"RJ45UNITNETGA", u"$NONE", {.type = 2138}, TUnitSetup{.type = 94442}},
    {u"RJ45UNITNETGA", u"$NONE", {.type = 94442}, TUnitSetup{.type = 2138}},
    {u"RJ45UNITNETGA", u"RJ45UNITNETGA", {.type = 94442}, TUnitSetup{.type = 94444}},
    {u"RJ45UNITNETGA", u"RJ45UNITNETGA", {.type = 94442}},
    // Cage ports
    {u"CAGEDOWN", u"CAGEINTERNAL", {.modes = 2}, std::nullopt, {5, 33}},
    {u"CAGEDOWN", u"CAGEDOWN", {.modes = 1}, std::nullopt, {5, 33}},
    {u"CAGEDOWN", u"CAGEDOWN", {.modes = 2}, std::nullopt, {4, 33}},
    {u"CAGEDOWN", u"CAGEDOWN", {.modes = 2}, std::nullopt, {5, 33, 0}},
    {u"MADICAGEHOST", u"CAGEINTERNAL", {.modes = 1}, std::nullopt, {5, 0}},
    // Interlinks
    {u"GA_INTERLINK", u"GA_INTERLINK", {.device = 1}, TUnitSetup{.device = 2}},
    {u"GA_INTERLINK", u"$NONE", {.device = 1}, TUnitSetup{.device = 1}},
    {u"GA_INTERLINK", u"$NONE", {.device = 1}, TUnitSetup{}},
    {u"GA_INTERLINK", u"GA_INTERLINK", {.device = 1}},
    {u"APC_INTERLINK", u"$NONE", {}, TUnitSetup{.device = 2}},
    {u"MADI_INTERLINK", u"MADI_INTERLINK", {.device = 3}, TUnitSetup{.device = 2}},
};

} // namespace

TEST_F(TInterfaceTest, EveryRuleStepAnswersAsItsRow) {
    ASSERT_EQ(CountHWInterfaceRules(), 19u);
    std::set<std::u16string> covered;
    int row = 0;
    for (const TRuleRow& r : RuleRows) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << Platform::Utf16ToUtf8(r.rule));
        THWInterface iface(nullptr);
        iface.SetID(5, Bo_ns::sidNotify);
        iface.SetIFType(r.rule);
        for (uint32_t p : r.params)
            iface.AddParam(p);
        ASSERT_NE(iface.GetRule(), nullptr);
        TFakeUnit unit(r.unit);
        std::optional<TFakeUnit> other;
        if (r.other)
            other.emplace(*r.other);
        EXPECT_EQ(iface.GetIFType(&unit, other ? &*other : nullptr), r.expected);
        covered.insert(r.rule);
    }
    EXPECT_EQ(covered.size(), 19u);
}

TEST_F(TInterfaceTest, ModulePortAsksTheProjectsSpecialRule) {
    THWInterface iface(nullptr);
    iface.SetID(5, Bo_ns::sidNotify);
    iface.SetIFType(u"0XXXMODULEPORT");
    TFakeUnit unit({.special = false}), other;
    EXPECT_EQ(iface.GetIFType(&unit, &other), u"$NONE");
    ASSERT_EQ(unit.specialCalls.size(), 1u);
    EXPECT_EQ(unit.specialCalls[0].name, u"IFRULE_NA2_NF2_NOMIX_ONMIXER");
    EXPECT_EQ(unit.specialCalls[0].other, &other);
    EXPECT_EQ(unit.specialCalls[0].id, 5u);
}

TEST_F(TInterfaceTest, BarePartsLeaveEveryRuleItsNameAndInterlinksNeedTwoDevices) {
    THWPartInfo* part = AddPart(10, u"X");
    THWPartInfo* second = AddPart(11, u"Y");
    const char16_t* names[] = {u"CONSOLE74NFPORT",  u"CONSOLE74NFPORT2",   u"CONSOLE74NKPORT", u"CONSOLE74NKOBPORT",
                               u"CONSOLE74NKPORT1", u"CONSOLE74NKOBPORT1", u"TFTADAPTERPORT",  u"TFTMOUNTPORT",
                               u"TFTMOUNTPORTPLUS", u"EXTENSIONSLOT7034",  u"RJ45UNITNET",     u"TFTUNIPORT",
                               u"RJ45UNITNETGA",    u"CAGEDOWN",           u"MADICAGEHOST",    u"GA_INTERLINK",
                               u"APC_INTERLINK",    u"MADI_INTERLINK",     u"0XXXMODULEPORT"};
    uint32_t id = 1;
    for (const char16_t* name : names) {
        THWInterface* iface = AddInterface(Block(part, 0), id++, name, name);
        ASSERT_NE(iface->GetRule(), nullptr) << Platform::Utf16ToUtf8(name);
        EXPECT_EQ(iface->GetIFType(part, nullptr), name);
        const bool interlink = std::u16string_view(name).ends_with(u"_INTERLINK");
        EXPECT_EQ(iface->GetIFType(part, second), interlink ? u"$NONE" : name) << Platform::Utf16ToUtf8(name);
    }
    // The bare part's own answers.
    EXPECT_EQ(part->GetConnectedIFType(3), u"$NONE");
    EXPECT_EQ(part->GetPortIFType(3), u"$NONE");
    EXPECT_FALSE(part->HasGaps());
    EXPECT_EQ(part->GetUnitTypeID(), 10);
    EXPECT_EQ(part->GetUnitModeBits(), 0u);
    EXPECT_EQ(part->GetDeviceUnit(), nullptr);
    EXPECT_TRUE(part->CheckSpecialRule(u"ANY", nullptr, 1));
    Block(part, 0)->SetConstValue(u"RESOURCE.NFMounted", 1);
    EXPECT_EQ(part->GetConstValue(u"RESOURCE.NFMOUNTED", 1), 1);
}

TEST_F(TInterfaceTest, DefaultParametersAndTheExactCaseRegistry) {
    const THWInterfaceRule* rule = FindHWInterfaceRule(u"MADICAGEHOST");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetName(), u"MADICAGEHOST");
    EXPECT_EQ(FindHWInterfaceRule(u"MADICageHost"), nullptr);
    EXPECT_EQ(FindHWInterfaceRule(u"cagedown"), nullptr);
    EXPECT_EQ(rule->GetDefaultParamCount(), 2);
    EXPECT_EQ(rule->GetDefaultParam(5, 0), 4u);
    EXPECT_EQ(rule->GetDefaultParam(5, 1), 6u);
    EXPECT_EQ(rule->GetDefaultParam(5, 2), 0u);
}

TEST_F(THWDBTest, TheRegistryLivesWithTheDatabase) {
    EXPECT_EQ(CountHWInterfaceRules(), 19u);
    DestroyHWDB();
    EXPECT_EQ(CountHWInterfaceRules(), 0u);
    EXPECT_EQ(FindHWInterfaceRule(u"CAGEDOWN"), nullptr);
    db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(u"HWInfo.vhi"));
    EXPECT_EQ(CountHWInterfaceRules(), 19u);
}

} // namespace interfaceruletests
