// Tests of the super-output-function list and input list controllers: the factory's kinds, texts and actions, the
// device's limit for Add, 109 and Paste, the right-channel twins made in one undo step, the input list following the
// selected function, and which row of each list answers for an object selected elsewhere.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Mixer/SuperOutputFct.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Outputs/CtrlSOFConds.h"
#include "VAQPXLogic/Outputs/CtrlSOFInput.h"
#include "VAQPXLogic/Outputs/CtrlSuperOutputFct.h"
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace superoutputfctcontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;
using TFunctions = TEditControllerSuperOutputFct;
using TInputs = TEditControllerSOFInput;

namespace {

constexpr int32_t MakeRight = TFunctions::ActionMakeRightFromPrevious;
constexpr int32_t AddRight = TFunctions::ActionAddRightFromThis;

class SuperOutputFctTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterOutputsControllerClasses();
        Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
        Functions = Audio->GetSuperOutputFcts();
        ASSERT_NE(Functions, nullptr);
        SetDeviceLimit(*Console, u"RESOURCE.SOF_INPUTS_DIVIDER", 2);
        Controller = Make<TFunctions>(TFunctions::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The functions labelled "SOF1 L", "SOF2 L" ..., each input with its default source, listed under the limit.
    void ListFunctions(uint32_t Count, int32_t Limit = 16) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH", Limit);
        Functions->Clear();
        for (uint32_t I = 0; I < Count; ++I) {
            auto* Made = dynamic_cast<TSuperOutputFct*>(Functions->Add(Bo_ns::InvalidIndex));
            ASSERT_NE(Made, nullptr);
            Made->SetID(I, 0);
            Made->SetLabel(UnicodeString::FromUtf8("SOF" + std::to_string(I + 1) + " L"));
            for (uint32_t Input = 0; Input < Made->Inputs().Size(); ++Input)
                Made->Inputs().InputAt(Input)->EnsureOneSource();
        }
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Functions));
    }
    TSuperOutputFct* At(uint32_t Index) { return dynamic_cast<TSuperOutputFct*>(Functions->GetByIndex(Index)); }
    std::vector<UnicodeString> Labels() {
        std::vector<UnicodeString> Out;
        for (uint32_t I = 0; I < Functions->Size(); ++I)
            Out.push_back(At(I)->GetLabel());
        return Out;
    }
    static IVAQEditObject* Row(IBlockObject* Object) { return dynamic_cast<IVAQEditObject*>(Object); }

    IAudio* Audio = nullptr;
    IBOBaseVector* Functions = nullptr;
    std::unique_ptr<TFunctions> Controller;
};

struct TActionRow {
    int32_t ID;
    const char16_t* Name;
    const char16_t* Caption;
};

void ExpectActions(EC_ns::TVAQEditControllerBase& Controller, std::span<const TActionRow> Rows) {
    Platform::TActionList& List = Controller.GetActionList();
    ASSERT_EQ(List.Count(), Rows.size());
    for (size_t I = 0; I < Rows.size(); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }
}

} // namespace

// The factory makes the controller; its actions in their order, texts, option and columns; Cut never enabled.
TEST_F(SuperOutputFctTest, ActionsTextsAndColumns) {
    std::unique_ptr<EC_ns::IVAQEditController> Made(TPXCtrlFactory::Instance().Create(nullptr, 0x01120034, nullptr));
    EXPECT_NE(dynamic_cast<TFunctions*>(Made.get()), nullptr);
    const TActionRow Rows[] = {{1, u"ECA_ADD", u"Add"},
                               {7, u"ECA_DEL", u"Remove"},
                               {0, u"ECA_DUMMMY", u"-"},
                               {5, u"ECA_CUT", u"Cut"},
                               {3, u"ECA_COPY", u"Copy"},
                               {4, u"ECA_PASTE", u"Paste"},
                               {110, u"ECA_COPY_LTOR", u"Make right Ch OF from previous"},
                               {109, u"ECA_NEW_LTOR", u"Add right Ch OF from this"}};
    ExpectActions(*Controller, Rows);

    ListFunctions(2);
    EXPECT_EQ(Controller->GetTypeCaption(),
              Console->GetTypeName() + u" \"" + Console->GetDisplayName() + u"\", Super Output Functions");
    EXPECT_EQ(Controller->GetElementName(), u"Super Output Function");
    EXPECT_TRUE(Controller->GetOption(1));
    EXPECT_EQ(Controller->GetLimit(), 16u);
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"2");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 1), u"SOF1 L");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 2), u"");

    EXPECT_FALSE(ActionEnabled(*Controller, ecaCopy));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaDelete));
    SelectRows(*Controller, {0, 1});
    EXPECT_FALSE(ActionEnabled(*Controller, ecaCut));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaCopy));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaDelete));
    for (int32_t ID : {50, 52, 53, 54})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
}

// At the device's limit Add and 109 tell so and add nothing; below it Add adds a function with a number of its own;
// a paste stops at the limit; a device without the constant allows none.
TEST_F(SuperOutputFctTest, TheDeviceLimitHoldsForAddTwinAndPaste) {
    struct TCase {
        int32_t Limit;
        uint32_t Count;
        bool AddOn;
    };
    const TCase Cases[] = {{4, 4, false}, {4, 3, true}, {0, 0, false}, {4, 6, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "limit " << Case.Limit << " count " << Case.Count);
        ListFunctions(Case.Count, Case.Limit);
        EXPECT_EQ(ActionEnabled(*Controller, ecaAdd), Case.AddOn);
        const std::vector<uint8_t> Before = Bytes(*Audio->GetPXObject());
        Host.Shown.clear();
        RunAction(*Controller, ecaAdd);
        if (!Case.AddOn) {
            ASSERT_EQ(Host.Shown.size(), 1u);
            EXPECT_EQ(Host.Shown[0].ID, 0xa002001au);
            EXPECT_EQ(Host.Shown[0].Text, u"Maximum of Output Functions count reached.");
            if (Case.Count > 0) {
                SelectRows(*Controller, {0});
                RunAction(*Controller, AddRight);
                EXPECT_EQ(Host.Shown.size(), 2u);
                EXPECT_EQ(Host.Shown.back().ID, 0xa002001au);
            }
            EXPECT_EQ(Bytes(*Audio->GetPXObject()), Before);
            continue;
        }
        EXPECT_TRUE(Host.Shown.empty());
        ASSERT_EQ(Functions->Size(), Case.Count + 1);
        std::vector<uint32_t> IDs;
        for (uint32_t I = 0; I < Functions->Size(); ++I)
            IDs.push_back(Functions->GetByIndex(I)->GetID());
        std::sort(IDs.begin(), IDs.end());
        EXPECT_EQ(std::adjacent_find(IDs.begin(), IDs.end()), IDs.end());
    }

    ListFunctions(2, 3);
    SelectRows(*Controller, {0, 1});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Functions->Size(), 3u) << "the paste stops at the limit";
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
}

// "Add right Ch OF from this" on the third of five puts the twin fourth, filled from the third, in one undo step.
TEST_F(SuperOutputFctTest, TheTwinOfARowComesRightAfterItInOneUndoStep) {
    ListFunctions(5);
    const std::vector<uint8_t> Before = Bytes(*Audio->GetPXObject());
    const size_t Steps = UndoSteps();
    SelectRows(*Controller, {2});
    EXPECT_TRUE(ActionEnabled(*Controller, AddRight));
    RunAction(*Controller, AddRight);
    ASSERT_EQ(Functions->Size(), 6u);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"SOF1 L", u"SOF2 L", u"SOF3 L", u"SOF3 R", u"SOF4 L", u"SOF5 L"}));
    EXPECT_EQ(At(3)->GetSOFInputCount(), At(2)->GetSOFInputCount());
    EXPECT_EQ(Controller->GetSelectedIndex(), 3);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert right Channel SOF");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Functions->Size(), 5u);
    EXPECT_EQ(Bytes(*Audio->GetPXObject()), Before);
}

// "Make right Ch OF from previous" makes a row the twin of the one above in one undo step; it is off on the first
// row and with two rows selected.
TEST_F(SuperOutputFctTest, ARowBecomesTheTwinOfTheOneAbove) {
    ListFunctions(3);
    SelectRows(*Controller, {0});
    EXPECT_FALSE(ActionEnabled(*Controller, MakeRight));
    EXPECT_TRUE(ActionEnabled(*Controller, AddRight));
    SelectRows(*Controller, {1, 2});
    EXPECT_FALSE(ActionEnabled(*Controller, MakeRight));
    EXPECT_FALSE(ActionEnabled(*Controller, AddRight));
    SelectRows(*Controller, {2});
    ASSERT_TRUE(ActionEnabled(*Controller, MakeRight));
    const size_t Steps = UndoSteps();
    RunAction(*Controller, MakeRight);
    EXPECT_EQ(Labels()[2], u"SOF2 R");
    EXPECT_EQ(Controller->GetSelectedIndex(), 2);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Make to right Channel SOF");
}

// The input list: its kind, element name and labels, the function's input limit (none without the constant), Cut
// with a selection, no drags; it follows the function selected in the function list; cut inputs do not come back
// into the same function, copied ones do.
TEST_F(SuperOutputFctTest, TheInputListFollowsTheSelectedFunction) {
    // A limit of 0 stands for a function without "RESOURCE.MAX_SOF_INPUTS_COUNT".
    SetDeviceLimit(*Console, u"RESOURCE.MAX_SOF_INPUTS_COUNT", 0);
    ListFunctions(2);
    std::unique_ptr<TInputs> Inputs = Make<TInputs>(0x01120035);
    ASSERT_NE(Inputs, nullptr);
    const TActionRow Rows[] = {{1, u"ECA_ADD", u"Add"}, {7, u"ECA_DEL", u"Remove"}, {0, u"ECA_DUMMMY", u"-"},
                               {5, u"ECA_CUT", u"Cut"}, {3, u"ECA_COPY", u"Copy"},  {4, u"ECA_PASTE", u"Paste"}};
    ExpectActions(*Inputs, Rows);
    EXPECT_EQ(Inputs->GetElementName(), u"SOF Input");
    Inputs->SetRmtEC(Controller.get());
    SelectRows(*Controller, {1});
    EXPECT_EQ(Inputs->GetContext(), dynamic_cast<IBlockObject*>(At(1)->GetInputs()));
    EXPECT_EQ(Inputs->GetSuperOutputFct(), static_cast<ISuperOutputFct*>(At(1)));
    EXPECT_TRUE(Inputs->GetOption(1));
    ASSERT_EQ(Inputs->GetObjectCount(), 2);
    EXPECT_EQ(Inputs->GetCellText(Inputs->GetObjectAt(1), 0), u"Input 2");
    EXPECT_EQ(Inputs->GetCellText(Inputs->GetObjectAt(1), 1), u"");

    EXPECT_EQ(Inputs->GetLimit(), 0u);
    SelectRows(*Inputs, {0});
    RunAction(*Inputs, ecaCopy);
    EXPECT_FALSE(ActionEnabled(*Inputs, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Inputs, ecaPaste));
    EXPECT_TRUE(ActionEnabled(*Inputs, ecaCut));
    EXPECT_FALSE(Inputs->IsActionEnabled(53));
    EXPECT_FALSE(Inputs->IsActionEnabled(54));

    SetDeviceLimit(*Console, u"RESOURCE.MAX_SOF_INPUTS_COUNT", 4);
    SelectRows(*Controller, {0});
    SelectRows(*Controller, {1});
    EXPECT_EQ(Inputs->GetLimit(), 4u);
    EXPECT_TRUE(ActionEnabled(*Inputs, ecaAdd));
    EXPECT_TRUE(ActionEnabled(*Inputs, ecaPaste)) << "copied inputs paste back";
    SelectRows(*Inputs, {0});
    RunAction(*Inputs, ecaCut);
    EXPECT_FALSE(ActionEnabled(*Inputs, ecaPaste)) << "cut inputs do not paste back into the same function";
    SelectRows(*Controller, {0});
    EXPECT_TRUE(ActionEnabled(*Inputs, ecaPaste)) << "into another function they do";

    // The listed function removed: the input list lets go of its inputs.
    RunAction(*Controller, ecaDelete);
    ASSERT_EQ(Functions->Size(), 1u);
    for (int32_t Row = 0; Row < Inputs->GetObjectCount(); ++Row)
        (void)Inputs->GetCellText(Inputs->GetObjectAt(Row), 0);
    EXPECT_TRUE(Inputs->GetSuperOutputFct() == nullptr ||
                Inputs->GetSuperOutputFct() == static_cast<ISuperOutputFct*>(At(0)));
    Inputs.reset();
}

// An input or a source selected elsewhere selects its function in the function list, a source its input in the
// input list; the source list answers only for its sources.
TEST_F(SuperOutputFctTest, AnInputOrSourceSelectedElsewhereFindsItsRows) {
    ListFunctions(2);
    std::unique_ptr<TInputs> Inputs = Make<TInputs>(TInputs::Kind);
    std::unique_ptr<TEditControllerSOFConds> Sources = Make<TEditControllerSOFConds>(TEditControllerSOFConds::Kind);
    Inputs->SetContext(dynamic_cast<IBlockObject*>(At(1)->GetInputs()));
    TSOFSources* Input = At(1)->Inputs().InputAt(1);
    Sources->SetContext(Input);
    TSOFSource* Source = Input->SourceAt(0);
    ASSERT_NE(Source, nullptr);

    struct TCase {
        EC_ns::TVAQEditControllerBase* List;
        IVAQEditObject* Asked;
        IVAQEditObject* Own; // null: none
    };
    TSOFSource* Foreign = At(0)->Inputs().InputAt(0)->SourceAt(0);
    const TCase Cases[] = {
        {Controller.get(), Row(At(1)), Row(At(1))},  {Controller.get(), Row(Input), Row(At(1))},
        {Controller.get(), Row(Source), Row(At(1))}, {Controller.get(), Row(Foreign), Row(At(0))},
        {Inputs.get(), Row(Input), Row(Input)},      {Inputs.get(), Row(Source), Row(Input)},
        {Inputs.get(), Row(Foreign), nullptr},       {Inputs.get(), Row(At(1)), nullptr},
        {Sources.get(), Row(Source), Row(Source)},   {Sources.get(), Row(Input), nullptr},
        {Sources.get(), nullptr, nullptr},
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        IVAQEditObject* Own = Row(At(0));
        EXPECT_EQ(Cases[I].List->IsOwnObject(Cases[I].Asked, Own), Cases[I].Own != nullptr) << I;
        EXPECT_EQ(Own, Cases[I].Own) << I;
    }
}

} // namespace superoutputfctcontrollertests
