// TEditControllerConsoleUnit: the console unit of a console beside a unit painter: its mounted modules (at every
// level, with their items) and free mount ports as rows, modules copied, cut and pasted between mount ports, the
// console's group and size chosen in two selectors, and the controller assignment of modules.
#pragma once

#include "VAQPXLogic/Consoles/ConsoleEditControl.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Pxd_ns {

class IConsoleNet;

inline constexpr uint32_t EditControllerConsoleUnitKind = 0x0112004F;

// Own actions.
enum : int32_t {
    ecaConsoleSetControllerModule = 117,
    ecaConsoleShowAssignment = 150,
    ecaConsoleChangeGroup = 151,
    ecaConsoleChangeType = 152,
};

// The init object of the console unit controller: the painter's selectable item types and modes of the I/O unit
// controller, the two selectors of the console view (group first, size second; not owned) and, once applied, the
// ids of the two painter formatters.
class TVAQEditCtrlInitConsUnit : public TVAQEditCtrlInitIOUnit {
public:
    TVAQEditCtrlInitConsUnit(EC_ns::TVAQViewControl* ViewControl, void* PainterLink, uint32_t ItemTypes,
                             IVAQConsoleCombos* GroupCombo, IVAQConsoleCombos* TypeCombo)
        : TVAQEditCtrlInitIOUnit(ViewControl, PainterLink, ItemTypes), GroupCombo(GroupCombo), TypeCombo(TypeCombo) {}
    // Selectable types, the enabled modes (with 0xA32), the active modes, the flag colours and the two formatters.
    void ApplyTo(IVAQUnitPainterView& View);

    std::array<uint16_t, 2> FormatterIDs{};
    IVAQConsoleCombos* GroupCombo;
    IVAQConsoleCombos* TypeCombo;
};

// The automatic selection of the console unit controller: only while the controller is in an unknown mode, switched
// off or asleep, and nothing is selected; without a request the first mounted module (else the console unit).
class TASCtrlConsole : public EC_ns::IAutoSelectBase {
public:
    bool PerformSelect(EC_ns::TVAQEditControllerBase* Controller, Bo_ns::IVAQEditObject* Request) override;
};

class TEditControllerConsoleUnit : public TEditControllerPXIOUnit {
public:
    TEditControllerConsoleUnit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerConsoleUnit() override;

    uint32_t GetControllerKind() override { return EditControllerConsoleUnitKind; }
    UnicodeString GetElementName() override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    IIOUnit* GetSelectedUnit() override;
    bool SetContextUnit(IIOUnit* Unit, bool Update) override;

    // The unit edit control when it is a console edit control (made on request), else null.
    IVAQConsoleEditControl* GetConsoleEditCtrl();
    IConsoleNet* GetConsole() const noexcept { return FConsole; }
    bool GetShowControllerAssignment() const noexcept { return FShowControllerAssignment; }
    void SetShowControllerAssignment(bool On);
    void SetAutoPrefilter(bool On);
    // Fills the two selectors from the console edit control (both must be there).
    void UpdateConsoleCombos();
    // The end of an edit of the console edit control (Drag null) or of a unit drag.
    void CEC_HandelEditStop(EC_ns::TVAQUnitDragCtrlObj* Drag);
    // The modules the console unit carries at every level (the mount port as each entry's tag), sorted.
    void ListMountedModules(Bo_ns::TObjectsList& Modules);

    // ---- what the panel options and wizard frames call
    // One entry per controller port of the console's modules; false without any.
    bool ListControllerUnits(std::vector<TConsoleControllerPort>& Ports);
    int32_t FilterPartModes(IIOUnit* Unit, Bo_ns::TObjectsList& Modes);
    int32_t ListOfferedModules(Bo_ns::TObjectsList& Modules);
    bool SetACTSEnabled(bool On);
    void SetPrefilter(const UnicodeString& GroupName);
    bool ConnectModuleControl(uint32_t CurrentPort, uint32_t ControllerID, uint32_t NewPort);
    bool ConnectModuleNetSlot(uint32_t ControllerID, uint32_t NewPort);
    bool DisconnectModuleControl(uint32_t CurrentPort);

    const Bo_ns::TObjectsList& GetGroupList() const noexcept { return FGroupList; }
    const Bo_ns::TObjectsList& GetTypeList() const noexcept { return FTypeList; }
    const Bo_ns::TObjectsList& GetInvalidModules() const noexcept { return FInvalidModules; }
    const Bo_ns::TObjectsList& GetSecondModules() const noexcept { return FSecondModules; }
    const std::array<uint16_t, 2>& GetFormatterIDs() const noexcept { return FFormatterIDs; }

    std::function<void()> OnAssignmentChanged;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    Bo_ns::IVAQEditObject* DoCanSelect(Bo_ns::IVAQEditObject* Object) override;
    bool CanPaste() override;
    void RegisterActions() override;
    void DoInitOptions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    void CreateUnitEditCtrl() override;
    IVAQUnitEditControl* MakeUnitEditCtrl() override;
    bool SetUnitType(EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void OnVisualizerSet() override;

private:
    void FillConsoleRows(Bo_ns::TObjectsList& List, IConsoleNet* Console);
    // Rename: the unit of the one selected unit row (the console unit or a module), or null; the unit takes the label
    // through the label-edit hook, with one step of the history.
    IPXObject* RenamedUnit();
    bool RenameUnit(IPXObject& Unit, const UnicodeString& Label, EC_ns::TVAQEditCtrlDragObject* Parameters);
    TBUnitItemIdent* AddIdentRow(Bo_ns::TObjectsList& List, uint16_t UnitID, uint16_t Port, IIOUnit* Ref);
    // Whether any selected row names a module the console carries.
    bool SelectionHoldsModule();
    // The clipboard's module identifiers paired with the selected rows; false unless they are as many.
    bool ClipboardPairs(std::vector<std::pair<TBUnitItemIdent*, TBUnitItemIdent*>>& Pairs);
    // Whether the device of the target accepts the source's part at the target's mount port.
    bool MountFits(TBUnitItemIdent& Source, TBUnitItemIdent& Target);
    bool CopyModules(uint8_t Mode);
    bool PasteModules(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool SetControllerModule(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool ChangeGroup(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool ChangeType(EC_ns::TVAQEditCtrlDragObject* Parameters);
    void RefreshAssignment();
    void OnGroupComboChange();
    void OnTypeComboChange();

    IVAQConsoleCombos* FGroupCombo = nullptr;
    IVAQConsoleCombos* FTypeCombo = nullptr;
    IConsoleNet* FConsole = nullptr;
    bool FShowControllerAssignment = false;
    std::vector<TConsoleGroup> FConsoleGroups;
    Bo_ns::TObjectsList FGroupList;
    Bo_ns::TObjectsList FTypeList;
    Bo_ns::TObjectsList FInvalidModules;
    Bo_ns::TObjectsList FSecondModules;
    std::vector<std::unique_ptr<TBUnitItemIdent>> FIdentRows;
    std::optional<TVAQEditCtrlInitConsUnit> FConsViewInit;
    std::array<uint16_t, 2> FFormatterIDs{};
};

} // namespace Pxd_ns
