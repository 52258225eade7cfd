// Tests of value registers and registered number values: membership with the values' lives, positions per owner,
// listing.
#include "VAQData/Identifiers/ValueRegister.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace valueregistertests {

namespace {

using namespace Bo_ns;

class TOwner : public TBlockObject {
public:
    TOwner() : TBlockObject(nullptr) {}
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
};

using TNum = THexNumRegistered<unsigned int>;

TEST(ValueRegister, ValuesJoinAndLeaveWithTheirLives) {
    TOwner Owner;
    TValueRegister Register;
    {
        auto A = std::make_unique<TNum>(7u, &Owner, &Register);
        {
            TNum B(7u, &Owner, &Register); // same parent, register and number: still two members
            EXPECT_EQ(Register.size(), 2u);
            TNum Copy(B); // a copy joins the same register
            EXPECT_EQ(Register.size(), 3u);
            EXPECT_EQ(Copy.GetValue(), 7u);
            EXPECT_EQ(Copy.GetRegister(), &Register);
        }
        EXPECT_EQ(Register.size(), 1u);
        EXPECT_TRUE(Register.contains(A.get()));
        TNum Loose(1u, &Owner, nullptr); // in no register; its end changes none
        EXPECT_EQ(Loose.GetRegister(), nullptr);
        EXPECT_EQ(Loose.GetIDInRegister(), -1);
    }
    EXPECT_EQ(Register.size(), 0u);
}

TEST(ValueRegister, InsertEraseAndClearAreIdempotentAndQuiet) {
    TValueRegister Register, Other;
    TNum A(1u, nullptr, &Register);
    TNum B(2u, nullptr, &Other);
    Register.insert(&A);
    EXPECT_EQ(Register.size(), 1u);
    Register.erase(&B); // not a member
    EXPECT_EQ(Register.size(), 1u);
    Register.insert(&B);
    Register.clear(); // members are not told: B stays in Other
    EXPECT_TRUE(Register.empty());
    EXPECT_TRUE(Other.contains(&B));
}

// GetIDOf counts the members of the same owner before the value, minus one; values without owner
// are one owner; a non-member gets the count of its owner's members minus one.
TEST(ValueRegister, PositionsAreCountedPerOwner) {
    TOwner X, Y;
    TValueRegister Register;
    TNum X1(0u, &X, &Register), Y1(0u, &Y, &Register), X2(0u, &X, &Register), N1(0u, nullptr, &Register),
        X3(0u, &X, &Register), N2(0u, nullptr, &Register);
    TNum Outside(0u, &X, nullptr), OutsideNone(0u, &Y, nullptr);
    TOwner Z;
    TNum OutsideZ(0u, &Z, nullptr);
    struct TCase {
        TNum* Value;
        int32_t Expected;
    } Cases[] = {{&X1, -1}, {&X2, 0}, {&X3, 1}, {&Y1, -1}, {&N1, -1}, {&N2, 0}, {&Outside, 2}, {&OutsideZ, -1}};
    for (const auto& Case : Cases)
        EXPECT_EQ(Register.GetIDOf(Case.Value), Case.Expected);
    EXPECT_EQ(X3.GetIDInRegister(), 1);
    EXPECT_EQ(Register.GetIDOf(&OutsideNone), 0); // Y has one member

    // Leaving moves the last member into the gap: the order stays the same for the same operations.
    X1.Unregister(); // N2 takes its place
    EXPECT_EQ(Register.GetIDOf(&X2), -1);
    EXPECT_EQ(Register.GetIDOf(&X3), 0);
    EXPECT_EQ(Register.GetIDOf(&N2), -1);
    X1.Register();
}

TEST(ValueRegister, ParentChangeKeepsMembership) {
    TOwner X, Y;
    TValueRegister Register;
    TNum Value(3u, &X, &Register);
    EXPECT_FALSE(Value.SetParent(&X));
    EXPECT_TRUE(Value.SetParent(&Y));
    EXPECT_EQ(Value.GetOwner(), &Y);
    EXPECT_TRUE(Register.contains(&Value));
}

TEST(ValueRegister, ListStopsAtTheFirstFalse) {
    struct TLister : IValueLister {
        int Calls = 0;
        bool Answer = false;
        std::vector<IRegisteredValue*> Seen;
        bool ListValue(IRegisteredValue* Value) override {
            ++Calls;
            Seen.push_back(Value);
            return Answer;
        }
    };
    TValueRegister Register;
    TLister Empty;
    Register.List(Empty);
    EXPECT_EQ(Empty.Calls, 0);

    TNum A(1u, nullptr, &Register), B(2u, nullptr, &Register);
    TLister Stop;
    Register.List(Stop);
    EXPECT_EQ(Stop.Calls, 1);
    TLister All;
    All.Answer = true;
    Register.List(All);
    EXPECT_EQ(All.Seen, (std::vector<IRegisteredValue*>{&A, &B})); // the order they joined
}

} // namespace

} // namespace valueregistertests
