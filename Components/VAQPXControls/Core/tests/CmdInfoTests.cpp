// The information texts of the painter's highlighted commands in a unit view over a real device: a package whose port
// 2 is its component's port 3, so that the component's port 3 shows the package's record 2.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdInfo.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"

#include <gtest/gtest.h>

namespace upcmdinfotests {

namespace {

using namespace Pxd_ns;

const std::string InfoParts = paintertest::UnitPartsXml(
    {{"INFOPORT", "INFOPORT"}},
    {{6401,
      "Info Package",
      "Pkg",
      {{1, "Pkg A", "INFOPORT"}, {2, "Pkg B", "INFOPORT", "MapPortID=\"1.3\""}},
      "        <COMPONENT type=\"$P6402\" ID=\"1\" Label=\"Box\"/>\n"},
     {6402, "Info Component", "Comp", {{1, "Comp 1", "INFOPORT"}, {3, "Comp 3", "INFOPORT"}}}});

class UnitCmdInfo : public paintertest::TUnitDeviceTest {
protected:
    UnitCmdInfo() : TUnitDeviceTest(InfoParts) {}
};

} // namespace

TEST_F(UnitCmdInfo, APortShowsTheRecordItsTextIsTakenFrom) {
    TIOUnit* Package = AddUnit(6401, 5);
    uint16_t Number = 1, PackageID = 5;
    TIOUnit* Component = AddUnit(6402, 6, &Number, &PackageID);
    ASSERT_TRUE(Package != nullptr && Component != nullptr);
    Package->GetOwnLabel().SetText(u"Rack");
    Component->GetOwnLabel().SetText(u"Stagebox");

    struct TInfoCase {
        TIOUnit* Unit;
        uint16_t Port;
        const char16_t* Text;
    };
    const TInfoCase Cases[] = {
        {Component, 3, u"Stagebox - 2\n-Pkg B"}, // the package's port 2 stands for it
        {Component, 1, u"Stagebox - 1\n-Comp 1"}, {Component, 0, u"Stagebox"},
        {Package, 1, u"Rack - 1\n-Pkg A"},        {Package, 9, u"Rack - 9\n-(unknown ifc)"},
    };
    for (const TInfoCase& Case : Cases)
        EXPECT_EQ(UPUnitCmdInfoText(Case.Unit, Case.Port), Case.Text) << Case.Port;

    // The user's name of the package's port is the text the component's port shows.
    ASSERT_TRUE(Package->SetInterfaceLabel(2, u"Desk feed"));
    UnicodeString Text;
    EXPECT_EQ(UPPortTextRecord(Component, 3, Text), 2);
    EXPECT_EQ(Text, u"Desk feed");
    EXPECT_EQ(UPPortTextRecord(nullptr, 3, Text), 0);
    EXPECT_TRUE(Text.IsEmpty());
    EXPECT_TRUE(UPUnitCmdInfoText(nullptr, 3).IsEmpty());
}

} // namespace upcmdinfotests
