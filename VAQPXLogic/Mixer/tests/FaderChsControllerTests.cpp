// Tests of the fader-channel list controller of a virtual mixer: kind, actions and captions, context and texts, the
// device limit and free addresses, insert, remove and sort, clean feeds, sources and drops, modes and messages, the
// row layout on a recording canvas, hints, and the edges of the project data.
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/RecordingCanvas.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace faderchscontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaInsert;
using EC_ns::ecaPaste;
using C = TEditControllerFaderChs;

namespace {

class FaderChsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Channels = Console->GetDeviceAudio()->GetFaderChs();
        Controller = Make<C>(C::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The device's channels replaced by n of the mixer, named "Ch 1", "Ch 2", ..., listed under the limit.
    void ListChannels(uint32_t Count, int32_t Limit, IVirtualMixer* Of = nullptr) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", Limit);
        while (Channels->Size() > 0)
            Mixer->DeleteFaderChannel(Channels->GetByIndex(0)->GetID());
        AddChannels(Of != nullptr ? Of : Mixer, Count, u"Ch");
        Show(Of != nullptr ? Of : Mixer);
    }
    void AddChannels(IVirtualMixer* To, uint32_t Count, const UnicodeString& Prefix) {
        for (uint32_t I = 0; I < Count; ++I) {
            IFaderCh* Channel = To->AddFaderChannel(Channels->Size() + 1);
            ASSERT_NE(Channel, nullptr);
            Edit(Channel)->SetLabel(Prefix + u" " + UnicodeString::FromUtf8(std::to_string(Channels->Size())));
        }
    }
    void Show(IVirtualMixer* Of) {
        Controller->SetContext(nullptr);
        Controller->SetContext(Of->GetFaderChannelRedirector()->AsBlockObject());
    }
    static IVAQEditObject* Edit(IFaderCh* Channel) {
        return dynamic_cast<IVAQEditObject*>(Channel->AsPXObject()->AsBlockObject());
    }
    IFaderCh* Row(int32_t Index) { return dynamic_cast<IFaderCh*>(Controller->GetObjectAt(Index)); }
    std::vector<UnicodeString> Names() {
        std::vector<UnicodeString> Out;
        for (int32_t I = 0; I < Controller->GetObjectCount(); ++I)
            if (IFaderCh* Channel = Row(I))
                Out.push_back(Channel->GetFaderChName());
        return Out;
    }
    static Bo_ns::IVAQPropertyManager& Props(IFaderCh* Channel) { return *Channel->AsPXObject()->AsPropertyManager(); }
    static uint32_t SourceValue(IFaderCh* Channel) {
        auto* Source = dynamic_cast<IAudioID*>(Props(Channel).GetPropValue<Bo_ns::IVAQClass*>(u"Source"));
        return Source != nullptr ? Source->GetAudioIDValue() : 0;
    }
    // An input of the console, and an output (which no fader channel takes).
    TAudioID Input{0x40000021u, 0};
    TAudioID Output{0x40008021u, 0};

    IVirtualMixer* Mixer = nullptr;
    IBOBaseVector* Channels = nullptr;
    std::unique_ptr<C> Controller;
};

} // namespace

// The kind, the element, the actions in their order, the undo captions and the clean-feed descriptions.
TEST_F(FaderChsTest, KindActionsAndCaptions) {
    EXPECT_EQ(Controller->GetKind(), 0x01120021u);
    EXPECT_EQ(Controller->GetElementName(), u"Fader Channel");
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    const TRow Rows[] = {{1, u"ECA_ADD", u"Add", 0},
                         {2, u"ECA_INSERT", u"Insert", 0},
                         {7, u"ECA_DEL", u"Remove", 0},
                         {0, u"ECA_DUMMMY", u"-", 0},
                         {5, u"ECA_CUT", u"Cut", 0x4058},
                         {3, u"ECA_COPY", u"Copy", 0x4043},
                         {4, u"ECA_PASTE", u"Paste", 0x4056},
                         {56, u"ECA_SortASC", u"Sort by Name (Asc)", 0},
                         {57, u"ECA_SortDESC", u"Sort by Name (Desc)", 0}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
        EXPECT_EQ(List.At(I)->ShortCut, Rows[I].ShortCut) << I;
    }
    EXPECT_EQ(Controller->GetActionTypeName(105), u"Set Faderchannel Logic");
    EXPECT_EQ(Controller->GetActionTypeName(106), u"Set Faderchannel CleanFeed");
    EXPECT_EQ(Controller->GetActionTypeName(107), u"Set Faderchannel Source");
    EXPECT_EQ(Controller->GetActionTypeName(1), u"Add");
    EC_ns::TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(106);
    Drag->SetParameter(u"Value", true);
    EXPECT_EQ(Controller->GetActionCaption(106, Drag), u"Make FaderCh(s) CleanFeed");
    Drag->SetParameter(u"Value", false);
    EXPECT_EQ(Controller->GetActionCaption(106, Drag), u"Unmake FaderCh(s) CleanFeed");
    EXPECT_EQ(Controller->GetActionCaption(1, nullptr), u"Add");
}

// A redirector stays the context, a fader channel gives its mixer's redirector, anything else is refused; the
// caption names device and mixer; the columns show ID, name, source (the pair for a stereo channel) and the picked
// property; the drop row shows its own text.
TEST_F(FaderChsTest, ContextCaptionAndColumns) {
    EXPECT_EQ(Controller->GetTypeCaption(), u"Fader Channel Configuration (context object invalid)");
    ListChannels(2, 10);
    IBlockObject* List = Mixer->GetFaderChannelRedirector()->AsBlockObject();
    EXPECT_EQ(Controller->GetContext(), List);
    Controller->SetContext(nullptr);
    Controller->SetContext(Channels->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), List);
    IBOBaseVector* Faders = Console->GetDeviceAudio()->GetFaders();
    ASSERT_NE(Mixer->InsertFaders(1), nullptr);
    for (IBlockObject* Refused : {static_cast<IBlockObject*>(Console), Faders->GetByIndex(Faders->Size() - 1)}) {
        Controller->SetContext(Refused);
        EXPECT_EQ(Controller->GetContext(), List) << "refused: the old context stays";
    }
    EXPECT_EQ(Controller->GetTypeCaption(), Console->GetTypeName() + u" \"" + Console->GetDisplayName() + u"\", " +
                                                Mixer->GetMixerName() + u" Fader Channel Configuration");

    ASSERT_EQ(Controller->GetObjectCount(), 3) << "two channels and the drop row";
    IFaderCh* Second = Row(1);
    Props(Second).FindProperty(u"Source")->SetValue(Bo_ns::TVAQPropertyData(static_cast<Bo_ns::IVAQClass*>(&Input)));
    EXPECT_EQ(Controller->GetCellText(Edit(Second), 0), u"2");
    EXPECT_EQ(Controller->GetCellText(Edit(Second), 1), u"Ch 2");
    const UnicodeString Single = Controller->GetCellText(Edit(Second), 2);
    EXPECT_FALSE(Single.empty());
    Props(Second).SetPropValue(u"Stereo", true);
    auto* Source = dynamic_cast<IAudioID*>(Props(Second).GetPropValue<Bo_ns::IVAQClass*>(u"Source"));
    EXPECT_EQ(Controller->GetCellText(Edit(Second), 2), Source->GetPairText(true, false, false));
    EXPECT_EQ(Controller->GetCellText(Edit(Row(0)), 2), u"(unassigned)");
    // Column 3 follows the picked kind (0: "Stereo"); unknown kinds give empty texts.
    for (const auto& [Kind, Text] : {std::pair{0u, u"Stereo"}, std::pair{uint32_t(-5), u""}, std::pair{1000u, u""}}) {
        Controller->SetPickedProperty(Kind, u"Picked");
        EXPECT_EQ(Controller->GetCellText(Edit(Second), 3), Text) << Kind;
    }
    EXPECT_EQ(Controller->GetPickedCaption(), u"Picked");
    IVAQEditObject* DropRow = Controller->GetObjectAt(2);
    EXPECT_EQ(Controller->GetCellText(DropRow, 1), DropRow->GetLabel());
    EXPECT_EQ(Controller->GetCellText(DropRow, 0), u"");
}

// The device's channels of both mixers count against each mixer's maximum; without one nothing can be added and the
// Add handler says so; no free logic block or pot address stops Add and Insert with the device's message.
TEST_F(FaderChsTest, LimitsCountTheWholeDevice) {
    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    ListChannels(3, 5);
    AddChannels(Other, 2, u"Other");
    auto Second = Make<C>(C::Kind);
    Second->SetContext(Other->GetFaderChannelRedirector()->AsBlockObject());
    Show(Mixer);
    ASSERT_EQ(Controller->GetObjectCount(), 4);
    ASSERT_EQ(Second->GetObjectCount(), 3);
    struct TCase {
        int32_t Maximum;
        bool Enabled;
    };
    for (const TCase Case : {TCase{5, false}, TCase{6, true}, TCase{0, false}}) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", Case.Maximum);
        for (C* Each : {Controller.get(), Second.get()}) {
            Each->UpdateContext();
            Each->SetContext(nullptr);
            Each->SetContext(Each == Controller.get() ? Mixer->GetFaderChannelRedirector()->AsBlockObject()
                                                      : Other->GetFaderChannelRedirector()->AsBlockObject());
            SelectRows(*Each, {0});
            EC_ns::GetEditClipboard(true)->FillFrom(Each, EC_ns::ecmCopy);
            for (int32_t ID : {ecaAdd, ecaInsert, ecaPaste})
                EXPECT_EQ(ActionEnabled(*Each, ID), Case.Enabled) << Case.Maximum << " " << ID;
        }
    }
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xA0020063u);
    EXPECT_EQ(Host.Shown[0].Text, u"Maximum number of Fader channels reached.");
    EXPECT_EQ(Channels->Size(), 5u);

    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 10);
    Show(Mixer);
    SelectRows(*Controller, {0});
    for (int32_t ID : {ecaAdd, ecaInsert}) {
        {
            TFilledLogicSpace Filled(*Console);
            RunAction(*Controller, ID);
        }
        {
            TFilledPotSpace Filled(*Console);
            RunAction(*Controller, ID);
        }
    }
    ASSERT_EQ(Host.Shown.size(), 5u);
    for (size_t I : {1u, 3u}) {
        EXPECT_EQ(Host.Shown[I].ID, 0x21020025u) << I;
        EXPECT_EQ(Host.Shown[I].Letters, u"O") << I;
        EXPECT_EQ(Host.Shown[I + 1].ID, 0x6102004Bu) << I << ": Insert checks the pot address as Add does";
        EXPECT_EQ(Host.Shown[I + 1].Letters, u"O") << I;
    }
    EXPECT_EQ(Channels->Size(), 5u);
}

// Insert puts the new channel behind the selected one (at the end behind the last); Remove needs a selection of
// channels that no fader layer holds; sorting by name is one undo step each way.
TEST_F(FaderChsTest, InsertRemoveAndSort) {
    ListChannels(5, 20);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaInsert)) << "nothing selected";
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaInsert);
    ASSERT_EQ(Channels->Size(), 6u);
    IFaderCh* Inserted = Row(2);
    ASSERT_NE(Inserted, nullptr);
    EXPECT_EQ(Inserted->GetFaderChName(), u"") << "the new channel stands at row 3";
    EXPECT_EQ(Names()[3], u"Ch 3");
    SelectRows(*Controller, {5});
    RunAction(*Controller, ecaInsert);
    ASSERT_EQ(Channels->Size(), 7u);
    EXPECT_EQ(Names()[5], u"Ch 5");
    EXPECT_EQ(Names()[6], u"") << "behind the last row: at the end";

    Controller->ClearSelection();
    EXPECT_FALSE(ActionEnabled(*Controller, ecaDelete)) << "an empty selection removes nothing";
    SelectRows(*Controller, {0, 1});
    EXPECT_TRUE(ActionEnabled(*Controller, ecaDelete));
    IFader* Fader = Mixer->InsertFaders(1);
    ASSERT_NE(Fader, nullptr);
    ASSERT_TRUE(Fader->SetLayerFaderChannel(0, Row(1), nullptr));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaDelete)) << "row 2 sits on a fader layer";
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(Channels->Size(), 6u);

    Controller->ClearSelection();
    for (int32_t I = 0; I < Controller->GetObjectCount(); ++I)
        if (IFaderCh* Channel = Row(I); Channel != nullptr && Channel->GetFaderChName().empty())
            Edit(Channel)->SetLabel(u"Ab " + UnicodeString::FromUtf8(std::to_string(I)));
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(Controller->ExecuteAction(EC_ns::ecaSortAscending, nullptr));
    std::vector<UnicodeString> Sorted = Names();
    EXPECT_TRUE(std::is_sorted(Sorted.begin(), Sorted.end()));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Controller->ExecuteAction(EC_ns::ecaSortDescending, nullptr));
    Sorted = Names();
    EXPECT_TRUE(std::is_sorted(Sorted.rbegin(), Sorted.rend()));
    EXPECT_EQ(UndoSteps(), Steps + 2);
}

// Making clean feeds asks the mixer for room first and changes nothing without it; unmaking asks whether the buses go
// (only when the user is asked); a partly changed selection is still a change, kept and shown again.
TEST_F(FaderChsTest, CleanFeedsAskForRoomAndAboutTheirBuses) {
    ListChannels(3, 10);
    IBOBaseVector* Feeds = Console->GetDeviceAudio()->GetCleanFeeds();
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CLEANFEEDS", 2);
    SelectRows(*Controller, {0, 1, 2});
    auto Run = [&](bool Value, bool Interact, std::initializer_list<int32_t> Rows) {
        EC_ns::TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(C::ecaCleanFeed);
        Drag->ClearDragSrcObjs();
        for (int32_t R : Rows)
            Drag->AddDragSrcObj(Controller->GetObjectAt(R));
        Drag->SetParameter(u"Value", Value);
        if (Interact)
            Drag->SetParameter(u"InteractUser", true);
        const bool Done = Controller->ExecuteAction(C::ecaCleanFeed, Drag);
        Drag->Reset();
        return Done;
    };
    EXPECT_FALSE(Run(true, true, {0, 1, 2}));
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0x21020028u);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
    EXPECT_EQ(Host.Shown[0].Text, u"There is not enough DSP capacity left to add 3 more cleanfeeds.");
    EXPECT_EQ(Feeds->Size(), 0u);
    for (int32_t R : {0, 1, 2})
        EXPECT_FALSE(Props(Row(R)).GetPropValue<bool>(u"CleanFeed")) << R;

    // Only the first of three changes: the outcome is a change, and it stays.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CLEANFEEDS", 10);
    ASSERT_TRUE(Row(1)->SetCleanFeed(true, false));
    ASSERT_TRUE(Row(2)->SetCleanFeed(true, false));
    const size_t Steps = UndoSteps();
    EXPECT_TRUE(Run(true, false, {0, 1, 2}));
    EXPECT_TRUE(Props(Row(0)).GetPropValue<bool>(u"CleanFeed"));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Set Faderchannel CleanFeed");
    ASSERT_EQ(Feeds->Size(), 3u);

    // Outside the wizard's consoles an unmade clean feed's bus may go with it.
    Console->SetPropValue<uint8_t>(u"WizType", 0);
    struct TCase {
        bool Interact;
        int Answer; // 6 Yes, 7 No
        bool Removed;
    };
    for (const TCase Case : {TCase{true, 7, false}, TCase{false, 6, false}, TCase{true, 6, true}}) {
        Row(0)->SetCleanFeed(true, false);
        ASSERT_TRUE(Props(Row(0)).GetPropValue<bool>(u"CleanFeed"));
        const uint32_t Before = Feeds->Size();
        const size_t Asked = Host.Shown.size();
        Host.Answers = {Case.Answer};
        EXPECT_TRUE(Run(false, Case.Interact, {0})) << Case.Interact << Case.Answer;
        EXPECT_FALSE(Props(Row(0)).GetPropValue<bool>(u"CleanFeed"));
        EXPECT_EQ(Feeds->Size(), Before - (Case.Removed ? 1 : 0)) << Case.Interact << Case.Answer;
        EXPECT_EQ(Host.Shown.size(), Asked + (Case.Interact ? 1 : 0));
        if (Case.Interact) {
            EXPECT_EQ(Host.Shown.back().ID, 0x61020023u);
            EXPECT_EQ(Host.Shown.back().Letters, u"YN");
        }
        Host.Answers.clear();
    }
}

// 107 sets the source of every listed channel; 100, 102 and 104 hand the selected channel's source, microphone and
// alternative source to the audio picker; a double click hands the source.
TEST_F(FaderChsTest, SourcesAreSetAndHandedToThePicker) {
    ListChannels(3, 10);
    EC_ns::TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(C::ecaSetSource);
    for (int32_t R : {0, 1, 2})
        Drag->AddDragSrcObj(Controller->GetObjectAt(R));
    Drag->SetParameter(u"Value", static_cast<Bo_ns::IVAQClass*>(&Input));
    ASSERT_TRUE(Controller->ExecuteAction(C::ecaSetSource, Drag));
    Drag->Reset();
    for (int32_t R : {0, 1, 2})
        EXPECT_EQ(SourceValue(Row(R)), Input.GetAudioIDValue()) << R;
    EXPECT_EQ(LastUndoCaption(), u"Set Faderchannel Source");

    SelectRows(*Controller, {1});
    for (const auto& [ID, Name] :
         {std::pair{100, u"Source"}, std::pair{102, u"MicSource"}, std::pair{104, u"AltSource"}}) {
        EC_ns::TVAQEditCtrlDragObject* Pick = Controller->GetDragObject(ID);
        ASSERT_TRUE(Controller->ExecuteAction(ID, Pick)) << ID;
        const ectest::TAppDouble::TMsg* Sent = App->Last(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER);
        ASSERT_NE(Sent, nullptr);
        EXPECT_EQ(Sent->WParam, reinterpret_cast<WPARAM>(Pick)) << ID;
        auto* Held = dynamic_cast<IAudioID*>(Props(Row(1)).GetPropValue<Bo_ns::IVAQClass*>(Name));
        EXPECT_EQ(Sent->LParam, reinterpret_cast<LPARAM>(Held)) << ID;
    }
    const size_t Picks = App->Count(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER);
    Controller->DoRowDblClick(1, 2);
    EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER), Picks + 1);
}

// An audio id dropped on the drop row makes a channel with that source in one step; on a channel it becomes the
// channel's source (one step); with "AssignDirect" the selected channel's; an output is refused; own rows move; a
// drop marks the controller.
TEST_F(FaderChsTest, DropsMakeChannelsOrSetSources) {
    ListChannels(3, 10);
    auto Drop = [&](TAudioID& ID, int32_t OnRow, bool Direct) {
        EC_ns::TVAQEditCtrlDragObject Drag(nullptr, nullptr);
        Drag.AddDragSrcObj(&ID);
        Drag.DropRow = OnRow;
        if (IFaderCh* Target = OnRow >= 0 ? Row(OnRow) : nullptr)
            Drag.GetDragHitObjs().push_back(Bo_ns::TListObject(Edit(Target)));
        if (Direct)
            Drag.SetParameter(u"AssignDirect", true);
        Controller->InitDragObject(&Drag);
        return Drag.Accepted && Controller->DoDrop(&Drag);
    };
    size_t Steps = UndoSteps();
    ASSERT_TRUE(Drop(Input, Controller->GetObjectCount() - 1, false));
    ASSERT_EQ(Channels->Size(), 4u);
    EXPECT_EQ(SourceValue(Row(3)), Input.GetAudioIDValue());
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Add");

    Steps = UndoSteps();
    ASSERT_TRUE(Drop(Input, 1, false));
    EXPECT_EQ(SourceValue(Row(1)), Input.GetAudioIDValue());
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Set Faderchannel Source");
    EXPECT_NE(Controller->GetStatesIntern() & EC_ns::ecsDropped, 0u);

    SelectRows(*Controller, {2});
    ASSERT_TRUE(Drop(Input, -1, true));
    EXPECT_EQ(SourceValue(Row(2)), Input.GetAudioIDValue());
    EXPECT_EQ(Channels->Size(), 4u);

    EXPECT_FALSE(Drop(Output, 0, false)) << "a fader channel takes no output";
    EXPECT_EQ(SourceValue(Row(0)), 0u);

    ASSERT_TRUE(DragRows(*Controller, {2}, 0));
    EXPECT_EQ(Names()[0], u"Ch 3");
}

// Asleep, the controller clears the audio picker once; going, it unlinks itself from it.
TEST_F(FaderChsTest, HibernateResetsAndDestructionUnlinksThePicker) {
    ListChannels(1, 10);
    ASSERT_TRUE(Controller->Hibernate());
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER), 1u);
    const ectest::TAppDouble::TMsg* Reset = App->Last(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER);
    EXPECT_EQ(Reset->WParam, 0u);
    EXPECT_EQ(Reset->LParam, reinterpret_cast<LPARAM>(static_cast<IAudioID*>(GetEmptyAudioID())));
    EC_ns::IVAQEditController* Self = Controller.get();
    Controller.reset();
    ASSERT_EQ(App->Count(Vaqapp::VAQ_WM_UNLINK_PICKER), 1u);
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_UNLINK_PICKER)->LParam, 1);
    (void)Self;
}

// Rows are 18 pixels, 36 with "Pagebreak"; a channel's columns 1 to 3 draw their text on the lower line with a clear
// brush and then the solid one, instead of the view; column 0 and the drop row are the view's.
TEST_F(FaderChsTest, PageBreakRowsAreDoubleHighWithTheirTextBelow) {
    ListChannels(2, 10);
    Props(Row(1)).SetPropValue(u"Pagebreak", true);
    EXPECT_EQ(Controller->GetRowHeight(0, 25), 18);
    EXPECT_EQ(Controller->GetRowHeight(1, 25), 36);
    EXPECT_EQ(Controller->GetRowHeight(2, 25), 18) << "the drop row";
    for (int32_t Column : {1, 2, 3}) {
        vaqtest::TRecordingCanvas Canvas;
        bool Default = true;
        Controller->DrawCellText(Edit(Row(1)), Canvas, Column, u"Text", {40, 100, 140, 136}, Default);
        EXPECT_EQ(Canvas.Calls,
                  (std::vector<std::string>{"SetBrush(clear)", "TextOut(40,119,Text)", "SetBrush(solid)"}))
            << Column;
        EXPECT_FALSE(Default) << Column;
    }
    for (const auto& [Object, Column] : {std::pair{Edit(Row(1)), 0}, std::pair{Controller->GetObjectAt(2), 1}}) {
        vaqtest::TRecordingCanvas Canvas;
        bool Default = true;
        Controller->DrawCellText(Object, Canvas, Column, u"Text", {0, 0, 40, 18}, Default);
        EXPECT_TRUE(Canvas.Calls.empty()) << Column;
        EXPECT_TRUE(Default) << Column;
    }
}

// The hints with counts and limits appear only in the application's hidden mode.
TEST_F(FaderChsTest, HintsOnlyInTheHiddenMode) {
    ListChannels(3, 8);
    SelectRows(*Controller, {0});
    auto Hints = [&] {
        std::vector<UnicodeString> Out;
        for (int32_t ID : {ecaAdd, ecaInsert, ecaPaste, ecaDelete}) {
            ActionEnabled(*Controller, ID);
            Out.push_back(Controller->FindAction(ID)->Hint);
        }
        return Out;
    };
    EXPECT_EQ(Hints(), (std::vector<UnicodeString>{u"", u"", u"", u""}));
    App->HiddenMode = 1;
    EXPECT_EQ(Hints(), (std::vector<UnicodeString>{u"FaderChs(3/8)", u"FaderChs(3/8) SelCount(1)",
                                                   u"FaderChs(3/8) ClipCompat(0)", u"CanDeleteSelected(1)"}));
}

// A paste makes one channel per copied one with its properties, within the limit; a cut's originals go after.
TEST_F(FaderChsTest, PasteMakesChannelsAndCutOriginalsGo) {
    ListChannels(3, 5);
    Props(Row(0)).SetPropValue(u"Stereo", true);
    SelectRows(*Controller, {0, 1, 2});
    RunAction(*Controller, ecaCopy);
    const size_t Steps = UndoSteps();
    RunAction(*Controller, ecaPaste);
    ASSERT_EQ(Channels->Size(), 5u) << "room for two";
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(Names()[3], u"Ch 1");
    EXPECT_TRUE(Props(Row(3)).GetPropValue<bool>(u"Stereo"));
    std::vector<uint32_t> IDs;
    for (uint32_t I = 0; I < Channels->Size(); ++I)
        IDs.push_back(Channels->GetByIndex(I)->GetID());
    std::sort(IDs.begin(), IDs.end());
    EXPECT_EQ(std::adjacent_find(IDs.begin(), IDs.end()), IDs.end()) << "every channel has its own ID";

    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 6);
    Show(Mixer);
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Channels->Size(), 5u);
    EXPECT_EQ(Names().back(), u"Ch 1");
    EXPECT_EQ(Names().front(), u"Ch 2");
}

// The edges of the project data: many channels (the model makes each in time growing with their number, so the
// four thousand of a large console are measured by the benchmark), extreme IDs, the limit's no-value marker, a deleted
// dragged id, an empty or inverted cell, the mixer going while listed; each leaves defined rows.
TEST_F(FaderChsTest, EdgesOfTheProjectDataGiveDefinedRows) {
    ListChannels(0, 0x7FFFFFFA);
    AddChannels(Mixer, 100, u"");
    Show(Mixer);
    EXPECT_EQ(Controller->GetObjectCount(), 101);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(99), 0), u"100");
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", -1);
    Show(Mixer);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "a negative maximum admits nothing";

    ListChannels(2, 10);
    Channels->GetByIndex(0)->SetID(0, 0);
    Channels->GetByIndex(1)->SetID(65535, 0);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetCellText(Edit(Row(0)), 0), u"0");
    EXPECT_EQ(Controller->GetCellText(Edit(Row(1)), 0), u"65535");

    for (const Platform::TRect Cell : {Platform::TRect{5, 5, 5, 5}, Platform::TRect{50, 40, 10, 0}}) {
        vaqtest::TRecordingCanvas Canvas;
        bool Default = true;
        Controller->DrawCellText(Edit(Row(0)), Canvas, 1, u"x", Cell, Default);
        EXPECT_EQ(Canvas.Calls.size(), 3u);
    }

    {
        // An audio id naming no signal of the project (the drag holds its sources by plain pointer: they outlive it).
        auto Nowhere = std::make_unique<TAudioID>(0x40000022u, 0);
        EC_ns::TVAQEditCtrlDragObject Drag(nullptr, nullptr);
        Drag.AddDragSrcObj(Nowhere.get());
        Drag.GetDragHitObjs().push_back(Bo_ns::TListObject(Edit(Row(0))));
        Controller->InitDragObject(&Drag);
        if (Drag.Accepted)
            Controller->DoDrop(&Drag);
        EXPECT_EQ(Controller->GetObjectCount(), 3);
    }

    IVirtualMixer* Other = Console->AddVirtualMixer();
    AddChannels(Other, 2, u"Other");
    Show(Other);
    ASSERT_EQ(Controller->GetObjectCount(), 3);
    Controller->DropReferencesBelow(Other->AsMixerBlockObject());
    Other->DeleteContents();
    Console->GetVirtualMixers()->Delete(Other->AsMixerBlockObject());
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    EXPECT_EQ(Controller->GetTypeCaption(), u"Fader Channel Configuration (context object invalid)");
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
}

} // namespace faderchscontrollertests
