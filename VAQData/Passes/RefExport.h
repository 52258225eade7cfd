// TBlockFilterRefExport: the reference export, a sorted text listing of every value and reference of a tree, by object
// section, written through Finish.
#pragma once

#include "VAQData/Passes/PassFilter.h"

#include <cstdint>
#include <map>

namespace Bo_ns {

class IVAQClass;

// One entry of a section.
struct TEntry {
    UnicodeString Name;
    UnicodeString Value;
};

// Walks a tree in the write state and records each value met as "NAME = value" in the section of
// the object that holds it ("UID <path>"; the root's values go to the section with the empty name).
// Entry names keep only the characters of a fixed set (others become "_") and are upper-cased;
// within a section an entry is keyed by the CRC-32 of its name's UTF-16LE bytes, and a name met
// again is numbered (NAME_1, NAME_2 ...) with " (Name not unique)" after its value.
//
// The listing: "[__STATS__]", "SectionCount = n", "ItemCount = n", then every section in ordinal
// order of its name as "[name]", its entries in key order, and an empty line; UTF-8 without a
// byte-order mark, lines ended by "\n". Characters of section names and of value texts that could
// break that layout (line breaks, "\", and in section names "[", "]", "=", in string values also
// "=", "[" and "]") are escaped with a backslash ("\n", "\r", "\\", "\[", ...).
//
// Finish writes the listing once, through a temporary file beside the target that is flushed and
// renamed over it. The destructor calls Finish when it was not called; it never throws.
class TBlockFilterRefExport : public TPassFilter {
public:
    static constexpr uint32_t InspectFlag = 0x400;
    // The characters that entry names keep.
    static const char16_t AllowedNameChars[];

    explicit TBlockFilterRefExport(const UnicodeString& FileName);
    ~TBlockFilterRefExport() override;

    UnicodeString GetFilterName() override { return u"RefExport"; }

    // Writes the listing file; 0 or the system's error number (also when the listing was written
    // before). A failure is logged with the path and the reason.
    int Finish();
    // The listing text as Finish writes it.
    UnicodeString MakeListing() const;

    // Adds one entry; Name becomes the stored name and Value the stored value (escaped, with the
    // marker of a numbered name).
    void AddEntry(const UnicodeString& Section, UnicodeString& Name, UnicodeString& Value);
    uint32_t GetItemCount() const noexcept { return FItemCount; }
    // Records an id value or a string value under the entry name (null: the value's own); 0.
    int16_t ExportValue(IVAQClass* Object, const char16_t* EntryName);

    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override;
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override;
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override;
    int16_t DoIO(const char16_t* Name, int8_t& Value) override;
    int16_t DoIO(const char16_t* Name, char16_t& Value) override;
    int16_t DoIO(const char16_t* Name, int16_t& Value) override;
    int16_t DoIO(const char16_t* Name, int32_t& Value) override;
    int16_t DoIO(const char16_t* Name, int64_t& Value) override;
    int16_t DoIO(const char16_t* Name, double& Value) override;
    int16_t DoIO(const char16_t* Name, bool& Value) override;
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;

    // Name filter and upper case of an entry name.
    static UnicodeString MakeEntryName(const UnicodeString& Name);
    // The CRC-32 key of an entry name.
    static uint32_t EntryKey(const UnicodeString& Name);

private:
    void AddTyped(const char16_t* Name, UnicodeString Value);
    void AddRaw(const UnicodeString& Section, UnicodeString& Name, UnicodeString& Value);

    UnicodeString FFileName;
    UnicodeString FSection;
    std::map<UnicodeString, std::map<uint32_t, TEntry>> FSections;
    uint32_t FItemCount = 0;
    bool FFinished = false;
};

// Backslash escapes of line breaks and the backslash, and of "[", "]" and "=" when Brackets is set.
UnicodeString EscapeListingText(const UnicodeString& Text, bool Brackets);

} // namespace Bo_ns
