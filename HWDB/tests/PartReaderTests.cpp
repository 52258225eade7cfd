// Tests of the readers of part and function-block elements of the XML definitions, and of the validation and finishing
// of a part after the import.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace partreadertests {

using namespace hwdbtest;

namespace {

constexpr uint32_t NoValue = 0x7FFFFFFA;

class TPartReaderTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
        root->AddDefine(u"RESOURCE", u"CHS", 8);
        root->AddDefine(u"RESOURCE", u"MAX", 9);
        root->AddDefine(u"ENCODERTYPE", u"A", 1);
        root->AddDefine(u"ENCODERTYPE", u"B", 2);
        root->GetConsts()->RebuildNamespaces();
        ASSERT_TRUE(db->SelectDataSet(0x07400000));
        part = AddPart(100, u"Core");
    }

    THWPartInfo* AddPart(int32_t type, const UnicodeString& name) {
        auto* p = dynamic_cast<THWPartInfo*>(root->GetParts()->Add(Bo_ns::InvalidIndex));
        p->SetID(static_cast<uint32_t>(type), Bo_ns::sidNotify);
        p->SetTypeID(type);
        p->SetName(name);
        return p;
    }
    // The element of the XML text; with a path of child names, that descendant (first of each).
    Platform::TXmlNode Element(std::u16string_view xml, std::initializer_list<std::u16string_view> path = {}) {
        docs.emplace_back();
        EXPECT_TRUE(docs.back().LoadXml(xml));
        Platform::TXmlNode node = docs.back().DocumentElement();
        for (std::u16string_view name : path)
            node = node.FindChild(name);
        return node;
    }
    std::vector<UnicodeString> Messages() {
        Bo_ns::TObjectsList list;
        db->GetMessages(&list);
        std::vector<UnicodeString> texts;
        for (const auto& entry : list)
            texts.push_back(entry.GetName());
        return texts;
    }
    size_t MessagesWith(std::u16string_view text) {
        const auto all = Messages();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const UnicodeString& m) {
            return std::u16string_view(m).find(text) != std::u16string_view::npos;
        }));
    }
    static int32_t Int(IHWInfo* record, std::u16string_view name) {
        return record->GetPropertyManagerIntf()->GetPropValue<int32_t>(name);
    }
    static UnicodeString Text(IHWInfo* record, std::u16string_view name) {
        return record->GetPropertyManagerIntf()->GetPropText(name, nullptr, u"");
    }

    THWInfoRoot* root = nullptr;
    THWPartInfo* part = nullptr;
    std::deque<Platform::TXmlDocument> docs;
};

// ---- function block readers

TEST_F(TPartReaderTest, IdsOfKeysDisplaysSignalsAndTheirRequiredIdWarning) {
    THWFctBlock* block0 = part->AddPartFctBlock(Element(u"<FUNCTIONBLOCK NAME='Main'/>"));
    THWFctBlock* block2 = part->AddPartFctBlock(Element(u"<FUNCTIONBLOCK ID='2' NAME='Option'/>"));
    ASSERT_NE(block0, nullptr);
    ASSERT_NE(block2, nullptr);
    EXPECT_EQ(block0->GetID(), 0u);
    EXPECT_EQ(block0->GetName(), u"Main");
    for (uint32_t expected : {1u, 2u, 3u})
        EXPECT_EQ(block0->AddKey(Element(u"<KEY/>"))->GetID(), expected);
    EXPECT_EQ(MessagesWith(u"Element requires"), 0u);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(block2->AddKey(Element(u"<KEY name='k'/>"))->GetID(), NoValue);
    EXPECT_EQ(MessagesWith(u"Element requires \"ID\"-attribute: <KEY name=\"k\""), 3u);

    EXPECT_EQ(block2->AddDisplay(Element(u"<DISPLAY Cols='8'/>"))->GetID(), NoValue);
    EXPECT_EQ(MessagesWith(u"Element requires \"ID\"-attribute: <DISPLAY"), 1u);
    EXPECT_EQ(block2->AddSignal(Element(u"<SIGNAL/>"))->GetID(), NoValue);
    EXPECT_EQ(MessagesWith(u"Element requires \"SignalID\"-attribute: <SIGNAL"), 1u);
    EXPECT_EQ(block2->AddInterface(Element(u"<INTERFACE Name='a'/>"))->GetID(), NoValue);
    EXPECT_EQ(MessagesWith(u"Element requires \"ID\"-attribute: <INTERFACE"), 1u);

    // Signals and logic functions take the lowest free id; part combinations are always reported.
    for (uint32_t expected : {1u, 2u, 3u})
        EXPECT_EQ(block0->AddSignal(Element(u"<SIGNAL/>"))->GetID(), expected);
    THWFctBlock* block3 = part->AddPartFctBlock(Element(u"<FUNCTIONBLOCK ID='3'/>"));
    block3->SetID(0, Bo_ns::sidNotify); // a default block with signals 1 and 5
    block3->AddSignal(Element(u"<SIGNAL SignalID='1'/>"));
    block3->AddSignal(Element(u"<SIGNAL SignalID='5'/>"));
    EXPECT_EQ(block3->AddSignal(Element(u"<SIGNAL/>"))->GetID(), 2u);
    EXPECT_EQ(block0->AddLogic(Element(u"<LOGIC name='L'/>"))->GetID(), 1u);
    EXPECT_EQ(block0->AddPartCombi(Element(u"<SUBPART type='0'/>"), u"SubPart")->GetID(), NoValue);
    EXPECT_EQ(MessagesWith(u"Element requires \"ID\"-attribute: <SUBPART"), 1u);
}

TEST_F(TPartReaderTest, ResourcesRulesAndConstants) {
    THWFctBlock* block = part->GetDefaultFctBlock(0);
    struct TCase {
        const char16_t* Xml;
        int32_t Value;
    } cases[] = {
        {u"<PROVIDES><RESOURCE Name='CHS' Value='4'/></PROVIDES>", 4},
        {u"<REQUIRES><RESOURCE Name='CHS' Value='4'/></REQUIRES>", -4},
        {u"<REQUIRES><RESOURCE Name='CHS' Value='*'/></REQUIRES>", 0x7FFFFFFA},
        {u"<PROVIDES><RESOURCE Name='CHS'/></PROVIDES>", 0x7FFFFFFA},
        {u"<OTHER><RESOURCE Name='CHS' Value='4'/></OTHER>", 0x7FFFFFFA},
    };
    uint32_t next = 1;
    for (const auto& c : cases) {
        THWResource* resource = block->AddResource(Element(c.Xml, {u"RESOURCE"}));
        ASSERT_NE(resource, nullptr) << UnicodeString(c.Xml).ToUtf8();
        EXPECT_EQ(Int(resource, u"Value"), c.Value) << UnicodeString(c.Xml).ToUtf8();
        EXPECT_EQ(resource->GetID(), 0x01000000u | next++);
        EXPECT_EQ(Text(resource, u"Name"), u"RESOURCE.CHS");
    }
    THWResource* rule =
        block->AddRule(Element(u"<CONFLICTS><RESOURCE Name='x' Condition='a'/></CONFLICTS>", {u"RESOURCE"}));
    EXPECT_EQ(Int(rule, u"Value"), 0x7FFFFFFE);
    EXPECT_EQ(Text(rule, u"Name"), u"X");
    EXPECT_EQ(Text(rule, u"Condition"), u"A");

    THWResource* first =
        block->AddConst(Element(u"<DEFINES><RESOURCE Name='max' Value='3'/></DEFINES>", {u"RESOURCE"}));
    THWResource* second =
        block->AddConst(Element(u"<DEFINES><RESOURCE Name='MAX' Value='5'/></DEFINES>", {u"RESOURCE"}));
    EXPECT_EQ(first, second);
    EXPECT_EQ(block->GetContainer(hfcConsts)->Size(), 1u);
    EXPECT_EQ(Int(first, u"Value"), 3);
    EXPECT_EQ(Text(first, u"Name"), u"RESOURCE.MAX");
    EXPECT_EQ(Messages().size(), 0u);
}

TEST_F(TPartReaderTest, KeyEncoderSubPartInterfaceAndRoutingAttributes) {
    THWFctBlock* block = part->GetDefaultFctBlock(0);
    THWKeyInfo* mapped =
        block->AddKey(Element(u"<KEY ID='1' StripMapID='5' Flags='6' FctListLink='$$KEYS' Pos='10,20'/>"));
    EXPECT_EQ(Int(mapped, u"Flags"), 7);
    EXPECT_EQ(Text(mapped, u"KeyFctListLink"), u"KEYS");
    EXPECT_EQ(Int(mapped, u"X"), 10);
    EXPECT_EQ(Int(mapped, u"Y"), 20);
    THWKeyInfo* plain = block->AddKey(Element(u"<KEY ID='2' Flags='6' Pos='10'/>"));
    EXPECT_EQ(Int(plain, u"Flags"), 6);
    EXPECT_EQ(Int(plain, u"X"), 0);
    EXPECT_EQ(Int(plain, u"Y"), 0);

    std::vector<int32_t> ofType;
    for (const char16_t* type : {u"1", u"2", u"1", u"1"})
        ofType.push_back(
            Int(block->AddEncoder(Element(u"<ENCODER type='" + UnicodeString(type) + u"'/>")), u"IDOfType"));
    EXPECT_EQ(ofType, (std::vector<int32_t>{0, 0, 1, 2}));

    THWPartCombi* sub = block->AddPartCombi(Element(u"<SUBPART ID='1' PortID='2'/>"), u"SubPart");
    for (const char16_t* name : {u"PortID", u"Unit2ID", u"Port2ID"})
        EXPECT_EQ(Int(sub, name), 0) << UnicodeString(name).ToUtf8();
    EXPECT_EQ(static_cast<uint32_t>(Int(sub, u"Options")), NoValue);
    THWPartCombi* wired =
        block->AddPartCombi(Element(u"<COMPONENT ID='2' PortID='2' OtherID='0' OtherPortID='7'/>"), u"Component");
    EXPECT_EQ(Int(wired, u"PortID"), 2);
    EXPECT_EQ(Int(wired, u"Port2ID"), 7);
    EXPECT_EQ(block->GetContainer(hfcComponent)->Size(), 1u);

    THWInterface* mappedIf =
        block->AddInterface(Element(u"<INTERFACE PortID='4' Name='a' Type='xlink' MapPortID='3.7' params='1,2,3'/>"));
    EXPECT_EQ(Int(mappedIf, u"MapUnit"), 3);
    EXPECT_EQ(Int(mappedIf, u"MapPort"), 7);
    EXPECT_EQ(Text(mappedIf, u"IFType"), u"XLINK");
    ASSERT_EQ(mappedIf->GetParamCount(), 3u);
    EXPECT_EQ(mappedIf->GetParam(2), 3u);
    THWInterface* shortMap = block->AddInterface(Element(u"<INTERFACE PortID='5' Name='b' MapPortID='3'/>"));
    EXPECT_EQ(Int(shortMap, u"MapUnit"), 0);
    EXPECT_EQ(LogCount(u"Interface b: PortMapping: too few arguments"), 1u);
    EXPECT_EQ(shortMap->GetParamCount(), 0u);

    THWRouting* routing = block->AddRouting(Element(u"<STATICROUTING PortIn='1' PortOut='2'/>"));
    EXPECT_EQ(routing->GetID(), 0x00010002u);
    EXPECT_EQ(Messages().size(), 0u);
}

// ---- part readers

TEST_F(TPartReaderTest, ModesBlocksConfigViewsAndProperties) {
    // A key directly in the part creates the default block.
    ASSERT_NE(part->AddKey(Element(u"<KEY/>")), nullptr);
    auto* block0 = dynamic_cast<THWFctBlock*>(part->GetFctBlocks()->GetByIndex(0));
    EXPECT_EQ(block0->GetName(), u"(default)");

    THWPartMode* mode0 = part->AddPartMode(Element(u"<PARTMODE NAME='Main' ACTIVEFCTBLOCKS='0'/>"));
    EXPECT_EQ(mode0->GetID(), 0u);
    EXPECT_EQ(part->GetPartModes()->Size(), 1u);
    EXPECT_EQ(mode0->GetDisplayName(), u"Main");
    THWPartMode* mode2 =
        part->AddPartMode(Element(u"<PARTMODE ID='2' NAME='Big' ACTIVEFCTBLOCKS='0,1,33' CONDITION='x'/>"));
    EXPECT_EQ(mode2->GetActiveFctBlockBits(), 0b11u);
    EXPECT_EQ(mode2->GetBitFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(Text(mode2, u"Condition"), u"X");
    // A negative id stays within the 32 block bits.
    THWPartMode* mode3 =
        part->AddPartMode(Element(u"<PARTMODE ID='3' NAME='Neg' ACTIVEFCTBLOCKS='-1' FILTER='-31,2'/>"));
    EXPECT_EQ(mode3->GetActiveFctBlockBits(), 0x80000000u);
    EXPECT_EQ(mode3->GetBitFilter(), 0x6u);
    EXPECT_EQ(Messages().size(), 0u);
    THWPartMode* empty = part->AddPartMode(Element(u"<PARTMODE ID='4' NAME='Empty'/>"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetActiveFctBlockBits(), 0u);
    EXPECT_EQ(MessagesWith(u"Part Core Mode Empty has no Function Block enabled!"), 1u);

    EXPECT_EQ(part->AddPartFctBlock(Element(u"<FUNCTIONBLOCK NAME='Renamed'/>")), block0);
    EXPECT_EQ(block0->GetName(), u"Renamed");
    part->AddPartFctBlock(Element(u"<FUNCTIONBLOCK ID='300'/>"));
    EXPECT_EQ(MessagesWith(u"XML Import warning: Part Core FctBlock 300: id above 254"), 1u);

    EXPECT_EQ(part->GetStripWidth(), 400);
    EXPECT_EQ(part->AddConfig(Element(u"<CONFIG strips='6'/>")), part);
    EXPECT_EQ(part->GetStripCount(), 6);
    EXPECT_EQ(part->GetStripWidth(), 399);

    THWPartView* view = part->AddView(Element(u"<VIEW ID='1' NAME='Front' Scale='150' boundingbox='7'/>"));
    EXPECT_DOUBLE_EQ(view->GetPropValue<double>(u"Scale"), 1.5);
    EXPECT_EQ(Int(view, u"BBoxWidth"), 0);
    EXPECT_EQ(MessagesWith(u"Core View Front: BoundingBox: missing parameter"), 1u);
    part->AddView(Element(u"<VIEW NAME='Back' boundingbox='7;8'/>"));
    EXPECT_EQ(MessagesWith(u"View Back has no ID"), 1u);

    std::vector<uint32_t> ids;
    for (const char16_t* xml :
         {u"<PROPERTY name='a'/>", u"<PROPERTY name='b' DWIndex='3'/>", u"<PROPERTY name='c' DWIndex='20'/>"})
        ids.push_back(part->AddProperty(Element(xml))->GetID());
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(part->GetMaxDataDWords(), 16);
    EXPECT_EQ(MessagesWith(u"Core Property c: DWORD count is limited to 16"), 1u);
}

TEST_F(TPartReaderTest, PropertyPlacesOutsideTheirFieldsGetNoControl) {
    const struct {
        const char16_t* Xml;
        uint32_t Type; // stored control type
        int32_t Width; // GetBitSize
        const char16_t* Message;
    } rows[] = {
        {u"<PROPERTY name='ok' type='1' DWIndex='31' BitOfs='31' BitSize='1'/>", 1, 1, nullptr},
        {u"<PROPERTY name='full' type='2' DWIndex='0' BitOfs='0' BitSize='32'/>", 2, 32, nullptr},
        {u"<PROPERTY name='nosize' type='1' BitOfs='4'/>", 1, 32,
         u"Core Property nosize: no BitSize given, the value is 32 bits wide"},
        {u"<PROPERTY name='far' type='1' DWIndex='40' BitSize='1'/>", 0, 1,
         u"Core Property far: DWIndex 40 lies outside 0 to 31, the property gets no control"},
        {u"<PROPERTY name='neg' type='2' DWIndex='-1' BitSize='2'/>", 0, 2,
         u"Core Property neg: DWIndex -1 lies outside 0 to 31, the property gets no control"},
        {u"<PROPERTY name='ofs' type='1' BitOfs='32' BitSize='1'/>", 0, 1,
         u"Core Property ofs: BitOfs 32 lies outside 0 to 31, the property gets no control"},
        {u"<PROPERTY name='wide' type='1' BitSize='33'/>", 0, 1,
         u"Core Property wide: BitSize 33 lies outside 0 to 32, the property gets no control"},
    };
    for (const auto& row : rows) {
        THWProperty* property = part->AddProperty(Element(row.Xml));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetPropValue<uint32_t>(u"Type"), row.Type) << UnicodeString(row.Xml).ToUtf8();
        EXPECT_EQ(property->GetBitSize(), row.Width) << UnicodeString(row.Xml).ToUtf8();
        // Its place is reported at most once (a word far up is also reported for the part's word count).
        const UnicodeString about = u"Core Property " + property->GetPropText(u"PropText", nullptr, u"") + u":";
        EXPECT_EQ(MessagesWith(about + u" no BitSize") + MessagesWith(about + u" DWIndex") +
                      MessagesWith(about + u" BitOfs") + MessagesWith(about + u" BitSize"),
                  row.Message != nullptr ? 1u : 0u)
            << UnicodeString(row.Xml).ToUtf8();
        if (row.Message != nullptr) {
            EXPECT_EQ(MessagesWith(row.Message), 1u) << UnicodeString(row.Message).ToUtf8();
        }
    }
}

TEST_F(TPartReaderTest, CountsOfAllStripsStayWithinTheAnswer) {
    const struct {
        int32_t Strips;
        int32_t Meta;
        int32_t Count;
    } rows[] = {{4, 4, 16},
                {65536, 65536, INT32_MAX},
                {INT32_MAX, 2, INT32_MAX},
                {-65536, 65536, INT32_MIN},
                {0, INT32_MAX, 0}};
    for (const auto& row : rows) {
        part->SetStripCount(row.Strips);
        part->SetMetaKeyCount(row.Meta);
        EXPECT_EQ(part->GetKeyCount(), row.Count) << row.Strips << " x " << row.Meta;
    }
}

// ---- validation

class TPartValidationTest : public TPartReaderTest {
protected:
    // A sub-part type 200 with interfaces 1 and 2 in its default mode.
    void SetUp() override {
        TPartReaderTest::SetUp();
        THWPartInfo* sub = AddPart(200, u"Card");
        sub->AddInterface(Element(u"<INTERFACE PortID='1' Name='in'/>"));
        sub->AddInterface(Element(u"<INTERFACE PortID='2' Name='out'/>"));
        part->AddInterface(Element(u"<INTERFACE PortID='7' Name='p7'/>"));
        part->AddInterface(Element(u"<INTERFACE PortID='8' Name='p8'/>"));
    }
    void Add(const char16_t* xml) {
        Platform::TXmlNode node = Element(xml);
        const UnicodeString tag = node.NodeName();
        if (tag == u"SUBPART")
            part->AddSubPart(node);
        else if (tag == u"COMPONENT")
            part->AddComponent(node);
        else if (tag == u"INTERFACE")
            part->AddInterface(node);
        else if (tag == u"AUTOCONNECT")
            part->AddAutoConnect(node);
        else if (tag == u"SIGNAL")
            part->AddSignal(node);
    }
    static constexpr const char16_t* Prefix = u"XML Import Warning: Part/mode \"Core\"/\"(default)\" ";
};

TEST_F(TPartValidationTest, ModeFindings) {
    part->SetDefaultMode(3);
    part->CheckModes();
    EXPECT_EQ(Messages(),
              std::vector<UnicodeString>{u"XML Import error: Part Core : specified DefaultMode(3) does not exist\r\n"});

    THWInfoRoot* other = AddSet(0x07500000);
    THWPartInfo* p = dynamic_cast<THWPartInfo*>(other->GetParts()->Add(Bo_ns::InvalidIndex));
    p->SetName(u"P");
    p->AddPartFctBlock(Element(u"<FUNCTIONBLOCK/>"));
    p->AddPartMode(Element(u"<PARTMODE NAME='A' ACTIVEFCTBLOCKS='0,5'/>"));
    p->AddPartMode(Element(u"<PARTMODE ID='1' NAME='B' ACTIVEFCTBLOCKS='0'/>"));
    p->AddPartFctBlock(Element(u"<FUNCTIONBLOCK ID='2'/>"));
    const size_t before = Messages().size();
    p->CheckModes();
    const auto all = Messages();
    const std::vector<UnicodeString> found(all.begin() + static_cast<ptrdiff_t>(before), all.end());
    const UnicodeString unused =
        u"XML Import Warning: Part \"P\" FunctionBlock with ID=2 is not used in any PartMode or Option OR "
        u"excluded using partMode <BitFilter>!\n\r\n";
    EXPECT_EQ(found,
              (std::vector<UnicodeString>{
                  u"XML Import Error: Part \"P\" Mode \"A\" refers to non-existing Function Block with ID=5!\n\r\n",
                  unused, unused}));
    // Filters that exclude block 2 silence the report.
    p->AddPartMode(Element(u"<PARTMODE NAME='A' ACTIVEFCTBLOCKS='0' FILTER='0'/>"));
    p->AddPartMode(Element(u"<PARTMODE ID='1' NAME='B' ACTIVEFCTBLOCKS='0' FILTER='0,1'/>"));
    const size_t again = Messages().size();
    p->CheckModes();
    EXPECT_EQ(Messages().size(), again);
}

TEST_F(TPartValidationTest, SubPartFindingsStopTheRun) {
    struct TCase {
        std::vector<const char16_t*> Elements;
        const char16_t* Expected; // after the prefix; null: no finding
    } cases[] = {
        {{u"<SUBPART ID='1' type='200'/>"}, nullptr},
        {{u"<SUBPART ID='1' type='201'/>", u"<SUBPART ID='2' type='202'/>"},
         u"use an undefined parttype-id(201) for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='3' OtherID='0' OtherPortID='7'/>"},
         u"has referenced an unknown interface-id(3) attributevalue, of subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='0' OtherPortID='0'/>"},
         u"has referenced an unknown part-interface-id(0) attributevalue, for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='9' OtherPortID='1'/>"},
         u"has referenced an unknown otherid(9) (other subpart), for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='2' OtherPortID='5'/>", u"<COMPONENT ID='2' type='200'/>"},
         u"has referenced an unknown other-interface-id(5) attributevalue, for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='0' OtherPortID='7'/>",
          u"<SUBPART ID='2' type='200' PortID='1' OtherID='0' OtherPortID='7'/>"},
         u"has defined double used connect \"other-portid\"(7) attributevalue, for subpart with id=2!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='0' OtherPortID='7' OtherIDB='0' OtherPortIDB='8'/>"},
         u"has defined any \"other-B\" attribute without a valid \"portid-B\" attributevalue, for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='0' OtherPortID='7' PortIDB='2' OtherIDB='0' "
          u"OtherPortIDB='3'/>"},
         u"has referenced an unknown part-interface-id(3)-B attributevalue, for subpart with id=1!"},
        {{u"<SUBPART ID='1' type='200' PortID='1' OtherID='0' OtherPortID='7'/>",
          u"<INTERFACE PortID='9' Name='m' MapPortID='1.1'/>"},
         u"detected collision of mapport-definition(1.1) with a subpart-connect definition !"},
        {{u"<SUBPART ID='1' type='200'/>", u"<INTERFACE PortID='9' Name='m' MapPortID='1.2'/>",
          u"<INTERFACE PortID='10' Name='n' MapPortID='1.2'/>"},
         nullptr},
        {{u"<INTERFACE PortID='9' Name='m' MapPortID='4.2'/>"},
         u"has referenced an unknown subpart-id(4) for interface with id=9!"},
        {{u"<INTERFACE PortID='9' Name='m' MapPortID='0.11'/>"},
         u"has referenced an unknown mapport-interface-id(11) attributevalue, for interface with id=9!"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        part = AddPart(300 + index++, u"Core");
        // The interfaces that the fixture gave the first part.
        part->AddInterface(Element(u"<INTERFACE PortID='7' Name='p7'/>"));
        part->AddInterface(Element(u"<INTERFACE PortID='8' Name='p8'/>"));
        for (const char16_t* xml : c.Elements)
            Add(xml);
        const size_t before = Messages().size();
        part->ValidateSubParts();
        const auto all = Messages();
        const std::vector<UnicodeString> found(all.begin() + static_cast<ptrdiff_t>(before), all.end());
        if (c.Expected == nullptr) {
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found[0].ToUtf8());
        } else {
            EXPECT_EQ(found, std::vector<UnicodeString>{UnicodeString(Prefix) + c.Expected + u"\r\n"});
        }
    }
}

TEST_F(TPartValidationTest, RequiredAutoConnections) {
    root->GetRelations()->AddTerms(u"AUTOCONNECT_IFTYYPES", u"HWDBVALID", u"XLINK");
    Add(u"<INTERFACE PortID='9' Name='x' Type='xlink'/>");
    part->ValidateSubParts();
    EXPECT_EQ(Messages(), std::vector<UnicodeString>{UnicodeString(Prefix) +
                                                     u"has interface-id(9) without an assigned autoconnection, but the "
                                                     u"if-type(XLINK) do requires an autocon.!\r\n"});
    // Excluded by the interface id, by the part and mode, or served by a connection.
    struct TCase {
        const char16_t* Key;
        const char16_t* Terms;
    } cases[] = {{u"AUTOCONNECT_IFIDEXCLDD", u"9"}, {u"AUTOCONNECT_EXCLUDE_PARTS", u"100~0"}};
    for (const auto& c : cases) {
        THWInfoRoot* set = AddSet(0x07600000 + static_cast<uint32_t>(&c - cases));
        set->GetRelations()->AddTerms(u"AUTOCONNECT_IFTYYPES", u"HWDBVALID", u"XLINK");
        set->GetRelations()->AddTerms(c.Key, u"", c.Terms);
        auto* p = dynamic_cast<THWPartInfo*>(set->GetParts()->Add(Bo_ns::InvalidIndex));
        p->SetTypeID(100);
        p->AddInterface(Element(u"<INTERFACE PortID='9' Name='x' Type='xlink'/>"));
        const size_t before = Messages().size();
        p->ValidateSubParts();
        EXPECT_EQ(Messages().size(), before) << UnicodeString(c.Key).ToUtf8();
    }
    THWPartInfo* served = AddPart(103, u"Served");
    served->AddInterface(Element(u"<INTERFACE PortID='7' Name='p7'/>"));
    served->AddInterface(Element(u"<INTERFACE PortID='9' Name='x' Type='xlink'/>"));
    served->AddAutoConnect(Element(u"<AUTOCONNECT key='9' terms='7'/>"));
    const size_t before = Messages().size();
    served->ValidateSubParts();
    served->ValidateAutoConnects();
    EXPECT_EQ(Messages().size(), before);
}

TEST_F(TPartValidationTest, AutoConnectionAndSignalListFindings) {
    Add(u"<AUTOCONNECT key='7' terms='8,12'/>");
    part->ValidateAutoConnects();
    THWPartInfo* second = AddPart(101, u"Core");
    second->AddAutoConnect(Element(u"<AUTOCONNECT key='MASTER' terms='8'/>"));
    second->ValidateAutoConnects();
    THWPartInfo* third = AddPart(104, u"Core");
    third->AddInterface(Element(u"<INTERFACE PortID='7' Name='p7'/>"));
    third->AddAutoConnect(Element(u"<AUTOCONNECT key='5' terms='7'/>"));
    third->ValidateAutoConnects();
    EXPECT_EQ(Messages(),
              (std::vector<UnicodeString>{
                  UnicodeString(Prefix) + u"has no \"autoconnect\" interface-id(12) used for an autoconnection.!\r\n",
                  UnicodeString(Prefix) +
                      u"invalid value of \"master\" interface-id(MASTER) used for an autoconnection.!\r\n",
                  UnicodeString(Prefix) + u"has no \"master\" interface-id(5) used for an autoconnection.!\r\n"}));

    const size_t before = Messages().size();
    THWPartInfo* signals = AddPart(102, u"IO");
    for (const char16_t* xml : {u"<SIGNAL SignalID='1'/>", u"<SIGNAL SignalID='2'/>", u"<SIGNAL SignalID='3'/>"})
        signals->AddSignal(Element(xml));
    signals->CheckSignalLists();
    EXPECT_EQ(MessagesWith(u"XML Import warning: Part IO: Do not define more than 2 Signal lists per Fct block!  "),
              1u);
    EXPECT_EQ(MessagesWith(u"XML Import warning: Part IO Mode (default): Do not define partmodes combining"), 1u);
    EXPECT_EQ(Messages().size(), before + 2);
}

// ---- finishing

TEST_F(TPartReaderTest, CountsOffsetsAndTheirFaults) {
    // Own keys on four strips.
    THWPartInfo* fader = AddPart(10, u"Fader");
    fader->AddConfig(Element(u"<CONFIG strips='4'/>"));
    for (int i = 0; i < 16; ++i)
        fader->AddKey(Element(u"<KEY/>"));
    fader->CountSubPartElements();
    EXPECT_EQ(fader->GetMetaKeyCount(), 4);
    EXPECT_EQ(fader->GetKeyCount(), 16);

    // Class 14 with own keys and two sub-parts of a type with four keys per strip.
    THWPartInfo* panel = AddPart(11, u"Panel");
    panel->SetClass(14);
    for (int i = 0; i < 8; ++i)
        panel->AddKey(Element(u"<KEY/>"));
    THWPartCombi* first = panel->AddSubPart(Element(u"<SUBPART ID='1' type='10'/>"));
    THWPartCombi* second = panel->AddSubPart(Element(u"<SUBPART ID='2' type='10'/>"));
    panel->AddSubPart(Element(u"<SUBPART ID='3' type='0'/>"));
    panel->CountSubPartElements();
    EXPECT_EQ(Int(first, u"KeyOffset"), 8);
    EXPECT_EQ(Int(second, u"KeyOffset"), 12);
    EXPECT_EQ(panel->GetMetaKeyCount(), 16);
    EXPECT_EQ(MessagesWith(u"has subunits AND elements defined!"), 1u);
    EXPECT_EQ(MessagesWith(u"XML Import warning: Module Panel has subunits AND elements defined!"), 1u);

    // No strips, or a negative count: counted as one, with a warning.
    const size_t before = Messages().size();
    struct TStrips {
        int32_t type;
        std::u16string_view config, name, warning;
    };
    for (const TStrips& c :
         {TStrips{12, u"<CONFIG strips='0'/>", u"Flat", u"XML Import warning: Part Flat: strips 0 taken as 1"},
          TStrips{13, u"<CONFIG strips='-2'/>", u"Neg", u"XML Import warning: Part Neg: strips -2 taken as 1"}}) {
        THWPartInfo* flat = AddPart(c.type, UnicodeString(c.name));
        flat->AddConfig(Element(c.config));
        for (int i = 0; i < 3; ++i)
            flat->AddKey(Element(u"<KEY/>"));
        flat->CountSubPartElements();
        EXPECT_EQ(flat->GetMetaKeyCount(), 3) << flat->GetName().ToUtf8();
        EXPECT_EQ(flat->GetStripCount(), 1);
        EXPECT_EQ(flat->GetKeyCount(), 3);
        EXPECT_EQ(MessagesWith(c.warning), 1u);
    }

    // Sub-parts that contain each other end, and the cycle is reported once; an unknown type is reported.
    THWPartInfo* a = AddPart(20, u"A");
    THWPartInfo* b = AddPart(21, u"B");
    a->AddSubPart(Element(u"<SUBPART ID='1' type='21'/>"));
    b->AddSubPart(Element(u"<SUBPART ID='1' type='20'/>"));
    b->AddSubPart(Element(u"<SUBPART ID='2' type='99'/>"));
    a->FinishImport();
    b->FinishImport();
    EXPECT_EQ(MessagesWith(u"XML Import error: Sub part cycle at type 20"), 1u);
    EXPECT_EQ(MessagesWith(u"Sub part cycle"), 1u);
    EXPECT_EQ(MessagesWith(u"XML Import error: Sub part type unknown: 99"), 2u);
    EXPECT_GT(Messages().size(), before);
}

} // namespace

} // namespace partreadertests
