// The message of a caught exception for the window layer's log lines and messages.
#pragma once

#include "Platform/Format.h"
#include "Platform/UnicodeString.h"

#include <exception>

namespace Basecontrol {

// What a standard exception says, else "unknown exception".
inline UnicodeString ExceptionMessageText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Platform::Format(u"%s", e.what());
    } catch (...) {
        return u"unknown exception";
    }
}

} // namespace Basecontrol
