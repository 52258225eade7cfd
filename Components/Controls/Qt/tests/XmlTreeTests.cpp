// The XML tree: row paths and finding, cell texts, colours and bands, undeclared prefixes, parse errors and their
// positions, the expanded state across a reload, editing in place, new nodes, and hostile texts.
#include "Components/Controls/Qt/VAQResourceBitmap.h"
#include "Components/Controls/Qt/VAQTree/XMLTree.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vaqtree_ns;
using Platform::TXmlNodeType;

class TXmlTreeFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    TXMLTree Tree;

    void SetUp() override {
        Tree.SetColumns({{u"Tree", 200}, {u"Value", 150}});
        Tree.SetValueColumn(1);
        Tree.resize(400, 300);
    }
    // Every row (all expanded first when asked), in order.
    std::vector<TVTNode*> Rows(bool Expand = true) {
        if (Expand)
            Tree.FullExpand();
        std::vector<TVTNode*> Out;
        for (TVTNode* Row = Tree.Nodes().GetFirst(); Row != nullptr; Row = Tree.Nodes().GetNext(Row))
            Out.push_back(Row);
        return Out;
    }
    std::vector<UnicodeString> Paths() {
        std::vector<UnicodeString> Out;
        for (TVTNode* Row : Rows())
            Out.push_back(Tree.GetData(Row)->XmlPath);
        return Out;
    }
    TVTNode* RowOf(const UnicodeString& Path) {
        for (TVTNode* Row : Rows(false))
            if (Tree.GetData(Row)->XmlPath == Path)
                return Row;
        return nullptr;
    }
    QRgb Pixel(int X, int Y) {
        Tree.show();
        QApplication::processEvents();
        return Tree.viewport()->grab().toImage().pixel(X, Y);
    }
};

TEST_F(TXmlTreeFixture, RowsCarryPathsAndAreFoundByNodeAndByXPath) {
    Tree.SetXml(u"<a><b/><b/><c x=\"1\"/></a>");
    EXPECT_EQ(Paths(), (std::vector<UnicodeString>{u"a", u"a/b", u"a/b[1]", u"a/c", u"a/c/@x"}));

    const auto Doc = Tree.XmlDoc();
    const Platform::TXmlNode C = Doc->DocumentElement().FindChild(u"c");
    TVTNode* Row = Tree.FindNode(TXmlItem{C, C.FindAttribute(u"x")}, false, false);
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(Tree.GetData(Row)->XmlPath, u"a/c/@x");
    EXPECT_EQ(Tree.FindNode(UnicodeString(u"/a/c/@x"), false, false), Row);
    EXPECT_EQ(Tree.FindNode(UnicodeString(u"/a/b[2]"), false, false), RowOf(u"a/b[1]"));
    EXPECT_EQ(Tree.FindNode(UnicodeString(u"/a/none"), false, false), nullptr);
    EXPECT_THROW(Tree.FindNode(UnicodeString(u"/a/["), false, false), Platform::Exception);
    EXPECT_EQ(TXMLTree::GetXmlPath(TXmlItem{C, C.FindAttribute(u"x")}), u"a/c/@x");
    EXPECT_EQ(Tree.GetNodeXmlStr(Row), u"x=\"1\"");
}

TEST_F(TXmlTreeFixture, FindingInitialisesAndExpandsOnlyWhenAsked) {
    Tree.SetXml(u"<a><b><c/></b></a>");
    // The top rows are expanded; b is not initialised until something shows it.
    EXPECT_EQ(Tree.FindNode(UnicodeString(u"/a/b/c"), false, false), nullptr);
    TVTNode* C = Tree.FindNode(UnicodeString(u"/a/b/c"), true, false);
    ASSERT_NE(C, nullptr);
    EXPECT_FALSE(C->Parent()->Has(nsExpanded));
    EXPECT_EQ(Tree.FindNode(UnicodeString(u"/a/b/c"), false, true), C);
    EXPECT_TRUE(C->Parent()->Has(nsExpanded));
}

TEST_F(TXmlTreeFixture, CellTextsFollowTheNodeKindAndExpansion) {
    Tree.SetXml(u"<r><e k=\"v\" m=\"&amp;\"><s>one</s> two <!-- note --> three </e><leaf> x </leaf></r>");
    TVTNode* E = Tree.FindNode(UnicodeString(u"/r/e"), true, false);
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(Tree.CellText(E, 0), u"e k=\"v\" m=\"&amp;\"");
    Tree.Nodes().SetExpanded(E, true);
    EXPECT_EQ(Tree.CellText(E, 0), u"e");
    // Texts are no rows, yet the value column joins the element's own texts.
    EXPECT_EQ(Tree.CellText(E, 1), u"two three");
    EXPECT_EQ(Tree.CellText(Tree.FindNode(UnicodeString(u"/r/leaf"), true, false), 1), u"x");
    EXPECT_EQ(Tree.CellText(Tree.FindNode(UnicodeString(u"/r/e/@k"), true, false), 1), u"v");
    std::set<int32_t> Types;
    for (TVTNode* Row : Rows()) {
        Types.insert(Tree.GetData(Row)->NodeType);
        EXPECT_NE(Tree.GetData(Row)->NodeType, xrtText);
    }
    TVTNode* Comment = RowOf(u"r/e/!");
    ASSERT_NE(Comment, nullptr);
    EXPECT_EQ(Tree.CellText(Comment, 0), u"note");
    EXPECT_EQ(Tree.CellText(Comment, 1), u"");
    EXPECT_EQ(Types, (std::set<int32_t>{xrtTop, xrtComment, xrtAttribute, xrtLeafElement, xrtElement}));

    Tree.UseTextNodes = true;
    Tree.SetXml(u"<r><e>t</e></r>");
    EXPECT_EQ(Paths(), (std::vector<UnicodeString>{u"r", u"r/e", u"r/e/!"}));
    EXPECT_EQ(Tree.GetData(RowOf(u"r/e/!"))->NodeType, xrtText);
}

TEST_F(TXmlTreeFixture, ColoursByNodeTypeAndBands) {
    Tree.SetXml(u"<?pi x?><!--c--><r a=\"1\"><e><f>t</f></e></r>");
    const std::map<UnicodeString, Platform::TColor> Expected = {
        {u"!", Platform::clWindow},
        {u"r", Platform::clWindow},
        {u"r/@a", Platform::clGradientInactiveCaption},
        {u"r/e", Platform::clWindow},
        {u"r/e/f", Platform::clActiveCaption},
    };
    for (const auto& [Path, Colour] : Expected) {
        TVTNode* Row = RowOf(Path);
        ASSERT_NE(Row, nullptr) << Path.ToUtf8();
        EXPECT_EQ(Tree.GetBackColor(Row), Colour) << Path.ToUtf8();
    }
    // The first "!" row is the processing instruction; the comment has the button-text colour.
    TVTNode* Comment = Tree.Nodes().Child(Tree.Nodes().Root(), 1);
    EXPECT_EQ(Tree.GetBackColor(Comment), Platform::clBtnText);
    Tree.OnGetBackColorSimple = [](TXMLTree*, TVTNode*, int32_t Type, Platform::TColor& Colour) {
        if (Type == xrtLeafElement)
            Colour = 0x0000FF;
    };
    EXPECT_EQ(Tree.GetBackColor(RowOf(u"r/e/f")), 0x0000FF);

    // Bands: f's row shows its own colour in its indentation level and e's colour (the window's, here made green)
    // one level further out.
    Tree.OnGetBackColorSimple = [](TXMLTree*, TVTNode*, int32_t Type, Platform::TColor& Colour) {
        Colour = Type == xrtLeafElement ? 0x0000FF : Type == xrtElement ? 0x00FF00 : 0xFFFFFF;
    };
    EXPECT_EQ(Tree.GridMode(), gmBands);
    Tree.FullExpand();
    TVTNode* F = RowOf(u"r/e/f");
    Tree.show();
    QApplication::processEvents();
    const QRect Cell = Tree.CellRect(F, 0);
    const int Step = Tree.indentation();
    const int Y = Cell.center().y();
    EXPECT_EQ(QColor(Pixel(Cell.left() - Step - Step / 2, Y)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(Pixel(Cell.right() - 2, Y)), QColor(255, 0, 0));

    Tree.SetGridMode(gmNoGrid);
    EXPECT_FALSE(Tree.HorizontalGridLines());
    EXPECT_FALSE(Tree.BandLines());
    EXPECT_EQ(Tree.TreeLineColor(), Platform::clBtnShadow);
    // Without bands the whole row is erased in its colour, the indentation too.
    EXPECT_EQ(QColor(Pixel(Cell.left() - Step - Step / 2, Y)), QColor(255, 0, 0));
    Tree.SetGridMode(gmNormal);
    EXPECT_TRUE(Tree.HorizontalGridLines() && Tree.VerticalGridLines());
    EXPECT_FALSE(Tree.BandLines());
}

TEST_F(TXmlTreeFixture, EachRowShowsThePictureOfItsNodeType) {
    const char16_t* const Names[] = {u"XMLNODE_OTHER",     u"XMLNODE_TOP",  u"XMLNODE_COMMENT", u"XMLNODE_TEXT",
                                     u"XMLNODE_ATTRIBUTE", u"XMLNODE_LEAF", u"XMLNODE_ELEMENT"};
    ASSERT_EQ(Tree.Images().size(), std::size(Names));
    for (const QPixmap& Picture : Tree.Images())
        EXPECT_EQ(Picture.size(), QSize(16, 16));
    const auto Argb = [](const QPixmap& Picture) { return Picture.toImage().convertToFormat(QImage::Format_ARGB32); };

    Tree.UseTextNodes = true;
    Tree.SetXml(u"<?pi x?><!--c--><r a=\"1\"><e><f>t</f></e></r>");
    std::set<int32_t> Seen;
    for (TVTNode* Row : Rows()) {
        const int32_t Type = Tree.GetData(Row)->NodeType;
        Seen.insert(Type);
        const QIcon Icon = Tree.model()->data(Tree.IndexOf(Row, 0), Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(Icon.isNull()) << Type;
        const QImage Expected = Argb(Vaqforms_ns::VAQResourceBitmap(Names[Type]));
        EXPECT_EQ(Argb(Icon.pixmap(16, 16)), Expected) << Type;
        // A selected row keeps its picture as drawn.
        EXPECT_EQ(Argb(Icon.pixmap(QSize(16, 16), QIcon::Selected)), Expected) << Type;
        EXPECT_TRUE(Tree.model()->data(Tree.IndexOf(Row, 1), Qt::DecorationRole).isNull());
    }
    EXPECT_EQ(Seen, (std::set<int32_t>{xrtTop, xrtComment, xrtText, xrtAttribute, xrtLeafElement, xrtElement}));

    // On screen: the attribute's orange picture is drawn in its row, selected or not, and in no element's row.
    Tree.show();
    QApplication::processEvents();
    const auto ShowsOrange = [this](TVTNode* Row) {
        const QImage Shot = Tree.viewport()->grab().toImage();
        const QRect Cell = Tree.CellRect(Row, 0).intersected(Shot.rect());
        for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
            for (int X = Cell.left(); X <= Cell.right(); ++X)
                if (QColor(Shot.pixel(X, Y)) == QColor(224, 128, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(ShowsOrange(RowOf(u"r/@a")));
    EXPECT_FALSE(ShowsOrange(RowOf(u"r/e")));
    Tree.SetFocusedNode(RowOf(u"r/@a"));
    Tree.SetSelected(RowOf(u"r/@a"), true);
    EXPECT_TRUE(ShowsOrange(RowOf(u"r/@a")));
    // A type beyond the pictures shows none.
    Tree.GetData(RowOf(u"r/e"))->NodeType = 7;
    EXPECT_TRUE(Tree.model()->data(Tree.IndexOf(RowOf(u"r/e"), 0), Qt::DecorationRole).isNull());
}

TEST(ResourceBitmaps, AMissingOrUnsafeNameGivesNoPictureAndOneLogLine) {
    vaqtest::TLogCapture Log(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_DEBUG);
    EXPECT_FALSE(Vaqforms_ns::VAQResourceBitmap(u"xmlnode_top").isNull()); // looked up upper-cased
    // Names this process has not asked for before (a name is logged once per process; the tests may run repeatedly).
    static int Round = 0;
    const UnicodeString Missing = UnicodeString::FromUtf8("XMLTREE_TEST_MISSING_" + std::to_string(++Round));
    const UnicodeString Outside = u"../" + Missing;
    for (const UnicodeString& Name : {Missing, Missing, Outside, UnicodeString()})
        EXPECT_TRUE(Vaqforms_ns::VAQResourceBitmap(Name).isNull());
    Vaqinfo_ns::InfoFormatter().Flush();
    EXPECT_EQ(Log.With(u"\"" + Missing + u"\" does not exist").size(), 1u);
    EXPECT_EQ(Log.With(u"\"" + Outside + u"\" does not exist").size(), 1u);
}

TEST_F(TXmlTreeFixture, CommentRowsAreDrawnInItalic) {
    // A comment and two elements that all read "abc", on one background: the two elements' texts look alike, the
    // comment's does not.
    Tree.SetXml(u"<r><!--abc--><abc/><abc/></r>");
    Tree.OnGetBackColorSimple = [](TXMLTree*, TVTNode*, int32_t, Platform::TColor& Colour) { Colour = 0xFFFFFF; };
    Tree.FullExpand();
    Tree.show();
    QApplication::processEvents();
    const QImage Shot = Tree.viewport()->grab().toImage();
    const auto TextOf = [&](TVTNode* Row) {
        const QRect Cell = Tree.CellRect(Row, 0);
        return Shot.copy(QRect(Cell.left() + Tree.iconSize().width() + 8, Cell.top(), 40, Cell.height()));
    };
    const std::vector<TVTNode*> All = Rows(false);
    ASSERT_EQ(All.size(), 4u);
    ASSERT_EQ(Tree.GetData(All[1])->NodeType, xrtComment);
    EXPECT_EQ(TextOf(All[2]), TextOf(All[3]));
    EXPECT_NE(TextOf(All[1]), TextOf(All[2]));
}

TEST_F(TXmlTreeFixture, UndeclaredPrefixesParseAndLeaveNoTrace) {
    const UnicodeString Text = u"<vaq:a vaq:k=\"1\"><vaq:b/></vaq:a>";
    Tree.XmlNamespaces() = {u" vaq "};
    Tree.SetXml(Text);
    for (TVTNode* Row : Rows())
        EXPECT_EQ(std::u16string_view(Tree.GetData(Row)->XmlPath).find(u"xmlns"), std::u16string_view::npos);
    // The declaration put in front is a row like any other while the document is shown.
    EXPECT_EQ(Tree.CellText(RowOf(u"!"), 0), u"xml");
    EXPECT_NE(RowOf(u"!/@version"), nullptr);
    EXPECT_EQ(Tree.Xml(), Text);
    EXPECT_EQ(Tree.GetXmlStr(TXmlItem{Tree.XmlDoc()->DocumentElement(), {}}), Text);
    EXPECT_EQ(TXMLTree::PrepareXmlText(u"<?xml version=\"1.0\"?>\n<a xmlns:p=\"dummy\">", {u"p", u"q"}),
              u"<?xml version=\"1.0\"?>\r\n<a xmlns:p=\"dummy\" xmlns:q=\"dummy\">");
    // Prefixes that would change the markup are not declared: nothing breaks.
    Tree.XmlNamespaces() = {u"xmlns", u"", u"a\"b", u"x>y"};
    Tree.SetXml(u"<a/>");
    EXPECT_EQ(Tree.Xml(), u"<a/>");
}

TEST_F(TXmlTreeFixture, DeclarationsThatOnlyWhiteSpacePrecedesGiveWayToTheOneInFront) {
    // Each text, parsed with a prefix list, reads back without a declaration, and what it reads back reads back the
    // same; the tree shows one declaration.
    const std::vector<UnicodeString> Prefixes = {u"vaq"};
    const std::pair<UnicodeString, UnicodeString> Cases[] = {
        {u"\r<?xml?><root></root>", u"<root/>"},
        {u"\n  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r vaq:a=\"1\"/>", u"<r vaq:a=\"1\"/>"},
        {u"<?xml version=\"1.0\"?>\r\n\t<?xml?> <?xml version=\"1.0\"?><r/>", u"<r/>"},
    };
    for (const auto& [Text, Expected] : Cases) {
        SCOPED_TRACE(Text.ToUtf8());
        Platform::TPoint Pos;
        int32_t Code = 0;
        const auto Doc = TXMLTree::ParseXmlText(Text, Prefixes, Pos, Code);
        ASSERT_NE(Doc, nullptr);
        const UnicodeString Once = TXMLTree::DocumentXml(*Doc, Prefixes);
        EXPECT_EQ(Once, Expected);
        const auto Again = TXMLTree::ParseXmlText(Once, Prefixes, Pos, Code);
        ASSERT_NE(Again, nullptr);
        EXPECT_EQ(TXMLTree::DocumentXml(*Again, Prefixes), Once);
        Tree.XmlNamespaces() = Prefixes;
        Tree.SetXml(Text);
        EXPECT_EQ(Tree.Xml(), Expected);
        const std::vector<TVTNode*> Top = Rows(false);
        EXPECT_EQ(std::count_if(Top.begin(), Top.end(),
                                [&](TVTNode* Row) {
                                    const TXmlItem& Item = Tree.GetData(Row)->Xml;
                                    return !Item.IsAttribute() && Item.Node.NodeType() == TXmlNodeType::Declaration;
                                }),
                  1);
    }
}

TEST_F(TXmlTreeFixture, ParseErrorsKeepTheShownDocumentAndGivePositionsInTheCallersText) {
    Tree.SetXml(u"<ok/>");
    const UnicodeString Bad = u"<a>\n <b>\n</a>";
    for (bool Prefixed : {false, true}) {
        Tree.XmlNamespaces() = Prefixed ? std::vector<UnicodeString>{u"p"} : std::vector<UnicodeString>{};
        try {
            Tree.SetXml(Bad);
            FAIL() << "no exception";
        } catch (const Platform::Exception& E) {
            const UnicodeString Reported =
                Platform::Format(u"(Line: %d, Pos: %d)", Prefixed ? 4 : 3, Tree.LastParseErrorPos().x + 1);
            EXPECT_TRUE(std::u16string_view(E.Message()).starts_with(u"Parse Error: ")) << E.what();
            EXPECT_TRUE(std::u16string_view(E.Message()).ends_with(Reported)) << E.what();
        }
        EXPECT_EQ(Tree.LastParseErrorPos().y, 2);
        EXPECT_NE(Tree.LastParseErrorCode(), 0);
        EXPECT_EQ(Tree.Xml(), u"<ok/>");
    }
    // An error on the first line without a prefix list is line 0, not -1.
    Tree.XmlNamespaces().clear();
    EXPECT_THROW(Tree.SetXml(u"<a"), Platform::Exception);
    EXPECT_EQ(Tree.LastParseErrorPos().y, 0);
}

TEST_F(TXmlTreeFixture, ReloadKeepsCollapsedBranchesAndTheFocusedRowAtTheTop) {
    UnicodeString Text = u"<r>";
    for (int I = 0; I < 30; ++I)
        Text += Platform::Format(u"<g%d><i/><i/></g%d>", I, I);
    Text += u"</r>";
    Tree.SetXml(Text);
    Tree.FullExpand();
    Tree.Nodes().SetExpanded(RowOf(u"r/g3"), false);
    Tree.SyncRows();
    TVTNode* Focus = RowOf(u"r/g20/i[1]");
    Tree.SetFocusedNode(Focus);
    Tree.show();
    QApplication::processEvents();
    Tree.scrollTo(Tree.IndexOf(Focus), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(Tree.NodeOf(Tree.indexAt(QPoint(1, 1))), Focus);
    Tree.SetXml(Text);
    EXPECT_FALSE(RowOf(u"r/g3")->Has(nsExpanded));
    EXPECT_TRUE(RowOf(u"r/g4")->Has(nsExpanded));
    EXPECT_TRUE(RowOf(u"r/g29")->Has(nsExpanded));
    ASSERT_NE(Tree.FocusedNode(), nullptr);
    EXPECT_EQ(Tree.GetData(Tree.FocusedNode())->XmlPath, u"r/g20/i[1]");
    QApplication::processEvents();
    EXPECT_EQ(Tree.GetData(Tree.NodeOf(Tree.indexAt(QPoint(1, 1))))->XmlPath, u"r/g20/i[1]");
}

TEST_F(TXmlTreeFixture, EditingInPlaceWritesTheDom) {
    Tree.SetXml(u"<r a=\"1\"><e>old</e><!--c--></r>");
    TVTNode* Attribute = RowOf(u"r/@a");
    EXPECT_FALSE(Tree.CanEdit(Attribute, 0));
    EXPECT_FALSE(Tree.EditNode(Attribute, 0));
    EXPECT_TRUE(Tree.CanEdit(Attribute, 1));
    EXPECT_FALSE(Tree.CanEdit(RowOf(u"r"), 1));
    EXPECT_TRUE(Tree.CanEdit(RowOf(u"r/!"), 0));
    EXPECT_FALSE(Tree.CanEdit(RowOf(u"r/!"), 1));

    Tree.SetCellText(Attribute, 1, u"2");
    EXPECT_EQ(Tree.XmlDoc()->DocumentElement().GetAttribute(u"a"), u"2");
    Tree.SetCellText(RowOf(u"r/e"), 1, u"new");
    Tree.SetCellText(RowOf(u"r/!"), 0, u"d");
    EXPECT_EQ(Tree.Xml(), u"<r a=\"2\"><e>new</e><!--d--></r>");
    Tree.SetCellText(RowOf(u"r/e"), 1, u"");
    EXPECT_EQ(Tree.Xml(), u"<r a=\"2\"><e/><!--d--></r>");
    // A text the DOM refuses changes nothing.
    EXPECT_THROW(Tree.SetCellText(RowOf(u"r/!"), 0, u"a--b"), Platform::Exception);
    EXPECT_EQ(Tree.Xml(), u"<r a=\"2\"><e/><!--d--></r>");
}

TEST_F(TXmlTreeFixture, NewNodesAskForANameAndRefreshTheRows) {
    Tree.SetXml(u"<r><e/></r>");
    std::vector<UnicodeString> Prompts;
    UnicodeString Answer;
    bool Accept = false;
    Tree.SetInputQueryProvider([&](const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
        Prompts.push_back(Caption + u"|" + Prompt + u"|" + Value);
        Value = Answer;
        return Accept;
    });
    TVTNode* E = RowOf(u"r/e");
    EXPECT_FALSE(Tree.NewNode(E, xrtElement, u"", u"v", false, false));
    Accept = true;
    Answer = u"  ";
    EXPECT_FALSE(Tree.NewNode(E, xrtAttribute, u"", u"v", true, true));
    EXPECT_EQ(Tree.Xml(), u"<r><e/></r>");
    EXPECT_EQ(Paths(), (std::vector<UnicodeString>{u"r", u"r/e"}));
    EXPECT_EQ(Prompts, (std::vector<UnicodeString>{
                           u"Create new Element|Please enter the name for this Element:|Element",
                           u"Create new Attribute|Please enter the name for this Attribute:|Attribute"}));

    Answer = u"n";
    EXPECT_TRUE(Tree.NewNode(RowOf(u"r/e"), xrtElement, u"", u"v", false, true));
    const Platform::TXmlNode Element = Tree.XmlDoc()->DocumentElement().FindChild(u"e");
    ASSERT_FALSE(Element.FirstChild().IsNull());
    EXPECT_EQ(Element.FirstChild().NodeName(), u"n");
    EXPECT_EQ(Element.FirstChild().Text(), u"v");
    EXPECT_EQ(Element.LastChild().NodeType(), TXmlNodeType::Text);
    EXPECT_EQ(Element.LastChild().NodeValue(), u"\r\n");
    EXPECT_NE(RowOf(u"r/e/n"), nullptr);

    EXPECT_TRUE(Tree.NewNode(RowOf(u"r/e"), xrtComment, u"", u"c", true, false));
    EXPECT_TRUE(Tree.NewNode(RowOf(u"r/e"), xrtAttribute, u"k", u"1", true, true));
    EXPECT_EQ(Tree.Xml(), u"<r><!--c--><e k=\"1\"><n>v</n>&#13;\n</e></r>");
    EXPECT_NE(RowOf(u"r/e/@k"), nullptr);
}

// The rows hold handles into the document: another document or a clear drops every row first.
TEST_F(TXmlTreeFixture, ReplacingTheDocumentDropsEveryRowFirst) {
    Tree.HideDocumentElement = true;
    Tree.SetXml(u"<a x=\"1\"><b><c>t</c></b><d/></a>");
    EXPECT_EQ(Paths(), (std::vector<UnicodeString>{u"@x", u"b", u"b/c", u"d"}));
    Tree.HideDocumentElement = false;
    Tree.SetXml(u"<z><y/></z>");
    for (TVTNode* Row : Rows()) {
        Tree.CellText(Row, 0);
        Tree.CellText(Row, 1);
        UnicodeString Hint;
        Tree.OnGetHint(Row, 0, Hint);
        EXPECT_EQ(Hint, Tree.GetData(Row)->XmlPath);
        EXPECT_FALSE(Hint.empty());
    }
    EXPECT_EQ(Paths(), (std::vector<UnicodeString>{u"z", u"z/y"}));
    Tree.Clear();
    EXPECT_TRUE(Tree.Cleared());
    EXPECT_EQ(Tree.Nodes().ChildCount(Tree.Nodes().Root()), 0u);
    EXPECT_EQ(Tree.Xml(), u"");
    Tree.SetXml(u"");
    EXPECT_TRUE(Tree.Cleared());
}

TEST_F(TXmlTreeFixture, HostileTextsGiveAClearErrorOrADocument) {
    UnicodeString Text = u"<?xml version=\"1.0\"?>\n<!-- head --><root a=\"1\" b='&lt;'>";
    while (Text.size() < 2048)
        Text += u"<item n=\"x\">text &amp; more<![CDATA[raw]]></item><?pi d?>\n";
    Text += u"</root>";
    for (size_t Cut = 0; Cut <= Text.size(); Cut += 7) {
        try {
            Tree.SetXml(Text.substr(0, Cut));
        } catch (const Platform::Exception&) {
            EXPECT_NE(Tree.LastParseErrorCode(), 0);
        }
    }
    Tree.SetXml(Text);
    EXPECT_EQ(TXMLTree().ParseXml(Tree.Xml()) != nullptr, true);

    UnicodeString Deep;
    for (int I = 0; I < 10000; ++I)
        Deep += u"<d>";
    for (int I = 0; I < 10000; ++I)
        Deep += u"</d>";
    // A reload expands every branch, but not thousands deep.
    Tree.SetXml(Deep);
    EXPECT_NE(Tree.FindNode(UnicodeString(u"/d/d/d"), false, false), nullptr);
    uint32_t Expanded = 0;
    for (TVTNode* Row = Tree.Nodes().Child(Tree.Nodes().Root(), 0); Row != nullptr && Row->Has(nsExpanded);
         Row = Tree.Nodes().Child(Row, 0))
        ++Expanded;
    EXPECT_EQ(Expanded, 100u);

    // A document type is never read: an entity it declares stays undefined, nothing is fetched.
    EXPECT_THROW(Tree.SetXml(u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"),
                 Platform::Exception);
    EXPECT_EQ(Tree.LastParseErrorCode(), static_cast<int32_t>(Platform::TXmlErrorCode::UndefinedEntity));
    UnicodeString Lone = u"<?xml version=\"1.0\"?><a>";
    Lone += static_cast<char16_t>(0xD800);
    Lone += u"</a>";
    EXPECT_THROW(Tree.SetXml(Lone), Platform::Exception);
}

} // namespace
