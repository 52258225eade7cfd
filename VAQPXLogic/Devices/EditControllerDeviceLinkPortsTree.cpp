// The device-link ports tree: its rows by level, which of them may be selected, and the partner's release.
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinks.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using Px_ctrls::TCtrlPortNodeData;

namespace {

// The option that hands the visualizer its view flag 2.
constexpr uint8_t kViewFlagOption = 4;
// A unit's ports: input first, then output.
constexpr uint32_t kPortsPerUnit = 2;

TCtrlPortNodeData* NodeOf(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<TCtrlPortNodeData*>(Object) : nullptr;
}

IPXObject* RefObjectOf(const TCtrlPortNodeData& Node) {
    IVAQEditObject* Ref = Node.GetRefObject();
    return Ref != nullptr ? dynamic_cast<IPXObject*>(Ref) : nullptr;
}

// The row as an owned copy in the list, named by its label.
void AddRow(TObjectsList& List, TCtrlPortNodeData& Node) {
    TListObject Entry(static_cast<IVAQEditObject*>(&Node), nullptr, true);
    Entry.name = Node.Name;
    List.push_back(std::move(Entry));
}

} // namespace

TEditControllerDeviceLinkPortsTree::TEditControllerDeviceLinkPortsTree(IVAQEC_Container* Container,
                                                                       TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init), FSettings(std::make_unique<TPortsTreeSettings>()) {}

TEditControllerDeviceLinkPortsTree::~TEditControllerDeviceLinkPortsTree() = default;

void TEditControllerDeviceLinkPortsTree::SetSettings(uint8_t SelectOptions, uint32_t ExcludedDevice,
                                                     int32_t PartnerKind, TAudioID* PartnerID) {
    FSettings->SelectOptions = SelectOptions;
    FSettings->ExcludedDevice = ExcludedDevice;
    FSettings->PartnerKind = PartnerKind;
    FSettings->PartnerID = PartnerID;
}

void TEditControllerDeviceLinkPortsTree::GetDefaultContext(IBlockObject*& Context) {
    IPXProject* Project = CurrentProject();
    Context = Project != nullptr ? dynamic_cast<IBlockObject*>(Project) : nullptr;
}

bool TEditControllerDeviceLinkPortsTree::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    auto* Project = Context != nullptr ? dynamic_cast<IPXProject*>(Context) : nullptr;
    IDeviceLinks* Links = nullptr;
    if (Project != nullptr) {
        IPXObject* Global = Project->GetGlobalData();
        auto* Data = Global != nullptr ? dynamic_cast<IGlobalData*>(Global) : nullptr;
        IBOBaseVector* Vector = Data != nullptr ? Data->GetDeviceLinks() : nullptr;
        Links = Vector != nullptr ? dynamic_cast<IDeviceLinks*>(Vector) : nullptr;
    }
    const bool Changed = Project != FProject || Links != FDeviceLinks;
    FProject = Project;
    FDeviceLinks = Links;
    return Changed;
}

void TEditControllerDeviceLinkPortsTree::DoInitOptions() {
    SetOption(kViewFlagOption);
    SetOption(ecoOwnReferences);
}

void TEditControllerDeviceLinkPortsTree::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == VAQ_WM_EC_OBJECT_RELEASE && Message.WParam == 5 && FSettings->PartnerID != nullptr &&
        Message.LParam == reinterpret_cast<LPARAM>(FSettings->PartnerID))
        FSettings->PartnerID = GetEmptyAudioID();
    TEditControllerPXBOBase::DoHandleECMsg(Message);
}

UnicodeString TEditControllerDeviceLinkPortsTree::GetCellText(IVAQEditObject* Row, int32_t) {
    if (Row == nullptr)
        return u"<NO Link Data>";
    return Row->GetLabel();
}

bool TEditControllerDeviceLinkPortsTree::HasChildren(const TListObject& Row) {
    TCtrlPortNodeData* Node = NodeOf(Row.GetEditObject());
    return Node != nullptr && (Node->NodeKind == PortsTreeDeviceRow || Node->NodeKind == PortsTreeUnitRow);
}

void TEditControllerDeviceLinkPortsTree::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (FProject == nullptr || FDeviceLinks == nullptr)
        return;
    if (Level == 0) {
        IBOBaseVector* Devices = FProject->GetAllDeviceList();
        for (uint32_t Index = 0, Count = Devices != nullptr ? Devices->Size() : 0; Index < Count; ++Index) {
            auto* Device = dynamic_cast<IPXObject*>(Devices->GetByIndex(Index));
            if (Device == nullptr || Device->AsBlockObject() == nullptr)
                continue;
            TCtrlPortNodeData Node;
            Node.NodeKind = PortsTreeDeviceRow;
            Node.SetRefObject(Device);
            Node.AudioID.SetDeviceID(static_cast<uint8_t>(Device->AsBlockObject()->GetID()));
            Node.Name = Device->GetName();
            AddRow(List, Node);
        }
        return;
    }
    TCtrlPortNodeData* Row = Parent != nullptr ? NodeOf(Parent->GetEditObject()) : nullptr;
    IPXObject* Object = Row != nullptr ? RefObjectOf(*Row) : nullptr;
    if (Object == nullptr)
        return;
    if (Row->NodeKind == PortsTreeDeviceRow) {
        auto* Device = dynamic_cast<IBaseDevice*>(Object);
        TObjectsList Units;
        if (Device == nullptr || FDeviceLinks->ListLinkableUnits(Device, Units) == 0)
            return;
        for (const TListObject& Entry : Units) {
            IVAQEditObject* Edit = Entry.GetEditObject();
            auto* Unit = Edit != nullptr ? dynamic_cast<IPXObject*>(Edit) : nullptr;
            if (Unit == nullptr)
                continue;
            TCtrlPortNodeData Node;
            Node.NodeKind = PortsTreeUnitRow;
            Node.SetRefObject(Unit);
            FDeviceLinks->GetUnitName(Unit, Node.Name);
            AddRow(List, Node);
        }
        return;
    }
    if (Row->NodeKind != PortsTreeUnitRow || FDeviceLinks->GetNodeKind(Object) == 0)
        return;
    for (uint32_t Port = 0; Port < kPortsPerUnit; ++Port) {
        const TDLPort Found = FDeviceLinks->GetPort(Object, Port == 0);
        if (Found.Kind == PortsTreeNoPortKind)
            continue;
        TCtrlPortNodeData Node;
        Node.NodeKind = Found.Kind;
        Node.SetRefObject(Object);
        // The port's id as the project knows it, so that the link list finds links by it.
        Node.AudioID = TAudioID(FProject, Found.AudioID);
        Node.Name = Found.Name;
        AddRow(List, Node);
    }
}

bool TEditControllerDeviceLinkPortsTree::CanSelectObject(IVAQEditObject* Object) {
    TCtrlPortNodeData* Node = NodeOf(Object);
    if (Node == nullptr || FDeviceLinks == nullptr || FProject == nullptr)
        return false;
    const uint32_t Device = Node->AudioID.GetDeviceID();
    if (Node->NodeKind == PortsTreeDeviceRow)
        return Device != FSettings->ExcludedDevice;
    if (Node->NodeKind == PortsTreeUnitRow)
        return true;
    if (Node->NodeKind >= PortsTreeNoPortKind)
        return false;
    const bool Output = (Node->AudioID.GetValue() & AudioIDBits::OutputBit) != 0;
    const uint8_t Options = FSettings->SelectOptions;
    bool Candidate = false;
    if (Output)
        Candidate = (Options & PortsTreeSelectOutputs) != 0;
    else if ((Options & PortsTreeSelectPairingInputs) != 0 && FSettings->PartnerID != nullptr)
        Candidate = FDeviceLinks->CanLink(FSettings->PartnerID, FSettings->PartnerKind, &Node->AudioID, Node->NodeKind);
    if (!Candidate || Device == FSettings->ExcludedDevice)
        return false;
    return Output ? FDeviceLinks->FindLinkBySource(&Node->AudioID) == nullptr
                  : FDeviceLinks->FindLinkByTarget(&Node->AudioID) == nullptr;
}

} // namespace Pxd_ns
