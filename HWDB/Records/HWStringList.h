// The string tables of the hardware texts: THWStringList (one language) and its entries THWStringInfo.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Values/BVarString2.h"

namespace Platform {
class TXmlNode;
}

namespace Hwinfo_ns {

// The escapes of a string-list text replaced, in this order, each everywhere before the next:
// backslash-n by a line feed, backslash-t by a tab, "<br>" by a line feed.
UnicodeString ReplaceHWStringEscapes(UnicodeString Text);

// One translated text; its block id is the hash of its key.
class THWStringInfo : public THWInfo {
public:
    static constexpr TVAQClassID ClassID{0x657CFC4B, 0xBC35, 0x4408, {0xB4, 0x09, 0x8E, 0x94, 0xE0, 0x9E, 0x60, 0x39}};

    explicit THWStringInfo(IBlockObject* Parent);

    // The entry's text.
    UnicodeString GetDisplayName() override { return FText.GetText(); }
    // The value "String".
    int16_t DoIOObject(TBlockFilter* Filter) override;

    UnicodeString GetText() { return FText.GetText(); }
    void SetText(const UnicodeString& Text) { FText.SetText(Text); }

private:
    Bo_ns::TBVarString2 FText;
};

// The string table of one language: entries keyed by the hash of their key.
class THWStringList : public THWInfo {
public:
    static constexpr TVAQClassID ClassID{0xB64786B8, 0x637B, 0x4429, {0x85, 0x11, 0xD0, 0xF8, 0x45, 0x41, 0x42, 0x3C}};

    explicit THWStringList(IBlockObject* Parent);
    ~THWStringList() override;

    // The language name.
    UnicodeString GetDisplayName() override { return FLanguage.GetText(); }
    // "LangString" in the block "Values", then, unless the filter's flags hold 0x800, the entries
    // as "&Strings" (id 2).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    UnicodeString GetLanguage() { return FLanguage.GetText(); }
    void SetLanguage(const UnicodeString& Language) { FLanguage.SetText(Language); }
    // The text of the key's entry, or the key unchanged.
    UnicodeString GetString(const UnicodeString& Key);
    bool HasString(uint32_t Hash);
    // The entry's text; otherwise GetString of the name the database remembers for the hash.
    UnicodeString GetStringByHash(uint32_t Hash);
    // Sets the text of the key's entry, adding the entry when there is none.
    void SetString(const UnicodeString& Key, const UnicodeString& Text);
    // A STRING element of a STRINGLIST: the key from "NAME" (upper-cased, leading '$' removed), the
    // text from the element's content or, with "ReferTo", from the earlier entry it names (a
    // missing one is logged and added to the import messages), escapes replaced; a later element
    // of the same key replaces the text.
    void AddString(const Platform::TXmlNode& Node);

private:
    THWStringInfo* FindEntry(uint32_t Hash);

    THWDBObjectVector* FEntries;
    Bo_ns::TBVarString2 FLanguage;
};

} // namespace Hwinfo_ns
