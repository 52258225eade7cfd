// Helpers for whole files: byte-order marks of text files, a stream stretch into a file, folder write test.
#pragma once

#include "Platform/Streams.h"
#include "Platform/TextEncoding.h"
#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Vaqutil_ns {

// Log codes of the helpers: general category at level DEBUG for success, ERROR for failures.
constexpr uint32_t kFileHelperLogDone = 0x105;
constexpr uint32_t kFileHelperLogFailed = 0x102;

// Gives a new text file the byte-order mark of the encoding. An existing file is not changed: the
// result is whether it carries exactly that mark. A missing file is created (atomically) holding
// only the mark, or empty for an encoding without one; the result is then true. Throws when the
// encoding is null, when the mark cannot be written ("Textfile creation failed, BOM couldn't be
// written!") and when an existing file cannot be opened for reading and writing.
bool PrepareTextFile(const UnicodeString& fileName, const Platform::TEncoding* encoding);

// Reads the mark at the stream's position (up to four bytes; the stream is left after them) and
// answers whether it is exactly the encoding's preamble. The marks are tried as UTF-8, UTF-16
// little-endian, UTF-16 big-endian; no mark stands for the ANSI code page, whose preamble is
// empty. Throws for a null encoding.
bool CheckStreamEncoding(Platform::TStream& stream, const Platform::TEncoding* encoding);

// Writes count bytes of the source from offset on (a negative count, or one beyond the source's
// end, means up to the end) into the file, replacing it atomically: the target is either the old
// file or the complete new one. A null source does nothing. Never throws: success and failure are
// logged. The source's position is the same afterwards.
void StreamToFile(Platform::TStream* source, const UnicodeString& fileName, int32_t offset, int32_t count);

// Answers whether a file can be created and written in the folder of the path (everything up to
// its last '/'; a folder itself must end in '/', a bare name tests the current folder). The probe
// is a file of a unique name created exclusively in that folder and deleted afterwards, so no
// existing file is touched and two tests of one folder do not disturb each other. Never throws.
bool CanWriteDirectory(const UnicodeString& path);

} // namespace Vaqutil_ns
