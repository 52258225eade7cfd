// Tests of the change-detecting assignments and the fixed-capacity stack vector.
#include "VAQUtil/VAQGenericHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace vaqgenerichelperstest {

using namespace Vaqutil_ns;

namespace {

// Counts assignments, so a test can tell an unchanged field from one written with the same value.
int g_assignments = 0;
struct TCounted {
    int value = 0;
    TCounted& operator=(const TCounted& other) {
        value = other.value;
        ++g_assignments;
        return *this;
    }
    bool operator==(const TCounted& other) const { return value == other.value; }
};

TEST(SetIfChanged, StoresOnlyADifferentValue) {
    uint32_t field = 5;
    EXPECT_FALSE(SetIfChanged(field, 5u));
    EXPECT_EQ(field, 5u);
    EXPECT_TRUE(SetIfChanged(field, 0xFFFFFFFFu));
    EXPECT_EQ(field, 0xFFFFFFFFu);

    TCounted counted{3};
    g_assignments = 0;
    EXPECT_FALSE(SetIfChanged(counted, TCounted{3}));
    EXPECT_EQ(g_assignments, 0);
    EXPECT_TRUE(SetIfChanged(counted, TCounted{4}));
    EXPECT_EQ(g_assignments, 1);
    EXPECT_EQ(counted.value, 4);
}

TEST(AssignIfChanged, ComparesPointersByIdentity) {
    struct TBase {
        std::string name;
        bool operator==(const TBase&) const = default;
    };
    struct TDerived : TBase {};
    TBase a{"same"};
    TDerived b;
    b.name = "same";
    ASSERT_EQ(a, static_cast<TBase&>(b));

    TBase* field = &a;
    EXPECT_FALSE(AssignIfChanged(field, &a));
    EXPECT_EQ(field, &a);
    EXPECT_TRUE(AssignIfChanged(field, &b)); // equal object, other address
    EXPECT_EQ(field, static_cast<TBase*>(&b));
    EXPECT_TRUE(AssignIfChanged(field, nullptr));
    EXPECT_EQ(field, nullptr);
    EXPECT_FALSE(AssignIfChanged(field, nullptr));
}

TEST(TStackVector, DropsValuesBeyondItsCapacity) {
    int targets[2];
    auto vector = std::make_unique<TStackVector<int*, 4096>>();
    const auto* inside = reinterpret_cast<const char*>(vector.get());
    for (uint32_t i = 0; i < 4096; ++i) {
        int* const* slot = vector->Add(&targets[0]);
        ASSERT_NE(slot, nullptr) << i;
        ASSERT_EQ(slot + 1, vector->End());
    }
    // The elements live inside the object.
    const auto* first = reinterpret_cast<const char*>(vector->End() - 4096);
    const auto* end = reinterpret_cast<const char*>(vector->End());
    EXPECT_GE(first, inside);
    EXPECT_LE(end, inside + sizeof(*vector));

    EXPECT_EQ(vector->Add(&targets[1]), nullptr);
    EXPECT_EQ(vector->Size(), 4096u);
    EXPECT_EQ(*(vector->End() - 1), &targets[0]);
}

TEST(TStackVector, ClearStartsAgainAtTheFirstSlot) {
    TStackVector<std::string, 3> vector;
    EXPECT_EQ(vector.Size(), 0u);
    std::string* first = vector.Add("one");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(vector.Add("two"), nullptr);
    ASSERT_NE(vector.Add("three"), nullptr);
    EXPECT_EQ(vector.Add("four"), nullptr);
    EXPECT_EQ(vector.End() - 3, first);
    EXPECT_EQ(first[0] + first[1] + first[2], "onetwothree");

    vector.Clear();
    EXPECT_EQ(vector.Size(), 0u);
    EXPECT_EQ(vector.End(), first);
    EXPECT_EQ(vector.Add("again"), first);
    EXPECT_EQ(*first, "again");
    EXPECT_EQ(vector.Size(), 1u);
}

} // namespace

} // namespace vaqgenerichelperstest
