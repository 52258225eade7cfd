// Tests of the item-id bit sets: bits and their providers, texts, validation and repair, and providers that move,
// release and list bit sets.
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace itemidbitstests {

namespace {

using namespace Bo_ns;

class TOwner : public TBlockObject {
public:
    explicit TOwner(IBlockObject* Parent = nullptr, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// Accepts every provider except the one with the refused id.
class TRefuseOne : public TObjectIDFilter {
public:
    explicit TRefuseOne(uint32_t ID) : FID(ID) {}
    bool Accept(IBlockObject*, IItemIDProvider* Provider, const TObjectIDSchema*, TIDFilterResult*) const override {
        return Provider->GetID() != FID;
    }
    UnicodeString Describe() const override { return u"refuses one"; }

private:
    uint32_t FID;
};

class ItemIDBitsTest : public ::testing::Test {
protected:
    void SetUp() override { Items.SetNoIDCheck(false); }

    // A bit set of the definition, registered in Items.
    std::unique_ptr<TItemIDBits> MakeBits(IVAQItemIDBitsDef* Def, IBlockObject* Parent = nullptr) {
        const TVAQPropertyData Params[2] = {TVAQPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&Items))),
                                            TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(Def)))};
        return std::make_unique<TItemIDBits>(Parent != nullptr ? Parent : &Owner,
                                             new TVAQClassInfo(&ClassID_TItemIDBits, TVAQVarParam(Params, 2)));
    }
    TItemIDProvider* AddProvider(const TObjectIDSchema& Scheme, uint32_t ID) {
        Providers.push_back(std::make_unique<TItemIDProvider>(ID, &Items, &Scheme));
        return Providers.back().get();
    }
    // A scheme of the test's own: the fixture keeps it, as a provider reads its scheme until the provider is gone.
    template <class... TArgs>
    TObjectIDSchema& AddScheme(TArgs&&... Args) {
        Schemes.push_back(std::make_unique<TObjectIDSchema>(std::forward<TArgs>(Args)...));
        return *Schemes.back();
    }

    TItemRegister Items{nullptr, 2};
    TOwner Owner;
    TNoFilter AnyFilter;
    TObjectIDSchema ByteScheme{u"Group", 11, 0, 7, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TVAQItemIDBitsDef ByteDef{&ByteScheme, &AnyFilter, 0, 0};
    std::vector<std::unique_ptr<TObjectIDSchema>> Schemes;
    std::vector<std::unique_ptr<TItemIDProvider>> Providers;
};

TEST_F(ItemIDBitsTest, NewSetIsEmptyAndShowsTheDefaultText) {
    auto Bits = MakeBits(&ByteDef);
    EXPECT_EQ(Bits->GetValue(), 0u);
    EXPECT_EQ(Bits->GetText(false), u"(None)");
    EXPECT_EQ(Bits->GetText(true), u"(0x00) (None)");
    EXPECT_EQ(Bits->GetNamedDataKind(), 2);
    EXPECT_EQ(Bits->GetDescription(), u"");
    EXPECT_EQ(Bits->Validate(), 1);
}

TEST_F(ItemIDBitsTest, TextsListTheProvidersOfTheSetBits) {
    AddProvider(ByteScheme, 0);
    AddProvider(ByteScheme, 2);
    auto Bits = MakeBits(&ByteDef);
    Bits->SetValueNotify(5);
    EXPECT_EQ(Bits->GetText(true), u"(0x05) Group.0 (generic), Group.2 (generic)");
    EXPECT_EQ(Bits->GetDescription(), u"Group.0 (generic), Group.2 (generic)");
    Bits->SetBit(3);
    EXPECT_EQ(Bits->GetText(false), u"Group.0 (generic), Group.2 (generic),  (unknown prov.)");
    EXPECT_EQ(Bits->GetDescription(), u"Group.0 (generic), Group.2 (generic)");

    Bits->SetValueNotify(0x100);
    EXPECT_EQ(Bits->GetText(false), u"(None)") << "no usable bit is set";
    EXPECT_EQ(Bits->Validate(), 1);
    TVAQResultInfo Result;
    EXPECT_EQ(Bits->Fix(&Result, -2), 0);
    EXPECT_EQ(Bits->GetValue(), 0x100u);

    TObjectIDSchema WordScheme(u"W", 12, 0, 15, 0xFFFF, u"(None)", 0xFFFE, iamKeep, &WordIDConverter(), nullptr);
    TObjectIDSchema UIntScheme(u"U", 13, 0, 31, 0xFFFF, u"(None)", 0xFFFE, iamKeep, &UIntIDConverter(), nullptr);
    TVAQItemIDBitsDef WordDef(&WordScheme, &AnyFilter, 0, 0);
    TVAQItemIDBitsDef UIntDef(&UIntScheme, &AnyFilter, 0, 0);
    auto Word = MakeBits(&WordDef);
    auto UInt = MakeBits(&UIntDef);
    EXPECT_EQ(Word->GetText(true), u"0000 (None)");
    EXPECT_EQ(UInt->GetText(true), u"00000000 (None)");
}

TEST_F(ItemIDBitsTest, BitOperations) {
    auto Bits = MakeBits(&ByteDef);
    struct TCase {
        uint32_t Before;
        uint32_t From;
        uint32_t To;
        uint32_t After;
    } Moves[] = {{0x01, 0, 3, 0x08}, {0x03, 0, 3, 0x0A}, {0x08, 0, 3, 0x00}, {0x05, 2, 2, 0x05}, {0x01, 32, 35, 0x08}};
    for (const TCase& Case : Moves) {
        Bits->SetValueSilent(Case.Before);
        EXPECT_EQ(Bits->MoveBit(Case.From, Case.To), Case.Before != Case.After);
        EXPECT_EQ(Bits->GetValue(), Case.After) << (&Case - Moves);
    }
    Bits->SetValueSilent(0);
    EXPECT_TRUE(Bits->SetBit(33));
    EXPECT_TRUE(Bits->IsBitSet(1));
    EXPECT_FALSE(Bits->SetBit(1));
    EXPECT_TRUE(Bits->ClearBit(1));
    EXPECT_FALSE(Bits->ClearBit(1));
}

TEST_F(ItemIDBitsTest, ValidateAndFixClearMissingAndRefusedBits) {
    AddProvider(ByteScheme, 2);
    auto Bits = MakeBits(&ByteDef);
    Bits->SetValueNotify(6);
    EXPECT_EQ(Bits->Validate(), -2);
    TVAQResultInfo Result;
    EXPECT_EQ(Bits->Fix(&Result, 0), 1);
    EXPECT_EQ(Bits->GetValue(), 4u);
    EXPECT_EQ(Result.GetText(nullptr), u"Group 00000004 does not exist or is not accepted here. (Cleared)");
    EXPECT_EQ(Bits->Validate(), 1);

    AddProvider(ByteScheme, 5);
    TRefuseOne Refuse(5);
    TVAQItemIDBitsDef StrictDef(&ByteScheme, &Refuse, 0, 0);
    auto Strict = MakeBits(&StrictDef);
    Strict->SetValueNotify(0x24);
    EXPECT_EQ(Strict->Validate(), -3);
    EXPECT_EQ(Strict->Fix(&Result, -3), 1);
    EXPECT_EQ(Strict->GetValue(), 0x04u);
    EXPECT_EQ(Strict->Fix(&Result, -7), 0);
}

TEST_F(ItemIDBitsTest, AssignFromSetsTextsAndProviders) {
    TVAQItemIDBitsDef Offset(&ByteScheme, &AnyFilter, 2, 0);
    auto Bits = MakeBits(&Offset);
    auto Other = MakeBits(&Offset);
    Other->SetValueNotify(0x11);
    EXPECT_TRUE(Bits->Assign(Other.get()));
    EXPECT_EQ(Bits->GetValue(), 0x11u);
    TBVarString2 Hex(u"$0C", 10, 0);
    EXPECT_TRUE(Bits->Assign(&Hex));
    EXPECT_EQ(Bits->GetValue(), 0x0Cu);
    TBVarString2 Empty(u"", 10, 0);
    TBVarString2 Letters(u"abc", 10, 0);
    EXPECT_FALSE(Bits->Assign(&Empty));
    EXPECT_FALSE(Bits->Assign(&Letters));
    EXPECT_EQ(Bits->GetValue(), 0x0Cu);
    TItemIDProvider* Five = AddProvider(ByteScheme, 5);
    EXPECT_TRUE(Bits->Assign(Five));
    EXPECT_EQ(Bits->GetValue(), 0x08u) << "the provider's bit alone: id 5 minus the first id 2";
}

TEST_F(ItemIDBitsTest, RegisterIfReferencingOnlyForNamedProviders) {
    TItemIDProvider* Two = AddProvider(ByteScheme, 2);
    TItemIDProvider* Three = AddProvider(ByteScheme, 3);
    auto Bits = MakeBits(&ByteDef);
    Bits->SetBit(2);
    TValueRegister Out;
    EXPECT_FALSE(Bits->RegisterIfReferencing(Three, &Out));
    EXPECT_EQ(Out.size(), 0u);
    EXPECT_TRUE(Bits->RegisterIfReferencing(Two, &Out));
    EXPECT_EQ(Out.size(), 1u);
}

TEST_F(ItemIDBitsTest, CacheLinksEveryProviderOfTheSet) {
    TObjectIDSchema& Wide =
        AddScheme(u"Mixer", 14, 0, 31, 0xFFFF, u"(None)", 0xFFFE, iamKeep, &UIntIDConverter(), nullptr);
    TVAQItemIDBitsDef Def(&Wide, &AnyFilter, 0, 0);
    TItemIDProvider* Zero = AddProvider(Wide, 0);
    TItemIDProvider* Five = AddProvider(Wide, 5);
    Items.SetNoIDCheck(true);
    auto Bits = MakeBits(&Def);
    Bits->SetValueNotify(0x21);
    Items.SetNoIDCheck(false);
    for (TItemIDProvider* Provider : {Zero, Five}) {
        TValueRegister Listed;
        Provider->ListReferences(&Listed, nullptr);
        ASSERT_EQ(Listed.size(), 1u);
        EXPECT_EQ(*Listed.begin(), Bits->AsRegisteredValue());
        EXPECT_TRUE(Provider->IsReferencedBy(Bits.get()));
    }
}

// Bits stand for the ids from the first id on: a provider finds, moves and clears its own bit,
// not the bit of its id as an index.
TEST_F(ItemIDBitsTest, ProvidersUseTheBitOfTheirIdAboveTheFirstId) {
    TObjectIDSchema& Scheme =
        AddScheme(u"Auth", 15, 10, 17, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr);
    TVAQItemIDBitsDef Def(&Scheme, &AnyFilter, 10, 0);
    TItemIDProvider* Twelve = AddProvider(Scheme, 12);
    TItemIDProvider* Thirteen = AddProvider(Scheme, 13);
    auto Bits = MakeBits(&Def);
    Bits->SetBit(2);
    EXPECT_EQ(Bits->GetProvider(2), Twelve);
    EXPECT_TRUE(Twelve->IsReferencedBy(Bits.get()));
    EXPECT_FALSE(Thirteen->IsReferencedBy(Bits.get()));

    EXPECT_EQ(Twelve->MoveReferences(15), 1u);
    EXPECT_EQ(Bits->GetValue(), 1u << 5);

    Bits->SetValueNotify(1u << 3);
    Thirteen->SetID(16);
    EXPECT_EQ(Bits->GetValue(), 1u << 6) << "the bit moves from the previous id to the new one";

    Thirteen->Release(nullptr);
    EXPECT_EQ(Bits->GetValue(), 0u);
}

TEST_F(ItemIDBitsTest, NeedsABitSetDefinition) {
    TVAQItemIDDef Single(&ByteScheme, &AnyFilter, 0, nullptr);
    const TVAQPropertyData Params[2] = {TVAQPropertyData(static_cast<void*>(static_cast<IItemRegister*>(&Items))),
                                        TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(&Single)))};
    EXPECT_THROW(TItemIDBits(&Owner, new TVAQClassInfo(&ClassID_TItemIDBits, TVAQVarParam(Params, 2))),
                 Platform::Exception);
}

} // namespace

} // namespace itemidbitstests
