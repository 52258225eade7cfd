// The analysis, auto-label and id-localising passes: TAnalyseFilter with its tally TResultAnaFilter,
// TBlockFilterAutoLabel and TBlockFilterIDLocalizer.
#pragma once

#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Passes/CastCache.h"
#include "VAQData/Passes/PassFilter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Vaqutil_ns {
class TSRWLock;
}

namespace Bo_ns {

class IBBaseContainer;
class IBOBaseVector;
class TBBaseStringIntf;

// The tally of an analysis walk, 22 words:
//  0 sub-blocks begun, 1 objects (the filter's object count), 2 named places without an object,
//  3 containers with elements, 4 empty containers handed over without an ID (visited), 5 empty
//  containers handed over with an ID (not visited), 6 string values, 7 other value objects,
//  8/9/10/11 8-, 16-, 32- and 64-bit numbers, 12 floating-point numbers, 13 streams, 14 their bytes,
//  15 characters of the string values, 16 stream bytes of the other value objects, 17 properties,
//  18-19 the walk's duration (low word first, in the units of the clock), 20-21 zero.
struct TResultAnaFilter {
    std::array<uint32_t, 22> Words{};

    uint32_t& operator[](size_t Index) { return Words[Index]; }
    uint32_t operator[](size_t Index) const { return Words[Index]; }
    uint64_t Duration() const noexcept { return uint64_t(Words[18]) | (uint64_t(Words[19]) << 32); }
    // Objects, containers with elements and visited empty containers.
    uint32_t ObjectsTotal() const noexcept { return Words[1] + Words[3] + Words[4]; }
};

// Counts the objects, values and bytes of a tree and times the walk. Counts only in the write
// state; the duration is recorded in every state. Marks its walk with the flag 0x400.
class TAnalyseFilter : public TPassFilter {
public:
    static constexpr uint32_t AnalysisFlag = 0x400;
    using TClock = std::function<int64_t()>;

    // Without a clock the log engine's time stamps.
    explicit TAnalyseFilter(int32_t State = bfsWriting, TClock Clock = nullptr);

    UnicodeString GetFilterName() override { return u"TAnalyseFilter"; }
    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    // Copies the tally; word 1 becomes the object count.
    void GetResultCopy(TResultAnaFilter& Result) const;

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t*, uint8_t&) override { return Count(8); }
    int16_t DoIO(const char16_t*, uint16_t&) override { return Count(9); }
    int16_t DoIO(const char16_t*, uint32_t&) override { return Count(10); }
    int16_t DoIO(const char16_t*, int8_t&) override { return Count(8); }
    int16_t DoIO(const char16_t*, char16_t&) override { return Count(9); }
    int16_t DoIO(const char16_t*, int16_t&) override { return Count(9); }
    int16_t DoIO(const char16_t*, int32_t&) override { return Count(10); }
    int16_t DoIO(const char16_t*, int64_t&) override { return Count(11); }
    int16_t DoIO(const char16_t*, double&) override { return Count(12); }
    int16_t DoIO(const char16_t*, bool&) override { return Count(8); }
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override;
    // Properties are counted, not visited: one per property handed over.
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;

private:
    bool Counting() const noexcept { return FState == bfsWriting; }
    int16_t Count(size_t Word) {
        if (Counting())
            ++FTally[Word];
        return GetResult();
    }

    // The elements of the vectors being walked are requested from memory a few elements before
    // the walk reaches them: taking each child's lock waits for the child's memory, so the next
    // children's memory is on its way while the current one is counted. One record per vector on
    // the way down; its elements are read a window at a time under the vector's lock, which the
    // walk holds.
    struct TAhead {
        TAhead(IBOBaseVector* AVector, uint32_t ADepth) : Vector(AVector), Depth(ADepth) {}
        IBOBaseVector* Vector;
        uint32_t Depth;  // the walk depth at which the vector hands over its elements
        size_t Next = 0; // index of the next element to request
        size_t WindowStart = 0;
        size_t WindowCount = 0;
        std::array<IBlockObject*, 32> Window{};
    };
    void BeginAhead(IBOBaseVector* Vector);
    // Requests the innermost vector's next element.
    void FetchNext() {
        TAhead& Ahead = FAhead.back();
        if (Ahead.Next - Ahead.WindowStart < Ahead.WindowCount || Refill(Ahead))
            Prefetch(Ahead.Window[Ahead.Next++ - Ahead.WindowStart]);
    }
    // Reads the next window of the vector; false after its last element.
    static bool Refill(TAhead& Ahead);
    // A block object's lock comes first and its interface right after it.
    static constexpr uintptr_t LockBytes = 24;
    // Requests the memory of a block object: the line of its lock, for writing, as the lock is
    // taken, and the four lines after it, where a small object's values lie.
    static void Prefetch(const IBlockObject* Object) {
        const uintptr_t Start = reinterpret_cast<uintptr_t>(Object) - LockBytes;
#if defined(__x86_64__)
        // The write form; processors without it take it as a no-op.
        asm volatile("prefetchw (%0)" : : "r"(Start));
#else
        __builtin_prefetch(reinterpret_cast<const void*>(Start), 1);
#endif
        // Kept a loop: unrolled into back-to-back requests, the walk measured no faster than
        // without them; as a loop it took 40% less time.
#pragma GCC unroll 1
        for (uintptr_t Line = 1; Line < 5; ++Line)
            __builtin_prefetch(reinterpret_cast<const void*>(Start + Line * 64));
    }

    TResultAnaFilter FTally;
    TClock FClock;
    std::vector<TAhead> FAhead;
    uint32_t FDepth = 0; // objects being visited, the root not counted
    // The walk meets few kinds of objects and values many times: where their lock, container and
    // text parts lie is looked up once per kind.
    TCastCache<Vaqutil_ns::TSRWLock, IBlockObject, 256> FLockCast;
    TCastCache<IBBaseContainer, IBlockObject, 256> FContainerCast;
    TCastCache<IBOBaseVector, IBlockObject, 64> FVectorCast;
    TCastCache<TBBaseStringIntf, IBlockValue, 64> FTextCast;
};

// A pass that hands every value of a tree, held by a property or streamed, to VisitValue and
// walks into named objects; it acts in the write state only. The texts name the derived pass in
// the guards around the walk and each object's stream operation.
class TValueVisitPass : public TPassFilter {
public:
    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;

protected:
    TValueVisitPass(int32_t State, int32_t FilterType, const char* WriteText, const char* NamedBOText)
        : TPassFilter(State, bffPass, FilterType), FWriteText(WriteText), FNamedBOText(NamedBOText) {}
    virtual void VisitValue(IVAQClass* Value) = 0;

private:
    const char* FWriteText;
    const char* FNamedBOText;
};

// Lets every string value and object-valued property of a tree renew the label of its owner: an
// owner whose edit flags carry 0x1 reads its label and sets it again. Acts in the write state.
class TBlockFilterAutoLabel : public TValueVisitPass {
public:
    explicit TBlockFilterAutoLabel(int32_t State = bfsWriting);

    UnicodeString GetFilterName() override { return u"FataValidationFilter"; }

protected:
    // Renews the label of a text's owner whose edit flags hold 0x1.
    void VisitValue(IVAQClass* Value) override;
};

// Makes every id value of a tree localise itself (IIDLocalize): the first operation, or with the
// mode flag the second, each without a localiser. Acts in the write state.
class TBlockFilterIDLocalizer : public TValueVisitPass {
public:
    TBlockFilterIDLocalizer(int32_t State = bfsWriting, bool Mode = false);

    UnicodeString GetFilterName() override { return u"IDLocalizer Filter"; }
    TVAQResultInfos& GetResultInfos() noexcept { return FResults; }

protected:
    void VisitValue(IVAQClass* Value) override;

private:
    TVAQResultInfos FResults;
    bool FMode;
};

} // namespace Bo_ns
