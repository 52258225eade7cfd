// Typed block lines and protocol lines of the protocol maintenance form.
#include "Components/VAQClientControls/ProtocolBlockText.h"

#include "Platform/Format.h"

#include <array>

namespace VaqNetForms_ns {

namespace {

constexpr char16_t kItemQuote = u'"';
constexpr char16_t kItemDelimiter = u',';

// Blanks and control characters separate items; NUL does not (it makes its item unreadable).
bool IsItemBlank(char16_t C) {
    return C >= 1 && C <= u' ';
}

// Hexadecimal digits after an optional "0x"/"0X", at most MaxDigits of them; false for none or any other character.
bool ReadHexItem(const UnicodeString& Item, size_t MaxDigits, uint32_t& Value) {
    size_t First = 0;
    if (Item.size() >= 2 && Item[0] == u'0' && (Item[1] == u'x' || Item[1] == u'X'))
        First = 2;
    const size_t Digits = Item.size() - First;
    if (Digits == 0 || Digits > MaxDigits)
        return false;
    uint32_t Result = 0;
    for (size_t I = First; I < Item.size(); ++I) {
        const char16_t C = Item[I];
        uint32_t Digit = 0;
        if (C >= u'0' && C <= u'9')
            Digit = uint32_t(C - u'0');
        else if (C >= u'a' && C <= u'f')
            Digit = uint32_t(C - u'a' + 10);
        else if (C >= u'A' && C <= u'F')
            Digit = uint32_t(C - u'A' + 10);
        else
            return false;
        Result = (Result << 4) | Digit;
    }
    Value = Result;
    return true;
}

const std::array<const char16_t*, 4> kDirectionNames = {u"SNT", u"RCV", u"ERR", u"MSG"};
const std::array<const char16_t*, 5> kChannelNames = {u"Ukn", u"COM", u"TCP", u"UDP", u"USB"};

bool IsHighSurrogate(char16_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}

} // namespace

std::vector<UnicodeString> SplitBlockItems(const UnicodeString& Line) {
    std::vector<UnicodeString> Items;
    const size_t End = Line.size();
    size_t P = 0;
    while (P < End && IsItemBlank(Line[P]))
        ++P;
    while (P < End) {
        UnicodeString Item;
        if (Line[P] == kItemQuote) {
            // To the closing quote (or the line's end); a doubled quote is one quote of the item.
            ++P;
            while (P < End) {
                if (Line[P] == kItemQuote) {
                    if (P + 1 < End && Line[P + 1] == kItemQuote) {
                        Item.push_back(kItemQuote);
                        P += 2;
                        continue;
                    }
                    ++P;
                    break;
                }
                Item.push_back(Line[P++]);
            }
        } else {
            const size_t Start = P;
            while (P < End && !IsItemBlank(Line[P]) && Line[P] != kItemDelimiter)
                ++P;
            Item = Line.substr(Start, P - Start);
        }
        Items.push_back(std::move(Item));
        while (P < End && IsItemBlank(Line[P]))
            ++P;
        if (P < End && Line[P] == kItemDelimiter) {
            if (P + 1 == End)
                Items.emplace_back();
            ++P;
            while (P < End && IsItemBlank(Line[P]))
                ++P;
        }
    }
    return Items;
}

bool ParseBlockText(const UnicodeString& Line, TProtocolBlockText& Block, UnicodeString& BadItem) {
    const std::vector<UnicodeString> Items = SplitBlockItems(Line);
    if (Items.empty()) {
        BadItem.clear();
        return false;
    }
    TProtocolBlockText Read;
    if (!ReadHexItem(Items[0], 8, Read.ID)) {
        BadItem = Items[0];
        return false;
    }
    for (size_t I = 1; I < Items.size(); ++I) {
        uint32_t Byte = 0;
        if (I > MaxBlockDataItems || !ReadHexItem(Items[I], 2, Byte)) {
            BadItem = Items[I];
            return false;
        }
        Read.Data.push_back(uint8_t(Byte));
    }
    Block = std::move(Read);
    return true;
}

UnicodeString FormatProtocolLine(const UnicodeString& Stamp, const UnicodeString& Text, int Channel, int Direction,
                                 const UnicodeString& Name) {
    size_t First = 0;
    size_t Last = Name.size();
    while (First < Last && Name[First] <= u' ')
        ++First;
    while (Last > First && Name[Last - 1] <= u' ')
        --Last;
    size_t Length = std::min(Last - First, ProtocolNameWidth);
    // A character outside the basic plane is not split at the cut.
    if (Length == ProtocolNameWidth && Length < Last - First && IsHighSurrogate(Name[First + Length - 1]))
        --Length;
    UnicodeString Column = Name.substr(First, Length);
    for (char16_t& C : Column)
        if (C < u' ' || C == 0x7F)
            C = u'.';
    Column.resize(ProtocolNameWidth, u' ');
    const bool KnownDirection = Direction >= 0 && size_t(Direction) < kDirectionNames.size();
    const bool KnownChannel = Channel >= 0 && size_t(Channel) < kChannelNames.size();
    return Platform::Format(u"%s %s %s %s %s", Stamp, KnownDirection ? kDirectionNames[size_t(Direction)] : u"???",
                            KnownChannel ? kChannelNames[size_t(Channel)] : u"???", Column, Text);
}

} // namespace VaqNetForms_ns
