// The rules of the I/O configuration frame and of its port options.
#include "Plexor/EditorFrames/Core/IOConfigRules.h"

#include "Platform/Format.h"

#include <algorithm>
#include <climits>

namespace Plexor_ns {

namespace {

// Mode 1 browses with the tool bar; 2 and 3 show one unit item's options only; 4 shows every unit's signals.
const TIOConfigModeRow ModeRows[] = {
    {.Mode = 1,
     .BrowseMode = 2,
     .Context = TIOConfigContext::CurrentDevice,
     .Selection = TIOConfigSelection::CurrentObjectRow,
     .Mask = IOFilterToolBar,
     .KeepPrevious = true,
     .ToolBar = true,
     .Units = true,
     .Signals = true,
     .Buttons = true,
     .UnitsWidth = 200,
     .DragRows = true},
    {.Mode = 2,
     .BrowseMode = 3,
     .Context = TIOConfigContext::ItemObject,
     .Selection = TIOConfigSelection::UnitItemRow,
     .Mask = 0xC0000023,
     .OptionsFill = true,
     .FrameWidth = 800},
    {.Mode = 3,
     .BrowseMode = 4,
     .Context = TIOConfigContext::ItemObject,
     .Selection = TIOConfigSelection::UnitItemRow,
     .Mask = 0x00002400,
     .OptionsFill = true,
     .FrameWidth = 800,
     .SelectPort = true},
    {.Mode = 4,
     .BrowseMode = 5,
     .Context = TIOConfigContext::CurrentDevice,
     .Selection = TIOConfigSelection::None,
     .Mask = 0xC0000023,
     .Signals = true},
};

bool SameName(const UnicodeString& A, const UnicodeString& B) {
    return A.UpperCase() == B.UpperCase();
}

} // namespace

const TIOConfigModeRow* IOConfigMode(int32_t Mode) {
    for (const TIOConfigModeRow& Row : ModeRows)
        if (Row.Mode == Mode)
            return &Row;
    return nullptr;
}

uint32_t IOConfigModeMask(const TIOConfigModeRow& Row, uint32_t Previous) {
    return Row.KeepPrevious ? (Previous | Row.Mask) : Row.Mask;
}

uint32_t IOFilterMask(const TIOFilterButtons& B) {
    return (B.Inputs ? IOFilterInputs : 0u) | IOFilterToolBar | (B.Outputs ? IOFilterOutputs : 0u) |
           (B.Audio ? IOFilterAudio : 0u) | (B.Logic ? IOFilterLogic : 0u) | (B.Ports ? IOFilterPorts : 0u) |
           (B.Used ? IOFilterUsed : 0u);
}

TIOFilterButtons IOFilterButtonsOf(uint32_t Mask) {
    TIOFilterButtons B;
    B.Inputs = (Mask & IOFilterInputs) != 0;
    B.Outputs = (Mask & IOFilterOutputs) != 0;
    B.Audio = (Mask & IOFilterAudio) != 0;
    B.Logic = (Mask & IOFilterLogic) != 0;
    B.Ports = (Mask & IOFilterPorts) != 0;
    B.Used = (Mask & IOFilterUsed) != 0;
    return B;
}

int32_t IOOptionsKindOfRow(int32_t RowKind) {
    return RowKind >= 1 && RowKind <= 4 ? RowKind : ioNoOptions;
}

TIOOptionsShown IOOptionsShownFor(int32_t Kind, int32_t Mode) {
    TIOOptionsShown Shown;
    switch (Kind) {
    case ioUnitOptions:
        Shown.UnitOptions = true;
        break;
    case ioPortOptions:
        Shown.PortOptions = Mode != 4;
        break;
    case ioSignalOptions:
        Shown.SignalOptions = true;
        break;
    default:
        break;
    }
    return Shown;
}

UnicodeString IOConfigCaption(const std::optional<UnicodeString>& DeviceName) {
    return Platform::Format(u"\"%s\", Audio and Logic I/O  Configuration",
                            DeviceName ? *DeviceName : UnicodeString(u"<NO Device>"));
}

bool ShowsMoreModules(int32_t ItemFilter) {
    return (ItemFilter & 15) != 15;
}

UnicodeString MoreModulesLinkText() {
    return Platform::Format(u"%d, %d", int32_t{1}, int32_t{3});
}

bool PartEntryEnabled(const UnicodeString& Condition, std::optional<int64_t> Result, bool Placeable) {
    if (!Placeable)
        return false;
    if (Condition.Trim().IsEmpty())
        return true;
    return Result.has_value() && *Result == 1;
}

int32_t PartEntryImage(std::optional<int64_t> ItemStatus) {
    if (!ItemStatus || *ItemStatus <= 0 || *ItemStatus > INT32_MAX)
        return -1;
    return static_cast<int32_t>(*ItemStatus);
}

bool UnitRemovable(uint32_t PartType, const std::vector<uint32_t>& UnitTypes,
                   const std::vector<uint32_t>& VisibleTypes) {
    return std::find(UnitTypes.begin(), UnitTypes.end(), PartType) != UnitTypes.end() ||
           std::find(VisibleTypes.begin(), VisibleTypes.end(), PartType) != VisibleTypes.end();
}

std::vector<UnicodeString> PortOptionPanels(bool HasContext, bool HasRecord, const std::vector<UnicodeString>& Listed,
                                            const std::vector<UnicodeString>& Defaults, int32_t Mode) {
    std::vector<UnicodeString> Panels;
    if (!HasContext)
        return Panels;
    Panels.push_back(u"UPO_Name");
    if (HasRecord) {
        const std::vector<UnicodeString>& Options = Listed.empty() ? Defaults : Listed;
        Panels.insert(Panels.end(), Options.begin(), Options.end());
    }
    const bool Connect = std::any_of(Panels.begin(), Panels.end(),
                                     [](const UnicodeString& Name) { return SameName(Name, u"UPO_CONNECT"); });
    if (Connect && Mode == poEditConnections)
        Panels.push_back(u"UPO_EditConnect");
    else if (Connect && Mode == poShowConnection)
        Panels.push_back(u"UPO_ShowConnect");
    return Panels;
}

TPortButtons PortButtonStates(const std::vector<int32_t>& Selected, int32_t Partner, bool Connected,
                              uint16_t ItemNumber) {
    TPortButtons B;
    if (Selected.size() == 1) {
        B.Connect = ItemNumber != 0 && Selected.front() != Partner;
        B.Disconnect = Connected;
    } else if (Selected.empty()) {
        B.Disconnect = Connected;
    }
    return B;
}

TPortConnectRequest PortConnectRequest(int32_t Target, int32_t Partner, bool Connected) {
    if (Target >= 0 && !Connected)
        return {5, PortActionConnect, 6};
    if (Target >= 0 && Target != Partner)
        return {11, PortActionReconnect, 12};
    return {7, PortActionDisconnect, 8};
}

std::optional<TPortOptionBox> PortOptionBoxOf(const std::vector<UnicodeString>& Entries) {
    if (Entries.size() <= 4)
        return std::nullopt;
    return TPortOptionBox{Entries[0], Entries[1], Entries[2], Entries[3].Trim(), Entries[4].Trim()};
}

bool PortOptionBoxWrites(const TPortOptionBox& Box) {
    return !Box.ValueName.IsEmpty() && !Box.MaskName.IsEmpty();
}

uint32_t PortOptionValue(bool Ticked, uint32_t Value) {
    return Ticked ? Value : 0u;
}

UnicodeString PortOptionDebugText(bool Enabled, const UnicodeString& Expr, uint32_t Value) {
    return Platform::Format(Enabled ? u"Enabled = {%s} = %x" : u"Checked = {%s} = %x", Expr, Value);
}

UnicodeString PortConnectedText(bool Connected, const UnicodeString& Unit, const UnicodeString& Port) {
    if (!Connected)
        return u"(not connected)";
    return Platform::Format(u" %s.%s", Unit, Port);
}

} // namespace Plexor_ns
