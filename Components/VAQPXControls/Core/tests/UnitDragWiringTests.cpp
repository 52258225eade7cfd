// The connection checks of the unit drag object over a real device: units of the program's own class made from parts
// imported from XML, wired through their ports.
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <gtest/gtest.h>

namespace unitdragwiringtests {

namespace {

using namespace Pxd_ns;
using EC_ns::TVAQUnitDragCtrlObj;

// A hub with two card ports, a card with one link, and a package whose port 4 is its component's port 1.
std::string DragWiringParts() {
    using paintertest::TTestPart;
    return paintertest::UnitPartsXml(
        {{"HUBPORT", "CARDLINK"}},
        {TTestPart{6201, "Drag Hub", "Hub", {{1, "Hub A", "HUBPORT"}, {2, "Hub B", "HUBPORT"}}},
         TTestPart{6202, "Drag Card", "Card", {{1, "Card Link", "CARDLINK"}}},
         TTestPart{6203,
                   "Drag Package",
                   "Pkg",
                   {{4, "Pkg Link", "HUBPORT", "MapPortID=\"1.1\""}},
                   "        <COMPONENT type=\"$P6204\" ID=\"1\" Label=\"CompA\"/>\n"},
         TTestPart{6204, "Drag Component", "Comp", {{1, "Comp Link", "HUBPORT"}}}});
}

class UnitDragWiring : public paintertest::TUnitDeviceTest {
protected:
    UnitDragWiring() : TUnitDeviceTest(DragWiringParts()) {}
    TIOUnit* Add(uint32_t Type, uint32_t ID, uint16_t* Component = nullptr, uint16_t* Package = nullptr) {
        return AddUnit(Type, ID, Component, Package);
    }
};

} // namespace

TEST_F(UnitDragWiring, ConnectionChecksFollowTheDevicesWiring) {
    TIOUnit* Hub = Add(6201, 1);
    TIOUnit* CardA = Add(6202, 2);
    ASSERT_NE(Add(6202, 3), nullptr);
    TIOUnit* Package = Add(6203, 5);
    uint16_t Number = 1, PackageID = 5;
    ASSERT_NE(Add(6204, 6, &Number, &PackageID), nullptr);
    TIOUnit* CardB = Add(6202, 7);
    ASSERT_TRUE(Hub != nullptr && CardA != nullptr && Package != nullptr && CardB != nullptr);
    ASSERT_TRUE(Hub->ConnectPort(1, CardA, 1, false));
    // The package's port is its component's: the card's partner is found through the component.
    ASSERT_TRUE(CardB->ConnectPort(1, Package, 4, false));

    struct TPortCase {
        TUnitItemAddr Addr;
        int32_t Result;
    };
    const TPortCase PortCases[] = {
        {{1, 1}, EC_ns::uer_Accepted},         {{2, 1}, EC_ns::uer_Accepted},
        {{1, 2}, EC_ns::uer_PortNotConnected}, {{3, 1}, EC_ns::uer_PortNotConnected},
        {{1, 0}, EC_ns::uerPortZero},          {{9, 1}, EC_ns::uer_ErrUnkownUnitID},
        {{7, 1}, EC_ns::uer_Accepted},         {{0xFFFF, 0xFFFF}, EC_ns::uer_ErrUnkownUnitID},
    };
    for (const TPortCase& Case : PortCases)
        EXPECT_EQ(TVAQUnitDragCtrlObj::IsPortConnected(Device, Case.Addr), Case.Result)
            << Case.Addr.UnitID << "," << Case.Addr.PortOrItem;
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(Device, {1, 0}, {2, 0}), EC_ns::uer_UnitsConnctd);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(Device, {2, 0}, {1, 0}), EC_ns::uer_UnitsConnctd);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(Device, {1, 0}, {3, 0}), EC_ns::uer_UnitsNotConnctd);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(Device, {1, 0}, {9, 0}), EC_ns::uer_ErrUnkownUnitID);

    // Taken apart again: the port answers "not connected" at both ends.
    ASSERT_TRUE(Hub->DisconnectPort(1));
    EXPECT_EQ(TVAQUnitDragCtrlObj::IsPortConnected(Device, {1, 1}), EC_ns::uer_PortNotConnected);
    EXPECT_EQ(TVAQUnitDragCtrlObj::IsPortConnected(Device, {2, 1}), EC_ns::uer_PortNotConnected);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(Device, {1, 0}, {2, 0}), EC_ns::uer_UnitsNotConnctd);
}

} // namespace unitdragwiringtests
