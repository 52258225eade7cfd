// The wizard's "I/O Settings" page on the started application with the carried wizard console: the embedded I/O
// configuration frame shows every unit of the wizard device in its mode of all units, and is disabled with the page;
// the hardware page's unit request makes the unit's I/O configuration.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"

#include <memory>

namespace wizpxioconfigtests {

using namespace wizardtest;

constexpr int IOSettingsTab = 2;

using WizardIOSettings = TWizardFixture;

TEST_F(WizardIOSettings, ThePageListsEveryUnitOfTheWizardDeviceAndIsDisabledWithThePage) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        ASSERT_NE(Device, nullptr);
        ASSERT_GT(Device->GetIOUnitCount(), 0u);
        THost Host;
        Host->Pages().SwitchFrame(IOSettingsTab);
        auto* Page = dynamic_cast<TWizPXIOConfigFrm*>(Host->Pages().Current());
        ASSERT_NE(Page, nullptr);
        Plexor_ns::TIOConfigFrm* Frame = Page->GetIOConfig();
        EXPECT_EQ(Frame->GetSettingsSection().ToUtf8(), "TWizPXIOIOCfg");
        EXPECT_EQ(Frame->GetMode(), 4);
        Pxd_ns::TVAQEditCtrlIOUnitBrowse* Browse = Frame->GetBrowseController();
        EXPECT_EQ(Browse->GetContextDevice(), Device);
        EXPECT_EQ(Browse->GetBrowseMode(), 5u);
        EXPECT_EQ(Browse->GetEditMode(), EC_ns::cmEdit);
        qttest::SaveScreenshot(*Host.Frame, QStringLiteral("wizard-io-settings"));

        Page->DisableFrame();
        EXPECT_FALSE(Frame->IsInitialized());
        EXPECT_EQ(Browse->GetEditMode(), EC_ns::cmOff);
    });
}

TEST_F(WizardIOSettings, AUnitRequestMakesTheUnitsOptions) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        ASSERT_NE(Device, nullptr);
        Pxd_ns::IIOUnit* Unit = Device->GetIOUnitAt(0);
        ASSERT_NE(Unit, nullptr);
        EXPECT_EQ(MakeUnitIOConfig(nullptr, Device, nullptr), nullptr);
        std::unique_ptr<Plexor_ns::TIOConfigFrm> Frame(MakeUnitIOConfig(nullptr, Device, Unit));
        ASSERT_NE(Frame, nullptr);
        EXPECT_EQ(Frame->GetSettingsSection().ToUtf8(), "TWizHWDefIOCfg");
        EXPECT_EQ(Frame->GetMode(), 2);
        EXPECT_EQ(Frame->GetUnitItem().GetUnitID(), Unit->GetUnitBlockID());
    });
}

} // namespace wizpxioconfigtests
