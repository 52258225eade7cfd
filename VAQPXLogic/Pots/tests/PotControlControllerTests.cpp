// Tests of the pot control controller over the logic of real consoles: the limit that rules add and paste, the paste
// rules for cut and foreign objects, rows, captions and actions, and the logic picker asked for a start condition.
#include "VAQPXData/Project/tests/Logic/LogicTestSupport.h"

#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/PotControl.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Pots/EditControllerPotCtrl.h"

#include <string>
#include <vector>

namespace potcontrolcontrollertests {

namespace {

using namespace logictest;
using Pxd_ns::TEditControllerPotCtrl;
using Pxd_ns::TPotControl;

constexpr int32_t SelectSource = Pxd_ns::PotControlSourceSelectAction;

// The logic picker as the window that holds it: what it was pointed at, and whether its form shows.
class TFakeLogicFrame : public EC_ns::IVAQLogicPickerFrame {
public:
    void SetLinkTarget(uint32_t DeviceID, void* Target, bool Force, Pxd_ns::ILogicID* Destination) override {
        ++Asked;
        Device = DeviceID;
        LinkedTarget = Target;
        Forced = Force;
        ID = Destination;
    }
    // Shown or hidden by its own flag.
    void ShowHostForm() override { Shown = ShowsForm; }
    int Asked = 0;
    uint32_t Device = 0;
    void* LinkedTarget = nullptr;
    bool Forced = true;
    Pxd_ns::ILogicID* ID = nullptr;
    bool ShowsForm = true;
    bool Shown = false;
};

// Something the logic frame's host hands on to the frame.
int FrameTarget = 0;

class PotControls : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        Table.Values[u"RESOURCE.MAX_POTCONTROLS_ENH"] = 2;
        App = std::make_unique<ectest::TAppDouble>();
        One = AddDevice(13, 64);
        Two = AddDevice(13, 65);
        dynamic_cast<IVAQEditObject*>(One)->SetLabel(u"Studio A");
        Init = std::make_unique<EC_ns::TVAQEditCtrlInitTypeSingleLogic>(nullptr, &Frame, &FrameTarget);
        Ctl = Make(One);
    }
    void TearDown() override {
        if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        Ctl.reset();
        Other.reset();
        App.reset();
        LogicTest::TearDown();
    }
    std::unique_ptr<TEditControllerPotCtrl> Make(TBaseDevice* Device) {
        auto Made = std::make_unique<TEditControllerPotCtrl>(nullptr, Init.get());
        Made->Initialize();
        Made->SetEditMode(EC_ns::cmEdit);
        Made->SetContext(Vector(Device));
        return Made;
    }
    IBlockObject* Vector(TBaseDevice* Device) { return dynamic_cast<IBlockObject*>(LogicOf(*Device).GetPotControls()); }
    uint32_t Count(TBaseDevice* Device) { return LogicOf(*Device).GetPotControls()->Size(); }
    TPotControl& Add(TBaseDevice* Device, const UnicodeString& Label = u"") {
        auto* Made = dynamic_cast<TPotControl*>(LogicOf(*Device).GetPotControls()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no pot control made");
        if (!Label.empty())
            Made->SetLabel(Label);
        return *Made;
    }
    void Refill(TEditControllerPotCtrl& C) {
        C.UpdateObjectsList();
        C.ClearSelection(false);
    }
    // The clipboard holding the objects, as the source controller copied or cut them.
    void Hold(EC_ns::TVAQEditControllerBase& Source, std::vector<IVAQEditObject*> Objects, uint8_t Mode) {
        EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(true);
        Clipboard->Clear();
        for (IVAQEditObject* Object : Objects)
            Clipboard->Add(&Source, Object, Mode);
    }
    // The display text of the device's pot control at the index.
    std::string Shown(TBaseDevice* Device, uint32_t Index) {
        auto* Object = dynamic_cast<IPXObject*>(LogicOf(*Device).GetPotControls()->GetByIndex(Index));
        return Object != nullptr ? Object->GetDisplayName().ToUtf8() : std::string("<none>");
    }
    std::string Cell(int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column).ToUtf8(); }

    std::unique_ptr<ectest::TAppDouble> App;
    TFakeLogicFrame Frame;
    std::unique_ptr<EC_ns::TVAQEditCtrlInitTypeSingleLogic> Init;
    TBaseDevice* One = nullptr;
    TBaseDevice* Two = nullptr;
    std::unique_ptr<TEditControllerPotCtrl> Ctl;
    std::unique_ptr<TEditControllerPotCtrl> Other;
};

// ---- the limit

TEST_F(PotControls, TheLimitRulesAddAndPasteTheSelectionTheRest) {
    Add(Two, u"Theirs");
    Other = Make(Two);
    Hold(*Other, {Other->GetObjectAt(0)}, EC_ns::ecmCopy);
    struct TCase {
        const char* Name;
        bool SetLimit;
        int32_t Limit;
        uint32_t Controls;
        bool Enabled;
    };
    const TCase Cases[] = {
        {"at the limit", true, 2, 2, false}, {"one below", true, 2, 1, true},     {"no constant", false, 0, 0, false},
        {"limit 0", true, 0, 0, false},      {"limit 2^32-1", true, -1, 3, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (Case.SetLimit)
            Table.Values[u"RESOURCE.MAX_POTCONTROLS_ENH"] = Case.Limit;
        else
            Table.Values.erase(u"RESOURCE.MAX_POTCONTROLS_ENH");
        while (Count(One) > Case.Controls)
            LogicOf(*One).GetPotControls()->Delete(0u);
        while (Count(One) < Case.Controls)
            Add(One);
        Ctl = Make(One);
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaAdd), Case.Enabled);
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaPaste), Case.Enabled);
    }
    // With a row selected at the limit: copy, cut, remove and the picker; without one they are off.
    Table.Values[u"RESOURCE.MAX_POTCONTROLS_ENH"] = 2;
    while (Count(One) > 2)
        LogicOf(*One).GetPotControls()->Delete(0u);
    Ctl = Make(One);
    for (int32_t ID : {int32_t{EC_ns::ecaCopy}, int32_t{EC_ns::ecaCut}, int32_t{EC_ns::ecaDelete}, SelectSource})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
    Ctl->SelectIndex(1);
    for (int32_t ID : {int32_t{EC_ns::ecaCopy}, int32_t{EC_ns::ecaCut}, int32_t{EC_ns::ecaDelete}, SelectSource})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    // Without a logic above the vector nothing is added; the drag and multi-select actions stay on.
    TPXObjectVec Loose(FindPXClassID("TPotControl"), nullptr, 0, u"PotControl", 0);
    Ctl->SetContext(&Loose);
    EXPECT_EQ(Ctl->GetMaximum(), 0u);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    Ctl->SetContext(nullptr);
    for (int32_t ID : {50, 52, 53, 54})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
}

TEST_F(PotControls, AddMakesOneControlAndStopsAtTheLimit) {
    Add(One);
    Ctl = Make(One);
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(Count(One), 2u);
    EXPECT_EQ(Ctl->GetObjectCount(), 2);
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr)) << "the limit is tested again";
    EXPECT_EQ(Count(One), 2u);
}

// ---- paste

TEST_F(PotControls, ACutPastesIntoAnotherLogicButNotBackIntoItsOwn) {
    Add(One, u"Mine");
    Add(Two, u"Theirs");
    Ctl = Make(One);
    Other = Make(Two);
    Other->SelectIndex(0);
    ASSERT_TRUE(Other->ExecuteAction(EC_ns::ecaCut, Other->GetDragObject(EC_ns::ecaCut)));
    EXPECT_FALSE(Other->IsActionEnabled(EC_ns::ecaPaste)) << "cut from the same vector";
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    EXPECT_EQ(Count(One), 2u);
    EXPECT_EQ(Count(Two), 0u) << "the cut's original left its vector";
    EXPECT_EQ(Cell(1, 1), Shown(One, 1));
    EXPECT_NE(Cell(1, 1).find("Theirs"), std::string::npos);
}

TEST_F(PotControls, PasteTakesOnlyPotControlsThatFit) {
    Add(Two, u"Theirs");
    Other = Make(Two);
    // A logic function is no pot control.
    auto& Function = AddFunction(LogicOf(*Two));
    Hold(*Other, {dynamic_cast<IVAQEditObject*>(static_cast<IBlockObject*>(&Function))}, EC_ns::ecmCopy);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    Hold(*Other, {Other->GetObjectAt(0), dynamic_cast<IVAQEditObject*>(static_cast<IBlockObject*>(&Function))},
         EC_ns::ecmCopy);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaPaste)) << "one object of another class";
    // A clipboard of 1,000 pot controls with room for two: refused, nothing changes.
    Table.Values[u"RESOURCE.MAX_POTCONTROLS_ENH"] = 2000;
    for (int Index = 1; Index < 1000; ++Index)
        Add(Two);
    Other = Make(Two);
    Other->SelectAll();
    ASSERT_TRUE(Other->ExecuteAction(EC_ns::ecaCopy, Other->GetDragObject(EC_ns::ecaCopy)));
    Table.Values[u"RESOURCE.MAX_POTCONTROLS_ENH"] = 2;
    Ctl = Make(One);
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    EXPECT_EQ(Count(One), 0u);
    EXPECT_EQ(Count(Two), 1000u);
}

TEST_F(PotControls, RemoveTakesTheSelectedRowsThroughItsAction) {
    Add(One, u"First");
    Add(One, u"Second");
    Ctl = Make(One);
    Ctl->SelectIndex(0);
    Platform::TCustomAction* Remove = Ctl->FindAction(EC_ns::ecaDelete);
    ASSERT_NE(Remove, nullptr);
    EXPECT_TRUE(Remove->Execute());
    ASSERT_EQ(Count(One), 1u);
    EXPECT_NE(Cell(0, 1).find("Second"), std::string::npos);
}

// ---- rows, captions, actions

TEST_F(PotControls, RowsCaptionOptionsAndActions) {
    Add(One, u"Fade in");
    Add(One, u"Fade out");
    Ctl = Make(One);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "2");
    EXPECT_EQ(Cell(1, 1), Shown(One, 1));
    EXPECT_NE(Cell(1, 1).find("Fade out"), std::string::npos);
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Ctl->GetTypeCaption().ToUtf8(), "Series 74 \"Studio A\", Potentiometer Control");
    EXPECT_TRUE(Ctl->GetOption(2));
    EXPECT_EQ(Ctl->GetControllerKind(), 0x01120053u);
    std::vector<std::string> Actions;
    for (size_t Index = 0; Index < Ctl->GetActionList().Count(); ++Index) {
        Platform::TCustomAction* Action = Ctl->GetActionList().At(Index);
        Actions.push_back(std::to_string(Action->Tag) + " " + Action->Name.ToUtf8() + " " + Action->Caption.ToUtf8());
    }
    EXPECT_EQ(Actions,
              (std::vector<std::string>{"1 ECA_ADD Add", "7 ECA_DEL Remove", "0 ECA_DUMMMY -", "5 ECA_CUT Cut",
                                        "3 ECA_COPY Copy", "4 ECA_PASTE Paste", "100 ECA_SOURCE_SELECT Select ..."}));
    // A pot control as the default context stands for its vector; anything else stays.
    IBlockObject* Context = LogicOf(*One).GetPotControls()->GetByIndex(1);
    Ctl->GetDefaultContext(Context);
    EXPECT_EQ(Context, Vector(One));
    IBlockObject* Device = One;
    Ctl->GetDefaultContext(Device);
    EXPECT_EQ(Device, static_cast<IBlockObject*>(One));
    Ctl->SetContext(nullptr);
    EXPECT_EQ(Ctl->GetTypeCaption().ToUtf8(), "Potentiometer Control");
}

// ---- the start condition

TEST_F(PotControls, SelectAsksTheLogicFrameForTheSelectedControlsCondition) {
    TPotControl& First = Add(One);
    Add(One);
    Ctl = Make(One);
    EXPECT_FALSE(Ctl->ExecuteAction(SelectSource, nullptr)) << "nothing selected";
    EXPECT_EQ(Frame.Asked, 0);
    Ctl->SelectIndex(0);
    ASSERT_TRUE(Ctl->ExecuteAction(SelectSource, nullptr));
    EXPECT_EQ(Frame.Asked, 1);
    EXPECT_EQ(Frame.Device, 64u);
    EXPECT_EQ(Frame.LinkedTarget, static_cast<void*>(&FrameTarget));
    EXPECT_FALSE(Frame.Forced) << "mode 0";
    EXPECT_EQ(Frame.ID, static_cast<Pxd_ns::ILogicID*>(First.GetStartCondition(false)));
    EXPECT_TRUE(Frame.Shown);
    Frame.ShowsForm = false;
    ASSERT_TRUE(Ctl->ExecuteAction(SelectSource, nullptr));
    EXPECT_FALSE(Frame.Shown) << "the frame's flag hides its form";
    // A row that is no pot control asks nothing.
    TEditControllerPotCtrl Functions(nullptr, Init.get());
    Functions.Initialize();
    Functions.SetEditMode(EC_ns::cmEdit);
    AddFunction(LogicOf(*One));
    Functions.SetContext(dynamic_cast<IBlockObject*>(LogicOf(*One).GetLogicFcts()));
    Functions.SelectIndex(0);
    EXPECT_FALSE(Functions.ExecuteAction(SelectSource, nullptr));
    EXPECT_EQ(Frame.Asked, 2);
    // Made without a logic frame (another init object): nothing to ask.
    TEditControllerPotCtrl Plain(nullptr, nullptr);
    Plain.Initialize();
    Plain.SetEditMode(EC_ns::cmEdit);
    Plain.SetContext(Vector(One));
    Plain.SelectIndex(0);
    EXPECT_FALSE(Plain.ExecuteAction(SelectSource, nullptr));
    EXPECT_EQ(Frame.Asked, 2);
}

// Far more controls than the limit (a project may hold them): all listed, none added. (Making a pot control costs
// about 0.2 ms in a debug build, so the count stays below the second a test may take.)
TEST_F(PotControls, ThousandsOfControlsAreListedAndNothingIsAdded) {
    for (int Index = 0; Index < 3000; ++Index)
        Add(One);
    Ctl = Make(One);
    EXPECT_EQ(Ctl->GetObjectCount(), 3000);
    EXPECT_EQ(Cell(2999, 0), "3000");
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(Count(One), 3000u);
}

} // namespace

} // namespace potcontrolcontrollertests
