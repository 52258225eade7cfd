// The platform's general exception class: an exception that carries its message as UnicodeString.
#pragma once

#include "Platform/Encoding.h"
#include "Platform/UnicodeString.h"

#include <exception>
#include <stdexcept>
#include <string_view>

namespace Platform {

// what() gives the message in UTF-8; Message() gives it as it was thrown.
class Exception : public std::runtime_error {
public:
    explicit Exception(const UnicodeString& message) : std::runtime_error(Utf16ToUtf8(message)), message_(message) {}
    const UnicodeString& Message() const noexcept { return message_; }

private:
    UnicodeString message_;
};

// What an exception says: the platform exception's message as thrown, a standard exception's text
// (UTF-8, else code page 1252).
inline UnicodeString ExceptionText(const std::exception& e) {
    if (const auto* platform = dynamic_cast<const Exception*>(&e))
        return platform->Message();
    std::u16string text;
    if (!Utf8ToUtf16(e.what(), text))
        text = Cp1252ToUtf16(e.what());
    return UnicodeString(std::move(text));
}

// The same for a caught exception of any kind; one that is no standard exception gives unknown.
inline UnicodeString ExceptionText(std::exception_ptr error, std::u16string_view unknown = u"unknown exception") {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return UnicodeString(std::u16string(unknown));
    }
}

} // namespace Platform
