// Locks of the data model: the lock interface, slim, reader-slot, striped and re-entrant locks, the scoped guard.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Vaqutil_ns {

struct TSyncObjData;

// Every object that several threads may reach is lockable through this interface.
// Owner texts are never copied: a lock keeps the caller's pointer for the length of the hold, so callers
// pass texts that outlive it (string literals, as a rule the calling function or source location).
class IVAQSyncObject {
public:
    virtual void LockShared(const char* Text) = 0;
    virtual void UnlockShared() = 0;
    virtual void LockExclusive(const char* Text) = 0;
    virtual void UnlockExclusive() = 0;
    // The shareable lock record behind the lock, or null when it has none.
    virtual TSyncObjData* GetSyncData() = 0;
    virtual ~IVAQSyncObject() = default;
};

// Thrown in checked builds (VAQ_LOCK_CHECKS) when a thread asks again for a TSRWLock it already holds in a
// way that would wait forever: exclusive while it holds the lock in any mode, or shared while it holds it
// exclusive. The message names the owner text of the current hold and the one of the request.
class ELockRecursion : public std::logic_error {
public:
    explicit ELockRecursion(const std::string& Message) : std::logic_error(Message) {}
};

// How a slim lock word lets readers in while a writer waits.
enum class TLockPreference : std::uint8_t {
    Readers, // a new reader gets in whenever no writer holds the lock, even while writers wait
    Writers, // a new reader waits while a writer waits, so readers that keep coming never keep a writer out
};

// The slim locks' reader/writer word: one 32-bit state (reader count, writer bit, waiter bit, and for a
// writer-preferring word its mode bit and a writer-waiting bit) with futex waits. Reader-preferring unless
// made with TLockPreference::Writers. Not re-entrant and no upgrade from shared to exclusive; in checked
// builds (VAQ_LOCK_CHECKS) such a request throws ELockRecursion instead of hanging, and on a
// writer-preferring word so does a second shared request of the same thread (it would wait forever behind
// a waiting writer). Key names the lock in the checks (the object that holds the word) and Kind how the
// message calls it. Needs no heap and no clean-up.
class TSlimLockWord {
public:
    TSlimLockWord() noexcept = default;
    explicit TSlimLockWord(TLockPreference Preference) noexcept
        : FState(Preference == TLockPreference::Writers ? PreferWritersBit : 0u) {}
    TSlimLockWord(const TSlimLockWord&) = delete;
    TSlimLockWord& operator=(const TSlimLockWord&) = delete;

    void LockShared(const void* Key, const char* Kind, const char* Text);
    void UnlockShared(const void* Key) noexcept;
    void LockExclusive(const void* Key, const char* Kind, const char* Text);
    void UnlockExclusive(const void* Key) noexcept;

private:
    static constexpr std::uint32_t WriterBit = 0x80000000u;
    static constexpr std::uint32_t WaitersBit = 0x40000000u;       // a thread may sleep on the word
    static constexpr std::uint32_t WriterWaitsBit = 0x20000000u;   // a writer waits (writer-preferring only)
    static constexpr std::uint32_t PreferWritersBit = 0x10000000u; // fixed at construction
    static constexpr std::uint32_t ReaderMask = 0x0FFFFFFFu;

    void WaitWhile(std::uint32_t Seen) noexcept;
    void WakeAll() noexcept;

    std::atomic<std::uint32_t> FState{0};
};

static_assert(sizeof(TSlimLockWord) == 4 && std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word must be a plain 32-bit value");

// Slim reader/writer lock: the first base of every block object and property object, so it must stay
// small. The slim lock word (above) plus the owner text; the same rules.
class TSRWLock : public IVAQSyncObject {
public:
    TSRWLock() noexcept = default;
    explicit TSRWLock(TLockPreference Preference) noexcept : FWord(Preference) {}
    // A copy gets its own fresh, free, reader-preferring lock: neither the lock state nor the owner text is copied.
    TSRWLock(const TSRWLock&) noexcept : TSRWLock() {}
    // Assignment keeps this object's own lock as it is, for the same reason.
    TSRWLock& operator=(const TSRWLock&) noexcept { return *this; }
    ~TSRWLock() override = default;

    void LockShared(const char* Text) override;
    void UnlockShared() override;
    void LockExclusive(const char* Text) override;
    void UnlockExclusive() override;
    // A slim lock has no shareable record.
    TSyncObjData* GetSyncData() override { return nullptr; }

    // The text of the most recent taker while the lock is held, null when it is free (diagnosis only).
    const char* GetOwnerText() const noexcept { return FOwnerText.load(std::memory_order_relaxed); }

private:
    TSlimLockWord FWord;
    std::atomic<const char*> FOwnerText{nullptr};
};

static_assert(sizeof(TSRWLock) <= 24, "TSRWLock must stay slim: interface pointer, state word and owner text");

// The slim lock word alone behind the lock interface, without the owner text: for objects so many that
// eight bytes each count (every property manager). The same rules as TSRWLock.
class TWordLock : public IVAQSyncObject {
public:
    TWordLock() noexcept = default;
    TWordLock(const TWordLock&) = delete;
    TWordLock& operator=(const TWordLock&) = delete;
    ~TWordLock() override = default;

    void LockShared(const char* Text) override;
    void UnlockShared() override;
    void LockExclusive(const char* Text) override;
    void UnlockExclusive() override;
    TSyncObjData* GetSyncData() override { return nullptr; }

private:
    TSlimLockWord FWord;
};

static_assert(sizeof(TWordLock) == 16, "TWordLock: interface pointer and state word");

// Reader/writer lock for a table that many threads read at once: a reader counts itself in one of eight
// slots, each on a cache line of its own and chosen per thread, so readers on different threads write no
// common word; a writer raises its flag and waits until every slot is empty. Writer-preferring: a reader
// that meets a raised flag steps back and waits until the writer leaves. Not re-entrant and no upgrade; in
// checked builds (VAQ_LOCK_CHECKS) such a request throws ELockRecursion, as the slim lock does. About 600
// bytes: for long-lived tables, not for every object.
class TReaderSlotLock : public IVAQSyncObject {
public:
    TReaderSlotLock() noexcept = default;
    TReaderSlotLock(const TReaderSlotLock&) = delete;
    TReaderSlotLock& operator=(const TReaderSlotLock&) = delete;
    ~TReaderSlotLock() override = default;

    void LockShared(const char* Text) override;
    void UnlockShared() override;
    void LockExclusive(const char* Text) override;
    void UnlockExclusive() override;
    TSyncObjData* GetSyncData() override { return nullptr; }

private:
    static constexpr std::size_t SlotCount = 8;
    struct alignas(64) TSlot {
        std::atomic<std::uint32_t> Readers{0};
    };
    std::atomic<std::uint32_t>& ThreadSlot() noexcept;

    TSlot FSlots[SlotCount];
    // 1 while a writer holds the lock or waits for the readers to leave.
    alignas(64) std::atomic<std::uint32_t> FWriter{0};
    // Lets one writer at a time raise the flag.
    TSlimLockWord FWriters;
};

// Exclusive holds for objects too many and too small to carry a lock word each (every project object's label
// value): a process-wide table of slim lock words, each on a cache line of its own, chosen by the object's
// address. Objects that map to one word share it, so a hold is brief. A thread that asks for a word it already
// holds (for the same object or for another one that maps to it) takes it once: the inner guard neither waits
// nor releases. Holds of two different words at once are the caller's to order; the value types that use the
// table take one object's word at a time and call no other code while they hold it.
class TStripedLockGuard {
public:
    static constexpr std::size_t StripeCount = 64;

    TStripedLockGuard(const void* Object, const char* Text);
    ~TStripedLockGuard();
    TStripedLockGuard(const TStripedLockGuard&) = delete;
    TStripedLockGuard& operator=(const TStripedLockGuard&) = delete;

    // The word that Object maps to, below StripeCount.
    static std::size_t StripeOf(const void* Object) noexcept;

private:
    std::size_t FStripe;
    bool FTaken; // false for a guard inside another of this thread on the same word
};

class TVAQSyncObject;

// The lock record of a TVAQSyncObject: created and freed only by its owner, shared by plain pointer.
struct TSyncObjData {
    explicit TSyncObjData(TVAQSyncObject* AOwner) noexcept : Owner(AOwner) {}

    TVAQSyncObject* Owner;                       // only this object frees the record
    std::recursive_mutex CriticalSection;        // re-entrant on the holding thread
    std::atomic<const char*> OwnerText{nullptr}; // text of the current holder, null when free
};

// Re-entrant mutual-exclusion lock over a critical section held in a TSyncObjData record that the object
// owns or shares with another lock. Shared and exclusive locking are the same operation: a shared hold
// excludes every other thread. Every lock call must be matched by one unlock call on the same thread.
class TVAQSyncObject : public IVAQSyncObject {
public:
    // Flags: 1 = no lock at all (every operation is a no-op; wins over 2); 2 = share the record that
    // Other->GetSyncData() gives. Otherwise, or when Other has no record (a TSRWLock), a record of our own.
    TVAQSyncObject(IVAQSyncObject* Other, int Flags);
    // Waits for a current holder, then frees an owned record; a shared record is left as it is.
    // Must not run while another thread waits for the lock or while objects sharing the record exist.
    ~TVAQSyncObject() override;

    TVAQSyncObject(const TVAQSyncObject&) = delete;
    TVAQSyncObject& operator=(const TVAQSyncObject&) = delete;

    void LockShared(const char* Text) override;
    void UnlockShared() override;
    void LockExclusive(const char* Text) override;
    void UnlockExclusive() override;
    TSyncObjData* GetSyncData() override { return FLockData; }

private:
    TSyncObjData* FLockData;
};

// Scoped guard: takes the lock when built and releases it, in the same mode, when destroyed.
// A null lock makes the guard a no-op; any nonzero flag means exclusive. No early unlock, no re-lock.
class TBAutoLock {
public:
    // Tag of the form that records no owner text.
    struct TNoText {
        explicit constexpr TNoText() = default;
    };
    static constexpr TNoText NoText{};

    TBAutoLock(IVAQSyncObject* Lock, int Exclusive, const char* Text)
        : FText(Text), FLock(Lock), FExclusive(Exclusive != 0 ? 1 : 0) {
        Acquire();
    }
    // Owner text "no debug".
    TBAutoLock(IVAQSyncObject* Lock, int Exclusive) : TBAutoLock(Lock, Exclusive, "no debug") {}
    // No owner text (null).
    TBAutoLock(IVAQSyncObject* Lock, int Exclusive, TNoText) : TBAutoLock(Lock, Exclusive, nullptr) {}

    ~TBAutoLock() {
        if (FLock == nullptr)
            return;
        if (FExclusive)
            FLock->UnlockExclusive();
        else
            FLock->UnlockShared();
    }

    TBAutoLock(const TBAutoLock&) = delete;
    TBAutoLock& operator=(const TBAutoLock&) = delete;

private:
    void Acquire() {
        if (FLock == nullptr)
            return;
        if (FExclusive)
            FLock->LockExclusive(FText);
        else
            FLock->LockShared(FText);
    }

    const char* FText;
    IVAQSyncObject* FLock;
    std::uint8_t FExclusive;
};

} // namespace Vaqutil_ns
