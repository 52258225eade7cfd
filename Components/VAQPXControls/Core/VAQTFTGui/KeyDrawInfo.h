// The description of one key face (TKeyDrawInfo) with its label lines (TKeyText) and picture (TKeyBitmaps), and how
// its shape, font and label are read from a hardware key-type record and a project key.
#pragma once

#include "HWDB/Views/HWMetafiles.h"
#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Hwinfo_ns {
class IHWInfo;
class IHWInfoDB;
} // namespace Hwinfo_ns

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace Pxd_ns {

class IKey;
class IPXObject;

// The one rounding of key drawing: half away from zero; NaN gives 0, values beyond 32 bits the nearer end.
int32_t KeyRound(double Value) noexcept;

// The label of a key face: up to nine lines cut from at most 63 characters, held in the record's own buffer (the
// lines are kept as positions in it, so a copy needs no rebasing).
class TKeyText {
public:
    static constexpr int BufferSize = 64;
    static constexpr int MaxLines = 9;

    // Clears the buffer and splits the text at the separator: an empty text gives no lines; at most 63 code units
    // are taken (62 where the 63rd would split a surrogate pair), and separators beyond the ninth line stay in the
    // last line.
    void Assign(std::u16string_view Text, char16_t Separator);

    uint32_t Count() const noexcept { return FCount; }
    // The source text's length + 1 (0 before the first Assign).
    uint32_t Length() const noexcept { return FLength; }
    // Line i (from 0); empty outside the lines.
    std::u16string_view Line(uint32_t Index) const noexcept;

private:
    uint32_t FCount = 0;
    uint32_t FLength = 0;
    std::array<char16_t, BufferSize> FBuffer{};
    std::array<uint8_t, MaxLines> FStarts{};
    std::array<uint8_t, MaxLines> FLengths{};
};

// Where the picture of a display key comes from: nothing, or a named picture of a provider that counts its users.
class IKeyBitmapProvider {
public:
    virtual void AddPictureRef(const UnicodeString& Name) = 0;
    virtual void ReleasePictureRef(const UnicodeString& Name) = 0;

protected:
    ~IKeyBitmapProvider() = default;
};

struct TKeyBitmapSource {
    uint32_t Kind = 0; // 0 none, 1 named picture of the provider
    UnicodeString Name;
    IKeyBitmapProvider* Provider = nullptr;
};

// The picture of a key face: owned (a copy clones it) or shared (a copy shares it and, for a named picture of a
// provider, takes a further reference at the provider).
class TKeyBitmaps {
public:
    TKeyBitmaps() = default;
    TKeyBitmaps(const TKeyBitmaps& Other) { *this = Other; }
    TKeyBitmaps& operator=(const TKeyBitmaps& Other);
    ~TKeyBitmaps() { SetPicture(nullptr, false); }

    // Lets the old picture go first (a shared named one is released at its provider).
    void SetPicture(Hwinfo_ns::THWPictureRef Picture, bool Owned);
    const Hwinfo_ns::THWPictureRef& Picture() const noexcept { return FPicture; }
    bool Owned() const noexcept { return FOwned; }

    TKeyBitmapSource Source;

private:
    void TakeSourceRef();
    void ReleaseSourceRef();

    Hwinfo_ns::THWPictureRef FPicture;
    bool FOwned = false;
};

// One key face: its shape (border, outer and inner size, flags), font, label, colours and picture. Copyable.
struct TKeyDrawInfo {
    enum : uint32_t {
        kdfDisplayKey = 0x2,
        kdfRoundCorners = 0x4,
    };

    float BorderSize = 8.0f;
    float Width = 190.0f;
    float Height = 190.0f;
    float InnerWidth = 161.0f;
    float InnerHeight = 161.0f;
    uint32_t Flags = 0;
    uint32_t FontStyle = 0; // bit 0 bold, bit 1 italic
    uint32_t FontSize = 8;  // points
    uint32_t Extra = 0;     // 8 once the record was read from a key
    TKeyText Text;
    uint32_t BorderColor = 0xFF000000;
    uint32_t FrameColor = 0xFFA0A0A0;
    uint32_t TextColor = 0xFF000000;
    uint32_t FaceColor = 0xFFDDDDDD;
    TKeyBitmaps Bitmaps;
    void* Owner = nullptr; // the object the record was made for, not owned
};

// The record of the key type in the database's register of the named type "VAQ_HW_KEYTYPE", or null.
Bo_ns::IVAQPropertyManager* FindKeyTypeRecord(Hwinfo_ns::IHWInfoDB* Database, uint32_t KeyType);
// Fills the shape from a key-type record: "PKWidth", "PKHeight", "PKInnerWidth", "PKInnerHeight", "Flags" when the
// record has "FLags" (else 0), border 8. False, and nothing changed, without a record.
bool ReadKeyTypeShape(Bo_ns::IVAQPropertyManager* KeyType, TKeyDrawInfo& Info);
// The same for the key type of a hardware key record ("Type"), looked up in the record's database: its record there,
// else the values its class declares (the class the type's value names among the "KeyTypes" defines).
bool ReadKeyTypeShape(Hwinfo_ns::IHWInfo* KeyRecord, TKeyDrawInfo& Info);
// The same for a project key: its type's record in its project's hardware data ("VAQ_HW_KEYTYPE"); Extra becomes 8.
bool ReadKeyTypeShape(IKey* Key, TKeyDrawInfo& Info);
// The font of the object's option record named (a key passes "FontOptions"): FontSize = "Points", FontStyle bit 0
// when "FontBold" is non-zero, bit 1 when "FontItalic" is. False, and nothing changed, without such a record.
bool ReadKeyFontOptions(IPXObject* Object, TKeyDrawInfo& Info, std::u16string_view Name);
// The object's "Label" split at backslashes into the lines (none without the object).
void ReadKeyLabel(Bo_ns::IVAQPropertyManager* Object, TKeyText& Text);

} // namespace Pxd_ns
