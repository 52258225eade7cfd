// Test support: whether the test program runs inside the network namespace that scripts/netns-run.sh sets up.
#pragma once

#include <cstdlib>
#include <cstring>

namespace vaqtest {

// True inside the namespace (VAQ_TEST_NETNS=1); tests that need its addresses skip outside it.
inline bool InNetNamespace() {
    const char* Value = std::getenv("VAQ_TEST_NETNS");
    return Value != nullptr && std::strcmp(Value, "1") == 0;
}

} // namespace vaqtest
