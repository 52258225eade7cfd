// Tests of the snapshot storage position and snapshot channel mapping controllers: the rows a device's limit gives,
// the check boxes over the device's record 0 with their undo steps, the mapping's cells, its in-place editors and
// their writes, and a table of odd data that must give defined cells.
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlChMapping.h"
#include "VAQPXLogic/Mixer/CtrlChSnapPos.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <functional>

namespace snapshotmappingcontrollertests {

using namespace ctrltest;
using EC_ns::TECInplaceEditor;
using EC_ns::TECInplaceResult;
using TChannelIDs = Bo_ns::TBVVector<unsigned short>;

namespace {

class SnapshotMappingTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Records = Console->GetSnapshotPositionVector();
        ASSERT_NE(Records, nullptr);
        Channels = Console->GetSnapshotChannelVector();
        ASSERT_NE(Channels, nullptr);
    }

public:
    // Also used by the cases of the odd-data table.
    ISnapshotPosition* Record0() {
        IBlockObject* Found = Records->GetByID(0);
        return Found != nullptr ? dynamic_cast<ISnapshotPosition*>(Found) : nullptr;
    }
    std::vector<int32_t> Ticks(TVAQEditControllerBase& C) {
        std::vector<int32_t> Ticked;
        for (int32_t Row = 0; Row < C.GetObjectCount(); ++Row)
            if (C.GetCheckState(Row) == 2)
                Ticked.push_back(Row);
        return Ticked;
    }

    // Two mixers, the first with four fader channels, the second with three.
    void TwoMixers() {
        if (Console->GetVirtualMixerCount() < 2) {
            ASSERT_NE(Console->AddVirtualMixer(), nullptr);
        }
        Mixer0 = Console->GetVirtualMixerAt(0);
        Mixer1 = Console->GetVirtualMixerAt(1);
        uint32_t Next = 900;
        while (Mixer0->GetFaderChCount() < 4)
            ASSERT_NE(Mixer0->AddFaderChannel(Next++), nullptr);
        while (Mixer1->GetFaderChCount() < 3)
            ASSERT_NE(Mixer1->AddFaderChannel(Next++), nullptr);
    }
    uint16_t ChannelID(IVirtualMixer* Mixer, uint32_t Index) {
        return static_cast<uint16_t>(Mixer->GetFaderChAt(Index)->AsPXObject()->AsBlockObject()->GetID());
    }
    UnicodeString ChannelLabel(IVirtualMixer* Mixer, uint32_t Index) {
        return Mixer->GetFaderChAt(Index)->AsPXObject()->AsEditObject()->GetLabel();
    }
    // Count snapshot channels labelled "Map <n>", their entries all 0.
    void SnapshotChannels(uint32_t Count) {
        while (Channels->Size() > 0)
            Channels->Delete(Channels->GetByIndex(0));
        Fill(*Channels, Count, u"Map");
        for (uint32_t I = 0; I < Count; ++I)
            IDs(I).Resize(Console->GetVirtualMixerCount(), 0);
    }
    TChannelIDs& IDs(uint32_t Row) {
        auto* Channel = dynamic_cast<IMixerSnapshotChannel*>(Channels->GetByIndex(Row));
        return *dynamic_cast<TChannelIDs*>(Channel->GetChannelIDs());
    }
    static std::vector<int32_t> Values(const TECInplaceEditor& Editor) {
        std::vector<int32_t> Listed;
        for (const EC_ns::TECInplaceItem& Item : Editor.Items)
            Listed.push_back(Item.Value);
        return Listed;
    }

    IBOBaseVector* Records = nullptr;
    IBOBaseVector* Channels = nullptr;
    IVirtualMixer* Mixer0 = nullptr;
    IVirtualMixer* Mixer1 = nullptr;
};

} // namespace

// The device's limit gives the rows, whatever records it keeps; column 2 names what the device keeps at each
// position; a limit beyond one byte of row id is taken as 256 with a warning.
TEST_F(SnapshotMappingTest, PositionsAreTheDevicesLimit) {
    auto Made = Make<TEditControllerChSnapPos>(TEditControllerChSnapPos::Kind);
    ASSERT_NE(Made, nullptr);
    TEditControllerChSnapPos& C = *Made;
    EXPECT_EQ(C.GetKind(), 0x0112003Du);
    EXPECT_EQ(C.GetElementName(), u"Ch Snapshot Type");
    EXPECT_EQ(C.GetActionList().Count(), 0u);
    EXPECT_TRUE(C.IsActionEnabled(EC_ns::ecaMultiSelect));
    C.SetContext(Console->GetVirtualMixerAt(0)->AsMixerBlockObject());
    EXPECT_EQ(C.GetContext(), nullptr) << "only a device";

    // A second type allowed at position 3 only.
    auto* Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
    IBlockObject* Type = Global->GetSnapshotTypes()->Add(Bo_ns::InvalidIndex);
    Type->SetID(2, 0);
    dynamic_cast<IVAQEditObject*>(Type)->SetLabel(u"Studio");
    ASSERT_TRUE(Console->GetSnapshotPosition(2)->SetSetupAllowed(3, true));
    ASSERT_NE(Records->GetByID(1), nullptr);

    SetDeviceLimit(*Console, u"RESOURCE.MAX_CHANNEL_SETUPS", 8);
    C.SetContext(Console);
    ASSERT_EQ(C.GetObjectCount(), 8);
    EXPECT_EQ(C.GetLimit(), 8u);
    for (int32_t Row = 0; Row < 8; ++Row) {
        EXPECT_EQ(C.GetCellText(C.GetObjectAt(Row), 0), UnicodeString::FromUtf8(std::to_string(Row + 1)));
        EXPECT_EQ(C.GetCellText(C.GetObjectAt(Row), 1), u"");
        EXPECT_EQ(C.GetCheckType(Row), 2);
    }
    const UnicodeString Default =
        Global->GetSnapshotTypes()->GetByID(1) != nullptr
            ? dynamic_cast<IVAQEditObject*>(Global->GetSnapshotTypes()->GetByID(1))->GetLabel()
            : UnicodeString();
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(3), 2), Default + u", Studio");
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(4), 2), Default);
    // Row 1 stands for the device's record 1, the others for placeholders.
    EXPECT_EQ(dynamic_cast<IBlockObject*>(C.GetObjectAt(1)), Records->GetByID(1));
    EXPECT_TRUE(Ticks(C).empty()) << "no record 0 yet";

    vaqtest::TLogCapture Log(0x20005);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CHANNEL_SETUPS", 300);
    C.SetContext(nullptr);
    C.SetContext(Console);
    EXPECT_EQ(C.GetObjectCount(), 256);
    EXPECT_EQ(Log.With(u"taken as 256").size(), 1u);
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(255), 0), u"256");
}

// A toggle sets every selected row's position in record 0, made when missing and dropped once it allows nothing;
// each change is one undo step; nothing while the option flag is set.
TEST_F(SnapshotMappingTest, ChecksWriteRecordZeroOneStepEach) {
    auto Made = Make<TEditControllerChSnapPos>(TEditControllerChSnapPos::Kind);
    TEditControllerChSnapPos& C = *Made;
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CHANNEL_SETUPS", 8);
    C.SetContext(Console);
    ASSERT_EQ(Record0(), nullptr);
    const size_t Before = UndoSteps();

    SelectRows(C, {0, 2, 5});
    C.OnCheckStateChanged(2, 2);
    ASSERT_NE(Record0(), nullptr);
    EXPECT_EQ(Ticks(C), (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(LastUndoCaption(), u"Modify Ch Snapshot Storage Position");
    EXPECT_EQ(C.GetObjectCount(), 8);

    SelectRows(C, {2});
    C.OnCheckStateChanged(2, 0);
    EXPECT_EQ(Ticks(C), (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(UndoSteps(), Before + 2);

    C.SetOptionFlag(1);
    SelectRows(C, {0, 5});
    C.OnCheckStateChanged(0, 0);
    EXPECT_EQ(Ticks(C), (std::vector<int32_t>{0, 5}));
    C.SetOptionFlag(0);

    // Unticking the last allowed positions drops the record.
    C.OnCheckStateChanged(0, 0);
    EXPECT_EQ(Record0(), nullptr);
    EXPECT_TRUE(Ticks(C).empty());
    EXPECT_EQ(UndoSteps(), Before + 3);

    // A toggle that changes nothing leaves no step and no record.
    C.OnCheckStateChanged(0, 0);
    EXPECT_EQ(UndoSteps(), Before + 3);
    EXPECT_EQ(Record0(), nullptr);

    // Undone, the dropped record is back with its positions; undone again it has the three of the first step.
    ASSERT_TRUE(Undo());
    C.UpdateObjectsList();
    ASSERT_NE(Record0(), nullptr);
    EXPECT_EQ(Ticks(C), (std::vector<int32_t>{0, 5}));
    ASSERT_TRUE(Undo());
    C.UpdateObjectsList();
    EXPECT_EQ(Ticks(C), (std::vector<int32_t>{0, 2, 5}));
    ASSERT_TRUE(Undo());
    C.UpdateObjectsList();
    EXPECT_EQ(Record0(), nullptr);
    EXPECT_TRUE(Ticks(C).empty());
}

// The mapping's cells name each mixer's fader channel; column 0 is not edited, column 1 is a text of at most 16,
// the mixer columns list "(none)" and the channels no other row holds there, the row's own selected.
TEST_F(SnapshotMappingTest, MappingCellsAndTheirEditors) {
    TwoMixers();
    SnapshotChannels(3);
    IDs(0).Update(0, ChannelID(Mixer0, 0));
    IDs(1).Update(0, ChannelID(Mixer0, 1));
    IDs(1).Update(1, ChannelID(Mixer1, 2));
    IDs(2).Update(0, 9999);
    auto Made = Make<TEditControllerChMapping>(TEditControllerChMapping::Kind);
    ASSERT_NE(Made, nullptr);
    TEditControllerChMapping& C = *Made;
    EXPECT_EQ(C.GetKind(), 0x0112003Eu);
    EXPECT_EQ(C.GetElementName(), u"Channel Mapping");
    EXPECT_EQ(C.GetInterface(EC_ns::IVSTInplaceEdit::InterfaceID), static_cast<EC_ns::IVSTInplaceEdit*>(&C));
    C.SetContext(Console);
    EXPECT_EQ(C.GetContext(), dynamic_cast<IBlockObject*>(Channels));
    ASSERT_EQ(C.GetObjectCount(), 3);

    auto Cell = [&](int32_t Row, int32_t Column) { return C.GetCellText(C.GetObjectAt(Row), Column); };
    EXPECT_EQ(Cell(1, 0), u"2");
    EXPECT_EQ(Cell(1, 1), u"Map 2");
    EXPECT_EQ(Cell(1, -1), u"Map 2");
    EXPECT_EQ(Cell(0, 2), ChannelLabel(Mixer0, 0));
    EXPECT_EQ(Cell(0, 3), u"(none)");
    EXPECT_EQ(Cell(1, 3), ChannelLabel(Mixer1, 2));
    EXPECT_EQ(Cell(2, 2), u"(unknown)");
    EXPECT_EQ(Cell(2, 9), u"(none)") << "past the last mixer";

    EXPECT_FALSE(C.DoEditing(0, 0));
    EXPECT_TRUE(C.DoEditing(0, 1));
    EXPECT_TRUE(C.DoEditing(0, 2));
    EXPECT_EQ(C.DoCreateEditor(0, 0).Kind, TECInplaceEditor::iekNone);
    const TECInplaceEditor Label = C.DoCreateEditor(1, 1);
    EXPECT_EQ(Label.Kind, TECInplaceEditor::iekText);
    EXPECT_EQ(Label.Initial, u"Map 2");
    EXPECT_EQ(Label.MaxLength, 16);

    // Row 0 in mixer 0: its own channel selected; channel 1 belongs to row 1 and is not offered.
    const TECInplaceEditor List = C.DoCreateEditor(0, 2);
    ASSERT_EQ(List.Kind, TECInplaceEditor::iekList);
    ASSERT_FALSE(List.Items.empty());
    EXPECT_EQ(List.Items[0].Text, u"(none)");
    EXPECT_EQ(List.Items[0].Value, 0);
    const std::vector<int32_t> Offered = Values(List);
    EXPECT_EQ(Offered.size(), Mixer0->GetFaderChCount()); // "(none)" in, the one of row 1 out
    EXPECT_EQ(std::count(Offered.begin(), Offered.end(), ChannelID(Mixer0, 1)), 0);
    ASSERT_GE(List.Selected, 1);
    EXPECT_EQ(List.Items[size_t(List.Selected)].Value, ChannelID(Mixer0, 0));
    EXPECT_EQ(List.Items[size_t(List.Selected)].Text, ChannelLabel(Mixer0, 0));
    // Mixer 1 for row 0: "(none)" selected, the channel of row 1 left out.
    const TECInplaceEditor Second = C.DoCreateEditor(0, 3);
    EXPECT_EQ(Second.Selected, 0);
    EXPECT_EQ(Values(Second), (std::vector<int32_t>{0, ChannelID(Mixer1, 0), ChannelID(Mixer1, 1)}));
}

// Accepted edits: a rename is one step, a chosen channel is written to every selected row in one step, "(none)"
// writes 0; nothing while the option flag is set; undo brings the entries back.
TEST_F(SnapshotMappingTest, MappingEditsAreOneStepEach) {
    TwoMixers();
    SnapshotChannels(3);
    auto Made = Make<TEditControllerChMapping>(TEditControllerChMapping::Kind);
    TEditControllerChMapping& C = *Made;
    C.SetContext(Console);
    const size_t Before = UndoSteps();

    SelectRows(C, {1});
    C.DoEditChanged(1, 1, TECInplaceResult{u"Desk", 0, -1});
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(1), 1), u"Desk");
    EXPECT_EQ(LastUndoCaption(), u"Rename MX Snapshot Channel Mapping");
    EXPECT_EQ(UndoSteps(), Before + 1);

    const uint16_t Wanted = ChannelID(Mixer1, 1);
    SelectRows(C, {0, 2});
    C.DoEditChanged(0, 3, TECInplaceResult{u"", Wanted, 2});
    EXPECT_EQ(IDs(0).Get(1, 0), Wanted);
    EXPECT_EQ(IDs(2).Get(1, 0), Wanted);
    EXPECT_EQ(IDs(1).Get(1, 0), 0);
    EXPECT_EQ(LastUndoCaption(), u"Set MX Snapshot Channel Mapping");
    EXPECT_EQ(UndoSteps(), Before + 2);
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(2), 3), ChannelLabel(Mixer1, 1));

    C.SetOptionFlag(1);
    EXPECT_FALSE(C.SetMapping(1, 0));
    EXPECT_EQ(IDs(0).Get(1, 0), Wanted);
    C.SetOptionFlag(0);

    SelectRows(C, {2});
    C.DoEditChanged(2, 3, TECInplaceResult{u"(none)", 0, 0});
    EXPECT_EQ(IDs(2).Get(1, 0), 0);
    EXPECT_EQ(IDs(0).Get(1, 0), Wanted);
    // Writing what is there changes nothing and leaves no step.
    EXPECT_FALSE(C.SetMapping(1, 0));
    EXPECT_EQ(UndoSteps(), Before + 3);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(IDs(2).Get(1, 0), Wanted);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(IDs(0).Get(1, 0), 0);
    EXPECT_EQ(IDs(2).Get(1, 0), 0);
}

// Odd data gives defined cells and editors: short and long id lists, ids of another mixer's channels, a huge label,
// a thousand rows, and a record 0 allowing positions beyond the limit.
TEST_F(SnapshotMappingTest, OddDataGivesDefinedCells) {
    TwoMixers();
    struct TCase {
        const char* Name;
        uint32_t Rows;
        std::function<void(SnapshotMappingTest&)> Prepare;
        std::function<void(TEditControllerChMapping&)> Check;
    };
    const TCase Cases[] = {
        {"no entries at all", 2, [](SnapshotMappingTest& T) { T.IDs(0).Resize(0, 0); },
         [](TEditControllerChMapping& C) {
             EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 2), u"(none)");
             EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 3), u"(none)");
             EXPECT_EQ(C.DoCreateEditor(0, 3).Selected, 0);
         }},
        {"300 entries", 2,
         [](SnapshotMappingTest& T) {
             T.IDs(0).Resize(300, 0);
             T.IDs(0).Update(299, 1);
         },
         [](TEditControllerChMapping& C) {
             EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 3), u"(none)");
             EXPECT_FALSE(C.GetCellText(C.GetObjectAt(0), 301).empty());
             EXPECT_EQ(C.DoCreateEditor(0, 301).Items.size(), 1u) << "no mixer 299";
             EXPECT_FALSE(C.SetMapping(400, 1));
         }},
        {"another mixer's channel", 2, [](SnapshotMappingTest& T) { T.IDs(0).Update(0, T.ChannelID(T.Mixer1, 0)); },
         [](TEditControllerChMapping& C) {
             EXPECT_FALSE(C.GetCellText(C.GetObjectAt(0), 2).empty());
             const TECInplaceEditor Editor = C.DoCreateEditor(0, 2);
             EXPECT_EQ(Editor.Selected, 0) << "not among mixer 0's channels";
         }},
        {"a label of 64 KiB", 2,
         [](SnapshotMappingTest& T) {
             dynamic_cast<IVAQEditObject*>(T.Channels->GetByIndex(0))->SetLabel(UnicodeString(65536, u'x'));
         },
         [](TEditControllerChMapping& C) {
             // The label as the channel keeps it (the model shortens it), shown whole.
             EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 1), C.GetObjectAt(0)->GetLabel());
             EXPECT_GT(C.GetCellText(C.GetObjectAt(0), 1).size(), 16u);
             const TECInplaceEditor Editor = C.DoCreateEditor(0, 1);
             EXPECT_EQ(Editor.MaxLength, 16);
         }},
        {"1,000 rows", 1000, [](SnapshotMappingTest& T) { T.IDs(999).Update(0, T.ChannelID(T.Mixer0, 2)); },
         [](TEditControllerChMapping& C) {
             ASSERT_EQ(C.GetObjectCount(), 1000);
             EXPECT_EQ(C.GetCellText(C.GetObjectAt(999), 0), u"1000");
             const std::vector<int32_t> Offered = Values(C.DoCreateEditor(0, 2));
             EXPECT_EQ(std::count(Offered.begin(), Offered.end(), 0), 1);
             EXPECT_EQ(Offered.size(), 4u) << "\"(none)\" and three channels: row 1000 holds the third";
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SnapshotChannels(Case.Rows);
        Case.Prepare(*this);
        auto Made = Make<TEditControllerChMapping>(TEditControllerChMapping::Kind);
        Made->SetContext(Console);
        Case.Check(*Made);
    }

    // Record 0 allowing a position beyond the limit: rows stay the limit's, the record is not dropped by unticking.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CHANNEL_SETUPS", 4);
    ASSERT_TRUE(Console->GetSnapshotPosition(0)->SetSetupAllowed(200, true));
    ASSERT_TRUE(Console->GetSnapshotPosition(0)->SetSetupAllowed(1, true));
    auto Positions = Make<TEditControllerChSnapPos>(TEditControllerChSnapPos::Kind);
    Positions->SetContext(Console);
    ASSERT_EQ(Positions->GetObjectCount(), 4);
    EXPECT_EQ(Ticks(*Positions), (std::vector<int32_t>{1}));
    SelectRows(*Positions, {1});
    Positions->OnCheckStateChanged(1, 0);
    EXPECT_TRUE(Ticks(*Positions).empty());
    ASSERT_NE(Record0(), nullptr);
    EXPECT_TRUE(Record0()->IsSetupAllowed(200));
}

} // namespace snapshotmappingcontrollertests
