// Tests of the unit edit controller over a real device whose units come from parts imported from XML: the edit
// commands by type, one undo step per edit, failed edits leaving the device as it was, the selection and the views.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "HWDB/Records/HWPartInfo.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace uniteditcontrollertests {

namespace {

using namespace Pxd_ns;
using namespace EC_ns;

// Hubs with two card ports, cards with one link, and an odd part that fits nothing.
std::string EditParts() {
    using paintertest::TTestPart;
    return paintertest::UnitPartsXml(
        {{"HUBPORT", "CARDLINK"}},
        {TTestPart{6401, "Edit Hub", "Hub", {{1, "Hub A", "HUBPORT"}, {2, "Hub B", "HUBPORT"}}},
         TTestPart{6402, "Edit Card", "Card", {{1, "Card Link", "CARDLINK"}}},
         TTestPart{6403, "Edit Odd", "Odd", {{1, "Odd Link", "ODDLINK"}}}});
}

constexpr uint32_t HubType = 6401, CardType = 6402, OddType = 6403;

// A view that counts what the controller tells it.
class TCountingView : public TVAQUnitsEditViewInterf {
public:
    void OnEditControllerShutdown(TVAQUnitEditController*) override { ++Shutdowns; }
    void OnSelectedUnitPortChanged(const TUnitItemAddr& Addr) override { Selected.push_back(Addr); }
    TUnitItemAddr GetSelectedIdent() override { return Ident; }
    uint32_t GetSelectedType() override { return ipaLink; }
    void UpdateView() override { ++Updates; }
    void BeginDeleteUnit() override { ++Open; }
    void EndDeleteUnit() override { --Open; }
    TUnitItemAddr Ident;
    std::vector<TUnitItemAddr> Selected;
    int Updates = 0, Shutdowns = 0, Open = 0;
};

class UnitEditControllerTest : public paintertest::TUnitDeviceTest {
protected:
    UnitEditControllerTest() : TUnitDeviceTest(EditParts()) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Log = std::make_unique<vaqtest::TLogCapture>(0x3D06);
        ASSERT_TRUE(AddUnit(HubType, 1) && AddUnit(CardType, 2) && AddUnit(CardType, 3) && AddUnit(OddType, 4));
        ASSERT_TRUE(U(1)->ConnectPort(1, U(2), 1, false));
        Controller.SetDevice(Device);
        Controller.AddView(&View);
        Controller.OnChanged = [this](void*) { ++ChangedCount; };
    }
    void TearDown() override {
        Controller.Shutdown();
        Log.reset();
        TUnitDeviceTest::TearDown();
    }
    Hwinfo_ns::THWPartInfo* PartOf(uint32_t Type) {
        return dynamic_cast<Hwinfo_ns::THWPartInfo*>(Hardware->DataSet()->GetPartInfo(static_cast<int32_t>(Type)));
    }
    // Runs an edit; its result, Handled in the out value.
    int32_t Edit(int32_t Type, TUnitItemAddr Src, TUnitItemAddr Dst, uint32_t Part = 0, uint32_t Mode = 1,
                 bool* Handled = nullptr) {
        Cmd.Reset();
        Cmd.EditType = Type;
        Cmd.SrcAddr = Src;
        Cmd.DstAddr = Dst;
        Cmd.Part = Part != 0 ? PartOf(Part) : nullptr;
        Cmd.PartMode = Mode;
        bool Local = false;
        Controller.OnEditCB(&Cmd, Handled != nullptr ? Handled : &Local);
        return Cmd.EditResult;
    }
    Bo_ns::IUndoManager* Undo() { return Root->GetUndoManager(); }
    // The units by id, looked up each time: an undo step of the unit list makes them anew.
    TIOUnit* U(uint16_t ID) { return TIOUnit::AsIOUnit(Device->GetIOUnit(ID)); }
    // The id of the unit on the port of the unit; 0 for none.
    uint32_t PartnerOf(uint16_t ID, uint16_t Port) {
        uint16_t Far = 0;
        IIOUnit* Partner = U(ID) != nullptr ? U(ID)->GetConnectedUnitAndPort(Port, Far) : nullptr;
        return Partner != nullptr ? Partner->GetUnitBlockID() : 0;
    }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    TVAQUnitEditController Controller;
    TCountingView View;
    TVAQUnitDragCtrlObj Cmd{nullptr, nullptr};
    int ChangedCount = 0;
};

} // namespace

TEST_F(UnitEditControllerTest, EditTypesWithoutWorkOrWithoutChange) {
    struct TCase {
        int32_t Type;
        bool Handled;
        int32_t Result;
    };
    // Types without handling, the add-part acceptance, an add without a mode, and the questions.
    const TCase Cases[] = {{0, false, uer_NoImpl},  {15, false, uer_NoImpl}, {19, false, uer_NoImpl},
                           {21, false, uer_NoImpl}, {-1, false, uer_NoImpl}, {uet_AddPartAccept, true, uer_Accepted}};
    for (const TCase& Case : Cases) {
        bool Handled = false;
        EXPECT_EQ(Edit(Case.Type, {}, {}, 0, 1, &Handled), Case.Result) << Case.Type;
        EXPECT_EQ(Handled, Case.Handled) << Case.Type;
    }
    const uint32_t Units = Device->GetIOUnitCount();
    bool Handled = false;
    EXPECT_EQ(Edit(uet_AddPart, {}, {}, CardType, 0, &Handled), uer_NoImpl);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(Edit(uet_AddConnectPartAccept, {1, 0}, {}, CardType), uer_Accepted);
    EXPECT_EQ(Edit(uet_AddConnectPartAccept, {1, 0}, {}, OddType), uer_NotAccepted);
    EXPECT_EQ(Edit(uet_ConnectUnitAccept, {3, 1}, {1, 2}), uer_Accepted);
    EXPECT_EQ(Edit(uet_ConnectUnitAccept, {4, 1}, {1, 2}), uer_NotAccepted);
    EXPECT_EQ(Edit(uet_DisconnectUnitAccept, {}, {1, 1}), uer_Accepted);
    EXPECT_EQ(Edit(uet_DisconnectUnitAccept, {}, {1, 2}), uer_PortNotConnected);
    EXPECT_EQ(Edit(uet_AreUnitsConnected, {1, 0}, {2, 0}), uer_UnitsConnctd);
    EXPECT_EQ(Edit(uet_IsPortConnected, {}, {1, 1}), uer_PortConnected);
    EXPECT_EQ(Cmd.SrcAddr, TUnitItemAddr(2, 1)) << "the partner";
    EXPECT_EQ(Edit(uet_IsPortConnected, {}, {1, 2}), uer_PortNotConnected);
    EXPECT_EQ(Edit(uet_ReConnectUnitAccept, {3, 1}, {1, 1}), uer_Accepted);
    EXPECT_EQ(Edit(uet_ReConnectUnitAccept, {3, 1}, {1, 2}), uer_PortNotConnected);
    EXPECT_EQ(Edit(uet_SwapUnitsAccept, {1, 0}, {1, 1}), uer_NoImpl) << "a port 0";
    EXPECT_EQ(Edit(uet_SwapUnits, {1, 0}, {1, 1}), uer_NoImpl);
    EXPECT_EQ(Edit(20, {1, 1}, {3, 1}), uerNoHandler);
    EXPECT_EQ(View.Open, 0);
    EXPECT_EQ(Device->GetIOUnitCount(), Units) << "nothing added";
    EXPECT_EQ(PartnerOf(1, 1), 2u) << "nothing changed";
}

TEST_F(UnitEditControllerTest, EditsChangeTheDeviceInOneUndoStepEach) {
    const int UpdatesBefore = View.Updates;
    // Added alone: the new unit's id in the destination.
    EXPECT_EQ(Edit(uet_AddPart, {}, {}, CardType, 1), uer_Success);
    IIOUnit* Added = Device->GetIOUnitByID(Cmd.DstAddr.UnitID);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->GetPartNumber(), CardType);
    EXPECT_GT(View.Updates, UpdatesBefore);
    EXPECT_EQ(ChangedCount, 1);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(Device->GetIOUnitByID(Cmd.DstAddr.UnitID), nullptr) << "one undo takes the unit away";

    // Added and connected without a source: the first connectable top-level unit (the hub's free port 2).
    EXPECT_EQ(Edit(uet_AddConnectPart, {}, {}, CardType, 1), uer_Success);
    EXPECT_EQ(Cmd.SrcAddr.UnitID, 1);
    EXPECT_EQ(Cmd.SrcAddr.PortOrItem, 2);
    EXPECT_EQ(Cmd.DstAddr.PortOrItem, 1);
    EXPECT_EQ(Cmd.DstKind, 1);
    EXPECT_EQ(Controller.GetSelectedUnitIdent().Addr.UnitID, Cmd.DstAddr.UnitID) << "the new unit is selected";
    EXPECT_EQ(PartnerOf(1, 2), Cmd.DstAddr.UnitID);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(PartnerOf(1, 2), 0u);

    // A connect with only the destination port: the source learns its own port.
    EXPECT_EQ(Edit(uet_ConnectUnit, {3, 0}, {1, 2}), uer_Success);
    EXPECT_EQ(Cmd.SrcAddr.PortOrItem, 1);
    EXPECT_EQ(PartnerOf(1, 2), 3u);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(PartnerOf(1, 2), 0u);

    // Reconnect: the hub's port 1 goes from the card to the free card.
    EXPECT_EQ(Edit(uet_ReConnectUnit, {3, 1}, {1, 1}), uer_Success);
    EXPECT_EQ(PartnerOf(1, 1), 3u);
    EXPECT_EQ(PartnerOf(2, 1), 0u);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(PartnerOf(1, 1), 2u);

    EXPECT_EQ(Edit(uet_DisconnectUnit, {}, {1, 1}), uer_Success);
    EXPECT_EQ(PartnerOf(1, 1), 0u);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(PartnerOf(1, 1), 2u);
}

TEST_F(UnitEditControllerTest, FailedEditsLeaveTheDeviceAsItWas) {
    Bo_ns::IUndoStep* LastStep = Undo()->GetLastStep();
    const uint32_t Units = Device->GetIOUnitCount();
    // A new unit that cannot be connected to the source goes again, with the error line.
    EXPECT_EQ(Edit(uet_AddConnectPart, {4, 0}, {}, CardType, 1), uer_Failed);
    EXPECT_EQ(Device->GetIOUnitCount(), Units);
    EXPECT_EQ(Log->With(u"UEC::OnEditCB - Failed to connect new unit-type(6402) to unit(4)-type(6403) on "
                        u"unit-port(0), new unit was removed!")
                  .size(),
              1u);
    // A reconnect whose connect fails keeps the old wire; a swap whose connect fails keeps every wire.
    EXPECT_EQ(Edit(uet_ReConnectUnit, {4, 1}, {1, 1}), uer_Failed);
    EXPECT_EQ(PartnerOf(1, 1), 2u);
    ASSERT_NE(AddUnit(HubType, 5), nullptr);
    ASSERT_TRUE(U(5)->ConnectPort(1, U(3), 1, false));
    LastStep = Undo()->GetLastStep();
    EXPECT_EQ(Edit(uet_SwapUnits, {1, 1}, {5, 1}), uer_Failed);
    EXPECT_EQ(PartnerOf(1, 1), 2u);
    EXPECT_EQ(PartnerOf(5, 1), 3u);
    EXPECT_EQ(Undo()->GetLastStep(), LastStep) << "no undo step left behind";
    // A port-pair handler that throws leaves no view locked in its deletion bracket.
    struct TThrowingPairs : IUECPortPairHandler {
        bool HandlePortPair(const TUnitItemAddr&, const TUnitItemAddr&) override { throw std::runtime_error("pair"); }
    } Pairs;
    Controller.SetPortPairHandler(&Pairs);
    EXPECT_THROW(Edit(20, {1, 1}, {3, 1}), std::runtime_error);
    EXPECT_EQ(View.Open, 0);
    Controller.SetPortPairHandler(nullptr);
    // A command of another class is refused without a cast and changes nothing.
    TVAQEditCtrlDragObject Plain(nullptr, nullptr);
    bool Handled = false;
    Controller.OnEditCB(&Plain, &Handled);
    EXPECT_FALSE(Handled);
    Controller.OnEditCB(Basecontrol::TVAQDragData{77, &Plain}, &Handled);
    EXPECT_FALSE(Handled);
    EXPECT_EQ(Log->With(u"UEC::OnEditCB - refused a drag object of class").size(), 1u);
    EXPECT_EQ(Log->With(u"UEC::OnEditCB - refused drag data of kind 77").size(), 1u);
}

TEST_F(UnitEditControllerTest, SelectionViewsAndTheControllersOwnEdits) {
    int Selections = 0;
    Controller.OnSelectionChanged = [&](TVAQUnitEditController*, const TUECSelectedIdent&) { ++Selections; };
    Controller.SetSelectedUnit({TUnitItemAddr(1, 2), ipaLink});
    EXPECT_EQ(Controller.GetSelectedUnit(), U(1));
    EXPECT_EQ(Log->With(u"Selected Unit Ident(1.2) Ptr(").size(), 1u);
    // The same key again: no log, no view call, no event.
    Controller.SetSelectedUnit({TUnitItemAddr(1, 2), ipaLink});
    EXPECT_EQ(Selections, 1);
    EXPECT_EQ(View.Selected.size(), 1u);
    EXPECT_EQ(Log->With(u"Selected Unit Ident(").size(), 1u);
    Controller.SetDevice(Device);
    EXPECT_EQ(Controller.GetSelectedUnit(), U(1)) << "the same device keeps it";

    // Port 0 in the address: type 6, result 4, no change notice.
    EXPECT_FALSE(Controller.ConnectSelectedPort(TUnitItemAddr(3, 0)));
    EXPECT_EQ(Controller.GetLastEditType(), uet_ConnectUnit);
    EXPECT_EQ(Controller.GetLastEditResult(), uer_Failed);
    EXPECT_EQ(ChangedCount, 0);
    EXPECT_TRUE(Controller.ConnectSelectedPort(TUnitItemAddr(3, 1)));
    EXPECT_TRUE(Controller.IsSelectedPortConnected());
    EXPECT_TRUE(Controller.DisconnectSelectedPort());
    EXPECT_FALSE(Controller.IsSelectedPortConnected());

    EXPECT_FALSE(Controller.IsTopLevelUnit(99));
    EXPECT_TRUE(Controller.IsTopLevelUnit(1));
    EXPECT_FALSE(Controller.DeleteUnitByID(99));
    EXPECT_TRUE(Controller.DeleteUnitByID(1));
    EXPECT_EQ(Device->GetIOUnitByID(1), nullptr);
    EXPECT_EQ(Controller.GetSelectedUnit(), nullptr) << "the deleted unit is no longer selected";
    EXPECT_EQ(View.Open, 0) << "the deletion bracket is closed";
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_NE(Device->GetIOUnitByID(1), nullptr);

    TVAQUnitEditController Unbound;
    EXPECT_FALSE(Unbound.IsTopLevelUnit(1));
    EXPECT_EQ(Unbound.Count(), 1u);
    EXPECT_EQ(Unbound.At(0)->Caption, u"New unit");
    EXPECT_EQ(Unbound.At(0)->Name, u"actVAQUnitEditController_UnitNew");
    Controller.Shutdown();
    EXPECT_EQ(View.Shutdowns, 1);
    EXPECT_EQ(Controller.ViewCount(), 0u);
}

} // namespace uniteditcontrollertests
