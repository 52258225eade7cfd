// The socket object: one IPv4 socket with a network thread and a processing thread of its own, a hidden window for
// deferred work on its creating thread, and a pluggable protocol handler; the TCP client and UDP socket over it.
#pragma once

#include "Platform/Messages.h"
#include "Platform/Streams.h"
#include "Platform/Threads.h"
#include "Platform/UnicodeString.h"
#include "VAQNetLib/Adapters.h"
#include "VAQNetLib/CommState.h"
#include "VAQNetLib/ProtoRaw.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Vaqnetlib_ns {

class TVAQCommBase;

// Messages of the hidden window.
enum : UINT {
    WM_VAQCOMM_RESTART_THREADS = 0x5880,
    WM_VAQCOMM_REOPEN = 0x5881,
    WM_VAQCOMM_DISABLE = 0x5882,
};

// Error codes of DoOnError.
enum : int32_t {
    dceThreadFailed = 1,
    dceOvrlpdSentErr = 3,
    dceSendCallFailed = 4,
    dceSendsPending = 6,
};

// The network thread: waits for the socket's readiness, queued sends and its stop signal.
class TVAQNetThread : public Platform::TThread {
public:
    explicit TVAQNetThread(TVAQCommBase* Comm);
    ~TVAQNetThread() override;
    void CancelPending();

protected:
    void Execute() override;

private:
    TVAQCommBase* FCommBase;
};

// The processing thread: hands finished receive items on.
class TVAQNetProcessThread : public Platform::TThread {
public:
    explicit TVAQNetProcessThread(TVAQCommBase* Comm);
    ~TVAQNetProcessThread() override;

protected:
    void Execute() override;

private:
    TVAQCommBase* FCommBase;
};

class TVAQCommBase {
public:
    TVAQCommBase(const TVAQCommBase&) = delete;
    TVAQCommBase& operator=(const TVAQCommBase&) = delete;

    void Enable();
    // Closes the socket, stops the threads, resets the handler; on one of the object's threads it is deferred to
    // the creating thread.
    void Disable();
    // 1 reopened, 5 failed, 2 deferred (called on one of the object's threads), 4 dismissed in destruction.
    int32_t ReOpen();
    // Attaches the handler (none: the default handler); the old one is reset and detached.
    void SetProtoHandler(TVAQProtocolBase* Handler);
    TVAQProtocolBase* GetProtoHandler();
    void SetBindLocal(bool Bind) noexcept { FBindLocal.store(Bind); }
    void SetRemoteAddress(uint32_t Address) noexcept { FRemoteAddress.store(Address); }
    void SetRemotePort(uint16_t Port) noexcept { FRemotePort.store(Port); }
    uint32_t GetRemoteAddress() const noexcept { return FRemoteAddress.load(); }
    uint16_t GetRemotePort() const noexcept { return FRemotePort.load(); }
    uint16_t GetLocalPort() const noexcept { return FLocalPort.load(); }
    uint32_t GetLocalAddress() const noexcept { return FLocalAddress.load(); }
    int32_t GetLastCommError() const noexcept { return FLastError.load(); }
    bool CalledInComThread();
    void InitSocketThread();
    void ExitSocketThread();
    void ApplySocketOptions();
    void ReportSocketError(const char16_t* Action, int Error);
    TVAQCommState& State() noexcept { return FState; }
    HWND GetWindow() const noexcept { return FWindow; }
    bool HasSocket() const noexcept { return FSocket.load() >= 0; }
    // The local port the socket is bound to (0 without one).
    uint16_t GetBoundPort();
    // Whether the socket carries a byte stream (TCP).
    virtual bool IsStreamSocket() const = 0;
    // How often the network thread has woken (a diagnosis of spinning).
    uint64_t GetNetWakeUps() const noexcept { return FNetWakeUps.load(); }
    virtual const char16_t* GetClassName() const = 0;

    virtual void Closed();
    virtual void DoOnAccept() {}
    virtual void DoOnAcceptFailed(int Error);
    virtual void DoOnConnect();
    virtual void DoOnConnectFailed(int Error);
    virtual void DoOnDisconnect();
    virtual void DoOnCanRead();
    virtual void SignalProcessing();
    virtual void DoOnCanWrite();
    virtual void DoOnWrite();
    virtual void DoOnProcess();
    virtual void DoOnError(int32_t Code);
    virtual bool Open(uint32_t Address, uint16_t Port, uint32_t TimeoutMs) = 0;
    virtual bool OpenDefault();
    // Closes the socket; waits (at most 1 s) until a connected peer's close is seen, unless called on one of the
    // object's own threads.
    virtual bool Close();
    virtual bool SendTo(Platform::TStream& Stream, uint32_t Address, uint16_t Port);
    virtual bool Send(Platform::TStream& Stream);
    virtual bool IsBroadcastDestination();
    virtual UnicodeString GetInfoText();

protected:
    TVAQCommBase(uint32_t RemoteAddress, uint16_t RemotePort);
    // Stops everything; the concrete classes call it first in their destructors.
    void Shutdown();
    // Takes a new socket as the object's (its options can then be applied).
    void AttachSocketForOptions(int Socket);
    // Registers the socket for readiness: readable, and writable while connecting.
    void WatchSocket();
    // Readable (and writable while connecting or while sends wait) for the socket.
    void UpdateInterest();

    std::atomic<uint32_t> FTimeoutMs{1000};
    std::atomic<uint32_t> FLocalAddress{0};
    std::atomic<uint16_t> FLocalPort{2009};
    std::atomic<bool> FBindLocal{true};

private:
    friend class TVAQNetThread;
    friend class TVAQNetProcessThread;

    LRESULT WndProc(UINT Message, WPARAM WParam, LPARAM LParam);
    // Events of the socket of that generation; events of a socket closed meanwhile are dropped.
    void HandleSocketEvents(uint32_t Events, uint32_t Generation);
    void WakeCloseWaiters();

    std::recursive_mutex FLock;
    std::atomic<bool> FInShutdown{false};
    bool FShutDown = false;
    TVAQCommState FState;
    int FEpoll = -1;
    int FSendEvent = -1;
    int FStopEvent = -1;
    int FProcessEvent = -1;
    int FReadEvent = -1; // the handler takes up the bytes it held back
    std::unique_ptr<TVAQNetThread> FSocketThread;
    std::unique_ptr<TVAQNetProcessThread> FProcessThread;
    std::atomic<TVAQProtocolBase*> FHandler{nullptr};
    std::atomic<int> FSocket{-1};
    std::atomic<uint32_t> FGeneration{0}; // counts the sockets taken; tags their readiness events
    HWND FWindow = 0;
    TBindManager FBinds;
    std::atomic<int32_t> FLastError{0};
    std::atomic<uint32_t> FRemoteAddress;
    std::atomic<uint16_t> FRemotePort;
    std::atomic<bool> FWantWrite{false};
    std::atomic<int64_t> FLastRestart{0};
    std::atomic<uint64_t> FNetWakeUps{0};
    std::atomic<bool> FProcessDeferred{false}; // signalled inside the network thread's events, sent after them
    std::mutex FCloseLock;
    std::condition_variable FCloseWait;
    TVAQProtoRaw FDefaultHandler;
};

// A TCP client to one device: Open connects with a bounded wait.
class TVAQCommTCP : public TVAQCommBase {
public:
    TVAQCommTCP();
    ~TVAQCommTCP();
    // Connects to the address and port (host order); true once connected. The wait polls Connecting every 5 ms.
    bool Open(uint32_t Address, uint16_t Port, uint32_t TimeoutMs) override;
    bool IsStreamSocket() const override { return true; }
    const char16_t* GetClassName() const override { return u"Vaqnetlib_ns::TVAQCommTCP"; }
};

// A datagram socket, bound to a local port unless the bind flag is clear.
class TVAQCommUDP : public TVAQCommBase {
public:
    TVAQCommUDP();
    ~TVAQCommUDP();
    bool Open(uint32_t Address, uint16_t Port, uint32_t TimeoutMs) override;
    bool IsStreamSocket() const override { return false; }
    const char16_t* GetClassName() const override { return u"Vaqnetlib_ns::TVAQCommUDP"; }
};

} // namespace Vaqnetlib_ns
