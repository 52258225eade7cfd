// The multicast DNS query client: the local addresses, one socket per address, the query sent on each, answers read
// until the network falls silent or the cycle's cap, counted only from the responder port of the socket's own subnet
// with the query's random wire id, and the records stored per responder.
#include "VAQClientComponent/MDNS.h"

#include "VAQClientComponent/MDNSWire.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQReasonLines.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

namespace VaqNetDevice_ns {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

UnicodeString Text(const std::string& Utf8) {
    return UnicodeString::FromUtf8(Utf8);
}

// A refused or cut datagram's line, one a second for each reason.
void RefusalLine(const std::string& Reason) {
    uint32_t LeftOut = 0;
    if (Vaqinfo_ns::ReasonLines().Take("mDNS " + Reason, LeftOut))
        VAQLog(0x103, u"%s - datagram refused: %s (%u left out before)", u"TVAQmDNS::ReadReplies", Text(Reason),
               LeftOut);
}

bool SameSubnet(const TMDNSLocalAddress& Local, const sockaddr* Peer) {
    if (Local.Family == AF_INET && Peer->sa_family == AF_INET) {
        uint32_t Mine = 0;
        std::memcpy(&Mine, Local.Address, 4);
        const uint32_t Theirs = reinterpret_cast<const sockaddr_in*>(Peer)->sin_addr.s_addr;
        const unsigned Bits = std::min<unsigned>(Local.PrefixLength, 32);
        const uint32_t Mask = Bits == 0 ? 0 : htonl(~uint32_t(0) << (32 - Bits));
        return (Mine & Mask) == (Theirs & Mask);
    }
    if (Local.Family == AF_INET6 && Peer->sa_family == AF_INET6)
        return std::memcmp(Local.Address, reinterpret_cast<const sockaddr_in6*>(Peer)->sin6_addr.s6_addr, 8) == 0;
    return false;
}

bool DottedInSubnet(const TMDNSLocalAddress& Local, const std::string& Dotted) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    if (::inet_pton(AF_INET, Dotted.c_str(), &A.sin_addr) != 1)
        return false;
    return SameSubnet(Local, reinterpret_cast<const sockaddr*>(&A));
}

UnicodeString LocalText(const TMDNSLocalAddress& Local) {
    char Buffer[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(Local.Family, Local.Address, Buffer, sizeof Buffer);
    return Text(Buffer);
}

// The IPv6 addresses' states from one netlink dump: address -> flags. False when the dump failed.
bool IPv6States(std::map<std::string, uint32_t>& States) {
    const int Fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (Fd < 0)
        return false;
    struct {
        nlmsghdr Header;
        ifaddrmsg Message;
    } Request{};
    Request.Header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    Request.Header.nlmsg_type = RTM_GETADDR;
    Request.Header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    Request.Header.nlmsg_seq = 1;
    Request.Message.ifa_family = AF_INET6;
    bool Done = false, Ok = ::send(Fd, &Request, Request.Header.nlmsg_len, 0) >= 0;
    std::vector<char> Buffer(32768);
    while (Ok && !Done) {
        const ssize_t N = ::recv(Fd, Buffer.data(), Buffer.size(), 0);
        if (N <= 0) {
            Ok = false;
            break;
        }
        size_t Left = size_t(N);
        for (auto* H = reinterpret_cast<nlmsghdr*>(Buffer.data()); NLMSG_OK(H, Left); H = NLMSG_NEXT(H, Left)) {
            if (H->nlmsg_type == NLMSG_DONE) {
                Done = true;
                break;
            }
            if (H->nlmsg_type == NLMSG_ERROR) {
                Ok = false;
                break;
            }
            if (H->nlmsg_type != RTM_NEWADDR)
                continue;
            auto* Message = static_cast<ifaddrmsg*>(NLMSG_DATA(H));
            uint32_t Flags = Message->ifa_flags;
            const uint8_t* Address = nullptr;
            int AttrLeft = int(IFA_PAYLOAD(H));
            for (auto* A = IFA_RTA(Message); RTA_OK(A, AttrLeft); A = RTA_NEXT(A, AttrLeft)) {
                if (A->rta_type == IFA_ADDRESS && RTA_PAYLOAD(A) == 16)
                    Address = static_cast<const uint8_t*>(RTA_DATA(A));
                else if (A->rta_type == IFA_FLAGS && RTA_PAYLOAD(A) == 4)
                    std::memcpy(&Flags, RTA_DATA(A), 4);
            }
            if (Address != nullptr)
                States[std::string(reinterpret_cast<const char*>(Address), 16)] = Flags;
        }
    }
    ::close(Fd);
    return Ok && Done;
}

struct TSocket {
    int Fd = -1;
    TMDNSLocalAddress Local;
};

// One socket on the address as the cycle needs it; -1 when the address cannot take one.
int OpenSocket(const TMDNSLocalAddress& Local, const TVAQmDNSConfig& Config) {
    const int Fd = ::socket(Local.Family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return -1;
    const int On = 1, Hops = 1;
    ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
    bool Ok = true;
    if (Local.Family == AF_INET) {
        in_addr Interface{};
        std::memcpy(&Interface, Local.Address, 4);
        const uint8_t TTL = 1, Loop = 1;
        ::setsockopt(Fd, IPPROTO_IP, IP_MULTICAST_TTL, &TTL, sizeof TTL);
        ::setsockopt(Fd, IPPROTO_IP, IP_MULTICAST_LOOP, &Loop, sizeof Loop);
        if (IN_MULTICAST(ntohl(Config.Destination4.sin_addr.s_addr))) {
            ip_mreq Join{Config.Destination4.sin_addr, Interface};
            Ok = ::setsockopt(Fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Join, sizeof Join) == 0;
        }
        sockaddr_in Bind{};
        Bind.sin_family = AF_INET;
        Bind.sin_addr = Interface;
        Ok = Ok && ::bind(Fd, reinterpret_cast<const sockaddr*>(&Bind), sizeof Bind) == 0;
        Ok = Ok && ::setsockopt(Fd, IPPROTO_IP, IP_MULTICAST_IF, &Interface, sizeof Interface) == 0;
    } else {
        const unsigned Loop = 1, Index = 0;
        ::setsockopt(Fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, &Hops, sizeof Hops);
        ::setsockopt(Fd, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, &Loop, sizeof Loop);
        if (IN6_IS_ADDR_MULTICAST(&Config.Destination6.sin6_addr)) {
            ipv6_mreq Join{};
            Join.ipv6mr_multiaddr = Config.Destination6.sin6_addr;
            Join.ipv6mr_interface = 0;
            Ok = ::setsockopt(Fd, IPPROTO_IPV6, IPV6_JOIN_GROUP, &Join, sizeof Join) == 0;
        }
        sockaddr_in6 Bind{};
        Bind.sin6_family = AF_INET6;
        std::memcpy(Bind.sin6_addr.s6_addr, Local.Address, 16);
        Ok = Ok && ::bind(Fd, reinterpret_cast<const sockaddr*>(&Bind), sizeof Bind) == 0;
        Ok = Ok && ::setsockopt(Fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, &Index, sizeof Index) == 0;
    }
    Ok = Ok && ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK) == 0;
    if (!Ok) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

// Hands the records of one datagram to the handlers; A records from outside the socket's subnet are dropped.
class TRecordSink : public TMDNSParseSink {
public:
    TRecordSink(TVAQmDNS& Client, uint16_t QueryID, const UnicodeString& From, const TMDNSLocalAddress& Local)
        : FClient(Client), FQueryID(QueryID), FFrom(From), FLocal(Local) {}
    void Record(const TMDNSRecord& R) override {
        ++Records;
        const UnicodeString Owner = Text(R.Owner);
        switch (R.Type) {
        case mdnsTypePTR:
            FClient.OnRcv_PTR(FQueryID, R.EntryType, FFrom, Owner, Text(R.Target));
            break;
        case mdnsTypeSRV:
            FClient.OnRcv_SRV(FQueryID, R.EntryType, FFrom, Owner, Text(R.Target), R.Port);
            break;
        case mdnsTypeA:
            if (FLocal.Family == AF_INET && !DottedInSubnet(FLocal, R.IPv4)) {
                RefusalLine("A record outside the subnet");
                break;
            }
            FClient.OnRcv_A(FQueryID, R.EntryType, FFrom, Owner, Text(R.IPv4));
            break;
        case mdnsTypeTXT:
            for (const auto& [Key, Value] : R.Txt)
                FClient.OnRcv_TXT(FQueryID, R.EntryType, FFrom, Owner, Text(std::string(Key)),
                                  Text(std::string(Value)));
            break;
        case mdnsTypeAAAA:
            break;
        default:
            FClient.OnRcv_other(FQueryID, R.EntryType, R.Type, FFrom, Owner);
            break;
        }
    }
    void Refused(const char* Reason) override { RefusalLine(Reason); }
    int Records = 0;

private:
    TVAQmDNS& FClient;
    uint16_t FQueryID;
    UnicodeString FFrom;
    const TMDNSLocalAddress& FLocal;
};

} // namespace

struct TVAQmDNSData {
    mutable std::mutex Lock; // guards the queries, the configuration and the socket list
    std::map<uint16_t, TMDNSReqResInfo> Queries;
    TVAQmDNSConfig Config;
    std::vector<UnicodeString> LastSockets;
};

TVAQmDNS::TVAQmDNS() : FData(std::make_unique<TVAQmDNSData>()) {}
TVAQmDNS::~TVAQmDNS() = default;

void TVAQmDNS::SetConfig(TVAQmDNSConfig Config) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    FData->Config = std::move(Config);
}

TVAQmDNSConfig TVAQmDNS::GetConfig() const {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->Config;
}

std::vector<UnicodeString> TVAQmDNS::GetLastSocketAddresses() const {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->LastSockets;
}

uint16_t TVAQmDNS::Query(const UnicodeString& Text) {
    uint16_t ID = 1;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        for (const auto& Entry : FData->Queries) {
            if (Entry.first != ID)
                break;
            ++ID;
        }
        TMDNSReqResInfo& Info = FData->Queries[ID];
        Info.QueryID = ID;
        Info.QueryText = Text;
    }
    RunCycle(ID, Text);
    return ID;
}

int32_t TVAQmDNS::GetQueryResults(uint16_t QueryID, TMDNSReqResInfo& Info) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    const auto Found = FData->Queries.find(QueryID);
    if (Found == FData->Queries.end()) {
        VAQLog(0x103, u"%s - QueryID(%hu) UNKNOWN ", u"TVAQmDNS::GetQueryResults", QueryID);
        return -1;
    }
    Info = Found->second;
    return int32_t(Info.Results.size());
}

bool TVAQmDNS::RemoveQuery(uint16_t QueryID) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->Queries.erase(QueryID) != 0;
}

std::vector<TMDNSLocalAddress> TVAQmDNS::UsableAddresses(const std::vector<TMDNSLocalAddress>& All) {
    static const uint8_t Loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const uint8_t Mapped127[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1};
    static const uint8_t Loopback4[4] = {127, 0, 0, 1};
    std::vector<TMDNSLocalAddress> Usable;
    for (const TMDNSLocalAddress& A : All) {
        if (Usable.size() == MaxSockets)
            break;
        if (A.Family == AF_INET && std::memcmp(A.Address, Loopback4, 4) != 0)
            Usable.push_back(A);
        else if (A.Family == AF_INET6 && A.ScopeID == 0 && A.Preferred && std::memcmp(A.Address, Loopback6, 16) != 0 &&
                 std::memcmp(A.Address, Mapped127, 16) != 0)
            Usable.push_back(A);
    }
    return Usable;
}

std::vector<TMDNSLocalAddress> TVAQmDNS::SystemAddresses() {
    std::vector<TMDNSLocalAddress> All;
    ifaddrs* List = nullptr;
    if (::getifaddrs(&List) != 0)
        return All;
    std::map<std::string, uint32_t> States;
    const bool HaveStates = IPv6States(States);
    for (const ifaddrs* I = List; I != nullptr; I = I->ifa_next) {
        if (I->ifa_addr == nullptr || (I->ifa_flags & IFF_UP) == 0 || (I->ifa_flags & IFF_RUNNING) == 0)
            continue;
        TMDNSLocalAddress A;
        A.Family = I->ifa_addr->sa_family;
        if (A.Family == AF_INET) {
            std::memcpy(A.Address, &reinterpret_cast<const sockaddr_in*>(I->ifa_addr)->sin_addr, 4);
            if (I->ifa_netmask != nullptr)
                A.PrefixLength =
                    uint8_t(__builtin_popcount(reinterpret_cast<const sockaddr_in*>(I->ifa_netmask)->sin_addr.s_addr));
        } else if (A.Family == AF_INET6) {
            const auto* Six = reinterpret_cast<const sockaddr_in6*>(I->ifa_addr);
            std::memcpy(A.Address, Six->sin6_addr.s6_addr, 16);
            A.ScopeID = Six->sin6_scope_id;
            A.PrefixLength = 64;
            // Without the states (a failed dump) every address counts as preferred.
            const auto Found = States.find(std::string(reinterpret_cast<const char*>(A.Address), 16));
            A.Preferred = !HaveStates || Found == States.end() ||
                          (Found->second & (IFA_F_TENTATIVE | IFA_F_DEPRECATED | IFA_F_DADFAILED)) == 0;
        } else {
            continue;
        }
        All.push_back(A);
    }
    ::freeifaddrs(List);
    return All;
}

void TVAQmDNS::ResetRefusalLineLimit() {
    Vaqinfo_ns::ReasonLines().Reset();
}

UnicodeString TVAQmDNS::AddressText(const sockaddr* Address) {
    char Host[INET6_ADDRSTRLEN] = {};
    uint16_t Port = 0;
    if (Address->sa_family == AF_INET) {
        const auto* Four = reinterpret_cast<const sockaddr_in*>(Address);
        ::inet_ntop(AF_INET, &Four->sin_addr, Host, sizeof Host);
        Port = ntohs(Four->sin_port);
        return Port == 0 ? Text(Host) : Text(std::string(Host) + ":" + std::to_string(Port));
    }
    const auto* Six = reinterpret_cast<const sockaddr_in6*>(Address);
    ::inet_ntop(AF_INET6, &Six->sin6_addr, Host, sizeof Host);
    Port = ntohs(Six->sin6_port);
    return Port == 0 ? Text(std::string("[") + Host + "]")
                     : Text(std::string("[") + Host + "]:" + std::to_string(Port));
}

void TVAQmDNS::RunCycle(uint16_t QueryID, const UnicodeString& QueryText) {
    const TVAQmDNSConfig Config = GetConfig();
    const std::vector<TMDNSLocalAddress> Addresses =
        UsableAddresses(Config.AddressSource ? Config.AddressSource() : SystemAddresses());
    std::vector<TSocket> Sockets;
    std::vector<UnicodeString> Opened;
    for (const TMDNSLocalAddress& Local : Addresses) {
        const int Fd = OpenSocket(Local, Config);
        if (Fd < 0)
            continue;
        Sockets.push_back({Fd, Local});
        Opened.push_back(LocalText(Local));
    }
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        FData->LastSockets = Opened;
    }
    if (Sockets.empty()) {
        VAQLog(0x105, u"%s - Failed to open any client sockets", u"TVAQmDNS::Query");
        return;
    }
    VAQLog(0x105, u"%s - Opened %d socket%s for mDNS query", u"TVAQmDNS::Query", int(Sockets.size()),
           Sockets.size() == 1 ? u"" : u"s");
    uint16_t WireID = 0;
    if (Config.Random) {
        WireID = Config.Random();
    } else {
        std::random_device Source;
        WireID = uint16_t(Source());
    }
    FLastWireID = WireID;
    std::string Reason;
    const std::vector<uint8_t> Query = BuildMDNSQuery(QueryText.ToUtf8(), WireID, Reason);
    int Records = 0;
    if (Query.empty()) {
        VAQLog(0x103, u"%s - query not sent: %s", u"TVAQmDNS::Query", Text(Reason));
    } else {
        VAQLog(0x105, u"%s - Sending mDNS query", u"TVAQmDNS::Query");
        for (const TSocket& S : Sockets) {
            const sockaddr* To = S.Local.Family == AF_INET ? reinterpret_cast<const sockaddr*>(&Config.Destination4)
                                                           : reinterpret_cast<const sockaddr*>(&Config.Destination6);
            const socklen_t Size = S.Local.Family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
            if (::sendto(S.Fd, Query.data(), Query.size(), MSG_NOSIGNAL, To, Size) < 0)
                VAQLog(0x103, u"%s - Failed to send mDNS query: %s", u"TVAQmDNS::Query", Text(std::strerror(errno)));
        }
        VAQLog(0x105, u"%s - Reading mDNS query replies", u"TVAQmDNS::Query");
        std::vector<pollfd> Polls;
        for (const TSocket& S : Sockets)
            Polls.push_back({S.Fd, POLLIN, 0});
        const int64_t Start = NowMs();
        int64_t LastCounted = Start;
        uint8_t Buffer[TMDNSLimits::Datagram];
        for (;;) {
            const int64_t Deadline =
                std::min(LastCounted + int64_t(Config.SilenceMs), Start + int64_t(Config.CycleCapMs));
            const int64_t Left = Deadline - NowMs();
            if (Left <= 0)
                break;
            const int Ready = ::poll(Polls.data(), Polls.size(), int(Left));
            if (Ready < 0 && errno != EINTR)
                break;
            if (Ready <= 0)
                continue;
            for (size_t i = 0; i < Polls.size(); ++i) {
                if ((Polls[i].revents & POLLIN) == 0)
                    continue;
                sockaddr_storage From{};
                socklen_t FromSize = sizeof From;
                const ssize_t Got = ::recvfrom(Polls[i].fd, Buffer, sizeof Buffer, MSG_TRUNC,
                                               reinterpret_cast<sockaddr*>(&From), &FromSize);
                if (Got <= 0)
                    continue;
                size_t Size = size_t(Got);
                if (Size > sizeof Buffer) {
                    RefusalLine("datagram over 2048 bytes, read cut");
                    Size = sizeof Buffer;
                }
                const sockaddr* Peer = reinterpret_cast<const sockaddr*>(&From);
                const uint16_t PeerPort = From.ss_family == AF_INET
                                              ? ntohs(reinterpret_cast<const sockaddr_in*>(&From)->sin_port)
                                              : ntohs(reinterpret_cast<const sockaddr_in6*>(&From)->sin6_port);
                uint16_t ID = 0;
                if (PeerPort != Config.ResponderPort) {
                    RefusalLine("source port not the responder port");
                    continue;
                }
                if (!SameSubnet(Sockets[i].Local, Peer)) {
                    RefusalLine("source outside the socket's subnet");
                    continue;
                }
                if (!MDNSDatagramID(Buffer, Size, ID) || ID != WireID) {
                    RefusalLine("id not the query's");
                    continue;
                }
                LastCounted = NowMs();
                TRecordSink Sink(*this, QueryID, AddressText(Peer), Sockets[i].Local);
                ParseMDNSDatagram(Buffer, Size, WireID, Sink);
                Records += Sink.Records;
            }
        }
    }
    for (const TSocket& S : Sockets)
        ::close(S.Fd);
    VAQLog(0x105, u"%s - Read %d records", u"TVAQmDNS::Query", Records);
    VAQLog(0x105, u"%s - Closed socket%s", u"TVAQmDNS::Query", Sockets.size() == 1 ? u"" : u"s");
}

bool TVAQmDNS::Accept(const char16_t* Handler, uint16_t QueryID, uint16_t EntryType, const UnicodeString& From,
                      const UnicodeString& Entry) {
    bool Held = false;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        Held = FData->Queries.count(QueryID) != 0;
    }
    if (!Held) {
        VAQLog(0x103, u"%s - QueryID(%hu) UNKNOWN - EntryType(%hu) FromAddr(%s) EntryStr(%s)", Handler, QueryID,
               EntryType, From, Entry);
        return false;
    }
    if (EntryType != mdnsEntryAnswer) {
        VAQLog(0x103, u"%s - QueryID(%hu) - UNEXPECTED EntryType(%hu) FromAddr(%s) EntryStr(%s)", Handler, QueryID,
               EntryType, From, Entry);
        return false;
    }
    return true;
}

void TVAQmDNS::OnRcv_PTR(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                         const UnicodeString& Name) {
    if (!Accept(u"TVAQmDNS::OnRcv_PTR", QueryID, EntryType, From, Entry))
        return;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    FData->Queries[QueryID].Results[From].PTRName = Name;
}

void TVAQmDNS::OnRcv_SRV(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                         const UnicodeString& Host, uint16_t Port) {
    if (!Accept(u"TVAQmDNS::OnRcv_SRV", QueryID, EntryType, From, Entry))
        return;
    UnicodeString Name = Host;
    if (!Name.empty() && Name.back() == u'.')
        Name.pop_back();
    std::lock_guard<std::mutex> Guard(FData->Lock);
    TMDNSResData& Res = FData->Queries[QueryID].Results[From];
    Res.HostName = Name;
    Res.Port = Port;
}

void TVAQmDNS::OnRcv_A(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                       const UnicodeString& Address) {
    if (!Accept(u"TVAQmDNS::OnRcv_A", QueryID, EntryType, From, Entry))
        return;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    FData->Queries[QueryID].Results[From].IPv4 = Address;
}

void TVAQmDNS::OnRcv_TXT(uint16_t QueryID, uint16_t EntryType, const UnicodeString& From, const UnicodeString& Entry,
                         const UnicodeString& Key, const UnicodeString& Value) {
    if (!Accept(u"TVAQmDNS::OnRcv_TXT", QueryID, EntryType, From, Entry))
        return;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    FData->Queries[QueryID].Results[From].TXT[Key] = Value;
}

void TVAQmDNS::OnRcv_other(uint16_t QueryID, uint16_t EntryType, uint16_t RecordType, const UnicodeString& From,
                           const UnicodeString& Entry) {
    bool Held = false;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        Held = FData->Queries.count(QueryID) != 0;
    }
    if (!Held)
        VAQLog(0x103, u"%s - RecordType(%hu) QueryID(%hu) UNKNOWN - EntryType(%hu) FromAddr(%s) EntryStr(%s)",
               u"TVAQmDNS::OnRcv_other", RecordType, QueryID, EntryType, From, Entry);
    else if (EntryType != mdnsEntryAnswer)
        VAQLog(0x103, u"%s - RecordType(%hu) QueryID(%hu) - UNEXPECTED EntryType(%hu) FromAddr(%s) EntryStr(%s)",
               u"TVAQmDNS::OnRcv_other", RecordType, QueryID, EntryType, From, Entry);
    else
        VAQLog(0x105, u"%s - RecordType(%hu) NOT HANDLED QueryID(%hu) EntryType(%hu) FromAddr(%s) EntryStr(%s)",
               u"TVAQmDNS::OnRcv_other", RecordType, QueryID, EntryType, From, Entry);
}

} // namespace VaqNetDevice_ns
