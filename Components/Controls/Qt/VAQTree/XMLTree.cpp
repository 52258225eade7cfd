// The XML tree: rows of DOM items made lazily, texts, colours and bands, paths, finding, expanded state, editing.
#include "Components/Controls/Qt/VAQTree/XMLTree.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQResourceBitmap.h"
#include "Components/Controls/Qt/VAQTree/VTEditors.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <map>

namespace Vaqtree_ns {

using Platform::TXmlAttribute;
using Platform::TXmlNode;
using Platform::TXmlNodeType;

namespace {

constexpr std::u16string_view kXmlDeclarationLine = u"<?xml version=\"1.0\"?>\r\n";
// Expanding every row (a full expand, a reload's restore) stops at this depth: each row keeps its whole path, so a
// document nested thousands deep would cost time and memory by the square of its depth.
constexpr uint32_t kMaxAutoExpandDepth = 100;

uint32_t XmlRowDepth(TVTNode* Node) {
    uint32_t Depth = 0;
    for (TVTNode* Up = Node; Up != nullptr && Up->Parent() != nullptr; Up = Up->Parent())
        ++Depth;
    return Depth;
}

UnicodeString DummyDeclaration(const UnicodeString& Prefix) {
    return UnicodeString(u" xmlns:") + Prefix + u"=\"dummy\"";
}

bool IsXmlNameChar(char16_t C, bool First) {
    if (C == u'_' || (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C >= 0xC0)
        return C < 0xD800 || C > 0xDFFF;
    return !First && ((C >= u'0' && C <= u'9') || C == u'-' || C == u'.');
}

// A prefix that can stand in a declaration: an XML name without a colon (anything else would change the markup).
bool IsUsableXmlPrefix(std::u16string_view Prefix) {
    if (Prefix.empty())
        return false;
    for (size_t I = 0; I < Prefix.size(); ++I)
        if (!IsXmlNameChar(Prefix[I], I == 0))
            return false;
    return true;
}

std::vector<UnicodeString> UsableXmlPrefixes(const std::vector<UnicodeString>& Prefixes) {
    std::vector<UnicodeString> Out;
    for (const UnicodeString& Each : Prefixes) {
        UnicodeString Prefix = Each.Trim();
        if (IsUsableXmlPrefix(Prefix))
            Out.push_back(std::move(Prefix));
    }
    return Out;
}

// Where the first start tag's name ends and where the tag ends ('>' outside quotes); npos when there is none.
bool FindFirstXmlStartTag(std::u16string_view Text, size_t& NameEnd, size_t& TagEnd) {
    size_t At = 0;
    while ((At = Text.find(u'<', At)) != std::u16string_view::npos) {
        if (At + 1 < Text.size() && IsXmlNameChar(Text[At + 1], true)) {
            NameEnd = At + 1;
            while (NameEnd < Text.size() && (IsXmlNameChar(Text[NameEnd], false) || Text[NameEnd] == u':'))
                ++NameEnd;
            char16_t Quote = 0;
            for (TagEnd = NameEnd; TagEnd < Text.size(); ++TagEnd) {
                const char16_t C = Text[TagEnd];
                if (Quote != 0) {
                    if (C == Quote)
                        Quote = 0;
                } else if (C == u'"' || C == u'\'') {
                    Quote = C;
                } else if (C == u'>') {
                    return true;
                }
            }
            TagEnd = Text.size();
            return true;
        }
        // Comments, processing instructions and the document type before the element are skipped whole.
        if (Text.substr(At).starts_with(u"<!--")) {
            const size_t End = Text.find(u"-->", At + 4);
            At = End == std::u16string_view::npos ? Text.size() : End + 3;
        } else {
            ++At;
        }
    }
    return false;
}

UnicodeString RemoveDummyDeclarations(UnicodeString Text, const std::vector<UnicodeString>& Prefixes) {
    size_t NameEnd = 0, TagEnd = 0;
    if (Prefixes.empty() || !FindFirstXmlStartTag(Text, NameEnd, TagEnd))
        return Text;
    for (const UnicodeString& Prefix : Prefixes) {
        const UnicodeString Declaration = DummyDeclaration(Prefix);
        size_t At = NameEnd;
        while ((At = Text.find(Declaration, At)) != UnicodeString::npos && At < TagEnd) {
            Text.erase(At, Declaration.size());
            TagEnd -= Declaration.size();
        }
    }
    return Text;
}

UnicodeString WithoutLeadingXmlDeclaration(const UnicodeString& Text) {
    if (!std::u16string_view(Text).starts_with(u"<?xml"))
        return Text;
    const size_t Close = Text.find(u'>');
    if (Close == UnicodeString::npos || Close == 0 || Text[Close - 1] != u'?')
        return Text;
    size_t Rest = Close + 1;
    while (Rest < Text.size() &&
           (Text[Rest] == u' ' || Text[Rest] == u'\t' || Text[Rest] == u'\r' || Text[Rest] == u'\n'))
        ++Rest;
    return Text.substr(Rest);
}

bool IsXmlSpace(char16_t C) {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// The text without the declarations that only white space precedes (that white space is kept). The declaration put
// in front of a prepared text must be its only one: the parser keeps a later one as a node, which the text read back
// from the document then starts with, and the next round would take it out.
UnicodeString WithoutFrontXmlDeclarations(const UnicodeString& Text) {
    const std::u16string_view View(Text);
    size_t Lead = 0;
    while (Lead < View.size() && IsXmlSpace(View[Lead]))
        ++Lead;
    size_t Rest = Lead;
    while (View.substr(Rest).starts_with(u"<?xml")) {
        const size_t Close = View.find(u'>', Rest);
        if (Close == std::u16string_view::npos || View[Close - 1] != u'?')
            break;
        Rest = Close + 1;
        while (Rest < View.size() && IsXmlSpace(View[Rest]))
            ++Rest;
    }
    if (Rest == Lead)
        return Text;
    return UnicodeString(View.substr(0, Lead)) + UnicodeString(View.substr(Rest));
}

UnicodeString EscapeXmlAttribute(const UnicodeString& Value) {
    UnicodeString Out;
    for (char16_t C : Value) {
        switch (C) {
        case u'&':
            Out += u"&amp;";
            break;
        case u'<':
            Out += u"&lt;";
            break;
        case u'"':
            Out += u"&quot;";
            break;
        default:
            Out += C;
        }
    }
    return Out;
}

UnicodeString XmlAttributeText(const TXmlAttribute& Attribute) {
    return Attribute.Name() + u"=\"" + EscapeXmlAttribute(Attribute.Value()) + u"\"";
}

bool HasXmlChildElement(const TXmlNode& Node) {
    for (TXmlNode Child : Node.ChildNodes())
        if (Child.NodeType() == TXmlNodeType::Element)
            return true;
    return false;
}

UnicodeString XmlDomName(const TXmlItem& Item) {
    if (Item.IsAttribute())
        return Item.Attribute.Name();
    switch (Item.Node.NodeType()) {
    case TXmlNodeType::Document:
        return u"#document";
    case TXmlNodeType::Text:
        return u"#text";
    case TXmlNodeType::CData:
        return u"#cdata-section";
    case TXmlNodeType::Comment:
        return u"#comment";
    case TXmlNodeType::DocType:
        return u"#doctype";
    default:
        return Item.Node.NodeName();
    }
}

UnicodeString XmlDomText(const TXmlItem& Item) {
    if (Item.IsAttribute())
        return Item.Attribute.Value();
    switch (Item.Node.NodeType()) {
    case TXmlNodeType::Element:
    case TXmlNodeType::Document:
        return Item.Node.Text();
    default:
        return Item.Node.NodeValue();
    }
}

uint32_t XmlRowSlot(TVTNode* Node) {
    uint32_t Value = 0;
    if (Node != nullptr && Node->Data() != nullptr)
        std::memcpy(&Value, Node->Data(), sizeof Value);
    return Value;
}

void SetXmlRowSlot(TVTNode* Node, uint32_t Value) {
    std::memcpy(Node->Data(), &Value, sizeof Value);
}

} // namespace

TXMLTree::TXMLTree(QWidget* Parent) : TVTFilterableStringTree(Parent, sizeof(uint32_t)) {
    Nodes().OnInitNode = [this](TVTNode* ParentRow, TVTNode* Node, uint16_t& States) {
        InitRow(ParentRow, Node, States);
    };
    Nodes().OnInitChildren = [this](TVTNode* Node, uint32_t& Count) {
        const TXmlNodeData* Data = GetData(Node);
        Count = Data != nullptr ? Data->ChildCount : 0;
    };
    Nodes().OnGetText = [this](TVTNode* Node, int32_t Column, TVTTextType Type, UnicodeString& Text) {
        Text = RowText(Node, Column);
        if (OnGetText)
            OnGetText(Node, Column, Type, Text);
    };
    OnGetHint = [this](TVTNode* Node, int32_t Column, UnicodeString& Hint) {
        if (Column == MainColumn || Column < 0)
            if (const TXmlNodeData* Data = GetData(Node))
                Hint = Data->XmlPath;
    };
    // One picture per node type, the type being the index; a row shows it in its main column.
    std::vector<QPixmap> Pictures;
    for (const char16_t* Name : {u"XMLNODE_OTHER", u"XMLNODE_TOP", u"XMLNODE_COMMENT", u"XMLNODE_TEXT",
                                 u"XMLNODE_ATTRIBUTE", u"XMLNODE_LEAF", u"XMLNODE_ELEMENT"})
        Pictures.push_back(Vaqforms_ns::VAQResourceBitmap(Name));
    SetImages(std::move(Pictures));
    OnGetImageIndex = [this](TVTNode* Node, TVTImageKind, int32_t Column, int32_t& ImageIndex) {
        if (Column == MainColumn || Column < 0)
            if (const TXmlNodeData* Data = GetData(Node))
                ImageIndex = Data->NodeType;
    };
    OnCreateEditor = [this](TVTNode* Node, int32_t Column) -> std::shared_ptr<IVTEditLink> {
        if (!CanEdit(Node, Column))
            return nullptr;
        return std::make_shared<TCustomEditLink>(new QLineEdit(Vaqforms_ns::ToQString(CellText(Node, Column))));
    };
    OnNewText = [this](TVTNode* Node, int32_t Column, const UnicodeString& Text) { NewText(Node, Column, Text); };
    FInputQuery = [this](const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
        bool Ok = false;
        const QString Text =
            QInputDialog::getText(this, Vaqforms_ns::ToQString(Caption), Vaqforms_ns::ToQString(Prompt),
                                  QLineEdit::Normal, Vaqforms_ns::ToQString(Value), &Ok);
        if (Ok)
            Value = Vaqforms_ns::FromQString(Text);
        return Ok;
    };
    SetGridMode(gmBands);
}

TXMLTree::~TXMLTree() {
    // The rows go before the document their items point into.
    Nodes().OnInitNode = nullptr;
    Nodes().OnInitChildren = nullptr;
    Nodes().OnGetText = nullptr;
    Nodes().Clear();
    FRows.clear();
    FXmlDoc.reset();
}

void TXMLTree::SetInputQueryProvider(TInputQuery Query) {
    FInputQuery = std::move(Query);
}

// ---- the document

void TXMLTree::Clear() {
    CancelEditNode();
    ExpandedStateClear();
    Nodes().Clear();
    FRows.clear();
    FTop = {};
    FXmlDoc.reset();
}

UnicodeString TXMLTree::PrepareXmlText(const UnicodeString& Text, const std::vector<UnicodeString>& Prefixes) {
    const std::vector<UnicodeString> Usable = UsableXmlPrefixes(Prefixes);
    UnicodeString Body = RemoveDummyDeclarations(WithoutFrontXmlDeclarations(Text), Usable);
    size_t NameEnd = 0, TagEnd = 0;
    if (FindFirstXmlStartTag(Body, NameEnd, TagEnd)) {
        UnicodeString Added;
        for (const UnicodeString& Prefix : Usable)
            Added += DummyDeclaration(Prefix);
        Body.insert(NameEnd, Added);
    }
    return UnicodeString(kXmlDeclarationLine) + Body;
}

UnicodeString TXMLTree::StripXmlText(const UnicodeString& Text, const std::vector<UnicodeString>& Prefixes,
                                     bool WithDeclaration) {
    const std::vector<UnicodeString> Usable = UsableXmlPrefixes(Prefixes);
    return RemoveDummyDeclarations(WithDeclaration ? WithoutLeadingXmlDeclaration(Text) : Text, Usable);
}

std::shared_ptr<Platform::TXmlDocument> TXMLTree::ParseXmlText(const UnicodeString& NewXml,
                                                               const std::vector<UnicodeString>& Prefixes,
                                                               Platform::TPoint& ErrorPos, int32_t& ErrorCode) {
    if (NewXml.empty())
        return nullptr;
    const bool Prefixed = !UsableXmlPrefixes(Prefixes).empty();
    // The text is prepared (copied) only with prefixes to declare.
    UnicodeString Prepared;
    if (Prefixed)
        Prepared = PrepareXmlText(NewXml, Prefixes);
    const UnicodeString& Text = Prefixed ? Prepared : NewXml;
    auto Doc = std::make_shared<Platform::TXmlDocument>();
    Doc->SetKeepAllNodes(true);
    if (!Doc->LoadXml(Text)) {
        const Platform::TXmlParseError& Error = Doc->ParseError();
        // Positions in the caller's text, from 0; the declaration put in front takes one line.
        ErrorPos = {std::max(0, Error.LinePos - 1), std::max(0, Error.Line - (Prefixed ? 2 : 1))};
        ErrorCode = static_cast<int32_t>(Error.ErrorCode);
        throw Platform::Exception(
            Platform::Format(u"Parse Error: %s(Line: %d, Pos: %d)", Error.Reason, Error.Line, Error.LinePos));
    }
    return Doc;
}

std::shared_ptr<Platform::TXmlDocument> TXMLTree::ParseXml(const UnicodeString& NewXml) {
    return ParseXmlText(NewXml, FXmlNamespaces, FLastParseErrorPos, FLastParseErrorCode);
}

UnicodeString TXMLTree::DocumentXml(const Platform::TXmlDocument& Doc, const std::vector<UnicodeString>& Prefixes) {
    const UnicodeString Text = Doc.Xml();
    return UsableXmlPrefixes(Prefixes).empty() ? Text : StripXmlText(Text, Prefixes, true);
}

UnicodeString TXMLTree::Xml() const {
    return FXmlDoc == nullptr ? UnicodeString() : DocumentXml(*FXmlDoc, FXmlNamespaces);
}

void TXMLTree::SetXml(const UnicodeString& Text) {
    SetXmlDoc(ParseXml(Text));
}

std::shared_ptr<Platform::TXmlDocument> TXMLTree::XmlDoc() {
    if (FXmlDoc == nullptr) {
        auto Doc = std::make_shared<Platform::TXmlDocument>();
        Doc->SetKeepAllNodes(true);
        SetXmlDoc(Doc);
    }
    return FXmlDoc;
}

void TXMLTree::SetXmlDoc(std::shared_ptr<Platform::TXmlDocument> Doc) {
    if (Doc == nullptr) {
        Clear();
        return;
    }
    const bool WasEmpty = Cleared();
    BeginUpdate();
    struct TEnd {
        TXMLTree& Tree;
        bool WasEmpty;
        ~TEnd() {
            Tree.EndUpdate();
            if (!WasEmpty)
                Tree.ExpandedStateClear();
        }
    } End{*this, WasEmpty};
    if (!WasEmpty)
        ExpandedStateSave();
    const TExpandedState Saved = FExpandedState;
    Clear();
    FExpandedState = Saved;
    FXmlDoc = std::move(Doc);
    const TXmlNode Top = HideDocumentElement ? FXmlDoc->DocumentElement() : FXmlDoc->Root();
    FTop = AddChildren(nullptr, TXmlItem{Top, {}});
    Nodes().SetChildCount(Nodes().Root(), FTop.Count);
    if (WasEmpty) {
        if (FAutoExpand == aeFullExpand)
            FullExpand();
    } else {
        ExpandedStateRestore();
    }
}

// ---- rows

int32_t TXMLTree::TypeOf(const TXmlItem& Item) {
    if (Item.IsAttribute())
        return xrtAttribute;
    switch (Item.Node.NodeType()) {
    case TXmlNodeType::Comment:
        return xrtComment;
    case TXmlNodeType::Text:
    case TXmlNodeType::CData:
        return xrtText;
    case TXmlNodeType::Document:
    case TXmlNodeType::ProcessingInstruction:
    case TXmlNodeType::Declaration:
        return xrtTop;
    case TXmlNodeType::Element:
        if (Item.Node.Parent().NodeType() == TXmlNodeType::Document)
            return xrtTop;
        return HasXmlChildElement(Item.Node) ? xrtElement : xrtLeafElement;
    default:
        return xrtOther;
    }
}

TXmlNodeData* TXMLTree::GetData(TVTNode* Node) {
    const uint32_t Value = XmlRowSlot(Node);
    return Value == 0 ? nullptr : Slot(Value - 1);
}

bool TXMLTree::IsDummy(const TXmlAttribute& Attribute) const {
    if (UsableXmlPrefixes(FXmlNamespaces).empty())
        return false;
    return std::strncmp(Attribute.NameUtf8(), "xmlns:", 6) == 0 && std::strcmp(Attribute.ValueUtf8(), "dummy") == 0;
}

void TXMLTree::CheckNode(TVTNode* ParentNode, TXmlItem& XmlNode, bool& Add, int32_t& NodeType) {
    if (OnCheckNode)
        OnCheckNode(this, ParentNode, XmlNode, NodeType, Add);
}

void TXMLTree::AddRow(TVTNode* ParentRow, const UnicodeString& ParentPath, TXmlItem Item, bool AttributeMode,
                      const UnicodeString* Counted) {
    if (!UseTextNodes && !Item.IsAttribute() &&
        (Item.Node.NodeType() == TXmlNodeType::Text || Item.Node.NodeType() == TXmlNodeType::CData))
        return;
    bool Add = false;
    int32_t Type = 0;
    for (int Round = 0; Round < 8; ++Round) {
        Add = Item.IsAttribute() || Item.Node.NodeType() != TXmlNodeType::DocType;
        Type = TypeOf(Item);
        if (Item.IsAttribute() && IsDummy(Item.Attribute))
            return;
        CheckNode(ParentRow, Item, Add, Type);
        if (Type >= 0)
            break;
    }
    if (!Add || !Item || Type < 0)
        return;
    TXmlNodeData Data;
    Data.Xml = Item;
    Data.NodeType = Type;
    if (AttributeMode && Item.IsAttribute())
        Data.XmlPath = ParentPath + u"@" + Item.Attribute.Name();
    else if (Item.Node.NodeType() == TXmlNodeType::Element && !Item.IsAttribute())
        Data.XmlPath = ParentPath + Item.Node.NodeName() + (Counted != nullptr ? *Counted : UnicodeString());
    else
        Data.XmlPath = ParentPath + u"!";
    FRows.push_back(std::move(Data));
}

TXMLTree::TChildRange TXMLTree::AddChildren(TVTNode* ParentRow, TXmlItem XmlNode) {
    TChildRange Range{static_cast<uint32_t>(FRows.size()), 0};
    if (!XmlNode || XmlNode.IsAttribute())
        return Range;
    const TXmlNodeType Kind = XmlNode.Node.NodeType();
    if (Kind == TXmlNodeType::Text || Kind == TXmlNodeType::CData || Kind == TXmlNodeType::Comment)
        return Range;
    InAddChildren = true;
    UnicodeString ParentPath;
    if (const TXmlNodeData* Parent = GetData(ParentRow))
        ParentPath = Parent->XmlPath + u"/";
    for (TXmlAttribute Attribute = XmlNode.Node.FirstAttribute(); Attribute; Attribute = Attribute.Next())
        AddRow(ParentRow, ParentPath, TXmlItem{XmlNode.Node, Attribute}, true, nullptr);
    // Elements of one name among the siblings are told apart by the number of earlier ones.
    std::map<std::string, uint32_t> Seen;
    for (TXmlNode Child : XmlNode.Node.ChildNodes()) {
        if (Child.NodeType() == TXmlNodeType::Element) {
            const uint32_t Earlier = Seen[Child.NameUtf8()]++;
            const UnicodeString Counter = Earlier > 0 ? Platform::Format(u"[%u]", Earlier) : UnicodeString();
            AddRow(ParentRow, ParentPath, TXmlItem{Child, {}}, false, &Counter);
        } else {
            AddRow(ParentRow, ParentPath, TXmlItem{Child, {}}, false, nullptr);
        }
    }
    InAddChildren = false;
    Range.Count = static_cast<uint32_t>(FRows.size()) - Range.First;
    return Range;
}

void TXMLTree::InitRow(TVTNode* Parent, TVTNode* Node, uint16_t& States) {
    const TChildRange Siblings = [&]() -> TChildRange {
        if (Parent == nullptr)
            return FTop;
        const TXmlNodeData* Data = GetData(Parent);
        return Data != nullptr ? TChildRange{Data->FirstChild, Data->ChildCount} : TChildRange{};
    }();
    if (Node->Index() >= Siblings.Count)
        return;
    const uint32_t Own = Siblings.First + Node->Index();
    SetXmlRowSlot(Node, Own + 1);
    if (Parent == nullptr && FAutoExpand != aeDisabled)
        States |= nsExpanded;
    const TChildRange Children = AddChildren(Node, FRows[Own].Xml);
    FRows[Own].FirstChild = Children.First;
    FRows[Own].ChildCount = Children.Count;
    if (Children.Count > 0)
        States |= nsHasChildren;
}

void TXMLTree::ResetRow(TVTNode* Node) {
    TXmlNodeData* Data = GetData(Node);
    if (Data == nullptr)
        return;
    Data->NodeType = TypeOf(Data->Xml);
    const TXmlItem Item = Data->Xml;
    const bool Expanded = Node->Has(nsExpanded);
    Nodes().SetChildCount(Node, 0);
    const TChildRange Children = AddChildren(Node, Item);
    Data = GetData(Node);
    Data->FirstChild = Children.First;
    Data->ChildCount = Children.Count;
    Nodes().SetChildCount(Node, Children.Count);
    Nodes().SetState(Node, nsHasChildren, Children.Count > 0);
    Nodes().SetState(Node, nsExpanded, Expanded && Children.Count > 0);
}

UnicodeString TXMLTree::RowText(TVTNode* Node, int32_t Column) {
    const TXmlNodeData* Data = GetData(Node);
    if (Data == nullptr)
        return {};
    const TXmlItem& Item = Data->Xml;
    if (Column == MainColumn || Column < 0) {
        if (Data->NodeType == xrtComment)
            return Item.Node.NodeValue().Trim();
        UnicodeString Text = XmlDomName(Item);
        const TXmlNodeType Kind = Item.Node.NodeType();
        if (!Item.IsAttribute() && !Node->Has(nsExpanded) &&
            (Kind == TXmlNodeType::Element || Kind == TXmlNodeType::ProcessingInstruction ||
             Kind == TXmlNodeType::Declaration || Kind == TXmlNodeType::Document)) {
            for (TXmlAttribute Attribute = Item.Node.FirstAttribute(); Attribute; Attribute = Attribute.Next())
                if (!IsDummy(Attribute))
                    Text += u" " + XmlAttributeText(Attribute);
        }
        return Text;
    }
    if (Column != FValueColumn)
        return {};
    switch (Data->NodeType) {
    case xrtComment:
        return {};
    case xrtAttribute:
    case xrtText:
    case xrtLeafElement:
        return XmlDomText(Item).Trim();
    default:
        break;
    }
    if (Item.Node.FirstChild().IsNull())
        return {};
    if (HasXmlChildElement(Item.Node)) {
        UnicodeString Joined;
        for (TXmlNode Child : Item.Node.ChildNodes()) {
            if (Child.NodeType() != TXmlNodeType::Text && Child.NodeType() != TXmlNodeType::CData)
                continue;
            const UnicodeString Part = Child.NodeValue().Trim();
            if (Part.empty())
                continue;
            if (!Joined.empty())
                Joined += u" ";
            Joined += Part;
        }
        return Joined;
    }
    return XmlDomText(Item).Trim();
}

UnicodeString TXMLTree::GetXmlStr(const TXmlItem& XmlNode) const {
    if (!XmlNode)
        return {};
    if (XmlNode.IsAttribute())
        return XmlAttributeText(XmlNode.Attribute);
    const UnicodeString Text = XmlNode.Node.Xml();
    return FXmlNamespaces.empty() ? Text : StripXmlText(Text, FXmlNamespaces, false);
}

UnicodeString TXMLTree::GetNodeXmlStr(TVTNode* Node) {
    const TXmlNodeData* Data = GetData(Node);
    return Data != nullptr ? GetXmlStr(Data->Xml) : UnicodeString();
}

UnicodeString TXMLTree::GetXmlPath(const TXmlItem& XmlNode) {
    std::vector<UnicodeString> Parts;
    if (XmlNode.IsAttribute())
        Parts.push_back(u"@" + XmlNode.Attribute.Name());
    for (TXmlNode Node = XmlNode.Node; Node && Node.NodeType() == TXmlNodeType::Element; Node = Node.Parent()) {
        uint32_t Earlier = 0;
        const char* Name = Node.NameUtf8();
        for (TXmlNode Before = Node.PreviousSibling(); Before; Before = Before.PreviousSibling())
            if (Before.NodeType() == TXmlNodeType::Element && std::strcmp(Before.NameUtf8(), Name) == 0)
                ++Earlier;
        Parts.push_back(Node.NodeName() + (Earlier > 0 ? Platform::Format(u"[%u]", Earlier) : UnicodeString()));
    }
    UnicodeString Path;
    for (auto Part = Parts.rbegin(); Part != Parts.rend(); ++Part) {
        if (!Path.empty())
            Path += u"/";
        Path += *Part;
    }
    return Path;
}

TVTNode* TXMLTree::FindNode(const TXmlItem& XmlNode, bool DoInit, bool DoExpand) {
    if (!XmlNode || Cleared())
        return nullptr;
    const UnicodeString Path = GetXmlPath(XmlNode);
    if (Path.empty())
        return nullptr;
    if (DoExpand)
        BeginUpdate();
    TVTNode* Result = nullptr;
    TVTNode* Level = Nodes().Root();
    size_t From = 0;
    for (;;) {
        const size_t Slash = Path.find(u'/', From);
        const UnicodeString Prefix = Path.substr(0, Slash);
        TVTNode* Match = nullptr;
        const uint32_t Count = Level->Has(nsChildrenInitialized) || Level == Nodes().Root() || DoInit || DoExpand
                                   ? Nodes().ChildCount(Level)
                                   : 0;
        for (uint32_t I = 0; I < Count; ++I) {
            TVTNode* Row = Nodes().ChildRecord(Level, I);
            if (!Row->Has(nsInitialized)) {
                if (!DoInit && !DoExpand)
                    break;
                Nodes().InitNode(Row);
            }
            const TXmlNodeData* Data = GetData(Row);
            if (Data != nullptr && Data->XmlPath == Prefix) {
                Match = Row;
                break;
            }
        }
        if (Match == nullptr || Slash == UnicodeString::npos) {
            Result = Match;
            break;
        }
        if (!Match->Has(nsExpanded)) {
            if (DoExpand)
                Nodes().SetExpanded(Match, true);
            else if (!DoInit)
                break;
        }
        Level = Match;
        From = Slash + 1;
    }
    if (DoExpand)
        EndUpdate();
    return Result;
}

TVTNode* TXMLTree::FindNode(const UnicodeString& QueryString, bool DoInit, bool DoExpand) {
    if (Cleared())
        return nullptr;
    TXmlAttribute Attribute;
    const TXmlNode Node = FXmlDoc->Root().SelectSingleNode(QueryString, &Attribute);
    return FindNode(TXmlItem{Node, Attribute}, DoInit, DoExpand);
}

TVTNode* TXMLTree::GetFirstSelected() const {
    const std::vector<TVTNode*> Rows = SelectedNodes();
    return Rows.empty() ? nullptr : Rows.front();
}

Platform::TColor TXMLTree::GetBackColor(TVTNode* Node) {
    static constexpr Platform::TColor Colors[] = {
        Platform::clGrayText,
        Platform::clWindow,
        Platform::clBtnText,
        Platform::clActiveCaption,
        Platform::clGradientInactiveCaption,
        Platform::clActiveCaption,
        Platform::clWindow,
    };
    const TXmlNodeData* Data = GetData(Node);
    const int32_t Type = Data != nullptr ? Data->NodeType : -1;
    Platform::TColor Result = Type >= 0 && Type < 7 ? Colors[Type] : Color;
    if (OnGetBackColorSimple)
        OnGetBackColorSimple(this, Node, Type, Result);
    else if (OnGetBackColor && Data != nullptr)
        OnGetBackColor(this, Node, Data->Xml, Type, Result);
    return Result;
}

// ---- settings

void TXMLTree::SetAutoExpand(TAutoExpand Value) {
    if (FAutoExpand == aeFullExpand && Value == aeDisabled)
        FullCollapse();
    else if (Value == aeFullExpand && FAutoExpand != aeFullExpand)
        FullExpand();
    FAutoExpand = Value;
}

void TXMLTree::SetGridMode(TGridMode Value) {
    if (Value == FGridMode)
        return;
    FGridMode = Value;
    switch (Value) {
    case gmCustom:
        break;
    case gmNoGrid:
        FHorzGrid = FVertGrid = FBandLines = false;
        FTreeLineColor = Platform::clBtnShadow;
        break;
    case gmNormal:
        FHorzGrid = FVertGrid = true;
        FBandLines = false;
        FTreeLineColor = Platform::clBtnShadow;
        break;
    case gmBands:
        FHorzGrid = FVertGrid = FBandLines = true;
        FTreeLineColor = GridLineColor;
        setRootIsDecorated(true);
        break;
    }
    viewport()->update();
}

void TXMLTree::SetValueColumn(int32_t Column) {
    if (Column == MainColumn && Column >= 0)
        return;
    FValueColumn = Column < 0 ? -2 : Column;
}

void TXMLTree::FullExpand() {
    BeginUpdate();
    std::vector<TVTNode*> Pending{Nodes().Root()};
    while (!Pending.empty()) {
        TVTNode* Row = Pending.back();
        Pending.pop_back();
        const uint32_t Count = Nodes().ChildCount(Row);
        for (uint32_t I = 0; I < Count; ++I) {
            TVTNode* Child = Nodes().Child(Row, I);
            if (Nodes().HasChildren(Child) && XmlRowDepth(Child) <= kMaxAutoExpandDepth) {
                Nodes().SetExpanded(Child, true);
                Pending.push_back(Child);
            }
        }
    }
    EndUpdate();
}

void TXMLTree::FullCollapse() {
    BeginUpdate();
    std::vector<TVTNode*> Pending{Nodes().Root()};
    while (!Pending.empty()) {
        TVTNode* Row = Pending.back();
        Pending.pop_back();
        for (uint32_t I = 0; I < Row->MadeChildCount(); ++I)
            if (TVTNode* Child = Row->MadeChild(I)) {
                Nodes().SetExpanded(Child, false);
                Pending.push_back(Child);
            }
    }
    EndUpdate();
}

// ---- expanded state

void TXMLTree::ExpandedStateClear() {
    FExpandedState = {};
}

void TXMLTree::ExpandedStateSave() {
    ExpandedStateClear();
    if (Cleared())
        return;
    FExpandedState.InUse = true;
    if (const TXmlNodeData* Top = GetData(NodeOf(indexAt(QPoint(1, 1)))))
        FExpandedState.TopPath = Top->XmlPath;
    if (const TXmlNodeData* Focused = GetData(FocusedNode()))
        FExpandedState.FocPath = Focused->XmlPath;
    std::vector<TVTNode*> Pending{Nodes().Root()};
    while (!Pending.empty()) {
        TVTNode* Row = Pending.back();
        Pending.pop_back();
        for (uint32_t I = 0; I < Row->MadeChildCount(); ++I) {
            TVTNode* Child = Row->MadeChild(I);
            if (Child == nullptr || !Child->Has(nsInitialized) || !Child->Has(nsVisible))
                continue;
            if (Child->Has(nsHasChildren) && !Child->Has(nsExpanded)) {
                if (const TXmlNodeData* Data = GetData(Child))
                    FExpandedState.List.insert(Data->XmlPath);
            }
            Pending.push_back(Child);
        }
    }
}

void TXMLTree::ExpandedStateRestore() {
    if (!FExpandedState.InUse)
        return;
    TExpandedState& State = FExpandedState;
    BeginUpdate();
    std::vector<TVTNode*> Pending{Nodes().Root()};
    while (!Pending.empty()) {
        TVTNode* Row = Pending.back();
        Pending.pop_back();
        Nodes().SetExpanded(Row, true);
        const uint32_t Count = Nodes().ChildCount(Row);
        for (uint32_t I = 0; I < Count; ++I) {
            TVTNode* Child = Nodes().Child(Row, I);
            const TXmlNodeData* Data = GetData(Child);
            if (Data == nullptr)
                continue;
            if (State.TopFound == nullptr && !State.TopPath.empty() && Data->XmlPath == State.TopPath)
                State.TopFound = Child;
            if (State.FocFound == nullptr && !State.FocPath.empty() && Data->XmlPath == State.FocPath)
                State.FocFound = Child;
            if (Nodes().HasChildren(Child)) {
                if (State.List.count(Data->XmlPath) == 0 && XmlRowDepth(Child) <= kMaxAutoExpandDepth)
                    Pending.push_back(Child);
                else
                    Nodes().SetExpanded(Child, false);
            }
        }
    }
    EndUpdate();
    // The view's rows follow the states and are laid out before the scroll position is taken from them (also inside
    // an outer update).
    SyncRows();
    executeDelayedItemsLayout();
    if (State.TopFound != nullptr)
        scrollTo(IndexOf(State.TopFound), QAbstractItemView::PositionAtTop);
    if (State.FocFound != nullptr) {
        SetFocusedNode(State.FocFound);
        SetSelected(State.FocFound, true);
    }
    ExpandedStateClear();
}

void TXMLTree::RefreshNode(TVTNode* Node, bool Parent) {
    if (GetData(Node) == nullptr)
        return;
    ExpandedStateSave();
    setCurrentIndex(QModelIndex());
    if (Parent && Node->Parent() != nullptr && Node->Parent() != Nodes().Root())
        Node = Node->Parent();
    BeginUpdate();
    ResetRow(Node);
    ExpandedStateRestore();
    ExpandedStateClear();
    EndUpdate();
}

// ---- editing

bool TXMLTree::CanEdit(TVTNode* Node, int32_t Column) {
    const TXmlNodeData* Data = GetData(Node);
    if (Data == nullptr)
        return false;
    const bool Main = Column == MainColumn || Column < 0;
    const bool Value = Column == FValueColumn;
    bool Allowed = true;
    if (Main || Value) {
        switch (Data->NodeType) {
        case xrtComment:
            Allowed = Main;
            break;
        case xrtText:
        case xrtAttribute:
        case xrtLeafElement:
            Allowed = Value;
            break;
        default:
            Allowed = false;
        }
    }
    if (OnEditing)
        OnEditing(Node, Column, Allowed);
    return Allowed;
}

void TXMLTree::NewText(TVTNode* Node, int32_t Column, const UnicodeString& Text) {
    if (OnXmlNewText)
        OnXmlNewText(Node, Column, Text);
    TXmlNodeData* Data = GetData(Node);
    if (Data == nullptr)
        return;
    const bool Main = Column == MainColumn || Column < 0;
    const bool Value = Column == FValueColumn;
    const int32_t Type = Data->NodeType;
    const bool DomCell =
        (Type == xrtComment && Main) || (Value && (Type == xrtText || Type == xrtAttribute || Type == xrtLeafElement));
    if (!DomCell)
        return;
    TXmlItem Item = Data->Xml;
    if (XmlDomText(Item) != Text) {
        if (Item.IsAttribute())
            Item.Attribute.SetValue(Text);
        else
            Item.Node.SetText(Text);
    }
    const bool Expanded = Node->Has(nsExpanded);
    BeginUpdate();
    ResetRow(Node);
    if (Expanded)
        Nodes().SetExpanded(Node, true);
    EndUpdate();
}

bool TXMLTree::NewNode(TVTNode* Node, int32_t NewNodeType, const UnicodeString& Name, const UnicodeString& Value,
                       bool Before, bool AddBreak, TXmlItem XmlNode) {
    const TXmlNodeData* Data = GetData(Node);
    if (!XmlNode && Data != nullptr)
        XmlNode = Data->Xml;
    if (!XmlNode)
        return false;
    TXmlNode Target = XmlNode.Node;
    if (NewNodeType == xrtAttribute)
        Before = AddBreak = false;
    if (NewNodeType == xrtElement)
        NewNodeType = xrtLeafElement;
    UnicodeString NewName = Name;
    if ((NewNodeType == xrtAttribute || NewNodeType == xrtLeafElement) && NewName.empty()) {
        const UnicodeString Word = NewNodeType == xrtAttribute ? u"Attribute" : u"Element";
        UnicodeString Answer = Word;
        if (!FInputQuery ||
            !FInputQuery(u"Create new " + Word, u"Please enter the name for this " + Word + u":", Answer))
            return false;
        NewName = Answer.Trim();
        if (NewName.empty())
            return false;
    }
    const auto Insert = [&](TXmlNodeType Kind, const UnicodeString& Text) {
        return Before ? Target.Parent().InsertChild(Kind, Text, Target) : Target.InsertChild(Kind, Text);
    };
    switch (NewNodeType) {
    case xrtComment:
        Insert(TXmlNodeType::Comment, Value);
        break;
    case xrtText:
        Insert(TXmlNodeType::Text, Value);
        break;
    case xrtAttribute:
        Target.SetAttribute(NewName, Value);
        break;
    case xrtLeafElement: {
        TXmlNode Element = Insert(TXmlNodeType::Element, NewName);
        if (!Value.empty())
            Element.SetText(Value);
        break;
    }
    default:
        return false;
    }
    if (AddBreak)
        Insert(TXmlNodeType::Text, u"\r\n");
    if (Node != nullptr && Data != nullptr) {
        if (!Before)
            Nodes().SetExpanded(Node, true);
        RefreshNode(Node, true);
    }
    return true;
}

// ---- painting

QColor TXMLTree::QtColor(Platform::TColor Value) const {
    return ToQColor(static_cast<Platform::TColor>(Platform::ColorToRGB(Value)));
}

void TXMLTree::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    auto* Self = const_cast<TXMLTree*>(this);
    TVTNode* Node = NodeOf(Index);
    const TXmlNodeData* Data = Self->GetData(Node);
    QStyleOptionViewItem Row = Option;
    if (Data != nullptr && Data->NodeType == xrtComment)
        Row.font.setItalic(true);
    if (Data != nullptr) {
        const Platform::TColor Back = Self->GetBackColor(Node);
        const int MainX = header()->sectionViewportPosition(std::max(0, MainColumn));
        int Depth = 0;
        for (TVTNode* Up = Node->Parent(); Up != nullptr && Up != Self->Nodes().Root(); Up = Up->Parent())
            ++Depth;
        const int Step = indentation();
        const int Own = MainX + Depth * Step + (rootIsDecorated() ? Step : 0);
        if (!FBandLines) {
            if (Back != Color)
                Painter->fillRect(Option.rect, QtColor(Back));
        } else {
            if (Back != Color)
                Painter->fillRect(QRect(QPoint(Own - (rootIsDecorated() ? Step : 0), Option.rect.top()),
                                        QPoint(Option.rect.right(), Option.rect.bottom())),
                                  QtColor(Back));
            // The indentation shows the nesting: one band per ancestor, each in that ancestor's colour.
            int Right = Own - (rootIsDecorated() ? Step : 0);
            for (TVTNode* Up = Node->Parent(); Up != nullptr && Up != Self->Nodes().Root(); Up = Up->Parent()) {
                const Platform::TColor Band = Self->GetBackColor(Up);
                if (Band != Color)
                    Painter->fillRect(QRect(Right - Step, Option.rect.top(), Step, Option.rect.height()),
                                      QtColor(Band));
                Right -= Step;
            }
        }
    }
    TVTFilterableStringTree::drawRow(Painter, Row, Index);
    if (FHorzGrid || FVertGrid) {
        Painter->save();
        Painter->setPen(QtColor(GridLineColor));
        if (FHorzGrid)
            Painter->drawLine(Option.rect.left(), Option.rect.bottom(), Option.rect.right(), Option.rect.bottom());
        if (FVertGrid)
            for (int Column = 0; Column + 1 < std::max(1, ColumnCount()); ++Column) {
                const int X = header()->sectionViewportPosition(Column) + header()->sectionSize(Column) - 1;
                Painter->drawLine(X, Option.rect.top(), X, Option.rect.bottom());
            }
        Painter->restore();
    }
}

} // namespace Vaqtree_ns
