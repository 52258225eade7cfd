// The cast memory of the analysis pass answers exactly what dynamic_cast answers, over a random walk through objects of
// kinds that place their bases differently, with few slots so that kinds push each other out.
#include "VAQData/Passes/CastCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace castcachetests {

namespace {

struct IFrom {
    virtual ~IFrom() = default;
    int Tag = 0;
};
struct ITo {
    virtual ~ITo() = default;
    int Mark = 0;
};
struct IOther {
    virtual ~IOther() = default;
};

// The target first, second, missing, behind a further base, and reached from either of two
// source subobjects of one object.
struct TFirst : ITo, IFrom {};
struct TSecond : IFrom, IOther, ITo {};
struct TWithout : IOther, IFrom {};
struct TDerived : TSecond {
    double Extra = 0;
};
struct TLeft : IFrom {};
struct TRight : IFrom {};
struct TTwice : TLeft, IOther, TRight, ITo {};
struct TVirtual : virtual IFrom, virtual ITo {};
struct TVirtualMore : TVirtual, IOther {};

TEST(CastCache, AnswersAsDynamicCastForEveryKindAndSubobject) {
    std::vector<std::unique_ptr<IOther>> Owners;
    std::vector<std::unique_ptr<IFrom>> Plain;
    std::vector<IFrom*> Sources;
    for (int N = 0; N < 20; ++N) {
        Plain.push_back(std::make_unique<TFirst>());
        Plain.push_back(std::make_unique<TDerived>());
        Plain.push_back(std::make_unique<TVirtual>());
        auto* Second = new TSecond;
        auto* Without = new TWithout;
        auto* Twice = new TTwice;
        auto* More = new TVirtualMore;
        Owners.emplace_back(Second);
        Owners.emplace_back(Without);
        Owners.emplace_back(Twice);
        Owners.emplace_back(More);
        Sources.insert(Sources.end(), {Second, Without, static_cast<TLeft*>(Twice), static_cast<TRight*>(Twice), More});
    }
    for (auto& Object : Plain)
        Sources.push_back(Object.get());

    Bo_ns::TCastCache<ITo, IFrom, 4> Cache;
    std::mt19937 Random(18);
    for (int Step = 0; Step < 20000; ++Step) {
        IFrom* Source = Sources[Random() % Sources.size()];
        ITo* Expected = dynamic_cast<ITo*>(Source);
        ASSERT_EQ(Cache.Cast(Source), Expected) << "step " << Step << " kind " << typeid(*Source).name();
    }
    EXPECT_EQ(Cache.Cast(nullptr), nullptr);
}

} // namespace

} // namespace castcachetests
