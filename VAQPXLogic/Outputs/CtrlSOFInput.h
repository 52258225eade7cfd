// TEditControllerSOFInput: the list controller of the inputs of one super output function, following the function
// selected in another list and kept within the function's input limit.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class ISuperOutputFct;

class TEditControllerSOFInput : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120035;

    TEditControllerSOFInput(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerSOFInput() override;

    UnicodeString GetElementName() override { return u"SOF Input"; }
    // 1: below the limit; 4: below the limit, the clipboard fits and holds no cut of this list; 3, 5, 7: a
    // selection; 50, 52: always; the rest as the framework (53, 54 off).
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // An input is its own row; a source answers with its input.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    using TEditControllerPXBOBase::IsOwnObject;
    // Column 0 the input's label (the drop row's own text there), others "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    ISuperOutputFct* GetSuperOutputFct() const noexcept { return FOwner; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The context vector, its function and the function's "RESOURCE.MAX_SOF_INPUTS_COUNT"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // A function selected in another list gives its inputs.
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    void DoInitOptions() override;
    void RegisterActions() override;
    // The clipboard's first object is an input.
    bool CanPaste() override;

private:
    ISuperOutputFct* FOwner = nullptr;       // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
