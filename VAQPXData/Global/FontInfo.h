// TFontInfo, one font definition of the project's font list, with the built-in font set, the font identity hash, and
// the repair and import of a font list.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Pxd_ns {

class TPXObjectVec;
class IImportMapping;

// One built-in font: id, label, pixel height, dpi, face, bold, italic, flags; the points follow from height and dpi.
struct TBuiltInFont {
    uint32_t ID;
    const char16_t* Label;
    uint32_t PixelHeight;
    uint32_t Dpi;
    const char16_t* Face;
    uint32_t Bold;
    uint32_t Italic;
    uint32_t Flags;
};

// The 13 built-in fonts at ids 1 to 13, in id order. The face text is stored data: it enters every font hash.
std::span<const TBuiltInFont> BuiltInFonts();
// Pixel height x 72 / dpi, truncated.
uint32_t BuiltInFontPoints(const TBuiltInFont& Font) noexcept;
// CRC-32 of the UTF-16LE text "%u_%s_%u_%u_%u" of the five values.
uint32_t MakeFontHash(uint32_t Points, std::u16string_view Face, uint32_t Bold, uint32_t Italic, uint32_t Flags);

// Ranges of font ids.
inline constexpr uint32_t FirstMovedFontID = 20;
inline constexpr uint32_t LastMovedFontID = 236;
inline constexpr uint32_t FirstTemporaryFontID = 237;
// The capacity of the "Font Type" scheme: the limit when "$MAX_FONT_TYPES" is missing or 0.
inline constexpr uint32_t FontTypeCapacity = 250;
// The import kind of fonts.
inline constexpr int32_t ImportKindFont = 5;

class TFontInfo : public TPXXMLObject, public IFontInfo, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFontInfo";
    explicit TFontInfo(Bo_ns::IBlockObject* Parent);
    ~TFontInfo() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    UnicodeString GetTypeTag() override { return u"Font Type"; }
    // From another font: "Label,Points,Type,__fontoptions,Flags"; any other source: nothing.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    bool SetID(uint32_t ID, int Mode) override;
    void AfterAdd() override;
    void Clear() override;

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    Bo_ns::TItemIDProvider* GetProvider() { return FProvider ? &*FProvider : nullptr; }
    IPXObject* GetFontObject() override { return this; }
    Bo_ns::IItemIDProviding* GetFontIDProviding() override { return this; }
    // MakeFontHash of "Points", "Type", "fontbold", "fontitalic" and "Flags".
    uint32_t GetFontHash() override;

private:
    std::optional<Bo_ns::TItemIDProvider> FProvider;
};

// Puts a font list in order: duplicates merged into the first, the built-in fonts at ids 1 to 13 with their
// contents and labels, user fonts out of 1 to 13 (deleted when the list is full). MaxFonts 0 means the capacity.
void InitFontList(TPXObjectVec* Fonts, uint32_t MaxFonts);
// Takes the source list's fonts into the own list by the mapping's decisions, then resolves references again.
void ImportFontList(TPXObjectVec* Fonts, TPXObjectVec* Source, IImportMapping* Mapping, uint32_t MaxFonts);

} // namespace Pxd_ns
