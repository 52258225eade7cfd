// Tests of the main window's reactions off-screen: its start with the application object, the window messages, the
// project-change answers, the options applied, the status, the progress of long operations and the clean-up.
#include "Plexor/Windows/PXMainForm.h"

#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Core/ProgressMonModel.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQServiceDialogs.h"
#include "Shared/Services/VAQServiceOpenGL.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindoweventstests {

namespace {

using namespace Plexor_ns;

LRESULT Send(TPXMainForm& Form, UINT Msg, WPARAM WParam, LPARAM LParam = 0) {
    return ::SendMessage(Form.GetHandle(), Msg, WParam, LParam);
}

// A link text sent as the frames send it; the posted link message is handled before the answer.
void SendLink(TPXMainForm& Form, const std::u16string& Text) {
    Send(Form, VAQ_WM_PX5MAIN_LINK_TEXT, reinterpret_cast<WPARAM>(Text.c_str()));
    Platform::ProcessMessages();
}

struct MainWindowEvents : apptest::TAppFixture {};

// What the settings restore under the main window's name.
struct TStoredPlacement final : IPXPlacedForm {
    TPXFormPlacement Placement;
    UnicodeString GetFormName() override { return u"PXMainForm"; }
    TPXFormPlacement GetPlacement() override { return Placement; }
    void SetPlacement(const TPXFormPlacement& Value) override { Placement = Value; }
};

} // namespace

TEST_F(MainWindowEvents, LinkTextsOpenOptionPagesOrSayTheyCannotBeHandled) {
    TPXMainForm Form;
    std::vector<int32_t> Pages;
    Form.Hooks().OptionsPageCount = 8;
    Form.Hooks().ShowOptionsDialog = [&Pages](int32_t Page) {
        Pages.push_back(Page);
        return false;
    };
    SendLink(Form, u"1,3");
    SendLink(Form, u"1,99");
    SendLink(Form, u"1");
    EXPECT_EQ(Pages, (std::vector<int32_t>{3, 0, 0}));
    SendLink(Form, u"7,2");
    SendLink(Form, u"9");
    EXPECT_TRUE(log.Contains(u"Unable to process LinkID(7), Option(2)"));
    EXPECT_TRUE(log.Contains(u"Unable to process LinkID(9), Option(0)"));
    // Bad texts: no crash, the fields that are not numbers read as 0.
    Pages.clear();
    const std::u16string Long(64 * 1024, u'7');
    for (const std::u16string& Text :
         {std::u16string(), std::u16string(u","), std::u16string(u"a,b"), std::u16string(u"1,"), std::u16string(u",3"),
          std::u16string(u"99999999999,1"), std::u16string(u"-1,-1"), Long})
        SendLink(Form, Text);
    Send(Form, VAQ_WM_PX5MAIN_LINK_TEXT, 0);
    Platform::ProcessMessages();
    EXPECT_EQ(Pages, (std::vector<int32_t>{0}));
    EXPECT_TRUE(log.Contains(u"Unable to process LinkID(0), Option(3)"));
    EXPECT_TRUE(log.Contains(u"Unable to process LinkID(4294967295), Option(4294967295)"));
}

TEST_F(MainWindowEvents, MessagesOfTheCacheReimportTopicAndFittingAreAnswered) {
    TPXMainForm Form;
    bool ClearWorks = true;
    Form.Hooks().ClearImageCache = [&ClearWorks] { return ClearWorks; };
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_HWDB_CACHE, 1), 100);
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_HWDB_CACHE, 2), 100);
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_HWDB_CACHE, 3), 100);
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_HWDB_CACHE, 4), 101);
    ClearWorks = false;
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_HWDB_CACHE, 2), 101);

    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_REIMPORT_HWDB, 0), 0);
    int Reimports = 0;
    Form.Hooks().ReimportHWDB = [&Reimports] { return ++Reimports > 0; };
    EXPECT_EQ(Send(Form, VAQ_WM_PX5MAIN_REIMPORT_HWDB, 0), 1);
    EXPECT_EQ(Reimports, 1);

    int Active = 0;
    int Other = 0;
    Form.Hooks().ActiveFrame = [&Active]() -> void* { return &Active; };
    Form.Hooks().TopicText = [](void*) { return UnicodeString(u"Console 1"); };
    auto* Label = Form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"));
    Send(Form, VAQ_WM_FRAME_TOPIC_CHANGED, reinterpret_cast<WPARAM>(&Other));
    EXPECT_EQ(Label->text(), QStringLiteral("NO EDIT"));
    Send(Form, VAQ_WM_FRAME_TOPIC_CHANGED, reinterpret_cast<WPARAM>(&Active));
    EXPECT_EQ(Label->text(), QStringLiteral("Console 1"));

    const int32_t Fitting[] = {0, 4, 0};
    const int32_t Other3[] = {0, 3, 0};
    Send(Form, Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY, reinterpret_cast<WPARAM>(Other3));
    Send(Form, Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY, 0);
    EXPECT_EQ(Form.FittingBarUpdates(), 0);
    Send(Form, Vaqapp::VAQ_WM_PX5APP_FITTING_NOTIFY, reinterpret_cast<WPARAM>(Fitting));
    EXPECT_EQ(Form.FittingBarUpdates(), 1);

    // The current objects: none selected gives two empty slots.
    int Marker = 0;
    void* Slots[2] = {&Marker, &Marker};
    Send(Form, Vaqapp::VAQ_WM_PX5MAIN_CURRENT_OBJECT, reinterpret_cast<WPARAM>(&Slots[0]),
         reinterpret_cast<LPARAM>(&Slots[1]));
    EXPECT_EQ(Slots[0], nullptr);
    EXPECT_EQ(Slots[1], nullptr);
}

TEST_F(MainWindowEvents, ProjectChangeControlAnswersAndAProgressHoldsCommandsAndTheClose) {
    TPXMainForm Form;
    struct TCase {
        int32_t Kind;
        LRESULT Answer;
    };
    for (const TCase Case : {TCase{1, 50}, TCase{2, 103}, TCase{3, 50}, TCase{5, 102}})
        EXPECT_EQ(Form.OnProjectChangeControl(Case.Kind), Case.Answer);
    EXPECT_EQ(Form.FittingBarUpdates(), 2);

    Form.BeginProgress(u"x", true);
    EXPECT_TRUE(Form.IsBusy());
    for (const char16_t* Name : {u"TransferLoadToDevice", u"TransferLoadToDeviceForced", u"TransferLoadFromDevice"})
        EXPECT_FALSE(Form.Action(Name)->Enabled);
    // Project commands do nothing during the operation; a close asked for waits for its end.
    int Opens = 0;
    ASSERT_TRUE(Form.SetProjectCommand(u"FileOpen", [&Opens] { ++Opens; }));
    Form.show();
    Form.Action(u"FileOpen")->Execute();
    EXPECT_EQ(Opens, 0);
    Form.Action(u"FileExit")->Execute();
    EXPECT_FALSE(Form.close());
    EXPECT_TRUE(Form.isVisible());
    Form.LoadProgress(false, 1000, 10);
    Form.LoadProgress(false, 1000, 5);
    EXPECT_GE(Form.Progress()->LastProgressValue(), 10);
    Form.EndProgress();
    EXPECT_FALSE(Form.IsBusy());
    ASSERT_TRUE(qttest::ProcessUntil([&] { return !Form.isVisible(); }));
    Form.Action(u"FileOpen")->Execute();
    EXPECT_EQ(Opens, 1);
}

// Events are handled on the first and last call of a progress and between at most every 20 ms of the message
// clock; the shown position only grows.
TEST_F(MainWindowEvents, LoadProgressHandlesEventsAtMostEvery20ms) {
    struct TCounter : QObject {
        int Handled = 0;
        bool event(QEvent* Event) override {
            if (Event->type() != QEvent::User)
                return QObject::event(Event);
            ++Handled;
            return true;
        }
    } Counter;
    std::atomic<int64_t> Now{1000};
    Platform::SetMessageClock([&Now] { return Now.load(); });
    TPXMainForm Form;
    Form.BeginProgress(u"x", true);
    // Each call finds one event waiting; it is handled only when the call handles events.
    const auto Call = [&](int64_t Position) {
        QCoreApplication::postEvent(&Counter, new QEvent(QEvent::User));
        const int Before = Counter.Handled;
        Form.LoadProgress(false, 100, Position);
        return Counter.Handled > Before;
    };
    EXPECT_TRUE(Call(1));
    Now += 5;
    EXPECT_FALSE(Call(2));
    Now += 14;
    EXPECT_FALSE(Call(3));
    Now += 1;
    EXPECT_TRUE(Call(40));
    Now += 1;
    EXPECT_FALSE(Call(30));
    EXPECT_EQ(Form.Progress()->LastProgressValue(), 40);
    EXPECT_TRUE(Call(100));
    Form.EndProgress();
    QCoreApplication::sendPostedEvents(&Counter);
    Platform::SetMessageClock(nullptr);
}

// The start with the application object: the marks in order, the devices frame registered, the screens logged,
// the settings applied; the clean-up saves the placement.
TEST_F(MainWindowEvents, TheStartMarksRegistersLogsAndAppliesTheSettings) {
    apptest::TWatchdog Watchdog;
    Vaqforms_ns::TVAQFakeScreens Screens({{0, 0, 1920, 1080}});
    TPXMainForm Form;
    Form.SetScreens(&Screens);
    int Frees = 0;
    Form.Hooks().FreeViews = [&Frees](bool Keep) { Frees += Keep ? 100 : 1; };
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        Form.FinishStart();
        EXPECT_EQ(Form.StartMarks(),
                  (std::vector<UnicodeString>{u"TPX5App::Start()", u"FPX5App->StartUp()",
                                              u"FPX5App->GetConfig().Load()", u"OnOptionsChanged(NULL)"}));
        TPXFrameInfo Info;
        EXPECT_TRUE(App.GetGUIEditorInfo(u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}", Info));
        EXPECT_EQ(Frees, 1);
        App.GetSettings()->SetSettings(u"AutoSaveInterval", 5);
        App.GetSettings()->SetSettings(u"AutoSave", 1);
        Form.OnOptionsChanged();
        EXPECT_EQ(Form.AutoSaveInterval(), 300000);
        EXPECT_TRUE(Form.AutoSaveActive());
        // An interval of 0 or less never makes a timer that saves continuously.
        if (App.GetSettings()->SetSettings(u"AutoSaveInterval", 0)) {
            Form.OnOptionsChanged();
            EXPECT_EQ(Form.AutoSaveInterval(), 60000);
        }
        App.GetSettings()->SetSettings(u"AutoSave", 0);
        Form.OnOptionsChanged();
        EXPECT_FALSE(Form.AutoSaveActive());
        Form.UpdateStatus();
        EXPECT_EQ(Form.StatusText(1), QString());
        Form.FormShow();
        Form.setGeometry(300, 200, 1000, 700);
        const int32_t Changes = App.GetProjectChangeDepth();
        Frees = 0;
        Form.CleanUp();
        // The views are freed, the project change is begun at the application window, the placement is kept.
        EXPECT_EQ(Frees, 1);
        EXPECT_EQ(App.GetProjectChangeDepth(), Changes + 1);
        TStoredPlacement Stored;
        App.GetSettings()->RestoreFormPlacement(Stored, 1, 1, 0, 0);
        EXPECT_EQ(Stored.Placement.Left, 300);
        EXPECT_EQ(Stored.Placement.Top, 200);
        return 0;
    });
    EXPECT_EQ(Code, 0);
    EXPECT_TRUE(log.Contains(u"Screen size: 1920x1080"));
    EXPECT_TRUE(log.Contains(u"Monitor 0 (prim.), Rect = (0, 0):(1920, 1080)"));
}

} // namespace mainwindoweventstests

namespace mainwindoweventstests {

// The settings reach the project manager and the renderer; the status shows a modified project; a delete's end
// clears the windows outside the controllers, other states and actions change nothing; an exception while a
// progress handles events is logged and goes no further.
TEST_F(MainWindowEvents, SettingsStatusActionStatesAndAFailingEventHandler) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    int Clears = 0;
    Form.Hooks().DeinitNoneControllerGUIControls = [&Clears] { ++Clears; };
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        // The renderer runs before the settings are first applied (the window asks for it once).
        Vaqapp::IVAQAppService* Renderer = App.QueryService(Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID(), true);
        auto* OpenGL = dynamic_cast<Vaqsvc_ogl::IVAQServiceOpenGL*>(Renderer);
        EXPECT_NE(OpenGL, nullptr);
        Form.FinishStart();
        TPXConfig& Settings = *App.GetSettings();
        Settings.SetSettings(u"BackupLevels", 4);
        Settings.SetSettings(u"RenderSoftware", 1);
        Settings.SetBackupDir(u"/srv/backups");
        Form.OnOptionsChanged();
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        if (Manager == nullptr) {
            ADD_FAILURE() << "no project manager";
            return 1;
        }
        EXPECT_EQ(Manager->GetBackupCount(), 4);
        EXPECT_EQ(Manager->GetBackupFolder(u"/x/a.vp10"), u"/srv/backups");
        if (OpenGL != nullptr) {
            EXPECT_EQ(OpenGL->GetOptions(1u), 1u);
        }

        Form.UpdateStatus();
        EXPECT_EQ(Form.StatusText(1), QString());
        Manager->MarkModified();
        Form.UpdateStatus();
        EXPECT_EQ(Form.StatusText(1), QStringLiteral("Project modified"));
        EXPECT_EQ(Form.StatusText(2), QString()) << "the data set in use is the newest";

        struct TState {
            WPARAM Action;
            LPARAM State;
            int Clears;
        };
        for (const TState State : {TState{7, 2, 1}, TState{7, 1, 0}, TState{7, 3, 0}, TState{105, 2, 0}}) {
            Clears = 0;
            ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_EC_ACTION_STATE, State.Action, State.State);
            EXPECT_EQ(Clears, State.Clears) << State.Action << " " << State.State;
        }

        struct TThrower : QObject {
            bool event(QEvent* Event) override {
                if (Event->type() != QEvent::User)
                    return QObject::event(Event);
                throw std::runtime_error("handler failed");
            }
        } Thrower;
        Form.BeginProgress(u"x", true);
        QCoreApplication::postEvent(&Thrower, new QEvent(QEvent::User));
        EXPECT_NO_THROW(Form.LoadProgress(false, 10, 1));
        Form.EndProgress();
        EXPECT_TRUE(log.Contains(u"Exception caught while Application->ProcessMessages()!"));
        Form.CleanUp();
        if (Renderer != nullptr)
            App.ReleaseService(Renderer, Vaqsvc_ogl::IVAQServiceOpenGL::GetServiceID());
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace mainwindoweventstests

namespace mainwindoweventstests {

// A project on a data set below the newest of the hardware database is told so in the status bar; on the newest
// it is not.
TEST_F(MainWindowEvents, TheStatusTellsOfANewerHardwareDataSet) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App&) {
        vaqtest::THWDBSandbox Hardware;
        for (const char* Version : {"0x08010000", "0x08020000"})
            EXPECT_TRUE(Hardware.Import(
                {{"master.xml", std::string("<HARDWARE><INFO Version=\"") + Version + "\"/></HARDWARE>"}}));
        // The port the project's hardware record selects its data set with.
        Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
        if (Port == nullptr) {
            ADD_FAILURE() << "no hardware database port";
            return 1;
        }
        EXPECT_EQ(Port->GetNewestVersion(), 0x08020000u);
        struct TCase {
            uint32_t Selected;
            const char* Text;
        };
        for (const TCase& Case : {TCase{0x08010000, "Updated hardware info available"}, TCase{0x08020000, ""}}) {
            EXPECT_TRUE(Port->SelectVersion(Case.Selected));
            Form.UpdateStatus();
            EXPECT_EQ(Form.StatusText(2).toStdString(), Case.Text) << std::hex << Case.Selected;
        }
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

// While an object is written the progress runs against the total of the save's analysis (its objects, containers
// with elements and visited empty containers); a read, or a call without a filter, keeps the total it gives.
TEST_F(MainWindowEvents, AWriteReportsAgainstTheTotalOfTheAnalysis) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IPXManagedProject* Project = Manager != nullptr ? Manager->GetActiveProject() : nullptr;
        if (Project == nullptr) {
            ADD_FAILURE() << "no project";
            return 1;
        }
        Bo_ns::TAnalyseFilter Analysis(Bo_ns::bfsWriting);
        Analysis.Write(u"Save project, analyze", Project->AsBO());
        Bo_ns::TResultAnaFilter Result;
        Analysis.GetResultCopy(Result);
        const int32_t Sum = static_cast<int32_t>(Result[1] + Result[3] + Result[4]);
        EXPECT_GT(Sum, 0);
        Form.SetAnalysis(Result);

        Form.BeginProgress(u"Save project", true);
        const auto Maximum = [&Form] {
            const Vaqinfo_ns::TOpmTreeTask* Task = Form.Progress()->Form()->MonBar()->Model().GetCurrentTask();
            return Task != nullptr ? Task->Max : -1;
        };
        EXPECT_EQ(Maximum(), 1000);
        // A real write of the project: each of its reports (total 0, the objects written) shows the analysis total.
        std::vector<int32_t> Shown;
        Platform::TMemoryStream Stream;
        Bo_ns::TBinaryFilter Writer(&Stream, Bo_ns::bffNoStreamHeader, nullptr);
        Writer.SetProgressCallback(
            [&](Bo_ns::TBlockFilter* Sender, int64_t Total, int64_t Done) {
                Form.LoadProgress(Sender, Total, Done);
                Shown.push_back(Maximum());
            },
            0);
        Writer.Write(u"Save project", Project->AsBO());
        for (const int32_t Max : Shown)
            EXPECT_EQ(Max, Sum);
        // The analysis filter is in the writing state too; a reading one and no filter keep their totals.
        Form.LoadProgress(&Analysis, 0, 3);
        EXPECT_EQ(Maximum(), Sum);
        Bo_ns::TAnalyseFilter Reading(Bo_ns::bfsReading);
        Form.LoadProgress(&Reading, 500, 4);
        EXPECT_EQ(Maximum(), 500);
        Form.LoadProgress(static_cast<Bo_ns::TBlockFilter*>(nullptr), 600, 5);
        EXPECT_EQ(Maximum(), 600);
        Form.EndProgress();
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

// The window asks for the renderer once, when the settings are first applied, and the clean-up gives it back.
TEST_F(MainWindowEvents, TheCleanUpReleasesTheRendererService) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
        const auto References = [&App] {
            for (const Vaqapp::TVAQAppServiceInfo& Info : App.GetServiceInfos())
                if (Info.Name != nullptr && std::u16string_view(Info.Name) == u"VAQSvcOpenGL")
                    return Info.RefCount;
            return -1;
        };
        const int32_t Before = References();
        EXPECT_GE(Before, 0) << "the renderer is registered";
        Form.FinishStart();
        EXPECT_EQ(References(), Before + 1);
        Form.OnOptionsChanged();
        EXPECT_EQ(References(), Before + 1) << "asked for once";
        Form.CleanUp();
        EXPECT_EQ(References(), Before);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace mainwindoweventstests
