// Tests of the project-wide data nodes: the documentation data with its tags, the general data node of the project
// tree, user groups and categories (labels, stream forms, ids, copy and search rules).
#include "PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/AuthGroup.h"
#include "VAQPXData/Global/Category.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/ProjectData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace projectdatatests {

namespace {

using namespace pxtest;

std::string TextOf(const std::vector<uint8_t>& Bytes) {
    return UnicodeString(std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2)).ToUtf8();
}

TDocuData& DocuOf(TPXProject& Root) {
    return *dynamic_cast<TDocuData*>(Root.GetDocuData());
}

// ---- documentation data

class DocuData : public PXRootTest {};

TEST_F(DocuData, ALoadedProjectLosesTheTagsOfPathThreeOnly) {
    TPXProject Root(nullptr, 2, nullptr);
    IObjectTagManager* Tags = DocuOf(Root).GetTagManager();
    ASSERT_NE(Tags, nullptr);
    EXPECT_EQ(Root.GetTagManager(), Tags);
    TCat Loose(nullptr, 3); // its path is the one id 3
    TCat Kept(&Root, 40);
    ASSERT_NE(Tags->AddTag(&Loose), nullptr);
    ASSERT_NE(Tags->AddTag(&Kept), nullptr);
    ASSERT_EQ(Tags->GetTags()->Size(), 2u);
    const std::vector<uint8_t> Bytes = WriteRoot(Root);
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy.GetTagManager()->GetTags()->Size(), 1u);
    // Written in values-only mode the documentation data carries no tags.
    const std::string ValuesOnly = TextOf(WriteObject<TXMLFilter>(DocuOf(Root), bffValuesOnly));
    EXPECT_EQ(ValuesOnly.find("TagManager"), std::string::npos) << ValuesOnly;
    const std::string Full = TextOf(WriteObject<TXMLFilter>(DocuOf(Root)));
    EXPECT_NE(Full.find("TagManager"), std::string::npos) << Full;
    TObjectsList Search;
    EXPECT_FALSE(DocuOf(Root).ListSearchProps(Search));
    EXPECT_EQ(Search.size(), 0u);
}

// ---- general data

class GeneralData : public PXRootTest {};

TEST_F(GeneralData, ShowsTheProjectsDocumentationFontsAndPalettesByKindAndHasNoChildrenByCount) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* General = dynamic_cast<TGeneralData*>(Root.GetGeneralData());
    ASSERT_NE(General, nullptr);
    EXPECT_EQ(Root.GetTreeChild(0), static_cast<IBlockObject*>(General));
    EXPECT_EQ(General->GetTreeChildCount(), 0u);
    EXPECT_EQ(General->GetTreeChild(0), static_cast<IBlockObject*>(&DocuOf(Root)));
    EXPECT_EQ(General->GetTreeChild(1), Root.GetGlobalDataIntf()->GetFonts()->GetBlockObjectIntf2());
    IColorPalettes* Palettes = Root.GetGlobalDataIntf()->GetColorPalettes();
    EXPECT_EQ(General->GetTreeChild(2), Palettes != nullptr ? dynamic_cast<IBlockObject*>(Palettes) : nullptr);
    EXPECT_EQ(General->GetTreeChild(3), nullptr);
    EXPECT_EQ(General->GetName(), u"General");
    EXPECT_EQ(UnicodeString(General->GetElemName()), u"General");
    TObjectsList Search;
    EXPECT_FALSE(General->ListSearchProps(Search));
    EXPECT_EQ(Search.size(), 0u);
    // A project round trip adds nothing under "General". Neither side keeps the edit steps of its
    // making, whose wall-clock times would reach the diary entry that saving writes.
    Root.GetUndoManager()->DeleteHistory();
    const std::vector<uint8_t> Bytes = WriteRoot(Root);
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    Copy.GetUndoManager()->DeleteHistory();
    EXPECT_EQ(WriteRoot(Copy), Bytes);
    auto* CopyGeneral = dynamic_cast<TGeneralData*>(Copy.GetGeneralData());
    EXPECT_EQ(CopyGeneral->GetChildList() != nullptr ? CopyGeneral->GetChildList()->size() : 0u, 0u);
    EXPECT_EQ(CopyGeneral->GetTreeChild(0), static_cast<IBlockObject*>(&DocuOf(Copy)));
}

// ---- user groups

class UserGroup : public PXRootTest {};

TEST_F(UserGroup, LabelIsShownAsItIsAndHasLabelFollowsIt) {
    TPXProject Root(nullptr, 2, nullptr);
    TAuthGroup Group(&Root);
    EXPECT_EQ(Group.GetLabel(), u"");
    EXPECT_FALSE(Group.HasLabel());
    EXPECT_EQ(Group.GetTypeTag(), u"User Group");
    Group.SetPropValue(u"Label", UnicodeString(u"Ops"));
    EXPECT_TRUE(Group.HasLabel());
    EXPECT_EQ(Group.GetLabel(), u"Ops");
    ASSERT_NE(Group.GetItemIDProvider(), nullptr);
    EXPECT_EQ(Group.AsItemIDProviding()->GetItemIDProvider(), Group.GetItemIDProvider());
    EXPECT_EQ(Group.GetItemIDProvider()->GetSchema(), AuthGroupSchema());
}

template <class TFilter>
void ExpectGroupRoundTrip() {
    TPXProject Root(nullptr, 2, nullptr);
    TAuthGroup Group(&Root);
    Group.SetPropValue(u"Label", UnicodeString(u"Engineers"));
    Group.SetID(5, sidQuiet);
    const std::vector<uint8_t> First = WriteObject<TFilter>(Group);
    TAuthGroup Copy(&Root);
    Copy.SetID(6, sidQuiet);
    ASSERT_LT(ReadObject<TFilter>(Copy, First), bfrFirstError);
    EXPECT_EQ(Copy.GetLabel(), u"Engineers");
    Copy.SetID(5, sidQuiet);
    EXPECT_EQ(WriteObject<TFilter>(Copy), First);
}

TEST_F(UserGroup, StreamsTheLabelAloneAndRoundTripsInEveryFormat) {
    TPXProject Root(nullptr, 2, nullptr);
    TAuthGroup Group(&Root);
    Group.SetPropValue(u"Label", UnicodeString(u"Ops"));
    const std::string Text = TextOf(WriteObject<TXMLFilter>(Group));
    EXPECT_NE(Text.find("<ObjectLabel"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("<Values"), std::string::npos) << Text;
    ExpectGroupRoundTrip<TBinaryFilter32>();
    ExpectGroupRoundTrip<TXMLFilter>();
    ExpectGroupRoundTrip<TJSONFilter>();
}

TEST_F(UserGroup, AnAddedGroupDrawsAnIDAndItsDeletionReleasesTheReferences) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec Groups(FindPXClassID("TAuthGroup"), &Root, 30, u"AuthGroup", 0);
    auto* First = dynamic_cast<TAuthGroup*>(Groups.Add(InvalidIndex));
    auto* Second = dynamic_cast<TAuthGroup*>(Groups.Add(InvalidIndex));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    IItemIDProvider* Provider = First->GetItemIDProvider();
    EXPECT_TRUE(Provider->GetStateFlags().test(ipsRegistered));
    EXPECT_NE(First->GetID(), Second->GetID());
    EXPECT_LE(Second->GetID(), 7u);
    Groups.Delete(First);
    EXPECT_EQ(Groups.Size(), 1u);
}

TEST_F(UserGroup, TheDataTypesShowAnyoneForNone) {
    for (const char16_t* Name : {u"PX5_AUTH", u"PX5_AUTHBITS"}) {
        SCOPED_TRACE(UnicodeString(Name).ToUtf8());
        const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(UnicodeString(Name));
        ASSERT_NE(Def, nullptr);
        const auto* ItemDef = dynamic_cast<const IVAQItemIDDef*>(Def);
        ASSERT_NE(ItemDef, nullptr);
        ASSERT_NE(ItemDef->GetSchema(), nullptr);
        EXPECT_EQ(ItemDef->GetSchema(), AuthGroupSchema());
        const TObjectIDSchema* Schema = ItemDef->GetSchema();
        ASSERT_NE(Schema->TextGetter, nullptr);
        EXPECT_EQ(Schema->TextGetter->GetText(Schema->DefaultID, nullptr, nullptr), u"Anyone");
    }
}

// ---- categories

const char* const CategoryMaster = "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>";
const char* const CategoryClasses = "<HARDWARE><XMLCLASS classname=\"CLASS_PX5_CATEGORY\"><SUBBLOCK ID=\"1\">"
                                    "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"
                                    "<PROPERTY name=\"Colour\" type=\"UINT\" Value=\"3\"/>"
                                    "</SUBBLOCK></XMLCLASS></HARDWARE>";

// The port that hands the test's class registry to the XML-defined objects.
class TCategoryPort : public TFakeHWDB {
public:
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override {
        return GetProcessHWDBPort()->GetXMLClassRegistry();
    }
};

class Category : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        // The label string is the type of the class's "Label".
        TVAQClassBroker& Broker = *GetClassBroker();
        if (!Broker.IsRegistered(&ClassID_TBVarString2))
            Broker.Register(&ClassID_TBVarString2, &TBVarString2::Create, TBVarString2::ClassName,
                            &TBVarString2::TypeHook);
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", CategoryMaster}, {"classes.xml", CategoryClasses}}));
        SetHWDBPort(&Port);
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        PXRootTest::TearDown();
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TCategoryPort Port;
};

TEST_F(Category, TheLabelObjectIsTheLabelProperty) {
    TPXProject Root(nullptr, 2, nullptr);
    TCategory Cat(&Root);
    ASSERT_TRUE(Cat.HasProperty(u"Label"));
    EXPECT_EQ(Cat.GetTypeTag(), u"Cat");
    EXPECT_TRUE(Cat.SetLabel(u"Drums"));
    EXPECT_EQ(Cat.GetPropText(u"Label", nullptr, u""), u"Drums");
    Cat.SetPropValue(u"Label", UnicodeString(u"Vocals"));
    EXPECT_EQ(Cat.GetLabel(), u"Vocals");
    EXPECT_EQ(Cat.GetLabelObject()->GetText(), u"Vocals");
    EXPECT_EQ(Cat.GetItemIDProvider()->GetSchema(), CategorySchema());
}

TEST_F(Category, CopiesOnlyTheLabelAndOnlyFromACategory) {
    TPXProject Root(nullptr, 2, nullptr);
    TCategory Source(&Root);
    Source.SetPropValue(u"Label", UnicodeString(u"Drums"));
    Source.SetPropValue(u"Colour", uint32_t{9});
    TCategory Target(&Root);
    EXPECT_EQ(Target.CopyPropertiesFrom(&Source), 1);
    EXPECT_EQ(Target.GetLabel(), u"Drums");
    EXPECT_EQ(Target.GetPropValue<uint32_t>(u"Colour"), 3u);
    TCat Other(&Root, 50);
    Other.SetLabel(u"Other");
    EXPECT_EQ(Target.CopyPropertiesFrom(&Other), 0);
    EXPECT_EQ(Target.GetLabel(), u"Drums");
}

TEST_F(Category, SearchesTheLabelOnly) {
    TPXProject Root(nullptr, 2, nullptr);
    TCategory Cat(&Root);
    TObjectsList List;
    EXPECT_TRUE(Cat.ListSearchProps(List));
    std::vector<std::u16string> Names;
    for (const TListObject& Entry : List)
        Names.push_back(Entry.GetName());
    EXPECT_EQ(Names, std::vector<std::u16string>{u"Label"});
}

template <class TFilter>
void ExpectCategoryRoundTrip() {
    TPXProject Root(nullptr, 2, nullptr);
    TCategory Cat(&Root);
    Cat.SetPropValue(u"Label", UnicodeString(u"Strings"));
    Cat.SetPropValue(u"Colour", uint32_t{12});
    const std::vector<uint8_t> First = WriteObject<TFilter>(Cat);
    TCategory Copy(&Root);
    ASSERT_LT(ReadObject<TFilter>(Copy, First), bfrFirstError);
    EXPECT_EQ(Copy.GetLabel(), u"Strings");
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"Colour"), 12u);
    EXPECT_EQ(WriteObject<TFilter>(Copy), First);
}

TEST_F(Category, RoundTripsInEveryFormat) {
    ExpectCategoryRoundTrip<TBinaryFilter32>();
    ExpectCategoryRoundTrip<TXMLFilter>();
    ExpectCategoryRoundTrip<TJSONFilter>();
}

TEST_F(Category, AnAddedCategoryDrawsAnIDAndTheGlobalListKeepsIt) {
    TPXProject Root(nullptr, 2, nullptr);
    IBOBaseVector* Categories = Root.GetGlobalDataIntf()->GetCategories();
    auto* First = dynamic_cast<TCategory*>(Categories->Add(InvalidIndex));
    auto* Second = dynamic_cast<TCategory*>(Categories->Add(InvalidIndex));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_NE(First->GetID(), Second->GetID());
    EXPECT_TRUE(First->GetItemIDProvider()->GetStateFlags().test(ipsRegistered));
    First->SetLabel(u"Drums");
    const std::vector<uint8_t> Bytes = WriteRoot(Root);
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    IBOBaseVector* Read = Copy.GetGlobalDataIntf()->GetCategories();
    ASSERT_EQ(Read->Size(), 2u);
    auto* ReadFirst = dynamic_cast<TCategory*>(Read->GetByIndex(0));
    ASSERT_NE(ReadFirst, nullptr);
    EXPECT_EQ(ReadFirst->GetLabel(), u"Drums");
    Categories->Delete(First);
    EXPECT_EQ(Categories->Size(), 1u);
}

} // namespace

} // namespace projectdatatests
