// Tests of the project tree frame and its controller on a started application: the layout and the menus bound to the
// controller's actions, the rows of the project and its devices, the selection both ways, the enabling, the question
// before a device is removed, the busy texts of the adds, the clone through a registered dialog, and the device, TFT
// and id file commands.
#include "Plexor/Windows/PXTreeFrame.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/TFT/TFTScheme.h"
#include "VAQPXLogic/PX/CtrlPXProjectTree.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace treeframetests {

namespace {

using namespace Plexor_ns;
using Pxd_ns::TCtrlPXProjectTree;

QStringList ItemNames(QMenu* Menu) {
    QStringList Names;
    for (QAction* Item : Menu->actions())
        Names << (Item->isSeparator() ? QString() : Item->objectName());
    return Names;
}

QAction* Item(QMenu* Menu, const char* Name) {
    for (QAction* Each : Menu->actions())
        if (Each->objectName() == QString::fromLatin1(Name))
            return Each;
    return nullptr;
}

struct TreeFrame : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    // Runs the step with the tree frame installed in a started main window.
    void Run(const std::function<void(TPX5App&, TPXMainForm&, TTreeFrm&)>& Step) {
        TPXMainForm Form;
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            TTreeFrm* Frame = InstallTreeFrame(Form);
            Step(App, Form, *Frame);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

// A third-party device added through the controller; null when none was made.
Bo_ns::IBlockObject* AddDummy(TTreeFrm& Frame) {
    if (!Frame.Controller().ExecuteAction(Pxd_ns::ecaAddDummyDevice,
                                          Frame.Controller().GetDragObject(Pxd_ns::ecaAddDummyDevice)))
        return nullptr;
    return Frame.GetSelectedObject();
}

} // namespace

TEST_F(TreeFrame, LayoutAndMenusShowTheControllersActions) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm&, TTreeFrm& Frame) {
        auto* Control = Frame.findChild<QWidget*>(QStringLiteral("PanelControl"));
        ASSERT_NE(Control, nullptr);
        EXPECT_EQ(Control->height(), 34);
        EXPECT_EQ(Frame.AddButton()->geometry(), QRect(2, 5, 87, 25));
        EXPECT_EQ(Frame.RemoveButton()->geometry(), QRect(96, 5, 87, 25));
        EXPECT_EQ(Frame.AddButton()->text(), QStringLiteral("Add ..."));
        EXPECT_EQ(Frame.RemoveButton()->text(), QStringLiteral("Delete Device"));
        EXPECT_EQ(ItemNames(Frame.PopupMenuTree()),
                  QStringList({"Add74KB3", "MIAddKC3Device", "Add74KA3", "Add8338Device", "", "MIAddNF2Device",
                               "MIAddNJ2Device", "MIAddNAConfig", "MIAddNB2Device", "", "Duplicate2", "Clone1", "",
                               "NAddNA2WizardDevice", "NAddNB2WizardDevice", "AddDummy3rdpartydevice2", "Remove1"}));
        EXPECT_EQ(
            ItemNames(Frame.PopupMenuAdd()),
            QStringList({"MIAddKB3Device", "Add74KC3", "MIAddKA3Device", "MIAdd8338Device", "", "N74NF2Device",
                         "N74NJ2Device", "N74NA1", "N74NB2Device", "", "MAddNA2WizardDevice", "MAddNB2WizardDevice", "",
                         "AddDummy3rdpartydevice1", "", "Duplicate1", "CloneDevices1"}));
        // Bound items show the controller's captions; the "Add 8338er" items only in a hidden mode.
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_EQ(Item(Frame.PopupMenuTree(), "Add74KB3")->text(), QStringLiteral("Add KB3 IP Core"));
        EXPECT_EQ(Item(Frame.PopupMenuAdd(), "N74NA1")->text(), QStringLiteral("Add NA2 base config"));
        EXPECT_EQ(Item(Frame.PopupMenuTree(), "Remove1")->text(), QStringLiteral("Delete Device"));
        EXPECT_FALSE(Item(Frame.PopupMenuTree(), "Add8338Device")->isVisible());
        EXPECT_FALSE(Item(Frame.PopupMenuAdd(), "MIAdd8338Device")->isVisible());
        EXPECT_FALSE(Item(Frame.PopupMenuTree(), "Remove1")->isEnabled()) << "no device selected";
        EXPECT_TRUE(Item(Frame.PopupMenuAdd(), "AddDummy3rdpartydevice1")->isEnabled());
        EXPECT_FALSE(Item(Frame.PopupMenuAdd(), "CloneDevices1")->isEnabled()) << "no clone dialog";

        // "Add ..." pops the add menu below the button's left edge; a right click on the tree the tree's menu.
        QTest::mouseClick(Frame.AddButton(), Qt::LeftButton);
        EXPECT_TRUE(Frame.PopupMenuAdd()->isVisible());
        EXPECT_EQ(Frame.PopupMenuAdd()->pos(), Frame.AddButton()->mapToGlobal(QPoint(0, 25)));
        Frame.PopupMenuAdd()->hide();
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(5, 150),
                                Frame.Tree()->viewport()->mapToGlobal(QPoint(5, 150)));
        QApplication::sendEvent(Frame.Tree()->viewport(), &Event);
        EXPECT_TRUE(Frame.PopupMenuTree()->isVisible());
        Frame.PopupMenuTree()->hide();
    });
}

TEST_F(TreeFrame, RowsSelectionAndNavigationFollowTheProject) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        ASSERT_EQ(Controller.GetObjectCount(), 1) << "the project's row";
        Bo_ns::IBlockObject* Device = AddDummy(Frame);
        ASSERT_NE(Device, nullptr);
        ASSERT_EQ(Controller.GetObjectCount(), 2);
        EXPECT_EQ(Controller.GetRow(1)->Level, 1);
        // The tree shows the project with the device below it, by their labels.
        Vaqtree_ns::TVTNodeStore& Nodes = Frame.Tree()->Nodes();
        ASSERT_EQ(Nodes.ChildCount(Nodes.Root()), 1u);
        Vaqtree_ns::TVTNode* ProjectNode = Nodes.Child(Nodes.Root(), 0);
        ASSERT_EQ(Nodes.ChildCount(ProjectNode), 1u);
        EXPECT_EQ(Frame.Tree()->CellText(Nodes.Child(ProjectNode, 0), 0),
                  dynamic_cast<Pxd_ns::IPXObject*>(Device)->AsEditObject()->GetLabel());
        // The new device is the selection, and the application's selected object.
        EXPECT_EQ(App.GetSelectedObject(), Device);
        EXPECT_NE(App.GetActiveDevice(), nullptr);
        // Navigation to the project selects its row; to the device (or below it) the device's.
        Frame.NavigateTo(dynamic_cast<Bo_ns::IBlockObject*>(App.GetCurrentProject()));
        EXPECT_NE(Frame.GetSelectedObject(), Device);
        Frame.NavigateTo(Device);
        EXPECT_EQ(Frame.GetSelectedObject(), Device);
        // A project change empties the tree and fills it for the project that comes.
        Frame.ProjectChange(true);
        EXPECT_EQ(Controller.GetObjectCount(), 0);
        EXPECT_EQ(Frame.GetSelectedObject(), nullptr);
        Frame.ProjectChange(false);
        EXPECT_EQ(Controller.GetObjectCount(), 2);
    });
}

TEST_F(TreeFrame, RemoveAsksWithTheDevicesNameAndUndoBringsItBack) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        Bo_ns::IBlockObject* Device = AddDummy(Frame);
        ASSERT_NE(Device, nullptr);
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaProjectTreeDeleteDevice));
        EXPECT_FALSE(Controller.IsActionEnabled(Pxd_ns::ecaCopyDevice)) << "not a console";
        const UnicodeString Label = Controller.GetCellText(Controller.GetObjectAt(1), 0);

        Messages.Answers = {{0x60020029, 2}};
        QTest::mouseClick(Frame.RemoveButton(), Qt::LeftButton);
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020029u});
        EXPECT_NE(Messages.Texts[0].find(Label.ToUtf8()), std::string::npos);
        EXPECT_EQ(Controller.GetObjectCount(), 2);
        EXPECT_TRUE(Frame.BusyText().empty());

        Messages.Answers = {{0x60020029, 1}};
        QTest::mouseClick(Frame.RemoveButton(), Qt::LeftButton);
        EXPECT_EQ(Controller.GetObjectCount(), 1);
        Bo_ns::IUndoManager* Undo = Controller.GetUndoManager();
        ASSERT_NE(Undo, nullptr);
        Undo->Undo();
        Controller.UpdateObjectsList();
        EXPECT_EQ(Controller.GetObjectCount(), 2);

        // Two selected objects, or the project's own row (no device): refused without a question.
        Messages.Shown.clear();
        std::vector<int32_t> Old;
        Controller.GetSelectionIndices(Old);
        Controller.SetSelectionIndices({0, 1}, Old, false);
        ASSERT_EQ(Controller.GetSelectedCount(), 2);
        EXPECT_FALSE(Controller.ExecuteAction(Pxd_ns::ecaProjectTreeDeleteDevice,
                                              Controller.GetDragObject(Pxd_ns::ecaProjectTreeDeleteDevice)));
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Controller.GetObjectCount(), 2);
        Messages.Shown.clear();
        Frame.NavigateTo(dynamic_cast<Bo_ns::IBlockObject*>(App.GetCurrentProject()));
        EXPECT_FALSE(Controller.ExecuteAction(Pxd_ns::ecaProjectTreeDeleteDevice,
                                              Controller.GetDragObject(Pxd_ns::ecaProjectTreeDeleteDevice)));
        EXPECT_TRUE(Messages.Shown.empty());
    });
}

// The Delete key in the tree does what "Delete Device" does: the same question, the device gone on OK; on the project's
// own row it does nothing.
TEST_F(TreeFrame, TheDeleteKeyAsksAndDeletesTheSelectedDevice) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        Bo_ns::IBlockObject* Device = AddDummy(Frame);
        ASSERT_NE(Device, nullptr);
        ASSERT_EQ(Frame.GetSelectedObject(), Device);
        const UnicodeString Label = dynamic_cast<Pxd_ns::IPXObject*>(Device)->AsEditObject()->GetLabel();
        struct TCase {
            int Answer;
            int32_t Rows;
        };
        for (const TCase& Case : {TCase{2, 2}, TCase{1, 1}}) {
            Messages.Shown.clear();
            Messages.Texts.clear();
            Messages.Answers = {{0x60020029, Case.Answer}};
            QTest::keyClick(Frame.Tree(), Qt::Key_Delete);
            ASSERT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020029u}) << Case.Answer;
            EXPECT_NE(Messages.Texts[0].find(Label.ToUtf8()), std::string::npos);
            EXPECT_EQ(Controller.GetObjectCount(), Case.Rows) << Case.Answer;
        }
        Messages.Shown.clear();
        Frame.NavigateTo(dynamic_cast<Bo_ns::IBlockObject*>(App.GetCurrentProject()));
        QTest::keyClick(Frame.Tree(), Qt::Key_Delete);
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_EQ(Controller.GetObjectCount(), 1);
    });
}

TEST_F(TreeFrame, AddsReachTheManagerWithTheirKindsAndShowTheirBusyTexts) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        std::vector<int32_t> Kinds;
        std::vector<std::string> Busy;
        std::vector<int32_t> BusyStates;
        Controller.SetDeviceMaker([&](int32_t Kind) -> Pxd_ns::IBaseDevice* {
            Kinds.push_back(Kind);
            Busy.push_back(Frame.BusyText().ToUtf8());
            BusyStates.push_back(App.GetBusy());
            return nullptr;
        });
        const int32_t Actions[] = {100, 103, 110, 111, 112, 113, 114, 115, 116, 117, 118};
        for (const int32_t ID : Actions)
            Controller.ExecuteAction(ID, Controller.GetDragObject(ID));
        EXPECT_EQ(Kinds, (std::vector<int32_t>{6, 8, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
        EXPECT_EQ(Busy, (std::vector<std::string>{"", "Creating device ...", "Loading device ...", "Loading device ...",
                                                  "", "", "Loading device ...", "", "Creating device ...",
                                                  "Creating device ...", ""}));
        EXPECT_EQ(BusyStates, (std::vector<int32_t>{0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0}));
        // A failed add leaves no busy text up.
        EXPECT_TRUE(Frame.BusyText().empty());
        EXPECT_EQ(App.GetBusy(), 0);
    });
}

} // namespace treeframetests

namespace treeframetests {

struct DeviceFiles : TreeFrame {
    std::shared_ptr<Vaqforms_ns::TVAQScriptedFileDialog::TScript> Dialog =
        std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    Vaqforms_ns::TFileDialogFactory OldFactory;

    void SetUp() override {
        TreeFrame::SetUp();
        auto Script = Dialog;
        OldFactory = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
            return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
        });
    }
    void TearDown() override {
        Vaqforms_ns::SetFileDialogFactory(OldFactory);
        TreeFrame::TearDown();
    }
    UnicodeString Path(const std::string& Name) const { return UnicodeString::FromUtf8(dir / Name); }
};

TEST_F(DeviceFiles, ADeviceExportsUnderItsLabelAndTheIdListsInTheirTwoForms) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm& Form, TTreeFrm& Frame) {
        // Without a device nothing happens.
        Form.FileExportDeviceExecute();
        Form.FileReplaceDeviceExecute();
        EXPECT_TRUE(Dialog->Given.empty());

        Bo_ns::IBlockObject* Device = AddDummy(Frame);
        ASSERT_NE(Device, nullptr);
        dynamic_cast<Pxd_ns::IPXObject*>(Device)->AsEditObject()->SetLabel(u"A/B");
        // Not a console: kind 0, the label with '/' replaced; the manager exports only consoles.
        Dialog->FileName = Path("device.vx10");
        Form.FileExportDeviceExecute();
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].FileName, u"A_B.*");
        EXPECT_EQ(Dialog->Given[0].Filter, u"All files (*.*)|*.*");
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020009u});
        // Replacing is for consoles only: no dialog.
        Form.FileReplaceDeviceExecute();
        EXPECT_EQ(Dialog->Given.size(), 1u);

        // The id lists: the first filter the extended form, the second the plain one, another none.
        struct TCase {
            int32_t Index;
            const char* File;
            std::vector<uint32_t> Shown;
        };
        for (const TCase& Case : {TCase{1, "ext.vpx", {}}, TCase{2, "plain.vpx", {}},
                                  TCase{3, "none.vpx", {0xa0020061u}}, TCase{1, "missing/x.vpx", {0xa1020009u}}}) {
            Messages.Shown.clear();
            Dialog->FileName = Path(Case.File);
            Dialog->FilterIndex = Case.Index;
            Form.ExportIDsActnExecute();
            EXPECT_EQ(Messages.Shown, Case.Shown) << Case.File;
            EXPECT_EQ(std::filesystem::exists(dir / Case.File), Case.Shown.empty()) << Case.File;
        }
        EXPECT_EQ(Dialog->Given.back().FileName, u"Export.vpx");
    });
}

} // namespace treeframetests

namespace treeframetests {

namespace {

// The device limit of the hardware constants.
class TLimitTable final : public Pxd_ns::IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, Pxd_ns::IPXObject*) override {
        return Key == u"MAX_PROJECT_DEVS" ? Limit : 0;
    }
    int32_t Limit = 10;
};

// The clone dialog as a registered window: answers and counts as the test says.
struct TCloneScript {
    bool Confirm = true;
    int32_t Count = 3;
    int Alive = 0;
    Bo_ns::IBlockObject* DraftSet = nullptr;
};

class TFakeCloneDialog final : public IPXToolWindow, public IPXCloneDialog {
public:
    explicit TFakeCloneDialog(TCloneScript& Script) : FScript(Script) { ++FScript.Alive; }
    ~TFakeCloneDialog() override { --FScript.Alive; }
    QWidget* Window() override { return &FWidget; }
    void SetDraft(Bo_ns::IBlockObject* Device) override { FScript.DraftSet = Device; }
    bool Execute() override { return FScript.Confirm; }
    int32_t NumberOfDevices() override { return FScript.Count; }
    Bo_ns::IBlockObject* Draft() override { return FScript.DraftSet; }

private:
    TCloneScript& FScript;
    QWidget FWidget;
};

} // namespace

TEST_F(TreeFrame, AConsoleIsDuplicatedAndClonedWithinTheDeviceLimit) {
    apptest::TWatchdog Watchdog;
    TCloneScript Script;
    WindowRegistry().Register(CloneDialogName,
                              [&Script](QWidget*) { return std::make_unique<TFakeCloneDialog>(Script); });
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        ASSERT_NE(Manager, nullptr);
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        ASSERT_NE(Console, nullptr);
        Controller.UpdateObjectsList();
        Frame.NavigateTo(Console);
        ASSERT_EQ(Frame.GetSelectedObject(), Console);
        const auto Devices = [&] { return Controller.GetDevices().size(); };
        ASSERT_EQ(Devices(), 1u);
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaCopyDevice));
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaAddCloneDevice));

        // Duplicate: one more device, the copy selected, the busy text gone after.
        EXPECT_TRUE(Controller.ExecuteAction(Pxd_ns::ecaCopyDevice, Controller.GetDragObject(Pxd_ns::ecaCopyDevice)));
        EXPECT_EQ(Devices(), 2u);
        EXPECT_NE(Frame.GetSelectedObject(), Console);
        EXPECT_TRUE(Frame.BusyText().empty());

        // Clone: the dialog's count and draft reach the action; cancelled, zero and far too many make none.
        struct TCase {
            bool Confirm;
            int32_t Count;
            size_t Devices;
        };
        for (const TCase& Case : {TCase{false, 3, 2}, TCase{true, 0, 2}, TCase{true, 1000000, 2}, TCase{true, 3, 5}}) {
            Frame.NavigateTo(Console);
            Script.Confirm = Case.Confirm;
            Script.Count = Case.Count;
            Script.DraftSet = nullptr;
            Controller.ExecuteAction(Pxd_ns::ecaAddCloneDevice, Controller.GetDragObject(Pxd_ns::ecaAddCloneDevice));
            EXPECT_EQ(Devices(), Case.Devices) << Case.Confirm << " " << Case.Count;
            EXPECT_EQ(Script.DraftSet, Console);
            EXPECT_EQ(Script.Alive, 0) << "the dialog is freed after the action";
        }
        // Definitions that allow as many devices as the project holds: the adds, the duplicate and the clone are off.
        Frame.NavigateTo(Console);
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>defines.xml</include></HARDWARE>"},
             {"defines.xml", "<defines><DEFINE Name=\"MAX_PROJECT_DEVS\" Value=\"5\"/></defines>"}}));
        for (const int32_t Action :
             {Pxd_ns::ecaAddDummyDevice, Pxd_ns::ecaAddNAConfig, Pxd_ns::ecaCopyDevice, Pxd_ns::ecaAddCloneDevice})
            EXPECT_FALSE(Controller.IsActionEnabled(Action)) << Action;
    });
    WindowRegistry().Unregister(CloneDialogName);
}

// Definitions without a device limit (a constant given nowhere): the adds stay on, and a clone run, which then has
// no room, adds nothing.
TEST_F(TreeFrame, WithoutADeviceLimitTheAddsStayOnAndACloneAddsNothing) {
    apptest::TWatchdog Watchdog;
    TLimitTable Limits;
    Limits.Limit = 0;
    Pxd_ns::IConstantsTable* OldTable = Pxd_ns::GetConstantsTable();
    Pxd_ns::SetConstantsTable(&Limits);
    TCloneScript Script;
    Script.Count = 1;
    WindowRegistry().Register(CloneDialogName,
                              [&Script](QWidget*) { return std::make_unique<TFakeCloneDialog>(Script); });
    Run([&](TPX5App& App, TPXMainForm&, TTreeFrm& Frame) {
        TCtrlPXProjectTree& Controller = Frame.Controller();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        ASSERT_NE(Manager, nullptr);
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        ASSERT_NE(Console, nullptr);
        Controller.UpdateObjectsList();
        Frame.NavigateTo(Console);
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/></HARDWARE>"}}));
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaAddDummyDevice));
        EXPECT_TRUE(Controller.IsActionEnabled(Pxd_ns::ecaAddCloneDevice));
        EXPECT_FALSE(
            Controller.ExecuteAction(Pxd_ns::ecaAddCloneDevice, Controller.GetDragObject(Pxd_ns::ecaAddCloneDevice)));
        EXPECT_EQ(Controller.GetDevices().size(), 1u);
    });
    WindowRegistry().Unregister(CloneDialogName);
    Pxd_ns::SetConstantsTable(OldTable);
}

// Clones made by one run of the dialog are one step of the project's history: one undo takes them all out, and the
// tree lists no row of them afterwards.
TEST_F(TreeFrame, TheClonesOfOneRunAreOneUndoStepThatTheTreeFollows) {
    apptest::TWatchdog Watchdog;
    TCloneScript Script;
    Script.Count = 2;
    WindowRegistry().Register(CloneDialogName,
                              [&Script](QWidget*) { return std::make_unique<TFakeCloneDialog>(Script); });
    // The window with its frame host, as the program starts it: they hear of the project's undo steps.
    TPXMainForm Form;
    TPXFrameHost Host(Form);
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        TTreeFrm& Frame = *InstallTreeFrame(Form);
        TCtrlPXProjectTree& Controller = Frame.Controller();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        auto* Console = Manager != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7)) : nullptr;
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        if (Console == nullptr || Undo == nullptr) {
            ADD_FAILURE() << "no console or no undo history";
            return 1;
        }
        Controller.UpdateObjectsList();
        Frame.NavigateTo(Console);
        const int32_t Rows = Controller.GetObjectCount();
        const auto Steps = [&] {
            std::vector<Bo_ns::TUndoHistoryLine> Lines;
            Undo->ListHistory(Lines, 0);
            return Lines.size();
        };
        const size_t Before = Steps();
        EXPECT_TRUE(
            Controller.ExecuteAction(Pxd_ns::ecaAddCloneDevice, Controller.GetDragObject(Pxd_ns::ecaAddCloneDevice)));
        EXPECT_EQ(Controller.GetDevices().size(), 3u);
        EXPECT_EQ(Controller.GetObjectCount(), Rows + 2);
        EXPECT_EQ(Steps(), Before + 1);

        EXPECT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
        EXPECT_EQ(Controller.GetDevices().size(), 1u);
        // The rows named the clones: they must be gone before anything reads them.
        EXPECT_EQ(Controller.GetObjectCount(), Rows);
        if (Controller.GetObjectCount() != Rows)
            return 1;
        Bo_ns::IBlockObject* Selected = Frame.GetSelectedObject();
        EXPECT_TRUE(Selected == nullptr || Selected == Console);
        return 0;
    });
    EXPECT_EQ(Code, 0);
    WindowRegistry().Unregister(CloneDialogName);
}

} // namespace treeframetests

namespace treeframetests {

TEST_F(DeviceFiles, AConsoleGoesToItsDeviceFileAndIsReplacedFromItInsideAProjectChange) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form, TTreeFrm& Frame) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        ASSERT_NE(Manager, nullptr);
        auto* Console = dynamic_cast<Bo_ns::IBlockObject*>(Manager->NewDevice(7));
        ASSERT_NE(Console, nullptr);
        dynamic_cast<Pxd_ns::IPXObject*>(Console)->AsEditObject()->SetLabel(u"Desk");
        Frame.ProjectChange(false);
        Frame.NavigateTo(Console);
        Dialog->FileName = Path("desk.vx10");
        Form.FileExportDeviceExecute();
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].FileName, u"Desk.vx10");
        EXPECT_EQ(Dialog->Given[0].Filter, u"VAQ Plexor 10 Device (*.vx10)|*.vx10");
        EXPECT_TRUE(Messages.Shown.empty());
        ASSERT_TRUE(std::filesystem::exists(dir / "desk.vx10"));

        // Replace: the views go before the device is replaced and come back after; the tree lists the project again.
        std::vector<std::string> Steps;
        // (What the frame host does for the tree.)
        Form.Hooks().PreProjectChange = [&] {
            Steps.push_back("pre");
            Frame.ProjectChange(true);
        };
        Form.Hooks().ProjectChange = [&] {
            Steps.push_back("post");
            Frame.ProjectChange(false);
        };
        Messages.Default = 6;
        Form.FileReplaceDeviceExecute();
        ASSERT_EQ(Dialog->Given.size(), 2u);
        EXPECT_EQ(Dialog->Given[1].Kind, Vaqforms_ns::TFileDialogKind::Open);
        EXPECT_EQ(Dialog->Given[1].DefaultExt, u".vx10");
        EXPECT_EQ(Steps, (std::vector<std::string>{"pre", "post"}));
        EXPECT_EQ(Frame.Controller().GetDevices().size(), 1u);

        // An export into a missing folder is said.
        Messages.Shown.clear();
        Frame.NavigateTo(dynamic_cast<Bo_ns::IBlockObject*>(Frame.Controller().GetDevices()[0]));
        Dialog->FileName = Path("missing/desk.vx10");
        Form.FileExportDeviceExecute();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020009u});
        // The clean-up begins a project change too: the hooks must not outlive this step's locals.
        Form.Hooks().PreProjectChange = nullptr;
        Form.Hooks().ProjectChange = nullptr;
    });
}

} // namespace treeframetests

namespace treeframetests {

namespace {

// The hardware constants the TFT import weighs a file against; 0 for the others (no device limit).
class TConstTable final : public Pxd_ns::IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, Pxd_ns::IPXObject*) override {
        const auto Found = Values.find(std::u16string(Key));
        return Found != Values.end() ? Found->second : 0;
    }
    std::map<std::u16string, int32_t> Values = {{u"RESOURCE.MAX_TFT_VIEWS", 64},
                                                {u"MAX_COLOR_PALETTES", 16},
                                                {u"$MAX_FONT_TYPES", 32},
                                                {u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE", 4000}};
};

// A console of the manager with its TFT scheme, under the label.
Pxd_ns::TBaseDevice* NewConsole(Pxd_ns::TPXProjectManager& Manager, const char16_t* Label) {
    auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(Manager.NewDevice(7));
    if (Device == nullptr)
        return nullptr;
    Device->SetLabel(Label);
    if (Device->GetTFTSchemeObject() == nullptr)
        Device->CreateConsoleChildren();
    return Device;
}

Pxd_ns::TTFTScheme* SchemeOf(Pxd_ns::TBaseDevice* Device) {
    return dynamic_cast<Pxd_ns::TTFTScheme*>(Device->GetTFTSchemeObject());
}

const Bo_ns::TUndoStep* LastStep(Pxd_ns::TBaseDevice* Device) {
    Bo_ns::IUndoManager* Undo = Device->GetUndoManager();
    return Undo != nullptr ? static_cast<const Bo_ns::TUndoStep*>(Undo->GetLastStep()) : nullptr;
}

} // namespace

// The pages of one console go to a ".vv10" file and from it into a second console as one undo step, under the
// progress display; what the import cannot take is said and leaves the target as it was.
TEST_F(DeviceFiles, TFTPagesGoToAFileAndIntoASecondConsoleAsOneUndoStep) {
    apptest::TWatchdog Watchdog;
    TConstTable Constants;
    Pxd_ns::IConstantsTable* OldTable = Pxd_ns::GetConstantsTable();
    Pxd_ns::SetConstantsTable(&Constants);
    Run([&](TPX5App& App, TPXMainForm& Form, TTreeFrm& Frame) {
        // On from the start; without a device neither asks for a file.
        EXPECT_TRUE(Form.Action(u"FileTFTExport")->Enabled);
        EXPECT_TRUE(Form.Action(u"FileTFTImport")->Enabled);
        Form.FileTFTExportExecute();
        Form.FileTFTImportExecute();
        EXPECT_TRUE(Dialog->Given.empty());

        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        ASSERT_NE(Manager, nullptr);
        Pxd_ns::TBaseDevice* Source = NewConsole(*Manager, u"Front/House");
        Pxd_ns::TBaseDevice* Target = NewConsole(*Manager, u"Monitor");
        ASSERT_NE(Source, nullptr);
        ASSERT_NE(Target, nullptr);
        ASSERT_NE(SchemeOf(Source), nullptr);
        ASSERT_NE(SchemeOf(Target), nullptr);
        auto* Page = dynamic_cast<Pxd_ns::TPXObject*>(SchemeOf(Source)->AddView());
        ASSERT_NE(Page, nullptr);
        Page->SetLabel(u"Imported");
        Messages.Shown.clear();
        Frame.ProjectChange(false);

        Frame.NavigateTo(Source);
        Dialog->FileName = Path("pages.vv10");
        Form.FileTFTExportExecute();
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
        EXPECT_EQ(Dialog->Given[0].FileName, u"Front_House.vv10");
        EXPECT_EQ(Dialog->Given[0].Filter, u"VAQ Plexor TFT Export (*.vv10)|*.vv10");
        EXPECT_TRUE(Messages.Shown.empty());
        ASSERT_TRUE(std::filesystem::is_regular_file(dir / "pages.vv10"));

        Bo_ns::IBOBaseVector* Views = SchemeOf(Target)->GetViews();
        const uint32_t Before = Views->Size();
        const Bo_ns::TUndoStep* StepBefore = LastStep(Target);
        Frame.NavigateTo(Target);
        Form.FileTFTImportExecute();
        ASSERT_EQ(Dialog->Given.size(), 2u);
        EXPECT_EQ(Dialog->Given[1].Kind, Vaqforms_ns::TFileDialogKind::Open);
        EXPECT_EQ(Dialog->Given[1].DefaultExt, u".vv10");
        EXPECT_EQ(Dialog->Given[1].Filter, u"VAQ Plexor 10 TFT Views (*.vv10)|*.vv10|All Files (*.*)|*.*");
        // (The bare consoles of this project are corrected after an import, and say so; nothing else is said.)
        for (uint32_t ID : Messages.Shown)
            EXPECT_EQ(ID, 0x21020032u);
        ASSERT_EQ(Views->Size(), Before + 1);
        EXPECT_EQ(dynamic_cast<Pxd_ns::TPXObject*>(Views->GetByIndex(Before))->GetLabel(), u"Imported");
        EXPECT_FALSE(Form.IsBusy());
        EXPECT_NE(
            Form.Progress()->Form()->MonBar()->Model().GetTaskRecordsText().find(u"Import TFT Config \"pages.vv10\""),
            UnicodeString::npos);
        const Bo_ns::TUndoStep* Step = LastStep(Target);
        ASSERT_NE(Step, nullptr);
        ASSERT_NE(Step, StepBefore);
        EXPECT_EQ(Step->Name, Platform::Format(u"Import TFT Config to device(Monitor/%u) ", Target->GetID()));
        Bo_ns::IUndoManager* Undo = Target->GetUndoManager();
        EXPECT_TRUE(Undo->IsIdle());

        // Refused without a change, the group closed and the progress ended: a file of another kind, a cut or
        // one-byte file, a folder, and a file whose pages exceed the target's limit.
        ASSERT_TRUE(Manager->ExportDevice(Target, Path("desk.vx10")));
        {
            std::ifstream In(dir / "pages.vv10", std::ios::binary);
            const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
            std::ofstream(dir / "cut.vv10", std::ios::binary) << Bytes.substr(0, Bytes.size() / 2);
            std::ofstream(dir / "one.vv10", std::ios::binary) << Bytes.substr(0, 1);
        }
        std::filesystem::create_directory(dir / "folder.vv10");
        struct TCase {
            const char* File;
            int32_t ViewLimit;
            bool Said;
        };
        for (const TCase& Case :
             {TCase{"desk.vx10", 64, true}, TCase{"cut.vv10", 64, true}, TCase{"one.vv10", 64, true},
              TCase{"folder.vv10", 64, true}, TCase{"pages.vv10", static_cast<int32_t>(Before + 1), true}}) {
            Constants.Values[u"RESOURCE.MAX_TFT_VIEWS"] = Case.ViewLimit;
            Messages.Shown.clear();
            const Bo_ns::TUndoStep* Kept = LastStep(Target);
            Dialog->FileName = Path(Case.File);
            Form.FileTFTImportExecute();
            EXPECT_EQ(Views->Size(), Before + 1) << Case.File;
            EXPECT_EQ(LastStep(Target), Kept) << Case.File;
            EXPECT_TRUE(Undo->IsIdle()) << Case.File;
            EXPECT_FALSE(Form.IsBusy()) << Case.File;
            EXPECT_EQ(!Messages.Shown.empty(), Case.Said) << Case.File;
        }
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020036u}) << "the view limit's text";

        // The import is one step: undone, the target has its old pages.
        ASSERT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
        EXPECT_EQ(SchemeOf(Target)->GetViews()->Size(), Before);

        // An export into a missing folder is said once.
        Messages.Shown.clear();
        Dialog->FileName = Path("missing/pages.vv10");
        Form.FileTFTExportExecute();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020009u});
    });
    Pxd_ns::SetConstantsTable(OldTable);
}

} // namespace treeframetests
