// TInputPool: construction with its own label and item-id provider, the stream, the copy and the ids.
#include "VAQPXData/Audio/InputPool.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

TInputPool::TInputPool(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FPoolLabel(this, LabelMaxLength, UnicodeString(), 0, nullptr) {
    SetClassInfo(FindPXClassID("TInputPool"));
    MakeAudioObjectItemID(FItemID, *this, u"Pool");
    SetElemName(u"POOL");
}

TInputPool::~TInputPool() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TInputPool::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TInputPool(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TInputPool::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"Label", FPoolLabel, nullptr);
    return Filter->GetResult();
}

int32_t TInputPool::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TInputPool*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    FPoolLabel.AssignFrom(&Other->FPoolLabel);
    return 1;
}

void TInputPool::AssignIDs() {
    AssignAudioObjectItemID(FItemID ? &*FItemID : nullptr, *this);
}

void TInputPool::ReleaseIDs() {
    ReleaseAudioObjectItemID(FItemID ? &*FItemID : nullptr);
}

IItemIDProvider* TInputPool::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

} // namespace Pxd_ns
