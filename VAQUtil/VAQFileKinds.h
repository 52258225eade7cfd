// The table of file kinds and the recognition of a file's kind by its first four bytes.
#pragma once

#include "Platform/UnicodeString.h"

namespace Platform {
class TStream;
class TMemoryStream;
} // namespace Platform

namespace Vaqutil_ns {

constexpr int kFileKindCount = 25;

// The type tag of each file kind, indexed by the kind number; the order is fixed. A file starts
// with its tag as four 8-bit characters, a tag of three followed by a zero byte. Kind 0 ("UKN")
// stands for every file that matches no other tag.
extern const char16_t* const Vaqfiletypes[kFileKindCount];

// The kind (0 to 24) of the stream's first four bytes, whatever its position; 0 for a stream
// shorter than four bytes or a tag not in the table. Tags compare case-sensitively and zero bytes
// carry no weight, so "VP9" followed by a zero byte is kind 17.
int GetFileKindOfStream(Platform::TMemoryStream& stream);
// The same for any stream; its position is kept.
int GetFileKindOfStream(Platform::TStream& stream);

// The kind of the file at path, from at most its first four bytes. A path that cannot be opened,
// or that names no regular file (a folder, a pipe, a device), gives 0 without waiting; a failing
// read of a regular file throws the stream's read error.
int GetFileKind(const UnicodeString& path);

} // namespace Vaqutil_ns
