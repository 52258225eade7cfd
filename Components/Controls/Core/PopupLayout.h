// The pop-up form's rules without a toolkit: the button row made from a letter code and the move of a form that
// lies outside every monitor.
#pragma once

#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Vaqpopup_ns {

// Modal results of the buttons.
enum : int32_t { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrYes = 6, mrNo = 7 };

struct TPopupButtonPlace {
    char16_t Letter = 0;
    UnicodeString Caption;
    int32_t ModalResult = mrNone;
    bool Default = false;
    bool Cancel = false;
    Platform::TRect Bounds;
};

// The buttons of the code on a panel of that client size: O OK, N No, Y Yes, C Cancel, A Abort, R Retry, L Close
// (result OK); "!" before a letter makes it the default button, before L the cancel (Esc) button instead. Other
// letters make a button without caption and result. The row is right-aligned, 80 × 25 pixels, 10 apart.
std::vector<TPopupButtonPlace> PopupButtonLayout(std::u16string_view code, int32_t panelWidth, int32_t panelHeight);

// Where KeepFormOnScreen moves a form: inset is the form's client area from (50, 50) to (width - 50, height - 50) in
// screen coordinates; monitors their bounds, the first the primary. None when the inset part meets a monitor, the
// form is maximised or there is no monitor; else the form's top-left quarter goes to the primary's bottom-right
// corner.
std::optional<Platform::TPoint> KeepOnScreenPosition(const Platform::TRect& inset, int32_t formWidth,
                                                     int32_t formHeight, const std::vector<Platform::TRect>& monitors,
                                                     bool maximised);

} // namespace Vaqpopup_ns
