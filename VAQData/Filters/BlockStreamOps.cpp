// The block objects' streaming, copying, comparing, debug text and after-load steps through the block filters.
#include "VAQData/Filters/BlockStreamOps.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/BlockFilterPass.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

// The two initialisation passes over one object, without a stream. The default pass (bfsInitDefaults)
// sets every streamed number, truth value and value object to zero or empty; streams and named
// sub-objects stay untouched. A sub-object handed over with an ID keeps its place too: the pointer
// handed in is not its owner (the parent's child list is, or a member of the caller), so forgetting
// it would only leave the object listed in its parent without its holder. The value pass
// (bfsInitValues) leaves the values alone and clears every named sub-object for deletion, which
// runs the value pass over it in turn and tells the data-objects provider.
class TInitFilter final : public TBlockFilterPass {
public:
    explicit TInitFilter(int32_t State) : TBlockFilterPass(State) { FFilterType = 5; }
    UnicodeString GetFilterName() override { return u"InitFilter"; }
    // Clearing a value kept in a member needs no property object.
    bool TakesDeclaredProperties() override { return true; }
    // One object, without a lock; an exception in its stream operation is logged by the guard and
    // passed on.
    int16_t Read(const char16_t*, IBlockObject* Root, bool) override {
        if (Root == nullptr)
            return GetResult();
        AddObjectCount(1);
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TInitFilter::DoIOBlock", __LINE__, "BO->DoIOObject(this)");
        return Guard.Call([&] { return Walk(Root); });
    }
    int16_t Write(const char16_t*, IBlockObject*) override { return GetResult(); }
    int16_t DoIO(const char16_t*, IBlockValue& Value, const void*) override {
        if (Defaults())
            Value.Clear();
        return bfrOK;
    }
    int16_t DoIO(const char16_t*, uint8_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, uint16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, uint32_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int8_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, char16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int32_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int64_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, double& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, bool& Value) override { return Zero(Value); }
    int16_t DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) override {
        if (!Defaults() && Object != nullptr) {
            ClearForDeletion(Object);
        }
        return bfrOK;
    }
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t*, int32_t* ID, uint32_t* Option, bool, int32_t,
                       bool) override {
        if (Defaults()) {
            if (ID != nullptr)
                *ID = 0;
            if (Option != nullptr)
                *Option = 0;
        }
        SubFilter = this;
    }

private:
    bool Defaults() const noexcept { return FState == bfsInitDefaults; }
    template <typename T>
    int16_t Zero(T& Value) {
        if (Defaults())
            Value = T{};
        return bfrOK;
    }
};

constexpr uint32_t LogErrorMsgGenCode = 0x2002;

// The filter of a block header type; null for a type without a filter in this library.
std::unique_ptr<TBlockFilter> CreateHeaderTypeFilter(uint8_t HeaderType, Platform::TStream* Stream, uint32_t Flags,
                                                     TBlockFilterVersion* Version) {
    switch (HeaderType) {
    case 0:
        return std::make_unique<TBinaryFilter>(Stream, Flags, Version);
    case 1:
        return std::make_unique<TBigBinaryFilter>(Stream, Flags, Version);
    case 2:
        return std::make_unique<TBinaryFilter32>(Stream, Flags, Version);
    default:
        return nullptr;
    }
}

// Logs the filter's most serious message after a failed read or write.
void LogFilterError(TBlockFilter& Filter) {
    TBlockMsg* Message = Filter.GetWorstMessage();
    if (Message == nullptr || Message->IOState == 0)
        Message = GetEmptyBlockMsg();
    Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"Error: %s",
                                      Message != nullptr ? Message->GetMessageText() : UnicodeString());
}

// The internal copy and compare paths: the binary32 filter, strings in their wide form so that no
// character is lost, no worker jobs.
constexpr uint32_t CopyWriteFlags = 0x14000 | bffWideStrings;
constexpr uint32_t CopyReadFlags = 0x1C000 | bffWideStrings;
constexpr uint32_t CompareFlags = 0x10001 | bffWideStrings;

// Serialises the object with the compare flags; false (and logged) when the write failed.
bool CompareBytes(IBlockObject* Object, TBlockFilterVersion* Version, std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, CompareFlags, Version);
    if (Filter.Write(u"BO", Object) >= bfrFirstError) {
        LogFilterError(Filter);
        return false;
    }
    Bytes.assign(static_cast<size_t>(Stream.Size()), 0);
    if (!Bytes.empty())
        std::memcpy(Bytes.data(), Stream.Memory(), Bytes.size());
    return true;
}

// The job that runs one child's after-load step on a worker. The caller raises the pending counter
// for it; the job lowers it when it ends, also when its step throws. A step that fails with a
// platform exception or a text thrown as exception is logged and run once more; a second failure
// goes to the queue.
class TAfterLoadCaller {
public:
    TAfterLoadCaller(std::atomic<int32_t>& Pending, IBlockObject* Child, TBlockFilter* Filter)
        : FPending(&Pending), FChild(Child), FFilter(Filter) {}

    void operator()() const {
        struct TDone {
            std::atomic<int32_t>* Counter;
            ~TDone() { Counter->fetch_sub(1); }
        } Done{FPending};
        UnicodeString Failure;
        try {
            FChild->DoAfterLoading(FFilter);
            return;
        } catch (const Platform::Exception& Error) {
            Failure = Error.Message();
        } catch (const UnicodeString& Text) {
            Failure = Text;
        }
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_THREADS | Vaqinfo_ns::VAQ_LVL_CRIT, u"Exception: %s",
                                          Failure);
        FChild->DoAfterLoading(FFilter);
    }

private:
    std::atomic<int32_t>* FPending;
    IBlockObject* FChild;
    TBlockFilter* FFilter;
};

} // namespace

void TBlockStreamOps::RunInitPass(IBlockObject* Object, int32_t State) {
    TInitFilter Pass(State);
    Pass.Read(u"", Object, true);
}

// The object's own step first, then its children's, depth-first. With bofThreadedAfterLoad and a
// filter that allows jobs, the children's steps run as one bundle of jobs on the data job queue and
// the call returns when all of them are done; otherwise, and whenever no job queue is available,
// they run on the calling thread in child order (a missing queue never skips a child's step).
void TBlockStreamOps::RunAfterLoading(TBlockObject* Object, TBlockFilter* Filter) {
    Object->UpgradeAfterRead(Filter);
    IDataJobQueue* Queue = nullptr;
    if ((Object->GetBlockFlags() & bofThreadedAfterLoad) != 0 &&
        (Filter == nullptr || (Filter->GetFlags() & bffNoJobs) == 0))
        Queue = GetDataJobQueue();
    TChildListLock::TGuard Lock(Object->GetChildListLock(), 0, "TBlockObject::DoAfterLoading");
    TBlockObjectList* Children = Object->GetChildList();
    if (Children == nullptr)
        return;
    if (Queue == nullptr) {
        for (IBlockObject* Child : *Children)
            Child->DoAfterLoading(Filter);
        return;
    }
    std::atomic<int32_t> Pending{0};
    // Leaving this scope waits for the queued jobs, also when an exception ends it: they point at
    // the counter.
    TDataJobBundle Jobs(Queue, &Pending);
    for (IBlockObject* Child : *Children) {
        Pending.fetch_add(1);
        const TAfterLoadCaller Job(Pending, Child, Filter);
        bool Queued = false;
        try {
            Queued = Jobs.Push(Job);
        } catch (...) {
            Pending.fetch_sub(1);
            throw;
        }
        if (!Queued)
            Job();
    }
}

// Equal data means equal serialisations, byte for byte: IDs, names and values all take part.
bool TBlockStreamOps::HaveEqualData(IBlockObject* Object, IBlockObject* Other, TBlockFilterVersion* Version) {
    if (Other == nullptr)
        return false;
    // Two objects that cannot be written are not known to be equal.
    std::vector<uint8_t> OtherBytes;
    std::vector<uint8_t> OwnBytes;
    return CompareBytes(Other, Version, OtherBytes) && CompareBytes(Object, Version, OwnBytes) &&
           OtherBytes == OwnBytes;
}

// The XML document of the object without stream header, as text (no byte-order mark, no terminator).
UnicodeString TBlockStreamOps::MakeDebugText(IBlockObject* Object, TBlockFilterVersion* Version) {
    return DebugXMLText(Object, Version);
}

// Creates or truncates the file; a file that cannot be created throws.
void TBlockStreamOps::WriteDebugXML(IBlockObject* Object, const UnicodeString& FileName, TBlockFilterVersion* Version) {
    Platform::TFileStream File(FileName, uint16_t(Platform::fmCreate));
    Bo_ns::WriteDebugXML(Object, File, 0, Version);
}

int16_t TBlockStreamOps::ReadBinaryBuffer(IBlockObject* Object, const void* Buffer, uint32_t Length,
                                          TBlockFilterVersion* Version) {
    const uint8_t HeaderType = Object->GetBlockHeaderType();
    Platform::TMemoryStream Stream;
    if (Buffer != nullptr && Length > 0)
        Stream.Write(Buffer, Length);
    const uint32_t Flags = HeaderType == 2 ? 0x10041u : uint32_t(bffNoStreamHeader);
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(HeaderType, &Stream, Flags, Version);
    if (!Filter)
        throw Platform::Exception(
            Platform::Format(u"TBlockObject::FromBinaryBuffer: no block filter for header type %u", HeaderType));
    return Filter->Read(u"BO", Object, false);
}

bool TBlockStreamOps::ReadFromStream(IBlockObject* Object, Platform::TStream* Stream, bool AtPosition,
                                     TBlockFilterVersion* Version, uint32_t ExtraFlags) {
    const uint8_t HeaderType = Object->GetBlockHeaderType();
    uint32_t Flags = ExtraFlags | (HeaderType == 2 ? 0x49u : 0x09u);
    if (AtPosition)
        Flags |= bffAtPosition;
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(HeaderType, Stream, Flags, Version);
    if (!Filter)
        throw Platform::Exception(
            Platform::Format(u"TBlockObject::DoStreamIO: no block filter for header type %u", HeaderType));
    if (Version != nullptr && Version->ProgressFlag) {
        if (auto* Base = dynamic_cast<TBlockFilterBase*>(Filter.get()))
            Base->SetProgressDisplay(true);
    }
    const int16_t Code = Filter->Read(Object->GetClassName().c_str(), Object, false);
    if (Code >= bfrFirstError)
        LogFilterError(*Filter);
    return Code < bfrFirstError;
}

bool TBlockStreamOps::WriteToStream(TBlockObject* Object, Platform::TStream* Stream, bool AtPosition,
                                    TBlockFilterVersion* Version) {
    const uint8_t HeaderType = Object->GetBlockHeaderType();
    uint32_t Flags = HeaderType == 2 ? 0x49u : 0x09u;
    if (AtPosition)
        Flags |= bffAtPosition;
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(HeaderType, Stream, Flags, Version);
    if (!Filter)
        return false;
    int16_t Code = bfrOK;
    {
        TBAutoLock Lock(Object, 0, "TBlockObject::ToBinaryStream");
        Code = Filter->Write(Object->GetClassName().c_str(), Object);
    }
    if (Code >= bfrFirstError)
        LogFilterError(*Filter);
    return Code < bfrFirstError;
}

void TBlockStreamOps::CopyObject(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version) {
    if (Source == nullptr || Destination == nullptr) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"IBlockObject::CopyFrom - got INVALID Source, Dest: %s",
                                          Destination != nullptr ? Destination->GetClassName()
                                                                 : UnicodeString(u"INVALID"));
        return;
    }
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, CopyWriteFlags, Version);
    struct TCopyingMark {
        IBlockObject* Source;
        IBlockObject* Destination;
        TCopyingMark(IBlockObject* S, IBlockObject* D) : Source(S), Destination(D) {
            Source->SetBlockFlags(Source->GetBlockFlags() | bofCopying);
            Destination->SetBlockFlags(Destination->GetBlockFlags() | bofCopying);
        }
        ~TCopyingMark() {
            Destination->SetBlockFlags(Destination->GetBlockFlags() & ~uint16_t(bofCopying));
            Source->SetBlockFlags(Source->GetBlockFlags() & ~uint16_t(bofCopying));
        }
    } Mark(Source, Destination);
    const int16_t Written = Filter.Write(u"BO", Source);
    if (Written >= bfrFirstError) {
        LogFilterError(Filter);
        return;
    }
    Filter.Init(&Stream, CopyReadFlags, Version);
    if (Filter.Read(u"BO", Destination, false) >= bfrFirstError)
        LogFilterError(Filter);
}

} // namespace Bo_ns
