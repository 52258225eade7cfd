// A port dragged from one unit painter onto another through a small host that hands the drags to the unit edit
// controller: the acceptance while dragging, the connection made in the device on release, both painters rebuilt,
// one undo step, and a refused drop changing nothing.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Edit/UndoManager.h"

#include <QApplication>
#include <QTest>

namespace uniteditdhosttests {

namespace {

using namespace Pxd_ns;
using namespace EC_ns;

// The front view of a part: an RJ45 drawn for each port, side by side.
std::string FrontView(std::initializer_list<uint16_t> Ports) {
    std::string Xml = "      <VIEW ID=\"1\" NAME=\"Front\" boundingbox=\"4000;2000\">\n";
    int Left = 100;
    for (const uint16_t Port : Ports) {
        Xml += "        <DRAW Type=\"9\" X1=\"" + std::to_string(Left) + "\" Y1=\"100\" X2=\"" +
               std::to_string(Left + 900) + "\" Y2=\"1000\" PortID=\"" + std::to_string(Port) + "\"/>\n";
        Left += 1900;
    }
    return Xml + "      </VIEW>\n";
}

// A box with two card slots (drawn), a card with its link (drawn), and an odd unit whose link fits nothing.
std::string HostParts() {
    using paintertest::TTestPart;
    return paintertest::UnitPartsXml(
        {{"SLOTPORT", "CARDLINK"}},
        {TTestPart{
             6501, "Host Box", "Box", {{1, "Slot 1", "SLOTPORT"}, {2, "Slot 2", "SLOTPORT"}}, {}, FrontView({1, 2})},
         TTestPart{6502, "Host Card", "Card", {{1, "Card Link", "CARDLINK"}}, {}, FrontView({1})},
         TTestPart{6503, "Host Odd", "Odd", {{1, "Odd Link", "ODDLINK"}}, {}, FrontView({1})}},
        "    <DEFINE type=\"PaintCmd\" Name=\"RJ45\" Value=\"9\"/>\n");
}

// A painter as a view of the controller: it shows its unit again when told.
class TPainterView : public TVAQUnitsEditViewInterf {
public:
    TPainterView(TVAQUnitPainter& Painter, IBaseDevice& Device, uint16_t UnitID)
        : FPainter(Painter), FDevice(Device), FUnitID(UnitID) {}
    void OnEditControllerShutdown(TVAQUnitEditController*) override {}
    void OnSelectedUnitPortChanged(const TUnitItemAddr&) override {}
    TUnitItemAddr GetSelectedIdent() override { return FPainter.GetSelectedIdent(); }
    uint32_t GetSelectedType() override { return FPainter.GetSelectedType(); }
    void UpdateView() override {
        ++Updates;
        FPainter.SetPartView(FDevice.GetIOUnitByID(FUnitID), nullptr, false, {0, 0}, 1.0, 1);
    }
    void BeginDeleteUnit() override { FPainter.BeginDeleteUnit(); }
    void EndDeleteUnit() override { FPainter.EndDeleteUnit(); }
    int Updates = 0;

private:
    TVAQUnitPainter& FPainter;
    IBaseDevice& FDevice;
    uint16_t FUnitID;
};

class UnitEditHostTest : public paintertest::TUnitDeviceTest {
protected:
    UnitEditHostTest() : TUnitDeviceTest(HostParts()) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AddUnit(6501, 1) && AddUnit(6502, 2) && AddUnit(6503, 3));
        Log = std::make_unique<vaqtest::TLogCapture>(0x3506);
        Host = std::make_unique<QWidget>();
        Host->resize(820, 200);
        Source = MakePainter(0);
        Target = MakePainter(420);
        SourceView = std::make_unique<TPainterView>(*Source, *Device, 2);
        TargetView = std::make_unique<TPainterView>(*Target, *Device, 1);
        Controller.SetDevice(Device);
        Controller.AddView(SourceView.get());
        Controller.AddView(TargetView.get());
        Wire();
        Host->show();
        Pass(Source);
        Pass(Target);
    }
    void TearDown() override {
        Manager.CancelDrag();
        Controller.Shutdown();
        Host.reset();
        QCoreApplication::processEvents();
        Log.reset();
        TUnitDeviceTest::TearDown();
    }
    TVAQUnitPainter* MakePainter(int Left) {
        auto* Painter = new TVAQUnitPainter(Host.get(), false);
        Painter->setGeometry(Left, 0, 400, 200);
        Painter->SetDataBase(Hardware->Database());
        Painter->SetActivePainterModes(0);
        Painter->SetEnabledPainterModes(Painter->GetEnabledPainterModes() | upeMounting | upeTempMounting);
        Painter->SetScreenScale(0.1);
        Painter->SetSelectableTypes(0x7F);
        return Painter;
    }
    // The host: the source painter hands out the drag object of its selected port; the target asks the controller
    // whether it takes the port (the drop target's address) and connects it on the drop.
    void Wire() {
        Source->OnStartDrag = [this](TVAQUnitPainter* Sender, TVAQEditCtrlDragObject*& Out) {
            Drag.Reset();
            Drag.SetSrcAddr(Sender->GetSelectedIdent());
            Out = &Drag;
        };
        Target->OnDragOver = [this](TVAQUnitPainter* Sender, void* Data, bool& Accept, uint16_t, uint8_t) {
            auto* Cmd = TVAQUnitDragCtrlObj::FromDragObject(
                static_cast<TVAQEditCtrlDragObject*>(static_cast<Basecontrol::TVAQDragData*>(Data)->Object), "host");
            if (Cmd == nullptr)
                return;
            Cmd->SetDstAddr(Sender->GetDestDragged()->PortInfo);
            Cmd->EditType = uet_ConnectUnitAccept;
            Controller.OnEditCB(*static_cast<Basecontrol::TVAQDragData*>(Data), nullptr);
            Accepts.push_back(Cmd->EditResult);
            Accept = Cmd->EditResult == uer_Accepted;
        };
        Target->OnDragDrop = [this](TVAQUnitPainter*, void* Data, int32_t, int32_t) {
            auto* Cmd = TVAQUnitDragCtrlObj::FromDragObject(
                static_cast<TVAQEditCtrlDragObject*>(static_cast<Basecontrol::TVAQDragData*>(Data)->Object), "host");
            if (Cmd == nullptr)
                return;
            Cmd->EditType = uet_ConnectUnit;
            Controller.OnEditCB(*static_cast<Basecontrol::TVAQDragData*>(Data), nullptr);
            DropResult = Cmd->EditResult;
        };
    }
    size_t Passes() { return Log->With(u"TVAQUnitPainter::DoRender (").size(); }
    void Pass(TVAQUnitPainter* Painter) {
        const size_t Before = Passes();
        Painter->SetRegisterAction(true);
        Painter->DoRepaint();
        qttest::ProcessUntil([&] { return Passes() > Before; });
        QCoreApplication::processEvents();
        Platform::ProcessMessages();
    }
    QPoint PortPoint(TVAQUnitPainter* Painter, uint16_t Port) {
        for (const TUPCellAction& Action : Painter->CellActions())
            if (Action.ActionType == caClick && Action.Cmd->PortInfo.PortOrItem == Port)
                return Painter->mapTo(Host.get(), QPoint((Action.Area.left + Action.Area.right) / 2,
                                                         (Action.Area.top + Action.Area.bottom) / 2));
        ADD_FAILURE() << "no click area for port " << Port;
        return {};
    }
    // Ctrl-pressed on the port of the source, moved past the threshold and onto the target's slot, released there.
    void DragOnto(QPoint From, QPoint To) {
        QTest::mousePress(Source, Qt::LeftButton, Qt::ControlModifier, Source->mapFrom(Host.get(), From));
        QTest::mouseMove(Source, Source->mapFrom(Host.get(), From + QPoint(8, 0)));
        ASSERT_TRUE(Manager.IsDragging());
        QTest::mouseMove(Source, Source->mapFrom(Host.get(), To));
        QTest::mouseMove(Source, Source->mapFrom(Host.get(), To + QPoint(1, 1)));
        QTest::mouseRelease(Source, Qt::LeftButton, Qt::ControlModifier, Source->mapFrom(Host.get(), To));
    }
    uint32_t PartnerOfSlot(uint16_t Port) {
        uint16_t Far = 0;
        IIOUnit* Partner = TIOUnit::AsIOUnit(Device->GetIOUnit(1))->GetConnectedUnitAndPort(Port, Far);
        return Partner != nullptr ? Partner->GetUnitBlockID() : 0;
    }

    vaqtest::TWatchdog Watchdog;
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<QWidget> Host;
    TVAQUnitPainter* Source = nullptr;
    TVAQUnitPainter* Target = nullptr;
    std::unique_ptr<TPainterView> SourceView, TargetView;
    TVAQUnitEditController Controller;
    TVAQUnitDragCtrlObj Drag{nullptr, nullptr};
    std::vector<int32_t> Accepts;
    int32_t DropResult = -1;
};

} // namespace

TEST_F(UnitEditHostTest, ACardPortDraggedOntoAFreeSlotIsConnectedThereInOneUndoStep) {
    const int Rebuilds = SourceView->Updates + TargetView->Updates;
    DragOnto(PortPoint(Source, 1), PortPoint(Target, 2));
    ASSERT_FALSE(Accepts.empty());
    EXPECT_EQ(Accepts.back(), uer_Accepted) << "the slot takes the card while dragging";
    EXPECT_EQ(DropResult, uer_Success);
    EXPECT_EQ(PartnerOfSlot(2), 2u);
    EXPECT_EQ(PartnerOfSlot(1), 0u);
    EXPECT_GE(SourceView->Updates + TargetView->Updates, Rebuilds + 2) << "both painters drew it again";
    EXPECT_EQ(Target->GetDrawUnit(), Device->GetIOUnitByID(1));
    // One undo: the connection is gone.
    ASSERT_TRUE(Root->GetUndoManager()->Undo());
    EXPECT_EQ(PartnerOfSlot(2), 0u);
}

TEST_F(UnitEditHostTest, ADropOfAPortThatDoesNotFitChangesNothing) {
    // The odd unit in the source painter: its link fits no slot.
    Controller.RemoveView(SourceView.get());
    SourceView = std::make_unique<TPainterView>(*Source, *Device, 3);
    Controller.AddView(SourceView.get());
    Pass(Source);
    Bo_ns::IUndoStep* Last = Root->GetUndoManager()->GetLastStep();
    DragOnto(PortPoint(Source, 1), PortPoint(Target, 2));
    ASSERT_FALSE(Accepts.empty());
    EXPECT_EQ(Accepts.back(), uer_NotAccepted);
    EXPECT_EQ(DropResult, -1) << "a refused drop reaches no target";
    EXPECT_EQ(PartnerOfSlot(2), 0u);
    EXPECT_EQ(Root->GetUndoManager()->GetLastStep(), Last) << "no undo step";
}

} // namespace uniteditdhosttests
