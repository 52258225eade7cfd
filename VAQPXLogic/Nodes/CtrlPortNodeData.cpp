// The rows of the device-link ports tree.
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXLogic/Nodes/NodeClassSupport.h"

namespace Px_ctrls {

TPortNodeData::TPortNodeData(Bo_ns::IBlockObject* Owner) : AudioID(Owner, nullptr) {}

TPortNodeData::TPortNodeData(const TPortNodeData& Other)
    : Name(Other.Name), AudioID(Other.AudioID), NodeKind(Other.NodeKind) {}

TPortNodeData& TPortNodeData::operator=(const TPortNodeData& Other) {
    if (this != &Other) {
        Name = Other.Name;
        AudioID = Other.AudioID;
        NodeKind = Other.NodeKind;
    }
    return *this;
}

TCtrlPortNodeData::TCtrlPortNodeData() : IVAQClass(&ClassID) {}

TCtrlPortNodeData::TCtrlPortNodeData(const TPortNodeData& Plain) : IVAQClass(&ClassID), TPortNodeData(Plain) {}

Bo_ns::IVAQClass* TCtrlPortNodeData::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Row = new TCtrlPortNodeData();
    ClassInfo = Row->GetClassInfo();
    return Row;
}

bool TCtrlPortNodeData::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TCtrlPortNodeData*>(Source);
    return Other && CopyPropertiesFrom(Other) != 0;
}

Bo_ns::IVAQClass* TCtrlPortNodeData::Clone(uint8_t) {
    return CloneThroughBroker(*this);
}

int32_t TCtrlPortNodeData::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TCtrlPortNodeData*>(Source);
    if (!Other)
        return 0;
    if (Other != this) {
        RefObject = Other->RefObject;
        TPortNodeData::operator=(*Other);
    }
    return 1;
}

bool TCtrlPortNodeData::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Row = dynamic_cast<TCtrlPortNodeData*>(Other);
    return Row && Row->NodeKind == NodeKind && Row->GetRefObject() == GetRefObject() &&
           Row->AudioID.GetValue() == AudioID.GetValue() && Row->Name == Name;
}

Bo_ns::IVAQEditObject* TCtrlPortNodeData::GetRefObject() const {
    return RefObject.GetEditObject();
}

void TCtrlPortNodeData::SetRefObject(Pxd_ns::IPXObject* Object) {
    RefObject.SetObject<Bo_ns::IVAQEditObject>(Object ? dynamic_cast<Bo_ns::IVAQEditObject*>(Object) : nullptr, false);
}

} // namespace Px_ctrls
