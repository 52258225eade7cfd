// TEditControllerLogicMonitorSet: the logic ids of one logic monitor set, filled by drops and pastes of logic ids,
// with the live state of each on the running consoles, its sampled history drawn as a graph, and one protocol line
// per change.
#pragma once

#include "Platform/DateTime.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vaqcslib_ns {
struct VAQCANBlock;
}

namespace VaqNetDevice_ns {
class TVaqNetDeviceConnection;
}

namespace Vaqsvc_threads {
class IJobQueue;
}

namespace Pxd_ns {

class TLogicID;
class TEditControllerLogicMonitorSetData;

class TEditControllerLogicMonitorSet : public EC_ns::TVAQEditControllerBlockValue, public EC_ns::IVAQLogicTreeDest {
public:
    static constexpr uint32_t Kind = 0x01120060;
    // Opens the logic sources window for a new logic id of the set.
    static constexpr int32_t ecaSourceAdd = 100;
    // The most logic ids a set monitors.
    static constexpr int32_t IDLimit = 250;
    // The devices' port of the state requests.
    static constexpr uint16_t DefaultDevicePort = 3008;
    // The sampling timer of the controller's message window.
    static constexpr UINT_PTR SampleTimerID = 1;
    static constexpr UINT SampleTimerMs = 20;
    // The protocol line's date-time form.
    static constexpr const char16_t* LogTimeForm = u"yyyy-mm-dd hh:nn:ss.zzz";

    using TLogTextEvent = std::function<void(void* Sender, const UnicodeString& Text)>;
    using TWallClock = std::function<Platform::TDateTime()>;

    TEditControllerLogicMonitorSet(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Stops the monitor (every connection closed and freed) before the run-time record goes; the timer and the
    // device-list message go with it.
    ~TEditControllerLogicMonitorSet() override;

    uint32_t GetControllerKind() override { return Kind; }
    // IVAQLogicTreeDest under its id, else the framework's answer.
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    UnicodeString GetTypeCaption() override { return UnicodeString(); }
    UnicodeString GetElementName() override { return u"Logic Monitor Set"; }
    // 1, 100: a context below 250 ids; 4: that and a clipboard of logic ids; 7: a context and a selection; 52
    // always; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the position from 1, 1 the logic id's text naming its device, 2 and 3 its state ("?" before a report).
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 3: the history graph and the cursor line instead of the text.
    void DrawCellText(Bo_ns::IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                      const UnicodeString& Text, const Platform::TRect& Cell, bool& DefaultDraw) override;
    // One logic id, not from this view, not monitored yet; onto no row only while Add is enabled.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    Bo_ns::IUndoManager* GetUndoManager() override;

    // Sends the application 1128 with the drag object of 100 and the placeholder logic id.
    void OnSourceSelect(Platform::TCustomAction* Sender);
    // The placeholder logic id (owned by the set, flag word 8), made on demand while there is a context.
    ILogicID* GetLogicIDDest() override;

    // ---- the live states
    // Stops, then requests the state of each of the first Count logic ids in row order, one connection per
    // discovered device; the requests of a device go out once its connection is open.
    void StartMonitoring(int32_t Count);
    // Closes every connection, forgets the history and the names (the states stay), frees the placeholder.
    void StopMonitoring();
    // One waiting block of the connection as a state report.
    void OnDeviceMessage(VaqNetDevice_ns::TVaqNetDeviceConnection* Connection);
    void OnStateReport(uint32_t DeviceID, const Vaqcslib_ns::VAQCANBlock& Block);
    bool UpdateState(uint32_t Key, uint8_t State);
    // 0, 1, or 2 before a report.
    uint8_t GetState(uint32_t Value) const;
    // A sample of every listed logic id at the time (ms of the message clock); the view is refreshed.
    void AddSample(double Time);
    void OnTimerTick();
    // Whether a listed logic id's device was found or lost since its connection was made, or its connection did
    // not connect while the device is listed.
    bool DevicesChanged();
    void SetBeepOnChange(bool On) noexcept { FBeepOnChange = On; }
    // Switches the sampling timer on or off.
    void SetScrollByTime(bool On);
    bool GetScrollByTime() const noexcept { return FTimerOn; }
    void SetCursorX(int32_t X);

    // The devices' port (tests start their fake devices elsewhere).
    void SetDevicePort(uint16_t Port) noexcept { FDevicePort = Port; }
    // The job queue the connections open on (null: the threads service's).
    void SetJobQueue(Vaqsvc_threads::IJobQueue* Queue) noexcept { FJobQueue = Queue; }
    // The wall clock of the protocol lines (empty: the platform's).
    void SetWallClock(TWallClock Clock) { FWallClock = std::move(Clock); }
    const TEditControllerLogicMonitorSetData& GetData() const noexcept { return *FData; }
    double GetLastSampleTime() const noexcept { return FLastSampleTime; }
    uint32_t GetProjectID() const noexcept { return FProjectID; }
    int32_t GetCursorX() const noexcept { return FCursorX; }

    // Receives the protocol lines "<date-time> <logic id> changed to <state byte>".
    TLogTextEvent OnLogText;

protected:
    // A monitor set selected in the master gives its logic ids.
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    // Stops the monitor; every context set rebuilds the list.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void BindUndoManager() override;
    // The logic ids, then the project id and the monitor's start.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void DoInitOptions() override;
    void RegisterActions() override;
    bool CanPaste() override;
    // Replaces the logic id of the row dropped on, or appends one, in one undo step; the monitor restarts.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // Mode 0 asks for device discovery, any other mode lets go of it.
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    // A paste or removal restarts the monitor over the whole set.
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;
    // The sampling timer and the device-list change message.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

private:
    TLogicID* LogicIDAt(int32_t Row) const;
    // The one logic id the drag carries, or null.
    static TLogicID* DraggedLogicID(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // The connection's open told its outcome: the waiting requests go out.
    void OnConnectionOpened(VaqNetDevice_ns::TVaqNetDeviceConnection* Connection);
    void FreePlaceholder();

    std::unique_ptr<TEditControllerLogicMonitorSetData> FData;
    std::unique_ptr<TLogicID> FPlaceholder;
    Bo_ns::IUndoManager* FProjectUndo = nullptr;
    TWallClock FWallClock;
    Vaqsvc_threads::IJobQueue* FJobQueue = nullptr;
    double FLastSampleTime = 0;
    uint32_t FProjectID = 0;
    int32_t FCursorX = 0;
    uint16_t FDevicePort = DefaultDevicePort;
    bool FBeepOnChange = false;
    bool FTimerOn = false;
    bool FInTick = false;
};

} // namespace Pxd_ns
