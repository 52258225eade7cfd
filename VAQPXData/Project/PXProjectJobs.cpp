// The project root's work on the worker pool after loading: fitting every console onto its hardware and refreshing the
// audio ids, one job class each, waited for in a bundle of the job queue.
//
// No job takes the project manager's lock or the root's after-load lock: the thread that waits for the bundle may hold
// either, and a worker that waited for one of them would never end its job.
#include "VAQPXData/Project/PXProjectJobs.h"

#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "VAQPXData/Project/PXProject.h"

#include <memory>

namespace Pxd_ns {

using namespace Bo_ns;
using Vaqsvc_threads::IJobQueue;
using Vaqsvc_threads::IVAQServiceThreads;

namespace {

// The threads service of the application, taken for one piece of work and handed back.
class TThreadsAccess {
public:
    TThreadsAccess() {
        FApp = GetProcessVAQApp();
        if (FApp == nullptr)
            return;
        FService = FApp->QueryService(IVAQServiceThreads::GetServiceID(), true);
        if (auto* Threads = dynamic_cast<IVAQServiceThreads*>(FService); Threads != nullptr) {
            FQueue = Threads->GetJobQueue();
            if (Vaqsvc_threads::IJobManager* Manager = Threads->GetJobManager(); Manager != nullptr)
                FWorkers = Manager->GetCount();
        }
        if (FWorkers <= 0)
            FQueue = nullptr;
    }
    ~TThreadsAccess() {
        if (FApp != nullptr && FService != nullptr)
            FApp->ReleaseService(FService, IVAQServiceThreads::GetServiceID());
    }
    TThreadsAccess(const TThreadsAccess&) = delete;
    TThreadsAccess& operator=(const TThreadsAccess&) = delete;

    // Null without a started threads service.
    IJobQueue* Queue() const noexcept { return FQueue; }
    int Workers() const noexcept { return FWorkers; }

private:
    Vaqapp::IVAQApp* FApp = nullptr;
    Vaqapp::IVAQAppService* FService = nullptr;
    IJobQueue* FQueue = nullptr;
    int FWorkers = 0;
};

// Runs the jobs: pushed into one bundle of the queue and waited for (the waiting thread runs
// jobs of the bundle itself and answers the messages sent to it), or, without a queue, one after
// the other on the calling thread. The bundle's end is told by the queue, not polled for.
void RunJobs(IJobQueue* Queue, std::vector<Vaqsvc_threads::IThreadedJob*>& Jobs, std::atomic<int32_t>& Live) {
    if (Queue != nullptr) {
        const uint32_t Bundle = Queue->NewBundle();
        for (Vaqsvc_threads::IThreadedJob*& Job : Jobs) {
            if (Queue->Push(Job, Bundle))
                continue;
            // Refused (the queue shuts down): the job stays with us and runs here.
            std::unique_ptr<Vaqsvc_threads::IThreadedJob, void (*)(Vaqsvc_threads::IThreadedJob*)> Own(
                Job, [](Vaqsvc_threads::IThreadedJob* J) { J->Free(); });
            Own->DoTheWork();
        }
        Queue->WaitForBundle(Bundle, 1000, &Live);
        return;
    }
    for (Vaqsvc_threads::IThreadedJob* Job : Jobs) {
        std::unique_ptr<Vaqsvc_threads::IThreadedJob, void (*)(Vaqsvc_threads::IThreadedJob*)> Own(
            Job, [](Vaqsvc_threads::IThreadedJob* J) { J->Free(); });
        Own->DoTheWork();
    }
}

} // namespace

// ---- THWFitUpdate

THWFitUpdate::THWFitUpdate(std::atomic<int32_t>* Live, std::atomic<int32_t>* Errors, IBaseDevice* Device)
    : FLive(Live), FErrors(Errors), FDevice(Device) {
    FLive->fetch_add(1);
}

THWFitUpdate::~THWFitUpdate() {
    FLive->fetch_sub(1);
}

bool THWFitUpdate::FitOnce() {
    FDevice->ResetFittingState();
    FDevice->DoUpdateHWFitting(0);
    return FDevice->GetFittingState() == FittedState;
}

void THWFitUpdate::DoTheWork() {
    bool Fitted = false;
    try {
        Fitted = FitOnce();
    } catch (...) {
        // One more try from a reset state; a second exception is a failed fitting as well.
        try {
            Fitted = FitOnce();
        } catch (...) {
            Fitted = false;
        }
    }
    if (!Fitted)
        FErrors->fetch_add(1);
}

// ---- TAIDInitializer

TAIDInitializer::TAIDInitializer(std::atomic<int32_t>* Live, Bo_ns::TValueRegister::iterator First,
                                 Bo_ns::TValueRegister::iterator End)
    : FLive(Live), FFirst(First), FEnd(End) {
    FLive->fetch_add(1);
}

TAIDInitializer::~TAIDInitializer() {
    FLive->fetch_sub(1);
}

void TAIDInitializer::DoTheWork() {
    for (auto It = FFirst; It != FEnd; ++It)
        if (auto* ID = dynamic_cast<IAudioID*>(*It); ID != nullptr)
            ID->RefreshAudioID();
}

std::vector<std::pair<size_t, size_t>> AudioIDChunks(size_t Count, size_t Workers) {
    const size_t Chunk = Count / (Workers != 0 ? Workers : 1) + 1;
    std::vector<std::pair<size_t, size_t>> Chunks;
    size_t Start = 0;
    for (size_t Position = 0; Position < Count; ++Position)
        if (Position - Start == Chunk) {
            Chunks.emplace_back(Start, Position);
            Start = Position;
        }
    Chunks.emplace_back(Start, Count);
    return Chunks;
}

// ---- the root's operations

bool TPXProject::UpdateHWFitting() {
    TThreadsAccess Threads;
    std::atomic<int32_t> Live{0};
    std::atomic<int32_t> Errors{0};
    std::vector<Vaqsvc_threads::IThreadedJob*> Jobs;
    const uint32_t Count = FAllDevices.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* Device = dynamic_cast<IBaseDevice*>(FAllDevices.GetByIndex(Index));
        if (Device != nullptr && Device->GetDeviceKind() == 7)
            Jobs.push_back(new THWFitUpdate(&Live, &Errors, Device));
    }
    if (!Jobs.empty())
        RunJobs(Threads.Queue(), Jobs, Live);
    return Errors.load() == 0;
}

void TPXProject::InitAudioIDs() {
    TThreadsAccess Threads;
    std::atomic<int32_t> Live{0};
    std::vector<Vaqsvc_threads::IThreadedJob*> Jobs;
    const size_t Workers = Threads.Queue() != nullptr ? static_cast<size_t>(Threads.Workers()) : 1;
    for (const auto& [First, End] : AudioIDChunks(FAudioIDs.size(), Workers))
        Jobs.push_back(new TAIDInitializer(&Live, FAudioIDs.begin() + static_cast<std::ptrdiff_t>(First),
                                           FAudioIDs.begin() + static_cast<std::ptrdiff_t>(End)));
    RunJobs(Threads.Queue(), Jobs, Live);
}

} // namespace Pxd_ns
