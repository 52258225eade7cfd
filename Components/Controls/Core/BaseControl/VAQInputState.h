// The input state that the drawn controls' hooks receive: shift state, mouse buttons, drag states and the wheel.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Basecontrol {

// The members of a shift state, in their fixed order.
enum TShiftStateMember : uint16_t {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
    ssTouch = 1u << 7,
    ssPen = 1u << 8,
};
using TShiftState = uint16_t;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// A wheel turn as the control's hook sees it: the angle in eighths of a degree (120 a notch).
struct TVAQWheelMessage {
    int32_t WheelDelta = 0;
    TShiftState Shift = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

// The nine "Keys" fields of the input log lines, one after the other: "Shift", ",Alt", ",Ctrl",
// ",MBLeft", ",MBRight", ",MBMiddle", ",DblClick", ",FingerTouch", ",Pen" for the members set.
UnicodeString ShiftStateText(TShiftState shift);
// "Left", "Right" or "Middle".
const char16_t* MouseButtonText(TMouseButton button);

} // namespace Basecontrol
