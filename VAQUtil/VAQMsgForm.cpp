// The message form: layout, buttons, countdown and keys; the headless host on the terminal.
#include "VAQUtil/VAQMsgForm.h"

#include "Platform/Clipboard.h"
#include "Platform/DateTime.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

struct TButtonKind {
    char16_t letter;
    const char16_t* caption;
    int result;
};

constexpr TButtonKind kButtonKinds[] = {
    {u'O', u"&OK", 1},    {u'C', u"&Cancel", 2}, {u'A', u"&Abort", 3},
    {u'R', u"&Retry", 4}, {u'Y', u"&Yes", 6},    {u'N', u"&No", 7},
};

bool IsButtonLetter(char16_t c) {
    for (const auto& k : kButtonKinds)
        if (k.letter == c)
            return true;
    return false;
}

// The button letters without the characters that name no button (a blank button would answer 0); the countdown
// "T" keeps its digit. Without any button letter left, the form shows OK.
UnicodeString KnownButtonLetters(const UnicodeString& buttons) {
    UnicodeString kept;
    bool any = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const char16_t c = buttons[i];
        if (c == u'T') {
            kept.push_back(c);
            if (i + 1 < buttons.size() && buttons[i + 1] >= u'0' && buttons[i + 1] <= u'9')
                kept.push_back(buttons[++i]);
        } else if (c == u'!' || IsButtonLetter(c)) {
            kept.push_back(c);
            any = any || c != u'!';
        }
    }
    if (!any)
        kept.push_back(u'O');
    return kept;
}

// Label size of a text of several lines.
void MeasureLines(const UnicodeString& text, IVAQTextMeasure& measure, int& width, int& height) {
    width = 0;
    int lines = 1;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n') {
            width = std::max(width, measure.TextWidth(std::u16string_view(text).substr(start, i - start)));
            start = i + 1;
            if (i < text.size())
                ++lines;
        }
    }
    height = lines * measure.LineHeight();
}

// Tahoma at height -11: about six pixels a character and thirteen a line.
class THeadlessMeasure final : public IVAQTextMeasure {
public:
    int TextWidth(std::u16string_view line) override { return static_cast<int>(line.size()) * 6; }
    int LineHeight() override { return 13; }
};

// Writes the message to the terminal; on an interactive terminal asks for a button, otherwise
// answers as a message shown nowhere would.
class THeadlessHost final : public IVAQMsgFormHost {
public:
    IVAQTextMeasure& Measure() override { return measure_; }
    TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(TVAQMsgForm& form) override {
        UnicodeString letters;
        UnicodeString out = form.Caption() + u"\n\n" + form.LabelText() + u"\n\n";
        for (const auto& b : form.Buttons()) {
            UnicodeString caption = b.caption;
            caption.erase(std::remove(caption.begin(), caption.end(), u'&'), caption.end());
            out += u"[" + UnicodeString(1, b.letter) + u"] " + caption + u"  ";
            letters.push_back(b.letter);
        }
        const std::string utf8 = out.ToUtf8() + "\n";
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fflush(stderr);
        if (isatty(STDIN_FILENO) && form.PanelEnabled() && !form.Buttons().empty()) {
            for (int c; (c = std::getchar()) != EOF;) {
                const char16_t up = Platform::ToUpperChar(static_cast<char16_t>(c));
                for (size_t i = 0; i < form.Buttons().size(); ++i)
                    if (form.Buttons()[i].letter == up) {
                        form.ButtonClick(i);
                        return form.ModalResult();
                    }
            }
        }
        return QuietMessageResult(letters);
    }

private:
    THeadlessMeasure measure_;
};

std::atomic<IVAQMsgFormHost*> g_host{nullptr};

} // namespace

int QuietMessageResult(std::u16string_view buttons) {
    static const std::pair<char16_t, int> kPriority[] = {{u'Y', 6}, {u'O', 1}, {u'N', 7},
                                                         {u'C', 2}, {u'R', 4}, {u'A', 3}};
    for (const auto& [letter, result] : kPriority)
        if (buttons.find(letter) != std::u16string_view::npos)
            return result;
    return 0;
}

void SetMsgFormHost(IVAQMsgFormHost* host) {
    g_host.store(host);
}

IVAQMsgFormHost& GetMsgFormHost() {
    static THeadlessHost headless;
    IVAQMsgFormHost* host = g_host.load();
    return host ? *host : headless;
}

TVAQMsgForm::TVAQMsgForm(IVAQMsgFormHost& host, TTickSource ticks)
    : host_(host), ticks_(ticks ? std::move(ticks) : TTickSource([] { return uint64_t(Platform::MessageClockMs()); })) {
    pixelsPerInch_ = host_.Screen().pixelsPerInch;
}

UnicodeString TVAQMsgForm::WrapText(const UnicodeString& text, int limit, IVAQTextMeasure& measure, int& widest) {
    UnicodeString out(text);
    widest = 0;
    size_t lineStart = 0;
    size_t lastBreak = std::u16string::npos;
    auto width = [&](size_t end) {
        return measure.TextWidth(std::u16string_view(out).substr(lineStart, end - lineStart));
    };
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == u'\n') {
            widest = std::max(widest, width(i));
            lineStart = i + 1;
            lastBreak = std::u16string::npos;
        } else if (out[i] == u' ') {
            if (width(i) > limit && lastBreak != std::u16string::npos) {
                out[lastBreak] = u'\n';
                lineStart = lastBreak + 1;
            }
            // A word wider than the limit has no earlier break: it stays on a line of its own.
            lastBreak = i;
            widest = std::max(widest, width(i));
        }
    }
    widest = std::max(widest, width(out.size()));
    return out;
}

void TVAQMsgForm::SetKind(uint32_t kind) {
    switch (kind) {
    case 1:
        caption_ = u"Warning";
        iconKind_ = 1;
        break;
    case 3:
        caption_ = u"Confirmation";
        iconKind_ = 3;
        break;
    case 4:
        caption_ = u"Information";
        iconKind_ = 4;
        break;
    case 5:
        caption_ = u"Error";
        iconKind_ = 5;
        break;
    default:
        break; // caption and icon stay as they are
    }
}

void TVAQMsgForm::Layout(uint32_t kind, const UnicodeString& text, uint32_t id, UnicodeString buttons) {
    buttons_.clear();
    modalResult_ = 0;
    text_ = text;
    IVAQTextMeasure& measure = host_.Measure();
    const TVAQScreenMetrics screen = host_.Screen();
    const int limit = screen.width / 2 - 68;
    if (buttons.empty())
        buttons = u"O";
    image_.left = 34 - image_.width / 2;
    SetKind(kind);
    if (!captionOverride_.empty())
        caption_ = captionOverride_;

    int widest = 0;
    labelText_ = measure.TextWidth(text) > limit ? WrapText(text, limit, measure, widest) : text;
    MeasureLines(labelText_, measure, label_.width, label_.height);
    label_.top = Scaled(10);
    label_.left = 68;
    hint_ = Platform::Format(u"%08X", id);

    const size_t m = buttons.find(u'M');
    idLabel_.visible = m != std::u16string::npos;
    if (idLabel_.visible)
        buttons.erase(m, 1);
    buttons = KnownButtonLetters(buttons);

    const int n = static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](char16_t c) {
        return c == u'O' || c == u'R' || c == u'C' || c == u'N' || c == u'Y' || c == u'A';
    }));
    int width = std::max(n * 70 + 65, label_.left + label_.width + Scaled(10));
    idLabelCaption_ = u"\nClick here to learn more about this message";
    if (idLabel_.visible) {
        MeasureLines(idLabelCaption_, measure, idLabel_.width, idLabel_.height);
        clientHeight_ = std::max(image_.height, label_.height + idLabel_.height) + Scaled(80);
        idLabel_.left = label_.left;
        idLabel_.top = label_.top + label_.height;
        width = std::max(width, idLabel_.left + idLabel_.width + Scaled(10));
    } else {
        clientHeight_ = std::max(image_.height, label_.height) + Scaled(80);
    }
    clientWidth_ = width;
    CreateButtons(buttons, n);
    left_ = screen.width / 2 - clientWidth_ / 2;
    top_ = screen.height / 2 - clientHeight_ / 2;
}

void TVAQMsgForm::CreateButtons(UnicodeString buttons, int count) {
    bool waiting = false;
    const size_t t = buttons.find(u'T');
    if (t != std::u16string::npos) {
        const char16_t digit = t + 1 < buttons.size() ? buttons[t + 1] : 0;
        const bool isDigit = digit >= u'0' && digit <= u'9';
        const int seconds = isDigit ? digit - u'0' : 0;
        deadline_ = ticks_() + static_cast<uint64_t>(seconds) * 1000;
        buttons.erase(t, isDigit ? 2 : 1); // a "T" without its digit takes no button letter with it
        waiting = true;
        OnTimer();
    }
    const int top = host_.Measure().LineHeight() + Scaled(10);
    int i = 0;
    while (!buttons.empty()) {
        TVAQMsgButton b;
        b.left = clientWidth_ / 2 + i * 70 - (count * 70 - 5) / 2;
        b.top = top;
        if (buttons[0] == u'!') {
            buttons.erase(0, 1);
            b.isDefault = true;
            if (buttons.empty())
                break;
        }
        b.letter = buttons[0];
        for (const auto& k : kButtonKinds)
            if (k.letter == b.letter) {
                b.caption = k.caption;
                b.result = k.result;
            }
        buttons_.push_back(b);
        buttons.erase(0, 1);
        ++i;
    }
    if (waiting)
        panelEnabled_ = false;
}

void TVAQMsgForm::OnTimer() {
    const int64_t r = (static_cast<int64_t>(deadline_) - static_cast<int64_t>(ticks_())) / 1000;
    if (r < -1) {
        panelEnabled_ = true;
        label1Visible_ = false;
        timerEnabled_ = false;
    } else {
        timerEnabled_ = true;
        panelEnabled_ = false;
        label1Visible_ = true;
        label1Caption_ = Platform::Format(u"Please, notice the message above! (Continue in %lld s)", r + 1);
    }
}

void TVAQMsgForm::ButtonClick(size_t index) {
    if (index >= buttons_.size() || !panelEnabled_)
        return;
    modalResult_ = buttons_[index].result;
    visible_ = false;
}

void TVAQMsgForm::FormKeyDown(uint16_t key, bool ctrl) {
    if (key == VAQ_VK_ESCAPE) {
        modalResult_ = 2;
        visible_ = false;
    } else if (key == VAQ_VK_RETURN) {
        for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
            if (it->isDefault) {
                modalResult_ = it->result;
                visible_ = false;
                break;
            }
    } else if (ctrl && key == VAQ_VK_C) {
        Platform::SetClipboardText(labelText_);
    }
}

int TVAQMsgForm::Execute(uint32_t kind, const UnicodeString& text, uint32_t id, UnicodeString buttons) {
    Layout(kind, text, id, std::move(buttons));
    OPMHide();
    int result = 0;
    try {
        visible_ = true;
        result = host_.ShowModal(*this);
    } catch (...) {
        OPMShow();
        throw;
    }
    OPMShow();
    modalResult_ = result;
    InfoFormatter().Print(VAQ_CAT_GUI | VAQ_LVL_INFO, u"Displayed message: \"%s\" Result: %d", labelText_, result);
    buttons_.clear();
    return result;
}

} // namespace Vaqinfo_ns
