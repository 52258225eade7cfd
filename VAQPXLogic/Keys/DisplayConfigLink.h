// TDisplayConfigLink: a control without a window that a configuration control action of the hardware definitions is
// linked to, for one question: the integer the action's statement writes ("$CONTROL.Value") and the list entries of
// its data source.
#pragma once

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "Platform/PublishedProps.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"

#include <vector>

namespace Bo_ns {
class IVAQClass;
}

namespace Pxd_ns {

class TDisplayConfigLink : public IVAQConfigurableControl, public Platform::TComponent {
public:
    explicit TDisplayConfigLink(const UnicodeString& LinkName);
    ~TDisplayConfigLink() override;
    TDisplayConfigLink(const TDisplayConfigLink&) = delete;
    TDisplayConfigLink& operator=(const TDisplayConfigLink&) = delete;

    // Links the control to its action with the object as context (through the model's database port) and loads
    // value and entries from the action; the link is let go again before it returns, so the action keeps no
    // reference to the control or the object. False, with value 0 and no entries, when the definitions have no
    // action of the link name.
    bool Load(Bo_ns::IVAQClass* Context);
    const std::vector<EC_ns::TECInplaceItem>& GetItems() const noexcept { return FItems; }

    // ---- IVAQConfigurableControl
    void SetConfigAction(IHWConfigControlAction* Action) override { FAction = Action; }
    void ReleaseConfigAction() override;
    void RefreshFromAction() override;
    void SetActionItems(Bo_ns::TObjectsList* Items) override;
    Platform::TComponent* GetControlObject() override { return this; }
    void SetActionLinkName(const UnicodeString& Name) override { FLinkName = Name; }
    UnicodeString GetActionLinkName() override { return FLinkName; }
    void SetActionProperty(const UnicodeString& Name) override { FActionProperty = Name; }
    UnicodeString GetActionProperty() override { return FActionProperty; }
    int32_t GetControlValue() override { return FValue; }
    void SetControlValue(int32_t Value) override { FValue = Value; }

    // ---- the published properties the action's expressions reach ("Value")
    const Platform::TPublishedClass& GetPublishedClass() const override;

private:
    IHWConfigControlAction* FAction = nullptr;
    UnicodeString FLinkName;
    UnicodeString FActionProperty;
    int32_t FValue = 0;
    std::vector<EC_ns::TECInplaceItem> FItems;
};

} // namespace Pxd_ns
