// The tag-edit frame offscreen over a console's fader channels: its caption for several, one or no elements, its
// enabled state, and a click on a group's box that tags every selected channel.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXTagEditFrame.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Global/CtrlObjGroups.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace tageditframetests {

using namespace Plexor_ns;

struct TagEditFrame : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

// The rows of a vector, as the views of the main window list them.
class TListSource : public Pxd_ns::TEditControllerPXBOBase {
public:
    TListSource() : TEditControllerPXBOBase(nullptr, nullptr) {
        SetActionSet(EnabledActions(), {EC_ns::ecaMultiSelect});
    }
};

int32_t RowOfGroup(EC_ns::TVAQEditControllerBase& Controller, uint32_t ID) {
    for (int32_t Row = 0; Row < Controller.GetObjectCount(); ++Row) {
        Bo_ns::IBlockObject* Block = EC_ns::TVAQEditControllerBase::ToBlockObject(&Controller.GetRow(Row)->Entry);
        if (Controller.GetRow(Row)->Level == 0 && Block != nullptr && Block->GetID() == ID)
            return Row;
    }
    return -1;
}

TEST_F(TagEditFrame, CaptionsAndAClickThatTagsTheSelection) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    const int Code = WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            auto* Device = Manager != nullptr ? Manager->NewDevice(7) : nullptr;
            Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
            Bo_ns::IBOBaseVector* Channels = Mixer != nullptr ? Device->GetDeviceAudio()->GetFaderChs() : nullptr;
            for (uint32_t ID = 1; Channels != nullptr && Channels->Size() < 3 && ID <= 3; ++ID)
                Mixer->AddFaderChannel(ID);
            if (Channels == nullptr || Channels->Size() < 3) {
                ADD_FAILURE() << "no console with three fader channels";
                return 1;
            }
            for (uint32_t Index = 0; Index < 3; ++Index)
                dynamic_cast<Bo_ns::IVAQEditObject*>(Channels->GetByIndex(Index))
                    ->SetLabel(u"Fader " + UnicodeString::FromUtf8(std::to_string(Index + 1)));
            InstallTagEditWindow();
            EXPECT_TRUE(WindowRegistry().Has(TagEditWindowName));
            WindowRegistry().Unregister(TagEditWindowName);

            TTagEditFrm Frame;
            Frame.resize(320, 300);
            Frame.show();
            EXPECT_EQ(Frame.CaptionText(), u"Tagging not supported");
            EXPECT_FALSE(Frame.isEnabled());

            TListSource Source;
            Source.SetEditMode(EC_ns::cmEdit);
            Source.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Channels));
            Source.SelectIndex(0);
            Frame.SetSourceController(&Source);
            EXPECT_EQ(Frame.CaptionText(), u"Tag the element 'Fader 1':");
            EXPECT_TRUE(Frame.isEnabled());
            EXPECT_TRUE(Frame.SinglePanel()->isEnabled());

            Source.SetSelectionIndices({0, 1, 2}, {0}, true);
            Frame.UpdateObjects();
            EXPECT_EQ(Frame.CaptionText(), u"Tag 3 elements");
            EXPECT_EQ(Frame.Caption()->text(), QStringLiteral("Tag 3 elements"));
            EXPECT_FALSE(Frame.SinglePanel()->isEnabled());

            // A click on the box of group 2 ticks it for all three channels.
            Pxd_ns::TEditControllerObjGroups& Groups = Frame.Controller();
            const int32_t Row = RowOfGroup(Groups, 2);
            auto* Visualizer = dynamic_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Groups.GetVisualizer());
            if (Row < 0 || Visualizer == nullptr || Visualizer->NodeOfRow(Row) == nullptr) {
                ADD_FAILURE() << "no row of group 2";
                return 1;
            }
            QApplication::processEvents();
            const QModelIndex Box = Frame.Tree()->IndexOf(Visualizer->NodeOfRow(Row), 0);
            EXPECT_EQ(Box.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            Frame.Tree()->model()->setData(Box, Qt::Checked, Qt::CheckStateRole);
            Bo_ns::IObjectTagManager* Tags = App.GetObjectTagManager();
            for (uint32_t Index = 0; Index < 3; ++Index) {
                Bo_ns::IObjectTag* Tag = Tags != nullptr ? Tags->GetTag(Channels->GetByIndex(Index)) : nullptr;
                EXPECT_TRUE(Tag != nullptr && Tag->HasGroup(2)) << Index;
            }
            EXPECT_EQ(Box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
            QApplication::processEvents();
            EXPECT_FALSE(qttest::SaveScreenshot(Frame, QStringLiteral("tag-edit-frame")).isEmpty());

            Frame.SetSourceController(nullptr);
            EXPECT_EQ(Frame.CaptionText(), u"Tagging not supported");
            EXPECT_FALSE(Frame.isEnabled());
            return 0;
        },
        false, Hooks);
    EXPECT_EQ(Code, 0);
}

} // namespace tageditframetests
