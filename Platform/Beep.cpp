// The beep seam: one process-wide backend, none while headless.
#include "Platform/Beep.h"

#include <utility>

namespace Platform {

namespace {

TBeepBackend& Backend() {
    static TBeepBackend Installed;
    return Installed;
}

} // namespace

bool MessageBeep(uint32_t Type) {
    const TBeepBackend& Installed = Backend();
    if (!Installed)
        return false;
    Installed(Type);
    return true;
}

TBeepBackend SetBeepBackend(TBeepBackend Next) {
    return std::exchange(Backend(), std::move(Next));
}

} // namespace Platform
