// The visualizer base and the registry of visualizer creators.
#include "VAQPXLogic/Framework/Visualizer.h"

#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <map>
#include <mutex>
#include <typeindex>

namespace EC_ns {

namespace {

std::mutex gCreatorsLock;
std::map<std::type_index, TVisualizerCreator>& Creators() {
    static std::map<std::type_index, TVisualizerCreator> Map;
    return Map;
}

} // namespace

TVisualizerBase::TVisualizerBase(TVAQEditControllerBase* Controller, TVAQViewControl* Control)
    : FController(Controller), FControl(Control) {}

TVisualizerBase::~TVisualizerBase() {
    FUpdateCount = -1;
}

void TVisualizerBase::BeginUpdateView() {
    Vaqinfo_ns::TVAQFI Trace(u"TVisualizerBase::BeginUpdateView");
    if (FUpdateCount++ == 0)
        DoBeginUpdateView();
}

void TVisualizerBase::EndUpdateView() {
    if (FUpdateCount <= 0)
        return;
    if (FUpdateCount == 1)
        DoEndUpdateView();
    --FUpdateCount;
    Vaqinfo_ns::TVAQFI Trace(u"TVisualizerBase::EndUpdateView");
}

void TVisualizerBase::UpdateView() {
    if (FUpdateCount != 0)
        return;
    BeginUpdateView();
    EndUpdateView();
}

bool TVisualizerBase::HandleKeyDown(void*, uint16_t Key, uint16_t) {
    if (!FController)
        return false;
    if (Key == VK_DELETE_KEY) {
        if (!FController->IsActionEnabled(ecaDelKey) || !FController->IsActionEnabled(ecaDelete))
            return false;
        FController->ExecuteAction(ecaDelete, FController->GetDragObject(ecaDelete));
        if (Bo_ns::TListObject* Entry = FController->GetFirstSelectedEntry())
            SendToECApp(VAQ_WM_NAVIGATE_OBJECT, WPARAM(static_cast<IVAQEditController*>(FController)),
                        LPARAM(TVAQEditControllerBase::ToBlockObject(Entry)));
        return true;
    }
    if (Key == VK_ESCAPE_KEY) {
        if (!FController->IsActionEnabled(ecaEscKey) || FController->GetSelectedCount() == 0)
            return false;
        FController->ClearSelection(true);
        return true;
    }
    return false;
}

void TVisualizerBase::HandleEnter(void*) {
    if (!FController)
        return;
    if (Bo_ns::TListObject* Entry = FController->GetFirstSelectedEntry())
        SendToECApp(VAQ_WM_NAVIGATE_OBJECT, WPARAM(static_cast<IVAQEditController*>(FController)),
                    LPARAM(TVAQEditControllerBase::ToBlockObject(Entry)));
}

void RegisterVisualizerCreator(const std::type_info& ControlType, TVisualizerCreator Creator) {
    std::lock_guard<std::mutex> Guard(gCreatorsLock);
    Creators()[std::type_index(ControlType)] = std::move(Creator);
}

void UnregisterVisualizerCreator(const std::type_info& ControlType) {
    std::lock_guard<std::mutex> Guard(gCreatorsLock);
    Creators().erase(std::type_index(ControlType));
}

TVisualizerBase* CreateVisualizer(TVAQEditControllerBase* Controller, TVAQViewControl* Control) {
    if (!Control)
        return nullptr;
    TVisualizerCreator Creator;
    {
        std::lock_guard<std::mutex> Guard(gCreatorsLock);
        auto It = Creators().find(std::type_index(typeid(*Control)));
        if (It == Creators().end())
            return nullptr;
        Creator = It->second;
    }
    return Creator(Controller, Control);
}

} // namespace EC_ns
