// The colour pictures the colour editors show (a colour code's swatch, the no-colour, lamp, blink, selection and
// drop-down pictures, 16 x 16 each), the order colour codes are offered in, and the colours an object is offered.
#pragma once

#include "Platform/UnicodeString.h"

#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
class IItemRegister;
} // namespace Bo_ns

namespace Pxd_ns {
class IColorCode;
class IPXObject;
class IPXProject;
class TColorPalettes;
} // namespace Pxd_ns

namespace Vaqobjecteditor_ns {

// The pictures of one colour editor; an index into it names a picture.
using TColorImageList = std::vector<QPixmap>;

// The side of the editors' pictures.
inline constexpr int32_t ColorImageSize = 16;

// Adds the picture of the colour the provider stands for and answers its index, -1 when none was added: for a
// provider of id 0 "COLORICON_NONE"; for id 1 with ColorOn "COLORICON_COLORON"; else the colour code's own swatch
// with magenta (0xFF00FF) transparent, brought to 16 x 16. A provider whose owner is no colour code or whose code
// has no swatch adds nothing.
int32_t AddColorImage(TColorImageList& Images, Bo_ns::IItemIDProvider* Provider, bool ColorOn);
// Adds "COLORICON_BLINK_OFF" then "COLORICON_BLINK_ON"; the index of the first.
int32_t LoadBlinkImages(TColorImageList& Images);
// Adds "COLORICON_NOSEL", "ICON_DROPDOWN" and "COLORICON_SELECTED" in this order; the index of the first.
int32_t AddSelectionImages(TColorImageList& Images);
// A resource picture by name as 16 x 16 (a missing one: an empty, transparent picture).
QPixmap ColorResourceImage(const UnicodeString& Name);

// The project's colour palettes, or null.
Pxd_ns::TColorPalettes* ProjectPalettes(Pxd_ns::IPXProject& Project);

// The names of a comma-separated property list, trimmed, empty ones left out, in their order.
std::vector<UnicodeString> SplitItemNames(const UnicodeString& Text);

// The change counter an editor refills by: the object's "LastChange" when it has one, else its project's.
uint32_t ObjectLastChange(Pxd_ns::IPXObject* Object);

// The order of the offered colours: a preferred code (its "Preferred" not 0) before one that is not; with equal
// preference the lower block id first.
bool ColorCodeLess(Pxd_ns::IColorCode* A, Pxd_ns::IColorCode* B);

// One offered colour: its provider (the id object an editor writes), its id, the caption of the drop-down entry
// and its picture.
struct TOfferedColor {
    Bo_ns::IItemIDProvider* Provider = nullptr;
    uint32_t ID = 0;
    UnicodeString Label;
    int32_t Image = -1;
};

// The colours of one editor's columns: the direct colour columns (the no-colour column first when offered) and
// the colours of the drop-down column.
struct TColorOffer {
    std::vector<TOfferedColor> Direct;
    std::vector<TOfferedColor> DropDown;
    bool HasNoColor = false;
};

// What decides an object's offer.
struct TColorOfferRules {
    // The most direct colour columns, the no-colour column included.
    size_t MaxDirect = 5;
    // A colour code that the preview palette does not hold is offered too (every colour code, or user colours).
    bool TakeOutsidePalette = false;
    // The colour with id 1 shows the lamp picture (keys of a virtual key carrier).
    bool ColorOn = false;
};

// The colour-code ids the object may use: those its register's filter of the colour-code type lets through. False
// (and none) without object, project, register or colour-code type, or when the filter fails (logged).
bool FilterSupportedColors(Pxd_ns::IPXObject* Object, Bo_ns::IItemRegister* Register, std::set<uint32_t>& Supported);

// The colours offered to the object: the colour-code ids its register's filter lets it use, from the project's
// colour codes ordered by ColorCodeLess, the preview palette ("TFTPreviewPalette", else the palette with id 0)
// deciding which are inside; pictures are appended to Images. Without object, project, register or colour-code
// type the offer is empty.
TColorOffer BuildColorOffer(Pxd_ns::IPXObject* Object, Bo_ns::IItemRegister* Register, const TColorOfferRules& Rules,
                            TColorImageList& Images);

} // namespace Vaqobjecteditor_ns
