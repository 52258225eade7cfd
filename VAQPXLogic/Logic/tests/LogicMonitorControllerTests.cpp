// Tests of the logic monitor controllers: the active project's monitor sets, the logic ids of the selected set, their
// actions and columns, drops and pastes of logic ids.
#include "VAQPXLogic/Logic/tests/LogicMonitorTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

#include <gtest/gtest.h>

namespace logicmonitortest {

namespace {

struct TActionRow {
    int32_t ID;
    const char16_t* Name;
    const char16_t* Caption;
    uint32_t ShortCut;
};

void ExpectActions(TVAQEditControllerBase& Controller, const std::vector<TActionRow>& Rows) {
    Platform::TActionList& List = Controller.GetActionList();
    ASSERT_EQ(List.Count(), Rows.size());
    for (size_t I = 0; I < Rows.size(); ++I) {
        Platform::TCustomAction* Action = List.At(I);
        EXPECT_EQ(Action->Tag, Rows[I].ID) << I;
        EXPECT_EQ(Action->Name, UnicodeString(Rows[I].Name)) << I;
        EXPECT_EQ(Action->Caption, UnicodeString(Rows[I].Caption)) << I;
        EXPECT_EQ(Action->ShortCut, Rows[I].ShortCut) << I;
    }
}

} // namespace

TEST_F(LogicMonitorTest, TheMonitorListsTheActiveProjectsSetsWhateverIsOffered) {
    Fill(*Sets, 2, u"Set");
    EXPECT_EQ(Monitor->GetControllerKind(), 0x0112005Fu);
    EXPECT_EQ(Monitor->GetTypeCaption(), u"Logic Monitor");
    EXPECT_EQ(Monitor->GetElementName(), u"Logic Monitor Set");
    // Any object offered stands for the project's sets.
    Monitor->SetContext(Console);
    EXPECT_EQ(Monitor->GetContext(), dynamic_cast<IBlockObject*>(Sets));
    ASSERT_EQ(Monitor->GetObjectCount(), 2);
    EXPECT_EQ(Monitor->GetCellText(Monitor->GetObjectAt(1), 0), u"Set 2");
    EXPECT_EQ(Monitor->GetCellText(Monitor->GetObjectAt(1), 1), u"");
    EXPECT_TRUE(Monitor->GetOption(EC_ns::ecoRenumberFrom1));
    ExpectActions(*Monitor, {{1, u"ECA_ADD", u"Add", 0},
                             {7, u"ECA_DEL", u"Remove", 0},
                             {8, u"ECA_RENAME", u"Rename", 0},
                             {0, u"ECA_DUMMMY", u"-", 0}});
    EXPECT_FALSE(ActionEnabled(*Monitor, ecaDelete));
    EXPECT_FALSE(ActionEnabled(*Monitor, EC_ns::ecaRename));
    SelectRows(*Monitor, {0});
    EXPECT_TRUE(ActionEnabled(*Monitor, ecaDelete));
    EXPECT_TRUE(ActionEnabled(*Monitor, EC_ns::ecaRename));
}

TEST_F(LogicMonitorTest, AddStopsAtAHundredSetsAndNeedsAProject) {
    Fill(*Sets, 99, u"");
    Monitor->UpdateContext();
    EXPECT_TRUE(ActionEnabled(*Monitor, ecaAdd));
    RunAction(*Monitor, ecaAdd);
    EXPECT_EQ(Sets->Size(), 100u);
    EXPECT_EQ(LastUndoCaption().find(u"Add") != UnicodeString::npos, true) << LastUndoCaption().ToUtf8();
    EXPECT_FALSE(ActionEnabled(*Monitor, ecaAdd));

    // Without a project there is nothing to add to.
    App.reset();
    App = std::make_unique<TProjectApp>(nullptr);
    auto Alone = Make<TEditControllerLogicMonitor>(TEditControllerLogicMonitor::Kind);
    Alone->UpdateContext();
    Alone->SetContext(Console);
    EXPECT_EQ(Alone->GetContext(), nullptr);
    EXPECT_EQ(Alone->GetObjectCount(), 0);
    EXPECT_FALSE(ActionEnabled(*Alone, ecaAdd));
}

TEST_F(LogicMonitorTest, ARenameBegunFromADragPutsTheLabelToEdit) {
    Fill(*Sets, 2, u"Set");
    Monitor->UpdateContext();
    UnicodeString Seen = u"<none>";
    Monitor->OnBeginAction = [&](TVAQEditControllerBase*, int32_t, TVAQEditCtrlDragObject* P) {
        Seen = P->GetParameter<UnicodeString>(u"LabelText");
        return false;
    };
    SelectRows(*Monitor, {1});
    Monitor->ExecuteAction(EC_ns::ecaRename, Monitor->GetDragObject(EC_ns::ecaRename, nullptr, EC_ns::edfDragStarted));
    EXPECT_EQ(Seen, u"Set 2");
    SelectRows(*Monitor, {0, 1});
    Monitor->ExecuteAction(EC_ns::ecaRename, Monitor->GetDragObject(EC_ns::ecaRename, nullptr, EC_ns::edfDragStarted));
    EXPECT_EQ(Seen, u"<Object MultiRename>");
    // Not from a drag: no label is prepared.
    Monitor->ExecuteAction(EC_ns::ecaRename, Monitor->GetDragObject(EC_ns::ecaRename));
    EXPECT_EQ(Seen, u"");
}

TEST_F(LogicMonitorTest, TheSetControllerFollowsTheSelectedSet) {
    TPXLogicMonitorSet& Shown = ShowSet({0x40000101, 0x40000102});
    EXPECT_EQ(MonitorSet->GetControllerKind(), 0x01120060u);
    EXPECT_EQ(MonitorSet->GetTypeCaption(), u"");
    EXPECT_EQ(MonitorSet->GetElementName(), u"Logic Monitor Set");
    EXPECT_TRUE(MonitorSet->GetOption(EC_ns::ecoDrawCellText));
    EXPECT_EQ(MonitorSet->GetContext(), Shown.GetLogicIDs()->GetBlockObjectIntf2());
    ASSERT_EQ(MonitorSet->GetObjectCount(), 2);
    IVAQEditObject* Second = MonitorSet->GetObjectAt(1);
    EXPECT_EQ(MonitorSet->GetCellText(MonitorSet->GetObjectAt(0), 0), u"1");
    EXPECT_EQ(MonitorSet->GetCellText(Second, 0), u"2");
    EXPECT_EQ(MonitorSet->GetCellText(Second, 1), Shown.IDs()[1].GetText(true, false, nullptr));
    EXPECT_EQ(MonitorSet->GetCellText(Second, 2), u"?");
    EXPECT_EQ(MonitorSet->GetCellText(Second, 3), u"?");
    EXPECT_NE(MonitorSet->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID), nullptr);
    ExpectActions(*MonitorSet, {{100, u"ECA_SRCADD", u"Add Logic...", 0},
                                {7, u"ECA_SRCDEL", u"Remove Logic", 0},
                                {4, u"ECA_SRCPASTE", u"Paste", 0x4056}});
    // Another set selected: its ids.
    Fill(*Sets, 1, u"Set");
    Monitor->UpdateObjectsList();
    SelectRows(*Monitor, {1});
    EXPECT_EQ(MonitorSet->GetObjectCount(), 0);
    // No set selected: no context, nothing to add to.
    SelectRows(*Monitor, {});
    EXPECT_EQ(MonitorSet->GetContext(), nullptr);
    EXPECT_FALSE(ActionEnabled(*MonitorSet, 100));
    EXPECT_FALSE(ActionEnabled(*MonitorSet, ecaAdd));
}

TEST_F(LogicMonitorTest, AFullSetOffersOnlyRemoval) {
    std::vector<uint32_t> Many;
    ShowSet({});
    for (uint32_t I = 0; I < 250; ++I)
        AddID(Set(0), 0x40000001 + I);
    MonitorSet->UpdateObjectsList();
    ASSERT_EQ(MonitorSet->GetObjectCount(), 250);
    SelectRows(*MonitorSet, {3});
    EXPECT_FALSE(ActionEnabled(*MonitorSet, 100));
    EXPECT_FALSE(MonitorSet->IsActionEnabled(ecaAdd));
    EXPECT_FALSE(ActionEnabled(*MonitorSet, ecaPaste));
    EXPECT_TRUE(ActionEnabled(*MonitorSet, ecaDelete));
    // The Delete key and dragging rows out are not granted.
    EXPECT_FALSE(MonitorSet->IsActionEnabled(EC_ns::ecaDelKey));
    EXPECT_FALSE(MonitorSet->IsActionEnabled(EC_ns::ecaDragOut));
    EXPECT_TRUE(MonitorSet->IsActionEnabled(EC_ns::ecaMultiSelect));
    // One fewer: the adding actions come back.
    RunAction(*MonitorSet, ecaDelete);
    EXPECT_EQ(MonitorSet->GetObjectCount(), 249);
    EXPECT_TRUE(ActionEnabled(*MonitorSet, 100));
}

TEST_F(LogicMonitorTest, AddLogicAsksTheApplicationWithAPlaceholder) {
    ShowSet({0x40000101});
    App->Messages.clear();
    RunAction(*MonitorSet, 100);
    const ectest::TAppDouble::TMsg* Sent = App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
    ASSERT_NE(Sent, nullptr);
    auto* Parameters = reinterpret_cast<TVAQEditCtrlDragObject*>(Sent->WParam);
    // The destination goes as the logic-id interface, as the picker reads a controller's destination.
    auto* Dest = dynamic_cast<TLogicID*>(reinterpret_cast<ILogicID*>(Sent->LParam));
    ASSERT_NE(Parameters, nullptr);
    EXPECT_EQ(Parameters->ActionID, 100);
    ASSERT_NE(Dest, nullptr);
    EXPECT_EQ(reinterpret_cast<ILogicID*>(Sent->LParam), MonitorSet->GetLogicIDDest());
    EXPECT_EQ(Dest->GetFlags() & 8u, 8u);
    EXPECT_EQ(Dest->GetValue(), 0u);
    // The picker keeps it as its destination: it stays while the set is relisted or goes, and belongs to no object
    // that could go before it.
    EXPECT_EQ(Dest->GetParent(), nullptr);
    ShowSet({0x40000102});
    App->Messages.clear();
    RunAction(*MonitorSet, 100);
    Sent = App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
    ASSERT_NE(Sent, nullptr);
    EXPECT_EQ(reinterpret_cast<ILogicID*>(Sent->LParam), static_cast<ILogicID*>(Dest));
}

// Drops of logic ids from another controller: onto a row, below the rows, and the refusals.
TEST_F(LogicMonitorTest, DropsReplaceOrAppendInOneStepAndRefuseTheRest) {
    TPXLogicMonitorSet& Shown = ShowSet({0x40000101, 0x40000102, 0x40000103});
    TPXLogicMonitorSet& Source = [&]() -> TPXLogicMonitorSet& {
        Fill(*Sets, 1, u"Source");
        return Set(1);
    }();
    TLogicID& New = AddID(Source, 0x40000201);
    TLogicID& Another = AddID(Source, 0x40000202);
    TLogicID& Present = AddID(Source, 0x40000102);
    TLogicID& Unassigned = AddID(Source, 0x40000000);

    const size_t Before = UndoSteps();
    EXPECT_TRUE(Drop(DragOf({&New}, 2)));
    EXPECT_EQ(Values(Shown), (std::vector<uint32_t>{0x40000101, 0x40000102, 0x40000201}));
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(LastUndoCaption(), u"Modify Logic Monitor Source");
    // The list is filled again with the new id monitored.
    EXPECT_EQ(MonitorSet->GetObjectCount(), 3);
    EXPECT_TRUE(MonitorSet->GetData().History.contains(0x40000201));

    EXPECT_TRUE(Drop(DragOf({&Another}, -1)));
    EXPECT_EQ(Values(Shown), (std::vector<uint32_t>{0x40000101, 0x40000102, 0x40000201, 0x40000202}));
    EXPECT_EQ(UndoSteps(), Before + 2);
    EXPECT_EQ(LastUndoCaption(), u"Add Logic Monitor Source");
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Values(Shown), (std::vector<uint32_t>{0x40000101, 0x40000102, 0x40000201}));
    MonitorSet->UpdateObjectsList();

    struct TRefused {
        const char* Why;
        std::vector<IVAQEditObject*> Carried;
        int32_t Row;
        bool FromOwnList;
    };
    const TRefused Cases[] = {
        {"already monitored", {&Present}, 0, false},
        {"two ids", {&New, &Another}, 0, false},
        {"no logic id", {&Set(1)}, 0, false},
        {"rows of the same tree", {MonitorSet->GetObjectAt(0)}, 1, true},
        {"an unassigned id", {&Unassigned}, -1, false},
    };
    for (const TRefused& Case : Cases) {
        TVAQEditCtrlDragObject* Drag = Case.FromOwnList ? MonitorSet->GetDragObject(0) : Other->GetDragObject(ecaAdd);
        if (Case.FromOwnList)
            Drag->GetDragSrcObjs().Clear();
        for (IVAQEditObject* Each : Case.Carried)
            Drag->AddDragSrcObj(Each);
        Drag->DropRow = Case.Row;
        EXPECT_FALSE(Drop(Drag)) << Case.Why;
        EXPECT_EQ(Values(Shown), (std::vector<uint32_t>{0x40000101, 0x40000102, 0x40000201})) << Case.Why;
    }
}

TEST_F(LogicMonitorTest, PastedIdsAreAddedAndMonitored) {
    TPXLogicMonitorSet& Shown = ShowSet({0x40000101});
    Fill(*Sets, 1, u"Source");
    TLogicID& First = AddID(Set(1), 0x40000301);
    TLogicID& Second = AddID(Set(1), 0x40000302);
    EXPECT_FALSE(ActionEnabled(*MonitorSet, ecaPaste)) << "an empty clipboard";
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(true);
    Clipboard->Add(Other.get(), &Set(1), EC_ns::ecmCopy);
    EXPECT_FALSE(ActionEnabled(*MonitorSet, ecaPaste)) << "a set is no logic id";
    Clipboard->Clear();
    Clipboard->Add(Other.get(), &First, EC_ns::ecmCopy);
    Clipboard->Add(Other.get(), &Second, EC_ns::ecmCopy);
    ASSERT_TRUE(ActionEnabled(*MonitorSet, ecaPaste));
    RunAction(*MonitorSet, ecaPaste);
    EXPECT_EQ(Values(Shown), (std::vector<uint32_t>{0x40000101, 0x40000301, 0x40000302}));
    EXPECT_EQ(MonitorSet->GetObjectCount(), 3);
    EXPECT_EQ(MonitorSet->GetData().History.size(), 3u);
}

} // namespace logicmonitortest
