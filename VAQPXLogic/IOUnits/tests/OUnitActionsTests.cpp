// Tests of the unit actions of the I/O unit controllers' base over real units: delete, channel groups, levels, bus
// names, mute logics, labels, the TFT assistant, unit mode and type, drops and parts, the rebuild after actions, and
// refused input.
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"

namespace ounitactionstests {

namespace {

using namespace ounittest;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;

TIOChannel* ChannelOf(TIOUnit* Unit, uint32_t Index) {
    return dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Index));
}

int32_t Headroom(TIOUnit* Unit, uint32_t Index) {
    return ChannelOf(Unit, Index)->GetPropValue<int32_t>(u"Headroom");
}

class OUnitActions : public OUnitTest {
protected:
    // A drag object of the action holding the unit rows given.
    TVAQUnitDragCtrlObj* DragOf(int32_t ActionID, std::initializer_list<Bo_ns::IVAQEditObject*> Objects) {
        auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(Ctrl->GetDragObject(ActionID));
        Drag->Reset();
        Drag->ActionID = ActionID;
        for (Bo_ns::IVAQEditObject* Object : Objects)
            Drag->AddDragSrcObj(Object);
        return Drag;
    }
    Bo_ns::IUndoManager* Undo() { return Root->GetUndoManager(); }
    // The name of the last closed undo step.
    UnicodeString LastCaption() {
        auto* Step = static_cast<Bo_ns::TUndoStep*>(Undo()->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString(u"(none)");
    }
    static Bo_ns::IVAQEditObject* Edit(TIOUnit* Unit) { return Unit; }
};

TEST_F(OUnitActions, DeleteOnlyForAFreeStandingUnitRow) {
    Ctrl->AddIdent(64, 3, 0, 1); // a free-standing unit
    Ctrl->AddIdent(64, 1, 0, 1); // a mounted unit
    Ctrl->AddIdent(64, 3, 1, 1); // a port
    Ctrl->AddIdent(64, 3, 2, 2); // a key
    Ctrl->AddIdent(64, 3, 2, 4); // a display
    Ctrl->AddIdent(64, 3, 2, 8); // an encoder
    ShowIdents(DeviceA);
    Fake().TopLevel = {3};
    Ctrl->ClearSelection();
    EXPECT_FALSE(Ctrl->IsActionEnabled(7)) << "no selection";
    for (int32_t Row = 1; Row < 6; ++Row) {
        Ctrl->ClearSelection();
        Ctrl->SelectIndex(Row);
        EXPECT_FALSE(Ctrl->IsActionEnabled(7)) << Row;
    }
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(0);
    ASSERT_TRUE(Ctrl->IsActionEnabled(7));
    EXPECT_EQ(Ctrl->GetActionTypeName(7), u"Delete selected IOUnit");
    EC_ns::TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(7);
    ASSERT_FALSE(Parameters->GetDragSrcObjs().empty());
    EXPECT_TRUE(Ctrl->ExecuteAction(7, Parameters));
    // The notice of the action reaches other controllers with these parameters: they no longer name the row.
    EXPECT_TRUE(Parameters->GetDragSrcObjs().empty());
    ASSERT_EQ(Fake().Deleted.size(), 1u);
    EXPECT_EQ(Fake().Deleted[0], static_cast<IIOUnit*>(U(DeviceA, 3)));
    EXPECT_EQ(Fake().Holding, 0);
}

TEST_F(OUnitActions, ChannelGroupsAndLevelsChangeOnlyTheirChannels) {
    TIOUnit* Card = U(DeviceA, 3);
    Ctrl->SetContext(Block(Card));
    Ctrl->SelectIndex(0);
    const uint32_t Group = ChannelOf(Card, 0)->GetChGroup();
    const uint32_t Other = ChannelOf(Card, 1)->GetChGroup();
    ASSERT_NE(Group, Other);

    EXPECT_TRUE(Ctrl->SetChannelGroupAudioGroup(Group, 7));
    EXPECT_EQ(ChannelOf(Card, 0)->GetPropValue<uint8_t>(u"AudioGroup"), 7);
    EXPECT_NE(ChannelOf(Card, 1)->GetPropValue<uint8_t>(u"AudioGroup"), 7);
    EXPECT_EQ(LastCaption(), u"Set AudioGroupID on a IOChannel Group");
    EXPECT_FALSE(Ctrl->SetChannelGroupAudioGroup(Group, 7)) << "nothing changed";

    EXPECT_TRUE(Ctrl->SetChannelGroupSource(Group, true));
    EXPECT_EQ(ChannelOf(Card, 0)->GetPropValue<uint8_t>(u"SRC"), 1);
    EXPECT_EQ(ChannelOf(Card, 1)->GetPropValue<uint8_t>(u"SRC"), 0);
    EXPECT_EQ(LastCaption(), u"Set as Source on a IOChannel Group");

    // Channel 0 is of the digital type, channel 1 of the analog one; levels beyond a signed byte are held at its end.
    const int32_t Analog = Headroom(Card, 1);
    ASSERT_EQ(Ctrl->GetDigitalSignalTypes()->size(), 1u);
    ASSERT_EQ(Ctrl->GetAnalogSignalTypes()->size(), 1u);
    EXPECT_TRUE(Ctrl->SetDigitalLevel(-1000));
    EXPECT_EQ(Headroom(Card, 0), -128);
    EXPECT_EQ(Headroom(Card, 1), Analog);
    EXPECT_EQ(LastCaption(), u"Set DigitalLevel to IOUnit Channels");
    EXPECT_FALSE(Ctrl->SetDigitalLevel(-1000));
    EXPECT_TRUE(Ctrl->SetAnalogLevel(1000));
    EXPECT_EQ(Headroom(Card, 1), 127);
    EXPECT_EQ(Headroom(Card, 0), -128);
    EXPECT_EQ(LastCaption(), u"Set AnalogLevel to IOUnit Channels");
    Undo()->Undo();
    EXPECT_EQ(Headroom(Card, 1), Analog) << "one undo step";
}

TEST_F(OUnitActions, LevelsWithoutSignalListsChangeNothing) {
    TIOUnit* Card = U(DeviceA, 3);
    Ctrl->SetContext(Block(Card));
    Ctrl->SelectIndex(0);
    // The lists are read once: emptied, no channel is of a listed type.
    Ctrl->GetDigitalSignalTypes()->Clear();
    const int32_t Before = Headroom(Card, 0);
    EXPECT_FALSE(Ctrl->SetDigitalLevel(5));
    EXPECT_EQ(Headroom(Card, 0), Before);
}

TEST_F(OUnitActions, EncoderBusNameIsTheDevicesAnswer) {
    Ctrl->SetContext(DeviceA);
    {
        // Bus 0 stands for no bus: refused, nothing stored.
        TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(118);
        Drag->SetParameter(u"EncBusID", uint8_t(0));
        Drag->SetParameter(u"EncBusName", UnicodeString(u"Main"));
        EXPECT_FALSE(Ctrl->ExecuteAction(118, Drag));
        EXPECT_EQ(DeviceA->GetEncoderBusNames().Size(), 0u);
    }
    for (uint8_t Bus : {uint8_t(1), uint8_t(255)}) {
        TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(118);
        Drag->SetParameter(u"EncBusID", Bus);
        Drag->SetParameter(u"EncBusName", UnicodeString(u"Main"));
        EXPECT_EQ(Ctrl->ExecuteAction(118, Drag), true) << int(Bus);
        EXPECT_EQ(DeviceA->GetEncoderBusName(Bus), u"Main");
    }
    TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(118);
    Drag->SetParameter(u"EncBusID", uint8_t(1));
    EXPECT_FALSE(Ctrl->ExecuteAction(118, Drag)) << "no name";
}

TEST_F(OUnitActions, MuteLogicSetsTheUnitsMuteConditionOfTheIndex) {
    Ctrl->SetContext(DeviceA);
    Ctrl->SelectIndex(0);
    TLogicID Logic(0x40000021, 0);
    auto Run = [&](uint8_t Index, const TLogicID* ID) {
        TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(119);
        Drag->Reset();
        Drag->SetParameter(u"LogicIndex", Index);
        if (ID != nullptr)
            Drag->SetParameter(u"LogicID", ID);
        return Ctrl->ExecuteAction(119, Drag);
    };
    EXPECT_FALSE(Run(0, &Logic)) << "a unit row is no identifier";

    // The card's class declares mute conditions 0 and 1, the hub's none.
    TIOUnit* Card = U(DeviceA, 3);
    ASSERT_NE(Card->GetMuteConditionID(0), nullptr);
    ASSERT_NE(Card->GetMuteConditionID(1), nullptr);
    Ctrl->AddIdent(64, 3, 1, 1);
    Ctrl->AddIdent(64, 1, 0, 1);
    ShowIdents(DeviceA, 0);
    EXPECT_TRUE(Run(1, &Logic));
    EXPECT_EQ(Card->GetMuteConditionID(1)->GetValue(), Logic.GetValue());
    EXPECT_EQ(Card->GetMuteConditionID(0)->GetValue(), 0u);
    EXPECT_EQ(LastCaption(), u"Set Mute Logic");
    EXPECT_FALSE(Run(1, &Logic)) << "nothing changed";
    Undo()->Undo();
    EXPECT_EQ(Card->GetMuteConditionID(1)->GetValue(), 0u) << "one undo step";

    // Refused: no logic id, an index the unit has none of, a unit without mute conditions.
    vaqtest::TLogCapture Log(0x20F);
    EXPECT_FALSE(Run(0, nullptr));
    EXPECT_FALSE(Run(255, &Logic));
    EXPECT_FALSE(Log.With(u"has no mute condition 255").empty());
    EXPECT_EQ(Card->GetMuteConditionID(0)->GetValue(), 0u);
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(1);
    EXPECT_FALSE(Run(0, &Logic));
    EXPECT_EQ(U(DeviceA, 1)->GetMuteConditionID(0), nullptr);
}

TEST_F(OUnitActions, InterfaceLabelsAnnounceTheChangedRows) {
    Ctrl->AddIdent(64, 3, 1, 1);
    Ctrl->AddIdent(64, 1, 1, 1);
    ShowIdents(DeviceA);
    std::vector<int32_t> Announced;
    Ctrl->OnObjectsChanged = [&](EC_ns::TVAQEditControllerBase*, int32_t ActionID, Bo_ns::IVAQEditObject*, uint8_t) {
        Announced.push_back(ActionID);
    };
    auto Run = [&](const UnicodeString* Label) {
        TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(121);
        Drag->ClearDragSrcObjs();
        Drag->AddDragSrcObj(Ctrl->Idents[0].get());
        Drag->AddDragSrcObj(Ctrl->Idents[1].get());
        if (Label != nullptr)
            Drag->SetParameter(u"NewLabel", *Label);
        return Ctrl->ExecuteAction(121, Drag);
    };
    EXPECT_FALSE(Run(nullptr)) << "without NewLabel";
    const UnicodeString Label(u"Stage left");
    // The first unit takes the label; the second's answer alone does not make the action fail.
    EXPECT_TRUE(Run(&Label));
    EXPECT_EQ(U(DeviceA, 3)->GetInterfaceText(1), Label);
    EXPECT_EQ(Announced, (std::vector<int32_t>{121}));
    EXPECT_EQ(LastCaption(), u"Set Interface Label");
    EXPECT_FALSE(Run(&Label)) << "nothing changed";
    const UnicodeString Long(65536, u'x');
    Run(&Long);
    EXPECT_LE(U(DeviceA, 3)->GetInterfaceText(1).size(), Long.size());
}

TEST_F(OUnitActions, TFTAssistantAsksFirstAndSkipsUnitsWithoutOne) {
    Ctrl->SetContext(DeviceA);
    Ctrl->SelectIndex(0);
    for (int32_t Action : {122, 123, 124}) {
        Host.Answer = 2; // Cancel
        const int Shown = Host.Shown;
        EXPECT_FALSE(Ctrl->ExecuteAction(Action, DragOf(Action, {Edit(U(DeviceA, 3))})));
        ASSERT_EQ(Host.Shown, Shown + 1);
        const char16_t* Text = Vaqinfo_ns::InfoFormatter().FindMessage(0x6002006D + uint32_t(Action - 122));
        ASSERT_NE(Text, nullptr);
        EXPECT_NE(std::u16string_view(Text).find(u"for this module"), std::u16string_view::npos);
        Host.Answer = 1; // OK: the test units have no assistant; nothing changes
        EXPECT_FALSE(Ctrl->ExecuteAction(Action, DragOf(Action, {Edit(U(DeviceA, 3))})));
        EXPECT_EQ(U(DeviceA, 3)->GetKeyCarrierKind(), 0);
    }
}

TEST_F(OUnitActions, TFTAssistantRestartLeaveAndStop) {
    // A unit whose part names a view assistant starts with it; the card next to it has none.
    TIOUnit* TFT = AddUnit(DeviceA, TFTType, 4);
    ASSERT_NE(TFT, nullptr);
    ASSERT_EQ(TFT->GetKeyCarrierKind(), 1);
    Ctrl->SetContext(DeviceA);
    std::vector<int32_t> Announced;
    TFakeEditControl& Control = Fake();
    int HeldAnnouncements = 0;
    Ctrl->OnObjectsChanged = [&](EC_ns::TVAQEditControllerBase*, int32_t ActionID, Bo_ns::IVAQEditObject* Object,
                                 uint8_t) {
        if (Object == Edit(TFT))
            Announced.push_back(ActionID);
        HeldAnnouncements += Control.Holding > 0;
    };
    // Key 5 is one the assistant sets up, key 9 one of the user's.
    auto AddKeys = [&] {
        ASSERT_NE(TFT->GetKeyCarrier()->MakeKey(5, 0xFFFFFFFF), nullptr);
        ASSERT_NE(TFT->GetKeyCarrier()->MakeKey(9, 0xFFFFFFFF), nullptr);
    };
    auto Has = [&](uint32_t Number) { return TFT->GetKeyCarrier()->FindKey(Number) != nullptr; };
    Host.Answer = 1;

    // 122 restarts the assistant (kind 1, a full reset); the card without one alone does not fail the action.
    AddKeys();
    EXPECT_TRUE(Ctrl->ExecuteAction(122, DragOf(122, {Edit(U(DeviceA, 3)), Edit(TFT)})));
    EXPECT_EQ(TFT->GetKeyCarrierKind(), 1);
    EXPECT_NE(TFT->GetAssistant(), nullptr);
    EXPECT_EQ(U(DeviceA, 3)->GetKeyCarrierKind(), 0);
    EXPECT_EQ(LastCaption(), u"Start TFT Assistant");

    // 123 leaves the assisted mode keeping every key (flag 1).
    AddKeys();
    EXPECT_TRUE(Ctrl->ExecuteAction(123, DragOf(123, {Edit(TFT)})));
    EXPECT_EQ(TFT->GetKeyCarrierKind(), 0);
    EXPECT_TRUE(Has(5));
    EXPECT_TRUE(Has(9));
    EXPECT_FALSE(Ctrl->ExecuteAction(123, DragOf(123, {Edit(TFT)}))) << "no assistant to leave";

    // 124 stops it, the assistant's own keys removed first (flags 7).
    ASSERT_TRUE(Ctrl->ExecuteAction(122, DragOf(122, {Edit(TFT)})));
    AddKeys();
    EXPECT_TRUE(Ctrl->ExecuteAction(124, DragOf(124, {Edit(TFT)})));
    EXPECT_EQ(TFT->GetKeyCarrierKind(), 0);
    EXPECT_FALSE(Has(5));
    EXPECT_TRUE(Has(9));
    EXPECT_EQ(Announced, (std::vector<int32_t>{122, 123, 122, 124}));
    EXPECT_EQ(HeldAnnouncements, 4) << "the units change under the edit control's hold";
    EXPECT_EQ(Control.Holding, 0);
    EXPECT_EQ(LastCaption(), u"Remove TFT Assistant");

    // One undo step gives the assistant back with its keys.
    Undo()->Undo();
    EXPECT_EQ(TFT->GetKeyCarrierKind(), 1);
    EXPECT_TRUE(Has(5));
    EXPECT_TRUE(Has(9));
}

TEST_F(OUnitActions, UnitModeRebuildsAndReselectsAlsoWhenTheChangeThrows) {
    Ctrl->AddIdent(64, 3, 0, 1, Edit(U(DeviceA, 3)));
    Ctrl->AddIdent(64, 1, 0, 1);
    ShowIdents(DeviceA);
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(0);
    TFakeEditControl& Control = Fake();
    vaqtest::TLogCapture Log(0x20F);
    EXPECT_TRUE(Ctrl->SetUnitMode(U(DeviceA, 3), 0x5, 0xF));
    ASSERT_EQ(Control.ModeCalls.size(), 1u);
    EXPECT_EQ(Control.ModeCalls[0], (std::pair<uint32_t, uint32_t>{0x5, 0xF}));
    EXPECT_TRUE(Control.ModeHeld) << "the parts filter is held while the unit changes";
    EXPECT_FALSE(Log.With(u"TVAQEditCtrlOUnitBase::Handle_OnDoSetUnitMode EC(UnitTest) - Edit-BO: 0x").empty());
    EXPECT_EQ(Ctrl->GetObjectCount(), 2);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 0);

    Control.ModeAnswer = false;
    EXPECT_FALSE(Ctrl->SetUnitMode(U(DeviceA, 3), 0x5, 0xF)) << "drop result 4";

    // A throwing change: the lists and the selection come back, the action fails.
    Control.ThrowOnMode = true;
    EXPECT_FALSE(Ctrl->SetUnitMode(U(DeviceA, 3), 0x1, 0xF));
    EXPECT_EQ(Ctrl->GetObjectCount(), 2);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 0);
}

TEST_F(OUnitActions, UnitTypeTakesTheOnlyObjectAndRestoresTheLists) {
    Ctrl->SetContext(DeviceA);
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(0);
    uint32_t Mode = 0;
    EXPECT_TRUE(Ctrl->SetUnitTypeAndMode(HubType, &Mode));
    EXPECT_EQ(U(DeviceA, 3)->GetTypeID(), HubType);
    EXPECT_EQ(LastCaption(), u"Set IOUnit Type");
    EXPECT_EQ(Ctrl->GetObjectCount(), 2);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 0);
    // A type of no part changes nothing; two objects are refused.
    EXPECT_FALSE(Ctrl->SetUnitTypeAndMode(99999));
    EXPECT_EQ(U(DeviceA, 3)->GetTypeID(), HubType);
    Ctrl->SelectAll();
    EXPECT_FALSE(Ctrl->SetUnitTypeAndMode(CardType));
    EXPECT_FALSE(Ctrl->ExecuteAction(114, Ctrl->GetDragObject(114))) << "114 never changes anything";
}

TEST_F(OUnitActions, AddConnectUnitDropsThePartAndSelectsTheNewUnit) {
    Ctrl->SetContext(DeviceA);
    TFakeEditControl& Control = Fake();
    TBUnitItemIdent Out;
    EXPECT_FALSE(Ctrl->AddConnectUnit(99999, nullptr, nullptr, &Out)) << "no such part";
    EXPECT_TRUE(Control.Drops.empty());

    Control.NewAddr = TUnitItemAddr(64, 1, 0);
    EXPECT_TRUE(Ctrl->AddConnectUnit(CardType, nullptr, nullptr, &Out));
    ASSERT_EQ(Control.Drops, (std::vector<int32_t>{EC_ns::uet_AddConnectPart}));
    EXPECT_TRUE(Control.DropHeld);
    EXPECT_EQ(Out.GetUnitID(), 1);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 1) << "the new unit's row";

    uint32_t Mode = 0x3;
    Control.DropResult = EC_ns::uer_Failed;
    EXPECT_FALSE(Ctrl->AddConnectUnit(CardType, &Mode));
    EXPECT_EQ(Control.DropModes.back(), 0x3u);
    // The controller's drag object is empty again on every path.
    auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(Ctrl->GetDragObject(0));
    ASSERT_NE(Drag, nullptr);
    EXPECT_EQ(Drag->Part, nullptr);
}

TEST_F(OUnitActions, ConnectActionsRenewTheRemoteAndRebuild) {
    Ctrl->SetContext(DeviceA);
    TFakeEditControl& Control = Fake();
    int ContextEvents = 0;
    Ctrl->OnContextChanged = [&](TVAQEditCtrlOUnitBase*) { ++ContextEvents; };
    Control.PortSelected = true;
    Control.Partner = TUnitItemAddr(64, 1, 2);
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(1);
    for (int32_t Action : {107, 108, 110}) {
        Control.Partner.PortOrItem = static_cast<int16_t>(Action);
        EXPECT_TRUE(Ctrl->ExecuteAction(Action, DragOf(Action, {}))) << Action;
        EXPECT_EQ(Ctrl->GetContextRemoteIdent().GetPortOrItem(), Action);
        EXPECT_EQ(Ctrl->GetSelectedIndex(), 1);
    }
    EXPECT_EQ(ContextEvents, 3);
    // Unchanged far end: no event.
    EXPECT_TRUE(Ctrl->ExecuteAction(110, DragOf(110, {})));
    EXPECT_EQ(ContextEvents, 3);
    Control.DropResult = EC_ns::uer_Failed;
    EXPECT_FALSE(Ctrl->ExecuteAction(107, DragOf(107, {})));

    // Another controller's success: this one rebuilds and reselects.
    TTestOUnitController Other(nullptr, nullptr);
    Other.Initialize();
    Other.SetEditMode(EC_ns::cmEdit);
    Other.SetContext(DeviceA);
    Other.GetUnitEditCtrl(true);
    ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Other, Ctrl.get(), true, 0, {107}));
    ASSERT_NE(AddUnit(DeviceA, HubType, 7), nullptr);
    Ctrl->ClearSelection();
    Ctrl->SelectIndex(1);
    ASSERT_EQ(Ctrl->GetObjectCount(), 2);
    EXPECT_TRUE(Other.ExecuteAction(107, dynamic_cast<TVAQUnitDragCtrlObj*>(Other.GetDragObject(107))));
    EXPECT_EQ(Ctrl->GetObjectCount(), 3);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 1);
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Other, Ctrl.get(), false, 0);
}

TEST_F(OUnitActions, PropertyAndSignalActionsRebuildTheRows) {
    Ctrl->SetContext(DeviceA);
    uint32_t NextID = 20;
    for (int32_t Action : {58, 59, 175, 176, 177, 178}) {
        const int32_t Before = Ctrl->GetObjectCount();
        ASSERT_NE(AddUnit(DeviceA, HubType, NextID++), nullptr);
        ASSERT_EQ(Ctrl->GetObjectCount(), Before);
        Ctrl->ExecuteAction(Action, DragOf(Action, {}));
        EXPECT_EQ(Ctrl->GetObjectCount(), Before + 1) << Action;
    }
}

TEST_F(OUnitActions, PartRowsAndDropChecks) {
    Ctrl->SetContext(DeviceA);
    TFakeEditControl& Control = Fake();
    Px_ctrls::TCtrlHWPartData Part;
    Part.PartID = 7101;
    for (int32_t Action : {100, 101, 102})
        EXPECT_TRUE(Ctrl->ExecuteAction(Action, DragOf(Action, {&Part}))) << Action;
    EXPECT_EQ(Control.PartCalls, (std::vector<uint32_t>{8101, 9101, 10101}));
    // A part row behind an identifier is not taken.
    TBUnitItemIdent Ident(3, 0, 1, nullptr, 64, false);
    EXPECT_FALSE(Ctrl->ExecuteAction(100, DragOf(100, {&Ident, &Part})));
    EXPECT_EQ(Control.PartCalls.size(), 3u);

    // 103: result 1 and accepted for a free-standing unit, else 2.
    Control.TopLevel = {3};
    for (uint16_t Unit : {uint16_t(3), uint16_t(1)}) {
        TVAQUnitDragCtrlObj* Drag = DragOf(103, {&Ident});
        Drag->DstAddr = TUnitItemAddr(64, Unit, 0);
        EXPECT_TRUE(Ctrl->ExecuteAction(103, Drag));
        EXPECT_EQ(Drag->EditResult, Unit == 3 ? EC_ns::uer_Accepted : EC_ns::uer_NotAccepted);
        EXPECT_EQ(Drag->Accepted, Unit == 3);
    }

    // The drag check.
    EXPECT_TRUE(Ctrl->CheckDrag(nullptr));
    EXPECT_FALSE(Ctrl->CheckDrag(DragOf(103, {}))) << "an empty list";
    EXPECT_FALSE(Ctrl->CheckDrag(DragOf(106, {&Ident})));
    TVAQUnitDragCtrlObj* Drag = DragOf(103, {&Ident});
    Drag->DstAddr = TUnitItemAddr(64, 3, 0);
    EXPECT_TRUE(Ctrl->CheckDrag(Drag));
    EXPECT_EQ(Drag->ActionID, 7);
    EXPECT_EQ(Drag->EditType, 18);
}

TEST_F(OUnitActions, ADragObjectOfAnotherClassIsRefused) {
    Ctrl->SetContext(DeviceA);
    TFakeEditControl& Control = Fake();
    EC_ns::TVAQEditCtrlDragObject Plain(nullptr, Ctrl.get());
    vaqtest::TLogCapture Log(0x20F);
    for (int32_t Action : {103, 106, 107, 108, 109, 110}) {
        Plain.ActionID = Action;
        EXPECT_FALSE(Ctrl->ExecuteAction(Action, &Plain)) << Action;
    }
    EXPECT_TRUE(Control.Drops.empty());
    EXPECT_TRUE(Control.ModeCalls.empty());
    EXPECT_FALSE(Plain.Accepted);
    EXPECT_FALSE(Log.With(u"no unit drag object").empty());
}

TEST_F(OUnitActions, BadIdentifiersAndLongListsChangeNothing) {
    Ctrl->AddIdent(64, 0xFFFF, 0, 1);
    Ctrl->AddIdent(255, 3, 0, 1);
    Ctrl->AddIdent(64, 3, 0xFFFF, 1);
    ShowIdents(DeviceA);
    Fake().TopLevel = {3, 0xFFFF};
    for (int32_t Row = 0; Row < 3; ++Row) {
        Ctrl->ClearSelection();
        Ctrl->SelectIndex(Row);
        if (Ctrl->IsActionEnabled(7))
            Ctrl->ExecuteAction(7, Ctrl->GetDragObject(7));
        EXPECT_FALSE(Ctrl->SetUnitTypeAndMode(HubType));
    }
    EXPECT_TRUE(Fake().Deleted.empty());
    EXPECT_EQ(U(DeviceA, 3)->GetTypeID(), CardType);

    // A thousand objects in one drag list.
    std::vector<std::unique_ptr<TBUnitItemIdent>> Many;
    TVAQEditCtrlDragObject* Drag = Ctrl->GetDragObject(121);
    Drag->ClearDragSrcObjs();
    for (int Index = 0; Index < 1000; ++Index) {
        Many.push_back(std::make_unique<TBUnitItemIdent>(uint16_t(100 + Index), 1, 1, nullptr, 64, false));
        Drag->AddDragSrcObj(Many.back().get());
    }
    Drag->SetParameter(u"NewLabel", UnicodeString(u"x"));
    EXPECT_FALSE(Ctrl->ExecuteAction(121, Drag));
}

} // namespace

} // namespace ounitactionstests
