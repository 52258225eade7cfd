// Tests of the provider-text and reference-text presentations: texts of declared properties and the counted start and
// end.
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDPresentation.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <iterator>

// This file's own names, apart from those of the other test files built with it.
namespace itemidpresentationtests {

namespace {

using namespace Bo_ns;

// An object value that is no block value.
class TPlainObject : public IVAQClass {
public:
    static constexpr TVAQClassID ClassID{0x5A1E0101, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    TPlainObject() : IVAQClass(&ClassID) {}
};

// A declaring object with a reference, a provider and a plain object, each shown through both
// presentations.
class TRouting : public TVAQPropertyManager {
public:
    TRouting(IItemRegister* Items, const TObjectIDSchema* Scheme, IVAQItemIDDef* Definition)
        : TVAQPropertyManager(nullptr), Source(nullptr, Items, nullptr, Definition), OwnID(5, Items, Scheme) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropObject(u"Source", &Source, taccReadWrite, ReferenceTextPresentation()),
            PropObject(u"SourceProvider", &Source, taccReadWrite, ProviderTextPresentation()),
            PropObject(u"OwnID", &OwnID, taccReadWrite, ProviderTextPresentation()),
            PropObject(u"OwnIDReference", &OwnID, taccReadWrite, ReferenceTextPresentation()),
            PropObject(u"Plain", &Plain, taccReadWrite, ProviderTextPresentation()),
            PropObject(u"PlainReference", &Plain, taccReadWrite, ReferenceTextPresentation()),
        };
        AddProperties(Props);
    }

    TItemID Source;
    TItemIDProvider OwnID;
    TPlainObject Plain;
};

class ItemIDPresentation : public ::testing::Test {
protected:
    void SetUp() override {
        InitPropertyInfo();
        InitItemIDPresentations();
        Items.SetNoIDCheck(false);
    }
    void TearDown() override {
        DeinitItemIDPresentations();
        DeinitPropertyInfo();
    }

    TObjectIDSchema Scheme{u"Dev", 7, 1, 250, 0, u"(None)", 0xFFFF, iamKeep, &ByteIDConverter(), nullptr};
    TNoFilter AnyFilter;
    TVAQItemIDDef Definition{&Scheme, &AnyFilter, 0, nullptr};
    TItemRegister Items{nullptr, 2};
};

TEST_F(ItemIDPresentation, DeclaredPropertiesShowProviderAndReferenceTexts) {
    TRouting Routing(&Items, &Scheme, &Definition);
    struct Case {
        uint32_t Source; // number of the reference; 0 is the scheme's default
        const char16_t* SourceText;
        const char16_t* SourceProviderText;
    };
    const Case Cases[] = {
        {0, u"", u"(invalid)"},
        {5, u"Dev.5 (generic)", u"Dev.5 (generic)"},
        {17, u"(invalid)", u"(invalid)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Source);
        Routing.Source.SetValueNotify(C.Source);
        EXPECT_EQ(Routing.GetPropText(u"Source", nullptr, u"default"), C.SourceText);
        EXPECT_EQ(Routing.GetPropText(u"SourceProvider", nullptr, u"default"), C.SourceProviderText)
            << "a reference is a block value too";
        EXPECT_EQ(Routing.GetPropText(u"OwnID", nullptr, u"default"), u"(0x00000005) Dev.5 (generic)");
        EXPECT_EQ(Routing.GetPropText(u"OwnIDReference", nullptr, u"default"), u"") << "a provider is no reference";
        EXPECT_EQ(Routing.GetPropText(u"Plain", nullptr, u"default"), u"ProviderObjectText:Unknown");
        EXPECT_EQ(Routing.GetPropText(u"PlainReference", nullptr, u"default"), u"");
    }

    // The text follows the provider's number.
    Routing.OwnID.ChangeID(9);
    EXPECT_EQ(Routing.GetPropText(u"OwnID", nullptr, u"default"), u"(0x00000009) Dev.9 (generic)");
}

TEST_F(ItemIDPresentation, OnlyObjectValuesAreFormatted) {
    struct Case {
        const char* What;
        const tpres* Presentation;
        TVAQPropertyData Value;
        const char16_t* Expected;
    };
    const Case Cases[] = {
        {"provider text of no object", ProviderTextPresentation(), TVAQPropertyData(static_cast<IVAQClass*>(nullptr)),
         u"ProviderObjectText:Unknown"},
        {"reference text of no object", ReferenceTextPresentation(), TVAQPropertyData(static_cast<IVAQClass*>(nullptr)),
         u""},
        {"provider text of a number", ProviderTextPresentation(), TVAQPropertyData(5), u"kept"},
        {"reference text of a number", ReferenceTextPresentation(), TVAQPropertyData(5u), u"kept"},
        {"reference text of a text", ReferenceTextPresentation(), TVAQPropertyData(u"abc"), u"kept"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        UnicodeString Text = u"kept";
        EXPECT_TRUE(C.Presentation->FormatValue(nullptr, C.Value, Text));
        EXPECT_EQ(Text, C.Expected);
    }
    // Output mode 2 with input taken as it comes.
    for (const tpres* Presentation : {ProviderTextPresentation(), ReferenceTextPresentation()}) {
        EXPECT_EQ(Presentation->GetOutputMode(), 2);
        EXPECT_EQ(Presentation->GetInputMode(), 0);
        EXPECT_TRUE(Presentation->HasObjectFormatter());
        EXPECT_NE(Presentation->GetList(0)[0].AsPointer(), nullptr) << "the formatter is list 0 value 0";
    }
}

// The data layer's start and stop own one count; each further start needs its own end.
TEST(ItemIDPresentationLife, CountedStartAndEndWithTheDataLayer) {
    auto Reset = [] {
        DeinitVAQData();
        SetClassBrokerInitHook(nullptr);
        DestroyClassBroker();
    };
    Reset();
    EXPECT_THROW(ProviderTextPresentation(), Platform::Exception);
    EXPECT_THROW(ReferenceTextPresentation(), Platform::Exception);

    InitVAQData();
    tpres* Provider = ProviderTextPresentation();
    tpres* Reference = ReferenceTextPresentation();
    EXPECT_NE(Provider, Reference);
    InitVAQData(); // started already: counts nothing
    InitItemIDPresentations();
    EXPECT_EQ(ProviderTextPresentation(), Provider) << "a further start builds nothing";

    DeinitVAQData();
    EXPECT_EQ(ProviderTextPresentation(), Provider) << "the further start still holds the parts";
    EXPECT_EQ(ReferenceTextPresentation(), Reference);
    DeinitItemIDPresentations();
    EXPECT_THROW(ProviderTextPresentation(), Platform::Exception);
    DeinitItemIDPresentations(); // an unmatched end does nothing
    EXPECT_THROW(ReferenceTextPresentation(), Platform::Exception);
    Reset();
}

} // namespace

} // namespace itemidpresentationtests
