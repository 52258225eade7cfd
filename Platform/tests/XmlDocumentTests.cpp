// Tests of the XML document: encodings, tree access, building and saving, entities and malformed input.
#include "Platform/XmlDocument.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace xmldocumenttests {

using namespace Platform;

namespace {

struct TTempDir {
    std::string path;
    TTempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/xmldoc-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// UTF-16 bytes of a text, with the byte-order mark of the byte order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool bom = true) {
    std::string out;
    const auto put = [&](char16_t c) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (bom)
        put(0xFEFF);
    for (char16_t c : text)
        put(c);
    return out;
}

// A sample with non-ASCII characters (a-umlaut, euro sign and a character outside the BMP).
const std::u16string kSample = u"<?xml version=\"1.0\"?>\n"
                               u"<root id=\"7\" name=\"x &amp; y\">\n"
                               u"  <item>\u00E4\u20AC\U0001D11E</item>\n"
                               u"  <item kind=\"b\">one<b>two</b><![CDATA[<three>]]>&lt;&#x41;&#66;</item>\n"
                               u"  <other/>\n"
                               u"</root>\n";

void ExpectSampleTree(const TXmlDocument& doc) {
    const TXmlNode root = doc.DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.NodeType(), TXmlNodeType::Element);
    EXPECT_EQ(root.NodeName(), u"root");
    EXPECT_EQ(root.GetAttribute(u"id"), u"7");
    EXPECT_EQ(root.GetAttribute(u"name"), u"x & y");
    EXPECT_FALSE(root.HasAttribute(u"missing"));
    EXPECT_EQ(root.Parent(), doc.Root());

    std::vector<UnicodeString> names;
    for (TXmlNode child : root.ChildNodes())
        names.push_back(child.NodeName());
    EXPECT_EQ(names, (std::vector<UnicodeString>{u"item", u"item", u"other"}));

    const TXmlNode first = root.FindChild(u"item");
    EXPECT_EQ(first.Text(), u"\u00E4\u20AC\U0001D11E");
    const TXmlNode second = first.NextSibling(u"item");
    EXPECT_EQ(second.GetAttribute(u"kind"), u"b");
    EXPECT_EQ(second.Text(), u"onetwo<three><AB");
    EXPECT_EQ(second.FirstChild().NodeType(), TXmlNodeType::Text);
    EXPECT_EQ(second.FirstChild().NodeValue(), u"one");
    EXPECT_FALSE(second.NextSibling(u"item"));
    EXPECT_EQ(root.LastChild().NodeName(), u"other");
    EXPECT_EQ(root.LastChild().PreviousSibling(), second);
}

} // namespace

TEST(XmlDocument, ReadsEveryEncodingToTheSameTree) {
    const std::string utf8 = Utf16ToUtf8(kSample);
    struct TCase {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16LE with mark", Utf16Bytes(kSample, false)},
        {"UTF-16BE with mark", Utf16Bytes(kSample, true)},
        {"UTF-16LE without mark", Utf16Bytes(kSample, false, false)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromMemory(c.bytes)) << doc.ParseError().Reason.ToUtf8();
        EXPECT_FALSE(doc.ParseError());
        ExpectSampleTree(doc);
    }
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(kSample));
    ExpectSampleTree(doc);
}

TEST(XmlDocument, ReadsDeclaredEightBitEncodings) {
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80\xE4</a>")));
    EXPECT_EQ(doc.DocumentElement().Text(), u"\u20AC\u00E4");
    ASSERT_TRUE(doc.LoadFromMemory(std::string("<?xml version='1.0' encoding='ISO-8859-1'?><a>\x80\xE4</a>")));
    EXPECT_EQ(doc.DocumentElement().Text(), u"\u0080\u00E4");
}

TEST(XmlDocument, KeepsCharactersThatAreMarkupOnlyOutsideCDataAndComments) {
    // An "&" in a CDATA section, a comment or a processing instruction is no reference.
    TXmlDocument doc;
    ASSERT_TRUE(
        doc.LoadFromMemory(std::string("<a><!-- Tom & Jerry &#0; --><?pi a & b?><![CDATA[x && y &#0; &e;]]></a>")))
        << doc.ParseError().Reason.ToUtf8();
    EXPECT_EQ(doc.DocumentElement().Text(), u"x && y &#0; &e;");
    // Nor is one inside the document type declaration, whatever its quotes and comments hold.
    const std::string docType =
        "<!DOCTYPE a [<!ENTITY e 'x>&y;'><!-- > & --><?p & > ?><!ATTLIST a b CDATA \"&#0;>\">]>";
    ASSERT_TRUE(doc.LoadFromMemory(docType + "<a b='>&#x41;'>&#66;</a>")) << doc.ParseError().Reason.ToUtf8();
    EXPECT_EQ(doc.DocumentElement().GetAttribute(u"b"), u">A");
    EXPECT_EQ(doc.DocumentElement().Text(), u"B");
    // After such a declaration, text is text again.
    ASSERT_FALSE(doc.LoadFromMemory(docType + "<a b='>'>&y;</a>"));
    EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::UndefinedEntity);
    // White space alone between elements is no node; text with white space keeps it.
    ASSERT_TRUE(doc.LoadFromMemory(std::string("<a>\n  <b> x </b>\n</a>")));
    EXPECT_EQ(doc.DocumentElement().FirstChild().NodeName(), u"b");
    EXPECT_EQ(doc.DocumentElement().Text(), u" x ");
}

TEST(XmlDocument, ReadsFilesAndStreamsAndReportsMissingFiles) {
    TTempDir dir;
    WriteFile(dir / "doc.xml", Utf16Bytes(kSample, false));
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(dir / "doc.xml"));
    ExpectSampleTree(doc);

    TFileStream stream(dir / "doc.xml", fmOpenRead);
    TXmlDocument fromStream;
    ASSERT_TRUE(fromStream.LoadFromStream(stream));
    ExpectSampleTree(fromStream);

    EXPECT_FALSE(doc.LoadFromFile(dir / "missing.xml"));
    EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::FileNotFound);
    EXPECT_EQ(doc.ParseError().Url, UnicodeString::FromUtf8(dir / "missing.xml"));
    EXPECT_FALSE(doc.DocumentElement()) << "a failed load leaves an empty document";

    EXPECT_FALSE(doc.LoadFromFile(dir.path));
    EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::FileRead);
}

// Nodes know the line they were read from, counted as load errors count lines (LF, CR LF and a
// lone CR each end one), in every encoding; nodes made later and the document node have none.
TEST(XmlDocument, NodesTellTheirLineAndTheirDocumentsFile) {
    const std::string text = "<a>\n<b x=\"1\"/>\r\n\r\n<c>text\r<d/></c>\r<e\n/></a>";
    struct TForm {
        const char* name;
        std::string bytes;
    };
    const std::vector<TForm> forms = {
        {"UTF-8", text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
        {"UTF-16", Utf16Bytes(UnicodeString::FromUtf8(text), false)},
    };
    for (const TForm& form : forms) {
        SCOPED_TRACE(form.name);
        TXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromMemory(form.bytes, u"defs/parts.xml"));
        const TXmlNode a = doc.DocumentElement();
        const TXmlNode b = a.FindChild(u"b");
        const TXmlNode c = a.FindChild(u"c");
        EXPECT_EQ(a.Line(), 1);
        EXPECT_EQ(b.Line(), 2);
        EXPECT_EQ(c.Line(), 4);
        EXPECT_EQ(c.FirstChild().Line(), 4) << "a text";
        EXPECT_EQ(c.FindChild(u"d").Line(), 5);
        EXPECT_EQ(a.FindChild(u"e").Line(), 6);
        EXPECT_EQ(b.DocumentUrl(), u"defs/parts.xml");
        EXPECT_EQ(doc.Root().Line(), 0);
        EXPECT_EQ(TXmlNode().Line(), 0);
        EXPECT_EQ(doc.DocumentElement().AddChild(u"f").Line(), 0);
    }
    TTempDir dir;
    WriteFile(dir / "doc.xml", "<a>\n\n<b/></a>");
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(dir / "doc.xml"));
    EXPECT_EQ(doc.DocumentElement().FirstChild().Line(), 3);
    EXPECT_EQ(doc.DocumentElement().DocumentUrl(), UnicodeString::FromUtf8(dir / "doc.xml"));
    ASSERT_TRUE(doc.LoadXml(u"<a><b/></a>"));
    EXPECT_EQ(doc.DocumentElement().FirstChild().Line(), 1);
    EXPECT_EQ(doc.DocumentElement().DocumentUrl(), u"") << "a load from text has no file";
}

TEST(XmlDocument, BuildsAndSavesUtf16WithMarkAndDeclaration) {
    TXmlDocument doc;
    TXmlNode root = doc.Root().AddChild(u"VAQ");
    TXmlNode info = root.AddChild(u"BlockInfo");
    info.AddChild(u"ID").SetText(u"0x00000001");
    info.SetAttribute(u"note", u"a \"quoted\" <tag> & \u20AC");
    root.AddChild(u"Name").SetText(u"x < y & \U0001D11E");
    root.AddChild(u"Empty");

    const std::string bytes = doc.SaveToBytes(TXmlEncoding::Utf16, u"    ");
    const std::u16string expected = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                    u"<VAQ>\n"
                                    u"    <BlockInfo note=\"a &quot;quoted&quot; &lt;tag> &amp; \u20AC\">\n"
                                    u"        <ID>0x00000001</ID>\n"
                                    u"    </BlockInfo>\n"
                                    u"    <Name>x &lt; y &amp; \U0001D11E</Name>\n"
                                    u"    <Empty />\n"
                                    u"</VAQ>\n";
    EXPECT_EQ(bytes, Utf16Bytes(expected, false));

    TXmlDocument again;
    ASSERT_TRUE(again.LoadFromMemory(bytes)) << again.ParseError().Reason.ToUtf8();
    EXPECT_EQ(again.Xml(), doc.Xml());
    EXPECT_EQ(again.DocumentElement().FindChild(u"Name").Text(), u"x < y & \U0001D11E");

    const std::string utf8 = doc.SaveToBytes(TXmlEncoding::Utf8);
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(utf8.substr(3, 43), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VAQ>")
        << "no line breaks without an indent";
    EXPECT_EQ(doc.DocumentElement().FindChild(u"BlockInfo").Xml(),
              u"<BlockInfo note=\"a &quot;quoted&quot; &lt;tag> &amp; \u20AC\"><ID>0x00000001</ID></BlockInfo>");
}

// Messages show where something stands by the element's start tag, cut to a length.
TEST(XmlDocument, StartTagsLeaveOutChildrenAndAreCut) {
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<r a=\"1 &amp; 2\" b=\"x\"><k/><t>text</t><e>\U0001D11E</e></r>"));
    const TXmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.StartTag(100), u"<r a=\"1 &amp; 2\" b=\"x\">");
    EXPECT_EQ(root.FirstChild().StartTag(100), u"<k/>");
    EXPECT_EQ(root.StartTag(8), u"<r a=\"1 ...");
    EXPECT_EQ(root.FindChild(u"t").FirstChild().StartTag(100), u"text");
    // A character of two code units is not split.
    EXPECT_EQ(root.FindChild(u"e").FirstChild().StartTag(1), u"...");
    EXPECT_EQ(TXmlNode().StartTag(10), u"");
}

TEST(XmlDocument, KeepsLineBreaksAndTabsThroughSaveAndLoad) {
    const std::u16string value = u"a\tb\r\nc\rd\ne";
    TXmlDocument doc;
    TXmlNode root = doc.Root().AddChild(u"r");
    root.SetAttribute(u"v", value);
    root.AddChild(u"t").SetText(value);
    for (TXmlEncoding encoding : {TXmlEncoding::Utf16, TXmlEncoding::Utf8}) {
        TXmlDocument again;
        ASSERT_TRUE(again.LoadFromMemory(doc.SaveToBytes(encoding, u"\t")));
        EXPECT_EQ(again.DocumentElement().GetAttribute(u"v"), value);
        EXPECT_EQ(again.DocumentElement().FindChild(u"t").Text(), value);
    }
}

// Deep nesting is walked without recursion: reading, the text, the XML form and saving.
TEST(XmlDocument, HandlesDeepNesting) {
    constexpr int kDepth = 100000;
    std::string bytes;
    for (int i = 0; i < kDepth; ++i)
        bytes += "<a>";
    bytes += "x";
    for (int i = 0; i < kDepth; ++i)
        bytes += "</a>";
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(bytes));
    EXPECT_EQ(doc.DocumentElement().Text(), u"x");
    EXPECT_EQ(doc.Xml().size(), bytes.size());
    EXPECT_EQ(doc.SaveToBytes(TXmlEncoding::Utf8).size(), bytes.size() + 3 + 38);
}

TEST(XmlDocument, SavesFilesAtomically) {
    TTempDir dir;
    const std::string target = dir / "out.xml";
    WriteFile(target, "old");
    TXmlDocument doc;
    doc.Root().AddChild(u"a").SetText(u"\u00E4");
    doc.SaveToFile(target);
    EXPECT_EQ(ReadFile(target), doc.SaveToBytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file left";
    EXPECT_THROW(doc.SaveToFile(dir / "no-folder/out.xml"), EStreamError);
}

TEST(XmlDocument, ChangesThatWouldBreakTheDocumentThrow) {
    TXmlDocument doc;
    TXmlNode root = doc.Root().AddChild(u"r");
    TXmlNode text = root.AddText(u"t");
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"invalid element name", [&] { root.AddChild(u"a b"); }},
        {"name starting with a digit", [&] { root.AddChild(u"1a"); }},
        {"empty name", [&] { root.AddChild(u""); }},
        {"invalid attribute name", [&] { root.SetAttribute(u"a=", u"v"); }},
        {"control character in text", [&] { root.SetText(u"a\u000Bb"); }},
        {"NUL in text", [&] { root.AddText(std::u16string(u"a\0b", 3)); }},
        {"unpaired surrogate in attribute", [&] { root.SetAttribute(u"a", u"\xD800"); }},
        {"U+FFFF in text", [&] { root.SetText(u"\uFFFF"); }},
        {"second document element", [&] { doc.Root().AddChild(u"second"); }},
        {"text on the document", [&] { doc.Root().AddText(u"x"); }},
        {"child of a text node", [&] { text.AddChild(u"x"); }},
        {"change of a null node", [&] { root.FindChild(u"missing").SetText(u"x"); }},
        {"indent that is no white space", [&] { doc.SaveToBytes(TXmlEncoding::Utf8, u"--"); }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.change(), Exception) << c.name;
    }
    EXPECT_EQ(doc.Xml(), u"<r>t</r>") << "the failed changes left the document as it was";

    // Reading a null node is harmless.
    const TXmlNode none = root.FindChild(u"missing");
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Text(), u"");
    EXPECT_FALSE(none.FirstChild());
    EXPECT_EQ(none.GetAttribute(u"x"), u"");
}

TEST(XmlDocument, EditsAttributesAndChildren) {
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<r a=\"1\" b=\"2\"><x/>text<y/></r>"));
    TXmlNode r = doc.DocumentElement();
    r.SetAttribute(u"a", u"one");
    r.SetAttribute(u"c", u"3");
    EXPECT_TRUE(r.RemoveAttribute(u"b"));
    EXPECT_FALSE(r.RemoveAttribute(u"b"));
    std::vector<UnicodeString> attrs;
    for (TXmlAttribute a = r.FirstAttribute(); a; a = a.Next())
        attrs.push_back(a.Name() + u"=" + a.Value());
    EXPECT_EQ(attrs, (std::vector<UnicodeString>{u"a=one", u"c=3"}));

    EXPECT_TRUE(r.RemoveChild(r.FindChild(u"x")));
    EXPECT_FALSE(r.RemoveChild(doc.Root())) << "not a child";
    EXPECT_EQ(doc.Xml(), u"<r a=\"one\" c=\"3\">text<y/></r>");
    r.SetText(u"only");
    EXPECT_EQ(doc.Xml(), u"<r a=\"one\" c=\"3\">only</r>");
    r.SetText(u"");
    EXPECT_FALSE(r.FirstChild());
}

// A document that names a local file as an external entity or DTD is read without that file.
TEST(XmlDocument, KeepsEveryNodeWhenAskedAndInsertsAndSelectsNodes) {
    TXmlDocument doc;
    doc.SetKeepAllNodes(true);
    ASSERT_TRUE(doc.LoadXml(u"<?xml version=\"1.0\"?>\n<!--c--><?pi d?>\n<a>\n <b k=\"1\"/>\n</a>\n"));
    EXPECT_EQ(doc.Xml(), u"<?xml version=\"1.0\"?>\n<!--c--><?pi d?>\n<a>\n <b k=\"1\"/>\n</a>\n");
    EXPECT_EQ(doc.Root().FirstChild().NodeName(), u"xml");
    // Text outside the document element stays refused unless it is white space.
    EXPECT_FALSE(doc.LoadXml(u"<a/>x"));
    EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::TextOutsideDocumentElement);

    ASSERT_TRUE(doc.LoadXml(u"<a><b k=\"1\"/><b k=\"2\"/></a>"));
    TXmlNode a = doc.DocumentElement();
    TXmlAttribute hit;
    const TXmlNode owner = doc.Root().SelectSingleNode(u"/a/b[2]/@k", &hit);
    EXPECT_EQ(owner, a.LastChild());
    EXPECT_EQ(hit.Value(), u"2");
    hit.SetValue(u"3");
    EXPECT_EQ(doc.Root().SelectSingleNode(u"//b[@k='3']"), a.LastChild());
    EXPECT_TRUE(doc.Root().SelectSingleNode(u"/none").IsNull());
    EXPECT_THROW(doc.Root().SelectSingleNode(u"/a/["), Exception);

    a.InsertChild(TXmlNodeType::Comment, u"x", a.FirstChild());
    a.InsertChild(TXmlNodeType::Text, u"t");
    a.FirstChild().SetText(u"y");
    EXPECT_EQ(doc.Xml(), u"<a><!--y--><b k=\"1\"/><b k=\"3\"/>t</a>");
    EXPECT_THROW(a.InsertChild(TXmlNodeType::Comment, u"a--b"), Exception);
    EXPECT_THROW(a.InsertChild(TXmlNodeType::Comment, u"a-"), Exception);
    EXPECT_THROW(a.FirstChild().SetText(u"-"), Exception);
    EXPECT_THROW(a.InsertChild(TXmlNodeType::Element, u"1x"), Exception);
    EXPECT_THROW(doc.Root().InsertChild(TXmlNodeType::Element, u"second"), Exception);
    EXPECT_THROW(a.InsertChild(TXmlNodeType::Text, u"t", doc.Root()), Exception);
    EXPECT_EQ(doc.Xml(), u"<a><!--y--><b k=\"1\"/><b k=\"3\"/>t</a>");
}

TEST(XmlDocument, NeverReadsExternalEntitiesOrDtds) {
    TTempDir dir;
    const std::string secret = "SECRET-CONTENT-42";
    WriteFile(dir / "secret.txt", secret);
    WriteFile(dir / "secret.dtd", "<!ATTLIST r leaked CDATA \"" + secret + "\"><!ENTITY x \"" + secret + "\">");
    const std::string url = "file://" + dir / "secret.txt";
    const std::string dtd = "file://" + dir / "secret.dtd";

    // Declared but not referenced, with an external DTD, a parameter entity and an internal subset.
    const std::string harmless = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"" + dtd +
                                 "\" [\n"
                                 "  <!ELEMENT r (#PCDATA)>\n  <!ENTITY x SYSTEM \"" +
                                 url +
                                 "\">\n"
                                 "  <!ENTITY % p SYSTEM \"" +
                                 dtd + "\"> %p;\n]>\n<r>plain</r>";
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(harmless)) << doc.ParseError().Reason.ToUtf8();
    EXPECT_EQ(doc.Xml(), u"<r>plain</r>");
    EXPECT_FALSE(doc.DocumentElement().HasAttribute(u"leaked"));

    // A reference to the external entity is an error, and the file's content shows nowhere.
    for (const std::string& body : {std::string("<r>&x;</r>"), std::string("<r a=\"&x;\"/>")}) {
        const std::string referencing = "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + "\">]>\n" + body;
        ASSERT_FALSE(doc.LoadFromMemory(referencing)) << body;
        const TXmlParseError& e = doc.ParseError();
        EXPECT_EQ(e.ErrorCode, TXmlErrorCode::UndefinedEntity);
        EXPECT_EQ(e.Line, 2);
        EXPECT_EQ(e.Reason.ToUtf8().find(secret), std::string::npos);
        EXPECT_EQ(e.SrcText.ToUtf8().find(secret), std::string::npos);
        EXPECT_NE(e.Reason.ToUtf8().find("\"x\""), std::string::npos) << e.Reason.ToUtf8();
    }
}

TEST(XmlDocument, ReportsErrorPositionsInLinesAndCharacters) {
    TXmlDocument doc;
    ASSERT_FALSE(doc.LoadFromMemory(std::string("<a>\n  <b>\r\n   &bad;</b>\r  <c/></a>")));
    const TXmlParseError& e = doc.ParseError();
    EXPECT_EQ(e.ErrorCode, TXmlErrorCode::UndefinedEntity);
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.LinePos, 4);
    EXPECT_EQ(e.FilePos, 14);
    EXPECT_EQ(e.SrcText, u"   &bad;</b>");

    // Columns count UTF-16 code units of the decoded text, whatever the bytes were.
    const std::u16string text = u"<a>\u00E4\u20AC\U0001D11E\u0001</a>";
    for (const std::string& bytes : {Utf16ToUtf8(text), Utf16Bytes(text, true)}) {
        ASSERT_FALSE(doc.LoadFromMemory(bytes));
        EXPECT_EQ(doc.ParseError().ErrorCode, TXmlErrorCode::InvalidCharacter);
        EXPECT_EQ(doc.ParseError().Line, 1);
        EXPECT_EQ(doc.ParseError().LinePos, 8);
    }
}

// Every malformed input gives its error code, a reason and a position; none crashes or hangs.
TEST(XmlDocument, MalformedInputTable) {
    const std::string deepOpen = [] {
        std::string s;
        for (int i = 0; i < 200000; ++i)
            s += "<a>";
        return s;
    }();
    const std::string deepDocType = [] {
        std::string s = "<!DOCTYPE a [";
        for (int i = 0; i < 200000; ++i)
            s += "<![ <!";
        return s;
    }();
    const struct {
        std::string bytes;
        TXmlErrorCode code;
        int line, column;
    } cases[] = {
        {"", TXmlErrorCode::NoDocumentElement, 1, 1},
        {" \n ", TXmlErrorCode::NoDocumentElement, 2, 2},
        {"<!-- only a comment -->", TXmlErrorCode::NoDocumentElement, 1, 24},
        {"<a>", TXmlErrorCode::TagMismatch, 0, 0},
        {"<a></b>", TXmlErrorCode::TagMismatch, 0, 0},
        {"<a/></a>", TXmlErrorCode::TagMismatch, 0, 0},
        {"<a/><b/>", TXmlErrorCode::MultipleDocumentElements, 1, 5},
        {"text<a/>", TXmlErrorCode::TextOutsideDocumentElement, 1, 1},
        {"<a/>\n text", TXmlErrorCode::TextOutsideDocumentElement, 0, 0},
        {"<![CDATA[x]]><a/>", TXmlErrorCode::TextOutsideDocumentElement, 0, 0},
        {"<a x=1/>", TXmlErrorCode::BadAttribute, 0, 0},
        {"<a x='1/>", TXmlErrorCode::BadAttribute, 0, 0},
        {"<1a/>", TXmlErrorCode::UnrecognizedTag, 0, 0},
        {"<a></a", TXmlErrorCode::BadEndTag, 0, 0},
        {"<a><!-- x</a>", TXmlErrorCode::BadComment, 0, 0},
        {"<a><![CDATA[x</a>", TXmlErrorCode::BadCData, 0, 0},
        {"<?xml version='1.0'", TXmlErrorCode::BadProcessingInstruction, 0, 0},
        {"<!DOCTYPE a [<!ENTITY", TXmlErrorCode::BadDocType, 0, 0},
        {"<?xml version='1.0' encoding='EBCDIC-US'?><a/>", TXmlErrorCode::UnsupportedEncoding, 1, 31},
        {std::string("<a>\x01</a>"), TXmlErrorCode::InvalidCharacter, 1, 4},
        {std::string("<a\0/>", 5), TXmlErrorCode::InvalidCharacter, 1, 3},
        {"<a>\xC3</a>", TXmlErrorCode::InvalidEncoding, 1, 4},
        {"<a>\xC0\x80</a>", TXmlErrorCode::InvalidEncoding, 1, 4},
        {"<a>\xED\xA0\x80</a>", TXmlErrorCode::InvalidEncoding, 1, 4},
        {"<a>\xF4\x90\x80\x80</a>", TXmlErrorCode::InvalidEncoding, 1, 4},
        {"<a>\xEF\xBF\xBE</a>", TXmlErrorCode::InvalidCharacter, 1, 4},
        {"<a>&#0;</a>", TXmlErrorCode::InvalidCharacter, 1, 4},
        {"<a>x&#x1;</a>", TXmlErrorCode::InvalidCharacter, 1, 5},
        {"<a>&#xD800;</a>", TXmlErrorCode::InvalidCharacter, 1, 4},
        {"<a>&#x110000;</a>", TXmlErrorCode::InvalidCharacter, 1, 4},
        {"<a>&#99999999999999999999;</a>", TXmlErrorCode::InvalidCharacter, 1, 4},
        {"<a>&#;</a>", TXmlErrorCode::BadReference, 1, 4},
        {"<a>&#x;</a>", TXmlErrorCode::BadReference, 1, 4},
        {"<a>&amp</a>", TXmlErrorCode::BadReference, 1, 4},
        {"<a>fish & chips</a>", TXmlErrorCode::BadReference, 1, 9},
        {"<a b='&;'/>", TXmlErrorCode::BadReference, 1, 7},
        {"<a>&nbsp;</a>", TXmlErrorCode::UndefinedEntity, 1, 4},
        {"<a><b c='1' d='&e;'/></a>", TXmlErrorCode::UndefinedEntity, 1, 16},
        {std::string("\xFF\xFE<\0a", 5), TXmlErrorCode::InvalidEncoding, 1, 2},
        {std::string("\xFF\xFE<\0\x00\xD8>\0", 8), TXmlErrorCode::InvalidEncoding, 1, 2},
        {std::string("\xFE\xFF\0<\xDC\x00", 6), TXmlErrorCode::InvalidEncoding, 1, 2},
        // one byte-order mark is read, a second one is not
        {"\xEF\xBB\xBF\xEF\xBB\xBF<a/>", TXmlErrorCode::TextOutsideDocumentElement, 0, 0},
        {std::string("\xFF\xFE\xFF\xFE<\0a\0/\0>\0", 12), TXmlErrorCode::TextOutsideDocumentElement, 0, 0},
        {deepOpen, TXmlErrorCode::TagMismatch, 0, 0},
        {deepDocType + "]><a/>", TXmlErrorCode::BadDocType, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 60)));
        TXmlDocument doc;
        ASSERT_FALSE(doc.LoadFromMemory(c.bytes));
        const TXmlParseError& e = doc.ParseError();
        EXPECT_EQ(e.ErrorCode, c.code);
        EXPECT_FALSE(e.Reason.empty());
        EXPECT_FALSE(doc.DocumentElement());
        EXPECT_GE(e.Line, 1);
        EXPECT_GE(e.LinePos, 1);
        if (c.line != 0) {
            EXPECT_EQ(e.Line, c.line);
            EXPECT_EQ(e.LinePos, c.column);
        }
    }
}

} // namespace xmldocumenttests
