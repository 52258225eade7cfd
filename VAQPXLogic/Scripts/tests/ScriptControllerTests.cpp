// Tests of the logic-script list controller: its values and actions, the source picked in the logic picker, the
// check of the selected scripts by the host's handlers and marking them checked, each one undo step.
#include "TestSupport/ControllerFixture.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/Scripts/CtrlScript.h"
#include "VAQPXLogic/Scripts/ScriptsControllerClasses.h"

namespace scriptcontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaPaste;

namespace {

constexpr int32_t Source = TEditControllerScript::ActionSource;
constexpr int32_t Verify = TEditControllerScript::ActionVerify;
constexpr int32_t VerifyOverride = TEditControllerScript::ActionVerifyOverride;

class ScriptTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterScriptsControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Scripts = Logic()->GetScripts();
        ASSERT_NE(Scripts, nullptr);
        Init = std::make_unique<EC_ns::TVAQEditCtrlInitScript>(nullptr, &Picker, &PickerData);
        Init->OnPrepare = [this](UnicodeString& Error) {
            ++Prepared;
            Error = PrepareError;
            return PrepareAnswer;
        };
        Init->OnFinish = [this] { ++Finished; };
        Init->OnCheck = [this](const std::string& Program, UnicodeString& Output) {
            Programs.push_back(Program);
            Output = CheckOutput;
        };
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The controller (with the script init object or without) over n scripts with the texts, under the limits.
    void ListScripts(std::vector<UnicodeString> Texts, int32_t Limit, int32_t LengthLimit, bool WithInit = true) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SCRIPTS", Limit);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SCRIPT_LENGTH", LengthLimit);
        Scripts->Clear();
        Fill(*Scripts, uint32_t(Texts.size()), u"Script");
        for (size_t I = 0; I < Texts.size(); ++I)
            Props(I).SetPropValue(u"Script", Texts[I]);
        Controller = Make<TEditControllerScript>(TEditControllerScript::Kind, WithInit ? Init.get() : nullptr);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Scripts));
    }
    Bo_ns::IVAQPropertyManager& Props(size_t Index) {
        return *dynamic_cast<Bo_ns::IVAQPropertyManager*>(Scripts->GetByIndex(uint32_t(Index)));
    }
    bool Tested(size_t Index) { return Props(Index).GetPropValue<bool>(u"Tested"); }
    UnicodeString Status(size_t Index) { return Props(Index).GetPropText(u"Status", nullptr, u"<none>"); }
    void Mark(size_t Index, bool IsTested, const UnicodeString& Text) {
        Props(Index).SetPropValue(u"Tested", IsTested);
        Props(Index).SetPropValue(u"Status", Text);
    }
    IPXObject& LogicObject() { return *Logic()->AsPXObject(); }

    IBOBaseVector* Scripts = nullptr;
    TRecordingLogicPicker Picker;
    int PickerData = 0;
    std::unique_ptr<EC_ns::TVAQEditCtrlInitScript> Init;
    std::unique_ptr<TEditControllerScript> Controller;
    bool PrepareAnswer = true;
    UnicodeString PrepareError;
    UnicodeString CheckOutput = u"No syntax errors detected - OK";
    int Prepared = 0;
    int Finished = 0;
    std::vector<std::string> Programs;
};

} // namespace

// The kind, the texts, the actions in their order, the limit with its message, and the image column.
TEST_F(ScriptTest, ValuesActionsLimitAndTheImageColumn) {
    ListScripts({u"a", u"b"}, 2, 100);
    EXPECT_EQ(Controller->GetKind(), 0x0112002Au);
    EXPECT_EQ(Controller->GetElementName(), u"Script");
    EXPECT_EQ(Controller->GetTypeCaption(), u"74/NA2 \"" + Console->GetDisplayName() + u"\", Scripts");
    EXPECT_EQ(Controller->GetLengthLimit(), 100);
    Controller->SetContext(Scripts->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), dynamic_cast<IBlockObject*>(Scripts)) << "a script stands for its vector";
    const struct {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
    } Rows[] = {{1, u"ECA_ADD", u"Add"},
                {7, u"ECA_DEL", u"Remove"},
                {0, u"ECA_DUMMMY", u"-"},
                {5, u"ECA_CUT", u"Cut"},
                {3, u"ECA_COPY", u"Copy"},
                {4, u"ECA_PASTE", u"Paste"},
                {100, u"ECA_SOURCE_SEL", u"Source..."},
                {101, u"ECA_VERIFY", u"Verify"},
                {102, u"ECA_VERIFY_OVERRIDE", u"Verify (VAQ)"}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }
    for (int32_t ID : {Source, Verify, VerifyOverride})
        EXPECT_FALSE(ActionEnabled(*Controller, ID)) << "no selection " << ID;
    SelectRows(*Controller, {0});
    EXPECT_TRUE(ActionEnabled(*Controller, Source));
    EXPECT_TRUE(ActionEnabled(*Controller, VerifyOverride));
    EXPECT_FALSE(ActionEnabled(*Controller, Verify)) << "without the flag";
    Controller->SetVerifyEnabled(true);
    EXPECT_TRUE(ActionEnabled(*Controller, Verify));

    // At the limit: Add is off and tells the limit when run; Paste stays off.
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa0020022u);
    EXPECT_EQ(Host.Shown[0].Text, u"Maximum of Script count reached.");
    EXPECT_EQ(Scripts->Size(), 2u);
    RunAction(*Controller, EC_ns::ecaCopy);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    // Without "RESOURCE.MAX_SCRIPTS" neither Add nor Paste; with room both, and Add adds without a logic address.
    ListScripts({u"a"}, 0, 100);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    ListScripts({u"a"}, 3, 100);
    // The copy above named scripts and a controller that are gone: copy again from the new list.
    SelectRows(*Controller, {0});
    RunAction(*Controller, EC_ns::ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    {
        TFilledLogicSpace Filled(*Console);
        RunAction(*Controller, ecaAdd);
    }
    EXPECT_EQ(Scripts->Size(), 2u);

    // Column 2: image 0 when checked, 1 when not, none elsewhere, never a text; a row without "Tested" counts checked.
    Mark(0, true, u"OK");
    Mark(1, false, u"");
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetIndexHook(Controller->GetObjectAt(0), 2), 0);
    EXPECT_EQ(Controller->GetIndexHook(Controller->GetObjectAt(1), 2), 1);
    EXPECT_EQ(Controller->GetIndexHook(Controller->GetObjectAt(1), 1), -1);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 2), u"");
    EXPECT_EQ(Controller->GetIndexHook(dynamic_cast<IVAQEditObject*>(Console), 2), 0);
}

// Source... points the init object's logic picker at the first selected script's "Source" with the picker data and
// shows it; without the init object nothing happens.
TEST_F(ScriptTest, SourcePointsThePickerAtTheFirstSelectedScript) {
    ListScripts({u"a", u"b"}, 5, 100);
    SelectRows(*Controller, {1, 0});
    RunAction(*Controller, Source);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, 64u);
    EXPECT_EQ(Picker.Targets[0].Target, &PickerData);
    EXPECT_FALSE(Picker.Targets[0].Force);
    const auto* First = dynamic_cast<IBlockObject*>(Controller->GetFirstSelected());
    EXPECT_EQ(Picker.Targets[0].Destination,
              dynamic_cast<ILogicID*>(
                  Props(First == Scripts->GetByIndex(0) ? 0 : 1).GetPropValue<Bo_ns::IVAQClass*>(u"Source")));
    EXPECT_NE(Picker.Targets[0].Destination, nullptr);
    EXPECT_EQ(Picker.Shown, 1);

    ListScripts({u"a"}, 5, 100, false);
    SelectRows(*Controller, {0});
    RunAction(*Controller, Source);
    EXPECT_EQ(Picker.Targets.size(), 1u);
    Controller->SetVerifyEnabled(true);
    RunAction(*Controller, Verify);
    EXPECT_EQ(Prepared, 0);
}

// A prepare handler that refuses: its text in the error box, no script touched, no undo step.
TEST_F(ScriptTest, ARefusedPrepareTouchesNothing) {
    ListScripts({u"a"}, 5, 100);
    Controller->SetVerifyEnabled(true);
    SelectRows(*Controller, {0});
    PrepareAnswer = false;
    PrepareError = u"no checker %s";
    const std::vector<uint8_t> Before = Bytes(LogicObject());
    const size_t Steps = UndoSteps();
    RunAction(*Controller, Verify);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa0020032u);
    EXPECT_EQ(Host.Shown[0].Text, u"no checker %s");
    EXPECT_TRUE(Programs.empty());
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(Bytes(LogicObject()), Before);
    EXPECT_EQ(UndoSteps(), Steps);
}

// Two scripts, the first longer than the limit: it fails with the size message, the checker runs once for the second
// with its wrapped bytes; one undo step covers both and takes both back; the finish handler runs once.
TEST_F(ScriptTest, VerifyChecksEachSelectedScriptInOneUndoStep) {
    ListScripts({u"0123456789A", u"echo 1;\r\n"}, 5, 10);
    Mark(0, true, u"old");
    const std::vector<uint8_t> Before = Bytes(LogicObject());
    Controller->SetVerifyEnabled(true);
    SelectRows(*Controller, {0, 1});
    const size_t Steps = UndoSteps();
    const size_t Rebuilds = App->Count(EC_ns::VAQ_WM_EC_DATA_CHANGED);
    RunAction(*Controller, Verify);
    EXPECT_EQ(Prepared, 1);
    EXPECT_FALSE(Tested(0));
    EXPECT_EQ(Status(0), u"Script exeeds maximum size of 10 bytes!");
    ASSERT_EQ(Programs.size(), 1u);
    EXPECT_EQ(Programs[0], "<?php\nfunction vaq_test_function()\n{\necho 1; \n\n error_log(\"OK\", 0);\n}\n?>");
    EXPECT_TRUE(Tested(1));
    EXPECT_EQ(Status(1), u"No syntax errors detected - OK");
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Verify Script");
    EXPECT_GT(App->Count(EC_ns::VAQ_WM_EC_DATA_CHANGED), Rebuilds);
    EXPECT_NE(Controller->GetStatesIntern() & 1u, 0u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(LogicObject()), Before);

    // Output without a key word is no proof: the script stays unchecked with the output kept.
    CheckOutput = u"sh: php: not found";
    SelectRows(*Controller, {1});
    RunAction(*Controller, Verify);
    EXPECT_FALSE(Tested(1));
    EXPECT_EQ(Status(1), u"sh: php: not found");

    // A length limit of 0 makes every script too long, and the checker never runs.
    ListScripts({u"", u"x"}, 5, 0);
    Controller->SetVerifyEnabled(true);
    SelectRows(*Controller, {0, 1});
    Programs.clear();
    RunAction(*Controller, Verify);
    EXPECT_TRUE(Programs.empty());
    for (size_t I : {0u, 1u}) {
        EXPECT_FALSE(Tested(I));
        EXPECT_EQ(Status(I), u"Script exeeds maximum size of 0 bytes!");
    }
}

// Verify (VAQ) marks the selected scripts checked with "OK" in one undo step that takes both back; scripts marked so
// already give no step and no rebuild.
TEST_F(ScriptTest, VerifyOverrideMarksTheScriptsChecked) {
    ListScripts({u"a", u"b"}, 5, 100);
    const std::vector<uint8_t> Before = Bytes(LogicObject());
    SelectRows(*Controller, {0, 1});
    const size_t Steps = UndoSteps();
    RunAction(*Controller, VerifyOverride);
    for (size_t I : {0u, 1u}) {
        EXPECT_TRUE(Tested(I));
        EXPECT_EQ(Status(I), u"OK");
    }
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Verify Script");
    const std::vector<uint8_t> Marked = Bytes(LogicObject());
    const size_t Rebuilds = App->Count(EC_ns::VAQ_WM_EC_DATA_CHANGED);
    RunAction(*Controller, VerifyOverride);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(App->Count(EC_ns::VAQ_WM_EC_DATA_CHANGED), Rebuilds);
    EXPECT_EQ(Bytes(LogicObject()), Marked);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(LogicObject()), Before);
}

// Checker output of 1 MiB, with NUL bytes and with lone surrogates is stored as far as the status holds it, without
// harm.
TEST_F(ScriptTest, OutsideOutputIsStoredWithoutHarm) {
    ListScripts({u"a"}, 5, 100);
    Controller->SetVerifyEnabled(true);
    SelectRows(*Controller, {0});
    std::u16string Huge(1 << 20, u'w');
    Huge += u"WARNING";
    for (const std::u16string& Output :
         {Huge, std::u16string(u"o\0k", 3), std::u16string{char16_t(0xD800), u'O', u'K', char16_t(0xDFFF)}}) {
        CheckOutput = UnicodeString(Output);
        RunAction(*Controller, Verify);
        EXPECT_LE(Status(0).size(), Output.size());
    }
    EXPECT_TRUE(Tested(0));
}

} // namespace scriptcontrollertests
