// The pop-up form's button row and its on-screen rule.
#include "Components/Controls/Core/PopupLayout.h"

#include <algorithm>

namespace Vaqpopup_ns {

namespace {

constexpr int32_t kButtonStep = 90;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 25;

void Describe(TPopupButtonPlace& b) {
    switch (b.Letter) {
    case u'O':
        b.Caption = u"&OK";
        b.ModalResult = mrOk;
        break;
    case u'N':
        b.Caption = u"&No";
        b.ModalResult = mrNo;
        break;
    case u'Y':
        b.Caption = u"&Yes";
        b.ModalResult = mrYes;
        break;
    case u'C':
        b.Caption = u"&Cancel";
        b.ModalResult = mrCancel;
        break;
    case u'A':
        b.Caption = u"&Abort";
        b.ModalResult = mrAbort;
        break;
    case u'R':
        b.Caption = u"&Retry";
        b.ModalResult = mrRetry;
        break;
    case u'L':
        b.Caption = u"&Close";
        b.ModalResult = mrOk;
        break;
    default:
        break;
    }
}

} // namespace

std::vector<TPopupButtonPlace> PopupButtonLayout(std::u16string_view code, int32_t panelWidth, int32_t panelHeight) {
    const int32_t n =
        static_cast<int32_t>(std::count_if(code.begin(), code.end(), [](char16_t c) { return c != u'!'; }));
    const int32_t x0 = panelWidth - kButtonStep * n;
    const int32_t y = panelHeight / 2 - 12;
    std::vector<TPopupButtonPlace> buttons;
    bool marked = false;
    for (const char16_t c : code) {
        if (c == u'!') {
            marked = true;
            continue;
        }
        TPopupButtonPlace b;
        b.Letter = c;
        const int32_t left = x0 + kButtonStep * static_cast<int32_t>(buttons.size());
        b.Bounds = {left, y, left + kButtonWidth, y + kButtonHeight};
        Describe(b);
        if (marked) {
            if (c == u'L')
                b.Cancel = true;
            else
                b.Default = true;
            marked = false;
        }
        buttons.push_back(std::move(b));
    }
    return buttons;
}

std::optional<Platform::TPoint> KeepOnScreenPosition(const Platform::TRect& inset, int32_t formWidth,
                                                     int32_t formHeight, const std::vector<Platform::TRect>& monitors,
                                                     bool maximised) {
    if (maximised || monitors.empty())
        return std::nullopt;
    for (const Platform::TRect& m : monitors)
        if (std::max(inset.left, m.left) < std::min(inset.right, m.right) &&
            std::max(inset.top, m.top) < std::min(inset.bottom, m.bottom))
            return std::nullopt;
    const Platform::TRect& primary = monitors.front();
    return Platform::TPoint{(primary.right - primary.left) - formWidth / 2,
                            (primary.bottom - primary.top) - formHeight / 2};
}

} // namespace Vaqpopup_ns
