// Tests of the XML-defined project objects against classes imported from test definitions: class selection, block
// flags and element names, the initial value of the broker's form, conditions, search names, the rebuild after a
// change of the hardware database, object-typed properties and bad input.
#include "PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace pxxmlobjecttests {

namespace {

using namespace pxtest;

const char* const Master = "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>";

// 10,000 searchable names.
std::string ManyNames() {
    std::string Names;
    for (int Index = 0; Index < 10000; ++Index)
        Names += (Index == 0 ? "N" : ",N") + std::to_string(Index);
    return Names;
}

std::string Classes(bool WithExtra) {
    return std::string("<HARDWARE>"
                       "<XMLCLASS classname=\"TEST_A\" BlockFilterFlags=\"0x40\" Searchable=\"A,B\">"
                       "<SUBBLOCK ID=\"1\">"
                       "<PROPERTY name=\"Mode\" type=\"UINT\" Value=\"0\"/>"
                       "<PROPERTY name=\"A\" type=\"UINT\" Value=\"0\"/>"
                       "<PROPERTY name=\"B\" type=\"UINT\" Value=\"0\"/>"
                       "<PROPERTY name=\"Label\" type=\"UINT\" Value=\"0\"/>"
                       "<PROPERTY name=\"Cond\" type=\"UINT\" Value=\"0\" Condition=\"$MODE EQ 1\"/>") +
           (WithExtra ? "<PROPERTY name=\"Extra\" type=\"UINT\" Value=\"9\"/>" : "") +
           "</SUBBLOCK></XMLCLASS>"
           "<XMLCLASS classname=\"TEST_COMMAS\" Searchable=\",,\"><SUBBLOCK ID=\"1\">"
           "<PROPERTY name=\"Mode\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS>"
           "<XMLCLASS classname=\"TEST_MANY\" Searchable=\"" +
           ManyNames() +
           "\"><SUBBLOCK ID=\"1\"><PROPERTY name=\"Mode\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS>"
           "<XMLCLASS classname=\"TEST_B\">"
           "<SUBBLOCK ID=\"2\" name=\"Other\"><PROPERTY name=\"Level\" type=\"UINT\" Value=\"4\"/>"
           "<PROPERTY name=\"LABEL\" type=\"UINT\" Value=\"0\"/>"
           "<PROPERTY name=\"Title\" type=\"PX_GLABEL_NAME\" Value=\"\"/></SUBBLOCK>"
           "</XMLCLASS></HARDWARE>";
}

// The process port for classes and expressions; the excluded search names of the test.
class TClassPort : public TFakeHWDB {
public:
    UnicodeString GetTextSetting(std::u16string_view Name) override {
        ++TextFetches;
        return TFakeHWDB::GetTextSetting(Name);
    }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override {
        return GetProcessHWDBPort()->GetXMLClassRegistry();
    }
    bool Evaluate(std::u16string_view Expression, IPXObject* Context, int32_t& Value) override {
        auto It = Answers.find(std::u16string(Expression));
        if (It != Answers.end()) {
            Value = It->second;
            return true;
        }
        return GetProcessHWDBPort()->Evaluate(Expression, Context, Value);
    }
    std::map<std::u16string, int32_t> Answers;
    std::atomic<int> TextFetches{0};
};

bool ReadInto(IPXObject& Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    return Object.ReadFromStream(&Stream, nullptr) < bfrFirstError;
}

class TEngine : public IPXExpressionEngine {
public:
    void RunExpression(const UnicodeString& Expression, IPXXMLDefinedOwner*) override { Runs.push_back(Expression); }
    std::vector<UnicodeString> Runs;
};

class PXXMLObject : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Log = std::make_unique<vaqtest::TLogCapture>(0x2006);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", Master}, {"classes.xml", Classes(false)}}));
        SetHWDBPort(&Port);
        ResetSearchExclusionForTesting();
    }
    void TearDown() override {
        SetXMLExpressionEngine(nullptr);
        ResetSearchExclusionForTesting();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        Log.reset();
        PXRootTest::TearDown();
    }
    // An object made by the broker with the parameters [type of the key, initial value...].
    std::unique_ptr<TPXXMLObject> Make(const char16_t* Key, const std::vector<TVAQPropertyData>& More = {}) {
        Types.push_back(std::make_unique<TVAQXMLObjectDef>(&ClassID_TPXXMLObject, Key));
        std::vector<TVAQPropertyData> Params{
            TVAQPropertyData(static_cast<void*>(static_cast<Bo_ns::TBaseVAQDataTypeDef*>(Types.back().get())))};
        Params.insert(Params.end(), More.begin(), More.end());
        TVAQClassInfo* Info = new TVAQClassInfo(&ClassID_TPXXMLObject,
                                                TVAQVarParam(Params.data(), static_cast<uint8_t>(Params.size())), 0);
        IVAQClass* Made = GetClassBroker()->Create(&ClassID_TPXXMLObject, nullptr, Info, 0);
        return std::unique_ptr<TPXXMLObject>(dynamic_cast<TPXXMLObject*>(Made));
    }
    static std::vector<std::string> Names(TObjectsList& List) {
        std::vector<std::string> Out;
        for (const auto& Entry : List)
            Out.push_back(Entry.GetName().ToUtf8());
        return Out;
    }

    TClassPort Port;
    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::vector<std::unique_ptr<TVAQXMLObjectDef>> Types;
};

TEST_F(PXXMLObject, SelectsTheClassWithItsFlagsElementNameAndLabel) {
    TPXXMLObject Named(nullptr, 3, u"test_a", false, TPXXMLObject::ClassKeyElemNameFlag);
    ASSERT_NE(Named.GetXMLClassDef(), nullptr);
    EXPECT_EQ(*Named.GetIOParamPtr(), 0x40u);
    EXPECT_EQ(UnicodeString(Named.GetElemName()), u"test_a");
    EXPECT_EQ(Named.GetXMLClassLabel(), u"TEST_A");
    EXPECT_TRUE(Named.HasProperty(u"A"));

    TPXXMLObject Plain(nullptr, 4, u"TEST_B", false, 0);
    const TPXObject Base(nullptr, 4, false, 0);
    EXPECT_EQ(Plain.GetElemName(), const_cast<TPXObject&>(Base).GetElemName());
    EXPECT_EQ(Plain.GetItemRegister(), nullptr); // no project

    const size_t Before = Log->With(u"No XML class definition for 'NO_SUCH'").size();
    TPXXMLObject Unknown(nullptr, 5, u"No_Such", false, TPXXMLObject::ClassKeyElemNameFlag);
    EXPECT_EQ(Log->With(u"No XML class definition for 'NO_SUCH'").size(), Before + 1);
    EXPECT_EQ(Unknown.GetXMLClassDef(), nullptr);
    EXPECT_FALSE(Unknown.HasProperty(u"A"));
    EXPECT_EQ(*Unknown.GetIOParamPtr(), *Plain.GetIOParamPtr());
    EXPECT_EQ(Unknown.GetXMLClassLabel(), u"NO_SUCH");
    // Its stream holds the class name and the fixed properties only, and reads back.
    const std::vector<uint8_t> Bytes = BytesOf(Unknown);
    TPXXMLObject Again(nullptr, 5, u"No_Such", false, 0);
    ASSERT_TRUE(ReadInto(Again, Bytes));
    EXPECT_EQ(BytesOf(Again), Bytes);
}

TEST_F(PXXMLObject, TheBrokersFormSetsTheInitialValue) {
    TEngine Engine;
    struct TCase {
        std::vector<TVAQPropertyData> More;
        const char16_t* Key;
        uint32_t Mode; // the first property of PROPGROUP_1 afterwards
        size_t EngineRuns;
    };
    Port.Answers[u""] = 6;
    const TCase Cases[] = {
        {{}, u"TEST_A", 0, 0},
        {{TVAQPropertyData(u"3")}, u"TEST_A", 3, 0},
        {{TVAQPropertyData(u"")}, u"TEST_A", 6, 0},
        {{TVAQPropertyData(u"a:b")}, u"TEST_A", 0, 1},
        {{TVAQPropertyData(u"$NO_SUCH_NAME")}, u"TEST_A", 0, 0}, // not evaluable: the default stays
        {{TVAQPropertyData(u"3")}, u"TEST_B", 0, 0},             // no PROPGROUP_1
    };
    SetXMLExpressionEngine(&Engine);
    for (const TCase& Case : Cases) {
        Engine.Runs.clear();
        std::unique_ptr<TPXXMLObject> Object = Make(Case.Key, Case.More);
        ASSERT_NE(Object, nullptr);
        EXPECT_EQ(Object->GetPropValue<uint32_t>(u"MODE"), Case.Key[5] == u'A' ? Case.Mode : 0x7FFFFFFFu);
        EXPECT_EQ(Engine.Runs.size(), Case.EngineRuns);
    }
    EXPECT_EQ(Log->With(u"the initial value '$NO_SUCH_NAME' is not evaluable").size(), 1u);
    // Without an engine an assignment sets nothing and leaves one line.
    SetXMLExpressionEngine(nullptr);
    std::unique_ptr<TPXXMLObject> Object = Make(u"TEST_A", {TVAQPropertyData(u"MODE:=2")});
    EXPECT_EQ(Object->GetPropValue<uint32_t>(u"MODE"), 0u);
    EXPECT_EQ(Log->With(u"no expression engine for the initial value 'MODE:=2'").size(), 1u);
}

// A text property of an XML class is made on the object, takes a text and streams it.
TEST_F(PXXMLObject, TextPropertiesOfTheClassAreMade) {
    TPXXMLObject Object(nullptr, 4, u"TEST_B", false, 0);
    ASSERT_TRUE(Object.HasProperty(u"Title"));
    EXPECT_EQ(Object.GetPropText(u"Title", nullptr, u""), u"");
    Object.SetPropData(u"Title", TVAQPropertyData(UnicodeString(u"Studio 7")));
    EXPECT_EQ(Object.GetPropText(u"Title", nullptr, u""), u"Studio 7");
    TPXXMLObject Copy(nullptr, 4, u"TEST_B", false, 0);
    ASSERT_TRUE(ReadInto(Copy, BytesOf(Object)));
    EXPECT_EQ(Copy.GetPropText(u"Title", nullptr, u""), u"Studio 7");
}

// The broker's form takes [type, value, index]: the index of the declaring property is no block id.
TEST_F(PXXMLObject, TheIndexOfTheBrokersFormIsNoBlockID) {
    for (const char16_t* Index : {u"5", u"0", u"", u"x"}) {
        std::unique_ptr<TPXXMLObject> Object = Make(u"TEST_A", {TVAQPropertyData(u"3"), TVAQPropertyData(Index)});
        ASSERT_NE(Object, nullptr);
        EXPECT_EQ(Object->GetID(), 0u) << UnicodeString(Index).ToUtf8();
        EXPECT_EQ(Object->GetPropValue<uint32_t>(u"MODE"), 3u);
    }
}

TEST_F(PXXMLObject, AClassInfoWithoutAnXMLTypeSelectsNoClass) {
    const size_t Before = Log->With(u"No XML class definition for ''").size();
    for (const TVAQVarParam& Params :
         {TVAQVarParam(), TVAQVarParam(TVAQPropertyData(7)), TVAQVarParam(TVAQPropertyData(u"TEST_A"))}) {
        TVAQClassInfo* Info = new TVAQClassInfo(&ClassID_TPXXMLObject, Params, 0);
        std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_TPXXMLObject, nullptr, Info, 0));
        auto* Object = dynamic_cast<TPXXMLObject*>(Made.get());
        ASSERT_NE(Object, nullptr);
        EXPECT_EQ(Object->GetXMLClassDef(), nullptr);
    }
    EXPECT_EQ(Log->With(u"No XML class definition for ''").size(), Before + 3);
}

TEST_F(PXXMLObject, ConditionsAreTheEvaluatorsAnswerOne) {
    TPXXMLObject Object(nullptr, 1, u"TEST_A", false, 0);
    for (auto [Text, Holds] : {std::pair{u"", true}, {u"1", true}, {u"0", false}, {u"2", false}})
        EXPECT_EQ(Object.EvaluateCondition(Text), Holds) << UnicodeString(Text).ToUtf8();
    // MODE is 0 when the object is made: the conditional property is not there.
    EXPECT_FALSE(Object.HasProperty(u"COND"));
}

TEST_F(PXXMLObject, SearchNamesComeFromTheClassMinusTheExcludedOnes) {
    Port.Texts[u"ExcludeSearchProps"] = u"b";
    TPXXMLObject A(nullptr, 1, u"TEST_A", false, 0);
    TObjectsList List;
    List.FromCommaText(u"X,Y");
    ASSERT_TRUE(A.ListSearchProps(List));
    EXPECT_EQ(Names(List), std::vector<std::string>{"A"});
    TPXXMLObject None(nullptr, 1, u"NO_SUCH", false, 0);
    TObjectsList Kept;
    Kept.FromCommaText(u"X,Y");
    ASSERT_TRUE(None.ListSearchProps(Kept));
    EXPECT_EQ(Names(Kept), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(Port.TextFetches.load(), 1);

    // Without a searchable text: all properties; "LABELTEXT" takes "LABEL" out as a part of it.
    ResetSearchExclusionForTesting();
    Port.Texts[u"ExcludeSearchProps"] = u"LabelText";
    TPXXMLObject B(nullptr, 1, u"TEST_B", false, 0);
    TObjectsList All;
    ASSERT_TRUE(B.ListSearchProps(All));
    const std::vector<std::string> Found = Names(All);
    EXPECT_NE(std::find(Found.begin(), Found.end(), "LEVEL"), Found.end());
    EXPECT_EQ(std::find(Found.begin(), Found.end(), "LABEL"), Found.end());
    EXPECT_EQ(Port.TextFetches.load(), 2);
}

TEST_F(PXXMLObject, BadSearchTextsGiveListsWithoutCrash) {
    Port.Texts[u"ExcludeSearchProps"] = std::u16string(64 * 1024, u'Q') + u"N9999";
    TPXXMLObject Commas(nullptr, 1, u"TEST_COMMAS", false, 0);
    TObjectsList Few;
    EXPECT_TRUE(Commas.ListSearchProps(Few));
    EXPECT_LE(Few.size(), 3u);
    TPXXMLObject Many(nullptr, 1, u"TEST_MANY", false, 0);
    TObjectsList All;
    EXPECT_TRUE(Many.ListSearchProps(All));
    // The class keeps as much of the text as its record holds; the names that are part of "N9999" go.
    const std::vector<std::string> Found = Names(All);
    EXPECT_GT(Found.size(), 1000u);
    EXPECT_EQ(Found.front(), "N0");
    EXPECT_EQ(std::find(Found.begin(), Found.end(), "N9"), Found.end());
    EXPECT_NE(std::find(Found.begin(), Found.end(), "N8"), Found.end());
}

TEST_F(PXXMLObject, TheExcludedNamesAreFetchedOnceByConcurrentFirstCallers) {
    vaqtest::TWatchdog Watchdog;
    Port.Texts[u"ExcludeSearchProps"] = u"B";
    std::vector<std::unique_ptr<TPXXMLObject>> Objects;
    for (int Index = 0; Index < 8; ++Index)
        Objects.push_back(std::make_unique<TPXXMLObject>(nullptr, 1, u"TEST_A", false, 0));
    std::vector<std::thread> Threads;
    std::atomic<int> Wrong{0};
    for (auto& Object : Objects)
        Threads.emplace_back([&Wrong, Raw = Object.get()] {
            TObjectsList List;
            Raw->ListSearchProps(List);
            Wrong += List.size() != 1;
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    EXPECT_EQ(Wrong.load(), 0);
    EXPECT_EQ(Port.TextFetches.load(), 1);
}

TEST_F(PXXMLObject, AHardwareUpdateRebuildsTheDeclaredProperties) {
    TPXXMLObject Object(nullptr, 1, u"TEST_A", false, 0);
    ASSERT_EQ(Object.SetPropValue<uint32_t>(u"A", 5u), 1);
    ASSERT_FALSE(Object.HasProperty(u"EXTRA"));
    const vaqtest::THWImportRun Second =
        Hardware->Run(Hardware->WriteDefinitions({{"master.xml", "<HARDWARE><INFO Version=\"0x08020000\"/>"
                                                                 "<include>classes.xml</include></HARDWARE>"},
                                                  {"classes.xml", Classes(true)}}));
    ASSERT_TRUE(Second.Clean()) << Second.Text();
    EXPECT_TRUE(Object.BeforeHWInfoUpdate(0x08010000, 0x08020000));
    EXPECT_TRUE(Object.HasProperty(u"EXTRA"));
    EXPECT_EQ(Object.GetPropValue<uint32_t>(u"A"), 5u);

    // A class that is gone: still true.
    TPXXMLObject Gone(nullptr, 1, u"TEST_B", false, 0);
    ASSERT_TRUE(
        Hardware
            ->Run(Hardware->WriteDefinitions({{"master.xml", "<HARDWARE><INFO Version=\"0x08030000\"/></HARDWARE>"}}))
            .Clean());
    EXPECT_TRUE(Gone.BeforeHWInfoUpdate(0x08020000, 0x08030000));
}

TEST_F(PXXMLObject, APropertyOfAnXMLObjectTypeHoldsAPlainObjectOfItsClass) {
    const auto* Type = GetClassBroker()->FindClassByName(u"PX5_ENCFCTNSET");
    ASSERT_NE(dynamic_cast<const TVAQXMLObjectDef*>(Type), nullptr);
    EXPECT_EQ(Type->GetKind(), 29);
    TVAQClassInfo* Info = new TVAQClassInfo(Type->GetClassID(), TVAQVarParam(), 0);
    ASSERT_TRUE(GetClassBroker()->PrepareClassInfo(Type, nullptr, nullptr, Info));
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(Type->GetClassID(), nullptr, Info, 0));
    auto* Object = dynamic_cast<TPXXMLObject*>(Made.get());
    ASSERT_NE(Object, nullptr);
    EXPECT_EQ(Object->GetXMLClassName(false), u"CLASS_PX5_ENCFCTNSET");
    const std::vector<uint8_t> Bytes = BytesOf(*Object);
    std::unique_ptr<TPXXMLObject> Copy = Make(u"CLASS_PX5_ENCFCTNSET");
    ASSERT_TRUE(ReadInto(*Copy, Bytes));
    EXPECT_EQ(BytesOf(*Copy), Bytes);
}

TEST_F(PXXMLObject, BadKeysAndInitialValuesNeitherCrashNorThrow) {
    const std::u16string Long(4096, u'K');
    const std::u16string Huge(1 << 20, u'1');
    for (const std::u16string& Key :
         {std::u16string(), Long, std::u16string(u"\u00e4\u4e2d\U0001F600"), std::u16string(u"Pxd_ns::TEST_A")})
        EXPECT_NO_THROW(TPXXMLObject(nullptr, 1, UnicodeString(Key), false, TPXXMLObject::ClassKeyElemNameFlag));
    for (const std::u16string& Text : {std::u16string(u":"), std::u16string(u"::::"), Huge, std::u16string(u"(1+")})
        EXPECT_NO_THROW(Make(u"TEST_A", {TVAQPropertyData(Text)}));
}

} // namespace

} // namespace pxxmlobjecttests
