// Tests of the key preview control: fitting to the key, its two sources (a part's key record, a key carrier's key),
// the placeholder with its label and colours, repaints only on change, the screen density, and the library's start
// installing the key face drawer and the painter's visualizer.
#include "Components/Controls/Core/Forms/Screens.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/tests/KeyFaceTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQKeyFaceDrawer.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQPreviewControls.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQUtil/VAQColors.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>

#include <limits>
#include <vector>

namespace keypreviewctrltests {

using namespace Pxd_ns;

namespace {

// Counts the control's paints.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// Rows of the image (inside the columns) where the two differ, as bands of adjacent rows.
int InkBands(const QImage& with, const QImage& without) {
    int bands = 0;
    bool before = false;
    for (int y = 0; y < with.height(); ++y) {
        bool row = false;
        for (int x = 0; x < with.width() && !row; ++x)
            row = with.pixel(x, y) != without.pixel(x, y);
        bands += row && !before ? 1 : 0;
        before = row;
    }
    return bands;
}

// The scheme's face colour (its first caller in the process fixed it).
uint32_t SchemeFace() {
    return Vaqpaint_ns::GetPaletteColor(0, 0xFFDDDDDD);
}

// The library started for the test's scope.
struct TStarted {
    TStarted() { StartPXControls(); }
    ~TStarted() { StopPXControls(); }
};

class KeyPreviewCtrl : public keyfacetest::TKeyFaceTest {
protected:
    void SetUp() override {
        TKeyFaceTest::SetUp();
        if (HasFatalFailure())
            return;
        Module = RealUnit(6);
        Carrier = Module->GetUnitKeyCarrier();
        ASSERT_NE(Carrier, nullptr);
        // Key 1 (type 40, 190 x 100), key 3 (no key type record).
        ASSERT_NE(Carrier->GetOrInsertKey(1, 1), nullptr);
        ASSERT_NE(Carrier->GetOrInsertKey(3, 1), nullptr);
    }
    TIOUnit* Module = nullptr;
    IKeyCarrier* Carrier = nullptr;
};

} // namespace

TEST(KeyPreviewFitting, TheWidthDecidesAndTheKeysAspectFollows) {
    TVAQKeyDrawCtrl control;
    // Made without a size: half the default key.
    EXPECT_EQ(control.size(), QSize(95, 95));
    EXPECT_EQ(control.GetDefaultText(), u"No Key");
    control.show();
    control.resize(100, 10);
    EXPECT_EQ(control.height(), 100);
    EXPECT_FLOAT_EQ(control.GetFitScale(), 100.0f / 198);
    // Font points become drawing units at the screen's density; a screen without one counts as 96 dpi.
    const Vaqforms_ns::TVAQFakeScreens none({Platform::TRect{0, 0, 800, 600}}, 0, 0);
    control.SetScreens(&none);
    EXPECT_EQ(control.DrawOptions().Dpi, 96u);
    EXPECT_FLOAT_EQ(control.DrawOptions().Scale, 254.0f / 96);
    EXPECT_EQ(control.DrawOptions().BaseOptions, 0x2Fu);
    const Vaqforms_ns::TVAQFakeScreens dense({Platform::TRect{0, 0, 800, 600}}, 0, 192);
    control.SetScreens(&dense);
    EXPECT_FLOAT_EQ(control.DrawOptions().Scale, 254.0f / 192);
    control.SetScreens(nullptr);
    EXPECT_EQ(control.DrawOptions().Dpi, 96u) << "the tests' screen";
}

TEST(KeyPreviewPlaceholder, ItsColoursAnswerWhatWasSetAndItFillsTheControl) {
    TStarted started;
    TVAQKeyDrawCtrl control;
    control.resize(100, 100);
    control.SetKeyBorderSize(8);
    control.SetKeyBorderColor(0x000000FF); // red, as a platform colour
    EXPECT_EQ(control.GetKeyBorderColor(), 0x000000FFu);
    EXPECT_EQ(control.GetDrawInfo().BorderColor, 0xFFFF0000u);
    EXPECT_EQ(control.GetKeyBorderSize(), 8.0f);
    QImage image = control.grab().toImage();
    // The scheme's face colour, and the placeholder scaled to the control like a key: its border at the edges.
    // (12, 50) lies on the face outside the lamp.
    EXPECT_EQ(image.pixel(12, 50), SchemeFace());
    EXPECT_EQ(image.pixel(1, 50), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(98, 50), 0xFFFF0000u);
    control.SetKeyFaceColor(0x00FF0000); // blue
    EXPECT_EQ(control.GetKeyFaceColor(), 0x00FF0000u);
    EXPECT_EQ(control.grab().toImage().pixel(12, 50), 0xFF0000FFu);
}

TEST(KeyPreviewPlaceholder, ALabelWithOneBackslashShowsTwoLines) {
    TStarted started;
    TVAQKeyDrawCtrl control;
    control.resize(120, 120);
    control.SetKeyFaceColor(0x00FFFFFF);
    const QImage bare = control.grab().toImage();
    control.SetKeyText(u"A\\B");
    EXPECT_EQ(InkBands(control.grab().toImage(), bare), 2);
}

TEST_F(KeyPreviewCtrl, TheCarriersKeyIsShownFromTheStartAndFitted) {
    TStarted started;
    TVAQKeyDrawCtrl control;
    control.resize(100, 100);
    control.SetKeyCarrier(Carrier);
    ASSERT_NE(control.GetKey(), nullptr);
    EXPECT_EQ(control.GetKey(), Carrier->GetKeyByIndex(0));
    EXPECT_EQ(control.GetKeyIndex(), 0);
    // 190 x 100 with border 8: rnd(108 x 100 / 198).
    EXPECT_EQ(control.height(), 55);
    EXPECT_EQ(control.GetDrawInfo().Extra, 8u);
    QImage image = control.grab().toImage();
    // The face (18.5 to 179.5 by 14 to 94 units) in the scheme's colour, the cap's black border at its edge.
    EXPECT_EQ(image.pixel(20, 27), SchemeFace());
    EXPECT_EQ(image.pixel(0, 27), 0xFF000000u);
    // The second key has no key type record: the default shape.
    control.SetKeyIndex(1);
    EXPECT_EQ(control.GetKey(), Carrier->GetKeyByIndex(1));
    EXPECT_EQ(control.height(), 100);
    for (int32_t index : {-1, std::numeric_limits<int32_t>::max()}) {
        control.SetKeyIndex(index);
        EXPECT_EQ(control.GetKey(), nullptr) << index;
        EXPECT_FALSE(control.grab().isNull());
    }
}

TEST_F(KeyPreviewCtrl, AKeyOfACarrierOfNoUnitLeavesTheControlBlank) {
    TStarted started;
    keystest::TVirtualKeysCarrier* virtualKeys = AddCarrier(3, 0);
    ASSERT_NE(virtualKeys, nullptr);
    TVAQKeyDrawCtrl control;
    control.resize(100, 100);
    control.SetKeyCarrier(virtualKeys);
    ASSERT_NE(control.GetKey(), nullptr);
    QImage image(control.size(), QImage::Format_ARGB32);
    image.fill(0xFF00FF00);
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixel(x, y), 0xFF00FF00u) << x << "," << y;
}

TEST_F(KeyPreviewCtrl, OneSourceAtATimeAndTheUnitsPartRecord) {
    TVAQKeyDrawCtrl control;
    control.resize(100, 100);
    IKey* key = Carrier->GetKeyByIndex(0);
    ASSERT_NE(key, nullptr);
    // The part of the key's unit, and its key record's face.
    Hwinfo_ns::IHWInfo* part = key->GetUnitPart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part, Module->GetUnitPartInfo());
    control.SetPartSource(part);
    control.SetKeyIndex(key->GetPartKeyIndex());
    EXPECT_EQ(control.GetDrawInfo().Width, 190.0f);
    EXPECT_EQ(control.GetDrawInfo().Height, 100.0f);
    EXPECT_EQ(control.height(), 55);
    EXPECT_EQ(control.GetKey(), nullptr) << "a record is no key";
    control.SetKeyCarrier(Carrier);
    EXPECT_EQ(control.GetPartSource(), nullptr);
    EXPECT_EQ(control.GetKey(), key);
    control.SetPartSource(part);
    EXPECT_EQ(control.GetKeyCarrier(), nullptr);
    EXPECT_EQ(control.GetKey(), nullptr);
    EXPECT_EQ(control.GetKeyIndex(), 0);
    EXPECT_EQ(control.GetDrawInfo().Width, 190.0f) << "the default shape again";
    Unit->PartType = 0x6543;
    EXPECT_EQ(Unit->Side->AddKey(1)->GetUnitPart(), nullptr) << "a unit of a part the database lacks";
}

TEST_F(KeyPreviewCtrl, SettersRepaintOnlyOnChange) {
    TVAQKeyDrawCtrl control;
    control.resize(100, 100);
    control.SetKeyCarrier(Carrier);
    control.SetKeyText(u"Go");
    control.SetKeyFaceColor(0x00FF0000);
    TPaintCounter counter;
    control.installEventFilter(&counter);
    control.show();
    ASSERT_TRUE(qttest::ProcessUntil([&] { return counter.Paints > 0; }));
    QCoreApplication::processEvents();
    counter.Paints = 0;
    control.SetKeyCarrier(Carrier);
    control.SetKeyIndex(0);
    control.SetKeyText(u"Go");
    control.SetKeyBorderSize(8);
    control.SetKeyBorderColor(0);
    control.SetKeyFaceColor(0x00FF0000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.Paints, 0);
    control.SetKeyText(u"Stop");
    EXPECT_TRUE(qttest::ProcessUntil([&] { return counter.Paints > 0; }));
}

TEST_F(KeyPreviewCtrl, TheStartInstallsTheDrawerAndTheVisualizerAndTheStopTakesThemOut) {
    auto app = std::make_unique<ectest::TAppDouble>();
    TVAQUnitPainter painter(nullptr, false);
    const auto visualized = [&painter] {
        TUPViewControl view(&painter);
        TEditControllerPXIOUnit controller(nullptr, nullptr);
        controller.SetViewControl(&view);
        const bool made = controller.GetVisualizer() != nullptr;
        controller.SetViewControl(nullptr);
        return made;
    };
    ASSERT_NE(dynamic_cast<TVAQPlaceholderKeyFaceDrawer*>(&KeyFaceDrawer()), nullptr);
    const Vaqsvc_ogl::TTFTRendererProvider* before = Vaqsvc_ogl::SetTFTRendererProvider(nullptr);
    Vaqsvc_ogl::SetTFTRendererProvider(before);
    for (int round = 0; round < 2; ++round) {
        StartPXControls();
        StartPXControls();
        EXPECT_TRUE(PXControlsStarted());
        EXPECT_NE(dynamic_cast<TVAQKeyFaceDrawer*>(&KeyFaceDrawer()), nullptr) << round;
        EXPECT_TRUE(visualized()) << round;
        // TFT pages render on the scene surface while the library runs.
        const Vaqsvc_ogl::TTFTRendererProvider* provider = Vaqsvc_ogl::SetTFTRendererProvider(nullptr);
        Vaqsvc_ogl::SetTFTRendererProvider(provider);
        ASSERT_NE(provider, nullptr);
        Vaqsvc_ogl::ITFTOffscreenSurface* surface = provider->CreateOffScreen(0, 0, Vaqsvc_ogl::kTFTFlagSoftware);
        EXPECT_NE(dynamic_cast<Vaqpxgl::TTFTSceneSurface*>(surface), nullptr) << round;
        provider->DestroyWindow(surface);
        StopPXControls();
        StopPXControls();
        EXPECT_FALSE(PXControlsStarted());
        EXPECT_NE(dynamic_cast<TVAQPlaceholderKeyFaceDrawer*>(&KeyFaceDrawer()), nullptr) << round;
        EXPECT_FALSE(visualized()) << round;
        const Vaqsvc_ogl::TTFTRendererProvider* after = Vaqsvc_ogl::SetTFTRendererProvider(before);
        EXPECT_EQ(after, before) << round;
    }
}

} // namespace keypreviewctrltests
