// The live logic states of a monitor set: requests, reports, the sampled history and its step graph.
#include "VAQPXLogic/Logic/LogicMonitorStates.h"

#include <cmath>

namespace Pxd_ns {

using Vaqcslib_ns::VAQCANBlock;

TEditControllerLogicMonitorSetData::TEditControllerLogicMonitorSetData() {
    Points.reserve(MaxGraphPoints + 2);
}

TEditControllerLogicMonitorSetData::~TEditControllerLogicMonitorSetData() {
    CloseConnections();
}

void TEditControllerLogicMonitorSetData::CloseConnections() {
    // Each connection withdraws its queued main-thread calls when it is destroyed.
    for (auto& [DeviceID, Connection] : Connections) {
        Connection->OnNewMessage = nullptr;
        Connection->OnOpened = nullptr;
        Connection->Close();
        Connection.reset();
    }
    Connections.clear();
    Opening.clear();
    Waiting.clear();
}

VAQCANBlock TEditControllerLogicMonitorSetData::RequestFor(uint32_t Value) {
    VAQCANBlock Block;
    Block.ID = (Value >> 24) != 0 ? LogicStateBlockID : LogicStateLocalBlockID;
    Block.Len = 2;
    Block.Data[0] = uint8_t(Value >> 8);
    Block.Data[1] = uint8_t(Value);
    return Block;
}

bool TEditControllerLogicMonitorSetData::ReportKey(uint32_t DeviceID, const VAQCANBlock& Block, uint32_t& Key) {
    if (Block.Len < 3)
        return false;
    const uint32_t Low = uint32_t(Block.Data[0]) << 8 | Block.Data[1];
    if (Block.ID == LogicStateBlockID)
        Key = (DeviceID << 24) + Low;
    else if (Block.ID == LogicStateLocalBlockID)
        Key = Low;
    else
        return false;
    return true;
}

uint8_t TEditControllerLogicMonitorSetData::GetState(uint32_t Value) const {
    const auto Found = States.find(Value);
    return Found != States.end() ? Found->second : LogicStateUnknown;
}

bool TEditControllerLogicMonitorSetData::UpdateState(uint32_t Key, uint8_t State) {
    if (!History.contains(Key))
        return false;
    const auto [Entry, Added] = States.try_emplace(Key, State);
    if (Added || Entry->second == State)
        return false;
    Entry->second = State;
    return true;
}

void TEditControllerLogicMonitorSetData::AddSample(uint32_t Value, double Time) {
    const auto Found = History.find(Value);
    if (Found == History.end())
        return;
    TSamples& Samples = Found->second;
    if (Samples.size() > HistoryLimit)
        while (Samples.size() > HistoryKept)
            Samples.erase(Samples.begin());
    const uint8_t State = GetState(Value);
    Samples[Time] = State;
    Samples[0.0] = State;
}

uint8_t TEditControllerLogicMonitorSetData::BuildGraph(uint32_t Value, const Platform::TRect& Cell, double LastSample,
                                                       std::vector<Platform::TPoint>& Out) const {
    Out.clear();
    const auto Found = History.find(Value);
    if (Found == History.end())
        return LogicStateUnknown;
    const int32_t Width = Cell.right - Cell.left;
    const int32_t Height = Cell.bottom - Cell.top;
    const double Start = LastSample - double(Width - 1) * SampleIntervalMs;
    const int32_t High = int32_t(std::trunc(double(Cell.bottom) - 0.8 * double(Height)));
    uint8_t Last = LogicStateUnknown;
    Out.push_back({Cell.left, Cell.bottom});
    // The samples older than the cell's left edge are stepped over at once.
    const TSamples& Samples = Found->second;
    for (auto Entry = Samples.lower_bound(Start); Entry != Samples.end(); ++Entry) {
        const auto& [Time, State] = *Entry;
        // Two points per step and the three closing points must fit the buffer of MaxGraphPoints + 2.
        if (Out.size() + 2 + 3 > MaxGraphPoints + 2)
            break;
        if (Time == 0.0)
            continue;
        Last = State;
        const int32_t X = int32_t(std::trunc(double(Cell.left) + 0.5 + (Time - Start) / SampleIntervalMs));
        const int32_t Y = State == LogicStateOn ? High : Cell.bottom;
        Out.push_back({X, Out.back().y});
        Out.push_back({X, Y});
    }
    Out.push_back({Cell.right, Out.back().y});
    Out.push_back({Cell.right, Cell.bottom});
    Out.push_back({Cell.left, Cell.bottom});
    return Last;
}

} // namespace Pxd_ns
