// The article data file: lines of "|"-separated fields that update delivery state, power and weight of function blocks.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {

// Longest line and largest file that the import reads.
constexpr size_t MaxArticleLineChars = 64 * 1024;
constexpr uint64_t MaxArticleFileBytes = 64ull << 20;

// Splits a line at "|"; a field that begins with a double quote runs to the closing quote (two
// quotes stand for one) and may hold "|". Blanks belong to the fields.
std::vector<UnicodeString> SplitArticleLine(std::u16string_view Line);

// A decimal number with "." or "," as the separator (no exponent, no thousands separator), with
// blanks around it; independent of the process locale. False for anything else.
bool ParseArticleNumber(std::u16string_view Text, double& Value);

// The text of the file: UTF-8 (with or without byte-order mark), UTF-16 with a byte-order mark,
// else code page 1252.
UnicodeString DecodeArticleText(const std::vector<uint8_t>& Bytes);

// Reads the article data file (resolved like the database's other files) and updates the function
// blocks of the database's active data set; problems go to the database's import messages. False
// when the file cannot be read.
bool ImportArticleDataFile(IHWInfoDB& Database, const UnicodeString& FileName);

} // namespace Hwinfo_ns
