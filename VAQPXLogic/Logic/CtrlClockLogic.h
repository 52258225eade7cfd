// TEditControllerClockLogic: the list controller of a console's clock logics, and the common shape the list
// controllers of the logic and mixing side share: a context vector, its owner and the device's limit for it.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class ILogic;

class TEditControllerClockLogic : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120029;
    // Shown when the device has no free logic address, and when the limit is reached.
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgLimitReached = 0xa002004a;

    TEditControllerClockLogic(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerClockLogic() override;

    // `<type name> "<display name>", Clock Logics`; "(no context) Clock Logics" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"ClockLogic"; }
    // 1: below the limit; 4: below the limit, the clipboard fits and holds no cut of this list; 3, 5, 7: a selection;
    // 50, 52, 53, 54: always; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, column 1 its label (or default label), every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The Add action's handler: no free logic address or the limit reached is told and adds nothing; else action 1.
    void OnAddExecute(Platform::TCustomAction* Sender);

    ILogic* GetLogic() const noexcept { return FLogic; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A clock logic offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The context vector, its logic container and the limit "RESOURCE.MAX_CLOCK_LOGICS"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers the vector from 1 before elements are inserted, pasted or moved.
    void DoInitOptions() override;
    // The standard edit actions: Add, Remove, separator, Cut, Copy, Paste.
    void RegisterActions() override;
    // The clipboard's first object is a clock logic.
    bool CanPaste() override;

private:
    ILogic* FLogic = nullptr;                // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    uint32_t FLimit = 0;                     // 0: none read
};

} // namespace Pxd_ns
