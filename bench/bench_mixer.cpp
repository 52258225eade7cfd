// A mixer's view of a device list of 4,000 faders over 4 mixers (the fader list: a fader channel's insertion needs the
// mixer snapshot channels, which are not built yet): ListObjects plus Count of one mixer's
// redirector against a plain loop over the same list filtering by mixer number (target: within 1.5x), and a walk over
// all members by GetAt against ListObjects (target: within 3x). Both ratios are printed. Also a device's 4 mixers with
// a member in every child read from binary32, against making the same objects through the class broker in the same
// run (target: within 2x).
#include "Alternate.h"
#include "MakeOnly.h"
#include "Platform/Streams.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Pxd_ns;

constexpr uint32_t FaderCount = 4000;
constexpr uint32_t Mixers = 4;

struct TBenchMixers {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
    Bo_ns::IBOBaseVector* List = nullptr;
    IPXRedirector* Redirector = nullptr;
};

// Made once and left to the end of the process.
TBenchMixers& BenchMixers() {
    static TBenchMixers Made = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        TBenchMixers Made;
        Made.Root = new TPXProject(nullptr, 2, nullptr);
        TPXDeviceVec* Consoles = Made.Root->GetNetDevices();
        Made.Device = new TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
        Made.Device->SetID(64, Bo_ns::sidNotify);
        Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
        for (uint32_t M = 0; M < Mixers; ++M)
            Made.Device->AddVirtualMixer();
        IAudio* Audio = Made.Device->GetDeviceAudio();
        Made.List = Audio != nullptr ? Audio->GetFaders() : nullptr;
        IVirtualMixer* Mixer = Made.Device->GetVirtualMixer(1);
        Made.Redirector = Mixer != nullptr ? Mixer->GetFaderRedirector() : nullptr;
        if (Made.List == nullptr || Made.Redirector == nullptr) {
            std::fprintf(stderr, "no fader list or mixer: the figures measure nothing\n");
            return Made;
        }
        for (uint32_t Index = 0; Index < FaderCount; ++Index) {
            Bo_ns::IBlockObject* Fader = Made.List->Add(Bo_ns::InvalidIndex);
            auto* Member = Fader != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Fader) : nullptr;
            if (Member != nullptr)
                Member->SetMixerID(static_cast<uint8_t>(Index % Mixers));
        }
        if (Made.Redirector->Count() != FaderCount / Mixers)
            std::fprintf(stderr, "the mixer holds %u faders, not %u\n", Made.Redirector->Count(), FaderCount / Mixers);
        return Made;
    }();
    return Made;
}

// The plain loop: the same list, filtered by mixer number, into the same kind of list.
size_t PlainFilter(Bo_ns::IBOBaseVector& List, uint8_t Mixer) {
    Bo_ns::TObjectsList Entries(nullptr, u"Plain");
    for (auto At = List.GetCBegin(), End = List.GetCEnd(); At != End; ++At) {
        auto* Member = Bo_ns::MemoCast<IVirtualMixerVirtualChild>(*At);
        if (Member != nullptr && Member->GetMixerID() == Mixer)
            Entries.push_back(
                Bo_ns::TListObject(Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(*At), (*At)->GetID(), UnicodeString(), 0));
    }
    const size_t Count = Entries.size();
    benchmark::DoNotOptimize(Count);
    return Count;
}

size_t ListAndCount(IPXRedirector& Redirector) {
    Bo_ns::TObjectsList Entries(nullptr, u"Redirected");
    Redirector.ListObjects(&Entries);
    const size_t Count = Redirector.Count();
    benchmark::DoNotOptimize(Count);
    return Count;
}

size_t WalkByIndex(IPXRedirector& Redirector) {
    size_t Walked = 0;
    const auto Count = static_cast<int32_t>(Redirector.Count());
    for (int32_t Index = 0; Index < Count; ++Index)
        if (Redirector.GetAt(Index) != nullptr)
            ++Walked;
    benchmark::DoNotOptimize(Walked);
    return Walked;
}

void BM_ListObjects(benchmark::State& State) {
    TBenchMixers& Made = BenchMixers();
    if (Made.Redirector == nullptr)
        return;
    BenchAlternate::Run(
        State, "ListObjects+Count", [&] { ListAndCount(*Made.Redirector); }, [&] { PlainFilter(*Made.List, 1); });
}
BENCHMARK(BM_ListObjects)->UseManualTime()->Iterations(200);

void BM_WalkByIndex(benchmark::State& State) {
    TBenchMixers& Made = BenchMixers();
    if (Made.Redirector == nullptr)
        return;
    BenchAlternate::Run(
        State, "GetAt walk", [&] { WalkByIndex(*Made.Redirector); }, [&] { ListAndCount(*Made.Redirector); });
}
BENCHMARK(BM_WalkByIndex)->UseManualTime()->Iterations(20);

// ---- reading a device's mixers

struct TReadFigures {
    double Read = 0;
    double MakeOnly = 0;
    int Rounds = 0;
    size_t Objects = 0;
    size_t Bytes = 0;
} ReadFigures;

// A device of the project with its 4 mixers; each gets a member in every child beside its own three buses.
TBaseDevice* AddMixerDevice(TPXProject& Root, uint32_t ID, bool Fill) {
    TPXDeviceVec* Consoles = Root.GetNetDevices();
    auto* Device = new TBaseDevice(Consoles);
    Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->SetID(ID, Bo_ns::sidNotify);
    Root.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    if (!Fill)
        return Device;
    for (uint32_t M = 0; M < Mixers; ++M) {
        IVirtualMixer* Mixer = Device->AddVirtualMixer();
        if (Mixer == nullptr)
            continue;
        for (Bo_ns::IBOBaseVector* List :
             {Mixer->GetTimers(), Mixer->GetPGMRoutingRules(), Mixer->GetCombinedLogics(), Mixer->GetSnapshotLogics()})
            for (int Count = 0; Count < 4; ++Count)
                List->Add(Bo_ns::InvalidIndex);
        Mixer->GetAutomixGroups()->Resize(3);
        for (uint16_t Variant = 1; Variant <= 4; ++Variant)
            if (auto* Default = dynamic_cast<IDSPPlugin*>(Mixer->GetChannelDefaults()->Add(Bo_ns::InvalidIndex)))
                Default->SetPluginType(10, static_cast<uint8_t>(Variant));
    }
    return Device;
}

void BM_ReadMixers(benchmark::State& State) {
    (void)BenchMixers();
    InitProjectFileVersion();
    // A project of its own: the 4,000 faders of the views' project would weigh on every item id the read links.
    static TPXProject* Root = new TPXProject(nullptr, 2, nullptr);
    TBaseDevice* Source = AddMixerDevice(*Root, 65, true);
    TBaseDevice* Target = AddMixerDevice(*Root, 66, false);
    Platform::TMemoryStream Image;
    {
        Bo_ns::TBinaryFilter32 Writer(&Image, Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
        Writer.Write(u"BO", Source->GetVirtualMixers());
    }
    const std::vector<const Bo_ns::TVAQClassID*> Classes = BenchMakeOnly::RecordClasses(*Source->GetVirtualMixers());
    for (auto _ : State) {
        Target->GetVirtualMixers()->Clear();
        Image.SetPosition(0);
        const auto T0 = std::chrono::steady_clock::now();
        {
            Bo_ns::TBinaryFilter32 Reader(&Image, Bo_ns::bffNoJobs, &Bo_ns::ProjectFileVersion);
            benchmark::DoNotOptimize(Reader.Read(u"BO", Target->GetVirtualMixers(), false));
        }
        const double Read = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
        State.SetIterationTime(Read);
        ReadFigures.Read += Read;
        ReadFigures.MakeOnly += BenchMakeOnly::MakeAndDropSeconds(Classes);
        ++ReadFigures.Rounds;
    }
    if (Target->GetVirtualMixerCount() != Mixers)
        std::fprintf(stderr, "the read gave %u mixers, not %u\n", Target->GetVirtualMixerCount(), Mixers);
    ReadFigures.Objects = Classes.size();
    ReadFigures.Bytes = static_cast<size_t>(Image.Size());
}
BENCHMARK(BM_ReadMixers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("ListObjects+Count over the plain filter (target 1.5x); the GetAt walk over "
                                "ListObjects+Count (target 3x)");
    if (ReadFigures.Rounds > 0 && ReadFigures.MakeOnly > 0) {
        double Load[3] = {-1, -1, -1};
        (void)getloadavg(Load, 3);
        std::printf("\n%u mixers, %zu objects, %zu bytes; load %.2f %.2f %.2f\n", Mixers, ReadFigures.Objects,
                    ReadFigures.Bytes, Load[0], Load[1], Load[2]);
        std::printf("  read / make only: %6.2fx  (target 2x)\n", ReadFigures.Read / ReadFigures.MakeOnly);
    }
    return 0;
}
