// Tests of the unit connect controller over real units: the candidate ports of a card's port on a hub with the current
// partner among them, their names, the listing switch, and the connect, reconnect and disconnect a double click runs.
#include "VAQPXLogic/IOUnits/tests/IOUnitCtrlTestSupport.h"

#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"

namespace unitconnecttests {

namespace {

using namespace iounitctrltest;

class UnitConnect : public IOUnitCtrlTest {
protected:
    void SetUp() override {
        IOUnitCtrlTest::SetUp();
        if (HasFatalFailure())
            return;
        Ctrl = std::make_unique<TVAQEditCtrlOUnitConnect>(nullptr, nullptr);
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Ctrl->GetUnitEditCtrl(true);
    }
    void TearDown() override {
        Ctrl.reset();
        IOUnitCtrlTest::TearDown();
    }
    TScriptedEditControl& Fake() { return *TScriptedEditControl::Current(); }
    // The card's port 1 as context, the painter's selected port connected to the hub's port Partner (0: none).
    void Show(uint16_t Partner) {
        if (Partner != 0) {
            ASSERT_TRUE(Card->ConnectPort(1, Hub, Partner, false));
        }
        Fake().PortSelected = true;
        Fake().Partner = Partner != 0 ? TUnitItemAddr(64, 1, Partner) : TUnitItemAddr();
        Ctrl->SetContext(Block(Card));
        Ctrl->SetContextPort(1, false);
        Ctrl->UpdateContextRemoteIdent();
        Ctrl->SetListCandidates(true);
    }
    std::vector<UnicodeString> Names() {
        std::vector<UnicodeString> Out;
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            Out.push_back(Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 0));
        return Out;
    }

    std::unique_ptr<TVAQEditCtrlOUnitConnect> Ctrl;
};

TEST_F(UnitConnect, NothingIsListedWhileTheListingIsOffOrWithoutUnit) {
    Ctrl->SetContext(Block(Card));
    Ctrl->SetContextPort(1, true);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0) << "listing off";
    Ctrl->SetListCandidates(true);
    EXPECT_EQ(Ctrl->GetObjectCount(), 2);
    Ctrl->SetContext(Device);
    Ctrl->UpdateObjectsList();
    EXPECT_EQ(Ctrl->GetObjectCount(), 0) << "no unit";
    Ctrl->SetContext(nullptr);
    Ctrl->UpdateObjectsList();
    EXPECT_EQ(Ctrl->GetObjectCount(), 0) << "no device";
}

TEST_F(UnitConnect, TheFreePortsAndTheCurrentPartnerAreListedThePartnerNotSelectable) {
    Show(2);
    // The device lists the hub's free port A only; the partner B comes in sorted after it.
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Test Hub-1.Hub A", u"Test Hub-1.Hub B"}));
    auto* Partner = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(1));
    ASSERT_NE(Partner, nullptr);
    EXPECT_EQ(Partner->ToUnitAddr(), TUnitItemAddr(64, 1, 2));
    EXPECT_EQ(Partner->GetKind(), TBUnitItemIdent::KindPort);
    EXPECT_EQ(Partner->GetRefObject(), static_cast<Bo_ns::IVAQEditObject*>(Hub));
    EXPECT_FALSE(Ctrl->SelectIndex(1));
    // Selecting a candidate tells the unit edit control nothing.
    const size_t Sent = Fake().Sent.size();
    EXPECT_TRUE(Ctrl->SelectIndex(0));
    EXPECT_EQ(Fake().Sent.size(), Sent);
}

TEST_F(UnitConnect, AUnitWithALocationShowsItBesideItsName) {
    Show(0);
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Test Hub-1.Hub A", u"Test Hub-1.Hub B"}))
        << "no location: the plain name, not the text of location 0";
    Hub->SetPropValue(u"LocationID", uint32_t{3});
    Ctrl->UpdateObjectsList();
    const UnicodeString Location = Hub->GetPropText(u"LocationID", nullptr, u"");
    ASSERT_FALSE(Location.IsEmpty());
    EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Test Hub-1.Hub A (" + Location + u")",
                                                   u"Test Hub-1.Hub B (" + Location + u")"}));
}

TEST_F(UnitConnect, ADoubleClickConnectsDisconnectsOrReconnectsOnlyAfterTheCheckAgrees) {
    using namespace EC_ns;
    struct TCase {
        bool PortSelected;
        int32_t Row;
        int32_t CheckAnswer;
        std::vector<int32_t> Kinds;
        std::vector<int32_t> Succeeded;
    } Cases[] = {
        {false, 0, uer_Accepted, {uet_ConnectUnitAccept, uet_ConnectUnit}, {105, 110}},
        {true, 1, uer_Accepted, {uet_DisconnectUnitAccept, uet_DisconnectUnit}, {105, 108}},
        {true, 0, uer_Accepted, {uet_ReConnectUnitAccept, uet_ReConnectUnit}, {105, 107}},
        {true, 0, uer_NotAccepted, {uet_ReConnectUnitAccept}, {105}},
        {false, 1, uer_UnknownResult, {uet_ConnectUnitAccept}, {105}},
    };
    Show(2);
    std::vector<int32_t> Succeeded;
    Ctrl->OnActionState = [&Succeeded](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*, uint8_t State,
                                       int32_t ActionID) {
        if (State == EC_ns::eatActionSucceded)
            Succeeded.push_back(ActionID);
    };
    for (const TCase& Case : Cases) {
        Fake().PortSelected = Case.PortSelected;
        Ctrl->UpdateContextRemoteIdent();
        Fake().Kinds.clear();
        Fake().Sources.clear();
        Fake().Targets.clear();
        Fake().Answers = {{Case.Kinds.front(), Case.CheckAnswer}, {Case.Kinds.back(), uer_Success}};
        Succeeded.clear();
        Ctrl->DoRowDblClick(Case.Row, 0);
        EXPECT_EQ(Fake().Kinds, Case.Kinds) << Case.Row;
        EXPECT_EQ(Fake().Sources.front(), TUnitItemAddr(64, 3, 1));
        EXPECT_EQ(Fake().Targets.front(), TUnitItemAddr(64, 1, Case.Row == 0 ? 1 : 2));
        EXPECT_EQ(Succeeded, Case.Succeeded) << Case.Row;
        // The rows are there again after the edit.
        EXPECT_EQ(Ctrl->GetObjectCount(), 2);
    }
}

TEST_F(UnitConnect, AThrowingEditLeavesNothingHeld) {
    Show(2);
    Fake().PortSelected = false;
    Fake().Answers = {{EC_ns::uet_ConnectUnitAccept, EC_ns::uer_Accepted}};
    Fake().Throw = {EC_ns::uet_ConnectUnit};
    EXPECT_NO_THROW(Ctrl->DoRowDblClick(0, 0));
    EXPECT_EQ(Fake().Kinds, (std::vector<int32_t>{EC_ns::uet_ConnectUnitAccept, EC_ns::uet_ConnectUnit}));
    EXPECT_FALSE(Ctrl->IsExecutingAction());
}

TEST_F(UnitConnect, TheListingSwitchRebuildsOnlyOnAChangeAndNotWhileOff) {
    Show(2);
    const int32_t Refreshes = Ctrl->GetRefreshCount();
    Ctrl->SetListCandidates(true);
    EXPECT_EQ(Ctrl->GetRefreshCount(), Refreshes);
    Ctrl->SetListCandidates(false);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
    EXPECT_GT(Ctrl->GetRefreshCount(), Refreshes);
    Ctrl->SetEditMode(EC_ns::cmOff);
    const int32_t Off = Ctrl->GetRefreshCount();
    Ctrl->SetListCandidates(true);
    EXPECT_TRUE(Ctrl->GetListCandidates());
    EXPECT_EQ(Ctrl->GetRefreshCount(), Off);
    EXPECT_EQ(Ctrl->GetControllerKind(), 0x0112005Cu);
    EXPECT_TRUE(Ctrl->GetOption(EC_ns::ecoOwnReferences));
}

} // namespace

} // namespace unitconnecttests
