// Tests of the attribute readers of the XML import and of the evaluator's value lists.
#include "HWDB/Expr/HWXMLAttr.h"

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Expr/StringParserText.h"
#include "HWDB/tests/HWDBTestSupport.h"
#include "HWDB/tests/StringParserSupport.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace xmlattrtests {

using namespace Hwinfo_ns;
using parsertest::TEvalRecord;

namespace {

class XMLAttrTest : public hwdbtest::THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(0x07400000);
        ASSERT_NE(root, nullptr);
        root->AddDefine(u"PARTTYPE", u"CORE", 100);
        root->AddDefine(u"RESOURCE", u"CHS", 8);
        root->AddDefine(u"NS", u"KNOWN", 1);
        root->GetConsts()->RebuildNamespaces(); // as the after-load step does
        ASSERT_TRUE(db->SelectDataSet(0x07400000));
        record = std::make_unique<TEvalRecord>(nullptr, 7);
        record->SetPropValue(u"Label", u"Fader");
    }
    void TearDown() override {
        record.reset();
        THWDBTest::TearDown();
    }
    Platform::TXmlNode Element(std::u16string_view Xml) {
        EXPECT_TRUE(doc.LoadXml(Xml));
        return doc.DocumentElement();
    }
    std::vector<UnicodeString> Messages() {
        Bo_ns::TObjectsList List;
        db->GetMessages(&List);
        std::vector<UnicodeString> Texts;
        for (const auto& Entry : List)
            Texts.push_back(Entry.GetName());
        return Texts;
    }

    THWInfoRoot* root = nullptr;
    std::unique_ptr<TEvalRecord> record;
    Platform::TXmlDocument doc;
};

TEST_F(XMLAttrTest, IntegerAttributes) {
    const Platform::TXmlNode Node = Element(
        u"<PART any='*' none='/' seven='7' core='100' name='$CORE' sum='$CHS*2' calc='$CALC(1+2)' label='$Label' "
        u"hex='0x10' assign='$X:5' calcassign='$CALC($X:5)' lead='007' nine='123456789' ten='1234567890' "
        u"over='2147483648' spaced=' 7' signed='-7' \u00FCnit='3'/>");
    struct TCase {
        const char16_t* Name;
        const char16_t* Namespace;
        int32_t Expected;
    };
    for (const TCase& Case : std::initializer_list<TCase>{
             {u"ANY", u"", HWAttrAny},
             {u"None", u"", HWAttrAbsent},
             {u"missing", u"", 12345},
             {u"SEVEN", u"", 7},
             {u"seven", u"PartType", 7},
             {u"core", u"PartType", 100},
             {u"name", u"PartType", 100},
             {u"sum", u"", 16},
             {u"calc", u"", 3},
             {u"hex", u"", 16},
             {u"label", u"", HWUndefined},
             // nothing read during an import assigns
             {u"assign", u"", HWUndefined},
             {u"calcassign", u"", HWUndefined},
             // plain numbers around the digit counts that are read without the evaluator
             {u"lead", u"", 7},
             {u"NINE", u"", 123456789},
             {u"ten", u"", 1234567890},
             {u"over", u"", HWUndefined},
             {u"spaced", u"", 7},
             {u"signed", u"", -7},
             {u"nine", u"NS", 123456789},
             // names outside ASCII are compared as upper-case texts
             {u"\u00DCNIT", u"", 3},
             {u"unit", u"", 12345},
         }) {
        EXPECT_EQ(GetIntAttribute(record.get(), Node, Case.Name, 12345, Case.Namespace), Case.Expected)
            << UnicodeString(Case.Name).ToUtf8();
    }
    EXPECT_EQ(record->Int(u"X"), 0);
    EXPECT_EQ(ReadXMLIntAttribute(record.get(), Node, u"core", 0, u"PartType"), 100);

    // Only the plain 7 and 123456789 have no define in their namespaces; the namespace as the
    // caller wrote it.
    std::vector<UnicodeString> Warnings;
    for (const UnicodeString& Text : Messages()) {
        if (Text.find(u"WARNING: Value not in namespace:") == UnicodeString::npos)
            continue;
        Warnings.push_back(Text);
        EXPECT_NE(Text.find(u"<PART"), UnicodeString::npos); // with the element
    }
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_NE(Warnings[0].find(u"WARNING: Value not in namespace: PartType.7, XML: <PART"), UnicodeString::npos)
        << Warnings[0].ToUtf8();
    EXPECT_NE(Warnings[1].find(u"WARNING: Value not in namespace: NS.123456789, XML: <PART"), UnicodeString::npos)
        << Warnings[1].ToUtf8();
}

// A "$name" in a namespace reads as the evaluation of its expansion, whatever the name is: a
// define, a property of the record, a hexadecimal number, an operator word, a function or a
// marker of the evaluator.
TEST_F(XMLAttrTest, DollarNamesReadAsTheirExpansionEvaluated) {
    root->AddDefine(u"PARTTYPE", u"MODE", 300);
    root->AddDefine(u"PARTTYPE", u"AND", 301);
    root->AddDefine(u"PARTTYPE", u"CORE2", 302);
    root->GetConsts()->RebuildNamespaces();
    record->SetPropValue(u"MODE", 5);
    record->SetPropValue(u"A", 6);
    size_t Numbers = 0;
    const auto CheckAll = [&] {
        for (const char16_t* Text :
             {u"$CORE",    u"$core",     u"$Core",         u"$CORE2",    u"$MODE",    u"$mode",
              u"$A",       u"$ABC",      u"$Label",        u"$AND",      u"$and",     u"$mod",
              u"$CALC",    u"$OBJECTID", u"$OBJECTEXISTS", u"$IMPORTED", u"$CONTEXT", u"$ContextX",
              u"$UNKNOWN", u"$_x",       u"$X1",           u"$NOP",      u"$$CORE",   u"$CORE.X"}) {
            const Platform::TXmlNode Node = Element(UnicodeString(u"<PART type='") + Text + u"'/>");
            Bo_ns::IVAQClass* Context = record->GetSelf();
            const UnicodeString Expanded = TStringParser::ExpandVariables(Context, Text, UnicodeString(), spfNoAssign);
            // A hexadecimal "$" number is taken as a number of the namespace.
            int32_t Expected = 0;
            if (StringParserDetail::ConvertNumber(Expanded, Expected))
                ++Numbers;
            else
                Expected = TStringParser::Evaluate(Context, Expanded, u"PARTTYPE", spfNoAssign);
            EXPECT_EQ(GetIntAttribute(record.get(), Node, u"type", 0, u"PartType"), Expected)
                << UnicodeString(Text).ToUtf8();
        }
    };
    CheckAll();
    // The same with a property named like the namespace.
    Bo_ns::TVAQPropertyInfoTypesEx Info = Bo_ns::PropHeld(u"PARTTYPE", Bo_ns::ttypInt32);
    record->GetPropertyManagerIntf()->AddDynaProp(Info, u"Extra");
    CheckAll();
    EXPECT_EQ(GetIntAttribute(record.get(), Element(u"<PART type='$CORE'/>"), u"type", 0, u"PartType"), 100);
    EXPECT_EQ(GetIntAttribute(record.get(), Element(u"<PART type='$MODE'/>"), u"type", 0, u"PartType"), 5);
    ++Numbers;
    // Names that expand to numbers outside the namespace are reported, the others not.
    size_t OutsideNamespace = 0;
    for (const UnicodeString& Text : Messages())
        OutsideNamespace += Text.find(u"WARNING: Value not in namespace:") != UnicodeString::npos ? 1 : 0;
    EXPECT_EQ(OutsideNamespace, Numbers);
}

// An integer value that meets a name that names nothing, or an operand that is no number, is
// reported once with the attribute; values that read fine, "*" and "/" are not.
TEST_F(XMLAttrTest, UnreadableOperandsOfIntegerValuesAreReported) {
    const Platform::TXmlNode Node =
        Element(u"<PART none='$NoSuch' ns='$NoSuch' sum='$CHS + $NoSuch * $Other' word='banana' list='1;$NoSuch;3' "
                u"core='$CORE' hex='0x10' chs='$CHS*2' any='*' absent='/' nums='1;$CORE'/>");
    struct TCase {
        const char16_t* Name;
        const char16_t* Namespace;
        const char16_t* Reported; // null: nothing
    };
    for (const TCase& Case : std::initializer_list<TCase>{
             {u"none", u"", u"undefined value '$NoSuch' in none=\"$NoSuch\""},
             {u"ns", u"PartType", u"undefined value '$NoSuch' in ns=\"$NoSuch\""},
             {u"sum", u"", u"undefined value '$NoSuch' in sum="},
             {u"word", u"", u"undefined value 'banana' in word=\"banana\""},
             {u"list", u"", u"undefined value '$NoSuch' in list=\"1;$NoSuch;3\""},
             {u"core", u"PartType", nullptr},
             {u"hex", u"", nullptr},
             {u"chs", u"", nullptr},
             {u"any", u"", nullptr},
             {u"absent", u"", nullptr},
             {u"nums", u"PartType", nullptr},
         }) {
        SCOPED_TRACE(UnicodeString(Case.Name).ToUtf8());
        const size_t Before = Messages().size();
        if (std::u16string_view(Case.Name) == u"list" || std::u16string_view(Case.Name) == u"nums") {
            std::vector<int32_t> List;
            GetIntListAttribute(record.get(), Node, Case.Name, List, u";", Case.Namespace);
        } else {
            GetIntAttribute(record.get(), Node, Case.Name, 0, Case.Namespace);
        }
        const std::vector<UnicodeString> All = Messages();
        if (Case.Reported == nullptr) {
            EXPECT_EQ(All.size(), Before);
            continue;
        }
        ASSERT_EQ(All.size(), Before + 1);
        EXPECT_NE(All.back().find(Case.Reported), UnicodeString::npos) << All.back().ToUtf8();
    }
}

TEST_F(XMLAttrTest, ListAndTextAttributes) {
    const Platform::TXmlNode Node =
        Element(u"<PART list='1,2,$CHS' empty='' gaps='1,,3,' wide='4, 5' label='$Label-$CALC(2*3)' ref='$KNOWN' "
                u"unknown='$$Other' plain='Other' nums='123456789,1234567890,007,-2'/>");
    std::vector<int32_t> List{9, 9};
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"LIST", List, u",", u""), 3);
    EXPECT_EQ(List, (std::vector<int32_t>{1, 2, 8}));
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"empty", List, u",", u""), 0);
    EXPECT_TRUE(List.empty());
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"missing", List, u",", u""), 0);
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"gaps", List, u",", u""), 3);
    EXPECT_EQ(List, (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"wide", List, u", ", u""), 2);
    EXPECT_EQ(List, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"list", List, u"", u""), 1); // no separator: one value
    EXPECT_EQ(GetIntListAttribute(record.get(), Node, u"nums", List, u",", u"NS"), 4);
    EXPECT_EQ(List, (std::vector<int32_t>{123456789, 1234567890, 7, -2}));

    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"LABEL", u""), u"Fader-6");
    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"label", u"", spfNoFunctions), u"Fader-$CALC(2*3)");
    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"missing", u"NS"), u"");
    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"ref", u"NS"), u"NS.KNOWN");
    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"Unknown", u"NS"), u"NS.Other");
    EXPECT_EQ(GetStringAttribute(record.get(), Node, u"plain", u"0"), u"0.Other");
    size_t Warnings = 0;
    for (const UnicodeString& Text : Messages())
        if (Text.find(u"Warning: Attribute '") != UnicodeString::npos)
            ++Warnings;
    EXPECT_EQ(Warnings, 2u);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_NE(Messages()[0].find(u"Warning: Attribute 'Unknown' Unknown element referenced:  \"NS.Other\" "),
              UnicodeString::npos);
}

// A provider that hands out the record for every value of the key "SEL".
class TProvider : public IHWValueListProvider {
public:
    explicit TProvider(IVAQClass* Object) : object(Object) {}
    IVAQClass* LookupValueObject(const UnicodeString& Key, int32_t Value) override {
        keys.push_back(Key);
        return Key == u"SEL" ? object : nullptr;
    }
    IVAQClass* object;
    std::vector<UnicodeString> keys;
};

TEST_F(XMLAttrTest, ValueLists) {
    root->AddDefine(u"SEL", u"A1", 4);
    Bo_ns::TObjectsList List;
    EXPECT_EQ(TStringParser::BuildValueList(u"a, b,,c", &List, record.get(), u',', u"", false), 3);
    ASSERT_EQ(List.size(), 3u);
    EXPECT_EQ(List.GetMode(), 64);
    EXPECT_EQ(List[0].GetName(), u"a");
    EXPECT_EQ(List[0].id, 0u); // the record's property A
    EXPECT_EQ(List[2].GetName(), u"c");

    List.Clear();
    TProvider Provider(record.get());
    EXPECT_EQ(TStringParser::BuildValueList(u"$A1 Gone SEL.A1", &List, record.get(), u',', u"SEL", true, &Provider), 3);
    ASSERT_EQ(List.size(), 3u);
    // sorted without regard to case; unqualified items get the prefix
    EXPECT_EQ(List[0].GetName(), u"SEL.A1");
    EXPECT_EQ(List[0].id, 4u);
    EXPECT_EQ(List[0].GetObject<Bo_ns::IVAQClass>(), record.get());
    EXPECT_EQ(List[1].GetName(), u"SEL.Gone");
    EXPECT_EQ(List[1].id, static_cast<uint32_t>(HWAttrAbsent));
    EXPECT_EQ(List[1].GetObject<Bo_ns::IVAQClass>(), nullptr);
    EXPECT_EQ(Provider.keys, (std::vector<UnicodeString>{u"SEL", u"SEL"}));
}

} // namespace

} // namespace xmlattrtests
