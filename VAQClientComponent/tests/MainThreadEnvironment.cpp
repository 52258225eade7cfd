// The test runner's thread is the main thread from the start. Without this, the first thread that asks becomes it:
// a socket object's thread that queues a call before the runner has asked takes the role, and no call queued for
// the main thread ever runs in the tests that follow.
#include "Platform/Threads.h"

#include <gtest/gtest.h>

namespace MainThreadEnvironment {

class TEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Platform::SetMainThread(); }
};

const ::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new TEnvironment);

} // namespace MainThreadEnvironment
