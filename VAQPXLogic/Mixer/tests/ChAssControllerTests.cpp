// Tests of the two fader-assignment lists, wired to each other as the channel-assignment page wires them: kinds,
// actions, contexts and texts; the assignment state by the layer rules, the limit and the free addresses; assign,
// switch and unassign with the layers' plug-ins and undo; the channel list's selection and double click; drags between
// and onto both lists; and the edges of the project data.
#include "TestSupport/ControllerFixture.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace chasscontrollertests {

using namespace ctrltest;
using Bo_ns::IItemIDProvider;
using F = TEditControllerChAssFader;
using FCh = TEditControllerChAssFCh;

namespace {

// What became of a drag from one list onto another: whether it could start, was accepted and went through.
struct TDragOutcome {
    bool Started = false;
    bool Accepted = false;
    bool Dropped = false;
};

class ChAssTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        // The carried console is a wizard device of type 1; the rule for those has a test of its own.
        Console->SetWizType(0);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FADERS", 48);
        Faders = Make<F>(F::Kind);
        Chs = Make<FCh>(FCh::Kind);
        ASSERT_NE(Faders, nullptr);
        ASSERT_NE(Chs, nullptr);
        // The page: the chosen channel follows the channel list's selection; a double click assigns, a drop back
        // unassigns; after an assign the next channel is offered, after either the channel list is listed again.
        Chs->OnSelectionChanged = [this](TVAQEditControllerBase*) {
            auto* Channel = dynamic_cast<IFaderCh*>(Chs->GetFirstSelected());
            Faders->SetChosenFaderCh(Channel != nullptr ? Channel->GetFaderChItemIDProvider() : nullptr);
        };
        Chs->OnAssign = [this] { Faders->OnAssignExecute(nullptr); };
        Chs->OnUnassign = [this] { Faders->OnUnassignExecute(nullptr); };
        Faders->OnActionState = [this](TVAQEditControllerBase*, TVAQEditCtrlDragObject*, uint8_t State, int32_t ID) {
            if (State != EC_ns::eatActionDone)
                return;
            if (ID == F::ecaAssign)
                Chs->SelectNextFaderCh();
            Chs->UpdateObjectsList();
        };
        for (int I = 1; I <= 4; ++I) {
            IFaderCh* Channel = Mixer->AddFaderChannel(Audio()->GetFaderChs()->Size() + 1);
            ASSERT_NE(Channel, nullptr);
            Edit(Channel)->SetLabel(u"Ch " + UnicodeString::FromUtf8(std::to_string(I)));
            Made.push_back(Channel);
        }
        Show();
        // Undo finds a fader by its ID: the carried console's faders all have ID 0.
        for (int32_t Row = 0; Row < Faders->GetObjectCount(); ++Row)
            Block(FaderAt(Row))->SetID(uint32_t(Row), 0);
    }
    void TearDown() override {
        Faders.reset();
        Chs.reset();
        ControllerTest::TearDown();
    }
    IAudio* Audio() { return Console->GetDeviceAudio(); }
    void Show() {
        Faders->SetContext(Console);
        Chs->SetContext(Console);
    }
    static IVAQEditObject* Edit(IFaderCh* Channel) { return dynamic_cast<IVAQEditObject*>(Block(Channel)); }
    static IBlockObject* Block(IFaderCh* Channel) { return Channel->AsPXObject()->AsBlockObject(); }
    static IBlockObject* Block(IFader* Fader) { return Fader->AsPXObject()->AsBlockObject(); }
    // "Ch n" of the channels this fixture made; the console's own channel "Programme" sits on row 0's layer A.
    IFaderCh* Ch(int N) { return Made[size_t(N - 1)]; }
    IFader* FaderAt(int32_t Row) { return dynamic_cast<IFader*>(Faders->GetObjectAt(Row)); }
    IFaderCh* OnLayer(int32_t Row, uint32_t Layer) { return FaderAt(Row)->GetLayerFaderChannel(Layer); }
    // Puts the channel on the row's layer as the model does, with the plug-ins (none: takes the layer's channel off),
    // and lists both lists again.
    void Put(int32_t Row, uint32_t Layer, IFaderCh* Channel, std::initializer_list<int> Plugins = {}) {
        ASSERT_TRUE(FaderAt(Row)->SetLayerFaderChannel(Layer, Channel, nullptr));
        if (ILayer* Taken = Channel != nullptr ? LayerOf(Row, Layer) : nullptr) {
            Taken->GetDSPPluginIDs()->Clear();
            for (int Plugin : Plugins)
                Taken->AppendDSPPlugin(Vaqdspinfo_ns::TDSPPluginID(uint8_t(Plugin)));
        }
        Faders->UpdateObjectsList();
        Chs->UpdateObjectsList();
    }
    ILayer* LayerOf(int32_t Row, uint32_t Layer) {
        Bo_ns::IBlockObject* Found = FaderAt(Row)->GetLayers()->GetByID(Layer);
        return Found != nullptr ? dynamic_cast<ILayer*>(Found) : nullptr;
    }
    std::vector<int> Plugins(int32_t Row, uint32_t Layer) {
        std::vector<int> Out;
        if (ILayer* Found = LayerOf(Row, Layer))
            for (uint32_t I = 0; I < Found->GetDSPPluginIDs()->Size(); ++I)
                Out.push_back(Found->GetDSPPluginIDs()->At(I).GetValue());
        return Out;
    }
    // The channel chosen in the channel list, as a user clicks it.
    void Choose(IFaderCh* Channel) { SelectRows(*Chs, {Chs->IndexOfObject(Edit(Channel))}); }
    // The channel's input pool: a new pool of the device per number.
    void SetPool(IFaderCh* Channel, int Number) {
        while (int(Pools.size()) < Number) {
            auto* Pool = dynamic_cast<TInputPool*>(Audio()->GetInputPools()->Add(Bo_ns::InvalidIndex));
            ASSERT_NE(Pool, nullptr);
            Pool->AssignIDs();
            Pools.push_back(Pool);
        }
        IItemIDProvider* Item = Pools[size_t(Number - 1)]->GetItemIDProvider();
        Channel->AsPXObject()->AsPropertyManager()->SetPropValue<Bo_ns::IVAQClass*>(u"Pool", Item->AsClass());
    }
    // A drag as the views run it: started in the source list on its selected row (prepared, then asked whether it
    // may leave), dropped on the row of the target list.
    static TDragOutcome Drag(TVAQEditControllerBase& From, int32_t FromRow, TVAQEditControllerBase& To,
                             int32_t DropRow) {
        TDragOutcome Outcome;
        SelectRows(From, {FromRow});
        TVAQEditCtrlDragObject* Object = From.GetDragObject(EC_ns::ecaDragOut, nullptr, EC_ns::edfDragStarted);
        From.PrepareDragObjects(Object);
        Outcome.Started = !Object->GetDragSrcObjs().empty() && From.IsActionEnabled(EC_ns::ecaDragOut, Object);
        if (!Outcome.Started)
            return Outcome;
        Object->DropRow = DropRow;
        To.InitDragObject(Object);
        Outcome.Accepted = Object->Accepted;
        if (Outcome.Accepted)
            Outcome.Dropped = To.DoDrop(Object);
        From.DoEndDrag(Object, Outcome.Dropped);
        return Outcome;
    }
    // A drag from elsewhere carrying one item id, dropped on the row.
    static TDragOutcome DropItem(TVAQEditControllerBase& To, IItemIDProvider* Item, int32_t DropRow) {
        TVAQEditCtrlDragObject Object(nullptr, nullptr);
        Object.GetDragSrcObjs().push_back(Bo_ns::TListObject(Item));
        Object.DropRow = DropRow;
        To.InitDragObject(&Object);
        TDragOutcome Outcome{true, Object.Accepted, false};
        if (Object.Accepted)
            Outcome.Dropped = To.DoDrop(&Object);
        return Outcome;
    }

    IVirtualMixer* Mixer = nullptr;
    std::vector<IFaderCh*> Made;
    std::vector<TInputPool*> Pools;
    std::unique_ptr<F> Faders;
    std::unique_ptr<FCh> Chs;
};

} // namespace

// The kinds, elements, actions and undo captions; both lists take a fader, a redirector of a mixer or a device (its
// first mixer) and nothing else, and show the fader-channel list's caption.
TEST_F(ChAssTest, KindsActionsContextsAndCaptions) {
    EXPECT_EQ(Faders->GetKind(), 0x0112004Bu);
    EXPECT_EQ(Chs->GetKind(), 0x0112004Au);
    EXPECT_EQ(Faders->GetElementName(), u"Ch Assignment Dest");
    EXPECT_EQ(Chs->GetElementName(), u"Ch Assignment Source");
    std::vector<std::tuple<int, UnicodeString, UnicodeString>> Actions;
    for (size_t I = 0; I < Faders->GetActionList().Count(); ++I) {
        Platform::TCustomAction* Action = Faders->GetActionList().At(I);
        Actions.emplace_back(int(Action->Tag), Action->Name, Action->Caption);
    }
    EXPECT_EQ(Actions, (std::vector<std::tuple<int, UnicodeString, UnicodeString>>{
                           {100, u"ECA_ASSIGN", u"Assign"}, {102, u"ECA_UNASSIGN", u"Unassign"}}));
    EXPECT_EQ(Chs->GetActionList().Count(), 0u);
    EXPECT_EQ(Faders->GetActionTypeName(100), u"Assign Fader Channel");
    EXPECT_EQ(Faders->GetActionTypeName(101), u"Switch Fader Channel Assignment");
    EXPECT_EQ(Faders->GetActionTypeName(102), u"Unassign Fader Channel");

    IBlockObject* FaderRedirector = Mixer->GetFaderRedirector()->AsBlockObject();
    IBlockObject* ChannelRedirector = Mixer->GetFaderChannelRedirector()->AsBlockObject();
    const std::pair<const char*, IBlockObject*> Offered[] = {
        {"fader", Block(FaderAt(3))},
        {"fader redirector", FaderRedirector},
        {"fader-channel redirector", ChannelRedirector},
        {"device", Console},
    };
    for (const auto& [Name, Object] : Offered) {
        SCOPED_TRACE(Name);
        Faders->SetContext(nullptr);
        Chs->SetContext(nullptr);
        Faders->SetContext(Object);
        Chs->SetContext(Object);
        EXPECT_EQ(Faders->GetContext(), FaderRedirector);
        EXPECT_EQ(Chs->GetContext(), ChannelRedirector);
        EXPECT_EQ(Faders->GetMixer(), Mixer);
        EXPECT_EQ(Chs->GetMixer(), Mixer);
    }
    TEditControllerFaderChs Reference(nullptr, nullptr);
    Reference.SetContext(ChannelRedirector);
    EXPECT_EQ(Faders->GetTypeCaption(), Reference.GetTypeCaption());
    EXPECT_EQ(Chs->GetTypeCaption(), Reference.GetTypeCaption());

    for (IBlockObject* Refused : {Block(Ch(1)), Mixer->AsMixerBlockObject()}) {
        Faders->SetContext(nullptr);
        Chs->SetContext(nullptr);
        Faders->SetContext(Refused);
        Chs->SetContext(Refused);
        EXPECT_EQ(Faders->GetContext(), nullptr);
        EXPECT_EQ(Chs->GetContext(), nullptr);
    }
    EXPECT_EQ(Faders->GetTypeCaption(), u"Fader Channel Configuration (context object invalid)");
    EXPECT_EQ(Chs->GetTypeCaption(), u"Fader Channel Configuration (context object invalid)");
    EXPECT_EQ(Faders->GetObjectCount(), 0);
}

// Fader rows: "<row> (#F<fader ID + 1>)", the name and pool of the channel on the edit layer (empty without);
// channel rows: ID, name, pool.
TEST_F(ChAssTest, RowTexts) {
    SetPool(Ch(1), 1);
    Put(1, 0, Ch(1));
    Put(1, 1, Ch(2));
    const UnicodeString PoolText = Ch(1)->GetColumnText(2);
    EXPECT_FALSE(PoolText.empty());

    // The row's position and the fader's own ID: row 3 holding fader ID 4, and the fifth row of a list whose faders
    // are numbered from 0.
    Block(FaderAt(2))->SetID(4, 0);
    EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(2), 0), u"3 (#F5)");
    for (int32_t Row = 0; Row < Faders->GetObjectCount(); ++Row)
        Block(FaderAt(Row))->SetID(uint32_t(Row), 0);
    EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(4), 0), u"5 (#F5)");

    const struct {
        int32_t Layer;
        int32_t Row;
        UnicodeString Name;
        UnicodeString Pool;
    } Cases[] = {
        {0, 1, u"Ch 1", PoolText}, {1, 1, u"Ch 2", Ch(2)->GetColumnText(2)}, {2, 1, u"", u""}, {0, 2, u"", u""}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Layer * 10 + Case.Row);
        ASSERT_TRUE(Faders->SetEditLayer(Case.Layer));
        EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(Case.Row), 1), Case.Name);
        EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(Case.Row), 2), Case.Pool);
        EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(Case.Row), 3), u"");
    }

    IVAQEditObject* Row = Edit(Ch(1));
    const UnicodeString ID = UnicodeString::FromUtf8(std::to_string(Block(Ch(1))->GetID()));
    EXPECT_EQ(Chs->GetCellText(Row, 0), ID);
    EXPECT_EQ(Chs->GetCellText(Row, 1), u"Ch 1");
    EXPECT_EQ(Chs->GetCellText(Row, 2), PoolText);
    EXPECT_EQ(Chs->GetCellText(Row, 3), u"");
}

// Assign and Unassign of the selected fader and the chosen channel by the layer rules, the device's limit of occupied
// layers and its free addresses; the hint only in the hidden mode.
TEST_F(ChAssTest, AssignStateFollowsTheLayerRulesTheLimitAndTheAddresses) {
    Put(1, 0, Ch(2));
    Put(1, 1, Ch(3));
    // Occupied now: the console's "Programme" and these two.
    struct TCase {
        const char* Name;
        int32_t Row;
        int32_t Layer;
        int32_t Limit;
        uint32_t State;
    };
    const TCase Cases[] = {
        {"B of a fader whose A is empty", 2, 1, 48, 0},
        {"A of an empty fader", 2, 0, 48, F::asAssign},
        {"C of a fader whose A is used", 1, 2, 48, F::asAssign},
        {"A while B is used: replaced, not emptied", 1, 0, 48, F::asAssign},
        {"B while A is used", 1, 1, 48, F::asAssign | F::asUnassign},
        {"at the limit: an empty layer", 2, 0, 3, 0},
        {"at the limit: an occupied layer frees its place", 1, 1, 3, F::asAssign | F::asUnassign},
        {"beyond the limit", 1, 1, 2, F::asUnassign},
    };
    Choose(Ch(1));
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_FADERS", Case.Limit);
        Show();
        ASSERT_TRUE(Faders->SetEditLayer(Case.Layer));
        SelectRows(*Faders, {Case.Row});
        EXPECT_EQ(Faders->GetSelectedFader(), FaderAt(Case.Row));
        EXPECT_EQ(Faders->GetState(), Case.State);
        EXPECT_EQ(ActionEnabled(*Faders, F::ecaAssign), (Case.State & F::asAssign) != 0);
        EXPECT_EQ(ActionEnabled(*Faders, F::ecaUnassign), (Case.State & F::asUnassign) != 0);
    }

    // No chosen channel, no 3-address logic block, no pot address: no Assign.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADERS", 48);
    Show();
    ASSERT_TRUE(Faders->SetEditLayer(0));
    SelectRows(*Faders, {2});
    EXPECT_TRUE(ActionEnabled(*Faders, F::ecaAssign));
    Chs->ClearSelection();
    EXPECT_FALSE(ActionEnabled(*Faders, F::ecaAssign));
    Choose(Ch(1));
    {
        TFilledLogicSpace Filled(*Console);
        EXPECT_FALSE(ActionEnabled(*Faders, F::ecaAssign));
    }
    {
        TFilledPotSpace Filled(*Console);
        EXPECT_FALSE(ActionEnabled(*Faders, F::ecaAssign));
    }
    EXPECT_TRUE(ActionEnabled(*Faders, F::ecaAssign));

    // The hint: occupied layers and limit, the edit layer and the selected fader's layers.
    Put(2, 0, Ch(4));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FADERS", 4);
    Show();
    ASSERT_TRUE(Faders->SetEditLayer(1));
    SelectRows(*Faders, {1});
    Faders->UpdateActions();
    EXPECT_EQ(Faders->FindAction(F::ecaAssign)->Hint, u"");
    App->HiddenMode = 1;
    Faders->UpdateActions();
    EXPECT_EQ(Faders->FindAction(F::ecaAssign)->Hint, u"Faders (4/4), EditLayer(B), UsedLaysers (AB--)");
    EXPECT_EQ(Faders->FindAction(F::ecaUnassign)->Hint, Faders->FindAction(F::ecaAssign)->Hint);
}

// A wizard device of type 1 keeps its last occupied layer.
TEST_F(ChAssTest, AWizardDeviceOfType1KeepsItsLastOccupiedLayer) {
    Console->SetWizType(1);
    Show();
    SelectRows(*Faders, {0});
    ASSERT_NE(OnLayer(0, 0), nullptr);
    EXPECT_FALSE(ActionEnabled(*Faders, F::ecaUnassign));
    Put(1, 0, Ch(1));
    SelectRows(*Faders, {0});
    EXPECT_TRUE(ActionEnabled(*Faders, F::ecaUnassign));
    Console->SetWizType(0);
    Put(1, 0, nullptr);
    SelectRows(*Faders, {0});
    EXPECT_TRUE(ActionEnabled(*Faders, F::ecaUnassign));
}

// Assign puts the chosen channel on the selected fader's edit layer as one undo step and keeps the row selected; the
// channel list then offers the next channel. A channel that sits on another fader moves; a replacement by a channel
// of the same mixer and pool keeps the layer's plug-ins, one of another pool gets none.
TEST_F(ChAssTest, AssignMovesChannelsAndKeepsThePluginsOfThePool) {
    SetPool(Ch(1), 1);
    SetPool(Ch(2), 1);
    SetPool(Ch(3), 2);
    SelectRows(*Faders, {2});
    Choose(Ch(1));
    const size_t Steps = UndoSteps();
    RunAction(*Faders, F::ecaAssign);
    EXPECT_EQ(OnLayer(2, 0), Ch(1));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Assign Fader Channel");
    EXPECT_EQ(Faders->GetSelectedIndex(), 2);
    EXPECT_EQ(Chs->GetFirstSelected(), Edit(Ch(2))) << "the next channel is offered";

    // The channel moves from the fader that holds it.
    SelectRows(*Faders, {3});
    Faders->SetChosenFaderCh(Ch(1)->GetFaderChItemIDProvider());
    RunAction(*Faders, F::ecaAssign);
    EXPECT_EQ(OnLayer(3, 0), Ch(1));
    EXPECT_EQ(LayerOf(2, 0), nullptr);

    // Replacements on a layer with plug-ins.
    Put(3, 0, Ch(1), {10, 12});
    SelectRows(*Faders, {3});
    Faders->SetChosenFaderCh(Ch(2)->GetFaderChItemIDProvider());
    RunAction(*Faders, F::ecaAssign);
    EXPECT_EQ(OnLayer(3, 0), Ch(2));
    EXPECT_EQ(Plugins(3, 0), (std::vector<int>{10, 12})) << "same mixer and pool";
    Faders->SetChosenFaderCh(Ch(3)->GetFaderChItemIDProvider());
    RunAction(*Faders, F::ecaAssign);
    EXPECT_EQ(OnLayer(3, 0), Ch(3));
    EXPECT_EQ(Plugins(3, 0), std::vector<int>{}) << "another pool";

    ASSERT_TRUE(Undo());
    Faders->UpdateObjectsList();
    EXPECT_EQ(OnLayer(3, 0), Ch(2));
    EXPECT_EQ(Plugins(3, 0), (std::vector<int>{10, 12}));
}

// Switch by dragging one fader onto another: with an empty fader the channel and its plug-ins move; between two
// occupied faders each channel keeps the plug-ins of the layer it came from. One undo step each; the row dropped on
// is selected. Unassign (button or double click) empties the layer.
TEST_F(ChAssTest, SwitchAndUnassign) {
    // Layers of channels of one pool share their plug-ins: these are of two.
    SetPool(Ch(1), 1);
    SetPool(Ch(2), 2);
    Put(1, 0, Ch(1), {10});
    TDragOutcome Outcome = Drag(*Faders, 1, *Faders, 2);
    EXPECT_TRUE(Outcome.Accepted && Outcome.Dropped);
    EXPECT_EQ(OnLayer(2, 0), Ch(1));
    EXPECT_EQ(Plugins(2, 0), std::vector<int>{10});
    EXPECT_EQ(LayerOf(1, 0), nullptr);
    EXPECT_EQ(LastUndoCaption(), u"Switch Fader Channel Assignment");
    EXPECT_EQ(Faders->GetSelectedIndex(), 2);

    Put(1, 0, Ch(2), {12, 13});
    const size_t Steps = UndoSteps();
    Outcome = Drag(*Faders, 1, *Faders, 2);
    EXPECT_TRUE(Outcome.Accepted && Outcome.Dropped);
    EXPECT_EQ(OnLayer(1, 0), Ch(1));
    EXPECT_EQ(Plugins(1, 0), std::vector<int>{10});
    EXPECT_EQ(OnLayer(2, 0), Ch(2));
    EXPECT_EQ(Plugins(2, 0), (std::vector<int>{12, 13}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    Faders->UpdateObjectsList();
    EXPECT_EQ(OnLayer(1, 0), Ch(2));
    EXPECT_EQ(Plugins(1, 0), (std::vector<int>{12, 13}));
    EXPECT_EQ(OnLayer(2, 0), Ch(1));

    SelectRows(*Faders, {2});
    RunAction(*Faders, F::ecaUnassign);
    EXPECT_EQ(LayerOf(2, 0), nullptr);
    EXPECT_EQ(LastUndoCaption(), u"Unassign Fader Channel");
    SelectRows(*Faders, {1});
    Faders->DoRowDblClick(1, 0);
    EXPECT_EQ(LayerOf(1, 0), nullptr);
}

// The channel list: channels on a layer can be neither selected nor dragged; a double click assigns; the next channel
// after the last row is row 0, and an empty list clears.
TEST_F(ChAssTest, ChannelListSelectionDoubleClickAndNext) {
    const int32_t Programme = Chs->IndexOfObject(Edit(OnLayer(0, 0)));
    ASSERT_GE(Programme, 0);
    SelectRows(*Chs, {Programme});
    EXPECT_EQ(Chs->GetSelectedCount(), 0);
    TVAQEditCtrlDragObject Object(nullptr, nullptr);
    Object.AddDragSrcObj(Edit(OnLayer(0, 0)));
    EXPECT_FALSE(Chs->IsActionEnabled(EC_ns::ecaDragOut, &Object));

    SelectRows(*Faders, {4});
    Choose(Ch(2));
    Chs->DoRowDblClick(Chs->GetSelectedIndex(), 0);
    EXPECT_EQ(OnLayer(4, 0), Ch(2));
    EXPECT_EQ(Chs->GetFirstSelected(), Edit(Ch(3)));

    // After the last row row 0, once "Programme" left its layer.
    Put(0, 0, nullptr);
    Choose(Ch(4));
    ASSERT_EQ(Chs->GetSelectedIndex(), Chs->GetObjectCount() - 1);
    Chs->SelectNextFaderCh();
    EXPECT_EQ(Chs->GetSelectedIndex(), 0);
    Chs->SetContext(nullptr);
    Chs->SelectNextFaderCh();
    EXPECT_EQ(Chs->GetSelectedCount(), 0);
}

// Drags between the lists: a fader with a channel on the edit layer drags as its item id (kind 100), a channel as
// kind 10. On the fader list a channel is taken where Assign can fill the fader, an exchange of two faders where each
// can take the other's channel or give its own up; on the channel list a channel dragged back is taken off its layer
// under the layer rules.
TEST_F(ChAssTest, DragsBetweenTheLists) {
    const int32_t Ch1 = Chs->IndexOfObject(Edit(Ch(1)));
    SelectRows(*Chs, {Ch1});
    TVAQEditCtrlDragObject* Object = Chs->GetDragObject(EC_ns::ecaDragOut);
    Chs->PrepareDragObjects(Object);
    ASSERT_EQ(Object->GetDragSrcObjs().size(), 1u);
    auto* Item = Object->GetDragSrcObjs()[0].GetObject<IItemIDProvider>();
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->GetSchema()->SchemaID, 10u);
    Object->Reset();
    SelectRows(*Faders, {0});
    Object = Faders->GetDragObject(EC_ns::ecaDragOut);
    Faders->PrepareDragObjects(Object);
    Item = Object->GetDragSrcObjs().size() == 1 ? Object->GetDragSrcObjs()[0].GetObject<IItemIDProvider>() : nullptr;
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->GetSchema()->SchemaID, 100u);
    Object->Reset();

    // A channel onto an empty fader that Assign would fill; onto layer B of a fader whose A is empty it is refused.
    TDragOutcome Outcome = Drag(*Chs, Ch1, *Faders, 3);
    EXPECT_TRUE(Outcome.Started && Outcome.Accepted && Outcome.Dropped);
    EXPECT_EQ(OnLayer(3, 0), Ch(1));
    EXPECT_EQ(LastUndoCaption(), u"Assign Fader Channel");
    ASSERT_TRUE(Faders->SetEditLayer(1));
    Outcome = Drag(*Chs, Chs->IndexOfObject(Edit(Ch(2))), *Faders, 4);
    EXPECT_TRUE(Outcome.Started);
    EXPECT_FALSE(Outcome.Accepted);
    ASSERT_TRUE(Faders->SetEditLayer(0));

    // Two occupied faders are exchanged; a fader onto itself, a fader without a channel and drops beside the rows
    // are not.
    Put(4, 0, Ch(2));
    Outcome = Drag(*Faders, 3, *Faders, 4);
    EXPECT_TRUE(Outcome.Accepted && Outcome.Dropped);
    EXPECT_EQ(OnLayer(3, 0), Ch(2));
    EXPECT_EQ(OnLayer(4, 0), Ch(1));
    EXPECT_FALSE(Drag(*Faders, 4, *Faders, 4).Accepted);
    EXPECT_FALSE(Drag(*Faders, 5, *Faders, 4).Started);
    for (int32_t Row : {-1, Faders->GetObjectCount()}) {
        Outcome = Drag(*Faders, 4, *Faders, Row);
        EXPECT_FALSE(Outcome.Accepted) << Row;
        EXPECT_EQ(OnLayer(4, 0), Ch(1));
    }
    // A fader that may not give up its layer A (its B is used) is not exchanged with an empty one.
    Put(4, 1, Ch(3));
    EXPECT_FALSE(Drag(*Faders, 4, *Faders, 6).Accepted);

    // Back onto the channel list: the fader's layer is emptied, unless the layer rules keep it.
    Outcome = Drag(*Faders, 4, *Chs, 0);
    EXPECT_TRUE(Outcome.Accepted);
    EXPECT_EQ(OnLayer(4, 0), Ch(1)) << "A while B is used stays";
    Outcome = Drag(*Faders, 3, *Chs, 0);
    EXPECT_TRUE(Outcome.Accepted && Outcome.Dropped);
    EXPECT_EQ(LayerOf(3, 0), nullptr);
    EXPECT_EQ(LastUndoCaption(), u"Unassign Fader Channel");
    // A channel item: on a layer it is taken back, on none it is refused.
    SelectRows(*Faders, {4});
    ASSERT_TRUE(Faders->SetEditLayer(1));
    EXPECT_TRUE(DropItem(*Chs, Ch(3)->GetFaderChItemIDProvider(), 0).Dropped);
    EXPECT_EQ(LayerOf(4, 1), nullptr);
    EXPECT_FALSE(DropItem(*Chs, Ch(4)->GetFaderChItemIDProvider(), 0).Accepted);
}

// Data the lists meet at their edges: faders without layers and with four, layers with IDs beyond D, a layer whose
// channel was deleted, item ids of deleted objects, edit layers out of range and drop rows beside the list. Each
// leaves a defined state.
TEST_F(ChAssTest, EdgesOfTheData) {
    Put(1, 0, Ch(1));
    Put(1, 1, Ch(2));
    Put(1, 2, Ch(3));
    Put(1, 3, Ch(4));
    for (uint32_t ID : {7u, 255u}) {
        Bo_ns::IBlockObject* Odd = FaderAt(2)->GetLayers()->Add(Bo_ns::InvalidIndex);
        ASSERT_NE(Odd, nullptr);
        Odd->SetID(ID, 0);
    }
    Faders->UpdateObjectsList();
    Faders->SetChosenFaderCh(Ch(1)->GetFaderChItemIDProvider());
    for (int32_t Row : {1, 2, 3}) {
        SCOPED_TRACE(Row);
        SelectRows(*Faders, {Row});
        for (int32_t Column = 0; Column < 4; ++Column)
            (void)Faders->GetCellText(Faders->GetObjectAt(Row), Column);
    }
    SelectRows(*Faders, {2});
    EXPECT_EQ(Faders->GetState(), F::asAssign) << "layers beyond D are no layers A to D";
    SelectRows(*Faders, {1});
    EXPECT_EQ(Faders->GetState(), F::asAssign) << "A while B to D are used";

    // The edit layer stays within A to D.
    for (int32_t Layer : {-1, 4}) {
        EXPECT_FALSE(Faders->SetEditLayer(Layer));
        EXPECT_EQ(Faders->GetEditLayer(), 0);
    }

    // A layer whose channel was deleted: no channel shown, nothing to unassign there.
    Mixer->DeleteFaderChannel(Block(Ch(4))->GetID());
    Made.pop_back();
    Faders->UpdateObjectsList();
    Chs->UpdateObjectsList();
    ASSERT_TRUE(Faders->SetEditLayer(3));
    SelectRows(*Faders, {1});
    EXPECT_EQ(Faders->GetCellText(Faders->GetObjectAt(1), 1), u"");
    EXPECT_EQ(Faders->GetState() & F::asUnassign, 0u);

    // Item ids of a deleted fader and a deleted channel are found nowhere: no drop, no assign.
    ASSERT_TRUE(Faders->SetEditLayer(0));
    IItemIDProvider* GoneChannel = Ch(3)->GetFaderChItemIDProvider();
    IItemIDProvider* GoneFader = FaderAt(15)->GetItemIDProvider();
    Put(1, 2, nullptr);
    Mixer->DeleteFaderChannel(Block(Ch(3))->GetID());
    Made.pop_back();
    Audio()->GetFaders()->Delete(Block(FaderAt(15)));
    Faders->UpdateObjectsList();
    Chs->UpdateObjectsList();
    EXPECT_FALSE(DropItem(*Faders, GoneChannel, 4).Accepted);
    EXPECT_FALSE(DropItem(*Faders, GoneFader, 4).Accepted);
    EXPECT_FALSE(DropItem(*Chs, GoneFader, 0).Accepted);
    SelectRows(*Faders, {4});
    Faders->SetChosenFaderCh(GoneChannel);
    EXPECT_FALSE(ActionEnabled(*Faders, F::ecaAssign));
    TVAQEditCtrlDragObject* Parameters = Faders->GetDragObject(F::ecaAssign);
    Parameters->SetParameter(u"FaderChannelID", static_cast<Bo_ns::IVAQClass*>(nullptr));
    EXPECT_FALSE(Faders->ExecuteAction(F::ecaAssign, Parameters)) << "an assign of nothing empties nothing";
    Parameters = Faders->GetDragObject(F::ecaSwitch);
    Parameters->SetParameter(u"FaderID", static_cast<Bo_ns::IVAQClass*>(nullptr));
    EXPECT_FALSE(Faders->ExecuteAction(F::ecaSwitch, Parameters));
    EXPECT_EQ(OnLayer(1, 0), Ch(1));
}

} // namespace chasscontrollertests
