// Helpers of the socket-layer tests: plain loopback peers, a recording handler, waits for the dispatcher.
#pragma once

#include "Platform/Messages.h"
#include "VAQNetLib/CommBase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace nettest {

constexpr uint32_t Loopback = 0x7F000001;
// How long a wait for something that must happen may take before the test fails: far beyond what a loaded machine
// needs (a wait returns as soon as its event comes), and well inside the watchdog's limit.
constexpr int64_t WaitCapMs = 60000;

inline sockaddr_in Address(uint32_t IP, uint16_t Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(Port);
    A.sin_addr.s_addr = htonl(IP);
    return A;
}

// A plain socket bound to an ephemeral port of the address; closed with the object.
struct TPlainSocket {
    TPlainSocket(int Type, uint32_t IP = Loopback) : Fd(::socket(AF_INET, Type | SOCK_CLOEXEC, 0)) {
        const sockaddr_in A = Address(IP, 0);
        ::bind(Fd, reinterpret_cast<const sockaddr*>(&A), sizeof A);
    }
    ~TPlainSocket() {
        if (Fd >= 0)
            ::close(Fd);
    }
    uint16_t Port() const {
        sockaddr_in A{};
        socklen_t Size = sizeof A;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&A), &Size);
        return ntohs(A.sin_port);
    }
    // Waits (at most the time) until the socket is readable.
    bool Readable(int Ms = int(WaitCapMs)) const {
        pollfd P{Fd, POLLIN, 0};
        return ::poll(&P, 1, Ms) == 1;
    }
    int Fd;
};

// A port no socket is bound to right now.
inline uint16_t FreePort(int Type) {
    TPlainSocket Probe(Type);
    return Probe.Port();
}

// A datagram handler that keeps what it is handed and lets the test wait for it.
class TRecordingHandler : public Vaqnetlib_ns::TVAQProtoRawEx {
public:
    TRecordingHandler(uint16_t Local = 0xFFFF, uint16_t Remote = 0xFFFF) : TVAQProtoRawEx(nullptr) {
        FLocalPortDefault = Local;
        FRemotePortDefault = Remote;
    }
    void ProcessItem(Vaqnetlib_ns::TVAQNetBufferItem* Item) override {
        if (OnItem)
            OnItem(Item);
        std::lock_guard<std::mutex> Guard(Lock);
        Items.push_back(Item->Data.Size() > 0
                            ? std::vector<uint8_t>(static_cast<const uint8_t*>(Item->Data.Memory()),
                                                   static_cast<const uint8_t*>(Item->Data.Memory()) + Item->Data.Size())
                            : std::vector<uint8_t>());
        Interfaces.push_back(Item->InterfaceIndex);
        ++Calls;
        Changed.notify_all();
    }
    bool Reset() override {
        ++Resets;
        if (OnReset)
            OnReset();
        return TVAQProtoRawEx::Reset();
    }
    // Waits until Count items were handed on.
    bool WaitItems(size_t Count) {
        std::unique_lock<std::mutex> Guard(Lock);
        return Changed.wait_for(Guard, std::chrono::milliseconds(WaitCapMs), [&] { return Items.size() >= Count; });
    }
    std::function<void(Vaqnetlib_ns::TVAQNetBufferItem*)> OnItem;
    std::function<void()> OnReset;
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::vector<uint8_t>> Items;
    std::vector<uint32_t> Interfaces;
    int Calls = 0;
    std::atomic<int> Resets{0};
};

// Handles the calling thread's messages until the condition holds; each wait ends with the next message or call,
// or after 20 ms for a condition that other threads change without one. No fixed sleeps.
inline bool PumpUntil(const std::function<bool()>& Done) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitCapMs);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        Platform::WaitMessage(20);
        Platform::ProcessMessages();
    }
    return true;
}

} // namespace nettest
