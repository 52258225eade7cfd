// Tests of the main window's menu commands off-screen on the started application: the idle rules, the about texts,
// the small commands, the expert tools, the 10.3 check, the undo state and the exports. Messages and file dialogs are
// scripted; programs the commands start go to a recording starter.
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainActions.h"
#include "Plexor/Windows/PXMainForm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/FitConsoleDoubles.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mainmenutests {

namespace {

using namespace Plexor_ns;
namespace fs = std::filesystem;
using TJournal = std::vector<std::string>;

std::string Utf8(const UnicodeString& Text) {
    return Text.ToUtf8();
}

std::string FileBytes(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A fitter that notes how its graph was asked for.
class TRecordingFitter final : public Pxd_ns::IHWFitter {
public:
    Pxd_ns::TResourceValue GetPartValue(uint32_t, std::u16string_view, uint32_t) override { return {}; }
    Pxd_ns::TResourceValue GetDataSetDefine(std::u16string_view) override { return {}; }
    bool WriteDeviceGraph(bool Detailed, int32_t Round, bool Show) override {
        Calls.push_back({Detailed, Round, Show});
        return Result;
    }
    bool Result = true;
    struct TCall {
        bool Detailed;
        int32_t Round;
        bool Show;
    };
    std::vector<TCall> Calls;
};

// A console double of a fitting state, with the recording fitter.
class TStateConsole final : public fittingtest::TFitConsole {
public:
    int32_t GetFittingState() override { return State; }
    Pxd_ns::IHWFitter* GetCurrentFitter() override { return &Fitter; }
    int32_t State = 4;
    TRecordingFitter Fitter;
};

// A print dialog of the window registry that notes its modal shows.
class TFakePrint final : public IPXToolWindow {
public:
    struct TDialog final : QDialog {
        int* Shows;
        explicit TDialog(int* Counter) : Shows(Counter) {}
        int exec() override {
            ++*Shows;
            return 1;
        }
    };
    explicit TFakePrint(int* Shows) : FDialog(Shows) {}
    QWidget* Window() override { return &FDialog; }

private:
    TDialog FDialog;
};

struct MainMenu : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    mainwindowtest::TScriptedMessages Messages;
    std::shared_ptr<Vaqforms_ns::TVAQScriptedFileDialog::TScript> Dialog =
        std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    Vaqforms_ns::TFileDialogFactory OldFactory;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        auto Script = Dialog;
        OldFactory = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
            return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
        });
    }
    void TearDown() override {
        Vaqforms_ns::SetFileDialogFactory(OldFactory);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    // Runs the body on the started form (with its frame host) and the project manager.
    template <class F>
    void Run(F&& Body) {
        TPXMainForm Form;
        TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Form.FinishStart();
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr) {
                ADD_FAILURE() << "no project manager";
                return 1;
            }
            const TPXMainHooks Hooks = Form.Hooks();
            Body(Form, App, *Manager);
            // The body's objects are gone: the clean-up must not reach them through the hooks it set.
            Form.Hooks() = Hooks;
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    fs::path Dir() const { return fs::path(dir.path); }
    // The texts of the messages shown since the last call.
    std::vector<std::string> TakeTexts() {
        std::vector<std::string> Texts = Messages.Texts;
        Messages.Texts.clear();
        Messages.Shown.clear();
        return Texts;
    }
};

bool Enabled(TPXMainForm& Form, const char16_t* Name) {
    return Form.Action(Name)->Enabled;
}

void IdlePass() {
    Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
}

} // namespace

TEST(MainMenuTexts, AboutAndUndoCaptions) {
    EXPECT_EQ(Utf8(BuildDateText(0)), "Jan 01 1970");
    EXPECT_EQ(Utf8(BuildTimeText(0)), "00:00:00");
    EXPECT_EQ(Utf8(BuildDateText(1700000000)), "Nov 14 2023");
    EXPECT_EQ(Utf8(BuildTimeText(1700000000)), "22:13:20");
    const std::pair<uint32_t, const char*> Revisions[] = {{0, ""},
                                                          {1, "Revision B"},
                                                          {2, "Revision C"},
                                                          {25, "Revision Z"},
                                                          {26, "Revision 26"},
                                                          {30, "Revision 30"},
                                                          {255, "Revision 255"}};
    for (const auto& [Revision, Text] : Revisions)
        EXPECT_EQ(Utf8(RevisionText(Revision)), Text) << Revision;
    const std::pair<int32_t, const char*> Compressed[] = {
        {3, "Moved 3 logic base address(es) in device D"},
        {0, "No Data was changed."},
        {-1, "At least one Logic base addr is invalid and could not be moved. Maybe more space is needed in device D"}};
    for (const auto& [Moved, Text] : Compressed)
        EXPECT_EQ(Utf8(CompressResultText(Moved, u"D")), Text) << Moved;
    EXPECT_EQ(Utf8(UndoCaption(u"Set A&B")), "Undo: Set A&&B");
    EXPECT_EQ(UndoCaption(UnicodeString(65536, u'&')).size(), 6u + 2 * 65536u);
}

TEST_F(MainMenu, IdleRulesFollowTheProjectTheSelectionAndThePort) {
    Run([&](TPXMainForm& Form, TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        TStateConsole Console;
        Bo_ns::IBlockObject* Selected = nullptr;
        Form.Hooks().SelectedObject = [&] { return Selected; };

        // Without a handler a command is off; the hidden ones keep a handler that does nothing.
        IdlePass();
        for (const char16_t* Name :
             {u"FileSaveXMLAs", u"FileLinkVDP", u"FileImportPX4", u"DebugView", u"GLProtoAction"})
            EXPECT_FALSE(Enabled(Form, Name)) << Utf8(Name);
        for (const char16_t* Name : {u"ActnSearch", u"ActnUndo", u"ActnUndoHistory"}) {
            EXPECT_FALSE(Form.Action(Name)->Visible) << Utf8(Name);
            EXPECT_TRUE(Form.Action(Name)->Execute()) << Utf8(Name);
        }
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_TRUE(Dialog->Given.empty());

        // Nothing selected: the commands on a device are off, the AUX move says why.
        for (const char16_t* Name :
             {u"TransferToDeviceHTTP", u"FittingReportActn", u"actnStartWizardMode", u"AuxBusNrIncrement",
              u"PoolsReduce2One", u"PX103_Chl_PGM1Logic", u"PX103_Ch_MoveDfltParams", u"ViewMaintenance", u"FilePrint"})
            EXPECT_FALSE(Enabled(Form, Name)) << Utf8(Name);
        EXPECT_EQ(Utf8(Form.Action(u"AuxBusNrIncrement")->Hint), "Requires to select any device!");
        EXPECT_TRUE(Enabled(Form, u"ExportIDsActn"));

        struct TCase {
            bool Restricted;
            int32_t State;
            bool Port;
            bool Http;
        };
        Selected = &Console;
        UnicodeString Caption;
        // The transfer's own handler comes with the transfers.
        ASSERT_TRUE(Form.SetProjectCommand(u"TransferToDeviceHTTP", [] {}));
        for (const TCase& Case : {TCase{false, 3, true, false}, TCase{false, 4, false, false},
                                  TCase{false, 4, true, true}, TCase{true, 4, true, false}}) {
            Manager.SetRestricted(Case.Restricted);
            Console.State = Case.State;
            Form.Hooks().SelectNetDevice = nullptr;
            if (Case.Port)
                Form.Hooks().SelectNetDevice = [&](const UnicodeString& Text, UnicodeString&, int32_t, uint32_t) {
                    Caption = Text;
                    return 1;
                };
            IdlePass();
            const std::string Row = std::to_string(Case.Restricted) + " " + std::to_string(Case.State);
            EXPECT_EQ(Enabled(Form, u"TransferToDeviceHTTP"), Case.Http) << Row;
            for (const char16_t* Name : {u"FileNew", u"FileOpen", u"FileSave", u"FileSaveAs"})
                EXPECT_EQ(Enabled(Form, Name), !Case.Restricted) << Row << Utf8(Name);
            EXPECT_EQ(Enabled(Form, u"ViewMaintenance"), Case.Port) << Row;
            EXPECT_TRUE(Enabled(Form, u"ExportIDsActn"));
        }
        Manager.SetRestricted(false);
        // Maintenance: the port's dialog under its caption.
        Form.Action(u"ViewMaintenance")->Execute();
        EXPECT_EQ(Utf8(Caption), "Available VAQ Devices");
        EXPECT_TRUE(Enabled(Form, u"AuxBusNrIncrement"));
        EXPECT_EQ(Utf8(Form.Action(u"AuxBusNrIncrement")->Hint), "");

        // The fitting report and the wizard mode only for a console (the report also needs its window).
        Form.AdoptWindow(FittingWindowName, std::make_unique<TFakePrint>(nullptr));
        for (const int32_t Kind : {7, 6}) {
            Console.Kind = Kind;
            IdlePass();
            EXPECT_EQ(Enabled(Form, u"FittingReportActn"), Kind == 7) << Kind;
            EXPECT_FALSE(Enabled(Form, u"actnStartWizardMode")) << "the double has no wizard type";
        }
        auto* Real = dynamic_cast<Bo_ns::IBlockObject*>(Manager.NewDevice(7));
        ASSERT_NE(Real, nullptr);
        Selected = Real;
        auto* Properties = dynamic_cast<Pxd_ns::IPXObject*>(Real)->AsPropertyManager();
        for (const uint8_t Wizard : {uint8_t{1}, uint8_t{0}}) {
            ASSERT_GE(Properties->SetPropValue(u"WizType", Wizard), 0);
            IdlePass();
            EXPECT_EQ(Enabled(Form, u"actnStartWizardMode"), Wizard != 0);
        }

        // During a long operation the rules wait.
        Form.BeginProgress(u"x", false);
        Manager.SetRestricted(true);
        IdlePass();
        EXPECT_TRUE(Enabled(Form, u"FileNew"));
        Form.EndProgress();
        IdlePass();
        EXPECT_FALSE(Enabled(Form, u"FileNew"));
        Manager.SetRestricted(false);
    });
}

TEST_F(MainMenu, SmallCommandsOpenTheirWindows) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        // "Open Project XML ..." shows the open dialog of project files.
        Dialog->Confirm = false;
        Form.Action(u"FileOpenXML")->Execute();
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Open);

        // The diary: modal inside one undo operation, which closes also when the show throws.
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_NE(Undo, nullptr);
        int Freed = 0;
        for (const bool Throws : {false, true}) {
            struct TDiary final : QDialog {
                Bo_ns::IUndoManager* Undo;
                bool Throws;
                int* Freed;
                bool OpenWhileShown = false;
                TDiary(Bo_ns::IUndoManager* U, bool T, int* F) : Undo(U), Throws(T), Freed(F) {}
                ~TDiary() override { ++*Freed; }
                int exec() override {
                    OpenWhileShown = !Undo->IsIdle();
                    if (Throws)
                        throw std::runtime_error("show failed");
                    return 1;
                }
            };
            bool Open = false;
            Form.SetDiaryMaker([&](QWidget* Owner, Pxd_ns::IPXProject* Project) -> std::unique_ptr<QDialog> {
                EXPECT_EQ(Owner, &Form);
                EXPECT_EQ(Project, App.GetCurrentProject());
                auto Window = std::make_unique<TDiary>(Undo, Throws, &Freed);
                struct TNote final : QObject {
                    TDiary* Window;
                    bool* Open;
                    TNote(TDiary* W, bool* O) : QObject(W), Window(W), Open(O) {}
                    ~TNote() override { *Open = Window->OpenWhileShown; }
                };
                new TNote(Window.get(), &Open);
                return Window;
            });
            if (Throws)
                EXPECT_THROW(Form.EditProjectDiary(), std::runtime_error);
            else
                Form.EditProjectDiary();
            EXPECT_TRUE(Open) << Throws;
            EXPECT_TRUE(Undo->IsIdle()) << Throws;
        }
        EXPECT_EQ(Freed, 2);

        // Print: the registered dialog, made once, shown modally each time.
        int Shows = 0;
        int Made = 0;
        WindowRegistry().Register(PrintoutDialogName, [&](QWidget*) -> std::unique_ptr<IPXToolWindow> {
            ++Made;
            return std::make_unique<TFakePrint>(&Shows);
        });
        IdlePass();
        EXPECT_TRUE(Enabled(Form, u"FilePrint"));
        Form.Action(u"FilePrint")->Execute();
        Form.Action(u"FilePrint")->Execute();
        WindowRegistry().Unregister(PrintoutDialogName);
        EXPECT_EQ(Made, 1);
        EXPECT_EQ(Shows, 2);

        // Exit: a frame that refuses to be left keeps the window.
        Form.show();
        Form.Hooks().CanLeaveFrame = [] { return false; };
        Form.Action(u"FileExit")->Execute();
        EXPECT_TRUE(Form.isVisible());
        Form.hide();
    });
}

TEST_F(MainMenu, WizardModeRepairsGraphAndImageCache) {
    Run([&](TPXMainForm& Form, TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        TJournal Journal;
        Form.Hooks().PreProjectChange = [&] { Journal.push_back("begin"); };
        Form.Hooks().ProjectChange = [&] { Journal.push_back("end"); };
        Bo_ns::IBlockObject* Selected = nullptr;
        Form.Hooks().SelectedObject = [&] { return Selected; };
        auto* Real = dynamic_cast<Bo_ns::IBlockObject*>(Manager.NewDevice(7));
        ASSERT_NE(Real, nullptr);
        auto* Properties = dynamic_cast<Pxd_ns::IPXObject*>(Real)->AsPropertyManager();

        // Wizard mode left inside a project change, whose end comes also when the write fails.
        ASSERT_GE(Properties->SetPropValue(u"WizType", uint8_t{1}), 0);
        Selected = Real;
        Form.actnStartWizardModeExecute();
        EXPECT_EQ(Properties->GetPropValue<uint8_t>(u"WizType"), 0);
        EXPECT_EQ(Journal, (TJournal{"begin", "end"}));
        TStateConsole Console;
        Console.Kind = 7;
        Selected = &Console;
        Journal.clear();
        Form.actnStartWizardModeExecute();
        EXPECT_EQ(Journal, (TJournal{"begin", "end"})) << "the double has no wizard type to write";

        // Compression: No stops; the answers of the device are said.
        Messages.Answers = {{0x20020060, 7}};
        Selected = Real;
        Form.CompressLogicSpaceExecute();
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020060}));
        TakeTexts();
        Messages.Answers = {{0x20020060, 6}};
        Form.CompressLogicSpaceExecute();
        Selected = nullptr;
        Form.CompressLogicSpaceExecute();
        Form.RebuildPFadersExecute();
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020060, 0x8002002a, 0x20020060, 0x8002002a, 0x8002002a}));
        const std::vector<std::string> Texts = TakeTexts();
        ASSERT_EQ(Texts.size(), 5u);
        EXPECT_EQ(Texts[1], "Moved 1 logic base address(es) in device " +
                                Utf8(dynamic_cast<Pxd_ns::IPXObject*>(Real)->GetName()));
        EXPECT_EQ(Texts[3], "no device selected!");
        EXPECT_EQ(Texts[4], "no device selected!");

        // The device graph: the fitting brought up to date, the graph shown only with Shift; without the viewer
        // the user is told where the picture went, and a graph that could not be made is said.
        Selected = &Console;
        Form.ActnGraphVizExecute(true);
        EXPECT_TRUE(Messages.Shown.empty()) << "the viewer shows it";
        Form.ActnGraphVizExecute(false);
        EXPECT_EQ(Console.HWFittings, 2);
        ASSERT_EQ(Console.Fitter.Calls.size(), 2u);
        EXPECT_TRUE(Console.Fitter.Calls[0].Show);
        EXPECT_FALSE(Console.Fitter.Calls[1].Show);
        EXPECT_EQ(Console.Fitter.Calls[0].Round, 0);
        const char* Cache = std::getenv("XDG_CACHE_HOME");
        const std::string Picture =
            (Cache != nullptr && Cache[0] == '/' ? std::string(Cache) : std::string(std::getenv("HOME")) + "/.cache") +
            "/vaq/graph/tree0.svg";
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x8002002a}));
        EXPECT_EQ(TakeTexts(),
                  (std::vector<std::string>{"The device network view was written to \"" + Picture + "\"."}));
        Console.Fitter.Result = false;
        for (const bool Shift : {false, true})
            Form.ActnGraphVizExecute(Shift);
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020000, 0x20020000}));
        for (const std::string& Text : TakeTexts())
            EXPECT_NE(Text.find("could not be made"), std::string::npos) << Text;

        // The image cache: cleared inside a project change; without a database that is said.
        Journal.clear();
        Form.ActnHWDBClearImgCacheExecute();
        EXPECT_EQ(Journal, (TJournal{"begin", "end"}));
        EXPECT_TRUE(Messages.Shown.empty());
        Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr();
        ASSERT_NE(Database, nullptr);
        Hwinfo_ns::SetHWInfoDBPtr(nullptr);
        Form.ActnHWDBClearImgCacheExecute();
        Hwinfo_ns::SetHWInfoDBPtr(Database);
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020000}));
        EXPECT_EQ(TakeTexts(), (std::vector<std::string>{
                                   "Could not clear image cache.\nPlease close all console forms and try again."}));
    });
}

TEST_F(MainMenu, TheConversionCheckIsOneUndoStepAndRecheckedAfterChanges) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager&) {
        std::vector<std::pair<EC_ns::IVAQEditController*, Bo_ns::IBlockObject*>> Shown;
        App.Events().OnShowObject = [&](EC_ns::IVAQEditController* Controller, Bo_ns::IBlockObject* Object) {
            Shown.emplace_back(Controller, Object);
        };
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        auto* Root = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Project->AsPXO());
        ASSERT_NE(Root, nullptr);
        // A message of an earlier check goes; the project without devices is ready.
        Bo_ns::TVAQResultInfos* Results = Project->GetResultInfoList();
        ASSERT_NE(Results, nullptr);
        Bo_ns::IVAQResultInfo* Old = Results->AppendMessage();
        Old->SetDataOpType(4);
        Old->SetMessage(2, u"old check message");
        const uint32_t Before = Results->Size();
        Form.FileConvertPX10_3Execute();
        EXPECT_EQ(Results->Size(), Before - 1);
        EXPECT_EQ(Root->GetPropValue<uint8_t>(u"Ready_10_3"), 1);
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x81020053}));
        // The check's own notice, and the one of the check again after its undo step (the project is ready now).
        ASSERT_EQ(Shown.size(), 2u);
        EXPECT_EQ(Shown[0].first, nullptr) << "the program has no messages view";
        EXPECT_EQ(Shown[0].second, dynamic_cast<Bo_ns::IBlockObject*>(Project));
        EXPECT_TRUE(Project->GetProjectUndoManager()->IsIdle());
        EXPECT_EQ(Utf8(Form.Action(u"ActnUndo")->Caption), "Undo: Convert/Check 10.3");

        // Every finished step runs the check again while the project is ready, and none when it is not.
        Bo_ns::IUndoManager* Undo = Project->GetProjectUndoManager();
        for (const uint8_t Ready : {uint8_t{1}, uint8_t{0}}) {
            Shown.clear();
            Undo->BeginEdit();
            Root->SetPropValue(u"Ready_10_3", Ready);
            Undo->SaveObject(Project->AsPXO()->AsBlockObject(), u"Set", u"Ready_10_3", u"");
            Undo->EndEdit(u"Set Ready");
            EXPECT_EQ(Shown.size(), Ready != 0 ? 1u : 0u) << int(Ready);
        }
    });
}

TEST_F(MainMenu, TheUndoStateFollowsTheActiveProjectsManager) {
    Run([&](TPXMainForm& Form, TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        Platform::TCustomAction* Undo = Form.Action(u"ActnUndo");
        Bo_ns::IUndoManager* Source = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_NE(Source, nullptr);
        ASSERT_EQ(Form.UndoSource(), Source);
        Bo_ns::IBlockObject* Object = App.GetCurrentProject()->AsPXO()->AsBlockObject();

        // A finished step names the caption, takes Ctrl+Z and marks the project modified.
        Source->BeginEdit();
        Source->SaveObject(Object, u"Set", u"X", u"");
        Source->EndEdit(u"Set X & Y\x01");
        EXPECT_EQ(Utf8(Undo->Caption), "Undo: Set X && Y\x01");
        EXPECT_EQ(Undo->ShortCut, 0x4000u | 'Z');
        EXPECT_TRUE(Undo->Enabled);
        EXPECT_TRUE(Manager.IsModified());
        EXPECT_EQ(App.GetLastUndoKind(), 1);
        // Without steps it is off.
        Source->DeleteHistory();
        EXPECT_EQ(Utf8(Undo->Caption), "Undo: (not available)");
        EXPECT_FALSE(Undo->Enabled);
        EXPECT_EQ(App.GetLastUndoKind(), 8);

        // The other kinds: the tool windows, the failure, the deinit.
        TJournal Journal;
        Form.Hooks().UpdateToolWindowsProject = [&] { Journal.push_back("tool windows"); };
        Form.Hooks().DeinitNoneControllerGUIControls = [&] { Journal.push_back("deinit"); };
        for (const uint16_t Kind : {5, 6, 3, 4, 2})
            Form.OnUndoChange(Source, u"Step", Kind);
        EXPECT_EQ(Journal, (TJournal{"tool windows", "tool windows", "deinit", "deinit"}));
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x20020000}));
        EXPECT_EQ(TakeTexts(), (std::vector<std::string>{"Undo operation failed for:\nStep"}));
        EXPECT_EQ(App.GetLastUndoKind(), 2);

        // After a project change only the new project's manager reaches the handler; a project replaced outside a
        // project change takes the handler with it.
        {
            const TProjectChangeScope Change(App.GetHandle());
            ASSERT_TRUE(App.NewProject());
        }
        Bo_ns::IUndoManager* Next = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_NE(Next, nullptr);
        EXPECT_EQ(Form.UndoSource(), Next);
        Form.OnUndoChange(Source, u"old", 6);
        EXPECT_TRUE(Messages.Shown.empty());
        ASSERT_TRUE(App.NewProject());
        EXPECT_EQ(Form.UndoSource(), nullptr);
        EXPECT_TRUE(Messages.Shown.empty());
    });
}

TEST_F(MainMenu, ExportsWriteBesideTheProjectAndSayFailures) {
    Run([&](TPXMainForm& Form, TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        auto* Device = dynamic_cast<Bo_ns::IBlockObject*>(Manager.NewDevice(7));
        ASSERT_NE(Device, nullptr);
        Form.Hooks().SelectedObject = [&] { return Device; };
        const auto Export = [&](const char16_t* Action, const fs::path& File) {
            Dialog->Confirm = true;
            Dialog->FileName = UnicodeString::FromUtf8(File.string());
            Form.Action(Action)->Execute();
        };
        Export(u"FileExportNAConfig", Dir() / "na.vp10");
        Export(u"FileExportDidadiruze", Dir() / "didadiruze.vp10");
        Export(u"FileExportNBConfig", Dir() / "nb.vp10");
        // The device says the kind of each configuration it saves (and counts their versions, so no two files are
        // alike): the Didadiruze export is the NA2 one, the NB2 export takes kind 3.
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0, 0, 0}));
        EXPECT_EQ(TakeTexts(), (std::vector<std::string>{"Save Configfile as the new NA2 Config (Version: 1)",
                                                         "Save Configfile as the new NA2 Config (Version: 2)",
                                                         "Save Configfile as the new NB2 Config (Version: 3)"}));
        ASSERT_EQ(Dialog->Given.size(), 3u);
        EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
        for (const char* File : {"na.vp10", "didadiruze.vp10", "nb.vp10"})
            EXPECT_FALSE(FileBytes(Dir() / File).empty()) << File;
        // A label with '/' and ".." is suggested as one name.
        Bo_ns::IVAQEditObject* Edit = dynamic_cast<Pxd_ns::IPXObject*>(Device)->AsEditObject();
        ASSERT_TRUE(Edit->SetLabel(u"../a/b"));
        Dialog->Confirm = false;
        Form.Action(u"FileExportNBConfig")->Execute();
        const std::string Suggested = Utf8(Dialog->Given.back().FileName);
        EXPECT_EQ(Suggested.find('/'), std::string::npos) << Suggested;
        Export(u"FileExportNAConfig", Dir() / "missing" / "na.vp10");
        EXPECT_EQ(Messages.Ids().back(), 0xa1020009u);
        TakeTexts();

        // JSON: a project without a folder is refused; show.vp10 gives show.JP9 beside it; a failed write is said.
        Manager.SetProjectFileName(u"show.vp10");
        Form.Action(u"ExportAsJSON")->Execute();
        EXPECT_FALSE(fs::exists("show.JP9"));
        Manager.SetProjectFileName(UnicodeString::FromUtf8((Dir() / "show.vp10").string()));
        Form.Action(u"ExportAsJSON")->Execute();
        EXPECT_TRUE(fs::is_regular_file(Dir() / "show.JP9"));
        Manager.SetProjectFileName(UnicodeString::FromUtf8((Dir() / "gone" / "show.vp10").string()));
        Form.Action(u"ExportAsJSON")->Execute();
        EXPECT_EQ(TakeTexts(), (std::vector<std::string>{"Save the project first.", "Couldn't write file."}));

        // The list of non-unique logic ids: none found is said and no viewer starts.
        std::vector<std::vector<std::string>> Started;
        Form.SetViewerStarter([&](const std::vector<std::string>& Argv, const std::string&, uint32_t& Pid) {
            Started.push_back(Argv);
            Pid = 1;
            return 0;
        });
        Manager.SetProjectFileName(UnicodeString::FromUtf8((Dir() / "show.vp10").string()));
        for (const int Answer : {6, 7}) {
            Messages.Answers = {{0x60020000, Answer}};
            Form.Action(u"FileExportDoubleLogics")->Execute();
        }
        EXPECT_TRUE(Started.empty());
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0x60020000, 0, 0x60020000, 0}));
        const std::vector<std::string> Texts = TakeTexts();
        ASSERT_EQ(Texts.size(), 4u);
        EXPECT_EQ(Texts[1], "Everything is ok. All LogicIDs are unique.");
        // A list found goes to the desktop's opener as one argument, whatever its name holds; a failed start is said.
        const std::string Odd = (Dir() / "a b;$(x)\"'.txt").string();
        EXPECT_TRUE(Form.OpenInViewer(UnicodeString::FromUtf8(Odd)));
        ASSERT_EQ(Started.size(), 1u);
        EXPECT_EQ(Started[0], (std::vector<std::string>{"/usr/bin/xdg-open", Odd}));
        Form.SetViewerStarter([](const std::vector<std::string>&, const std::string&, uint32_t&) { return ENOENT; });
        EXPECT_FALSE(Form.OpenInViewer(UnicodeString::FromUtf8(Odd)));
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0xa0020032}));
        EXPECT_EQ(TakeTexts(), (std::vector<std::string>{"Could not open \"" + Odd + "\""}));
    });
}

} // namespace mainmenutests
