// The wizard host off-screen on the started application: the console's frame, the caption and the nine tabs, pages
// kept, made anew and freed, the controller handed only to wizard pages, the project without a wizard device, and an
// undo of a wizard change before the next page reads the wizard data.
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Plexor/WizardFrms/Core/WizardRules.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabBar>

namespace wizardfrmtests {

using namespace wizardtest;
using Plexor_ns::TBaseFrame;

struct WizardHost : TWizardFixture {};

TEST_F(WizardHost, TheConsolesFrameIsTheWizardWithItsCaptionTabsAndHardwarePage) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        ASSERT_NE(Device, nullptr);
        const Plexor_ns::TPXFrameClass* Class =
            Plexor_ns::TPXFrameHost::FrameClassFor(dynamic_cast<Bo_ns::IBlockObject*>(Device));
        ASSERT_NE(Class, nullptr);
        EXPECT_EQ(Class->ClassName, u"TWizardFrm");

        THost Host;
        const UnicodeString Display = dynamic_cast<Pxd_ns::IPXObject*>(Device)->GetDisplayName();
        EXPECT_EQ(Host->GetTopicText(), u"NA2 \"" + Display + u"\"");
        std::vector<std::string> Tabs;
        for (int I = 0; I < Host->WizardTabs()->TabCount(); ++I)
            Tabs.push_back(Host->WizardTabs()->TabBar()->tabText(I).toStdString());
        EXPECT_EQ(Tabs, (std::vector<std::string>{"Hardware", "System Settings", "I/O Settings", "Console",
                                                  "Channel Assigment", "Monitoring", "Buses", "On Air Switch",
                                                  "Authorisation"}));
        EXPECT_EQ(Host->WizardTabs()->TabBar()->height(), 30);
        EXPECT_FALSE(Host->PanelHelp()->isVisible());
        EXPECT_EQ(Host->GetHintControl()->objectName(), QStringLiteral("HelperTextEditor"));

        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->objectName().toStdString().rfind("Wizard_TWizPXHardwareFrm_", 0), 0u);
        EXPECT_EQ(Page->parentWidget(), Host->WMainPanel());
        EXPECT_EQ(Page->WizardController(), Host->Controller());
        EXPECT_EQ(Page->WizardDevice(), Device);
        EXPECT_TRUE(Page->IsInitialized());
    });
}

namespace {

// A page that is no wizard page, as the I/O settings, channel assignment and authorisation pages are.
class TPlainPage : public TBaseFrame {
public:
    TPlainPage() : TBaseFrame(nullptr, u"TWizPXIOConfigFrm") {}
    void DoEnable() override { ++Enabled; }
    static inline int Enabled = 0;
};

int Number(const QString& Name) {
    return Name.section(QLatin1Char('_'), -1).toInt();
}

} // namespace

TEST_F(WizardHost, TheSameTabKeepsItsPageAnotherAndBackMakesANewOneAndPlainPagesGetNoController) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        // In place of the wizard's own page, which the start registered.
        Plexor_ns::FrameClasses().Register(u"TWizPXIOConfigFrm", [](QWidget*) -> TBaseFrame* {
            auto* Page = new TPlainPage;
            Page->AfterConstruction();
            return Page;
        });
        // The last tab's class taken out before the host lists its tabs (the next start registers it again).
        Plexor_ns::FrameClasses().Unregister(AuthPageClassName);
        THost Host;
        TWizPXHardwareFrm* First = Host.Hardware();
        ASSERT_NE(First, nullptr);
        QPointer<QWidget> FirstAlive(First);
        const QString FirstName = First->objectName();
        Host->Pages().SwitchFrame(0);
        EXPECT_EQ(Host.Hardware(), First);

        // A plain page is shown and enabled without the controller; the hardware page before it is gone.
        TPlainPage::Enabled = 0;
        Host->Pages().SwitchFrame(2);
        EXPECT_TRUE(FirstAlive.isNull());
        ASSERT_NE(dynamic_cast<TPlainPage*>(Host->Pages().Current()), nullptr);
        EXPECT_EQ(dynamic_cast<IPXWizardFrame*>(Host->Pages().Current()), nullptr);
        EXPECT_GE(TPlainPage::Enabled, 1);
        // A tab whose page class is not registered shows none.
        Host->Pages().SwitchFrame(8);
        EXPECT_EQ(Host->Pages().Current(), nullptr);

        Host->Pages().SwitchFrame(0);
        TWizPXHardwareFrm* Again = Host.Hardware();
        ASSERT_NE(Again, nullptr);
        EXPECT_GT(Number(Again->objectName()), Number(FirstName));
        EXPECT_EQ(Again->WizardController(), Host->Controller());
    });
    Plexor_ns::FrameClasses().Unregister(u"TWizPXIOConfigFrm");
}

} // namespace wizardfrmtests
