// The multicast DNS client: a 600-byte answer (PTR, SRV, a 400-byte TXT, A) parsed into records against memcpy of
// the same bytes, in alternating rounds on the thread's CPU clock; and one query cycle with the default silence
// against a bare one-second wait, on the wall clock (a cycle waits for the network to fall silent).
#include "Alternate.h"
#include "VAQClientComponent/MDNS.h"
#include "VAQClientComponent/MDNSWire.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("multicast DNS parser / memcpy, target 30x");
    PrintCycle();
    benchmark::Shutdown();
    return 0;
}
