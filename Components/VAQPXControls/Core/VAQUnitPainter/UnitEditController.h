// TVAQUnitEditController: links the views of a device's hardware to the device's I/O units. Views and their hosts
// hand it unit edit commands (add a unit of a part, connect, disconnect, reconnect or swap ports, delete a unit, set
// a unit's mode); it carries each out as one undo step of the device's project, keeps the selected unit and port,
// and tells every registered view to redraw.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitPartsFilter.h"
#include "Platform/CustomAction.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Bo_ns {
class TObjectsList;
}

namespace Pxd_ns {

class IBaseDevice;
class IIOUnitPortConnect;
class TVAQUnitEditController;

// What the controller asks of a view of the device's units.
class TVAQUnitsEditViewInterf {
public:
    virtual void OnEditControllerShutdown(TVAQUnitEditController* Controller) = 0;
    virtual void OnSelectedUnitPortChanged(const TUnitItemAddr& Addr) = 0;
    virtual TUnitItemAddr GetSelectedIdent() = 0;
    virtual uint32_t GetSelectedType() = 0;
    virtual void UpdateView() = 0;
    virtual void BeginDeleteUnit() = 0;
    virtual void EndDeleteUnit() = 0;

protected:
    ~TVAQUnitsEditViewInterf() = default;
};

// The handler of a port pair (edit type 20) that a derived controller may set: true when it did its work.
class IUECPortPairHandler {
public:
    virtual bool HandlePortPair(const TUnitItemAddr& Src, const TUnitItemAddr& Dst) = 0;

protected:
    ~IUECPortPairHandler() = default;
};

// The selected item: its address and its kind (the interaction-area type of the item the view selected).
struct TUECSelectedIdent {
    TUnitItemAddr Addr;
    uint16_t Kind = 0;
    bool SameKey(const TUECSelectedIdent& Other) const noexcept {
        return Addr.DeviceID == Other.Addr.DeviceID && Addr.UnitID == Other.Addr.UnitID &&
               Addr.PortOrItem == Other.Addr.PortOrItem && Kind == Other.Kind;
    }
};

// The views of a device's units keep the controller as this.
using TUnitEditviewPtrs = std::deque<TVAQUnitsEditViewInterf*>;

// What a view of the device's units asks of the controller: edit commands, the units and ports that fit, the
// selected unit and port, and the registration of the view.
class TVAQUnitsEditViewCBInterf {
public:
    // An edit command (the unit drag object); Handled may be null. Any other command is refused with a log line:
    // Handled stays false, nothing changes.
    virtual void OnEditCB(EC_ns::TVAQEditCtrlDragObject* Command, bool* Handled) = 0;
    // A question about an edit that the controller has no answer for: not accepted, unless a derived controller
    // answers it.
    virtual int32_t EditQuery(EC_ns::TVAQEditCtrlDragObject* Command) = 0;
    // A notice about an edit.
    virtual void EditNotify(EC_ns::TVAQEditCtrlDragObject* Command) = 0;
    virtual void OnViewSelectionChanged(TVAQUnitsEditViewInterf* View) = 0;
    // The other units' free ports that fit the unit port of the address (device id 0 in each); with Flag a port that
    // is wired already lists nothing.
    virtual void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses, bool Flag) = 0;
    // The same ports as the device lists them, into the caller's list.
    virtual void ListCompatibleUnitObjects(const TUnitItemAddr& Addr, Bo_ns::TObjectsList& List, bool Flag) = 0;
    // The free unit ports that a part of the type in the mode (its function-block bits) can be wired to.
    virtual void ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t PFBs, std::vector<TUnitItemAddr>& Addresses) = 0;
    // Appended and updated at once; removed by its first entry.
    virtual void AddView(TVAQUnitsEditViewInterf* View) = 0;
    virtual void RemoveView(TVAQUnitsEditViewInterf* View) = 0;
    virtual uint32_t GetUnitCount() = 0;
    virtual IIOUnit* GetUnit(uint32_t Index) = 0;
    virtual IIOUnit* GetUnitByID(uint16_t UnitID) = 0;
    // The partner of the selected port when a port of a link or a connector is selected; an empty address otherwise.
    virtual TUnitItemAddr GetSelectedPortPartner(bool ResolveComponent) = 0;
    virtual uint16_t GetSelectedKind() const noexcept = 0;
    virtual bool IsUnitPortConnected(uint16_t Port) = 0;
    virtual bool IsSelectedPortConnected() = 0;
    virtual IIOUnit* GetSelectedUnit() const noexcept = 0;
    virtual const TUECSelectedIdent& GetSelectedUnitIdent() const noexcept = 0;
    virtual bool ConnectSelectedPort(const TUnitItemAddr& Addr) = 0;
    virtual bool ReconnectSelectedPort(const TUnitItemAddr& Addr) = 0;
    virtual bool DisconnectSelectedPort() = 0;
    virtual int32_t GetLastEditResult() const noexcept = 0;

protected:
    ~TVAQUnitsEditViewCBInterf() = default;
};

// The controller's registered views and selected item, made with it.
struct TVAQUnitEditControllerData {
    // In the order they registered.
    TUnitEditviewPtrs Views;
    TUECSelectedIdent SelectedIdent;
};

class TVAQUnitEditController : public Platform::TActionList,
                               public TVAQUnitsEditViewCBInterf,
                               public TVAQPartsBrowseViewCBInterf,
                               public IVAQUnitEditControl {
public:
    using TNotify = std::function<void(void* Sender)>;
    using TSelectionNotify = std::function<void(TVAQUnitEditController* Sender, const TUECSelectedIdent& Ident)>;

    explicit TVAQUnitEditController(const UnicodeString& Name = u"UnitEditController");
    virtual ~TVAQUnitEditController();
    TVAQUnitEditController(const TVAQUnitEditController&) = delete;
    TVAQUnitEditController& operator=(const TVAQUnitEditController&) = delete;

    const UnicodeString& GetName() const noexcept { return FName; }

    // ---- device, views, selection
    // Another device forgets the selected unit (the views stay); the same device changes nothing.
    virtual void SetDevice(IBaseDevice* Device);
    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    void AddView(TVAQUnitsEditViewInterf* View) override;
    void RemoveView(TVAQUnitsEditViewInterf* View) override;
    size_t ViewCount() const noexcept { return FData->Views.size(); }
    void UpdateViews();
    void BeginDeleteUnits();
    void EndDeleteUnits();
    // The same key changes nothing; another is logged, told to every view and to OnSelectionChanged.
    virtual void SetSelectedUnit(const TUECSelectedIdent& Ident, bool Flag = false);
    void OnViewSelectionChanged(TVAQUnitsEditViewInterf* View) override;
    const TUECSelectedIdent& GetSelectedUnitIdent() const noexcept override { return FData->SelectedIdent; }
    IIOUnit* GetSelectedUnit() const noexcept override { return FSelectedUnit; }
    uint16_t GetSelectedKind() const noexcept override { return FData->SelectedIdent.Kind; }
    // Tells every view that the controller ends, drops them and lets go of device and selection.
    virtual void Shutdown();

    // ---- edits
    // An edit command: the drag manager's data of a unit drag, or the unit drag object itself. Handled may be null.
    // Any other command is refused with a log line: Handled stays false, nothing changes.
    virtual void OnEditCB(const Basecontrol::TVAQDragData& Data, bool* Handled);
    void OnEditCB(EC_ns::TVAQEditCtrlDragObject* Command, bool* Handled) override;
    virtual bool DeleteUnit(IIOUnit* Unit);
    virtual bool SetUnitMode(IIOUnit* Unit, uint32_t Mode, uint32_t Mask);
    // The unit's own edit operation with its two arguments; this controller edits nothing.
    virtual bool EditUnit(IIOUnit* Unit, int32_t A, int32_t B) { return false; }
    // The item the views selected (its address); this controller keeps no more than the selection itself.
    virtual void SelectUnit(const TUnitItemAddr& Ident) {}
    // Whether the device has a unit with the id.
    virtual bool IsUnitEditable(uint16_t UnitID) { return GetUnitByID(UnitID) != nullptr; }
    // Fired at the end of an edit that a derived controller reports: its kind and result are the last edit's.
    std::function<void(TVAQUnitEditController* Sender)> OnEditStop;
    // A derived controller's answer to a drag object before the built-in one; Handled tells whether it answered.
    virtual bool CheckDragObject(EC_ns::TVAQUnitDragCtrlObj* Drag, bool& Handled) { return false; }
    bool ConnectSelectedPort(const TUnitItemAddr& Addr) override;
    bool ReconnectSelectedPort(const TUnitItemAddr& Addr) override;
    bool DisconnectSelectedPort() override;
    bool Connect(IIOUnit* UnitA, uint16_t PortA, uint16_t PortB, IIOUnit* UnitB);
    bool GetConnectedPartner(IIOUnit* Unit, uint16_t Port, bool ResolveComponent, uint16_t& PartnerPort,
                             IIOUnit*& PartnerUnit);
    bool IsUnitPortConnected(uint16_t Port) override;
    bool IsSelectedPortConnected() override;
    virtual bool IsTopLevelUnit(uint16_t UnitID);
    bool DeleteUnitByID(uint16_t UnitID);
    int32_t GetLastEditType() const noexcept { return FLastEditType; }
    int32_t GetLastEditResult() const noexcept override { return FLastEditResult; }
    uint32_t GetUnitCount() override;
    IIOUnit* GetUnit(uint32_t Index) override;
    IIOUnit* GetUnitByID(uint16_t UnitID) override;
    void SetPortPairHandler(IUECPortPairHandler* Handler) noexcept { FPortPairHandler = Handler; }

    // ---- ports that fit, partners and connections
    void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses, bool Flag) override;
    void ListCompatibleUnitObjects(const TUnitItemAddr& Addr, Bo_ns::TObjectsList& List, bool Flag) override;
    void ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t PFBs, std::vector<TUnitItemAddr>& Addresses) override;
    TUnitItemAddr GetSelectedPortPartner(bool ResolveComponent) override;
    // The connection record of the unit's port and the unit at its far end; false for a unit that is not one of the
    // device's or a port without a connection.
    bool GetPortConnection(IIOUnit* Unit, uint16_t Port, IIOUnitPortConnect*& Connection, IIOUnit*& PartnerUnit);
    int32_t EditQuery(EC_ns::TVAQEditCtrlDragObject* Command) override { return DoEditQuery(Command); }
    // This controller takes no notice.
    void EditNotify(EC_ns::TVAQEditCtrlDragObject* Command) override {}

    // Fired after an edit that reports a result (the sender: the controller, the command in OnEditCB).
    TNotify OnChanged;
    std::function<void(EC_ns::TVAQEditCtrlDragObject* Command)> OnEditCBEvent;
    TSelectionNotify OnSelectionChanged;
    std::function<void(TVAQUnitEditController* Sender)> OnViewsUpdated;
    // Kept for the host; the controller does not fire it.
    std::function<void(TVAQUnitEditController* Sender)> OnSelectionEdit;

    // ==== the parts browser: compatible-parts filter and placing parts (UnitEditControllerParts.cpp)
    // The old browser is told to forget the controller, the new one gets it; a run for the old one is stopped.
    virtual void SetPartsBrowseView(TVAQPartsBrowseViewInterf* View);
    TVAQPartsBrowseViewInterf* GetPartsBrowseView() const noexcept { return FPartsBrowseView; }
    uint32_t GetItemStatusMask() const noexcept { return FItemStatusMask; }
    // Bit n accepts the parts of item status n; a change filters the browser's list again.
    virtual void SetItemStatusMask(uint32_t Mask);
    void RequestCompatibleParts(const TPartIDModeIDs& Parts, TPartIDModeIDs& Out) override;
    bool PlacePart(TVAQPartsBrowseViewInterf* View, uint32_t TypeID, uint32_t PFBs) override;
    void OnPartsBrowseViewShutdown(TVAQPartsBrowseViewInterf* View) override;
    void OnPartDragBegin(const TPartIDModeID& Part) override;
    void OnPartDragCancel(const TPartIDModeID& Part) override;
    void OnPartDragEnd(const TPartIDModeID& Part) override;
    bool QueryTopLevelUnit(uint16_t UnitID) override { return IsTopLevelUnit(UnitID); }
    // RestartOnly starts the background filter; otherwise the browser's list is asked for again and the browser
    // gets the answer (empty until the background run delivers). Nothing without a browser.
    virtual void UpdatePartsBrowse(bool RestartOnly);
    // The filter run on the calling thread with a task of its own; a background run is stopped first and started
    // again after it.
    virtual void FilterCompatibleParts(const TPartIDModeIDs& In, TPartIDModeIDs& Out);
    virtual TUECFilterCompat* GetFilterTask() { return &FFilterTask; }
    virtual void AttachFilterTask() { FFilterTask.SetService(FAsyncService); }
    virtual void PartsBrowseChanged() { UpdatePartsBrowse(false); }
    void SetAsyncService(Vaqasync_ns::IVAQAsyncService* Service);
    Vaqasync_ns::IVAQAsyncService* GetAsyncService() const noexcept { return FAsyncService; }
    // Whether the part in the mode may be placed into the device at all.
    bool IsPartPlaceable(Hwinfo_ns::IHWPartInfo* Part, uint32_t PFBs) override;
    // The selectable modes of the selected unit's part into Modes (tag 1: the mode does not fit the channels in
    // use); answers 3.
    int32_t FilterUnitModes(Bo_ns::TObjectsList* Modes);
    // The text of the last refusal of PlacePart.
    const UnicodeString& GetPlacePartError() const noexcept { return FPlacePartError; }
    // Stops a background run and waits for it to end.
    void CancelPartsFilter() { FFilterTask.Cancel(); }
    // Before an undo of the device's project: the background runs stop and are waited for.
    virtual void BeforeProjectChange() { CancelPartsFilter(); }
    // The filter task leaves its service; the browser forgets the controller.
    void ShutdownPartsBrowse();
    // ==== end of the parts browser

    // ==== the unit edit control of the I/O unit controllers (UnitEditControlLink.cpp): each forwards to the
    // members above
    void AttachPainterLink(void* Link) override { FPainterLink = Link; }
    void* GetPainterLink() const noexcept { return FPainterLink; }
    void SetSelectedIdent(const TUnitItemAddr& Addr, uint16_t Kind) override;
    TUnitItemAddr GetSelectedIdent(uint16_t& Kind) override;
    bool HasSelectedPort() override;
    TUnitItemAddr GetSelectedPortPartner() override { return GetSelectedPortPartner(true); }
    void SetItemFilter(uint32_t Filter) override { SetItemStatusMask(Filter); }
    void Detach() override { Shutdown(); }
    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override;
    int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override { return EditQuery(Command); }
    bool PartDragBegin(uint32_t PartID, uint32_t ModeID) override;
    bool PartDragCancel(uint32_t PartID, uint32_t ModeID) override;
    bool PartDragEnd(uint32_t PartID, uint32_t ModeID) override;
    void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses) override {
        ListCompatibleUnits(Addr, Addresses, false);
    }
    std::unique_ptr<IVAQUnitEditHold> Hold() override;
    void SetItemPickedHandler(TItemPicked Handler) override;
    // On OnChanged: the command's kind and result, or the controller's last ones.
    bool InstallEditStopHandler(TEditStop Handler) override;
    void SetUndoTargetHandler(std::function<void*()> Handler) override { FUndoTarget = std::move(Handler); }
    // The unit edit control the program makes for the I/O unit controllers.
    static IVAQUnitEditControl* MakeUnitEditControl();

protected:
    // The kind and result of the last edit, as a derived controller's own edits report them.
    void SetLastEdit(int32_t Kind, int32_t Result) noexcept {
        FLastEditType = Kind;
        FLastEditResult = Result;
    }
    // A derived controller's own handling, before the built-in one.
    virtual void DoOnEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool& UpdateViews, bool& Handled) {}
    virtual void AfterEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool& UpdateViews, bool Handled);
    // ---- parts browser: a derived controller's part drags; UpdateViews asks for a redraw.
    virtual void HandlePartDragBegin(const TPartIDModeID& Part, bool& UpdateViews, bool& Handled) {}
    virtual void HandlePartDragCancel(const TPartIDModeID& Part, bool& UpdateViews, bool& Handled) {}
    virtual void HandlePartDragEnd(const TPartIDModeID& Part, bool& UpdateViews, bool& Handled) {}
    virtual void DoListCompatibleUnitsForPart(uint32_t TypeID, uint32_t PFBs, std::vector<TUnitItemAddr>& Addresses);
    virtual int32_t DoEditQuery(EC_ns::TVAQEditCtrlDragObject* Command) { return EC_ns::uer_NotAccepted; }
    // Runs the change as one undo step of the device's project named after it (the background filter held meanwhile);
    // a failed change is rolled back.
    bool AsOneStep(const UnicodeString& Name, const std::function<bool()>& Change);

private:
    // The built-in handling of one edit type; the edit types that change the device run in one undo step.
    void HandleEdit(EC_ns::TVAQUnitDragCtrlObj& Cmd, bool& Handled);
    // The unit of the address on the device; none for unit id 0 or an address of another device.
    IIOUnit* UnitOf(const TUnitItemAddr& Addr);
    bool IsConnectable(IIOUnit* Unit, uint32_t PartType, uint32_t PartMode);
    // The first top-level unit of the device (of an id below 0xFF00) that the test takes; null when none does.
    IIOUnit* FindTopLevelUnit(const std::function<bool(IIOUnit*)>& Takes);
    IIOUnit* FindConnectableTopLevelUnit(uint32_t PartType, uint32_t PartMode);
    // The interfaces of the unit's part in the unit's mode, listed once while the hardware definitions stay as they
    // are: a parts menu asks for every part whether some unit takes it.
    const Bo_ns::TObjectsList& UnitPortsOf(IIOUnit* Unit);
    // A new unit of the part type in the mode (function-block bits, every bit of the mask); null when none is made.
    IIOUnit* AddUnitInMode(uint32_t PartType, uint32_t PartMode);
    // A unit that is not in the device's unit list counts as none.
    bool IsListed(IIOUnit* Unit);
    void Changed(void* Sender);
    // A unit added into another joins the virtual mixer of the unit it is mounted in, and the paired faders follow.
    void JoinMountParent(IIOUnit* Unit);
    // The fader channels of the device's audio section that the unit's I/O channels feed.
    std::vector<uint32_t> FaderChannelsFedBy(IIOUnit* Unit);

    UnicodeString FName;
    std::unique_ptr<TVAQUnitEditControllerData> FData;
    IBaseDevice* FDevice = nullptr;
    IIOUnit* FSelectedUnit = nullptr;
    IUECPortPairHandler* FPortPairHandler = nullptr;
    int32_t FLastEditType = 0;
    int32_t FLastEditResult = 0;

    // ---- the unit edit control's link
    void* FPainterLink = nullptr;
    TItemPicked FItemPicked;
    std::function<void*()> FUndoTarget;
    bool FSettingIdent = false;

    // ---- parts browser (declared last: the filter task ends its run before the rest goes)
    // Held here, known to the device's undo manager: gone with the controller.
    std::shared_ptr<std::function<void()>> FBeforeUndo;
    TVAQPartsBrowseViewInterf* FPartsBrowseView = nullptr;
    Vaqasync_ns::IVAQAsyncService* FAsyncService = nullptr;
    uint32_t FItemStatusMask = 0;
    UnicodeString FPlacePartError;
    // The unit interfaces listed so far, by part record and mode, and the hardware definitions' generation they
    // were listed at.
    std::map<std::pair<const void*, uint32_t>, Bo_ns::TObjectsList> FUnitPorts;
    uint64_t FUnitPortsGeneration = 0;
    TUECFilterCompat FFilterTask{this};
};

// Stops the background filter (and waits for its run) while the device's units are edited or read on the calling
// thread, and starts it again afterwards when it had been started.
class TUECPartsFilterHold {
public:
    explicit TUECPartsFilterHold(TVAQUnitEditController& Controller);
    ~TUECPartsFilterHold();
    TUECPartsFilterHold(const TUECPartsFilterHold&) = delete;
    TUECPartsFilterHold& operator=(const TUECPartsFilterHold&) = delete;

private:
    TVAQUnitEditController& FController;
    bool FRestart = false;
};

} // namespace Pxd_ns
