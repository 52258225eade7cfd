// VAQBuildPartsMenu: the part items of a type list as menu-table rows with their actions.
#include "VAQPXLogic/IOUnits/PartsMenu.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <memory>

namespace Pxd_ns {

uint32_t VAQBuildPartsMenu(Vaqforms_ns::TVAQMenuItemDef& Parent, Platform::TActionList& Actions,
                           TVAQPartsMenuEvent Event, void* EventData, TVAQPartsMenuCallback CallBack,
                           void* CallbackData, const Bo_ns::TObjectsList& TypeList) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    uint32_t Made = 0;
    for (const Bo_ns::TListObject& Entry : TypeList) {
        if (Entry.id == PartsMenuSeparatorType) {
            Vaqforms_ns::TVAQMenuItemDef Separator;
            Separator.Caption = u"-";
            Parent.Children.push_back(std::move(Separator));
            continue;
        }
        Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Entry.id)));
        if (Part == nullptr)
            continue;
        TVAQPartsMenuItemState State;
        if (CallBack)
            CallBack(Entry, *Part, State, CallbackData);
        auto Action = std::make_unique<TVAQPartsMenuAction>();
        Action->Entry = Entry;
        Action->Tag = static_cast<intptr_t>(Entry.id);
        Action->Name = Parent.ObjectName + Platform::Format(u"%X", Entry.id);
        Action->Caption = Platform::Format(u"%s %s", Part->GetName(), Part->GetDescription());
        Action->ImageIndex = State.ImageIndex;
        Action->Enabled = State.Enabled;
        if (Event)
            Action->OnExecute = [Event, EventData](Platform::TCustomAction* Sender) {
                Event(static_cast<TVAQPartsMenuAction&>(*Sender), EventData);
            };
        Vaqforms_ns::TVAQMenuItemDef Item;
        Item.ObjectName = Action->Name;
        Item.Action = Actions.Add(std::move(Action));
        Parent.Children.push_back(std::move(Item));
        ++Made;
    }
    return Made;
}

} // namespace Pxd_ns
