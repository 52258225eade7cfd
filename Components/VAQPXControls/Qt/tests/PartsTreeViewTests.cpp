// The hardware parts tree in its tree view with pictures of a stand-in maker (row heights, the picture in column 0,
// the drawn description and the selected name), and the off-screen unit painter that draws the program's pictures.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPPartPictureMaker.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Graphics.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <QApplication>
#include <QImage>

namespace {

using Pxd_ns::TCtrlHWPartsTree;

const char* const Master = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
const char* const Parts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PA" Value="7501"/>
    <DEFINE type="PartType" Name="PC" Value="7503"/>
    <DEFINE type="resource" Name="ITEMSTATUS"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="PARTSROOT" terms="GROUP_A, PART_C"/>
    <RELATION key="GROUP_A" terms="PART_A"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$PA" name="Part A"><description>Desk of A</description>
      <PARTMODE ID="0" NAME="A" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="PART_A"/>
    </PART>
    <PART typeid="$PC" name="Part C">
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="PART_C"/>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// One colour per part: green.
class TGreenMaker : public Pxd_ns::IVAQPartPictureMaker {
public:
    static IVAQPartPictureMaker* Make() { return new TGreenMaker(); }
    void SetDataBase(Hwinfo_ns::IHWInfoDB*) override {}
    std::unique_ptr<Platform::TBitmap> MakePicture(Hwinfo_ns::IHWInfo* Part) override {
        if (Part == nullptr)
            return nullptr;
        auto Picture = std::make_unique<Platform::TBitmap>();
        Picture->SetSize(PictureWidth, PictureHeight);
        for (int32_t Y = 0; Y < PictureHeight; ++Y)
            for (int32_t X = 0; X < PictureWidth; ++X)
                Picture->ScanLine(Y)[X] = 0xFF00C000;
        return Picture;
    }
};

// A project object whose hardware database is the test's.
class TDatabaseContext : public Pxd_ns::TPXObject {
public:
    explicit TDatabaseContext(Hwinfo_ns::IHWInfoDB* Database) : TPXObject(nullptr, 1, false, 0), FDatabase(Database) {}
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return FDatabase; }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }

private:
    Hwinfo_ns::IHWInfoDB* FDatabase;
};

class PartsTreeViewTest : public paintertest::TPainterHWTest {
protected:
    void SetUp() override {
        TPainterHWTest::SetUp();
        Px_ctrls::RegisterControllerNodeClasses();
        Vaqtree_ns::RegisterTreeVisualizer(true);
        Previous = Pxd_ns::GetPartPictureMaker();
    }
    void TearDown() override {
        Pxd_ns::SetPartPictureMaker(Previous);
        TPainterHWTest::TearDown();
    }
    Pxd_ns::TPartPictureMakerFn Previous = nullptr;
    vaqtest::TWatchdog Watchdog;
};

TEST_F(PartsTreeViewTest, PartRowsShowTheirPictureDescriptionAndSelectedName) {
    ASSERT_TRUE(hw->Import({{"master.xml", Master}, {"parts.xml", Parts}}));
    Pxd_ns::SetPartPictureMaker(&TGreenMaker::Make);
    Vaqtree_ns::TVTFilterableStringTree Tree;
    QFont Font = Tree.font();
    Font.setStyleStrategy(QFont::NoAntialias);
    Tree.setFont(Font);
    Tree.SetColumns({{u"Parts", 260}});
    Tree.resize(280, 330);
    Tree.show();
    Vaqtree_ns::TVAQTreeViewControl Control(&Tree);
    TDatabaseContext Context(hw->Database());
    Pxd_ns::TCtrlHWPartsTreeInit Init(&Control, u"PARTSROOT");
    TCtrlHWPartsTree Controller(nullptr, &Init);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(&Context);
    Controller.SetCompatibleParts(Controller.GetParts());
    auto* Visualizer = static_cast<Vaqtree_ns::TVAQTreeVisualizer*>(Controller.GetVisualizer());
    ASSERT_NE(Visualizer, nullptr);
    Tree.expand(Tree.IndexOf(Visualizer->NodeOfRow(0)));
    ASSERT_EQ(Controller.GetObjectCount(), 3);
    Controller.SetCompatibleParts(Controller.GetParts());
    QApplication::processEvents();
    Tree.viewport()->grab();
    // The rows asked for their pictures while they were drawn: one per turn.
    while (Controller.IsPictureTimerOn())
        Controller.DrawNextPicture();
    Controller.SelectIndex(1);
    QApplication::processEvents();

    const int32_t PartRow = 2; // Part A, below its group
    const QRect Row = Tree.CellRect(Visualizer->NodeOfRow(PartRow), 0);
    EXPECT_EQ(Row.height(), 120);
    const QImage Shot = Tree.viewport()->grab().toImage();
    const auto Has = [&](const QRect& Area, QRgb Colour) {
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                if ((Shot.pixel(X, Y) & 0xFFFFFF) == Colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(Has(Row, 0x00C000)) << "the part's picture";
    EXPECT_TRUE(Has(Row, 0x808080)) << "the description";
    const QRect Selected = Tree.CellRect(Visualizer->NodeOfRow(1), 0);
    const int Line = Tree.fontMetrics().height();
    EXPECT_TRUE(Has(QRect(Selected.left() + 64, Selected.top(), Selected.width() - 64, Line), 0xFFFFFF))
        << "the selected part's name in white";
    qttest::SaveScreenshot(Tree, "parts-tree");
    Controller.SetEditMode(EC_ns::cmOff);
    Controller.SetViewControl(nullptr);
}

TEST_F(PartsTreeViewTest, TheProgramsMakerPaintsASamplePart) {
    ASSERT_TRUE(hw->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    const Hwinfo_ns::TKindedValue Type = hw->Database()->GetDefineByName(u"PartType.SampleFaderModule");
    ASSERT_TRUE(Type.IsValid());
    Pxd_ns::TUPPartPictureMaker Maker;
    Maker.SetDataBase(hw->Database());
    std::unique_ptr<Platform::TBitmap> Picture = Maker.MakePicture(Pxd_ns::UPPartRecord(hw->Database(), Type.Value));
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->Width(), 60);
    EXPECT_EQ(Picture->Height(), 120);
    int Drawn = 0;
    for (int32_t Y = 0; Y < 120; ++Y)
        for (int32_t X = 0; X < 60; ++X)
            Drawn += (Picture->Pixel(X, Y) & 0xFFFFFF) != 0xEFEFEF;
    EXPECT_GT(Drawn, 100);
    EXPECT_EQ(Picture->Pixel(0, 0) & 0xFFFFFF, 0xEFEFEFu) << "the offset leaves the background";
    EXPECT_EQ(Maker.MakePicture(nullptr), nullptr);

    // The window layer's start installs the maker and its stop takes it out again.
    Pxd_ns::SetPartPictureMaker(nullptr);
    Pxd_ns::StartPXControls();
    EXPECT_EQ(Pxd_ns::GetPartPictureMaker(), &Pxd_ns::TUPPartPictureMaker::Make);
    Pxd_ns::StopPXControls();
    EXPECT_EQ(Pxd_ns::GetPartPictureMaker(), nullptr);
}

// Views of no size and of a huge size: the picture is the background for the empty view, and the huge view is
// fitted into it (its frame reaches the picture's middle); neither crashes or divides by zero.
TEST_F(PartsTreeViewTest, TheProgramsMakerFitsViewsOfNoSizeAndOfAHugeSize) {
    std::string Defines = TPainterHWTest::Defines();
    Defines.insert(
        Defines.size() - std::string("</DEFINES>").size(),
        R"(<DEFINE type="PartType" Name="PEmpty" Value="7501"/><DEFINE type="PartType" Name="PHuge" Value="7502"/>)"
        R"(<DEFINE type="ColorCode" Name="Black" Value="-16777216"/>)");
    const vaqtest::THWDefinitions Files = {{"master.xml",
                                            "<HARDWARE><INFO Version=\"0x08010000\"/><include>defines.xml</include>"
                                            "<include>parts.xml</include></HARDWARE>"},
                                           {"defines.xml", Defines},
                                           {"parts.xml", R"(<PARTLIST>
    <PART typeid="7501" name="Empty"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="F"/>
      <VIEW ID="1" NAME="Front" boundingbox="0;0">
        <DRAW Type="2" X1="0" Y1="0" X2="0" Y2="0" pcolor="0xFF000000" bcolor="0xFF000000"/>
      </VIEW>
    </PART>
    <PART typeid="7502" name="Huge"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="F"/>
      <VIEW ID="1" NAME="Front" boundingbox="100000;100000">
        <DRAW Type="2" X1="0" Y1="0" X2="100000" Y2="100000" pcolor="0xFF000000" bcolor="0xFF000000"/>
      </VIEW>
    </PART>
  </PARTLIST>)"}};
    ASSERT_TRUE(hw->ImportFolder(hw->WriteDefinitions(Files)));
    Pxd_ns::TUPPartPictureMaker Maker;
    Maker.SetDataBase(hw->Database());
    auto Drawn = [](const Platform::TBitmap& Picture) {
        int Count = 0;
        for (int32_t Y = 0; Y < Picture.Height(); ++Y)
            for (int32_t X = 0; X < Picture.Width(); ++X)
                Count += (Picture.Pixel(X, Y) & 0xFFFFFF) != 0xEFEFEF;
        return Count;
    };
    std::unique_ptr<Platform::TBitmap> Empty = Maker.MakePicture(Pxd_ns::UPPartRecord(hw->Database(), 7501));
    ASSERT_NE(Empty, nullptr);
    EXPECT_EQ(Empty->Width(), 60);
    EXPECT_EQ(Empty->Height(), 120);
    EXPECT_EQ(Drawn(*Empty), 0);
    std::unique_ptr<Platform::TBitmap> Huge = Maker.MakePicture(Pxd_ns::UPPartRecord(hw->Database(), 7502));
    ASSERT_NE(Huge, nullptr);
    EXPECT_EQ(Huge->Width(), 60);
    EXPECT_GT(Drawn(*Huge), 60 * 10);
    EXPECT_EQ(Huge->Pixel(30, 60) & 0xFFFFFF, 0u) << "the view's black box is fitted over the middle";
}

} // namespace
