// Tests of the XML view on a started application: with a double of its XML tree the refresh and its status, the kept
// tree after a failed write, the copy of the selected element, the object let go at a project change and the
// project's stream purpose around the main window's command; with the program's XML tree the sample shown and copied.
#include "Plexor/Windows/PXXMLViewForm.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/XMLTree.h"
#include "Platform/Clipboard.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXProject.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>

namespace xmlviewtests {

namespace {

using namespace Plexor_ns;

// The XML tree's four operations: the text is checked with Qt's reader; a "node" is the text of an element.
struct TTreeDouble final : IXMLViewTree {
    QWidget Area;
    UnicodeString Xml;
    int Sets = 0;
    int Cleared = 0;
    UnicodeString* Selected = nullptr;
    UnicodeString Leaf = u"<Leaf>1</Leaf>";
    // The project's element when the document has one.
    QStringList Names;

    QWidget* Widget() override { return &Area; }
    void SetXml(const UnicodeString& Text) override {
        QXmlStreamReader Reader(QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())));
        QStringList First;
        while (!Reader.atEnd())
            if (Reader.readNext() == QXmlStreamReader::StartElement && Reader.name() == u"TPXProject")
                First << Reader.name().toString();
        if (Reader.hasError())
            throw std::runtime_error(Reader.errorString().toStdString());
        Xml = Text;
        Names = First;
        ++Sets;
    }
    void ClearXmlNamespaces() override { ++Cleared; }
    void* FirstSelectedNode() override { return Selected; }
    UnicodeString GetXmlStr(void* Node) override { return *static_cast<UnicodeString*>(Node); }
};

struct XMLView : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;
    TTreeDouble* Tree = nullptr;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        TXMLViewFrm::SetTreeMaker([this](QWidget*) {
            auto Made = std::make_unique<TTreeDouble>();
            Tree = Made.get();
            return Made;
        });
    }
    void TearDown() override {
        TXMLViewFrm::SetTreeMaker(nullptr);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    void Run(const std::function<void(TPX5App&, TPXMainForm&)>& Step) {
        TPXMainForm Form;
        TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Step(App, Form);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

// The start elements of a text; -1 when it is no well-formed XML.
int Elements(const UnicodeString& Text) {
    QXmlStreamReader Reader(QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())));
    int Count = 0;
    while (!Reader.atEnd())
        if (Reader.readNext() == QXmlStreamReader::StartElement)
            ++Count;
    return Reader.hasError() ? -1 : Count;
}

Bo_ns::IBlockObject* Root(TPX5App& App) {
    return dynamic_cast<Bo_ns::IBlockObject*>(App.GetCurrentProject());
}

} // namespace

TEST_F(XMLView, RefreshShowsTheProjectAndAFailedWriteKeepsTheTree) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        TXMLViewFrm View(&Form);
        EXPECT_EQ(View.geometry(), QRect(100, 100, 600, 400));
        ASSERT_NE(Tree, nullptr);
        // No object: nothing changes, not even the status.
        View.RefreshXMLExecute();
        EXPECT_EQ(Tree->Sets, 0);
        EXPECT_TRUE(View.StatusText().isEmpty());

        View.SetObject(Root(App));
        View.RefreshXMLExecute();
        ASSERT_EQ(Tree->Sets, 1);
        EXPECT_TRUE(Tree->Names.contains(QStringLiteral("TPXProject")));
        EXPECT_NE(Tree->Xml.front(), char16_t(0xFEFF));
        // The count covers at least the objects written (the project with its devices and their data).
        const uint32_t InTree = 1 + Root(App)->CountChild(true);
        EXPECT_GT(InTree, 1u);
        EXPECT_EQ(View.StatusText(),
                  QStringLiteral("Ready (~ %1 objects)").arg(std::max(Bo_ns::GetInstancesCount(), InTree)));

        // A write that answers an error: the tree stays, the status says why.
        const UnicodeString Before = Tree->Xml;
        View.SetWriter([](Bo_ns::IBlockObject*, UnicodeString& Text, UnicodeString& Error) -> int16_t {
            Text = u"<TPXProject><Half";
            Error = u"disk on fire";
            return Bo_ns::bfrFirstError;
        });
        View.RefreshXMLExecute();
        EXPECT_EQ(Tree->Sets, 1);
        EXPECT_EQ(Tree->Xml, Before);
        EXPECT_EQ(View.StatusText(), QStringLiteral("Generating XML failed: disk on fire"));
        // A write that throws: the same, and the exception goes on.
        View.SetWriter([](Bo_ns::IBlockObject*, UnicodeString&, UnicodeString&) -> int16_t {
            throw std::runtime_error("out of memory");
        });
        EXPECT_THROW(View.RefreshXMLExecute(), std::runtime_error);
        EXPECT_EQ(Tree->Xml, Before);
        EXPECT_EQ(View.StatusText(), QStringLiteral("Generating XML failed: out of memory"));
    });
}

TEST_F(XMLView, CopyTakesTheSelectedElementOnly) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm& Form) {
        TXMLViewFrm View(&Form);
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_FALSE(View.ActCopyClipboard()->Enabled);
        Platform::SetClipboardText(u"before");
        View.ActCopyClipboardExecute();
        EXPECT_EQ(Platform::GetClipboardText(), u"before");

        Tree->Selected = &Tree->Leaf;
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_TRUE(View.ActCopyClipboard()->Enabled);
        View.ActCopyClipboard()->Execute();
        EXPECT_EQ(Platform::GetClipboardText(), u"<Leaf>1</Leaf>");
        EXPECT_EQ(Tree->Cleared, 1) << "the namespace list emptied before the text is asked for";
    });
}

TEST_F(XMLView, TheCommandKeepsTheStreamPurposeAndAProjectChangeTakesTheObject) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        InstallXMLView(Form);
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IPXManagedProject* Project = Manager->GetActiveProject();
        ASSERT_NE(Project, nullptr);
        Project->SetStreamPurpose(3);
        // Texts the writer must escape: control characters, a lone surrogate, "]]>", a long text.
        UnicodeString Odd = u"a\x01\x1f]]><&>\"'";
        Odd += char16_t(0xD800);
        Odd += UnicodeString(1 << 20, u'z');
        dynamic_cast<Pxd_ns::TPXProject*>(App.GetCurrentProject())->SetPropValue(u"Title", Odd);

        Form.Action(u"ShowXML")->Execute();
        // Found by name: without the meta-object macro a typed search would take any dialog.
        auto* View = dynamic_cast<TXMLViewFrm*>(Form.findChild<QDialog*>(QStringLiteral("XMLViewFrm")));
        ASSERT_NE(View, nullptr);
        EXPECT_EQ(Tree->Sets, 1) << "the written text parses: " << View->StatusText().toStdString();
        EXPECT_TRUE(Tree->Names.contains(QStringLiteral("TPXProject")));
        EXPECT_EQ(Project->GetStreamPurpose(), 3);
        EXPECT_TRUE(View->isVisible());

        // The project goes: the view lets go of it, a refresh does nothing.
        Form.Hooks().PreProjectChange();
        EXPECT_EQ(View->Object(), nullptr);
        View->RefreshXMLExecute();
        EXPECT_EQ(Tree->Sets, 1);
        // The command gives it the root again, in the same window, with the stream purpose 5 while it writes.
        uint16_t Writing = 0;
        View->SetWriter([&](Bo_ns::IBlockObject* Object, UnicodeString& Text, UnicodeString& Error) {
            Writing = Project->GetStreamPurpose();
            return TXMLViewFrm::WriteXml(Object, Text, Error);
        });
        Form.Action(u"ShowXML")->Execute();
        EXPECT_EQ(Form.findChildren<QDialog*>(QStringLiteral("XMLViewFrm")).size(), 1);
        EXPECT_EQ(Tree->Sets, 2);
        EXPECT_EQ(Writing, 5);
        EXPECT_EQ(Project->GetStreamPurpose(), 3);
        View->hide();
    });
}

TEST_F(XMLView, TheProgramsTreeShowsTheSampleAndCopiesAnElement) {
    apptest::TWatchdog Watchdog;
    TXMLViewFrm::SetTreeMaker(nullptr);
    TPXMainForm Form;
    TPXFrameHost Host(Form);
    const int Code = mainwindowtest::WithStartedForm(
        Form,
        [&](TPX5App&) {
            InstallXMLView(Form);
            Form.Action(u"ShowXML")->Execute();
            auto* View = dynamic_cast<TXMLViewFrm*>(Form.findChild<QDialog*>(QStringLiteral("XMLViewFrm")));
            auto* Tree = View != nullptr ? View->findChild<Vaqtree_ns::TXMLTree*>(QStringLiteral("Tree")) : nullptr;
            EXPECT_NE(Tree, nullptr);
            if (Tree == nullptr)
                return 1;
            EXPECT_TRUE(View->StatusText().startsWith(QStringLiteral("Ready (~ "))) << View->StatusText().toStdString();
            // The file's envelope holds the project's element.
            EXPECT_NE(Tree->FindNode(u"/*/TPXProject", true, true), nullptr);
            Vaqtree_ns::TVTNode* Document = Tree->FindNode(u"/*", true, true);
            Vaqtree_ns::TVTNode* Leaf = Tree->FindNode(u"(//TPXProject//*[not(*)])[1]", true, true);
            EXPECT_NE(Document, nullptr);
            EXPECT_NE(Leaf, nullptr);
            if (Document == nullptr || Leaf == nullptr)
                return 1;
            qttest::SaveScreenshot(*View, QStringLiteral("xml-view"));

            // Nothing selected: no copy.
            Tree->clearSelection();
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
            EXPECT_FALSE(View->ActCopyClipboard()->Enabled);

            // A leaf: that element alone.
            Tree->SetSelected(Leaf, true);
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
            EXPECT_TRUE(View->ActCopyClipboard()->Enabled);
            View->ActCopyClipboard()->Execute();
            const UnicodeString LeafText = Platform::GetClipboardText();
            EXPECT_EQ(Elements(LeafText), 1) << LeafText.ToUtf8();
            EXPECT_EQ(LeafText.find(u"TPXProject"), UnicodeString::npos) << LeafText.ToUtf8();

            // The document element: all of it.
            Tree->SetSelected(Leaf, false);
            Tree->SetSelected(Document, true);
            View->ActCopyClipboard()->Execute();
            const UnicodeString All = Platform::GetClipboardText();
            EXPECT_NE(All.find(u"<TPXProject"), UnicodeString::npos);
            EXPECT_EQ(Elements(All), Elements(Tree->Xml()));
            EXPECT_GT(Elements(All), 1);
            View->hide();
            return 0;
        },
        UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
    EXPECT_EQ(Code, 0);
}

} // namespace xmlviewtests
