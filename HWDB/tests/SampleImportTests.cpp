// The sample hardware definitions in data/hwdb import cleanly and give the values their elements
// and attributes stand for.
#include "HWDBTestSupport.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Classes/HWXMLGUIDef.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Records/HWStringList.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQUtil/VAQChecksum.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef VAQ_HWDB_SAMPLE_DIR
#error "VAQ_HWDB_SAMPLE_DIR must name the folder of the sample definitions"
#endif

// This file's own names, apart from those of the other test files built with it.
namespace sampleimporttests {

namespace {

using namespace Hwinfo_ns;

class SampleImportTest : public hwdbtest::THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        const vaqtest::THWImportRun run = hw->Run(VAQ_HWDB_SAMPLE_DIR);
        root = run.DataSet;
        ASSERT_NE(root, nullptr);
        state = run.State;
    }

    // All import messages, one a line.
    std::string Messages() {
        TObjectsList list(nullptr, u"SampleImportMessages");
        db->GetMessages(&list);
        std::string text;
        for (const Bo_ns::TListObject& entry : list)
            text += entry.name.ToUtf8() + "\n";
        return text;
    }

    THWPartInfo* Part(int32_t type) {
        auto* part = dynamic_cast<THWPartInfo*>(root->GetPartInfo(type));
        EXPECT_NE(part, nullptr) << "part type " << type;
        return part;
    }
    static THWFctBlock* Block(THWPartInfo* part, uint32_t id) {
        if (part == nullptr)
            return nullptr;
        auto* block = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->GetRecord(id));
        EXPECT_NE(block, nullptr) << "function block " << id;
        return block;
    }
    template <class T>
    static T* Record(THWFctBlock* block, uint32_t container, uint32_t id) {
        if (block == nullptr)
            return nullptr;
        THWDBObjectVector* vector = block->GetContainer(container);
        if (vector == nullptr)
            return nullptr;
        return dynamic_cast<T*>(vector->GetRecord(id));
    }
    static THWInterface* Port(THWPartInfo* part, int32_t id) {
        if (part == nullptr)
            return nullptr;
        auto* port = dynamic_cast<THWInterface*>(part->GetInterface(id, 0xFFFFFFFFu));
        EXPECT_NE(port, nullptr) << "port " << id << " of " << part->GetName().ToUtf8();
        return port;
    }
    // CRC-32 over the UTF-16LE code units of the text.
    static uint32_t TextCrc(const std::u16string& text) {
        std::string bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return Vaqutil_ns::Crc32Buffer(bytes.data(), bytes.size());
    }

    THWInfoRoot* root = nullptr;
    int32_t state = -1;
};

constexpr int32_t CoreType = 100, FrameType = 200, FaderModuleType = 201, CentralType = 202, MicCardType = 401,
                  EmberType = 7999;

TEST_F(SampleImportTest, ImportsWithoutMessagesAndKeepsTheIdentity) {
    EXPECT_EQ(state, hisOk);
    EXPECT_EQ(Messages(), "");
    THWInfoRootInfo* info = root->GetRootInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Version, 0x01000000u);
    EXPECT_EQ(info->DataSource, 3u);
    EXPECT_EQ(info->Comment.GetText(), u"Plexor sample hardware set");
    // One change message at the data-set level.
    EXPECT_EQ(root->GetChangeMessages()->Size(), 1u);
    EXPECT_EQ(root->ListChangeMessages(0xFFFFFFFFu, 0, 1, nullptr), 1);
}

TEST_F(SampleImportTest, CoreModesRoutingResourcesAndArticles) {
    THWPartInfo* core = Part(CoreType);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetName(), u"Sample Core");
    EXPECT_EQ(core->GetClass(), 1);

    // Mode 0 runs blocks 0 and 1, mode 1 blocks 0 and 2; both filters let every block through.
    THWPartMode* standard = core->FindModeByFctBlockBits(0b011);
    THWPartMode* redundant = core->FindModeByFctBlockBits(0b101);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(redundant, nullptr);
    EXPECT_EQ(standard->GetID(), 0u);
    EXPECT_EQ(redundant->GetID(), 1u);
    EXPECT_EQ(core->FindModeByFctBlockBits(0b001), nullptr);
    EXPECT_EQ(core->GetDefaultModeFctBlockBits(), 0b011u);

    THWFctBlock* base = Block(core, 0);
    ASSERT_NE(base, nullptr);
    // Static routing: (in << 16) + out.
    auto* routing = Record<THWInfo>(base, hfcRoutingTable, 0x00010002);
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->GetPropValue<uint32_t>(u"Count"), 64u);

    // Resource ids are ((block id + 1) << 24) | the next id of the container, in document order;
    // a required amount is stored negated, a rule without a value is "any".
    struct ResourceCase {
        uint32_t container, block, id;
        const char16_t* name;
        int32_t value;
    } resources[] = {
        {hfcResource, 0, 0x01000001, u"RESOURCE.DSPCHANNELS", 256},
        {hfcResource, 0, 0x01000002, u"RESOURCE.CARDSLOTS", 3},
        {hfcResource, 0, 0x01000003, u"RESOURCE.POWER48V", -120},
        {hfcRules, 0, 0x01000001, u"SINGLECORE", 0x7FFFFFFE},
        {hfcConsts, 0, 0x01000001, u"RESOURCE.ARTIKELNUMMER", 4711100},
        {hfcResource, 1, 0x02000001, u"RESOURCE.DSPCHANNELS", 128},
        {hfcConsts, 2, 0x03000001, u"RESOURCE.ARTIKELNUMMER", 4711101},
    };
    for (const ResourceCase& c : resources) {
        SCOPED_TRACE(UnicodeString(c.name).ToUtf8());
        auto* resource = Record<THWInfo>(Block(core, c.block), c.container, c.id);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->GetPropText(u"Name", nullptr, u""), c.name);
        EXPECT_EQ(resource->GetPropValue<int32_t>(u"Value"), c.value);
    }

    // Article numbers find their function block.
    EXPECT_EQ(dynamic_cast<THWFctBlock*>(root->FindFctBlockByArticle(4711100)), base);
    EXPECT_EQ(dynamic_cast<THWFctBlock*>(root->FindFctBlockByArticle(4711101)), Block(core, 2));
    EXPECT_EQ(dynamic_cast<THWFctBlock*>(root->FindFctBlockByArticle(4711401)), Block(Part(MicCardType), 0));
    EXPECT_EQ(root->FindFctBlockByArticle(4711999), nullptr);
}

TEST_F(SampleImportTest, CoreUnitsAndInsertConnectExclusion) {
    THWPartInfo* core = Part(CoreType);
    THWPartInfo* frame = Part(FrameType);
    THWPartInfo* ember = Part(EmberType);
    ASSERT_TRUE(core && frame && ember);
    EXPECT_TRUE(core->IsCoreUnit());
    EXPECT_FALSE(frame->IsCoreUnit());
    EXPECT_FALSE(ember->IsCoreUnit());
    // The Ember unit's port type is listed as not insert-connected; the core's ports are not.
    EXPECT_TRUE(ember->HasNoInsertConnectInterface());
    EXPECT_FALSE(core->HasNoInsertConnectInterface());
    EXPECT_FALSE(frame->HasNoInsertConnectInterface());
}

// A console drops units of part types it does not offer when a project is read: every part of the
// program's own set must be offered by one of the four lists, or a saved console loses its units.
TEST_F(SampleImportTest, EveryPartIsOfferedToAConsole) {
    std::vector<int32_t> offered;
    for (const char16_t* key : {u"CORE_UNITS_VISIBLE", u"IO_UNITS", u"IO_UNITS_VISIBLE", u"IGNORE_ON_VALIDATE"}) {
        Bo_ns::TObjectsList terms;
        root->GetRelations()->GetKeyTerms(key, &terms);
        for (const Bo_ns::TListObject& term : terms)
            offered.push_back(static_cast<int32_t>(term.id));
    }
    ASSERT_GT(root->GetParts()->Size(), 0u);
    for (uint32_t index = 0; index < root->GetParts()->Size(); ++index) {
        auto* part = dynamic_cast<THWPartInfo*>(root->GetParts()->GetByIndex(index));
        ASSERT_NE(part, nullptr);
        EXPECT_NE(std::find(offered.begin(), offered.end(), part->GetTypeID()), offered.end())
            << "part type " << part->GetTypeID() << " is offered by no list";
    }
}

TEST_F(SampleImportTest, PortsRulesMappingAndConnections) {
    THWPartInfo* core = Part(CoreType);
    THWPartInfo* frame = Part(FrameType);
    THWPartInfo* faders = Part(FaderModuleType);
    THWPartInfo* central = Part(CentralType);
    THWPartInfo* card = Part(MicCardType);
    THWPartInfo* ember = Part(EmberType);
    ASSERT_TRUE(core && frame && faders && central && card && ember);

    // The unit-network port names a rule and has no "params": it gets its neighbours' ids.
    THWInterface* net = Port(core, 41);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->GetPropText(u"IFType", nullptr, u""), u"RJ45UNITNET");
    ASSERT_EQ(net->GetParamCount(), 2u);
    EXPECT_EQ(net->GetParam(0), 40u);
    EXPECT_EQ(net->GetParam(1), 42u);
    EXPECT_EQ(net->GetIFType(core, nullptr), u"RJ45UNITNET");

    // The frame's ports stand for the ports of its sub-parts; an unmapped port for itself.
    THWInterface* link1 = Port(frame, 1);
    THWInterface* central_link = Port(frame, 4);
    ASSERT_TRUE(link1 && central_link);
    EXPECT_EQ(link1->GetMappedInterface(), static_cast<IHWInterface*>(Port(faders, 1)));
    EXPECT_EQ(central_link->GetMappedInterface(), static_cast<IHWInterface*>(Port(central, 1)));
    EXPECT_EQ(net->GetMappedInterface(), static_cast<IHWInterface*>(net));

    // Connections come from the data set's relations, in either direction.
    struct ConnectCase {
        THWPartInfo* a;
        int32_t portA;
        THWPartInfo* b;
        int32_t portB;
        bool connects;
    } cases[] = {
        {core, 1, card, 1, true},       // card slot - card port
        {core, 500, ember, 254, true},  // Ember+ host - Ember+ unit
        {core, 10, faders, 1, true},    // fader link - fader port
        {core, 30, Part(250), 1, true}, // power input - supply output
        {core, 41, core, 41, true},     // unit network on both ends
        {core, 1, faders, 1, false},    // card slot - fader port
        {core, 500, card, 1, false},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.portA) + " - " + std::to_string(c.portB));
        THWInterface* a = Port(c.a, c.portA);
        THWInterface* b = Port(c.b, c.portB);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->CanConnect(b, c.a, c.b), c.connects);
        EXPECT_EQ(b->CanConnect(a, c.b, c.a), c.connects);
    }

    // The power inputs and outputs carry the same resource.
    for (auto [part, id] :
         {std::pair{core, 30}, std::pair{core, 31}, std::pair{Part(250), 1}, std::pair{Part(250), 2}}) {
        THWInterface* power = Port(part, id);
        ASSERT_NE(power, nullptr);
        EXPECT_TRUE(power->HasResourceNamed(u"RESOURCE.POWER48V")) << "port " << id;
    }
}

TEST_F(SampleImportTest, SignalsAndChannels) {
    THWFctBlock* mic = Block(Part(MicCardType), 0);
    ASSERT_NE(mic, nullptr);
    // Input signal without a static range: the last channel (offset 6, range 2) sets 8.
    auto* in = Record<THWSignal>(mic, hfcSignal, 1);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetPropValue<uint32_t>(u"Range"), 8u);
    EXPECT_EQ(in->GetPropValue<uint32_t>(u"StaticRange"), 0u);
    EXPECT_EQ(in->GetPropValue<uint32_t>(u"IOFlag"), 0u);
    EXPECT_TRUE(in->HasChannel(0));
    EXPECT_TRUE(in->HasChannel(7));
    EXPECT_FALSE(in->HasChannel(8));
    ASSERT_EQ(in->GetChannels()->Size(), 4u);
    auto* first = dynamic_cast<THWInfo*>(in->GetChannels()->GetRecord(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPropText(u"Label", nullptr, u""), u"Mic 1-2");
    EXPECT_EQ(first->GetPropValue<int8_t>(u"Headroom"), -9);
    EXPECT_EQ(first->GetPropValue<int8_t>(u"MaxLevel"), 18);
    EXPECT_EQ(first->GetPropValue<uint32_t>(u"DisplayOrder"), 1u);
    auto* fourth = dynamic_cast<THWInfo*>(in->GetChannels()->GetRecord(4));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetPropValue<uint32_t>(u"Offset"), 6u);

    // Output signal with a static range: its channel's own levels and the signal's flag.
    auto* out = Record<THWSignal>(mic, hfcSignal, 2);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPropValue<uint32_t>(u"Range"), 2u);
    EXPECT_EQ(out->GetPropValue<uint32_t>(u"StaticRange"), 1u);
    EXPECT_FALSE(out->HasChannel(2));
    auto* monitor = dynamic_cast<THWInfo*>(out->GetChannels()->GetRecord(1));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetPropValue<int8_t>(u"Headroom"), -6);
    EXPECT_EQ(monitor->GetPropValue<int8_t>(u"MaxLevel"), 20);
    EXPECT_EQ(monitor->GetPropValue<uint32_t>(u"IOFlag"), 1u);
}

TEST_F(SampleImportTest, FaderModuleStripKeysAndCounts) {
    THWPartInfo* faders = Part(FaderModuleType);
    ASSERT_NE(faders, nullptr);
    THWFctBlock* strip = Block(faders, 0);
    ASSERT_NE(strip, nullptr);
    // The block's name came through the include's variables.
    EXPECT_EQ(strip->GetName(), u"Strip");
    EXPECT_EQ(faders->GetClass(), 14);
    EXPECT_EQ(faders->GetStripCount(), 6);
    EXPECT_EQ(faders->GetStripWidth(), 40);

    struct KeyCase {
        uint32_t id, flags;
        int32_t stripMap;
    } keys[] = {
        {16, 4, 0x7FFFFFFA}, // own flags, no strip map
        {17, 0, 0x7FFFFFFA},
        {27, 3, 1}, // a strip map sets bit 0
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.id);
        auto* key = Record<THWInfo>(strip, hfcKeyInfo, c.id);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetPropValue<uint32_t>(u"Flags"), c.flags);
        EXPECT_EQ(key->GetPropValue<int32_t>(u"StripMapID"), c.stripMap);
    }
    auto* sel1 = Record<THWInfo>(strip, hfcKeyInfo, 16);
    ASSERT_NE(sel1, nullptr);
    EXPECT_EQ(sel1->GetPropValue<int32_t>(u"X"), 90);
    EXPECT_EQ(sel1->GetPropValue<int32_t>(u"Y"), 90);

    // Class 14: the counts are not divided by the strips. Eleven keys without a strip map, the
    // lowest of them 16.
    EXPECT_EQ(faders->GetMetaKeyCount(), 12);
    EXPECT_EQ(faders->GetMetaDisplayCount(), 1);
    EXPECT_EQ(faders->GetMetaEncCount(), 3);
    EXPECT_EQ(faders->GetKeyCount(), 72);
    EXPECT_EQ(faders->GetKeyAddressOffset(), 0xFFFFFFF0u);
    EXPECT_EQ(faders->GetKeyAddressCount(), 11u);

    // Encoders count per type: types 1, 2, 1.
    const uint32_t idOfType[] = {0, 0, 1};
    for (uint32_t id = 1; id <= 3; ++id) {
        auto* encoder = Record<THWInfo>(strip, hfcEncoderInfo, id);
        ASSERT_NE(encoder, nullptr);
        EXPECT_EQ(encoder->GetPropValue<uint32_t>(u"IDOfType"), idOfType[id - 1]) << "encoder " << id;
    }
    auto* display = Record<THWInfo>(strip, hfcDisplayInfo, 1);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetPropValue<int32_t>(u"Width"), 240);
    EXPECT_EQ(display->GetPropValue<int32_t>(u"Height"), 64);
    EXPECT_NE(Record<THWInfo>(strip, hfcLogic, 2), nullptr);

    // The frame counts its modules in order: three fader modules of 12 keys, then the central one.
    THWPartInfo* frame = Part(FrameType);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMetaKeyCount(), 38);
    EXPECT_EQ(frame->GetMetaEncCount(), 10);
    const int32_t offsets[] = {0, 12, 24, 36};
    for (uint32_t id = 1; id <= 4; ++id) {
        auto* module = Record<THWInfo>(Block(frame, 0), hfcSubPart, id);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetPropValue<int32_t>(u"KeyOffset"), offsets[id - 1]) << "sub-part " << id;
    }
}

TEST_F(SampleImportTest, StringsClassesAndGuiFrames) {
    THWStringList* english = db->FindStringList(u"English");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetString(u"SAMPLE_CORE"), u"Processing core");
    EXPECT_EQ(english->GetString(u"SAMPLE_CORE_HINT"), u"Processing core\nwith two modes");
    EXPECT_EQ(english->GetString(u"SAMPLE_FRAME"), u"Console frame\n18 faders");
    // ReferTo takes the text of the earlier entry.
    EXPECT_EQ(english->GetString(u"SAMPLE_DESK"), u"Console frame\n18 faders");
    EXPECT_EQ(english->GetStringByHash(db->StrToHash(u"SAMPLE_EMBER")), u"Ember+ provider");

    auto* strip = dynamic_cast<TXMLClass*>(root->GetXMLClasses()->GetRecord(db->StrToHash(u"CLASS_SAMPLE_STRIP")));
    auto* preset = dynamic_cast<TXMLClass*>(root->GetXMLClasses()->GetRecord(db->StrToHash(u"CLASS_SAMPLE_PRESET")));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(strip->GetGroups()->Size(), 3u);
    // The vector group names its element class.
    auto* inserts = dynamic_cast<TXMLPropertyGroup*>(strip->GetGroups()->GetRecord(3));
    ASSERT_NE(inserts, nullptr);
    EXPECT_EQ(inserts->GetPropText(u"ElemClass", nullptr, u""), u"CLASS_SAMPLE_PRESET");
    EXPECT_NE(inserts->GetOptions() & 2u, 0u);

    // The frame's id is the hash of its upper-cased name; a control's hash is the CRC of its
    // declaration texts.
    TXMLGUIFrameDef* page = strip->FindGUIFrame(u"StripPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetID(), db->StrToHash(u"STRIPPAGE"));
    EXPECT_NE(strip->GetGUIFrameHash(u"StripPage"), 0u);
    EXPECT_EQ(strip->GetGUIFrameHash(u"NoSuchPage"), 0u);
    ASSERT_EQ(page->GetControls()->Size(), 4u);
    auto* mode = dynamic_cast<THWInfo*>(page->GetControls()->GetByIndex(0));
    auto* group = dynamic_cast<THWInfo*>(page->GetControls()->GetByIndex(1));
    ASSERT_TRUE(mode && group);
    EXPECT_EQ(mode->GetPropValue<uint32_t>(u"EDHash"), TextCrc(u"Mode_ComboBox_Mode___"));
    EXPECT_EQ(group->GetPropValue<uint32_t>(u"EDHash"), TextCrc(u"Dynamics_GroupBox__$MODE__"));
}

TEST_F(SampleImportTest, ViewsActionsAndAssistants) {
    THWPartInfo* faders = Part(FaderModuleType);
    ASSERT_NE(faders, nullptr);
    auto* front = dynamic_cast<THWInfo*>(faders->GetView(1));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetPropValue<int32_t>(u"BBoxWidth"), 980);
    EXPECT_EQ(front->GetPropValue<int32_t>(u"BBoxHeight"), 760);
    EXPECT_TRUE(root->GetConfCtrlActions()->HasAction(u"STRIPGAIN"));
    // The strip assistant and the TFT unit's assistant.
    EXPECT_EQ(root->GetViewAssistants()->Size(), 2u);
    EXPECT_NE(root->GetViewAssistants()->GetRecord(1), nullptr);
    EXPECT_NE(root->GetViewAssistants()->GetRecord(2), nullptr);
}

// The compiled-in image is the sample as imported at build time: without XML and without a
// database file the database selects it. (Data-set change messages are not part of the stored
// form.)
class SampleImageTest : public hwdbtest::THWDBTest {};

TEST_F(SampleImageTest, EmbeddedSetIsTheSample) {
    ASSERT_TRUE(db->Init({hisExternalFile, hisCompiledIn}));
    auto* set = dynamic_cast<THWInfoRoot*>(db->GetActiveDataSet());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetRootInfo()->Version, 0x01000000u);
    EXPECT_EQ(set->GetRootInfo()->DataSource, static_cast<uint32_t>(hisCompiledIn));
    EXPECT_EQ(set->GetRootInfo()->Comment.GetText(), u"Plexor sample hardware set");

    auto* core = dynamic_cast<THWPartInfo*>(set->GetPartInfo(CoreType));
    auto* faders = dynamic_cast<THWPartInfo*>(set->GetPartInfo(FaderModuleType));
    ASSERT_TRUE(core && faders);
    ASSERT_NE(core->FindModeByFctBlockBits(0b101), nullptr);
    EXPECT_EQ(core->FindModeByFctBlockBits(0b101)->GetID(), 1u);
    auto* base = dynamic_cast<THWFctBlock*>(core->GetFctBlocks()->GetRecord(0));
    ASSERT_NE(base, nullptr);
    EXPECT_NE(base->GetContainer(hfcRoutingTable)->GetRecord(0x00010002), nullptr);
    auto* required = dynamic_cast<THWInfo*>(base->GetContainer(hfcResource)->GetRecord(0x01000003));
    ASSERT_NE(required, nullptr);
    EXPECT_EQ(required->GetPropValue<int32_t>(u"Value"), -120);
    EXPECT_EQ(dynamic_cast<THWFctBlock*>(set->FindFctBlockByArticle(4711100)), base);
    EXPECT_EQ(faders->GetMetaKeyCount(), 12);
    EXPECT_EQ(faders->GetKeyAddressOffset(), 0xFFFFFFF0u);
    EXPECT_EQ(faders->GetKeyAddressCount(), 11u);
    auto* net = dynamic_cast<THWInterface*>(core->GetInterface(41, 0xFFFFFFFFu));
    ASSERT_NE(net, nullptr);
    ASSERT_EQ(net->GetParamCount(), 2u);
    EXPECT_EQ(net->GetParam(1), 42u);
    THWStringList* english = db->FindStringList(u"English");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetString(u"SAMPLE_DESK"), u"Console frame\n18 faders");
    EXPECT_NE(set->GetXMLClasses()->GetRecord(db->StrToHash(u"CLASS_SAMPLE_STRIP")), nullptr);
}

// A folder that stays as it is is imported once per process: a later sandbox reads the kept result
// back into a data set of its own that writes the same bytes as the import, what a test changes in
// it reaches no later sandbox, and a database with a set of its own still gets the real import.
// Over a second under the sanitizers: it compares with the sample's XML import, which it runs up to
// three times.
class UnchangedFolderTest : public hwdbtest::THWDBTest {
protected:
    // The active data set's bytes, its time stamp left out.
    static std::string SetBytes(THWInfoDBImpl& database) {
        auto* set = dynamic_cast<THWInfoRoot*>(database.GetActiveDataSet());
        EXPECT_NE(set, nullptr);
        if (set == nullptr)
            return {};
        THWInfoRootInfo info = *set->GetRootInfo();
        info.Timestamp = 0;
        set->SetRootInfo(info);
        Platform::TMemoryStream stream;
        Bo_ns::TBinaryFilter32 writer(&stream, Bo_ns::bffKeepWriteTime, &Bo_ns::HWInfoFileVersion);
        EXPECT_LE(writer.Write(u"BO", set), 0);
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    }
};

TEST_F(UnchangedFolderTest, ReadBackIsTheImportAndStaysPrivate) {
    ASSERT_TRUE(hw->ImportFolder(VAQ_HWDB_SAMPLE_DIR));
    const uint32_t source = hw->DataSet()->GetDataSource();
    const std::string imported = SetBytes(*db);
    const size_t languages = db->GetStringLists()->Size();
    // The first round imports the folder unless an earlier test did; the second reads it back.
    for (int round = 0; round < 2; ++round) {
        vaqtest::THWDBSandbox later;
        ASSERT_TRUE(later.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR));
        if (round == 1) {
            EXPECT_TRUE(later.WasReadBack());
        }
        EXPECT_EQ(later.DataSet()->GetDataSource(), source);
        EXPECT_EQ(later.Database()->GetStringLists()->Size(), languages);
        EXPECT_EQ(later.Database()->GetLangString(u"SAMPLE_DESK"), u"Console frame\n18 faders");
        const std::string read = SetBytes(*later.Database());
        const size_t at = static_cast<size_t>(
            std::mismatch(imported.begin(), imported.end(), read.begin(), read.end()).first - imported.begin());
        const size_t from = at < 16 ? 0 : at - 16;
        EXPECT_TRUE(read == imported) << "round " << round << ": first difference at " << at << ": \""
                                      << read.substr(std::min(from, read.size()), 48) << "\" for \""
                                      << imported.substr(from, 48) << "\"";
        // A change of this sandbox's own set, which the next round must not see.
        later.DataSet()->GetParts()->DeleteAll();
    }
    vaqtest::THWDBSandbox own;
    ASSERT_TRUE(own.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/>"
                                           "<include>parts.xml</include></HARDWARE>"},
                            {"parts.xml", "<PART typeid=\"5\" name=\"P\"/>"}}));
    ASSERT_TRUE(own.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR));
    EXPECT_FALSE(own.WasReadBack());
    EXPECT_TRUE(own.Database()->HasDataSet(0x08010000, nullptr));
    EXPECT_EQ(own.Database()->GetDataSets()->Size(), 2u);
}

// The sample's import compared with its pinned reference files in data/hwdb/reference (renewed on
// purpose by scripts/renew_hwdb_reference.sh): equal files ask nothing; a changed definition asks,
// naming both files, and leaves the pinned file as it is.
class SampleReferenceTest : public hwdbtest::THWDBTest {
protected:
    int32_t Import(const std::string& definitions, std::vector<std::string>& prompts) {
        db->DeleteDataSet(0x01000000);
        auto* set = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        EXPECT_NE(set, nullptr);
        std::filesystem::create_directories(folder + "/out");
        TXMLImport importer(UnicodeString::FromUtf8(definitions));
        importer.SetReference(
            {UnicodeString::FromUtf8(folder + "/out"), UnicodeString::FromUtf8(stable), [&](const UnicodeString& text) {
                 prompts.push_back(text.ToUtf8());
                 return false;
             }});
        return importer.Import(set);
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string stable = std::string(VAQ_HWDB_SAMPLE_DIR) + "/reference";
};

TEST_F(SampleReferenceTest, ImportMatchesThePinnedFiles) {
    for (const char* name : {"/classdef_stable.json", "/Parts_stable.json"})
        ASSERT_TRUE(std::filesystem::is_regular_file(stable + name)) << stable + name << " is missing";
    std::vector<std::string> prompts;
    ASSERT_EQ(Import(VAQ_HWDB_SAMPLE_DIR, prompts), hisOk);
    EXPECT_TRUE(prompts.empty()) << prompts.front()
                                 << "\n(renew the pinned files on purpose: scripts/renew_hwdb_reference.sh)";
    EXPECT_EQ(ReadAll(folder + "/out/Parts_testing.json"), ReadAll(stable + "/Parts_stable.json"));
    EXPECT_EQ(ReadAll(folder + "/out/classdef_testing.json"), ReadAll(stable + "/classdef_stable.json"));
}

TEST_F(SampleReferenceTest, ChangedDefinitionAsksAndNamesBothFiles) {
    const std::string copy = folder + "/changed";
    std::filesystem::copy(VAQ_HWDB_SAMPLE_DIR, copy, std::filesystem::copy_options::recursive);
    std::string power = ReadAll(copy + "/power.xml");
    const std::string name = "name=\"Sample Power Supply\"";
    const size_t at = power.find(name);
    ASSERT_NE(at, std::string::npos);
    power.replace(at, name.size(), "name=\"Sample Power Supply 2\"");
    std::ofstream(copy + "/power.xml", std::ios::binary | std::ios::trunc) << power;
    const std::string pinned = ReadAll(stable + "/Parts_stable.json");

    std::vector<std::string> prompts;
    ASSERT_EQ(Import(copy, prompts), hisOk);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("ATTENTION: HWDB Parts changed"), std::string::npos) << prompts[0];
    EXPECT_NE(prompts[0].find(stable + "/Parts_stable.json"), std::string::npos) << prompts[0];
    EXPECT_NE(prompts[0].find(folder + "/out/Parts_testing.json"), std::string::npos) << prompts[0];
    EXPECT_EQ(ReadAll(stable + "/Parts_stable.json"), pinned);
}

} // namespace

} // namespace sampleimporttests
