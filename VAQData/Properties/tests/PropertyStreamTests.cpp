// Tests of the property order: streaming a manager's properties through a block filter in declaration order, and the
// per-group order of GetDynaPropByOrder.
#include "TestSupport/PropertyManagerSupport.h"
#include "TestSupport/RecordingFilter.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertystreamtests {

namespace {

using namespace proptest;
using vaqtest::TRecordingFilter;

using Calls = std::vector<std::u16string>;

// A filter that streams properties itself: records each name and answers a given result.
class TPropertyFilter : public TRecordingFilter {
public:
    std::vector<int16_t> results; // by call; 0 past the end
    int16_t DoIOProperty(IVAQPropertyIntern* property) override {
        calls.push_back(property->GetDescription().GetName());
        const size_t index = calls.size() - 1;
        return index < results.size() ? results[index] : int16_t(bfrOK);
    }
};

// A node that counts the after-change events of one property.
class TEventNode : public TPlainManager {
public:
    TEventNode() {
        TVAQPropertyInfoTypesEx props[] = {
            PropHeld(u"Watched", ttypInt32, tacc(TVAQPropEvent{}, PropEvent<&TEventNode::OnChange>(this))),
            PropHeld(u"Other", ttypUInt8),
        };
        AddProperties(props);
    }
    void OnChange(IVAQProperty*, const TVAQPropertyData& old, const TVAQPropertyData& now, int32_t event) {
        events.push_back({event, old.GetKind(), now.AsInt32()});
    }
    std::vector<std::vector<int32_t>> events;
};

class PropertyStream : public PropertyTest {};

TEST_F(PropertyStream, WritesInDeclarationOrderWithASharedMemberOnce) {
    TNode node;
    node.SetPropValue<uint8_t>(u"Mode", 3);
    node.SetPropValue<bool>(u"Enabled", true);
    node.SetPropValue<uint16_t>(u"Count", 300);
    TRecordingFilter filter;
    EXPECT_EQ(filter.Write(u"Node", &node), bfrOK);
    EXPECT_EQ(filter.calls, (Calls{u"Root Node", u"i32 Level=20", u"u8 Mode=56", u"u16 Count=300", u"double Ratio=0",
                                   u"value Label"}));
}

TEST_F(PropertyStream, ReadsIntoHeldValuesAndMembers) {
    TNode node;
    TRecordingFilter filter(bfsReading);
    filter.feed = {7, 0x38, 300, 2};
    EXPECT_EQ(filter.Read(u"Node", &node, false), bfrOK);
    EXPECT_EQ(node.GetPropValue<int32_t>(u"Level"), 7);
    EXPECT_EQ(node.flags, 0x38);
    EXPECT_EQ(node.GetPropValue<uint8_t>(u"Mode"), 3);
    EXPECT_TRUE(node.GetPropValue<bool>(u"Enabled"));
    EXPECT_EQ(node.GetPropValue<uint16_t>(u"Count"), 300);
    EXPECT_EQ(node.GetPropValue<double>(u"Ratio"), 2.0);
}

TEST_F(PropertyStream, AReadThatFailsStopsThePassAndSkipsTheCallback) {
    TEventNode node;
    TRecordingFilter filter(bfsReading);
    filter.feed = {9};
    EXPECT_EQ(node.IOProperties(&filter, -1, true), bfrMissing);
    EXPECT_EQ(filter.calls, (Calls{u"read i32 Watched", u"read u8 Other"}));
    EXPECT_EQ(node.events, (std::vector<std::vector<int32_t>>{{8, pdkEmpty, 9}}))
        << "event 8 with an empty old value after the successful read only";
    EXPECT_EQ(node.GetPropValue<int32_t>(u"Watched"), 9);
}

TEST_F(PropertyStream, StaticPropertiesComeFirstWhateverTheListOrder) {
    TPlainManager manager;
    AddHeld(manager, u"Dyn", pgFixed); // listed first, without an order number
    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"A", ttypInt32), PropHeld(u"B", ttypInt32), PropHeld(u"C", ttypInt32)};
    manager.AddProperties(props);
    manager.FindProperty(u"C")->SetOrder(0); // ties with A keep the list order

    TPropertyFilter ordered;
    EXPECT_EQ(manager.IOProperties(&ordered, -1, true), bfrOK);
    EXPECT_EQ(ordered.calls, (Calls{u"A", u"C", u"B", u"Dyn"}));
    TPropertyFilter unordered;
    EXPECT_EQ(manager.IOProperties(&unordered, -1, false), bfrOK);
    EXPECT_EQ(unordered.calls, (Calls{u"Dyn", u"A", u"B", u"C"}));
}

TEST_F(PropertyStream, TheFirstNonZeroResultEndsThePass) {
    TPlainManager manager;
    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"P0", ttypInt32), PropHeld(u"P1", ttypInt32),
                                       PropHeld(u"P2", ttypInt32), PropHeld(u"P3", ttypInt32),
                                       PropHeld(u"P4", ttypInt32)};
    manager.AddProperties(props);
    for (bool ordered : {true, false}) {
        TPropertyFilter filter;
        filter.results = {0, 7, 0};
        EXPECT_EQ(manager.IOProperties(&filter, -1, ordered), 7);
        EXPECT_EQ(filter.calls, (Calls{u"P0", u"P1"}));
        TPropertyFilter all;
        EXPECT_EQ(manager.IOProperties(&all, -1, ordered), bfrOK);
        EXPECT_EQ(all.calls.size(), 5u);
    }
    TPlainManager empty;
    TPropertyFilter filter;
    EXPECT_EQ(empty.IOProperties(&filter, -1, true), bfrOK);
    EXPECT_EQ(empty.IOProperties(&filter, -1, false), bfrOK);
    EXPECT_TRUE(filter.calls.empty());
}

TEST_F(PropertyStream, AGroupStreamsOnlyItsMembers) {
    TPlainManager manager;
    AddHeld(manager, u"InFour", 4);
    AddHeld(manager, u"Fixed", pgFixed);
    AddHeld(manager, u"AlsoFour", 4);
    TPropertyFilter filter;
    manager.IOProperties(&filter, 4, true);
    EXPECT_EQ(filter.calls, (Calls{u"InFour", u"AlsoFour"}));
}

TEST_F(PropertyStream, LargeObjectsStreamEveryPropertyInAStableOrder) {
    TPlainManager manager;
    for (int i = 0; i < 1100; ++i)
        AddHeld(manager, Platform::Format(u"P%d", i), pgFixed);
    manager.FindProperty(u"P1099")->SetOrder(5);
    TPropertyFilter filter;
    EXPECT_EQ(manager.IOProperties(&filter, -1, true), bfrOK);
    ASSERT_EQ(filter.calls.size(), 1100u) << "no cap on the number of properties";
    EXPECT_EQ(filter.calls[0], u"P1099");
    for (size_t i = 1; i < filter.calls.size(); ++i)
        ASSERT_EQ(filter.calls[i], Platform::Format(u"P%d", int(i - 1))) << "ties keep the list order";
}

TEST_F(PropertyStream, GetDynaPropByOrderFollowsOrderChangesAndDeletions) {
    TPlainManager manager;
    manager.AddDynaPropGroup(u"Dyn", 4);
    TVAQPropertyRef a = AddHeld(manager, u"A", 4);
    TVAQPropertyRef b = AddHeld(manager, u"B", 4);
    AddHeld(manager, u"C", 4);
    AddHeld(manager, u"Elsewhere", pgFixed);
    a->SetOrder(2);
    b->SetOrder(1);
    auto order = [&manager](std::u16string_view group) {
        Calls names;
        for (uint32_t i = 0;; ++i) {
            const TVAQPropertyRef ref = manager.GetDynaPropByOrder(i, group);
            if (!ref.IsValid())
                break;
            names.push_back(ref->GetDescription().GetName());
        }
        return names;
    };
    EXPECT_EQ(order(u"Dyn"), (Calls{u"B", u"A", u"C"}));
    EXPECT_FALSE(manager.GetDynaPropByOrder(3, uint16_t(4)).IsValid()) << "the index equal to the size";
    EXPECT_TRUE(order(u"Unknown").empty());

    a->SetOrder(0); // once the order exists, changes resort the group
    EXPECT_EQ(order(u"Dyn"), (Calls{u"A", u"B", u"C"}));
    EXPECT_TRUE(manager.DeleteDynaProp(b));
    EXPECT_EQ(order(u"Dyn"), (Calls{u"A", u"C"}));

    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"D", ttypInt32), PropHeld(u"E", ttypInt32)};
    manager.AddProperties(props, std::size(props), u"Dyn"); // numbered 0 and 1 while sorting is held
    EXPECT_EQ(order(u"Dyn"), (Calls{u"A", u"D", u"E", u"C"}));
    EXPECT_EQ(manager.GetDynaPropByOrder(0, FixedPropGroup).IsValid(), false) << "the fixed group is not registered";
    EXPECT_EQ(manager.GetDynaPropByOrder(0, pgFixed)->GetDescription().GetName(), u"Elsewhere");
}

} // namespace

} // namespace propertystreamtests
