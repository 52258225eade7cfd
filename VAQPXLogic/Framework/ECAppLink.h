// The controllers' narrow link to the application object: its window, its hidden-mode value and the sends to it.
#pragma once

#include "Platform/Messages.h"

#include <cstdint>

namespace Vaqapp {
class IVAQApp;
}

namespace EC_ns {

// The application object the controllers talk to; set by the application when it starts and
// cleared when it stops (tests set a double). Null: the controllers send nothing.
void SetECApplication(Vaqapp::IVAQApp* App) noexcept;
Vaqapp::IVAQApp* GetECApplication() noexcept;

// The application's message window, 0 without application.
HWND GetECAppHandle();
// The application's hidden-mode value (GetVAQMode), 0 without application.
uint32_t GetECAppHiddenMode();
// Sends a message to the application's window; 0 without one.
LRESULT SendToECApp(UINT Msg, WPARAM WParam, LPARAM LParam);

} // namespace EC_ns
