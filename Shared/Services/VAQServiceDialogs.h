// The dialogs service: IVAQServiceDialogs and TVAQServiceDialogs, the file-open dialog for loaded code; the frame
// record of a project class; PlexorConstants.
#pragma once

#include "Platform/UnicodeString.h"
#include "Shared/Services/VAQAppService.h"

#include <cstdint>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_dialogs {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Options of the open dialog (the window layer's set, passed on unchanged).
using TOpenOptions = uint32_t;

// What the window layer's open dialog is given and gives back.
struct TOpenDialogRequest {
    UnicodeString fileName;
    UnicodeString filter;
    TOpenOptions options = 0;
    UnicodeString title;
    int32_t filterIndex = 0;
    // The extension of the given name with its period; empty when it has none.
    UnicodeString defaultExtension;
};

// Runs the dialog modally; true when the user confirmed, then fileName holds the chosen file.
using TOpenDialogProvider = bool (*)(TOpenDialogRequest& request);

// Installs the window layer's dialog (null: none, every dialog answers false); answers the one before.
TOpenDialogProvider SetOpenDialogProvider(TOpenDialogProvider provider) noexcept;

// Registered as "VAQSvcDialogs".
class IVAQServiceDialogs {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{957669F2-CF76-4E1C-B5EB-EE413CD0D65B}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    static IVAQAppService* Create(IVAQApp* app);
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // True when the user confirmed a file, which then is in fileName; else fileName is unchanged.
    virtual bool OpenFileDialog(UnicodeString& fileName, const UnicodeString& filter, TOpenOptions options,
                                const UnicodeString& title, int32_t filterIndex) = 0;

protected:
    ~IVAQServiceDialogs() = default;
};

class TVAQServiceDialogs : public Vaqapp::TVAQAppServiceBase, public IVAQServiceDialogs {
public:
    explicit TVAQServiceDialogs(IVAQApp* app);
    ~TVAQServiceDialogs() override;

    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    bool OpenFileDialog(UnicodeString& fileName, const UnicodeString& filter, TOpenOptions options,
                        const UnicodeString& title, int32_t filterIndex) override;
};

} // namespace Vaqsvc_dialogs

// Which editor frame shows the objects of one project class: a frame class of the main window
// (an opaque class reference of the window layer) and a name.
struct TPXFrameInfo {
    const void* frameClass = nullptr;
    UnicodeString name;

    TPXFrameInfo() = default;
    TPXFrameInfo(const TPXFrameInfo&) = default;
    TPXFrameInfo& operator=(const TPXFrameInfo&) = default;
    TPXFrameInfo(const void* frame, const UnicodeString& frameName) : frameClass(frame), name(frameName) {}
    ~TPXFrameInfo() = default;
};

namespace PlexorConstants {
// A switch the communication client asks while it connects; always false.
bool PlexorConstants();
} // namespace PlexorConstants
