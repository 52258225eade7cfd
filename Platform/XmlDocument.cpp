// The platform's XML document over pugixml: loading by encoding, the tree, building and saving.
#include "Platform/XmlDocument.h"

#include "Platform/FileIO.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/TextEncoding.h"
#include "Platform/XmlText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Platform {

using namespace XmlText;

namespace {

std::string ToUtf8(std::u16string_view s) {
    return Utf16ToUtf8(s);
}

// A system's or stream's reason, to follow the reason text of a code.
UnicodeString Detail(std::string_view reason) {
    UnicodeString text(u" ");
    text += DecodeLenient(reason);
    return text;
}

UnicodeString FromNodeText(const char* s) {
    std::u16string out;
    const std::string_view view(s);
    if (Utf8ToUtf16(view, out))
        return UnicodeString(std::move(out));
    return DecodeLenient(view);
}

TXmlErrorCode FromStatus(pugi::xml_parse_status status) noexcept {
    switch (status) {
    case pugi::status_ok:
        return TXmlErrorCode::None;
    case pugi::status_file_not_found:
        return TXmlErrorCode::FileNotFound;
    case pugi::status_io_error:
        return TXmlErrorCode::FileRead;
    case pugi::status_out_of_memory:
        return TXmlErrorCode::OutOfMemory;
    case pugi::status_unrecognized_tag:
        return TXmlErrorCode::UnrecognizedTag;
    case pugi::status_bad_pi:
        return TXmlErrorCode::BadProcessingInstruction;
    case pugi::status_bad_comment:
        return TXmlErrorCode::BadComment;
    case pugi::status_bad_cdata:
        return TXmlErrorCode::BadCData;
    case pugi::status_bad_doctype:
        return TXmlErrorCode::BadDocType;
    case pugi::status_bad_pcdata:
        return TXmlErrorCode::BadText;
    case pugi::status_bad_start_element:
        return TXmlErrorCode::BadStartTag;
    case pugi::status_bad_attribute:
        return TXmlErrorCode::BadAttribute;
    case pugi::status_bad_end_element:
        return TXmlErrorCode::BadEndTag;
    case pugi::status_end_element_mismatch:
        return TXmlErrorCode::TagMismatch;
    case pugi::status_no_document_element:
        return TXmlErrorCode::NoDocumentElement;
    default:
        return TXmlErrorCode::Internal;
    }
}

// Parsing options: no comments, processing instructions, declaration or document type in the
// tree; a document type declaration is skipped as text, never interpreted. Top-level text is kept
// so that it can be refused.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_fragment;

// A writer that collects the output bytes.
class TStringWriter : public pugi::xml_writer {
public:
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Depth-first walk of the nodes below (and including) start, without recursion.
template <class F>
void WalkTree(pugi::xml_node start, F&& f) {
    pugi::xml_node node = start;
    while (node) {
        f(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && node != start && !node.next_sibling())
            node = node.parent();
        if (!node || node == start)
            break;
        node = node.next_sibling();
    }
}

pugi::xml_node Node(pugi::xml_node_struct* p) noexcept {
    return pugi::xml_node(p);
}

// The node as UTF-8 XML. The writer leaves a carriage return in text as it is, which a reader
// turns into a line feed; written as a character reference it survives. (Attribute values have
// theirs escaped by the writer, and CDATA sections never hold one.)
std::string SaveUtf8(pugi::xml_node node, const char* indent, unsigned flags) {
    TStringWriter writer;
    node.print(writer, indent, flags, pugi::encoding_utf8);
    std::string& out = writer.bytes;
    if (out.find('\r') == std::string::npos)
        return std::move(out);
    std::string escaped;
    escaped.reserve(out.size() + 64);
    for (char c : out) {
        if (c == '\r') {
            escaped += "&#13;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The documents by their document node, so that a node can find the text it was read from. A
// document registers once: its document node stays in place for the document's life.
struct TDocumentRegistry {
    std::mutex lock;
    std::unordered_map<const pugi::xml_node_struct*, const TXmlDocument*> documents;
};

TDocumentRegistry& DocumentRegistry() {
    static TDocumentRegistry* registry = new TDocumentRegistry; // outlives every static document
    return *registry;
}

[[noreturn]] void ThrowNullNode(const char16_t* operation) {
    throw Exception(Format(u"TXmlNode::%s called on a null node.", operation));
}

} // namespace

// ---------------------------------------------------------------------------------------------

UnicodeString XmlErrorText(TXmlErrorCode code) {
    switch (code) {
    case TXmlErrorCode::None:
        return u"No error.";
    case TXmlErrorCode::FileNotFound:
        return u"The file was not found.";
    case TXmlErrorCode::FileRead:
        return u"The file could not be read.";
    case TXmlErrorCode::OutOfMemory:
        return u"Not enough memory to read the document.";
    case TXmlErrorCode::InvalidEncoding:
        return u"The bytes are not valid in the document's encoding.";
    case TXmlErrorCode::UnsupportedEncoding:
        return u"The document declares an encoding that is not supported.";
    case TXmlErrorCode::InvalidCharacter:
        return u"A character that XML does not allow was found.";
    case TXmlErrorCode::UndefinedEntity:
        return u"Reference to an undefined entity.";
    case TXmlErrorCode::BadReference:
        return u"Incomplete character or entity reference.";
    case TXmlErrorCode::UnrecognizedTag:
        return u"Unrecognised markup after \"<\".";
    case TXmlErrorCode::BadProcessingInstruction:
        return u"Malformed declaration or processing instruction.";
    case TXmlErrorCode::BadComment:
        return u"Malformed comment.";
    case TXmlErrorCode::BadCData:
        return u"Malformed CDATA section.";
    case TXmlErrorCode::BadDocType:
        return u"Malformed document type declaration.";
    case TXmlErrorCode::BadText:
        return u"Malformed character data.";
    case TXmlErrorCode::BadStartTag:
        return u"Malformed start tag.";
    case TXmlErrorCode::BadAttribute:
        return u"Malformed attribute.";
    case TXmlErrorCode::BadEndTag:
        return u"Malformed end tag.";
    case TXmlErrorCode::TagMismatch:
        return u"An end tag does not match the open element, or an element is not closed.";
    case TXmlErrorCode::NoDocumentElement:
        return u"The document has no document element.";
    case TXmlErrorCode::MultipleDocumentElements:
        return u"Only one document element is allowed.";
    case TXmlErrorCode::TextOutsideDocumentElement:
        return u"Text is not allowed outside the document element.";
    case TXmlErrorCode::Internal:
        return u"Internal error of the XML reader.";
    }
    return u"Unknown XML error.";
}

// ---------------------------------------------------------------------------------------------
// TXmlAttribute

UnicodeString TXmlAttribute::Name() const {
    return attr_ ? FromNodeText(pugi::xml_attribute(attr_).name()) : UnicodeString();
}
UnicodeString TXmlAttribute::Value() const {
    return attr_ ? FromNodeText(pugi::xml_attribute(attr_).value()) : UnicodeString();
}
const char* TXmlAttribute::NameUtf8() const noexcept {
    return attr_ ? pugi::xml_attribute(attr_).name() : "";
}
const char* TXmlAttribute::ValueUtf8() const noexcept {
    return attr_ ? pugi::xml_attribute(attr_).value() : "";
}
TXmlAttribute TXmlAttribute::Next() const noexcept {
    return TXmlAttribute(attr_ ? pugi::xml_attribute(attr_).next_attribute().internal_object() : nullptr);
}

void TXmlAttribute::SetValue(std::u16string_view value) {
    if (!attr_)
        throw Exception(u"TXmlAttribute::SetValue called on a null attribute.");
    CheckText(value);
    const std::string v = ToUtf8(value);
    if (!pugi::xml_attribute(attr_).set_value(v.c_str(), v.size()))
        throw std::bad_alloc();
}

// ---------------------------------------------------------------------------------------------
// TXmlNode

TXmlNodeType TXmlNode::NodeType() const noexcept {
    switch (Node(node_).type()) {
    case pugi::node_document:
        return TXmlNodeType::Document;
    case pugi::node_element:
        return TXmlNodeType::Element;
    case pugi::node_pcdata:
        return TXmlNodeType::Text;
    case pugi::node_cdata:
        return TXmlNodeType::CData;
    case pugi::node_comment:
        return TXmlNodeType::Comment;
    case pugi::node_pi:
        return TXmlNodeType::ProcessingInstruction;
    case pugi::node_declaration:
        return TXmlNodeType::Declaration;
    case pugi::node_doctype:
        return TXmlNodeType::DocType;
    default:
        return TXmlNodeType::Null;
    }
}

UnicodeString TXmlNode::NodeName() const {
    const pugi::xml_node n = Node(node_);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
        return FromNodeText(n.name());
    default:
        return {};
    }
}

UnicodeString TXmlNode::NodeValue() const {
    const pugi::xml_node n = Node(node_);
    return n.type() == pugi::node_element || n.type() == pugi::node_document ? UnicodeString()
                                                                             : FromNodeText(n.value());
}

UnicodeString TXmlNode::Text() const {
    std::string text;
    WalkTree(Node(node_), [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    });
    return FromNodeText(text.c_str());
}

UnicodeString TXmlNode::Xml() const {
    if (!node_)
        return {};
    return FromNodeText(SaveUtf8(Node(node_), "", pugi::format_raw | pugi::format_no_declaration).c_str());
}

UnicodeString TXmlNode::StartTag(size_t MaxChars) const {
    if (!node_)
        return {};
    const pugi::xml_node n = Node(node_);
    UnicodeString Text;
    if (n.type() != pugi::node_element) {
        Text = Xml();
    } else {
        pugi::xml_document Copy;
        pugi::xml_node Element = Copy.append_child(n.name());
        for (const pugi::xml_attribute Attribute : n.attributes())
            Element.append_attribute(Attribute.name()).set_value(Attribute.value());
        std::string Tag = SaveUtf8(Copy, "", pugi::format_raw | pugi::format_no_declaration);
        if (n.first_child() && Tag.size() >= 2 && Tag.ends_with("/>"))
            Tag.erase(Tag.size() - 2, 1);
        Text = FromNodeText(Tag.c_str());
    }
    if (Text.size() > MaxChars) {
        // A character of two code units is not split.
        const bool HighSurrogate = MaxChars > 0 && Text[MaxChars - 1] >= 0xD800 && Text[MaxChars - 1] <= 0xDBFF;
        Text.resize(HighSurrogate ? MaxChars - 1 : MaxChars);
        Text += u"...";
    }
    return Text;
}

const char* TXmlNode::NameUtf8() const noexcept {
    const pugi::xml_node n = Node(node_);
    return n.type() == pugi::node_element ? n.name() : "";
}

std::string_view TXmlNode::TextUtf8(std::string& Spare) const {
    const pugi::xml_node n = Node(node_);
    const pugi::xml_node first = n.first_child();
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    Spare.clear();
    WalkTree(n, [&](pugi::xml_node d) {
        if (d.type() == pugi::node_pcdata || d.type() == pugi::node_cdata)
            Spare += d.value();
    });
    return Spare;
}

int32_t TXmlNode::Line() const noexcept {
    if (node_ == nullptr)
        return 0;
    const pugi::xml_node node = Node(node_);
    if (node.type() == pugi::node_document)
        return 0;
    const ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
        return 0;
    TDocumentRegistry& registry = DocumentRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto it = registry.documents.find(node.root().internal_object());
    return it != registry.documents.end() ? it->second->LineAt(static_cast<size_t>(offset)) : 0;
}

UnicodeString TXmlNode::DocumentUrl() const {
    if (node_ == nullptr)
        return {};
    TDocumentRegistry& registry = DocumentRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto it = registry.documents.find(Node(node_).root().internal_object());
    return it != registry.documents.end() ? it->second->url_ : UnicodeString();
}

TXmlNode TXmlNode::Parent() const noexcept {
    return TXmlNode(Node(node_).parent().internal_object());
}
TXmlNode TXmlNode::FirstChild() const noexcept {
    return TXmlNode(Node(node_).first_child().internal_object());
}
TXmlNode TXmlNode::LastChild() const noexcept {
    return TXmlNode(Node(node_).last_child().internal_object());
}
TXmlNode TXmlNode::NextSibling() const noexcept {
    return TXmlNode(Node(node_).next_sibling().internal_object());
}
TXmlNode TXmlNode::PreviousSibling() const noexcept {
    return TXmlNode(Node(node_).previous_sibling().internal_object());
}

TXmlNode TXmlNode::FindChild(std::u16string_view name) const {
    if (!node_)
        return {};
    return TXmlNode(Node(node_).child(ToUtf8(name).c_str()).internal_object());
}

TXmlNode TXmlNode::NextSibling(std::u16string_view name) const {
    if (!node_)
        return {};
    return TXmlNode(Node(node_).next_sibling(ToUtf8(name).c_str()).internal_object());
}

TXmlAttribute TXmlNode::FirstAttribute() const noexcept {
    return TXmlAttribute(Node(node_).first_attribute().internal_object());
}

TXmlAttribute TXmlNode::FindAttribute(std::u16string_view name) const {
    if (!node_)
        return {};
    return TXmlAttribute(Node(node_).attribute(ToUtf8(name).c_str()).internal_object());
}

void TXmlNode::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (!node_)
        ThrowNullNode(u"SetAttribute");
    pugi::xml_node n = Node(node_);
    if (n.type() != pugi::node_element)
        throw Exception(u"TXmlNode::SetAttribute: only an element has attributes.");
    CheckName(name);
    CheckText(value);
    const std::string key = ToUtf8(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a)
        a = n.append_attribute(key.c_str());
    const std::string v = ToUtf8(value);
    if (!a || !a.set_value(v.c_str(), v.size()))
        throw std::bad_alloc();
}

bool TXmlNode::RemoveAttribute(std::u16string_view name) {
    if (!node_)
        ThrowNullNode(u"RemoveAttribute");
    return Node(node_).remove_attribute(ToUtf8(name).c_str());
}

TXmlNode TXmlNode::AddChild(std::u16string_view name) {
    if (!node_)
        ThrowNullNode(u"AddChild");
    pugi::xml_node n = Node(node_);
    if (n.type() != pugi::node_element && n.type() != pugi::node_document) {
        throw Exception(u"TXmlNode::AddChild: only an element or the document can hold elements.");
    }
    CheckName(name);
    if (n.type() == pugi::node_document &&
        n.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })) {
        throw Exception(u"TXmlNode::AddChild: the document has its document element already.");
    }
    pugi::xml_node child = n.append_child(ToUtf8(name).c_str());
    if (!child)
        throw std::bad_alloc();
    return TXmlNode(child.internal_object());
}

TXmlNode TXmlNode::AddText(std::u16string_view text) {
    if (!node_)
        ThrowNullNode(u"AddText");
    pugi::xml_node n = Node(node_);
    if (n.type() != pugi::node_element)
        throw Exception(u"TXmlNode::AddText: only an element can hold text.");
    CheckText(text);
    pugi::xml_node child = n.append_child(pugi::node_pcdata);
    const std::string v = ToUtf8(text);
    if (!child || !child.set_value(v.c_str(), v.size()))
        throw std::bad_alloc();
    return TXmlNode(child.internal_object());
}

void TXmlNode::SetText(std::u16string_view text) {
    if (!node_)
        ThrowNullNode(u"SetText");
    pugi::xml_node n = Node(node_);
    CheckText(text);
    const std::string v = ToUtf8(text);
    switch (n.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
        if (n.type() == pugi::node_cdata && (v.find("]]>") != std::string::npos || v.find('\r') != std::string::npos)) {
            throw Exception(u"TXmlNode::SetText: a CDATA section cannot hold \"]]>\" or a carriage return.");
        }
        if (!n.set_value(v.c_str(), v.size()))
            throw std::bad_alloc();
        return;
    case pugi::node_comment:
        if (v.find("--") != std::string::npos || (!v.empty() && v.back() == '-'))
            throw Exception(u"TXmlNode::SetText: a comment cannot hold \"--\" nor end with \"-\".");
        if (!n.set_value(v.c_str(), v.size()))
            throw std::bad_alloc();
        return;
    case pugi::node_element:
        while (pugi::xml_node child = n.first_child())
            n.remove_child(child);
        if (!v.empty()) {
            pugi::xml_node child = n.append_child(pugi::node_pcdata);
            if (!child || !child.set_value(v.c_str(), v.size()))
                throw std::bad_alloc();
        }
        return;
    default:
        throw Exception(u"TXmlNode::SetText: the node cannot hold text.");
    }
}

bool TXmlNode::RemoveChild(TXmlNode child) {
    if (!node_)
        ThrowNullNode(u"RemoveChild");
    if (!child.node_ || Node(child.node_).parent() != Node(node_))
        return false;
    return Node(node_).remove_child(Node(child.node_));
}

TXmlNode TXmlNode::InsertChild(TXmlNodeType type, std::u16string_view text, TXmlNode before) {
    if (!node_)
        ThrowNullNode(u"InsertChild");
    pugi::xml_node n = Node(node_);
    const bool inDocument = n.type() == pugi::node_document;
    if (n.type() != pugi::node_element && !inDocument)
        throw Exception(u"TXmlNode::InsertChild: only an element or the document holds nodes.");
    if (before.node_ && Node(before.node_).parent() != n)
        throw Exception(u"TXmlNode::InsertChild: the node to insert before is no child of this node.");
    pugi::xml_node_type kind;
    switch (type) {
    case TXmlNodeType::Element:
        CheckName(text);
        if (inDocument && n.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }))
            throw Exception(u"TXmlNode::InsertChild: the document has its document element already.");
        kind = pugi::node_element;
        break;
    case TXmlNodeType::Text:
        CheckText(text);
        if (inDocument)
            throw Exception(u"TXmlNode::InsertChild: the document holds no text.");
        kind = pugi::node_pcdata;
        break;
    case TXmlNodeType::Comment:
        CheckText(text);
        if (text.find(u"--") != std::u16string_view::npos || text.ends_with(u'-'))
            throw Exception(u"TXmlNode::InsertChild: a comment cannot hold \"--\" nor end with \"-\".");
        kind = pugi::node_comment;
        break;
    default:
        throw Exception(u"TXmlNode::InsertChild: only elements, texts and comments are made.");
    }
    pugi::xml_node child = before.node_ ? n.insert_child_before(kind, Node(before.node_)) : n.append_child(kind);
    if (!child)
        throw std::bad_alloc();
    const std::string v = ToUtf8(text);
    const bool set = kind == pugi::node_element ? child.set_name(v.c_str()) : child.set_value(v.c_str(), v.size());
    if (!set) {
        n.remove_child(child);
        throw std::bad_alloc();
    }
    return TXmlNode(child.internal_object());
}

TXmlNode TXmlNode::SelectSingleNode(std::u16string_view xpath, TXmlAttribute* Attribute) const {
    if (Attribute != nullptr)
        *Attribute = {};
    if (!node_)
        return {};
    pugi::xpath_node hit;
    try {
        const pugi::xpath_query query(ToUtf8(xpath).c_str());
        hit = query.evaluate_node(Node(node_));
    } catch (const pugi::xpath_exception& e) {
        throw Exception(u"XPath: " + DecodeLenient(e.what()));
    }
    if (hit.attribute()) {
        if (Attribute != nullptr)
            *Attribute = TXmlAttribute(hit.attribute().internal_object());
        return TXmlNode(hit.parent().internal_object());
    }
    return TXmlNode(hit.node().internal_object());
}

TXmlNode::TIterator& TXmlNode::TIterator::operator++() noexcept {
    node_ = Node(node_).next_sibling().internal_object();
    return *this;
}

TXmlNode::TChildren TXmlNode::ChildNodes() const noexcept {
    return TChildren{TIterator(Node(node_).first_child().internal_object())};
}

// ---------------------------------------------------------------------------------------------
// TXmlDocument

TXmlDocument::TXmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {
    TDocumentRegistry& registry = DocumentRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.documents[doc_->internal_object()] = this;
}

TXmlDocument::~TXmlDocument() {
    TDocumentRegistry& registry = DocumentRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.documents.erase(doc_->internal_object());
}

void TXmlDocument::Clear() {
    doc_->reset();
    error_ = {};
    lineEnds_.clear();
    url_.clear();
}

int32_t TXmlDocument::LineAt(size_t offset) const noexcept {
    const auto after = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), offset);
    return static_cast<int32_t>(after - lineEnds_.begin()) + 1;
}

TXmlNode TXmlDocument::Root() const noexcept {
    return TXmlNode(doc_->internal_object());
}

TXmlNode TXmlDocument::DocumentElement() const noexcept {
    return TXmlNode(doc_->document_element().internal_object());
}

bool TXmlDocument::Fail(TXmlErrorCode code, std::string_view text, size_t offset, const UnicodeString& url,
                        std::u16string_view detail) {
    doc_->reset();
    lineEnds_.clear();
    url_.clear();
    error_ = {};
    error_.ErrorCode = code;
    error_.Reason = XmlErrorText(code) + UnicodeString(detail);
    error_.Url = url;
    if (code != TXmlErrorCode::FileNotFound && code != TXmlErrorCode::FileRead && code != TXmlErrorCode::OutOfMemory) {
        const TPosition pos = PositionOf(text, offset);
        error_.Line = pos.line;
        error_.LinePos = pos.column;
        error_.FilePos = pos.filePos;
        error_.SrcText = SourceLine(text, pos.lineStart, offset);
    }
    return false;
}

bool TXmlDocument::LoadFromFile(const std::string& utf8Path) {
    const UnicodeString url = DecodeLenient(utf8Path);
    std::string bytes;
    TFileReadError error;
    if (!ReadRegularFile(utf8Path, kMaxXmlFileSize, bytes, error)) {
        if (error.kind == TFileReadError::System && error.error == ENOMEM)
            return Fail(TXmlErrorCode::OutOfMemory, {}, 0, url);
        const auto code = error.kind == TFileReadError::Missing ? TXmlErrorCode::FileNotFound : TXmlErrorCode::FileRead;
        return Fail(code, {}, 0, url, Detail(utf8Path + ": " + error.reason));
    }
    return LoadBytes(bytes, url);
}

bool TXmlDocument::LoadFromMemory(const void* data, size_t size, const UnicodeString& url) {
    if (data == nullptr && size != 0)
        throw Exception(u"TXmlDocument::LoadFromMemory: no data.");
    return LoadBytes(std::string_view(static_cast<const char*>(data), size), url);
}

bool TXmlDocument::LoadFromStream(TStream& stream) {
    std::string bytes;
    try {
        char buffer[65536];
        for (;;) {
            const int64_t got = stream.Read(buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return Fail(TXmlErrorCode::OutOfMemory, {}, 0, {});
    } catch (const std::exception& e) {
        return Fail(TXmlErrorCode::FileRead, {}, 0, {}, Detail(e.what()));
    }
    return LoadBytes(bytes, {});
}

bool TXmlDocument::LoadXml(std::u16string_view text) {
    try {
        std::string utf8;
        if (!Utf16BytesToUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                              std::endian::native == std::endian::big, utf8)) {
            return Fail(TXmlErrorCode::InvalidEncoding, utf8, utf8.size(), {});
        }
        return ParseUtf8(utf8, {});
    } catch (const std::bad_alloc&) {
        return Fail(TXmlErrorCode::OutOfMemory, {}, 0, {});
    }
}

bool TXmlDocument::LoadBytes(std::string_view bytes, const UnicodeString& url) {
    try {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        TSourceEncoding encoding = TSourceEncoding::Utf8;
        size_t skip = 0;
        if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
            skip = 3;
        } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
            encoding = TSourceEncoding::Utf16LE, skip = 2;
        } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
            encoding = TSourceEncoding::Utf16BE, skip = 2;
        } else if (n >= 2 && b[0] == '<' && b[1] == 0) {
            encoding = TSourceEncoding::Utf16LE;
        } else if (n >= 2 && b[0] == 0 && b[1] == '<') {
            encoding = TSourceEncoding::Utf16BE;
        } else {
            size_t offset = 0;
            if (!DeclaredEncoding(bytes, encoding, offset)) {
                return Fail(TXmlErrorCode::UnsupportedEncoding, bytes, offset, url);
            }
        }
        bytes.remove_prefix(skip);
        // One mark is read; the parser would drop a second one as well, which is text before the
        // document element.
        constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
        switch (encoding) {
        case TSourceEncoding::Utf8:
            if (skip != 0 && bytes.starts_with(utf8Mark))
                return Fail(TXmlErrorCode::TextOutsideDocumentElement, bytes, 0, url);
            return ParseUtf8(bytes, url);
        case TSourceEncoding::Utf16LE:
        case TSourceEncoding::Utf16BE: {
            std::string utf8;
            if (!Utf16BytesToUtf8(bytes, encoding == TSourceEncoding::Utf16BE, utf8)) {
                return Fail(TXmlErrorCode::InvalidEncoding, utf8, utf8.size(), url);
            }
            if (utf8.starts_with(utf8Mark))
                return Fail(TXmlErrorCode::TextOutsideDocumentElement, utf8, 0, url);
            return ParseUtf8(utf8, url);
        }
        case TSourceEncoding::Latin1: {
            std::u16string wide(bytes.size(), u'\0');
            for (size_t i = 0; i < bytes.size(); ++i)
                wide[i] = static_cast<unsigned char>(bytes[i]);
            return ParseUtf8(Utf16ToUtf8(wide), url);
        }
        case TSourceEncoding::Cp1252:
            return ParseUtf8(Utf16ToUtf8(Cp1252ToUtf16(bytes)), url);
        }
        return Fail(TXmlErrorCode::Internal, {}, 0, url);
    } catch (const std::bad_alloc&) {
        return Fail(TXmlErrorCode::OutOfMemory, {}, 0, url);
    }
}

bool TXmlDocument::ParseUtf8(std::string_view utf8, const UnicodeString& url) {
    error_ = {};
    const TScanResult scan = ScanUtf8(utf8);
    if (scan.code != TXmlErrorCode::None)
        return Fail(scan.code, utf8, scan.offset, url, scan.detail);

    unsigned options = keepSpaceText_ ? kParseOptions | pugi::parse_ws_pcdata_single : kParseOptions;
    if (keepAll_)
        options = kParseOptions | pugi::parse_full | pugi::parse_ws_pcdata;
    const pugi::xml_parse_result result = doc_->load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    if (result.status != pugi::status_ok) {
        return Fail(FromStatus(result.status), utf8, static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), url);
    }

    // What the parser lets pass at the top level: text, a second element, no element at all.
    int elements = 0;
    for (pugi::xml_node child = doc_->first_child(); child; child = child.next_sibling()) {
        const size_t at = static_cast<size_t>(std::max<ptrdiff_t>(child.offset_debug(), 0));
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const std::string_view value = child.value();
            if (child.type() == pugi::node_cdata || value.find_first_not_of(" \t\r\n") != std::string_view::npos)
                return Fail(TXmlErrorCode::TextOutsideDocumentElement, utf8, at, url);
        }
        if (child.type() == pugi::node_element && ++elements > 1) {
            // The offset points at the name; the tag starts one before it.
            return Fail(TXmlErrorCode::MultipleDocumentElements, utf8, at > 0 ? at - 1 : 0, url);
        }
    }
    if (elements == 0)
        return Fail(TXmlErrorCode::NoDocumentElement, utf8, utf8.size(), url);

    // The line ends, for the nodes' lines: the parser keeps each node's offset in its copy of the
    // text, and the lines are counted as the load errors count them.
    lineEnds_.clear();
    url_ = url;
    const char* const begin = utf8.data();
    const char* const end = begin + utf8.size();
    if (std::memchr(begin, '\r', utf8.size()) == nullptr) {
        for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at)
            lineEnds_.push_back(static_cast<size_t>(at - begin));
    } else {
        for (const char* at = begin; at != end; ++at) {
            if (*at == '\n' || (*at == '\r' && (at + 1 == end || at[1] != '\n')))
                lineEnds_.push_back(static_cast<size_t>(at - begin));
        }
    }
    return true;
}

std::string TXmlDocument::SaveToBytes(TXmlEncoding encoding, std::u16string_view indent) const {
    for (char16_t c : indent) {
        if (c != u' ' && c != u'\t')
            throw Exception(u"TXmlDocument: the indent text may hold only blanks and tabs.");
    }
    const bool utf16 = encoding == TXmlEncoding::Utf16;
    std::string text =
        utf16 ? "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (!indent.empty())
        text += '\n';
    const unsigned flags = pugi::format_no_declaration | (indent.empty() ? pugi::format_raw : pugi::format_indent);
    text += SaveUtf8(Node(doc_->internal_object()), ToUtf8(indent).c_str(), flags);

    const TEncoding* enc = utf16 ? TEncoding::Unicode() : TEncoding::UTF8();
    const auto preamble = enc->GetPreamble();
    std::string bytes(reinterpret_cast<const char*>(preamble.data()), preamble.size());
    if (utf16) {
        std::u16string wide;
        if (!Utf8ToUtf16(text, wide))
            throw Exception(u"TXmlDocument: the document holds text that is not valid UTF-8.");
        bytes += enc->GetBytes(wide);
    } else {
        bytes += text;
    }
    return bytes;
}

void TXmlDocument::SaveToStream(TStream& stream, TXmlEncoding encoding, std::u16string_view indent) const {
    const std::string bytes = SaveToBytes(encoding, indent);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TXmlDocument::SaveToFile(const std::string& utf8Path, TXmlEncoding encoding, std::u16string_view indent) const {
    TMemoryStream stream;
    SaveToStream(stream, encoding, indent);
    stream.SaveToFile(utf8Path);
}

UnicodeString TXmlDocument::Xml() const {
    return Root().Xml();
}

} // namespace Platform
