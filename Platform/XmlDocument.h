// The platform's XML document: parse, walk, build and save XML through a small DOM over pugixml.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

namespace Platform {

class TStream;

// Why a load failed. None (0) means the document was read; every failure is non-zero.
enum class TXmlErrorCode : int32_t {
    None = 0,
    FileNotFound = 1, // the file does not exist
    FileRead = 2,     // the file exists but could not be opened or read
    OutOfMemory = 3,
    InvalidEncoding = 4,     // bytes that are not valid in the document's encoding
    UnsupportedEncoding = 5, // the declaration names an encoding this reader does not know
    InvalidCharacter = 6,    // a character (or character reference) that XML does not allow
    UndefinedEntity = 7,     // a reference to an entity other than the five predefined ones
    BadReference = 8,        // an "&" that does not start a complete reference
    UnrecognizedTag = 9,     // "<" followed by something that is no markup
    BadProcessingInstruction = 10,
    BadComment = 11,
    BadCData = 12,
    BadDocType = 13,
    BadText = 14,
    BadStartTag = 15,
    BadAttribute = 16,
    BadEndTag = 17,
    TagMismatch = 18, // an end tag that does not close the open element, or an element left open
    NoDocumentElement = 19,
    MultipleDocumentElements = 20,
    TextOutsideDocumentElement = 21,
    Internal = 22,
};

// The outcome of the last load: a code, a reason text and the position of the fault. Lines and
// columns count from 1; columns and the file position count UTF-16 code units of the decoded
// text (the byte-order mark not included). Position fields are 0 when there is no position.
struct TXmlParseError {
    TXmlErrorCode ErrorCode = TXmlErrorCode::None;
    UnicodeString Reason;
    UnicodeString Url; // the file name of a file load, else empty
    int32_t Line = 0;
    int32_t LinePos = 0;
    int64_t FilePos = 0;   // 0-based
    UnicodeString SrcText; // the text of the faulty line (at most some hundred characters of it)

    explicit operator bool() const noexcept { return ErrorCode != TXmlErrorCode::None; }
};

enum class TXmlNodeType : uint8_t {
    Null,
    Document,
    Element,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
    Declaration,
    DocType
};

// The byte form of a saved document. Both begin with their byte-order mark; UTF-16 is little-endian.
enum class TXmlEncoding : uint8_t { Utf16, Utf8 };

class TXmlNode;

// One attribute of an element. A null attribute (not found) reads as empty.
class TXmlAttribute {
public:
    TXmlAttribute() = default;
    explicit operator bool() const noexcept { return attr_ != nullptr; }
    bool IsNull() const noexcept { return attr_ == nullptr; }

    UnicodeString Name() const;
    UnicodeString Value() const;
    // Name and value as the document holds them (UTF-8); "" for a null attribute. Valid while the
    // attribute lives.
    const char* NameUtf8() const noexcept;
    const char* ValueUtf8() const noexcept;
    // The next attribute of the same element, or a null attribute.
    TXmlAttribute Next() const noexcept;
    // Sets the value; it must hold only characters XML allows (else Platform::Exception).
    void SetValue(std::u16string_view value);
    // A key that is the same for every handle of one attribute.
    const void* Key() const noexcept { return attr_; }

    bool operator==(const TXmlAttribute&) const = default;

private:
    friend class TXmlNode;
    explicit TXmlAttribute(pugi::xml_attribute_struct* attr) noexcept : attr_(attr) {}
    pugi::xml_attribute_struct* attr_ = nullptr;
};

// A handle to one node of a document, valid while the document holds the node. Reading a null
// node gives empty texts and null nodes; changing a null node, or changing a node in a way its
// type does not allow, throws Platform::Exception. Texts and names given to the changing
// operations must hold only characters that XML allows, and names must be XML names; anything
// else throws, so a saved document is always well-formed.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit operator bool() const noexcept { return node_ != nullptr; }
    bool IsNull() const noexcept { return node_ == nullptr; }
    bool operator==(const TXmlNode&) const = default;

    TXmlNodeType NodeType() const noexcept;
    // The element's tag name, the target of a processing instruction ("xml" for the declaration);
    // empty for other nodes.
    UnicodeString NodeName() const;
    // The content of a text, CDATA or comment node; empty for elements and the document.
    UnicodeString NodeValue() const;
    // The text of the node and all its descendants: the texts and CDATA sections in document order.
    UnicodeString Text() const;
    // The node written as XML, without formatting and without a declaration.
    UnicodeString Xml() const;
    // An element's start tag as XML ("<PART typeid=\"1\">", "<KEY/>" for one without children),
    // other nodes as Xml() gives them; a text longer than MaxChars characters is cut there and
    // ends with "...". For messages that show where something stands.
    UnicodeString StartTag(size_t MaxChars) const;
    // The element's tag name as the document holds it (UTF-8); "" for other nodes. Valid while the
    // node lives.
    const char* NameUtf8() const noexcept;
    // What Text() gives, as UTF-8: a view of the node's own text when it has a single text or CDATA
    // child, else the texts gathered into Spare.
    std::string_view TextUtf8(std::string& Spare) const;
    // A key that is the same for every handle of one node, for maps of nodes.
    const void* Key() const noexcept { return node_; }
    // Where the node stands in the text its document was read from: the 1-based line of an
    // element's start tag or of a text; 0 for the document node, a null node and a node added or
    // renamed after loading.
    int32_t Line() const noexcept;
    // The file name of a file load of the node's document, else empty (see TXmlParseError::Url).
    UnicodeString DocumentUrl() const;

    TXmlNode Parent() const noexcept;
    TXmlNode FirstChild() const noexcept;
    TXmlNode LastChild() const noexcept;
    TXmlNode NextSibling() const noexcept;
    TXmlNode PreviousSibling() const noexcept;
    // The first child element of that name (names compare exactly), or a null node.
    TXmlNode FindChild(std::u16string_view name) const;
    // The next sibling element of that name, or a null node.
    TXmlNode NextSibling(std::u16string_view name) const;

    // Attributes of an element.
    TXmlAttribute FirstAttribute() const noexcept;
    TXmlAttribute FindAttribute(std::u16string_view name) const;
    bool HasAttribute(std::u16string_view name) const { return !FindAttribute(name).IsNull(); }
    // The value of the attribute, or empty when the element has none of that name.
    UnicodeString GetAttribute(std::u16string_view name) const { return FindAttribute(name).Value(); }
    // Sets the value, adding the attribute at the end when the element has none of that name.
    void SetAttribute(std::u16string_view name, std::u16string_view value);
    // Answers whether there was such an attribute.
    bool RemoveAttribute(std::u16string_view name);

    // Adds an element as the last child of an element or of the document and returns it.
    TXmlNode AddChild(std::u16string_view name);
    // Adds a text node as the last child of an element and returns it.
    TXmlNode AddText(std::u16string_view text);
    // Replaces all children of an element by one text node (none for an empty text), or sets the
    // content of a text, CDATA or comment node.
    void SetText(std::u16string_view text);
    // Removes a child of this node with everything below it; false when it is not a child of this node.
    bool RemoveChild(TXmlNode child);
    // Creates an element (Text is its name), a text or a comment node (Text is its content) in this
    // element (or, for an element or comment, the document) before the child Before, or as the last
    // child when Before is null. A comment may not hold "--" nor end with "-". Throws for anything
    // else, so that the document stays well-formed.
    TXmlNode InsertChild(TXmlNodeType type, std::u16string_view text, TXmlNode before);
    TXmlNode InsertChild(TXmlNodeType type, std::u16string_view text) { return InsertChild(type, text, TXmlNode()); }
    // The first node the XPath 1.0 query selects with this node as context. An attribute is answered
    // as its element with *Attribute set (else *Attribute is null). A query that is no XPath
    // expression throws Platform::Exception.
    TXmlNode SelectSingleNode(std::u16string_view xpath, TXmlAttribute* Attribute = nullptr) const;

    // The children in order, for range-for loops: for (TXmlNode child : node.ChildNodes()).
    class TIterator {
    public:
        using value_type = TXmlNode;
        using difference_type = std::ptrdiff_t;
        TIterator() = default;
        TXmlNode operator*() const noexcept { return TXmlNode(node_); }
        TIterator& operator++() noexcept;
        TIterator operator++(int) noexcept {
            TIterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const TIterator&) const = default;

    private:
        friend class TXmlNode;
        explicit TIterator(pugi::xml_node_struct* node) noexcept : node_(node) {}
        pugi::xml_node_struct* node_ = nullptr;
    };
    struct TChildren {
        TIterator first;
        TIterator begin() const noexcept { return first; }
        TIterator end() const noexcept { return TIterator(); }
    };
    TChildren ChildNodes() const noexcept;

private:
    friend class TXmlDocument;
    explicit TXmlNode(pugi::xml_node_struct* node) noexcept : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// Largest XML file read: the parsed tree takes several times the text, and the documents of the
// program (projects, hardware definitions) stay far below it.
constexpr uint64_t kMaxXmlFileSize = 256ull << 20;

// An XML document in memory. Loading reads UTF-8 (with or without byte-order mark), UTF-16 with a
// byte-order mark (or, without one, recognised by its first character) and documents that declare
// "ISO-8859-1" or "windows-1252". A document type declaration is skipped unread: no DTD is
// processed, no external entity or DTD is ever fetched, and a reference to any entity but the five
// predefined ones is an error. Comments, processing instructions and the declaration are not kept;
// text nodes of white space only are dropped (SetKeepAllNodes keeps them all).
//
// Load operations answer whether the document was read and leave the details in ParseError(); a
// failed load leaves an empty document. Save operations throw on failure.
class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Reads a regular file of at most kMaxXmlFileSize bytes; a folder, FIFO, socket or device is
    // refused (FileRead, the reason names the path) without being opened.
    bool LoadFromFile(const std::string& utf8Path);
    bool LoadFromFile(const UnicodeString& path) { return LoadFromFile(path.ToUtf8()); }
    // The bytes of a whole document, encoding recognised as for a file. Url names where the bytes
    // come from, for ParseError() and the nodes' DocumentUrl().
    bool LoadFromMemory(const void* data, size_t size, const UnicodeString& url = {});
    bool LoadFromMemory(std::string_view bytes, const UnicodeString& url = {}) {
        return LoadFromMemory(bytes.data(), bytes.size(), url);
    }
    // Reads the stream from its position to its end.
    bool LoadFromStream(TStream& stream);
    // A document given as text (any declared encoding is ignored).
    bool LoadXml(std::u16string_view text);

    const TXmlParseError& ParseError() const noexcept { return error_; }
    // Keeps a text of white space only when it is the only child of its element (dropped by
    // default); for the next loads.
    void SetKeepSpaceOnlyText(bool Keep) noexcept { keepSpaceText_ = Keep; }
    // Keeps every node for the next loads: comments, processing instructions, the declaration, the
    // document type (kept as its text, still never interpreted) and every text of white space, also
    // between the top-level nodes.
    void SetKeepAllNodes(bool Keep) noexcept { keepAll_ = Keep; }

    // Removes every node.
    void Clear();
    // The document node, parent of the document element.
    TXmlNode Root() const noexcept;
    // The (first) element child of the document node, or a null node.
    TXmlNode DocumentElement() const noexcept;

    // The document as bytes: byte-order mark, declaration naming the encoding, then the nodes.
    // An empty indent writes the nodes without line breaks; any other indent puts each element on
    // its own line, indented by one indent per level.
    std::string SaveToBytes(TXmlEncoding encoding = TXmlEncoding::Utf16, std::u16string_view indent = u"") const;
    // Writes the bytes at the stream's position.
    void SaveToStream(TStream& stream, TXmlEncoding encoding = TXmlEncoding::Utf16,
                      std::u16string_view indent = u"") const;
    // Saves atomically: the target is either the old file or the complete new one.
    void SaveToFile(const std::string& utf8Path, TXmlEncoding encoding = TXmlEncoding::Utf16,
                    std::u16string_view indent = u"") const;
    void SaveToFile(const UnicodeString& path, TXmlEncoding encoding = TXmlEncoding::Utf16,
                    std::u16string_view indent = u"") const {
        SaveToFile(path.ToUtf8(), encoding, indent);
    }
    // The whole document as text, without declaration and without formatting.
    UnicodeString Xml() const;

private:
    friend class TXmlNode;
    bool LoadBytes(std::string_view bytes, const UnicodeString& url);
    bool ParseUtf8(std::string_view utf8, const UnicodeString& url);
    bool Fail(TXmlErrorCode code, std::string_view text, size_t offset, const UnicodeString& url,
              std::u16string_view detail = u"");

    // The 1-based line of a byte offset of the parsed text.
    int32_t LineAt(size_t offset) const noexcept;

    std::unique_ptr<pugi::xml_document> doc_;
    TXmlParseError error_;
    // Of the text last parsed: the offsets at which a line ends ("\n", or "\r" without "\n"
    // after it), and where the text came from.
    std::vector<size_t> lineEnds_;
    UnicodeString url_;
    bool keepSpaceText_ = false;
    bool keepAll_ = false;
};

// The reason text of a code, as ParseError().Reason gives it (without details).
UnicodeString XmlErrorText(TXmlErrorCode code);

} // namespace Platform
