// Tests of a key's function over hardware definitions: setting and clearing it, the lock, the class its id selects,
// the command words of the change actions, the steps of a newly given function, the after-load repairs and the link
// with the key-function list.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQUtil/VAQColors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace keyfunctiontests {

namespace {

using namespace keystest;
using namespace Keyfunctions_ns;

std::string Define(const char* Type, const char* Name, int Value) {
    return std::string("<DEFINE type=\"") + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

// A function's or group's list entry with its text properties.
std::string EntryClass(const std::string& Name, std::initializer_list<std::pair<const char*, const char*>> Texts) {
    std::string XML = "<XMLCLASS classname=\"" + Name + "\"><SUBBLOCK ID=\"0\" name=\"Entry\">";
    for (const auto& [Property, Value] : Texts)
        XML += std::string("<PROPERTY name=\"") + Property + "\" type=\"VARSTRING255\" Value=\"" + Value + "\"/>";
    return XML + "</SUBBLOCK></XMLCLASS>";
}

// A function's class: "FunctionID" runs INITKEY, a label, and the properties given as XML.
std::string FunctionClass(const std::string& Name, const std::string& More) {
    return "<XMLCLASS classname=\"KeyFunction." + Name +
           "\"><SUBBLOCK ID=\"1\" name=\"Values\">"
           "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\" AfterChange=\"INITKEY\"/>"
           "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>" +
           More + "</SUBBLOCK></XMLCLASS>";
}

std::string Property(const char* Name, const char* Value = "0", const char* AfterChange = nullptr) {
    std::string XML = std::string("<PROPERTY name=\"") + Name + "\" type=\"UINT\" Value=\"" + Value + "\"";
    if (AfterChange != nullptr)
        XML += std::string(" AfterChange=\"") + AfterChange + "\"";
    return XML + "/>";
}

constexpr uint16_t UserDefined = 16;
constexpr uint16_t Plain = 17;
constexpr uint16_t Talk = 18;
constexpr uint16_t Modes = 19;
// In the tree and the database's list, without a list item of the item register.
constexpr uint16_t Unlisted = 20;
constexpr uint16_t Picker = 0x821E;
constexpr uint16_t ViewFct = 0xA003;
constexpr uint16_t Keyboard = 0xA004;
constexpr uint16_t FaderViews = 0xA007;
constexpr uint16_t Locked = 0x1234;

// The user-defined function's class: colours, labels and their logic entries.
std::string UserDefinedClass() {
    std::string XML = FunctionClass("UserDefined", "");
    XML.erase(XML.rfind("</XMLCLASS>"));
    return XML + "<SUBBLOCK ID=\"3\" name=\"colors\" ElemClass=\"PX5_COLOR\" elemname=\"Color\"/>"
                 "<SUBBLOCK ID=\"5\" name=\"labels\" ElemClass=\"PX_GLABEL_TXT\" elemname=\"Text\"/>"
                 "<SUBBLOCK ID=\"7\" name=\"logic\" ElemClass=\"PX5_LOGICID\" elemname=\"Logic\"/></XMLCLASS>";
}

// The keys' own definitions (parts, key types, the key classes) with the functions, their records and tree.
std::string FunctionXML() {
    std::string Base = KeyClasses;
    Base.erase(Base.rfind("</HARDWARE>"));
    // A data set of its own version beside the keys' one.
    Base.replace(Base.find("0x0A000000"), 10, "0x0A000200");
    // Key 1 of the fader keys is linked with a key-function list, key 3 with a list the set lacks.
    const std::pair<std::string, std::string> Links[] = {
        {"<KEY ID=\"1\" type=\"5\" name=\"Sel 1\"/>",
         "<KEY ID=\"1\" type=\"5\" name=\"Sel 1\" FctListLink=\"$KeyList\"/>"},
        {"<KEY ID=\"3\" type=\"9\" name=\"Aux\"/>", "<KEY ID=\"3\" type=\"9\" name=\"Aux\" FctListLink=\"Nowhere\"/>"}};
    for (const auto& [From, To] : Links)
        Base.replace(Base.find(From), From.size(), To);
    std::string Defines = "<DEFINES>";
    const std::pair<const char*, int> Functions[] = {
        {"NoFct", 0},           {"UserDefined", UserDefined}, {"Plain", Plain},   {"Talk", Talk},
        {"Modes", Modes},       {"Unlisted", Unlisted},       {"Picker", Picker}, {"View", ViewFct},
        {"Keyboard", Keyboard}, {"FaderViews", FaderViews},   {"Locked", Locked}};
    for (const auto& [Name, Value] : Functions) {
        Defines += Define("KEYFUNCTION", Name, Value);
        if (Value != Unlisted)
            Defines += Define("KeyFctsAll", ("KF_" + std::string(Name)).c_str(), Value);
    }
    Defines += Define("KEYFUNCTIONGROUP", "Main", 1) + Define("KEYFUNCTIONGROUP", "KFN_TalkBack", 2) +
               Define("KeyFunctionGroupsAll", "KG_Main", 1) + Define("KeyFunctionGroupsAll", "KG_Talk", 2) +
               Define("ConfigActionEvent", "Init", 4) + "</DEFINES>";
    const std::string Relations =
        "<RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Main, KEYFUNCTIONGROUP.KFN_TalkBack\"/>"
        "<RELATION key=\"KeyListFunctions\" terms=\"KEYFUNCTION.Plain, KEYFUNCTION.Modes\"/></RELATIONS>"
        "<CONFIGACTION link=\"$KeyList\" event=\"Init\" condition=\"1\" datasource=\"KeyListFunctions\" "
        "action=\"1\"/>";
    const std::string Records =
        EntryClass("KG_Main", {{"Functions", "NoFct, UserDefined, Plain, Modes, Unlisted, Picker, View, Keyboard, "
                                             "FaderViews, Locked"}}) +
        EntryClass("KG_Talk", {{"Functions", "Talk"}}) +
        EntryClass("KF_Plain", {{"DEFAULTLABEL", "Plain Key"}, {"FctChangeScript", "Ran:1"}, {"RawString", "raw"}});
    const std::string Classes =
        UserDefinedClass() + FunctionClass("Plain", Property("CheckBox2") + Property("ColorBG")) +
        FunctionClass("Talk", "") +
        FunctionClass("Modes", Property("MODE", "1", "HANDLEAFTERMODECHANGE") + Property("PFaderSel", "7") +
                                   Property("GlobalResID", "0", "ResetGlobalSubscrID") +
                                   Property("VIEWCONTAINER", "0", "UPDATECENTRALVIEW") + Property("CentralViews", "4") +
                                   Property("KBD", "0", "KBDFCTCHANGE") + Property("KeyboardFctLayout", "3") +
                                   Property("CONTAINERTYPEID", "0", "UPDATEFADERVIEW")) +
        FunctionClass("Picker", Property("CheckBox2")) +
        FunctionClass("View", Property("CONTAINERTYPEID", "0", "UPDATEFADERVIEW") + Property("View", "5")) +
        FunctionClass("Keyboard", Property("KeyboardFctData", "2")) +
        FunctionClass("FaderViews", Property("CONTAINERTYPEID", "0", "UPDATEFADERVIEW") + Property("FaderViews", "5")) +
        FunctionClass("Locked", "") + FunctionClass("Unlisted", "");
    return Base + Defines + Relations + Records + Classes + "</HARDWARE>";
}

struct TAtEnd {
    std::function<void()> Run;
    ~TAtEnd() { Run(); }
};

// Records the texts it is given instead of running them.
class TRecordingEngine : public IPXExpressionEngine {
public:
    void RunExpression(const UnicodeString& Expression, IPXXMLDefinedOwner* Context) override {
        Runs.push_back(Expression);
        Owners.push_back(Context);
    }
    std::vector<UnicodeString> Runs;
    std::vector<IPXXMLDefinedOwner*> Owners;
};

class KeyFunctionTest : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->Import({{"master.xml", FunctionXML()}}));
        Root->UpdateGlobalIDProviders();
        Catalogue = std::make_unique<TKFCatalogue>(nullptr, Root->AsIR());
        SetKeyFunctionCatalogue(Catalogue.get());
        PreviousEngine = SetXMLExpressionEngine(&Engine);
    }
    void TearDown() override {
        SetXMLExpressionEngine(PreviousEngine);
        SetKeyFunctionCatalogue(nullptr);
        Catalogue.reset();
        KeysTest::TearDown();
    }
    TKey* NewKey(uint32_t CarrierID) { return KeyOf(AddCarrier(CarrierID, 0)); }
    static UnicodeString Label(TKey* Key) { return Key->ReadPropValue(u"Label", false).AsString(); }

    std::unique_ptr<TKFCatalogue> Catalogue;
    TRecordingEngine Engine;
    IPXExpressionEngine* PreviousEngine = nullptr;
};

TEST_F(KeyFunctionTest, SettingAFunctionSwitchesTheClassAndClearingReturnsToNoFct) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    EXPECT_TRUE(Key->HasFunction(u"NoFct"));
    EXPECT_FALSE(Key->HasFunction(u"keyfunction.nofct"));

    ASSERT_TRUE(Key->SetFunction(Plain));
    EXPECT_EQ(Key->GetFunctionID(), Plain);
    EXPECT_TRUE(Key->HasFunction(u"Plain"));
    EXPECT_EQ(Key->GetXMLClassLabel(), u"KEYFUNCTION.PLAIN");
    EXPECT_EQ(Label(Key), u"Plain Key") << "the record's default label fills an empty label";
    EXPECT_EQ(Key->GetFunctionRawText(), u"raw");
    // INITKEY ran the function's change script through the engine, with the key as owner.
    ASSERT_EQ(Engine.Runs.size(), 1u);
    EXPECT_EQ(Engine.Runs[0], u"Ran:1");
    EXPECT_EQ(Engine.Owners[0], static_cast<IPXXMLDefinedOwner*>(Key));
    // The function it has again: no change and no failure (a unit's key set up twice is not deleted).
    EXPECT_TRUE(Key->SetFunction(Plain));
    EXPECT_EQ(Key->GetFunctionID(), Plain);

    // A label of the user's own stays; clearing empties it and returns to "no function".
    ASSERT_EQ(Key->SetPropValue(u"Label", UnicodeString(u"Mine")), 1);
    ASSERT_TRUE(Key->SetFunction(Modes));
    EXPECT_EQ(Label(Key), u"Mine");
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"MODE"), 1u) << "the new class's properties";
    const uint32_t Saved = SavedBy(Key, [&] { EXPECT_TRUE(Key->SetFunction(0)); });
    EXPECT_GE(Saved, 1u) << "the label's undo step";
    EXPECT_EQ(Key->GetFunctionID(), 0);
    EXPECT_EQ(Label(Key), u"");
    EXPECT_TRUE(Key->HasFunction(u"NoFct"));
    EXPECT_FALSE(Key->HasProperty(u"MODE", false));
}

TEST_F(KeyFunctionTest, RefusedFunctionsChangeNothing) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(Plain));
    ASSERT_EQ(Key->SetPropValue(u"Label", UnicodeString(u"Kept")), 1);
    // Outside 0 to 65535; not in the item register; not in the catalogue; talkback on a device without talkback.
    for (int32_t Function : {-1, 0x10000, int32_t{Unlisted}, 300, int32_t{Talk}}) {
        EXPECT_FALSE(Key->SetFunction(Function)) << Function;
        EXPECT_EQ(Key->GetFunctionID(), Plain) << Function;
        EXPECT_EQ(Label(Key), u"Kept") << Function;
        EXPECT_TRUE(Key->HasFunction(u"Plain")) << Function;
    }
    // The current function stays allowed though the catalogue is gone.
    SetKeyFunctionCatalogue(nullptr);
    EXPECT_TRUE(Key->IsFunctionAllowed(Plain));
    EXPECT_FALSE(Key->IsFunctionAllowed(Modes));
    // Clearing depends on no catalogue and on no item of id 0.
    EXPECT_TRUE(Key->SetFunction(0));
    EXPECT_TRUE(Key->HasFunction(u"NoFct"));
}

TEST_F(KeyFunctionTest, ALockedKeyKeepsItsFunction) {
    auto Unit = AddUnit(5, 0, 2);
    // The device's list lets the unit go however the test ends.
    const TAtEnd TakeOut{[this] { RemoveUnits(); }};
    Unit->PartType = FaderKeysPart;
    TKey* Key = Unit->Side->AddKey(1);
    ASSERT_NE(Key, nullptr);
    // Given as a stored project gives it.
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"FunctionID", Locked), 1);
    EXPECT_TRUE(Key->HasFunction(u"Locked"));
    Unit->Side->LockedKey = 1;
    EXPECT_TRUE(Key->SetFunction(0));
    EXPECT_EQ(Key->GetFunctionID(), Locked);
    EXPECT_TRUE(Key->SetFunction(Plain));
    EXPECT_EQ(Key->GetFunctionID(), Locked);
    // Unlocked, the unit's carrier (part 0) allows no function but the key can be cleared.
    Unit->Side->LockedKey = 0;
    EXPECT_FALSE(Key->SetFunction(Plain));
    EXPECT_TRUE(Key->SetFunction(0));
    EXPECT_EQ(Key->GetFunctionID(), 0);
}

// Each row gives a property a change action text directly; handled rows are not run by the engine.
TEST_F(KeyFunctionTest, ChangeActionCommandWords) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(Modes));
    const auto Act = [Key](const char16_t* Name, int32_t Phase, const char16_t* Text) {
        TVAQPropertyRef Ref = Key->FindProperty(Name, false);
        return Ref.IsValid() && Key->OnXMLPropertyEvent(Ref.Get(), Phase, Text);
    };
    const auto Value = [Key](const char16_t* Name) { return Key->GetPropValue<uint32_t>(Name); };

    // "MODE" takes any text; HANDLEAFTERMODECHANGE sets "PFaderSel" by the mode: 2 and 0 change it, 1 does not.
    EXPECT_TRUE(Act(u"MODE", 2, u"anything"));
    EXPECT_EQ(Value(u"PFaderSel"), 7u);
    const std::pair<uint32_t, uint32_t> Modes[] = {{1, 7}, {2, 0x8000}, {0, 0xFF}};
    for (const auto& [Mode, PFader] : Modes) {
        ASSERT_GE(Key->SetPropValue<uint32_t>(u"PFaderSel", 7), 0);
        ASSERT_GE(Key->SetPropValue<uint32_t>(u"MODE", Mode), 0);
        EXPECT_TRUE(Act(u"MODE", 2, u"x HANDLEAFTERMODECHANGE"));
        EXPECT_EQ(Value(u"PFaderSel"), PFader) << Mode;
    }
    // The command words count case; a property named otherwise is no "MODE".
    EXPECT_FALSE(Act(u"PFaderSel", 2, u"HANDLEAFTERMODECHANGE"));
    // KBDFCTCHANGE in phase 2 only.
    EXPECT_FALSE(Act(u"KBD", 4, u"KBDFCTCHANGE"));
    EXPECT_EQ(Value(u"KeyboardFctLayout"), 3u);
    EXPECT_TRUE(Act(u"KBD", 2, u"KBDFCTCHANGE"));
    EXPECT_EQ(Value(u"KeyboardFctLayout"), 0u);
    // "ResetGlobalSubscrID" on "GlobalResID" 0: handled, nothing changed; another text on it: not handled.
    EXPECT_TRUE(Act(u"GlobalResID", 2, u"resetglobalsubscrid"));
    EXPECT_FALSE(Act(u"GlobalResID", 2, u"ResetGlobalSubscrID "));
    // UPDATECENTRALVIEW outside a stream.
    EXPECT_TRUE(Act(u"VIEWCONTAINER", 2, u"UPDATECENTRALVIEW"));
    EXPECT_EQ(Value(u"CentralViews"), 0u);
    EXPECT_FALSE(Act(u"VIEWCONTAINER", 2, u"updatecentralview"));
    // UPDATEFADERVIEW is the key's only for the fader-views and view functions.
    EXPECT_FALSE(Act(u"CONTAINERTYPEID", 2, u"UPDATEFADERVIEW"));
    EXPECT_FALSE(Act(u"Label", 2, u""));

    ASSERT_TRUE(Key->SetFunction(FaderViews));
    EXPECT_TRUE(Act(u"CONTAINERTYPEID", 2, u"UPDATEFADERVIEW"));
    EXPECT_EQ(Value(u"FaderViews"), 0u);
    ASSERT_TRUE(Key->SetFunction(ViewFct));
    EXPECT_TRUE(Act(u"CONTAINERTYPEID", 2, u"UPDATEFADERVIEW"));
    EXPECT_EQ(Value(u"View"), 0u);
}

// Through the class's own actions: a handled text never reaches the engine, an unhandled one does.
TEST_F(KeyFunctionTest, ActionsTheKeyLeavesGoToTheEngine) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(Modes));
    Engine.Runs.clear();
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"MODE", 2), 1);
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"PFaderSel"), 0x8000u);
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"CONTAINERTYPEID", 3), 1);
    EXPECT_EQ(Engine.Runs, std::vector<UnicodeString>{u"UPDATEFADERVIEW"});
}

TEST_F(KeyFunctionTest, InitKeyStepsAndAfterLoadRepairs) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    // The check box of the three functions.
    ASSERT_TRUE(Key->SetFunction(Picker));
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"CheckBox2"), 1u);
    TKey* Other = NewKey(4);
    ASSERT_NE(Other, nullptr);
    ASSERT_TRUE(Other->SetFunction(Plain));
    EXPECT_EQ(Other->GetPropValue<uint32_t>(u"CheckBox2"), 0u);
    // Keyboard data 2 becomes 7 after a load, other functions are left alone.
    ASSERT_TRUE(Key->SetFunction(Keyboard));
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyboardFctData"), 2u);
    Key->UpgradeKeyboardFctData();
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyboardFctData"), 7u);
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"KeyboardFctData", 3), 1);
    Key->UpgradeKeyboardFctData();
    EXPECT_EQ(Key->GetPropValue<uint32_t>(u"KeyboardFctData"), 3u);
}

TEST_F(KeyFunctionTest, KeysLinkWithTheirKeyFunctionList) {
    auto Unit = AddUnit(5, 0, 2);
    const TAtEnd TakeOut{[this] { RemoveUnits(); }};
    Unit->PartType = FaderKeysPart;
    TKey* Linked = Unit->Side->AddKey(1);
    TKey* Missing = Unit->Side->AddKey(3);
    ASSERT_NE(Linked, nullptr);
    ASSERT_NE(Missing, nullptr);
    vaqtest::TLogCapture Log(0x20005);
    ASSERT_TRUE(Linked->ConnectKeyFctList());
    EXPECT_EQ(Linked->GetActionLinkName(), u"KeyList");
    EXPECT_EQ(Linked->GetKeyFctListCount(), 2u);
    ASSERT_EQ(Linked->GetRestrictions().size(), 2u);
    EXPECT_EQ(Linked->GetRestrictions()[0].id, Plain);
    // The list restricts what the key may take.
    EXPECT_FALSE(Linked->IsFunctionAllowed(Locked));
    Linked->DisconnectKeyFctList();
    EXPECT_EQ(Linked->GetKeyFctListCount(), 0xFFFFu);
    EXPECT_TRUE(Linked->GetRestrictions().empty());

    EXPECT_FALSE(Missing->ConnectKeyFctList());
    EXPECT_EQ(Missing->GetActionLinkName(), u"Nowhere");
    EXPECT_EQ(Missing->GetKeyFctListCount(), 0xFFFFu);
    EXPECT_EQ(Log.With(u"Try to link ConfigControl with ConfigControlAction (ActionLinkName: Nowhere)").size(), 1u);
    EXPECT_EQ(Log.With(u"Can't link, because no config control found!)").size(), 1u);
    // A key on no unit has no list to link with.
    EXPECT_TRUE(NewKey(3)->ConnectKeyFctList());
}

// A TFT soft button's new function lights its background; a virtual key's does not.
TEST_F(KeyFunctionTest, ATFTKeysFunctionSetsItsBackground) {
    TTestControl Control(nullptr, 12);
    TKey Soft(&Control);
    ASSERT_EQ(Soft.SetPropValue<uint32_t>(u"FunctionID", Plain), 1);
    EXPECT_TRUE(Soft.HasFunction(u"Plain"));
    EXPECT_EQ(Soft.GetPropValue<uint32_t>(u"ColorBG"), 1u);
    TKey* Virtual = NewKey(3);
    ASSERT_NE(Virtual, nullptr);
    ASSERT_TRUE(Virtual->SetFunction(Plain));
    EXPECT_EQ(Virtual->GetPropValue<uint32_t>(u"ColorBG"), 0u);
}

TEST_F(KeyFunctionTest, ConfigurationTextRunsThroughTheEngine) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    EXPECT_TRUE(Key->ApplyKeyConfig(u"Label:'A'"));
    EXPECT_EQ(Engine.Runs.back(), u"Label:'A'");
    SetXMLExpressionEngine(nullptr);
    vaqtest::TLogCapture Log(0x2003);
    EXPECT_FALSE(Key->ApplyKeyConfig(u"Label:'B'"));
    EXPECT_EQ(Log.With(u"no expression engine").size(), 1u);
}

} // namespace

} // namespace keyfunctiontests

namespace keyfunctiontests {

namespace {

// The colours, labels and logic values of a key, to compare in one go.
struct TEntries {
    std::vector<uint32_t> Colors;
    std::vector<UnicodeString> Labels;
    std::vector<uint32_t> Logic;
    bool operator==(const TEntries&) const = default;
};

TEntries EntriesOf(TKey& Key) {
    TEntries Result;
    for (uint32_t Entry = 0; Entry < Key.GetColorCount(); ++Entry)
        Result.Colors.push_back(Key.GetColor(Entry));
    for (uint32_t Entry = 0; Entry < Key.GetLabelCount(); ++Entry) {
        UnicodeString Text;
        Key.GetLabelEntryText(Entry, Text);
        Result.Labels.push_back(Text);
    }
    for (uint32_t Entry = 0; Entry < Key.GetLogicEntryCount(); ++Entry) {
        uint32_t Value = 0;
        EXPECT_TRUE(Key.GetLogicEntry(Entry, Value));
        Result.Logic.push_back(Value);
    }
    return Result;
}

std::ostream& operator<<(std::ostream& Out, const TEntries& Entries) {
    Out << "colours";
    for (uint32_t Color : Entries.Colors)
        Out << ' ' << Color;
    Out << " labels";
    for (const UnicodeString& Text : Entries.Labels)
        Out << ' ' << Text.ToUtf8();
    Out << " logic";
    for (uint32_t Value : Entries.Logic)
        Out << ' ' << Value;
    return Out;
}

class KeyEntriesTest : public KeyFunctionTest {
protected:
    // A user-defined key with colours 2 and 3 (logic 0xA, 0xB) and labels X, Y (logic 0xC, 0xD).
    TKey* MakeKey() {
        TKey* Key = NewKey(3);
        if (Key == nullptr || !Key->SetFunction(UserDefined))
            return nullptr;
        EXPECT_TRUE(Key->AddColor());
        EXPECT_TRUE(Key->AddLabel());
        EXPECT_TRUE(Key->AddLabel());
        const uint32_t Colors[] = {2, 3};
        for (uint32_t Entry = 0; Entry < 2; ++Entry) {
            uint32_t Color = Colors[Entry];
            bool Flash = false;
            EXPECT_TRUE(Key->SwapColorEntry(Entry, Color, Flash));
            UnicodeString Text = Entry == 0 ? u"X" : u"Y";
            EXPECT_TRUE(Key->SwapLabelEntry(Entry, Text));
        }
        for (uint32_t Entry = 0; Entry < 4; ++Entry) {
            uint32_t Value = 0xA + Entry;
            EXPECT_TRUE(Key->SwapLogicEntry(Entry, Value));
        }
        return Key;
    }
};

TEST_F(KeyEntriesTest, ANewUserDefinedKeyHasItsFirstColour) {
    TKey* Key = NewKey(3);
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(UserDefined));
    EXPECT_EQ(Key->GetColorCount(), 1u);
    EXPECT_EQ(Key->GetLabelCount(), 0u);
    EXPECT_EQ(Key->GetLogicEntryCount(), 1u);
    uint32_t Color = 0;
    bool Flash = true;
    EXPECT_TRUE(Key->GetColorEntry(0, Color, Flash));
    EXPECT_EQ(Color, 1u);
    EXPECT_FALSE(Flash);
}

TEST_F(KeyEntriesTest, ColoursLabelsAndLogicStayInStep) {
    TKey* Key = MakeKey();
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{2, 3}, {u"X", u"Y"}, {0xA, 0xB, 0xC, 0xD}}));
    // A new colour (its reference's default, 15) with an empty logic entry after the colours' ones.
    ASSERT_TRUE(Key->AddColor());
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{2, 3, 15}, {u"X", u"Y"}, {0xA, 0xB, 0, 0xC, 0xD}}));
    ASSERT_TRUE(Key->DeleteColor(0));
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{3, 15}, {u"X", u"Y"}, {0xB, 0, 0xC, 0xD}}));
    ASSERT_TRUE(Key->MoveColor(0, 1));
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{15, 3}, {u"X", u"Y"}, {0, 0xB, 0xC, 0xD}}));
    EXPECT_FALSE(Key->MoveColor(1, 1));
    ASSERT_TRUE(Key->MoveLabel(1, -1));
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{15, 3}, {u"Y", u"X"}, {0, 0xB, 0xD, 0xC}}));
    EXPECT_FALSE(Key->DeleteLabel(2));
    ASSERT_TRUE(Key->DeleteLabel(0));
    EXPECT_EQ(EntriesOf(*Key), (TEntries{{15, 3}, {u"X"}, {0, 0xB, 0xC}}));
    EXPECT_FALSE(Key->DeleteColor(2));
}

TEST_F(KeyEntriesTest, LimitsAndUnknownColourIndexes) {
    TKey* Key = MakeKey();
    ASSERT_NE(Key, nullptr);
    while (Key->GetColorCount() < 5)
        ASSERT_TRUE(Key->AddColor());
    while (Key->GetLabelCount() < 10)
        ASSERT_TRUE(Key->AddLabel());
    const TEntries Full = EntriesOf(*Key);
    EXPECT_TRUE(Key->AddColor());
    EXPECT_TRUE(Key->AddLabel());
    EXPECT_EQ(EntriesOf(*Key), Full);
    // A colour index that names no colour code leaves the entry and hands back what it holds.
    uint32_t Color = 120;
    bool Flash = true;
    EXPECT_TRUE(Key->SwapColorEntry(1, Color, Flash));
    EXPECT_EQ(Color, 3u);
    EXPECT_FALSE(Flash);
    EXPECT_EQ(Key->GetColor(1), 3u);
    // A missing logic entry swaps nothing.
    uint32_t Value = 7;
    EXPECT_TRUE(Key->SwapLogicEntry(40, Value));
    EXPECT_EQ(Value, 7u);
    EXPECT_FALSE(Key->GetLogicEntry(40, Value));
}

TEST_F(KeyEntriesTest, KeysWithoutGroupsOrWithCountsThatDisagree) {
    TKey* Plain = NewKey(4);
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->GetColorCount(), 0u);
    EXPECT_EQ(Plain->GetLabelCount(), 0u);
    EXPECT_FALSE(Plain->DeleteColor(0));
    EXPECT_FALSE(Plain->DeleteLabel(0));
    EXPECT_FALSE(Plain->MoveColor(0, 1));
    EXPECT_FALSE(Plain->ShiftLogicEntries(0, 1)) << "no entries: nothing to shift";
    EXPECT_FALSE(Plain->ShiftColorEntries(0, 0xFF));
    EXPECT_EQ(Plain->GetColor(0), 0u);

    // Two logic entries short (as a file may give them): every operation stays within the entries there are.
    TKey* Key = MakeKey();
    ASSERT_NE(Key, nullptr);
    for (int Drop = 0; Drop < 2; ++Drop) {
        UnicodeString Name;
        {
            TVAQPropertyRef Ref = Key->GetDynaPropByOrder(Key->GetLogicEntryCount() - 1, TKey::LogicGroup);
            ASSERT_TRUE(Ref.IsValid());
            Name = Ref->GetDescription().GetName();
        }
        ASSERT_TRUE(Key->DeleteVectorGroupItem(TKey::LogicGroup, Name));
    }
    ASSERT_EQ(Key->GetLogicEntryCount(), 2u);
    EXPECT_TRUE(Key->MoveLabel(0, 1));
    EXPECT_TRUE(Key->DeleteLabel(1));
    EXPECT_TRUE(Key->AddColor());
    EXPECT_TRUE(Key->DeleteColor(0));
    EXPECT_EQ(Key->GetColorCount(), 2u);
    EXPECT_EQ(Key->GetLabelCount(), 1u);
    EXPECT_LE(Key->GetLogicEntryCount(), 3u);
}

TEST_F(KeyEntriesTest, ColourValuesComeFromTheFirstPalette) {
    TKey* Key = MakeKey();
    ASSERT_NE(Key, nullptr);
    // Codes 2 and 3 of the built-in palette.
    EXPECT_NE(Key->GetColorRGB(0), Key->GetColorRGB(1));
    EXPECT_NE(Key->GetColorRGB(0) & 0xFF000000u, 0u);
    // An index that names no colour code (as a file may give it) shows colour 0 of the built-in table.
    TVAQPropertyData Entry;
    TVAQPropertyRef Ref = Key->GetDynaPropByOrder(1, std::u16string_view(u"colors"));
    ASSERT_TRUE(Ref.IsValid() && Ref->ReadValue(Entry, false));
    auto* Reference = dynamic_cast<IVAQPropertyManager*>(Entry.AsObject());
    ASSERT_NE(Reference, nullptr);
    ASSERT_EQ(Reference->SetPropValue(u"__color_idx", static_cast<uint8_t>(120)), 1);
    EXPECT_EQ(Key->GetColor(1), 120u);
    EXPECT_EQ(Key->GetColorRGB(1), Vaqpaint_ns::GetPaletteColor(0, 0xFFDDDDDD));
}

} // namespace

} // namespace keyfunctiontests

namespace keyfunctiontests {

namespace {

// Project data a file may hold: a function the catalogue lacks, far too many colours, logic entries beyond the
// colours and labels.
TEST_F(KeyFunctionTest, StoredKeysWithDataTheCatalogueOrTheLimitsDoNotExpect) {
    TVirtualKeysCarrier* Source = AddCarrier(3, 0);
    TKey* Key = KeyOf(Source);
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(Plain));
    const std::vector<uint8_t> Written = WriteObject<TXMLFilter>(*Source);
    const std::u16string Xml(reinterpret_cast<const char16_t*>(Written.data()), Written.size() / 2);
    const std::u16string_view Stored = u"<FUNCTIONID>0x00000011<";
    const size_t At = Xml.find(Stored);
    ASSERT_NE(At, std::u16string::npos);
    std::u16string Changed = Xml;
    Changed.replace(At, Stored.size(), u"<FUNCTIONID>0x0000012C<");
    std::vector<uint8_t> Bytes(Changed.size() * 2);
    std::memcpy(Bytes.data(), Changed.data(), Bytes.size());
    TVirtualKeysCarrier* Read = AddCarrier(4, 0, false);
    ASSERT_LT(ReadObject<TXMLFilter>(*Read, Bytes), bfrFirstError);
    auto* Loaded = dynamic_cast<TKey*>(Read->GetKeyByIndex(0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetFunctionID(), 300);
    EXPECT_TRUE(Loaded->HasFunction(u"Plain")) << "the stored class";
    EXPECT_TRUE(Loaded->IsFunctionAllowed(300)) << "its current function";
    EXPECT_TRUE(Loaded->SetFunction(Modes));
    EXPECT_TRUE(Loaded->HasFunction(u"Modes"));

    // 300 colours and 50 logic entries: every operation stays within the entries there are, up to entry 255.
    TKey* Many = NewKey(5);
    ASSERT_NE(Many, nullptr);
    ASSERT_TRUE(Many->SetFunction(UserDefined));
    ASSERT_EQ(Many->FillPropertyGroup(TKey::ColorGroup, 300), 300);
    ASSERT_EQ(Many->FillPropertyGroup(TKey::LogicGroup, 50), 50);
    EXPECT_TRUE(Many->AddColor());
    EXPECT_EQ(Many->GetColorCount(), 300u);
    EXPECT_TRUE(Many->DeleteColor(0));
    EXPECT_EQ(Many->GetColorCount(), 299u);
    EXPECT_TRUE(Many->MoveColor(0, 299)) << "the distance wraps at 256 entries";
    EXPECT_TRUE(Many->AddLabel());
    EXPECT_TRUE(Many->DeleteLabel(0));
    EXPECT_FALSE(Many->ShiftColorEntries(280, 1)) << "beyond entry 255";
}

// A TFT control that counts its view refreshes and the reports that reach it.
class TReportedControl : public TTestControl {
public:
    using TTestControl::TTestControl;
    void RefreshViewLink() override { ++Refreshes; }
    int32_t QueryPropertyEvent(IVAQProperty*) override { return pevChanged; }
    void OnPropertyEvent(IVAQProperty*, int32_t Kind) override { Reports.push_back(Kind); }
    int Refreshes = 0;
    std::vector<int32_t> Reports;
};

TEST_F(KeyFunctionTest, AColourIndexChangeBelowATFTKeyRefreshesTheViewAndClimbs) {
    TReportedControl Control(nullptr, 12);
    TKey Key(&Control);
    TPXObject Upper(nullptr, 1, false, 0);
    TPXObject Lower(nullptr, 2, false, 0);
    TVAQPropertyInfoTypesEx UpperProps[] = {PropHeld(u"__COLOR_IDX", ttypUInt8)};
    TVAQPropertyInfoTypesEx LowerProps[] = {PropHeld(u"__color_idx", ttypUInt8)};
    Upper.AddProperties(UpperProps);
    Lower.AddProperties(LowerProps);
    IVAQProperty* Index = Upper.FindProperty(u"__COLOR_IDX", false).Get();
    Key.OnPropertyEvent(Index, pevChanged);
    EXPECT_EQ(Control.Refreshes, 1);
    // The name counts case and another kind refreshes nothing; a report of the kind the control asks for climbs.
    Key.OnPropertyEvent(Lower.FindProperty(u"__color_idx", false).Get(), pevChanged);
    Key.OnPropertyEvent(Index, 5);
    EXPECT_EQ(Control.Refreshes, 1);
    EXPECT_EQ(Control.Reports, (std::vector<int32_t>{pevChanged, pevChanged}));
}

} // namespace

} // namespace keyfunctiontests
