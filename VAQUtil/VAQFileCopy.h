// Plain copy of one file to another, reporting failures to the log.
#pragma once

#include "Platform/UnicodeString.h"

namespace Vaqutil_ns {

// Copies the source file over the destination in chunks of 32,768 bytes. An existing destination
// is deleted first; one whose permissions allow no writing at all counts as read-only and is not
// deleted. Returns true on success; every failure is logged (code 0x2002) and gives false.
bool FileCopy(const UnicodeString& source, const UnicodeString& destination);

} // namespace Vaqutil_ns
