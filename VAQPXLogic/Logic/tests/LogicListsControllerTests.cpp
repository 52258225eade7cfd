// Tests of the delay, selector-logic, level-detect and mute-logic list controllers: their values as one table, the
// source pickers of delays and selector logics, the selector logic's refusal without selectors and the read-only
// mute-logic list.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Logic/CtrlLevelDetect.h"
#include "VAQPXLogic/Logic/CtrlLogicDelay.h"
#include "VAQPXLogic/Logic/CtrlMuteLogic.h"
#include "VAQPXLogic/Logic/CtrlSelLogic.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace logiclistscontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaPaste;

namespace {

class LogicListsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
    }
    // A controller of the kind over the vector, cleared and filled with n elements labelled "<Prefix> 1" ...
    std::unique_ptr<TEditControllerPXBOBase> List(uint32_t Kind, IBOBaseVector* Vector, uint32_t Count,
                                                  EC_ns::TVAQEditCtrlBaseInit* Init = nullptr) {
        Vector->Clear();
        Fill(*Vector, Count, u"Element");
        auto Made = Make<TEditControllerPXBOBase>(Kind, Init);
        if (Made != nullptr)
            Made->SetContext(dynamic_cast<IBlockObject*>(Vector));
        return Made;
    }
    static Bo_ns::IVAQPropertyManager& Props(IBOBaseVector* Vector, uint32_t Index) {
        return *dynamic_cast<Bo_ns::IVAQPropertyManager*>(Vector->GetByIndex(Index));
    }
    // The element name of one of the three lists with a limit.
    static UnicodeString ElementOf(TEditControllerPXBOBase& Controller) {
        if (auto* Detects = dynamic_cast<TEditControllerLevelDetect*>(&Controller))
            return Detects->GetElementName();
        if (auto* Delays = dynamic_cast<TEditControllerLogicDelay*>(&Controller))
            return Delays->GetElementName();
        if (auto* Selectors = dynamic_cast<TEditControllerSelLogic*>(&Controller))
            return Selectors->GetElementName();
        return u"<other>";
    }
    IAudio* Audio = nullptr;
};

} // namespace

// The values of the three lists with a limit, as one table: kind, element, caption, option 2, the actions after the
// standard ones, the limit's message at the limit, and the clipboard's class (a copy pastes into its own kind's list
// only).
TEST_F(LogicListsTest, TheValuesOfTheListsWithALimit) {
    struct TExtra {
        int32_t ID;
        const char16_t* Name;
    };
    struct TRow {
        uint32_t Kind;
        IBOBaseVector* Vector;
        const char16_t* LimitKey;
        const char16_t* Element;
        const char16_t* Plural;
        bool RenumbersFrom1; // and an element offered as context stands for its vector
        std::vector<TExtra> Extra;
        uint32_t LimitMessage;
        const char16_t* LimitText;
    };
    Fill(*Audio->GetSelectors(), 1, u"Selector");
    const TRow Rows[] = {
        {0x01120027,
         Logic()->GetLevelDetects(),
         u"RESOURCE.MAX_LEVEL_DETECTS",
         u"Level Detect",
         u"Level Detects",
         false,
         {},
         0xa0020016,
         u"Maximum of Level Detects count reached."},
        {0x01120028,
         Logic()->GetLogicDelays(),
         u"RESOURCE.MAX_LOGIC_DELAYS",
         u"LogicDelay",
         u"Logic Delays",
         true,
         {{100, u"ECA_SOURCE_SEL"}},
         0xa0020015,
         u"Maximum of Logic Delays count reached."},
        {0x0112002B,
         Logic()->GetSelectorLogics(),
         u"RESOURCE.MAX_SELECTOR_LOGICS",
         u"Selector Logic",
         u"Selector Logics",
         true,
         {{100, u"ECA_SOURCE_LSEL"}, {101, u"ECA_SOURCE_RSEL"}},
         0xa0020036,
         u"Maximum of Selector Logics count reached."},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(UnicodeString(Row.Element).ToUtf8());
        SetDeviceLimit(*Console, Row.LimitKey, 2);
        auto Controller = List(Row.Kind, Row.Vector, 2);
        ASSERT_NE(Controller, nullptr);
        EXPECT_EQ(Controller->GetKind(), Row.Kind);
        EXPECT_EQ(ElementOf(*Controller), Row.Element);
        EXPECT_EQ(Controller->GetTypeCaption(),
                  u"74/NA2 \"" + Console->GetDisplayName() + u"\", " + UnicodeString(Row.Plural));
        EXPECT_EQ(Controller->GetOption(2), Row.RenumbersFrom1);
        Controller->SetContext(Row.Vector->GetByIndex(0));
        EXPECT_EQ(Controller->GetContext() == dynamic_cast<IBlockObject*>(Row.Vector), Row.RenumbersFrom1);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Row.Vector));
        EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"2");
        EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1), u"Element 2");
        Platform::TActionList& Actions = Controller->GetActionList();
        ASSERT_EQ(Actions.Count(), 6 + Row.Extra.size());
        EXPECT_EQ(Actions.At(0)->Name, u"ECA_ADD");
        for (size_t I = 0; I < Row.Extra.size(); ++I) {
            EXPECT_EQ(Actions.At(6 + I)->Tag, Row.Extra[I].ID);
            EXPECT_EQ(Actions.At(6 + I)->Name, Row.Extra[I].Name);
            EXPECT_EQ(Actions.At(6 + I)->Caption, u"Source...");
        }
        for (int32_t ID : {50, 52, 53, 54})
            EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;

        // At the limit.
        EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
        Host.Shown.clear();
        RunAction(*Controller, ecaAdd);
        ASSERT_EQ(Host.Shown.size(), 1u);
        EXPECT_EQ(Host.Shown[0].ID, Row.LimitMessage);
        EXPECT_EQ(Host.Shown[0].Text, Row.LimitText);
        EXPECT_EQ(Row.Vector->Size(), 2u);

        // Copied elements paste into a list of their kind with room, into no other.
        SetDeviceLimit(*Console, Row.LimitKey, 5);
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Row.Vector));
        SelectRows(*Controller, {0});
        RunAction(*Controller, ecaCopy);
        EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
        for (const TRow& Other : Rows) {
            if (Other.Kind == Row.Kind)
                continue;
            SetDeviceLimit(*Console, Other.LimitKey, 5);
            auto Elsewhere = Make<TEditControllerPXBOBase>(Other.Kind);
            Elsewhere->SetContext(dynamic_cast<IBlockObject*>(Other.Vector));
            EXPECT_FALSE(ActionEnabled(*Elsewhere, ecaPaste)) << Other.Kind;
        }
        RunAction(*Controller, ecaPaste);
        EXPECT_EQ(Row.Vector->Size(), 3u);
        EXPECT_EQ(LastUndoCaption(), u"Copy/Paste ");
    }
    // Without logic container the selector-logic caption says so.
    auto Selectors = Make<TEditControllerSelLogic>(TEditControllerSelLogic::Kind);
    ectest::TProjectRoot Foreign;
    Selectors->SetContext(Foreign.Vector);
    EXPECT_EQ(Selectors->GetTypeCaption(), u"(no context) Selector Logics");
    EXPECT_FALSE(ActionEnabled(*Selectors, ecaAdd));
}

// The mute-logic list offers nothing to add, remove, copy or drag, but a selected mute logic can be renamed and
// its properties set (8, 58 and 59 follow the selection).
TEST_F(LogicListsTest, TheMuteLogicListIsReadOnly) {
    IBOBaseVector* Mutes = Audio->GetMuteLogics();
    ASSERT_GE(Mutes->Size(), 2u) << "the carried console's own";
    auto Controller = Make<TEditControllerMuteLogic>(TEditControllerMuteLogic::Kind);
    ASSERT_NE(Controller, nullptr);
    Controller->SetContext(dynamic_cast<IBlockObject*>(Mutes));
    EXPECT_EQ(Controller->GetKind(), 0x01120041u);
    EXPECT_EQ(Controller->GetAudio(), Audio);
    EXPECT_EQ(Controller->GetElementName(), u"Mute Logic");
    EXPECT_EQ(Controller->GetTypeCaption(), Controller->GetCaption());
    EXPECT_EQ(Controller->GetActionList().Count(), 0u);
    ASSERT_EQ(Controller->GetObjectCount(), int32_t(Mutes->Size()));
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"2");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1),
              dynamic_cast<IVAQEditObject*>(Mutes->GetByIndex(1))->GetLabel());
    const int32_t Off[] = {1, 3, 4, 5, 7, 50, 52, 53, 54};
    const int32_t WithSelection[] = {8, 58, 59};
    for (int32_t ID : WithSelection)
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    SelectRows(*Controller, {0});
    for (int32_t ID : Off)
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : WithSelection)
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    TVAQEditCtrlDragObject* Rename = Controller->GetDragObject(EC_ns::ecaRename);
    Rename->SetParameter(u"LabelText", UnicodeString(u"Muted"));
    EXPECT_TRUE(Controller->ExecuteAction(EC_ns::ecaRename, Rename));
    EXPECT_EQ(dynamic_cast<IVAQEditObject*>(Mutes->GetByIndex(0))->GetLabel(), u"Muted");
}

// "Source..." of a delay points the init object's logic picker at the first selected delay's "Source" and shows it;
// without init object nothing happens; every logic delay of the project counts as the list's own.
TEST_F(LogicListsTest, TheDelaySourceAndItsOwnObjects) {
    TRecordingLogicPicker Picker;
    int Target = 0;
    EC_ns::TVAQEditCtrlInitTypeSingleLogic Init(nullptr, &Picker, &Target);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_DELAYS", 5);
    IBOBaseVector* Delays = Logic()->GetLogicDelays();
    auto Controller = List(TEditControllerLogicDelay::Kind, Delays, 2, &Init);
    EXPECT_FALSE(ActionEnabled(*Controller, 100));
    SelectRows(*Controller, {1});
    EXPECT_TRUE(ActionEnabled(*Controller, 100));
    RunAction(*Controller, 100);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, 64u);
    EXPECT_EQ(Picker.Targets[0].Target, &Target);
    EXPECT_FALSE(Picker.Targets[0].Force);
    EXPECT_EQ(Picker.Targets[0].Destination,
              dynamic_cast<ILogicID*>(Props(Delays, 1).GetPropValue<Bo_ns::IVAQClass*>(u"Source")));
    EXPECT_NE(Picker.Targets[0].Destination, nullptr);
    EXPECT_EQ(Picker.Shown, 1);

    auto Bare = List(TEditControllerLogicDelay::Kind, Delays, 1);
    SelectRows(*Bare, {0});
    RunAction(*Bare, 100);
    EXPECT_EQ(Picker.Targets.size(), 1u);

    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    IBOBaseVector* OtherDelays = dynamic_cast<ILogic*>(Other->GetLogic())->GetLogicDelays();
    Fill(*OtherDelays, 1, u"Elsewhere");
    EXPECT_TRUE(Controller->IsOwnObject(dynamic_cast<IVAQEditObject*>(OtherDelays->GetByIndex(0))));
    EXPECT_FALSE(Controller->IsOwnObject(dynamic_cast<IVAQEditObject*>(Audio->GetMuteLogics()->GetByIndex(0))));
}

// A selector logic needs selectors on its device before the limit is asked; its "Source..." actions point the audio
// picker at the first selected one's left or right source with that side's link field.
TEST_F(LogicListsTest, SelectorLogicsNeedSelectorsAndPickTheirSources) {
    TRecordingAudioPicker Picker;
    TRecordingLinkField Left;
    TRecordingLinkField Right;
    EC_ns::TVAQEditCtrlInitSelLogic Init(nullptr, &Picker, &Left, &Right);
    SetDeviceLimit(*Console, u"RESOURCE.MAX_SELECTOR_LOGICS", 5);
    IBOBaseVector* SelLogics = Logic()->GetSelectorLogics();
    Audio->GetSelectors()->Clear();
    auto Controller = List(TEditControllerSelLogic::Kind, SelLogics, 2, &Init);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa0020037u);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
    EXPECT_EQ(Host.Shown[0].Text, u"Can not define Selector Logic without Selectors!");
    EXPECT_EQ(SelLogics->Size(), 2u);
    {
        Fill(*Audio->GetSelectors(), 1, u"Selector");
        TFilledLogicSpace Filled(*Console);
        RunAction(*Controller, ecaAdd);
        ASSERT_EQ(Host.Shown.size(), 2u);
        EXPECT_EQ(Host.Shown[1].ID, 0x21020025u) << "no logic address comes first";
    }
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(SelLogics->Size(), 3u);
    EXPECT_EQ(LastUndoCaption(), u"Add");

    SelectRows(*Controller, {1, 0});
    const auto* First = dynamic_cast<IBlockObject*>(Controller->GetFirstSelected());
    const uint32_t FirstIndex = First == SelLogics->GetByIndex(0) ? 0 : 1;
    for (int32_t ID : {100, 101})
        EXPECT_TRUE(ActionEnabled(*Controller, ID)) << ID;
    RunAction(*Controller, 100);
    RunAction(*Controller, 101);
    ASSERT_EQ(Picker.Targets.size(), 2u);
    EXPECT_EQ(Picker.Shown, 2);
    const struct {
        const char16_t* Property;
        EC_ns::IVAQAudioLinkField* Field;
    } Sides[] = {{u"Left", &Left}, {u"Right", &Right}};
    for (size_t I = 0; I < 2; ++I) {
        EXPECT_EQ(Picker.Targets[I].DeviceID, 64u);
        EXPECT_EQ(Picker.Targets[I].Field, Sides[I].Field);
        EXPECT_FALSE(Picker.Targets[I].Force);
        EXPECT_EQ(
            Picker.Targets[I].Destination,
            dynamic_cast<IAudioID*>(Props(SelLogics, FirstIndex).GetPropValue<Bo_ns::IVAQClass*>(Sides[I].Property)));
        EXPECT_NE(Picker.Targets[I].Destination, nullptr);
    }
}

} // namespace logiclistscontrollertests
