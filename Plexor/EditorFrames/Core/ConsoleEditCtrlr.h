// TVAQConsoleEditCtrlr: the unit painter's controller of one console unit. Besides the unit edits of its base it knows
// the console types that may replace the console's part type while every mounted module still fits (interchange
// types), the console groups that restrict the candidates (the prefilter), and it switches a console of the
// placeholder type to a fitting type by itself while modules are dropped on it or removed.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/Consoles/ConsoleEditControl.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>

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

// Asked before each candidate, criterion and interface of a filter run: true ends the run.
class IConsoleFilterStopper {
public:
    virtual bool StopRequested() = 0;

protected:
    ~IConsoleFilterStopper() = default;
};

// What a console type must offer: a mount place for a new module's interface (1), the mount place of a mounted
// module (2, the module's port that faces the console) or an item status the console allows (8).
enum TConsoleCriterionKind : uint32_t {
    cctHasPortType = 1,
    cctHasPortIDType = 2,
    cctGaps = 4,
    cctItemStatus = 8,
    cctNPortsFree = 16,
};

struct TConsoleCriterion {
    uint32_t Kind = 0;
    Hwinfo_ns::IHWInterface* Interface = nullptr;
    uint32_t ID = 0;
    uint32_t Count = 0x7FFFFFFF;
    UnicodeString TypeText;
};
using TConsoleCriterionList = std::deque<TConsoleCriterion>;

// A console group as this controller keeps it: its console types (id = part type, tag = mode id) and its number.
struct TCECConsoleGroup {
    Bo_ns::TObjectsList Types{nullptr, u"CONSGRP_CONS"};
    uint32_t Number = 0;
};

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
    Bo_ns::TObjectsList InterchangeTypes{nullptr, u"CEC_ICTPS"};

    // ---- overrides of the painter controller
    void SetDevice(IBaseDevice* Device) override;
    void Shutdown() override;
    bool IsUnitEditable(uint16_t UnitID) override;
    bool EditUnit(IIOUnit* Unit, int32_t A, int32_t B) override;
    int32_t RemoveUnit(IIOUnit* Unit);
    void SelectUnit(const TUnitItemAddr& Ident) override;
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
    bool MoveControllerAssignment(uint32_t, uint32_t, uint32_t) override { return false; }
    bool RemoveControllerAssignment(uint32_t) override { return false; }
    bool AssignController(uint32_t, uint32_t) override { return false; }
    void CheckControllerModules(Bo_ns::TObjectsList&, Bo_ns::TObjectsList&) override {}
    bool GetConsoleModuleControllerPorts(std::vector<TConsoleControllerPort>&) override { return false; }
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

private:
    // The groups of the console, worked out on the calling thread.
    void RunGroupsUpdate();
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
};

} // namespace Pxd_ns
