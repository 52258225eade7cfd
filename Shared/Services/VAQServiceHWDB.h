// The hardware-database service: the application service that owns the one hardware database of the process.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Shared/Services/VAQAppService.h"

#include <atomic>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_hwdb {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Registered as "VAQHWDB". Starting it creates the (empty) database, stopping it destroys it.
class IVAQServiceHWDB {
public:
    // {7FBD6686-85CC-408B-8624-F30A25AF0FC1}
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{7FBD6686-85CC-408B-8624-F30A25AF0FC1}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    // The service object, or null after a logged failure ("Could not create TVAQServiceHWDB: %s").
    static IVAQAppService* Create(IVAQApp* App);
    // Deletes a service made by Create; null and other services count as success.
    static bool Delete(IVAQAppService* Service);

    virtual IVAQAppService* GetAppService() = 0;
    // The database this service started, or null before start and after stop.
    virtual Hwinfo_ns::IHWInfoDB* GetHWDB() = 0;

protected:
    ~IVAQServiceHWDB() = default;
};

class TVAQServiceHWDB : public Vaqapp::TVAQAppServiceBase, public IVAQServiceHWDB {
public:
    explicit TVAQServiceHWDB(IVAQApp* App);
    // The database is not touched: stopping the service destroys it.
    ~TVAQServiceHWDB() override;

    // Creates the database with the external file "HWInfo.vhi" and answers to the service id.
    // A failure to create it is logged ("Could not start TVAQServiceHWDB: %s") and answered false.
    bool Init(IVAQApp* App, const TVAQClassID* ServiceID) override;
    // Destroys the database this service created (nothing when it created none); true. When the application
    // stops at the end of a program's run (Platform::ProcessEndsWithRun) the database is left to the process's end.
    bool Shutdown(IVAQApp* App, const TVAQClassID* ServiceID) override;

    IVAQAppService* GetAppService() override { return this; }
    Hwinfo_ns::IHWInfoDB* GetHWDB() override { return FDatabase.load(); }

private:
    std::atomic<Hwinfo_ns::IHWInfoDB*> FDatabase{nullptr};
};

} // namespace Vaqsvc_hwdb
