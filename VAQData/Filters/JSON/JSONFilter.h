// TJSONFilter: reads and writes a tree of block objects as one styled JSON text, one object per block and one member
// per value.
#pragma once

#include "VAQData/Filters/JSON/JSONDocument.h"
#include "VAQData/Filters/XML/TextFilterBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Bo_ns {

// The JSON block form: one object with the member "FileHeader" (unless bffNoStreamHeader; its
// members "FileID", "FileVersion", "WriteTime", "LowestSoftwareVersion", "LowestFirmwareVersion" are
// strings with the values' text forms) and the root object's block under the root name. A block is
// an object whose first member "BlockInfo" holds "ID" and "BlockOption"; then one member per value
// and per child block in DoIOObject order. After AllowBlockEnd the values and blocks of one name
// form an array.
//
// Values: 8-, 16- and 32-bit unsigned numbers and 16- and 32-bit signed numbers are JSON numbers;
// 8-bit signed numbers, characters and 64-bit numbers strings of "0x" and 16 upper-case
// hexadecimal digits (sign-extended for 8-bit numbers); doubles the shortest number that reads
// back to the same bits, non-finite ones the strings "NaN", "Infinity", "-Infinity"; truth values
// true or false; value objects their text form; a stream its length in "<name>Size" and all its
// bytes as hexadecimal digits. A member of another type, a number out of the value's range or a
// missing member gives 102 and leaves the value unchanged.
//
// Printing and parsing are the filter's own (member order, three spaces per level, "name" :
// value); every member is kept in document order, duplicates included. Reading looks a name up
// among the members not yet consumed, as the XML form does, so repeated names read back in order;
// a document nesting deeper than the block-depth limit allows is refused. Reading
// PeekNextBlockID answers the "ID" in the "BlockInfo" of the member after the last consumed one.
class TJSONFilter : public TTextFilterBase {
public:
    TJSONFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    TJSONFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    explicit TJSONFilter(TJSONFilter* Parent);
    ~TJSONFilter() override;

    UnicodeString GetFilterName() override { return u"TJSONFilter"; }
    // List mode in both directions: writing puts the following values and blocks of a name into an array.
    TBlockFilter* AllowBlockEnd() override {
        FListMode = true;
        return this;
    }
    int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) override;
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override { return Number(Name, &Value, 8, false); }
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override { return Number(Name, &Value, 16, false); }
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override { return Number(Name, &Value, 32, false); }
    int16_t DoIO(const char16_t* Name, int8_t& Value) override { return HexString(Name, &Value, 8, true); }
    int16_t DoIO(const char16_t* Name, char16_t& Value) override { return HexString(Name, &Value, 16, false); }
    int16_t DoIO(const char16_t* Name, int16_t& Value) override { return Number(Name, &Value, 16, true); }
    int16_t DoIO(const char16_t* Name, int32_t& Value) override { return Number(Name, &Value, 32, true); }
    int16_t DoIO(const char16_t* Name, int64_t& Value) override { return HexString(Name, &Value, 64, true); }
    int16_t DoIO(const char16_t* Name, double& Value) override;
    int16_t DoIO(const char16_t* Name, bool& Value) override;
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;

    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override;
    // Writing closes the block's object.
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;

protected:
    const char* NamedBOFunction() const override { return "TJSONFilter::DoIONamedBO"; }
    TTextChildIndex* ChildIndex() override;
    bool ChildBlockID(TTextChildIndex& Index, size_t Child, uint32_t& ID) override;

private:
    struct TShared;
    struct TMemberIndex;

    TMemberIndex& IndexOf(uint32_t Object);
    // The member (or, in list mode, the next array element) of that name; none with the result
    // set when there is none (Missing: the code of a missing member).
    uint32_t Lookup(std::string_view Name, bool CheckID, int16_t Missing, const char16_t* Details);
    // Reading a value: its member, or null with the result set.
    const TJSONDocument::TNode* ValueMember(const char16_t* Name);
    // Writing a value: the member or, in list mode, an array element, with its JSON text.
    void Put(const char16_t* Name, std::string_view Json);
    void WrongType(const char16_t* Name);
    int16_t Number(const char16_t* Name, void* Value, int Bits, bool Signed);
    int16_t HexString(const char16_t* Name, void* Value, int Bits, bool Signed);
    bool BlockInfoOf(uint32_t Block, bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option) const;

    std::shared_ptr<TShared> FShared;
    uint32_t FObject = TJSONDocument::None;   // reading: the object whose members are read next
    uint32_t FListNext = TJSONDocument::None; // reading a list: its next element
    bool FListStarted = false;
};

} // namespace Bo_ns
