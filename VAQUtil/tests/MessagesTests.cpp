// Tests of the message table, quiet mode, the message form's layout, countdown and keys.
#include "LogTestSupport.h"

#include "Platform/Clipboard.h"
#include "Platform/Messages.h"
#include "VAQUtil/VAQMsgForm.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace messagestests {

using namespace Vaqinfo_ns;
using vaqtest::TDebugCapture;

namespace {

// Seven pixels a character, thirteen a line.
class TFixedMeasure : public IVAQTextMeasure {
public:
    int TextWidth(std::u16string_view line) override { return static_cast<int>(line.size()) * 7; }
    int LineHeight() override { return 13; }
};

// Records the forms it is asked to show and answers with a scripted key or button.
class TFakeHost : public IVAQMsgFormHost {
public:
    TFixedMeasure measure;
    TVAQScreenMetrics screen{1280, 1024, 96};
    std::function<void(TVAQMsgForm&)> interact;
    std::vector<UnicodeString> shown;
    std::vector<uint32_t> shownOnThread;

    IVAQTextMeasure& Measure() override { return measure; }
    TVAQScreenMetrics Screen() override { return screen; }
    int ShowModal(TVAQMsgForm& form) override {
        shown.push_back(form.Caption() + u"|" + form.LabelText());
        shownOnThread.push_back(Platform::GetCurrentThreadId());
        if (interact)
            interact(form);
        return form.ModalResult();
    }
};

struct TMessagesFixture : ::testing::Test {
    TDebugCapture capture;
    TFakeHost host;
    TVAQInfoFormatter& engine = InfoFormatter();

    void SetUp() override {
        Platform::SetMainThread();
        SetMsgFormHost(&host);
        TVAQInfoSettings s;
        s.filter = VAQ_CAT_GUI | VAQ_LVL_INFO;
        engine.Start(s);
    }
    void TearDown() override {
        engine.SetMessageDisplay(true);
        engine.Stop();
        SetMsgFormHost(nullptr);
    }
};

} // namespace

TEST_F(TMessagesFixture, UnknownIdShowsUnknownErrorWithTheKindCaption) {
    const std::pair<uint32_t, std::u16string> cases[] = {
        {0xa0000001, u"Error|Unknown error"},       // kind 5
        {0x20000001, u"Warning|Unknown error"},     // kind 1
        {0x80000001, u"Information|Unknown error"}, // kind 4
        {0x40000001, u"VAQMsgForm|Unknown error"},  // kind 2: the design caption
    };
    for (const auto& [id, expected] : cases) {
        host.shown.clear();
        engine.ShowMessageID(id, u"O", 42);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0], expected);
    }
}

TEST_F(TMessagesFixture, RegisteredTextsAreFormattedAndDuplicatesReported) {
    static const TVAQMessageRow rows[] = {{0x81234567, u"File %s has %d errors"}};
    static const TVAQMessageRow same[] = {{0x81234567, u"File %s has %d errors"}};
    static const TVAQMessageRow other[] = {{0x81234567, u"Other %s"}};
    EXPECT_TRUE(engine.RegisterMessages(rows, 1));
    EXPECT_EQ(engine.GetMessageText(0x81234567, u"a.vp10", 3), u"81234567: File a.vp10 has 3 errors");
    EXPECT_TRUE(engine.RegisterMessages(same, 1));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(engine.RegisterMessages(other, 1));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0],
              u"Error|Duplicate message 81234567:\n\nold text: File %s has %d errors\n\nnew text: Other %s");
    EXPECT_EQ(engine.GetMessageText(0x81234567, u"x"), u"81234567: Other x");

    host.shown.clear();
    EXPECT_FALSE(engine.RegisterMessages(nullptr, 0));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], u"Error|An empty message list was assigned.");
}

TEST_F(TMessagesFixture, QuietModeAnswersByButtonPriorityAndLogs) {
    engine.SetMessageDisplay(false);
    const std::pair<std::u16string, int> cases[] = {{u"YN", 6}, {u"OC", 1}, {u"", 0}, {u"A", 3},
                                                    {u"NC", 7}, {u"RA", 4}, {u"C", 2}};
    for (const auto& [buttons, result] : cases)
        EXPECT_EQ(engine.DisplayMessage(0x81000001, u"Quiet", buttons), result);
    EXPECT_TRUE(host.shown.empty());
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    EXPECT_NE(lines[0].find(u"INFO   Displayed message: \"Quiet\" Result: 6"), std::u16string::npos);
}

TEST_F(TMessagesFixture, WorkerThreadWaitsForTheMainThread) {
    host.interact = [](TVAQMsgForm& f) { f.ButtonClick(1); };
    std::future<int> answer =
        std::async(std::launch::async, [&] { return engine.DisplayMessage(0x81000001, u"From worker", u"YN"); });
    // The main thread serves the call queue until the worker has its answer.
    for (int i = 0; i < 10000 && answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
        Platform::WaitMessage(10), Platform::ProcessMessages();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 7);
    ASSERT_EQ(host.shownOnThread.size(), 1u);
    EXPECT_EQ(host.shownOnThread[0], Platform::GetCurrentThreadId());
}

TEST_F(TMessagesFixture, ButtonsDefaultsAndKeys) {
    TVAQMsgForm form(host);
    form.Layout(4, u"Save?", 0x81000001, u"!YN");
    ASSERT_EQ(form.Buttons().size(), 2u);
    EXPECT_EQ(form.Buttons()[0].caption, u"&Yes");
    EXPECT_TRUE(form.Buttons()[0].isDefault);
    EXPECT_EQ(form.Buttons()[1].caption, u"&No");
    form.FormKeyDown(VAQ_VK_RETURN, false);
    EXPECT_EQ(form.ModalResult(), 6);
    form.FormKeyDown(VAQ_VK_ESCAPE, false);
    EXPECT_EQ(form.ModalResult(), 2);
    form.FormKeyDown(VAQ_VK_C, true);
    EXPECT_EQ(Platform::GetClipboardText(), u"Save?");

    form.Layout(4, u"Save?", 0x81000001, u"YN");
    form.FormKeyDown(VAQ_VK_RETURN, false); // no default button: Enter answers nothing
    EXPECT_EQ(form.ModalResult(), 0);
}

TEST_F(TMessagesFixture, GeometryOfAShortMessage) {
    TVAQMsgForm form(host);
    form.Layout(5, u"Short", 0xa1000001, u"OC");
    // two buttons: 2 x 70 + 65 = 205 wide; the label is 35 wide at left 68
    EXPECT_EQ(form.ClientWidth(), 205);
    EXPECT_EQ(form.ClientHeight(), 41 + 80);
    EXPECT_EQ(form.Label().left, 68);
    EXPECT_EQ(form.Label().top, 10);
    EXPECT_EQ(form.Image().left, 14);
    EXPECT_EQ(form.Hint(), u"A1000001");
    EXPECT_EQ(form.Buttons()[0].left, 205 / 2 - 135 / 2);
    EXPECT_EQ(form.Buttons()[1].left, 205 / 2 + 70 - 135 / 2);
    EXPECT_EQ(form.Buttons()[0].top, 13 + 10);
    EXPECT_EQ(form.Left(), 640 - 205 / 2);
    EXPECT_FALSE(form.IDLabel().visible);

    form.Layout(5, u"Short", 0xa1000001, u"MO");
    EXPECT_TRUE(form.IDLabel().visible);
    EXPECT_EQ(form.Buttons().size(), 1u);
    EXPECT_EQ(form.IDLabel().top, form.Label().top + form.Label().height);
    EXPECT_EQ(form.ClientHeight(), std::max(41, 13 + 26) + 80);
}

TEST_F(TMessagesFixture, LongTextWrapsAtBlanksWithinHalfTheScreen) {
    std::u16string text;
    for (int i = 0; text.size() < 400; ++i)
        text += i % 3 ? u"word " : u"longerword ";
    text.resize(400);
    TVAQMsgForm form(host);
    form.Layout(4, text, 1, u"O");
    const int limit = 1280 / 2 - 68; // 572
    int lines = 0;
    size_t start = 0;
    const std::u16string wrapped = form.LabelText();
    for (size_t i = 0; i <= wrapped.size(); ++i)
        if (i == wrapped.size() || wrapped[i] == u'\n') {
            EXPECT_LE(static_cast<int>(i - start) * 7, limit);
            start = i + 1;
            ++lines;
        }
    EXPECT_GE(lines, 5);
    EXPECT_LE(form.Label().width, limit);
    // A word wider than the limit still ends the wrap, on a line of its own.
    int widest = 0;
    const UnicodeString one =
        TVAQMsgForm::WrapText(u"a " + std::u16string(200, u'x') + u" b", limit, host.measure, widest);
    EXPECT_EQ(one, u"a\n" + std::u16string(200, u'x') + u" b");
}

TEST_F(TMessagesFixture, LettersThatNameNoButtonLeaveOKAlone) {
    struct Case {
        const char16_t* letters;
        const char16_t* captions; // one letter per button
        bool waits;
    };
    const Case cases[] = {{u"QZ", u"O", false}, {u"", u"O", false},     {u"T", u"O", true},   {u"T99", u"O", true},
                          {u"!", u"O", false},  {u"YQN", u"YN", false}, {u"!ZC", u"C", false}};
    for (const Case& c : cases) {
        TVAQMsgForm form(host, [] { return uint64_t(1000); });
        form.Layout(4, u"Odd", 1, c.letters);
        UnicodeString letters;
        for (const auto& b : form.Buttons()) {
            letters.push_back(b.letter);
            EXPECT_NE(b.result, 0) << UnicodeString(c.letters).ToUtf8();
        }
        EXPECT_EQ(letters, c.captions) << UnicodeString(c.letters).ToUtf8();
        EXPECT_EQ(!form.PanelEnabled(), c.waits) << UnicodeString(c.letters).ToUtf8();
    }
}

TEST_F(TMessagesFixture, CountdownDisablesButtonsUntilTheDeadline) {
    uint64_t now = 100000;
    TVAQMsgForm form(host, [&] { return now; });
    form.Layout(4, u"Wait", 1, u"OT3");
    ASSERT_EQ(form.Buttons().size(), 1u);
    EXPECT_FALSE(form.PanelEnabled());
    EXPECT_TRUE(form.Label1Visible());
    EXPECT_EQ(form.Label1Caption(), u"Please, notice the message above! (Continue in 4 s)");
    form.ButtonClick(0);
    EXPECT_EQ(form.ModalResult(), 0); // disabled
    now += 2500;
    form.OnTimer();
    EXPECT_EQ(form.Label1Caption(), u"Please, notice the message above! (Continue in 1 s)");
    now += 1000; // half a second past the deadline still counts "1 s", then "0 s"; below -1 the buttons come on
    form.OnTimer();
    EXPECT_EQ(form.Label1Caption(), u"Please, notice the message above! (Continue in 1 s)");
    now += 1000;
    form.OnTimer();
    EXPECT_EQ(form.Label1Caption(), u"Please, notice the message above! (Continue in 0 s)");
    now += 1000;
    form.OnTimer();
    EXPECT_TRUE(form.PanelEnabled());
    EXPECT_FALSE(form.Label1Visible());
    EXPECT_FALSE(form.TimerEnabled());
    form.FormKeyDown(VAQ_VK_ESCAPE, false);
    EXPECT_EQ(form.ModalResult(), 2);
}

} // namespace messagestests
