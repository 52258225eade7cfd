// Benchmark of the audio and logic IDs view: refreshing its Logic page over 8 devices with 4,000 logic ranges each
// (the window's refresh: the registries sorted and walked into the row lists, the trees given their row counts)
// against walking the same registries with filters that only format the same texts (target: within 1.3x). The
// devices' logic space is widened for the bench so that 4,000 ranges of one to three ids fit; every fifth range is
// freed again, so that the ranges leave holes and gap rows. Qt runs off-screen.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Plexor/EditorFrames/Core/IDsViewRows.h"
#include "Plexor/EditorFrames/Qt/LogicIDsViewFrm.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "TestSupport/LogicSourceWorld.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Editorframes_ns;

constexpr int Devices = 8;
constexpr int RangesPerDevice = 4000;

// The tests' console world with a list of all devices (not owning them) and a logic space of 65,000 ids a device.
class TIDsProject : public lstest::TProject {
public:
    Bo_ns::IBOBaseVector* GetAllDeviceList() override { return &AllDevices; }
    Pxd_ns::TPXObjectVec AllDevices{nullptr, this, 30, u"Device", 0};
};

// A device that is its own logic space, as the program's devices are.
class TIDsDevice : public lstest::TDevice {
public:
    using lstest::TDevice::TDevice;
    Pxd_ns::IAllocProvider* GetAllocProvider() override { return this; }
};

struct TWorldSetup : lstest::LogicWorldTest {
    TWorldSetup() {
        SetUp();
        std::string Text(Pxd_ns::TConstants::GetBuiltInText());
        const std::string Key = "MAX_LOGIC_PROVIDER_IDS_PER_DEVICE=4000";
        Text.replace(Text.find(Key), Key.size(), "MAX_LOGIC_PROVIDER_IDS_PER_DEVICE=65000");
        Pxd_ns::SetConstantsTable(nullptr);
        Consts = std::make_unique<Pxd_ns::TConstants>(
            Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        Pxd_ns::SetConstantsTable(Consts.get());
        Project.reset();
        World = new TIDsProject;
        Project.reset(World);
    }
    ~TWorldSetup() override { TearDown(); }
    void TestBody() override {}
    TIDsProject* World = nullptr;
};

// Ranges of one to three ids of the device kinds in turn; every fifth one freed again.
void AddRanges(TIDsProject& Project, uint32_t Number) {
    auto& Device = *new TIDsDevice(&Project, Number, u"Console " + UnicodeString::FromUtf8(std::to_string(Number)), 7);
    Project.AllDevices.InsertElem(Bo_ns::InvalidIndex, &Device, false);
    const uint8_t Kinds[] = {2, 6, 11, 12, 13, 20, 21, 27, 28};
    std::vector<lstest::TOwner*> Freed;
    for (int Range = 0; Range < RangesPerDevice * 5 / 4; ++Range) {
        lstest::TOwner& Owner = *Device.Own(new lstest::TOwner(&Device, u"Source"));
        Owner.Add(Kinds[Range % std::size(Kinds)], static_cast<uint16_t>(1 + Range % 3));
        if (Range % 5 == 4)
            Freed.push_back(&Owner);
    }
    for (lstest::TOwner* Owner : Freed)
        Owner->Providers.clear();
}

UnicodeString TypeText(Pxd_ns::ILogicProviderID* Provider) {
    return UnicodeString(Pxd_ns::GetLogicProviderKindName(Provider->GetLogicKind(), Provider));
}

UnicodeString DeviceText(Pxd_ns::ILogicProviderID* Provider) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Provider->GetDevice());
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

// The baseline's filters: the same texts, formatted and dropped.
struct TFormatRanges : TLogicList::IListFilter {
    bool Global = false;
    uint16_t Expected = 1;
    size_t Rows = 0;
    bool Test(Pxd_ns::ILogicProviderID* Provider) override {
        const UnicodeString Device = Global ? UnicodeString(u"(global)") : DeviceText(Provider);
        const uint16_t Base = Provider->GetLogicBase();
        const uint16_t Count = Provider->GetLogicCount();
        if (Base > Expected + 1) {
            const UnicodeString Gap[] = {Device, u"-- not used --", Platform::Format(u"%u", uint32_t{Expected}),
                                         Platform::Format(u"%d", int32_t{Base} - int32_t{Expected})};
            benchmark::DoNotOptimize(Gap);
            ++Rows;
        }
        const UnicodeString Row[] = {Device, TypeText(Provider), Platform::Format(u"%u", uint32_t{Base}),
                                     Platform::Format(u"%u", uint32_t{Count})};
        benchmark::DoNotOptimize(Row);
        ++Rows;
        Expected = static_cast<uint16_t>(Base + Count);
        return false;
    }
};

struct TFormatIDs : TLogicList::IListFilter {
    bool Global = false;
    size_t Rows = 0;
    bool Test(Pxd_ns::ILogicProviderID* Provider) override {
        const UnicodeString Address = Platform::Format(u"%u", uint32_t{Provider->GetAddress()});
        const UnicodeString Row[] = {Global ? UnicodeString(u"(global)") : DeviceText(Provider),
                                     TypeText(Provider),
                                     Platform::Format(u"%u", uint32_t{Provider->GetLogicBase()}),
                                     Platform::Format(u"%u", uint32_t{Provider->GetLogicOffset()}),
                                     Address,
                                     Global ? Address : Platform::Format(u"%08X", Provider->GetLogicID()),
                                     Provider->GetProviderText()};
        benchmark::DoNotOptimize(Row);
        ++Rows;
        return false;
    }
};

void BM_RefreshTheLogicPage(benchmark::State& State) {
    TWorldSetup Setup;
    TIDsProject& Project = *Setup.World;
    for (uint32_t Number = 1; Number <= Devices; ++Number)
        AddRanges(Project, Number);
    {
        TLogicIDsViewFrm View(nullptr);
        View.SetLevelSource([] { return 1u; });
        View.SetProject(&Project);
        size_t Rows = 0, Formatted = 0;
        BenchAlternate::Run(
            State, "Logic page of 8 devices x 4,000 ranges / walk formatting the same texts",
            [&] {
                View.RefreshActnExecute(View.TabSheet1);
                Rows = View.Lists().LogicRanges.size() + View.Lists().LogicIDs.size();
            },
            [&] {
                Formatted = 0;
                Pxd_ns::TLogicProviderIDs* Global = Project.GetAllocProvider()->GetLogicAllocIDs();
                TFormatRanges GlobalRanges;
                GlobalRanges.Global = true;
                WalkReleased(*Global, GlobalRanges);
                TFormatIDs GlobalIDs;
                GlobalIDs.Global = true;
                WalkReleased(*Global, GlobalIDs);
                Formatted += GlobalRanges.Rows + GlobalIDs.Rows;
                for (Pxd_ns::IBaseDevice* Device : IDsViewDevices(&Project)) {
                    Pxd_ns::IAllocProvider* Alloc = dynamic_cast<Pxd_ns::IPXObject*>(Device)->GetAllocProvider();
                    TFormatRanges Ranges;
                    WalkReleased(*Alloc->GetLogicAllocIDs(), Ranges);
                    TFormatIDs IDs;
                    WalkReleased(*Alloc->GetLogicProviderIDs(), IDs);
                    Formatted += Ranges.Rows + IDs.Rows;
                }
            });
        State.counters["rows"] = static_cast<double>(Rows);
        State.counters["formatted"] = static_cast<double>(Formatted);
        State.counters["ranges"] =
            static_cast<double>(View.VSTLIDRanges->Nodes().ChildCount(View.VSTLIDRanges->Nodes().Root()));
    }
}
BENCHMARK(BM_RefreshTheLogicPage)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    BenchAlternate::PrintRatios("Audio and logic IDs view, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
