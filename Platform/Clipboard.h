// The clipboard of the platform layer: text only, process-wide; the window layer connects it to the desktop's.
#pragma once

#include "Platform/UnicodeString.h"

#include <functional>

namespace Platform {

void SetClipboardText(const UnicodeString& text);
UnicodeString GetClipboardText();
// The window layer routes clipboard text to the desktop through these (none: kept in the process).
void SetClipboardBackend(std::function<void(const UnicodeString&)> set, std::function<UnicodeString()> get);

} // namespace Platform
