// Tests of the application object's service registry: order of start and stop, lending by id, on-demand services and
// threads.
#include "Shared/Services/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace appregistrytests {

using namespace apptest;
using Vaqapp::TVAQAppServiceInfo;

namespace {

using TLines = std::vector<std::string>;

} // namespace

using AppRegistry = TAppFixture;

TEST_F(AppRegistry, StartsInRegistrationOrderAndStopsInReverse) {
    int dataInits = 0, dataDeinits = 0;
    static int* inits = nullptr;
    static int* deinits = nullptr;
    inits = &dataInits;
    deinits = &dataDeinits;
    Vaqapp::SetVAQDataHooks([] { ++*inits; }, [] { ++*deinits; });
    {
        TTestApp app(journal);
        EXPECT_TRUE(app.IsStopped());
        EXPECT_EQ(app.GetHandle(), HWND{0});
        EXPECT_EQ(log.Count(u"Registered component "), 8u);
        EXPECT_TRUE(log.Contains(u"Registered component VAQApp"));

        EXPECT_TRUE(app.StartUp());
        EXPECT_FALSE(app.IsStopped());
        EXPECT_NE(app.GetHandle(), HWND{0});
        // The on-demand crypto service and the entry without a service are passed over; the
        // application's own levels start where they are registered.
        EXPECT_EQ(journal.Take(), (TLines{"init:VAQApp", "init:VAQSvcParser", "init:Threads", "init:VAQHWDB",
                                          "init:VAQPXApp", "init:VAQFailing"}));
        EXPECT_EQ(dataInits, 1);
        EXPECT_TRUE(log.Contains(u"Startup component VAQApp begin"));
        EXPECT_TRUE(log.Contains(u"Startup component Threads finished, Result=1"));
        EXPECT_TRUE(log.Contains(u"Startup component VAQFailing finished, Result=0"));
        EXPECT_TRUE(
            log.Contains(Platform::Format(u"Startup IVAQApp(%p) finished Result(1)", static_cast<const void*>(&app))));

        // A second start-up skips what started and tries the failed service again.
        log.Clear();
        app.failing.initResult = true;
        EXPECT_TRUE(app.StartUp());
        EXPECT_EQ(journal.Take(), (TLines{"init:VAQFailing"}));
        EXPECT_EQ(log.Count(u"skipped (already initialized)"), 5u);

        app.ShutDown();
        EXPECT_TRUE(app.IsStopped());
        EXPECT_EQ(journal.Take(), (TLines{"shutdown:VAQFailing", "shutdown:VAQPXApp", "shutdown:VAQHWDB",
                                          "shutdown:Threads", "shutdown:VAQSvcParser", "shutdown:VAQApp"}));
        EXPECT_EQ(dataDeinits, 1);
        EXPECT_EQ(app.GetHandle(), HWND{0});
        EXPECT_TRUE(log.Contains(u"Shutdown component VAQHWDB begin"));
        EXPECT_TRUE(log.Contains(u"Shutdown component VAQHWDB finished"));
        for (const TVAQAppServiceInfo& info : app.GetServiceInfos())
            EXPECT_FALSE(info.Started) << UnicodeString(info.Name).ToUtf8();

        // A second shut-down stops nothing again.
        app.ShutDown();
        EXPECT_TRUE(journal.Take().empty());
        EXPECT_EQ(dataDeinits, 1);
    }
}

TEST_F(AppRegistry, StartUpComponentByNameWithoutRegardToCase) {
    TTestApp app(journal);
    EXPECT_TRUE(app.StartUpComponent(u"threads"));
    EXPECT_TRUE(app.StartUpComponent(u"VAQSVCCRYPTO")); // named starts also start on-demand services
    EXPECT_FALSE(app.StartUpComponent(u"VAQBroken"));
    EXPECT_FALSE(app.StartUpComponent(u"VAQFailing"));
    EXPECT_FALSE(app.StartUpComponent(u"NoSuchService"));
    EXPECT_EQ(journal.Take(), (TLines{"init:Threads", "init:VAQSvcCrypto", "init:VAQFailing"}));
    EXPECT_TRUE(app.StartUpComponent(u"Threads"));
    EXPECT_TRUE(log.Contains(u"Startup component Threads skipped (already initialized)"));
    app.ShutDown();
}

TEST_F(AppRegistry, LendsServicesByIdAndCountsEveryQuery) {
    TTestApp app(journal);
    TFakeService second(journal, "SecondThreads");
    app.AddService({u"SecondThreads", &second, &kThreadsID});
    app.StartUp();

    // The first entry of an id wins; unknown ids, null ids and entries without service give null.
    EXPECT_EQ(app.QueryService(&kThreadsID, false), &app.threads);
    EXPECT_EQ(app.QueryService(&kThreadsID, true), &app.threads);
    const TVAQClassID unknown = ClassIDFromText("{2E974EC1-59A3-4A8E-9907-803F1D419647}"); // differs in the last byte
    EXPECT_EQ(app.QueryService(&unknown, true), nullptr);
    EXPECT_EQ(app.QueryService(nullptr, true), nullptr);
    EXPECT_EQ(app.QueryService(&kBrokenID, true), nullptr);
    EXPECT_EQ(app.QueryService(IVAQApp::GetServiceID(), false), static_cast<IVAQAppService*>(&app));

    std::vector<TVAQAppServiceInfo> infos = app.GetServiceInfos();
    ASSERT_EQ(infos.size(), 9u);
    EXPECT_EQ(std::u16string(infos[2].Name), u"Threads");
    EXPECT_EQ(infos[2].RefCount, 2);
    EXPECT_EQ(infos[8].RefCount, 0);

    EXPECT_TRUE(app.ReleaseService(&app.threads, &kThreadsID));
    EXPECT_TRUE(app.ReleaseService(&app.threads, &kThreadsID));
    // More releases than queries: refused and logged; the count stays at 0.
    EXPECT_FALSE(app.ReleaseService(&app.threads, &kThreadsID));
    EXPECT_TRUE(log.Contains(u"ReleaseService - component Threads released without a reference (count 0)"));
    EXPECT_EQ(app.GetServiceInfos()[2].RefCount, 0);
    EXPECT_FALSE(app.ReleaseService(nullptr, &unknown));
    // Not on demand: releasing the last reference stops nothing.
    EXPECT_EQ(app.threads.shutdowns.load(), 0);
    app.ShutDown();
}

TEST_F(AppRegistry, FurtherIdsAreServedOnlyWhileTheServiceIsStarted) {
    TTestApp app(journal);
    const TVAQClassID extra = ClassIDFromText("{11111111-2222-3333-4444-555555555555}");
    app.hwdb.AddServiceID(&extra);
    EXPECT_EQ(app.QueryService(&extra, true), nullptr);
    app.StartUp();
    EXPECT_EQ(app.QueryService(&extra, true), &app.hwdb);
    EXPECT_TRUE(app.ReleaseService(&app.hwdb, &extra));
    app.ShutDown();
    EXPECT_EQ(app.QueryService(&extra, true), nullptr);
}

// One on-demand service through a sequence of queries and releases.
TEST_F(AppRegistry, OnDemandServiceCountsStartsAndStops) {
    struct TStep {
        char op; // 'q' query, 's' query with start-if-needed, 'r' release
        bool result;
        int count, inits, shutdowns;
    };
    const TStep steps[] = {
        {'q', true, 1, 0, 0}, // a reference without a start
        {'s', true, 2, 1, 0}, // a later query that asks to start starts it, whatever the count
        {'s', true, 3, 1, 0}, // started already
        {'r', true, 2, 1, 0},  {'r', true, 1, 1, 0}, {'r', true, 0, 1, 1}, // the last release stops it, once
        {'r', false, 0, 1, 1},                                             // below zero: refused
        {'s', true, 1, 2, 1},                                              // and the next query starts it again
        {'r', true, 0, 2, 2},  {'q', true, 1, 2, 2}, // without start: nothing to stop at the end either
        {'r', true, 0, 2, 2},
    };
    TTestApp app(journal);
    app.StartUp();
    EXPECT_EQ(app.crypto.inits.load(), 0); // on-demand: not started by StartUp
    int index = 0;
    for (const TStep& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << index++ << " '" << s.op << "'");
        bool result = false;
        if (s.op == 'r')
            result = app.ReleaseService(&app.crypto, &kCryptoID);
        else
            result = app.QueryService(&kCryptoID, s.op == 's') == &app.crypto;
        EXPECT_EQ(result, s.result);
        EXPECT_EQ(app.GetServiceInfos()[5].RefCount, s.count);
        EXPECT_EQ(app.crypto.inits.load(), s.inits);
        EXPECT_EQ(app.crypto.shutdowns.load(), s.shutdowns);
    }
    // ShutDown stops an on-demand service that is still held, once: the services are destroyed
    // after it. The holder's last release then stops nothing.
    app.QueryService(&kCryptoID, true);
    app.ShutDown();
    EXPECT_EQ(app.crypto.shutdowns.load(), 3);
    app.ShutDown();
    EXPECT_EQ(app.crypto.shutdowns.load(), 3);
    EXPECT_TRUE(app.ReleaseService(&app.crypto, &kCryptoID));
    EXPECT_EQ(app.crypto.shutdowns.load(), 3);
    EXPECT_FALSE(app.GetServiceInfos()[5].Started);
}

TEST_F(AppRegistry, OnDemandServiceThatFailsToStartIsTriedAgain) {
    TTestApp app(journal);
    app.crypto.initResult = false;
    EXPECT_EQ(app.QueryService(&kCryptoID, true), &app.crypto);
    EXPECT_FALSE(app.GetServiceInfos()[5].Started);
    EXPECT_EQ(app.QueryService(&kCryptoID, true), &app.crypto);
    EXPECT_EQ(app.crypto.inits.load(), 2);
    EXPECT_TRUE(app.ReleaseService(&app.crypto, &kCryptoID));
    EXPECT_TRUE(app.ReleaseService(&app.crypto, &kCryptoID));
    EXPECT_EQ(app.crypto.shutdowns.load(), 0); // never started, never stopped
}

// An on-demand service that checks that its Init and Shutdown never overlap and that nobody holds
// it while it is not started.
class TGuardedService : public TVAQAppServiceBase {
public:
    TGuardedService() { SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true); }
    bool Init(IVAQApp*, const TVAQClassID*) override {
        Enter();
        std::this_thread::yield();
        ready.store(true);
        Leave();
        inits.fetch_add(1);
        return true;
    }
    bool Shutdown(IVAQApp*, const TVAQClassID*) override {
        Enter();
        ready.store(false);
        std::this_thread::yield();
        Leave();
        shutdowns.fetch_add(1);
        return true;
    }

    std::atomic<bool> ready{false};
    std::atomic<bool> overlap{false};
    std::atomic<int> inits{0}, shutdowns{0};

private:
    void Enter() {
        if (inside_.fetch_add(1) != 0)
            overlap.store(true);
    }
    void Leave() { inside_.fetch_sub(1); }
    std::atomic<int> inside_{0};
};

TEST_F(AppRegistry, EightThreadsQueryAndReleaseAnOnDemandServiceSafely) {
    TWatchdog watchdog;
    TTestApp app(journal);
    TGuardedService guarded;
    const TVAQClassID guardedId = ClassIDFromText("{0B0B0B0B-0000-4000-8000-0000000000AA}");
    app.AddService({u"Guarded", &guarded, &guardedId});

    std::atomic<int> notReady{0}, wrongService{0}, refusedReleases{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < 2000; ++i) {
                IVAQAppService* s = app.QueryService(&guardedId, true);
                if (s != &guarded)
                    wrongService.fetch_add(1);
                if (!guarded.ready.load())
                    notReady.fetch_add(1);
                std::this_thread::yield();
                if (!guarded.ready.load())
                    notReady.fetch_add(1);
                if (!app.ReleaseService(s, &guardedId))
                    refusedReleases.fetch_add(1);
            }
        });
    }
    go.store(true);
    for (std::thread& t : threads)
        t.join();

    EXPECT_FALSE(guarded.overlap.load());
    EXPECT_EQ(notReady.load(), 0);
    EXPECT_EQ(wrongService.load(), 0);
    EXPECT_EQ(refusedReleases.load(), 0);
    EXPECT_EQ(app.GetServiceInfos().back().RefCount, 0);
    EXPECT_FALSE(guarded.ready.load());
    EXPECT_GE(guarded.inits.load(), 1);
    EXPECT_EQ(guarded.inits.load(), guarded.shutdowns.load());
}

TEST_F(AppRegistry, ProcessPointerLivesWithTheObject) {
    EXPECT_EQ(GetProcessVAQApp(), nullptr);
    {
        TTestApp app(journal);
        EXPECT_EQ(GetProcessVAQApp(), static_cast<IVAQApp*>(&app));
        EXPECT_EQ(Vaqapp::GetHostVAQApp(), static_cast<IVAQApp*>(&app));
        // One application object per process.
        EXPECT_THROW(TTestApp second(journal), Platform::Exception);
        EXPECT_EQ(GetProcessVAQApp(), static_cast<IVAQApp*>(&app));
    }
    EXPECT_EQ(GetProcessVAQApp(), nullptr);
    EXPECT_EQ(Vaqapp::GetHostVAQApp(), nullptr);
}

TEST_F(AppRegistry, PlainAnswersOfTheBase) {
    Vaqapp::TVAQAppBase app(-7);
    EXPECT_EQ(app.GetCreateParam(), -7);
    EXPECT_EQ(app.GetEditorContainerProvider(), nullptr);
    EXPECT_EQ(app.GetObjectTagManager(), nullptr);
    EXPECT_EQ(app.GetDisplayScale(), 1.0L);
    // Only its own id starts and stops the base's service part.
    EXPECT_FALSE(app.Init(&app, &kThreadsID));
    EXPECT_FALSE(app.Shutdown(&app, &kThreadsID));
    EXPECT_EQ(app.GetHandle(), HWND{0});
}

} // namespace appregistrytests
