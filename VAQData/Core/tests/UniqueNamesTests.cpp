// Tests of the unique names of block objects and the process-wide name registry.
#include "VAQData/Core/UniqueNames.h"

#include "Platform/UnicodeString.h"
#include "TestSupport/BlockObjectFakes.h"
#include "VAQData/Core/BlockObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace uniquenamestests {

using namespace Bo_ns;
using BoTest::TFakeVector;
using BoTest::TProbe;

namespace {

constexpr uint16_t Named = bofUniqueName;

IBlockObject* Lookup(const UnicodeString& name) {
    return GetBlockObjectByUniqueName(name);
}

UnicodeString AddressName(const void* object) {
    return IntToHex(reinterpret_cast<uintptr_t>(object), static_cast<int>(2 * sizeof(void*)));
}

TEST(UniqueNames, NamePartsFullNamesAndLookup) {
    TProbe project(nullptr, 1, Named, u"Project");
    TProbe key(&project, 5, Named, u"Key");
    EXPECT_EQ(project.GetUniqueName(nullptr, nullptr), u"PROJECT1");
    EXPECT_EQ(key.GetUniqueName(nullptr, nullptr), u"KEY5");
    EXPECT_EQ(key.GetFullUniqueName(nullptr, nullptr), u"PROJECT1.KEY5");

    for (const char16_t* name : {u"PROJECT1.KEY5", u"project1.key5", u"$PROJECT1.KEY5", u"$$Project1.Key5"})
        EXPECT_EQ(Lookup(name), static_cast<IBlockObject*>(&key)) << UnicodeString(name).ToUtf8();
    EXPECT_EQ(Lookup(u"PROJECT1"), static_cast<IBlockObject*>(&project));
    EXPECT_EQ(Lookup(u"KEY5"), nullptr);
    EXPECT_EQ(Lookup(u"PROJECT1.KEY6"), nullptr);

    // ID -1 prints unsigned.
    TProbe last(&project, 0xFFFFFFFFu, Named, u"Key");
    EXPECT_EQ(last.GetFullUniqueName(nullptr, nullptr), u"PROJECT1.KEY4294967295");
}

TEST(UniqueNames, ContainerNamesGiveTheBase) {
    struct TCase {
        const char16_t* containerName;
        const char16_t* expected;
    };
    static const char16_t OwnVector[] = u"Vector"; // the same word, but the container's own name
    const TCase cases[] = {
        {ContainerNameVector, u"ELEM3"}, {ContainerNameBaseVector, u"ELEM3"},
        {ContainerNameElem, u"ELEM3"},   {nullptr, u"ELEM3"},
        {u"Faders", u"FADERS3"},         {OwnVector, u"VECTOR3"},
    };
    for (const TCase& c : cases) {
        TProbe root(nullptr);
        TFakeVector vector(&root, c.containerName);
        // Named "Elem" outside the vector (inside, the element name would be the class name).
        TProbe element(&root, 0, Named, u"Elem");
        element.SetParent(&vector);
        element.SetID(3, sidNotify);
        EXPECT_EQ(element.GetUniqueName(nullptr, nullptr), c.expected);
    }
}

TEST(UniqueNames, RootWithoutElementNameAddsNoDot) {
    TProbe root(nullptr, 1, Named); // no element name: empty part
    TProbe child(&root, 2, Named, u"Child");
    EXPECT_EQ(root.GetUniqueName(nullptr, nullptr), u"");
    EXPECT_EQ(child.GetFullUniqueName(nullptr, nullptr), u"CHILD2");
    EXPECT_EQ(Lookup(u"CHILD2"), static_cast<IBlockObject*>(&child));
    // Without an own part the object is not registered (it would take its parent's key).
    EXPECT_FALSE(root.RegisterObject());
}

TEST(UniqueNames, ObjectsWithoutIDAreNamedByAddressAndNotFound) {
    TProbe root(nullptr, 1, Named, u"Root");
    TProbe key(&root, 4, Named, u"Key");
    ASSERT_EQ(Lookup(u"ROOT1.KEY4"), static_cast<IBlockObject*>(&key));
    key.ClearID();
    EXPECT_FALSE(key.HasID());
    EXPECT_EQ(key.GetUniqueName(nullptr, nullptr), AddressName(&key));
    EXPECT_EQ(Lookup(u"ROOT1.KEY4"), nullptr);
    EXPECT_EQ(Lookup(u"ROOT1." + AddressName(&key)), nullptr);
}

TEST(UniqueNames, RenamingRenamesTheSubtree) {
    TProbe root(nullptr, 1, Named, u"Dev");
    TProbe mid(&root, 2, Named, u"Mixer");
    TProbe leaf(&mid, 3, Named, u"Bus");
    // A child without the flag is named too when an ancestor is named.
    TProbe plain(&mid, 4, 0, u"Aux");
    root.SetUniqueName();
    ASSERT_EQ(Lookup(u"DEV1.MIXER2.BUS3"), static_cast<IBlockObject*>(&leaf));
    ASSERT_EQ(Lookup(u"DEV1.MIXER2.AUX4"), static_cast<IBlockObject*>(&plain));

    // A new ID names the object and its subtree again; the old keys are gone.
    mid.SetID(7, sidNotify);
    EXPECT_EQ(Lookup(u"DEV1.MIXER7.BUS3"), static_cast<IBlockObject*>(&leaf));
    EXPECT_EQ(Lookup(u"DEV1.MIXER7.AUX4"), static_cast<IBlockObject*>(&plain));
    EXPECT_EQ(Lookup(u"DEV1.MIXER7"), static_cast<IBlockObject*>(&mid));
    for (const char16_t* old : {u"DEV1.MIXER2", u"DEV1.MIXER2.BUS3", u"DEV1.MIXER2.AUX4"})
        EXPECT_EQ(Lookup(old), nullptr);

    // Unregistering the subtree leaves the names in place but takes them out of the registry.
    EXPECT_TRUE(mid.UnRegisterAllUniqueNames());
    EXPECT_EQ(Lookup(u"DEV1.MIXER7.BUS3"), nullptr);
    EXPECT_EQ(leaf.GetUniqueName(nullptr, nullptr), u"BUS3");
}

TEST(UniqueNames, DestroyedObjectsAreNeverFound) {
    // An object named by its ancestor without taking part itself leaves the registry when destroyed.
    TProbe root(nullptr, 1, Named, u"Site");
    auto* plain = new TProbe(&root, 2, 0, u"Plain");
    root.SetUniqueName();
    ASSERT_EQ(Lookup(u"SITE1.PLAIN2"), static_cast<IBlockObject*>(plain));
    delete plain;
    EXPECT_EQ(Lookup(u"SITE1.PLAIN2"), nullptr);

    // An object moved by SetParent keeps its old key until it is named again; destroying it then
    // removes exactly that key.
    TProbe other(nullptr, 9, Named, u"Other");
    auto* moved = new TProbe(&root, 3, Named, u"Moved");
    ASSERT_EQ(Lookup(u"SITE1.MOVED3"), static_cast<IBlockObject*>(moved));
    moved->SetParent(&other);
    EXPECT_EQ(moved->GetFullUniqueName(nullptr, nullptr), u"OTHER9.MOVED3");
    EXPECT_EQ(Lookup(u"SITE1.MOVED3"), static_cast<IBlockObject*>(moved));
    delete moved;
    EXPECT_EQ(Lookup(u"SITE1.MOVED3"), nullptr);
    EXPECT_EQ(Lookup(u"OTHER9.MOVED3"), nullptr);
}

TEST(UniqueNames, AKeyTakenOverIsNotErasedByItsFormerHolder) {
    TProbe root(nullptr, 1, Named, u"Hall");
    auto* first = new TProbe(&root, 5, Named, u"Desk");
    auto* second = new TProbe(&root, 5, Named, u"Desk"); // the same full name: the last one wins
    EXPECT_EQ(Lookup(u"HALL1.DESK5"), static_cast<IBlockObject*>(second));
    EXPECT_FALSE(first->UnRegisterObject()); // it holds no key any more
    delete first;
    EXPECT_EQ(Lookup(u"HALL1.DESK5"), static_cast<IBlockObject*>(second));
    delete second;
    EXPECT_EQ(Lookup(u"HALL1.DESK5"), nullptr);
}

TEST(UniqueNames, MovedObjectOverwrittenKeyAndLaterDestruction) {
    // The fault this guards against: a moved object keeps its old key; another object takes the key
    // over; the moved object's destruction must not erase the new holder's key, and the new holder's
    // destruction must leave nothing behind.
    TProbe a(nullptr, 1, Named, u"A");
    TProbe b(nullptr, 2, Named, u"B");
    auto* moved = new TProbe(&a, 1, Named, u"X");
    moved->SetParent(&b);
    auto* newcomer = new TProbe(&a, 1, Named, u"X");
    EXPECT_EQ(Lookup(u"A1.X1"), static_cast<IBlockObject*>(newcomer));
    delete moved;
    EXPECT_EQ(Lookup(u"A1.X1"), static_cast<IBlockObject*>(newcomer));
    delete newcomer;
    EXPECT_EQ(Lookup(u"A1.X1"), nullptr);
}

TEST(UniqueNames, BufferFormsNeverWritePastTheRoom) {
    TProbe root(nullptr, 12, Named, u"Console");
    TProbe leaf(&root, 345, Named, u"Fader");
    ASSERT_EQ(leaf.GetFullUniqueName(nullptr, nullptr), u"CONSOLE12.FADER345");

    struct TCase {
        int room;
        std::u16string written;
    };
    const TCase cases[] = {{64, u"CONSOLE12.FADER345"},
                           {19, u"CONSOLE12.FADER345"},
                           {18, u"CONSOLE12.FADER34"},
                           {5, u"CONS"},
                           {1, u""},
                           {0, u""}};
    for (const TCase& c : cases) {
        char16_t buffer[80];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        char16_t* cursor = buffer;
        int count = c.room;
        EXPECT_EQ(leaf.GetFullUniqueName(&cursor, &count), u"");
        EXPECT_EQ(cursor - buffer, static_cast<ptrdiff_t>(c.written.size()));
        EXPECT_EQ(count, c.room - static_cast<int>(c.written.size()));
        if (c.room > 0) {
            EXPECT_EQ(std::u16string(buffer), c.written);
        }
        // Nothing beyond the room was touched.
        for (int i = std::max(c.room, 0); i < 80; ++i)
            ASSERT_EQ(buffer[i], u'#') << "room " << c.room << " position " << i;
    }

    // The own part in a buffer that already holds something: appended behind it.
    char16_t buffer[16] = u"AB";
    char16_t* cursor = buffer + 2;
    int count = 14;
    EXPECT_EQ(leaf.GetUniqueName(&cursor, &count), u"");
    EXPECT_EQ(std::u16string(buffer), u"ABFADER345");
    EXPECT_EQ(count, 6);
}

TEST(UniqueNames, VectorSelectedByName) {
    TFakeVector faders(nullptr, u"Faders", 2, Named);
    faders.SetElemName(u"Faders");
    TProbe a(&faders), b(&faders);
    faders.Add(&a);
    faders.Add(&b);
    TProbe plain(nullptr, 4, Named, u"Plain");
    EXPECT_EQ(ListVectorByUniqueName(nullptr, nullptr, u"$faders2"), 2u);
    EXPECT_EQ(ListVectorByUniqueName(&faders, nullptr, u""), 2u);       // empty name: the start object
    EXPECT_EQ(ListVectorByUniqueName(&faders, nullptr, u"PLAIN4"), 0u); // no vector
    EXPECT_EQ(ListVectorByUniqueName(&faders, nullptr, u"NOSUCH1"), 0u);
}

TEST(UniqueNames, RegistryIsProcessWide) {
    TProbe root(nullptr, 3, Named, u"Studio");
    std::atomic<IBlockObject*> found{nullptr};
    std::thread other([&] { found = GetBlockObjectByUniqueName(u"studio3"); });
    other.join();
    EXPECT_EQ(found.load(), static_cast<IBlockObject*>(&root));
    EXPECT_EQ(TUniqueNameRegistry::Instance().KeyOf(&root), u"STUDIO3");
}

TEST(UniqueNames, ConcurrentNamingAndLookups) {
    TProbe root(nullptr, 1, Named, u"Net");
    for (uint32_t id = 1; id <= 20; ++id)
        new TProbe(&root, id, Named, u"Node");
    std::atomic<bool> done{false};
    std::thread renamer([&] {
        for (int round = 0; round < 200; ++round)
            root.SetUniqueName();
        done = true;
    });
    do {
        IBlockObject* node = GetBlockObjectByUniqueName(u"NET1.NODE7");
        if (node != nullptr) {
            EXPECT_EQ(node->GetID(), 7u);
        }
    } while (!done.load());
    renamer.join();
    EXPECT_NE(GetBlockObjectByUniqueName(u"NET1.NODE7"), nullptr);
}

} // namespace

} // namespace uniquenamestests
