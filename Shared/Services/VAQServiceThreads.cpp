// The threads service: start-up and shut-down of the worker pool and the job queue.
#include "Shared/Services/VAQServiceThreads.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <string>

namespace Vaqsvc_threads {

namespace {

constexpr uint32_t kLogServiceError = 0x202;

} // namespace

IVAQAppService* IVAQServiceThreads::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServiceThreads>(u"Could not create TVAQServiceThreads: %s", app);
}

bool IVAQServiceThreads::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServiceThreads>(service);
}

TVAQServiceThreads::TVAQServiceThreads(IVAQApp*) {}

TVAQServiceThreads::~TVAQServiceThreads() {
    Stop();
}

bool TVAQServiceThreads::Init(IVAQApp*, const TVAQClassID*) {
    try {
        if (!manager_.load()) {
            const uint32_t count =
                WorkerCountFromCommandLine(ServiceCommandLine(), Vaqapp::ProgramFacts().ProcessorCount());
            workerCount_.store(count);
            manager_.store(new TJobManager(count));
        }
        if (!queue_.load()) {
            queue_.store(new TJobQueue(manager_.load()));
            ConnectDataJobs(queue_.load());
        }
        return true;
    } catch (const std::exception& e) {
        // Threads the system refuses: nothing stays half started.
        Vaqinfo_ns::InfoFormatter().Print(kLogServiceError, u"Could not start TVAQServiceThreads: %s",
                                          Platform::ExceptionText(e));
        Stop();
        return false;
    }
}

bool TVAQServiceThreads::Shutdown(IVAQApp*, const TVAQClassID*) {
    Stop();
    return true;
}

void TVAQServiceThreads::Stop() {
    if (IJobQueue* queue = queue_.exchange(nullptr)) {
        // The data library stops pushing before the queue goes away.
        DisconnectDataJobs(queue);
        queue->Free();
    }
    if (IJobManager* manager = manager_.exchange(nullptr))
        manager->Free();
}

} // namespace Vaqsvc_threads
