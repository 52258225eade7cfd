// TBinaryFilter32: the binary block form with 32-bit ID, BlockOption and size fields in every block header.
#pragma once

#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/BlockFilterCache.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Bo_ns {

// The binary32 form keeps everything of the binary form (stream header, values, strings,
// compressed sub-objects, result codes) and changes the block header: "ID", "BlockOption" and
// "Size", each a big-endian u32; an object that announces its size has no "Size" field.
//
// Reading can hand the block of an object whose block flags carry BlockFlagReadJob to a job of
// the data job queue, which reads it with a filter of its own from a copy of the block's bytes
// while this filter goes on behind the block. Only a block with a full header whose ID is the
// expected one and which lies inside the current block goes to a job; anything else, and every
// object when there is no queue, is read on the calling thread. The jobs a filter queued are
// joined when its block ends, and their worst result code and message become the filter's.
class TBinaryFilter32 : public TBinaryFilter {
public:
    TBinaryFilter32(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    TBinaryFilter32(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    explicit TBinaryFilter32(TBinaryFilter32* Parent);
    // Over the content of a compressed block: the whole stream is the block.
    TBinaryFilter32(TBinaryFilter32* Parent, Platform::TStream* Stream, uint32_t Flags);

    UnicodeString GetFilterName() override { return u"TBinaryFilter32"; }
    int32_t GetBlockHeaderSize(int32_t AnnouncedSize) override { return AnnouncedSize < 0 ? 12 : 8; }
    // Waits for this filter's jobs.
    ~TBinaryFilter32() override;

    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;
    void EndCompressedBlock(TBlockFilter*& Filter) override;
    // Kind 4 only: copies the current block's content, with WithHeader preceded by its header,
    // into Target, the stream's position kept. A filter whose result code is an error logs it
    // and copies nothing.
    bool GetCurrentBOStream(Platform::TStream* Target, int32_t FilterKind, bool WithHeader) override;

    // Block flag of an object that is read in a job of its own.
    static constexpr uint16_t BlockFlagReadJob = bofOwnReadJob;

    // A sub-filter made by CreateSubFilter leaves its memory for the next one (the blocks of a
    // vector's elements and of their values are begun and ended once per element); any other is
    // deleted.
    void Release() override;

protected:
    TBinaryFilter* CreateSubFilter() override;
    TBinaryFilter* CreateContentFilter(Platform::TStream* Stream, uint32_t Flags) override {
        return new TBinaryFilter32(this, Stream, Flags);
    }
    uint32_t EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize, uint32_t& SizeAt) override;
    bool DecodeBlockHeader(const uint8_t* In, bool WithSize, bool Large, uint32_t& ID, uint32_t& Option,
                           uint32_t& Size) override;
    void PatchBlockSize(int64_t Written) override;
    int64_t MaxBlockContent() const override { return 0xFFFFFFFF; }
    uint32_t IDFieldBits() const override { return 32; }
    const char16_t* ShortName() const override { return u"BF32"; }

private:
    friend class TReadJob;
    // The worst outcome of this filter's jobs, written by the workers.
    struct TJobResults;
    // Queues the object's block as a read job; false when the block must be read here.
    bool QueueReadJob(const char16_t* Name, IBlockObject* Object, int32_t ID);
    // Waits for the queued jobs and takes over their worst code and message.
    void JoinJobs();

    std::atomic<int32_t> FJobCount{0};
    uint32_t FBundle = 0;
    IDataJobQueue* FJobQueue = nullptr;
    std::shared_ptr<TJobResults> FJobResults;
    // The sub-filters' memory, kept by the filter that began the line of recycled sub-filters for all
    // of them.
    TBlockFilterCache<TBinaryFilter32> FCache;
    // Made by CreateSubFilter of a filter of exactly this class: Release leaves the memory with
    // FSpareHolder, which outlives every sub-filter under it.
    bool FRecyclable = false;
    TBinaryFilter32* FSpareHolder = nullptr;
};

} // namespace Bo_ns
