// The multicast DNS client: a 600-byte answer (PTR, SRV, a 400-byte TXT, A) parsed into records against memcpy of
// the same bytes, in alternating rounds on the thread's CPU clock; and one query cycle with the default silence
// against a bare one-second wait, on the wall clock (a cycle waits for the network to fall silent).
// Device discovery: 100 fake devices on loopback addresses read through QueryDeviceInfo against plain GetText of the
// same URLs; the main thread's work of a tick with 1,000 found devices (the user-added refresh, a callback with three
// readers copying the map) against three plain copies of the map; one whole cycle with the program's timings.
#include "Alternate.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQClientComponent/DeviceRegistry.h"
#include "VAQClientComponent/MDNS.h"
#include "VAQClientComponent/MDNSWire.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VaqNetDevice_ns;
using Bytes = std::vector<uint8_t>;
constexpr int Parses = 1000000;

void Put16(Bytes& Out, uint16_t V) {
    Out.push_back(uint8_t(V >> 8));
    Out.push_back(uint8_t(V));
}

Bytes Labels(const std::string& Dotted) {
    Bytes Out;
    size_t Start = 0;
    while (Start < Dotted.size()) {
        size_t Dot = Dotted.find('.', Start);
        if (Dot == std::string::npos)
            Dot = Dotted.size();
        Out.push_back(uint8_t(Dot - Start));
        Out.insert(Out.end(), Dotted.begin() + std::ptrdiff_t(Start), Dotted.begin() + std::ptrdiff_t(Dot));
        Start = Dot + 1;
    }
    Out.push_back(0);
    return Out;
}

void PutRecord(Bytes& M, const Bytes& Owner, uint16_t Type, const Bytes& Data) {
    M.insert(M.end(), Owner.begin(), Owner.end());
    Put16(M, Type);
    Put16(M, 0x8001);
    M.insert(M.end(), {0, 0, 0, 120});
    Put16(M, uint16_t(Data.size()));
    M.insert(M.end(), Data.begin(), Data.end());
}

// About 600 bytes: PTR, SRV, a TXT of 400 bytes in several strings, A.
Bytes Answer() {
    Bytes M;
    for (uint16_t V : {0x1234, 0x8400, 0, 4, 0, 0})
        Put16(M, V);
    const std::string Instance = "dev1._vaq._http._tcp.local.";
    PutRecord(M, Labels("_vaq._sub._http._tcp.local."), mdnsTypePTR, Labels(Instance));
    Bytes SRV = {0, 0, 0, 0, 0, 80};
    const Bytes Host = Labels("dev1.local.");
    SRV.insert(SRV.end(), Host.begin(), Host.end());
    PutRecord(M, Labels(Instance), mdnsTypeSRV, SRV);
    Bytes TXT;
    const std::string Json = R"(DATA={"TYP":20,"PID":1094861636,"DID":1,"S_HWN":"KB3","CTS":7,"S_FWV":"1.2.3"})";
    TXT.push_back(uint8_t(Json.size()));
    TXT.insert(TXT.end(), Json.begin(), Json.end());
    for (int i = 0; TXT.size() < 400; ++i) {
        const std::string S = "key" + std::to_string(i) + "=" + std::string(40, char('a' + i % 26));
        TXT.push_back(uint8_t(S.size()));
        TXT.insert(TXT.end(), S.begin(), S.end());
    }
    PutRecord(M, Labels(Instance), mdnsTypeTXT, TXT);
    PutRecord(M, Labels("dev1.local."), mdnsTypeA, {10, 9, 0, 2});
    return M;
}

struct TCount : TMDNSParseSink {
    void Record(const TMDNSRecord& R) override { Records += 1 + R.Txt.size(); }
    void Refused(const char*) override { ++Refusals; }
    size_t Records = 0, Refusals = 0;
};

void BM_ParseAnswers(benchmark::State& State) {
    const Bytes M = Answer();
    Bytes Copy(M.size());
    size_t Records = 0;
    BenchAlternate::Run(
        State, "1,000,000 parses of a 600-byte answer", M.size(),
        [&] {
            TCount Count;
            for (int i = 0; i < Parses; ++i)
                ParseMDNSDatagram(M.data(), M.size(), 0x1234, Count);
            Records = Count.Records;
        },
        [&] {
            for (int i = 0; i < Parses; ++i) {
                std::memcpy(Copy.data(), M.data(), M.size());
                benchmark::ClobberMemory();
            }
        },
        [] {});
    const auto& Pair = BenchAlternate::Pairs()["1,000,000 parses of a 600-byte answer"];
    std::printf("  answer of %zu bytes, %zu records and TXT entries a parse: %.0f parses/s, memcpy: %.0f copies/s\n",
                M.size(), Records / Parses, Parses / BenchAlternate::Median(Pair.MeasuredRounds),
                Parses / BenchAlternate::Median(Pair.BaselineRounds));
}
BENCHMARK(BM_ParseAnswers)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double WallSeconds(const std::function<void()>& Body) {
    const auto Start = std::chrono::steady_clock::now();
    Body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// One cycle on loopback (a socket on 127.0.0.2, queries to a socket on 127.0.0.3 that never answers), so it ends
// after the default silence, against a bare one-second wait.
void PrintCycle() {
    const int Quiet = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in At{};
    At.sin_family = AF_INET;
    At.sin_addr.s_addr = htonl(0x7F000003);
    ::bind(Quiet, reinterpret_cast<const sockaddr*>(&At), sizeof At);
    socklen_t Size = sizeof At;
    ::getsockname(Quiet, reinterpret_cast<sockaddr*>(&At), &Size);
    TVAQmDNSConfig Config;
    Config.AddressSource = [] {
        TMDNSLocalAddress L;
        const uint32_t A = htonl(0x7F000002);
        std::memcpy(L.Address, &A, 4);
        L.PrefixLength = 8;
        return std::vector<TMDNSLocalAddress>{L};
    };
    Config.Destination4 = At;
    Config.ResponderPort = ntohs(At.sin_port);
    TVAQmDNS::Instance().SetConfig(Config);
    uint16_t ID = 0;
    const double Cycle = WallSeconds([&] { ID = TVAQmDNS::Instance().Query(u"_vaq._sub._http._tcp.local."); });
    TVAQmDNS::Instance().RemoveQuery(ID);
    ::close(Quiet);
    const int Idle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const double Wait = WallSeconds([&] {
        pollfd P{Idle, POLLIN, 0};
        ::poll(&P, 1, 1000);
    });
    ::close(Idle);
    std::printf("\none query cycle with the default silence: %.1f ms, a bare one-second wait: %.1f ms (wall clock)\n",
                Cycle * 1e3, Wait * 1e3);
}

// ---- device discovery

// The settings store of the run in a folder of its own.
void UseOwnSettings() {
    static std::string Dir = [] {
        const char* Base = std::getenv("TMPDIR");
        std::string Path = std::string(Base && *Base ? Base : "/tmp") + "/vaqbenchdisc-XXXXXX";
        if (::mkdtemp(Path.data()) == nullptr)
            std::abort();
        return Path;
    }();
    ::setenv("VAQ_SETTINGS_DIR", Dir.c_str(), 1);
}

void BM_DeviceReads(benchmark::State& State) {
    UseOwnSettings();
    Vaqsvc_web::TVAQServiceWeb Web(nullptr);
    Web.Init(nullptr, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    TVAQNet_DeviceInfos Discovery(nullptr, nullptr, &Web);
    std::vector<std::unique_ptr<vaqtest::TLoopbackHttpServer>> Servers;
    std::vector<TVAQDeviceInfo> Records;
    std::vector<UnicodeString> Urls;
    for (int I = 0; I < 100; ++I) {
        auto Server = std::make_unique<vaqtest::TLoopbackHttpServer>(false, "127.0.1." + std::to_string(I + 1));
        Server->Handle("/state/devicecfginfo.json", [I](const vaqtest::THttpTestRequest&) {
            return vaqtest::THttpTestReply::Make(
                200, "OK",
                R"({"CtrlType":1,"CRC1":2,"CRC2":3,"CRC3":4,"TSConfig":5,"ProjectID":1094861636,"DeviceID":)" +
                    std::to_string(I) +
                    R"(,"TSResources":6,"DeviceType":20,"HardwareName":"KB3",)"
                    R"("DeviceName":"Desk","SNDevice":"SN1"})",
                "application/json");
        });
        TVAQDeviceInfo Info;
        Info.SetUserAdded(true);
        Info.SetIPAddress(UnicodeString::FromUtf8(Server->Address()));
        Info.SetService(dsHttp, Server->Port(), true);
        Records.push_back(Info);
        Urls.push_back(UnicodeString(Server->Url16("/state/devicecfginfo.json")));
        Servers.push_back(std::move(Server));
    }
    BenchAlternate::Run(
        State, "100 device reads / plain GetText",
        [&] {
            for (TVAQDeviceInfo& Info : Records)
                Discovery.QueryDeviceInfo(Info, false);
        },
        [&] {
            for (const UnicodeString& Url : Urls) {
                UnicodeString Text;
                Web.GetText(Url, Text, nullptr);
            }
        });
    if (Records.back().GetDeviceID() != 99)
        std::printf("  the device reads failed\n");
}
BENCHMARK(BM_DeviceReads)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Tick(benchmark::State& State) {
    UseOwnSettings();
    std::atomic<int64_t> Now{1000};
    Platform::SetMessageClock([&Now] { return Now.load(); });
    // 1,000 found devices, 20 of them the user's own, stored as an earlier run left them.
    TDeviceInfoMap Found, UserAdded;
    for (int I = 0; I < 1000; ++I) {
        TVAQDeviceInfo Info;
        Info.SetIPAddress(UnicodeString::FromUtf8("10.0." + std::to_string(I / 256) + "." + std::to_string(I % 256)));
        Info.SetHostName(UnicodeString::FromUtf8("device" + std::to_string(I) + ".local"));
        Info.SetHardwareName(u"KB3");
        Info.SetDeviceName(UnicodeString::FromUtf8("Desk " + std::to_string(I)));
        Info.SetService(dsHttp, 80, true);
        Info.SetDeviceType(20);
        Info.SetConnectionKind(5);
        if (I % 50 == 0) {
            Info.SetUserAdded(true);
            UserAdded[Info.GetIPAddress()] = Info;
        }
        Found[Info.GetIPAddress()] = Info;
    }
    RegSave_UserAddedDeviceInfos(UserAdded);
    TVAQNet_DeviceInfos Discovery(nullptr, nullptr, nullptr);
    TDeviceInfoMap Readers[3], Copies[3];
    Discovery.SetChangeCallback([&Readers](TVAQNet_DeviceInfos* Sender) {
        for (TDeviceInfoMap& Reader : Readers)
            Sender->GetDeviceInfos(Reader);
    });
    Discovery.QueryDevices_StartCycle();
    int32_t Round = 0;
    BenchAlternate::Run(
        State, "tick with 1,000 devices / three copies", 0,
        [&] {
            Now += 500;
            Platform::ProcessMessages();
        },
        [&] {
            for (TDeviceInfoMap& Copy : Copies)
                Copy = Found;
        },
        [&] {
            // Each cycle's result: the user's devices changed, so the refresh copies them.
            TDeviceInfoMap Result = Found;
            ++Round;
            for (auto& [Address, Info] : Result)
                if (Info.GetUserAdded())
                    Info.SetTSConfig(Round);
            Discovery.SetDeviceInfos(Result);
        });
    Discovery.QueryDevices_StopCycle(true);
    Platform::SetMessageClock(nullptr);
    if (Readers[2].size() != 1000)
        std::printf("  the readers did not get the map\n");
}
BENCHMARK(BM_Tick)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// One whole cycle with the program's timings (500 ms ticks, two mDNS queries with the default silence) on loopback,
// from the start request to the announcement.
void PrintDiscoveryCycle() {
    UseOwnSettings();
    const int Quiet = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in At{};
    At.sin_family = AF_INET;
    At.sin_addr.s_addr = htonl(0x7F000003);
    ::bind(Quiet, reinterpret_cast<const sockaddr*>(&At), sizeof At);
    socklen_t Size = sizeof At;
    ::getsockname(Quiet, reinterpret_cast<sockaddr*>(&At), &Size);
    TVAQmDNSConfig Config;
    Config.AddressSource = [] {
        TMDNSLocalAddress L;
        const uint32_t A = htonl(0x7F000002);
        std::memcpy(L.Address, &A, 4);
        L.PrefixLength = 8;
        return std::vector<TMDNSLocalAddress>{L};
    };
    Config.Destination4 = At;
    Config.ResponderPort = ntohs(At.sin_port);
    TVAQmDNS::Instance().SetConfig(Config);
    Vaqsvc_threads::TVAQServiceThreads Threads(nullptr);
    Threads.Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
    double Seconds = 0;
    {
        TVAQNet_DeviceInfos Discovery(nullptr, &Threads, nullptr);
        bool Announced = false;
        Discovery.SetChangeCallback([&Announced](TVAQNet_DeviceInfos*) { Announced = true; });
        Seconds = WallSeconds([&] {
            Discovery.QueryDevices_StartCycle();
            while (!Announced) {
                Platform::WaitMessage(100);
                Platform::ProcessMessages();
            }
        });
        Discovery.QueryDevices_StopCycle(true);
    }
    Threads.Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
    ::close(Quiet);
    std::printf("one discovery cycle with the program's timings, start to announcement: %.1f ms (wall clock)\n",
                Seconds * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios(
        "multicast DNS parser / memcpy (target 30x), device reads / GetText (1.2x), tick / three copies (1.5x)");
    PrintCycle();
    PrintDiscoveryCycle();
    benchmark::Shutdown();
    return 0;
}
