// Tests of the application's hidden window: registration of windows for message ids, dispatch, its hook and exceptions.
#include "Shared/Services/tests/AppTestSupport.h"

#include "Platform/Threads.h"
#include "VAQUtil/VAQProgress.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace appmessagestests {

using namespace apptest;

namespace {

constexpr UINT kMsg = WM_USER + 0x60;

// Windows that write each message of the test's id into one list and answer what the test set.
struct TRecorder {
    std::vector<HWND> calls;
    std::map<HWND, LRESULT> answers;
    std::map<HWND, std::function<void()>> actions;

    TWndMethod Proc() {
        return [this](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
            if (m != kMsg)
                return 0;
            calls.push_back(h);
            if (auto it = actions.find(h); it != actions.end() && it->second)
                it->second();
            auto it = answers.find(h);
            return it == answers.end() ? 0 : it->second;
        };
    }
    std::vector<HWND> Take() {
        std::vector<HWND> out;
        out.swap(calls);
        return out;
    }
};

class TNullMonitor : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    void BeginTask(const UnicodeString&, uint32_t) override {}
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskText(const UnicodeString&) override {}
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool) override {}
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return false; }
    void StepWithText(const UnicodeString&, uint32_t) override {}
    void AddInfo(const UnicodeString&) override {}
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}
};

struct AppMessages : TAppFixture {
    std::unique_ptr<TTestApp> app;
    void SetUp() override {
        TAppFixture::SetUp();
        app = std::make_unique<TTestApp>(journal);
        app->StartUp();
    }
    void TearDown() override {
        app->ShutDown();
        app.reset();
        TAppFixture::TearDown();
    }
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessage(app->GetHandle(), msg, wParam, lParam);
    }
};

} // namespace

TEST_F(AppMessages, EveryRegisteredWindowGetsTheMessageOnceInHandleOrder) {
    TRecorder r;
    TWindow a(r.Proc()), b(r.Proc()), c(r.Proc());
    ASSERT_LT(a.handle, b.handle);
    ASSERT_LT(b.handle, c.handle);
    // Registered out of handle order; the first registration makes the id known.
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, c.handle, true, true));
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, a.handle, true, false));
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, b.handle, true, false));

    EXPECT_EQ(Send(kMsg, 5, 6), 0); // nobody answered non-zero
    EXPECT_EQ(r.Take(), (std::vector<HWND>{a.handle, b.handle, c.handle}));

    r.answers[b.handle] = 9;
    EXPECT_EQ(Send(kMsg), 1);
    EXPECT_EQ(r.Take().size(), 3u);

    // A posted message waits for ProcessMessage, which answers the dispatch result.
    EXPECT_TRUE(::PostMessage(app->GetHandle(), kMsg, 0, 0));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(app->ProcessMessage(), 1);
    EXPECT_EQ(r.Take().size(), 3u);
    EXPECT_EQ(app->ProcessMessage(), 0); // nothing pending

    // A direct dispatch of an id nobody registered for.
    EXPECT_FALSE(app->DispatchMsg(kMsg + 1, 0, 0));
}

TEST_F(AppMessages, WindowsThatChangeTheRegistrationsDuringDispatch) {
    TRecorder r;
    TWindow a(r.Proc()), b(r.Proc()), c(r.Proc()), d(r.Proc());
    for (HWND h : {a.handle, b.handle, c.handle})
        app->SetMessageDispatching(kMsg, h, true, true);

    // a unregisters itself and c; b registers d through the hidden window's request.
    r.actions[a.handle] = [&] {
        EXPECT_TRUE(app->SetMessageDispatching(kMsg, a.handle, false, false));
        EXPECT_TRUE(app->SetMessageDispatching(kMsg, c.handle, false, false));
    };
    bool registered = false;
    r.actions[b.handle] = [&] {
        if (registered)
            return;
        Vaqapp::TVAQMsgDispatchRequest request{d.handle, kMsg, true, false};
        EXPECT_EQ(Send(Vaqapp::VAQ_WM_APP_MSG_DISPATCHING, reinterpret_cast<WPARAM>(&request)), 1);
        registered = true;
    };
    Send(kMsg);
    EXPECT_EQ(r.Take(), (std::vector<HWND>{a.handle, b.handle})); // c left, d came after the snapshot
    Send(kMsg);
    EXPECT_EQ(r.Take(), (std::vector<HWND>{b.handle, d.handle}));

    // b now frees d, which is still registered: d is passed over and its failed send logged.
    r.actions[b.handle] = [&] { ::DeallocateHWnd(d.handle); };
    log.Clear();
    EXPECT_EQ(Send(kMsg), 0);
    EXPECT_EQ(r.Take(), (std::vector<HWND>{b.handle}));
    EXPECT_TRUE(log.Contains(Platform::Format(u"TVAQAppBase::DispatchMsg - Handle(0x%08x)", d.handle)));
}

TEST_F(AppMessages, OnlyUserRangeMessagesAreDispatched) {
    TRecorder r;
    TWindow w(r.Proc());
    const UINT below = WM_USER - 1;
    r.answers[w.handle] = 1;
    EXPECT_TRUE(app->SetMessageDispatching(below, w.handle, true, true));
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, w.handle, true, true));
    EXPECT_EQ(Send(below), 0);
    EXPECT_TRUE(r.calls.empty());
    // A registration request without its record.
    EXPECT_EQ(Send(Vaqapp::VAQ_WM_APP_MSG_DISPATCHING, 0), 0);
    // What the application's hook handles goes to no window.
    EXPECT_TRUE(app->SetMessageDispatching(TTestApp::kHookedMsg, w.handle, true, true));
    EXPECT_EQ(Send(TTestApp::kHookedMsg), 77);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(Send(kMsg), 1);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(AppMessages, RegistrationRules) {
    TRecorder r;
    TWindow w(r.Proc());
    const UINT other = WM_USER + 0x61;
    const std::u16string on =
        Platform::Format(u"TVAQAppBase::SetMessageDispatching - ON - Handle(0x%08x) MsgID(%i)", w.handle, 0x60);

    // An id that is not known needs register-id.
    EXPECT_FALSE(app->SetMessageDispatching(kMsg, w.handle, true, false));
    EXPECT_FALSE(app->IsMessageDispatched(kMsg));
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, w.handle, true, true));
    EXPECT_TRUE(app->IsMessageDispatched(kMsg));
    EXPECT_FALSE(app->SetMessageDispatching(kMsg, w.handle, true, true)); // twice: false, logged again
    EXPECT_EQ(log.Count(on), 2u);

    // The last window leaves: the id is no longer dispatched but stays known.
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, w.handle, false, false));
    EXPECT_FALSE(app->SetMessageDispatching(kMsg, w.handle, false, false));
    EXPECT_FALSE(app->IsMessageDispatched(kMsg));
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, w.handle, true, false));

    // Ids made known by the application.
    EXPECT_TRUE(app->RegisterMessageID(other, true));
    EXPECT_FALSE(app->RegisterMessageID(other, true));
    EXPECT_TRUE(app->SetMessageDispatching(other, w.handle, true, false));

    // Id 0 off takes the window out of every id and answers false.
    EXPECT_FALSE(app->SetMessageDispatching(0, w.handle, false, false));
    EXPECT_FALSE(app->IsMessageDispatched(kMsg));
    EXPECT_FALSE(app->IsMessageDispatched(other));
    EXPECT_TRUE(app->RegisterMessageID(other, false));
    EXPECT_FALSE(app->RegisterMessageID(other, false));
    EXPECT_FALSE(app->SetMessageDispatching(other, w.handle, true, false));

    // An invalid handle is registered all the same, and logged as an error.
    const HWND invalid = 0xFFFFFF;
    EXPECT_TRUE(app->SetMessageDispatching(kMsg, invalid, true, false));
    EXPECT_TRUE(log.Contains(
        u"TVAQAppBase::SetMessageDispatching - ON - Invalid Handle(0x00ffffff) MsgID(WM_USER + 96) err: "));
}

TEST_F(AppMessages, OtherThreadsRegisterThroughTheHiddenWindow) {
    TWatchdog watchdog;
    TRecorder r;
    TWindow w(r.Proc());
    std::atomic<bool> done{false};
    std::atomic<LRESULT> result{-1};
    const HWND hidden = app->GetHandle();
    const uint32_t self = Platform::GetCurrentThreadId();
    std::thread worker([&] {
        Vaqapp::TVAQMsgDispatchRequest request{w.handle, kMsg, true, true};
        result = ::SendMessage(hidden, Vaqapp::VAQ_WM_APP_MSG_DISPATCHING, reinterpret_cast<WPARAM>(&request), 0);
        done = true;
        ::PostThreadMessage(self, WM_NULL, 0, 0);
    });
    // The request is answered on this thread, the owner of the hidden window.
    while (!done.load()) {
        Platform::WaitMessage(1000);
        Platform::ProcessMessages();
    }
    worker.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(app->IsMessageDispatched(kMsg));
    Send(kMsg);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(AppMessages, ExceptionOfAWindowProcedureReachesHandleException) {
    TWindow thrower([](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == kMsg)
            throw std::runtime_error("window failed");
        return 0;
    });
    app->SetMessageDispatching(kMsg, thrower.handle, true, true);
    EXPECT_TRUE(::PostMessage(app->GetHandle(), kMsg, 0, 0));
    Platform::ProcessMessages();
    EXPECT_EQ(app->exceptions.load(), 1);
    EXPECT_TRUE(
        log.Contains(u"An unexpected error occured in this application.\n\nInformation: window failed\nSender:0x"));
    EXPECT_TRUE(log.Contains(Platform::Format(u"Window message 0x%04x\n\nDetails:\n", kMsg)));

    // The handler goes with the application's shut-down.
    app->ShutDown();
    log.Clear();
    EXPECT_TRUE(::PostMessage(thrower.handle, kMsg, 0, 0));
    Platform::ProcessMessages();
    EXPECT_EQ(app->exceptions.load(), 1);
    EXPECT_TRUE(log.Contains(u"Exception in window procedure"));
}

TEST_F(AppMessages, HandleExceptionNamesItsSender) {
    app->HandleException(nullptr, {}, std::make_exception_ptr(Platform::Exception(u"plain failure")));
    EXPECT_TRUE(log.Contains(u"Information: plain failure\nSender:(unknown)\n"));
    int object = 0;
    app->HandleException(&object, u"TSomething", std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_TRUE(log.Contains(
        Platform::Format(u"Information: second\nSender:0x%p TSomething\n", static_cast<const void*>(&object))));
}

TEST_F(AppMessages, ProgressMonitorChangesReachTheRegisteredWindows) {
    TNullMonitor monitor;
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    TWindow w([&](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == Vaqinfo_ns::VAQ_WM_OPM_MONITOR_CHANGED)
            notices.emplace_back(wp, lp);
        return 1;
    });
    app->SetMessageDispatching(Vaqinfo_ns::VAQ_WM_OPM_MONITOR_CHANGED, w.handle, true, true);
    Vaqinfo_ns::OPMSetMonitor(&monitor);
    Vaqinfo_ns::OPMSetMonitor(nullptr);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], std::make_pair(reinterpret_cast<WPARAM>(&monitor), LPARAM{0}));
    EXPECT_EQ(notices[1], std::make_pair(WPARAM{0}, reinterpret_cast<LPARAM>(&monitor)));

    // Without the application nothing is sent.
    app->ShutDown();
    app.reset();
    Vaqinfo_ns::OPMSetMonitor(&monitor);
    Vaqinfo_ns::OPMSetMonitor(nullptr);
    EXPECT_EQ(notices.size(), 2u);
    app = std::make_unique<TTestApp>(journal);
}

} // namespace appmessagestests
