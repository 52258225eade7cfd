// The threads service: the application service that owns the program's one worker pool and job queue.
#pragma once

#include "Shared/Services/VAQAppService.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"

#include <atomic>
#include <cstdint>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_threads {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Registered as "Threads". Users look it up by GetServiceID, take the queue and hand the service
// back through GetAppService.
class IVAQServiceThreads {
public:
    // {2E974EC1-59A3-4A8E-9907-803F1D419646}
    static constexpr TVAQClassID ServiceID{
        0x2E974EC1, 0x59A3, 0x4A8E, {0x99, 0x07, 0x80, 0x3F, 0x1D, 0x41, 0x96, 0x46}};
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    // The service object, or null after a logged failure.
    static IVAQAppService* Create(IVAQApp* app);
    // Deletes a service made by Create; null and other services count as success.
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // Null while the service is not started.
    virtual IJobManager* GetJobManager() = 0;
    virtual IJobQueue* GetJobQueue() = 0;

protected:
    ~IVAQServiceThreads() = default;
};

class TVAQServiceThreads : public Vaqapp::TVAQAppServiceBase, public IVAQServiceThreads {
public:
    explicit TVAQServiceThreads(IVAQApp* app);
    ~TVAQServiceThreads() override;

    // Starts the job manager with the worker count of the cpu switch or the processor count, and
    // the job queue on it. Answers false, with nothing started, when a thread cannot be made.
    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    // Frees the queue (which waits for the running jobs and wakes every waiter), then the manager.
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    IJobManager* GetJobManager() override { return manager_.load(); }
    IJobQueue* GetJobQueue() override { return queue_.load(); }
    uint32_t GetWorkerCount() const noexcept { return workerCount_.load(); }

private:
    void Stop();

    std::atomic<uint32_t> workerCount_{0};
    std::atomic<IJobManager*> manager_{nullptr};
    std::atomic<IJobQueue*> queue_{nullptr};
};

} // namespace Vaqsvc_threads
