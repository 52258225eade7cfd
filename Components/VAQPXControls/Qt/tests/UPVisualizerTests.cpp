// Tests of the unit painter's visualizer with the I/O unit controller over a real device: units of a part imported
// from XML, the view kept per unit, the selection both ways, linked nodes, drags and drops, and a detached or
// destroyed visualizer leaving the painter with nothing of it.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace upvisualizertests {

using namespace Pxd_ns;

namespace {

// A box with six ports; its front view draws ports 3 and 5, in a view of 4000 x 2000 units.
const char* const VisParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="VBox" Value="6301"/>
    <DEFINE type="PaintCmd" Name="RJ45" Value="9"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="BOXPORT" terms="BOXPORT"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$VBox" name="Vis Box" defaultlabel="Box">
      <PARTMODE ID="0" NAME="Box" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="P1" Type="BOXPORT"/>
        <INTERFACE PortID="2" Name="P2" Type="BOXPORT"/>
        <INTERFACE PortID="3" Name="P3" Type="BOXPORT"/>
        <INTERFACE PortID="4" Name="P4" Type="BOXPORT"/>
        <INTERFACE PortID="5" Name="P5" Type="BOXPORT"/>
        <INTERFACE PortID="6" Name="P6" Type="BOXPORT"/>
      </FUNCTIONBLOCK>
      <VIEW ID="1" NAME="Front" boundingbox="4000;2000">
        <DRAW Type="9" X1="100" Y1="100" X2="1000" Y2="1000" PortID="3"/>
        <DRAW Type="9" X1="2000" Y1="100" X2="2900" Y2="1000" PortID="5"/>
      </VIEW>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// The I/O unit controller with the unit's ports as rows (the painter's nodes of this part are ports) and a drop
// that records the GUI lock it ran under and may fail or throw.
class TDropController : public TEditControllerPXIOUnit {
public:
    TDropController() : TEditControllerPXIOUnit(nullptr, nullptr) {}
    int32_t Drops = 0;
    bool LockedInDrop = false;
    bool Throw = false;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent != nullptr)
            return;
        PortRows.clear();
        auto* Unit = TIOUnit::AsIOUnit(GetIOUnit());
        auto* Device = Unit != nullptr ? dynamic_cast<TBaseDevice*>(Unit->GetDevice()) : nullptr;
        if (Device == nullptr)
            return;
        std::vector<TBaseDevice::TUnitPortInterface> Ports;
        Device->ListUnitPortInterfaces(Unit, 0, {}, {}, &Ports);
        const auto UnitID = static_cast<uint16_t>(Unit->GetUnitBlockID());
        for (const TBaseDevice::TUnitPortInterface& Port : Ports) {
            if (Port.InterfaceID == 0)
                continue;
            PortRows.push_back(std::make_unique<TBUnitItemIdent>(UnitID, Port.InterfaceID, TBUnitItemIdent::KindPort,
                                                                 nullptr, uint8_t{0}, false));
            List.push_back(
                Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(PortRows.back().get()), Port.InterfaceID));
        }
    }
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject*) override {
        ++Drops;
        LockedInDrop = IsGUILocked();
        if (Throw)
            throw std::runtime_error("drop failed");
        return false;
    }

private:
    std::vector<std::unique_ptr<TBUnitItemIdent>> PortRows;
};

class UPVisualizerTest : public paintertest::TUnitDeviceTest {
protected:
    UPVisualizerTest() : TUnitDeviceTest(VisParts) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        UnitA = AddUnit(6301, 1);
        UnitB = AddUnit(6301, 2);
        ASSERT_TRUE(UnitA != nullptr && UnitB != nullptr);
        App = std::make_unique<ectest::TAppDouble>();
        Log = std::make_unique<vaqtest::TLogCapture>(0x3506);
        RegisterUnitPainterVisualizer(true);
        Painter = std::make_unique<TVAQUnitPainter>(nullptr, false);
        Painter->resize(400, 200);
        Painter->SetDataBase(Hardware->Database());
        Painter->SetActivePainterModes(0);
        Painter->SetScreenScale(0.1);
        Painter->SetSelectableTypes(ipaLink | ipaEmptyArea);
        View = std::make_unique<TUPViewControl>(Painter.get());
        Controller = std::make_unique<TDropController>();
        Controller->SetEditMode(EC_ns::cmEdit);
        Controller->SetViewControl(View.get());
        Show(UnitA);
    }
    void TearDown() override {
        Controller.reset();
        Painter.reset();
        QCoreApplication::processEvents();
        View.reset();
        RegisterUnitPainterVisualizer(false);
        Log.reset();
        App.reset();
        TUnitDeviceTest::TearDown();
    }
    TUPVisualizer* Visualizer() { return dynamic_cast<TUPVisualizer*>(Controller->GetVisualizer()); }
    void Show(TIOUnit* Unit) { Controller->SetContext(Unit); }
    size_t Passes() { return Log->With(u"TVAQUnitPainter::DoRender (").size(); }
    void Pass() {
        const size_t Before = Passes();
        Painter->show();
        Painter->SetRegisterAction(true);
        Painter->DoRepaint();
        qttest::ProcessUntil([&] { return Passes() > Before; });
        QCoreApplication::processEvents();
        Platform::ProcessMessages();
    }
    QPoint PortPoint(uint16_t Port) {
        for (const TUPCellAction& Action : Painter->CellActions())
            if (Action.ActionType == caClick && Action.Cmd->PortInfo.PortOrItem == Port)
                return {(Action.Area.left + Action.Area.right) / 2, (Action.Area.top + Action.Area.bottom) / 2};
        ADD_FAILURE() << "no click area for port " << Port;
        return {};
    }
    void Click(QPoint At, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
        QTest::mouseClick(Painter.get(), Qt::LeftButton, Keys, At);
    }
    int32_t RowOfPort(uint16_t Port) {
        int32_t Row = -1;
        Controller->FindListObject(TBUnitItemIdent(1, Port, TBUnitItemIdent::KindPort, nullptr, 0, false), Row);
        return Row;
    }
    std::vector<int32_t> Selection() {
        std::vector<int32_t> Rows;
        Controller->GetSelectionIndices(Rows);
        std::sort(Rows.begin(), Rows.end());
        return Rows;
    }

    TIOUnit* UnitA = nullptr;
    TIOUnit* UnitB = nullptr;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<TVAQUnitPainter> Painter;
    std::unique_ptr<TUPViewControl> View;
    std::unique_ptr<TDropController> Controller;
};

} // namespace

TEST_F(UPVisualizerTest, EachUnitComesBackWithTheViewTheUserLastHadOfIt) {
    ASSERT_NE(Visualizer(), nullptr);
    EXPECT_EQ(Controller->GetObjectCount(), 6) << "one row per port";
    EXPECT_EQ(Painter->GetDrawUnit(), static_cast<IIOUnit*>(UnitA));
    EXPECT_EQ(Painter->GetViewTypeID(), 1);
    Painter->SetFitToView(false);
    Painter->SetZoom(2.0);
    Painter->PositionView({-300, -200});
    const Platform::TPoint PosA = Painter->GetViewPos();

    // A unit never shown: the painter's current view.
    Show(UnitB);
    EXPECT_EQ(Painter->GetDrawUnit(), static_cast<IIOUnit*>(UnitB));
    EXPECT_DOUBLE_EQ(Painter->GetZoom(), 2.0);
    EXPECT_EQ(Painter->GetViewPos(), PosA);
    Painter->SetZoom(1.5);
    Painter->SetFitToView(true);

    Show(UnitA);
    EXPECT_EQ(Painter->GetDrawUnit(), static_cast<IIOUnit*>(UnitA));
    EXPECT_DOUBLE_EQ(Painter->GetZoom(), 2.0);
    EXPECT_EQ(Painter->GetViewPos(), PosA);
    EXPECT_FALSE(Painter->GetFitToView());
    EXPECT_TRUE(Visualizer()->HasViewSetup());
    EXPECT_EQ(Visualizer()->ViewSetupCount(), 2u);

    // A unit view moves by groups; a highlighted port's information text names the unit and the port.
    EXPECT_EQ(Painter->GetDefaultCmdMoveMode(), int32_t{ucmBaseGrpCmdMove});
    UnitA->GetOwnLabel().SetText(u"Box A");
    Pass();
    const TPaintCmd* Port3 = nullptr;
    for (const TUPCellAction& Action : Painter->CellActions())
        if (Action.Cmd->PortInfo.PortOrItem == 3)
            Port3 = Action.Cmd;
    ASSERT_NE(Port3, nullptr);
    ASSERT_TRUE(Painter->DoHighlight(Port3));
    EXPECT_EQ(Painter->GetHighlightInfo(), u"Box A - 3\n-P3");
}

TEST_F(UPVisualizerTest, SelectionFollowsThePainterAndComesBackAfterARebuild) {
    Painter->SetEnabledPainterModes(Painter->GetEnabledPainterModes() | upeMultiSelect);
    ASSERT_TRUE(Painter->SetActivePainterMode(upeMultiSelect, true, false));
    Pass();
    ASSERT_EQ(Visualizer()->LinkCount(), 2u) << "the two drawn ports are linked";
    // Another row selected before: the painter's selection replaces it.
    Controller->SelectIndex(RowOfPort(1));
    Pass();
    Click(PortPoint(3));
    Click(PortPoint(5));
    EXPECT_EQ(Selection(), (std::vector<int32_t>{RowOfPort(3), RowOfPort(5)}));
    // Each selection change rebuilt the view; the painter shows the controller's selection again.
    ASSERT_EQ(Painter->GetSelection().size(), 2u);
    EXPECT_EQ(Visualizer()->LinkCount(), 2u) << "links of the old nodes went with them";

    Click({390, 190});
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(Painter->GetSelection().empty());
}

TEST_F(UPVisualizerTest, ThePainterIsAViewOfTheUnitEditControllerBothWays) {
    TVAQUnitEditController Edit;
    Edit.SetDevice(Device);
    int Changes = 0;
    Edit.OnSelectionChanged = [&](TVAQUnitEditController*, const TUECSelectedIdent&) { ++Changes; };
    Painter->SetEditController(&Edit);
    EXPECT_EQ(Edit.ViewCount(), 1u);
    Pass();
    // A port picked in the painter is the controller's selection; the controller's selection comes back.
    Click(PortPoint(3));
    EXPECT_EQ(Edit.GetSelectedUnit(), static_cast<IIOUnit*>(UnitA));
    Edit.SetSelectedUnit({TUnitItemAddr(1, 5), ipaLink}, false);
    EXPECT_EQ(Painter->GetSelectedIdent(), TUnitItemAddr(1, 5));
    EXPECT_EQ(Changes, 2) << "the painter's echo changes nothing";
    // Left: no view any more, the painter is empty; a controller that shuts down lets go of it too.
    Painter->SetEditController(nullptr);
    EXPECT_EQ(Edit.ViewCount(), 0u);
    EXPECT_EQ(Painter->GetDrawUnit(), nullptr);
    Painter->SetEditController(&Edit);
    Edit.Shutdown();
    EXPECT_EQ(Painter->GetEditController(), nullptr);
    // A controller that goes without a shutdown lets go of its views as well, so the painter never calls it later.
    {
        TVAQUnitEditController Brief;
        Brief.SetDevice(Device);
        Painter->SetEditController(&Brief);
    }
    EXPECT_EQ(Painter->GetEditController(), nullptr);
}

// The I/O unit controllers reach the painter's settings through the visualizer, without knowing the painter.
TEST_F(UPVisualizerTest, ThePaintersSettingsAreAViewInterfaceOfTheVisualizer) {
    auto* View = static_cast<IVAQUnitPainterView*>(Visualizer()->GetViewInterface(IVAQUnitPainterView::InterfaceID));
    ASSERT_NE(View, nullptr);
    View->SetSelectableTypes(ipaLink);
    EXPECT_EQ(Painter->GetSelectableTypes(), uint32_t(ipaLink));
    View->SetActivePainterModes(upeZoom);
    EXPECT_EQ(View->GetActivePainterModes(), Painter->GetActivePainterModes());
    View->SetFitToView(true);
    EXPECT_TRUE(Painter->GetFitToView());
    View->SetCenterViewOn(true);
    EXPECT_TRUE(Painter->GetCenterViewOn());
    View->SetEditMode(2);
    EXPECT_EQ(Painter->GetEditMode(), 2u);
    EXPECT_EQ(Visualizer()->GetViewInterface(EC_ns::IVAQLogicTreeDest::InterfaceID), nullptr);
}

TEST_F(UPVisualizerTest, NodesAreLinkedOnceAndANodeWithoutLinkIsLogged) {
    Pass();
    TVaqUPDataNode& Node = Painter->CommandsClient().FLinkedNodes.at(0);
    EXPECT_FALSE(Visualizer()->Handle_OnLinkedNodeInit(Node)) << "already linked";
    TVaqUPDataNode Copy(Node);
    Copy.LinkData = nullptr;
    Copy.PortInfo.PortOrItem = 4; // a port the view does not draw has a row, but 9 has none
    EXPECT_TRUE(Visualizer()->Handle_OnLinkedNodeInit(Copy));
    EXPECT_TRUE(Visualizer()->Handle_OnLinkedNodeFree(Copy));
    Copy.PortInfo.PortOrItem = 9;
    EXPECT_FALSE(Visualizer()->Handle_OnLinkedNodeInit(Copy));
    EXPECT_FALSE(Visualizer()->Handle_OnLinkedNodeFree(Copy));
    EXPECT_EQ(Log->With(u"TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to "
                        u"UPPaintCmd(RJ45/0x")
                  .size(),
              1u);
}

TEST_F(UPVisualizerTest, DragOverAndDropGoToTheController) {
    Pass();
    Controller->SetActionSet(Controller->EnabledActions(), {EC_ns::ecaAcceptForeign});
    EC_ns::TVAQUnitDragCtrlObj Drag(nullptr, nullptr);
    Basecontrol::TVAQDragData Data{2, static_cast<EC_ns::TVAQEditCtrlDragObject*>(&Drag)};
    TUPVisualizer& V = *Visualizer();
    bool Accept = false;
    V.Handle_OnDragOver(Painter.get(), &Data, Accept, 1, uint8_t(Basecontrol::TDragState::dsDragEnter));
    EXPECT_TRUE(Accept);
    EXPECT_EQ(Drag.ShiftState, 1);
    EXPECT_EQ(Drag.TargetController, Controller.get());
    // The target changed: the hit object is the row of the port under the pointer (whatever the object held
    // before), the view type noted.
    ASSERT_NE(Painter->CommandsClient().FLinkedNodes.size(), 0u);
    Drag.GetDragHitObjs().Resize(1000);
    Painter->SetDestDragged(Painter->CommandsClient().FLinkedNodes.at(0).Source);
    V.Handle_OnDragOver(Painter.get(), &Data, Accept, 2, uint8_t(Basecontrol::TDragState::dsDragMove));
    ASSERT_EQ(Drag.GetDragHitObjs().size(), 1u);
    EXPECT_EQ(Drag.ModeMask, 1);
    EXPECT_EQ(Drag.DragState, uint8_t(Basecontrol::TDragState::dsDragMove));
    // Moving on with the same target: nothing in the drag object changes, the accept flag is reported.
    Painter->SetDestDragged(Painter->CommandsClient().FLinkedNodes.at(0).Source);
    Drag.Accepted = false;
    Accept = true;
    V.Handle_OnDragOver(Painter.get(), &Data, Accept, 4, uint8_t(Basecontrol::TDragState::dsDragMove));
    EXPECT_FALSE(Accept);
    EXPECT_EQ(Drag.ShiftState, 2);
    EXPECT_EQ(Drag.GetDragHitObjs().size(), 1u);
    // Drag data of another kind is refused, logged and never cast.
    Basecontrol::TVAQDragData Foreign{77, &Drag};
    Accept = true;
    V.Handle_OnDragOver(Painter.get(), &Foreign, Accept, 0, 0);
    EXPECT_TRUE(Accept);
    EXPECT_EQ(Log->With(u"TUPVisualizer - refused drag data of kind 77").size(), 1u);

    // The drop runs under the GUI lock, which is released when the drop fails or throws.
    V.Handle_OnDragDrop(Painter.get(), &Data, 10, 10);
    EXPECT_EQ(Controller->Drops, 1);
    EXPECT_TRUE(Controller->LockedInDrop);
    EXPECT_FALSE(Controller->IsGUILocked());
    Controller->Throw = true;
    EXPECT_THROW(V.Handle_OnDragDrop(Painter.get(), &Data, 10, 10), std::runtime_error);
    EXPECT_FALSE(Controller->IsGUILocked());
    V.Handle_OnDragDrop(Painter.get(), &Foreign, 10, 10);
    EXPECT_EQ(Controller->Drops, 2);
}

TEST_F(UPVisualizerTest, ADetachedOrDestroyedVisualizerLeavesThePainterAlone) {
    Painter->SetFitToView(false);
    Painter->SetZoom(2.0);
    Painter->PositionView({-300, -200});
    // Detached: the painter is empty at zoom 1.0 and (0, 0) and calls nothing of the visualizer any more.
    Visualizer()->DetachController();
    EXPECT_EQ(Painter->GetDrawUnit(), nullptr);
    EXPECT_DOUBLE_EQ(Painter->GetZoom(), 1.0);
    EXPECT_EQ(Painter->GetViewPos(), (Platform::TPoint{0, 0}));
    EXPECT_FALSE(Painter->OnSelect);
    EXPECT_FALSE(Painter->CommandsClient().OnLinkedNodeInit);

    // A visualizer destroyed without being detached gives the painter's events back too.
    {
        TUPVisualizer Direct(Controller.get(), Painter.get());
        EXPECT_TRUE(Painter->OnSelect);
        EXPECT_TRUE(Painter->CommandsClient().OnLinkedNodeFree);
    }
    EXPECT_FALSE(Painter->OnSelect);
    EXPECT_FALSE(Painter->CommandsClient().OnLinkedNodeFree);
    EXPECT_FALSE(Painter->OnKeyDown);

    // Bound again, then the controller (and with it the visualizer) goes: the painter lives on, clicks and rebuilds
    // without reaching freed code.
    Controller->SetViewControl(View.get());
    Controller->UpdateObjectsList();
    EXPECT_EQ(Painter->GetDrawUnit(), static_cast<IIOUnit*>(UnitA));
    EXPECT_TRUE(Painter->OnSelect);
    Controller.reset();
    EXPECT_FALSE(Painter->OnSelect);
    EXPECT_FALSE(Painter->OnDragOver);
    EXPECT_EQ(Painter->GetDrawUnit(), nullptr);
    EXPECT_TRUE(Painter->SetPartView(UnitB, nullptr, false, {0, 0}, 1.0, 1));
    Pass();
    Click(PortPoint(3));
    EXPECT_EQ(Painter->GetSelectedIdent().PortOrItem, 3);
    EXPECT_TRUE(Painter->SetPartView(UnitA, nullptr, false, {0, 0}, 1.0, 1));
}

TEST_F(UPVisualizerTest, ADragFromTheUnitGoesThroughTheControllerToItsDrop) {
    vaqtest::TWatchdog Watchdog;
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    Controller->SetActionSet(Controller->EnabledActions(), {EC_ns::ecaMoveByDrag});
    Painter->SetEnabledPainterModes(Painter->GetEnabledPainterModes() | upeMounting | upeTempMounting);
    Pass();
    const QPoint Port3 = PortPoint(3);
    QTest::mousePress(Painter.get(), Qt::LeftButton, Qt::ControlModifier, Port3);
    // The press made the controller's drag of the pressed port, its row the source.
    EC_ns::TVAQUnitDragCtrlObj* Drag = Visualizer()->CurrentDrag();
    ASSERT_NE(Drag, nullptr);
    EXPECT_EQ(Drag->GetDragSrcObjs().size(), 1u);
    EXPECT_EQ(Selection(), std::vector<int32_t>{RowOfPort(3)});
    QTest::mouseMove(Painter.get(), Port3 + QPoint(6, 0));
    ASSERT_TRUE(Manager.IsDragging());
    // Over the dragged unit itself: no drop target, the controller takes its own rows back.
    EXPECT_EQ(Painter->GetDestDragged()->IAType, uint32_t{ipaEmptyArea});
    EXPECT_TRUE(Drag->GetDragHitObjs().empty());
    EXPECT_TRUE(Drag->Accepted);
    QTest::mouseRelease(Painter.get(), Qt::LeftButton, Qt::ControlModifier, Port3 + QPoint(6, 0));
    EXPECT_FALSE(Manager.IsActive());
    EXPECT_EQ(Controller->Drops, 1);
    EXPECT_TRUE(Controller->LockedInDrop);
    EXPECT_FALSE(Controller->IsGUILocked());
    EXPECT_EQ(Visualizer()->CurrentDrag(), nullptr) << "the drag object goes with the drag";
    EXPECT_EQ(Painter->GetActivePainterModes() & upeTempMounting, 0u);
}

} // namespace upvisualizertests
