// TVAQUnitEditController as the unit edit control of the I/O unit controllers: each operation forwards to the
// controller's own members.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"

#include "HWDB/Core/HWUnitPortManager.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

namespace Pxd_ns {

namespace {

// Holds the controller's background filter for as long as it lives.
class TUECControlHold : public IVAQUnitEditHold {
public:
    explicit TUECControlHold(TVAQUnitEditController& Controller) : FHold(Controller) {}

private:
    TUECPartsFilterHold FHold;
};

TPartIDModeID PartOf(uint32_t PartID, uint32_t ModeID) {
    TPartIDModeID Part;
    Part.TypeID = PartID;
    Part.PFBs = ModeID;
    return Part;
}

} // namespace

IVAQUnitEditControl* TVAQUnitEditController::MakeUnitEditControl() {
    return new TVAQUnitEditController();
}

void TVAQUnitEditController::SetSelectedIdent(const TUnitItemAddr& Addr, uint16_t Kind) {
    // A selection the owner sets is not reported back to it as a pick.
    FSettingIdent = true;
    try {
        SetSelectedUnit({Addr, Kind}, false);
    } catch (...) {
        FSettingIdent = false;
        throw;
    }
    FSettingIdent = false;
}

TUnitItemAddr TVAQUnitEditController::GetSelectedIdent(uint16_t& Kind) {
    Kind = FData->SelectedIdent.Kind;
    return FData->SelectedIdent.Addr;
}

bool TVAQUnitEditController::HasSelectedPort() {
    const uint16_t Port = static_cast<uint16_t>(FData->SelectedIdent.Addr.PortOrItem);
    if (FSelectedUnit == nullptr || Port == 0)
        return false;
    Hwinfo_ns::IUnitPortManager* Ports = FSelectedUnit->GetUnitPortManager();
    return Ports != nullptr && !Ports->GetPortIFType(Port).empty();
}

bool TVAQUnitEditController::PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) {
    bool Handled = false;
    OnEditCB(static_cast<EC_ns::TVAQEditCtrlDragObject*>(Command), &Handled);
    return Handled;
}

bool TVAQUnitEditController::PartDragBegin(uint32_t PartID, uint32_t ModeID) {
    OnPartDragBegin(PartOf(PartID, ModeID));
    return true;
}

bool TVAQUnitEditController::PartDragCancel(uint32_t PartID, uint32_t ModeID) {
    OnPartDragCancel(PartOf(PartID, ModeID));
    return true;
}

bool TVAQUnitEditController::PartDragEnd(uint32_t PartID, uint32_t ModeID) {
    OnPartDragEnd(PartOf(PartID, ModeID));
    return true;
}

std::unique_ptr<IVAQUnitEditHold> TVAQUnitEditController::Hold() {
    return std::make_unique<TUECControlHold>(*this);
}

void TVAQUnitEditController::SetItemPickedHandler(TItemPicked Handler) {
    FItemPicked = std::move(Handler);
    if (!FItemPicked) {
        OnSelectionChanged = nullptr;
        return;
    }
    OnSelectionChanged = [this](TVAQUnitEditController*, const TUECSelectedIdent& Ident) {
        if (!FSettingIdent && FItemPicked)
            FItemPicked(Ident.Addr, Ident.Kind);
    };
}

bool TVAQUnitEditController::InstallEditStopHandler(TEditStop Handler) {
    if (!Handler || OnChanged)
        return false;
    OnChanged = [this, Handler = std::move(Handler)](void* Sender) {
        if (Sender == nullptr || Sender == static_cast<void*>(this)) {
            Handler(FLastEditType, FLastEditResult);
            return;
        }
        // Any other sender is the command the edit ran on.
        const auto* Command = static_cast<const EC_ns::TVAQUnitDragCtrlObj*>(Sender);
        Handler(Command->EditType, Command->EditResult);
    };
    return true;
}

} // namespace Pxd_ns
