// Tests of the multicast DNS client: the query's bytes, query ids, answers parsed with their bounds (names, pointers,
// TXT strings, short records), the local addresses taken, and whole cycles against a fake responder on loopback
// (the unicast stand-in for the multicast group): stored answers, foreign and chatty senders, silence and the cap;
// and the discovery's cycle merging what the client gathered.
#include "DiscoveryTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/NetNamespace.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQClientComponent/MDNS.h"
#include "VAQClientComponent/MDNSWire.h"
#include "VAQNetLib/tests/NetTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace MDNSTests {
using namespace VaqNetDevice_ns;
using Bytes = std::vector<uint8_t>;

Bytes Labels(const std::string& Dotted) {
    Bytes Out;
    size_t Start = 0;
    while (Start < Dotted.size()) {
        size_t Dot = Dotted.find('.', Start);
        if (Dot == std::string::npos)
            Dot = Dotted.size();
        Out.push_back(uint8_t(Dot - Start));
        Out.insert(Out.end(), Dotted.begin() + std::ptrdiff_t(Start), Dotted.begin() + std::ptrdiff_t(Dot));
        Start = Dot + 1;
    }
    Out.push_back(0);
    return Out;
}

struct TRR {
    Bytes Owner;
    uint16_t Type;
    Bytes Data;
    int DataLength = -1; // the length field when it is to lie
};

Bytes SRVData(uint16_t Port, const std::string& Target) {
    Bytes D = {0, 0, 0, 0, uint8_t(Port >> 8), uint8_t(Port)};
    const Bytes T = Labels(Target);
    D.insert(D.end(), T.begin(), T.end());
    return D;
}

Bytes TXTData(const std::vector<std::string>& Strings) {
    Bytes D;
    for (const std::string& S : Strings) {
        D.push_back(uint8_t(S.size()));
        D.insert(D.end(), S.begin(), S.end());
    }
    return D;
}

void Put16(Bytes& Out, uint16_t V) {
    Out.push_back(uint8_t(V >> 8));
    Out.push_back(uint8_t(V));
}

Bytes Response(uint16_t ID, const std::vector<TRR>& Answers, const std::vector<TRR>& Additional = {}) {
    Bytes M;
    Put16(M, ID);
    Put16(M, 0x8400);
    Put16(M, 0);
    Put16(M, uint16_t(Answers.size()));
    Put16(M, 0);
    Put16(M, uint16_t(Additional.size()));
    for (const auto* Section : {&Answers, &Additional})
        for (const TRR& R : *Section) {
            M.insert(M.end(), R.Owner.begin(), R.Owner.end());
            Put16(M, R.Type);
            Put16(M, 0x8001);
            M.insert(M.end(), {0, 0, 0, 120});
            Put16(M, uint16_t(R.DataLength >= 0 ? R.DataLength : int(R.Data.size())));
            M.insert(M.end(), R.Data.begin(), R.Data.end());
        }
    return M;
}

const std::string Service = "_vaq._sub._http._tcp.local.";
const std::string Instance = "dev1._vaq._http._tcp.local.";
const std::string Json = R"(DATA={"TYP":20,"PID":1094861636,"DID":1,"S_HWN":"KB3","CTS":7})";

std::vector<TRR> DeviceAnswers(const Bytes& IPv4) {
    return {{Labels(Service), mdnsTypePTR, Labels(Instance)},
            {Labels(Instance), mdnsTypeSRV, SRVData(80, "dev1.local.")},
            {Labels(Instance), mdnsTypeTXT, TXTData({Json})},
            {Labels("dev1.local."), mdnsTypeA, IPv4}};
}

using TTxt = std::vector<std::pair<std::string, std::string>>;

// Collects what the parser gives; the TXT entries as copies (the record's own point into the datagram).
struct TCollect : TMDNSParseSink {
    void Record(const TMDNSRecord& R) override {
        Records.push_back(R);
        Records.back().Txt.clear();
        Txts.emplace_back();
        for (const auto& [Key, Value] : R.Txt)
            Txts.back().emplace_back(Key, Value);
    }
    std::vector<TTxt> Txts;
    void Refused(const char* Reason) override { Reasons.emplace_back(Reason); }
    std::vector<TMDNSRecord> Records;
    std::vector<std::string> Reasons;
};

TCollect Parse(const Bytes& M, uint16_t ID = 0x1234) {
    TCollect C;
    ParseMDNSDatagram(M.data(), M.size(), ID, C);
    return C;
}

TEST(MDNSQuery, BytesOfTheQuestions) {
    std::string Reason;
    const Bytes Query = BuildMDNSQuery(Service, 0xBEEF, Reason);
    const Bytes Expected = {0xBE, 0xEF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x5f, 0x76,
                            0x61, 0x71, 0x04, 0x5f, 0x73, 0x75, 0x62, 0x05, 0x5f, 0x68, 0x74, 0x74, 0x70, 0x04, 0x5f,
                            0x74, 0x63, 0x70, 0x05, 0x6c, 0x6f, 0x63, 0x61, 0x6c, 0x00, 0x00, 0x0c, 0x80, 0x01};
    EXPECT_EQ(Query, Expected);
    const Bytes Https = BuildMDNSQuery("_vaq._sub._https._tcp.local.", 1, Reason);
    ASSERT_EQ(Https.size(), 45u);
    EXPECT_EQ(Bytes(Https.begin() + 22, Https.begin() + 29), (Bytes{0x06, 0x5f, 0x68, 0x74, 0x74, 0x70, 0x73}));
    // Type tokens: "PTR a SRV b" asks PTR of a and SRV of b.
    EXPECT_EQ(BuildMDNSQuery("PTR a SRV b", 1, Reason),
              (Bytes{0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 'a', 0, 0, 12, 0x80, 1, 1, 'b', 0, 0, 33, 0x80, 1}));
    std::string Seventeen = "t0";
    for (int i = 1; i < 17; ++i)
        Seventeen += " t" + std::to_string(i);
    const Bytes Sixteen = BuildMDNSQuery(Seventeen, 1, Reason);
    ASSERT_GE(Sixteen.size(), 6u);
    EXPECT_EQ(Sixteen[5], 16);
    // Nothing that cannot be sent whole.
    EXPECT_TRUE(BuildMDNSQuery(std::string(64, 'x') + ".local.", 1, Reason).empty());
    EXPECT_EQ(Reason, "label over 63 bytes");
    EXPECT_FALSE(BuildMDNSQuery(std::string(63, 'x') + ".local.", 1, Reason).empty());
    std::string Long;
    for (int i = 0; i < 16; ++i)
        Long += (i ? " " : "") + std::string(63, 'a') + "." + std::string(63, 'b');
    EXPECT_TRUE(BuildMDNSQuery(Long, 1, Reason).empty());
    EXPECT_EQ(Reason, "query over 2048 bytes");
}

TEST(MDNSParse, DeviceAnswersAndCompressedNames) {
    const Bytes M = Response(0x1234, DeviceAnswers({10, 9, 0, 2}));
    TCollect C = Parse(M);
    ASSERT_EQ(C.Records.size(), 4u);
    EXPECT_EQ(C.Records[0].Target, Instance);
    EXPECT_EQ(C.Records[1].Port, 80);
    EXPECT_EQ(C.Records[1].Target, "dev1.local.");
    ASSERT_EQ(C.Txts[2].size(), 1u);
    EXPECT_EQ(C.Txts[2][0].first, "DATA");
    EXPECT_EQ(C.Txts[2][0].second, Json.substr(5));
    EXPECT_EQ(C.Records[3].IPv4, "10.9.0.2");
    EXPECT_TRUE(C.Reasons.empty());
    // Another id gives nothing.
    EXPECT_TRUE(Parse(M, 0x1235).Records.empty());
    // A PTR target that points back into the first owner name.
    const Bytes Compressed = Response(0x1234, {{Labels("x.local."), mdnsTypeA, {1, 2, 3, 4}},
                                               {{0xC0, 12}, mdnsTypePTR, {4, 'd', 'e', 'v', '1', 0xC0, 12}}});
    C = Parse(Compressed);
    ASSERT_EQ(C.Records.size(), 2u);
    EXPECT_EQ(C.Records[1].Owner, "x.local.");
    EXPECT_EQ(C.Records[1].Target, "dev1.x.local.");
}

TEST(MDNSParse, TxtStrings) {
    std::vector<std::string> Many;
    for (int i = 0; i < 129; ++i)
        Many.push_back("k" + std::to_string(i) + "=v");
    struct TCase {
        const char* Name;
        std::vector<std::string> Strings;
        TTxt Expected;
    };
    const TCase Cases[] = {
        {"skipped",
         {"=x",
          "a\x1F"
          "b=c",
          ""},
         {}},
        {"empty value", {"k="}, {{"k", ""}}},
        {"no equals", {"kv"}, {{"kv", ""}}},
        {"repeated key, both kept in order", {"k=1", "k=2"}, {{"k", "1"}, {"k", "2"}}},
        {"invalid UTF-8 skipped", {"k=\xC3\x28", "ok=\xC3\xA9"}, {{"ok", "\xC3\xA9"}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCollect C = Parse(Response(0x1234, {{Labels("d.local."), mdnsTypeTXT, TXTData(Case.Strings)}}));
        ASSERT_EQ(C.Records.size(), 1u);
        EXPECT_EQ(C.Txts[0], Case.Expected);
    }
    const TCollect C = Parse(Response(0x1234, {{Labels("d.local."), mdnsTypeTXT, TXTData(Many)}}));
    ASSERT_EQ(C.Records.size(), 1u);
    EXPECT_EQ(C.Txts[0].size(), 128u);
    // A string running past its record.
    Bytes Cut = TXTData({"abc"});
    Cut[0] = 9;
    const TCollect Past = Parse(Response(0x1234, {{Labels("d.local."), mdnsTypeTXT, Cut}}));
    ASSERT_EQ(Past.Records.size(), 1u);
    EXPECT_TRUE(Past.Txts[0].empty());
    EXPECT_EQ(Past.Reasons, std::vector<std::string>{"TXT string past its record"});
}

TEST(MDNSParse, TextChecksAtEveryLengthAndPlace) {
    // A byte that is never UTF-8 at each place of texts of 1 to 20 bytes; the same texts all ASCII, and ending in a
    // two-byte character.
    for (size_t Length = 1; Length <= 20; ++Length) {
        SCOPED_TRACE(Length);
        const std::string Plain(Length, 'a');
        EXPECT_TRUE(IsValidUtf8(Plain));
        for (size_t At = 0; At < Length; ++At) {
            std::string Bad = Plain;
            Bad[At] = '\xFF';
            EXPECT_FALSE(IsValidUtf8(Bad)) << At;
        }
        EXPECT_TRUE(IsValidUtf8(Plain + "\xC3\xA9"));
    }
    // Labels of every length read at the datagram's end and with more bytes behind them give the same name; one
    // with a broken character leaves the name empty wherever it lies.
    for (size_t Length = 1; Length <= 63; ++Length) {
        SCOPED_TRACE(Length);
        const std::string Label(Length, char('a' + Length % 26));
        const Bytes Name = Labels(Label + ".local.");
        const TCollect AtEnd = Parse(Response(0x1234, {{Labels("o."), mdnsTypePTR, Name}}));
        const TCollect Inside =
            Parse(Response(0x1234, {{Labels("o."), mdnsTypePTR, Name}, {Labels("p."), mdnsTypeTXT, Bytes(80, 0)}}));
        ASSERT_EQ(AtEnd.Records.size(), 1u);
        ASSERT_EQ(Inside.Records.size(), 2u);
        EXPECT_EQ(AtEnd.Records[0].Target, Label + ".local.");
        EXPECT_EQ(Inside.Records[0].Target, Label + ".local.");
        Bytes Broken = Name;
        Broken[1 + Length / 2] = 0xFF;
        EXPECT_EQ(Parse(Response(0x1234, {{Labels("o."), mdnsTypePTR, Broken}})).Records[0].Target, "");
    }
    // A TXT string of 130 bytes has a length byte above 0x7F: its record is checked string by string.
    const std::string Long = "k=" + std::string(128, 'v');
    const TCollect C = Parse(Response(0x1234, {{Labels("d.local."), mdnsTypeTXT, TXTData({Long, "b=\xC3\x28"})}}));
    ASSERT_EQ(C.Records.size(), 1u);
    EXPECT_EQ(C.Txts[0], (TTxt{{"k", std::string(128, 'v')}}));
}

TEST(MDNSParse, BrokenNamesAndShortData) {
    // Owner at 12 is a pointer to itself; 65 labels; a pointer past the end; a name over 256 bytes.
    Bytes SixtyFive;
    for (int i = 0; i < 65; ++i)
        SixtyFive.insert(SixtyFive.end(), {1, 'a'});
    SixtyFive.push_back(0);
    Bytes Long;
    for (int i = 0; i < 5; ++i) {
        Long.push_back(60);
        Long.insert(Long.end(), 60, 'n');
    }
    Long.push_back(0);
    struct TCase {
        const char* Name;
        TRR Record;
        std::string Target;
    };
    const TCase Cases[] = {
        {"pointer loop", {Labels("o."), mdnsTypePTR, {0xC0, 0x25}}, ""},
        {"65 labels", {Labels("o."), mdnsTypePTR, SixtyFive}, ""},
        {"pointer past the end", {Labels("o."), mdnsTypePTR, {0xC3, 0xFF}}, ""},
        {"label length 0x40", {Labels("o."), mdnsTypePTR, {0x40, 'a', 0}}, ""},
        {"over 256 bytes", {Labels("o."), mdnsTypePTR, Long}, std::string(256, 'n')},
        {"PTR data of 1 byte", {Labels("o."), mdnsTypePTR, {0}}, ""},
        {"SRV data of 7 bytes", {Labels("o."), mdnsTypeSRV, {0, 0, 0, 0, 0, 80, 0}}, ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCollect C = Parse(Response(0x1234, {Case.Record}));
        ASSERT_EQ(C.Records.size(), 1u);
        if (Case.Target.size() == 256) {
            ASSERT_EQ(C.Records[0].Target.size(), 256u);
            EXPECT_EQ(C.Records[0].Target.substr(0, 60), std::string(60, 'n'));
        } else {
            EXPECT_EQ(C.Records[0].Target, Case.Target);
        }
        EXPECT_EQ(C.Records[0].Port, 0);
    }
    // The pointer loop inside the record's own data (offset 0x25 is the data).
    const TCollect A = Parse(Response(0x1234, {{Labels("o."), mdnsTypeA, {1, 2, 3, 4, 5}}}));
    ASSERT_EQ(A.Records.size(), 1u);
    EXPECT_EQ(A.Records[0].IPv4, "0.0.0.0");
}

// An owner name is stepped over up to its zero byte or its first pointer, never followed: one that does not decode
// gives an empty owner, and the records after it are read. One that cannot be stepped over ends the datagram.
TEST(MDNSParse, OwnerNamesAreSkippedNotFollowed) {
    Bytes SixtyFive;
    for (int i = 0; i < 65; ++i)
        SixtyFive.insert(SixtyFive.end(), {1, 'a'});
    SixtyFive.push_back(0);
    const struct {
        const char* Name;
        Bytes Owner; // of the first record, at offset 12
        size_t Records;
        const char* Reason;
    } Cases[] = {
        {"pointer to itself", {0xC0, 0x0C}, 2, nullptr},
        {"label and a pointer back to it", {1, 'o', 0xC0, 0x0C}, 2, nullptr},
        {"pointer past the end", {0xC3, 0xFF}, 2, nullptr},
        {"65 labels", SixtyFive, 2, nullptr},
        {"label length 0x40", {0x40, 'a', 0}, 0, "record name broken"},
        {"label length 0x80", {0x80, 'a', 0}, 0, "record name broken"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCollect C = Parse(Response(0x1234, {{Case.Owner, mdnsTypeA, {10, 0, 0, 1}}},
                                          {{Labels("dev1.local."), mdnsTypeA, {10, 0, 0, 2}}}));
        ASSERT_EQ(C.Records.size(), Case.Records);
        if (Case.Reason != nullptr) {
            ASSERT_EQ(C.Reasons.size(), 1u);
            EXPECT_EQ(C.Reasons[0], Case.Reason);
            continue;
        }
        EXPECT_TRUE(C.Reasons.empty());
        EXPECT_EQ(C.Records[0].Owner, "");
        EXPECT_EQ(C.Records[0].IPv4, "10.0.0.1");
        EXPECT_EQ(C.Records[1].Owner, "dev1.local.");
        EXPECT_EQ(C.Records[1].IPv4, "10.0.0.2");
        EXPECT_EQ(C.Records[1].EntryType, 3);
    }
}

TEST(MDNSParse, HostileDatagramsEndWithAReason) {
    Bytes Counts = Response(0x1234, {});
    Counts[6] = Counts[7] = 0xFF;
    Bytes LengthPast =
        Response(0x1234, {{Labels("o."), mdnsTypeA, {1, 2, 3, 4}, 400}, {Labels("p."), mdnsTypeA, {1, 2, 3, 4}}});
    Bytes Questions = Response(0x1234, {});
    Questions[5] = 3;
    std::vector<uint8_t> Random(2048);
    uint32_t Seed = 12345;
    for (uint8_t& B : Random) {
        Seed = Seed * 1103515245u + 12345u;
        B = uint8_t(Seed >> 16);
    }
    Random[0] = 0x12;
    Random[1] = 0x34;
    struct TCase {
        const char* Name;
        Bytes Datagram;
        size_t MaxRecords;
        const char* Reason;
    };
    const TCase Cases[] = {
        {"header below 12 bytes", {0x12, 0x34, 0, 0, 0, 0, 0, 1}, 0, "header below 12 bytes"},
        {"65535 answers, none there", Counts, 0, "record name broken"},
        {"data length past the end", LengthPast, 0, "data length past the end"},
        {"questions cut short", Questions, 0, "question cut short"},
        {"2048 random bytes", Random, 2048 / 11, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TCollect C = Parse(Case.Datagram);
        EXPECT_LE(C.Records.size(), Case.MaxRecords);
        if (Case.Reason != nullptr) {
            ASSERT_FALSE(C.Reasons.empty());
            EXPECT_EQ(C.Reasons[0], Case.Reason);
        }
    }
}

TEST(MDNSAddresses, OnlyUsableLocalAddresses) {
    const auto Four = [](uint8_t A, uint8_t B, uint8_t C, uint8_t D) {
        TMDNSLocalAddress L;
        L.Family = AF_INET;
        L.Address[0] = A, L.Address[1] = B, L.Address[2] = C, L.Address[3] = D;
        L.PrefixLength = 24;
        return L;
    };
    const auto Six = [](const char* Text, uint32_t Scope, bool Preferred) {
        TMDNSLocalAddress L;
        L.Family = AF_INET6;
        ::inet_pton(AF_INET6, Text, L.Address);
        L.ScopeID = Scope;
        L.Preferred = Preferred;
        L.PrefixLength = 64;
        return L;
    };
    const std::vector<TMDNSLocalAddress> Source = {
        Four(127, 0, 0, 1),          Four(10, 9, 0, 1),
        Six("::1", 0, true),         Six("::ffff:127.0.0.1", 0, true),
        Six("fe80::1", 3, true),     Six("2001:db8::1", 0, false),
        Six("2001:db8::2", 0, true),
    };
    const std::vector<TMDNSLocalAddress> Usable = TVAQmDNS::UsableAddresses(Source);
    ASSERT_EQ(Usable.size(), 2u);
    EXPECT_EQ(Usable[0].Address[3], 1);
    EXPECT_EQ(Usable[1].Address[15], 2);
    std::vector<TMDNSLocalAddress> Forty;
    for (int i = 0; i < 40; ++i)
        Forty.push_back(Four(10, 9, 0, uint8_t(i + 2)));
    EXPECT_EQ(TVAQmDNS::UsableAddresses(Forty).size(), 32u);
    // Responder texts.
    sockaddr_in6 V6{};
    V6.sin6_family = AF_INET6;
    V6.sin6_port = htons(5353);
    ::inet_pton(AF_INET6, "2001:db8::2", &V6.sin6_addr);
    EXPECT_EQ(TVAQmDNS::AddressText(reinterpret_cast<sockaddr*>(&V6)), u"[2001:db8::2]:5353");
    sockaddr_in V4 = nettest::Address(0x0A090002, 0);
    EXPECT_EQ(TVAQmDNS::AddressText(reinterpret_cast<sockaddr*>(&V4)), u"10.9.0.2");
}

// The client set up for loopback: its one address 127.0.0.2/8, queries to the fake responder's socket on
// 127.0.0.3, counted only from that socket's port. Restores the defaults and removes its queries afterwards.
struct TLoopbackClient {
    // The silence is long enough for a responder thread that a loaded machine keeps waiting.
    TLoopbackClient(uint16_t ResponderPort, uint32_t SilenceMs = 250, uint32_t CapMs = 900) {
        TVAQmDNSConfig Config;
        Config.AddressSource = [] {
            TMDNSLocalAddress L;
            L.Family = AF_INET;
            const uint32_t A = htonl(0x7F000002);
            std::memcpy(L.Address, &A, 4);
            L.PrefixLength = 8;
            return std::vector<TMDNSLocalAddress>{L};
        };
        Config.Destination4 = nettest::Address(0x7F000003, ResponderPort);
        Config.ResponderPort = ResponderPort;
        Config.SilenceMs = SilenceMs;
        Config.CycleCapMs = CapMs;
        Config.Random = [] { return uint16_t(0xA55A); };
        TVAQmDNS::Instance().SetConfig(Config);
        TVAQmDNS::ResetRefusalLineLimit();
    }
    ~TLoopbackClient() {
        TVAQmDNS::Instance().SetConfig(TVAQmDNSConfig());
        for (uint16_t ID : IDs)
            TVAQmDNS::Instance().RemoveQuery(ID);
    }
    uint16_t Query(const std::string& Text) {
        IDs.push_back(TVAQmDNS::Instance().Query(UnicodeString::FromUtf8(Text)));
        return IDs.back();
    }
    std::vector<uint16_t> IDs;
};

// A responder on 127.0.0.3: answers each query it receives with what Answer makes of the query's id, from its own
// socket and optionally from others; keeps sending every Every ms while Chatty says so.
struct TFakeResponder {
    TFakeResponder() : Socket(SOCK_DGRAM, 0x7F000003), Other(SOCK_DGRAM, 0x7F000003) {}
    ~TFakeResponder() {
        Stop = true;
        if (Thread.joinable())
            Thread.join();
    }
    void Start(std::function<std::vector<std::pair<int, Bytes>>(uint16_t ID)> Answer, int Every = 0) {
        Thread = std::thread([this, Answer, Every] {
            uint8_t Buffer[2048];
            sockaddr_in From{};
            pollfd P{Socket.Fd, POLLIN, 0};
            if (::poll(&P, 1, int(nettest::WaitCapMs)) != 1)
                return;
            socklen_t Size = sizeof From;
            const ssize_t N =
                ::recvfrom(Socket.Fd, Buffer, sizeof Buffer, 0, reinterpret_cast<sockaddr*>(&From), &Size);
            if (N < 12)
                return;
            Queries.fetch_add(1);
            const uint16_t ID = uint16_t((Buffer[0] << 8) | Buffer[1]);
            do {
                for (const auto& [Fd, Datagram] : Answer(ID))
                    ::sendto(Fd == 0 ? Socket.Fd : Other.Fd, Datagram.data(), Datagram.size(), 0,
                             reinterpret_cast<const sockaddr*>(&From), sizeof From);
                // The client's cycle ends while this one goes on: the pause is the poll on a socket that stays
                // quiet.
                pollfd Quiet{Other.Fd, POLLIN, 0};
                if (Every > 0)
                    ::poll(&Quiet, 1, Every);
            } while (Every > 0 && !Stop);
        });
    }
    nettest::TPlainSocket Socket, Other;
    std::thread Thread;
    std::atomic<bool> Stop{false};
    std::atomic<int> Queries{0};
};

TEST(MDNSCycle, AnswersAreStoredPerResponder) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x105);
    TFakeResponder Responder;
    TLoopbackClient Client(Responder.Socket.Port());
    Responder.Start([&](uint16_t ID) {
        // The answers split over two datagrams, and SRV, TXT, A once more in the additional section.
        const std::vector<TRR> All = DeviceAnswers({127, 0, 0, 3});
        return std::vector<std::pair<int, Bytes>>{
            {0, Response(ID, {All[0], All[1]})},
            {0, Response(ID,
                         {All[2],
                          All[3],
                          {Labels("dev1.local."), mdnsTypeAAAA, Bytes(16, 1)},
                          {Labels("dev1.local."), 99, {1}}},
                         {{Labels(Instance), mdnsTypeSRV, SRVData(81, "other.local.")},
                          {Labels(Instance), mdnsTypeTXT, TXTData({"X=1"})},
                          {Labels("other.local."), mdnsTypeA, {127, 0, 0, 9}}})}};
    });
    const uint16_t ID = Client.Query(Service);
    EXPECT_EQ(TVAQmDNS::Instance().GetLastWireID(), 0xA55A);
    TMDNSReqResInfo Info;
    ASSERT_EQ(TVAQmDNS::Instance().GetQueryResults(ID, Info), 1);
    EXPECT_EQ(Info.QueryID, ID);
    EXPECT_EQ(Info.QueryText, UnicodeString::FromUtf8(Service));
    const std::string Key = "127.0.0.3:" + std::to_string(Responder.Socket.Port());
    ASSERT_EQ(Info.Results.count(UnicodeString::FromUtf8(Key)), 1u);
    const TMDNSResData& Res = Info.Results.at(UnicodeString::FromUtf8(Key));
    EXPECT_EQ(Res.PTRName, UnicodeString::FromUtf8(Instance));
    EXPECT_EQ(Res.HostName, u"dev1.local");
    EXPECT_EQ(Res.Port, 80);
    EXPECT_EQ(Res.IPv4, u"127.0.0.3");
    ASSERT_EQ(Res.TXT.size(), 1u);
    EXPECT_EQ(Res.TXT.at(u"DATA"), UnicodeString::FromUtf8(Json.substr(5)));
    EXPECT_EQ(Log.With(u"- UNEXPECTED EntryType(3)").size(), 3u);
    EXPECT_EQ(Log.With(u"TVAQmDNS::OnRcv_other - RecordType(99) NOT HANDLED").size(), 1u);
    EXPECT_EQ(Log.With(u"TVAQmDNS::Query - Opened 1 socket for mDNS query").size(), 1u);
}

using DiscoveryTestSupport::DiscoveryTest;

TEST_F(DiscoveryTest, QueryMergesTheAnswersTheClientGathered) {
    vaqtest::TWatchdog Watchdog;
    TFakeResponder Responder;
    TLoopbackClient Client(Responder.Socket.Port());
    Responder.Start([&](uint16_t ID) {
        return std::vector<std::pair<int, Bytes>>{{0, Response(ID, DeviceAnswers({127, 0, 0, 3}))}};
    });
    TVAQNet_DeviceInfos Discovery(nullptr, nullptr, nullptr);
    TDeviceInfoMap Result;
    ASSERT_EQ(Discovery.QueryDevices(dqHttp, Result), 1);
    const TVAQDeviceInfo& Info = Result.at(u"127.0.0.3");
    EXPECT_EQ(Info.GetConnectionKind(), 5);
    EXPECT_EQ(Info.GetHostName(), u"dev1.local");
    EXPECT_EQ(Info.GetServices(), (std::vector<TVAQDeviceServiceInfo>{{dsHttp, 80}}));
    EXPECT_EQ(Info.GetDeviceType(), 20);
    EXPECT_EQ(Info.GetProjectIDText(), u"ABCD");
    EXPECT_EQ(Info.GetTSConfig(), 7);
}

// A 9000-byte answer: one record of zeros (type 0, nothing stored), the rest padding.
Bytes Oversized(uint16_t ID) {
    Bytes M = Response(ID, {});
    M[7] = 1;
    M.resize(9000, 0);
    return M;
}

TEST(MDNSCycle, ForeignSendersNeitherPlantNorProlong) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x105);
    {
        // Wrong ids, answers from another port, and an A record from outside the subnet: nothing stored.
        TFakeResponder Responder;
        TLoopbackClient Client(Responder.Socket.Port());
        Responder.Start([&](uint16_t ID) {
            return std::vector<std::pair<int, Bytes>>{
                {0, Response(uint16_t(ID + 1), DeviceAnswers({127, 0, 0, 3}))},
                {1, Response(ID, DeviceAnswers({127, 0, 0, 3}))},
                {0, Response(ID, {{Labels("dev1.local."), mdnsTypeA, {192, 0, 2, 1}}})},
                {0, Oversized(ID)}};
        });
        const uint16_t ID = Client.Query(Service);
        TMDNSReqResInfo Info;
        EXPECT_EQ(TVAQmDNS::Instance().GetQueryResults(ID, Info), 0);
        EXPECT_EQ(Log.With(u"datagram refused: id not the query's").size(), 1u);
        EXPECT_EQ(Log.With(u"datagram refused: source port not the responder port").size(), 1u);
        EXPECT_EQ(Log.With(u"datagram refused: A record outside the subnet").size(), 1u);
        EXPECT_EQ(Log.With(u"datagram refused: datagram over 2048 bytes, read cut").size(), 1u);
    }
    {
        // A host sending a wrong id every 10 ms: the cycle ends by silence, long before the cap.
        TFakeResponder Responder;
        TLoopbackClient Client(Responder.Socket.Port(), 50, 5000);
        Responder.Start(
            [&](uint16_t ID) {
                return std::vector<std::pair<int, Bytes>>{{0, Response(uint16_t(ID ^ 0xFFFF), {})}};
            },
            10);
        const auto Start = std::chrono::steady_clock::now();
        Client.Query(Service);
        EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(4000));
    }
    {
        // A responder answering every 10 ms: the cycle ends at its cap.
        TFakeResponder Responder;
        TLoopbackClient Client(Responder.Socket.Port(), 200, 300);
        Responder.Start(
            [&](uint16_t ID) {
                return std::vector<std::pair<int, Bytes>>{{0, Response(ID, DeviceAnswers({127, 0, 0, 3}))}};
            },
            10);
        const auto Start = std::chrono::steady_clock::now();
        const uint16_t ID = Client.Query(Service);
        const auto Took = std::chrono::steady_clock::now() - Start;
        EXPECT_GE(Took, std::chrono::milliseconds(290)); // the cycle counts whole milliseconds
        TMDNSReqResInfo Info;
        EXPECT_EQ(TVAQmDNS::Instance().GetQueryResults(ID, Info), 1);
    }
}

TEST(MDNSIds, SmallestFreeIdAndRemoval) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log(0x105);
    TVAQmDNSConfig NoNetwork;
    NoNetwork.AddressSource = [] { return std::vector<TMDNSLocalAddress>(); };
    TVAQmDNS& Client = TVAQmDNS::Instance();
    Client.SetConfig(NoNetwork);
    // No address: an id, no responder, no socket.
    EXPECT_EQ(Client.Query(u"x.local."), 1);
    TMDNSReqResInfo Info;
    EXPECT_EQ(Client.GetQueryResults(1, Info), 0);
    EXPECT_TRUE(Client.GetLastSocketAddresses().empty());
    EXPECT_EQ(Log.With(u"TVAQmDNS::Query - Failed to open any client sockets").size(), 1u);
    EXPECT_EQ(Client.Query(u"x.local."), 2);
    EXPECT_EQ(Client.Query(u"x.local."), 3);
    EXPECT_TRUE(Client.RemoveQuery(2));
    EXPECT_FALSE(Client.RemoveQuery(2));
    EXPECT_EQ(Client.Query(u"x.local."), 2);
    EXPECT_EQ(Client.GetQueryResults(7, Info), -1);
    EXPECT_EQ(Log.With(u"TVAQmDNS::GetQueryResults - QueryID(7) UNKNOWN ").size(), 1u);
    for (uint16_t ID : {1, 2, 3})
        EXPECT_TRUE(Client.RemoveQuery(ID));
    EXPECT_EQ(Client.Query(u"x.local."), 1);
    EXPECT_TRUE(Client.RemoveQuery(1));
    Client.SetConfig(TVAQmDNSConfig());
}

// In the namespace: the query goes to 224.0.0.251:5353 from 10.9.0.1; responders on 10.9.0.2-21 answer from port
// 5353, each within 20 ms of the query.
TEST(MDNSCycle, MulticastQueryGathersTwentyResponders) {
    if (!vaqtest::InNetNamespace())
        GTEST_SKIP() << "needs the test network namespace";
    vaqtest::TWatchdog Watchdog;
    // The group member that hears the query, beside the responders' sockets on port 5353.
    const int Listener = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int On = 1;
    ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
    const sockaddr_in Any = nettest::Address(0, 5353);
    ASSERT_EQ(::bind(Listener, reinterpret_cast<const sockaddr*>(&Any), sizeof Any), 0);
    ip_mreq Join{};
    Join.imr_multiaddr.s_addr = htonl(0xE00000FB);
    Join.imr_interface.s_addr = htonl(0x0A090001);
    ASSERT_EQ(::setsockopt(Listener, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Join, sizeof Join), 0);
    std::vector<int> Responders;
    for (uint32_t Host = 2; Host <= 21; ++Host) {
        const int Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        const sockaddr_in At = nettest::Address(0x0A090000 + Host, 5353);
        ASSERT_EQ(::bind(Fd, reinterpret_cast<const sockaddr*>(&At), sizeof At), 0);
        Responders.push_back(Fd);
    }
    std::thread Fake([&] {
        pollfd P{Listener, POLLIN, 0};
        if (::poll(&P, 1, int(nettest::WaitCapMs)) != 1)
            return;
        uint8_t Buffer[2048];
        sockaddr_in From{};
        socklen_t Size = sizeof From;
        if (::recvfrom(Listener, Buffer, sizeof Buffer, 0, reinterpret_cast<sockaddr*>(&From), &Size) < 12)
            return;
        const uint16_t ID = uint16_t((Buffer[0] << 8) | Buffer[1]);
        for (size_t i = 0; i < Responders.size(); ++i) {
            const Bytes Answer = Response(ID, DeviceAnswers({10, 9, 0, uint8_t(i + 2)}));
            ::sendto(Responders[i], Answer.data(), Answer.size(), 0, reinterpret_cast<const sockaddr*>(&From),
                     sizeof From);
        }
    });
    TVAQmDNSConfig Config;
    Config.AddressSource = [] {
        TMDNSLocalAddress L;
        L.Family = AF_INET;
        const uint32_t A = htonl(0x0A090001);
        std::memcpy(L.Address, &A, 4);
        L.PrefixLength = 24;
        return std::vector<TMDNSLocalAddress>{L};
    };
    Config.SilenceMs = 50;
    TVAQmDNS::Instance().SetConfig(Config);
    const uint16_t ID = TVAQmDNS::Instance().Query(UnicodeString::FromUtf8(Service));
    Fake.join();
    TMDNSReqResInfo Info;
    EXPECT_EQ(TVAQmDNS::Instance().GetQueryResults(ID, Info), 20);
    ASSERT_EQ(Info.Results.count(u"10.9.0.2:5353"), 1u);
    EXPECT_EQ(Info.Results.at(u"10.9.0.2:5353").IPv4, u"10.9.0.2");
    EXPECT_EQ(Info.Results.at(u"10.9.0.21:5353").IPv4, u"10.9.0.21");
    EXPECT_EQ(Info.Results.at(u"10.9.0.21:5353").HostName, u"dev1.local");
    TVAQmDNS::Instance().RemoveQuery(ID);
    TVAQmDNS::Instance().SetConfig(TVAQmDNSConfig());
    for (int Fd : Responders)
        ::close(Fd);
    ::close(Listener);
}

} // namespace MDNSTests
