// Tests of the property references, the inline reference vector and the data-upgrade records.
#include "TestSupport/PropertyManagerSupport.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertyreftests {

namespace {

using namespace proptest;

// A property that counts the references announced to it and the upgrade records it receives.
class TCountingProperty : public TVAQMProperty {
public:
    explicit TCountingProperty(TVAQPropertyInfoTypesEx&& info) : TVAQMProperty(nullptr, info) {}
    void AttachRef(IVAQPropertyRef*) override { calls += "+"; }
    void DetachRef(IVAQPropertyRef*) override { calls += "-"; }
    void UpgradeData(IDataUpgradeInfo* info) override {
        upgrades.push_back({info->GetKind(), info->GetVersionA(), info->GetVersionB()});
    }
    std::string calls;
    std::vector<std::vector<int32_t>> upgrades;
};

// A property known only by its public interface.
class TForeignProperty : public IVAQProperty {
public:
    IVAQPropertyManager* GetOwner() const override { return nullptr; }
    bool GetValue(TVAQPropertyData&) override { return false; }
    bool ReadValue(TVAQPropertyData&, bool) override { return false; }
    int32_t SetValue(const TVAQPropertyData&) override { return prUnchanged; }
    bool GetText(UnicodeString&, const TVAQPropertyData*) override { return false; }
    void Update() override {}
    TVAQPropertyData& GetHeldValue() override { return value_; }
    const TVAQPropertyData& GetHeldValue() const override { return value_; }
    uint16_t GetGroupID() const override { return 0; }
    void SetGroupID(uint16_t) override {}
    uint16_t GetOrder() const override { return NoPropertyOrder; }
    void SetOrder(uint16_t) override {}
    const TVAQPropertyInfoTypesEx& GetDescription() const override { return *PropertyInfoEmpty; }
    uintptr_t GetTag() const override { return 0; }
    void SetTag(uintptr_t) override {}
    uint32_t GetHash(uint32_t) override { return 0; }
    void SetPropFlags(uint16_t) override {}
    uint16_t GetPropFlags() const override { return 0; }
    void BeforeChange(const TVAQPropertyData*, TVAQPropertyData&) override {}
    bool AfterChange(const TVAQPropertyData&) override { return false; }
    void UpgradeData(IDataUpgradeInfo*) override {}

private:
    TVAQPropertyData value_;
};

class PropertyRef : public PropertyTest {};

TEST_F(PropertyRef, AttachAndDetachAreAnnouncedOncePerHandle) {
    TCountingProperty property(PropHeld(u"P", ttypInt32));
    {
        TVAQPropertyRef empty;
        TVAQPropertyRef copy(empty);
        EXPECT_FALSE(copy.IsValid());
        EXPECT_EQ(property.calls, "") << "an empty handle touches no property";

        TVAQPropertyRef ref(&property, u"Test::Attach");
        EXPECT_TRUE(ref.IsValid());
        EXPECT_EQ(ref.Get(), &property);
        EXPECT_EQ(ref.GetProperty(), static_cast<IVAQProperty*>(&property));
        EXPECT_EQ(property.calls, "+");
        {
            TVAQPropertyRef second(ref);
            EXPECT_EQ(second.Get(), &property);
        }
        EXPECT_EQ(property.calls, "++-");
        ref = static_cast<IVAQPropertyIntern*>(&property); // the same property: dropped, then added again
        EXPECT_EQ(property.calls, "++--+");
    }
    EXPECT_EQ(property.calls, "++--+-") << "destroying an attached handle drops it exactly once";
}

TEST_F(PropertyRef, DetachAndForeignAssignmentLeaveTheHandleEmpty) {
    TCountingProperty property(PropHeld(u"P", ttypInt32));
    TVAQPropertyRef ref(&property);
    EXPECT_EQ(ref.Detach(), &property);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(ref.Get(), nullptr);

    ref = static_cast<IVAQProperty*>(&property); // has the internal interface
    EXPECT_EQ(ref.Get(), &property);
    TForeignProperty foreign;
    ref = static_cast<IVAQProperty*>(&foreign);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(property.calls, "+-+-");
    EXPECT_EQ(ref.GetRefName(), u"");
}

// Records its destruction order into a shared text.
struct TTracked {
    std::string* log;
    char id;
    TTracked(std::string* log, char id) : log(log), id(id) {}
    TTracked(const TTracked& other) = default;
    ~TTracked() { *log += id; }
};

TEST_F(PropertyRef, StackVectorKeepsTheFirstValuesAndDestroysFromTheLast) {
    std::string log;
    {
        TStackVector<TTracked, 3> vector;
        for (char id : std::string("abcd")) {
            TTracked value(&log, id);
            vector.Add(value);
        }
        EXPECT_EQ(log, "abcd") << "the four temporaries";
        EXPECT_EQ(vector.Count(), 3u);
        EXPECT_EQ(vector.End() - vector.Begin(), 3);
        EXPECT_EQ(vector[2].id, 'c');
        log.clear();
        vector.Clear();
        EXPECT_EQ(log, "cba");
        vector.Add(TTracked(&log, 'x'));
        log.clear();
    }
    EXPECT_EQ(log, "x") << "the destructor destroys what is still held";
}

TEST_F(PropertyRef, UpgradeRecordsReachEveryPropertyOnlyWhenDue) {
    TCountingProperty a(PropHeld(u"A", ttypInt32));
    TCountingProperty b(PropHeld(u"B", ttypInt32));
    TPlainManager manager;
    manager.InsertProperty(1, TVAQPropertyRef(&a));
    manager.InsertProperty(1, TVAQPropertyRef(&b));

    struct Case {
        bool afterRead;
        int32_t first, second;
        bool handed;
    } cases[] = {
        {true, 12, 12, false}, // read with equal versions
        {true, 12, 10, true},  // read with another version
        {false, 0, 0, true},   // hardware information without an old value
        {false, 5, 5, false},  // unchanged hardware information
        {false, 5, 6, true},
    };
    size_t handed = 0;
    for (const Case& c : cases) {
        const bool result = c.afterRead ? UpgradePropertiesAfterRead(&manager, c.first, c.second)
                                        : UpgradePropertiesHardwareChanged(&manager, c.first, c.second);
        EXPECT_EQ(result, c.handed) << c.first << "/" << c.second;
        if (c.handed) {
            ++handed;
            ASSERT_EQ(a.upgrades.size(), handed);
            EXPECT_EQ(a.upgrades.back(), (std::vector<int32_t>{c.afterRead ? 0 : 1, c.first, c.second}));
        }
    }
    EXPECT_EQ(b.upgrades, a.upgrades);
    manager.RemoveProperty(&a);
    manager.RemoveProperty(&b);
}

} // namespace

} // namespace propertyreftests
