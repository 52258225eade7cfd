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
