// The "Console" page and its console frame in the wizard host on the carried wizard console: the frame's layout and
// painter, the option panel chosen by the selected item's kind, enable and disable, the page's editors by wizard
// mode, the keys controller as the wizard controller's slave and the redraw after an action state.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "Plexor/EditorFrames/Qt/DisplayFrm.h"
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/WizardFrms/Qt/WizPXConsole.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSplitter>
#include <QTest>

#include <functional>

namespace wizpxconsoletests {

using namespace wizardtest;
using Plexor_ns::TConsoleWizFrm;

namespace {

constexpr int ConsoleTab = 3;

TWizPXConsoleFrm* ConsolePage(THost& Host) {
    Host->Pages().SwitchFrame(ConsoleTab);
    return dynamic_cast<TWizPXConsoleFrm*>(Host->Pages().Current());
}

// The first row of the console unit controller whose item is of the kind; -1 for none.
int32_t RowOfKind(Pxd_ns::TEditControllerConsoleUnit& Console, uint16_t Kind) {
    for (int32_t Row = 0; Row < Console.GetObjectCount(); ++Row)
        if (auto* Ident = dynamic_cast<Pxd_ns::TBUnitItemIdent*>(Console.GetObjectAt(Row));
            Ident != nullptr && Ident->GetKind() == Kind && (Kind != 1 || Ident->GetPortOrItem() == 0))
            return Row;
    return -1;
}

// The wizard device selected in the project tree, as when the user chose the console there: the application's active
// device.
struct TTreeSelection {
    Plexor_ns::TPXMainForm& Form;
    std::function<Bo_ns::IBlockObject*()> Before;
    TTreeSelection(Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Main)
        : Form(Main), Before(Main.Hooks().SelectedObject) {
        auto* Device = dynamic_cast<Bo_ns::IBlockObject*>(App.GetWizardDevice());
        Form.Hooks().SelectedObject = [Device] { return Device; };
    }
    ~TTreeSelection() { Form.Hooks().SelectedObject = Before; }
    TTreeSelection(const TTreeSelection&) = delete;
    TTreeSelection& operator=(const TTreeSelection&) = delete;
};

void SetWizMode(Plexor_ns::TPX5App& App, int32_t Mode) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(App.GetWizardDevice());
    ASSERT_NE(Object, nullptr);
    Object->AsPropertyManager()->SetPropValue(u"WizMode", Mode);
}

} // namespace

// The painter's visualizer registered as the window mode's start does.
struct ConsolePageTest : TWizardFixture {
    void SetUp() override {
        TWizardFixture::SetUp();
        Pxd_ns::RegisterUnitPainterVisualizer(true);
    }
    void TearDown() override {
        Pxd_ns::RegisterUnitPainterVisualizer(false);
        TWizardFixture::TearDown();
    }
};

TEST_F(ConsolePageTest, TheFrameIsLaidOutWithItsPainterSetUp) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        TConsoleWizFrm* Frame = TConsoleWizFrm::Create(nullptr);
        EXPECT_EQ(Frame->size(), QSize(1093, 749));
        Frame->show();
        EXPECT_EQ(Frame->XmlPanel()->height(), 169);
        EXPECT_EQ(Frame->OptionsPanel()->width(), 448);
        EXPECT_EQ(Frame->ConsoleLayoutBox()->title(), QStringLiteral("Console View"));
        Pxd_ns::TVAQUnitPainter* Painter = Frame->Painter();
        EXPECT_EQ(Painter->GetActivePainterModes() & ~0x20u, 0x1004u) << "zoom and command information";
        EXPECT_EQ(Painter->GetEnabledPainterModes(), 0xBB36u) << "the two unnamed bits passed through";
        EXPECT_EQ(Painter->GetSelectableTypes(), 47u);
        EXPECT_DOUBLE_EQ(Painter->GetZoom(), 2.0);
        EXPECT_DOUBLE_EQ(Painter->GetScreenScale(), 0.37795275);
        EXPECT_TRUE(Painter->GetCenterViewOn());
        EXPECT_EQ(Painter->GetBackgroundColor() & 0xFFFFFF, 0x666666u);
        EXPECT_EQ(Frame->PanelOptionsFrame()->GetController(), Frame->GetConsoleEC());
        EXPECT_TRUE(Frame->DisplayFrame()->isHidden());
        EXPECT_TRUE(Frame->PanelOptionsFrame()->isHidden());
        Plexor_ns::TBaseFrame::FreeFrame(Frame);
    });
}

// A frame first laid out too narrow for its options (as a page laid out while still hidden) gives them their width
// back when it grows; a split the user moved stays where the user put it.
TEST_F(ConsolePageTest, TheOptionsKeepTheirWidthThroughResizesUntilTheUserMovesTheSplit) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        TConsoleWizFrm* Frame = TConsoleWizFrm::Create(nullptr);
        Frame->resize(300, 749);
        Frame->show();
        EXPECT_LT(Frame->OptionsPanel()->width(), 448) << "no room for the options";
        Frame->resize(1093, 749);
        EXPECT_EQ(Frame->OptionsPanel()->width(), 448);
        auto* Split = Frame->findChild<QSplitter*>(QStringLiteral("SplitterRight"));
        ASSERT_NE(Split, nullptr);
        // A move of the handle as the user drags it.
        QWidget* Handle = Split->handle(1);
        const QPoint Grip = Handle->rect().center();
        QTest::mousePress(Handle, Qt::LeftButton, {}, Grip);
        QTest::mouseMove(Handle, Grip + QPoint(-100, 0));
        QTest::mouseRelease(Handle, Qt::LeftButton, {}, Grip + QPoint(-100, 0));
        const int Moved = Frame->OptionsPanel()->width();
        EXPECT_GT(Moved, 448);
        Frame->resize(1200, 749);
        EXPECT_EQ(Frame->OptionsPanel()->width(), Moved);
        Plexor_ns::TBaseFrame::FreeFrame(Frame);
    });
}

TEST_F(ConsolePageTest, TheSelectedItemsKindChoosesTheOptionPanel) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        THost Host;
        TWizPXConsoleFrm* Page = ConsolePage(Host);
        ASSERT_NE(Page, nullptr);
        TConsoleWizFrm* Frame = Page->ConsoleFrame();
        Pxd_ns::TEditControllerConsoleUnit& Console = *Frame->GetConsoleEC();
        ASSERT_GT(Console.GetObjectCount(), 0) << "the wizard console is listed";
        EXPECT_EQ(Frame->Painter()->GetDrawUnit(), Console.GetContextUnit()) << "the painter draws the console";
        Vaqobjecteditor_ns::TVAQEditorContainer* Editors = Frame->Editors();
        const int32_t Module = RowOfKind(Console, 1);
        ASSERT_GE(Module, 0);
        ASSERT_TRUE(Console.SelectIndex(Module, true));
        EXPECT_NE(Frame->SelectedObject(), nullptr);
        EXPECT_EQ(Frame->PanelOptionsFrame()->GetObject(), Console.GetSelectedUnit());
        EXPECT_NE(Frame->PanelOptionsFrame()->GetObject(), nullptr);
        EXPECT_FALSE(Frame->PanelOptionsFrame()->isHidden());
        EXPECT_TRUE(Frame->DisplayFrame()->isHidden());
        EXPECT_EQ(Editors->GetMaster(), nullptr);

        // The carried console has no module with keys or displays mounted: its unit's items stand for them.
        const auto UnitID = static_cast<uint16_t>(Console.GetSelectedUnit()->GetUnitBlockID());
        Pxd_ns::TBUnitItemIdent Key(UnitID, 1, 2, nullptr, 0x40, false);
        Pxd_ns::TBUnitItemIdent Display(UnitID, 1, 4, nullptr, 0x40, false);
        Bo_ns::TObjectsList Selected;
        Selected.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Key), UnitID, UnicodeString(), 0));
        Frame->ECConsole_OnSelectChanged(Selected);
        EXPECT_EQ(Frame->SelectedObject(), static_cast<Bo_ns::IVAQEditObject*>(&Key));
        EXPECT_EQ(Editors->GetMaster(), Frame->GetKeysEC()) << "the key editors";
        EXPECT_TRUE(Frame->PanelOptionsFrame()->isHidden());
        EXPECT_TRUE(Frame->DisplayFrame()->isHidden());
        Selected.Clear();
        Selected.push_back(
            Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Display), UnitID, UnicodeString(), 0));
        Frame->ECConsole_OnSelectChanged(Selected);
        EXPECT_FALSE(Frame->DisplayFrame()->isHidden());
        EXPECT_TRUE(Frame->PanelOptionsFrame()->isHidden());
        EXPECT_EQ(Editors->GetMaster(), nullptr);

        Console.ClearSelection(true);
        EXPECT_EQ(Frame->SelectedObject(), nullptr);
        EXPECT_TRUE(Frame->PanelOptionsFrame()->isHidden());
        EXPECT_TRUE(Frame->DisplayFrame()->isHidden());
        EXPECT_EQ(Editors->GetMaster(), nullptr);
        EXPECT_EQ(Frame->PanelOptionsFrame()->GetObject(), nullptr);

        // Entries that are no console item (an edit object of another kind, none at all) show no panel.
        EC_ns::TVAQEditCtrlDragObject Other(nullptr, nullptr);
        for (const Bo_ns::TListObject& Entry :
             {Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Other), 7, UnicodeString(), 0),
              Bo_ns::TListObject(7, u"odd", 0)}) {
            ASSERT_TRUE(Console.SelectIndex(Module, true));
            Bo_ns::TObjectsList Odd;
            Odd.push_back(Entry);
            Frame->ECConsole_OnSelectChanged(Odd);
            EXPECT_EQ(Frame->SelectedObject(), nullptr);
            EXPECT_TRUE(Frame->PanelOptionsFrame()->isHidden());
            EXPECT_EQ(Frame->PanelOptionsFrame()->GetObject(), nullptr);
        }
    });
}

TEST_F(ConsolePageTest, DisableAndEnablePutTheDisplayFrameBackAndHandOverTheActiveDevice) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        THost Host;
        TWizPXConsoleFrm* Page = ConsolePage(Host);
        ASSERT_NE(Page, nullptr);
        TConsoleWizFrm* Frame = Page->ConsoleFrame();
        EXPECT_EQ(Frame->ActiveDevice(), App.GetActiveDevice());
        QWidget Elsewhere;
        Frame->DisplayFrame()->setParent(&Elsewhere);
        Frame->DisableFrame();
        Frame->PanelOptionsFrame()->DisableFrame();
        Frame->EnableFrame();
        EXPECT_EQ(Frame->DisplayFrame()->parentWidget(), Frame->OptionsPanel());
        EXPECT_TRUE(Frame->PanelOptionsFrame()->IsInitialized());
        EXPECT_EQ(Frame->ActiveDevice(), App.GetActiveDevice());
    });
}

TEST_F(ConsolePageTest, TheWizardModeChoosesTheEditorsAboveTheConsole) {
    struct TCase {
        int32_t Mode;
        const char16_t* Definition;
        bool Editors;
    };
    const TCase Cases[] = {{1, u"WIZARD_CONSOLE_TOP", true},
                           {2, u"WIZARD_CONSOLE_TOP", true},
                           {3, u"WIZARD_CONSOLE_TOP_NB2", true},
                           {0, u"", false},
                           {4, u"", false},
                           {255, u"", false}};
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Mode);
            SetWizMode(App, Case.Mode);
            THost Host;
            TWizPXConsoleFrm* Page = ConsolePage(Host);
            ASSERT_NE(Page, nullptr);
            QWidget* EditorFrame = Page->EditorContainer()->GetFrameControl();
            ASSERT_NE(EditorFrame, nullptr);
            EXPECT_EQ(EditorFrame->parentWidget(), Page->ConsoleFrame()->XmlPanel());
            EXPECT_EQ(Page->EditorContainer()->GetGUIFrameName(), UnicodeString(Case.Definition));
            EXPECT_EQ(EditorFrame->isVisible(), Case.Editors) << "the editors (or no text) above the console";
            if (Case.Editors) {
                EXPECT_NE(Page->EditorContainer()->GetCurrentFrameID(), 0u);
            }
            EXPECT_TRUE(Page->InitEditors(Page->EditorContainer()));
            EXPECT_FALSE(Page->InitEditors(nullptr));
            EXPECT_GT(Page->ConsoleFrame()->GetConsoleEC()->GetObjectCount(), 0) << "the console still works";
        }
    });
}

// Real actions end to end: a key of the wizard console edited through the frame's keys controller, as its editors
// write, and properties written through the wizard controller, as the pages write. Only an action that ran and kept
// its result set draws the console again.
TEST_F(ConsolePageTest, AnActionThatEndsWithItsResultSetRedrawsTheConsoleOnce) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        THost Host;
        TWizPXConsoleFrm* Page = ConsolePage(Host);
        ASSERT_NE(Page, nullptr);
        Pxd_ns::TEditControllerWizard* Wizard = Host->Controller();
        Pxd_ns::TEditControllerKeys* Keys = Page->ConsoleFrame()->GetKeysEC();
        Pxd_ns::TEditControllerConsoleUnit& Console = *Page->ConsoleFrame()->GetConsoleEC();
        // The console's own key carrier. The carried console has no key; in the device's mixer 0, its carrier makes
        // key 1.
        auto* Unit = dynamic_cast<Pxd_ns::IIOUnit*>(Console.GetContext());
        ASSERT_NE(Unit, nullptr);
        ASSERT_EQ(Unit->GetUnitMixer(), 0);
        Pxd_ns::IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier();
        ASSERT_NE(Carrier, nullptr);
        auto* Key = dynamic_cast<Bo_ns::IVAQEditObject*>(Carrier->GetOrInsertKey(1, 0));
        ASSERT_NE(Key, nullptr);

        auto KeyWrite = [&](const char16_t* Property) {
            EC_ns::TVAQEditCtrlDragObject* Parameters = Keys->GetDragObject(EC_ns::ecaSetProperty);
            Parameters->Reset();
            Parameters->GetDragSrcObjs().push_back(Bo_ns::TListObject(Key, 1));
            Parameters->SetParameter(u"PropertyName", UnicodeString(Property));
            Parameters->SetParameter(u"PropertyValue", UnicodeString(u"MIC 1"));
            return Keys->ExecuteAction(EC_ns::ecaSetProperty, Parameters);
        };
        auto WizardWrite = [&](const char16_t* Property) {
            return EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(Wizard, 1, Property);
        };
        struct TCase {
            const char* Name;
            std::function<bool()> Run;
            bool Result;
            int Redraws;
        };
        const TCase Cases[] = {
            {"a key label edit", [&] { return KeyWrite(u"Label"); }, true, 1},
            {"a key property the key does not have", [&] { return KeyWrite(u"NoSuchProperty"); }, false, 0},
            {"a key label edit refused before it ran",
             [&] {
                 Keys->OnBeginAction = [](EC_ns::TVAQEditControllerBase*, int32_t, EC_ns::TVAQEditCtrlDragObject*) {
                     return false;
                 };
                 const bool Result = KeyWrite(u"Label");
                 Keys->OnBeginAction = nullptr;
                 return Result;
             },
             false, 0},
            {"a wizard property write", [&] { return WizardWrite(u"Sync44kHz"); }, true, 1},
            {"a wizard write whose result is clear", [&] { return WizardWrite(u"NoSuchProperty"); }, false, 0},
        };
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            const int Before = Page->ConsoleRefreshes();
            const int32_t RefreshesBefore = Console.GetRefreshCount();
            EXPECT_EQ(Case.Run(), Case.Result);
            EXPECT_EQ(Page->ConsoleRefreshes() - Before, Case.Redraws);
            EXPECT_EQ(Console.GetRefreshCount() - RefreshesBefore, Case.Redraws) << "the console unit controller's";
        }
    });
}

TEST_F(ConsolePageTest, TheKeysControllerIsTheWizardsSlaveAndTheCallbackGoesWithThePage) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        THost Host;
        Pxd_ns::TEditControllerWizard* Wizard = Host->Controller();
        const size_t Slaves = Wizard->GetSlaveCount();
        TWizPXConsoleFrm* Page = ConsolePage(Host);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Wizard->GetSlaveCount(), Slaves + 1) << "the keys controller";
        Page->DisableFrame();
        Page->EnableFrame();
        EXPECT_EQ(Wizard->GetSlaveCount(), Slaves + 1) << "registered once however often enabled";
        EC_ns::TVAQEditControllerBase* Keys = Page->ConsoleFrame()->GetKeysEC();
        EXPECT_TRUE(Wizard->OnActionState);
        EXPECT_TRUE(Keys->OnActionState) << "the keys controller tells the page itself";
        Page->DisableFrame();
        EXPECT_FALSE(Wizard->OnActionState) << "cleared on disable";
        EXPECT_FALSE(Keys->OnActionState);
        Page->EnableFrame();

        // Freed without being disabled: the callback goes with the page; another's stays.
        auto* Loose = TPXWizardBase::CreatePage<TWizPXConsoleFrm>(nullptr);
        Loose->SetWizardController(Wizard);
        Loose->EnableFrame();
        ASSERT_TRUE(Wizard->OnActionState);
        delete Loose;
        EXPECT_FALSE(Wizard->OnActionState);
        bool Other = false;
        Wizard->OnActionState = [&](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject*, uint8_t, int32_t) {
            Other = true;
        };
        Host->Pages().SwitchFrame(0);
        EXPECT_TRUE(Wizard->OnActionState) << "a callback that is not the page's stays";
        Wizard->OnActionState = nullptr;
    });
}

// The painter may still be drawing (on its render thread) when the frame goes: the pass ends before the frame frees
// its controllers and panels. Under the sanitizers this is the race the order prevents.
TEST_F(ConsolePageTest, AFrameFreedWhileItsPainterDrawsEndsThePassFirst) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        for (int Round = 0; Round < 3; ++Round) {
            TConsoleWizFrm* Frame = TConsoleWizFrm::Create(nullptr);
            Frame->show();
            Frame->EnableFrame();
            ASSERT_NE(Frame->Painter()->GetDrawUnit(), nullptr);
            Frame->Painter()->DoRepaint();
            Plexor_ns::TBaseFrame::FreeFrame(Frame);
        }
    });
}

// Hardware definitions without the page's editor definition: the page shows no editors and the console still works.
TEST_F(ConsolePageTest, WithoutItsEditorDefinitionThePageStillShowsTheConsole) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm& Form) {
        const TTreeSelection Selection(App, Form);
        vaqtest::TLogCapture Log;
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>pages.xml</include></HARDWARE>"},
             {"pages.xml", "<HARDWARE><XMLCLASS classname=\"WizardCfgObject\"><GUIFRAME name=\"WIZARD_OTHER\">"
                           "<EDITOR Label=\"Faders\" Control=\"ComboBox\" Data=\"FaderCount\"/>"
                           "</GUIFRAME></XMLCLASS></HARDWARE>"}}));
        THost Host;
        TWizPXConsoleFrm* Page = ConsolePage(Host);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->EditorContainer()->GetCurrentFrameID(), 0u);
        EXPECT_TRUE(Page->ConsoleFrame()->XmlPanel()->findChildren<QComboBox*>().isEmpty());
        EXPECT_GT(Page->ConsoleFrame()->GetConsoleEC()->GetObjectCount(), 0) << "the console still works";
    });
}

} // namespace wizpxconsoletests
