// Font definitions: the built-in set, the identity hash, the font object and the repair and import of a font list.
#include "VAQPXData/Global/FontInfo.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FontWarningLog = 0x2003;

// The built-in fonts exactly as devices know them; the face text takes part in every hash.
constexpr TBuiltInFont FontRows[] = {
    {1, u"TFT 6Pt", 10, 120, u"Arial", 0, 0, 1},         {2, u"TFT 7Pt", 12, 120, u"Arial", 0, 0, 1},
    {3, u"TFT 9Pt", 15, 120, u"Arial", 0, 0, 1},         {4, u"TFT 10Pt", 18, 120, u"Arial", 0, 0, 1},
    {5, u"TFT 11Pt", 19, 120, u"Arial", 0, 0, 1},        {6, u"TFT 14Pt", 24, 120, u"Arial", 0, 0, 1},
    {7, u"TFT 21Pt", 36, 120, u"Arial", 0, 0, 1},        {8, u"TFT 30Pt", 50, 120, u"Arial", 0, 0, 1},
    {9, u"Cons. Small Key", 7, 72, u"Arial", 0, 0, 3},   {10, u"Cons. Big Key", 9, 72, u"Arial", 0, 0, 3},
    {11, u"Cons. Fader Key", 11, 72, u"Arial", 0, 0, 3}, {12, u"TFT 60Pt", 100, 120, u"Arial", 0, 0, 1},
    {13, u"TFT 90Pt", 150, 120, u"Arial", 0, 0, 1},
};

constexpr uint32_t BuiltInFontCount = std::size(FontRows);

TFontInfo* FontAt(TPXObjectVec* Fonts, uint32_t Index) {
    return Index < Fonts->Size() ? dynamic_cast<TFontInfo*>(Fonts->GetByIndex(Index)) : nullptr;
}

TFontInfo* FontByID(TPXObjectVec* Fonts, uint32_t ID) {
    IBlockObject* Found = Fonts->GetByID(ID);
    return Found != nullptr ? dynamic_cast<TFontInfo*>(Found) : nullptr;
}

UnicodeString ShownLabel(TFontInfo* Font) {
    return Font->GetLabel();
}

void Warn(const char16_t* Text) {
    Vaqinfo_ns::InfoFormatter().Print(FontWarningLog, u"%s", Text);
}

// Gives the font a new id: its block ID changes and the references registered for it follow.
void MoveFont(TFontInfo* Font, uint32_t ID) {
    if (TItemIDProvider* Provider = Font->GetProvider())
        Provider->SetID(ID);
    if (Font->GetID() != ID)
        Font->SetID(ID, sidNotify);
}

// The id of the range 20 to 236 the list gives: above the highest id (at least 20) while that is below 236,
// otherwise the lowest free one; 0 when the range is full.
uint32_t MovedFontID(TPXObjectVec* Fonts) {
    uint32_t Highest = 0;
    std::vector<bool> Used(LastMovedFontID + 1, false);
    for (uint32_t Index = 0; Index < Fonts->Size(); ++Index) {
        const uint32_t ID = Fonts->GetByIndex(Index)->GetID();
        if (ID <= LastMovedFontID) {
            Used[ID] = true;
            Highest = std::max(Highest, ID);
        }
    }
    if (Highest < LastMovedFontID)
        return std::max(Highest + 1, FirstMovedFontID);
    for (uint32_t ID = FirstMovedFontID; ID <= LastMovedFontID; ++ID)
        if (!Used[ID])
            return ID;
    return 0;
}

// A user font found where a built-in font belongs: moved into 20 to 236, or deleted when the list is full.
void MoveUserFontAway(TPXObjectVec* Fonts, TFontInfo* Font, uint32_t N, uint32_t MaxFonts) {
    const uint32_t Moved = MovedFontID(Fonts);
    if (Fonts->Size() + BuiltInFontCount - (N - 1) >= MaxFonts || Moved == 0) {
        Warn(u"TGlobalData::InitFonts -> To many user fonts in project, delete user font!");
        Fonts->Delete(static_cast<IBlockObject*>(Font));
        return;
    }
    MoveFont(Font, Moved);
}

} // namespace

std::span<const TBuiltInFont> BuiltInFonts() {
    return FontRows;
}

uint32_t BuiltInFontPoints(const TBuiltInFont& Font) noexcept {
    return static_cast<uint32_t>(static_cast<double>(Font.PixelHeight) * 1.0 * 72.0 / static_cast<double>(Font.Dpi));
}

uint32_t MakeFontHash(uint32_t Points, std::u16string_view Face, uint32_t Bold, uint32_t Italic, uint32_t Flags) {
    return TextIdentityHash(Platform::Format(u"%u_%s_%u_%u_%u", Points, UnicodeString(Face), Bold, Italic, Flags));
}

// ---- TFontInfo ----

TFontInfo::TFontInfo(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"CLASS_PX5_FONT", false, 0) {
    SetClassInfo(FindPXClassID("TFontInfo"));
    // The label is the object's own label; the face is stored data and may be empty.
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"Type", PXSharedTypes().Text30),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    IPXProject* Project = GetProject();
    auto* Space = Parent != nullptr ? dynamic_cast<IIDSpace*>(Parent) : nullptr;
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, FindNamedIDScheme(u"Font Type"),
                      Space, true);
    // Read objects answer for their id as soon as they exist.
    FProvider->Register();
}

TFontInfo::~TFontInfo() {
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TFontInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Font = new TFontInfo(Parent);
    ClassInfo = Font->GetClassInfo();
    return static_cast<TPXObject*>(Font);
}

int32_t TFontInfo::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TFontInfo*>(Source) : nullptr;
    if (Other == nullptr)
        return 0;
    TObjectsList Names;
    Names.FromCommaText(u"Label,Points,Type,__fontoptions,Flags");
    int32_t Copied = 0;
    auto CopyOne = [this, Other, &Copied](const UnicodeString& Name) {
        TVAQPropertyData Value;
        if (Other->GetPropData(Name, Value) && WritePropValue(Name, Value) >= 0)
            ++Copied;
    };
    for (const TListObject& Entry : Names) {
        const UnicodeString& Name = Entry.GetName();
        if (Other->HasProperty(Name)) {
            CopyOne(Name);
            continue;
        }
        // A group of the XML class is copied as a whole.
        TObjectsList Members;
        Other->ListDynaProps(Members, Name);
        for (const TListObject& Member : Members)
            CopyOne(Member.GetName());
    }
    return Copied;
}

bool TFontInfo::ListSearchProps(TObjectsList& List) {
    List.FromCommaText(u"Label");
    return true;
}

bool TFontInfo::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

void TFontInfo::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
}

void TFontInfo::Clear() {
    if (FProvider)
        FProvider->ValidateReferences();
}

IItemIDProvider* TFontInfo::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

uint32_t TFontInfo::GetFontHash() {
    return MakeFontHash(GetPropValue<uint32_t>(u"Points"), GetPropText(u"Type", nullptr, u""),
                        GetPropValue<uint32_t>(u"fontbold"), GetPropValue<uint32_t>(u"fontitalic"),
                        GetPropValue<uint32_t>(u"Flags"));
}

// ---- the font list ----

void InitFontList(TPXObjectVec* Fonts, uint32_t MaxFonts) {
    if (Fonts == nullptr)
        return;
    if (MaxFonts == 0)
        MaxFonts = FontTypeCapacity;
    // Without the font class of the hardware definitions fonts have no contents to compare: the list keeps what it
    // holds, and only missing built-in ids are made, with their labels.
    if (!TFontInfo(nullptr).HasProperty(u"Points", false)) {
        for (const TBuiltInFont& Row : FontRows) {
            if (Fonts->GetByID(Row.ID) != nullptr)
                continue;
            auto* Font = new TFontInfo(Fonts);
            Fonts->InsertElem(InvalidIndex, Font, false);
            Font->SetID(Row.ID, sidQuiet);
            Font->GetProvider()->Register();
            Font->GetOwnLabel().SetText(Row.Label);
        }
        return;
    }
    std::unordered_map<uint32_t, uint32_t> Existing;
    std::unordered_map<uint32_t, uint32_t> Defaults;
    std::map<uint32_t, uint32_t> Moved;

    // Phase 1: a later font equal to an earlier one is merged into it.
    for (uint32_t Index = 0; Index < Fonts->Size();) {
        TFontInfo* Font = FontAt(Fonts, Index);
        if (Font == nullptr) {
            ++Index;
            continue;
        }
        const uint32_t Hash = Font->GetFontHash();
        auto [It, New] = Existing.emplace(Hash, Font->GetID());
        if (New) {
            ++Index;
            continue;
        }
        TFontInfo* First = FontByID(Fonts, It->second);
        Vaqinfo_ns::InfoFormatter().Print(FontWarningLog,
                                          u"TGlobalData::InitFonts -> Equal fonts found! Font-A: %s; Font-B: %s",
                                          First != nullptr ? ShownLabel(First) : UnicodeString(), ShownLabel(Font));
        if (TItemIDProvider* Provider = Font->GetProvider())
            Provider->MoveReferences(It->second);
        Fonts->Delete(static_cast<IBlockObject*>(Font));
    }
    std::vector<uint32_t> RowHash(BuiltInFontCount + 1, 0);
    for (const TBuiltInFont& Row : FontRows) {
        RowHash[Row.ID] = MakeFontHash(BuiltInFontPoints(Row), Row.Face, Row.Bold, Row.Italic, Row.Flags);
        if (!Defaults.emplace(RowHash[Row.ID], Row.ID).second)
            Vaqinfo_ns::InfoFormatter().Print(
                FontWarningLog, u"TGlobalData::InitFonts -> Equal Default-fonts found! Font-A: %s; Font-B: %s",
                UnicodeString(FontRows[Defaults[RowHash[Row.ID]] - 1].Label), UnicodeString(Row.Label));
    }

    // Phase 2: each built-in font at its id. Temporary ids are taken where no font sits.
    uint32_t NextTemporary = FirstTemporaryFontID;
    auto TakeTemporary = [&]() {
        while (Fonts->GetByID(NextTemporary) != nullptr)
            ++NextTemporary;
        return NextTemporary++;
    };
    for (const TBuiltInFont& Row : FontRows) {
        const uint32_t N = Row.ID;
        TFontInfo* Font = FontByID(Fonts, N);
        if (Moved.count(N) != 0) {
            // Built-in font N waits at a temporary id; whatever sits at N now makes room.
            if (Font != nullptr) {
                auto Default = Defaults.find(Font->GetFontHash());
                if (Default != Defaults.end() && Moved.count(Default->second) == 0) {
                    Moved[Default->second] = TakeTemporary();
                    MoveFont(Font, Moved[Default->second]);
                } else {
                    MoveUserFontAway(Fonts, Font, N, MaxFonts);
                }
            }
            continue;
        }
        if (Font != nullptr && Font->GetFontHash() != RowHash[N]) {
            auto Default = Defaults.find(Font->GetFontHash());
            if (Default != Defaults.end()) {
                Moved[Default->second] = TakeTemporary();
                MoveFont(Font, Moved[Default->second]);
            } else {
                MoveUserFontAway(Fonts, Font, N, MaxFonts);
            }
            Font = nullptr;
        }
        if (auto Known = Existing.find(RowHash[N]); Known != Existing.end() && Known->second != N) {
            if (TFontInfo* Other = FontByID(Fonts, Known->second);
                Other != nullptr && Other->GetFontHash() == RowHash[N]) {
                Font = Other;
                MoveFont(Font, N);
            }
        }
        if (Font == nullptr) {
            Font = new TFontInfo(Fonts);
            Fonts->InsertElem(InvalidIndex, Font, false);
            Font->SetID(N, sidQuiet);
            if (TItemIDProvider* Provider = Font->GetProvider())
                Provider->Register();
            Font->SetPropValue(u"Points", BuiltInFontPoints(Row));
            Font->SetPropValue(u"Type", UnicodeString(Row.Face));
            Font->SetPropValue(u"fontbold", Row.Bold);
            Font->SetPropValue(u"fontitalic", Row.Italic);
            Font->SetPropValue(u"Flags", Row.Flags);
        }
        Font->SetLabel(Row.Label);
    }

    // Phase 3: the built-in fonts back from their temporary ids.
    for (const auto& [ID, Temporary] : Moved) {
        if (TFontInfo* Font = FontByID(Fonts, Temporary)) {
            MoveFont(Font, ID);
            Font->SetLabel(FontRows[ID - 1].Label);
        }
    }
}

void ImportFontList(TPXObjectVec* Fonts, TPXObjectVec* Source, IImportMapping* Mapping, uint32_t MaxFonts) {
    if (Fonts != nullptr && Source != nullptr && Mapping != nullptr) {
        if (MaxFonts == 0)
            MaxFonts = FontTypeCapacity;
        struct TTagged {
            TFontInfo* Font;
            uint32_t Hash;
        };
        std::vector<TTagged> Own;
        for (uint32_t Index = 0; Index < Fonts->Size(); ++Index)
            if (TFontInfo* Font = FontAt(Fonts, Index))
                Own.push_back({Font, Font->GetFontHash()});
        std::vector<TFontInfo*> Sources;
        for (uint32_t Index = 0; Index < Source->Size(); ++Index)
            if (TFontInfo* Font = FontAt(Source, Index))
                Sources.push_back(Font);
        uint32_t Added = 0;
        for (TFontInfo* From : Sources) {
            const uint32_t Key = From->GetID();
            int32_t Action = 2;
            if (!Mapping->Query(ImportKindFont, Key, Action))
                continue;
            TFontInfo* Target = nullptr;
            // The limit counts the fonts added by this import too.
            const bool Room = Own.size() + Added < MaxFonts;
            if (Action == 3) {
                const uint32_t Hash = From->GetFontHash();
                auto Found = std::find_if(Own.begin(), Own.end(), [Hash](const TTagged& T) { return T.Hash == Hash; });
                if (Found != Own.end())
                    Target = Found->Font;
                else
                    Action = Room ? 2 : 0;
            } else if (Action == 2 && !Room) {
                Action = 0;
            }
            if (Action == 2 && Target == nullptr && Mapping->Mode() == 1) {
                IBlockObject* New = Fonts->Add(InvalidIndex);
                Target = New != nullptr ? dynamic_cast<TFontInfo*>(New) : nullptr;
                if (Target != nullptr) {
                    Target->CopyPropertiesFrom(From);
                    ++Added;
                } else {
                    Action = 0;
                }
            } else if (Action == 4) {
                auto Found =
                    std::find_if(Own.begin(), Own.end(), [Key](const TTagged& T) { return T.Font->GetID() == Key; });
                if (Found != Own.end())
                    Target = Found->Font;
                else
                    Action = 2;
            }
            Mapping->Result(ImportKindFont, Key, Action, Target);
        }
    }
    if (Fonts != nullptr)
        if (IPXModelPasses* Passes = GetModelPasses())
            Passes->ResolveReferences(u"Fonts", Fonts);
}

} // namespace Pxd_ns
