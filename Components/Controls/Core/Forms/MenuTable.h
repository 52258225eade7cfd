// A menu as a table without a toolkit: each item an object name, a caption or an action, its children and whether
// it shows.
#pragma once

#include "Platform/CustomAction.h"
#include "Platform/UnicodeString.h"

#include <vector>

namespace Vaqforms_ns {

// One item of a menu table. A caption "-" is a separator; an item with children is a submenu (titled by its
// caption, else its action's caption); an item with an action runs it, and a caption given beside the action
// replaces the action's caption on this item only; an item with a caption alone does nothing. An item with
// Visible false stays hidden whatever its action says.
struct TVAQMenuItemDef {
    UnicodeString ObjectName;
    UnicodeString Caption;
    Platform::TCustomAction* Action = nullptr;
    std::vector<TVAQMenuItemDef> Children;
    bool Visible = true;
};

} // namespace Vaqforms_ns
