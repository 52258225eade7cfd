// Tests of the binary32 block form: exact header bytes, large and compressed blocks, wide strings, round trips and
// malformed input.
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace binary32formattests {

using namespace Bo_ns;
using namespace blocktree;

namespace {

size_t FindU32Pair(const std::vector<uint8_t>& Bytes, uint32_t First, uint32_t Second) {
    for (size_t I = 20; I + 8 <= Bytes.size(); ++I)
        if (U32At(Bytes, I) == First && U32At(Bytes, I + 4) == Second)
            return I;
    return 0;
}

} // namespace

TEST(Binary32Format, TreeRoundTripsInNarrowAndWideFormsAndWritesIdenticalBytes) {
    ExpectTreeRoundTrips<TBinaryFilter32>();
}

TEST(Binary32Format, RootWithHeaderAndChecksumIsContentPlus36Bytes) {
    TProbe Probe(nullptr, 5);
    Probe.Step = WordIntBoolStep;
    const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Probe, bffCRC);
    const std::vector<uint8_t> Expected = {'T', 'S', 'T', 0, 0x01, 0x02, 0x03, 0x00, 0,    0,    0,    0,    0x01,
                                           0,   0,   0,   0, 0,    0,    0,    0,    0,    0,    5,    0,    0,
                                           0,   0,   0,   0, 0,    7,    0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 1};
    ASSERT_EQ(Bytes.size(), 7u + 36);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.end() - 4), Expected);
    EXPECT_EQ(U32At(Bytes, 28), 7u);
    EXPECT_EQ(U32At(Bytes, Bytes.size() - 4), crc32(0, Expected.data(), static_cast<uInt>(Expected.size())));
}

TEST(Binary32Format, FixedSizeHeaderlessAndCompressedChildren) {
    TProbe Packed(nullptr, 0x01020304);
    const uint16_t Compressed = 0x2;
    Packed.SetIOParam(&Compressed);
    uint8_t Value = 0x5A;
    Packed.Step = [&](TBlockFilter* F) { return F->DoIO(u"V", Value); };
    TProbe Inline(nullptr, 9);
    const uint16_t NoHeader = 0x1;
    Inline.SetIOParam(&NoHeader);
    uint8_t InlineValue = 0x33;
    Inline.Step = [&](TBlockFilter* F) { return F->DoIO(u"I", InlineValue); };
    uint16_t Fixed = 0x7788;
    TProbe Root(nullptr, 0xA0B0C0D0);
    auto Step = [&](TBlockFilter* F, bool Reading) {
        TBlockFilter* Sub = nullptr;
        int32_t ID = 0x0304;
        uint32_t Option = Reading ? 0 : 0x10;
        F->BeginSubBlock(Sub, u"Fixed", &ID, &Option, Reading, 2, false);
        Sub->DoIO(u"F", Fixed);
        EXPECT_EQ(Option, 0x10u);
        F->EndSubBlock(Sub, Option);
        IBlockObject* P = &Inline;
        F->DoIONamedBO(u"Inline", P, 0);
        P = &Packed;
        return F->DoIONamedBO(u"Packed", P, 0);
    };
    Root.Step = [&](TBlockFilter* F) { return Step(F, false); };
    int16_t Code = -1;
    const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Root, bffNoStreamHeader, &Code);
    ASSERT_EQ(Code, 0);
    const std::vector<uint8_t> Head = {
        0xA0, 0xB0, 0xC0, 0xD0, 0, 0, 0, 0,    0,    0,    0, static_cast<uint8_t>(Bytes.size() - 12),
        0,    0,    3,    4,    0, 0, 0, 0x10, 0x77, 0x88, // fixed size: no Size field
        0x33,                                              // headerless child inline
        1,    2,    3,    4,    0, 0, 0, 2,    0,    0,    0, static_cast<uint8_t>(Bytes.size() - 35)};
    ASSERT_GT(Bytes.size(), Head.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Head.size()), Head);
    // The compressed content: the inflated length, then a zlib stream of exactly those bytes.
    const size_t At = Head.size();
    EXPECT_EQ(U32At(Bytes, At), 1u);
    uint8_t Inflated[4] = {};
    uLongf Length = sizeof Inflated;
    ASSERT_EQ(uncompress(Inflated, &Length, Bytes.data() + At + 4, static_cast<uLong>(Bytes.size() - At - 4)), Z_OK);
    EXPECT_EQ(Length, 1u);
    EXPECT_EQ(Inflated[0], 0x5A);

    Fixed = 0;
    Value = 0;
    InlineValue = 0;
    Root.Step = [&](TBlockFilter* F) { return Step(F, true); };
    EXPECT_EQ(ReadTree<TBinaryFilter32>(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Fixed, 0x7788);
    EXPECT_EQ(InlineValue, 0x33);
    EXPECT_EQ(Value, 0x5A);
    EXPECT_EQ(Packed.GetID(), 0x01020304u);
}

TEST(Binary32Format, BlockLargerThan24BitsRoundTrips) {
    const uint32_t Size = 0x1000001;
    TProbe Probe(nullptr, 9);
    Platform::TMemoryStream Blob;
    std::vector<uint8_t> Data(Size, 0x5A);
    Data.back() = 0xA5;
    Blob.Write(Data.data(), Size);
    Probe.Step = [&](TBlockFilter* F) { return F->DoIO(u"Blob", &Blob); };
    int16_t Code = -1;
    const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Probe, bffNoStreamHeader, &Code);
    ASSERT_EQ(Code, 0);
    ASSERT_EQ(Bytes.size(), 12u + Size);
    EXPECT_EQ(U32At(Bytes, 8), Size);
    Platform::TMemoryStream Target;
    TProbe Back(nullptr, 0);
    Back.Step = [&](TBlockFilter* F) { return F->DoIO(u"Blob", &Target); };
    EXPECT_EQ(ReadTree<TBinaryFilter32>(Bytes, Back, bffNoStreamHeader).Code, 0);
    ASSERT_EQ(Target.Size(), Size);
    EXPECT_EQ(static_cast<const uint8_t*>(Target.Memory())[Size - 1], 0xA5);
}

TEST(Binary32Format, ReadingCodesForForeignUnreadAndBeyondBlocks) {
    // Root ID 1 holding a word and a child block ID 5 with one byte.
    const std::vector<uint8_t> Bytes = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 15, 0x12, 0x34,
                                        0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1,  0xAB};
    uint16_t Word = 0;
    int32_t Peeked = -1;
    TProbe Root(nullptr, 0);
    Root.Step = WordThenForeignChildStep(Word, Peeked, 6);
    // The child is left unread: 101 at the root's end.
    EXPECT_EQ(ReadTree<TBinaryFilter32>(Bytes, Root, bffNoStreamHeader).Code, bfrTooLong);
    EXPECT_EQ(Root.Last, bfrOtherID);
    EXPECT_EQ(Peeked, 5);
    EXPECT_EQ(Word, 0x1234);

    vaqtest::TLogCapture Log;
    TProbe Other(nullptr, 0);
    EXPECT_EQ(ReadTree<TBinaryFilter32>(Patched(Bytes, 11, {16}), Other, bffNoStreamHeader).Code, bfrFileTooShort);
    EXPECT_EQ(
        Log.With(u"TBinaryFilter32::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"TST\")")
            .size(),
        1u);
}

TEST(Binary32Format, MalformedInputGivesAnErrorCodeAndAMessage) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree<TBinaryFilter32>(Source, 0);
    {
        TNode Check(nullptr, 0);
        ASSERT_EQ(ReadTree<TBinaryFilter32>(Good, Check, 0).Code, 0);
    }
    ExpectEveryTruncationFails<TBinaryFilter32>(Good);
    const size_t Packed = FindU32Pair(Good, 0x303, 2);
    const size_t Leaves = FindU32Pair(Good, 2, 0);
    ASSERT_GT(Packed, 0u);
    ASSERT_GT(Leaves, 0u);
    struct TCase {
        size_t At;
        std::initializer_list<uint8_t> Bytes;
        const char* What;
    };
    for (const TCase& C : {
             TCase{28, {0x80, 0, 0, 0}, "root size 2 GiB (negative as signed)"},
             TCase{28, {0xFF, 0xFF, 0xFF, 0xFF}, "root size 4 GiB - 1"},
             TCase{Packed + 8, {0x80, 0, 0, 0}, "child size 2 GiB"},
             TCase{Packed + 8, {0xFF, 0xFF, 0xFF, 0xF0}, "child size wrapping past its start"},
             TCase{Packed + 8, {0, 0, 0x10, 0}, "child size beyond its parent"},
             TCase{Packed + 8, {0, 0, 0, 2}, "compressed block below 4 bytes"},
             TCase{Packed + 12, {0xFF, 0xFF, 0xFF, 0xFF}, "stated length 4 GiB"},
             TCase{Packed + 12, {0x00, 0x10, 0x00, 0x00}, "stated length above 1032 times"},
             TCase{Packed + 12, {0x00, 0x00, 0x00, 0x01}, "stated length too short"},
             TCase{Packed + 18, {0x00, 0x00, 0x00}, "broken zlib stream"},
             TCase{Leaves + 7, {0x02}, "compression bit on a plain block"},
         }) {
        ExpectReadError<TBinaryFilter32>(Patched(Good, C.At, C.Bytes), 0, C.What);
    }
    ExpectBadTrailersFail<TBinaryFilter32>(Source);
}

// Random byte flips of a good stream: any outcome but a crash or a hang.
TEST(Binary32Format, ByteFlipsNeverCrash) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree<TBinaryFilter32>(Source, 0);
    uint32_t Seed = 4711;
    for (int Round = 0; Round < 400; ++Round) {
        std::vector<uint8_t> Bytes = Good;
        for (int Flip = 0; Flip < 3; ++Flip) {
            Seed = Seed * 1103515245u + 12345u;
            Bytes[(Seed >> 8) % Bytes.size()] ^= static_cast<uint8_t>(Seed >> 24 | 1);
        }
        TNode Target(nullptr, 0);
        const TReadResult Read = ReadTree<TBinaryFilter32>(Bytes, Target, 0);
        if (Read.Code >= bfrFirstError) {
            EXPECT_EQ(Read.Report.find(u"NO messages"), UnicodeString::npos);
        }
    }
}

namespace {

// A memory stream of a derived class counts its reads: the filters must go through its own Read.
class TCountingStream : public TVAQMemoryStream {
public:
    int64_t Read(void* Buffer, int64_t Count) override {
        ++Reads;
        return TVAQMemoryStream::Read(Buffer, Count);
    }
    int Reads = 0;
};

enum class TStreamKind { Platform, Direct, Derived };

// Writes or reads the tree through a stream of the kind; answers the code and the bytes written.
struct TKindRun {
    int16_t Code = 0;
    std::vector<uint8_t> Bytes;
    int Reads = 0;
};

TKindRun WriteThrough(TStreamKind Kind, TBlockObject& Root, uint32_t Flags) {
    Platform::TMemoryStream Plain;
    TVAQMemoryStream Direct;
    TCountingStream Derived;
    Platform::TStream* Stream = Kind == TStreamKind::Platform ? static_cast<Platform::TStream*>(&Plain)
                                : Kind == TStreamKind::Direct ? static_cast<Platform::TStream*>(&Direct)
                                                              : static_cast<Platform::TStream*>(&Derived);
    TKindRun Run;
    {
        TBinaryFilter32 Filter(Stream, Flags | bffKeepWriteTime, &TestVersion);
        Run.Code = Filter.Write(u"TST", &Root);
    }
    Run.Bytes.resize(static_cast<size_t>(Stream->Size()));
    Stream->SetPosition(0);
    if (!Run.Bytes.empty())
        Stream->ReadBuffer(Run.Bytes.data(), static_cast<int64_t>(Run.Bytes.size()));
    return Run;
}

TKindRun ReadThrough(TStreamKind Kind, const std::vector<uint8_t>& Bytes, uint32_t Flags) {
    Platform::TMemoryStream Plain;
    TVAQMemoryStream Direct;
    TCountingStream Derived;
    Platform::TStream* Stream = Kind == TStreamKind::Platform ? static_cast<Platform::TStream*>(&Plain)
                                : Kind == TStreamKind::Direct ? static_cast<Platform::TStream*>(&Direct)
                                                              : static_cast<Platform::TStream*>(&Derived);
    if (!Bytes.empty())
        Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream->SetPosition(0);
    Derived.Reads = 0;
    TNode Target(nullptr, 0);
    TKindRun Run;
    {
        TBinaryFilter32 Filter(Stream, Flags, &TestVersion);
        Run.Code = Filter.Read(u"TST", &Target, true);
    }
    Run.Reads = Derived.Reads;
    if (Run.Code < bfrFirstError)
        Run.Bytes = WriteTree<TBinaryFilter32>(Target, Flags);
    return Run;
}

} // namespace

// The filters read and write the memory of a plain memory stream directly; every kind of stream
// must give the same bytes, the same tree and the same result codes, also on broken input.
TEST(Binary32Format, EveryKindOfStreamGivesTheSameBytesTreesAndCodes) {
    TNode Source;
    Source.Fill();
    for (uint32_t Flags : {uint32_t(bffCRC | bffWideStrings), uint32_t(bffNoStreamHeader)}) {
        SCOPED_TRACE(Flags);
        const TKindRun Written = WriteThrough(TStreamKind::Platform, Source, Flags);
        ASSERT_EQ(Written.Code, 0);
        for (TStreamKind Kind : {TStreamKind::Direct, TStreamKind::Derived}) {
            const TKindRun Other = WriteThrough(Kind, Source, Flags);
            EXPECT_EQ(Other.Code, 0);
            EXPECT_EQ(Other.Bytes, Written.Bytes);
        }
        const std::vector<uint8_t>& Good = Written.Bytes;
        const size_t Packed = FindU32Pair(Good, 0x303, 2);
        std::vector<std::vector<uint8_t>> Inputs = {Good};
        for (size_t Length = 0; Length < Good.size(); Length += 5)
            Inputs.emplace_back(Good.begin(), Good.begin() + Length);
        if (Packed > 0) {
            Inputs.push_back(Patched(Good, Packed + 12, {0xFF, 0xFF, 0xFF, 0xFF})); // stated length 4 GiB
            Inputs.push_back(Patched(Good, Packed + 18, {0x00, 0x00, 0x00}));       // broken zlib stream
            Inputs.push_back(Patched(Good, Packed + 8, {0xFF, 0xFF, 0xFF, 0xF0}));  // size beyond the end
            Inputs.push_back(Patched(Good, Packed + 8, {0x00, 0x00, 0x00, 0x05}));  // zlib stream cut short
        }
        for (size_t I = 0; I < Inputs.size(); ++I) {
            SCOPED_TRACE(I);
            const TKindRun Expected = ReadThrough(TStreamKind::Platform, Inputs[I], Flags);
            if (I == 0) {
                ASSERT_EQ(Expected.Code, 0);
                EXPECT_EQ(Expected.Bytes, Good);
            }
            for (TStreamKind Kind : {TStreamKind::Direct, TStreamKind::Derived}) {
                const TKindRun Read = ReadThrough(Kind, Inputs[I], Flags);
                EXPECT_EQ(Read.Code, Expected.Code);
                EXPECT_EQ(Read.Bytes, Expected.Bytes);
                if (Kind == TStreamKind::Derived && I == 0) {
                    EXPECT_GT(Read.Reads, 0);
                }
            }
        }
    }
}

TEST(Binary32Format, ContinuedWriterAppendsOneTrailerWhenDestroyed) {
    ExpectContinuedWriterAppendsOneTrailer<TBinaryFilter32>();
}

// ---------------------------------------------------------------------------------------------
// Threaded reading

namespace {

// A job queue with a given number of workers; a waiting thread runs its bundle's waiting jobs.
// A wait that does not end within a minute fails the test instead of hanging.
class TTestJobQueue : public IDataJobQueue {
public:
    explicit TTestJobQueue(int Workers, bool Refuse = false) : FRefuse(Refuse) {
        for (int I = 0; I < Workers; ++I)
            FWorkers.emplace_back([this] { Work(); });
    }
    ~TTestJobQueue() {
        {
            std::lock_guard<std::mutex> Guard(FLock);
            FStop = true;
        }
        FChanged.notify_all();
        for (std::thread& T : FWorkers)
            T.join();
    }
    uint32_t NewBundle() override { return ++FBundles; }
    bool Push(uint32_t Bundle, std::function<void()> Job) override {
        if (FRefuse)
            return false;
        {
            std::lock_guard<std::mutex> Guard(FLock);
            FJobs.push_back({Bundle, std::move(Job)});
            ++Pushed;
        }
        FChanged.notify_all();
        return true;
    }
    void WaitForBundle(uint32_t Bundle, std::atomic<int32_t>* Counter) override {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::unique_lock<std::mutex> Guard(FLock);
        while (Counter->load() > 0) {
            auto Own = std::find_if(FJobs.begin(), FJobs.end(), [&](const TJob& J) { return J.Bundle == Bundle; });
            if (Own != FJobs.end()) {
                std::function<void()> Job = std::move(Own->Run);
                FJobs.erase(Own);
                Guard.unlock();
                Job();
                Guard.lock();
                FChanged.notify_all();
                continue;
            }
            if (FChanged.wait_until(Guard, Deadline) == std::cv_status::timeout) {
                ADD_FAILURE() << "bundle " << Bundle << " did not end";
                return;
            }
        }
    }
    std::atomic<int> Pushed{0};

private:
    struct TJob {
        uint32_t Bundle;
        std::function<void()> Run;
    };
    void Work() {
        std::unique_lock<std::mutex> Guard(FLock);
        for (;;) {
            FChanged.wait(Guard, [&] { return FStop || !FJobs.empty(); });
            if (FJobs.empty())
                return;
            std::function<void()> Job = std::move(FJobs.front().Run);
            FJobs.pop_front();
            Guard.unlock();
            Job();
            Guard.lock();
            FChanged.notify_all();
        }
    }
    bool FRefuse;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TJob> FJobs;
    std::vector<std::thread> FWorkers;
    std::atomic<uint32_t> FBundles{0};
    bool FStop = false;
};

// Wires a queue for the scope of a test.
struct TQueueScope {
    explicit TQueueScope(IDataJobQueue* Queue) { SetDataJobQueue(Queue); }
    ~TQueueScope() { SetDataJobQueue(nullptr); }
};

} // namespace

TEST(Binary32Format, ThreadedReadingGivesTheSameTreeOnAnyPool) {
    TNode Source;
    Source.Fill();
    for (uint32_t Flags : {uint32_t(bffCRC | bffWideStrings), uint32_t(0)}) {
        const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Source, Flags);
        for (int Workers : {0, 1, 2, 8}) {
            SCOPED_TRACE(testing::Message() << "flags " << Flags << " workers " << Workers);
            TTestJobQueue Queue(Workers);
            TQueueScope Scope(&Queue);
            TNode Copy(nullptr, 0);
            Copy.SetChildFlags(TBinaryFilter32::BlockFlagReadJob);
            const TReadResult Read = ReadTree<TBinaryFilter32>(Bytes, Copy, Flags);
            ASSERT_EQ(Read.Code, 0) << Platform::Utf16ToUtf8(Read.Report);
            ExpectCopyOf(Copy, Source, (Flags & bffWideStrings) != 0);
            // Values, leaves, the compressed child, three leaves and the compressed child's nested one.
            EXPECT_EQ(Queue.Pushed.load(), 7);
            SetDataJobQueue(nullptr);
            if ((Flags & bffWideStrings) != 0) {
                EXPECT_EQ(WriteTree<TBinaryFilter32>(Copy, Flags), Bytes);
            }
        }
    }
}

TEST(Binary32Format, WithoutJobsEveryObjectIsReadOnTheCallingThread) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Bytes = WriteTree<TBinaryFilter32>(Source, bffWideStrings);
    for (int Mode = 0; Mode < 3; ++Mode) {
        SCOPED_TRACE(Mode);
        // 0: no queue; 1: a queue that refuses every job; 2: a filter with bffNoJobs.
        TTestJobQueue Queue(1, Mode == 1);
        TQueueScope Scope(Mode == 0 ? nullptr : &Queue);
        TNode Copy(nullptr, 0);
        Copy.SetChildFlags(TBinaryFilter32::BlockFlagReadJob);
        const TReadResult Read =
            ReadTree<TBinaryFilter32>(Bytes, Copy, bffWideStrings | (Mode == 2 ? uint32_t(bffNoJobs) : 0u));
        ASSERT_EQ(Read.Code, 0) << Platform::Utf16ToUtf8(Read.Report);
        ExpectCopyOf(Copy, Source, true);
        // A filter with bffNoJobs hands only its nested blocks' children to jobs.
        if (Mode != 2) {
            EXPECT_EQ(Queue.Pushed.load(), 0);
        }
    }
}

TEST(Binary32Format, ErrorsInReadJobsReachTheCaller) {
    TNode Source;
    Source.Fill();
    const std::vector<uint8_t> Good = WriteTree<TBinaryFilter32>(Source, 0);
    const size_t Packed = FindU32Pair(Good, 0x303, 2);
    const size_t Leaves = FindU32Pair(Good, 2, 0);
    ASSERT_GT(Packed, 0u);
    ASSERT_GT(Leaves, 0u);
    TTestJobQueue Queue(2);
    TQueueScope Scope(&Queue);
    auto ExpectJobError = [&](const std::vector<uint8_t>& Bytes, const std::string& What) {
        SCOPED_TRACE(What);
        TNode Target(nullptr, 0);
        Target.SetChildFlags(TBinaryFilter32::BlockFlagReadJob);
        const TReadResult Read = ReadTree<TBinaryFilter32>(Bytes, Target, 0);
        EXPECT_GE(Read.Code, bfrFirstError);
        EXPECT_EQ(Read.Report.find(u"NO messages"), UnicodeString::npos);
    };
    ExpectJobError(Patched(Good, Packed + 12, {0xFF, 0xFF, 0xFF, 0xFF}), "stated length 4 GiB in a job");
    ExpectJobError(Patched(Good, Packed + 18, {0x00, 0x00, 0x00}), "broken zlib stream in a job");
    ExpectJobError(Patched(Good, Packed + 8, {0xFF, 0xFF, 0xFF, 0xF0}), "size wrapping past the end");
    ExpectJobError(Patched(Good, Leaves + 20, {0x00, 0x00, 0x10, 0x00}), "leaf beyond its vector");
    for (size_t Length = 0; Length < Good.size(); Length += 7)
        ExpectJobError(std::vector<uint8_t>(Good.begin(), Good.begin() + Length),
                       "truncated at " + std::to_string(Length));
}

TEST(Binary32Format, ReadJobOnlyForABlockWithTheExpectedId) {
    // Root ID 1 holding a child block ID 5 with one byte.
    const std::vector<uint8_t> Bytes = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0xAB};
    TTestJobQueue Queue(1);
    TQueueScope Scope(&Queue);
    uint8_t Value = 0;
    TProbe Child(nullptr, 0, TBinaryFilter32::BlockFlagReadJob);
    Child.Step = [&](TBlockFilter* F) { return F->DoIO(u"V", Value); };
    int16_t Other = -1;
    TProbe Root(nullptr, 0);
    Root.Step = [&](TBlockFilter* F) {
        IBlockObject* P = &Child;
        Other = F->DoIONamedBO(u"Child", P, 6);
        return F->DoIONamedBO(u"Child", P, 5);
    };
    EXPECT_EQ(ReadTree<TBinaryFilter32>(Bytes, Root, bffNoStreamHeader).Code, 0);
    EXPECT_EQ(Other, bfrOtherID);
    EXPECT_EQ(Queue.Pushed.load(), 1);
    EXPECT_EQ(Value, 0xAB);
    EXPECT_EQ(Child.GetID(), 5u);
}

} // namespace binary32formattests
