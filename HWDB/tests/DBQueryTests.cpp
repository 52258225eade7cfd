// Tests of the queries of the hardware database: empty answers, interfaces, signals, keys, view ports, item status,
// audio types, wizard modes and the element cache.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Classes/HWXMLGUIDef.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Views/HWDrawing.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"

#include <set>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace dbquerytests {

using namespace hwdbtest;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

// A rule context that names the outcome of chosen interfaces "$NONE".
class TTestRules : public IHWInterfaceRuleContext {
public:
    uint32_t GetContextType() override { return 7; }
    uint32_t GetContextMode() override { return 2; }
    UnicodeString GetOutcomeName(IHWInfo* interface) override { return none.count(interface) ? u"$NONE" : u"OK"; }
    std::set<IHWInfo*> none;
};

class TDBQueryTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        set = AddSet(1);
        ASSERT_TRUE(db->SelectDataSet(1));
        q = THWInfoDBQueries(db);
        part = AddPart(100, u"Main");
    }
    THWPartInfo* AddPart(uint32_t type, const char16_t* name) {
        auto* p = dynamic_cast<THWPartInfo*>(set->GetParts()->Add(Bo_ns::InvalidIndex));
        p->SetID(type, Bo_ns::sidNotify);
        p->SetTypeID(int32_t(type));
        p->SetName(name);
        return p;
    }
    THWFctBlock* Block(THWPartInfo* p, uint32_t id) {
        if (id == 0)
            return p->GetDefaultFctBlock(0);
        auto* b = dynamic_cast<THWFctBlock*>(p->GetFctBlocks()->GetByIDFast(id));
        if (b == nullptr) {
            b = dynamic_cast<THWFctBlock*>(p->GetFctBlocks()->Add(Bo_ns::InvalidIndex));
            b->SetID(id, Bo_ns::sidNotify);
        }
        return b;
    }
    IBlockObject* AddElement(THWPartInfo* p, uint32_t kind, uint32_t id, uint32_t block = 0) {
        IBlockObject* e = Block(p, block)->GetContainer(kind)->Add(Bo_ns::InvalidIndex);
        e->SetID(id, Bo_ns::sidNotify);
        return e;
    }
    THWInterface* AddInterface(uint32_t id, const char16_t* type) {
        auto* port = dynamic_cast<THWInterface*>(AddElement(part, hfcInterface, id));
        port->SetIFType(type);
        return port;
    }
    static void AddResource(THWInterface* port, uint32_t id) {
        port->GetResourceVector()->Add(Bo_ns::InvalidIndex)->SetID(id, Bo_ns::sidNotify);
    }
    static IBlockObject* ObjectOf(IHWInfo* record) {
        return record != nullptr ? record->GetBlockObjectIntf() : nullptr;
    }

    THWInfoRoot* set = nullptr;
    THWPartInfo* part = nullptr;
    THWInfoDBQueries q;
};

} // namespace

TEST_F(TDBQueryTest, WithoutAnActiveDataSetEveryQueryAnswersEmpty) {
    set->AddDefine(u"AudioType", u"MONO_ID", 5);
    set->GetConfCtrlActions()->AddAction(u"L", u"X", u"1", u"", u"");
    ASSERT_TRUE(db->DeleteDataSet(1));
    ASSERT_EQ(db->GetActiveDataSet(), nullptr);
    TObjectsList list;
    EXPECT_EQ(q.ListParts(&list), 0);
    EXPECT_EQ(q.GetPartInfo(100), nullptr);
    EXPECT_EQ(q.KeyTerms(u"K", &list), 0);
    EXPECT_EQ(q.GetKeyTerm(u"K"), u"");
    EXPECT_FALSE(q.HasKeyTerm(u"K", u"T"));
    EXPECT_EQ(q.GetKeyTermValue(u"K"), 0);
    EXPECT_EQ(q.FindDefines(u"AudioType", &list), 0);
    EXPECT_EQ(q.GetAudioTypeID(u"MONO", u"AudioType"), 0);
    EXPECT_EQ(q.GetAudioTypeMaxNumber(u"MONO", u"AudioType"), HWUndefined);
    EXPECT_EQ(q.ListViewAssistants(0xFFFFFFFF, &list), 0);
    EXPECT_EQ(q.GetViewAssistant(1), nullptr);
    EXPECT_FALSE(q.AreDrawingsReady());
    EXPECT_EQ(q.GetXMLClass(u"C"), nullptr);
    EXPECT_EQ(q.ListConfigActionDataSource(u"L", 4, &list, nullptr), 0);
    EXPECT_FALSE(q.LinkConfigControl(nullptr, nullptr));
    std::vector<int32_t> types;
    EXPECT_EQ(q.GetWizardModeAudioTypes(1, types), 0);
    EXPECT_TRUE(list.empty());
    // A part argument that is none or no part record answers empty too.
    EXPECT_EQ(q.ListKeys(nullptr, 0xFFFFFFFF, &list), 0);
    THWInfoRoot notAPart(nullptr);
    EXPECT_EQ(q.GetKey(&notAPart, 1, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(q.CountMetaElements(nullptr), 0);
}

TEST_F(TDBQueryTest, ListInterfacesByRuleContextAndResource) {
    THWInterface* a = AddInterface(1, u"A");
    THWInterface* b = AddInterface(2, u"B");
    AddInterface(3, u"C");
    // Hashed exactly as given: not upper-cased, '$' kept.
    const UnicodeString resource = u"$Dsp.Power";
    AddResource(a, Vaqutil_ns::Crc32Buffer(reinterpret_cast<const uint8_t*>(u"$Dsp.Power"), 20));
    AddResource(b, HWStringHash(resource));

    TObjectsList list;
    list.push_back(TListObject(99, u"caller's", 0));
    EXPECT_EQ(q.ListInterfaces(part, 0xFFFFFFFF, u"", &list, nullptr), 1);
    EXPECT_EQ(list[0].name, u"caller's");

    list.Clear();
    EXPECT_EQ(q.ListInterfaces(part, 0xFFFFFFFF, resource, &list, nullptr), 1);
    EXPECT_EQ(ObjectOf(list[0].GetObject<IHWInfo>()), a);

    TTestRules rules;
    rules.none.insert(a);
    list.Clear();
    EXPECT_EQ(q.ListInterfaces(part, 0xFFFFFFFF, resource, &list, &rules), 0);
    EXPECT_EQ(q.ListInterfaces(part, 0xFFFFFFFF, u"", &list, &rules), 2);
    list.Clear();
    EXPECT_EQ(q.ListInterfaces(part, 0xFFFFFFFF, &list, &rules), 2);
    EXPECT_FALSE(list.FindObject(static_cast<IHWInfo*>(a)));
}

TEST_F(TDBQueryTest, ListInterfacesOfTypeMatchesPrefixOrWholeUpperCasedType) {
    const char16_t* types[] = {u"DSP", u"DSP2", u"dsp", u"MADI", u"DS"};
    for (uint32_t i = 0; i < 5; ++i)
        AddInterface(i + 1, types[i]);
    const struct {
        const char16_t* type;
        std::vector<uint32_t> ids;
    } cases[] = {{u"dsp*", {1, 2}}, {u"dsp", {1}}, {u"*", {1, 2, 3, 4, 5}}, {u"madi", {4}}, {u"x*", {}}};
    for (const auto& c : cases) {
        TObjectsList list;
        q.ListInterfacesOfType(part, 0xFFFFFFFF, c.type, &list);
        std::vector<uint32_t> ids;
        for (const auto& e : list)
            ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << UnicodeString(c.type).ToUtf8();
    }
}

TEST_F(TDBQueryTest, ListSignalsBySelection) {
    dynamic_cast<THWSignal*>(AddElement(part, hfcSignal, 1))->SetPropValue(u"IOFlag", uint32_t(1));
    dynamic_cast<THWSignal*>(AddElement(part, hfcSignal, 2))->SetPropValue(u"IOFlag", uint32_t(0));
    const struct {
        uint32_t selection;
        std::vector<uint32_t> ids;
    } cases[] = {{0, {}}, {0x3FFFFFFF, {}}, {0xC0000000, {1, 2}}, {0x80000000, {1}}, {0x40000000, {2}}};
    for (const auto& c : cases) {
        TObjectsList list;
        q.ListSignals(part, 0xFFFFFFFF, &list, c.selection);
        std::vector<uint32_t> ids;
        for (const auto& e : list)
            ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << std::hex << c.selection;
    }
}

TEST_F(TDBQueryTest, SignalChannels) {
    auto* signal = dynamic_cast<THWSignal*>(AddElement(part, hfcSignal, 1));
    for (uint32_t id : {3u, 4u})
        signal->GetChannels()->Add(Bo_ns::InvalidIndex)->SetID(id, Bo_ns::sidNotify);
    TObjectsList list;
    EXPECT_EQ(q.ListSignalChannels(signal, &list, nullptr), 2);
    EXPECT_EQ(q.ListPartChannels(part, 0xFFFFFFFF, &list, nullptr), 4);
    EXPECT_EQ(ObjectOf(q.GetSignalChannel(signal, 4)), signal->GetChannels()->GetByIndex(1));
    EXPECT_EQ(q.GetSignalChannel(signal, 5), nullptr);
    Bo_ns::IBOBaseVector* vector = nullptr;
    EXPECT_EQ(q.GetSignalChannelVector(signal, vector), 0);
    EXPECT_EQ(vector, static_cast<Bo_ns::IBOBaseVector*>(signal->GetChannels()));
    EXPECT_EQ(q.GetSignalChannelVector(part, vector), 0);
    EXPECT_EQ(vector, nullptr);
}

TEST_F(TDBQueryTest, GetKeyRunsThroughTheSubPartsModuloTheKeysPerStrip) {
    THWPartInfo* first = AddPart(201, u"Strip A");
    THWPartInfo* second = AddPart(202, u"Strip B");
    std::vector<IBlockObject*> keys;
    for (uint32_t i = 1; i <= 4; ++i)
        keys.push_back(AddElement(first, hfcKeyInfo, 10 + i));
    for (uint32_t i = 1; i <= 4; ++i)
        keys.push_back(AddElement(second, hfcKeyInfo, 20 + i));
    auto* combiA = dynamic_cast<THWInfo*>(AddElement(part, hfcSubPart, 1));
    auto* combiB = dynamic_cast<THWInfo*>(AddElement(part, hfcSubPart, 2));
    combiA->SetPropValue(u"TypeID", int32_t(201));
    combiB->SetPropValue(u"TypeID", int32_t(202));
    part->SetMetaKeyCount(4);
    part->SetStripCount(2);
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_EQ(ObjectOf(q.GetKey(part, n, 0xFFFFFFFF)), keys[size_t(n - 1)]) << n;
    EXPECT_EQ(ObjectOf(q.GetKey(part, 5, 0xFFFFFFFF)), keys[0]);
    EXPECT_EQ(q.GetKey(part, 0, 0xFFFFFFFF), nullptr);

    // The keys per strip cannot be told: none instead of a division by zero.
    part->SetStripCount(0);
    EXPECT_EQ(q.GetKey(part, 1, 0xFFFFFFFF), nullptr);
    part->SetStripCount(2);
    part->SetMetaKeyCount(0);
    EXPECT_EQ(q.GetKey(part, 1, 0xFFFFFFFF), nullptr);

    // Without sub-parts: the key whose id is the number.
    EXPECT_EQ(ObjectOf(q.GetKey(first, 12, 0xFFFFFFFF)), keys[1]);
    EXPECT_EQ(q.GetKey(first, 2, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(ObjectOf(q.FindSubPartByPort(part, 0, 0xFFFFFFFF)), combiA);
}

TEST_F(TDBQueryTest, DisplaysAndEncodersRunThroughTheSubPartsByIndex) {
    THWPartInfo* sub = AddPart(201, u"Sub");
    IBlockObject* d1 = AddElement(sub, hfcDisplayInfo, 5);
    IBlockObject* d2 = AddElement(sub, hfcDisplayInfo, 6);
    auto* combi = dynamic_cast<THWInfo*>(AddElement(part, hfcSubPart, 1));
    combi->SetPropValue(u"TypeID", int32_t(201));
    AddElement(part, hfcSubPart, 2)->GetID(); // names no part: contributes nothing
    EXPECT_EQ(ObjectOf(q.GetDisplay(part, 1, 0xFFFFFFFF)), d2);
    EXPECT_EQ(q.GetDisplay(part, 2, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(ObjectOf(q.GetDisplay(sub, 0, 0xFFFFFFFF)), d1);
    EXPECT_EQ(q.GetDisplay(sub, -1, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(q.GetEncoder(sub, 0, 0xFFFFFFFF), nullptr);
}

TEST_F(TDBQueryTest, ViewPortsPreferTheTypedCommandOfAPortInfo) {
    THWDBObjectVector* store = set->GetPaintCmds();
    auto addCmd = [&](uint32_t id, const char16_t* type, uint32_t info) {
        auto* cmd = dynamic_cast<THWInfo*>(store->Add(Bo_ns::InvalidIndex));
        cmd->SetPropValue(u"PortType", std::u16string_view(type));
        cmd->SetPropValue(u"PortInfo", info);
        cmd->SetID(id, Bo_ns::sidNotify);
    };
    addCmd(1, u"", 0x00110003);     // untyped port
    addCmd(2, u"MADI", 0x00110003); // typed port of the same port info
    addCmd(3, u"", 0);              // no port
    addCmd(4, u"", 0x00000005);     // untyped port the function calls "$NONE"
    addCmd(5, u"AES", 0x00000007);  // typed port whose name differs
    auto* view = dynamic_cast<THWPartView*>(part->GetViews()->Add(Bo_ns::InvalidIndex));
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 99u})
        view->GetCmdList()->Insert(Bo_ns::InvalidIndex, id);
    auto names = [](uint32_t info) -> UnicodeString {
        return info == 0x00110003 ? u"MADI" : info == 5 ? u"$NONE" : u"OTHER";
    };
    TObjectsList list;
    EXPECT_EQ(q.ListViewPorts(view, &list, names), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 2u);
    EXPECT_EQ(list[0].tag, 0u);
    EXPECT_EQ(list[1].id, 3u);
    EXPECT_EQ(list[1].tag, 1u);

    // Without a function every typed command is skipped.
    list.Clear();
    EXPECT_EQ(q.ListViewPorts(view, &list, nullptr), 3);
    EXPECT_EQ(list[0].id, 1u);
}

TEST_F(TDBQueryTest, ViewAssistantsByIDAndFlags) {
    auto* first = dynamic_cast<THWInfo*>(set->GetViewAssistants()->Add(Bo_ns::InvalidIndex));
    first->SetID(4, Bo_ns::sidNotify);
    first->SetPropValue(u"Name", std::u16string_view(u"FADERS"));
    TObjectsList list;
    EXPECT_EQ(q.ListViewAssistants(0, &list), 0);
    EXPECT_EQ(q.ListViewAssistants(0x1, &list), 1);
    EXPECT_EQ(list[0].id, 4u);
    EXPECT_EQ(list[0].name, u"FADERS");
    ASSERT_NE(q.GetViewAssistant(4), nullptr);
    EXPECT_EQ(ObjectOf(q.GetViewAssistant(4)->GetHWInfo()), first);
    EXPECT_EQ(q.GetViewAssistant(5), nullptr);
    EXPECT_TRUE(q.AreDrawingsReady());
}

TEST_F(TDBQueryTest, FilterByItemStatusKeepsSelectedStatusesAndPartsWithout) {
    const struct {
        uint32_t type;
        int32_t status; // HWUndefined: none
    } parts[] = {{301, 0}, {302, 2}, {303, HWUndefined}, {304, -31}, {305, 1}};
    for (const auto& p : parts) {
        THWPartInfo* rec = AddPart(p.type, u"P");
        if (p.status != HWUndefined)
            Block(rec, 0)->SetConstValue(u"RESOURCE.ITEMSTATUS", p.status);
    }
    // A status in function block 1, selected only by the mode whose id the entry's tag names.
    THWPartInfo* moded = AddPart(306, u"Moded");
    Block(moded, 1)->SetConstValue(u"RESOURCE.ITEMSTATUS", 2);
    auto* mode = dynamic_cast<THWPartMode*>(moded->GetPartModes()->Add(Bo_ns::InvalidIndex));
    mode->SetID(3, Bo_ns::sidNotify);
    mode->SetPropValue(u"ActiveFctBlockBits", uint32_t(0b10));

    TObjectsList list;
    for (uint32_t type : {301u, 302u, 303u, 304u, 305u, 306u, 999u})
        list.push_back(TListObject(type, u"", 0));
    list.push_back(TListObject(306, u"", 3));
    q.FilterByItemStatus(&list, 0x1);
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (const auto& e : list)
        kept.push_back({e.id, e.tag});
    // -31 is bit 1 of the unsigned value, so it goes like status 1.
    EXPECT_EQ(kept, (std::vector<std::pair<uint32_t, uint32_t>>{{301, 0}, {303, 0}, {306, 0}, {999, 0}}));
}

TEST_F(TDBQueryTest, AudioTypesAndWizardModes) {
    set->AddDefine(u"AudioType", u"MONO_ID", 5);
    set->AddDefine(u"AudioType", u"MONO_Port", 2);
    set->AddDefine(u"AudioType", u"MONO_MAXNUMBER", 64);
    set->AddDefine(u"AudioType", u"STEREO", 8);
    set->AddDefine(u"AudioType", u"SURROUND", 9);
    EXPECT_EQ(q.GetAudioTypeID(u"Mono", u"AudioType"), 5);
    EXPECT_EQ(q.GetAudioTypePort(u"Mono", u"AudioType"), 2);
    EXPECT_EQ(q.GetAudioTypeMaxNumber(u"Mono", u"AudioType"), 64);
    EXPECT_EQ(q.GetAudioTypeMaxNumber(u"Unknown", u"AudioType"), HWUndefined);
    EXPECT_EQ(q.GetAudioTypeID(u"Unknown", u"AudioType"), 0);

    for (const char16_t* t : {u"$Stereo", u"MISSING", u"$$Surround"})
        set->GetRelations()->AddTerm(u"WIZMODE3_BL_AUDIOTYPES", t);
    std::vector<int32_t> types{1};
    EXPECT_EQ(q.GetWizardModeAudioTypes(3, types), 3);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 8, 9}));
    EXPECT_EQ(q.GetKeyTerm(u"WizMode3_BL_AudioTypes"), u"$Stereo");
    EXPECT_TRUE(q.HasKeyTerm(u"WizMode3_BL_AudioTypes", u"missing"));

    TObjectsList defines;
    EXPECT_EQ(q.FindDefines(u"audiotype", &defines), 5);
    EXPECT_EQ(defines[0].name, u"AUDIOTYPE.MONO_ID");
    EXPECT_EQ(defines[0].id, 5u);
}

TEST_F(TDBQueryTest, RepeatedElementQueriesComeFromThePartsCache) {
    IBlockObject* key = AddElement(part, hfcKeyInfo, 1);
    TObjectsList first;
    EXPECT_EQ(q.ListKeys(part, 0xFFFFFFFF, &first), 1);
    EXPECT_EQ(first[0].name, key->GetID() == 1 ? dynamic_cast<IHWInfo*>(key)->GetDisplayName() : u"");
    const size_t cached = part->GetCachedQueryCount();
    // An element added later is not seen by the same question: it is answered from the cache.
    AddElement(part, hfcKeyInfo, 2);
    TObjectsList again;
    again.push_back(TListObject(7, u"kept", 0));
    EXPECT_EQ(q.ListKeys(part, 0xFFFFFFFF, &again), 2);
    EXPECT_EQ(again[1].id, 1u);
    EXPECT_EQ(part->GetCachedQueryCount(), cached);
    EXPECT_EQ(ObjectOf(q.GetKey(part, 1, 0xFFFFFFFF)), key);
    EXPECT_EQ(q.CountMetaElements(part), 0);
}

TEST_F(TDBQueryTest, XMLClassesOfTheActiveDataSetAndTheirFrames) {
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<XMLCLASS classname='Class_GUI'><GUIFRAME name='Main' label='Main page'/>"
                            u"<EDITOR Label='Name' Control='Edit' Data='Label'/></XMLCLASS>"));
    TXMLClass* cls = AddXMLClassToRoot(set, doc.DocumentElement());
    ASSERT_NE(cls, nullptr);
    Platform::TXmlNode frameNode = doc.DocumentElement().FirstChild();
    TXMLGUIFrameDef* frame = cls->AddXMLGUIFrame(frameNode);
    ASSERT_NE(frame, nullptr);
    frame->AddXMLControl(frameNode.NextSibling(), nullptr);

    EXPECT_EQ(q.GetXMLClass(u"class_gui"), static_cast<Bo_ns::IXMLClass*>(cls));
    EXPECT_EQ(q.GetClassDefBuffer(), set->GetXMLClassDefs());
    EXPECT_EQ(q.GetGUIFrameLabel(u"Class_GUI", u"main"), u"Main page");
    EXPECT_EQ(q.GetGUIFrame(u"Class_GUI", u"main"), cls->GetGUIFrameHash(u"main"));
    TObjectsList list;
    list.push_back(TListObject(9, u"kept", 0));
    EXPECT_EQ(q.ListGUIFrameControls(u"Class_GUI", u"Main", &list), 2);

    // Without such a class: the frame name, 0 and the list's count.
    EXPECT_EQ(q.GetXMLClass(u"Nothing"), nullptr);
    EXPECT_EQ(q.GetGUIFrameLabel(u"Nothing", u"Frame"), u"Frame");
    EXPECT_EQ(q.GetGUIFrame(u"Nothing", u"Frame"), 0u);
    EXPECT_EQ(q.ListGUIFrameControls(u"Nothing", u"Frame", &list), 2);
    ASSERT_TRUE(db->DeleteDataSet(1));
    EXPECT_EQ(q.GetClassDefBuffer(), nullptr);
}

TEST_F(TDBQueryTest, OptionsAutoConnectsAndInterfaceOptionsComeFromTheirRelations) {
    Block(part, 0)->GetKeyValues()->AddTerm(u"COLOURS", u"RED");
    Block(part, 1)->GetKeyValues()->AddTerm(u"COLOURS", u"BLUE");
    Block(part, 0)->GetAutoConnects()->AddTerm(u"3", u"MADI");
    THWInterface* port = AddInterface(1, u"DSP");
    port->GetKeyValues()->AddTerm(u"SPEED", u"FAST");

    TObjectsList list;
    list.push_back(TListObject(9, u"kept", 0));
    EXPECT_EQ(q.PartOptions(part, 0b01, u"colours", &list), 2);
    EXPECT_EQ(list[1].name, u"RED");
    list.Clear();
    EXPECT_EQ(q.PartOptions(part, 0b11, u"Colours", &list), 2);
    list.Clear();
    EXPECT_EQ(q.AutoConnects(part, 0xFFFFFFFF, 3, &list), 1);
    EXPECT_EQ(list[0].name, u"MADI");
    EXPECT_EQ(q.AutoConnects(part, 0xFFFFFFFF, 4, &list), 1);
    list.Clear();
    EXPECT_EQ(q.InterfaceOptions(port, u"speed", &list), 1);
    EXPECT_EQ(list[0].name, u"FAST");
    EXPECT_EQ(q.InterfaceOptions(part, u"speed", &list), 1); // no interface: nothing added
}

} // namespace dbquerytests
