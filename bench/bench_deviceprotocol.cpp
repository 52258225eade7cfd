// Decoding device-protocol datagrams as the UDP device does (a message per datagram, decoded to its record) against
// memcpy of the same bytes into one buffer, in alternating rounds.
#include "Alternate.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQCSLib/UDPMsgV6.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;
constexpr size_t DatagramCount = 1000000;

// 40 % status blocks of 10 bytes, 30 % logic states with 32 state bytes, 20 % routing with 8 crosspoints, 10 %
// other ids of 20 bytes, in a shuffled order.
const std::vector<TBytes>& Datagrams() {
    static const std::vector<TBytes> All = [] {
        std::vector<TBytes> List;
        List.reserve(DatagramCount);
        std::mt19937 Random(20261215);
        for (size_t i = 0; i < DatagramCount; ++i) {
            const size_t Kind = i % 10;
            TBytes Bytes;
            if (Kind < 4) {
                Bytes = {0xFE, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01, uint8_t(i)};
            } else if (Kind < 7) {
                Bytes = {0xFE, 0x06, 0x20, 0x23, 0x00, 0x00, 0x41, 0x43, 0x03};
                for (int k = 0; k < 32; ++k)
                    Bytes.push_back(uint8_t(Random()));
            } else if (Kind < 9) {
                Bytes = {0xFE, 0x10, 0x01, 0x00, 0x00, 0x00, 0x41, 0x43, 0x07, 8};
                for (int k = 0; k < 64; ++k)
                    Bytes.push_back(uint8_t(Random()));
            } else {
                Bytes = {0x12, 0x34, 0x56, 0x78};
                for (int k = 0; k < 16; ++k)
                    Bytes.push_back(uint8_t(Random()));
            }
            List.push_back(std::move(Bytes));
        }
        std::shuffle(List.begin(), List.end(), Random);
        return List;
    }();
    return All;
}

void BM_DecodeDatagrams(benchmark::State& State) {
    Vaqcslib_ns::RegisterCSTypes();
    const std::vector<TBytes>& All = Datagrams();
    size_t Total = 0;
    for (const TBytes& Bytes : All)
        Total += Bytes.size();
    TBytes Buffer(Total);
    uint64_t Records = 0;
    auto Measured = [&] {
        for (const TBytes& Bytes : All) {
            Vaqcslib_ns::TUDPMsgV6 Msg;
            Msg.SetDatagram(Bytes.data(), Bytes.size());
            Msg.FromIP = 0x0A000001;
            Msg.FromPort = 2009;
            Msg.Decode();
            Records += Msg.GetDecodedID() != Vaqcslib_ns::udpNotDecoded;
        }
    };
    auto Baseline = [&] {
        size_t Offset = 0;
        for (const TBytes& Bytes : All) {
            std::memcpy(Buffer.data() + Offset, Bytes.data(), Bytes.size());
            Offset += Bytes.size();
        }
        benchmark::ClobberMemory();
    };
    BenchAlternate::Run(State, "decode 1,000,000 datagrams", Measured, Baseline);
    benchmark::DoNotOptimize(Records);
    const auto& Pair = BenchAlternate::Pairs()["decode 1,000,000 datagrams"];
    const double Median = BenchAlternate::Median(Pair.MeasuredRounds);
    if (Median > 0)
        std::printf("  decoded datagrams per second: %.0f\n", double(DatagramCount) / Median);
}
BENCHMARK(BM_DecodeDatagrams)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("decode as the UDP device / memcpy of the same bytes, target 40x");
    benchmark::Shutdown();
    return 0;
}
