// Tests of the generic pages frame off-screen: a controller of a registered kind shows its rows as tabs over the XML
// GUI frame, the popup offers OK only under the frame's caption, a tab change takes the focus from an editor first,
// and the frame's end switches the controller off and gives it back to the factory.
#include "Plexor/Windows/PXGenericPages.h"

#include "Components/Controls/Qt/PopupFrm.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"
#include "Plexor/Windows/PlexorWindowMode.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace genericpagestests {

namespace {

using namespace Plexor_ns;
using TJournal = std::vector<std::string>;

constexpr uint32_t PagesTestKind = 0x0112F133;

// Three pages; what it is left with at its end is written down.
class TPagesController final : public EC_ns::TVAQEditControllerBase {
public:
    TPagesController(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init, TJournal& Journal)
        : TVAQEditControllerBase(Container, Init), FJournal(Journal) {
        for (const char16_t* Name : {u"Input", u"Output", u"Mix"})
            FPages.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(Name, 0, 0));
        OnSelectionChanged = [this](TVAQEditControllerBase*) { FJournal.push_back("select"); };
    }
    ~TPagesController() override {
        FJournal.push_back(std::string("gone, mode ") + std::to_string(GetEditMode()) +
                           (GetECContainer() == nullptr ? ", left its container" : ", in its container"));
    }
    uint32_t GetControllerKind() override { return PagesTestKind; }
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t) override {
        return Row != nullptr ? Row->GetLabel() : UnicodeString();
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (auto& Page : FPages)
                List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Page.get())));
    }

private:
    TJournal& FJournal;
    std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> FPages;
};

int WithWindowStart(const std::function<int(TPX5App&)>& Step) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    AddWindowRegistrations(Hooks);
    return WithApplication(UnicodeString(), Step, false, Hooks);
}

std::vector<QString> TabTexts(TPXTabControl& Tabs) {
    std::vector<QString> Texts;
    for (int I = 0; I < Tabs.TabCount(); ++I)
        Texts.push_back(Tabs.TabBar()->tabText(I));
    return Texts;
}

struct GenericPages : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

} // namespace

TEST_F(GenericPages, RowsAsTabsOverTheGUIFrameShownAsAPopupAndReleased) {
    TJournal Journal;
    Pxd_ns::TPXCtrlFactory::Instance().RegisterKind(
        PagesTestKind, [&Journal](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
            return new TPagesController(Container, Init, Journal);
        });
    const int Code = WithWindowStart([&Journal](TPX5App&) {
        TGenericPagesFrame* Frame = TGenericPagesFrame::Create(nullptr, u"TFT Assistant", PagesTestKind);
        EC_ns::TVAQEditControllerBase* Controller = Frame->GetController();
        if (Controller == nullptr) {
            ADD_FAILURE() << "no controller of the test kind";
            return 1;
        }
        EXPECT_EQ(Controller->GetEditMode(), EC_ns::cmEdit);
        Controller->UpdateObjectsList();
        EXPECT_EQ(TabTexts(*Frame->TabControl()), (std::vector<QString>{"Input", "Output", "Mix"}));
        TXMLGUIFrm* GUIFrame = Frame->GetXMLGUIFrame();
        EXPECT_EQ(GUIFrame->parentWidget(), Frame->PanelEdit());
        EXPECT_EQ(GUIFrame->GetDataSource(), Controller);
        EXPECT_TRUE(GUIFrame->GetEditorContainer()->IsActive());

        // As a popup with the OK button only, enabled, under the frame's caption.
        {
            Vaqpopup_ns::TPopupFrm Popup(nullptr, false, QStringLiteral("!O"), Frame);
            Popup.UpdateCaption();
            Popup.UpdateActions();
            EXPECT_EQ(Popup.windowTitle(), QStringLiteral("TFT Assistant"));
            EXPECT_EQ(Popup.Buttons().size(), 1u);
            for (QPushButton* Button : Popup.Buttons())
                EXPECT_TRUE(Button->isEnabled() && Button->isDefault());
        }

        // A text field on the page keeps its text (leaves the focus) before the tab's row is chosen.
        auto* Field = new QLineEdit(Frame->PanelEdit());
        QObject::connect(Field, &QLineEdit::editingFinished, [&Journal] { Journal.push_back("commit"); });
        Frame->resize(500, 360);
        Frame->show();
        QApplication::setActiveWindow(Frame);
        Field->setFocus();
        QTest::keyClicks(Field, QStringLiteral("12"));
        EXPECT_TRUE(Field->hasFocus());
        Journal.clear();
        QTabBar* Bar = Frame->TabControl()->TabBar();
        QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->tabRect(2).center());
        EXPECT_EQ(Journal, (TJournal{"commit", "select"}));
        EXPECT_TRUE(Bar->hasFocus());
        EXPECT_EQ(Controller->GetSelectedIndex(), 2);
        // The same when the program switches the tab (no click moves the focus then).
        Field->setFocus();
        QTest::keyClicks(Field, QStringLiteral("3"));
        Journal.clear();
        Frame->TabControl()->SetTabIndex(0);
        EXPECT_EQ(Journal, (TJournal{"commit", "select"}));
        EXPECT_EQ(Controller->GetSelectedIndex(), 0);
        qttest::SaveScreenshot(*Frame, QStringLiteral("generic-pages"));

        // The end: the controller off and given back to the factory, the GUI frame gone with it.
        const QPointer<TXMLGUIFrm> GUIFrameAlive(GUIFrame);
        Journal.clear();
        TBaseFrame::FreeFrame(Frame);
        EXPECT_TRUE(GUIFrameAlive.isNull());
        EXPECT_EQ(Journal, TJournal{"gone, mode 1, left its container"});

        // A kind the factory does not know: no tabs, an inactive page, and the frame still goes cleanly.
        TGenericPagesFrame* Empty = TGenericPagesFrame::Create(nullptr, u"Nothing", 0x0112F134);
        EXPECT_EQ(Empty->GetController(), nullptr);
        EXPECT_EQ(Empty->TabControl()->TabCount(), 0);
        EXPECT_FALSE(Empty->GetXMLGUIFrame()->GetEditorContainer()->IsActive());
        TBaseFrame::FreeFrame(Empty);
        return 0;
    });
    Pxd_ns::TPXCtrlFactory::Instance().RegisterKind(PagesTestKind, nullptr);
    EXPECT_EQ(Code, 0);
}

// The property controller of a vector, as the program registers it: the frame shows one tab per element, named by
// its label.
TEST_F(GenericPages, AVectorOfProjectObjectsShowsOneTabPerElement) {
    const int Code = WithWindowStart([](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjectManager());
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        if (Manager == nullptr || Project == nullptr || Project->GetAllDeviceList() == nullptr) {
            ADD_FAILURE() << "no project";
            return 1;
        }
        for (const char16_t* Label : {u"Desk A", u"Desk B"})
            if (Pxd_ns::IBaseDevice* Device = Manager->NewDevice(7))
                dynamic_cast<Bo_ns::IVAQEditObject*>(Device)->SetLabel(Label);
        TGenericPagesFrame* Frame =
            TGenericPagesFrame::Create(nullptr, u"Devices", Pxd_ns::TEditControllerPropManVec::Kind);
        EC_ns::TVAQEditControllerBase* Controller = Frame->GetController();
        EXPECT_NE(dynamic_cast<Pxd_ns::TEditControllerPropManVec*>(Controller), nullptr);
        if (Controller != nullptr) {
            Controller->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Project->GetAllDeviceList()));
            EXPECT_EQ(TabTexts(*Frame->TabControl()), (std::vector<QString>{"Desk A", "Desk B"}));
        }
        TBaseFrame::FreeFrame(Frame);
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace genericpagestests
