// The device links against plain code doing the same work, in alternating rounds: CAN frames found by the frame
// assembler in a 64 MiB stream against memcpy of the same bytes (the thread's CPU clock), and 16 MiB of 255-byte
// CAN blocks sent through a device connection to a loopback peer and sent by the peer to be read on the main thread,
// each against a plain socket moving the same framed bytes (the process's CPU clock: the link's own threads work too).
#include "Alternate.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQNetLib/CANFrameAssembler.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vaqcslib_ns::VAQCANBlock;
using Bytes = std::vector<uint8_t>;
constexpr size_t StreamBytes = size_t(64) << 20;
constexpr size_t ChunkBytes = 65536;
constexpr size_t ConfigBytes = size_t(16) << 20;
constexpr size_t BlockData = 255;
constexpr size_t FrameBytes = 4 + 6 + BlockData;
constexpr size_t BlockCount = (ConfigBytes + BlockData - 1) / BlockData;
// The peer sends at most two windows ahead of the reader, so that the connection's list never passes the 1024 blocks
// beyond which it drops the oldest.
constexpr size_t Window = 512;

double ProcessSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

// Each thread's CPU time and wake-ups (voluntary switches) by thread name, from /proc, for the split of a side.
struct TThreadUse {
    double Seconds = 0;
    uint64_t WakeUps = 0;
};
using TThreadSplit = std::map<std::string, TThreadUse>;

TThreadSplit ThreadSplit() {
    TThreadSplit Split;
    const std::filesystem::path Tasks("/proc/self/task");
    std::error_code Error;
    for (const auto& Task : std::filesystem::directory_iterator(Tasks, Error)) {
        std::string Name;
        std::ifstream(Task.path() / "comm") >> Name;
        uint64_t RunNs = 0;
        std::ifstream(Task.path() / "schedstat") >> RunNs;
        uint64_t Switches = 0;
        std::ifstream Status(Task.path() / "status");
        for (std::string Line; std::getline(Status, Line);)
            if (Line.rfind("voluntary_ctxt_switches:", 0) == 0)
                Switches = std::stoull(Line.substr(24));
        TThreadUse& Use = Split[Name];
        Use.Seconds += double(RunNs) * 1e-9;
        Use.WakeUps += Switches;
    }
    return Split;
}

// What each thread name used between two splits, added to Sum.
void AddSplit(TThreadSplit& Sum, const TThreadSplit& Before, const TThreadSplit& After) {
    for (const auto& [Name, Use] : After) {
        const auto Was = Before.find(Name);
        TThreadUse& Into = Sum[Name];
        Into.Seconds += Use.Seconds - (Was != Before.end() ? Was->second.Seconds : 0);
        Into.WakeUps += Use.WakeUps - (Was != Before.end() ? Was->second.WakeUps : 0);
    }
}

void PrintSplit(const char* Title, const TThreadSplit& Sum, int Rounds) {
    std::printf("  %s, per round:", Title);
    for (const auto& [Name, Use] : Sum)
        if (Use.Seconds > 1e-4)
            std::printf(" %s %.1f ms %.0f wake-ups;", Name.c_str(), Use.Seconds * 1e3 / Rounds,
                        double(Use.WakeUps) / Rounds);
    std::printf("\n");
}

template <class F>
double ProcessTime(F&& Body) {
    const double Start = ProcessSeconds();
    Body();
    return ProcessSeconds() - Start;
}

void AppendFrame(Bytes& Out, uint32_t ID, const uint8_t* Data, size_t N) {
    const uint8_t Head[10] = {
        0x02, 0xA3, 0x57, 0xEF, uint8_t(N), 0, uint8_t(ID >> 24), uint8_t(ID >> 16), uint8_t(ID >> 8), uint8_t(ID)};
    Out.insert(Out.end(), Head, Head + 10);
    Out.insert(Out.end(), Data, Data + N);
}

// 64 MiB of frames whose lengths run through 0 to 255; answers the frame count.
size_t MakeStream(Bytes& Out) {
    uint8_t Data[256];
    for (size_t i = 0; i < sizeof Data; ++i)
        Data[i] = uint8_t(i * 7);
    size_t Frames = 0;
    Out.reserve(StreamBytes + 300);
    while (Out.size() < StreamBytes) {
        AppendFrame(Out, 0x99000000u + uint32_t(Frames), Data, Frames % 256);
        ++Frames;
    }
    return Frames;
}

// The 16 MiB configuration as 255-byte blocks, and the same blocks framed as they go on the wire.
struct TConfig {
    TConfig() {
        Blocks.resize(BlockCount);
        for (size_t i = 0; i < BlockCount; ++i) {
            VAQCANBlock& B = Blocks[i];
            B.ID = 0x99000000u + uint32_t(i);
            B.Len = uint8_t(BlockData);
            for (size_t k = 0; k < BlockData; ++k)
                B.Data[k] = uint8_t(i + k);
            AppendFrame(Framed, B.ID, B.Data, BlockData);
        }
    }
    std::vector<VAQCANBlock> Blocks;
    Bytes Framed;
};

void BM_FrameAssembler(benchmark::State& State) {
    Bytes Stream;
    const size_t Frames = MakeStream(Stream);
    Bytes Copy(ChunkBytes);
    VAQCANBlock Last;
    size_t Found = 0;
    BenchAlternate::Run(
        State, "frames of a 64 MiB stream", Stream.size(),
        [&] {
            Vaqnetlib_ns::TCANFrameAssembler Assembler;
            Found = 0;
            for (size_t At = 0; At < Stream.size(); At += ChunkBytes)
                Assembler.Feed(Stream.data() + At, std::min(ChunkBytes, Stream.size() - At),
                               [&](const uint8_t* Item, size_t Size) {
                                   std::memcpy(static_cast<Vaqcslib_ns::TVAQCANBlock*>(&Last), Item, Size);
                                   ++Found;
                               });
            benchmark::DoNotOptimize(Last);
        },
        [&] {
            for (size_t At = 0; At < Stream.size(); At += ChunkBytes) {
                std::memcpy(Copy.data(), Stream.data() + At, std::min(ChunkBytes, Stream.size() - At));
                benchmark::ClobberMemory();
            }
        },
        [] {});
    if (Found != Frames)
        std::printf("  the assembler found %zu of %zu frames\n", Found, Frames);
    const auto& Pair = BenchAlternate::Pairs()["frames of a 64 MiB stream"];
    std::printf("  assembler: %.0f blocks/s, memcpy of the same bytes: %.0f blocks/s\n",
                double(Frames) / BenchAlternate::Median(Pair.MeasuredRounds),
                double(Frames) / BenchAlternate::Median(Pair.BaselineRounds));
}
BENCHMARK(BM_FrameAssembler)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

sockaddr_in Address(uint32_t IP, uint16_t Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(Port);
    A.sin_addr.s_addr = htonl(IP);
    return A;
}

// A listener on 127.0.0.1 at a port the system chooses.
struct TListener {
    TListener() : Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const sockaddr_in A = Address(0x7F000001, 0);
        ::bind(Fd, reinterpret_cast<const sockaddr*>(&A), sizeof A);
        ::listen(Fd, 4);
        sockaddr_in Got{};
        socklen_t Size = sizeof Got;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&Got), &Size);
        Port = ntohs(Got.sin_port);
    }
    ~TListener() { ::close(Fd); }
    int Fd;
    uint16_t Port = 0;
};

int PlainConnect(uint16_t Port) {
    const int Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in To = Address(0x7F000001, Port);
    ::connect(Fd, reinterpret_cast<const sockaddr*>(&To), sizeof To);
    const int On = 1;
    ::setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &On, sizeof On);
    return Fd;
}

// Reads everything of one connection on a thread of its own until the bytes are in.
size_t ReadAll(int Fd, size_t Want) {
    std::vector<uint8_t> Buffer(ChunkBytes);
    size_t Have = 0;
    while (Have < Want) {
        const ssize_t N = ::recv(Fd, Buffer.data(), Buffer.size(), 0);
        if (N <= 0)
            break;
        Have += size_t(N);
    }
    return Have;
}

void BM_SendThroughConnection(benchmark::State& State) {
    const TConfig Config;
    BenchAlternate::TPair Pair;
    bool MeasuredFirst = true;
    size_t Refusals = 0, Short = 0;
    for (auto _ : State) {
        double A = 0, C = 0;
        BenchAlternate::InTurn(
            MeasuredFirst,
            [&] {
                TListener Listener;
                VaqNetDevice_ns::TVaqNetDeviceConnection Connection(1);
                Connection.Open(u"127.0.0.1", Listener.Port);
                const int Peer = ::accept(Listener.Fd, nullptr, nullptr);
                A = ProcessTime([&] {
                    std::thread Reader([&] { Short += ReadAll(Peer, Config.Framed.size()) != Config.Framed.size(); });
                    for (const VAQCANBlock& Block : Config.Blocks)
                        while (!Connection.Send(Block)) {
                            ++Refusals;
                            std::this_thread::yield();
                        }
                    Reader.join();
                });
                ::close(Peer);
            },
            [&] {
                TListener Listener;
                const int Fd = PlainConnect(Listener.Port);
                const int Peer = ::accept(Listener.Fd, nullptr, nullptr);
                C = ProcessTime([&] {
                    std::thread Reader([&] { Short += ReadAll(Peer, Config.Framed.size()) != Config.Framed.size(); });
                    for (size_t At = 0; At < Config.Framed.size(); At += FrameBytes)
                        ::send(Fd, Config.Framed.data() + At, FrameBytes, MSG_NOSIGNAL);
                    Reader.join();
                });
                ::close(Fd);
                ::close(Peer);
            });
        BenchAlternate::Add(Pair, A, C);
        State.SetIterationTime(A);
    }
    BenchAlternate::Keep("16 MiB sent as 255-byte blocks", Pair);
    std::printf("  connection: %.0f blocks/s, plain blocking send: %.0f blocks/s (CPU), %zu refused sends retried%s\n",
                double(BlockCount) / BenchAlternate::Median(Pair.MeasuredRounds),
                double(BlockCount) / BenchAlternate::Median(Pair.BaselineRounds), Refusals,
                Short != 0 ? ", a round came short" : "");
}
BENCHMARK(BM_SendThroughConnection)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// How many blocks the main thread has taken, for the peer that waits for it.
struct TTaken {
    void Add(size_t N) {
        std::lock_guard<std::mutex> Guard(Lock);
        Count += N;
        Changed.notify_all();
    }
    void WaitFor(size_t N) {
        std::unique_lock<std::mutex> Guard(Lock);
        Changed.wait(Guard, [&] { return Count >= N; });
    }
    size_t Get() {
        std::lock_guard<std::mutex> Guard(Lock);
        return Count;
    }
    std::mutex Lock;
    std::condition_variable Changed;
    size_t Count = 0;
};

// The peer writes the framed blocks a window at a time, never more than two windows ahead of the reader.
void PacedWrite(int Fd, const Bytes& Framed, TTaken& Taken) {
    for (size_t Block = 0; Block < BlockCount; Block += Window) {
        if (Block >= Window)
            Taken.WaitFor(Block - Window);
        const size_t End = std::min(BlockCount, Block + Window);
        const uint8_t* From = Framed.data() + Block * FrameBytes;
        size_t Left = (End - Block) * FrameBytes;
        while (Left > 0) {
            const ssize_t N = ::send(Fd, From, Left, MSG_NOSIGNAL);
            if (N <= 0)
                return;
            From += N;
            Left -= size_t(N);
        }
    }
}

// The reading end of the plain side takes the options the connection gives its socket (buffers, no-delay), so that
// both sides read the same bytes through alike sockets; the system's default buffers are measured as well.
void SetDeviceSocketOptions(int Fd) {
    const int Buffer = 32768, On = 1;
    ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &Buffer, sizeof Buffer);
    ::setsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &Buffer, sizeof Buffer);
    ::setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &On, sizeof On);
}

// The plain side: a blocking recv loop of the same framed bytes.
double PlainReceive(const TConfig& Config, bool DeviceOptions, TThreadSplit& Split) {
    TListener Listener;
    const int Fd = PlainConnect(Listener.Port);
    if (DeviceOptions)
        SetDeviceSocketOptions(Fd);
    const int Peer = ::accept(Listener.Fd, nullptr, nullptr);
    TTaken Taken;
    std::vector<uint8_t> Buffer(ChunkBytes);
    double WriterSeconds = 0;
    const TThreadSplit Before = ThreadSplit();
    TThreadSplit After;
    const double Seconds = ProcessTime([&] {
        std::thread Writer(
            [&] { WriterSeconds = BenchAlternate::Seconds([&] { PacedWrite(Peer, Config.Framed, Taken); }); });
        size_t Have = 0;
        while (Have < Config.Framed.size()) {
            const ssize_t N = ::recv(Fd, Buffer.data(), Buffer.size(), 0);
            if (N <= 0)
                break;
            const size_t Before = Have / FrameBytes;
            Have += size_t(N);
            if (Have / FrameBytes > Before)
                Taken.Add(Have / FrameBytes - Before);
        }
        Writer.join();
        After = ThreadSplit();
    });
    AddSplit(Split, Before, After);
    Split["peer writer"].Seconds += WriterSeconds;
    ::close(Fd);
    ::close(Peer);
    return Seconds;
}

void BM_ReceiveOnMainThread(benchmark::State& State) {
    const TConfig Config;
    BenchAlternate::TPair Pair, DefaultPair;
    bool MeasuredFirst = true;
    size_t Lost = 0;
    TThreadSplit SplitA, SplitC, SplitD;
    for (auto _ : State) {
        double A = 0, C = 0, D = 0;
        BenchAlternate::InTurn(
            MeasuredFirst,
            [&] {
                TListener Listener;
                VaqNetDevice_ns::TVaqNetDeviceConnection Connection(1);
                Connection.Open(u"127.0.0.1", Listener.Port);
                const int Peer = ::accept(Listener.Fd, nullptr, nullptr);
                TTaken Taken;
                VAQCANBlock Block;
                uint64_t Sum = 0;
                Connection.OnNewMessage = [&](VaqNetDevice_ns::TVaqNetDeviceConnection* Sender) {
                    size_t N = 0;
                    while (Sender->ReadMessage(Block)) {
                        Sum += Block.Data[0];
                        ++N;
                    }
                    if (N > 0)
                        Taken.Add(N);
                };
                double WriterSeconds = 0;
                const TThreadSplit Before = ThreadSplit();
                TThreadSplit After;
                A = ProcessTime([&] {
                    std::thread Writer([&] {
                        WriterSeconds = BenchAlternate::Seconds([&] { PacedWrite(Peer, Config.Framed, Taken); });
                    });
                    while (Taken.Get() < BlockCount)
                        if (Platform::WaitMessage(1000))
                            Platform::ProcessMessages();
                        else
                            break;
                    Writer.join();
                    After = ThreadSplit();
                });
                AddSplit(SplitA, Before, After);
                SplitA["peer writer"].Seconds += WriterSeconds;
                Lost += Taken.Get() != BlockCount;
                benchmark::DoNotOptimize(Sum);
                ::close(Peer);
            },
            [&] {
                C = PlainReceive(Config, true, SplitC);
                D = PlainReceive(Config, false, SplitD);
            });
        BenchAlternate::Add(Pair, A, C);
        BenchAlternate::Add(DefaultPair, A, D);
        State.SetIterationTime(A);
    }
    BenchAlternate::Keep("16 MiB read on the main thread", Pair);
    BenchAlternate::Keep("16 MiB read, plain side default buffers", DefaultPair);
    std::printf("  connection to OnNewMessage: %.0f blocks/s, plain recv loop: %.0f blocks/s (CPU)%s\n",
                double(BlockCount) / BenchAlternate::Median(Pair.MeasuredRounds),
                double(BlockCount) / BenchAlternate::Median(Pair.BaselineRounds),
                Lost != 0 ? ", a round lost blocks" : "");
    const int Rounds = int(Pair.MeasuredRounds.size());
    PrintSplit("connection", SplitA, Rounds);
    PrintSplit("plain, same socket options", SplitC, Rounds);
    PrintSplit("plain, default buffers", SplitD, Rounds);
}
BENCHMARK(BM_ReceiveOnMainThread)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Platform::SetMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("device links / plain code, targets: frames 3x, send 2x, receive 4x");
    benchmark::Shutdown();
    return 0;
}
