// TVAQPropertyData: construction, copying, clearing and comparison of the tagged value.
#include "VAQData/VAQPropertyData.h"

#include "VAQData/VAQClassInfo.h"

namespace Bo_ns {

TVAQPropertyData::TVAQPropertyData(bool v) noexcept { Write<uint16_t>(pdkBool, v ? 1 : 0); }
TVAQPropertyData::TVAQPropertyData(signed char v) noexcept { Write(pdkInt8, v); }
TVAQPropertyData::TVAQPropertyData(unsigned char v) noexcept { Write(pdkUInt8, v); }
TVAQPropertyData::TVAQPropertyData(short v) noexcept { Write(pdkInt16, v); }
TVAQPropertyData::TVAQPropertyData(unsigned short v) noexcept { Write(pdkUInt16, v); }
TVAQPropertyData::TVAQPropertyData(int v) noexcept { Write(pdkInt32, v); }
TVAQPropertyData::TVAQPropertyData(unsigned int v) noexcept { Write(pdkUInt32, v); }
TVAQPropertyData::TVAQPropertyData(float v) noexcept { Write(pdkFloat, v); }
TVAQPropertyData::TVAQPropertyData(double v) noexcept { Write(pdkDouble, v); }
TVAQPropertyData::TVAQPropertyData(IVAQClass* object) noexcept { Write(pdkObject, object); }
TVAQPropertyData::TVAQPropertyData(void* pointer) noexcept { Write(pdkPointer, pointer); }

TVAQPropertyData::TVAQPropertyData(const char16_t* text) {
    SetText(text ? std::u16string_view(text) : std::u16string_view());
}

TVAQPropertyData::TVAQPropertyData(std::u16string_view text) { SetText(text); }

TVAQPropertyData::TVAQPropertyData(const TVAQPropertyData& other) { Assign(other, false); }

TVAQPropertyData& TVAQPropertyData::operator=(const TVAQPropertyData& other) {
    Assign(other, false);
    return *this;
}

TVAQPropertyData::~TVAQPropertyData() { Clear(); }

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
    if (source.kind_ == pdkText) {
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
    if (kind_ == pdkText) {
        Write<char16_t*>(pdkText, textCopy);
    } else if (kind_ == pdkObject) {
        Write<IVAQClass*>(pdkObject, object);
        // Own the object only when it is a new one (a clone that is not the source itself).
        SetFlags(pdfOwnsObject, clone && object && object != source.AsObject());
    }
}

void TVAQPropertyData::Clear() noexcept {
    if (kind_ == pdkText)
        delete[] Read<char16_t*>();
    else if (kind_ == pdkObject && (flags_ & pdfOwnsObject))
        delete Read<IVAQClass*>();
    kind_ = pdkEmpty;
    flags_ = 0;
    std::memset(payload_, 0, sizeof(payload_));
}

const char16_t* TVAQPropertyData::AsText() const noexcept {
    return kind_ == pdkText ? Read<const char16_t*>() : nullptr;
}

IVAQClass* TVAQPropertyData::AsObject() const noexcept {
    return kind_ == pdkObject ? Read<IVAQClass*>() : nullptr;
}

bool TVAQPropertyData::operator==(const TVAQPropertyData& other) const noexcept {
    if (kind_ != other.kind_)
        return false;
    if (kind_ == pdkText) {
        const char16_t* a = AsText();
        const char16_t* b = other.AsText();
        return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
    }
    if (kind_ == pdkObject) {
        // Objects without a value or edit-object comparison count as equal.
        return true;
    }
    return std::memcmp(payload_, other.payload_, sizeof(payload_)) == 0;
}

} // namespace Bo_ns
