// The slim reader/writer lock on a futex word, its per-thread recursion check, and the re-entrant lock.
#include "VAQUtil/VAQSync.h"

#include <cerrno>
#include <climits>
#include <cstddef>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vaqutil_ns {

namespace {

std::uint32_t* FutexWord(std::atomic<std::uint32_t>& State) noexcept {
    return reinterpret_cast<std::uint32_t*>(&State);
}

void WakeAll(std::atomic<std::uint32_t>& State) noexcept {
    syscall(SYS_futex, FutexWord(State), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

#ifdef VAQ_LOCK_CHECKS

// What this thread holds of slim locks. When the table is full, further holds go unrecorded and are only
// counted: their requests are not checked, and their releases, found nowhere in the table, count down.
struct THeldLock {
    const TSRWLock* Lock;
    const char* Text;
    bool Exclusive;
};

constexpr std::size_t MaxHeldLocks = 32;

struct THeldLocks {
    THeldLock Items[MaxHeldLocks];
    std::size_t Count;
    std::size_t Unrecorded;
};

thread_local constinit THeldLocks tHeld{};

const char* Shown(const char* Text) {
    return Text != nullptr ? Text : "(no owner text)";
}

// Throws when the request would wait forever for a hold of this same thread.
void CheckRequest(const TSRWLock* Lock, bool Exclusive, const char* Text) {
    for (std::size_t i = tHeld.Count; i-- > 0;) {
        const THeldLock& Held = tHeld.Items[i];
        if (Held.Lock != Lock || (!Exclusive && !Held.Exclusive))
            continue;
        throw ELockRecursion(std::string("Lock recursion: this thread holds the slim lock ") +
                             (Held.Exclusive ? "exclusive" : "shared") + " as \"" + Shown(Held.Text) +
                             "\" and requests it " + (Exclusive ? "exclusive" : "shared") + " as \"" + Shown(Text) +
                             "\"; the lock is not re-entrant and would wait forever");
    }
}

void RecordHold(const TSRWLock* Lock, bool Exclusive, const char* Text) noexcept {
    if (tHeld.Count < MaxHeldLocks)
        tHeld.Items[tHeld.Count++] = THeldLock{Lock, Text, Exclusive};
    else
        ++tHeld.Unrecorded;
}

void RecordRelease(const TSRWLock* Lock, bool Exclusive) noexcept {
    for (std::size_t i = tHeld.Count; i-- > 0;) {
        if (tHeld.Items[i].Lock == Lock && tHeld.Items[i].Exclusive == Exclusive) {
            for (std::size_t j = i + 1; j < tHeld.Count; ++j)
                tHeld.Items[j - 1] = tHeld.Items[j];
            --tHeld.Count;
            return;
        }
    }
    if (tHeld.Unrecorded > 0)
        --tHeld.Unrecorded;
}

#endif // VAQ_LOCK_CHECKS

} // namespace

// Sleeps until the state word no longer reads Seen (or a wake-up comes). Seen has the waiter bit set, so
// a release that changes the word after our check cannot slip past: the kernel compares before sleeping.
void TSRWLock::WaitWhile(std::uint32_t Seen) noexcept {
    syscall(SYS_futex, FutexWord(FState), FUTEX_WAIT_PRIVATE, Seen, nullptr, nullptr, 0);
}

void TSRWLock::LockShared(const char* Text) {
#ifdef VAQ_LOCK_CHECKS
    CheckRequest(this, false, Text);
#endif
    std::uint32_t State = FState.load(std::memory_order_relaxed);
    for (;;) {
        if ((State & WriterBit) == 0) {
            if (FState.compare_exchange_weak(State, State + 1, std::memory_order_acquire, std::memory_order_relaxed))
                break;
            continue;
        }
        if ((State & WaitersBit) == 0 &&
            !FState.compare_exchange_weak(State, State | WaitersBit, std::memory_order_relaxed))
            continue;
        WaitWhile(State | WaitersBit);
        State = FState.load(std::memory_order_relaxed);
    }
    FOwnerText.store(Text, std::memory_order_relaxed);
#ifdef VAQ_LOCK_CHECKS
    RecordHold(this, false, Text);
#endif
}

void TSRWLock::UnlockShared() {
#ifdef VAQ_LOCK_CHECKS
    RecordRelease(this, false);
#endif
    FOwnerText.store(nullptr, std::memory_order_relaxed);
    std::uint32_t State = FState.load(std::memory_order_relaxed);
    std::uint32_t Next;
    do {
        // Only writers wait while readers hold the lock; the last reader out clears the waiter bit and
        // wakes them.
        Next = State - 1;
        if ((Next & ReaderMask) == 0)
            Next &= ~WaitersBit;
    } while (!FState.compare_exchange_weak(State, Next, std::memory_order_release, std::memory_order_relaxed));
    if ((State & WaitersBit) != 0 && (Next & WaitersBit) == 0)
        WakeAll(FState);
}

void TSRWLock::LockExclusive(const char* Text) {
#ifdef VAQ_LOCK_CHECKS
    CheckRequest(this, true, Text);
#endif
    std::uint32_t State = FState.load(std::memory_order_relaxed);
    for (;;) {
        if ((State & ~WaitersBit) == 0) {
            if (FState.compare_exchange_weak(State, State | WriterBit, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                break;
            continue;
        }
        if ((State & WaitersBit) == 0 &&
            !FState.compare_exchange_weak(State, State | WaitersBit, std::memory_order_relaxed))
            continue;
        WaitWhile(State | WaitersBit);
        State = FState.load(std::memory_order_relaxed);
    }
    FOwnerText.store(Text, std::memory_order_relaxed);
#ifdef VAQ_LOCK_CHECKS
    RecordHold(this, true, Text);
#endif
}

void TSRWLock::UnlockExclusive() {
#ifdef VAQ_LOCK_CHECKS
    RecordRelease(this, true);
#endif
    FOwnerText.store(nullptr, std::memory_order_relaxed);
    // With the writer bit set no reader holds the lock, so the word is the writer bit plus maybe the
    // waiter bit; everyone who sleeps is woken and tries again.
    if ((FState.exchange(0, std::memory_order_release) & WaitersBit) != 0)
        WakeAll(FState);
}

TVAQSyncObject::TVAQSyncObject(IVAQSyncObject* Other, int Flags) : FLockData(nullptr) {
    if ((Flags & 1) != 0)
        return;
    if ((Flags & 2) != 0 && Other != nullptr)
        FLockData = Other->GetSyncData();
    if (FLockData == nullptr)
        FLockData = new TSyncObjData(this);
}

TVAQSyncObject::~TVAQSyncObject() {
    if (FLockData != nullptr && FLockData->Owner == this) {
        // Wait for a current holder to finish, then leave again: a mutex must not be destroyed while held.
        TVAQSyncObject::LockExclusive("deinit");
        TVAQSyncObject::UnlockExclusive();
        delete FLockData;
    }
    FLockData = nullptr;
}

void TVAQSyncObject::LockShared(const char* Text) {
    TVAQSyncObject::LockExclusive(Text);
}

void TVAQSyncObject::UnlockShared() {
    TVAQSyncObject::UnlockExclusive();
}

void TVAQSyncObject::LockExclusive(const char* Text) {
    if (FLockData == nullptr)
        return;
    FLockData->CriticalSection.lock();
    FLockData->OwnerText.store(Text, std::memory_order_relaxed);
}

void TVAQSyncObject::UnlockExclusive() {
    if (FLockData == nullptr)
        return;
    FLockData->OwnerText.store(nullptr, std::memory_order_relaxed);
    FLockData->CriticalSection.unlock();
}

} // namespace Vaqutil_ns
