// Tests of the constant class infos: one per class id, shared by the objects of that class, never
// changed and never freed; an object that changes its class info gets its own first.
#include "VAQData/Core/VAQClassBroker.h"

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace classinfotests {

using namespace Bo_ns;

namespace {

// Ids that no other test uses, so each test sees their constant class infos made afresh or not at all.
constexpr TVAQClassID FirstID{0x5C1A0001, 0x0001, 0x4001, {0x81, 0, 0, 0, 0, 0, 0, 1}};
constexpr TVAQClassID SecondID{0x5C1A0002, 0x0001, 0x4001, {0x81, 0, 0, 0, 0, 0, 0, 2}};
constexpr TVAQClassID ThreadsID{0x5C1A0003, 0x0001, 0x4001, {0x81, 0, 0, 0, 0, 0, 0, 3}};
constexpr TVAQClassID GuardID{0x5C1A0004, 0x0001, 0x4001, {0x81, 0, 0, 0, 0, 0, 0, 4}};

class TPlain : public IVAQClass {
public:
    explicit TPlain(const TVAQClassID* id) : IVAQClass(id) {}
    explicit TPlain(TVAQClassInfo* info) : IVAQClass(info) {}
    static IVAQClass* Create(IBlockObject*, TVAQClassInfo*& info) { return new TPlain(info); }
};

const TVAQVarParam& SomeParams() {
    static const TVAQVarParam params(TVAQPropertyData(7), TVAQPropertyData(u"x"));
    return params;
}

} // namespace

TEST(ConstantClassInfo, OnePerClassIdAndObjectsOfTheClassUseIt) {
    TVAQClassInfo* first = GetConstantClassInfo(&FirstID);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetConstantClassInfo(&FirstID), first);
    EXPECT_NE(GetConstantClassInfo(&SecondID), first);
    EXPECT_EQ(first->GetClassID(), &FirstID);
    EXPECT_EQ(first->GetParams().Count(), 0);
    EXPECT_EQ(first->GetFlags(), cifShared | cifConstant);
    // A null id stands for the empty class id; the key is the id's address, not its bytes.
    EXPECT_EQ(GetConstantClassInfo(nullptr), GetConstantClassInfo(&EmptyClassID));
    const TVAQClassID copyOfFirst = FirstID;
    EXPECT_NE(GetConstantClassInfo(&copyOfFirst), first);

    TPlain a(&FirstID), b(&FirstID);
    EXPECT_EQ(a.GetClassInfo(), first);
    EXPECT_EQ(b.GetClassInfo(), first);
}

// Every way an object's class info changes, starting from the constant one of FirstID: the
// result, and the constant class info left as it was.
TEST(ConstantClassInfo, ChangesGiveTheObjectItsOwnOrAnotherConstantClassInfo) {
    TVAQClassInfo* first = GetConstantClassInfo(&FirstID);
    TVAQClassInfo* second = GetConstantClassInfo(&SecondID);
    TPlain withParams(&FirstID);
    withParams.SetClassInfo(&SecondID, SomeParams());

    enum class Expect { First, Second, Own };
    struct Case {
        const char* what;
        std::function<void(TPlain&)> change;
        Expect result;
        const TVAQClassID* id;
        uint8_t params;
    };
    const Case cases[] = {
        {"SetClassInfo without parameters", [](TPlain& o) { o.SetClassInfo(&SecondID); }, Expect::Second, &SecondID, 0},
        {"SetClassInfo with parameters", [](TPlain& o) { o.SetClassInfo(&SecondID, SomeParams()); }, Expect::Own,
         &SecondID, 2},
        {"SetClassInfo of the same id", [](TPlain& o) { o.SetClassInfo(&FirstID); }, Expect::First, &FirstID, 0},
        {"SetClassID", [](TPlain& o) { o.SetClassID(&SecondID); }, Expect::Second, &SecondID, 0},
        {"OwnClassInfo", [](TPlain& o) { o.OwnClassInfo(); }, Expect::Own, &FirstID, 0},
        {"OwnClassInfo, then changed in place",
         [](TPlain& o) {
             TVAQClassInfo* own = o.OwnClassInfo();
             own->SetParams(SomeParams());
             own->SetFlag(cifTemporary, true);
             EXPECT_EQ(o.OwnClassInfo(), own); // an own one is answered as it is
         },
         Expect::Own, &FirstID, 2},
        {"assigned from a constant one", [](TPlain& o) { o = TPlain(&SecondID); }, Expect::Second, &SecondID, 0},
        {"assigned from one with parameters", [&](TPlain& o) { o = withParams; }, Expect::Own, &SecondID, 2},
        {"assigned from an own one without parameters",
         [](TPlain& o) {
             TPlain source(&SecondID);
             source.OwnClassInfo();
             o = source;
         },
         Expect::Second, &SecondID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlain object(&FirstID);
        c.change(object);
        TVAQClassInfo* info = object.GetClassInfo();
        switch (c.result) {
        case Expect::First:
            EXPECT_EQ(info, first);
            break;
        case Expect::Second:
            EXPECT_EQ(info, second);
            break;
        case Expect::Own:
            EXPECT_FALSE(info->IsConstant());
            EXPECT_EQ(info->GetFlags() & 3, cifOwned);
            EXPECT_NE(info, withParams.GetClassInfo());
            break;
        }
        EXPECT_EQ(info->GetClassID(), c.id);
        EXPECT_EQ(info->GetParams().Count(), c.params);
        // The constant ones never changed.
        EXPECT_EQ(first->GetClassID(), &FirstID);
        EXPECT_EQ(second->GetClassID(), &SecondID);
        EXPECT_EQ(first->GetParams().Count() + second->GetParams().Count(), 0);
        EXPECT_EQ(first->GetFlags(), cifShared | cifConstant);
    }
}

TEST(ConstantClassInfo, CopiesAndAdoptionShareItAndNothingFreesIt) {
    TVAQClassInfo* first = GetConstantClassInfo(&FirstID);
    {
        auto original = std::make_unique<TPlain>(&FirstID);
        TPlain copy(*original);
        TPlain adopted(first);
        EXPECT_EQ(copy.GetClassInfo(), first);
        EXPECT_EQ(adopted.GetClassInfo(), first);
        // The broker's share request leaves a constant one untouched (it is shared for good).
        TVAQClassBroker broker;
        broker.Register(&FirstID, &TPlain::Create, "Bo_ns::TPlain");
        TVAQClassInfo* given = first;
        std::unique_ptr<IVAQClass> made(broker.Create(&FirstID, nullptr, given, 1));
        EXPECT_EQ(made->GetClassInfo(), first);
        original.reset(); // the other holders still use it
        EXPECT_EQ(copy.GetClassInfo()->GetClassID(), &FirstID);
    }
    // Still alive and unchanged after every holder is gone (the address sanitizer build sees a use
    // after free otherwise).
    EXPECT_EQ(first->GetClassID(), &FirstID);
    EXPECT_EQ(first->GetFlags(), cifShared | cifConstant);
    EXPECT_EQ(GetConstantClassInfo(&FirstID), first);

    // An own class info is still copied by the copy constructor, and in place by assignment.
    TPlain own(&FirstID);
    TVAQClassInfo* ownInfo = own.OwnClassInfo();
    TPlain copyOfOwn(own);
    EXPECT_NE(copyOfOwn.GetClassInfo(), ownInfo);
    own = TPlain(&SecondID);
    EXPECT_EQ(own.GetClassInfo(), ownInfo);
    EXPECT_EQ(ownInfo->GetClassID(), &SecondID);
}

// Objects of a class nobody made before, made on eight threads at once: one constant class info.
TEST(ConstantClassInfo, SameNewClassOnEightThreads) {
    constexpr int ThreadCount = 8;
    constexpr int PerThread = 200;
    std::barrier start(ThreadCount);
    std::vector<TVAQClassInfo*> seen(ThreadCount * PerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < PerThread; ++i) {
                TPlain object(&ThreadsID);
                TPlain copy(object);
                // Read the content too: it must be complete when another thread published it.
                seen[t * PerThread + i] =
                    copy.GetClassInfo()->GetClassID() == &ThreadsID ? copy.GetClassInfo() : nullptr;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    TVAQClassInfo* info = GetConstantClassInfo(&ThreadsID);
    ASSERT_NE(info, nullptr);
    for (TVAQClassInfo* one : seen)
        ASSERT_EQ(one, info);
}

#ifdef VAQ_LOCK_CHECKS
// Checked builds stop at any in-place change of a constant class info, naming the operation and class.
TEST(ConstantClassInfoDeathTest, InPlaceChangesStopTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* pattern;
        std::function<void(TVAQClassInfo*)> change;
    };
    const Case cases[] = {
        {"SetClassID.*5C1A0004.*must not change", [](TVAQClassInfo* i) { i->SetClassID(&FirstID); }},
        {"SetParams.*must not change", [](TVAQClassInfo* i) { i->SetParams(SomeParams()); }},
        {"Assign.*must not change", [](TVAQClassInfo* i) { i->Assign(TVAQClassInfo(&FirstID)); }},
        {"SetFlag.*must not change", [](TVAQClassInfo* i) { i->SetFlag(cifTemporary, true); }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.change(GetConstantClassInfo(&GuardID)), c.pattern);
    EXPECT_EQ(GetConstantClassInfo(&GuardID)->GetFlags(), cifShared | cifConstant);
}
#endif

} // namespace classinfotests
