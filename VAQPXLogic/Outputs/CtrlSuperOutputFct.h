// TEditControllerSuperOutputFct: the list controller of a console's super output functions, kept within the device's
// limit, with the right-channel twin of a function made in one undo step.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IAudio;

class TEditControllerSuperOutputFct : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120034;
    // Shared with the output functions' list.
    static constexpr uint32_t MsgLimitReached = 0xa002001a;
    static constexpr int32_t ActionMakeRightFromPrevious = 110;
    static constexpr int32_t ActionAddRightFromThis = 109;

    TEditControllerSuperOutputFct(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerSuperOutputFct() override;

    // `<type name> "<display name>", Super Output Functions`.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Super Output Function"; }
    // 1, 4: below the limit (4 also by the clipboard); 3, 7: a selection; 50, 52, 53, 54: always; 109: one row
    // selected; 110: one row selected below the first; the rest as the framework (5 stays off).
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // A function is its own row; an input or a source of one answers with its function.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    using TEditControllerPXBOBase::IsOwnObject;
    // Column 0 the position from 1, 1 the label, others "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // The Add action's handler: at the limit it is told and nothing is added.
    void OnAddExecute(Platform::TCustomAction* Sender);
    // Turns the selected function into the right-channel twin of the one above it ("Make to right Channel SOF").
    virtual void MakeRightFromPrevious(Platform::TCustomAction* Sender);
    // Adds the right-channel twin of the selected function right after it ("Insert right Channel SOF").
    virtual void AddRightFromThis(Platform::TCustomAction* Sender);

    IAudio* GetAudio() const noexcept { return FAudio; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The context vector, its audio object and the device's limit; whether any of them changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers the vector from 0 before elements are inserted, pasted or moved.
    void DoInitOptions() override;
    void RegisterActions() override;
    // The clipboard's first object is a super output function.
    bool CanPaste() override;
    // A new function gets a number of its own.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    bool BelowTheLimit();

    IAudio* FAudio = nullptr;                // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
