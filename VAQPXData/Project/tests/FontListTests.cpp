// Tests of the project's fonts: the built-in set and its hashes, the repair of a font list (duplicates, swapped and
// misplaced fonts, the user-font limit), references that follow a moved font, the sorter and the import.
#include "PXRootTestSupport.h"

#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/FontInfo.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace fontlisttests {

namespace {

using namespace pxtest;

const char* const FontMaster = "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>";
const char* const FontClasses =
    "<HARDWARE><XMLCLASS classname=\"CLASS_PX5_FONT\"><SUBBLOCK ID=\"1\" name=\"Font\">"
    "<PROPERTY name=\"Points\" type=\"UINT\" Value=\"10\"/>"
    "<PROPERTY name=\"Flags\" type=\"UINT\" Value=\"1\"/>"
    "<PROPERTY name=\"Intention\" type=\"UINT\" Value=\"0\"/></SUBBLOCK>"
    "<SUBBLOCK ID=\"2\" name=\"__fontoptions\">"
    "<PROPERTY name=\"fontbold\" type=\"UINT\" Value=\"0\"/>"
    "<PROPERTY name=\"fontitalic\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS></HARDWARE>";

// The process port for the XML classes of the sandbox, the rest from the fake.
class TFontPort : public TFakeHWDB {
public:
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override {
        return GetProcessHWDBPort()->GetXMLClassRegistry();
    }
};

// An object of the project that refers to a font.
class TFontUser : public TPXObject {
public:
    explicit TFontUser(IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Font", ttyp(UnicodeString(u"PX5_FONT"), this, this))};
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
    IItemIDRefBase* Ref() {
        TVAQPropertyData Value;
        if (!GetPropData(u"Font", Value) || Value.AsObject() == nullptr)
            return nullptr;
        return dynamic_cast<IItemIDRefBase*>(Value.AsObject());
    }
    void Use(uint32_t ID) {
        if (IItemIDRefBase* R = Ref())
            R->SetValue(ID, true);
    }
    uint32_t Used() {
        IItemIDRefBase* R = Ref();
        return R != nullptr ? R->GetValue() : 0xFFFFFFFF;
    }
};

class FontList : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", FontMaster}, {"classes.xml", FontClasses}}));
        SetHWDBPort(&Port);
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Fonts = dynamic_cast<TPXObjectVec*>(Root->GetGlobalDataObject()->GetFonts());
        ASSERT_NE(Fonts, nullptr);
    }
    void TearDown() override {
        Users.clear();
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        PXRootTest::TearDown();
    }
    TFontInfo* Font(uint32_t ID) { return dynamic_cast<TFontInfo*>(Fonts->GetByID(ID)); }
    // A font at the id with the values.
    TFontInfo* Put(uint32_t ID, uint32_t Points, const char16_t* Label, uint32_t Flags = 1) {
        auto* Made = new TFontInfo(Fonts);
        Fonts->InsertElem(InvalidIndex, Made, false);
        Made->SetID(ID, sidQuiet);
        Made->GetProvider()->Register();
        Made->SetPropValue(u"Points", Points);
        Made->SetPropValue(u"Type", UnicodeString(u"Arial"));
        Made->SetPropValue(u"fontbold", 0u);
        Made->SetPropValue(u"fontitalic", 0u);
        Made->SetPropValue(u"Flags", Flags);
        Made->SetPropValue(u"Label", UnicodeString(Label));
        return Made;
    }
    TFontUser& User(uint32_t ID) {
        Users.push_back(std::make_unique<TFontUser>(Root.get()));
        Users.back()->Use(ID);
        return *Users.back();
    }
    void ExpectDistinctIDs() {
        std::set<uint32_t> IDs;
        for (uint32_t Index = 0; Index < Fonts->Size(); ++Index)
            EXPECT_TRUE(IDs.insert(Fonts->GetByIndex(Index)->GetID()).second) << Fonts->GetByIndex(Index)->GetID();
    }
    void ExpectBuiltIns() {
        for (const TBuiltInFont& Row : BuiltInFonts()) {
            TFontInfo* F = Font(Row.ID);
            ASSERT_NE(F, nullptr) << Row.ID;
            EXPECT_EQ(F->GetPropText(u"Label", nullptr, u""), Row.Label);
            EXPECT_EQ(F->GetPropValue<uint32_t>(u"Points"), BuiltInFontPoints(Row));
        }
        ExpectDistinctIDs();
    }

    TFontPort Port;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TPXProject> Root;
    TPXObjectVec* Fonts = nullptr;
    std::vector<std::unique_ptr<TFontUser>> Users;
};

TEST(FontTable, HashesAndPointsOfTheBuiltInSet) {
    const uint32_t Hashes[] = {0x02E707D3, 0xE5FAA144, 0x8F0D5149, 0x3EF09CD4, 0xD9ED3A43, 0x14640A0A, 0xDB333D64,
                               0x3D9B66EE, 0xD7CCC3C6, 0xBD3B33CB, 0xEBDB58C1, 0x3AF96F87, 0x335F743C};
    const uint32_t Points[] = {6, 7, 9, 10, 11, 14, 21, 30, 7, 9, 11, 60, 90};
    ASSERT_EQ(BuiltInFonts().size(), 13u);
    for (const TBuiltInFont& Row : BuiltInFonts()) {
        EXPECT_EQ(BuiltInFontPoints(Row), Points[Row.ID - 1]) << Row.ID;
        EXPECT_EQ(MakeFontHash(BuiltInFontPoints(Row), Row.Face, Row.Bold, Row.Italic, Row.Flags), Hashes[Row.ID - 1])
            << Row.ID;
    }
}

TEST_F(FontList, ANewProjectHasTheBuiltInFonts) {
    EXPECT_EQ(Fonts->Size(), 13u);
    ExpectBuiltIns();
    Fonts->DeleteAll();
    InitFontList(Fonts, 100);
    EXPECT_EQ(Fonts->Size(), 13u);
    ExpectBuiltIns();
    EXPECT_EQ(Font(4)->GetFontHash(), 0x3EF09CD4u);
    // The rest of the model reaches a font of the list through its interface.
    auto* AsFont = dynamic_cast<IFontInfo*>(Fonts->GetByIndex(3));
    ASSERT_NE(AsFont, nullptr);
    EXPECT_EQ(AsFont->GetFontHash(), 0x3EF09CD4u);
    EXPECT_EQ(AsFont->GetFontObject(), static_cast<IPXObject*>(Font(4)));
    EXPECT_EQ(AsFont->GetFontIDProviding()->GetItemIDProvider(), Font(4)->GetProvider());
}

TEST_F(FontList, ABuiltInFontKeepsItsObjectAndGetsItsLabel) {
    TFontInfo* Four = Font(4);
    Four->SetPropValue(u"Label", UnicodeString(u"Big"));
    InitFontList(Fonts, 100);
    EXPECT_EQ(Font(4), Four);
    EXPECT_EQ(Four->GetPropText(u"Label", nullptr, u""), u"TFT 10Pt");
}

TEST_F(FontList, EqualUserFontsAreMergedIntoTheFirst) {
    vaqtest::TLogCapture Log(0x2003);
    TFontInfo* First = Put(30, 40, u"Forty");
    Put(31, 40, u"Copy");
    TFontUser& Users31 = User(31);
    InitFontList(Fonts, 100);
    EXPECT_EQ(Font(31), nullptr);
    EXPECT_EQ(Font(30), First);
    const auto Lines = Log.With(u"Equal fonts found");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"Font-A: Forty; Font-B: Copy"), std::u16string::npos);
    EXPECT_EQ(Users31.Used(), 30u);
    ExpectBuiltIns();
}

TEST_F(FontList, SwappedBuiltInFontsReturnToTheirIDsWithTheirReferences) {
    TFontInfo* Six = Font(1);
    TFontInfo* Seven = Font(2);
    Six->SetID(99, sidQuiet);
    Seven->SetID(1, sidQuiet);
    Six->SetID(2, sidQuiet);
    TFontUser& ShowsSeven = User(1);
    InitFontList(Fonts, 100);
    EXPECT_EQ(Font(1), Six);
    EXPECT_EQ(Font(2), Seven);
    EXPECT_EQ(ShowsSeven.Used(), 2u);
    ExpectBuiltIns();
}

TEST_F(FontList, AUserFontInTheBuiltInRangeMovesOrGoes) {
    struct TCase {
        uint32_t Max;
        bool Kept;
    };
    // 0 stands for a missing limit: the capacity of the font ids.
    for (const TCase& Case : {TCase{100, true}, TCase{10, false}, TCase{0, true}}) {
        Fonts->DeleteAll();
        TFontInfo* Mine = Put(5, 44, u"Mine");
        TFontUser& Uses = User(5);
        InitFontList(Fonts, Case.Max);
        ExpectBuiltIns();
        if (Case.Kept) {
            EXPECT_EQ(Font(20), Mine) << Case.Max;
            EXPECT_EQ(Uses.Used(), 20u) << Case.Max;
        } else {
            EXPECT_EQ(Font(20), nullptr) << Case.Max;
        }
        EXPECT_EQ(Fonts->Size(), Case.Kept ? 14u : 13u);
    }
}

TEST_F(FontList, AFontAtTheIDOfAWaitingBuiltInFontMakesRoom) {
    // Id 1 holds built-in font 3, id 3 a user font: built-in 3 waits at a temporary id while the user font sits at 3.
    Fonts->DeleteAll();
    TFontInfo* Nine = Put(1, 9, u"x");
    TFontInfo* Mine = Put(3, 44, u"Mine");
    InitFontList(Fonts, 100);
    ExpectBuiltIns();
    EXPECT_EQ(Font(3), Nine);
    EXPECT_EQ(Font(20), Mine);
}

TEST_F(FontList, BadListsEndWithDistinctIDs) {
    Fonts->DeleteAll();
    Put(0, 12, u"Zero");
    Put(251, 13, u"High");
    Put(240, 15, u"Temp");
    Put(237, 14, u"Temp2");
    Put(2, 0x7FFFFFFF, u"Huge");
    for (uint32_t Index = 0; Index < 1000; ++Index)
        Put(300 + Index, 77, u"Same");
    InitFontList(Fonts, 100);
    ExpectBuiltIns();
    // The 14-point font is built-in font 6; the thousand equal fonts are one.
    EXPECT_EQ(Fonts->Size(), 13u + 5u);
}

TEST_F(FontList, SorterOrdersBySize) {
    TFontInfo* Big = Put(20, 10, u"Ten");
    TFontInfo* Small = Put(30, 9, u"Nine");
    TObjectIDSortFont Sorter;
    EXPECT_EQ(Sorter.Compare(Small->GetItemIDProvider(), Big->GetItemIDProvider(), nullptr), -1);
    EXPECT_EQ(Sorter.Compare(Big->GetItemIDProvider(), Small->GetItemIDProvider(), nullptr), 1);
}

TEST_F(FontList, CopyAndSearch) {
    TFontInfo* From = Put(20, 33, u"Source");
    From->SetPropValue(u"fontbold", 1u);
    From->SetPropValue(u"Intention", 1u);
    TFontInfo* To = Put(21, 8, u"Target");
    EXPECT_GT(To->CopyPropertiesFrom(From), 0);
    EXPECT_EQ(To->GetFontHash(), From->GetFontHash());
    EXPECT_EQ(To->GetPropText(u"Label", nullptr, u""), u"Source");
    EXPECT_EQ(To->GetPropValue<uint32_t>(u"Intention"), 0u);
    TObjectsList Names;
    To->ListSearchProps(Names);
    ASSERT_EQ(Names.size(), 1u);
    EXPECT_EQ(Names[0].GetName(), u"Label");
}

// A mapping that answers actions from a table by key and records the results.
class TRecordingMapping : public IImportMapping {
public:
    bool Query(int32_t Kind, uint32_t Key, int32_t& Action) override {
        EXPECT_EQ(Kind, ImportKindFont);
        auto It = Actions.find(Key);
        if (It == Actions.end())
            return false;
        Action = It->second;
        return true;
    }
    int32_t Mode() override { return Changing; }
    void Result(int32_t, uint32_t Key, int32_t Action, IPXObject* Target) override {
        Results.push_back({Key, Action, Target});
    }
    struct TResult {
        uint32_t Key;
        int32_t Action;
        IPXObject* Target;
    };
    std::map<uint32_t, int32_t> Actions;
    int32_t Changing = 1;
    std::vector<TResult> Results;
};

TEST_F(FontList, ImportMatchesAddsAndStopsAtTheLimit) {
    TPXProject Other(nullptr, 2, nullptr);
    auto* Source = dynamic_cast<TPXObjectVec*>(Other.GetGlobalDataObject()->GetFonts());
    auto* Extra = new TFontInfo(Source);
    Source->InsertElem(InvalidIndex, Extra, false);
    Extra->SetID(20, sidQuiet);
    Extra->SetPropValue(u"Points", 55u);
    auto* Extra2 = new TFontInfo(Source);
    Source->InsertElem(InvalidIndex, Extra2, false);
    Extra2->SetID(21, sidQuiet);
    Extra2->SetPropValue(u"Points", 56u);

    TRecordingMapping Mapping;
    Mapping.Actions = {{4, 3}, {20, 3}, {21, 3}, {5, 4}, {22, 4}};
    Passes.Calls.clear();
    ImportFontList(Fonts, Source, &Mapping, 14);
    ASSERT_EQ(Mapping.Results.size(), 4u);
    EXPECT_EQ(Mapping.Results[0].Target, static_cast<IPXObject*>(Font(4)));
    EXPECT_EQ(Mapping.Results[0].Action, 3);
    EXPECT_EQ(Mapping.Results[1].Action, 4);
    EXPECT_EQ(Mapping.Results[1].Target, static_cast<IPXObject*>(Font(5)));
    EXPECT_EQ(Mapping.Results[2].Action, 2);
    ASSERT_NE(Mapping.Results[2].Target, nullptr);
    EXPECT_EQ(dynamic_cast<TFontInfo*>(Mapping.Results[2].Target)->GetPropValue<uint32_t>(u"Points"), 55u);
    // The second addition passes the limit of 14 fonts.
    EXPECT_EQ(Mapping.Results[3].Action, 0);
    EXPECT_EQ(Mapping.Results[3].Target, nullptr);
    EXPECT_EQ(Fonts->Size(), 14u);
    EXPECT_EQ(Passes.Calls.back(), u"references Fonts");
}

TEST_F(FontList, WithoutTheFontClassTheListIsKept) {
    // The fake port has no classes: fonts have no contents, and only missing built-in ids are made.
    SetHWDBPort(&HWDB);
    TPXProject Bare(nullptr, 2, nullptr);
    auto* List = dynamic_cast<TPXObjectVec*>(Bare.GetGlobalDataObject()->GetFonts());
    ASSERT_EQ(List->Size(), 13u);
    List->Delete(3);
    InitFontList(List, 0);
    InitFontList(List, 0);
    EXPECT_EQ(List->Size(), 13u);
    SetHWDBPort(&Port);
}

} // namespace

} // namespace fontlisttests
