// The CAN-block stream handler: reading the socket into the frame assembler, queueing the blocks, sending a block,
// its socket options and texts.
#include "VAQNetLib/ProtoCANV6.h"

#include "Platform/Format.h"
#include "VAQNetLib/CommBase.h"
#include "VAQNetLib/ProtoRaw.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <exception>

namespace Vaqnetlib_ns {

TVAQProtoCANV6::TVAQProtoCANV6(TVAQCommBase* Comm)
    : TVAQProtocolBase(Comm), FAssembler(u"TVAQProtoCANV6"), FReadBuffer(64 * 1024) {
    FLocalPortDefault = 2008;
}

TVAQProtoCANV6::~TVAQProtoCANV6() {
    DropRead();
    ReturnItems(FSpare.data(), FSpare.size());
    FSpare.clear();
}

bool TVAQProtoCANV6::SendBlock(const void* Block) {
    if (Block == nullptr)
        return false;
    const size_t Size = TCANFrameAssembler::HeadSize + *static_cast<const uint8_t*>(Block);
    return Send(Block, Size);
}

int32_t TVAQProtoCANV6::DoReceive(int Socket) {
    std::lock_guard<std::mutex> Guard(FAssemblyLock);
    int32_t Result;
    try {
        Result = ReceiveData(Socket);
    } catch (const std::exception& Error) {
        FAssembler.Finish();
        DropRead();
        Result = DropAfterFailure(Socket, UnicodeString::FromUtf8(Error.what()));
    } catch (...) {
        FAssembler.Finish();
        DropRead();
        Result = DropAfterFailure(Socket, u"unknown exception");
    }
    Publish();
    return Result;
}

void TVAQProtoCANV6::Publish() noexcept {
    FHeldBytes.store(FAssembler.HeldBytes());
    FInFrame.store(FAssembler.InFrame());
    FHeldInput.store(FReadTo - FReadFrom);
}

void TVAQProtoCANV6::DropRead() noexcept {
    ReturnItems(FBlocks.data(), FBlocks.size());
    FBlocks.clear();
    FReadFrom = FReadTo = 0;
}

bool TVAQProtoCANV6::FeedRead() {
    // Only as many bytes are fed as the receive queue has room for in frames (the shortest is 10 bytes, and one
    // partial frame may be completed); the rest is held until the processing thread has emptied the queue, so the
    // device is slowed down by the stream's own flow control and no frame is lost to a full queue.
    const size_t Waiting = GetBufferCount(nqReceive);
    const size_t Room = Waiting < MaxQueueItems ? MaxQueueItems - Waiting : 0;
    if (Room < 2)
        return false;
    const size_t Take = std::min(FReadTo - FReadFrom, (Room - 1) * MinFrameSize);
    // The blocks of one feed arrived with one read: they share its stamp.
    int64_t Stamp = 0;
    FAssembler.Feed(FReadBuffer.data() + FReadFrom, Take, [&](const uint8_t* Bytes, size_t Size) {
        if (Stamp == 0)
            Stamp = Vaqinfo_ns::InfoFormatter().GetRawTimeStamp();
        if (FSpare.empty())
            TakePooledItems(FSpare, 64);
        if (FSpare.empty()) {
            FBlocks.push_back(TakeItem(Stamp));
        } else {
            FBlocks.push_back(FSpare.back());
            FSpare.pop_back();
            FBlocks.back()->Renew(Stamp);
        }
        FBlocks.back()->Data.WriteBuffer(Bytes, int64_t(Size));
    });
    FReadFrom += Take;
    if (FReadFrom == FReadTo)
        FReadFrom = FReadTo = 0;
    return HandOn();
}

int32_t TVAQProtoCANV6::ReceiveData(int Socket) {
    size_t Total = 0;
    bool Queued = false;
    int32_t Result = nsIdle;
    for (;;) {
        // Bytes held from an earlier read go first; the socket is read only when they are all fed.
        if (FReadTo > FReadFrom) {
            Queued = FeedRead() || Queued;
            if (FReadTo > FReadFrom)
                break;
            continue;
        }
        if (Total >= MaxReadPerEvent)
            break;
        const ssize_t Got = ::recv(Socket, FReadBuffer.data(), FReadBuffer.size(), MSG_DONTWAIT);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (Got < 0) {
            VAQLog(0x8003, u"%s(0x%08X)::ReceiveData - receive failed: %s", GetName(), Ptr32(this),
                   SystemErrorText(errno));
            Result = nsFailure;
        }
        if (Got <= 0) {
            // The peer closed or the link broke: what is held of a frame is gone with it.
            FAssembler.Finish();
            SetPeerClosed();
            break;
        }
        FReadFrom = 0;
        FReadTo = size_t(Got);
        Total += size_t(Got);
        Queued = FeedRead() || Queued;
        if (FReadTo > FReadFrom || size_t(Got) < FReadBuffer.size())
            break;
    }
    if (Queued)
        if (TVAQCommBase* Comm = GetComm())
            Comm->SignalProcessing();
    if (Result == nsFailure)
        return Result;
    return FAssembler.InFrame() ? nsPending : nsIdle;
}

bool TVAQProtoCANV6::HandOn() {
    if (FBlocks.empty())
        return false;
    if (TVAQCommBase* Comm = GetComm()) {
        const uint32_t Address = htonl(Comm->GetRemoteAddress());
        const uint16_t Port = htons(Comm->GetRemotePort());
        for (TVAQNetBufferItem* Item : FBlocks) {
            Item->Peer.sin_addr.s_addr = Address;
            Item->Peer.sin_port = Port;
        }
    }
    if (AddBufferItems(nqReceive, FBlocks)) {
        FBlocks.clear();
        return true;
    }
    VAQLog(0x8002, u"%s(0x%08X)::ReceiveFinish - FAILED, item(0x%08x)", GetName(), Ptr32(this), Ptr32(FBlocks[0]));
    ReturnItems(FBlocks.data(), FBlocks.size());
    FBlocks.clear();
    return false;
}

bool TVAQProtoCANV6::Reset() {
    const bool Result = TVAQProtocolBase::Reset();
    std::lock_guard<std::mutex> Guard(FAssemblyLock);
    FAssembler.Finish();
    DropRead();
    Publish();
    return Result;
}

void TVAQProtoCANV6::OnDisconnected() {
    std::lock_guard<std::mutex> Guard(FAssemblyLock);
    FAssembler.Finish();
    DropRead();
    Publish();
}

int32_t TVAQProtoCANV6::GetSocketOption(int32_t Option) {
    return DeviceSocketOption(*this, Option, 1, u"TVAQProtoCANV6::GetSocketOption", ClassName());
}

UnicodeString TVAQProtoCANV6::GetItemInfo(TVAQNetBufferItem* Item) {
    uint32_t ID = 0;
    unsigned Length = 0;
    if (Item != nullptr && Item->Data.Size() >= int64_t(TCANFrameAssembler::SyncSize + TCANFrameAssembler::HeadSize)) {
        const auto* Bytes = static_cast<const uint8_t*>(Item->Data.Memory()) + TCANFrameAssembler::SyncSize;
        Length = Bytes[0];
        ID = (uint32_t(Bytes[2]) << 24) | (uint32_t(Bytes[3]) << 16) | (uint32_t(Bytes[4]) << 8) | uint32_t(Bytes[5]);
    }
    return Platform::Format(u"MsgInfo-CANV6: %s; 0x%08X %3d", TVAQProtocolBase::GetItemInfo(Item), ID, int(Length));
}

UnicodeString TVAQProtoCANV6::GetReceiveStateText() {
    // Read without the assembly lock: this text is asked for inside the receive path too.
    const size_t Held = FHeldBytes.load();
    return Platform::Format(u"RCV %s held-bytes(%u)", FInFrame.load() ? u"in frame" : u"searching sync",
                            unsigned(Held));
}

} // namespace Vaqnetlib_ns
