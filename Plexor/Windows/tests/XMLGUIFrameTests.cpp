// Tests of the XML GUI frame off-screen, with the sample definitions: the container follows the data source's edit
// mode when the frame is enabled, keeps its editors for a name that differs but for letter case and rebuilds them
// for a new one and after being disabled.
#include "Plexor/Windows/PXXMLGUIFrame.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PlexorWindowMode.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace xmlguiframetests {

namespace {

using namespace Plexor_ns;

class TSource final : public EC_ns::TVAQEditControllerBase {
public:
    TSource() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01120001; }
};

int WithWindowStart(const std::function<int(TPX5App&)>& Step) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    AddWindowRegistrations(Hooks);
    return WithApplication(UnicodeString(), Step, false, Hooks);
}

struct XMLGUIFrame : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

} // namespace

TEST_F(XMLGUIFrame, TheContainerFollowsTheSourcesEditModeAndItsName) {
    const int Code = WithWindowStart([](TPX5App&) {
        // Without a data source the frame stays inactive.
        {
            TXMLGUIFrm Lone(nullptr, u"Lone", nullptr);
            Lone.EnableFrame();
            EXPECT_FALSE(Lone.GetEditorContainer()->IsActive());
        }
        auto Source = std::make_unique<TSource>();
        Source->Initialize();
        Source->SetEditMode(EC_ns::cmOff);
        auto* Frame = new TXMLGUIFrm(nullptr, u"Page", Source.get());
        Frame->resize(420, 320);
        Vaqobjecteditor_ns::TVAQEditorContainer* Container = Frame->GetEditorContainer();
        EXPECT_EQ(Container->GetGUIFrameName(), u"GENERIC_GUI_FRAME");
        EXPECT_EQ(Frame->GetDataSource(), Source.get());
        QString Caption = QStringLiteral("x");
        Frame->GetPopupCaption(Caption);
        EXPECT_TRUE(Caption.isEmpty());

        Frame->EnableFrame();
        EXPECT_FALSE(Container->IsActive());
        Frame->DisableFrame();
        Source->SetEditMode(EC_ns::cmEdit);
        Frame->EnableFrame();
        EXPECT_TRUE(Container->IsActive());
        EXPECT_NE(Container->GetCurrentFrameID(), 0u);

        int Updates = 0;
        Container->OnAfterUpdate = [&](Vaqobjecteditor_ns::TVAQEditorContainer*) { ++Updates; };
        Frame->SetGUIFrameName(u"EditorPage");
        const int AfterNew = Updates;
        EXPECT_GT(AfterNew, 0);
        Frame->SetGUIFrameName(u"editorpage");
        EXPECT_EQ(Updates, AfterNew);
        EXPECT_EQ(Container->GetGUIFrameName(), u"EDITORPAGE");

        Frame->DisableFrame();
        EXPECT_FALSE(Container->IsActive());
        Frame->EnableFrame();
        EXPECT_TRUE(Container->IsActive());
        EXPECT_GT(Updates, AfterNew);
        // A name of 64 KiB is only a name no definition has.
        const int BeforeLong = Updates;
        Frame->SetGUIFrameName(UnicodeString(32768, u'x'));
        EXPECT_GT(Updates, BeforeLong);
        EXPECT_EQ(Container->GetGUIFrameName().size(), 32768u);
        Frame->SetGUIFrameName(u"EditorPage");
        Frame->show();
        qttest::SaveScreenshot(*Frame, QStringLiteral("xml-gui-frame"));
        TBaseFrame::FreeFrame(Frame);
        Source.reset();
        return 0;
    });
    EXPECT_EQ(Code, 0);
}

} // namespace xmlguiframetests
