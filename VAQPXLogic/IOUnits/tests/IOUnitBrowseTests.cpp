// The I/O unit browser: the rows of its browse modes, the "Connected to" column, its setters and actions, the parts
// menu, the port drops and input out of the ordinary.
#include "VAQPXLogic/IOUnits/tests/BrowseTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <tuple>

namespace browsetest {
namespace {

using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;

// ---- root rows and children

TEST_F(BrowseTest, EachModeListsItsRootRows) {
    Show(0, DeviceA);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);

    Show(7, DeviceA);
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{Hub->GetName(false), Card->GetName(false), Card4->GetName(false)}));
    EXPECT_EQ(RowAt(1)->RowKind, TVAQEditCtrlIOUnitBrowse::rkUnit);
    EXPECT_EQ(RowAt(1)->GetKey(), (TUnitItemKey{64, 0, 1, 3, 0}));
    EXPECT_EQ(Ctrl->GetRow(1)->Entry.tag, 3u);

    // The ports of the context unit, flat.
    Show(6, Hub);
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"Hub A", u"Hub B"}));
    EXPECT_EQ(RowAt(1)->GetKey(), (TUnitItemKey{64, 0, 1, 1, 2}));
    EXPECT_EQ(Ctrl->GetRow(1)->Entry.tag, 2u);

    // The context port alone.
    Show(4, Hub);
    Ctrl->SetContextPort(2, true);
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"Hub B"}));
    EXPECT_EQ(RowAt(0)->RowKind, TVAQEditCtrlIOUnitBrowse::rkPort);
}

TEST_F(BrowseTest, AllUnitsOpensInTheUnitsViewOnly) {
    Show(2, DeviceA);
    ASSERT_EQ(Texts(), (std::vector<UnicodeString>{u"All Units"}));
    EXPECT_EQ(RowAt(0)->RowKind, TVAQEditCtrlIOUnitBrowse::rkDevice);
    EXPECT_EQ(Ctrl->EditObjectToPXObject(RowAt(0)), static_cast<IPXObject*>(DeviceA));
    // The units the listing gives for the mask (the hub has no audio inputs), labelled with their details.
    ASSERT_TRUE(Ctrl->ExpandRow(0));
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"All Units", Card->GetName(true), Card4->GetName(true)}));
    EXPECT_FALSE(Ctrl->HasChildren(Ctrl->GetRow(1)->Entry));

    Show(5, DeviceA);
    ASSERT_EQ(Texts(), (std::vector<UnicodeString>{u"All Units"}));
    EXPECT_FALSE(Ctrl->ExpandRow(0));
}

TEST_F(BrowseTest, TheUnitViewShowsPortsAndTheirItems) {
    Show(3, Card);
    ASSERT_EQ(Texts(), (std::vector<UnicodeString>{Card->GetName(false)}));
    ASSERT_TRUE(Ctrl->ExpandRow(0));
    ASSERT_EQ(Ctrl->GetObjectCount(), 2);
    EXPECT_EQ(Text(1), u"XLR 1");
    // A port row stands for the context device's unit.
    EXPECT_EQ(Ctrl->EditObjectToPXObject(RowAt(1)), static_cast<IPXObject*>(Card));
    ASSERT_TRUE(Ctrl->ExpandRow(1));
    ASSERT_EQ(Ctrl->GetObjectCount(), 4);
    TCtrlIOUnitBrowseData* Item = RowAt(2);
    EXPECT_EQ(Item->RowKind, TVAQEditCtrlIOUnitBrowse::rkItem);
    EXPECT_EQ(Item->GetKind(), 0);
    auto* Channel = dynamic_cast<IPXObject*>(Item->GetShownObject());
    ASSERT_NE(Channel, nullptr);
    EXPECT_EQ(Text(2), Channel->GetName() + u": " + Channel->GetLabelText());
    EXPECT_EQ(Item->ItemAddr, TUnitItemAddr(0, 0, static_cast<uint16_t>(Item->GetPortOrItem())));
    EXPECT_FALSE(Ctrl->ExpandRow(2));
}

TEST_F(BrowseTest, TheDevicesViewLeavesTheContextDeviceOut) {
    Show(1, DeviceA);
    ASSERT_EQ(Texts(), (std::vector<UnicodeString>{u"(no other devices present)"}));
    EXPECT_EQ(RowAt(0)->RowKind, TVAQEditCtrlIOUnitBrowse::rkPlaceholder);

    TBaseDevice* DeviceB = AddDevice(13, 0x141);
    Ctrl->UpdateObjectsList();
    ASSERT_EQ(Texts(), (std::vector<UnicodeString>{DeviceB->GetLabelText()}));
    // The device id of the row is the low byte of the device's id; the tag is the whole id.
    EXPECT_EQ(RowAt(0)->GetDeviceID(), 0x41);
    EXPECT_EQ(Ctrl->GetRow(0)->Entry.tag, 0x141u);
    EXPECT_EQ(Ctrl->EditObjectToPXObject(RowAt(0)), static_cast<IPXObject*>(DeviceB));
}

// ---- "Connected to"

TEST_F(BrowseTest, APortShowsWhatItIsConnectedTo) {
    Show(6, Hub);
    // Connected: the partner's label, a full stop and the partner's port; its row stands for the partner.
    EXPECT_EQ(Text(0, 1), Card->GetName(false) + u".XLR 1");
    EXPECT_EQ(Text(0, 0), u"Hub A");
    EXPECT_EQ(RowAt(0)->GetShownObject(), static_cast<Bo_ns::IVAQEditObject*>(Card));
    EXPECT_EQ(RowAt(0)->ItemAddr, TUnitItemAddr(64, 3, 1));
    // Unconnected: nothing.
    EXPECT_EQ(Text(1, 1), u"");
    EXPECT_EQ(RowAt(1)->ItemAddr, TUnitItemAddr());
}

// A partner placed at a location names it after the port, in brackets, as the location keeps its name (a long name
// cut to the label's limit, control characters as they stand); a partner whose location was deleted has none.
TEST_F(BrowseTest, APartnerAtALocationNamesItAfterItsPort) {
    TPXObjectVec* Locations = Root->GetLocationNames();
    TLocationName* Location = nullptr;
    for (const UnicodeString& Name :
         {UnicodeString(u"Studio A"), UnicodeString(65536, u'x'), UnicodeString(u"Rack\t2\x01\n")}) {
        Location = dynamic_cast<TLocationName*>(Locations->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Location, nullptr);
        Location->SetLabel(Name);
        const UnicodeString Kept = Location->GetLabel();
        ASSERT_FALSE(Kept.IsEmpty());
        EXPECT_TRUE(Name.starts_with(Kept));
        ASSERT_GE(Card->SetPropValue(u"LocationID", static_cast<uint32_t>(Location->GetID())), 0);
        Show(6, Hub);
        EXPECT_EQ(Text(0, 1), Card->GetName(false) + u".XLR 1 (" + Kept + u")");
    }
    Bo_ns::ClearForDeletion(Location);
    Locations->Delete(Location);
    EXPECT_EQ(Card->GetPropValue<uint32_t>(u"LocationID"), 0u);
    Show(6, Hub);
    EXPECT_EQ(Text(0, 1), Card->GetName(false) + u".XLR 1");
}

// A fill makes its rows out of those of the fill before last: they carry nothing of what they showed there.
TEST_F(BrowseTest, RowsMadeAgainFromEarlierOnesCarryNothingOfThem) {
    auto Snapshot = [&] {
        std::vector<std::tuple<int32_t, UnicodeString, UnicodeString, TUnitItemAddr, TUnitItemAddr,
                               Bo_ns::IVAQEditObject*, std::array<uint32_t, 6>, uint32_t>>
            Rows;
        for (int32_t Index = 0; Index < Ctrl->GetObjectCount(); ++Index) {
            TCtrlIOUnitBrowseData* Row = RowAt(Index);
            Rows.emplace_back(Row->RowKind, Text(Index, 0), Text(Index, 1), Row->ItemAddr, Row->ToUnitAddr(),
                              Row->GetShownObject(), Row->BrowseData, Row->CallbackData);
        }
        return Rows;
    };
    Show(6, Hub); // ports, one of them with its partner
    const auto Ports = Snapshot();
    Show(7, DeviceA); // units
    const auto Units = Snapshot();
    ASSERT_FALSE(Units.empty());
    Ctrl->UpdateObjectsList(); // the same units, out of earlier rows
    EXPECT_EQ(Snapshot(), Units);
    Show(6, Hub); // the ports again, out of earlier rows
    EXPECT_EQ(Snapshot(), Ports);
}

// ---- rows

TEST_F(BrowseTest, OnlyBrowseRowsAreShownAndSelected) {
    TBUnitItemIdent Plain(1, 0, TBUnitItemIdent::KindPort, nullptr, 64, false);
    EXPECT_EQ(Ctrl->GetCellText(&Plain, 0), u"dataobject invalid");
    EXPECT_FALSE(Ctrl->CanSelectObject(&Plain));

    // The unit list selects only the part types of the two lists.
    Ctrl->SetFilterObjects(Types({CardType}));
    Show(7, DeviceA);
    EXPECT_FALSE(Ctrl->IsObjectSelectable(0));
    EXPECT_TRUE(Ctrl->IsObjectSelectable(1));
    Ctrl->SetVisibleObjects(Types({HubType}));
    EXPECT_TRUE(Ctrl->IsObjectSelectable(0));
}

TEST_F(BrowseTest, AUnitRowAnswersItsTagWithoutMakingOne) {
    Show(7, DeviceA);
    EXPECT_EQ(Ctrl->GetObjectTag(RowAt(1), 0), 0u);
    EXPECT_FALSE(RowAt(1)->HasTag());
}

// ---- setters

TEST_F(BrowseTest, TheModeRebuildsAndDecidesTheDoubleClick) {
    Show(7, DeviceA);
    for (const auto& [Mode, Navigates] : {std::pair{6u, false}, {7u, true}, {4u, false}, {2u, true}}) {
        Ctrl->SetBrowseMode(Mode);
        EXPECT_EQ(Ctrl->NavigateOnDblClick, Navigates) << Mode;
    }
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"All Units"}));
    // The same mode changes nothing; a mode out of range is refused.
    const int Fills = Ctrl->Fills;
    Ctrl->SetBrowseMode(2);
    EXPECT_EQ(Ctrl->Fills, Fills);
    EXPECT_FALSE(Ctrl->SetBrowseMode(8));
    // Switched off, a new mode builds nothing.
    Ctrl->SetEditMode(EC_ns::cmOff);
    Ctrl->SetBrowseMode(7);
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
}

TEST_F(BrowseTest, ThePartListsAreComparedByTheirText) {
    Ctrl->SetFilterObjects(Types({CardType}));
    Show(7, DeviceA);
    const int Fills = Ctrl->Fills;
    Ctrl->SetFilterObjects(Types({CardType}));
    EXPECT_EQ(Ctrl->Fills, Fills);
    Ctrl->SetFilterObjects(Types({CardType, HubType}));
    EXPECT_EQ(Ctrl->Fills, Fills + 1);
    EXPECT_EQ(Ctrl->GetFilterObjects().size(), 2u);
}

// ---- actions

TEST_F(BrowseTest, DeleteOnlyInTheUnitViewsForListedParts) {
    Fake().TopLevel = {1, 3};
    Ctrl->SetFilterObjects(Types({CardType}));
    struct TCase {
        uint32_t Mode;
        Bo_ns::IBlockObject* Context;
        int32_t Row;
        bool Enabled;
    };
    for (const TCase& Case : {TCase{7, DeviceA, 1, true}, TCase{3, Card, 0, false}, TCase{6, Hub, 0, false}}) {
        Show(Case.Mode, Case.Context);
        ASSERT_TRUE(Ctrl->SelectIndex(Case.Row)) << Case.Mode;
        EXPECT_EQ(Ctrl->IsActionEnabled(EC_ns::ecaDelete), Case.Enabled) << Case.Mode;
    }
    // The hub is in neither list: not even selected through the visible list can it be deleted until listed.
    Ctrl->SetVisibleObjects(Types({HubType}));
    Show(7, DeviceA);
    ASSERT_TRUE(Ctrl->SelectIndex(0));
    EXPECT_TRUE(Ctrl->IsActionEnabled(EC_ns::ecaDelete));
    Fake().TopLevel = {3};
    EXPECT_FALSE(Ctrl->IsActionEnabled(EC_ns::ecaDelete));
}

TEST_F(BrowseTest, RowsAreDraggedInThePortViewOrWhileMovesAreOn) {
    Show(6, Hub);
    EXPECT_TRUE(Ctrl->IsActionEnabled(EC_ns::ecaDragOut));
    Show(7, DeviceA);
    EXPECT_FALSE(Ctrl->IsActionEnabled(EC_ns::ecaDragOut));
    Ctrl->SetActionSet(Ctrl->EnabledActions(), {EC_ns::ecaMoveByDrag});
    EXPECT_TRUE(Ctrl->IsActionEnabled(EC_ns::ecaDragOut));
}

TEST_F(BrowseTest, AnAddedUnitIsSelectedAndTheFrameCallsRunTheirActions) {
    Ctrl->SetFilterObjects(Types({CardType, HubType}));
    Show(7, DeviceA);
    std::vector<int32_t> Actions;
    Ctrl->OnBeginAction = [&](EC_ns::TVAQEditControllerBase*, int32_t ActionID, TVAQEditCtrlDragObject*) {
        Actions.push_back(ActionID);
        return true;
    };
    // The double answers with the address of card 4 and a port: its unit row is selected.
    Fake().NewAddr = TUnitItemAddr(64, 4, 1);
    EXPECT_TRUE(Ctrl->AddPart(CardType, 0));
    EXPECT_EQ(Fake().Drops, (std::vector<int32_t>{EC_ns::uet_AddConnectPart}));
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 2);

    Ctrl->ExchangeType(HubType, 0);
    EXPECT_EQ(Actions, (std::vector<int32_t>{106, 113}));

    Fake().Placeable = true;
    EXPECT_TRUE(Ctrl->CanAddPart(CardType, 0));
    Fake().Placeable = false;
    EXPECT_FALSE(Ctrl->CanAddPart(CardType, 0));
    ASSERT_EQ(Fake().PlaceableAsked.size(), 2u);
    EXPECT_NE(Fake().PlaceableAsked[0].first, nullptr);
    // A part the database does not know is not placeable and is not asked for.
    EXPECT_FALSE(Ctrl->CanAddPart(999, 0));
    EXPECT_EQ(Fake().PlaceableAsked.size(), 2u);
}

TEST_F(BrowseTest, ARenameRenewsTheRowTextsWithoutARebuild) {
    for (const int32_t Action : {int32_t(EC_ns::ecaRename), int32_t(121)}) {
        Show(7, DeviceA);
        TCtrlIOUnitBrowseData* Row = RowAt(1);
        const int Fills = Ctrl->Fills;
        const UnicodeString Label = u"Renamed " + UnicodeString(Action == 121 ? u"121" : u"8");
        ASSERT_EQ(Card->SetPropData(u"Label", Bo_ns::TVAQPropertyData(std::u16string_view(Label))), 1);
        Bo_ns::TObjectsList Changed;
        Changed.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row)));
        Ctrl->NotifyObjectsChanged(Action, Changed);
        EXPECT_EQ(Ctrl->Fills, Fills) << Action;
        EXPECT_EQ(Text(1), Card->GetName(false)) << Action;
    }
    // A row whose object is gone says so; a port row takes its port's name.
    Show(6, Hub);
    RowAt(0)->GetNameObject().SetText(u"old");
    Ctrl->UpdateRowText(0);
    EXPECT_EQ(Text(0), u"Hub A");
    Show(7, DeviceA);
    RowAt(0)->SetRefObject(nullptr);
    Ctrl->UpdateRowText(0);
    EXPECT_EQ(Text(0), u"<NO DataObject>");
}

// The row only shows the unit: a rename of a unit row names the unit, in one step of the history, and the row follows.
TEST_F(BrowseTest, ARenameOfAUnitRowNamesTheUnitInOneStep) {
    Bo_ns::IUndoManager* Undo = Root->GetUndoManager();
    ASSERT_NE(Undo, nullptr);
    const auto Steps = [&] {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Undo->ListHistory(Lines, 0);
        return Lines.size();
    };
    const auto Rename = [&](const UnicodeString& Label) {
        EC_ns::TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(EC_ns::ecaRename);
        Parameters->SetParameter(u"LabelText", Label);
        const bool Done = Ctrl->ExecuteAction(EC_ns::ecaRename, Parameters);
        Parameters->Reset();
        return Done;
    };
    // The unit view, as the unit options show it.
    Show(3, Card);
    ASSERT_EQ(RowAt(0)->GetShownObject(), static_cast<Bo_ns::IVAQEditObject*>(Card));
    ASSERT_TRUE(Ctrl->SelectIndex(0));
    const UnicodeString Before = Card->GetName(false);
    const size_t StepsBefore = Steps();
    EXPECT_TRUE(Rename(u"Stage Box"));
    EXPECT_EQ(Card->GetName(false), u"Stage Box");
    EXPECT_EQ(Text(0), u"Stage Box");
    EXPECT_EQ(Steps(), StepsBefore + 1);
    // The same name again changes nothing and leaves no step.
    EXPECT_FALSE(Rename(u"Stage Box"));
    EXPECT_EQ(Steps(), StepsBefore + 1);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(Card->GetName(false), Before);
}

TEST_F(BrowseTest, AnExtModeWriteInTheUnitViewRebuildsTheRows) {
    Show(3, Card);
    ASSERT_TRUE(Ctrl->SelectIndex(0));
    const int Fills = Ctrl->Fills;
    EC_ns::TVAQEditControllerBase::SetProperty(Ctrl.get(), uint32_t(1), u"ExtMode");
    ASSERT_EQ(Ctrl->GetObjectCount(), 1);
    // Its own rebuild around the write, and the family's after the action.
    EXPECT_EQ(Ctrl->Fills, Fills + 2);
    EXPECT_EQ(Text(0), Card->GetName(false));
}

TEST_F(BrowseTest, ItSleepsWhileAnotherControllerSetsAUnitMode) {
    Show(7, DeviceA);
    TTestBrowse Master(nullptr, nullptr);
    Master.Initialize();
    Master.SetEditMode(EC_ns::cmEdit);
    Master.SetContext(DeviceA);
    std::vector<int8_t> Modes;
    Master.OnActionState = [&](EC_ns::TVAQEditControllerBase*, TVAQEditCtrlDragObject*, uint8_t State, int32_t) {
        Modes.push_back(Ctrl->GetEditMode());
    };
    Ctrl->SetRmtEC(&Master);
    Master.ExecuteAction(109, Master.GetDragObject(109));
    ASSERT_GE(Modes.size(), 3u);
    EXPECT_EQ(Modes[2], EC_ns::cmSleep);
    EXPECT_EQ(Ctrl->GetEditMode(), EC_ns::cmEdit);
    Ctrl->SetRmtEC(nullptr);
}

TEST_F(BrowseTest, APortPickedInThePainterSelectsItsUnit) {
    Ctrl->SetFilterObjects(Types({CardType}));
    Show(7, DeviceA);
    Fake().Picked(TUnitItemAddr(64, 3, 1), TBUnitItemIdent::KindPort);
    EXPECT_EQ(Ctrl->GetSelectedIndex(), 1);
}

TEST_F(BrowseTest, TheFirstSelectedRowFiresTheMultiSelection) {
    Ctrl->SetFilterObjects(Types({CardType}));
    Show(7, DeviceA);
    size_t Fired = 0;
    Ctrl->OnMultiSelect = [&](TVAQEditCtrlIOUnitBrowse*, Bo_ns::TObjectsList& Selected) { Fired = Selected.size(); };
    Ctrl->SetSelectionIndices({1, 2}, {}, true);
    Ctrl->DoMultiSelect(RowAt(2));
    EXPECT_EQ(Fired, 0u);
    Ctrl->DoMultiSelect(RowAt(1));
    EXPECT_EQ(Fired, 2u);
}

// ---- the parts menu

TEST_F(BrowseTest, ThePartsMenuHoldsThePartsThatPassTheItemFilter) {
    Bo_ns::TObjectsList List = Types({CardType, StatType, PartsMenuSeparatorType, HubType});
    Ctrl->SetFilterObjects(List);
    Vaqforms_ns::TVAQMenuItemDef Parent;
    Parent.ObjectName = u"AddMenu";
    Platform::TActionList Actions;
    std::vector<uint32_t> Chosen;
    auto Event = [&](TVAQPartsMenuAction& Item, void* Data) {
        EXPECT_EQ(Data, &Chosen);
        Chosen.push_back(Item.Entry.id);
    };
    auto CallBack = [](const Bo_ns::TListObject& Entry, Hwinfo_ns::IHWPartInfo&, TVAQPartsMenuItemState& State, void*) {
        State.ImageIndex = static_cast<int32_t>(Entry.id % 100);
        State.Enabled = Entry.id != HubType;
    };
    EXPECT_EQ(Ctrl->BuildTreeMenu(Parent, Actions, Event, &Chosen, CallBack, nullptr), 2u);
    ASSERT_EQ(Parent.Children.size(), 3u);
    EXPECT_EQ(Parent.Children[0].ObjectName, u"AddMenu1BBD");
    EXPECT_EQ(Parent.Children[0].Action->Caption, u"Test Card ");
    EXPECT_EQ(Parent.Children[1].Caption, u"-");
    EXPECT_EQ(Parent.Children[1].Action, nullptr);
    auto* HubItem = static_cast<TVAQPartsMenuAction*>(Parent.Children[2].Action);
    EXPECT_EQ(HubItem->Name, u"AddMenu1BBE");
    EXPECT_EQ(HubItem->ImageIndex, 2);
    EXPECT_FALSE(HubItem->Enabled);
    // The chosen item hands its part type to the host; a disabled one runs nothing.
    EXPECT_TRUE(Parent.Children[0].Action->Execute());
    EXPECT_FALSE(HubItem->Execute());
    EXPECT_EQ(Chosen, (std::vector<uint32_t>{CardType}));
    // The filter list itself is left as it was.
    EXPECT_EQ(Ctrl->GetFilterObjects().size(), 4u);
}

// ---- port drops

class BrowseDrops : public BrowseTest {
protected:
    // A drag of the row onto the row (the index -1: onto the empty space), checked.
    TVAQUnitDragCtrlObj* Drag(int32_t From, int32_t Onto) {
        Ctrl->ClearSelection();
        Ctrl->SelectIndex(From);
        auto* Object = Ctrl->GetDragObject(EC_ns::ecaDragOut, nullptr, EC_ns::edfDragStarted);
        Ctrl->PrepareDragObjects(Object);
        Object->DropRow = Onto;
        Ctrl->InitDragObject(Object);
        return dynamic_cast<TVAQUnitDragCtrlObj*>(Object);
    }
};

TEST_F(BrowseDrops, APortDroppedOnAnotherConnectsOrSwaps) {
    struct TCase {
        int32_t From, Onto;
        int32_t Check, Drop;
    };
    // Onto the connected port: swap (13, done as 14); onto the free one: reconnect (11, done as 12).
    for (const TCase& Case : {TCase{1, 0, EC_ns::uet_SwapUnitsAccept, EC_ns::uet_SwapUnits},
                              TCase{0, 1, EC_ns::uet_ReConnectUnitAccept, EC_ns::uet_ReConnectUnit}}) {
        Show(6, Hub);
        Fake().Drops.clear();
        Fake().DropResult = EC_ns::uer_Accepted;
        TVAQUnitDragCtrlObj* Object = Drag(Case.From, Case.Onto);
        ASSERT_NE(Object, nullptr);
        EXPECT_TRUE(Object->Accepted) << Case.Check;
        EXPECT_EQ(Object->DstAddr, TUnitItemAddr(64, 1, static_cast<uint16_t>(Case.Onto + 1)));
        Fake().DropResult = EC_ns::uer_Success;
        const int Fills = Ctrl->Fills;
        EXPECT_TRUE(Ctrl->DoDrop(Object));
        EXPECT_EQ(Fake().Drops, (std::vector<int32_t>{Case.Check, Case.Drop}));
        EXPECT_EQ(Ctrl->Fills, Fills + 1) << "rebuilt once";
    }
}

TEST_F(BrowseDrops, ARefusedOrSelfDropChangesNothing) {
    Show(6, Hub);
    Fake().DropResult = EC_ns::uer_Accepted;
    EXPECT_FALSE(Drag(0, 0)->Accepted);
    EXPECT_TRUE(Fake().Drops.empty());
    Fake().DropResult = EC_ns::uer_NotAccepted;
    EXPECT_FALSE(Drag(0, 1)->Accepted);
    EXPECT_EQ(Fake().Drops, (std::vector<int32_t>{EC_ns::uet_ReConnectUnitAccept}));
    // Two hit rows are no port drop.
    Fake().DropResult = EC_ns::uer_Accepted;
    TVAQUnitDragCtrlObj* Object = Drag(0, 1);
    Object->GetDragHitObjs().push_back(Bo_ns::TListObject(Ctrl->GetObjectAt(0)));
    Object->GetDragHitObjs().push_back(Bo_ns::TListObject(Ctrl->GetObjectAt(1)));
    Fake().Drops.clear();
    Ctrl->InitDragObject(Object);
    EXPECT_FALSE(Object->Accepted);
    EXPECT_TRUE(Fake().Drops.empty());
}

TEST_F(BrowseDrops, TheDraggedRowOutlivesTheRowsADropClears) {
    Show(6, Hub);
    Fake().DropResult = EC_ns::uer_Accepted;
    TVAQUnitDragCtrlObj* Object = Drag(1, 0);
    ASSERT_TRUE(Object->Accepted);
    ASSERT_EQ(Object->GetDragSrcObjs().size(), 1u);
    EXPECT_NE(Object->GetDragSrcObjs()[0].GetFlags() & Bo_ns::lofClassCopy, 0);
    Fake().DropResult = EC_ns::uer_Success;
    Ctrl->DoDrop(Object);
    // Two rebuilds later every row of the drag's time is gone; the drag's own copy is still read.
    Ctrl->UpdateObjectsList();
    Ctrl->UpdateObjectsList();
    auto* Dragged = dynamic_cast<TCtrlIOUnitBrowseData*>(Object->GetDragSrcObjs()[0].GetEditObject());
    ASSERT_NE(Dragged, nullptr);
    EXPECT_EQ(Dragged->ToUnitAddr(), TUnitItemAddr(64, 1, 2));
    Ctrl->DoEndDrag(Object, true);
}

TEST_F(BrowseDrops, OtherViewsDropAsTheFrameworkDoesAndTellTheApplication) {
    Ctrl->SetFilterObjects(Types({CardType}));
    Show(7, DeviceA);
    TVAQUnitDragCtrlObj* Object = Drag(1, 2);
    ASSERT_NE(Object, nullptr);
    EXPECT_FALSE(Object->Accepted);
    EXPECT_FALSE(Ctrl->DropObjects(Object));
    const ectest::TAppDouble::TMsg* Told = App->Last(EC_ns::VAQ_WM_EC_OBJECT_RELEASE);
    ASSERT_NE(Told, nullptr);
    EXPECT_EQ(Told->WParam, 11u);
    EXPECT_EQ(Told->LParam, 0);
    EXPECT_TRUE(Fake().Drops.empty());
}

// ---- input out of the ordinary

class BrowseLarge : public BrowseTest {
protected:
    BrowseLarge() { PatchPorts = 1000; }
};

TEST_F(BrowseLarge, AUnitOfAThousandPorts) {
    // A unit of 1,000 ports, the first 100 wired.
    TIOUnit* Patch = AddUnit(DeviceA, PatchType, 10);
    ASSERT_NE(Patch, nullptr);
    for (uint16_t Port = 1; Port <= 100; ++Port) {
        TIOUnit* Peer = AddUnit(DeviceA, StatType, 100u + Port);
        ASSERT_TRUE(Patch->ConnectPort(Port, Peer, 1, false));
    }
    Show(6, Patch, 0xFFFFFFFF);
    ASSERT_EQ(Ctrl->GetObjectCount(), 1000);
    EXPECT_EQ(Text(99, 1), TIOUnit::AsIOUnit(DeviceA->GetIOUnitByID(200))->GetName(false) + u".Stat Link");
    EXPECT_EQ(Text(999, 1), u"");
}

TEST_F(BrowseTest, ADeviceOfTwoThousandUnits) {
    // 2,000 units, in the unit list and below "All Units" with every kind of signal.
    for (uint32_t ID = 1000; DeviceA->GetIOUnitCount() < 2000; ++ID)
        AddUnit(DeviceA, HubType, ID);
    Show(7, DeviceA, 0xFFFFFFFF);
    EXPECT_EQ(Ctrl->GetObjectCount(), 2000);
    Show(2, DeviceA, 0xFFFFFFFF);
    EXPECT_TRUE(Ctrl->ExpandRow(0));
}

TEST_F(BrowseTest, OddListsAndProjectsGiveClearRows) {
    // 5,000 part types, none of them known, and a filter text of 64 KiB.
    Bo_ns::TObjectsList Many(nullptr, u"Many");
    for (uint32_t ID = 0; ID < 5000; ++ID)
        Many.push_back(Bo_ns::TListObject(900000 + ID, UnicodeString(), 0));
    Many.push_back(Bo_ns::TListObject(CardType, UnicodeString(65536, u'x'), 0));
    Ctrl->SetFilterObjects(Many);
    Vaqforms_ns::TVAQMenuItemDef Parent;
    Platform::TActionList Actions;
    EXPECT_EQ(Ctrl->BuildTreeMenu(Parent, Actions, nullptr, nullptr, nullptr, nullptr), 1u);
    Bo_ns::TObjectsList None(nullptr, u"None");
    EXPECT_EQ(Ctrl->BuildTreeMenu(Parent, Actions, nullptr, nullptr, nullptr, nullptr, &None), 0u);
    // A project of 255 devices.
    for (uint32_t ID = 65; ID < 65 + 254; ++ID)
        AddDevice(13, ID);
    Show(1, DeviceA, 0xFFFFFFFF);
    EXPECT_EQ(Ctrl->GetObjectCount(), 254);
}

} // namespace
} // namespace browsetest
