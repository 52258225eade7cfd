// A hardware part dragged from a parts browser onto the console frame's painter: on the carried wizard console (a fader
// module taken off and removed, so that its place is free) the part is mounted on the free place in one undo step and
// refused on a place that is taken or does not take it; on a placeholder console of parts imported from XML the
// drag's start gives the console a type with drawn places and the drop mounts the module there.
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "TestSupport/ControllerFixture.h"

#include "Components/VAQPXControls/Core/tests/UnitDeviceTestSupport.h"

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
// The action a parts browser runs on its linked unit controller when a part drag starts.
constexpr int32_t PartDragStart = 100;

// The frame in a host beside a stand-in parts browser, over the fixture's project and hardware definitions.
template <class TBase>
class TFrameDropTest : public TBase {
protected:
    using TBase::TBase;
    virtual Hwinfo_ns::IHWInfoDB* Database() = 0;
    void SetUp() override {
        TBase::SetUp();
        if (this->HasFatalFailure())
            return;
        RegisterUnitPainterVisualizer(true);
        PreviousMaker = GetConsoleEditControlMaker();
        SetConsoleEditControlMaker(&TVAQConsoleEditCtrlr::MakeConsoleEditControl);
        Log = std::make_unique<vaqtest::TLogCapture>(0x3506);
        Host = std::make_unique<QWidget>();
        Host->resize(1300, 760);
        Browser = new QWidget(Host.get());
        Browser->setGeometry(0, 0, 200, 760);
        // A parts browser linked with the console unit controller hands its part drag on as the drag starts.
        Basecontrol::TVAQDragHooks Hooks;
        Hooks.Start = [this](const Basecontrol::TVAQDragData&) {
            Drag->ActionID = PartDragStart;
            Frame->GetConsoleEC()->ExecuteAction(PartDragStart, Drag.get());
        };
        Manager.SetHooks(Browser, std::move(Hooks));
        Frame = Plexor_ns::TConsoleWizFrm::Create(Host.get());
        Frame->move(200, 0);
        Host->show();
        Painter()->SetDataBase(Database());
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
        TBase::TearDown();
    }
    TVAQUnitPainter* Painter() { return Frame->Painter(); }
    // The console the frame shows, drawn whole.
    void Show(IIOUnit* Console) {
        Frame->GetConsoleEC()->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(Console));
        Painter()->FitAndCenterView();
        Pass();
    }
    IIOUnit* Shown() { return Frame->GetConsoleEC()->GetContextUnit(); }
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
    // The place of the console shown.
    QPoint PlacePoint(uint16_t Port) {
        const std::optional<QPoint> Point = DropPoint(static_cast<uint16_t>(Shown()->GetUnitBlockID()), Port);
        EXPECT_TRUE(Point.has_value()) << "no drop area for place " << Port;
        return Point.value_or(QPoint());
    }
    QPoint UnitPoint(uint16_t UnitID) {
        const std::optional<QPoint> Point = DropPoint(UnitID, -1);
        EXPECT_TRUE(Point.has_value()) << "no drop area of unit " << UnitID;
        return Point.value_or(QPoint());
    }
    // The unit at the place of the console shown (or of the one given); none while it is free.
    uint16_t MountedAt(uint16_t Port, IIOUnit* On = nullptr) {
        uint16_t Far = 0;
        IIOUnit* Partner = TIOUnit::AsIOUnit(On != nullptr ? On : Shown())->GetConnectedUnitAndPort(Port, Far);
        return Partner != nullptr ? static_cast<uint16_t>(Partner->GetUnitBlockID()) : 0;
    }
    // The parts browser's row of the part in its default mode, and the drag object the browser makes of it.
    void Grab(uint32_t Type) {
        auto* Set = Database()->GetActiveDataSet();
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
    // The browser's drag started: it left the browser.
    void StartDrag() {
        const QPoint From(100, 100);
        ASSERT_TRUE(Manager.BeginDragAt(Browser, {Basecontrol::dkUnitPainter, Drag.get()}, false, 5,
                                        Browser->mapToGlobal(From)));
        QTest::mouseMove(Browser, From + QPoint(8, 0));
        ASSERT_TRUE(Manager.IsDragging());
    }
    // The browser's drag (started unless it runs) moved onto the point and released there; the check runs while the
    // drag is over it.
    void DragOnto(QPoint To, const std::function<void()>& WhileOver = {}) {
        if (!Manager.IsDragging())
            StartDrag();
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

class ConsoleWizFrmTest : public TFrameDropTest<ctrltest::ControllerTest> {
protected:
    Hwinfo_ns::IHWInfoDB* Database() override { return GetHWDBPort()->GetInfoDB(); }
    void SetUp() override {
        TFrameDropTest::SetUp();
        if (!HasFatalFailure())
            Show(Desk());
    }
    IIOUnit* Desk() { return Console->GetIOUnitByID(DeskID); }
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
        Show(Desk());
    }
};

// The placeholder console (its frame drawn, no places), a desk with two places drawn as places, and a fader module
// whose face fills a place; one console group holds the placeholder and the desk.
constexpr uint32_t PlaceholderType = 7500, TwoPlaceDeskType = 7501, SmallFaderType = 7510;

std::string PlaceholderParts() {
    using paintertest::TTestPart;
    const std::string Mount = "<RESOURCE Name=\"MOUNT\"/>";
    const auto View = [](const std::string& Box, const std::string& Draws) {
        return "      <VIEW ID=\"1\" NAME=\"Top\" boundingbox=\"" + Box + "\">\n" + Draws + "      </VIEW>\n";
    };
    const auto Draw = [](int Type, int Left, int Width, int Height, const std::string& More) {
        return "        <DRAW Type=\"" + std::to_string(Type) + "\" X1=\"" + std::to_string(Left) + "\" Y1=\"" +
               std::to_string(Type == 1 ? 200 : 0) + "\" X2=\"" + std::to_string(Width) + "\" Y2=\"" +
               std::to_string(Height) + "\" " + More + "/>\n";
    };
    const std::string Frame = Draw(2, 0, 4000, 2000, "pcolor=\"$Black\" bcolor=\"$Frame\"");
    const auto Place = [&](int Port, int Left) {
        return Draw(1, Left, 1600, 1600,
                    "PortID=\"" + std::to_string(Port) + "\" embed=\"1\" pcolor=\"$Black\" bcolor=\"$Place\"");
    };
    std::string Xml = paintertest::UnitPartsXml(
        {{"FRAMESLOT", "FADERLINK"},
         {"CONSOLE_GROUPS", "CONSOLEGROUP.CG_NONE"},
         {"CONSOLEGROUP.CG_NONE", "PartType.P7500, PartType.P7501"}},
        {TTestPart{PlaceholderType, "Console", "Console", {}, {}, View("4000;2000", Frame)},
         TTestPart{TwoPlaceDeskType,
                   "Two Place Desk",
                   "Desk",
                   {{1, "Place 1", "FRAMESLOT", {}, Mount}, {2, "Place 2", "FRAMESLOT", {}, Mount}},
                   {},
                   View("4000;2000", Frame + Place(1, 200) + Place(2, 2200))},
         TTestPart{SmallFaderType,
                   "Fader Module",
                   "Fader",
                   {{1, "Fader Link", "FADERLINK", {}, Mount}},
                   {},
                   View("1600;1600", Draw(2, 0, 1600, 1600, "PortID=\"1\" pcolor=\"$Black\" bcolor=\"$Module\""))}},
        "    <DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>\n"
        "    <DEFINE type=\"resource\" Name=\"ITEMSTATUS\" Value=\"102\"/>\n"
        "    <DEFINE type=\"PartType\" Name=\"PT_CONSOLE_DUMMY\" Value=\"7500\"/>\n"
        "    <DEFINE type=\"CONSOLEGROUP\" Name=\"CG_NONE\" Value=\"1\"/>\n"
        "    <DEFINE type=\"UnitClassType\" Name=\"ConsoleUnit\" Value=\"5\"/>\n"
        "    <DEFINE type=\"PaintCmd\" Name=\"Place\" Value=\"1\"/>\n"
        "    <DEFINE type=\"PaintCmd\" Name=\"Face\" Value=\"2\"/>\n"
        "    <DEFINE type=\"ColorCode\" Name=\"Black\" Value=\"-16777216\"/>\n"
        "    <DEFINE type=\"ColorCode\" Name=\"Frame\" Value=\"-4144960\"/>\n"
        "    <DEFINE type=\"ColorCode\" Name=\"Place\" Value=\"-12566464\"/>\n"
        "    <DEFINE type=\"ColorCode\" Name=\"Module\" Value=\"-8355585\"/>\n");
    // Both consoles are of the console class.
    for (const std::string Type : {"$P7500", "$P7501"}) {
        const std::string Part = "<PART typeid=\"" + Type + "\"";
        Xml.replace(Xml.find(Part), Part.size(), Part + " class=\"$ConsoleUnit\"");
    }
    return Xml;
}

class PlaceholderConsoleTest : public TFrameDropTest<paintertest::TUnitDeviceTest> {
protected:
    PlaceholderConsoleTest() : TFrameDropTest(PlaceholderParts()) {}
    // The controllers take a context only while the application runs.
    void SetUp() override {
        App = std::make_unique<ectest::TAppDouble>();
        TFrameDropTest::SetUp();
    }
    void TearDown() override {
        TFrameDropTest::TearDown();
        App.reset();
    }
    Hwinfo_ns::IHWInfoDB* Database() override { return Hardware->Database(); }
    size_t UndoSteps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }
    std::unique_ptr<ectest::TAppDouble> App;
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
    EXPECT_EQ(MountedAt(FaderSlot2, Desk()), 0u);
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

TEST_F(PlaceholderConsoleTest, TheDragsStartGivesTheConsoleATypeWithPlacesAndTheDropMountsTheModule) {
    // A new console of the device, as the project's "new console" makes it: the placeholder.
    auto* Net = dynamic_cast<IConsoleNet*>(Device->GetConsoleNetList()->AsObjectVector()->Add(Bo_ns::InvalidIndex));
    ASSERT_NE(Net, nullptr);
    IIOUnit* Placeholder = Net->GetConsoleUnit();
    ASSERT_EQ(Placeholder->GetPartNumber(), PlaceholderType);
    Show(Placeholder);
    auto* Edit = dynamic_cast<TVAQConsoleEditCtrlr*>(Frame->GetConsoleEC()->GetConsoleEditCtrl());
    ASSERT_NE(Edit, nullptr);
    ASSERT_EQ(Edit->GetConsoleUnit(), Placeholder);
    ASSERT_TRUE(Edit->GetACTSEnabled()) << "automatic type while the console is the placeholder";
    // The group the console's types are chosen from (the fixture runs no background service for the groups run).
    Edit->SetPrefilter(u"CONSOLEGROUP.CG_NONE", true);
    const size_t Steps = UndoSteps();
    Grab(SmallFaderType);
    StartDrag();
    EXPECT_EQ(Placeholder->GetPartNumber(), TwoPlaceDeskType) << "the type that takes the module";
    const size_t TypeSteps = UndoSteps() - Steps;
    Show(Placeholder);
    bool Accepted = false;
    DragOnto(PlacePoint(1), [&] { Accepted = Manager.IsAccepted(); });
    EXPECT_TRUE(Accepted);
    EXPECT_EQ(Placeholder->GetPartNumber(), TwoPlaceDeskType) << "the type stays";
    const uint16_t Mounted = MountedAt(1);
    ASSERT_NE(Mounted, 0u);
    EXPECT_EQ(Device->GetIOUnitByID(Mounted)->GetPartNumber(), SmallFaderType);
    EXPECT_EQ(UndoSteps(), Steps + TypeSteps + 1) << "the module in one step of its own";
    EXPECT_EQ(Painter()->GetDrawUnit(), Placeholder);
    const auto ID = static_cast<uint16_t>(Placeholder->GetUnitBlockID());
    EXPECT_TRUE(DropPoint(Mounted, -1).has_value()) << "the place shows the module";
    EXPECT_TRUE(DropPoint(ID, 2).has_value()) << "the other place stays free";
    qttest::SaveScreenshot(*Host, "console-placeholder-part-dropped");
}

} // namespace consolewizfrmtests
