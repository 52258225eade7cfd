// A module loaded by the tests: it reaches the host program's application object and log sink through the program's
// exports.
#include "Shared/Services/VAQApp.h"
#include "VAQUtil/VaqInfoFmtrShared.h"

#include <atomic>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<bool> g_ownExportCalled{false};
int g_ownApplication = 0;

} // namespace

// The module's own definitions of the program's export names. A look-up that accepted them (they
// are visible when the module is loaded with global symbols) would make the module talk to itself.
MODULE_EXPORT void VIFF_Log(const char16_t*, uint32_t, const char16_t*) {
    g_ownExportCalled = true;
}
MODULE_EXPORT uint32_t VIFF_GetMsgFilter() {
    g_ownExportCalled = true;
    return 0;
}
MODULE_EXPORT Vaqapp::IVAQApp* GetProcessVAQApp() {
    g_ownExportCalled = true;
    return reinterpret_cast<Vaqapp::IVAQApp*>(&g_ownApplication);
}

MODULE_EXPORT void AppModuleLog(uint32_t code, const char16_t* text) {
    Vaqinfo_ns::ForwardLogToHost(u"AppModule", code, text);
}
MODULE_EXPORT uint32_t AppModuleHostFilter() {
    return Vaqinfo_ns::GetHostMsgFilter();
}
MODULE_EXPORT Vaqapp::IVAQApp* AppModuleHostApp() {
    return Vaqapp::GetHostVAQApp();
}

// Asks the host's application for something through its interface.
MODULE_EXPORT uint32_t AppModuleHostVersion() {
    Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp();
    return app ? app->GetVersion() : 0;
}

MODULE_EXPORT bool AppModuleOwnExportCalled() {
    return g_ownExportCalled.load();
}
