// The logic system's expression engine: parse and evaluate against the hardware definitions' evaluator
// (TStringParser::Evaluate) on the same texts without a context, evaluating a parsed tree against parsing and
// evaluating the text, an identifier and an assignment against the property manager's own look-up and write, and the
// heap blocks a parse takes once the parser exists (operator new counted).
#include "Alternate.h"

#include "HWDB/Expr/StringParser.h"
#include "TestSupport/ExpressionContexts.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserMessages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<uint64_t> Allocations{0};
} // namespace

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* Block = std::malloc(Size == 0 ? 1 : Size))
        return Block;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* Block) noexcept {
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    std::free(Block);
}
#pragma GCC diagnostic pop

namespace {

using namespace Vaqparser;

// A chain of AND and OR of 200 characters.
UnicodeString AndOrChain() {
    UnicodeString Text = u"1";
    bool And = true;
    while (Text.size() + 6 <= 200) {
        Text += And ? u" AND 1" : u" OR 1";
        And = !And;
    }
    while (Text.size() < 200)
        Text += u" ";
    return Text;
}

const std::vector<UnicodeString>& Texts() {
    static const std::vector<UnicodeString> List = {u"7", u"2+3*4", u"(1+(2*(3+4)))", AndOrChain()};
    return List;
}

const char* const Names[] = {"7", "2+3*4", "nested", "and-or-200"};

constexpr int Rounds = 1000;

// Parse and evaluate on a parser that exists, against the other evaluator.
void BM_ParseAndEvaluate(benchmark::State& State) {
    const UnicodeString& Text = Texts()[State.range(0)];
    TVAQParser Parser;
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, std::string("parse+evaluate/") + Names[State.range(0)],
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                Parser.Parse(Text.c_str());
                Sum += Parser.EvaluateInt(nullptr, {}, 0);
            }
        },
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += Hwinfo_ns::TStringParser::Evaluate(nullptr, Text);
        });
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_ParseAndEvaluate)->DenseRange(0, 3)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// The free function, which makes a parser for each call, against the other evaluator.
void BM_FreeFunction(benchmark::State& State) {
    const UnicodeString& Text = Texts()[State.range(0)];
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, std::string("EvaluateExpressionInt/") + Names[State.range(0)],
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += EvaluateExpressionInt(Text, nullptr);
        },
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += Hwinfo_ns::TStringParser::Evaluate(nullptr, Text);
        });
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_FreeFunction)->DenseRange(0, 3)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// Evaluating a parsed tree against parsing and evaluating the text.
void BM_EvaluateParsed(benchmark::State& State) {
    const UnicodeString& Text = Texts()[State.range(0)];
    TVAQParser Parsed(Text.c_str());
    TVAQParser Again;
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, std::string("evaluate tree/") + Names[State.range(0)],
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                TVAQPropertyData Value;
                Sum += Parsed.Evaluate(Value, nullptr, {}, 0);
            }
        },
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += Again.ParseAndEvaluate(Text.c_str(), nullptr);
        });
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_EvaluateParsed)->DenseRange(0, 3)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// The context of the identifier and the assignment: "Gain" among 50 properties.
vaqtest::TExprObject& Context() {
    static vaqtest::TExprObject Object(u"Obj", 44);
    return Object;
}

// "$Gain" parsed once and evaluated, against the same look-up without the engine: FindProperty and its integer.
void BM_IdentifierRead(benchmark::State& State) {
    vaqtest::TExprObject& Object = Context();
    Object.Gain = 9;
    TVAQParser Parsed(u"$Gain");
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, "identifier/$Gain",
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                TVAQPropertyData Value;
                Parsed.Evaluate(Value, &Object, {}, 0);
                Sum += Value.AsInt32();
            }
        },
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                Bo_ns::TVAQPropertyRef Ref = Object.FindProperty(u"Gain", true);
                TVAQPropertyData Value;
                Ref->GetValue(Value);
                Sum += Value.AsInt32();
            }
        });
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_IdentifierRead)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// "$Gain: 3" parsed once and evaluated, against the property manager's write by name.
void BM_Assignment(benchmark::State& State) {
    vaqtest::TExprObject& Object = Context();
    TVAQParser Parsed(u"$Gain: 3");
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, "assignment/$Gain: 3",
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                TVAQPropertyData Value;
                Sum += Parsed.Evaluate(Value, &Object, {}, 0);
            }
        },
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += Object.SetPropValue(u"Gain", uint8_t{3});
        });
    if (Object.Gain != 3)
        State.SkipWithError("the assignment did not set Gain");
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_Assignment)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// What the assignment hands the property manager: the right side is evaluated in string mode, so the property gets
// the text "3" to read, against SetPropValue of the number.
void BM_AssignmentText(benchmark::State& State) {
    vaqtest::TExprObject& Object = Context();
    int64_t Sum = 0;
    BenchAlternate::Run(
        State, "text write/Gain \"3\"",
        [&] {
            for (int K = 0; K < Rounds; ++K) {
                TVAQPropertyData Value;
                Value = std::u16string_view(u"3");
                Sum += Object.WritePropValue(u"Gain", Value);
            }
        },
        [&] {
            for (int K = 0; K < Rounds; ++K)
                Sum += Object.SetPropValue(u"Gain", uint8_t{3});
        });
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_AssignmentText)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// Hostile texts of about 60,000 characters: a chain of "+" and a run of "-" (both deeper than the arena holds), and
// words with an unclosed bracket after each.
void BM_HostileText(benchmark::State& State) {
    UnicodeString Text;
    const char16_t* const Parts[] = {u"1+", u"-", u"a ("};
    while (Text.size() < 60000)
        Text += Parts[State.range(0)];
    Text += u"1";
    TVAQParser Parser;
    for (auto _ : State)
        benchmark::DoNotOptimize(Parser.Parse(Text.c_str()));
}
BENCHMARK(BM_HostileText)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond);

// Heap blocks taken by Parse on a parser that exists.
void PrintParseAllocations() {
    std::printf("\nheap blocks of one Parse on a parser that exists (target 0):\n");
    TVAQParser Parser;
    for (size_t I = 0; I < Texts().size(); ++I) {
        const uint64_t Before = Allocations.load();
        const bool Parsed = Parser.Parse(Texts()[I].c_str());
        const uint64_t After = Allocations.load();
        std::printf("  %-12s %s %llu\n", Names[I], Parsed ? "parsed," : "FAILED,",
                    static_cast<unsigned long long>(After - Before));
    }
}

} // namespace

int main(int argc, char** argv) {
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    RegisterParserMessages();
    vaqtest::RegisterExpressionContextClasses();
    Bo_ns::InitPropertyInfo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("VAQParser: parse+evaluate and EvaluateExpressionInt / TStringParser::Evaluate "
                                "(target 1x); evaluate tree / parse+evaluate (target 0.3x); identifier / FindProperty "
                                "and its integer (target 2x); assignment / SetPropValue (target 1.5x); text write / "
                                "SetPropValue (the assignment's share "
                                "in the property manager)");
    PrintParseAllocations();
    benchmark::Shutdown();
    return 0;
}
