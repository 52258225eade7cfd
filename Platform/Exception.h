// The platform's general exception class: an exception that carries its message as UnicodeString.
#pragma once

#include "Platform/Encoding.h"
#include "Platform/UnicodeString.h"

#include <stdexcept>

namespace Platform {

// what() gives the message in UTF-8; Message() gives it as it was thrown.
class Exception : public std::runtime_error {
public:
    explicit Exception(const UnicodeString& message) : std::runtime_error(Utf16ToUtf8(message)), message_(message) {}
    const UnicodeString& Message() const noexcept { return message_; }

private:
    UnicodeString message_;
};

} // namespace Platform
