// TEditControllerSOFConds: the controller of the conditional sources of one input of a super output function:
// sources added and reordered, their condition, audio source and pot picked in the source windows or dropped on a
// cell, their level set to Off or 0 dB and the phase of a source set; the default source (row 0) stays first.
#pragma once

#include "VAQPXLogic/PX/CellDrop.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <span>

namespace Pxd_ns {

class ISOFSources;

class TEditControllerSOFConds : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120036;
    // Actions run by id: pick the condition, the audio source, the pot; set the phase of the audio source.
    static constexpr int32_t ActionPickCondition = 100;
    static constexpr int32_t ActionPickSource = 101;
    static constexpr int32_t ActionLevelOff = 102;
    static constexpr int32_t ActionLevelZero = 103;
    static constexpr int32_t ActionPickPot = 104;
    static constexpr int32_t ActionSetPhase = 107;
    // The level that stands for Off.
    static constexpr int8_t LevelOff = -101;

    TEditControllerSOFConds(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the audio, logic and pot pickers to let go of the controller.
    ~TEditControllerSOFConds() override;

    // The input's own label ("Input 2"); "(no context)" without one.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"SOF Conditional Source"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // A conditional source is its own row; anything else is none.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    using TEditControllerPXBOBase::IsOwnObject;
    // Column 0 the position from 1; 1 "(Default)" on row 0, else the condition; 2 the audio source, 3 "φ" for a set
    // phase, 4 the level with its pot; the drop row's own text in column 2.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A double click picks its column's value (the condition not on the default row).
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Sets the accept flag for a value dropped on a cell, a row moved inside the list, or a drop on the drop row.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // "Add...": a source, then its condition picked.
    void OnAddExecute(Platform::TCustomAction* Sender);
    void SetLevelOff(Platform::TCustomAction* Sender);
    void SetLevelZero(Platform::TCustomAction* Sender);

    static std::span<const TDropColumn> Columns();

    ISOFSources* GetInput() const noexcept { return FInput; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The input, and "RESOURCE.MAX_SOF_CONDITIONS" of the function above it.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers from 0 before elements are inserted, pasted or moved; the drop row while Add is on.
    void DoInitOptions() override;
    void RegisterActions() override;
    bool CanPaste() override;
    // 100, 101, 104 point the pickers at the first selected source; 107 sets the phase of its audio source.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // The framework's new source, given the single dragged value: an audio id as "SourceID", else a logic id as
    // "ConditionID", else a pot id as "PotID".
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Own rows move; a dropped value is written into the target's property as one undo step.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // Pasted sources get numbers of their own.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;

private:
    // Whether the selection holds the default source (row 0, or a source numbered 0).
    bool DefaultSelected();
    // Runs a pick action for the property with the controller's parameter object.
    void Pick(int32_t ActionID, const char16_t* Property);

    ISOFSources* FInput = nullptr; // the context, not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
