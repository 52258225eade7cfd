// The device link over TCP: opening on a dotted IPv4 address, sending blocks, the bounded list of received blocks
// and the one pending main-thread call that tells the owner of them.
#include "VAQClientComponent/DeviceConnection.h"

#include "Platform/Messages.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "VAQNetLib/CommBase.h"
#include "VAQNetLib/ProtoCANV6.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQReasonLines.h"
#include "VAQUtil/VAQTextCodes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace VaqNetDevice_ns {

using Vaqcslib_ns::VAQCANBlock;

namespace {

// The CAN-block handler of a device connection: each received frame becomes a block for the connection; the owner's
// main-thread call is queued once the items taken in one go are stored.
class TVAQDeviceProtoHandler : public Vaqnetlib_ns::TVAQProtoCANV6 {
public:
    TVAQDeviceProtoHandler(TVaqNetDeviceConnectionData* Data, Vaqnetlib_ns::TVAQCommBase* Comm)
        : TVAQProtoCANV6(Comm), FData(Data) {}

    void ProcessItem(Vaqnetlib_ns::TVAQNetBufferItem* Item) override;
    void ProcessItemsDone() override;

protected:
    const char16_t* ClassName() const override { return u"VaqNetDevice_ns::TVAQDeviceProtoHandler"; }

private:
    TVaqNetDeviceConnectionData* FData;
};

// Open on a worker of the threads service.
class TOpenJob : public Vaqsvc_threads::IThreadedJob {
public:
    TOpenJob(TVaqNetDeviceConnection* Connection, UnicodeString Host, uint16_t Port)
        : FConnection(Connection), FHost(std::move(Host)), FPort(Port) {}
    void DoTheWork() override {
        FConnection->Open(FHost, FPort);
        FConnection->QueueOpened();
    }
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("TVaqNetDeviceConnection::OpenAsync"); }

private:
    TVaqNetDeviceConnection* FConnection;
    UnicodeString FHost;
    uint16_t FPort;
};

// Only a dotted IPv4 address names a device here: four numbers and three dots, nothing else.
bool ParseDottedIP4(const UnicodeString& Host, uint32_t& Address) {
    if (Host.empty() || std::count(Host.begin(), Host.end(), u'.') != 3)
        return false;
    if (!std::all_of(Host.begin(), Host.end(), [](char16_t C) { return C == u'.' || (C >= u'0' && C <= u'9'); }))
        return false;
    return Vaqutil_ns::StrToIP4(std::u16string_view(Host), Address);
}

// The received blocks, oldest first, in a ring that grows by doubling up to the hard limit: storing and reading a
// block copies it and allocates nothing once the ring has grown.
class TBlockRing {
public:
    size_t Size() const noexcept { return FCount; }
    bool Empty() const noexcept { return FCount == 0; }
    VAQCANBlock& Front() noexcept { return FSlots[FHead]; }
    void PopFront() noexcept {
        FHead = (FHead + 1) & (FSlots.size() - 1);
        --FCount;
    }
    // The new last slot, to be filled; the ring must not be at its capacity of TVaqNetDeviceConnection::HardLimit.
    VAQCANBlock& PushBack() {
        if (FCount == FSlots.size())
            Grow();
        ++FCount;
        return FSlots[(FHead + FCount - 1) & (FSlots.size() - 1)];
    }
    void Clear() {
        FSlots = {};
        FHead = FCount = 0;
    }

private:
    void Grow() {
        std::vector<VAQCANBlock> Larger(FSlots.empty() ? 64 : FSlots.size() * 2);
        for (size_t i = 0; i < FCount; ++i)
            Larger[i] = FSlots[(FHead + i) & (FSlots.size() - 1)];
        FSlots = std::move(Larger);
        FHead = 0;
    }

    std::vector<VAQCANBlock> FSlots; // a power of two in length
    size_t FHead = 0;
    size_t FCount = 0;
};
static_assert((TVaqNetDeviceConnection::HardLimit & (TVaqNetDeviceConnection::HardLimit - 1)) == 0,
              "the ring grows by doubling to the hard limit");

// The line of a block the list dropped: one a second for each place, the next one with the count left out.
void BufferLimitLine(const char* Reason, const char16_t* Function, const VAQCANBlock& Block) {
    uint32_t LeftOut = 0;
    if (!Vaqinfo_ns::ReasonLines().Take(Reason, LeftOut))
        return;
    if (LeftOut == 0)
        VAQLog(0x2003, u"%s - Buffer-LIMIT reached, remove oldest CAN-Message(%s)", Function,
               Vaqcslib_ns::CANBlockToText(Block));
    else
        VAQLog(0x2003, u"%s - Buffer-LIMIT reached, remove oldest CAN-Message(%s) (%u left out before)", Function,
               Vaqcslib_ns::CANBlockToText(Block), LeftOut);
}

} // namespace

struct TVaqNetDeviceConnectionData {
    TVaqNetDeviceConnectionData(TVaqNetDeviceConnection* TheOwner, uint32_t ID)
        : Owner(TheOwner),
          Comm(std::make_unique<Vaqnetlib_ns::TVAQCommTCP>()),
          Handler(std::make_unique<TVAQDeviceProtoHandler>(this, Comm.get())),
          DeviceID(ID) {
        Comm->SetRemotePort(TVaqNetDeviceConnection::DefaultPort);
    }

    // Stores the blocks in their order, dropping the oldest at the hard limit (counted, with the limited line), and
    // queues the owner's main-thread call when none is pending.
    void Store(const VAQCANBlock* Stored, size_t Count);

    TVaqNetDeviceConnection* Owner;
    std::vector<VAQCANBlock> Staged; // processing thread: the blocks of the items in hand, stored once they are done

    std::unique_ptr<Vaqnetlib_ns::TVAQCommTCP> Comm;
    std::unique_ptr<TVAQDeviceProtoHandler> Handler;
    mutable std::mutex Lock; // guards the list and the counts below
    TBlockRing Blocks;
    std::atomic<size_t> Held{0}; // Blocks.Size(), for the main thread's look without the lock
    size_t Unnotified = 0;       // blocks stored since the main-thread call last took the count
    bool CallPending = false;    // one main-thread call is queued
    uint64_t Dropped = 0;        // blocks dropped unread at the limits
    uint32_t DeviceID;
    // The open jobs: the queue (given, or the threads service's, held while the connection lives) and the bundle.
    Vaqsvc_threads::IJobQueue* Queue = nullptr;
    Vaqapp::IVAQApp* App = nullptr;
    Vaqapp::IVAQAppService* Service = nullptr;
    uint32_t Bundle = 0;
    std::atomic<uint32_t> ConnectTimeoutMs{TVaqNetDeviceConnection::DefaultConnectTimeoutMs};
};

TVaqNetDeviceConnection::TVaqNetDeviceConnection(uint32_t DeviceID)
    : FData(std::make_unique<TVaqNetDeviceConnectionData>(this, DeviceID)) {}

TVaqNetDeviceConnection::~TVaqNetDeviceConnection() {
    Platform::RemoveQueuedCalls(this);
    // An open job either ended or never runs.
    if (FData->Queue != nullptr && FData->Bundle != 0)
        FData->Queue->CancelBundle(FData->Bundle, 5, nullptr);
    FData->Comm->Disable();
    FData->Comm->SetProtoHandler(nullptr);
    // The threads are stopped now; a call queued while they stopped is withdrawn too.
    Platform::RemoveQueuedCalls(this);
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        FData->Blocks.Clear();
        FData->Held.store(0);
    }
    FData->Handler.reset();
    FData->Comm.reset();
    if (FData->App != nullptr && FData->Service != nullptr)
        FData->App->ReleaseService(FData->Service, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
}

void TVaqNetDeviceConnection::SetJobQueue(Vaqsvc_threads::IJobQueue* Queue) noexcept {
    FData->Queue = Queue;
}

bool TVaqNetDeviceConnection::OpenAsync(const UnicodeString& Host, uint16_t Port) {
    if (FData->Queue == nullptr && FData->Service == nullptr) {
        FData->App = GetProcessVAQApp();
        if (FData->App != nullptr)
            FData->Service = FData->App->QueryService(Vaqsvc_threads::IVAQServiceThreads::GetServiceID(), true);
        if (auto* Threads = dynamic_cast<Vaqsvc_threads::IVAQServiceThreads*>(FData->Service); Threads != nullptr)
            FData->Queue = Threads->GetJobQueue();
    }
    if (FData->Queue == nullptr) {
        const bool Opened = Open(Host, Port);
        QueueOpened();
        return Opened;
    }
    if (FData->Bundle == 0)
        FData->Bundle = FData->Queue->NewBundle();
    auto* Job = new TOpenJob(this, Host, Port);
    if (FData->Queue->Push(Job, FData->Bundle))
        return true;
    delete Job;
    VAQLog(0x2003, u"%s - Failed to open Connection(%s)", u"TVaqNetDeviceConnection::OpenAsync",
           FData->Comm->GetInfoText());
    return false;
}

uint32_t TVaqNetDeviceConnection::GetDeviceID() const noexcept {
    return FData->DeviceID;
}

void TVaqNetDeviceConnection::SetConnectTimeout(uint32_t Milliseconds) noexcept {
    FData->ConnectTimeoutMs.store(Milliseconds);
}

void TVaqNetDeviceConnection::QueueOpened() {
    Platform::QueueToMainThread(
        [Who = this] {
            if (Who->OnOpened)
                Who->OnOpened(Who);
        },
        this);
}

bool TVaqNetDeviceConnection::Open(const UnicodeString& Host, uint16_t Port) {
    uint32_t Address = 0;
    bool Opened = false;
    if (ParseDottedIP4(Host, Address)) {
        // The last link is closed before the handler is emptied: a close that timed out, or ran on the link's own
        // thread, could otherwise still feed it a partial frame that the new link's first bytes would complete.
        FData->Comm->Close();
        FData->Handler->Reset();
        // The handler is attached before the connect, so no byte the device sends at once reaches another handler.
        FData->Comm->SetProtoHandler(FData->Handler.get());
        FData->Comm->SetRemotePort(Port);
        Opened = FData->Comm->Open(Address, Port, FData->ConnectTimeoutMs.load());
    }
    if (!Opened)
        VAQLog(0x2003, u"%s - Failed to open Connection(%s)", u"TVaqNetDeviceConnection::Open",
               FData->Comm->GetInfoText());
    return Opened;
}

bool TVaqNetDeviceConnection::Close() {
    const bool Closed = FData->Comm->Close();
    if (!Closed)
        VAQLog(0x2003, u"%s - Failed to close Connection(%s)", u"TVaqNetDeviceConnection::Close",
               FData->Comm->GetInfoText());
    return Closed;
}

bool TVaqNetDeviceConnection::IsConnected() const {
    return FData->Comm->State().Connected.Get() != 0;
}

bool TVaqNetDeviceConnection::Send(const VAQCANBlock& Block) {
    VAQCANBlock Wire = Block;
    Wire.ID = Vaqcslib_ns::ReverseBytes32(Block.ID);
    const bool Sent = IsConnected() && FData->Handler->SendBlock(static_cast<const Vaqcslib_ns::TVAQCANBlock*>(&Wire));
    if (!Sent)
        VAQLog(0x2003, u"%s - Failed to send CAN-Message(%s)", u"TVaqNetDeviceConnection::Send",
               Vaqcslib_ns::CANBlockToText(Block));
    return Sent;
}

bool TVaqNetDeviceConnection::ReadMessage(VAQCANBlock& Block) {
    // An empty list is seen without the lock: a block stored this moment is read at the next call.
    if (FData->Held.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    if (FData->Blocks.Empty())
        return false;
    Block = FData->Blocks.Front();
    FData->Blocks.PopFront();
    FData->Held.store(FData->Blocks.Size(), std::memory_order_relaxed);
    return true;
}

size_t TVaqNetDeviceConnection::GetMessageCount() const {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->Blocks.Size();
}

uint64_t TVaqNetDeviceConnection::GetDroppedMessageCount() const {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->Dropped;
}

bool TVaqNetDeviceConnection::Handle_OnCB(std::unique_ptr<VAQCANBlock> Block) {
    return Block && Handle_OnCB(*Block);
}

bool TVaqNetDeviceConnection::Handle_OnCB(const VAQCANBlock& Block) {
    FData->Store(&Block, 1);
    return true;
}

void TVaqNetDeviceConnectionData::Store(const VAQCANBlock* Stored, size_t Count) {
    std::vector<VAQCANBlock> DroppedBlocks;
    bool Queue = false;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        for (size_t i = 0; i < Count; ++i) {
            if (Blocks.Size() >= TVaqNetDeviceConnection::HardLimit) {
                DroppedBlocks.push_back(Blocks.Front());
                Blocks.PopFront();
                ++Dropped;
            }
            Blocks.PushBack() = Stored[i];
        }
        Held.store(Blocks.Size(), std::memory_order_relaxed);
        Unnotified = std::min(Unnotified + Count, TVaqNetDeviceConnection::HardLimit);
        if (!CallPending) {
            CallPending = true;
            Queue = true;
        }
    }
    for (const VAQCANBlock& Block : DroppedBlocks)
        BufferLimitLine("Buffer-LIMIT Handle_OnCB", u"TVaqNetDeviceConnection::Handle_OnCB", Block);
    if (Queue)
        Platform::QueueToMainThread([Who = Owner] { Who->NotifyNewMessage(); }, Owner);
}

void TVAQDeviceProtoHandler::ProcessItem(Vaqnetlib_ns::TVAQNetBufferItem* Item) {
    if (Item == nullptr || FData == nullptr)
        return;
    // The block is stored with the others of the items in hand, under one lock and with one main-thread call.
    VAQCANBlock& Block = FData->Staged.emplace_back();
    const size_t Size = size_t(std::clamp<int64_t>(Item->Data.Size(), 0, int64_t(sizeof(Vaqcslib_ns::TVAQCANBlock))));
    if (Size > 0)
        std::memcpy(static_cast<Vaqcslib_ns::TVAQCANBlock*>(&Block), Item->Data.Memory(), Size);
}

void TVAQDeviceProtoHandler::ProcessItemsDone() {
    if (FData == nullptr || FData->Staged.empty())
        return;
    FData->Store(FData->Staged.data(), FData->Staged.size());
    FData->Staged.clear();
}

void TVaqNetDeviceConnection::NotifyNewMessage() {
    size_t Count = 0;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        Count = FData->Unnotified;
        FData->Unnotified = 0;
        FData->CallPending = false;
    }
    for (size_t i = 0; i < Count; ++i) {
        if (OnNewMessage)
            OnNewMessage(this);
        // The count read without the lock is the one a locked look would have had a moment earlier; a block
        // stored since is trimmed at the next step.
        if (FData->Held.load(std::memory_order_relaxed) <= MessageLimit)
            continue;
        VAQCANBlock Removed;
        bool HasRemoved = false;
        {
            std::lock_guard<std::mutex> Guard(FData->Lock);
            if (FData->Blocks.Size() > MessageLimit) {
                Removed = FData->Blocks.Front();
                FData->Blocks.PopFront();
                ++FData->Dropped;
                FData->Held.store(FData->Blocks.Size(), std::memory_order_relaxed);
                HasRemoved = true;
            }
        }
        if (HasRemoved && OnNewMessage)
            BufferLimitLine("Buffer-LIMIT NotifyNewMessage", u"TVaqNetDeviceConnection::NotifyNewMessage", Removed);
    }
}

} // namespace VaqNetDevice_ns
