// TVAQPropertyData: the small tagged value (VARTYPE kind, flag word, 8-byte payload) of properties and class
// parameters.
#pragma once

#include "Platform/Exception.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Bo_ns {

class IVAQClass;

// Kind codes (COM VARTYPE numbering) that the value constructs.
enum : uint16_t {
    pdkEmpty = 0,
    pdkInt16 = 2,
    pdkInt32 = 3,
    pdkFloat = 4,
    pdkDouble = 5,
    pdkString = 8, // a text the expression engine's functions take and give; held like kind 31, or without text
    pdkBool = 11,
    pdkInt8 = 16,
    pdkUInt8 = 17,
    pdkUInt16 = 18,
    pdkUInt32 = 19,
    pdkPointer = 26,
    pdkObject = 29,
    pdkText = 31,
};

// Bits of the flag word.
enum : uint16_t {
    pdfFixedKind = 0x0001,    // a typed assignment of another kind to a non-empty value throws
    pdfDeepClone = 0x0002,    // Assign with cloning asks for a deep copy; Assign keeps this bit
    pdfOwnsObject = 0x0080,   // the object of a kind-29 value is deleted with the value
    pdfCloneable = 0x0100,    // the held object answers IsCloneable with true
    pdfNoEvents = 0x4000,     // a property's SetValue fires no change callbacks for this value
    pdfInitialising = 0x8000, // a property initialises its held value; change hooks ignore it
};

// Raised by a typed assignment of another kind to a value whose kind is fixed.
class EVAQPropDataTypeErr : public Platform::Exception {
public:
    using Platform::Exception::Exception;
};

// The printable name of a kind code: the VARTYPE constant name, "!!NOT USED!!" for 15, or
// "Unknown Datatype" for a code the tables lack.
const char16_t* GetPropDataTypeName(uint16_t kind) noexcept;

// A text (kind 31) is always a private heap copy freed by the value; an object (kind 29) is
// deleted by the value only while pdfOwnsObject is set; a pointer (kind 26) is never freed.
// The integer readers take the low bytes of the payload whatever the kind, so a wider value read
// as a narrower type gives its low bits; the wider signed readers keep the sign of a signed 8- or
// 16-bit value (-9 stays -9), the unsigned ones its low bytes (247); a kind-29 value holding a number or string value
// gives that value's number instead. No locking: one thread at a time.
// A string (kind 8) is held like a text, or holds no text at all.
class TVAQPropertyData {
public:
    constexpr TVAQPropertyData() noexcept = default;
    explicit TVAQPropertyData(bool v) noexcept;
    TVAQPropertyData(signed char v) noexcept;
    TVAQPropertyData(unsigned char v) noexcept;
    TVAQPropertyData(short v) noexcept;
    TVAQPropertyData(unsigned short v) noexcept;
    TVAQPropertyData(int v) noexcept;
    TVAQPropertyData(unsigned int v) noexcept;
    TVAQPropertyData(float v) noexcept;
    TVAQPropertyData(double v) noexcept;
    TVAQPropertyData(IVAQClass* object) noexcept;
    TVAQPropertyData(void* pointer) noexcept;
    TVAQPropertyData(const char16_t* text);
    TVAQPropertyData(std::u16string_view text);
    TVAQPropertyData(const std::u16string& text) : TVAQPropertyData(std::u16string_view(text)) {}
    TVAQPropertyData(const TVAQPropertyData& other);
    TVAQPropertyData& operator=(const TVAQPropertyData& other);
    ~TVAQPropertyData();

    // Typed assignments: the kind check (EVAQPropDataTypeErr when pdfFixedKind is set, the value
    // is not empty and its kind differs; the value then stays as it was), then Clear, then the
    // new kind and payload. All flags are cleared, pdfFixedKind included.
    TVAQPropertyData& operator=(bool v);
    TVAQPropertyData& operator=(unsigned char v);
    TVAQPropertyData& operator=(signed char v);
    TVAQPropertyData& operator=(short v);
    TVAQPropertyData& operator=(unsigned short v);
    TVAQPropertyData& operator=(int v);
    TVAQPropertyData& operator=(unsigned int v);
    TVAQPropertyData& operator=(IVAQClass* object);
    TVAQPropertyData& operator=(const char16_t* text);
    TVAQPropertyData& operator=(std::u16string_view text);
    TVAQPropertyData& operator=(const std::u16string& text) { return *this = std::u16string_view(text); }
    // Makes the value a kind-8 string: a private copy of the text, or no text at all (AsText answers null) when the
    // text is null. The kind check and the clearing are those of the typed assignments.
    TVAQPropertyData& AssignString(const char16_t* text, size_t length);

    // Copies kind, payload and flags (keeping this value's pdfDeepClone bit). With clone set an
    // object value is cloned and owned when the clone is a new object; a null object stays no
    // object. Without clone the object is shared and not owned.
    void Assign(const TVAQPropertyData& source, bool clone = false);
    // Frees an owned text or object; kind, flags and payload become zero.
    void Clear() noexcept;

    uint16_t GetKind() const noexcept { return kind_; }
    uint16_t GetFlags() const noexcept { return flags_; }
    void SetFlags(uint16_t mask, bool on) noexcept { flags_ = on ? uint16_t(flags_ | mask) : uint16_t(flags_ & ~mask); }

    int8_t AsInt8() const noexcept { return GetValue<int8_t>(Read<int8_t>()); }
    uint8_t AsUInt8() const noexcept { return GetValue<uint8_t>(Read<uint8_t>()); }
    int16_t AsInt16() const noexcept { return GetValue<int16_t>(ReadSigned<int16_t>()); }
    uint16_t AsUInt16() const noexcept { return GetValue<uint16_t>(Read<uint16_t>()); }
    int32_t AsInt32() const noexcept { return GetValue<int32_t>(ReadSigned<int32_t>()); }
    uint32_t AsUInt32() const noexcept { return GetValue<uint32_t>(Read<uint32_t>()); }
    bool AsBool() const noexcept { return GetValue<int16_t>(Read<int16_t>()) != 0; }
    // The number the value holds as a double, by its kind: a double as it is, a float widened,
    // integers and Booleans converted by value, a number or string value object by its number;
    // empty values, pointers and texts give 0.
    double AsDouble() const noexcept;
    void* AsPointer() const noexcept { return Read<void*>(); }
    // The held text of a kind-31 or kind-8 value, the text of a held variable-length string value, else null.
    const char16_t* AsText() const noexcept;
    // The text of a kind-31 or kind-8 value, the text form of a held block value, else empty.
    UnicodeString AsString() const;
    // The object of a kind-29 value, else null.
    IVAQClass* AsObject() const noexcept;

    // For a kind-29 value holding a 32-, 16- or 8-bit hexadecimal number value, its number; for a
    // variable-length string value, the number its text evaluates to; in every other case def.
    template <class T>
    T GetValue(T def) const noexcept {
        if (kind_ != pdkObject)
            return def;
        return GetObjectValue<T>(def);
    }

    // Kinds must match. Texts compare by characters; objects by their block-value equality, else
    // their edit-object sameness, else they count as equal; other kinds by all 8 payload bytes.
    bool operator==(const TVAQPropertyData& other) const;
    bool operator!=(const TVAQPropertyData& other) const { return !(*this == other); }

private:
    template <class T>
    T Read() const noexcept {
        static_assert(sizeof(T) <= sizeof(payload_));
        T v;
        std::memcpy(&v, payload_, sizeof(T));
        return v;
    }
    // Read<T>, except that a signed value narrower than T is sign-extended.
    template <class T>
    T ReadSigned() const noexcept {
        if (sizeof(T) > sizeof(int8_t) && kind_ == pdkInt8)
            return static_cast<T>(Read<int8_t>());
        if (sizeof(T) > sizeof(int16_t) && kind_ == pdkInt16)
            return static_cast<T>(Read<int16_t>());
        return Read<T>();
    }
    template <class T>
    void Write(uint16_t kind, T v) noexcept {
        static_assert(sizeof(T) <= sizeof(payload_));
        kind_ = kind;
        std::memcpy(payload_, &v, sizeof(T));
    }
    template <class T>
    T GetObjectValue(T def) const noexcept;
    void SetText(std::u16string_view text);
    // Throws EVAQPropDataTypeErr when a typed assignment of the kind is refused.
    void CheckKind(uint16_t kind) const;
    template <class T>
    TVAQPropertyData& AssignTyped(uint16_t kind, T v);

    uint16_t kind_ = pdkEmpty;
    uint16_t flags_ = 0;
    unsigned char payload_[8] = {};
};

extern template int8_t TVAQPropertyData::GetObjectValue<int8_t>(int8_t) const noexcept;
extern template uint8_t TVAQPropertyData::GetObjectValue<uint8_t>(uint8_t) const noexcept;
extern template int16_t TVAQPropertyData::GetObjectValue<int16_t>(int16_t) const noexcept;
extern template uint16_t TVAQPropertyData::GetObjectValue<uint16_t>(uint16_t) const noexcept;
extern template int32_t TVAQPropertyData::GetObjectValue<int32_t>(int32_t) const noexcept;
extern template uint32_t TVAQPropertyData::GetObjectValue<uint32_t>(uint32_t) const noexcept;

// The one shared empty value; an index past the end of a parameter list reads it. Never assign to it.
inline const TVAQPropertyData EmptyPropertyData{};

} // namespace Bo_ns
