// The UDP endpoint of the devices: the datagram handler, the ring of wanted messages with its one reader, the main
// thread told through one pending call, and sends to the broadcast address.
#include "VAQClientComponent/DeviceUdp.h"

#include "Platform/Messages.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQNetLib/CommBase.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQReasonLines.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>

namespace VaqNetDevice_ns {

using Vaqcslib_ns::TUDPMsgV6;

namespace {

// The datagram handler of the UDP endpoint: each datagram goes to the endpoint with its sender.
class TVAQNetProtoUDPHandler : public Vaqnetlib_ns::TVAQProtoRawEx {
public:
    explicit TVAQNetProtoUDPHandler(TVaqNetDeviceUdp* Owner) : TVAQProtoRawEx(nullptr), FOwner(Owner) {
        FLocalPortDefault = TVaqNetDeviceUdp::DefaultPort;
        FRemotePortDefault = TVaqNetDeviceUdp::DefaultPort;
    }
    UnicodeString GetName() override { return u"VAQNetProto_Udp"; }
    int32_t GetSocketOption(int32_t Option) override {
        if (Option == Vaqnetlib_ns::soPacketInfo || Option == Vaqnetlib_ns::soBroadcast)
            return 1;
        return TVAQProtoRaw::GetSocketOption(Option);
    }
    // A send error does not close the socket.
    void SendFailure() override {}
    void ProcessItem(Vaqnetlib_ns::TVAQNetBufferItem* Item) override {
        if (Item == nullptr || FOwner == nullptr)
            return;
        const int64_t Size = Item->Data.Size();
        FOwner->DataReceived(Item->Data.Memory(), Size > 0 ? size_t(Size) : 0, ntohs(Item->Peer.sin_port),
                             ntohl(Item->Peer.sin_addr.s_addr));
    }

protected:
    const char16_t* ClassName() const override { return u"VaqNetDevice_ns::TVAQNetProtoUDPHandler"; }

private:
    TVaqNetDeviceUdp* FOwner;
};

bool IsLoopback(uint32_t Address) {
    return (Address >> 24) == 127;
}

} // namespace

struct TVaqNetDeviceUdpData {
    explicit TVaqNetDeviceUdpData(TVaqNetDeviceUdp* Owner)
        : Comm(std::make_unique<Vaqnetlib_ns::TVAQCommUDP>()),
          Handler(std::make_unique<TVAQNetProtoUDPHandler>(Owner)) {}

    std::mutex Lock; // guards the ring, both counters and the notification count
    std::unique_ptr<Vaqnetlib_ns::TVAQCommUDP> Comm;
    std::unique_ptr<TVAQNetProtoUDPHandler> Handler;
    std::array<std::unique_ptr<TUDPMsgV6>, TVaqNetDeviceUdp::RingSize> Ring;
    // Numbers of the last message stored and handed out; -1 before the first. 64 bits, so they never wrap.
    int64_t WriteCount = -1;
    int64_t ReadCount = -1;
    size_t Unnotified = 0;    // messages stored since the main-thread call last took the count
    bool CallPending = false; // one main-thread call is queued

    std::unique_ptr<TUDPMsgV6>& Slot(int64_t Number) { return Ring[size_t(Number % int64_t(Ring.size()))]; }
};

TVaqNetDeviceUdp::TVaqNetDeviceUdp() : FData(std::make_unique<TVaqNetDeviceUdpData>(this)) {
    Start(TDeviceUdpConfig());
}

TVaqNetDeviceUdp::TVaqNetDeviceUdp(const TDeviceUdpConfig& Config)
    : FData(std::make_unique<TVaqNetDeviceUdpData>(this)) {
    const TDeviceUdpConfig Standard;
    const bool IsStandard = Config.BindAddress == Standard.BindAddress && Config.Port == Standard.Port &&
                            Config.Destination == Standard.Destination;
    if (IsStandard || (IsLoopback(Config.BindAddress) && IsLoopback(Config.Destination))) {
        Start(Config);
        return;
    }
    FData->Comm->SetProtoHandler(FData->Handler.get());
    VAQLog(0x8002, u"%s - configuration refused, not opened: addr = %s, destination = %s",
           u"TVaqNetDeviceUdp::TVaqNetDeviceUdp", Vaqnetlib_ns::DottedIP(Config.BindAddress),
           Vaqnetlib_ns::DottedIP(Config.Destination));
}

void TVaqNetDeviceUdp::Start(const TDeviceUdpConfig& Config) {
    Vaqnetlib_ns::TVAQCommUDP& Comm = *FData->Comm;
    Comm.SetProtoHandler(FData->Handler.get());
    Comm.SetRemoteAddress(Config.Destination);
    Comm.SetRemotePort(Config.Port);
    Comm.SetBindLocal(true);
    Comm.Open(Config.BindAddress, Config.Port, OpenTimeoutMs);
}

TVaqNetDeviceUdp::~TVaqNetDeviceUdp() {
    Platform::RemoveQueuedCalls(this);
    FData->Comm->Disable();
    FData->Comm->SetProtoHandler(nullptr);
    // The threads are stopped now; a call queued while they stopped is withdrawn too.
    Platform::RemoveQueuedCalls(this);
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        for (auto& Message : FData->Ring)
            Message.reset();
    }
    FData->Handler.reset();
    FData->Comm.reset();
}

bool TVaqNetDeviceUdp::IsOpen() const {
    return FData->Comm->HasSocket();
}

uint16_t TVaqNetDeviceUdp::GetBoundPort() const {
    return FData->Comm->GetBoundPort();
}

TVAQDeviceStatus TVaqNetDeviceUdp::SendMessageUdp(const UnicodeString& /*Destination*/, TUDPMsgV6& Message) {
    try {
        Platform::TStream* Stream = Message.GetStream();
        Stream->SetPosition(0);
        return FData->Comm->Send(*Stream) ? dssOK : dssUDPSendFailed;
    } catch (const std::exception& Error) {
        VAQLog(0x8000, u"%s - Failed to send message. Error: %s", u"TVaqNetDeviceUdp::SendMessageUdp",
               UnicodeString::FromUtf8(Error.what()));
    } catch (...) {
        VAQLog(0x8000, u"%s - Failed to send message. UNKOWN Error", u"TVaqNetDeviceUdp::SendMessageUdp");
    }
    return dssGeneralFailure;
}

TVAQDeviceStatus TVaqNetDeviceUdp::GetStatus() {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return StatusLocked();
}

TVAQDeviceStatus TVaqNetDeviceUdp::StatusLocked() {
    TVaqNetDeviceUdpData& D = *FData;
    if (D.WriteCount < 0)
        return dssNoNewMessages;
    if (D.ReadCount == -1) {
        // The reader starts with what arrives from now on.
        VAQLog(0x8004, u"%s - start to fetch udp-ringbuffer", u"TVaqNetDeviceUdp::GetStatus");
        D.ReadCount = D.WriteCount;
    }
    if (D.ReadCount == D.WriteCount)
        return dssNoNewMessages;
    if (D.WriteCount - D.ReadCount <= int64_t(RingSize))
        return dssOK;
    VAQLog(0x8002, u"%s - dssBufferOverrun", u"TVaqNetDeviceUdp::GetStatus");
    return dssBufferOverrun;
}

TVAQDeviceStatus TVaqNetDeviceUdp::ReadNextMessageV6(TUDPMsgV6& Message) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    const TVAQDeviceStatus Status = StatusLocked();
    if (Status == dssNoNewMessages)
        return Status;
    if (Status == dssBufferOverrun)
        FData->ReadCount = FData->WriteCount - int64_t(RingSize);
    ++FData->ReadCount;
    if (TUDPMsgV6* Held = FData->Slot(FData->ReadCount).get())
        Message.CopyFrom(Held, &Bo_ns::DeviceDataVersion);
    return dssOK;
}

void TVaqNetDeviceUdp::DataReceived(const void* Bytes, size_t Size, uint16_t Port, uint32_t Address) {
    std::unique_ptr<TUDPMsgV6> Message;
    try {
        Message = std::make_unique<TUDPMsgV6>();
        Message->SetDatagram(Bytes, Size);
        Message->FromIP = Address;
        Message->FromPort = Port;
        const uint32_t ID = Message->GetUDPID();
        if ((ID & Vaqcslib_ns::udpDeviceStatePrefix) != Vaqcslib_ns::udpDeviceStatePrefix)
            return;
        bool Wanted = ID != Vaqcslib_ns::udpIOState;
        if (Wanted)
            if (const Vaqcslib_ns::TVAQCANBlock* Block = Message->GetCANBlock())
                Wanted = Vaqcslib_ns::GetCANLevel(*Block) < 1;
        if (!Wanted) {
            VAQLog(0x8003, u"%s - message NOT processed!", u"TVaqNetDeviceUdp::DataReceived");
            return;
        }
    } catch (...) {
        return;
    }
    bool Queue = false;
    std::unique_ptr<TUDPMsgV6> Replaced;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        TVaqNetDeviceUdpData& D = *FData;
        ++D.WriteCount;
        std::unique_ptr<TUDPMsgV6>& Slot = D.Slot(D.WriteCount);
        // The line is written under the lock, so it comes before the main thread can hear of the new message; one a
        // second, the next one with the count left out.
        uint32_t LeftOut = 0;
        if (D.WriteCount - D.ReadCount > int64_t(RingSize) &&
            Vaqinfo_ns::ReasonLines().Take("MsgV6 gets lost", LeftOut)) {
            const UnicodeString Text = Slot ? Slot->Describe() : UnicodeString(u"NULL");
            if (LeftOut == 0)
                VAQLog(0x8002, u"%s - MsgV6 gets lost , msg: %s", u"TVaqNetDeviceUdp::DataReceived", Text);
            else
                VAQLog(0x8002, u"%s - MsgV6 gets lost , msg: %s (%u left out before)",
                       u"TVaqNetDeviceUdp::DataReceived", Text, LeftOut);
        }
        Replaced = std::move(Slot);
        Slot = std::move(Message);
        D.Unnotified = std::min(D.Unnotified + 1, RingSize);
        if (!D.CallPending) {
            D.CallPending = true;
            Queue = true;
        }
    }
    if (Queue)
        Platform::QueueToMainThread([this] { NotifyNewMessage(); }, this);
}

void TVaqNetDeviceUdp::NotifyNewMessage() {
    size_t Count = 0;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        Count = FData->Unnotified;
        FData->Unnotified = 0;
        FData->CallPending = false;
    }
    for (size_t i = 0; i < Count && OnNewMessage; ++i)
        OnNewMessage(this);
}

} // namespace VaqNetDevice_ns
