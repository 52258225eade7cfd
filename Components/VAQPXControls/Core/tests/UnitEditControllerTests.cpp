// Tests of the unit edit controller over a real device whose units come from parts imported from XML: the edit
// commands by type, one undo step per edit, failed edits leaving the device as it was, the selection and the views.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "HWDB/Records/HWPartInfo.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace uniteditcontrollertests {

namespace {

using namespace Pxd_ns;
using namespace EC_ns;

// Hubs with two card ports, cards with one link, an odd part that fits nothing, a frame with two mount slots and a
// module for them whose fader is that of the module one slot below, a card with two input channels, and a bridge
// (fits a hub port) and a slotter (fits a card link) that do not fit each other.
std::string EditParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    return paintertest::UnitPartsXml(
        {{"HUBPORT", "CARDLINK"}, {"FRAMESLOT", "MODULELINK"}, {"BRIDGELINK", "HUBPORT"}, {"SLOTLINK", "CARDLINK"}},
        {TTestPart{6401, "Edit Hub", "Hub", {{1, "Hub A", "HUBPORT"}, {2, "Hub B", "HUBPORT"}}},
         TTestPart{6402, "Edit Card", "Card", {{1, "Card Link", "CARDLINK"}}},
         TTestPart{6403, "Edit Odd", "Odd", {{1, "Odd Link", "ODDLINK"}}},
         TTestPart{6404,
                   "Edit Frame",
                   "Frame",
                   {{1, "Slot 1", "FRAMESLOT", {}, Mount}, {2, "Slot 2", "FRAMESLOT", {}, Mount}}},
         TTestPart{6405,
                   "Edit Module",
                   "Module",
                   {{1, "Module Link", "MODULELINK", {}, Mount}},
                   "        <DEFINES><RESOURCE Name=\"PFader\" Value=\"254\"/>"
                   "<RESOURCE Name=\"PORTID_DIFF_PFADER_ASSOC\" Value=\"1\"/></DEFINES>\n"},
         TTestPart{6406,
                   "Edit Inputs",
                   "Inputs",
                   {{1, "Inputs Link", "CARDLINK"}},
                   "        <SIGNAL SignalID=\"1\" Type=\"$EAnalog\" Output=\"$EInput\">\n"
                   "          <CHANNEL Name=\"In 1\" Offset=\"0\" Range=\"1\" Type=\"$EMic\" Format=\"$EMono\" "
                   "Assoc=\"1\"/>\n"
                   "          <CHANNEL Name=\"In 2\" Offset=\"1\" Range=\"1\" Type=\"$EMic\" Format=\"$EMono\" "
                   "Assoc=\"1\"/>\n"
                   "        </SIGNAL>\n"},
         TTestPart{6407, "Edit Bridge", "Bridge", {{1, "Bridge Link", "BRIDGELINK"}}},
         TTestPart{6408, "Edit Slotter", "Slotter", {{1, "Slotter Link", "SLOTLINK"}}}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"PFader\" Value=\"102\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"PORTID_DIFF_PFADER_ASSOC\" Value=\"103\"/>\n"
        "    <DEFINE type=\"AudioType\" Name=\"EAnalog\" Value=\"1\"/>\n"
        "    <DEFINE type=\"IOFlag\" Name=\"EInput\" Value=\"0\"/>\n"
        "    <DEFINE type=\"AudioFormat\" Name=\"EMono\" Value=\"0\"/>\n"
        "    <DEFINE type=\"IOType\" Name=\"EMic\" Value=\"1\"/>\n");
}

constexpr uint32_t HubType = 6401, CardType = 6402, OddType = 6403, FrameType = 6404, ModuleType = 6405,
                   InputsType = 6406, BridgeType = 6407, SlotterType = 6408;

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
    // Every type with empty addresses and no part: the types without handling stay unhandled with "no answer"; the
    // others answer for units that do not exist, and nothing changes.
    const TCase Cases[] = {{0, false, uer_NoImpl},
                           {uet_AddPartAccept, true, uer_Accepted},
                           {uet_AddPart, true, uer_NoImpl},
                           {uet_AddConnectPartAccept, true, uer_NotAccepted},
                           {uet_AddConnectPart, true, uer_NoImpl},
                           {uet_ConnectUnitAccept, true, uer_NotAccepted},
                           {uet_ConnectUnit, true, uer_Failed},
                           {uet_DisconnectUnitAccept, true, uer_ErrUnkownUnitID},
                           {uet_DisconnectUnit, true, uer_Failed},
                           {uet_AreUnitsConnected, true, uer_ErrUnkownUnitID},
                           {uet_IsPortConnected, true, uer_PortNotConnected},
                           {uet_ReConnectUnitAccept, true, uer_ErrUnkownUnitID},
                           {uet_ReConnectUnit, true, uer_Failed},
                           {uet_SwapUnitsAccept, true, uer_NoImpl},
                           {uet_SwapUnits, true, uer_NoImpl},
                           {15, false, uer_NoImpl},
                           {16, false, uer_NoImpl},
                           {17, false, uer_NoImpl},
                           {18, false, uer_NoImpl},
                           {19, false, uer_NoImpl},
                           {20, true, uerNoHandler},
                           {21, false, uer_NoImpl},
                           {22, false, uer_NoImpl},
                           {23, false, uer_NoImpl},
                           {24, false, uer_NoImpl},
                           {-1, false, uer_NoImpl}};
    const int UpdatesBefore = View.Updates;
    int Calls = 0;
    for (const TCase& Case : Cases) {
        bool Handled = false;
        EXPECT_EQ(Edit(Case.Type, {}, {}, 0, 1, &Handled), Case.Result) << Case.Type;
        EXPECT_EQ(Handled, Case.Handled) << Case.Type;
        EXPECT_EQ(ChangedCount, ++Calls) << "one change notice per call, type " << Case.Type;
    }
    EXPECT_EQ(View.Updates, UpdatesBefore) << "no view is touched without a success";
    EXPECT_TRUE(Log->With(u"UEC::UpdateViews - begin ...").empty());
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

// The end of each edit reaches the I/O unit controllers' handler: a command's kind and result, or the controller's
// own last ones; it is installed only where no handler is.
TEST_F(UnitEditControllerTest, TheEditStopHandlerGetsTheKindAndResultOfEachEdit) {
    std::vector<std::pair<int32_t, int32_t>> Ends;
    auto Handler = [&Ends](int32_t Kind, int32_t Result) { Ends.emplace_back(Kind, Result); };
    EXPECT_FALSE(Controller.InstallEditStopHandler(Handler)) << "the fixture's handler is there";
    Controller.OnChanged = nullptr;
    EXPECT_TRUE(Controller.InstallEditStopHandler(Handler));
    EXPECT_FALSE(Controller.InstallEditStopHandler(Handler));
    Controller.SetSelectedUnit({TUnitItemAddr(1, 2), ipaLink});
    EXPECT_TRUE(Controller.ConnectSelectedPort(TUnitItemAddr(3, 1)));
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends.back(), std::make_pair(int32_t{uet_ConnectUnit}, int32_t{uer_Success}));
    const int32_t Result = Edit(uet_IsPortConnected, TUnitItemAddr(1, 1), TUnitItemAddr());
    ASSERT_EQ(Ends.size(), 2u);
    EXPECT_EQ(Ends.back(), std::make_pair(int32_t{uet_IsPortConnected}, Result));
}

TEST_F(UnitEditControllerTest, AnAddWithoutAFittingUnitStandsAloneAndASwapWhoseSecondConnectFailsIsUndone) {
    // No unit of the device fits the odd part: it is added unconnected.
    const uint32_t Units = Device->GetIOUnitCount();
    EXPECT_EQ(Edit(uet_AddConnectPart, {}, {}, OddType, 1), uer_Success);
    EXPECT_EQ(Cmd.SrcAddr.UnitID, 0);
    EXPECT_EQ(Cmd.DstAddr.PortOrItem, 0);
    ASSERT_NE(U(Cmd.DstAddr.UnitID), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units + 1);

    // Hub 1 port 2 holds a bridge, card 3 a slotter. The hub's port takes the card (the first connect), but the
    // slotter does not take the bridge (the second): both disconnections and the first connect go back.
    ASSERT_TRUE(AddUnit(BridgeType, 20) && AddUnit(SlotterType, 21));
    ASSERT_TRUE(U(20)->ConnectPort(1, U(1), 2, false));
    ASSERT_TRUE(U(21)->ConnectPort(1, U(3), 1, false));
    Bo_ns::IUndoStep* Last = Undo()->GetLastStep();
    EXPECT_EQ(Edit(uet_SwapUnitsAccept, {1, 2}, {3, 1}), uer_Accepted) << "the first connect alone is asked";
    EXPECT_EQ(Edit(uet_SwapUnits, {1, 2}, {3, 1}), uer_Failed);
    EXPECT_EQ(PartnerOf(1, 2), 20u);
    EXPECT_EQ(PartnerOf(3, 1), 21u);
    EXPECT_EQ(PartnerOf(1, 1), 2u);
    EXPECT_EQ(Undo()->GetLastStep(), Last) << "no undo step";
}

TEST_F(UnitEditControllerTest, AModuleAddedIntoAFrameJoinsItsMixerAndPairsItsFaderInTheSameStep) {
    IVirtualMixer* Mixer = Device->AddVirtualMixer();
    ASSERT_NE(Mixer, nullptr);
    TIOUnit* Frame = AddUnit(FrameType, 10);
    TIOUnit* Below = AddUnit(ModuleType, 11);
    ASSERT_TRUE(Frame && Below);
    ASSERT_TRUE(Frame->SetMixerID(Mixer->GetMixerNumber()));
    ASSERT_TRUE(Below->ConnectPort(1, Frame, 1, false));
    Below->SetPropData(u"PFADER", Bo_ns::TVAQPropertyData(uint8_t{7}));
    Bo_ns::IUndoStep* Last = Undo()->GetLastStep();

    // Into slot 2 of the frame: the module of slot 1 is its fader partner.
    EXPECT_EQ(Edit(uet_AddConnectPart, {10, 2}, {}, ModuleType, 1), uer_Success);
    const uint16_t AddedID = Cmd.DstAddr.UnitID;
    TIOUnit* Added = U(AddedID);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(PartnerOf(10, 2), AddedID);
    EXPECT_EQ(Added->GetMixerID(), Mixer->GetMixerNumber()) << "the frame's mixer";
    EXPECT_EQ(Added->GetPFaderByte(), 7) << "the fader of the module below";
    EXPECT_EQ(Controller.GetSelectedUnitIdent().Addr, Cmd.DstAddr);
    EXPECT_EQ(Controller.GetSelectedUnitIdent().Kind, 1);
    EXPECT_EQ(Controller.GetSelectedUnit(), Added);

    // One undo takes the module with its mixer and fader.
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(U(AddedID), nullptr);
    EXPECT_EQ(PartnerOf(10, 2), 0u);
    EXPECT_EQ(Undo()->GetLastStep(), Last);
}

TEST_F(UnitEditControllerTest, ViewsAreUpdatedWhenAskedOrAfterASuccessAndAReconnectSelectsItsPort) {
    // A derived controller that asks for the views after every command.
    class TAskingController : public TVAQUnitEditController {
    protected:
        void DoOnEditCB(TVAQUnitDragCtrlObj*, bool& UpdateViews, bool&) override { UpdateViews = true; }
    } Asking;
    TCountingView Other;
    Asking.SetDevice(Device);
    Asking.AddView(&Other);
    const int Before = Other.Updates;
    TVAQUnitDragCtrlObj Unknown(nullptr, nullptr);
    Unknown.EditType = 17;
    bool Handled = false;
    Asking.OnEditCB(&Unknown, &Handled);
    EXPECT_FALSE(Handled);
    EXPECT_EQ(Unknown.EditResult, uer_NoImpl);
    EXPECT_EQ(Other.Updates, Before + 1);
    const auto Begin = Log->With(u"UEC::UpdateViews - begin ...");
    const auto End = Log->With(u"UEC::UpdateViews - end ...");
    ASSERT_EQ(Begin.size(), 1u);
    ASSERT_EQ(End.size(), 1u);
    Asking.Shutdown();

    // A reconnect selects its destination port.
    EXPECT_EQ(Edit(uet_ReConnectUnit, {3, 1}, {1, 1}), uer_Success);
    EXPECT_EQ(Controller.GetSelectedUnitIdent().Addr, TUnitItemAddr(1, 1));
    EXPECT_EQ(Controller.GetSelectedUnit(), U(1));
    EXPECT_EQ(Log->With(u"UEC::UpdateViews - begin ...").size(), 2u) << "the success updated the views";
}

TEST_F(UnitEditControllerTest, PortsThatFitPartnersAndConnections) {
    // Hub 1: port 1 wired to card 2, port 2 free; card 3 free; the odd unit 4 fits nothing.
    using TAddrs = std::vector<TUnitItemAddr>;
    TAddrs Fits;
    Controller.ListCompatibleUnits({3, 1}, Fits, true);
    EXPECT_EQ(Fits, (TAddrs{{1, 2}}));
    Fits.clear();
    Controller.ListCompatibleUnits({2, 1}, Fits, true);
    EXPECT_TRUE(Fits.empty()) << "a wired port with the check lists nothing";
    Controller.ListCompatibleUnits({2, 1}, Fits, false);
    EXPECT_EQ(Fits, (TAddrs{{1, 2}}));
    Fits.clear();
    Controller.ListCompatibleUnits({1, 2}, Fits, false);
    EXPECT_EQ(Fits, (TAddrs{{3, 1}})) << "only the free card";
    Fits.clear();
    Controller.ListCompatibleUnits({4, 1}, Fits, false);
    Controller.ListCompatibleUnits({0xFFFF, 0xFFFF}, Fits, false);
    EXPECT_TRUE(Fits.empty());
    Bo_ns::TObjectsList Objects(nullptr, u"test");
    Controller.ListCompatibleUnitObjects({3, 1}, Objects, false);
    ASSERT_EQ(Objects.size(), 1u);
    EXPECT_EQ(Objects.begin()->id, 1u << 16 | 2u);

    Controller.ListCompatibleUnitsForPart(CardType, 1, Fits);
    EXPECT_EQ(Fits, (TAddrs{{1, 2}}));
    Fits.clear();
    Controller.ListCompatibleUnitsForPart(HubType, 1, Fits);
    EXPECT_EQ(Fits, (TAddrs{{3, 1}}));
    Fits.clear();
    Controller.ListCompatibleUnitsForPart(OddType, 1, Fits);
    Controller.ListCompatibleUnitsForPart(0, 0xFFFFFFFF, Fits);
    EXPECT_TRUE(Fits.empty());

    // The selected port's partner: only for a port of a link or a connector that is wired.
    struct TPartnerCase {
        TUnitItemAddr Selected;
        uint16_t Kind;
        TUnitItemAddr Partner;
    };
    const TPartnerCase PartnerCases[] = {{{1, 1}, ipaLink, {Device->GetDeviceID(), 2, 1}},
                                         {{2, 1}, ipaConnector, {Device->GetDeviceID(), 1, 1}},
                                         {{1, 1}, 0x2, {}},
                                         {{1, 2}, ipaLink, {}},
                                         {{1, 0}, ipaLink, {}},
                                         {{99, 1}, ipaLink, {}}};
    for (const TPartnerCase& Case : PartnerCases) {
        Controller.SetSelectedUnit({Case.Selected, Case.Kind});
        EXPECT_EQ(Controller.GetSelectedPortPartner(false), Case.Partner)
            << Case.Selected.UnitID << "." << Case.Selected.PortOrItem << " kind " << Case.Kind;
    }

    IIOUnitPortConnect* Connection = nullptr;
    IIOUnit* Partner = nullptr;
    EXPECT_TRUE(Controller.GetPortConnection(U(1), 1, Connection, Partner));
    ASSERT_NE(Connection, nullptr);
    EXPECT_EQ(Connection->GetRemoteAddress(), TUnitItemAddr(2, 1));
    EXPECT_EQ(Partner, static_cast<IIOUnit*>(U(2)));
    EXPECT_FALSE(Controller.GetPortConnection(U(1), 2, Connection, Partner));
    EXPECT_EQ(Connection, nullptr);
    EXPECT_FALSE(Controller.GetPortConnection(nullptr, 1, Connection, Partner));

    EXPECT_EQ(Controller.EditQuery(&Cmd), uer_NotAccepted);
}

TEST_F(UnitEditControllerTest, DeletingAUnitOfAWizardDeviceDeletesTheFaderChannelsItFeeds) {
    ASSERT_NE(AddUnit(InputsType, 6), nullptr);
    IAudio* Audio = Device->GetDeviceAudio();
    ASSERT_NE(Audio, nullptr);
    // A fader channel fed by each input of the unit, and one fed by nothing of it.
    Bo_ns::TObjectsList Inputs(nullptr, u"test");
    U(6)->ListPortSignals(TUnitItemAddr(), 0xC0000001, &Inputs, 0);
    ASSERT_EQ(Inputs.size(), 2u);
    uint32_t ID = 1;
    auto AddFaderChannel = [&](uint32_t Source) {
        Bo_ns::IBlockObject* Made = Audio->GetFaderChs()->Add(Bo_ns::InvalidIndex);
        ASSERT_NE(Made, nullptr);
        Made->SetID(ID++, Bo_ns::sidNotify);
        dynamic_cast<Bo_ns::IVAQPropertyManager*>(Made)->SetPropData(u"Source", Bo_ns::TVAQPropertyData(Source));
    };
    for (const Bo_ns::TListObject& Entry : Inputs) {
        auto* Channel = dynamic_cast<ITBChannel*>(Entry.GetEditObject());
        ASSERT_NE(Channel, nullptr);
        AddFaderChannel(Channel->GetChannelSignals()->GetAudioID(0, 0)->GetAudioIDValue());
    }
    AddFaderChannel(0);
    ASSERT_EQ(Audio->GetFaderChs()->Size(), 3u);

    // Not a wizard device: the channels stay.
    EXPECT_TRUE(Controller.DeleteUnitByID(6));
    EXPECT_EQ(Audio->GetFaderChs()->Size(), 3u);
    ASSERT_TRUE(Undo()->Undo());
    ASSERT_NE(U(6), nullptr);

    ASSERT_TRUE(Device->SetWizType(1));
    EXPECT_TRUE(Controller.DeleteUnitByID(6));
    EXPECT_EQ(U(6), nullptr);
    ASSERT_EQ(Audio->GetFaderChs()->Size(), 1u);
    EXPECT_EQ(Audio->GetFaderChs()->GetByIndex(0)->GetID(), 3u) << "the channel it does not feed";
    EXPECT_EQ(View.Open, 0);
    // One undo brings the unit and its channels back.
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_NE(U(6), nullptr);
    EXPECT_EQ(Audio->GetFaderChs()->Size(), 3u);
}

TEST_F(UnitEditControllerTest, BadAddressesAndModesChangeNothing) {
    const uint32_t Units = Device->GetIOUnitCount();
    Bo_ns::IUndoStep* Last = Undo()->GetLastStep();
    // An unknown unit, port -1 and addresses of another device, as source and destination of every type but the
    // plain add (which reads no address).
    const TUnitItemAddr Bad[] = {{0xFFFF, 1}, {1, 0xFFFF}, {255, 1, 1}, {255, 0xFFFF, 0xFFFF}};
    for (const TUnitItemAddr& Src : Bad)
        for (const TUnitItemAddr& Dst : Bad)
            for (int32_t Type = 0; Type <= 24; ++Type) {
                if (Type == uet_AddPart)
                    continue;
                Edit(Type, Src, Dst, CardType, 1);
                EXPECT_EQ(Device->GetIOUnitCount(), Units) << Type;
                ASSERT_EQ(PartnerOf(1, 1), 2u) << Type;
                ASSERT_EQ(PartnerOf(1, 2), 0u) << Type;
            }
    EXPECT_EQ(Undo()->GetLastStep(), Last) << "no undo step";
    EXPECT_EQ(Edit(uet_AddConnectPart, {0xFFFF, 0}, {}, CardType, 1), uer_Failed) << "an unknown source";
    EXPECT_FALSE(Controller.ConnectSelectedPort({255, 3, 1}));
    Controller.SetSelectedUnit({TUnitItemAddr(255, 1, 1), ipaLink});
    EXPECT_EQ(Controller.GetSelectedUnit(), nullptr) << "a unit of another device";
    EXPECT_EQ(Log->With(u"Selected Unit Ident(1.1) Ptr(").size(), 1u);
    EXPECT_EQ(Log->With(u"Name(-)").size(), 1u);
    EXPECT_FALSE(Controller.DisconnectSelectedPort());

    // A mode of every bit: the unit is added with what its part allows, without a crash.
    EXPECT_EQ(Edit(uet_AddPart, {}, {}, CardType, 0xFFFFFFFF), uer_Success);
    ASSERT_NE(U(Cmd.DstAddr.UnitID), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units + 1);
}

} // namespace uniteditcontrollertests
