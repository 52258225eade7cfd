// TEditControllerControlLink: a device's control links to remote modules, added, removed, cut, copied and pasted
// within the device's limit "RESOURCE.MAX_CONTROL_LINKS".
#pragma once

#include "VAQPXLogic/Devices/DevicesControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}

namespace Pxd_ns {

class ILogic;

class TEditControllerControlLink : public TEditControllerPXBOBase {
public:
    TEditControllerControlLink(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // <model> "<name>", Control Links: the device that holds the logic.
    UnicodeString GetTypeCaption() override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // 0 the row number from 1, 1 the link's label (a hidden row's own text); "" else.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Add: at the limit the message "Maximum of Control Link definitions reached." and nothing else.
    void OnActionExecuteAdd(Platform::TCustomAction* Sender);
    uint32_t GetMaxLinks() const noexcept { return FMaxLinks; }

protected:
    uint32_t GetOwnKind() override { return ControlLinkControllerKind; }
    UnicodeString GetElementName() override { return u"Control Links"; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void RegisterActions() override;
    // The clipboard holds control links only.
    bool CanPaste() override;
    // The base's acceptance, and room below the limit for every object of the clipboard.
    bool AcceptsPaste(const EC_ns::TVAQEditClipboard& Clipboard) override;

private:
    bool BelowLimit() const;

    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FLinkList = nullptr;
    uint32_t FMaxLinks = 0;
};

} // namespace Pxd_ns
