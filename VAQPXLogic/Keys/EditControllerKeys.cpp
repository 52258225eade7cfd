// The keys controller: rows from a remote controller's selected keys, the key actions and the key-edit notices.
#include "VAQPXLogic/Keys/EditControllerKeys.h"

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The item kind of a key of a unit in a unit item identifier.
constexpr uint16_t UnitKeyItemKind = 2;
// The TFT element type of a soft button, whose control carries keys.
constexpr int32_t ButtonElemType = 2;

// The casts below run for every selected row a master shows and every key listed: they are remembered per kind of
// object (the same answers as dynamic_cast).
template <class T>
T* As(IBlockObject* Object) {
    return Bo_ns::MemoCast<T>(Object);
}

IVAQEditObject* EditObjectOf(IKey* Key) {
    return Bo_ns::MemoCast<IVAQEditObject>(Key);
}

IKey* KeyOfEntry(const TListObject& Entry) {
    if (IVAQEditObject* Object = Entry.GetEditObject())
        return Bo_ns::MemoCast<IKey>(Object);
    IBlockObject* Block = TVAQEditControllerBase::ToBlockObject(&Entry);
    return As<IKey>(Block);
}

// The unit item identifier an entry holds (as an edit object or as a class object), or null.
TBUnitItemIdent* IdentOfEntry(const TListObject& Entry) {
    if (IVAQEditObject* Object = Entry.GetEditObject())
        return dynamic_cast<TBUnitItemIdent*>(Object);
    if (Entry.IsType(typeid(Bo_ns::IVAQClass)))
        return dynamic_cast<TBUnitItemIdent*>(Entry.GetObject<Bo_ns::IVAQClass>());
    return nullptr;
}

// The number a property holds, looked up without regard to case; the fallback when missing.
uint32_t RecordNumber(Bo_ns::IVAQPropertyManager* Record, std::u16string_view Name, uint32_t Fallback) {
    if (Record == nullptr || !Record->HasProperty(Name, true))
        return Fallback;
    return Record->ReadPropValue(Name, true).AsUInt32();
}

// The hardware record of the unit's key with the number, or null.
Bo_ns::IVAQPropertyManager* HardwareKeyRecord(IIOUnit* Unit, uint32_t Number) {
    if (Unit == nullptr || Number == 0 || Number > 0x7FFFFFFF)
        return nullptr;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    Hwinfo_ns::IHWInfo* Part = Queries.GetPartInfo(static_cast<int32_t>(Unit->GetPartNumber()));
    Hwinfo_ns::IHWInfo* Record =
        Part != nullptr ? Queries.GetKey(Part, static_cast<int32_t>(Number), Unit->GetPartMode()) : nullptr;
    return Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
}

// The functions of the device's key-function list of the name: the hardware definitions' configuration action of
// that name, asked for its list entries with the device as context. Whether the list exists.
bool FillKeyFunctionList(IBaseDevice* Device, const UnicodeString& Name, TObjectsList& Functions) {
    auto* Context = Device != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Device) : nullptr;
    if (Context == nullptr || Name.empty())
        return false;
    return GetHWDBQueries().ListConfigActionDataSource(Name, ccaEventInit, &Functions, Context) != 0;
}

bool HoldsFunction(const TObjectsList& Functions, uint16_t Function) {
    for (const TListObject& Entry : Functions)
        if (Entry.id == Function)
            return true;
    return false;
}

// The carrier's project object: the one it names, else the carrier itself when it is one.
IPXObject* PXObjectOf(IKeyCarrier* Carrier) {
    if (Carrier == nullptr)
        return nullptr;
    if (IPXObject* Object = Carrier->AsPXObject())
        return Object;
    return dynamic_cast<IPXObject*>(Carrier);
}

// Looks up the listed keys of one carrier one after the other: a unit's carrier through its reader of many keys,
// any other carrier directly. The answers are the carrier's own.
class TCarrierKeys {
public:
    explicit TCarrierKeys(IKeyCarrier* Carrier) : FCarrier(Carrier) {
        if (auto* Unit = Carrier != nullptr ? dynamic_cast<TKeyCarrierUnit*>(Carrier) : nullptr)
            FUnit.emplace(*Unit);
    }
    IKey* GetKeyByID(uint32_t Number) { return FUnit ? FUnit->GetKeyByID(Number) : FCarrier->GetKeyByID(Number); }
    IKey* GetOrInsertKey(uint32_t Number) {
        return FUnit ? FUnit->GetOrInsertKey(Number) : FCarrier->GetOrInsertKey(Number, 0);
    }

private:
    IKeyCarrier* FCarrier;
    std::optional<TKeyCarrierUnit::TLookups> FUnit;
};

} // namespace

IKeyCarrier* KeyCarrierOfObject(IBlockObject* Object) {
    if (auto* Carrier = As<IKeyCarrier>(Object))
        return Carrier;
    auto* Unit = As<IIOUnit>(Object);
    return Unit != nullptr ? Unit->GetUnitKeyCarrier() : nullptr;
}

IIOUnit* KeyCarrierUnit(IKeyCarrier* Carrier) {
    if (Carrier == nullptr)
        return nullptr;
    if (auto* Unit = dynamic_cast<IIOUnit*>(Carrier))
        return Unit;
    if (auto* Impl = dynamic_cast<IKeyCarrierImpl*>(Carrier))
        return Impl->GetIOUnit();
    return nullptr;
}

// ---- the two helpers

IKeyCarrier* GetKeyCarrierContextFromEC(TVAQEditControllerBase* Remote, TVAQEditControllerBase* Asking) {
    if (Remote == nullptr)
        return nullptr;
    IKeyCarrier* Carrier = KeyCarrierOfObject(Remote->GetContext());
    if (Carrier == nullptr)
        return nullptr;
    // A carrier of a unit has the unit's carrier type; the other carriers (virtual keys, TFT controls and views)
    // carry their keys themselves.
    IIOUnit* Unit = KeyCarrierUnit(Carrier);
    if (Unit == nullptr || Unit->GetKeyCarrierType() != 0)
        return Carrier;
    // The record lives on this stack: the question is sent and answered before it returns, never posted.
    TKeyCarrierQuery Query{Asking, nullptr};
    const LRESULT Answer =
        ::SendMessage(Remote->GetMessageWindow(), VAQ_WM_EC_GET_KEY_CARRIER, reinterpret_cast<WPARAM>(&Query), 0);
    return Answer != 0 ? Query.Carrier : nullptr;
}

void ECKeys_FilterKeys(TVAQEditControllerBase* Remote, TObjectsList& Keys) {
    if (Remote == nullptr)
        return;
    // The selected list keeps the order in which the rows were selected.
    const TObjectsList& Selected = Remote->GetSelectedList();
    for (const TListObject& Entry : Selected) {
        IBlockObject* Object = Remote->CastToBlockObject(&Entry, 0);
        if (As<ITFTControl>(Object) != nullptr) {
            auto* Properties = As<Bo_ns::IVAQPropertyManager>(Object);
            if (RecordNumber(Properties, u"ElemType", 0) == ButtonElemType)
                Keys.push_back(TListObject(Object->GetID(), UnicodeString(), 0));
            continue;
        }
        if (As<IKey>(Object) != nullptr) {
            Keys.push_back(TListObject(Entry.id, UnicodeString(), 0));
        } else if (TBUnitItemIdent* Ident = IdentOfEntry(Entry)) {
            if (Ident->GetKey().Kind == UnitKeyItemKind)
                Keys.push_back(TListObject(Ident->GetKey().PortOrItem, UnicodeString(), 0));
        } else if (As<IVirtualKeysCarrier>(Object) != nullptr) {
            Keys.push_back(TListObject(Object->GetID(), UnicodeString(), 0));
        }
    }
}

// ---- the controller

TEditControllerKeys::TEditControllerKeys(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"KeyFunctions");
    SetActionSet(EnabledActions(), {ecaDelete, 52, 54, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    SetActionSet(OfferedActions(), {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    SetActionSet(UndoActions(), {ecaDelete, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    SetOption(13);
}

TEditControllerKeys::~TEditControllerKeys() = default;

void TEditControllerKeys::DoInitOptions() {
    SetOption(13);
    SetOption(ecoAutoSelect, false);
}

void TEditControllerKeys::RegisterActions() {
    AddAction(ecaKeySetFunction, u"ECA_KEY_SET_KEYFUNCTION", u"Assign");
}

IKeyCarrier* TEditControllerKeys::ContextCarrier() {
    return KeyCarrierOfObject(GetContext());
}

bool TEditControllerKeys::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (ActionID == ecaDelete) {
        if (Parameters == nullptr || Parameters->GetDragSrcObjs().empty())
            return false;
        return Parameters->GetDragSrcObjs()[0].GetEditObject() != nullptr;
    }
    if (ActionID == 54 || (ActionID >= ecaKeySetFunction && ActionID <= ecaKeyMakeDefault))
        return FKeyCarrier != nullptr;
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
}

UnicodeString TEditControllerKeys::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaKeySetFunction:
        return u"Set Key FunctionID";
    case ecaKeyAddColor:
        return u"Add new color";
    case ecaKeyDeleteColor:
        return u"Delete selected color";
    case ecaKeyAddLabel:
        return u"Add new conditional label";
    case ecaKeyDeleteLabel:
        return u"Delete selected conditional label";
    case ecaKeyColorPrio:
        return u"Change color priority";
    case ecaKeyLabelPrio:
        return u"Change label priority";
    case ecaKeyColorLogic:
        return u"Change key color logic";
    case ecaKeyMakeIndependent:
        return u"Make selected key independent";
    case ecaKeyMakeDefault:
        return u"Make selected key as default";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

bool TEditControllerKeys::SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    TVAQEditControllerBase* Source = Parameters != nullptr ? Parameters->SourceController : nullptr;
    if (Source == nullptr)
        return false;
    // The family test: every controller derived from the I/O unit controller base answers its kind.
    if (!Source->IsControllerKind(IOUnitControllerBaseKind) && !Source->IsControllerKind(ConsoleUnitControllerKind))
        return false;
    if (ActionID != ecaUnitSetMode && ActionID != ecaUnitSetType)
        return false;
    return (State == eatActionEnter && GetEditMode() != cmSleep) ||
           (State == eatActionDone && GetEditMode() == cmSleep);
}

void TEditControllerKeys::SendEditEvent(uint32_t Event) {
    SendToECApp(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, Event,
                reinterpret_cast<LPARAM>(static_cast<TVAQEditControllerBase*>(this)));
}

bool TEditControllerKeys::InitContext(TVAQEditControllerBase* Remote) {
    // Taken once: a later context set filters anew.
    TFollowed Followed = std::move(FFollowed);
    FFollowed.reset();
    FPrevKeyCarrier = FKeyCarrier;
    CopyObjectList(FKeyList, FPrevKeyList);
    FKeyList.Clear();
    bool Changed = true;
    if (Remote != nullptr) {
        FKeyCarrier = GetKeyCarrierContextFromEC(Remote, this);
        if (Followed && Followed->first == Remote) {
            // The master's selection was filtered a moment ago, when its context was asked for.
            for (TListObject& Entry : Followed->second)
                FKeyList.push_back(std::move(Entry));
        } else {
            ECKeys_FilterKeys(Remote, FKeyList);
        }
    } else {
        IKeyCarrier* Carrier = ContextCarrier();
        Changed = Carrier != FKeyCarrier;
        FKeyCarrier = Carrier;
        if (FKeyCarrier != nullptr) {
            const uint32_t Count = FKeyCarrier->GetKeyCount();
            for (uint32_t Index = 0; Index < Count; ++Index)
                if (IKey* Key = FKeyCarrier->GetKeyByIndex(Index))
                    FKeyList.push_back(TListObject(static_cast<uint32_t>(Key->GetKeyNumber()), UnicodeString(), 0));
        }
    }
    if (GetRmtEC() == nullptr && (GetEditMode() == cmEdit || GetEditMode() == cmOff))
        SendEditEvent(GetEditMode() == cmEdit && FKeyCarrier != nullptr ? eke_KeyEdit_Start : eke_KeyEdit_Stop);
    return Changed;
}

bool TEditControllerKeys::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    FFollowed.reset();
    if (Master == nullptr)
        return false;
    IKeyCarrier* Carrier = GetKeyCarrierContextFromEC(Master, this);
    IPXObject* Object = PXObjectOf(Carrier);
    Out = Object != nullptr ? Object->AsBlockObject() : nullptr;
    TObjectsList Now;
    Now.SetName(u"TmpRmtKeys");
    ECKeys_FilterKeys(Master, Now);
    bool Changed = Carrier != ContextCarrier() || Now.size() != FKeyList.size();
    for (size_t Index = 0; !Changed && Index < Now.size(); ++Index)
        Changed = Now[Index].id != FKeyList[Index].id;
    // The context set that follows takes the keys filtered here.
    if (Changed)
        FFollowed.emplace(Master, std::move(Now));
    return Changed;
}

bool TEditControllerKeys::CheckContext(IBlockObject*& Context) {
    if (TEditControllerPXBOBase::CheckContext(Context))
        return true;
    // Refused: the keys filtered for it are not taken by a later context set.
    FFollowed.reset();
    return false;
}

void TEditControllerKeys::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (FKeyCarrier == nullptr || Parent != nullptr)
        return;
    TCarrierKeys Keys(FKeyCarrier);
    for (const TListObject& Entry : FKeyList) {
        // The carrier makes a listed key it does not have yet; that is part of showing it, not an edit step.
        IKey* Key = Keys.GetOrInsertKey(Entry.id);
        IVAQEditObject* Object = EditObjectOf(Key);
        if (Object == nullptr)
            continue;
        List.push_back(TListObject(Object, Entry.id, Object->GetLabel(), static_cast<uint32_t>(Key->GetKeyNumber())));
    }
}

void TEditControllerKeys::DoAfterContextChanged() {
    if (FPrevKeyCarrier == nullptr) {
        FPrevKeyList.Clear();
    } else if (GetEditMode() != cmEdit) {
        FPrevKeyList.Clear();
    } else {
        // The entries are all taken at once (erasing them one by one from the front costs a move of the rest each).
        std::vector<uint32_t> IDs;
        IDs.reserve(FPrevKeyList.size());
        for (const TListObject& Entry : FPrevKeyList)
            IDs.push_back(Entry.id);
        FPrevKeyList.Clear();
        // Deleting keys that are no longer shown changes neither the carrier's mixer nor its place.
        TCarrierKeys Keys(FPrevKeyCarrier);
        for (const uint32_t ID : IDs) {
            IKey* Key = Keys.GetKeyByID(ID);
            if (Key == nullptr)
                continue;
            // The key of the same id at the new carrier counts only when the carrier changed.
            const bool Same =
                FKeyCarrier == FPrevKeyCarrier || (FKeyCarrier != nullptr && FKeyCarrier->GetKeyByID(ID) == Key);
            IVAQEditObject* Object = EditObjectOf(Key);
            if (Same && Object != nullptr && IndexOfObject(Object) >= 0)
                continue;
            if (Object == nullptr || !FPrevKeyCarrier->CanDeleteKey(Key))
                continue;
            TVAQEditCtrlDragObject* Delete = GetDragObject(ecaDelete);
            if (Delete == nullptr)
                continue;
            Delete->ClearDragSrcObjs();
            Delete->AddDragSrcObj(Object);
            ExecuteAction(ecaDelete, Delete);
            Delete->Reset();
        }
    }
    FPrevKeyCarrier = nullptr;
    if (GetContext() != nullptr && GetObjectCount() > 0)
        SelectAll();
}

bool TEditControllerKeys::RemoveListObject(const TListObject& Entry) {
    IKey* Key = KeyOfEntry(Entry);
    if (Key == nullptr || FKeyCarrier == nullptr)
        return false;
    FKeyCarrier->DeleteKey(Key);
    return true;
}

bool TEditControllerKeys::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    return DragObject != nullptr && ExecuteAction(ecaKeySetFunction, DragObject);
}

void TEditControllerKeys::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    const bool Accepted = DoSetKeyFunction(DragObject, true);
    if (Accepted)
        DragObject->ActionID = ecaKeySetFunction;
    DragObject->Accepted = Accepted;
}

bool TEditControllerKeys::DoSetKeyFunction(TVAQEditCtrlDragObject* DragObject, bool CheckOnly) {
    if (DragObject == nullptr || DragObject->GetDragSrcObjs().size() != 1 || DragObject->GetDragHitObjs().empty())
        return false;
    const TListObject& Source = DragObject->GetDragSrcObjs()[0];
    if (!Source.IsType(typeid(Bo_ns::IItemIDProvider)))
        return false;
    auto* Provider = Source.GetObject<Bo_ns::IItemIDProvider>();
    if (Provider == nullptr || Provider->GetSchema() == nullptr ||
        Provider->GetSchema()->SchemaID != KeyFunctionProviderKind)
        return false;
    const auto Function = static_cast<uint16_t>(Provider->GetID());
    TObjectsList& Hits = DragObject->GetDragHitObjs();
    if (Hits[0].GetEditObject() == nullptr)
        return false;
    Keyfunctions_ns::TKFCatalogue* Catalogue = GetKeyFunctionCatalogue();
    bool Last = false;
    bool Any = false;
    for (TListObject& Hit : Hits) {
        IKey* Key = KeyOfEntry(Hit);
        bool Tested = false;
        bool Answer = false;
        if (Key == nullptr) {
            TBUnitItemIdent* Ident = IdentOfEntry(Hit);
            if (Ident == nullptr || Ident->GetKey().Kind != UnitKeyItemKind)
                continue;
            const Pxd_ns::TUnitItemKey& Item = Ident->GetKey();
            IKeyCarrier* Carrier = nullptr;
            int32_t CarrierType = 0;
            bool InList = true;
            TObjectsList Filter;
            Filter.SetName(u"FctFilter_HWKey");
            if (Item.DeviceID == 0) {
                Carrier = ContextCarrier();
            } else {
                IPXObject* Own = PXObjectOf(ContextCarrier());
                IPXProject* Project = Own != nullptr ? Own->GetProject() : nullptr;
                IBaseDevice* Device = Project != nullptr ? Project->GetDeviceByID(Item.DeviceID) : nullptr;
                IIOUnit* Unit = Device != nullptr ? Device->GetIOUnitByID(Item.UnitID) : nullptr;
                Carrier = Unit != nullptr ? Unit->GetUnitKeyCarrier() : nullptr;
                if (Unit != nullptr) {
                    Bo_ns::IVAQPropertyManager* Record = HardwareKeyRecord(Unit, Item.PortOrItem);
                    switch (Unit->GetUnitKind()) {
                    case 1:
                        CarrierType = 2;
                        break;
                    case 2:
                        CarrierType = 1;
                        break;
                    case 14:
                        CarrierType = (RecordNumber(Record, u"Flags", 0) & 1u) != 0 ? 2 : 1;
                        break;
                    default:
                        break;
                    }
                    // The hardware key's function list, when it names one: a list the device lacks holds nothing.
                    const UnicodeString ListName = Record != nullptr && Record->HasProperty(u"KeyFctListLink", true)
                                                       ? Record->ReadPropValue(u"KeyFctListLink", false).AsString()
                                                       : UnicodeString();
                    if (!ListName.empty()) {
                        FillKeyFunctionList(Device, ListName, Filter);
                        InList = HoldsFunction(Filter, Function);
                    }
                }
            }
            if (Carrier == nullptr)
                continue;
            if (CheckOnly) {
                Answer = InList &&
                         Keyfunctions_ns::IsKeyFunctionAllowedFor(Catalogue, Function, Carrier, nullptr, CarrierType);
                Tested = true;
            } else if (!InList) {
                // Refused by the hardware key's list, the key is neither made nor given the function.
                Last = false;
                continue;
            } else {
                Key = Carrier->GetOrInsertKey(Item.PortOrItem, 0);
            }
        }
        if (Key != nullptr) {
            if (IVAQEditObject* Object = EditObjectOf(Key))
                Hit.SetObject(Object, false);
            if (!CheckOnly)
                Answer = Key->SetFunction(Function);
            else if (!Tested)
                Answer = Key->IsFunctionAllowed(Function);
        } else if (!Tested) {
            continue;
        }
        Last = Answer;
        Any = Any || Answer;
    }
    // A drop on several keys succeeds when any key took the function; the check keeps the last key's answer.
    return CheckOnly ? Last : Any;
}

bool TEditControllerKeys::EachKey(TVAQEditCtrlDragObject* Parameters, int32_t ActionID) {
    if (Parameters == nullptr)
        return false;
    // The hosting frames give the index as an 8-bit or 32-bit number and the offset signed; a value the key does
    // not have is refused by the key.
    const auto Index = static_cast<uint32_t>(Parameters->GetParameter<int32_t>(u"Index"));
    const auto Offset = Parameters->GetParameter<int32_t>(u"NewPrioOffset");
    IBlockObject* Logic = nullptr;
    TLogicID* LogicID = nullptr;
    if (ActionID == ecaKeyColorLogic) {
        // The logic id itself as a class object, or an object reference to it.
        auto* Class = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"NewLogicIDRef");
        auto* ID = Class != nullptr ? dynamic_cast<TLogicID*>(Class) : nullptr;
        if (ID == nullptr && Class != nullptr)
            if (auto* Ref = dynamic_cast<Bo_ns::IDataObjRef*>(Class))
                if (IVAQEditObject* Object = Ref->GetEditObject())
                    ID = dynamic_cast<TLogicID*>(Object);
        if (ID == nullptr)
            return false;
        LogicID = ID;
        Logic = dynamic_cast<IBlockObject*>(ID);
    }
    bool Changed = false;
    for (const TListObject& Entry : Parameters->GetDragSrcObjs()) {
        IKey* Key = KeyOfEntry(Entry);
        if (Key == nullptr)
            continue;
        bool Done = false;
        switch (ActionID) {
        case ecaKeyAddColor:
            Done = Key->AddColor();
            break;
        case ecaKeyDeleteColor:
            Done = Key->DeleteColor(Index);
            break;
        case ecaKeyAddLabel:
            Done = Key->AddLabel();
            break;
        case ecaKeyDeleteLabel:
            Done = Key->DeleteLabel(Index);
            break;
        case ecaKeyColorPrio:
            Done = Key->MoveColor(Index, Offset);
            break;
        case ecaKeyLabelPrio:
            Done = Key->MoveLabel(Index, Offset);
            break;
        case ecaKeyColorLogic:
            // A logic id that is no block object of its own is written as its value.
            if (Logic != nullptr) {
                Done = Key->SetLogicEntry(Index, Logic);
            } else {
                uint32_t Value = LogicID->GetValue();
                Done = Key->SwapLogicEntry(Index, Value);
            }
            break;
        default:
            break;
        }
        Changed = Changed || Done;
    }
    return Changed;
}

bool TEditControllerKeys::DoSetKeyColorPrio(TVAQEditCtrlDragObject* Parameters) {
    return EachKey(Parameters, ecaKeyColorPrio);
}

bool TEditControllerKeys::DoDeleteKeys(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || Parameters->GetDragSrcObjs().empty() ||
        Parameters->GetDragSrcObjs()[0].GetEditObject() == nullptr)
        return false;
    const bool ToDefault = Parameters->HasProperty(u"makedefault") && Parameters->GetParameter<bool>(u"Makedefault");
    bool Result = false;
    for (TListObject& Entry : Parameters->GetDragSrcObjs()) {
        IKey* Key = KeyOfEntry(Entry);
        IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
        if (Carrier == nullptr)
            continue;
        const auto Number = static_cast<uint32_t>(Key->GetKeyNumber());
        Entry = TListObject(Entry.id, Entry.name, Entry.tag);
        if (ToDefault)
            Carrier->DeleteIndependentKey(Number);
        else
            Carrier->DeleteKey(Key);
        Result = true;
    }
    return Result;
}

bool TEditControllerKeys::DoMakeKeyIndependent(TVAQEditCtrlDragObject* Parameters) {
    ClearSelection();
    FKeyList.Clear();
    UpdateObjectsList();
    bool Result = false;
    if (Parameters != nullptr && KeyCarrierUnit(FKeyCarrier) != nullptr) {
        TObjectsList& Sources = Parameters->GetDragSrcObjs();
        while (!Sources.empty()) {
            const uint32_t ID = Sources[0].id;
            Sources.Erase(Sources.begin());
            Result = FKeyCarrier->InsertIndependentKey(ID) || Result;
        }
    }
    if (Result)
        UpdateContext();
    return Result;
}

bool TEditControllerKeys::DoMakeKeyDefault(TVAQEditCtrlDragObject* Parameters) {
    ClearSelection();
    FKeyList.Clear();
    UpdateObjectsList();
    if (Parameters == nullptr || KeyCarrierUnit(FKeyCarrier) == nullptr)
        return false;
    TVAQEditCtrlDragObject Delete(nullptr, this);
    Delete.ActionID = ecaDelete;
    Delete.SetParameter(u"Makedefault", true);
    TObjectsList& Sources = Parameters->GetDragSrcObjs();
    while (!Sources.empty()) {
        const uint32_t ID = Sources[0].id;
        Sources.Erase(Sources.begin());
        IKey* Key = FKeyCarrier->GetKeyByID(ID);
        if (Key == nullptr || !FKeyCarrier->IsOwnKey(Key))
            continue;
        if (IVAQEditObject* Object = EditObjectOf(Key))
            Delete.GetDragSrcObjs().push_back(TListObject(Object, ID, UnicodeString(), 0));
    }
    if (Delete.GetDragSrcObjs().empty())
        return false;
    const bool Result = ExecuteAction(ecaDelete, &Delete);
    if (Result)
        UpdateContext();
    return Result;
}

UnicodeString TEditControllerKeys::DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) {
    if (PropertyName.UpperCase() != u"FUNCTIONID")
        return TEditControllerPXBOBase::DoGetPropertyLabel(Row, PropertyName);
    const TECRow* Entry = GetRow(Row);
    IKey* Key = Entry != nullptr ? KeyOfEntry(Entry->Entry) : nullptr;
    Keyfunctions_ns::TKFCatalogue* Catalogue = GetKeyFunctionCatalogue();
    if (Key == nullptr || Catalogue == nullptr)
        return {};
    return Catalogue->KF_GetFunctionText(Key->GetFunctionID(), Key->GetKeyCarrier(), true);
}

bool TEditControllerKeys::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                     bool& UpdateView) {
    bool Result = false;
    switch (ActionID) {
    case ecaDelete:
        Handled = true;
        return DoDeleteKeys(Parameters);
    case ecaKeySetFunction:
        Result = DoSetKeyFunction(Parameters, false);
        break;
    case ecaKeyColorPrio:
        // A failure inside the key's operation is logged and ends the action with the result so far, with or
        // without a debugger.
        try {
            Result = DoSetKeyColorPrio(Parameters);
        } catch (const std::exception& Error) {
            Platform::OutputDebugString(u"TEditControllerKeys::DoOnAction: " + UnicodeString::FromUtf8(Error.what()));
        } catch (...) {
            Platform::OutputDebugString(u"TEditControllerKeys::DoOnAction: unknown failure");
        }
        break;
    case ecaKeyAddColor:
    case ecaKeyDeleteColor:
    case ecaKeyAddLabel:
    case ecaKeyDeleteLabel:
    case ecaKeyLabelPrio:
    case ecaKeyColorLogic:
        Result = EachKey(Parameters, ActionID);
        break;
    case ecaKeyMakeIndependent:
        Handled = true;
        return DoMakeKeyIndependent(Parameters);
    case ecaKeyMakeDefault:
        Handled = true;
        return DoMakeKeyDefault(Parameters);
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
    Handled = true;
    UpdateView = Result;
    return Result;
}

void TEditControllerKeys::DoHandleECMsg(TECMessage& Message) {
    if (Message.Msg == VAQ_WM_EC_KEY_EDIT_START) {
        Message.Result = SendToECApp(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, eke_KeyEdit_Start,
                                     reinterpret_cast<LPARAM>(static_cast<TVAQEditControllerBase*>(this)));
        return;
    }
    TEditControllerPXBOBase::DoHandleECMsg(Message);
}

} // namespace Pxd_ns
