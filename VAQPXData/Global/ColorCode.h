// TColorCode, one named colour of a colour scheme, and TColorRef, the one-byte reference to a colour code that objects
// carrying a colour hold; with the table of the built-in codes and the identity hash of a text.
#pragma once

#include "Platform/Graphics.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Bo_ns {
class IVAQProperty;
class TVAQPropertyData;
} // namespace Bo_ns

namespace Pxd_ns {

class TColorPalette;
class TColorPalettes;

// One row of the built-in colour codes: ID, export id, colour of the bright and of the dark scheme, preferred.
struct TBuiltInColor {
    uint32_t ID;
    const char16_t* ExportID;
    uint32_t Bright;
    uint32_t Dark;
    bool Preferred;
};

// The 32 built-in codes, sorted by ID. The key colours (IDs 1 to 10 and 15) come from the console colour table.
std::span<const TBuiltInColor> BuiltInColors();
// The row of the ID, or null.
const TBuiltInColor* FindBuiltInColor(uint32_t ID) noexcept;
// The colour of the row in column 0 (bright) or 1 (dark).
inline uint32_t BuiltInColorOf(const TBuiltInColor& Row, int32_t Column) noexcept {
    return Column == 1 ? Row.Dark : Row.Bright;
}
// The label of a built-in code: the translated entry of the list "KeyColorCode", else the export id.
UnicodeString BuiltInColorLabel(uint32_t ID);

// CRC-32 over the UTF-16LE bytes of the text (0 for an empty text): the identity hash of codes, schemes and fonts.
uint32_t TextIdentityHash(std::u16string_view Text) noexcept;

// The first user colour code and the last one a scheme takes.
inline constexpr uint32_t FirstUserColorID = 37;
inline constexpr uint32_t LastUserColorID = 63;

class IColorCode {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Platform::TBitmap* GetColorBitmap() = 0;
    virtual uint32_t GetColorHash() = 0;

protected:
    ~IColorCode() = default;
};

// A colour code. Name, export id and preferred flag live in the code of the same ID in the master scheme (ID 0);
// the codes of the other schemes forward these and keep their own RGB value only.
class TColorCode : public TPXXMLObject, public IColorCode, public IItemIDProviding, public IColorPalette {
public:
    static constexpr const char* ClassName = "Pxd_ns::TColorCode";
    explicit TColorCode(Bo_ns::IBlockObject* Parent);
    ~TColorCode() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    UnicodeString GetTypeTag() override { return u"Color"; }
    // Sets the master code's label, without an undo step.
    bool SetLabel(const UnicodeString& Text) override;
    // Colour codes are not searched.
    bool ListSearchProps(Bo_ns::TObjectsList& List) override { return true; }
    bool SetID(uint32_t ID, int Mode) override;
    // A new code: its ID from the scheme's generator, then the export id.
    void AfterAdd() override;
    // Before deletion: the references to the code's ID are released.
    void Clear() override;
    // Before a write: the export id of a master code.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;

    // ---- IColorCode
    IPXObject* AsPXObject() override { return this; }
    Platform::TBitmap* GetColorBitmap() override;
    // CRC-32 of the master's export id, else of the decimal "RGBValue"; a code without master hashes its own.
    uint32_t GetColorHash() override;

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- the id generator's question, answered by the code's scheme
    uint32_t GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) override;

    // The code that holds name, export id and preferred flag: this code, the master scheme's code of the same ID,
    // or null when the master scheme lacks the ID.
    TColorCode* GetMasterColorCode();
    // The scheme that holds the code, or null.
    TColorPalette* GetOwnPalette();
    // True when the code's scheme is the master scheme (ID 0).
    bool InMasterScheme();
    // Sets the master's export id to "<ProjectID>_Color_<ID>" when the export id read from Source is empty and the
    // ID is a user code's.
    void GenerateExportID(TColorCode* Source);
    // The same with an explicit ID (the upgrade of older user codes).
    void GenerateExportIDFor(uint32_t ID);

    uint32_t GetRGB() { return GetPropValue<uint32_t>(u"RGBValue"); }
    // The number of times the swatch was drawn.
    uint32_t GetSwatchDraws() const noexcept { return FSwatchDraws; }

private:
    bool GetLabelProp(Bo_ns::TVAQPropertyData& Out);
    bool SetLabelProp(const Bo_ns::TVAQPropertyData& In);
    bool GetFixName(Bo_ns::TVAQPropertyData& Out);
    bool GetFixColor(Bo_ns::TVAQPropertyData& Out);
    bool GetVAQMode(Bo_ns::TVAQPropertyData& Out);
    bool GetPreferred(Bo_ns::TVAQPropertyData& Out);
    bool SetPreferred(const Bo_ns::TVAQPropertyData& In);
    bool GetFunctionTag(Bo_ns::TVAQPropertyData& Out);
    bool SetFunctionTag(const Bo_ns::TVAQPropertyData& In);
    void RGBAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                        const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void DrawSwatch();

    std::optional<Bo_ns::TItemIDProvider> FProvider;
    uint32_t FOptions = 0;
    std::unique_ptr<Platform::TBitmap> FSwatch;
    uint32_t FSwatchDraws = 0;
};

// A reference to a colour code: bits 0 to 6 the code's ID, bit 7 flash.
class TColorRef : public TPXObject, public IColorRef {
public:
    static constexpr const char* ClassName = "Pxd_ns::TColorRef";
    static constexpr uint8_t DefaultByte = 15;
    // The class info's parameter 1, when a non-empty text, gives the default.
    TColorRef(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // A new reference of the same class, parent and class info, with the same byte.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // ---- IColorRef
    IPXObject* GetColorParent() override;

    uint8_t GetByte() const noexcept { return FData; }
    uint32_t GetColorID() const noexcept { return FData & 0x7Fu; }
    bool GetFlash() const noexcept { return (FData & 0x80u) != 0; }

private:
    void ApplyDefault(const UnicodeString& Text);
    void IndexAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    uint8_t FData = DefaultByte;
};

} // namespace Pxd_ns
