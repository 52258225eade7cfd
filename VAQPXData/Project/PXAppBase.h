// The project-data application object: TPXAppBase registers the data layer's services in their order, owns them and the
// project manager, and finds objects of the active project by id path; TVAQServicePXData registers the project classes.
#pragma once

#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQAppService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IItemRegister;
class TUID;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Pxd_ns {

class IPXManagedProject;
class IPXProject;

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// The pieces of other libraries the application object starts. Without parser creator its entry
// has no service; without hardware-database creator the program's hardware-database service is
// registered, and without a hardware-database start that service's database is started with the
// start options. A missing manager maker is skipped.
struct TPXAppParts {
    using TCreate = IVAQAppService* (*)(IVAQApp* app);
    using TDelete = bool (*)(IVAQAppService* service);
    TCreate createParser = nullptr;
    TDelete deleteParser = nullptr;
    TCreate createHWDB = nullptr;
    TDelete deleteHWDB = nullptr;
    // Starts the hardware database with the start options (bit n: option n).
    std::function<void(uint8_t options)> initHWDB;
    // Makes the project manager without its start-up work.
    std::function<std::unique_ptr<IPXAppProjectManager>()> createProjectManager;
};

// Service ids of the entries whose services live in other libraries.
inline constexpr TVAQClassID kParserServiceID = Bo_ns::ClassIDFromText("{66C46C7F-E160-4A39-933A-6794D46958AA}");

class IVAQPXAppBase {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{2E34488A-9B18-437B-A1F4-88AC9001C808}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }

    virtual IVAQApp* AsAppAPI() = 0;
    // Null before "VAQPXApp" started and after it stopped.
    virtual IPXAppProjectManager* GetProjManager() = 0;
    // The active project, its data version and its item register; null (0) without a project
    // manager or an active project.
    virtual IPXProject* GetActiveProject() = 0;
    virtual uint32_t GetProjectVersion() = 0;
    virtual Bo_ns::IItemRegister* GetActiveItemRegister() = 0;
    // The process's hardware database; null while there is none.
    virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
    // Null here; the GUI application answers its settings.
    virtual void* GetConfig() = 0;
    // Indices 0 to 4; others are ignored.
    virtual void SetHWDBStartOption(uint32_t index, bool on) = 0;
    virtual ~IVAQPXAppBase() = default;
};

class TPXAppBase : public Vaqapp::TVAQAppBase, public IVAQPXAppBase {
public:
    // Registers "VAQSvcParser", "Threads", "VAQInstaller", "VAQHWDB", "VAQPXData", "VAQPXApp" and
    // "VAQSvcCrypto" (on demand), and keeps a reference on the hardware-database and project-data
    // services.
    explicit TPXAppBase(int32_t createParam, TPXAppParts parts = {});
    // Shuts down when that was not done, releases the references it holds and destroys every
    // service it created, each once, in reverse registration order.
    ~TPXAppBase() override;

    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;
    // Answers the lookup of an object by id path from the active project; without a project or
    // an object the request goes on to the registered windows.
    bool HandleAppMessage(Vaqapp::TVAQAppMessage& message) override;

    IVAQApp* AsAppAPI() override { return this; }
    IPXAppProjectManager* GetProjManager() override { return manager_.get(); }
    IPXProject* GetActiveProject() override;
    uint32_t GetProjectVersion() override;
    Bo_ns::IItemRegister* GetActiveItemRegister() override;
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
    // The active project's object-tag manager; null without one.
    Bo_ns::TObjectTagManager* GetObjectTagManager() override;
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t index, bool on) override;
    uint8_t GetHWDBStartOptions() const noexcept { return hwdbOptions_; }

private:
    struct TOwned {
        IVAQAppService* service;
        TPXAppParts::TDelete destroy;
    };
    void Register(const char16_t* name, IVAQAppService* service, const TVAQClassID* id, TPXAppParts::TDelete destroy);

    const TVAQClassID* hwdbID_;
    TPXAppParts parts_;
    // The XML-defined object part in use before this application set its own; put back when it ends.
    TPXXMLDefinedFactory previousXMLDefined_ = nullptr;
    bool setXMLDefined_ = false;
    std::unique_ptr<IPXAppProjectManager> manager_;
    IVAQAppService* svcPXD_ = nullptr;
    IVAQAppService* svcHWDB_ = nullptr;
    uint8_t hwdbOptions_ = 0;
    std::vector<TOwned> owned_;
};

} // namespace Pxd_ns

namespace Vaqsvc_pxd {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Registers (true) or removes (false) classes with the class broker.
using TClassRegistration = void (*)(bool add);

// The registration of the project model's classes that the service runs after the file database's
// class (and removes again at shut-down); null: none. Answers the one before.
TClassRegistration SetProjectClassesRegistration(TClassRegistration registration) noexcept;
TClassRegistration GetProjectClassesRegistration() noexcept;

class IVAQServicePXData {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{98898395-0A39-4358-B334-893748DA7A36}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    static IVAQAppService* Create(IVAQApp* app);
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;

protected:
    ~IVAQServicePXData() = default;
};

class TVAQServicePXData : public Vaqapp::TVAQAppServiceBase, public IVAQServicePXData {
public:
    explicit TVAQServicePXData(IVAQApp* app);
    ~TVAQServicePXData() override;

    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;
    IVAQAppService* GetAppService() override { return this; }

private:
    // The hardware-database port was set by this service (no other port was set).
    bool portInstalled_ = false;
};

} // namespace Vaqsvc_pxd
