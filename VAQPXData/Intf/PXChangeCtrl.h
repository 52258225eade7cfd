// The window message that carries a project change-control code to the application window, and the codes that the
// project model sends with it.
#pragma once

#include "Platform/Messages.h"

#include <cstdint>

namespace Pxd_ns {

// Code in the first, parameter in the second message parameter; sent, never posted.
inline constexpr UINT WM_PXCHANGECTRL = WM_USER + 0x34;

} // namespace Pxd_ns
