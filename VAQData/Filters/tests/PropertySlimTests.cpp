// Tests of the slim property form: the pinned sizes, descriptions shared by equal declarations, the table of lock
// records, and one object's properties read and written from many threads while another lists and streams it.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "TestSupport/PropertyManagerSupport.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Values/BVarString2.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertyslimtests {

namespace {

using namespace proptest;
using vaqtest::TRecordingFilter;

class PropertySlim : public PropertyTest {};

// Declares only text values kept in its members, as a location name does, so its property objects
// are made when first reached.
class TNamed : public TEditBase, public TVAQPropertyManager {
public:
    TNamed() : TEditBase(nullptr), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &label), PropObject(u"Note", &note)};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* filter) override { return static_cast<int16_t>(IOProperties(filter, -1, true)); }

    TBVarString2 label{u"", 64, 0};
    TBVarString2 note{u"", 64, 0};
};

const TBlockFilterVersion SlimVersion(0x01020300, 0x01000000, 0, 0x01000000);

std::string Written(TNamed& named) {
    Platform::TMemoryStream stream;
    TBinaryFilter32 writer(&stream, bffKeepWriteTime, &SlimVersion);
    EXPECT_EQ(writer.Write(u"TST", &named), bfrOK);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

void ReadInto(const std::string& bytes, TNamed& named) {
    Platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TBinaryFilter32 reader(&stream, bffNoJobs, &SlimVersion);
    EXPECT_EQ(reader.Read(u"TST", &named, true), bfrOK);
}

TEST_F(PropertySlim, SizesArePinned) {
    // Every project object and hardware record holds one property object per declared property:
    // a change of these sizes multiplies through every large project.
    RecordProperty("sizeof_TVAQMProperty", static_cast<int>(sizeof(TVAQMProperty)));
    RecordProperty("sizeof_TVAQPropertyInfoTypesEx", static_cast<int>(sizeof(TVAQPropertyInfoTypesEx)));
    EXPECT_EQ(sizeof(TVAQMProperty), 48u);
    EXPECT_EQ(sizeof(TVAQPropertyInfoTypesEx), 48u);
}

TEST_F(PropertySlim, ManagerSizeIsPinned) {
    // Every project object and hardware record is a manager; its rarely used parts (named groups,
    // group order, name index) live in a block made on use.
    RecordProperty("sizeof_TVAQPropertyManager", static_cast<int>(sizeof(TVAQPropertyManager)));
    EXPECT_EQ(sizeof(TVAQPropertyManager), 64u);
}

TEST_F(PropertySlim, MemberValuesStreamWithoutPropertyObjectsWhichAreMadeOnceOnFirstUse) {
    const int32_t before = GetPropertyObjectCount();
    TNamed source;
    source.label.GetStringRef() = u"Desk 1";
    source.note.GetStringRef() = u"east wall";
    EXPECT_EQ(source.GetPropertyList().size(), 2u);
    const std::string bytes = Written(source);
    TNamed target;
    ReadInto(bytes, target);
    EXPECT_EQ(target.label.GetStringRef(), u"Desk 1");
    EXPECT_EQ(target.note.GetStringRef(), u"east wall");
    // Declaring, writing and reading made no property object.
    EXPECT_EQ(GetPropertyObjectCount(), before);

    // The first lookup makes the declaration's properties, as a declaration made at once would
    // have them; later lookups and the list answer the same objects.
    IVAQPropertyIntern* note = target.FindPropertyIntern(u"NOTE", false);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(GetPropertyObjectCount(), before + 2);
    IVAQPropertyIntern* label = target.FindPropertyIntern(u"Label", false);
    EXPECT_EQ(target.GetPropertyList()[0], label);
    EXPECT_EQ(target.GetPropertyList()[1], note);
    EXPECT_EQ(target.FindPropertyIntern(u"Note", false), note);
    EXPECT_EQ(label->GetOrder(), 0);
    EXPECT_EQ(note->GetOrder(), 1);
    EXPECT_EQ(label->GetGroupID(), note->GetGroupID());
    EXPECT_EQ(target.GetDynaPropCount(FixedPropGroup), 2);
    UnicodeString text;
    EXPECT_TRUE(note->GetText(text, nullptr));
    EXPECT_EQ(text, u"east wall");
    EXPECT_EQ(note->SetValue(TVAQPropertyData(UnicodeString(u"north"))), prTaken);
    EXPECT_EQ(target.note.GetStringRef(), u"north");
    EXPECT_EQ(GetPropertyObjectCount(), before + 2);

    // Made or not, the object writes the same bytes.
    target.note.GetStringRef() = u"east wall";
    EXPECT_EQ(Written(target), bytes);
    // A pass sees the property objects themselves.
    TNamed walked;
    TRecordingFilter pass;
    EXPECT_EQ(pass.Write(u"Named", &walked), bfrOK);
    EXPECT_EQ(GetPropertyObjectCount(), before + 4);
}

TEST_F(PropertySlim, ThreadsThatReachDeclaredPropertiesAtOnceAllGetTheSameObjects) {
    vaqtest::TWatchdog watchdog;
    const int32_t before = GetPropertyObjectCount();
    for (int round = 0; round < 40; ++round) {
        TNamed named;
        named.note.GetStringRef() = u"shared";
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<IVAQPropertyIntern*> found(8, nullptr);
        std::atomic<int> bad{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (!go.load())
                    std::this_thread::yield();
                found[t] = named.FindPropertyIntern(t % 2 == 0 ? u"Note" : u"Label", false);
                UnicodeString text;
                IVAQPropertyIntern* note = named.GetPropertyList()[1];
                if (!note->GetText(text, nullptr) || text != u"shared")
                    ++bad;
            });
        while (ready.load() < 8)
            std::this_thread::yield();
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(bad.load(), 0);
        for (int t = 0; t < 8; ++t)
            EXPECT_EQ(found[t], named.GetPropertyList()[t % 2 == 0 ? 1 : 0]) << "round " << round;
        // The readers that lost the race left no property behind.
        EXPECT_EQ(GetPropertyObjectCount(), before + 2);
    }
}

TEST_F(PropertySlim, EqualDeclarationsShareOneDescriptionAndOwnedPartsStayOwn) {
    TNode first, second;
    for (const char16_t* name : {u"Ratio", u"Label", u"Mode", u"Count", u"Inner", u"Level"}) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        auto* a = static_cast<TVAQPropertyBase*>(first.FindPropertyIntern(name, false));
        auto* b = static_cast<TVAQPropertyBase*>(second.FindPropertyIntern(name, false));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Parts given by pointer are shared, and so are the storages of members (kept relative
        // to the manager); a part built in place (the level's range) makes the description each
        // property's own.
        const bool shared = std::u16string_view(name) != u"Level";
        EXPECT_EQ(a->SharesDescription(), shared);
        EXPECT_EQ(&a->GetDescription() == &b->GetDescription(), shared);
        EXPECT_EQ(a->GetDescription().IsSharedCopy(), shared);
        EXPECT_EQ(a->GetDescription().GetName(), UnicodeString(name));
    }
    // A copy taken from a shared description leaves it as it was.
    TVAQPropertyInfoTypesEx& shared =
        const_cast<TVAQPropertyInfoTypesEx&>(first.FindPropertyIntern(u"Ratio", false)->GetDescription());
    TVAQPropertyInfoTypesEx taken(shared);
    EXPECT_EQ(shared.GetType(), ttypDouble);
    EXPECT_EQ(taken.GetType(), ttypDouble);
    EXPECT_EQ(second.GetPropValue<double>(u"Ratio"), 0.0);
}

TEST_F(PropertySlim, MemberPropertiesTakenOverByAnotherManagerKeepTheirObjectsMembers) {
    // The shared member storages are kept relative to the declaring manager: a property moved to
    // another manager must still reach the member of the object that declared it.
    TNode node;
    TPlainManager other;
    for (const char16_t* name : {u"Count", u"Mode", u"Inner"})
        other.TakeOverProperty(node.FindProperty(name, false), FixedPropGroup);
    IVAQPropertyIntern* count = other.FindPropertyIntern(u"Count", false);
    IVAQPropertyIntern* mode = other.FindPropertyIntern(u"Mode", false);
    IVAQPropertyIntern* inner = other.FindPropertyIntern(u"Inner", false);
    ASSERT_TRUE(count && mode && inner);
    EXPECT_EQ(count->GetOwnerIntern(), static_cast<IVAQPropertyManagerIntern*>(&other));
    EXPECT_EQ(node.FindPropertyIntern(u"Level", false)->GetOwnerIntern(),
              static_cast<IVAQPropertyManagerIntern*>(&node));
    EXPECT_EQ(count->SetValue(TVAQPropertyData(static_cast<unsigned short>(321))), prTaken);
    EXPECT_EQ(mode->SetValue(TVAQPropertyData(static_cast<unsigned char>(2))), prTaken);
    EXPECT_EQ(node.count, 321);
    EXPECT_EQ(node.flags, 2 << 3);
    TVAQPropertyData held;
    ASSERT_TRUE(inner->GetValue(held));
    EXPECT_EQ(held.AsObject(), static_cast<IVAQClass*>(&node.inner));
    // The node's other objects still share the description the moved ones left.
    TNode fresh;
    EXPECT_TRUE(static_cast<TVAQPropertyBase*>(fresh.FindPropertyIntern(u"Count", false))->SharesDescription());
    EXPECT_FALSE(static_cast<TVAQPropertyBase*>(count)->SharesDescription());
}

TEST_F(PropertySlim, TagsKeptApartEndWithTheirProperty) {
    // Tags live in a table by address: a property made where an ended one lived must not inherit
    // its tag.
    TPlainManager manager;
    for (uintptr_t round = 0; round < 3; ++round) {
        TVAQPropertyRef tagged = AddHeld(manager, u"Tagged", pgFixed);
        EXPECT_EQ(tagged->GetTag(), 0u);
        tagged->SetTag(0x1234 + round);
        TVAQPropertyRef plain = AddHeld(manager, u"Plain", pgFixed);
        EXPECT_EQ(plain->GetTag(), 0u);
        EXPECT_EQ(tagged->GetTag(), 0x1234 + round);
        EXPECT_TRUE(manager.DeleteDynaProp(plain));
        EXPECT_TRUE(manager.DeleteDynaProp(tagged));
    }
}

TEST_F(PropertySlim, AChangeOfASharedDescriptionIsRefused) {
    TNode node;
    auto& shared = const_cast<TVAQPropertyInfoTypesEx&>(node.FindPropertyIntern(u"Label", false)->GetDescription());
    ASSERT_TRUE(shared.IsSharedCopy());
#ifdef VAQ_LOCK_CHECKS
    EXPECT_DEATH(shared.SetValueObject(&node.inner), "shared by every property");
#else
    EXPECT_FALSE(shared.SetValueObject(&node.inner)) << "not a value-object storage";
#endif
}

TEST_F(PropertySlim, LocksAreReentrantForTheHolderAndExcludeOthers) {
    vaqtest::TWatchdog watchdog;
    // Many properties, so that several land in one shard of the table.
    TPlainManager manager;
    std::vector<Vaqutil_ns::IVAQSyncObject*> locks;
    for (int i = 0; i < 200; ++i) {
        TVAQPropertyRef ref = AddHeld(manager, Platform::Format(u"P%d", i), pgFixed);
        ASSERT_TRUE(ref.IsValid());
        locks.push_back(dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(ref.Get()));
        ASSERT_NE(locks.back(), nullptr);
    }
    // One thread holds every lock at once, some twice and in both modes.
    for (auto* lock : locks)
        lock->LockExclusive("test");
    for (auto* lock : locks) {
        lock->LockShared("test");
        lock->LockExclusive("test");
    }
    std::atomic<bool> taken{false};
    std::thread other([&] {
        locks[7]->LockShared("other");
        taken = true;
        locks[7]->UnlockShared();
    });
    for (auto* lock : locks) {
        lock->UnlockExclusive();
        lock->UnlockShared();
    }
    EXPECT_FALSE(taken.load()) << "a shared hold was given while another thread held the lock exclusively";
    for (auto* lock : locks)
        lock->UnlockExclusive();
    other.join();
    EXPECT_TRUE(taken.load());
    // Readers share.
    locks[3]->LockShared("a");
    std::thread reader([&] {
        locks[3]->LockShared("b");
        locks[3]->UnlockShared();
    });
    reader.join();
    locks[3]->UnlockShared();
}

// Eight threads read and write the held properties of one object, each under the property's own
// lock (two nested shared holds for a read, in either order), while another thread lists the
// properties and streams the object with every property held shared.
TEST_F(PropertySlim, EightThreadsReadAndWriteWhileAnotherListsAndStreams) {
    vaqtest::TWatchdog watchdog;
    TNode node;
    const char16_t* const written[] = {u"Level", u"Ratio", u"Label"};
    auto lockOf = [&](const char16_t* name) {
        return dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(node.FindPropertyIntern(name, false));
    };
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < 400; ++round) {
                const char16_t* name = written[(t + round) % 3];
                IVAQPropertyIntern* property = node.FindPropertyIntern(name, false);
                auto* lock = lockOf(name);
                if ((t + round) % 2 == 0) {
                    lock->LockExclusive("writer");
                    const int32_t value = (t * 7 + round) % 100;
                    if (name == written[0]) {
                        property->SetValue(TVAQPropertyData(static_cast<int>(value)));
                        TVAQPropertyData back;
                        if (!property->GetValue(back) || back.AsInt32() != value)
                            ++bad;
                    } else if (name == written[1]) {
                        property->SetValue(TVAQPropertyData(value / 4.0));
                    } else {
                        property->SetValue(TVAQPropertyData(UnicodeString(u"T") + char16_t(u'a' + t)));
                        UnicodeString text;
                        if (!property->GetText(text, nullptr) || text != UnicodeString(u"T") + char16_t(u'a' + t))
                            ++bad;
                    }
                    lock->UnlockExclusive();
                } else {
                    auto* second = lockOf(written[(t + round + 1) % 3]);
                    lock->LockShared("reader");
                    second->LockShared("reader");
                    UnicodeString text;
                    property->GetText(text, nullptr);
                    second->UnlockShared();
                    lock->UnlockShared();
                }
            }
        });
    }
    std::thread lister([&] {
        while (!stop.load()) {
            UnicodeString names;
            node.ListProperties(names);
            if (names.find(u"LABEL") == std::u16string::npos)
                ++bad;
            std::vector<Vaqutil_ns::IVAQSyncObject*> held;
            for (IVAQPropertyIntern* property : node.GetPropertyList()) {
                held.push_back(dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(property));
                held.back()->LockShared("streamer");
            }
            TRecordingFilter filter;
            if (filter.Write(u"Node", &node) != bfrOK)
                ++bad;
            for (auto* lock : held)
                lock->UnlockShared();
        }
    });
    for (std::thread& worker : workers)
        worker.join();
    stop = true;
    lister.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace

} // namespace propertyslimtests
