// Tests of MemoCast: remembered cross-casts give what dynamic_cast gives, over many kinds, base subobjects and threads.
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/CastMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace castmemotests {

namespace {

using Bo_ns::MemoCast;

struct IFrom {
    virtual ~IFrom() = default;
    int From = 0;
};
struct ITarget {
    virtual ~ITarget() = default;
    int Target = 0;
};
struct TLeft : IFrom {};
struct TRight : IFrom {};
struct TNone {};
struct TNoneB {};
struct TTargetA : ITarget {};
struct TTargetB : ITarget {};

// Kinds with two base subobjects to cast from and a target that is there, missing, or there
// twice (an ambiguous cross-cast answers null).
template <int N>
struct TKind : TLeft,
               TRight,
               std::conditional_t<N % 3 == 0, TNone, TTargetA>,
               std::conditional_t<N % 3 == 2, TTargetB, TNoneB> {
    char Pad[N % 5 + 1] = {};
};

using TMade = std::pair<std::shared_ptr<void>, std::vector<IFrom*>>;

template <int N>
TMade Make() {
    auto Object = std::make_shared<TKind<N>>();
    return {Object, {static_cast<TLeft*>(Object.get()), static_cast<TRight*>(Object.get())}};
}

template <int... N>
std::vector<TMade> MakeAll(std::integer_sequence<int, N...>) {
    return {Make<N>()...};
}

// More kinds than a thread's table has slots, so kinds push each other out.
std::vector<TMade> Objects() {
    return MakeAll(std::make_integer_sequence<int, 48>());
}

TEST(CastMemo, CastsGiveWhatDynamicCastGivesThroughRandomWork) {
    const std::vector<TMade> Made = Objects();
    std::mt19937 Random(7);
    int Found = 0;
    for (int Step = 0; Step < 20000; ++Step) {
        const TMade& Pick = Made[Random() % Made.size()];
        IFrom* From = Pick.second[Random() % 2];
        ASSERT_EQ(MemoCast<ITarget>(From), dynamic_cast<ITarget*>(From)) << Step;
        ASSERT_EQ(MemoCast<TRight>(From), dynamic_cast<TRight*>(From)) << Step;
        Found += MemoCast<ITarget>(From) != nullptr;
    }
    EXPECT_GT(Found, 0);
    EXPECT_EQ(MemoCast<ITarget>(static_cast<IFrom*>(nullptr)), nullptr);
}

TEST(CastMemo, ThreadsCastTheSameKindsAtOnce) {
    vaqtest::TWatchdog Watchdog;
    const std::vector<TMade> Made = Objects();
    std::vector<std::thread> Threads;
    std::vector<int> Wrong(8, 0);
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&Made, &Wrong, T] {
            std::mt19937 Random(T);
            for (int Step = 0; Step < 5000; ++Step) {
                IFrom* From = Made[Random() % Made.size()].second[Random() % 2];
                Wrong[T] += MemoCast<ITarget>(From) != dynamic_cast<ITarget*>(From);
            }
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    for (int T = 0; T < 8; ++T)
        EXPECT_EQ(Wrong[T], 0) << T;
}

// A cast made while a thread ends, after the thread's tables went (a thread_local made before the
// thread's first cast goes after them), still gives what dynamic_cast gives; so does one made
// before, and a new thread starts with tables of its own.
struct TCastAtThreadEnd {
    IFrom* From = nullptr;
    ITarget** Result = nullptr;
    ~TCastAtThreadEnd() {
        if (From != nullptr)
            *Result = MemoCast<ITarget>(From);
    }
};

TEST(CastMemo, ThreadEndCastsWithoutItsTables) {
    const std::vector<TMade> Made = Objects();
    IFrom* From = Made[1].second[1];
    ASSERT_NE(dynamic_cast<ITarget*>(From), nullptr);
    for (int Round = 0; Round < 2; ++Round) {
        ITarget* AtEnd = nullptr;
        ITarget* Before = nullptr;
        std::thread([&] {
            thread_local TCastAtThreadEnd Late;
            Late.From = From;
            Late.Result = &AtEnd;
            Before = MemoCast<ITarget>(From);
            Before = MemoCast<ITarget>(From);
        }).join();
        EXPECT_EQ(Before, dynamic_cast<ITarget*>(From)) << Round;
        EXPECT_EQ(AtEnd, dynamic_cast<ITarget*>(From)) << Round;
    }
}

} // namespace

} // namespace castmemotests
