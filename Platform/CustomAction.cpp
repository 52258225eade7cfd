// Toolkit-free actions and action lists.
#include "Platform/CustomAction.h"

namespace Platform {

bool TCustomAction::Execute() {
    if (!Enabled)
        return false;
    if (AutoCheck) {
        if (GroupIndex > 0) {
            if (FList)
                for (size_t I = 0; I < FList->Count(); ++I) {
                    TCustomAction* Other = FList->At(I);
                    if (Other != this && Other->GroupIndex == GroupIndex)
                        Other->Checked = false;
                }
            Checked = true;
        } else {
            Checked = !Checked;
        }
    }
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

TCustomAction* TActionList::Add(std::unique_ptr<TCustomAction> Action) {
    if (!Action)
        return nullptr;
    Action->FList = this;
    FActions.push_back(std::move(Action));
    return FActions.back().get();
}

TCustomAction* TActionList::FindByTag(intptr_t Tag) const noexcept {
    for (const auto& Action : FActions)
        if (Action->Tag == Tag)
            return Action.get();
    return nullptr;
}

void TActionList::UpdateActions() {
    if (!OnUpdate)
        return;
    // The handler may add actions; walk by index.
    for (size_t I = 0; I < FActions.size(); ++I)
        OnUpdate(FActions[I].get());
}

} // namespace Platform
