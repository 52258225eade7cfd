// Tests of the virtual key controller over a real console with three mixers: the limit that rules add and paste, the
// allocation check of Add and its message, remove, what a paste takes, caption, cells, context and location, and the
// rows a key controller's edits refresh.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/EditControllerVirtualKey.h"
#include "VAQUtil/VAQMsgForm.h"

#include <string>
#include <vector>

namespace virtualkeycontrollertests {

namespace {

using namespace keystest;
using Pxd_ns::TEditControllerVirtualKey;

// Records the texts of the messages shown.
class TRecordingHost : public TDeviceMessageHost {
public:
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Shown.push_back(Form.LabelText().ToUtf8());
        return 1;
    }
    std::vector<std::string> Shown;
};

// The view of the rows: records the rows it was asked to show again.
class TRowsView : public EC_ns::TVAQViewControl {};
class TRowsVisualizer : public EC_ns::TVisualizerBase {
public:
    using TVisualizerBase::TVisualizerBase;
    void UpdateRows(const std::vector<int32_t>& Rows) override {
        Updated.insert(Updated.end(), Rows.begin(), Rows.end());
    }
    static inline std::vector<int32_t> Updated;
};

// A TFT control of an element type that carries a key.
class TKeyControl : public TPXObject, public ITFTControl {
public:
    TKeyControl(uint16_t Type, IKey* Key) : TPXObject(nullptr, 1, false, 0), Type(Type), Key(Key) {
        SetClassInfo(FindPXClassID("TTFTControl"));
    }
    uint16_t GetElemType() override { return Type; }
    IKey* GetKey() override { return Key; }
    uint16_t Type;
    IKey* Key;
};

class VirtualKeyController : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        App = std::make_unique<ectest::TAppDouble>();
        EC_ns::RegisterVisualizerCreator(
            typeid(TRowsView),
            [](EC_ns::TVAQEditControllerBase* C, EC_ns::TVAQViewControl* V) { return new TRowsVisualizer(C, V); });
        TRowsVisualizer::Updated.clear();
        dynamic_cast<IVAQEditObject*>(Device)->SetLabel(u"Studio");
        Ctl = Make(1);
    }
    void TearDown() override {
        if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        Ctl.reset();
        Source.reset();
        EC_ns::UnregisterVisualizerCreator(typeid(TRowsView));
        App.reset();
        KeysTest::TearDown();
    }
    IKeyCarrierCollector* Collector(uint8_t MixerNumber) {
        return dynamic_cast<IKeyCarrierCollector*>(Mixer(MixerNumber)->GetMixerKeyCarrier());
    }
    std::unique_ptr<TEditControllerVirtualKey> Make(uint8_t MixerNumber) {
        auto Made = std::make_unique<TEditControllerVirtualKey>(nullptr, nullptr);
        Made->Initialize();
        Made->SetUndoManager(Undo);
        Made->SetEditMode(EC_ns::cmEdit);
        Made->SetContext(dynamic_cast<IBlockObject*>(Collector(MixerNumber)));
        return Made;
    }
    // The clipboard holding the objects as copied by a controller of the carriers of mixer 0.
    void Hold(std::vector<IVAQEditObject*> Objects, uint8_t Mode = EC_ns::ecmCopy) {
        if (Source == nullptr)
            Source = Make(0);
        EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(true);
        Clipboard->Clear();
        for (IVAQEditObject* Object : Objects)
            Clipboard->Add(Source.get(), Object, Mode);
    }
    std::string Cell(int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column).ToUtf8(); }
    UnicodeString LastStep() {
        auto* Step = static_cast<TUndoStep*>(dynamic_cast<TUndoManager*>(Undo)->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString(u"<none>");
    }
    static IVAQEditObject* Edit(IBlockObject* Object) { return dynamic_cast<IVAQEditObject*>(Object); }

    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TEditControllerVirtualKey> Ctl;
    std::unique_ptr<TEditControllerVirtualKey> Source;
};

// ---- the limit

TEST_F(VirtualKeyController, TheLimitRulesAddAndPaste) {
    TVirtualKeysCarrier* Held = AddCarrier(1, 0);
    Hold({Held});
    struct TCase {
        const char* Name;
        bool SetLimit;
        int32_t Limit;
        bool Enabled;
    };
    // One carrier on the device.
    const TCase Cases[] = {
        {"no constant", false, 0, false}, {"limit 0", true, 0, false},      {"at the limit", true, 1, false},
        {"one below", true, 2, true},     {"limit 2^32-1", true, -1, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (Case.SetLimit)
            Table.Values[u"RESOURCE.MAX_VIRTUAL_KEYS"] = Case.Limit;
        else
            Table.Values.erase(u"RESOURCE.MAX_VIRTUAL_KEYS");
        Ctl = Make(1);
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaAdd), Case.Enabled);
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaPaste), Case.Enabled);
    }
    for (int32_t ID : {int32_t{EC_ns::ecaCopy}, int32_t{EC_ns::ecaCut}, int32_t{EC_ns::ecaDelete}})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << "nothing selected: " << ID;
    // Without a collector: no rows, nothing added, the caption says so.
    Ctl->SetContext(nullptr);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    EXPECT_EQ(Ctl->GetTypeCaption(), u"Virtual Keys (context object invalid)");
    for (int32_t ID : {50, 52, 53, 54})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
}

// ---- add and remove

TEST_F(VirtualKeyController, AddPutsANewCarrierOnTheCollectorsMixer) {
    AddCarrier(1, 0);
    Ctl = Make(1);
    ASSERT_EQ(Ctl->GetObjectCount(), 0);
    Platform::TCustomAction* Add = Ctl->FindAction(EC_ns::ecaAdd);
    ASSERT_NE(Add, nullptr);
    EXPECT_TRUE(Add->Execute());
    ASSERT_EQ(VirtualKeys()->Size(), 2u);
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    auto* Made = dynamic_cast<TVirtualKeysCarrier*>(VirtualKeys()->GetByIndex(1));
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetMixerID(), 1);
    EXPECT_EQ(Ctl->GetObjectAt(0), static_cast<IVAQEditObject*>(Made));
    EXPECT_EQ(LastStep(), u"Add VKey");
    EXPECT_EQ(Cell(0, 0), std::to_string(Made->GetID()));
}

TEST_F(VirtualKeyController, AnAddTheAllocationRefusesShowsTheMessageAndAddsNothing) {
    TRecordingHost Host;
    Vaqinfo_ns::SetMsgFormHost(&Host);
    // A device without room in its logic space.
    Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 0;
    TBaseDevice* Full = AddDevice(13, 66);
    ASSERT_NE(Full->AddVirtualMixer(), nullptr);
    auto* FullMixer = dynamic_cast<TVirtualMixer*>(Full->GetVirtualMixer(0));
    ASSERT_NE(FullMixer, nullptr);
    Ctl->SetContext(dynamic_cast<IBlockObject*>(FullMixer->GetMixerKeyCarrier()));
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaAdd)) << "the limit allows it";
    Ctl->FindAction(EC_ns::ecaAdd)->Execute();
    EXPECT_EQ(Full->GetVirtualKeys()->Size(), 0u);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0], "This object cannot be inserted. There are no more logic addresses available.");
    // The action run directly (the allocation changed after the check) adds nothing either.
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(Full->GetVirtualKeys()->Size(), 0u);
    Vaqinfo_ns::SetMsgFormHost(nullptr);
}

TEST_F(VirtualKeyController, RemoveDeletesTheSelectedCarriers) {
    AddCarrier(1, 1);
    TVirtualKeysCarrier* Kept = AddCarrier(2, 1);
    AddCarrier(3, 0);
    Ctl = Make(1);
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    Ctl->SelectIndex(0);
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    EXPECT_TRUE(Ctl->FindAction(EC_ns::ecaDelete)->Execute());
    EXPECT_EQ(VirtualKeys()->Size(), 2u);
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Ctl->GetObjectAt(0), static_cast<IVAQEditObject*>(Kept));
    EXPECT_EQ(LastStep(), u"Delete VKey");
}

// ---- paste

TEST_F(VirtualKeyController, PasteTakesKeysKeyControlsAndCarriers) {
    Table.Values[u"RESOURCE.MAX_VIRTUAL_KEYS"] = 10;
    TVirtualKeysCarrier* Carrier = AddCarrier(1, 0);
    IKey* Key = Carrier->GetKeyByID(1);
    ASSERT_NE(Key, nullptr);
    dynamic_cast<TKey*>(Key)->SetLabel(u"Talk");
    TKeyControl Button(2, Key);
    TKeyControl Meter(5, Key);
    struct TCase {
        const char* Name;
        std::vector<IVAQEditObject*> Held;
        bool Pastes;
    };
    const TCase Cases[] = {
        {"a carrier", {Carrier}, true},
        {"a key", {Edit(dynamic_cast<IBlockObject*>(Key))}, true},
        {"a key-function control", {&Button}, true},
        {"a control of another type", {&Meter}, false},
        {"a key and a meter", {Edit(dynamic_cast<IBlockObject*>(Key)), &Meter}, false},
        {"a mixer", {Edit(Mixer(2))}, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Hold(Case.Held);
        Ctl = Make(1);
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaPaste), Case.Pastes);
    }
    // Pasted: each becomes a new carrier of mixer 1 with the key's settings.
    Hold({Carrier, &Button});
    Ctl = Make(1);
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    for (int32_t Row = 0; Row < 2; ++Row) {
        auto* Made = dynamic_cast<TVirtualKeysCarrier*>(Ctl->GetObjectAt(Row));
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->GetMixerID(), 1);
        EXPECT_NE(Made->GetID(), Carrier->GetID());
        ASSERT_NE(Made->GetKeyByID(1), nullptr);
    }
    EXPECT_EQ(VirtualKeys()->Size(), 3u);
    // More than fits: refused, nothing added.
    Table.Values[u"RESOURCE.MAX_VIRTUAL_KEYS"] = 4;
    Ctl = Make(1);
    Hold({Carrier, &Button, Edit(dynamic_cast<IBlockObject*>(Key))});
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    EXPECT_EQ(VirtualKeys()->Size(), 3u);
}

TEST_F(VirtualKeyController, ACutCarrierStaysInItsListAndMovesToAnotherMixer) {
    TVirtualKeysCarrier* Carrier = AddCarrier(1, 0);
    Source = Make(0);
    auto Cut = [&] {
        Source->SelectIndex(0);
        return Source->ExecuteAction(EC_ns::ecaCut, Source->GetDragObject(EC_ns::ecaCut));
    };
    ASSERT_TRUE(Cut());
    ASSERT_TRUE(Source->ExecuteAction(EC_ns::ecaPaste, nullptr));
    ASSERT_EQ(VirtualKeys()->Size(), 1u);
    EXPECT_EQ(VirtualKeys()->GetByIndex(0), static_cast<IBlockObject*>(Carrier)) << "pasted back, it stays";
    ASSERT_TRUE(Cut());
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    ASSERT_EQ(VirtualKeys()->Size(), 1u);
    auto* Moved = dynamic_cast<TVirtualKeysCarrier*>(VirtualKeys()->GetByIndex(0));
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(Moved->GetMixerID(), 1);
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Source->GetObjectCount(), 0);
}

// ---- caption, cells, context, location

TEST_F(VirtualKeyController, CaptionCellsContextAndLocation) {
    TVirtualKeysCarrier* Carrier = AddCarrier(3, 1);
    dynamic_cast<TKey*>(Carrier->GetKeyByID(1))->SetLabel(u"Talk");
    Ctl = Make(1);
    EXPECT_EQ(Ctl->GetTypeCaption(), Device->GetTypeName() + u" \"Studio\", " + Mixer(1)->GetName() + u" Virtual Keys");
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Cell(0, 0), "3");
    EXPECT_EQ(Cell(0, 1), Carrier->GetLabel().ToUtf8());
    EXPECT_EQ(Cell(0, 2), "");
    // The default context: a collector stays, a key of a carrier leads to its mixer's collector.
    IBlockObject* Context = dynamic_cast<IBlockObject*>(Carrier->GetKeyByID(1));
    Ctl->GetDefaultContext(Context);
    EXPECT_EQ(Context, dynamic_cast<IBlockObject*>(Collector(1)));
    Context = dynamic_cast<IBlockObject*>(Collector(2));
    Ctl->GetDefaultContext(Context);
    EXPECT_EQ(Context, dynamic_cast<IBlockObject*>(Collector(2)));
    Context = Device;
    Ctl->GetDefaultContext(Context);
    EXPECT_EQ(Context, nullptr);
    // Located: a carrier or its key stands for the carrier; anything else for nothing.
    IVAQEditObject* Object = Carrier;
    EXPECT_TRUE(Ctl->LocateObject(Object));
    EXPECT_EQ(Object, static_cast<IVAQEditObject*>(Carrier));
    Object = Edit(dynamic_cast<IBlockObject*>(Carrier->GetKeyByID(1)));
    EXPECT_TRUE(Ctl->LocateObject(Object));
    EXPECT_EQ(Object, static_cast<IVAQEditObject*>(Carrier));
    Object = Edit(Mixer(1));
    EXPECT_FALSE(Ctl->LocateObject(Object));
    EXPECT_EQ(Object, nullptr);
    // The device's own collector belongs to no mixer.
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Device->GetKeyCarrierCollector()));
    EXPECT_EQ(Ctl->GetTypeCaption(), u"Virtual Keys (context object invalid)");
    EXPECT_EQ(Ctl->GetControllerKind(), 0x01120048u);
}

// ---- refreshed rows

TEST_F(VirtualKeyController, AKeyControllersEditsRefreshTheRowsOfTheKeysCarriers) {
    AddCarrier(1, 1);
    TVirtualKeysCarrier* Second = AddCarrier(2, 1);
    TRowsView View;
    Ctl->SetViewControl(&View);
    Ctl->SetContext(nullptr);
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Collector(1)));
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    IBlockObject* Key = dynamic_cast<IBlockObject*>(Second->GetKeyByID(1));
    ectest::TTestController Keys(nullptr, nullptr, Pxd_ns::KeysControllerKind);
    ectest::TTestController Other(nullptr, nullptr, 0x01120001);
    for (ectest::TTestController* Each : {&Keys, &Other}) {
        Each->Initialize();
        Each->SetEditMode(EC_ns::cmEdit);
        Each->SetRmtEC(Ctl.get());
    }
    auto Run = [&](ectest::TTestController& By, int32_t Action, bool AsHit, const UnicodeString& Property) {
        TRowsVisualizer::Updated.clear();
        EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, &By);
        (AsHit ? Parameters.GetDragHitObjs() : Parameters.GetDragSrcObjs()).push_back(TListObject(Key));
        if (!Property.empty())
            Parameters.SetParameter(u"PropertyName", Property);
        By.ExecuteAction(Action, &Parameters);
        return TRowsVisualizer::Updated;
    };
    EXPECT_EQ(Run(Keys, 100, true, u""), std::vector<int32_t>{1}) << "a function assigned";
    EXPECT_EQ(Run(Keys, 58, false, u"Label"), std::vector<int32_t>{1}) << "a label changed";
    EXPECT_TRUE(Run(Keys, 58, false, u"ColorBG").empty()) << "another property";
    EXPECT_TRUE(Run(Keys, 100, false, u"").empty()) << "100 reads the hit keys";
    EXPECT_TRUE(Run(Other, 100, true, u"").empty()) << "another controller";
    for (ectest::TTestController* Each : {&Keys, &Other})
        Each->SetRmtEC(nullptr);
}

} // namespace

} // namespace virtualkeycontrollertests
