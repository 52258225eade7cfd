// Tests of the dispatcher bridge: posted messages, Synchronize, queued calls and timers inside Qt's loops, also a modal
// dialog.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/BaseControl/VAQQtDispatcher.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Messages.h"
#include "TestSupport/TestWatchdog.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace dispatcherbridgetests {

namespace {

constexpr int kPosts = 5;
constexpr int kTicks = 3;

// A worker posts to a main-thread window, synchronises and queues calls while a 10 ms timer of
// the window ticks; whatever loop runs is ended once all of it arrived.
class TTraffic {
public:
    explicit TTraffic(std::function<void()> quit) : quit_(std::move(quit)) {
        wnd_ = AllocateHWnd([this](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_USER)
                ++posts_;
            if (msg == WM_TIMER && ++ticks_ == kTicks)
                KillTimer(wnd_, 1);
            Check();
            return 0;
        });
    }
    ~TTraffic() {
        if (worker_.joinable())
            worker_.join();
        DeallocateHWnd(wnd_);
    }
    void Start() {
        SetTimer(wnd_, 1, 10);
        worker_ = std::thread([this] {
            for (int i = 0; i < kPosts; ++i)
                PostMessage(wnd_, WM_USER, 0, 0);
            Platform::Synchronize([this] { ++syncs_; });
            synchronized_ = true;
            Platform::QueueToMainThread([this] {
                ++calls_;
                Check();
            });
        });
    }
    bool Done() const { return posts_ == kPosts && ticks_ >= kTicks && syncs_ == 1 && calls_ == 1 && synchronized_; }

    int posts_ = 0, ticks_ = 0, syncs_ = 0, calls_ = 0;
    std::atomic<bool> synchronized_{false};

private:
    void Check() {
        if (Done() && quit_)
            quit_();
    }
    std::function<void()> quit_;
    HWND wnd_ = 0;
    std::thread worker_;
};

class DispatcherBridgeTest : public ::testing::Test {
protected:
    vaqtest::TWatchdog watchdog;
};

TEST_F(DispatcherBridgeTest, AnEventLoopRunsPostsCallsSynchronizeAndTimers) {
    Basecontrol::TVAQQtDispatcherBridge* bridge = Basecontrol::DispatcherBridge();
    ASSERT_NE(bridge, nullptr);
    const uint64_t wakesBefore = bridge->Wakes();
    QEventLoop loop;
    TTraffic traffic([&] { loop.quit(); });
    traffic.Start();
    QTimer::singleShot(10000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(traffic.Done());
    // One wake per batch of work at most: no event is posted while nothing is queued.
    EXPECT_LE(bridge->Wakes() - wakesBefore, static_cast<uint64_t>(kPosts + 4));
}

TEST_F(DispatcherBridgeTest, AModalDialogRunsTheDispatcherToo) {
    QDialog dialog;
    TTraffic traffic([&] { dialog.done(0); });
    QTimer::singleShot(0, &dialog, [&] { traffic.Start(); });
    QTimer::singleShot(10000, &dialog, [&] { dialog.done(1); });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(traffic.Done());
}

// A bridge that re-posted itself would take a turn on every pass of the loop.
TEST_F(DispatcherBridgeTest, AnIdleLoopIsNotWoken) {
    Basecontrol::TVAQQtDispatcherBridge* bridge = Basecontrol::DispatcherBridge();
    QCoreApplication::processEvents();
    const uint64_t wakes = bridge->Wakes();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(bridge->Wakes(), wakes);
    Platform::QueueToMainThread([] {});
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(bridge->Wakes(), wakes + 1);
}

} // namespace

} // namespace dispatcherbridgetests
