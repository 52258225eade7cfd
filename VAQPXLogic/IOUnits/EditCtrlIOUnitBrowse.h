// TVAQEditCtrlIOUnitBrowse: the tree of the I/O configuration: the project's other devices, a device's units, a
// unit's ports with what each is connected to, or a port's items, in eight browse modes; the parts menu of the device
// and the port drops that connect or reconnect two ports.
#pragma once

#include "Platform/CustomAction.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/IOUnits/PartsMenu.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Pxd_ns {

inline constexpr uint32_t EditCtrlIOUnitBrowseKind = 0x01120057;
// The row texts the browser writes: "Connected to" (column 1).
inline constexpr size_t BrowseConnectedText = 1;

// The init object of the browser: the family's, with the item mask and the browse mode.
class TVAQEditCtrlInitIOUnitBrowse : public TVAQEditCtrlInitIOUnitBase {
public:
    TVAQEditCtrlInitIOUnitBrowse(EC_ns::TVAQViewControl* ViewControl, void* PainterLink, uint32_t ItemMask,
                                 uint32_t BrowseMode)
        : TVAQEditCtrlInitIOUnitBase(ViewControl, PainterLink), ItemMask(ItemMask), BrowseMode(BrowseMode) {}
    uint32_t ItemMask;
    uint32_t BrowseMode;
};

class TVAQEditCtrlIOUnitBrowse : public TVAQEditCtrlOUnitBase {
public:
    // The row kinds.
    enum : int32_t { rkPlaceholder = 0, rkDevice = 1, rkUnit = 2, rkPort = 3, rkItem = 4 };
    static constexpr uint32_t MaxBrowseMode = 7;

    TVAQEditCtrlIOUnitBrowse(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TVAQEditCtrlIOUnitBrowse() override;

    uint32_t GetControllerKind() override { return EditCtrlIOUnitBrowseKind; }

    // ---- what the frame sets; each rebuilds on a change unless the controller is off
    // A mode above 7 is refused (false). The double click navigates in every mode but 4 and 6.
    bool SetBrowseMode(uint32_t Mode);
    uint32_t GetBrowseMode() const noexcept { return FBrowseMode; }
    void SetItemMask(uint32_t Mask);
    uint32_t GetItemMask() const noexcept { return FItemMask; }
    // The part types of the device's I/O units and those shown, compared by their text form.
    void SetFilterObjects(const Bo_ns::TObjectsList& List);
    void SetVisibleObjects(const Bo_ns::TObjectsList& List);
    const Bo_ns::TObjectsList& GetFilterObjects() const noexcept { return *FFltrObjs; }
    const Bo_ns::TObjectsList& GetVisibleObjects() const noexcept { return *FVisObjs; }
    // Whether the project changed; with Update a change rebuilds.
    bool SetProject(IPXProject* Project, bool Update);
    IPXProject* GetProject() const noexcept { return FProject; }
    // Columns, header, lines and selection of the view for the browse mode.
    void UpdateViewLayout();
    static EC_ns::TECTreeLayout ViewLayout(uint32_t Mode);

    // ---- the parts menu: one item per part type of the list (the filter list when none is given) whose item status
    // passes the item filter, under the parent; the actions are owned by Actions. The number of part items.
    uint32_t BuildTreeMenu(Vaqforms_ns::TVAQMenuItemDef& Parent, Platform::TActionList& Actions,
                           TVAQPartsMenuEvent Event, void* EventData, TVAQPartsMenuCallback CallBack,
                           void* CallbackData, const Bo_ns::TObjectsList* TypeList = nullptr);
    // ---- the frame's unit operations
    // Whether the part in the mode can be placed into the device (the unit edit control's placeable test).
    bool CanAddPart(uint32_t PartID, uint32_t Mode);
    // Adds and connects a unit of the part (action 106).
    bool AddPart(uint32_t PartID, uint32_t Mode) { return AddConnectUnit(PartID, &Mode); }
    // Gives the selected unit another part type (action 113).
    bool ExchangeType(uint32_t TypeID, uint32_t ModeID) { return SetUnitTypeAndMode(TypeID, &ModeID); }

    // Fired with the selected list when the first selected row is asked by the multi-select hook.
    std::function<void(TVAQEditCtrlIOUnitBrowse* Sender, Bo_ns::TObjectsList& Selected)> OnMultiSelect;
    void DoMultiSelect(Bo_ns::IVAQEditObject* Row);

    // The row at the index, or null when it is no browse row.
    Px_ctrls::TCtrlIOUnitBrowseData* BrowseRowAt(int32_t Row) const;

    // ---- framework
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    uint32_t GetObjectTag(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    void UpdateRowText(int32_t Row) override;
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void NotifyObjectsChanged(int32_t ActionID, const Bo_ns::TObjectsList& Rows) override;
    IPXObject* EditObjectToPXObject(Bo_ns::IVAQEditObject* Object) override;
    // The drag check of a port row dragged onto another (see DropObjects).
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The rows a drag starts with are kept as private copies: a drop clears the rows before it runs.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

protected:
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    void DoInitOptions() override;
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;
    // A rename of one unit row renames the unit the row shows (its row text follows); other renames are the base's.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    Bo_ns::IVAQEditObject* SetOneProperty(const Bo_ns::TListObject& Row, const UnicodeString& Name,
                                          const Bo_ns::TVAQPropertyData& Value,
                                          const UnicodeString& ValueText) override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    int32_t OnPainterIdentPicked(TBUnitItemIdent& Ident) override;

private:
    // A new row kept by the controller, its key {port or item, unit, device} of identifier kind 1 (0 for items).
    Px_ctrls::TCtrlIOUnitBrowseData* NewRow(int32_t Kind, uint8_t DeviceID, uint16_t UnitID, uint16_t PortOrItem,
                                            const UnicodeString& Name);
    void Push(Bo_ns::TObjectsList& List, Px_ctrls::TCtrlIOUnitBrowseData* Row, uint32_t Tag);
    // The same with the text the row was just named with, taken over as the entry's name rather than copied.
    void Push(Bo_ns::TObjectsList& List, Px_ctrls::TCtrlIOUnitBrowseData* Row, uint32_t Tag, UnicodeString&& Name);
    void FillRootRows(Bo_ns::TObjectsList& List);
    void AddDeviceRows(Bo_ns::TObjectsList& List);
    void AddUnitRow(Bo_ns::TObjectsList& List, IIOUnit* Unit, uint8_t DeviceID, bool Details);
    void AddPortRows(Bo_ns::TObjectsList& List, IBaseDevice* Device, IIOUnit* Unit, bool Partners);
    void AddItemRows(Bo_ns::TObjectsList& List, IBaseDevice* Device, const TUnitItemAddr& Port);
    // The rows of the last fill go; those of the fill before become spare rows (not while the GUI is locked).
    void RetireRows();
    // A row never handed out before.
    Px_ctrls::TCtrlIOUnitBrowseData* MakeRow();
    // Rebuilds unless the controller is off.
    void Rebuild();
    // Whether the part type is in the filter or the visible list.
    bool IsListedType(uint32_t PartType) const;
    // The device a row names (its object, else the context device).
    IBaseDevice* DeviceOfRow(Px_ctrls::TCtrlIOUnitBrowseData& Row);
    // The unit of a port row: the context device's unit with the row's unit id.
    IIOUnit* PortUnitOf(Px_ctrls::TCtrlIOUnitBrowseData& Row);
    // The drag object and its two rows when it is a port drag of this controller's own; null otherwise.
    EC_ns::TVAQUnitDragCtrlObj* OwnPortDrag(EC_ns::TVAQEditCtrlDragObject* DragObject,
                                            Px_ctrls::TCtrlIOUnitBrowseData*& Dragged,
                                            Px_ctrls::TCtrlIOUnitBrowseData*& Hit);
    void ApplyLayout(const EC_ns::TECTreeLayout& Layout);

    uint32_t FItemMask = 0;
    uint32_t FBrowseMode = 0;
    IPXProject* FProject = nullptr;
    std::unique_ptr<Bo_ns::TObjectsList> FFltrObjs;
    std::unique_ptr<Bo_ns::TObjectsList> FVisObjs;
    // Every row the controller made, in blocks that keep their places until the controller goes; the lists below
    // name rows of these. Rows made one after another lie side by side, so a fill walks its rows in memory order.
    std::vector<std::unique_ptr<Px_ctrls::TCtrlIOUnitBrowseData[]>> FRowBlocks;
    size_t FRowBlockSize = 0;
    size_t FRowBlockUsed = 0;
    // The rows of the current fill (the lists refer to them) and of the fill before, which the framework's lists
    // of kept and reselected rows may still refer to while a rebuild runs or the GUI is locked.
    std::vector<Px_ctrls::TCtrlIOUnitBrowseData*> FRows;
    std::vector<Px_ctrls::TCtrlIOUnitBrowseData*> FRetired;
    // Rows past their retirement, emptied as a later fill takes them for its own.
    std::vector<Px_ctrls::TCtrlIOUnitBrowseData*> FSpare;
};

} // namespace Pxd_ns
