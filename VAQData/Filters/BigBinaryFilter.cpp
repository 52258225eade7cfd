// The big-binary block form: its block header layout on top of the binary form.
#include "VAQData/Filters/BigBinaryFilter.h"

#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"

namespace Bo_ns {

TBigBinaryFilter::TBigBinaryFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBinaryFilter(Stream, Flags, Version) {
    FFilterType = 3;
}

TBigBinaryFilter::TBigBinaryFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBinaryFilter(FileName, Flags, Version) {
    FFilterType = 3;
}

TBigBinaryFilter::TBigBinaryFilter(TBigBinaryFilter* Parent) : TBinaryFilter(Parent) {
    FFilterType = 3;
}

TBigBinaryFilter::TBigBinaryFilter(TBigBinaryFilter* Parent, Platform::TStream* Stream, uint32_t Flags)
    : TBinaryFilter(Parent, Stream, Flags) {
    FFilterType = 3;
}

void TBigBinaryFilter::PrepareSubFilter(TBinaryFilter* Sub, const char16_t* Name) {
    // The very text the object uses for its values block, not an equal one.
    if (FCurrentObject != nullptr && Name != nullptr && Name == FCurrentObject->GetValuesName())
        Sub->ResetObjectCount();
}

uint32_t TBigBinaryFilter::EncodeBlockHeader(uint8_t* Out, uint32_t ID, uint32_t Option, bool WithSize,
                                             uint32_t& SizeAt) {
    Out[0] = static_cast<uint8_t>(ID >> 8);
    Out[1] = static_cast<uint8_t>(ID);
    Out[2] = static_cast<uint8_t>(Option);
    // The low three bytes of the u32 Size field.
    SizeAt = 3;
    if (!WithSize)
        return 3;
    Out[3] = Out[4] = Out[5] = 0;
    return 6;
}

bool TBigBinaryFilter::DecodeBlockHeader(const uint8_t* In, bool WithSize, bool /*Large*/, uint32_t& ID,
                                         uint32_t& Option, uint32_t& Size) {
    ID = uint32_t{In[0]} << 8 | In[1];
    Option = In[2];
    Size = WithSize ? (uint32_t{In[3]} << 16 | uint32_t{In[4]} << 8 | In[5]) : 0;
    return true;
}

void TBigBinaryFilter::PatchBlockSize(int64_t Written) {
    const uint8_t Size[3] = {static_cast<uint8_t>(Written >> 16), static_cast<uint8_t>(Written >> 8),
                             static_cast<uint8_t>(Written)};
    FStream->SetPosition(FSizeFieldPos);
    FStream->WriteBuffer(Size, 3);
}

} // namespace Bo_ns
