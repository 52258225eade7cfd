// The signal list: its rows and their texts, the header, the drops and actions, in-place editing, the rename path,
// the sort, and the rebuilds after the fader channels' adds and deletes.
#include "SignalsTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

namespace signalstest {

using EC_ns::TVAQEditCtrlDragObject;

// ---- fill

TEST_F(SignalsTest, WithoutContextDeviceTheListIsEmptyAndTheHeaderHidden) {
    Make(nullptr);
    Ctrl->SetContext(nullptr);
    Ctrl->UpdateObjectsList();
    EXPECT_EQ(Ctrl->GetObjectCount(), 0);
    ASSERT_FALSE(TSignalsVisualizer::Layouts.empty());
    const EC_ns::TECTreeLayout& Last = TSignalsVisualizer::Layouts.back();
    EXPECT_FALSE(Last.HeaderVisible);
    EXPECT_EQ(Last.HeaderHeight, 1);
    EXPECT_TRUE(Last.Columns.empty());
}

TEST_F(SignalsTest, TheUnitsSignalsAreListedAtOnceInOneBundleAndFilledByTheJobs) {
    Make();
    ASSERT_EQ(Ctrl->GetObjectCount(), 7);
    const uint32_t Bundle = Ctrl->GetInitBundle();
    EXPECT_NE(Bundle, 0u);
    for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row) {
        EXPECT_EQ(Ctrl->GetRow(Row)->Entry.name, u"IOUnitSignal");
        EXPECT_EQ(Ctrl->NodeAt(Row)->RowKind, 4);
    }
    WaitJobs();
    for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
        EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Ctrl->NodeAt(Row)), uint32_t(sigDone)) << Row;
    // Texts: label, name, stereo, source, mute; row state 1 for inputs.
    struct TCase {
        const char16_t* Name;
        const char16_t* Stereo;
        uint32_t State;
    };
    for (const TCase& Case : {TCase{u"Mic 1", u"Mono", 1}, TCase{u"Stream In", u"Mono", 1}, TCase{u"Out 1", u"Mono", 0},
                              TCase{u"Out 3-4", u"Stereo", 0}, TCase{u"Door", u"", 1}, TCase{u"Lamp", u"", 0}}) {
        const int32_t Row = RowOf(Case.Name);
        ASSERT_GE(Row, 0) << std::string(UnicodeString(Case.Name).ToUtf8());
        EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 3), Case.Stereo);
        EXPECT_EQ(Ctrl->GetRowState(Row), Case.State);
        EXPECT_FALSE(Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 1).empty());
        EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 4), u"");
    }
}

TEST_F(SignalsTest, SourceMuteAndTheOutputLogicsSourceShowInTheirColumns) {
    TIOChannel* Out = Channel(u"Out 1");
    ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 0));
    ASSERT_TRUE(Out->SetMuteLogic(3, true));
    TLogicID* LampSource = TLogicID::GetLogicIDProperty(Lamp(), u"Source");
    ASSERT_NE(LampSource, nullptr);
    Make();
    WaitJobs();
    IVAQEditObject* Row = Ctrl->GetObjectAt(RowOf(u"Out 1"));
    EXPECT_EQ(Ctrl->GetCellText(Row, 5), Out->AsPropertyManager()->GetPropText(u"Source", nullptr, u""));
    EXPECT_FALSE(Ctrl->GetCellText(Row, 5).empty());
    EXPECT_EQ(Ctrl->GetCellText(Row, 2), Out->GetName());
    EXPECT_EQ(Ctrl->GetCellText(Row, 6), u"*");
    EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Out 2")), 6), u"");
    // An output logic without source: no text, no picture.
    EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Lamp")), 5), u"");
    EXPECT_EQ(Ctrl->GetIndexHook(Ctrl->GetObjectAt(RowOf(u"Lamp")), 4), -1);
    EXPECT_EQ(Ctrl->GetIndexHook(Row, 4), -1);
}

// ---- the header

TEST_F(SignalsTest, TheHeaderHasSevenColumnsAndTheListsLook) {
    Make();
    ASSERT_FALSE(TSignalsVisualizer::Layouts.empty());
    const EC_ns::TECTreeLayout& Layout = TSignalsVisualizer::Layouts.back();
    struct TCol {
        const char16_t* Caption;
        int32_t Width;
        bool Visible;
    };
    const TCol Expected[] = {
        {u"Tag", 30, false}, {u"Original Label", 100, true}, {u"Label", 100, true}, {u"Stereo", 50, true},
        {u"Info", 30, true}, {u"Source", 100, true},         {u"Mute", 100, true}};
    ASSERT_EQ(Layout.Columns.size(), 7u);
    for (size_t Index = 0; Index < 7; ++Index) {
        EXPECT_EQ(Layout.Columns[Index].Caption, Expected[Index].Caption);
        EXPECT_EQ(Layout.Columns[Index].Width, Expected[Index].Width);
        EXPECT_EQ(Layout.Columns[Index].Visible, Expected[Index].Visible);
        EXPECT_FALSE(Layout.Columns[Index].AllowClick);
    }
    EXPECT_FALSE(Layout.Columns[0].Resizable);
    EXPECT_FALSE(Layout.Columns[6].AllowFocus);
    EXPECT_TRUE(Layout.Columns[3].DropMark);
    EXPECT_FALSE(Layout.Columns[5].DropMark);
    EXPECT_EQ(Layout.HeaderHeight, 17);
    EXPECT_TRUE(Layout.HeaderVisible);
    EXPECT_EQ(Layout.Color, Platform::TColor(12836838));
    EXPECT_EQ(Layout.Color & 0xFF, 230u);
    EXPECT_EQ((Layout.Color >> 8) & 0xFF, 223u);
    EXPECT_EQ((Layout.Color >> 16) & 0xFF, 195u);
    EXPECT_TRUE(Layout.FullRowSelect && Layout.RightClickSelect && Layout.Editable);
    EXPECT_FALSE(Layout.TreeLines);
    ASSERT_EQ(Layout.Pictures.size(), 5u);
    EXPECT_EQ(Layout.Pictures[1].Name, u"LOGIC_FLANK_HIGH");
    EXPECT_EQ(Layout.Pictures[4].Name, u"LOGIC_FLANK_FALLING");
    for (const EC_ns::TECTreePicture& Picture : Layout.Pictures) {
        ASSERT_GT(Picture.PNG.size(), 8u);
        EXPECT_EQ(Picture.PNG[1], 'P');
        EXPECT_EQ(Picture.TransparentColor, Platform::TColor(0xFFFFFF));
    }
}

} // namespace signalstest

namespace signalstest {

// ---- drops

TEST_F(SignalsTest, DropsAreAcceptedOnOutputsStreamInputsAndOutputLogicsOnly) {
    Make();
    TLogicID Logic(0x01000005u, 0);
    struct TCase {
        const char16_t* Target;
        bool Audio;
        bool Accepted;
        int32_t Action;
    };
    for (const TCase& Case :
         {TCase{u"Out 1", true, true, 175}, TCase{u"Stream In", true, true, 179}, TCase{u"Mic 1", true, false, 0},
          TCase{u"Lamp", false, true, 176}, TCase{u"Door", false, false, 0}}) {
        TVAQEditCtrlDragObject& D = Drag(0);
        D.Reset();
        D.AddDragSrcObj(Case.Audio ? static_cast<IVAQEditObject*>(dynamic_cast<TAudioID*>(SourceID(0)))
                                   : static_cast<IVAQEditObject*>(&Logic));
        D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(Case.Target))));
        Ctrl->AcceptDrop(&D);
        EXPECT_EQ(D.Accepted, Case.Accepted) << std::string(UnicodeString(Case.Target).ToUtf8());
        EXPECT_EQ(D.ActionID, Case.Action) << std::string(UnicodeString(Case.Target).ToUtf8());
    }
    // Two sources, or none: refused.
    for (int Sources : {0, 2}) {
        TVAQEditCtrlDragObject& D = Drag(0);
        D.Reset();
        for (int Index = 0; Index < Sources; ++Index)
            D.AddDragSrcObj(dynamic_cast<TAudioID*>(SourceID(uint32_t(Index))));
        D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(u"Out 1"))));
        EXPECT_FALSE(Ctrl->AcceptDragObject(&D));
        EXPECT_FALSE(D.Accepted);
    }
}

// Drops the audio id on the row with the side parameters (0 none, 1 left, 2 right).
void DropAudio(SignalsTest& T, TVAQEditCtrlIOUnitSignals& Ctrl, EC_ns::TVAQEditCtrlDragObject& D, IAudioID* ID,
               int32_t Row, int Side) {
    D.Reset();
    D.AddDragSrcObj(dynamic_cast<TAudioID*>(ID));
    D.GetDragHitObjs().push_back(TListObject(Ctrl.GetObjectAt(Row)));
    if (Side == 1)
        D.SetParameter(u"LEFTSOURCE", true);
    if (Side == 2)
        D.SetParameter(u"RIGHTSOURCE", true);
    EXPECT_TRUE(Ctrl.ExecuteAction(175, &D));
}

TEST_F(SignalsTest, AnAudioSourceOnAMonoOutputSetsSideZero) {
    Make();
    DropAudio(*this, *Ctrl, Drag(175), SourceID(0), RowOf(u"Out 1"), 0);
    IAudioID* Set = Channel(u"Out 1")->GetSubChannelSource(0);
    ASSERT_NE(Set, nullptr);
    EXPECT_EQ(Set->GetAudioIDValue(), SourceID(0)->GetAudioIDValue());
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER), 0u);
    EXPECT_EQ(Proj().Steps.Count(u"Set Audio-Source to Output-Channel"), 0u); // the step is the controller's own
}

TEST_F(SignalsTest, AnAudioSourceOnAStereoOutputFollowsTheSidesAndTheHalves) {
    // The source card's inputs: mono at 0, a stereo pair at 2-3.
    struct TCase {
        const char* Name;
        uint32_t Offset;
        uint32_t Sub;
        int Side;
        bool RouteRightFirst;
        bool Reset;
        int64_t Left;  // expected offset of side 0 (-1 none)
        int64_t Right; // expected offset of side 1 (-1 none)
    };
    const TCase Cases[] = {
        {"mono id, no side: on both", 0, 0, 0, false, true, 0, 0},
        {"mono id, left: side 0", 0, 0, 1, false, true, 0, -1},
        {"pair, no side: left and right halves", 2, 1, 0, false, false, 2, 3},
        {"left half, left: both halves", 2, 0, 1, false, false, 2, 3},
        {"left half, left, side 1 routed: side 0 only", 2, 0, 1, true, false, 2, 0},
        {"right half, left: side 0 only", 2, 1, 1, false, false, 3, -1},
        {"right half, right: both halves", 2, 1, 2, false, false, 2, 3},
    };
    for (const TCase& Case : Cases) {
        Make();
        TIOChannel* Out = Channel(u"Out 3-4");
        TAudioID Unset(0u, AudioIDBits::FlagSilent);
        Out->SetSubChannelSource(&Unset, 0);
        Out->SetSubChannelSource(&Unset, 1);
        if (Case.RouteRightFirst) {
            ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 1));
        }
        App->Messages.clear();
        DropAudio(*this, *Ctrl, Drag(175), SourceID(Case.Offset, Case.Sub), RowOf(u"Out 3-4"), Case.Side);
        auto Routed = [&](uint32_t Sub) -> uint32_t {
            IAudioID* ID = Out->GetSubChannelSource(Sub);
            return ID != nullptr ? ID->GetAudioIDValue() & 0xFFFF7FFF : 0u;
        };
        const uint32_t Base = BaseOf(Source, false);
        auto Expect = [&](int64_t Offset) -> uint32_t {
            if (Offset < 0)
                return 0;
            const uint32_t Channel0 = Offset >= 2 ? 2 : uint32_t(Offset);
            return (ChannelWithID(Source, Base + Channel0)
                        ->GetAudioID(uint32_t(Offset) - Channel0)
                        ->GetAudioIDValue()) &
                   0xFFFF7FFF;
        };
        EXPECT_EQ(Routed(0), Expect(Case.Left)) << Case.Name;
        EXPECT_EQ(Routed(1), Expect(Case.Right)) << Case.Name;
        EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER), Case.Reset ? 1u : 0u) << Case.Name;
        if (Case.Reset) {
            const auto* Sent = App->Last(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
            EXPECT_EQ(Sent->WParam, 0u);
            EXPECT_EQ(reinterpret_cast<IAudioID*>(Sent->LParam), static_cast<IAudioID*>(GetEmptyAudioID()));
        }
        Ctrl.reset();
    }
}

} // namespace signalstest

namespace signalstest {

// ---- 176 to 180

TEST_F(SignalsTest, ALogicSourceIsSetOnTheOutputLogic) {
    Make();
    TLogicID Dragged(0x01000007u, 0);
    TVAQEditCtrlDragObject& D = Drag(176);
    D.Reset();
    D.AddDragSrcObj(&Dragged);
    D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(u"Lamp"))));
    EXPECT_TRUE(Ctrl->ExecuteAction(176, &D));
    TLogicID* Source = TLogicID::GetLogicIDProperty(Lamp(), u"Source");
    EXPECT_EQ(Source->GetValue() & TLogicID::AddressPartMask, 0x01000007u);
    // Its row shows the flank picture of the source.
    EXPECT_EQ(Ctrl->GetIndexHook(Ctrl->GetObjectAt(RowOf(u"Lamp")), 4),
              TVAQEditCtrlIOUnitSignals::FlankImageBase + Source->GetFlank());
    // An unknown source is no valid one: a "Source" written through the rows is cleared again.
    TListObject Row(Ctrl->GetObjectAt(RowOf(u"Lamp")));
    Ctrl->SelectIndex(RowOf(u"Lamp"));
    EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Ctrl.get(), 0x01000009u, u"Source");
    EXPECT_FALSE(Source->IsAssigned());
}

TEST_F(SignalsTest, StereoSwitchJoinsAFreePairOnceAndRebuildsTheRows) {
    Make();
    const int32_t Before = Ctrl->GetObjectCount();
    auto Switch = [&](const char16_t* Name, bool On) {
        TVAQEditCtrlDragObject& D = Drag(177);
        D.Reset();
        D.AddDragSrcObj(Ctrl->GetObjectAt(RowOf(Name)));
        D.SetParameter(u"StereoON", On);
        return Ctrl->ExecuteAction(177, &D);
    };
    EXPECT_TRUE(Switch(u"Out 1", true));
    EXPECT_EQ(Channel(u"Out 1")->GetAudioFormat(), 1u);
    EXPECT_EQ(Ctrl->GetObjectCount(), Before - 1); // the partner's row went
    EXPECT_EQ(Ctrl->GetInitBundle() != 0, true);
    // The same state again changes nothing.
    const uint32_t Bundle = Ctrl->GetInitBundle();
    Proj().Steps.Captions.clear();
    EXPECT_TRUE(Switch(u"Out 1", true));
    EXPECT_EQ(Ctrl->GetObjectCount(), Before - 1);
    EXPECT_TRUE(Proj().Steps.Captions.empty());
    EXPECT_NE(Ctrl->GetInitBundle(), Bundle); // the rows were built anew after the jobs were cancelled
}

TEST_F(SignalsTest, MuteLogicsAreSetAndClearedOnTheSelectedChannels) {
    TIOChannel* Out = Channel(u"Out 1");
    ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 0));
    Make();
    WaitJobs();
    const int32_t Row = RowOf(u"Out 1");
    for (bool On : {true, false}) {
        Ctrl->ClearSelection();
        Ctrl->SelectIndex(Row);
        auto* D = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(&Drag(178));
        ASSERT_NE(D, nullptr);
        D->Index = 2;
        D->TagFlag = On ? 1 : 0;
        EXPECT_TRUE(Ctrl->ExecuteAction(178, D));
        bool SourceSet = false;
        EXPECT_EQ(Out->GetMuteLogics(SourceSet), On ? 4u : 0u);
        WaitJobs();
        EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Out 1")), 6), On ? u"*" : u"");
    }
}

TEST_F(SignalsTest, StreamSubscriptionTakesTheTextOrTheDraggedIdsText) {
    Make();
    TIOChannel* Stream = Channel(u"Stream In");
    TVAQEditCtrlDragObject& D = Drag(179);
    D.Reset();
    D.SetParameter(u"STREAM_SOURCE", u"Studio A");
    D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(u"Stream In"))));
    EXPECT_TRUE(Ctrl->ExecuteAction(179, &D));
    EXPECT_EQ(Stream->GetDefaultSubscr(), u"Studio A");
    EXPECT_TRUE(D.GetDragHitObjs().empty());
    D.Reset();
    D.AddDragSrcObj(dynamic_cast<TAudioID*>(SourceID(0)));
    D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(u"Stream In"))));
    EXPECT_TRUE(Ctrl->ExecuteAction(179, &D));
    EXPECT_EQ(Stream->GetDefaultSubscr(), SourceID(0)->GetAudioIDText().substr(0, 127));
    // A 64 KiB text is taken as the channel keeps it, and nothing breaks.
    D.Reset();
    D.SetParameter(u"STREAM_SOURCE", UnicodeString(std::u16string(65536, u'x')));
    D.GetDragHitObjs().push_back(TListObject(Ctrl->GetObjectAt(RowOf(u"Stream In"))));
    EXPECT_TRUE(Ctrl->ExecuteAction(179, &D));
}

TEST_F(SignalsTest, TheUndoCaptionsOfTheActions) {
    Make();
    const std::pair<int32_t, const char16_t*> Captions[] = {{175, u"Set Audio-Source to Output-Channel"},
                                                            {176, u"Set Logic-Source to Output-Logic"},
                                                            {177, u"Change Channel Stereo"},
                                                            {178, u"Set MuteLogics on Outputroutings"},
                                                            {179, u"Set Stream subscription"}};
    for (const auto& [ID, Caption] : Captions)
        EXPECT_EQ(Ctrl->GetActionTypeName(ID), Caption);
    // Without a parameter object nothing runs.
    EXPECT_FALSE(Ctrl->ExecuteAction(175, nullptr));
}

TEST_F(SignalsTest, ADoubleClickOnTheSourceColumnShowsTheSource) {
    TIOChannel* Out = Channel(u"Out 1");
    ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 0));
    TLogicID* LampSource = TLogicID::GetLogicIDProperty(Lamp(), u"Source");
    LampSource->SetValue(0x01000007u);
    Make();
    WaitJobs();
    Ctrl->DoRowDblClick(RowOf(u"Lamp"), 5);
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER), 1u);
    EXPECT_EQ(reinterpret_cast<ILogicID*>(App->Last(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER)->LParam),
              static_cast<ILogicID*>(LampSource));
    Ctrl->DoRowDblClick(RowOf(u"Out 1"), 5);
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER), 1u);
    EXPECT_EQ(reinterpret_cast<IAudioID*>(App->Last(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER)->LParam)->GetAudioIDValue(),
              SourceID(0)->GetAudioIDValue());
    // An input logic, another column, no row: nothing.
    Ctrl->DoRowDblClick(RowOf(u"Door"), 5);
    Ctrl->DoRowDblClick(RowOf(u"Out 1"), 2);
    Ctrl->DoRowDblClick(-1, 5);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER) + App->Count(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER), 2u);
}

// ---- in place

TEST_F(SignalsTest, TheLabelEditorRenamesThroughTheRenamePath) {
    Make();
    const int32_t Row = RowOf(u"Mic 1");
    ASSERT_TRUE(Ctrl->DoEditing(Row, 2));
    const EC_ns::TECInplaceEditor Editor = Ctrl->DoCreateEditor(Row, 2);
    EXPECT_EQ(Editor.Kind, EC_ns::TECInplaceEditor::iekText);
    EXPECT_EQ(Editor.MaxLength, 16);
    EXPECT_EQ(Editor.Initial, Channel(u"Mic 1")->GetName());
    EXPECT_FALSE(Ctrl->DoEditing(Row, 1));
    EXPECT_FALSE(Ctrl->DoEditing(Row, 5));
    EC_ns::TECInplaceResult Result;
    Result.Text = u"Presenter";
    Ctrl->DoEditChanged(Row, 2, Result);
    EXPECT_EQ(Channel(u"Mic 1")->GetName(), u"Presenter");
    EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Mic 1")), 2), u"Presenter");
    // A logic's label.
    Ctrl->DoEditChanged(RowOf(u"Door"), 2, EC_ns::TECInplaceResult{u"Front door", 0, -1});
    EXPECT_EQ(Door()->AsPropertyManager()->GetPropText(u"Label", nullptr, u""), u"Front door");
}

TEST_F(SignalsTest, TheStereoEditorNeedsAChoiceAndTheFormatOption) {
    Make();
    // Out 1 is mono with a free partner and a routed I/O type that offers the format.
    const int32_t Row = RowOf(u"Out 1");
    ASSERT_TRUE(Ctrl->DoEditing(Row, 3));
    const EC_ns::TECInplaceEditor Editor = Ctrl->DoCreateEditor(Row, 3);
    ASSERT_EQ(Editor.Kind, EC_ns::TECInplaceEditor::iekList);
    ASSERT_EQ(Editor.Items.size(), 2u);
    EXPECT_EQ(Editor.Items[1].Text, u"Stereo");
    EXPECT_EQ(Editor.Selected, 0);
    EXPECT_EQ(Ctrl->DoCreateEditor(RowOf(u"Out 3-4"), 3).Selected, 1);
    // Out 2 has no free partner after it; the microphone's I/O type offers no format.
    EXPECT_FALSE(Ctrl->DoEditing(RowOf(u"Out 2"), 3));
    EXPECT_FALSE(Ctrl->DoEditing(RowOf(u"Mic 1"), 3));
    EC_ns::TECInplaceResult Result;
    Result.Index = 1;
    Ctrl->DoEditChanged(Row, 3, Result);
    EXPECT_EQ(Channel(u"Out 1")->GetAudioFormat(), 1u);
}

TEST_F(SignalsTest, ARenameSelectsTheNextRowAndOpensItsLabelEditorWhenTheSettingSaysSo) {
    for (int32_t Setting : {1, 0}) {
        Make();
        Ctrl->OnGetAutoSelectNext = [Setting] { return Setting; };
        TSignalsVisualizer::Edits.clear();
        const int32_t Row = RowOf(u"Mic 1");
        Ctrl->DoEditChanged(Row, 2, EC_ns::TECInplaceResult{u"Host", 0, -1});
        Platform::ProcessMessages();
        std::vector<int32_t> Selected;
        Ctrl->GetSelectionIndices(Selected);
        ASSERT_EQ(Selected.size(), 1u);
        if (Setting > 0) {
            EXPECT_EQ(Selected[0], Row + 1);
            ASSERT_EQ(TSignalsVisualizer::Edits.size(), 1u);
            EXPECT_EQ(TSignalsVisualizer::Edits[0], std::make_pair(Row + 1, 2));
        } else {
            EXPECT_EQ(Selected[0], Row);
            EXPECT_TRUE(TSignalsVisualizer::Edits.empty());
        }
        Ctrl.reset();
    }
}

TEST_F(SignalsTest, TheEditMessageWithAColumnOutOfRangeOpensNothing) {
    Make();
    Ctrl->SelectIndex(0);
    for (LPARAM Column : {LPARAM(99), LPARAM(-1), LPARAM(1)}) {
        ::SendMessage(Ctrl->GetMessageWindow(), VAQ_WM_IOSIG_EDIT_CELL, 0, Column);
        EXPECT_TRUE(TSignalsVisualizer::Edits.empty());
    }
}

// ---- the sort

TEST_F(SignalsTest, RunsOfChannelsOutOfTheirDisplayOrderAreSorted) {
    Make();
    TObjectsList Rows(nullptr, u"Rows");
    // The outputs in the order 2, 1, 3 by their display order, then a logic that ends the run.
    const char16_t* Names[] = {u"Out 1", u"Out 2", u"Out 3-4", u"Lamp"};
    const uint32_t Orders[] = {2, 1, 3};
    for (size_t Index = 0; Index < 3; ++Index) {
        TVAQPropertyInfoTypesEx Info[] = {PropHeld(u"DisplayOrder", ttypUInt32)};
        Bo_ns::IVAQPropertyManager* Props = Channel(Names[Index])->AsPropertyManager();
        Props->AddProperties(Info, 1, u"__FIXED_PROP__");
        Props->SetPropData(u"DisplayOrder", TVAQPropertyData(Orders[Index]));
    }
    for (const char16_t* Name : Names)
        Rows.push_back(TListObject(Ctrl->GetObjectAt(RowOf(Name))));
    Ctrl->Sort(Rows);
    auto Order = [&] {
        std::vector<UnicodeString> Texts;
        for (const TListObject& Entry : Rows)
            Texts.push_back(Ctrl->GetCellText(Entry.GetEditObject(), 1));
        return Texts;
    };
    std::vector<UnicodeString> Sorted = Order();
    EXPECT_NE(Sorted[0].find(u"Out 2"), std::u16string::npos);
    EXPECT_NE(Sorted[1].find(u"Out 1"), std::u16string::npos);
    EXPECT_NE(Sorted[3].find(u"Lamp"), std::u16string::npos);
    // In order: untouched.
    Ctrl->Sort(Rows);
    Channel(u"Out 2")->AsPropertyManager()->SetPropData(u"DisplayOrder", TVAQPropertyData(uint32_t(1)));
    EXPECT_EQ(Order(), Sorted);
}

// Inputs and outputs of one unit are runs of their own, whether the rows are the list's rows or the channels
// themselves: an output numbered 1 after two inputs numbered 1 and 2 is in its order.
TEST_F(SignalsTest, InputsAndOutputsOfAUnitAreSortedAsRunsOfTheirOwn) {
    Make();
    const std::pair<const char16_t*, uint32_t> Orders[] = {{u"Mic 1", 1}, {u"Stream In", 2}, {u"Out 1", 1}};
    for (const auto& [Name, Order] : Orders) {
        TVAQPropertyInfoTypesEx Info[] = {PropHeld(u"DisplayOrder", ttypUInt32)};
        Bo_ns::IVAQPropertyManager* Props = Channel(Name)->AsPropertyManager();
        Props->AddProperties(Info, 1, u"__FIXED_PROP__");
        Props->SetPropData(u"DisplayOrder", TVAQPropertyData(Order));
    }
    for (const bool ListRows : {true, false}) {
        TObjectsList Rows(nullptr, u"Rows");
        for (const auto& [Name, Order] : Orders)
            Rows.push_back(ListRows ? TListObject(Ctrl->GetObjectAt(RowOf(Name)))
                                    : TListObject(static_cast<IVAQEditObject*>(Channel(Name))));
        std::vector<IVAQEditObject*> Before;
        for (const TListObject& Entry : Rows)
            Before.push_back(Entry.GetEditObject());
        Ctrl->Sort(Rows);
        for (size_t Index = 0; Index < Before.size(); ++Index)
            EXPECT_EQ(Rows[Index].GetEditObject(), Before[Index]) << (ListRows ? "list rows" : "channels") << Index;
    }
}

// ---- rebuilds for the fader channels, and the end

class TFaderChsController : public EC_ns::TVAQEditControllerBase {
public:
    using TVAQEditControllerBase::TVAQEditControllerBase;
    uint32_t GetControllerKind() override { return EditControllerFaderChsKind; }
    bool DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject*, bool& Handled, bool&) override {
        Handled = true;
        if (Observer)
            Observer();
        return true;
    }
    std::function<void()> Observer;
};

TEST_F(SignalsTest, AFaderChannelAddEmptiesTheRowsUnderALockAndRebuildsThemWhenDone) {
    Make();
    TFaderChsController Faders(nullptr, nullptr);
    Faders.Initialize();
    Faders.SetEditMode(EC_ns::cmEdit);
    ASSERT_TRUE(
        EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Faders, Ctrl.get(), true, EC_ns::surDoneAction, {EC_ns::ecaAdd}));
    const uint32_t Bundle = Ctrl->GetInitBundle();
    bool Locked = false;
    int32_t Rows = -1;
    Faders.Observer = [&] {
        Locked = Ctrl->IsGUILocked();
        Rows = Ctrl->GetObjectCount();
    };
    Faders.ExecuteAction(EC_ns::ecaAdd, Faders.GetDragObject(EC_ns::ecaAdd));
    EXPECT_TRUE(Locked);
    EXPECT_EQ(Rows, 0);
    EXPECT_FALSE(Ctrl->IsGUILocked());
    EXPECT_EQ(Ctrl->GetObjectCount(), 7);
    EXPECT_NE(Ctrl->GetInitBundle(), Bundle);
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Faders, Ctrl.get(), false, 0);
}

TEST_F(SignalsTest, TheEndTellsThePickersTwice) {
    Make();
    Ctrl.reset();
    std::vector<LPARAM> Sent;
    for (const auto& Message : App->Messages)
        if (Message.Msg == Vaqapp::VAQ_WM_UNLINK_PICKER)
            Sent.push_back(Message.LParam);
    EXPECT_EQ(Sent, (std::vector<LPARAM>{1, 2}));
    EXPECT_EQ(App->ReleasedCount, 1);
}

} // namespace signalstest

namespace signalstest {

// ---- bad input

TEST_F(SignalsTest, OddProjectDataIsListedWithoutHarm) {
    TIOChannel* Out = Channel(u"Out 1");
    ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 0));
    // A mute mask of every bit, labels of a lone surrogate and of 64 KiB, a logic source of no provider.
    IOutputRouting* Routing = Out->GetOutputRouting(0);
    Routing->GetRoutingPXObject()->AsPropertyManager()->SetPropData(u"MuteLogics", TVAQPropertyData(uint8_t(0xFF)));
    const UnicodeString Surrogate(std::u16string(1, char16_t(0xD800)));
    Channel(u"Mic 1")->GetOwnLabel().SetText(Surrogate);
    Channel(u"Out 2")->GetOwnLabel().SetText(UnicodeString(std::u16string(65536, u'L')));
    TLogicID::GetLogicIDProperty(Lamp(), u"Source")->SetValue(0x7F00FFFFu);
    for (uint32_t Filter : {AllSignals, 0xFFFFFFFFu, 0u}) {
        Make();
        Ctrl->SetSignalFilter(Filter);
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            for (int32_t Column = -1; Column <= 7; ++Column) {
                Ctrl->GetCellText(Ctrl->GetObjectAt(Row), Column);
                Ctrl->GetIndexHook(Ctrl->GetObjectAt(Row), Column);
            }
        if (Filter == AllSignals) {
            EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Out 1")), 6), u"*");
            EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Mic 1")), 2), Channel(u"Mic 1")->GetName());
        }
        Ctrl.reset();
    }
}

} // namespace signalstest
