// Tests of the locks: slim reader/writer lock, reader-slot lock, striped lock, re-entrant lock and the scoped guard.
#include "VAQUtil/VAQSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace synctests {

namespace {

using namespace Vaqutil_ns;

constexpr auto Bound = std::chrono::seconds(30);

// Polls a condition until it holds or the bound has passed.
template <class TPred>
bool WaitFor(TPred Pred) {
    const auto Deadline = std::chrono::steady_clock::now() + Bound;
    while (!Pred()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A thread whose end is awaited with a bound. A worker that is still stuck when it is destroyed ends the
// test program, so a dead-lock fails the run instead of hanging it.
class TWorker {
public:
    explicit TWorker(std::function<void()> Body)
        : FThread([this, Body = std::move(Body)] {
              FTid = gettid();
              Body();
              FDone.release();
          }) {}

    // True while the thread sleeps in the kernel. A worker whose only blocking call is a lock request
    // sleeps only when that request waits.
    bool Sleeps() const {
        const pid_t Tid = FTid.load();
        if (Tid == 0)
            return false;
        std::ifstream Stat("/proc/self/task/" + std::to_string(Tid) + "/stat");
        std::string Line;
        std::getline(Stat, Line);
        const std::size_t End = Line.rfind(')');
        return End != std::string::npos && End + 2 < Line.size() && Line[End + 2] == 'S';
    }

    bool Finished() {
        if (!FFinished && FDone.try_acquire_for(Bound))
            FFinished = true;
        return FFinished;
    }

    ~TWorker() {
        if (!Finished()) {
            std::fprintf(stderr, "a worker thread is still blocked: dead-lock\n");
            std::abort();
        }
        FThread.join();
    }

private:
    std::binary_semaphore FDone{0};
    std::atomic<pid_t> FTid{0};
    bool FFinished = false;
    std::thread FThread;
};

// Asks from another thread whether the record's critical section is free at this moment.
bool RecordIsFree(TSyncObjData* Data) {
    bool Free = false;
    std::thread([&] {
        Free = Data->CriticalSection.try_lock();
        if (Free)
            Data->CriticalSection.unlock();
    }).join();
    return Free;
}

static_assert(!std::is_copy_constructible_v<TBAutoLock> && !std::is_move_constructible_v<TBAutoLock>);
static_assert(!std::is_copy_assignable_v<TBAutoLock> && !std::is_move_assignable_v<TBAutoLock>);

// ---- TSRWLock ----

TEST(SRWLock, OwnerTextIsTheTakersPointerWhileHeldAndNullWhenFree) {
    static const char Text[] = "TTest::Read";
    for (bool Exclusive : {false, true}) {
        SCOPED_TRACE(Exclusive ? "exclusive" : "shared");
        TSRWLock Lock;
        EXPECT_EQ(Lock.GetOwnerText(), nullptr);
        EXPECT_EQ(Lock.GetSyncData(), nullptr);
        if (Exclusive)
            Lock.LockExclusive(Text);
        else
            Lock.LockShared(Text);
        EXPECT_EQ(Lock.GetOwnerText(), Text); // the pointer itself, not a copy
        if (Exclusive)
            Lock.UnlockExclusive();
        else
            Lock.UnlockShared();
        EXPECT_EQ(Lock.GetOwnerText(), nullptr);
    }
}

TEST(SRWLock, CopyAndAssignmentNeverCarryTheLockState) {
    TSRWLock Held;
    Held.LockExclusive("holder");

    TSRWLock Copy(Held);
    EXPECT_EQ(Copy.GetOwnerText(), nullptr);
    TSRWLock Assigned;
    Assigned = Held;
    EXPECT_EQ(Assigned.GetOwnerText(), nullptr);

    // Both are free: another thread takes them exclusive at once.
    TWorker Other([&] {
        Copy.LockExclusive("other");
        Copy.UnlockExclusive();
        Assigned.LockExclusive("other");
        Assigned.UnlockExclusive();
    });
    EXPECT_TRUE(Other.Finished());

    // Assigning a free lock onto a held one keeps the hold.
    Held = TSRWLock();
    EXPECT_STREQ(Held.GetOwnerText(), "holder");
    Held.UnlockExclusive();
}

TEST(SRWLock, TwoReadersShareAndAWriterWaitsUntilBothLeave) {
    TSRWLock Lock;
    std::atomic<int> ReadersIn{0};
    std::atomic<bool> WriterIn{false};
    std::binary_semaphore Leave1{0}, Leave2{0};
    auto Reader = [&](const char* Text, std::binary_semaphore& Leave) {
        return [&Lock, &ReadersIn, Text, L = &Leave] {
            Lock.LockShared(Text);
            ++ReadersIn;
            (void)L->try_acquire_for(Bound);
            Lock.UnlockShared();
        };
    };
    TWorker R1(Reader("reader 1", Leave1));
    TWorker R2(Reader("reader 2", Leave2));
    EXPECT_TRUE(WaitFor([&] { return ReadersIn == 2; })); // both hold it at the same time
    const std::string Owner = Lock.GetOwnerText() ? Lock.GetOwnerText() : "";
    EXPECT_TRUE(Owner == "reader 1" || Owner == "reader 2") << Owner;

    TWorker Writer([&] {
        Lock.LockExclusive("writer");
        WriterIn = true;
        Lock.UnlockExclusive();
    });
    EXPECT_TRUE(WaitFor([&] { return Writer.Sleeps() || WriterIn; }));
    EXPECT_FALSE(WriterIn);
    Leave1.release();
    EXPECT_TRUE(R1.Finished());
    EXPECT_FALSE(WriterIn); // the second reader still holds it
    Leave2.release();
    EXPECT_TRUE(R2.Finished());
    EXPECT_TRUE(Writer.Finished());
    EXPECT_TRUE(WriterIn);
    EXPECT_EQ(Lock.GetOwnerText(), nullptr);
}

TEST(SRWLock, ANewReaderGetsInWhileAWriterWaits) {
    TSRWLock Lock;
    std::atomic<bool> WriterIn{false};
    Lock.LockShared("first reader");
    TWorker Writer([&] {
        Lock.LockExclusive("writer");
        WriterIn = true;
        Lock.UnlockExclusive();
    });
    EXPECT_TRUE(WaitFor([&] { return Writer.Sleeps() || WriterIn; }));
    EXPECT_FALSE(WriterIn);

    std::atomic<bool> SecondReaderIn{false};
    TWorker SecondReader([&] {
        Lock.LockShared("second reader");
        SecondReaderIn = true;
        Lock.UnlockShared();
    });
    // Only a writer-preferring lock would keep it out until the first reader leaves.
    EXPECT_TRUE(WaitFor([&] { return SecondReaderIn || SecondReader.Sleeps(); }));
    EXPECT_TRUE(SecondReaderIn);
    EXPECT_FALSE(WriterIn);
    Lock.UnlockShared();
    EXPECT_TRUE(SecondReader.Finished());
    EXPECT_TRUE(Writer.Finished());
    EXPECT_TRUE(WriterIn);
}

TEST(SRWLock, AWriterPreferringLockHoldsNewReadersBackWhileAWriterWaits) {
    TSRWLock Lock(TLockPreference::Writers);
    std::atomic<bool> WriterIn{false}, LateReaderIn{false};
    Lock.LockShared("first reader");
    Lock.UnlockShared();
    Lock.LockShared("first reader");
    TWorker Writer([&] {
        Lock.LockExclusive("writer");
        WriterIn = true;
        Lock.UnlockExclusive();
    });
    EXPECT_TRUE(WaitFor([&] { return Writer.Sleeps() || WriterIn; }));
    EXPECT_FALSE(WriterIn);
    TWorker LateReader([&] {
        Lock.LockShared("late reader");
        LateReaderIn = true;
        Lock.UnlockShared();
    });
    EXPECT_TRUE(WaitFor([&] { return LateReader.Sleeps() || LateReaderIn; }));
    EXPECT_FALSE(LateReaderIn);
    Lock.UnlockShared();
    EXPECT_TRUE(Writer.Finished());
    EXPECT_TRUE(LateReader.Finished());
    EXPECT_TRUE(WriterIn);
    EXPECT_TRUE(LateReaderIn);
    // Free again, in its mode: taken and given back both ways.
    Lock.LockExclusive("afterwards");
    Lock.UnlockExclusive();
    Lock.LockShared("afterwards");
    Lock.UnlockShared();
}

TEST(ReaderSlotLock, ReadersShareAWaitingWriterHoldsNewReadersBackAndGetsInWhenTheyLeave) {
    TReaderSlotLock Lock;
    std::atomic<int> ReadersIn{0};
    std::atomic<bool> WriterIn{false}, LateReaderIn{false};
    std::binary_semaphore Leave{0};
    TWorker Reader([&] {
        Lock.LockShared("reader");
        ++ReadersIn;
        (void)Leave.try_acquire_for(Bound);
        Lock.UnlockShared();
    });
    Lock.LockShared("test thread");
    EXPECT_TRUE(WaitFor([&] { return ReadersIn == 1; })); // both hold it at the same time
    TWorker Writer([&] {
        Lock.LockExclusive("writer");
        WriterIn = true;
        Lock.UnlockExclusive();
    });
    EXPECT_TRUE(WaitFor([&] { return Writer.Sleeps() || WriterIn; }));
    EXPECT_FALSE(WriterIn);
    // Writer-preferring: a reader that comes while the writer waits waits behind it.
    TWorker LateReader([&] {
        Lock.LockShared("late reader");
        LateReaderIn = true;
        Lock.UnlockShared();
    });
    EXPECT_TRUE(WaitFor([&] { return LateReader.Sleeps() || LateReaderIn; }));
    EXPECT_FALSE(LateReaderIn);
    Lock.UnlockShared();
    EXPECT_FALSE(WriterIn); // the other reader still holds it
    Leave.release();
    EXPECT_TRUE(Reader.Finished());
    EXPECT_TRUE(Writer.Finished());
    EXPECT_TRUE(LateReader.Finished());
    EXPECT_TRUE(WriterIn);
    EXPECT_TRUE(LateReaderIn);
}

#ifdef VAQ_LOCK_CHECKS

void Take(TSRWLock& Lock, bool Exclusive, const char* Text) {
    if (Exclusive)
        Lock.LockExclusive(Text);
    else
        Lock.LockShared(Text);
}

void Release(TSRWLock& Lock, bool Exclusive) {
    if (Exclusive)
        Lock.UnlockExclusive();
    else
        Lock.UnlockShared();
}

// Runs a body that takes locks again on its own thread, so a check that misses fails instead of hanging.
void OnBoundedThread(std::function<void()> Body) {
    TWorker Worker(std::move(Body));
    EXPECT_TRUE(Worker.Finished());
}

TEST(SRWLockChecks, TakingAHeldLockAgainOnTheSameThreadThrowsWithBothTexts) {
    OnBoundedThread([] {
        struct TCase {
            bool HeldExclusive;
            bool RequestExclusive;
            bool Throws;
        };
        const TCase Cases[] = {
            {false, false, false}, // shared re-entry is safe on a reader-preferring lock
            {false, true, true},   // no upgrade
            {true, false, true},
            {true, true, true},
        };
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.HeldExclusive ? "held exclusive" : "held shared") +
                         (Case.RequestExclusive ? ", asked exclusive" : ", asked shared"));
            TSRWLock Lock;
            Take(Lock, Case.HeldExclusive, "TOuter::Walk");
            if (Case.Throws) {
                try {
                    Take(Lock, Case.RequestExclusive, "TInner::Change");
                    ADD_FAILURE() << "no exception";
                    Release(Lock, Case.RequestExclusive);
                } catch (const ELockRecursion& E) {
                    const std::string Message = E.what();
                    EXPECT_NE(Message.find("TOuter::Walk"), std::string::npos) << Message;
                    EXPECT_NE(Message.find("TInner::Change"), std::string::npos) << Message;
                }
            } else {
                Take(Lock, Case.RequestExclusive, "TInner::Change");
                Release(Lock, Case.RequestExclusive);
            }
            EXPECT_STREQ(Lock.GetOwnerText(), Case.Throws ? "TOuter::Walk" : nullptr);
            Release(Lock, Case.HeldExclusive);
            // Every record is gone again: the thread may now take the lock exclusive.
            EXPECT_NO_THROW(Take(Lock, true, "afterwards"));
            Release(Lock, true);
        }
    });
}

TEST(SRWLockChecks, AWriterPreferringLockAlsoRefusesASecondSharedHoldOfTheSameThread) {
    OnBoundedThread([] {
        TSRWLock Lock(TLockPreference::Writers);
        Lock.LockShared("TOuter::Walk");
        EXPECT_THROW(Lock.LockShared("TInner::Walk"), ELockRecursion);
        EXPECT_THROW(Lock.LockExclusive("TInner::Change"), ELockRecursion);
        Lock.UnlockShared();
        EXPECT_NO_THROW(Lock.LockExclusive("afterwards"));
        Lock.UnlockExclusive();
    });
}

TEST(SRWLockChecks, TheReaderSlotLockRefusesAnUpgradeAndASharedRequestUnderItsWriter) {
    OnBoundedThread([] {
        TReaderSlotLock Lock;
        for (const bool HeldExclusive : {false, true}) {
            SCOPED_TRACE(HeldExclusive ? "held exclusive" : "held shared");
            if (HeldExclusive)
                Lock.LockExclusive("TOuter::Change");
            else
                Lock.LockShared("TOuter::Walk");
            EXPECT_THROW(Lock.LockExclusive("TInner::Change"), ELockRecursion);
            if (HeldExclusive) {
                EXPECT_THROW(Lock.LockShared("TInner::Walk"), ELockRecursion);
                Lock.UnlockExclusive();
            } else {
                Lock.UnlockShared();
            }
            // Every record is gone again: the thread may now take the lock exclusive.
            EXPECT_NO_THROW(Lock.LockExclusive("afterwards"));
            Lock.UnlockExclusive();
        }
    });
}

TEST(SRWLockChecks, AGuardThatWouldDeadLockThrowsAndTheOuterGuardStillReleases) {
    OnBoundedThread([] {
        TSRWLock Lock;
        {
            TBAutoLock Outer(&Lock, 0, "outer");
            EXPECT_THROW(TBAutoLock Inner(&Lock, 1, "inner"), ELockRecursion);
            EXPECT_STREQ(Lock.GetOwnerText(), "outer");
        }
        EXPECT_EQ(Lock.GetOwnerText(), nullptr);
        TWorker Other([&] { TBAutoLock Guard(&Lock, 1, "other thread"); });
        EXPECT_TRUE(Other.Finished());
    });
}

TEST(SRWLockChecks, ManyHeldLocksReleasedOutOfOrderLeaveNoStaleRecords) {
    OnBoundedThread([] {
        // More holds than the per-thread table records, released in an order unlike the order of taking.
        std::vector<TSRWLock> Locks(100);
        for (TSRWLock& Lock : Locks)
            Lock.LockExclusive("many");
        EXPECT_THROW(Locks[0].LockShared("again"), ELockRecursion);
        for (std::size_t i = 0; i < Locks.size(); i += 2)
            Locks[i].UnlockExclusive();
        for (std::size_t i = Locks.size() - 1; i < Locks.size(); i -= 2)
            Locks[i].UnlockExclusive();

        // No lock counts as held any more, and the check works again.
        for (TSRWLock& Lock : Locks) {
            EXPECT_NO_THROW(Lock.LockExclusive("each"));
            Lock.UnlockExclusive();
        }
        Locks[7].LockShared("held");
        EXPECT_THROW(Locks[7].LockExclusive("again"), ELockRecursion);
        Locks[7].UnlockShared();
    });
}

#endif // VAQ_LOCK_CHECKS

// ---- mutual exclusion under load ----

TEST(Locks, WritersExcludeEveryoneUnderLoad) {
    struct TCase {
        const char* Name;
        bool SharedExcludes; // the re-entrant lock has no shared mode
        int Threads;         // more threads than the reader-slot lock has slots, so some share one
    };
    constexpr int Iterations = 3000;
    for (const TCase& Case :
         {TCase{"slim lock", false, 4}, TCase{"word lock", false, 4}, TCase{"reader-slot lock", false, 11},
          TCase{"re-entrant lock", true, 4}, TCase{"re-entrant locks sharing one record", true, 4}}) {
        SCOPED_TRACE(Case.Name);
        const int Threads = Case.Threads;
        TSRWLock Slim;
        TWordLock Word;
        TReaderSlotLock Slots;
        TVAQSyncObject Owner(nullptr, 0);
        TVAQSyncObject Sharer(&Owner, 2);
        auto LockOf = [&](int Thread) -> IVAQSyncObject* {
            if (!Case.SharedExcludes) {
                const std::string Name = Case.Name;
                if (Name == "slim lock")
                    return &Slim;
                return Name == "word lock" ? static_cast<IVAQSyncObject*>(&Word) : &Slots;
            }
            if (std::string(Case.Name).find("sharing") != std::string::npos && Thread % 2 == 1)
                return &Sharer;
            return &Owner;
        };

        long Counter = 0; // plain: a race here is also reported by ThreadSanitizer
        std::atomic<int> WritersInside{0}, ReadersInside{0}, Violations{0};
        long Expected = 0;
        std::vector<std::unique_ptr<TWorker>> Workers;
        for (int t = 0; t < Threads; ++t) {
            for (int i = 0; i < Iterations; ++i)
                if (i % 3 == 0 || Case.SharedExcludes)
                    ++Expected;
            Workers.push_back(std::make_unique<TWorker>([&, t] {
                IVAQSyncObject* Lock = LockOf(t);
                for (int i = 0; i < Iterations; ++i) {
                    const bool Exclusive = i % 3 == 0;
                    TBAutoLock Guard(Lock, Exclusive, "load");
                    if (Exclusive || Case.SharedExcludes) {
                        if (WritersInside.fetch_add(1) != 0 || ReadersInside.load() != 0)
                            ++Violations;
                        ++Counter;
                        WritersInside.fetch_sub(1);
                    } else {
                        ReadersInside.fetch_add(1);
                        if (WritersInside.load() != 0)
                            ++Violations;
                        ReadersInside.fetch_sub(1);
                    }
                }
            }));
        }
        for (auto& Worker : Workers)
            EXPECT_TRUE(Worker->Finished());
        Workers.clear();
        EXPECT_EQ(Violations, 0);
        EXPECT_EQ(Counter, Expected);
    }
}

// ---- TStripedLockGuard ----

// Addresses inside one block: Count of them that map to one word and one that maps to another.
struct TStripeObjects {
    std::vector<const void*> Same;
    const void* Other = nullptr;
};

TStripeObjects ObjectsOnOneStripe(const char* Block, std::size_t Size, std::size_t Count) {
    TStripeObjects Found;
    const std::size_t Stripe = TStripedLockGuard::StripeOf(Block);
    for (std::size_t i = 0; i < Size; i += 8) {
        if (TStripedLockGuard::StripeOf(Block + i) == Stripe) {
            if (Found.Same.size() < Count)
                Found.Same.push_back(Block + i);
        } else if (Found.Other == nullptr) {
            Found.Other = Block + i;
        }
    }
    return Found;
}

TEST(StripedLock, AThreadTakesItsWordOnceAndOthersWaitUntilTheOuterGuardEnds) {
    static char Block[8192];
    const TStripeObjects Objects = ObjectsOnOneStripe(Block, sizeof(Block), 2);
    ASSERT_EQ(Objects.Same.size(), 2u);
    ASSERT_NE(Objects.Other, nullptr);
    const void* A = Objects.Same[0];
    const void* B = Objects.Same[1];

    std::atomic<bool> WaiterIn{false};
    std::unique_ptr<TWorker> Waiter;
    {
        TStripedLockGuard Outer(A, "outer");
        {
            // Another object on the same word, and the same object again: neither waits.
            TStripedLockGuard SameWord(B, "same word");
            TStripedLockGuard SameObject(A, "same object");
        }
        // The inner guards released nothing: another thread still waits for the word.
        Waiter = std::make_unique<TWorker>([&] {
            TStripedLockGuard Guard(B, "waiter");
            WaiterIn = true;
        });
        EXPECT_TRUE(WaitFor([&] { return Waiter->Sleeps(); }));
        EXPECT_FALSE(WaiterIn);
        // A word of its own is free meanwhile.
        TWorker OtherWord([&] { TStripedLockGuard Guard(Objects.Other, "other word"); });
        EXPECT_TRUE(OtherWord.Finished());
    }
    EXPECT_TRUE(Waiter->Finished());
    EXPECT_TRUE(WaiterIn);
}

TEST(StripedLock, WritersOnObjectsThatShareAWordExcludeEachOther) {
    static char Block[16384];
    const TStripeObjects Objects = ObjectsOnOneStripe(Block, sizeof(Block), 4);
    ASSERT_EQ(Objects.Same.size(), 4u);
    constexpr int Threads = 4;
    constexpr int Iterations = 5000;
    long Counter = 0; // plain: a race here is also reported by ThreadSanitizer
    std::atomic<int> Inside{0}, Violations{0};
    std::vector<std::unique_ptr<TWorker>> Workers;
    for (int t = 0; t < Threads; ++t)
        Workers.push_back(std::make_unique<TWorker>([&, t] {
            for (int i = 0; i < Iterations; ++i) {
                TStripedLockGuard Guard(Objects.Same[(t + i) % Objects.Same.size()], "load");
                // Every third hold also takes a second object of the word, as a nested writer would.
                std::optional<TStripedLockGuard> Nested;
                if (i % 3 == 0)
                    Nested.emplace(Objects.Same[(t + i + 1) % Objects.Same.size()], "nested");
                if (Inside.fetch_add(1) != 0)
                    ++Violations;
                ++Counter;
                Inside.fetch_sub(1);
            }
        }));
    for (auto& Worker : Workers)
        EXPECT_TRUE(Worker->Finished());
    Workers.clear();
    EXPECT_EQ(Violations, 0);
    EXPECT_EQ(Counter, long{Threads} * Iterations);
}

// ---- TVAQSyncObject ----

TEST(VAQSyncObject, ReentrantOnItsThreadAndExclusiveAcrossThreads) {
    TVAQSyncObject Lock(nullptr, 0);
    TSyncObjData* Data = Lock.GetSyncData();
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->Owner, &Lock);

    Lock.LockShared("outer");
    Lock.LockShared("inner"); // the holding thread gets in again without waiting
    EXPECT_STREQ(Data->OwnerText.load(), "inner");
    Lock.UnlockShared();
    EXPECT_EQ(Data->OwnerText.load(), nullptr); // cleared although the outer level is still held
    EXPECT_FALSE(RecordIsFree(Data));

    std::atomic<bool> OtherIn{false};
    TWorker Other([&] {
        Lock.LockShared("other thread"); // a shared request excludes too
        OtherIn = true;
        Lock.UnlockShared();
    });
    EXPECT_TRUE(WaitFor([&] { return Other.Sleeps() || OtherIn; }));
    EXPECT_FALSE(OtherIn);
    Lock.UnlockShared();
    EXPECT_TRUE(Other.Finished());
    EXPECT_TRUE(OtherIn);
    EXPECT_TRUE(RecordIsFree(Data));
}

TEST(VAQSyncObject, FlagsChooseNoLockASharedRecordOrAnOwnOne) {
    TVAQSyncObject Other(nullptr, 0);
    TSRWLock Slim;
    struct TCase {
        const char* Name;
        IVAQSyncObject* From;
        int Flags;
        enum { None, Shared, Own } Result;
    };
    const TCase Cases[] = {
        {"flags 1", &Other, 1, TCase::None},
        {"flags 3: no lock wins", &Other, 3, TCase::None},
        {"flags 2 with a re-entrant lock", &Other, 2, TCase::Shared},
        {"flags 2 with a slim lock", &Slim, 2, TCase::Own},
        {"flags 2 without another lock", nullptr, 2, TCase::Own},
        {"flags 0 with another lock", &Other, 0, TCase::Own},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TVAQSyncObject Lock(Case.From, Case.Flags);
        TSyncObjData* Data = Lock.GetSyncData();
        switch (Case.Result) {
        case TCase::None:
            EXPECT_EQ(Data, nullptr);
            break;
        case TCase::Shared:
            EXPECT_EQ(Data, Other.GetSyncData());
            break;
        case TCase::Own:
            ASSERT_NE(Data, nullptr);
            EXPECT_NE(Data, Other.GetSyncData());
            EXPECT_EQ(Data->Owner, &Lock);
            break;
        }
    }
}

TEST(VAQSyncObject, WithoutLockNeverBlocks) {
    TVAQSyncObject Lock(nullptr, 1);
    Lock.LockExclusive("main");
    TWorker Other([&] {
        TBAutoLock Guard(&Lock, 1, "other");
        Lock.LockShared("other again");
        Lock.UnlockShared();
    });
    EXPECT_TRUE(Other.Finished());
    Lock.UnlockExclusive();
}

TEST(VAQSyncObject, SharerExcludesHoldersOfTheOwnerAndLeavesTheRecordAsItWas) {
    TVAQSyncObject Owner(nullptr, 0);
    TSyncObjData* Data = Owner.GetSyncData();
    {
        TVAQSyncObject Sharer(&Owner, 2);
        Owner.LockExclusive("owner side");
        Sharer.LockExclusive("sharer side"); // same record, same thread: re-entry
        EXPECT_STREQ(Data->OwnerText.load(), "sharer side");
        Sharer.UnlockExclusive();
        EXPECT_FALSE(RecordIsFree(Data));

        std::atomic<bool> OtherIn{false};
        TWorker Other([&] {
            TBAutoLock Guard(&Sharer, 0, "other thread");
            OtherIn = true;
        });
        EXPECT_TRUE(WaitFor([&] { return Other.Sleeps() || OtherIn; }));
        EXPECT_FALSE(OtherIn);
        Owner.UnlockExclusive();
        EXPECT_TRUE(Other.Finished());
        EXPECT_TRUE(OtherIn);

        // A sharer destroyed while the record is held leaves it held and does not free it.
        Owner.LockExclusive("held over the sharer's end");
    }
    EXPECT_FALSE(RecordIsFree(Data));
    EXPECT_STREQ(Data->OwnerText.load(), "held over the sharer's end");
    Owner.UnlockExclusive();
    EXPECT_TRUE(RecordIsFree(Data));
}

TEST(VAQSyncObject, DestroyingTheOwnerWaitsForTheCurrentHolder) {
    auto* Lock = new TVAQSyncObject(nullptr, 0);
    std::binary_semaphore Held{0}, Leave{0};
    std::atomic<bool> Destroyed{false};
    TWorker Holder([&] {
        Lock->LockExclusive("holder");
        Held.release();
        (void)Leave.try_acquire_for(Bound);
        Lock->UnlockExclusive(); // the record must still exist here
    });
    ASSERT_TRUE(Held.try_acquire_for(Bound));
    TWorker Destroyer([&] {
        delete Lock;
        Destroyed = true;
    });
    EXPECT_TRUE(WaitFor([&] { return Destroyer.Sleeps() || Destroyed; }));
    EXPECT_FALSE(Destroyed);
    Leave.release();
    EXPECT_TRUE(Holder.Finished());
    EXPECT_TRUE(Destroyer.Finished());
    EXPECT_TRUE(Destroyed);
}

// ---- TBAutoLock ----

// Records every call a guard makes, with the text pointer it passes.
class TRecordingLock : public IVAQSyncObject {
public:
    struct TCall {
        std::string Op;
        const char* Text;
    };
    std::vector<TCall> Calls;

    void LockShared(const char* Text) override { Calls.push_back({"LockShared", Text}); }
    void UnlockShared() override { Calls.push_back({"UnlockShared", nullptr}); }
    void LockExclusive(const char* Text) override { Calls.push_back({"LockExclusive", Text}); }
    void UnlockExclusive() override { Calls.push_back({"UnlockExclusive", nullptr}); }
    TSyncObjData* GetSyncData() override { return nullptr; }
};

TEST(BAutoLock, LocksAtConstructionAndUnlocksInTheSameModeAtDestruction) {
    static const char Caller[] = "TCaller::Run line: 12";
    enum TForm { WithText, NoDebug, NoText };
    struct TCase {
        TForm Form;
        int Flag;
        bool Exclusive;
        const char* ExpectedText; // null: expect a null pointer
    };
    const TCase Cases[] = {
        {WithText, 1, true, Caller},     {WithText, 0, false, Caller},  {WithText, 2, true, Caller},
        {WithText, 255, true, Caller},   {WithText, 256, true, Caller}, {NoDebug, 1, true, "no debug"},
        {NoDebug, 0, false, "no debug"}, {NoText, 1, true, nullptr},    {NoText, 0, false, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "form " << Case.Form << ", flag " << Case.Flag);
        TRecordingLock Lock;
        {
            std::unique_ptr<TBAutoLock> Guard;
            switch (Case.Form) {
            case WithText:
                Guard = std::make_unique<TBAutoLock>(&Lock, Case.Flag, Caller);
                break;
            case NoDebug:
                Guard = std::make_unique<TBAutoLock>(&Lock, Case.Flag);
                break;
            case NoText:
                Guard = std::make_unique<TBAutoLock>(&Lock, Case.Flag, TBAutoLock::NoText);
                break;
            }
            ASSERT_EQ(Lock.Calls.size(), 1u); // locked at once
            EXPECT_EQ(Lock.Calls[0].Op, Case.Exclusive ? "LockExclusive" : "LockShared");
            if (Case.Form == WithText)
                EXPECT_EQ(Lock.Calls[0].Text, Caller); // the caller's pointer, not a copy
            else
                EXPECT_STREQ(Lock.Calls[0].Text, Case.ExpectedText);
        }
        ASSERT_EQ(Lock.Calls.size(), 2u);
        EXPECT_EQ(Lock.Calls[1].Op, Case.Exclusive ? "UnlockExclusive" : "UnlockShared");
    }
}

TEST(BAutoLock, ReleasesWhenAnExceptionPassesAndANullLockDoesNothing) {
    TRecordingLock Lock;
    try {
        TBAutoLock Guard(&Lock, 0, "throwing scope");
        throw std::runtime_error("passes");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(Lock.Calls.size(), 2u);
    EXPECT_EQ(Lock.Calls[1].Op, "UnlockShared");

    for (int Flag : {0, 1}) {
        TBAutoLock A(nullptr, Flag, "nothing");
        TBAutoLock B(nullptr, Flag);
        TBAutoLock C(nullptr, Flag, TBAutoLock::NoText);
    }
}

} // namespace

} // namespace synctests
