// Conversions of the platform's variant values.
#include "Platform/Variant.h"

#include "Platform/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

const char16_t* TypeName(TVarType type) {
    switch (type) {
    case varEmpty:
        return u"Empty";
    case varInteger:
        return u"Integer";
    case varDouble:
        return u"Double";
    case varBoolean:
        return u"Boolean";
    case varLongWord:
        return u"LongWord";
    case varInt64:
        return u"Int64";
    case varString:
        return u"String";
    case varUString:
        return u"UnicodeString";
    }
    return u"Unknown";
}

[[noreturn]] void Overflow(TVarType from) {
    throw EVariantOverflowError(
        Platform::Format(u"Overflow while converting variant of type (%s) into type (Integer)", TypeName(from))
            .ToUtf8());
}

int32_t TextToInteger(std::u16string_view text, TVarType from) {
    int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw EVariantTypeCastError(
            Platform::Format(u"Could not convert variant of type (%s) into type (Integer)", TypeName(from)).ToUtf8());
    // Hexadecimal texts fill 32 bits, as the platform's integer parsing reads them.
    int32_t narrow = 0;
    if (TryStrToInt(text, narrow))
        return narrow;
    Overflow(from);
}

} // namespace

TVarType Variant::VarType() const noexcept {
    static constexpr TVarType kTypes[] = {varEmpty,  varInteger, varLongWord, varInt64,
                                          varDouble, varBoolean, varUString,  varString};
    return kTypes[value_.index()];
}

int32_t Variant::AsInteger() const {
    const TVarType type = VarType();
    switch (value_.index()) {
    case 0:
        return 0;
    case 1:
        return std::get<int32_t>(value_);
    case 2: {
        const uint32_t v = std::get<uint32_t>(value_);
        if (v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
            Overflow(type);
        return static_cast<int32_t>(v);
    }
    case 3: {
        const int64_t v = std::get<int64_t>(value_);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            Overflow(type);
        return static_cast<int32_t>(v);
    }
    case 4: {
        const double v = std::nearbyint(std::get<double>(value_)); // the default rounding: half to even
        if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
            Overflow(type);
        return static_cast<int32_t>(v);
    }
    case 5:
        return std::get<bool>(value_) ? 1 : 0;
    case 6:
        return TextToInteger(std::get<UnicodeString>(value_), type);
    default:
        return TextToInteger(std::get<AnsiString>(value_).ToUnicode(), type);
    }
}

UnicodeString Variant::AsString() const {
    switch (value_.index()) {
    case 0:
        return {};
    case 1:
        return IntToStr(std::get<int32_t>(value_));
    case 2:
        return IntToStr(std::get<uint32_t>(value_));
    case 3:
        return IntToStr(std::get<int64_t>(value_));
    case 4: {
        // Shortest text that reads back as the same number; the separator is always '.'.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value_));
        return UnicodeString::FromAnsi(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    }
    case 5:
        return std::get<bool>(value_) ? u"True" : u"False";
    case 6:
        return std::get<UnicodeString>(value_);
    default:
        return std::get<AnsiString>(value_).ToUnicode();
    }
}
