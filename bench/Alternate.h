// Pairs of a measured operation and its baseline run alternately in every iteration of one benchmark, each side
// timed on its own, so that a change of the machine's load reaches both sides alike; the ratios (means of the same
// iterations, and the best of each side) are printed at the end with the load.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace BenchAlternate {

struct TPair {
    double Measured = 0, Baseline = 0;
    double BestMeasured = 0, BestBaseline = 0;
    size_t Bytes = 0;
    int Rounds = 0;
};

inline std::map<std::string, TPair>& Pairs() {
    static std::map<std::string, TPair> Map;
    return Map;
}

template <class F>
double Seconds(F&& Body) {
    const auto Start = std::chrono::steady_clock::now();
    Body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Prepare runs untimed before each measured call; the measured side is the benchmark's manual time.
template <class M, class B, class P>
void Run(benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured, B&& Baseline, P&& Prepare) {
    TPair Pair;
    Pair.Bytes = Bytes;
    for (auto _ : State) {
        Prepare();
        const double A = Seconds(Measured);
        const double C = Seconds(Baseline);
        Pair.Measured += A;
        Pair.Baseline += C;
        ++Pair.Rounds;
        if (Pair.BestMeasured == 0 || A < Pair.BestMeasured)
            Pair.BestMeasured = A;
        if (Pair.BestBaseline == 0 || C < Pair.BestBaseline)
            Pair.BestBaseline = C;
        State.SetIterationTime(A);
    }
    Pairs()[Name] = Pair;
}

template <class M, class B>
void Run(benchmark::State& State, const std::string& Name, M&& Measured, B&& Baseline) {
    Run(State, Name, 0, Measured, Baseline, [] {});
}

inline void PrintLoadLine(const char* Title) {
    double Load[3] = {0, 0, 0};
    if (std::FILE* F = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(F, "%lf %lf %lf", &Load[0], &Load[1], &Load[2]) != 3)
            Load[0] = Load[1] = Load[2] = 0;
        std::fclose(F);
    }
    std::printf("\n%s (mean; best), load %.2f %.2f %.2f:\n", Title, Load[0], Load[1], Load[2]);
}

// Each pair's ratio, measured over baseline.
inline void PrintRatios(const char* Title) {
    PrintLoadLine(Title);
    for (const auto& [Name, Pair] : Pairs())
        if (Pair.Baseline > 0 && Pair.BestBaseline > 0)
            std::printf("  %-24s %10.4fx %10.4fx\n", Name.c_str(), Pair.Measured / Pair.Baseline,
                        Pair.BestMeasured / Pair.BestBaseline);
}

} // namespace BenchAlternate
