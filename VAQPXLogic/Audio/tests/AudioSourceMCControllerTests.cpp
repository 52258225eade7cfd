// Tests of the controller of a multi-channel object's sources: its values, the assignment of one source or of a whole
// multi-channel source, the picker and the link field, drops, and the reaction to a level detector's format change.
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXLogic/Audio/CtrlAudioSourceMC.h"
#include "VAQPXLogic/Audio/tests/AudioControllerTestSupport.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace audiosourcemccontrollertests {

using namespace audiotest;
using Controller = TEditControllerAudioSourceMC;

namespace {

class AudioSourceMCTest : public AudioControllerTest {
protected:
    void SetUp() override {
        AudioControllerTest::SetUp();
        Ranges = std::make_unique<TRanges>(Console, 900);
        Mono = Ranges->Add(TAudioIDCreationInfo(2, 0, 1, false), Console);
        Stereo = Ranges->Add(TAudioIDCreationInfo(2, 1, 2, false), Console);
        Surround = Ranges->Add(TAudioIDCreationInfo(20, 2, 6, false), Console);
        None = Ranges->Add(TAudioIDCreationInfo(10, 3, 8, false), Console);
        Fill(*Audio->GetDownmixes(), 1, u"");
        Downmix = dynamic_cast<IDownmix*>(Audio->GetDownmixes()->GetByIndex(0));
        ASSERT_NE(Downmix, nullptr);
    }
    void TearDown() override {
        Ranges.reset();
        AudioControllerTest::TearDown();
    }
    static IBlockObject* BlockOfVector(Bo_ns::IBVBaseVector* Vector) {
        return Vector != nullptr ? Vector->GetBlockObjectIntf2() : nullptr;
    }
    // Channel k of a range.
    static TAudioID* Channel(TAudioIDProvider* Range, uint32_t K) {
        return dynamic_cast<TAudioID*>(Range->GetAudioIDAt(K));
    }
    // The downmix's sources sized to the count, all empty, and the controller over them.
    std::unique_ptr<Controller> Over(uint32_t Rows, EC_ns::TVAQEditCtrlBaseInit* Init = nullptr) {
        auto* Sources = dynamic_cast<Controller::TSourceVector*>(Downmix->GetMCSources());
        Sources->Resize(0, Sources->CreateElement());
        Sources->Resize(Rows, Sources->CreateElement());
        auto Made = Make<Controller>(Controller::Kind, Init);
        if (Made != nullptr)
            Made->SetContext(dynamic_cast<IBlockObject*>(Downmix));
        return Made;
    }
    // The rows' values as channel numbers of their ranges (-1 empty).
    static std::vector<int32_t> SubChannels(Controller& C) {
        std::vector<int32_t> Values;
        Controller::TSourceVector& Sources = *C.GetSources();
        for (uint32_t I = 0; I < Sources.Size(); ++I)
            Values.push_back(Sources[I].GetValue() == 0 ? -1 : int32_t(Sources[I].GetSubChannel()));
        return Values;
    }

public:
    std::unique_ptr<TRanges> Ranges;
    TAudioIDProvider* Mono = nullptr;
    TAudioIDProvider* Stereo = nullptr;
    TAudioIDProvider* Surround = nullptr;
    TAudioIDProvider* None = nullptr;
    IDownmix* Downmix = nullptr;
};

// The controller counting its fills of the rows.
class TCountingController : public Controller {
public:
    TCountingController() : Controller(nullptr, nullptr) {}
    int32_t Fills = 0;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override {
        ++Fills;
        Controller::FillObjectList(List, Parent, Level);
    }
};

} // namespace

// The factory's kind, the one action with its enabled state, the contexts a downmix, a level detector and a fader
// channel give, and the two columns.
TEST_F(AudioSourceMCTest, ValuesContextsAndColumns) {
    auto C = Over(6);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->GetKind(), 0x01120051u);
    Platform::TActionList& List = C->GetActionList();
    ASSERT_EQ(List.Count(), 1u);
    EXPECT_EQ(List.At(0)->Tag, 101);
    EXPECT_EQ(List.At(0)->Name, u"ECA_SOURCE_SELECT");
    EXPECT_EQ(List.At(0)->Caption, u"Select...");
    EXPECT_EQ(C->GetContext(), BlockOfVector(Downmix->GetMCSources()));
    ASSERT_EQ(C->GetObjectCount(), 6);
    EXPECT_FALSE(ActionEnabled(*C, 101)) << "nothing selected";
    SelectRows(*C, {1});
    EXPECT_TRUE(ActionEnabled(*C, 101));
    SelectRows(*C, {1, 2});
    EXPECT_FALSE(ActionEnabled(*C, 101)) << "two rows";

    SelectRows(*C, {0});
    ASSERT_TRUE(C->AssignSource(Channel(Stereo, 1)));
    TAudioID* Row0 = &(*C->GetSources())[0];
    EXPECT_EQ(C->GetCellText(C->GetObjectAt(0), 0), Row0->GetAudioIDText());
    EXPECT_EQ(C->GetCellText(C->GetObjectAt(0), 1), Row0->GetText(true, true, true, true));
    EXPECT_EQ(C->GetCellText(C->GetObjectAt(0), 2), u"");
    EXPECT_EQ(C->GetCellText(C.get(), 0), u"") << "no audio id";

    // A level detector and a fader channel give their own source vectors.
    Fill(*Logic()->GetLevelDetects(), 1, u"");
    auto* Detector = dynamic_cast<ILevelDetect*>(Logic()->GetLevelDetects()->GetByIndex(0));
    ASSERT_NE(Detector, nullptr);
    C->SetContext(dynamic_cast<IBlockObject*>(Detector));
    EXPECT_EQ(C->GetContext(), BlockOfVector(Detector->GetMCSources()));
    EXPECT_EQ(uint32_t(C->GetObjectCount()), Detector->GetMCSources()->Size());
    Fill(*Audio->GetFaderChs(), 1, u"");
    auto* FaderCh = dynamic_cast<IFaderCh*>(Audio->GetFaderChs()->GetByIndex(0));
    ASSERT_NE(FaderCh, nullptr);
    ASSERT_NE(FaderCh->GetMCSources(), nullptr);
    C->SetContext(dynamic_cast<IBlockObject*>(FaderCh));
    EXPECT_EQ(C->GetContext(), BlockOfVector(FaderCh->GetMCSources()));
}

// The assignment as one table: the rows, a row assigned beforehand, the selected rows, the source, and what the rows
// hold afterwards (their sub-channels, -1 empty); each change is one undo step under its caption, and undoing it
// brings every row back.
TEST_F(AudioSourceMCTest, AssignOneSourceOrAWholeMultiChannelSource) {
    struct TCase {
        const char* Name;
        uint32_t Rows;
        int32_t Preset; // a row holding mono channel 0 beforehand, -1 none
        std::vector<int32_t> Selected;
        TAudioIDProvider* AudioSourceMCTest::*Range;
        uint32_t SourceChannel;
        std::vector<int32_t> After;
        const char16_t* Caption; // null: nothing recorded
    };
    const std::vector<TCase> Cases = {
        {"stereo on two empty rows", 2, -1, {0}, &AudioSourceMCTest::Stereo, 0, {0, 1}, u"Audio Sources"},
        {"stereo on six empty rows",
         6,
         -1,
         {0},
         &AudioSourceMCTest::Stereo,
         0,
         {0, 1, -1, -1, -1, -1},
         u"Audio Sources"},
        {"5.1 on six empty rows", 6, -1, {0}, &AudioSourceMCTest::Surround, 0, {0, 1, 2, 3, 4, 5}, u"Audio Sources"},
        {"5.1 on two empty rows", 2, -1, {0}, &AudioSourceMCTest::Surround, 0, {0, 1}, u"Audio Sources"},
        {"5.1 on row 0 with row 4 assigned",
         6,
         4,
         {0},
         &AudioSourceMCTest::Surround,
         0,
         {0, -1, -1, -1, 0, -1},
         u"Audio Source"},
        {"the right channel of a pair on row 0",
         6,
         -1,
         {0},
         &AudioSourceMCTest::Stereo,
         1,
         {1, -1, -1, -1, -1, -1},
         u"Audio Source"},
        {"stereo on row 3", 6, -1, {3}, &AudioSourceMCTest::Stereo, 0, {-1, -1, -1, 0, -1, -1}, u"Audio Source"},
        {"the first selected of two rows",
         6,
         -1,
         {2, 4},
         &AudioSourceMCTest::Stereo,
         1,
         {-1, -1, 1, -1, -1, -1},
         u"Audio Source"},
        {"format 3 in multi mode", 6, -1, {0}, &AudioSourceMCTest::None, 0, {-1, -1, -1, -1, -1, -1}, nullptr},
        {"nothing selected", 6, -1, {}, &AudioSourceMCTest::Stereo, 0, {-1, -1, -1, -1, -1, -1}, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto C = Over(Case.Rows);
        ASSERT_NE(C, nullptr);
        if (Case.Preset >= 0) {
            SelectRows(*C, {Case.Preset});
            ASSERT_TRUE(C->AssignSource(Channel(Mono, 0)));
        }
        const std::vector<uint8_t> Before = Bytes(*dynamic_cast<IPXObject*>(Downmix));
        const size_t Steps = UndoSteps();
        std::vector<int32_t> Old;
        C->GetSelectionIndices(Old);
        C->SetSelectionIndices(Case.Selected, Old, true);
        TAudioID* Source = Channel(this->*Case.Range, Case.SourceChannel);
        ASSERT_NE(Source, nullptr);
        EXPECT_EQ(C->AssignSource(Source), Case.Caption != nullptr);
        EXPECT_EQ(SubChannels(*C), Case.After);
        if (Case.Caption == nullptr) {
            EXPECT_EQ(UndoSteps(), Steps);
            continue;
        }
        for (uint32_t Row = 0; Row < Case.Rows; ++Row) {
            if (Case.After[Row] >= 0 && int32_t(Row) != Case.Preset) {
                EXPECT_EQ((*C->GetSources())[Row].GetDeviceID(), Source->GetDeviceID()) << Row;
            }
        }
        ASSERT_EQ(UndoSteps(), Steps + 1);
        EXPECT_EQ(LastUndoCaption(), Case.Caption);
        ASSERT_TRUE(Undo());
        C->UpdateObjectsList();
        EXPECT_EQ(Bytes(*dynamic_cast<IPXObject*>(Downmix)), Before) << "undo restores every row";
    }
}

// "Select..." and a double click point the picker at the first selected row (its id's device, the link field, no
// force, the row's id) and show it; a selection change shows the row's id in the link field; a choice there is
// assigned, except while the controller is off.
TEST_F(AudioSourceMCTest, PickerAndLinkField) {
    TRecordingAudioPicker Picker;
    TRecordingLinkField Field;
    EC_ns::TVAQEditCtrlInitTypeSingleSource Init(nullptr, &Picker, &Field);
    auto C = Over(6, &Init);
    ASSERT_NE(C, nullptr);
    SelectRows(*C, {2});
    ASSERT_FALSE(Field.Shown.empty());
    EXPECT_EQ(Field.Shown.back(), static_cast<IAudioID*>(&(*C->GetSources())[2]));

    Field.Choose(Channel(Stereo, 1));
    EXPECT_EQ(SubChannels(*C), (std::vector<int32_t>{-1, -1, 1, -1, -1, -1}));
    EXPECT_EQ(LastUndoCaption(), u"Audio Source");

    RunAction(*C, 101);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, Console->GetID());
    EXPECT_EQ(Picker.Targets[0].Field, &Field);
    EXPECT_FALSE(Picker.Targets[0].Force);
    EXPECT_EQ(Picker.Targets[0].Destination, static_cast<IAudioID*>(&(*C->GetSources())[2]));
    EXPECT_EQ(Picker.Shown, 1);
    SelectRows(*C, {4});
    C->DoRowDblClick(4, 0);
    ASSERT_EQ(Picker.Targets.size(), 2u);
    EXPECT_EQ(Picker.Targets[1].DeviceID, 0u) << "an empty row reports no device";
    EXPECT_EQ(Picker.Targets[1].Destination, static_cast<IAudioID*>(&(*C->GetSources())[4]));
    EXPECT_EQ(Picker.Shown, 2);

    // Off, the choice is not taken; the controller gone, the field calls nobody.
    ASSERT_TRUE(C->SetEditMode(EC_ns::cmOff));
    Field.Choose(Channel(Mono, 0));
    C.reset();
    Field.Choose(Channel(Mono, 0));
    auto* Sources = dynamic_cast<Controller::TSourceVector*>(Downmix->GetMCSources());
    EXPECT_EQ((*Sources)[4].GetValue(), 0u);
}

// A drop of one audio id from another view on row 2 selects that row and assigns it; a drop on no row, from the own
// view or of two ids is refused.
TEST_F(AudioSourceMCTest, Drops) {
    auto C = Over(6);
    ASSERT_NE(C, nullptr);
    auto Other = Make<Controller>(Controller::Kind);
    struct TCase {
        const char* Name;
        int32_t DropRow;
        bool Own;
        int32_t Count;
        bool Accepted;
    };
    const std::vector<TCase> Cases = {
        {"one id on row 2", 2, false, 1, true}, {"on no row", -1, false, 1, false},
        {"past the rows", 6, false, 1, false},  {"from the own view", 2, true, 1, false},
        {"two ids", 2, false, 2, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EC_ns::TVAQEditCtrlDragObject Drag(nullptr, Case.Own ? C.get() : Other.get());
        for (int32_t I = 0; I < Case.Count; ++I)
            Drag.AddDragSrcObj(Channel(Stereo, 1));
        Drag.DropRow = Case.DropRow;
        SelectRows(*C, {0});
        C->InitDragObject(&Drag);
        EXPECT_EQ(Drag.Accepted, Case.Accepted);
        if (!Case.Accepted)
            continue;
        EXPECT_TRUE(C->DoDrop(&Drag));
        EXPECT_EQ(C->GetSelectedIndex(), 2);
        EXPECT_EQ(SubChannels(*C), (std::vector<int32_t>{-1, -1, 1, -1, -1, -1}));
    }
    // Nothing but the accepted drop changed a row.
    EXPECT_EQ(SubChannels(*C), (std::vector<int32_t>{-1, -1, 1, -1, -1, -1}));
}

// A level detector's format change through the level-detector list (a stand-in of its kind) that goes through empties
// the listed sources and lists them once, the selection kept and the view unlocked; a refused one leaves the sources,
// the rows and the view alone.
TEST_F(AudioSourceMCTest, AFormatChangeEmptiesTheSourcesOnlyWhenItGoesThrough) {
    Fill(*Logic()->GetLevelDetects(), 1, u"");
    TRecordingController Detectors(Controller::LevelDetectKind);
    Detectors.SetActionSet(Detectors.UndoActions(), {EC_ns::ecaSetProperty});
    Detectors.SetEditMode(EC_ns::cmEdit);
    Detectors.SetContext(Block(Logic()->GetLevelDetects()));
    SelectRows(Detectors, {0});
    auto SetFormat = [&](uint32_t Format) {
        TVAQEditCtrlDragObject* Parameters = Detectors.GetDragObject(EC_ns::ecaSetProperty);
        Parameters->SetParameter(u"PropertyName", u"Format");
        Parameters->SetParameter(u"PropertyValue", Format);
        const bool Done = Detectors.ExecuteAction(EC_ns::ecaSetProperty, Parameters);
        Parameters->Reset();
        return Done;
    };
    ASSERT_TRUE(SetFormat(1));
    auto* Detector = dynamic_cast<ILevelDetect*>(Logic()->GetLevelDetects()->GetByIndex(0));
    ASSERT_EQ(Detector->GetMCSources()->Size(), 2u);

    TCountingController C;
    C.SetEditMode(EC_ns::cmEdit);
    C.SetRmtEC(&Detectors);
    ASSERT_EQ(C.GetContext(), BlockOfVector(Detector->GetMCSources()));
    ASSERT_EQ(C.GetObjectCount(), 2);
    SelectRows(C, {0});
    ASSERT_TRUE(C.AssignSource(Channel(Stereo, 0)));
    ASSERT_EQ(SubChannels(C), (std::vector<int32_t>{0, 1}));

    // Six channels only in the loudness mode: refused, the sources stay.
    C.Fills = 0;
    EXPECT_FALSE(SetFormat(2));
    EXPECT_EQ(SubChannels(C), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(C.Fills, 0);
    EXPECT_FALSE(C.IsGUILocked());
    EXPECT_EQ(C.GetSelectedIndex(), 0);

    // Two channels to one: the one left is empty.
    const std::vector<uint8_t> Before = Bytes(*Detector->AsPXObject());
    ASSERT_TRUE(SetFormat(0));
    EXPECT_EQ(SubChannels(C), (std::vector<int32_t>{-1}));
    EXPECT_EQ(C.GetObjectCount(), 1);
    EXPECT_EQ(C.Fills, 1);
    EXPECT_FALSE(C.IsGUILocked());
    EXPECT_EQ(C.GetSelectedIndex(), 0);
    // The same format again changes nothing and is no format change that goes through.
    SelectRows(C, {0});
    ASSERT_TRUE(C.AssignSource(Channel(Mono, 0)));
    EXPECT_FALSE(SetFormat(0));
    ASSERT_EQ(C.GetSources()->Size(), 1u);
    EXPECT_EQ((*C.GetSources())[0].GetValue(), Channel(Mono, 0)->GetValue());
    // Undoing the assignment and the change brings the format and its sources back.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(*Detector->AsPXObject()), Before);
    C.SetRmtEC(nullptr);
}

// The edges of the data: vectors of 0 and 64 rows take ids of every format and sub-channels 0-7 on their first row;
// the rows stay as many, at most six get a channel, and every cell has a text.
TEST_F(AudioSourceMCTest, EmptyAndLongVectorsWithIdsOfEveryFormat) {
    for (uint32_t Rows : {0u, 64u}) {
        for (TAudioIDProvider* Range : {Mono, Stereo, Surround, None}) {
            for (uint32_t Sub = 0; Sub < 8; ++Sub) {
                SCOPED_TRACE(testing::Message()
                             << Rows << " rows, format " << Range->GetFormat() << ", channel " << Sub);
                auto C = Over(Rows);
                ASSERT_NE(C, nullptr);
                SelectRows(*C, {0});
                TAudioID* Source = Channel(Range, Sub);
                ASSERT_NE(Source, nullptr);
                C->AssignSource(Source);
                ASSERT_EQ(C->GetObjectCount(), int32_t(Rows));
                int32_t Assigned = 0;
                for (int32_t Row = 0; Row < C->GetObjectCount(); ++Row) {
                    Assigned += (*C->GetSources())[uint32_t(Row)].GetValue() != 0;
                    C->GetCellText(C->GetObjectAt(Row), 0);
                    C->GetCellText(C->GetObjectAt(Row), 1);
                }
                EXPECT_LE(Assigned, 6);
            }
        }
    }
}

} // namespace audiosourcemccontrollertests
