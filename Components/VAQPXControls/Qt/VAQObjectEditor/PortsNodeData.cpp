#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsNodeData.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Base/PXObject.h"

#include <memory>

namespace Vaqobjecteditor_ns {

TPortNodeData::TPortNodeData(Bo_ns::IBlockObject* Owner) : AudioID(Owner, nullptr) {}

TPortNodeData::TPortNodeData(const TPortNodeData& Other) : Name(Other.Name), AudioID(Other.AudioID), Kind(Other.Kind) {}

TPortNodeData& TPortNodeData::operator=(const TPortNodeData& Other) {
    if (this != &Other) {
        Name = Other.Name;
        AudioID = Other.AudioID;
        Kind = Other.Kind;
    }
    return *this;
}

TCtrlPortNodeData::TCtrlPortNodeData(bool) : IVAQClass(&ClassID) {}

TCtrlPortNodeData::TCtrlPortNodeData(const TPortNodeData& Plain) : IVAQClass(&ClassID), TPortNodeData(Plain) {}

Bo_ns::IVAQClass* TCtrlPortNodeData::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*&) {
    return new TCtrlPortNodeData(false);
}

void TCtrlPortNodeData::RegisterClass() {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (!Broker->IsRegistered(&ClassID))
        Broker->Register(&ClassID, &Create, ClassName, nullptr);
}

bool TCtrlPortNodeData::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TCtrlPortNodeData*>(Source);
    if (!Other)
        return false;
    if (Other != this) {
        FEntry = Other->FEntry;
        TPortNodeData::operator=(*Other);
    }
    return true;
}

Bo_ns::IVAQClass* TCtrlPortNodeData::Clone(uint8_t) {
    // The create function does not use the class info; the copy is freed here.
    auto Info = std::make_unique<Bo_ns::TVAQClassInfo>(*GetClassInfo());
    Bo_ns::TVAQClassInfo* Given = Info.get();
    Bo_ns::IVAQClass* Copy = Bo_ns::GetClassBroker()->Create(&ClassID, nullptr, Given, 0);
    if (Copy)
        Copy->Assign(this);
    return Copy;
}

bool TCtrlPortNodeData::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Node = dynamic_cast<TCtrlPortNodeData*>(Other);
    return Node && Node->Kind == Kind && Node->GetObject() == GetObject() &&
           Node->AudioID.GetValue() == AudioID.GetValue() && Node->Name == Name;
}

Bo_ns::IVAQEditObject* TCtrlPortNodeData::GetObject() const {
    return FEntry.IsType(typeid(Bo_ns::IVAQEditObject)) ? FEntry.GetObject<Bo_ns::IVAQEditObject>() : nullptr;
}

void TCtrlPortNodeData::SetObject(Pxd_ns::IPXObject* Object) {
    FEntry.SetObject<Bo_ns::IVAQEditObject>(dynamic_cast<Bo_ns::IVAQEditObject*>(Object), false);
}

} // namespace Vaqobjecteditor_ns
