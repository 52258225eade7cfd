// The windowless control linked to a configuration control action: loading its value and list entries.
#include "VAQPXLogic/Keys/DisplayConfigLink.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/ModelPorts.h"

namespace Pxd_ns {

TDisplayConfigLink::TDisplayConfigLink(const UnicodeString& LinkName) : FLinkName(LinkName) {
    Name = LinkName;
}

TDisplayConfigLink::~TDisplayConfigLink() {
    ReleaseConfigAction();
}

void TDisplayConfigLink::ReleaseConfigAction() {
    // Forgotten first: the action's release calls back here and then finds nothing to do.
    IHWConfigControlAction* Action = FAction;
    FAction = nullptr;
    if (Action != nullptr)
        Action->ReleaseControl();
}

void TDisplayConfigLink::RefreshFromAction() {
    if (FAction != nullptr)
        FAction->FillControl(this);
}

void TDisplayConfigLink::SetActionItems(Bo_ns::TObjectsList* Items) {
    FItems.clear();
    if (Items == nullptr)
        return;
    FItems.reserve(Items->size());
    for (const Bo_ns::TListObject& Entry : *Items)
        FItems.push_back({Entry.name, static_cast<int32_t>(Entry.id)});
}

bool TDisplayConfigLink::Load(Bo_ns::IVAQClass* Context) {
    FValue = 0;
    FItems.clear();
    IPXHWDBPort* Port = GetHWDBPort();
    if (Context == nullptr || Port == nullptr || !Port->LinkConfigControl(this, Context))
        return false;
    IHWConfigControlAction* Action = FAction;
    RefreshFromAction();
    // The action outlives the object it was given; it must not keep it.
    if (Action != nullptr)
        Action->SetContext(nullptr);
    ReleaseConfigAction();
    return true;
}

const Platform::TPublishedClass& TDisplayConfigLink::GetPublishedClass() const {
    static const Platform::TPublishedClass Class = [] {
        Platform::TPublishedClass Made(u"TDisplayConfigLink");
        Made.AddInteger(
            u"Value",
            [](const Platform::TComponent& Self) { return static_cast<const TDisplayConfigLink&>(Self).FValue; },
            [](Platform::TComponent& Self, int32_t Value) { static_cast<TDisplayConfigLink&>(Self).FValue = Value; });
        Made.AddOther(u"ActionLinkName");
        return Made;
    }();
    return Class;
}

} // namespace Pxd_ns
