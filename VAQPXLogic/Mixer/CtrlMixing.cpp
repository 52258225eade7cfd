// The bus list controller of a virtual mixer: sum buses and clean feeds.
#include "VAQPXLogic/Mixer/CtrlMixing.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Mixer/RedirectedMoves.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

constexpr int32_t ConsoleDeviceKind = 7;
constexpr uint8_t AllMixers = 255;
constexpr int32_t CleanFeedType = 3;

const TECActionSet& MixingActions() {
    static const TECActionSet Set =
        MakeActionSet({ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut,
                       TEditControllerMixing::ecaAddPGM, TEditControllerMixing::ecaAddPFL,
                       TEditControllerMixing::ecaAddAux, TEditControllerMixing::ecaAddCleanFeed});
    return Set;
}

ISumBus* BusOf(IBlockObject* Object) {
    if (Object == nullptr)
        return nullptr;
    if (auto* Bus = dynamic_cast<ISumBus*>(Object))
        return Bus;
    auto* Feed = dynamic_cast<ICleanFeedBus*>(Object);
    return Feed != nullptr ? Feed->AsSumBus() : nullptr;
}

ISumBus* BusOf(const TListObject& Entry) {
    if (ISumBus* Bus = BusOf(TVAQEditControllerBase::ToBlockObject(&Entry)))
        return Bus;
    return BusOf(dynamic_cast<IBlockObject*>(Entry.GetEditObject()));
}

bool IsCleanFeed(ISumBus* Bus) {
    return Bus != nullptr && Bus->GetBusType() == CleanFeedType;
}

// The add action that makes a bus of the type: 0 PGM, 1 AUX, 2 PFL, 3 clean feed; 0 for any other type.
int32_t AddActionOfType(int32_t Type) {
    switch (Type) {
    case 0:
        return TEditControllerMixing::ecaAddPGM;
    case 1:
        return TEditControllerMixing::ecaAddAux;
    case 2:
        return TEditControllerMixing::ecaAddPFL;
    case 3:
        return TEditControllerMixing::ecaAddCleanFeed;
    default:
        return 0;
    }
}

// The sum-bus type the add action gives a new bus (the clean feed's own list gives it its type).
int32_t TypeOfAddAction(int32_t ActionID) {
    switch (ActionID) {
    case TEditControllerMixing::ecaAddPGM:
        return 0;
    case TEditControllerMixing::ecaAddPFL:
        return 2;
    case TEditControllerMixing::ecaAddAux:
        return 1;
    default:
        return CleanFeedType;
    }
}

IAudio* AudioOfMixer(IVirtualMixer* Mixer) {
    IPXObject* Object = Mixer != nullptr ? Mixer->GetPXObject() : nullptr;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    return Device != nullptr ? Device->GetDeviceAudio() : nullptr;
}

uint32_t SizeOf(IBOBaseVector* List) {
    return List != nullptr ? List->Size() : 0;
}

// The text of a property of the bus; empty when it has none.
UnicodeString PropText(IPXObject& Bus, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = Bus.AsPropertyManager();
    if (Properties == nullptr || !Properties->HasProperty(Name))
        return UnicodeString();
    return Properties->GetPropText(Name, nullptr, u"");
}

bool PropFlag(IPXObject& Bus, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = Bus.AsPropertyManager();
    return Properties != nullptr && Properties->HasProperty(Name) && Properties->GetPropValue<bool>(Name);
}

// A property of the bus read as a signed byte; 0 when it has none.
int32_t PropInt8(IPXObject& Bus, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = Bus.AsPropertyManager();
    if (Properties == nullptr || !Properties->HasProperty(Name))
        return 0;
    return static_cast<int8_t>(static_cast<uint8_t>(Properties->GetPropValue<int32_t>(Name) & 0xFF));
}

// The column text of a bus for a picked property kind.
UnicodeString PickedText(ISumBus& Bus, IPXObject& Object, int32_t Kind) {
    switch (Kind) {
    case -1:
    case 0:
    case 1:
        return PropText(Object, u"BusFormat");
    case 2:
        return PropText(Object, u"SignalType");
    case 3:
        return PropText(Object, u"Talk1");
    case 4:
        return PropText(Object, u"Talk2");
    case 11:
        return PropText(Object, u"Talk3");
    case 12:
        return PropText(Object, u"Talk4");
    case 5:
        return PropText(Object, u"Master_Pot");
    case 6: {
        IPXObject* Source = Object.GetReferencedObject(u"CFSource");
        auto* Channel = Source != nullptr ? dynamic_cast<IFaderCh*>(Source) : nullptr;
        if (Channel != nullptr)
            return Channel->GetFaderChName();
        return Source != nullptr ? Source->GetName() : UnicodeString();
    }
    case 7:
        return Bus.GetBusText();
    case 8:
        return PropText(Object, u"SelectorList");
    case 9:
        return PropFlag(Object, u"CFOutGainOff") ? UnicodeString(u"On") : UnicodeString();
    case 10:
        if (!PropFlag(Object, u"LimiterOn"))
            return UnicodeString();
        return Platform::Format(u"Thr: %d dB int, Rel:%d dB/s", PropInt8(Object, u"Threshold"),
                                PropInt8(Object, u"Release"));
    case 13:
        return PropText(Object, u"NoFollowOnOff");
    default:
        return UnicodeString();
    }
}

} // namespace

TEditControllerMixing::TEditControllerMixing(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    if (auto* Mixing = dynamic_cast<TVAQEditCtrlInitMixing*>(Init))
        FInitValues = Mixing->Values;
    EnabledActions() |= MixingActions();
    SetActionSet(UndoActions(), {ecaDelete, ecaAddPGM, ecaAddPFL, ecaAddAux, ecaAddCleanFeed});
}

TEditControllerMixing::~TEditControllerMixing() = default;

// ---- context and counts

IBlockObject* TEditControllerMixing::ContextFromRemote(IBlockObject* Selected, bool& Handled) {
    Handled = true;
    return Selected != nullptr && dynamic_cast<IVirtualMixer*>(Selected) != nullptr ? Selected : nullptr;
}

bool TEditControllerMixing::InitContext(TVAQEditControllerBase*) {
    bool Changed = false;
    IBlockObject* Context = GetContext();
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    if (Mixer != FMixer) {
        FMixer = Mixer;
        Changed = true;
    }
    IPXObject* Object = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    auto Read = [&](uint32_t& Field, std::u16string_view Key) {
        const uint32_t Value = Object != nullptr ? static_cast<uint32_t>(Object->GetConst(Key, nullptr, 0, 0)) : 0;
        if (Value != Field) {
            Field = Value;
            Changed = true;
        }
    };
    Read(FMaxBusObjects, u"RESOURCE.MAX_BUS_OBJECTS");
    Read(FMaxBuses, u"RESOURCE.MAX_BUSES");
    Read(FMaxPGMBuses, u"RESOURCE.MAX_PGM_BUSES");
    Read(FMaxCleanFeeds, u"RESOURCE.MAX_CLEANFEEDS");
    Read(FMaxPFLBuses, u"RESOURCE.MAX_PFL_BUSES");
    Read(FCleanFeedProviderCount, u"CLEANFEED_PROVIDERID_COUNT");
    Recount();
    return Changed;
}

void TEditControllerMixing::Recount() {
    IAudio* Audio = AudioOfMixer(FMixer);
    FPFLCount = FPGMCount = FBusCount = FBusObjectCount = 0;
    FCleanFeedInsertable = false;
    if (FMixer == nullptr || Audio == nullptr)
        return;
    FPFLCount = Audio->CountBuses(2, FMixer->GetMixerNumber());
    const uint32_t CleanFeeds = SizeOf(Audio->GetCleanFeeds());
    FPGMCount = Audio->CountBuses(0, AllMixers);
    FBusCount = CleanFeeds + FPGMCount + Audio->CountBuses(1, AllMixers) + Audio->CountBuses(2, AllMixers);
    FBusObjectCount = CleanFeeds + SizeOf(Audio->GetPgmBuses());
    int32_t Message = 0;
    FCleanFeedInsertable = FMixer->CheckBusLimits(Message, 1, false, nullptr) != 0;

    const UnicodeString Buses =
        Platform::Format(u"Buses(%u/%u) BusObj(%u/%u)", FBusCount, FMaxBuses, FBusObjectCount, FMaxBusObjects);
    SetActionHint(ecaAddPGM, Buses + Platform::Format(u" Pgm(%u/%u)", FPGMCount, FMaxPGMBuses));
    SetActionHint(ecaAddAux, Buses);
    SetActionHint(ecaAddPFL, Buses + Platform::Format(u" PFLs(%u/%u)", FPFLCount, FMaxPFLBuses));
    SetActionHint(ecaAddCleanFeed, Buses + Platform::Format(u" 1 more Insertable(%s, MsgCode: 0x%08x)",
                                                            UnicodeString(FCleanFeedInsertable ? u"yes" : u"no"),
                                                            static_cast<uint32_t>(Message)));
}

void TEditControllerMixing::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent != nullptr || FMixer == nullptr)
        return;
    Recount();
    FMixer->ListBuses(List);
}

IBOBaseVector* TEditControllerMixing::GetEditedVector() {
    IAudio* Audio = AudioOfMixer(FMixer);
    return Audio != nullptr ? Audio->GetPgmBuses() : nullptr;
}

IBOBaseVector* TEditControllerMixing::GetSortableContainerOf(const TListObject& Row) {
    IPXRedirector* SumBuses = FMixer != nullptr ? FMixer->GetSumBusRedirector() : nullptr;
    ISumBus* Bus = BusOf(Row);
    if (SumBuses == nullptr || Bus == nullptr || IsCleanFeed(Bus) ||
        SumBuses->IndexOf(Bus->AsPXObject()->AsEditObject()) < 0)
        return nullptr;
    return GetEditedVector();
}

// ---- actions

bool TEditControllerMixing::AddEnabled(int32_t ActionID) {
    if (FMixer == nullptr)
        return false;
    Recount();
    const bool Objects = FBusObjectCount < FMaxBusObjects;
    switch (ActionID) {
    case ecaAddPGM:
        return FPGMCount < FMaxPGMBuses && Objects;
    case ecaAddPFL:
        return FBusCount < FMaxBuses && FPFLCount < FMaxPFLBuses && Objects;
    case ecaAddAux:
        return FBusCount < FMaxBuses && Objects;
    case ecaAddCleanFeed:
        return FCleanFeedInsertable;
    default:
        return false;
    }
}

bool TEditControllerMixing::CanDragRows(const TObjectsList& Rows) {
    IPXObject* Object = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    if (Device == nullptr || Device->GetDeviceKind() != ConsoleDeviceKind || Rows.empty())
        return false;
    for (const TListObject& Row : Rows)
        if (IsCleanFeed(BusOf(Row)))
            return false;
    return true;
}

bool TEditControllerMixing::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    bool Enabled;
    switch (ActionID) {
    case ecaCopy:
    case ecaCut:
    case ecaDelete:
        Enabled = !GetSelectedList().empty();
        break;
    case ecaPaste:
        Enabled = SyncAppLink();
        break;
    case ecaDelKey:
    case ecaMultiSelect:
        Enabled = true;
        break;
    case ecaMoveByDrag:
        Enabled = CanDragRows(GetSelectedList());
        break;
    case ecaDragOut:
        Enabled = CanDragRows(DragObject != nullptr ? DragObject->GetDragSrcObjs() : GetSelectedList());
        break;
    case ecaAddPGM:
    case ecaAddPFL:
    case ecaAddAux:
    case ecaAddCleanFeed:
        Enabled = AddEnabled(ActionID);
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerMixing::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaAddPGM:
        return u"Add PGM bus";
    case ecaAddPFL:
        return u"Add PFL bus";
    case ecaAddAux:
        return u"Add Aux bus";
    case ecaAddCleanFeed:
        return u"Add N-1 bus";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

void TEditControllerMixing::RegisterActions() {
    auto Run = [this](Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); };
    AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
    AddAction(ecaDelete, u"ECA_DEL", u"Remove",
              [this](Platform::TCustomAction* Sender) { OnActionExecuteNavigate(Sender); });
    AddAction(ecaAddPGM, u"ECA_MIX_ADD_PGM", u"+ PGM", Run);
    AddAction(ecaAddPFL, u"ECA_MIX_ADD_PFL", u"+ PFL", Run);
    AddAction(ecaAddAux, u"ECA_MIX_ADD_AUX", u"+ AUX", Run);
    AddAction(ecaAddCleanFeed, u"ECA_MIX_ADD_CF", u"+ CF", Run);
}

bool TEditControllerMixing::CanPaste() {
    static const Bo_ns::TVAQClassID* const SumBusClass = FindPXClassID("TSumBus");
    static const Bo_ns::TVAQClassID* const CleanFeedClass = FindPXClassID("TCleanFeedBus");
    return ClipboardHoldsClass(SumBusClass) || ClipboardHoldsClass(CleanFeedClass);
}

bool TEditControllerMixing::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                       bool& UpdateView) {
    if (ActionID < ecaAddPGM || ActionID > ecaAddCleanFeed)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    // The framework's add step, making a bus of this action's type.
    const int32_t Outer = FRunningAdd;
    FRunningAdd = ActionID;
    bool Done = false;
    try {
        Done = TEditControllerPXBOBase::DoOnActionBase(ecaAdd, Parameters, Handled, UpdateView);
    } catch (...) {
        FRunningAdd = Outer;
        throw;
    }
    FRunningAdd = Outer;
    Handled = true;
    return Done;
}

ISumBus* TEditControllerMixing::CreateBus(int32_t ActionID) {
    if (FMixer == nullptr || !IsActionEnabled(ActionID))
        return nullptr;
    if (ActionID == ecaAddCleanFeed) {
        ICleanFeedBus* Feed = FMixer->InsertCleanFeed(true, nullptr);
        return Feed != nullptr ? Feed->AsSumBus() : nullptr;
    }
    ISumBus* Bus = FMixer->InsertBus();
    if (Bus != nullptr)
        Bus->SetBusType(TypeOfAddAction(ActionID));
    return Bus;
}

bool TEditControllerMixing::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject*) {
    Element = nullptr;
    ISumBus* Bus = CreateBus(FRunningAdd);
    IPXObject* Object = Bus != nullptr ? Bus->AsPXObject() : nullptr;
    if (Object == nullptr)
        return false;
    Element = Object->AsBlockObject();
    return true;
}

bool TEditControllerMixing::RemoveListObject(const TListObject& Entry) {
    ISumBus* Bus = BusOf(Entry);
    IPXObject* Object = Bus != nullptr ? Bus->AsPXObject() : nullptr;
    if (FMixer == nullptr || Object == nullptr)
        return false;
    IBlockObject* Block = Object->AsBlockObject();
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
        Clipboard->DropReferencesBelow(Block);
    // A bus of an unknown type in the sum-bus list is deleted from that list all the same.
    int32_t Type = Bus->GetBusType();
    if (Type < 0 || Type > CleanFeedType)
        Type = 0;
    return FMixer->DeleteBus(static_cast<int32_t>(Block->GetID()), Type) != 0;
}

int32_t TEditControllerMixing::MoveObjects(int32_t Index, const TObjectsList& Rows) {
    IPXRedirector* SumBuses = FMixer != nullptr ? FMixer->GetSumBusRedirector() : nullptr;
    if (SumBuses == nullptr || Rows.empty())
        return 0;
    return MoveRedirectedRows(*this, *SumBuses, dynamic_cast<IBlockObject*>(GetEditedVector()), Index, Rows,
                              [this](bool Keep) { CloseEditStep(GetUndoManager(), u"Move ", Keep); });
}

int32_t TEditControllerMixing::PasteObjects(const TObjectsList& Objects, bool Cut,
                                            std::vector<IVAQEditObject*>& Pasted) {
    IBlockObject* Root = dynamic_cast<IBlockObject*>(GetEditedVector());
    while (Root != nullptr && Root->GetParent() != nullptr)
        Root = Root->GetParent();
    int32_t Count = 0;
    std::vector<IBlockObject*> Originals;
    for (const TListObject& Entry : Objects) {
        ISumBus* Source = BusOf(Entry);
        IPXObject* SourceObject = Source != nullptr ? Source->AsPXObject() : nullptr;
        if (SourceObject == nullptr)
            continue;
        const int32_t Type = Source->GetBusType();
        // Each bus through its own add action, counted again: buses of an unknown type are never added.
        ISumBus* Bus = CreateBus(AddActionOfType(Type));
        IPXObject* Object = Bus != nullptr ? Bus->AsPXObject() : nullptr;
        if (Object == nullptr)
            continue;
        IVAQEditObject* Edit = Object->AsEditObject();
        Edit->CopyPropertiesFrom(SourceObject->AsEditObject());
        // The copy keeps its own type whatever the properties brought.
        if (Type != CleanFeedType && Bus->GetBusType() != Type)
            Bus->SetBusType(Type);
        Pasted.push_back(Edit);
        ++Count;
        IBlockObject* Original = SourceObject->AsBlockObject();
        IBlockObject* Top = Original;
        while (Top != nullptr && Top->GetParent() != nullptr)
            Top = Top->GetParent();
        // A cut from another project leaves its original alone.
        if (Cut && Top == Root)
            Originals.push_back(Original);
    }
    // A cut's originals go once every copy exists, each deleted by its own mixer under the ID it has by then.
    for (IBlockObject* Original : Originals) {
        ISumBus* Bus = BusOf(Original);
        IVirtualMixer* Mixer = Bus != nullptr ? Bus->GetBusMixer() : nullptr;
        if (Mixer == nullptr)
            continue;
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->DropReferencesBelow(Original);
        int32_t Type = Bus->GetBusType();
        if (Type < 0 || Type > CleanFeedType)
            Type = 0;
        Mixer->DeleteBus(static_cast<int32_t>(Original->GetID()), Type);
    }
    return Count;
}

// ---- texts

UnicodeString TEditControllerMixing::GetCellText(IVAQEditObject* Row, int32_t Column) {
    ISumBus* Bus = BusOf(dynamic_cast<IBlockObject*>(Row));
    IPXObject* Object = Bus != nullptr ? Bus->AsPXObject() : nullptr;
    if (Object == nullptr)
        return UnicodeString();
    switch (Column) {
    case 0:
        return ListCellText(*this, Row, 0);
    case 1:
        return Object->GetTypeTag();
    case 2:
        return Object->GetDisplayName();
    case 3:
        return PickedText(*Bus, *Object, static_cast<int32_t>(GetPickedProperty()));
    default:
        return UnicodeString();
    }
}

} // namespace Pxd_ns
