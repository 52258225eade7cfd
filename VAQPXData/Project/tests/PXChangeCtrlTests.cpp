// Tests of the project's change-control message: sent to the application's window, and waited for, only while an
// application exists, the project has an owner and the owner opens no project.
#include "PXRootTestSupport.h"

#include "Platform/Threads.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Intf/PXChangeCtrl.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxchangectrltests {

namespace {

using namespace pxtest;

// A project manager whose "open in progress" the test sets.
class TOpeningManager : public TPXProjectManager {
public:
    TOpeningManager() : TPXProjectManager([](uint32_t, IPXProjectManager*) { return nullptr; }) {}
    bool IsOpenInProgress() override { return Opening; }
    bool Opening = false;
};

class PXChangeCtrl : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Platform::SetMainThread();
        setenv("VAQ_SETTINGS_DIR", Dir.path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VAQ_SETTINGS_DIR");
        PXRootTest::TearDown();
    }
    vaqtest::TTempDir Dir;
};

TEST_F(PXChangeCtrl, TheCodeReachesTheApplicationsWindowsBeforeTheCallReturns) {
    std::vector<std::pair<WPARAM, LPARAM>> Received;
    apptest::TWindow Window([&](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg == WM_PXCHANGECTRL)
            Received.emplace_back(W, L);
        return 0;
    });
    TOpeningManager Manager;
    TPXProject Root(nullptr, 2, &Manager);
    {
        Vaqapp::TVAQAppBase App(0);
        App.StartUp();
        ASSERT_EQ(GetProcessVAQApp(), &App);
        ASSERT_TRUE(App.SetMessageDispatching(WM_PXCHANGECTRL, Window.handle, true, true));

        Root.NotifyChangeCtrl(3, 77);
        EXPECT_EQ(Received, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 77}})); // sent, not posted
        Manager.Opening = true;
        Root.NotifyChangeCtrl(4, 1);
        EXPECT_EQ(Received.size(), 1u);
        Manager.Opening = false;
        TPXProject Orphan(nullptr, 2, nullptr);
        Orphan.NotifyChangeCtrl(7, 2);
        EXPECT_EQ(Received.size(), 1u);
        Root.NotifyChangeCtrl(8, -1);
        EXPECT_EQ(Received.size(), 2u);
        EXPECT_EQ(Received.back().second, -1);
        App.ShutDown();
    }
    // No application: nothing to reach.
    Root.NotifyChangeCtrl(3, 5);
    EXPECT_EQ(Received.size(), 2u);
}

} // namespace

} // namespace pxchangectrltests
