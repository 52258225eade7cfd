// The expression evaluator: typical condition texts against the reading no evaluator can avoid (integer runs converted
// with std::from_chars, '$'-names hashed with Crc32Buffer), and the expansion of a text without variables against a
// copy of it.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/tests/StringParserSupport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQUtil/VAQChecksum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Hwinfo_ns;

// A data set with the define the texts name and a record with the properties they read.
parsertest::TEvalRecord* Context() {
    static parsertest::TEvalRecord* Record = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        IHWInfoDB* Database = CreateHWDB(u"HWInfo.vhi");
        auto* Root = dynamic_cast<THWInfoRoot*>(Database->AddDataSet());
        THWInfoRootInfo Info;
        Info.Version = 0x07400000;
        Root->SetRootInfo(Info);
        Root->AddDefine(u"RESOURCE", u"MAX_FADER_CHS", 64);
        Database->SelectDataSet(0x07400000);
        auto* Made = new parsertest::TEvalRecord(nullptr, 7);
        Made->SetPropValue<int32_t>(u"MODE", 1);
        return Made;
    }();
    return Record;
}

const char16_t* const Texts[] = {
    u"(1+2)*3",
    u"0x10 BAND 7",
    u"8 ALIGNUP 4", // without names
    u"$RESOURCE.MAX_FADER_CHS GT 32",
    u"$MODE EQ 1",
    u"$A=1 AND $B=2", // with names
};

// The unavoidable reading of a text: every run of digits (hexadecimal after "0x") converted, every
// '$'-name hashed.
int64_t ReadText(const std::string& Narrow, const UnicodeString& Wide) {
    int64_t Sum = 0;
    size_t I = 0;
    while (I < Narrow.size()) {
        const char C = Narrow[I];
        if (C >= '0' && C <= '9') {
            int Base = 10;
            size_t Start = I;
            if (C == '0' && I + 1 < Narrow.size() && (Narrow[I + 1] == 'x' || Narrow[I + 1] == 'X')) {
                Base = 16;
                Start = I + 2;
            }
            int32_t Value = 0;
            const auto Result = std::from_chars(Narrow.data() + Start, Narrow.data() + Narrow.size(), Value, Base);
            Sum += Value;
            I = std::max<size_t>(static_cast<size_t>(Result.ptr - Narrow.data()), I + 1);
        } else if (C == '$') {
            size_t End = I + 1;
            while (End < Narrow.size() &&
                   (std::isalnum(static_cast<unsigned char>(Narrow[End])) || Narrow[End] == '_' || Narrow[End] == '.'))
                ++End;
            Sum += Vaqutil_ns::Crc32Buffer(Wide.data() + I, (End - I) * sizeof(char16_t));
            I = End;
        } else {
            ++I;
        }
    }
    return Sum;
}

// Each iteration evaluates the text 1,000 times (timed) and reads it 1,000 times (summed beside);
// the counters give ns per evaluation and the ratio of the two.
void BM_Evaluate(benchmark::State& State) {
    IVAQClass* Ctx = Context();
    const UnicodeString Text = Texts[State.range(0)];
    const std::string Narrow = Text.ToUtf8();
    constexpr int Rounds = 1000;
    double EvalSeconds = 0, ReadSeconds = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        for (int K = 0; K < Rounds; ++K)
            benchmark::DoNotOptimize(TStringParser::Evaluate(Ctx, Text));
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto R0 = std::chrono::steady_clock::now();
        for (int K = 0; K < Rounds; ++K)
            benchmark::DoNotOptimize(ReadText(Narrow, Text));
        const auto R1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        EvalSeconds += std::chrono::duration<double>(T1 - T0).count();
        ReadSeconds += std::chrono::duration<double>(R1 - R0).count();
    }
    State.SetLabel(Narrow);
    const double Evaluations = static_cast<double>(State.iterations()) * Rounds;
    State.counters["ns_per_eval"] = EvalSeconds * 1e9 / Evaluations;
    State.counters["ns_baseline"] = ReadSeconds * 1e9 / Evaluations;
    if (ReadSeconds > 0)
        State.counters["ratio_to_baseline"] = EvalSeconds / ReadSeconds;
}
BENCHMARK(BM_Evaluate)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// A text of 100 characters without '$' expanded, against a copy of it.
void BM_ExpandPlainText(benchmark::State& State) {
    IVAQClass* Ctx = Context();
    UnicodeString Text;
    while (Text.size() < 100)
        Text += u"Fader strip 12 of the left bay, ";
    Text.resize(100);
    constexpr int Rounds = 1000;
    double ExpandSeconds = 0, CopySeconds = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        for (int K = 0; K < Rounds; ++K)
            benchmark::DoNotOptimize(TStringParser::ExpandVariables(Ctx, Text));
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto C0 = std::chrono::steady_clock::now();
        for (int K = 0; K < Rounds; ++K) {
            UnicodeString Copy(Text);
            benchmark::DoNotOptimize(Copy);
        }
        const auto C1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        ExpandSeconds += std::chrono::duration<double>(T1 - T0).count();
        CopySeconds += std::chrono::duration<double>(C1 - C0).count();
    }
    const double Expansions = static_cast<double>(State.iterations()) * Rounds;
    State.counters["ns_per_expand"] = ExpandSeconds * 1e9 / Expansions;
    State.counters["ns_copy"] = CopySeconds * 1e9 / Expansions;
    if (CopySeconds > 0)
        State.counters["ratio_to_copy"] = ExpandSeconds / CopySeconds;
}
BENCHMARK(BM_ExpandPlainText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
