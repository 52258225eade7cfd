// The reference export: entries by section, their names and keys, the value texts, and the listing file written through
// a temporary file.
#include "VAQData/Passes/RefExport.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bo_ns {

const char16_t TBlockFilterRefExport::AllowedNameChars[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-#()\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC~/\\$.:";

namespace {

constexpr uint32_t LogExportError = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

const char16_t* KindText(int32_t Kind) {
    switch (Kind) {
    case 1:
        return u"ITEM";
    case 2:
        return u"BITFIELD";
    case 3:
        return u"AUDIO";
    case 4:
        return u"LOGIC";
    case 5:
        return u"POTENC";
    default:
        return u"unknown";
    }
}

UnicodeString Hex64(uint64_t Value) {
    static const char16_t Digits[] = u"0123456789abcdef";
    UnicodeString Text(16, u'0');
    for (int I = 15; I >= 0; --I) {
        Text[static_cast<size_t>(I)] = Digits[Value & 0xF];
        Value >>= 4;
    }
    return Text;
}

UnicodeString Decimal64(uint64_t Value) {
    const std::string Text = std::to_string(Value);
    return UnicodeString(Text.begin(), Text.end());
}

// Writes the bytes to a fresh temporary file beside the target, flushes it and renames it over the
// target; 0 or the error number. Reason names the step that failed.
int WriteReplacing(const std::string& Target, const std::string& Bytes, const char*& Reason) {
    static std::atomic<uint32_t> Counter{0};
    std::string Temp;
    int Fd = -1;
    for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
        Temp = Target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(Counter.fetch_add(1)) + ".tmp";
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (Fd < 0 && errno != EEXIST)
            break;
    }
    if (Fd < 0) {
        Reason = "cannot create the temporary file";
        return errno != 0 ? errno : EIO;
    }
    auto Fail = [&](const char* Step) {
        const int Error = errno != 0 ? errno : EIO;
        ::close(Fd);
        ::unlink(Temp.c_str());
        Reason = Step;
        return Error;
    };
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return Fail("cannot write");
        }
        Done += static_cast<size_t>(N);
    }
    if (::fsync(Fd) != 0)
        return Fail("cannot flush");
    if (::close(Fd) != 0) {
        const int Error = errno;
        ::unlink(Temp.c_str());
        Reason = "cannot close";
        return Error;
    }
    if (::rename(Temp.c_str(), Target.c_str()) != 0) {
        const int Error = errno;
        ::unlink(Temp.c_str());
        Reason = "cannot replace the file";
        return Error;
    }
    return 0;
}

} // namespace

UnicodeString EscapeListingText(const UnicodeString& Text, bool Brackets) {
    UnicodeString Out;
    Out.reserve(Text.size());
    for (char16_t C : Text) {
        switch (C) {
        case u'\n':
            Out += u"\\n";
            break;
        case u'\r':
            Out += u"\\r";
            break;
        case u'\\':
            Out += u"\\\\";
            break;
        case u'[':
        case u']':
        case u'=':
            if (Brackets)
                Out += u'\\';
            Out += C;
            break;
        default:
            Out += C;
        }
    }
    return Out;
}

TBlockFilterRefExport::TBlockFilterRefExport(const UnicodeString& FileName)
    : TPassFilter(bfsWriting, bffPass | InspectFlag, 12), FFileName(FileName) {}

TBlockFilterRefExport::~TBlockFilterRefExport() {
    if (FFinished)
        return;
    try {
        Finish(); // a failure is logged there
    } catch (...) {
    }
}

UnicodeString TBlockFilterRefExport::MakeEntryName(const UnicodeString& Name) {
    static const std::u16string_view Allowed(AllowedNameChars);
    UnicodeString Filtered;
    Filtered.reserve(Name.size());
    for (char16_t C : Name)
        Filtered += Allowed.find(C) != std::u16string_view::npos ? C : u'_';
    return Filtered.UpperCase();
}

uint32_t TBlockFilterRefExport::EntryKey(const UnicodeString& Name) {
    return Vaqutil_ns::Crc32Buffer(Name.data(), Name.size() * sizeof(char16_t));
}

void TBlockFilterRefExport::AddRaw(const UnicodeString& Section, UnicodeString& Name, UnicodeString& Value) {
    Name = MakeEntryName(Name);
    const UnicodeString Base = Name;
    uint32_t Key = EntryKey(Name);
    std::map<uint32_t, TEntry>& Entries = FSections[EscapeListingText(Section, true)];
    uint32_t Counter = 1;
    while (Entries.count(Key) != 0) {
        Name = Platform::Format(u"%s_%u", Base, Counter);
        Key = EntryKey(Name);
        ++Counter;
    }
    if (Counter > 1)
        Value += u" (Name not unique)";
    Entries.emplace(Key, TEntry{Name, Value});
    ++FItemCount;
}

void TBlockFilterRefExport::AddEntry(const UnicodeString& Section, UnicodeString& Name, UnicodeString& Value) {
    Value = EscapeListingText(Value, false);
    AddRaw(Section, Name, Value);
}

void TBlockFilterRefExport::AddTyped(const char16_t* Name, UnicodeString Value) {
    UnicodeString Entry = Name != nullptr ? UnicodeString(Name) : UnicodeString();
    AddRaw(FSection, Entry, Value);
}

int16_t TBlockFilterRefExport::Write(const char16_t*, IBlockObject* Root) {
    return LockedWalk(Root, "TBlockFilterRefExport::Write", __LINE__);
}

int16_t TBlockFilterRefExport::DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) {
    if (FState != bfsWriting || Object == nullptr)
        return GetResult();
    TUID Path;
    Object->FillUID(&Path);
    const UnicodeString Kept = FSection;
    FSection = u"UID " + Path.ToString();
    UnicodeString Name = u"ClassType";
    UnicodeString Class = Object->GetClassName();
    AddEntry(FSection, Name, Class);
    GuardedIO(Object, "TBlockFilterRefExport::DoIONamedBO", __LINE__);
    FSection = Kept;
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t*, IBlockValue& Value, const void*) {
    if (FState == bfsWriting)
        if (auto* Class = dynamic_cast<IVAQClass*>(&Value))
            ExportValue(Class, nullptr);
    return GetResult();
}

int16_t TBlockFilterRefExport::ExportValue(IVAQClass* Object, const char16_t* EntryName) {
    if (auto* Sink = dynamic_cast<INamedDataSink*>(Object)) {
        const UnicodeString SinkName = EntryName != nullptr ? UnicodeString(EntryName) : Sink->GetName();
        UnicodeString Name = Platform::Format(u"%s_%s", KindText(Sink->GetNamedDataKind()), SinkName);
        UnicodeString Value = Sink->GetDescription();
        AddEntry(FSection, Name, Value);
    } else if (auto* Text = dynamic_cast<TBVarString2*>(Object)) {
        UnicodeString Name = EntryName != nullptr
                                 ? UnicodeString(EntryName)
                                 : UnicodeString((Text->GetFlags() & vsfIsObjectLabel) != 0 ? u"LABEL" : u"TEXT");
        const uint32_t Limit = uint32_t(Text->GetMaxLength()) | (uint32_t(Text->GetFlags()) << 16);
        UnicodeString Value =
            Platform::Format(u"\"%s\" Flags(0x%08x)", EscapeListingText(Text->GetText(), true), Limit);
        AddRaw(FSection, Name, Value);
    }
    return 0;
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, uint8_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"uint8_t %u 0x%02x", uint32_t(Value), uint32_t(Value)));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, uint16_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"uint16_t %u 0x%04x", uint32_t(Value), uint32_t(Value)));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, uint32_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"uint32_t %u 0x%08x", Value, Value));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, int8_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"int8_t %d 0x%02x", int32_t(Value), uint32_t(int32_t(Value))));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, char16_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"wchar_t %u 0x%02x", uint32_t(Value), uint32_t(Value)));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, int16_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"int16_t %d 0x%04x", int32_t(Value), uint32_t(int32_t(Value))));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, int32_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"int32_t %d 0x%08x", Value, uint32_t(Value)));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, int64_t& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, u"int64_t " + Decimal64(uint64_t(Value)) + u" 0x" + Hex64(uint64_t(Value)));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, double& Value) {
    if (FState == bfsWriting)
        AddTyped(Name, Platform::Format(u"double %f", Value));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, bool& Value) {
    if (FState == bfsWriting) {
        // The stored byte decides: any non-zero byte is true.
        uint8_t Byte = 0;
        std::memcpy(&Byte, &Value, 1);
        AddTyped(Name, Byte != 0 ? u"bool TRUE" : u"bool FALSE");
    }
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIO(const char16_t* Name, Platform::TStream* Stream) {
    if (FState != bfsWriting || Stream == nullptr)
        return GetResult();
    // The pass only inspects: the stream's position is kept.
    const int64_t Position = Stream->Position();
    uint32_t Crc = 0;
    try {
        Crc = Vaqutil_ns::Crc32Stream(*Stream, 0);
    } catch (...) {
        Stream->SetPosition(Position);
        throw;
    }
    Stream->SetPosition(Position);
    AddTyped(Name, u"Stream " + Decimal64(uint64_t(Stream->Size())) + Platform::Format(u" Bytes, CRC32=0x%08x", Crc));
    return GetResult();
}

int16_t TBlockFilterRefExport::DoIOProperty(IVAQPropertyIntern* Property) {
    if (FState != bfsWriting)
        return bfrOK;
    IVAQClass* Value = PropertyObject(Property);
    if (Value == nullptr)
        return bfrOK;
    const UnicodeString& Name = Property->GetDescription().GetName();
    if (auto* Block = dynamic_cast<IBlockObject*>(Value)) {
        const UnicodeString Kept = FSection;
        DoIONamedBO(Name.c_str(), Block, static_cast<int32_t>(Block->GetID()));
        FSection = Kept;
    } else {
        ExportValue(Value, Name.c_str());
    }
    return bfrOK;
}

UnicodeString TBlockFilterRefExport::MakeListing() const {
    UnicodeString Text = u"[__STATS__]\n";
    Text += Platform::Format(u"SectionCount = %u\n", static_cast<uint32_t>(FSections.size()));
    Text += Platform::Format(u"ItemCount = %u\n", FItemCount);
    for (const auto& [Section, Entries] : FSections) {
        Text += u"[" + Section + u"]\n";
        for (const auto& [Key, Entry] : Entries)
            Text += Entry.Name + u" = " + Entry.Value + u"\n";
        Text += u"\n";
    }
    return Text;
}

int TBlockFilterRefExport::Finish() {
    FFinished = true;
    const std::string Path = FFileName.ToUtf8();
    const char* Reason = "";
    int Error = 0;
    if (Path.empty()) {
        Error = ENOENT;
        Reason = "no file name";
    } else {
        Error = WriteReplacing(Path, MakeListing().ToUtf8(), Reason);
    }
    if (Error != 0)
        Vaqinfo_ns::InfoFormatter().Print(LogExportError, u"RefExport: writing %s failed: %s (%s)", FFileName,
                                          UnicodeString::FromUtf8(Reason),
                                          UnicodeString::FromUtf8(std::strerror(Error)));
    return Error;
}

} // namespace Bo_ns
