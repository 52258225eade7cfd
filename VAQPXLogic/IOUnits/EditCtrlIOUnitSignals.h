// TVAQEditCtrlIOUnitSignals: the signal list of the I/O configuration, one row per audio channel and logic port of the
// context unit or device, whose texts worker jobs fill in; in-place label and stereo edits, source drops, mute logics,
// stream subscriptions and the jump to a signal's source.
#pragma once

#include "Shared/Services/VAQJobQueue.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/Nodes/CtrlIOUnitBrowseData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vaqsvc_threads {
class IVAQServiceThreads;
}
namespace Vaqapp {
class IVAQAppService;
}

namespace Pxd_ns {

class TIOChannel;
class TIOLogic;

inline constexpr uint32_t EditCtrlIOUnitSignalsKind = 0x01120061;
// The fader channels controller, whose adds and deletes rebuild the list.
inline constexpr uint32_t EditControllerFaderChsKind = 0x01120021;
// Posted to the controller's own window: opens the in-place editor of the first selected row in the lParam column.
inline constexpr UINT VAQ_WM_IOSIG_EDIT_CELL = WM_USER + 0x138;

// The row states of a signal node (kept in its CallbackData).
enum : uint32_t { sigNotQueued = 0, sigQueued = 1, sigFilling = 2, sigDone = 3 };

class TVAQEditCtrlIOUnitSignals;

// A row of the signal list: a browser row of kind 4 whose browse word 1 tells the kind of signal, so that a channel
// and a logic port with the same block id are never taken for one another.
class TIOUnitSignalNode : public Px_ctrls::TCtrlIOUnitBrowseData {
public:
    static constexpr size_t KindWord = 1;
    // The kind word of an output channel (the list tag the signal listing gives it).
    static constexpr uint32_t OutputChannelKind = 0x80000001;
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
};

// The job that fills one row.
class TInitNodeJob : public Vaqsvc_threads::TQueuedJob {
public:
    // Moves the node from "not queued" to "queued".
    TInitNodeJob(Vaqsvc_threads::IJobQueue* Queue, Px_ctrls::TCtrlIOUnitBrowseData* Node,
                 TVAQEditCtrlIOUnitSignals* Controller);
    // Fills the node; any exception is logged and leaves the node done.
    void DoTheWork() override;
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("TInitNodeJob"); }
    Px_ctrls::TCtrlIOUnitBrowseData* Node() const noexcept { return FNode; }

private:
    Px_ctrls::TCtrlIOUnitBrowseData* FNode;
    TVAQEditCtrlIOUnitSignals* FController;
};

class TVAQEditCtrlIOUnitSignals : public TVAQEditCtrlOUnitBase, public EC_ns::IVSTInplaceEdit {
public:
    // The columns: Tag (hidden), Original Label, Label, Stereo, Info, Source, Mute.
    enum : int32_t { colTag, colOrgLabel, colLabel, colStereo, colInfo, colSource, colMute, colCount };
    static constexpr int32_t HeaderHeight = 17;
    static constexpr uint32_t TreeColor = 12836838;
    static constexpr int32_t LabelMaxLength = 16;
    // The pictures: the link mark first, then the four flank marks.
    static constexpr int32_t LinkIconIndex = 0;
    static constexpr int32_t FlankImageBase = 1;

    TVAQEditCtrlIOUnitSignals(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Waits for the jobs of the rows, tells the pickers twice that the list goes, and lets go of the threads
    // service.
    ~TVAQEditCtrlIOUnitSignals() override;

    uint32_t GetControllerKind() override { return EditCtrlIOUnitSignalsKind; }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;

    // ---- the signals
    // A new filter rebuilds the rows (not while off).
    void SetSignalFilter(uint32_t Value);
    uint32_t GetSignalFilter() const noexcept { return FSignalFilter; }
    // Cancels the jobs of the rows and waits for the running ones.
    void CancelInitJobs();
    // Fills one node: on a worker thread by its job, on the GUI thread by a query that needs its texts.
    void LateInitObject(Px_ctrls::TCtrlIOUnitBrowseData* Node);
    uint32_t GetInitBundle() const noexcept { return FInitBundle.load(); }
    // The node of a row, or null.
    Px_ctrls::TCtrlIOUnitBrowseData* NodeAt(int32_t Row) const;
    // The state of a node (sigNotQueued .. sigDone).
    static uint32_t NodeState(const Px_ctrls::TCtrlIOUnitBrowseData& Node);
    // The signal the node stands for as it is in the model now (found again by its address), or null.
    Bo_ns::IVAQEditObject* FindSignal(const Px_ctrls::TCtrlIOUnitBrowseData& Node);
    // The row image of the Info column: the link mark, a flank mark, or -1.
    int32_t GetSignalImage(Bo_ns::IVAQEditObject* Row, int32_t Column);
    // The pictures of the tree, by index.
    static std::vector<EC_ns::TECTreePicture> SignalPictures();
    // The header set-up with a context object or without one.
    static EC_ns::TECTreeLayout HeaderLayout(bool WithContext);

    // The application setting "AutoSelectNext" as the host reads it (unset: 0).
    std::function<int32_t()> OnGetAutoSelectNext;
    // Fired with the selected list when the first selected row is asked by the multi-select hook.
    std::function<void(TVAQEditCtrlIOUnitSignals* Sender, Bo_ns::TObjectsList& Selected)> OnMultiSelect;
    // The multi-select hook of the view.
    void DoMultiSelect(Bo_ns::IVAQEditObject* Row);
    // A row's text was renewed: a done node is filled again by a new job.
    void UpdateRowText(int32_t Row) override;

    // ---- IVSTInplaceEdit
    bool DoEditing(int32_t Row, int32_t Column) override;
    EC_ns::TECInplaceEditor DoCreateEditor(int32_t Row, int32_t Column) override;
    void DoEditChanged(int32_t Row, int32_t Column, const EC_ns::TECInplaceResult& Result) override;

    // ---- framework
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override { return GetSignalImage(Row, Column); }
    uint32_t GetObjectTag(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    uint32_t GetRowState(int32_t Row) override;
    void DoRowDblClick(int32_t Row, int32_t Column) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // Whether the drag object can be dropped here; sets its action (175, 176 or 179) when accepted.
    bool AcceptDragObject(EC_ns::TVAQEditCtrlDragObject* DragObject);
    Bo_ns::IBOBaseVector* GetSortableContainerOf(const Bo_ns::TListObject& Row) override { return nullptr; }
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    UnicodeString GetElementName() override { return u"IOUnit Signal"; }
    // Sorts each run of channel rows of one unit and direction that is out of its "DisplayOrder".
    void Sort(Bo_ns::TObjectsList& Rows) override;

protected:
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void DoInitOptions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                     EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    Bo_ns::IVAQEditObject* SetOneProperty(const Bo_ns::TListObject& Row, const UnicodeString& Name,
                                          const Bo_ns::TVAQPropertyData& Value,
                                          const UnicodeString& ValueText) override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    // The drop of a source (175, 176, 179) runs its action under a GUI lock; others go to the base.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // A signal row stands for its signal.
    Bo_ns::IBlockObject* CastToBlockObject(const Bo_ns::TListObject* Row, int32_t ActionID) override;

    // Fills the rows of the context (only with a context device).
    void OnFillObjectsList(Bo_ns::TObjectsList& List);

private:
    friend class TInitNodeJob;

    // The job queue of the threads service, or null.
    Vaqsvc_threads::IJobQueue* Queue() const;
    // Pushes a job for the node under the controller's bundle; false when the queue took none.
    bool PushInitJob(Px_ctrls::TCtrlIOUnitBrowseData* Node);
    // Pushes the jobs made for the nodes of a fill under the controller's bundle in one go and empties the list; the
    // nodes of jobs the queue refused wait for the GUI thread.
    void PushInitJobs(std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs);
    // Deletes jobs that were never pushed and empties the list; their nodes wait for the GUI thread.
    void DropInitJobs(std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs) noexcept;
    // Fills the node's texts from the signal (the node is in state "filling").
    void FillNode(Px_ctrls::TCtrlIOUnitBrowseData& Node);
    void FillChannelNode(Px_ctrls::TCtrlIOUnitBrowseData& Node, TIOChannel& Channel);
    void FillLogicNode(Px_ctrls::TCtrlIOUnitBrowseData& Node, TIOLogic& Logic);
    // The texts read on the GUI thread only: the source (text 4), a channel's mute mark (5) and a logic's own label
    // (2); a worker marks them for the GUI thread instead.
    void SetSourceText(Px_ctrls::TCtrlIOUnitBrowseData& Node, Bo_ns::IVAQEditObject& Signal);
    // Cancels the jobs and retires the nodes of the last fill.
    void ReleaseNodes();
    void ApplyHeader();
    void ApplyLayout(const EC_ns::TECTreeLayout& Layout);

    // The signal of a row: a node's signal found again, else the row's object when it is a signal.
    Bo_ns::IVAQEditObject* SignalOf(Bo_ns::IVAQEditObject* Row);
    TIOChannel* ChannelOf(Bo_ns::IVAQEditObject* Row);
    TIOLogic* LogicOf(Bo_ns::IVAQEditObject* Row);
    // The target row of a drag: its only hit row, else the first selected row.
    Bo_ns::IVAQEditObject* DragTarget(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // The stereo choices of the channel ("Mono", and "Stereo" when it is or can become stereo).
    std::vector<UnicodeString> StereoChoices(TIOChannel& Channel);
    bool IsPartnerFree(TIOChannel& Channel);
    bool HasFormatOption(TIOChannel& Channel);

    // ---- actions (EditCtrlIOUnitSignalsActions.cpp)
    bool DoSetOutAudioSource(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoSetLogicSource(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoChangeStereo(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoSetMuteLogic(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoSetStreamSubscription(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoShowSource(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // The rows of a drop: the hit rows or the selected rows, as each action chooses.
    std::vector<Bo_ns::IVAQEditObject*> HitRows(EC_ns::TVAQEditCtrlDragObject* DragObject);
    std::vector<Bo_ns::IVAQEditObject*> SelectedRows();
    // Queues the rows for the view and names them in the objects-changed event.
    void MarkChanged(const std::vector<int32_t>& Rows);
    int32_t GetRunningActionForNotice() const noexcept { return FNoticeAction; }
    // Rebuilds the rows keeping the selection (under a GUI lock).
    void RebuildKeepingSelection();

    uint32_t FSignalFilter = 0;
    Vaqapp::IVAQAppService* FThreadsService = nullptr;
    Vaqsvc_threads::IVAQServiceThreads* FThreads = nullptr;
    std::atomic<uint32_t> FInitBundle{0};
    // The nodes of the rows (the rows refer to them); freed only after their jobs were cancelled and waited for.
    std::vector<std::unique_ptr<Px_ctrls::TCtrlIOUnitBrowseData>> FNodes;
    // The nodes of earlier fills: the framework's lists of kept and reselected rows may still refer to them while
    // a rebuild runs or the GUI is locked; they go at the next fill outside a GUI lock.
    std::vector<std::unique_ptr<Px_ctrls::TCtrlIOUnitBrowseData>> FRetired;
    // The device whose signals the nodes name.
    IBaseDevice* FNodeDevice = nullptr;
    bool FHeaderWithContext = false;
    // The action whose changed rows are announced.
    int32_t FNoticeAction = 0;
};

} // namespace Pxd_ns
