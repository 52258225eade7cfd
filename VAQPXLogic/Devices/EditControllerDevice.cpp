// The device controller: its one row and the rename through the device's "Name".
#include "VAQPXLogic/Devices/EditControllerDevice.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

TEditControllerDevice::TEditControllerDevice(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {100});
    SetLabelFilter(Bo_ns::CharFilterHostName);
}

bool TEditControllerDevice::DoLabelEdit(IVAQEditObject* Row, const UnicodeString& Text, TVAQEditCtrlDragObject*) {
    auto* Device = Row != nullptr ? dynamic_cast<IBaseDevice*>(Row) : nullptr;
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr)
        return false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr) {
        Undo->BeginEdit();
        Undo->SaveObject(Object->AsBlockObject(), u"Rename", u"Name", Text);
    }
    bool Renamed = false;
    try {
        Renamed = Properties->SetPropData(u"Name", Bo_ns::TVAQPropertyData(std::u16string_view(Text))) == 1;
    } catch (...) {
        CloseEditStep(Undo, u"Rename", false);
        throw;
    }
    CloseEditStep(Undo, u"Rename", Renamed);
    if (const int32_t Index = IndexOfObject(Row); Index >= 0)
        QueueObjectGUIUpdate({Index});
    return Renamed;
}

bool TEditControllerDevice::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Object = Context != nullptr ? dynamic_cast<IPXObject*>(Context) : nullptr;
    const bool Changed = Object != FContextObject;
    FContextObject = Object;
    return Changed;
}

void TEditControllerDevice::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr || FContextObject == nullptr)
        return;
    IBlockObject* Block = FContextObject->AsBlockObject();
    List.push_back(
        TListObject(FContextObject->AsEditObject(), 0, UnicodeString(), Block != nullptr ? Block->GetID() : 0));
}

} // namespace Pxd_ns
