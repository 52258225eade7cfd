// Tests of the clock-logic list controller, the common shape of the list controllers: the factory's kinds, the
// context and texts, the actions against the device's limit and free logic addresses, moves, pastes and the edges
// of the project data.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Logic/CtrlClockLogic.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace clocklogiccontrollertests {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;

namespace {

class ClockLogicTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Clocks = Logic()->GetClockLogics();
        ASSERT_NE(Clocks, nullptr);
        Controller = Make<TEditControllerClockLogic>(TEditControllerClockLogic::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    // n clock logics labelled "Clock 1" ..., listed by the controller under the limit.
    void ListClocks(uint32_t Count, int32_t Limit) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_CLOCK_LOGICS", Limit);
        Clocks->Clear(); // the carried console's own
        Fill(*Clocks, Count, u"Clock");
        Controller->SetContext(nullptr);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Clocks));
    }
    IBlockObject* ClockAt(uint32_t Index) { return Clocks->GetByIndex(Index); }
    std::vector<uint32_t> IDs() {
        std::vector<uint32_t> Out;
        for (uint32_t I = 0; I < Clocks->Size(); ++I)
            Out.push_back(Clocks->GetByIndex(I)->GetID());
        return Out;
    }
    std::vector<UnicodeString> Labels() {
        std::vector<UnicodeString> Out;
        for (uint32_t I = 0; I < Clocks->Size(); ++I)
            Out.push_back(dynamic_cast<IVAQEditObject*>(Clocks->GetByIndex(I))->GetLabel());
        return Out;
    }

    IBOBaseVector* Clocks = nullptr;
    std::unique_ptr<TEditControllerClockLogic> Controller;
};

} // namespace

// The program's factory makes the clock-logic and both property controllers by kind, and nothing for an unknown one.
TEST_F(ClockLogicTest, TheFactoryMakesTheControllersOfTheirKinds) {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    std::unique_ptr<EC_ns::IVAQEditController> Clock(Factory.Create(nullptr, 0x01120029, nullptr));
    std::unique_ptr<EC_ns::IVAQEditController> One(Factory.Create(nullptr, 0x01120003, nullptr));
    std::unique_ptr<EC_ns::IVAQEditController> Vector(Factory.Create(nullptr, 0x01120005, nullptr));
    EXPECT_NE(dynamic_cast<TEditControllerClockLogic*>(Clock.get()), nullptr);
    EXPECT_NE(dynamic_cast<TEditControllerPropMan*>(One.get()), nullptr);
    EXPECT_NE(dynamic_cast<TEditControllerPropManVec*>(Vector.get()), nullptr);
    for (const auto& [Made, Kind] :
         {std::pair{Clock.get(), 0x01120029u}, std::pair{One.get(), 0x01120003u}, std::pair{Vector.get(), 0x01120005u}})
        EXPECT_EQ(Made != nullptr ? Made->GetKind() : 0u, Kind);
    EXPECT_EQ(Factory.Create(nullptr, 0x01129999, nullptr), nullptr);
}

// The standard edit actions in their order, with names, captions, shortcuts and no hints; Paste names what it pastes.
TEST_F(ClockLogicTest, TheStandardEditActionsInTheirOrder) {
    struct TRow {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    };
    const TRow Rows[] = {{1, u"ECA_ADD", u"Add", 0},        {7, u"ECA_DEL", u"Remove", 0},
                         {0, u"ECA_DUMMMY", u"-", 0},       {5, u"ECA_CUT", u"Cut", 0x4058},
                         {3, u"ECA_COPY", u"Copy", 0x4043}, {4, u"ECA_PASTE", u"Paste", 0x4056}};
    Platform::TActionList& List = Controller->GetActionList();
    ASSERT_EQ(List.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        Platform::TCustomAction* Action = List.At(I);
        EXPECT_EQ(Action->Tag, Rows[I].ID) << I;
        EXPECT_EQ(Action->Name, Rows[I].Name) << I;
        EXPECT_EQ(Action->Caption, Rows[I].Caption) << I;
        EXPECT_EQ(Action->ShortCut, Rows[I].ShortCut) << I;
        EXPECT_EQ(Action->Hint, u"") << I;
    }

    ListClocks(3, 10);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCopy);
    ASSERT_TRUE(ActionEnabled(*Controller, ecaPaste));
    EXPECT_EQ(Controller->FindAction(ecaPaste)->Caption, u"Paste \"Clock 1\"");
    SelectRows(*Controller, {0, 1});
    RunAction(*Controller, ecaCopy);
    ASSERT_TRUE(ActionEnabled(*Controller, ecaPaste));
    EXPECT_EQ(Controller->FindAction(ecaPaste)->Caption, u"Paste (2 Elements)");
}

// A selected clock logic makes its vector the context; the rows show their positions and labels (the default label
// of an empty one), the caption names the console; without logic container the caption has no device, and Add and
// Paste stay off.
TEST_F(ClockLogicTest, ContextColumnsAndCaptions) {
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CLOCK_LOGICS", 5);
    Clocks->Clear();
    Fill(*Clocks, 1, u"Clock");
    Fill(*Clocks, 1, u"");
    Controller->SetContext(ClockAt(1));
    EXPECT_EQ(Controller->GetContext(), dynamic_cast<IBlockObject*>(Clocks));
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    IVAQEditObject* First = Controller->GetObjectAt(0);
    IVAQEditObject* Second = Controller->GetObjectAt(1);
    EXPECT_EQ(Controller->GetCellText(First, 0), u"1");
    EXPECT_EQ(Controller->GetCellText(Second, 0), u"2");
    EXPECT_EQ(Controller->GetCellText(First, 1), u"Clock 1");
    EXPECT_EQ(Controller->GetCellText(Second, 1), dynamic_cast<TPXObject*>(ClockAt(1))->GetDefaultLabel());
    EXPECT_EQ(Controller->GetCellText(Second, 1).substr(0, 1), u"(");
    EXPECT_EQ(Controller->GetCellText(First, 2), u"");
    EXPECT_EQ(Controller->GetElementName(), u"ClockLogic");
    EXPECT_EQ(Controller->GetTypeCaption(), u"74/NA2 \"" + Console->GetDisplayName() + u"\", Clock Logics");
    EXPECT_EQ(Controller->GetLimit(), 5u);

    // A vector that no logic container holds.
    ectest::TProjectRoot Foreign;
    Controller->SetContext(Foreign.Vector);
    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context) Clock Logics");
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    Controller->SetContext(nullptr);
    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context) Clock Logics");
}

// The enabled states against a limit of 3: Add and Paste below it only, Paste not for a cut of this very list nor
// for level detects; the permissions as the controller states them.
TEST_F(ClockLogicTest, ActionsFollowTheLimitTheClipboardAndTheSelection) {
    ListClocks(2, 3);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    for (int32_t ID : {ecaCopy, ecaCut, ecaDelete})
        EXPECT_FALSE(ActionEnabled(*Controller, ID)) << ID;
    SelectRows(*Controller, {0});
    for (int32_t ID : {ecaCopy, ecaCut, ecaDelete})
        EXPECT_TRUE(ActionEnabled(*Controller, ID)) << ID;
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste)) << "copied from this list, below the limit";
    for (int32_t ID : {50, 52, 53, 54})
        EXPECT_TRUE(Controller->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {51, 55})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;

    Fill(*Clocks, 1, u"Clock");
    Controller->UpdateObjectsList();
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "at the limit";
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste)) << "at the limit";
    SelectRows(*Controller, {2});
    RunAction(*Controller, ecaDelete);
    EXPECT_EQ(Clocks->Size(), 2u);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd)) << "one removed";

    // A cut from this list cannot come back here; in another console's clock list with room it can.
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    auto* Other = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Other, nullptr);
    SetDeviceLimit(*Other, u"RESOURCE.MAX_CLOCK_LOGICS", 3);
    auto Elsewhere = Make<TEditControllerClockLogic>(TEditControllerClockLogic::Kind);
    Elsewhere->SetContext(dynamic_cast<ILogic*>(Other->GetLogic())->GetClockLogics() != nullptr
                              ? dynamic_cast<IBlockObject*>(dynamic_cast<ILogic*>(Other->GetLogic())->GetClockLogics())
                              : nullptr);
    EXPECT_TRUE(ActionEnabled(*Elsewhere, ecaPaste));

    // Level detects on the clipboard do not fit.
    IBOBaseVector* Detects = Logic()->GetLevelDetects();
    Fill(*Detects, 1, u"Detect");
    auto Detectors = std::make_unique<TRecordingController>(0x01120028);
    Detectors->SetEditMode(EC_ns::cmEdit);
    Detectors->SetContext(dynamic_cast<IBlockObject*>(Detects));
    SelectRows(*Detectors, {0});
    ASSERT_TRUE(Detectors->ExecuteAction(ecaCopy, nullptr));
    EXPECT_FALSE(ActionEnabled(*Elsewhere, ecaPaste));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));

    // No limit read: never.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CLOCK_LOGICS", 0);
    Controller->SetContext(nullptr);
    Controller->SetContext(dynamic_cast<IBlockObject*>(Clocks));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
}

// The Add handler: without a free logic address the warning, even below the limit; at the limit the limit's error;
// below it one undo step "Add" with the new row selected, which undo takes back; adding again gives the same bytes.
TEST_F(ClockLogicTest, AddTellsWhyItAddsNothingAndIsOneUndoStep) {
    ListClocks(1, 2);
    Controller->GetActionList();
    {
        TFilledLogicSpace Filled(*Console);
        RunAction(*Controller, ecaAdd);
    }
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0x21020025u);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
    EXPECT_EQ(Clocks->Size(), 1u);

    IPXObject& LogicObject = *Logic()->AsPXObject();
    const std::vector<uint8_t> Before = Bytes(LogicObject);
    const size_t Steps = UndoSteps();
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Clocks->Size(), 2u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Add");
    EXPECT_EQ(Controller->GetSelectedIndex(), 1);
    const std::vector<uint8_t> Added = Bytes(LogicObject);

    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 2u);
    EXPECT_EQ(Host.Shown[1].ID, 0xa002004au);
    EXPECT_EQ(Host.Shown[1].Text, u"Maximum of Clock logics count reached.");
    EXPECT_EQ(Clocks->Size(), 2u);

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Bytes(LogicObject), Before);
    Controller->UpdateObjectsList();
    EXPECT_EQ(Controller->GetObjectCount(), 1);
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Bytes(LogicObject), Added);
}

// Row 3 dragged onto row 1: the IDs are 1, 2, 3 in the new order, in one undo step.
TEST_F(ClockLogicTest, ADraggedRowMovesAndTheIDsFollowTheOrder) {
    ListClocks(3, 5);
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(DragRows(*Controller, {2}, 0));
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"Clock 3", u"Clock 1", u"Clock 2"}));
    EXPECT_EQ(IDs(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(UndoSteps(), Steps + 1);
}

// Room for two, three copied: two are pasted in one undo step, and the clipboard keeps all three.
TEST_F(ClockLogicTest, APasteStopsAtTheLimitInOneUndoStep) {
    ListClocks(3, 5);
    SelectRows(*Controller, {0, 1, 2});
    RunAction(*Controller, ecaCopy);
    const size_t Steps = UndoSteps();
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Clocks->Size(), 5u);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    EXPECT_EQ(LastUndoCaption(), u"Copy/Paste ");
    EXPECT_EQ(EC_ns::GetEditClipboard(false)->Count(), 3u);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
}

// The edges of the project data: many clock logics, extreme IDs, long labels and lone surrogates, extreme and
// negative limits, clipboard objects and the context deleted before use; each leaves a defined list.
TEST_F(ClockLogicTest, EdgesOfTheProjectDataGiveDefinedLists) {
    struct TLimit {
        int32_t Value;
        bool AddAllowed;
    };
    for (const TLimit Limit : {TLimit{0x7FFFFFFA, true}, TLimit{-1, true}, TLimit{0, false}}) {
        ListClocks(2, Limit.Value);
        EXPECT_EQ(ActionEnabled(*Controller, ecaAdd), Limit.AddAllowed) << Limit.Value;
    }
    SetDeviceLimit(*Console, u"RESOURCE.MAX_CLOCK_LOGICS", -1);
    Clocks->Clear();
    Fill(*Clocks, 10000, u"");
    Controller->SetContext(nullptr);
    Controller->SetContext(dynamic_cast<IBlockObject*>(Clocks));
    EXPECT_EQ(Controller->GetObjectCount(), 10000);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(9999), 0), u"10000");

    Clocks->Clear();
    Fill(*Clocks, 2, u"");
    ClockAt(0)->SetID(0, 0);
    ClockAt(1)->SetID(0xFFFFFFFF, 0);
    std::u16string Long(65536, u'x');
    Long[100] = char16_t(0xD800);
    dynamic_cast<IVAQEditObject*>(ClockAt(0))->SetLabel(UnicodeString(Long));
    Controller->UpdateObjectsList();
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_FALSE(Controller->GetCellText(Controller->GetObjectAt(0), 1).empty());
    EXPECT_FALSE(Controller->GetCellText(Controller->GetObjectAt(1), 1).empty());

    // Copied objects deleted before the paste are left out.
    SelectRows(*Controller, {0, 1});
    RunAction(*Controller, ecaCopy);
    Clocks->Delete(ClockAt(0));
    Controller->UpdateObjectsList();
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Clocks->Size(), 2u);

    // The vector deleted while listed: the release drops it.
    Controller->DropReferencesBelow(Console);
    EXPECT_EQ(Controller->GetContext(), nullptr);
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    EXPECT_EQ(Controller->GetTypeCaption(), u"(no context) Clock Logics");
}

} // namespace clocklogiccontrollertests
