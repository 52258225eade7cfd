// Tests of the drawn control on Qt off-screen: name, frame requests, the shown frame, size messages, input hooks, the
// pop-up message and destruction.
#include "Components/Controls/Core/BaseControl/VAQBaseControlRenderer.h"
#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace basecontroltests {

namespace {

using namespace Basecontrol;

// Counts the frames the control asks for on the GUI thread (a frame asked while one is drawn is
// asked again by the render thread itself, which a busy machine shows now and then).
class TCountingRenderer : public TVAQBaseControlRenderer {
public:
    using TVAQBaseControlRenderer::TVAQBaseControlRenderer;
    void SetRenderEvent() override {
        if (std::this_thread::get_id() == gui)
            ++requests;
        TVAQBaseControlRenderer::SetRenderEvent();
    }
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<int> requests{0};
};

// Left half red, right half blue; every hook noted.
class TTestControl : public TVAQBaseControl {
public:
    // The frame reads this object's members: the render thread ends before they go.
    ~TTestControl() override {
        IVAQBaseControlRender* r = GetRenderer();
        FreeRenderer(r);
    }
    TCountingRenderer* Counter() { return static_cast<TCountingRenderer*>(GetRenderer()); }
    IVAQBaseControlRender* CreateRenderer() override { return new TCountingRenderer(this, true); }
    void RenderFinished() override {
        TVAQBaseControl::RenderFinished();
        ++frames;
    }
    void Resize() { DoHandleResize(); }

    std::atomic<int> frames{0};
    TMouseButton button = TMouseButton::mbRight;
    TShiftState shift = 0;
    int downs = 0, keyDowns = 0, leaves = 0;
    bool clearKey = false;
    std::mutex gate;
    std::condition_variable gateCond;
    bool hold = false;
    std::atomic<bool> drawing{false};

protected:
    void DoRender(IVAQBaseControlRender* r) override {
        {
            std::unique_lock<std::mutex> g(gate);
            drawing = true;
            gateCond.wait(g, [this] { return !hold; });
        }
        Vaqpaint_ns::IVAQCanvas* canvas = r->GetCanvas();
        const int32_t w = r->GetPaintBuffer()->Width(), h = r->GetPaintBuffer()->Height();
        canvas->SetBrush(Platform::clRed);
        canvas->FillRect({0, 0, w / 2, h});
        canvas->SetBrush(Platform::clBlue);
        canvas->FillRect({w / 2, 0, w, h});
    }
    void DoHandleMouseDown(TMouseButton b, TShiftState s, int32_t, int32_t) override {
        button = b;
        shift = s;
        ++downs;
    }
    void DoHandleKeyDown(uint16_t& key, TShiftState) override {
        ++keyDowns;
        if (clearKey)
            key = 0;
    }
    bool DoHandleMouseLeave() override {
        ++leaves;
        return true;
    }
};

class BaseControlTest : public ::testing::Test {
protected:
    void SetUp() override { control = std::make_unique<TTestControl>(); }
    void TearDown() override {
        control.reset();
        QCoreApplication::processEvents();
    }
    void ShowAndWaitFirstFrame() {
        control->resize(100, 50);
        control->show();
        qttest::ProcessUntil([&] { return control->frames.load() >= 1; });
        QCoreApplication::processEvents(); // the frame's after-paint message
    }

    vaqtest::TWatchdog watchdog;
    vaqtest::TLogCapture log{0x30406};
    std::unique_ptr<TTestControl> control;
};

TEST_F(BaseControlTest, ANamelessControlIsVAQBASECTRL) {
    EXPECT_EQ(control->GetName(), u"VAQBASECTRL");
    control->SetName(u"PANEL1");
    EXPECT_EQ(control->GetName(), u"PANEL1");
    EXPECT_EQ(control->objectName(), QString("PANEL1"));
}

TEST_F(BaseControlTest, AHiddenControlAsksNoFrameAndPostsNothing) {
    control->AfterConstruction();
    control->DoRepaint();
    control->EndUpdate();
    EXPECT_EQ(control->Counter()->requests.load(), 0);
    control->RenderFinished();
    EXPECT_EQ(Platform::RemovePostedMessages(control->Window(), VAQ_WM_AFTER_PAINT), 0u);
}

TEST_F(BaseControlTest, UpdatesAndResizesAskForFramesOnlyWhenDue) {
    ShowAndWaitFirstFrame();
    TCountingRenderer* r = control->Counter();
    r->requests = 0;
    control->EndUpdate(); // at 0 already
    EXPECT_EQ(control->UpdateCount(), 0);
    EXPECT_EQ(r->requests.load(), 1);
    control->BeginUpdate();
    control->BeginUpdate();
    control->DoRepaint();
    control->EndUpdate();
    EXPECT_EQ(r->requests.load(), 1);
    control->EndUpdate();
    EXPECT_EQ(r->requests.load(), 2);
    // The window system may have placed the shown window meanwhile: the first look takes its bounds,
    // a second look at the same bounds asks nothing.
    control->Resize();
    const int before = r->requests.load();
    control->Resize();
    EXPECT_EQ(r->requests.load(), before);
}

TEST_F(BaseControlTest, TheRenderedPatternReachesTheScreen) {
    ShowAndWaitFirstFrame();
    const QImage shot = control->grab().toImage();
    ASSERT_EQ(shot.width(), 100);
    EXPECT_EQ(shot.pixelColor(10, 25), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(90, 25), QColor(Qt::blue));
    // One after-paint message per finished frame; the show and its first resize may ask a second frame
    // while the first is drawn, so a busy machine can see two.
    const size_t afterPaint = log.With(u"TVAQBaseControl::WndProc Msg VAQ_WM_AFTER_PAINT received").size();
    EXPECT_GE(afterPaint, 1u);
    EXPECT_LE(afterPaint, static_cast<size_t>(control->frames.load()));
}

TEST_F(BaseControlTest, ASizeMessageFromAnotherThreadResizes) {
    struct TCase {
        int32_t w, h, wantW, wantH;
    };
    for (const TCase c : {TCase{120, 40, 120, 40}, TCase{-5, 10, 0, 10}}) {
        std::thread([&] { control->SetControlSize(c.w, c.h); }).join();
        qttest::ProcessUntil([&] { return control->width() == c.wantW && control->height() == c.wantH; });
    }
}

TEST_F(BaseControlTest, AShiftLeftPressReachesTheHookAndTheLog) {
    control->resize(50, 50);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(control.get(), &press);
    EXPECT_EQ(control->downs, 1);
    EXPECT_EQ(control->button, TMouseButton::mbLeft);
    EXPECT_EQ(control->shift, ssShift | ssLeft);
    EXPECT_EQ(log.With(u"TVAQBaseControl::MouseDown At (3, 4) Button: Left Keys: Shift,MBLeft").size(), 1u);
}

TEST_F(BaseControlTest, CursorKeysGoToTheHookFirst) {
    struct TCase {
        bool cursorKeys, clearKey;
        int hookCalls, keyDownLines;
    };
    for (const TCase c : {TCase{false, false, 1, 1}, TCase{true, true, 1, 0}, TCase{true, false, 2, 1}}) {
        SCOPED_TRACE(c.cursorKeys * 2 + c.clearKey);
        TTestControl ctl;
        ctl.SetCursorKeys(c.cursorKeys);
        ctl.clearKey = c.clearKey;
        const size_t before = log.With(u"TVAQBaseControl::KeyDown Code").size();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&ctl, &key);
        EXPECT_EQ(ctl.keyDowns, c.hookCalls);
        EXPECT_EQ(log.With(u"TVAQBaseControl::KeyDown Code").size() - before, static_cast<size_t>(c.keyDownLines));
    }
}

TEST_F(BaseControlTest, LeaveCallsMouseLeaveOnce) {
    control->TrackMouseLeave();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control.get(), &leave);
    EXPECT_EQ(control->leaves, 1);
}

TEST_F(BaseControlTest, ThePopupMessageShowsThePopupAtItsPoint) {
    ASSERT_TRUE(PostMessage(control->Window(), VAQ_WM_SHOW_POPUP, 5, 7));
    qttest::ProcessUntil([&] { return !log.With(u"TVAQBaseControl::ShowPopupMenu At (5, 7)").empty(); });
}

TEST_F(BaseControlTest, DestructionJoinsTheRenderThreadAlsoMidFrame) {
    ShowAndWaitFirstFrame();
    {
        std::lock_guard<std::mutex> g(control->gate);
        control->hold = true;
        control->drawing = false;
    }
    control->DoRepaint();
    while (!control->drawing.load())
        std::this_thread::yield();
    // The frame is held; a helper lets it go once the destruction has begun.
    std::atomic<bool> destroying{false};
    TTestControl* raw = control.get();
    std::thread opener([&] {
        while (!destroying.load())
            std::this_thread::yield();
        std::lock_guard<std::mutex> g(raw->gate);
        raw->hold = false;
        raw->gateCond.notify_all();
    });
    destroying = true;
    control.reset();
    opener.join();
    EXPECT_EQ(log.With(u") - done").size(), 1u);
}

} // namespace

} // namespace basecontroltests
