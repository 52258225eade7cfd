// The texts of the about window and the splash screen without a toolkit: the program's packed version and product
// name from its version data, the version lines and the revision letter.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <span>

namespace Vaqdialogs_ns {

struct TProgramVersionFacts {
    uint32_t Packed = 0; // major << 24 | minor << 16 | release << 8 | build; 0 without version data
    UnicodeString ProductName;
};

// The packed version and the first ProductName of the version data.
TProgramVersionFacts ReadProgramVersionFacts(std::span<const uint8_t> versionData);

// Where the dialogs read the program's version data: the program's own by default. Tests install their own getter;
// null restores the default. Answers the getter before.
using TVersionDataGetter = std::span<const uint8_t> (*)();
TVersionDataGetter SetDialogVersionData(TVersionDataGetter getter);
std::span<const uint8_t> DialogVersionData();

// "Version: a.b.c " and, for a data-spec version above 0, "  (data spec. x.y.z)".
UnicodeString AboutVersionLine(uint32_t packed, uint32_t dataSpec);
// "Rev. B" to "Rev. Z" for a build byte of 1 to 25; empty otherwise.
UnicodeString AboutRevisionText(uint32_t packed);
// "Version: a.b.c".
UnicodeString SplashVersionLine(uint32_t packed);

} // namespace Vaqdialogs_ns
