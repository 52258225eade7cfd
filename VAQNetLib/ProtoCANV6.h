// The handler of CAN blocks on a TCP stream: each block goes out behind the sync word, and the received stream is
// cut into blocks by the frame assembler whatever its segmentation.
#pragma once

#include "VAQNetLib/CANFrameAssembler.h"
#include "VAQNetLib/ProtocolBase.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Vaqnetlib_ns {

class TVAQProtoCANV6 : public TVAQProtocolBase {
public:
    // One readiness event reads at most this much; the socket stays ready for the rest.
    static constexpr size_t MaxReadPerEvent = size_t(1) << 20;
    // A frame with no data: sync word, n, header byte, id.
    static constexpr size_t MinFrameSize = TCANFrameAssembler::SyncSize + TCANFrameAssembler::HeadSize;

    explicit TVAQProtoCANV6(TVAQCommBase* Comm);
    ~TVAQProtoCANV6() override;
    UnicodeString GetName() override { return u"VAQProto_CANV6"; }
    uint32_t GetSyncWord() override { return TCANFrameAssembler::SyncWord; }
    // Sends the first n + 6 bytes of a CAN block record (n, header byte, id already in network order, data); the
    // socket object puts the sync word in front, so one send item is one whole frame.
    virtual bool SendBlock(const void* Block);
    // Reads what the socket holds and hands every whole frame on as one receive item.
    int32_t DoReceive(int Socket) override;
    // The reading itself: idle when no frame is partly held, pending when one is, failure on a socket error.
    int32_t ReceiveData(int Socket) override;
    // Drops the queues and a partial frame (its line is written).
    bool Reset() override;
    void OnDisconnected() override;
    int32_t GetSocketOption(int32_t Option) override;
    // "MsgInfo-CANV6: <item>; <id and length of the block behind the sync word>".
    UnicodeString GetItemInfo(TVAQNetBufferItem* Item) override;
    UnicodeString GetReceiveStateText() override;
    bool HoldsInput() override { return FHeldInput.load() > 0; }

protected:
    const char16_t* ClassName() const override { return u"Vaqnetlib_ns::TVAQProtoCANV6"; }

private:
    // Feeds the read bytes not fed yet to the assembler, as many as the receive queue has room for in frames, and
    // queues the blocks they complete in one go; answers whether a block was queued.
    bool FeedRead();
    // Queues the blocks assembled by the last feed; false (with a line) when the receive queue is full.
    bool HandOn();
    // Forgets the read bytes not fed yet.
    void DropRead() noexcept;
    // Copies the assembler's state for the texts (under the assembly lock).
    void Publish() noexcept;

    std::mutex FAssemblyLock;
    TCANFrameAssembler FAssembler;
    // The last read: the bytes from FReadFrom to FReadTo are not fed yet (the receive queue was full).
    std::vector<uint8_t> FReadBuffer;
    size_t FReadFrom = 0;
    size_t FReadTo = 0;
    std::vector<TVAQNetBufferItem*> FBlocks; // assembled by the current feed, not queued yet
    std::vector<TVAQNetBufferItem*> FSpare;  // taken from the pool in one go, for the next blocks
    std::atomic<size_t> FHeldBytes{0};
    std::atomic<size_t> FHeldInput{0};
    std::atomic<bool> FInFrame{false};
};

} // namespace Vaqnetlib_ns
