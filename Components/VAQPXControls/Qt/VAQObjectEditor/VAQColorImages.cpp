#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"

#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/Qt/VAQResourceBitmap.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QImage>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

// The pictures' initialiser lives in this static library: named here, the linker keeps them.
static void InitColorBitmaps() {
    Q_INIT_RESOURCE(colorbitmaps);
}

namespace Vaqobjecteditor_ns {

namespace {

// The scheme number of the colour codes: its "none" provider stands for no colour.
constexpr uint32_t ColorCodeSchemeNumber = 37;

QPixmap ColorImageSized(QPixmap Picture) {
    if (Picture.isNull()) {
        QPixmap Empty(ColorImageSize, ColorImageSize);
        Empty.fill(Qt::transparent);
        return Empty;
    }
    if (Picture.width() != ColorImageSize || Picture.height() != ColorImageSize)
        Picture = Picture.scaled(ColorImageSize, ColorImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return Picture;
}

// The colour code's swatch with magenta transparent, or a null picture when it has none.
QPixmap ColorCodeSwatch(Pxd_ns::IColorCode& Code) {
    const Platform::TBitmap* Bitmap = Code.GetColorBitmap();
    if (Bitmap == nullptr || Bitmap->Width() <= 0 || Bitmap->Height() <= 0)
        return {};
    // Premultiplied pixels that the pixmap takes as they are: the swatch's colours opaque, magenta the transparent 0
    // (which draws as a mask would).
    constexpr uint32_t Magenta = 0xFF00FF;
    QImage Image(Bitmap->Width(), Bitmap->Height(), QImage::Format_ARGB32_Premultiplied);
    for (int32_t Y = 0; Y < Bitmap->Height(); ++Y) {
        const Platform::ARGB* From = Bitmap->ScanLine(Y);
        auto* To = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int32_t X = 0; X < Bitmap->Width(); ++X) {
            const uint32_t Colour = From[X] & 0xFFFFFFu;
            To[X] = Colour == Magenta ? 0u : 0xFF000000u | Colour;
        }
    }
    return QPixmap::fromImage(std::move(Image), Qt::NoFormatConversion);
}

Pxd_ns::IColorCode* ColorCodeOf(Bo_ns::IItemIDProvider* Provider) {
    Bo_ns::IBlockObject* Owner = Provider != nullptr ? Provider->GetOwner() : nullptr;
    return Owner != nullptr ? dynamic_cast<Pxd_ns::IColorCode*>(Owner) : nullptr;
}

// The palette the project previews TFT colours with: the one "TFTPreviewPalette" names; the palette with id 0 when
// the setting is missing or holds the palette scheme's default id; none when it names a palette that is gone.
Pxd_ns::TColorPalette* PreviewPalette(Pxd_ns::IPXProject& Project, Pxd_ns::TColorPalettes* Palettes) {
    Pxd_ns::IPXObject* Global = Project.GetGlobalData();
    Bo_ns::IVAQPropertyManager* Settings = Global != nullptr ? Global->AsPropertyManager() : nullptr;
    Bo_ns::TVAQPropertyRef Ref =
        Settings != nullptr ? Settings->FindProperty(u"TFTPreviewPalette") : Bo_ns::TVAQPropertyRef();
    Bo_ns::TVAQPropertyData Value;
    auto* Reference =
        Ref.IsValid() && Ref->GetValue(Value) ? dynamic_cast<Bo_ns::IItemIDRefBase*>(Value.AsObject()) : nullptr;
    const Bo_ns::TObjectIDSchema* Schema = Pxd_ns::FindNamedIDScheme(u"Color Palette");
    if (Reference == nullptr || (Schema != nullptr && Reference->GetValue() == Schema->DefaultID))
        return Palettes != nullptr ? Palettes->GetMasterPaletteObject() : nullptr;
    return dynamic_cast<Pxd_ns::TColorPalette*>(Global->GetReferencedObject(u"TFTPreviewPalette"));
}

} // namespace

Pxd_ns::TColorPalettes* ProjectPalettes(Pxd_ns::IPXProject& Project) {
    if (auto* Palettes = dynamic_cast<Pxd_ns::TColorPalettes*>(Project.GetColorPalettes()))
        return Palettes;
    Pxd_ns::IPXObject* Global = Project.GetGlobalData();
    auto* Data = Global != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Global->AsBlockObject()) : nullptr;
    return Data != nullptr ? dynamic_cast<Pxd_ns::TColorPalettes*>(Data->GetColorPalettes()) : nullptr;
}

std::vector<UnicodeString> SplitItemNames(const UnicodeString& Text) {
    std::vector<UnicodeString> Names;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find(u',', Start);
        if (End == UnicodeString::npos)
            End = Text.size();
        UnicodeString Name = UnicodeString(Text.substr(Start, End - Start)).Trim();
        if (!Name.empty())
            Names.push_back(Name);
        Start = End + 1;
    }
    return Names;
}

uint32_t ObjectLastChange(Pxd_ns::IPXObject* Object) {
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties != nullptr && Properties->HasProperty(u"LastChange", false))
        return Properties->GetPropValue<uint32_t>(u"LastChange");
    Pxd_ns::IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    Pxd_ns::IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    Bo_ns::IVAQPropertyManager* RootProperties = Root != nullptr ? Root->AsPropertyManager() : nullptr;
    return RootProperties != nullptr ? RootProperties->GetPropValue<uint32_t>(u"LastChange") : 0;
}

QPixmap ColorResourceImage(const UnicodeString& Name) {
    static const bool Initialised = (InitColorBitmaps(), true);
    (void)Initialised;
    // The resources do not change while the program runs: each is decoded once (main thread only, as the
    // resources are read).
    static std::map<UnicodeString, QPixmap> Decoded;
    const auto Found = Decoded.find(Name);
    if (Found != Decoded.end())
        return Found->second;
    return Decoded.emplace(Name, ColorImageSized(Vaqforms_ns::VAQResourceBitmap(Name))).first->second;
}

namespace {

// AddColorImage with the provider's colour code when the caller has it at hand (null: the provider's owner).
int32_t AddProviderImage(TColorImageList& Images, Bo_ns::IItemIDProvider* Provider, Pxd_ns::IColorCode* Code,
                         bool ColorOn) {
    if (Provider == nullptr)
        return -1;
    const uint32_t ID = Provider->GetID();
    QPixmap Picture;
    if (ID == 0) {
        Picture = ColorResourceImage(u"COLORICON_NONE");
    } else if (ID == 1 && ColorOn) {
        Picture = ColorResourceImage(u"COLORICON_COLORON");
    } else {
        if (Code == nullptr)
            Code = ColorCodeOf(Provider);
        Picture = Code != nullptr ? ColorCodeSwatch(*Code) : QPixmap();
        if (Picture.isNull())
            return -1;
        Picture = ColorImageSized(Picture);
    }
    Images.push_back(Picture);
    return static_cast<int32_t>(Images.size()) - 1;
}

} // namespace

int32_t AddColorImage(TColorImageList& Images, Bo_ns::IItemIDProvider* Provider, bool ColorOn) {
    return AddProviderImage(Images, Provider, nullptr, ColorOn);
}

int32_t LoadBlinkImages(TColorImageList& Images) {
    const auto First = static_cast<int32_t>(Images.size());
    Images.push_back(ColorResourceImage(u"COLORICON_BLINK_OFF"));
    Images.push_back(ColorResourceImage(u"COLORICON_BLINK_ON"));
    return First;
}

int32_t AddSelectionImages(TColorImageList& Images) {
    const auto First = static_cast<int32_t>(Images.size());
    Images.push_back(ColorResourceImage(u"COLORICON_NOSEL"));
    Images.push_back(ColorResourceImage(u"ICON_DROPDOWN"));
    Images.push_back(ColorResourceImage(u"COLORICON_SELECTED"));
    return First;
}

namespace {

// What orders a colour code among the offered ones.
struct TColorCodeOrder {
    bool Preferred = false;
    uint32_t BlockID = 0;
    bool operator<(const TColorCodeOrder& Other) const {
        if (Preferred != Other.Preferred)
            return Preferred;
        return BlockID < Other.BlockID;
    }
};

TColorCodeOrder ColorCodeOrderOf(Pxd_ns::IColorCode* Code) {
    Pxd_ns::IPXObject* Object = Code != nullptr ? Code->AsPXObject() : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    Bo_ns::IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    TColorCodeOrder Order;
    Order.Preferred = Properties != nullptr && Properties->HasProperty(u"Preferred") &&
                      Properties->GetPropValue<int32_t>(u"Preferred") != 0;
    Order.BlockID = Block != nullptr ? Block->GetID() : 0;
    return Order;
}

} // namespace

bool ColorCodeLess(Pxd_ns::IColorCode* A, Pxd_ns::IColorCode* B) {
    return ColorCodeOrderOf(A) < ColorCodeOrderOf(B);
}

bool FilterSupportedColors(Pxd_ns::IPXObject* Object, Bo_ns::IItemRegister* Register, std::set<uint32_t>& Supported) {
    Supported.clear();
    Pxd_ns::IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    const auto* Definition = Broker != nullptr
                                 ? dynamic_cast<const Bo_ns::IVAQItemIDDef*>(Broker->FindClassByName(u"PX5_COLORCODE"))
                                 : nullptr;
    if (Project == nullptr || Register == nullptr || Definition == nullptr || Definition->GetSchema() == nullptr ||
        Definition->GetFilter() == nullptr)
        return false;
    try {
        Bo_ns::TObjectsList List;
        Register->FilterObjectProviderIDs(Object->AsBlockObject(), Definition, &List);
        for (const Bo_ns::TListObject& Entry : List)
            if (auto* Provider = Entry.GetObject<Bo_ns::IItemIDProvider>())
                Supported.insert(Provider->GetID());
    } catch (const std::exception& Error) {
        VAQLog(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_ERROR, u"The colours of %s could not be filtered: %s",
               Object->GetDisplayName(), UnicodeString::FromUtf8(Error.what()));
        Supported.clear();
        return false;
    }
    return true;
}

TColorOffer BuildColorOffer(Pxd_ns::IPXObject* Object, Bo_ns::IItemRegister* Register, const TColorOfferRules& Rules,
                            TColorImageList& Images) {
    TColorOffer Offer;
    std::set<uint32_t> Supported;
    if (!FilterSupportedColors(Object, Register, Supported))
        return Offer;
    Pxd_ns::IPXProject* Project = Object->GetProject();
    auto* Palettes = ProjectPalettes(*Project);
    Pxd_ns::TColorPalette* Preview = PreviewPalette(*Project, Palettes);
    if (Supported.count(0) != 0)
        if (Bo_ns::IItemIDProvider* None = Project->GetGlobalIDItem(ColorCodeSchemeNumber)) {
            Offer.Direct.push_back({None, None->GetID(), None->GetName(nullptr), AddColorImage(Images, None, false)});
            Offer.HasNoColor = true;
        }
    // Every colour code of the project (the palette with id 0 holds them all), in the order they are offered.
    Pxd_ns::TColorPalette* Master = Palettes != nullptr ? Palettes->GetMasterPaletteObject() : nullptr;
    Pxd_ns::TPXObjectVec* Codes = Master != nullptr ? Master->GetColors() : nullptr;
    // Each code's order is read once, not at every comparison (a read of "Preferred" looks for the master's code).
    std::vector<std::pair<TColorCodeOrder, Pxd_ns::TColorCode*>> Sorted;
    for (uint32_t Index = 0; Codes != nullptr && Index < Codes->Size(); ++Index)
        if (auto* Code = dynamic_cast<Pxd_ns::TColorCode*>(Codes->GetByIndex(Index)))
            Sorted.emplace_back(ColorCodeOrderOf(Code), Code);
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& Entry : Sorted) {
        Pxd_ns::TColorCode* Code = Entry.second;
        Bo_ns::IItemIDProvider* Provider = Code->GetItemIDProvider();
        if (Provider == nullptr)
            continue;
        const uint32_t ID = Provider->GetID();
        const bool Inside = Preview != nullptr && Preview->FindCode(ID) != nullptr;
        if (Inside ? Supported.count(ID) == 0 : !Rules.TakeOutsidePalette)
            continue;
        TOfferedColor Color{Provider, ID, Code->GetLabel(), AddProviderImage(Images, Provider, Code, Rules.ColorOn)};
        if (Offer.Direct.size() < Rules.MaxDirect)
            Offer.Direct.push_back(Color);
        else
            Offer.DropDown.push_back(Color);
    }
    return Offer;
}

} // namespace Vaqobjecteditor_ns
