// The controllers' narrow link to the application object.
#include "VAQPXLogic/Framework/ECAppLink.h"

#include "Shared/Services/VAQApp.h"

#include <atomic>

namespace EC_ns {

namespace {
std::atomic<Vaqapp::IVAQApp*> gECApplication{nullptr};
}

void SetECApplication(Vaqapp::IVAQApp* App) noexcept {
    gECApplication.store(App);
}

Vaqapp::IVAQApp* GetECApplication() noexcept {
    return gECApplication.load();
}

HWND GetECAppHandle() {
    Vaqapp::IVAQApp* App = gECApplication.load();
    return App ? App->GetHandle() : 0;
}

uint32_t GetECAppHiddenMode() {
    Vaqapp::IVAQApp* App = gECApplication.load();
    return App ? App->GetVAQMode() : 0;
}

LRESULT SendToECApp(UINT Msg, WPARAM WParam, LPARAM LParam) {
    const HWND Wnd = GetECAppHandle();
    if (Wnd == 0 || !::IsWindow(Wnd))
        return 0;
    return ::SendMessage(Wnd, Msg, WParam, LParam);
}

} // namespace EC_ns
