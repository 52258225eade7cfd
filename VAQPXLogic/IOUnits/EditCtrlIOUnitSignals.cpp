// TVAQEditCtrlIOUnitSignals: construction and destruction, the rows and their worker jobs, the header, cell texts
// and pictures, in-place editing and the framework hooks.
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"

#include "Platform/Exception.h"
#include "Platform/Threads.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/SignalPictures.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlDragObject;
using Px_ctrls::TCtrlIOUnitBrowseData;

namespace {

constexpr uint32_t kLateInitLog = 0x400004;
// Looks at a node another thread fills before sleeping on it (a pause each, some tens of microseconds in all).
constexpr int kFillSpins = 512;
constexpr uint32_t kJobError = 0x2002;
// The list tags the signal listing gives a channel, an input logic and an output logic.
constexpr uint32_t kTagOutputChannel = TIOUnitSignalNode::OutputChannelKind;
constexpr uint32_t kTagInputChannel = 0x40000001;
constexpr uint32_t kTagInputLogic = 0x40000002;
// Browse word 1 of a node: what kind of signal it names (its list tag).
constexpr size_t kKindWord = TIOUnitSignalNode::KindWord;
// Browse word 2 of a node: 1 while its source and mute texts wait for the GUI thread. Audio and logic ids name their
// source on the editing thread only (their texts are cached in them), and a channel's source and mute logics live in
// the output routings of the device's audio, which the GUI thread adds and deletes without the unit list's lock that
// a worker holds: a worker leaves both texts to the GUI thread.
constexpr size_t kSourcePendingWord = 2;
// The jobs of a fill pushed into the queue at once.
constexpr size_t kJobsPerPush = 64;

// The node's state word, shared between the GUI thread and the workers.
std::atomic_ref<uint32_t> StateOf(TCtrlIOUnitBrowseData& Node) {
    return std::atomic_ref<uint32_t>(Node.CallbackData);
}

// Column to node text: -1 for the Info column.
int32_t TextOfColumn(int32_t Column) {
    static constexpr int32_t Map[] = {0, 1, 2, 3, -1, 4, 5};
    return Column >= 0 && Column < 7 ? Map[Column] : -1;
}

// The device's I/O configuration.
IIOConfig* ConfigOf(IBaseDevice* Device) {
    IBlockObject* Config = nullptr;
    if (auto* Base = dynamic_cast<TBaseDevice*>(Device))
        Config = Base->GetIOConfig();
    else if (auto* Object = dynamic_cast<IPXObject*>(Device); Object != nullptr && Object->AsBlockObject() != nullptr)
        Config = Object->AsBlockObject()->GetChildByID(TIOConfig::BlockID);
    return Config != nullptr ? dynamic_cast<IIOConfig*>(Config) : nullptr;
}

// Holds the device's unit list shared while a signal of it is read: as a unit walk of the program's devices (so
// that lookups meanwhile do not lock again), else through the device's lock.
class TUnitListReader {
public:
    explicit TUnitListReader(IBaseDevice* Device) {
        if (auto* Own = dynamic_cast<TBaseDevice*>(Device)) {
            FWalk.emplace(*Own);
            return;
        }
        FLock = Device != nullptr ? Device->GetIOUnitListLock() : nullptr;
        if (FLock != nullptr)
            FLock->LockShared("TVAQEditCtrlIOUnitSignals::LateInitObject");
    }
    ~TUnitListReader() {
        if (FLock != nullptr)
            FLock->UnlockShared();
    }
    TUnitListReader(const TUnitListReader&) = delete;
    TUnitListReader& operator=(const TUnitListReader&) = delete;

private:
    std::optional<TUnitWalk> FWalk;
    Vaqutil_ns::IVAQSyncObject* FLock = nullptr;
};

} // namespace

// ---- the rows

bool TIOUnitSignalNode::IsSame(IVAQEditObject* Other) {
    if (auto* Node = Other != nullptr ? dynamic_cast<TIOUnitSignalNode*>(Other) : nullptr)
        if (Node->BrowseData[KindWord] != BrowseData[KindWord])
            return false;
    return TCtrlIOUnitBrowseData::IsSame(Other);
}

Bo_ns::IVAQClass* TIOUnitSignalNode::Clone(uint8_t) {
    auto* Copy = new TIOUnitSignalNode();
    Copy->CopyPropertiesFrom(this);
    return static_cast<Bo_ns::IVAQClass*>(Copy);
}

// ---- the job

TInitNodeJob::TInitNodeJob(Vaqsvc_threads::IJobQueue* Queue, TCtrlIOUnitBrowseData* Node,
                           TVAQEditCtrlIOUnitSignals* Controller)
    : TQueuedJob(Queue), FNode(Node), FController(Controller) {
    uint32_t Expected = sigNotQueued;
    StateOf(*Node).compare_exchange_strong(Expected, sigQueued);
}

void TInitNodeJob::DoTheWork() {
    try {
        FController->LateInitObject(FNode);
    } catch (...) {
        // Nothing may leave a worker: the node is done with the texts filled so far.
        VAQLog(kJobError, u"TInitNodeJob::LateInitObject error (%s)",
               Platform::ExceptionText(std::current_exception()));
    }
}

// ---- construction

TVAQEditCtrlIOUnitSignals::TVAQEditCtrlIOUnitSignals(EC_ns::IVAQEC_Container* Container,
                                                     EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditCtrlOUnitBase(Container, Init) {
    SetActionSet(EnabledActions(), {54, 175, 176, 177, 178, 179, 180});
    // Rows may be moved by drag, although none has a container to move in.
    SetActionSet(EnabledActions(), {EC_ns::ecaMoveByDrag, EC_ns::ecaRename});
    SetActionSet(UndoActions(), {EC_ns::ecaRename, 175, 176, 177, 178, 179});
    if (Vaqapp::IVAQApp* App = EC_ns::GetECApplication()) {
        FThreadsService = App->QueryService(Vaqsvc_threads::IVAQServiceThreads::GetServiceID(), true);
        FThreads =
            FThreadsService != nullptr ? dynamic_cast<Vaqsvc_threads::IVAQServiceThreads*>(FThreadsService) : nullptr;
    }
}

TVAQEditCtrlIOUnitSignals::~TVAQEditCtrlIOUnitSignals() {
    // No job may outlive the rows it fills: the waiting ones go, the running ones end first.
    CancelInitJobs();
    Vaqapp::TPX5UnlinkRecord Record;
    Record.Target = this;
    EC_ns::SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 1);
    EC_ns::SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), 2);
    ClearObjectLists();
    FNodes.clear();
    FRetired.clear();
    if (FThreadsService != nullptr)
        if (Vaqapp::IVAQApp* App = EC_ns::GetECApplication())
            App->ReleaseService(FThreadsService, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
}

void* TVAQEditCtrlIOUnitSignals::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IVSTInplaceEdit::InterfaceID))
        return static_cast<EC_ns::IVSTInplaceEdit*>(this);
    return TVAQEditCtrlOUnitBase::GetInterface(InterfaceID);
}

Vaqsvc_threads::IJobQueue* TVAQEditCtrlIOUnitSignals::Queue() const {
    return FThreads != nullptr ? FThreads->GetJobQueue() : nullptr;
}

// ---- the signals

void TVAQEditCtrlIOUnitSignals::SetSignalFilter(uint32_t Value) {
    if (Value == FSignalFilter)
        return;
    FSignalFilter = Value;
    if (GetEditMode() != EC_ns::cmOff) {
        CancelInitJobs();
        UpdateObjectsList();
    }
}

void TVAQEditCtrlIOUnitSignals::CancelInitJobs() {
    const uint32_t Bundle = FInitBundle.exchange(0);
    if (Bundle != 0)
        if (Vaqsvc_threads::IJobQueue* Jobs = Queue())
            Jobs->CancelBundle(Bundle, 0, nullptr);
}

void TVAQEditCtrlIOUnitSignals::ReleaseNodes() {
    CancelInitJobs();
    if (!IsGUILocked())
        FRetired.clear();
    for (auto& Node : FNodes)
        FRetired.push_back(std::move(Node));
    FNodes.clear();
}

bool TVAQEditCtrlIOUnitSignals::PushInitJob(TCtrlIOUnitBrowseData* Node) {
    Vaqsvc_threads::IJobQueue* Jobs = Queue();
    if (Jobs == nullptr)
        return false;
    uint32_t Bundle = FInitBundle.load();
    if (Bundle == 0) {
        Bundle = Jobs->NewBundle();
        FInitBundle.store(Bundle);
    }
    auto* Job = new TInitNodeJob(Jobs, Node, this);
    if (!Jobs->Push(Job, Bundle)) {
        delete Job;
        return false;
    }
    return true;
}

void TVAQEditCtrlIOUnitSignals::PushInitJobs(std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs) {
    Vaqsvc_threads::IJobQueue* const Target = Jobs.empty() ? nullptr : Queue();
    const uint32_t Bundle = FInitBundle.load();
    if (Target == nullptr || Bundle == 0 || !Target->PushAll(Jobs, Bundle))
        DropInitJobs(Jobs);
    Jobs.clear();
}

void TVAQEditCtrlIOUnitSignals::DropInitJobs(std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs) noexcept {
    for (Vaqsvc_threads::IThreadedJob* Job : Jobs) {
        auto* Own = static_cast<TInitNodeJob*>(Job);
        StateOf(*Own->Node()).store(sigQueued);
        delete Own;
    }
    Jobs.clear();
}

uint32_t TVAQEditCtrlIOUnitSignals::NodeState(const TCtrlIOUnitBrowseData& Node) {
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(Node.CallbackData)).load();
}

TCtrlIOUnitBrowseData* TVAQEditCtrlIOUnitSignals::NodeAt(int32_t Row) const {
    IVAQEditObject* Object = GetObjectAt(Row);
    return Object != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Object) : nullptr;
}

void TVAQEditCtrlIOUnitSignals::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr)
        return;
    // The rows of the last fill are gone from the view already; their jobs end before their nodes.
    ReleaseNodes();
    OnFillObjectsList(List);
}

void TVAQEditCtrlIOUnitSignals::OnFillObjectsList(TObjectsList& List) {
    IBaseDevice* Device = GetContextDevice();
    IIOConfig* Config = ConfigOf(Device);
    if (Device == nullptr || Config == nullptr) {
        FNodeDevice = nullptr;
        return;
    }
    Vaqsvc_threads::IJobQueue* Jobs = Queue();
    FInitBundle.store(Jobs != nullptr ? Jobs->NewBundle() : 0);
    TObjectsList Signals(nullptr, u"TmpObjs");
    const std::unique_ptr<TBUnitItemIdent> Context = GetContextIdent();
    Config->ListPortSignals(Context->ToUnitAddr(), &Signals, FSignalFilter);
    const uint8_t DeviceID = static_cast<uint8_t>(Device->GetDeviceID());
    FNodes.reserve(Signals.size());
    // The nodes of the last fill by signal (unit, block id and kind), to be kept for the signals listed again. A
    // signal listed again mostly comes at the place it had, so the node there is tried first; the nodes are put into
    // a map only once a signal is not found so.
    auto KeyOf = [](uint16_t UnitID, uint16_t SignalID, uint32_t Kind) {
        return (uint64_t(Kind) << 32) | (uint64_t(UnitID) << 16) | SignalID;
    };
    auto KeyOfNode = [&](const TCtrlIOUnitBrowseData& Old) {
        return KeyOf(Old.ItemAddr.UnitID, Old.ItemAddr.PortOrItem, Old.BrowseData[kKindWord]);
    };
    const bool KeepEarlier = FNodeDevice == Device;
    std::unordered_map<uint64_t, std::unique_ptr<TCtrlIOUnitBrowseData>*> Earlier;
    bool EarlierMapped = false;
    auto TakeEarlier = [&](size_t At, uint64_t Key) -> std::unique_ptr<TCtrlIOUnitBrowseData> {
        if (!KeepEarlier)
            return nullptr;
        if (At < FRetired.size() && FRetired[At] && KeyOfNode(*FRetired[At]) == Key)
            return std::move(FRetired[At]);
        if (!EarlierMapped) {
            for (auto& Old : FRetired)
                if (Old)
                    Earlier.emplace(KeyOfNode(*Old), &Old);
            EarlierMapped = true;
        }
        // A node taken by its place since the map was made has left its entry empty.
        auto Found = Earlier.find(Key);
        if (Found == Earlier.end())
            return nullptr;
        std::unique_ptr<TCtrlIOUnitBrowseData> Node = std::move(*Found->second);
        Earlier.erase(Found);
        return Node;
    };
    FNodeDevice = Device;
    // The jobs of the rows go to the queue a few dozen at a time: the workers start on the first rows while the rest
    // are made, and are woken once per handful rather than once per row. Jobs not pushed when the fill fails go with
    // it, and their rows wait for the GUI thread.
    std::vector<Vaqsvc_threads::IThreadedJob*> Pending;
    Pending.reserve(kJobsPerPush);
    struct TDropPending {
        TVAQEditCtrlIOUnitSignals& Controller;
        std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs;
        ~TDropPending() { Controller.DropInitJobs(Jobs); }
    } DropPending{*this, Pending};
    const UnicodeString RowName(u"IOUnitSignal");
    IIOUnit* const ContextUnit = GetContextUnit();
    for (const TListObject& Entry : Signals) {
        auto* Object = Bo_ns::MemoCast<IPXObject>(Entry.GetEditObject());
        if (Object == nullptr)
            continue;
        IIOUnit* Unit = ContextUnit;
        if (Unit == nullptr)
            Unit = Object->GetIOUnit();
        const uint32_t SignalID = Object->AsBlockObject()->GetID();
        const TUnitItemAddr Addr(DeviceID, Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0,
                                 static_cast<uint16_t>(SignalID));
        // A signal listed before keeps its node, so that the rows kept and reselected across the rebuild are
        // found again; its texts are read anew.
        std::unique_ptr<TCtrlIOUnitBrowseData> Node =
            TakeEarlier(FNodes.size(), KeyOf(Addr.UnitID, Addr.PortOrItem, Entry.tag));
        // No job holds a node of the last fill any more (its bundle was cancelled and waited for): the state goes
        // back with a plain store, and the job made for the node below takes it on by its interlocked step.
        if (Node)
            StateOf(*Node).store(sigNotQueued, std::memory_order_relaxed);
        else
            Node = std::make_unique<TIOUnitSignalNode>();
        Node->RowKind = 4;
        Node->SetRefObject(Object);
        TUnitItemKey Key;
        Key.DeviceID = DeviceID;
        Key.UnitID = Addr.UnitID;
        Key.PortOrItem = static_cast<uint16_t>(SignalID);
        Node->SetKey(Key);
        Node->ItemAddr = Addr;
        Node->BrowseData[kKindWord] = Entry.tag;
        TCtrlIOUnitBrowseData* Raw = Node.get();
        FNodes.push_back(std::move(Node));
        List.push_back(TListObject(static_cast<IVAQEditObject*>(Raw), SignalID, RowName));
        if (Jobs == nullptr) {
            StateOf(*Raw).store(sigQueued);
            continue;
        }
        Pending.push_back(new TInitNodeJob(Jobs, Raw, this));
        if (Pending.size() == kJobsPerPush)
            PushInitJobs(Pending);
    }
    PushInitJobs(Pending);
}

IVAQEditObject* TVAQEditCtrlIOUnitSignals::FindSignal(const TCtrlIOUnitBrowseData& Node) {
    IBaseDevice* Device = FNodeDevice;
    IIOUnit* Unit = Device != nullptr ? Device->GetIOUnitByID(Node.ItemAddr.UnitID) : nullptr;
    // Asked for every row by the workers and the cell queries: the casts are remembered per kind of object.
    auto* Own = Bo_ns::MemoCast<TIOUnit>(Unit);
    if (Own == nullptr)
        return nullptr;
    const uint32_t Kind = Node.BrowseData[kKindWord];
    TPXObjectVec* List = Kind == kTagOutputChannel || Kind == kTagInputChannel ? Own->GetChannels()
                         : Kind == kTagInputLogic                              ? Own->GetGPIs()
                                                                               : Own->GetGPOs();
    return Bo_ns::MemoCast<IVAQEditObject>(List->GetByID(Node.ItemAddr.PortOrItem));
}

void TVAQEditCtrlIOUnitSignals::LateInitObject(TCtrlIOUnitBrowseData* Node) {
    if (Node == nullptr)
        return;
    std::atomic_ref<uint32_t> State = StateOf(*Node);
    uint32_t Old = sigQueued;
    const bool Won = State.compare_exchange_strong(Old, sigFilling);
    if (Won) {
        Old = sigQueued;
        State.notify_all();
    }
    VAQLog(kLateInitLog, u"LateInit UBD(%p) Thr(%u) OldState(%u), State(%u)", static_cast<const void*>(Node),
           static_cast<uint32_t>(Platform::GetCurrentThreadId()), Old, State.load());
    if (Won) {
        struct TDone {
            std::atomic_ref<uint32_t>& State;
            ~TDone() {
                State.store(sigDone);
                State.notify_all();
            }
        } Done{State};
        FillNode(*Node);
        return;
    }
    // Another thread fills the node: wait for it without running anything else meanwhile (a message handled
    // here could free the rows waited on). The filler always ends in "done" and never needs this thread. A fill
    // takes a few microseconds: the reader looks again for about as long before it sleeps on the state, whose
    // wake-up alone would take longer.
    for (int Spin = 0; Old == sigFilling && Spin < kFillSpins; ++Spin) {
        Vaqsvc_threads::SpinPause();
        Old = State.load();
    }
    while (Old == sigFilling) {
        State.wait(sigFilling);
        Old = State.load();
    }
}

void TVAQEditCtrlIOUnitSignals::FillNode(TCtrlIOUnitBrowseData& Node) {
    TUnitListReader Reading(FNodeDevice);
    IVAQEditObject* Signal = FindSignal(Node);
    if (auto* Channel = Bo_ns::MemoCast<TIOChannel>(Signal))
        FillChannelNode(Node, *Channel);
    else if (auto* Logic = Bo_ns::MemoCast<TIOLogic>(Signal))
        FillLogicNode(Node, *Logic);
}

void TVAQEditCtrlIOUnitSignals::FillChannelNode(TCtrlIOUnitBrowseData& Node, TIOChannel& Channel) {
    const bool Output = Channel.IsOutputChannel();
    Node.BrowseData[0] = Output ? 0 : 1;
    Node.Texts[1] = Channel.GetLabelText(true);
    Node.Texts[2] = Channel.GetName();
    const bool Stereo = Channel.GetAudioFormat() == 1;
    Node.Texts[3] = Stereo ? u"Stereo" : u"Mono";
    SetSourceText(Node, Channel);
    Node.Texts[6] = Channel.GetDeviceLink() != nullptr ? u"linked" : u"";
}

void TVAQEditCtrlIOUnitSignals::FillLogicNode(TCtrlIOUnitBrowseData& Node, TIOLogic& Logic) {
    const bool Output = dynamic_cast<TOutputLogic*>(&Logic) != nullptr;
    Node.BrowseData[0] = Output ? 0 : 1;
    Node.Texts[1] = Logic.GetLabelText(true);
    Node.Texts[2].clear();
    Node.Texts[3].clear();
    // The logic's "Label" is read through a function that writes the text into the property's own value, which
    // two threads reading it at once would both write: it is read with the source on the editing thread.
    SetSourceText(Node, Logic);
}

void TVAQEditCtrlIOUnitSignals::SetSourceText(TCtrlIOUnitBrowseData& Node, IVAQEditObject& Signal) {
    Node.Texts[4].clear();
    Node.Texts[5].clear();
    if (!Platform::IsMainThread()) {
        Node.BrowseData[kSourcePendingWord] = 1;
        return;
    }
    Node.BrowseData[kSourcePendingWord] = 0;
    if (auto* Channel = dynamic_cast<TIOChannel*>(&Signal)) {
        Node.Texts[4] = Channel->AsPropertyManager()->GetPropText(u"Source", nullptr, u"");
        // The mute logics of the channel's first routing (the second's for a stereo channel without a first).
        const bool Output = Channel->IsOutputChannel();
        IOutputRouting* Routing = Output ? Channel->GetOutputRouting(0) : nullptr;
        if (Routing == nullptr && Output && Channel->GetAudioFormat() == 1)
            Routing = Channel->GetOutputRouting(1);
        IPXObject* RoutingObject = Routing != nullptr ? Routing->GetRoutingPXObject() : nullptr;
        Bo_ns::IVAQPropertyManager* Props = RoutingObject != nullptr ? RoutingObject->AsPropertyManager() : nullptr;
        const bool Muted = Props != nullptr && Props->HasProperty(u"MuteLogics") &&
                           (Props->GetPropValue<uint32_t>(u"MuteLogics") & 0xFF) != 0;
        Node.Texts[5] = Muted ? u"*" : u"";
    } else if (auto* Logic = dynamic_cast<TIOLogic*>(&Signal)) {
        Node.Texts[2] = Logic->AsPropertyManager()->GetPropText(u"Label", nullptr, u"");
        if (dynamic_cast<TOutputLogic*>(Logic) != nullptr)
            if (TLogicID* Source = TLogicID::GetLogicIDProperty(Logic, u"Source");
                Source != nullptr && Source->IsAssigned())
                Node.Texts[4] = Source->GetText(Source->GetDevice() != Logic->GetDevice(), false, nullptr);
    }
}

void TVAQEditCtrlIOUnitSignals::UpdateRowText(int32_t Row) {
    TCtrlIOUnitBrowseData* Node = NodeAt(Row);
    if (Node == nullptr)
        return;
    std::atomic_ref<uint32_t> State = StateOf(*Node);
    const uint32_t Now = State.load();
    if (Now == sigQueued || Now == sigFilling)
        return;
    State.store(sigNotQueued);
    if (!PushInitJob(Node))
        State.store(sigQueued);
}

// ---- header and view

std::vector<EC_ns::TECTreePicture> TVAQEditCtrlIOUnitSignals::SignalPictures() {
    std::vector<EC_ns::TECTreePicture> Pictures;
    Pictures.push_back({u"LINK", SignalLinkPicture(), 0xFFFFFF});
    for (uint8_t Flank = 0; Flank < 4; ++Flank)
        Pictures.push_back({SignalFlankPictureNames[Flank], SignalFlankPicture(Flank), 0xFFFFFF});
    return Pictures;
}

EC_ns::TECTreeLayout TVAQEditCtrlIOUnitSignals::HeaderLayout(bool WithContext) {
    EC_ns::TECTreeLayout Layout;
    Layout.Color = TreeColor;
    if (!WithContext) {
        Layout.HeaderVisible = false;
        Layout.HeaderHeight = 1;
        return Layout;
    }
    struct TColumnDef {
        const char16_t* Caption;
        int32_t Width;
        bool Resizable, Visible, DropMark, AllowFocus;
    };
    static constexpr TColumnDef Columns[] = {
        {u"Tag", 30, false, false, false, true},  {u"Original Label", 100, true, true, false, true},
        {u"Label", 100, true, true, false, true}, {u"Stereo", 50, true, true, true, true},
        {u"Info", 30, true, true, true, true},    {u"Source", 100, true, true, false, true},
        {u"Mute", 100, true, true, false, false},
    };
    for (const TColumnDef& Def : Columns) {
        EC_ns::TECTreeColumn Column;
        Column.Caption = Def.Caption;
        Column.Width = Def.Width;
        Column.AllowClick = false;
        Column.Draggable = false;
        Column.Resizable = Def.Resizable;
        Column.Visible = Def.Visible;
        Column.DropMark = Def.DropMark;
        Column.AllowFocus = Def.AllowFocus;
        Layout.Columns.push_back(std::move(Column));
    }
    Layout.HeaderVisible = true;
    Layout.HeaderHeight = HeaderHeight;
    Layout.Editable = true;
    Layout.TreeLines = false;
    Layout.FullRowSelect = true;
    Layout.RightClickSelect = true;
    Layout.Pictures = SignalPictures();
    return Layout;
}

void TVAQEditCtrlIOUnitSignals::ApplyLayout(const EC_ns::TECTreeLayout& Layout) {
    EC_ns::TVisualizerBase* View = GetVisualizer();
    void* Found = View != nullptr ? View->GetViewInterface(EC_ns::IVAQTreeViewLayout::InterfaceID) : nullptr;
    if (Found != nullptr)
        static_cast<EC_ns::IVAQTreeViewLayout*>(Found)->ApplyLayout(Layout);
}

void TVAQEditCtrlIOUnitSignals::ApplyHeader() {
    FHeaderWithContext = GetContext() != nullptr;
    ApplyLayout(HeaderLayout(FHeaderWithContext));
}

bool TVAQEditCtrlIOUnitSignals::InitContext(TVAQEditControllerBase* Remote) {
    const bool Changed = TVAQEditCtrlOUnitBase::InitContext(Remote);
    if (Changed)
        ApplyHeader();
    if (Remote != nullptr)
        if (auto* Row = dynamic_cast<TCtrlIOUnitBrowseData*>(Remote->GetFirstSelected()))
            SetOption(EC_ns::ecoAutoSelect, Row->RowKind == 4);
    return Changed;
}

void TVAQEditCtrlIOUnitSignals::OnEditModeChange(int8_t NewMode, int8_t OldMode) {
    TVAQEditCtrlOUnitBase::OnEditModeChange(NewMode, OldMode);
    if (NewMode == EC_ns::cmOff)
        CancelInitJobs();
}

void TVAQEditCtrlIOUnitSignals::DoInitOptions() {
    TVAQEditCtrlOUnitBase::DoInitOptions();
    SetOption(EC_ns::ecoOwnReferences, true);
    SetOption(EC_ns::ecoAutoSelect, false);
    SetActionSet(OfferedActions(), {175, 176, 177, 178, 179});
}

// ---- texts, pictures, states

IVAQEditObject* TVAQEditCtrlIOUnitSignals::SignalOf(IVAQEditObject* Row) {
    if (Row == nullptr)
        return nullptr;
    if (auto* Node = dynamic_cast<TCtrlIOUnitBrowseData*>(Row))
        return Node->RowKind == 4 ? FindSignal(*Node) : nullptr;
    if (dynamic_cast<TIOChannel*>(Row) != nullptr || dynamic_cast<TIOLogic*>(Row) != nullptr)
        return Row;
    return nullptr;
}

TIOChannel* TVAQEditCtrlIOUnitSignals::ChannelOf(IVAQEditObject* Row) {
    IVAQEditObject* Signal = SignalOf(Row);
    return Signal != nullptr ? dynamic_cast<TIOChannel*>(Signal) : nullptr;
}

TIOLogic* TVAQEditCtrlIOUnitSignals::LogicOf(IVAQEditObject* Row) {
    IVAQEditObject* Signal = SignalOf(Row);
    return Signal != nullptr ? dynamic_cast<TIOLogic*>(Signal) : nullptr;
}

UnicodeString TVAQEditCtrlIOUnitSignals::GetCellText(IVAQEditObject* Row, int32_t Column) {
    if (auto* Node = Row != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Row) : nullptr) {
        const int32_t Text = TextOfColumn(Column);
        if (Text < 0)
            return {};
        LateInitObject(Node);
        const uint32_t Kind = Node->BrowseData[kKindWord];
        const bool LogicRow = Kind != kTagOutputChannel && Kind != kTagInputChannel;
        if ((Text == 4 || Text == 5 || (Text == 2 && LogicRow)) && Node->BrowseData[kSourcePendingWord] != 0) {
            // Done by a worker: the source, the mute state and a logic's own label are read here, on the GUI thread.
            if (IVAQEditObject* Signal = FindSignal(*Node))
                SetSourceText(*Node, *Signal);
            else
                Node->BrowseData[kSourcePendingWord] = 0;
        }
        return Node->Texts[size_t(Text)];
    }
    return TVAQEditCtrlOUnitBase::GetCellText(Row, Column);
}

int32_t TVAQEditCtrlIOUnitSignals::GetSignalImage(IVAQEditObject* Row, int32_t Column) {
    auto* Node = Row != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Row) : nullptr;
    if (Column != colInfo || Node == nullptr)
        return -1;
    LateInitObject(Node);
    int32_t Image = Node->Texts[6].empty() ? -1 : LinkIconIndex;
    if (auto* Logic = dynamic_cast<TOutputLogic*>(LogicOf(Row)))
        if (TLogicID* Source = TLogicID::GetLogicIDProperty(Logic, u"Source");
            Source != nullptr && Source->IsAssigned())
            Image = FlankImageBase + Source->GetFlank();
    return Image;
}

uint32_t TVAQEditCtrlIOUnitSignals::GetObjectTag(IVAQEditObject* Row, int32_t Column) {
    if (Column > 0)
        return 0;
    auto* Taggable = dynamic_cast<IVAQTaggableObject*>(SignalOf(Row));
    if (Taggable == nullptr || !Taggable->IsTaggableClass())
        return 0;
    Bo_ns::IObjectTag* Tag = Taggable->GetObjectTag(false);
    return Tag != nullptr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Tag)) : 0;
}

uint32_t TVAQEditCtrlIOUnitSignals::GetRowState(int32_t Row) {
    TCtrlIOUnitBrowseData* Node = NodeAt(Row);
    if (Node == nullptr)
        return 0;
    LateInitObject(Node);
    return Node->BrowseData[0];
}

void TVAQEditCtrlIOUnitSignals::DoMultiSelect(IVAQEditObject* Row) {
    std::vector<int32_t> Selected;
    GetSelectionIndices(Selected);
    if (Row != nullptr && !Selected.empty() && GetObjectAt(Selected.front()) == Row && OnMultiSelect)
        OnMultiSelect(this, GetSelectedList());
}

// ---- in-place editing

bool TVAQEditCtrlIOUnitSignals::IsPartnerFree(TIOChannel& Channel) {
    TIOUnit* Unit = Channel.GetOwnerUnit();
    const int32_t Index = Unit != nullptr ? Unit->IndexOfChannel(&Channel) : -1;
    if (Index < 0 || Channel.GetAudioFormat() != 0 || (Channel.GetFirstAudioNumber() & 1) != 0)
        return false;
    TIOChannel* Next = Unit->GetChannelAt(static_cast<uint32_t>(Index) + 1);
    return Next != nullptr && Next->GetAudioFormat() == 0 && Next->IsOutputChannel() == Channel.IsOutputChannel() &&
           (Next->GetFirstAudioNumber() & 0x7FFF) == (Channel.GetFirstAudioNumber() & 0x7FFF) + 1;
}

std::vector<UnicodeString> TVAQEditCtrlIOUnitSignals::StereoChoices(TIOChannel& Channel) {
    std::vector<UnicodeString> Choices{u"Mono"};
    if (Channel.GetAudioFormat() == 1 || IsPartnerFree(Channel))
        Choices.push_back(u"Stereo");
    return Choices;
}

bool TVAQEditCtrlIOUnitSignals::HasFormatOption(TIOChannel& Channel) {
    IPXHWDBPort* Port = GetHWDBPort();
    UnicodeString TypeName;
    if (Port == nullptr || !Port->GetListText(u"IOType", Channel.GetIOType(), TypeName))
        return false;
    // The options of the I/O type are the key terms of "IOTYPE_OPTIONS_<name>" (the define's name without its
    // namespace).
    if (const size_t Dot = TypeName.rfind(u'.'); Dot != std::u16string::npos)
        TypeName = UnicodeString(TypeName.substr(Dot + 1));
    std::vector<UnicodeString> Options;
    Port->GetKeyTermNames(UnicodeString(u"IOTYPE_OPTIONS_") + TypeName, Options);
    for (const UnicodeString& Option : Options)
        if (Option.UpperCase() == u"IO_OPTIONS.IOP_FORMAT")
            return true;
    return false;
}

bool TVAQEditCtrlIOUnitSignals::DoEditing(int32_t Row, int32_t Column) {
    if (Column == colLabel)
        return SignalOf(GetObjectAt(Row)) != nullptr;
    if (Column != colStereo)
        return false;
    TIOChannel* Channel = ChannelOf(GetObjectAt(Row));
    return Channel != nullptr && StereoChoices(*Channel).size() > 1 && HasFormatOption(*Channel);
}

EC_ns::TECInplaceEditor TVAQEditCtrlIOUnitSignals::DoCreateEditor(int32_t Row, int32_t Column) {
    EC_ns::TECInplaceEditor Editor;
    IVAQEditObject* Object = GetObjectAt(Row);
    if (Column == colLabel) {
        if (TIOChannel* Channel = ChannelOf(Object))
            Editor.Initial = Channel->GetName();
        else if (TIOLogic* Logic = LogicOf(Object))
            Editor.Initial = Logic->AsPropertyManager()->GetPropText(u"Label", nullptr, u"");
        else
            return Editor;
        Editor.Kind = EC_ns::TECInplaceEditor::iekText;
        Editor.MaxLength = LabelMaxLength;
    } else if (Column == colStereo) {
        TIOChannel* Channel = ChannelOf(Object);
        if (Channel == nullptr)
            return Editor;
        Editor.Kind = EC_ns::TECInplaceEditor::iekList;
        Editor.Items = {{u"Mono", 0}, {u"Stereo", 1}};
        Editor.Selected = Channel->GetAudioFormat() == 1 ? 1 : 0;
    }
    return Editor;
}

void TVAQEditCtrlIOUnitSignals::DoEditChanged(int32_t Row, int32_t Column, const EC_ns::TECInplaceResult& Result) {
    IVAQEditObject* Object = GetObjectAt(Row);
    if (Object == nullptr)
        return;
    if (Column == colLabel) {
        // The framework's rename, which ends in the label-edit hook.
        SelectIndex(Row);
        TVAQEditCtrlDragObject* Parameters = GetDragObject(EC_ns::ecaRename);
        Parameters->SetParameter(u"NewLabel", Result.Text);
        Parameters->SetParameter(u"Label", Result.Text);
        ExecuteAction(EC_ns::ecaRename, Parameters);
        Parameters->Reset();
    } else if (Column == colStereo) {
        TIOChannel* Channel = ChannelOf(Object);
        if (Channel == nullptr)
            return;
        TVAQEditCtrlDragObject* Parameters = GetDragObject(177);
        Parameters->ClearDragSrcObjs();
        Parameters->AddDragSrcObj(static_cast<IVAQEditObject*>(Channel));
        Parameters->SetParameter(u"StereoON", Result.Index == 1);
        ExecuteAction(177, Parameters);
        Parameters->Reset();
    }
}

bool TVAQEditCtrlIOUnitSignals::DoLabelEdit(IVAQEditObject* Row, const UnicodeString& Text,
                                            TVAQEditCtrlDragObject* Parameters) {
    if (TIOChannel* Channel = ChannelOf(Row)) {
        bool Fader = true;
        if (Parameters != nullptr && Parameters->HasProperty(u"ChangeFaderChannelName"))
            Fader = Parameters->GetParameter<bool>(u"ChangeFaderChannelName");
        return Channel->SetLabel(Text, Fader);
    }
    if (TIOLogic* Logic = LogicOf(Row))
        return Logic->GetOwnLabel().SetText(Text);
    return false;
}

Bo_ns::IVAQEditObject* TVAQEditCtrlIOUnitSignals::SetOneProperty(const TListObject& Row, const UnicodeString& Name,
                                                                 const Bo_ns::TVAQPropertyData& Value,
                                                                 const UnicodeString& ValueText) {
    IVAQEditObject* Done = TVAQEditCtrlOUnitBase::SetOneProperty(Row, Name, Value, ValueText);
    if (Done == nullptr)
        return Done;
    if (auto* Logic = dynamic_cast<TOutputLogic*>(LogicOf(Row.GetEditObject())))
        if (Name.UpperCase() == u"SOURCE")
            if (TLogicID* Source = TLogicID::GetLogicIDProperty(Logic, u"Source");
                Source != nullptr && Source->IsAssigned() && Source->GetStatus() != 1)
                Source->SetValue(0);
    return Done;
}

Bo_ns::IBlockObject* TVAQEditCtrlIOUnitSignals::CastToBlockObject(const TListObject* Row, int32_t ActionID) {
    IVAQEditObject* Signal = Row != nullptr ? SignalOf(Row->GetEditObject()) : nullptr;
    if (Signal != nullptr)
        return dynamic_cast<IBlockObject*>(Signal);
    return TVAQEditCtrlOUnitBase::CastToBlockObject(Row, ActionID);
}

// ---- messages

void TVAQEditCtrlIOUnitSignals::DoHandleECMsg(EC_ns::TECMessage& Message) {
    if (Message.Msg == VAQ_WM_IOSIG_EDIT_CELL) {
        const int32_t Column = static_cast<int32_t>(Message.LParam);
        std::vector<int32_t> Selected;
        GetSelectionIndices(Selected);
        const int32_t Row = Selected.empty() ? -1 : Selected.front();
        if (Row >= 0 && Column >= 0 && Column < colCount && DoEditing(Row, Column))
            if (EC_ns::TVisualizerBase* View = GetVisualizer())
                if (void* Found = View->GetViewInterface(EC_ns::IVAQTreeViewEditor::InterfaceID))
                    static_cast<EC_ns::IVAQTreeViewEditor*>(Found)->EditCell(Row, Column);
    }
    TVAQEditCtrlOUnitBase::DoHandleECMsg(Message);
}

} // namespace Pxd_ns
