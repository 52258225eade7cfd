// Benchmarks of the window services: the idle pass of the action binding over a controller's 60 bound actions whose
// state did not change, against calling their 60 update handlers alone (the controller's list pass), interleaved; the
// pass must send no Qt change signal. With the program's windows also: opening the large project (65,000 objects)
// with the main window's progress callback against the same open with an empty callback (target: within 1.05x), and
// the start to the shown main window with the sample against the headless start with it (printed); a cached frame
// shown again against its own switching calls (target: within 1.2x), and 10,000 modification notices giving one
// message. The XML view's refresh of the large project (its write, the mark dropped, the text handed to a tree that
// parses it with pugixml) against writing with the XML filter and parsing the same text with pugixml (target: within
// 1.3x). The statistics table of 20 consoles with 3 mixers each against the same reads into a plain table (target:
// within 1.3x), and the diary window showing 10,000 entries against a QStandardItemModel of the same texts shown
// (target: within 2x).
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Platform/CustomAction.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#ifdef BENCH_MAIN_WINDOW
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "LargeProject.h"
#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorPorts.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXHistoryForms.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXStatsForm.h"
#include "Plexor/Windows/PXTreeFrame.h"
#include "Plexor/Windows/PXXMLViewForm.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"
#include "VAQPXLogic/PX/CtrlPXProjectTree.h"
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <array>
#include <pugixml.hpp>
#endif

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kActions = 60;

// A controller with 60 actions as the windows bind them: caption, hint, shortcut, enabled by the controller's set.
class TBenchController : public EC_ns::TVAQEditControllerBase {
public:
    TBenchController() : TVAQEditControllerBase(nullptr, nullptr) {
        for (int I = 0; I < kActions; ++I) {
            AddAction(
                200 + I, UnicodeString::FromUtf8("ECA_BENCH_" + std::to_string(I)),
                UnicodeString::FromUtf8("&Action number " + std::to_string(I)), [](Platform::TCustomAction*) {},
                I < 26 ? 0x4041u + static_cast<uint32_t>(I) : 0,
                u"Does the thing|Does the thing to the selected objects");
            if (I % 3 != 0)
                SetActionSet(EnabledActions(), {200 + I});
        }
    }
    uint32_t GetControllerKind() override { return 0x01120001; }
};

void BM_IdlePassOverSixtyActions(benchmark::State& State) {
    TBenchController Controller;
    Platform::TActionList& List = Controller.GetActionList();
    Vaqforms_ns::TVAQActionBinding Binding;
    std::vector<QAction*> Peers;
    for (size_t I = 0; I < List.Count(); ++I)
        Peers.push_back(Binding.Peer(List.At(I)));
    Binding.RegisterList(&List);
    Binding.UpdateActionsNow(); // the first pass copies everything
    uint64_t Changes = 0;
    QObject Counter;
    for (QAction* Peer : Peers)
        QObject::connect(Peer, &QAction::changed, &Counter, [&Changes] { ++Changes; });
    constexpr int kPasses = 100;
    BenchAlternate::Run(
        State, "idle pass / handlers",
        [&] {
            for (int I = 0; I < kPasses; ++I)
                Binding.UpdateActionsNow();
        },
        [&] {
            for (int I = 0; I < kPasses; ++I)
                List.UpdateActions();
        });
    const BenchAlternate::TPair& Pair = BenchAlternate::Pairs()["idle pass / handlers"];
    const double PerAction = 1e9 / (static_cast<double>(Pair.Rounds) * kPasses * kActions);
    State.counters["pass ns/action"] = Pair.Measured * PerAction;
    State.counters["handler ns/action"] = Pair.Baseline * PerAction;
    State.counters["changed signals"] = static_cast<double>(Changes);
    if (Changes != 0)
        State.SkipWithError("an idle pass without changes sent Qt change signals");
}
BENCHMARK(BM_IdlePassOverSixtyActions)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

#ifdef BENCH_MAIN_WINDOW

namespace fs = std::filesystem;

// Runs the step on the application started with the project (a new one for an empty name) and the main window's
// first steps; the window lets go of the application before it shuts down.
void WithStartedWindow(Plexor_ns::TPXMainForm& Form, const UnicodeString& Project,
                       const std::function<int(Plexor_ns::TPX5App&)>& Step) {
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    Hooks.BeforeStart = [&Form](Plexor_ns::TPX5App& App) { Form.StartPlexor(App); };
    Hooks.BeforeShutdown = [&Form](Plexor_ns::TPX5App&) { Form.CleanUp(); };
    Plexor_ns::WithApplication(Project, Step, false, Hooks);
}

// A folder of the run's own for the settings, the data and the generated project.
const fs::path& RunFolder() {
    static const fs::path Folder = [] {
        fs::path Made = fs::temp_directory_path() / ("bench_windows." + std::to_string(::getpid()));
        fs::create_directories(Made / "settings");
        setenv("VAQ_SETTINGS_DIR", (Made / "settings").c_str(), 1);
        return Made;
    }();
    return Folder;
}

// Opens the project through a manager set up as the program's, with the progress callback, and closes it.
void OpenLarge(const fs::path& File, const Pxd_ns::TPXProgressCallback& Progress) {
    auto Manager = BenchProject::MakeManager();
    if (!Manager->BeginOpenProject(UnicodeString::FromUtf8(File.string()), Progress))
        throw std::runtime_error("open: " + Manager->GetLastError().ToUtf8());
    Manager->FinishOpenProject(0);
    Manager->CloseProjects();
}

void BM_OpenLargeProjectWithTheWindowsProgress(benchmark::State& State) {
    BenchProject::RegisterClasses();
    const fs::path File = RunFolder() / "large.vp10";
    if (!fs::exists(File))
        BenchProject::Generate(File, 1);
    Plexor_ns::SetModelPorts();
    Plexor_ns::TPXMainForm Form;
    Form.BeginProgress(u"Open", true);
    int64_t Calls = 0;
    BenchAlternate::Run(
        State, "open with the window's progress / with an empty callback",
        [&] {
            OpenLarge(File, [&Form, &Calls](Bo_ns::TBlockFilter*, int64_t Total, int64_t Done) {
                ++Calls;
                Form.LoadProgress(false, Total, Done);
            });
        },
        [&] { OpenLarge(File, [](Bo_ns::TBlockFilter*, int64_t, int64_t) {}); });
    Form.EndProgress();
    Form.CleanUp();
    Plexor_ns::ClearModelPorts();
    State.counters["progress calls per open"] = static_cast<double>(Calls) / std::max<int64_t>(1, State.iterations());
}
BENCHMARK(BM_OpenLargeProjectWithTheWindowsProgress)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the start of the application with the sample to the shown main window, against the headless start to the
// opened sample; each side ends with its shutdown, which is not timed.
void BM_StartToTheShownWindow(benchmark::State& State) {
    RunFolder();
    using Clock = std::chrono::steady_clock;
    const UnicodeString Sample = UnicodeString::FromUtf8(BENCH_SAMPLE_FILE);
    double Window = 0, Headless = 0;
    for (auto _ : State) {
        double Shown = 0;
        Clock::time_point Start = Clock::now();
        {
            Plexor_ns::TPXMainForm Form;
            Plexor_ns::TApplicationHooks Hooks;
            Hooks.TerminalMessages = false;
            Hooks.BeforeStart = [&Form](Plexor_ns::TPX5App& App) { Form.StartPlexor(App); };
            Hooks.BeforeShutdown = [&Form](Plexor_ns::TPX5App&) { Form.CleanUp(); };
            Plexor_ns::WithApplication(
                Sample,
                [&](Plexor_ns::TPX5App&) {
                    Form.FinishStart();
                    Form.CreateToolWindows();
                    Form.FormShow();
                    QApplication::processEvents();
                    Shown = std::chrono::duration<double>(Clock::now() - Start).count();
                    return 0;
                },
                false, Hooks);
        }
        Start = Clock::now();
        Plexor_ns::TApplicationHooks Plain;
        Plain.TerminalMessages = false;
        Plexor_ns::WithApplication(
            Sample,
            [&](Plexor_ns::TPX5App&) {
                Headless += std::chrono::duration<double>(Clock::now() - Start).count();
                return 0;
            },
            false, Plain);
        Window += Shown;
        State.SetIterationTime(Shown);
    }
    const double Rounds = static_cast<double>(State.iterations());
    State.counters["window start ms"] = Window / Rounds * 1000;
    State.counters["headless start ms"] = Headless / Rounds * 1000;
    std::printf("Start with the sample: to the shown window %.1f ms, headless %.1f ms (%.2fx)\n",
                Window / Rounds * 1000, Headless / Rounds * 1000, Headless > 0 ? Window / Headless : 0.0);
}
BENCHMARK(BM_StartToTheShownWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame with the controllers of an editing frame (bound to it, switched on and off with it).
class TBenchFrame final : public Plexor_ns::TBaseFrame {
public:
    TBenchFrame() : TBaseFrame(nullptr, u"TWizardFrm") {
        for (auto& Controller : FControllers) {
            Controller = std::make_unique<TBenchFrameController>(&Container());
            Container().RegisterController(Controller.get());
        }
    }
    ~TBenchFrame() override {
        BeforeDestruction();
        for (auto& Controller : FControllers)
            Controller->SetContainer(nullptr);
    }
    void SelectObject(Bo_ns::IBlockObject* Object) override { FSelected = Object; }

private:
    class TBenchFrameController final : public EC_ns::TVAQEditControllerBase {
    public:
        explicit TBenchFrameController(EC_ns::IVAQEC_Container* Container)
            : TVAQEditControllerBase(Container, nullptr) {}
        uint32_t GetControllerKind() override { return 0x01120002; }
    };
    std::unique_ptr<TBenchFrameController> FControllers[8];
    Bo_ns::IBlockObject* FSelected = nullptr;
};

// An object of the networked console class and one below it: both show the wizard frame.
struct TBenchObject : Pxd_ns::TPXObject {
    explicit TBenchObject(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, Bo_ns::bofNoAutoAdd) {}
    explicit TBenchObject(const Bo_ns::TVAQClassID* ClassID)
        : TPXObject(nullptr, Bo_ns::GetConstantClassInfo(ClassID)) {}
};

// 1,000 selections alternating between two objects of one frame class (the cached frame reused) against calling
// DisableFrame, EnableFrame and SelectObject on the frame directly (target: within 1.2x).
void BM_FrameReuse(benchmark::State& State) {
    Plexor_ns::FrameClasses().Register(u"TWizardFrm", [](QWidget*) {
        auto* Frame = new TBenchFrame();
        Frame->AfterConstruction();
        return static_cast<Plexor_ns::TBaseFrame*>(Frame);
    });
    TBenchObject Device(&Pxd_ns::ClassID_TNetDevice);
    TBenchObject Unit(&Device);
    {
        Plexor_ns::TPXMainForm Form;
        Plexor_ns::TPXFrameHost Host(Form);
        Host.ShowFrame(&Device);
        Plexor_ns::TBaseFrame* Frame = Host.ActiveFrame();
        constexpr int kSelections = 1000;
        BenchAlternate::Run(
            State, "frame reuse / frame calls",
            [&] {
                for (int I = 0; I < kSelections; ++I)
                    Host.ShowFrame(I % 2 == 0 ? static_cast<Bo_ns::IBlockObject*>(&Unit) : &Device);
            },
            [&] {
                for (int I = 0; I < kSelections; ++I) {
                    Frame->DisableFrame();
                    Frame->EnableFrame();
                    Frame->SelectObject(I % 2 == 0 ? static_cast<Bo_ns::IBlockObject*>(&Unit) : &Device);
                }
            });
        if (Host.CachedCount() != 1 || Host.ActiveFrame() != Frame)
            State.SkipWithError("the frame was not reused");
    }
    Plexor_ns::FrameClasses().Unregister(u"TWizardFrm");
}
BENCHMARK(BM_FrameReuse)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10,000 modification notices within 100 ms of each other give one message (the count is the check; the time per
// notice is printed).
void BM_ModificationNotices(benchmark::State& State) {
    std::atomic<int64_t> Now{1000};
    Platform::SetMessageClock([&Now] { return Now.load(); });
    int Messages = 0;
    const HWND Main = ::AllocateHWnd([&Messages](HWND, UINT Msg, WPARAM, LPARAM) {
        if (Msg == Plexor_ns::VAQ_WM_FRAME_MODIFIED)
            ++Messages;
        return LRESULT(0);
    });
    Plexor_ns::SetFramesMainWindow(Main, nullptr);
    TBenchObject Object(static_cast<Bo_ns::IBlockObject*>(nullptr));
    bool OneEach = true;
    {
        TBenchFrame Frame;
        for (auto _ : State) {
            Messages = 0;
            const auto Start = std::chrono::steady_clock::now();
            for (int I = 0; I < 10000; ++I) {
                Frame.NotifyModified(&Object, true);
                if (I % 100 == 0) {
                    ++Now;
                    Platform::ProcessMessages();
                }
            }
            State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
            Now += 101;
            Platform::ProcessMessages();
            OneEach = OneEach && Messages == 1;
        }
    }
    Plexor_ns::SetFramesMainWindow(0, nullptr);
    ::DeallocateHWnd(Main);
    Platform::SetMessageClock(nullptr);
    State.counters["messages per 10,000"] = Messages;
    if (!OneEach)
        State.SkipWithError("the notices did not give one message");
}
BENCHMARK(BM_ModificationNotices)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window's open and save of the large project on a started application, against the project manager's
// calls alone (open: begin and finish with an empty callback; save: the save without the window's analysis pass).
void BM_FileOpenOfTheLargeProject(benchmark::State& State) {
    BenchProject::RegisterClasses();
    const fs::path File = RunFolder() / "large.vp10";
    if (!fs::exists(File))
        BenchProject::Generate(File, 1);
    const UnicodeString Name = UnicodeString::FromUtf8(File.string());
    Plexor_ns::TPXMainForm Form;
    WithStartedWindow(Form, UnicodeString(), [&](Plexor_ns::TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        if (Manager == nullptr)
            return 1;
        const int32_t Mode = static_cast<int32_t>(App.GetVAQMode());
        BenchAlternate::Run(
            State, "open through the window / begin and finish", [&] { Form.DoFileOpen(22, Name); },
            [&] {
                if (Manager->BeginOpenProject(Name, [](Bo_ns::TBlockFilter*, int64_t, int64_t) {}))
                    Manager->FinishOpenProject(Mode);
                else
                    Manager->DiscardOpenProject();
            });
        return 0;
    });
}
BENCHMARK(BM_FileOpenOfTheLargeProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FileSaveOfTheLargeProject(benchmark::State& State) {
    BenchProject::RegisterClasses();
    const fs::path File = RunFolder() / "large.vp10";
    if (!fs::exists(File))
        BenchProject::Generate(File, 1);
    const UnicodeString Name = UnicodeString::FromUtf8(File.string());
    Plexor_ns::TPXMainForm Form;
    WithStartedWindow(Form, Name, [&](Plexor_ns::TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        if (Manager == nullptr)
            return 1;
        BenchAlternate::Run(
            State, "save through the window (with its analysis) / the manager's save",
            [&] { Form.DoFileSave(Manager->GetProjectFileKind(), false, false); },
            [&] { Manager->SaveProject(Name, false, false, true, {}); });
        return 0;
    });
}
BENCHMARK(BM_FileSaveOfTheLargeProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The project tree of 250 devices filled again after an add (the controller's rows and the tree shown), against a
// QStandardItemModel filled with the same 250 names.
void BM_ProjectTreeRefill(benchmark::State& State) {
    RunFolder();
    Plexor_ns::TPXMainForm Form;
    WithStartedWindow(Form, UnicodeString(), [&](Plexor_ns::TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        if (Manager == nullptr)
            return 1;
        Plexor_ns::TTreeFrm* Frame = Plexor_ns::InstallTreeFrame(Form);
        for (int I = 0; I < 250; ++I)
            Manager->NewDevice(6);
        Frame->Controller().UpdateObjectsList();
        std::vector<QString> Names;
        for (Pxd_ns::IBaseDevice* Device : Frame->Controller().GetDevices())
            Names.push_back(Vaqforms_ns::ToQString(
                Frame->Controller().GetCellText(dynamic_cast<Pxd_ns::IPXObject*>(Device)->AsEditObject(), 0)));
        if (std::getenv("BENCH_TREE_DETACHED"))
            Frame->Controller().SetViewControl(nullptr);
        BenchAlternate::Run(
            State, "project tree of 250 devices refilled / item model filled",
            [&] { Frame->Controller().UpdateObjectsList(); },
            [&] {
                QStandardItemModel Model;
                auto* Root = new QStandardItem(QStringLiteral("Project"));
                Model.appendRow(Root);
                for (const QString& Name : Names)
                    Root->appendRow(new QStandardItem(Name));
            });
        return 0;
    });
}
BENCHMARK(BM_ProjectTreeRefill)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tree for the XML view that parses the text it is given with pugixml.
struct TParsingTree final : Plexor_ns::IXMLViewTree {
    QWidget Area;
    pugi::xml_document Document;
    QWidget* Widget() override { return &Area; }
    void SetXml(const UnicodeString& Text) override {
        if (!Document.load_buffer(Text.data(), Text.size() * sizeof(char16_t), pugi::parse_default,
                                  pugi::encoding_utf16_le))
            throw std::runtime_error("the view's text does not parse");
    }
    void ClearXmlNamespaces() override {}
    void* FirstSelectedNode() override { return nullptr; }
    UnicodeString GetXmlStr(void*) override { return {}; }
};

void BM_XMLViewRefreshOfTheLargeProject(benchmark::State& State) {
    BenchProject::RegisterClasses();
    const fs::path File = RunFolder() / "large.vp10";
    if (!fs::exists(File))
        BenchProject::Generate(File, 1);
    Plexor_ns::SetModelPorts();
    {
        auto Manager = BenchProject::MakeManager();
        if (!Manager->BeginOpenProject(UnicodeString::FromUtf8(File.string()),
                                       [](Bo_ns::TBlockFilter*, int64_t, int64_t) {}))
            throw std::runtime_error("open: " + Manager->GetLastError().ToUtf8());
        Manager->FinishOpenProject(0);
        Bo_ns::IBlockObject* Root = Manager->GetActiveProject()->AsBO();
        Plexor_ns::TXMLViewFrm::SetTreeMaker([](QWidget*) { return std::make_unique<TParsingTree>(); });
        {
            Plexor_ns::TXMLViewFrm View;
            View.SetObject(Root);
            pugi::xml_document Plain;
            size_t Bytes = 0;
            BenchAlternate::Run(
                State, "XML view refresh / XML filter write and pugixml parse", [&] { View.RefreshXMLExecute(); },
                [&] {
                    Platform::TMemoryStream Stream;
                    Bo_ns::TXMLFilter Filter(&Stream, 8, &Bo_ns::ProjectFileVersion);
                    Filter.SetLenientText(true);
                    Filter.Write(u"TPXProject", Root);
                    Bytes = static_cast<size_t>(Stream.Size());
                    if (!Plain.load_buffer(Stream.Memory(), Bytes))
                        throw std::runtime_error("the filter's text does not parse");
                });
            State.counters["text MB"] = static_cast<double>(Bytes) / 1e6;
            if (!View.StatusText().startsWith(QStringLiteral("Ready")))
                State.SkipWithError("the refresh failed");
        }
        Plexor_ns::TXMLViewFrm::SetTreeMaker(nullptr);
        Manager->CloseProjects();
    }
    Plexor_ns::ClearModelPorts();
}
BENCHMARK(BM_XMLViewRefreshOfTheLargeProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The statistics window's table of 20 consoles with 3 mixers each built from the project (under its lock, into the
// window's list), against reading the same columns through the same interfaces into a plain table of numbers.
void BM_StatisticsOfTwentyConsoles(benchmark::State& State) {
    RunFolder();
    Plexor_ns::TPXMainForm Form;
    WithStartedWindow(Form, UnicodeString(), [&](Plexor_ns::TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        if (Manager == nullptr || Project == nullptr)
            return 1;
        std::vector<Pxd_ns::IBaseDevice*> Consoles;
        for (int I = 0; I < 20; ++I) {
            Pxd_ns::IBaseDevice* Console = Manager->NewDevice(7);
            if (Console == nullptr)
                throw std::runtime_error("no console");
            while (Console->GetVirtualMixerCount() < 3)
                if (Console->AddVirtualMixer() == nullptr)
                    throw std::runtime_error("no mixer");
            Consoles.push_back(Console);
        }
        Plexor_ns::TTickStatsFrm Window(&Form);
        Window.show();
        QApplication::processEvents();
        std::vector<Plexor_ns::TStatsColumn> Table;
        BenchAlternate::Run(
            State, "statistics of 20 consoles x 3 mixers / the same reads into a plain table",
            [&] { Window.SetProject(Project); },
            [&] {
                Table.clear();
                for (Pxd_ns::IBaseDevice* Console : Consoles)
                    for (uint32_t M = 0; M < Console->GetVirtualMixerCount(); ++M)
                        Table.push_back(Plexor_ns::ReadStatsColumn(
                            Project, Console, Console->GetVirtualMixerAt(static_cast<uint8_t>(M)), M == 0));
                benchmark::DoNotOptimize(Table.data());
            });
        if (Window.List()->columnCount() != 1 + 60 || Table.size() != 60)
            State.SkipWithError("the table is not 20 x 3 columns");
        return 0;
    });
}
BENCHMARK(BM_StatisticsOfTwentyConsoles)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The diary window showing a diary of 10,000 entries (its context set, its rows listed, the first screen painted),
// against a QStandardItemModel of the same texts shown in a tree view of the same size.
void BM_DiaryOfTenThousandEntries(benchmark::State& State) {
    RunFolder();
    Plexor_ns::TPXMainForm Form;
    WithStartedWindow(Form, UnicodeString(), [&](Plexor_ns::TPX5App& App) {
        auto* Project = dynamic_cast<Pxd_ns::TPXProject*>(App.GetCurrentProject());
        if (Project == nullptr)
            return 1;
        // The entries as a project read from its file holds them (adding each as an undo step copies the diary).
        for (int I = 0; I < 10000; ++I)
            if (Pxd_ns::THistoryItem* Item = Project->GetHistory()->AddEntry()) {
                Item->SetPropValue(u"PXVersion", Pxd_ns::PXProgramVersion());
                Item->SetPropValue(u"Message", UnicodeString::FromUtf8("Diary entry number " + std::to_string(I) +
                                                                       " of the benchmark's project"));
            }
        Plexor_ns::THistoryFrm Window(&Form);
        Window.show();
        QApplication::processEvents();
        Pxd_ns::TEditControllerHistoryEdit& Controller = Window.Controller();
        std::vector<std::array<QString, 4>> Texts(static_cast<size_t>(Controller.GetObjectCount()));
        for (size_t Row = 0; Row < Texts.size(); ++Row)
            for (int Column = 0; Column < 4; ++Column)
                Texts[Row][static_cast<size_t>(Column)] = Vaqforms_ns::ToQString(
                    Controller.GetCellText(Controller.GetObjectAt(static_cast<int32_t>(Row)), Column));
        QTreeView View;
        View.setRootIsDecorated(false);
        View.setUniformRowHeights(true);
        View.resize(Window.Tree()->size());
        View.show();
        BenchAlternate::Run(
            State, "diary of 10,000 entries shown / QStandardItemModel of the same texts shown", 0,
            [&] {
                Window.SetProject(Project);
                benchmark::DoNotOptimize(Window.Tree()->viewport()->grab());
            },
            [&] {
                QStandardItemModel Model(0, 4);
                Model.setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("User"),
                                                 QStringLiteral("Version"), QStringLiteral("Message")});
                for (const std::array<QString, 4>& Row : Texts) {
                    QList<QStandardItem*> Items;
                    for (const QString& Text : Row)
                        Items.append(new QStandardItem(Text));
                    Model.appendRow(Items);
                }
                View.setModel(&Model);
                benchmark::DoNotOptimize(View.viewport()->grab());
                View.setModel(nullptr);
            },
            [&] { Window.SetProject(nullptr); });
        if (Controller.GetObjectCount() < 10000 || Texts.size() < 10000)
            State.SkipWithError("the diary does not list 10,000 entries");
        return 0;
    });
}
BENCHMARK(BM_DiaryOfTenThousandEntries)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

#endif

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Window services, measured over baseline");
    Basecontrol::StopWindowLayer();
#ifdef BENCH_MAIN_WINDOW
    std::error_code Ignored;
    fs::remove_all(RunFolder(), Ignored);
#endif
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
