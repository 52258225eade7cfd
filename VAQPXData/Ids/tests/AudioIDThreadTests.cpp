// Audio ids on worker threads: reattaching many ids while sibling providers run their after-load registration.
#include "AudioIDTestSupport.h"
#include "TestSupport/TestWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace audioidthreadtests {

namespace {

using namespace audioidtest;

class AudioIDThreads : public PXTest {
protected:
    void TearDown() override {
        Desk.reset();
        Project.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TAudioProject> Project;
    std::unique_ptr<TAudioDevice> Desk;
};

TEST_F(AudioIDThreads, ReattachWhileSiblingsRegisterAfterLoading) {
    vaqtest::TWatchdog Watchdog;
    Project = std::make_unique<TAudioProject>();
    Desk = std::make_unique<TAudioDevice>(Project.get(), 3);
    // The ids refer to stable ranges; the siblings are read below a parent that has no register of
    // children yet, as after reading a file.
    auto* Stable = Desk->Make<TSignalOwner>(20);
    std::vector<TAudioIDProvider*> Ranges;
    for (uint32_t Index = 0; Index < 50; ++Index)
        Ranges.push_back(Stable->Add(TAudioIDCreationInfo(2, 1, 2, false), Desk.get()));
    TAudioIDProvider* Parent = Desk->Make<TSignalOwner>(21)->Add(TAudioIDCreationInfo(63, 3, 256, false), Desk.get());
    ASSERT_EQ(Parent->GetSubRegister(), nullptr);
    auto* Holder = Desk->Make<TRangeOwner>(22);
    Holder->Range = Parent;
    constexpr uint32_t SiblingCount = 128;
    std::vector<TAudioIDProvider*> Siblings;
    for (uint32_t Index = 0; Index < SiblingCount; ++Index) {
        auto* Sibling = new TAudioIDProvider(Holder->Providers, nullptr, Index + 1);
        Holder->Providers->InsertElem(InvalidIndex, Sibling, false);
        LoadRecords(Sibling, 0x03000000 | (Parent->GetAddr() + 2 * Index), (63u << 16) | 1);
        Siblings.push_back(Sibling);
    }

    constexpr size_t IDCount = 50000;
    std::vector<std::unique_ptr<TAudioID>> IDs;
    IDs.reserve(IDCount);
    for (size_t Index = 0; Index < IDCount; ++Index) {
        TAudioIDProvider* Range = Ranges[Index % Ranges.size()];
        IDs.push_back(std::make_unique<TAudioID>(Project.get(), Range->GetAudioID(Index % 2)->GetValue()));
    }

    constexpr size_t Workers = 8;
    std::atomic<size_t> NextSibling{0};
    std::vector<std::thread> Threads;
    for (size_t Worker = 0; Worker < Workers; ++Worker)
        Threads.emplace_back([&, Worker] {
            const size_t Chunk = IDCount / Workers + 1;
            for (size_t Index = Worker * Chunk; Index < std::min(IDCount, (Worker + 1) * Chunk); ++Index) {
                IDs[Index]->Reattach(nullptr, 0);
                if (Index % 256 == 0)
                    if (size_t Next = NextSibling.fetch_add(1); Next < SiblingCount)
                        Siblings[Next]->DoAfterLoading(nullptr);
            }
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    for (size_t Next = NextSibling.load(); Next < SiblingCount; ++Next)
        Siblings[Next]->DoAfterLoading(nullptr);

    // One register of children holds every sibling; every id found its range again.
    ASSERT_NE(Parent->GetSubRegister(), nullptr);
    EXPECT_EQ(Parent->GetChildCount(), SiblingCount);
    size_t Typed = 0;
    for (const auto& ID : IDs)
        Typed += ID->GetType() == 2 && ID->GetFormat() == 1 ? 1 : 0;
    EXPECT_EQ(Typed, IDCount);
    EXPECT_EQ(Desk->Register.FindProviderOf(0x03000000 | (Parent->GetAddr() + 2)), Siblings[1]);
    IDs.clear();
}

TEST_F(AudioIDThreads, TheAfterLoadRefreshLeavesARangesOwnIdsToTheRangeWhileOthersAskForThem) {
    vaqtest::TWatchdog Watchdog;
    Project = std::make_unique<TAudioProject>();
    // Not a console: a range's own ids hold only the device id, so a refresh that searched the device's
    // register for them would find another range.
    Desk = std::make_unique<TAudioDevice>(Project.get(), 3, 1);
    auto* Owner = Desk->Make<TSignalOwner>(20);
    std::vector<TAudioIDProvider*> Ranges;
    std::vector<TAudioID*> Own;
    for (uint32_t Index = 0; Index < 64; ++Index) {
        Ranges.push_back(Owner->Add(TAudioIDCreationInfo(2, 1, 2, false), Desk.get()));
        Own.push_back(Ranges.back()->GetAudioID(0));
        Own.push_back(Ranges.back()->GetAudioID(1));
    }
    std::vector<std::unique_ptr<TAudioID>> References;
    for (size_t Index = 0; Index < 2000; ++Index)
        References.push_back(std::make_unique<TAudioID>(Project.get(), Ranges[Index % Ranges.size()]->GetAddrRecord() +
                                                                           static_cast<uint32_t>(Index / 64 % 2)));
    std::vector<Bo_ns::IRegisteredValue*> Registered(Project->AudioIDs.begin(), Project->AudioIDs.end());

    // The project's refresh after loading runs over its register (the ranges' own ids included) on
    // workers, while other threads ask the ranges for their ids.
    auto RefreshAll = [&](size_t First, size_t Step) {
        for (size_t Index = First; Index < Registered.size(); Index += Step)
            if (auto* ID = dynamic_cast<IAudioID*>(Registered[Index]))
                ID->RefreshAudioID();
    };
    constexpr size_t Workers = 4;
    std::atomic<size_t> Wrong{0};
    std::vector<std::thread> Threads;
    for (size_t Worker = 0; Worker < Workers; ++Worker) {
        Threads.emplace_back([&, Worker] {
            for (int Round = 0; Round < 4; ++Round)
                RefreshAll(Worker, Workers);
        });
        Threads.emplace_back([&, Worker] {
            for (int Round = 0; Round < 40; ++Round)
                for (size_t Index = Worker; Index < Ranges.size(); Index += Workers) {
                    TAudioID* ID = Ranges[Index]->GetAudioID(Round % 2);
                    if (ID == nullptr || ID->GetCachedProviderAddr() != Ranges[Index]->GetAddrRecord())
                        Wrong.fetch_add(1);
                }
        });
    }
    for (std::thread& Thread : Threads)
        Thread.join();
    EXPECT_EQ(Wrong.load(), 0u);

    // Once more on one thread: the ranges' own ids still name their ranges, and are handed out as they were.
    RefreshAll(0, 1);
    for (size_t Index = 0; Index < Own.size(); ++Index) {
        TAudioIDProvider* Range = Ranges[Index / 2];
        EXPECT_EQ(Own[Index]->GetCachedProviderAddr(), Range->GetAddrRecord()) << Index;
        EXPECT_EQ(Range->GetAudioID(static_cast<uint32_t>(Index % 2)), Own[Index]);
        EXPECT_EQ(Own[Index]->GetSourceDeviceKind(), 1);
    }
    // The references found their ranges.
    for (size_t Index = 0; Index < References.size(); ++Index)
        EXPECT_EQ(References[Index]->GetCachedProviderAddr(), Ranges[Index % Ranges.size()]->GetAddrRecord());
    References.clear();
}

} // namespace

} // namespace audioidthreadtests
