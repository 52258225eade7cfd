// The key face record: label lines, picture ownership, and the shape, font and label read from records and keys.
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "Platform/Graphics.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Pxd_ns {

int32_t KeyRound(double Value) noexcept {
    if (std::isnan(Value))
        return 0;
    const double Rounded = std::round(Value);
    if (Rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (Rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(Rounded);
}

// ---- TKeyText

void TKeyText::Assign(std::u16string_view Text, char16_t Separator) {
    FBuffer.fill(0);
    FStarts.fill(0);
    FLengths.fill(0);
    FCount = 0;
    FLength = static_cast<uint32_t>(std::min<size_t>(Text.size(), 0xFFFFFFFEu)) + 1;
    if (Text.empty())
        return;
    size_t Taken = std::min<size_t>(Text.size(), BufferSize - 1);
    // A cut between the two halves of a surrogate pair would leave half a character: cut before the pair.
    if (Taken < Text.size() && Taken > 0 && Text[Taken - 1] >= 0xD800 && Text[Taken - 1] <= 0xDBFF &&
        Text[Taken] >= 0xDC00 && Text[Taken] <= 0xDFFF)
        --Taken;
    FCount = 1;
    for (size_t I = 0; I < Taken; ++I) {
        if (Text[I] == Separator && FCount < MaxLines) {
            // The separator becomes the terminator of the line before.
            FStarts[FCount] = static_cast<uint8_t>(I + 1);
            ++FCount;
            continue;
        }
        FBuffer[I] = Text[I];
        ++FLengths[FCount - 1];
    }
}

std::u16string_view TKeyText::Line(uint32_t Index) const noexcept {
    if (Index >= FCount)
        return {};
    return std::u16string_view(FBuffer.data() + FStarts[Index], FLengths[Index]);
}

// ---- TKeyBitmaps

TKeyBitmaps& TKeyBitmaps::operator=(const TKeyBitmaps& Other) {
    if (this == &Other)
        return *this;
    Hwinfo_ns::THWPictureRef Picture = Other.FPicture;
    if (Picture && Other.FOwned) {
        // An owned picture is cloned whole; the copy owns the clone.
        auto Clone = std::make_shared<Platform::TBitmap>();
        Clone->SetSize(Picture->Width(), Picture->Height());
        for (int32_t Y = 0; Y < Picture->Height(); ++Y)
            std::copy_n(Picture->ScanLine(Y), Picture->Width(), Clone->ScanLine(Y));
        Picture = std::move(Clone);
    }
    SetPicture(nullptr, false);
    Source = Other.Source;
    FPicture = std::move(Picture);
    FOwned = Other.FOwned;
    if (FPicture && !FOwned)
        TakeSourceRef();
    return *this;
}

void TKeyBitmaps::SetPicture(Hwinfo_ns::THWPictureRef Picture, bool Owned) {
    if (FPicture && !FOwned)
        ReleaseSourceRef();
    FPicture = std::move(Picture);
    FOwned = FPicture && Owned;
}

void TKeyBitmaps::TakeSourceRef() {
    if (Source.Kind == 1 && Source.Provider != nullptr)
        Source.Provider->AddPictureRef(Source.Name);
}

void TKeyBitmaps::ReleaseSourceRef() {
    if (Source.Kind == 1 && Source.Provider != nullptr)
        Source.Provider->ReleasePictureRef(Source.Name);
}

// ---- reading the shape

Bo_ns::IVAQPropertyManager* FindKeyTypeRecord(Hwinfo_ns::IHWInfoDB* Database, uint32_t KeyType) {
    Bo_ns::TItemRegister* Register = Database != nullptr ? Database->GetItemRegister() : nullptr;
    if (Register == nullptr)
        return nullptr;
    const unsigned Type = KeyType;
    Bo_ns::IItemIDProvider* Item = Register->FindProviderIDByType(u"VAQ_HW_KEYTYPE", &Type);
    Bo_ns::IBlockObject* Owner = Item != nullptr ? Item->GetOwner() : nullptr;
    return Owner != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Owner) : nullptr;
}

bool ReadKeyTypeShape(Bo_ns::IVAQPropertyManager* KeyType, TKeyDrawInfo& Info) {
    if (KeyType == nullptr)
        return false;
    Info.Width = static_cast<float>(KeyType->GetPropValue<int32_t>(u"PKWidth"));
    Info.Height = static_cast<float>(KeyType->GetPropValue<int32_t>(u"PKHeight"));
    Info.InnerWidth = static_cast<float>(KeyType->GetPropValue<int32_t>(u"PKInnerWidth"));
    Info.InnerHeight = static_cast<float>(KeyType->GetPropValue<int32_t>(u"PKInnerHeight"));
    Info.Flags = KeyType->HasProperty(u"FLags") ? KeyType->GetPropValue<uint32_t>(u"Flags") : 0;
    Info.BorderSize = 8.0f;
    return true;
}

namespace {

// The number a property declaration gives as its value: decimal, 0x hexadecimal or a define ("$NAME"); 0 else.
int32_t DeclaredNumber(Hwinfo_ns::IHWInfoDB* Database, Bo_ns::IVAQPropertyManager* Declaration) {
    const UnicodeString Text = Declaration->GetPropText(u"Value", nullptr, u"");
    if (!Text.empty() && Text[0] == u'$') {
        const Hwinfo_ns::TKindedValue Value =
            Database->GetDefineByName(UnicodeString(std::u16string_view(Text).substr(1)));
        return Value.IsValid() ? static_cast<int32_t>(Value.Value) : 0;
    }
    const std::string Digits = AnsiString::FromUnicode(Text);
    char* End = nullptr;
    const long long Value = std::strtoll(Digits.c_str(), &End, 0);
    if (End == Digits.c_str() || *End != 0 || Value < std::numeric_limits<int32_t>::min() ||
        Value > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(Value & 0xFFFFFFFF));
}

// The shape as the class of the key type declares it: the class named by the type's value among the "KeyTypes"
// defines of the database's active data set. The hardware database itself keeps no records of key types (a project
// makes them from these classes).
bool ReadDeclaredKeyTypeShape(Hwinfo_ns::IHWInfoDB* Database, uint32_t KeyType, TKeyDrawInfo& Info) {
    Hwinfo_ns::THWInfoDBQueries Queries(Database);
    Hwinfo_ns::THWInfoRoot* Set = Database != nullptr ? Queries.GetActiveSet() : nullptr;
    Hwinfo_ns::IHWDefines* Defines = Set != nullptr ? Set->GetDefines() : nullptr;
    if (Defines == nullptr || !Defines->IsValueInNamespace(u"KeyTypes", KeyType))
        return false;
    // The define's name comes with its namespace ("KEYTYPES.KT_LIT"); the class is named without it.
    const UnicodeString Name = Defines->GetValueName(u"KeyTypes", KeyType);
    const size_t Dot = Name.rfind(u'.');
    Bo_ns::IXMLClass* Class = Queries.GetXMLClass(
        Dot == UnicodeString::npos ? Name : UnicodeString(std::u16string_view(Name).substr(Dot + 1)));
    if (Class == nullptr)
        return false;
    const auto Number = [&](const char16_t* Name) {
        Bo_ns::IVAQPropertyManager* Declaration = Class->FindPropertyDef(Name);
        return Declaration != nullptr ? DeclaredNumber(Database, Declaration) : 0;
    };
    Info.Width = static_cast<float>(Number(u"PKWidth"));
    Info.Height = static_cast<float>(Number(u"PKHeight"));
    Info.InnerWidth = static_cast<float>(Number(u"PKInnerWidth"));
    Info.InnerHeight = static_cast<float>(Number(u"PKInnerHeight"));
    Info.Flags = static_cast<uint32_t>(Number(u"FLags"));
    Info.BorderSize = 8.0f;
    return true;
}

} // namespace

bool ReadKeyTypeShape(Hwinfo_ns::IHWInfo* KeyRecord, TKeyDrawInfo& Info) {
    Bo_ns::IVAQPropertyManager* Record = KeyRecord != nullptr ? KeyRecord->GetPropertyManagerIntf() : nullptr;
    if (Record == nullptr)
        return false;
    Hwinfo_ns::IHWInfoDB* Database = KeyRecord->GetHWInfoDB();
    const uint32_t KeyType = Record->GetPropValue<uint32_t>(u"Type");
    if (ReadKeyTypeShape(FindKeyTypeRecord(Database, KeyType), Info))
        return true;
    return ReadDeclaredKeyTypeShape(Database, KeyType, Info);
}

bool ReadKeyTypeShape(IKey* Key, TKeyDrawInfo& Info) {
    Bo_ns::IBlockObject* Record = Key != nullptr ? Key->GetKeyTypeRecord() : nullptr;
    if (!ReadKeyTypeShape(Record != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Record) : nullptr, Info))
        return false;
    Info.Extra = 8;
    return true;
}

bool ReadKeyFontOptions(IPXObject* Object, TKeyDrawInfo& Info, std::u16string_view Name) {
    Bo_ns::IItemIDProvider* Target = Object != nullptr ? Object->GetItemIDRef(Name) : nullptr;
    Bo_ns::IVAQPropertyManager* Font = Target != nullptr ? Target->GetOwnerPropertyManager() : nullptr;
    if (Font == nullptr)
        return false;
    Info.FontSize = Font->GetPropValue<uint32_t>(u"Points");
    Info.FontStyle = (Font->GetPropValue<uint32_t>(u"FontBold") != 0 ? 1u : 0u) |
                     (Font->GetPropValue<uint32_t>(u"FontItalic") != 0 ? 2u : 0u);
    return true;
}

void ReadKeyLabel(Bo_ns::IVAQPropertyManager* Object, TKeyText& Text) {
    const UnicodeString Label = Object != nullptr ? Object->GetPropText(u"Label", nullptr, u"") : UnicodeString();
    Text.Assign(std::u16string_view(Label), u'\\');
}

} // namespace Pxd_ns
