// The modal message form: layout of text, icon and buttons, countdown, keys, and the host that shows it.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vaqinfo_ns {

// Measures texts as the form's label draws them (Tahoma, height -11, at 96 pixels per inch).
class IVAQTextMeasure {
public:
    virtual ~IVAQTextMeasure() = default;
    virtual int TextWidth(std::u16string_view line) = 0;
    virtual int LineHeight() = 0;
};

struct TVAQScreenMetrics {
    int width = 1920;
    int height = 1080;
    int pixelsPerInch = 96;
};

// Key codes the form handles.
enum : uint16_t { VAQ_VK_RETURN = 0x0D, VAQ_VK_ESCAPE = 0x1B, VAQ_VK_C = 'C' };

struct TVAQMsgButton {
    char16_t letter = 0;
    UnicodeString caption;
    int result = 0;
    int left = 0, top = 0, width = 65, height = 23;
    bool isDefault = false;
};

// A control's place and size.
struct TVAQControlBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
};

class TVAQMsgForm;

// Shows a laid-out form modally and answers its modal result: the window layer's host draws it;
// the headless host writes it to the terminal.
class IVAQMsgFormHost {
public:
    virtual ~IVAQMsgFormHost() = default;
    virtual IVAQTextMeasure& Measure() = 0;
    virtual TVAQScreenMetrics Screen() = 0;
    virtual int ShowModal(TVAQMsgForm& form) = 0;
};

class TVAQMsgForm {
public:
    // Milliseconds of the countdown; by default the message clock (Platform::MessageClockMs).
    using TTickSource = std::function<uint64_t()>;

    explicit TVAQMsgForm(IVAQMsgFormHost& host, TTickSource ticks = {});

    // Lays out the form and shows it through the host; logs the displayed message and answers the
    // result.
    int Execute(uint32_t kind, const UnicodeString& text, uint32_t id, UnicodeString buttons);
    // The layout part of Execute, without showing.
    void Layout(uint32_t kind, const UnicodeString& text, uint32_t id, UnicodeString buttons);
    // A caption that replaces the kind's own in every later layout (empty: the kind's).
    void SetCaptionOverride(const UnicodeString& caption) { captionOverride_ = caption; }

    // Interaction, as the host reports it.
    void ButtonClick(size_t index);
    void FormKeyDown(uint16_t key, bool ctrl);
    void OnTimer();

    // Wraps text at blanks so that no line is wider than limit where a blank allows; answers the
    // wrapped text and the widest line.
    static UnicodeString WrapText(const UnicodeString& text, int limit, IVAQTextMeasure& measure, int& widest);

    const UnicodeString& Caption() const { return caption_; }
    uint32_t IconKind() const { return iconKind_; }
    const UnicodeString& LabelText() const { return labelText_; }
    const UnicodeString& Hint() const { return hint_; }
    const TVAQControlBox& Image() const { return image_; }
    const TVAQControlBox& Label() const { return label_; }
    const TVAQControlBox& IDLabel() const { return idLabel_; }
    const UnicodeString& IDLabelCaption() const { return idLabelCaption_; }
    const UnicodeString& Label1Caption() const { return label1Caption_; }
    bool Label1Visible() const { return label1Visible_; }
    bool PanelEnabled() const { return panelEnabled_; }
    bool TimerEnabled() const { return timerEnabled_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    const std::vector<TVAQMsgButton>& Buttons() const { return buttons_; }
    int ModalResult() const { return modalResult_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

private:
    void SetKind(uint32_t kind);
    void CreateButtons(UnicodeString buttons, int count);
    int Scaled(int value) const { return value * pixelsPerInch_ / 96; }

    IVAQMsgFormHost& host_;
    TTickSource ticks_;
    int pixelsPerInch_ = 96;
    UnicodeString caption_ = u"VAQMsgForm";
    UnicodeString captionOverride_;
    uint32_t iconKind_ = 0;
    UnicodeString text_;
    UnicodeString labelText_ = u"LABEL";
    UnicodeString hint_;
    TVAQControlBox image_{10, 10, 41, 41, true};
    TVAQControlBox label_{85, 23, 0, 0, true};
    TVAQControlBox idLabel_{8, 56, 0, 0, false};
    UnicodeString idLabelCaption_ = u"00000000";
    UnicodeString label1Caption_ = u"Please, notice the message above!";
    bool label1Visible_ = false;
    bool panelEnabled_ = true;
    bool timerEnabled_ = false;
    int clientWidth_ = 477;
    int clientHeight_ = 161;
    int left_ = 0, top_ = 0;
    uint64_t deadline_ = 0;
    std::vector<TVAQMsgButton> buttons_;
    int modalResult_ = 0;
    bool visible_ = false;
};

// The result of a message shown nowhere: by button priority Y 6, O 1, N 7, C 2, R 4, A 3, else 0.
int QuietMessageResult(std::u16string_view buttons);

// The host that shows messages; none set means the headless host on the terminal.
void SetMsgFormHost(IVAQMsgFormHost* host);
IVAQMsgFormHost& GetMsgFormHost();

} // namespace Vaqinfo_ns
