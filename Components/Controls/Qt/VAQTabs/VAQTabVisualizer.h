// TVAQTabVisualizer: an edit controller's rows as the tabs of a tab bar (tab text = the row's first cell, the chosen
// tab selects its row, the controller's selection chooses the tab), and the tab bar's view-control wrapper that the
// visualizer is registered for.
#pragma once

#include "VAQPXLogic/Framework/Visualizer.h"

#include <QMetaObject>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <vector>

namespace Vaqtabs_ns {

// The tab bar as a controller's view control.
class TVAQTabViewControl : public EC_ns::TVAQViewControl {
public:
    explicit TVAQTabViewControl(QTabBar* TabBar) : FTabBar(TabBar) {}
    QTabBar* TabBar() const { return FTabBar.data(); }

    // Runs before the visualizer changes the tab to follow the controller, as the owner's tab control does before
    // a switch of its own (an editor on the page gives up the focus and keeps its text).
    std::function<void()> OnChanging;

private:
    QPointer<QTabBar> FTabBar;
};

// One tab per controller row, in row order.
class TVAQTabVisualizer : public EC_ns::TVisualizerBase {
public:
    TVAQTabVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTabViewControl* Control);
    ~TVAQTabVisualizer() override;

protected:
    void DoEndUpdateView() override;

private:
    // Fills the tabs when the rows differ from the ones shown, renews their texts, then shows the selection (or,
    // without one, the object the current tab showed before).
    void Refresh();
    void ShowTab(int Index);
    void TabChanged(int Index);

    TVAQTabViewControl* FControl;
    QPointer<QTabBar> FTabBar;
    QMetaObject::Connection FChanged;
    // The object (or entry id) of each shown tab.
    std::vector<const void*> FShownRows;
    bool FShowing = false;
};

// Registers the tab bar's visualizer for its view-control wrapper (at the window layer's start), or withdraws it.
void RegisterTabVisualizer(bool Register);

} // namespace Vaqtabs_ns
