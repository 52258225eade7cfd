// Tests of the key-function catalogue over hardware definitions: the tree with a function in two groups, a group that
// contains itself, filters and their shared sets, the group names that mark talkback and resource functions, the
// sentinels, the build's messages and the notifier.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQPXData/Keys/KFCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace kfcataloguetests {

namespace {

using namespace keystest;
using namespace Keyfunctions_ns;

// A name of the definitions' lists with its value.
std::string Define(const char* Type, const char* Name, int Value) {
    return std::string("<DEFINE type=\"") + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

// The class of a function's or group's list entry with its text properties (name, value pairs).
std::string EntryClass(const std::string& Name, std::initializer_list<std::pair<const char*, const char*>> Texts) {
    std::string XML = "<XMLCLASS classname=\"" + Name + "\"><SUBBLOCK ID=\"0\" name=\"Entry\">";
    for (const auto& [Property, Value] : Texts)
        XML += std::string("<PROPERTY name=\"") + Property + "\" type=\"VARSTRING255\" Value=\"" + Value + "\"/>";
    return XML + "</SUBBLOCK></XMLCLASS>";
}

// Functions NoFct 0, Mute 1 (on desks and sides, unit keys only), Talk 2 (in the main group and the talkback box),
// Deny 3 (not on desks), Both 4 (desks and sides, not sides), Shared 5 (desks and an unknown type), Free 6 (no filters,
// directly under the root), Hidden 7 (service mode, only unknown types), Res 8, Solo 9; Orphan 10 has no list item.
// Groups: Main 1, kfn_talkback_x 2 (TFT keys only), Loop 3 (contains itself), Empty 4, KFN_ResourceFunction_Y 5.
const std::string CatalogueXML =
    "<HARDWARE><INFO Version=\"0x0A000100\"/><DEFINES>" + Define("PartType", "Desk", 3) +
    Define("PartType", "Side", 4) + Define("PartType", "Rack", 5) + Define("KeyCarrierType", "UnitKeys", 1) +
    Define("KeyCarrierType", "Tft", 2) + Define("KEYFUNCTION", "NoFct", 0) + Define("KEYFUNCTION", "Mute", 1) +
    Define("KEYFUNCTION", "Talk", 2) + Define("KEYFUNCTION", "Deny", 3) + Define("KEYFUNCTION", "Both", 4) +
    Define("KEYFUNCTION", "Shared", 5) + Define("KEYFUNCTION", "Free", 6) + Define("KEYFUNCTION", "Hidden", 7) +
    Define("KEYFUNCTION", "Res", 8) + Define("KEYFUNCTION", "Solo", 9) + Define("KEYFUNCTION", "Orphan", 10) +
    Define("KEYFUNCTIONGROUP", "Main", 1) + Define("KEYFUNCTIONGROUP", "kfn_talkback_x", 2) +
    Define("KEYFUNCTIONGROUP", "Loop", 3) + Define("KEYFUNCTIONGROUP", "Empty", 4) +
    Define("KEYFUNCTIONGROUP", "KFN_ResourceFunction_Y", 5) + Define("KeyFctsAll", "KF_NoFct", 0) +
    Define("KeyFctsAll", "KF_Mute", 1) + Define("KeyFctsAll", "KF_Talk", 2) + Define("KeyFctsAll", "KF_Deny", 3) +
    Define("KeyFctsAll", "KF_Both", 4) + Define("KeyFctsAll", "KF_Shared", 5) + Define("KeyFctsAll", "KF_Free", 6) +
    Define("KeyFctsAll", "KF_Hidden", 7) + Define("KeyFctsAll", "KF_Res", 8) + Define("KeyFctsAll", "KF_Solo", 9) +
    Define("KeyFunctionGroupsAll", "KG_Main", 1) + Define("KeyFunctionGroupsAll", "KG_Talk", 2) +
    Define("KeyFunctionGroupsAll", "KG_Loop", 3) + Define("KeyFunctionGroupsAll", "KG_Empty", 4) +
    Define("KeyFunctionGroupsAll", "KG_Res", 5) + Define("ONOFF", "On", 1) +
    "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Main, KEYFUNCTIONGROUP.kfn_talkback_x, "
    "KEYFUNCTION.Free, KEYFUNCTION.Nowhere, KEYFUNCTIONGROUP.Loop, KEYFUNCTIONGROUP.Empty, "
    "KEYFUNCTIONGROUP.KFN_ResourceFunction_Y, KEYFUNCTION.Orphan, ONOFF.On\"/></RELATIONS>" +
    EntryClass("KF_Mute", {{"ModuleAllowed", "Side, Desk"}, {"ModeFilter", "UnitKeys"}}) +
    EntryClass("KF_Talk", {{"ModeFilter", "Tft"}}) + EntryClass("KF_Deny", {{"ModuleDenied", "Desk"}}) +
    EntryClass("KF_Both", {{"ModuleAllowed", "Desk,Side"}, {"ModuleDenied", "Side"}}) +
    EntryClass("KF_Shared", {{"ModuleAllowed", "Desk, Nowhere"}}) +
    EntryClass("KF_Hidden", {{"ModuleAllowed", "Nowhere"}, {"Flags", "32768"}}) +
    EntryClass("KG_Main", {{"Functions", "NoFct, Mute, Talk, Deny, Both, Shared"}}) +
    EntryClass("KG_Talk", {{"Functions", "Talk, Hidden"}, {"ModeFilter", "Tft"}}) +
    EntryClass("KG_Loop", {{"Functions", "KEYFUNCTIONGROUP.LOOP, Solo"}, {"ModeFilter", "UnitKeys, Tft"}}) +
    EntryClass("KG_Res", {{"Functions", "keyfunction.Res"}}) +
    "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS></HARDWARE>";

class KFCatalogueTest : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->Import({{"master.xml", CatalogueXML}}));
        Root->UpdateGlobalIDProviders();
        Catalogue = std::make_unique<TKFCatalogue>(nullptr, Root->AsIR());
    }
    void TearDown() override {
        Catalogue.reset();
        KeysTest::TearDown();
    }
    const TKFInfo& Info(uint16_t ID) { return Catalogue->KF_GetKFInfo(ID, false); }
    // The nodes of the function.
    std::vector<int32_t> NodesOf(uint16_t ID) {
        const TKFInfo& Found = Info(ID);
        return std::vector<int32_t>(Found.StructIndices.begin(), Found.StructIndices.end());
    }
    std::unique_ptr<TKFCatalogue> Catalogue;
};

// A carrier that answers a carrier mode and a part number.
class TModeCarrier : public IKeyCarrier {
public:
    TModeCarrier(int32_t Mode, uint32_t Part) : Mode(Mode), Part(Part) {}
    uint32_t GetKeyCount() override { return 0; }
    int32_t GetCarrierMode() override { return Mode; }
    uint32_t GetCarrierPartID() override { return Part; }
    int32_t Mode;
    uint32_t Part;
};

TEST_F(KFCatalogueTest, AllowanceByModuleAndCarrierType) {
    const struct {
        uint16_t ID;
        uint16_t Module;
        bool Allowed;
    } Modules[] = {{1, 3, true}, {1, 4, true},  {1, 5, false}, {1, 0, false}, {3, 3, false}, {3, 4, true},
                   {3, 5, true}, {4, 3, true},  {4, 4, false}, {4, 5, false}, {5, 3, true},  {5, 4, false},
                   {6, 1, true}, {6, 0, false}, {7, 3, true},  {0, 3, true}};
    for (const auto& Row : Modules)
        EXPECT_EQ(Catalogue->KF_IsModuleTypeAllowed(Row.Module, Info(Row.ID)), Row.Allowed)
            << Row.ID << " on " << Row.Module;
    // Mute on unit keys only; Free on every type but 0; the empty record nowhere.
    EXPECT_TRUE(Catalogue->KF_IsCarrierTypeAllowed(1, Info(1)));
    EXPECT_FALSE(Catalogue->KF_IsCarrierTypeAllowed(2, Info(1)));
    EXPECT_TRUE(Catalogue->KF_IsCarrierTypeAllowed(7, Info(6)));
    EXPECT_FALSE(Catalogue->KF_IsCarrierTypeAllowed(0, Info(6)));
    EXPECT_FALSE(Catalogue->KF_IsModuleTypeAllowed(3, Info(200)));
    EXPECT_FALSE(Catalogue->KF_IsCarrierTypeAllowed(1, Info(200)));
}

TEST_F(KFCatalogueTest, EqualListsShareOneSetAndUnresolvedEntriesAreSkipped) {
    const TKFStructInfo& Mute = Catalogue->KF_GetStructInfo(NodesOf(1).front());
    const TKFStructInfo& Both = Catalogue->KF_GetStructInfo(NodesOf(4).front());
    const TKFStructInfo& Shared = Catalogue->KF_GetStructInfo(NodesOf(5).front());
    const TKFStructInfo& Hidden = Catalogue->KF_GetStructInfo(NodesOf(7).front());
    ASSERT_GE(Mute.ModuleAllowedSet, 0);
    EXPECT_EQ(Mute.ModuleAllowedSet, Both.ModuleAllowedSet) << "\"Side, Desk\" and \"Desk,Side\"";
    EXPECT_EQ(*Catalogue->GetModuleTypeSet(Mute.ModuleAllowedSet), (std::set<uint16_t>{3, 4}));
    EXPECT_EQ(*Catalogue->GetModuleTypeSet(Shared.ModuleAllowedSet), (std::set<uint16_t>{3}));
    EXPECT_EQ(Hidden.ModuleAllowedSet, -1) << "only unknown types";
    EXPECT_EQ(Both.ModuleDeniedSet, Catalogue->KF_GetStructInfo(NodesOf(3).front()).ModuleDeniedSet + 1);
}

TEST_F(KFCatalogueTest, TheTreeItsBranchesAndAFunctionInTwoGroups) {
    const TKFStructInfo& Root = Catalogue->GetRootStruct();
    // Main, the talkback box, Free, Loop, Empty, the resource group, Orphan's node without information, ONOFF's node.
    ASSERT_EQ(Root.Children.size(), 8u);
    const TKFStructInfo& Main = Catalogue->KF_GetStructInfo(static_cast<int32_t>(Root.Children[0]));
    EXPECT_EQ(Main.InfoType, kitGroup);
    EXPECT_EQ(Main.ParentIndex, -1);
    EXPECT_EQ(Main.Children.size(), 6u);
    // Talk sits in Main and in the talkback box: the first node has the function's filters, the second none.
    const std::vector<int32_t> Talk = NodesOf(2);
    ASSERT_EQ(Talk.size(), 2u);
    EXPECT_GE(Catalogue->KF_GetStructInfo(Talk[0]).ModeFilterSet, 0);
    EXPECT_EQ(Catalogue->KF_GetStructInfo(Talk[1]).ModeFilterSet, -1);
    EXPECT_FALSE(Catalogue->KF_IsCarrierTypeAllowed(1, Info(2))) << "the first node decides";
    // Branches: the nodes of a top-level node follow it.
    const TKFRootInfo* MainBranch = Catalogue->GetBranch(Main.Index);
    ASSERT_NE(MainBranch, nullptr);
    EXPECT_EQ(MainBranch->FirstIndex, Main.Index);
    EXPECT_EQ(MainBranch->LastIndex, Main.Index + 6);
    const int32_t TalkBox = static_cast<int32_t>(Root.Children[1]);
    EXPECT_EQ(Catalogue->KF_FindFunctionInBranch(Main.Index, 2), Talk[0]);
    EXPECT_EQ(Catalogue->KF_FindFunctionInBranch(TalkBox, 2), Talk[1]);
    EXPECT_EQ(Catalogue->KF_FindFunctionInBranch(TalkBox, 1), -1);
    EXPECT_EQ(Catalogue->KF_FindFunctionInBranch(Talk[0], 2), -1) << "not a top-level node";
    EXPECT_EQ(Catalogue->KF_FindFunctionInBranch(-1, 2), -1);
    // The branch's carrier type: Hidden's branch allows TFT keys only; Talk has two nodes; Solo's branch two types.
    EXPECT_EQ(Catalogue->KF_GetBranchCarrierType(7), 2);
    EXPECT_EQ(Catalogue->KF_GetBranchCarrierType(2), 0);
    EXPECT_EQ(Catalogue->KF_GetBranchCarrierType(9), 0);
    int32_t Found = -1;
    EXPECT_TRUE(Catalogue->KF_FindFirstAllowedBranch(2, 3, Found));
    EXPECT_EQ(Found, Main.Index);
    // The path test climbs: Hidden under the TFT-only box is refused on unit keys.
    EXPECT_FALSE(Catalogue->KF_IsPathCarrierTypeAllowed(1, NodesOf(7).front()));
    EXPECT_TRUE(Catalogue->KF_IsPathCarrierTypeAllowed(2, NodesOf(7).front()));
    EXPECT_FALSE(Catalogue->KF_IsPathModuleTypeAllowed(3, -1));

    // The group that contains itself is expanded once: Loop, its own node without children, Solo.
    const TKFStructInfo& Loop = Catalogue->KF_GetStructInfo(static_cast<int32_t>(Root.Children[3]));
    ASSERT_EQ(Loop.Children.size(), 2u);
    const TKFStructInfo& Inner = Catalogue->KF_GetStructInfo(static_cast<int32_t>(Loop.Children[0]));
    EXPECT_EQ(Inner.InfoType, kitGroup);
    EXPECT_EQ(Inner.InfoIndex, Loop.InfoIndex);
    EXPECT_TRUE(Inner.Children.empty());
}

TEST_F(KFCatalogueTest, GroupNamesMarkTalkbackAndResourceFunctions) {
    EXPECT_TRUE(Catalogue->KF_IsTalkBackFunction(Info(2))) << "kfn_talkback_x, case ignored";
    EXPECT_TRUE(Catalogue->KF_IsTalkBackFunction(Info(7)));
    EXPECT_FALSE(Catalogue->KF_IsTalkBackFunction(Info(1)));
    EXPECT_TRUE(Catalogue->KF_IsResourceFunction(Info(8)));
    EXPECT_FALSE(Catalogue->KF_IsResourceFunction(Info(2)));
    EXPECT_FALSE(Catalogue->KF_IsTalkBackFunction(Info(200)));
}

TEST_F(KFCatalogueTest, SentinelsAndTexts) {
    const int32_t Count = Catalogue->GetInfoCount();
    ASSERT_EQ(Count, 10);
    EXPECT_FALSE(Catalogue->KF_IsValidInfo(Catalogue->KF_GetKFInfo(Count, true)));
    EXPECT_FALSE(Catalogue->KF_IsValidInfo(Catalogue->KF_GetKFInfo(-1, true)));
    EXPECT_FALSE(Catalogue->KF_IsValidStructInfo(Catalogue->KF_GetStructInfo(Catalogue->GetStructCount())));
    EXPECT_EQ(Catalogue->KF_GetInfoLabel(kitFunction, Count), u"!!! Unknown KeyFunction Index !!!");
    EXPECT_EQ(Catalogue->KF_GetInfoLabel(kitGroup, -1), u"!!! Unknown KeyFunction Group Index !!!");
    EXPECT_EQ(Catalogue->KF_GetInfoLabel(3, 0), u"!!! Invalid KeyFunction Info Type !!!");
    EXPECT_EQ(Catalogue->KF_GetFunctionText(0x1234, nullptr, true), u"!!! Unknown KeyFunctionID(0x1234)  !!!");
    // Flag bit 15 marks the service mode in the label.
    const UnicodeString Hidden = Info(7).Label;
    EXPECT_EQ(Hidden.substr(Hidden.size() - 10), u" (VAQMODE)");
    EXPECT_EQ(Info(7).Flags, 0x8000);
    // With a carrier: the first node whose path allows the carrier gives its group's label.
    TModeCarrier Tft(2, 3);
    const TKFInfo& Talk = Info(2);
    TKFStructInfo Main = Catalogue->KF_GetStructInfo(0);
    const UnicodeString MainLabel = Main.GetLabel();
    EXPECT_EQ(Catalogue->KF_GetFunctionText(2, &Tft, true), MainLabel + u"->" + Talk.Label);
    EXPECT_EQ(Catalogue->KF_GetFunctionText(2, &Tft, false), Talk.Label);
    TModeCarrier Units(1, 3);
    EXPECT_EQ(Catalogue->KF_GetFunctionText(2, &Units, true), Talk.Label) << "no node allows unit keys";
    EXPECT_EQ(Catalogue->KF_GetFunctionText(6, &Tft, true), Info(6).Label) << "under the root: the label alone";
    // A node shows its label as an edit object and keeps it.
    TKFStructInfo Node = Catalogue->KF_GetStructInfo(NodesOf(1).front());
    EXPECT_EQ(Node.GetLabel(), Info(1).Label);
    EXPECT_FALSE(Node.SetLabel(u"Other"));
}

TEST_F(KFCatalogueTest, TheBuildsMessagesOnePerFault) {
    vaqtest::TLogCapture Log(0x2003);
    ASSERT_TRUE(Catalogue->LoadKeyFunctionsConfig(false));
    const UnicodeString Messages = Catalogue->GetMessages();
    std::vector<UnicodeString> Lines;
    for (size_t Start = 0; Start < Messages.size();) {
        const size_t End = Messages.find(u'\n', Start);
        Lines.push_back(Messages.substr(Start, End - Start));
        Start = End + 1;
    }
    // The tree's names come from the relation in capitals.
    ASSERT_EQ(Lines.size(), 4u) << Messages.ToUtf8();
    EXPECT_EQ(Lines[0], u"Could not resolve configured KeyFunctionID or GroupID of name(KEYFUNCTION.NOWHERE), "
                        u"parent(KFTreeRoot)");
    EXPECT_EQ(Lines[1], u"Got EMPTY KeyFunctions-Group(KEYFUNCTIONGROUP.EMPTY)");
    EXPECT_EQ(Lines[2], u"Got NO IDProvider for KeyFunction or Group name(KEYFUNCTION.ORPHAN)");
    EXPECT_EQ(Lines[3].rfind(u"Got UNEXPECTED IDProvider-Type(", 0), 0u);
    EXPECT_NE(Lines[3].find(u") for KeyFunction or Group name(ONOFF.ON)"), UnicodeString::npos);
    EXPECT_EQ(Log.With(u"KeyFunction").size(), 4u) << "one log line each";
}

struct TNotices {
    std::vector<int32_t> Codes;
    static void Hear(void* Context, int32_t Code) { static_cast<TNotices*>(Context)->Codes.push_back(Code); }
    TKFNotifier Notifier() { return {&TNotices::Hear, this}; }
};

TEST_F(KFCatalogueTest, TheNotifierHearsBuildAndClear) {
    TNotices First;
    TNotices Second;
    Catalogue->ClearKeyFunctionsConfig();
    EXPECT_TRUE(Catalogue->KF_SetNotifier(First.Notifier()));
    EXPECT_EQ(First.Codes, (std::vector<int32_t>{6})) << "not built: no 2";
    First.Codes.clear();
    Catalogue->ClearKeyFunctionsConfig();
    EXPECT_TRUE(First.Codes.empty()) << "clearing an unbuilt catalogue sends nothing";
    ASSERT_TRUE(Catalogue->LoadKeyFunctionsConfig(false));
    Catalogue->ClearKeyFunctionsConfig();
    EXPECT_EQ(First.Codes, (std::vector<int32_t>{1, 2, 4, 5}));
    Catalogue->LoadKeyFunctionsConfig(false);
    First.Codes.clear();
    EXPECT_FALSE(Catalogue->KF_SetNotifier(First.Notifier())) << "the same callback";
    EXPECT_TRUE(Catalogue->KF_SetNotifier(Second.Notifier()));
    EXPECT_EQ(First.Codes, (std::vector<int32_t>{7}));
    EXPECT_EQ(Second.Codes, (std::vector<int32_t>{6, 2}));
    // Reloading clears and builds again.
    Second.Codes.clear();
    EXPECT_TRUE(Catalogue->LoadKeyFunctionsConfig(true));
    EXPECT_EQ(Second.Codes, (std::vector<int32_t>{4, 5, 1, 2}));
    EXPECT_TRUE(Catalogue->KF_SetNotifier({}));
}

TEST_F(KFCatalogueTest, AKeyAsksTheCatalogueForAFunction) {
    TKey* Key = KeyOf(AddCarrier(3, 0));
    ASSERT_NE(Key, nullptr);
    // Its class names its function.
    EXPECT_TRUE(Key->HasFunction(u"NoFct"));
    EXPECT_TRUE(Key->HasFunction(u"KEYFUNCTION.NOFCT"));
    EXPECT_FALSE(Key->HasFunction(u"keyfunction.nofct")) << "a name without KEYFUNCTION in capitals gets it in front";
    EXPECT_FALSE(Key->HasFunction(u"Mute"));
    // A virtual key: carrier part 60000, filter type 1. Without a catalogue only its current function is allowed.
    EXPECT_EQ(Pxd_ns::GetKeyFunctionCatalogue(), nullptr);
    EXPECT_FALSE(Key->IsFunctionAllowed(6));
    EXPECT_TRUE(Key->IsFunctionAllowed(0));
    Pxd_ns::SetKeyFunctionCatalogue(Catalogue.get());
    const struct {
        uint16_t ID;
        bool Allowed;
    } Rows[] = {{6, true}, {3, true}, {1, false}, {2, false}, {200, false}, {10, false}};
    for (const auto& Row : Rows)
        EXPECT_EQ(Key->IsFunctionAllowed(Row.ID), Row.Allowed) << Row.ID;
    // The current function stays allowed though the catalogue refuses it.
    ASSERT_EQ(Key->SetPropValue<uint32_t>(u"FunctionID", 1), 1);
    EXPECT_TRUE(Key->IsFunctionAllowed(1));
    // The editor's restriction list comes first.
    TObjectsList Only(nullptr, u"KFOnly");
    Only.push_back(TListObject(3u, u"Deny", 0u));
    Key->SetActionItems(&Only);
    EXPECT_FALSE(Key->IsFunctionAllowed(6));
    EXPECT_TRUE(Key->IsFunctionAllowed(3));
    Pxd_ns::SetKeyFunctionCatalogue(nullptr);

    // For a carrier alone: its mode is the carrier type; a talkback function needs the device's permission.
    TModeCarrier Desk(2, 3);
    EXPECT_TRUE(IsKeyFunctionAllowedFor(Catalogue.get(), 1, &Desk, nullptr, 1)) << "the type given";
    EXPECT_FALSE(IsKeyFunctionAllowedFor(Catalogue.get(), 1, &Desk, nullptr, 0)) << "mode 2 is no unit key";
    EXPECT_FALSE(IsKeyFunctionAllowedFor(Catalogue.get(), 2, &Desk, nullptr, 0)) << "talkback without a device";
    EXPECT_FALSE(IsKeyFunctionAllowedFor(Catalogue.get(), 8, &Desk, nullptr, 0)) << "resource without a device";
    EXPECT_TRUE(IsKeyFunctionAllowedFor(Catalogue.get(), 6, &Desk, nullptr, 0));
}

// A chain of groups each holding the next: the build stops expanding below the depth limit and says so.
TEST_F(KFCatalogueTest, DeepNestingEndsAtTheLimit) {
    constexpr int Levels = 100;
    std::string Defines;
    std::string Classes;
    for (int Level = 0; Level < Levels; ++Level) {
        const std::string Name = "G" + std::to_string(Level);
        // Numbers apart from the other fixture's: the project keeps its list items across data sets.
        Defines += Define("KEYFUNCTIONGROUP", Name.c_str(), Level + 100) +
                   Define("KeyFunctionGroupsAll", ("KG_" + Name).c_str(), Level + 100);
        const std::string Next = "KEYFUNCTIONGROUP.G" + std::to_string(Level + 1);
        Classes += EntryClass("KG_" + Name, {{"Functions", Level + 1 < Levels ? Next.c_str() : "Deep"}});
    }
    ASSERT_TRUE(Hardware->Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x0A000200\"/><DEFINES>" + Defines +
                            Define("KEYFUNCTION", "Deep", 50) + Define("KeyFctsAll", "KF_Deep", 50) +
                            "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.G0\"/>"
                            "</RELATIONS>" +
                            Classes + "</HARDWARE>"}}));
    Root->UpdateGlobalIDProviders();
    TKFCatalogue Deep(nullptr, Root->AsIR());
    ASSERT_TRUE(Deep.LoadKeyFunctionsConfig(false));
    EXPECT_EQ(Deep.GetStructCount(), KFMaxDepth + 1);
    EXPECT_EQ(Deep.GetInfoCount(), 0) << "the function at the bottom is never reached";
    EXPECT_NE(Deep.GetMessages().find(u"nests deeper than 64 levels"), UnicodeString::npos)
        << Deep.GetMessages().ToUtf8();
}

// A group whose "Functions" text is longer than its field: the text is refused whole and the log names the entry; the
// group gets no function from a cut list (no cut name, no partial list) and the build names it empty.
TEST_F(KFCatalogueTest, AFunctionsTextLongerThanItsFieldIsRefusedNotCut) {
    std::string Functions;
    std::string Defines;
    for (int Index = 0; Index < 20; ++Index) {
        const std::string Name = "LongFunctionName" + std::to_string(Index);
        Functions += (Index != 0 ? ", " : "") + Name;
        Defines += Define("KEYFUNCTION", Name.c_str(), 200 + Index) +
                   Define("KeyFctsAll", ("KF_" + Name).c_str(), 200 + Index);
    }
    ASSERT_GT(Functions.size(), 127u);
    vaqtest::TLogCapture Log(0x2003);
    ASSERT_TRUE(Hardware->Import(
        {{"master.xml", "<HARDWARE><INFO Version=\"0x0A000300\"/><DEFINES>" + Defines +
                            Define("KEYFUNCTIONGROUP", "Long", 300) + Define("KeyFunctionGroupsAll", "KG_Long", 300) +
                            "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Long\"/>"
                            "</RELATIONS>" +
                            EntryClass("KG_Long", {{"Functions", Functions.c_str()}}) + "</HARDWARE>"}}));
    Root->UpdateGlobalIDProviders();
    TKFCatalogue Long(nullptr, Root->AsIR());
    ASSERT_TRUE(Long.LoadKeyFunctionsConfig(false));
    EXPECT_EQ(Long.GetInfoCount(), 0);
    EXPECT_EQ(Long.GetMessages(), u"Got EMPTY KeyFunctions-Group(KEYFUNCTIONGROUP.LONG)\n");
    EXPECT_EQ(Log.With(u"text cut").size(), 0u);
    EXPECT_EQ(Log.With(u"List entry KEYFUNCTIONGROUPSALL.KG_LONG: its FUNCTIONS of 388 characters is longer than "
                       u"its field of 127 and is left out")
                  .size(),
              1u);
}

} // namespace

} // namespace kfcataloguetests

namespace kfcataloguetests {

namespace {

using namespace keystest;
using namespace Keyfunctions_ns;

// The sample definitions: their tree builds without a message and gives keys their functions.
TEST_F(KeysTest, TheSampleSetGivesKeysTheirFunctions) {
    ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    Root->UpdateGlobalIDProviders();
    TKFCatalogue Catalogue(nullptr, Root->AsIR());
    ASSERT_TRUE(Catalogue.LoadKeyFunctionsConfig(false));
    EXPECT_EQ(Catalogue.GetMessages(), u"");
    EXPECT_EQ(Catalogue.GetInfoCount(), 12);
    EXPECT_TRUE(Catalogue.KF_IsTalkBackFunction(Catalogue.KF_GetKFInfo(3, false)));
    EXPECT_TRUE(Catalogue.KF_IsResourceFunction(Catalogue.KF_GetKFInfo(4, false)));
    const UnicodeString Service = Catalogue.KF_GetFunctionText(5, nullptr, false);
    EXPECT_NE(Service.find(u" (VAQMODE)"), UnicodeString::npos) << Service.ToUtf8();

    TKFCatalogue* Previous = Pxd_ns::GetKeyFunctionCatalogue();
    Pxd_ns::SetKeyFunctionCatalogue(&Catalogue);
    TKey* Key = KeyOf(AddCarrier(3, 0));
    ASSERT_NE(Key, nullptr);
    EXPECT_TRUE(Key->SetFunction(2));
    EXPECT_TRUE(Key->HasFunction(u"ChannelOn"));
    EXPECT_EQ(Key->ReadPropValue(u"Label", false).AsString(), u"On");
    EXPECT_EQ(Key->GetFunctionRawText(), u"CHANNEL ON");
    EXPECT_TRUE(Key->SetFunction(1));
    EXPECT_EQ(Key->GetColorCount(), 1u);
    EXPECT_EQ(Key->GetLogicEntryCount(), 1u);
    // The views are for panel keys of the fader and central modules only.
    EXPECT_FALSE(Key->SetFunction(40967));
    EXPECT_TRUE(Key->SetFunction(0));
    EXPECT_TRUE(Key->HasFunction(u"NoFct"));
    Pxd_ns::SetKeyFunctionCatalogue(Previous);
}

} // namespace

} // namespace kfcataloguetests
