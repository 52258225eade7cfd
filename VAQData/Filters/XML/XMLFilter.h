// TXMLFilter: reads and writes a tree of block objects as a UTF-16 XML document, one element per block and per value.
#pragma once

#include "Platform/XmlDocument.h"
#include "VAQData/Filters/XML/TextFilterBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Bo_ns {

// The XML block form. The document element "VAQ" holds the file header values ("FileID",
// "FileVersion", "WriteTime", "LowestSoftwareVersion", "LowestFirmwareVersion"; none with
// bffNoStreamHeader) and the root object's element. Each block is an element named after the block
// (reduced to ASCII letters and digits) whose first child "BlockInfo" holds "ID" and "BlockOption";
// then one element per value and per child block in DoIOObject order. An object whose BlockOption
// has bit 0x1 gets no element: its values lie in its parent's element.
//
// Texts: integers "0x" and lower-case hexadecimal digits of their width; doubles the shortest text
// that reads back to the same bits ("nan", "inf", "-inf"); truth values "true" or "false"; value
// objects their text form; a stream its length in "<name>Size" and all its bytes as upper-case
// hexadecimal digits. Control characters other than tab, CR and LF are written as "\uXXXX" and are
// not turned back on reading. Reading accepts integers in decimal or after "0x", "0X" or "$".
//
// Reading looks a name up among the children of the current element that the object has not
// consumed yet, in document order; each element keeps one record of its consumed children, so
// repeated names read back in order. PeekNextBlockID answers the "ID" of the element after the
// last consumed one without consuming anything.
class TXMLFilter : public TTextFilterBase {
public:
    TXMLFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    TXMLFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    // The filter of a nested block.
    explicit TXMLFilter(TXMLFilter* Parent);
    ~TXMLFilter() override;

    UnicodeString GetFilterName() override { return u"TXMLFilter"; }
    int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) override;
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override { return Integer(Name, &Value, 8, false); }
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override { return Integer(Name, &Value, 16, false); }
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override { return Integer(Name, &Value, 32, false); }
    int16_t DoIO(const char16_t* Name, int8_t& Value) override { return Integer(Name, &Value, 8, true); }
    int16_t DoIO(const char16_t* Name, char16_t& Value) override { return Integer(Name, &Value, 16, false); }
    int16_t DoIO(const char16_t* Name, int16_t& Value) override { return Integer(Name, &Value, 16, true); }
    int16_t DoIO(const char16_t* Name, int32_t& Value) override { return Integer(Name, &Value, 32, true); }
    int16_t DoIO(const char16_t* Name, int64_t& Value) override { return Integer(Name, &Value, 64, true); }
    int16_t DoIO(const char16_t* Name, double& Value) override;
    int16_t DoIO(const char16_t* Name, bool& Value) override;
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;

    // Makes (writing) or finds (reading) the block's element and handles its "BlockInfo"; the
    // sub-filter's result is 2 when a block read with CheckID is missing, 100 when one read without.
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override;

    // Adds a value element with the text under the current element.
    void WriteString(const char16_t* Name, const UnicodeString& Text);
    // Writing texts that XML cannot carry (NUL, unpaired surrogates, U+FFFE, U+FFFF): refused with
    // bfrFirstError (the default), or with Lenient each such character becomes U+FFFD.
    void SetLenientText(bool Lenient) noexcept { FLenient = Lenient; }

protected:
    const char* NamedBOFunction() const override { return "TXMLFilter::DoIONamedBO"; }
    TTextChildIndex* ChildIndex() override;
    bool ChildBlockID(TTextChildIndex& Index, size_t Child, uint32_t& ID) override;

private:
    struct TDocumentState;
    struct TChildIndex;

    // The element of that name among the current element's children, consumed by the lookup (see
    // the class comment); null with result 100 (2 with CheckID, 3 ending a list) when there is none.
    Platform::TXmlNode Lookup(const char16_t* Name, bool CheckID);
    Platform::TXmlNode LookupReduced(std::string_view Name, bool CheckID, const char16_t* Details);
    TChildIndex& IndexOf(const Platform::TXmlNode& Node);
    // The index of FNode, looked up once.
    TChildIndex& OwnIndex();
    // The text of a value element; false with the result set when it is missing, or 102 when it
    // holds an element.
    bool ValueText(const char16_t* Name, std::string_view& Text);
    int16_t Integer(const char16_t* Name, void* Value, int Bits, bool Signed);
    // Adds an element with an ASCII text (numbers).
    void AddAscii(const char16_t* Name, std::string_view Text);
    // The "ID" of an element's "BlockInfo"; false when it has none.
    static bool BlockInfoID(const Platform::TXmlNode& Element, uint32_t& ID);
    void ReadBlockInfo(bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option);

    std::shared_ptr<TDocumentState> FDoc; // shared by the root and its nested filters
    Platform::TXmlNode FNode;             // the element whose children are read or written next
    TChildIndex* FOwnIndex = nullptr;
    bool FLenient = false;
};

// An object's XML document (root element "DebugObject"), without file header unless Flags lacks
// bffNoStreamHeader, as UTF-16 bytes with byte-order mark into the stream. Characters XML cannot
// carry become U+FFFD. Answers the filter's result.
int16_t WriteDebugXML(IBlockObject* Object, Platform::TStream& Stream, uint32_t Flags, TBlockFilterVersion* Version);
// The same document as text (no byte-order mark), without file header: what an object's debug text is.
UnicodeString DebugXMLText(IBlockObject* Object, TBlockFilterVersion* Version);

} // namespace Bo_ns
