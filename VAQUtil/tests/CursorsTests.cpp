// Tests of the wait and busy cursor guards against a cursor host that records every change.
#include "VAQUtil/VAQCursors.h"

#include "LogTestSupport.h"

#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace cursorstests {

using namespace Vaqutil_ns;

namespace {

class TRecordingCursorHost : public ICursorHost {
public:
    TCursor GetCursor() const override { return cursor; }
    void SetCursor(TCursor c) override {
        cursor = c;
        changes.push_back(c);
    }
    TCursor cursor = crDefault;
    std::vector<TCursor> changes;
};

struct TCursorsFixture : ::testing::Test {
    TRecordingCursorHost host;
    void SetUp() override { SetCursorHost(&host); }
    void TearDown() override { SetCursorHost(nullptr); }
    using V = std::vector<TCursor>;
};

} // namespace

TEST_F(TCursorsFixture, NestedWaitGuardsChangeTheCursorOnlyAtTheOutermost) {
    {
        TWaitCursor outer;
        EXPECT_EQ(host.cursor, crHourGlass);
        { TWaitCursor inner; }
        EXPECT_EQ(host.cursor, crHourGlass);
    }
    EXPECT_EQ(host.cursor, crDefault);
    EXPECT_EQ(host.changes, (V{crHourGlass, crDefault}));

    {
        TBusyCursor outer;
        { TBusyCursor inner; }
        EXPECT_EQ(host.cursor, crAppStart);
    }
    EXPECT_EQ(host.changes, (V{crHourGlass, crDefault, crAppStart, crDefault}));
}

TEST_F(TCursorsFixture, GuardsLeaveACursorThatOtherCodeSet) {
    host.cursor = crDrag;
    {
        TWaitCursor wait;
        TBusyCursor busy;
    }
    EXPECT_EQ(host.cursor, crDrag);
    EXPECT_TRUE(host.changes.empty());

    // Changed by other code inside the guard: the guard's end leaves it.
    host.cursor = crDefault;
    {
        TWaitCursor wait;
        host.SetCursor(crArrow);
    }
    EXPECT_EQ(host.cursor, crArrow);
    EXPECT_EQ(host.changes, (V{crHourGlass, crArrow}));

    // The counts are balanced again: a new guard on the default cursor works as the first did.
    host.cursor = crDefault;
    host.changes.clear();
    { TWaitCursor wait; }
    EXPECT_EQ(host.changes, (V{crHourGlass, crDefault}));
}

TEST_F(TCursorsFixture, WaitInsideBusyAndBusyInsideWait) {
    {
        TBusyCursor busy;
        EXPECT_EQ(host.cursor, crAppStart);
        {
            TWaitCursor wait;
            EXPECT_EQ(host.cursor, crHourGlass);
        }
        EXPECT_EQ(host.cursor, crDefault); // although the busy guard still lives
    }
    EXPECT_EQ(host.cursor, crDefault);
    EXPECT_EQ(host.changes, (V{crAppStart, crHourGlass, crDefault}));

    host.changes.clear();
    {
        TWaitCursor wait;
        {
            TBusyCursor busy;
            EXPECT_EQ(host.cursor, crHourGlass);
        }
        EXPECT_EQ(host.cursor, crHourGlass);
    }
    EXPECT_EQ(host.changes, (V{crHourGlass, crDefault}));
}

TEST_F(TCursorsFixture, WithTheFlagPendingMessagesSeeTheNewCursorBeforeTheWork) {
    std::vector<std::optional<TCursor>> seen;
    const HWND wnd = AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        seen.push_back(CursorHost().GetCursor());
        return 0;
    });
    ASSERT_TRUE(PostMessage(wnd, WM_USER, 0, 0));
    {
        TWaitCursor quiet; // without the flag the message waits
        EXPECT_TRUE(seen.empty());
    }
    {
        TWaitCursor shown(true);
        EXPECT_EQ(seen, (std::vector<std::optional<TCursor>>{crHourGlass}));
    }
    ASSERT_TRUE(PostMessage(wnd, WM_USER, 0, 0));
    {
        TBusyCursor shown(true);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1], crAppStart);
        ASSERT_TRUE(PostMessage(wnd, WM_USER, 0, 0));
    }
    ASSERT_EQ(seen.size(), 3u); // the end of a guard with the flag shows its cursor too
    EXPECT_EQ(seen[2], crDefault);
    DeallocateHWnd(wnd);
}

TEST_F(TCursorsFixture, AnExceptionWhileProcessingMessagesIsLoggedAndTheGuardCarriesOn) {
    vaqtest::TDebugCapture capture;
    Vaqinfo_ns::TVAQInfoSettings s;
    s.filter = 0x4002;
    Vaqinfo_ns::InfoFormatter().Start(s);
    capture.Clear();
    Platform::SetMessageExceptionHandler([](std::exception_ptr e, HWND, UINT) { std::rethrow_exception(e); });
    const HWND wnd =
        AllocateHWnd([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("handler failed"); });
    ASSERT_TRUE(PostMessage(wnd, WM_USER, 0, 0));
    {
        TWaitCursor wait(true);
        EXPECT_EQ(host.cursor, crHourGlass);
    }
    EXPECT_EQ(host.cursor, crDefault);
    Platform::SetMessageExceptionHandler(nullptr);
    DeallocateHWnd(wnd);
    Vaqinfo_ns::InfoFormatter().Stop();
    const auto lines = capture.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& l) {
                                return l.find(u"Exception caught while Application->ProcessMessages()!") != l.npos;
                            }),
              1);
}

TEST(CursorHost, HeadlessHostKeepsTheCursorUntilAnotherIsInstalled) {
    SetCursorHost(nullptr);
    ICursorHost& headless = CursorHost();
    EXPECT_EQ(headless.GetCursor(), crDefault);
    {
        TWaitCursor wait;
        EXPECT_EQ(CursorHost().GetCursor(), crHourGlass);
    }
    EXPECT_EQ(CursorHost().GetCursor(), crDefault);
    TRecordingCursorHost other;
    SetCursorHost(&other);
    EXPECT_EQ(&CursorHost(), &other);
    SetCursorHost(nullptr);
    EXPECT_EQ(&CursorHost(), &headless);
}

} // namespace cursorstests
