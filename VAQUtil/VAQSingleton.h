// CSingletonT: the holder of a process-wide single instance, created on first use under a spin flag.
#pragma once

#include "Platform/Threads.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace Vaqutil_ns {

// Base of a class T that exists at most once per process:
//
//     class TMyThing : public CSingletonT<TMyThing> { friend class CSingletonT<TMyThing>; TMyThing(); ... };
//
// Creating and destroying the instance are guarded by a spin flag: an atomic exchange takes it,
// and while another thread holds it the caller sleeps 1 ms and tries again. Reading an existing
// instance takes no flag. A constructor that throws leaves no instance; the exception reaches the
// caller. A thread that asks for the instance from inside its construction or destruction gets a
// std::logic_error instead of waiting for itself.
template <class T>
class CSingletonT {
public:
    // The instance, created on first use.
    static T& Instance() {
        if (T* existing = instance_.load(std::memory_order_acquire))
            return *existing;
        TFlag flag;
        if (T* existing = instance_.load(std::memory_order_acquire))
            return *existing;
        T* created = new T();
        instance_.store(created, std::memory_order_release);
        return *created;
    }

    // The instance, or null when there is none; creates nothing.
    static T* InstancePtr() noexcept { return instance_.load(std::memory_order_acquire); }

    // Destroys the instance; answers whether there was one. The caller makes sure that nobody
    // still uses it.
    static bool DestroyInstance() {
        TFlag flag;
        T* existing = instance_.load(std::memory_order_acquire);
        if (!existing)
            return false;
        delete existing;
        instance_.store(nullptr, std::memory_order_release);
        return true;
    }

protected:
    CSingletonT() = default;
    // An instance deleted by other means than DestroyInstance no longer counts as the instance.
    ~CSingletonT() {
        T* current = instance_.load(std::memory_order_acquire);
        if (current && static_cast<CSingletonT*>(current) == this)
            instance_.compare_exchange_strong(current, nullptr, std::memory_order_acq_rel);
    }
    CSingletonT(const CSingletonT&) = delete;
    CSingletonT& operator=(const CSingletonT&) = delete;

private:
    // Holds the spin flag for a scope.
    class TFlag {
    public:
        TFlag() {
            const uint32_t self = Platform::GetCurrentThreadId();
            while (busy_.exchange(true, std::memory_order_acquire)) {
                if (owner_.load(std::memory_order_relaxed) == self)
                    throw std::logic_error(
                        "CSingletonT: the instance was asked for while it is being created or destroyed");
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            owner_.store(self, std::memory_order_relaxed);
        }
        ~TFlag() {
            owner_.store(0, std::memory_order_relaxed);
            busy_.store(false, std::memory_order_release);
        }
        TFlag(const TFlag&) = delete;
        TFlag& operator=(const TFlag&) = delete;
    };

    static inline std::atomic<T*> instance_{nullptr};
    static inline std::atomic<bool> busy_{false};
    static inline std::atomic<uint32_t> owner_{0};
};

} // namespace Vaqutil_ns
