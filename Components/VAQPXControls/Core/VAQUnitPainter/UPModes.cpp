// The unit painter's mode sets and their rules.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPModes.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>

namespace Pxd_ns {

namespace {

constexpr uint32_t kUPModeWarn = 0x403;
constexpr uint32_t kUPModeInfo = 0x404;

struct TUPModeName {
    uint32_t Mode;
    const char16_t* Text;
    const char16_t* Enumerator;
};

constexpr std::array<TUPModeName, 14> kUPModeNames{{
    {upeOff, u"Off", u"upeOff"},
    {upeMoveCmds, u"MoveCmds", u"upeMoveCmds"},
    {upePan, u"Pan", u"upePan"},
    {upeZoom, u"Zoom", u"upeZoom"},
    {upeNetConnect, u"NetConnect", u"upeNetConnect"},
    {upeAutoFit, u"AutoFit", u"upeAutoFit"},
    {upeAutoCenter, u"AutoCenter", u"upeAutoCenter"},
    {upeSetViewPos, u"SetViewPos", u"upeSetViewPos"},
    {upeMoveCmdsInten, u"MoveCmdsInten", u"upeMoveCmdsInten"},
    {upePanOnKey, u"PanOnKey", u"upePanOnKey"},
    {upeMounting, u"Mounting", u"upeMounting"},
    {upeZoomClipRect, u"ZoomClipRect", u"upeZoomClipRect"},
    {upeAuthorizedKey, u"AuthorizedKey", u"upeAuthorizedKey"},
    {upeShowCmdInfo, u"ShowCmdInfo", u"upeShowCmdInfo"},
}};

} // namespace

UnicodeString UPModeText(uint32_t Mode) {
    for (const TUPModeName& Name : kUPModeNames)
        if (Name.Mode == Mode)
            return UnicodeString(Name.Text);
    return Platform::Format(u"UP_EDITMODE_UNKNOWN(0x%08X)", Mode);
}

UnicodeString UPModeSetText(uint32_t Modes) {
    UnicodeString Text;
    for (const TUPModeName& Name : kUPModeNames) {
        if (Name.Mode == 0 || (Modes & Name.Mode) == 0)
            continue;
        if (!Text.IsEmpty())
            Text += u", ";
        Text += Name.Enumerator;
    }
    return Text.IsEmpty() ? UnicodeString(u"upeOff") : Text;
}

// The painter's lock for a scope.
class TUPModes::THold {
public:
    explicit THold(IUPModeHost& Host) : FHost(Host) { FHost.LockModes(); }
    ~THold() { FHost.UnlockModes(); }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    IUPModeHost& FHost;
};

bool TUPModes::SetActiveModesIntern(uint32_t Modes) {
    if (Modes == FActive)
        return false;
    FActive = Modes;
    VAQLog(kUPModeInfo,
           u"UP::SetActivePainterModesIntern - this(0x%08X/%s) - changed active-modes(%s), current-enabled-modes(%s), "
           u"current-exlsv-mode(%s)",
           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&FHost)), FHost.ModeHostName(), UPModeSetText(FActive),
           UPModeSetText(FEnabled), UPModeText(FEditMode));
    FHost.ActiveModesChanged();
    return true;
}

void TUPModes::SetActiveModes(uint32_t Modes) {
    {
        THold Hold(FHost);
        if (!SetActiveModesIntern(Modes))
            return;
    }
    FHost.Repaint();
}

bool TUPModes::SetActiveMode(uint32_t Mode, bool On, bool Repaint) {
    bool Changed = false;
    {
        THold Hold(FHost);
        Changed = On != ((FActive & Mode) != 0);
        if ((Mode & FEnabled) == 0)
            VAQLog(kUPModeWarn,
                   u"TVAQUnitPainter::SetActivePainterMode - activated paintermode(%s) is not enabled, enabled "
                   u"modes(%s)",
                   UPModeText(Mode), UPModeSetText(FEnabled));
    }
    if (!Changed)
        return false;
    if (Mode == upeTempMounting) {
        if (On) {
            FSavedEditMode = FEditMode;
            SetEditMode(upeMounting);
        } else {
            const uint32_t Saved = FSavedEditMode;
            SetEditMode(Saved);
            FSavedEditMode = 0;
        }
    }
    {
        THold Hold(FHost);
        // Every mode switched on ends the edit mode in force, whether it is an edit mode itself or not.
        const uint32_t Exclusive = On && Mode > 0 ? (FActive & upeExclusiveModes) : 0;
        const uint32_t Modes = On ? ((FActive | Mode) & ~Exclusive) : (FActive & ~Mode);
        SetActiveModesIntern(Modes);
    }
    switch (Mode & upeExclusiveModes) {
    case upeMoveCmds:
        SetSelectableTypes(uptMoveCmdsTypes);
        break;
    case upeNetConnect:
        SetSelectableTypes(uptNetConnectTypes);
        break;
    case upeMounting:
        SetSelectableTypes(uptMountingTypes);
        break;
    default:
        break;
    }
    if (Repaint) {
        FHost.RequestRebuild();
        FHost.Repaint();
    }
    return true;
}

void TUPModes::SetEditMode(uint32_t Mode) {
    {
        THold Hold(FHost);
        FEditMode = Mode;
    }
    SetActiveMode(Mode, true, true);
}

void TUPModes::SetEnabledModesIntern(uint32_t Modes) {
    if (Modes == FEnabled)
        return;
    FEnabled = Modes;
    FHost.EnabledModesChanged();
}

void TUPModes::SetEnabledModes(uint32_t Modes) {
    {
        THold Hold(FHost);
        if (Modes == FEnabled)
            return;
        FRequestedEnabled = Modes;
        SetEnabledModesIntern(Modes);
    }
    FHost.RequestRebuild();
    FHost.Repaint();
}

void TUPModes::SetEnabledMode(uint32_t Mode, bool On) {
    {
        THold Hold(FHost);
        if (((FEnabled & Mode) != 0) == On)
            return;
        FRequestedEnabled = On ? (FEnabled | Mode) : (FEnabled & ~Mode);
        SetEnabledModesIntern(FRequestedEnabled);
    }
    FHost.Repaint();
}

bool TUPModes::SetSelectableTypes(uint32_t Types) {
    {
        THold Hold(FHost);
        if (Types == FSelectableTypes)
            return false;
        FSelectableTypes = Types;
        FHost.RequestRebuild();
    }
    FHost.Repaint();
    FHost.SelectableTypesChanged();
    return true;
}

bool TUPModes::SetPanOnIntern(bool On) {
    if (On == IsActive(upePan))
        return false;
    const bool Changed =
        SetActiveModesIntern(On ? ((FActive & ~(upePan | upeAutoCenter)) | upePan) : (FActive & ~upePan));
    if (On) {
        if ((FActive & upeExclusiveModes) != 0) {
            FPanSavedModes = FActive & upeExclusiveModes;
            FPanSavedSelectableTypes = FSelectableTypes;
            SetActiveMode(FPanSavedModes, false, true);
        }
    } else {
        if (FPanSavedModes > 0) {
            SetActiveMode(FPanSavedModes, true, true);
            FPanSavedModes = 0;
        }
        if (FPanSavedSelectableTypes != 0) {
            SetSelectableTypes(FPanSavedSelectableTypes);
            FPanSavedSelectableTypes = 0;
        }
    }
    return Changed;
}

bool TUPModes::SetZoomClipOn(bool On) {
    if (On == IsActive(upeZoomClipRect))
        return false;
    SetActiveModesIntern(On ? (FActive | upeZoomClipRect) : (FActive & ~upeZoomClipRect));
    if (On) {
        SetSelectableTypes(0);
        if ((FActive & upeExclusiveModes) != 0) {
            FZoomClipSavedModes = FActive & upeExclusiveModes;
            FZoomClipSavedEnabled = FEnabled;
            SetActiveMode(FZoomClipSavedModes, false, false);
            SetEnabledModes(upeZoomClipRect);
        }
    } else {
        if (FZoomClipSavedModes > 0) {
            SetActiveMode(FZoomClipSavedModes, true, false);
            FZoomClipSavedModes = 0;
        }
        if (FZoomClipSavedEnabled != 0) {
            SetEnabledModes(FZoomClipSavedEnabled);
            FZoomClipSavedEnabled = 0;
        }
    }
    return true;
}

} // namespace Pxd_ns
