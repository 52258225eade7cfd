// Colour codes of a scheme and the colour references of coloured objects: properties, master forwarding, export ids,
// identity hash, swatch and stream forms.
#include "VAQPXData/Global/ColorCode.h"

#include "HWDB/Expr/StringParser.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQColors.h"

#include <array>
#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ColorCodeKeyColor = 0; // marks the rows whose colour comes from the console colour table

struct TColorRow {
    uint32_t ID;
    const char16_t* ExportID;
    uint32_t Bright;
    uint32_t Dark;
    bool Preferred;
};

constexpr TColorRow ColorRows[] = {
    {1, u"Yellow", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {2, u"Red", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {3, u"Orange", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {4, u"Green", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {5, u"Blue", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {6, u"Silver", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {7, u"Gray", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {8, u"Black", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {9, u"Cyan", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {10, u"Magenta", ColorCodeKeyColor, ColorCodeKeyColor, false},
    {15, u"White", ColorCodeKeyColor, ColorCodeKeyColor, true},
    {16, u"TFTBackground", 0xFFC9D0D4, 0xFF1C212D, false},
    {17, u"TFTMain", 0xFF5C646D, 0xFFB6B6B6, false},
    {18, u"TFTOVLBack", 0xFFC9D0D4, 0xFFC9D0D4, false},
    {19, u"TFTOVLBanner", 0xFFAFB2B2, 0xFF515151, false},
    {20, u"TFTOVLText", 0xFF5C646D, 0xFF5C646D, false},
    {21, u"TFTDisabledElem", 0xFF6D757E, 0xFF6D757E, false},
    {22, u"Channel Color", 0xFFFFFFFF, 0xFF808080, false},
    {23, u"TFTMagenta", 0xFFBD0096, 0xFFBD0096, false},
    {24, u"TFTRed", 0xFFB52423, 0xFFD60000, true},
    {25, u"TFTOrange", 0xFFFF8714, 0xFFFF8714, false},
    {26, u"TFTYellow", 0xFFE5C239, 0xFFFFD900, true},
    {27, u"TFTGreen", 0xFF2F9A31, 0xFF47C74A, true},
    {28, u"TFTDarkBlue", 0xFF144684, 0xFF1F54B8, true},
    {29, u"TFTLightBlue", 0xFF1F8ECC, 0xFF1F8ECC, false},
    {30, u"TFTDarkGray", 0xFF6D757E, 0xFF6D757E, false},
    {31, u"TFTLightGray", 0xFFEEF1F2, 0xFFEEF1F2, false},
    {32, u"TFTButtonOff", 0xFFC9D0D4, 0xFF2B3244, false},
    {33, u"TFTPPMBottom", 0xFF2F9A31, 0xFF47C74A, false},
    {34, u"TFTPPMTop", 0xFFB52423, 0xFFC60000, false},
    {35, u"TFTR128Bottom", 0xFF144684, 0xFF1F54B8, false},
    {36, u"TFTR128Top", 0xFFFF8714, 0xFFFF8714, false},
};

// The table with the key colours filled from the console colour table, made once.
const std::array<TBuiltInColor, std::size(ColorRows)>& ColorTable() {
    static const std::array<TBuiltInColor, std::size(ColorRows)> Table = [] {
        std::array<TBuiltInColor, std::size(ColorRows)> Rows{};
        for (size_t Index = 0; Index < std::size(ColorRows); ++Index) {
            const TColorRow& Row = ColorRows[Index];
            uint32_t Bright = Row.Bright;
            uint32_t Dark = Row.Dark;
            if (Bright == ColorCodeKeyColor) {
                Bright = Vaqpaint_ns::GetPaletteColor(Row.ID, 0xFF000000);
                Dark = Bright;
            }
            Rows[Index] = {Row.ID, Row.ExportID, Bright, Dark, Row.Preferred};
        }
        return Rows;
    }();
    return Table;
}

// Up three levels: vector, scheme, scheme list.
TColorPalettes* PalettesAbove(TColorCode* Code) {
    IBlockObject* Vector = Code->GetParent();
    IBlockObject* Palette = Vector != nullptr ? Vector->GetParent() : nullptr;
    IBlockObject* List = Palette != nullptr ? Palette->GetParent() : nullptr;
    return List != nullptr ? dynamic_cast<TColorPalettes*>(List) : nullptr;
}

UnicodeString TextOf(const TVAQPropertyData& Value) {
    return Value.AsString();
}

} // namespace

std::span<const TBuiltInColor> BuiltInColors() {
    return ColorTable();
}

const TBuiltInColor* FindBuiltInColor(uint32_t ID) noexcept {
    for (const TBuiltInColor& Row : ColorTable())
        if (Row.ID == ID)
            return &Row;
    return nullptr;
}

UnicodeString BuiltInColorLabel(uint32_t ID) {
    UnicodeString Text;
    if (IPXHWDBPort* Port = GetHWDBPort(); Port != nullptr && Port->GetListText(u"KeyColorCode", int32_t(ID), Text))
        return Port->GetDisplayText(Text);
    const TBuiltInColor* Row = FindBuiltInColor(ID);
    return Row != nullptr ? UnicodeString(Row->ExportID) : UnicodeString();
}

uint32_t TextIdentityHash(std::u16string_view Text) noexcept {
    if (Text.empty())
        return 0;
    // char16_t units are little-endian on every target of the program.
    return Vaqutil_ns::Crc32Buffer(Text.data(), Text.size() * sizeof(char16_t));
}

// ---- TColorCode ----

TColorCode::TColorCode(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"CLASS_PX5_COLORCODE", false, 0) {
    SetClassInfo(FindPXClassID("TColorCode"));
    const TPXSharedTypes& Types = PXSharedTypes();
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"RGBValue", ttyp(dtkUInt32, uint32_t{0xFF000000}, uint32_t{0}, uint32_t{0xFFFFFFFF}),
                 tacc(TVAQPropEvent{}, PropEvent<&TColorCode::RGBAfterChange>(this))),
        PropFunc<&TColorCode::GetLabelProp, &TColorCode::SetLabelProp>(u"Label", this, Types.Text16A),
        PropFunc<&TColorCode::GetFixName>(u"IsFixName", this, ttypBool),
        PropFunc<&TColorCode::GetFixColor>(u"IsFixColor", this, ttypBool),
        PropFunc<&TColorCode::GetVAQMode>(u"VAQMode", this, ttypBool),
        PropMember(u"options", FOptions, ttypUInt32),
        PropFunc<&TColorCode::GetPreferred, &TColorCode::SetPreferred>(u"Preferred", this, ttypUInt32),
        PropHeld(u"ExportID", Types.Text16A),
        PropFunc<&TColorCode::GetFunctionTag, &TColorCode::SetFunctionTag>(u"FunctionTag", this, Types.Text16A),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    IPXProject* Project = GetProject();
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, FindNamedIDScheme(u"Color Code"),
                      nullptr, true);
    // Read objects answer for their id as soon as they exist.
    FProvider->Register();
}

TColorCode::~TColorCode() {
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TColorCode::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Code = new TColorCode(Parent);
    ClassInfo = Code->GetClassInfo();
    return static_cast<TPXObject*>(Code);
}

TColorPalette* TColorCode::GetOwnPalette() {
    IBlockObject* Vector = GetParent();
    IBlockObject* Palette = Vector != nullptr ? Vector->GetParent() : nullptr;
    return Palette != nullptr ? dynamic_cast<TColorPalette*>(Palette) : nullptr;
}

bool TColorCode::InMasterScheme() {
    TColorPalette* Palette = GetOwnPalette();
    return Palette != nullptr && Palette->GetID() == 0;
}

TColorCode* TColorCode::GetMasterColorCode() {
    TColorPalettes* List = PalettesAbove(this);
    if (List == nullptr)
        return this;
    TColorPalette* Master = List->GetMasterPaletteObject();
    if (Master == nullptr || Master == GetOwnPalette())
        return this;
    return Master->FindCode(GetID());
}

Bo_ns::TBBaseStringIntf* TColorCode::GetLabelObject() {
    TColorCode* Master = GetMasterColorCode();
    return Master != nullptr && Master != this ? &Master->GetOwnLabel() : &GetOwnLabel();
}

const Bo_ns::TBBaseStringIntf* TColorCode::GetLabelObjectConst() {
    return GetLabelObject();
}

bool TColorCode::SetLabel(const UnicodeString& Text) {
    TBBaseStringIntf* Label = GetLabelObject();
    return Label != nullptr && Label->SetText(Text);
}

bool TColorCode::GetLabelProp(TVAQPropertyData& Out) {
    Out = TVAQPropertyData(std::u16string_view(GetLabelObject()->GetText()));
    return true;
}

bool TColorCode::SetLabelProp(const TVAQPropertyData& In) {
    return GetLabelObject()->SetText(TextOf(In));
}

bool TColorCode::GetFixName(TVAQPropertyData& Out) {
    const uint32_t ID = GetID();
    Out = TVAQPropertyData(FindBuiltInColor(ID) != nullptr && ID != 22);
    return true;
}

bool TColorCode::GetFixColor(TVAQPropertyData& Out) {
    const uint32_t ID = GetID();
    Out = TVAQPropertyData(ID < 16 || (InMasterScheme() && ID <= 36 && ID != 22));
    return true;
}

bool TColorCode::GetVAQMode(TVAQPropertyData& Out) {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    Out = TVAQPropertyData(App != nullptr && App->GetVAQMode() > 0);
    return true;
}

bool TColorCode::GetPreferred(TVAQPropertyData& Out) {
    TColorCode* Master = GetMasterColorCode();
    if (Master == nullptr)
        return false;
    Out = TVAQPropertyData(uint32_t(Master->FOptions & 1u));
    return true;
}

bool TColorCode::SetPreferred(const TVAQPropertyData& In) {
    TColorCode* Master = GetMasterColorCode();
    if (Master == nullptr)
        return false;
    Master->FOptions = In.AsUInt32() != 0 ? (Master->FOptions | 1u) : (Master->FOptions & ~1u);
    return true;
}

bool TColorCode::GetFunctionTag(TVAQPropertyData& Out) {
    TColorCode* Master = GetMasterColorCode();
    if (Master == nullptr)
        return false;
    Out = TVAQPropertyData(std::u16string_view(Master->GetPropText(u"ExportID", nullptr, u"")));
    return true;
}

bool TColorCode::SetFunctionTag(const TVAQPropertyData& In) {
    TColorCode* Master = GetMasterColorCode();
    if (Master == nullptr)
        return false;
    Master->SetPropValue(u"ExportID", TextOf(In));
    return true;
}

void TColorCode::GenerateExportID(TColorCode* Source) {
    if (Source == nullptr || !Source->GetPropText(u"ExportID", nullptr, u"").empty())
        return;
    GenerateExportIDFor(GetID());
}

void TColorCode::GenerateExportIDFor(uint32_t ID) {
    if (ID < FirstUserColorID)
        return;
    UnicodeString ProjectID;
    if (IPXProject* Project = GetProject())
        if (IPXObject* Root = Project->AsPXO())
            ProjectID = Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
    SetPropValue(u"FunctionTag", Platform::Format(u"%s_%s_%u", ProjectID, GetTypeTag(), ID));
}

bool TColorCode::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

void TColorCode::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
    GenerateExportID(GetMasterColorCode());
}

void TColorCode::Clear() {
    if (FProvider)
        FProvider->ValidateReferences();
}

void TColorCode::BeforeIO(TBlockFilter* Filter) {
    TPXXMLObject::BeforeIO(Filter);
    if (Filter != nullptr && Filter->GetState() == bfsWriting && InMasterScheme())
        GenerateExportID(this);
}

IItemIDProvider* TColorCode::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

uint32_t TColorCode::GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) {
    TColorPalette* Palette = GetOwnPalette();
    if (Palette == nullptr) {
        Valid = false;
        return 0;
    }
    return Palette->GetNextFreeColorCode(Lowest, Highest, Valid);
}

int16_t TColorCode::DoIOObject(TBlockFilter* Filter) {
    const bool Master = InMasterScheme();
    StreamValuesBlock(Filter, [this, Master, Filter](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        auto Property = [this, PropertyIO](const char16_t* Name) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && PropertyIO != nullptr)
                PropertyIO->DoIOProperty(Ref.Get());
        };
        Property(u"RGBVALUE");
        if (Master) {
            Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
            Sub->DoIO(u"Options", FOptions);
            Property(u"ExportID");
        }
        if (Filter->GetState() == bfsReading)
            UpdateProperties();
    });
    if (Filter->GetState() == bfsReading && Filter->GetResult() < bfrFirstError && Master)
        GenerateExportID(this);
    return Filter->GetResult();
}

uint32_t TColorCode::GetColorHash() {
    TColorCode* Master = GetMasterColorCode();
    UnicodeString Text = (Master != nullptr ? Master : this)->GetPropText(u"ExportID", nullptr, u"");
    if (Text.empty())
        Text = Platform::Format(u"%u", GetRGB());
    return TextIdentityHash(Text);
}

void TColorCode::RGBAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    DrawSwatch();
}

Platform::TBitmap* TColorCode::GetColorBitmap() {
    if (!FSwatch)
        DrawSwatch();
    return FSwatch.get();
}

void TColorCode::DrawSwatch() {
    constexpr Platform::ARGB Transparent = 0xFF00FF;
    if (!FSwatch) {
        FSwatch = std::make_unique<Platform::TBitmap>();
        FSwatch->SetSize(16, 16);
    }
    ++FSwatchDraws;
    const Platform::TColor Colour = Vaqpaint_ns::ARGBToColor(GetRGB());
    auto Scaled = [Colour](float Percent) {
        return static_cast<Platform::ARGB>(Vaqpaint_ns::ScaleColor(Colour, Percent));
    };
    Platform::TCanvas& Canvas = FSwatch->Canvas();
    Canvas.FillRect({0, 0, 16, 16}, Transparent);
    Canvas.FillRect({1, 1, 15, 15}, Scaled(-10));
    // Lines end before their second point; a one-pixel rectangle each.
    const Platform::ARGB Dark = Scaled(-30);
    Canvas.FillRect({15, 1, 16, 16}, Dark);
    Canvas.FillRect({1, 15, 16, 16}, Dark);
    const Platform::ARGB Light = Scaled(20);
    Canvas.FillRect({1, 1, 16, 2}, Light);
    Canvas.FillRect({1, 1, 2, 16}, Light);
}

// ---- TColorRef ----

TColorRef::TColorRef(IBlockObject* Parent, TVAQClassInfo* ClassInfo) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TColorRef);
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"__color_data", FData, ttypUInt8),
        PropBits<0, 7>(u"__color_idx", FData, ttypBits7,
                       tacc(TVAQPropEvent{}, PropEvent<&TColorRef::IndexAfterChange>(this))),
        PropBits<7, 1>(u"flash", FData, ttypBool),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    // The declaration wrote the property defaults into the byte.
    FData = DefaultByte;
    UpdateProperties();
    uint16_t IOParam = 1;
    SetIOParam(&IOParam);
    if (ClassInfo != nullptr && ClassInfo->GetParams().Count() >= 2) {
        const TVAQPropertyData& Param = ClassInfo->GetParams().Get(1);
        if (Param.AsText() != nullptr)
            ApplyDefault(Param.AsString());
    }
}

IVAQClass* TColorRef::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Ref = new TColorRef(Parent, ClassInfo);
    ClassInfo = Ref->GetClassInfo();
    return static_cast<TPXObject*>(Ref);
}

void TColorRef::ApplyDefault(const UnicodeString& Text) {
    if (Text.empty())
        return;
    if (Text.find(u':') != UnicodeString::npos) {
        // An assignment such as "__color_idx:24"; it may only write to this reference.
        Hwinfo_ns::TStringParser::Evaluate(AsClass(), Text, UnicodeString(), Hwinfo_ns::spfAssignContextOnly);
        return;
    }
    const int32_t Value =
        Hwinfo_ns::TStringParser::Evaluate(AsClass(), Text, UnicodeString(), Hwinfo_ns::spfAssignContextOnly);
    FData = static_cast<uint8_t>(Value & 0xFF);
    UpdateProperties();
}

IVAQClass* TColorRef::Clone(uint8_t) {
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(&ClassID_TColorRef, GetParent(), Info, 0);
    if (auto* Ref = dynamic_cast<TColorRef*>(Made)) {
        Ref->FData = FData;
        Ref->UpdateProperties();
    }
    return Made;
}

int16_t TColorRef::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"Data", FData);
    if (Filter->GetState() == bfsReading)
        UpdateProperties();
    return Filter->GetResult();
}

int32_t TColorRef::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TColorRef*>(Source) : nullptr;
    if (Other == nullptr)
        return 0;
    FData = Other->FData;
    UpdateProperties();
    return 1;
}

bool TColorRef::ListSearchProps(TObjectsList& List) {
    List.FromCommaText(u"__Color_idx, flash");
    return true;
}

IPXObject* TColorRef::GetColorParent() {
    IBlockObject* Parent = GetParent();
    return Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
}

void TColorRef::IndexAfterChange(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    // The property registry of the object hears of the change through the localising of references.
    LocalizeIDs(false);
    // The owner of the colour hears of the changed index when it asks to.
    IBlockObject* Parent = GetParent();
    auto* Owner = Parent != nullptr ? dynamic_cast<IVAQPropertyManager*>(Parent) : nullptr;
    if (Owner != nullptr && Property != nullptr && Owner->QueryPropertyEvent(Property) == pevChanged)
        Owner->OnPropertyEvent(Property, pevChanged);
}

} // namespace Pxd_ns
