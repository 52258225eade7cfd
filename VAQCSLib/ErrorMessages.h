// The process-wide table of message texts by code, read once from the optional file "Err.Err" beside the program.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vaqcslib_ns {

// Code -> the whole line as read (code prefix and line end included); a later line with the same code wins.
using ErrorMessagesData = std::map<uint32_t, UnicodeString>;

class ErrorMessages {
public:
    // The most bytes of the file that are read.
    static constexpr size_t MaxFileSize = 1u << 20;
    // Characters of one piece: a longer line arrives in pieces.
    static constexpr size_t MaxPieceLength = 79;

    // Reads "Err.Err" from the folder (with or without its trailing separator); an empty folder means the
    // program's own folder.
    explicit ErrorMessages(const std::string& Folder = std::string());
    ErrorMessages(const ErrorMessages&) = delete;
    ErrorMessages& operator=(const ErrorMessages&) = delete;
    ~ErrorMessages();

    // Fills the table from the file again; a missing or unreadable file leaves it empty (logged).
    void ReadMessageFile();
    const ErrorMessagesData& GetData() const noexcept { return FData; }

private:
    std::string FFolder;
    ErrorMessagesData FData;
};

// Creates the process's table once (reading the file beside the program).
void InitErrorMessages();
// The process's table, or null before InitErrorMessages.
const ErrorMessages* GetErrorMessages();

} // namespace Vaqcslib_ns
