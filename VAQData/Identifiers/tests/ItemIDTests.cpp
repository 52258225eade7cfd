// Tests of the item-id references: notification order, value register, stream widths, cloning, and TItemID texts,
// assignment, validation and repair.
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace itemidtests {

namespace {

using namespace Bo_ns;

class TOwner : public TBlockObject {
public:
    explicit TOwner(IBlockObject* Parent = nullptr, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// What the references told the register and the bound property, in order.
using TJournal = std::vector<std::string>;

// A register that records the codes of the references and resolves nothing.
class TRecordingRegister : public IItemRegister {
public:
    explicit TRecordingRegister(TJournal& Journal) : FJournal(Journal) {}
    void FilterObjectProviderIDs(IBlockObject*, const IVAQItemIDDef*, TObjectsList*) override {}
    void UnregisterObjectProvider(const unsigned&, IItemIDProvider*) override {}
    void RegisterObjectProvider(const unsigned&, IItemIDProvider*) override {}
    IItemIDProvider* FindProviderID(const TObjectIDSchema*, IItemIDRefBase*, const unsigned*) override {
        return nullptr;
    }
    IItemIDProvider* FindProviderIDByType(const UnicodeString&, const unsigned*) override { return nullptr; }
    TValueRegister* GetValueRegister(const TObjectIDSchema* Schema) override { return &FValues[Schema->SchemaID]; }
    int ListProviderIDTypes(TObjectsList*, bool) override { return 0; }
    unsigned ListProviderIDs(const TObjectIDSchema*, TObjectsList*) override { return 0; }
    void SetOnChange(const TItemRegisterChangeHandler&) override {}
    void NotifyProviderChanged(IItemIDProvider*) override {}
    void SetNoIDCheck(bool) override {}
    bool IsNoIDCheck() override { return false; }
    unsigned GetReferencedValues(IItemIDProvider*, TValueRegister*) override { return 0; }
    IItemIDProvider* GetCachedProvider(IItemIDRefBase*) override { return nullptr; }
    void UpdateIDPCacheLock(IItemIDProvider*, int) override {}
    void UpdateIIDCacheLock(IItemIDRefBase*, int Operation) override { FJournal.push_back(std::to_string(Operation)); }
    void BeginEditSchema(unsigned) override {}
    void EndEditSchema(unsigned) override {}

    std::map<uint32_t, TValueRegister> FValues;

private:
    TJournal& FJournal;
};

// A property that records the change calls a bound reference makes.
class TRecordingProperty : public TVAQMProperty {
public:
    TRecordingProperty(TVAQPropertyInfoTypesEx&& Info, TJournal& Journal)
        : TVAQMProperty(nullptr, Info), FJournal(Journal) {}
    void BeforeChange(const TVAQPropertyData* Value, TVAQPropertyData&) override {
        FJournal.push_back(Value == nullptr ? "before" : "before?");
    }
    bool AfterChange(const TVAQPropertyData&) override {
        FJournal.push_back("after");
        return false;
    }

private:
    TJournal& FJournal;
};

// A filter that refuses every provider.
class TRefuseAll : public TObjectIDFilter {
public:
    bool Accept(IBlockObject*, IItemIDProvider*, const TObjectIDSchema*, TIDFilterResult*) const override {
        return false;
    }
    UnicodeString Describe() const override { return u"refuses all"; }
};

// An application link with a mode value and a parser that reads every text as 42.
class TAppLink : public IItemIDAppLink {
public:
    int32_t GetModeValue() override { return Mode; }
    bool EvaluateText(IBlockObject*, const UnicodeString& Text, uint32_t& Value) override {
        Parsed.push_back(Text);
        Value = 42;
        return true;
    }
    int32_t Mode = 0;
    std::vector<UnicodeString> Parsed;
};

class ItemIDTest : public ::testing::Test {
protected:
    using TClassInfoPtr = std::unique_ptr<TVAQClassInfo>;

    void SetUp() override {
        TVAQClassBroker* Broker = GetClassBroker();
        if (!Broker->IsRegistered(&ClassID_TItemID))
            Broker->Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
        Items.SetNoIDCheck(false);
    }
    void TearDown() override { SetItemIDAppLink(nullptr); }

    TClassInfoPtr MakeInfo(IItemRegister* Register, IVAQItemIDDef* Definition, uint8_t Flags = 0) {
        const TVAQPropertyData Params[2] = {TVAQPropertyData(static_cast<void*>(Register)),
                                            TVAQPropertyData(static_cast<void*>(Definition))};
        return TClassInfoPtr(new TVAQClassInfo(&ClassID_TItemID, TVAQVarParam(Params, 2), Flags));
    }

    TObjectIDSchema Scheme{u"Dev", 7, 1, 250, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(), nullptr};
    TNoFilter AnyFilter;
    TVAQItemIDDef Definition{&Scheme, &AnyFilter, 0, nullptr};
    TJournal Journal;
    TRecordingRegister Recorder{Journal};
    TItemRegister Items{nullptr, 2};
    TOwner Owner;
};

TEST_F(ItemIDTest, NotificationsComeInOrderAndOnlyForChanges) {
    InitPropertyInfo();
    {
        auto Ref = std::make_unique<TItemID>(&Owner, &Recorder, nullptr, &Definition);
        EXPECT_EQ(Journal, (TJournal{"2", "5"})) << "created, then resolved once it has its class id";
        EXPECT_FALSE(Ref->IsSet());
        EXPECT_EQ(Ref->GetValue(), Scheme.DefaultID);

        TRecordingProperty Property(PropHeld(u"Source", ttypInt32), Journal);
        Ref->SetProperty(&Property);
        EXPECT_EQ(Ref->GetName(), u"Source");
        Journal.clear();

        EXPECT_FALSE(Ref->SetValueNotify(Scheme.DefaultID));
        EXPECT_TRUE(Journal.empty());
        EXPECT_TRUE(Ref->SetValueNotify(9));
        EXPECT_EQ(Journal, (TJournal{"before", "4", "after", "5"}));
        Journal.clear();

        EXPECT_TRUE(Ref->SetValueSilent(10));
        EXPECT_EQ(Journal, (TJournal{"4", "5"})) << "the property hears nothing of a silent change";
        Journal.clear();

        Ref->Clear();
        EXPECT_EQ(Ref->GetValue(), Scheme.DefaultID);
        EXPECT_TRUE(Journal.empty()) << "Clear notifies nobody";

        Ref->SetProperty(nullptr);
        Ref.reset();
        EXPECT_EQ(Journal, (TJournal{"3"}));
    }
    DeinitPropertyInfo();
}

TEST_F(ItemIDTest, ScopelessReferenceOfAFlaggedTypeDoesNotReportChanges) {
    TVAQItemIDDef Flagged(&Scheme, &AnyFilter, iddNoChangeWithoutScope, nullptr);
    {
        TItemID Ref(&Owner, &Recorder, nullptr, &Flagged);
        Ref.SetValueNotify(3);
    }
    EXPECT_EQ(Journal, (TJournal{"2", "4", "3"}));
    Journal.clear();
    TItemID Scope(&Owner, &Recorder, nullptr, &Definition);
    Journal.clear();
    {
        TItemID Ref(&Owner, &Recorder, &Scope, &Flagged);
        Ref.SetValueNotify(3);
    }
    EXPECT_EQ(Journal, (TJournal{"2", "5", "4", "5", "3"}));
}

TEST_F(ItemIDTest, ReferencesLiveInTheirSchemesValueRegisterUnlessTemporary) {
    TValueRegister& Values = Recorder.FValues[Scheme.SchemaID];
    {
        TItemID A(&Owner, &Recorder, nullptr, &Definition);
        TItemID B(&Owner, &Recorder, nullptr, &Definition);
        EXPECT_EQ(Values.size(), 2u);
        const int32_t Before = GetItemIDRefCount();
        {
            TItemID Temporary(&Owner, MakeInfo(&Recorder, &Definition, cifTemporary).release());
            EXPECT_EQ(Values.size(), 2u);
            EXPECT_EQ(GetItemIDRefCount(), Before + 1);
        }
        TItemID WithoutRegister(&Owner, MakeInfo(nullptr, &Definition).release());
        EXPECT_EQ(Values.size(), 2u);
    }
    EXPECT_EQ(Values.size(), 0u);
    Journal.clear();
    {
        TItemID Temporary(&Owner, MakeInfo(&Recorder, &Definition, cifTemporary).release());
        Temporary.SetValueNotify(5);
    }
    EXPECT_TRUE(Journal.empty()) << "a temporary reference reports nothing";
    EXPECT_THROW(TItemID(&Owner, MakeInfo(&Recorder, nullptr).release()), Platform::Exception);
}

TEST_F(ItemIDTest, InitialNumberComesFromTheFourthClassParameter) {
    TBVarString2 Text(u"0x20", 100, 0);
    struct TCase {
        TVAQPropertyData Initial;
        uint32_t Expected;
    } Cases[] = {
        {TVAQPropertyData(int32_t(17)), 17},
        {TVAQPropertyData(static_cast<signed char>(-2)), 0xFFFFFFFEu},
        {TVAQPropertyData(static_cast<unsigned char>(200)), 200},
        {TVAQPropertyData(static_cast<unsigned short>(300)), 300},
        {TVAQPropertyData(static_cast<IVAQClass*>(&Text)), 0x20},
        {TVAQPropertyData(), Scheme.DefaultID},
    };
    for (const TCase& Case : Cases) {
        const TVAQPropertyData Params[4] = {
            TVAQPropertyData(static_cast<void*>(&Recorder)),
            TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(&Definition))), TVAQPropertyData(),
            Case.Initial};
        TItemID Ref(&Owner, new TVAQClassInfo(&ClassID_TItemID, TVAQVarParam(Params, 4)));
        EXPECT_EQ(Ref.GetValue(), Case.Expected) << "kind " << Case.Initial.GetKind();
    }
}

TEST_F(ItemIDTest, StreamsTheNumberInTheConvertersWidth) {
    struct TCase {
        const IItemIDConverter* Converter;
        std::vector<uint8_t> Bytes;
    } Cases[] = {
        {&ByteIDConverter(), {0x34}},
        {&WordIDConverter(), {0x12, 0x34}},
        {&UIntIDConverter(), {0x00, 0x00, 0x12, 0x34}},
    };
    for (const TCase& Case : Cases) {
        TObjectIDSchema Wide(u"W", 8, 0, 0xFFFFFFFE, 0xFFFFFFFF, u"(None)", 0xFFFFFFFE, iamKeep, Case.Converter,
                             nullptr);
        TVAQItemIDDef Def(&Wide, &AnyFilter, 0, nullptr);
        TItemID Ref(&Owner, &Recorder, nullptr, &Def);
        Ref.SetValueSilent(0x1234);
        uint8_t Scratch[8] = {};
        uint8_t Status = 9;
        uint8_t* Out = Ref.LockIOBuffer(nullptr, false, &Status, Scratch, sizeof Scratch);
        ASSERT_EQ(Ref.GetIOSize(nullptr, false), static_cast<int32_t>(Case.Bytes.size()));
        EXPECT_EQ(std::vector<uint8_t>(Out, Out + Case.Bytes.size()), Case.Bytes);
        Ref.UnlockIOBuffer(nullptr, false, Status, false, Out);

        // Reading the bytes back: codes 4 and 5 around the store.
        TItemID Back(&Owner, &Recorder, nullptr, &Def);
        Journal.clear();
        std::vector<uint8_t> In = Case.Bytes;
        Back.UnlockIOBuffer(nullptr, false, 0, true, In.data());
        EXPECT_EQ(Back.GetValue(), Case.Converter == &ByteIDConverter() ? 0x34u : 0x1234u);
        EXPECT_EQ(Journal, (TJournal{"4", "5"}));
    }
}

TEST_F(ItemIDTest, TextInputStoresWithoutNotification) {
    TItemID Ref(&Owner, &Recorder, nullptr, &Definition);
    Journal.clear();
    EXPECT_TRUE(Ref.SetAsText(u"0x2A"));
    EXPECT_EQ(Ref.GetValue(), 42u);
    EXPECT_FALSE(Ref.SetAsText(u"nonsense"));
    // The form the text filters write: the number in brackets, then the item's name.
    EXPECT_TRUE(Ref.SetAsText(u"(0x0007) Selector 7"));
    EXPECT_EQ(Ref.GetValue(), 7u);
    EXPECT_TRUE(Ref.SetAsText(u"(0x00000009) (invalid)"));
    EXPECT_EQ(Ref.GetValue(), 9u);
    for (const char16_t* Broken : {u"(0x0008", u"(name) 0x0008", u"()", u"( 8)", u"(8) name"})
        EXPECT_FALSE(Ref.SetAsText(Broken)) << UnicodeString(Broken).ToUtf8();
    EXPECT_EQ(Ref.GetValue(), 9u);
    EXPECT_TRUE(Journal.empty());
}

TEST_F(ItemIDTest, TemporaryCloneKeepsTheNumberAndJoinsNoRegister) {
    TItemID Ref(&Owner, &Items, nullptr, &Definition);
    Ref.SetValueNotify(12);
    TValueRegister* Values = Items.GetValueRegister(&Scheme);
    ASSERT_EQ(Values->size(), 1u);
    for (uint8_t Flags : {uint8_t(4), uint8_t(0)}) {
        std::unique_ptr<IVAQClass> Copy(Ref.Clone(Flags));
        auto* CopyRef = dynamic_cast<TItemID*>(Copy.get());
        ASSERT_NE(CopyRef, nullptr);
        EXPECT_EQ(CopyRef->GetValue(), 12u);
        EXPECT_EQ(CopyRef->IsTemporary(), Flags == 4);
        EXPECT_EQ(Values->size(), Flags == 4 ? 1u : 2u);
    }
}

TEST_F(ItemIDTest, TextsOfAReferenceWithoutProvider) {
    TItemID Ref(&Owner, &Items, nullptr, &Definition);
    Ref.SetValueNotify(17);
    EXPECT_EQ(Ref.GetText(false), u"(invalid)");
    EXPECT_EQ(Ref.GetText(true), u"(0x11) (invalid)");
    EXPECT_EQ(Ref.GetDescription(), u"Unknown");
    EXPECT_EQ(Ref.Validate(), ivcNoProvider);
    EXPECT_FALSE(Ref.FillUID(nullptr));

    TObjectIDSchema Word(u"W", 9, 1, 250, 0, u"(None)", 0xFFFF, iamKeep, &WordIDConverter(), nullptr);
    TVAQItemIDDef WordDef(&Word, &AnyFilter, 0, nullptr);
    TItemID Wide(&Owner, &Items, nullptr, &WordDef);
    Wide.SetValueNotify(17);
    EXPECT_EQ(Wide.GetText(true), u"(0x0011) (invalid)");
}

TEST_F(ItemIDTest, TextsAndDescriptionOfAResolvedReference) {
    TItemIDProvider Provider(5, &Items, &Scheme);
    TItemID Ref(&Owner, &Items, nullptr, &Definition);
    Ref.SetValueNotify(5);
    EXPECT_EQ(Ref.GetProvider(), &Provider);
    EXPECT_EQ(Ref.GetText(false), u"Dev.5 (generic)");
    EXPECT_EQ(Ref.GetText(true), u"(0x05) Dev.5 (generic)");
    EXPECT_EQ(Ref.GetDescription(), u"Dev Dev.5 (generic)");
    EXPECT_EQ(Ref.Validate(), ivcValid);
    UnicodeString Text;
    Ref.GetAsText(Text, true);
    EXPECT_EQ(Text, u"(0x05) Dev.5 (generic)");
}

TEST_F(ItemIDTest, AssignTakesIdsProvidersAndTexts) {
    TAppLink Link;
    TItemIDProvider Provider(33, &Items, &Scheme);
    TItemID Other(&Owner, &Items, nullptr, &Definition);
    Other.SetValueNotify(21);

    TItemID Ref(&Owner, &Recorder, nullptr, &Definition);
    EXPECT_TRUE(Ref.Assign(&Other));
    EXPECT_EQ(Ref.GetValue(), 21u);
    EXPECT_TRUE(Ref.Assign(&Provider));
    EXPECT_EQ(Ref.GetValue(), 33u);
    TVAQResultInfo Unrelated;
    EXPECT_FALSE(Ref.Assign(nullptr));
    EXPECT_FALSE(Ref.Assign(&Unrelated));

    struct TCase {
        const char16_t* Text;
        bool WithParser;
        uint32_t Expected;
        bool Parsed;
    } Cases[] = {
        {u"0x10", false, 16, false},     {u"$FFFF", false, 0xFFFF, false}, // the special id
        {u"0", false, 0, false},                                           // the default id
        {u"letters", false, 0, false},                                     // no parser: the default
        {u"letters", true, 42, true},    {u"300", true, 42, true}, // a number outside the range goes to the parser
        {u"2147483642", true, 42, true},                           // the undefined number counts as not converted
    };
    for (const TCase& Case : Cases) {
        SetItemIDAppLink(Case.WithParser ? &Link : nullptr);
        Link.Parsed.clear();
        Ref.SetValueSilent(99);
        TBVarString2 Text(Case.Text, 100, 0);
        Ref.Assign(&Text);
        EXPECT_EQ(Ref.GetValue(), Case.Expected) << UnicodeString(Case.Text).ToUtf8();
        EXPECT_EQ(Link.Parsed.size(), Case.Parsed ? 1u : 0u) << UnicodeString(Case.Text).ToUtf8();
    }

    Journal.clear();
    TBVarString2 Empty(u"", 100, 0);
    EXPECT_FALSE(Ref.Assign(&Empty));
    EXPECT_TRUE(Journal.empty());
}

TEST_F(ItemIDTest, FixRepairsByCodeWithExactMessages) {
    vaqtest::TLogCapture Log(0x2006);
    TItemID Ref(&Owner, &Items, nullptr, &Definition);

    // -2: the number names no provider.
    Ref.SetValueNotify(0x11);
    TVAQResultInfo Missing;
    EXPECT_EQ(Ref.Fix(&Missing, 0), 1);
    EXPECT_EQ(Missing.GetText(nullptr), u"Dev 0x00000011 does not (longer) exist. (Cleared)");
    EXPECT_EQ(Missing.GetSeverity(), 3);
    EXPECT_EQ(Ref.GetValue(), Scheme.DefaultID);
    EXPECT_EQ(Log.With(u"does not (longer) exist").size(), 1u);

    // -3: the filter refuses the provider.
    TRefuseAll Refuse;
    TVAQItemIDDef Strict(&Scheme, &Refuse, 0, nullptr);
    TItemIDProvider Provider(8, &Items, &Scheme);
    TItemID Refused(&Owner, &Items, nullptr, &Strict);
    Refused.SetValueNotify(8);
    EXPECT_EQ(Refused.Validate(), ivcNotAccepted);
    TVAQResultInfo NotAllowed;
    EXPECT_EQ(Refused.Fix(&NotAllowed, 0), 1);
    EXPECT_EQ(NotAllowed.GetText(nullptr), u"Dev.8 (generic) is not (longer) allowed here. (Cleared)");
    EXPECT_EQ(Refused.GetValue(), Scheme.DefaultID);

    // -5: message only when the mode value is 0 or more; cleared in any case.
    TAppLink Link;
    SetItemIDAppLink(&Link);
    for (int32_t Mode : {0, -1}) {
        Link.Mode = Mode;
        Ref.SetValueNotify(0x22);
        TVAQResultInfo Quiet;
        EXPECT_EQ(Ref.Fix(&Quiet, ivcNotAllowed), 2);
        EXPECT_EQ(Quiet.GetText(nullptr), Mode >= 0 ? u"VAQ: Dev 0x00000022 is not allowed here. (Cleared silently)"
                                                    : u"EmptyResultMessage1024");
        EXPECT_EQ(Ref.GetValue(), Scheme.DefaultID);
    }

    TVAQResultInfo Other;
    EXPECT_EQ(Ref.Fix(&Other, -9), 0);
}

TEST_F(ItemIDTest, FixChoosesTheLastProviderThatIsNotTheDefault) {
    vaqtest::TLogCapture Log(0x2006);
    TFilterNoDefault NoDefault;
    TVAQItemIDDef Choose(&Scheme, &NoDefault, 0, nullptr);
    TItemIDProvider None(0, &Items, &Scheme);
    TItemIDProvider First(4, &Items, &Scheme);
    TItemIDProvider Second(6, &Items, &Scheme);
    TItemID Ref(&Owner, &Items, nullptr, &Choose);
    EXPECT_EQ(Ref.Validate(), ivcChooseValue);
    TVAQResultInfo Result;
    EXPECT_EQ(Ref.Fix(&Result, 0), 1);
    EXPECT_EQ(Ref.GetValue(), 6u);
    EXPECT_EQ(Result.GetText(nullptr), u"Valid Dev Value auto-selected");
    EXPECT_EQ(Log.With(u"Valid Dev Value auto-selected").size(), 2u);
}

} // namespace

} // namespace itemidtests
