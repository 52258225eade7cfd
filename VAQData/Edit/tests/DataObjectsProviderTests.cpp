// Tests of the data-objects provider: roots, automatic references, FindObject, the lookup message and lookups from
// other threads.
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQData/Identifiers/UID.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace dataobjectsprovidertests {

using namespace Bo_ns;
using vaqtest::TLogCapture;

namespace {

constexpr TVAQClassID ClassA{0x0A0A0A0A, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0A}};
constexpr TVAQClassID ClassB{0x0B0B0B0B, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0B}};
constexpr TVAQClassID ClassC{0x0C0C0C0C, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0C}};

// A block object with a class identity.
class TClassed : public IVAQClass, public TBlockObject {
public:
    TClassed(IBlockObject* Parent, uint32_t ID, const TVAQClassID* ClassID)
        : IVAQClass(ClassID), TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

class TClassedVector : public TBOVector<TClassed, 0, 0> {
public:
    TClassedVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TClassed, 0, 0>(Parent, ID, u"Item") {}
    IBlockObject* CreateElement() override { return new TClassed(this, 0, &ClassB); }
};

// Root (A, 1) > Middle (B, 2) > Inner (A, 3) > Leaf (B, 4), and a vector (5) with elements 6 and 7.
struct TTree {
    explicit TTree(uint32_t RootID = 1) : Root(nullptr, RootID, &ClassA) {
        Middle = new TClassed(&Root, 2, &ClassB);
        Inner = new TClassed(Middle, 3, &ClassA);
        Leaf = new TClassed(Inner, 4, &ClassB);
        Items = new TClassedVector(&Root, 5);
        for (uint32_t ID : {6u, 7u})
            Items->Add(InvalidIndex)->SetID(ID, sidNotify);
    }
    TClassed Root;
    TClassed* Middle;
    TClassed* Inner;
    TClassed* Leaf;
    TClassedVector* Items;
};

// Id paths are block objects and are not copied: they are filled in place.
void SetPath(TUID& Path, std::initializer_list<uint32_t> IDs) {
    Path.Clear();
    for (uint32_t ID : IDs)
        Path.Append(-1, &ID);
}

// A reference that keeps its registrations when told to update, as a faulty one would.
class TStubbornReference : public IUIDAuto {
public:
    explicit TStubbornReference(std::initializer_list<IBlockObject*> Objects) {
        for (IBlockObject* Object : Objects)
            FObjects.push_back(TListObject(Object, Object->GetID()));
    }
    void Release() override {}
    IUID* GetIDPath() override { return &FPath; }
    bool SetIDPath(IUID*) override { return false; }
    TObjectsList* GetResolvedObjects() override { return &FObjects; }
    void Clear() override {}
    IBlockObject* GetObject() override { return nullptr; }
    void SetObject(IBlockObject*) override {}
    void Resolve() override {}
    void Unresolve() override { ++Updates; }
    void SetChangeCallback(TUIDAutoCallback, void*) override {}
    int Updates = 0;

private:
    TObjectsList FObjects;
    TUID FPath;
};

// The process's provider for the test, on the test's main thread.
class DataObjectsProvider : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetMainThread();
        ASSERT_TRUE(CreateDataObjects());
        Provider = TVAQDataObjectsProvider::InstancePtr();
        ASSERT_NE(Provider, nullptr);
    }
    void TearDown() override { EXPECT_TRUE(ReleaseDataObjects()); }

    TVAQDataObjectsProvider* Provider = nullptr;
};

bool HasFlag(IBlockObject* Object, uint16_t Flag) {
    return (Object->GetBlockFlags() & Flag) != 0;
}

TEST_F(DataObjectsProvider, CreateAndReleaseKeepOneInstance) {
    EXPECT_EQ(GetVAQDataObjects(), static_cast<IVAQDataObjects*>(Provider));
    EXPECT_TRUE(CreateDataObjects());
    EXPECT_EQ(TVAQDataObjectsProvider::InstancePtr(), Provider);
    EXPECT_NE(GetDataObjectsWindow(), HWND(0));
    EXPECT_TRUE(ReleaseDataObjects());
    EXPECT_EQ(GetVAQDataObjects(), nullptr);
    EXPECT_EQ(TVAQDataObjectsProvider::InstancePtr(), nullptr);
    EXPECT_EQ(GetDataObjectsWindow(), HWND(0));
    EXPECT_TRUE(CreateDataObjects());
}

TEST_F(DataObjectsProvider, RootsByIDFollowReplacementRemovalIDChangeAndDestruction) {
    TTree First(3);
    TTree Second(3);
    EXPECT_TRUE(Provider->RegisterRoot(&First.Root, true));
    EXPECT_TRUE(Provider->RegisterRoot(&Second.Root, true));
    EXPECT_EQ(Provider->GetRoot(3), &Second.Root);
    EXPECT_FALSE(Provider->RegisterRoot(&First.Root, false));
    EXPECT_EQ(Provider->GetRoot(3), &Second.Root);
    EXPECT_FALSE(Provider->RegisterRoot(nullptr, true));

    // A root follows its ID; an object that is no root changes nothing.
    Second.Root.SetID(5, sidNotify);
    EXPECT_EQ(Provider->GetRoot(3), nullptr);
    EXPECT_EQ(Provider->GetRoot(5), &Second.Root);
    Second.Middle->SetID(3, sidNotify);
    EXPECT_EQ(Provider->GetRoot(3), nullptr);
    Second.Middle->SetID(2, sidNotify);

    EXPECT_TRUE(Provider->RegisterRoot(&Second.Root, false));
    EXPECT_FALSE(HasFlag(&Second.Root, bofDataObjRoot));
    EXPECT_EQ(Provider->GetRoot(5), nullptr);

    // A destroyed root leaves the roots.
    {
        TTree Gone(9);
        Provider->RegisterRoot(&Gone.Root, true);
        EXPECT_TRUE(HasFlag(&Gone.Root, bofDataObjRoot));
        EXPECT_EQ(Provider->GetRoot(9), &Gone.Root);
    }
    EXPECT_EQ(Provider->GetRoot(9), nullptr);
}

TEST_F(DataObjectsProvider, AutomaticReferencesRegisterAlongTheirPathAndHearOfDeletion) {
    TTree Tree;
    Provider->RegisterRoot(&Tree.Root, true);
    TUIDAuto Reference(Tree.Leaf);
    Reference.Resolve();
    ASSERT_EQ(Reference.GetObject(), Tree.Leaf);
    for (IBlockObject* Object : {static_cast<IBlockObject*>(&Tree.Root), static_cast<IBlockObject*>(Tree.Middle),
                                 static_cast<IBlockObject*>(Tree.Inner), static_cast<IBlockObject*>(Tree.Leaf)}) {
        EXPECT_TRUE(HasFlag(Object, bofDataObjRefs));
        EXPECT_TRUE(Provider->HasReferences(Object));
    }
    // Adding again adds nothing; the last removal drops the entries.
    EXPECT_FALSE(Provider->UpdateAutoReferences(&Reference, true));
    EXPECT_TRUE(Provider->UpdateAutoReferences(&Reference, false));
    EXPECT_FALSE(Provider->HasReferences(Tree.Leaf));
    EXPECT_FALSE(Provider->UpdateAutoReferences(&Reference, false));
    EXPECT_TRUE(Provider->UpdateAutoReferences(&Reference, true));
    EXPECT_FALSE(Provider->UpdateAutoReferences(nullptr, true));

    // Deleting an object on the path tells both references through it, which let go of it.
    TUIDAuto Other(Tree.Inner);
    Other.Resolve();
    ASSERT_EQ(Other.GetObject(), Tree.Inner);
    IBlockObject* Inner = Tree.Inner;
    delete Tree.Middle;
    EXPECT_EQ(Reference.GetObject(), nullptr);
    EXPECT_TRUE(Reference.GetResolvedObjects()->empty());
    EXPECT_EQ(Other.GetObject(), nullptr);
    EXPECT_FALSE(Provider->HasReferences(Inner));
    EXPECT_FALSE(Provider->HasReferences(&Tree.Root));

    // A resolve after the deletion finds what is left.
    Reference.Resolve();
    EXPECT_EQ(Reference.GetObject(), nullptr);
    EXPECT_EQ(Reference.GetResolvedObjects()->size(), 4u);
    EXPECT_TRUE(Provider->HasReferences(&Tree.Root));
}

TEST_F(DataObjectsProvider, VectorDeletionNotifiesTheReferencesOfTheElement) {
    TTree Tree;
    Provider->RegisterRoot(&Tree.Root, true);
    IBlockObject* Element = Tree.Items->GetByID(7);
    ASSERT_NE(Element, nullptr);
    TUIDAuto Reference(Element);
    Reference.Resolve();
    ASSERT_EQ(Reference.GetObject(), Element);
    Tree.Items->Delete(Element);
    EXPECT_EQ(Reference.GetObject(), nullptr);
    EXPECT_FALSE(Provider->HasReferences(Element));
    EXPECT_FALSE(Provider->HasReferences(Tree.Items));
}

// A reference that does not leave the set when told is told once, and the object's entry and flag
// go all the same.
TEST_F(DataObjectsProvider, NotificationEndsWhenAReferenceStaysRegistered) {
    TTree Tree;
    TStubbornReference First{Tree.Leaf};
    TStubbornReference Second{Tree.Inner, Tree.Leaf};
    EXPECT_TRUE(Provider->UpdateAutoReferences(&First, true));
    EXPECT_TRUE(Provider->UpdateAutoReferences(&Second, true));
    EXPECT_TRUE(Provider->OnObjectDeleted(Tree.Leaf));
    EXPECT_EQ(First.Updates, 1);
    EXPECT_EQ(Second.Updates, 1);
    EXPECT_FALSE(Provider->HasReferences(Tree.Leaf));
    EXPECT_FALSE(HasFlag(Tree.Leaf, bofDataObjRefs));
    EXPECT_TRUE(Provider->HasReferences(Tree.Inner));
    // Without an entry there is nothing to tell.
    EXPECT_FALSE(Provider->OnObjectDeleted(Tree.Leaf));
    EXPECT_FALSE(Provider->OnObjectDeleted(nullptr));
    EXPECT_FALSE(Provider->OnObjectDestroyed(nullptr));
    EXPECT_TRUE(Provider->UpdateAutoReferences(&Second, false));
}

TEST_F(DataObjectsProvider, FindObjectWalksThePathFromTheRoot) {
    TTree Tree;
    Provider->RegisterRoot(&Tree.Root, true);
    struct TCase {
        const TVAQClassID* ClassID;
        IBlockObject* Start;
        int32_t ID;
        IBlockObject* Expected; // null: not found
    };
    const TCase Cases[] = {
        {&ClassA, Tree.Leaf, -1, &Tree.Root},    {&ClassA, Tree.Leaf, 3, Tree.Inner},
        {&ClassB, Tree.Leaf, -1, Tree.Middle},   {&ClassB, Tree.Leaf, 4, Tree.Leaf},
        {&ClassB, Tree.Inner, 4, nullptr},       {&ClassC, Tree.Leaf, -1, nullptr},
        {&EmptyClassID, Tree.Leaf, -1, nullptr}, {nullptr, Tree.Leaf, -1, nullptr},
        {&ClassA, nullptr, -1, nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(&Case - Cases);
        IBlockObject* Found = nullptr;
        EXPECT_EQ(Provider->FindObject(Case.ClassID, Case.Start, &Found, Case.ID), Case.Expected != nullptr);
        EXPECT_EQ(Found, Case.Expected);
    }
    // The temporary reference leaves no registration behind.
    EXPECT_FALSE(Provider->HasReferences(&Tree.Root));
    // Objects of a tree whose root is not registered are not found.
    TTree Unregistered(8);
    IBlockObject* Found = nullptr;
    EXPECT_FALSE(Provider->FindObject(&ClassA, Unregistered.Leaf, &Found, -1));
}

// The message answers non-zero only when an object was found.
TEST_F(DataObjectsProvider, LookupMessageAnswersOnlyFoundObjects) {
    TTree Tree;
    const HWND Window = GetDataObjectsWindow();
    TUID Empty;
    TUID ToLeaf;
    SetPath(ToLeaf, {1, 2, 3, 4});
    TUID ToNothing;
    SetPath(ToNothing, {1, 2, 9});
    TUID OtherRoot;
    SetPath(OtherRoot, {4, 2});
    TVAQObjectByUIDRequest Request;
    Request.UID = &ToLeaf;
    EXPECT_EQ(::SendMessage(Window, WM_VAQ_GETOBJECTBYUID, reinterpret_cast<WPARAM>(&Request), 0), 0); // no roots

    Provider->RegisterRoot(&Tree.Root, true);
    struct TCase {
        TUID* UID;
        IBlockObject* Expected;
    };
    for (const TCase& Case : {TCase{&ToLeaf, Tree.Leaf}, TCase{&ToNothing, nullptr}, TCase{&OtherRoot, nullptr},
                              TCase{&Empty, nullptr}, TCase{nullptr, nullptr}}) {
        TVAQObjectByUIDRequest Asked;
        Asked.UID = Case.UID;
        EXPECT_EQ(::SendMessage(Window, WM_VAQ_GETOBJECTBYUID, reinterpret_cast<WPARAM>(&Asked), 0),
                  Case.Expected != nullptr ? 1 : 0);
        EXPECT_EQ(Asked.Result, Case.Expected);
    }
    EXPECT_EQ(::SendMessage(Window, WM_VAQ_GETOBJECTBYUID, 0, 0), 0);
    EXPECT_EQ(::SendMessage(Window, WM_USER + 2, reinterpret_cast<WPARAM>(&Request), 0), 0);
}

TEST_F(DataObjectsProvider, GetObjectByUIDFindsAcrossTreesAndLogsAFailure) {
    TTree First(1);
    TTree Second(2);
    Provider->RegisterRoot(&First.Root, true);
    Provider->RegisterRoot(&Second.Root, true);
    TUID InFirst;
    SetPath(InFirst, {1, 2, 3});
    TUID InSecond;
    SetPath(InSecond, {2, 5, 6});
    TUID Missing;
    SetPath(Missing, {2, 5, 8});
    EXPECT_EQ(IBlockObject::GetObjectByUID(&InFirst), First.Inner);
    EXPECT_EQ(IBlockObject::GetObjectByUID(&InSecond), Second.Items->GetByID(6));
    TLogCapture Log;
    EXPECT_EQ(IBlockObject::GetObjectByUID(&Missing), nullptr);
    EXPECT_EQ(Log.With(u"IBlockObject::GetObjectByUID failed: Object with UID " + Missing.ToString() +
                       u" not found in Application!")
                  .size(),
              1u);
    TUID Empty;
    EXPECT_EQ(IBlockObject::GetObjectByUID(&Empty), nullptr);
    EXPECT_EQ(IBlockObject::GetObjectByUID(nullptr), nullptr);
}

// Another thread's lookup is answered by the main thread while it handles sent messages, and
// fails with a log line when the main thread does not take it in time.
TEST_F(DataObjectsProvider, LookupsFromAnotherThreadWaitForTheMainThreadBoundedly) {
    TTree Tree;
    Provider->RegisterRoot(&Tree.Root, true);
    std::atomic<bool> Done{false};
    IBlockObject* Found = nullptr;
    std::thread Worker([&] {
        TUID Path;
        SetPath(Path, {1, 2, 3, 4});
        Found = IBlockObject::GetObjectByUID(&Path);
        Done = true;
    });
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Done && std::chrono::steady_clock::now() < Deadline)
        if (Platform::WaitSentMessage(100))
            Platform::ProcessSentMessages();
    Worker.join();
    EXPECT_EQ(Found, Tree.Leaf);

    TLogCapture Log;
    const uint32_t Previous = SetObjectLookupTimeout(20);
    IBlockObject* Late = Tree.Leaf;
    std::thread Unanswered([&] {
        TUID Path;
        SetPath(Path, {1, 2, 3, 4});
        Late = IBlockObject::GetObjectByUID(&Path);
    });
    Unanswered.join(); // the main thread handles no message meanwhile
    SetObjectLookupTimeout(Previous);
    EXPECT_EQ(Late, nullptr);
    EXPECT_EQ(Log.With(u"IBlockObject::GetObjectByUID failed: the application did not answer the request for UID "
                       u"<    1     2     3     4 > within 20 ms")
                  .size(),
              1u);
    // The withdrawn request is not answered later.
    Platform::ProcessMessages();
}

// Registrations, notices and root changes from several threads at once (run under the thread
// sanitizer too).
TEST_F(DataObjectsProvider, RegistriesTakeConcurrentCalls) {
    constexpr int Threads = 4;
    constexpr int Rounds = 200;
    std::vector<std::thread> Workers;
    for (int T = 0; T < Threads; ++T) {
        Workers.emplace_back([this, T] {
            for (int Round = 0; Round < Rounds; ++Round) {
                TTree Tree(100 + static_cast<uint32_t>(T));
                Provider->RegisterRoot(&Tree.Root, true);
                TStubbornReference Reference{&Tree.Root, Tree.Middle, Tree.Leaf};
                Provider->UpdateAutoReferences(&Reference, true);
                EXPECT_EQ(Provider->GetRoot(100 + static_cast<uint32_t>(T)), &Tree.Root);
                Tree.Root.SetID(200 + static_cast<uint32_t>(T), sidNotify);
                Provider->OnObjectDeleted(Tree.Middle);
                Provider->UpdateAutoReferences(&Reference, false);
            }
        });
    }
    for (std::thread& Worker : Workers)
        Worker.join();
    for (int T = 0; T < Threads; ++T) {
        EXPECT_EQ(Provider->GetRoot(100 + static_cast<uint32_t>(T)), nullptr);
        EXPECT_EQ(Provider->GetRoot(200 + static_cast<uint32_t>(T)), nullptr);
    }
}

} // namespace

} // namespace dataobjectsprovidertests
