// The logic monitor set in the real tree offscreen: three monitored logic ids, one of which toggles, their states in
// the state column and their history graphs drawn by the controller into the history column.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "VAQPXLogic/Logic/LogicMonitorStates.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace logicmonitorviewtests {

using namespace Plexor_ns;

struct LogicMonitorView : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
};

// How many pixels of the rectangle have the colour.
int CountColour(const QImage& Image, const QRect& Area, QRgb Colour) {
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (Image.rect().contains(X, Y) && (Image.pixel(X, Y) & 0xFFFFFF) == (Colour & 0xFFFFFF))
                ++Count;
    return Count;
}

Vaqcslib_ns::VAQCANBlock Report(uint8_t Low, uint8_t State) {
    Vaqcslib_ns::VAQCANBlock Block;
    Block.ID = Pxd_ns::LogicStateBlockID;
    Block.Len = 3;
    Block.Data[0] = 0x01;
    Block.Data[1] = Low;
    Block.Data[2] = State;
    return Block;
}

TEST_F(LogicMonitorView, ThreeIdsOneTogglingWithTheirGraphs) {
    TApplicationHooks Hooks;
    Hooks.TerminalMessages = false;
    const int Code = WithApplication(
        UnicodeString(),
        [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            auto* Managed =
                Manager != nullptr ? dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager->GetActiveProject()) : nullptr;
            Pxd_ns::TPXProject* Root = Managed != nullptr ? Managed->Root() : nullptr;
            Bo_ns::IBOBaseVector* Sets = Root != nullptr ? Root->GetLogicMonitor()->GetMonitorSets() : nullptr;
            auto* Set =
                Sets != nullptr ? dynamic_cast<Pxd_ns::TPXLogicMonitorSet*>(Sets->Add(Bo_ns::InvalidIndex)) : nullptr;
            if (Set == nullptr) {
                ADD_FAILURE() << "no monitor set";
                return 1;
            }
            for (uint32_t Value : {0x02000101u, 0x02000102u, 0x02000103u}) {
                Set->IDs().AddNew(Set->IDs().Size());
                static_cast<Bo_ns::THexNum<unsigned int>&>(Set->IDs()[Set->IDs().Size() - 1]).SetValue(Value);
            }

            Vaqtree_ns::TVTFilterableStringTree Tree;
            Vaqtree_ns::TVAQTreeViewControl Control(&Tree);
            Tree.SetColumns({{u"#", 30}, {u"Logic Source", 200}, {u"State", 40}, {u"History", 200}});
            Tree.resize(500, 120);
            Tree.show();
            std::unique_ptr<EC_ns::IVAQEditController> Made(Pxd_ns::TPXCtrlFactory::Instance().Create(
                nullptr, Pxd_ns::TEditControllerLogicMonitorSet::Kind, nullptr));
            auto* Controller = dynamic_cast<Pxd_ns::TEditControllerLogicMonitorSet*>(Made.get());
            if (Controller == nullptr) {
                ADD_FAILURE() << "no monitor-set controller";
                return 1;
            }
            Controller->SetEditMode(EC_ns::cmEdit);
            Controller->SetViewControl(&Control);
            Controller->SetContext(Set->GetLogicIDs()->GetBlockObjectIntf2());
            // The first id on, the second toggling, the third never reported.
            Controller->OnStateReport(2, Report(0x01, 1));
            Controller->OnStateReport(2, Report(0x02, 0));
            for (int Step = 0; Step < 40; ++Step)
                Controller->OnStateReport(2, Report(0x02, uint8_t((Step / 4 + 1) & 1)));
            QApplication::processEvents();
            auto* Visualizer = static_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Controller->GetVisualizer());
            EXPECT_EQ(Visualizer->ViewOptions & 0xC, 0xCu);

            const QImage Shot = Tree.viewport()->grab().toImage();
            const QRect On = Tree.CellRect(Visualizer->NodeOfRow(0), 3);
            const QRect Toggling = Tree.CellRect(Visualizer->NodeOfRow(1), 3);
            const QRect Never = Tree.CellRect(Visualizer->NodeOfRow(2), 3);
            const QRgb Text = QApplication::palette().color(QPalette::WindowText).rgb();
            // The graphs end at the cell's right edge in the window text colour; the never reported id's graph stays
            // flat at the bottom (nothing filled), and no cell of the column shows its text.
            EXPECT_GT(CountColour(Shot, On.adjusted(On.width() / 2, 0, 0, 0), Text), 0);
            EXPECT_GT(CountColour(Shot, Toggling.adjusted(Toggling.width() / 2, 0, 0, 0), Text), 0);
            EXPECT_EQ(CountColour(Shot, Never.adjusted(1, 1, -1, -1), Text), 0);
            EXPECT_EQ(CountColour(Shot, On.adjusted(1, 1, -On.width() / 2, -1), Text), 0) << "no state text";
            EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 2), u"1");
            EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(2), 2), u"?");
            EXPECT_FALSE(qttest::SaveScreenshot(Tree, QStringLiteral("logic-monitor")).isEmpty());
            Controller->SetViewControl(nullptr);
            return 0;
        },
        false, Hooks);
    EXPECT_EQ(Code, 0);
}

} // namespace logicmonitorviewtests
