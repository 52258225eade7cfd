// Variant: a value of one of the platform's simple types, with the platform's conversions.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <stdexcept>
#include <variant>

// Raised when a variant's value cannot be converted to the type asked for.
class EVariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EVariantTypeCastError : public EVariantError {
public:
    using EVariantError::EVariantError;
};
class EVariantOverflowError : public EVariantError {
public:
    using EVariantError::EVariantError;
};

// Type codes of the platform's variants.
enum TVarType : uint16_t {
    varEmpty = 0x0000,
    varInteger = 0x0003,
    varDouble = 0x0005,
    varBoolean = 0x000B,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varString = 0x0100,  // AnsiString
    varUString = 0x0102, // UnicodeString
};

class Variant {
public:
    Variant() = default;
    Variant(int32_t v) : value_(v) {}
    Variant(uint32_t v) : value_(v) {}
    Variant(int64_t v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(const UnicodeString& v) : value_(v) {}
    Variant(const char16_t* v) : value_(UnicodeString(v)) {}
    Variant(const AnsiString& v) : value_(v) {}
    // Narrow texts are code page 1252 (never taken as a boolean).
    Variant(const char* v) : value_(AnsiString(v)) {}

    TVarType VarType() const noexcept;
    bool IsEmpty() const noexcept { return value_.index() == 0; }
    // Either text kind.
    bool IsText() const noexcept { return VarType() == varUString || VarType() == varString; }

    // Conversions: empty gives 0 or the empty text; a boolean 1 or 0 and "True" or "False"; a
    // text converts when it reads as an integer (decimal, or hexadecimal after "$" or "0x") and
    // raises EVariantTypeCastError otherwise; a value outside the 32-bit range raises
    // EVariantOverflowError. Floating-point values round half to even.
    int32_t AsInteger() const;
    UnicodeString AsString() const;

    // The alternatives in the order of their index.
    using TValue = std::variant<std::monostate, int32_t, uint32_t, int64_t, double, bool, UnicodeString, AnsiString>;
    const TValue& Value() const noexcept { return value_; }

    bool operator==(const Variant& other) const = default;

private:
    TValue value_;
};
