// TEditControllerLogicDelay: the list controller of a console's logic delays, whose source is picked in the logic
// picker frame of the hosting view.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace EC_ns {
class IVAQLogicPickerFrame;
}

namespace Pxd_ns {

class ILogic;

class TEditControllerLogicDelay : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120028;
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgLimitReached = 0xa0020015;
    // Picks the source of the first selected delay.
    static constexpr int32_t ActionSource = 100;

    // A single-logic init object gives the picker frame and the picker's target; without one the source action
    // does nothing.
    TEditControllerLogicDelay(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerLogicDelay() override;

    // `<type name> "<display name>", Logic Delays`; "(no context) Logic Delays" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"LogicDelay"; }
    // The common list shape, and 100: a vector and a selection.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Every logic delay of the project counts as one of this controller's, listed or not.
    using TVAQEditControllerBase::IsOwnObject;
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    // The Add action's handler: a free logic address, then the limit; else action 1.
    void OnAddExecute(Platform::TCustomAction* Sender);
    // The source action's handler: the picker frame is pointed at the first selected delay's "Source" and shown.
    void OnSourceExecute(Platform::TCustomAction* Sender);

    ILogic* GetLogic() const noexcept { return FLogic; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A logic delay offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The vector, its logic container and the limit "RESOURCE.MAX_LOGIC_DELAYS"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void DoInitOptions() override;
    // The standard edit actions, then 100 "ECA_SOURCE_SEL".
    void RegisterActions() override;
    bool CanPaste() override;

private:
    ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FVector = nullptr;
    uint32_t FLimit = 0;
    EC_ns::IVAQLogicPickerFrame* FPicker = nullptr; // not owned
    void* FPickerTarget = nullptr;                  // not owned
};

} // namespace Pxd_ns
