// Fuzz target of a monitor set's state reports: the input is cut into blocks (device id, block id, length, data) that
// go through the report handling of a set of four monitored logic ids, with a sample after each; afterwards only
// monitored ids have states, each 0 or 1, and no history holds more than 1,001 entries.
#include "VAQPXLogic/Logic/LogicMonitorStates.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using Pxd_ns::TEditControllerLogicMonitorSetData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const uint32_t Monitored[4] = {0x02000101, 0x02000102, 0x00001234, 0xFF00FFFF};
    TEditControllerLogicMonitorSetData Record;
    for (uint32_t Value : Monitored)
        Record.History[Value][0.0] = Pxd_ns::LogicStateUnknown;
    double Time = 0;
    // A block: device id (1 byte), block id (4 bytes, big-endian), length (1 byte), then up to that many data bytes.
    for (size_t At = 0; At + 6 <= Size;) {
        Vaqcslib_ns::VAQCANBlock Block;
        const uint32_t DeviceID = Data[At];
        Block.ID = uint32_t(Data[At + 1]) << 24 | uint32_t(Data[At + 2]) << 16 | uint32_t(Data[At + 3]) << 8 |
                   uint32_t(Data[At + 4]);
        Block.Len = Data[At + 5];
        At += 6;
        const size_t Taken = std::min<size_t>(Block.Len, Size - At);
        if (Taken > 0)
            std::memcpy(Block.Data, Data + At, Taken);
        At += Taken;
        uint32_t Key = 0;
        if (TEditControllerLogicMonitorSetData::ReportKey(DeviceID, Block, Key))
            Record.UpdateState(Key, Block.Data[2] != 0 ? Pxd_ns::LogicStateOn : Pxd_ns::LogicStateOff);
        Time += TEditControllerLogicMonitorSetData::SampleIntervalMs;
        for (uint32_t Value : Monitored)
            Record.AddSample(Value, Time);
    }
    for (const auto& [Key, State] : Record.States)
        if (!Record.History.contains(Key) || State > 1)
            std::abort();
    for (const auto& [Key, Samples] : Record.History)
        if (Samples.size() > TEditControllerLogicMonitorSetData::HistoryLimit + 1)
            std::abort();
    return 0;
}
