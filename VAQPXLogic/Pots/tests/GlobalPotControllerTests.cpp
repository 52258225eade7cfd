// Tests of the global pot controller over a real project: the rows by number, pots made on selection and deleted
// when left unused, the source pot by drop and by the application's picker, the count's limits and bad input.
#include "VAQPXLogic/Pots/tests/PotsTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Pots/EditControllerGlobalPot.h"

#include <string>

namespace globalpotcontrollertests {

namespace {

using namespace potstest;
using Pxd_ns::TEditControllerGlobalPot;

class GlobalPots : public PotsTest {
protected:
    void SetUp() override {
        PotsTest::SetUp();
        AddEveryPot();
    }
    void TearDown() override {
        Ctl.reset();
        PotsTest::TearDown();
    }
    void Start() {
        Ctl = std::make_unique<TEditControllerGlobalPot>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
        Ctl->SetContext(Global()->AsPXObject()->AsBlockObject());
    }
    bool Selected(int32_t Row) { return Ctl->IsSelected(Row); }
    std::string Cell(int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column).ToUtf8(); }
    Pxd_ns::TGlobalPotBase* Stored(uint32_t Number) {
        IBlockObject* Found = Global()->GetGlobalPots()->GetByID(Number);
        return Found != nullptr ? dynamic_cast<Pxd_ns::TGlobalPot*>(Found) : nullptr;
    }
    UnicodeString LastStep() {
        auto* Undo = dynamic_cast<TUndoManager*>(Root->GetProjectUndoManager());
        auto* Step = Undo != nullptr ? static_cast<TUndoStep*>(Undo->GetLastStep()) : nullptr;
        return Step != nullptr ? Step->Name : UnicodeString(u"<none>");
    }
    size_t Steps() {
        std::vector<TUndoHistoryLine> Lines;
        dynamic_cast<TUndoManager*>(Root->GetProjectUndoManager())->ListHistory(Lines, 0);
        return Lines.size();
    }
    // A drop of the pot ids on the row's object.
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> Drop(std::vector<Pxd_ns::TPotID*> IDs, int32_t Row) {
        auto Made = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
        for (Pxd_ns::TPotID* ID : IDs)
            Made->GetDragSrcObjs().push_back(TListObject(static_cast<IVAQEditObject*>(ID)));
        if (Row >= 0)
            Made->GetDragHitObjs().push_back(TListObject(Ctl->GetObjectAt(Row)));
        return Made;
    }
    std::unique_ptr<Pxd_ns::TPotID> PotID(uint32_t Value) {
        auto Made = std::make_unique<Pxd_ns::TPotID>(Block(One), static_cast<Bo_ns::TValueRegister*>(nullptr));
        Made->TakeValue(Value);
        return Made;
    }

    std::unique_ptr<TEditControllerGlobalPot> Ctl;
};

} // namespace

TEST_F(GlobalPots, RowsNumberThePotsAndShowStoredOnesWithTheirSources) {
    Start();
    ASSERT_EQ(Ctl->GetObjectCount(), 4);
    for (int32_t Row = 0; Row < 4; ++Row) {
        EXPECT_EQ(Cell(Row, 0), std::to_string(Row + 1));
        EXPECT_FALSE(Ctl->IsStoredPot(Row));
        EXPECT_EQ(Cell(Row, 2), "");
    }
    EXPECT_EQ(Ctl->GetTypeCaption(), u"Global Potentiometer");
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    EXPECT_TRUE(Ctl->IsActionEnabled(Pxd_ns::GlobalPotPickAction));
    EXPECT_TRUE(Ctl->IsActionOffered(Pxd_ns::GlobalPotPickAction));
    EXPECT_FALSE(Ctl->IsActionOffered(EC_ns::ecaDelete));

    // A stored pot 2 with a source: its text and its source's text.
    ASSERT_NE(Global()->GetOrAddGlobalPot(2), nullptr);
    Stored(2)->GetSourcePot().TakeValue(Values[ptACI]);
    Ctl->UpdateObjectsList();
    ASSERT_TRUE(Ctl->IsStoredPot(1));
    EXPECT_EQ(Cell(1, 1), Stored(2)->GetLabel().ToUtf8());
    EXPECT_EQ(Cell(1, 2), PotID(Values[ptACI])->GetText(false, false).ToUtf8());
    EXPECT_NE(Cell(1, 2), "");
    // A source whose provider is gone shows nothing.
    Stored(2)->GetSourcePot().TakeValue(0x4000FFF0);
    EXPECT_EQ(Cell(1, 2), "");
}

TEST_F(GlobalPots, SelectingMakesThePotAndLeavingItUnusedDeletesIt) {
    Start();
    const size_t Before = Steps();
    // Selected as the view does, by index, and by object: each makes its pot in one step.
    ASSERT_TRUE(Ctl->SetSelectionIndices({2}, {}, true));
    ASSERT_NE(Stored(3), nullptr);
    EXPECT_TRUE(Ctl->IsStoredPot(2));
    EXPECT_TRUE(Selected(2));
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Add Global Potentiometer");
    // Another row: pot 3 is unused and goes through the delete action, its placeholder back in its row.
    ASSERT_TRUE(Ctl->Select(Ctl->GetObjectAt(0)));
    EXPECT_EQ(Stored(3), nullptr);
    EXPECT_FALSE(Ctl->IsStoredPot(2));
    EXPECT_NE(Stored(1), nullptr);
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(Ctl->GetSelectedCount(), 1);
    // Pot 1 was made before pot 3 was left.
    EXPECT_EQ(LastStep(), u"Delete Global Pot");
    EXPECT_EQ(Steps(), Before + 3);
    // A pot with a source stays when it is left.
    Stored(1)->GetSourcePot().TakeValue(Values[ptACI]);
    ASSERT_TRUE(Ctl->SetSelectionIndices({3}, {0}, true));
    EXPECT_NE(Stored(1), nullptr);
    EXPECT_TRUE(Ctl->IsStoredPot(0));
    EXPECT_NE(Stored(4), nullptr);
}

TEST_F(GlobalPots, DeleteWithReselectIndexKeepsTheRowSelected) {
    Start();
    ASSERT_TRUE(Ctl->SetSelectionIndices({1}, {}, true));
    Stored(2)->GetSourcePot().TakeValue(0);
    EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, Ctl.get());
    Parameters.GetDragSrcObjs().push_back(TListObject(Ctl->GetObjectAt(1)));
    Parameters.SetParameter(u"ReselectIndex", int32_t(1));
    EXPECT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, &Parameters));
    EXPECT_EQ(Stored(2), nullptr);
    EXPECT_EQ(LastStep(), u"Delete Global Pot");
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Ctl->IsStoredPot(1));
    // The element that went left the parameters.
    EXPECT_TRUE(Parameters.GetDragSrcObjs().empty());
}

TEST_F(GlobalPots, ClearingOrSwitchingOffChecksEverySelectedPot) {
    Start();
    ASSERT_TRUE(Ctl->SetSelectionIndices({0, 2}, {}, true));
    ASSERT_NE(Stored(1), nullptr);
    ASSERT_NE(Stored(3), nullptr);
    // Both unused: both go while the selection is cleared.
    Ctl->ClearSelection();
    EXPECT_EQ(Stored(1), nullptr);
    EXPECT_EQ(Stored(3), nullptr);
    EXPECT_EQ(Ctl->GetSelectedCount(), 0);
    // Switched off: the unused pot goes, the one with a source stays.
    ASSERT_TRUE(Ctl->SetSelectionIndices({1, 3}, {}, true));
    Stored(4)->GetSourcePot().TakeValue(Values[ptACI]);
    ASSERT_TRUE(Ctl->SetEditMode(EC_ns::cmOff));
    EXPECT_EQ(Stored(2), nullptr);
    EXPECT_NE(Stored(4), nullptr);
}

TEST_F(GlobalPots, OnePotIDDroppedOnARowBecomesItsSource) {
    Start();
    ASSERT_NE(Global()->GetOrAddGlobalPot(3), nullptr);
    Ctl->UpdateObjectsList();
    ASSERT_TRUE(Ctl->SelectIndex(0));
    // A global pot is a source every global pot takes.
    ASSERT_NE(Global()->GetOrAddGlobalPot(4), nullptr);
    Ctl->UpdateObjectsList();
    Stored(3)->GetSourcePot().SetAcceptedKinds(1u << ptGlobal);
    const uint32_t Fourth = dynamic_cast<Pxd_ns::TGlobalPot*>(Stored(4))->GetProvider().GetPotID();
    auto One = PotID(Fourth);
    auto Other = PotID(Values[ptSoftware]);
    auto Drag = Drop({One.get()}, 2);
    Ctl->AcceptDrop(Drag.get());
    ASSERT_TRUE(Drag->Accepted);
    Drag->TargetController = Ctl.get();
    EXPECT_TRUE(Ctl->DoDrop(Drag.get()));
    EXPECT_EQ(Stored(3)->GetSourcePot().GetValue(), Fourth);
    EXPECT_EQ(LastStep(), u"Change Property");
    EXPECT_EQ(Ctl->GetSelectedIndex(), 2);
    EXPECT_EQ(Stored(1), nullptr) << "the pot left unused went";
    // Two pot ids, no pot id, or something else are refused.
    for (auto& Refused : {Drop({One.get(), Other.get()}, 2), Drop({}, 2), Drop({One.get()}, -1)}) {
        Ctl->AcceptDrop(Refused.get());
        EXPECT_FALSE(Refused->Accepted);
    }
    auto Foreign = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
    Foreign->GetDragSrcObjs().push_back(TListObject(Ctl->GetObjectAt(2)));
    Foreign->GetDragHitObjs().push_back(TListObject(Ctl->GetObjectAt(2)));
    Ctl->AcceptDrop(Foreign.get());
    EXPECT_FALSE(Foreign->Accepted);
}

TEST_F(GlobalPots, ADoubleClickOnAStoredPotAsksThePickerForItsSource) {
    Start();
    ASSERT_TRUE(Ctl->SetSelectionIndices({1}, {}, true));
    Stored(2)->GetSourcePot().TakeValue(Values[ptACI]);
    Ctl->DoRowDblClick(1, 0);
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_POT_PICKER), 1u);
    const ectest::TAppDouble::TMsg* Sent = App->Last(Vaqapp::VAQ_WM_LINK_POT_PICKER);
    auto* Parameters = reinterpret_cast<EC_ns::TVAQEditCtrlDragObject*>(Sent->WParam);
    EXPECT_EQ(Parameters->GetParameter<UnicodeString>(u"DropProperty"), u"SourcePot");
    EXPECT_EQ(Parameters->SourceController, Ctl.get());
    EXPECT_EQ(reinterpret_cast<Pxd_ns::IPotID*>(Sent->LParam),
              static_cast<Pxd_ns::IPotID*>(&Stored(2)->GetSourcePot()));
    // On a placeholder nothing is asked.
    Stored(2)->GetSourcePot().TakeValue(0);
    ASSERT_TRUE(Ctl->SetSelectionIndices({}, {1}, true));
    ASSERT_EQ(Stored(2), nullptr);
    EC_ns::TVAQEditCtrlDragObject Parameters2(nullptr, Ctl.get());
    Ctl->ExecuteAction(Pxd_ns::GlobalPotPickAction, &Parameters2);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_POT_PICKER), 1u);
}

TEST_F(GlobalPots, TheCountIsCutToTheRowLimitAndBadPotsAreLeftOut) {
    for (const auto& [Count, Rows] : {std::pair<int32_t, int32_t>{0, 0}, {-3, 0}, {100000, 128}}) {
        SCOPED_TRACE(Count);
        Constants.PotCount = Count;
        Start();
        EXPECT_EQ(Ctl->GetObjectCount(), Rows);
        Ctl.reset();
    }
    // A stored pot numbered 0 or above the count is not listed; selecting a number the data cannot hold makes nothing.
    Constants.PotCount = 30;
    ASSERT_NE(Global()->GetOrAddGlobalPot(5), nullptr);
    Stored(5)->SetID(0, Bo_ns::sidQuiet);
    Start();
    EXPECT_EQ(Ctl->GetObjectCount(), 30);
    for (int32_t Row = 0; Row < 30; ++Row)
        EXPECT_FALSE(Ctl->IsStoredPot(Row)) << Row;
    EXPECT_TRUE(Ctl->SetSelectionIndices({25}, {}, true));
    EXPECT_FALSE(Ctl->IsStoredPot(25));
}

// The application with an active project, as the program's application object answers it.
class TProjectApp : public ectest::TAppDouble, public Pxd_ns::IVAQPXAppBase {
public:
    explicit TProjectApp(Pxd_ns::IPXProject* Project) : Project(Project) {}
    Vaqapp::IVAQApp* AsAppAPI() override { return this; }
    Pxd_ns::IPXAppProjectManager* GetProjManager() override { return nullptr; }
    Pxd_ns::IPXProject* GetActiveProject() override { return Project; }
    uint32_t GetProjectVersion() override { return 0; }
    Bo_ns::IItemRegister* GetActiveItemRegister() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t, bool) override {}
    Pxd_ns::IPXProject* Project;
};

TEST_F(GlobalPots, TheDefaultContextIsTheActiveProjectsGlobalData) {
    App.reset();
    TProjectApp ProjectApp(Root.get());
    Ctl = std::make_unique<TEditControllerGlobalPot>(nullptr, nullptr);
    Ctl->Initialize();
    Ctl->SetEditMode(EC_ns::cmEdit);
    Ctl->UpdateContext();
    EXPECT_EQ(Ctl->GetContext(), Root->GetGlobalData()->AsBlockObject());
    EXPECT_EQ(Ctl->GetObjectCount(), 4);
    Ctl.reset();
}

TEST_F(GlobalPots, WithoutProjectThereIsNoContextAndGoingItReleasesThePickerOnce) {
    Ctl = std::make_unique<TEditControllerGlobalPot>(nullptr, nullptr);
    Ctl->Initialize();
    Ctl->SetEditMode(EC_ns::cmEdit);
    Ctl->UpdateContext();
    EXPECT_EQ(Ctl->GetContext(), nullptr);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    Ctl.reset();
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_UNLINK_PICKER), 1u);
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_UNLINK_PICKER)->LParam, 3);
}

} // namespace globalpotcontrollertests
