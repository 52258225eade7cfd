// The snapshot channel mapping of a console in the real tree offscreen: a double click on a mixer's cell opens the
// list of that mixer's free channels and the pick is written; the label's editor takes at most 16 characters.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/Mixer/CtrlChMapping.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace channelmappingviewtests {

using namespace Plexor_ns;

struct ChannelMappingView : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

// The entry of the snapshot channel for the mixer (0 past its end).
uint16_t EntryOf(Bo_ns::IBlockObject* Row, uint32_t Mixer) {
    auto* Channel = dynamic_cast<Pxd_ns::IMixerSnapshotChannel*>(Row);
    auto* IDs =
        Channel != nullptr ? dynamic_cast<Bo_ns::TBVVector<unsigned short>*>(Channel->GetChannelIDs()) : nullptr;
    const unsigned short None = 0;
    return IDs != nullptr ? IDs->Get(Mixer, None) : uint16_t(0xFFFF);
}

TEST_F(ChannelMappingView, ADoubleClickOpensTheMixersFreeChannelsAndThePickIsWritten) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    const int Code = WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            auto* Device = Manager != nullptr ? Manager->NewDevice(7) : nullptr;
            Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
            Bo_ns::IBOBaseVector* Rows = Device != nullptr ? Device->GetSnapshotChannelVector() : nullptr;
            if (Mixer == nullptr || Rows == nullptr) {
                ADD_FAILURE() << "no console with a mixer";
                return 1;
            }
            Bo_ns::IBOBaseVector* Faders = Device->GetDeviceAudio()->GetFaderChs();
            while (Faders->Size() > 0)
                Mixer->DeleteFaderChannel(Faders->GetByIndex(0)->GetID());
            for (uint32_t I = 1; I <= 3; ++I) {
                Pxd_ns::IFaderCh* Channel = Mixer->AddFaderChannel(I);
                if (Channel == nullptr) {
                    ADD_FAILURE() << "no channel " << I;
                    return 1;
                }
                Channel->AsPXObject()->AsEditObject()->SetLabel(u"Mic " + UnicodeString::FromUtf8(std::to_string(I)));
            }
            // Three snapshot channels; the second already stands for channel 1.
            while (Rows->Size() > 0)
                Rows->Delete(Rows->GetByIndex(0));
            for (uint32_t I = 1; I <= 3; ++I) {
                Bo_ns::IBlockObject* Row = Rows->Add(Bo_ns::InvalidIndex);
                Row->SetID(I, 0);
                dynamic_cast<Bo_ns::IVAQEditObject*>(Row)->SetLabel(u"Snap " +
                                                                    UnicodeString::FromUtf8(std::to_string(I)));
                dynamic_cast<Pxd_ns::IMixerSnapshotChannel*>(Row)->ResizeChannelIDs(1);
            }
            dynamic_cast<Pxd_ns::IMixerSnapshotChannel*>(Rows->GetByIndex(1))->SetChannelID(0, 1);

            Vaqtree_ns::TVTFilterableStringTree Tree;
            Vaqtree_ns::TVAQTreeViewControl Control(&Tree);
            Tree.resize(360, 160);
            Tree.show();
            std::unique_ptr<EC_ns::IVAQEditController> Made(
                Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::TEditControllerChMapping::Kind, nullptr));
            auto* Controller = dynamic_cast<Pxd_ns::TEditControllerChMapping*>(Made.get());
            if (Controller == nullptr) {
                ADD_FAILURE() << "no mapping controller";
                return 1;
            }
            Controller->SetEditMode(EC_ns::cmEdit);
            Controller->SetViewControl(&Control);
            auto* Visualizer = static_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Controller->GetVisualizer());
            auto* Layout = static_cast<EC_ns::IVAQTreeViewLayout*>(
                Visualizer->GetViewInterface(EC_ns::IVAQTreeViewLayout::InterfaceID));
            EC_ns::TECTreeLayout Columns;
            for (const char16_t* Caption : {u"No", u"Label", u"Mixer 1"})
                Columns.Columns.push_back({Caption, 100});
            Columns.HeaderVisible = true;
            Columns.ShowRoot = false;
            Columns.Editable = true;
            Layout->ApplyLayout(Columns);
            Controller->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Device));
            QApplication::processEvents();
            EXPECT_EQ(Tree.CellText(Visualizer->NodeOfRow(1), 2), u"Mic 1");
            EXPECT_EQ(Tree.CellText(Visualizer->NodeOfRow(0), 2), u"(none)");

            // Row 1's mixer cell: "(none)" and the two channels row 2 does not hold.
            const QRect Cell = Tree.visualRect(Tree.IndexOf(Visualizer->NodeOfRow(0), 2));
            QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
            QTest::mouseDClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
            auto* Combo = Tree.viewport()->findChild<QComboBox*>();
            if (Combo == nullptr) {
                ADD_FAILURE() << "no list opened";
                return 1;
            }
            EXPECT_EQ(Combo->count(), 3);
            EXPECT_EQ(Combo->itemText(0), QStringLiteral("(none)"));
            EXPECT_EQ(Combo->itemText(1), QStringLiteral("Mic 2"));
            EXPECT_EQ(Combo->currentIndex(), 0);
            EXPECT_FALSE(qttest::SaveScreenshot(Tree, QStringLiteral("channel-mapping")).isEmpty());
            Combo->hidePopup();
            Combo->setCurrentIndex(2);
            emit Combo->activated(2);
            QApplication::processEvents();
            EXPECT_EQ(EntryOf(Rows->GetByIndex(0), 0), 3);
            EXPECT_EQ(Tree.CellText(Visualizer->NodeOfRow(0), 2), u"Mic 3");

            // The label's editor refuses a 17th character.
            auto* Editing = static_cast<EC_ns::IVAQTreeViewEditor*>(
                Visualizer->GetViewInterface(EC_ns::IVAQTreeViewEditor::InterfaceID));
            if (Editing == nullptr || !Editing->EditCell(2, 1)) {
                ADD_FAILURE() << "no label editor";
                return 1;
            }
            auto* Line = Tree.viewport()->findChild<QLineEdit*>();
            if (Line == nullptr) {
                ADD_FAILURE() << "no line edit";
                return 1;
            }
            Line->clear();
            QTest::keyClicks(Line, QStringLiteral("abcdefghijklmnopq"));
            EXPECT_EQ(Line->text(), QStringLiteral("abcdefghijklmnop"));
            QTest::keyClick(Line, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(dynamic_cast<Bo_ns::IVAQEditObject*>(Rows->GetByIndex(2))->GetLabel(), u"abcdefghijklmnop");
            Controller->SetViewControl(nullptr);
            return 0;
        },
        false, Hooks);
    EXPECT_EQ(Code, 0);
}

} // namespace channelmappingviewtests
