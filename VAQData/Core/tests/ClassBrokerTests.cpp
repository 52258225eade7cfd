// Tests of class identity, class info, the class broker and the data-type definitions.
#include "VAQData/Core/VAQClassBroker.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace classbrokertests {

using namespace Bo_ns;

namespace {

constexpr TVAQClassID ValueID{0x11223344, 0xAABB, 0xCCDD, {0xEE, 0xFF, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}};
constexpr TVAQClassID SameData1ID{0x11223344, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr TVAQClassID BlockID{0x00ABCDEF, 0x1094, 0x4C7A, {0x99, 0x95, 0x30, 0x92, 0x9C, 0xB8, 0x15, 0x10}};
constexpr TVAQClassID OtherZeroID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr TVAQClassID UnknownID{0x6460D5DC, 0x1094, 0x4C7A, {0x99, 0x95, 0x30, 0x92, 0x9C, 0xB8, 0x15, 0x10}};

// A value class: builds its class identity from the caller's class info.
class TTestValue : public IVAQClass {
public:
    explicit TTestValue(TVAQClassInfo* info) : IVAQClass(info) {}
    static IVAQClass* Create(IBlockObject*, TVAQClassInfo*& info) { return new TTestValue(info); }
};

// A block-object-like class: constructs with the empty class id, then gets its own.
class TTestBlock : public IVAQClass {
public:
    TTestBlock() : IVAQClass(&EmptyClassID) {}
    static IVAQClass* Create(IBlockObject*, TVAQClassInfo*&) {
        auto* object = new TTestBlock;
        object->SetClassID(&BlockID);
        return object;
    }
};

// A definition that counts its destruction.
class TCountedDef : public TBaseVAQDataTypeDef {
public:
    explicit TCountedDef(int* destroyed, const TVAQClassID* id = &ValueID)
        : TBaseVAQDataTypeDef(id, dtkObject), destroyed_(destroyed) {}
    ~TCountedDef() override { ++*destroyed_; }

private:
    int* destroyed_;
};

UnicodeString MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Platform::Exception& e) {
        return e.Message();
    }
    return u"<no exception>";
}

} // namespace

TEST(ClassID, TextFormIsUpperCaseInBraces) {
    EXPECT_EQ(ClassIDToString(UnknownID), u"{6460D5DC-1094-4C7A-9995-30929CB81510}");
    EXPECT_EQ(ClassIDToString(EmptyClassID), u"{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(IsSameClassID(EmptyClassID, OtherZeroID));
    EXPECT_FALSE(IsSameClassID(ValueID, SameData1ID));
}

TEST(ClassBroker, RegistersAndCreatesByClassID) {
    TVAQClassBroker broker;
    broker.Register(&ValueID, &TTestValue::Create, "Bo_ns::TTestValue");
    broker.Register(&BlockID, &TTestBlock::Create, "Bo_ns::TTestBlock");

    EXPECT_TRUE(broker.IsRegistered(&ValueID));
    // Only the first 32 bits count: an id sharing them is the same key.
    EXPECT_TRUE(broker.IsRegistered(&SameData1ID));
    EXPECT_FALSE(broker.IsRegistered(&UnknownID));
    EXPECT_FALSE(broker.IsRegistered(nullptr));

    // A block-object class created without a class info carries its own class id afterwards.
    TVAQClassInfo* none = nullptr;
    std::unique_ptr<IVAQClass> block(broker.Create(&BlockID, nullptr, none, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_NE(dynamic_cast<TTestBlock*>(block.get()), nullptr);
    EXPECT_EQ(block->GetClassInfo()->GetClassID(), &BlockID);

    // Created through an id that shares Data1 with a registered one: the registered class.
    TVAQClassInfo* info = new TVAQClassInfo(&ValueID, TVAQVarParam(TVAQPropertyData(7)));
    std::unique_ptr<IVAQClass> value(broker.Create(&SameData1ID, nullptr, info, 0));
    ASSERT_NE(dynamic_cast<TTestValue*>(value.get()), nullptr);
    EXPECT_EQ(value->GetClassInfo(), info);    // a new class info is handed over ...
    EXPECT_EQ(info->GetFlags() & 3, cifOwned); // ... and the object frees it

    EXPECT_TRUE(broker.Unregister(&ValueID));
    EXPECT_FALSE(broker.Unregister(&ValueID));
    EXPECT_FALSE(broker.Unregister(&UnknownID));
    EXPECT_FALSE(broker.IsRegistered(&ValueID));
    EXPECT_TRUE(broker.IsRegistered(&BlockID));
}

TEST(ClassBroker, FailuresThrowTheExactTexts) {
    TVAQClassBroker broker;
    broker.Register(&ValueID, &TTestValue::Create, "Bo_ns::TTestValue");
    TVAQClassInfo* none = nullptr;

    struct Case {
        const char* what;
        std::function<void()> call;
        const char16_t* message;
    };
    const Case cases[] = {
        {"same Data1, checked before the create function",
         [&] { broker.Register(&SameData1ID, nullptr, "Bo_ns::TDup"); },
         u"\n\nVAQClass 'Bo_ns::TDup' (or class with same GUID) is already registered!\n\n"},
        {"the shared empty constant", [&] { broker.Register(&EmptyClassID, nullptr, "Bo_ns::TNone"); },
         u"\n\nVAQClass 'Bo_ns::TNone' is registered with EMPTY-classID!\n\n"},
        {"no create function", [&] { broker.Register(&UnknownID, nullptr, "Bo_ns::TNoCreate"); },
         u"\n\nVAQClass 'Bo_ns::TNoCreate' provides no Create() function!\n\n"},
        {"create of an unknown id", [&] { broker.Create(&UnknownID, nullptr, none, 0); },
         u"\n\nVAQClass type '{6460D5DC-1094-4C7A-9995-30929CB81510}' was never registered!\n\n"},
        {"class info of an unknown class",
         [&] {
             TVAQObjectTypeDef def(&UnknownID);
             TVAQClassInfo info(&UnknownID);
             broker.InitClassInfo(&def, nullptr, nullptr, &info);
         },
         u"\n\nVAQClass type '{6460D5DC-1094-4C7A-9995-30929CB81510}' was never registered!\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.call), c.message) << c.what;

    // The failures entered nothing.
    EXPECT_FALSE(broker.IsRegistered(&UnknownID));
    // The empty constant is refused even in a broker with no classes; another all-zero id is not.
    TVAQClassBroker empty;
    EXPECT_EQ(MessageOf([&] { empty.Register(&EmptyClassID, &TTestValue::Create, "Bo_ns::TZero"); }),
              u"\n\nVAQClass 'Bo_ns::TZero' is registered with EMPTY-classID!\n\n");
    empty.Register(&OtherZeroID, &TTestValue::Create, "Bo_ns::TZero");
    EXPECT_TRUE(empty.IsRegistered(&EmptyClassID));
    // A null id stands for no class: it is neither registered nor created.
    EXPECT_EQ(MessageOf([&] { broker.Register(nullptr, &TTestValue::Create, "Bo_ns::TNull"); }),
              u"\n\nVAQClass 'Bo_ns::TNull' is registered with EMPTY-classID!\n\n");
    EXPECT_THROW(broker.Create(nullptr, nullptr, none, 0), Platform::Exception);
}

TEST(ClassBroker, ShareFlagDecidesWhoFreesTheClassInfo) {
    TVAQClassBroker broker;
    broker.Register(&ValueID, &TTestValue::Create, "Bo_ns::TTestValue");

    // Marked shared: the object uses the caller's class info and leaves it to the caller.
    TVAQClassInfo shared(&ValueID);
    TVAQClassInfo* info = &shared;
    std::unique_ptr<IVAQClass> a(broker.Create(&ValueID, nullptr, info, 1));
    std::unique_ptr<IVAQClass> b(broker.Create(&ValueID, nullptr, info, 1));
    EXPECT_EQ(a->GetClassInfo(), &shared);
    EXPECT_EQ(b->GetClassInfo(), &shared);
    EXPECT_EQ(shared.GetFlags() & 3, cifShared);

    // A class info that another object owns is copied, never shared.
    TVAQClassInfo* ownedByB = new TVAQClassInfo(&ValueID);
    std::unique_ptr<IVAQClass> c(broker.Create(&ValueID, nullptr, ownedByB, 0)); // c owns it now
    TVAQClassInfo* fromC = c->GetClassInfo();
    std::unique_ptr<IVAQClass> d(broker.Create(&ValueID, nullptr, fromC, 0));
    EXPECT_NE(d->GetClassInfo(), c->GetClassInfo());
    EXPECT_TRUE(*d->GetClassInfo() == *c->GetClassInfo());

    // Share flag 0 leaves the flags untouched.
    TVAQClassInfo plain(&ValueID, TVAQVarParam(), cifTemporary);
    TVAQClassInfo* plainPtr = &plain;
    plain.SetFlag(cifShared, true);
    std::unique_ptr<IVAQClass> e(broker.Create(&ValueID, nullptr, plainPtr, 0));
    EXPECT_EQ(plain.GetFlags(), cifShared | cifTemporary);
}

TEST(ClassIdentity, CopiesShareOnlySharedClassInfos) {
    static TVAQClassInfo staticInfo(&ValueID, TVAQVarParam(), cifShared);
    TTestValue shared(&staticInfo);
    TTestValue copyOfShared(shared);
    EXPECT_EQ(copyOfShared.GetClassInfo(), &staticInfo);

    TTestValue own(nullptr); // no class info given: one of its own with the empty class id
    EXPECT_EQ(own.GetClassInfo()->GetClassID(), &EmptyClassID);
    EXPECT_EQ(own.GetClassInfo()->GetFlags() & 3, cifOwned);
    TTestValue copyOfOwn(own);
    EXPECT_NE(copyOfOwn.GetClassInfo(), own.GetClassInfo());

    // Assignment copies id and parameters into the class info it holds; flags stay.
    own = shared;
    EXPECT_EQ(own.GetClassInfo()->GetClassID(), &ValueID);
    EXPECT_EQ(own.GetClassInfo()->GetFlags() & 3, cifOwned);
}

TEST(ClassInfo, EqualityComparesIdCountAndFirstFourParameters) {
    const TVAQPropertyData p[] = {TVAQPropertyData(1), TVAQPropertyData(u"text"), TVAQPropertyData(3u),
                                  TVAQPropertyData(short(4)), TVAQPropertyData(5)};
    const TVAQPropertyData q[] = {TVAQPropertyData(1), TVAQPropertyData(u"text"), TVAQPropertyData(3u),
                                  TVAQPropertyData(short(4)), TVAQPropertyData(6)};
    const TVAQClassInfo a(&ValueID, TVAQVarParam(p, 5));
    EXPECT_TRUE(a == TVAQClassInfo(&ValueID, TVAQVarParam(q, 5)));      // fifth parameter takes no part
    EXPECT_FALSE(a == TVAQClassInfo(&ValueID, TVAQVarParam(p, 4)));     // count differs
    EXPECT_FALSE(a == TVAQClassInfo(&SameData1ID, TVAQVarParam(p, 5))); // all 16 id bytes count
    const TVAQPropertyData r[] = {TVAQPropertyData(1), TVAQPropertyData(u"other")};
    EXPECT_FALSE(TVAQClassInfo(&ValueID, TVAQVarParam(p, 2)) == TVAQClassInfo(&ValueID, TVAQVarParam(r, 2)));

    // A copy is new (flags 0); Assign keeps the flags.
    TVAQClassInfo copy(a);
    EXPECT_EQ(copy.GetFlags(), 0);
    TVAQClassInfo target(&BlockID, TVAQVarParam(), cifShared);
    target.Assign(a);
    EXPECT_TRUE(target == a);
    EXPECT_EQ(target.GetFlags(), cifShared);
}

TEST(VarParam, HeapListCopyMoveAndPastTheEnd) {
    const TVAQPropertyData p[] = {TVAQPropertyData(1), TVAQPropertyData(u"a"), TVAQPropertyData(3), TVAQPropertyData(4),
                                  TVAQPropertyData(u"five")};
    TVAQVarParam five(p, 5);
    TVAQVarParam copy(five);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_EQ(std::u16string_view(copy[4].AsText()), u"five");
    EXPECT_NE(copy[4].AsText(), five[4].AsText()); // a private copy of the text
    EXPECT_EQ(&copy[5], &EmptyPropertyData);

    TVAQVarParam moved;
    moved = std::move(five);
    EXPECT_EQ(five.Count(), 0);
    EXPECT_EQ(moved.Count(), 5);
    moved = TVAQVarParam(TVAQPropertyData(u"x"));
    EXPECT_EQ(moved.Count(), 1);
    EXPECT_EQ(std::u16string_view(moved.Get(0).AsText()), u"x");
}

TEST(ClassBroker, TypeHookFillsTheClassInfo) {
    TVAQClassBroker broker;
    static const TBaseVAQDataTypeDef* seenDefinition;
    static IBlockObject* seenOwner;
    auto hook = [](const TBaseVAQDataTypeDef* def, IBlockObject* owner, IVAQPropertyManager*,
                   TVAQClassInfo* info) -> bool {
        seenDefinition = def;
        seenOwner = owner;
        info->SetParams(TVAQVarParam(TVAQPropertyData(u""), TVAQPropertyData(42)));
        return false;
    };
    broker.Register(&ValueID, &TTestValue::Create, "Bo_ns::TTestValue", hook);
    broker.Register(&BlockID, &TTestBlock::Create, "Bo_ns::TTestBlock");

    TVAQObjectTypeDef def(&ValueID);
    TVAQClassInfo info(&ValueID);
    auto* owner = reinterpret_cast<IBlockObject*>(0x1000);
    EXPECT_FALSE(broker.InitClassInfo(&def, owner, nullptr, &info)); // the hook's answer
    EXPECT_EQ(seenDefinition, &def);
    EXPECT_EQ(seenOwner, owner);
    EXPECT_EQ(info.Count(), 2);
    EXPECT_EQ(info[1].AsInt32(), 42);

    TVAQObjectTypeDef noHook(&BlockID);
    EXPECT_TRUE(broker.PrepareClassInfo(&noHook, nullptr, nullptr, &info)); // no hook: true
}

TEST(ClassBroker, DataTypesByUpperCaseNameAndAliases) {
    int destroyed = 0;
    {
        TVAQClassBroker broker;
        auto* str = new TCountedDef(&destroyed);
        auto* c = new TCountedDef(&destroyed);
        EXPECT_TRUE(broker.RegisterDataType(u"VarString", str));
        EXPECT_TRUE(broker.RegisterDataType(u"C", c));

        // First registration wins; the refused definition is freed at once.
        EXPECT_FALSE(broker.RegisterDataType(u"VARSTRING", new TCountedDef(&destroyed)));
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(broker.RegisterDataType(u"c", c)); // the stored one itself is not freed
        EXPECT_EQ(destroyed, 1);

        EXPECT_EQ(broker.FindClassByName(u"VARSTRING"), str);
        EXPECT_EQ(broker.FindClassByName(u"VarString"), str); // any letter case finds the name
        broker.AddAlias(u"b", u"c");
        broker.RegisterAlias(u"A", u"B");
        broker.RegisterAlias(u"VARSTRING", u"C");
        broker.RegisterAlias(u"X", u"Y");
        broker.RegisterAlias(u"Y", u"X");
        broker.RegisterAlias(u"SELF", u"self");

        struct Case {
            const char16_t* name;
            const TBaseVAQDataTypeDef* expected;
        } const cases[] = {
            {u"a", c},           // A -> B -> C
            {u"B", c},           // B -> C
            {u"VARSTRING", str}, // a registered name goes before its alias
            {u"varstring", str}, // the upper-case name goes before the alias of the same name
            {u"x", nullptr},     // X -> Y -> X
            {u"SELF", nullptr},  // SELF -> SELF
            {u"NONE", nullptr},
            {u"", nullptr},
            {u"v\u00e4rstring", nullptr}, // non-ASCII units are compared as they are cased
        };
        for (const Case& k : cases)
            EXPECT_EQ(broker.FindClassByName(k.name), k.expected) << Platform::Utf16ToUtf8(k.name);

        // The table is read in ordinal order of the upper-case names.
        std::vector<UnicodeString> names;
        for (const auto& [name, def] : broker.GetImpl()->GetDataTypes())
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<UnicodeString>{u"C", u"VARSTRING"}));
        EXPECT_EQ(&broker.GetDataTypes(), &broker.GetImpl()->GetDataTypes());
    }
    EXPECT_EQ(destroyed, 3); // the broker destroys its definitions
}

TEST(DataTypes, VarStringDefIsAlwaysTheStringClass) {
    TVAQVarStringDef def(100, 8, nullptr);
    EXPECT_EQ(def.GetClassID(), &ClassID_TBVarString2);
    EXPECT_EQ(ClassIDToString(*def.GetClassID()), u"{710645F4-780E-40BD-B0AC-A88A982115E2}");
    EXPECT_EQ(def.GetKind(), dtkObject);
    EXPECT_EQ(def.GetMaxLength(), 100);
    EXPECT_EQ(def.GetOptionFlags(), 8);
    EXPECT_EQ(def.GetCharFilter(), nullptr);
    EXPECT_EQ(TVAQObjectTypeDef(&BlockID).GetKind(), dtkObject);
}

TEST(ClassBroker, ValueTypeNamesAndEmptyText) {
    EXPECT_EQ(std::u16string_view(GetValueTypeName<uint8_t>()), u"byte");
    EXPECT_EQ(std::u16string_view(GetValueTypeName<uint16_t>()), u"word");
    EXPECT_EQ(std::u16string_view(GetValueTypeName<uint32_t>()), u"uint");
    EXPECT_EQ(std::u16string_view(GetValueTypeName<int64_t>()), u"__int64");
    EXPECT_TRUE(EmptyText.empty());
}

namespace {

TClassBrokerHolder* raceHolder = nullptr;
std::atomic<int> hookRuns{0};

void RaceInitHook() {
    ++hookRuns;
    // The init hook finds the new broker through the holder, as the core's initialisation does.
    TVAQClassBroker* broker = raceHolder->Get();
    broker->Register(&ValueID, &TTestValue::Create, "Bo_ns::TTestValue");
    broker->Register(&BlockID, &TTestBlock::Create, "Bo_ns::TTestBlock");
}

} // namespace

TEST(ClassBroker, FirstUseFromTwoThreadsCreatesAndInitialisesOnce) {
    constexpr int Rounds = 50;
    for (int round = 0; round < Rounds; ++round) {
        auto* holder = new TClassBrokerHolder;
        raceHolder = holder;
        hookRuns = 0;
        holder->SetInitHook(&RaceInitHook);

        std::barrier start(2);
        auto firstUse = [&] {
            start.arrive_and_wait();
            TVAQClassBroker* broker = holder->Get();
            // Whoever gets the broker gets it initialised.
            return broker->IsRegistered(&BlockID) ? broker : nullptr;
        };
        std::packaged_task<TVAQClassBroker*()> t1(firstUse), t2(firstUse);
        auto f1 = t1.get_future();
        auto f2 = t2.get_future();
        std::thread a(std::move(t1)), b(std::move(t2));
        const auto limit = std::chrono::seconds(30);
        if (f1.wait_for(limit) != std::future_status::ready || f2.wait_for(limit) != std::future_status::ready) {
            a.detach();
            b.detach(); // the holder is left alive for the stuck threads
            FAIL() << "first GetClassBroker from two threads did not finish";
        }
        a.join();
        b.join();
        TVAQClassBroker* b1 = f1.get();
        TVAQClassBroker* b2 = f2.get();
        ASSERT_NE(b1, nullptr);
        EXPECT_EQ(b1, b2);
        EXPECT_EQ(hookRuns.load(), 1);
        delete holder;
    }
}

TEST(ClassBroker, HolderRecreatesAfterDestroyAndCreateSkipsTheHook) {
    TClassBrokerHolder holder;
    raceHolder = &holder;
    hookRuns = 0;
    holder.SetInitHook(&RaceInitHook);

    TVAQClassBroker* plain = holder.Create(); // the core's own start: no hook
    EXPECT_EQ(hookRuns.load(), 0);
    EXPECT_EQ(holder.Get(), plain);
    holder.Destroy();
    EXPECT_FALSE(holder.Exists());
    TVAQClassBroker* fresh = holder.Get();
    EXPECT_EQ(hookRuns.load(), 1);
    EXPECT_TRUE(fresh->IsRegistered(&ValueID));
    raceHolder = nullptr;
}

TEST(ClassBroker, ProcessBrokerIsOne) {
    TVAQClassBroker* broker = GetClassBroker();
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(GetClassBroker(), broker);
    EXPECT_EQ(CreateClassBroker(), broker);
}

} // namespace classbrokertests
