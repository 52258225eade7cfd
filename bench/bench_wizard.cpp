// Benchmark of the console wizard off-screen on the carried wizard console: 100 tab switches of the wizard host
// between "Hardware" and "Monitoring" against creating, enabling, disabling and freeing the same two pages directly
// (target: within 1.2x). The monitoring page is a plain wizard page standing in for the one a later change builds.
// Also File > New of the wizard console against that of an empty project.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Platform/Threads.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Wizardfrms_ns::TPXWizardBase;
using Wizardfrms_ns::TWizardFrm;
using Wizardfrms_ns::TWizPXHardwareFrm;

constexpr int Switches = 100;

class TMonitoringStandIn : public TPXWizardBase {
public:
    explicit TMonitoringStandIn(QWidget* Owner) : TPXWizardBase(Owner, u"TWizPXMonitoringFrm") {}
    UnicodeString GetKeyPrefix() override { return u"WIZARD_MON"; }
    void DoEnable() override { LoadBoundControls(); }
};

const fs::path& RunFolder() {
    static const fs::path Folder = [] {
        fs::path Made = fs::temp_directory_path() / ("bench_wizard." + std::to_string(::getpid()));
        fs::create_directories(Made / "settings");
        setenv("VAQ_SETTINGS_DIR", (Made / "settings").c_str(), 1);
        return Made;
    }();
    return Folder;
}

// Runs the step on the started application with a project of the carried wizard console.
void WithWizardConsole(const std::function<void(Plexor_ns::TPX5App&)>& Step) {
    RunFolder();
    Plexor_ns::TPXMainForm Form;
    Plexor_ns::TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    Hooks.BeforeStart = [&Form](Plexor_ns::TPX5App& App) { Form.StartPlexor(App); };
    Hooks.BeforeShutdown = [&Form](Plexor_ns::TPX5App&) { Form.CleanUp(); };
    Plexor_ns::WithApplication(
        UnicodeString(),
        [&](Plexor_ns::TPX5App& App) {
            Form.FinishStart();
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr || !Manager->NewProject(107))
                throw std::runtime_error("no wizard console");
            Step(App);
            return 0;
        },
        false, Hooks);
}

void BM_TabSwitchesAgainstThePagesMadeDirectly(benchmark::State& State) {
    Wizardfrms_ns::RegisterWizardFrames();
    Plexor_ns::FrameClasses().Register(u"TWizPXMonitoringFrm", [](QWidget* Owner) -> Plexor_ns::TBaseFrame* {
        return TPXWizardBase::CreatePage<TMonitoringStandIn>(Owner);
    });
    WithWizardConsole([&](Plexor_ns::TPX5App&) {
        TWizardFrm* Host = TWizardFrm::Create(nullptr);
        Host->resize(1000, 700);
        Host->show();
        Host->EnableFrame();
        QWidget* Panel = Host->WMainPanel();
        BenchAlternate::Run(
            State, "100 tab switches / pages made directly",
            [&] {
                for (int I = 1; I <= Switches; ++I)
                    Host->Pages().SwitchFrame(I % 2 != 0 ? 5 : 0);
            },
            [&] {
                for (int I = 1; I <= Switches; ++I) {
                    Plexor_ns::TBaseFrame* Page =
                        I % 2 != 0 ? static_cast<TPXWizardBase*>(TPXWizardBase::CreatePage<TMonitoringStandIn>(Panel))
                                   : TPXWizardBase::CreatePage<TWizPXHardwareFrm>(Panel);
                    Page->setParent(Panel);
                    Page->show();
                    auto* Wizard = dynamic_cast<TPXWizardBase*>(Page);
                    Wizard->SetWizardController(Host->Controller());
                    Page->EnableFrame();
                    Wizard->SetWizardController(nullptr);
                    Page->DisableFrame();
                    Plexor_ns::TBaseFrame::FreeFrame(Page);
                }
            });
        Plexor_ns::TBaseFrame::FreeFrame(Host);
    });
    Plexor_ns::FrameClasses().Unregister(u"TWizPXMonitoringFrm");
}
BENCHMARK(BM_TabSwitchesAgainstThePagesMadeDirectly)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// File > New of the carried wizard console (its base configuration loaded into a new device) against File > New of an
// empty project, alternately on the started program.
void BM_NewWizardConsoleAgainstAnEmptyNewProject(benchmark::State& State) {
    WithWizardConsole([&](Plexor_ns::TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        BenchAlternate::Run(
            State, "File > New: wizard console / empty project",
            [&] {
                if (!Manager->NewProject(107))
                    throw std::runtime_error("no wizard console");
            },
            [&] {
                if (!Manager->NewProject(0))
                    throw std::runtime_error("no empty project");
            });
    });
}
BENCHMARK(BM_NewWizardConsoleAgainstAnEmptyNewProject)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings Settings;
    Settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(Settings);
    QApplication App(argc, argv);
    Pxd_ns::StartPXControls();
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Console wizard, measured over baseline");
    Basecontrol::StopWindowLayer();
    Pxd_ns::StopPXControls();
    std::error_code Ignored;
    fs::remove_all(RunFolder(), Ignored);
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
