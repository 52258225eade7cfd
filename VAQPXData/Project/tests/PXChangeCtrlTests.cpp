// Tests of the project's change-control message: sent to the application's window, and waited for, only while an
// application exists, the project has an owner and the owner opens no project.
#include "PXRootTestSupport.h"

#include "Platform/Threads.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/PXChangeCtrl.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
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

// A logic id of the project that goes, or a copy of one (a field's), tells the windows which one before it is gone,
// so that a picker pointed at it lets go of it; a copy freed on a worker and the ids of a project being freed tell
// nobody.
TEST_F(PXChangeCtrl, ALogicIdThatGoesIsAnnouncedWithItsAddress) {
    std::vector<std::pair<WPARAM, LPARAM>> Received;
    apptest::TWindow Window([&](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg == WM_PXCHANGECTRL)
            Received.emplace_back(W, L);
        return 0;
    });
    TOpeningManager Manager;
    Vaqapp::TVAQAppBase App(0);
    App.StartUp();
    ASSERT_TRUE(App.SetMessageDispatching(WM_PXCHANGECTRL, Window.handle, true, true));
    {
        auto Root = std::make_unique<TPXProject>(nullptr, 2, &Manager);
        auto ID = std::make_unique<TLogicID>(static_cast<Bo_ns::IBlockObject*>(Root.get()));
        auto Copy = std::make_unique<TLogicID>(*ID);
        const auto Address = [](const TLogicID* Of) {
            return reinterpret_cast<LPARAM>(static_cast<const ILogicID*>(Of));
        };
        const LPARAM CopyAddress = Address(Copy.get());
        Copy.reset();
        EXPECT_EQ(Received, (std::vector<std::pair<WPARAM, LPARAM>>{{1, CopyAddress}}));
        auto OnWorker = std::make_unique<TLogicID>(*ID);
        std::thread([&] { OnWorker.reset(); }).join();
        EXPECT_EQ(Received.size(), 1u);
        const LPARAM IDAddress = Address(ID.get());
        ID.reset();
        ASSERT_EQ(Received.size(), 2u);
        EXPECT_EQ(Received.back(), (std::pair<WPARAM, LPARAM>{1, IDAddress}));
        Root.reset();
        EXPECT_EQ(Received.size(), 2u);
    }
    App.ShutDown();
}

} // namespace

} // namespace pxchangectrltests
