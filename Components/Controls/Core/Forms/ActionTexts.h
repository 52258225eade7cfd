// What an action shows, without a toolkit: the short and long part of a hint and the window layer's shortcut codes.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Vaqforms_ns {

// A hint "short|long": the short part (tooltip and status tip) is the text before the first '|', the long part the
// text after it; a hint without '|' is both.
UnicodeString HintShortPart(const UnicodeString& Hint);
UnicodeString HintLongPart(const UnicodeString& Hint);

// Shortcut codes: a virtual key in the low byte (letters and digits as their upper-case ASCII code, F1-F12 =
// 0x70-0x7B, and the other keys of the window layer below) with the modifier bits.
enum : uint32_t {
    scShift = 0x2000,
    scCtrl = 0x4000,
    scAlt = 0x8000,
    scKeyMask = 0x00FF,
    scModifierMask = scShift | scCtrl | scAlt,
};

enum : uint32_t {
    vkBack = 0x08,
    vkTab = 0x09,
    vkReturn = 0x0D,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkInsert = 0x2D,
    vkDelete = 0x2E,
    vkF1 = 0x70,
    vkF12 = 0x7B,
};

constexpr uint32_t MakeShortCut(uint32_t Key, uint32_t Modifiers) {
    return (Key & scKeyMask) | (Modifiers & scModifierMask);
}
constexpr uint32_t ShortCutKey(uint32_t ShortCut) {
    return ShortCut & scKeyMask;
}
constexpr uint32_t ShortCutModifiers(uint32_t ShortCut) {
    return ShortCut & scModifierMask;
}

} // namespace Vaqforms_ns
