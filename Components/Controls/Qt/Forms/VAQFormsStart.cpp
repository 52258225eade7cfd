// Starting and stopping the window services on Qt.
#include "Components/Controls/Qt/Forms/VAQFormsStart.h"

#include "Components/Controls/Qt/Forms/VAQQtFileDialog.h"
#include "Components/Controls/Qt/Forms/VAQQtMsgFormHost.h"
#include "Shared/Services/VAQServiceDialogs.h"

#include <memory>

namespace Vaqforms_ns {

namespace {

struct TWindowServices {
    std::unique_ptr<TVAQQtMsgFormHost> host;
    TFileDialogFactory factoryBefore;
    Vaqsvc_dialogs::TOpenDialogProvider providerBefore = nullptr;
};

std::unique_ptr<TWindowServices> g_services; // main thread only

} // namespace

void StartWindowServices() {
    if (g_services)
        return;
    g_services = std::make_unique<TWindowServices>();
    g_services->host = std::make_unique<TVAQQtMsgFormHost>();
    Vaqinfo_ns::SetMsgFormHost(g_services->host.get());
    g_services->factoryBefore = SetFileDialogFactory(QtFileDialogFactory());
    g_services->providerBefore = Vaqsvc_dialogs::SetOpenDialogProvider(&RunOpenDialogRequest);
}

void StopWindowServices() {
    if (!g_services)
        return;
    Vaqsvc_dialogs::SetOpenDialogProvider(g_services->providerBefore);
    SetFileDialogFactory(std::move(g_services->factoryBefore));
    Vaqinfo_ns::SetMsgFormHost(nullptr);
    g_services.reset();
}

TVAQQtMsgFormHost* WindowMessageHost() {
    return g_services ? g_services->host.get() : nullptr;
}

} // namespace Vaqforms_ns
