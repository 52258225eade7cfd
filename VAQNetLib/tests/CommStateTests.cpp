// Tests of the state bits: field limits, answers and log lines, and changes of different bits from two threads.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQNetLib/CommState.h"

#include <gtest/gtest.h>

#include <thread>

namespace CommStateTests {
using namespace Vaqnetlib_ns;

TEST(CommBits, FieldsAnswersAndLines) {
    vaqtest::TLogCapture Log(0x2006);
    std::atomic<uint32_t> Word{0};
    TVAQBit Wide(&Word, 30, 4, u"Wide");
    EXPECT_EQ(Log.With(u"Property Wide exceeds field size. (Field: 32, Property: Ofs=30, Size= 4").size(), 1u);
    TVAQBit Unnamed(&Word, 4, 2, u"");
    EXPECT_EQ(Unnamed.GetName(), u"TVAQBit");
    EXPECT_TRUE(Unnamed.Set(2));
    EXPECT_EQ(Unnamed.Get(), 2u);
    EXPECT_EQ(Word.load(), 0x20u);
    EXPECT_EQ(Log.With(u"TVAQBit: 0->2").size(), 1u);
    EXPECT_FALSE(Unnamed.Set(2));
    EXPECT_EQ(Log.With(u"TVAQBit: ").size(), 1u);
    EXPECT_TRUE(Wide.Set(3));
    EXPECT_EQ(Word.load(), 0xC0000020u);

    TVAQCommState State;
    EXPECT_EQ(State.GetSetNames(), u"");
    EXPECT_TRUE(State.Active.Set(1));
    EXPECT_FALSE(State.Active.Set(1));
    EXPECT_TRUE(State.Connected.Set(1));
    EXPECT_TRUE(State.Closing.Set(1));
    EXPECT_EQ(State.GetSetNames(), u"Active/Connected/Closing");
    EXPECT_EQ(State.GetWord(), 0x0Bu);
}

TEST(CommBits, TwoThreadsChangingDifferentBitsLoseNothing) {
    vaqtest::TWatchdog Watchdog;
    TVAQCommState State;
    auto Toggle = [](TVAQBit& Bit) {
        for (int i = 0; i < 20000; ++i) {
            Bit.Set(1);
            Bit.Set(0);
        }
        Bit.Set(1);
    };
    std::thread First(Toggle, std::ref(State.Connected));
    std::thread Second(Toggle, std::ref(State.Closing));
    Toggle(State.Active);
    First.join();
    Second.join();
    EXPECT_EQ(State.GetWord(), 0x0Bu);
}

} // namespace CommStateTests
