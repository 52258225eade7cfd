// Tests of CSingletonT: one instance under concurrent first use, a failing construction, destruction and a recursive
// request.
#include "VAQUtil/VAQSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace singletontests {

using Vaqutil_ns::CSingletonT;

namespace {

std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};
std::atomic<int> g_failures{0};

class TCounted : public CSingletonT<TCounted> {
    friend class CSingletonT<TCounted>;
    TCounted() {
        g_constructed.fetch_add(1);
        std::this_thread::yield();
    }

public:
    ~TCounted() { g_destroyed.fetch_add(1); }
    int value = 42;
};

// Fails its first construction.
class TFailsOnce : public CSingletonT<TFailsOnce> {
    friend class CSingletonT<TFailsOnce>;
    TFailsOnce() {
        if (g_failures.fetch_add(1) == 0)
            throw std::runtime_error("first construction fails");
    }
};

// Asks for itself while it is being made.
class TAsksForItself : public CSingletonT<TAsksForItself> {
    friend class CSingletonT<TAsksForItself>;
    TAsksForItself() { Instance(); }
};

} // namespace

TEST(Singleton, ConcurrentFirstUseMakesOneInstance) {
    g_constructed = 0;
    std::atomic<bool> go{false};
    std::vector<TCounted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            seen[t] = &TCounted::Instance();
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(g_constructed.load(), 1);
    for (TCounted* p : seen)
        EXPECT_EQ(p, TCounted::InstancePtr());
    EXPECT_EQ(TCounted::Instance().value, 42);

    g_destroyed = 0;
    EXPECT_TRUE(TCounted::DestroyInstance());
    EXPECT_EQ(g_destroyed.load(), 1);
    EXPECT_EQ(TCounted::InstancePtr(), nullptr);
    EXPECT_FALSE(TCounted::DestroyInstance());
    // A later use makes a new one.
    TCounted::Instance();
    EXPECT_EQ(g_constructed.load(), 2);
    EXPECT_TRUE(TCounted::DestroyInstance());
}

TEST(Singleton, FailedConstructionLeavesNoInstance) {
    g_failures = 0; // the first construction of this test fails, also when the test runs again
    EXPECT_THROW(TFailsOnce::Instance(), std::runtime_error);
    EXPECT_EQ(TFailsOnce::InstancePtr(), nullptr);
    EXPECT_NE(&TFailsOnce::Instance(), nullptr); // the flag was released: the next try works
    EXPECT_TRUE(TFailsOnce::DestroyInstance());
}

TEST(Singleton, RecursiveRequestThrowsInsteadOfWaitingForever) {
    EXPECT_THROW(TAsksForItself::Instance(), std::logic_error);
    EXPECT_EQ(TAsksForItself::InstancePtr(), nullptr);
}

} // namespace singletontests
