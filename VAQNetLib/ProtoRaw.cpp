// The datagram handlers: one receive per datagram into the current item, with packet information for the extended
// handler, and their socket options.
#include "VAQNetLib/ProtoRaw.h"

#include "VAQNetLib/CommBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Vaqnetlib_ns {

namespace {

// Receives one datagram into the item (sender, bytes, and with a control buffer the arrival interface).
int32_t ReceiveOne(int Socket, TVAQNetBufferItem& Item, bool WithInterface, bool& PeerClosed) {
    thread_local std::vector<uint8_t> Buffer(TVAQProtoRaw::MaxDatagram);
    alignas(cmsghdr) char Control[1024];
    iovec Vector{Buffer.data(), Buffer.size()};
    msghdr Message{};
    Message.msg_name = &Item.Peer;
    Message.msg_namelen = sizeof Item.Peer;
    Message.msg_iov = &Vector;
    Message.msg_iovlen = 1;
    if (WithInterface) {
        Message.msg_control = Control;
        Message.msg_controllen = sizeof Control;
    }
    ssize_t Got;
    do {
        Got = ::recvmsg(Socket, &Message, MSG_TRUNC | MSG_DONTWAIT);
    } while (Got < 0 && errno == EINTR);
    if (Got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            VAQLog(0x8004, u"Socket would block read operation. wrong socket mode?");
        else
            VAQLog(0x8004, u"Error while receiving: %s", SystemErrorText(errno));
        return nsFailure;
    }
    if ((Message.msg_flags & MSG_TRUNC) != 0 || size_t(Got) > Buffer.size()) {
        VAQLog(0x8004, u"Partial data read! Incomplete message deleted.");
        return nsFailure;
    }
    int Type = 0;
    socklen_t TypeSize = sizeof Type;
    if (Got == 0 && ::getsockopt(Socket, SOL_SOCKET, SO_TYPE, &Type, &TypeSize) == 0 && Type == SOCK_STREAM) {
        // A stream read of nothing: the peer closed.
        PeerClosed = true;
        return nsFailure;
    }
    if (WithInterface) {
        for (cmsghdr* Header = CMSG_FIRSTHDR(&Message); Header != nullptr; Header = CMSG_NXTHDR(&Message, Header)) {
            if (Header->cmsg_level == IPPROTO_IP && Header->cmsg_type == IP_PKTINFO &&
                Header->cmsg_len >= CMSG_LEN(sizeof(in_pktinfo))) {
                in_pktinfo Info;
                std::memcpy(&Info, CMSG_DATA(Header), sizeof Info);
                Item.InterfaceIndex = uint32_t(Info.ipi_ifindex);
                break;
            }
        }
    }
    if (Got > 0)
        Item.Data.WriteBuffer(Buffer.data(), Got);
    return nsFinished;
}

} // namespace

TVAQProtoRaw::TVAQProtoRaw(TVAQCommBase* Comm) : TVAQProtocolBase(Comm) {
    FRemotePortDefault = 2009;
    FLocalPortDefault = 2009;
}

int32_t TVAQProtoRaw::ReceiveData(int Socket) {
    bool PeerClosed = false;
    const int32_t State = ReceiveOne(Socket, *CurrentItem(), false, PeerClosed);
    if (PeerClosed)
        SetPeerClosed();
    return State;
}

int32_t DeviceSocketOption(TVAQProtocolBase& Handler, int32_t Option, int32_t NoDelay, const char16_t* Caller,
                           const char16_t* ClassName) {
    switch (Option) {
    case soTCPNoDelay:
        return NoDelay;
    case soReuseAddr:
        return 1;
    case soKeepAlive:
        return 0;
    case soBroadcast: {
        TVAQCommBase* Comm = Handler.GetComm();
        return Comm != nullptr && Comm->IsBroadcastDestination() ? 1 : 0;
    }
    case soSendBuffer:
    case soReceiveBuffer:
        return 32768;
    default:
        VAQLog(0x8003, u"%s(%s/%s): unidentified socket option 0x%08x", Caller, Handler.GetName(), ClassName,
               uint32_t(Option));
        return 0;
    }
}

int32_t TVAQProtoRaw::GetSocketOption(int32_t Option) {
    return DeviceSocketOption(*this, Option, 0, u"TVAQProtoRaw::GetSocketOption", ClassName());
}

TVAQProtoRawEx::TVAQProtoRawEx(TVAQCommBase* Comm) : TVAQProtoRaw(Comm) {}

int32_t TVAQProtoRawEx::ReceiveData(int Socket) {
    bool PeerClosed = false;
    const int32_t State = ReceiveOne(Socket, *CurrentItem(), true, PeerClosed);
    if (PeerClosed)
        SetPeerClosed();
    return State;
}

int32_t TVAQProtoRawEx::GetSocketOption(int32_t Option) {
    return Option == soPacketInfo ? 1 : TVAQProtoRaw::GetSocketOption(Option);
}

} // namespace Vaqnetlib_ns
