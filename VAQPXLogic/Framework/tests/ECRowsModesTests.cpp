// Tests of the controllers' edit modes, rows and selection, the GUI lock, row keys, options, slaves, the clipboard,
// the element actions of the block-object and block-value branches and the release of a discarded project.
#include "VAQData/Containers/ContainerInstances.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace ecrowsmodestests {

using namespace ectest;

namespace {

// A slave that records its updates and may act while it is told.
class TRecordingSlave : public IVAQEditControllerSlave {
public:
    explicit TRecordingSlave(uint32_t Flags = surSelection) : Flags(Flags) {}
    uint32_t GetSlaveFlags() override { return Flags; }
    void OnUpdate(IVAQEditController* Master, uint32_t Reason) override {
        Reasons.push_back(Reason);
        if (OnUpdateHook)
            OnUpdateHook(Master);
    }
    void ReleaseMaster(IVAQEditController* Master) override { Released.push_back(Master); }
    uint32_t Flags;
    std::vector<uint32_t> Reasons;
    std::vector<IVAQEditController*> Released;
    std::function<void(IVAQEditController*)> OnUpdateHook;
};

// A controller whose rows nest: every row with an id below 3 has one child with the next id.
class TNestedController : public TVAQEditControllerBase {
public:
    TNestedController() : TVAQEditControllerBase(nullptr, nullptr) {}

protected:
    void FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) override {
        List.push_back(TListObject(Parent ? Parent->id + 1 : 1, u"row", Level));
    }
    bool HasChildren(const TListObject& Row) override { return Row.id < 3; }
    bool FillsNestedLists() override { return true; }
};

// A controller that lists the objects it is given, one row each, in their order.
class TListingController : public TVAQEditControllerBase {
public:
    TListingController() : TVAQEditControllerBase(nullptr, nullptr) {}
    std::vector<IVAQEditObject*> Objects;

protected:
    void FillObjectList(TObjectsList& List, const TListObject*, uint16_t) override {
        for (IVAQEditObject* Object : Objects)
            List.push_back(TListObject(Object));
    }
};

} // namespace

TEST_F(ControllerTest, EditModesStepThroughTheirIntermediateModes) {
    TProjectRoot Root;
    TTestController C;
    EXPECT_EQ(C.GetEditMode(), cmOff);
    EXPECT_TRUE(C.SetEditMode(cmEdit));
    EXPECT_EQ(C.ModeSteps, (std::vector<std::pair<int8_t, int8_t>>{{cmRestore, cmOff}, {cmEdit, cmRestore}}));
    C.SetContext(Root.Vector);
    EXPECT_TRUE(C.Hibernate());
    EXPECT_EQ(C.GetEditMode(), cmSleep);
    EXPECT_EQ(C.GetContext(), nullptr) << "cmHibernate clears the context";
    EXPECT_TRUE(C.Hibernate()) << "nothing to do in cmSleep";
    C.ModeSteps.clear();
    EXPECT_TRUE(C.WakeUp());
    EXPECT_EQ(C.ModeSteps, (std::vector<std::pair<int8_t, int8_t>>{{cmWakeUp, cmSleep}, {cmEdit, cmWakeUp}}));
    for (int8_t Bad : {int8_t(-1), int8_t(6), int8_t(100)})
        EXPECT_FALSE(C.SetEditMode(Bad));
    const std::pair<int, const char16_t*> Names[] = {{-1, u"unknown"},  {0, u"cmEdit"},      {1, u"cmOff"},
                                                     {2, u"cmRestore"}, {3, u"cmHibernate"}, {4, u"cmSleep"},
                                                     {5, u"cmWakeUp"},  {6, u"INVALID"}};
    for (const auto& [Mode, Name] : Names)
        EXPECT_EQ(std::u16string(EditModeName(Mode)), Name);
}

TEST_F(ControllerTest, ModeChangesAreRefusedDuringAChangeAndFollowedBySlaves) {
    TProjectRoot Root;
    struct TNesting : TTestController {
        bool Nested = true;
        void OnEditModeChange(int8_t New, int8_t Old) override {
            TTestController::OnEditModeChange(New, Old);
            Nested = SetEditMode(cmSleep);
        }
    } C;
    EXPECT_TRUE(C.SetEditMode(cmEdit));
    EXPECT_FALSE(C.Nested) << "a change inside a change is refused";
    EXPECT_EQ(C.GetEditMode(), cmEdit);

    TTestController Master, Follower, Other;
    TVAQEditControllerBase::SetSlaveFlags(&Master, &Follower, true, surModeChangeFMM);
    TVAQEditControllerBase::SetSlaveFlags(&Master, &Other, true, surSelection);
    Master.SetEditMode(cmEdit);
    EXPECT_EQ(Follower.GetEditMode(), cmEdit);
    EXPECT_EQ(Other.GetEditMode(), cmOff);

    // A follower takes the remote's selection as its context, again when it comes back from cmOff.
    TTestController Remote, Linked;
    Remote.SetEditMode(cmEdit);
    Remote.SetContext(Root.Vector);
    Linked.SetEditMode(cmEdit);
    Linked.SetRmtEC(&Remote);
    Remote.SelectIndex(1);
    EXPECT_EQ(Linked.GetContext(), static_cast<IBlockObject*>(Root.At(1)));
    Linked.SetEditMode(cmOff);
    EXPECT_EQ(Linked.GetContext(), nullptr);
    Linked.SetEditMode(cmEdit);
    EXPECT_EQ(Linked.GetContext(), static_cast<IBlockObject*>(Root.At(1)));
    EXPECT_EQ(Remote.FindRelatedController(0x01120001), &Remote);
    Linked.SetRmtEC(nullptr);
    EXPECT_EQ(Linked.GetContext(), nullptr);

    // Switched on again, a controller takes the context it had before it was switched off, unless its host made it
    // forget that one (the host gives the context itself).
    TTestController Own;
    Own.SetEditMode(cmEdit);
    Own.SetContext(Root.Vector);
    for (const bool Forget : {false, true}) {
        Own.SetEditMode(cmOff);
        ASSERT_EQ(Own.GetContext(), nullptr);
        if (Forget)
            Own.ForgetRememberedContext();
        Own.SetEditMode(cmEdit);
        EXPECT_EQ(Own.GetContext(), Forget ? nullptr : static_cast<IBlockObject*>(Root.Vector)) << Forget;
    }
}

TEST_F(ControllerTest, RowsSelectionAndTheDataChangedMessages) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    TRecordingSlave Slave(surSelection);
    EXPECT_TRUE(C->AddSlave(&Slave));
    EXPECT_FALSE(C->AddSlave(&Slave));
    EXPECT_EQ(Slave.Reasons, std::vector<uint32_t>{surComplete}) << "one update when added";

    const size_t Changed = App->Count(VAQ_WM_EC_DATA_CHANGED);
    C->UpdateObjectsList();
    EXPECT_EQ(App->Count(VAQ_WM_EC_DATA_CHANGED), Changed + 1);
    EXPECT_EQ(Slave.Reasons.size(), 2u);
    EXPECT_EQ(C->IndexOfObject(Root.At(2)), 2);
    TChannel Stranger(nullptr);
    EXPECT_EQ(C->IndexOfObject(&Stranger), -1);
    EXPECT_EQ(C->IndexOfObject(nullptr), -1);

    EXPECT_TRUE(C->SetSelectionIndices({0, 2}, {}, true));
    EXPECT_FALSE(C->SetSelectionIndices({0, 2}, {0, 2}, true));
    EXPECT_TRUE(C->SetSelectionIndices({2}, {0, 2}, true));
    EXPECT_EQ(C->GetSelectedIndex(), 2);
    EXPECT_EQ(Slave.Reasons.back(), surSelection);
    EXPECT_FALSE(C->SetSelectionIndices({7, -3}, {}, true)) << "rows that do not exist";

    // 0x4D2 with wParam 1 sets state 14 and reports once.
    const size_t Reported = App->Count(VAQ_WM_EC_DATA_CHANGED);
    ::SendMessage(C->GetMessageWindow(), VAQ_WM_EC_REPORT_CHANGES, 1, 0);
    ::SendMessage(C->GetMessageWindow(), VAQ_WM_EC_REPORT_CHANGES, 1, 0);
    EXPECT_EQ(App->Count(VAQ_WM_EC_DATA_CHANGED), Reported + 1);
    EXPECT_NE(C->GetStatesIntern() & ecsDataChanged, 0u);
    ::SendMessage(C->GetMessageWindow(), VAQ_WM_EC_REPORT_CHANGES, 0, 0);
    EXPECT_EQ(C->GetStatesIntern() & ecsDataChanged, 0u);
    // Other messages go on to the application.
    ::SendMessage(C->GetMessageWindow(), WM_USER + 0x300, 5, 6);
    EXPECT_EQ(App->Count(WM_USER + 0x300), 1u);
    C->RemoveSlave(&Slave);
}

// The index from objects to rows is kept from fill to fill: a long list makes it grow, a short one after it must
// forget every object of the long one, and an object listed twice is found at its first row.
TEST_F(ControllerTest, RowsAreFoundByTheirObjectsAfterEveryRefill) {
    std::vector<std::unique_ptr<TVAQEditObjectDummy>> Made;
    for (int32_t I = 0; I < 300; ++I)
        Made.push_back(std::make_unique<TVAQEditObjectDummy>(u"row", I, 0));
    auto Objects = [&](int32_t First, int32_t Count) {
        std::vector<IVAQEditObject*> Picked;
        for (int32_t I = First; I < First + Count; ++I)
            Picked.push_back(Made[size_t(I)].get());
        return Picked;
    };
    TListingController C;
    C.SetEditMode(cmEdit);
    struct TFill {
        int32_t First, Count;
    };
    for (const TFill Fill : {TFill{0, 250}, TFill{250, 3}, TFill{10, 40}, TFill{0, 0}, TFill{0, 300}}) {
        C.Objects = Objects(Fill.First, Fill.Count);
        C.UpdateObjectsList();
        ASSERT_EQ(C.GetObjectCount(), Fill.Count);
        for (int32_t I = 0; I < 300; ++I) {
            const bool Listed = I >= Fill.First && I < Fill.First + Fill.Count;
            EXPECT_EQ(C.IndexOfObject(Made[size_t(I)].get()), Listed ? I - Fill.First : -1)
                << "object " << I << " after the fill of " << Fill.Count << " from " << Fill.First;
        }
    }
    C.Objects = {Made[7].get(), Made[8].get(), Made[7].get()};
    C.UpdateObjectsList();
    EXPECT_EQ(C.IndexOfObject(Made[7].get()), 0);
    EXPECT_EQ(C.IndexOfObject(Made[8].get()), 1);
}

TEST_F(ControllerTest, TheLastUnlockReselectsOnlyRowsStillListedAndRefreshesOnce) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    C->SetSelectionIndices({0, 1}, {}, false);
    C->LockGUI();
    C->LockGUI();
    const int32_t Refreshes = C->GetRefreshCount();
    EXPECT_EQ(C->GetSelectedList().size(), 2u) << "the reselection list while locked";
    Root.Vector->Delete(static_cast<IBlockObject*>(Root.At(0)));
    C->UpdateObjectsList();
    C->UnlockGUI();
    EXPECT_EQ(C->GetRefreshCount(), Refreshes);
    // The refresh of the last unlock runs with the GUI-update state bit; an unlock nested in it keeps the bit.
    int GUIUpdated = 0;
    std::vector<uint32_t> Seen;
    C->OnGUIUpdated = [&](TVAQEditControllerBase*) {
        Seen.push_back(C->GetStatesIntern() & ecsUpdatingGUI);
        if (++GUIUpdated == 1) {
            C->LockGUI();
            C->UnlockGUI();
            Seen.push_back(C->GetStatesIntern() & ecsUpdatingGUI);
        }
    };
    EXPECT_EQ(C->GetStatesIntern() & ecsUpdatingGUI, 0u);
    C->UnlockGUI();
    EXPECT_EQ(C->GetRefreshCount(), Refreshes + 2);
    EXPECT_EQ(GUIUpdated, 2);
    EXPECT_EQ(Seen, (std::vector<uint32_t>{ecsUpdatingGUI, ecsUpdatingGUI, ecsUpdatingGUI}));
    EXPECT_EQ(C->GetStatesIntern() & ecsUpdatingGUI, 0u);
    ASSERT_EQ(C->GetSelectedList().size(), 1u);
    EXPECT_EQ(C->GetFirstSelected(), static_cast<IVAQEditObject*>(Root.At(0))) << "the old second row";
    C->UnlockGUI(); // unbalanced: nothing
    EXPECT_FALSE(C->IsGUILocked());
}

TEST_F(ControllerTest, RowPathKeysHashTheIdsFromTheRoot) {
    TNestedController C;
    C.SetEditMode(cmEdit);
    C.UpdateObjectsList();
    ASSERT_EQ(C.GetObjectCount(), 3);
    EXPECT_EQ(C.GetRow(2)->Level, 2);
    EXPECT_EQ(C.GetRowPathKey(2), 0x7573EA8Fu) << "\"1.2.3\"";
    EXPECT_NE(C.GetRowPathKey(0), C.GetRowPathKey(1));
    EXPECT_EQ(C.GetRowPathKey(3), 0u);
    EXPECT_EQ(C.GetRowPathKey(-1), 0u);
}

TEST_F(ControllerTest, OptionsOfTheBase) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    EXPECT_TRUE(C->GetOption(3));
    EXPECT_TRUE(C->GetOption(10));
    C->SetOption(11);
    EXPECT_FALSE(C->GetOption(10));

    // 15: a hidden drop row while action 1 is enabled.
    C->SetOption(ecoDropRow);
    C->UpdateObjectsList();
    ASSERT_EQ(C->GetObjectCount(), 4);
    EXPECT_EQ(C->GetObjectAt(3)->GetLabel(), u"Drop here to Add new Element ...");
    EXPECT_TRUE(C->IsObjectHidden(3));
    EXPECT_FALSE(C->SelectIndex(3));
    C->SelectAll(false);
    EXPECT_EQ(C->GetSelectedCount(), 3);
    C->SetActionSet(C->EnabledActions(), {ecaAdd}, false);
    C->UpdateObjectsList();
    EXPECT_EQ(C->GetObjectCount(), 3);

    // 17: every action state goes to the application.
    C->SetOption(ecoSendActionStates);
    const size_t Before = App->Count(VAQ_WM_EC_ACTION_STATE);
    C->ExecuteAction(170, nullptr);
    EXPECT_EQ(App->Count(VAQ_WM_EC_ACTION_STATE), Before + 4);
    EXPECT_EQ(App->Last(VAQ_WM_EC_ACTION_STATE)->LParam, eatActionDone);
}

TEST_F(ControllerTest, SlavesMayLeaveOrJoinDuringANotificationAndAreReleasedAtTheEnd) {
    auto Master = std::make_unique<TTestController>();
    Master->SetEditMode(cmEdit);
    TRecordingSlave First(surSelection), Second(surSelection), Late(surSelection);
    Master->AddSlave(&First);
    Master->AddSlave(&Second);
    First.OnUpdateHook = [&](IVAQEditController* M) {
        M->RemoveSlave(&First);
        M->RemoveSlave(&Second);
        M->AddSlave(&Late);
    };
    Master->UpdateSlaves(surSelection);
    EXPECT_EQ(Second.Reasons.size(), 1u) << "removed before its turn: skipped";
    EXPECT_EQ(Late.Reasons, std::vector<uint32_t>{surComplete});

    TTestController Slave;
    TVAQEditControllerBase::SetSlaveFlags(Master.get(), &Slave, true, surSelection);
    TTestController Upper;
    TVAQEditControllerBase::SetSlaveFlags(&Upper, Master.get(), true, surSelection);
    Master.reset();
    EXPECT_EQ(Late.Released.size(), 1u);
    EXPECT_EQ(Upper.GetSlaveCount(), 0u) << "the destroyed controller left its master";
    EXPECT_FALSE(Slave.ExecuteAction(100, nullptr)) << "the slave no longer notifies a gone master";

    const std::pair<uint32_t, const char16_t*> Reasons[] = {{surComplete, u"surComplete"},
                                                            {surExecActions, u"surExecActions"},
                                                            {surGUIUpdateBE, u"surGUIUpdateBE"},
                                                            {0x3, u"<UNKNOWN UpdtReason>"}};
    for (const auto& [Reason, Name] : Reasons)
        EXPECT_EQ(std::u16string(UpdateReasonName(Reason)), Name);
}

TEST_F(ControllerTest, TheClipboardHoldsOneKindAndModeAndCachesPasteVerdicts) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    auto Other = std::make_unique<TTestController>(nullptr, nullptr, 0x01120002);
    TVAQEditClipboard* Clipboard = GetEditClipboard(true);
    C->SelectIndex(0);
    EXPECT_TRUE(C->ExecuteAction(ecaCopy, nullptr));
    EXPECT_EQ(Clipboard->GetMode(), ecmCopy);
    EXPECT_EQ(Clipboard->GetDescription(), u"\"Ch1\"");
    EXPECT_EQ(Clipboard->GetPasteCaption(), u"Copy/Paste ");
    C->SetSelectionIndices({0, 1, 2}, {0}, false);
    EXPECT_TRUE(C->ExecuteAction(ecaCut, nullptr));
    EXPECT_EQ(Clipboard->GetDescription(), u"(3 Elements)");
    EXPECT_EQ(Clipboard->GetPasteCaption(), u"Cut/Paste ");
    EXPECT_EQ(Clipboard->GetSourceContext(), static_cast<IBlockObject*>(Root.Vector));
    TVAQEditObjectDummy Row(u"Row", 0, 0);
    Clipboard->Add(Other.get(), &Row, ecmCut);
    EXPECT_EQ(Clipboard->Count(), 1u) << "another kind empties it first";
    Clipboard->Add(Other.get(), &Row, ecmCopy);
    EXPECT_EQ(Clipboard->Count(), 1u) << "another mode empties it first";

    C->Pastable = true;
    EXPECT_TRUE(C->SyncAppLink());
    EXPECT_TRUE(C->SyncAppLink());
    EXPECT_EQ(C->CanPasteCalls, 1) << "asked once per stamp";
    Clipboard->Add(Other.get(), &Row, ecmCopy);
    C->Pastable = false;
    EXPECT_FALSE(C->SyncAppLink());
    EXPECT_EQ(C->CanPasteCalls, 2);
    Other.reset();
    Clipboard->Clear();
}

TEST_F(ControllerTest, ADiscardedProjectLeavesNoReferenceBehind) {
    auto Root = std::make_unique<TProjectRoot>();
    auto C = MakeController(*Root);
    TTestController Follower;
    Follower.SetEditMode(cmEdit);
    Follower.SetRmtEC(C.get());
    C->SelectIndex(1);
    ASSERT_EQ(Follower.GetContext(), static_cast<IBlockObject*>(Root->At(1)));
    C->ExecuteAction(ecaCopy, nullptr);
    C->GetDragObject(54);
    C->LockGUI();
    for (TVAQEditControllerBase* Ctrl :
         {static_cast<TVAQEditControllerBase*>(C.get()), static_cast<TVAQEditControllerBase*>(&Follower)})
        ::SendMessage(Ctrl->GetMessageWindow(), VAQ_WM_EC_OBJECT_RELEASE, ECObjectReleaseCode,
                      LPARAM(static_cast<IBlockObject*>(Root.get())));
    Root.reset();
    // Nothing below touches the gone tree.
    C->UnlockGUI();
    EXPECT_EQ(C->GetContext(), nullptr);
    EXPECT_EQ(C->GetObjectCount(), 0);
    EXPECT_EQ(Follower.GetContext(), nullptr);
    TVAQEditClipboard* Clipboard = GetEditClipboard(true);
    EXPECT_TRUE(Clipboard->IsEmpty());
    EXPECT_EQ(Clipboard->GetSourceContext(), nullptr);
    EXPECT_EQ(Clipboard->GetDescription(), u"(0 Elements)");
    C->UpdateContext();
    C->UpdateObjectsList();
    EXPECT_TRUE(C->GetDragObject(54)->GetDragSrcObjs().empty());
}

TEST_F(ControllerTest, ElementActionsOfTheBlockObjectBranch) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    EXPECT_EQ(C->GetNewElementID(), 3u);
    C->SetOption(ecoRenumberFrom0);
    EXPECT_EQ(C->GetNewElementID(), 2u);
    C->SetOption(ecoRenumberFrom0, false);
    EXPECT_TRUE(C->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(C->GetObjectCount(), 4);
    EXPECT_EQ(C->GetSelectedIndex(), 3) << "the new element is selected";
    EXPECT_EQ(Root.At(3)->GetID(), 3u);
    EXPECT_EQ(LastStepName(Root), u"Add");
    C->SetSelectionIndices({0, 1}, {3}, false);
    TVAQEditCtrlDragObject* P = C->GetDragObject(ecaRename);
    C->PrepareRename(P);
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"LabelText"), u"<Object MultiRename>");
    C->SelectIndex(0);
    C->PrepareRename(P);
    EXPECT_EQ(P->GetParameter<UnicodeString>(u"LabelText"), u"Ch1");
    P->SetParameter(u"LabelText", UnicodeString(u"Talkback"));
    EXPECT_TRUE(C->ExecuteAction(ecaRename, P));
    EXPECT_EQ(Root.At(0)->Label, u"Talkback");
    C->SetSelectionIndices({1, 2}, {0}, false);
    EXPECT_TRUE(C->ExecuteAction(ecaDelete, nullptr));
    EXPECT_EQ(C->GetObjectCount(), 2);
    EXPECT_EQ(Root.Vector->Size(), 2u);
    EXPECT_EQ(LastStepName(Root), u"Delete");
}

TEST_F(ControllerTest, TheBlockValueBranchAddsAValueAndSelectsIt) {
    TBVVector<THexNum<unsigned int>> Values(nullptr, 1, u"Hex");
    Values.AddNew(0);
    TVAQEditControllerBlockValue C(nullptr, nullptr);
    C.SetActionSet(C.EnabledActions(), {ecaAdd});
    C.SetEditMode(cmEdit);
    C.SetContext(&Values);
    ASSERT_EQ(C.GetObjectCount(), 1);
    EXPECT_TRUE(C.ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Values.Size(), 2u);
    EXPECT_EQ(C.GetObjectCount(), 2);
    EXPECT_EQ(C.GetSelectedIndex(), 1);
}

} // namespace ecrowsmodestests

namespace ecrowsmodestests {

TEST_F(ControllerTest, DropsAreAcceptedByPermissionAndMoveOwnRows) {
    TProjectRoot Root(4);
    auto C = MakeController(Root);
    auto Other = std::make_unique<TTestController>();
    // Own drags need 53, others' 55.
    C->SetSelectionIndices({0}, {}, false);
    TVAQEditCtrlDragObject* Own = C->GetDragObject(54);
    C->InitDragObject(Own);
    EXPECT_FALSE(Own->Accepted);
    C->SetActionSet(C->EnabledActions(), {ecaMoveByDrag});
    C->InitDragObject(Own);
    EXPECT_TRUE(Own->Accepted);
    EXPECT_EQ(Own->TargetController, C.get());
    TVAQEditCtrlDragObject* Foreign = Other->GetDragObject(54);
    C->InitDragObject(Foreign);
    EXPECT_FALSE(Foreign->Accepted);
    // A slave registered for drops takes what its master refuses.
    Other->SetActionSet(Other->EnabledActions(), {ecaAcceptForeign});
    TTestController Third;
    TVAQEditCtrlDragObject* FromThird = Third.GetDragObject(54);
    TVAQEditControllerBase::SetSlaveFlags(C.get(), Other.get(), true, surDoDragOver);
    C->InitDragObject(FromThird);
    EXPECT_TRUE(FromThird->Accepted);
    EXPECT_EQ(FromThird->TargetController, Other.get());
    C->RemoveSlave(Other.get());

    // Dropping the first row behind the third moves it there as one step "Move ".
    Own->DropRow = 3;
    TChannel* First = Root.At(0);
    EXPECT_TRUE(C->DoDrop(Own));
    EXPECT_EQ(Root.At(2), First);
    EXPECT_EQ(LastStepName(Root), u"Move ");
    EXPECT_NE(C->GetStatesIntern() & ecsDropped, 0u);
    EXPECT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Root.At(0)->GetID(), 1u) << "the old order is back";

    // On the drop row the drag object's action runs here.
    C->SetOption(ecoDropRow);
    C->UpdateObjectsList();
    TVAQEditCtrlDragObject* Add = Third.GetDragObject(ecaAdd);
    Add->DropRow = 4;
    EXPECT_TRUE(C->DoDrop(Add));
    EXPECT_EQ(Root.Vector->Size(), 5u);
}

} // namespace ecrowsmodestests

namespace ecrowsmodestests {

TEST_F(ControllerTest, AutoSelectionAndRenumbering) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    C->SetAutoSelect(std::make_unique<TAutoSelectFirst>());
    C->SetContext(nullptr);
    C->SetContext(Root.Vector);
    EXPECT_EQ(C->GetSelectedIndex(), 0) << "option 3: the first row after a context change";
    C->SetOption(ecoAutoSelect, false);
    C->SetContext(nullptr);
    C->SetContext(Root.Vector);
    EXPECT_EQ(C->GetSelectedCount(), 0);

    // Option 2 renumbers from 1 before an add; option 1 from 0, and the new id leaves one out.
    Root.At(0)->SetID(40, 0);
    C->SetOption(ecoRenumberFrom1);
    EXPECT_TRUE(C->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Root.At(0)->GetID(), 1u);
    EXPECT_EQ(Root.At(3)->GetID(), 3u);
    C->SetOption(ecoRenumberFrom1, false);
    C->SetOption(ecoRenumberFrom0);
    EXPECT_TRUE(C->ExecuteAction(ecaAdd, nullptr));
    EXPECT_EQ(Root.At(0)->GetID(), 0u);
    EXPECT_EQ(Root.At(4)->GetID(), 3u);
}

} // namespace ecrowsmodestests
