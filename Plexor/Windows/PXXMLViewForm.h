// TXMLViewFrm: the XML view of the project: the object tree written as XML into a tree with a value column, its
// refresh and the copy of a selected element. The view reaches its XML tree through IXMLViewTree.
#pragma once

#include "Plexor/PXConfig.h"

#include "Platform/CustomAction.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;

namespace Bo_ns {
class IBlockObject;
}

namespace Plexor_ns {

class TPXMainForm;

// What the view needs of its XML tree: the text that replaces its content (it parses it), the namespace list
// emptied, its first selected node and the XML text of a node.
class IXMLViewTree {
public:
    virtual ~IXMLViewTree() = default;
    virtual QWidget* Widget() = 0;
    // Parses the text and replaces the tree's content; throws when it is no XML document.
    virtual void SetXml(const UnicodeString& Text) = 0;
    virtual void ClearXmlNamespaces() = 0;
    // Null when no node is selected.
    virtual void* FirstSelectedNode() = 0;
    virtual UnicodeString GetXmlStr(void* Node) = 0;
};

class TXMLViewFrm : public QDialog, public IPXPlacedForm {
public:
    // Makes the view's tree (with the view as parent); empty or null: the program's XML tree (MakeXMLViewTree).
    using TTreeMaker = std::function<std::unique_ptr<IXMLViewTree>(QWidget* Parent)>;
    // Writes the object as XML text (UTF-16, without the byte-order mark); answers the filter's result code and,
    // for an error, the worst message's text.
    using TXmlWriter = std::function<int16_t(Bo_ns::IBlockObject* Object, UnicodeString& Text, UnicodeString& Error)>;

    explicit TXMLViewFrm(QWidget* Owner = nullptr);
    ~TXMLViewFrm() override;

    // The tree of every view made after the call (tests give a double).
    static void SetTreeMaker(TTreeMaker Maker);

    // The object shown; the view does not own it.
    void SetObject(Bo_ns::IBlockObject* Object) noexcept { FObject = Object; }
    Bo_ns::IBlockObject* Object() const noexcept { return FObject; }
    void RefreshXMLExecute();
    void ActCopyClipboardExecute();
    // The XML writer (tests); empty: the XML block filter.
    void SetWriter(TXmlWriter Writer) { FWriter = std::move(Writer); }
    static int16_t WriteXml(Bo_ns::IBlockObject* Object, UnicodeString& Text, UnicodeString& Error);

    IXMLViewTree* Tree() const noexcept { return FTree.get(); }
    QString StatusText() const;
    // The "~" count of the status: the block objects alive, at least those of the object's tree.
    static uint32_t ObjectCount(Bo_ns::IBlockObject* Object);
    Platform::TCustomAction* RefreshXML() const noexcept { return FRefresh; }
    Platform::TCustomAction* ActCopyClipboard() const noexcept { return FCopy; }

    // ---- IPXPlacedForm
    UnicodeString GetFormName() override { return u"XMLViewFrm"; }
    TPXFormPlacement GetPlacement() override;
    void SetPlacement(const TPXFormPlacement& Placement) override;

private:
    Bo_ns::IBlockObject* FObject = nullptr;
    std::unique_ptr<IXMLViewTree> FTree;
    QLabel* FStatus = nullptr;
    QMenu* FPopup = nullptr;
    Platform::TActionList FActions;
    Platform::TCustomAction* FRefresh = nullptr;
    Platform::TCustomAction* FCopy = nullptr;
    TXmlWriter FWriter;
};

// The program's XML tree for the view: columns "Tree" (300) and "Value" (384, the value column, taking the rest of
// the width), white, grid lines and bands, text nodes not made rows, the document element shown.
std::unique_ptr<IXMLViewTree> MakeXMLViewTree(QWidget* Parent);

// Binds "XML View": the view made once (owner: the main window), given the active project's root, shown and
// refreshed (the project's stream purpose 5 for the refresh, set back after), restored from minimised; a project
// change takes the object from the view before the project goes.
void InstallXMLView(TPXMainForm& Form);

} // namespace Plexor_ns
