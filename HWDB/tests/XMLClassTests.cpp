// Tests of the XML-declared classes: the SUBBLOCK and PROPERTY readers, ids and the load patch, streaming, the compiled
// class definitions and bad input.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Classes/HWXMLGUIDef.h"
#include "HWDB/Expr/HWExpressionNames.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/VAQClassBroker.h"

// This file's own names, apart from those of the other test files built with it.
namespace xmlclasstests {

using namespace hwdbtest;
using namespace Bo_ns;

namespace {

// One document whose element children the readers take.
class TXml {
public:
    explicit TXml(std::u16string_view text) { EXPECT_TRUE(doc.LoadXml(text)); }
    Platform::TXmlNode Root() const { return doc.DocumentElement(); }
    // The element children of the node, in order.
    static std::vector<Platform::TXmlNode> Elements(const Platform::TXmlNode& node) {
        std::vector<Platform::TXmlNode> out;
        for (Platform::TXmlNode child = node.FirstChild(); child; child = child.NextSibling())
            if (child.NodeType() == Platform::TXmlNodeType::Element)
                out.push_back(child);
        return out;
    }

private:
    Platform::TXmlDocument doc;
};

class TXMLClassTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
    }

    // The class of an XMLCLASS text with its SUBBLOCK and PROPERTY children read in document order.
    TXMLClass* Import(std::u16string_view text) {
        docs.push_back(std::make_unique<TXml>(text));
        const Platform::TXmlNode node = docs.back()->Root();
        TXMLClass* cls = AddXMLClassToRoot(root, node);
        if (cls == nullptr)
            return nullptr;
        for (const auto& child : TXml::Elements(node)) {
            if (UnicodeString(child.NodeName()).UpperCase() == u"SUBBLOCK") {
                TXMLPropertyGroup* group = cls->AddXMLPropGroup(child);
                if (group == nullptr)
                    continue;
                for (const auto& property : TXml::Elements(child))
                    group->AddXMLProperty(property);
            } else if (UnicodeString(child.NodeName()).UpperCase() == u"GUIFRAME") {
                TXMLGUIFrameDef* frame = cls->AddXMLGUIFrame(child);
                for (const auto& editor : TXml::Elements(child))
                    AddEditor(frame, editor, nullptr);
            }
        }
        return cls;
    }
    void AddEditor(TXMLGUIFrameDef* frame, const Platform::TXmlNode& node, TXMLGUIControlDef* parent) {
        TXMLGUIControlDef* control = frame->AddXMLControl(node, parent);
        for (const auto& nested : TXml::Elements(node))
            AddEditor(frame, nested, control);
    }

    std::vector<std::u16string> Messages() {
        Bo_ns::TObjectsList list;
        db->GetMessages(&list);
        std::vector<std::u16string> out;
        for (const auto& entry : list)
            out.push_back(entry.name);
        return out;
    }
    size_t MessagesWith(std::u16string_view text) {
        size_t n = 0;
        for (const auto& m : Messages())
            n += m.find(text) != std::u16string::npos;
        return n;
    }
    static TXMLPropertyGroup* Group(TXMLClass* cls, uint32_t id) {
        return dynamic_cast<TXMLPropertyGroup*>(cls->GetGroups()->GetByIDFast(id));
    }
    static TXMLProperty* Property(TXMLPropertyGroup* group, size_t position) {
        auto it = group->GetProperties()->GetCBegin();
        std::advance(it, static_cast<std::ptrdiff_t>(position));
        return dynamic_cast<TXMLProperty*>(*it);
    }
    static uint32_t FlagsOf(TXMLClass* cls, std::u16string_view name) {
        auto* manager = cls->FindPropertyDef(UnicodeString(name));
        return manager != nullptr ? manager->GetPropValue<uint32_t>(u"Flags") : 0xDEADBEEF;
    }

    THWInfoRoot* root = nullptr;
    std::vector<std::unique_ptr<TXml>> docs;
};

TEST_F(TXMLClassTest, SubBlockIdsAreCheckedAndNamesAndOptionsFilledIn) {
    TXMLClass* cls = Import(u"<XMLCLASS classname='Class_Test'>"
                            u"<SUBBLOCK ID='255'/><SUBBLOCK ID='7' ElemClass='uint8' elemname='Item' Options='0'/>"
                            u"<SUBBLOCK ID='3' name='Main' Options='0x5'/></XMLCLASS>");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetGroups()->Size(), 3u);
    TXMLPropertyGroup* seven = Group(cls, 7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetPropText(u"Name", nullptr, u""), u"PROPGROUP_7");
    EXPECT_EQ(seven->GetPropText(u"ElemClass", nullptr, u""), u"UINT8");
    EXPECT_EQ(seven->GetPropText(u"ElemName", nullptr, u""), u"Item");
    EXPECT_EQ(seven->GetOptions(), 2u);
    EXPECT_EQ(Group(cls, 3)->GetOptions(), 5u);
    EXPECT_EQ(Group(cls, 3)->GetPropText(u"Name", nullptr, u""), u"Main");

    const struct {
        const char16_t* id;
        const char16_t* message;
    } rejected[] = {
        {u"ID='256'", u"XML Class Def Property Group: ID is out of range (256)"},
        {u"ID='-1'", u"XML Class Def Property Group: ID is out of range (4294967295)"},
        {u"ID='65536'", u"XML Class Def Property Group: ID is out of range (65536)"},
        {u"ID='abc'", u"XML Class Def Property Group: ID is out of range"},
        {u"ID='7'", u"XML Class Def Property Group: XML attribute 'ID' : value is not unique"},
        {u"", u"XML Class Def Property Group: XML attribute 'ID' is mandatory"},
    };
    for (const auto& c : rejected) {
        SCOPED_TRACE(std::string(UnicodeString(c.id).ToUtf8()));
        TXml xml(Platform::Format(u"<SUBBLOCK %s name='X'/>", c.id));
        const size_t before = MessagesWith(c.message);
        EXPECT_EQ(cls->AddXMLPropGroup(xml.Root()), nullptr);
        EXPECT_EQ(MessagesWith(c.message), before + 1);
        EXPECT_EQ(cls->GetGroups()->Size(), 3u);
    }
}

TEST_F(TXMLClassTest, PropertiesAreNumberedCheckedAndFlagged) {
    TXMLClass* cls = Import(
        u"<XMLCLASS classname='C'><SUBBLOCK ID='1'>"
        u"<PROPERTY name='Level' type='uint32'/><PROPERTY name='Gain.Level'/><PROPERTY name='$GAIN_2' index='4'/>"
        u"<PROPERTY name=''/><PROPERTY ID='40' name='Bits' storage='level' offset='3'/>"
        u"<PROPERTY name='Loose' offset='2'/><PROPERTY name='Scripted' afterchange='$x:=1'/>"
        u"</SUBBLOCK></XMLCLASS>");
    ASSERT_NE(cls, nullptr);
    TXMLPropertyGroup* group = Group(cls, 1);
    ASSERT_EQ(group->GetProperties()->Size(), 7u);
    EXPECT_EQ(Property(group, 0)->GetID(), 0u);
    EXPECT_EQ(Property(group, 1)->GetID(), 1u);
    EXPECT_EQ(Property(group, 2)->GetID(), 2u);
    EXPECT_EQ(Property(group, 4)->GetID(), 40u);
    EXPECT_EQ(MessagesWith(u"XML class Def property name 'Gain.Level' is invalid."), 1u);
    EXPECT_EQ(Property(group, 1)->GetName(), u"");
    EXPECT_EQ(MessagesWith(u"XML class Def property name '$GAIN_2' is invalid."), 0u);
    EXPECT_EQ(Property(group, 2)->GetPropValue<uint16_t>(u"Index"), 4u);
    EXPECT_TRUE(Property(group, 2)->IsIndexGiven());
    EXPECT_EQ(MessagesWith(u"XML Class Def Property 'name' is mandantory!"), 1u);
    EXPECT_EQ(MessagesWith(u"XML Class Def Property Bits: 'offset' and 'size' (in number of bits) must be specified "
                           u"if 'storage' is given"),
              1u);
    EXPECT_EQ(FlagsOf(cls, u"Level") & xpfStorageHost, xpfStorageHost);
    EXPECT_EQ(Property(group, 4)->GetPropText(u"Storage", nullptr, u""), u"LEVEL");
    EXPECT_EQ(MessagesWith(u"XML Class Def Property Loose: 'offset' and/or 'size' is specified but no foreign storage "
                           u"property was given!"),
              1u);
    EXPECT_EQ(FlagsOf(cls, u"Scripted"), xpfOwnAccess);
    EXPECT_EQ(Property(group, 6)->GetPropText(u"AfterChange", nullptr, u""), u"$X:=1");
    EXPECT_EQ(Property(group, 0)->GetPropValue<uint32_t>(u"UniqueID"),
              MakeXMLPropertyUniqueID(1, 0, u"uint32", u"Level"));
}

TEST_F(TXMLClassTest, TheHundredAndTwentyNinthPropertyStaysNamelessAndLaterOnesAreNotKept) {
    std::u16string text = u"<XMLCLASS classname='C'><SUBBLOCK ID='2'>";
    for (int i = 0; i < 131; ++i)
        text += Platform::Format(u"<PROPERTY name='P%d'/>", i);
    text += u"</SUBBLOCK></XMLCLASS>";
    TXMLClass* cls = Import(text);
    TXMLPropertyGroup* group = Group(cls, 2);
    ASSERT_EQ(group->GetProperties()->Size(), 129u);
    EXPECT_EQ(Property(group, 127)->GetName(), u"P127");
    EXPECT_EQ(Property(group, 128)->GetName(), u"");
    EXPECT_EQ(MessagesWith(u"This XML class has too many properties per group: Limit is 128."), 3u);
}

TEST_F(TXMLClassTest, AMarkingConditionFlagsEarlierPropertiesOfNumberedGroupsOnly) {
    TXMLClass* cls = Import(u"<XMLCLASS classname='C'>"
                            u"<SUBBLOCK ID='0'><PROPERTY name='Mode'/></SUBBLOCK>"
                            u"<SUBBLOCK ID='1'><PROPERTY name='Mode'/>"
                            u"<PROPERTY name='Gain' Flags='0x20' Condition='$MODE EQ 1'/>"
                            u"<PROPERTY name='Plain' Condition='$GAIN EQ 1'/></SUBBLOCK>"
                            u"<SUBBLOCK ID='2'><PROPERTY name='MODE'/></SUBBLOCK></XMLCLASS>");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Property(Group(cls, 0), 0)->GetFlags(), 0u);
    EXPECT_EQ(Property(Group(cls, 1), 0)->GetFlags(), 0x41u);
    EXPECT_EQ(Property(Group(cls, 2), 0)->GetFlags(), 0u);
    // Without 0x20 a condition marks nothing.
    EXPECT_EQ(Property(Group(cls, 1), 1)->GetFlags(), 0x20u);
    EXPECT_EQ(Property(Group(cls, 1), 1)->GetPropText(u"Condition", nullptr, u""), u"$MODE EQ 1");
    EXPECT_EQ(LogCount(u"0001_0001_Gain refers to $MODE"), 1u);
}

TEST(TXMLClassNames, TheLeastListerTakesDollarNamesAsWritten) {
    THWDollarNameLister lister;
    std::vector<UnicodeString> names;
    lister.ListNames(u"$Mode EQ 1 AND ($GAIN_2 > $) OR $$x $_", names);
    EXPECT_EQ(names, (std::vector<UnicodeString>{UnicodeString(u"$Mode"), UnicodeString(u"$GAIN_2"),
                                                 UnicodeString(u"$x"), UnicodeString(u"$_")}));
    EXPECT_EQ(XMLPropertyKey(u"$FADER_TYPE"), u"FADERTYPE");
    EXPECT_EQ(XMLPropertyKey(u"FaderType"), u"FADERTYPE");
}

TEST_F(TXMLClassTest, IdsOfPropertiesAndClassesAreTheHashesOfTheirTexts) {
    EXPECT_EQ(MakeXMLPropertyUniqueID(1, 5, u"Level", u"Gain"), 0x100C266Bu);
    EXPECT_EQ(MakeXMLPropertyUniqueID(1, 3, u"INT32", u"Gain"), 0x2E1A5830u);
    TXMLClass* cls = Import(u"<XMLCLASS classname='Class_Sample_Channel' blockfilterflags='0x12' "
                            u"Searchable='gain, level'/>");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetID(), 0x987678D6u);
    EXPECT_EQ(cls->GetClassName(), u"CLASS_SAMPLE_CHANNEL");
    EXPECT_EQ(cls->GetPropValue<uint32_t>(u"BlockFilterFlags"), 0x12u);
    EXPECT_EQ(cls->GetPropText(u"Searchable", nullptr, u""), u"gain, level");
    // A second declaration of the name extends the first; none without a name.
    TXml again(u"<XMLCLASS classname='class_sample_channel'/>");
    EXPECT_EQ(AddXMLClassToRoot(root, again.Root()), cls);
    EXPECT_EQ(MessagesWith(u"XML Definition of class <CLASS_SAMPLE_CHANNEL> does already exists!"), 1u);
    TXml nameless(u"<XMLCLASS/>");
    EXPECT_EQ(AddXMLClassToRoot(root, nameless.Root()), nullptr);
    EXPECT_EQ(MessagesWith(u"XML Class definition requires the attribute 'classname'"), 1u);
}

TEST_F(TXMLClassTest, ClassesRoundTripAndALoadPatchesTheKindPropertyOfKnownFamilies) {
    const struct {
        const char16_t* cls;
        const char16_t* property;
    } cases[] = {{u"FILEITEM_TYPE.Show", u"FileType"},
                 {u"KeyFunction.Mute", u"FunctionID"},
                 {u"ENCODERTYPE.Pan", u"Type"},
                 {u"TFT_ELEMENT_TYPE.Meter", u"ElemType"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(UnicodeString(c.cls).ToUtf8()));
        TXMLClass* cls = Import(Platform::Format(
            u"<XMLCLASS classname='%s'><SUBBLOCK ID='1' name='G'><PROPERTY name='Other'/>"
            u"<PROPERTY name='%s' Value='5' type='uint8'/></SUBBLOCK>"
            u"<GUIFRAME name='Main' label='Main frame'><EDITOR Label='L' Data='X'/></GUIFRAME></XMLCLASS>",
            c.cls, c.property));
        ASSERT_NE(cls, nullptr);
        TXMLClass copy(nullptr);
        ASSERT_LE(RoundTrip(*cls, copy), 0);
        EXPECT_EQ(copy.GetClassName(), cls->GetClassName());
        ASSERT_EQ(copy.GetGroups()->Size(), 1u);
        TXMLPropertyGroup* group = Group(&copy, 1);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetPropText(u"Name", nullptr, u""), u"G");
        EXPECT_EQ(Property(group, 1)->GetPropText(u"Value", nullptr, u""), u"5");
        EXPECT_EQ(FlagsOf(&copy, c.property), 0x01u);
        EXPECT_EQ(FlagsOf(&copy, u"Other"), 0u);
        EXPECT_EQ(FlagsOf(cls, c.property), 0u);
        EXPECT_EQ(LogCount(Platform::Format(u"Patched HWDB XMLClass %s.%s flag", UnicodeString(c.cls).UpperCase(),
                                            c.property)),
                  1u);
        EXPECT_EQ(copy.GetGUIFrameLabel(u"main"), u"Main frame");

        TXMLClass valuesOnly(nullptr);
        ASSERT_LE(RoundTrip(*cls, valuesOnly, Bo_ns::bffValuesOnly), 0);
        EXPECT_EQ(valuesOnly.GetClassName(), cls->GetClassName());
        EXPECT_EQ(valuesOnly.GetGroups()->Size(), 0u);
        EXPECT_EQ(valuesOnly.GetGUIFrames()->Size(), 0u);
    }
    // Without the point the name is no member of a family.
    TXMLClass* plain = Import(u"<XMLCLASS classname='KEYFUNCTION'><SUBBLOCK ID='1'><PROPERTY name='FunctionID'/>"
                              u"</SUBBLOCK></XMLCLASS>");
    TXMLClass copy(nullptr);
    ASSERT_LE(RoundTrip(*plain, copy), 0);
    EXPECT_EQ(FlagsOf(&copy, u"FunctionID"), 0u);
}

TEST_F(TXMLClassTest, BuildingACompilesGroupsAndDefinitionsUnderTheUpperCaseName) {
    TXMLClass* cls = Import(
        u"<XMLCLASS classname='lower_case' blockfilterflags='0x10002' Searchable='gain'>"
        u"<SUBBLOCK ID='0'><PROPERTY name='Kind' type='uint32'/></SUBBLOCK>"
        u"<SUBBLOCK ID='1' name='Main'>"
        u"<PROPERTY name='Host' type='uint32' Flags='0x12345'/>"
        u"<PROPERTY name='Bits' type='uint8' storage='host' offset='4' size='3' index='9' condition='$kind eq 1'/>"
        u"<PROPERTY name='Scripted' Flags='0x10'/><PROPERTY name='Init' afterinit='$a:=1'/>"
        u"<PROPERTY name='NoType' type='no_such_type' offset='5' size='2'/>"
        u"</SUBBLOCK><SUBBLOCK ID='2' ElemClass='uint8' elemname='El'/></XMLCLASS>");
    ASSERT_NE(cls, nullptr);
    const int32_t liveBefore = Bo_ns::GetXMLPropDefCount();
    EXPECT_TRUE(root->DoCacheXMLClassDefs());
    Bo_ns::TGlobalDefBuffer* defs = root->GetXMLClassDefs();
    EXPECT_EQ(defs->Find(u"lower_case"), nullptr);
    Bo_ns::TXMLClassDef* def = defs->Find(u"LOWER_CASE");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(Bo_ns::GetXMLPropDefCount(), liveBefore + 6);
    EXPECT_EQ(def->GetFlags(), 0x10002u);
    EXPECT_EQ(def->GetSearchable(), u"GAIN");
    ASSERT_EQ(def->GetGroups().size(), 3u);
    const Bo_ns::TXMLPropGroup* main = def->FindGroup(1);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name, u"Main");
    EXPECT_EQ(main->Id, 1u);
    ASSERT_EQ(main->Definitions.size(), 5u);
    const Bo_ns::TXMLPropDef& host = *main->Definitions[0];
    EXPECT_EQ(host.Name, u"HOST");
    EXPECT_EQ(host.Flags, 0x2347u); // the low 16 bits, with the storage mark
    EXPECT_EQ(host.StorageEmpty, 1);
    EXPECT_EQ(host.Size, 0);
    EXPECT_EQ(host.Offset, 0);
    EXPECT_EQ(host.ClassInfo, Bo_ns::GetClassBroker()->FindClassByName(u"UINT32"));
    EXPECT_EQ(host.Record, cls->FindPropertyDef(u"host"));
    const Bo_ns::TXMLPropDef& bits = *main->Definitions[1];
    EXPECT_EQ(bits.Storage, u"HOST");
    EXPECT_EQ(bits.StorageEmpty, 0);
    EXPECT_EQ(bits.Offset, 4);
    EXPECT_EQ(bits.Size, 3);
    EXPECT_EQ(bits.Index, 9u);
    EXPECT_EQ(bits.Condition, u"$KIND EQ 1");
    EXPECT_EQ(bits.ConditionEmpty, 0);
    EXPECT_EQ(main->Definitions[2]->HasScripts, 1);
    EXPECT_EQ(main->Definitions[3]->HasScripts, 1);
    EXPECT_EQ(main->Definitions[3]->AfterInit, u"$A:=1");
    EXPECT_EQ(main->Definitions[4]->ClassInfo, nullptr);
    EXPECT_EQ(main->Definitions[4]->Size, 0); // offset and size without storage are not taken
    EXPECT_EQ(main->Definitions[0]->HasScripts, 0);
    EXPECT_TRUE(def->FindGroup(2)->IsVector());

    // A rebuild replaces the groups; a group still held elsewhere lives on until it is let go.
    Bo_ns::TXMLPropGroupPtr held = def->GetGroups()[1].second;
    cls->SetPropValue(u"Searchable", u"level");
    cls->SetPropValue<uint32_t>(u"BlockFilterFlags", 3u);
    root->DoCacheXMLClassDefs();
    EXPECT_EQ(defs->Find(u"LOWER_CASE"), def);
    EXPECT_NE(def->GetGroups()[1].second, held);
    EXPECT_EQ(def->GetSearchable(), u"LEVEL");
    EXPECT_EQ(def->GetFlags(), 3u);
    EXPECT_EQ(Bo_ns::GetXMLPropDefCount(), liveBefore + 6 + 5);
    held.reset();
    EXPECT_EQ(Bo_ns::GetXMLPropDefCount(), liveBefore + 6);
}

TEST_F(TXMLClassTest, ADataTypeNamedByAFallbackOfTheDataSetIsFound) {
    root->GetRelations()->AddTerms(u"DATATYPES_FALLBACK", u"", u"XMLTEST_FITTER");
    root->GetRelations()->AddTerms(u"XMLTEST_FITTER", u"", u"HWI_HWFITTER");
    Import(u"<XMLCLASS classname='F'><SUBBLOCK ID='1'><PROPERTY name='Fitter' type='xmltest_fitter'/></SUBBLOCK>"
           u"</XMLCLASS>");
    root->DoCacheXMLClassDefs();
    const TXMLPropDef& def = *root->GetXMLClassDefs()->Find(u"F")->FindGroup(1)->Definitions[0];
    ASSERT_NE(def.ClassInfo, nullptr);
    EXPECT_EQ(def.ClassInfo, GetClassBroker()->FindClassByName(u"HWI_HWFITTER"));
}

TEST_F(TXMLClassTest, TheRegistryAnswersTheDefinitionsOfTheActiveDataSet) {
    Import(u"<XMLCLASS classname='Reg'><SUBBLOCK ID='1'><PROPERTY name='A'/></SUBBLOCK></XMLCLASS>");
    root->DoCacheXMLClassDefs();
    ASSERT_TRUE(db->SelectDataSet(root->GetVersion()));
    TGlobalDefBuffer* defs = GetHWXMLClassRegistry()->GetClassDefBuffer();
    ASSERT_EQ(defs, root->GetXMLClassDefs());
    EXPECT_NE(defs->Find(u"REG"), nullptr);
}

TEST(TXMLClassDefs, GroupsOfTheSameElementKind) {
    auto make = [](uint32_t options, const char16_t* cls, const char16_t* name) {
        auto g = std::make_unique<Bo_ns::TXMLPropGroup>();
        g->Options = options;
        g->ElemClass = cls;
        g->ElemName = name;
        return g;
    };
    using Bo_ns::TXMLPropGroup;
    EXPECT_TRUE(TXMLPropGroup::IsSameElemKind(make(0, u"A", u"x").get(), make(1, u"B", u"y").get()));
    EXPECT_FALSE(TXMLPropGroup::IsSameElemKind(make(2, u"A", u"x").get(), make(0, u"A", u"x").get()));
    EXPECT_TRUE(TXMLPropGroup::IsSameElemKind(make(2, u"UINT8", u"Item").get(), make(3, u"uint8", u"ITEM").get()));
    EXPECT_TRUE(TXMLPropGroup::IsSameElemKind(make(2, u"UINT8", u"").get(), make(2, u"UINT8", u"").get()));
    EXPECT_FALSE(TXMLPropGroup::IsSameElemKind(make(2, u"UINT8", u"Item").get(), make(2, u"UINT16", u"Item").get()));
    EXPECT_FALSE(TXMLPropGroup::IsSameElemKind(make(2, u"UINT8", u"Item").get(), make(2, u"UINT8", u"El").get()));
}

TEST_F(TXMLClassTest, AGroupNumberAboveTheRangeFromAFileIsLeftOutOfTheDefinition) {
    TXMLClass* cls = Import(u"<XMLCLASS classname='C'><SUBBLOCK ID='1'><PROPERTY name='A'/></SUBBLOCK></XMLCLASS>");
    Group(cls, 1)->SetID(300, Bo_ns::sidNotify);
    root->DoCacheXMLClassDefs();
    EXPECT_TRUE(root->GetXMLClassDefs()->Find(u"C")->GetGroups().empty());
    EXPECT_EQ(LogCount(u"XML class C: property group 300 is out of range and left out"), 1u);
}

TEST_F(TXMLClassTest, BadPropertyInputEndsInItsMessage) {
    const std::u16string longName(10000, u'N');
    const std::u16string longCondition = u"$A EQ " + std::u16string(1 << 20, u'1');
    TXMLClass* cls =
        Import(Platform::Format(u"<XMLCLASS classname='C'><SUBBLOCK ID='1'><PROPERTY name='Host' type='uint32'/>"
                                u"<PROPERTY name='%s'/><PROPERTY name='Cond' Condition='%s'/>"
                                u"<PROPERTY name='All' Flags='0xFFFFFFFF'/>"
                                u"<PROPERTY name='Wide' storage='Host' offset='200' size='200'/>"
                                u"<PROPERTY name='Self' storage='Self' offset='0' size='1'/></SUBBLOCK></XMLCLASS>",
                                longName, longCondition));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(MessagesWith(u"is invalid."), 1u);
    EXPECT_EQ(MessagesWith(u"XML Class Def Property Cond: attribute 'Condition' is longer than 32767 characters"), 1u);
    EXPECT_EQ(FlagsOf(cls, u"All"), 0xFFFFFFFFu);
    EXPECT_EQ(MessagesWith(u"XML Class Def Property Wide: 'offset' 200 and 'size' 200 do not fit a storage of at most "
                           u"32 bits"),
              1u);
    EXPECT_EQ(MessagesWith(u"XML Class Def Property Self: storage property SELF not found"), 1u);
    EXPECT_EQ(cls->FindPropertyDef(u"Self")->GetPropText(u"Storage", nullptr, u""), u"");
    EXPECT_EQ(FlagsOf(cls, u"Self") & xpfStorageHost, 0u);
    root->DoCacheXMLClassDefs();
    EXPECT_EQ(root->GetXMLClassDefs()->Find(u"C")->FindGroup(1)->Definitions[3]->Flags, 0xFFFFu);
}

TEST_F(TXMLClassTest, AHundredThousandPropertiesInOneGroupKeepTheGroupBounded) {
    std::u16string text = u"<XMLCLASS classname='C'><SUBBLOCK ID='1'>";
    text.reserve(100000 * 24);
    for (int i = 0; i < 100000; ++i)
        text += u"<PROPERTY name='P'/>";
    text += u"</SUBBLOCK></XMLCLASS>";
    TXMLClass* cls = Import(text);
    EXPECT_EQ(Group(cls, 1)->GetProperties()->Size(), 129u);
    EXPECT_EQ(MessagesWith(u"This XML class has too many properties per group: Limit is 128."), 100000u - 128u);
}

} // namespace

} // namespace xmlclasstests
