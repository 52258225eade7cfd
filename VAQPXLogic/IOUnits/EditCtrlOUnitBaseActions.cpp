// TVAQEditCtrlOUnitBase: the unit actions (parts, drops, mode and type, channel groups, levels, bus names, mute logics,
// labels, the TFT assistant, delete), the operations that run them and the rebuild after them.
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"

#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <unordered_set>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;

namespace {

constexpr uint32_t kOUnitDebug = 0x205;
constexpr uint32_t kOUnitActionWarn = 0x203;
constexpr int32_t kDropSetUnitMode = 24;

// The questions of the TFT assistant actions.
const Vaqinfo_ns::TVAQMessageRow kAssistantQuestions[] = {
    {0x6002006D, u"Do you want to start/restart the TFT Assistant for this module?\n\nYour key configuration for this "
                 u"module will get lost!"},
    {0x6002006E, u"Do you want to leave the assisted edit mode for this module?\n\nThis step is not reversible but "
                 u"you may continue editing this module's keys and views on your own!"},
    {0x6002006F, u"Do you want to stop the assisted edit mode for this module?\n\nThis step removes all assistant "
                 u"controlled settings from the module!"},
};
constexpr int32_t kDropAddConnect = EC_ns::uet_AddConnectPart;

TBUnitItemIdent* ActionIdentOf(const TListObject& Entry) {
    IVAQEditObject* Edit = Entry.GetEditObject();
    return Edit != nullptr ? dynamic_cast<TBUnitItemIdent*>(Edit) : nullptr;
}

// The unit drag object of an action; another class is refused with a log line naming the action.
TVAQUnitDragCtrlObj* UnitDragOf(TVAQEditCtrlDragObject* DragObject, int32_t ActionID) {
    if (DragObject == nullptr)
        return nullptr;
    auto* Unit = dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject);
    if (Unit == nullptr)
        VAQLog(kOUnitActionWarn, u"Unit action %d: the drag object is no unit drag object, refused", ActionID);
    return Unit;
}

uint16_t ActionUnitID(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
}

} // namespace

// ---- the operations

bool TVAQEditCtrlOUnitBase::RunOn(int32_t ActionID, TVAQEditCtrlDragObject* DragObject,
                                  const std::function<void(TVAQEditCtrlDragObject&)>& Prepare) {
    TVAQEditCtrlDragObject* Use = DragObject != nullptr ? DragObject : GetDragObject(ActionID);
    if (Use == nullptr)
        return false;
    Use->ActionID = ActionID;
    if (Prepare)
        Prepare(*Use);
    const bool Done = ExecuteAction(ActionID, Use);
    if (DragObject == nullptr)
        Use->Reset();
    return Done;
}

bool TVAQEditCtrlOUnitBase::SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Filter) {
    auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(GetDragObject(109));
    if (Drag == nullptr || Unit == nullptr)
        return false;
    Drag->Reset();
    Drag->ActionID = 109;
    Drag->EditType = kDropSetUnitMode;
    Drag->PartMode = Bits;
    Drag->ModeMask = static_cast<int32_t>(Filter);
    if (auto* Edit = dynamic_cast<IVAQEditObject*>(Unit))
        Drag->AddDragSrcObj(Edit);
    ExecuteAction(109, Drag);
    const bool Done = Drag->EditResult == EC_ns::uer_Success;
    Drag->Reset();
    return Done;
}

bool TVAQEditCtrlOUnitBase::AddConnectUnit(uint32_t PartID, const uint32_t* Mode, const TBUnitItemIdent* Target,
                                           TBUnitItemIdent* Out) {
    if (FContextDevice == nullptr)
        return false;
    auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(GetDragObject(106));
    if (Drag == nullptr)
        return false;
    Drag->Reset();
    bool Done = false;
    IPXObject* Own = dynamic_cast<IPXObject*>(FContextDevice);
    Hwinfo_ns::IHWInfoDB* DB = Own != nullptr ? Own->GetHWInfoDB() : nullptr;
    Hwinfo_ns::IHWInfoRoot* Set = DB != nullptr ? DB->GetActiveDataSet() : nullptr;
    Hwinfo_ns::IHWInfo* Record = Set != nullptr ? Set->GetPartInfo(static_cast<int32_t>(PartID)) : nullptr;
    auto* Part = Record != nullptr ? dynamic_cast<Hwinfo_ns::IHWPartInfo*>(Record) : nullptr;
    if (Part != nullptr) {
        Drag->ActionID = 106;
        Drag->EditType = kDropAddConnect;
        Drag->Part = Part;
        Drag->PartMode = Mode != nullptr ? *Mode : Part->GetDefaultModeFctBlockBits();
        if (Target != nullptr)
            Drag->DstAddr = Target->ToUnitAddr();
        ExecuteAction(106, Drag);
        Done = Drag->EditResult == EC_ns::uer_Success;
        if (Done && Out != nullptr) {
            Out->SetFromUnitAddr(Drag->DstAddr);
            Out->SetKind(static_cast<uint16_t>(Drag->DstKind));
        }
    }
    Drag->Reset();
    return Done;
}

bool TVAQEditCtrlOUnitBase::SetUnitTypeAndMode(uint32_t TypeID, const uint32_t* ModeID,
                                               TVAQEditCtrlDragObject* DragObject) {
    return RunOn(113, DragObject, [&](TVAQEditCtrlDragObject& Use) {
        Use.SetParameter(u"TypeID", TypeID);
        if (ModeID != nullptr)
            Use.SetParameter(u"ModeID", *ModeID);
    });
}

bool TVAQEditCtrlOUnitBase::SetChannelGroupAudioGroup(uint32_t Group, uint8_t AudioGroup) {
    return RunOn(111, nullptr, [&](TVAQEditCtrlDragObject& Use) {
        Use.SetParameter(u"GroupID", Group);
        Use.SetParameter(u"Value", AudioGroup);
    });
}

bool TVAQEditCtrlOUnitBase::SetChannelGroupSource(uint32_t Group, bool On) {
    return RunOn(112, nullptr, [&](TVAQEditCtrlDragObject& Use) {
        Use.SetParameter(u"GroupID", Group);
        Use.SetParameter(u"Value", On);
    });
}

bool TVAQEditCtrlOUnitBase::SetDigitalLevel(int32_t Level) {
    return RunOn(115, nullptr, [&](TVAQEditCtrlDragObject& Use) { Use.SetParameter(u"Level", Level); });
}

bool TVAQEditCtrlOUnitBase::SetAnalogLevel(int32_t Level) {
    return RunOn(116, nullptr, [&](TVAQEditCtrlDragObject& Use) { Use.SetParameter(u"Level", Level); });
}

// ---- the action table

bool TVAQEditCtrlOUnitBase::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                       bool& UpdateView) {
    switch (ActionID) {
    case EC_ns::ecaDelete:
        return DoDeleteUnit(Parameters, Handled, UpdateView);
    case 100:
    case 101:
    case 102:
        Handled = true;
        return DoPartAction(ActionID, Parameters);
    case 103:
        Handled = true;
        return DoDropCheck(Parameters);
    case 105:
    case 106:
    case 107:
    case 108:
    case 110:
        Handled = true;
        return DoUnitDrop(ActionID, Parameters);
    case 109:
        Handled = true;
        return DoSetUnitMode(Parameters);
    case 111:
    case 112:
        Handled = true;
        return DoChannelGroup(ActionID, Parameters);
    case 113: {
        Handled = true;
        if (Parameters == nullptr)
            return false;
        IVAQUnitEditControl* Edit = GetUnitEditCtrl(true);
        const auto Hold = Edit != nullptr ? Edit->Hold() : nullptr;
        return SetUnitType(Parameters);
    }
    case 114:
        Handled = true;
        return false;
    case 115:
    case 116:
        Handled = true;
        return DoLevels(ActionID, Parameters);
    case 118:
        Handled = true;
        return DoEncoderBusName(Parameters);
    case 119:
        Handled = true;
        return DoMuteLogic(Parameters);
    case 121:
        Handled = true;
        return DoInterfaceLabels(Parameters);
    case 122:
    case 123:
    case 124:
        Handled = true;
        return DoTFTAssistant(ActionID, Parameters);
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

bool TVAQEditCtrlOUnitBase::DoDeleteUnit(TVAQEditCtrlDragObject* DragObject, bool& Handled, bool& UpdateView) {
    Handled = true;
    TListObject Entry;
    auto* Unit = DragObject != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject) : nullptr;
    if (Unit != nullptr && Unit->GetDragSrcObjs().size() == 1)
        Entry = Unit->GetDragSrcObjs()[0];
    else if (GetSelectedCount() == 1)
        Entry = GetSelectedList()[0];
    else
        return false;
    ClearSelection(false);
    const bool Done = RemoveListObject(Entry);
    // The parameters named the row that is gone: the notice of the action reaches the other controllers with them.
    if (DragObject != nullptr) {
        DragObject->GetDragSrcObjs().Clear();
        DragObject->GetDragHitObjs().Clear();
    }
    UpdateObjectsList();
    UpdateView = true;
    return Done;
}

bool TVAQEditCtrlOUnitBase::DoPartAction(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().empty())
        return false;
    const TListObject& First = DragObject->GetDragSrcObjs()[0];
    if (ActionIdentOf(First) != nullptr)
        return false;
    IVAQEditObject* Edit = First.GetEditObject();
    auto* Part = Edit != nullptr ? dynamic_cast<Px_ctrls::TCtrlHWPartData*>(Edit) : nullptr;
    IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
    if (Part == nullptr || Control == nullptr)
        return false;
    switch (ActionID) {
    case 100:
        Control->PartDragBegin(Part->PartID, Part->ModeID);
        return true;
    case 101:
        return Control->PartDragCancel(Part->PartID, Part->ModeID);
    default:
        return Control->PartDragEnd(Part->PartID, Part->ModeID);
    }
}

bool TVAQEditCtrlOUnitBase::DoDropCheck(TVAQEditCtrlDragObject* DragObject) {
    TVAQUnitDragCtrlObj* Drag = UnitDragOf(DragObject, 103);
    IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
    if (Drag == nullptr || Control == nullptr)
        return false;
    const bool Free = Control->IsTopLevelUnit(Drag->DstAddr.UnitID);
    Drag->EditResult = Free ? EC_ns::uer_Accepted : EC_ns::uer_NotAccepted;
    Drag->Accepted = Free;
    return true;
}

bool TVAQEditCtrlOUnitBase::DoUnitDrop(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    TVAQUnitDragCtrlObj* Drag = UnitDragOf(DragObject, ActionID);
    IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
    if (Drag == nullptr || Control == nullptr)
        return false;
    bool Done = false;
    {
        const auto Hold = ActionID != 105 ? Control->Hold() : nullptr;
        Done = Control->PerformDrop(Drag);
    }
    return ActionID == 105 ? true : Done && Drag->EditResult == EC_ns::uer_Success;
}

bool TVAQEditCtrlOUnitBase::DoSetUnitMode(TVAQEditCtrlDragObject* DragObject) {
    TVAQUnitDragCtrlObj* Drag = UnitDragOf(DragObject, 109);
    if (Drag == nullptr || Drag->GetDragSrcObjs().size() != 1)
        return false;
    IIOUnit* Unit = UnitOfEntry(Drag->GetDragSrcObjs()[0]);
    if (Unit == nullptr) {
        Drag->EditResult = EC_ns::uer_Failed;
        return false;
    }
    Drag->EditResult = EC_ns::uer_Failed;
    const bool Done = Handle_OnDoSetUnitMode(Drag, Unit, Drag->PartMode, static_cast<uint32_t>(Drag->ModeMask));
    Drag->EditResult = Done ? EC_ns::uer_Success : EC_ns::uer_Failed;
    return Done;
}

bool TVAQEditCtrlOUnitBase::Handle_OnDoSetUnitMode(TVAQEditCtrlDragObject* DragObject, IIOUnit* Unit, uint32_t Bits,
                                                   uint32_t Filter) {
    VAQLog(kOUnitDebug, u"TVAQEditCtrlOUnitBase::Handle_OnDoSetUnitMode EC(%s) - Edit-BO: 0x%08X", GetName(),
           ActionUnitID(Unit) | (FSerial << 16));
    const int32_t Index = GetSelectedIndex();
    bool Cleared = false;
    if (TBUnitItemIdent* Ident = FirstSelectedIdent(); Ident != nullptr && ResolveUnit(*Ident) == Unit) {
        ClearSelection(false);
        ClearObjectLists();
        Cleared = true;
    }
    DragObject->ClearDragSrcObjs();
    auto Restore = [&] {
        if (!Cleared)
            return;
        UpdateObjectsList();
        if (Index >= 0)
            SelectIndex(Index);
        if (Index >= 0)
            QueueObjectGUIUpdate({Index});
    };
    bool Done = false;
    try {
        IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
        if (Control != nullptr) {
            const auto Hold = Control->Hold();
            Done = Control->SetUnitMode(Unit, Bits, Filter);
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return Done;
}

bool TVAQEditCtrlOUnitBase::SetUnitType(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || !DragObject->HasProperty(u"TypeID"))
        return false;
    const auto TypeID = DragObject->GetParameter<uint32_t>(u"TypeID");
    const bool HasMode = DragObject->HasProperty(u"ModeID");
    const auto ModeID = HasMode ? DragObject->GetParameter<uint32_t>(u"ModeID") : 0u;
    if (DragObject->GetDragSrcObjs().size() != 1)
        return false;
    IIOUnit* Unit = UnitOfEntry(DragObject->GetDragSrcObjs()[0]);
    if (Unit == nullptr)
        return false;
    const int32_t Index = GetSelectedIndex();
    bool Cleared = false;
    const int32_t UnitRow = IndexOfObject(dynamic_cast<IVAQEditObject*>(Unit));
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if ((Ident != nullptr && ResolveUnit(*Ident) == Unit) || (UnitRow >= 0 && IsSelected(UnitRow))) {
        ClearSelection(false);
        ClearObjectLists();
        Cleared = true;
    }
    DragObject->ClearDragSrcObjs();
    auto Restore = [&] {
        if (!Cleared)
            return;
        UpdateObjectsList();
        if (Index >= 0) {
            SelectIndex(Index);
            QueueObjectGUIUpdate({Index});
        }
    };
    bool Done = false;
    try {
        Done = Unit->SetUnitType(TypeID, static_cast<int32_t>(ModeID), 0);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return Done;
}

IIOUnit* TVAQEditCtrlOUnitBase::UnitOfEntry(const TListObject& Entry) {
    if (TBUnitItemIdent* Ident = ActionIdentOf(Entry))
        return ResolveUnit(*Ident);
    IVAQEditObject* Edit = Entry.GetEditObject();
    if (auto* Unit = Edit != nullptr ? dynamic_cast<IIOUnit*>(Edit) : nullptr)
        return Unit;
    IBlockObject* Block = CastToBlockObject(&Entry, 0);
    return Block != nullptr ? dynamic_cast<IIOUnit*>(Block) : nullptr;
}

bool TVAQEditCtrlOUnitBase::DoChannelGroup(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || !DragObject->HasProperty(u"GroupID") || !DragObject->HasProperty(u"Value"))
        return false;
    const auto Group = DragObject->GetParameter<uint32_t>(u"GroupID");
    bool Any = false;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs()) {
        IBlockObject* Block = CastToBlockObject(&Entry, ActionID);
        auto* Unit = TIOUnit::AsIOUnit(Block != nullptr ? dynamic_cast<IIOUnit*>(Block) : UnitOfEntry(Entry));
        if (Unit == nullptr)
            continue;
        if (ActionID == 111)
            Any |= Unit->SetGroupAudioGroup(Group, DragObject->GetParameter<uint8_t>(u"Value"));
        else
            Any |= Unit->SetGroupSRC(Group, DragObject->GetParameter<bool>(u"Value"));
    }
    return Any;
}

bool TVAQEditCtrlOUnitBase::DoLevels(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || !DragObject->HasProperty(u"Level"))
        return false;
    // The headroom is a signed byte: a level beyond it is held at its end.
    const int32_t Level = std::clamp(DragObject->GetParameter<int32_t>(u"Level"), -128, 127);
    // The signal lists name their I/O types by the database's qualified names; the entries' ids are the types'
    // values, which the channels' "IOType" holds.
    TObjectsList* List = ActionID == 115 ? GetDigitalSignalTypes() : GetAnalogSignalTypes();
    if (List == nullptr || List->empty())
        return false;
    std::unordered_set<int32_t> Types;
    for (const TListObject& Type : *List)
        Types.insert(static_cast<int32_t>(Type.id));
    const Bo_ns::TVAQPropertyData Value(Level);
    bool Any = false;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs()) {
        IBlockObject* Block = CastToBlockObject(&Entry, ActionID);
        auto* Unit = TIOUnit::AsIOUnit(Block != nullptr ? dynamic_cast<IIOUnit*>(Block) : nullptr);
        if (Unit == nullptr)
            continue;
        TPXObjectVec* Vector = Unit->GetChannels();
        for (uint32_t Index = 0, Count = Vector->Size(); Index < Count; ++Index) {
            auto* Channel = dynamic_cast<TIOChannel*>(Vector->GetByIndex(Index));
            if (Channel == nullptr)
                continue;
            if (Types.count(Channel->GetIOType()) == 0)
                continue;
            const int32_t Old = Channel->GetPropValue<int32_t>(u"Headroom");
            if (Old == Level)
                continue;
            Channel->SetPropData(u"Headroom", Value);
            Any |= Channel->GetPropValue<int32_t>(u"Headroom") != Old;
        }
    }
    return Any;
}

bool TVAQEditCtrlOUnitBase::DoEncoderBusName(TVAQEditCtrlDragObject* DragObject) {
    auto* Device = FContextDevice != nullptr ? dynamic_cast<TBaseDevice*>(FContextDevice) : nullptr;
    if (DragObject == nullptr || Device == nullptr || !DragObject->HasProperty(u"EncBusID") ||
        !DragObject->HasProperty(u"EncBusName"))
        return false;
    // Bus 0 stands for "no bus"; a name given to it could never be shown.
    const auto Bus = DragObject->GetParameter<uint8_t>(u"EncBusID");
    if (Bus == 0) {
        VAQLog(kOUnitActionWarn, u"EC(%s): an encoder bus name for bus 0 is refused", GetName());
        return false;
    }
    return Device->SetEncoderBusName(Bus, DragObject->GetParameter<UnicodeString>(u"EncBusName"));
}

bool TVAQEditCtrlOUnitBase::DoMuteLogic(TVAQEditCtrlDragObject* DragObject) {
    TBUnitItemIdent* Ident = FirstSelectedIdent();
    if (DragObject == nullptr || Ident == nullptr || !DragObject->HasProperty(u"LogicIndex"))
        return false;
    // The logic id as the link editors write it.
    const auto* Logic = DragObject->GetParameter<const TLogicID*>(u"LogicID");
    TIOUnit* Unit = TIOUnit::AsIOUnit(ResolveUnit(*Ident));
    if (Logic == nullptr || Unit == nullptr)
        return false;
    const auto Index = DragObject->GetParameter<uint8_t>(u"LogicIndex");
    if (Unit->GetMuteConditionID(Index) == nullptr) {
        VAQLog(kOUnitActionWarn, u"EC(%s): unit %u has no mute condition %u", GetName(),
               static_cast<uint32_t>(ActionUnitID(Unit)), static_cast<uint32_t>(Index));
        return false;
    }
    return Unit->SetMuteCondition(Index, Logic);
}

void TVAQEditCtrlOUnitBase::AnnounceRows(int32_t ActionID, const std::vector<IVAQEditObject*>& Changed) {
    if (Changed.empty())
        return;
    TObjectsList Rows;
    std::vector<int32_t> Indices;
    for (IVAQEditObject* Object : Changed) {
        Rows.push_back(TListObject(Object));
        if (const int32_t Index = IndexOfObject(Object); Index >= 0)
            Indices.push_back(Index);
    }
    NotifyObjectsChanged(ActionID, Rows);
    if (!Indices.empty())
        QueueObjectGUIUpdate(Indices);
}

bool TVAQEditCtrlOUnitBase::DoInterfaceLabels(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr || FContextDevice == nullptr || DragObject->GetDragSrcObjs().empty() ||
        !DragObject->HasProperty(u"NewLabel"))
        return false;
    const UnicodeString Label = DragObject->GetParameter<UnicodeString>(u"NewLabel");
    IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
    const auto Hold = Control != nullptr ? Control->Hold() : nullptr;
    std::vector<IVAQEditObject*> Changed;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs()) {
        TBUnitItemIdent* Ident = ActionIdentOf(Entry);
        if (Ident == nullptr)
            continue;
        auto* Unit = TIOUnit::AsIOUnit(FContextDevice->GetIOUnitByID(Ident->GetUnitID()));
        if (Unit != nullptr && Unit->SetInterfaceLabel(static_cast<uint16_t>(Ident->GetPortOrItem()), Label))
            Changed.push_back(Entry.GetEditObject());
    }
    AnnounceRows(121, Changed);
    return !Changed.empty();
}

bool TVAQEditCtrlOUnitBase::DoTFTAssistant(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    const uint32_t Question = ActionID == 122 ? 0x6002006D : ActionID == 123 ? 0x6002006E : 0x6002006F;
    Vaqinfo_ns::InfoFormatter().RegisterMessages(kAssistantQuestions, static_cast<int>(std::size(kAssistantQuestions)));
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(Question, u"OC") != 1 || FContextDevice == nullptr ||
        DragObject == nullptr)
        return false;
    IVAQUnitEditControl* Control = GetUnitEditCtrl(true);
    const auto Hold = Control != nullptr ? Control->Hold() : nullptr;
    std::vector<IVAQEditObject*> Changed;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs()) {
        IIOUnit* Found = nullptr;
        if (TBUnitItemIdent* Ident = ActionIdentOf(Entry))
            Found = FContextDevice->GetIOUnitByID(Ident->GetUnitID());
        else if (IVAQEditObject* Edit = Entry.GetEditObject())
            Found = dynamic_cast<IIOUnit*>(Edit);
        TIOUnit* Unit = TIOUnit::AsIOUnit(Found);
        if (Unit == nullptr)
            continue;
        bool Done = false;
        if (ActionID == 122) {
            if (Unit->GetConst(u"RESOURCE.DefaultAssistant", nullptr, TIOUnit::UndefinedConstant, 0) ==
                TIOUnit::UndefinedConstant)
                continue;
            Done = Unit->SetKeyCarrierMode(1, 7);
        } else {
            Done = Unit->SetKeyCarrierMode(0, ActionID == 123 ? 1 : 7);
        }
        if (Done)
            Changed.push_back(Entry.GetEditObject());
    }
    AnnounceRows(ActionID, Changed);
    return !Changed.empty();
}

// ---- after an action

void TVAQEditCtrlOUnitBase::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool Succeeded) {
    TEditControllerPXBOBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
    auto* Drag = Parameters != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(Parameters) : nullptr;
    switch (ActionID) {
    case 106:
        if (Succeeded && Drag != nullptr) {
            // Selected after the rebuild, outside a GUI lock (its end would bring the old selection back).
            UpdateObjectsList();
            ClearSelection(false);
            TUnitItemKey Key;
            Key.DeviceID = Drag->DstAddr.DeviceID;
            Key.UnitID = Drag->DstAddr.UnitID;
            Key.PortOrItem = static_cast<uint16_t>(Drag->DstAddr.PortOrItem);
            Key.Kind = static_cast<uint16_t>(Drag->DstKind);
            int32_t Row = FindIdentRow(Key);
            if (Row < 0)
                if (IIOUnit* Unit = FContextDevice != nullptr ? FContextDevice->GetIOUnitByID(Key.UnitID) : nullptr)
                    Row = IndexOfObject(dynamic_cast<IVAQEditObject*>(Unit));
            if (Row >= 0)
                SelectIndex(Row);
        }
        break;
    case 109:
        if (Drag != nullptr && Drag->GetDragSrcObjs().size() == 1) {
            IIOUnit* Unit = UnitOfEntry(Drag->GetDragSrcObjs()[0]);
            if (Unit != nullptr && Unit != FContextUnit && IndexOfObject(dynamic_cast<IVAQEditObject*>(Unit)) < 0)
                break;
            UpdateObjectsList();
        }
        break;
    case 107:
    case 108:
    case 110:
        if (Succeeded) {
            const int32_t Noted = std::max(GetSelectedIndex(), 0);
            const bool Renewed = UpdateContextRemoteIdent();
            UpdateObjectsList();
            for (int32_t Row = Noted; Row < GetObjectCount(); ++Row)
                if (IsObjectSelectable(Row) && SelectIndex(Row))
                    break;
            if (Renewed && OnContextChanged)
                OnContextChanged(this);
        }
        break;
    case 58:
    case 59:
    case 175:
    case 176:
    case 177:
    case 178:
        UpdateObjectsList();
        break;
    default:
        break;
    }
}

} // namespace Pxd_ns
