// Tests of the painter's cell-action search: the last registered action wins, edges count, connectors are hit on
// their turned strip, unselectable or disabled actions never qualify.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPHitTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace uphittests {

using namespace Pxd_ns;

namespace {

TUPCellAction UPTestAction(TPaintCmd& Cmd, Platform::TRect Area, int32_t Type = caClick, int32_t Param = 0) {
    TUPCellAction Action;
    Action.Area = Area;
    Action.Cmd = &Cmd;
    Action.ActionType = Type;
    Action.Param1 = Param;
    return Action;
}

} // namespace

TEST(UnitPainterHitTest, LastRegisteredWinsEdgesCountAndTypesFilter) {
    TPaintCmd Key(ipaKey), Link(ipaLink), Hidden(ipaConnection);
    std::vector<TUPCellAction> Actions{UPTestAction(Key, {10, 10, 50, 50}), UPTestAction(Link, {30, 30, 70, 70}),
                                       UPTestAction(Hidden, {0, 0, 100, 100})};
    const uint32_t Selectable = ipaKey | ipaLink;
    struct TCase {
        int32_t X, Y;
        TPaintCmd* Expected; // null: none
    };
    const TCase Cases[] = {
        {40, 40, &Link},                                                         // overlap: the later one
        {20, 20, &Key},    {10, 10, &Key},   {50, 50, &Link},   {70, 70, &Link}, // corners are inside
        {71, 70, nullptr}, {9, 20, nullptr}, {90, 90, nullptr},                  // only the unselectable one there
    };
    for (const TCase& Case : Cases) {
        TUPCellAction Found;
        const bool Hit = UPFindBestAction(Actions, Case.X, Case.Y, caClick, Selectable, Found);
        EXPECT_EQ(Hit, Case.Expected != nullptr) << Case.X << "," << Case.Y;
        if (Hit) {
            EXPECT_EQ(Found.Cmd, Case.Expected) << Case.X << "," << Case.Y;
        }
    }
    std::vector<TUPCellAction> All;
    ASSERT_TRUE(UPExistActions(Actions, 40, 40, caClick, Selectable, All));
    ASSERT_EQ(All.size(), 2u);
    EXPECT_EQ(All[0].Cmd, &Link);
    EXPECT_EQ(All[1].Cmd, &Key);
    // Another action type, a disabled action and an empty selectable set never qualify.
    TUPCellAction Found;
    EXPECT_FALSE(UPFindBestAction(Actions, 40, 40, caDblClick, Selectable, Found));
    EXPECT_FALSE(UPFindBestAction(Actions, 40, 40, caClick, 0, Found));
    for (TUPCellAction& Action : Actions)
        Action.Enabled = 0;
    EXPECT_FALSE(UPFindBestAction(Actions, 40, 40, caClick, Selectable, Found));
}

TEST(UnitPainterHitTest, AConnectorIsHitOnItsTurnedStrip) {
    TPaintCmd Conn(ipaConnector);
    Conn.CmdType = upcConnector;
    Conn.ConnPoints.resize(1);
    // Drawn at 90°: the strip runs up from (100, 100); its area is the unturned strip to the right.
    Conn.ConnPoints[0].PointAngle = -90;
    Conn.ConnPoints[0].DevicePoint = {100, 100};
    std::vector<TUPCellAction> Actions{UPTestAction(Conn, {100, 95, 140, 105})};
    TUPCellAction Found;
    EXPECT_TRUE(UPFindBestAction(Actions, 100, 70, caClick, ipaConnector, Found)) << "on the turned strip";
    EXPECT_NEAR(Found.HitPoint.X, 130, 0.01);
    EXPECT_NEAR(Found.HitPoint.Y, 100, 0.01);
    EXPECT_FALSE(UPFindBestAction(Actions, 130, 100, caClick, ipaConnector, Found)) << "on the unturned area";
    // Without its connection point nothing is hit, also inside the area.
    Conn.ConnPoints.clear();
    EXPECT_FALSE(UPFindBestAction(Actions, 100, 100, caClick, ipaConnector, Found));
}

TEST(UnitPainterHitTest, TenThousandOverlappingActions) {
    TPaintCmd Key(ipaKey);
    std::vector<TUPCellAction> Actions;
    for (int32_t I = 0; I < 10000; ++I)
        Actions.push_back(UPTestAction(Key, {I % 100, I % 100, 200, 200}, caClick, I));
    TUPCellAction Found;
    ASSERT_TRUE(UPFindBestAction(Actions, 150, 150, caClick, ipaKey, Found));
    EXPECT_EQ(Found.Param1, 9999);
    std::vector<TUPCellAction> All;
    EXPECT_TRUE(UPExistActions(Actions, 0, 0, caClick, ipaKey, All));
    EXPECT_EQ(All.size(), 100u);
}

} // namespace uphittests
