// The binary32 block form: its block header layout on top of the binary form.
#include "VAQData/Filters/Binary32Filter.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstring>
#include <mutex>
#include <new>
#include <typeinfo>
#include <vector>

namespace Bo_ns {

namespace {

void PutU32(uint8_t* Out, uint32_t Value) {
    Out[0] = static_cast<uint8_t>(Value >> 24);
    Out[1] = static_cast<uint8_t>(Value >> 16);
    Out[2] = static_cast<uint8_t>(Value >> 8);
    Out[3] = static_cast<uint8_t>(Value);
}

uint32_t GetU32(const uint8_t* In) {
    return uint32_t{In[0]} << 24 | uint32_t{In[1]} << 16 | uint32_t{In[2]} << 8 | In[3];
}

} // namespace

TBinaryFilter32::TBinaryFilter32(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBinaryFilter(Stream, Flags, Version) {
    FFilterType = 4;
}

TBinaryFilter32::TBinaryFilter32(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBinaryFilter(FileName, Flags, Version) {
    FFilterType = 4;
}

TBinaryFilter32::TBinaryFilter32(TBinaryFilter32* Parent) : TBinaryFilter(Parent) {
    FFilterType = 4;
    // A nested block may hand its own children to read jobs again.
    FFlags &= ~uint32_t(bffNoJobs);
}

TBinaryFilter32::TBinaryFilter32(TBinaryFilter32* Parent, Platform::TStream* Stream, uint32_t Flags)
    : TBinaryFilter(Parent, Stream, Flags) {
    FFilterType = 4;
}

uint32_t TBinaryFilter32::EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize,
                                            uint32_t& SizeAt) {
    PutU32(Out, ID);
    PutU32(Out + 4, Option);
    SizeAt = 8;
    if (!WithSize)
        return 8;
    PutU32(Out + 8, 0);
    return 12;
}

bool TBinaryFilter32::DecodeBlockHeader(const uint8_t* In, bool WithSize, bool /*Large*/, uint32_t& ID,
                                        uint32_t& Option, uint32_t& Size) {
    ID = GetU32(In);
    Option = GetU32(In + 4);
    Size = WithSize ? GetU32(In + 8) : 0;
    return true;
}

void TBinaryFilter32::PatchBlockSize(int64_t Written) {
    uint8_t Size[4];
    PutU32(Size, static_cast<uint32_t>(Written));
    // The field lies in the bytes already written: a plain memory stream takes it in place.
    if (FDirect != nullptr && FSizeFieldPos >= 0 && FSizeFieldPos + 4 <= FDirect->Size()) {
        std::memcpy(static_cast<uint8_t*>(FDirect->Memory()) + FSizeFieldPos, Size, 4);
        FDirect->Seek(FSizeFieldPos + 4, Platform::soBeginning);
        return;
    }
    FStream->SetPosition(FSizeFieldPos);
    FStream->WriteBuffer(Size, 4);
}

// ---------------------------------------------------------------------------------------------
// Read jobs

struct TBinaryFilter32::TJobResults {
    std::mutex Lock;
    int16_t Worst = bfrOK;
    UnicodeString Message;

    void Fold(int16_t Code, const UnicodeString& Text) {
        std::lock_guard<std::mutex> Guard(Lock);
        if (Code > Worst) {
            Worst = Code;
            Message = Text;
        }
    }
};

// The read job's own stream: a copy of the one block the job reads, header included, taken on the
// thread that reads the source stream, so that the job depends neither on the kind of the source
// stream nor on its position.
class TBF32MemoryStream : public TVAQMemoryStream {};

// The job that reads one object's block on a worker, with a filter of its own over the block's
// stream, and folds its result code and message into the results of the filter that queued it.
// The queuing filter raises its job counter for the job; the job lowers it when it ends.
class TReadJob {
public:
    TReadJob(std::shared_ptr<TBF32MemoryStream> Bytes, uint32_t Flags, const TBlockFilterVersion& Version,
             const UnicodeString& Name, IBlockObject* Object, std::shared_ptr<TBinaryFilter32::TJobResults> Results,
             std::atomic<int32_t>& Counter)
        : FBytes(std::move(Bytes)),
          FFlags(Flags),
          FVersion(Version),
          FName(Name),
          FObject(Object),
          FResults(std::move(Results)),
          FCounter(&Counter) {}

    void operator()() const { DoTheWork(); }

    void DoTheWork() const {
        try {
            TBinaryFilter32 Filter(FBytes.get(), FFlags, &FVersion);
            const int16_t Code = Filter.Read(FName.c_str(), FObject, true);
            UnicodeString Text;
            if (const TBlockMsg* Worst = Filter.GetWorstMessage(); Worst != nullptr && Code >= bfrWarning)
                Text = Worst->Details.GetStringRef();
            FResults->Fold(Code, Text);
        } catch (const std::exception& Error) {
            FResults->Fold(bfrFirstError, Platform::Format(u"Read job of \"%s\" failed: %s", FName,
                                                           UnicodeString::FromUtf8(Error.what())));
        } catch (...) {
            FResults->Fold(bfrFirstError, Platform::Format(u"Read job of \"%s\" failed", FName));
        }
        FCounter->fetch_sub(1);
    }

private:
    std::shared_ptr<TBF32MemoryStream> FBytes;
    uint32_t FFlags;
    TBlockFilterVersion FVersion;
    UnicodeString FName;
    IBlockObject* FObject;
    std::shared_ptr<TBinaryFilter32::TJobResults> FResults;
    std::atomic<int32_t>* FCounter;
};

TBinaryFilter32::~TBinaryFilter32() {
    if (FJobQueue != nullptr && FBundle != 0)
        FJobQueue->WaitForBundle(FBundle, &FJobCount);
}

// ---------------------------------------------------------------------------------------------
// Sub-filters

TBinaryFilter* TBinaryFilter32::CreateSubFilter() {
    // A derived form makes sub-filters of its own class elsewhere; only this class recycles.
    if (typeid(*this) != typeid(TBinaryFilter32))
        return new TBinaryFilter32(this);
    TBinaryFilter32* Holder = FRecyclable ? FSpareHolder : this;
    TBinaryFilter32* Sub = Holder->FCache.Make(this);
    Sub->FRecyclable = true;
    Sub->FSpareHolder = Holder;
    Holder->FCache.TakeName(Sub->FBlockName);
    return Sub;
}

void TBinaryFilter32::Release() {
    // Only a sub-filter of exactly this class made by a filter of exactly this class gives its
    // memory back: the holder builds the next one of this class in it.
    TBinaryFilter32* Holder = FRecyclable ? FSpareHolder : nullptr;
    if (Holder == nullptr) {
        delete this;
        return;
    }
    Holder->FCache.KeepName(std::move(FBlockName));
    Holder->FCache.Keep(this);
}

void TBinaryFilter32::JoinJobs() {
    if (FJobQueue == nullptr || FBundle == 0)
        return;
    FJobQueue->WaitForBundle(FBundle, &FJobCount);
    int16_t Worst = bfrOK;
    UnicodeString Message;
    {
        std::lock_guard<std::mutex> Guard(FJobResults->Lock);
        Worst = FJobResults->Worst;
        Message = FJobResults->Message;
        FJobResults->Worst = bfrOK;
        FJobResults->Message.clear();
    }
    if (Worst >= bfrWarning && Worst > FResult)
        SetResult(Worst, Message.c_str());
}

bool TBinaryFilter32::QueueReadJob(const char16_t* Name, IBlockObject* Object, int32_t ID) {
    IDataJobQueue* Queue = FJobQueue != nullptr ? FJobQueue : GetDataJobQueue();
    if (Queue == nullptr || FStream == nullptr || (*Object->GetIOParamPtr() & 0x1) != 0 ||
        Object->GetAnnouncedBlockSize() >= 0)
        return false;
    // Only a block with a full header, the expected ID and a content inside the current block;
    // the single-threaded path reports anything else.
    const int64_t Position = StreamPosition();
    const int64_t End = ContentEnd();
    if (Position + 12 > End)
        return false;
    uint8_t Head[12] = {};
    const int64_t Got = FDirect != nullptr ? FDirect->ReadDirect(Head, 12) : FStream->Read(Head, 12);
    StreamSeek(Position);
    if (Got != 12)
        return false;
    uint32_t ReadID = 0, Option = 0, Size = 0;
    DecodeBlockHeader(Head, true, false, ReadID, Option, Size);
    const int64_t Total = 12 + int64_t{Size};
    if ((ID != 0 && ReadID != static_cast<uint32_t>(ID)) || Size == 0 || Position + Total > End)
        return false;
    auto Bytes = std::make_shared<TBF32MemoryStream>();
    Bytes->SetSize(Total);
    if (FStream->Read(Bytes->Memory(), Total) != Total) {
        StreamSeek(Position);
        return false;
    }
    // The ID may reorder the parent's children: set it here, on the thread that owns the parent.
    if ((Object->GetBlockFlags() & bofKeepID) == 0 && Object->GetID() != ReadID)
        Object->SetID(ReadID, sidNotify);
    if (FBundle == 0) {
        FJobQueue = Queue;
        FBundle = Queue->NewBundle();
        FJobResults = std::make_shared<TJobResults>();
    }
    const uint32_t JobFlags =
        (FFlags & ~uint32_t(bffCRC | bffContinued | bffAtPosition)) | bffNoStreamHeader | bffNoJobs;
    const TReadJob Job(Bytes, JobFlags, *GetVersion(), Name != nullptr ? Name : u"", Object, FJobResults, FJobCount);
    FJobCount.fetch_add(1);
    if (!FJobQueue->Push(FBundle, Job))
        Job();
    return true;
}

int16_t TBinaryFilter32::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) {
    // A root filter never queues: Read returns only with the whole tree read.
    const bool JobAllowed = FState == bfsReading && Object != nullptr && FParent != nullptr && FResult == bfrOK &&
                            (FFlags & bffNoJobs) == 0 && (Object->GetBlockFlags() & BlockFlagReadJob) != 0;
    if (!JobAllowed || !QueueReadJob(Name, Object, ID))
        return TBinaryFilter::DoIONamedBO(Name, Object, ID);
    AddObjectCount(1);
    if (StreamPosition() == ContentEnd())
        SetResult(bfrBlockEnd, u"");
    return FResult;
}

int32_t TBinaryFilter32::EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) {
    // Every sub-filter of this form is one of its own (CreateSubFilter).
    if (auto* Sub = static_cast<TBinaryFilter32*>(SubFilter); Sub != nullptr && Sub != this && Sub->FBundle != 0)
        Sub->JoinJobs();
    return TBinaryFilter::EndSubBlock(SubFilter, Option);
}

void TBinaryFilter32::EndCompressedBlock(TBlockFilter*& Filter) {
    // The content filter is one of this form (CreateContentFilter).
    if (auto* Inner = static_cast<TBinaryFilter32*>(Filter); Inner != nullptr && Inner->FBundle != 0)
        Inner->JoinJobs();
    TBinaryFilter::EndCompressedBlock(Filter);
}

bool TBinaryFilter32::GetCurrentBOStream(Platform::TStream* Target, int32_t FilterKind, bool WithHeader) {
    if (FilterKind != 4)
        return false;
    if (FResult != bfrOK && FResult != bfrBlockEnd) {
        TBlockMsg* Worst = GetWorstMessage();
        VAQLog(0x2002, u"BBF32::GetCurrentBOStream - FAILED, invalid IOState(%s) conext(%s) stream-size/pos(%lli/%lli)",
               Worst != nullptr && Worst->IOState != 0 ? Platform::Format(u"%d", static_cast<int32_t>(Worst->IOState))
                                                       : UnicodeString(u"UNKNOWN"),
               GetContext(), static_cast<long long>(FStream != nullptr ? FStream->Size() : -1),
               static_cast<long long>(FStream != nullptr ? StreamPosition() : -1));
        return false;
    }
    if (Target == nullptr || FStream == nullptr)
        return false;
    const int64_t Header = WithHeader && !FNoHeader && FHeaderBytesRead > 0 ? FHeaderBytesRead : 0;
    const int64_t Start = FBlockStart - Header;
    const int64_t Length = static_cast<int64_t>(FBlockSize) + Header;
    if (Start < 0 || Start + Length > FStream->Size())
        return false;
    if (Length == 0)
        return true;
    // From a stream in memory the bytes are written as they lie there, unless the target is that
    // stream (its growth would move them).
    int64_t Size = 0;
    if (const uint8_t* Memory = StreamMemory(Size); Memory != nullptr && Target != FStream)
        return Target->Write(Memory + Start, Length) == Length;
    const int64_t Kept = StreamPosition();
    std::vector<uint8_t> Bytes(static_cast<size_t>(Length));
    StreamSeek(Start);
    const int64_t Read = Length > 0 ? FStream->Read(Bytes.data(), Length) : 0;
    StreamSeek(Kept);
    return Read == Length && (Length == 0 || Target->Write(Bytes.data(), Length) == Length);
}

} // namespace Bo_ns
