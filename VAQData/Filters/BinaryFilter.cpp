// The binary block form: block headers and footers, values, child blocks, compressed sub-objects, root read and write.
#include "VAQData/Filters/BinaryFilter.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQByteOrder.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace Bo_ns {

using namespace Vaqinfo_ns;

namespace {

// The run offered to values with a stored length: the two-byte length field and the 65,535 bytes
// it can count. One value at a time per thread.
uint8_t* ValueRun(uint32_t& Size) {
    thread_local std::vector<uint8_t> Run(2 + 65535);
    Size = static_cast<uint32_t>(Run.size());
    return Run.data();
}

// The level compressed sub-objects are deflated with.
constexpr int PackLevel = 1;

// One deflate and one inflate stream per thread, set up on first use and reset before each later
// one: setting a stream up costs far more than packing a small sub-object. A reset stream yields
// the same bytes as a new one. The streams are released when the thread ends.
class TZStreams {
public:
    TZStreams() = default;
    TZStreams(const TZStreams&) = delete;
    TZStreams& operator=(const TZStreams&) = delete;
    ~TZStreams() {
        if (FDeflating)
            deflateEnd(&FDeflate);
        if (FInflating)
            inflateEnd(&FInflate);
    }

    // The deflate stream ready for new input, or nullptr when it cannot be set up.
    z_stream* Deflater() {
        if (FDeflating && deflateReset(&FDeflate) != Z_OK) {
            deflateEnd(&FDeflate);
            FDeflating = false;
        }
        if (!FDeflating) {
            FDeflate = z_stream{};
            FDeflating = deflateInit(&FDeflate, PackLevel) == Z_OK;
        }
        return FDeflating ? &FDeflate : nullptr;
    }

    // The inflate stream ready for new input, or nullptr when it cannot be set up.
    z_stream* Inflater() {
        if (FInflating && inflateReset(&FInflate) != Z_OK) {
            inflateEnd(&FInflate);
            FInflating = false;
        }
        if (!FInflating) {
            FInflate = z_stream{};
            FInflating = inflateInit(&FInflate) == Z_OK;
        }
        return FInflating ? &FInflate : nullptr;
    }

private:
    z_stream FDeflate{};
    z_stream FInflate{};
    bool FDeflating = false;
    bool FInflating = false;
};

TZStreams& ZStreams() {
    thread_local TZStreams Streams;
    return Streams;
}

// Deflates Size bytes of Source into Dest, which holds DestSize bytes; on success DestSize is set
// to the bytes written. Feeds the stream in the same steps as zlib's one-call compression, so the
// bytes are the same as that call's.
int Pack(Bytef* Dest, uLongf& DestSize, const Bytef* Source, uLong Size) {
    z_stream* Z = ZStreams().Deflater();
    if (Z == nullptr)
        return Z_MEM_ERROR;
    constexpr uInt Step = static_cast<uInt>(-1);
    uLong OutLeft = DestSize;
    uLong InLeft = Size;
    DestSize = 0;
    Z->next_out = Dest;
    Z->avail_out = 0;
    Z->next_in = const_cast<Bytef*>(Source);
    Z->avail_in = 0;
    int Result = Z_OK;
    do {
        if (Z->avail_out == 0) {
            Z->avail_out = OutLeft > Step ? Step : static_cast<uInt>(OutLeft);
            OutLeft -= Z->avail_out;
        }
        if (Z->avail_in == 0) {
            Z->avail_in = InLeft > Step ? Step : static_cast<uInt>(InLeft);
            InLeft -= Z->avail_in;
        }
        Result = deflate(Z, InLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    } while (Result == Z_OK);
    DestSize = Z->total_out;
    return Result == Z_STREAM_END ? Z_OK : Result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TBinaryFilter::TBinaryFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBlockFilterBase(Stream, Flags, Version) {
    FFilterType = 2;
    FOwnBounds = true;
    FDirect = DirectStream(Stream);
}

TBinaryFilter::TBinaryFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBlockFilterBase(FileName, Flags, Version) {
    FFilterType = 2;
    FOwnBounds = true;
}

TBinaryFilter::TBinaryFilter(TBinaryFilter* Parent) : TBlockFilterBase(Parent) {
    FFilterType = 2;
    FDirect = Parent->FDirect;
    FReadableEnd = Parent->FReadableEnd;
    FParentEnd = Parent->ContentEnd();
}

TBinaryFilter::TBinaryFilter(TBinaryFilter* Parent, Platform::TStream* Stream, uint32_t Flags)
    : TBlockFilterBase(Parent, Stream, Flags) {
    FFilterType = 2;
    FOwnBounds = true;
    FDirect = DirectStream(Stream);
    const int64_t Size = Stream != nullptr ? Stream->Size() : 0;
    FBlockSize = static_cast<uint32_t>(Size);
    FReadableEnd = Size;
    FParentEnd = Size;
}

TBinaryFilter::~TBinaryFilter() {
    if (FParent == nullptr && FState == bfsWriting && (FFlags & bffContinued) != 0 && FStream != nullptr) {
        try {
            AppendStreamCRC(*FStream);
        } catch (const std::exception& Error) {
            VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR, u"TBinaryFilter: the CRC trailer could not be appended: %s",
                   UnicodeString::FromUtf8(Error.what()));
        }
    }
}

TVAQMemoryStream* TBinaryFilter::DirectStream(Platform::TStream* Stream) noexcept {
    // A derived stream may read or write in its own way: only the plain class is used directly.
    return Stream != nullptr && typeid(*Stream) == typeid(TVAQMemoryStream) ? static_cast<TVAQMemoryStream*>(Stream)
                                                                            : nullptr;
}

int64_t TBinaryFilter::ContentEnd() const noexcept {
    if (FOwnBounds)
        return FReadableEnd;
    return std::min<int64_t>(FBlockStart + FBlockSize, FReadableEnd);
}

// ---------------------------------------------------------------------------------------------
// Bytes

bool TBinaryFilter::MayReadChecked(uint32_t Count) {
    if (FResult >= bfrFirstError || Count == 0 || FResult == bfrMissing)
        return false;
    if (FResult == bfrBlockEnd) {
        SetResult(bfrMissing, u"");
        return false;
    }
    const int64_t End = StreamPosition() + Count - FBlockStart;
    if (End > static_cast<int64_t>(FBlockSize)) {
        if (FBlockSize != 0) {
            SetResult(bfrOverlap, u"");
        } else if (FListMode) {
            FListMode = false;
            SetResult(bfrListEnd, u"");
        } else {
            SetResult(bfrMissing, u"");
        }
        return false;
    }
    if (End == static_cast<int64_t>(FBlockSize))
        SetResult(bfrBlockEnd, u"");
    return true;
}

void TBinaryFilter::ReportShortRead(uint32_t Count, int64_t Got) {
    SetResult(bfrFileTooShort, u"");
    VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
           u"TBinaryFilter::ReadStream Error: File Too Short - could not read as much as the promoted Size(%i) "
           u"read-Size(%i)\n%s",
           static_cast<int>(Count), static_cast<int>(Got), VAQDebug_GetStackDump());
}

const uint8_t* TBinaryFilter::StreamMemory(int64_t& Size) const noexcept {
    if (FDirect != nullptr) {
        Size = FDirect->Size();
        return static_cast<const uint8_t*>(FDirect->Memory());
    }
    if (FStream != nullptr && typeid(*FStream) == typeid(Platform::TMemoryStream)) {
        auto* Stream = static_cast<Platform::TMemoryStream*>(FStream);
        Size = Stream->Size();
        return static_cast<const uint8_t*>(Stream->Memory());
    }
    Size = 0;
    return nullptr;
}

const uint8_t* TBinaryFilter::ReadInPlace(uint32_t Count, std::vector<uint8_t>& Spare) {
    int64_t Size = 0;
    const uint8_t* Memory = StreamMemory(Size);
    if (Memory != nullptr) {
        const int64_t Position = StreamPosition();
        if (Position >= 0 && Position <= Size && int64_t{Count} <= Size - Position) {
            if (!MayRead(Count))
                return nullptr;
            StreamSeek(Position + Count);
            return Memory + Position;
        }
    }
    // Not in memory, or not all there: ReadStream reads what there is and reports the rest.
    Spare.resize(Count);
    return ReadStream(Spare.data(), Count) ? Spare.data() : nullptr;
}

void TBinaryFilter::GrowDirect(int64_t End) {
    const int64_t Capacity = FDirect->GetCapacity();
    // Never below the size: a position moved back keeps every byte already written.
    const int64_t Wanted = std::max({End, Capacity + Capacity / 2, FDirect->Size()});
    try {
        FDirect->SetCapacity(Wanted);
    } catch (const Platform::EStreamError&) {
        // No memory for the margin: the write itself asks for what it needs and reports the failure.
        if (Wanted == End)
            throw;
    }
}

void TBinaryFilter::WriteStream(const void* Buffer, uint32_t Count) {
    if (FResult < bfrFirstError && Count > 0) {
        if (FDirect != nullptr) {
            MakeRoom(Count);
            FDirect->WriteDirect(Buffer, Count);
        } else {
            FStream->WriteBuffer(Buffer, Count);
        }
    }
}

bool TBinaryFilter::DoIOBytes(void* Buffer, uint32_t Count) {
    if (FState == bfsReading)
        return ReadStream(Buffer, Count);
    if (FState == bfsWriting) {
        WriteStream(Buffer, Count);
        return FResult < bfrFirstError;
    }
    return false;
}

bool TBinaryFilter::DoIOSwapped(void* Buffer, uint32_t Count) {
    uint8_t Bytes[8];
    std::memcpy(Bytes, Buffer, Count);
    Vaqutil_ns::ReverseBytes(Bytes, Count);
    const bool Done = DoIOBytes(Bytes, Count);
    // The caller's value changes only when it was read whole.
    if (Done && FState == bfsReading) {
        Vaqutil_ns::ReverseBytes(Bytes, Count);
        std::memcpy(Buffer, Bytes, Count);
    }
    return Done;
}

// ---------------------------------------------------------------------------------------------
// Values

int16_t TBinaryFilter::Typed(const char16_t* Name, void* Value, uint32_t Count) {
    FValueName = Name;
    if (Count == 1) {
        uint8_t Byte;
        std::memcpy(&Byte, Value, 1);
        if (DoIOBytes(&Byte, 1) && FState == bfsReading)
            std::memcpy(Value, &Byte, 1);
    } else {
        DoIOSwapped(Value, Count);
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TBinaryFilter::DoIO(const char16_t* Name, bool& Value) {
    FValueName = Name;
    uint8_t Byte = Value ? 1 : 0;
    if (DoIOBytes(&Byte, 1) && FState == bfsReading)
        Value = Byte != 0;
    FValueName = nullptr;
    return FResult;
}

int16_t TBinaryFilter::DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) {
    FValueName = Name;
    const bool Wide = (FFlags & bffWideStrings) != 0;
    const bool Reading = FState == bfsReading;
    uint32_t RunSize = 0;
    uint8_t* Run = ValueRun(RunSize);
    uint8_t Status = 0;
    uint8_t* Buffer = Value.LockIOBuffer(this, Wide, &Status, Run, RunSize);
    bool Complete = false;
    try {
        if (Key == nullptr || FSerialized == nullptr || FSerialized->Insert(Key)) {
            const int32_t Size = Value.GetIOSize(this, Wide);
            if (Size >= 0) {
                Complete = DoIOBytes(Buffer, static_cast<uint32_t>(Size));
            } else {
                const uint32_t LengthBytes = Value.HasWordLength() ? 2 : 1;
                if (FState == bfsWriting) {
                    const uint32_t Count = LengthBytes == 2 ? (uint32_t{Buffer[0]} << 8 | Buffer[1]) : Buffer[0];
                    WriteStream(Buffer, LengthBytes + Count);
                    Complete = FResult < bfrFirstError;
                } else if (Reading) {
                    uint8_t Length[2] = {};
                    uint32_t Count = 0;
                    if (ReadStream(Length, LengthBytes)) {
                        Count = LengthBytes == 2 ? (uint32_t{Length[0]} << 8 | Length[1]) : Length[0];
                        // The run holds the largest count the field can give; the block bounds the read.
                        Complete = Count == 0 || ReadStream(Buffer + LengthBytes, Count);
                    }
                    if (!Complete)
                        Count = 0;
                    if (LengthBytes == 2) {
                        Buffer[0] = static_cast<uint8_t>(Count >> 8);
                        Buffer[1] = static_cast<uint8_t>(Count);
                    } else {
                        Buffer[0] = static_cast<uint8_t>(Count);
                    }
                }
            }
        }
    } catch (...) {
        Value.UnlockIOBuffer(this, Wide, Status, false, Buffer);
        FValueName = nullptr;
        throw;
    }
    Value.UnlockIOBuffer(this, Wide, Status, Reading && Complete, Buffer);
    FValueName = nullptr;
    return FResult;
}

int16_t TBinaryFilter::DoIO(const char16_t* Name, Platform::TStream* Stream) {
    FValueName = Name;
    if (Stream != nullptr && FState == bfsWriting) {
        const int64_t Size = Stream->Size();
        std::vector<uint8_t> Bytes(static_cast<size_t>(std::max<int64_t>(Size, 0)));
        Stream->SetPosition(0);
        if (!Bytes.empty())
            Stream->ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        if (Bytes.size() > 0xFFFFFFFFu)
            SetResult(bfrBlockTooLarge, Name);
        else
            WriteStream(Bytes.data(), static_cast<uint32_t>(Bytes.size()));
    } else if (Stream != nullptr && FState == bfsReading && FBlockSize != 0 && FResult < bfrFirstError) {
        // Only what is left of the current block.
        const int64_t Rest = FBlockStart + FBlockSize - StreamPosition();
        if (Rest > 0 && Rest <= 0xFFFFFFFF && DirectStream(Stream) != nullptr &&
            StreamPosition() + Rest <= ContentEnd()) {
            // A plain memory stream takes the bytes in place, without a copy in between.
            TVAQMemoryStream* Target = DirectStream(Stream);
            Target->SetPosition(0);
            Target->SetSize(Rest);
            if (ReadStream(Target->Memory(), static_cast<uint32_t>(Rest)))
                Target->SetPosition(0);
        } else if (Rest > 0) {
            std::vector<uint8_t> Bytes(static_cast<size_t>(Rest));
            if (ReadStream(Bytes.data(), static_cast<uint32_t>(Rest))) {
                Stream->SetSize(0);
                Stream->SetPosition(0);
                Stream->WriteBuffer(Bytes.data(), Rest);
                Stream->SetPosition(0);
            }
        }
    }
    FValueName = nullptr;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void TBinaryFilter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                                  bool CheckID, int32_t AnnouncedSize, bool Large) {
    if (FState == bfsReading && FResult < bfrFirstError) {
        if (StreamPosition() >= ContentEnd() || FResult == bfrBlockEnd) {
            if (FListMode) {
                FListMode = false;
                SetResult(bfrListEnd, u"");
            } else {
                SetResult(CheckID ? bfrBlockEnd : bfrMissing, u"");
            }
        }
    }
    TBinaryFilter* Sub = CreateSubFilter();
    SubFilter = Sub;
    PrepareSubFilter(Sub, Name);
    if (FResult == bfrOK)
        Sub->DoBlockHeader(Name, ID, Option, CheckID, AnnouncedSize, Large);
}

void TBinaryFilter::DoBlockHeader(const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                                  int32_t AnnouncedSize, bool Large) {
    FBlockName = Name != nullptr ? Name : u"";
    FLarge = Large;
    const int64_t Position = StreamPosition();
    if ((*Option & 0x1) != 0) {
        FNoHeader = true;
        FBlockStart = Position;
        if (FState == bfsReading) {
            const int64_t Room = FParentEnd - Position;
            if (AnnouncedSize >= 0 && AnnouncedSize > Room) {
                SetResult(bfrFileTooShort, FBlockName.c_str());
                FBlockSize = 0;
            } else {
                FBlockSize = static_cast<uint32_t>(AnnouncedSize >= 0 ? AnnouncedSize : std::max<int64_t>(Room, 0));
            }
        } else {
            FBlockSize = AnnouncedSize >= 0 ? static_cast<uint32_t>(AnnouncedSize) : 0;
        }
        return;
    }
    if (FState == bfsWriting) {
        const uint32_t Bits = IDFieldBits();
        const uint32_t Mask = Bits >= 32 ? 0xFFFFFFFFu : (1u << Bits) - 1;
        if (static_cast<uint32_t>(*ID) > Mask)
            VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_WARN,
                   u"%s::DoBlockHeader Warning: ID %u of block \"%s\" does not fit the %u-bit ID field, written as %u",
                   GetFilterName(), static_cast<uint32_t>(*ID), FBlockName, Bits, static_cast<uint32_t>(*ID) & Mask);
        uint8_t Head[16] = {};
        uint32_t SizeAt = 0;
        const uint32_t HeadSize =
            EncodeBlockHeader(Head, static_cast<uint32_t>(*ID), *Option, AnnouncedSize < 0, SizeAt);
        const int64_t HeadStart = StreamPosition();
        WriteStream(Head, HeadSize);
        if (AnnouncedSize < 0) {
            FSizeFieldPos = HeadStart + SizeAt;
            FBlockSize = 0;
        } else {
            FSizeFieldPos = -1;
            FBlockSize = static_cast<uint32_t>(AnnouncedSize);
        }
        FBlockStart = StreamPosition();
        return;
    }
    if (FState != bfsReading)
        return;
    const uint32_t HeaderSize = static_cast<uint32_t>(GetBlockHeaderSize(AnnouncedSize));
    // The header itself must lie within the enclosing content.
    if (Position + HeaderSize > FParentEnd) {
        if (Position + HeaderSize > FReadableEnd) {
            SetResult(bfrFileTooShort, FBlockName.c_str());
            VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
                   u"%s::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")",
                   GetFilterName(), FBlockName);
        } else {
            SetResult(bfrBadHeader, FBlockName.c_str());
        }
        return;
    }
    FBlockStart = Position;
    FBlockSize = HeaderSize;
    uint8_t Head[16] = {};
    uint32_t ReadID = 0;
    uint32_t ReadOption = 0;
    uint32_t Size = 0;
    bool OptionRead = false;
    if (ReadStream(Head, HeaderSize))
        OptionRead = DecodeBlockHeader(Head, AnnouncedSize < 0, Large, ReadID, ReadOption, Size);
    if (FResult != bfrBlockEnd) {
        SetResult(bfrBadHeader, FBlockName.c_str());
        FBlockSize = 0;
        return;
    }
    if (CheckID && static_cast<int32_t>(ReadID) != *ID) {
        SetResult(bfrOtherID, u"");
        FBlockSize = 0;
        StreamSeek(Position);
        return;
    }
    FHeaderBytesRead = static_cast<int32_t>(HeaderSize);
    uint32_t BlockSize = Size;
    if (AnnouncedSize >= 0)
        BlockSize = static_cast<uint32_t>(AnnouncedSize);
    if (BlockSize != 0)
        FResult = bfrOK;
    *ID = static_cast<int32_t>(ReadID);
    if (OptionRead)
        *Option = ReadOption;
    const int64_t ContentStart = StreamPosition();
    // The content may claim no byte beyond the enclosing block or the readable end.
    if (ContentStart + static_cast<int64_t>(BlockSize) > FParentEnd) {
        SetResult(bfrFileTooShort, FBlockName.c_str());
        VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
               u"%s::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")",
               GetFilterName(), FBlockName);
        BlockSize = 0;
    }
    FBlockSize = BlockSize;
    FBlockStart = ContentStart;
}

void TBinaryFilter::DoBlockFooter(uint32_t Option) {
    const int64_t Position = StreamPosition();
    if (FNoHeader) {
        if (Position >= FBlockStart)
            FBlockSize = static_cast<uint32_t>(Position - FBlockStart);
        SetResult(bfrBlockEnd, u"");
    } else if (FState == bfsWriting) {
        const int64_t Written = Position - FBlockStart;
        if (Written > MaxBlockContent()) {
            SetResult(bfrBlockTooLarge, FBlockName.c_str());
        } else if (FSizeFieldPos < 0 && Written != static_cast<int64_t>(FBlockSize)) {
            // A block of announced size has no size field: its content must be exactly that long.
            SetResult(bfrFirstError, Platform::Format(u"Block \"%s\": %lld bytes written, %u announced", FBlockName,
                                                      static_cast<long long>(Written), FBlockSize)
                                         .c_str());
        } else if (FSizeFieldPos >= 0 && FResult < bfrFirstError) {
            PatchBlockSize(Written);
            StreamSeek(Position);
        }
        FBlockSize = static_cast<uint32_t>(std::max<int64_t>(Written, 0));
    } else if (FState == bfsReading && FResult < bfrFirstError) {
        const int64_t End = FBlockStart + FBlockSize;
        if (Position == End) {
            SetResult(bfrBlockEnd, u"");
        } else if (Position < End) {
            SetResult(bfrTooLong, FBlockName.c_str());
            StreamSeek(End);
        } else {
            // Reads are bounded by the block; never seek backwards.
            SetResult(bfrFileTooShort, FBlockName.c_str());
            VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR, u"%s::DoBlockFooter Error: File Too Short - Size beyond StreamSize",
                   GetFilterName());
        }
    }
    FBlockName.clear();
    FCurrentObject = nullptr;
}

int32_t TBinaryFilter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) {
    auto* Sub = static_cast<TBinaryFilter*>(SubFilter);
    if (Sub == nullptr)
        return 0;
    if (Sub != this)
        AddObjectCount(Sub->GetObjectCountDelta());
    if (FResult == bfrOK)
        Sub->DoBlockFooter(Option);
    // A sub-filter with a list of its own (never the root's) hands its messages over.
    if (Sub->FMessages && Sub->FMessages.get() != GetMessages()) {
        TBlockMsgVector& From = *Sub->FMessages;
        for (uint32_t I = 0; I < From.Size(); ++I)
            if (const TBlockMsg* Message = From[I])
                SetResult(Message->IOState, Message->Details.GetStringRef().c_str());
    }
    if (Sub->FResult >= bfrFirstError)
        SetResult(Sub->FResult, u"");
    if (FState == bfsReading) {
        if (FResult < bfrFirstError && StreamPosition() == FBlockStart + static_cast<int64_t>(FBlockSize)) {
            SetResult(bfrBlockEnd, u"");
            Progress();
        }
    } else if (FState == bfsWriting && Sub->GetObjectCount() != 0) {
        Progress();
    }
    const int32_t Size = static_cast<int32_t>(Sub->FBlockSize);
    if (Sub != this)
        Sub->Release();
    SubFilter = nullptr;
    return Size;
}

int16_t TBinaryFilter::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) {
    const bool Writing = FState == bfsWriting;
    const bool Reading = FState == bfsReading;
    if (Writing) {
        if (Object == nullptr)
            return FResult;
        if (ID != 0) {
            if (auto* Container = dynamic_cast<IBBaseContainer*>(Object);
                Container != nullptr && Container->Size() == 0)
                return FResult;
        }
    }
    if (Object == nullptr) {
        if (Reading && FResult < bfrFirstError)
            SetResult(bfrNoInstance, Name);
        return FResult;
    }
    Object->BeforeIO(this);
    int32_t BlockID = (Writing && ID == 0) ? static_cast<int32_t>(Object->GetID()) : ID;
    uint32_t Option = *Object->GetIOParamPtr() & 0xFFFF;
    // Whether the object's block has a header of its own (option bit 0x1 clear) is the object's,
    // never the data's: a header that claims otherwise must not turn the object headerless.
    const uint32_t OwnHeaderBit = Option & 0x1;
    const bool Large = Object->GetStateBit3();
    TBlockFilter* Sub = nullptr;
    BeginSubBlock(Sub, Name, &BlockID, &Option, Reading && ID != 0, Object->GetAnnouncedBlockSize(), Large);
    auto* Outer = static_cast<TBinaryFilter*>(Sub);
    const int16_t HeaderCode = Outer->FResult;
    bool Streamed = false;
    try {
        if (FResult == bfrOK && (HeaderCode == bfrOK || HeaderCode == bfrBlockEnd)) {
            if (Reading) {
                if (!Large) {
                    const uint16_t Read = static_cast<uint16_t>((Option & ~uint32_t{0x1}) | OwnHeaderBit);
                    Object->SetIOParam(&Read);
                }
                if ((Object->GetBlockFlags() & bofKeepID) == 0 && Object->GetID() != static_cast<uint32_t>(BlockID))
                    Object->SetID(static_cast<uint32_t>(BlockID), sidNotify);
            }
            if (HeaderCode == bfrOK) {
                const bool Compressed = (Option & 0x2) != 0 && (FFlags & bffCompressedContent) == 0;
                if (Compressed) {
                    if (InfoFormatter().GetMessageLevel() >= VAQ_LVL_DEBUG)
                        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_DEBUG, u"%s - Begin %s compressed object(%s)", ShortName(),
                               Writing ? u"write" : u"read", Name);
                    BeginCompressedBlock(Sub);
                }
                auto* Inner = static_cast<TBinaryFilter*>(Sub);
                if (!Compressed || Inner != Outer) {
                    Inner->SetCurrentObject(Object);
                    AddObjectCount(1);
                    TVAQExceptionStruct Guard(__FILE__, "TBinaryFilter::DoIONamedBO", __LINE__, "BO->DoIOObject(BF)");
                    Guard.Call([&] { Object->DoIOObject(Inner); });
                    Streamed = true;
                }
                if (Compressed && Inner != Outer) {
                    EndCompressedBlock(Sub);
                    if (InfoFormatter().GetMessageLevel() >= VAQ_LVL_DEBUG)
                        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_DEBUG, u"%s - End %s compressed object(%s)", ShortName(),
                               Writing ? u"write" : u"read", Name);
                }
            }
        }
        if (Reading && !Streamed)
            Object->ClearWithoutNotify();
    } catch (...) {
        if (Sub != Outer)
            Sub->Release();
        Outer->Release();
        throw;
    }
    EndSubBlock(Sub, Option);
    if (HeaderCode == bfrOtherID && FResult < bfrOtherID)
        return bfrOtherID;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Compressed sub-objects

void TBinaryFilter::BeginCompressedBlock(TBlockFilter*& Filter) {
    auto* Sub = static_cast<TBinaryFilter*>(Filter);
    // Written content grows by many small writes: a larger step reallocates it less often.
    auto Content = std::make_unique<TVAQMemoryStream>(Sub->FState == bfsWriting ? 65536 : 4096);
    if (Sub->FState == bfsReading) {
        if (Sub->FBlockSize == 0)
            return;
        uint32_t Length = 0;
        if (!Sub->DoIOSwapped(&Length, 4))
            return;
        const uint32_t Packed = Sub->FBlockSize - 4;
        if (Length > MaxInflatedLength || uint64_t{Length} > uint64_t{MaxInflateRatio} * Packed) {
            Sub->SetResult(
                bfrFirstError,
                Platform::Format(u"Compressed block: stated length %u is out of bounds for %u compressed bytes", Length,
                                 Packed)
                    .c_str());
            return;
        }
        std::vector<uint8_t> Copy;
        const uint8_t* Bytes = nullptr;
        if (Packed > 0 && (Bytes = Sub->ReadInPlace(Packed, Copy)) == nullptr)
            return;
        Content->SetSizeForOverwrite(Length); // inflated whole below, or dropped
        uint8_t Spare = 0;
        z_stream* Z = ZStreams().Inflater();
        bool Done = Z != nullptr;
        if (Done) {
            Z->next_in = const_cast<Bytef*>(Bytes != nullptr ? Bytes : &Spare);
            Z->avail_in = Packed;
            Z->next_out = Length > 0 ? static_cast<Bytef*>(Content->Memory()) : &Spare;
            Z->avail_out = Length;
            const int Result = inflate(Z, Z_FINISH);
            Done = Result == Z_STREAM_END && Z->total_out == Length && Z->avail_in == 0;
        }
        if (!Done) {
            Sub->SetResult(
                bfrFirstError,
                Platform::Format(u"Compressed block: the data does not inflate to the stated length %u", Length)
                    .c_str());
            return;
        }
        Content->SetPosition(0);
    }
    TBinaryFilter* Inner = Sub->CreateContentFilter(Content.get(), Sub->FFlags | bffCompressedContent);
    Inner->FContentStream = std::move(Content);
    Filter = Inner;
}

void TBinaryFilter::EndCompressedBlock(TBlockFilter*& Filter) {
    auto* Inner = static_cast<TBinaryFilter*>(Filter);
    auto* Sub = static_cast<TBinaryFilter*>(Inner->FParent);
    Filter = Sub;
    if (Sub->FState == bfsWriting && Inner->FResult < bfrFirstError) {
        auto* Content = static_cast<TVAQMemoryStream*>(Inner->FContentStream.get());
        const uLong Size = static_cast<uLong>(Content->Size());
        uLongf PackedSize = compressBound(Size);
        // Written whole by the compression before it is used: no need to clear it first.
        std::unique_ptr<uint8_t[]> Packed(new uint8_t[PackedSize]);
        const uint8_t Empty = 0;
        const Bytef* Source = Size > 0 ? static_cast<const Bytef*>(Content->Memory()) : &Empty;
        if (Pack(Packed.get(), PackedSize, Source, Size) != Z_OK) {
            VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
                   u"TBinaryFilter end up compression of block failed, not all given bytes compressed!");
            Sub->SetResult(bfrFirstError, u"Compression of a block failed");
        } else {
            uint32_t Length = static_cast<uint32_t>(Size);
            Sub->DoIOSwapped(&Length, 4);
            Sub->WriteStream(Packed.get(), static_cast<uint32_t>(PackedSize));
        }
    }
    Sub->AddObjectCount(Inner->GetObjectCountDelta());
    if (Inner->FResult >= bfrFirstError) {
        Sub->SetResult(Inner->FResult, u"");
        VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR, u"BBF32::EndCompressedBlock - FAILED context(%s)", Sub->GetContext());
    }
    Inner->Release();
}

// ---------------------------------------------------------------------------------------------
// Searching

int32_t TBinaryFilter::PeekNextBlockID() {
    if (FStream == nullptr)
        return -1;
    const int64_t Position = FStream->Position();
    const uint32_t HeaderSize = static_cast<uint32_t>(GetBlockHeaderSize(-1));
    if (Position + HeaderSize > ContentEnd())
        return -1;
    uint8_t Head[16] = {};
    const int64_t Got = FStream->Read(Head, HeaderSize);
    FStream->SetPosition(Position);
    if (Got != HeaderSize)
        return -1;
    uint32_t ID = 0, Option = 0, Size = 0;
    DecodeBlockHeader(Head, true, false, ID, Option, Size);
    return static_cast<int32_t>(ID);
}

void TBinaryFilter::SkipBlock(int32_t ID, bool Large) {
    if (FStream == nullptr)
        return;
    const int64_t Position = FStream->Position();
    const int64_t End = ContentEnd();
    const uint32_t HeaderSize = static_cast<uint32_t>(GetBlockHeaderSize(-1));
    uint8_t Head[16] = {};
    if (Position + HeaderSize > End || FStream->Read(Head, HeaderSize) != HeaderSize) {
        if (Position < End)
            FStream->SetPosition(End);
        return;
    }
    uint32_t ReadID = 0, Option = 0, Size = 0;
    DecodeBlockHeader(Head, true, Large, ReadID, Option, Size);
    const uint32_t Bits = IDFieldBits();
    const uint32_t Mask = Bits >= 32 ? 0xFFFFFFFFu : (1u << Bits) - 1;
    if (ID != 0 && ReadID != (static_cast<uint32_t>(ID) & Mask)) {
        FStream->SetPosition(Position);
        return;
    }
    FStream->SetPosition(std::min(Position + HeaderSize + int64_t{Size}, End));
}

// ---------------------------------------------------------------------------------------------
// Header layout of the binary form: 8-bit ID, 8-bit BlockOption, 16-bit size.

uint32_t TBinaryFilter::EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize, uint32_t& SizeAt) {
    Out[0] = static_cast<uint8_t>(ID);
    Out[1] = static_cast<uint8_t>(Option);
    SizeAt = 2;
    if (!WithSize)
        return 2;
    Out[2] = 0;
    Out[3] = 0;
    return 4;
}

bool TBinaryFilter::DecodeBlockHeader(const uint8_t* In, bool WithSize, bool Large, uint32_t& ID, uint32_t& Option,
                                      uint32_t& Size) {
    ID = In[0];
    Option = In[1];
    Size = WithSize ? (uint32_t{In[2]} << 8 | In[3]) : 0;
    if (WithSize && Large)
        Size += Option * 65536u;
    return !Large;
}

void TBinaryFilter::PatchBlockSize(int64_t Written) {
    // A large block keeps bits 16 to 23 of its size in the BlockOption byte.
    if (FLarge) {
        const uint8_t High = static_cast<uint8_t>(Written >> 16);
        FStream->SetPosition(FSizeFieldPos - 1);
        FStream->WriteBuffer(&High, 1);
    }
    const uint8_t Size[2] = {static_cast<uint8_t>(Written >> 8), static_cast<uint8_t>(Written)};
    FStream->SetPosition(FSizeFieldPos);
    FStream->WriteBuffer(Size, 2);
}

// ---------------------------------------------------------------------------------------------
// Root

int16_t TBinaryFilter::ReadRoot(const char16_t* RootName, IBlockObject* Root) {
    FState = bfsReading;
    if (FFirstIO) {
        OpenForIO();
        if (FStream == nullptr)
            throw Platform::Exception(u"TBinaryFilter::Read: no stream");
        FResult = bfrOK;
        if ((FFlags & bffCRC) != 0 && !CheckStreamCRC(*FStream, FStream->Position()))
            SetResult(bfrCRCFailed, u"");
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    FDirect = DirectStream(FStream);
    if (FResult < bfrFirstError) {
        FReadableEnd = FStream->Size() - ((FFlags & bffCRC) != 0 ? 4 : 0);
        FBlockStart = FStream->Position();
        FBlockSize = 0;
        if ((FFlags & bffNoStreamHeader) == 0) {
            FBlockSize = BinStreamHeaderSize;
            GetFileID()->SetText(RootName != nullptr ? RootName : u"");
            if (FBlockStart + BinStreamHeaderSize > FReadableEnd) {
                SetResult(bfrFileTooShort, u"FileHeader");
                VAQLog(
                    VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
                    u"TBinaryFilter::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")",
                    u"FileHeader");
            } else {
                DoIOFileHeader();
            }
        }
    }
    if (FResult == bfrOK && FStream->Position() >= FReadableEnd) {
        // A stream without the root's block holds no tree.
        SetResult(bfrFileTooShort, RootName);
        VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_ERROR,
               u"TBinaryFilter::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")",
               RootName != nullptr ? RootName : u"");
    }
    if (FResult == bfrOK) {
        IBlockObject* Object = Root;
        DoIONamedBO(RootName, Object, 0);
        if (FResult == bfrBlockEnd)
            FResult = bfrOK;
    }
    CloseAfterIO();
    return GetWorstMessage()->IOState;
}

int16_t TBinaryFilter::WriteRoot(const char16_t* RootName, IBlockObject* Root) {
    FState = bfsWriting;
    if (FFirstIO) {
        OpenForIO();
        if (FStream == nullptr)
            throw Platform::Exception(u"TBinaryFilter::Write: no stream");
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    FDirect = DirectStream(FStream);
    if ((FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        DoIOFileHeader();
    }
    IBlockObject* Object = Root;
    DoIONamedBO(RootName, Object, 0);
    if ((FFlags & bffCRC) != 0 && (FFlags & bffContinued) == 0 && FResult < bfrFirstError)
        AppendStreamCRC(*FStream);
    CloseAfterIO();
    return GetWorstMessage()->IOState;
}

int16_t TBinaryFilter::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    const int16_t Result = ReadRoot(RootName, Root);
    if (!SkipAfterLoading && Result < bfrFirstError && Root != nullptr) {
        TOPMRunable Step;
        if (FProgressDisplay && OPMCheckAvailable())
            Step.Start(Platform::Format(u"Prepare objects in %s", RootName != nullptr ? RootName : u"UNKNOWN-BO"),
                       FObjectCount);
        TVAQExceptionStruct Guard(__FILE__, "TBinaryFilter::Read", __LINE__, "BO->DoAfterLoading(this)");
        Guard.Call([&] { Root->DoAfterLoading(this); });
        if (Step.Started())
            Step.Finish(true);
    }
    return Result;
}

int16_t TBinaryFilter::Write(const char16_t* RootName, IBlockObject* Root) {
    return WriteRoot(RootName, Root);
}

} // namespace Bo_ns
