// IVAQConsoleEditControl: what the console unit controller asks of the painter's console edit controller (a unit edit
// control that knows the console groups, the interchangeable console types and the controller assignment of
// modules), the console groups it answers, the two selectors of the console view, and the process-wide maker.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Bo_ns {
class TListObject;
class TObjectsList;
} // namespace Bo_ns
namespace EC_ns {
class TVAQEditCtrlDragObject;
class TVAQUnitDragCtrlObj;
} // namespace EC_ns

namespace Pxd_ns {

class IIOUnit;

// One console part of a group: its part type and the id of its mode.
struct TConsolePart {
    uint32_t PartType = 0;
    uint32_t ModeID = 0;
    bool operator==(const TConsolePart&) const = default;
};

// A console group: its console parts, its id in the hardware database's list "CONSOLE_GROUPS" and one more value.
struct TConsoleGroup {
    std::vector<TConsolePart> Parts;
    uint32_t GroupID = 0;
    uint32_t Extra = 0;
};

// One controller port of the console's modules: its name, its port, the controller unit and whether a module is
// connected to it now.
struct TConsoleControllerPort {
    UnicodeString Name;
    uint16_t Port = 0;
    IIOUnit* ControllerUnit = nullptr;
    bool Connected = false;
};

class IVAQConsoleEditControl : public IVAQUnitEditControl {
public:
    // The end of an edit: the unit drag object of the edit, or null when the edit control's own current edit kind
    // and state tell it.
    using TConsoleEditStop = std::function<void(EC_ns::TVAQUnitDragCtrlObj* Drag)>;
    using TUnitTypeChange = std::function<void(EC_ns::TVAQEditCtrlDragObject* Parameters)>;

    // ---- the console
    virtual void SetConsoleUnit(IIOUnit* Unit) = 0;
    // Switches to the group of the name (from "CONSOLE_GROUPS").
    virtual void SwitchConsoleGroupType(const UnicodeString& GroupName, bool Flag) = 0;
    // Switches the console unit to the part type (the entry's id) in the mode (the entry's tag); whether it did.
    virtual bool SwitchConsolePartType(const Bo_ns::TListObject& Entry, uint32_t Flag) = 0;
    virtual void SetAutoPrefilter(bool On) = 0;
    virtual bool GetAutoPrefilter() = 0;
    // The groups, and the console types of a group into the list (each entry: the type as id, its mode id as tag).
    virtual void GetConsoleGroups(std::vector<TConsoleGroup>& Groups) = 0;
    virtual void ListConsoleTypes(const TConsoleGroup& Group, Bo_ns::TObjectsList& Types) = 0;
    // The console unit's current part type and mode id.
    virtual void GetCurrentPartType(uint32_t& PartType, uint32_t& ModeID) = 0;
    // The kind and state of the edit in progress or ended last.
    virtual void GetCurrentEdit(int32_t& Kind, int32_t& State) = 0;

    // ---- the controller assignment of modules
    virtual bool MoveControllerAssignment(uint32_t CurrentPort, uint32_t ControllerID, uint32_t NewPort) = 0;
    virtual bool RemoveControllerAssignment(uint32_t CurrentPort) = 0;
    virtual bool AssignController(uint32_t ControllerID, uint32_t NewPort) = 0;
    // Fills the modules connected wrongly to a controller, and the second list of the check (uses
    // "RESOURCE.ASSIGN_MOD_REQUIRED").
    virtual void CheckControllerModules(Bo_ns::TObjectsList& Invalid, Bo_ns::TObjectsList& Second) = 0;
    // The controller ports of the console's modules; false when there are none.
    virtual bool GetConsoleModuleControllerPorts(std::vector<TConsoleControllerPort>& Ports) = 0;

    // ---- views
    virtual void RefreshViews() = 0;
    // The pass-through operations of the panel options view: the modules offered, the modes of a unit.
    virtual int32_t ListOfferedModules(Bo_ns::TObjectsList& Modules) = 0;
    virtual int32_t FilterPartModes(IIOUnit* Unit, Bo_ns::TObjectsList& Modes) = 0;

    // ---- events
    virtual void SetConsoleDataChangedHandler(std::function<void()> Handler) = 0;
    virtual void SetConsoleEditStopHandler(TConsoleEditStop Handler) = 0;
    virtual void SetUnitTypeChangeHandler(TUnitTypeChange Handler) = 0;
};

// One item of a selector: its text and its value.
struct TConsoleComboItem {
    UnicodeString Text;
    uint32_t Value = 0;
    uint32_t Mode = 0;
};

// A selector of the console view (the group, "Type of Console:", and the size, "Size:").
class IVAQConsoleCombos {
public:
    virtual ~IVAQConsoleCombos() = default;
    virtual void SetItems(const std::vector<TConsoleComboItem>& Items) = 0;
    virtual const std::vector<TConsoleComboItem>& GetItems() = 0;
    // -1: none.
    virtual void SetSelectedIndex(int32_t Index) = 0;
    virtual int32_t GetSelectedIndex() = 0;
    virtual void SetEnabled(bool On) = 0;
    // The text shown while there is no item.
    virtual void SetPlaceholder(const UnicodeString& Text) = 0;
    // Called when the user picks an item.
    virtual void SetChangeHandler(std::function<void()> Handler) = 0;
};

// Makes a new console edit control (owned by the caller); set by the program's wiring.
using TConsoleEditControlMaker = IVAQConsoleEditControl* (*)();
void SetConsoleEditControlMaker(TConsoleEditControlMaker Maker);
TConsoleEditControlMaker GetConsoleEditControlMaker();

} // namespace Pxd_ns
