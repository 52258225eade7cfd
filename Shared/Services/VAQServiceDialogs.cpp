// The dialogs service: handing the open dialog to the window layer's provider; PlexorConstants.
#include "Shared/Services/VAQServiceDialogs.h"

#include <atomic>

namespace Vaqsvc_dialogs {

namespace {

std::atomic<TOpenDialogProvider> dialogProvider{nullptr};

// The extension of the name's last part with its period, as the platform gives it.
UnicodeString ExtractExtension(const UnicodeString& name) {
    const size_t slash = name.find_last_of(u"/\\:");
    const size_t dot = name.find_last_of(u'.');
    if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash))
        return UnicodeString();
    return UnicodeString(name.substr(dot));
}

} // namespace

TOpenDialogProvider SetOpenDialogProvider(TOpenDialogProvider provider) noexcept {
    return dialogProvider.exchange(provider);
}

IVAQAppService* IVAQServiceDialogs::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServiceDialogs>(u"Could not create TVAQServiceDialogs: %s", app);
}

bool IVAQServiceDialogs::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServiceDialogs>(service);
}

TVAQServiceDialogs::TVAQServiceDialogs(IVAQApp*) {}

TVAQServiceDialogs::~TVAQServiceDialogs() = default;

bool TVAQServiceDialogs::Init(IVAQApp*, const TVAQClassID*) {
    AddServiceID(GetServiceID());
    return true;
}

bool TVAQServiceDialogs::Shutdown(IVAQApp*, const TVAQClassID*) {
    return true;
}

bool TVAQServiceDialogs::OpenFileDialog(UnicodeString& fileName, const UnicodeString& filter, TOpenOptions options,
                                        const UnicodeString& title, int32_t filterIndex) {
    const TOpenDialogProvider provider = dialogProvider.load();
    if (provider == nullptr)
        return false;
    TOpenDialogRequest request;
    request.fileName = fileName;
    request.filter = filter;
    request.options = options;
    request.title = title;
    request.filterIndex = filterIndex;
    request.defaultExtension = ExtractExtension(fileName);
    if (!provider(request))
        return false;
    fileName = request.fileName;
    return true;
}

} // namespace Vaqsvc_dialogs

namespace PlexorConstants {
bool PlexorConstants() {
    return false;
}
} // namespace PlexorConstants
