// The console frame of the wizard over the carried wizard console: a hardware part dragged from a parts browser onto
// the painter is mounted on a free mount place of the console in one undo step, and refused on a place that is taken
// or does not take it.
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "TestSupport/ControllerFixture.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"

#include <QApplication>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace consolewizfrmtests {

namespace {

using namespace Pxd_ns;

// The wizard console's parts: the desk (the console unit), its modules and the desk's places.
constexpr uint32_t DeskType = 7112, CentralType = 7120, FaderType = 7130;
constexpr uint16_t DeskID = 3, SecondFaderID = 6, FaderSlot1 = 2, FaderSlot2 = 3;

class ConsoleWizFrmTest : public ctrltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterUnitPainterVisualizer(true);
        PreviousMaker = GetConsoleEditControlMaker();
        SetConsoleEditControlMaker(&TVAQConsoleEditCtrlr::MakeConsoleEditControl);
        Log = std::make_unique<vaqtest::TLogCapture>(0x3506);
        Host = std::make_unique<QWidget>();
        Host->resize(1300, 760);
        Browser = new QWidget(Host.get());
        Browser->setGeometry(0, 0, 200, 760);
        Frame = Plexor_ns::TConsoleWizFrm::Create(Host.get());
        Frame->move(200, 0);
        Host->show();
        Painter()->SetDataBase(GetHWDBPort()->GetInfoDB());
        Frame->GetConsoleEC()->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Desk()));
        Painter()->FitAndCenterView();
        Pass();
    }
    void TearDown() override {
        Manager.CancelDrag();
        if (Frame != nullptr)
            Plexor_ns::TBaseFrame::FreeFrame(Frame);
        Host.reset();
        QCoreApplication::processEvents();
        Log.reset();
        SetConsoleEditControlMaker(PreviousMaker);
        RegisterUnitPainterVisualizer(false);
        ControllerTest::TearDown();
    }
    TVAQUnitPainter* Painter() { return Frame->Painter(); }
    IIOUnit* Desk() { return Console->GetIOUnitByID(DeskID); }
    // A render pass of the painter: its cell actions registered again.
    void Pass() {
        const auto Passes = [this] { return Log->With(u"TVAQUnitPainter::DoRender (").size(); };
        const size_t Before = Passes();
        Painter()->SetRegisterAction(true);
        Painter()->DoRepaint();
        qttest::ProcessUntil([&] { return Passes() > Before; });
        QCoreApplication::processEvents();
    }
    // The middle of the first drop area of the unit's drawing (of its port, unless any port), in the host.
    std::optional<QPoint> DropPoint(uint16_t UnitID, int32_t Port) {
        for (const TUPCellAction& Action : Painter()->CellActions())
            if (Action.ActionType == caDragOver && Action.Cmd->PortInfo.UnitID == UnitID &&
                (Port < 0 || Action.Cmd->PortInfo.PortOrItem == Port))
                return Painter()->mapTo(Host.get(), QPoint((Action.Area.left + Action.Area.right) / 2,
                                                           (Action.Area.top + Action.Area.bottom) / 2));
        return std::nullopt;
    }
    // The desk's place, or the drawing of the module mounted there.
    QPoint PlacePoint(uint16_t Port) {
        const std::optional<QPoint> Point = DropPoint(DeskID, Port);
        EXPECT_TRUE(Point.has_value()) << "no drop area for place " << Port;
        return Point.value_or(QPoint());
    }
    QPoint UnitPoint(uint16_t UnitID) {
        const std::optional<QPoint> Point = DropPoint(UnitID, -1);
        EXPECT_TRUE(Point.has_value()) << "no drop area of unit " << UnitID;
        return Point.value_or(QPoint());
    }
    // The unit at the desk's place; none while it is free.
    uint16_t MountedAt(uint16_t Port) {
        uint16_t Far = 0;
        IIOUnit* Partner = TIOUnit::AsIOUnit(Desk())->GetConnectedUnitAndPort(Port, Far);
        return Partner != nullptr ? static_cast<uint16_t>(Partner->GetUnitBlockID()) : 0;
    }
    // The parts browser's row of the part in its default mode, and the drag object the browser makes of it.
    void Grab(uint32_t Type) {
        auto* Set = GetHWDBPort()->GetInfoDB()->GetActiveDataSet();
        auto* Info = dynamic_cast<Hwinfo_ns::IHWPartInfo*>(Set->GetPartInfo(static_cast<int32_t>(Type)));
        ASSERT_NE(Info, nullptr);
        Row = std::make_unique<Px_ctrls::TCtrlHWPartData>();
        Row->PartID = Type;
        Row->ModeID = Info->GetDefaultModeStatus().FctBlockBits;
        Row->PartInfo = Info;
        Drag = std::make_unique<EC_ns::TVAQUnitDragCtrlObj>(nullptr, nullptr);
        Drag->AddDragSrcObj(Row.get());
        Drag->Part = Info;
        Drag->PartMode = Row->ModeID;
    }
    // The second fader module taken off its place and removed through the console's unit edit control: place 3 is
    // free.
    void FreeSecondFaderPlace() {
        TEditControllerConsoleUnit& Units = *Frame->GetConsoleEC();
        auto* Edit = dynamic_cast<TVAQUnitEditController*>(Units.GetUnitEditCtrl(true));
        ASSERT_NE(Edit, nullptr);
        EC_ns::TVAQUnitDragCtrlObj Off(nullptr, nullptr);
        Off.EditType = EC_ns::uet_DisconnectUnit;
        Off.SetDstAddr(TUnitItemAddr(DeskID, FaderSlot2));
        Edit->OnEditCB(&Off, nullptr);
        ASSERT_EQ(Off.EditResult, EC_ns::uer_Success);
        ASSERT_TRUE(Edit->DeleteUnit(Console->GetIOUnitByID(SecondFaderID)));
        ASSERT_EQ(MountedAt(FaderSlot2), 0u);
        Units.UpdateObjectsList();
        Painter()->FitAndCenterView();
        Pass();
    }
    // The browser's drag moved onto the point and released there; the check runs while the drag is over it.
    void DragOnto(QPoint To, const std::function<void()>& WhileOver = {}) {
        const QPoint From(100, 100);
        ASSERT_TRUE(Manager.BeginDragAt(Browser, {Basecontrol::dkUnitPainter, Drag.get()}, false, 5,
                                        Browser->mapToGlobal(From)));
        QTest::mouseMove(Browser, From + QPoint(8, 0));
        ASSERT_TRUE(Manager.IsDragging());
        QTest::mouseMove(Browser, Browser->mapFrom(Host.get(), To));
        QTest::mouseMove(Browser, Browser->mapFrom(Host.get(), To + QPoint(1, 1)));
        if (WhileOver)
            WhileOver();
        QTest::mouseRelease(Browser, Qt::LeftButton, Qt::NoModifier, Browser->mapFrom(Host.get(), To));
        Pass();
    }

    vaqtest::TWatchdog Watchdog;
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    TConsoleEditControlMaker PreviousMaker = nullptr;
    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<QWidget> Host;
    QWidget* Browser = nullptr;
    Plexor_ns::TConsoleWizFrm* Frame = nullptr;
    std::unique_ptr<Px_ctrls::TCtrlHWPartData> Row;
    std::unique_ptr<EC_ns::TVAQUnitDragCtrlObj> Drag;
};

} // namespace

TEST_F(ConsoleWizFrmTest, AFaderModuleDroppedOnAFreePlaceIsMountedThereInOneUndoStep) {
    FreeSecondFaderPlace();
    ASSERT_TRUE(DropPoint(DeskID, FaderSlot2).has_value()) << "the free place is drawn as a place";
    const uint32_t Units = Console->GetIOUnitCount();
    const size_t Steps = UndoSteps();
    Grab(FaderType);
    bool Accepted = false;
    DragOnto(PlacePoint(FaderSlot2), [&] { Accepted = Manager.IsAccepted(); });
    EXPECT_TRUE(Accepted) << "the free place takes the module while dragging";
    const uint16_t Mounted = MountedAt(FaderSlot2);
    ASSERT_NE(Mounted, 0u);
    EXPECT_EQ(Console->GetIOUnitByID(Mounted)->GetPartNumber(), FaderType);
    EXPECT_EQ(Console->GetIOUnitCount(), Units + 1) << "one module added";
    EXPECT_EQ(UndoSteps(), Steps + 1) << "in one undo step";
    EXPECT_EQ(Desk()->GetPartNumber(), DeskType) << "a console of a real type keeps it";
    // The drawing follows: the place shows the module, and the module is a row of the console.
    EXPECT_FALSE(DropPoint(DeskID, FaderSlot2).has_value());
    EXPECT_EQ(Painter()->GetDrawUnit(), Desk());
    int32_t Row = -1;
    EXPECT_NE(Frame->GetConsoleEC()->FindListObject(TBUnitItemIdent(Mounted, 2, 1, nullptr, 0, false), Row), nullptr);
    qttest::SaveScreenshot(*Host, "console-wizard-part-dropped");

    // One undo takes the module out again. The undo brings the device's units back as new objects, so the frame,
    // which holds the old ones, goes first.
    Plexor_ns::TBaseFrame::FreeFrame(Frame);
    Frame = nullptr;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(MountedAt(FaderSlot2), 0u);
    EXPECT_EQ(Console->GetIOUnitCount(), Units);
    EXPECT_EQ(UndoSteps(), Steps);
}

TEST_F(ConsoleWizFrmTest, APlaceThatIsTakenOrDoesNotFitRefusesThePart) {
    FreeSecondFaderPlace();
    struct TCase {
        const char* Name;
        uint32_t Part;
        bool FreePlace; // else over the first fader module, on place 2
    } Cases[] = {{"fader module on a taken place", FaderType, false},
                 {"central module on a free fader place", CentralType, true}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const uint32_t Units = Console->GetIOUnitCount();
        const size_t Steps = UndoSteps();
        const uint16_t First = MountedAt(FaderSlot1);
        Grab(Case.Part);
        bool Accepted = true;
        DragOnto(Case.FreePlace ? PlacePoint(FaderSlot2) : UnitPoint(First), [&] { Accepted = Manager.IsAccepted(); });
        EXPECT_FALSE(Accepted);
        EXPECT_EQ(Console->GetIOUnitCount(), Units) << "nothing added";
        EXPECT_EQ(UndoSteps(), Steps) << "no undo step";
        EXPECT_EQ(MountedAt(FaderSlot1), First);
        EXPECT_EQ(MountedAt(FaderSlot2), 0u);
    }
}

} // namespace consolewizfrmtests
