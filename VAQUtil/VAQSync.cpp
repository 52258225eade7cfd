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

#ifdef VAQ_LOCK_CHECKS

// What this thread holds of slim locks. When the table is full, further holds go unrecorded and are only
// counted: their requests are not checked, and their releases, found nowhere in the table, count down.
struct THeldLock {
    const void* Key;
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

// Throws when the request would wait forever for a hold of this same thread; with SharedTwice a second
// shared hold counts too (a writer-preferring lock makes it wait behind a waiting writer).
void CheckRequest(const void* Key, const char* Kind, bool Exclusive, const char* Text, bool SharedTwice = false) {
    for (std::size_t i = tHeld.Count; i-- > 0;) {
        const THeldLock& Held = tHeld.Items[i];
        if (Held.Key != Key || (!Exclusive && !Held.Exclusive && !SharedTwice))
            continue;
        throw ELockRecursion(std::string("Lock recursion: this thread holds the ") + Kind + " " +
                             (Held.Exclusive ? "exclusive" : "shared") + " as \"" + Shown(Held.Text) +
                             "\" and requests it " + (Exclusive ? "exclusive" : "shared") + " as \"" + Shown(Text) +
                             "\"; the lock is not re-entrant and would wait forever");
    }
}

void RecordHold(const void* Key, bool Exclusive, const char* Text) noexcept {
    if (tHeld.Count < MaxHeldLocks)
        tHeld.Items[tHeld.Count++] = THeldLock{Key, Text, Exclusive};
    else
        ++tHeld.Unrecorded;
}

void RecordRelease(const void* Key, bool Exclusive) noexcept {
    for (std::size_t i = tHeld.Count; i-- > 0;) {
        if (tHeld.Items[i].Key == Key && tHeld.Items[i].Exclusive == Exclusive) {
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

// ---- TSlimLockWord ----

// Sleeps until the state word no longer reads Seen (or a wake-up comes). Seen has the waiter bit set, so
// a release that changes the word after our check cannot slip past: the kernel compares before sleeping.
void TSlimLockWord::WaitWhile(std::uint32_t Seen) noexcept {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&FState), FUTEX_WAIT_PRIVATE, Seen, nullptr, nullptr, 0);
}

void TSlimLockWord::WakeAll() noexcept {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&FState), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void TSlimLockWord::LockShared(const void* Key, const char* Kind, const char* Text) {
    std::uint32_t State = FState.load(std::memory_order_relaxed);
#ifdef VAQ_LOCK_CHECKS
    CheckRequest(Key, Kind, false, Text, (State & PreferWritersBit) != 0);
#else
    (void)Key;
    (void)Kind;
    (void)Text;
#endif
    for (;;) {
        // A writer that holds the word keeps readers out, and on a writer-preferring word so does one that waits.
        if ((State & (WriterBit | WriterWaitsBit)) == 0) {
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
#ifdef VAQ_LOCK_CHECKS
    RecordHold(Key, false, Text);
#endif
}

void TSlimLockWord::UnlockShared(const void* Key) noexcept {
#ifdef VAQ_LOCK_CHECKS
    RecordRelease(Key, false);
#else
    (void)Key;
#endif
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
        WakeAll();
}

void TSlimLockWord::LockExclusive(const void* Key, const char* Kind, const char* Text) {
#ifdef VAQ_LOCK_CHECKS
    CheckRequest(Key, Kind, true, Text);
#else
    (void)Key;
    (void)Kind;
    (void)Text;
#endif
    std::uint32_t State = FState.load(std::memory_order_relaxed);
    for (;;) {
        if ((State & (WriterBit | ReaderMask)) == 0) {
            // The writer-waiting bit goes with the taking; other waiting writers raise it again when they wake.
            if (FState.compare_exchange_weak(State, (State & ~WriterWaitsBit) | WriterBit, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                break;
            continue;
        }
        const std::uint32_t Raised = State | WaitersBit | ((State & PreferWritersBit) != 0 ? WriterWaitsBit : 0u);
        if (Raised != State && !FState.compare_exchange_weak(State, Raised, std::memory_order_relaxed))
            continue;
        WaitWhile(Raised);
        State = FState.load(std::memory_order_relaxed);
    }
#ifdef VAQ_LOCK_CHECKS
    RecordHold(Key, true, Text);
#endif
}

void TSlimLockWord::UnlockExclusive(const void* Key) noexcept {
#ifdef VAQ_LOCK_CHECKS
    RecordRelease(Key, true);
#else
    (void)Key;
#endif
    // With the writer bit set no reader holds the lock, so the word is the writer bit plus maybe the
    // waiter bits and the fixed mode bit; everyone who sleeps is woken and tries again.
    const std::uint32_t Mode = FState.load(std::memory_order_relaxed) & PreferWritersBit;
    if ((FState.exchange(Mode, std::memory_order_release) & WaitersBit) != 0)
        WakeAll();
}

// ---- TSRWLock ----

void TSRWLock::LockShared(const char* Text) {
    FWord.LockShared(this, "slim lock", Text);
    FOwnerText.store(Text, std::memory_order_relaxed);
}

void TSRWLock::UnlockShared() {
    FOwnerText.store(nullptr, std::memory_order_relaxed);
    FWord.UnlockShared(this);
}

void TSRWLock::LockExclusive(const char* Text) {
    FWord.LockExclusive(this, "slim lock", Text);
    FOwnerText.store(Text, std::memory_order_relaxed);
}

void TSRWLock::UnlockExclusive() {
    FOwnerText.store(nullptr, std::memory_order_relaxed);
    FWord.UnlockExclusive(this);
}

// ---- TWordLock ----

void TWordLock::LockShared(const char* Text) {
    FWord.LockShared(this, "slim lock", Text);
}

void TWordLock::UnlockShared() {
    FWord.UnlockShared(this);
}

void TWordLock::LockExclusive(const char* Text) {
    FWord.LockExclusive(this, "slim lock", Text);
}

void TWordLock::UnlockExclusive() {
    FWord.UnlockExclusive(this);
}

// ---- TStripedLockGuard ----

namespace {

struct alignas(64) TStripe {
    TSlimLockWord Word;
};

TStripe Stripes[TStripedLockGuard::StripeCount];

// The words of the table that this thread holds, a bit each.
thread_local constinit std::uint64_t tHeldStripes = 0;
static_assert(TStripedLockGuard::StripeCount <= 64, "a bit per word in tHeldStripes");

} // namespace

std::size_t TStripedLockGuard::StripeOf(const void* Object) noexcept {
    // Objects are at least 8 bytes apart; the multiplication spreads neighbours over the table.
    const auto Address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Object));
    return static_cast<std::size_t>(((Address >> 3) * 0x9E3779B97F4A7C15ull) >> 58);
}

TStripedLockGuard::TStripedLockGuard(const void* Object, const char* Text) : FStripe(StripeOf(Object)) {
    const std::uint64_t Bit = std::uint64_t{1} << FStripe;
    FTaken = (tHeldStripes & Bit) == 0;
    if (!FTaken)
        return;
    Stripes[FStripe].Word.LockExclusive(&Stripes[FStripe], "striped lock", Text);
    tHeldStripes |= Bit;
}

TStripedLockGuard::~TStripedLockGuard() {
    if (!FTaken)
        return;
    tHeldStripes &= ~(std::uint64_t{1} << FStripe);
    Stripes[FStripe].Word.UnlockExclusive(&Stripes[FStripe]);
}

// ---- TReaderSlotLock ----

// Threads take the slots in turn as they first read, so up to eight threads never share one.
std::atomic<std::uint32_t>& TReaderSlotLock::ThreadSlot() noexcept {
    static std::atomic<std::size_t> NextSlot{0};
    thread_local const std::size_t Slot = NextSlot.fetch_add(1, std::memory_order_relaxed);
    return FSlots[Slot % SlotCount].Readers;
}

// A reader counts itself and then looks at the writer's flag; a writer raises the flag and then looks at
// the counts. Both orders are sequentially consistent, so at least one of the two sees the other.
void TReaderSlotLock::LockShared(const char* Text) {
#ifdef VAQ_LOCK_CHECKS
    CheckRequest(this, "reader-slot lock", false, Text);
#else
    (void)Text;
#endif
    std::atomic<std::uint32_t>& Readers = ThreadSlot();
    for (;;) {
        Readers.fetch_add(1, std::memory_order_seq_cst);
        if (FWriter.load(std::memory_order_seq_cst) == 0)
            break;
        // Step back for the writer, wake it if it waits on this slot, and wait until it leaves.
        if (Readers.fetch_sub(1, std::memory_order_seq_cst) == 1)
            Readers.notify_all();
        FWriter.wait(1, std::memory_order_acquire);
    }
#ifdef VAQ_LOCK_CHECKS
    RecordHold(this, false, Text);
#endif
}

void TReaderSlotLock::UnlockShared() {
#ifdef VAQ_LOCK_CHECKS
    RecordRelease(this, false);
#endif
    std::atomic<std::uint32_t>& Readers = ThreadSlot();
    if (Readers.fetch_sub(1, std::memory_order_seq_cst) == 1 && FWriter.load(std::memory_order_seq_cst) != 0)
        Readers.notify_all();
}

void TReaderSlotLock::LockExclusive(const char* Text) {
    // The writers' word checks and records the hold under this lock's key.
    FWriters.LockExclusive(this, "reader-slot lock", Text);
    FWriter.store(1, std::memory_order_seq_cst);
    for (TSlot& Slot : FSlots)
        for (std::uint32_t Count = Slot.Readers.load(std::memory_order_seq_cst); Count != 0;
             Count = Slot.Readers.load(std::memory_order_seq_cst))
            Slot.Readers.wait(Count, std::memory_order_seq_cst);
}

void TReaderSlotLock::UnlockExclusive() {
    FWriter.store(0, std::memory_order_seq_cst);
    FWriter.notify_all();
    FWriters.UnlockExclusive(this);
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
