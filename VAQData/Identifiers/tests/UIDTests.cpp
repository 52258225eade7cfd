// Tests of id paths: order, text forms, streaming, class identity, automatic references, and filling and resolving
// paths in a tree.
#include "VAQData/Identifiers/UID.h"

#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/VectorTestSupport.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace uidtests {

namespace {

using namespace Bo_ns;
using BoTest::TProbe;
using vaqtest::TRecordingFilter;

void SetPath(TUID& path, std::initializer_list<uint32_t> ids) {
    path.Clear();
    for (uint32_t id : ids)
        path.Append(-1, &id);
}

std::vector<uint32_t> Ids(const TIDsVector& path) {
    const auto ids = path.Snapshot();
    return std::vector<uint32_t>(ids.begin(), ids.end());
}

TEST(UID, OrderIsLexicographicAndUnsigned) {
    struct Case {
        std::initializer_list<uint32_t> a, b;
        int compare;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2, 3}, -1}, {{1, 5}, {1, 3}, 1}, {{1}, {0xFFFFFFFFu}, -1},
        {{4, 4}, {4, 4}, 0},     {{}, {1}, -1},       {{2}, {1, 9, 9}, 1},
    };
    for (const Case& c : cases) {
        TUID a, b;
        SetPath(a, c.a);
        SetPath(b, c.b);
        SCOPED_TRACE(UnicodeString(a.ToString() + u" vs " + b.ToString()).ToUtf8());
        EXPECT_EQ(a.Compare(b), c.compare);
        EXPECT_EQ(b.Compare(a), -c.compare);
        EXPECT_EQ(a < b, c.compare < 0);
        EXPECT_EQ(a == b, c.compare == 0);
    }
    TUID self;
    SetPath(self, {3, 1});
    EXPECT_EQ(self.Compare(self), 0);
    EXPECT_FALSE(self < self);
}

TEST(UID, PrefixAndSamePath) {
    TUID shorter, longer, other;
    SetPath(shorter, {1, 2});
    SetPath(longer, {1, 2, 3});
    SetPath(other, {1, 3});
    EXPECT_TRUE(shorter.IsPrefixOf(&longer));
    EXPECT_FALSE(longer.IsPrefixOf(&shorter));
    EXPECT_TRUE(shorter.IsPrefixOf(&shorter));
    EXPECT_FALSE(other.IsPrefixOf(&longer));
    EXPECT_TRUE(shorter.IsOnSamePath(&longer));
    EXPECT_TRUE(longer.IsOnSamePath(&shorter));
    EXPECT_FALSE(other.IsOnSamePath(&longer));
    TProbe notAPath(nullptr, 1);
    EXPECT_FALSE(shorter.IsOnSamePath(&notAPath));
}

TEST(UID, TextForms) {
    TUID path;
    EXPECT_EQ(path.ToString(), u"<>");
    EXPECT_EQ(path.ToUniqueName(), u"UID");
    SetPath(path, {7, 12345});
    EXPECT_EQ(path.ToString(), u"<    7 12345 >");
    SetPath(path, {3, 12});
    EXPECT_EQ(path.ToUniqueName(), u"UID_3_12");
    const UnicodeString name = path.ToUniqueName();
    EXPECT_EQ(path.GetHash(), Vaqutil_ns::Crc32Buffer(name.data(), name.size() * 2));

    TUID back;
    EXPECT_TRUE(TUID::FromUniqueName(back, path.ToUniqueName()));
    EXPECT_TRUE(back == path);

    struct Case {
        const char16_t* text;
        bool result;
        std::vector<uint32_t> ids;
    };
    const Case cases[] = {
        {u"UID_3__12", true, {3, 12}},
        {u"UID_3_x_12_", true, {3, 12}},
        {u"UID_3_abc", true, {3}},
        {u"UID", true, {}},
        {u"UID_4294967295", true, {0xFFFFFFFFu}},
        {u"UID_4294967296_1", true, {1}},
        {u"PATH_1_2", false, {}},
        {u"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.text).ToUtf8());
        SetPath(back, {9, 9});
        EXPECT_EQ(TUID::FromUniqueName(back, c.text), c.result);
        EXPECT_EQ(Ids(back), c.ids);
    }
}

// FromString takes back exactly what ToString writes, negative ids included, and refuses any other text unchanged.
TEST(UID, StringFormReadsBackOnlyWhatToStringWrites) {
    TUID path;
    TUID back;
    for (std::initializer_list<uint32_t> ids :
         {std::initializer_list<uint32_t>{}, {7, 12345}, {0, 123456, 0xFFFFFFFFu}, {0x80000000u, 0x7FFFFFFFu}}) {
        SetPath(path, ids);
        SetPath(back, {9});
        EXPECT_TRUE(back.FromString(path.ToString())) << path.ToString().ToUtf8();
        EXPECT_TRUE(back == path) << path.ToString().ToUtf8();
    }
    const char16_t* refused[] = {
        u"",         u"<",        u">",        u"<7 >",           u"<    7>",       u"<    7  >", u"<   07 >",
        u"<   -0 >", u"<    x >", u"(    7 )", u"< 2147483648 >", u"<    7 12345>", u"<   +7 >",  u"<    7 > "};
    for (const char16_t* text : refused) {
        SCOPED_TRACE(UnicodeString(text).ToUtf8());
        SetPath(back, {9, 9});
        EXPECT_FALSE(back.FromString(text));
        EXPECT_EQ(Ids(back), (std::vector<uint32_t>{9, 9}));
    }
    // A long run of garbage is refused as quickly as a short one.
    EXPECT_FALSE(back.FromString(std::u16string(u"<") + std::u16string(65536, u'9') + u">"));
}

TEST(UID, EditingOperations) {
    TUID path;
    SetPath(path, {1, 2, 3, 4});
    TUID part;
    SetPath(part, {8, 9});
    EXPECT_EQ(path.CopyAt(2, part), 2u);
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{1, 2, 8, 9}));
    EXPECT_EQ(path.CopyAt(3, part), 0u);
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{1, 2, 8, 9}));

    const uint32_t front = 5;
    path.Append(0, &front);
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{5, 1, 2, 8, 9}));

    EXPECT_EQ(path.AssignFromVector(&part), 2u);
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{8, 9}));
    vtest::TElem notAVector(nullptr);
    EXPECT_EQ(path.AssignFromVector(&notAVector), 0u);
    EXPECT_FALSE(path.Assign(&notAVector));
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{8, 9}));

    TUID copy;
    copy.AssignFrom(&path);
    EXPECT_TRUE(copy == path);
    EXPECT_TRUE(path.IsSameEditObject(static_cast<IVAQEditObject*>(&path)));
    EXPECT_FALSE(path.IsSameEditObject(static_cast<IVAQEditObject*>(&copy)));
    EXPECT_EQ(path.GetLabel(), u"IDPath");
}

TEST(UID, StreamsSixteenBitIdsUnderIDPath) {
    TUID path;
    SetPath(path, {3, 0x10005});
    vaqtest::TLogCapture log;
    TRecordingFilter writer(bfsWriting);
    path.DoIOObject(&writer);
    EXPECT_EQ(writer.calls, (std::vector<std::u16string>{u"AllowBlockEnd", u"u16 IDPath=3", u"u16 IDPath=5"}));
    EXPECT_EQ(log.With(u"does not fit the 16-bit stream form").size(), 1u);

    // Reading looks for the same element name that writing used.
    TRecordingFilter reader(bfsReading);
    reader.feed = {7, 65535};
    path.DoIOObject(&reader);
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{7, 65535}));
    ASSERT_GE(reader.calls.size(), 2u);
    EXPECT_EQ(reader.calls[1], u"read u16 IDPath");

    // A pass without a stream leaves the path empty.
    TRecordingFilter pass(bfsInitValues);
    path.DoIOObject(&pass);
    EXPECT_EQ(path.Size(), 0u);
}

TEST(UID, ClassIdentityAndClone) {
    TUID path;
    const TVAQClassInfo* info = path.GetClassInfo();
    EXPECT_TRUE(IsSameClassID(*info->GetClassID(), TUID::ClassID));
    ASSERT_EQ(info->Count(), 3);
    EXPECT_EQ(info->Get(0).AsUInt32(), 0u);
    EXPECT_EQ(UnicodeString(info->Get(2).AsText()), u"UID");
    EXPECT_EQ(path.GetBlockFlags(), 0x400);

    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&TUID::ClassID))
        broker->Register(&TUID::ClassID, &TUID::Create, TUID::ClassName);
    SetPath(path, {4, 2});
    std::unique_ptr<IVAQClass> clone(path.Clone());
    auto* copy = dynamic_cast<TUID*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == path);
    EXPECT_TRUE(IsSameClassID(*copy->GetClassInfo()->GetClassID(), TUID::ClassID));
}

// root 7 -> child 3 -> grandchild 9, and a vector 4 under the root with elements 5 and 6.
struct Tree {
    TProbe root{nullptr, 7};
    TProbe* child = new TProbe(&root, 3);
    TProbe* grandchild = new TProbe(child, 9);
    vtest::TElemVector* vector = new vtest::TElemVector(&root, ContainerNameVector, 4);
    IBlockObject* element = nullptr;
    Tree() {
        vector->Add(InvalidIndex)->SetID(6, sidNotify);
        element = vector->Add(InvalidIndex);
        element->SetID(5, sidNotify);
    }
};

TEST(UID, FillAndResolvePathsInATree) {
    Tree tree;
    TUID path;
    EXPECT_TRUE(tree.root.FillUID(&path));
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{7}));
    EXPECT_TRUE(tree.grandchild->GetUID(&path));
    EXPECT_EQ(Ids(path), (std::vector<uint32_t>{7, 3, 9}));
    TUID fromObject(nullptr, 0, tree.element);
    EXPECT_EQ(Ids(fromObject), (std::vector<uint32_t>{7, 4, 5}));

    vaqtest::TLogCapture log;
    struct Case {
        std::initializer_list<uint32_t> ids;
        IBlockObject* expected;
    };
    const Case cases[] = {
        {{8}, nullptr},        {{7}, &tree.root},         {{7, 3, 9}, tree.grandchild},
        {{7, 3, 10}, nullptr}, {{7, 4, 5}, tree.element}, {{7, 4, 7}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        SetPath(path, c.ids);
        SCOPED_TRACE(path.ToString().ToUtf8());
        EXPECT_EQ(tree.root.GetByUID(&path), c.expected);
    }
    EXPECT_EQ(tree.root.GetByUID(nullptr), nullptr);
    EXPECT_TRUE(log.With(u"GetByUID").empty());
}

// A child whose lookup fails.
class TBrokenLookup : public TProbe {
public:
    using TProbe::TProbe;
    IBlockObject* GetChildByID(uint32_t) override { throw std::runtime_error("lookup failed"); }
};

TEST(UID, FailedLookupIsLoggedAndAnswersWhatWasFound) {
    TProbe root(nullptr, 1);
    auto* broken = new TBrokenLookup(&root, 2);
    TUID path;
    SetPath(path, {1, 2, 3});
    vaqtest::TLogCapture log;
    EXPECT_EQ(root.GetByUID(&path), broken);
    EXPECT_EQ(log.With(u"TBlockObject::GetByUID failed: Object with UID <    1     2     3 > not found!").size(), 1u);
}

struct CallbackLog {
    std::vector<int32_t> codes;
    static void Record(IUIDAuto*, void* user, int32_t code) { static_cast<CallbackLog*>(user)->codes.push_back(code); }
};

TEST(UIDAuto, SetIDPathClearAndCallback) {
    TUIDAuto reference;
    CallbackLog calls;
    reference.SetChangeCallback(&CallbackLog::Record, &calls);
    EXPECT_FALSE(reference.IsChangeNotify());
    EXPECT_EQ(reference.GetObject(), nullptr);
    EXPECT_EQ(reference.GetResolvedObjects()->GetName(), u"UIDAutoObjs");

    TUID path;
    SetPath(path, {1, 2});
    EXPECT_TRUE(reference.SetIDPath(&path));
    EXPECT_EQ(Ids(reference.Path()), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(calls.codes, (std::vector<int32_t>{0}));

    // An equal path changes nothing and calls nobody.
    EXPECT_TRUE(reference.SetIDPath(&path));
    EXPECT_EQ(calls.codes, (std::vector<int32_t>{0}));

    reference.Clear();
    EXPECT_EQ(reference.Path().Size(), 0u);
    EXPECT_EQ(calls.codes, (std::vector<int32_t>{0, 0}));
    // An empty path resolves to nothing.
    reference.Resolve();
    EXPECT_TRUE(reference.GetResolvedObjects()->empty());
}

TEST(UIDAuto, WritingFollowsTheIdsOfResolvedObjects) {
    Tree tree;
    TUIDAuto reference(tree.grandchild);
    EXPECT_EQ(Ids(reference.Path()), (std::vector<uint32_t>{7, 3, 9}));
    // As Resolve would list them: the objects along the path, one of them missing.
    TObjectsList& list = *reference.GetResolvedObjects();
    list.push_back(TListObject(static_cast<IBlockObject*>(&tree.root), 7));
    list.push_back(TListObject(static_cast<IBlockObject*>(nullptr), 0, TUIDAuto::NoObjectText));
    list.push_back(TListObject(static_cast<IBlockObject*>(tree.grandchild), 9));
    EXPECT_EQ(reference.GetObject(), tree.grandchild);

    tree.root.SetID(17, sidNotify);
    tree.grandchild->SetID(19, sidNotify);
    TRecordingFilter writer(bfsWriting);
    writer.Write(u"Ref", &reference);
    EXPECT_EQ(Ids(reference.Path()), (std::vector<uint32_t>{17, 3, 19}));
    EXPECT_EQ(writer.calls, (std::vector<std::u16string>{u"Root Ref", u"AllowBlockEnd", u"u16 IDPath=17",
                                                         u"u16 IDPath=3", u"u16 IDPath=19"}));
    reference.Unresolve();
    EXPECT_EQ(reference.GetObject(), nullptr);
}

TEST(UIDSorter, OrdersEntriesByTheirObjectsPaths) {
    Tree tree;
    TUIDSorter sorter;
    const TListObject root(static_cast<IBlockObject*>(&tree.root));
    const TListObject grandchild(static_cast<IBlockObject*>(tree.grandchild));
    const TListObject element(static_cast<IBlockObject*>(tree.element));
    EXPECT_EQ(sorter.Compare(root, grandchild), -1);
    EXPECT_EQ(sorter.Compare(element, grandchild), 1);
    EXPECT_EQ(sorter.Compare(element, element), 0);
}

} // namespace

} // namespace uidtests
