// TEditControllerPXIOUnit: the controller of one I/O unit shown in a unit painter. Its rows are the keys, displays and
// encoders of the unit and of its sub-units as unit item identifiers; it checks the parts and ports dragged over the
// painter, keeps the units the painter highlights meanwhile and switches the painter's key authorisation display.
#pragma once

#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Px_ctrls {
class TCtrlHWPartData;
}

namespace Pxd_ns {

class IIOUnit;
class TIOUnit;
class IVAQUnitPainterView;

inline constexpr uint32_t EditControllerPXIOUnitKind = 0x0112004D;

// The item types bits of the rows (the item kinds of the identifiers).
inline constexpr uint32_t IOUnitItemKeys = 2;
inline constexpr uint32_t IOUnitItemDisplays = 4;
inline constexpr uint32_t IOUnitItemEncoders = 8;

// The init object of the I/O unit controller: the item types it lists and the painter modes of its view. The view is
// set up when the controller's visualizer binds (the painter is reached through its view interface only).
class TVAQEditCtrlInitIOUnit : public TVAQEditCtrlInitIOUnitBase {
public:
    TVAQEditCtrlInitIOUnit(EC_ns::TVAQViewControl* ViewControl, void* PainterLink, uint32_t ItemTypes)
        : TVAQEditCtrlInitIOUnitBase(ViewControl, PainterLink), ItemTypes(ItemTypes) {}
    // Selectable types, the enabled modes (with 0x830), the active modes, the colours of the flagged paint commands
    // and edit mode 1.
    void ApplyTo(IVAQUnitPainterView& View) const;

    uint32_t PainterModes = 1;
    uint32_t ItemTypes;
};

class TEditControllerPXIOUnit : public TVAQEditCtrlOUnitBase {
public:
    using TChangeNotice = std::function<void()>;

    TEditControllerPXIOUnit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerPXIOUnit() override;

    uint32_t GetControllerKind() override { return EditControllerPXIOUnitKind; }

    // The edited unit (the context unit); null without one.
    IIOUnit* GetIOUnit() { return GetContextUnit(); }
    // The view of the unit's part the painter shows.
    virtual int32_t GetPartViewKind() { return 1; }

    // The units the painter highlights while a part or port is dragged; a change is told through OnHighlightChanged.
    const std::vector<TUnitItemAddr>& GetHighlightUnits() const noexcept { return FHighlightUnits; }
    void SetHighlightUnits(const std::vector<TUnitItemAddr>& Units);
    // The units that can carry the part in the mode; the text names the purpose in the log.
    void HighlightMountTargets(uint32_t PartID, uint32_t ModeID, const UnicodeString& Text);
    // The units compatible with the port at the address.
    void HighlightCompatibleUnits(const TUnitItemAddr& Addr);
    void ClearHighlight();

    // Which items are listed (bits IOUnitItemKeys, IOUnitItemDisplays, IOUnitItemEncoders); a new mask rebuilds the
    // rows and is told through OnItemTypesChanged.
    uint32_t GetItemTypes() const noexcept { return FItemTypes; }
    virtual void SetItemTypes(uint32_t Types);

    // Whether the painter shows the key authorisation state (painter mode 0x800).
    bool GetKeyAuthShown() const noexcept { return FKeyAuthShown; }
    void SetKeyAuthShown(bool Shown);

    // A parts tree controller whose browse view is linked with the unit edit control (not owned).
    void SetPartsBrowser(EC_ns::TVAQEditControllerBase* Browser) noexcept { FPartsBrowser = Browser; }

    // Appends the item rows of the unit and its sub-units (none with CountOnly; the list owns their identifiers); the
    // number of items found.
    uint32_t FillIdentObjectsList(Bo_ns::TObjectsList* List, IIOUnit* Unit, bool CountOnly);

    // The first row naming the item (unit, port or item and kind; the device id counts when both name one): its
    // object, its row in Index (-1 for none) and in Count the number of rows naming it.
    Bo_ns::IVAQEditObject* FindListObject(const TBUnitItemIdent& Ident, int32_t& Index, int32_t* Count = nullptr);

    // The end of an edit of the unit edit control: a done edit that changed the units rebuilds the rows.
    void UEC_HandelEditStop(int32_t Kind, int32_t Result);

    // The drag check of a unit drag object: which action its drop runs; false leaves it to the family's check.
    bool CheckUnitDrag(EC_ns::TVAQUnitDragCtrlObj& Drag);

    IPXObject* EditObjectToPXObject(Bo_ns::IVAQEditObject* Object) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    bool LocateObject(Bo_ns::IVAQEditObject*& Object) override;

    TChangeNotice OnHighlightChanged;
    TChangeNotice OnItemTypesChanged;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void CreateUnitEditCtrl() override;
    void RegisterActions() override;
    void DoInitOptions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;
    void OnSlaveRemoved(EC_ns::IVAQEditControllerSlave* Slave) override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void OnVisualizerSet() override;

private:
    // The painter view of the controller's visualizer, or null.
    IVAQUnitPainterView* PainterView();
    // Runs action 105 on the drag object prepared with the edit kind; the drop result afterwards.
    int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj& Drag, int32_t EditType);
    // Appends the rows of one kind of the unit's items; the number found.
    uint32_t FillItems(Bo_ns::TObjectsList* List, IIOUnit* Unit, uint32_t Kind, bool CountOnly);
    // The hardware records of one kind of the unit's items, in the database's order; false without part or kind.
    bool ListUnitItems(TIOUnit* Unit, uint32_t Kind, Bo_ns::TObjectsList& Items);
    // The unit whose rows hold the unit's items (its carrier when it is carried, else itself) and in Offset the
    // carrier position's offset of the kind (0 when not carried).
    TIOUnit* ItemOwner(TIOUnit* Unit, uint32_t Kind, int64_t& Offset);
    // The place among the owner's objects of the kind of the item a row of the owner names; -1 when no record of the
    // owner or of a unit it carries has that number.
    int64_t ItemIndex(TIOUnit* Owner, uint32_t Kind, uint32_t Item);

    std::vector<TUnitItemAddr> FHighlightUnits;
    uint32_t FItemTypes = 0;
    bool FKeyAuthShown = false;
    EC_ns::TVAQEditControllerBase* FPartsBrowser = nullptr;
    // The identifiers of the rows (the rows hold their edit objects) and the row list being filled.
    std::vector<std::unique_ptr<TBUnitItemIdent>> FItemRows;
    Bo_ns::TObjectsList* FRowList = nullptr;
    // The view set-up of the init object, applied when the visualizer binds.
    std::optional<TVAQEditCtrlInitIOUnit> FViewInit;
};

} // namespace Pxd_ns
