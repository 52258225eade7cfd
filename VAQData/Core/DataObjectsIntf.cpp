// Where lookups by id path from other threads go and how long they wait.
#include "VAQData/Core/DataObjectsIntf.h"

#include <atomic>

namespace Bo_ns {

namespace {

std::atomic<TVAQAppWindowFunc> gAppWindow{nullptr};
std::atomic<uint32_t> gLookupTimeout{DefaultObjectLookupTimeout};

} // namespace

void SetDataObjectsAppWindow(TVAQAppWindowFunc Window) noexcept {
    gAppWindow.store(Window, std::memory_order_release);
}

HWND GetDataObjectsAppWindow() noexcept {
    TVAQAppWindowFunc Window = gAppWindow.load(std::memory_order_acquire);
    return Window != nullptr ? Window() : 0;
}

uint32_t SetObjectLookupTimeout(uint32_t Milliseconds) noexcept {
    return gLookupTimeout.exchange(Milliseconds, std::memory_order_acq_rel);
}

uint32_t GetObjectLookupTimeout() noexcept {
    return gLookupTimeout.load(std::memory_order_acquire);
}

} // namespace Bo_ns
