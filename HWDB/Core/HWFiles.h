// Files of the hardware database: where relative names resolve, reading regular files with a size cap, saving through a
// temporary file.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hwinfo_ns {

// An absolute name as given; a relative one inside the user's data folder: $VAQ_DATA_DIR, else
// $XDG_DATA_HOME/vaq (when absolute), else ~/.local/share/vaq.
std::string ResolveHWDataFile(const UnicodeString& FileName);

// Outcome of ReadRegularFile.
enum class THWFileRead { OK, Missing, NotRegular, TooLarge, Failed };

// Reads the whole file when it is a regular file of at most MaxBytes bytes; a FIFO, device or
// folder is refused without being read. Error tells why it failed.
THWFileRead ReadRegularFile(const std::string& Path, uint64_t MaxBytes, std::vector<uint8_t>& Bytes,
                            UnicodeString& Error);

// Writes the bytes to a temporary file beside the target, flushes it and renames it over the
// target (a link planted at the target is replaced, never followed). Creates a missing data
// folder. False with Error on failure; the target is then unchanged.
bool SaveHWFile(const std::string& Path, const void* Data, size_t Size, UnicodeString& Error);

} // namespace Hwinfo_ns
