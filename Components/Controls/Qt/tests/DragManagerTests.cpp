// The in-process drag manager off-screen, driven by QTest mouse and key events: the threshold, targets entered and
// left, the cursor, drop, cancel, a drawn control as target and a target destroyed during the drag.
#include "Components/Controls/Qt/BaseControl/VAQBaseControl.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQCursors.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Basecontrol;

// A drawn control that notes its drag handlers and accepts drags.
class TDragControl : public TVAQBaseControl {
public:
    std::vector<std::string> Log;
    std::vector<TVAQDragData> Sources; // copies of what the source pointer showed

protected:
    void DoHandleDragOver(void* source, int32_t, int32_t, TDragState state, bool& accept) override {
        Sources.push_back(source ? *static_cast<TVAQDragData*>(source) : TVAQDragData{});
        Log.push_back(state == TDragState::dsDragEnter ? "enter" : state == TDragState::dsDragMove ? "move" : "leave");
        accept = true;
    }
    void DoHandleDragDrop(void* source, int32_t x, int32_t y) override {
        Sources.push_back(source ? *static_cast<TVAQDragData*>(source) : TVAQDragData{});
        Log.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
    }
    void DoHandleDragCanceled() override { Log.push_back("cancel"); }
};

class DragManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host = std::make_unique<QWidget>();
        Host->resize(400, 100);
        Source = Child(0);
        A = Child(100);
        B = Child(200);
        Control = new TDragControl();
        Control->setParent(Host.get());
        Control->setGeometry(300, 0, 50, 50);
        Host->show();
        Hooks(Source, "S", false, false);
        Hooks(A, "A", true);
        Hooks(B, "B", false);
    }
    void TearDown() override {
        Manager.CancelDrag();
        if (Pressed)
            QTest::mouseRelease(Host.get(), Qt::LeftButton, {}, QPoint(390, 90));
        Host.reset();
        Vaqutil_ns::CursorHost().SetCursor(Vaqutil_ns::crDefault);
    }
    QWidget* Child(int Left) {
        auto* child = new QWidget(Host.get());
        child->setGeometry(Left, 0, 50, 50);
        return child;
    }
    void Hooks(QWidget* Widget, const std::string& Name, bool Accept, bool Target = true) {
        TVAQDragHooks hooks;
        if (Target)
            hooks.Over = [this, Name, Accept](const TVAQDragData& Data, int32_t, int32_t, TDragState State, bool& Ok) {
                EXPECT_EQ(Data.Object, &Payload);
                Log.push_back(Name + (State == TDragState::dsDragEnter  ? " enter"
                                      : State == TDragState::dsDragMove ? " move"
                                                                        : " leave"));
                Ok = Accept;
            };
        if (Target)
            hooks.Drop = [this, Name](const TVAQDragData&, int32_t X, int32_t Y) {
                Log.push_back(Name + " drop " + std::to_string(X) + "," + std::to_string(Y));
            };
        if (Target)
            hooks.Cancel = [this, Name] { Log.push_back(Name + " cancel"); };
        hooks.Start = [this, Name](const TVAQDragData& Data) {
            EXPECT_EQ(Data.Kind, dkEditCtrlDragObject);
            Log.push_back(Name + " start");
        };
        hooks.End = [this, Name](QWidget* Target, int32_t X, int32_t Y) {
            Log.push_back(Name + " end " +
                          (!Target       ? "none"
                           : Target == A ? "A " + std::to_string(X) + "," + std::to_string(Y)
                           : Target == B ? "B"
                                         : "other"));
        };
        Manager.SetHooks(Widget, hooks);
    }
    // Presses in the source at (10, 10) and begins a drag with the threshold 5.
    bool Begin(bool Immediate = false) {
        QTest::mousePress(Source, Qt::LeftButton, {}, QPoint(10, 10));
        Pressed = true;
        return Manager.BeginDragAt(Source, Data, Immediate, 5, Source->mapToGlobal(QPoint(10, 10)));
    }
    // Moves the held mouse to a point of the host.
    void MoveTo(int X, int Y) { QTest::mouseMove(Source, Source->mapFrom(Host.get(), QPoint(X, Y))); }
    void ReleaseAt(int X, int Y) {
        QTest::mouseRelease(Source, Qt::LeftButton, {}, Source->mapFrom(Host.get(), QPoint(X, Y)));
        Pressed = false;
    }
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    vaqtest::TWatchdog Watchdog;
    TVAQDragManager& Manager = TVAQDragManager::Instance();
    int Payload = 0;
    TVAQDragData Data{dkEditCtrlDragObject, &Payload};
    std::unique_ptr<QWidget> Host;
    QWidget* Source = nullptr;
    QWidget* A = nullptr;
    QWidget* B = nullptr;
    TDragControl* Control = nullptr;
    std::vector<std::string> Log;
    bool Pressed = false;
};

TEST_F(DragManagerTest, ThresholdStartsTheDragOnceAndASecondBeginIsIgnored) {
    ASSERT_TRUE(Begin());
    MoveTo(14, 10); // 4 pixels: still pending
    EXPECT_TRUE(Manager.IsActive());
    EXPECT_FALSE(Manager.IsDragging());
    EXPECT_TRUE(Log.empty());
    MoveTo(14, 16); // 6 pixels down
    EXPECT_TRUE(Manager.IsDragging());
    MoveTo(20, 20);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"S start"});
    EXPECT_FALSE(Manager.BeginDragAt(B, Data, true, 5, QPoint()));
    ReleaseAt(20, 20);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"S end none"});
    EXPECT_FALSE(Manager.IsActive());
}

TEST_F(DragManagerTest, TargetsAreEnteredAndLeftAndTheCursorShowsTheAnswer) {
    ASSERT_TRUE(Begin(true));
    MoveTo(110, 10);
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), crVAQBuildAccepted);
    if (TVAQQtCursorHost* host = TVAQQtCursorHost::Installed()) {
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), host->CursorFor(crVAQBuildAccepted).shape());
    }
    MoveTo(120, 12);
    MoveTo(210, 10);
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), crVAQBuildRejected);
    EXPECT_EQ(Manager.GetTarget(), B);
    // Released over a target that refuses: its cancel, the end without target.
    ReleaseAt(210, 10);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"S start", "A enter", "A move", "A leave", "B enter", "B cancel",
                                                   "S end none"}));
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), Vaqutil_ns::crDefault);
}

TEST_F(DragManagerTest, DropCancelAndEscape) {
    const struct {
        const char* Name;
        std::function<void()> Finish;
        std::vector<std::string> Expected;
    } cases[] = {
        {"release on A", [this] { ReleaseAt(112, 7); }, {"A drop 12,7", "S end A 12,7"}},
        {"Escape", [this] { QTest::keyClick(Host.get(), Qt::Key_Escape); }, {"A cancel", "S end none"}},
        {"right button",
         [this] { QTest::mousePress(Source, Qt::RightButton, {}, QPoint(110, 10)); },
         {"A cancel", "S end none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Begin(true));
        MoveTo(110, 10);
        TakeLog();
        c.Finish();
        EXPECT_EQ(TakeLog(), c.Expected);
        EXPECT_FALSE(Manager.IsActive());
        QTest::mouseRelease(Source, Qt::RightButton);
        if (Pressed)
            ReleaseAt(390, 90);
        TakeLog();
    }
    // Released on nothing.
    ASSERT_TRUE(Begin(true));
    MoveTo(390, 90);
    ReleaseAt(390, 90);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"S start", "S end none"}));
}

TEST_F(DragManagerTest, ADrawnControlGetsItsDragHandlersWithTheDragData) {
    ASSERT_TRUE(Begin(true));
    MoveTo(310, 10);
    MoveTo(311, 11);
    EXPECT_EQ(Vaqutil_ns::CursorHost().GetCursor(), crVAQBuildAccepted);
    ReleaseAt(312, 12);
    EXPECT_EQ(Control->Log, (std::vector<std::string>{"enter", "move", "drop 12,12"}));
    ASSERT_EQ(Control->Sources.size(), 3u);
    for (const TVAQDragData& data : Control->Sources) {
        EXPECT_EQ(data.Kind, dkEditCtrlDragObject);
        EXPECT_EQ(data.Object, &Payload);
    }
}

TEST_F(DragManagerTest, ATargetDestroyedDuringTheDragHearsNothingMore) {
    ASSERT_TRUE(Begin(true));
    MoveTo(110, 10);
    delete A; // a frame closing while the drag hovers
    A = nullptr;
    MoveTo(210, 10);
    ReleaseAt(210, 10);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"S start", "A enter", "B enter", "B cancel", "S end none"}));

    // Gone while it is the target at the release.
    QWidget* c = Child(100);
    Hooks(c, "C", true);
    c->show();
    ASSERT_TRUE(Begin(true));
    MoveTo(110, 10);
    delete c;
    ReleaseAt(110, 10);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"S start", "C enter", "S end none"}));
}

} // namespace
