// TJSONDocument: a parsed JSON text that keeps every member of an object, duplicates included, in document order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Bo_ns {

enum class TJSONType : uint8_t { Null, False, True, Number, String, Array, Object };

// The nodes of a document in one array; a node's children are linked in document order. Names and
// string values are views into the text, or into the document's own store when they held escapes
// (so the text must outlive the document). Numbers keep their text.
class TJSONDocument {
public:
    static constexpr uint32_t None = UINT32_MAX;

    struct TNode {
        TJSONType Type = TJSONType::Null;
        bool Integral = false;      // a number without fraction and exponent
        uint32_t FirstChild = None; // members of an object, elements of an array
        uint32_t NextSibling = None;
        uint32_t Count = 0;    // number of children
        std::string_view Name; // the member name (UTF-8 as written, escapes resolved)
        std::string_view Text; // a string's value or a number's text
    };

    // Parses the whole text; false with a message (line and column) for anything that is not one
    // JSON value followed by white space only, or that nests deeper than MaxDepth. Comments
    // ("//" to the line end and "/* */") count as white space.
    bool Parse(std::string_view Text, uint32_t MaxDepth);
    const std::string& Error() const noexcept { return FError; }

    const TNode& operator[](uint32_t Index) const noexcept { return FNodes[Index]; }
    uint32_t Root() const noexcept { return FNodes.empty() ? None : 0; }
    // The first member of that name of an object node, or None.
    uint32_t Find(uint32_t Object, std::string_view Name) const noexcept;

private:
    uint32_t ParseValue(uint32_t Depth);
    bool ParseString(std::string_view& Out);
    void SkipSpace();
    bool Fail(const char* What);

    std::string_view FText;
    size_t FPos = 0;
    uint32_t FMaxDepth = 0;
    std::vector<TNode> FNodes;
    std::deque<std::string> FStore;
    std::string FError;
};

} // namespace Bo_ns
