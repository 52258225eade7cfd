// TVAQConsoleEditCtrlr: the unit painter's controller of one console unit. Besides the unit edits of its base it knows
// the console types that may replace the console's part type while every mounted module still fits (interchange
// types), the console groups that restrict the candidates (the prefilter), and it switches a console of the
// placeholder type to a fitting type by itself while modules are dropped on it or removed.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Plexor/EditorFrames/Core/ConsoleFilterTasks.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/Consoles/ConsoleEditControl.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Bo_ns {
class IUndoManager;
}
namespace Hwinfo_ns {
class IHWInfo;
class IHWInterface;
class IHWPartInfo;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class IIOUnit;

class TVAQConsoleEditCtrlr : public TVAQUnitEditController, public IVAQConsoleEditControl {
public:
    using TNotifyEvent = std::function<void(TVAQConsoleEditCtrlr* Sender)>;
    using TChangeConsoleType =
        std::function<bool(TVAQConsoleEditCtrlr* Sender, IIOUnit* Unit, uint32_t ModeID, uint32_t TypeID)>;
    using TGroupsEvent = std::function<void(TVAQConsoleEditCtrlr* Sender, const std::deque<TCECConsoleGroup>* Groups)>;

    TVAQConsoleEditCtrlr();
    ~TVAQConsoleEditCtrlr() override;

    // ---- the console
    void SetConsoleUnit(IIOUnit* Unit) override;
    IIOUnit* GetConsoleUnit() const noexcept { return FConsoleUnit; }
    const TUnitItemAddr& GetSelectedModule() const noexcept { return FSelectedModule; }
    void SetACTSEnabled(bool On);
    bool GetACTSEnabled() const noexcept { return FACTSEnabled; }
    // Whether the name changed.
    bool SetPrefilter(const UnicodeString& Name, bool NoSwitch);
    const UnicodeString& GetPrefilterName() const noexcept { return FPrefilterName; }
    const Bo_ns::TObjectsList& GetPrefilter() const noexcept { return FPrefilter; }
    const Bo_ns::TObjectsList& GetPrefilterAuto() const noexcept { return FPrefilterAuto; }
    const std::deque<TCECConsoleGroup>& GetGroups() const noexcept { return FConsoleGroups; }
    const Bo_ns::TObjectsList& GetConsMntIFs() const noexcept { return FConsMntIFs; }
    void UpdateAvailableConsoles(int32_t Sync);
    void UpdateAvailableConsolesEnd(const UnicodeString& Name, const std::deque<TCECConsoleGroup>* Groups);
    bool SetConsoleType(const Bo_ns::TListObject& Type, bool UpdateViews);
    bool SwitchConsolePartType(Hwinfo_ns::IHWPartInfo* PartInfo);
    bool SwitchConsoleGroupType();
    Bo_ns::TListObject SelectInterchangeType(bool TakeFirst);
    void UpdateMountInterfaces(IIOUnit* Unit, Bo_ns::TObjectsList& List);
    void ResetDeviceData();
    void ResetConsoleData();
    bool HasAutoConsoleChoice() const noexcept { return FACTSEnabled && FPrefilterAuto.size() > 1; }

    // ---- criteria and the interchange filter
    bool BuildCriterionList(IIOUnit* Unit, Hwinfo_ns::IHWPartInfo* NewPart, TConsoleCriterionList& Crit,
                            const Bo_ns::TObjectsList& MountIFs);
    bool FilterInterchangeTypes(IIOUnit* Unit, const TConsoleCriterionList& Crit, Bo_ns::TObjectsList& Result,
                                const Bo_ns::TObjectsList& Prefilter, IConsoleFilterStopper* Stopper, bool ReturnFirst,
                                uint32_t ItemStatusFilter);
    bool FilterModes(IIOUnit* Unit, Bo_ns::TObjectsList& List);
    // The filter on what was taken of the console: the form a run on a worker uses.
    static bool FilterInterchangeTypesOf(const TConsoleSnapshot& Console, const TConsoleCriterionList& Crit,
                                         Bo_ns::TObjectsList& Result, const Bo_ns::TObjectsList& Prefilter,
                                         IConsoleFilterStopper* Stopper, bool ReturnFirst, uint32_t ItemStatusFilter);
    static TConsoleSnapshot TakeConsoleSnapshot(IIOUnit* Unit);

    // ---- the background tasks
    TCECFilterCompat* GetCompatFilterTask() noexcept { return &FCompatTask; }
    TCECFilterIntchgCons* GetIntchgConsTask() noexcept { return &FIntchgTask; }
    bool IsGroupsUpdating() const noexcept { return FGroupsUpdating; }
    // Stops both tasks and waits until a run under way has returned.
    void CancelTasks();
    void BeforeProjectChange() override { CancelTasks(); }

    // ---- control assignment of the console's modules
    // The selected module's network slot port; 0 without one.
    uint16_t GetModuleNetSlotPort();
    // The controller ports the selected module may be connected to (object: the owning unit, id: the port, name,
    // tag 1 when a unit is connected there); the number added.
    uint32_t GetConsoleModuleControllerPorts(Bo_ns::TObjectsList& Ports);
    // The controller ports that may serve the selected module's position; the number added.
    uint32_t GetConsoleModuleValidControllerPorts(std::vector<TUnitItemAddr>& Ports);
    bool ConnectModuleControl(uint16_t ModulePort, uint16_t UnitID, uint16_t PortID);
    bool DisconnectModuleControl(uint16_t ModulePort);
    bool ConnectModuleNetSlot(uint16_t UnitID, uint16_t PortID);
    bool CheckModuleControllerConnection(bool ToStandard, bool AllowChange);
    // Modules whose required control connection is missing (and, with Wrong, those connected for another position);
    // the number of entries added.
    uint32_t GetInvalidControllerConnectedModules(Bo_ns::TObjectsList& Missing, Bo_ns::TObjectsList* Wrong);
    // The console places at which a part of the type in the mode could be mounted.
    void GetConnectableUnitPorts(uint32_t TypeID, uint32_t ModeBits, std::vector<TUnitItemAddr>& Places);
    Bo_ns::TObjectsList InterchangeTypes{nullptr, u"CEC_ICTPS"};

    // ---- overrides of the painter controller
    void SetDevice(IBaseDevice* Device) override;
    void Shutdown() override;
    bool IsUnitEditable(uint16_t UnitID) override;
    bool EditUnit(IIOUnit* Unit, int32_t A, int32_t B) override;
    int32_t RemoveUnit(IIOUnit* Unit);
    void SelectUnit(const TUnitItemAddr& Ident) override;
    // The selected unit also sets the module word: the unit of its mount path that sits on the console.
    void SetSelectedUnit(const TUECSelectedIdent& Ident, bool Flag = false) override;
    bool CheckDragObject(EC_ns::TVAQUnitDragCtrlObj* Drag, bool& Handled) override;

    // ---- events
    TGroupsEvent OnAvailableConsolesChanged;
    TChangeConsoleType OnChangeConsoleType;
    TNotifyEvent OnACTSEnabledChanged;
    TNotifyEvent OnSelectedUnitEdited;
    TNotifyEvent OnConsoleUnitChanged;

    // ---- the console unit controller's questions
    void SwitchConsoleGroupType(const UnicodeString& GroupName, bool Flag) override;
    bool SwitchConsolePartType(const Bo_ns::TListObject& Entry, uint32_t Flag) override;
    void SetAutoPrefilter(bool On) override { SetACTSEnabled(On); }
    bool GetAutoPrefilter() override { return FACTSEnabled; }
    void GetConsoleGroups(std::vector<TConsoleGroup>& Groups) override;
    void ListConsoleTypes(const TConsoleGroup& Group, Bo_ns::TObjectsList& Types) override;
    void GetCurrentPartType(uint32_t& PartType, uint32_t& ModeID) override;
    void GetCurrentEdit(int32_t& Kind, int32_t& State) override;
    bool MoveControllerAssignment(uint32_t CurrentPort, uint32_t ControllerID, uint32_t NewPort) override;
    bool RemoveControllerAssignment(uint32_t CurrentPort) override;
    bool AssignController(uint32_t ControllerID, uint32_t NewPort) override;
    void CheckControllerModules(Bo_ns::TObjectsList& Invalid, Bo_ns::TObjectsList& Second) override;
    bool GetConsoleModuleControllerPorts(std::vector<TConsoleControllerPort>& Ports) override;
    void RefreshViews() override { UpdateViews(); }
    int32_t ListOfferedModules(Bo_ns::TObjectsList& Modules) override;
    int32_t FilterPartModes(IIOUnit* Unit, Bo_ns::TObjectsList& Modes) override {
        return FilterModes(Unit, Modes) ? 3 : 4;
    }
    void SetConsoleDataChangedHandler(std::function<void()> Handler) override { FDataChanged = std::move(Handler); }
    void SetConsoleEditStopHandler(TConsoleEditStop Handler) override { FEditStopHandler = std::move(Handler); }
    void SetUnitTypeChangeHandler(TUnitTypeChange Handler) override { FTypeChangeHandler = std::move(Handler); }

    // ---- the unit edit control, answered by the painter controller
    void AttachPainterLink(void* Link) override { TVAQUnitEditController::AttachPainterLink(Link); }
    void SetSelectedIdent(const TUnitItemAddr& Addr, uint16_t Kind) override {
        TVAQUnitEditController::SetSelectedIdent(Addr, Kind);
    }
    TUnitItemAddr GetSelectedIdent(uint16_t& Kind) override { return TVAQUnitEditController::GetSelectedIdent(Kind); }
    bool HasSelectedPort() override { return TVAQUnitEditController::HasSelectedPort(); }
    TUnitItemAddr GetSelectedPortPartner() override { return TVAQUnitEditController::GetSelectedPortPartner(); }
    void SetItemFilter(uint32_t Filter) override;
    void Detach() override { Shutdown(); }
    void SetPartsBrowseView(TVAQPartsBrowseViewInterf* View) override;
    bool DeleteUnit(IIOUnit* Unit) override { return RemoveUnit(Unit) == 3; }
    bool SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Filter) override {
        return TVAQUnitEditController::SetUnitMode(Unit, Bits, Filter);
    }
    bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        return TVAQUnitEditController::PerformDrop(Command);
    }
    int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj* Command) override {
        return TVAQUnitEditController::CheckDrop(Command);
    }
    bool IsTopLevelUnit(uint16_t UnitID) override { return TVAQUnitEditController::IsTopLevelUnit(UnitID); }
    bool PartDragBegin(uint32_t PartID, uint32_t ModeID) override {
        return TVAQUnitEditController::PartDragBegin(PartID, ModeID);
    }
    bool PartDragCancel(uint32_t PartID, uint32_t ModeID) override {
        return TVAQUnitEditController::PartDragCancel(PartID, ModeID);
    }
    bool PartDragEnd(uint32_t PartID, uint32_t ModeID) override {
        return TVAQUnitEditController::PartDragEnd(PartID, ModeID);
    }
    void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses) override {
        TVAQUnitEditController::ListCompatibleUnits(Addr, Addresses, false);
    }
    using TVAQUnitEditController::ListCompatibleUnits;
    void ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t Bits, std::vector<TUnitItemAddr>& Addresses) override {
        TVAQUnitEditController::ListCompatibleUnitsForPart(TypeID, Bits, Addresses);
    }
    int32_t FilterUnitModes(Bo_ns::TObjectsList* Modes) override {
        return TVAQUnitEditController::FilterUnitModes(Modes);
    }
    std::unique_ptr<IVAQUnitEditHold> Hold() override { return TVAQUnitEditController::Hold(); }
    bool IsPartPlaceable(Hwinfo_ns::IHWPartInfo* Part, uint32_t PFBs) override {
        return TVAQUnitEditController::IsPartPlaceable(Part, PFBs);
    }
    void SetItemPickedHandler(TItemPicked Handler) override {
        TVAQUnitEditController::SetItemPickedHandler(std::move(Handler));
    }
    bool InstallEditStopHandler(TEditStop Handler) override {
        return TVAQUnitEditController::InstallEditStopHandler(std::move(Handler));
    }
    void SetUndoTargetHandler(std::function<void*()> Handler) override {
        TVAQUnitEditController::SetUndoTargetHandler(std::move(Handler));
    }

    // The maker the program's start sets for the console unit controllers.
    static IVAQConsoleEditControl* MakeConsoleEditControl();

    // Counted for the tests of the binding: how many groups updates ran.
    uint32_t GetGroupsUpdateCount() const noexcept { return FGroupsUpdates; }

protected:
    void HandlePartDragBegin(const TPartIDModeID& Part, bool& UpdateViews, bool& Handled) override;
    void HandlePartDragCancel(const TPartIDModeID&, bool&, bool& Handled) override { Handled = true; }
    void HandlePartDragEnd(const TPartIDModeID&, bool&, bool& Handled) override { Handled = true; }
    void DoOnEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool& UpdateViews, bool& Handled) override;
    void AfterEditCB(EC_ns::TVAQUnitDragCtrlObj* Command, bool& UpdateViews, bool Handled) override;

public:
    // The browser's list is filtered by this controller's own task.
    void UpdatePartsBrowse(bool RestartOnly) override;
    void FilterCompatibleParts(const TPartIDModeIDs& In, TPartIDModeIDs& Out) override;
    void AttachFilterTask() override;

private:
    friend class TCECFilterCompat;
    friend class TCECFilterIntchgCons;
    void ReportEditStop(int32_t Kind, int32_t Result);
    Bo_ns::IUndoManager* UndoOfDevice();

    IIOUnit* FConsoleUnit = nullptr;
    TUnitItemAddr FSelectedModule;
    bool FCompatListPending = false;
    uint32_t FDummyConsoleType = 0;
    Bo_ns::TObjectsList FPrefilter{nullptr, u"CEC_PRFLTR"};
    Bo_ns::TObjectsList FPrefilterAuto{nullptr, u"CEC_PRFLTR_AUTO"};
    std::deque<TCECConsoleGroup> FConsoleGroups;
    Bo_ns::TObjectsList FConsMntIFs{nullptr, u"CEC_MNTIFS"};
    UnicodeString FPrefilterName;
    bool FSettingType = false;
    bool FTypeChangeRunning = false;
    bool FACTSEnabled = true;
    bool FGroupsUpdating = false;
    uint32_t FGroupsUpdates = 0;
    int32_t FEditKind = 0;
    int32_t FEditResult = 0;
    std::function<void()> FDataChanged;
    TConsoleEditStop FEditStopHandler;
    TUnitTypeChange FTypeChangeHandler;
    // The module whose move opened an undo level that the repair of its control connection joins.
    bool FMoveStepOpen = false;

    // The standard control port of the module position: its owner and port; false when the console names none.
    bool StandardPortOf(uint16_t Position, IIOUnit*& Owner, uint16_t& Port);
    // The console's port at which the module (or the unit of its mount path that sits on the console) is mounted.
    uint16_t PositionOf(IIOUnit* Module);
    // The console's mount place that holds the unit; 0 when none.
    uint16_t MountPlaceOf(IIOUnit* Unit);
    uint16_t ModuleWordOf(uint16_t UnitID);
    uint32_t ValidControllerPortsOf(IIOUnit* Module, std::vector<TUnitItemAddr>& Ports);
    uint16_t NetSlotPortOf(IIOUnit* Module);
    bool CheckModuleConnectionOf(IIOUnit* Module, bool ToStandard, bool AllowChange);
    // The change as one undo step of the device's project; a failed change is rolled back.
    bool AsUndoStep(const UnicodeString& Name, const std::function<bool()>& Change);
    // The target of a control connection: the console itself when it owns the port.
    IIOUnit* ControlTarget(uint16_t UnitID, uint16_t PortID);

    // Declared last: detached before anything they read goes.
    TCECFilterCompat FCompatTask{this};
    TCECFilterIntchgCons FIntchgTask{this};
};

} // namespace Pxd_ns
