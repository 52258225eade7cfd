// The rules of the I/O configuration frame and its port options, without a toolkit: the four modes and what each
// shows, the signal filter built from the tool bar and read back into it, which option frame a selection shows, the
// caption, the parts-menu entry state, the remove test, and for a port: its panels, its buttons, the connection
// request a target gives and the names a port option box writes.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Plexor_ns {

// ---- Modes ----

// Where the browse controller takes its context and its selection from.
enum class TIOConfigContext { CurrentDevice, ItemObject };
enum class TIOConfigSelection { None, CurrentObjectRow, UnitItemRow };

struct TIOConfigModeRow {
    int32_t Mode = 0;
    uint32_t BrowseMode = 0;
    TIOConfigContext Context = TIOConfigContext::CurrentDevice;
    TIOConfigSelection Selection = TIOConfigSelection::None;
    // The signal filter: the fixed mask, or the previous mask with OrPrevious added.
    uint32_t Mask = 0;
    bool KeepPrevious = false;
    bool ToolBar = false;
    bool Units = false;   // the unit list with its splitter
    bool Signals = false; // the signal list with its splitter
    bool Buttons = false; // the add and remove buttons
    bool OptionsFill = false;
    // The frame's width in this mode (0: as it is) and the unit list's.
    int32_t FrameWidth = 0;
    int32_t UnitsWidth = 0;
    // Own rows may be dragged (the browse controller's action 53).
    bool DragRows = false;
    // The port of the unit item is selected in the browser.
    bool SelectPort = false;
};

// The row of modes 1 to 4; null for any other.
const TIOConfigModeRow* IOConfigMode(int32_t Mode);
// The signal filter the mode applies after the previous one.
uint32_t IOConfigModeMask(const TIOConfigModeRow& Row, uint32_t Previous);

// ---- Signal filter ----

inline constexpr uint32_t IOFilterAudio = 0x1;
inline constexpr uint32_t IOFilterLogic = 0x22;
inline constexpr uint32_t IOFilterPorts = 0x400;
inline constexpr uint32_t IOFilterToolBar = 0x4000;
inline constexpr uint32_t IOFilterUsed = 0x8000;
inline constexpr uint32_t IOFilterInputs = 0x40000000;
inline constexpr uint32_t IOFilterOutputs = 0x80000000;

// The six filter buttons of the tool bar.
struct TIOFilterButtons {
    bool Inputs = false;
    bool Outputs = false;
    bool Audio = false;
    bool Logic = false;
    bool Ports = false;
    bool Used = false;
    bool operator==(const TIOFilterButtons&) const = default;
};
uint32_t IOFilterMask(const TIOFilterButtons& Buttons);
// The buttons' Down states read back from a mask (logic: either of its two bits).
TIOFilterButtons IOFilterButtonsOf(uint32_t Mask);

// ---- Options shown ----

enum : int32_t { ioNoOptions = 0, ioUnitOptions = 2, ioPortOptions = 3, ioSignalOptions = 4 };

// The options kind of a browse row's kind: 1 to 4 as they are, anything else 0.
int32_t IOOptionsKindOfRow(int32_t RowKind);

// Which option frame is visible and which follows its controller.
struct TIOOptionsShown {
    bool UnitOptions = false;
    bool PortOptions = false;
    bool SignalOptions = false;
    bool operator==(const TIOOptionsShown&) const = default;
};
TIOOptionsShown IOOptionsShownFor(int32_t Kind, int32_t Mode);

// ---- Texts and tests ----

// "\"<name>\", Audio and Logic I/O  Configuration" (two blanks), "<NO Device>" without a device.
UnicodeString IOConfigCaption(const std::optional<UnicodeString>& DeviceName);
// The "more modules" label is shown unless the four low bits of "ItemFilter" are all set.
bool ShowsMoreModules(int32_t ItemFilter);
// The link request of the "more modules" label: link 1, option 3.
UnicodeString MoreModulesLinkText();
// A parts-menu entry: an empty condition leaves it enabled, any other only when it evaluated to 1; an add entry also
// needs the part to be placeable.
bool PartEntryEnabled(const UnicodeString& Condition, std::optional<int64_t> Result, bool Placeable);
// The entry's picture: the part's "RESOURCE.ITEMSTATUS" when defined and above 0, else none (-1).
int32_t PartEntryImage(std::optional<int64_t> ItemStatus);
// Remove is offered for a unit whose part type is one of the device's unit types or visible unit types.
bool UnitRemovable(uint32_t PartType, const std::vector<uint32_t>& UnitTypes,
                   const std::vector<uint32_t>& VisibleTypes);

// ---- Port options ----

enum : int32_t { poEditConnections = 0, poShowConnection = 1 };

// The panels of a port: none without a context; "UPO_Name", then (with a port record) the port's "PortOptions" or,
// when that is empty, "DefaultPortOptions"; with "UPO_CONNECT" among them the connection panel of the mode (editing
// in mode 0, showing in mode 1, none else).
std::vector<UnicodeString> PortOptionPanels(bool HasContext, bool HasRecord, const std::vector<UnicodeString>& Listed,
                                            const std::vector<UnicodeString>& Defaults, int32_t Mode);

struct TPortButtons {
    bool Connect = false;
    bool Disconnect = false;
    bool operator==(const TPortButtons&) const = default;
};
// Selected: the indexes of the selected compatible ports; Partner: the connected partner's index (-1: none);
// ItemNumber: the current port's item number.
TPortButtons PortButtonStates(const std::vector<int32_t>& Selected, int32_t Partner, bool Connected,
                              uint16_t ItemNumber);

// The request a target gives: its check kind, the action and the kind it runs with once the check passed.
struct TPortConnectRequest {
    int32_t CheckKind = 0;
    int32_t ActionID = 0;
    int32_t ExecuteKind = 0;
    bool operator==(const TPortConnectRequest&) const = default;
};
inline constexpr int32_t PortActionCheck = 105, PortActionReconnect = 107, PortActionDisconnect = 108,
                         PortActionUnitMode = 109, PortActionConnect = 110, PortActionLabel = 121;
// Target: the target's index among the compatible ports (-1: not listed); Partner: the partner's index.
TPortConnectRequest PortConnectRequest(int32_t Target, int32_t Partner, bool Connected);
// The check passed when the drag object's state is 1; the connection changed when it is 3.
inline constexpr int32_t PortCheckPassed = 1, PortConnectDone = 3;

// A port option box from its "CHECKBOXn" list (more than four entries): the caption's text id, the expressions of
// its enabled and ticked states, and the two property names its tick writes (value and mask), trimmed.
struct TPortOptionBox {
    UnicodeString Caption;
    UnicodeString EnabledExpr;
    UnicodeString CheckedExpr;
    UnicodeString ValueName;
    UnicodeString MaskName;
};
std::optional<TPortOptionBox> PortOptionBoxOf(const std::vector<UnicodeString>& Entries);
// Whether the box can write: both names are there.
bool PortOptionBoxWrites(const TPortOptionBox& Box);
// The value a tick writes under the mask: the value when ticked, 0 when not.
uint32_t PortOptionValue(bool Ticked, uint32_t Value);
// "Enabled = {%s} = %x" / "Checked = {%s} = %x".
UnicodeString PortOptionDebugText(bool Enabled, const UnicodeString& Expr, uint32_t Value);
// "(not connected)", or " <unit>.<port>" for a connected port.
UnicodeString PortConnectedText(bool Connected, const UnicodeString& Unit, const UnicodeString& Port);

} // namespace Plexor_ns
