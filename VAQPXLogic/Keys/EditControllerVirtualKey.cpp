// The virtual key controller: the collector as context, the limit, rows, the Add handler with its allocation check,
// paste, and the rows a key controller's edits refresh.
#include "VAQPXLogic/Keys/EditControllerVirtualKey.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// The Ctrl bit of a shortcut code (the key's upper-case letter in the low byte).
constexpr uint32_t VKeyCtrlShortCut = 0x4000;
// The element type of a TFT control that carries a key function.
constexpr uint16_t KeyFunctionElement = 2;

template <class T, class S>
T* VKeyAs(S* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

bool VKeyIsOfClass(IBlockObject* Block, const char* ClassName) {
    auto* Class = VKeyAs<Bo_ns::IVAQClass>(Block);
    Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    const Bo_ns::TVAQClassID* Wanted = FindPXClassID(ClassName);
    return Wanted != nullptr && Info != nullptr && Info->GetClassID() != nullptr &&
           Bo_ns::IsSameClassID(*Info->GetClassID(), *Wanted);
}

// The virtual-keys carrier of a key, or null for a key of any other carrier.
IKeyCarrier* VirtualCarrierOfKey(IKey* Key) {
    IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
    return VKeyAs<IVirtualKeysCarrier>(Carrier) != nullptr ? Carrier : nullptr;
}

IVAQEditObject* EditOfCarrier(IKeyCarrier* Carrier) {
    IPXObject* Object = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsEditObject() : nullptr;
}

IVAQEditObject* EditOfKey(IKey* Key) {
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsEditObject() : nullptr;
}

// The key an object of the clipboard brings: a key, or the key of a key-function TFT control.
IKey* KeyOfObject(IBlockObject* Block) {
    if (auto* Key = VKeyAs<IKey>(Block))
        return Key;
    auto* Control = VKeyAs<ITFTControl>(Block);
    return Control != nullptr && Control->GetElemType() == KeyFunctionElement ? Control->GetKey() : nullptr;
}

} // namespace

TEditControllerVirtualKey::TEditControllerVirtualKey(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"VirtualKeys");
    SetActionSet(EnabledActions(),
                 {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag});
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete});
}

void TEditControllerVirtualKey::RegisterActions() {
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [this](Platform::TCustomAction*) { AddVirtualKey(); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(0, u"ECA_DUMMMY", u"-");
    AddAction(ecaCut, u"ECA_CUT", u"Cut", {}, VKeyCtrlShortCut | 'X');
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", {}, VKeyCtrlShortCut | 'C');
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", {}, VKeyCtrlShortCut | 'V');
}

UnicodeString TEditControllerVirtualKey::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaAdd)
        return u"Add VKey";
    if (ActionID == ecaDelete)
        return u"Delete VKey";
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

// ---- context

void TEditControllerVirtualKey::DropStaleContext() {
    if (GetContext() != nullptr)
        return;
    FCollector = nullptr;
    FMaxVirtualKeys = 0;
}

void TEditControllerVirtualKey::GetDefaultContext(IBlockObject*& Context) {
    IKeyCarrierCollector* Collector = VKeyAs<IKeyCarrierCollector>(Context);
    if (Collector == nullptr) {
        IKeyCarrier* Carrier = VirtualCarrierOfKey(VKeyAs<IKey>(Context));
        auto* Child = VKeyAs<IVirtualMixerVirtualChild>(Carrier);
        IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
        Collector = Mixer != nullptr ? VKeyAs<IKeyCarrierCollector>(Mixer->GetMixerKeyCarrier()) : nullptr;
    }
    Context = VKeyAs<IBlockObject>(Collector);
}

bool TEditControllerVirtualKey::LocateObject(IVAQEditObject*& Object) {
    IKeyCarrier* Carrier = VKeyAs<IVirtualKeysCarrier>(Object) != nullptr ? VKeyAs<IKeyCarrier>(Object) : nullptr;
    if (Carrier == nullptr)
        Carrier = VirtualCarrierOfKey(VKeyAs<IKey>(Object));
    Object = EditOfCarrier(Carrier);
    return Object != nullptr;
}

bool TEditControllerVirtualKey::InitContext(TVAQEditControllerBase*) {
    IKeyCarrierCollector* const OldCollector = FCollector;
    const uint32_t OldLimit = FMaxVirtualKeys;
    FCollector = VKeyAs<IKeyCarrierCollector>(GetContext());
    IPXObject* Object = VKeyAs<IPXObject>(FCollector);
    // The limit reads as an unsigned count: a stored -1 allows every count.
    FMaxVirtualKeys =
        Object != nullptr ? static_cast<uint32_t>(Object->GetConst(u"RESOURCE.MAX_VIRTUAL_KEYS", nullptr, 0, 0)) : 0;
    return FCollector != OldCollector || FMaxVirtualKeys != OldLimit;
}

IBOBaseVector* TEditControllerVirtualKey::GetEditedVector() {
    DropStaleContext();
    return FCollector != nullptr ? FCollector->GetSourceVector() : nullptr;
}

UnicodeString TEditControllerVirtualKey::GetTypeCaption() {
    DropStaleContext();
    auto* Child = VKeyAs<IVirtualMixerVirtualChild>(FCollector);
    IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
    auto* MixerObject = Mixer != nullptr ? VKeyAs<IPXObject>(Mixer->AsMixerBlockObject()) : nullptr;
    IBaseDevice* Device = MixerObject != nullptr ? MixerObject->GetDevice() : nullptr;
    auto* DeviceObject = VKeyAs<IPXObject>(Device);
    if (DeviceObject == nullptr)
        return u"Virtual Keys (context object invalid)";
    auto* Typed = VKeyAs<TBaseDevice>(Device);
    return Platform::Format(u"%s \"%s\", %s Virtual Keys", Typed != nullptr ? Typed->GetTypeName() : UnicodeString(),
                            DeviceObject->GetName(), MixerObject->GetName());
}

// ---- rows

void TEditControllerVirtualKey::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    DropStaleContext();
    IPXRedirector* Members = FCollector != nullptr ? FCollector->AsRedirector() : nullptr;
    if (Parent == nullptr && Level == 0 && Members != nullptr)
        Members->ListObjects(&List);
}

UnicodeString TEditControllerVirtualKey::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Block = VKeyAs<IBlockObject>(Row);
    switch (Column) {
    case 0:
        return Block != nullptr ? Platform::Format(u"%u", Block->GetID()) : UnicodeString();
    case 1:
        return Row != nullptr ? Row->GetLabel() : UnicodeString();
    default:
        return {};
    }
}

// ---- enabling

uint32_t TEditControllerVirtualKey::CarrierCount() {
    IBOBaseVector* Carriers = GetEditedVector();
    return Carriers != nullptr ? Carriers->Size() : 0;
}

bool TEditControllerVirtualKey::BelowLimit() {
    return GetEditedVector() != nullptr && CarrierCount() < FMaxVirtualKeys;
}

bool TEditControllerVirtualKey::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    switch (ActionID) {
    case ecaAdd:
        return BelowLimit();
    case ecaPaste:
        return BelowLimit() && SyncAppLink();
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        return GetSelectedCount() > 0;
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        return true;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, Parameters);
    }
}

bool TEditControllerVirtualKey::CanPaste() {
    TVAQEditClipboard* Clipboard = GetEditClipboard(false);
    if (Clipboard == nullptr || Clipboard->IsEmpty())
        return false;
    TObjectsList Objects(nullptr, u"Chk_Clpbd_CpyPst_VKey");
    Clipboard->ListLiveObjects(Objects);
    if (Objects.empty())
        return false;
    for (const TListObject& Entry : Objects) {
        IBlockObject* Block = ToBlockObject(&Entry);
        if (VKeyIsOfClass(Block, "TKey") || VKeyIsOfClass(Block, "TVirtualKeysCarrier"))
            continue;
        auto* Control = VKeyAs<ITFTControl>(Block);
        if (!VKeyIsOfClass(Block, "TTFTControl") || Control == nullptr || Control->GetElemType() != KeyFunctionElement)
            return false;
    }
    return true;
}

// ---- add

bool TEditControllerVirtualKey::CanAllocateKey() {
    IPXObject* Object = VKeyAs<IPXObject>(FCollector);
    IAllocProvider* Allocation = Object != nullptr ? Object->GetAllocProvider() : nullptr;
    return Allocation != nullptr && Allocation->CanAllocLogicProviderIDs(1, 1);
}

void TEditControllerVirtualKey::AddVirtualKey() {
    DropStaleContext();
    if (!CanAllocateKey()) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(NoVirtualKeyMessage, u"O");
        return;
    }
    LockGUI();
    try {
        ExecuteAction(ecaAdd, nullptr);
    } catch (...) {
        UnlockGUI();
        throw;
    }
    UnlockGUI();
}

bool TEditControllerVirtualKey::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    // Tested again: the limit and the allocation may have changed since the action was offered.
    if (GetEditedVector() == nullptr || !IsActionEnabled(ecaAdd) || !CanAllocateKey())
        return false;
    IKeyCarrier* Carrier = FCollector->InsertVKeyCarrier();
    IPXObject* Object = Carrier != nullptr ? Carrier->AsPXObject() : nullptr;
    if (Object == nullptr) {
        FRefillRows = true;
        return false;
    }
    auto* Own = VKeyAs<IVirtualMixerVirtualChild>(FCollector);
    IVirtualMixer* Mixer = Own != nullptr ? Own->GetVirtualMixer() : nullptr;
    if (auto* Child = VKeyAs<IVirtualMixerVirtualChild>(Carrier); Child != nullptr && Mixer != nullptr)
        Child->SetMixerID(Mixer->GetMixerNumber());
    Element = Object->AsBlockObject();
    return Element != nullptr;
}

void TEditControllerVirtualKey::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                     bool Succeeded) {
    TEditControllerPXBOBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
    if (FRefillRows && !Succeeded) {
        ClearObjectLists();
        UpdateObjectsList();
    }
    FRefillRows = false;
}

// ---- paste

int32_t TEditControllerVirtualKey::PasteObjects(const TObjectsList& Objects, bool Cut,
                                                std::vector<IVAQEditObject*>& Pasted) {
    IBOBaseVector* Carriers = GetEditedVector();
    auto* CarriersBlock = VKeyAs<IBlockObject>(Carriers);
    IPXRedirector* Members = FCollector != nullptr ? FCollector->AsRedirector() : nullptr;
    if (Carriers == nullptr || CarriersBlock == nullptr || Members == nullptr)
        return 0;
    // A cut carrier of this very list stays where it is; every other object becomes a new carrier.
    auto Stays = [&](IBlockObject* Source) {
        return Cut && Source->GetParent() == CarriersBlock && Members->IndexOf(VKeyAs<IVAQEditObject>(Source)) >= 0;
    };
    uint64_t Needed = 0;
    for (const TListObject& Entry : Objects)
        if (IBlockObject* Source = ToBlockObject(&Entry); Source != nullptr && !Stays(Source))
            ++Needed;
    if (Carriers->Size() + Needed > FMaxVirtualKeys)
        return 0;
    IBlockObject* Root = CarriersBlock;
    while (Root->GetParent() != nullptr)
        Root = Root->GetParent();
    int32_t Count = 0;
    std::vector<IBlockObject*> Originals;
    for (const TListObject& Entry : Objects) {
        IBlockObject* Source = ToBlockObject(&Entry);
        if (Source == nullptr)
            continue;
        if (Stays(Source)) {
            Pasted.push_back(VKeyAs<IVAQEditObject>(Source));
            ++Count;
            continue;
        }
        IBlockObject* Made = nullptr;
        if (!CreateNewElement(Made, nullptr) || Made == nullptr)
            break;
        auto* Carrier = VKeyAs<IKeyCarrier>(Made);
        IKey* Key = Carrier != nullptr ? Carrier->GetOrInsertKey(1, 1) : nullptr;
        if (VKeyAs<IVirtualKeysCarrier>(Source) != nullptr) {
            // The carrier's settings and its key's; its mixer and its logic address stay the new carrier's own.
            VKeyAs<IVAQEditObject>(Made)->CopyPropertiesFrom(VKeyAs<IVAQEditObject>(Source));
            IBlockObject* SourceRoot = Source;
            while (SourceRoot->GetParent() != nullptr)
                SourceRoot = SourceRoot->GetParent();
            if (Cut && SourceRoot == Root)
                Originals.push_back(Source);
        } else if (IKey* From = KeyOfObject(Source); From != nullptr && Key != nullptr) {
            EditOfKey(Key)->CopyPropertiesFrom(EditOfKey(From));
        }
        Pasted.push_back(VKeyAs<IVAQEditObject>(Made));
        ++Count;
    }
    // A cut carrier of another mixer leaves its list once its copy is made.
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    for (IBlockObject* Original : Originals) {
        auto* From = VKeyAs<IBOBaseVector>(Original->GetParent());
        if (From == nullptr || From->GetIndexOf(Original) < 0)
            continue;
        if (Undo != nullptr)
            Undo->SaveObject(Original->GetParent(), u"Cut", {}, {});
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->DropReferencesBelow(Original);
        From->Delete(Original);
    }
    return Count;
}

// ---- notices of the key controller

void TEditControllerVirtualKey::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                      TVAQEditCtrlDragObject* Parameters) {
    if (Sender == nullptr || Sender == this || !Sender->IsControllerKind(KeysControllerKind))
        return;
    if (State != eatActionDone) {
        TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
        return;
    }
    DropStaleContext();
    if (Parameters == nullptr || FCollector == nullptr)
        return;
    const bool Assigned = ActionID == 100;
    if (!Assigned && Parameters->GetParameter<UnicodeString>(u"PropertyName") != UnicodeString(u"Label"))
        return;
    IPXRedirector* Members = FCollector->AsRedirector();
    if (Members == nullptr)
        return;
    const TObjectsList& Keys = Assigned ? Parameters->GetDragHitObjs() : Parameters->GetDragSrcObjs();
    std::vector<int32_t> Rows;
    for (const TListObject& Entry : Keys) {
        IBlockObject* Block = ToBlockObject(&Entry);
        IKey* Key = Block != nullptr ? VKeyAs<IKey>(Block) : VKeyAs<IKey>(Entry.GetEditObject());
        IKeyCarrier* Carrier = Key != nullptr ? Key->GetKeyCarrier() : nullptr;
        const int32_t Row = Members->IndexOf(EditOfCarrier(Carrier));
        if (Row >= 0 && std::find(Rows.begin(), Rows.end(), Row) == Rows.end())
            Rows.push_back(Row);
    }
    if (!Rows.empty())
        QueueObjectGUIUpdate(Rows);
}

} // namespace Pxd_ns
