// Tests of the element queries of a part: unique elements per id, the cache, the query by name and concurrent first
// queries.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartInfo.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace elementquerytests {

using namespace hwdbtest;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

class TQueryTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        // The duplicate report goes to the warnings of category 0x8000000.
        log.reset();
        log = std::make_unique<vaqtest::TLogCapture>(0x08003107);
        part = dynamic_cast<THWPartInfo*>(AddSet(1)->GetParts()->Add(Bo_ns::InvalidIndex));
        part->SetName(u"Q");
    }
    IBlockObject* AddKey(uint32_t block, uint32_t id) {
        THWFctBlock* fctBlock = block == 0 ? part->GetDefaultFctBlock(0)
                                           : dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->GetByIDFast(block));
        if (fctBlock == nullptr) {
            fctBlock = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->Add(Bo_ns::InvalidIndex));
            fctBlock->SetID(block, Bo_ns::sidNotify);
        }
        IBlockObject* key = fctBlock->GetContainer(hfcKeyInfo)->Add(Bo_ns::InvalidIndex);
        key->SetID(id, Bo_ns::sidNotify);
        return key;
    }
    THWPartInfo* part = nullptr;
};

IBlockObject* ObjectOf(const TListObject& entry) {
    auto* record = entry.GetObject<IHWInfo>();
    return record != nullptr ? record->GetBlockObjectIntf() : nullptr;
}

} // namespace

TEST_F(TQueryTest, UniqueElementsTakeTheFirstBlockAndAreCached) {
    IBlockObject* key0 = AddKey(0, 5);
    IBlockObject* key1 = AddKey(1, 5);
    AddKey(1, 6);

    // Counting only caches nothing.
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0b11, nullptr), 2);
    EXPECT_EQ(part->GetCachedQueryCount(), 0u);

    const size_t before = LogCount(u"not unique");
    TListObject result;
    ASSERT_TRUE(part->GetUniqueElems(hfcKeyInfo, 0b11, result, true));
    auto* list = result.GetObject<TObjectsList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(result.id, 2u);
    EXPECT_EQ(ObjectOf((*list)[0]), key0);
    EXPECT_EQ(LogCount(u"not unique"), before + 1);
    EXPECT_EQ(list->GetName(), u"HWPI_GTUEMS_ID_0x0000000005000003");

    // The same query again hands out the cached list and logs nothing more.
    TListObject again;
    part->GetUniqueElems(hfcKeyInfo, 0b11, again, true);
    EXPECT_EQ(again.GetObject<TObjectsList>(), list);
    EXPECT_EQ(again.id, 2u);
    EXPECT_EQ(LogCount(u"not unique"), before + 1);

    TObjectsList only1;
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0b10, &only1), 2);
    EXPECT_EQ(ObjectOf(only1[0]), key1);

    TListObject found;
    ASSERT_TRUE(part->GetUniqueElement(hfcKeyInfo, 0b11, 5, found));
    EXPECT_EQ(ObjectOf(found), key0);
    EXPECT_FALSE(part->GetUniqueElement(hfcKeyInfo, 0b11, 7, found));
}

TEST_F(TQueryTest, ManyAndExtremeIDsAreEachCountedOnce) {
    // Ids at both ends of the range and enough of them to outgrow the first id table; every
    // block repeats the ids of block 0 and adds some of its own.
    std::vector<uint32_t> ids{0, 1, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x80000000u};
    for (uint32_t id = 2; id < 200; ++id)
        ids.push_back(id * 0x01000193u);
    for (uint32_t block = 0; block < 3; ++block) {
        for (const uint32_t id : ids)
            AddKey(block, id);
        AddKey(block, 0x7000 + block);
    }
    const int32_t expected = static_cast<int32_t>(ids.size()) + 3;
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0b111, nullptr), expected);
    TObjectsList all;
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0b111, &all), expected);
    ASSERT_EQ(all.size(), static_cast<size_t>(expected));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(all[i].id, ids[i]) << i;
    EXPECT_EQ(all[ids.size()].id, 0x7000u);
    EXPECT_EQ(all[ids.size() + 2].id, 0x7002u);
}

TEST_F(TQueryTest, SetsDifferingInHighBlocksAndNamedQueriesKeepTheirOwnEntries) {
    AddKey(0, 1);
    AddKey(24, 2);
    // Bits 24 to 31 do not enter the shown query id but they do enter the cache key.
    TObjectsList low;
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0x00000001, &low), 1);
    TObjectsList withHigh;
    EXPECT_EQ(part->CountUniqueElems(hfcKeyInfo, 0x01000001, &withHigh), 2);

    // A query by name never answers with a list by type, and it replaces what the caller held.
    TObjectsList named;
    named.push_back(TListObject(99, u"stale", 0));
    EXPECT_EQ(part->GetUniqueElems(hfcKeyValue, u"", 0x00000001, &named), 0);
    EXPECT_EQ(named.size(), 0u);
    named.push_back(TListObject(99, u"stale", 0));
    EXPECT_EQ(part->GetUniqueElems(hfcKeyValue, u"", 0x00000001, &named), 0);
    EXPECT_EQ(named.size(), 0u);
}

TEST_F(TQueryTest, ConcurrentFirstQueriesCreateOneEntry) {
    vaqtest::TWatchdog watchdog;
    for (uint32_t id = 1; id <= 64; ++id)
        AddKey(id % 4, id);
    std::vector<TObjectsList*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            TListObject result;
            part->GetUniqueElems(hfcKeyInfo, 0b1111, result, true);
            seen[i] = result.GetObject<TObjectsList>();
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(part->GetCachedQueryCount(), 1u);
    for (auto* list : seen) {
        EXPECT_EQ(list, seen[0]);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 64u);
    }
}

} // namespace elementquerytests
