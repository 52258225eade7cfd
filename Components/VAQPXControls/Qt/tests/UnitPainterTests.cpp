// Tests of the unit painter control on Qt: initialisation, the part view it builds from records imported from XML,
// the render pass and PaintTo (pixels probed at computed points), the deletion bracket, group formatters, the TFT
// pictures made on the main thread, the database switch, and the review pictures.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "TestSupport/PictureSamples.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWPartInfo.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>

namespace unitpaintertests {

using namespace Pxd_ns;

namespace {

// The sample unit: a box of 2000 x 1000 with two RJ45 ports (one turned), an XLR3, a connector, a card slot (port 10,
// a Sens place) holding part 6, and a text. Part 6 is a card of 600 x 400 with an XLR3 and, when its view shows
// controls, a key, a display and two encoders (one of style 100). Part 7 has no view.
std::string Parts(const char* options, const char* extra) {
    return std::string(R"(<PARTLIST>
    <PART typeid="5" name="MultiIO"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="F">
        <INTERFACE PortID="10" Name="Slot" Type="cardslot"/>
        <SUBPART type="6" ID="1" PortID="1" OtherID="0" OtherPortID="10"/>
      </FUNCTIONBLOCK>
      <VIEW ID="1" NAME="Front" boundingbox="2000;1000">
        <DRAW Type="2" X1="0" Y1="0" X2="2000" Y2="1000" pcolor="0xFF000000" bcolor="0xFFC0C0C0"/>
        <DRAW Type="9" X1="300" Y1="300" PortID="1" pcolor="0xFF000000" bcolor="0xFF20A020"/>
        <DRAW Type="9" X1="600" Y1="300" PortID="2" facing="1" pcolor="0xFF000000" bcolor="0xFF20A020"/>
        <DRAW Type="16" X1="900" Y1="750" X2="420" PortID="3" pcolor="0xFF404040" bcolor="0xFF303030"/>
        <DRAW Type="18" X1="200" Y1="750" X2="300" Y2="0" PortID="4" pcolor="0xFFFF0000" bcolor="0xFF0000FF"/>
        <DRAW Type="1" X1="1200" Y1="100" X2="600" Y2="400" PortID="10" embed="1" pcolor="0xFF000000" bcolor="0xFF000000"/>
        <DRAW Type="14" X1="100" Y1="900" X2="600" Y2="60" text="Multi IO" bcolor="0xFF000000"/>)") +
           extra + R"(
      </VIEW>
    </PART>
    <PART typeid="6" name="Card"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="F">
        <INTERFACE PortID="1" Name="Edge" Type="cardslot"/>
        <KEY ID="3" type="1" Pos="300,300"/>
        <DISPLAY DisplayID="1" type="2" Pos="300,150"/>
        <ENCODER EncoderID="1" type="1" Style="1" Pos="500,300"/>
        <ENCODER EncoderID="2" type="1" Style="100" Pos="500,100"/>
      </FUNCTIONBLOCK>
      <VIEW ID="1" NAME="Front" boundingbox="600;400" Options=")" +
           options + R"(">
        <DRAW Type="2" X1="0" Y1="0" X2="600" Y2="400" pcolor="0xFF000000" bcolor="0xFF8080FF"/>
        <DRAW Type="16" X1="100" Y1="200" X2="420" PortID="1" pcolor="0xFF404040" bcolor="0xFF303030"/>
      </VIEW>
    </PART>
    <PART typeid="7" name="NoView"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="F"/>
    </PART>
    <PART typeid="8" name="Loop"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="F">
        <INTERFACE PortID="1" Name="Edge" Type="cardslot"/>
        <INTERFACE PortID="10" Name="Slot" Type="cardslot"/>
        <SUBPART type="6" ID="1" PortID="1" OtherID="0" OtherPortID="10"/>
      </FUNCTIONBLOCK>
      <VIEW ID="1" NAME="Front" boundingbox="100;100">
        <DRAW Type="2" X1="0" Y1="0" X2="100" Y2="100" pcolor="0xFF000000" bcolor="0xFFC0C0C0"/>
        <DRAW Type="1" X1="10" Y1="10" X2="50" Y2="50" PortID="10" embed="1" pcolor="0xFF000000" bcolor="0xFF000000"/>
      </VIEW>
    </PART>
    </PARTLIST>)";
}

// A unit of a part, without a device: what the painter asks of it.
class TFakeUnit : public IIOUnit {
public:
    TFakeUnit(uint32_t Id, uint32_t Part) : FId(Id), FPart(Part) {}
    uint32_t GetUnitBlockID() override { return FId; }
    uint32_t GetPartNumber() override { return FPart; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IKeyCarrierAssistant* GetKeyCarrierAssistant() override { return Assistant; }
    IPXObject* GetKeyByNumber(uint32_t Number) override {
        auto Found = Keys.find(Number);
        return Found != Keys.end() ? Found->second : nullptr;
    }
    IKeyCarrierAssistant* Assistant = nullptr;
    std::map<uint32_t, IPXObject*> Keys;

private:
    uint32_t FId, FPart;
};

// A key of a unit: its label and whether it carries user rights.
class TFakeKey : public TPXObject, public IKey {
public:
    TFakeKey(const char16_t* Label, bool Rights) : TPXObject(nullptr, 0, false, 0), Authorized(Rights) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropHeld(u"Label", Bo_ns::ttypText127)};
        AddProperties(Props);
        SetPropValue(u"Label", UnicodeString(Label));
    }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 1; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }
    bool IsAuthorized() override { return Authorized; }
    bool Authorized;
};

class TFakeView : public ITFTView {
public:
    int32_t GetWidth() override { return Width; }
    int32_t GetHeight() override { return Height; }
    int32_t Width = 320, Height = 240;
};

class TFakeAssistant : public IKeyCarrierAssistant {
public:
    explicit TFakeAssistant(ITFTView* View) : FView(View) {}
    ITFTView* GetActiveView() override { return FView; }

private:
    ITFTView* FView;
};

// Notes the thread it draws on and fills the view's place with one colour.
class TNotingDrawer : public IVAQTFTViewDrawer {
public:
    void DrawView(QPainter& Painter, ITFTView*, const QRect& Rect) override {
        Thread = std::this_thread::get_id();
        ++Calls;
        Painter.fillRect(Rect, QColor(0x12, 0x34, 0x56));
    }
    std::thread::id Thread;
    int Calls = 0;
};

class UnitPainterTest : public paintertest::TPainterHWTest {
protected:
    void TearDown() override {
        painter.reset();
        QCoreApplication::processEvents();
        TPainterHWTest::TearDown();
    }
    void Import(const char* options = "0x80000000", const char* extra = "", vaqtest::THWDefinitions files = {}) {
        files["master.xml"] = "<HARDWARE><INFO Version=\"0x08010000\"/><include>defines.xml</include>"
                              "<include>parts.xml</include></HARDWARE>";
        std::string defines = Defines();
        std::string more;
        auto add = [&more](const char* space, long long value) {
            more += "<DEFINE type=\"" + std::string(space) + "\" Name=\"" + space + std::to_string(value) +
                    "\" Value=\"" + std::to_string(value) + "\"/>";
        };
        for (int value : {6, 7, 8})
            add("PartType", value);
        add("PanelDisplayType", 2);
        for (int value : {1, 100})
            add("EncoderStyle", value);
        add("PartViewOption", 0);
        more += "<DEFINE type=\"PartViewOption\" Name=\"ShowControls\" Value=\"0x80000000\"/>";
        for (uint32_t colour :
             {0xFF000000u, 0xFFC0C0C0u, 0xFF20A020u, 0xFF404040u, 0xFF303030u, 0xFFFF0000u, 0xFF0000FFu, 0xFF8080FFu})
            add("ColorCode", static_cast<int32_t>(colour));
        defines.insert(defines.rfind("</DEFINES>"), more);
        files["defines.xml"] = defines;
        files["parts.xml"] = Parts(options, extra);
        definitions = hw->WriteDefinitions(files);
        ASSERT_TRUE(hw->ImportFolder(definitions));
    }
    TVAQUnitPainter& Painter() {
        if (!painter) {
            painter = std::make_unique<TVAQUnitPainter>(nullptr, false);
            // The diagram where the tests put it: neither fitted nor centred.
            painter->SetActivePainterModes(0);
            painter->resize(800, 400);
            painter->SetDataBase(hw->Database());
        }
        return *painter;
    }
    // The commands of the store of a kind.
    std::vector<const TPaintCmd*> OfKind(uint32_t kind) {
        std::vector<const TPaintCmd*> out;
        for (const TPaintCmd& cmd : Painter().Store().GetCommands())
            if (cmd.CmdType == kind)
                out.push_back(&cmd);
        return out;
    }
    // The view drawn by PaintTo into an image of the control's size.
    QImage Paint(bool transparent = false, QRgb fill = 0xFF00FF00) {
        QImage image(Painter().width(), Painter().height(), QImage::Format_ARGB32);
        image.fill(fill);
        Painter().SetTransparentMode(transparent);
        QPainter p(&image);
        Painter().PaintTo(p, 0, 0);
        return image;
    }
    // A part of the sample definitions by the name of its type.
    Hwinfo_ns::IHWInfo* SamplePart(const char16_t* name) {
        const Hwinfo_ns::TKindedValue type = hw->Database()->GetDefineByName(UnicodeString(u"PartType.") + name);
        return type.IsValid() ? UPPartRecord(hw->Database(), type.Value) : nullptr;
    }
    // The pixel of a diagram point in the image painted at the painter's scale and view position (0, 0).
    QRgb At(const QImage& image, float x, float y) {
        const double s = Painter().GetScreenScale() * Painter().GetZoom();
        return image.pixel(static_cast<int>(x * s), static_cast<int>(y * s));
    }

    // Runs Qt's events until a render pass ran after the count of passes given.
    size_t Passes() { return log->With(u"TVAQUnitPainter::DoRender (").size(); }
    void WaitPassAfter(size_t passes) {
        qttest::ProcessUntil([&] { return Passes() > passes; });
    }
    static bool Near(QRgb pixel, QRgb expected, int tolerance) {
        return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
               std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
               std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
    }

    vaqtest::TWatchdog watchdog;
    std::unique_ptr<TVAQUnitPainter> painter;
    TFakeUnit unit{1, 5};
};

} // namespace

TEST_F(UnitPainterTest, InitialisesOnceAndShowsNothingWithoutAPart) {
    TVAQUnitPainter& p = Painter();
    EXPECT_EQ(p.GetName(), u"VAQUNITPAINTER");
    p.InitPainter();
    const auto dpi = log->With(u"TVAQUnitPainter - screen DPI(");
    ASSERT_EQ(dpi.size(), 1u);
    EXPECT_NE(dpi[0].find(u"DPI(96)"), std::u16string::npos);
    EXPECT_NE(dpi[0].find(u"scale-50pc(0.377953)"), std::u16string::npos);
    EXPECT_NE(dpi[0].find(u"oeg-scale-50pc(0.132292)"), std::u16string::npos);

    EXPECT_FALSE(p.SetPartView(nullptr, nullptr, false, {0, 0}, 1.0, 0));
    EXPECT_EQ(p.GetViewState(), 1u);
}

TEST_F(UnitPainterTest, APartWithoutTheViewBuildsNothingAndSaysSo) {
    Import();
    TFakeUnit noView{2, 7};
    EXPECT_FALSE(Painter().SetPartView(&noView, nullptr, false, {0, 0}, 1.0, 1));
    EXPECT_EQ(Painter().GetViewState(), 4u);
    EXPECT_TRUE(Painter().Store().GetCommands().empty());
    EXPECT_EQ(log->With(u"EmbedView - got NO view(1) for this part-type(7) name(NoView)").size(), 1u);
}

TEST_F(UnitPainterTest, TheBuilderDrawsTheCardInItsSlotAndTheControls) {
    Import();
    ASSERT_TRUE(Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1));
    EXPECT_EQ(Painter().GetViewState(), 2u);
    // The card's rectangle at the slot's (X1, Y1); the slot itself stays as a Sens place; the card's controls.
    const auto rects = OfKind(2);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1]->X1, 1200);
    EXPECT_EQ(rects[1]->Y1, 100);
    EXPECT_EQ(int{rects[1]->EmbedAddr.PortOrItem}, 10);
    EXPECT_EQ(OfKind(1).size(), 1u);
    EXPECT_EQ(OfKind(16).size(), 2u); // the unit's XLR3 and the card's
    EXPECT_EQ(OfKind(11).size(), 1u);
    EXPECT_EQ(OfKind(12).size(), 1u);
    EXPECT_EQ(OfKind(15).size(), 1u); // the style-100 encoder is skipped
    // Paint order rises in build order; controls add the count to their base.
    uint32_t last = 0;
    for (const TPaintCmd& cmd : Painter().Store().GetCommands()) {
        if (cmd.CmdType == 11 || cmd.CmdType == 12 || cmd.CmdType == 15) {
            EXPECT_GT(cmd.PaintOrder, 1000u);
            continue;
        }
        EXPECT_GT(cmd.PaintOrder, last);
        last = cmd.PaintOrder;
    }
    EXPECT_EQ(OfKind(11)[0]->PaintOrder, 1000u + 8u); // seven drawn commands before it, the card's among them
    // The dump comes before the end of the build.
    const auto lines = log->With(u"");
    const auto dump = std::find_if(lines.begin(), lines.end(), [](const std::u16string& l) {
        return l.find(u"DumpPaintCmdsMap - BEGIN") != l.npos;
    });
    const auto done = std::find_if(lines.begin(), lines.end(), [](const std::u16string& l) {
        return l.find(u"UP::SetPartView - done.") != l.npos;
    });
    EXPECT_LT(dump, done);
    EXPECT_NE(done, lines.end());
}

TEST_F(UnitPainterTest, AViewWithoutShowControlsGetsNoControlsAndTheFilterDropsPlaces) {
    Import("0");
    ASSERT_TRUE(Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1));
    EXPECT_TRUE(OfKind(11).empty());
    EXPECT_TRUE(OfKind(12).empty());
    EXPECT_TRUE(OfKind(15).empty());
    // With a unit and an interface-type filter its port does not have, the slot is dropped entirely.
    Painter().SetIFTypeFilter(u"MADI");
    Painter().SetPartView(&unit, nullptr, false, {0, 0}, 1.0, 1);
    EXPECT_TRUE(OfKind(1).empty());
}

TEST_F(UnitPainterTest, ZoomIsKeptInItsRange) {
    Import();
    for (auto [asked, kept] : {std::pair{0.0, 0.01}, {-5.0, 0.01}, {0.5, 0.5}, {100.0, 3.0}}) {
        Painter().SetPartView(nullptr, Part(), false, {0, 0}, asked, 1);
        EXPECT_DOUBLE_EQ(Painter().GetZoom(), kept) << asked;
        Paint(); // no division by zero anywhere
    }
}

TEST_F(UnitPainterTest, SelectedIDKeepsThePortOfControlsOnly) {
    Import();
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    Painter().SetSelectedCmd(OfKind(9)[0]);
    EXPECT_EQ(int{Painter().GetSelectedID().PortOrItem}, 0);
    Painter().SetSelectedCmd(OfKind(11)[0]);
    EXPECT_EQ(int{Painter().GetSelectedID().PortOrItem}, int{OfKind(11)[0]->PortInfo.PortOrItem});
    EXPECT_NE(int{OfKind(11)[0]->PortInfo.PortOrItem}, 0);
}

TEST_F(UnitPainterTest, EndDeleteUnitRebuildsOnceUnlessUpdateViewRanAndAlwaysLetsGo) {
    Import();
    Painter().SetPartView(&unit, nullptr, false, {0, 0}, 1.0, 1);
    const uint32_t before = Painter().Rebuilds();
    Painter().BeginDeleteUnit();
    Painter().EndDeleteUnit();
    EXPECT_EQ(Painter().Rebuilds(), before + 1);
    Painter().BeginDeleteUnit();
    Painter().UpdateView();
    Painter().EndDeleteUnit();
    EXPECT_EQ(Painter().Rebuilds(), before + 2);
    Painter().EndDeleteUnit(); // without a bracket: nothing
    EXPECT_EQ(Painter().Rebuilds(), before + 2);

    try {
        TUPDeleteUnitBracket bracket(Painter());
        throw std::runtime_error("deletion failed");
    } catch (const std::runtime_error&) {
    }
    double zoom = 0;
    std::thread other([&] { zoom = Painter().GetZoom(); }); // waits for ever if the bracket kept the lock
    other.join();
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

// The rebuild after a change keeps the view's fitting: a fitting view goes on fitting, one the user zoomed stays off.
TEST_F(UnitPainterTest, UpdateViewKeepsTheFitOfTheView) {
    Import();
    for (bool fit : {true, false}) {
        Painter().SetPartView(&unit, nullptr, fit, {0, 0}, 1.5, 1);
        ASSERT_EQ(Painter().GetFitToView(), fit);
        const uint32_t before = Painter().Rebuilds();
        Painter().UpdateView();
        EXPECT_EQ(Painter().Rebuilds(), before + 1);
        EXPECT_EQ(Painter().GetFitToView(), fit) << "fit " << fit;
    }
}

TEST_F(UnitPainterTest, PixelsOfPortsStatesAndTheConnectorOfTheSampleMultiIO) {
    ASSERT_TRUE(hw->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    Painter().resize(2000, 500);
    Painter().SetBackgroundColor(0x00FFFFFF);
    ASSERT_TRUE(Painter().SetPartView(nullptr, SamplePart(u"SampleMultiIO"), false, {0, 0}, 1.0, 1));
    ASSERT_EQ(OfKind(9).size(), 1u);
    ASSERT_EQ(OfKind(8).size(), 1u);
    ASSERT_EQ(OfKind(10).size(), 1u);
    ASSERT_EQ(OfKind(18).size(), 1u);
    EXPECT_EQ(OfKind(1).size(), 3u); // the card slots, empty without a unit
    const TPaintCmd& rj45 = *OfKind(9)[0];
    const TPaintCmd& bnc = *OfKind(8)[0];
    const TPaintCmd& madi = *OfKind(10)[0];
    const TPaintCmd& cable = *OfKind(18)[0];
    EXPECT_EQ(int{rj45.PortInfo.PortOrItem}, 10);
    // Interior points: the RJ45 body above its opening, the BNC's socket beside its pin, the MADI body between
    // its two openings; the connector's line half-way and the centre of its end circle.
    struct TProbe {
        float X, Y;
    };
    const TProbe inRj45{rj45.X1, rj45.Y1 - 55}, inBnc{bnc.X1 + 25, bnc.Y1}, inMadi{madi.X1, madi.Y1 + 30};
    const float circle = 200; // the connector's end circle without a global value
    QImage image = Paint();
    EXPECT_EQ(At(image, inRj45.X, inRj45.Y), rj45.BColor);
    EXPECT_EQ(At(image, inBnc.X, inBnc.Y), bnc.BColor);
    EXPECT_EQ(At(image, inMadi.X, inMadi.Y), madi.BColor);
    // The line is one pixel wide and smoothed over the silver box: one of the three pixels across it is mostly red.
    const double s = Painter().GetScreenScale() * Painter().GetZoom();
    const int lineX = static_cast<int>((cable.X1 + cable.X2 * 0.75f) * s), lineY = static_cast<int>(cable.Y1 * s);
    int onLine = 0;
    for (int dy : {-1, 0, 1})
        onLine += Near(image.pixel(lineX, lineY + dy), cable.PColor, 48) ? 1 : 0;
    EXPECT_GE(onLine, 1) << std::hex << image.pixel(lineX, lineY);
    EXPECT_EQ(At(image, cable.X1 + cable.X2 + circle / 2, cable.Y1), cable.BColor);
    EXPECT_EQ(image.pixel(1990, 495), 0xFFFFFFFFu); // beyond the box

    Painter().SetSelectedCmd(&rj45);
    Painter().SetHighlightedCmd(&bnc);
    const_cast<TPaintCmd&>(madi).SetMarked(true);
    image = Paint();
    EXPECT_EQ(At(image, inRj45.X, inRj45.Y), 0xFF003FFFu);
    EXPECT_EQ(At(image, inBnc.X, inBnc.Y), 0xFF0081FFu);
    EXPECT_EQ(At(image, inMadi.X, inMadi.Y), 0xFF009FFFu);
}

TEST_F(UnitPainterTest, TheSampleFaderModuleShowsItsControlsAndItsPort) {
    ASSERT_TRUE(hw->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    ASSERT_TRUE(Painter().SetPartView(nullptr, SamplePart(u"SampleFaderModule"), false, {0, 0}, 0.5, 1));
    EXPECT_EQ(OfKind(11).size(), 12u);
    EXPECT_EQ(OfKind(12).size(), 1u);
    EXPECT_EQ(OfKind(15).size(), 3u);
    ASSERT_EQ(OfKind(9).size(), 1u);
    EXPECT_EQ(int{OfKind(9)[0]->PortInfo.PortOrItem}, 1);
    // The keys have the faces of their key types (plain 150 x 120, lit 150 x 150), not the defaults.
    for (const TPaintCmd* key : OfKind(11)) {
        const TKeyDrawInfo* face = key->GetKeyDrawInfo();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Width, 150.0f) << key->PortInfo.PortOrItem;
        EXPECT_TRUE(face->Height == 150.0f || face->Height == 120.0f) << face->Height;
    }
    Paint();
    // Every command kind of the sample is one the painter draws.
    EXPECT_TRUE(log->With(u"not handled").empty());
}

TEST_F(UnitPainterTest, AfterTheLibrarysStartAKeyCommandShowsItsFaceColourAtTheFaceCentre) {
    StartPXControls();
    Import();
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    ASSERT_EQ(OfKind(11).size(), 1u);
    // The card's key as a rectangular face: no lamp over its centre.
    TKeyDrawInfo* info = const_cast<TPaintCmd*>(OfKind(11)[0])->GetKeyDrawInfo();
    ASSERT_NE(info, nullptr);
    info->Height = 100;
    info->InnerHeight = 80;
    Painter().show();
    qttest::ProcessUntil([&] { return !Painter().CellActions().empty(); });
    const QImage shown = Painter().grab().toImage();
    int checked = 0;
    for (const TUPCellAction& action : Painter().CellActions()) {
        if (action.Cmd == nullptr || action.Cmd->CmdType != 11)
            continue;
        const QPoint centre((action.Area.left + action.Area.right) / 2, (action.Area.top + action.Area.bottom) / 2);
        EXPECT_EQ(shown.pixel(centre), action.Cmd->BColor) << centre.x() << "," << centre.y();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    StopPXControls();
}

TEST_F(UnitPainterTest, TheRenderPassClearsRegistersActionsAndPaintToCanKeepTheTarget) {
    Import();
    Painter().SetBackgroundColor(0x000000FF); // red as a platform colour
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.3, 1);
    Painter().show();
    qttest::ProcessUntil([&] { return !Painter().CellActions().empty(); });
    EXPECT_EQ(log->With(u"UP::PaintBackground - CellActions update after paintcommand processing.").size(), 1u);
    QImage shown = Painter().grab().toImage();
    EXPECT_EQ(shown.pixel(790, 395), 0xFFFF0000u);

    QImage kept = Paint(true, 0xFF00FF00);
    EXPECT_EQ(kept.pixel(790, 395), 0xFF00FF00u);
    for (const TPaintCmd& cmd : Painter().Store().GetCommands())
        EXPECT_FALSE(cmd.Pen || cmd.Brush);
}

TEST_F(UnitPainterTest, AGroupThatThrowsIsLoggedAndTheNextIsDrawn) {
    struct TThrowingFaces : IVAQKeyFaceDrawer {
        void DrawKeyFace(QPainter&, const TKeyDrawInfo&, QPointF, const TKeyFaceOptions&) override {
            throw std::runtime_error("face broken");
        }
    } faces;
    IVAQKeyFaceDrawer* before = SetKeyFaceDrawer(&faces);
    Import();
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    // A second unit group after the first (which holds the card's key) with a rectangle of its own.
    const TUnitItemAddr second(5, 0);
    Painter().Store().SetUnitGroup(UnitItemKey(second), nullptr);
    TPaintCmd rect;
    rect.SetCmdType(2);
    rect.X1 = 1800;
    rect.X2 = 200;
    rect.Y2 = 100;
    rect.BColor = 0xFFFF00FF;
    rect.UnitAddr = second;
    Painter().Store().StorePaintCmd(UnitItemKey(second), rect, false);
    const size_t passes = Passes();
    Painter().show();
    WaitPassAfter(passes);
    EXPECT_FALSE(
        log->With(u"PaintCmdList(FPC, 0, 0, SI->second.ElemID.Ident, &OutputPlus) - exception: face broken").empty());
    const QImage shown = Painter().grab().toImage();
    EXPECT_EQ(At(shown, 1900, 50), 0xFFFF00FFu);
    SetKeyFaceDrawer(before);
}

// The key object of the drawn unit at the key's port puts its label on the face; while the authorised keys are shown
// the face is marked when the key carries user rights. A key without object keeps the record's face.
TEST_F(UnitPainterTest, TheUnitsKeyObjectGivesTheFaceItsLabelAndItsAuthorisation) {
    struct TNotingFaces : IVAQKeyFaceDrawer {
        void DrawKeyFace(QPainter&, const TKeyDrawInfo& Info, QPointF, const TKeyFaceOptions& Options) override {
            Lines = Info.Text.Count();
            First = UnicodeString(Info.Text.Line(0));
            Shown = Options.ShowAuthorised;
            Authorised = Options.Authorised;
            ++Calls;
        }
        uint32_t Lines = 0;
        UnicodeString First;
        bool Shown = false;
        bool Authorised = false;
        int Calls = 0;
    } faces;
    IVAQKeyFaceDrawer* before = SetKeyFaceDrawer(&faces);
    Import();
    TFakeUnit card(9, 6);
    TFakeKey key(u"PGM\\1", true);
    card.Keys[3] = &key;
    ASSERT_TRUE(Painter().SetPartView(&card, nullptr, false, {0, 0}, 1.0, 1));
    ASSERT_EQ(OfKind(11).size(), 1u);
    EXPECT_TRUE(OfKind(11)[0]->Resolved.HasKeyObject);
    Paint();
    ASSERT_EQ(faces.Calls, 1);
    EXPECT_EQ(faces.Lines, 2u);
    EXPECT_EQ(faces.First, u"PGM");
    EXPECT_FALSE(faces.Shown);
    EXPECT_FALSE(faces.Authorised) << "only while the authorised keys are shown";
    Painter().SetEnabledPainterModes(Painter().GetEnabledPainterModes() | upeAuthorizedKey);
    Painter().SetActivePainterModes(upeAuthorizedKey);
    Paint();
    EXPECT_TRUE(faces.Shown);
    EXPECT_TRUE(faces.Authorised);
    // Rights taken away: shown unmarked after the next rebuild.
    key.Authorized = false;
    Painter().UpdateView();
    Paint();
    EXPECT_TRUE(faces.Shown);
    EXPECT_FALSE(faces.Authorised);
    // No key object at the port: no label, nothing marked.
    card.Keys.clear();
    Painter().UpdateView();
    EXPECT_FALSE(OfKind(11)[0]->Resolved.HasKeyObject);
    Paint();
    EXPECT_EQ(faces.Lines, 0u);
    EXPECT_FALSE(faces.Authorised);
    SetKeyFaceDrawer(before);
}

TEST_F(UnitPainterTest, GroupFormattersApplyAfterARebuild) {
    Import();
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1);
    TUPCmdFormatters table;
    const uint16_t own = table.Register(0xFF000000, 0xFFFF00FF);
    ASSERT_EQ(own, 5u);
    const TUnitItemAddr port1 = OfKind(9)[0]->PortInfo;
    Painter().AddGroupFormatter(port1, ipaLink, static_cast<int16_t>(own));
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1);
    Paint();
    // The item group of port 1 holds the unit's RJ45 and the card's XLR3.
    EXPECT_EQ(OfKind(9)[0]->FormatterIndex, own);
    EXPECT_EQ(OfKind(16)[1]->FormatterIndex, own);
    EXPECT_EQ(OfKind(9)[1]->FormatterIndex, -2);
    EXPECT_EQ(Painter().Store().GetFormattedGroup().Cmds.size(), 2u);
    Painter().ClearGroupFormatters();
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1);
    Paint();
    EXPECT_TRUE(Painter().Store().GetFormattedGroup().Cmds.empty());
}

TEST_F(UnitPainterTest, ATFTViewIsCachedOnTheMainThreadWithAPlaceholderUntilThen) {
    TNotingDrawer drawer;
    IVAQTFTViewDrawer* before = SetTFTViewDrawer(&drawer);
    TFakeView view;
    TFakeAssistant assistant(&view);
    unit.Assistant = &assistant;
    Import();
    Painter().SetPartView(&unit, nullptr, false, {0, 0}, 1.0, 1);
    TPaintCmd tft;
    tft.SetCmdType(19);
    tft.X1 = 100;
    tft.Y1 = 100;
    tft.X2 = 320;
    tft.Y2 = 240;
    tft.UnitAddr = TUnitItemAddr(1, 0);
    tft.PortInfo = TUnitItemAddr(1, 20);
    tft.Resolved.TFTUnitFound = true;
    tft.Resolved.TFTView = &view;
    Painter().Store().StorePaintCmd(UnitItemKey(tft.UnitAddr), tft, true);

    QImage image = Paint();
    EXPECT_EQ(At(image, 200, 200), 0xFF808080u); // the placeholder
    EXPECT_EQ(drawer.Calls, 0);
    EXPECT_EQ(Painter().TFTRequests(), 1u);
    Paint(); // asked once only
    EXPECT_EQ(Painter().TFTRequests(), 1u);
    qttest::ProcessUntil([&] { return Painter().TFTPicture(&view) != nullptr; });
    EXPECT_EQ(drawer.Thread, std::this_thread::get_id());
    EXPECT_EQ(Painter().TFTPicture(&view)->Width(), 1280);
    EXPECT_EQ(Painter().TFTPicture(&view)->Height(), 960);
    image = Paint();
    EXPECT_EQ(At(image, 200, 200), 0xFF123456u);

    // Views too large or empty to cache stay placeholders, each asked for once.
    TFakeView huge, empty;
    huge.Width = huge.Height = 100000;
    empty.Width = empty.Height = 0;
    for (TFakeView* view : {&huge, &empty}) {
        tft.Resolved.TFTView = view;
        Painter().Store().StorePaintCmd(UnitItemKey(tft.UnitAddr), tft, true);
    }
    Paint();
    EXPECT_EQ(Painter().TFTRequests(), 3u);
    QCoreApplication::processEvents();
    Paint();
    EXPECT_EQ(Painter().TFTRequests(), 3u);
    EXPECT_EQ(Painter().TFTPicture(&huge), nullptr);
    EXPECT_EQ(Painter().TFTPicture(&empty), nullptr);
    SetTFTViewDrawer(before);
}

TEST_F(UnitPainterTest, ADatabaseSwitchLetsTheCommandsGoFirst) {
    const auto png = picturesamples::EncodePng(40, 20);
    Import("0x80000000", "", {{"pic.png", std::string(png.begin(), png.end())}});
    ASSERT_NE(ImportImage(uR"(<DRAW Type="23" X1="10" Y1="10" X2="400" Y2="200" text="pic.png" PortID="30"/>)"),
              nullptr);
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    Paint();
    ASSERT_EQ(OfKind(23).size(), 1u);
    const TPaintCmd* picture = OfKind(23)[0];
    ASSERT_NE(picture->Source, nullptr);
    EXPECT_TRUE(picture->Bitmap != nullptr);
    Painter().SetDataBase(nullptr);
    EXPECT_TRUE(Painter().Store().GetCommands().empty());
    hw.reset(); // the records go; no command refers to them any more
    Painter().SetPartView(nullptr, nullptr, false, {0, 0}, 1.0, 0);
}

TEST_F(UnitPainterTest, UnitPainterPictures) {
    Import();
    Painter().SetBackgroundColor(0x00FFFFFF);
    Painter().show();
    for (auto [zoom, name] :
         {std::pair{0.3, "unit-painter-z030"}, {0.5, "unit-painter-z050"}, {1.0, "unit-painter-z100"}}) {
        const size_t passes = Passes();
        Painter().SetPartView(nullptr, Part(), false, {0, 0}, zoom, 1);
        WaitPassAfter(passes);
        EXPECT_FALSE(qttest::SaveScreenshot(Painter(), name).isEmpty());
    }
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1);
    const size_t passes = Passes();
    Painter().SetSelectedCmd(OfKind(9)[0]);
    Painter().SetHighlightedCmd(OfKind(16)[0]);
    const_cast<TPaintCmd*>(OfKind(9)[1])->SetBlink(true);
    WaitPassAfter(passes);
    EXPECT_FALSE(qttest::SaveScreenshot(Painter(), "unit-painter-states").isEmpty());
}

TEST_F(UnitPainterTest, ConditionsAndBadViewsBuildWithoutHarm) {
    // A record whose condition is 0 is skipped, one that holds is drawn; a 64 KiB condition evaluates to nothing
    // usable and the record stays; coordinates far out are drawn where they are.
    const std::string longCondition(65536, '1');
    const std::string extra = R"(<DRAW Type="2" X1="5" Y1="5" X2="10" Y2="10" condition="0"/>
        <DRAW Type="2" X1="6" Y1="6" X2="10" Y2="10" condition="1"/>
        <DRAW Type="2" X1="7" Y1="7" X2="10" Y2="10" condition=")" +
                              longCondition + R"("/>
        <DRAW Type="2" X1="-100000" Y1="100000" X2="100000" Y2="100000"/>)";
    Import("0x80000000", extra.c_str());
    ASSERT_TRUE(Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1));
    std::vector<float> lefts;
    for (const TPaintCmd* rect : OfKind(2))
        lefts.push_back(rect->X1);
    EXPECT_EQ(std::count(lefts.begin(), lefts.end(), 5.0f), 0);
    EXPECT_EQ(std::count(lefts.begin(), lefts.end(), 6.0f), 1);
    EXPECT_EQ(std::count(lefts.begin(), lefts.end(), -100000.0f), 1);
    Paint();
    // Bounding boxes of 0 and 2^31 units.
    Hwinfo_ns::IHWInfo* view = UPPartView(hw->Database(), Part(), 1);
    ASSERT_NE(view, nullptr);
    for (uint32_t width : {0u, 0x80000000u}) {
        view->GetPropertyManagerIntf()->SetPropValue(u"BBoxWidth", width);
        Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
        QImage image(800, 400, QImage::Format_ARGB32);
        QPainter p(&image);
        QRect diagram;
        Painter().PaintTo(p, 0, 0, &diagram);
        EXPECT_EQ(diagram.height(), static_cast<int>(std::lround(1000 * Painter().GetScreenScale())));
    }
}

TEST_F(UnitPainterTest, ACorruptPictureAndACombinationOfAMissingPartDrawWhatTheyCan) {
    Import("0x80000000", "", {{"bad.png", std::string(64, 'x')}});
    Hwinfo_ns::IHWInfo* combination = Hwinfo_ns::THWInfoDBQueries(hw->Database()).FindSubPartByPort(Part(), 10, ~0u);
    ASSERT_NE(combination, nullptr);
    combination->GetPropertyManagerIntf()->SetPropValue(u"TypeID", int32_t{99});
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    Paint();
    EXPECT_EQ(OfKind(16).size(), 1u); // no card: the slot stays a place of its own
    EXPECT_EQ(OfKind(1).size(), 1u);

    // The view's drawing becomes the one picture record, whose file is no picture.
    ASSERT_NE(ImportImage(uR"(<DRAW Type="23" X1="10" Y1="10" X2="400" Y2="200" text="bad.png" PortID="30"/>)"),
              nullptr);
    Painter().SetPartView(nullptr, Part(), false, {0, 0}, 1.0, 1);
    ASSERT_EQ(OfKind(23).size(), 1u);
    Paint();
    Paint();
    EXPECT_EQ(log->With(u"DrawWMF/Image - failed to draw image! ret(18)").size(), 1u);
    EXPECT_EQ(OfKind(23)[0]->Bitmap, nullptr);
}

TEST_F(UnitPainterTest, APartThatEmbedsItselfIsCutAtTheDepthLimit) {
    Import();
    // The import refuses a cycle; a stored database may still hold one: the combination is turned to part 8 itself.
    Hwinfo_ns::IHWInfo* loop = hw->DataSet()->GetPartInfo(8);
    Hwinfo_ns::IHWInfo* combination = Hwinfo_ns::THWInfoDBQueries(hw->Database()).FindSubPartByPort(loop, 10, ~0u);
    ASSERT_NE(combination, nullptr);
    combination->GetPropertyManagerIntf()->SetPropValue(u"TypeID", int32_t{8});
    ASSERT_TRUE(Painter().SetPartView(nullptr, loop, false, {0, 0}, 1.0, 1));
    EXPECT_EQ(log->With(u"embedding deeper than 16 levels").size(), 1u);
    EXPECT_EQ(OfKind(2).size(), 17u); // the part and sixteen nested copies
    Paint();
}

TEST_F(UnitPainterTest, TheModeBroadcastSwitchesItsModeAndTheRenderThreadNeverWaitsForTheWindow) {
    Import();
    uint16_t record[2] = {0, 3};
    Basecontrol::TVAQControlMessage off{TVAQUnitPainter::kModeBroadcastMessage, 0, reinterpret_cast<LPARAM>(record), 0};
    Painter().SetActivePainterModes(0x30 | TVAQUnitPainter::kBroadcastMode);
    EXPECT_TRUE(Painter().DoHandleMessage(off));
    EXPECT_EQ(Painter().GetActivePainterModes(), 0x30u);
    record[1] = 4;
    EXPECT_TRUE(Painter().DoHandleMessage(off));
    EXPECT_EQ(Painter().GetActivePainterModes(), 0x30u | TVAQUnitPainter::kBroadcastMode);

    // A threaded painter destroyed while its pass runs: the pass posts its end notice, so the join cannot block.
    auto threaded = std::make_unique<TVAQUnitPainter>(nullptr, true);
    threaded->resize(400, 200);
    threaded->SetDataBase(hw->Database());
    threaded->SetPartView(nullptr, Part(), false, {0, 0}, 0.5, 1);
    threaded->show();
    for (int i = 0; i < 20; ++i) {
        threaded->SetPartView(nullptr, Part(), false, {0, 0}, 0.3 + 0.01 * i, 1);
        QCoreApplication::processEvents();
    }
    threaded.reset();
    QCoreApplication::processEvents();
}

} // namespace unitpaintertests
