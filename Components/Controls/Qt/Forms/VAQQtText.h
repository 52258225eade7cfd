// Texts between the platform's UTF-16 strings and Qt's.
#pragma once

#include "Platform/UnicodeString.h"

#include <QString>

namespace Vaqforms_ns {

inline QString ToQString(std::u16string_view Text) {
    return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
}

inline UnicodeString FromQString(const QString& Text) {
    return UnicodeString(
        std::u16string(reinterpret_cast<const char16_t*>(Text.utf16()), static_cast<size_t>(Text.size())));
}

} // namespace Vaqforms_ns
