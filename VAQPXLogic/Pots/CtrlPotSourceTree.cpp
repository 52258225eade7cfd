// The pot source tree: its levels from the project's pot sources, the target it serves, following and assigning.
#include "VAQPXLogic/Pots/CtrlPotSourceTree.h"

#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXPotProviders.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <memory>
#include <vector>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The classes whose pots may also be the balance pots of the system group: an output function's condition and a super
// output function's source.
constexpr Bo_ns::TVAQClassID OutputFctConditionClass = Bo_ns::ClassIDFromText("{E6DD2E0B-A118-441D-BA92-AD9834E11843}");
constexpr Bo_ns::TVAQClassID SuperOutputFctSourceClass =
    Bo_ns::ClassIDFromText("{2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}");
// The owner value that keeps the pots of every mixer.
constexpr uint32_t AllOwners = 0xFF;
// The pot types.
constexpr int32_t ptModule = 1, ptACI = 2, ptChannel = 3, ptCleanFeed = 4, ptGlobal = 5, ptSoftware = 6;
constexpr int32_t ptSystemLeft = 16, ptSystemRight = 17, ptBalanceLeft = 18, ptBalanceRight = 19;
constexpr int32_t ptMainEncoder = 20, ptOBEncoder = 21, ptUpDown = 23, ptLFader = 25;
// The action that sets a property.
constexpr uint8_t eatSucceded = eatActionSucceded;

struct TGroupText {
    int32_t Kind;
    const char16_t* Text;
};
// The device groups ("Mixers" is expanded in place) and the mixer groups.
constexpr TGroupText DeviceGroups[] = {{pnkSystem, u"System"},
                                       {pnkACIs, u"ACIs"},
                                       {pnkSoftPots, u"Soft Pot."},
                                       {pnkUpDown, u"UpDown Elements"},
                                       {pnkMixers, u"Mixers"}};
constexpr TGroupText MixerGroups[] = {
    {pnkModules, u"Modules"}, {pnkChannels, u"Channels"}, {pnkCleanFeeds, u"CleanFeeds"}, {pnkFaders, u"Faders"}};

IBlockObject* BlockOf(IPXObject* Object) {
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

IPXObject* PXObjectOf(IBlockObject* Block) {
    return Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
}

TPotNodeInfo* NodeOf(const TListObject& Entry) {
    IVAQEditObject* Edit = Entry.GetEditObject();
    return Edit != nullptr ? dynamic_cast<TPotNodeInfo*>(Edit) : nullptr;
}

bool IsAtOrBelow(IBlockObject* Candidate, IBlockObject* Object) {
    for (IBlockObject* Up = Candidate; Up != nullptr; Up = Up->GetParent())
        if (Up == Object)
            return true;
    return false;
}

bool IsClass(IPXObject* Object, const Bo_ns::TVAQClassID& ID) {
    Bo_ns::IVAQClass* Class = Object != nullptr ? Object->AsClass() : nullptr;
    Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    return Info != nullptr && Info->GetClassID() != nullptr && Bo_ns::IsSameClassID(*Info->GetClassID(), ID);
}

} // namespace

TCtrlPotSourceTree::TCtrlPotSourceTree(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"PotSources");
    SetCaption(u"Potentiometers/Encoders");
    SetActionSet(EnabledActions(), {ecaDragOut, PotSourceAssignAction, PotSourceFollowAction});
    SetRegistered(true);
}

TCtrlPotSourceTree::~TCtrlPotSourceTree() {
    SetRegistered(false);
}

void TCtrlPotSourceTree::SetRegistered(bool On) {
    Vaqapp::IVAQApp* App = GetECApplication();
    if (App == nullptr || GetMessageWindow() == 0 || On == FRegistered)
        return;
    for (UINT Message : {Vaqapp::VAQ_WM_PX5APP_HIBERNATE, Vaqapp::VAQ_WM_EC_OBJECT_RELEASE})
        App->SetMessageDispatching(Message, GetMessageWindow(), On, true);
    FRegistered = On;
}

void TCtrlPotSourceTree::DoInitOptions() {
    SetOption(4);
}

void TCtrlPotSourceTree::RegisterActions() {
    AddAction(PotSourceAssignAction, u"ECA_POTID_ASSIGN", u"Assign");
    if (Platform::TCustomAction* Follow = AddAction(PotSourceFollowAction, u"ECA_SWITCH_AUTOFOLLOW", u"Auto Follow")) {
        Follow->AutoCheck = true;
        Follow->Checked = FAutoFollow;
    }
}

TPotNodeInfo* TCtrlPotSourceTree::NodeAt(int32_t Row) const {
    const TECRow* Each = GetRow(Row);
    return Each != nullptr ? NodeOf(Each->Entry) : nullptr;
}

bool TCtrlPotSourceTree::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case PotSourceAssignAction: {
        TListObject* First = GetFirstSelectedEntry();
        TPotNodeInfo* Node = First != nullptr ? NodeOf(*First) : nullptr;
        return Node != nullptr && Node->IsLeaf();
    }
    case ecaDragOut: {
        if (Parameters == nullptr || Parameters->GetDragSrcObjs().empty())
            return false;
        TPotNodeInfo* Node = NodeOf(Parameters->GetDragSrcObjs()[0]);
        return Node != nullptr && Node->IsLeaf();
    }
    case PotSourceFollowAction:
        return true;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

UnicodeString TCtrlPotSourceTree::GetCellText(IVAQEditObject* Row, int32_t) {
    return Row != nullptr ? Row->GetLabel() : UnicodeString();
}

// ---- the target

void TCtrlPotSourceTree::SetLinkTarget(IPXObject* Object, IVAQPotDropTarget* Link, IPotID* Current) {
    SetTarget(Object, Link, nullptr, Current);
}

void TCtrlPotSourceTree::SetLinkTarget(IPXObject* Object, TVAQEditCtrlDragObject* Request, IPotID* Current) {
    SetTarget(Object, nullptr, Request, Current);
}

void TCtrlPotSourceTree::ResetLinkTarget() {
    SetTarget(nullptr, nullptr, nullptr, nullptr);
}

bool TCtrlPotSourceTree::ReleaseLinkTarget(const Vaqapp::TPX5UnlinkRecord* Record) {
    if (Record == nullptr) {
        ResetLinkTarget();
        return false;
    }
    void* Requesting = FRequesting != nullptr ? static_cast<IVAQEditController*>(FRequesting) : nullptr;
    if (Record->Target != nullptr &&
        (Record->Target == static_cast<void*>(FTarget) || (Requesting != nullptr && Record->Target == Requesting))) {
        ResetLinkTarget();
        return true;
    }
    if (Record->LinkField != nullptr && Record->LinkField == static_cast<void*>(FLink))
        ResetLinkTarget();
    return false;
}

void TCtrlPotSourceTree::SetTarget(IPXObject* Object, IVAQPotDropTarget* Link, TVAQEditCtrlDragObject* Request,
                                   IPotID* Current) {
    const int8_t Mode = GetEditMode();
    if (Mode != cmEdit && Mode != cmOff)
        return;
    FTarget = Object;
    FCurrent = Current;
    FLink = Link;
    FRequesting = nullptr;
    FDropProperty.clear();
    if (Request != nullptr) {
        FRequesting = Request->SourceController;
        FDropProperty = Request->HasProperty(u"DropProperty") ? Request->GetParameter<UnicodeString>(u"DropProperty")
                                                              : UnicodeString();
    }
    // The refresh clears the selection: the node selected before is selected again unless the current pot is
    // followed.
    std::unique_ptr<Bo_ns::IVAQClass> Kept;
    if (TListObject* First = GetFirstSelectedEntry(); First != nullptr && NodeOf(*First) != nullptr)
        Kept.reset(NodeOf(*First)->Clone());
    if (FTarget != nullptr) {
        if (GetEditMode() != cmEdit)
            SetEditMode(cmEdit);
        if (GetEditMode() == cmEdit)
            SetContext(BlockOf(FTarget), 1);
    } else if (GetEditMode() == cmEdit) {
        SetContext(nullptr, 1);
    }
    if (FCurrent != nullptr && FCurrent->IsSet() && FAutoFollow) {
        FollowCurrent();
    } else if (auto* Before = dynamic_cast<TPotNodeInfo*>(Kept.get())) {
        for (int32_t Row = 0; Row < GetObjectCount(); ++Row)
            if (TPotNodeInfo* Node = NodeAt(Row); Node != nullptr && Node->IsSame(Before)) {
                SelectIndex(Row);
                break;
            }
    }
}

void TCtrlPotSourceTree::ForgetTarget() {
    FTarget = nullptr;
    FLink = nullptr;
    FCurrent = nullptr;
    FRequesting = nullptr;
    FDropProperty.clear();
}

void TCtrlPotSourceTree::FollowCurrent() {
    const uint32_t Value = FCurrent->GetValue();
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row) {
        TPotNodeInfo* Node = NodeAt(Row);
        if (Node == nullptr || !Node->IsLeaf() || Node->GetPotIDValue() != Value)
            continue;
        // Not under a GUI lock: its end would bring back the selection from before.
        ClearSelection(false);
        SelectIndex(Row);
        return;
    }
}

void TCtrlPotSourceTree::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == Vaqapp::VAQ_WM_PX5APP_HIBERNATE) {
        if (Message.WParam == 2)
            Hibernate();
        else if (Message.WParam == 6)
            WakeUp();
        return;
    }
    if (Message.Msg == Vaqapp::VAQ_WM_EC_OBJECT_RELEASE && Message.WParam == ECObjectReleaseCode) {
        auto* Going = reinterpret_cast<IBlockObject*>(Message.LParam);
        if (Going != nullptr) {
            // The target, its link and its pot id belong to the object that goes or to one below it.
            if (FTarget != nullptr && IsAtOrBelow(BlockOf(FTarget), Going))
                ForgetTarget();
            // Nodes name devices and mixers: none may outlive what it names.
            bool Named = false;
            for (int32_t Row = 0; Row < GetObjectCount() && !Named; ++Row)
                if (TPotNodeInfo* Node = NodeAt(Row))
                    Named = Node->GetObject() != nullptr && IsAtOrBelow(BlockOf(Node->GetObject()), Going);
            TEditControllerPXBOBase::DoHandleECMsg(Message);
            if (Named) {
                ClearSelection(false);
                ClearObjectLists();
                RefreshGUI(true);
            }
            return;
        }
    }
    TEditControllerPXBOBase::DoHandleECMsg(Message);
}

// ---- context

TPXProject* TCtrlPotSourceTree::Project() {
    IPXProject* Project = FTarget != nullptr ? FTarget->GetProject() : nullptr;
    return Project != nullptr ? dynamic_cast<TPXProject*>(Project) : nullptr;
}

IBaseDevice* TCtrlPotSourceTree::TargetDevice() {
    return FTarget != nullptr ? FTarget->GetDevice() : nullptr;
}

void TCtrlPotSourceTree::GetDefaultContext(IBlockObject*& Context) {
    Context = nullptr;
    if (FTarget == nullptr)
        return;
    if (IBaseDevice* Device = TargetDevice())
        Context = dynamic_cast<IBlockObject*>(Device);
    else if (IPXProject* Project = FTarget->GetProject())
        Context = BlockOf(Project->AsPXO());
}

bool TCtrlPotSourceTree::GetContextFromMaster(TVAQEditControllerBase*, IBlockObject*& Out) {
    GetDefaultContext(Out);
    return Out != nullptr;
}

bool TCtrlPotSourceTree::InitContext(TVAQEditControllerBase*) {
    FTargetHasDevice = TargetDevice() != nullptr;
    return true;
}

// ---- the levels

void TCtrlPotSourceTree::AddNode(TObjectsList& List, int32_t Kind, IPXObject* Object, const UnicodeString& Label) {
    TPotNodeInfo Node(Kind, Object, Label);
    List.push_back(TListObject(static_cast<IVAQEditObject*>(&Node), nullptr, true));
}

IBaseDevice* TCtrlPotSourceTree::DeviceOf(IPXObject* Object) {
    IBlockObject* Block = BlockOf(Object);
    if (auto* Device = Block != nullptr ? dynamic_cast<IBaseDevice*>(Block) : nullptr)
        return Device;
    if (IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr)
        return Device;
    if (IBaseDevice* Device = TargetDevice())
        return Device;
    TPXProject* Root = Project();
    Bo_ns::IBOBaseVector* Devices = Root != nullptr ? Root->GetAllDeviceList() : nullptr;
    IBlockObject* First = Devices != nullptr && Devices->Size() > 0 ? Devices->GetByIndex(0) : nullptr;
    return First != nullptr ? dynamic_cast<IBaseDevice*>(First) : nullptr;
}

void TCtrlPotSourceTree::AddDeviceGroups(TObjectsList& List, IPXObject* Object, IBaseDevice* Device) {
    for (const TGroupText& Group : DeviceGroups) {
        if (Group.Kind == pnkMixers)
            AddMixers(List, Device);
        else
            AddNode(List, Group.Kind, Object, Group.Text);
    }
}

void TCtrlPotSourceTree::AddDeviceNodes(TObjectsList& List) {
    TPXProject* Root = Project();
    Bo_ns::IBOBaseVector* Devices = Root != nullptr ? Root->GetAllDeviceList() : nullptr;
    if (Devices == nullptr)
        return;
    for (uint32_t Index = 0; Index < Devices->Size(); ++Index)
        if (IPXObject* Device = PXObjectOf(Devices->GetByIndex(Index)))
            AddNode(List, pnkDevice, Device, Device->GetName());
}

void TCtrlPotSourceTree::AddMixers(TObjectsList& List, IBaseDevice* Device) {
    if (Device == nullptr)
        return;
    std::vector<IPXObject*> Mixers;
    const uint32_t Count = Device->GetVirtualMixerCount();
    for (uint32_t Number = 0; Number < 256 && Mixers.size() < Count; ++Number)
        if (IVirtualMixer* Mixer = Device->GetVirtualMixer(static_cast<uint8_t>(Number)))
            if (IPXObject* Object = PXObjectOf(Mixer->AsMixerBlockObject()))
                Mixers.push_back(Object);
    if (Mixers.size() == 1) {
        AddMixerNodes(List, Mixers.front());
        return;
    }
    for (IPXObject* Mixer : Mixers)
        AddNode(List, pnkMixer, Mixer, Mixer->GetName());
}

void TCtrlPotSourceTree::AddMixerNodes(TObjectsList& List, IPXObject* Mixer) {
    for (const TGroupText& Group : MixerGroups)
        AddNode(List, Group.Kind, Mixer, Group.Text);
}

void TCtrlPotSourceTree::AddPots(TObjectsList& List, IPXObject* Object, std::initializer_list<int32_t> Types,
                                 uint32_t Owner) {
    TPXProject* Root = Project();
    IBaseDevice* Device = DeviceOf(Object);
    auto* DeviceBlock = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    if (Root == nullptr)
        return;
    TPotKindSet Kinds;
    bool Long = false;
    for (int32_t Type : Types) {
        Kinds.Include(Type);
        Long = Long || Type == ptBalanceLeft;
    }
    const auto DeviceID = static_cast<uint8_t>(DeviceBlock != nullptr ? DeviceBlock->GetID() : 0);
    // One listing of the sources: the query by index lists them again on every call.
    TObjectsList Sources;
    Root->ListPotProviderObjects(DeviceID, Kinds, Sources);
    IBlockObject* Place = DeviceBlock != nullptr ? DeviceBlock : BlockOf(Root->AsPXO());
    for (const TListObject& Source : Sources) {
        auto* Provider = Source.IsType(typeid(IPotProviderID)) ? Source.GetObject<IPotProviderID>() : nullptr;
        int32_t Type = -1;
        if (Provider == nullptr || !Provider->GetPotKind(Type))
            continue;
        TPotID ID(Place, static_cast<Bo_ns::TValueRegister*>(nullptr));
        ID.TakeValue(Provider->GetPotID());
        if (Owner != AllOwners) {
            IVirtualMixer* Mixer = ID.GetMixer();
            if (Mixer == nullptr || Mixer->GetMixerNumber() != Owner)
                continue;
        }
        TPotNodeInfo Node(Type, Object, ID.GetText(Long, false));
        Node.SetPotID(ID);
        List.push_back(TListObject(static_cast<IVAQEditObject*>(&Node), nullptr, true));
    }
}

void TCtrlPotSourceTree::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Level == 0 || Parent == nullptr) {
        TPotNodeInfo None(pnkNone, FTarget, u"(None)");
        IPXObject* Place = FTarget;
        TPotID Empty(BlockOf(Place), static_cast<Bo_ns::TValueRegister*>(nullptr));
        None.SetPotID(Empty);
        List.push_back(TListObject(static_cast<IVAQEditObject*>(&None), nullptr, true));
        AddNode(List, pnkGlobal, FTarget, u"Global Potentiometers");
        if (FTarget == nullptr)
            return;
        if (IBaseDevice* Device = TargetDevice())
            AddDeviceGroups(List, FTarget, Device);
        else
            AddDeviceNodes(List);
        return;
    }
    TPotNodeInfo* Node = NodeOf(*Parent);
    if (Node == nullptr)
        return;
    IPXObject* Object = Node->GetObject();
    const auto MixerNumber = [&]() -> uint32_t {
        IBlockObject* Block = BlockOf(Object);
        return Block != nullptr ? Block->GetID() : AllOwners;
    };
    switch (Node->GetKind()) {
    case pnkGlobal:
        AddPots(List, Object, {ptGlobal}, AllOwners);
        break;
    case pnkDevice:
        AddDeviceGroups(List, Object, DeviceOf(Object));
        break;
    case pnkSystem:
        if (IsClass(FTarget, OutputFctConditionClass) || IsClass(FTarget, SuperOutputFctSourceClass))
            AddPots(List, Object, {ptSystemLeft, ptSystemRight, ptBalanceLeft, ptBalanceRight}, AllOwners);
        else
            AddPots(List, Object, {ptSystemLeft, ptSystemRight}, AllOwners);
        break;
    case pnkModules:
        AddPots(List, Object, {ptModule}, MixerNumber());
        AddPots(List, Object, {ptMainEncoder}, MixerNumber());
        AddPots(List, Object, {ptOBEncoder}, MixerNumber());
        break;
    case pnkACIs:
        AddPots(List, Object, {ptACI}, AllOwners);
        break;
    case pnkSoftPots:
        AddPots(List, Object, {ptSoftware}, AllOwners);
        break;
    case pnkUpDown:
        AddPots(List, Object, {ptUpDown}, AllOwners);
        break;
    case pnkMixer:
        AddMixerNodes(List, Object);
        break;
    case pnkChannels:
        AddPots(List, Object, {ptChannel}, MixerNumber());
        break;
    case pnkCleanFeeds:
        AddPots(List, Object, {ptCleanFeed}, MixerNumber());
        break;
    case pnkFaders:
        AddPots(List, Object, {ptLFader}, MixerNumber());
        break;
    default:
        break;
    }
}

bool TCtrlPotSourceTree::HasChildren(const TListObject& Row) {
    TPotNodeInfo* Node = NodeOf(Row);
    return Node != nullptr && !Node->IsLeaf();
}

bool TCtrlPotSourceTree::CanSelectObject(IVAQEditObject* Object) {
    auto* Node = Object != nullptr ? dynamic_cast<TPotNodeInfo*>(Object) : nullptr;
    if (Node == nullptr)
        return false;
    if (!Node->IsLeaf()) {
        const int32_t Row = IndexOfObject(Object);
        const TECRow* Next = GetRow(Row + 1);
        return Row >= 0 && Next != nullptr && Next->Parent == Row;
    }
    return FCurrent != nullptr && Node->GetPotID() != nullptr && FCurrent->IsAcceptedPotID(Node->GetPotID());
}

// ---- assignment

void TCtrlPotSourceTree::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->ClearDragSrcObjs();
    TListObject* First = GetFirstSelectedEntry();
    TPotNodeInfo* Node = First != nullptr ? NodeOf(*First) : nullptr;
    if (Node != nullptr && Node->IsLeaf() && Node->GetPotID() != nullptr)
        DragObject->AddDragSrcObj(Node->GetPotID());
}

bool TCtrlPotSourceTree::Assign() {
    TVAQEditCtrlDragObject Drag(nullptr, this);
    TListObject* First = GetFirstSelectedEntry();
    TPotNodeInfo* Node = First != nullptr ? NodeOf(*First) : nullptr;
    if ((FLink == nullptr && FRequesting == nullptr) || Node == nullptr || !Node->IsLeaf())
        return false;
    PrepareDragObjects(&Drag);
    if (FLink != nullptr) {
        if (!FLink->DragOver(&Drag))
            return false;
        FLink->Drop(&Drag);
        return true;
    }
    Drag.SetParameter(u"DropProperty", FDropProperty);
    Drag.SetParameter(u"AssignDirect", int32_t(1));
    TVAQEditControllerBase* Requesting = FRequesting;
    Requesting->AcceptDrop(&Drag);
    if (!Drag.Accepted)
        return false;
    Drag.TargetController = Requesting;
    return Requesting->DoDrop(&Drag);
}

void TCtrlPotSourceTree::DoRowDblClick(int32_t Row, int32_t Column) {
    if (Row < 0)
        return;
    TEditControllerPXBOBase::DoRowDblClick(Row, Column);
    Assign();
}

bool TCtrlPotSourceTree::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                    bool& UpdateView) {
    switch (ActionID) {
    case PotSourceAssignAction:
        Handled = true;
        return Assign();
    case PotSourceFollowAction: {
        Handled = true;
        Platform::TCustomAction* Follow = FindAction(PotSourceFollowAction);
        FAutoFollow = Follow != nullptr ? Follow->Checked : !FAutoFollow;
        return true;
    }
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

void TCtrlPotSourceTree::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                               TVAQEditCtrlDragObject* Parameters) {
    if (Sender == this && ActionID == ecaSetProperty && State == eatSucceded && Parameters != nullptr) {
        Parameters->ClearDragSrcObjs();
        Parameters->ClearDragHitObjs();
    }
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

} // namespace Pxd_ns
