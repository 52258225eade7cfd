// The tab control of the frames (a tab bar over a client area that asks before every switch) and the sub-frame
// manager, which shows one sub-frame of its host per tab, made when its tab is chosen and freed when left.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQData/Core/ObjectList.h"

#include <QTabBar>
#include <QWidget>

#include <functional>

namespace Plexor_ns {

// A tab bar with a client widget below it. OnChanging runs before every switch of the tab, whether the user or
// the program switches; OnChange after a switch the user made.
class TPXTabControl : public QWidget {
public:
    explicit TPXTabControl(QWidget* Parent = nullptr);

    QTabBar* TabBar() const noexcept { return FTabBar; }
    QWidget* Client() const noexcept { return FClient; }
    int TabIndex() const { return FTabBar->currentIndex(); }
    // -1 selects no tab.
    void SetTabIndex(int Index);
    int TabCount() const { return FTabBar->count(); }
    void AddTab(const UnicodeString& Caption);
    void ClearTabs();

    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    class TBar;
    // Switches to the tab the user chose: the changing hook first, the change hook after.
    void UserSwitch(int Index);

    QTabBar* FTabBar = nullptr;
    QWidget* FClient = nullptr;
    bool FSwitching = false;
};

// What a host frame of sub-frames may answer: it is told of the sub-frame it shows and, instead of the sub-frame
// being disabled, of the one it is about to lose (it disables it itself).
class ISubFrameContainer {
public:
    static constexpr const char* InterfaceID = "{6A1E02C4-53B7-4F0E-9C2D-7E1F2A5B8C31}";
    virtual void SubFrameActivated(TBaseFrame* SubFrame) = 0;
    virtual void SubFrameDeactivating(TBaseFrame* SubFrame) = 0;

protected:
    ~ISubFrameContainer() = default;
};

// Shows one of its host's sub-frames in a panel, chosen by the tab control. The host lists the sub-frames
// (ListSubFrames: entry name = tab caption, id = value for the sub-frame, object = its TPXFrameClass); the sub-frame
// of a tab is made when the tab is chosen and freed when another is. Sub-frames are named
// "<prefix>_<class name>_<n>", n counting every sub-frame made (or tried) in the process.
class TSubFrameManager final : public IPXSubFrameManager {
public:
    TSubFrameManager(TBaseFrame& Host, UnicodeString Prefix, TPXTabControl& TabControl, QWidget& Panel);
    ~TSubFrameManager();
    TSubFrameManager(const TSubFrameManager&) = delete;
    TSubFrameManager& operator=(const TSubFrameManager&) = delete;

    // Shows the sub-frame of the tab (an index at or past the tab count: tab 0; below 0: none).
    void SwitchFrame(int Index);
    // The tab control's change: SwitchFrame with its tab, a failure logged and swallowed.
    void TabControlChange();
    // Removes the current sub-frame: the host told or else the sub-frame disabled, then freed.
    void DeactivateCurrent();
    void Enable() override;
    void Disable() override;
    // No current index, no tabs, no entries.
    void Clear();

    TBaseFrame* Current() const noexcept { return FCurrent; }
    int CurrentIndex() const noexcept { return FCurrentIndex; }
    const Bo_ns::TObjectsList& SubFrames() const noexcept { return FSubFrames; }
    // The number the next sub-frame made in the process gets.
    static int NextNumber() noexcept;

private:
    void CreateSubFrame(int Index);

    TBaseFrame& FHost;
    UnicodeString FPrefix;
    TPXTabControl& FTabControl;
    QWidget& FPanel;
    Bo_ns::TObjectsList FSubFrames;
    TBaseFrame* FCurrent = nullptr;
    int FCurrentIndex = 0;
};

} // namespace Plexor_ns
