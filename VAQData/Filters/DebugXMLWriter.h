// TDebugXMLWriter: writes a tree of block objects as an XML document for an object's debug text and debug file.
#pragma once

#include "Platform/XmlDocument.h"
#include "VAQData/Filters/BlockFilter.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {

// A writing block filter for the debug views of an object: the document element "VAQ", the file
// header values unless bffNoStreamHeader, then one element per block with a "BlockInfo" element
// ("ID", "BlockOption") followed by one element per value and per child block, in DoIOObject order.
// Numbers are "0x" and lower-case hexadecimal digits of their full width, truth values "true" or
// "false", value objects their text form, streams their length ("<name>Size") and at most their
// first 256 bytes as upper-case hexadecimal digits. Element names keep only ASCII letters and
// digits. The document is saved as UTF-16 with byte-order mark, indented by four spaces per level.
// It cannot read: Read answers bfrFirstError.
class TDebugXMLWriter final : public TBlockFilterBase {
public:
    TDebugXMLWriter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
        : TBlockFilterBase(Stream, Flags, Version) {}

    UnicodeString GetFilterName() override { return u"TDebugXMLWriter"; }
    int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) override;
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;

    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIO(const char16_t* Name, uint8_t& Value) override { return Hex(Name, Value, 2); }
    int16_t DoIO(const char16_t* Name, uint16_t& Value) override { return Hex(Name, Value, 4); }
    int16_t DoIO(const char16_t* Name, uint32_t& Value) override { return Hex(Name, Value, 8); }
    int16_t DoIO(const char16_t* Name, int8_t& Value) override { return Hex(Name, uint8_t(Value), 2); }
    int16_t DoIO(const char16_t* Name, char16_t& Value) override { return Hex(Name, uint16_t(Value), 4); }
    int16_t DoIO(const char16_t* Name, int16_t& Value) override { return Hex(Name, uint16_t(Value), 4); }
    int16_t DoIO(const char16_t* Name, int32_t& Value) override { return Hex(Name, uint32_t(Value), 8); }
    int16_t DoIO(const char16_t* Name, int64_t& Value) override { return Hex(Name, uint64_t(Value), 16); }
    int16_t DoIO(const char16_t* Name, double& Value) override;
    int16_t DoIO(const char16_t* Name, bool& Value) override;
    int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) override;

    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option, bool CheckID,
                       int32_t AnnouncedSize, bool Large) override;
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;

    // The name with every character but ASCII letters and digits removed; "_" in front of a
    // leading digit and for a name left empty, so that it stays an XML name.
    static UnicodeString ReduceName(const char16_t* Name);

private:
    int16_t Hex(const char16_t* Name, uint64_t Value, int Digits);
    void AddValue(const char16_t* Name, const UnicodeString& Text);

    Platform::TXmlDocument FDocument;
    Platform::TXmlNode FCurrent;
    std::vector<Platform::TXmlNode> FSaved;  // the current node before each open sub-block
};

} // namespace Bo_ns
