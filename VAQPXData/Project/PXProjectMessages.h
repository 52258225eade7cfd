// The user messages of the project data: the one table and its registration with the log engine.
#pragma once

#include "VAQUtil/VAQInfoFormatter.h"

#include <span>

namespace Pxd_ns {

// The rows of the table (79), in the order they are registered.
std::span<const Vaqinfo_ns::TVAQMessageRow> GetProjectDataMessages() noexcept;
// Registers the table with the log engine; the project model does at its start, every project manager
// when it is made. Registering it again changes nothing.
void RegisterProjectManagerMessages();

} // namespace Pxd_ns
