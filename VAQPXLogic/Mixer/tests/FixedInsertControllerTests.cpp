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
    // One fader whose layers 0 and 1 hold the new channels "Ch 1" and "Ch 2", and a layer 2 without channel; the
    // mixer shown.
    void ListLayers() {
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
        ASSERT_EQ(Controller->GetObjectCount(), 3);
    }
    ILayer* Row(int32_t Index) { return dynamic_cast<ILayer*>(Controller->GetObjectAt(Index)); }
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

    // An input of the console.
    TAudioID Input{0x40000021u, 0};
    TRecordingAudioPicker Picker;
    TRecordingLinkField Field;
    std::unique_ptr<EC_ns::TVAQEditCtrlInitTypeSingleSource> Init;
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
        Controller->SetContext(Refused);
        EXPECT_EQ(Controller->GetMixer(), nullptr);
        EXPECT_EQ(Controller->GetObjectCount(), 0);
    }
    Controller->SetContext(Mixer->AsMixerBlockObject());
    ASSERT_EQ(Controller->GetMixer(), Mixer);
    ASSERT_EQ(Controller->GetObjectCount(), 3);

    auto* Set = dynamic_cast<TAudioID*>(InsertSource(Row(1)));
    ASSERT_NE(Set, nullptr);
    Set->AssignValue(Input);
    const struct {
        int32_t Row;
        UnicodeString Channel;
    } Cases[] = {{0, u"Ch 1"}, {1, u"Ch 2"}, {2, u"(none)"}};
    for (const auto& Case : Cases) {
        IVAQEditObject* Object = Controller->GetObjectAt(Case.Row);
        EXPECT_EQ(Controller->GetCellText(Object, 0), Object->GetLabel()) << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 1), Case.Channel) << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 2), InsertSource(Row(Case.Row))->GetText(true, true, false, false))
            << Case.Row;
        EXPECT_EQ(Controller->GetCellText(Object, 3), u"") << Case.Row;
    }
    EXPECT_NE(Controller->GetCellText(Controller->GetObjectAt(1), 2),
              Controller->GetCellText(Controller->GetObjectAt(0), 2))
        << "the set source shows its own text";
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

    SelectRows(*Controller, {1, 2});
    EXPECT_TRUE(ActionEnabled(*Controller, C::SourceSelectAction));
    RunAction(*Controller, C::SourceSelectAction);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, 64u);
    EXPECT_EQ(Picker.Targets[0].Field, &Field);
    EXPECT_FALSE(Picker.Targets[0].Force);
    EXPECT_EQ(Picker.Targets[0].Destination, InsertSource(Row(1)));
    EXPECT_EQ(Picker.Shown, 1);

    SelectRows(*Controller, {2});
    Controller->DoRowDblClick(2, 0);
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
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(Drop({&Input}, 2));
    EXPECT_EQ(InsertValue(Row(2)), Input.GetAudioIDValue());
    EXPECT_TRUE(Controller->IsSelected(Controller->GetObjectAt(2)));
    EXPECT_EQ(Controller->GetSelectedCount(), 1);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(InsertValue(Row(2)), 0u) << "one undo takes the source back";

    TAudioID Other{0x40000022u, 0};
    IVAQEditObject* Layer0 = Controller->GetObjectAt(0);
    const struct {
        const char* What;
        std::initializer_list<IVAQEditObject*> Objects;
        int32_t OnRow;
        bool Own;
    } Refused[] = {
        {"below the last row", {&Input}, 3, false},
        {"no row", {&Input}, -1, false},
        {"from the own view", {&Input}, 0, true},
        {"two ids", {&Input, &Other}, 0, false},
        {"a layer", {Layer0}, 1, false},
    };
    for (const auto& Case : Refused) {
        EXPECT_FALSE(Drop(Case.Objects, Case.OnRow, Case.Own ? Controller.get() : nullptr)) << Case.What;
        for (int32_t R : {0, 1, 2})
            EXPECT_EQ(InsertValue(Row(R)), 0u) << Case.What << " row " << R;
    }
    EXPECT_EQ(UndoSteps(), Steps);
}

// A layer whose channel was deleted shows "(none)"; an insert source whose provider is gone keeps a defined text and
// can be picked and replaced.
TEST_F(FixedInsertTest, EdgesOfTheProjectDataGiveDefinedRows) {
    ListLayers();
    IFaderCh* Channel = Fader->GetLayerFaderChannel(1);
    ASSERT_NE(Channel, nullptr);
    Mixer->DeleteFaderChannel(Channel->AsPXObject()->AsBlockObject()->GetID());
    Controller->UpdateObjectsList();
    ASSERT_EQ(Controller->GetObjectCount(), 3);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1), u"(none)");

    TAudioID Gone{0x40007FF1u, 0};
    ASSERT_TRUE(Drop({&Gone}, 0));
    const UnicodeString Text = Controller->GetCellText(Controller->GetObjectAt(0), 2);
    EXPECT_EQ(Text, InsertSource(Row(0))->GetText(true, true, false, false));
    SelectRows(*Controller, {0});
    RunAction(*Controller, C::SourceSelectAction);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    ASSERT_TRUE(Drop({&Input}, 0));
    EXPECT_EQ(InsertValue(Row(0)), Input.GetAudioIDValue());
}

} // namespace fixedinsertcontrollertests
