// The TCP client (connect with a bounded wait) and the UDP socket (bound to a local port) over the socket object.
#include "VAQNetLib/CommBase.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace Vaqnetlib_ns {

namespace {

sockaddr_in SocketAddress(uint32_t Address, uint16_t Port) {
    sockaddr_in Result{};
    Result.sin_family = AF_INET;
    Result.sin_port = htons(Port);
    Result.sin_addr.s_addr = htonl(Address);
    return Result;
}

} // namespace

// ---- TVAQCommTCP

TVAQCommTCP::TVAQCommTCP() : TVAQCommBase(0xFFFFFFFFu, 3008) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommTCP::TVAQCommTCP");
    Enable();
}

TVAQCommTCP::~TVAQCommTCP() {
    Vaqinfo_ns::TVAQFI Trace(u"~TVAQCommTCP::TVAQCommTCP");
    Shutdown();
}

bool TVAQCommTCP::Open(uint32_t Address, uint16_t Port, uint32_t TimeoutMs) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommTCP::Open");
    Close();
    SetRemoteAddress(Address);
    SetRemotePort(Port);
    FTimeoutMs.store(TimeoutMs);
    VAQLog(0x8005, u"Create TCP Socket to addr:%s port:%d con-to:%u", DottedIP(Address), int(Port), TimeoutMs);
    const int Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (Socket < 0) {
        ReportSocketError(u"SocketCreate", errno);
        return false;
    }
    const sockaddr_in Peer = SocketAddress(Address, Port);
    // Options first (they need the handler's answers), then the connect; the socket joins the wait set once the
    // connect is under way, so that a fresh socket's readiness is never taken for a connection.
    {
        int Result;
        State().Connecting.Set(1);
        AttachSocketForOptions(Socket);
        ApplySocketOptions();
        do {
            Result = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Peer), sizeof Peer);
        } while (Result != 0 && errno == EINTR);
        if (Result != 0 && errno != EINPROGRESS) {
            const int Error = errno;
            State().Connecting.Set(0);
            ReportSocketError(u"SocketConnect", Error);
            Closed();
            return false;
        }
        WatchSocket();
    }
    VAQLog(0x8004, u"Connect in progress... waiting...");
    const int64_t Deadline = Vaqinfo_ns::InfoFormatter().GetTimeStamp() + int64_t(TimeoutMs);
    uint32_t Rounds = 0;
    while (State().Connecting.Get() != 0 && Vaqinfo_ns::InfoFormatter().GetTimeStamp() < Deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++Rounds;
    }
    if (State().Connected.Get() == 0) {
        VAQLog(0x8004, u"Connect in progress... timout, waitrounds(%u)", Rounds);
        State().Connecting.Set(0);
        Close();
        return false;
    }
    VAQLog(0x8004, u"Connect in progress... done ok, waitrounds(%u)", Rounds);
    return true;
}

// ---- TVAQCommUDP

TVAQCommUDP::TVAQCommUDP() : TVAQCommBase(0xFFFFFFFFu, 2009) {
    Enable();
}

TVAQCommUDP::~TVAQCommUDP() {
    Shutdown();
}

bool TVAQCommUDP::Open(uint32_t Address, uint16_t Port, uint32_t TimeoutMs) {
    Close();
    FLocalAddress.store(Address);
    FLocalPort.store(Port);
    FTimeoutMs.store(TimeoutMs);
    bool Result = false;
    bool Bound = false;
    int Socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (Socket < 0) {
        ReportSocketError(u"SocketCreate", errno);
    } else {
        Result = true;
        AttachSocketForOptions(Socket);
        ApplySocketOptions();
        if (FBindLocal.load()) {
            const sockaddr_in Local = SocketAddress(Address, Port);
            if (::bind(Socket, reinterpret_cast<const sockaddr*>(&Local), sizeof Local) != 0) {
                ReportSocketError(u"SocketBind", errno);
                Result = false;
                Closed();
            } else {
                Bound = true;
            }
        }
        if (Result)
            WatchSocket();
    }
    const UnicodeString Status =
        !Result ? UnicodeString(u"creation FAILED")
        : Bound ? Platform::Format(u" and bound to addr = %s, port = %u", DottedIP(Address), unsigned(Port))
                : UnicodeString(u"created but NOT bound");
    VAQLog(0x8004,
           u"TVAQCommUDP::Open(0x%08x) - UDP Socket(0x%08x) %s, current destination config: addr = %s, port = %u",
           uint32_t(reinterpret_cast<uintptr_t>(this)), uint32_t(Socket), Status, DottedIP(GetRemoteAddress()),
           unsigned(GetRemotePort()));
    return Result;
}

} // namespace Vaqnetlib_ns
