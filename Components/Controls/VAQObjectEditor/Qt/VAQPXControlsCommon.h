// Routines the editor controls share: menus built from object lists and part lists (each item owns a copy of the list
// entry it stands for) and the flat look of a control.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace Bo_ns {
class IVAQClass;
class TListObject;
class TObjectsList;
} // namespace Bo_ns

namespace Vaqobjecteditor_ns {

// The entry id that stands for a separator in a part list.
inline constexpr uint32_t PartsMenuSeparator = 0x7FFFFFFA;

using TMenuClick = std::function<void(QAction* Item)>;
// Called per entry before its item is added: the entry, a value (0 for objects, the part's active function-block bits
// for parts), the caption, the image index and the enabled state, which it may change.
using TMenuEntryCallback = std::function<void(Bo_ns::TListObject& Entry, uint32_t Value, UnicodeString& Caption,
                                              int32_t& ImageIndex, bool& Enabled)>;
// What the hardware database knows of a part entry (by its id and its second value): the two texts of the caption,
// its class identity and the "ActiveFctBlockBits" of its sub-record (0xFFFFFFFF without one); false without a record.
using TPartLookup = std::function<bool(uint32_t ID, uint32_t Second, UnicodeString& Text1, UnicodeString& Text2,
                                       Bo_ns::IVAQClass*& Record, uint32_t& ActiveBits)>;

// The items of the menu for the list's entries; with OnlyEnabled the entries the callback disabled are left out. The
// menu is enabled exactly when it has items.
void FillObjectMenu(QMenu* Parent, const TMenuClick& OnClick, const TMenuEntryCallback& Callback,
                    const Bo_ns::TObjectsList& List, bool OnlyEnabled);
// As FillObjectMenu for part entries: a separator for PartsMenuSeparator, entries without a record left out, every
// other entry added (the callback's answer only sets its enabled state).
void FillPartsMenu(QMenu* Parent, const TMenuClick& OnClick, const TMenuEntryCallback& Callback,
                   const Bo_ns::TObjectsList& List, const TPartLookup& Lookup);
// Removes and frees the menu's items with their entry copies.
void ClearMenuItems(QMenu* Parent);
// The copy of the list entry the item stands for, null for none.
const Bo_ns::TListObject* GetMenuItemEntry(const QAction* Item);
// A flat control in the button face colour.
void MakeFlat(QWidget* Control);

} // namespace Vaqobjecteditor_ns
