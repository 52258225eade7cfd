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
    for (const TCase& Case : {TCase{u"Out 1", true, true, 175}, TCase{u"Stream In", true, true, 179},
                              TCase{u"Mic 1", true, false, 0}, TCase{u"Lamp", false, true, 176},
                              TCase{u"Door", false, false, 0}}) {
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
        if (Case.RouteRightFirst)
            ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 1));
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
            return (ChannelWithID(Source, Base + Channel0)->GetAudioID(uint32_t(Offset) - Channel0)->GetAudioIDValue()) &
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
