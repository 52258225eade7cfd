// TEditControllerLogicMonitorSetData: the run-time record of a monitor set's live logic states: the connections to
// the devices and the requests waiting for them, the reported states, the sampled history and the graph it draws.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQClientComponent/DeviceInfos.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Pxd_ns {

// A logic id's state: off, on, or not reported yet.
enum : uint8_t { LogicStateOff = 0, LogicStateOn = 1, LogicStateUnknown = 2 };

// The block of a logic state request and report of a device, and of the local logic (device id 0).
inline constexpr uint32_t LogicStateBlockID = 0x110E0000;
inline constexpr uint32_t LogicStateLocalBlockID = 0x01F30000;

class TEditControllerLogicMonitorSetData {
public:
    // One sample (one pixel of the graph) every this many milliseconds of the message clock.
    static constexpr double SampleIntervalMs = 20;
    // A history above this many entries is cut to HistoryKept, oldest first, before the next sample.
    static constexpr size_t HistoryLimit = 1000;
    static constexpr size_t HistoryKept = 900;
    // The graph walks at most this many points, into a buffer of MaxGraphPoints + 2.
    static constexpr size_t MaxGraphPoints = 2000;

    // Samples by time in ms; the entry at 0.0 holds the latest state and sorts first.
    using TSamples = std::map<double, uint8_t>;

    TEditControllerLogicMonitorSetData();
    // Closes and frees every connection before anything else goes: none can deliver into a record being freed.
    ~TEditControllerLogicMonitorSetData();
    TEditControllerLogicMonitorSetData(const TEditControllerLogicMonitorSetData&) = delete;
    TEditControllerLogicMonitorSetData& operator=(const TEditControllerLogicMonitorSetData&) = delete;

    // Closes and frees every connection and forgets the requests waiting for them.
    void CloseConnections();
    // The request for a logic id value: block 0x110E0000 (0x01F30000 for device 0) with its two low bytes.
    static Vaqcslib_ns::VAQCANBlock RequestFor(uint32_t Value);
    // The logic id value a report from the device names; false for another block id and for fewer than three data
    // bytes (the state byte would be padding).
    static bool ReportKey(uint32_t DeviceID, const Vaqcslib_ns::VAQCANBlock& Block, uint32_t& Key);
    // The reported state of the value, or LogicStateUnknown.
    uint8_t GetState(uint32_t Value) const;
    // Records a report of a monitored value: true only when it changes a state reported before.
    bool UpdateState(uint32_t Key, uint8_t State);
    // Adds the value's current state at the time (and as its latest state), cutting a long history first.
    void AddSample(uint32_t Value, double Time);
    // The step graph of the value in the cell whose right edge is the last sample's time, into Points (P0, the
    // steps, the right edge, P0); answers the last state walked (LogicStateUnknown for none). Points keeps its
    // buffer from call to call.
    uint8_t BuildGraph(uint32_t Value, const Platform::TRect& Cell, double LastSample,
                       std::vector<Platform::TPoint>& Points) const;

    std::map<uint32_t, TSamples> History;
    std::map<uint32_t, uint8_t> States;
    std::map<uint32_t, UnicodeString> Names;
    // One connection per device id; Opening holds the devices whose open has not told its outcome yet, Waiting
    // their requests in row order.
    std::map<uint32_t, std::unique_ptr<VaqNetDevice_ns::TVaqNetDeviceConnection>> Connections;
    std::set<uint32_t> Opening;
    std::map<uint32_t, std::vector<Vaqcslib_ns::VAQCANBlock>> Waiting;
    VaqNetDevice_ns::TVAQNet_DeviceInfosAppClient DiscoveryClient;
    // The graph's point buffer, reused by every cell.
    std::vector<Platform::TPoint> Points;
};

} // namespace Pxd_ns
