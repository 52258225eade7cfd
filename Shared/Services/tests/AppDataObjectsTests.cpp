// Tests of the application's data-objects provider: created at start-up, answering lookups through the hidden window,
// released at shutdown.
#include "Shared/Services/tests/AppTestSupport.h"

#include "Platform/Threads.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace appdataobjectstests {

using namespace apptest;
using namespace Bo_ns;

namespace {

class TPlain : public TBlockObject {
public:
    TPlain(IBlockObject* Parent, uint32_t ID) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

void SetPath(TUID& Path, std::initializer_list<uint32_t> IDs) {
    Path.Clear();
    for (uint32_t ID : IDs)
        Path.Append(-1, &ID);
}

struct AppDataObjects : TAppFixture {};

TEST_F(AppDataObjects, TheProviderLivesFromStartUpToShutdownAndAnswersThroughTheHiddenWindow) {
    Platform::SetMainThread();
    ASSERT_EQ(GetVAQDataObjects(), nullptr);
    auto app = std::make_unique<TTestApp>(journal);
    app->StartUp();
    IVAQDataObjects* Provider = GetVAQDataObjects();
    ASSERT_NE(Provider, nullptr);
    EXPECT_TRUE(app->IsMessageDispatched(WM_VAQ_GETOBJECTBYUID));
    EXPECT_EQ(GetDataObjectsAppWindow(), app->GetHandle());

    TPlain Root(nullptr, 4);
    auto* Child = new TPlain(&Root, 6);
    Provider->RegisterRoot(&Root, true);

    // Another thread's lookup goes through the hidden window while the main thread answers.
    std::atomic<bool> Done{false};
    IBlockObject* Found = nullptr;
    std::thread Worker([&] {
        TUID Path;
        SetPath(Path, {4, 6});
        Found = IBlockObject::GetObjectByUID(&Path);
        Done = true;
    });
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Done && std::chrono::steady_clock::now() < Deadline)
        if (Platform::WaitSentMessage(100))
            Platform::ProcessSentMessages();
    Worker.join();
    EXPECT_EQ(Found, Child);

    // A miss below a known root is no answer.
    TUID Missing;
    SetPath(Missing, {4, 7});
    TVAQObjectByUIDRequest Request;
    Request.UID = &Missing;
    EXPECT_EQ(::SendMessage(app->GetHandle(), WM_VAQ_GETOBJECTBYUID, reinterpret_cast<WPARAM>(&Request), 0), 0);
    EXPECT_EQ(Request.Result, nullptr);

    Provider->RegisterRoot(&Root, false);
    app->ShutDown();
    EXPECT_EQ(GetVAQDataObjects(), nullptr);
    EXPECT_EQ(GetDataObjectsAppWindow(), HWND(0));
    EXPECT_FALSE(app->IsMessageDispatched(WM_VAQ_GETOBJECTBYUID));
    app.reset();
}

} // namespace

} // namespace appdataobjectstests
