// The property editors: a root with 200 read-only text editors in 20 groups made, activated and laid out the way the
// frame's layout run does it (reset, update, end update), alternated with creating and placing the same 220 widgets
// with setGeometry. Target: within 3x of the baseline. A second pair sets the same run against the floor of its
// widgets: the panels with every editor's caption label, its text set and measured.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditSimple.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "bench/Alternate.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Vaqobjecteditor_ns;

constexpr int kGroups = 20;
constexpr int kPerGroup = 10;

// The definitions of a tree: every editor aligned top with its own unique id.
struct TDefinitions {
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> List;
    Bo_ns::IVAQPropertyManager* Next() {
        if (Used == List.size()) {
            auto Def = std::make_unique<Vaq_ctrls::TControlOptions>();
            Def->DeclareUInt8(u"Align", edaTop);
            Def->DeclareUInt32(u"UniqueID", static_cast<uint32_t>(List.size() + 1));
            List.push_back(std::move(Def));
        }
        return List[Used++].get();
    }
    size_t Used = 0;
};

// The measured run and its two baselines over one host; which baseline a benchmark pairs it with is its argument.
void LayOutTwoHundredEditors(benchmark::State& State, bool AgainstFloor) {
    QWidget Host;
    Host.resize(500, 400);
    TDefinitions Definitions;
    std::vector<UnicodeString> Captions;
    for (int Index = 0; Index < kGroups * kPerGroup; ++Index)
        Captions.push_back(u"Property " + UnicodeString::FromUtf8(std::to_string(Index)));
    size_t Sum = 0;

    auto Measured = [&] {
        TVAQEditorGUIFrame Frame;
        Frame.SetHostControl(&Host);
        Definitions.Used = 0;
        auto Root = std::make_unique<TVAQEdit_EDGroup>(&Frame, &Host, nullptr, egkRoot);
        Frame.SetRootEditor(Root.get());
        for (int Group = 0; Group < kGroups; ++Group) {
            auto* Panel = new TVAQEdit_EDGroup(&Frame, Root->GetClientControl(), nullptr, egkPanel);
            Root->AddChild(Panel);
            Panel->SetDefinition(Definitions.Next());
            for (int Index = 0; Index < kPerGroup; ++Index) {
                auto* Editor = new TVAQEdit_Simple(&Frame, Panel->GetClientControl(), nullptr, u"P");
                Panel->AddChild(Editor);
                Editor->SetLabelText(Captions[static_cast<size_t>(Group * kPerGroup + Index)]);
                Editor->SetDefinition(Definitions.Next());
            }
        }
        Root->SetActive(true);
        for (TVAQEditorBase* Panel : Root->GetChildren()) {
            Panel->SetActive(true);
            for (TVAQEditorBase* Editor : Panel->GetChildren())
                Editor->SetActive(true);
        }
        Frame.UpdateBounds();
        Sum += static_cast<size_t>(Root->GetHeight());
        Root.reset();
    };
    // The same widgets made and placed directly: a panel per group, a panel per editor.
    auto Baseline = [&] {
        std::vector<std::unique_ptr<QWidget>> Panels;
        int Top = 0;
        for (int Group = 0; Group < kGroups; ++Group) {
            auto Panel = std::make_unique<QWidget>(&Host);
            Panel->hide();
            for (int Index = 0; Index < kPerGroup; ++Index) {
                auto* Editor = new QWidget(Panel.get());
                Editor->hide();
                Editor->setGeometry(0, Index * 22, 500, 22);
                Editor->show();
            }
            Panel->setGeometry(0, Top, 500, kPerGroup * 22);
            Panel->show();
            Top += kPerGroup * 22;
            Panels.push_back(std::move(Panel));
        }
        Sum += static_cast<size_t>(Top);
        Panels.clear();
    };
    // The floor the editors cannot go below: the same panels with each editor's caption label, its text set and
    // measured (the read-only editor's default width), placed directly.
    auto Floor = [&] {
        std::vector<std::unique_ptr<QWidget>> Panels;
        int Top = 0;
        for (int Group = 0; Group < kGroups; ++Group) {
            auto Panel = std::make_unique<QWidget>(&Host);
            Panel->hide();
            for (int Index = 0; Index < kPerGroup; ++Index) {
                auto* Editor = new QWidget(Panel.get());
                Editor->hide();
                auto* Label = new QLabel(Editor);
                Label->setText(QString::fromStdU16String(Captions[static_cast<size_t>(Group * kPerGroup + Index)]));
                Label->setGeometry(15, 8, Label->fontMetrics().horizontalAdvance(Label->text()) + 50, 16);
                Editor->setGeometry(0, Index * 22, 500, 22);
                Editor->show();
            }
            Panel->setGeometry(0, Top, 500, kPerGroup * 22);
            Panel->show();
            Top += kPerGroup * 22;
            Panels.push_back(std::move(Panel));
        }
        Sum += static_cast<size_t>(Top);
        Panels.clear();
    };
    if (AgainstFloor)
        BenchAlternate::Run(State, "lay out 200 editors/widgets+labels", Measured, Floor);
    else
        BenchAlternate::Run(State, "lay out 200 editors/220 widgets", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}
void BM_LayOutTwoHundredEditors(benchmark::State& State) {
    LayOutTwoHundredEditors(State, false);
}
void BM_LayOutTwoHundredEditorsAgainstLabels(benchmark::State& State) {
    LayOutTwoHundredEditors(State, true);
}
BENCHMARK(BM_LayOutTwoHundredEditors)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutTwoHundredEditorsAgainstLabels)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    Bo_ns::GetClassBroker()->Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                                      &Bo_ns::TBVarString2::TypeHook);
    Bo_ns::InitPropertyInfo();
    RegisterStandardEditors();
    RegisterEditGroup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Property editors, measured over baseline, target 3x");
    Bo_ns::DeinitPropertyInfo();
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
