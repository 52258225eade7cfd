// The device-link controller: the link table's texts, its context and its two actions.
#include "VAQPXLogic/Devices/EditControllerDeviceLinks.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;

namespace {

IDeviceLinks* DeviceLinksOf(IPXProject* Project) {
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
    IBOBaseVector* Links = Data != nullptr ? Data->GetDeviceLinks() : nullptr;
    return Links != nullptr ? dynamic_cast<IDeviceLinks*>(Links) : nullptr;
}

} // namespace

IPXProject* CurrentProject() {
    auto* App = dynamic_cast<IVAQPXAppBase*>(GetECApplication());
    return App != nullptr ? App->GetActiveProject() : nullptr;
}

UnicodeString DeviceLinkPortText(TAudioID& ID) {
    if (ID.IsAudioIDEmpty())
        return u"(none)";
    IBlockObject* Source = ID.GetSourceObject();
    if (Source != nullptr && dynamic_cast<IPXChannel*>(Source) != nullptr)
        if (auto* Channel = dynamic_cast<IPXObject*>(Source))
            return Channel->GetName();
    return u"(unknown)";
}

TEditControllerDeviceLinks::TEditControllerDeviceLinks(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaAdd, ecaDelete});
    // The list's own step "Add DeviceLink" nests in the action's step: one undo step per added link.
    SetActionSet(UndoActions(), {ecaAdd});
}

void TEditControllerDeviceLinks::GetDefaultContext(IBlockObject*& Context) {
    IDeviceLinks* Links = DeviceLinksOf(CurrentProject());
    IBOBaseVector* Vector = Links != nullptr ? Links->GetObjectVec() : nullptr;
    Context = Vector != nullptr ? dynamic_cast<IBlockObject*>(Vector) : nullptr;
}

bool TEditControllerDeviceLinks::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Links = Context != nullptr ? dynamic_cast<IDeviceLinks*>(Context) : nullptr;
    if (Links == FDeviceLinks)
        return false;
    FDeviceLinks = Links;
    FProject = Links != nullptr ? CurrentProject() : nullptr;
    return true;
}

bool TEditControllerDeviceLinks::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaAdd:
    case 50:
        return true;
    case ecaDelete:
        return GetSelectedCount() > 0;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

void TEditControllerDeviceLinks::RegisterActions() {
    AddAction(ecaAdd, u"ECA_DEVLNK_ADD", u"Add ...");
    AddAction(ecaDelete, u"ECA_DEVLNK_DEL", u"Remove");
}

UnicodeString TEditControllerDeviceLinks::DeviceNameOf(TAudioID& ID) {
    IBOBaseVector* Devices = FProject != nullptr ? FProject->GetAllDeviceList() : nullptr;
    if (Devices == nullptr)
        return {};
    const uint32_t Number = ID.GetDeviceID();
    for (uint32_t Index = 0, Count = Devices->Size(); Index < Count; ++Index) {
        IBlockObject* Device = Devices->GetByIndex(Index);
        if (Device == nullptr || Device->GetID() != Number || dynamic_cast<IBaseDevice*>(Device) == nullptr)
            continue;
        auto* Object = dynamic_cast<IPXObject*>(Device);
        return Object != nullptr ? Object->GetName() : UnicodeString();
    }
    return {};
}

UnicodeString TEditControllerDeviceLinks::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Link = Row != nullptr && FDeviceLinks != nullptr ? dynamic_cast<TDeviceLink*>(Row) : nullptr;
    if (Link == nullptr)
        return {};
    switch (Column) {
    case 0:
        return Platform::Format(u"%d", IndexOfObject(Row) + 1);
    case 1:
        return DeviceNameOf(Link->GetSource());
    case 3:
        return DeviceLinkPortText(Link->GetSource());
    case 4:
        return DeviceNameOf(Link->GetTarget());
    case 6:
        return DeviceLinkPortText(Link->GetTarget());
    default:
        return {};
    }
}

bool TEditControllerDeviceLinks::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    Element = nullptr;
    if (Parameters == nullptr || FDeviceLinks == nullptr || !IsActionEnabled(ecaAdd))
        return false;
    auto* Given = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"DeviceLink");
    auto* Link = Given != nullptr ? dynamic_cast<TDeviceLink*>(Given) : nullptr;
    if (Link == nullptr)
        return false;
    const bool Added = FDeviceLinks->AddLink(Link);
    IBOBaseVector* Vector = FDeviceLinks->GetObjectVec();
    if (Added && Vector != nullptr && Vector->Size() > 0)
        Element = Vector->GetByIndex(Vector->Size() - 1);
    return Added && Element != nullptr;
}

} // namespace Pxd_ns
