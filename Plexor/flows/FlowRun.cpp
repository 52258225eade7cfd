// The flow suite's starts of the program: a child process per start, the program's own start function, the script
// on its window, and a watchdog on each run.
#include "FlowRun.h"

#include "FlowDriver.h"

#include "Platform/Registry.h"
#include "Plexor/PlexorMain.h"
#include "Shared/Services/VAQAppBase.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef FLOW_SCREENSHOTS
#define FLOW_SCREENSHOTS "screenshots/flows"
#endif

namespace flows {

namespace {

// What the child's start routine needs: set before the program starts, in the child only.
struct TChildScript {
    const std::function<void(TFlowDriver&)>* Script = nullptr;
    std::string Name;
    std::filesystem::path FailureFile;
    int Seconds = 120;
};
TChildScript ChildScript;

std::string OneLine(std::string Text) {
    for (char& C : Text)
        if (C == '\n')
            C = ' ';
    return Text;
}

// What the script found: a failure per line, and the kept values as "=<name>=<value>" lines.
void WriteFailures(const TFlowDriver& Driver) {
    std::ofstream Out(ChildScript.FailureFile, std::ios::app);
    for (const std::string& Line : Driver.Failures())
        Out << OneLine(Line) << '\n';
    for (const auto& [Name, Value] : Driver.Kept())
        Out << '=' << Name << '=' << OneLine(Value) << '\n';
}

// Runs once the program's application object exists: waits for the main window to show inside the program's own
// loop, then runs the script on it.
void StartScript() {
    // Shortly before the watchdog would end the run: what the program shows then is the failure, with a picture.
    auto* Stuck = new QTimer(qApp);
    Stuck->setSingleShot(true);
    QObject::connect(Stuck, &QTimer::timeout, qApp, [] {
        std::string What = "the program was stuck";
        if (QWidget* Modal = QApplication::activeModalWidget()) {
            What += " with \"" + Modal->windowTitle().toStdString() + "\" (" + Modal->objectName().toStdString() +
                    ") showing";
            for (QLabel* Label : Modal->findChildren<QLabel*>())
                if (!Label->text().isEmpty())
                    What += ": " + Label->text().toStdString();
        }
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* Window = qobject_cast<QMainWindow*>(Top)) {
                TFlowDriver Driver(*Window, ChildScript.Name, ScreenshotFolder());
                Driver.Screenshot(QStringLiteral("stuck"));
                Driver.Fail(What);
                WriteFailures(Driver);
                std::fflush(nullptr);
                ::_exit(4);
            }
    });
    Stuck->start(std::max(1, ChildScript.Seconds - 5) * 1000);
    auto* Poll = new QTimer(qApp);
    Poll->setInterval(20);
    QObject::connect(Poll, &QTimer::timeout, qApp, [Poll] {
        if (QThread::currentThread()->loopLevel() < 1)
            return;
        QMainWindow* Main = nullptr;
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* Window = qobject_cast<QMainWindow*>(Top); Window != nullptr && Window->isVisible())
                Main = Window;
        if (Main == nullptr)
            return;
        Poll->stop();
        Poll->deleteLater();
        TFlowDriver Driver(*Main, ChildScript.Name, ScreenshotFolder());
        try {
            (*ChildScript.Script)(Driver);
        } catch (const std::exception& Error) {
            Driver.Fail(std::string("the flow stopped: ") + Error.what());
        }
        Driver.AllDialogsCame("at the end of the flow");
        if (Main->isVisible()) {
            Driver.Fail("the flow ended with the window still open");
            WriteFailures(Driver);
            QCoreApplication::exit(3);
            return;
        }
        WriteFailures(Driver);
    });
    Poll->start();
}

std::string ReadFile(const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

void SetEnvironment(const std::filesystem::path& Dir) {
    for (const char* Name : {"home", "config", "state", "data", "cache", "run", "settings", "log", "files"})
        std::filesystem::create_directories(Dir / Name);
    std::filesystem::permissions(Dir / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const auto Set = [&Dir](const char* Variable, const char* Folder) {
        ::setenv(Variable, (Dir / Folder).c_str(), 1);
    };
    Set("HOME", "home");
    Set("XDG_CONFIG_HOME", "config");
    Set("XDG_STATE_HOME", "state");
    Set("XDG_DATA_HOME", "data");
    Set("XDG_CACHE_HOME", "cache");
    Set("XDG_RUNTIME_DIR", "run");
    Set("VAQ_SETTINGS_DIR", "settings");
    Set("VAQ_LOG_DIR", "log");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* Variable : {"DISPLAY", "WAYLAND_DISPLAY", "VAQ_TEST_MODE", "VAQ_DATA_DIR", "VAQ_DEBUG_OUTPUT"})
        ::unsetenv(Variable);
}

} // namespace

std::filesystem::path ScreenshotFolder() {
    return std::filesystem::path(FLOW_SCREENSHOTS);
}

std::string TFlowResult::Describe() const {
    std::string Text;
    if (TimedOut)
        Text += "the run did not end in time (the watchdog ended it)\n";
    for (const std::string& Failure : Failures)
        Text += "  - " + Failure + "\n";
    Text += "exit code " + std::to_string(ExitCode) + "\n";
    const std::string Tail = Err.size() > 2000 ? Err.substr(Err.size() - 2000) : Err;
    if (!Tail.empty())
        Text += "standard error:\n" + Tail;
    return Text;
}

std::string TFlowResult::Value(const std::string& Name) const {
    const auto Found = Kept.find(Name);
    return Found != Kept.end() ? Found->second : std::string();
}

std::vector<std::string> TFlowResult::List(const std::string& Name) const {
    std::vector<std::string> Items;
    const std::string Text = Value(Name);
    if (Text.empty())
        return Items;
    size_t Start = 0;
    for (size_t Split; (Split = Text.find('\x1f', Start)) != std::string::npos; Start = Split + 1)
        Items.push_back(Text.substr(Start, Split - Start));
    Items.push_back(Text.substr(Start));
    return Items;
}

TFlowSession::TFlowSession(std::string Name) : FName(std::move(Name)) {
    std::string Template = (std::filesystem::temp_directory_path() / "plexor-flow-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr)
        throw std::runtime_error("cannot make the flow's folder");
    FDir = Template;
    std::filesystem::create_directories(Files());
}

TFlowSession::~TFlowSession() {
    // A developer looking into a flow keeps its folder with FLOW_KEEP=1.
    if (const char* Keep = std::getenv("FLOW_KEEP"); Keep != nullptr && std::string(Keep) == "1") {
        std::fprintf(stderr, "flow folder kept: %s\n", FDir.c_str());
        return;
    }
    std::error_code Ignored;
    std::filesystem::remove_all(FDir, Ignored);
}

TFlowResult TFlowSession::Run(const std::vector<std::string>& Args, const std::function<void(TFlowDriver&)>& Script,
                              int Seconds) {
    const int Number = ++FRuns;
    const std::filesystem::path Out = FDir / ("run-" + std::to_string(Number) + ".out");
    const std::filesystem::path Err = FDir / ("run-" + std::to_string(Number) + ".err");
    const std::filesystem::path Failures = FDir / ("run-" + std::to_string(Number) + ".failures");
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child < 0)
        throw std::runtime_error("cannot start the program");
    if (Child == 0) {
        SetEnvironment(FDir);
        if (::chdir(Files().c_str()) != 0)
            ::_exit(120);
        const int OutFd = ::open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int ErrFd = ::open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (OutFd < 0 || ErrFd < 0 || ::dup2(OutFd, 1) < 0 || ::dup2(ErrFd, 2) < 0)
            ::_exit(121);
        const int NullFd = ::open("/dev/null", O_RDONLY);
        if (NullFd >= 0)
            ::dup2(NullFd, 0);
        ChildScript.Script = Script ? &Script : nullptr;
        ChildScript.Name = FName;
        ChildScript.FailureFile = Failures;
        ChildScript.Seconds = Seconds;
        if (ChildScript.Script != nullptr)
            qAddPreRoutine(StartScript);
        std::vector<std::string> Words{"Plexor"};
        Words.insert(Words.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        for (std::string& Word : Words)
            Argv.push_back(Word.data());
        Argv.push_back(nullptr);
        const int Code = Plexor_ns::PlexorMain(static_cast<int>(Words.size()), Argv.data());
        std::fflush(nullptr);
        ::_exit(Code);
    }
    TFlowResult Result;
    const int Watch = static_cast<int>(::syscall(SYS_pidfd_open, Child, 0));
    bool Ended = false;
    if (Watch >= 0) {
        pollfd Wait{Watch, POLLIN, 0};
        int Ready;
        do
            Ready = ::poll(&Wait, 1, Seconds * 1000);
        while (Ready < 0 && errno == EINTR);
        Ended = Ready > 0;
        ::close(Watch);
    }
    if (!Ended) {
        Result.TimedOut = true;
        ::kill(Child, SIGKILL);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    if (WIFSIGNALED(Status))
        Result.Failures.push_back("the program died of signal " + std::to_string(WTERMSIG(Status)));
    Result.Out = ReadFile(Out);
    Result.Err = ReadFile(Err);
    std::istringstream Lines(ReadFile(Failures));
    for (std::string Line; std::getline(Lines, Line);) {
        if (Line.empty())
            continue;
        if (Line[0] == '=') {
            const size_t Split = Line.find('=', 1);
            if (Split != std::string::npos) {
                Result.Kept[Line.substr(1, Split - 1)] = Line.substr(Split + 1);
                continue;
            }
        }
        Result.Failures.push_back(Line);
    }
    return Result;
}

TFlowResult TFlowSession::RunBatch(const std::vector<std::string>& Args, int Seconds) {
    return Run(Args, {}, Seconds);
}

std::vector<std::string> TFlowSession::DevicesInFile(const std::filesystem::path& File) {
    const TFlowResult Report = RunBatch({"/dsp-dump", "/load", File.string()});
    std::vector<std::string> Devices;
    std::istringstream Lines(Report.Out);
    // Each device the report names (a console with its fitting, or one left out with the reason) heads its block as
    // "[<name>]".
    for (std::string Line; std::getline(Lines, Line);)
        if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']')
            Devices.push_back(Line.substr(1, Line.size() - 2));
    return Devices;
}

bool TFlowSession::UseFirstSpecialMode() {
    const std::string Settings = (FDir / "settings").string();
    const char* Before = std::getenv("VAQ_SETTINGS_DIR");
    const std::string Kept = Before != nullptr ? Before : "";
    ::setenv("VAQ_SETTINGS_DIR", Settings.c_str(), 1);
    bool Written = true;
    for (const Platform::TRegRoot Root : {Platform::TRegRoot::LocalMachine, Platform::TRegRoot::CurrentUser}) {
        Platform::TRegistry Store(Platform::TRegAccess::Full);
        Store.SetRootKey(Root);
        if (!Store.OpenKey(Vaqapp::kVAQModeKey, true))
            Written = false;
        else
            Store.WriteString(Root == Platform::TRegRoot::LocalMachine ? u"ModeCode1" : u"Flow", u"Flow");
    }
    if (Before != nullptr)
        ::setenv("VAQ_SETTINGS_DIR", Kept.c_str(), 1);
    else
        ::unsetenv("VAQ_SETTINGS_DIR");
    return Written;
}

} // namespace flows
