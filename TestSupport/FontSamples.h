// A sample TrueType font for the tests, made in memory: the family "Plexor Test" with two glyphs, an empty one and a
// filled square for "A", and its ten tables with their check sums. The tables can be left out or changed before the
// font is put together, for damaged variants.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontsamples {

using TBytes = std::vector<uint8_t>;

inline void Put16(TBytes& Out, uint32_t Value) {
    Out.push_back(static_cast<uint8_t>(Value >> 8));
    Out.push_back(static_cast<uint8_t>(Value));
}

inline void Put32(TBytes& Out, uint32_t Value) {
    Put16(Out, Value >> 16);
    Put16(Out, Value & 0xFFFF);
}

inline void Set16(TBytes& Out, size_t At, uint32_t Value) {
    Out[At] = static_cast<uint8_t>(Value >> 8);
    Out[At + 1] = static_cast<uint8_t>(Value);
}

inline uint32_t CheckSum(const TBytes& Bytes, size_t From, size_t Length) {
    uint32_t Sum = 0;
    for (size_t Index = 0; Index < Length; Index += 4) {
        uint32_t Word = 0;
        for (size_t Byte = 0; Byte < 4; ++Byte)
            Word = (Word << 8) | (Index + Byte < Length ? Bytes[From + Index + Byte] : 0);
        Sum += Word;
    }
    return Sum;
}

// The tables of the sample font by tag.
inline std::map<std::string, TBytes> TrueTypeTables() {
    std::map<std::string, TBytes> Tables;
    TBytes& Head = Tables["head"];
    Put32(Head, 0x00010000);                    // version
    Put32(Head, 0x00010000);                    // font revision
    Put32(Head, 0);                             // check sum adjustment, set once the font is put together
    Put32(Head, 0x5F0F3CF5);                    // magic number
    Put16(Head, 0x000B);                        // flags
    Put16(Head, 1000);                          // units per em
    Head.insert(Head.end(), 16, 0);             // created, modified
    for (uint32_t Value : {0u, 0u, 900u, 700u}) // bounding box
        Put16(Head, Value);
    for (uint32_t Value : {0u, 8u, 2u, 0u, 0u}) // style, smallest size, direction, location format, glyph format
        Put16(Head, Value);

    TBytes& Hhea = Tables["hhea"];
    Put32(Hhea, 0x00010000);
    for (uint32_t Value : {800u, 0xFF38u, 0u, 1000u, 0u, 0u, 900u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u})
        Put16(Hhea, Value); // ascender, descender -200 ... number of metrics 2

    TBytes& Maxp = Tables["maxp"];
    Put32(Maxp, 0x00010000);
    for (uint32_t Value : {2u, 4u, 1u, 0u, 0u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
        Put16(Maxp, Value); // two glyphs, at most 4 points in 1 contour, two zones

    TBytes& Hmtx = Tables["hmtx"];
    for (uint32_t Value : {500u, 0u, 1000u, 100u})
        Put16(Hmtx, Value);

    // Glyph 0 is empty; glyph 1 the square (100, 0) to (900, 700), one contour of four points on the curve.
    TBytes& Glyf = Tables["glyf"];
    for (uint32_t Value : {1u, 100u, 0u, 900u, 700u, 3u, 0u})
        Put16(Glyf, Value);
    Glyf.insert(Glyf.end(), 4, 0x01);
    for (uint32_t Value : {100u, 0u, 800u, 0u, 0u, 700u, 0u, 0xFD44u}) // x then y steps: 0, 700, 0, -700
        Put16(Glyf, Value);
    TBytes& Loca = Tables["loca"];
    for (uint32_t Value : {0u, 0u, static_cast<uint32_t>(Glyf.size() / 2)})
        Put16(Loca, Value);

    // "A" is glyph 1, every other character glyph 0.
    TBytes& Cmap = Tables["cmap"];
    for (uint32_t Value : {0u, 1u, 3u, 1u})
        Put16(Cmap, Value);
    Put32(Cmap, 12);
    for (uint32_t Value : {4u, 32u, 0u, 4u, 4u, 1u, 0u, 0x41u, 0xFFFFu, 0u, 0x41u, 0xFFFFu, 0xFFC0u, 1u, 0u, 0u})
        Put16(Cmap, Value);

    TBytes& Name = Tables["name"];
    const std::u16string Texts[] = {u"Plexor Test", u"Regular", u"Plexor Test Regular", u"PlexorTest-Regular"};
    const uint32_t IDs[] = {1, 2, 4, 6};
    Put16(Name, 0);
    Put16(Name, 4);
    Put16(Name, 6 + 12 * 4);
    uint32_t Offset = 0;
    for (size_t Index = 0; Index < 4; ++Index) {
        for (uint32_t Value : {3u, 1u, 0x409u, IDs[Index], static_cast<uint32_t>(Texts[Index].size() * 2), Offset})
            Put16(Name, Value);
        Offset += static_cast<uint32_t>(Texts[Index].size() * 2);
    }
    for (const std::u16string& Text : Texts)
        for (char16_t Char : Text)
            Put16(Name, Char);

    TBytes& Post = Tables["post"];
    Put32(Post, 0x00030000);
    Put32(Post, 0);
    Put16(Post, 0xFF9C);
    Put16(Post, 50);
    Post.insert(Post.end(), 20, 0);

    TBytes& Os2 = Tables["OS/2"];
    for (uint32_t Value : {1u, 700u, 400u, 5u, 0u})
        Put16(Os2, Value);
    Os2.insert(Os2.end(), 16 + 4 + 2 + 10, 0); // sub- and superscripts, strikeout, family class, panose
    Put32(Os2, 1);                             // Basic Latin
    Os2.insert(Os2.end(), 12, 0);
    Os2.insert(Os2.end(), {'P', 'L', 'X', 'R'});
    for (uint32_t Value : {0x40u, 0x41u, 0x41u, 800u, 0xFF38u, 0u, 800u, 200u})
        Put16(Os2, Value);
    Put32(Os2, 1); // Latin 1
    Put32(Os2, 0);
    return Tables;
}

// Puts the tables together: the table directory in tag order, each table at a four-byte boundary, its check sum in
// its record and the font's check sum adjustment in "head".
inline TBytes MakeTrueType(const std::map<std::string, TBytes>& Tables) {
    const uint32_t Count = static_cast<uint32_t>(Tables.size());
    uint32_t Power = 1, Selector = 0;
    while (Power * 2 <= Count) {
        Power *= 2;
        ++Selector;
    }
    TBytes Font;
    Put32(Font, 0x00010000);
    Put16(Font, Count);
    Put16(Font, Power * 16);
    Put16(Font, Selector);
    Put16(Font, Count * 16 - Power * 16);
    const size_t Directory = Font.size();
    Font.resize(Directory + 16 * Count);
    size_t Record = Directory;
    size_t HeadAt = 0;
    for (const auto& [Tag, Bytes] : Tables) {
        const size_t At = Font.size();
        if (Tag == "head")
            HeadAt = At;
        Font.insert(Font.end(), Bytes.begin(), Bytes.end());
        Font.resize((Font.size() + 3) / 4 * 4, 0);
        TBytes Entry;
        Entry.insert(Entry.end(), Tag.begin(), Tag.end());
        Entry.resize(4, ' ');
        Put32(Entry, CheckSum(Font, At, Bytes.size()));
        Put32(Entry, static_cast<uint32_t>(At));
        Put32(Entry, static_cast<uint32_t>(Bytes.size()));
        std::copy(Entry.begin(), Entry.end(), Font.begin() + static_cast<std::ptrdiff_t>(Record));
        Record += 16;
    }
    if (HeadAt != 0 && Tables.at("head").size() >= 12) {
        const uint32_t Adjustment = 0xB1B0AFBAu - CheckSum(Font, 0, Font.size());
        Set16(Font, HeadAt + 8, Adjustment >> 16);
        Set16(Font, HeadAt + 10, Adjustment & 0xFFFF);
    }
    return Font;
}

inline TBytes TrueType() {
    return MakeTrueType(TrueTypeTables());
}

} // namespace fontsamples
