// The main window's commands as tables without a toolkit: its 56 actions, its main menu and its tool bar.
#pragma once

#include "Components/Controls/Core/Forms/MenuTable.h"
#include "Platform/CustomAction.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Plexor_ns {

// One action of the main window: its component name, category, caption, hint and shortcut code.
struct TPXMainActionDef {
    const char16_t* Name;
    const char16_t* Category;
    const char16_t* Caption;
    const char16_t* Hint;
    uint32_t ShortCut;
};

// The actions in the order of the action list, with the captions the start-up gives them.
const std::vector<TPXMainActionDef>& MainActionTable();

// Fills the list with the table's actions (enabled, visible, without handlers); the tag of each is its row.
void AddMainActions(Platform::TActionList& List);
// The action of the list with the component name; null.
Platform::TCustomAction* FindAction(const Platform::TActionList& List, const UnicodeString& Name);

// The main menu over the list's actions; items hidden at creation have Visible false.
std::vector<Vaqforms_ns::TVAQMenuItemDef> MainMenuTable(const Platform::TActionList& List);

// One button of the tool bar: its name and action; an empty action name is a separator.
struct TPXToolButtonDef {
    const char16_t* Name;
    const char16_t* Action;
};
const std::vector<TPXToolButtonDef>& ToolBarTable();

} // namespace Plexor_ns
