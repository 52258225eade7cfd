// Tests of the hardware records: the record base and vectors, defines and namespaces, change messages, channels,
// encoders and displays.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <sstream>

// This file's own names, apart from those of the other test files built with it.
namespace recordtests {

using namespace hwdbtest;
using Bo_ns::TObjectsList;

namespace {

// Writes the record through binary32 and reads it into the copy; answers the read's result.
// The first element of a small XML text.
struct TXml {
    explicit TXml(std::u16string_view text) { EXPECT_TRUE(doc.LoadXml(text)); }
    Platform::TXmlNode Element() const { return doc.DocumentElement(); }
    Platform::TXmlDocument doc;
};

// The positions of the names in the text, in the order given; npos for a missing one.
std::vector<size_t> PositionsOf(const UnicodeString& text, std::initializer_list<std::u16string_view> names) {
    std::vector<size_t> at;
    for (auto name : names)
        at.push_back(text.find(name));
    return at;
}

} // namespace

TEST_F(THWDBTest, RecordsFindTheirDataSetAndKeepIt) {
    THWInfoRoot* three = AddSet(3);
    AddSet(7);
    EXPECT_EQ(three->GetDSRoot(), three);
    THWDefine* define = three->AddDefine(u"", u"Gain", 6);
    EXPECT_EQ(define->GetDSRoot(), three);
    // Outside any data set: the active one, while there is one, kept after a switch.
    THWChangeMessage loose(nullptr);
    EXPECT_EQ(loose.GetDSRoot(), nullptr);
    ASSERT_TRUE(db->SelectDataSet(3));
    EXPECT_EQ(loose.GetDSRoot(), three);
    ASSERT_TRUE(db->SelectDataSet(7));
    EXPECT_EQ(loose.GetDSRoot(), three);
    EXPECT_EQ(loose.GetDefineValue(u"$gain"), 6);
    EXPECT_EQ(db->GetDSRoot(), db->GetActiveDataSet());
    EXPECT_EQ(loose.GetHWInfoDB(), db);
    // The record base's texts.
    EXPECT_EQ(loose.GetDisplayName(), u"Hwinfo_ns::THWChangeMessage");
    EXPECT_EQ(db->GetDisplayName(), u"HW Info database");
    EXPECT_EQ(loose.GetLangString(u"$abc"), u"$ABC");
    EXPECT_EQ(define->GetDisplayName(), u"GAIN: 6");
}

// Key and sub-part records keep their descriptions as shared copies made once: the copies follow
// the static parts when these are made anew, and say what the declaration says.
TEST_F(THWDBTest, KeyAndSubPartRecordsDescribeTheirValuesWithTheStaticPartsOfTheDay) {
    auto Check = [](TVAQPropertyManager& Record,
                    std::initializer_list<std::pair<const char16_t*, Bo_ns::ttyp*>> Values) {
        ASSERT_EQ(Record.GetPropertyList().size(), Values.size());
        size_t Index = 0;
        for (const auto& [Name, Type] : Values) {
            const Bo_ns::TVAQPropertyInfoTypesEx& Info = Record.GetPropertyList()[Index]->GetDescription();
            EXPECT_EQ(Info.GetName(), Name);
            EXPECT_EQ(Info.GetType(), Type) << UnicodeString(Name).ToUtf8();
            EXPECT_EQ(Info.GetStorage(), Bo_ns::tstorHeld);
            EXPECT_TRUE(Info.IsSharedCopy());
            EXPECT_EQ(Record.GetPropertyList()[Index]->GetOrder(), Index);
            ++Index;
        }
    };
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        if (Round == 1) {
            // The static parts are made anew (the fixture holds them once).
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::InitPropertyInfo();
        }
        THWKeyInfo Key(nullptr);
        Check(Key, {{u"Type", Bo_ns::ttypUInt32},
                    {u"X", Bo_ns::ttypInt32},
                    {u"Y", Bo_ns::ttypInt32},
                    {u"DefaultText", Bo_ns::ttypText127},
                    {u"KeyFctListLink", Bo_ns::ttypText127},
                    {u"Name", Bo_ns::ttypText127},
                    {u"StripMapID", Bo_ns::ttypUInt32},
                    {u"Flags", Bo_ns::ttypUInt32},
                    {u"DefaultFct", Bo_ns::ttypUInt32},
                    {u"ConfigLocked", Bo_ns::ttypUInt32},
                    {u"ConfigStr", Bo_ns::ttypText4096}});
        EXPECT_EQ(Key.SetPropValue(u"ConfigStr", UnicodeString(u"cfg")), Bo_ns::prTaken);
        EXPECT_EQ(Key.GetPropText(u"ConfigStr", nullptr, u""), u"cfg");
        THWPartCombi Sub(nullptr);
        ASSERT_EQ(Sub.GetPropertyList().size(), 13u);
        Check(Sub, {{u"TypeID", Bo_ns::ttypUInt32},
                    {u"PortID", Bo_ns::ttypUInt32},
                    {u"Unit2ID", Bo_ns::ttypUInt32},
                    {u"Port2ID", Bo_ns::ttypUInt32},
                    {u"KeyOffset", Bo_ns::ttypUInt32},
                    {u"EncoderOffset", Bo_ns::ttypUInt32},
                    {u"DisplayOffset", Bo_ns::ttypUInt32},
                    {u"ModeID", Bo_ns::ttypUInt32},
                    {u"PortIDB", Bo_ns::ttypUInt32},
                    {u"Unit2IDB", Bo_ns::ttypUInt32},
                    {u"Port2IDB", Bo_ns::ttypUInt32},
                    {u"Label", Bo_ns::ttypText127},
                    {u"Options", Bo_ns::ttypUInt32}});
    }
}

TEST_F(THWDBTest, RecordVectorsListTheirElementsAsRecords) {
    THWInfoRoot* root = AddSet(1);
    THWDefines* consts = root->GetConsts();
    TObjectsList list;
    consts->ListObjects(&list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(consts->ListObject(&list, 0));
    root->AddDefine(u"A", u"X", 1);
    root->AddDefine(u"A", u"Y", 2);
    EXPECT_FALSE(consts->ListObject(&list, 2));
    EXPECT_FALSE(consts->ListObject(nullptr, 0));
    EXPECT_TRUE(consts->ListObject(&list, 1));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, HWStringHash(u"A.Y"));
    EXPECT_EQ(list[0].GetObject<IHWInfo>()->GetDisplayName(), u"A.Y: 2");
    consts->ListObjects(&list);
    EXPECT_EQ(list.size(), 3u);
    // From a list: one element per entry with the entry's id; none from an empty list.
    THWDBObjectVector messages(&THWChangeMessage::ClassID, nullptr, 9, u"ChangeMessage");
    TObjectsList empty;
    messages.CreateFromList(&empty);
    EXPECT_EQ(messages.Size(), 0u);
    messages.CreateFromList(&list);
    ASSERT_EQ(messages.Size(), 3u);
    EXPECT_EQ(messages.GetByIndex(2)->GetID(), HWStringHash(u"A.Y"));
    EXPECT_EQ(messages.GetClassID(), &THWChangeMessage::ClassID);
    EXPECT_NE(messages.GetBlockFlags() & 0x400, 0);
}

TEST_F(THWDBTest, DefinesAnswerByNameAndNamespace) {
    THWInfoRoot* root = AddSet(1);
    ASSERT_TRUE(db->SelectDataSet(1));
    THWDefines* consts = root->GetConsts();
    root->AddDefine(u"PartType", u"Core", 0x11);
    root->AddDefine(u"", u"Unset", HWUndefined);
    root->AddDefine(u"A", u"B.C", 5);
    root->AddDefine(u"Color", u"Red", 1);
    root->AddDefine(u"Color", u"Rot", 1);
    root->AddDefine(u"", u"$Plain", 9);
    consts->RebuildNamespaces();

    struct {
        const char16_t* name;
        bool has, defined;
        int32_t value;
    } cases[] = {
        {u"PARTTYPE.CORE", true, true, 0x11},
        {u"$$parttype.core", true, true, 0x11},
        {u"Unset", true, false, HWUndefined},
        {u"Missing", false, false, 0},
        {u"*anything", true, true, 0},
        {u"$*anything", false, false, 0},
        {u"plain", true, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.name).ToUtf8());
        EXPECT_EQ(consts->HasDefine(c.name), c.has);
        EXPECT_EQ(consts->IsDefined(c.name), c.defined);
        EXPECT_EQ(consts->GetConstValue(c.name), c.value);
        EXPECT_EQ(db->IsDefined(c.name), c.defined);
    }
    EXPECT_EQ(LogCount(u"CONST \"Missing\" not defined!"), 1u);
    EXPECT_EQ(LogCount(u"CONST \"*anything\" not defined!"), 2u);
    // Lookups through records: kind 4 for a value, the undefined marker of kind 0 otherwise.
    EXPECT_EQ(db->GetDefineByName(u"parttype.core"), (TKindedValue{0x11, hkvFixed}));
    EXPECT_EQ(db->GetDefineByName(u"Unset"), (TKindedValue{HWUndefined, hkvNone}));
    EXPECT_EQ(db->GetDefineByName(u"Missing"), (TKindedValue{HWUndefined, hkvNone}));
    EXPECT_EQ(root->GetDefineValue(u"Missing"), HWUndefined);
    EXPECT_EQ(root->GetConst(u"*"), (TKindedValue{0, hkvFixed}));
    // Namespaces: the first '.' decides; case of the namespace does not matter.
    auto* abc = consts->FindDefine(u"A.B.C");
    ASSERT_NE(abc, nullptr);
    THWDefine* plain = consts->FindDefine(u"Plain");
    ASSERT_NE(plain, nullptr);
    const struct {
        THWDefine* define;
        const char16_t* space;
        bool in;
    } spaces[] = {{abc, u"a", true},  {abc, u"A.B", false},     {abc, u"AB", false},
                  {abc, u"", false},  {abc, u"A.B.C", false},   {abc, u"A.B.C.D", false},
                  {plain, u"", true}, {plain, u"PLAIN", false}, {plain, u"PLAI", false}};
    for (const auto& c : spaces)
        EXPECT_EQ(c.define->IsInNamespace(c.space), c.in) << UnicodeString(c.space).ToUtf8();
    EXPECT_EQ(consts->GetValueName(u"parttype", 0x11), u"PARTTYPE.CORE");
    EXPECT_EQ(db->GetValueName(u"a", 5), u"A.B.C");
    EXPECT_EQ(consts->GetValueName(u"Color", 1), u"COLOR.ROT");
    EXPECT_TRUE(consts->IsValueInNamespace(u"color", 1));
    EXPECT_FALSE(consts->IsValueInNamespace(u"color", 2));
    EXPECT_EQ(consts->GetValueName(u"Nope", 1), u"ID_UNDEFINED");
    std::ostringstream dump;
    db->DumpNamespaces(dump);
    EXPECT_EQ(dump.str(), "\nKnown constants, related to namespaces:\n"
                          "\"A\" : (1) = A.B.C = 5, \n"
                          "\"COLOR\" : (1) = COLOR.ROT = 1, \n"
                          "\"NOPE\" : (0) = \n"
                          "\"PARTTYPE\" : (1) = PARTTYPE.CORE = 17, \n");
    // Every define's name is known to the hash register after the rebuild.
    EXPECT_EQ(db->HashToStr(HWStringHash(u"plain")), u"PLAIN");
    // A second define of a name is reported and kept.
    root->AddDefine(u"PartType", u"Core", 0x12);
    EXPECT_EQ(consts->Size(), 7u);
    Bo_ns::TObjectsList messages;
    ASSERT_TRUE(db->GetMessages(&messages));
    EXPECT_EQ(messages[0].GetName(), u"multiple defines for global PARTTYPE.CORE\r\n");
    EXPECT_EQ(LogCount(u"HWInfo: Added Define PARTTYPE.CORE Value=00000012h"), 1u);
}

TEST_F(THWDBTest, RebuildingAnEmptyDefinesVectorRegistersNothing) {
    THWDefines consts(nullptr, 3, u"Const");
    consts.RebuildNamespaces();
    std::ostringstream dump;
    consts.DumpNamespaces(dump);
    EXPECT_EQ(dump.str(), "\nKnown constants, related to namespaces:\n");
    // Loaded defines build the index and register their names.
    THWDefines source(nullptr, 3, u"Const");
    source.AddDefine(u"Mode.Fast", 2);
    THWDefines loaded(nullptr, 3, u"Const");
    ASSERT_LE(RoundTrip(source, loaded), 0);
    EXPECT_EQ(loaded.GetValueName(u"mode", 2), u"MODE.FAST");
    EXPECT_EQ(db->HashToStr(HWStringHash(u"MODE.FAST")), u"MODE.FAST");
}

TEST_F(THWDBTest, ChangeMessagesReadTheirElementAndCountByVersion) {
    THWInfoRoot* root = AddSet(1);
    const struct {
        const char16_t* xml;
        uint32_t id, action, severity;
    } cases[] = {
        {u"<MESSAGE>bare</MESSAGE>", 0x7FFFFFFA, 0x7FFFFFFA, 4},
        {u"<message VERSION=\"5\" action=\"0x10\" Severity=\"1\">five</message>", 5, 0x10, 1},
        {u"<MESSAGE Version=\"10\" Action=\"*\" Severity=\"/\">ten</MESSAGE>", 10, 0x7FFFFFFE, 0x7FFFFFFA},
    };
    for (const auto& c : cases) {
        TXml xml(c.xml);
        IHWInfo* message = root->AddChangeMessage(xml.Element());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetBlockObjectIntf()->GetID(), c.id);
        EXPECT_EQ(message->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"ChangeID"), c.id);
        EXPECT_EQ(message->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"Action"), c.action);
        EXPECT_EQ(message->GetPropertyManagerIntf()->GetPropValue<uint32_t>(u"Severity"), c.severity);
    }
    // (From, To]: the lower bound is left out, the upper one counted.
    TObjectsList list;
    EXPECT_EQ(root->ListChangeMessages(10, 5, 0, &list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 10u);
    EXPECT_EQ(list[0].GetName(), u"ten");
    EXPECT_EQ(root->ListChangeMessages(5, 4, 0, nullptr), 1);
    EXPECT_EQ(root->ListChangeMessages(5, 5, 0, nullptr), 0);
    EXPECT_EQ(root->ListChangeMessages(0xFFFFFFFF, 0, 0, nullptr), 3);
    ASSERT_TRUE(db->SelectDataSet(1));
    EXPECT_EQ(db->ListChangeMessages(0xFFFFFFFF, 4, 0, nullptr), 3);

    // A block round trip keeps text, action and severity, and the version as the block id.
    THWChangeMessage message(nullptr);
    message.SetID(0x07400000, Bo_ns::sidNotify);
    message.SetPropValue(u"Message", UnicodeString(u"Fader changed"));
    message.SetPropValue(u"Action", 3u);
    message.SetPropValue(u"Severity", 2u);
    THWChangeMessage copy(nullptr);
    ASSERT_LE(RoundTrip(message, copy), 0);
    EXPECT_EQ(copy.GetID(), 0x07400000u);
    EXPECT_EQ(copy.GetPropText(u"Message", nullptr, u""), u"Fader changed");
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Action"), 3u);
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Severity"), 2u);
    const UnicodeString streamed = message.GetDebugText(&Bo_ns::HWInfoFileVersion);
    EXPECT_EQ(streamed.find(u"ChangeID"), UnicodeString::npos);
}

TEST_F(TDataCoreTest, ChannelPacksItsPropertiesIntoFourWords) {
    THWChannel channel(nullptr);
    EXPECT_EQ(channel.GetDisplayName(), u"IOChannel");
    EXPECT_EQ(channel.GetPropValue<int8_t>(u"Headroom"), -9);
    EXPECT_EQ(channel.GetPropValue<int8_t>(u"MaxLevel"), 18);
    channel.SetPropValue(u"Offset", uint16_t{5});
    channel.SetPropValue(u"IOFlag", uint8_t{1});
    channel.SetPropValue(u"Format", uint8_t{2});
    channel.SetPropValue(u"IOType", uint8_t{14});
    EXPECT_EQ(channel.GetWord(1), 0x003A8005u);

    const struct {
        const char16_t* name;
        int32_t value;
    } values[] = {
        {u"Offset", 32767}, {u"IOFlag", 1},    {u"Format", 3},      {u"IOType", 63},
        {u"Dither", 3},     {u"AES", 1},       {u"OutputMode", 1},  {u"SRC", 1},
        {u"Assoc", 65535},  {u"Range", 1234},  {u"Headroom", -127}, {u"MaxLevel", 127},
        {u"Audiogroup", 1}, {u"VAQHidden", 1}, {u"ChGroup", 200},   {u"DisplayOrder", 4321},
    };
    for (const auto& v : values)
        channel.SetPropData(v.name, Bo_ns::TVAQPropertyData(v.value));
    channel.SetPropValue(u"Label", UnicodeString(u"MADI 1"));
    THWChannel copy(nullptr);
    ASSERT_LE(RoundTrip(channel, copy), 0);
    for (const auto& v : values) {
        // The signed 8-bit fields read back signed at their own width.
        const bool signed8 = v.value < 0 || std::u16string_view(v.name) == u"MaxLevel";
        const int32_t got = signed8 ? copy.GetPropValue<int8_t>(v.name) : copy.GetPropValue<int32_t>(v.name);
        EXPECT_EQ(got, v.value) << UnicodeString(v.name).ToUtf8();
    }
    EXPECT_EQ(copy.GetDisplayName(), u"MADI 1");
    for (int word = 1; word <= 4; ++word)
        EXPECT_EQ(copy.GetWord(word), channel.GetWord(word));
    // Each word goes to the stream once, under the name of its first property.
    const UnicodeString streamed = channel.GetDebugText(&Bo_ns::HWInfoFileVersion);
    EXPECT_NE(streamed.find(u"Offset"), UnicodeString::npos);
    EXPECT_EQ(streamed.find(u"IOType"), UnicodeString::npos);
    EXPECT_NE(streamed.find(u"Assoc"), UnicodeString::npos);
    EXPECT_NE(streamed.find(u"Headroom"), UnicodeString::npos);
    EXPECT_NE(streamed.find(u"DisplayOrder"), UnicodeString::npos);
}

TEST_F(TDataCoreTest, IOTypeSetsAndEncoders) {
    EXPECT_TRUE(HWIOTypeIn(HWIOTypesMaxLevelIn, 17));
    EXPECT_FALSE(HWIOTypeIn(HWIOTypesDigital, 17));
    EXPECT_FALSE(HWIOTypeIn(HWIOTypesAnalog, 17));
    for (const THWIOTypeSet* set : {&HWIOTypesDigital, &HWIOTypesAnalog, &HWIOTypesMaxLevelIn})
        EXPECT_FALSE(HWIOTypeIn(*set, 0));
    EXPECT_TRUE(HWIOTypeIn(HWIOTypesDigital, 14));
    EXPECT_TRUE(HWIOTypeIn(HWIOTypesAnalog, 38));
    EXPECT_FALSE(HWIOTypeIn(HWIOTypesAnalog, 300));

    THWEncoder encoder(nullptr);
    encoder.SetID(3, Bo_ns::sidNotify);
    encoder.SetPropValue(u"Type", 2u);
    encoder.SetPropValue(u"X", int32_t{-40});
    encoder.SetPropValue(u"FixLabel", UnicodeString(u"Gain"));
    EXPECT_EQ(encoder.GetDisplayName(), u"Encoder 3 (Type=2)");
    const UnicodeString streamed = encoder.GetDebugText(&Bo_ns::HWInfoFileVersion);
    const std::vector<size_t> at = PositionsOf(
        streamed, {u"<Type>", u"<Style>", u"<X>", u"<Y>", u"<IDOfType>", u"<Label", u"<FixLabel>", u"<Assoc>"});
    for (size_t i = 0; i < at.size(); ++i)
        ASSERT_NE(at[i], UnicodeString::npos) << i << "\n" << streamed.ToUtf8();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << streamed.ToUtf8();
    THWEncoder copy(nullptr);
    ASSERT_LE(RoundTrip(encoder, copy), 0);
    EXPECT_EQ(copy.GetPropValue<int32_t>(u"X"), -40);
    EXPECT_EQ(copy.GetPropText(u"FixLabel", nullptr, u""), u"Gain");
}

TEST_F(THWDBTest, DisplaysStreamTheirLinesInOrder) {
    THWDisplay display(nullptr);
    display.SetID(2, Bo_ns::sidNotify);
    display.SetPropValue(u"Type", 1u);
    display.SetPropValue(u"X", int32_t{-5});
    TXml xml(u"<DISPLAY><LINE ID=\"1\" mode=\"3\"/><LINE ID=\"4\" params=\"0x20\" options=\"/\"/><LINE "
             u"mode=\"*\"/></DISPLAY>");
    for (Platform::TXmlNode line = xml.Element().FirstChild(); line; line = line.NextSibling())
        ASSERT_NE(display.AddLine(line), nullptr);
    THWDisplayLine* first = dynamic_cast<THWDisplayLine*>(display.GetLines()->GetByIndex(0));
    EXPECT_EQ(first->GetDisplayName(), u"Line1:  Mode= 3, Param= 0");
    auto* extra = dynamic_cast<THWDisplayLine*>(display.GetLines()->Add(Bo_ns::InvalidIndex));
    EXPECT_EQ(display.GetDisplayName(), u"Display 2 (Type=1, Lines= 4)");
    display.GetLines()->Delete(static_cast<Bo_ns::IBlockObject*>(extra));

    THWDisplay copy(nullptr);
    ASSERT_LE(RoundTrip(display, copy), 0);
    ASSERT_EQ(copy.GetLines()->Size(), 3u);
    const uint32_t ids[] = {1, 4, 0};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy.GetLines()->GetByIndex(i)->GetID(), ids[i]);
    auto* second = dynamic_cast<THWDisplayLine*>(copy.GetLines()->GetByIndex(1));
    EXPECT_EQ(second->GetPropValue<uint32_t>(u"DefaultParams"), 0x20u);
    EXPECT_EQ(second->GetPropValue<uint32_t>(u"DefaultOptions"), 0x7FFFFFFAu);
    EXPECT_EQ(copy.GetLines()->GetByIndex(2)->GetID(), 0u);
    EXPECT_EQ(dynamic_cast<THWDisplayLine*>(copy.GetLines()->GetByIndex(2))->GetPropValue<uint32_t>(u"DefaultMode"),
              0x7FFFFFFEu);
    EXPECT_EQ(copy.GetPropValue<int32_t>(u"X"), -5);
    // Values only: the lines stay out.
    THWDisplay valuesOnly(nullptr);
    ASSERT_LE(RoundTrip(display, valuesOnly, Bo_ns::bffValuesOnly), 0);
    EXPECT_EQ(valuesOnly.GetLines()->Size(), 0u);
    EXPECT_EQ(valuesOnly.GetPropValue<uint32_t>(u"Type"), 1u);
}

TEST_F(THWDBTest, LineModesResolveThroughTheirNamespace) {
    THWInfoRoot* root = AddSet(1);
    ASSERT_TRUE(db->SelectDataSet(1));
    root->AddDefine(u"DisplayLineMode", u"DLMChTimer", 3);
    THWDisplay display(nullptr);
    TXml xml(u"<LINE ID=\"2\" MODE=\"$DLMChTimer\" params=\"x+1\"/>");
    THWDisplayLine* line = display.AddLine(xml.Element());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPropValue<uint32_t>(u"DefaultMode"), 3u);
    // "x" is a hexadecimal prefix without digits: the sum is undefined.
    EXPECT_EQ(line->GetPropValue<uint32_t>(u"DefaultParams"), 0x7FFFFFFFu);

    int32_t value = 0;
    EXPECT_TRUE(ParseXMLInteger(u"-2147483648", value));
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_TRUE(ParseXMLInteger(u"0xFFFFFFFF", value));
    EXPECT_EQ(value, -1);
    for (auto bad : {u"2147483648", u"0x100000000", u"12x", u"", u"-", u"0x"})
        EXPECT_FALSE(ParseXMLInteger(bad, value));
}

TEST_F(THWDBTest, DataSetsTakeDefinesFromElementsAndReadSingly) {
    THWInfoRoot* root = AddSet(0x07400000, hdsXMLImport, u"one");
    TXml spaced(u"<DEFINE type=\"PanelDisplayMode\" Name=\"PDMSplitted\" Value=\"2\"/>");
    TXml plain(u"<define name=\"$$NoValue\"/>");
    THWDefine* split = root->AddDefine(spaced.Element());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetName(), u"PANELDISPLAYMODE.PDMSPLITTED");
    EXPECT_EQ(split->GetID(), HWStringHash(u"PanelDisplayMode.PDMSplitted"));
    THWDefine* noValue = root->AddDefine(plain.Element());
    EXPECT_EQ(noValue->GetValue(), HWUndefined);
    EXPECT_EQ(noValue->GetName(), u"NOVALUE");

    // A data set streamed alone reads back into another one.
    Platform::TMemoryStream stream;
    {
        Bo_ns::TBinaryFilter32 writer(&stream, Bo_ns::bffKeepWriteTime, &Bo_ns::HWInfoFileVersion);
        ASSERT_LE(writer.Write(u"BO", root), 0);
    }
    stream.SetPosition(0);
    IHWInfoRoot* copy = db->AddDataSet();
    EXPECT_EQ(db->ReadDataSet(nullptr, copy), Bo_ns::bfrNoInstance);
    EXPECT_EQ(db->ReadDataSet(&stream, nullptr), Bo_ns::bfrNoInstance);
    ASSERT_LE(db->ReadDataSet(&stream, copy), 0);
    EXPECT_EQ(copy->GetRootInfo()->Version, 0x07400000u);
    EXPECT_EQ(copy->GetHWInfo()->GetDisplayName(), u"V64.0.0 (one)");
    EXPECT_EQ(copy->GetConst(u"PanelDisplayMode.PDMSplitted"), (TKindedValue{2, hkvFixed}));
}

namespace {

// A record with the given declarations, which answers the named lookup of its streaming.
class TNamedValuesRecord : public THWInfo {
public:
    explicit TNamedValuesRecord(std::initializer_list<const char16_t*> Declared) : THWInfo(nullptr) {
        std::vector<Bo_ns::TVAQPropertyInfoTypesEx> Props;
        for (const char16_t* Name : Declared)
            Props.push_back(Bo_ns::PropHeld(Name, Bo_ns::ttypInt32));
        AddProperties(Props.data(), Props.size(), Bo_ns::FixedPropGroup);
    }
    std::vector<Bo_ns::IVAQPropertyIntern*> Find(const std::vector<std::u16string_view>& Names) {
        std::vector<Bo_ns::IVAQPropertyIntern*> Found(Names.size());
        FindNamedValues(Names.data(), Names.size(), true, Found.data());
        return Found;
    }
};

} // namespace

TEST_F(TDataCoreTest, NamedValuesAreFoundAsTheLookupByNameFindsThem) {
    struct TCase {
        std::initializer_list<const char16_t*> Declared;
        const char16_t* Twin; // a second property of an equal name, added without the reuse check
        std::vector<std::u16string_view> Names;
    };
    const TCase Cases[] = {
        {{u"Type", u"X", u"Y"}, nullptr, {u"Type", u"X", u"Y"}},             // in declaration order
        {{u"Type", u"X", u"Y"}, nullptr, {u"Y", u"Type", u"X"}},             // out of order
        {{u"Type", u"X", u"Y"}, nullptr, {u"type", u"x", u"Missing", u"Y"}}, // case and a missing name
        {{u"Gain"}, u"gain", {u"Gain", u"gain"}},                            // the first of equal names
        {{u"Gain"}, u"GAIN", {u"X", u"GAIN"}},
    };
    for (const TCase& Case : Cases) {
        TNamedValuesRecord Record(Case.Declared);
        if (Case.Twin != nullptr) {
            Bo_ns::TVAQPropertyInfoTypesEx Twin = Bo_ns::PropHeld(Case.Twin, Bo_ns::ttypInt32);
            ASSERT_TRUE(Record.AddDynaProp(Twin, Bo_ns::pgFixed, false).IsValid());
        }
        const auto Found = Record.Find(Case.Names);
        for (size_t Index = 0; Index < Case.Names.size(); ++Index)
            EXPECT_EQ(Found[Index], Record.FindPropertyIntern(Case.Names[Index], false))
                << UnicodeString(Case.Names[Index]).ToUtf8();
    }
}

} // namespace recordtests
