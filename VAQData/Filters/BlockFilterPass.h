// TBlockFilterPass: the neutral base of the passes over a block tree, which answer every value, block and list call
// with "nothing to do".
#pragma once

#include "VAQData/Filters/BlockFilter.h"

namespace Bo_ns {

// A pass walks a tree without a stream: Read and Write hand the root to its DoIOObject; values,
// streams, named blocks and sub-blocks answer bfrOK and change nothing. Properties take the filter
// base's streaming path, so a pass meets each property's storage as a stream filter does, each
// shared place once per run. A pass overrides only the calls it works on.
class TBlockFilterPass : public TBlockFilterBase {
public:
    explicit TBlockFilterPass(int32_t State, uint32_t Flags = bffPass, const TBlockFilterVersion* Version = nullptr);

    UnicodeString GetFilterName() override { return u"TBlockFilterPass"; }
    // Starts a new run; the pass keeps its state.
    void Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) override;
    int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) override;
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    TBlockFilter* AllowBlockEnd() override { return this; }

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, int8_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, char16_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, int16_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, int32_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, int64_t& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, double& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, bool& Value) override { return bfrOK; }
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override { return bfrOK; }
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override { return bfrOK; }
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override {
        SubFilter = this;
    }
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override {
        SubFilter = this;
        return 0;
    }
    void Progress() override {}

protected:
    // Hands the root to its own DoIOObject; null is nothing to do.
    int16_t Walk(IBlockObject* Root);

private:
    int32_t FPassState;
};

} // namespace Bo_ns
