// The pot picker's tool window as the main window drives it: pointed at a pot link field, made to forget it by the
// field's release.
#include "Plexor/Windows/PXPotSourceWindow.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQPotFrm.h"
#include "VAQPXData/Ids/PotID.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace potsourcewindowtests {

using namespace Plexor_ns;

TEST(PotSourceWindow, FollowsTheLinkFieldUntilItIsReleased) {
    InstallPotSourceWindow();
    std::unique_ptr<IPXToolWindow> window = WindowRegistry().Create(PotSourcesWindowName, nullptr);
    WindowRegistry().Unregister(PotSourcesWindowName);
    ASSERT_NE(window, nullptr);
    auto* picker = dynamic_cast<Vaqobjecteditor_ns::TVAQPotSourceFrm*>(window->Window());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Potentiometers/Encoders"));

    QWidget host;
    Vaqobjecteditor_ns::TVAQPotLink field(&host);
    Pxd_ns::TPotID pot(5u);
    // As the messages carry them: the field as a widget, the edited pot id as its interface.
    window->SetLinkTarget(static_cast<QWidget*>(&field), static_cast<Pxd_ns::IPotID*>(&pot));
    EXPECT_EQ(picker->GetFrame()->GetTargetLink(), &field);
    EXPECT_EQ(picker->GetFrame()->GetTargetPot(), static_cast<Pxd_ns::IPotID*>(&pot));
    // Another editor letting go of another field leaves the target; the field's own editor clears it.
    QWidget other;
    window->ReleaseLinkTarget(&other, &other);
    EXPECT_EQ(picker->GetFrame()->GetTargetLink(), &field);
    window->ReleaseLinkTarget(&host, static_cast<QWidget*>(&field));
    EXPECT_EQ(picker->GetFrame()->GetTargetLink(), nullptr);
}

} // namespace potsourcewindowtests
