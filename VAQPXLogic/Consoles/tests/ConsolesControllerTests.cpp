// Tests of the consoles controller on the carried console: the factory's kinds, the limit of consoles, the first fill
// of an empty list, the default context, add, rename, remove with their undo steps, and the reorder after a question.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "VAQPXLogic/Consoles/ConsolesControllerClasses.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Consoles/EditControllerConsoles.h"

namespace consolescontrollertests {

using namespace ctrltest;

namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;

class ConsolesTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterConsolesControllerClasses();
        Mixer = dynamic_cast<TVirtualMixer*>(Console->GetVirtualMixerAt(0));
        ASSERT_NE(Mixer, nullptr);
        List = Mixer->GetConsoleRedirector();
        ASSERT_NE(List, nullptr);
        Ctrl = Make<TEditControllerConsoles>(EditControllerConsolesKind);
        ASSERT_NE(Ctrl, nullptr);
    }
    void TearDown() override {
        Ctrl.reset();
        ControllerTest::TearDown();
    }
    // The mixer with n consoles ("Console 1" ...) under the limit (none: not set), listed by the controller.
    void ShowConsoles(uint32_t Count, int32_t Limit = -2) {
        if (Limit != -2)
            SetDeviceLimit(*Console, u"RESOURCE.MAX_CONSOLE_COUNT", Limit);
        while (List->Count() > Count && Mixer->DeleteConsole(0)) {
        }
        while (List->Count() < Count && Mixer->AddConsole() != nullptr) {
        }
        ASSERT_EQ(List->Count(), Count);
        Ctrl->SetContext(nullptr);
        Ctrl->SetContext(List->AsBlockObject());
    }
    IConsoleNet* ConsoleAt(int32_t Index) { return dynamic_cast<IConsoleNet*>(List->GetAt(Index)); }
    std::vector<UnicodeString> Cells() {
        std::vector<UnicodeString> Out;
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            Out.push_back(Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 0));
        return Out;
    }
    std::vector<IConsoleNet*> Order() {
        std::vector<IConsoleNet*> Out;
        for (uint32_t Index = 0; Index < List->Count(); ++Index)
            Out.push_back(ConsoleAt(static_cast<int32_t>(Index)));
        return Out;
    }
    bool Move(int32_t ActionID, int32_t Row) {
        SelectRows(*Ctrl, {Row});
        TVAQEditCtrlDragObject* Parameters = Ctrl->GetDragObject(ActionID);
        const bool Moved = Ctrl->ExecuteAction(ActionID, Parameters);
        Direction = Parameters->GetParameter<int32_t>(u"Direction");
        return Moved;
    }

    TVirtualMixer* Mixer = nullptr;
    IPXRedirector* List = nullptr;
    std::unique_ptr<TEditControllerConsoles> Ctrl;
    int32_t Direction = 0;
};

} // namespace

// The factory makes both controllers by their kinds.
TEST_F(ConsolesTest, TheFactoryMakesBothControllers) {
    EXPECT_EQ(Ctrl->GetKind(), EditControllerConsolesKind);
    std::unique_ptr<EC_ns::IVAQEditController> Unit(
        TPXCtrlFactory::Instance().Create(nullptr, EditControllerConsoleUnitKind, nullptr));
    EXPECT_NE(dynamic_cast<TEditControllerConsoleUnit*>(Unit.get()), nullptr);
    EXPECT_EQ(Ctrl->GetTypeCaption(), u"Console units");
    EXPECT_EQ(Ctrl->GetElementName(), u"Console unit");
}

// Add is enabled below "RESOURCE.MAX_CONSOLE_COUNT" only (a limit of 0 allows none); rename and remove always;
// the moves never for menus.
TEST_F(ConsolesTest, AddFollowsTheLimitAndTheMovesStayDisabled) {
    struct TCase {
        uint32_t Count;
        int32_t Limit;
        bool Add;
    };
    for (const TCase& Case : {TCase{1, 0, false}, TCase{2, 2, false}, TCase{1, 2, true}}) {
        ShowConsoles(Case.Count, Case.Limit);
        EXPECT_EQ(Ctrl->GetMaxConsoles(), static_cast<uint32_t>(Case.Limit));
        EXPECT_EQ(ActionEnabled(*Ctrl, EC_ns::ecaAdd), Case.Add) << Case.Count << " of " << Case.Limit;
        EXPECT_TRUE(ActionEnabled(*Ctrl, EC_ns::ecaDelete));
        EXPECT_TRUE(ActionEnabled(*Ctrl, EC_ns::ecaRename));
        EXPECT_FALSE(ActionEnabled(*Ctrl, ecaConsoleMoveLeft));
        EXPECT_FALSE(ActionEnabled(*Ctrl, ecaConsoleMoveRight));
    }
    Platform::TCustomAction* Add = Ctrl->FindAction(EC_ns::ecaAdd);
    ASSERT_NE(Add, nullptr);
    EXPECT_EQ(Add->Caption, u"Add Console");
    EXPECT_EQ(Add->Category, u"ConsoleEdit");
}

// The first fill of an empty list makes one console, with no undo step of its own; the cells show the consoles'
// labels and nothing for other objects.
TEST_F(ConsolesTest, AnEmptyListShowsOneConsoleAfterTheFirstFill) {
    ShowConsoles(1);
    ASSERT_TRUE(Mixer->DeleteConsole(0));
    const size_t Steps = UndoSteps();
    Ctrl->SetContext(nullptr);
    Ctrl->SetContext(List->AsBlockObject());
    EXPECT_EQ(List->Count(), 1u);
    EXPECT_EQ(Ctrl->GetObjectCount(), 1);
    EXPECT_EQ(UndoSteps(), Steps);
    ConsoleAt(0)->GetConsoleUnit()->GetUnitPXObject()->AsEditObject()->SetLabel(u"Main");
    EXPECT_EQ(Cells(), std::vector<UnicodeString>{u"Main"});
    EXPECT_EQ(Ctrl->GetCellText(dynamic_cast<IVAQEditObject*>(Console), 0), u"");
}

// The default context of any object below a mixer is that mixer's console list; a device has none.
TEST_F(ConsolesTest, TheDefaultContextIsTheMixersConsoleList) {
    ShowConsoles(1);
    for (IBlockObject* Object :
         {static_cast<IBlockObject*>(Mixer), List->AsBlockObject(), ConsoleAt(0)->AsProjectObject()->AsBlockObject()}) {
        IBlockObject* Context = Object;
        Ctrl->GetDefaultContext(Context);
        EXPECT_EQ(Context, List->AsBlockObject());
    }
    IBlockObject* Context = Console;
    Ctrl->GetDefaultContext(Context);
    EXPECT_EQ(Context, nullptr);
}

// Add selects the new console and one undo takes it away; rename writes the console unit's "Label"; remove lets the
// mixer delete the console in one undo step.
TEST_F(ConsolesTest, AddRenameAndRemoveAreOneUndoStepEach) {
    ShowConsoles(1, 3);
    RunAction(*Ctrl, EC_ns::ecaAdd);
    ASSERT_EQ(List->Count(), 2u);
    EXPECT_EQ(Ctrl->GetFirstSelected(), List->GetAt(1));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(List->Count(), 1u);

    Ctrl->UpdateObjectsList();
    SelectRows(*Ctrl, {0});
    TVAQEditCtrlDragObject* Rename = Ctrl->GetDragObject(EC_ns::ecaRename);
    Rename->SetParameter(u"LabelText", UnicodeString(u"Front"));
    ASSERT_TRUE(Ctrl->ExecuteAction(EC_ns::ecaRename, Rename));
    IPXObject* Unit = ConsoleAt(0)->GetConsoleUnit()->GetUnitPXObject();
    EXPECT_EQ(Unit->AsPropertyManager()->GetPropText(u"Label", nullptr, u""), u"Front");
    EXPECT_EQ(Cells(), std::vector<UnicodeString>{u"Front"});

    ShowConsoles(2, 3);
    IConsoleNet* Kept = ConsoleAt(0);
    const size_t Steps = UndoSteps();
    SelectRows(*Ctrl, {1});
    RunAction(*Ctrl, EC_ns::ecaDelete);
    EXPECT_EQ(Order(), std::vector<IConsoleNet*>{Kept});
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(List->Count(), 2u);
}

// Removing the only console shows a new one at once; the undo of the removal brings the list back as it was, without
// the console the fill made.
TEST_F(ConsolesTest, UndoingTheRemovalOfTheLastConsoleLeavesNoExtraConsole) {
    ShowConsoles(1, 3);
    const uint32_t Before = ConsoleAt(0)->GetConsoleUnit()->GetUnitBlockID();
    SelectRows(*Ctrl, {0});
    RunAction(*Ctrl, EC_ns::ecaDelete);
    ASSERT_EQ(Ctrl->GetObjectCount(), 1);
    ASSERT_TRUE(Undo());
    Ctrl->UpdateObjectsList();
    ASSERT_EQ(List->Count(), 1u);
    EXPECT_EQ(ConsoleAt(0)->GetConsoleUnit()->GetUnitBlockID(), Before);
}

// The moves run by id ask first; No leaves the order, Move Left on the first and Move Right on the last do nothing,
// other moves swap the console with its neighbour ("Direction" -1 or +1).
TEST_F(ConsolesTest, MovingAConsoleAsksAndSwapsItWithItsNeighbour) {
    ShowConsoles(3, 3);
    const std::vector<IConsoleNet*> Start = Order();
    Host.Answers = {kNo};
    EXPECT_FALSE(Move(ecaConsoleMoveRight, 0));
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0x60020064u);
    EXPECT_EQ(Host.Shown[0].Letters, u"YN");
    EXPECT_EQ(Host.Shown[0].Text,
              u"Changing the console order effects PFader relations of modules and keys!\n\nDo you want to continue?");
    EXPECT_EQ(Order(), Start);

    Host.Answers = {kYes, kYes};
    EXPECT_FALSE(Move(ecaConsoleMoveLeft, 0));
    EXPECT_FALSE(Move(ecaConsoleMoveRight, 2));
    EXPECT_EQ(Order(), Start);

    Host.Answers = {kYes};
    EXPECT_TRUE(Move(ecaConsoleMoveRight, 0));
    EXPECT_EQ(Direction, 1);
    EXPECT_EQ(Order(), (std::vector<IConsoleNet*>{Start[1], Start[0], Start[2]}));
    Host.Answers = {kYes};
    EXPECT_TRUE(Move(ecaConsoleMoveLeft, 2));
    EXPECT_EQ(Direction, -1);
    EXPECT_EQ(Order(), (std::vector<IConsoleNet*>{Start[1], Start[2], Start[0]}));
}

} // namespace consolescontrollertests
