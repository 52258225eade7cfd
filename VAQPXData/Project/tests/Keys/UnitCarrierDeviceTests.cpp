// Tests with real units: which carrier types the device's walk over its units' key carriers keeps, and the part a
// key of a real unit finds.
#include "KeysTestSupport.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"

namespace unitcarrierdevicetests {

namespace {

using namespace keystest;

using UnitCarrierDevice = KeysTest;

TEST_F(UnitCarrierDevice, TheWalkCountsKeyModulesNotFaderStrips) {
    const uint32_t Before = Device->CountKeyCarriers(255);
    // Real units entered in the device's list, which does not own them.
    std::vector<std::unique_ptr<TIOUnit>> Units;
    auto AddUnit = [this, &Units](uint32_t ID, uint8_t PFader) {
        Units.push_back(std::make_unique<TIOUnit>(Device->GetIOUnits()));
        TIOUnit* Unit = Units.back().get();
        Device->GetIOUnits()->InsertElem(InvalidIndex, Unit, false);
        Unit->SetID(ID, sidQuiet);
        Unit->SetTypeIDRaw(FaderKeysPart);
        Unit->SetModeBitsRaw(1);
        Unit->SetMixerIDRaw(0);
        Unit->SetPropData(u"PFADER", TVAQPropertyData(PFader));
        return Unit;
    };
    TIOUnit* Strip = AddUnit(5, 1);
    ASSERT_NE(Strip, nullptr);
    EXPECT_EQ(Strip->GetUnitKind(), 1);
    EXPECT_EQ(Strip->GetKeyCarrierType(), 2u);
    EXPECT_EQ(Device->CountKeyCarriers(255), Before);
    TIOUnit* Module = AddUnit(6, TIOUnit::NoPFader);
    ASSERT_NE(Module, nullptr);
    EXPECT_EQ(Module->GetUnitKind(), 2);
    EXPECT_EQ(Module->GetKeyCarrierType(), 1u);
    EXPECT_EQ(Device->CountKeyCarriers(255), Before + 1);
    // The units come before the mixers' own carriers.
    EXPECT_EQ(Device->GetKeyCarrier(0, 255), Module->GetUnitKeyCarrier());
    RemoveUnits();
}

// A key of a real unit's carrier finds the unit's part and its number there.
TEST_F(UnitCarrierDevice, AKeyOfARealUnitFindsItsPartAndNumber) {
    TIOUnit Unit(Device->GetIOUnits());
    Device->GetIOUnits()->InsertElem(InvalidIndex, &Unit, false);
    Unit.SetID(6, sidQuiet);
    Unit.SetTypeIDRaw(FaderKeysPart);
    Unit.SetModeBitsRaw(1);
    Unit.SetMixerIDRaw(0);
    IKeyCarrier* Carrier = Unit.GetUnitKeyCarrier();
    ASSERT_NE(Carrier, nullptr);
    IKey* Key = Carrier->GetOrInsertKey(3, 1);
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Key->GetUnitPart(), GetHWDBQueries().GetPartInfo(static_cast<int32_t>(FaderKeysPart)));
    EXPECT_NE(Key->GetUnitPart(), nullptr);
    EXPECT_EQ(Key->GetPartKeyIndex(), 3);
    RemoveUnits();
}

} // namespace

} // namespace unitcarrierdevicetests
