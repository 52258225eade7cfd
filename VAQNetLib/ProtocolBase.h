// The protocol handler base of a socket object: the message items, the bounded receive and send queues, the resumable
// receive driver, the non-blocking send loop and the texts of a handler.
#pragma once

#include "Platform/Streams.h"
#include "Platform/UnicodeString.h"

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace Vaqnetlib_ns {

class TVAQCommBase;

// One message in either direction: the bytes to send or received so far, the peer, the creation stamp.
struct TVAQNetBufferItem {
    TVAQNetBufferItem();
    // Empties the item for its next use (the stream keeps its memory) with a new creation stamp.
    void Renew(int64_t Stamp);

    Platform::TMemoryStream Data;
    sockaddr_in Peer{};
    int64_t Created;             // the log engine's raw time stamp
    size_t SentOffset = 0;       // bytes of a stream write already sent
    uint32_t InterfaceIndex = 0; // the interface a datagram arrived on, when the handler asks for it
};

// Receive states.
enum : int32_t {
    nsIdle = 0,
    nsPending = 1,
    nsFinished = 2,
    nsFailure = 3,
};

// Queue indices.
enum : int32_t {
    nqReceive = 0,
    nqSend = 1,
};

// Results of the send loop.
enum : int32_t {
    nsrAllSent = 1,
    nsrFailed = 3,
    nsrMoreLater = 4,
};

// Option numbers of GetSocketOption (mapped to the system's options by the socket object).
enum : int32_t {
    soTCPNoDelay = 1,
    soReuseAddr = 4,
    soKeepAlive = 8,
    soPacketInfo = 19,
    soBroadcast = 32,
    soSendBuffer = 4097,
    soReceiveBuffer = 4098,
};

class TVAQProtocolBase {
public:
    static constexpr size_t MaxQueueItems = 1024;
    static constexpr int MaxSendsPerCall = 200;
    // WaitSendComplete(0) waits this long.
    static constexpr uint32_t DefaultSendWaitMs = 10000;
    // Items kept for reuse at most, and the largest stream an item keeps its memory for.
    static constexpr size_t MaxPooledItems = MaxQueueItems;
    static constexpr size_t MaxPooledStreamBytes = 512;

    explicit TVAQProtocolBase(TVAQCommBase* Comm);
    virtual ~TVAQProtocolBase();
    TVAQProtocolBase(const TVAQProtocolBase&) = delete;
    TVAQProtocolBase& operator=(const TVAQProtocolBase&) = delete;

    // The stream or bytes go to the socket object's Send.
    virtual bool Send(Platform::TStream& Stream);
    virtual bool Send(const void* Buffer, size_t Count);
    // Completion of one sent item: the pending count falls, the stamp is kept, the item is deleted.
    virtual void OverlappedIO(int Error, size_t Transferred, TVAQNetBufferItem* Item);
    virtual int32_t GetPendingSendCount() { return FPendingSendCount.load(); }
    // Waits until nothing is pending or the time passed (0: 10,000 ms); false (logged) on the deadline.
    virtual bool WaitSendComplete(uint32_t Milliseconds);
    // Drops both queues and the partial receive item.
    virtual bool Reset();
    virtual UnicodeString GetName() { return u"VAQProto_UNKNOWN"; }
    virtual uint32_t GetSyncWord() { return 0; }
    virtual void OnDisconnected() {}
    // The receive driver: start, receive, finish or fail, under the receive lock.
    virtual int32_t DoReceive(int Socket);
    virtual void ReceiveStart();
    virtual void ReceiveFinish();
    // Takes what the socket holds into the current item; never waits.
    virtual int32_t ReceiveData(int Socket) = 0;
    virtual void ReceiveFailure();
    virtual void ProcessItem(TVAQNetBufferItem* Item) {}
    virtual UnicodeString GetItemInfo(TVAQNetBufferItem* Item);
    virtual int32_t GetSocketOption(int32_t Option);
    virtual int32_t SendPending(int Socket) { return SendDataOverlapped(Socket); }
    // Sends queued items with non-blocking writes, at most 200 per call: 1 all sent, 3 failed, 4 more later (a
    // partial stream write keeps the item first with its offset).
    virtual int32_t SendDataOverlapped(int Socket);
    // A send failed: the socket object is closed.
    virtual void SendFailure();
    virtual UnicodeString GetReceiveStateText();
    // Whether the handler holds received bytes it could not hand on yet (the receive queue was full); the
    // processing thread asks after emptying the queue and has the socket thread take them up.
    virtual bool HoldsInput() { return false; }
    // Called on the processing thread once the items it took in one go were handed to ProcessItem.
    virtual void ProcessItemsDone() {}

    // Queue 0 (receive) or 1 (send), each at most 1024 items. With a null item a new one is made and handed back.
    bool AddBufferItem(int32_t Index, TVAQNetBufferItem*& Item);
    // The same, answering the queue's length after the item was added.
    bool AddBufferItem(int32_t Index, TVAQNetBufferItem*& Item, size_t& CountAfter);
    // Adds the items in their order; all or none (false, with the line, when they do not fit).
    bool AddBufferItems(int32_t Index, std::vector<TVAQNetBufferItem*>& Items);
    bool PopBufferItem(int32_t Index, TVAQNetBufferItem*& Item);
    // Moves every queued item, oldest first, to the end of Items.
    bool PopBufferItems(int32_t Index, std::vector<TVAQNetBufferItem*>& Items);
    // Puts items back in front of the queue, in their order (items taken and not handled).
    void RequeueBufferItems(int32_t Index, TVAQNetBufferItem* const* Items, size_t Count);
    bool ClearBuffer(int32_t Index);
    bool HasBufferItems(int32_t Index);
    size_t GetBufferCount(int32_t Index);
    UnicodeString GetPendingReceiveInfo();

    // The item pool: an empty item from the pool or new, stamped now (or with the stamp given); items go back from
    // any thread and are freed beyond the pool's bound.
    TVAQNetBufferItem* TakeItem(int64_t Stamp = 0);
    // Moves at most Count pooled items, as they were returned, to the end of Items (the caller renews each).
    void TakePooledItems(std::vector<TVAQNetBufferItem*>& Items, size_t Count);
    void ReturnItem(TVAQNetBufferItem* Item) noexcept;
    void ReturnItems(TVAQNetBufferItem* const* Items, size_t Count) noexcept;
    size_t GetPooledItemCount();

    TVAQCommBase* GetComm() const noexcept { return FComm.load(std::memory_order_acquire); }
    void SetComm(TVAQCommBase* Comm) noexcept { FComm.store(Comm, std::memory_order_release); }
    uint16_t GetRemotePortDefault() const noexcept { return FRemotePortDefault; }
    uint16_t GetLocalPortDefault() const noexcept { return FLocalPortDefault; }
    // The creation stamp of the last item sent in full; 0 when none was.
    int64_t GetLastSendCompleted() const noexcept { return FLastSendCompleted.load(); }
    // Whether a stream read met the peer's close since the last call (and forgets it).
    bool TakePeerClosed() noexcept { return FPeerClosed.exchange(false); }
    int32_t GetReceiveState();

protected:
    // The class name for log lines.
    virtual const char16_t* ClassName() const { return u"Vaqnetlib_ns::TVAQProtocolBase"; }
    // The current receive item (under the receive lock, inside ReceiveData).
    TVAQNetBufferItem* CurrentItem() noexcept { return FCurrent.get(); }
    void SetPeerClosed() noexcept { FPeerClosed.store(true); }
    // After a receive that threw: logs, drops the datagram waiting (a stream counts as closed), answers nsFailure.
    int32_t DropAfterFailure(int Socket, const UnicodeString& Reason);

    uint16_t FRemotePortDefault = 0xFFFF;
    uint16_t FLocalPortDefault = 0xFFFF;

private:
    std::deque<std::unique_ptr<TVAQNetBufferItem>>* QueueOf(int32_t Index, std::mutex*& Lock);
    // Adds the items in their order, all or none, with the lines of the queue's growth.
    bool AddItems(int32_t Index, TVAQNetBufferItem* const* Items, size_t Count, size_t& CountAfter);
    // The send loop of a stream socket: gathering writes of whole queued items.
    int32_t SendStreamItems(int Socket, TVAQCommBase* Comm, bool Verbose);
    // What a failed write leaves: nsrMoreLater when the socket's buffer is full, else nsrFailed with the first queued
    // item dropped, logged and the error reported.
    int32_t AfterSendError(int Error, TVAQCommBase* Comm);
    void PendingDown();

    std::mutex FSendQueueLock;
    std::mutex FReceiveQueueLock;
    std::recursive_mutex FReceiveLock; // re-entrant: a full-queue line inside ReceiveFinish asks for the info text
    std::deque<std::unique_ptr<TVAQNetBufferItem>> FReceiveQueue;
    std::deque<std::unique_ptr<TVAQNetBufferItem>> FSendQueue;
    int32_t FState = nsIdle;
    std::unique_ptr<TVAQNetBufferItem> FCurrent;
    std::atomic<TVAQCommBase*> FComm;
    std::atomic<int32_t> FPendingSendCount{0};
    std::atomic<int64_t> FLastSendCompleted{0};
    std::atomic<bool> FPeerClosed{false};
    std::mutex FSendWaitLock;
    std::condition_variable FSendWait;
    std::mutex FPoolLock;
    std::vector<std::unique_ptr<TVAQNetBufferItem>> FPool;
};

// The text of a system error number (strerror_r).
UnicodeString SystemErrorText(int Error);
// An address as log lines show it ("0x%08x": its low 32 bits).
inline uint32_t Ptr32(const void* Pointer) noexcept {
    return uint32_t(reinterpret_cast<uintptr_t>(Pointer));
}
// An IPv4 address (host order) as "%d.%d.%d.%d".
UnicodeString DottedIP(uint32_t Address);

} // namespace Vaqnetlib_ns
