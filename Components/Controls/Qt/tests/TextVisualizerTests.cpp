// The text visualizer: each edit shows its tag's text, the edit of tag 0 hands every change back while the others are
// read-only, a refresh shows the controller's text without an echo and leaves the typing alone, and a controller
// without texts or a released view is left alone.
#include "Components/Controls/Qt/VAQTextView/VAQTextVisualizer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Vaqtextview_ns;
using EC_ns::TVAQEditControllerBase;

// Texts by index, the edited one following what it is given, as a script's controller keeps its text.
class TTextController : public TVAQEditControllerBase, public EC_ns::IVAQEC_Text {
public:
    TTextController() : TVAQEditControllerBase(nullptr, nullptr) {}
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override {
        return WithTexts && Bo_ns::IsSameClassID(InterfaceID, IVAQEC_Text::InterfaceID)
                   ? static_cast<IVAQEC_Text*>(this)
                   : nullptr;
    }
    UnicodeString GetText(int32_t Index) override { return Index == 0 ? Edited : Index == 1 ? Error : u"?"; }
    bool SetText(const UnicodeString& Text, int32_t Index) override {
        Given.emplace_back(Index, Text);
        if (Index == 0)
            Edited = Text;
        return true;
    }
    bool WithTexts = true;
    UnicodeString Edited = u"x = 1";
    UnicodeString Error = u"script:1: bad";
    std::vector<std::pair<int32_t, UnicodeString>> Given;
};

class TTextVisualizerFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    QPlainTextEdit Script;
    QPlainTextEdit Error;
    TVAQTextViewControl Control;
    TTextController Controller;

    void SetUp() override {
        RegisterTextVisualizer(true);
        Control.AddEdit(&Script, 0);
        Control.AddEdit(&Error, 1);
        Script.resize(300, 120);
        Script.show();
    }
    void TearDown() override { Controller.SetViewControl(nullptr); }
    static void TypeAtEnd(QPlainTextEdit& Edit, const char* Text) {
        Edit.moveCursor(QTextCursor::End);
        QTest::keyClicks(&Edit, Text);
    }
};

TEST_F(TTextVisualizerFixture, EachEditShowsItsTagsTextAndOnlyTagZeroIsEditedBack) {
    Error.setReadOnly(false);
    Controller.SetViewControl(&Control);
    ASSERT_NE(Controller.GetVisualizer(), nullptr);
    EXPECT_EQ(Script.toPlainText(), "x = 1");
    EXPECT_EQ(Error.toPlainText(), "script:1: bad");
    EXPECT_FALSE(Script.isReadOnly());
    EXPECT_TRUE(Error.isReadOnly());
    // Showing the texts told the controller nothing.
    EXPECT_TRUE(Controller.Given.empty());

    TypeAtEnd(Script, "2");
    ASSERT_EQ(Controller.Given.size(), 1u);
    EXPECT_EQ(Controller.Given[0], (std::pair<int32_t, UnicodeString>{0, u"x = 12"}));
    // The read-only edit takes no keys and hands nothing over.
    TypeAtEnd(Error, "z");
    EXPECT_EQ(Error.toPlainText(), "script:1: bad");
    EXPECT_EQ(Controller.Given.size(), 1u);
}

TEST_F(TTextVisualizerFixture, ARefreshShowsTheControllersTextWithoutAnEchoAndLeavesTheTypingAlone) {
    Controller.SetViewControl(&Control);
    Controller.Edited = u"y = 2\nz = 3";
    Controller.Error = u"";
    Controller.RefreshGUI(true);
    EXPECT_EQ(Script.toPlainText(), "y = 2\nz = 3");
    EXPECT_EQ(Error.toPlainText(), "");
    EXPECT_TRUE(Controller.Given.empty());

    // Typing in the middle: the refresh that follows finds the text it handed over and keeps the cursor there.
    QTextCursor Cursor = Script.textCursor();
    Cursor.setPosition(5);
    Script.setTextCursor(Cursor);
    QTest::keyClicks(&Script, "4");
    Controller.RefreshGUI(true);
    EXPECT_EQ(Script.toPlainText(), "y = 24\nz = 3");
    EXPECT_EQ(Script.textCursor().position(), 6);
    EXPECT_EQ(Controller.Given.size(), 1u);
    // Undo in the edit still has the typing to undo.
    EXPECT_TRUE(Script.document()->isUndoAvailable());
}

TEST_F(TTextVisualizerFixture, AControllerWithoutTextsOrAReleasedViewIsLeftAlone) {
    Script.setPlainText("kept");
    Controller.WithTexts = false;
    Controller.SetViewControl(&Control);
    EXPECT_EQ(Script.toPlainText(), "kept");
    TypeAtEnd(Script, "!");
    EXPECT_TRUE(Controller.Given.empty());

    // Released, the edit no longer reaches the controller; unregistered, a controller gets no visualizer.
    Controller.WithTexts = true;
    Controller.SetViewControl(&Control);
    EXPECT_EQ(Script.toPlainText(), "x = 1");
    Controller.SetViewControl(nullptr);
    TypeAtEnd(Script, "?");
    EXPECT_TRUE(Controller.Given.empty());
    RegisterTextVisualizer(false);
    Controller.SetViewControl(&Control);
    EXPECT_EQ(Controller.GetVisualizer(), nullptr);
    RegisterTextVisualizer(true);

    // An edit that goes first leaves a harmless visualizer.
    auto Short = std::make_unique<QPlainTextEdit>();
    TVAQTextViewControl ShortControl(Short.get(), 0);
    Controller.SetViewControl(&ShortControl);
    EXPECT_EQ(Short->toPlainText(), "x = 1");
    Short.reset();
    Controller.RefreshGUI(true);
    Controller.SetViewControl(nullptr);
}

} // namespace
