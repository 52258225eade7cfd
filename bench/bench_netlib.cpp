// The socket layer against plain sockets on loopback, in alternating rounds timed by the wall clock (both sides use
// more than one thread): datagrams through a UDP object to its handler against a plain recvfrom loop, and items sent
// by a TCP object against a plain blocking send loop.
#include "Alternate.h"
#include "VAQNetLib/CommBase.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Vaqnetlib_ns;
constexpr uint32_t Loopback = 0x7F000001;
constexpr size_t DatagramCount = 1000000;
constexpr size_t DatagramSize = 64;
// Datagrams in flight at most: the sender waits for the receiver after each window, so none is dropped.
constexpr size_t Window = 32;
constexpr size_t ItemCount = 200000;
constexpr size_t ItemSize = 265;

sockaddr_in Address(uint32_t IP, uint16_t Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(Port);
    A.sin_addr.s_addr = htonl(IP);
    return A;
}

uint16_t PortOf(int Fd) {
    sockaddr_in A{};
    socklen_t Size = sizeof A;
    ::getsockname(Fd, reinterpret_cast<sockaddr*>(&A), &Size);
    return ntohs(A.sin_port);
}

double Seconds(const std::function<void()>& Body) {
    const auto Start = std::chrono::steady_clock::now();
    Body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Counts what arrives and lets the sender wait for a count.
struct TCounter {
    void Add(size_t N) {
        std::lock_guard<std::mutex> Guard(Lock);
        Count += N;
        Changed.notify_all();
    }
    // False when the count did not come within a second (a datagram was lost).
    bool WaitFor(size_t N) {
        std::unique_lock<std::mutex> Guard(Lock);
        return Changed.wait_for(Guard, std::chrono::seconds(1), [&] { return Count >= N; });
    }
    std::mutex Lock;
    std::condition_variable Changed;
    size_t Count = 0;
};

class TCountingHandler : public TVAQProtoRaw {
public:
    explicit TCountingHandler(TCounter& Counter) : TVAQProtoRaw(nullptr), FCounter(Counter) {}
    void ProcessItem(TVAQNetBufferItem*) override { FCounter.Add(1); }

private:
    TCounter& FCounter;
};

void SendWindowed(int Sender, const sockaddr_in& To, TCounter& Counter) {
    std::vector<uint8_t> Payload(DatagramSize, 0x42);
    for (size_t Sent = 0; Sent < DatagramCount;) {
        const size_t Batch = std::min(Window, DatagramCount - Sent);
        for (size_t i = 0; i < Batch; ++i)
            ::sendto(Sender, Payload.data(), Payload.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof To);
        Sent += Batch;
        if (!Counter.WaitFor(Sent)) {
            std::printf("  lost datagrams before %zu; the round is not comparable\n", Sent);
            return;
        }
    }
}

void BM_DatagramsToHandler(benchmark::State& State) {
    const int Sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    BenchAlternate::TPair Pair;
    bool MeasuredFirst = true;
    for (auto _ : State) {
        double A = 0, C = 0;
        BenchAlternate::InTurn(
            MeasuredFirst,
            [&] {
                TCounter Counter;
                TCountingHandler Handler(Counter);
                TVAQCommUDP UDP;
                UDP.SetProtoHandler(&Handler);
                UDP.Open(Loopback, 0, 1000);
                const sockaddr_in To = Address(Loopback, UDP.GetBoundPort());
                A = Seconds([&] { SendWindowed(Sender, To, Counter); });
                UDP.SetProtoHandler(nullptr);
            },
            [&] {
                TCounter Counter;
                const int Receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                const sockaddr_in Local = Address(Loopback, 0);
                ::bind(Receiver, reinterpret_cast<const sockaddr*>(&Local), sizeof Local);
                const sockaddr_in To = Address(Loopback, PortOf(Receiver));
                const timeval Limit{1, 0};
                ::setsockopt(Receiver, SOL_SOCKET, SO_RCVTIMEO, &Limit, sizeof Limit);
                std::thread Reader([&] {
                    uint8_t Buffer[32768];
                    for (size_t i = 0; i < DatagramCount; ++i) {
                        sockaddr_in From{};
                        socklen_t Size = sizeof From;
                        if (::recvfrom(Receiver, Buffer, sizeof Buffer, 0, reinterpret_cast<sockaddr*>(&From), &Size) <
                            0)
                            break;
                        Counter.Add(1);
                    }
                });
                C = Seconds([&] { SendWindowed(Sender, To, Counter); });
                Reader.join();
                ::close(Receiver);
            });
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    ::close(Sender);
    BenchAlternate::Keep("UDP 1,000,000 x 64 bytes", Pair);
    std::printf("  UDP object: %.0f datagrams/s, plain recvfrom: %.0f datagrams/s\n",
                double(DatagramCount) / BenchAlternate::Median(Pair.MeasuredRounds),
                double(DatagramCount) / BenchAlternate::Median(Pair.BaselineRounds));
}
BENCHMARK(BM_DatagramsToHandler)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// A plain reader that takes everything of one connection.
void ReadAll(int Listener, size_t Bytes) {
    const int Peer = ::accept(Listener, nullptr, nullptr);
    std::vector<uint8_t> Buffer(1 << 16);
    size_t Got = 0;
    while (Got < Bytes) {
        const ssize_t N = ::recv(Peer, Buffer.data(), Buffer.size(), 0);
        if (N <= 0)
            break;
        Got += size_t(N);
    }
    ::close(Peer);
}

void BM_ItemsFromTCP(benchmark::State& State) {
    const std::vector<uint8_t> Payload(ItemSize, 0x24);
    BenchAlternate::TPair Pair;
    bool MeasuredFirst = true;
    for (auto _ : State) {
        const int Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in Local = Address(Loopback, 0);
        ::bind(Listener, reinterpret_cast<const sockaddr*>(&Local), sizeof Local);
        ::listen(Listener, 4);
        double A = 0, C = 0;
        BenchAlternate::InTurn(
            MeasuredFirst,
            [&] {
                TVAQCommTCP TCP;
                std::thread Reader(ReadAll, Listener, ItemCount * ItemSize);
                TCP.Open(Loopback, PortOf(Listener), 1000);
                TVAQProtocolBase* Handler = TCP.GetProtoHandler();
                A = Seconds([&] {
                    for (size_t i = 0; i < ItemCount; ++i) {
                        Platform::TMemoryStream Stream;
                        Stream.WriteBuffer(Payload.data(), int64_t(Payload.size()));
                        while (!TCP.Send(Stream))
                            Handler->WaitSendComplete(1000);
                    }
                    Reader.join();
                });
            },
            [&] {
                std::thread Reader(ReadAll, Listener, ItemCount * ItemSize);
                const int Client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in To = Address(Loopback, PortOf(Listener));
                ::connect(Client, reinterpret_cast<const sockaddr*>(&To), sizeof To);
                C = Seconds([&] {
                    for (size_t i = 0; i < ItemCount; ++i) {
                        Platform::TMemoryStream Stream;
                        Stream.WriteBuffer(Payload.data(), int64_t(Payload.size()));
                        ::send(Client, Stream.Memory(), size_t(Stream.Size()), MSG_NOSIGNAL);
                    }
                    Reader.join();
                });
                ::close(Client);
            });
        ::close(Listener);
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    BenchAlternate::Keep("TCP 200,000 x 265 bytes", Pair);
    std::printf("  TCP object: %.0f items/s, plain send loop: %.0f items/s\n",
                double(ItemCount) / BenchAlternate::Median(Pair.MeasuredRounds),
                double(ItemCount) / BenchAlternate::Median(Pair.BaselineRounds));
}
BENCHMARK(BM_ItemsFromTCP)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("socket layer / plain sockets (wall clock), targets UDP 2x, TCP 1.5x");
    benchmark::Shutdown();
    return 0;
}
