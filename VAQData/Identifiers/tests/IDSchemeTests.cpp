// Tests of the id bitmap, id schemes, stored-width converters, value filters and the sort orders of providers.
#include "VAQData/Identifiers/IDScheme.h"

#include "Platform/Exception.h"
#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace idschemetests {

namespace {

using namespace Bo_ns;
using idregtest::TFakeProvider;

std::vector<uint32_t> IDsOf(const TObjectsList& List) {
    std::vector<uint32_t> IDs;
    for (const auto& Entry : List)
        IDs.push_back(Entry.id);
    return IDs;
}

TEST(IDBitmap, BoundsAndWords) {
    struct TCase {
        uint16_t MaxID;
        uint32_t Words;
        uint16_t LastValid;
    } Cases[] = {{32, 2, 31}, {1, 1, 0}, {31, 1, 30}, {64, 3, 63}, {65535, 2048, 65534}};
    for (const auto& Case : Cases) {
        TIDBitmap Bitmap(Case.MaxID);
        EXPECT_EQ(Bitmap.GetWordCount(), Case.Words) << Case.MaxID;
        EXPECT_FALSE(Bitmap.Set(Case.MaxID)) << Case.MaxID;
        EXPECT_FALSE(Bitmap.IsSet(Case.MaxID));
        EXPECT_TRUE(Bitmap.Set(Case.LastValid));
        EXPECT_TRUE(Bitmap.IsSet(Case.LastValid));
        EXPECT_FALSE(Bitmap.Reset(Case.MaxID));
        EXPECT_EQ(Bitmap.GetCount(), 1u);
    }
    TIDBitmap None(0); // no valid id at all
    EXPECT_FALSE(None.Set(0));
}

TEST(IDBitmap, SetResetCountAndList) {
    TIDBitmap Bitmap(100);
    EXPECT_FALSE(Bitmap.Reset(5)); // nothing set yet
    EXPECT_TRUE(Bitmap.Set(5));
    EXPECT_FALSE(Bitmap.Set(5));
    EXPECT_EQ(Bitmap.GetCount(), 1u);
    EXPECT_TRUE(Bitmap.Set(70));
    EXPECT_TRUE(Bitmap.Set(3));
    EXPECT_FALSE(Bitmap.IsSet(4));
    TObjectsList List;
    List.push_back(TListObject(99, u"old", 0));
    Bitmap.ListIDs(List); // replaces, in the order set
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{5, 70, 3}));

    EXPECT_FALSE(Bitmap.Reset(4)); // clear stays clear
    EXPECT_TRUE(Bitmap.Reset(70));
    EXPECT_FALSE(Bitmap.Reset(70));
    EXPECT_EQ(Bitmap.GetCount(), 2u);
    Bitmap.ListIDs(List);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{5, 3}));

    Bitmap.Clear();
    EXPECT_EQ(Bitmap.GetCount(), 0u);
    for (uint16_t ID : {3, 5, 70})
        EXPECT_FALSE(Bitmap.IsSet(ID));
    Bitmap.ListIDs(List);
    EXPECT_TRUE(List.empty());
}

TEST(ItemIDConverter, WidthsAndDescriptions) {
    const uint32_t Widths[] = {4, 1, 2, 4, 0};
    for (uint8_t Kind = 0; Kind < 5; ++Kind) {
        TItemIDConverter Converter(Kind);
        EXPECT_EQ(Converter.GetStorageSize(nullptr, nullptr), Widths[Kind]) << int(Kind);
        EXPECT_EQ(Converter.ConvertValue(nullptr, nullptr, 0x1234u), 0x1234u);
    }
    TItemIDConverter Word(2);
    const struct {
        int32_t Aspect;
        const char16_t* Text;
    } Texts[] = {{0, u"2"}, {1, u"2"}, {2, u"No modification"}, {3, u"No transformation"}, {7, u""}, {-1, u""}};
    for (const auto& Case : Texts)
        EXPECT_EQ(Word.Describe(Case.Aspect), UnicodeString(Case.Text)) << Case.Aspect;
    EXPECT_EQ(ByteIDConverter().GetStorageSize(nullptr, nullptr), 1u);
    EXPECT_EQ(WordIDConverter().GetStorageSize(nullptr, nullptr), 2u);
    EXPECT_EQ(UIntIDConverter().GetStorageSize(nullptr, nullptr), 4u);

    // A kind outside the table is refused, never read past it.
    EXPECT_THROW(TItemIDConverter(5), Platform::Exception);
    struct TOddKind : TItemIDConverter {
        TOddKind() : TItemIDConverter(1) {}
        uint8_t GetStorageKind(TBlockFilter*, IBlockObject*) const override { return 9; }
    } Odd;
    EXPECT_THROW(Odd.GetStorageSize(nullptr, nullptr), Platform::Exception);
}

TEST(ObjectIDSchema, TextGetterOwnershipAndTexts) {
    TObjectIDSchema Owned(u"Device", 7, 1, 250, 0, u"(None)", 255, iamLowestFree, &ByteIDConverter(), nullptr);
    EXPECT_EQ(Owned.Flags, 1u);
    EXPECT_EQ(Owned.TextGetter->GetText(42, nullptr, nullptr), u"(None)");
    EXPECT_FALSE(Owned.TextGetter->HasText(0, nullptr, nullptr));

    struct TSpecial : TGetObjectIDText {
        TSpecial() : TGetObjectIDText(u"(None)") {}
        bool HasText(uint32_t ID, IItemIDProvider*, IBlockObject*) const override { return ID == 254; }
    } Special;
    {
        TObjectIDSchema Borrowing(u"Mixer", 8, 0, 255, 255, &Special, 254, iamKeep, &ByteIDConverter(), nullptr);
        EXPECT_EQ(Borrowing.Flags, 0u);
        EXPECT_TRUE(Borrowing.TextGetter->HasText(254, nullptr, nullptr));
        Borrowing.Lock();
        Borrowing.Unlock();
    }
    EXPECT_EQ(Special.GetText(1, nullptr, nullptr), u"(None)"); // still alive: the scheme did not own it
}

TEST(ObjectIDFilter, AcceptsAndStatus) {
    TObjectIDSchema Schema(u"Bus", 3, 1, 64, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(), nullptr);
    TFakeProvider Default(&Schema, 0), Other(&Schema, 5);
    TFilterNoDefault NoDefault;
    TNoFilter All;
    struct TCase {
        const TObjectIDFilter* Filter;
        TFakeProvider* Provider;
        bool WithResult;
        bool Accepted;
        int32_t Status;
    } Cases[] = {
        {&NoDefault, &Default, true, false, -6}, {&NoDefault, &Default, false, false, 0},
        {&NoDefault, &Other, true, true, 1},     {&NoDefault, &Other, false, true, 0},
        {&All, &Default, false, true, 0},
    };
    for (const auto& Case : Cases) {
        TIDFilterResult Result;
        Result.Status = 77;
        const bool Accepted = Case.Filter->Accept(nullptr, Case.Provider, &Schema, Case.WithResult ? &Result : nullptr);
        EXPECT_EQ(Accepted, Case.Accepted);
        EXPECT_EQ(Result.Status, Case.WithResult ? Case.Status : 77);
    }
    EXPECT_EQ(All.Describe(), u"Accepts all values");
    EXPECT_EQ(NoDefault.Describe(), u"Accepts all values except the IDScheme Default");
    EXPECT_TRUE(TObjectIDFilter::IsUnassignedDefault(&Default, &Schema));
    EXPECT_FALSE(TObjectIDFilter::IsUnassignedDefault(&Other, &Schema));

    TItemRegister Register(nullptr, 1);
    idregtest::TFakeItemIDDef Definition(&Schema, &NoDefault);
    idregtest::TFakeItemID Reference(Register, &Definition, 9);
    EXPECT_EQ(NoDefault.GetDefaultID(&Reference), 0u);
}

TEST(ObjectIDSort, CompareAndEntryOrder) {
    TObjectIDSchema Schema(u"User", 4, 0, 100, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(), nullptr);
    TFakeProvider A(&Schema, 30), B(&Schema, 20), C(&Schema, 10);
    A.SetSortKey(-1);
    B.SetSortKey(0);
    C.SetSortKey(0);
    TObjectIDSortBase Sort;
    EXPECT_EQ(Sort.Compare(&B, &C, nullptr), 0);
    EXPECT_EQ(Sort.Compare(&A, &B, nullptr), -1);
    EXPECT_EQ(Sort.Compare(&B, &A, nullptr), 1);

    // Providers go by sort key (ties keep their order in a stable sort); plain entries by id.
    TObjectsList List;
    List.push_back(TListObject(static_cast<IItemIDProvider*>(&B), B.GetID(), u"B", 0));
    List.push_back(TListObject(static_cast<IItemIDProvider*>(&C), C.GetID(), u"C", 0));
    List.push_back(TListObject(static_cast<IItemIDProvider*>(&A), A.GetID(), u"A", 0));
    std::stable_sort(List.begin(), List.end(), TObjectIDSortPred{&Sort, nullptr});
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{30, 20, 10}));
    std::stable_sort(List.begin(), List.end(), TObjectIDSortPred{nullptr, nullptr}); // no sorter: by id
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10, 20, 30}));
    TObjectsList Plain;
    for (uint32_t ID : {0x80000000u, 2u, 1u})
        Plain.push_back(TListObject(ID, u"", 0));
    std::stable_sort(Plain.begin(), Plain.end(), TObjectIDSortPred{&Sort, nullptr});
    EXPECT_EQ(IDsOf(Plain), (std::vector<uint32_t>{1, 2, 0x80000000u})); // unsigned
}

} // namespace

} // namespace idschemetests
