// TBlockStreamOps: the block objects' streaming, copying, comparing, debug text and after-load steps through the block
// filters.
#pragma once

#include "VAQData/Core/BlockObjectOps.h"

namespace Bo_ns {

// The stream half of the block-object operations; the id-path half comes from the identifiers.
class TBlockStreamOps : public IBlockObjectOps {
public:
    // The default-initialising pass (bfsInitDefaults) or the value-initialising pass (bfsInitValues).
    void RunInitPass(IBlockObject* Object, int32_t State) override;
    // The object's own step first, then its children's, depth-first; see the source file.
    void RunAfterLoading(TBlockObject* Object, TBlockFilter* Filter) override;
    // Through a binary32 stream with wide strings, so that no character is lost.
    void CopyObject(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version) override;
    // Equal data means equal serialisations, byte for byte.
    bool HaveEqualData(IBlockObject* Object, IBlockObject* Other, TBlockFilterVersion* Version) override;
    UnicodeString MakeDebugText(IBlockObject* Object, TBlockFilterVersion* Version) override;
    void WriteDebugXML(IBlockObject* Object, const UnicodeString& FileName, TBlockFilterVersion* Version) override;
    int16_t ReadBinaryBuffer(IBlockObject* Object, const void* Buffer, uint32_t Length,
                             TBlockFilterVersion* Version) override;
    bool ReadFromStream(IBlockObject* Object, Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version,
                        uint32_t ExtraFlags) override;
    bool WriteToStream(TBlockObject* Object, Platform::TStream* Stream, bool AtPosition,
                       TBlockFilterVersion* Version) override;

protected:
    ~TBlockStreamOps() = default;
};

} // namespace Bo_ns
