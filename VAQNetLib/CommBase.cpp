// The socket object: construction and shutdown, the hidden window, handler switching, enabling and disabling, the
// readiness events turned into its DoOn operations, closing, sending and its texts.
#include "VAQNetLib/CommBase.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProcessTools.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace Vaqnetlib_ns {

namespace {

enum : uint64_t {
    evSocket = 1,
    evSend = 2,
    evStop = 3,
    evRead = 4,
};

void Signal(int EventFd) {
    const uint64_t One = 1;
    while (::write(EventFd, &One, sizeof One) < 0 && errno == EINTR) {
    }
}

void Drain(int EventFd) {
    uint64_t Count;
    while (::read(EventFd, &Count, sizeof Count) < 0 && errno == EINTR) {
    }
}

// The socket object whose readiness events the calling network thread is handling: its processing thread is
// signalled once they are handled, when the object's lock is free for it.
thread_local TVAQCommBase* CommBaseInEvents = nullptr;

int64_t NowMs() {
    return Vaqinfo_ns::InfoFormatter().GetTimeStamp();
}

// Runs one DoOn call in a call guard: an exception is reported and the thread goes on.
template <class F>
void Guarded(const char* Function, const char* CallText, F&& Call) {
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, Function, __LINE__, CallText);
    try {
        Guard.Call(std::forward<F>(Call));
    } catch (...) {
        // Reported by the guard.
    }
}

// The option numbers of the handlers and the system's options.
struct TOptionRow {
    int32_t Number;
    int Level;
    int Name;
    const char16_t* Action;
};
constexpr TOptionRow OptionTable[] = {
    {soKeepAlive, SOL_SOCKET, SO_KEEPALIVE, u"SetSocketOption_KeepAlive"},
    {soReuseAddr, SOL_SOCKET, SO_REUSEADDR, u"SetSocketOption_ReUseAddr"},
    {soReceiveBuffer, SOL_SOCKET, SO_RCVBUF, u"SetSocketOption_SO_RcvBuf"},
    {soSendBuffer, SOL_SOCKET, SO_SNDBUF, u"SetSocketOption_SO_SndBuf"},
    {soBroadcast, SOL_SOCKET, SO_BROADCAST, u"SetSocketOption_SO_Broadcast"},
    {soTCPNoDelay, IPPROTO_TCP, TCP_NODELAY, u"SetSocketOption_TCPNoDelay"},
    {soPacketInfo, IPPROTO_IP, IP_PKTINFO, u"SetSocketOption IP_PKTINFO"},
};

} // namespace

// ---- threads

TVAQNetThread::TVAQNetThread(TVAQCommBase* Comm) : FCommBase(Comm) {
    Start();
}

TVAQNetThread::~TVAQNetThread() {
    TerminateAndWait();
    VAQLog(0x8005, u"0x%08x::TVAQNetThread::~TVAQNetThread - deleted", Ptr32(this));
}

void TVAQNetThread::CancelPending() {
    if (FCommBase->HasSocket())
        VAQLog(0x8005, u"VAQNetThread::Canceling pending overlappedIO..");
}

void TVAQNetThread::Execute() {
    Vaqutil_ns::SetThreadName("VAQ_NETCOM");
    VAQLog(0x8005, u"0x%08x::VAQNetThread::Execute - enter", Ptr32(this));
    try {
        while (!Terminated()) {
            epoll_event Events[8];
            const int Count = ::epoll_wait(FCommBase->FEpoll, Events, 8, -1);
            FCommBase->FNetWakeUps.fetch_add(1);
            if (Count < 0) {
                if (errno != EINTR)
                    VAQLog(0x8002, u"VAQNetThread: %s Message: %s", u"Wait", SystemErrorText(errno));
                continue;
            }
            if (Terminated()) {
                CancelPending();
                break;
            }
            CommBaseInEvents = FCommBase;
            struct TSignalAfter {
                TVAQCommBase* Comm;
                ~TSignalAfter() {
                    CommBaseInEvents = nullptr;
                    if (Comm->FProcessDeferred.exchange(false))
                        Signal(Comm->FProcessEvent);
                }
            } SignalAfter{FCommBase};
            for (int i = 0; i < Count; ++i) {
                switch (Events[i].data.u64 & 0xFF) {
                case evStop:
                    Drain(FCommBase->FStopEvent);
                    break;
                case evSend:
                    Drain(FCommBase->FSendEvent);
                    Guarded("TVAQNetThread::Execute", "FCommBase->DoOnWrite()", [this] { FCommBase->DoOnWrite(); });
                    break;
                case evSocket:
                    FCommBase->HandleSocketEvents(Events[i].events, uint32_t(Events[i].data.u64 >> 8));
                    break;
                case evRead:
                    // The handler holds bytes the full receive queue could not take: it takes them up now, as if
                    // the socket were readable.
                    Drain(FCommBase->FReadEvent);
                    FCommBase->HandleSocketEvents(EPOLLIN, FCommBase->FGeneration.load());
                    break;
                default:
                    break;
                }
            }
        }
    } catch (...) {
        FCommBase->DoOnError(dceThreadFailed);
    }
    VAQLog(0x8005, u"0x%08x::VAQNetThread::Execute - exit", Ptr32(this));
}

TVAQNetProcessThread::TVAQNetProcessThread(TVAQCommBase* Comm) : FCommBase(Comm) {
    Start();
}

TVAQNetProcessThread::~TVAQNetProcessThread() {
    TerminateAndWait();
    VAQLog(0x8005, u"0x%08x::TVAQNetProcessThread::~TVAQNetProcessThread - deleted", Ptr32(this));
}

void TVAQNetProcessThread::Execute() {
    Vaqutil_ns::SetThreadName("VAQ_NET_PROCESS");
    VAQLog(0x8005, u"0x%08x::TVAQNetProcessThread::Execute - enter", Ptr32(this));
    try {
        while (!Terminated()) {
            uint64_t Count = 0;
            const ssize_t Got = ::read(FCommBase->FProcessEvent, &Count, sizeof Count);
            if (Terminated())
                break;
            if (Got == ssize_t(sizeof Count))
                Guarded("TVAQNetProcessThread::Execute", "FCommBase->DoOnProcess()",
                        [this] { FCommBase->DoOnProcess(); });
        }
    } catch (...) {
        FCommBase->DoOnError(dceThreadFailed);
    }
    VAQLog(0x8005, u"0x%08x::TVAQNetProcessThread::Execute - exit", Ptr32(this));
}

// ---- TVAQCommBase: life cycle

TVAQCommBase::TVAQCommBase(uint32_t RemoteAddress, uint16_t RemotePort)
    : FBinds(true), FRemoteAddress(RemoteAddress), FRemotePort(RemotePort), FDefaultHandler(this) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommBase::TVAQCommBase");
    FWindow = ::AllocateHWnd(
        [this](HWND, UINT Message, WPARAM WParam, LPARAM LParam) { return WndProc(Message, WParam, LParam); });
    VAQLog(0x8005, u"TVAQCommBase::TVAQCommBase(0x%08x) allocated new window handle(0x%08x)", Ptr32(this),
           uint32_t(FWindow));
    FEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    FSendEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FStopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    FProcessEvent = ::eventfd(0, EFD_CLOEXEC);
    FReadEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FEpoll < 0 || FSendEvent < 0 || FStopEvent < 0 || FProcessEvent < 0 || FReadEvent < 0) {
        const int Error = errno;
        ReportSocketError(u"Startup", Error);
        for (int Fd : {FEpoll, FSendEvent, FStopEvent, FProcessEvent, FReadEvent})
            if (Fd >= 0)
                ::close(Fd);
        ::DeallocateHWnd(FWindow);
        throw std::runtime_error("TVAQCommBase: event set-up error. See Log");
    }
    epoll_event Event{};
    Event.events = EPOLLIN;
    Event.data.u64 = evSend;
    ::epoll_ctl(FEpoll, EPOLL_CTL_ADD, FSendEvent, &Event);
    Event.data.u64 = evStop;
    ::epoll_ctl(FEpoll, EPOLL_CTL_ADD, FStopEvent, &Event);
    Event.data.u64 = evRead;
    ::epoll_ctl(FEpoll, EPOLL_CTL_ADD, FReadEvent, &Event);
    SetProtoHandler(&FDefaultHandler);
}

void TVAQCommBase::Shutdown() {
    if (FShutDown)
        return;
    FShutDown = true;
    FInShutdown.store(true);
    VAQLog(0x8005, u"TVAQCommBase::~TVAQCommBase(0x%08x) - shutdown, deallocate window handle(0x%08x)", Ptr32(this),
           uint32_t(FWindow));
    try {
        ::DeallocateHWnd(FWindow);
        for (UINT Message : {WM_VAQCOMM_RESTART_THREADS, WM_VAQCOMM_REOPEN, WM_VAQCOMM_DISABLE})
            Platform::RemovePostedMessages(FWindow, Message);
        SetProtoHandler(&FDefaultHandler);
        Disable();
        ExitSocketThread(); // also when the object was never active
        Closed();
    } catch (...) {
        VAQLog(0x2005, u"ERROR in Destructor!");
    }
    FDefaultHandler.SetComm(nullptr);
    for (int Fd : {FEpoll, FSendEvent, FStopEvent, FProcessEvent, FReadEvent})
        if (Fd >= 0)
            ::close(Fd);
    FEpoll = FSendEvent = FStopEvent = FProcessEvent = FReadEvent = -1;
}

LRESULT TVAQCommBase::WndProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    if (FInShutdown.load())
        return 0;
    try {
        switch (Message) {
        case WM_VAQCOMM_RESTART_THREADS: {
            // At most one restart a second: a loop that always fails does not restart without pause.
            const int64_t Now = NowMs();
            const int64_t Last = FLastRestart.load();
            if (Last != 0 && Now - Last < 1000) {
                VAQLog(0x8003, u"%s(0x%08x) - thread restart held back, last one %d ms ago", GetClassName(),
                       Ptr32(this), int(Now - Last));
                ::SetTimer(FWindow, WM_VAQCOMM_RESTART_THREADS, UINT(1000 - (Now - Last)));
                return 0;
            }
            FLastRestart.store(Now);
            InitSocketThread();
            return 0;
        }
        case WM_TIMER:
            if (WParam == WM_VAQCOMM_RESTART_THREADS) {
                ::KillTimer(FWindow, WM_VAQCOMM_RESTART_THREADS);
                FLastRestart.store(NowMs());
                InitSocketThread();
            }
            return 0;
        case WM_VAQCOMM_REOPEN: {
            Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "TVAQCommBase::WndProc", __LINE__, "ReOpen()");
            Guard.Call([this] { ReOpen(); });
            return 0;
        }
        case WM_VAQCOMM_DISABLE:
            Disable();
            return 0;
        case WM_GETTEXT: {
            auto* Buffer = reinterpret_cast<char16_t*>(LParam);
            if (Buffer == nullptr || WParam == 0)
                return 0;
            const UnicodeString Text = GetInfoText();
            const size_t Copied = std::min<size_t>(Text.size(), size_t(WParam) - 1);
            std::copy_n(Text.data(), Copied, Buffer);
            Buffer[Copied] = 0;
            return LRESULT(std::min<size_t>(Text.size(), size_t(WParam)));
        }
        default:
            return 0;
        }
    } catch (const std::exception& Error) {
        VAQLog(0x10001, u"%s(0x%08x) - Exception(%s) occured!  msg(%u)", GetClassName(), Ptr32(this), Error.what(),
               unsigned(Message));
    } catch (...) {
        VAQLog(0x10001, u"%s(0x%08x) - UNKNOWN Exception occured!  msg(%u)", GetClassName(), Ptr32(this),
               unsigned(Message));
    }
    return 0;
}

// ---- handler, enabling, threads

TVAQProtocolBase* TVAQCommBase::GetProtoHandler() {
    return FHandler.load(std::memory_order_acquire);
}

void TVAQCommBase::SetProtoHandler(TVAQProtocolBase* Handler) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommBase::SetProtoHandler");
    TVAQProtocolBase* Old = GetProtoHandler();
    const int32_t LastError = FLastError.load();
    if ((LastError == 2 || LastError == 5) && FState.Active.Get() != 0) {
        VAQLog(0x8003, u"VAQCOM::SetProtoHandler - Auto disable due to error - %s", GetInfoText());
        Disable();
    }
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    // Under the object's lock: the network thread sends only under it, so no item is dropped while being sent.
    if (Old != nullptr) {
        Old->Reset();
        Old->SetComm(nullptr);
    }
    if (Handler != nullptr) {
        if (Handler != Old) {
            FHandler.store(Handler, std::memory_order_release);
            if (Handler->GetLocalPortDefault() != 0xFFFF)
                FLocalPort.store(Handler->GetLocalPortDefault());
            if (Handler->GetRemotePortDefault() != 0xFFFF)
                FRemotePort.store(Handler->GetRemotePortDefault());
            VAQLog(0x8005, u"0x%08x::VAQComm::SetProtoHandler - switched from %s(0x%08x) to %s(0x%08x)", Ptr32(this),
                   Old != nullptr ? Old->GetName() : UnicodeString(u"NONE"), Ptr32(Old), Handler->GetName(),
                   Ptr32(Handler));
        }
        Handler->SetComm(this);
    } else {
        FHandler.store(&FDefaultHandler, std::memory_order_release);
        FDefaultHandler.SetComm(this);
        VAQLog(0x8005, u"VAQComm::SetProtoHandler - switched to from %s to default %s",
               Old != nullptr ? Old->GetName() : UnicodeString(u"NONE"), FDefaultHandler.GetName());
    }
}

void TVAQCommBase::Enable() {
    InitSocketThread();
    FState.Active.Set(1);
}

void TVAQCommBase::Disable() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommBase::Disable");
    if (CalledInComThread()) {
        VAQLog(0x8003, u"TVAQCommBase::Disable - start disable defered; current state(%s)", GetInfoText());
        Vaqutil_ns::PostMessageChecked(FWindow, WM_VAQCOMM_DISABLE, 0, 0, u"TVAQCommBase::Disable");
        return;
    }
    if (FState.Active.Get() == 0) {
        VAQLog(0x8003, u"TVAQCommBase::Disable - detected recusive call, skip Disable-processing; current state(%s)",
               GetInfoText());
        return;
    }
    VAQLog(0x8004, u"TVAQCommBase::Disable - disable enter; current state(%s)", GetInfoText());
    Close();
    ExitSocketThread();
    FState.Active.Set(0);
    {
        std::lock_guard<std::recursive_mutex> Guard(FLock);
        if (TVAQProtocolBase* Handler = GetProtoHandler())
            Handler->Reset();
    }
    VAQLog(0x8004, u"TVAQCommBase::Disable - start done; current state(%s)", GetInfoText());
}

int32_t TVAQCommBase::ReOpen() {
    if (FInShutdown.load()) {
        VAQLog(0x8003, u"TVAQCommBase::ReOpen - reopen dismissed due to active shutdown.");
        return 4;
    }
    if (CalledInComThread()) {
        VAQLog(0x8003, u"TVAQCommBase::ReOpen - start reopen defered; current state(%s)", GetInfoText());
        Vaqutil_ns::PostMessageChecked(FWindow, WM_VAQCOMM_REOPEN, 0, 0, u"TVAQCommBase::ReOpen");
        return 2;
    }
    VAQLog(0x8003, u"TVAQCommBase::ReOpen - start reopen, current state(%s), ...", GetInfoText());
    Disable();
    Enable();
    const bool Opened = OpenDefault();
    VAQLog(Opened ? 0x8003 : 0x8002, u"TVAQCommBase::ReOpen - reopen done(%s)", Opened ? u"OK" : u"FAILED");
    return Opened ? 1 : 5;
}

bool TVAQCommBase::CalledInComThread() {
    const uint32_t Self = Platform::GetCurrentThreadId();
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    return (FSocketThread && FSocketThread->ThreadID() == Self) ||
           (FProcessThread && FProcessThread->ThreadID() == Self);
}

void TVAQCommBase::InitSocketThread() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommBase::InitSocketThread");
    Vaqinfo_ns::TFunctionProf Prof(u"TVAQCommBase::InitSocketThread");
    ExitSocketThread();
    VAQLog(0x8004, u"Creating new socket thread.");
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    FSocketThread = std::make_unique<TVAQNetThread>(this);
    Prof.AddMark(u"SocketThread = new TVAQNetThread(this)", false);
    FProcessThread = std::make_unique<TVAQNetProcessThread>(this);
    Prof.AddMark(u"ProcessThread = new TVAQNetProcessThread(this)", false);
}

void TVAQCommBase::ExitSocketThread() {
    std::unique_ptr<TVAQNetThread> Network;
    std::unique_ptr<TVAQNetProcessThread> Process;
    {
        std::lock_guard<std::recursive_mutex> Guard(FLock);
        Network = std::move(FSocketThread);
        Process = std::move(FProcessThread);
    }
    if (Network) {
        VAQLog(0x8004, u"Terminating socket thread ...");
        const uint32_t ID = Network->ThreadID();
        Network->Terminate();
        Signal(FStopEvent);
        Network.reset();
        VAQLog(0x8004, u"Socket thread(%04x) deleted.", ID);
    }
    if (Process) {
        VAQLog(0x8004, u"Terminating socket thread ...");
        const uint32_t ID = Process->ThreadID();
        Process->Terminate();
        Signal(FProcessEvent);
        Process.reset();
        VAQLog(0x8004, u"Worker thread(%04x) deleted.", ID);
    }
    // A stop or process signal not consumed by the threads must not wake the next ones.
    Drain(FStopEvent);
    Drain(FReadEvent);
}

// ---- socket

void TVAQCommBase::ReportSocketError(const char16_t* Action, int Error) {
    TVAQProtocolBase* Handler = GetProtoHandler();
    VAQLog(0x8002, u"%s(%s): %s Message: %s", GetClassName(),
           Handler != nullptr ? Handler->GetName() : UnicodeString(u"NO_PROTO"), Action, SystemErrorText(Error));
}

void TVAQCommBase::ApplySocketOptions() {
    const int Socket = FSocket.load();
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (Socket < 0 || Handler == nullptr)
        return;
    // The TCP options are set on stream sockets only: a datagram socket refuses them.
    int Type = 0;
    socklen_t TypeSize = sizeof Type;
    const bool Stream = ::getsockopt(Socket, SOL_SOCKET, SO_TYPE, &Type, &TypeSize) == 0 && Type == SOCK_STREAM;
    for (const TOptionRow& Row : OptionTable) {
        if (Row.Level == IPPROTO_TCP && !Stream)
            continue;
        const int Value = Handler->GetSocketOption(Row.Number);
        if (::setsockopt(Socket, Row.Level, Row.Name, &Value, sizeof Value) != 0)
            ReportSocketError(Row.Action, errno);
    }
}

void TVAQCommBase::AttachSocketForOptions(int Socket) {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    FWantWrite.store(false);
    FGeneration.fetch_add(1);
    FSocket.store(Socket);
}

void TVAQCommBase::WatchSocket() {
    const int Socket = FSocket.load();
    if (Socket < 0)
        return;
    epoll_event Event{};
    Event.events = EPOLLIN | EPOLLRDHUP | (FState.Connecting.Get() != 0 ? uint32_t(EPOLLOUT) : 0u);
    Event.data.u64 = (uint64_t(FGeneration.load()) << 8) | evSocket;
    if (::epoll_ctl(FEpoll, EPOLL_CTL_ADD, Socket, &Event) != 0)
        ReportSocketError(u"EventSelection", errno);
}

void TVAQCommBase::UpdateInterest() {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    const int Socket = FSocket.load();
    if (Socket < 0)
        return;
    epoll_event Event{};
    const bool Writable = FState.Connecting.Get() != 0 || FWantWrite.load();
    Event.events = EPOLLIN | EPOLLRDHUP | (Writable ? uint32_t(EPOLLOUT) : 0u);
    Event.data.u64 = (uint64_t(FGeneration.load()) << 8) | evSocket;
    ::epoll_ctl(FEpoll, EPOLL_CTL_MOD, Socket, &Event);
}

uint16_t TVAQCommBase::GetBoundPort() {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    const int Socket = FSocket.load();
    sockaddr_in Address{};
    socklen_t Size = sizeof Address;
    if (Socket < 0 || ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size) != 0)
        return 0;
    return ntohs(Address.sin_port);
}

void TVAQCommBase::HandleSocketEvents(uint32_t Events, uint32_t Generation) {
    // Under the object's lock the socket cannot be replaced while its events are handled.
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    if (FSocket.load() < 0 || Generation != FGeneration.load())
        return;
    if (FState.Connecting.Get() != 0) {
        if ((Events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) == 0)
            return;
        int Error = 0;
        socklen_t Size = sizeof Error;
        ::getsockopt(FSocket.load(), SOL_SOCKET, SO_ERROR, &Error, &Size);
        if (Error == 0) {
            VAQLog(0x8005, u"0x%08x::VAQNetThread::Execute - FD_CONNECT", Ptr32(this));
            Guarded("TVAQNetThread::Execute", "FCommBase->DoOnConnect()", [this] { DoOnConnect(); });
        } else {
            Guarded("TVAQNetThread::Execute", "FCommBase->DoOnConnectFailed(NetworkEvents.iErrorCode[FD_CONNECT_BIT])",
                    [this, Error] { DoOnConnectFailed(Error); });
        }
        UpdateInterest();
        return;
    }
    if ((Events & EPOLLERR) != 0) {
        // Reading the pending error clears it, so the socket does not stay ready.
        int Error = 0;
        socklen_t Size = sizeof Error;
        ::getsockopt(FSocket.load(), SOL_SOCKET, SO_ERROR, &Error, &Size);
        VAQLog(0x8002, u"VAQNetThread: %s Message: %s", u"FD_READ", SystemErrorText(Error));
        if ((Events & (EPOLLHUP | EPOLLRDHUP)) == 0)
            return;
    }
    bool PeerClosed = (Events & (EPOLLHUP | EPOLLRDHUP)) != 0;
    if ((Events & EPOLLIN) != 0) {
        Guarded("TVAQNetThread::Execute", "FCommBase->DoOnCanRead()", [this] { DoOnCanRead(); });
        if (TVAQProtocolBase* Handler = GetProtoHandler())
            PeerClosed = Handler->TakePeerClosed() || PeerClosed;
    }
    if (PeerClosed && IsStreamSocket()) {
        VAQLog(0x8005, u"0x%08x::VAQNetThread::Execute - FD_CLOSE", Ptr32(this));
        Guarded("TVAQNetThread::Execute", "FCommBase->DoOnDisconnect()", [this] { DoOnDisconnect(); });
        if (FSocketThread)
            FSocketThread->CancelPending();
        return;
    }
    if ((Events & EPOLLOUT) != 0) {
        VAQLog(0x8005, u"0x%08x::VAQNetThread::Execute - FD_WRITE", Ptr32(this));
        Guarded("TVAQNetThread::Execute", "FCommBase->DoOnCanWrite()", [this] { DoOnCanWrite(); });
    }
}

// ---- DoOn operations

void TVAQCommBase::Closed() {
    {
        std::lock_guard<std::recursive_mutex> Guard(FLock);
        const int Socket = FSocket.exchange(-1);
        if (Socket >= 0) {
            ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, Socket, nullptr);
            if (::close(Socket) != 0)
                ReportSocketError(u"Close", errno);
        }
        FWantWrite.store(false);
    }
    FState.Connected.Set(0);
    FState.Closing.Set(0);
    WakeCloseWaiters();
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    if (TVAQProtocolBase* Handler = GetProtoHandler()) {
        Handler->ClearBuffer(nqSend);
        Handler->ClearBuffer(nqReceive);
    }
}

void TVAQCommBase::WakeCloseWaiters() {
    std::lock_guard<std::mutex> Guard(FCloseLock);
    FCloseWait.notify_all();
}

void TVAQCommBase::DoOnAcceptFailed(int Error) {
    ReportSocketError(u"FD_ACCEPT", Error);
}

void TVAQCommBase::DoOnConnect() {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (Handler != nullptr)
        Handler->ClearBuffer(nqReceive);
    FState.Connected.Set(1);
    FState.Connecting.Set(0);
    VAQLog(0x8004, u"0x%08x::DoOnConnect - Connected - protocol(0x%08x) info(%s)", Ptr32(this), Ptr32(Handler),
           GetInfoText());
}

void TVAQCommBase::DoOnConnectFailed(int Error) {
    FState.Connecting.Set(0);
    FState.Connected.Set(0);
    VAQLog(0x8002, u"0x%08x::DoOnConnectFailed - protocol(0x%08x) info(%s)", Ptr32(this), Ptr32(GetProtoHandler()),
           GetInfoText());
    ReportSocketError(u"FD_CONNECT", Error);
}

void TVAQCommBase::DoOnDisconnect() {
    FState.Connected.Set(0);
    FState.Closing.Set(0);
    VAQLog(0x8004, u"0x%08x::DoOnDisconnected - protocol(0x%08x) info(%s)", Ptr32(this), Ptr32(GetProtoHandler()),
           GetInfoText());
    Closed();
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    if (TVAQProtocolBase* Handler = GetProtoHandler())
        Handler->OnDisconnected();
}

void TVAQCommBase::DoOnCanRead() {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    const int Socket = FSocket.load();
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (Socket >= 0 && Handler != nullptr)
        Handler->DoReceive(Socket);
}

void TVAQCommBase::SignalProcessing() {
    if (CommBaseInEvents == this) {
        FProcessDeferred.store(true);
        return;
    }
    Signal(FProcessEvent);
}

void TVAQCommBase::DoOnCanWrite() {
    Signal(FSendEvent);
    VAQLog(0x8004, u"0x%08x::DoOnCanWrite - protocol(0x%08x)", Ptr32(this), Ptr32(GetProtoHandler()));
}

void TVAQCommBase::DoOnWrite() {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (Handler == nullptr)
        return;
    const int32_t Result = Handler->SendPending(FSocket.load());
    switch (Result) {
    case 0:
    case 1:
    case 2:
        FWantWrite.store(false);
        break;
    case 3:
        FWantWrite.store(false);
        VAQLog(0x8002, u"0x%08x::DoOnWrite - %s::DoSend failed", Ptr32(this), Handler->GetName());
        break;
    case 4:
        // Wait until the socket takes more.
        VAQLog(0x8004, u"0x%08x::DoOnWrite - %s::DoSend Blocked: Waiting for the socket", Ptr32(this),
               Handler->GetName());
        FWantWrite.store(true);
        break;
    default:
        VAQLog(0x8002, u"0x%08x::DoOnWrite - %s::DoSend unknown state code %d", Ptr32(this), Handler->GetName(),
               Result);
        break;
    }
    UpdateInterest();
}

void TVAQCommBase::DoOnProcess() {
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (FState.Active.Get() == 0) {
        VAQLog(0x8005, u"%s(0x%08x) - COM NOT active! Proto(%s) Infos(%s)", u"TVAQCommBase::DoOnProcess", Ptr32(this),
               Handler != nullptr ? Handler->GetName() : UnicodeString(), GetInfoText());
        return;
    }
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    Handler = GetProtoHandler();
    if (Handler == nullptr)
        return;
    // Items left behind by an exception are handed on at the next turn.
    struct TResignal {
        TVAQCommBase* Comm;
        TVAQProtocolBase* Handler;
        ~TResignal() {
            if (std::uncaught_exceptions() > 0 && (Handler->HasBufferItems(nqReceive) || Handler->HoldsInput()))
                Comm->SignalProcessing();
        }
    } Resignal{this, Handler};
    // The queued items are taken in one go and handed on in their order; the ones an exception leaves untouched go
    // back in front of the queue, and the handled ones back to the handler's pool.
    std::vector<TVAQNetBufferItem*> Items;
    struct TBatch {
        TVAQProtocolBase* Handler;
        std::vector<TVAQNetBufferItem*>& Items;
        size_t Next = 0;
        bool Handed = false;
        ~TBatch() {
            if (Handed) {
                try {
                    Handler->ProcessItemsDone();
                } catch (...) {
                    VAQLog(0x8002, u"%s - ProcessItemsDone failed", Handler->GetName());
                }
            }
            Handler->ReturnItems(Items.data(), std::min(Next, Items.size()));
            if (Next < Items.size())
                Handler->RequeueBufferItems(nqReceive, Items.data() + Next, Items.size() - Next);
            Items.clear();
        }
    } Batch{Handler, Items};
    while (Handler->PopBufferItems(nqReceive, Batch.Items)) {
        while (Batch.Next < Batch.Items.size()) {
            TVAQNetBufferItem* Item = Batch.Items[Batch.Next++];
            Batch.Handed = true;
            if (FState.Active.Get() != 0)
                Handler->ProcessItem(Item);
            else
                VAQLog(0x8003, u"%s(0x%08x) - COM NOT active After GetBufferItem! Proto(%s) Infos(%s)",
                       u"TVAQCommBase::DoOnProcess", Ptr32(this), Handler->GetName(), GetInfoText());
        }
        Handler->ProcessItemsDone();
        Batch.Handed = false;
        Handler->ReturnItems(Batch.Items.data(), Batch.Items.size());
        Batch.Items.clear();
        Batch.Next = 0;
    }
    // The queue has room again for what the handler held back.
    if (Handler->HoldsInput())
        Signal(FReadEvent);
}

void TVAQCommBase::DoOnError(int32_t Code) {
    FLastError.store(Code);
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    VAQLog(0x8002, u"%s - Err(%i)", GetInfoText(), Code);
    switch (Code) {
    case dceThreadFailed:
        VAQLog(0x8002, u"%s: Access violation in SubThreads. Restarting.", GetClassName());
        Vaqutil_ns::PostMessageChecked(FWindow, WM_VAQCOMM_RESTART_THREADS, 0, 0, u"TVAQCommBase::DoOnError");
        break;
    case 2:
    case dceOvrlpdSentErr:
    case dceSendCallFailed:
    case 5:
        if (TVAQProtocolBase* Handler = GetProtoHandler())
            Handler->SendFailure();
        break;
    case dceSendsPending:
        break;
    default:
        VAQLog(0x8002, u"%s: Unhandled error, code(%i).", GetClassName(), Code);
        break;
    }
}

bool TVAQCommBase::OpenDefault() {
    return Open(FLocalAddress.load(), FLocalPort.load(), FTimeoutMs.load());
}

bool TVAQCommBase::Close() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommBase::Close");
    FState.Closing.Set(1);
    {
        std::lock_guard<std::recursive_mutex> Guard(FLock);
        const int Socket = FSocket.load();
        if (Socket >= 0 && ::shutdown(Socket, SHUT_RDWR) != 0 && errno != ENOTCONN)
            ReportSocketError(u"Shutdown", errno);
    }
    // The network thread sees the close and ends the wait; on that thread (or the processing thread) nothing
    // would, so the object closes at once there.
    if (!CalledInComThread() && FSocketThread) {
        std::unique_lock<std::mutex> Guard(FCloseLock);
        FCloseWait.wait_for(Guard, std::chrono::milliseconds(1000),
                            [this] { return FState.Connected.Get() == 0 || FState.Closing.Get() == 0; });
    }
    Closed();
    return true;
}

bool TVAQCommBase::SendTo(Platform::TStream& Stream, uint32_t Address, uint16_t Port) {
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    TVAQProtocolBase* Handler = GetProtoHandler();
    if (Handler == nullptr) {
        VAQLog(0x8002, u"%08x::VAQCommBase::SendTo - Got not protocol", Ptr32(this));
        return false;
    }
    TVAQNetBufferItem* Item = nullptr;
    size_t Queued = 0;
    if (!Handler->AddBufferItem(nqSend, Item, Queued)) {
        VAQLog(0x8002, u"%08x::VAQCommBase::SendTo - Failed to add send-item to sendbuffer! Infos: %s\nCaller - %s",
               Ptr32(this), GetInfoText(), Vaqinfo_ns::VAQDebug_GetStackDump(0, false));
        return false;
    }
    Stream.SetPosition(0);
    if (const uint32_t Sync = Handler->GetSyncWord(); Sync != 0) {
        const uint8_t Bytes[4] = {uint8_t(Sync), uint8_t(Sync >> 8), uint8_t(Sync >> 16), uint8_t(Sync >> 24)};
        Item->Data.WriteBuffer(Bytes, 4);
    }
    Item->Data.CopyFrom(Stream, 0);
    Item->Peer.sin_family = AF_INET;
    Item->Peer.sin_port = htons(Port);
    Item->Peer.sin_addr.s_addr = htonl(Address);
    // The network thread sends until the queue is empty (or the socket is full, when it waits for writable), so
    // only an item that finds the queue empty needs to wake it.
    if (Queued == 1)
        Signal(FSendEvent);
    return true;
}

bool TVAQCommBase::Send(Platform::TStream& Stream) {
    return SendTo(Stream, FRemoteAddress.load(), FRemotePort.load());
}

bool TVAQCommBase::IsBroadcastDestination() {
    FBinds.Refresh();
    const uint32_t Remote = FRemoteAddress.load();
    if (Remote == 0xFFFFFFFFu)
        return true;
    TBindAddr Bind;
    return FBinds.FindByAddress(FLocalAddress.load(), Bind) && Bind.GetBroadcastAddress() == Remote;
}

UnicodeString TVAQCommBase::GetInfoText() {
    TVAQProtocolBase* Handler = GetProtoHandler();
    const int64_t LastSend = Handler != nullptr ? Handler->GetLastSendCompleted() : 0;
    return Platform::Format(
        u"%s(0x%08x), States-ON(%s) %s(0x%08x)-port(%hu) pending-send-count(%u) last-send-time(%s) %sIP-remote(%s) "
        u"in-shutdown(%s) lasterror(%i) socket-valid(%s)",
        GetClassName(), Ptr32(this), FState.GetSetNames(), Handler != nullptr ? Handler->GetName() : UnicodeString(),
        Ptr32(Handler), FRemotePort.load(), unsigned(Handler != nullptr ? Handler->GetPendingSendCount() : 0),
        LastSend != 0 ? Vaqinfo_ns::InfoFormatter().FormatTimeStamp(LastSend, true) : UnicodeString(),
        Handler != nullptr ? Handler->GetPendingReceiveInfo() : UnicodeString(), DottedIP(FRemoteAddress.load()),
        FInShutdown.load() ? u"YES" : u"NO", FLastError.load(), FSocket.load() >= 0 ? u"YES" : u"NO");
}

} // namespace Vaqnetlib_ns
