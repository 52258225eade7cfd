// Tests of the painter's selection rules: picking into the set with and without multi-select, the item a drag starts
// from, and switching the actions of related items (also when references lead back).
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace upselectiontests {

using namespace Pxd_ns;

TEST(UnitPainterSelection, PickingIntoTheSet) {
    TPaintCmd Empty(ipaEmptyArea), A(ipaLink), B(ipaKey);
    TPaintCmdPtrSet Set;
    EXPECT_FALSE(UPSelectInSet(Set, &Empty, true, false)) << "nothing selected, nothing changes";
    EXPECT_TRUE(UPSelectInSet(Set, &A, false, false));
    EXPECT_TRUE(UPSelectInSet(Set, &B, false, false));
    EXPECT_EQ(Set, TPaintCmdPtrSet{&B});
    // Multi-select: another joins, a selected one leaves.
    EXPECT_TRUE(UPSelectInSet(Set, &A, false, true));
    EXPECT_EQ(Set, (TPaintCmdPtrSet{&A, &B}));
    EXPECT_TRUE(UPSelectInSet(Set, &B, false, true));
    EXPECT_EQ(Set, TPaintCmdPtrSet{&A});
    // Without it a selected one stays alone.
    EXPECT_TRUE(UPSelectInSet(Set, &A, false, false));
    EXPECT_EQ(Set, TPaintCmdPtrSet{&A});
    EXPECT_TRUE(UPSelectInSet(Set, &Empty, true, true));
    EXPECT_TRUE(Set.empty());
}

TEST(UnitPainterSelection, TheItemADragStartsFrom) {
    vaqtest::TLogCapture Log{0x3506};
    struct TCase {
        bool Embed;
        TUnitItemAddr P, R, E;
        int16_t Item;
        bool UseStart;
        TUnitItemAddr Expected;
        const char16_t* Text;
    };
    const TUnitItemAddr U(7, 0);
    const TCase Cases[] = {
        {false, {7, 0}, {}, {}, 0, true, {7, 0}, u"use ident from current selected paintcommand."},
        {false, {7, 3}, {}, {}, 0, true, U, u"use startident of current selected none-embed-port-paintcommand."},
        {false, {7, 3}, {}, {}, 0, false, {7, 3}, nullptr},
        {true, {7, 3}, {}, {}, 0, true, U, u"use startident of current selected embed-port-paintcommand."},
        {true,
         {7, 3},
         {9, 2},
         {9, 0},
         0,
         true,
         {9, 2},
         u"use ident from embed-child of current selected embed-port-paintcommand."},
        {true, {7, 3}, {9, 0}, {9, 0}, 4, true, {7, 4}, u"use ParentPort of current selected embed-port-paintcommand"},
    };
    for (const TCase& Case : Cases) {
        TPaintCmd Cmd(ipaLink);
        Cmd.OptionsAll = Case.Embed ? 0x80000000u : 0;
        Cmd.PortInfo = Case.P;
        Cmd.UnitAddr = U;
        Cmd.RefAddr = Case.R;
        Cmd.EmbedAddr = Case.E;
        Cmd.EmbedItem = Case.Item;
        const size_t Before = Log.With(u"UP:GetSrcDraggedUnitID").size();
        EXPECT_EQ(UPSrcDraggedUnitID(Cmd, Case.UseStart), Case.Expected) << Case.P.PortOrItem << Case.Embed;
        if (Case.Text != nullptr) {
            EXPECT_EQ(Log.With(Case.Text).size(), 1u) << Before;
        } else {
            EXPECT_EQ(Log.With(u"UP:GetSrcDraggedUnitID").size(), Before);
        }
    }
    EXPECT_EQ(Log.With(u"UP:GetSrcDraggedUnitID - unit(7) port(4) use ParentPort").size(), 1u);
}

TEST(UnitPainterSelection, SwitchingActionsOfRelatedItemsEndsOnACycle) {
    vaqtest::TLogCapture Log{0x3506};
    TPaintCmdStorage Store;
    const TUnitItemAddr A(1, 1), B(2, 1), Sub(1, 5);
    TPaintCmd CmdA(ipaLink), CmdB(ipaLink), CmdSub(ipaKey);
    CmdA.PortInfo = A;
    CmdA.RefAddr = B;
    CmdB.PortInfo = B;
    CmdB.RefAddr = A; // back to A
    CmdSub.PortInfo = Sub;
    TPaintCmd* StoredA = Store.StorePaintCmd(UnitItemKey(A), CmdA, true);
    TPaintCmd* StoredB = Store.StorePaintCmd(UnitItemKey(B), CmdB, true);
    TPaintCmd* StoredSub = Store.StorePaintCmd(UnitItemKey(A), CmdSub, true); // an item of A's key group
    std::vector<TUPCellAction> Actions(4);
    TPaintCmd* Cmds[] = {StoredA, StoredB, StoredSub, StoredA};
    for (size_t I = 0; I < Actions.size(); ++I) {
        Actions[I].Cmd = Cmds[I];
        Actions[I].ActionType = I == 3 ? caClick : caDragOver;
    }
    EXPECT_TRUE(UPSetCellActionsEnabled(Actions, Store, caDragOver, true, false, A));
    EXPECT_EQ(Actions[0].Enabled, 0);
    EXPECT_EQ(Actions[1].Enabled, 0);
    EXPECT_EQ(Actions[2].Enabled, 0);
    EXPECT_EQ(Actions[3].Enabled, 1) << "another action type";
    EXPECT_EQ(Log.With(u"Set CellAction::IsEnabled(FALSE) cnt(1) actiontype(caDragOver) unit,port(1,1) ").size(), 1u);
    EXPECT_EQ(Log.With(u"Set CellAction::IsEnabled(FALSE) cnt(2) actiontype(caDragOver) sub - unit,port(1,5) ").size(),
              1u);
    EXPECT_EQ(Log.With(u"cnt(3) actiontype(caDragOver) unit,port(2,1) ").size(), 1u);
    // Nothing left to switch: no change; without related items only the item itself.
    EXPECT_FALSE(UPSetCellActionsEnabled(Actions, Store, caDragOver, true, false, A));
    EXPECT_TRUE(UPSetCellActionsEnabled(Actions, Store, caDragOver, false, true, Sub));
    EXPECT_EQ(Actions[2].Enabled, 1);
    EXPECT_EQ(Actions[0].Enabled, 0);
}

} // namespace upselectiontests
