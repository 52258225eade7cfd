// Tests of the controller hooks: context from the master, sleeping during linked actions, membership and the
// refresh after other controllers' actions, slave removal, per-object writes, clipboard lists, sorting, the
// empty-view texts, navigation on double click and reselection of rows made anew at every fill.
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace echookstests {

using namespace ectest;

namespace {

// Rows that are made anew at every fill: the list owns a copy of each, as node rows are held.
class TNodeRowController : public TVAQEditControllerBase {
public:
    TNodeRowController() : TVAQEditControllerBase(nullptr, nullptr) {
        if (!GetClassBroker()->IsRegistered(&ClassID_TVAQEditObjectDummy))
            GetClassBroker()->Register(&ClassID_TVAQEditObjectDummy, &TVAQEditObjectDummy::Create,
                                       TVAQEditObjectDummy::ClassName, nullptr);
    }
    std::vector<int32_t> Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

protected:
    void FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) override {
        if (Level != 0)
            return;
        for (int32_t N : Numbers) {
            TVAQEditObjectDummy Node(u"Node", N, 0);
            List.push_back(TListObject(static_cast<IVAQEditObject*>(&Node), nullptr, true));
        }
    }
};

// A follower whose answer to GetContextFromMaster a test sets; it counts its InitContext calls and fills.
class TFollower : public TTestController {
public:
    bool Answer = true;
    IBlockObject* Out = nullptr;
    int InitCalls = 0;
    int Fills = 0;

protected:
    bool GetContextFromMaster(TVAQEditControllerBase*, IBlockObject*& Context) override {
        Context = Out;
        return Answer;
    }
    bool InitContext(TVAQEditControllerBase* Remote) override {
        ++InitCalls;
        return false; // says "unchanged": only the master path's force rebuilds
    }
    void FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) override {
        ++Fills;
        TTestController::FillObjectList(List, Parent, Level);
    }
};

// A controller that sleeps during action 109 of the controllers it is linked with.
class TSleeper : public TTestController {
public:
    bool Sleeps = true;
    std::function<void(uint8_t State)> OnLinkedState;
    int SlavesRemoved = 0;

protected:
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject*) override {
        return Sleeps && ActionID == 109 && State == eatActionEnter;
    }
    void DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               TVAQEditCtrlDragObject* Parameters) override {
        TTestController::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
        if (Sender != this && OnLinkedState)
            OnLinkedState(State);
    }
    void OnSlaveRemoved(IVAQEditControllerSlave*) override { ++SlavesRemoved; }
};

// A controller whose hooks a test reads: per-object writes, the clipboard list and the sortable container.
class THookController : public TTestController {
public:
    std::vector<IVAQEditObject*> Written;
    std::vector<IVAQEditObject*> ClipboardList;
    IBOBaseVector* OtherContainer = nullptr;
    IBlockObject* OtherRow = nullptr;

protected:
    IVAQEditObject* SetOneProperty(const TListObject& Row, const UnicodeString& Name, const TVAQPropertyData& Value,
                                   const UnicodeString& Text) override {
        IVAQEditObject* Object = TTestController::SetOneProperty(Row, Name, Value, Text);
        Written.push_back(Object);
        return Object;
    }
    void FillClipboardList(TObjectsList& List) override {
        if (ClipboardList.empty())
            return TTestController::FillClipboardList(List);
        for (IVAQEditObject* Object : ClipboardList)
            List.push_back(TListObject(Object));
    }
    IBOBaseVector* GetSortableContainerOf(const TListObject& Row) override {
        if (OtherRow && ToBlockObject(&Row) == OtherRow)
            return OtherContainer;
        return TTestController::GetSortableContainerOf(Row);
    }
};

std::vector<UnicodeString> Labels(TProjectRoot& Root) {
    std::vector<UnicodeString> Out;
    for (uint32_t I = 0; I < Root.Vector->Size(); ++I)
        Out.push_back(Root.At(I)->Label);
    return Out;
}

std::vector<uint32_t> IDs(TProjectRoot& Root) {
    std::vector<uint32_t> Out;
    for (uint32_t I = 0; I < Root.Vector->Size(); ++I)
        Out.push_back(Root.At(I)->GetID());
    return Out;
}

} // namespace

TEST_F(ControllerTest, TheContextFromTheMasterIsTakenOnlyWhenTheHookSaysSo) {
    TProjectRoot Root;
    auto Master = MakeController(Root);
    TFollower F;
    F.Initialize();
    F.SetEditMode(cmEdit);
    F.Out = Root.Vector;
    F.SetRmtEC(Master.get());
    ASSERT_EQ(F.GetContext(), Root.Vector);
    ASSERT_EQ(F.GetObjectCount(), 3);
    F.SelectIndex(1);
    // False: neither InitContext nor the rows are touched.
    F.Answer = false;
    F.InitCalls = F.Fills = 0;
    Master->SelectIndex(2);
    EXPECT_EQ(F.InitCalls, 0);
    EXPECT_EQ(F.Fills, 0);
    EXPECT_TRUE(F.IsSelected(1)) << "rows and selection kept";
    // True with the same object: InitContext runs and the rows are built again, though it reports no change.
    F.Answer = true;
    Master->SelectIndex(0);
    EXPECT_EQ(F.InitCalls, 1);
    EXPECT_EQ(F.Fills, 1);
    EXPECT_EQ(F.GetContext(), Root.Vector);
    // True with no object: the context and the rows go.
    F.Out = nullptr;
    Master->SelectIndex(1);
    EXPECT_EQ(F.GetContext(), nullptr);
    EXPECT_EQ(F.GetObjectCount(), 0);
    F.SetRmtEC(nullptr);
}

TEST_F(ControllerTest, ALinkedControllerSleepsDuringTheActionItAsksForAndAlwaysWakes) {
    TProjectRoot Root;
    auto Master = MakeController(Root);
    TSleeper Sleeper, Awake;
    Awake.Sleeps = false;
    for (TSleeper* S : {&Sleeper, &Awake}) {
        S->Initialize();
        S->SetEditMode(cmEdit);
        TVAQEditControllerBase::SetSlaveFlags(Master.get(), S, true, surGUIUpdate);
    }
    std::vector<int8_t> Inside;
    bool Throw = false;
    Master->Handler = [&](int32_t ID, TVAQEditCtrlDragObject*, bool& Handled) {
        Handled = ID == 109;
        Inside = {Sleeper.GetEditMode(), Awake.GetEditMode()};
        if (Throw)
            throw std::runtime_error("handler failed");
        return true;
    };
    for (bool Throwing : {false, true}) {
        Throw = Throwing;
        Inside.clear();
        EXPECT_EQ(Master->ExecuteAction(109, nullptr), !Throwing);
        EXPECT_EQ(Inside, (std::vector<int8_t>{cmSleep, cmEdit})) << "throwing " << Throwing;
        EXPECT_EQ(Sleeper.GetEditMode(), cmEdit) << "awake after the action, throwing " << Throwing;
        EXPECT_EQ(Awake.GetEditMode(), cmEdit);
    }
    Inside.clear();
    Master->ExecuteAction(110, nullptr);
    EXPECT_EQ(Sleeper.GetEditMode(), cmEdit) << "another action leaves it awake";
    // A controller that is off is not put to sleep, nor switched on afterwards.
    Sleeper.SetEditMode(cmOff);
    Master->ExecuteAction(109, nullptr);
    EXPECT_EQ(Inside[0], cmOff);
    EXPECT_EQ(Sleeper.GetEditMode(), cmOff);
    Sleeper.SetEditMode(cmEdit);
    // A state handler that throws at the result does not keep the sleeper asleep.
    Master->OnState = [](int32_t, uint8_t State) {
        if (State == eatActionSucceded)
            throw std::runtime_error("notice failed");
    };
    Master->ExecuteAction(109, nullptr);
    EXPECT_EQ(Sleeper.GetEditMode(), cmEdit);
    Master->OnState = nullptr;
    Throw = false;
    // A slave that leaves inside its own state-2 notice: told once, taken out once, nothing crashes.
    Sleeper.OnLinkedState = [&](uint8_t State) {
        if (State == eatActionEnter)
            Master->RemoveSlave(&Sleeper);
    };
    EXPECT_TRUE(Master->ExecuteAction(109, nullptr));
    EXPECT_EQ(Master->GetSlaveCount(), 1u);
    EXPECT_FALSE(Master->RemoveSlave(&Sleeper));
}

// A context check that maps an offered channel to its vector and refuses the root: the mapped object becomes the
// context, and a refused offer leaves the old context in place.
TEST_F(ControllerTest, TheContextCheckReplacesTheOfferedObjectOrRefusesIt) {
    class TMapping : public TTestController {
    protected:
        bool CheckContext(IBlockObject*& Context) override {
            if (dynamic_cast<TChannel*>(Context) != nullptr)
                Context = Context->GetParent();
            return dynamic_cast<TProjectRoot*>(Context) == nullptr;
        }
    } C;
    C.SetEditMode(cmEdit);
    TProjectRoot Root;
    C.SetContext(Root.At(1));
    EXPECT_EQ(C.GetContext(), static_cast<IBlockObject*>(Root.Vector));
    EXPECT_EQ(C.GetObjectCount(), 3);
    C.SetContext(&Root);
    EXPECT_EQ(C.GetContext(), static_cast<IBlockObject*>(Root.Vector));
    C.SetContext(nullptr);
}

TEST_F(ControllerTest, AControllerIsOfItsOwnKindAndAFamilyOfItsBasesToo) {
    struct TFamilyMember : TTestController {
        TFamilyMember() : TTestController(nullptr, nullptr, 0x0112004D) {}
        bool IsControllerKind(uint32_t Kind) override {
            return Kind == 0x01120058 || TTestController::IsControllerKind(Kind);
        }
    } Member;
    TTestController Other(nullptr, nullptr, 0x0112006A);
    EXPECT_TRUE(Member.IsControllerKind(0x0112004D));
    EXPECT_TRUE(Member.IsControllerKind(0x01120058));
    EXPECT_TRUE(Other.IsControllerKind(0x0112006A));
    EXPECT_FALSE(Other.IsControllerKind(0x01120058));
}

TEST_F(ControllerTest, RemoveSlaveTellsTheMasterOnce) {
    TSleeper Master, Slave;
    Master.Initialize();
    Slave.Initialize();
    ASSERT_TRUE(Master.AddSlave(&Slave));
    EXPECT_TRUE(Master.RemoveSlave(&Slave));
    EXPECT_FALSE(Master.RemoveSlave(&Slave));
    EXPECT_EQ(Master.SlavesRemoved, 1);
}

TEST_F(ControllerTest, SetPropertyWritesEachObjectThroughTheHookInOneStep) {
    TProjectRoot Root;
    THookController C;
    C.Initialize();
    C.SetUndoManager(Root.Undo.get());
    C.SetEditMode(cmEdit);
    C.SetContext(Root.Vector);
    C.SelectAll();
    std::vector<std::pair<int32_t, IVAQEditObject*>> Changed;
    C.OnObjectsChanged = [&](TVAQEditControllerBase*, int32_t ID, IVAQEditObject* First, uint8_t) {
        Changed.emplace_back(ID, First);
    };
    const size_t Steps = StepCount(Root);
    EXPECT_TRUE(TVAQEditControllerBase::SetProperty<int32_t>(&C, 9, u"Gain"));
    EXPECT_EQ(C.Written, (std::vector<IVAQEditObject*>{Root.At(0), Root.At(1), Root.At(2)}));
    EXPECT_EQ(StepCount(Root), Steps + 1);
    for (uint32_t I = 0; I < 3; ++I)
        EXPECT_EQ(Root.At(I)->Gain, 9);
    EXPECT_EQ(Changed, (std::vector<std::pair<int32_t, IVAQEditObject*>>{{ecaSetProperty, Root.At(0)}}));
    ASSERT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(Root.At(2)->Gain, 0) << "one step undoes every object";
}

TEST_F(ControllerTest, CopyPutsTheHooksListOnTheClipboard) {
    TProjectRoot Root;
    THookController C;
    C.Initialize();
    C.SetEditMode(cmEdit);
    C.SetContext(Root.Vector);
    C.SelectIndex(0);
    C.ClipboardList = {Root.At(2)};
    EXPECT_TRUE(C.ExecuteAction(ecaCopy, nullptr));
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    ASSERT_NE(Clipboard, nullptr);
    ASSERT_EQ(Clipboard->GetObjects().size(), 1u);
    EXPECT_EQ(Clipboard->GetObjects()[0].GetEditObject(), static_cast<IVAQEditObject*>(Root.At(2)));
}

TEST_F(ControllerTest, SortByLabelIsOneStepAndMovesStayInOneContainer) {
    TProjectRoot Root;
    Root.At(0)->Label = u"b";
    Root.At(1)->Label = u"A";
    Root.At(2)->Label = u"a";
    THookController C;
    C.Initialize();
    C.SetUndoManager(Root.Undo.get());
    C.SetEditMode(cmEdit);
    C.SetContext(Root.Vector);
    const size_t Steps = StepCount(Root);
    EXPECT_TRUE(C.ExecuteAction(ecaSortAscending, nullptr));
    EXPECT_EQ(Labels(Root), (std::vector<UnicodeString>{u"A", u"a", u"b"}));
    EXPECT_EQ(StepCount(Root), Steps + 1);
    EXPECT_EQ(LastStepName(Root), u"Sort");
    EXPECT_TRUE(C.ExecuteAction(ecaSortDescending, nullptr));
    EXPECT_EQ(Labels(Root), (std::vector<UnicodeString>{u"b", u"A", u"a"}));
    EXPECT_FALSE(C.ExecuteAction(ecaSortDescending, nullptr)) << "already in order";
    EXPECT_EQ(StepCount(Root), Steps + 2);
    // The undo step restores the order (the channels' ids: the labels are not stored).
    ASSERT_TRUE(Root.Undo->Undo());
    EXPECT_EQ(IDs(Root), (std::vector<uint32_t>{2, 3, 1}));
    C.UpdateObjectsList(); // the undo step made the channels anew

    // A drag of rows of two containers moves nothing.
    TProjectRoot Other;
    C.OtherContainer = Other.Vector;
    C.OtherRow = Root.At(2);
    C.SetActionSet(C.EnabledActions(), {ecaMoveByDrag});
    C.SelectIndex(0);
    C.Select(Root.At(2));
    std::vector<int32_t> Both{0, 2};
    std::vector<int32_t> Now;
    C.GetSelectionIndices(Now);
    C.SetSelectionIndices(Both, Now, false);
    TVAQEditCtrlDragObject* Drag = C.GetDragObject(ecaMoveByDrag);
    ASSERT_EQ(Drag->GetDragSrcObjs().size(), 2u);
    Drag->DropRow = 1;
    C.InitDragObject(Drag);
    EXPECT_FALSE(C.DoDrop(Drag));
    EXPECT_EQ(IDs(Root), (std::vector<uint32_t>{2, 3, 1}));
    // Rows of the one container move.
    C.OtherRow = nullptr;
    Drag = C.GetDragObject(ecaMoveByDrag);
    Drag->DropRow = 1;
    C.InitDragObject(Drag);
    EXPECT_TRUE(C.DoDrop(Drag));
    EXPECT_EQ(IDs(Root), (std::vector<uint32_t>{1, 2, 3})) << "from 2, 3, 1";
}

TEST_F(ControllerTest, ADoubleClickNavigatesToTheRowsObjectWhenAsked) {
    TProjectRoot Root;
    auto C = MakeController(Root);
    C->DoRowDblClick(1, 0);
    EXPECT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), 0u);
    C->NavigateOnDblClick = true;
    C->DoRowDblClick(1, 0);
    ASSERT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), 1u);
    EXPECT_EQ(App->Last(VAQ_WM_NAVIGATE_OBJECT)->LParam, LPARAM(static_cast<IBlockObject*>(Root.At(1))));
    EXPECT_EQ(App->Last(VAQ_WM_NAVIGATE_OBJECT)->WParam, WPARAM(static_cast<IVAQEditController*>(C.get())));
    C->DoRowDblClick(-1, 0);
    EXPECT_EQ(App->Count(VAQ_WM_NAVIGATE_OBJECT), 1u) << "no row, no navigation";
}

TEST_F(ControllerTest, ARowMadeAnewAtEveryFillKeepsItsSelection) {
    TNodeRowController C;
    C.Initialize();
    C.SetEditMode(cmEdit);
    C.UpdateObjectsList();
    ASSERT_EQ(C.GetObjectCount(), 10);
    ASSERT_TRUE(C.SelectIndex(7));
    IVAQEditObject* Old = C.GetObjectAt(7);
    C.UpdateObjectsList();
    EXPECT_NE(C.GetObjectAt(7), Old) << "the fill made new row objects";
    EXPECT_TRUE(C.IsSelected(7));
    EXPECT_EQ(C.GetSelectedCount(), 1);
    // A row that moved is found where it went; one that went is not replaced by its neighbour.
    C.Numbers.insert(C.Numbers.begin(), 42);
    C.UpdateObjectsList();
    EXPECT_TRUE(C.IsSelected(8));
    EXPECT_EQ(C.GetSelectedCount(), 1);
    C.Numbers.erase(C.Numbers.begin() + 8);
    C.UpdateObjectsList();
    EXPECT_EQ(C.GetSelectedCount(), 0);
    // The last unlock of the GUI lock reselects the same way.
    ASSERT_TRUE(C.SelectIndex(3));
    C.LockGUI();
    C.UpdateObjectsList();
    C.UnlockGUI();
    EXPECT_TRUE(C.IsSelected(3));
    EXPECT_EQ(C.GetSelectedCount(), 1);
}

} // namespace echookstests
