// Tests of the start and stop of the block-object core: class registration, the global block message, the instance
// report and the broker's init hook.
#include "VAQData/VAQDataInit.h"

#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Values/Password.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace vaqdatainittests {

namespace {

using namespace Bo_ns;
using BoTest::TProbe;

// Message generation and profiling at every level.
constexpr uint32_t kLogFilter = 0x402006;

// Each test starts without core, broker and hook, and leaves none behind.
class VAQDataInit : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        DeinitVAQData();
        SetClassBrokerInitHook(nullptr);
        DestroyClassBroker();
    }
};

const TVAQClassID* const kCoreClasses[] = {
    &ClassID_TBVarString2, &TBlockMsg::ClassID,    &TUID::ClassID,    &ClassID_TVAQEditObjectDummy,
    &TUIDAuto::ClassID,    &TBlockStream::ClassID, &ClassID_TPassword};

TEST_F(VAQDataInit, DeinitWithoutInitOnlyLogsTheParameterStatistics) {
    vaqtest::TLogCapture log(kLogFilter);
    DeinitVAQData();
    EXPECT_EQ(log.With(u"VPTypes: ").size(), 1u);
    EXPECT_TRUE(log.With(u"DeinitVAQData").empty());
    EXPECT_FALSE(IsVAQDataInitialized());
}

TEST_F(VAQDataInit, InitRegistersTheCoreOnceAndPutsTheGlobalMessageInPlace) {
    EXPECT_EQ(GetGlobalBlockMsg(), nullptr);
    InitVAQData();
    ASSERT_TRUE(IsVAQDataInitialized());
    TVAQClassBroker* broker = GetClassBroker();
    for (const TVAQClassID* id : kCoreClasses)
        EXPECT_TRUE(broker->IsRegistered(id)) << ClassIDToString(*id).ToUtf8();
    TBlockMsg* message = GetGlobalBlockMsg();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->IOState, 0);
    EXPECT_EQ(message->GetParent(), nullptr);
    EXPECT_EQ(GetEmptyBlockMsg(), message);
    EXPECT_EQ(GetInstancesCount(), 0u);

    // A second start changes nothing (a second registration would throw).
    EXPECT_NO_THROW(InitVAQData());
    EXPECT_EQ(GetClassBroker(), broker);
    EXPECT_EQ(GetGlobalBlockMsg(), message);
}

TEST_F(VAQDataInit, CreateFunctionsBuildUnderTheParent) {
    InitVAQData();
    TVAQClassBroker* broker = GetClassBroker();
    TProbe owner(nullptr, 1);
    TVAQClassInfo* none = nullptr;
    std::unique_ptr<IVAQClass> path(broker->Create(&TUID::ClassID, &owner, none));
    auto* uid = dynamic_cast<TUID*>(path.get());
    ASSERT_NE(uid, nullptr);
    EXPECT_EQ(uid->GetParent(), &owner);
    EXPECT_TRUE(IsSameClassID(*uid->GetClassInfo()->GetClassID(), TUID::ClassID));
    EXPECT_EQ(uid->GetBlockFlags(), 0x400);

    std::unique_ptr<IVAQClass> stream(broker->Create(&TBlockStream::ClassID, uid, none));
    auto* block = dynamic_cast<TBlockStream*>(stream.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetParent(), static_cast<IBlockObject*>(uid));
    stream.reset();
    std::unique_ptr<IVAQClass> reference(broker->Create(&TUIDAuto::ClassID, nullptr, none));
    EXPECT_TRUE(IsSameClassID(*reference->GetClassInfo()->GetClassID(), TUIDAuto::ClassID));
}

TEST_F(VAQDataInit, DeinitReportsObjectsStillRegisteredAndStopsTheCore) {
    InitVAQData();
    TProbe first(nullptr, 1);
    TProbe second(nullptr, 2);
    {
        Vaqutil_ns::TBAutoLock lock(&AllInstancesLock(), 1, "test");
        AllInstances->insert(&first);
        AllInstances->insert(&second);
    }
    EXPECT_EQ(GetInstancesCount(), 2u);

    vaqtest::TLogCapture log(kLogFilter);
    DeinitVAQData();
    // Once in the debugger output, once as the log line.
    const std::u16string_view header =
        u"!!!!!!! DeinitVAQData -> Found registered TBlockObject instances, count(2) !!!!\n";
    EXPECT_EQ(log.With(header).size(), 2u);
    const auto lines = log.With(u"Object at adress ");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(u"not freed (Type: TProbe)."), std::u16string::npos);
    EXPECT_EQ(log.With(u"VPTypes: ").size(), 1u);

    EXPECT_FALSE(IsVAQDataInitialized());
    EXPECT_EQ(AllInstances, nullptr);
    EXPECT_EQ(GetInstancesCount(), 0u);
    EXPECT_EQ(GetGlobalBlockMsg(), nullptr);
    EXPECT_NE(GetEmptyBlockMsg(), nullptr);
    // The broker went with the core: a new one made without the hook knows none of its classes.
    EXPECT_FALSE(CreateClassBroker()->IsRegistered(&TUID::ClassID));
}

TEST_F(VAQDataInit, FirstUseOfTheBrokerStartsTheCoreAgain) {
    InitVAQData();
    DeinitVAQData();
    ASSERT_FALSE(IsVAQDataInitialized());
    TVAQClassBroker* broker = GetClassBroker();
    EXPECT_TRUE(IsVAQDataInitialized());
    for (const TVAQClassID* id : kCoreClasses)
        EXPECT_TRUE(broker->IsRegistered(id));
    EXPECT_EQ(GetClassBroker(), broker);
}

} // namespace

} // namespace vaqdatainittests
