// Tests of the logic-function sources controller: following the function list, texts and images, the actions
// against the device's total of sources, the picker message, drops, its messages and the edges of the data.
#include "VAQPXLogic/Logic/tests/LogicFctTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"

#include <functional>

namespace logicfctsrccontrollertests {

using namespace logicfcttest;

// One selected function gives its sources, two none; another object follows the framework's rule.
TEST_F(LogicFctTest, TheSourcesFollowTheListsSelection) {
    ListFunctions(3);
    AddSource(Fct(0), LogicOf(1));
    AddSource(Fct(0), LogicOf(2));
    SetSourceLimit(10);
    ShowSources(0);
    EXPECT_EQ(Sources->GetContext(), Fct(0).GetSources()->GetBlockObjectIntf2());
    EXPECT_EQ(Sources->GetObjectCount(), 3) << "two sources and the drop-target row";
    EXPECT_EQ(Sources->GetTypeCaption(), Fct(0).GetDisplayName());
    EXPECT_TRUE(ActionEnabled(*Sources, SourceSelect));

    SelectRows(*List, {0, 1});
    EXPECT_EQ(Sources->GetContext(), nullptr);
    for (int32_t Row = 0; Row < Sources->GetObjectCount(); ++Row)
        EXPECT_TRUE(Sources->IsObjectHidden(Row)) << "no source is listed";
    EXPECT_EQ(Sources->GetLogicFct(), nullptr);
    EXPECT_FALSE(ActionEnabled(*Sources, SourceSelect));

    // Another controller's one selected object that is no function: it becomes the context, which lists nothing.
    IBOBaseVector* Clocks = Logic()->GetClockLogics();
    Fill(*Clocks, 1, u"Clock");
    TRecordingController Clock(0x01120029);
    Clock.SetEditMode(EC_ns::cmEdit);
    Clock.SetContext(dynamic_cast<IBlockObject*>(Clocks));
    Sources->SetRmtEC(&Clock);
    SelectRows(Clock, {0});
    EXPECT_EQ(Sources->GetContext(), Clocks->GetByIndex(0));
    EXPECT_EQ(Sources->GetLogicFct(), nullptr);
    EXPECT_FALSE(Sources->IsActionEnabled(ecaAdd));
    Sources->SetRmtEC(nullptr);
}

// Texts, images and the drop-target row; the device is named for a source of another device, and values with
// device bytes 0 and 0xFF and type bits 3 give defined texts.
TEST_F(LogicFctTest, SourceRowsShowPositionTypeImageAndText) {
    ListFunctions(2);
    auto* Foreign = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Foreign, nullptr);
    IBOBaseVector* ForeignFcts = dynamic_cast<ILogic*>(Foreign->GetLogic())->GetLogicFcts();
    Fill(*ForeignFcts, 1, u"Far");
    const uint32_t Far = dynamic_cast<TLogicFct*>(ForeignFcts->GetByIndex(0))->GetProvider().GetLogicID();
    ASSERT_NE(Far >> 24, LogicOf(1) >> 24);
    struct TRow {
        uint32_t Value;
        int32_t Image;
    };
    const TRow Rows[] = {{LogicOf(1), 3},
                         {LogicOf(1) | 1u << 22, 0},
                         {LogicOf(1) | 2u << 22, 1},
                         {LogicOf(1) | 3u << 22, 2},
                         {Far, 3},
                         {0x00C00001, 2},
                         {0xFFC0FFFF, 2}};
    for (const TRow& Row : Rows)
        AddSource(Fct(0), Row.Value);
    SetSourceLimit(20);
    ShowSources(0);
    EXPECT_EQ(Sources->GetElementName(), u"Logic Function Source");
    ASSERT_EQ(Sources->GetObjectCount(), int32_t(std::size(Rows)) + 1);
    for (int32_t I = 0; I < int32_t(std::size(Rows)); ++I) {
        IVAQEditObject* Row = Sources->GetObjectAt(I);
        TLogicID& Value = Fct(0).Sources()[uint32_t(I)];
        EXPECT_EQ(Row, static_cast<IVAQEditObject*>(&Value));
        EXPECT_EQ(Sources->GetCellText(Row, 0), UnicodeString::FromUtf8(std::to_string(I + 1)));
        EXPECT_EQ(Sources->GetCellText(Row, 1), u"");
        EXPECT_FALSE(Sources->GetCellText(Row, 2).empty()) << I;
        EXPECT_EQ(Sources->GetCellText(Row, 3), u"");
        EXPECT_EQ(Sources->GetIndexHook(Row, 1), Rows[I].Image) << I;
        EXPECT_EQ(Sources->GetIndexHook(Row, 2), -1);
    }
    EXPECT_EQ(Sources->GetCellText(Sources->GetObjectAt(0), 2), Fct(0).Sources()[0].GetText(false, false, nullptr));
    TLogicID& FarSource = Fct(0).Sources()[4];
    EXPECT_EQ(Sources->GetCellText(Sources->GetObjectAt(4), 2), FarSource.GetText(true, false, nullptr));
    EXPECT_NE(FarSource.GetText(true, false, nullptr), FarSource.GetText(false, false, nullptr));

    IVAQEditObject* DropRow = Sources->GetObjectAt(int32_t(std::size(Rows)));
    EXPECT_EQ(Sources->GetCellText(DropRow, 2), u"Drop here to Add new Logic Function Source ...");
    EXPECT_EQ(Sources->GetCellText(DropRow, 0), u"");
    EXPECT_EQ(Sources->GetIndexHook(DropRow, 1), -1);
    // The drop-target row is there only while 1 is in the enabled set.
    Sources->SetActionSet(Sources->EnabledActions(), {ecaAdd}, false);
    Sources->UpdateObjectsList();
    EXPECT_EQ(Sources->GetObjectCount(), int32_t(std::size(Rows)));
}

// The actions in their order with names, captions and shortcuts; 1 has no action but stays enabled.
TEST_F(LogicFctTest, TheSourceActionsInTheirOrder) {
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    const TRow Rows[] = {{100, u"ECA_SOURCESELECT", u"Add/Edit...", 0},
                         {7, u"ECA_SRCDEL", u"Remove", 0},
                         {0, u"ECA_SRCDUMMMY", u"-", 0},
                         {5, u"ECA_SRCCUT", u"Cut", 0x4058},
                         {3, u"ECA_SRCCOPY", u"Copy", 0x4043},
                         {4, u"ECA_SRCPASTE", u"Paste", 0x4056}};
    Platform::TActionList& Actions = Sources->GetActionList();
    ASSERT_EQ(Actions.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(Actions.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(Actions.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(Actions.At(I)->Caption, Rows[I].Caption) << I;
        EXPECT_EQ(Actions.At(I)->ShortCut, Rows[I].ShortCut) << I;
        EXPECT_EQ(Actions.At(I)->Hint, u"") << I;
    }
    EXPECT_EQ(Sources->FindAction(ecaAdd), nullptr);
    EXPECT_TRUE(Sources->EnabledActions().test(ecaAdd));
}

// Limit 4 over the device: at 2 + 2 Add and Paste are off in both functions, Add/Edit... only with a selected
// source; at 2 + 1 they are on; cut sources paste back into the same function.
TEST_F(LogicFctTest, TheDeviceTotalLimitsEveryFunction) {
    ListFunctions(3);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", 4);
    AddSource(Fct(0), LogicOf(2));
    AddSource(Fct(0), LogicOf(1));
    AddSource(Fct(1), LogicOf(2));
    ShowSources(0);
    ASSERT_EQ(Sources->GetLimit(), 4u);
    SelectRows(*Sources, {0});
    RunAction(*Sources, ecaCopy);
    EXPECT_TRUE(Sources->IsActionEnabled(ecaAdd));
    EXPECT_TRUE(ActionEnabled(*Sources, ecaPaste));

    AddSource(Fct(1), LogicOf(0));
    for (uint32_t Function : {0u, 1u}) {
        ShowSources(Function);
        Sources->ClearSelection();
        EXPECT_EQ(Sources->GetDeviceTotal(), 4u);
        EXPECT_FALSE(Sources->IsActionEnabled(ecaAdd)) << Function;
        EXPECT_FALSE(ActionEnabled(*Sources, ecaPaste)) << Function;
        EXPECT_FALSE(ActionEnabled(*Sources, SourceSelect)) << Function;
        SelectRows(*Sources, {1});
        EXPECT_TRUE(ActionEnabled(*Sources, SourceSelect)) << Function;
    }

    // 2 + 1 again: a cut source of the first function goes back into it, at the end, in one step.
    Fct(1).Sources().Delete(1);
    ShowSources(0);
    SelectRows(*Sources, {0});
    RunAction(*Sources, ecaCut);
    ASSERT_TRUE(ActionEnabled(*Sources, ecaPaste));
    const size_t Steps = UndoSteps();
    RunAction(*Sources, ecaPaste);
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(1), LogicOf(2)}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Cut/Paste ");
    EXPECT_TRUE(EC_ns::GetEditClipboard(false)->IsEmpty());
}

// A paste of several sources stops where the device total reaches the limit.
TEST_F(LogicFctTest, APasteStopsAtTheDeviceTotal) {
    ListFunctions(3);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", 4);
    for (uint32_t Each : {1u, 2u, 1u})
        AddSource(Fct(0), LogicOf(Each));
    ShowSources(0);
    SelectRows(*Sources, {0, 1, 2});
    RunAction(*Sources, ecaCopy);
    ShowSources(1);
    ASSERT_TRUE(ActionEnabled(*Sources, ecaPaste));
    RunAction(*Sources, ecaPaste);
    EXPECT_EQ(SourceValues(Fct(1)), (std::vector<uint32_t>{LogicOf(1)}));
    EXPECT_EQ(Logic()->CountLogicFctSources(), 4u);
    EXPECT_EQ(EC_ns::GetEditClipboard(false)->Count(), 3u) << "a copy stays on the clipboard";
}

// A copied source whose place in its list another removal took is never pasted as the value that moved there.
TEST_F(LogicFctTest, ACopiedSourceIsNeverPastedAsAnotherValue) {
    ListFunctions(3);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", 20);
    for (uint32_t Flank = 0; Flank < 4; ++Flank)
        AddSource(Fct(0), LogicOf(1) | Flank << 22);
    AddSource(Fct(0), LogicOf(2));
    const uint32_t Copied = Fct(0).Sources()[3].GetValue();
    ShowSources(0);
    SelectRows(*Sources, {3});
    RunAction(*Sources, ecaCopy);
    SelectRows(*Sources, {2});
    RunAction(*Sources, ecaDelete);
    ShowSources(1);
    RunAction(*Sources, ecaPaste);
    const std::vector<uint32_t> Pasted = SourceValues(Fct(1));
    EXPECT_TRUE(Pasted.empty() || Pasted == std::vector<uint32_t>{Copied});
}

// Add/Edit... and a double click send 1128 with the drag object of 100 and the selected source, or the
// placeholder owned by the function without selection; the value chosen comes back through that drag object.
TEST_F(LogicFctTest, PickingSendsTheDragObjectAndTheEditedValue) {
    ListFunctions(3);
    AddSource(Fct(0), LogicOf(1));
    AddSource(Fct(0), LogicOf(1) | 1u << 22);
    SetSourceLimit(10);
    ShowSources(0);
    SelectRows(*Sources, {1});
    RunAction(*Sources, SourceSelect);
    const auto* Sent = App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
    ASSERT_NE(Sent, nullptr);
    auto* Parameters = reinterpret_cast<TVAQEditCtrlDragObject*>(Sent->WParam);
    ASSERT_NE(Parameters, nullptr);
    EXPECT_EQ(Parameters->ActionID, 100);
    EXPECT_EQ(Parameters->SourceController, Sources.get());
    // The edited value goes as the logic-id interface, the form the picker reads a controller's destination in.
    EXPECT_EQ(reinterpret_cast<ILogicID*>(Sent->LParam), static_cast<ILogicID*>(&Fct(0).Sources()[1]));

    Sources->ClearSelection();
    Sources->OnCellDblClick(-1, 0);
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER), 2u);
    auto* Placeholder =
        dynamic_cast<TLogicID*>(reinterpret_cast<ILogicID*>(App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)->LParam));
    ASSERT_EQ(Placeholder, Sources->GetPlaceholderLogicID());
    EXPECT_EQ(Placeholder->GetFlags(), 4u);
    EXPECT_EQ(Placeholder->GetParent(), static_cast<IBlockObject*>(&Fct(0)));
    // The logic-sources window's destination: the first source while there is one.
    auto* Dest = static_cast<EC_ns::IVAQLogicTreeDest*>(Sources->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID));
    ASSERT_NE(Dest, nullptr);
    EXPECT_EQ(Dest->GetLogicIDDest(), static_cast<ILogicID*>(&Fct(0).Sources()[0]));

    // The chosen value comes back through the drag object of 100: onto the edited source it replaces its value,
    // onto no row it is a new source.
    AddSource(Fct(1), LogicOf(0));
    TLogicID& Chosen = Fct(1).Sources()[0];
    SelectRows(*Sources, {1});
    RunAction(*Sources, SourceSelect);
    Parameters = reinterpret_cast<TVAQEditCtrlDragObject*>(App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)->WParam);
    for (int32_t Row : {1, -1}) {
        Parameters->ClearDragSrcObjs();
        Parameters->AddDragSrcObj(&Chosen);
        Parameters->DropRow = Row;
        Sources->InitDragObject(Parameters);
        ASSERT_TRUE(Parameters->Accepted) << Row;
        EXPECT_TRUE(Sources->DoDrop(Parameters)) << Row;
    }
    // A replaced source keeps its flank.
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(1), LogicOf(0) | 1u << 22, LogicOf(0)}));

    ShowSources(1);
    EXPECT_EQ(Dest->GetLogicIDDest(), static_cast<ILogicID*>(&Fct(1).Sources()[0]));
    ShowSources(2);
    EXPECT_EQ(Dest->GetLogicIDDest(), static_cast<ILogicID*>(Sources->GetPlaceholderLogicID()));
    // The picker may still hold the first function's placeholder as its destination: it outlives the change of
    // function, still that function's; the new function has its own.
    EXPECT_NE(Sources->GetPlaceholderLogicID(), Placeholder);
    EXPECT_EQ(Sources->GetPlaceholderLogicID()->GetParent(), static_cast<IBlockObject*>(&Fct(2)));
    EXPECT_EQ(Placeholder->GetFlags(), 4u);
    EXPECT_EQ(Placeholder->GetParent(), static_cast<IBlockObject*>(&Fct(0)));
    ShowSources(0);
    EXPECT_EQ(Sources->GetPlaceholderLogicID()->GetParent(), static_cast<IBlockObject*>(&Fct(0)));
}

// Drops: onto the drop-target row a new source (step "Add"), onto a source its value replaced (step "Modify Logic
// Fct Source"); at the device total only the replacement; values the target cannot take, two values, other objects
// and drags from this very view are refused.
TEST_F(LogicFctTest, DropsAddOrReplaceASourceInOneStep) {
    ListFunctions(3);
    AddSource(Fct(1), LogicOf(0));
    AddSource(Fct(1), LogicOf(2));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", 4);
    ShowSources(0);
    TLogicID& Carried = Fct(1).Sources()[1];

    size_t Steps = UndoSteps();
    ASSERT_TRUE(Drop(DragOf({&Carried}, Sources->GetObjectCount() - 1)));
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(2)}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Add");

    AddSource(Fct(0), LogicOf(1));
    Sources->UpdateObjectsList();
    Steps = UndoSteps();
    ASSERT_TRUE(Drop(DragOf({&Fct(1).Sources()[0]}, 1)));
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(2), LogicOf(0)}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Modify Logic Fct Source");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(2), LogicOf(1)}));

    // The total is at 4 now.
    Sources->UpdateObjectsList();
    const int32_t DropRow = Sources->GetObjectCount() - 1;
    TVAQEditCtrlDragObject* Drag = DragOf({&Carried}, DropRow);
    Sources->InitDragObject(Drag);
    EXPECT_FALSE(Drag->Accepted) << "no room for a new source";
    Drag = DragOf({&Carried}, 0);
    Sources->InitDragObject(Drag);
    EXPECT_TRUE(Drag->Accepted) << "a replacement needs no room";

    auto* Foreign = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Foreign, nullptr);
    SetDeviceLimit(*Foreign, u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV", 0);
    IBOBaseVector* ForeignFcts = dynamic_cast<ILogic*>(Foreign->GetLogic())->GetLogicFcts();
    Fill(*ForeignFcts, 1, u"Far");
    auto* FarFct = dynamic_cast<TLogicFct*>(ForeignFcts->GetByIndex(0));
    TLogicID FarValue(static_cast<IBlockObject*>(FarFct));
    static_cast<Bo_ns::THexNum<unsigned int>&>(FarValue).SetValue(FarFct->GetProvider().GetLogicID());
    ASSERT_FALSE(Fct(0).Sources()[0].IsAccepted(&FarValue, false)) << "the other console sends no logic";
    // Each drag object is made when its case runs: a controller has one drag object, made anew for each use.
    using TMake = std::function<TVAQEditCtrlDragObject*()>;
    const std::pair<TMake, const char*> Refused[] = {
        {[&] { return DragOf({&FarValue}, 0); }, "a value the source cannot take"},
        {[&] {
             return DragOf({&Fct(1).Sources()[0], &Carried}, 0);
         },
         "two values"},
        {[&] { return DragOf({&Fct(2)}, 0); }, "no logic id"},
        {[&] {
             SelectRows(*Sources, {0});
             TVAQEditCtrlDragObject* Own = Sources->GetDragObject(54);
             Own->DropRow = 1;
             return Own;
         },
         "from this very view"}};
    for (const auto& [Make, Why] : Refused) {
        TVAQEditCtrlDragObject* Each = Make();
        ASSERT_FALSE(Each->GetDragSrcObjs().empty()) << Why;
        Sources->InitDragObject(Each);
        EXPECT_FALSE(Each->Accepted) << Why;
        EXPECT_FALSE(Sources->DoDrop(Each)) << Why;
    }
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(2), LogicOf(1)}));
}

// 1326 follows each undo-recorded action; going away the controller asks the logic picker to let go of it.
TEST_F(LogicFctTest, TheSourcesTellTheApplicationOfActionsAndTheirEnd) {
    ListFunctions(2);
    AddSource(Fct(0), LogicOf(1));
    SetSourceLimit(10);
    ShowSources(0);
    const size_t Before = App->Count(EC_ns::VAQ_WM_EC_ACTION_DONE);
    ASSERT_TRUE(Drop(DragOf({&Fct(0).Sources()[0]}, Sources->GetObjectCount() - 1)));
    SelectRows(*Sources, {0});
    RunAction(*Sources, ecaDelete);
    EXPECT_EQ(SourceValues(Fct(0)), (std::vector<uint32_t>{LogicOf(1)}));
    ASSERT_EQ(App->Count(EC_ns::VAQ_WM_EC_ACTION_DONE), Before + 2);
    EXPECT_EQ(App->Last(EC_ns::VAQ_WM_EC_ACTION_DONE)->WParam,
              WPARAM(static_cast<EC_ns::IVAQEditController*>(Sources.get())));

    // The record lives only while the message is sent: read it there.
    void* Target = nullptr;
    LPARAM Kind = 0;
    HWND Reader = ::AllocateHWnd([&](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg == Vaqapp::VAQ_WM_UNLINK_PICKER) {
            Target = reinterpret_cast<Vaqapp::TPX5UnlinkRecord*>(W)->Target;
            Kind = L;
        }
        return 0;
    });
    App->SetMessageDispatching(Vaqapp::VAQ_WM_UNLINK_PICKER, Reader, true, true);
    EC_ns::IVAQEditController* Going = Sources.get();
    Sources.reset();
    ::DeallocateHWnd(Reader);
    EXPECT_EQ(Target, static_cast<void*>(Going));
    EXPECT_EQ(Kind, 2);
}

// The edges of the data: 10,000 sources, the listed function deleted while shown (through the list and through the
// release of the object), and a dragged value deleted before the drop.
TEST_F(LogicFctTest, EdgesOfTheSourcesGiveDefinedListsAndRefusedDrops) {
    ListFunctions(3);
    for (uint32_t I = 0; I < 10000; ++I)
        AddSource(Fct(2), I % 2 == 0 ? LogicOf(0) : 0xFFC0FFFF);
    SetSourceLimit(-1);
    ShowSources(2);
    ASSERT_EQ(Sources->GetObjectCount(), 10001);
    EXPECT_EQ(Sources->GetCellText(Sources->GetObjectAt(9999), 0), u"10000");
    EXPECT_FALSE(Sources->GetCellText(Sources->GetObjectAt(9999), 2).empty());

    // A dragged value that its list removed before the drop.
    auto Donor = Make<TEditControllerLogicFctSrc>(TEditControllerLogicFctSrc::Kind);
    AddSource(Fct(1), LogicOf(0));
    AddSource(Fct(1), LogicOf(2));
    Donor->SetContext(Fct(1).GetSources()->GetBlockObjectIntf2());
    SelectRows(*Donor, {1});
    TVAQEditCtrlDragObject* Stale = Donor->GetDragObject(ecaAdd);
    ASSERT_EQ(Stale->GetDragSrcObjs().size(), 1u);
    ASSERT_TRUE(Donor->ExecuteAction(ecaDelete, nullptr));
    ASSERT_EQ(Fct(1).Sources().Size(), 1u);
    ASSERT_EQ(Stale->GetDragSrcObjs().size(), 1u) << "the drag object still carries the removed value";
    ShowSources(0);
    Stale->DropRow = Sources->GetObjectCount() - 1;
    Sources->InitDragObject(Stale);
    EXPECT_FALSE(Stale->Accepted);
    EXPECT_FALSE(Sources->DoDrop(Stale));
    EXPECT_EQ(Fct(0).Sources().Size(), 0u);

    // The function deleted through the list while its sources (and its placeholder) are shown.
    ASSERT_NE(Sources->GetLogicIDDest(), nullptr);
    Donor->SetContext(nullptr);
    SelectRows(*List, {0});
    RunAction(*List, ecaDelete);
    EXPECT_EQ(Functions->Size(), 2u);
    EXPECT_EQ(Sources->GetContext(), nullptr);
    EXPECT_EQ(Sources->GetLogicIDDest(), nullptr);

    // The function deleted after the framework's release of it.
    ShowSources(0);
    ASSERT_NE(Sources->GetLogicIDDest(), nullptr);
    IBlockObject* Going = &Fct(0);
    Sources->DropReferencesBelow(Going);
    List->DropReferencesBelow(Going);
    Functions->Delete(Going);
    EXPECT_EQ(Sources->GetContext(), nullptr);
    EXPECT_EQ(Sources->GetLogicIDDest(), nullptr);
    EXPECT_EQ(Sources->GetObjectCount(), 0);
}

} // namespace logicfctsrccontrollertests
