// Single values written and read through a memory stream the way the binary formats do, measured against memcpy of the
// same bytes.
#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/HexNum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bo_ns::IBlockValue;

constexpr size_t kValues = 1'000'000;
// Large enough for every value form: a 16-bit length field and 65535 bytes behind it.
constexpr uint32_t kScratchSize = 2 + 65535;

// The binary formats' value path: the value's buffer, then its fixed bytes or its length field and
// the bytes that the field counts, then the buffer handed back.
inline void WriteValue(Platform::TStream& Stream, IBlockValue& Value, bool Wide, uint8_t* Scratch) {
    uint8_t Status = 0;
    uint8_t* Buffer = Value.LockIOBuffer(nullptr, Wide, &Status, Scratch, kScratchSize);
    const int32_t Size = Value.GetIOSize(nullptr, Wide);
    if (Size >= 0) {
        Stream.Write(Buffer, Size);
    } else if (Value.HasWordLength()) {
        Stream.Write(Buffer, 2 + (uint32_t{Buffer[0]} << 8 | Buffer[1]));
    } else {
        Stream.Write(Buffer, 1 + uint32_t{Buffer[0]});
    }
    Value.UnlockIOBuffer(nullptr, Wide, Status, false, Buffer);
}

// Reads one value; false when the stream ended early (the length field then counts what was read).
inline bool ReadValue(Platform::TStream& Stream, IBlockValue& Value, bool Wide, uint8_t* Scratch) {
    uint8_t Status = 0;
    uint8_t* Buffer = Value.LockIOBuffer(nullptr, Wide, &Status, Scratch, kScratchSize);
    const int32_t Size = Value.GetIOSize(nullptr, Wide);
    bool Complete = true;
    if (Size >= 0) {
        Complete = Stream.Read(Buffer, Size) == Size;
    } else {
        const int64_t LengthBytes = Value.HasWordLength() ? 2 : 1;
        if (Stream.Read(Buffer, LengthBytes) != LengthBytes) {
            Buffer[0] = Buffer[LengthBytes - 1] = 0;
            Complete = false;
        }
        const int64_t Count = LengthBytes == 2 ? (int64_t{Buffer[0]} << 8 | Buffer[1]) : Buffer[0];
        const int64_t Got = Count > 0 ? Stream.Read(Buffer + LengthBytes, Count) : 0;
        if (Got != Count) {
            Complete = false;
            if (LengthBytes == 2)
                Buffer[0] = static_cast<uint8_t>(Got >> 8);
            Buffer[LengthBytes - 1] = static_cast<uint8_t>(Got);
        }
    }
    Value.UnlockIOBuffer(nullptr, Wide, Status, true, Buffer);
    return Complete;
}

// The values of one benchmark, per value type: add a specialisation for each type measured here.
template <class V>
struct TValueSet;

template <>
struct TValueSet<Bo_ns::THexUint> {
    static std::vector<Bo_ns::THexUint> Make() {
        std::mt19937 Random(20240611);
        std::vector<Bo_ns::THexUint> Values;
        Values.reserve(kValues);
        for (size_t I = 0; I < kValues; ++I)
            Values.emplace_back(static_cast<unsigned int>(Random()));
        return Values;
    }
};

double Seconds(std::chrono::steady_clock::time_point From, std::chrono::steady_clock::time_point To) {
    return std::chrono::duration<double>(To - From).count();
}

// Per value in nanoseconds, the ratio to memcpy of the same bytes in the same run, and the bytes.
void Report(benchmark::State& State, double Ours, double Copy, int64_t Bytes) {
    const double Runs = static_cast<double>(State.iterations());
    State.counters["ns_per_value"] = Runs > 0 ? Ours / Runs / kValues * 1e9 : 0;
    State.counters["memcpy_ratio"] = Copy > 0 ? Ours / Copy : 0;
    State.counters["stream_bytes"] = static_cast<double>(Bytes);
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(kValues));
}

// Runs the benchmark loop: each iteration rewinds the stream and runs Pass, which the framework
// times; a memcpy of the stream's first Bytes bytes is timed beside it for the ratio.
template <class F>
void TimeAgainstMemcpy(benchmark::State& State, Bo_ns::TVAQMemoryStream& Stream, int64_t Bytes, F Pass) {
    std::vector<uint8_t> Copy(static_cast<size_t>(Bytes));
    double Ours = 0, Base = 0;
    for (auto _ : State) {
        Stream.SetPosition(0);
        const auto T0 = std::chrono::steady_clock::now();
        Pass();
        const auto T1 = std::chrono::steady_clock::now();
        State.PauseTiming();
        const auto M0 = std::chrono::steady_clock::now();
        std::memcpy(Copy.data(), Stream.Memory(), Copy.size());
        benchmark::DoNotOptimize(Copy.data());
        benchmark::ClobberMemory();
        const auto M1 = std::chrono::steady_clock::now();
        State.ResumeTiming();
        Ours += Seconds(T0, T1);
        Base += Seconds(M0, M1);
    }
    Report(State, Ours, Base, Bytes);
}

// Each iteration writes all values from the stream's start; the framework times that, and a memcpy
// of the bytes written is timed beside it.
template <class V, bool Wide>
void BM_WriteValues(benchmark::State& State) {
    std::vector<V> Values = TValueSet<V>::Make();
    std::vector<uint8_t> Scratch(kScratchSize);
    Bo_ns::TVAQMemoryStream Stream(8 << 20);
    for (V& Value : Values)
        WriteValue(Stream, Value, Wide, Scratch.data());
    const int64_t Bytes = Stream.Size();
    TimeAgainstMemcpy(State, Stream, Bytes, [&] {
        for (V& Value : Values)
            WriteValue(Stream, Value, Wide, Scratch.data());
    });
}

// Each iteration reads all values from the stream's start into the targets; a memcpy of the same
// bytes is timed beside it. The first read is checked against the values written.
template <class V, bool Wide>
void BM_ReadValues(benchmark::State& State) {
    std::vector<V> Values = TValueSet<V>::Make();
    std::vector<uint8_t> Scratch(kScratchSize);
    Bo_ns::TVAQMemoryStream Stream(8 << 20);
    for (V& Value : Values)
        WriteValue(Stream, Value, Wide, Scratch.data());
    const int64_t Bytes = Stream.Size();
    std::vector<V> Targets = Values;
    for (V& Target : Targets)
        Target.Clear();
    Stream.SetPosition(0);
    for (size_t I = 0; I < Targets.size(); ++I) {
        if (!ReadValue(Stream, Targets[I], Wide, Scratch.data()) || !Targets[I].IsEqual(Values[I])) {
            State.SkipWithError("a value read back differs from the value written");
            return;
        }
    }
    TimeAgainstMemcpy(State, Stream, Bytes, [&] {
        for (V& Target : Targets)
            ReadValue(Stream, Target, Wide, Scratch.data());
    });
}

} // namespace

BENCHMARK_TEMPLATE(BM_WriteValues, Bo_ns::THexUint, false)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadValues, Bo_ns::THexUint, false)->Unit(benchmark::kMillisecond);

// ---- TBVarString2 ----
//
// Short names ("Input 1" to "Input 1000000") in the stored forms of the default string type: one
// byte of length, code page 1252 or UTF-8. The values share one class info, as the values of one
// property do. A variable-length string writes only while its filter writes, so these benchmarks
// hand it a filter that answers its state and nothing more.

namespace {

class TStateFilter : public Bo_ns::TBlockFilterPass {
public:
    explicit TStateFilter(int32_t State) : TBlockFilterPass(State, 0) {}
    int16_t Read(const char16_t*, Bo_ns::IBlockObject*, bool) override { return Bo_ns::bfrOK; }
    int16_t Write(const char16_t*, Bo_ns::IBlockObject*) override { return Bo_ns::bfrOK; }
};

// The values of one run and the class info they share.
struct TStringSet {
    explicit TStringSet(uint16_t Flags)
        : Info(&Bo_ns::ClassID_TBVarString2,
               Bo_ns::TVAQVarParam(Bo_ns::TVAQPropertyData(u""), Bo_ns::TVAQPropertyData(255),
                                   Bo_ns::TVAQPropertyData(int32_t(Flags)),
                                   Bo_ns::TVAQPropertyData(static_cast<void*>(nullptr))),
               Bo_ns::cifShared) {}
    std::vector<Bo_ns::TBVarString2> Make(bool WithText) {
        std::vector<Bo_ns::TBVarString2> Values;
        Values.reserve(kValues);
        Bo_ns::TVAQClassInfo* Shared = &Info;
        for (size_t I = 0; I < kValues; ++I) {
            Values.emplace_back(nullptr, &Shared);
            if (WithText)
                Values.back().SetText(Platform::Format(u"Input %d", int(I + 1)));
        }
        return Values;
    }
    Bo_ns::TVAQClassInfo Info;
};

inline void WriteString(Platform::TStream& Stream, Bo_ns::TBVarString2& Value, Bo_ns::TBlockFilter& Filter,
                        uint8_t* Scratch) {
    uint8_t Status = 0;
    uint8_t* Buffer = Value.LockIOBuffer(&Filter, false, &Status, Scratch, kScratchSize);
    Stream.Write(Buffer, 1 + uint32_t{Buffer[0]});
    Value.UnlockIOBuffer(&Filter, false, Status, false, Buffer);
}

inline bool ReadString(Platform::TStream& Stream, Bo_ns::TBVarString2& Value, Bo_ns::TBlockFilter& Filter,
                       uint8_t* Scratch) {
    uint8_t Status = 0;
    uint8_t* Buffer = Value.LockIOBuffer(&Filter, false, &Status, Scratch, kScratchSize);
    bool Complete = Stream.Read(Buffer, 1) == 1;
    if (!Complete)
        Buffer[0] = 0;
    const int64_t Got = Buffer[0] > 0 ? Stream.Read(Buffer + 1, Buffer[0]) : 0;
    if (Got != Buffer[0]) {
        Buffer[0] = static_cast<uint8_t>(Got);
        Complete = false;
    }
    Value.UnlockIOBuffer(&Filter, false, Status, true, Buffer);
    return Complete;
}

template <uint16_t Flags>
void BM_WriteVarString2(benchmark::State& State) {
    TStringSet Set(Flags);
    std::vector<Bo_ns::TBVarString2> Values = Set.Make(true);
    TStateFilter Writer(Bo_ns::bfsWriting);
    std::vector<uint8_t> Scratch(kScratchSize);
    Bo_ns::TVAQMemoryStream Stream(16 << 20);
    for (auto& Value : Values)
        WriteString(Stream, Value, Writer, Scratch.data());
    const int64_t Bytes = Stream.Size();
    TimeAgainstMemcpy(State, Stream, Bytes, [&] {
        for (auto& Value : Values)
            WriteString(Stream, Value, Writer, Scratch.data());
    });
}

template <uint16_t Flags>
void BM_ReadVarString2(benchmark::State& State) {
    TStringSet Set(Flags);
    std::vector<Bo_ns::TBVarString2> Values = Set.Make(true);
    std::vector<Bo_ns::TBVarString2> Targets = Set.Make(false);
    TStateFilter Writer(Bo_ns::bfsWriting);
    TStateFilter Reader(Bo_ns::bfsReading);
    std::vector<uint8_t> Scratch(kScratchSize);
    Bo_ns::TVAQMemoryStream Stream(16 << 20);
    for (auto& Value : Values)
        WriteString(Stream, Value, Writer, Scratch.data());
    const int64_t Bytes = Stream.Size();
    Stream.SetPosition(0);
    for (size_t I = 0; I < Targets.size(); ++I) {
        if (!ReadString(Stream, Targets[I], Reader, Scratch.data()) || !Targets[I].IsEqual(Values[I])) {
            State.SkipWithError("a string read back differs from the string written");
            return;
        }
    }
    TimeAgainstMemcpy(State, Stream, Bytes, [&] {
        for (auto& Target : Targets)
            ReadString(Stream, Target, Reader, Scratch.data());
    });
}

} // namespace

BENCHMARK_TEMPLATE(BM_WriteVarString2, 0)->Name("BM_WriteVarString2/cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadVarString2, 0)->Name("BM_ReadVarString2/cp1252")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WriteVarString2, Bo_ns::vsfUTF8)->Name("BM_WriteVarString2/utf8")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadVarString2, Bo_ns::vsfUTF8)->Name("BM_ReadVarString2/utf8")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
