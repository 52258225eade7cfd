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
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr int kOptions = 500;

void BM_SetDataFiveHundredCheckBoxes(benchmark::State& State) {
    std::vector<std::unique_ptr<Hwinfo_ns::THWProperty>> Records;
    Bo_ns::TObjectsList List;
    std::vector<QString> Captions;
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
