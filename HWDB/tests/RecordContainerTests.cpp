// Tests of the containers that function blocks and parts make when first asked for: streams, reading and several
// threads.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "Platform/Streams.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace recordcontainertests {

using namespace hwdbtest;

namespace {

// Every container id of a function block, in stream order.
constexpr uint32_t BlockContainers[] = {hfcSubPart,     hfcKeyInfo,     hfcDisplayInfo,  hfcEncoderInfo,
                                        hfcAutoConnect, hfcComponent,   hfcInterface,    hfcResource,
                                        hfcRules,       hfcConsts,      hfcSignal,       hfcLogic,
                                        hfcKeyValue,    hfcRelatedPart, hfcRoutingTable, hfcMessage};

std::string Binary32(Bo_ns::IBlockObject& Record) {
    Platform::TMemoryStream Stream;
    Bo_ns::TBinaryFilter32 Writer(&Stream, Bo_ns::bffKeepWriteTime, &Bo_ns::HWInfoFileVersion);
    EXPECT_LE(Writer.Write(u"BO", &Record), 0);
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

// A block with keys, a constant and a resource; every other container is left alone.
void Fill(THWFctBlock& Block) {
    Block.SetID(1, Bo_ns::sidNotify);
    Block.SetName(u"Strip");
    Block.SetConstValue(u"MAX", 8);
    Block.SetResourceValue(u"DSP", 2);
    for (uint32_t ID = 1; ID <= 3; ++ID) {
        auto* Key = dynamic_cast<THWKeyInfo*>(Block.GetContainer(hfcKeyInfo)->Add(Bo_ns::InvalidIndex));
        Key->SetID(ID, Bo_ns::sidNotify);
        Key->SetPropValue(u"DefaultText", UnicodeString(u"KEY"));
    }
}

// A part with one such block besides its default block; views, properties and patches left alone.
void Fill(THWPartInfo& Part) {
    Part.SetID(7, Bo_ns::sidNotify);
    Part.SetTypeID(7);
    Part.SetName(u"Fader");
    Part.CreateDefaultMode();
    Part.GetDefaultFctBlock(0);
    auto* Block = dynamic_cast<THWFctBlock*>(Part.GetFctBlocks()->Add(Bo_ns::InvalidIndex));
    Fill(*Block);
}

} // namespace

TEST_F(TDataCoreTest, NeverMadeContainersStreamExactlyAsEmptyOnes) {
    THWFctBlock Lazy(nullptr);
    THWFctBlock Made(nullptr);
    Fill(Lazy);
    Fill(Made);
    for (uint32_t ID : BlockContainers)
        ASSERT_NE(Made.GetContainer(ID), nullptr);
    EXPECT_EQ(Lazy.FindContainer(hfcSignal), nullptr);
    EXPECT_EQ(Binary32(Lazy), Binary32(Made));
    EXPECT_EQ(Lazy.GetDebugText(&Bo_ns::HWInfoFileVersion), Made.GetDebugText(&Bo_ns::HWInfoFileVersion));

    THWPartInfo LazyPart(nullptr);
    THWPartInfo MadePart(nullptr);
    Fill(LazyPart);
    Fill(MadePart);
    MadePart.GetViews();
    MadePart.GetProperties();
    MadePart.GetPatches();
    EXPECT_EQ(Binary32(LazyPart), Binary32(MadePart));
    EXPECT_EQ(LazyPart.GetDebugText(&Bo_ns::HWInfoFileVersion), MadePart.GetDebugText(&Bo_ns::HWInfoFileVersion));
}

TEST_F(TDataCoreTest, ReadingMakesOnlyTheContainersWhoseBlocksCome) {
    THWPartInfo Source(nullptr);
    Fill(Source);
    auto* Patch = dynamic_cast<THWPatch*>(Source.GetPatches()->Add(Bo_ns::InvalidIndex));
    Patch->SetID(3, Bo_ns::sidNotify);
    const std::string Bytes = Binary32(Source);

    THWPartInfo Copy(nullptr);
    ASSERT_LE(RoundTrip(Source, Copy), 0);
    auto* Block = dynamic_cast<THWFctBlock*>(Copy.GetFctBlocks()->GetByIDFast(1));
    ASSERT_NE(Block, nullptr);
    ASSERT_NE(Block->FindContainer(hfcKeyInfo), nullptr);
    EXPECT_EQ(Block->FindContainer(hfcKeyInfo)->Size(), 3u);
    EXPECT_EQ(Block->GetConst(u"MAX").Value, 8);
    for (uint32_t ID : {hfcSubPart, hfcSignal, hfcLogic, hfcAutoConnect, hfcKeyValue, hfcMessage})
        EXPECT_EQ(Block->FindContainer(ID), nullptr) << ID;
    EXPECT_EQ(Copy.GetPatches()->Size(), 1u);
    EXPECT_EQ(Copy.GetView(1), nullptr);
    EXPECT_EQ(Binary32(Copy), Bytes);

    // Containers made beforehand, empty or not, are read into as before.
    THWPartInfo Prepared(nullptr);
    Fill(Prepared);
    auto* Target = dynamic_cast<THWFctBlock*>(Prepared.GetFctBlocks()->GetByIDFast(1));
    for (uint32_t ID : BlockContainers)
        Target->GetContainer(ID);
    ASSERT_LE(RoundTrip(Source, Prepared), 0);
    EXPECT_EQ(Binary32(Prepared), Bytes);

    // The values-only stream and the passes that clear for deletion make nothing.
    THWFctBlock ValuesOnly(nullptr);
    ASSERT_LE(RoundTrip(*Block, ValuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(ValuesOnly.FindContainer(hfcKeyInfo), nullptr);
    THWFctBlock Deleted(nullptr);
    Fill(Deleted);
    Bo_ns::ClearForDeletion(&Deleted);
    EXPECT_EQ(Deleted.FindContainer(hfcSignal), nullptr);
}

TEST_F(TDataCoreTest, ThreadsAskingForTheSameContainersGetOneEach) {
    vaqtest::TWatchdog Watchdog;
    constexpr int Threads = 8;
    THWFctBlock Block(nullptr);
    std::atomic<int> Ready{0};
    std::vector<std::vector<THWDBObjectVector*>> Seen(Threads);
    std::vector<std::thread> Workers;
    for (int T = 0; T < Threads; ++T) {
        Workers.emplace_back([&, T] {
            Ready.fetch_add(1);
            while (Ready.load() < Threads)
                std::this_thread::yield();
            // Half of the threads ask from the other end, so that both paths meet.
            for (size_t I = 0; I < std::size(BlockContainers); ++I) {
                const size_t At = T % 2 == 0 ? I : std::size(BlockContainers) - 1 - I;
                THWDBObjectVector* Container = Block.GetContainer(BlockContainers[At]);
                if (Container->Size() != 0)
                    Container = nullptr;
                Seen[T].push_back(Container);
            }
            if (T % 2 != 0)
                std::reverse(Seen[T].begin(), Seen[T].end());
        });
    }
    for (auto& W : Workers)
        W.join();
    for (size_t I = 0; I < std::size(BlockContainers); ++I) {
        THWDBObjectVector* Made = Block.FindContainer(BlockContainers[I]);
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->GetID(), BlockContainers[I]);
        EXPECT_EQ(Block.GetChildByID(BlockContainers[I]), Made);
        for (int T = 0; T < Threads; ++T)
            EXPECT_EQ(Seen[T][I], Made) << T << " " << I;
    }
}

} // namespace recordcontainertests
