// Constant lookups of project objects: a million GetConst calls that hit a device override and a million that fall
// through to the constants table, and a million that hit one of 200 limit overrides of a real device, each against an
// unordered_map lookup of the same upper-cased key in the same run.
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using namespace Pxd_ns;

constexpr int kCalls = 1000000;
constexpr std::u16string_view kKey = u"Resource.Max_Fader_Chs";
constexpr std::u16string_view kUpperKey = u"RESOURCE.MAX_FADER_CHS";

class TBenchDevice : public TPXObject, public IBaseDevice {
public:
    TBenchDevice() : TPXObject(nullptr, 1, false, 0) {}
    int32_t GetDeviceKind() override { return 4; }
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override {
        auto It = Overrides.find(KeyCrc);
        if (It == Overrides.end())
            return false;
        Value = It->second;
        return true;
    }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    std::unordered_map<uint32_t, int32_t> Overrides;
};

class TBenchObject : public TPXObject {
public:
    explicit TBenchObject(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 2, false, 0) {}
};

class TBenchTable : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject*) override {
        auto It = Values.find(Key);
        return It != Values.end() ? It->second : 0;
    }
    std::unordered_map<std::u16string_view, int32_t> Values;
};

// The baseline: the same upper-cased key looked up in a map of texts.
const std::unordered_map<std::u16string, int32_t>& Baseline() {
    static const std::unordered_map<std::u16string, int32_t> Map = [] {
        std::unordered_map<std::u16string, int32_t> M;
        for (int I = 0; I < 200; ++I)
            M.emplace(u"RESOURCE.KEY_" + std::u16string(1, char16_t(u'A' + I % 26)) + std::u16string(I / 26, u'X'), I);
        M.emplace(std::u16string(kUpperKey), 48);
        return M;
    }();
    return Map;
}

TBaseDevice* MakeDeviceWithOverrides();

// A device of the project model with 200 overrides, one of them for the key; made once and left to the end of the
// process, as the data layer's start is.
TBaseDevice* DeviceWithOverrides() {
    static TBaseDevice* Made = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        return MakeDeviceWithOverrides();
    }();
    return Made;
}

TBaseDevice* MakeDeviceWithOverrides() {
    auto* Device = new TBaseDevice(nullptr);
    TPXObjectVec* List = Device->GetOverrideValues();
    for (int I = 0; I < 200; ++I) {
        auto* Override = new TOverrideValue(List);
        List->InsertElem(Bo_ns::InvalidIndex, Override, false);
        Override->SetPropValue(u"Label",
                               I == 100 ? UnicodeString(kUpperKey) : Platform::Format(u"RESOURCE.LIMIT_%d", I));
        Override->SetPropValue(u"Value", I == 100 ? int32_t{48} : int32_t{I});
    }
    return Device;
}

// Hit: the key is overridden; Real: the device is the project model's with its override objects.
void Run(benchmark::State& State, bool Hit, bool Real = false) {
    TBenchDevice Device;
    for (uint32_t I = 0; I < 200; ++I)
        Device.Overrides.emplace(I * 7919u, static_cast<int32_t>(I));
    if (Hit)
        Device.Overrides[OverrideKeyOf(kUpperKey)] = 48;
    TBaseDevice* RealDevice = Real ? DeviceWithOverrides() : nullptr;
    auto* Object = Real ? new TBenchObject(RealDevice) : new TBenchObject(&Device);
    TBenchTable Table;
    Table.Values[kUpperKey] = 48;
    SetConstantsTable(&Table);
    const auto& Map = Baseline();
    const std::u16string Upper(kUpperKey);
    double Ours = 0, Theirs = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        int64_t Sum = 0;
        for (int I = 0; I < kCalls; ++I)
            Sum += Object->GetConst(kKey, nullptr, 0, 0);
        benchmark::DoNotOptimize(Sum);
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto B0 = std::chrono::steady_clock::now();
        int64_t BaseSum = 0;
        for (int I = 0; I < kCalls; ++I) {
            auto It = Map.find(Upper);
            BaseSum += It != Map.end() ? It->second : 0;
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(BaseSum);
        const auto B1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        if (Sum != BaseSum) {
            State.SkipWithError("GetConst answered another value");
            break;
        }
        Ours += std::chrono::duration<double>(T1 - T0).count();
        Theirs += std::chrono::duration<double>(B1 - B0).count();
    }
    SetConstantsTable(nullptr);
    State.counters["ratio_to_map"] = Theirs > 0 ? Ours / Theirs : 0;
}

void BM_GetConstOverrideHit(benchmark::State& State) {
    Run(State, true);
}
void BM_GetConstFallThrough(benchmark::State& State) {
    Run(State, false);
}
void BM_GetConstOf200LimitOverrides(benchmark::State& State) {
    Run(State, true, true);
}

BENCHMARK(BM_GetConstOverrideHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetConstFallThrough)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetConstOf200LimitOverrides)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
