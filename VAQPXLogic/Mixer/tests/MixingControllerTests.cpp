// Tests of the bus list controller of a virtual mixer: kind, actions and context, the bus limits of the device and
// their hints, adding, pasting, removing and moving buses, the picked-property column, and the edges of the data.
#include "TestSupport/ControllerFixture.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Mixer/CtrlMixing.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace mixingcontrollertests {

using namespace ctrltest;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using C = TEditControllerMixing;

namespace {

constexpr int32_t PGM = 0;
constexpr int32_t AUX = 1;
constexpr int32_t PFL = 2;

// The device limits of a case: buses, bus objects, PGM buses, PFL buses (per mixer), clean feeds.
struct TLimits {
    int32_t Buses;
    int32_t Objects;
    int32_t PGM;
    int32_t PFL;
    int32_t CleanFeeds;
};

class MixingTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Audio = Console->GetDeviceAudio();
        SumBuses = Audio->GetPgmBuses();
        Feeds = Audio->GetCleanFeeds();
        ClearBuses();
        Limit({8, 10, 2, 1, 4});
        Controller = Make<C>(C::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // Empties the device's bus lists (a new mixer comes with buses of its own).
    void ClearBuses() {
        while (Feeds->Size() > 0)
            ASSERT_EQ(Mixer->DeleteBus(0, 3), 1);
        while (SumBuses->Size() > 0)
            ASSERT_EQ(Mixer->DeleteBus(0, 0), 1);
    }
    void Limit(const TLimits& Limits) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_BUSES", Limits.Buses);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_BUS_OBJECTS", Limits.Objects);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_PGM_BUSES", Limits.PGM);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_PFL_BUSES", Limits.PFL);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_CLEANFEEDS", Limits.CleanFeeds);
    }
    // A new sum bus of the mixer of the type, labelled.
    static ISumBus* AddBus(IVirtualMixer* To, int32_t Type, const UnicodeString& Label = {}) {
        ISumBus* Bus = To->InsertBus();
        EXPECT_NE(Bus, nullptr);
        if (Bus == nullptr)
            return nullptr;
        Bus->SetBusType(Type);
        if (!Label.empty())
            Bus->AsPXObject()->AsEditObject()->SetLabel(Label);
        return Bus;
    }
    static ISumBus* AddFeed(IVirtualMixer* To, const UnicodeString& Label = {}) {
        ICleanFeedBus* Feed = To->InsertCleanFeed(true, nullptr);
        EXPECT_NE(Feed, nullptr);
        if (Feed == nullptr)
            return nullptr;
        if (!Label.empty())
            Feed->SetCleanFeedLabel(Label);
        return Feed->AsSumBus();
    }
    // The controller shows the mixer again (limits read anew).
    void Show(IVirtualMixer* Of = nullptr) {
        Controller->SetContext(nullptr);
        Controller->SetContext((Of != nullptr ? Of : Mixer)->AsMixerBlockObject());
    }
    ISumBus* Row(int32_t Index) {
        return dynamic_cast<ISumBus*>(dynamic_cast<IBlockObject*>(Controller->GetObjectAt(Index)));
    }
    static IVAQEditObject* Edit(ISumBus* Bus) { return Bus->AsPXObject()->AsEditObject(); }
    static Bo_ns::IVAQPropertyManager& Props(ISumBus* Bus) { return *Bus->AsPXObject()->AsPropertyManager(); }
    // The labels of the rows, in row order.
    std::vector<UnicodeString> Labels() {
        std::vector<UnicodeString> Out;
        for (int32_t I = 0; I < Controller->GetObjectCount(); ++I)
            Out.push_back(Row(I) != nullptr ? Edit(Row(I))->GetLabel() : UnicodeString(u"?"));
        return Out;
    }
    // The enabled states of 100 to 103.
    std::vector<bool> Adds() {
        std::vector<bool> Out;
        for (int32_t ID : {C::ecaAddPGM, C::ecaAddPFL, C::ecaAddAux, C::ecaAddCleanFeed})
            Out.push_back(ActionEnabled(*Controller, ID));
        return Out;
    }

    IVirtualMixer* Mixer = nullptr;
    IAudio* Audio = nullptr;
    IBOBaseVector* SumBuses = nullptr;
    IBOBaseVector* Feeds = nullptr;
    std::unique_ptr<C> Controller;
};

} // namespace

// The kind, element and caption, the actions in their order, the undo captions, the rows (the mixer's sum buses,
// then its clean feeds) and the context a remote controller's selection gives.
TEST_F(MixingTest, KindActionsRowsAndContext) {
    EXPECT_EQ(Controller->GetKind(), 0x01120023u);
    EXPECT_EQ(Controller->GetElementName(), u"Bus");
    EXPECT_EQ(Controller->GetTypeCaption(), u"");
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    const TRow Rows[] = {{5, u"ECA_CUT", u"Cut", 0x4058},        {3, u"ECA_COPY", u"Copy", 0x4043},
                         {4, u"ECA_PASTE", u"Paste", 0x4056},    {7, u"ECA_DEL", u"Remove", 0},
                         {100, u"ECA_MIX_ADD_PGM", u"+ PGM", 0}, {101, u"ECA_MIX_ADD_PFL", u"+ PFL", 0},
                         {102, u"ECA_MIX_ADD_AUX", u"+ AUX", 0}, {103, u"ECA_MIX_ADD_CF", u"+ CF", 0}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
        EXPECT_EQ(List.At(I)->ShortCut, Rows[I].ShortCut) << I;
    }
    EXPECT_EQ(Controller->GetActionTypeName(100), u"Add PGM bus");
    EXPECT_EQ(Controller->GetActionTypeName(101), u"Add PFL bus");
    EXPECT_EQ(Controller->GetActionTypeName(102), u"Add Aux bus");
    EXPECT_EQ(Controller->GetActionTypeName(103), u"Add N-1 bus");
    EXPECT_EQ(Controller->GetActionTypeName(7), u"Delete");

    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    ClearBuses();
    AddFeed(Mixer, u"Feed");
    AddBus(Mixer, PGM, u"Pgm");
    AddBus(Other, AUX, u"Other aux");
    AddBus(Mixer, PFL, u"Pfl");

    TRecordingController Remote(0x0112FFFE);
    Remote.SetEditMode(EC_ns::cmEdit);
    Remote.SetContext(dynamic_cast<IBlockObject*>(Console->GetVirtualMixers()));
    Controller->SetRmtEC(&Remote);
    SelectRows(Remote, {0});
    EXPECT_EQ(Controller->GetMixer(), Mixer);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"Pgm", u"Pfl", u"Feed"}));
    Remote.SetContext(dynamic_cast<IBlockObject*>(SumBuses));
    SelectRows(Remote, {0});
    EXPECT_EQ(Controller->GetContext(), nullptr) << "a bus is no mixer";
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    Controller->SetRmtEC(nullptr);
}

// Each add action against the device's limits; "+ CF" as the mixer's own room for one clean feed; the hints carry
// the counts in the hidden mode only.
TEST_F(MixingTest, LimitsOfTheAddActions) {
    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    ClearBuses();
    struct TCase {
        const char* Name;
        std::function<void()> Buses;
        TLimits Limits;
        std::vector<bool> Enabled; // 100 PGM, 101 PFL, 102 AUX, 103 CF
    };
    const TCase Cases[] = {
        {"PGM of every mixer count, the bus limit does not stop PGM",
         [&] {
             AddBus(Mixer, PGM);
             AddBus(Other, PGM);
         },
         {2, 10, 3, 1, 4},
         {true, false, false, false}},
        {"PGM at its limit over both mixers",
         [&] {
             AddBus(Mixer, PGM);
             AddBus(Other, PGM);
         },
         {10, 10, 2, 1, 4},
         {false, true, true, true}},
        {"two PFL buses of one number count once",
         [&] {
             AddBus(Mixer, PFL);
             AddBus(Mixer, PFL);
         },
         {10, 10, 2, 2, 4},
         {true, true, true, true}},
        {"PFL buses count per mixer", [&] { AddBus(Other, PFL); }, {10, 10, 2, 1, 4}, {true, true, true, true}},
        {"the mixer's PFL at its limit", [&] { AddBus(Mixer, PFL); }, {10, 10, 2, 1, 4}, {true, false, true, true}},
        {"clean feeds and PGM buses count against the bus limit",
         [&] {
             AddFeed(Mixer);
             AddBus(Other, PGM);
         },
         {2, 10, 2, 1, 4},
         {true, false, false, false}},
        {"every kind is a bus object",
         [&] {
             AddBus(Mixer, PGM);
             AddBus(Other, AUX);
             AddBus(Mixer, PFL);
             AddFeed(Other);
         },
         {10, 4, 2, 2, 4},
         {false, false, false, true}},
        {"the clean-feed limit", [&] { AddFeed(Other); }, {10, 10, 2, 1, 1}, {true, true, true, false}},
    };
    for (const TCase& Case : Cases) {
        ClearBuses();
        Case.Buses();
        Limit(Case.Limits);
        Show();
        EXPECT_EQ(Adds(), Case.Enabled) << Case.Name;
        int32_t Message = 0;
        EXPECT_EQ(Adds()[3], Mixer->CheckBusLimits(Message, 1, false, nullptr) != 0) << Case.Name;
    }

    Controller->SetContext(nullptr);
    EXPECT_EQ(Adds(), (std::vector<bool>{false, false, false, false})) << "no mixer";
    EXPECT_FALSE(ActionEnabled(*Controller, EC_ns::ecaMoveByDrag));
    EXPECT_FALSE(ActionEnabled(*Controller, EC_ns::ecaDragOut));

    ClearBuses();
    AddBus(Mixer, PGM);
    AddBus(Mixer, PFL);
    AddBus(Mixer, PFL);
    AddFeed(Mixer);
    Limit({8, 10, 2, 1, 1});
    Show();
    auto Hints = [&] {
        std::vector<UnicodeString> Out;
        for (int32_t ID : {C::ecaAddPGM, C::ecaAddPFL, C::ecaAddAux, C::ecaAddCleanFeed}) {
            ActionEnabled(*Controller, ID);
            Out.push_back(Controller->FindAction(ID)->Hint);
        }
        return Out;
    };
    EXPECT_EQ(Hints(), (std::vector<UnicodeString>{u"", u"", u"", u""}));
    App->HiddenMode = 1;
    EXPECT_EQ(Hints(),
              (std::vector<UnicodeString>{u"Buses(3/8) BusObj(4/10) Pgm(1/2)", u"Buses(3/8) BusObj(4/10) PFLs(1/1)",
                                          u"Buses(3/8) BusObj(4/10)",
                                          u"Buses(3/8) BusObj(4/10) 1 more Insertable(no, MsgCode: 0x21020028)"}));
}

// A clean feed made from a fader channel elsewhere counts at once: "+ CF" goes off without a new listing.
TEST_F(MixingTest, CleanFeedsMadeElsewhereCountAtOnce) {
    Limit({10, 10, 2, 1, 1});
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 10);
    Show();
    ASSERT_TRUE(ActionEnabled(*Controller, C::ecaAddCleanFeed));
    IFaderCh* Channel = Mixer->AddFaderChannel(Audio->GetFaderChs()->Size() + 1);
    ASSERT_NE(Channel, nullptr);
    ASSERT_TRUE(Channel->SetCleanFeed(true, false));
    ASSERT_EQ(Feeds->Size(), 1u);
    EXPECT_FALSE(ActionEnabled(*Controller, C::ecaAddCleanFeed));
    EXPECT_EQ(Controller->GetBusCount(), 1u);
}

// "+ PGM", "+ PFL", "+ AUX" add a sum bus of their type at the end of the device's list, in the mixer, of format 1;
// "+ CF" a clean feed without source; each is one undo step with its own title, and undone leaves nothing.
TEST_F(MixingTest, AddActionsMakeOneUndoStepEach) {
    Limit({10, 10, 2, 2, 4});
    AddBus(Mixer, AUX, u"First");
    Show();
    struct TCase {
        int32_t Action;
        int32_t Type;
        const char16_t* Step;
    };
    for (const TCase Case : {TCase{C::ecaAddPFL, PFL, u"Add PFL bus"}, TCase{C::ecaAddPGM, PGM, u"Add PGM bus"},
                             TCase{C::ecaAddAux, AUX, u"Add Aux bus"}}) {
        const size_t Steps = UndoSteps();
        RunAction(*Controller, Case.Action);
        ASSERT_EQ(UndoSteps(), Steps + 1) << Case.Action;
        EXPECT_EQ(LastUndoCaption(), Case.Step);
        auto* Bus = dynamic_cast<ISumBus*>(SumBuses->GetByIndex(SumBuses->Size() - 1));
        ASSERT_NE(Bus, nullptr);
        EXPECT_EQ(Bus->GetBusType(), Case.Type);
        EXPECT_EQ(Bus->GetBusMixerNumber(), Mixer->GetMixerNumber());
        EXPECT_EQ(Bus->GetBusFormat(), 1);
        EXPECT_EQ(SumBuses->GetByIndex(SumBuses->Size() - 1)->GetID(), SumBuses->Size() - 1);
        EXPECT_TRUE(Controller->IsSelected(Edit(Bus)));
    }
    const size_t Steps = UndoSteps();
    RunAction(*Controller, C::ecaAddCleanFeed);
    ASSERT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Add N-1 bus");
    ASSERT_EQ(Feeds->Size(), 1u);
    auto* Feed = dynamic_cast<ICleanFeedBus*>(Feeds->GetByIndex(0));
    ASSERT_NE(Feed, nullptr);
    EXPECT_TRUE(Feed->IsCFSourceEmpty());
    EXPECT_EQ(Feed->AsSumBus()->GetBusFormat(), 1);
    EXPECT_EQ(Labels().size(), 5u);

    for (int I = 0; I < 4; ++I)
        ASSERT_TRUE(Undo());
    EXPECT_EQ(Feeds->Size(), 0u);
    EXPECT_EQ(SumBuses->Size(), 1u);
    Show();
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"First"}));
}

// A paste makes each bus through its type's add action: a clean feed gives a clean feed with its label, a PFL bus a
// PFL bus; three AUX buses with room for two give two; a cut's originals go once their copies exist; other classes
// are refused.
TEST_F(MixingTest, PasteAddsEachBusThroughItsAction) {
    Limit({10, 20, 2, 2, 4});
    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    ClearBuses();
    AddBus(Mixer, PFL, u"Pfl");
    AddFeed(Mixer, u"Feed");
    Show();
    auto CopyRows = [&](std::initializer_list<int32_t> Rows, int32_t Mode) {
        SelectRows(*Controller, Rows);
        RunAction(*Controller, Mode);
    };
    CopyRows({1}, ecaCopy);
    RunAction(*Controller, ecaPaste);
    ASSERT_EQ(Feeds->Size(), 2u);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"Pfl", u"Feed", u"Feed"}));
    EXPECT_NE(Feeds->GetByIndex(1)->GetID(), Feeds->GetByIndex(0)->GetID());
    CopyRows({0}, ecaCopy);
    RunAction(*Controller, ecaPaste);
    ASSERT_EQ(SumBuses->Size(), 2u);
    EXPECT_EQ(Row(1)->GetBusType(), PFL);
    EXPECT_EQ(Edit(Row(1))->GetLabel(), u"Pfl");
    EXPECT_EQ(SumBuses->GetByIndex(1)->GetID(), 1u) << "its own ID";

    // Buses: 2 PFL (one number) + 2 clean feeds = 3; three AUX buses more, and the limit of 8 leaves room for two.
    Show();
    AddBus(Mixer, AUX, u"A1");
    AddBus(Mixer, AUX, u"A2");
    AddBus(Mixer, AUX, u"A3");
    Limit({8, 20, 2, 2, 4});
    Show();
    ASSERT_EQ(Controller->GetBusCount(), 6u);
    CopyRows({2, 3, 4}, ecaCopy);
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(SumBuses->Size(), 7u);
    EXPECT_EQ(Controller->GetBusCount(), 8u);
    EXPECT_FALSE(ActionEnabled(*Controller, C::ecaAddAux));

    // A cut into the other mixer: the copy is made there, the original leaves this one.
    Limit({20, 20, 2, 2, 4});
    auto Second = Make<C>(C::Kind);
    Second->SetContext(Other->AsMixerBlockObject());
    Show();
    CopyRows({0}, ecaCut);
    ASSERT_TRUE(ActionEnabled(*Second, ecaPaste));
    RunAction(*Second, ecaPaste);
    ASSERT_EQ(Second->GetObjectCount(), 1);
    EXPECT_EQ(dynamic_cast<ISumBus*>(dynamic_cast<IBlockObject*>(Second->GetObjectAt(0)))->GetBusType(), PFL);
    Show();
    EXPECT_EQ(Labels()[0], u"Pfl") << "the pasted copy of the PFL bus stays; the cut one left";
    EXPECT_EQ(SumBuses->Size(), 7u);

    // A fader channel on the clipboard is refused.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 10);
    ASSERT_NE(Mixer->AddFaderChannel(Audio->GetFaderChs()->Size() + 1), nullptr);
    TRecordingController Channels(0x0112FFFD);
    Channels.SetEditMode(EC_ns::cmEdit);
    Channels.SetContext(dynamic_cast<IBlockObject*>(Audio->GetFaderChs()));
    SelectRows(Channels, {0});
    ASSERT_TRUE(Channels.ExecuteAction(ecaCopy, nullptr));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
}

// Removing sum bus 1 of 0 to 3 numbers the device's sum buses 0, 1, 2 in list order; the clean feeds keep theirs.
TEST_F(MixingTest, RemoveRenumbersTheSumBusesOnly) {
    for (const char16_t* Label : {u"B0", u"B1", u"B2", u"B3"})
        AddBus(Mixer, AUX, Label);
    AddFeed(Mixer, u"F0");
    AddFeed(Mixer, u"F1");
    Show();
    SelectRows(*Controller, {1});
    const size_t Steps = UndoSteps();
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Delete");
    ASSERT_EQ(SumBuses->Size(), 3u);
    for (uint32_t I = 0; I < 3; ++I)
        EXPECT_EQ(SumBuses->GetByIndex(I)->GetID(), I);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"B0", u"B2", u"B3", u"F0", u"F1"}));
    EXPECT_EQ(Feeds->GetByIndex(0)->GetID(), 0u);
    EXPECT_EQ(Feeds->GetByIndex(1)->GetID(), 1u);
    SelectRows(*Controller, {3});
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"B0", u"B2", u"B3", u"F1"}));
    EXPECT_EQ(Feeds->GetByIndex(0)->GetID(), 0u);
}

// On a console the mixer's own sum buses drag and move through the mixer's sum-bus view; a selection with a clean
// feed does not drag; nor does anything on a device that is no console.
TEST_F(MixingTest, OnlySumBusesOfAConsoleDrag) {
    IVirtualMixer* Other = Console->AddVirtualMixer();
    ASSERT_NE(Other, nullptr);
    ClearBuses();
    AddBus(Mixer, AUX, u"A");
    AddBus(Other, AUX, u"Elsewhere");
    AddBus(Mixer, AUX, u"B");
    AddBus(Mixer, AUX, u"C");
    AddFeed(Mixer, u"F");
    Show();
    ASSERT_TRUE(DragRows(*Controller, {0}, 3));
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"B", u"C", u"A", u"F"}));
    EXPECT_EQ(SumBuses->Size(), 4u);
    SelectRows(*Controller, {0, 3});
    EXPECT_FALSE(ActionEnabled(*Controller, EC_ns::ecaMoveByDrag));
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaDragOut));
    EC_ns::TVAQEditCtrlDragObject* Drag = Controller->GetDragObject(0);
    Drag->ClearDragSrcObjs();
    Drag->AddDragSrcObj(Controller->GetObjectAt(0));
    EXPECT_TRUE(Controller->IsActionEnabled(EC_ns::ecaDragOut, Drag)) << "the dragged rows decide";
    Drag->Reset();

    SelectRows(*Controller, {0});
    ASSERT_TRUE(Controller->IsActionEnabled(EC_ns::ecaMoveByDrag));
    // The console's list is seen as one of third-party devices for a moment.
    IBlockObject* Holder = Console->GetParent();
    const uint32_t Kept = Holder->GetID();
    Holder->SetID(10, 0);
    ASSERT_EQ(Console->GetDeviceKind(), 6);
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaMoveByDrag));
    EXPECT_FALSE(Controller->IsActionEnabled(EC_ns::ecaDragOut));
    Holder->SetID(Kept, 0);
}

// Column 0 the position, 1 the type tag, 2 the display name, 3 the text of the picked property kind.
TEST_F(MixingTest, ColumnsFollowThePickedKind) {
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 10);
    ISumBus* Bus = AddBus(Mixer, PFL, u"Pfl");
    ISumBus* Program = AddBus(Mixer, PGM, u"Pgm");
    ISumBus* Aux = AddBus(Mixer, AUX, u"Aux");
    IFaderCh* Channel = Mixer->AddFaderChannel(Audio->GetFaderChs()->Size() + 1);
    ASSERT_NE(Channel, nullptr);
    Channel->AsPXObject()->AsEditObject()->SetLabel(u"Mic 1");
    ASSERT_TRUE(Channel->SetCleanFeed(true, false));
    ASSERT_EQ(Feeds->Size(), 1u);
    auto* Feed = dynamic_cast<ISumBus*>(Feeds->GetByIndex(0));
    Props(Bus).SetPropValue(u"LimiterOn", true);
    Props(Bus).SetPropValue<int32_t>(u"Threshold", -20);
    Props(Bus).SetPropValue<int32_t>(u"Release", 10);
    Props(Feed).SetPropValue(u"CFOutGainOff", true);
    Show();
    ASSERT_EQ(Controller->GetObjectCount(), 4);
    EXPECT_EQ(Controller->GetCellText(Edit(Bus), 0), u"1");
    EXPECT_EQ(Controller->GetCellText(Edit(Feed), 0), u"4");
    EXPECT_EQ(Controller->GetCellText(Edit(Bus), 1), Bus->AsPXObject()->GetTypeTag());
    EXPECT_FALSE(Controller->GetCellText(Edit(Bus), 1).empty());
    EXPECT_EQ(Controller->GetCellText(Edit(Bus), 2), Bus->AsPXObject()->GetDisplayName());
    EXPECT_EQ(Controller->GetCellText(Edit(Bus), 4), u"");
    struct TCase {
        int32_t Kind;
        ISumBus* Of;
        UnicodeString Text;
    };
    const TCase Cases[] = {
        {-1, Bus, Props(Bus).GetPropText(u"BusFormat", nullptr, u"")},
        {1, Feed, Props(Feed).GetPropText(u"BusFormat", nullptr, u"")},
        {2, Bus, Props(Bus).GetPropText(u"SignalType", nullptr, u"")},
        {3, Bus, Props(Bus).GetPropText(u"Talk1", nullptr, u"")},
        {12, Bus, Props(Bus).GetPropText(u"Talk4", nullptr, u"")},
        {5, Bus, Props(Bus).GetPropText(u"Master_Pot", nullptr, u"")},
        {6, Feed, u"Mic 1"},
        {6, Bus, u""},
        {7, Bus, u"PFL " + Props(Bus).GetPropText(u"BusNumber", nullptr, u"")},
        {7, Program, u"Program " + Props(Program).GetPropText(u"BusNumber", nullptr, u"")},
        {7, Aux, u"Aux " + Props(Aux).GetPropText(u"BusNumber", nullptr, u"")},
        {7, Feed, Channel->AsPXObject()->GetDisplayName()},
        {9, Feed, u"On"},
        {9, Bus, u""},
        {10, Bus, u"Thr: -20 dB int, Rel:10 dB/s"},
        {10, Feed, u""},
        {13, Bus, Props(Bus).GetPropText(u"NoFollowOnOff", nullptr, u"")},
        {99, Bus, u""},
    };
    for (const TCase& Case : Cases) {
        Controller->SetPickedProperty(static_cast<uint32_t>(Case.Kind), u"Picked");
        EXPECT_EQ(Controller->GetCellText(Edit(Case.Of), 3), Case.Text) << Case.Kind;
    }
}

// Odd data gives defined texts and states: buses of unknown types (listed, never pasted), a clean feed whose source
// channel is gone, extreme limiter values and bus numbers, a thousand buses, limits at the no-value marker.
TEST_F(MixingTest, OddDataGivesDefinedTextsAndStates) {
    Limit({2000, 2000, 2, 2, 4});
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADER_CHS", 10);
    ISumBus* Odd4 = AddBus(Mixer, AUX, u"Odd4");
    ISumBus* Odd255 = AddBus(Mixer, AUX, u"Odd255");
    Props(Odd4).SetPropValue<uint32_t>(u"BusType", 4);
    Props(Odd255).SetPropValue<uint32_t>(u"BusType", 255);
    ISumBus* Extreme = AddBus(Mixer, PFL, u"Extreme");
    Props(Extreme).SetPropValue(u"LimiterOn", true);
    Props(Extreme).SetPropValue<int32_t>(u"Threshold", -128);
    Props(Extreme).SetPropValue<int32_t>(u"Release", 127);
    Props(Extreme).SetPropValue<uint32_t>(u"BusNumber", 0xFFFF);
    IFaderCh* Channel = Mixer->AddFaderChannel(Audio->GetFaderChs()->Size() + 1);
    ASSERT_NE(Channel, nullptr);
    ASSERT_TRUE(Channel->SetCleanFeed(true, false));
    Mixer->DeleteFaderChannel(Channel->AsPXObject()->AsBlockObject()->GetID());
    Show();
    ASSERT_EQ(Controller->GetObjectCount(), 3 + static_cast<int32_t>(Feeds->Size()));
    for (int32_t I = 0; I < Controller->GetObjectCount(); ++I)
        for (int32_t Kind = -1; Kind <= 14; ++Kind) {
            Controller->SetPickedProperty(static_cast<uint32_t>(Kind), u"Picked");
            for (int32_t Column = 0; Column < 5; ++Column)
                Controller->GetCellText(Controller->GetObjectAt(I), Column);
        }
    ASSERT_EQ(Odd4->GetBusType(), 4);
    ASSERT_EQ(Odd255->GetBusType(), 255);
    EXPECT_EQ(Controller->GetCellText(Edit(Odd4), 1), u"(invalid)");
    EXPECT_EQ(Controller->GetCellText(Edit(Odd255), 1), u"(invalid)");
    Controller->SetPickedProperty(10, u"Picked");
    EXPECT_EQ(Controller->GetCellText(Edit(Extreme), 3), u"Thr: -128 dB int, Rel:127 dB/s");
    Controller->SetPickedProperty(7, u"Picked");
    EXPECT_EQ(Controller->GetCellText(Edit(Extreme), 3), u"PFL (invalid)") << "a bus number outside the list";
    EXPECT_EQ(Controller->GetCellText(Edit(Odd4), 3), u"");
    ASSERT_EQ(Feeds->Size(), 1u);
    auto* Orphan = dynamic_cast<ISumBus*>(Feeds->GetByIndex(0));
    EXPECT_EQ(Controller->GetCellText(Edit(Orphan), 3), u"") << "its channel is gone";
    Controller->SetPickedProperty(6, u"Picked");
    EXPECT_EQ(Controller->GetCellText(Edit(Orphan), 3), u"");

    const uint32_t Before = SumBuses->Size();
    SelectRows(*Controller, {0, 1});
    RunAction(*Controller, ecaCopy);
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(SumBuses->Size(), Before) << "buses of unknown types are never added";
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(SumBuses->Size(), Before - 1) << "removed from the list that holds it";

    // A thousand buses, and limits at the no-value marker.
    while (SumBuses->Size() < 1000)
        Mixer->InsertBus();
    Limit({0x7FFFFFFA, 0x7FFFFFFA, 0x7FFFFFFA, 0x7FFFFFFA, 0x7FFFFFFA});
    Show();
    EXPECT_EQ(Controller->GetObjectCount(), 1000 + static_cast<int32_t>(Feeds->Size()));
    EXPECT_EQ(Adds()[0], true);
    EXPECT_EQ(Adds()[2], true);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(999), 0), u"1000");
}

} // namespace mixingcontrollertests
