// The checks of resource files by their bytes: result codes and their text keys, the file types, the type detection
// by header bytes, the PNG header check, the TrueType font check, and the confined export path of a stored file.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace Platform {
class TStream;
}

namespace Pxd_ns {

// Result codes of file checks.
enum TResFileResult : int32_t {
    rfsOK = 1,
    rfsNone = 0,
    rfsUnsupportedFile = -1000,
    rfsCannotAnalyze = -999,
    rfsFileTooBig = -998,
    rfsExceedsContainerMaxSize = -997,
    rfsExceedsContainerMaxItems = -996,
    rfsExceedsMaxImageDimensions = -995,
    rfsInvalidEncoding = -994,
};

// The text key of a result code; "(unknown)" for any other.
UnicodeString GetResultName(int32_t Code);

// Limits of the stored files of one project.
inline constexpr uint32_t ResFileMaxContainerSize = 73400320;
inline constexpr uint32_t ResFileMaxContainerItems = 70;
// The file type of PNG pictures.
inline constexpr uint32_t ResFileTypePNG = 1;
// The file type of TrueType fonts (the TFT character sets); the hardware definitions give it the header "00010000".
inline constexpr uint32_t ResFileTypeTrueType = 2;
// The largest font file that is stored, as large as a download may be.
inline constexpr uint64_t ResFileMaxFontSize = 16u * 1024u * 1024u;

// One file type as the hardware definitions describe it.
struct TResFileType {
    uint32_t ID = 0;
    UnicodeString HeaderID;  // "FileHeaderID": hexadecimal text of the first bytes
    UnicodeString Extension; // "FileExtenstion", with its dot
    uint32_t MaxWidth = 0x7FFFFFFF;
    uint32_t MaxHeight = 0x7FFFFFFF;
};

// The first 16 bytes as 32 upper-case hexadecimal digits; empty when there are fewer.
std::u16string ResFileHeaderText(const uint8_t* Bytes, size_t Length);
// True when the header id is an even number (2 to 32) of hexadecimal digits equal, ignoring case,
// to the start of the header text. An empty or malformed id matches nothing.
bool ResFileHeaderMatches(std::u16string_view HeaderText, std::u16string_view HeaderID);

// The id of the first type whose header id matches the stream's first 16 bytes, else 0. A stream
// shorter than 16 bytes gives 0. The stream position is restored whatever happens.
uint32_t DetectResFileType(Platform::TStream& Stream, std::span<const TResFileType> Types);

// The check of a stored file's bytes against its type (null: no such type): -1000 for any type but
// PNG and TrueType; for PNG -999 without a PNG signature, a 13-byte "IHDR" chunk at its start, or with
// width or height 0; -995 beyond the type's dimensions; -994 (last, it wins) for a compression, filter
// or interlace method that is not supported; for TrueType as CheckTrueTypeFont; else 1. The stream
// position is restored.
int32_t CheckResFileStream(Platform::TStream& Stream, const TResFileType* Type);

// The check of a TrueType font's structure: -998 above ResFileMaxFontSize (nothing read); -999 unless
// it starts with the version 0x00010000 and a table directory of at least one table whose records are
// unique and lie inside the file, holds the tables "cmap", "glyf", "head", "hhea", "hmtx", "loca",
// "maxp" and "name", "head" carries its magic number, 16 to 16384 units per em and a location format
// of 0 or 1, "maxp" at least one glyph, "hhea" 1 to that many metrics, and "hmtx" and "loca" are long
// enough for them; else 1. The stream position is restored.
int32_t CheckTrueTypeFont(Platform::TStream& Stream);

// The one file-name component made of a label and an extension: the characters / \ : * ? " < > |,
// NUL and control characters become '_', at most 100 UTF-16 units are kept, and the extension is
// added only when it is a dot and 1 to 8 letters or digits. None for "", "." and "..".
std::optional<std::u16string> ResFileExportName(std::u16string_view Label, std::u16string_view Extension);

// The export file of a label inside the folder (stored backslashes taken as separators); none when
// the folder is empty or the name is refused, or the path would leave the folder.
std::optional<std::filesystem::path> ResFileExportPath(std::u16string_view Folder, std::u16string_view Label,
                                                       std::u16string_view Extension);

} // namespace Pxd_ns
