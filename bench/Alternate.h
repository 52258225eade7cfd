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
#include <utility>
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

// The CPU time of every thread of the process in seconds: for work that runs on other threads too (whatever else the
// process runs meanwhile counts as well).
inline double ProcessSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// Seconds since an arbitrary start on the steady clock: for a wait until work on other threads has ended, where the
// time that work takes to come back is what is measured.
inline double WallSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& Body) {
    const double Start = ThreadSeconds();
    Body();
    return ThreadSeconds() - Start;
}

template <class F>
double ProcessCpuSeconds(F&& Body) {
    const double Start = ProcessSeconds();
    Body();
    return ProcessSeconds() - Start;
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

// The rounds' measured / baseline ratios (rounds whose baseline took no measurable time are left out).
inline std::vector<double> Ratios(const TPair& Pair) {
    std::vector<double> Ratios;
    for (size_t I = 0; I < Pair.MeasuredRounds.size() && I < Pair.BaselineRounds.size(); ++I)
        if (Pair.BaselineRounds[I] > 0)
            Ratios.push_back(Pair.MeasuredRounds[I] / Pair.BaselineRounds[I]);
    return Ratios;
}

inline double MedianRatio(const TPair& Pair) {
    return Median(Ratios(Pair));
}

// The smallest and the largest of the rounds' ratios.
inline std::pair<double, double> RatioSpread(const TPair& Pair) {
    const std::vector<double> All = Ratios(Pair);
    if (All.empty())
        return {0, 0};
    const auto [Low, High] = std::minmax_element(All.begin(), All.end());
    return {*Low, *High};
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

// Keeps a pair's rounds under its name: a pair of that name already kept (an earlier repetition of the benchmark with
// --benchmark_repetitions) takes the new rounds on, so that the figures printed cover every repetition.
inline void Keep(const std::string& Name, const TPair& Pair) {
    TPair& Kept = Pairs()[Name];
    if (Kept.Rounds == 0) {
        Kept = Pair;
        return;
    }
    Kept.Measured += Pair.Measured;
    Kept.Baseline += Pair.Baseline;
    if (Pair.BestMeasured > 0 && (Kept.BestMeasured == 0 || Pair.BestMeasured < Kept.BestMeasured))
        Kept.BestMeasured = Pair.BestMeasured;
    if (Pair.BestBaseline > 0 && (Kept.BestBaseline == 0 || Pair.BestBaseline < Kept.BestBaseline))
        Kept.BestBaseline = Pair.BestBaseline;
    Kept.Rounds += Pair.Rounds;
    Kept.MeasuredRounds.insert(Kept.MeasuredRounds.end(), Pair.MeasuredRounds.begin(), Pair.MeasuredRounds.end());
    Kept.BaselineRounds.insert(Kept.BaselineRounds.end(), Pair.BaselineRounds.begin(), Pair.BaselineRounds.end());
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
// their order every round. Clock gives the seconds now: the thread's CPU clock, or the process's for work spread over
// threads.
template <class M, class B, class P>
void RunOn(double (*Clock)(), benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured,
           B&& Baseline, P&& Prepare) {
    TPair Pair;
    Pair.Bytes = Bytes;
    bool MeasuredFirst = true;
    auto Time = [Clock](auto& Body) {
        const double Start = Clock();
        Body();
        return Clock() - Start;
    };
    for (auto _ : State) {
        Prepare();
        double A = 0, C = 0;
        InTurn(
            MeasuredFirst, [&] { A = Time(Measured); }, [&] { C = Time(Baseline); });
        Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    Keep(Name, Pair);
}

template <class M, class B, class P>
void Run(benchmark::State& State, const std::string& Name, size_t Bytes, M&& Measured, B&& Baseline, P&& Prepare) {
    RunOn(&ThreadSeconds, State, Name, Bytes, Measured, Baseline, Prepare);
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
    std::printf("\n%s (CPU clock; median ratio of rounds (min-max), median ms of each side), load %.2f %.2f %.2f:\n",
                Title, Load[0], Load[1], Load[2]);
}

// Each pair's median ratio, measured over baseline, with its spread over the rounds and the median time of each side.
inline void PrintRatios(const char* Title) {
    PrintLoadLine(Title);
    for (const auto& [Name, Pair] : Pairs())
        if (Pair.Baseline > 0 && Pair.BestBaseline > 0) {
            const auto [Low, High] = RatioSpread(Pair);
            std::printf("  %-40s %10.4fx (%.4f-%.4f)  %10.4f ms / %10.4f ms  (%d rounds)\n", Name.c_str(),
                        MedianRatio(Pair), Low, High, Median(Pair.MeasuredRounds) * 1e3,
                        Median(Pair.BaselineRounds) * 1e3, Pair.Rounds);
        }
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

// Keeps a growth's rounds: one of that name already kept (an earlier repetition) takes the new rounds on.
inline void Keep(const TGrowth& Growth) {
    for (TGrowth& Kept : Growths())
        if (Kept.Name == Growth.Name && Kept.SmallSize == Growth.SmallSize && Kept.LargeSize == Growth.LargeSize) {
            Kept.Small.insert(Kept.Small.end(), Growth.Small.begin(), Growth.Small.end());
            Kept.Large.insert(Kept.Large.end(), Growth.Large.begin(), Growth.Large.end());
            return;
        }
    Growths().push_back(Growth);
}

inline void PrintGrowths(const char* Title) {
    if (Growths().empty())
        return;
    PrintLoadLine(Title);
    for (const TGrowth& Growth : Growths()) {
        TPair Pair;
        Pair.MeasuredRounds = Growth.Large;
        Pair.BaselineRounds = Growth.Small;
        const auto [Low, High] = RatioSpread(Pair);
        std::printf("  %-40s %gx the size: %8.2fx the time (%.2f-%.2f)  %10.4f ms / %10.4f ms  (%zu rounds)\n",
                    Growth.Name.c_str(), Growth.LargeSize / Growth.SmallSize, MedianRatio(Pair), Low, High,
                    Median(Growth.Large) * 1e3, Median(Growth.Small) * 1e3, Growth.Large.size());
    }
}

} // namespace BenchAlternate
