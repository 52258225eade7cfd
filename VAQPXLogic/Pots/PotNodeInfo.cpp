// The nodes of the pot source tree.
#include "VAQPXLogic/Pots/PotNodeInfo.h"

#include "VAQPXData/Ids/PotID.h"

#include <atomic>

namespace Pxd_ns {

namespace {

std::atomic<uint32_t> NodesAlive{0};

} // namespace

uint32_t CountLivePotNodes() noexcept {
    return NodesAlive.load();
}

TPotNodeInfo::TPotNodeInfo(int32_t Kind, IPXObject* Object, const UnicodeString& Label)
    : IVAQClass(&ClassID_PotNodeInfo),
      FKind(Kind),
      FObject(Object),
      FLabel(Label.size() > PotNodeLabelLimit ? UnicodeString(Label.substr(0, PotNodeLabelLimit)) : Label) {
    ++NodesAlive;
}

TPotNodeInfo::~TPotNodeInfo() {
    --NodesAlive;
}

void TPotNodeInfo::SetPotID(const TPotID& ID) {
    FPotID = std::make_unique<TPotID>(ID);
    FPotIDValue = ID.GetValue();
}

bool TPotNodeInfo::Assign(Bo_ns::IVAQClass* Source) {
    auto* Other = dynamic_cast<TPotNodeInfo*>(Source);
    return Other != nullptr && CopyPropertiesFrom(Other) != 0;
}

Bo_ns::IVAQClass* TPotNodeInfo::Clone(uint8_t) {
    auto* Copy = new TPotNodeInfo(FKind, FObject, FLabel);
    Copy->CopyPropertiesFrom(this);
    return Copy;
}

int32_t TPotNodeInfo::CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TPotNodeInfo*>(Source);
    if (Other == nullptr)
        return 0;
    if (Other == this)
        return 1;
    FKind = Other->FKind;
    FObject = Other->FObject;
    FLabel = Other->FLabel;
    FPotID = Other->FPotID ? std::make_unique<TPotID>(*Other->FPotID) : nullptr;
    FPotIDValue = Other->FPotIDValue;
    return 1;
}

bool TPotNodeInfo::IsSame(Bo_ns::IVAQEditObject* Other) {
    auto* Node = dynamic_cast<TPotNodeInfo*>(Other);
    return Node != nullptr && Node->FKind == FKind && Node->FObject == FObject && Node->FLabel == FLabel &&
           Node->FPotIDValue == FPotIDValue && (Node->FPotID != nullptr) == (FPotID != nullptr);
}

} // namespace Pxd_ns
