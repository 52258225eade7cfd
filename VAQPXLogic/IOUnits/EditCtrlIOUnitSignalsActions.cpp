// TVAQEditCtrlIOUnitSignals: the actions of the signal list (audio and logic sources, stereo switch, mute logics,
// stream subscriptions, the jump to a source), the drop and its check, the double click, the rename path with the
// selection of the next signal, the rebuilds after other controllers' actions, and the sort of the rows.
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <algorithm>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlDragObject;
using Px_ctrls::TCtrlIOUnitBrowseData;

namespace {

constexpr int32_t kStreamInputIOType = TIOChannel::StreamReceiverIOType;
// The key of the device's default routing and stream configuration in its audio section.
constexpr uint32_t kDefaultObjectID = 0x80000000;

IAudioID* AudioIDOf(const TListObject& Entry) {
    IVAQEditObject* Object = Entry.GetEditObject();
    return Object != nullptr ? dynamic_cast<IAudioID*>(Object) : nullptr;
}

TLogicID* LogicIDOf(const TListObject& Entry) {
    IVAQEditObject* Object = Entry.GetEditObject();
    return Object != nullptr ? dynamic_cast<TLogicID*>(Object) : nullptr;
}

// The channel's routing on side 0, else on side 1 of a stereo channel; null for none.
IOutputRouting* RoutingOf(TIOChannel& Channel) {
    IOutputRouting* Routing = Channel.GetOutputRouting(0);
    if (Routing == nullptr && Channel.GetAudioFormat() == 1)
        Routing = Channel.GetOutputRouting(1);
    return Routing;
}

IOutputRouting* DefaultRoutingOf(TIOChannel& Channel) {
    IAudio* Audio = Channel.GetDeviceAudio();
    return Audio != nullptr ? Audio->GetOutputRouting(kDefaultObjectID) : nullptr;
}

IAES67StreamConfig* StreamConfigOf(TIOChannel& Channel) {
    if (IAES67StreamConfig* Config = Channel.GetAES67StreamConfig(0))
        return Config;
    IAudio* Audio = Channel.GetDeviceAudio();
    return Audio != nullptr ? Audio->GetAES67StreamConfig(kDefaultObjectID) : nullptr;
}

// The "Source" audio id of a record, or null when its source is no audio id.
IAudioID* SourceIDOf(IPXObject* Record) {
    Bo_ns::IVAQPropertyManager* Props = Record != nullptr ? Record->AsPropertyManager() : nullptr;
    Bo_ns::IVAQClass* Value = Props != nullptr ? Props->GetPropValue<Bo_ns::IVAQClass*>(u"Source") : nullptr;
    return Value != nullptr ? dynamic_cast<IAudioID*>(Value) : nullptr;
}

bool IsStreamInput(TIOChannel& Channel) {
    return !Channel.IsOutputChannel() && Channel.GetIOType() == kStreamInputIOType;
}

} // namespace

// ---- targets

IVAQEditObject* TVAQEditCtrlIOUnitSignals::DragTarget(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject->GetDragHitObjs().size() == 1)
        return DragObject->GetDragHitObjs()[0].GetEditObject();
    const std::vector<IVAQEditObject*> Selected = SelectedRows();
    return Selected.empty() ? nullptr : Selected.front();
}

std::vector<IVAQEditObject*> TVAQEditCtrlIOUnitSignals::HitRows(TVAQEditCtrlDragObject* DragObject) {
    std::vector<IVAQEditObject*> Rows;
    for (const TListObject& Entry : DragObject->GetDragHitObjs())
        if (IVAQEditObject* Object = Entry.GetEditObject())
            Rows.push_back(Object);
    return Rows;
}

std::vector<IVAQEditObject*> TVAQEditCtrlIOUnitSignals::SelectedRows() {
    // The rows themselves: the selected list may hold copies of them.
    std::vector<int32_t> Indices;
    GetSelectionIndices(Indices);
    std::vector<IVAQEditObject*> Rows;
    for (int32_t Row : Indices)
        if (IVAQEditObject* Object = GetObjectAt(Row))
            Rows.push_back(Object);
    return Rows;
}

void TVAQEditCtrlIOUnitSignals::MarkChanged(const std::vector<int32_t>& Rows) {
    if (Rows.empty())
        return;
    QueueObjectGUIUpdate(Rows);
    TObjectsList Changed;
    for (int32_t Row : Rows)
        if (IVAQEditObject* Object = GetObjectAt(Row))
            Changed.push_back(TListObject(Object));
    NotifyObjectsChanged(GetRunningActionForNotice(), Changed);
}

// ---- the drop

bool TVAQEditCtrlIOUnitSignals::AcceptDragObject(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return false;
    DragObject->Accepted = false;
    DragObject->ActionID = 0;
    if (DragObject->GetDragSrcObjs().size() != 1)
        return false;
    const TListObject& Source = DragObject->GetDragSrcObjs()[0];
    IVAQEditObject* Target = DragTarget(DragObject);
    if (IAudioID* Audio = AudioIDOf(Source)) {
        TIOChannel* Channel = ChannelOf(Target);
        if (Channel == nullptr)
            return false;
        if (Channel->IsOutputChannel()) {
            IOutputRouting* Routing = Channel->GetOutputRouting(0);
            if (Routing == nullptr)
                Routing = DefaultRoutingOf(*Channel);
            IAudioID* Property = Routing != nullptr ? Routing->GetRoutingSourceID() : nullptr;
            if (Property != nullptr && Property->IsAcceptedHere(Audio)) {
                DragObject->Accepted = true;
                DragObject->ActionID = 175;
            }
        } else if (Channel->GetIOType() == kStreamInputIOType) {
            IAES67StreamConfig* Config = StreamConfigOf(*Channel);
            IAudioID* Property = Config != nullptr ? SourceIDOf(Config->GetPXObject()) : nullptr;
            // A subscription kept as text takes any id.
            if (Config != nullptr && (Property == nullptr || Property->IsAcceptedHere(Audio))) {
                DragObject->Accepted = true;
                DragObject->ActionID = 179;
            }
        }
        return true;
    }
    if (LogicIDOf(Source) != nullptr) {
        TIOLogic* Logic = LogicOf(Target);
        if (Logic == nullptr)
            return false;
        if (Logic->AsPropertyManager()->HasProperty(u"Source")) {
            DragObject->Accepted = true;
            DragObject->ActionID = 176;
        }
        return true;
    }
    return false;
}

void TVAQEditCtrlIOUnitSignals::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    if (!AcceptDragObject(DragObject))
        TVAQEditCtrlOUnitBase::AcceptDrop(DragObject);
}

bool TVAQEditCtrlIOUnitSignals::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject != nullptr &&
        (DragObject->ActionID == 175 || DragObject->ActionID == 176 || DragObject->ActionID == 179)) {
        LockGUI();
        ExecuteAction(DragObject->ActionID, DragObject);
        UnlockGUI();
        return true;
    }
    return TVAQEditCtrlOUnitBase::DropObjects(DragObject);
}

// ---- actions

bool TVAQEditCtrlIOUnitSignals::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == EC_ns::ecaMultiSelect || (ActionID >= 175 && ActionID <= 180))
        return true;
    if (ActionID == EC_ns::ecaDragOut)
        return false;
    if (ActionID == EC_ns::ecaRename)
        return SignalOf(GetFirstSelected()) != nullptr;
    return TVAQEditCtrlOUnitBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TVAQEditCtrlIOUnitSignals::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case 175:
        return u"Set Audio-Source to Output-Channel";
    case 176:
        return u"Set Logic-Source to Output-Logic";
    case 177:
        return u"Change Channel Stereo";
    case 178:
        return u"Set MuteLogics on Outputroutings";
    case 179:
        return u"Set Stream subscription";
    default:
        return TVAQEditCtrlOUnitBase::GetActionTypeName(ActionID);
    }
}

bool TVAQEditCtrlIOUnitSignals::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                           bool& UpdateView) {
    if (Parameters == nullptr)
        return false;
    // The jobs read the signals that these actions change: they end first (the rows are read again afterwards).
    if ((ActionID >= 175 && ActionID <= 179) || ActionID == EC_ns::ecaRename || ActionID == EC_ns::ecaSetProperty ||
        ActionID == EC_ns::ecaPropertyAction)
        CancelInitJobs();
    if (ActionID < 175 || ActionID > 180) {
        if (ActionID != EC_ns::ecaRename)
            return TVAQEditCtrlOUnitBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
        // The rename of the first hit (else selected) row to the parameter "NewLabel".
        Handled = true;
        IVAQEditObject* Row = DragTarget(Parameters);
        return Row != nullptr && DoLabelEdit(Row, Parameters->GetParameter<UnicodeString>(u"NewLabel"), Parameters);
    }
    FNoticeAction = ActionID;
    switch (ActionID) {
    case 175:
        DoSetOutAudioSource(Parameters);
        break;
    case 176:
        DoSetLogicSource(Parameters);
        break;
    case 177:
        DoChangeStereo(Parameters);
        break;
    case 178:
        DoSetMuteLogic(Parameters);
        break;
    case 179:
        DoSetStreamSubscription(Parameters);
        break;
    default:
        DoShowSource(Parameters);
        break;
    }
    FNoticeAction = 0;
    Handled = true;
    return true;
}

bool TVAQEditCtrlIOUnitSignals::DoSetOutAudioSource(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject->GetDragSrcObjs().size() != 1)
        return false;
    auto* Dragged = dynamic_cast<TAudioID*>(AudioIDOf(DragObject->GetDragSrcObjs()[0]));
    if (Dragged == nullptr)
        return false;
    const std::vector<IVAQEditObject*> Hits = HitRows(DragObject);
    const bool UseHits = GetSelectedCount() < 2 && !Hits.empty() && !IsSelected(IndexOfObject(Hits[0]));
    const std::vector<IVAQEditObject*> Targets = UseHits ? Hits : SelectedRows();
    std::vector<int32_t> Selection;
    GetSelectionIndices(Selection);
    const bool Left = DragObject->GetParameter<bool>(u"LEFTSOURCE");
    const bool Right = DragObject->GetParameter<bool>(u"RIGHTSOURCE");
    const bool Both = !Left && !Right;
    std::vector<int32_t> Changed;
    for (IVAQEditObject* Target : Targets) {
        TIOChannel* Channel = ChannelOf(Target);
        if (Channel == nullptr || !Channel->IsOutputChannel())
            continue;
        const int32_t Row = IndexOfObject(Target);
        bool Did = false;
        if (Channel->GetAudioFormat() != 1) {
            Did = Channel->SetSubChannelSource(Dragged, 0);
        } else {
            const bool OtherTaken =
                (Both || Left) ? Channel->GetOutputRouting(1) != nullptr : Channel->GetOutputRouting(0) != nullptr;
            const bool Multi = Dragged->GetFormat() != 0;
            const bool WrongHalf = !Both && Dragged->GetFormat() == 1 && Dragged->GetSubChannel() != (Left ? 0u : 1u);
            if (!Multi) {
                EC_ns::SendToECApp(Vaqapp::VAQ_WM_RESET_AUDIO_PICKER, 0,
                                   reinterpret_cast<LPARAM>(static_cast<IAudioID*>(GetEmptyAudioID())));
                if (Both || Left)
                    Did |= Channel->SetSubChannelSource(Dragged, 0);
                if (Both || Right)
                    Did |= Channel->SetSubChannelSource(Dragged, 1);
            } else {
                // Each half from a fresh copy: a copy moved once no longer knows the pair it came from.
                auto Half = [&](uint32_t Sub) {
                    auto Made = std::make_unique<TAudioID>(*Dragged);
                    Made->SetSubChannel(Sub);
                    return Made;
                };
                TAudioID Copy(*Dragged);
                if (Left) {
                    Did |= Channel->SetSubChannelSource(&Copy, 0);
                    if (!OtherTaken && !WrongHalf)
                        Did |= Channel->SetSubChannelSource(Half(1).get(), 1);
                } else if (Right) {
                    Did |= Channel->SetSubChannelSource(&Copy, 1);
                    if (!OtherTaken && !WrongHalf)
                        Did |= Channel->SetSubChannelSource(Half(0).get(), 0);
                } else {
                    Did |= Channel->SetSubChannelSource(Half(0).get(), 0);
                    Did |= Channel->SetSubChannelSource(Half(1).get(), 1);
                }
            }
        }
        if (Did && Row >= 0)
            Changed.push_back(Row);
    }
    MarkChanged(Changed);
    SetSelectionIndices(Selection, {}, false);
    return !Changed.empty();
}

bool TVAQEditCtrlIOUnitSignals::DoSetLogicSource(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject->GetDragSrcObjs().size() != 1)
        return false;
    TLogicID* Dragged = LogicIDOf(DragObject->GetDragSrcObjs()[0]);
    if (Dragged == nullptr)
        return false;
    const std::vector<IVAQEditObject*> Hits = HitRows(DragObject);
    const bool UseSelection = GetSelectedCount() > 1 || Hits.empty() || IsSelected(IndexOfObject(Hits[0]));
    const std::vector<IVAQEditObject*> Targets = UseSelection ? SelectedRows() : Hits;
    std::vector<int32_t> Selection;
    GetSelectionIndices(Selection);
    std::vector<int32_t> Changed;
    for (IVAQEditObject* Target : Targets) {
        TIOLogic* Logic = LogicOf(Target);
        TLogicID* Source = Logic != nullptr ? TLogicID::GetLogicIDProperty(Logic, u"Source") : nullptr;
        if (Source != nullptr && Source->SetValue(Dragged->GetValue()))
            if (const int32_t Row = IndexOfObject(Target); Row >= 0)
                Changed.push_back(Row);
    }
    MarkChanged(Changed);
    SetSelectionIndices(Selection, {}, false);
    return !Changed.empty();
}

bool TVAQEditCtrlIOUnitSignals::DoChangeStereo(TVAQEditCtrlDragObject* DragObject) {
    // The stereo switch deletes and makes channels: no job may still read them.
    CancelInitJobs();
    std::vector<TIOChannel*> Channels;
    std::vector<int32_t> Noted;
    for (const TListObject& Entry : DragObject->GetDragSrcObjs())
        if (TIOChannel* Channel = ChannelOf(Entry.GetEditObject())) {
            Channels.push_back(Channel);
            const int32_t Row = IndexOfObject(Entry.GetEditObject());
            if (Row >= 0)
                Noted.push_back(Row);
        }
    DragObject->ClearDragSrcObjs();
    LockGUI();
    if (!Noted.empty()) {
        ClearSelection(false);
        ClearObjectLists();
    }
    DragObject->ClearDragHitObjs();
    const bool On = DragObject->GetParameter<bool>(u"StereoON");
    bool Result = false;
    for (size_t Index = 0; Index < Channels.size(); ++Index) {
        TIOChannel* Channel = Channels[Index];
        // The partner of a mono channel follows it: it is no channel of its own to switch.
        if (Channel->GetAudioFormat() == 0 && IsPartnerFree(*Channel))
            ++Index;
        if ((Channel->GetAudioFormat() == 1) == On)
            continue;
        TIOUnit* Unit = Channel->GetOwnerUnit();
        ITBChannel* Handle = Channel;
        if (Unit != nullptr)
            Result = static_cast<IIOUnit*>(Unit)->SetChannelStereo(Handle, On);
    }
    if (!Noted.empty()) {
        UpdateObjectsList();
        for (int32_t Row : Noted)
            if (Row < GetObjectCount())
                SelectIndex(Row, false);
    }
    UnlockGUI();
    return Result;
}

bool TVAQEditCtrlIOUnitSignals::DoSetMuteLogic(TVAQEditCtrlDragObject* DragObject) {
    auto* Unit = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(DragObject);
    const bool On = Unit != nullptr && Unit->TagFlag != 0;
    const uint32_t Bit = static_cast<uint32_t>(DragObject->Index);
    std::vector<int32_t> Changed;
    for (IVAQEditObject* Row : SelectedRows()) {
        TIOChannel* Channel = ChannelOf(Row);
        if (Channel == nullptr)
            continue;
        const int32_t Index = IndexOfObject(Row);
        if (Channel->SetMuteLogic(Bit, On) && Index >= 0)
            Changed.push_back(Index);
        if (Index >= 0)
            UpdateRowText(Index);
    }
    MarkChanged(Changed);
    return !Changed.empty();
}

bool TVAQEditCtrlIOUnitSignals::DoSetStreamSubscription(TVAQEditCtrlDragObject* DragObject) {
    IAudioID* Dragged = DragObject->GetDragSrcObjs().size() == 1 ? AudioIDOf(DragObject->GetDragSrcObjs()[0]) : nullptr;
    if (Dragged == nullptr && !DragObject->HasProperty(u"STREAM_SOURCE"))
        return false;
    UnicodeString Text = DragObject->GetParameter<UnicodeString>(u"STREAM_SOURCE");
    if (Dragged != nullptr)
        Text = Dragged->IsAudioIDEmpty() ? UnicodeString() : Dragged->GetAudioIDText();
    const std::vector<IVAQEditObject*> Hits = HitRows(DragObject);
    const bool UseSelection = Hits.empty() || IsSelected(IndexOfObject(Hits[0]));
    const std::vector<IVAQEditObject*> Targets = UseSelection ? SelectedRows() : Hits;
    std::vector<int32_t> Changed;
    for (IVAQEditObject* Target : Targets) {
        TIOChannel* Channel = ChannelOf(Target);
        if (Channel == nullptr || Channel->GetIOType() != kStreamInputIOType)
            continue;
        if (Channel->GetDefaultSubscr() == Text)
            continue;
        Channel->SetDefaultSubscr(Text);
        if (const int32_t Row = IndexOfObject(Target); Row >= 0) {
            Changed.push_back(Row);
            SelectIndex(Row, false);
        }
    }
    MarkChanged(Changed);
    DragObject->ClearDragHitObjs();
    DragObject->ClearDragSrcObjs();
    return !Changed.empty();
}

bool TVAQEditCtrlIOUnitSignals::DoShowSource(TVAQEditCtrlDragObject* DragObject) {
    IVAQEditObject* Row = DragTarget(DragObject);
    if (auto* Logic = dynamic_cast<TOutputLogic*>(LogicOf(Row))) {
        TLogicID* Source = TLogicID::GetLogicIDProperty(Logic, u"Source");
        if (Source == nullptr || !Source->IsAssigned())
            return false;
        EC_ns::SendToECApp(Vaqapp::VAQ_WM_LINK_LOGIC_PICKER, reinterpret_cast<WPARAM>(DragObject),
                           reinterpret_cast<LPARAM>(static_cast<ILogicID*>(Source)));
        return true;
    }
    TIOChannel* Channel = ChannelOf(Row);
    if (Channel == nullptr)
        return false;
    IAudioID* Source = nullptr;
    if (IsStreamInput(*Channel)) {
        IAES67StreamConfig* Config = StreamConfigOf(*Channel);
        Source = Config != nullptr ? SourceIDOf(Config->GetPXObject()) : nullptr;
    } else if (Channel->IsOutputChannel()) {
        IOutputRouting* Routing = RoutingOf(*Channel);
        if (Routing == nullptr)
            Routing = DefaultRoutingOf(*Channel);
        Source = Routing != nullptr ? Routing->GetRoutingSource() : nullptr;
    }
    if (Source == nullptr || !Source->IsSet())
        return false;
    EC_ns::SendToECApp(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, reinterpret_cast<WPARAM>(DragObject),
                       reinterpret_cast<LPARAM>(Source));
    return true;
}

void TVAQEditCtrlIOUnitSignals::DoRowDblClick(int32_t Row, int32_t Column) {
    if (Column != colSource)
        return;
    TVAQEditCtrlDragObject* DragObject = GetDragObject(180);
    DragObject->ClearDragHitObjs();
    if (IVAQEditObject* Object = Row >= 0 ? GetObjectAt(Row) : nullptr)
        DragObject->GetDragHitObjs().push_back(TListObject(Object));
    if (IsActionEnabled(180, DragObject))
        ExecuteAction(180, DragObject);
    DragObject->Reset();
}

// ---- rebuilds after actions

void TVAQEditCtrlIOUnitSignals::RebuildKeepingSelection() {
    LockGUI();
    std::vector<int32_t> Selection;
    GetSelectionIndices(Selection);
    CancelInitJobs();
    ClearSelection(false);
    UpdateObjectsList();
    for (int32_t Row : Selection)
        if (Row < GetObjectCount())
            SelectIndex(Row, false);
    UnlockGUI();
}

void TVAQEditCtrlIOUnitSignals::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                                                      TVAQEditCtrlDragObject* Parameters) {
    if (Sender == this && State == EC_ns::eatActionDone && (ActionID == EC_ns::ecaRename || ActionID == 179)) {
        RebuildKeepingSelection();
        std::vector<int32_t> Selected;
        GetSelectionIndices(Selected);
        const int32_t Next = Selected.empty() ? 0 : Selected.front() + 1;
        if (ActionID == EC_ns::ecaRename && OnGetAutoSelectNext && OnGetAutoSelectNext() > 0 && Next > 0 &&
            Next < GetObjectCount() && IsObjectSelectable(Next)) {
            ClearSelection(false);
            SelectIndex(Next);
            ::PostMessage(GetMessageWindow(), VAQ_WM_IOSIG_EDIT_CELL, 0, 2);
        }
    } else if (Sender != nullptr && Sender != this && Sender->GetControllerKind() == EditControllerFaderChsKind &&
               (ActionID == EC_ns::ecaAdd || ActionID == EC_ns::ecaDelete)) {
        if (State == EC_ns::eatActionEnter) {
            LockGUI();
            ClearObjectLists();
            ClearSelection(false);
        } else if (State == EC_ns::eatActionDone) {
            CancelInitJobs();
            UpdateObjectsList();
            SetOption(EC_ns::ecoAutoSelect, true);
            RunAutoSelect(nullptr);
            SetOption(EC_ns::ecoAutoSelect, false);
            if (IsGUILocked())
                UnlockGUI();
        }
    }
    TVAQEditCtrlOUnitBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

// ---- sorting

void TVAQEditCtrlIOUnitSignals::Sort(TObjectsList& Rows) {
    // Sorting runs on the rows just listed: their shown objects are the signals as listed.
    // Asked for every row of every fill: the casts are remembered per kind of object.
    // A row of this fill is a signal node, which is cast once for both its kind and its shown object.
    struct TRowSignal {
        TIOChannel* Channel = nullptr;
        TIOUnitSignalNode* Node = nullptr;
    };
    auto SignalOfRow = [](IVAQEditObject* Row) -> TRowSignal {
        auto* Signal = Bo_ns::MemoCast<TIOUnitSignalNode>(Row);
        TCtrlIOUnitBrowseData* Node = Signal != nullptr ? Signal : Bo_ns::MemoCast<TCtrlIOUnitBrowseData>(Row);
        IVAQEditObject* Shown = Node != nullptr ? Node->GetShownObject() : Row;
        return {Bo_ns::MemoCast<TIOChannel>(Shown), Signal};
    };
    struct TRunKey {
        uint32_t Unit = 0;
        bool Output = false;
    };
    // A channel's display order is its own property or one that it inherits from the managers above it. What those
    // answer is the same for every channel below one of them and cannot change while the rows are sorted: it is
    // asked once per parent manager in a row, not once per channel up the whole chain.
    Bo_ns::IVAQPropertyManager* LastParent = nullptr;
    Bo_ns::TVAQPropertyRef Inherited;
    auto OrderOf = [&](TIOChannel* Channel, uint32_t Expected) -> uint32_t {
        Bo_ns::IVAQPropertyManager* Props = Channel != nullptr ? Channel->AsPropertyManager() : nullptr;
        if (Props == nullptr)
            return Expected;
        Bo_ns::TVAQPropertyRef Found = Props->FindProperty(u"DisplayOrder", false);
        if (!Found.IsValid()) {
            Bo_ns::IVAQPropertyManager* Parent = Props->GetParentManager();
            if (Parent != LastParent || Parent == nullptr) {
                Inherited = Parent != nullptr ? Parent->FindProperty(u"DisplayOrder") : Bo_ns::TVAQPropertyRef();
                LastParent = Parent;
            }
            if (!Inherited.IsValid())
                return Expected;
            Found = Inherited;
        }
        Bo_ns::TVAQPropertyData Value;
        Found->GetValue(Value);
        return Value.AsUInt32();
    };
    auto SortRun = [&](size_t First, size_t End) {
        std::vector<std::pair<uint32_t, size_t>> Keys;
        for (size_t At = First; At < End; ++At)
            Keys.emplace_back(OrderOf(SignalOfRow(Rows[At].GetEditObject()).Channel, uint32_t(At - First + 1)), At);
        std::stable_sort(Keys.begin(), Keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        std::vector<TListObject> Sorted;
        for (const auto& Key : Keys)
            Sorted.push_back(std::move(Rows[Key.second]));
        for (size_t At = First; At < End; ++At)
            Rows[At] = std::move(Sorted[At - First]);
    };
    size_t RunStart = 0;
    bool InRun = false;
    bool OutOfOrder = false;
    TRunKey Key;
    auto EndRun = [&](size_t End) {
        if (InRun && OutOfOrder)
            SortRun(RunStart, End);
        InRun = false;
        OutOfOrder = false;
    };
    for (size_t At = 0; At < Rows.size(); ++At) {
        const auto [Channel, Node] = SignalOfRow(Rows[At].GetEditObject());
        if (Channel == nullptr) {
            EndRun(At);
            continue;
        }
        TIOUnit* Unit = Channel->GetOwnerUnit();
        // A row of this fill knows its direction from the listing, which tells it by the same test.
        const bool Output = Node != nullptr
                                ? Node->BrowseData[TIOUnitSignalNode::KindWord] == TIOUnitSignalNode::OutputChannelKind
                                : Channel->IsOutputChannel();
        const TRunKey Here{Unit != nullptr ? Unit->GetUnitBlockID() : 0u, Output};
        if (!InRun || Here.Unit != Key.Unit || Here.Output != Key.Output) {
            EndRun(At);
            InRun = true;
            RunStart = At;
            Key = Here;
        }
        const uint32_t Expected = uint32_t(At - RunStart + 1);
        if (OrderOf(Channel, Expected) != Expected)
            OutOfOrder = true;
    }
    EndRun(Rows.size());
}

} // namespace Pxd_ns
