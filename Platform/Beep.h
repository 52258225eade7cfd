// The simple beep of the platform: headless it sounds nowhere, the window layer routes it to the desktop.
#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// Sounds the beep of the kind (0xFFFFFFFF: the simple beep) through the installed backend; answers whether one was
// installed.
bool MessageBeep(uint32_t Type);
// Installs the backend (empty: none); answers the one installed before. Main thread only.
using TBeepBackend = std::function<void(uint32_t Type)>;
TBeepBackend SetBeepBackend(TBeepBackend Backend);

} // namespace Platform
