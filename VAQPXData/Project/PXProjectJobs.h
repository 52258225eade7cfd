// The jobs of the project root on the worker pool: THWFitUpdate fits one console onto its hardware, TAIDInitializer
// refreshes a range of the root's audio ids.
#pragma once

#include "Shared/Services/VAQJobManager.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace Pxd_ns {

// Counts itself in the live-job counter from construction to destruction. A fitting that throws
// is tried once more from a reset state; any end other than a fitted device (state 4), and a
// second exception, count as one error.
class THWFitUpdate : public Vaqsvc_threads::IThreadedJob {
public:
    static constexpr int32_t FittedState = 4;

    THWFitUpdate(std::atomic<int32_t>* Live, std::atomic<int32_t>* Errors, IBaseDevice* Device);
    ~THWFitUpdate() override;

    void DoTheWork() override;
    void Free() override { delete this; }
    bool AutoFree() override { return true; }
    AnsiString GetName() override { return AnsiString("THWFitUpdate"); }

private:
    bool FitOnce();

    std::atomic<int32_t>* FLive;
    std::atomic<int32_t>* FErrors;
    IBaseDevice* FDevice;
};

// Refreshes the audio ids of a half-open range of the register, which does not change while it
// runs.
class TAIDInitializer : public Vaqsvc_threads::IThreadedJob {
public:
    TAIDInitializer(std::atomic<int32_t>* Live, Bo_ns::TValueRegister::iterator First,
                    Bo_ns::TValueRegister::iterator End);
    ~TAIDInitializer() override;

    void DoTheWork() override;
    void Free() override { delete this; }
    bool AutoFree() override { return true; }

private:
    std::atomic<int32_t>* FLive;
    Bo_ns::TValueRegister::iterator FFirst;
    Bo_ns::TValueRegister::iterator FEnd;
};

// The ranges [first, end) of a register of Count audio ids, one job each: chunks of
// Count / Workers + 1 entries and the rest, which may be empty (one empty range for an empty
// register).
std::vector<std::pair<size_t, size_t>> AudioIDChunks(size_t Count, size_t Workers);

} // namespace Pxd_ns
