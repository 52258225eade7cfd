// The UDP endpoint of the devices on port 2009: the wanted datagrams of the device protocol V6 in a ring of 500 that
// one reader follows, the owner told on the main thread, and datagrams sent as broadcasts.
#pragma once

#include "VAQCSLib/UDPMsgV6.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace VaqNetDevice_ns {

// Device states of the program's status table, as far as the UDP endpoint answers them.
enum TVAQDeviceStatus : int32_t {
    dssOK = 0,
    dssBufferOverrun = 1,
    dssGeneralFailure = 4,
    dssNoNewMessages = 7,
    dssUDPSendFailed = 25,
};

class TVaqNetDeviceUdp;
struct TVaqNetDeviceUdpData;

using TDeviceUdpEvent = std::function<void(TVaqNetDeviceUdp* Sender)>;

// Where the endpoint binds and sends. The program uses the standard one; another serves tests that run where the
// port and the broadcast address are not theirs, and is taken only with loopback addresses.
struct TDeviceUdpConfig {
    uint32_t BindAddress = 0;           // any interface
    uint16_t Port = 2009;               // local and remote port
    uint32_t Destination = 0xFFFFFFFFu; // the broadcast address
};

class TVaqNetDeviceUdp {
public:
    static constexpr size_t RingSize = 500;
    static constexpr uint16_t DefaultPort = 2009;
    static constexpr uint32_t OpenTimeoutMs = 1000;

    // Opens at once on 0.0.0.0:2009, sending to 255.255.255.255:2009.
    TVaqNetDeviceUdp();
    // Opens with that configuration; one with an address outside 127.0.0.0/8 opens nothing (a line).
    explicit TVaqNetDeviceUdp(const TDeviceUdpConfig& Config);
    // Withdraws its queued main-thread call first, then stops the socket and frees the ring.
    ~TVaqNetDeviceUdp();
    TVaqNetDeviceUdp(const TVaqNetDeviceUdp&) = delete;
    TVaqNetDeviceUdp& operator=(const TVaqNetDeviceUdp&) = delete;

    // Sends the message's bytes to the configured destination; the destination text is not used. dssOK when the
    // send was queued, dssUDPSendFailed when it was refused, dssGeneralFailure after an exception (a line).
    TVAQDeviceStatus SendMessageUdp(const UnicodeString& Destination, Vaqcslib_ns::TUDPMsgV6& Message);
    // dssNoNewMessages, dssOK or dssBufferOverrun (a line) for the reader; its first call after something was
    // stored starts the reader at the newest message.
    TVAQDeviceStatus GetStatus();
    // Copies the next unread message into the caller's; after an overrun the oldest one still held. The caller's
    // message is unchanged with dssNoNewMessages.
    TVAQDeviceStatus ReadNextMessageV6(Vaqcslib_ns::TUDPMsgV6& Message);
    // Keeps or discards one datagram (processing thread); ports and addresses in host order.
    void DataReceived(const void* Bytes, size_t Size, uint16_t Port, uint32_t Address);
    // Whether the socket is open.
    bool IsOpen() const;
    // The local port the socket is bound to (0 without one).
    uint16_t GetBoundPort() const;

    // Runs on the main thread, once for every message stored (at most as many as the ring holds).
    TDeviceUdpEvent OnNewMessage;

private:
    void Start(const TDeviceUdpConfig& Config);
    // The reader's status; the lock is held.
    TVAQDeviceStatus StatusLocked();
    // Main thread: the per-message steps for every message stored since the last call.
    void NotifyNewMessage();

    std::unique_ptr<TVaqNetDeviceUdpData> FData;
};

} // namespace VaqNetDevice_ns
