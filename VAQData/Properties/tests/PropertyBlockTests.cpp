// Tests of what the properties of one declaration share: names written in the source, and the heap block the properties
// live in.
#include "TestSupport/PropertyManagerSupport.h"

#include "TestSupport/TestWatchdog.h"

#include <iterator>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertyblocktests {

namespace {

using namespace proptest;

class PropertyBlock : public PropertyTest {};

// Declares three properties, two of them texts, in one array.
void Declare(TPlainManager& Manager) {
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Label", ttypText127), PropHeld(u"Gain", ttypInt32),
                                       PropHeld(u"Comment", ttypText4096)};
    Manager.AddProperties(Props);
}

TEST_F(PropertyBlock, NamesFromTheSourceAreSharedAndAnyOtherNameIsKeptAsGiven) {
    TPlainManager first;
    TPlainManager second;
    Declare(first);
    Declare(second);
    EXPECT_EQ(&first.FindProperty(u"Comment")->GetDescription().GetName(),
              &second.FindProperty(u"Comment")->GetDescription().GetName());

    // A buffer that is written again between declarations gives each its text of the moment.
    char16_t Buffer[8] = u"Alpha";
    TVAQPropertyInfoTypesEx Alpha[] = {PropHeld(Buffer, ttypInt32)};
    first.AddProperties(Alpha, 1, FixedPropGroup);
    std::copy_n(u"Beta", 5, Buffer);
    TVAQPropertyInfoTypesEx Beta[] = {PropHeld(Buffer, ttypInt32)};
    first.AddProperties(Beta, 1, FixedPropGroup);
    EXPECT_TRUE(first.HasProperty(u"Alpha", false));
    EXPECT_TRUE(first.HasProperty(u"Beta", false));

    UnicodeString Given = u"Dynamic";
    TVAQPropertyInfoTypesEx Own = PropHeld(Given, ttypInt32);
    Given = u"Changed";
    EXPECT_EQ(Own.GetName(), u"Dynamic");
    const TVAQPropertyInfoTypesEx Copy = TVAQPropertyInfoTypesEx::Clone(Own);
    EXPECT_EQ(Copy.GetName(), u"Dynamic");
}

TEST_F(PropertyBlock, PropertiesOfOneDeclarationLiveOnWhereverTheyAre) {
    TPlainManager target;
    TVAQPropertyRef Moved;
    {
        TPlainManager source;
        Declare(source);
        ASSERT_EQ(source.SetPropValue(u"Label", UnicodeString(u"kept")), prTaken);
        source.AddDynaPropGroup(u"G", 3);
        Moved = source.FindProperty(u"Label");
        target.TakeOverProperty(Moved, u"G");
        EXPECT_TRUE(source.DeleteDynaProp(u"Gain"));
        EXPECT_EQ(source.GetDynaPropCount(u""), 1);
    } // the source and its last property end; the moved one stays in use
    ASSERT_TRUE(target.FindProperty(u"label").IsValid());
    EXPECT_EQ(target.GetPropText(u"Label", nullptr, u""), u"kept");
    EXPECT_EQ(target.SetPropValue(u"Label", UnicodeString(u"again")), prTaken);
    EXPECT_EQ(target.GetPropText(u"Label", nullptr, u""), u"again");
    Moved.Detach();
}

TEST_F(PropertyBlock, DeclarationsOnManyThreadsShareOneCopyOfEachName) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    TPlainManager Reference;
    Declare(Reference);
    const UnicodeString* Shared = &Reference.FindProperty(u"Comment")->GetDescription().GetName();
    constexpr int Threads = 8;
    std::vector<int> Failures(Threads, 0);
    std::vector<std::thread> Workers;
    for (int Index = 0; Index < Threads; ++Index) {
        Workers.emplace_back([&, Index] {
            for (int Round = 0; Round < 200; ++Round) {
                TPlainManager Manager;
                Declare(Manager);
                // A name first asked on this thread, and a text of the thread's own.
                const std::u16string Own = Platform::Format(u"T%d_%d", Index, Round);
                TVAQPropertyInfoTypesEx Extra[] = {PropHeld(u"LateName", ttypInt32), PropHeld(Own, ttypInt32)};
                Manager.AddProperties(Extra, 2, FixedPropGroup);
                if (&Manager.FindProperty(u"Comment")->GetDescription().GetName() != Shared ||
                    !Manager.HasProperty(u"latename", false) || !Manager.HasProperty(Own, false))
                    ++Failures[Index];
            }
        });
    }
    for (std::thread& Worker : Workers)
        Worker.join();
    for (int Index = 0; Index < Threads; ++Index)
        EXPECT_EQ(Failures[Index], 0) << Index;
}

} // namespace

} // namespace propertyblocktests
