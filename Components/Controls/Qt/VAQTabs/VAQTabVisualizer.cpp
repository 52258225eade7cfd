// The tab visualizer: a controller's rows shown and chosen as the tabs of a tab bar, and its registration.
#include "Components/Controls/Qt/VAQTabs/VAQTabVisualizer.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

namespace Vaqtabs_ns {

namespace {

// What a row is kept by across refills: its object, else its entry's id.
const void* TabRowKey(EC_ns::TVAQEditControllerBase& Controller, int32_t Row) {
    if (const void* Object = Controller.GetObjectAt(Row))
        return Object;
    const EC_ns::TECRow* Each = Controller.GetRow(Row);
    return Each != nullptr ? reinterpret_cast<const void*>(uintptr_t(Each->Entry.id)) : nullptr;
}

} // namespace

TVAQTabVisualizer::TVAQTabVisualizer(EC_ns::TVAQEditControllerBase* Controller, TVAQTabViewControl* Control)
    : TVisualizerBase(Controller, Control),
      FControl(Control),
      FTabBar(Control != nullptr ? Control->TabBar() : nullptr) {
    if (QTabBar* Bar = FTabBar.data())
        FChanged = QObject::connect(Bar, &QTabBar::currentChanged, Bar, [this](int Index) { TabChanged(Index); });
    Refresh();
}

TVAQTabVisualizer::~TVAQTabVisualizer() {
    QObject::disconnect(FChanged);
}

void TVAQTabVisualizer::DoEndUpdateView() {
    Refresh();
}

void TVAQTabVisualizer::Refresh() {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    QTabBar* Bar = FTabBar.data();
    if (Bar == nullptr || Controller == nullptr || FShowing)
        return;
    const int32_t Count = Controller->GetObjectCount();
    std::vector<const void*> Rows;
    Rows.reserve(static_cast<size_t>(Count));
    for (int32_t Row = 0; Row < Count; ++Row)
        Rows.push_back(TabRowKey(*Controller, Row));
    const int Before = Bar->currentIndex();
    const void* BeforeKey = Before >= 0 && static_cast<size_t>(Before) < FShownRows.size()
                                ? FShownRows[static_cast<size_t>(Before)]
                                : nullptr;
    FShowing = true;
    if (Rows != FShownRows) {
        while (Bar->count() > Count)
            Bar->removeTab(Bar->count() - 1);
        while (Bar->count() < Count)
            Bar->addTab(QString());
        FShownRows = std::move(Rows);
    }
    for (int32_t Row = 0; Row < Count; ++Row) {
        const QString Text = Vaqforms_ns::ToQString(Controller->GetCellText(Controller->GetObjectAt(Row), 0));
        if (Bar->tabText(Row) != Text)
            Bar->setTabText(Row, Text);
    }
    FShowing = false;

    std::vector<int32_t> Selected;
    Controller->GetSelectionIndices(Selected);
    int Wanted = -1;
    if (!Selected.empty())
        Wanted = Selected.front();
    else if (BeforeKey != nullptr)
        for (size_t Row = 0; Row < FShownRows.size() && Wanted < 0; ++Row)
            if (FShownRows[Row] == BeforeKey)
                Wanted = static_cast<int>(Row);
    ShowTab(Wanted);
}

void TVAQTabVisualizer::ShowTab(int Index) {
    QTabBar* Bar = FTabBar.data();
    if (Bar == nullptr || Index < 0 || Index >= Bar->count() || Index == Bar->currentIndex())
        return;
    if (FControl != nullptr && FControl->OnChanging)
        FControl->OnChanging();
    // The tab follows the controller without telling it back.
    FShowing = true;
    Bar->setCurrentIndex(Index);
    FShowing = false;
}

void TVAQTabVisualizer::TabChanged(int Index) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    if (FShowing || Controller == nullptr || Index < 0 || Index >= Controller->GetObjectCount())
        return;
    std::vector<int32_t> Old;
    Controller->GetSelectionIndices(Old);
    FShowing = true;
    try {
        Controller->SetSelectionIndices({Index}, Old, true);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
}

void RegisterTabVisualizer(bool Register) {
    if (!Register) {
        EC_ns::UnregisterVisualizerCreator(typeid(TVAQTabViewControl));
        return;
    }
    EC_ns::RegisterVisualizerCreator(
        typeid(TVAQTabViewControl),
        [](EC_ns::TVAQEditControllerBase* Controller, EC_ns::TVAQViewControl* Control) -> EC_ns::TVisualizerBase* {
            auto* Tabs = dynamic_cast<TVAQTabViewControl*>(Control);
            return Tabs != nullptr ? new TVAQTabVisualizer(Controller, Tabs) : nullptr;
        });
}

} // namespace Vaqtabs_ns
