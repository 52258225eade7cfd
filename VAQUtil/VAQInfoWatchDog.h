// The log engine's watchdog thread, which writes the pending log text about once a second.
#pragma once

#include "Platform/Threads.h"

#include <cstdint>
#include <functional>

namespace Vaqinfo_ns {

class TVAQInfoWatchDog : public Platform::TThread {
public:
    using TFlushCallback = std::function<void()>;
    // Starts the thread at once. The timeout step reports a possible dead lock through the callback
    // given by SetDeadLockReport while the watch flag is set.
    explicit TVAQInfoWatchDog(TFlushCallback flush, int64_t periodMs = 1000);
    ~TVAQInfoWatchDog() override;

    // Asks for an early write of the pending text.
    void Signal() { event_.SetEvent(); }
    // Ends the thread after one last write.
    void Stop();

    void SetWatch(bool on) { watch_.store(on); }
    void SetDeadLockReport(std::function<void()> report) { report_ = std::move(report); }
    uint32_t TimeoutCount() const { return timeouts_.load(); }

protected:
    void Execute() override;

private:
    TFlushCallback flush_;
    std::function<void()> report_;
    Platform::TEvent event_{true, true};
    int64_t periodMs_;
    std::atomic<bool> watch_{false};
    std::atomic<uint32_t> timeouts_{0};
};

} // namespace Vaqinfo_ns
