// TEditControllerOutputFct: the list controller of a console's output functions, kept within the device's weighted
// limit, with the right-channel twin of a function made in one undo step.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IAudio;

class TEditControllerOutputFct : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112001C;
    static constexpr uint32_t MsgLimitReached = 0xa002001a;
    // The two right-channel actions.
    static constexpr int32_t ActionMakeRightFromPrevious = 110;
    static constexpr int32_t ActionAddRightFromThis = 109;

    TEditControllerOutputFct(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerOutputFct() override;

    // `<type name> "<display name>", Output Functions`; "(no context)" without an audio object.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Output Function"; }
    // 1: a new function fits; 4: the clipboard fits and its first function fits by its Priority; 3, 7: a
    // selection; 50, 52, 53, 54: always; 109: one row selected; 110: one row selected below the first; the rest as
    // the framework (5 stays off).
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, 1 the label, 2 "L" for "Priority", others "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // The Add action's handler: a function that does not fit is told and adds nothing.
    void OnAddExecute(Platform::TCustomAction* Sender);
    // Turns the selected function into the right-channel twin of the one above it ("Make to right Channel OF").
    void MakeRightFromPrevious(Platform::TCustomAction* Sender);
    // Adds the right-channel twin of the selected function right after it ("Insert right Channel OF").
    void AddRightFromThis(Platform::TCustomAction* Sender);

    IAudio* GetAudio() const noexcept { return FAudio; }
    uint32_t GetLimit() const noexcept { return FLimit; }
    uint32_t GetUsed() const noexcept { return FUsed; }
    bool GetPrioritisation() const noexcept { return FPrioritisation != 0; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // An output function offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The context vector, its audio object and the weights; whether vector or audio object changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers the vector from 0 before elements are inserted, pasted or moved.
    void DoInitOptions() override;
    void RegisterActions() override;
    // The clipboard's first object is an output function.
    bool CanPaste() override;
    // Every fill reads the weights again.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // The new function takes its signal (and Priority 1 when the model gives it one); the weights are read again.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // A pasted function fits by its own Priority; the weights are read before each.
    bool AcceptsNextPasted(Bo_ns::IBlockObject* Source) override;

private:
    // Limit, used and the prioritisation flag from the audio object; all 0 without one.
    void ReadWeights();
    // Whether one more function of the Priority fits: a function the model creates (Created) has none, a copy keeps
    // its own.
    bool Fits(bool Priority, bool Created);

    IAudio* FAudio = nullptr;                // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    uint32_t FLimit = 0;
    uint32_t FUsed = 0;
    uint32_t FPrioritisation = 0;
    bool FAnyPriority = false; // some function has Priority 1
};

} // namespace Pxd_ns
