// Tests of the vector of block objects: insert and delete positions, ownership, lookup by ID, free IDs, moves, sorting
// and listing.
#include "VAQData/Containers/BOVector.h"

#include "Platform/Encoding.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/VectorTestSupport.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace objectvectortests {

using namespace Bo_ns;
using vtest::Elements;
using vtest::IDs;
using vtest::TElem;
using vtest::TElemVector;
using vtest::TLogCapture;

namespace {

static_assert(!std::is_copy_constructible_v<TBOBaseVector> && !std::is_copy_assignable_v<TBOBaseVector>,
              "vectors are copied only through the explicit copy operation");
static_assert(!std::is_move_constructible_v<TElemVector> && !std::is_move_assignable_v<TElemVector>,
              "vectors are not moved either");

// Checks at the end of each test that every element made was destroyed.
class ObjectVector : public ::testing::Test {
protected:
    void SetUp() override { before_ = TElem::Alive; }
    void TearDown() override { EXPECT_EQ(TElem::Alive, before_) << "elements leaked or destroyed twice"; }

    // A vector with elements of the IDs given, in that order.
    static void Fill(TElemVector& vector, const std::vector<uint32_t>& ids) {
        for (uint32_t id : ids)
            vector.InsertElem(InvalidIndex, new TElem(&vector, id), false);
    }

private:
    int before_ = 0;
};

TEST_F(ObjectVector, InsertPositions) {
    struct Case {
        const char* name;
        uint32_t index;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"invalid index appends", InvalidIndex, {1, 2, 9}},
        {"Size appends", 2, {1, 2, 9}},
        {"beyond Size appends", 7, {1, 2, 9}},
        {"front", 0, {9, 1, 2}},
        {"middle", 1, {1, 9, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElemVector vector;
        Fill(vector, {1, 2});
        auto* element = new TElem(&vector, 9);
        EXPECT_EQ(vector.InsertElem(c.index, element, false), element);
        EXPECT_EQ(IDs(vector), c.expected);
        EXPECT_EQ(vector.GetByID(9), element);

        TElemVector added;
        Fill(added, {1, 2});
        IBlockObject* made = added.Add(c.index);
        made->SetID(9, sidNotify);
        EXPECT_EQ(IDs(added), c.expected);
        EXPECT_EQ(static_cast<TElem*>(made)->afterAdds, 1);
        EXPECT_EQ(made->GetParent(), &added);
    }
}

TEST_F(ObjectVector, InsertElemReparentsOnRequestAndRefusesNull) {
    TLogCapture log;
    TElemVector vector(nullptr, u"Devices");
    TElemVector other;
    auto* element = new TElem(&other, 4);
    vector.InsertElem(InvalidIndex, element, true);
    EXPECT_EQ(element->GetParent(), &vector);
    EXPECT_EQ(other.GetChildList()->size(), 0u);
    ASSERT_NE(vector.GetChildList(), nullptr);
    EXPECT_EQ(vector.GetChildList()->back(), element);

    EXPECT_EQ(vector.InsertElem(0, nullptr, false), nullptr);
    EXPECT_EQ(vector.Size(), 1u);
    EXPECT_EQ(log.With(u"TBOBaseVector::InsertElem - no element to insert").size(), 1u);
}

TEST_F(ObjectVector, LookupByID) {
    TElemVector vector;
    Fill(vector, {0, 5, 0});
    auto all = Elements(vector);
    // ID 0 is searched in list order.
    EXPECT_EQ(vector.GetByID(0), all[0]);
    EXPECT_EQ(vector.GetByID(5), all[1]);
    EXPECT_EQ(vector.GetByID(6), nullptr);
    EXPECT_EQ(vector.GetIndexByID(6), -1);

    // Two elements of one ID: the index names the one inserted last, the searches the first.
    auto* second5 = new TElem(&vector, 5);
    vector.InsertElem(0, second5, false);
    EXPECT_EQ(vector.GetByID(5), second5);
    EXPECT_EQ(vector.SearchElemByID(5), second5);
    EXPECT_EQ(vector.GetIndexByID(5), 0);
    vector.Move(0, 3, 1);
    EXPECT_EQ(vector.SearchElemByID(5), all[1]);
    EXPECT_EQ(vector.GetIndexByID(5), 1);
    EXPECT_EQ(vector.Count(5, false), 2u);

    // An element outside the index (block flag bit 0) is found by the search.
    auto* loose = new TElem(&vector, 8, bofNoAutoAdd);
    vector.InsertElem(InvalidIndex, loose, false);
    EXPECT_EQ(vector.Index().count(8), 0u);
    EXPECT_EQ(vector.GetByID(8), loose);
    EXPECT_EQ(vector.GetChildByID(8), loose);
    EXPECT_TRUE(vector.HasID(8u));
    EXPECT_FALSE(vector.HasID(9u));
}

TEST_F(ObjectVector, CountWithAndWithoutID) {
    TElemVector vector;
    Fill(vector, {3});
    vector.Add(InvalidIndex);                      // ID 0, no ID set
    vector.Add(InvalidIndex)->SetID(0, sidNotify); // ID 0 set
    EXPECT_EQ(vector.Count(0, false), 2u);
    EXPECT_EQ(vector.Count(0, true), 1u);
    EXPECT_EQ(vector.Count(3, true), 1u);
}

TEST_F(ObjectVector, DeletePositionsAndTheirLimits) {
    TLogCapture log;
    struct Case {
        const char* name;
        uint32_t index;
        std::vector<uint32_t> expected;
        bool logged;
    };
    const Case cases[] = {
        {"first", 0, {2, 3}, false},
        {"middle", 1, {1, 3}, false},
        {"invalid index deletes the last", InvalidIndex, {1, 2}, false},
        {"Size is out of range", 3, {1, 2, 3}, true},
        {"far out of range", 1000, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t logged = log.With(u"out of range while deleting from").size();
        const int alive = TElem::Alive;
        TElemVector vector;
        Fill(vector, {1, 2, 3});
        vector.Delete(c.index);
        EXPECT_EQ(IDs(vector), c.expected);
        EXPECT_EQ(TElem::Alive, alive + static_cast<int>(c.expected.size()));
        EXPECT_EQ(log.With(u"out of range while deleting from").size(), logged + (c.logged ? 1 : 0));
    }

    // The invalid index on an empty vector is logged, not an underflow.
    TElemVector empty;
    empty.Delete(InvalidIndex);
    empty.Delete(0u);
    EXPECT_EQ(log.With(u"out of range while deleting from").size(), 4u);
    EXPECT_EQ(empty.Size(), 0u);
}

TEST_F(ObjectVector, DeleteFormsRunTheDeleteStep) {
    BoTest::TRecordingProvider provider;
    TElemVector vector;
    Fill(vector, {1, 2, 3, 4, 5});
    provider.notices.clear();
    auto all = Elements(vector);

    vector.Delete(all[2]); // by element
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 2, 4, 5}));
    TBOIterator next = vector.Delete(vector.GetBegin() + 1); // by iterator
    ASSERT_NE(next, vector.GetEnd());
    EXPECT_EQ((*next)->GetID(), 4u);
    vector.DeleteByID(5);
    vector.DeleteByID(77); // absent: nothing
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 4}));
    EXPECT_EQ(vector.GetByID(2), nullptr);
    EXPECT_EQ(vector.Delete(vector.GetEnd()), vector.GetEnd());

    // Each deleted element was cleared and reported deleted before it was destroyed.
    const std::vector<std::string> expected{"deleted 3",   "destroyed 3", "deleted 2",
                                            "destroyed 2", "deleted 5",   "destroyed 5"};
    EXPECT_EQ(provider.notices, expected);
}

// Table of ownership: a vector destroys exactly the elements whose parent it is, once.
TEST_F(ObjectVector, DestroysExactlyItsOwnElements) {
    enum class Way { Delete, DeleteAll, Clear, ClearWithoutNotify, Destructor, Resize };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"Delete", Way::Delete},         {"DeleteAll", Way::DeleteAll},
                {"Clear", Way::Clear},           {"ClearWithoutNotify", Way::ClearWithoutNotify},
                {"destructor", Way::Destructor}, {"Resize", Way::Resize}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const int alive = TElem::Alive;
        TElemVector owner;
        auto vector = std::make_unique<TElemVector>();
        auto* own = new TElem(vector.get(), 1);
        auto* foreign = new TElem(&owner, 2);
        auto* twice = new TElem(vector.get(), 3);
        vector->InsertElem(InvalidIndex, own, false);
        vector->InsertElem(InvalidIndex, foreign, false);
        vector->InsertElem(InvalidIndex, twice, false);
        vector->InsertElem(0, twice, false); // the same owned element stands twice
        EXPECT_EQ(TElem::Alive, alive + 3);

        switch (w.way) {
        case Way::Delete:
            while (vector->Size() > 0)
                vector->Delete(InvalidIndex);
            break;
        case Way::DeleteAll:
            vector->DeleteAll();
            break;
        case Way::Clear:
            vector->Clear();
            break;
        case Way::ClearWithoutNotify:
            vector->ClearWithoutNotify();
            break;
        case Way::Destructor:
            vector.reset();
            break;
        case Way::Resize:
            vector->Resize(0);
            break;
        }
        if (vector) {
            EXPECT_EQ(vector->Size(), 0u);
            EXPECT_EQ(vector->GetByID(1), nullptr);
        }
        // The foreign element survives with its owner; the owned ones are gone.
        EXPECT_EQ(TElem::Alive, alive + 1);
        EXPECT_EQ(foreign->GetParent(), &owner);
        EXPECT_EQ(owner.GetChildList()->size(), 1u);
        vector.reset();
        EXPECT_EQ(TElem::Alive, alive + 1);
    }
}

TEST_F(ObjectVector, DeletingAForeignElementOnlyDropsIt) {
    BoTest::TRecordingProvider provider;
    TElemVector owner;
    TElemVector vector;
    auto* foreign = new TElem(&owner, 2);
    owner.InsertElem(InvalidIndex, foreign, false);
    vector.InsertElem(InvalidIndex, foreign, false);
    provider.notices.clear();
    vector.Delete(0u);
    EXPECT_EQ(vector.Size(), 0u);
    EXPECT_EQ(owner.GetByIndex(0), foreign);
    EXPECT_EQ(foreign->clears, 0);
    EXPECT_TRUE(provider.notices.empty());
}

TEST_F(ObjectVector, ClearWithoutNotifySkipsTheDeleteStep) {
    BoTest::TRecordingProvider provider;
    TElemVector owner;
    auto* foreign = new TElem(&owner, 9);
    {
        TElemVector vector;
        Fill(vector, {1, 2});
        vector.InsertElem(1, foreign, false);
        provider.notices.clear();
        vector.ClearWithoutNotify();
        EXPECT_EQ(vector.Size(), 0u);
        EXPECT_TRUE(vector.Index().empty());
        // From the back; the provider hears it from the vector and from the element's destructor.
        const std::vector<std::string> expected{"destroyed 2", "destroyed 2", "destroyed 1", "destroyed 1"};
        EXPECT_EQ(provider.notices, expected);
    }
    EXPECT_EQ(foreign->clears, 0);
    EXPECT_EQ(foreign->GetParent(), &owner);
}

TEST_F(ObjectVector, RemoveTakesOutWithoutDestroying) {
    TLogCapture log;
    TElemVector vector;
    Fill(vector, {1, 2, 3, 4});
    auto all = Elements(vector);

    TBOIterator next = vector.Remove(1u);
    EXPECT_EQ(*next, all[2]);
    TBOIterator last = vector.Remove(all[3]);
    EXPECT_EQ(last, vector.GetEnd());
    last = vector.Remove(all[3]); // absent now: nothing
    EXPECT_EQ(last, vector.GetEnd());
    last = vector.Remove(9u);
    EXPECT_EQ(last, vector.GetEnd());
    EXPECT_EQ(log.With(u"out of range while removing from").size(), 1u);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(vector.GetByID(2), nullptr);
    // Removed elements keep their parent; they are the caller's now.
    EXPECT_EQ(all[1]->GetParent(), &vector);
    delete all[1];
    delete all[3];
}

TEST_F(ObjectVector, RemoveIf) {
    TElemVector vector;
    Fill(vector, {1, 2, 3, 4, 5});
    auto all = Elements(vector);
    // The index passed to the callback is the position: after a removal the next element takes it.
    static std::vector<uint32_t> seen;
    seen.clear();
    auto even = [](IBlockObject* element, uint32_t index, uint32_t user) {
        seen.push_back(index);
        return element->GetID() % user == 0;
    };
    EXPECT_EQ(vector.RemoveIf(even, 2), 2u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 1, 2, 2}));
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 3, 5}));

    // Accepting everything empties the vector and destroys nothing.
    const int alive = TElem::Alive;
    EXPECT_EQ(vector.RemoveIf([](IBlockObject*, uint32_t, uint32_t) { return true; }, 0), 3u);
    EXPECT_EQ(vector.Size(), 0u);
    EXPECT_EQ(TElem::Alive, alive);
    for (IBlockObject* element : all)
        delete element;
}

TEST_F(ObjectVector, MoveTable) {
    struct Case {
        const char* name;
        std::vector<uint32_t> start;
        uint32_t from, to, count;
        bool result;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"same position", {1, 2, 3, 4}, 1, 1, 3, false, {1, 2, 3, 4}},
        {"one forwards", {1, 2, 3, 4}, 0, 2, 1, true, {2, 3, 1, 4}},
        {"one backwards", {1, 2, 3, 4}, 2, 0, 1, true, {3, 1, 2, 4}},
        {"two forwards", {1, 2, 3, 4, 5}, 0, 2, 2, true, {3, 1, 2, 4, 5}},
        {"two backwards", {1, 2, 3, 4, 5}, 3, 0, 2, true, {4, 5, 1, 2, 3}},
        {"to beyond the end appends", {1, 2, 3}, 0, 9, 1, true, {2, 3, 1}},
        {"count 0", {1, 2, 3}, 0, 2, 0, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElemVector vector;
        Fill(vector, c.start);
        EXPECT_EQ(vector.Move(c.from, c.to, c.count), c.result);
        EXPECT_EQ(IDs(vector), c.expected);
        for (uint32_t id : c.expected)
            EXPECT_EQ(vector.GetByID(id)->GetID(), id);
    }
}

TEST_F(ObjectVector, MovePastTheEndThrowsAndKeepsWhatMoved) {
    TElemVector vector;
    Fill(vector, {1, 2, 3, 4});
    // Backwards from position 2 with three elements: 2 and 3 move, the third step has none.
    EXPECT_THROW(vector.Move(2, 0, 3), std::out_of_range);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{3, 4, 1, 2}));
    EXPECT_THROW(vector.Move(7, 0, 1), std::out_of_range);
    // The lock was released.
    vector.Delete(InvalidIndex);
    EXPECT_EQ(vector.Size(), 3u);
}

TEST_F(ObjectVector, RecalcIDsRenumbersInListOrder) {
    TElemVector vector;
    Fill(vector, {7, 3, 3});
    vector.RecalcIDs(1);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 2, 3}));
    auto all = Elements(vector);
    for (uint32_t id = 1; id <= 3; ++id)
        EXPECT_EQ(vector.GetByID(id), all[id - 1]);
    EXPECT_EQ(vector.GetByID(7), nullptr);
}

TEST_F(ObjectVector, FreeIDs) {
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        uint32_t lower, upper;
        uint32_t lowest, highest;
    };
    const Case cases[] = {
        {"gap", {1, 2, 4}, 1, 100, 3, 5},
        {"free start", {2, 3}, 1, 100, 1, 4},
        {"highest just below the bound", {1, 99}, 1, 100, 2, 100},
        {"highest at the bound falls back to the lowest", {1, 2, 100}, 1, 100, 3, 3},
        {"lower bound 0 gives the lowest from 0", {0, 1, 5}, 0, 100, 2, 2},
        {"empty", {}, 1, 100, 1, 1},
        {"IDs below the bound do not count for the lowest", {1, 2, 10}, 5, 100, 5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElemVector vector;
        for (uint32_t id : c.ids)
            vector.Add(InvalidIndex)->SetID(id, sidNotify); // ID 0 counts as set
        EXPECT_EQ(vector.GetLowestUniqueID(c.lower), c.lowest);
        EXPECT_EQ(vector.GetHighestUniqueID(c.lower, c.upper), c.highest);
    }

    // Elements without an ID take no part.
    TElemVector vector;
    vector.Add(InvalidIndex);
    EXPECT_EQ(vector.GetLowestUniqueID(0u), 0u);
    EXPECT_EQ(vector.GetFreeCount(TIDRange{1, 100}), 98);
}

// The free-ID index against the rule itself, through random work: adds, ID changes, cleared IDs,
// deletes, duplicate entries, elements of another parent, renumbering, moves and sorting.
TEST_F(ObjectVector, FreeIDsFollowRandomWork) {
    const auto lowestByRule = [](TElemVector& vector, uint32_t lower) {
        std::set<uint32_t> used;
        for (IBlockObject* element : Elements(vector))
            if (element->HasID() && element->GetID() >= lower)
                used.insert(element->GetID());
        uint32_t candidate = lower;
        for (uint32_t id : used) {
            if (id > candidate)
                break;
            candidate = id + 1;
        }
        return candidate;
    };
    const auto highestByRule = [&](TElemVector& vector, uint32_t lower, uint32_t upper) {
        uint32_t highest = lower - 1;
        for (IBlockObject* element : Elements(vector))
            if (element->HasID())
                highest = std::max(highest, element->GetID());
        return highest < upper ? highest + 1 : lowestByRule(vector, lower);
    };

    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
        // Mostly small IDs, so that runs form, split and join; now and then the ends of the range.
        const auto anyID = [&]() -> uint32_t {
            switch (pick(20)) {
            case 0:
                return 0;
            case 1:
                return 0xFFFFFFFFu - pick(2);
            default:
                return 1 + pick(60);
            }
        };
        std::vector<std::unique_ptr<TElem>> strangers; // elements of no parent, only referenced
        {
            TElemVector vector;
            for (int step = 0; step < 3000; ++step) {
                const uint32_t size = vector.Size();
                switch (pick(seed <= 3 ? 12 : 14)) {
                case 0:
                case 1:
                case 2:
                    vector.Add(pick(size + 1));
                    break;
                case 3:
                case 4:
                case 5:
                    if (size != 0)
                        vector.GetByIndex(pick(size))->SetID(anyID(), pick(2) != 0 ? sidNotify : sidQuiet);
                    break;
                case 6:
                    if (size != 0)
                        vector.GetByIndex(pick(size))->ClearID();
                    break;
                case 7:
                case 8:
                    if (size != 0)
                        vector.Delete(pick(size));
                    break;
                case 9:
                    if (size != 0)
                        vector.InsertElem(pick(size + 1), vector.GetByIndex(pick(size)), false);
                    break;
                case 10:
                    if (pick(8) == 0)
                        vector.RecalcIDs(1 + pick(5));
                    else if (size > 1)
                        vector.Move(pick(size), pick(size), 1);
                    break;
                case 11:
                    if (pick(4) == 0)
                        vector.Sort(1);
                    break;
                case 12:
                    strangers.push_back(std::make_unique<TElem>(nullptr, anyID()));
                    vector.InsertElem(pick(size + 1), strangers.back().get(), false);
                    break;
                case 13:
                    if (!strangers.empty())
                        strangers[pick(static_cast<uint32_t>(strangers.size()))]->SetID(anyID(), sidNotify);
                    break;
                }
                const uint32_t lower = pick(10) == 0 ? 0 : 1 + pick(70);
                const uint32_t upper = pick(3) == 0 ? 0xFFFFFFFFu : lower + pick(80);
                ASSERT_EQ(vector.GetLowestUniqueID(lower), lowestByRule(vector, lower)) << "step " << step;
                ASSERT_EQ(vector.GetHighestUniqueID(lower, upper), highestByRule(vector, lower, upper))
                    << "step " << step;
                if (pick(500) == 0)
                    vector.DeleteAll();
            }
        }
    }
}

TEST_F(ObjectVector, SwapIDs) {
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        uint32_t a, b;
        bool result;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"both used", {1, 2, 3}, 1, 3, true, {3, 2, 1}},
        {"only a used", {1, 2}, 2, 7, true, {1, 7}},
        {"only b used", {1, 2}, 7, 2, true, {1, 7}},
        {"neither", {1, 2}, 7, 8, true, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElemVector vector;
        Fill(vector, c.ids);
        EXPECT_EQ(vector.SwapIDs(c.a, c.b), c.result);
        EXPECT_EQ(IDs(vector), c.expected);
        for (uint32_t id : c.expected)
            EXPECT_EQ(vector.GetByID(id)->GetID(), id);
    }
}

TEST_F(ObjectVector, SortByIDIsUnsigned) {
    TElemVector vector;
    Fill(vector, {0xFFFFFFFFu, 3, 0, 7});
    vector.Sort(0);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{0xFFFFFFFFu, 3, 0, 7}));
    vector.Sort(1);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{0, 3, 7, 0xFFFFFFFFu}));
    EXPECT_EQ(vector.GetByID(7)->GetID(), 7u);
}

TEST_F(ObjectVector, ElementAccessOutOfRangeLogsAndGivesNull) {
    TLogCapture log;
    TElemVector vector(nullptr, u"Users");
    EXPECT_EQ(vector.GetByIndex(0), nullptr);
    Fill(vector, {1});
    EXPECT_NE(vector.GetByIndex(0), nullptr);
    EXPECT_EQ(vector.GetByIndex(1), nullptr);
    EXPECT_EQ(vector.GetByIndex(InvalidIndex), nullptr);
    const auto lines = log.With(u"Index out of range while accessing");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"(Class: TElemVector<Users>)"), std::u16string::npos) << Platform::Utf16ToUtf8(lines[0]);
    EXPECT_NE(lines[0].find(u"CRIT"), std::u16string::npos);
}

TEST_F(ObjectVector, ResizeGrowsAndShrinks) {
    TElemVector vector;
    vector.Resize(3);
    EXPECT_EQ(vector.Size(), 3u);
    vector.Resize(1);
    EXPECT_EQ(vector.Size(), 1u);
    vector.Resize(1);
    EXPECT_EQ(vector.Size(), 1u);
}

TEST_F(ObjectVector, ListingIntoObjectLists) {
    TElemVector vector(nullptr, u"Devices");
    Fill(vector, {4, 5, 6});
    auto all = Elements(vector);

    TObjectsList list;
    list.push_back(TListObject(u"kept"));
    vector.TBOBaseVector::ListObjects(&list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, u"kept");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i + 1].id, all[i]->GetID());
        EXPECT_EQ(list[i + 1].tag, 0u);
        EXPECT_EQ(list[i + 1].GetObject<IBlockObject>(), all[i]);
        EXPECT_EQ(list[i + 1].GetFlags(), 0);
    }

    TObjectsList selected;
    vector.TBOBaseVector::ListObjectsCB(
        &selected, [](IBlockObject* element, uint32_t index, uint32_t user) { return index != user; }, 1);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id, 4u);
    EXPECT_EQ(selected[1].id, 6u);

    TObjectsList one;
    EXPECT_TRUE(vector.TBOBaseVector::ListObject(&one, 2));
    EXPECT_FALSE(vector.TBOBaseVector::ListObject(&one, 3));
    EXPECT_FALSE(vector.TBOBaseVector::ListObject(nullptr, 0));
    vector.TBOBaseVector::ListObjects(nullptr);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].GetObject<IBlockObject>(), all[2]);

    // ListVectorByUniqueName reaches the vector's listing too.
    TObjectsList byName;
    EXPECT_EQ(ListVectorByUniqueName(&vector, &byName, u""), 3u);
}

TEST_F(ObjectVector, UniqueNamesOfElementsUseTheContainerName) {
    TElemVector named(nullptr, u"Devices");
    TElemVector unnamed;
    for (TElemVector* vector : {&named, &unnamed}) {
        auto* element = new TElem(vector, 0, bofUniqueName);
        vector->InsertElem(InvalidIndex, element, false);
        element->SetElemName(u"Ignored"); // under a vector the class name is taken
        element->SetID(5, sidNotify);
    }
    EXPECT_EQ(named.GetByIndex(0)->GetUniqueName(nullptr, nullptr), u"DEVICES5");
    EXPECT_EQ(unnamed.GetByIndex(0)->GetUniqueName(nullptr, nullptr), u"TELEM5");
}

TEST_F(ObjectVector, FindFirstAndIndexOf) {
    TElemVector vector;
    Fill(vector, {1, 2, 3});
    struct TOdd : TBOVSearch {
        bool Accept(IBlockObject* element) override { return element->GetID() > 1; }
    } search;
    EXPECT_EQ(vector.FindFirst(&search), vector.GetByIndex(1));
    EXPECT_EQ(vector.FindFirst(nullptr), nullptr);
    EXPECT_EQ(vector.GetIndexOf(vector.GetByIndex(2)), 2);
    EXPECT_EQ(vector.GetIndexOf(nullptr), -1);
    EXPECT_EQ(vector.GetByIndex(2)->GetIndexInParent(), 2);
}

TEST_F(ObjectVector, AppendCopies) {
    TElemVector source, target;
    Fill(source, {1, 2});
    static_cast<TElem*>(source.GetByIndex(1))->value = 42;
    Fill(target, {9});
    target.AppendCopies(&source);
    ASSERT_EQ(target.Size(), 3u);
    EXPECT_EQ(static_cast<TElem*>(target.GetByIndex(2))->value, 42u);
    EXPECT_EQ(target.GetByIndex(2)->GetParent(), &target);
    target.AppendCopies(&target);
    target.AppendCopies(nullptr);
    EXPECT_EQ(target.Size(), 3u);
}

TEST_F(ObjectVector, OneContainerBehindEveryInterface) {
    TElemVector vector(nullptr, u"Groups");
    Fill(vector, {1, 2});
    IBBaseContainer* container = vector.GetContainerIntf();
    IBOBaseVector* objects = vector.GetBOBaseVectorIntf();
    IBaseObjectVector* base = &vector;
    EXPECT_EQ(container->Size(), 2u);
    EXPECT_EQ(objects->Size(), 2u);
    EXPECT_EQ(container->GetContainerName(), objects->GetContainerName());
    EXPECT_EQ(std::u16string(container->GetContainerName()), u"Groups");
    EXPECT_EQ(container->GetBlockObject(), objects->GetBlockObject());
    IBlockObject* self = &vector;
    EXPECT_EQ(container->GetBlockObjectIntf(), self);
    EXPECT_EQ(objects->GetBlockObjectIntf2(), self);
    EXPECT_EQ(container->GetBlockObjectIntf3(), self);
    EXPECT_EQ(base->GetBlockObjectIntf(), self);
    EXPECT_EQ(base->GetSelf(), &vector);
    EXPECT_EQ(objects->GetBOBaseVectorIntf4(), objects);
    EXPECT_EQ(static_cast<IIDSpace*>(&vector), objects->GetIDSpaceIntf());
    EXPECT_FALSE(vector.QueryFlag());
    // The block object's own operations reach the vector's.
    self->DeleteByID(1);
    EXPECT_EQ(vector.Size(), 1u);
    self->Clear();
    EXPECT_EQ(vector.Size(), 0u);
}

TEST_F(ObjectVector, ConstructedUnderAParent) {
    TElemVector root;
    root.SetBlockHeaderType(2);
    TElemVector child(&root, u"Inner", 0);
    EXPECT_EQ(child.GetBlockHeaderType(), 2);
    // With a parent the vector sets its ID once more: it has one, also when it is 0.
    EXPECT_TRUE(child.HasID());
    EXPECT_EQ(child.GetParent(), &root);
    TElemVector loose;
    EXPECT_FALSE(loose.HasID());
}

TEST_F(ObjectVector, ReadersAndAWriterOnSeveralThreads) {
    TElemVector vector;
    // Bounded on both sides: the lock prefers readers, so readers that never stopped could keep
    // the writer out.
    std::atomic<uint64_t> reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 300; ++round) {
                TObjectsList list;
                vector.TBOBaseVector::ListObjects(&list);
                const uint32_t zeros = vector.Count(0, false);
                if (vector.GetByID(0) == nullptr && zeros != 0)
                    ADD_FAILURE() << "an element of ID 0 was counted but not found";
                reads.fetch_add(1 + list.size());
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        vector.Add(InvalidIndex);
        if (i % 2 == 1)
            vector.Delete(0u);
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(vector.Size(), 1000u);
    EXPECT_GT(reads.load(), 0u);
}

#ifdef VAQ_LOCK_CHECKS
TEST_F(ObjectVector, ChangingTheVectorFromACallbackUnderItsLockThrows) {
    TElemVector vector;
    Fill(vector, {1, 2});
    static TElemVector* target;
    target = &vector;
    TObjectsList list;
    EXPECT_THROW(vector.TBOBaseVector::ListObjectsCB(
                     &list,
                     [](IBlockObject*, uint32_t, uint32_t) {
                         target->Delete(InvalidIndex);
                         return true;
                     },
                     0),
                 Vaqutil_ns::ELockRecursion);
    EXPECT_EQ(vector.Size(), 2u);
}
#endif

} // namespace

} // namespace objectvectortests
