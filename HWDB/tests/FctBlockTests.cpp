// Tests of the function block record and its resources: resource ids, constants, change messages and the stream.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWResource.h"
#include "Platform/Streams.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace fctblocktests {

using namespace hwdbtest;
using Bo_ns::TObjectsList;

namespace {

THWChangeMessage* AddMessage(THWFctBlock& block, uint32_t version, uint32_t action, uint32_t severity,
                             const UnicodeString& text) {
    auto* message = dynamic_cast<THWChangeMessage*>(block.GetContainer(hfcMessage)->Add(Bo_ns::InvalidIndex));
    message->SetID(version, Bo_ns::sidNotify);
    message->SetPropValue(u"Action", action);
    message->SetPropValue(u"Severity", severity);
    message->SetPropValue(u"Message", text);
    return message;
}

} // namespace

TEST_F(THWDBTest, ResourceIdsCarryTheBlockIdAndCountUp) {
    THWFctBlock block0(nullptr);
    block0.SetResourceValue(u"dsp", 1);
    block0.SetResourceValue(u"dsp", 2);
    auto* resources = block0.GetContainer(hfcResource);
    ASSERT_EQ(resources->Size(), 2u);
    EXPECT_EQ(resources->GetByIndex(0)->GetID(), 0x01000001u);
    EXPECT_EQ(resources->GetByIndex(1)->GetID(), 0x01000002u);
    EXPECT_EQ(dynamic_cast<THWResource*>(resources->GetByIndex(1))->GetPropText(u"Name", nullptr, u""), u"DSP");

    THWFctBlock block3(nullptr);
    block3.SetID(3, Bo_ns::sidNotify);
    EXPECT_EQ(block3.AddResourceRecord(hfcRules)->GetID(), 0x04000001u);

    // A block id of 255 or more no longer fits: the id wraps as stored, and it is reported.
    THWFctBlock wide(nullptr);
    wide.SetID(255, Bo_ns::sidNotify);
    const size_t before = LogCount(u"does not fit the resource ids");
    EXPECT_EQ(wide.AddResourceRecord(hfcResource)->GetID(), 0x00000001u);
    EXPECT_EQ(LogCount(u"does not fit the resource ids"), before + 1);
}

TEST_F(THWDBTest, FunctionBlockConstantsCompareExactlyAndSetByName) {
    THWFctBlock block(nullptr);
    block.SetConstValue(u"max", 8);
    const TKindedValue max = block.GetConst(u"MAX");
    EXPECT_EQ(max.Value, 8);
    EXPECT_EQ(max.Kind, hkvFixed);
    EXPECT_EQ(block.GetConst(u"max").Kind, 0);
    EXPECT_EQ(block.GetConst(u"max").Value, 0x7FFFFFFF);
    EXPECT_EQ(block.FindConst(u"MA"), nullptr);
    EXPECT_EQ(block.FindConst(u"MAXX"), nullptr);
    // A constant renamed through its property is found by its new name only.
    block.FindConst(u"MAX")->SetPropValue(u"Name", UnicodeString(u"LIMIT"));
    EXPECT_EQ(block.GetConst(u"LIMIT").Value, 8);
    EXPECT_EQ(block.FindConst(u"MAX"), nullptr);
    block.FindConst(u"LIMIT")->SetPropValue(u"Name", UnicodeString(u"MAX"));

    block.SetConstValue(u"weight", 1);
    const uint32_t id = block.FindConst(u"WEIGHT")->GetID();
    block.SetConstValue(u"WEIGHT", 2);
    EXPECT_EQ(block.GetContainer(hfcConsts)->Size(), 2u);
    EXPECT_EQ(block.FindConst(u"WEIGHT")->GetID(), id);
    EXPECT_EQ(block.GetConst(u"WEIGHT").Value, 2);
}

TEST_F(THWDBTest, FunctionBlockListsChangeMessagesOfOneActionInRange) {
    THWFctBlock block(nullptr);
    AddMessage(block, 10, 1, 0, u"ten");
    AddMessage(block, 11, 1, 2, u"eleven");
    AddMessage(block, 20, 1, 3, u"twenty");
    AddMessage(block, 15, 2, 0, u"other action");
    AddMessage(block, 21, 1, 0, u"too new");
    TObjectsList list;
    EXPECT_EQ(block.ListChangeMessages(20, 10, 1, &list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 11u);
    EXPECT_EQ(list[0].tag, 2u);
    EXPECT_EQ(list[0].GetName(), u"eleven");
    EXPECT_EQ(list[1].id, 20u);
    EXPECT_EQ(list[1].tag, 3u);
    EXPECT_EQ(block.ListChangeMessages(20, 10, 1, nullptr), 2);
}

TEST_F(THWDBTest, FunctionBlockStreamsItsContainersInTheirOrderAndSortsMessages) {
    THWFctBlock block(nullptr);
    block.SetID(2, Bo_ns::sidNotify);
    block.SetName(u"Dynamics");
    block.SetPropValue(u"altname", UnicodeString(u"Dyn"));
    block.SetConstValue(u"MAX", 8);
    block.SetResourceValue(u"DSP", -2);
    block.AddResourceRecord(hfcRules)->SetPropValue(u"Name", UnicodeString(u"RULE"));
    AddMessage(block, 30, 0, 0, u"later");
    AddMessage(block, 12, 0, 0, u"earlier");

    // Resources come before rules and constants, messages last; the creation order differs.
    const UnicodeString text = block.GetDebugText(&Bo_ns::HWInfoFileVersion);
    size_t last = 0;
    for (auto name : {u"<Values>", u"<Resources>", u"<Rules>", u"<Consts>", u"<Messages>"}) {
        const size_t at = text.find(name);
        ASSERT_NE(at, UnicodeString::npos) << Platform::Utf16ToUtf8(name);
        EXPECT_GT(at, last);
        last = at;
    }

    THWFctBlock copy(nullptr);
    ASSERT_LE(RoundTrip(block, copy), 0);
    EXPECT_EQ(copy.GetID(), 2u);
    EXPECT_EQ(copy.GetName(), u"Dynamics");
    EXPECT_EQ(copy.GetPropText(u"altname", nullptr, u""), u"Dyn");
    EXPECT_EQ(copy.GetConst(u"MAX").Value, 8);
    EXPECT_EQ(copy.GetContainer(hfcResource)->GetByIndex(0)->GetID(), 0x03000001u);
    // The messages come back sorted by version.
    auto* messages = copy.GetContainer(hfcMessage);
    ASSERT_EQ(messages->Size(), 2u);
    EXPECT_EQ(messages->GetByIndex(0)->GetID(), 12u);
    EXPECT_EQ(messages->GetByIndex(1)->GetID(), 30u);

    THWFctBlock valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(block, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetName(), u"Dynamics");
    EXPECT_EQ(valuesOnly.GetContainer(hfcConsts)->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetContainer(hfcMessage)->Size(), 0u);
}

TEST_F(THWDBTest, ResourceHashIsFilledWhenWrittenAndAStoredOneIsKept) {
    THWFctBlock block(nullptr);
    block.SetResourceValue(u"$fader", 1);
    auto* resource = dynamic_cast<THWResource*>(block.GetContainer(hfcResource)->GetByIndex(0));
    EXPECT_EQ(resource->GetPropValue<int32_t>(u"Hash"), 0);
    EXPECT_EQ(resource->GetDisplayName(), u"$FADER");

    THWFctBlock copy(nullptr);
    ASSERT_LE(RoundTrip(block, copy), 0);
    auto* read = dynamic_cast<THWResource*>(copy.GetContainer(hfcResource)->GetByIndex(0));
    EXPECT_EQ(static_cast<uint32_t>(read->GetPropValue<int32_t>(u"Hash")), db->StrToHash(u"$FADER"));

    THWResource stored(nullptr);
    stored.SetPropValue(u"Name", UnicodeString(u"X"));
    stored.SetPropValue(u"Hash", int32_t{1234});
    EXPECT_EQ(stored.GetHash(), 1234u);

    // Texts keep their limits: a condition holds 4096 characters, the name 127.
    THWResource limits(nullptr);
    limits.SetPropValue(u"Condition", UnicodeString(5000, u'C'));
    limits.SetPropValue(u"Name", UnicodeString(200, u'N'));
    EXPECT_EQ(limits.GetPropText(u"Condition", nullptr, u"").size(), 4096u);
    EXPECT_EQ(limits.GetPropText(u"Name", nullptr, u"").size(), 127u);
}

TEST_F(THWDBTest, ResourceHashFilledFromManyThreadsGivesOneValue) {
    vaqtest::TWatchdog watchdog;
    THWResource resource(nullptr);
    resource.SetPropValue(u"Name", UnicodeString(u"FADER"));
    std::vector<uint32_t> seen(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = resource.GetHash(); });
    for (auto& thread : threads)
        thread.join();
    for (uint32_t hash : seen)
        EXPECT_EQ(hash, db->StrToHash(u"FADER"));
    EXPECT_EQ(static_cast<uint32_t>(resource.GetPropValue<int32_t>(u"Hash")), db->StrToHash(u"FADER"));
}

} // namespace fctblocktests
