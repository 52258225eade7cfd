// Tests of the global data node: its members and tree, its properties and their rules, its stream layout, its
// initialisation order and after-read step, the view-container upgrade of keys, and the record's versions.
#include "PXRootTestSupport.h"

#include "TestSupport/RecordingFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace globaldatatests {

namespace {

using namespace pxtest;

// The calls made on the node's members, in order.
std::vector<std::string> Calls;

// Colour palettes that record their defaults, registered under their class id for these tests.
class TPalettesDouble : public TPXObject, public IColorPalettes {
public:
    explicit TPalettesDouble(IBlockObject* Parent) : TPXObject(Parent, 16, false, 0) {
        SetClassInfo(FindPXClassID("TColorPalettes"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& Info) {
        auto* Made = new TPalettesDouble(Parent);
        Info = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    void CreateDefaults() override { Calls.push_back("palettes"); }
    void RelinkColorRefs(IItemIDProvider*) override { Calls.push_back("relink"); }
};

// A node whose list operations record their calls, and whether the talkback system existed then.
class TRecordingGlobal : public TGlobalData {
public:
    using TGlobalData::TGlobalData;
    void NameGlobalLogics() override { Calls.push_back(GetTalkbackSystem() ? "names+talkback" : "names"); }
    void InitFonts() override { Calls.push_back(GetTalkbackSystem() ? "fonts+talkback" : "fonts"); }
    void InitSnapshotTypes() override { Calls.push_back("snapshots"); }
    void ReregisterSubscriberProviders() override { Calls.push_back("subscribers"); }
};

// A key with the view references of the upgrade; the references name objects directly.
class TKeyDouble : public TPXObject, public IKey {
public:
    TKeyDouble(IBlockObject* Parent, uint32_t ID, uint16_t Function) : TPXObject(Parent, ID, false, 0), Fct(Function) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"View", ttypUInt32),
            PropHeld(u"FaderViews", ttypUInt32),
            PropHeld(u"CentralViews", ttypUInt32),
            PropHeld(u"ViewContainer", ttypUInt32),
            PropHeld(u"ContainerTypeID", ttypUInt32),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
    IPXObject* GetReferencedObject(std::u16string_view Name) override {
        auto It = Refs.find(std::u16string(Name));
        return It != Refs.end() ? It->second : nullptr;
    }
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return Fct; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    std::map<std::u16string, IPXObject*> Refs;
    uint16_t Fct;
};

class TViewDouble : public TPXObject, public ITFTView {
public:
    TViewDouble(uint32_t ViewType) : TPXObject(nullptr, 1, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"ViewType", ttypUInt32)};
        AddProperties(Props, std::size(Props), FixedPropGroup);
        SetPropValue(u"ViewType", ViewType);
    }
};

class GlobalData : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Calls.clear();
        // The palettes are a double that records its calls, in place of their class.
        const TVAQClassID* ID = FindPXClassID("TColorPalettes");
        GetClassBroker()->Unregister(ID);
        GetClassBroker()->Register(ID, &TPalettesDouble::Create, "TColorPalettes");
        Doubles.push_back(ID);
    }
    void TearDown() override {
        for (const TVAQClassID* ID : Doubles) {
            GetClassBroker()->Unregister(ID);
            GetClassBroker()->Register(ID, &TColorPalettes::Create, TColorPalettes::ClassName);
        }
        PXRootTest::TearDown();
    }
    static TGlobalData& Global(TPXProject& Root) { return *Root.GetGlobalDataObject(); }
    std::vector<const TVAQClassID*> Doubles;
};

// ---- members

TEST_F(GlobalData, MembersListsAndTree) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData& Node = Global(Root);
    EXPECT_EQ(UnicodeString(Node.GetElemName()), u"Global");
    EXPECT_EQ(Node.GetName(), u"Global Control");
    EXPECT_EQ(Node.GetID(), 2u);
    EXPECT_EQ(ClassIDToString(*Node.GetClassInfo()->GetClassID()), u"{82931791-1DB0-48C5-9C9C-7642586EF745}");

    struct TList {
        IBOBaseVector* List;
        uint32_t ID;
        const char16_t* Element;
        const char* Class;
        uint16_t Flags;
    };
    const TList Lists[] = {
        {Node.GetGlobalLogics(), 2, u"GlobalLogics", "TGlobalLogic", 0x80},
        {Node.GetGlobalResources(), 6, u"GlobalResource", "TGlobalResource", 0x80},
        {Node.GetDeviceLinks(), 7, u"DeviceLink", "TDeviceLink", 0},
        {Node.GetSnapshotTypes(), 11, u"ChannelSnapshotType", "TSnapshotType", 0x80},
        {Node.GetGlobalPots(), 12, u"GlobalPot", "TGlobalPot", 0x80},
        {Node.GetFonts(), 15, u"Font", "TFontInfo", 0},
        {Node.GetGlobalLabels(), 17, u"GlobalLabel", "TGlobalLabel", 0x80},
        {Node.GetCategories(), 19, u"Category", "TCategory", 0x80},
    };
    for (const TList& Case : Lists) {
        SCOPED_TRACE(Case.Class);
        auto* List = dynamic_cast<TPXObjectVec*>(Case.List);
        ASSERT_NE(List, nullptr);
        EXPECT_EQ(List->GetID(), Case.ID);
        EXPECT_EQ(Node.GetChildByID(Case.ID), static_cast<IBlockObject*>(List));
        EXPECT_EQ(UnicodeString(List->GetContainerName()), Case.Element);
        EXPECT_TRUE(IsSameClassID(*List->GetClassID(), *FindPXClassID(Case.Class)));
        EXPECT_EQ(List->GetBlockFlags() & 0x80, Case.Flags);
    }
    // The record, the palettes and the talkback system are children 13, 16 and 3.
    EXPECT_EQ(Node.GetChildByID(13), static_cast<IBlockObject*>(Node.GetHWInfo()));
    EXPECT_EQ(Node.GetDataHWInfo(), static_cast<IPXDataHWInfo*>(Node.GetHWInfo()));
    ASSERT_NE(Node.GetColorPalettes(), nullptr);
    EXPECT_EQ(Node.GetChildByID(16), dynamic_cast<IBlockObject*>(Node.GetColorPalettes()));
    ASSERT_NE(Node.GetTalkbackSystem(), nullptr);
    EXPECT_EQ(Node.GetTalkbackObject()->GetID(), 3u);
    EXPECT_TRUE(IsSameClassID(*dynamic_cast<IVAQClass*>(Node.GetTalkbackObject())->GetClassInfo()->GetClassID(),
                              ClassID_TTalkbackSystem));

    // The two project-wide address blocks.
    TPotProviderID* Pots = Node.GetPotProvider();
    int32_t Kind = 0;
    ASSERT_TRUE(Pots->GetPotKind(Kind));
    EXPECT_EQ(Kind, 5);
    EXPECT_EQ(Pots->GetPotCount(), 20u);
    EXPECT_FALSE(Pots->GetRegisterFlag());
    EXPECT_EQ(Pots->GetPotOwner(), static_cast<IPXObject*>(&Node));
    ILogicProviderID* Logics = Node.GetGlobalLogicProvider();
    ASSERT_NE(Logics, nullptr);
    EXPECT_EQ(Logics->GetLogicKind(), 24u);
    EXPECT_EQ(Logics->GetLogicCount(), 200u);
    EXPECT_EQ(Logics->GetOwner(), static_cast<IPXObject*>(&Node));

    // Tree: administration (child 10), device links, talkback system.
    EXPECT_EQ(Node.GetTreeChildCount(), 3u);
    ASSERT_NE(Node.GetAdministration(), nullptr);
    EXPECT_EQ(Node.GetTreeChild(0)->GetID(), 10u);
    EXPECT_EQ(dynamic_cast<IAdministration*>(Node.GetTreeChild(0)), Node.GetAdministration());
    EXPECT_EQ(Node.GetTreeChild(1), dynamic_cast<IBlockObject*>(Node.GetDeviceLinks()));
    EXPECT_EQ(Node.GetTreeChild(2), Node.GetTalkbackObject());
    EXPECT_EQ(Node.GetTreeChild(3), nullptr);
}

TEST_F(GlobalData, TalkbackSystemIsMadeByTheFirstInitialisation) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData Node(&Root, 40);
    EXPECT_EQ(Node.GetTalkbackSystem(), nullptr);
    EXPECT_EQ(Node.GetTreeChild(2), nullptr);
    Node.InitAfterLoad();
    ASSERT_NE(Node.GetTalkbackSystem(), nullptr);
    IBlockObject* First = Node.GetTalkbackObject();
    Node.InitAfterLoad();
    EXPECT_EQ(Node.GetTalkbackObject(), First);
}

// ---- properties

TEST_F(GlobalData, SevenPropertiesInOrder) {
    TPXProject Root(nullptr, 2, nullptr);
    TObjectsList List;
    Global(Root).ListProperties(List, false);
    std::vector<std::u16string> Names;
    for (const TListObject& Entry : List)
        Names.push_back(std::u16string(Entry.GetName()));
    EXPECT_EQ(Names,
              (std::vector<std::u16string>{u"TFTPreviewPalette", u"multicast_addr", u"multicast_enable",
                                           u"cloud_enable", u"cloud_interval", u"cloud_addr", u"TFTPreviewGroup"}));
}

TEST_F(GlobalData, MulticastAddressesOutsideTheMulticastRangeBecome224000) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData& Node = Global(Root);
    const std::pair<const char16_t*, uint32_t> Cases[] = {
        {u"192.168.1.5", 0xE0000000},     {u"239.1.2.3", 0xEF010203}, {u"224.0.0.0", 0xE0000000},
        {u"223.255.255.255", 0xE0000000}, {u"240.0.0.1", 0xE0000000}, {u"0.0.0.0", 0},
    };
    for (auto [Written, Stored] : Cases) {
        SCOPED_TRACE(UnicodeString(Written).ToUtf8());
        Node.SetPropValue(u"multicast_addr", UnicodeString(u"239.0.0.9"));
        Node.SetPropValue(u"multicast_addr", UnicodeString(Written));
        EXPECT_EQ(Node.GetPropValue<uint32_t>(u"multicast_addr"), Stored);
    }
    // Shown and entered as a dotted address.
    Node.SetPropValue(u"multicast_addr", UnicodeString(u"239.1.2.3"));
    EXPECT_EQ(Node.GetPropText(u"multicast_addr", nullptr, u""), u"239.1.2.3");
    // Text that is no address is refused.
    Node.SetPropValue(u"multicast_addr", UnicodeString(u"239.1.2"));
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"multicast_addr"), 0xEF010203u);
}

TEST_F(GlobalData, OptionBitsAndTheirRules) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData& Node = Global(Root);
    Node.SetPropValue(u"multicast_enable", true);
    EXPECT_EQ(Node.GetOptions(), GlobalOptionMulticast);
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"multicast_addr"), 0xE0000001u); // 224.0.0.1
    Node.SetPropValue(u"cloud_enable", true);
    EXPECT_EQ(Node.GetOptions(), GlobalOptionMulticast | GlobalOptionCloud);
    Node.SetPropValue(u"multicast_enable", false);
    EXPECT_EQ(Node.GetOptions(), GlobalOptionCloud);
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"multicast_addr"), 0u);
}

TEST_F(GlobalData, CloudIntervalRangeAndAddressLength) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData& Node = Global(Root);
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"cloud_interval"), 1u);
    EXPECT_EQ(Node.GetPropText(u"cloud_addr", nullptr, u"?"), u"");
    for (auto [Written, Kept] : {std::pair<uint32_t, uint32_t>{3600, 3600}, {1, 1}, {0, 1}, {3601, 1}}) {
        SCOPED_TRACE(Written);
        Node.SetPropValue(u"cloud_interval", Written);
        EXPECT_EQ(Node.GetPropValue<uint32_t>(u"cloud_interval"), Kept);
    }
    const std::u16string Host(127, u'h');
    Node.SetPropValue(u"cloud_addr", UnicodeString(Host));
    EXPECT_EQ(Node.GetPropText(u"cloud_addr", nullptr, u""), UnicodeString(Host));
    Node.SetPropValue(u"cloud_addr", UnicodeString(std::u16string(1000, u'x')));
    EXPECT_EQ(Node.GetPropText(u"cloud_addr", nullptr, u"").size(), 127u);
}

// ---- stream

TEST_F(GlobalData, StreamsValuesThenChildrenInOrder) {
    TPXProject Root(nullptr, 2, nullptr);
    for (uint32_t Flags : {0u, 0x800u}) {
        SCOPED_TRACE(Flags);
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Global(Root).DoIOObject(&Filter);
        std::vector<std::u16string> Values;
        std::vector<std::u16string> Children;
        for (const std::u16string& Call : Filter.calls) {
            if (Call.rfind(u"  ", 0) == 0 && Call.rfind(u"   ", 0) != 0 && Call.find(u"Values") == std::u16string::npos)
                Values.push_back(Call.substr(2));
            // The node's own children; the elements of the fonts, colour schemes and snapshot types are theirs, and
            // the talkback system's key colours and matrix with its lists are the system's.
            if (Call.rfind(u"BO ", 0) == 0) {
                const std::u16string Name = Call.substr(3);
                if (Name.rfind(u"Font ", 0) != 0 && Name.rfind(u"ColorPalette ", 0) != 0 &&
                    Name.rfind(u"&Colors ", 0) != 0 && Name.rfind(u"ColorCode ", 0) != 0 &&
                    Name.rfind(u"ChannelSnapshotType ", 0) != 0 && Name.rfind(u"&KeyColors ", 0) != 0 &&
                    Name.rfind(u"&Matrix ", 0) != 0 && Name.rfind(u"&Members ", 0) != 0 &&
                    Name.rfind(u"&Entries ", 0) != 0)
                    Children.push_back(Name);
            }
        }
        ASSERT_GE(Values.size(), 7u);
        EXPECT_EQ(Values[0], u"value PreDOIOPotProviderID");
        EXPECT_EQ(Values[3], u"u32 Options=0");
        if (Flags == 0x800) {
            EXPECT_TRUE(Children.empty());
            continue;
        }
        EXPECT_EQ(Children,
                  (std::vector<std::u16string>{
                      u"TalkbackSystem id=0 {", u"&GlobalLogics id=2 {", u"&GlobalResources id=6 {",
                      u"DeviceLinks id=7 {", u"Administration id=0 {", u"&AuthGroups id=0 {", u"&DeviceUsers id=0 {",
                      u"&SnapshotTypes id=11 {", u"&GlobalPots id=12 {", u"PXDataHWInfo id=0 {", u"&Fonts id=15 {",
                      u"ColorPalettes id=16 {", u"&GlobalLabels id=17 {", u"&Categories id=19 {"}));
    }
}

// The root written as XML text (as the filter writes it, UTF-16), and a reader of such text into a
// new root.
std::u16string WriteXML(TPXProject& Root) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Text;
    {
        TXMLFilter Writer(&Text, bffNoJobs, &Version);
        EXPECT_LT(Writer.Write(u"PROJECT", &Root), bfrFirstError);
    }
    return std::u16string(static_cast<const char16_t*>(Text.Memory()), static_cast<size_t>(Text.Size()) / 2);
}

int16_t ReadXML(TPXProject& Root, const std::u16string& XML) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Text;
    Text.Write(XML.data(), static_cast<int64_t>(XML.size() * 2));
    Text.SetPosition(0);
    TXMLFilter Reader(&Text, bffNoJobs, &Version);
    return Reader.Read(u"PROJECT", &Root, false);
}

// Replaces the text after the first From up to the next '<' by To.
std::u16string Patched(std::u16string Text, const std::u16string& From, const std::u16string& To) {
    const size_t At = Text.find(From);
    EXPECT_NE(At, std::u16string::npos) << UnicodeString(From).ToUtf8();
    if (At == std::u16string::npos)
        return Text;
    const size_t End = Text.find(u'<', At + From.size());
    return Text.replace(At + From.size(), End - At - From.size(), To);
}

TEST_F(GlobalData, ReadPotBaseAndUnusedOptionBitsAreKept) {
    TPXProject Root(nullptr, 2, nullptr);
    const std::u16string XML = WriteXML(Root);
    std::u16string Changed = Patched(XML, u"<PreDOIOPotProviderID>", u"0x0012");
    Changed = Patched(Changed, u"<Options>", u"0x00000001");
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadXML(Copy, Changed), bfrFirstError);
    EXPECT_EQ(Global(Copy).GetPotProvider()->GetPotBase(), 0x12u);
    EXPECT_EQ(Global(Copy).GetOptions(), 1u);
    EXPECT_FALSE(Global(Copy).GetPropValue<bool>(u"multicast_enable"));
    // Written back: the base as 0, the option word unchanged.
    const std::u16string Again = WriteXML(Copy);
    EXPECT_EQ(Again.find(u"0x0012"), std::u16string::npos);
    EXPECT_NE(Again.find(u"<Options>0x00000001<"), std::u16string::npos);
}

TEST_F(GlobalData, AStreamWithoutTheRecordReadsWithTheRecordAtItsDefaults) {
    TPXProject Root(nullptr, 2, nullptr);
    Global(Root).GetHWInfo()->FVersion = 0x08010000;
    const std::u16string XML = WriteXML(Root);
    const size_t Begin = XML.find(u"<PXDataHWInfo>");
    const std::u16string EndTag = u"</PXDataHWInfo>";
    const size_t End = XML.find(EndTag);
    ASSERT_NE(Begin, std::u16string::npos);
    ASSERT_NE(End, std::u16string::npos);
    std::u16string Without = XML;
    Without.erase(Begin, End + EndTag.size() - Begin);
    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadXML(Copy, Without), bfrFirstError);
    EXPECT_EQ(Global(Copy).GetHWInfo()->FVersion, 0u);
    // With the record: its version is read, and the database here (none) lacks it.
    TPXProject Again(nullptr, 2, nullptr);
    EXPECT_EQ(ReadXML(Again, XML), bfrHWDBIncompatible);
    EXPECT_EQ(Global(Again).GetHWInfo()->FVersion, 0x08010000u);
}

TEST_F(GlobalData, OlderDataMakesTheFontsAgainAfterLoading) {
    TPXProject Root(nullptr, 2, nullptr);
    for (uint32_t FileVersion : {0x09000700u, 0x09000800u}) {
        SCOPED_TRACE(FileVersion);
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Version.CurrentFileVersion.SetValue(FileVersion);
        Platform::TMemoryStream Stream;
        {
            TBinaryFilter32 Writer(&Stream, bffNoJobs, &Version);
            ASSERT_LT(Writer.Write(u"PROJECT", &Root), bfrFirstError);
        }
        Stream.SetPosition(0);
        TPXProject Copy(nullptr, 2, nullptr);
        TBlockFilterVersion ReadVersion = ProjectFileVersion;
        ReadVersion.LowestReadableFileVersion.SetValue(0x07000000);
        TBinaryFilter32 Reader(&Stream, bffNoJobs, &ReadVersion);
        ASSERT_LT(Reader.Read(u"PROJECT", &Copy, false), bfrFirstError);
        const std::deque<TALProcInfo> Procs = Copy.GetAfterLoadProcs(GlobalFontsVersion);
        if (FileVersion < GlobalFontsVersion) {
            ASSERT_EQ(Procs.size(), 1u);
            EXPECT_EQ(Procs[0].Stages, uint32_t{plsFinalize});
            EXPECT_EQ(Procs[0].Proc.GetObject(), static_cast<void*>(Copy.GetGlobalDataObject()));
        } else {
            EXPECT_TRUE(Procs.empty());
        }
    }
}

// ---- initialisation

TEST_F(GlobalData, InitialisationRunsItsStepsInOrderAndResetsThePreviews) {
    TPXProject Root(nullptr, 2, nullptr);
    TRecordingGlobal Node(&Root, 40);
    Calls.clear();
    Node.SetPropValue(u"TFTPreviewPalette", uint32_t{7});
    Node.SetPropValue(u"TFTPreviewGroup", uint32_t{9});
    Calls.clear();
    Node.InitAfterLoad();
    // The talkback system exists from the step after the fonts on.
    // The preview palette changed: the colour references follow it.
    EXPECT_EQ(Calls, (std::vector<std::string>{"palettes", "fonts", "names+talkback", "snapshots", "relink"}));
    // No palette and no preview group in the project: both refer to none, whatever they held.
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"TFTPreviewPalette"), 0u);
    EXPECT_EQ(Node.GetPropValue<uint32_t>(u"TFTPreviewGroup"), 0u);

    Calls.clear();
    Node.InitValues();
    EXPECT_EQ(Calls, (std::vector<std::string>{"palettes", "fonts+talkback", "names+talkback", "snapshots"}));

    Calls.clear();
    Node.AfterReadHook(nullptr);
    EXPECT_EQ(Calls, (std::vector<std::string>{"names+talkback", "subscribers", "palettes"}));
}

// ---- hardware-database update

TEST_F(GlobalData, OlderDatabasesUpgradeTheKeysViewContainers) {
    TViewDouble View(31);
    TPXObject Plain(nullptr, 5, false, 0);
    for (uint32_t Old : {0x08620000u, 0x08630000u}) {
        SCOPED_TRACE(Old);
        TPXProject Root(nullptr, 2, nullptr);
        struct TCase {
            uint16_t Function;
            const char16_t* Ref;
            IPXObject* Target;
        };
        const TCase Cases[] = {{0xA003, u"View", &View},
                               {0xA007, u"FaderViews", &View},
                               {0xA001, u"CentralViews", &View},
                               {0xA003, u"View", &Plain},
                               {0xA002, u"View", &View}};
        std::vector<TKeyDouble*> Keys;
        for (const TCase& Case : Cases) {
            auto* Key = new TKeyDouble(Root.GetKeyVector(), static_cast<uint32_t>(Keys.size() + 1), Case.Function);
            Key->Refs[Case.Ref] = Case.Target;
            Key->SetPropValue(u"ContainerTypeID", uint32_t{5});
            Key->SetPropValue(u"ViewContainer", uint32_t{6});
            Root.GetKeyVector()->InsertElem(InvalidIndex, Key, true);
            Keys.push_back(Key);
        }
        EXPECT_TRUE(Global(Root).BeforeHWInfoUpdate(static_cast<int32_t>(Old), 0x09000000));
        const bool Upgraded = Old < GlobalKeyViewContainersVersion;
        // A view or fader-view key takes its view's type; a central-views key the container (none
        // here); a reference that is no view and another function change nothing.
        EXPECT_EQ(Keys[0]->GetPropValue<uint32_t>(u"ContainerTypeID"), Upgraded ? 31u : 5u);
        EXPECT_EQ(Keys[1]->GetPropValue<uint32_t>(u"ContainerTypeID"), Upgraded ? 31u : 5u);
        EXPECT_EQ(Keys[2]->GetPropValue<uint32_t>(u"ViewContainer"), Upgraded ? 0u : 6u);
        EXPECT_EQ(Keys[2]->GetPropValue<uint32_t>(u"ContainerTypeID"), 5u);
        EXPECT_EQ(Keys[3]->GetPropValue<uint32_t>(u"ContainerTypeID"), 5u);
        EXPECT_EQ(Keys[4]->GetPropValue<uint32_t>(u"ContainerTypeID"), 5u);
        EXPECT_EQ(Keys[4]->GetPropValue<uint32_t>(u"ViewContainer"), 6u);
    }
}

// ---- the record's versions

TEST_F(GlobalData, RecordVersionsBySetterAndByName) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXDataHWInfo& Record = *Global(Root).GetHWInfo();
    EXPECT_EQ(Record.GetName(), u"HWInfoDataBase");
    Record.FVersion = 0x08010000;
    Record.FDeclinedVersion = 0x08050000;
    EXPECT_FALSE(Record.SetProjectHWInfoVersion(0x08010000));
    EXPECT_EQ(Record.FDeclinedVersion, 0x08050000u);
    EXPECT_FALSE(Record.IsChanged());
    EXPECT_TRUE(Record.SetProjectHWInfoVersion(0x08020000));
    EXPECT_EQ(Record.GetProjectHWInfoVersion(), 0x08020000u);
    EXPECT_EQ(Record.FDeclinedVersion, 0x08010000u);
    EXPECT_TRUE(Record.IsChanged());
    EXPECT_EQ(Record.GetPropValue<uint32_t>(u"ProjectHWInfoVersion"), 0x08020000u);
    EXPECT_EQ(Record.GetPropValue<uint32_t>(u"DeclinedHWInfoVersion"), 0x08010000u);
    Record.SetPropValue(u"DeclinedHWInfoVersion", uint32_t{0x09000000});
    Record.SetPropValue(u"ProjectHWInfoVersion", uint32_t{0x08030000});
    EXPECT_EQ(Global(Root).GetDeclinedHWInfoVersion(), 0x09000000u);
    EXPECT_EQ(Global(Root).GetHWInfoVersion(), 0x08030000u);
}

} // namespace

} // namespace globaldatatests
