// The fader-channel list controller of a virtual mixer.
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"

#include "Components/Controls/Core/BaseControl/VAQCanvas.h"
#include "Platform/Format.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Mixer/MixerLists.h"
#include "VAQPXLogic/Mixer/RedirectedMoves.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <limits>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQClass;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// Log code of the controller's DEBUG lines.
constexpr uint32_t kFaderChsDebugLog = 0x10000005;

const TECActionSet& FaderChActions() {
    static const TECActionSet Set = MakeActionSet({ecaAdd, ecaInsert, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey,
                                                   ecaMultiSelect, ecaMoveByDrag, ecaDragOut, ecaSortAscending,
                                                   ecaSortDescending, 100, 102, 103, 104, 105, 106, 107});
    return Set;
}

IFaderCh* FaderChOf(IVAQEditObject* Object) {
    return Object != nullptr ? dynamic_cast<IFaderCh*>(Object) : nullptr;
}

IFaderCh* FaderChOf(const TListObject& Entry) {
    if (IBlockObject* Block = TVAQEditControllerBase::ToBlockObject(&Entry))
        return dynamic_cast<IFaderCh*>(Block);
    return FaderChOf(Entry.GetEditObject());
}

Bo_ns::IVAQPropertyManager* PropertiesOf(IFaderCh* Channel) {
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

// A boolean property of the channel; false when it has none.
bool FlagOf(IFaderCh* Channel, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Channel);
    return Properties != nullptr && Properties->HasProperty(Name) && Properties->GetPropValue<bool>(Name);
}

// An audio-id property of the channel, or null.
IAudioID* AudioPropertyOf(IFaderCh* Channel, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Channel);
    if (Properties == nullptr || !Properties->HasProperty(Name))
        return nullptr;
    IVAQClass* Value = Properties->GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

// The single dragged object as an audio id, or null.
IAudioID* DraggedAudioID(TVAQEditCtrlDragObject& Drag) {
    if (Drag.GetDragSrcObjs().size() != 1)
        return nullptr;
    IVAQEditObject* Object = Drag.GetDragSrcObjs()[0].GetEditObject();
    return Object != nullptr ? dynamic_cast<IAudioID*>(Object) : nullptr;
}

// A free ID for a new channel of the list: one above the highest, else the lowest unused.
uint32_t FreeFaderChID(IBOBaseVector* List) {
    uint32_t Highest = 0;
    std::vector<uint32_t> Used;
    for (uint32_t I = 0; List != nullptr && I < List->Size(); ++I)
        if (IBlockObject* Element = List->GetByIndex(I)) {
            Highest = std::max(Highest, Element->GetID());
            Used.push_back(Element->GetID());
        }
    if (Highest < std::numeric_limits<uint32_t>::max() - 1)
        return Highest + 1;
    std::sort(Used.begin(), Used.end());
    uint32_t Free = 1;
    for (uint32_t ID : Used)
        if (ID == Free)
            ++Free;
    return Free;
}

} // namespace

TEditControllerFaderChs::TEditControllerFaderChs(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= FaderChActions();
    if (TVisualizerBase* Visualizer = GetVisualizer())
        Visualizer->ViewOptions |= evoDrawCellText | evoRowHeights;
}

TEditControllerFaderChs::~TEditControllerFaderChs() {
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = static_cast<IVAQEditController*>(this);
    SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 1);
}

// ---- context

bool TEditControllerFaderChs::CheckContext(IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    if (dynamic_cast<IPXRedirector*>(Context) != nullptr)
        return true;
    if (auto* Channel = dynamic_cast<IFaderCh*>(Context)) {
        IVirtualMixerVirtualChild* Child = Channel->AsVirtualMixerChild();
        IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
        IPXRedirector* List = Mixer != nullptr ? Mixer->GetFaderChannelRedirector() : nullptr;
        if (List == nullptr)
            return false;
        Context = List->AsBlockObject();
        return true;
    }
    return false;
}

bool TEditControllerFaderChs::InitContext(TVAQEditControllerBase*) {
    bool Changed = TakeMixerRedirector(GetContext(), FList, FMixer);
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    const int32_t Maximum =
        MixerObject != nullptr ? MixerObject->GetConst(u"RESOURCE.MAX_FADER_CHS", nullptr, 0, 0) : 0;
    if (Maximum != FMaximum) {
        FMaximum = Maximum;
        Changed = true;
    }
    return Changed;
}

void TEditControllerFaderChs::DoInitOptions() {
    SetOption(ecoAutoSelect);
    SetOption(ecoDropRow);
    SetOption(ecoSendActionStates);
    SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaSetLogic, ecaCleanFeed, ecaSetSource});
}

void TEditControllerFaderChs::OnVisualizerSet() {
    GetVisualizer()->ViewOptions |= evoDrawCellText | evoRowHeights;
}

IBOBaseVector* TEditControllerFaderChs::GetEditedVector() {
    IBlockObject* Redirected = FList != nullptr ? FList->GetRedirectedObject() : nullptr;
    return Redirected != nullptr ? dynamic_cast<IBOBaseVector*>(Redirected) : nullptr;
}

uint32_t TEditControllerFaderChs::CountDeviceFaderChs() {
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    IBaseDevice* Device = MixerObject != nullptr ? MixerObject->GetDevice() : nullptr;
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* List = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
    return List != nullptr ? List->Size() : 0;
}

bool TEditControllerFaderChs::BelowMaximum() {
    return FMixer != nullptr && int64_t(CountDeviceFaderChs()) < int64_t(FMaximum);
}

void TEditControllerFaderChs::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (Parent == nullptr && FList != nullptr)
        FList->ListObjects(&List);
}

bool TEditControllerFaderChs::IsOwnObject(IVAQEditObject* Object, IVAQEditObject*& Own) {
    Own = FaderChOf(Object) != nullptr ? Object : nullptr;
    return Own != nullptr;
}

// ---- texts

UnicodeString TEditControllerFaderChs::GetTypeCaption() {
    return FaderChannelCaption(FMixer);
}

UnicodeString TEditControllerFaderChs::GetCellText(IVAQEditObject* Row, int32_t Column) {
    IFaderCh* Channel = FaderChOf(Row);
    if (Channel == nullptr) {
        const int32_t Index = IndexOfObject(Row);
        return Column == 1 && Row != nullptr && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    switch (Column) {
    case 0: {
        IPXObject* Object = Channel->AsPXObject();
        return Object != nullptr ? Platform::Format(u"%u", Object->AsBlockObject()->GetID()) : UnicodeString();
    }
    case 1:
        return Row->GetLabel();
    case 2: {
        IAudioID* Source = AudioPropertyOf(Channel, u"Source");
        if (Source == nullptr)
            return UnicodeString();
        return FlagOf(Channel, u"Stereo") ? Source->GetPairText(true, false, false)
                                          : Source->GetText(true, true, false, false);
    }
    case 3:
        return Channel->GetColumnText(GetPickedProperty());
    default:
        return UnicodeString();
    }
}

int32_t TEditControllerFaderChs::GetRowHeight(int32_t Row, int32_t) {
    return FlagOf(FaderChOf(GetObjectAt(Row)), u"Pagebreak") ? 2 * RowHeight : RowHeight;
}

void TEditControllerFaderChs::DrawCellText(IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                                           const UnicodeString& Text, const Platform::TRect& Cell, bool& DefaultDraw) {
    if (Column == 0 || FaderChOf(Row) == nullptr)
        return;
    Canvas.SetBrush(Platform::clWindow, true);
    Canvas.TextOut(Cell.left, Cell.bottom - TextRise, Text);
    Canvas.SetBrush(Platform::clWindow, false);
    DefaultDraw = false;
}

UnicodeString TEditControllerFaderChs::GetActionCaption(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (ActionID == ecaCleanFeed)
        return Parameters != nullptr && Parameters->GetParameter<bool>(u"Value") ? u"Make FaderCh(s) CleanFeed"
                                                                                 : u"Unmake FaderCh(s) CleanFeed";
    return TEditControllerPXBOBase::GetActionCaption(ActionID, Parameters);
}

UnicodeString TEditControllerFaderChs::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaSetLogic:
        return u"Set Faderchannel Logic";
    case ecaCleanFeed:
        return u"Set Faderchannel CleanFeed";
    case ecaSetSource:
        return u"Set Faderchannel Source";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

// ---- actions

bool TEditControllerFaderChs::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    const uint32_t N = CountDeviceFaderChs();
    const int32_t M = FMaximum;
    const int32_t S = GetSelectedCount();
    bool Enabled;
    switch (ActionID) {
    case ecaAdd:
        Enabled = BelowMaximum();
        SetActionHint(ActionID, Platform::Format(u"FaderChs(%u/%u)", N, uint32_t(M)));
        break;
    case ecaInsert:
        Enabled = BelowMaximum() && S == 1;
        SetActionHint(ActionID, Platform::Format(u"FaderChs(%u/%u) SelCount(%d)", N, uint32_t(M), S));
        break;
    case ecaCopy:
    case ecaCut:
    case ecaHostSelection:
        Enabled = S > 0;
        break;
    case ecaPaste: {
        const bool Fits = SyncAppLink();
        Enabled = BelowMaximum() && Fits;
        SetActionHint(ActionID, Platform::Format(u"FaderChs(%u/%u) ClipCompat(%d)", N, uint32_t(M), int32_t(Fits)));
        break;
    }
    case ecaDelete: {
        // At least one selected channel, and none that a fader layer still holds.
        Enabled = S > 0;
        for (const TListObject& Entry : GetSelectedList())
            if (IFaderCh* Channel = FaderChOf(Entry); Channel == nullptr || !Channel->CanDelete())
                Enabled = false;
        SetActionHint(ActionID, Platform::Format(u"CanDeleteSelected(%u)", uint32_t(Enabled)));
        break;
    }
    case ecaDelKey:
    case ecaMultiSelect:
    case ecaMoveByDrag:
    case ecaDragOut:
        Enabled = true;
        break;
    case ecaSortAscending:
    case ecaSortDescending:
        Enabled = FList != nullptr;
        break;
    case ecaPickSource:
    case ecaPickMicSource:
    case ecaPickAltSource:
    case ecaSetLogic:
    case ecaCleanFeed:
    case ecaSetSource:
        Enabled = S == 1;
        break;
    default:
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    }
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

bool TEditControllerFaderChs::CanPaste() {
    static const Bo_ns::TVAQClassID* const FaderChClass = FindPXClassID("TFaderCh");
    return ClipboardHoldsClass(FaderChClass);
}

void TEditControllerFaderChs::RegisterActions() {
    TVAQEditControllerBase* Self = this;
    auto Run = [Self](Platform::TCustomAction* Sender) { Self->OnActionExecuteB(Sender); };
    AddAction(ecaAdd, u"ECA_ADD", u"Add", [this](Platform::TCustomAction* Sender) { OnAddExecute(Sender); });
    AddAction(ecaInsert, u"ECA_INSERT", u"Insert", [this](Platform::TCustomAction* Sender) { InsertFaderCh(Sender); });
    AddAction(ecaDelete, u"ECA_DEL", u"Remove", [this](Platform::TCustomAction* Sender) { OnRemoveExecute(Sender); });
    AddAction(0, u"ECA_DUMMMY", u"-");
    AddAction(ecaCut, u"ECA_CUT", u"Cut", Run, ShortCutCut);
    AddAction(ecaCopy, u"ECA_COPY", u"Copy", Run, ShortCutCopy);
    AddAction(ecaPaste, u"ECA_PASTE", u"Paste", Run, ShortCutPaste);
    AddAction(ecaSortAscending, u"ECA_SortASC", u"Sort by Name (Asc)", Run);
    AddAction(ecaSortDescending, u"ECA_SortDESC", u"Sort by Name (Desc)", Run);
}

bool TEditControllerFaderChs::CheckAddresses(bool Pot) {
    IPXObject* MixerObject = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    IAllocProvider* Alloc = MixerObject != nullptr ? MixerObject->GetAllocProvider() : nullptr;
    const int32_t Block =
        MixerObject != nullptr ? MixerObject->GetConst(u"FADER_CH_PROVIDERID_COUNT", nullptr, 0, 0) : 0;
    const auto Count = static_cast<uint16_t>(std::clamp(Block, 0, int32_t(UINT16_MAX)));
    if (Alloc == nullptr || !Alloc->CanAllocLogicProviderIDs(Count, 1)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoLogicAddress, u"O");
        return false;
    }
    if (Pot && !Alloc->CanAllocPotProviderIDs(1, 1)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgNoPotAddress, u"O");
        return false;
    }
    return true;
}

void TEditControllerFaderChs::OnAddExecute(Platform::TCustomAction*) {
    if (!CheckAddresses(true))
        return;
    if (BelowMaximum())
        ExecuteAction(ecaAdd, nullptr);
    else
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
}

void TEditControllerFaderChs::InsertFaderCh(Platform::TCustomAction*) {
    // The pot address is checked as for Add: a channel without its pot address is never made.
    if (!CheckAddresses(true))
        return;
    IVAQEditObject* First = GetFirstSelected();
    const int32_t Behind = FaderChOf(First) != nullptr ? IndexOfObject(First) : -1;
    if (ExecuteAction(ecaAdd, nullptr) && Behind != -1)
        MoveSelection(Behind + 1);
}

void TEditControllerFaderChs::OnRemoveExecute(Platform::TCustomAction*) {
    ExecuteAction(ecaDelete, nullptr);
    if (OnListChange && FList != nullptr)
        OnListChange(FList->AsBlockObject(), true);
}

bool TEditControllerFaderChs::CreateNewElement(IBlockObject*& Element, TVAQEditCtrlDragObject* Parameters) {
    Element = nullptr;
    if (FMixer == nullptr || !IsActionEnabled(ecaAdd))
        return false;
    IFaderCh* Channel = FMixer->AddFaderChannel(FreeFaderChID(GetEditedVector()));
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    if (Object == nullptr)
        return false;
    Element = Object->AsBlockObject();
    // A dropped audio id is the new channel's source (the property keeps its own copy of the value).
    if (IAudioID* Source = Parameters != nullptr ? DraggedAudioID(*Parameters) : nullptr)
        if (Bo_ns::IVAQPropertyManager* Properties = Object->AsPropertyManager())
            if (Bo_ns::TVAQPropertyRef Ref = Properties->FindProperty(u"Source"); Ref.IsValid())
                Ref->SetValue(Bo_ns::TVAQPropertyData(dynamic_cast<IVAQClass*>(Source)));
    return true;
}

bool TEditControllerFaderChs::RemoveListObject(const TListObject& Entry) {
    IBlockObject* Block = ToBlockObject(&Entry);
    if (FMixer == nullptr || Block == nullptr)
        return false;
    if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
        Clipboard->DropReferencesBelow(Block);
    FMixer->DeleteFaderChannel(Block->GetID());
    return true;
}

int32_t TEditControllerFaderChs::MoveObjects(int32_t Index, const TObjectsList& Rows) {
    if (FList == nullptr || Rows.empty())
        return 0;
    return MoveRedirectedRows(*this, *FList, dynamic_cast<IBlockObject*>(GetEditedVector()), Index, Rows,
                              [this](bool Keep) { CloseEditStep(GetUndoManager(), u"Move ", Keep); });
}

bool TEditControllerFaderChs::SortList(bool Descending) {
    if (FList == nullptr || FList->Count() < 2)
        return false;
    const UnicodeString Caption = GetActionTypeName(Descending ? ecaSortDescending : ecaSortAscending);
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    IBOBaseVector* Real = GetEditedVector();
    std::vector<IBlockObject*> Before;
    for (uint32_t I = 0; Real != nullptr && I < Real->Size(); ++I)
        Before.push_back(Real->GetByIndex(I));
    if (Undo) {
        Undo->BeginEdit();
        Undo->SaveObject(dynamic_cast<IBlockObject*>(Real), Caption, {}, {});
    }
    try {
        FList->Sort(Descending ? 3 : 2);
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    bool Moved = false;
    for (uint32_t I = 0; Real != nullptr && I < Real->Size() && I < Before.size(); ++I)
        Moved |= Real->GetByIndex(I) != Before[I];
    CloseEditStep(Undo, Caption, Moved);
    UpdateObjectsList();
    return Moved;
}

int32_t TEditControllerFaderChs::PasteObjects(const TObjectsList& Objects, bool Cut,
                                              std::vector<IVAQEditObject*>& Pasted) {
    int32_t Count = 0;
    std::vector<IFaderCh*> Originals;
    for (const TListObject& Entry : Objects) {
        IFaderCh* Source = FaderChOf(Entry);
        IPXObject* SourceObject = Source != nullptr ? Source->AsPXObject() : nullptr;
        if (SourceObject == nullptr)
            continue;
        if (!AcceptsNextPasted(SourceObject->AsBlockObject()))
            break;
        IBlockObject* Element = nullptr;
        if (!CreateNewElement(Element, nullptr))
            break;
        auto* Edit = dynamic_cast<IVAQEditObject*>(Element);
        if (Edit == nullptr)
            continue;
        Edit->CopyPropertiesFrom(dynamic_cast<IVAQEditObject*>(SourceObject->AsBlockObject()));
        Pasted.push_back(Edit);
        ++Count;
        if (Cut)
            Originals.push_back(Source);
    }
    // A cut's originals go once every copy exists, each deleted by its own mixer.
    for (IFaderCh* Original : Originals) {
        IBlockObject* Block = Original->AsPXObject()->AsBlockObject();
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->DropReferencesBelow(Block);
        IVirtualMixerVirtualChild* Child = Original->AsVirtualMixerChild();
        IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
        if (Mixer != nullptr)
            Mixer->DeleteFaderChannel(Block->GetID());
    }
    return Count;
}

std::vector<IFaderCh*> TEditControllerFaderChs::ActionChannels(TVAQEditCtrlDragObject* Parameters) {
    const TObjectsList& Given = Parameters != nullptr && !Parameters->GetDragSrcObjs().empty()
                                    ? Parameters->GetDragSrcObjs()
                                    : GetSelectedList();
    std::vector<IFaderCh*> Channels;
    for (const TListObject& Entry : Given)
        if (IFaderCh* Channel = FaderChOf(Entry))
            Channels.push_back(Channel);
    return Channels;
}

bool TEditControllerFaderChs::DoCleanFeed(TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr || FMixer == nullptr)
        return false;
    const std::vector<IFaderCh*> Channels = ActionChannels(Parameters);
    const bool Make = Parameters->GetParameter<bool>(u"Value");
    const bool Interact = Parameters->GetParameter<bool>(u"InteractUser");
    const int32_t Selected = GetSelectedCount();
    LockGUI();
    bool RemoveBus = false;
    if (Interact && Make) {
        int32_t Message = 0;
        const int32_t Room = FMixer->CheckBusLimits(Message, uint32_t(std::max(Selected, 0)), false, nullptr);
        if (Room < Selected) {
            Vaqinfo_ns::InfoFormatter().ShowMessageID(uint32_t(Message), u"O", Selected,
                                                      UnicodeString(u"cleanfeed buses"));
            UnlockGUI();
            return false;
        }
    } else if (Interact) {
        RemoveBus = Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgRemoveCleanFeedBus, u"YN") == 6;
    }
    // The outcome is whether any channel changed: a partly changed selection is shown again too.
    bool Any = false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    for (IFaderCh* Channel : Channels) {
        if (Undo != nullptr)
            Undo->SaveObject(Channel->AsPXObject()->AsBlockObject(), u"Set", u"CleanFeed", {});
        Any |= Channel->SetCleanFeed(Make, RemoveBus);
    }
    if (Any)
        UpdateObjectsList();
    UnlockGUI();
    return Any;
}

bool TEditControllerFaderChs::DoSetSource(TVAQEditCtrlDragObject* Parameters) {
    IVAQClass* Value = Parameters != nullptr ? Parameters->GetParameter<IVAQClass*>(u"Value") : nullptr;
    if (Value == nullptr || dynamic_cast<IAudioID*>(Value) == nullptr)
        return false;
    const std::vector<IFaderCh*> Channels = ActionChannels(Parameters);
    LockGUI();
    bool Any = false;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    for (IFaderCh* Channel : Channels) {
        Bo_ns::IVAQPropertyManager* Properties = PropertiesOf(Channel);
        Bo_ns::TVAQPropertyRef Ref =
            Properties != nullptr ? Properties->FindProperty(u"Source") : Bo_ns::TVAQPropertyRef();
        if (!Ref.IsValid())
            continue;
        IBlockObject* Block = Channel->AsPXObject()->AsBlockObject();
        if (Undo != nullptr)
            Undo->SaveObject(Block, u"Set", u"Source", {});
        if (Ref->SetValue(Bo_ns::TVAQPropertyData(Value)) == 1)
            Any = true;
        else if (Undo != nullptr)
            Undo->DiscardLastObject();
    }
    if (Any)
        UpdateObjectsList();
    UnlockGUI();
    return Any;
}

bool TEditControllerFaderChs::DoPickSource(int32_t ActionID, TVAQEditCtrlDragObject* Parameters) {
    if (GetSelectedCount() != 1)
        return false;
    IFaderCh* Channel = FaderChOf(GetFirstSelected());
    if (Channel == nullptr)
        return false;
    const char16_t* Name = ActionID == ecaPickSource      ? u"Source"
                           : ActionID == ecaPickMicSource ? u"MicSource"
                                                          : u"AltSource";
    IAudioID* Source = AudioPropertyOf(Channel, Name);
    SendToECApp(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, reinterpret_cast<WPARAM>(Parameters),
                reinterpret_cast<LPARAM>(Source));
    return true;
}

bool TEditControllerFaderChs::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                         bool& UpdateView) {
    switch (ActionID) {
    case ecaPickSource:
    case ecaPickMicSource:
    case ecaPickAltSource:
        Handled = true;
        return DoPickSource(ActionID, Parameters);
    case ecaSetLogic: {
        // What the logic of a channel would be set to is open: the parameters are read and nothing changes.
        Handled = true;
        const void* Logic = Parameters != nullptr ? Parameters->GetParameter<IVAQClass*>(u"Value") : nullptr;
        const int32_t Index = Parameters != nullptr ? Parameters->GetParameter<int32_t>(u"Index") : 0;
        VAQLog(kFaderChsDebugLog, u"EC(%s): set logic %s at %d of the fader channels is not done", GetName(),
               UnicodeString(Logic != nullptr ? u"given" : u"none"), Index);
        return false;
    }
    case ecaCleanFeed:
        Handled = true;
        UpdateView = true;
        return DoCleanFeed(Parameters);
    case ecaSetSource:
        Handled = true;
        UpdateView = true;
        return DoSetSource(Parameters);
    case ecaSortAscending:
    case ecaSortDescending:
        Handled = true;
        UpdateView = true;
        return SortList(ActionID == ecaSortDescending);
    default:
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    }
}

void TEditControllerFaderChs::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    TEditControllerPXBOBase::OnEditModeChange(NewMode, OldMode);
    // Asleep, the controller leaves the audio picker without a source of its own.
    if (NewMode == cmSleep)
        SendToECApp(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER, 0,
                    reinterpret_cast<LPARAM>(static_cast<IAudioID*>(GetEmptyAudioID())));
}

void TEditControllerFaderChs::OnCellDblClick(int32_t, int32_t) {
    if (IsActionEnabled(ecaPickSource))
        ExecuteAction(ecaPickSource, GetDragObject(ecaPickSource));
}

// ---- drag and drop

void TEditControllerFaderChs::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    IAudioID* Audio = DraggedAudioID(*DragObject);
    const TObjectsList& Hits = DragObject->GetDragHitObjs();
    IFaderCh* Target = Hits.size() == 1 ? FaderChOf(Hits[0]) : FaderChOf(GetFirstSelected());
    bool Accept = false;
    if (DragObject->SourceController == this && IsActionEnabled(ecaMoveByDrag)) {
        Accept = true;
    } else if (Audio != nullptr && Target != nullptr) {
        IAudioID* Property = AudioPropertyOf(Target, u"Source");
        Accept = Property != nullptr && Property->IsAcceptedHere(Audio);
    }
    if (!Accept && Audio != nullptr && IsActionEnabled(ecaAdd)) {
        // The drop row: the hit is the row, or (from the views) its index.
        const bool OnDropRow = !Hits.empty() ? IsObjectHidden(IndexOfObject(Hits[0].GetEditObject()))
                                             : IsObjectHidden(DragObject->DropRow);
        Accept = OnDropRow;
        if (Accept)
            DragObject->ActionID = ecaAdd;
    }
    DragObject->Accepted = Accept;
    if (Accept)
        DragObject->TargetController = this;
}

bool TEditControllerFaderChs::AssignSource(IFaderCh* Target, IVAQClass* AudioID) {
    if (Target == nullptr || AudioID == nullptr)
        return false;
    TVAQEditCtrlDragObject* Drag = GetDragObject(ecaSetSource);
    if (Drag == nullptr)
        return false;
    Drag->ClearDragSrcObjs();
    Drag->AddDragSrcObj(dynamic_cast<IVAQEditObject*>(Target->AsPXObject()->AsBlockObject()));
    Drag->SetParameter(u"Value", AudioID);
    const bool Set = ExecuteAction(ecaSetSource, Drag);
    Drag->Reset();
    return Set;
}

bool TEditControllerFaderChs::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    LockGUI();
    bool Done = false;
    try {
        if (DragObject->SourceController == this) {
            Done = TEditControllerPXBOBase::DropObjects(DragObject);
        } else if (IAudioID* Dragged = DraggedAudioID(*DragObject)) {
            const TObjectsList& Hits = DragObject->GetDragHitObjs();
            IFaderCh* Target = Hits.size() == 1 ? FaderChOf(Hits[0]) : nullptr;
            if (Target == nullptr && DragObject->GetParameter<bool>(u"AssignDirect") && GetSelectedCount() == 1)
                Target = FaderChOf(GetFirstSelected());
            if (Target != nullptr) {
                Done = AssignSource(Target, dynamic_cast<IVAQClass*>(Dragged));
            } else if (IsObjectHidden(DragObject->DropRow) || DragObject->DropRow == -1) {
                // The add row: the new channel takes the source as it is made, in the one step of the add.
                Done = ExecuteAction(ecaAdd, DragObject);
            }
        }
    } catch (...) {
        UnlockGUI();
        throw;
    }
    if (Done)
        SetStatesIntern(ecsDropped, true);
    UnlockGUI();
    return Done;
}

} // namespace Pxd_ns
