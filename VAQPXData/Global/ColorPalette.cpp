// Colour schemes and their list: default codes and schemes, user codes in every scheme, hashes, stream form, the
// upgrades of older data and the imports of schemes and codes.
#include "VAQPXData/Global/ColorPalette.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t PaletteDebugLog = 0x2005;
constexpr uint32_t MaxUserColorCodes = 26;
constexpr uint32_t SortByID = 1;

TColorCode* CodeAt(TPXObjectVec* Colors, uint32_t Index) {
    return Colors != nullptr && Index < Colors->Size() ? dynamic_cast<TColorCode*>(Colors->GetByIndex(Index)) : nullptr;
}

void ResolvePaletteReferences(const char16_t* RootName, IBlockObject* Object) {
    if (IPXModelPasses* Passes = GetModelPasses())
        Passes->ResolveReferences(RootName, Object);
}

// The after-load procedures of a scheme.
void UpgradeUserIDsProc(void* Object, TPXProject*) {
    static_cast<TColorPalette*>(Object)->UpgradeUserColorIDs();
}
void UpgradeChannelColorProc(void* Object, TPXProject*) {
    static_cast<TColorPalette*>(Object)->UpgradeChannelColor();
}

bool VAQModeOn() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    return App != nullptr && App->GetVAQMode() > 0;
}

} // namespace

// ---- TColorPalette ----

TColorPalette::TColorPalette(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"TColorPalette", false, 0) {
    SetClassInfo(FindPXClassID("TColorPalette"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"ExportID", PXSharedTypes().Text16A),
        PropFunc<[](TColorPalette*, TVAQPropertyData& Out) {
            Out = TVAQPropertyData(VAQModeOn());
            return true;
        }>(u"VAQMode", this, ttypBool),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    IPXProject* Project = GetProject();
    auto* Space = Parent != nullptr ? dynamic_cast<IIDSpace*>(Parent) : nullptr;
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr,
                      FindNamedIDScheme(u"Color Palette"), Space, true);
    // Read objects answer for their id as soon as they exist.
    FProvider->Register();
    FColors = std::make_unique<TPXObjectVec>(FindPXClassID("TColorCode"), this, 2, u"ColorCode", 0);
}

TColorPalette::~TColorPalette() {
    if (FPendingUpgrades != 0)
        if (IPXProject* Project = GetProject()) {
            if ((FPendingUpgrades & 1) != 0)
                Project->RemoveObjectAfterLoadProc(PaletteUserIDsVersion, &UpgradeUserIDsProc, this);
            if ((FPendingUpgrades & 2) != 0)
                Project->RemoveObjectAfterLoadProc(PaletteChannelColorVersion, &UpgradeChannelColorProc, this);
        }
    FColors.reset();
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TColorPalette::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Palette = new TColorPalette(Parent);
    ClassInfo = Palette->GetClassInfo();
    return static_cast<TPXObject*>(Palette);
}

TColorPalettes* TColorPalette::GetPalettes() {
    for (IBlockObject* Object = GetParent(); Object != nullptr; Object = Object->GetParent())
        if (auto* List = dynamic_cast<TColorPalettes*>(Object))
            return List;
    return nullptr;
}

TColorCode* TColorPalette::FindCode(uint32_t ID) {
    IBlockObject* Found = FColors->GetByID(ID);
    return Found != nullptr ? dynamic_cast<TColorCode*>(Found) : nullptr;
}

bool TColorPalette::IsBuiltInID(uint32_t ID) noexcept {
    return FindBuiltInColor(ID) != nullptr;
}

bool TColorPalette::HasUserCodes() {
    for (uint32_t Index = 0; Index < FColors->Size(); ++Index)
        if (!IsBuiltInID(FColors->GetByIndex(Index)->GetID()))
            return true;
    return false;
}

uint32_t TColorPalette::CountUserCodes() {
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < FColors->Size(); ++Index) {
        const uint32_t ID = FColors->GetByIndex(Index)->GetID();
        Count += ID >= FirstUserColorID && ID <= LastUserColorID ? 1 : 0;
    }
    return Count;
}

uint32_t TColorPalette::FreeUserCodes() {
    const uint32_t Used = CountUserCodes();
    return Used >= MaxUserColorCodes ? 0 : MaxUserColorCodes - Used;
}

uint32_t TColorPalette::GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) {
    Valid = false;
    uint32_t Top = Lowest > 0 ? Lowest - 1 : 0;
    for (uint32_t Index = 0; Index < FColors->Size(); ++Index)
        Top = std::max(Top, FColors->GetByIndex(Index)->GetID());
    if (Top < Highest) {
        Valid = true;
        return Top + 1;
    }
    for (uint32_t ID = Lowest; ID <= Highest; ++ID) {
        if (FColors->GetByID(ID) == nullptr) {
            Valid = true;
            return ID;
        }
    }
    return 0;
}

uint32_t TColorPalette::GetPaletteHash() {
    UnicodeString Text = GetPropText(u"ExportID", nullptr, u"");
    if (Text.empty()) {
        const uint32_t Count = FColors->Size();
        for (uint32_t Index = 0; Index < Count; ++Index)
            Text += Platform::Format(u"RGB%x(%u)", Index, GetColor(Index));
    }
    return TextIdentityHash(Text);
}

bool TColorPalette::SetColor(uint32_t ID, uint32_t Colour) {
    TColorCode* Code = FindCode(ID);
    if (Code == nullptr)
        return false;
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        Vaqinfo_ns::InfoFormatter().Print(PaletteDebugLog, u"SetColor Pal(%u) Idx(%u) Val(%x) Result(%d)", GetID(), ID,
                                          Colour, 0);
    const int32_t Result = Code->SetPropValue(u"RGBValue", Colour);
    return Result >= 0 && Code->GetRGB() == Colour;
}

uint32_t TColorPalette::GetColor(uint32_t ID) {
    TColorCode* Code = FindCode(ID);
    return Code != nullptr ? Code->GetRGB() : 0;
}

TColorCode* TColorPalette::InsertCode(uint32_t ID) {
    auto* Code = new TColorCode(FColors.get());
    FColors->InsertElem(InvalidIndex, Code, false);
    Code->SetID(ID, sidQuiet);
    Code->GetItemIDProvider()->Register();
    return Code;
}

void TColorPalette::FillDefaultColors(int32_t Column, bool Overwrite) {
    TColorPalettes* List = GetPalettes();
    TColorPalette* Master = List != nullptr ? List->GetMasterPaletteObject() : nullptr;
    if (Master == nullptr || Master == this) {
        for (const TBuiltInColor& Row : BuiltInColors()) {
            const uint32_t Colour = BuiltInColorOf(Row, Column);
            TColorCode* Code = FindCode(Row.ID);
            const bool New = Code == nullptr;
            if (New) {
                Code = InsertCode(Row.ID);
                Code->SetPropValue(u"Preferred", uint32_t(Row.Preferred ? 1 : 0));
                Code->SetPropValue(u"RGBValue", Colour);
            } else if (Code->GetPropValue<bool>(u"IsFixColor")) {
                Code->SetPropValue(u"RGBValue", Colour);
            }
            if (New || Code->GetPropValue<bool>(u"IsFixName")) {
                Code->SetLabel(BuiltInColorLabel(Row.ID));
                Code->SetPropValue(u"ExportID", UnicodeString(Row.ExportID));
            }
        }
        FColors->Sort(SortByID);
        return;
    }
    TPXObjectVec* MasterColors = Master->GetColors();
    const auto Table = BuiltInColors();
    for (uint32_t Index = 0; Index < MasterColors->Size(); ++Index) {
        TColorCode* MasterCode = CodeAt(MasterColors, Index);
        if (MasterCode == nullptr)
            continue;
        // A user code has no table row: it takes the master code's colour.
        uint32_t Colour = MasterCode->GetRGB();
        if (Column != -1 && Index < Table.size())
            Colour = BuiltInColorOf(Table[Index], Column);
        TColorCode* Code = FindCode(MasterCode->GetID());
        if (Code == nullptr) {
            Code = InsertCode(MasterCode->GetID());
            Code->SetPropValue(u"RGBValue", Colour);
        } else if (Overwrite) {
            Code->SetPropValue(u"RGBValue", Colour);
        }
    }
    ResolvePaletteReferences(u"ColorScheme", this);
    FColors->Sort(SortByID);
}

void TColorPalette::ExportIDDefault() {
    if (GetPropText(u"ExportID", nullptr, u"").empty())
        SetPropValue(u"ExportID", Platform::Format(u"Color_Scheme_%u", GetID() + 1));
}

bool TColorPalette::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

void TColorPalette::AfterAdd() {
    FillDefaultColors(0, true);
    // The first scheme of a list is the master (ID 0); a later one takes the next ID of its scheme.
    TColorPalettes* List = GetPalettes();
    if (List != nullptr && List->Size() == 1) {
        SetID(0, sidQuiet);
        if (FProvider)
            FProvider->Register();
    } else if (FProvider) {
        FProvider->AssignNewID();
    }
    ExportIDDefault();
}

void TColorPalette::Clear() {
    if (FProvider)
        FProvider->ValidateReferences();
}

void TColorPalette::BeforeIO(TBlockFilter* Filter) {
    TPXXMLObject::BeforeIO(Filter);
    if (Filter != nullptr && Filter->GetState() == bfsWriting && GetID() != 0)
        ExportIDDefault();
}

void TColorPalette::AfterReadHook(TBlockFilter*) {
    ExportIDDefault();
    FColors->Sort(SortByID);
}

IItemIDProvider* TColorPalette::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

int16_t TColorPalette::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    const bool Reading = State == bfsReading;
    if (State == bfsWriting || (Reading && Filter->PeekNextBlockID() == 1)) {
        StreamValuesBlock(Filter, [this, Reading](TBlockFilter* Sub) {
            Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
            TVAQPropertyRef Ref = FindProperty(u"ExportID", false);
            if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO(); Ref.IsValid() && PropertyIO != nullptr)
                PropertyIO->DoIOProperty(Ref.Get());
            if (Reading)
                UpdateProperties();
        });
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Colors = FColors.get();
        Filter->DoIONamedBO(u"&Colors", Colors, 2);
    }
    if (Reading && Filter->GetResult() < bfrFirstError) {
        if (IPXProject* Project = GetProject()) {
            if (Filter->IsFileVersionLess(PaletteUserIDsVersion) && (FPendingUpgrades & 1) == 0 &&
                Project->AddObjectAfterLoadProc(PaletteUserIDsVersion, &UpgradeUserIDsProc, this))
                FPendingUpgrades |= 1;
            if (Filter->IsFileVersionLess(PaletteChannelColorVersion) && (FPendingUpgrades & 2) == 0 &&
                Project->AddObjectAfterLoadProc(PaletteChannelColorVersion, &UpgradeChannelColorProc, this))
                FPendingUpgrades |= 2;
        }
    }
    return Filter->GetResult();
}

void TColorPalette::UpgradeUserColorIDs() {
    FPendingUpgrades &= ~1;
    const bool Master = GetID() == 0;
    for (uint32_t ID = 32; ID <= 37; ++ID) {
        TColorCode* Code = FindCode(ID);
        if (Code == nullptr)
            continue;
        uint32_t Top = FirstUserColorID;
        for (uint32_t Index = 0; Index < FColors->Size(); ++Index)
            Top = std::max(Top, FColors->GetByIndex(Index)->GetID());
        uint32_t NewID = Top + 1;
        if (Top >= LastUserColorID) {
            NewID = LastUserColorID + 1;
            for (uint32_t Free = FirstUserColorID + 1; Free <= LastUserColorID; ++Free)
                if (FColors->GetByID(Free) == nullptr) {
                    NewID = Free;
                    break;
                }
        }
        if (NewID > LastUserColorID)
            continue;
        Code->SetID(NewID, sidNotify);
        if (Master && NewID > 36 && Code->GetPropText(u"ExportID", nullptr, u"").empty())
            Code->GenerateExportIDFor(NewID);
    }
    FillDefaultColors(0, false);
}

void TColorPalette::UpgradeChannelColor() {
    FPendingUpgrades &= ~2;
    FillDefaultColors(0, false);
    TColorCode* Code = FindCode(22);
    const TBuiltInColor* Row = FindBuiltInColor(22);
    if (Code == nullptr || Row == nullptr)
        return;
    TColorPalettes* List = GetPalettes();
    const int32_t Position = List != nullptr ? List->GetIndexOf(this) : 0;
    Code->SetPropValue(u"RGBValue", BuiltInColorOf(*Row, Position == 1 ? 1 : 0));
    Code->SetLabel(BuiltInColorLabel(22));
    Code->SetPropValue(u"ExportID", UnicodeString(u"Channel Color"));
}

int32_t TColorPalette::ImportColors(TColorPalette* Source, ITFTImportControl* Control) {
    if (Source == nullptr || Control == nullptr)
        return 1;
    struct TTagged {
        TColorCode* Code;
        uint32_t Hash;
    };
    std::vector<TTagged> Own;
    for (uint32_t Index = 0; Index < FColors->Size(); ++Index)
        if (TColorCode* Code = CodeAt(FColors.get(), Index))
            Own.push_back({Code, Code->GetColorHash()});
    std::vector<TColorCode*> Sources;
    for (uint32_t Index = 0; Index < Source->GetColors()->Size(); ++Index)
        if (TColorCode* Code = CodeAt(Source->GetColors(), Index))
            Sources.push_back(Code);
    const bool Importing = Control->GetMode() == 1;
    TColorPalettes* List = GetPalettes();
    for (TColorCode* From : Sources) {
        int32_t Resolution = ImportByHash;
        Control->SetElem(ImportKindColorCode, From);
        if (!Control->GetResolution(ImportKindColorCode, From, Resolution))
            continue;
        IPXObject* Target = nullptr;
        if (Resolution == ImportByHash) {
            const uint32_t Hash = From->GetColorHash();
            auto Found = std::find_if(Own.begin(), Own.end(), [Hash](const TTagged& T) { return T.Hash == Hash; });
            if (Found == Own.end()) {
                Resolution = ImportAdd;
            } else if (FreeUserCodes() == 0) {
                Resolution = ImportSkip;
            } else {
                Target = Found->Code;
                if (Importing)
                    SetColor(Found->Code->GetID(), From->GetRGB());
            }
        }
        if (Resolution == ImportAdd && Importing) {
            TColorCode* Added = List != nullptr ? List->AddColorCode(From->GetRGB()) : nullptr;
            if (Added == nullptr) {
                Resolution = ImportSkip;
            } else {
                Added->SetLabel(From->GetLabelObject()->GetText());
                Added->SetPropValue(u"FunctionTag", From->GetPropText(u"FunctionTag", nullptr, u""));
                Target = Added;
            }
        } else if (Resolution == ImportByID) {
            Target = FindCode(From->GetID());
            if (Target == nullptr)
                Resolution = ImportAdd;
        }
        Control->SetResult(ImportKindColorCode, From, Resolution, Target);
    }
    FColors->Sort(SortByID);
    return 1;
}

// ---- TColorPalettes ----

TColorPalettes::TColorPalettes(IBlockObject* Parent, uint32_t ID, const char16_t* ElementName)
    : TPXObjectVec(FindPXClassID("TColorPalette"), Parent, ID, ElementName, 0) {
    SetClassInfo(FindPXClassID("TColorPalettes"));
}

IVAQClass* TColorPalettes::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* List = new TColorPalettes(Parent);
    ClassInfo = List->GetClassInfo();
    return static_cast<TPXObjectVec*>(List);
}

TColorPalette* TColorPalettes::GetMasterPaletteObject() {
    IBlockObject* Found = GetByID(0);
    return Found != nullptr ? dynamic_cast<TColorPalette*>(Found) : nullptr;
}

TColorPalette* TColorPalettes::GetPaletteAt(uint32_t Index) {
    return Index < Size() ? dynamic_cast<TColorPalette*>(GetByIndex(Index)) : nullptr;
}

void TColorPalettes::CreateDefaults() {
    if (Size() != 0)
        return;
    Resize(2);
    TColorPalette* Bright = GetPaletteAt(0);
    TColorPalette* Dark = GetPaletteAt(1);
    if (Bright != nullptr)
        Bright->SetLabel(u"VAQ Bright");
    if (Dark != nullptr) {
        Dark->FillDefaultColors(1, true);
        Dark->SetLabel(u"VAQ Dark");
    }
    RelinkColorRefs(Bright != nullptr ? Bright->GetItemIDProvider() : nullptr);
}

void TColorPalettes::RelinkColorRefs(IItemIDProvider* Palette) {
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Color Palette");
    if (Palette == nullptr || (Schema != nullptr && Palette->GetID() == Schema->SpecialID))
        Palette = nullptr;
    if (Palette == nullptr)
        if (TColorPalette* Master = GetMasterPaletteObject())
            Palette = Master->GetItemIDProvider();
    FLinked = Palette;
}

TColorCode* TColorPalettes::AddColorCode(uint32_t Colour) {
    TColorPalette* Master = GetMasterPaletteObject();
    if (Master == nullptr || Master->FreeUserCodes() == 0)
        return nullptr;
    bool Valid = false;
    const uint32_t ID = Master->GetNextFreeColorCode(FirstUserColorID, LastUserColorID, Valid);
    if (!Valid || ID < FirstUserColorID || ID > LastUserColorID)
        return nullptr;
    for (uint32_t Index = 0; Index < Size(); ++Index) {
        TColorPalette* Palette = GetPaletteAt(Index);
        if (Palette == nullptr || Palette->FindCode(ID) != nullptr)
            continue;
        IBlockObject* Added = Palette->GetColors()->Add(InvalidIndex);
        auto* Code = Added != nullptr ? dynamic_cast<TColorCode*>(Added) : nullptr;
        if (Code == nullptr)
            continue;
        // Every scheme holds the same user codes, so each generator answers the master's ID.
        if (Code->GetID() != ID)
            Code->SetID(ID, sidNotify);
        Palette->SetColor(ID, Colour);
    }
    TPXObjectVec* Colors = Master->GetColors();
    return Colors->Size() != 0 ? dynamic_cast<TColorCode*>(Colors->GetByIndex(Colors->Size() - 1)) : nullptr;
}

int32_t TColorPalettes::DeleteColorCode(uint32_t ID) {
    for (uint32_t Index = 0; Index < Size(); ++Index)
        if (TColorPalette* Palette = GetPaletteAt(Index))
            if (TColorCode* Code = Palette->FindCode(ID))
                Palette->GetColors()->Delete(static_cast<IBlockObject*>(Code));
    return 1;
}

int32_t TColorPalettes::ImportPalettes(TColorPalettes* Source, ITFTImportControl* Control) {
    if (Source != nullptr && Control != nullptr) {
        struct TTagged {
            TColorPalette* Palette;
            uint32_t Hash;
        };
        std::vector<TTagged> Own;
        for (uint32_t Index = 0; Index < Size(); ++Index)
            if (TColorPalette* Palette = GetPaletteAt(Index))
                Own.push_back({Palette, Palette->GetPaletteHash()});
        std::vector<TColorPalette*> Sources;
        for (uint32_t Index = 0; Index < Source->Size(); ++Index)
            if (TColorPalette* Palette = Source->GetPaletteAt(Index))
                Sources.push_back(Palette);
        const bool Importing = Control->GetMode() == 1;
        for (TColorPalette* From : Sources) {
            int32_t Resolution = ImportAdd;
            if (!Control->GetResolution(ImportKindColorScheme, From, Resolution))
                continue;
            TColorPalette* Target = nullptr;
            if (Resolution == ImportByHash) {
                const uint32_t Hash = From->GetPaletteHash();
                auto Found = std::find_if(Own.begin(), Own.end(), [Hash](const TTagged& T) { return T.Hash == Hash; });
                if (Found != Own.end()) {
                    Target = Found->Palette;
                    Target->ImportColors(From, Control);
                } else if (!Importing) {
                    Resolution = ImportAdd;
                } else if ((Target = GetMasterPaletteObject()) != nullptr) {
                    Target->ImportColors(From, Control);
                }
            } else if (Resolution == ImportAdd && Importing) {
                IBlockObject* Added = Add(InvalidIndex);
                Target = Added != nullptr ? dynamic_cast<TColorPalette*>(Added) : nullptr;
                if (Target == nullptr) {
                    Resolution = ImportSkip;
                } else {
                    Target->SetLabel(From->GetOwnLabel().GetText());
                    Target->SetPropValue(u"ExportID", From->GetPropText(u"ExportID", nullptr, u""));
                    Target->ImportColors(From, Control);
                }
            } else if (Resolution == ImportByID) {
                IBlockObject* Same = GetByID(From->GetID());
                Target = Same != nullptr ? dynamic_cast<TColorPalette*>(Same) : nullptr;
                if (Target == nullptr)
                    Resolution = ImportAdd;
            }
            Control->SetResult(ImportKindColorScheme, From, Resolution, Target);
        }
    }
    ResolvePaletteReferences(u"Palettes", this);
    TColorPalette* Master = GetMasterPaletteObject();
    RelinkColorRefs(Master != nullptr ? Master->GetItemIDProvider() : nullptr);
    return 1;
}

std::vector<UnicodeString> TColorPalettes::DumpPaletteLines() {
    std::vector<TColorPalette*> Palettes;
    uint32_t Longest = 0;
    for (uint32_t Index = 0; Index < Size(); ++Index)
        if (TColorPalette* Palette = GetPaletteAt(Index)) {
            Palettes.push_back(Palette);
            Longest = std::max(Longest, Palette->GetColors()->Size());
        }
    std::vector<UnicodeString> Lines;
    for (uint32_t Position = 0; Position < Longest; ++Position) {
        UnicodeString Line = Platform::Format(u"#%02d - ", int32_t(Position + 1));
        for (TColorPalette* Palette : Palettes) {
            TColorCode* Code = CodeAt(Palette->GetColors(), Position);
            if (Code == nullptr)
                continue;
            if (Palette->GetID() == 0)
                Line += Platform::Format(u"%s - ", Code->GetLabelObject()->GetText());
            Line += Platform::Format(u"ID(%d) - ", int32_t(Code->GetID()));
        }
        Lines.push_back(Line);
    }
    return Lines;
}

void TColorPalettes::DumpPalettes() {
    for (const UnicodeString& Line : DumpPaletteLines())
        Platform::OutputDebugString(Line);
}

} // namespace Pxd_ns
