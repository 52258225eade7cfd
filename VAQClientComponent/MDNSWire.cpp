// The DNS message forms of the multicast DNS client: questions built from the query text, and answers read with every
// offset checked against the datagram, pointers bounded by their hop count and names by their labels and bytes.
#include "VAQClientComponent/MDNSWire.h"

#include <cstring>
#include <string_view>

namespace VaqNetDevice_ns {

namespace {

// Whether no byte has its high bit set: eight bytes at a time, the last eight read again for the rest.
bool IsAscii(const uint8_t* P, size_t N) {
    uint64_t High = 0;
    uint64_t Word;
    if (N < 8) {
        for (size_t At = 0; At < N; ++At)
            High |= P[At];
        return (High & 0x80) == 0;
    }
    for (size_t At = 0; At + 8 <= N; At += 8) {
        std::memcpy(&Word, P + At, 8);
        High |= Word;
    }
    std::memcpy(&Word, P + N - 8, 8);
    High |= Word;
    return (High & 0x8080808080808080ull) == 0;
}

void PutU16(std::vector<uint8_t>& Out, uint16_t Value) {
    Out.push_back(uint8_t(Value >> 8));
    Out.push_back(uint8_t(Value));
}

uint16_t GetU16(const uint8_t* At) {
    return uint16_t((At[0] << 8) | At[1]);
}

std::vector<std::string> SplitBlanks(const std::string& Text) {
    std::vector<std::string> Tokens;
    size_t Start = 0;
    for (;;) {
        const size_t Blank = Text.find(' ', Start);
        Tokens.push_back(Text.substr(Start, Blank == std::string::npos ? std::string::npos : Blank - Start));
        if (Blank == std::string::npos)
            return Tokens;
        Start = Blank + 1;
    }
}

bool TypeOfToken(const std::string& Token, uint16_t& Type) {
    if (Token == "PTR")
        Type = mdnsTypePTR;
    else if (Token == "SRV")
        Type = mdnsTypeSRV;
    else if (Token == "A")
        Type = mdnsTypeA;
    else if (Token == "AAAA")
        Type = mdnsTypeAAAA;
    else
        return false;
    return true;
}

// The name as labels with the terminating zero; false with the reason when a label cannot be sent.
bool PutName(std::vector<uint8_t>& Out, const std::string& Name, std::string& Reason) {
    std::string Rest = Name;
    if (!Rest.empty() && Rest.back() == '.')
        Rest.pop_back();
    if (!Rest.empty()) {
        size_t Start = 0;
        for (;;) {
            const size_t Dot = Rest.find('.', Start);
            const size_t End = Dot == std::string::npos ? Rest.size() : Dot;
            const size_t Length = End - Start;
            if (Length == 0) {
                Reason = "empty label";
                return false;
            }
            if (Length > TMDNSLimits::LabelBytes) {
                Reason = "label over 63 bytes";
                return false;
            }
            Out.push_back(uint8_t(Length));
            Out.insert(Out.end(), Rest.begin() + std::ptrdiff_t(Start), Rest.begin() + std::ptrdiff_t(End));
            if (Dot == std::string::npos)
                break;
            Start = Dot + 1;
        }
    }
    Out.push_back(0);
    return true;
}

// Reads a name at Pos: labels and pointers, each checked against the datagram. The position after the name in
// place (behind its first pointer) goes to After. False for a broken name. Labels are kept while the name is below
// 256 bytes (the last one whole), gathered on the stack and handed over in one copy.
bool ReadName(const uint8_t* Bytes, size_t Size, size_t Pos, std::string& Name, size_t& After) {
    char Text[TMDNSLimits::Name + TMDNSLimits::LabelBytes + 1];
    size_t Used = 0;
    size_t Labels = 0, Hops = 0;
    bool Jumped = false;
    for (;;) {
        if (Pos >= Size)
            break;
        const uint8_t Length = Bytes[Pos];
        if (Length >= 0xC0) {
            if (Pos + 2 > Size || ++Hops > TMDNSLimits::PointerHops)
                break;
            if (!Jumped)
                After = Pos + 2;
            Jumped = true;
            Pos = size_t(GetU16(Bytes + Pos) & 0x3FFF);
            continue;
        }
        if (Length >= 0x40)
            break;
        if (Length == 0) {
            if (!Jumped)
                After = Pos + 1;
            Name.clear();
            Name.append(Text, Used);
            return true;
        }
        if (Pos + 1 + Length > Size || ++Labels > TMDNSLimits::Labels)
            break;
        if (Used < TMDNSLimits::Name) {
            // A copy of fixed size is cheaper than one of the label's length; it is taken where the datagram and
            // the buffer hold it (the bytes beyond the label are overwritten or left out).
            if (Pos + 2 + TMDNSLimits::LabelBytes <= Size)
                std::memcpy(Text + Used, Bytes + Pos + 1, TMDNSLimits::LabelBytes + 1);
            else
                std::memcpy(Text + Used, Bytes + Pos + 1, Length);
            Used += Length;
            Text[Used++] = '.';
        }
        Pos += 1 + Length;
    }
    Name.clear();
    return false;
}

// Steps over the name at Pos without following its pointers: the name ends at its zero byte or at its first pointer.
// The position after it goes to After; false when it runs past the datagram or holds a label length of 0x40 to 0xBF.
bool SkipName(const uint8_t* Bytes, size_t Size, size_t Pos, size_t& After) {
    while (Pos < Size) {
        const uint8_t Length = Bytes[Pos];
        if (Length >= 0xC0) {
            if (Pos + 2 > Size)
                return false;
            After = Pos + 2;
            return true;
        }
        if (Length >= 0x40)
            return false;
        if (Length == 0) {
            After = Pos + 1;
            return true;
        }
        Pos += 1 + size_t(Length);
    }
    return false;
}

// A decoded name as the handlers take it: cut to 256 bytes, empty when not UTF-8.
void FinishName(std::string& Name) {
    if (Name.size() > TMDNSLimits::Name)
        Name.resize(TMDNSLimits::Name);
    if (!IsValidUtf8(Name))
        Name.clear();
}

// The name at Pos for the handlers: empty when broken.
void NameAt(const uint8_t* Bytes, size_t Size, size_t Pos, std::string& Name) {
    size_t After = 0;
    if (ReadName(Bytes, Size, Pos, Name, After))
        FinishName(Name);
    else
        Name.clear();
}

// Four address bytes as dotted decimal text.
void PutDottedIP4(const uint8_t* Data, std::string& Text) {
    char Out[16];
    size_t Used = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            Out[Used++] = '.';
        const unsigned Value = Data[i];
        if (Value >= 100)
            Out[Used++] = char('0' + Value / 100);
        if (Value >= 10)
            Out[Used++] = char('0' + Value / 10 % 10);
        Out[Used++] = char('0' + Value % 10);
    }
    Text.assign(Out, Used);
}

void ReadTxt(const uint8_t* Data, size_t Length, TMDNSRecord& Record, TMDNSParseSink& Sink) {
    // Record data all below 0x80 holds plain ASCII strings only: each is valid UTF-8 without its own check.
    const bool Ascii = IsAscii(Data, Length);
    size_t Pos = 0;
    size_t Strings = 0;
    while (Pos < Length) {
        if (Strings++ == TMDNSLimits::TxtStrings) {
            Sink.Refused("TXT strings beyond 128");
            return;
        }
        const size_t N = Data[Pos++];
        if (Pos + N > Length) {
            Sink.Refused("TXT string past its record");
            return;
        }
        const std::string_view Text(reinterpret_cast<const char*>(Data + Pos), N);
        Pos += N;
        if (Text.empty() || Text[0] == '=')
            continue;
        // The key runs to the first '=' (or the end) and holds printable ASCII only; one pass finds both.
        size_t Equals = 0;
        bool Printable = true;
        for (; Equals < N; ++Equals) {
            const uint8_t C = uint8_t(Text[Equals]);
            if (C == '=')
                break;
            if (uint8_t(C - 0x20) > 0x7E - 0x20) {
                Printable = false;
                break;
            }
        }
        if (!Printable)
            continue;
        const std::string_view Key = Text.substr(0, Equals);
        if (!Ascii && !IsValidUtf8(Text)) {
            Sink.Refused("TXT string not UTF-8");
            continue;
        }
        Record.Txt.emplace_back(Key, Equals == N ? std::string_view() : Text.substr(Equals + 1));
    }
}

} // namespace

bool IsValidUtf8(std::string_view Text) {
    const auto* P = reinterpret_cast<const uint8_t*>(Text.data());
    const size_t N = Text.size();
    // Plain ASCII, the common case.
    if (IsAscii(P, N))
        return true;
    for (size_t i = 0; i < N;) {
        const uint8_t C = P[i];
        size_t More = 0;
        uint32_t Code = 0;
        if (C < 0x80) {
            ++i;
            continue;
        } else if ((C & 0xE0) == 0xC0) {
            More = 1;
            Code = C & 0x1F;
        } else if ((C & 0xF0) == 0xE0) {
            More = 2;
            Code = C & 0x0F;
        } else if ((C & 0xF8) == 0xF0) {
            More = 3;
            Code = C & 0x07;
        } else {
            return false;
        }
        if (i + More >= N)
            return false;
        for (size_t k = 1; k <= More; ++k) {
            if ((P[i + k] & 0xC0) != 0x80)
                return false;
            Code = (Code << 6) | (P[i + k] & 0x3F);
        }
        static constexpr uint32_t Least[4] = {0, 0x80, 0x800, 0x10000};
        if (Code < Least[More] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
            return false;
        i += More + 1;
    }
    return true;
}

std::vector<uint8_t> BuildMDNSQuery(const std::string& Text, uint16_t WireID, std::string& Reason) {
    const std::vector<std::string> Tokens = SplitBlanks(Text);
    std::vector<uint8_t> Questions;
    uint16_t Count = 0;
    for (size_t i = 0; i < Tokens.size() && Count < TMDNSLimits::Questions; ++i) {
        uint16_t Type = mdnsTypePTR;
        std::string Name = Tokens[i];
        uint16_t Given = 0;
        if (i + 1 < Tokens.size() && TypeOfToken(Tokens[i], Given)) {
            Type = Given;
            Name = Tokens[++i];
        }
        if (!PutName(Questions, Name, Reason))
            return {};
        PutU16(Questions, Type);
        PutU16(Questions, 0x8001); // class IN, unicast response asked for
        ++Count;
    }
    std::vector<uint8_t> Query;
    PutU16(Query, WireID);
    for (const uint16_t Value : {uint16_t(0), Count, uint16_t(0), uint16_t(0), uint16_t(0)})
        PutU16(Query, Value);
    Query.insert(Query.end(), Questions.begin(), Questions.end());
    if (Query.size() > TMDNSLimits::Datagram) {
        Reason = "query over 2048 bytes";
        return {};
    }
    return Query;
}

bool MDNSDatagramID(const uint8_t* Bytes, size_t Size, uint16_t& ID) {
    if (Size < 2)
        return false;
    ID = GetU16(Bytes);
    return true;
}

void ParseMDNSDatagram(const uint8_t* Bytes, size_t Size, uint16_t WireID, TMDNSParseSink& Sink) {
    if (Size < 12) {
        Sink.Refused("header below 12 bytes");
        return;
    }
    if (GetU16(Bytes) != WireID)
        return;
    const uint16_t Questions = GetU16(Bytes + 4);
    const uint16_t Counts[3] = {GetU16(Bytes + 6), GetU16(Bytes + 8), GetU16(Bytes + 10)};
    // The record and name buffers are kept for the thread's next datagram, so that a parse allocates nothing once
    // they have grown; a parse started from inside a sink's call uses its own.
    struct TScratch {
        std::string Name;
        TMDNSRecord Record;
        bool InUse = false;
    };
    thread_local TScratch Kept;
    TScratch Own;
    TScratch& Scratch = Kept.InUse ? Own : Kept;
    Scratch.InUse = true;
    struct TRelease {
        TScratch& Scratch;
        ~TRelease() { Scratch.InUse = false; }
    } Release{Scratch};
    size_t Pos = 12;
    std::string& Name = Scratch.Name;
    for (uint16_t q = 0; q < Questions; ++q) {
        size_t After = 0;
        if (!ReadName(Bytes, Size, Pos, Name, After) || After + 4 > Size) {
            Sink.Refused("question cut short");
            return;
        }
        Pos = After + 4;
    }
    TMDNSRecord& Record = Scratch.Record;
    for (uint16_t Section = 0; Section < 3; ++Section) {
        for (uint16_t r = 0; r < Counts[Section]; ++r) {
            // The owner is skipped, not followed: one that cannot be decoded (a pointer loop, too many labels) is
            // an empty text, and the records after it are still read.
            size_t After = 0;
            if (!ReadName(Bytes, Size, Pos, Record.Owner, After) && !SkipName(Bytes, Size, Pos, After)) {
                Sink.Refused("record name broken");
                return;
            }
            if (Size - After < 10) {
                Sink.Refused("record cut short");
                return;
            }
            Record.Target.clear();
            Record.Port = 0;
            Record.IPv4.clear();
            Record.Txt.clear();
            Record.EntryType = uint16_t(Section + 1);
            Record.Type = GetU16(Bytes + After);
            const size_t Length = GetU16(Bytes + After + 8);
            const size_t DataAt = After + 10;
            Pos = DataAt + Length;
            if (Length > Size - DataAt) {
                Sink.Refused("data length past the end");
                continue;
            }
            FinishName(Record.Owner);
            const uint8_t* Data = Bytes + DataAt;
            switch (Record.Type) {
            case mdnsTypeA:
                if (Length == 4) {
                    PutDottedIP4(Data, Record.IPv4);
                } else {
                    Sink.Refused("A data not 4 bytes");
                    Record.IPv4 = "0.0.0.0";
                }
                break;
            case mdnsTypePTR:
                if (Length >= 2)
                    NameAt(Bytes, Size, DataAt, Record.Target);
                break;
            case mdnsTypeTXT:
                ReadTxt(Data, Length, Record, Sink);
                break;
            case mdnsTypeSRV:
                if (Length >= 8) {
                    Record.Port = GetU16(Data + 4);
                    NameAt(Bytes, Size, DataAt + 6, Record.Target);
                } else {
                    Sink.Refused("SRV data below 8 bytes");
                }
                break;
            default:
                break;
            }
            Sink.Record(Record);
        }
    }
}

} // namespace VaqNetDevice_ns
