// A full console (about 4,000 logic provider ids, 50,000 audio ids, 500 pot ids, 4 mixers of 150 channels): the
// detailed id export against two baselines, the collection of the same values and labels through the registers'
// listings without text and the formatting of the same number of lines from prepared strings (target: within 1.5x of
// the two added), and the renumbering of the audio ids of one range against listing the same references alone.
#include "Alternate.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t LogicBlocks = 3900;
constexpr uint32_t AudioRanges = 4000;
// Registered audio ids in all: the ranges' own and references up to this number.
constexpr uint32_t AudioIDCount = 50000;
constexpr uint32_t PotBlocks = 500;
constexpr uint32_t Mixers = 4;
constexpr uint32_t ChannelsPerMixer = 150;
// The range renumbered: a base-address range with references to each of its 64 addresses.
constexpr uint32_t RenumberBase = 0x5000;
constexpr uint32_t RenumberSize = 64;
constexpr uint32_t RenumberCount = 8;

class TBenchChannel : public TPXObject, public IFaderCh {
public:
    TBenchChannel(Bo_ns::IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 1), Input(ID) {
        GetLabelObject()->SetText(Platform::Format(u"Channel %u", ID));
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetFaderMixerNumber() override { return 0; }
    IPXObject* GetFaderChPXObject() override { return this; }
    IAudioID* GetFaderChSource() override { return nullptr; }
    uint32_t GetFaderChLogicIDValue(uint32_t Index) override { return 0x40000000u + Index * 0x100 + Input; }
    uint32_t Input;
};

class TBenchMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TBenchMixer(uint8_t Number) : TPXObject(nullptr, Number, false, 0) {
        GetLabelObject()->SetText(Platform::Format(u"Mixer %u", uint32_t{Number}));
        for (uint32_t I = 1; I <= ChannelsPerMixer; ++I)
            Channels.push_back(std::make_unique<TBenchChannel>(this, I));
    }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject*) override { return nullptr; }
    Bo_ns::IBlockObject* GetUnitNode() override { return nullptr; }
    Bo_ns::IBlockObject* AsMixerBlockObject() override { return this; }
    uint32_t GetFaderChCount() override { return static_cast<uint32_t>(Channels.size()); }
    IFaderCh* GetFaderChAt(uint32_t Index) override {
        return Index < Channels.size() ? Channels[Index].get() : nullptr;
    }
    std::vector<std::unique_ptr<TBenchChannel>> Channels;
};

// Owns the providers and references of the console.
class TBenchOwner : public TPXObject {
public:
    TBenchOwner(Bo_ns::IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) { RefreshProject(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override { return Filter->GetResult(); }
    std::vector<std::unique_ptr<TLogicProviderID>> Logics;
    std::vector<std::unique_ptr<TPotProviderID>> Pots;
    std::vector<std::unique_ptr<TAudioID>> References;
    TAudioIDProviders* Ranges = nullptr;
};

struct TBenchConsole {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
    TBenchOwner* Owner = nullptr;
    IAudioIDProvider* Renumbered = nullptr;
    std::vector<TAudioID*> RenumberedRefs;
    std::vector<uint32_t> RenumberedValues;
};

// Made once and left to the end of the process.
TBenchConsole& Console() {
    static TBenchConsole Made = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        TBenchConsole Console;
        Console.Root = new TPXProject(nullptr, 2, nullptr);
        TPXDeviceVec* List = Console.Root->GetNetDevices();
        Console.Device = new TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
        Console.Device->SetID(5, Bo_ns::sidNotify);
        Console.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Console.Device, false);
        Console.Device->SetPropValue(u"Name", UnicodeString(u"Bench"));
        auto* Owner = new TBenchOwner(Console.Device, 900);
        Console.Owner = Owner;
        for (uint32_t I = 0; I < LogicBlocks; ++I)
            Owner->Logics.push_back(std::make_unique<TLogicProviderID>(Owner, 6, 1, 1, Console.Device));
        for (uint32_t I = 0; I < PotBlocks; ++I)
            Owner->Pots.push_back(std::make_unique<TPotProviderID>(Owner, 3, 1, true, Console.Device));
        std::vector<TAudioIDCreationInfo> Infos;
        for (uint32_t I = 0; I < AudioRanges; ++I)
            Infos.emplace_back(2, 0, 1, false, 0x100 + I, 0x100 + I, 1);
        Infos.emplace_back(2, 3, RenumberSize, false, RenumberBase, RenumberBase, 1);
        Owner->Ranges = new TAudioIDProviders(Owner, 1, nullptr, 0);
        Owner->Ranges->SetCount(Infos.data(), static_cast<uint32_t>(Infos.size()), Console.Device);
        Console.Renumbered = Owner->Ranges->GetProviderAt(AudioRanges);
        Bo_ns::TValueRegister* AudioIDs = Console.Root->GetValueRegister(2);
        for (uint32_t I = 0; AudioIDs->size() < AudioIDCount; ++I) {
            Owner->References.push_back(std::make_unique<TAudioID>(Owner, AudioIDs, u""));
            const bool ToRenumbered = I < RenumberSize;
            const uint32_t Address = ToRenumbered ? RenumberBase + I : 0x100 + I % AudioRanges;
            const uint32_t Value = 0x05000000u | (ToRenumbered ? 3u << 22 : 0u) | Address;
            Owner->References.back()->Reattach(nullptr, Value);
            if (ToRenumbered) {
                Console.RenumberedRefs.push_back(Owner->References.back().get());
                Console.RenumberedValues.push_back(Value);
            }
        }
        for (uint32_t M = 1; M <= Mixers; ++M)
            Console.Device->GetVirtualMixers()->InsertElem(Bo_ns::InvalidIndex,
                                                           new TBenchMixer(static_cast<uint8_t>(M)), true);
        std::printf("console: %zu audio ids, %u logic and %u pot providers\n", AudioIDs->size(),
                    Console.Device->GetLogicProviderIDs()->size(), Console.Device->GetPotProviderIDs()->size());
        return Console;
    }();
    return Made;
}

double Seconds(const std::function<void()>& Body) {
    const auto Start = std::chrono::steady_clock::now();
    Body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

struct TTriple {
    double Measured = 0, Collect = 0, Format = 0;
    int Rounds = 0;
};
TTriple ExportFigures;

void BM_ExportIDs2(benchmark::State& State) {
    TBenchConsole& Desk = Console();
    TBaseDevice& Device = *Desk.Device;
    std::vector<UnicodeString> Lines;
    Device.ExportIDs2(&Lines);
    // The same number of lines from prepared strings.
    std::vector<UnicodeString> Names;
    Names.reserve(Lines.size());
    for (size_t I = 0; I < Lines.size(); ++I)
        Names.push_back(Platform::Format(u"Name %u", static_cast<uint32_t>(I)));
    {
        // Where the export's time goes, once: the three sections and the channel sections.
        std::vector<UnicodeString> Out;
        const double Logic = Seconds([&] { Device.GetLogicProviderIDs()->ExportIDs2(Out, &Device); });
        const double Audio = Seconds([&] { Device.GetAPIDRegister()->WriteIDDetails(Out); });
        const double Pots = Seconds([&] { Device.GetPotProviderIDs()->ExportIDs2(Out, &Device); });
        const double All = Seconds([&] { Device.ExportIDs2(&Out); });
        std::printf("sections ms: logic %.3f, audio %.3f, pots %.3f, whole export %.3f\n", 1e3 * Logic, 1e3 * Audio,
                    1e3 * Pots, 1e3 * All);
    }
    for (auto _ : State) {
        const double Measured = Seconds([&] {
            std::vector<UnicodeString> Out;
            Device.ExportIDs2(&Out);
            benchmark::DoNotOptimize(Out.data());
        });
        // The least walk: every value and label the export reads, through the registers' listings.
        const double Collect = Seconds([&] {
            uint64_t Sum = 0;
            for (const auto& Entry : Device.GetLogicProviderIDs()->Snapshot("bench"))
                Sum += Entry.Key + Entry.Provider->GetProviderText().size();
            for (uint32_t I = 0, N = Device.GetAPIDRegister()->size(); I < N; ++I)
                if (IAudioIDProvider* Provider = Device.GetAPIDRegister()->at(I))
                    if (IAudioID* ID = Provider->GetAudioIDAt(0))
                        Sum += ID->GetAudioIDValue() + Provider->GetProviderText().size();
            TPotProviderIDs* Pots = Device.GetPotProviderIDs();
            for (uint32_t I = 0, N = Pots->size(); I < N; ++I)
                if (IPotProviderID* Pot = Pots->at(I))
                    Sum += Pot->GetPotBase() + Pot->GetText(false, false).size();
            for (uint32_t M = 0, N = Device.GetVirtualMixers()->Size(); M < N; ++M) {
                auto* Mixer = dynamic_cast<TBenchMixer*>(Device.GetVirtualMixers()->GetByIndex(M));
                Sum += Mixer->GetLabel().size();
                for (auto& Channel : Mixer->Channels)
                    Sum += Channel->GetLabel().size() + Channel->GetFaderChLogicIDValue(0) +
                           Channel->GetFaderChLogicIDValue(1);
            }
            benchmark::DoNotOptimize(Sum);
        });
        const double Format = Seconds([&] {
            std::vector<UnicodeString> Out;
            for (size_t I = 0; I < Names.size(); ++I)
                Out.push_back(Platform::Format(u"0x%08x=%s", static_cast<uint32_t>(I), Names[I]));
            benchmark::DoNotOptimize(Out.data());
        });
        ExportFigures.Measured += Measured;
        ExportFigures.Collect += Collect;
        ExportFigures.Format += Format;
        ++ExportFigures.Rounds;
        State.SetIterationTime(Measured);
    }
    State.counters["lines"] = static_cast<double>(Lines.size());
}
BENCHMARK(BM_ExportIDs2)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_RenumberAudioIDs(benchmark::State& State) {
    TBenchConsole& Desk = Console();
    TBaseDevice& Device = *Desk.Device;
    IAudioIDProvider* Range = Desk.Renumbered;
    Bo_ns::TValueRegister* AudioIDs = Desk.Root->GetValueRegister(2);
    BenchAlternate::Run(
        State, "RenumberAudioIDs", 0, [&] { Device.RenumberAudioIDs(Range, RenumberCount); },
        [&] {
            // Listing the same references: the walk with the same tests, nothing changed.
            struct TLister : Bo_ns::IValueLister {
                IAudioIDProvider* Range;
                std::vector<TAudioID*> Found;
                bool ListValue(Bo_ns::IRegisteredValue* Value) override {
                    auto* ID = dynamic_cast<TAudioID*>(Value);
                    if (ID != nullptr && ID->GetValue() != 0 && ID->GetDeviceID() == 5 &&
                        ID->GetAddr() >= RenumberBase && ID->GetAddr() < RenumberBase + RenumberSize &&
                        ID->GetProvider() == Range)
                        Found.push_back(ID);
                    return true;
                }
            } Lister;
            Lister.Range = Range;
            AudioIDs->List(Lister);
            benchmark::DoNotOptimize(Lister.Found.data());
        },
        [&] {
            for (size_t I = 0; I < Desk.RenumberedRefs.size(); ++I)
                Desk.RenumberedRefs[I]->Reattach(nullptr, Desk.RenumberedValues[I]);
        });
}
BENCHMARK(BM_RenumberAudioIDs)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintLoadLine("ExportIDs2 over its baselines (target 1.5x of the two added)");
    if (ExportFigures.Rounds > 0 && ExportFigures.Collect > 0 && ExportFigures.Format > 0) {
        std::printf("  over collecting             %10.4fx\n", ExportFigures.Measured / ExportFigures.Collect);
        std::printf("  over formatting             %10.4fx\n", ExportFigures.Measured / ExportFigures.Format);
        std::printf("  over the two added          %10.4fx\n",
                    ExportFigures.Measured / (ExportFigures.Collect + ExportFigures.Format));
        std::printf(
            "  mean ms: export %.3f, collect %.3f, format %.3f\n", 1e3 * ExportFigures.Measured / ExportFigures.Rounds,
            1e3 * ExportFigures.Collect / ExportFigures.Rounds, 1e3 * ExportFigures.Format / ExportFigures.Rounds);
    }
    BenchAlternate::PrintRatios("RenumberAudioIDs over listing the same references (reported)");
    return 0;
}
