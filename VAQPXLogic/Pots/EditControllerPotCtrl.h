// TEditControllerPotCtrl: the pot controls of a device's logic (logic-driven pot moves) as rows, added, removed, cut,
// copied and pasted within the device's limit; the logic picker chooses the start condition of the selected one.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"

#include <cstdint>

namespace Bo_ns {
class IBOBaseVector;
}

namespace EC_ns {
class IVAQLogicPickerFrame;
}

namespace Pxd_ns {

class ILogic;

class TEditControllerPotCtrl : public TEditControllerPXBOBase {
public:
    // A single-logic init object hands over the logic picker and the target passed on to it; any other gives none.
    TEditControllerPotCtrl(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // "<device kind> "<device name>", Potentiometer Control"; without a logic only the subject.
    UnicodeString GetTypeCaption() override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // Columns: the row number from 1, the pot control's text.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A pot control given as context stands for the vector that holds it.
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;

    ILogic* GetLogic() const noexcept { return FLogic; }
    Bo_ns::IBOBaseVector* GetPotControls() const noexcept { return FPotControls; }
    uint32_t GetMaximum() const noexcept { return FMaximum; }

protected:
    uint32_t GetOwnKind() override { return PotControlControllerKind; }
    UnicodeString GetElementName() override { return u"Potentiometer Control"; }
    void DoInitOptions() override;
    void RegisterActions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CanPaste() override;
    // Refuses a paste that would take the vector past the maximum (nothing is pasted then).
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    bool BelowMaximum() const;
    // Points the logic picker at the first selected pot control's start condition and shows it.
    bool SelectSource();

    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FPotControls = nullptr;
    uint32_t FMaximum = 0;
    EC_ns::IVAQLogicPickerFrame* FLogicFrame = nullptr;
    void* FFrameTarget = nullptr;
};

} // namespace Pxd_ns
