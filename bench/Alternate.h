// Pairs of a measured operation and its baseline run alternately in every round of one benchmark, each side timed
// on its own on the calling thread's CPU clock, so that neither a change of the machine's load nor other processes
// decide the figures; the ratio printed at the end is the median of the rounds' ratios, quoted with the load.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace BenchAlternate {

struct TPair {
    double Measured = 0, Baseline = 0;
    double BestMeasured = 0, BestBaseline = 0;
    size_t Bytes = 0;
    int Rounds = 0;
    // Each round's two times, in the order they were taken.
    std::vector<double> MeasuredRounds, BaselineRounds;
};

inline std::map<std::string, TPair>& Pairs() {
    static std::map<std::string, TPair> Map;
    return Map;
}

// The calling thread's CPU time in seconds: work done on other threads is not counted, so a body measured with it
// runs on the calling thread.
inline double ThreadSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& Body) {
    const double Start = ThreadSeconds();
    Body();
    return ThreadSeconds() - Start;
}

inline double Median(std::vector<double> Values) {
    if (Values.empty())
        return 0;
    const size_t Middle = Values.size() / 2;
    std::nth_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(Middle), Values.end());
    const double Upper = Values[Middle];
    if (Values.size() % 2 != 0)
        return Upper;
    return (*std::max_element(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(Middle)) + Upper) / 2;
}

// The median of the rounds' measured / baseline ratios (rounds whose baseline took no measurable time are left out).
inline double MedianRatio(const TPair& Pair) {
    std::vector<double> Ratios;
    for (size_t I = 0; I < Pair.MeasuredRounds.size() && I < Pair.BaselineRounds.size(); ++I)
        if (Pair.BaselineRounds[I] > 0)
            Ratios.push_back(Pair.MeasuredRounds[I] / Pair.BaselineRounds[I]);
    return Median(std::move(Ratios));
}

inline void Add(TPair& Pair, double A, double C) {
    Pair.Measured += A;
    Pair.Baseline += C;
    ++Pair.Rounds;
    if (Pair.BestMeasured == 0 || A < Pair.BestMeasured)
        Pair.BestMeasured = A;
    if (Pair.BestBaseline == 0 || C < Pair.BestBaseline)
        Pair.BestBaseline = C;
    Pair.MeasuredRounds.push_back(A);
    Pair.BaselineRounds.push_back(C);
}

// Runs the two sides of a round, A first when AFirst is set, and flips AFirst for the next round, so that neither
// side always runs on the caches the other left.
template <class A, class B>
void InTurn(bool& AFirst, A&& SideA, B&& SideB) {
    if (AFirst) {
        SideA();
        SideB();
    } else {
        SideB();
        SideA();
    }
    AFirst = !AFirst;
}

// Prepare runs untimed before each round; the measured side is the benchmark's manual time. The two sides swap
// their order every round.
template <class M, class B, class P>
void Run(benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured, B&& Baseline, P&& Prepare) {
    TPair Pair;
    Pair.Bytes = Bytes;
    bool MeasuredFirst = true;
    for (auto _ : State) {
        Prepare();
        double A = 0, C = 0;
        InTurn(
            MeasuredFirst, [&] { A = Seconds(Measured); }, [&] { C = Seconds(Baseline); });
        Add(Pair, A, C);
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
    std::printf("\n%s (CPU clock; median ratio of rounds, median ms of each side), load %.2f %.2f %.2f:\n", Title,
                Load[0], Load[1], Load[2]);
}

// Each pair's median ratio, measured over baseline, with the median time of each side.
inline void PrintRatios(const char* Title) {
    PrintLoadLine(Title);
    for (const auto& [Name, Pair] : Pairs())
        if (Pair.Baseline > 0 && Pair.BestBaseline > 0)
            std::printf("  %-40s %10.4fx  %10.4f ms / %10.4f ms  (%d rounds)\n", Name.c_str(), MedianRatio(Pair),
                        Median(Pair.MeasuredRounds) * 1e3, Median(Pair.BaselineRounds) * 1e3, Pair.Rounds);
}

// How an operation's time grows with the size of its input: the two sizes run in turn in every round on the CPU
// clock, and the growth quoted is the median of the rounds' large / small ratios, set against the ratio of the sizes.
struct TGrowth {
    std::string Name;
    double SmallSize = 0, LargeSize = 0;
    std::vector<double> Small, Large;
    void Add(double SmallSeconds, double LargeSeconds) {
        Small.push_back(SmallSeconds);
        Large.push_back(LargeSeconds);
    }
};

inline std::vector<TGrowth>& Growths() {
    static std::vector<TGrowth> List;
    return List;
}

inline void PrintGrowths(const char* Title) {
    if (Growths().empty())
        return;
    PrintLoadLine(Title);
    for (const TGrowth& Growth : Growths()) {
        TPair Pair;
        Pair.MeasuredRounds = Growth.Large;
        Pair.BaselineRounds = Growth.Small;
        std::printf("  %-40s %gx the size: %8.2fx the time  %10.4f ms / %10.4f ms  (%zu rounds)\n", Growth.Name.c_str(),
                    Growth.LargeSize / Growth.SmallSize, MedianRatio(Pair), Median(Growth.Large) * 1e3,
                    Median(Growth.Small) * 1e3, Growth.Large.size());
    }
}

} // namespace BenchAlternate
