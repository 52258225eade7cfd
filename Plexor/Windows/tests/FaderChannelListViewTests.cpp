// The fader-channel list of a mixer in the real tree offscreen: a channel with "Pagebreak" stands in a row twice as
// high with its texts on the lower line, drawn by the controller over the tree's painter.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace faderchannellistviewtests {

using namespace Plexor_ns;

struct FaderChannelListView : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

// Whether any pixel of the rectangle is much darker than the background (text).
bool HasInk(const QImage& Image, const QRect& Area) {
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (Image.rect().contains(X, Y) && qGray(Image.pixel(X, Y)) < 128)
                return true;
    return false;
}

TEST_F(FaderChannelListView, APageBreakRowIsDoubleHighWithItsTextBelow) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    const int Code = WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            auto* Device = Manager != nullptr ? Manager->NewDevice(7) : nullptr;
            Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
            if (Mixer == nullptr || Mixer->GetFaderChannelRedirector() == nullptr) {
                ADD_FAILURE() << "no console with a mixer";
                return 1;
            }
            Bo_ns::IBOBaseVector* Channels = Device->GetDeviceAudio()->GetFaderChs();
            while (Channels->Size() > 0)
                Mixer->DeleteFaderChannel(Channels->GetByIndex(0)->GetID());
            for (uint32_t I = 1; I <= 4; ++I) {
                Pxd_ns::IFaderCh* Channel = Mixer->AddFaderChannel(I);
                if (Channel == nullptr) {
                    ADD_FAILURE() << "no channel " << I;
                    return 1;
                }
                dynamic_cast<Bo_ns::IVAQEditObject*>(Channel->AsPXObject()->AsBlockObject())
                    ->SetLabel(u"Channel " + UnicodeString::FromUtf8(std::to_string(I)));
                if (I == 2)
                    Channel->AsPXObject()->AsPropertyManager()->SetPropValue(u"Pagebreak", true);
            }

            Vaqtree_ns::TVTFilterableStringTree Tree;
            Vaqtree_ns::TVAQTreeViewControl Control(&Tree);
            Tree.SetColumns({{u"ID", 40}, {u"Name", 120}, {u"Source", 120}, {u"Picked", 60}});
            Tree.resize(380, 220);
            Tree.show();
            std::unique_ptr<EC_ns::IVAQEditController> Made(
                Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::TEditControllerFaderChs::Kind, nullptr));
            auto* Controller = dynamic_cast<Pxd_ns::TEditControllerFaderChs*>(Made.get());
            if (Controller == nullptr) {
                ADD_FAILURE() << "no fader-channel controller";
                return 1;
            }
            Controller->SetEditMode(EC_ns::cmEdit);
            Controller->SetViewControl(&Control);
            Controller->SetContext(Mixer->GetFaderChannelRedirector()->AsBlockObject());
            QApplication::processEvents();
            auto* Visualizer = static_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Controller->GetVisualizer());
            EXPECT_EQ(Visualizer->ViewOptions & 0xC, 0xCu);

            const QRect Plain = Tree.CellRect(Visualizer->NodeOfRow(0), 1);
            const QRect Broken = Tree.CellRect(Visualizer->NodeOfRow(1), 1);
            EXPECT_EQ(Plain.height(), 18);
            EXPECT_EQ(Broken.height(), 36);
            const QImage Shot = Tree.viewport()->grab().toImage();
            const QRect Upper(Broken.left() + 1, Broken.top() + 1, Broken.width() - 2, 16);
            const QRect Lower(Broken.left() + 1, Broken.top() + 19, Broken.width() - 2, 16);
            EXPECT_FALSE(HasInk(Shot, Upper)) << "no text above the lower line";
            EXPECT_TRUE(HasInk(Shot, Lower)) << "the name on the lower line";
            EXPECT_TRUE(HasInk(Shot, Plain.adjusted(1, 1, -1, -1))) << "a one-line row shows its name";
            EXPECT_FALSE(qttest::SaveScreenshot(Tree, QStringLiteral("fader-channel-list")).isEmpty());
            Controller->SetViewControl(nullptr);
            return 0;
        },
        false, Hooks);
    EXPECT_EQ(Code, 0);
}

} // namespace faderchannellistviewtests
