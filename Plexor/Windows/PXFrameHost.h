// TPXFrameHost: the main window's editing area: the frame chosen for the selected object, the cache of frames by
// class, the views torn down and rebuilt around a project change, and the protocol with the frames on the pages of
// the docked tool-window pane.
#pragma once

#include "BaseFrame.h"

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QTabWidget;
class QWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Plexor_ns {

class TPXMainForm;

// The record of a tool-window page that holds a frame.
struct TToolTabInfo {
    QWidget* Page = nullptr;
    // The page's caption when the tabs were registered.
    UnicodeString Caption;
    // The window of the page's first frame; 0 when it declined or stopped answering.
    HWND FrameWindow = 0;
};

// Fills the main window's frame hooks while it lives (made after the window, freed before it).
class TPXFrameHost {
public:
    explicit TPXFrameHost(TPXMainForm& Form);
    ~TPXFrameHost();
    TPXFrameHost(const TPXFrameHost&) = delete;
    TPXFrameHost& operator=(const TPXFrameHost&) = delete;

    // Shows the frame for the object (or none): false when the active frame refused to be left. An exception
    // outside the frame's showing comes again as "TPXMainForm::ShowFrame\n<its text>".
    bool ShowFrame(Bo_ns::IBlockObject* Object);
    // Shows a frame of the class (null: only the active frame removed) and selects the object in it; a failure is
    // shown (0xa002003e) and leaves the host empty.
    void ShowFrame(const TPXFrameClass* Class, Bo_ns::IBlockObject* Object);
    // The frame class of the object: walking up from it, an object of the networked console device class gives
    // the class registered as "TWizardFrm"; null when none.
    static const TPXFrameClass* FrameClassFor(Bo_ns::IBlockObject* Object);
    // Frees the cached frames (keep: all but the active one). A frame whose own handler runs is freed after it
    // returns; it leaves the cache at once.
    void FreeViews(bool KeepActive);
    // The active frame's DevicesChanged, the frame of the selected device, the other frames freed and the
    // non-controller windows emptied (those two also after a throwing show).
    void DevicesChange();
    void PreProjectChange();
    void ProjectChange();
    void DeinitNoneControllerGUIControls();
    void UpdateToolWindowsProject();

    // Registers (or unregisters) the frames on the tool-window pages: their captions stored (restored), asked to
    // report changes, activated.
    void RegisterToolTabs(bool Register);
    // Each registered page's caption with its frame's count ("%s (%u)", above 99 "%s (∞)") and its hint.
    void UpdateToolTabCaptions();
    void ToolWndPageCtrlChanging(int Page);
    void ToolWndPageCtrlChange(int Page);
    const std::map<int, TToolTabInfo>& ToolTabs() const noexcept { return FToolTabs; }

    TBaseFrame* ActiveFrame() const noexcept { return FActive; }
    const TPXFrameClass* ActiveClass() const noexcept { return FActiveClass; }
    // The cached frame of the class; null.
    TBaseFrame* CachedFrame(const TPXFrameClass* Class) const;
    size_t CachedCount() const noexcept { return FCache.size(); }
    // The pixels per inch the docked pane's splitter is scaled by (the main window's unless a test sets one).
    void SetPixelsPerInch(std::function<int32_t()> PixelsPerInch) { FPixelsPerInch = std::move(PixelsPerInch); }

private:
    void ShowFrameSteps(const TPXFrameClass* Class, Bo_ns::IBlockObject* Object, bool& Same);
    void TakeOff(TBaseFrame* Frame);
    void UpdateTitle(bool Always);
    TBaseFrame* PageFrame(int Page) const;

    TPXMainForm& FForm;
    QWidget* FPanelRight;
    QWidget* FDockPanel;
    QWidget* FDockSplitter;
    QLabel* FTopicLabel;
    QTabWidget* FToolPages;
    int FPage = -1;
    TBaseFrame* FActive = nullptr;
    const TPXFrameClass* FActiveClass = nullptr;
    std::vector<std::pair<const TPXFrameClass*, TBaseFrame*>> FCache;
    std::map<int, TToolTabInfo> FToolTabs;
    std::function<int32_t()> FPixelsPerInch;
};

} // namespace Plexor_ns
