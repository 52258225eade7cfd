// The window mode of the program: the display check, the Qt start, the main window's start, show, loop and shutdown,
// and the close request on SIGINT and SIGTERM.
#include "PlexorWindowMode.h"

#include "CatalogForm.h"
#include "PXConfigDialog.h"
#include "PXFrameHost.h"
#include "PXHistoryForms.h"
#include "PXMainForm.h"
#include "PXNetDevicesDlg.h"
#include "PXPortsWindow.h"
#include "PXPotSourceWindow.h"
#include "PXPrintoutDlg.h"
#include "PXPrintoutPainters.h"
#include "PXTagEditFrame.h"
#include "PXTransfer.h"
#include "PXTreeFrame.h"
#include "PXXMLViewForm.h"

#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/Forms/VAQFormsStart.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/SplashScreenForm.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Plexor/CommandLine.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXDeviceDialogs.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Printout/DevicePrintouts.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace Plexor_ns {

namespace {

bool Named(const char* Variable) {
    const char* Value = std::getenv(Variable);
    return Value != nullptr && *Value != '\0';
}

// The last warning Qt gave while it opened the display: the reason a fatal message refers to.
std::string& DisplayReason() {
    static std::string Reason;
    return Reason;
}

// While the QApplication is made: a fatal message of Qt (the display could not be opened) ends the process with one
// line and the log flushed, before anything of the program was created.
void DisplayStartMessages(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    if (Type == QtWarningMsg || Type == QtCriticalMsg) {
        DisplayReason() = Text.toStdString();
        return;
    }
    if (Type != QtFatalMsg)
        return;
    const std::string Reason = DisplayReason().empty() ? Text.toStdString() : DisplayReason();
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot open the display: %s; start with --headless to work without a window\n",
                 Reason.c_str());
    std::fflush(stderr);
    Vaqinfo_ns::InfoFormatter().Stop();
    std::_Exit(EXIT_FAILURE);
}

// The window mode's application: an exception that leaves a handler stops here and goes to the application object's
// exception handler (its error box); Qt's event handling never sees it.
class TPXApplication final : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(std::exception_ptr)> OnException;

    bool notify(QObject* Receiver, QEvent* Event) override {
        try {
            return QApplication::notify(Receiver, Event);
        } catch (...) {
            if (OnException)
                OnException(std::current_exception());
            else
                VAQLog(0x105, u"An exception left an event handler before the application started");
            return false;
        }
    }
};

// While the window runs: Qt's messages go to the log; a fatal one is said on standard error as well.
void RunningMessages(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    VAQLog(0x105, u"Qt: %s", Vaqforms_ns::FromQString(Text));
    if (Type == QtFatalMsg) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", Text.toStdString().c_str());
        Vaqinfo_ns::InfoFormatter().Stop();
        std::abort();
    }
}

// SIGINT and SIGTERM write a byte into the pipe; the loop reads it and asks the main window to close.
int SignalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = ::write(SignalPipe[1], &Byte, 1);
}

// While it lives, SIGINT and SIGTERM ask the window to close once Qt's loop runs (also when they come before).
class TCloseOnSignals {
public:
    explicit TCloseOnSignals(QWidget& Window) {
        if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        FNotifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &Window, [&Window] {
            char Bytes[16];
            while (::read(SignalPipe[0], Bytes, sizeof Bytes) > 0) {
            }
            Window.close();
        });
        struct sigaction Action {};
        Action.sa_handler = OnSignal;
        sigemptyset(&Action.sa_mask);
        ::sigaction(SIGINT, &Action, &FOldInt);
        ::sigaction(SIGTERM, &Action, &FOldTerm);
    }
    ~TCloseOnSignals() {
        if (!FNotifier)
            return;
        ::sigaction(SIGINT, &FOldInt, nullptr);
        ::sigaction(SIGTERM, &FOldTerm, nullptr);
        FNotifier.reset();
        ::close(SignalPipe[0]);
        ::close(SignalPipe[1]);
        SignalPipe[0] = SignalPipe[1] = -1;
    }
    TCloseOnSignals(const TCloseOnSignals&) = delete;
    TCloseOnSignals& operator=(const TCloseOnSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> FNotifier;
    struct sigaction FOldInt {};
    struct sigaction FOldTerm {};
};

} // namespace

bool DisplayNamed() {
    return Named("QT_QPA_PLATFORM") || Named("WAYLAND_DISPLAY") || Named("DISPLAY");
}

bool WantsWindow(const TStartCommand& Command) {
    return !Command.Batch && !Command.Headless && DisplayNamed();
}

void AddWindowRegistrations(TApplicationHooks& Hooks) {
    // The printouts of the unit I/O lists, which the print dialog runs.
    Plexor_ns::RegisterUnitIOLists();
    // Key labels, layouts, pinouts and the talkback matrix.
    Plexor_ns::RegisterDevicePrintouts();
    Hooks.RegisterStandardEditorKinds = [] { Vaqobjecteditor_ns::RegisterStandardEditors(); };
    Hooks.RegisterProjectEditorKinds = [] { Vaqobjecteditor_ns::RegisterProductEditors(); };
}

int RunWindowProgram(int& Argc, char** Argv, const UnicodeString& ProjectPath) {
    const QtMessageHandler Previous = qInstallMessageHandler(DisplayStartMessages);
    TPXApplication Application(Argc, Argv);
    qInstallMessageHandler(RunningMessages);
    // The key face drawer and the unit painter's visualizer, before the window layer.
    Pxd_ns::StartPXControls();
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    Vaqforms_ns::StartWindowServices();
    // The web service shows its catalogue in the catalogue window, after the message host is there.
    InstallCatalogueWindowHost();

    int ExitCode = 0;
    {
        TPXMainForm Form;
        // The editing area: the frame hooks of the window.
        TPXFrameHost FrameHost(Form);
        const TCloseOnSignals CloseOnSignals(Form);
        // The splash window on top while the application starts; a program without its picture starts without it.
        std::unique_ptr<Vaqdialogs_ns::TSplashScreenForm> Splash;
        try {
            Splash = std::make_unique<Vaqdialogs_ns::TSplashScreenForm>();
            Splash->show();
            QApplication::processEvents();
        } catch (const std::exception& Error) {
            VAQLog(0x105, u"The splash window cannot be shown: %s", UnicodeString::FromUtf8(Error.what()));
        }
        TApplicationHooks Hooks;
        Hooks.TerminalMessages = false;
        AddWindowRegistrations(Hooks);
        // StartPXControls set the window layer's ports above.
        Hooks.WindowPorts = true;
        // The network device list and its dialogs, for the transfers, while the application runs.
        std::unique_ptr<TPXNetDevices> NetDevices;
        // The controllers reach the device dialogs through them (a Lua script's send).
        std::unique_ptr<TPXDeviceDialogs> DeviceDialogs;
        Hooks.BeforeStart = [&Form, &Application, &NetDevices, &DeviceDialogs](TPX5App& App) {
            Application.OnException = [&App](std::exception_ptr Exception) {
                App.HandleException(nullptr, u"QApplication", Exception);
            };
            NetDevices = std::make_unique<TPXNetDevices>(&App);
            App.SetNetDevices(NetDevices.get());
            DeviceDialogs = std::make_unique<TPXDeviceDialogs>(NetDevices.get());
            Pxd_ns::SetECDeviceDialogs(DeviceDialogs.get());
            Form.StartPlexor(App);
        };
        // Also when the loop never ran (the project manager did not start): the window lets go of the application
        // before it goes.
        Hooks.BeforeShutdown = [&Form, &FrameHost, &Application, &NetDevices, &DeviceDialogs](TPX5App& App) {
            if (Pxd_ns::GetECDeviceDialogs() == DeviceDialogs.get())
                Pxd_ns::SetECDeviceDialogs(nullptr);
            DeviceDialogs.reset();
            App.SetNetDevices(nullptr);
            NetDevices.reset();
            FrameHost.RegisterToolTabs(false);
            UninstallDevicePrintouts();
            Form.CleanUp();
            Application.OnException = nullptr;
        };
        ExitCode = WithApplication(
            ProjectPath,
            [&](TPX5App& App) {
                // A start project that could not be opened is told; the window shows the new project instead.
                ReportStartProject(App, ProjectPath);
                std::fflush(stdout);
                Form.FinishStart();
                // The tool windows of the program come after the application started, before the window shows.
                InstallProjectViewWindows(Form);
                InstallDiaryCommand(Form);
                InstallXMLView(Form);
                InstallConfigDialog(Form);
                InstallPrintoutDialog(Form);
                InstallDevicePrintouts(Form);
                InstallTransfers(Form);
                InstallPotSourceWindow();
                InstallTagEditWindow();
                Editorframes_ns::RegisterEditorFramesWindows(
                    [](const UnicodeString& Name, TPXToolWindowFactory Factory) {
                        WindowRegistry().Register(Name, std::move(Factory));
                    });
                InstallPortsWindow();
                Form.CreateToolWindows();
                InstallTreeFrame(Form);
                FrameHost.RegisterToolTabs(true);
                if (Splash)
                    Splash->hide();
                Form.FormShow();
                Splash.reset();
                // A crashed run's recovery file of the start's project (or of a project never saved) is offered
                // over the shown window, before the first auto-save could renew it.
                Form.ScheduleStartRecoveryOffer(ProjectPath);

                const int LoopCode = QApplication::exec();
                Form.hide();
                return LoopCode;
            },
            true, Hooks);
    }
    RemoveCatalogueWindowHost();
    Vaqforms_ns::StopWindowServices();
    Basecontrol::StopWindowLayer();
    Pxd_ns::StopPXControls();
    qInstallMessageHandler(Previous);
    return ExitCode;
}

} // namespace Plexor_ns
