// The rows of the hardware parts tree.
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"

#include "Platform/Encoding.h"
#include "VAQPXLogic/Nodes/NodeClassSupport.h"

namespace Px_ctrls {

TCtrlHWPartData::TCtrlHWPartData() : IVAQClass(&ClassID) {}

Bo_ns::IVAQClass* TCtrlHWPartData::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Row = new TCtrlHWPartData();
    ClassInfo = Row->GetClassInfo();
    return Row;
}

bool TCtrlHWPartData::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TCtrlHWPartData*>(Source);
    return Other && CopyPropertiesFrom(Other) != 0;
}

Bo_ns::IVAQClass* TCtrlHWPartData::Clone(uint8_t) {
    return CloneThroughBroker(*this);
}

int32_t TCtrlHWPartData::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TCtrlHWPartData*>(Source);
    if (!Other)
        return 0;
    if (Other != this) {
        Caption = Other->Caption;
        PartKey = Other->PartKey;
        LabelValue = Other->LabelValue;
        PartID = Other->PartID;
        ModeID = Other->ModeID;
        StatusIcon = Other->StatusIcon;
        PartInfo = Other->PartInfo;
        PathKey = Other->PathKey;
        CompatibleStamp = 0;
    }
    return 1;
}

bool TCtrlHWPartData::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Row = dynamic_cast<TCtrlHWPartData*>(Other);
    if (!Row || Row->PathKey != PathKey)
        return false;
    if (!Row->PartInfo)
        return Platform::SameTextInvariant(Row->PartKey, PartKey);
    return Row->PartInfo == PartInfo && Row->ModeID == ModeID && Row->StatusIcon == StatusIcon;
}

} // namespace Px_ctrls
