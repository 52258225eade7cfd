// The neutral base of the passes over a block tree.
#include "VAQData/Filters/BlockFilterPass.h"

#include "VAQData/Core/BlockObject.h"

namespace Bo_ns {

TBlockFilterPass::TBlockFilterPass(int32_t State, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBlockFilterBase(static_cast<Platform::TStream*>(nullptr), Flags, Version), FPassState(State) {
    FState = State;
}

void TBlockFilterPass::Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) {
    TBlockFilterBase::Init(Stream, Flags, Version);
    FState = FPassState;
}

int16_t TBlockFilterPass::Walk(IBlockObject* Root) {
    if (Root == nullptr)
        return bfrOK;
    Root->BeforeIO(this);
    return Root->DoIOObject(this);
}

int16_t TBlockFilterPass::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    return Walk(Root);
}

int16_t TBlockFilterPass::Write(const char16_t* RootName, IBlockObject* Root) {
    return Walk(Root);
}

} // namespace Bo_ns
