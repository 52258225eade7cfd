// Tests of the looks of faders, display buttons, button lists and sliders in the software-painted TFT scene: ink
// stays in the element's box, the main colour shows, disabled list buttons are dimmed, page dots, and lists too big
// or too thin for their box. The review picture tft-list-looks.png goes to screenshots/.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"
#include "Components/VAQPXControls/Qt/tests/TFTLookTestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace tftscenelistlookstests {

using namespace Vaqpxgl;

constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kMain = 0xFF2060C0;
const QRect kBox(40, 40, 60, 30);

// A 200 x 200 surface at zoom 1 (a page unit is a pixel) over a grey page.
struct TLooksFixture : ::testing::Test {
    TLooksFixture() {
        Surface.SetSize(200, 200);
        Surface.SetViewRange(0, 200, 0, 200);
        Background = Surface.CreateRectangle(nullptr);
        Background->SetSize(200, 200);
        Background->Colors()->Set(kGrey, kGLColorMain);
    }
    IGLElem* Place(IGLElem* elem, const QRect& box = kBox) {
        elem->SetPosition(float(box.x()), float(box.y()));
        elem->SetSize(float(box.width()), float(box.height()));
        return elem;
    }
    // The element drawn as its drawer leaves it.
    IGLElem* Fader() {
        IGLElem* elem = Place(Surface.CreateFader(Background));
        elem->Colors()->Set(kMain, kGLColorMain);
        return elem;
    }
    IGLElem* DisplayButton(const std::string& label = "Meter") {
        IGLElem* elem = Place(Surface.CreateDisplayButton(Background));
        elem->Text()->SetText(label);
        elem->Colors()->Set(kMain, kGLColorMain);
        for (int32_t bar = 0; bar < 3; ++bar)
            elem->Display()->SetFirst(bar, 1);
        elem->Display()->SetSecond(-2300, 600);
        elem->BackgroundFlag()->Set(true);
        return elem;
    }
    IGLElem* ButtonList(int32_t columns, int32_t rows, float width, float height, bool pages, const QRect& box = kBox) {
        IGLElem* elem = Place(Surface.CreateButtonList(Background), box);
        elem->SetFontSize(9);
        elem->Text()->SetText("ButtonList");
        elem->Colors()->Set(kMain, kGLColorSecond);
        elem->Colors()->Set(0xFF404040, 0);
        IGLButtonList* list = elem->ButtonList();
        list->SetButtonSize(width, height);
        list->SetSpacing(1, 1);
        list->SetGrid(columns, rows);
        if (pages)
            list->SetPageNumbers(1, 2);
        const char* texts[] = {"ON", "OFF", "IN USE", "   ON   disabled", "  OFF   disabled", " IN USE disabled"};
        const uint32_t states[] = {0xFF20C040, 0xFFC02020, 0xFFE0C020};
        for (int32_t n = 1; n <= columns * rows; ++n) {
            list->SetButtonBackground(n, false);
            list->SetButtonFontSize(n, 9);
            list->SetButtonEnabled(n, true);
            if (n > 6)
                continue;
            list->SetButtonColor(n, states[(n - 1) % 3]);
            list->SetButtonEnabled(n, n <= 3);
            list->SetButtonText(n, texts[n - 1]);
        }
        return elem;
    }
    QImage Paint() {
        Surface.Changed();
        Surface.RenderScene();
        return Surface.GrabImage();
    }
    static QRect Ink(const QImage& image) { return tftlooktest::InkBox(image, kGrey); }
    static int Count(const QImage& image, uint32_t argb) { return tftlooktest::CountPixels(image, argb); }

    TTFTSceneSurface Surface;
    IGLElem* Background = nullptr;
};

TEST_F(TLooksFixture, EachLookInksItsBoxOnlyInItsMainColour) {
    struct TCase {
        const char* Name;
        std::function<IGLElem*(TLooksFixture&)> Make;
        bool MainShows;
    } cases[] = {
        {"fader", [](TLooksFixture& f) { return f.Fader(); }, true},
        {"display button", [](TLooksFixture& f) { return f.DisplayButton(); }, true},
        {"button list", [](TLooksFixture& f) { return f.ButtonList(3, 2, 20, 10, true); }, true},
        // The slider's knob ring is the encoder elements' look.
        {"slider",
         [](TLooksFixture& f) {
             IGLElem* elem = f.Place(f.Surface.CreateAuxNewStyle(f.Background));
             elem->Text()->SetText("Gain");
             elem->Colors()->Set(kMain, kGLColorMain);
             elem->Encoder()->FunctionLine()->SetText("Gain");
             elem->Encoder()->ValueLine()->SetText("5");
             elem->Encoder()->UnitLine()->SetText("dB");
             elem->Encoder()->SetValuePosition(0.7f, 0.5f, 0);
             return elem;
         },
         false},
    };
    for (const TCase& c : cases) {
        IGLElem* elem = c.Make(*this);
        const QImage image = Paint();
        const QRect ink = Ink(image);
        EXPECT_TRUE(kBox.contains(ink) || ink.isNull())
            << c.Name << ": " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        if (c.MainShows) {
            EXPECT_GT(Count(image, kMain), 0) << c.Name;
        }
        elem->Release();
    }
}

TEST_F(TLooksFixture, ButtonListShowsStatesDimsDisabledButtonsAndPageDots) {
    // Buttons of 20 x 10 with a spacing of 1 from the box's corner (40, 40).
    ButtonList(3, 2, 20, 10, true, QRect(40, 40, 80, 40));
    QImage image = Paint();
    // The top left pixel of each face, away from its centred text.
    EXPECT_EQ(image.pixel(40, 40), 0xFF20C040u);   // button 1, on
    EXPECT_EQ(image.pixel(61, 40), 0xFFC02020u);   // button 2, off
    EXPECT_EQ(image.pixel(82, 40), 0xFFE0C020u);   // button 3, in use
    const uint32_t disabled = image.pixel(40, 51); // button 4, on but disabled
    EXPECT_NE(disabled, 0xFF20C040u);
    EXPECT_NE(disabled, 0xFF404040u);             // not the list's background either
    EXPECT_EQ(image.pixel(110, 45), 0xFF404040u); // right of the grid: the background
    EXPECT_GT(Count(image, kMain), 0);            // the page dots
    // Texts show on enabled buttons: more than the face's colour in button 1.
    int faces = 0;
    for (int x = 40; x < 60; ++x)
        for (int y = 40; y < 50; ++y)
            faces += image.pixel(x, y) == 0xFF20C040u;
    EXPECT_LT(faces, 200);
}

TEST_F(TLooksFixture, BadListsAndLabelsPaintWithinTheirBoxes) {
    // 255 x 255 buttons of one unit, buttons of no width, a grid of the whole 32-bit range, a 64 KiB label.
    IGLElem* big = ButtonList(255, 255, 1, 1, true, QRect(0, 0, 200, 200));
    Paint();
    big->Release();
    IGLElem* thin = ButtonList(3, 2, 0, 10, false);
    EXPECT_EQ(Ink(Paint()), kBox); // the background only
    thin->Release();
    IGLElem* wide = ButtonList(0, 0, 20, 10, false);
    wide->ButtonList()->SetGrid(0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_TRUE(kBox.contains(Ink(Paint())));
    wide->Release();
    DisplayButton(std::string(65536, 'x'));
    EXPECT_TRUE(kBox.contains(Ink(Paint())));
}

TEST_F(TLooksFixture, ReviewPicture) {
    Place(Fader(), QRect(10, 10, 30, 120));
    Place(DisplayButton("Meter"), QRect(50, 10, 60, 40));
    ButtonList(3, 2, 20, 10, true, QRect(50, 60, 70, 40));
    IGLElem* wide = Place(Fader(), QRect(50, 110, 120, 20));
    wide->Colors()->Set(0xFFC06020, kGLColorMain);
    const QImage review = Paint();
    QDir folder(qttest::ScreenshotFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(review.scaled(800, 800).save(folder.filePath(QStringLiteral("tft-list-looks.png")), "PNG"));
}

} // namespace tftscenelistlookstests
