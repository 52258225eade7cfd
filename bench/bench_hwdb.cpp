// The hardware database: StrToHash of registered names against the CRC-32 of the same UTF-16 bytes, and define lookups
// by name in a data set of 10,000 defines.
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Hwinfo_ns;

// The machine's one-minute load average, printed beside each ratio: the figures are only
// comparable on a quiet machine.
double Load1() {
    double Load[1] = {0};
    return getloadavg(Load, 1) == 1 ? Load[0] : -1;
}

THWInfoDBImpl* Database() {
    static THWInfoDBImpl* Db = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        return static_cast<THWInfoDBImpl*>(CreateHWDB(u"HWInfo.vhi")->AsHWInfo());
    }();
    return Db;
}

std::vector<UnicodeString> Names(size_t Count) {
    std::vector<UnicodeString> Result;
    for (size_t I = 0; I < Count; ++I)
        Result.push_back(UnicodeString::FromUtf8("PartType.Console_Element_" + std::to_string(I)));
    return Result;
}

// Each iteration hashes every name through the register (timed) and computes the CRC-32 of the
// same upper-cased UTF-16 bytes (summed alongside); the counter gives the ratio of the two.
void BM_StrToHashRegistered(benchmark::State& State) {
    THWInfoDBImpl* Db = Database();
    const std::vector<UnicodeString> List = Names(1000);
    std::vector<std::vector<uint8_t>> Bytes;
    for (const UnicodeString& Name : List) {
        Db->StrToHash(Name);
        const UnicodeString Upper = Name.UpperCase();
        std::vector<uint8_t> B;
        for (char16_t C : Upper) {
            B.push_back(static_cast<uint8_t>(C & 0xFF));
            B.push_back(static_cast<uint8_t>(C >> 8));
        }
        Bytes.push_back(std::move(B));
    }
    double RegisterSeconds = 0;
    double CrcSeconds = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        for (const UnicodeString& Name : List)
            benchmark::DoNotOptimize(Db->StrToHash(Name));
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto C0 = std::chrono::steady_clock::now();
        for (const auto& B : Bytes)
            benchmark::DoNotOptimize(Vaqutil_ns::Crc32Buffer(B.data(), B.size()));
        const auto C1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        RegisterSeconds += std::chrono::duration<double>(T1 - T0).count();
        CrcSeconds += std::chrono::duration<double>(C1 - C0).count();
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(List.size()));
    if (CrcSeconds > 0)
        State.counters["ratio_to_crc32"] = RegisterSeconds / CrcSeconds;
    // Both sides' times per name, so a process whose one side alone moved can be told apart.
    const double Calls = static_cast<double>(State.iterations()) * static_cast<double>(List.size());
    State.counters["register_ns"] = Calls > 0 ? RegisterSeconds * 1e9 / Calls : 0;
    State.counters["crc32_ns"] = Calls > 0 ? CrcSeconds * 1e9 / Calls : 0;
    State.counters["load1"] = Load1();
}
BENCHMARK(BM_StrToHashRegistered)->Unit(benchmark::kMicrosecond);

// A define looked up by name in a data set of 10,000 defines.
void BM_GetDefineByName(benchmark::State& State) {
    THWInfoDBImpl* Db = Database();
    const std::vector<UnicodeString> List = Names(10000);
    if (Db->GetDataSets()->Size() == 0) {
        auto* Root = static_cast<THWInfoRoot*>(Db->AddDataSet());
        THWInfoRootInfo Info;
        Info.Version = 1;
        Root->SetRootInfo(Info);
        for (size_t I = 0; I < List.size(); ++I)
            Root->GetConsts()->AddDefine(List[I], static_cast<int32_t>(I));
        Db->SelectDataSet(1);
    }
    size_t Next = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Db->GetDefineByName(List[Next]));
        Next = (Next + 7919) % List.size();
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()));
}
BENCHMARK(BM_GetDefineByName);

} // namespace

BENCHMARK_MAIN();
