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

// Every pot address of a device taken by one block, while it lives.
class TFilledPotSpace : public IPotProviderID {
public:
    explicit TFilledPotSpace(TBaseDevice& Device) : FDevice(Device) {
        if (TPotProviderIDs* Table = Device.GetPotAllocIDs())
            Table->RegisterAlloc(this);
    }
    ~TFilledPotSpace() override {
        if (TPotProviderIDs* Table = FDevice.GetPotAllocIDs())
            Table->UnregisterAlloc(this);
    }
    IBaseDevice* GetDevice() override { return &FDevice; }
    uint16_t GetPotBase() override { return 1; }
    uint16_t GetPotCount() override { return static_cast<uint16_t>(FDevice.GetMaxPotProviderIDs()); }

private:
    TBaseDevice& FDevice;
};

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
    Controller->SetContext(Console);
    EXPECT_EQ(Controller->GetContext(), List) << "refused: the old context stays";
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

} // namespace faderchscontrollertests
