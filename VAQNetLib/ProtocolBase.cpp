// The protocol handler base: bounded queues, the receive driver, the non-blocking send loop, completion, reset and
// the texts of items and states.
#include "VAQNetLib/ProtocolBase.h"

#include "Platform/Format.h"
#include "VAQNetLib/CommBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

namespace Vaqnetlib_ns {

namespace {

const char16_t* StateName(int32_t State) {
    switch (State) {
    case nsIdle:
        return u"nsIdle";
    case nsPending:
        return u"nsPending";
    case nsFinished:
        return u"nsFinished";
    case nsFailure:
        return u"nsFailure";
    default:
        return u"UNKONWN_NetState";
    }
}

} // namespace

UnicodeString SystemErrorText(int Error) {
    if (Error == 0)
        return UnicodeString();
    char Buffer[256] = {};
    // The GNU form answers the text, which may or may not be the buffer.
    const char* Text = ::strerror_r(Error, Buffer, sizeof Buffer);
    return UnicodeString::FromUtf8(Text != nullptr ? Text : "");
}

UnicodeString DottedIP(uint32_t Address) {
    return Platform::Format(u"%d.%d.%d.%d", int(Address >> 24), int((Address >> 16) & 0xFF), int((Address >> 8) & 0xFF),
                            int(Address & 0xFF));
}

TVAQNetBufferItem::TVAQNetBufferItem() : Created(Vaqinfo_ns::InfoFormatter().GetRawTimeStamp()) {
    Peer.sin_family = AF_INET;
}

void TVAQNetBufferItem::Renew(int64_t Stamp) {
    Data.SetSize(0);
    Peer = sockaddr_in{};
    Peer.sin_family = AF_INET;
    Created = Stamp;
    SentOffset = 0;
    InterfaceIndex = 0;
}

// ---- TVAQProtocolBase

TVAQProtocolBase::TVAQProtocolBase(TVAQCommBase* Comm) : FComm(Comm) {}

TVAQProtocolBase::~TVAQProtocolBase() {
    ClearBuffer(nqSend);
    ClearBuffer(nqReceive);
}

bool TVAQProtocolBase::Send(Platform::TStream& Stream) {
    TVAQCommBase* Comm = GetComm();
    return Comm != nullptr && Comm->Send(Stream);
}

bool TVAQProtocolBase::Send(const void* Buffer, size_t Count) {
    Platform::TMemoryStream Stream;
    if (Count > 0)
        Stream.WriteBuffer(Buffer, int64_t(Count));
    return Send(Stream);
}

std::deque<std::unique_ptr<TVAQNetBufferItem>>* TVAQProtocolBase::QueueOf(int32_t Index, std::mutex*& Lock) {
    if (Index == nqReceive) {
        Lock = &FReceiveQueueLock;
        return &FReceiveQueue;
    }
    if (Index == nqSend) {
        Lock = &FSendQueueLock;
        return &FSendQueue;
    }
    VAQLog(0x8003, u"Buffer %d: Unknown buffer ID", Index);
    return nullptr;
}

bool TVAQProtocolBase::AddBufferItem(int32_t Index, TVAQNetBufferItem*& Item) {
    size_t CountAfter = 0;
    return AddBufferItem(Index, Item, CountAfter);
}

bool TVAQProtocolBase::AddBufferItem(int32_t Index, TVAQNetBufferItem*& Item, size_t& CountAfter) {
    // An item made here goes back to the pool when the queue refuses it.
    const bool Made = Item == nullptr;
    if (Made)
        Item = TakeItem();
    if (AddItems(Index, &Item, 1, CountAfter))
        return true;
    if (Made) {
        ReturnItem(Item);
        Item = nullptr;
    }
    return false;
}

bool TVAQProtocolBase::AddBufferItems(int32_t Index, std::vector<TVAQNetBufferItem*>& Items) {
    size_t CountAfter = 0;
    return AddItems(Index, Items.data(), Items.size(), CountAfter);
}

bool TVAQProtocolBase::AddItems(int32_t Index, TVAQNetBufferItem* const* Items, size_t Count, size_t& CountAfter) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr)
        return false;
    std::unique_lock<std::mutex> Guard(*Lock);
    const size_t Before = Queue->size();
    if (Before + Count > MaxQueueItems) {
        Guard.unlock();
        TVAQCommBase* Comm = GetComm();
        VAQLog(0x8002, u"%s - Buffer %d: Creating entry failed (Size limit(%i)), infos: %s", ClassName(), Index,
               int(MaxQueueItems), Comm != nullptr ? Comm->GetInfoText() : UnicodeString(u"NULL"));
        return false;
    }
    int32_t Pending = 0;
    if (Index == nqSend)
        Pending = FPendingSendCount.fetch_add(int32_t(Count)) + int32_t(Count);
    for (size_t i = 0; i < Count; ++i)
        Queue->emplace_back(Items[i]);
    CountAfter = Queue->size();
    // The lines are written after the queue's lock is released: one at every tenth pending send and every fiftieth
    // queued item the add passed.
    Guard.unlock();
    if (Index == nqSend)
        for (int32_t Mark = (Pending - int32_t(Count)) / 10 * 10 + 10; Mark <= Pending; Mark += 10)
            VAQLog(0x8003, u"%s - OVL+Buffer-items(%u) raising", ClassName(), unsigned(Mark));
    for (size_t Mark = Before / 50 * 50 + 50; Mark <= CountAfter; Mark += 50)
        VAQLog(0x8003, u"%s - Buffer(%i)-items(%u) raising", ClassName(), Index, unsigned(Mark));
    return true;
}

bool TVAQProtocolBase::PopBufferItems(int32_t Index, std::vector<TVAQNetBufferItem*>& Items) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr)
        return false;
    std::lock_guard<std::mutex> Guard(*Lock);
    if (Queue->empty())
        return false;
    for (auto& Queued : *Queue)
        Items.push_back(Queued.release());
    Queue->clear();
    return true;
}

void TVAQProtocolBase::RequeueBufferItems(int32_t Index, TVAQNetBufferItem* const* Items, size_t Count) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr) {
        ReturnItems(Items, Count);
        return;
    }
    std::lock_guard<std::mutex> Guard(*Lock);
    for (size_t i = Count; i > 0; --i)
        Queue->emplace_front(Items[i - 1]);
}

TVAQNetBufferItem* TVAQProtocolBase::TakeItem(int64_t Stamp) {
    std::unique_ptr<TVAQNetBufferItem> Item;
    {
        std::lock_guard<std::mutex> Guard(FPoolLock);
        if (!FPool.empty()) {
            Item = std::move(FPool.back());
            FPool.pop_back();
        }
    }
    if (!Item) {
        Item = std::make_unique<TVAQNetBufferItem>();
        if (Stamp != 0)
            Item->Created = Stamp;
        return Item.release();
    }
    Item->Renew(Stamp != 0 ? Stamp : Vaqinfo_ns::InfoFormatter().GetRawTimeStamp());
    return Item.release();
}

void TVAQProtocolBase::TakePooledItems(std::vector<TVAQNetBufferItem*>& Items, size_t Count) {
    std::lock_guard<std::mutex> Guard(FPoolLock);
    for (; Count > 0 && !FPool.empty(); --Count) {
        Items.push_back(FPool.back().release());
        FPool.pop_back();
    }
}

void TVAQProtocolBase::ReturnItem(TVAQNetBufferItem* Item) noexcept {
    ReturnItems(&Item, 1);
}

void TVAQProtocolBase::ReturnItems(TVAQNetBufferItem* const* Items, size_t Count) noexcept {
    size_t Kept = 0;
    {
        std::lock_guard<std::mutex> Guard(FPoolLock);
        if (FPool.capacity() < MaxPooledItems)
            FPool.reserve(MaxPooledItems);
        for (; Kept < Count && FPool.size() < MaxPooledItems; ++Kept) {
            if (Items[Kept] == nullptr)
                continue;
            // A stream that grew large gives its memory back; the item is kept.
            if (Items[Kept]->Data.Size() > int64_t(MaxPooledStreamBytes))
                Items[Kept]->Data.Clear();
            FPool.emplace_back(Items[Kept]);
        }
    }
    for (size_t i = Kept; i < Count; ++i)
        delete Items[i];
}

size_t TVAQProtocolBase::GetPooledItemCount() {
    std::lock_guard<std::mutex> Guard(FPoolLock);
    return FPool.size();
}

bool TVAQProtocolBase::PopBufferItem(int32_t Index, TVAQNetBufferItem*& Item) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr)
        return false;
    std::lock_guard<std::mutex> Guard(*Lock);
    if (Queue->empty())
        return false;
    Item = Queue->front().release();
    Queue->pop_front();
    return true;
}

bool TVAQProtocolBase::ClearBuffer(int32_t Index) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr)
        return false;
    std::deque<std::unique_ptr<TVAQNetBufferItem>> Dropped;
    {
        std::lock_guard<std::mutex> Guard(*Lock);
        Dropped.swap(*Queue);
    }
    for (auto& Item : Dropped)
        ReturnItem(Item.release());
    if (Index == nqSend)
        for (size_t i = 0; i < Dropped.size(); ++i)
            PendingDown();
    return true;
}

bool TVAQProtocolBase::HasBufferItems(int32_t Index) {
    return GetBufferCount(Index) > 0;
}

size_t TVAQProtocolBase::GetBufferCount(int32_t Index) {
    std::mutex* Lock = nullptr;
    auto* Queue = QueueOf(Index, Lock);
    if (Queue == nullptr)
        return 0;
    std::lock_guard<std::mutex> Guard(*Lock);
    return Queue->size();
}

void TVAQProtocolBase::PendingDown() {
    FPendingSendCount.fetch_sub(1);
    std::lock_guard<std::mutex> Guard(FSendWaitLock);
    FSendWait.notify_all();
}

int32_t TVAQProtocolBase::GetReceiveState() {
    std::lock_guard<std::recursive_mutex> Guard(FReceiveLock);
    return FState;
}

int32_t TVAQProtocolBase::DoReceive(int Socket) {
    std::lock_guard<std::recursive_mutex> Guard(FReceiveLock);
    if (FState == nsIdle)
        ReceiveStart();
    if (FState == nsPending) {
        try {
            FState = ReceiveData(Socket);
        } catch (const std::exception& Error) {
            FState = DropAfterFailure(Socket, UnicodeString::FromUtf8(Error.what()));
        } catch (...) {
            FState = DropAfterFailure(Socket, u"unknown exception");
        }
    }
    if (FState == nsFinished)
        ReceiveFinish();
    if (FState == nsFailure)
        ReceiveFailure();
    return FState;
}

int32_t TVAQProtocolBase::DropAfterFailure(int Socket, const UnicodeString& Reason) {
    VAQLog(0x8002, u"%s(0x%08X)::DoReceive - receive failed: %s", GetName(), Ptr32(this), Reason);
    // The socket must not stay readable with nothing taken: a datagram is dropped, a stream is given up.
    int Type = 0;
    socklen_t Size = sizeof Type;
    if (::getsockopt(Socket, SOL_SOCKET, SO_TYPE, &Type, &Size) == 0 && Type == SOCK_DGRAM)
        ::recv(Socket, nullptr, 0, MSG_DONTWAIT | MSG_TRUNC);
    else
        SetPeerClosed();
    return nsFailure;
}

void TVAQProtocolBase::ReceiveStart() {
    ReturnItem(FCurrent.release());
    FCurrent.reset(TakeItem());
    FState = nsPending;
}

void TVAQProtocolBase::ReceiveFinish() {
    TVAQCommBase* Comm = GetComm();
    TVAQNetBufferItem* Item = FCurrent.get();
    if (Comm != nullptr && Item != nullptr && AddBufferItem(nqReceive, Item)) {
        FCurrent.release();
        Comm->SignalProcessing();
    } else {
        VAQLog(0x8002, u"%s(0x%08X)::ReceiveFinish - FAILED, item(0x%08x)", GetName(), Ptr32(this), Ptr32(Item));
        ReturnItem(FCurrent.release());
    }
    FState = nsIdle;
}

void TVAQProtocolBase::ReceiveFailure() {
    ReturnItem(FCurrent.release());
    FState = nsIdle;
}

// A write that failed: the socket's buffer full (the item waits), or an error that drops the first queued item.
int32_t TVAQProtocolBase::AfterSendError(int Error, TVAQCommBase* Comm) {
    if (Error == EAGAIN || Error == EWOULDBLOCK || Error == ENOBUFS) {
        VAQLog(0x8004, u"TVAQProtocolBase::SendDataOverlapped - will try again: %s", SystemErrorText(Error));
        return nsrMoreLater;
    }
    TVAQNetBufferItem* Failed = nullptr;
    PopBufferItem(nqSend, Failed);
    VAQLog(0x8002, u"TVAQProtocolBase::SendDataOverlapped - Failed for \n%s: %s", GetItemInfo(Failed),
           SystemErrorText(Error));
    ReturnItem(Failed);
    PendingDown();
    if (Comm != nullptr)
        Comm->DoOnError(4);
    return nsrFailed;
}

int32_t TVAQProtocolBase::SendDataOverlapped(int Socket) {
    TVAQCommBase* Comm = GetComm();
    const bool Stream = Comm != nullptr && Comm->IsStreamSocket();
    const bool Verbose = Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5;
    int Sent = 0;
    if (Stream)
        return SendStreamItems(Socket, Comm, Verbose);
    while (Sent < MaxSendsPerCall) {
        TVAQNetBufferItem* Item = nullptr;
        {
            std::lock_guard<std::mutex> Guard(FSendQueueLock);
            if (FSendQueue.empty())
                return nsrAllSent;
            Item = FSendQueue.front().get();
        }
        const auto* Bytes = static_cast<const uint8_t*>(Item->Data.Memory());
        const size_t Size = size_t(Item->Data.Size());
        const size_t Remaining = Size - std::min(Item->SentOffset, Size);
        ssize_t Written;
        do {
            Written = Stream ? ::send(Socket, Bytes + Item->SentOffset, Remaining, MSG_NOSIGNAL)
                             : ::sendto(Socket, Bytes + Item->SentOffset, Remaining, MSG_NOSIGNAL,
                                        reinterpret_cast<const sockaddr*>(&Item->Peer), sizeof Item->Peer);
        } while (Written < 0 && errno == EINTR);
        if (Written < 0)
            return AfterSendError(errno, Comm);
        if (size_t(Written) < Remaining) {
            // A stream write that took part of the item: the rest goes first when the socket is writable again.
            Item->SentOffset += size_t(Written);
            return nsrMoreLater;
        }
        TVAQNetBufferItem* Done = nullptr;
        PopBufferItem(nqSend, Done);
        OverlappedIO(0, Size, Done);
        ++Sent;
        if (Verbose)
            VAQLog(0x8005, u"%s(0x%08X)::SendDataOverlapped - Packet sent immediatally %d of (max %d/round)", GetName(),
                   Ptr32(this), Sent, MaxSendsPerCall);
    }
    if (!HasBufferItems(nqSend))
        return nsrAllSent;
    if (Verbose)
        VAQLog(0x8005, u"%s(0x%08X)::SendDataOverlapped - Qeued packets %d of max %d packets - leaving loop)",
               GetName(), Ptr32(this), Sent, MaxSendsPerCall);
    return nsrMoreLater;
}

int32_t TVAQProtocolBase::SendStreamItems(int Socket, TVAQCommBase* Comm, bool Verbose) {
    // Several queued items go out with one gathering write; the items stay whole in the byte stream, and an item
    // written in part stays first with its offset.
    constexpr int Gather = 64;
    int Sent = 0;
    while (Sent < MaxSendsPerCall) {
        iovec Vector[Gather];
        TVAQNetBufferItem* Items[Gather];
        int Count = 0;
        {
            std::lock_guard<std::mutex> Guard(FSendQueueLock);
            for (const auto& Queued : FSendQueue) {
                if (Count == Gather || Sent + Count >= MaxSendsPerCall)
                    break;
                TVAQNetBufferItem* Item = Queued.get();
                const size_t Size = size_t(Item->Data.Size());
                Items[Count] = Item;
                Vector[Count].iov_base = static_cast<uint8_t*>(Item->Data.Memory()) + std::min(Item->SentOffset, Size);
                Vector[Count].iov_len = Size - std::min(Item->SentOffset, Size);
                ++Count;
            }
        }
        if (Count == 0)
            return nsrAllSent;
        msghdr Message{};
        Message.msg_iov = Vector;
        Message.msg_iovlen = size_t(Count);
        ssize_t Written;
        do {
            Written = ::sendmsg(Socket, &Message, MSG_NOSIGNAL);
        } while (Written < 0 && errno == EINTR);
        if (Written < 0)
            return AfterSendError(errno, Comm);
        size_t Left = size_t(Written);
        for (int i = 0; i < Count; ++i) {
            if (Left < Vector[i].iov_len) {
                Items[i]->SentOffset += Left;
                return nsrMoreLater;
            }
            Left -= Vector[i].iov_len;
            TVAQNetBufferItem* Done = nullptr;
            PopBufferItem(nqSend, Done);
            OverlappedIO(0, size_t(Done->Data.Size()), Done);
            ++Sent;
        }
        if (Verbose)
            VAQLog(0x8005, u"%s(0x%08X)::SendDataOverlapped - Packet sent immediatally %d of (max %d/round)", GetName(),
                   Ptr32(this), Sent, MaxSendsPerCall);
    }
    return HasBufferItems(nqSend) ? nsrMoreLater : nsrAllSent;
}

void TVAQProtocolBase::OverlappedIO(int Error, size_t Transferred, TVAQNetBufferItem* Item) {
    if (Item == nullptr)
        return;
    if (Error != 0) {
        VAQLog(0x8002, u"%s(0x%08x) - error send overlapped, item: %s", GetName(), Ptr32(this), GetItemInfo(Item));
    } else {
        FLastSendCompleted.store(Item->Created);
        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 6)
            VAQLog(0x8006, u"VAQProto(0x%08x) - Transfered: %d, FLags: %08x", Ptr32(this), int(Transferred), 0u);
    }
    ReturnItem(Item);
    PendingDown();
    if (Error != 0) {
        if (TVAQCommBase* Comm = GetComm())
            Comm->DoOnError(3);
    }
}

bool TVAQProtocolBase::WaitSendComplete(uint32_t Milliseconds) {
    const uint32_t Limit = Milliseconds == 0 ? DefaultSendWaitMs : Milliseconds;
    std::unique_lock<std::mutex> Guard(FSendWaitLock);
    if (FSendWait.wait_for(Guard, std::chrono::milliseconds(Limit), [this] { return FPendingSendCount.load() <= 0; }))
        return true;
    Guard.unlock();
    VAQLog(0x8002, u"%s(0x%08x)::WaitSendComplete timeout(%u) reached", GetName(), Ptr32(this), Limit);
    return false;
}

bool TVAQProtocolBase::Reset() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQProtocolBase::Reset");
    TVAQCommBase* Comm = GetComm();
    VAQLog(0x8005, u"VAQProto(0x%08x)::Reset - pending-send-count(%u) pending-receive-info(%s) last-vaqcomm-error(%i)",
           Ptr32(this), unsigned(FPendingSendCount.load()), GetPendingReceiveInfo(),
           Comm != nullptr ? Comm->GetLastCommError() : -1);
    // Nothing is in flight beyond the queued items, so clearing the queues leaves nothing to wait for.
    ClearBuffer(nqSend);
    ClearBuffer(nqReceive);
    std::lock_guard<std::recursive_mutex> Guard(FReceiveLock);
    ReturnItem(FCurrent.release());
    FState = nsIdle;
    return true;
}

void TVAQProtocolBase::SendFailure() {
    VAQLog(0x8002, u"TVAQProtocolBase::SendFailure - %s(0x%08x), close com ...", GetName(), Ptr32(this));
    if (TVAQCommBase* Comm = GetComm())
        Comm->Close();
}

int32_t TVAQProtocolBase::GetSocketOption(int32_t Option) {
    switch (Option) {
    case soTCPNoDelay:
        return 1;
    case soReuseAddr:
        return 0;
    case soKeepAlive:
        return 1;
    case soPacketInfo:
        return 0;
    case soBroadcast:
        return 0;
    case soSendBuffer:
        return 32768;
    case soReceiveBuffer:
        return 32786;
    default:
        VAQLog(0x8003, u"%s: unidentified socket option %08x", u"TVAQProtocolBase::GetSocketOption", uint32_t(Option));
        return 0;
    }
}

UnicodeString TVAQProtocolBase::GetItemInfo(TVAQNetBufferItem* Item) {
    if (Item == nullptr)
        return u"MsgData(NULL)";
    const int64_t Size = Item->Data.Size();
    UnicodeString Text = Platform::Format(
        u"%s From: %08X:%d Len: %3d Data: ", Vaqinfo_ns::InfoFormatter().FormatTimeStamp(Item->Created, true),
        uint32_t(ntohl(Item->Peer.sin_addr.s_addr)), int(ntohs(Item->Peer.sin_port)), int(Size));
    const auto* Bytes = static_cast<const uint8_t*>(Item->Data.Memory());
    for (int64_t i = 0; i < std::min<int64_t>(Size, 32); ++i)
        Text += Platform::Format(u"%02X ", unsigned(Bytes[i]));
    if (Size > 32)
        Text += u"...";
    return Text;
}

UnicodeString TVAQProtocolBase::GetReceiveStateText() {
    if (FCurrent)
        return Platform::Format(u"RCV pending state(%s) recvd-bytes(%i)", StateName(FState),
                                int(FCurrent->Data.Size()));
    return Platform::Format(u"RCV pending state(%s) No receivedata", StateName(FState));
}

UnicodeString TVAQProtocolBase::GetPendingReceiveInfo() {
    UnicodeString Text;
    {
        std::lock_guard<std::recursive_mutex> Guard(FReceiveLock);
        Text = GetReceiveStateText();
    }
    return Text + Platform::Format(u", RCV-buffer-items(%u)", unsigned(GetBufferCount(nqReceive)));
}

} // namespace Vaqnetlib_ns
