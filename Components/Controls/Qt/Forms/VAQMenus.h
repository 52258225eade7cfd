// Menus on Qt built from menu tables, and the right-button rule of menu items: the release copies the item's long
// hint to the clipboard and runs nothing.
#pragma once

#include "Components/Controls/Core/Forms/MenuTable.h"

#include <QObject>

#include <vector>

class QMenu;
class QMenuBar;

namespace Vaqforms_ns {

class TVAQActionBinding;

// Adds the table's items to the menu (or menu bar). An item of an action is the action's own QAction (the binding's
// peer, named by the first row that shows it), so menus and tool bars share its shortcut; an item with a caption of
// its own or hidden by its row is a QAction of its own, owned by its menu, named by the row, that forwards to the
// action (its shortcut shows in the menu but acts only through the peer). Every menu made gets the right-button
// rule.
void BuildMenu(QMenu* Menu, const std::vector<TVAQMenuItemDef>& Items, TVAQActionBinding& Binding);
void BuildMenu(QMenuBar* Bar, const std::vector<TVAQMenuItemDef>& Items, TVAQActionBinding& Binding);

// Gives a menu made elsewhere the right-button rule: a right-button release over an item copies the long part of
// its action's hint (a recent file's full path) to the clipboard and does not run the item.
void InstallMenuHintRule(QMenu* Menu);

} // namespace Vaqforms_ns
