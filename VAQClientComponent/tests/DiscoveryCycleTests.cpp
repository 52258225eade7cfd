// Tests of the discovery cycle on the threads service with the dispatcher's clock stepped: request counts, draining
// and the forced stop (also with devices that stall, read side by side), the merge of mDNS answers with the user-added
// devices read over HTTP from fakes on loopback addresses, the TXT keys, actions while a job runs, failing jobs and
// devices, and the copies and questions.
#include "DiscoveryTestSupport.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQClientComponent/DeviceDocuments.h"
#include "VAQClientComponent/DeviceRegistry.h"
#include "VAQClientComponent/MDNS.h"
#include "VAQNetLib/tests/NetTestSupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace DiscoveryCycleTests {
using namespace DiscoveryTestSupport;

const std::string DeviceTxt =
    R"({"TYP":20,"PID":1094861636,"DID":1,"S_HWN":"KB3","S_DCN":"DESK1","S_FWV":"5.6.7.8","S_SN":"SN1","CTS":7})";

TMDNSResData Responder(const std::string& Address, const std::string& Host, uint16_t Port,
                       std::map<UnicodeString, UnicodeString> Txt = {}) {
    TMDNSResData Data;
    Data.HostName = Utf(Host);
    Data.IPv4 = Utf(Address);
    Data.Port = Port;
    Data.TXT = std::move(Txt);
    return Data;
}

// The cycle with a threads service and a stepped clock; the mDNS answers come from Answer, per service text.
class DiscoveryCycle : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        Platform::SetMessageClock([this] { return Now.load(); });
        ASSERT_TRUE(Threads.Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()));
    }
    void TearDown() override {
        Discovery.reset();
        Threads.Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        Platform::SetMessageClock(nullptr);
        DiscoveryTest::TearDown();
    }
    void Make(uint32_t TotalMs = 1000, bool WithThreads = true) {
        Discovery = MakeDiscovery(WithThreads ? &Threads : nullptr, TotalMs);
        Discovery->SetMDNSQuery([this](const UnicodeString& Service, TMDNSReqResInfo& Info) {
            ++Queries;
            if (!Answer)
                return 0;
            int Count = 0;
            for (const TMDNSResData& Data : Answer(Service))
                Info.Results[Utf(std::to_string(Count++))] = Data;
            return Count;
        });
        Discovery->SetChangeCallback([this](TVAQNet_DeviceInfos*) { ++Announced; });
    }
    void Tick() {
        Now += 500;
        Platform::ProcessMessages();
    }
    // Ticks until the condition holds; a minute without it fails.
    bool TickUntil(const std::function<bool()>& Done) {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < Deadline) {
            Tick();
            if (Done())
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    bool Cycles(int Count) {
        const int Target = Announced + Count;
        return TickUntil([&] { return Announced >= Target; });
    }

    vaqtest::TWatchdog Watchdog;
    std::atomic<int64_t> Now{1000};
    Vaqsvc_threads::TVAQServiceThreads Threads{nullptr};
    std::unique_ptr<TVAQNet_DeviceInfos> Discovery;
    std::function<std::vector<TMDNSResData>(const UnicodeString& Service)> Answer;
    std::atomic<int> Queries{0};
    int Announced = 0;
};

TEST_F(DiscoveryCycle, RequestsCountDrainAndResume) {
    vaqtest::TLogCapture Log(0x8004);
    Make();
    Discovery->QueryDevices_StartCycle();
    Discovery->QueryDevices_StartCycle();
    EXPECT_EQ(Discovery->QueryDevices_StopCycleAsync(), 1);
    ASSERT_TRUE(Cycles(2));
    // The tick that announced the second cycle started the third; it still ends and is announced once.
    ASSERT_TRUE(Discovery->IsQueryRunning());
    EXPECT_EQ(Discovery->QueryDevices_StopCycleAsync(), 0);
    ASSERT_TRUE(TickUntil([&] { return !Discovery->IsQueryRunning(); }));
    EXPECT_EQ(Announced, 3);
    const int Asked = Queries;
    for (int I = 0; I < 4; ++I)
        Tick();
    EXPECT_FALSE(Discovery->IsQueryRunning());
    EXPECT_EQ(Queries, Asked);
    EXPECT_EQ(Announced, 3);

    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(Cycles(1));
    EXPECT_TRUE(Discovery->QueryDevices_StopCycle(true));
    EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfos::QueryDevices_StartCycle - ReqActiveCycle-count(2)").size(), 1u);
    EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfos::QueryDevices_StopCycleAsync - ReqActiveCycle-count(0) ").size(), 1u);
    EXPECT_EQ(
        Log.With(u"TVAQNet_DeviceInfos::QueryDevices_StopCycle - ReqActiveCycle-count(0) ForcedStop(TRUE)").size(), 1u);
}

TEST_F(DiscoveryCycle, ForcedStopCancelsAHangingReadAndDropsItsResult) {
    std::atomic<bool> Reached{false};
    TLoopbackHttpServer Fake(false, "127.0.0.41");
    Fake.Handle("/state/devicecfginfo.json", [&Reached](const THttpTestRequest&) {
        Reached = true;
        THttpTestReply Reply;
        Reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{";
        Reply.HoldOpen = true;
        return Reply;
    });
    Make(200);
    ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(UserDevice("127.0.0.41", dsHttp, Fake.Port())));
    Announced = 0;
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(TickUntil([&] { return Reached.load(); }));
    EXPECT_TRUE(Discovery->QueryDevices_StopCycle(true));
    EXPECT_FALSE(Discovery->IsQueryRunning());
    for (int I = 0; I < 3; ++I)
        Tick();
    EXPECT_EQ(Announced, 0);
    TVAQDeviceInfo Found;
    ASSERT_TRUE(Discovery->GetDeviceInfo(u"127.0.0.41", Found));
    EXPECT_EQ(Found.GetHttpErrorCount(), 0u) << "the stopped job's result was stored";
}

// Devices that accept and never answer are read side by side; a stop reads no device after those in hand and cuts
// those short: they end as cancelled, not by their limit (ten minutes here, the watchdog's bound is four) nor by the
// peers, which hold every connection until the stop has returned.
TEST_F(DiscoveryCycle, StalledDevicesAreReadSideBySideAndAStopCancelsTheReadsInHand) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x8004 | 0x102);
    constexpr int Devices = 8;
    std::vector<std::unique_ptr<nettest::TPlainSocket>> Listeners;
    for (int I = 0; I < Devices; ++I) {
        Listeners.push_back(std::make_unique<nettest::TPlainSocket>(SOCK_STREAM, 0x7F000050u + uint32_t(I)));
        ASSERT_EQ(::listen(Listeners.back()->Fd, 4), 0);
    }
    Make(600000);
    for (int I = 0; I < Devices; ++I)
        ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(
            UserDevice("127.0.0." + std::to_string(0x50 + I), dsHttp, Listeners[size_t(I)]->Port())));
    std::atomic<int> Open{0};
    std::atomic<bool> Done{false};
    std::thread Peers([&] {
        std::vector<int> Held;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!Done && std::chrono::steady_clock::now() < Deadline) {
            std::vector<pollfd> Fds;
            for (const auto& Listener : Listeners)
                Fds.push_back({Listener->Fd, POLLIN, 0});
            ::poll(Fds.data(), Fds.size(), 20);
            for (const pollfd& Fd : Fds) {
                if ((Fd.revents & POLLIN) == 0)
                    continue;
                const int Connection = ::accept(Fd.fd, nullptr, nullptr);
                if (Connection < 0)
                    continue;
                Held.push_back(Connection);
                Open = int(Held.size());
            }
        }
        // The connections made but not yet taken count too.
        for (const auto& Listener : Listeners) {
            pollfd Fd{Listener->Fd, POLLIN, 0};
            while (::poll(&Fd, 1, 0) > 0 && (Fd.revents & POLLIN) != 0) {
                const int Connection = ::accept(Listener->Fd, nullptr, nullptr);
                if (Connection < 0)
                    break;
                Held.push_back(Connection);
            }
        }
        Open = int(Held.size());
        for (const int Connection : Held)
            ::close(Connection);
    });
    Discovery->QueryDevices_StartCycle();
    // Two at least: the threads service has two workers at least, one of them the query job's.
    const bool SideBySide = TickUntil([&] { return Open.load() >= 2; });
    EXPECT_TRUE(Discovery->QueryDevices_StopCycle(true));
    Done = true;
    Peers.join();
    EXPECT_TRUE(SideBySide);
    EXPECT_FALSE(Discovery->IsQueryRunning());
    // Each reader read the one device it had in hand when the stop came, none after it, and that read was cancelled.
    EXPECT_LE(Open.load(), int(MaxParallelDeviceReads));
    const size_t Cancelled = Log.With(u"TVAQNet_DeviceInfos::QueryDeviceInfo - read of URL(http://127.0.0.").size();
    EXPECT_GE(Cancelled, 2u);
    EXPECT_LE(Cancelled, MaxParallelDeviceReads);
    EXPECT_EQ(Log.With(u"cancelled: the discovery cycle stopped").size(), Cancelled);
    EXPECT_TRUE(Log.With(u"Faild to read Data from device!").empty());
}

TEST_F(DiscoveryCycle, MergesAnswersWithTheUserAddedDevices) {
    vaqtest::TLogCapture Log(0x103);
    TLoopbackHttpServer Mine(false, "127.0.0.42");
    Mine.Handle("/state/devicecfginfo.json", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", R"({"DeviceName":"Desk","DeviceType":20,"TSConfig":9})");
    });
    Mine.Handle("/state/versions.json", [](const THttpTestRequest&) {
        return THttpTestReply::Make(200, "OK", R"({"firmware":{"image_version":"7.1"}})");
    });
    Make();
    Answer = [&](const UnicodeString& Service) {
        const bool Https = Service == u"_vaq._sub._https._tcp.local.";
        std::vector<TMDNSResData> All = {Responder("10.9.0.3", "dev3.local", Https ? 443 : 80),
                                         Responder("127.0.0.42", "mine.local", 80, {{u"DATA", Utf(DeviceTxt)}}),
                                         Responder("", "noaddress.local", 80)};
        if (!Https)
            All.push_back(Responder("10.9.0.2", "dev1.local", 80, {{u"DATA", Utf(DeviceTxt)}}));
        return All;
    };
    const auto Typed = [](const std::string& Address, int32_t Type, uint32_t Errors) {
        TVAQDeviceInfo Info = UserDevice(Address, dsHttp, 1); // nothing listens there
        Info.SetDeviceType(Type);
        Info.SetHttpErrorCount(Errors);
        return Info;
    };
    ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(UserDevice("127.0.0.42", dsHttp, Mine.Port())));
    ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(Typed("127.0.0.43", 30, 0)));
    ASSERT_TRUE(Discovery->SetUserAddedDeviceInfo(Typed("127.0.0.44", 0, 3)));
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(Cycles(1));
    Discovery->QueryDevices_StopCycle(true);

    TDeviceInfoMap Found;
    ASSERT_EQ(Discovery->GetDeviceInfos(Found), 5);
    const TVAQDeviceInfo& Only = Found.at(u"10.9.0.2");
    EXPECT_EQ(Only.GetConnectionKind(), 5);
    EXPECT_EQ(Only.GetHostName(), u"dev1.local");
    EXPECT_EQ(Only.GetServices(), (std::vector<TVAQDeviceServiceInfo>{{dsHttp, 80}}));
    EXPECT_EQ(Only.GetDeviceTypeName(), u"KB3 IP Core");
    EXPECT_EQ(Only.GetProjectIDText(), u"ABCD");
    EXPECT_EQ(Only.GetDeviceID(), 1);
    EXPECT_EQ(Only.GetTSConfig(), 7);
    EXPECT_EQ(Only.GetSerialNumber(), u"SN1");
    EXPECT_EQ(Only.GetFirmwareVersionStr(), u"5.6.7.8");
    EXPECT_EQ(Only.GetHttpErrorCount(), 0u) << "a device found by mDNS alone was read";
    EXPECT_EQ(Found.at(u"10.9.0.3").GetServices(), (std::vector<TVAQDeviceServiceInfo>{{dsHttps, 443}, {dsHttp, 80}}));
    EXPECT_GE(Log.With(u"responder host(noaddress.local) without a usable IPv4 address() skipped").size(), 2u);

    // The user's own device keeps its data from the device itself, found by mDNS too; the list follows at the tick.
    const TVAQDeviceInfo& Own = Found.at(u"127.0.0.42");
    EXPECT_EQ(Own.GetConnectionKind(), 5);
    EXPECT_EQ(Own.GetDeviceName(), u"Desk");
    EXPECT_EQ(Own.GetTSConfig(), 9);
    EXPECT_EQ(Own.GetVersionsItemValue(u"firmware.image_version"), u"7.1");
    EXPECT_EQ(Found.at(u"127.0.0.43").GetHttpErrorCount(), 0u) << "a device of a type not read was read";
    EXPECT_EQ(Found.at(u"127.0.0.44").GetHttpErrorCount(), 3u);
    TDeviceInfoMap Listed;
    Discovery->GetUseraddedDeviceInfos(Listed);
    EXPECT_EQ(Listed.at(u"127.0.0.42").GetConnectionKind(), 5);
    EXPECT_EQ(Listed.at(u"127.0.0.42").GetDeviceName(), u"Desk");

    // The copies and questions.
    TDeviceInfoMap Typed20 = {{u"x", TVAQDeviceInfo()}};
    EXPECT_EQ(Discovery->GetDeviceInfos(Typed20, {20}), 3);
    EXPECT_EQ(Discovery->GetDeviceConfigTime(1094861636, 1), 7);
    EXPECT_EQ(Discovery->GetDeviceConfigTime(1094861636, 2), 0);
    EXPECT_EQ(Discovery->GetDeviceHost(u"10.9.0.2"), u"dev1.local");
    TVAQDeviceInfo ByName;
    EXPECT_TRUE(Discovery->GetDeviceInfo(u"dev3.local", ByName));
    EXPECT_EQ(ByName.GetIPAddress(), u"10.9.0.3");
    for (const int32_t Type : {20, 21, 26, 28})
        EXPECT_TRUE(Discovery->IsDeviceTypeAllowed(Type)) << Type;
    EXPECT_FALSE(Discovery->IsDeviceTypeAllowed(8));
}

TEST_F(DiscoveryCycle, TxtKeysAndHostileAnswers) {
    vaqtest::TLogCapture Log(0x102);
    struct TCase {
        std::map<UnicodeString, UnicodeString> Txt;
        bool Read;
        int32_t Type, Project, TSConfig;
        size_t Lines;
    };
    std::map<UnicodeString, UnicodeString> Many;
    for (int I = 0; I < 128; ++I)
        Many[Utf(std::to_string(1000 + I) + std::string(251, 'k'))] = UnicodeString();
    const TCase Cases[] = {
        {{{u"A", u"b"}, {u"DATA", Utf(DeviceTxt)}}, true, 20, 1094861636, 7, 1},
        {{{Utf(R"({"TYP":21})"), u""}, {Utf(R"({"TYP":26})"), u""}}, true, 21, 0, 0, 0},
        {{{u"DATA", Utf(R"({"PID":"ABCD","TYP":300,"CTS":true})")}}, true, 300, 0, 1, 0},
        {{{u"DATA", Utf(R"({"PID":1e100,"DID":-1})")}}, true, 0, 0, 0, 0},
        {{{u"DATA", Utf(R"({"PID":-1})")}}, true, 0, -1, 0, 0},
        {{{u"DATA", Utf(std::string(60 * 1024, '['))}}, false, 0, 0, 5, 1},
        {Many, false, 0, 0, 5, 128},
    };
    size_t Lines = 0;
    for (size_t I = 0; I < std::size(Cases); ++I) {
        TVAQDeviceInfo Info;
        Info.SetTSConfig(5);
        EXPECT_EQ(ApplyMdnsTxt(Info, Cases[I].Txt), Cases[I].Read) << I;
        EXPECT_EQ(Info.GetDeviceType(), Cases[I].Type) << I;
        EXPECT_EQ(Info.GetProjectID(), Cases[I].Project) << I;
        EXPECT_EQ(Info.GetTSConfig(), Cases[I].TSConfig) << I;
        Lines += Cases[I].Lines;
        EXPECT_EQ(
            Log.With(u"TVAQNet_DeviceInfos::SetMdnsJsonTXT_ToDeviceInfo IP() - JSON parse failed for key-").size(),
            Lines)
            << I;
    }
    EXPECT_EQ(Log.With(u"JSON parse failed for key-0-(A)").size(), 1u);

    // Targets that are no host names leave the address as the host; an address of zeros is skipped.
    TDeviceInfoMap Map;
    TVAQNet_DeviceInfos::MergeResponder(Responder("10.0.0.7", "a..b", 80), dsHttp, Map);
    TVAQNet_DeviceInfos::MergeResponder(Responder("10.0.0.8", std::string(256, 'h'), 80), dsHttp, Map);
    TVAQNet_DeviceInfos::MergeResponder(Responder("0.0.0.0", "zero.local", 80), dsHttp, Map);
    ASSERT_EQ(Map.size(), 2u);
    EXPECT_EQ(Map.at(u"10.0.0.7").GetHostName(), u"10.0.0.7");
    EXPECT_EQ(Map.at(u"10.0.0.8").GetHostName(), u"10.0.0.8");
}

TEST_F(DiscoveryCycle, ActionsWhileAJobRunsReachItsResult) {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Inside = false, Release = false;
    Make();
    Answer = [&](const UnicodeString&) {
        std::unique_lock<std::mutex> Guard(Lock);
        Inside = true;
        Changed.notify_all();
        Changed.wait(Guard, [&] { return Release; });
        return std::vector<TMDNSResData>();
    };
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(TickUntil([&] {
        std::lock_guard<std::mutex> Guard(Lock);
        return Inside;
    }));
    Discovery->CacheAction({UserDevice("10.1.1.1", dsHttp, 80), daAddOrUpdate});
    EXPECT_EQ(Discovery->QueryDevices_StopCycleAsync(), 0); // no job follows to replace the result
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Release = true;
    }
    Changed.notify_all();
    ASSERT_TRUE(Cycles(1));
    TVAQDeviceInfo Info;
    EXPECT_TRUE(Discovery->GetDeviceInfo(u"10.1.1.1", Info));

    // Queued while no job runs: only the found devices take it, the next result replaces them.
    ASSERT_TRUE(TickUntil([&] { return !Discovery->IsQueryRunning(); }));
    Discovery->CacheAction({UserDevice("10.1.1.2", dsHttp, 80), daAddOrUpdate});
    EXPECT_TRUE(Discovery->GetDeviceInfo(u"10.1.1.2", Info));
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(Cycles(1));
    EXPECT_FALSE(Discovery->GetDeviceInfo(u"10.1.1.2", Info));
    EXPECT_FALSE(Discovery->GetDeviceInfo(u"10.1.1.1", Info));
    // The job the last tick started asks this test's gate: it ends before the gate goes.
    Discovery->QueryDevices_StopCycle(true);
}

TEST_F(DiscoveryCycle, FailuresNeverStopDiscovery) {
    vaqtest::TLogCapture Log(0x102);
    Make();
    Answer = [&](const UnicodeString&) -> std::vector<TMDNSResData> {
        if (Queries == 1)
            throw std::runtime_error("boom");
        return {Responder("10.9.0.2", "dev1.local", 80)};
    };
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(Cycles(2));
    EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfos::QueryDevices - query job failed: boom").size(), 1u);
    TVAQDeviceInfo Info;
    EXPECT_TRUE(Discovery->GetDeviceInfo(u"10.9.0.2", Info));
    Discovery.reset();

    // Without threads the timer ticks and starts nothing.
    Make(1000, false);
    const int Asked = Queries;
    Discovery->QueryDevices_StartCycle();
    for (int I = 0; I < 4; ++I)
        Tick();
    EXPECT_EQ(Queries, Asked);
    EXPECT_FALSE(Discovery->IsQueryRunning());

    // Without web service mDNS answers still come; nothing is read over HTTP.
    TVAQNet_DeviceInfos NoWeb(nullptr, nullptr, nullptr);
    EXPECT_FALSE(NoWeb.IsWebServiceAvailable());
    EXPECT_EQ(NoWeb.GetWebServiceStatusText(), u"VAQ Web-Service not available");
    // A thousand responders in one query.
    NoWeb.SetMDNSQuery([](const UnicodeString&, TMDNSReqResInfo& Results) {
        for (int I = 0; I < 1000; ++I)
            Results.Results[Utf(std::to_string(I))] =
                Responder("10.8." + std::to_string(I / 256) + "." + std::to_string(I % 256), "dev.local", 80);
        return 1000;
    });
    ASSERT_TRUE(NoWeb.SetUserAddedDeviceInfo(UserDevice("127.0.0.45", dsHttp, 1)));
    TDeviceInfoMap Result;
    EXPECT_EQ(NoWeb.QueryDevices(dqHttp | dqHttps, Result), 1001);
    EXPECT_EQ(Result.at(u"127.0.0.45").GetHttpErrorCount(), 0u);
}

TEST_F(DiscoveryCycle, DevicesThatFailAreSkippedUntilEnabledAgain) {
    // Three devices answer, two refuse, one stalls past the limit.
    std::vector<std::unique_ptr<TLoopbackHttpServer>> Answering;
    for (int I = 0; I < 4; ++I) {
        auto Server = std::make_unique<TLoopbackHttpServer>(false, "127.0.0." + std::to_string(50 + I));
        Server->Handle("/state/devicecfginfo.json", [I](const THttpTestRequest&) {
            if (I == 3) {
                THttpTestReply Reply;
                Reply.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{";
                Reply.HoldOpen = true;
                return Reply;
            }
            return THttpTestReply::Make(200, "OK", R"({"DeviceID":)" + std::to_string(I) + "}");
        });
        Server->Handle("/state/versions.json",
                       [](const THttpTestRequest&) { return THttpTestReply::Make(200, "OK", "{}"); });
        Answering.push_back(std::move(Server));
    }
    // The list as an earlier run stored it.
    TDeviceInfoMap Stored;
    for (int I = 0; I < 6; ++I) {
        const std::string Address = "127.0.0." + std::to_string(I < 4 ? 50 + I : 56 + I);
        Stored[Utf(Address)] = UserDevice(Address, dsHttp, I < 4 ? Answering[size_t(I)]->Port() : 1);
    }
    RegSave_UserAddedDeviceInfos(Stored);
    Make(100);
    Discovery->QueryDevices_StartCycle();
    ASSERT_TRUE(Cycles(4));
    TDeviceInfoMap Listed;
    Discovery->GetUseraddedDeviceInfos(Listed);
    for (const char16_t* Failing : {u"127.0.0.53", u"127.0.0.60", u"127.0.0.61"})
        EXPECT_TRUE(Listed.at(Failing).IsHttpErrorLimitReached()) << UnicodeString(Failing).ToUtf8();
    EXPECT_EQ(Listed.at(u"127.0.0.52").GetDeviceID(), 2);
    EXPECT_EQ(Answering[3]->Requests().size(), 3u);

    ASSERT_TRUE(Discovery->EnableUserAddedDeviceScan(Listed.at(u"127.0.0.53")));
    ASSERT_TRUE(Cycles(2));
    EXPECT_GE(Answering[3]->Requests().size(), 4u);
    Discovery->QueryDevices_StopCycle(true);
}

} // namespace DiscoveryCycleTests
