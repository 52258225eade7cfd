// The cached channel list of a unit with 1,024 channels: reading an entry of a built list, alternated with one shared
// lock and unlock of a TSRWLock (the floor of any guarded read). Printed: the read over the lock (target within 2x).
// The channels of a unit built from its part: a part of 1,024 channel records alternated with one of 64 in the same
// layout, each time for a fresh unit. Printed: the time per channel at 1,024 over that at 64 (target within 2x).
#include "Alternate.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQSync.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t ChannelBenchCount = 1024;
constexpr int ChannelBenchReads = 1000;

// A unit whose channels are mono and stereo inputs, one after the other, each with its own range.
std::unique_ptr<TIOUnit> MakeChannelUnit() {
    auto Unit = std::make_unique<TIOUnit>(nullptr);
    for (uint32_t Index = 0; Index < ChannelBenchCount; ++Index) {
        auto* Channel = dynamic_cast<TIOChannel*>(Unit->GetChannels()->Add(0xFFFFFFFF));
        TAudioIDProviders* Providers = Channel->GetProviders();
        Providers->Add(0xFFFFFFFF);
        const uint32_t Format = Index % 2;
        TAudioIDCreationInfo Info(1, Format, TIOChannel::SubChannelsOfFormat(Format), false, Index * 2, 0, 1);
        Providers->GetProviderAt(0)->AssignRange(Info, 1);
        Channel->SetID(Index * 2, 0);
    }
    return Unit;
}

void BM_CachedChannelListEntry(benchmark::State& State) {
    std::unique_ptr<TIOUnit> Unit = MakeChannelUnit();
    const uint32_t Length = Unit->BuildChannelList(0x006);
    Vaqutil_ns::TSRWLock Lock;
    uint32_t Sum = 0;
    BenchAlternate::Run(
        State, "cached list entry",
        [&] {
            for (int Read = 0; Read < ChannelBenchReads; ++Read)
                Sum += Unit->GetChannelListEntry(static_cast<uint32_t>(Read) % Length, 0x006);
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            for (int Read = 0; Read < ChannelBenchReads; ++Read) {
                Lock.LockShared("bench");
                Lock.UnlockShared();
            }
            benchmark::ClobberMemory();
        });
    State.counters["length"] = static_cast<double>(Length);
}
BENCHMARK(BM_CachedChannelListEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- building a unit's channels

constexpr uint32_t AudioBenchLargeType = 6001;
constexpr uint32_t AudioBenchSmallType = 6002;
constexpr uint32_t AudioBenchLarge = 1024;
constexpr uint32_t AudioBenchSmall = 64;

// A part with the count of input channel records, mono and stereo in turn, and as many outputs.
std::string AudioBenchPart(uint32_t Type, uint32_t Count) {
    std::string Text = "<PART typeid=\"" + std::to_string(Type) + "\" name=\"Bench " + std::to_string(Count) +
                       "\" class=\"5\"><PARTMODE ID=\"0\" NAME=\"Card\" ACTIVEFCTBLOCKS=\"0\"/>"
                       "<FUNCTIONBLOCK ID=\"0\" NAME=\"IO\">";
    for (uint32_t Signal = 1; Signal <= 2; ++Signal) {
        Text += "<SIGNAL SignalID=\"" + std::to_string(Signal) + "\" Type=\"1\" Output=\"" +
                std::to_string(Signal - 1) + "\">";
        uint32_t Offset = 0;
        for (uint32_t Index = 0; Index < Count / 2; ++Index) {
            const uint32_t Format = Index % 2;
            Text += "<CHANNEL Name=\"C" + std::to_string(Index) + "\" Offset=\"" + std::to_string(Offset) +
                    "\" Range=\"" + std::to_string(Format + 1) + "\" Format=\"" + std::to_string(Format) + "\"/>";
            Offset += Format + 1;
        }
        Text += "</SIGNAL>";
    }
    return Text + "</FUNCTIONBLOCK></PART>";
}

// The process's hardware database in a temporary data folder with the two bench parts.
bool ImportAudioBenchParts() {
    char Pattern[] = "/tmp/iochanbench-XXXXXX";
    if (::mkdtemp(Pattern) == nullptr)
        return false;
    const std::string Folder = Pattern;
    ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
    std::filesystem::create_directories(Folder + "/defs");
    std::ofstream(Folder + "/defs/master.xml", std::ios::binary)
        << "<HARDWARE><INFO Version=\"0x0A020000\"/><PARTLIST>" << AudioBenchPart(AudioBenchLargeType, AudioBenchLarge)
        << AudioBenchPart(AudioBenchSmallType, AudioBenchSmall) << "</PARTLIST></HARDWARE>";
    Hwinfo_ns::RegisterHWInfoTypes();
    Hwinfo_ns::SetHWInfoDBPtr(nullptr);
    auto* Database = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"));
    if (Database == nullptr)
        return false;
    auto* Set = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Database->AddDataSet());
    Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8(Folder + "/defs/"));
    const int32_t State = Importer.Import(Set);
    SetHWDBPort(GetProcessHWDBPort());
    std::filesystem::remove_all(Folder);
    return State == Hwinfo_ns::hisOk || State >= 102;
}

// A console with the two root ranges of its audio address space and a unit list.
class TAudioBenchDevice : public TPXObject, public IBaseDevice {
public:
    TAudioBenchDevice() : TPXObject(nullptr, 1, false, 0) {
        for (uint32_t Root = 0; Root < 2; ++Root) {
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            Roots[Root] = new TAudioIDProvider(this, &Info, TAudioIDProvider::FirstRootID + Root);
        }
        Units = new TPXObjectVec(FindPXClassID("TIOUnit"), this, 3, u"IOUNIT", 0);
    }
    ~TAudioBenchDevice() override {
        delete Units;
        delete Roots[1];
        delete Roots[0];
    }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return Roots[Index == 1 ? 1 : 0]; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }

    TAudioIDProvider* Roots[2] = {};
    TPXObjectVec* Units = nullptr;
};

void BM_InitAudioPerChannel(benchmark::State& State) {
    static const bool Imported = ImportAudioBenchParts();
    if (!Imported) {
        State.SkipWithError("the bench parts were not imported");
        return;
    }
    // The measured side builds one unit of 1,024 channels, the baseline sixteen units of 64: the same number of
    // channels, so the ratio is that of the time per channel. The units are made before each round, untimed.
    constexpr uint32_t Rounds = AudioBenchLarge / AudioBenchSmall;
    TAudioBenchDevice Device;
    TIOUnit* Large = nullptr;
    std::vector<TIOUnit*> Small;
    auto Make = [&Device](uint32_t ID, uint32_t Type) {
        auto* Unit = dynamic_cast<TIOUnit*>(Device.Units->Add(0xFFFFFFFF));
        Unit->SetID(ID, 0);
        Unit->SetTypeIDRaw(Type);
        Unit->SetModeBitsRaw(1);
        return Unit;
    };
    uint32_t Made = 0;
    BenchAlternate::Run(
        State, "InitAudio per channel, 1024 over 64", 0,
        [&] {
            Large->InitAudio(Large->GetPartInfo(), 0, 0);
            Made = Large->GetChannels()->Size();
        },
        [&] {
            for (TIOUnit* Unit : Small)
                Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        },
        [&] {
            Device.Units->DeleteAll();
            Large = Make(10, AudioBenchLargeType);
            Small.clear();
            for (uint32_t Index = 0; Index < Rounds; ++Index)
                Small.push_back(Make(20 + Index, AudioBenchSmallType));
        });
    State.counters["channels"] = static_cast<double>(Made);
}
BENCHMARK(BM_InitAudioPerChannel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    Bo_ns::InitVAQData();
    RegisterProjectClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("measured / baseline");
    UnregisterProjectClasses();
    return 0;
}
