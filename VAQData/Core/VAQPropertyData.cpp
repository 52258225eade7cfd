// TVAQPropertyData: construction, copying, clearing and comparison of the tagged value.
#include "VAQData/Core/VAQPropertyData.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAQ_LEAK_CHECKED_VALUES 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VAQ_LEAK_CHECKED_VALUES)
#define VAQ_LEAK_CHECKED_VALUES 1
#endif

#ifdef VAQ_LEAK_CHECKED_VALUES
// The 12-byte value keeps its text or object pointer behind the kind and the flags, at an offset that is not a multiple
// of 8 wherever the value lies at an 8-byte boundary. The leak checker looks only at aligned words unless told
// otherwise, and would count every text or object held only by such a value as lost while it is still owned (the
// fuzzers check after each input). Settings from LSAN_OPTIONS still come after this one.
extern "C" const char* __lsan_default_options() {
    return "use_unaligned=1";
}
#endif

namespace Bo_ns {

// ---- kind names ----

namespace {

constexpr const char16_t* BaseKindNames[32] = {
    u"VT_EMPTY",   u"VT_NULL",        u"VT_I2",       u"VT_I4",    u"VT_R4",      u"VT_R8",      u"VT_CY",
    u"VT_DATE",    u"VT_BSTR",        u"VT_DISPATCH", u"VT_ERROR", u"VT_BOOL",    u"VT_VARIANT", u"VT_UNKNOWN",
    u"VT_DECIMAL", u"!!NOT USED!!",   u"VT_I1",       u"VT_UI1",   u"VT_UI2",     u"VT_UI4",     u"VT_I8",
    u"VT_UI8",     u"VT_INT",         u"VT_UINT",     u"VT_VOID",  u"VT_HRESULT", u"VT_PTR",     u"VT_SAFEARRAY",
    u"VT_CARRAY",  u"VT_USERDEFINED", u"VT_LPSTR",    u"VT_LPWSTR"};

struct TKindName {
    uint16_t Kind;
    const char16_t* Name;
};

// The last two rows share their code with VT_BSTR_BLOB, which comes first.
constexpr TKindName FurtherKindNames[21] = {{36, u"VT_RECORD"},
                                            {37, u"VT_INT_PTR"},
                                            {38, u"VT_UINT_PTR"},
                                            {64, u"VT_FILETIME"},
                                            {65, u"VT_BLOB"},
                                            {66, u"VT_STREAM"},
                                            {67, u"VT_STORAGE"},
                                            {68, u"VT_STREAMED_OBJECT"},
                                            {69, u"VT_STORED_OBJECT"},
                                            {70, u"VT_BLOB_OBJECT"},
                                            {71, u"VT_CF"},
                                            {72, u"VT_CLSID"},
                                            {73, u"VT_VERSIONED_STREAM"},
                                            {0xFFF, u"VT_BSTR_BLOB"},
                                            {0x1000, u"VT_VECTOR"},
                                            {0x2000, u"VT_ARRAY"},
                                            {0x4000, u"VT_BYREF"},
                                            {0x8000, u"VT_RESERVED"},
                                            {0xFFFF, u"VT_ILLEGAL"},
                                            {0xFFF, u"VT_ILLEGALMASKED"},
                                            {0xFFF, u"VT_TYPEMASK"}};

} // namespace

const char16_t* GetPropDataTypeName(uint16_t kind) noexcept {
    if (kind < 32)
        return BaseKindNames[kind];
    for (const TKindName& entry : FurtherKindNames)
        if (entry.Kind == kind)
            return entry.Name;
    return u"Unknown Datatype";
}

TVAQPropertyData::TVAQPropertyData(bool v) noexcept {
    Write<uint16_t>(pdkBool, v ? 1 : 0);
}
TVAQPropertyData::TVAQPropertyData(signed char v) noexcept {
    Write(pdkInt8, v);
}
TVAQPropertyData::TVAQPropertyData(unsigned char v) noexcept {
    Write(pdkUInt8, v);
}
TVAQPropertyData::TVAQPropertyData(short v) noexcept {
    Write(pdkInt16, v);
}
TVAQPropertyData::TVAQPropertyData(unsigned short v) noexcept {
    Write(pdkUInt16, v);
}
TVAQPropertyData::TVAQPropertyData(int v) noexcept {
    Write(pdkInt32, v);
}
TVAQPropertyData::TVAQPropertyData(unsigned int v) noexcept {
    Write(pdkUInt32, v);
}
TVAQPropertyData::TVAQPropertyData(float v) noexcept {
    Write(pdkFloat, v);
}
TVAQPropertyData::TVAQPropertyData(double v) noexcept {
    Write(pdkDouble, v);
}
TVAQPropertyData::TVAQPropertyData(IVAQClass* object) noexcept {
    Write(pdkObject, object);
}
TVAQPropertyData::TVAQPropertyData(void* pointer) noexcept {
    Write(pdkPointer, pointer);
}

TVAQPropertyData::TVAQPropertyData(const char16_t* text) {
    SetText(text ? std::u16string_view(text) : std::u16string_view());
}

TVAQPropertyData::TVAQPropertyData(std::u16string_view text) {
    SetText(text);
}

TVAQPropertyData::TVAQPropertyData(const TVAQPropertyData& other) {
    Assign(other, false);
}

TVAQPropertyData& TVAQPropertyData::operator=(const TVAQPropertyData& other) {
    Assign(other, false);
    return *this;
}

TVAQPropertyData::~TVAQPropertyData() {
    Clear();
}

void TVAQPropertyData::CheckKind(uint16_t kind) const {
    if (kind_ != pdkEmpty && (flags_ & pdfFixedKind) && kind_ != kind)
        throw EVAQPropDataTypeErr(
            Platform::Format(u"operator TVAQPropertyData::= - invalid sourcetype(%s), expected(%s)",
                             GetPropDataTypeName(kind), GetPropDataTypeName(kind_)));
}

template <class T>
TVAQPropertyData& TVAQPropertyData::AssignTyped(uint16_t kind, T v) {
    CheckKind(kind);
    Clear();
    Write(kind, v);
    return *this;
}

TVAQPropertyData& TVAQPropertyData::operator=(bool v) {
    return AssignTyped<uint16_t>(pdkBool, v ? 1 : 0);
}
TVAQPropertyData& TVAQPropertyData::operator=(unsigned char v) {
    return AssignTyped(pdkUInt8, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(signed char v) {
    return AssignTyped(pdkInt8, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(short v) {
    return AssignTyped(pdkInt16, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(unsigned short v) {
    return AssignTyped(pdkUInt16, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(int v) {
    return AssignTyped(pdkInt32, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(unsigned int v) {
    return AssignTyped(pdkUInt32, v);
}
TVAQPropertyData& TVAQPropertyData::operator=(IVAQClass* object) {
    return AssignTyped(pdkObject, object);
}

TVAQPropertyData& TVAQPropertyData::operator=(const char16_t* text) {
    return *this = (text ? std::u16string_view(text) : std::u16string_view());
}

TVAQPropertyData& TVAQPropertyData::operator=(std::u16string_view text) {
    CheckKind(pdkText);
    // The copy is made before the old value goes, so a failed allocation leaves the value as it was.
    auto* copy = new char16_t[text.size() + 1];
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    Clear();
    Write<char16_t*>(pdkText, copy);
    return *this;
}

TVAQPropertyData& TVAQPropertyData::AssignString(const char16_t* text, size_t length) {
    CheckKind(pdkString);
    char16_t* copy = nullptr;
    if (text) {
        copy = new char16_t[length + 1];
        if (length)
            std::memcpy(copy, text, length * sizeof(char16_t));
        copy[length] = 0;
    }
    Clear();
    Write<char16_t*>(pdkString, copy);
    return *this;
}

void TVAQPropertyData::SetText(std::u16string_view text) {
    // A private, zero-terminated copy.
    auto* copy = new char16_t[text.size() + 1];
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    Write<char16_t*>(pdkText, copy);
}

void TVAQPropertyData::Assign(const TVAQPropertyData& source, bool clone) {
    if (&source == this)
        return;
    // Copy what may fail before this value is cleared, so a failure leaves it unchanged.
    const uint16_t keep = flags_ & pdfDeepClone;
    const uint16_t flags = uint16_t(keep | source.flags_);
    char16_t* textCopy = nullptr;
    IVAQClass* object = nullptr;
    if (source.kind_ == pdkString && !source.Read<const char16_t*>()) {
        // A string without text stays one.
    } else if (source.kind_ == pdkText || source.kind_ == pdkString) {
        const char16_t* text = source.AsText();
        const size_t len = text ? std::char_traits<char16_t>::length(text) : 0;
        textCopy = new char16_t[len + 1];
        if (len)
            std::memcpy(textCopy, text, len * sizeof(char16_t));
        textCopy[len] = 0;
    } else if (source.kind_ == pdkObject) {
        object = source.AsObject();
        if (clone && object)
            object = object->Clone((flags & pdfDeepClone) ? 4 : 0);
    }
    Clear();
    kind_ = source.kind_;
    std::memcpy(payload_, source.payload_, sizeof(payload_));
    flags_ = flags;
    if (kind_ == pdkText || kind_ == pdkString) {
        Write<char16_t*>(kind_, textCopy);
    } else if (kind_ == pdkObject) {
        Write<IVAQClass*>(pdkObject, object);
        // Own the object only when it is a new one (a clone that is not the source itself).
        SetFlags(pdfOwnsObject, clone && object && object != source.AsObject());
    }
}

void TVAQPropertyData::Clear() noexcept {
    if (kind_ == pdkText || kind_ == pdkString)
        delete[] Read<char16_t*>();
    else if (kind_ == pdkObject && (flags_ & pdfOwnsObject))
        delete Read<IVAQClass*>();
    kind_ = pdkEmpty;
    flags_ = 0;
    std::memset(payload_, 0, sizeof(payload_));
}

const char16_t* TVAQPropertyData::AsText() const noexcept {
    if (kind_ == pdkText || kind_ == pdkString)
        return Read<const char16_t*>();
    if (kind_ == pdkObject)
        if (auto* value = MemoCast<IBlockValue>(Read<IVAQClass*>()))
            return value->GetObjectText();
    return nullptr;
}

UnicodeString TVAQPropertyData::AsString() const {
    if (kind_ == pdkText || kind_ == pdkString) {
        const char16_t* text = Read<const char16_t*>();
        return text ? UnicodeString(text) : UnicodeString();
    }
    if (kind_ == pdkObject)
        if (auto* value = dynamic_cast<IBlockValue*>(Read<IVAQClass*>())) {
            UnicodeString text;
            value->GetAsText(text, false);
            return text;
        }
    return UnicodeString();
}

IVAQClass* TVAQPropertyData::AsObject() const noexcept {
    return kind_ == pdkObject ? Read<IVAQClass*>() : nullptr;
}

template <class T>
T TVAQPropertyData::GetObjectValue(T def) const noexcept {
    IVAQClass* object = Read<IVAQClass*>();
    if (!object)
        return def;
    int64_t number = 0;
    if (auto* value = dynamic_cast<IBlockValue*>(object); value && value->GetObjectNumber(number))
        return static_cast<T>(number);
    return def;
}

template int8_t TVAQPropertyData::GetObjectValue<int8_t>(int8_t) const noexcept;
template uint8_t TVAQPropertyData::GetObjectValue<uint8_t>(uint8_t) const noexcept;
template int16_t TVAQPropertyData::GetObjectValue<int16_t>(int16_t) const noexcept;
template uint16_t TVAQPropertyData::GetObjectValue<uint16_t>(uint16_t) const noexcept;
template int32_t TVAQPropertyData::GetObjectValue<int32_t>(int32_t) const noexcept;
template uint32_t TVAQPropertyData::GetObjectValue<uint32_t>(uint32_t) const noexcept;

double TVAQPropertyData::AsDouble() const noexcept {
    switch (kind_) {
    case pdkDouble:
        return Read<double>();
    case pdkFloat:
        return Read<float>();
    case pdkBool:
        return Read<int16_t>() != 0 ? 1.0 : 0.0;
    case pdkInt8:
        return Read<int8_t>();
    case pdkUInt8:
        return Read<uint8_t>();
    case pdkInt16:
        return Read<int16_t>();
    case pdkUInt16:
        return Read<uint16_t>();
    case pdkInt32:
        return Read<int32_t>();
    case pdkUInt32:
        return Read<uint32_t>();
    case pdkObject: {
        // A number value by its unsigned number, a string value by the number of its text.
        IVAQClass* object = Read<IVAQClass*>();
        int64_t number = 0;
        if (auto* value = dynamic_cast<IBlockValue*>(object); value && value->GetObjectNumber(number))
            return static_cast<double>(number);
        return 0.0;
    }
    default:
        // Empty values, pointers and texts hold no number.
        return 0.0;
    }
}

bool TVAQPropertyData::operator==(const TVAQPropertyData& other) const {
    if (kind_ != other.kind_)
        return false;
    if (kind_ == pdkText || kind_ == pdkString) {
        const char16_t* a = Read<const char16_t*>();
        const char16_t* b = other.Read<const char16_t*>();
        return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
    }
    if (kind_ == pdkObject) {
        IVAQClass* a = AsObject();
        IVAQClass* b = other.AsObject();
        auto* valueA = dynamic_cast<IBlockValue*>(a);
        auto* valueB = dynamic_cast<IBlockValue*>(b);
        if (valueA && valueB)
            return valueA->IsEqual(*valueB);
        auto* editA = dynamic_cast<IVAQEditObject*>(a);
        auto* editB = dynamic_cast<IVAQEditObject*>(b);
        if (editA && editB)
            return editA->IsSame(editB);
        // Objects without a value or edit-object comparison count as equal.
        return true;
    }
    return std::memcmp(payload_, other.payload_, sizeof(payload_)) == 0;
}

} // namespace Bo_ns
