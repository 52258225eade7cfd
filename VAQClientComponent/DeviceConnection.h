// The TCP link to one device: CAN blocks go out framed and come back into a bounded list, and the owner hears of
// them on the main thread.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQCSLib/CANBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Vaqsvc_threads {
class IJobQueue;
}

namespace VaqNetDevice_ns {

class TVaqNetDeviceConnection;
struct TVaqNetDeviceConnectionData;

using TConnectionEvent = std::function<void(TVaqNetDeviceConnection* Sender)>;

class TVaqNetDeviceConnection {
public:
    // Blocks beyond this many are dropped oldest first, one per message handled on the main thread.
    static constexpr size_t MessageLimit = 1024;
    // The list never holds more than this, however long the main thread is busy.
    static constexpr size_t HardLimit = 8192;
    static constexpr uint16_t DefaultPort = 3008;
    static constexpr uint32_t DefaultConnectTimeoutMs = 1000;

    explicit TVaqNetDeviceConnection(uint32_t DeviceID);
    // Withdraws its queued main-thread call first, cancels and waits for an open job, then stops the link and frees
    // the blocks.
    ~TVaqNetDeviceConnection();
    TVaqNetDeviceConnection(const TVaqNetDeviceConnection&) = delete;
    TVaqNetDeviceConnection& operator=(const TVaqNetDeviceConnection&) = delete;

    uint32_t GetDeviceID() const noexcept;
    // Connects to a dotted IPv4 address (any other host text is refused without a connect); false with a line.
    // A link still up is closed first, and the new one starts with no partial frame and no held bytes.
    bool Open(const UnicodeString& Host, uint16_t Port);
    // Runs Open as a job of the threads service (one bundle per connection) and returns at once: true when the job
    // is queued; IsConnected tells the outcome, and OnOpened follows on the main thread once the job has tried.
    // Without a threads service Open runs here and its result is answered (OnOpened follows all the same).
    bool OpenAsync(const UnicodeString& Host, uint16_t Port);
    // The job queue of OpenAsync (tests give their own); the threads service's when none is given.
    void SetJobQueue(Vaqsvc_threads::IJobQueue* Queue) noexcept;
    bool Close();
    bool IsConnected() const;
    // Sends the block with its id in network order; the caller's record is not changed. False with a line when
    // the block cannot be queued.
    bool Send(const Vaqcslib_ns::VAQCANBlock& Block);
    // Takes the oldest received block; false (the record unchanged) when there is none.
    bool ReadMessage(Vaqcslib_ns::VAQCANBlock& Block);
    // Blocks received and not read yet.
    size_t GetMessageCount() const;
    // Blocks received and dropped unread at the list's limits (their lines are limited to one a second).
    uint64_t GetDroppedMessageCount() const;
    // Stores a received block (processing thread); false for none.
    bool Handle_OnCB(std::unique_ptr<Vaqcslib_ns::VAQCANBlock> Block);
    // The same for a block the caller keeps: it is copied into the list.
    bool Handle_OnCB(const Vaqcslib_ns::VAQCANBlock& Block);
    // The connect time-out of Open (tests shorten it).
    void SetConnectTimeout(uint32_t Milliseconds) noexcept;

    // Runs on the main thread, once for every block received; the owner reads the blocks with ReadMessage.
    TConnectionEvent OnNewMessage;
    // Runs on the main thread after each open that OpenAsync started, connected or not (IsConnected tells); a
    // connection destroyed meanwhile runs nothing.
    TConnectionEvent OnOpened;
    // Queues OnOpened to the main thread, owned by this connection (the open job, when it has tried).
    void QueueOpened();

private:
    friend struct TVaqNetDeviceConnectionData;

    // Main thread: the per-block steps for every block stored since the last call.
    void NotifyNewMessage();

    std::unique_ptr<TVaqNetDeviceConnectionData> FData;
};

} // namespace VaqNetDevice_ns
