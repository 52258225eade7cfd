// TXMLTree: an XML document shown and edited as a filterable string tree: one row per DOM node, made lazily, colours
// and bands by node type, the expanded state kept across reloads, rows found by node or XPath, new nodes inserted.
#pragma once

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Graphics.h"
#include "Platform/XmlDocument.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Vaqtree_ns {

// The DOM item of a row: a node, or an attribute together with its element (Node).
struct TXmlItem {
    Platform::TXmlNode Node;
    Platform::TXmlAttribute Attribute;
    bool IsAttribute() const noexcept { return !Attribute.IsNull(); }
    explicit operator bool() const noexcept { return !Node.IsNull(); }
};

// Node types of the rows (the index of their colour).
enum TXmlRowType : int32_t {
    xrtOther = 0,       // document type and any other node
    xrtTop = 1,         // the document element, processing instructions, the declaration, the document
    xrtComment = 2,     //
    xrtText = 3,        // text or CDATA section
    xrtAttribute = 4,   //
    xrtLeafElement = 5, // an element without child elements
    xrtElement = 6,     // an element with at least one child element
};

enum TAutoExpand { aeDisabled = 0, aeRootNodes = 1, aeFullExpand = 2 };
enum TGridMode { gmCustom = 0, gmNoGrid = 1, gmNormal = 2, gmBands = 3 };

// What a row holds.
struct TXmlNodeData {
    TXmlItem Xml;
    UnicodeString XmlPath;
    int32_t NodeType = 0;
    // The rows of its children: slots [FirstChild, FirstChild + ChildCount) of the tree's row table.
    uint32_t FirstChild = 0;
    uint32_t ChildCount = 0;
};

class TXMLTree;

// Decides whether a DOM node becomes a row (a negative type asks for the type again).
using TCheckNodeEvent =
    std::function<void(TXMLTree* Sender, TVTNode*& Node, TXmlItem& NewXmlNode, int32_t& NewNodeType, bool& Add)>;
// The back colour of a row by its node type.
using TGetBackColorEventSimple =
    std::function<void(TXMLTree* Sender, TVTNode* ParentNode, int32_t NodeType, Platform::TColor& BackColor)>;
// The back colour of a row by its DOM node and node type.
using TGetBackColorEvent = std::function<void(TXMLTree* Sender, TVTNode* ParentNode, const TXmlItem& XmlNode,
                                              int32_t NodeType, Platform::TColor& BackColor)>;

class TXMLTree : public TVTFilterableStringTree {
public:
    explicit TXMLTree(QWidget* Parent = nullptr);
    ~TXMLTree() override;

    // ---- events
    TCheckNodeEvent OnCheckNode;
    TGetBackColorEventSimple OnGetBackColorSimple;
    TGetBackColorEvent OnGetBackColor;
    // The tree's own cell-text, editing and new-text events: asked after the XML tree's rules.
    std::function<void(TVTNode* Node, int32_t Column, TVTTextType Type, UnicodeString& Text)> OnGetText;
    std::function<void(TVTNode* Node, int32_t Column, bool& Allowed)> OnEditing;
    std::function<void(TVTNode* Node, int32_t Column, const UnicodeString& Text)> OnXmlNewText;
    // The name prompt of NewNode: false when cancelled.
    using TInputQuery =
        std::function<bool(const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value)>;
    void SetInputQueryProvider(TInputQuery Query);

    // ---- the document
    // Releases the document and removes all rows (the rows go first).
    void Clear();
    bool Cleared() const noexcept { return FXmlDoc == nullptr; }
    // A new document of the text (none for an empty text); a text that does not parse throws Platform::Exception
    // "Parse Error: <reason>(Line: <l>, Pos: <p>)" and sets LastParseErrorPos and LastParseErrorCode.
    std::shared_ptr<Platform::TXmlDocument> ParseXml(const UnicodeString& NewXml);
    // The document's text without the namespace declarations the tree added; empty without document.
    UnicodeString Xml() const;
    // Parses the text and shows it; a parse error leaves the shown document as it was.
    void SetXml(const UnicodeString& Text);
    // The document; an empty one is made when there is none.
    std::shared_ptr<Platform::TXmlDocument> XmlDoc();
    void SetXmlDoc(std::shared_ptr<Platform::TXmlDocument> Doc);

    // Namespace prefixes the shown texts may use without declaring them. An empty list means none.
    std::vector<UnicodeString>& XmlNamespaces() noexcept { return FXmlNamespaces; }
    void SetXmlNamespaces(const std::vector<UnicodeString>& Prefixes) { FXmlNamespaces = Prefixes; }

    // ---- settings
    TAutoExpand AutoExpand() const noexcept { return FAutoExpand; }
    void SetAutoExpand(TAutoExpand Value);
    TGridMode GridMode() const noexcept { return FGridMode; }
    void SetGridMode(TGridMode Value);
    bool HorizontalGridLines() const noexcept { return FHorzGrid; }
    bool VerticalGridLines() const noexcept { return FVertGrid; }
    bool BandLines() const noexcept { return FBandLines; }
    Platform::TColor TreeLineColor() const noexcept { return FTreeLineColor; }
    Platform::TColor GridLineColor = Platform::clBtnFace;
    // The background colour of the tree.
    Platform::TColor Color = 0xFFFFFF;
    int32_t ValueColumn() const noexcept { return FValueColumn; }
    // Refused when it is the main column; a negative value means no value column (-2).
    void SetValueColumn(int32_t Column);
    bool UseTextNodes = false;
    bool HideDocumentElement = false;
    Platform::TPoint LastParseErrorPos() const noexcept { return FLastParseErrorPos; }
    int32_t LastParseErrorCode() const noexcept { return FLastParseErrorCode; }

    // ---- rows
    // The row's data; null for the root or a row without data.
    TXmlNodeData* GetData(TVTNode* Node);
    // The XML text of a DOM item without the namespace declarations the tree added.
    UnicodeString GetXmlStr(const TXmlItem& XmlNode) const;
    UnicodeString GetNodeXmlStr(TVTNode* Node);
    // The path of a DOM item, in the form of the rows' paths.
    static UnicodeString GetXmlPath(const TXmlItem& XmlNode);
    TVTNode* FindNode(const TXmlItem& XmlNode, bool DoInit, bool DoExpand);
    // The row of the first node the XPath query selects; a bad query throws Platform::Exception.
    TVTNode* FindNode(const UnicodeString& QueryString, bool DoInit, bool DoExpand);
    // The first selected row (null without one) and the number of selected rows.
    TVTNode* GetFirstSelected() const;
    size_t SelectedCount() const { return SelectedNodes().size(); }
    // The background of a row: the colour of its node type, then the events.
    virtual Platform::TColor GetBackColor(TVTNode* Node);
    // Whether the cell may be edited in place.
    bool CanEdit(TVTNode* Node, int32_t Column);

    // ---- expanded state
    void ExpandedStateSave();
    void ExpandedStateRestore();
    void ExpandedStateClear();
    // Reads a row (or its parent row) again from the DOM, keeping the expanded state.
    void RefreshNode(TVTNode* Node, bool Parent);
    // Expands or collapses every row.
    void FullExpand();
    void FullCollapse();

    // Creates a DOM node of a row type (2 comment, 3 text, 4 attribute, 5 or 6 element) in the row's node (or in
    // XmlNode when given): before it or as its last child. An attribute or element without a name asks for one;
    // false when nothing was made.
    bool NewNode(TVTNode* Node, int32_t NewNodeType, const UnicodeString& Name, const UnicodeString& Value, bool Before,
                 bool AddBreak, TXmlItem XmlNode = {});

    // ParseXml and reading Xml without a tree: the parse error's position and code go to the references.
    static std::shared_ptr<Platform::TXmlDocument> ParseXmlText(const UnicodeString& NewXml,
                                                                const std::vector<UnicodeString>& Prefixes,
                                                                Platform::TPoint& ErrorPos, int32_t& ErrorCode);
    static UnicodeString DocumentXml(const Platform::TXmlDocument& Doc, const std::vector<UnicodeString>& Prefixes);
    // The text prepared for parsing: declaration first (in place of those the text begins with, also after white
    // space), a dummy declaration per prefix in the first start tag.
    static UnicodeString PrepareXmlText(const UnicodeString& Text, const std::vector<UnicodeString>& Prefixes);
    // The added declaration and the dummy declarations taken out again.
    static UnicodeString StripXmlText(const UnicodeString& Text, const std::vector<UnicodeString>& Prefixes,
                                      bool WithDeclaration);

protected:
    virtual void CheckNode(TVTNode* ParentNode, TXmlItem& XmlNode, bool& Add, int32_t& NodeType);
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    struct TExpandedState {
        std::set<UnicodeString> List;
        bool InUse = false;
        UnicodeString TopPath;
        UnicodeString FocPath;
        TVTNode* TopFound = nullptr;
        TVTNode* FocFound = nullptr;
    };
    struct TChildRange {
        uint32_t First = 0;
        uint32_t Count = 0;
    };

    TXmlNodeData* Slot(uint32_t Index) { return Index < FRows.size() ? &FRows[Index] : nullptr; }
    // Adds the rows of a DOM item's attributes and children under a parent row (null: the top rows).
    TChildRange AddChildren(TVTNode* ParentRow, TXmlItem XmlNode);
    void AddRow(TVTNode* ParentRow, const UnicodeString& ParentPath, TXmlItem Item, bool AttributeMode,
                const UnicodeString* Counted);
    static int32_t TypeOf(const TXmlItem& Item);
    void InitRow(TVTNode* Parent, TVTNode* Node, uint16_t& States);
    void ResetRow(TVTNode* Node);
    UnicodeString RowText(TVTNode* Node, int32_t Column);
    void NewText(TVTNode* Node, int32_t Column, const UnicodeString& Text);
    bool IsDummy(const Platform::TXmlAttribute& Attribute) const;
    QColor QtColor(Platform::TColor Color) const;

    std::shared_ptr<Platform::TXmlDocument> FXmlDoc;
    TAutoExpand FAutoExpand = aeRootNodes;
    TGridMode FGridMode = gmCustom;
    bool FHorzGrid = false;
    bool FVertGrid = false;
    bool FBandLines = false;
    Platform::TColor FTreeLineColor = Platform::clBtnShadow;
    std::vector<UnicodeString> FXmlNamespaces;
    int32_t FValueColumn = -2;
    TExpandedState FExpandedState;
    bool InAddChildren = false;
    Platform::TPoint FLastParseErrorPos;
    int32_t FLastParseErrorCode = 0;
    TInputQuery FInputQuery;
    // Row data by slot; a row's data record holds its slot + 1. Dropped only together with every row.
    std::vector<TXmlNodeData> FRows;
    TChildRange FTop;
};

} // namespace Vaqtree_ns
