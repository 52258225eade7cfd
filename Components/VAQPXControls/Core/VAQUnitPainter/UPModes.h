// The unit painter's modes (TUPModes): the enabled set (what the user may do), the active set (what is in force), the
// exclusive edit mode and the interaction-area types it lets the user pick, with the rules that tie them together, the
// parking of modes while panning or zooming to a rectangle, and the texts of the modes in log lines.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Pxd_ns {

enum TUPainterEditMode : uint32_t {
    upeOff = 0,
    upeMoveCmds = 0x1,
    upePan = 0x2,
    upeZoom = 0x4,
    upeNetConnect = 0x8,
    upeAutoFit = 0x10,
    upeAutoCenter = 0x20,
    upeSetViewPos = 0x40,
    upeMoveCmdsInten = 0x80,
    upePanOnKey = 0x100,
    upeMounting = 0x200,
    upeZoomClipRect = 0x400,
    upeAuthorizedKey = 0x800,
    upeShowCmdInfo = 0x1000,
};

// The modes without a name: a click adds to the selection, a pan drag is in progress, Ctrl held at a press (temporary
// mounting), and the focus follows the mouse (switched by the application's broadcast).
constexpr uint32_t upeMultiSelect = 0x2000;
constexpr uint32_t upePanDragging = 0x4000;
constexpr uint32_t upeTempMounting = 0x8000;
constexpr uint32_t upeFocusOnMove = 0x10000;
// The edit modes: at most one of them is active.
constexpr uint32_t upeExclusiveModes = upeMoveCmds | upeNetConnect | upeMounting;

// The selectable types each edit mode brings, and the types at the start.
constexpr uint32_t uptMoveCmdsTypes = 175;
constexpr uint32_t uptNetConnectTypes = 224;
constexpr uint32_t uptMountingTypes = 33;
constexpr uint32_t uptInitialTypes = 127;

// "MoveCmds" for one mode; "UP_EDITMODE_UNKNOWN(0x00002000)" for a value that is no single named mode.
UnicodeString UPModeText(uint32_t Mode);
// The named modes of the set in bit order joined by ", " ("upeAutoFit, upeAutoCenter"); "upeOff" for none.
UnicodeString UPModeSetText(uint32_t Modes);

// What the modes ask of their painter. The lock is the painter's (recursive); the change notices of the active and
// enabled sets come with it held, the one of the selectable types after it was let go.
class IUPModeHost {
public:
    virtual void LockModes() = 0;
    virtual void UnlockModes() = 0;
    virtual void ActiveModesChanged() = 0;
    virtual void EnabledModesChanged() = 0;
    virtual void SelectableTypesChanged() = 0;
    // The next render pass rebuilds the clickable areas.
    virtual void RequestRebuild() = 0;
    virtual void Repaint() = 0;
    // The painter's name as the mode log line shows it (beside the host's address).
    virtual UnicodeString ModeHostName() = 0;

protected:
    ~IUPModeHost() = default;
};

class TUPModes {
public:
    explicit TUPModes(IUPModeHost& Host) : FHost(Host) {}
    TUPModes(const TUPModes&) = delete;
    TUPModes& operator=(const TUPModes&) = delete;

    // Read under the painter's lock (the render pass reads them too).
    uint32_t Active() const noexcept { return FActive; }
    uint32_t Enabled() const noexcept { return FEnabled; }
    uint32_t RequestedEnabled() const noexcept { return FRequestedEnabled; }
    uint32_t EditMode() const noexcept { return FEditMode; }
    uint32_t SavedEditMode() const noexcept { return FSavedEditMode; }
    uint32_t SelectableTypes() const noexcept { return FSelectableTypes; }
    bool IsActive(uint32_t Mode) const noexcept { return (FActive & Mode) != 0; }
    bool IsEnabled(uint32_t Mode) const noexcept { return (FEnabled & Mode) != 0; }

    // The caller holds the lock. Stores the set and logs it; true when it changed.
    bool SetActiveModesIntern(uint32_t Modes);
    // Stores the set as it is: no rule of the edit modes, no change of the selectable types.
    void SetActiveModes(uint32_t Modes);
    // Switches one mode with the rules of the edit modes; true when its state changed. A mode that is not enabled is
    // switched all the same, with a warning.
    bool SetActiveMode(uint32_t Mode, bool On, bool Repaint);
    // Makes the mode the edit mode and switches it on; any value is taken.
    void SetEditMode(uint32_t Mode);
    void SetEnabledModesIntern(uint32_t Modes);
    void SetEnabledModes(uint32_t Modes);
    void SetEnabledMode(uint32_t Mode, bool On);
    // True when the types changed.
    bool SetSelectableTypes(uint32_t Types);

    // Pan on parks the active edit mode and the selectable types and ends AutoCenter; off brings them back. True
    // when the active set changed. The caller holds the lock.
    bool SetPanOnIntern(bool On);
    // The zoom rectangle on parks the edit mode and leaves only its own mode enabled; off brings them back. True
    // when the mode's state changed (the caller then ends the rectangle).
    bool SetZoomClipOn(bool On);

private:
    class THold;

    IUPModeHost& FHost;
    uint32_t FEnabled = upeAutoFit | upeAutoCenter;
    uint32_t FRequestedEnabled = upeAutoFit | upeAutoCenter;
    uint32_t FActive = upeAutoFit | upeAutoCenter;
    uint32_t FEditMode = upeOff;
    uint32_t FSavedEditMode = 0;
    uint32_t FSelectableTypes = uptInitialTypes;
    uint32_t FPanSavedModes = 0;
    uint32_t FPanSavedSelectableTypes = 0;
    uint32_t FZoomClipSavedModes = 0;
    uint32_t FZoomClipSavedEnabled = 0;
};

} // namespace Pxd_ns
