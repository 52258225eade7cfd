// TBinaryFilter: reads and writes a tree of block objects as the compact big-endian binary block form, with compressed
// sub-objects.
#pragma once

#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQUtil/VAQByteOrder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Bo_ns {

// Limits of a compressed sub-object's stated uncompressed length: an absolute cap and a cap
// relative to the compressed bytes (deflate cannot expand more than about 1032 times).
constexpr uint32_t MaxInflatedLength = 256u * 1024u * 1024u;
constexpr uint32_t MaxInflateRatio = 1032;

// The binary block form: an optional file header, the root object's block with the blocks of its
// children nested inside, an optional CRC-32 trailer. A block header is an 8-bit ID, an 8-bit
// BlockOption and, unless announced, a 16-bit content size (a large block keeps bits 16 to 23 of
// its size in the BlockOption byte). Values carry no names, only their bytes, big-endian.
//
// Reading never trusts a size: every block must lie within its parent's block and the readable
// end of the stream, every value within its block, and a compressed block's stated length is
// capped and must match what inflation gives.
class TBinaryFilter : public TBlockFilterBase {
public:
    TBinaryFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    TBinaryFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    explicit TBinaryFilter(TBinaryFilter* Parent);
    // Over another stream (compressed content): the whole stream is the block.
    TBinaryFilter(TBinaryFilter* Parent, Platform::TStream* Stream, uint32_t Flags);
    // A root writer with bffContinued appends the CRC trailer here.
    ~TBinaryFilter() override;

    UnicodeString GetFilterName() override { return u"TBinaryFilter"; }
    // A stream needs no property object to read or write a value kept in a member.
    bool TakesDeclaredProperties() override { return GetState() == bfsReading || GetState() == bfsWriting; }
    void Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) override {
        TBlockFilterBase::Init(Stream, Flags, Version);
        FDirect = DirectStream(Stream);
    }
    int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) override;
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override { return Typed(Name, &Value, 1); }
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override { return Number<uint16_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override { return Number<uint32_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, int8_t& Value) override { return Typed(Name, &Value, 1); }
    int16_t DoIO(const char16_t* Name, char16_t& Value) override { return Number<uint16_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, int16_t& Value) override { return Number<uint16_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, int32_t& Value) override { return Number<uint32_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, int64_t& Value) override { return Number<uint64_t>(Name, &Value); }
    int16_t DoIO(const char16_t* Name, double& Value) override { return Number<uint64_t>(Name, &Value); }
    // One byte; any byte other than 0 reads as true.
    int16_t DoIO(const char16_t* Name, bool& Value) override;
    // Writing copies the whole stream; reading fills it with the rest of the current block.
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;

    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override;
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;
    // Replaces the sub-filter by one over the (inflated) content of a compressed block, and back.
    virtual void BeginCompressedBlock(TBlockFilter*& Filter);
    virtual void EndCompressedBlock(TBlockFilter*& Filter);

    int32_t GetBlockSize() override { return static_cast<int32_t>(FBlockSize); }
    int32_t GetBlockStart() override { return static_cast<int32_t>(FBlockStart); }
    int32_t GetBlockHeaderSize(int32_t AnnouncedSize) override { return AnnouncedSize < 0 ? 4 : 2; }
    // The ID byte of the next block header within the current block, -1 when no header fits.
    int32_t PeekNextBlockID() override;
    // Skips the next block when its ID byte is the ID's low byte (ID 0: any). Always advances and
    // stays inside the current block: a header or size that does not fit skips to its end.
    void SkipBlock(int32_t ID, bool Large) override;

    int16_t ReadRoot(const char16_t* RootName, IBlockObject* Root);
    int16_t WriteRoot(const char16_t* RootName, IBlockObject* Root);
    virtual void DoBlockHeader(const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID, int32_t AnnouncedSize,
                               bool Large);
    virtual void DoBlockFooter(uint32_t Option);

    // Byte access. ReadStream answers true when all bytes were read.
    bool ReadStream(void* Buffer, uint32_t Count) {
        if (!MayRead(Count))
            return false;
        const int64_t Got = FDirect != nullptr ? FDirect->ReadDirect(Buffer, Count) : FStream->Read(Buffer, Count);
        if (Got < Count) {
            ReportShortRead(Count, Got);
            return false;
        }
        return true;
    }
    // The checks and result codes of ReadStream for a read of Count bytes at the position, without
    // reading; true when the read may go ahead. A read that ends before the block's last byte while
    // nothing was reported is answered here; the rest goes through the full checks.
    bool MayRead(uint32_t Count) {
        if (FResult == bfrOK && Count != 0 && EndsInsideBlock(StreamPosition(), Count))
            return true;
        return MayReadChecked(Count);
    }
    // Reads Count bytes as ReadStream does and answers where they are: in the stream's own memory
    // when it is a memory stream (valid until the stream changes), else in Spare. Null on failure.
    const uint8_t* ReadInPlace(uint32_t Count, std::vector<uint8_t>& Spare);
    void WriteStream(const void* Buffer, uint32_t Count);
    bool DoIOBytes(void* Buffer, uint32_t Count);
    bool DoIOByte(uint8_t& Byte) { return DoIOBytes(&Byte, 1); }
    // Count 2, 4 or 8: big-endian in the stream, host order in the caller's value.
    bool DoIOSwapped(void* Buffer, uint32_t Count);

    // Where this level's content ends: its block's end, or the readable end for a root or a
    // filter over compressed content.
    int64_t ContentEnd() const noexcept;
    int64_t GetReadableEnd() const noexcept { return FReadableEnd; }

protected:
    virtual TBinaryFilter* CreateSubFilter() { return new TBinaryFilter(this); }
    // The filter over the (inflated) content of a compressed block of this filter's form.
    virtual TBinaryFilter* CreateContentFilter(Platform::TStream* Stream, uint32_t Flags) {
        return new TBinaryFilter(this, Stream, Flags);
    }
    // Runs on a new sub-filter before its block header is handled.
    virtual void PrepareSubFilter(TBinaryFilter* Sub, const char16_t* Name) {}

    // The layout of a block header; the wider forms change only these.
    // Fills Out with the header (GetBlockHeaderSize bytes), its size field zero when WithSize;
    // SizeAt is the offset of the bytes PatchBlockSize fills in. Returns the header's length.
    virtual uint32_t EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize, uint32_t& SizeAt);
    // Takes ID, BlockOption and content size from a header read whole; answers whether the
    // BlockOption read is the object's (the binary form's large blocks keep size bits in it).
    virtual bool DecodeBlockHeader(const uint8_t* In, bool WithSize, bool Large, uint32_t& ID, uint32_t& Option,
                                   uint32_t& Size);
    // Writes the content length into the size field reserved at FSizeFieldPos.
    virtual void PatchBlockSize(int64_t Written);
    virtual int64_t MaxBlockContent() const { return FLarge ? 0xFFFFFF : 0xFFFF; }
    // Width of the ID field; a larger ID is written truncated, with a warning.
    virtual uint32_t IDFieldBits() const { return 8; }
    // Prefix of the compressed-object debug lines.
    virtual const char16_t* ShortName() const { return u"BF"; }

    int16_t Typed(const char16_t* Name, void* Value, uint32_t Count);
    // A number of 2, 4 or 8 bytes (U its unsigned type of that size) as Typed streams it. Reading
    // inside the block short of its last byte and writing, both on a plain memory stream while
    // nothing was reported, take the bytes directly; everything else goes through Typed.
    template <class U>
    int16_t Number(const char16_t* Name, void* Value) {
        if (FDirect != nullptr && FResult == bfrOK) {
            if (FState == bfsReading) {
                if (EndsInsideBlock(FDirect->GetPosition(), sizeof(U))) {
                    U Bytes;
                    const int64_t Got = FDirect->ReadDirect(&Bytes, sizeof(U));
                    if (Got < int64_t{sizeof(U)}) {
                        FValueName = Name;
                        ReportShortRead(sizeof(U), Got);
                        FValueName = nullptr;
                        return FResult;
                    }
                    Bytes = Vaqutil_ns::ReverseBytes(Bytes);
                    std::memcpy(Value, &Bytes, sizeof(U));
                    return FResult;
                }
            } else if (FState == bfsWriting) {
                U Bytes;
                std::memcpy(&Bytes, Value, sizeof(U));
                Bytes = Vaqutil_ns::ReverseBytes(Bytes);
                MakeRoom(sizeof(U));
                FDirect->WriteDirect(&Bytes, sizeof(U));
                return FResult;
            }
        }
        return Typed(Name, Value, sizeof(U));
    }
    // Writing on a plain memory stream: room for Count more bytes at the position. A tree arrives a
    // few bytes at a time, so when the stream runs out the writer asks for half as much again as it
    // holds (the stream rounds that to its growth step): a large tree is copied a few times in all,
    // not once per step of the stream.
    void MakeRoom(uint32_t Count) {
        const int64_t End = FDirect->GetPosition() + Count;
        if (End > FDirect->GetCapacity())
            GrowDirect(End);
    }
    void GrowDirect(int64_t End);
    // Whether Count bytes at the position end before the block's last byte.
    bool EndsInsideBlock(int64_t Position, uint32_t Count) const noexcept {
        return Position + Count - FBlockStart < int64_t{FBlockSize};
    }
    // MayRead for the cases its inline part leaves.
    bool MayReadChecked(uint32_t Count);
    // The result and the log line of a read that found fewer bytes than the block promised.
    void ReportShortRead(uint32_t Count, int64_t Got);

    // The stream's position and moves, without a virtual call when it is a plain memory stream.
    int64_t StreamPosition() { return FDirect != nullptr ? FDirect->GetPosition() : FStream->Position(); }
    void StreamSeek(int64_t Position) {
        if (FDirect != nullptr)
            FDirect->Seek(Position, Platform::soBeginning);
        else
            FStream->SetPosition(Position);
    }
    // The stream when it is a plain TVAQMemoryStream, else null.
    static TVAQMemoryStream* DirectStream(Platform::TStream* Stream) noexcept;
    // The bytes and size of the filter's stream when it is a plain memory stream of either kind, else
    // null (the bytes stay valid until the stream changes size).
    const uint8_t* StreamMemory(int64_t& Size) const noexcept;

    uint32_t FBlockSize = 0;
    int64_t FReadableEnd = 0;
    int64_t FBlockStart = 0;
    int64_t FSizeFieldPos = -1;
    bool FLarge = false;
    int32_t FHeaderBytesRead = -1;
    // Reading: the end of the enclosing content, which no block of this level may cross.
    int64_t FParentEnd = 0;
    // True for a root filter and for a filter over compressed content.
    bool FOwnBounds = false;
    // A headerless block (BlockOption bit 0x1).
    bool FNoHeader = false;
    // The stream of compressed content that this filter streams (owned).
    std::unique_ptr<Platform::TStream> FContentStream;
    // FStream when it is a plain memory stream of this library: its bytes are read and written
    // directly (see StreamPosition).
    TVAQMemoryStream* FDirect = nullptr;
};

} // namespace Bo_ns
