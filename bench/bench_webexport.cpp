// The web console description of a console with 60 modules of 40 keys each, built through the model's walk, against
// JsonCpp building the same tree from a plain copy of the same data and writing it styled, in the same run.
#include "Alternate.h"

#include "Platform/Encoding.h"
#include "VAQPXData/Devices/WebConsoleExport.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kModules = 60;
constexpr uint32_t kKeys = 40;

struct TBenchUnit : Pxd_ns::IIOUnit {
    uint32_t ID = 0, Type = 0;
    UnicodeString Label;
    std::vector<Pxd_ns::TWebExportKey> Keys;
    std::vector<Pxd_ns::TWebExportLink> Links;
    uint32_t GetUnitBlockID() override { return ID; }
    uint32_t GetPartNumber() override { return Type; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
};

class TBenchSource : public Pxd_ns::IWebExportSource {
public:
    uint32_t GetUnitID(Pxd_ns::IIOUnit* U) override { return Of(U)->ID; }
    uint32_t GetTypeID(Pxd_ns::IIOUnit* U) override { return Of(U)->Type; }
    UnicodeString GetLabel(Pxd_ns::IIOUnit* U) override { return Of(U)->Label; }
    uint8_t GetMixerNumber(Pxd_ns::IIOUnit*) override { return 1; }
    void ListKeys(Pxd_ns::IIOUnit* U, std::vector<Pxd_ns::TWebExportKey>& Keys) override { Keys = Of(U)->Keys; }
    void ListConnected(Pxd_ns::IIOUnit* U, const std::vector<UnicodeString>&,
                       std::vector<Pxd_ns::TWebExportLink>& Links) override {
        Links = Of(U)->Links;
    }

private:
    static TBenchUnit* Of(Pxd_ns::IIOUnit* U) { return static_cast<TBenchUnit*>(U); }
};

// The console and its modules, and the same data as plain records.
struct TBenchConsole {
    std::deque<TBenchUnit> Units;
    explicit TBenchConsole(uint32_t KeyCount) {
        TBenchUnit& Console = Units.emplace_back();
        Console.ID = 1;
        Console.Type = 100;
        Console.Label = u"Console";
        for (uint32_t M = 0; M < kModules; ++M) {
            TBenchUnit& Module = Units.emplace_back();
            Module.ID = 10 + M;
            Module.Type = 200;
            Module.Label = u"Fader M\u00FCnchen " + UnicodeString(std::u16string(1, char16_t(u'A' + M % 26)));
            for (uint32_t K = 1; K <= KeyCount; ++K)
                Module.Keys.push_back({K, u"Key " + UnicodeString(std::u16string(1, char16_t(u'a' + K % 26)))});
            Units.front().Links.push_back({static_cast<uint16_t>(M + 1), &Module});
        }
    }
};

// JsonCpp alone: the same tree from the plain records, written styled and decoded as the model keeps it.
UnicodeString PlainExport(TBenchConsole& Data) {
    auto UnitObject = [](const TBenchUnit& U) {
        Json::Value Object(Json::objectValue);
        Object["Name"] = Platform::Utf16ToUtf8(U.Label);
        Object["TypeID"] = U.Type;
        Object["ID"] = U.ID;
        for (const Pxd_ns::TWebExportKey& Key : U.Keys) {
            Json::Value Entry(Json::objectValue);
            Entry["ID"] = Key.Number;
            Entry["Label"] = Platform::Utf16ToUtf8(Key.Label);
            Object["Keys"].append(std::move(Entry));
        }
        return Object;
    };
    const TBenchUnit& Console = Data.Units.front();
    Json::Value Root = UnitObject(Console);
    for (const Pxd_ns::TWebExportLink& Link : Console.Links) {
        const auto* Module = static_cast<const TBenchUnit*>(Link.Unit);
        Root["Modules"].append(UnitObject(*Module));
        Json::Value Port(Json::objectValue);
        Port["PortID"] = Link.Port;
        Port["ModuleID"] = Module->ID;
        Root["Ports"].append(std::move(Port));
    }
    Root["MixerID"] = 1;
    Json::StreamWriterBuilder Builder;
    Builder["indentation"] = "   ";
    Builder["emitUTF8"] = true;
    std::u16string Text;
    Platform::Utf8ToUtf16(Json::writeString(Builder, Root), Text);
    return UnicodeString(Text);
}

void BM_BuildExport(benchmark::State& State) {
    TBenchSource Source;
    UnicodeString Ours, Theirs;
    {
        // A console small enough for the limit gives the very text of the plain build.
        TBenchConsole Small(3);
        if (Pxd_ns::BuildWebConsoleExport(&Small.Units.front(), {}, {}, Source, Ours) !=
                Pxd_ns::TWebExportResult::Built ||
            Ours != PlainExport(Small))
            throw std::runtime_error("the two texts differ");
    }
    // The full console's text is longer than the limit: the whole walk and text are made, then refused.
    TBenchConsole Data(kKeys);
    auto Measured = [&] {
        benchmark::DoNotOptimize(Pxd_ns::BuildWebConsoleExport(&Data.Units.front(), {}, {}, Source, Ours));
    };
    auto Baseline = [&] {
        Theirs = PlainExport(Data);
        benchmark::DoNotOptimize(Theirs.data());
    };
    BenchAlternate::Run(State, "BuildExport", Measured, Baseline);
    std::printf("\ndescription of %u modules with %u keys each: %zu characters (limit %zu)\n", kModules, kKeys,
                Theirs.size(), Pxd_ns::WebExportMaxLength);
}

} // namespace

BENCHMARK(BM_BuildExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("BuildExport against JsonCpp building and writing the same tree (target 3x)");
    benchmark::Shutdown();
    return 0;
}
