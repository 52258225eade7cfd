// Result codes, type detection by header bytes, the PNG header and TrueType structure checks and the confined export
// path of stored files.
#include "VAQPXData/Global/ResFileCheck.h"

#include "Platform/Encoding.h"
#include "Platform/Streams.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

namespace Pxd_ns {

namespace {

// Puts the stream back where it was, also when a read throws.
class TResFilePositionGuard {
public:
    explicit TResFilePositionGuard(Platform::TStream& Stream) : FStream(Stream), FPosition(Stream.Position()) {}
    ~TResFilePositionGuard() {
        try {
            FStream.SetPosition(FPosition);
        } catch (...) {
        }
    }
    TResFilePositionGuard(const TResFilePositionGuard&) = delete;
    TResFilePositionGuard& operator=(const TResFilePositionGuard&) = delete;

private:
    Platform::TStream& FStream;
    int64_t FPosition;
};

// Reads up to Count bytes from the start; the number read.
size_t ReadResFileStart(Platform::TStream& Stream, uint8_t* Out, size_t Count) {
    Stream.SetPosition(0);
    size_t Done = 0;
    while (Done < Count) {
        const int64_t Got = Stream.Read(Out + Done, static_cast<int64_t>(Count - Done));
        if (Got <= 0)
            break;
        Done += static_cast<size_t>(Got);
    }
    return Done;
}

uint32_t ReadResFileBE32(const uint8_t* Bytes) {
    return (uint32_t{Bytes[0]} << 24) | (uint32_t{Bytes[1]} << 16) | (uint32_t{Bytes[2]} << 8) | uint32_t{Bytes[3]};
}

uint16_t ReadResFileBE16(const uint8_t* Bytes) {
    return static_cast<uint16_t>((Bytes[0] << 8) | Bytes[1]);
}

// Reads exactly Count bytes at the offset; false when the stream ends first.
bool ReadResFileAt(Platform::TStream& Stream, uint64_t Offset, uint8_t* Out, size_t Count) {
    Stream.SetPosition(static_cast<int64_t>(Offset));
    size_t Done = 0;
    while (Done < Count) {
        const int64_t Got = Stream.Read(Out + Done, static_cast<int64_t>(Count - Done));
        if (Got <= 0)
            return false;
        Done += static_cast<size_t>(Got);
    }
    return true;
}

constexpr uint32_t ResTag(const char (&Text)[5]) {
    return (uint32_t(uint8_t(Text[0])) << 24) | (uint32_t(uint8_t(Text[1])) << 16) | (uint32_t(uint8_t(Text[2])) << 8) |
           uint32_t(uint8_t(Text[3]));
}

struct TFontTable {
    uint32_t Tag = 0;
    uint32_t Offset = 0;
    uint32_t Length = 0;
};

const TFontTable* FindFontTable(const std::vector<TFontTable>& Tables, uint32_t Tag) {
    for (const TFontTable& Table : Tables)
        if (Table.Tag == Tag)
            return &Table;
    return nullptr;
}

// The first bytes of a table, when it has at least that many.
template <size_t N>
bool ReadFontTableStart(Platform::TStream& Stream, const TFontTable* Table, std::array<uint8_t, N>& Out) {
    return Table != nullptr && Table->Length >= N && ReadResFileAt(Stream, Table->Offset, Out.data(), N);
}

char16_t UpperResFileHexDigit(char16_t Digit) {
    return Digit >= u'a' && Digit <= u'f' ? static_cast<char16_t>(Digit - u'a' + u'A') : Digit;
}

bool IsResExtensionChar(char16_t Char) {
    return (Char >= u'0' && Char <= u'9') || (Char >= u'A' && Char <= u'Z') || (Char >= u'a' && Char <= u'z');
}

constexpr std::array<uint8_t, 16> ResPNGStart{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                              0x00, 0x00, 0x00, 0x0D, 'I',  'H',  'D',  'R'};
// Signature, chunk length and type, width, height and the five one-byte fields.
constexpr size_t ResPNGHeaderBytes = 29;
constexpr size_t ResExportNameMaxUnits = 100;

} // namespace

UnicodeString GetResultName(int32_t Code) {
    switch (Code) {
    case rfsOK:
        return u"STR_RFS_OK";
    case rfsNone:
        return u"STR_RFS_NONE";
    case rfsUnsupportedFile:
        return u"STR_RFS_UNSUPPORTED_FILE";
    case rfsCannotAnalyze:
        return u"STR_RFS_CANNOT_ANALYZE";
    case rfsFileTooBig:
        return u"STR_RFS_FILE_TOO_BIG";
    case rfsExceedsContainerMaxSize:
        return u"STR_RFS_EXCEEDS_CONTAINER_MAXSIZE";
    case rfsExceedsContainerMaxItems:
        return u"STR_RFS_EXCEEDS_CONTAINER_MAXITEMS";
    case rfsExceedsMaxImageDimensions:
        return u"STR_RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG";
    case rfsInvalidEncoding:
        return u"STR_RFS_INVALID_ENCODING";
    default:
        return u"(unknown)";
    }
}

std::u16string ResFileHeaderText(const uint8_t* Bytes, size_t Length) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    std::u16string Text;
    if (Bytes == nullptr || Length < 16)
        return Text;
    Text.reserve(32);
    for (size_t Index = 0; Index < 16; ++Index) {
        Text.push_back(Digits[Bytes[Index] >> 4]);
        Text.push_back(Digits[Bytes[Index] & 0x0F]);
    }
    return Text;
}

bool ResFileHeaderMatches(std::u16string_view HeaderText, std::u16string_view HeaderID) {
    if (HeaderID.empty() || HeaderID.size() % 2 != 0 || HeaderID.size() > 32 || HeaderID.size() > HeaderText.size())
        return false;
    for (size_t Index = 0; Index < HeaderID.size(); ++Index)
        if (Platform::HexDigitValue(HeaderID[Index]) < 0 ||
            UpperResFileHexDigit(HeaderID[Index]) != UpperResFileHexDigit(HeaderText[Index]))
            return false;
    return true;
}

uint32_t DetectResFileType(Platform::TStream& Stream, std::span<const TResFileType> Types) {
    TResFilePositionGuard Guard(Stream);
    std::array<uint8_t, 16> Bytes{};
    if (ReadResFileStart(Stream, Bytes.data(), Bytes.size()) < Bytes.size())
        return 0;
    const std::u16string Text = ResFileHeaderText(Bytes.data(), Bytes.size());
    for (const TResFileType& Type : Types)
        if (ResFileHeaderMatches(Text, Type.HeaderID))
            return Type.ID;
    return 0;
}

int32_t CheckResFileStream(Platform::TStream& Stream, const TResFileType* Type) {
    if (Type != nullptr && Type->ID == ResFileTypeTrueType)
        return CheckTrueTypeFont(Stream);
    if (Type == nullptr || Type->ID != ResFileTypePNG)
        return rfsUnsupportedFile;
    TResFilePositionGuard Guard(Stream);
    std::array<uint8_t, ResPNGHeaderBytes> Bytes{};
    if (ReadResFileStart(Stream, Bytes.data(), Bytes.size()) < Bytes.size())
        return rfsCannotAnalyze;
    for (size_t Index = 0; Index < ResPNGStart.size(); ++Index)
        if (Bytes[Index] != ResPNGStart[Index])
            return rfsCannotAnalyze;
    const uint32_t Width = ReadResFileBE32(&Bytes[16]);
    const uint32_t Height = ReadResFileBE32(&Bytes[20]);
    if (Width == 0 || Height == 0)
        return rfsCannotAnalyze;
    const uint8_t Compression = Bytes[26];
    const uint8_t Filter = Bytes[27];
    const uint8_t Interlace = Bytes[28];
    int32_t Result = rfsOK;
    if (Type->MaxWidth < Width || Type->MaxHeight < Height)
        Result = rfsExceedsMaxImageDimensions;
    if (Compression != 0 || Filter != 0 || Interlace > 1)
        Result = rfsInvalidEncoding;
    return Result;
}

int32_t CheckTrueTypeFont(Platform::TStream& Stream) {
    TResFilePositionGuard Guard(Stream);
    const int64_t Size = Stream.Size();
    if (Size < 0)
        return rfsCannotAnalyze;
    if (static_cast<uint64_t>(Size) > ResFileMaxFontSize)
        return rfsFileTooBig;
    std::array<uint8_t, 12> Header{};
    if (!ReadResFileAt(Stream, 0, Header.data(), Header.size()) || ReadResFileBE32(&Header[0]) != 0x00010000u)
        return rfsCannotAnalyze;
    const uint32_t Count = ReadResFileBE16(&Header[4]);
    const uint64_t DirectoryEnd = 12 + 16 * uint64_t{Count};
    if (Count == 0 || DirectoryEnd > static_cast<uint64_t>(Size))
        return rfsCannotAnalyze;
    std::vector<uint8_t> Directory(16 * size_t{Count});
    if (!ReadResFileAt(Stream, 12, Directory.data(), Directory.size()))
        return rfsCannotAnalyze;
    std::vector<TFontTable> Tables(Count);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        const uint8_t* Record = &Directory[16 * size_t{Index}];
        TFontTable& Table = Tables[Index];
        Table.Tag = ReadResFileBE32(Record);
        Table.Offset = ReadResFileBE32(Record + 8);
        Table.Length = ReadResFileBE32(Record + 12);
        if (Table.Offset < DirectoryEnd || uint64_t{Table.Offset} + Table.Length > static_cast<uint64_t>(Size))
            return rfsCannotAnalyze;
    }
    std::vector<uint32_t> Tags;
    Tags.reserve(Count);
    for (const TFontTable& Table : Tables)
        Tags.push_back(Table.Tag);
    std::sort(Tags.begin(), Tags.end());
    if (std::adjacent_find(Tags.begin(), Tags.end()) != Tags.end())
        return rfsCannotAnalyze;
    for (uint32_t Tag : {ResTag("cmap"), ResTag("glyf"), ResTag("head"), ResTag("hhea"), ResTag("hmtx"), ResTag("loca"),
                         ResTag("maxp"), ResTag("name")})
        if (FindFontTable(Tables, Tag) == nullptr)
            return rfsCannotAnalyze;

    std::array<uint8_t, 54> Head{};
    if (!ReadFontTableStart(Stream, FindFontTable(Tables, ResTag("head")), Head) ||
        ReadResFileBE32(&Head[12]) != 0x5F0F3CF5u)
        return rfsCannotAnalyze;
    const uint16_t UnitsPerEm = ReadResFileBE16(&Head[18]);
    const uint16_t LocationFormat = ReadResFileBE16(&Head[50]);
    if (UnitsPerEm < 16 || UnitsPerEm > 16384 || LocationFormat > 1)
        return rfsCannotAnalyze;
    std::array<uint8_t, 6> Maxp{};
    if (!ReadFontTableStart(Stream, FindFontTable(Tables, ResTag("maxp")), Maxp))
        return rfsCannotAnalyze;
    const uint32_t Glyphs = ReadResFileBE16(&Maxp[4]);
    std::array<uint8_t, 36> Hhea{};
    if (Glyphs == 0 || !ReadFontTableStart(Stream, FindFontTable(Tables, ResTag("hhea")), Hhea))
        return rfsCannotAnalyze;
    const uint32_t Metrics = ReadResFileBE16(&Hhea[34]);
    if (Metrics == 0 || Metrics > Glyphs)
        return rfsCannotAnalyze;
    const uint64_t MetricsBytes = 4 * uint64_t{Metrics} + 2 * uint64_t{Glyphs - Metrics};
    const uint64_t LocationBytes = (uint64_t{Glyphs} + 1) * (LocationFormat == 0 ? 2 : 4);
    if (FindFontTable(Tables, ResTag("hmtx"))->Length < MetricsBytes ||
        FindFontTable(Tables, ResTag("loca"))->Length < LocationBytes)
        return rfsCannotAnalyze;
    return rfsOK;
}

std::optional<std::u16string> ResFileExportName(std::u16string_view Label, std::u16string_view Extension) {
    std::u16string Name;
    Name.reserve(Label.size());
    for (char16_t Char : Label) {
        const bool Refused = Char < 0x20 || Char == 0x7F || Char == u'/' || Char == u'\\' || Char == u':' ||
                             Char == u'*' || Char == u'?' || Char == u'"' || Char == u'<' || Char == u'>' ||
                             Char == u'|';
        Name.push_back(Refused ? u'_' : Char);
    }
    if (Name.size() > ResExportNameMaxUnits) {
        size_t Keep = ResExportNameMaxUnits;
        // A surrogate pair is kept whole or not at all.
        if (Name[Keep - 1] >= 0xD800 && Name[Keep - 1] <= 0xDBFF)
            --Keep;
        Name.resize(Keep);
    }
    if (Name.empty() || Name == u"." || Name == u"..")
        return std::nullopt;
    bool ExtensionFits = Extension.size() >= 2 && Extension.size() <= 9 && Extension[0] == u'.';
    for (size_t Index = 1; ExtensionFits && Index < Extension.size(); ++Index)
        ExtensionFits = IsResExtensionChar(Extension[Index]);
    if (ExtensionFits)
        Name.append(Extension);
    return Name;
}

std::optional<std::filesystem::path> ResFileExportPath(std::u16string_view Folder, std::u16string_view Label,
                                                       std::u16string_view Extension) {
    if (Folder.empty())
        return std::nullopt;
    const std::optional<std::u16string> Name = ResFileExportName(Label, Extension);
    if (!Name)
        return std::nullopt;
    std::u16string FolderText(Folder);
    for (char16_t& Char : FolderText)
        if (Char == u'\\')
            Char = u'/';
    std::error_code Error;
    std::filesystem::path Base =
        std::filesystem::weakly_canonical(std::filesystem::path(UnicodeString(FolderText).ToUtf8()), Error);
    if (Error || Base.empty())
        return std::nullopt;
    if (!Base.has_filename() && Base != Base.root_path())
        Base = Base.parent_path();
    // The name is one component, so the file lies directly in the folder; the file itself is not
    // resolved, so that a link put in its place is never followed.
    std::filesystem::path Target = Base / std::filesystem::path(UnicodeString(*Name).ToUtf8());
    if (Target.parent_path() != Base || Target.filename() != std::filesystem::path(UnicodeString(*Name).ToUtf8()))
        return std::nullopt;
    return Target;
}

} // namespace Pxd_ns
