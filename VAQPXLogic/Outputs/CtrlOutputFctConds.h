// TEditControllerOutputFctConds: the controller of the condition list of one output function: conditions added and
// reordered, their logic, audio and pot sources picked in the source windows or dropped on a cell, their levels set
// to Off or 0 dB and the phase of a source flipped; the default condition (row 0) stays first.
#pragma once

#include "VAQPXLogic/PX/CellDrop.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <span>

namespace Pxd_ns {

class IOutputFct;

class TEditControllerOutputFctConds : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112001D;
    // Actions run by id: pick the logic source, the audio sources, the pots; set the phase of a source.
    static constexpr int32_t ActionPickCondition = 100;
    static constexpr int32_t ActionPickSource1 = 101;
    static constexpr int32_t ActionPickSource2 = 102;
    static constexpr int32_t ActionLevel1Off = 103;
    static constexpr int32_t ActionLevel2Off = 104;
    static constexpr int32_t ActionLevel1Zero = 105;
    static constexpr int32_t ActionLevel2Zero = 106;
    static constexpr int32_t ActionSetPhase = 107;
    static constexpr int32_t ActionPickPot1 = 112;
    static constexpr int32_t ActionPickPot2 = 113;
    // The level that stands for Off.
    static constexpr int8_t LevelOff = -101;

    TEditControllerOutputFctConds(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the audio, logic and pot pickers to let go of the controller.
    ~TEditControllerOutputFctConds() override;

    // The output function's display text; "(no context)" without one.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"OF Condition"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1; 1 "(Default)" on row 0, else the logic source; 2/5 the audio sources, 3/6 "φ"
    // for a set phase, 4/7 the level with its pot.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // A double click on a source cell picks that source (the logic source not on the default row).
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Sets the accept flag for a value dropped on a cell, a row moved inside the list, or a drop on the drop row.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // "Add...": a condition, then its logic source picked.
    void OnAddExecute(Platform::TCustomAction* Sender);
    void SetLevel1Off(Platform::TCustomAction* Sender);
    void SetLevel2Off(Platform::TCustomAction* Sender);
    void SetLevel1Zero(Platform::TCustomAction* Sender);
    void SetLevel2Zero(Platform::TCustomAction* Sender);

    // The property a column stands for: 1 "Condition", 2 and 3 "Source1", 4 "Pot1", 5 and 6 "Source2", 7 "Pot2";
    // false (and an empty name) for the others.
    static bool ColumnProperty(int32_t Column, UnicodeString& Property);
    static std::span<const TDropColumn> Columns();

    IOutputFct* GetOutputFct() const noexcept { return FOutputFct; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A condition offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The output function above the context and its "RESOURCE.MAX_OUTPUT_FCT_CONDITIONS"; without context the logic
    // and audio pickers are let go.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers from 0 before elements are inserted, pasted or moved; the drop row while Add is on.
    void DoInitOptions() override;
    void RegisterActions() override;
    bool CanPaste() override;
    // 100, 101, 102, 112, 113 point the pickers at the first selected condition; 107 sets the phase of a source of
    // the conditions the parameters carry; the rest the framework's.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // The framework's new condition, given the value dropped with it under the drop column's property.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // Own rows move; a dropped value is written into the target's property as one undo step.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // Pasted conditions get numbers of their own.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;

private:
    // Whether the selection holds the default row (row 0).
    bool DefaultRowSelected();
    // Runs a pick action for the property with the controller's parameter object.
    void Pick(int32_t ActionID, const char16_t* Property);
    void SetLevel(const char16_t* Property, int8_t Value);

    IOutputFct* FOutputFct = nullptr; // the context's owner, not owned
    uint32_t FLimit = 0;
    uint32_t FUnhandledLogged = 0; // the ids 109 and up already logged as not handled, one bit each
};

} // namespace Pxd_ns
