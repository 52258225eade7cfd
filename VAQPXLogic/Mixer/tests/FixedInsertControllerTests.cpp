// Tests of the layer-insert controller of a virtual mixer: context and columns, the audio picker, drops of audio
// ids, and the edges of the project data.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Mixer/CtrlFixedInsert.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace fixedinsertcontrollertests {

using namespace ctrltest;
using C = TEditControllerFixedInsert;

namespace {

class FixedInsertTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Init = std::make_unique<EC_ns::TVAQEditCtrlInitTypeSingleSource>(nullptr, &Picker, &Field);
        Controller = Make<C>(C::Kind, Init.get());
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // One more fader whose layers 0 and 1 hold the new channels "Ch 1" and "Ch 2", and a layer 2 without channel;
    // the mixer shown, the new layers at the rows from First on (the console's own fader comes before).
    void ListLayers() {
        Controller->SetContext(Mixer->AsMixerBlockObject());
        First = Controller->GetObjectCount();
        Fader = Mixer->InsertFaders(1);
        ASSERT_NE(Fader, nullptr);
        IBOBaseVector* Channels = Console->GetDeviceAudio()->GetFaderChs();
        for (uint32_t Slot : {0u, 1u}) {
            IFaderCh* Channel = Mixer->AddFaderChannel(Channels->Size() + 100);
            ASSERT_NE(Channel, nullptr);
            dynamic_cast<IVAQEditObject*>(Channel->AsPXObject()->AsBlockObject())
                ->SetLabel(u"Ch " + UnicodeString::FromUtf8(std::to_string(Slot + 1)));
            ASSERT_TRUE(Fader->SetLayerFaderChannel(Slot, Channel, nullptr));
        }
        IBOBaseVector* Layers = Fader->GetLayers();
        IBlockObject* Bare = Layers->Add(Bo_ns::InvalidIndex);
        ASSERT_NE(Bare, nullptr);
        Bare->SetID(2, 0);
        Controller->SetContext(Mixer->AsMixerBlockObject());
        Controller->UpdateObjectsList();
        ASSERT_EQ(Controller->GetObjectCount(), First + 3);
    }
    // The new layer n's row object and row number.
    IVAQEditObject* At(int32_t Layer) { return Controller->GetObjectAt(First + Layer); }
    ILayer* Row(int32_t Layer) { return dynamic_cast<ILayer*>(At(Layer)); }
    static IAudioID* InsertSource(ILayer* Layer) {
        auto* Value = Layer->AsPXObject()->AsPropertyManager()->GetPropValue<Bo_ns::IVAQClass*>(u"InsertSource");
        return dynamic_cast<IAudioID*>(Value);
    }
    static uint32_t InsertValue(ILayer* Layer) {
        IAudioID* Source = InsertSource(Layer);
        return Source != nullptr ? Source->GetAudioIDValue() : 0;
    }
    // Drops the objects on the row as a drag from another view (or from the given controller) does; whether the
    // drop went through.
    bool Drop(std::initializer_list<Bo_ns::IVAQEditObject*> Objects, int32_t OnRow,
              EC_ns::TVAQEditControllerBase* From = nullptr) {
        EC_ns::TVAQEditCtrlDragObject Drag(nullptr, nullptr);
        for (Bo_ns::IVAQEditObject* Object : Objects)
            Drag.AddDragSrcObj(Object);
        Drag.DropRow = OnRow;
        Drag.SourceController = From;
        Controller->InitDragObject(&Drag);
        return Drag.Accepted && Controller->DoDrop(&Drag);
    }

    // The pre-fader signal of the console's first fader layer ("PreFader 1 A L").
    TAudioID Input{0x40000020u, 0};
    TRecordingAudioPicker Picker;
    TRecordingLinkField Field;
    std::unique_ptr<EC_ns::TVAQEditCtrlInitTypeSingleSource> Init;
    int32_t First = 0;
    IVirtualMixer* Mixer = nullptr;
    IFader* Fader = nullptr;
    std::unique_ptr<C> Controller;
};

} // namespace

// Only a mixer is a context: its layers are listed with their channels ("(none)" without one) and insert sources;
// a row that is no layer shows "?" for its source.
TEST_F(FixedInsertTest, MixerLayersAndColumns) {
    EXPECT_EQ(Controller->GetKind(), 0x01120044u);
    ListLayers();
    IBlockObject* Channel = Fader->GetLayerFaderChannel(0)->AsPXObject()->AsBlockObject();
    for (IBlockObject* Refused : {Fader->AsPXObject()->AsBlockObject(), Channel}) {
        Controller->SetContext(nullptr);
        Controller->SetContext(Refused);
        EXPECT_EQ(Controller->GetContext(), nullptr);
        EXPECT_EQ(Controller->GetMixer(), nullptr);
        EXPECT_EQ(Controller->GetObjectCount(), 0);
    }
    Controller->SetContext(Mixer->AsMixerBlockObject());
    ASSERT_EQ(Controller->GetMixer(), Mixer);
    ASSERT_EQ(Controller->GetObjectCount(), First + 3);

    auto* Set = dynamic_cast<TAudioID*>(InsertSource(Row(1)));
    ASSERT_NE(Set, nullptr);
    Set->AssignValue(Input);
    const struct {
        int32_t Row;
        UnicodeString Channel;
    } Cases[] = {{0, u"Ch 1"}, {1, u"Ch 2"}, {2, u"(none)"}};
    for (const auto& Case : Cases) {
        IVAQEditObject* Object = At(Case.Row);
        EXPECT_EQ(Controller->GetCellText(Object, 0), Object->GetLabel()) << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 1), Case.Channel) << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 2), InsertSource(Row(Case.Row))->GetText(true, true, false, false))
            << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 3), u"") << Case.Row;
    }
    EXPECT_EQ(Controller->GetCellText(At(1), 2), u"PreFader 1 A L");
    auto* ChannelRow = dynamic_cast<IVAQEditObject*>(Channel);
    EXPECT_EQ(Controller->GetCellText(ChannelRow, 1), u"(none)");
    EXPECT_EQ(Controller->GetCellText(ChannelRow, 2), u"?");
}

// "Source..." and a double click point the picker at the first selected layer's insert source on the mixer's
// device and show it; no selection or no picker: nothing.
TEST_F(FixedInsertTest, SourceSelectPointsThePicker) {
    ListLayers();
    Platform::TCustomAction* Action = Controller->FindAction(C::SourceSelectAction);
    ASSERT_NE(Action, nullptr);
    EXPECT_EQ(Action->Name, u"ECA_SOURCE_SEL");
    EXPECT_EQ(Action->Caption, u"Source...");

    Controller->ClearSelection();
    EXPECT_FALSE(ActionEnabled(*Controller, C::SourceSelectAction));
    RunAction(*Controller, C::SourceSelectAction);
    EXPECT_TRUE(Picker.Targets.empty());

    SelectRows(*Controller, {First + 1, First + 2});
    EXPECT_TRUE(ActionEnabled(*Controller, C::SourceSelectAction));
    RunAction(*Controller, C::SourceSelectAction);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, 64u);
    EXPECT_EQ(Picker.Targets[0].Field, &Field);
    EXPECT_FALSE(Picker.Targets[0].Force);
    EXPECT_EQ(Picker.Targets[0].Destination, InsertSource(Row(1)));
    EXPECT_EQ(Picker.Shown, 1);

    SelectRows(*Controller, {First + 2});
    Controller->DoRowDblClick(First + 2, 0);
    ASSERT_EQ(Picker.Targets.size(), 2u);
    EXPECT_EQ(Picker.Targets[1].Destination, InsertSource(Row(2)));
    EXPECT_EQ(Picker.Shown, 2);

    auto Plain = Make<C>(C::Kind);
    Plain->SetContext(Mixer->AsMixerBlockObject());
    SelectRows(*Plain, {0});
    RunAction(*Plain, C::SourceSelectAction);
    EXPECT_EQ(Picker.Targets.size(), 2u) << "without a picker nothing is pointed";
}

// One audio id from another view dropped on a layer selects it and sets its insert source in one undo step; below
// the last row, from the own view, two objects or something else: refused, nothing changed.
TEST_F(FixedInsertTest, DroppedAudioIdBecomesTheInsertSource) {
    ListLayers();
    // A first channel of another signal: the layer keeps sub-channel 0.
    TAudioID Other{0x40000040u, 0};
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(Drop({&Input}, First + 2));
    EXPECT_EQ(InsertValue(Row(2)), Input.GetAudioIDValue());
    EXPECT_TRUE(Controller->IsSelected(At(2)));
    EXPECT_EQ(Controller->GetSelectedCount(), 1);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    // Undone on the console's own layer (row 0), which the project finds again by its path.
    auto* Own = dynamic_cast<ILayer*>(Controller->GetObjectAt(0));
    ASSERT_NE(Own, nullptr);
    const uint32_t Before = InsertValue(Own);
    ASSERT_TRUE(Drop({&Other}, 0));
    EXPECT_NE(InsertValue(Own), Before);
    ASSERT_TRUE(Undo()) << Root()->GetUndoManager()->GetLastError().ToUtf8();
    EXPECT_EQ(InsertValue(Own), Before) << "one undo takes the source back";

    IVAQEditObject* Layer0 = At(0);
    const struct {
        const char* What;
        std::initializer_list<IVAQEditObject*> Objects;
        int32_t OnRow;
        bool Own;
    } Refused[] = {
        {"below the last row", {&Other}, First + 3, false},
        {"no row", {&Other}, -1, false},
        {"from the own view", {&Other}, First, true},
        {"two ids", {&Input, &Other}, First, false},
        {"a layer", {Layer0}, First + 1, false},
    };
    const uint32_t Kept[] = {InsertValue(Row(0)), InsertValue(Row(1)), InsertValue(Row(2))};
    const size_t StepsBefore = UndoSteps();
    for (const auto& Case : Refused) {
        EXPECT_FALSE(Drop(Case.Objects, Case.OnRow, Case.Own ? Controller.get() : nullptr)) << Case.What;
        for (int32_t R : {0, 1, 2})
            EXPECT_EQ(InsertValue(Row(R)), Kept[R]) << Case.What << " row " << R;
    }
    EXPECT_EQ(UndoSteps(), StepsBefore);
}

// A layer whose channel was deleted shows "(none)"; an insert source whose provider is gone keeps a defined text and
// can be picked and replaced.
TEST_F(FixedInsertTest, EdgesOfTheProjectDataGiveDefinedRows) {
    ListLayers();
    IFaderCh* Channel = Fader->GetLayerFaderChannel(1);
    ASSERT_NE(Channel, nullptr);
    Mixer->DeleteFaderChannel(Channel->AsPXObject()->AsBlockObject()->GetID());
    Controller->UpdateObjectsList();
    ASSERT_EQ(Controller->GetObjectCount(), First + 3);
    EXPECT_EQ(Controller->GetCellText(At(1), 1), u"(none)");

    TAudioID Gone{0x40007FF1u, 0};
    ASSERT_TRUE(Drop({&Gone}, First));
    const UnicodeString Text = Controller->GetCellText(At(0), 2);
    EXPECT_EQ(Text, InsertSource(Row(0))->GetText(true, true, false, false));
    SelectRows(*Controller, {First});
    RunAction(*Controller, C::SourceSelectAction);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    ASSERT_TRUE(Drop({&Input}, First));
    EXPECT_EQ(InsertValue(Row(0)), Input.GetAudioIDValue());
}

} // namespace fixedinsertcontrollertests
