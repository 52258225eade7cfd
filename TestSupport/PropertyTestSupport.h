// Test support: a fixture that registers the string class, holds the static property parts for each test and checks a
// live count on tear-down.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace proptest {

// Registers the string class and holds the static property parts for each test. The count the
// fixture watches must be back at its starting value when the test ends; the message names what
// went wrong when it is not.
class TPropertyPartsTest : public ::testing::Test {
protected:
    using TLiveCount = int32_t (*)() noexcept;

    TPropertyPartsTest(TLiveCount count, const char* leakMessage) : count_(count), leakMessage_(leakMessage) {}

    void SetUp() override {
        Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
        if (!broker->IsRegistered(&Bo_ns::ClassID_TBVarString2))
            broker->Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                             &Bo_ns::TBVarString2::TypeHook);
        Bo_ns::InitPropertyInfo();
        baseline_ = count_();
    }
    void TearDown() override {
        EXPECT_EQ(count_(), baseline_) << leakMessage_;
        Bo_ns::DeinitPropertyInfo();
    }

private:
    TLiveCount count_;
    const char* leakMessage_;
    int32_t baseline_ = 0;
};

} // namespace proptest
