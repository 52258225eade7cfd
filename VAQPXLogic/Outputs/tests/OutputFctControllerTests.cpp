// Tests of the output-function list controller: the factory's kinds, the texts and actions, the weighted limit with
// and without prioritisation for Add and Paste, and the right-channel twins made in one undo step.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Outputs/CtrlOutputFct.h"
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace outputfctcontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;

namespace {

constexpr int32_t MakeRight = TEditControllerOutputFct::ActionMakeRightFromPrevious;
constexpr int32_t AddRight = TEditControllerOutputFct::ActionAddRightFromThis;

class OutputFctTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterOutputsControllerClasses();
        Audio = Console->GetDeviceAudio();
        ASSERT_NE(Audio, nullptr);
        Functions = Audio->GetOutputFcts();
        ASSERT_NE(Functions, nullptr);
        Controller = Make<TEditControllerOutputFct>(TEditControllerOutputFct::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // The device's prioritisation and limits (both limit constants get the value).
    void SetLimits(bool Prioritisation, int32_t Limit) {
        SetDeviceLimit(*Console, u"RESOURCE.ALLOW_OF_PRIORIZATION", Prioritisation ? 1 : 0);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_OUTPUT_FCTS", Limit);
        SetDeviceLimit(*Console, u"RESOURCE.MAX_OUTPUT_FCTS_ENH", Limit);
    }
    // The functions labelled "OF1 L", "OF2 L" ..., those at the given positions with Priority, listed by the
    // controller.
    void ListFunctions(uint32_t Count, std::initializer_list<uint32_t> WithPriority = {}) {
        Functions->Clear();
        for (uint32_t I = 0; I < Count; ++I) {
            auto* Made = dynamic_cast<TOutputFct*>(Functions->Add(Bo_ns::InvalidIndex));
            ASSERT_NE(Made, nullptr);
            Made->SetID(I, 0);
            Made->SetLabel(UnicodeString::FromUtf8("OF" + std::to_string(I + 1) + " L"));
        }
        for (uint32_t Index : WithPriority)
            At(Index)->SetPropValue<uint8_t>(u"Priority", 1);
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Functions));
    }
    TOutputFct* At(uint32_t Index) { return dynamic_cast<TOutputFct*>(Functions->GetByIndex(Index)); }
    std::vector<UnicodeString> Labels() {
        std::vector<UnicodeString> Out;
        for (uint32_t I = 0; I < Functions->Size(); ++I)
            Out.push_back(At(I)->GetLabel());
        return Out;
    }

    IAudio* Audio = nullptr;
    IBOBaseVector* Functions = nullptr;
    std::unique_ptr<TEditControllerOutputFct> Controller;
};

} // namespace

// The factory makes the controller; its actions in their order, texts, options and columns; Cut never enabled.
TEST_F(OutputFctTest, ActionsTextsAndColumns) {
    std::unique_ptr<EC_ns::IVAQEditController> Made(TPXCtrlFactory::Instance().Create(nullptr, 0x0112001C, nullptr));
    EXPECT_NE(dynamic_cast<TEditControllerOutputFct*>(Made.get()), nullptr);

    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
    };
    const TRow Rows[] = {{1, u"ECA_ADD", u"Add"},
                         {7, u"ECA_DEL", u"Remove"},
                         {0, u"ECA_DUMMMY", u"-"},
                         {5, u"ECA_CUT", u"Cut"},
                         {3, u"ECA_COPY", u"Copy"},
                         {4, u"ECA_PASTE", u"Paste"},
                         {110, u"ECA_COPY_LTOR", u"Make right Ch OF from previous"},
                         {109, u"ECA_NEW_LTOR", u"Add right Ch OF from this"}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(List.At(I)->Tag, Rows[I].ID) << I;
        EXPECT_EQ(List.At(I)->Name, Rows[I].Name) << I;
        EXPECT_EQ(List.At(I)->Caption, Rows[I].Caption) << I;
    }

    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context)");
    SetLimits(true, 8);
    ListFunctions(2, {1});
    EXPECT_EQ(Controller->GetTypeCaption(),
              Console->GetTypeName() + u" \"" + Console->GetDisplayName() + u"\", Output Functions");
    EXPECT_EQ(Controller->GetElementName(), u"Output Function");
    EXPECT_TRUE(Controller->GetOption(1));
    // A selected function makes its vector the context.
    Controller->SetContext(Functions->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), dynamic_cast<IBlockObject*>(Functions));
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    IVAQEditObject* First = Controller->GetObjectAt(0);
    IVAQEditObject* Second = Controller->GetObjectAt(1);
    EXPECT_EQ(Controller->GetCellText(Second, 0), u"2");
    EXPECT_EQ(Controller->GetCellText(First, 1), u"OF1 L");
    EXPECT_EQ(Controller->GetCellText(First, 2), u"");
    EXPECT_EQ(Controller->GetCellText(Second, 2), u"L");
    EXPECT_EQ(Controller->GetCellText(Second, 3), u"");

    SelectRows(*Controller, {0, 1});
    EXPECT_FALSE(ActionEnabled(*Controller, ecaCut));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaCopy));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaDelete));
}

// The weights against the limit: a function without Priority weighs two while prioritisation is allowed; Add is on
// only while a new function fits, and run anyway at the limit it tells so and adds nothing.
TEST_F(OutputFctTest, AddKeepsTheWeightWithinTheLimit) {
    struct TCase {
        bool Prioritisation;
        int32_t Limit;
        uint32_t Count;
        std::initializer_list<uint32_t> WithPriority;
        uint32_t Used;
        bool AddOn;
        uint32_t UsedAfterAdd; // when on
        uint8_t NewPriority;
    };
    const TCase Cases[] = {
        {true, 8, 4, {}, 8, false, 0, 0},
        {true, 8, 3, {}, 6, true, 8, 0},
        // One below the limit while another has Priority: the new one gets Priority 1.
        {true, 8, 4, {3}, 7, true, 8, 1},
        // One below without any Priority: the new one would weigh two.
        {true, 9, 4, {}, 8, false, 0, 0},
        {false, 8, 4, {}, 4, true, 5, 0},
        {false, 4, 4, {}, 4, false, 0, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "prioritisation " << Case.Prioritisation << " limit " << Case.Limit
                                        << " count " << Case.Count);
        SetLimits(Case.Prioritisation, Case.Limit);
        ListFunctions(Case.Count, Case.WithPriority);
        EXPECT_EQ(Controller->GetUsed(), Case.Used);
        EXPECT_EQ(Controller->GetLimit(), uint32_t(Case.Limit));
        EXPECT_EQ(ActionEnabled(*Controller, ecaAdd), Case.AddOn);
        Host.Shown.clear();
        RunAction(*Controller, ecaAdd);
        if (!Case.AddOn) {
            ASSERT_EQ(Host.Shown.size(), 1u);
            EXPECT_EQ(Host.Shown[0].ID, 0xa002001au);
            EXPECT_EQ(Host.Shown[0].Text, u"Maximum of Output Functions count reached.");
            EXPECT_EQ(Functions->Size(), Case.Count);
            continue;
        }
        EXPECT_TRUE(Host.Shown.empty());
        ASSERT_EQ(Functions->Size(), Case.Count + 1);
        EXPECT_EQ(At(Case.Count)->GetPriority(), Case.NewPriority);
        EXPECT_EQ(Controller->GetUsed(), Case.UsedAfterAdd);
        EXPECT_EQ(LastUndoCaption(), u"Add");
        // Every function keeps a number of its own.
        std::vector<uint32_t> IDs;
        for (uint32_t I = 0; I < Functions->Size(); ++I)
            IDs.push_back(Functions->GetByIndex(I)->GetID());
        std::sort(IDs.begin(), IDs.end());
        EXPECT_EQ(std::adjacent_find(IDs.begin(), IDs.end()), IDs.end());
    }

    // Priority set on one of four frees a unit of weight at the next refill.
    SetLimits(true, 8);
    ListFunctions(4);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    At(0)->SetPropValue<uint8_t>(u"Priority", 1);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetUsed(), 7u);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
}

// A paste weighs each function by its own Priority and stops before the one that no longer fits: a copy without
// Priority never takes the device past its limit.
TEST_F(OutputFctTest, APasteWeighsEachFunctionByItsPriority) {
    SetLimits(true, 8);
    ListFunctions(3, {2}); // used 5
    SelectRows(*Controller, {0, 1});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    const size_t Steps = UndoSteps();
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Functions->Size(), 4u) << "the second copy would weigh two at one below the limit";
    EXPECT_EQ(Controller->GetUsed(), 7u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));

    // A function with Priority still fits there.
    SelectRows(*Controller, {2});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Functions->Size(), 5u);
    EXPECT_EQ(Controller->GetUsed(), 8u);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
}

// "Add right Ch OF from this" on row 2 of 5 puts the twin at row 3 in one undo step; at the limit it tells so and
// changes nothing.
TEST_F(OutputFctTest, TheTwinOfARowComesRightAfterItInOneUndoStep) {
    SetLimits(false, 8);
    ListFunctions(5, {1});
    // The left function's conditions go with it.
    auto* LeftConditions = At(1)->GetConditions();
    Fill(*LeftConditions, 1, u"");
    LeftConditions->RecalcIDs(0);
    const std::vector<uint8_t> Before = Bytes(*Audio->GetPXObject());
    const size_t Steps = UndoSteps();
    SelectRows(*Controller, {1});
    EXPECT_TRUE(ActionEnabled(*Controller, AddRight));
    RunAction(*Controller, AddRight);
    ASSERT_EQ(Functions->Size(), 6u);
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"OF1 L", u"OF2 L", u"OF2 R", u"OF3 L", u"OF4 L", u"OF5 L"}));
    EXPECT_EQ(At(2)->GetPriority(), 1u);
    EXPECT_EQ(At(2)->GetConditions()->Size(), 2u);
    EXPECT_EQ(Controller->GetSelectedIndex(), 2);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Insert right Channel OF");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Functions->Size(), 5u);
    EXPECT_EQ(Bytes(*Audio->GetPXObject()), Before);

    SetLimits(false, 5);
    ListFunctions(5);
    SelectRows(*Controller, {1});
    const std::vector<uint8_t> Full = Bytes(*Audio->GetPXObject());
    RunAction(*Controller, AddRight);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa002001au);
    EXPECT_EQ(Bytes(*Audio->GetPXObject()), Full);
}

// "Make right Ch OF from previous" on row 4 makes it the twin of row 3 in one undo step; it is off on row 1 and with
// two rows, and run on row 1 anyway it only clears the selection.
TEST_F(OutputFctTest, ARowBecomesTheTwinOfTheOneAbove) {
    SetLimits(false, 8);
    ListFunctions(5, {2});
    SelectRows(*Controller, {3});
    EXPECT_TRUE(ActionEnabled(*Controller, MakeRight));
    const size_t Steps = UndoSteps();
    RunAction(*Controller, MakeRight);
    EXPECT_EQ(Labels()[3], u"OF3 R");
    EXPECT_EQ(At(3)->GetPriority(), 1u);
    EXPECT_EQ(Controller->GetSelectedIndex(), 3);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Make to right Channel OF");

    SelectRows(*Controller, {0});
    EXPECT_FALSE(ActionEnabled(*Controller, MakeRight));
    SelectRows(*Controller, {2, 3});
    EXPECT_FALSE(ActionEnabled(*Controller, MakeRight));
    EXPECT_FALSE(ActionEnabled(*Controller, AddRight));
    SelectRows(*Controller, {0});
    const std::vector<uint8_t> Kept = Bytes(*Audio->GetPXObject());
    RunAction(*Controller, MakeRight);
    EXPECT_EQ(Controller->GetSelectedCount(), 0);
    EXPECT_EQ(Bytes(*Audio->GetPXObject()), Kept);
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

} // namespace outputfctcontrollertests
