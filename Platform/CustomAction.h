// Toolkit-free actions and action lists: a tagged, named command with caption, hint, shortcut, enabled and checked
// state, an execute handler and an update pass that the window layer binds to buttons and menu items.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class TActionList;

// One command. The window layer shows it on buttons and menu items and calls Execute on a click.
class TCustomAction {
public:
    using TExecuteEvent = std::function<void(TCustomAction* Sender)>;

    TCustomAction() = default;
    TCustomAction(const TCustomAction&) = delete;
    TCustomAction& operator=(const TCustomAction&) = delete;
    virtual ~TCustomAction() = default;

    intptr_t Tag = 0;
    UnicodeString Name;
    UnicodeString Caption;
    UnicodeString Hint;
    UnicodeString Category;
    uint32_t ShortCut = 0; // key code with the modifier bits of the window layer
    int32_t GroupIndex = 0;
    bool AutoCheck = false;
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    TExecuteEvent OnExecute;

    // While the action is enabled: an auto-check action first takes its new checked state (one of a group, i.e. a
    // group index above 0, is checked and the others of its group in its list are cleared; any other toggles),
    // then the handler runs. True when a handler ran.
    bool Execute();
    TActionList* GetActionList() const noexcept { return FList; }
    // Expires when the action goes, for those that show it and may outlive it (main thread only).
    std::weak_ptr<const void> LifeToken() const noexcept { return FLife; }

private:
    friend class TActionList;
    TActionList* FList = nullptr;
    std::shared_ptr<const void> FLife = std::make_shared<char>(0);
};

// Owns actions in the order they were added; an update pass hands each one to the update handler,
// which sets its state before it is shown.
class TActionList {
public:
    using TUpdateEvent = std::function<void(TCustomAction* Action)>;

    TActionList() = default;
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;

    // Takes the action over; answers it.
    TCustomAction* Add(std::unique_ptr<TCustomAction> Action);
    TCustomAction* FindByTag(intptr_t Tag) const noexcept;
    size_t Count() const noexcept { return FActions.size(); }
    TCustomAction* At(size_t Index) const { return FActions.at(Index).get(); }
    void Clear() noexcept { FActions.clear(); }

    TUpdateEvent OnUpdate;
    // Calls the update handler for every action (nothing without one).
    void UpdateActions();
    // Expires when the list goes (main thread only).
    std::weak_ptr<const void> LifeToken() const noexcept { return FLife; }

private:
    std::vector<std::unique_ptr<TCustomAction>> FActions;
    std::shared_ptr<const void> FLife = std::make_shared<char>(0);
};

} // namespace Platform
