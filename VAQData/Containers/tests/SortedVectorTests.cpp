// Tests of the sorted and typed vectors: ID index upkeep, suspended sorting, element streaming, the element factory,
// label sort and typed listing.
#include "VAQData/Containers/BOSortedVector.h"

#include "Platform/Exception.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/VectorTestSupport.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQDumpText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace sortedvectortests {

using namespace Bo_ns;
using vtest::Elements;
using vtest::IDs;
using vtest::TElem;
using vtest::TElemVector;
using vtest::TLogCapture;
using vtest::TPlain;
using vtest::TPlainVector;

namespace {

class SortedVector : public ::testing::Test {
protected:
    void SetUp() override { before_ = TElem::Alive; }
    void TearDown() override { EXPECT_EQ(TElem::Alive, before_) << "elements leaked or destroyed twice"; }

private:
    int before_ = 0;
};

// A recording filter whose named blocks answer scripted results (after the object streamed);
// with the script used up it answers bfrListEnd.
class TScriptedFilter : public vaqtest::TRecordingFilter {
public:
    explicit TScriptedFilter(int32_t state) : TRecordingFilter(state) {}

    std::deque<int16_t> results;

    int16_t DoIONamedBO(const char16_t* name, IBlockObject*& object, int32_t id) override {
        TRecordingFilter::DoIONamedBO(name, object, id);
        if (results.empty())
            return bfrListEnd;
        const int16_t result = results.front();
        results.pop_front();
        return result;
    }
};

std::vector<UnicodeString> Labels(IBOBaseVector& vector) {
    std::vector<UnicodeString> labels;
    for (auto it = vector.GetCBegin(); it != vector.GetCEnd(); ++it) {
        auto* edit = dynamic_cast<IVAQEditObject*>(*it);
        labels.push_back(edit ? edit->GetLabel() : UnicodeString(u"-"));
    }
    return labels;
}

TEST_F(SortedVector, IDIndexFollowsTheElementsIDs) {
    TElemVector vector;
    auto* a = static_cast<TElem*>(vector.Add(InvalidIndex));
    auto* b = static_cast<TElem*>(vector.Add(InvalidIndex));
    EXPECT_TRUE(vector.Index().empty());
    a->SetID(4, sidNotify);
    b->SetID(5, sidNotify);
    EXPECT_TRUE(vector.IndexNames(4, a));
    EXPECT_TRUE(vector.IndexNames(5, b));
    // A new ID replaces the old entry; another element's entry under the new ID is replaced too.
    a->SetID(5, sidNotify);
    EXPECT_EQ(vector.Index().count(4), 0u);
    EXPECT_TRUE(vector.IndexNames(5, a));
    EXPECT_EQ(vector.GetByID(4), nullptr);
    // The index is incomplete now, so the search finds b by its ID.
    EXPECT_EQ(vector.GetByID(5), a);
    b->SetID(6, sidNotify);
    EXPECT_EQ(vector.GetByID(6), b);
    // b left with the entry of 5, which named a: a is found by the search.
    EXPECT_FALSE(vector.IndexNames(5, a));
    EXPECT_EQ(vector.GetByID(5), a);
    // ID 0 takes no entry.
    a->SetID(0, sidNotify);
    EXPECT_EQ(vector.Index().size(), 1u);
}

TEST_F(SortedVector, NoAutoAddElementsNeverEnterTheIndex) {
    TElemVector vector;
    auto* loose = new TElem(&vector, 3, bofNoAutoAdd);
    vector.InsertElem(InvalidIndex, loose, false);
    EXPECT_TRUE(vector.Index().empty());
    loose->SetID(4, sidNotify);
    EXPECT_TRUE(vector.Index().empty());
    EXPECT_EQ(vector.GetByID(4), loose);
    // Not a child of the vector: the test removes and destroys it.
    vector.Remove(loose);
    delete loose;
}

TEST_F(SortedVector, RecalcIDsRestoresTheSortSuspensionAlsoWhenRenumberingThrows) {
    TElemVector vector;
    for (int i = 0; i < 3; ++i)
        vector.Add(InvalidIndex);
    vector.SuspendSorting();
    vector.RecalcIDs(1);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(vector.GetSortSuspension(), 1);
    static_cast<TElem*>(vector.GetByIndex(1))->throwOnID = 11;
    EXPECT_THROW(vector.RecalcIDs(10), std::runtime_error);
    EXPECT_EQ(vector.GetSortSuspension(), 1);
    vector.ResumeSorting();
    EXPECT_EQ(vector.GetSortSuspension(), 0);
}

TEST_F(SortedVector, WritingHandsEachElementToTheFilter) {
    TElemVector vector(nullptr, u"Devices");
    for (uint32_t value : {7u, 8u}) {
        auto* element = static_cast<TElem*>(vector.Add(InvalidIndex));
        element->value = value;
    }
    vaqtest::TRecordingFilter filter(bfsWriting);
    EXPECT_EQ(vector.DoIOObject(&filter), bfrOK);
    const std::vector<std::u16string> expected{
        u"AllowBlockEnd", u"BO Devices id=0 {", u"u32 Value=7", u"}", u"BO Devices id=0 {", u"u32 Value=8", u"}"};
    EXPECT_EQ(filter.calls, expected);
    EXPECT_EQ(vector.Size(), 2u);
}

TEST_F(SortedVector, ReadingEndsTheListAsTheFilterSays) {
    struct Case {
        const char* name;
        std::deque<int16_t> results;
        size_t elements;
    };
    const Case cases[] = {
        {"no element block", {bfrListEnd}, 0},
        {"two, then the end of the list", {bfrOK, bfrOK, bfrListEnd}, 2},
        {"the block ends with the second", {bfrOK, bfrBlockEnd}, 2},
        {"the next block has another ID", {bfrOtherID}, 1},
        {"negative results read on", {-1, bfrOK, bfrBlockEnd}, 3},
        {"an error drops the attempt", {bfrOK, bfrMissing}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElemVector owner;
        auto* foreign = new TElem(&owner, 50);
        TElemVector vector(nullptr, u"Items");
        auto* own = static_cast<TElem*>(vector.Add(InvalidIndex));
        own->SetID(40, sidNotify);
        vector.InsertElem(InvalidIndex, foreign, false);
        const int alive = TElem::Alive;

        TScriptedFilter filter(bfsReading);
        filter.results = c.results;
        for (int64_t v = 1; v <= 5; ++v)
            filter.feed.push_back(v * 10);
        EXPECT_EQ(vector.DoIOObject(&filter), bfrOK);

        // The own element was destroyed, the foreign one dropped; the read elements stay.
        ASSERT_EQ(vector.Size(), c.elements);
        EXPECT_EQ(TElem::Alive, alive - 1 + static_cast<int>(c.elements));
        EXPECT_EQ(foreign->GetParent(), &owner);
        for (uint32_t i = 0; i < c.elements; ++i) {
            auto* element = static_cast<TElem*>(vector.GetByIndex(i));
            EXPECT_EQ(element->value, 10u * (i + 1));
            EXPECT_EQ(element->GetParent(), &vector);
            EXPECT_EQ(element->afterAdds, 0);
        }
        EXPECT_EQ(vector.GetSortSuspension(), 0);
        EXPECT_EQ(filter.calls.front(), u"AllowBlockEnd");
    }
}

// Gives each element read the next scripted ID, as a block header does, and looks the vector up by
// the IDs given so far while the read goes on; throws at the element given.
class TIDGivingFilter : public TScriptedFilter {
public:
    TIDGivingFilter(TElemVector& vector) : TScriptedFilter(bfsReading), vector_(vector) {}

    std::deque<uint32_t> ids;
    size_t throwAt = SIZE_MAX;
    std::vector<std::pair<uint32_t, IBlockObject*>> given; // ID and element, in read order
    int missedLookups = 0;

    int16_t DoIONamedBO(const char16_t* name, IBlockObject*& object, int32_t id) override {
        if (given.size() == throwAt)
            throw Platform::Exception(u"read failed");
        if (!ids.empty()) {
            object->SetID(ids.front(), sidNotify);
            given.emplace_back(ids.front(), object);
            ids.pop_front();
        }
        // Every element read so far is found by its ID, the newest of an ID under it.
        for (size_t i = 0; i < given.size(); ++i) {
            const uint32_t seen = given[i].first;
            IBlockObject* newest = nullptr;
            for (const auto& [giveID, element] : given)
                if (giveID == seen)
                    newest = element;
            if (seen != 0 && vector_.GetByIDFast(seen) != newest)
                ++missedLookups;
        }
        return TScriptedFilter::DoIONamedBO(name, object, id);
    }

private:
    TElemVector& vector_;
};

TEST_F(SortedVector, ReadingFillsTheIDIndexWhenTheElementsAreIn) {
    // IDs 7, 3, 7 again, none, 9: the index ends as entering them one by one leaves it (the later 7
    // wins), also when the read throws after some elements.
    for (const size_t throwAt : {SIZE_MAX, size_t{3}}) {
        SCOPED_TRACE(throwAt);
        TElemVector vector(nullptr, u"Items");
        vector.Add(InvalidIndex)->SetID(7, sidNotify); // emptied by the read
        TIDGivingFilter filter(vector);
        filter.ids = {7, 3, 7, 0, 9};
        filter.results = {bfrOK, bfrOK, bfrOK, bfrOK, bfrBlockEnd};
        filter.throwAt = throwAt;
        for (int64_t v = 1; v <= 5; ++v)
            filter.feed.push_back(v);
        if (throwAt == SIZE_MAX)
            EXPECT_EQ(vector.DoIOObject(&filter), bfrOK);
        else
            EXPECT_THROW(vector.DoIOObject(&filter), Platform::Exception);
        EXPECT_EQ(filter.missedLookups, 0);

        const size_t read = std::min<size_t>(throwAt, 5);
        ASSERT_EQ(filter.given.size(), read);
        EXPECT_EQ(vector.GetByIDFast(3), filter.given[1].second);
        EXPECT_EQ(vector.GetByIDFast(7), filter.given[2].second);
        EXPECT_TRUE(vector.IndexNames(7, filter.given[2].second));
        EXPECT_TRUE(vector.IndexNames(3, filter.given[1].second));
        EXPECT_EQ(vector.GetByIDFast(9), read == 5 ? filter.given[4].second : nullptr);
        EXPECT_EQ(vector.GetByIDFast(5), nullptr);
        // The index holds one entry per ID in use and no more slots than a shrunk table.
        EXPECT_EQ(vector.Index().size(), read == 5 ? 3u : 2u);
        EXPECT_LE(vector.Index().size() * 4, vector.Index().capacity() * 3);

        // Upkeep goes on as before after the read.
        filter.given[1].second->SetID(4, sidNotify);
        EXPECT_EQ(vector.GetByIDFast(3), nullptr);
        EXPECT_TRUE(vector.IndexNames(4, filter.given[1].second));
    }
}

TEST_F(SortedVector, APassWithoutStreamVisitsTheElements) {
    TElemVector vector;
    vector.Add(InvalidIndex);
    vector.Add(InvalidIndex);
    vaqtest::TRecordingFilter pass(bfsInitValues);
    EXPECT_EQ(vector.DoIOObject(&pass), bfrOK);
    EXPECT_EQ(vector.Size(), 2u);
    EXPECT_EQ(std::count(pass.calls.begin(), pass.calls.end(), u"BO Vector id=0 {"), 2);
}

TEST_F(SortedVector, AVectorWithoutFactory) {
    TLogCapture log;
    TPlainVector vector(nullptr, 0, u"Plain");
    EXPECT_EQ(vector.CreateElement(), nullptr);
    EXPECT_EQ(vector.Add(InvalidIndex), nullptr);
    vector.Resize(3); // stops instead of looping
    EXPECT_EQ(vector.Size(), 0u);
    EXPECT_EQ(log.With(u"creates no elements (Class: TPlainVector<Plain>)").size(), 2u);

    // Reading needs elements: it fails loudly instead of dropping the data.
    TScriptedFilter filter(bfsReading);
    EXPECT_THROW(vector.DoIOObject(&filter), Platform::Exception);
    EXPECT_EQ(vector.GetSortSuspension(), 0);

    // Its elements come from outside; the typed access casts them.
    auto* element = new TElem(&vector, 1);
    vector.InsertElem(InvalidIndex, element, false);
    vector.InsertElem(InvalidIndex, new TPlain(&vector, 2), false);
    EXPECT_EQ(vector[0], element);
    EXPECT_EQ(vector[1], nullptr); // no TElem
    EXPECT_EQ(vector[2], nullptr); // out of range, logged
    const TPlainVector& readOnly = vector;
    EXPECT_EQ(readOnly[0], element);
    EXPECT_EQ(vector.GetByIDTyped(1), element);
    EXPECT_EQ(vector.GetByIDTyped(2), nullptr);
    EXPECT_EQ(vector.AddTyped(), nullptr);
    EXPECT_EQ(log.With(u"Index out of range while accessing").size(), 1u);
}

TEST_F(SortedVector, TypedVectorHasNoElementClass) {
    // The assertion report goes to a dump text file: keep it out of the program's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vaq-sorted-vector-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string previous = Vaqinfo_ns::DumpText().Folder();
    Vaqinfo_ns::SetDumpTextFolder(folder.string());
    TPlainVector vector;
    try {
        vector.GetClassID();
        ADD_FAILURE() << "no assertion report";
    } catch (const Platform::Exception& e) {
        EXPECT_NE(e.Message().find(u"Should NOT be used with template-vectors!"), std::u16string::npos);
        EXPECT_NE(e.Message().find(u"TBOVector<T,ID_T,Sorted>::GetClassID"), std::u16string::npos);
    }
    Vaqinfo_ns::SetDumpTextFolder(previous);
    std::filesystem::remove_all(folder);

    TElemVector withClass;
    EXPECT_EQ(withClass.GetClassID(), &TElem::ClassID);
    EXPECT_EQ(static_cast<IBaseObjectVector&>(withClass).GetClassID(), &TElem::ClassID);
}

TEST_F(SortedVector, ElementFactoryGoesThroughTheClassBroker) {
    TElemVector vector;
    IBlockObject* element = vector.Add(InvalidIndex);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetParent(), &vector);
    EXPECT_EQ(dynamic_cast<IVAQClass*>(element)->GetClassInfo()->GetClassID(), &TElem::ClassID);
    EXPECT_EQ(std::count(vector.GetChildList()->begin(), vector.GetChildList()->end(), element), 1);

    // An unregistered class throws the broker's exception and leaves the vector as it was.
    static constexpr TVAQClassID Unknown{0x5E1E00FF, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    TBaseObjectVector<TElem> unknown(&Unknown);
    EXPECT_THROW(unknown.Add(InvalidIndex), Platform::Exception);
    EXPECT_EQ(unknown.Size(), 0u);
}

// A class of the broker that is no block object.
class TNotABlock : public IVAQClass {
public:
    static constexpr TVAQClassID ClassID{0x5E1E0002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
    static inline int Alive = 0;
    TNotABlock() : IVAQClass(&ClassID) { ++Alive; }
    ~TNotABlock() override { --Alive; }
    static IVAQClass* Create(IBlockObject*, TVAQClassInfo*&) { return new TNotABlock; }
};

TEST_F(SortedVector, AClassThatMakesNoBlockObjectGivesNoElement) {
    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&TNotABlock::ClassID))
        broker->Register(&TNotABlock::ClassID, &TNotABlock::Create, "vtest::TNotABlock");
    TLogCapture log;
    TBaseObjectVector<TElem> vector(&TNotABlock::ClassID);
    EXPECT_EQ(vector.CreateElement(), nullptr);
    EXPECT_EQ(vector.Add(InvalidIndex), nullptr);
    EXPECT_EQ(TNotABlock::Alive, 0);
    EXPECT_EQ(vector.Size(), 0u);
}

TEST_F(SortedVector, LabelSort) {
    TElemVector vector;
    for (const char16_t* label : {u"b", u"A", u"a"})
        static_cast<TElem*>(vector.Add(InvalidIndex))->label = label;
    vector.Sort(2);
    EXPECT_EQ(Labels(vector), (std::vector<UnicodeString>{u"A", u"a", u"b"}));
    vector.Sort(3);
    EXPECT_EQ(Labels(vector), (std::vector<UnicodeString>{u"b", u"a", u"A"}));

    // Elements that are no edit objects keep their positions; the others sort around them.
    auto* plain = new TPlain(&vector, 0);
    vector.InsertElem(1, plain, false);
    vector.Sort(2);
    EXPECT_EQ(Labels(vector), (std::vector<UnicodeString>{u"A", u"-", u"a", u"b"}));
    EXPECT_EQ(vector.GetByIndex(1), plain);
}

TEST_F(SortedVector, SuspendedSortingDropsEverySortOfTheFactoryVector) {
    TElemVector vector;
    const uint32_t ids[] = {3, 1, 2};
    const char16_t* labels[] = {u"c", u"a", u"b"};
    for (int i = 0; i < 3; ++i) {
        auto* element = static_cast<TElem*>(vector.Add(InvalidIndex));
        element->SetID(ids[i], sidNotify);
        element->label = labels[i];
    }
    vector.SuspendSorting();
    for (uint32_t kind : {1u, 2u, 3u}) {
        vector.Sort(kind);
        EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{3, 1, 2})) << "kind " << kind;
    }
    vector.ResumeSorting();
    vector.Sort(1);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 2, 3}));

    // The plain typed vector sorts by ID while suspended.
    TPlainVector plain;
    plain.InsertElem(InvalidIndex, new TElem(&plain, 2), false);
    plain.InsertElem(InvalidIndex, new TElem(&plain, 1), false);
    plain.SuspendSorting();
    plain.Sort(1);
    EXPECT_EQ(IDs(plain), (std::vector<uint32_t>{1, 2}));
    plain.ResumeSorting();
}

TEST_F(SortedVector, TypedListingHoldsEditObjects) {
    TLogCapture log;
    TElemVector vector(nullptr, u"Groups");
    for (uint32_t id : {4u, 5u, 6u})
        vector.Add(InvalidIndex)->SetID(id, sidNotify);
    auto all = Elements(vector);

    TObjectsList list;
    vector.ListObjects(&list);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].id, all[i]->GetID());
        EXPECT_EQ(list[i].GetObject<IVAQEditObject>(), dynamic_cast<IVAQEditObject*>(all[i]));
        EXPECT_NE(list[i].GetEditObject(), nullptr);
    }
    EXPECT_EQ(list[0].GetObject<IBlockObject>(), nullptr);
    EXPECT_EQ(log.With(u"was added as interface 'Bo_ns::IVAQEditObject'").size(), 1u);

    TObjectsList selected;
    vector.ListObjectsCB(
        &selected, [](IBlockObject* element, uint32_t, uint32_t user) { return element->GetID() >= user; }, 5);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id, 5u);
    EXPECT_EQ(selected[1].id, 6u);

    TObjectsList one;
    EXPECT_TRUE(vector.ListObject(&one, 0));
    EXPECT_FALSE(vector.ListObject(&one, 3));
    EXPECT_FALSE(vector.ListObject(nullptr, 0));
    vector.ListObjects(nullptr);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].GetEditObject(), dynamic_cast<IVAQEditObject*>(all[0]));

    // An element that is no edit object gives an entry without object.
    vector.InsertElem(InvalidIndex, new TPlain(&vector, 9), false);
    TObjectsList withPlain;
    vector.ListObjects(&withPlain);
    ASSERT_EQ(withPlain.size(), 4u);
    EXPECT_EQ(withPlain[3].id, 9u);
    EXPECT_EQ(withPlain[3].GetEditObject(), nullptr);
}

TEST_F(SortedVector, CreateFromList) {
    TObjectsList list;
    for (uint32_t id : {7u, 3u, 9u})
        list.push_back(TListObject(id, u"", 0));
    TElemVector vector;
    vector.Add(InvalidIndex)->SetID(1, sidNotify);
    vector.CreateFromList(&list);
    vector.CreateFromList(nullptr);
    EXPECT_EQ(IDs(vector), (std::vector<uint32_t>{1, 7, 3, 9}));
    EXPECT_EQ(vector.GetByID(9), vector.GetByIndex(3));
}

} // namespace

} // namespace sortedvectortests
