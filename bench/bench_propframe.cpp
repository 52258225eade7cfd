// The property frame filled with 500 check-box options against 500 QCheckBoxes in a QVBoxLayout made directly,
// alternating in every round (target: within 1.5x).
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Records/HWProperty.h"
#include "Platform/Threads.h"
#include "Plexor/Windows/PXPropertyFrame.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQData/Values/BVVector.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "bench/Alternate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr int kOptions = 500;

// 500 check-box options in five groups, one bit each, and their captions.
struct TOptionRecords {
    std::vector<std::unique_ptr<Hwinfo_ns::THWProperty>> Records;
    Bo_ns::TObjectsList List;
    std::vector<QString> Captions;
    TOptionRecords() {
        for (int I = 0; I < kOptions; ++I) {
            auto Record = std::make_unique<Hwinfo_ns::THWProperty>(nullptr);
            const UnicodeString Text = u"Option " + UnicodeString(QString::number(I).toStdU16String());
            Record->SetPropValue(u"GroupName", UnicodeString(u"Group ") + UnicodeString(1, char16_t(u'A' + I % 5)));
            Record->SetPropValue(u"PropText", Text);
            Record->SetPropValue(u"Type", 1u);
            Record->SetPropValue(u"DWIndex", static_cast<uint32_t>(I / 32));
            Record->SetPropValue(u"BitOfs", static_cast<uint32_t>(I % 32));
            Record->SetBitSize(1);
            List.push_back(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(Record.get())));
            Records.push_back(std::move(Record));
            Captions.push_back(QString::fromStdU16String(Text));
        }
    }
};

void BM_SetDataFiveHundredCheckBoxes(benchmark::State& State) {
    TOptionRecords Options;
    Bo_ns::TObjectsList& List = Options.List;
    const std::vector<QString>& Captions = Options.Captions;
    Bo_ns::TBVVector<unsigned int> Words;
    size_t Sum = 0;
    auto Measured = [&] {
        Plexor_ns::TPropertyFrm Frame;
        Frame.resize(400, 600);
        Frame.SetData(&Words, &List);
        Sum += static_cast<size_t>(Frame.RequiredHeight());
    };
    auto Baseline = [&] {
        QWidget Host;
        Host.resize(400, 600);
        auto* Layout = new QVBoxLayout(&Host);
        for (int I = 0; I < kOptions; ++I) {
            auto* Box = new QCheckBox(Captions[static_cast<size_t>(I)], &Host);
            Box->setChecked((Words[static_cast<uint32_t>(I / 32)] >> (I % 32)) & 1u);
            Layout->addWidget(Box);
        }
        Sum += static_cast<size_t>(Layout->count());
    };
    BenchAlternate::Run(State, "SetData 500 check boxes/500 QCheckBox in a layout", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_SetDataFiveHundredCheckBoxes)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The same making alone, as the program meets it: the widgets of a round are handed their posted events (their
// polish requests) and freed untimed before the next round. Freeing widgets whose posted events are still queued
// costs a walk of the whole queue per widget, which only a test that never returns to the event loop pays.
void BM_SetDataOnlyFiveHundredCheckBoxes(benchmark::State& State) {
    TOptionRecords Options;
    Bo_ns::TBVVector<unsigned int> Words;
    std::unique_ptr<Plexor_ns::TPropertyFrm> Frame;
    std::unique_ptr<QWidget> Host;
    size_t Sum = 0;
    auto Prepare = [&] {
        QCoreApplication::sendPostedEvents();
        Frame.reset();
        Host.reset();
    };
    auto Measured = [&] {
        Frame = std::make_unique<Plexor_ns::TPropertyFrm>();
        Frame->resize(400, 600);
        Frame->SetData(&Words, &Options.List);
        Sum += static_cast<size_t>(Frame->RequiredHeight());
    };
    auto Baseline = [&] {
        Host = std::make_unique<QWidget>();
        Host->resize(400, 600);
        auto* Layout = new QVBoxLayout(Host.get());
        for (int I = 0; I < kOptions; ++I) {
            auto* Box = new QCheckBox(Options.Captions[static_cast<size_t>(I)], Host.get());
            Box->setChecked((Words[static_cast<uint32_t>(I / 32)] >> (I % 32)) & 1u);
            Layout->addWidget(Box);
        }
        Sum += static_cast<size_t>(Layout->count());
    };
    BenchAlternate::Run(State, "SetData alone, freed untimed/500 QCheckBox", 0, Measured, Baseline, Prepare);
    Prepare();
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_SetDataOnlyFiveHundredCheckBoxes)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The floor of the frame's form: the least its geometry asks for, five group boxes with a bare panel per option and
// the check box on it, placed by hand, without reading the records, against the same baseline.
void BM_PanelFloorFiveHundredCheckBoxes(benchmark::State& State) {
    TOptionRecords Options;
    Bo_ns::TBVVector<unsigned int> Words;
    Words.Resize(kOptions / 32 + 1, 0u);
    std::unique_ptr<QWidget> Floor, Host;
    size_t Sum = 0;
    auto Prepare = [&] {
        QCoreApplication::sendPostedEvents();
        Floor.reset();
        Host.reset();
    };
    auto Measured = [&] {
        Floor = std::make_unique<QWidget>();
        Floor->resize(400, 600);
        auto* Layout = new QVBoxLayout(Floor.get());
        QGroupBox* Boxes[5];
        for (QGroupBox*& Box : Boxes) {
            Box = new QGroupBox(Floor.get());
            Layout->addWidget(Box);
        }
        for (int I = 0; I < kOptions; ++I) {
            auto* Panel = new QWidget(Boxes[I % 5]);
            Panel->setGeometry(0, 18 + (I / 5) * 35, 400, 35);
            auto* Box = new QCheckBox(Options.Captions[static_cast<size_t>(I)], Panel);
            Box->setChecked((Words[static_cast<uint32_t>(I / 32)] >> (I % 32)) & 1u);
        }
        for (QGroupBox* Box : Boxes)
            Box->setFixedHeight(20 + kOptions / 5 * 35);
        Sum += static_cast<size_t>(Layout->count());
    };
    auto Baseline = [&] {
        Host = std::make_unique<QWidget>();
        Host->resize(400, 600);
        auto* Layout = new QVBoxLayout(Host.get());
        for (int I = 0; I < kOptions; ++I) {
            auto* Box = new QCheckBox(Options.Captions[static_cast<size_t>(I)], Host.get());
            Box->setChecked((Words[static_cast<uint32_t>(I / 32)] >> (I % 32)) & 1u);
            Layout->addWidget(Box);
        }
        Sum += static_cast<size_t>(Layout->count());
    };
    BenchAlternate::Run(State, "Floor: panel + box each, freed untimed/500 QCheckBox", 0, Measured, Baseline, Prepare);
    Prepare();
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_PanelFloorFiveHundredCheckBoxes)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    Hwinfo_ns::RegisterHWInfoTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Property frame, measured over baseline, target 1.5x");
    Bo_ns::DeinitPropertyInfo();
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
