// Tests of the back-buffer renderer: frame collapse and pacing, layers and their sizes, the shown layer, restarts and
// bad sizes.
#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace renderthreadtests {

namespace {

using Basecontrol::IVAQBaseControlRender;
using Basecontrol::TVAQBaseControlRenderer;

// How long a wait for another thread may last before the test fails instead of hanging: long enough
// for a machine that runs many test programs at once, as the test watchdog allows.
constexpr int64_t kWaitMs = 240000;

// A control without a window: its size is what the test sets, its frames fill the layer with one
// colour and may be held at a gate or made to throw.
class TFakeControl : public Basecontrol::IVAQBaseControl {
public:
    UnicodeString GetName() override { return u"FAKECTRL"; }
    IVAQBaseControlRender* CreateRenderer() override { return nullptr; }
    bool FreeRenderer(IVAQBaseControlRender*& renderer) override {
        renderer = nullptr;
        return true;
    }
    IVAQBaseControlRender* GetRenderer() override { return renderer; }
    void RendererInit(bool, IVAQBaseControlRender*) override { ++inits; }
    void DoRepaint() override {}
    void Render(IVAQBaseControlRender* r) override {
        {
            std::unique_lock<std::mutex> g(lock);
            ++rendering;
            cond.notify_all();
            cond.wait(g, [this] { return !hold; });
        }
        if (throwOnce.exchange(false))
            throw std::runtime_error("frame failed");
        r->GetCanvas()->SetBrush(Platform::clRed);
        r->GetCanvas()->FillRect({0, 0, 10000, 10000});
        frameStarts.push_back(now);
    }
    void BeforeRender() override {}
    void RenderFinished() override {
        std::lock_guard<std::mutex> g(lock);
        ++finished;
        cond.notify_all();
    }
    void GetControlSize(int32_t& w, int32_t& h) override {
        w = width.load();
        h = height.load();
    }
    void SetControlSize(int32_t w, int32_t h) override {
        sizeSets.push_back({w, h});
        if (onSetSize)
            onSetSize();
    }

    void WaitFinished(int n) {
        std::unique_lock<std::mutex> g(lock);
        ASSERT_TRUE(cond.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return finished >= n; }));
    }
    void WaitRendering(int n) {
        std::unique_lock<std::mutex> g(lock);
        ASSERT_TRUE(cond.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return rendering >= n; }));
    }
    void Release() {
        std::lock_guard<std::mutex> g(lock);
        hold = false;
        cond.notify_all();
    }

    IVAQBaseControlRender* renderer = nullptr;
    std::atomic<int32_t> width{100}, height{50};
    std::atomic<int> inits{0};
    std::atomic<bool> throwOnce{false};
    std::function<void()> onSetSize;
    std::vector<std::pair<int32_t, int32_t>> sizeSets; // render thread; read after a join
    std::vector<int64_t> frameStarts;
    int64_t now = 0; // the fake clock (unthreaded tests)
    std::mutex lock;
    std::condition_variable cond;
    bool hold = false;
    int rendering = 0;
    int finished = 0;
};

class RenderThreadTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SetMainThread(); }
    void TearDown() override { Basecontrol::SetRenderProcessorCount(0); }

    // An unthreaded renderer on the fake clock: sleeps advance it.
    std::unique_ptr<TVAQBaseControlRenderer> Unthreaded() {
        auto r = std::make_unique<TVAQBaseControlRenderer>(&control, false);
        r->SetClock({[this] { return control.now; },
                     [this](int64_t ms) {
                         sleeps.push_back(ms);
                         control.now += ms;
                     }});
        control.renderer = r.get();
        return r;
    }

    vaqtest::TWatchdog watchdog;
    vaqtest::TLogCapture log{0x406};
    TFakeControl control;
    std::vector<int64_t> sleeps;
};

TEST_F(RenderThreadTest, RequestsWhileDrawingMakeExactlyOneMoreFrame) {
    TVAQBaseControlRenderer r(&control, true);
    control.renderer = &r;
    r.Init();
    control.hold = true;
    r.SetRenderEvent();
    control.WaitRendering(1);
    for (int i = 0; i < 5; ++i)
        r.SetRenderEvent();
    control.Release();
    control.WaitFinished(2);
    r.Done(); // joins the thread: no frame can follow
    EXPECT_EQ(control.finished, 2);
    EXPECT_EQ(log.With(u"BufferSwapped(0 -> 1)").size(), 1u);
    EXPECT_EQ(log.With(u"BufferSwapped(1 -> 0)").size(), 1u);
    r.Done(); // twice: nothing left to do
}

TEST_F(RenderThreadTest, FramesKeepTheIntervalAndTheFirstComesAtOnce) {
    struct TCase {
        uint32_t processors;
        int64_t interval;
    };
    for (const TCase c : {TCase{8, 25}, TCase{1, 100}}) {
        SCOPED_TRACE(c.processors);
        Basecontrol::SetRenderProcessorCount(c.processors);
        sleeps.clear();
        control.frameStarts.clear();
        control.now = 1000;
        auto r = Unthreaded();
        r->Init();
        EXPECT_EQ(r->FrameInterval(), c.interval);
        for (int i = 0; i < 4; ++i)
            r->SetRenderEvent();
        EXPECT_EQ(control.frameStarts,
                  (std::vector<int64_t>{1000, 1000 + c.interval, 1000 + 2 * c.interval, 1000 + 3 * c.interval}));
        // A request after a pause longer than the interval draws at once.
        control.now += 10 * c.interval;
        sleeps.clear();
        r->SetRenderEvent();
        EXPECT_TRUE(sleeps.empty());
    }
}

TEST_F(RenderThreadTest, LayersFollowTheControlSizeOncePerLayer) {
    auto r = Unthreaded();
    r->Init();
    r->SetRenderEvent();
    EXPECT_EQ(control.sizeSets, (std::vector<std::pair<int32_t, int32_t>>{{100, 50}}));
    EXPECT_EQ(log.With(u"BeforePaint - created new buffer layer(0)").size(), 1u);
    r->SetRenderEvent(); // layer 1
    control.width = 200;
    control.height = 80;
    control.sizeSets.clear();
    for (int i = 0; i < 4; ++i)
        r->SetRenderEvent();
    EXPECT_EQ(log.With(u"AdjustCtrlSize W/H(100/50) => W/H(200/80)").size(), 2u);
    EXPECT_EQ(control.sizeSets, (std::vector<std::pair<int32_t, int32_t>>{{200, 80}, {200, 80}}));
    EXPECT_EQ(r->GetPaintBuffer()->Width(), 200);
}

TEST_F(RenderThreadTest, ShowCopiesOnlyAFinishedLayer) {
    auto r = Unthreaded();
    r->Init();
    int copies = 0;
    Platform::TBitmap screen;
    auto copy = [&](const Platform::TBitmap& layer, const Platform::TRect& rect) {
        ++copies;
        screen.SetSize(rect.Width(), rect.Height());
        screen.Canvas().Draw(0, 0, layer);
    };
    r->Show(copy, nullptr);
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(log.With(u"::Paint: PaintBuffer Handle is not valid!, draw-layer(0) paint-layer(1)").size(), 1u);
    r->SetRenderEvent();
    r->Show(copy, nullptr);
    ASSERT_EQ(copies, 1);
    EXPECT_EQ(screen.Width(), 100);
    EXPECT_EQ(screen.Pixel(99, 49), 0xFFFF0000u);
    // A copy that fails loses the layer, which the next frame makes anew.
    r->Show([](const Platform::TBitmap&, const Platform::TRect&) { throw std::runtime_error("no screen"); }, nullptr);
    EXPECT_EQ(log.With(u"::Paint: BitBlt failed!").size(), 1u);
    r->Show(copy, nullptr);
    EXPECT_EQ(copies, 1);
}

TEST_F(RenderThreadTest, DoneThenInitStartsANewThread) {
    TVAQBaseControlRenderer r(&control, true);
    control.renderer = &r;
    r.Init();
    r.SetRenderEvent();
    control.WaitFinished(1);
    r.Done();
    EXPECT_FALSE(r.HasRenderThread());
    r.Init();
    EXPECT_TRUE(r.HasRenderThread());
    r.SetRenderEvent();
    control.WaitFinished(2);
    EXPECT_EQ(control.inits.load(), 2);
    // A request after Done starts the renderer again first.
    r.Done();
    r.SetRenderEvent();
    control.WaitFinished(3);
    EXPECT_EQ(control.inits.load(), 3);
}

// A frame that throws ends its thread; the end notice restarts the renderer on this (GUI) thread.
TEST_F(RenderThreadTest, AThrowingFrameRestartsTheThreadOnTheGuiThread) {
    TVAQBaseControlRenderer r(&control, true);
    control.renderer = &r;
    r.Init();
    control.throwOnce = true;
    r.SetRenderEvent();
    while (control.inits.load() < 2)
        if (Platform::WaitMessage(kWaitMs))
            Platform::ProcessMessages();
    EXPECT_EQ(log.With(u"TVAQBaseControlRenderer::DoRender : frame failed").size(), 1u);
    EXPECT_EQ(control.finished, 0);
    r.SetRenderEvent();
    control.WaitFinished(1);
}

// A notice that arrives after Done finds no window and is dropped.
TEST_F(RenderThreadTest, AnEndNoticeAfterDoneIsDropped) {
    auto r = std::make_unique<TVAQBaseControlRenderer>(&control, true);
    control.renderer = r.get();
    r->Init();
    control.throwOnce = true;
    r->SetRenderEvent();
    ASSERT_TRUE(Platform::WaitMessage(kWaitMs)); // the notice is queued
    r.reset();
    Platform::ProcessMessages();
    EXPECT_EQ(control.inits.load(), 1);
}

// Unthreaded, the size set of a new layer asks for a frame inside the frame (as the control's size
// message does): it runs once after it, not inside it.
TEST_F(RenderThreadTest, UnthreadedRequestDuringAFrameRunsAfterIt) {
    auto r = Unthreaded();
    r->Init();
    control.onSetSize = [&] { r->SetRenderEvent(); };
    r->SetRenderEvent();
    // Frame 1 makes layer 0 and asks again; frame 2 makes layer 1 and asks again; frame 3 makes none.
    EXPECT_EQ(control.frameStarts.size(), 3u);
}

TEST_F(RenderThreadTest, BadSizesLeaveTheFrameUndrawn) {
    struct TCase {
        int32_t w, h;
    };
    for (const TCase c : {TCase{0, 0}, TCase{-5, 10}, TCase{70000, 70000}}) {
        SCOPED_TRACE(c.w);
        control.width = c.w;
        control.height = c.h;
        control.frameStarts.clear();
        control.finished = 0;
        auto r = Unthreaded();
        r->Init();
        r->SetRenderEvent();
        EXPECT_TRUE(control.frameStarts.empty());
        EXPECT_EQ(control.finished, 0);
        EXPECT_EQ(r->GetDrawLayer(), 0); // no swap
    }
    EXPECT_EQ(log.With(u"::BeforePaint: Create BackBuffer FAILED!").size(), 3u);
}

TEST_F(RenderThreadTest, FlagsAreSetClearedAndAsked) {
    TVAQBaseControlRenderer r(&control, false);
    r.SetFlags(0x5, true);
    r.SetFlags(0x1, false);
    EXPECT_TRUE(r.HasFlags(0x4));
    EXPECT_FALSE(r.HasFlags(0x1));
    r.ClearFlags();
    EXPECT_FALSE(r.HasFlags(0xFFFFFFFF));
}

} // namespace

} // namespace renderthreadtests
