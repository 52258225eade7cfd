// Helpers of the device-protocol tests: messages from bytes, the registered classes.
#pragma once

#include "VAQCSLib/CSTypesReg.h"
#include "VAQCSLib/UDPMsgV6.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cstest {

using TBytes = std::vector<uint8_t>;

inline std::unique_ptr<Vaqcslib_ns::TUDPMsgV6> Message(const TBytes& Bytes, uint32_t FromIP = 0,
                                                       uint32_t FromPort = 0) {
    auto Msg = std::make_unique<Vaqcslib_ns::TUDPMsgV6>();
    Msg->SetDatagram(Bytes.data(), Bytes.size());
    Msg->FromIP = FromIP;
    Msg->FromPort = FromPort;
    return Msg;
}

inline TBytes StoredBytes(Vaqcslib_ns::TUDPMsgV6& Msg) {
    auto* Stream = Msg.GetStream();
    const auto* First = static_cast<const uint8_t*>(Stream->Memory());
    return First == nullptr ? TBytes() : TBytes(First, First + Stream->Size());
}

inline TBytes Concat(std::initializer_list<TBytes> Parts) {
    TBytes All;
    for (const TBytes& Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// The announcement of the tests: MAC 0x0A0B0C, DID 5, PID "AC D", TS 16, name "DESK1", no modules.
inline TBytes Announcement() {
    return {0x06, 0x06, 0x19, 0x99, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x05, 0x41, 0x43, 0x00, 0x44,
            0x00, 0x00, 0x00, 0x10, 'D',  'E',  'S',  'K',  '1',  0,    0,    0,    0,    0,    0x00, 0x00};
}

inline TBytes RoutingPayload() {
    return {0x00, 0x00, 0x41, 0x43, 0x07, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
            0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04};
}

inline void RegisterClasses() {
    Vaqcslib_ns::RegisterCSTypes();
}

} // namespace cstest
