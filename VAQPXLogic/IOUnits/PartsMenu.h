// VAQBuildPartsMenu: the menu items of a list of hardware part types as menu-table rows without a toolkit, one action
// per part whose tag keeps the list entry, for the host to show and to run.
#pragma once

#include "Components/Controls/Core/Forms/MenuTable.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/CustomAction.h"
#include "VAQData/Core/ObjectList.h"

#include <cstdint>
#include <functional>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Pxd_ns {

// The action of one part's menu item: its list entry (part type as id, mode as tag) and its picture.
class TVAQPartsMenuAction : public Platform::TCustomAction {
public:
    Bo_ns::TListObject Entry;
    int32_t ImageIndex = -1;
};

// What the host says of one item before it is made: its picture and whether it can be chosen.
struct TVAQPartsMenuItemState {
    int32_t ImageIndex = -1;
    bool Enabled = true;
};

// The host's answer for a part (the entry and its record); the callback data is handed back.
using TVAQPartsMenuCallback = std::function<void(const Bo_ns::TListObject& Entry, Hwinfo_ns::IHWPartInfo& Part,
                                                 TVAQPartsMenuItemState& State, void* Data)>;
// A chosen item: its action; the event data is handed back.
using TVAQPartsMenuEvent = std::function<void(TVAQPartsMenuAction& Item, void* Data)>;

// The type entry that stands for a separator: the hardware database's undefined value.
inline constexpr uint32_t PartsMenuSeparatorType = static_cast<uint32_t>(Hwinfo_ns::HWUndefined);

// Appends to the parent's children one item per entry of the type list: the undefined marker gives a "-" separator;
// a part the hardware database knows gives an item named after the parent and the part id in hexadecimal, with the
// caption "%s %s" of the part's name and description, its picture and enabled state from the callback (when given),
// and an action owned by Actions whose Entry is a copy of the list entry and whose execution runs the event with the
// item. Entries of unknown parts give nothing. The number of part items made.
uint32_t VAQBuildPartsMenu(Vaqforms_ns::TVAQMenuItemDef& Parent, Platform::TActionList& Actions,
                           TVAQPartsMenuEvent Event, void* EventData, TVAQPartsMenuCallback CallBack,
                           void* CallbackData, const Bo_ns::TObjectsList& TypeList);

} // namespace Pxd_ns
