// TEditControllerGlobalPot: the project's global pots, one row per number up to "GLOBAL_POT_COUNT": the stored pot or
// a placeholder. Selecting a placeholder makes the pot, leaving an unused pot deletes it; the source pot is set by a
// drop or asked of the application's pot picker.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Pxd_ns {

class IGlobalData;
class TPXObjectVec;

// The placeholder vector's id range: the most rows the controller lists.
inline constexpr uint32_t GlobalPotRowLimit = 128;

class TEditControllerGlobalPot : public TEditControllerPXBOBase {
public:
    TEditControllerGlobalPot(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the application first that the controller goes (its pot picker request ends), then frees the placeholders.
    ~TEditControllerGlobalPot() override;

    UnicodeString GetTypeCaption() override { return u"Global Potentiometer"; }
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // Columns: the number, the pot's text, the source pot's text for a stored pot with a valid source.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Leaving an unused stored pot deletes it (action 7).
    bool AllowHook(Bo_ns::IVAQEditObject* Row) override;
    // Asks the application to pick the first selected pot's source (action 100).
    void DoRowDblClick(int32_t Row, int32_t Column) override;
    // One pot id as source and one project object as target (or, for a direct assignment, the first selected pot).
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    IGlobalData* GetGlobalData() const noexcept { return FGlobalData; }
    // The placeholder of a number, or null.
    Bo_ns::IBlockObject* GetPlaceholder(uint32_t Number) const;
    // Whether the row holds a stored pot.
    bool IsStoredPot(int32_t Row) const;

protected:
    uint32_t GetOwnKind() override { return GlobalPotControllerKind; }
    UnicodeString GetElementName() override { return u"Global Pot."; }
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    Bo_ns::IVAQEditObject* DoCanSelect(Bo_ns::IVAQEditObject* Object) override;
    void DoOnSelectChange() override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    // Makes the pot of a placeholder row and lists it; its edit object, or null when the row holds none.
    Bo_ns::IVAQEditObject* MakePot(int32_t Row);
    bool DeletePots(EC_ns::TVAQEditCtrlDragObject* Parameters);
    // The target of a drop: its one hit object, else for a direct assignment the first selected pot.
    Bo_ns::IBlockObject* DropTarget(EC_ns::TVAQEditCtrlDragObject* DragObject);

    IGlobalData* FGlobalData = nullptr;
    std::unique_ptr<TPXObjectVec> FPlaceholders;
    Bo_ns::IBOBaseVector* FPots = nullptr;
    bool FRemovingRow = false;
    bool FMaking = false;
};

} // namespace Pxd_ns
