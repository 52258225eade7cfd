// The button and colour editors: the number written or the message sent on click (only user-range messages), the
// button's size, the colour field's keys, the swatch's pixels and the colours written.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditButton.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ChoiceEditorSupport.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "VAQUtil/VAQColors.h"

#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace choicetest;

class TButtonScaledApp : public Vaqapp::TVAQAppBase {
public:
    TButtonScaledApp() : TVAQAppBase(0) {}
    long double GetDisplayScale() override { return 1.25L; }
};

using ButtonEditorTest = ChoiceEditorTest;

TEST_F(ButtonEditorTest, WritesTheNumberOrSendsUserRangeMessages) {
    auto* editor = Make<TVAQEdit_Button>(u"Mask", u"Reset");
    SetOptions(editor, {{u"LPARAM", 7}});
    editor->SetActive(true);
    ASSERT_NE(editor->GetButton(), nullptr);
    EXPECT_EQ(editor->GetButton()->text(), QString("Reset"));
    const size_t steps = Steps();
    QTest::mouseClick(editor->GetButton(), Qt::LeftButton);
    EXPECT_EQ(Root->At(0)->Mask, 7u);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Controller->Actions, std::vector<int32_t>{EC_ns::ecaSetProperty});

    SetOptions(editor, {{u"WPARAM", 3}, {u"LPARAM", 9}});
    struct TCase {
        uint32_t Message;
        bool Sent;
    } cases[] = {{0x400, true},  {0x500, true},   {0x57FF, true},  {0x5A00, true},     {0x7FFF, true},
                 {0x3FF, false}, {0x5800, false}, {0x59FF, false}, {0x8000, false},    {0x0F, false},
                 {0x12, false},  {0x111, false},  {0xC000, false}, {0xFFFFFFFF, false}};
    vaqtest::TLogCapture log;
    for (const TCase& item : cases) {
        SetOptions(editor, {{u"MSGID", static_cast<int32_t>(item.Message)}});
        Controller->Messages.clear();
        editor->OnClick();
        size_t received = 0;
        for (const auto& message : Controller->Messages)
            if (message.Msg == item.Message) {
                ++received;
                EXPECT_EQ(message.WParam, 3u);
                EXPECT_EQ(message.LParam, 9);
            }
        EXPECT_EQ(received, item.Sent ? 1u : 0u) << std::hex << item.Message;
    }
    EXPECT_EQ(log.With(u"is not sent").size(), 9u);
    EXPECT_FALSE(Controller->IsGUILocked());
    EXPECT_EQ(Root->At(0)->Mask, 7u);
}

TEST_F(ButtonEditorTest, SizeFollowsScaleAndStaysWithinTheHost) {
    TButtonScaledApp app;
    auto* scaled = Make<TVAQEdit_Button>(u"Mask");
    scaled->SetActive(true);
    EXPECT_EQ(scaled->GetButton()->geometry(), QRect(0, 3, 93, 31));
    auto* wide = Make<TVAQEdit_Button>(u"Mask");
    SetOptions(wide, {{u"WidthBtn", 1000000}});
    wide->SetActive(true);
    EXPECT_EQ(wide->GetButton()->width(), Frame.GetHostClientWidth());
    auto* fixed = Make<TVAQEdit_Button>(u"Mask");
    SetOptions(fixed, {{u"WidthBtn", 40}});
    fixed->SetActive(true);
    EXPECT_EQ(fixed->GetButton()->width(), 40);
}

// ---- Colour ----

class ColorEditorTest : public ChoiceEditorTest {
protected:
    void TearDown() override {
        SetColorDialogProvider({});
        ChoiceEditorTest::TearDown();
    }
    // A colour editor whose own property name is another: it always edits "RGBValue".
    TVAQEdit_ColorDialog* MakeColor() {
        auto* editor = Make<TVAQEdit_ColorDialog>(u"Gain", u"Colour");
        editor->SetActive(true);
        return editor;
    }
    static void Focus(QWidget* Widget, QEvent::Type Type) {
        QFocusEvent event(Type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(Widget, &event);
    }
};

TEST_F(ColorEditorTest, ShowsTheDigitsAndDrawsTheSwatch) {
    Root->At(0)->RGB = static_cast<int32_t>(0xFF336699u);
    auto* editor = MakeColor();
    EXPECT_EQ(editor->GetEdit()->text(), QString("336699"));
    EXPECT_EQ(editor->GetEdit()->geometry().topLeft(), QPoint(150, 5));
    EXPECT_EQ(editor->GetEdit()->width(), 63);
    EXPECT_EQ(editor->GetButton()->geometry(), QRect(150 + 63 + 10, 5, 75, 25));
    EXPECT_EQ(editor->GetButton()->text(), QString("Select..."));

    const QImage swatch = editor->GetSwatch().toImage();
    const Platform::TColor colour = Vaqpaint_ns::ARGBToColor(0xFF336699u);
    const auto rgb = [](Platform::TColor C) {
        const auto value = static_cast<uint32_t>(C);
        return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    };
    const QRgb fill = rgb(Vaqpaint_ns::ScaleColor(colour, -10));
    const QRgb dark = rgb(Vaqpaint_ns::ScaleColor(colour, -30));
    const QRgb light = rgb(Vaqpaint_ns::ScaleColor(colour, 20));
    EXPECT_EQ(fill, qRgb(0x2D, 0x5B, 0x89)) << "90 %, truncated";
    struct TProbe {
        int X;
        int Y;
        QRgb Colour;
    } probes[] = {{8, 8, fill}, {14, 14, fill}, {15, 8, dark}, {8, 15, dark}, {8, 1, light}, {1, 8, light}};
    for (const TProbe& probe : probes)
        EXPECT_EQ(swatch.pixel(probe.X, probe.Y) | 0xFF000000u, probe.Colour) << probe.X << "," << probe.Y;
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0) << "the magenta key is transparent";
    EXPECT_EQ(qAlpha(swatch.pixel(8, 8)), 255);

    editor->DoClear();
    EXPECT_EQ(editor->GetLabel()->text(), QString("<empty>"));
}

TEST_F(ColorEditorTest, KeysMarkTheFieldAndReturnWritesOneStep) {
    Root->At(0)->RGB = static_cast<int32_t>(0xFF336699u);
    auto* editor = MakeColor();
    QLineEdit* edit = editor->GetEdit();
    Focus(edit, QEvent::FocusIn);
    Focus(edit, QEvent::FocusOut);
    EXPECT_EQ(Steps(), 0u) << "leaving unchanged writes nothing";

    Focus(edit, QEvent::FocusIn);
    edit->setText("33669");
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_G);
    EXPECT_EQ(edit->text(), QString("33669"));
    EXPECT_FALSE(editor->IsModified());
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QString("33669a"));
    EXPECT_TRUE(editor->IsModified());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(static_cast<uint32_t>(Root->At(0)->RGB), 0xFF33669Au);
    EXPECT_EQ(Root->At(0)->Gain, 0);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_FALSE(editor->IsModified());

    // Fewer digits are the low ones; leaving a modified field writes it.
    edit->setText("abc");
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->setText("abc");
    Focus(edit, QEvent::FocusOut);
    EXPECT_EQ(static_cast<uint32_t>(Root->At(0)->RGB), 0xFF000ABCu);
    EXPECT_EQ(Steps(), 2u);
}

TEST_F(ColorEditorTest, TextsAndTheDialogWriteOpaqueColours) {
    auto* editor = MakeColor();
    struct TCase {
        const char* Text;
        uint32_t Written;
    } cases[] = {{"", 0xFF000000u}, {"0x", 0u}, {"ffffffffff", 0u}, {"12g4", 0u}, {"1", 0xFF000001u}};
    for (const TCase& item : cases) {
        Root->At(0)->RGB = 0x77;
        editor->WriteText(item.Text);
        EXPECT_EQ(static_cast<uint32_t>(Root->At(0)->RGB), item.Written) << item.Text;
    }
    // Nothing while the data source's GUI is locked.
    Root->At(0)->RGB = 0x77;
    Controller->LockGUI();
    editor->WriteText("123456");
    Controller->UnlockGUI();
    EXPECT_EQ(Root->At(0)->RGB, 0x77);

    QColor offered;
    bool confirm = true;
    SetColorDialogProvider([&](QWidget*, const QColor& Initial, QColor& Chosen) {
        offered = Initial;
        Chosen = QColor(0x12, 0x34, 0x56, 0x20);
        return confirm;
    });
    Root->At(0)->RGB = static_cast<int32_t>(0x80ABCDEFu);
    editor->Update();
    QTest::mouseClick(editor->GetButton(), Qt::LeftButton);
    EXPECT_EQ(offered, QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(static_cast<uint32_t>(Root->At(0)->RGB), 0xFF123456u);
    confirm = false;
    Root->At(0)->RGB = 5;
    editor->OnSelectClick();
    EXPECT_EQ(Root->At(0)->RGB, 5);
}

} // namespace
