// TKey: its colour, label and logic entries, kept in step: every colour and every label owns one logic entry, the
// logic entries of the colours first, then those of the labels.
#include "VAQPXData/Keys/Key.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The colour of the built-in table a colour index without colour code shows.
constexpr uint32_t NoCodeColor = 0xFFDDDDDD;
constexpr uint32_t MaxColors = 5;
constexpr uint32_t MaxLabels = 10;

// The properties of an entry's value object (a colour reference), or null.
IVAQPropertyManager* ValueProperties(const TVAQPropertyRef& Entry) {
    TVAQPropertyData Value;
    if (!Entry.IsValid() || !Entry->ReadValue(Value, false))
        return nullptr;
    IVAQClass* Object = Value.AsObject();
    return Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
}

TLogicID* LogicOf(const TVAQPropertyRef& Entry) {
    TVAQPropertyData Value;
    if (!Entry.IsValid() || !Entry->ReadValue(Value, false))
        return nullptr;
    IVAQClass* Object = Value.AsObject();
    return Object != nullptr ? dynamic_cast<TLogicID*>(Object) : nullptr;
}

// Whether the direction shifts up (bit 7 clear) or down.
bool ShiftsUp(uint8_t Direction) {
    return (Direction & 0x80u) == 0;
}

} // namespace

// ---- counting and reading

uint32_t TKey::GroupCount(uint16_t Group) {
    const int32_t Count = GetDynaPropCount(Group);
    return Count > 0 ? static_cast<uint32_t>(Count) : 0;
}

TVAQPropertyRef TKey::GroupEntry(uint16_t Group, uint32_t Entry) {
    if (Entry >= GroupCount(Group))
        return {};
    return GetDynaPropByOrder(Entry, Group);
}

uint32_t TKey::GetColorCount() {
    const int32_t Count = GetDynaPropCount(std::u16string_view(u"colors"));
    return Count > 0 ? static_cast<uint32_t>(Count) : 0;
}

uint32_t TKey::GetLabelCount() {
    const int32_t Count = GetDynaPropCount(std::u16string_view(u"labels"));
    return Count > 0 ? static_cast<uint32_t>(Count) : 0;
}

uint32_t TKey::GetLogicEntryCount() {
    return GroupCount(LogicGroup);
}

uint32_t TKey::GetColor(uint32_t Entry) {
    uint32_t Color = 0;
    bool Flash = false;
    GetColorEntry(Entry, Color, Flash);
    return Color;
}

bool TKey::GetColorEntry(uint32_t Entry, uint32_t& Color, bool& Flash) {
    Color = 0;
    Flash = false;
    if (IVAQPropertyManager* Reference = ValueProperties(GroupEntry(ColorGroup, Entry))) {
        Color = Reference->GetPropValue<uint8_t>(u"__color_idx");
        Flash = Reference->GetPropValue<uint8_t>(u"flash") != 0;
    }
    return true;
}

uint32_t TKey::GetColorRGB(uint32_t Entry) {
    const uint32_t Index = GetColor(Entry);
    // The colour code of that ID in the palette with ID 0.
    IItemRegister* Register = GetItemRegister();
    const unsigned Value = Index;
    IItemIDProvider* Code = Register != nullptr ? Register->FindProviderIDByType(u"PX5_COLORCODE", &Value) : nullptr;
    IBlockObject* Owner = Code != nullptr ? Code->GetOwner() : nullptr;
    IBlockObject* List = Owner != nullptr ? Owner->GetParent() : nullptr;
    IBlockObject* Palette = List != nullptr ? List->GetParent() : nullptr;
    auto* Properties = Owner != nullptr ? dynamic_cast<IVAQPropertyManager*>(Owner) : nullptr;
    if (Palette != nullptr && Palette->GetID() == 0 && Properties != nullptr &&
        Properties->HasProperty(u"RGBValue", false))
        return Properties->GetPropValue<uint32_t>(u"RGBValue");
    return Vaqpaint_ns::GetPaletteColor(0, NoCodeColor);
}

bool TKey::SwapColorEntry(uint32_t Entry, uint32_t& Color, bool& Flash) {
    uint32_t OldColor = 0;
    bool OldFlash = false;
    GetColorEntry(Entry, OldColor, OldFlash);
    bool Result = true;
    IVAQPropertyManager* Reference = ValueProperties(GroupEntry(ColorGroup, Entry));
    IItemRegister* Register = GetItemRegister();
    const unsigned Value = Color;
    // Only an index that names a colour code is written.
    if (Reference != nullptr && Register != nullptr &&
        Register->FindProviderIDByType(u"PX5_COLORCODE", &Value) != nullptr) {
        Result = WrittenOrSame(*Reference, u"__color_idx", OldColor, Color) && Result;
        Result = WrittenOrSame(*Reference, u"flash", OldFlash ? 1u : 0u, Flash ? 1u : 0u) && Result;
    }
    Color = OldColor;
    Flash = OldFlash;
    return Result;
}

bool TKey::WrittenOrSame(IVAQPropertyManager& Properties, std::u16string_view Name, uint32_t Old, uint32_t New) {
    // A value that stays as it is needs no write.
    if (Old == New)
        return true;
    return Properties.SetPropValue(Name, static_cast<uint8_t>(New)) == 1;
}

bool TKey::GetLabelEntryText(uint32_t Entry, UnicodeString& Text) {
    TVAQPropertyRef Ref = GroupEntry(LabelGroup, Entry);
    TVAQPropertyData Value;
    Text = Ref.IsValid() && Ref->ReadValue(Value, false) ? Value.AsString() : UnicodeString();
    return Ref.IsValid();
}

bool TKey::SwapLabelEntry(uint32_t Entry, UnicodeString& Text) {
    UnicodeString Old;
    GetLabelEntryText(Entry, Old);
    TVAQPropertyRef Ref = GroupEntry(LabelGroup, Entry);
    bool Result = true;
    if (Ref.IsValid() && Old != Text)
        Result = SetPropData(Ref->GetDescription().GetName(), TVAQPropertyData(std::u16string_view(Text))) == 1;
    Text = Old;
    return Result;
}

bool TKey::SetLogicEntry(uint32_t Entry, IBlockObject* Value) {
    TVAQPropertyRef Ref = GroupEntry(LogicGroup, Entry);
    auto* Object = Value != nullptr ? dynamic_cast<IVAQClass*>(Value) : nullptr;
    if (!Ref.IsValid() || Object == nullptr)
        return false;
    const int32_t Written = SetPropData(Ref->GetDescription().GetName(), TVAQPropertyData(Object));
    return Written == 0 || Written == 1;
}

bool TKey::GetLogicEntryProperty(uint32_t Entry, IBlockObject*& Property) {
    TVAQPropertyRef Ref = GroupEntry(LogicGroup, Entry);
    if (!Ref.IsValid())
        return false;
    TLogicID* Logic = LogicOf(Ref);
    Property = Logic != nullptr ? dynamic_cast<IBlockObject*>(static_cast<IVAQClass*>(Logic)) : nullptr;
    return true;
}

bool TKey::GetLogicEntry(uint32_t Entry, uint32_t& LogicID) {
    TLogicID* Logic = LogicOf(GroupEntry(LogicGroup, Entry));
    if (Logic == nullptr)
        return false;
    LogicID = Logic->GetValue();
    return true;
}

bool TKey::SwapLogicEntry(uint32_t Entry, uint32_t& LogicID) {
    TLogicID* Logic = LogicOf(GroupEntry(LogicGroup, Entry));
    if (Logic == nullptr)
        return true;
    const uint32_t Old = Logic->GetValue();
    // The key's own entries exchange values that were accepted where they came from.
    if (Old != LogicID)
        static_cast<THexNumRegistered<unsigned int>*>(Logic)->SetValue(LogicID);
    LogicID = Old;
    return true;
}

// ---- shifting: the carried value starts empty and is swapped into each entry in turn

template <class TValue, class TSwap>
bool TKey::ShiftEntries(uint32_t Start, uint8_t Direction, uint32_t Count, TValue Carried, TSwap&& Swap) {
    if (Direction == 0 || Count == 0)
        return false;
    // A group of more than 256 entries (from a file) shifts up to entry 255.
    const uint32_t Last = std::min<uint32_t>(Count, 256) - 1;
    if (Start > Last)
        return false;
    bool Result = true;
    if (ShiftsUp(Direction)) {
        for (uint32_t Entry = Start; Entry <= Last; ++Entry)
            Result = Swap(Entry, Carried) && Result;
    } else {
        for (uint32_t Entry = Last + 1; Entry-- > Start;)
            Result = Swap(Entry, Carried) && Result;
    }
    return Result;
}

bool TKey::ShiftColorEntries(uint32_t Start, uint8_t Direction) {
    struct TColor {
        uint32_t Index = 0;
        bool Flash = false;
    };
    return ShiftEntries(Start, Direction, GetColorCount(), TColor{}, [this](uint32_t Entry, TColor& Value) {
        return SwapColorEntry(Entry, Value.Index, Value.Flash);
    });
}

bool TKey::ShiftLabelEntries(uint32_t Start, uint8_t Direction) {
    return ShiftEntries(Start, Direction, GetLabelCount(), UnicodeString(),
                        [this](uint32_t Entry, UnicodeString& Text) { return SwapLabelEntry(Entry, Text); });
}

bool TKey::ShiftLogicEntries(uint32_t Start, uint8_t Direction) {
    return ShiftEntries(Start, Direction, GetLogicEntryCount(), uint32_t{0},
                        [this](uint32_t Entry, uint32_t& Value) { return SwapLogicEntry(Entry, Value); });
}

// ---- adding, deleting and moving

bool TKey::AddLogicEntry() {
    return AddVectorGroupItem(LogicGroup, UnicodeString()).IsValid();
}

bool TKey::DeleteGroupEntry(uint16_t Group, uint32_t Entry) {
    UnicodeString Name;
    {
        // The reference lets go before its property is deleted.
        TVAQPropertyRef Ref = GroupEntry(Group, Entry);
        if (!Ref.IsValid())
            return false;
        Name = Ref->GetDescription().GetName();
    }
    return DeleteVectorGroupItem(Group, Name);
}

bool TKey::RemoveLastLogicEntry() {
    return DeleteGroupEntry(LogicGroup, GetColorCount() + GetLabelCount());
}

void TKey::SaveEntriesForUndo(const char16_t* Action) {
    // Adding and deleting entries changes the key's groups, which no single property write records: the key's
    // image is taken before, so that undo takes the added entries away again and brings deleted ones back.
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, Action, UnicodeString(), UnicodeString());
}

bool TKey::AddColor() {
    const uint32_t Colors = GetColorCount();
    if (Colors >= MaxColors)
        return true;
    SaveEntriesForUndo(u"Add color");
    const bool ColorAdded = AddVectorGroupItem(ColorGroup, UnicodeString()).IsValid();
    const bool LogicAdded = ColorAdded && AddLogicEntry();
    bool Result = ColorAdded && LogicAdded;
    // The new, empty logic entry moves to the colour's place; the labels' entries move up by one.
    if (ColorAdded)
        Result = ShiftLogicEntries(Colors, 1) && Result;
    return Result;
}

bool TKey::AddLabel() {
    if (GetLabelCount() >= MaxLabels)
        return true;
    SaveEntriesForUndo(u"Add label");
    const bool LabelAdded = AddVectorGroupItem(LabelGroup, UnicodeString()).IsValid();
    return LabelAdded && AddLogicEntry();
}

bool TKey::DeleteColor(uint32_t Entry) {
    const uint32_t Colors = GetColorCount();
    if (Entry >= Colors)
        return false;
    SaveEntriesForUndo(u"Delete color");
    bool Result = ShiftColorEntries(Entry, 0xFF);
    Result = ShiftLogicEntries(Entry, 0xFF) || Result;
    Result = DeleteGroupEntry(ColorGroup, Colors - 1) || Result;
    return RemoveLastLogicEntry() || Result;
}

bool TKey::DeleteLabel(uint32_t Entry) {
    const uint32_t Labels = GetLabelCount();
    if (Entry >= Labels)
        return false;
    SaveEntriesForUndo(u"Delete label");
    bool Result = ShiftLabelEntries(Entry, 0xFF);
    Result = ShiftLogicEntries(GetColorCount() + Entry, 0xFF) || Result;
    Result = DeleteGroupEntry(LabelGroup, Labels - 1) || Result;
    return RemoveLastLogicEntry() || Result;
}

bool TKey::MoveLogicValues(uint32_t From, uint32_t To) {
    uint32_t Value = 0;
    bool Result = GetLogicEntry(From, Value);
    Result = SwapLogicEntry(To, Value) || Result;
    return SwapLogicEntry(From, Value) || Result;
}

bool TKey::MoveColor(uint32_t Entry, int32_t Distance) {
    const uint32_t Colors = GetColorCount();
    const auto Other = static_cast<uint8_t>(Entry + static_cast<uint32_t>(Distance));
    if (Entry >= Colors || Other >= Colors)
        return false;
    uint32_t Color = 0;
    bool Flash = false;
    bool Result = GetColorEntry(Entry, Color, Flash);
    Result = SwapColorEntry(Other, Color, Flash) || Result;
    Result = SwapColorEntry(Entry, Color, Flash) || Result;
    return MoveLogicValues(Entry, Other) || Result;
}

bool TKey::MoveLabel(uint32_t Entry, int32_t Distance) {
    const uint32_t Labels = GetLabelCount();
    const auto Other = static_cast<uint8_t>(Entry + static_cast<uint32_t>(Distance));
    if (Entry >= Labels || Other >= Labels)
        return false;
    UnicodeString Text;
    bool Result = GetLabelEntryText(Entry, Text);
    Result = SwapLabelEntry(Other, Text) || Result;
    Result = SwapLabelEntry(Entry, Text) || Result;
    const uint32_t Colors = GetColorCount();
    return MoveLogicValues(Colors + Entry, Colors + Other) || Result;
}

// ---- a colour index changed below the key

void TKey::OnColorIndexChanged(IVAQProperty* Property, int32_t Kind) {
    if (Property == nullptr)
        return;
    if (Kind == pevChanged && Property->GetDescription().GetName() == u"__COLOR_IDX")
        if (ITFTControl* Control = ParentControl())
            Control->RefreshViewLink();
    // The report climbs to the carrier or TFT control above when it wants to hear of the kind.
    IVAQPropertyManager* Upper = GetParentManager();
    if (Upper != nullptr && Upper->QueryPropertyEvent(Property) == Kind)
        Upper->OnPropertyEvent(Property, Kind);
}

} // namespace Pxd_ns
