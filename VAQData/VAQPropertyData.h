// TVAQPropertyData: the small tagged value (VARTYPE kind, flag word, 8-byte payload) of properties and class parameters.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <cstring>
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
    pdfFixedKind = 0x0001,
    pdfDeepClone = 0x0002,
    pdfOwnsObject = 0x0080,
    pdfCloneable = 0x0100,
    pdfNoEvents = 0x4000,
    pdfInitialising = 0x8000,
};

// A text (kind 31) is always a private heap copy freed by the value; an object (kind 29) is
// deleted by the value only while pdfOwnsObject is set; a pointer (kind 26) is never freed.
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
    TVAQPropertyData(const UnicodeString& text) : TVAQPropertyData(std::u16string_view(text)) {}
    TVAQPropertyData(const TVAQPropertyData& other);
    TVAQPropertyData& operator=(const TVAQPropertyData& other);
    ~TVAQPropertyData();

    // Copies kind, payload and flags (keeping this value's pdfDeepClone bit). With clone set an
    // object value is cloned and owned when the clone is a new object; without it the object is shared.
    void Assign(const TVAQPropertyData& source, bool clone = false);
    // Frees an owned text or object; kind, flags and payload become zero.
    void Clear() noexcept;

    uint16_t GetKind() const noexcept { return kind_; }
    uint16_t GetFlags() const noexcept { return flags_; }
    void SetFlags(uint16_t mask, bool on) noexcept { flags_ = on ? uint16_t(flags_ | mask) : uint16_t(flags_ & ~mask); }

    // Readers take the low bytes of the payload whatever the kind.
    int8_t AsInt8() const noexcept { return Read<int8_t>(); }
    uint8_t AsUInt8() const noexcept { return Read<uint8_t>(); }
    int16_t AsInt16() const noexcept { return Read<int16_t>(); }
    uint16_t AsUInt16() const noexcept { return Read<uint16_t>(); }
    int32_t AsInt32() const noexcept { return Read<int32_t>(); }
    uint32_t AsUInt32() const noexcept { return Read<uint32_t>(); }
    bool AsBool() const noexcept { return Read<int16_t>() != 0; }
    double AsDouble() const noexcept { return Read<double>(); }
    void* AsPointer() const noexcept { return Read<void*>(); }
    // The held text of a kind-31 value, else null.
    const char16_t* AsText() const noexcept;
    // The object of a kind-29 value, else null.
    IVAQClass* AsObject() const noexcept;

    // Kinds must match; texts compare by characters; other kinds by all 8 payload bytes.
    bool operator==(const TVAQPropertyData& other) const noexcept;
    bool operator!=(const TVAQPropertyData& other) const noexcept { return !(*this == other); }

private:
    template <class T>
    T Read() const noexcept {
        static_assert(sizeof(T) <= sizeof(payload_));
        T v;
        std::memcpy(&v, payload_, sizeof(T));
        return v;
    }
    template <class T>
    void Write(uint16_t kind, T v) noexcept {
        static_assert(sizeof(T) <= sizeof(payload_));
        kind_ = kind;
        std::memcpy(payload_, &v, sizeof(T));
    }
    void SetText(std::u16string_view text);

    uint16_t kind_ = pdkEmpty;
    uint16_t flags_ = 0;
    unsigned char payload_[8] = {};
};

// The one shared empty value; an index past the end of a parameter list reads it. Never assign to it.
inline const TVAQPropertyData EmptyPropertyData{};

} // namespace Bo_ns
