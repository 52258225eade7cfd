// The log engine's watchdog thread.
#include "VAQUtil/VAQInfoWatchDog.h"

namespace Vaqinfo_ns {

TVAQInfoWatchDog::TVAQInfoWatchDog(TFlushCallback flush, int64_t periodMs)
    : flush_(std::move(flush)), periodMs_(periodMs) {
    Start();
}

TVAQInfoWatchDog::~TVAQInfoWatchDog() {
    Stop();
}

void TVAQInfoWatchDog::Stop() {
    Terminate();
    event_.SetEvent();
    WaitFor();
}

void TVAQInfoWatchDog::Execute() {
    Platform::SetCurrentThreadName("VAQInfoWatchDog");
    while (!Terminated()) {
        const Platform::TWaitResult r = event_.WaitFor(periodMs_);
        if (Terminated())
            break;
        if (flush_)
            flush_();
        event_.ResetEvent();
        if (r == Platform::TWaitResult::Timeout) {
            if (watch_.load()) {
                // The 61st timeout in a row reports once; a signal starts the count again.
                if (timeouts_.load() == 60 && report_)
                    report_();
                timeouts_.fetch_add(1);
            }
        } else {
            timeouts_.store(0);
        }
    }
    if (flush_)
        flush_();
}

} // namespace Vaqinfo_ns
