// TBigBinaryFilter: the binary block form with a 16-bit ID and a 24-bit size in every block header.
#pragma once

#include "VAQData/Filters/BinaryFilter.h"

namespace Bo_ns {

// The big-binary form keeps everything of the binary form (stream header, values, strings,
// compressed sub-objects, result codes) and changes only the block header: "ID" (u16), then a u32
// "Size" field whose top byte is the BlockOption and whose low 24 bits are the content length;
// an object that announces its size gets "ID" (u16) and "BlockOption" (u8) only.
class TBigBinaryFilter : public TBinaryFilter {
public:
    TBigBinaryFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    TBigBinaryFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    explicit TBigBinaryFilter(TBigBinaryFilter* Parent);
    // Over the content of a compressed block: the whole stream is the block.
    TBigBinaryFilter(TBigBinaryFilter* Parent, Platform::TStream* Stream, uint32_t Flags);

    UnicodeString GetFilterName() override { return u"TBigBinaryFilter"; }
    int32_t GetBlockHeaderSize(int32_t AnnouncedSize) override { return AnnouncedSize < 0 ? 6 : 3; }

protected:
    TBinaryFilter* CreateSubFilter() override { return new TBigBinaryFilter(this); }
    TBinaryFilter* CreateContentFilter(Platform::TStream* Stream, uint32_t Flags) override {
        return new TBigBinaryFilter(this, Stream, Flags);
    }
    // The block of an object's values starts its own object count.
    void PrepareSubFilter(TBinaryFilter* Sub, const char16_t* Name) override;
    uint32_t EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize, uint32_t& SizeAt) override;
    bool DecodeBlockHeader(const uint8_t* In, bool WithSize, bool Large, uint32_t& ID, uint32_t& Option,
                           uint32_t& Size) override;
    void PatchBlockSize(int64_t Written) override;
    int64_t MaxBlockContent() const override { return 0xFFFFFF; }
    uint32_t IDFieldBits() const override { return 16; }
    const char16_t* ShortName() const override { return u"BBF"; }
};

} // namespace Bo_ns
