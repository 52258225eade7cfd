// The registry of named data types: the table's order and contents, lookups in any letter case, the id schemes with
// their texts and generators, and the hardware-database clients added with the table.
#include "TestSupport/PXTestDoubles.h"

#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Project/NamedDataTypes.h"
#include "VAQPXData/TFT/TFTViewFilters.h"
#include "VAQPXData/Wizard/WizardFilters.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

// This file's own names, apart from those of the other test files built with it.
namespace nameddatatypetests {

using namespace pxtest;

namespace {

std::string Narrow(std::u16string_view Text) {
    return UnicodeString(Text).ToUtf8();
}

// A broker of the test's own with the table entered.
class NamedTypes : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        RegisterNamedDataTypes(Broker);
    }
    void TearDown() override {
        DisconnectFiltersFromHWDB();
        Filedb::SetFileDBSchema(nullptr);
        PXTest::TearDown();
    }
    template <class T>
    const T* Def(std::u16string_view Name) {
        const TBaseVAQDataTypeDef* Found = Broker.FindClassByName(UnicodeString(Name));
        EXPECT_NE(Found, nullptr) << Narrow(Name);
        const T* Typed = dynamic_cast<const T*>(Found);
        EXPECT_NE(Typed, nullptr) << Narrow(Name) << " is " << (Found ? typeid(*Found).name() : "none");
        return Typed;
    }
    TVAQClassBroker Broker;
};

TEST_F(NamedTypes, TableOrderAndSecondRegistration) {
    ASSERT_EQ(GetNamedDataTypeCount(), 251u);
    std::set<UnicodeString> Upper;
    for (size_t I = 0; I < GetNamedDataTypeCount(); ++I)
        Upper.insert(UnicodeString(GetNamedDataTypeName(I)).UpperCase());
    EXPECT_EQ(Upper.size(), 251u); // no name twice in any letter case
    EXPECT_EQ(Broker.GetDataTypes().size(), 251u);

    // Spots of the order.
    const std::pair<size_t, const char16_t*> Spots[] = {
        {0, u"BYTE_DUMMY_V74X"},    {3, u"BYTE"},         {8, u"INT"},
        {12, u"VARSTRING255"},      {28, u"PX5_AUDIOID"}, {92, u"PX5_ChSnapNr"},
        {112, u"PX5_AMX_GROUP"},    {173, u"PX5_FONT"},   {249, u"PX5_CBCOPYPASTE1"},
        {250, u"PX5_CBCOPYPASTE2"}, {251, u""},
    };
    for (const auto& [Index, Name] : Spots)
        EXPECT_EQ(GetNamedDataTypeName(Index), std::u16string_view(Name)) << Index;

    // A second registration keeps every definition.
    std::map<UnicodeString, const TBaseVAQDataTypeDef*> Before(Broker.GetDataTypes().begin(),
                                                               Broker.GetDataTypes().end());
    RegisterNamedDataTypes(Broker);
    std::map<UnicodeString, const TBaseVAQDataTypeDef*> After(Broker.GetDataTypes().begin(),
                                                              Broker.GetDataTypes().end());
    EXPECT_EQ(Before, After);
}

TEST_F(NamedTypes, LookupInAnyCaseAndThroughAliases) {
    const TBaseVAQDataTypeDef* Byte = Broker.FindClassByName(u"BYTE");
    ASSERT_NE(Byte, nullptr);
    EXPECT_EQ(Broker.FindClassByName(u"byte"), Byte);
    EXPECT_EQ(Broker.FindClassByName(u"Byte"), Byte);
    EXPECT_EQ(Broker.FindClassByName(u"px5_chsnapnr"), Broker.FindClassByName(u"PX5_ChSnapNr"));

    Broker.AddAlias(u"MyByte", u"byte");
    Broker.AddAlias(u"Chain", u"mybyte");
    Broker.AddAlias(u"Loop1", u"Loop2");
    Broker.AddAlias(u"Loop2", u"Loop1");
    EXPECT_EQ(Broker.FindClassByName(u"MYBYTE"), Byte);
    EXPECT_EQ(Broker.FindClassByName(u"chain"), Byte);
    EXPECT_EQ(Broker.FindClassByName(u"loop1"), nullptr);

    // Units above ASCII fold through the casing table, in every position of the four-unit words.
    auto* Umlaut = new TVAQObjectTypeDef(&ClassID_TPXObject);
    EXPECT_TRUE(Broker.RegisterDataType(u"ma\u00dfst\u00e4be_\u00f6l", Umlaut));
    EXPECT_EQ(Broker.FindClassByName(u"MA\u00dfST\u00c4BE_\u00d6L"), Umlaut);
    EXPECT_EQ(Broker.FindClassByName(u"Ma\u00dfSt\u00e4Be_\u00d6l"), Umlaut);
    EXPECT_EQ(Broker.FindClassByName(u"MA\u00dfSTABE_OL"), nullptr);
    EXPECT_EQ(Broker.FindClassByName(u"MA\u00dfST\u00c4BE_\u00d6"), nullptr);
    // Units next to the letters: '`' and '{' are not letters, '@' and '[' not either.
    EXPECT_TRUE(Broker.RegisterDataType(u"@[`{", new TVAQObjectTypeDef(&ClassID_TPXObject)));
    EXPECT_EQ(Broker.FindClassByName(u"`{@["), nullptr);
    EXPECT_NE(Broker.FindClassByName(u"@[`{"), nullptr);
    const UnicodeString Long(4096, u'q');
    EXPECT_TRUE(Broker.RegisterDataType(UnicodeString(4096, u'Q'), new TVAQObjectTypeDef(&ClassID_TPXObject)));
    EXPECT_NE(Broker.FindClassByName(Long), nullptr); // above the short-name buffer
    const char16_t* const Unknown[] = {u"", u"NO_SUCH_TYPE", u"B\u00dcTE", u"\u0431\u0430\u0439\u0442"};
    for (const char16_t* Name : Unknown)
        EXPECT_EQ(Broker.FindClassByName(Name), nullptr) << Narrow(Name);
    EXPECT_EQ(Broker.FindClassByName(UnicodeString(u"BYTE\0", 5)), nullptr);
    EXPECT_EQ(Broker.FindClassByName(UnicodeString(4096, u'x')), nullptr);
}

TEST_F(NamedTypes, NativeTypes) {
    struct TCase {
        const char16_t* Name;
        int32_t Kind;
        int32_t Low;
        int32_t High;
        const IItemIDConverter* Converter;
    } const Cases[] = {
        {u"BYTE_DUMMY_V74X", dtkUInt8, 0, 255, &V8_0_0_REMOVE_BYTE()},
        {u"WORD_DUMMY_V74X", dtkUInt16, 0, 65535, &V8_0_0_REMOVE_WORD()},
        {u"BOOL", dtkUInt8, 0, 1, &ByteIDConverter()},
        {u"UINT", dtkUInt32, 0, -1, &UIntIDConverter()}, // 4294967295 as its 32-bit pattern
        {u"CHAR", dtkInt8, -128, 127, &ByteIDConverter()},
        {u"SHORT", dtkInt16, -32768, 32767, &WordIDConverter()},
        {u"INT", dtkInt32, INT32_MIN, INT32_MAX, &UIntIDConverter()},
        {u"PX5_MxSnapNr", dtkUInt32, 0, 50, &UIntIDConverter()},
        {u"PX5_TFT_RASTER_X", dtkUInt16, 0, 500, &V8_0_0_TFTRasterX()},
        {u"PX5_TFT_RASTER_Y", dtkUInt16, 0, 500, &V8_0_0_TFTRasterY()},
        {u"PX5_PPM_SCALE_LIMIT", dtkInt8, -30, 30, &ByteIDConverter()},
        {u"PX5_CLOCK_HOUROFFSET", dtkInt8, -12, 12, &ByteIDConverter()},
        {u"PX5_CLOCK_MINUTEOFFSET", dtkInt8, 0, 59, &ByteIDConverter()},
        {u"MBS_WORD", dtkUInt16, 0, 65535, &V8_0_0_AnyOld2Word()},
    };
    for (const TCase& Case : Cases) {
        const auto* Native = Def<TVAQNativeTypeDef>(Case.Name);
        ASSERT_NE(Native, nullptr);
        EXPECT_EQ(Native->GetKind(), Case.Kind) << Narrow(Case.Name);
        EXPECT_EQ(Native->GetMinimum(), Case.Low) << Narrow(Case.Name);
        EXPECT_EQ(Native->GetMaximum(), Case.High) << Narrow(Case.Name);
        EXPECT_EQ(Native->GetConverter(), Case.Converter) << Narrow(Case.Name);
    }
}

// Property types built from the definitions: the native range and the string's class.
TEST_F(NamedTypes, PropertyTypesFromTheDefinitions) {
    const ttyp Char(Broker.FindClassByName(u"char"), nullptr, nullptr);
    EXPECT_EQ(Char.GetKind(), dtkInt8);
    EXPECT_EQ(Char.GetMin(), -128);
    EXPECT_EQ(Char.GetMax(), 127);
    const ttyp Hours(Broker.FindClassByName(u"PX5_CLOCK_HOUROFFSET"), nullptr, nullptr);
    EXPECT_EQ(Hours.GetMin(), -12);
    EXPECT_EQ(Hours.GetMax(), 12);
    const ttyp Text(Broker.FindClassByName(u"VARSTRING255"), nullptr, nullptr);
    ASSERT_TRUE(Text.IsObjectType());
    ASSERT_NE(Text.GetClassInfo(), nullptr);
}

TEST_F(NamedTypes, StringTypes) {
    struct TCase {
        const char16_t* Name;
        int32_t Length;
        int32_t Flags;
    } const Plain[] = {
        {u"PX5_FILENAME", 520, 16},     {u"VARSTRING255", 127, 0},    {u"PX5_VARSTRING16", 16, 64},
        {u"PX5_OBJECT_LABEL", 16, 100}, {u"PX5_STRING3", 4, 64},      {u"PX5_XMLSTRING", 32767, 80},
        {u"PX5_KEYLABEL", 125, 228},    {u"PX5_TFTLABEL", 30, 100},   {u"PX5_VARSTRING30", 30, 100},
        {u"PX5_POTLABEL", 16, 100},     {u"PX_GLABEL_TXT", 125, 228}, {u"PX_GLABEL_NAME", 16, 100},
    };
    for (const TCase& Case : Plain) {
        const auto* String = Def<TVAQVarStringDef>(Case.Name);
        ASSERT_NE(String, nullptr);
        EXPECT_EQ(String->GetMaxLength(), Case.Length) << Narrow(Case.Name);
        EXPECT_EQ(String->GetOptionFlags(), Case.Flags) << Narrow(Case.Name);
        EXPECT_EQ(String->GetCharFilter(), nullptr);
        EXPECT_TRUE(IsSameClassID(*String->GetClassID(), ClassID_TBVarString2));
        EXPECT_EQ(String->GetKind(), dtkObject);
    }
    const TCase Streams[] = {{u"PX_STREAM_SUBSCRIPTION", 127, 64}, {u"PX_STRING_UTF8_32", 32, 64}};
    for (const TCase& Case : Streams) {
        const auto* Stream = Def<TVAQStreamNameIDDef>(Case.Name);
        ASSERT_NE(Stream, nullptr);
        EXPECT_EQ(Stream->GetMaxLength(), Case.Length);
        EXPECT_EQ(Stream->GetOptions(), Case.Flags);
        EXPECT_TRUE(IsSameClassID(*Stream->GetClassID(), ClassID_TStreamNameID));
    }
}

TEST_F(NamedTypes, TypesOfOtherValueClasses) {
    EXPECT_EQ(Def<TVAQLogicIDDef>(u"PX5_LOGICID")->GetParam(), 0u);
    const auto* Provider = Def<TVAQLogicProviderIDDef>(u"PX5_LOGICIDPROVIDER_KEY");
    EXPECT_EQ(Provider->GetValue(), 1u);
    EXPECT_EQ(Provider->GetProviderKind(), 1);
    EXPECT_EQ(Provider->GetAddressCount(), 1);
    EXPECT_EQ(Provider->GetFlag(), 0);
    EXPECT_TRUE(IsSameClassID(*Def<TVAQAudioIDDef>(u"PX5_AUDIOID")->GetClassID(), ClassID_TAudioID));
    const auto* UpDown = Def<TVAQPotProviderIDDef>(u"PX5_POTPROVIDER_UPDOWN");
    EXPECT_EQ(UpDown->GetParam1(), 1u);
    EXPECT_EQ(UpDown->GetParam2(), 23u);

    const std::pair<const char16_t*, std::set<uint32_t>> Pots[] = {
        {u"PX5_POTENTIOMETER", {0, 1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}},
        {u"PX5_POT_CONTROLLABLE", {0, 1, 2, 3, 6, 16, 17, 25}},
        {u"PX5_SOFTPOT", {0, 6}},
        {u"PX5_POT_BLENDABLE", {0, 3, 4, 5, 6, 24, 25}},
        {u"PX5_ENCODER", {0, 20, 23}},
        {u"PX5_OB_ENCODER", {0, 21}},
    };
    for (const auto& [Name, Kinds] : Pots) {
        const auto* Pot = Def<TVAQPotIDDef>(Name);
        ASSERT_NE(Pot, nullptr);
        for (uint32_t Kind = 0; Kind <= 31; ++Kind)
            EXPECT_EQ(Pot->AdmitsPotKind(Kind), Kinds.count(Kind) == 1) << Narrow(Name) << " kind " << Kind;
        EXPECT_EQ(Pot->GetConverter(), &V8_0_0_ConvertPotID());
        EXPECT_TRUE(IsSameClassID(*Pot->GetClassID(), ClassID_TPotID));
    }

    const TBaseVAQDataTypeDef* Color = Broker.FindClassByName(u"PX5_COLOR");
    ASSERT_NE(Color, nullptr);
    EXPECT_EQ(ClassIDToString(*Color->GetClassID()), u"{7A560B0D-9471-4AAA-A627-1940B7E4D7FA}");
    EXPECT_EQ(Color->GetKind(), dtkObject);

    const std::tuple<const char16_t*, const char16_t*, const char16_t*> XMLTypes[] = {
        {u"PX5_TFTBUTTONREFS_FLEXKEYS", u"PXFlexKeyPosButtonRefs", u"{A36054D5-AD2B-403D-9399-B5B652E8F6EC}"},
        {u"PX5_KEY", u"KeyFunction.NoFct", u"{87111385-3019-4573-935D-583707606B50}"},
        {u"PX5_ENCFCTNSET", u"CLASS_PX5_ENCFCTNSET", u"{9F31D6EC-D784-4F2B-B152-8D1F76158584}"},
    };
    for (const auto& [Name, Key, ID] : XMLTypes) {
        const auto* XML = Def<TVAQXMLObjectDef>(Name);
        ASSERT_NE(XML, nullptr);
        EXPECT_EQ(std::u16string_view(XML->GetClassKey()), Key);
        EXPECT_EQ(ClassIDToString(*XML->GetClassID()), ID);
    }
    EXPECT_TRUE(IsSameClassID(*Def<TVAQObjectTypeDef>(u"PX5_TFT_ELEM")->GetClassID(), ClassID_TPXObject));
    const auto* Container = Def<TItemIDProviderDef>(u"PX5_TFT_CONTAINER_IDPROVIDER");
    EXPECT_EQ(Container->GetProviderKind(), 2);
    EXPECT_EQ(Container->GetSchema(), FindNamedIDScheme(u"Device TFT Container"));
    EXPECT_NE(Container->GetBuilder(), nullptr);

    EXPECT_EQ(ClassIDToString(ClassID_TLogicProviderID), u"{4A0B62E4-DCCE-4799-B44F-6D92B62800F6}");
    EXPECT_EQ(ClassIDToString(ClassID_TPotProviderID), u"{453C25B1-D049-4AC5-B4BD-DAB3273467F4}");
}

// Every item-id type against the lists: scheme (by name, number where two share a name, range end
// where two share both), filter class (or instance), bits, flags and sort order.
TEST_F(NamedTypes, ItemIDTypes) {
    struct TCase {
        const char16_t* Name;
        const char16_t* Scheme;
        int32_t SchemeNo;
        int64_t SchemeMax;
        const char16_t* FilterClass;
        const TObjectIDFilter* Instance;
        bool Bits;
        uint32_t Flags;
        bool Sorted;
    } const Cases[] = {
        {u"BITFIELD8", u"BF8", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"INVALID", u"NONE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"VAQ_HW_KEYTYPE", u"Key type", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_LV_MODE", u"LV Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"ONOFF", u"ONOFF", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_LOCATION", u"Location", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_HEADROOM", u"Headroom", 154, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MAX_LEVEL_MODE", u"Headroom", 155, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_LEVEL_DEFAULT", u"Dim level (Default)", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_LEVEL", u"Dim level Lowest", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_LUMI_LOW_LEVELS_WIZARD", u"Dim level Lowest Wizard", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_LEVEL_ANY", u"Dim level", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_TIME_START", u"Dimming start delay", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DIM_TIME_LEVEL", u"Dimming delay", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_GENERIC_TIMER", u"Timer", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_SERIAL_PROTOCOL", u"Protocol", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_ACCESS_GROUP", u"Access Group", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_OF_PRIO", u"OF Prio", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_NONE_ITEMS", u"DSP_MENU_NONE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_EQ_ITEMS", u"DSP_MENU_EQ", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_SUBS_ITEMS", u"DSP_MENU_SUBS", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_LIM_ITEMS", u"DSP_MENU_LIM", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_NGATE_ITEMS", u"DSP_MENU_NGATE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_COMP_ITEMS", u"DSP_MENU_COMP", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_LCOMP_ITEMS", u"DSP_MENU_LCOMP", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_EXP_ITEMS", u"DSP_MENU_EXP", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_DEES_ITEMS", u"DSP_MENU_DEES", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_DEES2_ITEMS", u"DSP_MENU_DEES2", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_AGC_ITEMS", u"DSP_MENU_AGC", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_VARLPHP_ITEMS", u"DSP_MENU_VARLPHP", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_GAIN_ITEMS", u"DSP_MENU_GAIN", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_PANBAL_ITEMS", u"DSP_MENU_PANBAL", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_DELAY_ITEMS", u"DSP_MENU_DELAY", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_SWC_ITEMS", u"DSP_MENU_SWC", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_R128AGC_ITEMS", u"DSP_MENU_R128AGC", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_AUTOMIX_ITEMS", u"DSP_MENU_AUTOMIX", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_PANBAL51_ITEMS", u"DSP_MENU_PANBAL51", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_SURROUND51_ITEMS", u"DSP_MENU_SURROUND51", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_MISC51_ITEMS", u"DSP_MENU_MISC51", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_CFOUT_ITEMS", u"DSP_MENU_CFOUT", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_CFIN_ITEMS", u"DSP_MENU_CFIN", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_AUX_ITEMS", u"DSP_MENU_AUX", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_SINE_ITEMS", u"DSP_MENU_SINE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_TLIM_ITEMS", u"DSP_MENU_TLIM", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_ENHANCER_ITEMS", u"DSP_MENU_ENHANCER", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_DGAIN_ITEMS", u"DSP_MENU_DGAIN", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_PDELAY_ITEMS", u"DSP_MENU_PDELAY", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_ECHO_ITEMS", u"DSP_MENU_ECHO", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_REVERB_ITEMS", u"DSP_MENU_REVERB", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_ALIEN_ITEMS", u"DSP_MENU_ALIEN", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_PDELAY2_ITEMS", u"DSP_MENU_PDELAY2", 82, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MENU_DAPB_ITEMS", u"DSP_MENU_PDELAY2", 83, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MIXER_MENU", u"MIXER_MENU", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MIXER_MENU_AMX_ITEMS", u"MIXER_MENU_AMX", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DEVICES_ALL", u"Device", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_SNAPTYPE_CH", u"Ch Snapshot type", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_AUTOLOCK_TIME", u"AutoLockTime", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_GLOBALRES", u"Resource", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TALKMEMBER", u"Talk Member", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_USER", u"User", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_AUTH", u"Auth group", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_AUTHBITS", u"Auth group", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_AUTHBITS_ANY", u"AUTHGROUPANY", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_MUTELOGIC", u"Mute Logic", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MUTELOGICBITS", u"Mute Logic", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_COMBILOGIC", u"Combined Logic", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_COMBILOGICBITS", u"Combined Logic", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_METER_POINTS", u"Meter point", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MIXERTIMERMODES", u"Mixer Timer Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_AMX_GROUPDUMMY", u"AutomixGrpDummy", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_LAYER", u"Layer", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PFADER_RANGE", u"PFaderRange", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PFADER_EXT_SUBMODE", u"PFADER_EXT_SUBMODE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_POTTYPE", u"Potentiometer Type", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FADERENCODER", u"Fader encoder", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MAINENCODER_FUNCTION", u"Main Encoder Fct", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FADERENCODER_FUNCTION", u"Fader Encoder Fct", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_POT_BLENDMODE", u"Blend mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_VIEWTYPE", u"TFT View Type", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_KBD_TYPE", u"TFT Keyboard Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_KBD_LAYOUT", u"TFT Keyboard Layout", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_FADERKNOB_TAPMODE", u"TFT Fader Knob Tap Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_FADERSCALE_TAPMODE", u"TFT Fader Scale Tap Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FONT_SIZE", u"TFT Font Size", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FONT_BOLD", u"ONOFF", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FONT_ITALIC", u"ONOFF", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPM_SCALE_TYPE", u"PPM Scale", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPMLU_SCALE_TYPE", u"PPM LU Scale", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPM_SOURCE_POINT", u"PPM Source Select", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPM_CHANNEL_SELECT", u"PPM Ch Select", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPMLU_FCT_MAIN", u"PPM LU Fct Main", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PPMLU_FCT_TRIANGLE", u"PPM LU Fct Triangle", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_NEEDLE_SCALE_TYPES", u"Needle meter Scale", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_AUTO_DISPLAY_TYPE", u"Display Fct", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_BUTTON_LIST_TYPE", u"Button List Mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_BUTTON_LIST_CONTROL", u"Button List Control", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_CONTROL", u"TFT Elements", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PIC_POS_VERTICAL", u"Picture vertical position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PIC_POS_HORIZONTAL", u"Picture horizontal position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TEXT_POS_VERTICAL", u"Text vertical position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TEXT_POS_HORIZONTAL", u"Text horizontal position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TFT_CONTAINER_INTENTION", u"Intension TFT Container Type", -1, -1, u"TNoFilter", nullptr, false, 0,
         false},
        {u"PX5_KEY_FUNCTION", u"Key Function", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_KEY_TOGGLEMODE", u"Key Toggle mode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_KEY_FUNCTION_GROUP", u"Key Function Group", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DSP_MENU_BIT", u"DSP_MENU_BITFIELD", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_SET_LAYER_FCTN", u"Layer Select", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_SW_INSERT_NR", u"Switchable Inserts", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FLEXKEY_POS", u"Flexible Key Position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_FLEXKEY_SUBPOS", u"Flexible Key Sub Position", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX_GLABEL_ID", u"Label ID", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_RMTROUTING_LISTADDR", u"Remote Routing List Addr", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_DELAY", u"BYTE", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_PALETTE", u"Color Palette", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_RESFILETYPE", u"RessourceFileType", 131, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_CATEGORY", u"RessourceFileType", 142, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX_WIZ_ALL_PARTTYPES", u"Wizard Part Types", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX_WIZ_IMX_CUMODE", u"Wizard IMX CUMode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_CLOCK_LAYOUT", u"Clock Style", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_CLOCKDATE_STYLE", u"Clock Date Style", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_CLOCKFORMAT", u"Clock Format", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_TALLYMODE", u"TallyMode", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MUTEGROUP", u"MUTE_GROUP", -1, -1, u"TNoFilter", nullptr, false, 0, false},
        {u"PX5_MUTEGROUPBITS", u"MUTE_GROUPBITS", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_CBCOPYPASTE1", u"CBCopyPaste1", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_CBCOPYPASTE2", u"CBCopyPaste2", -1, -1, u"TNoFilter", nullptr, true, 0, false},
        {u"PX5_BUS_FORMAT", u"Audio Format", -1, -1, u"TFilterBusFormat", nullptr, false, 0, false},
        {u"PX5_LV_FORMAT", u"Audio Format", -1, -1, u"TFilterLVFormat", nullptr, false, 0, false},
        {u"PX5_DSP_MENU", u"DSP_MENU", -1, -1, u"TFilterDSPMenu", &DSPMenuFaderFilter(), false, 0, false},
        {u"PX5_DSP_MENU_FP", u"DSP_MENU", -1, -1, u"TFilterDSPMenu", &DSPMenuFaderPanelFilter(), false, 0, false},
        {u"PX5_AUX_MENU", u"DSP_MENU", -1, -1, u"TFilterDSPMenu", &DSPMenuAuxFilter(), false, 0, false},
        {u"PX5_DEVICES_TALKBACK_CAPABLE", u"Device", -1, -1, u"TDevicesTalkMatrixCapable", nullptr, false, 0, false},
        {u"PX5_DEVICES_GLOBALRES_CAPABLE", u"Device", -1, -1, u"TDevicesGlobalResMasterCapable", nullptr, false, 0,
         false},
        {u"PX_DEVICES_GLABEL_EMBERSRC", u"Device", -1, -1, u"TDevicesGlobalLabelEmberSrc", nullptr, false, 0, false},
        {u"PX5_DEVICES_DRAFT", u"Device", -1, -1, u"TDevicesCloneDraftCapable", nullptr, false, 0, false},
        {u"PX5_DEVICES_GLOBALLABEL", u"Device", -1, -1, u"TDevicesGlobalLabelCapable", nullptr, false, 0, false},
        {u"PX5_MIXER", u"Mixer", -1, -1, u"TMixerSelect", nullptr, false, 0, false},
        {u"PX5_MIXERBITS", u"Mixer", -1, -1, u"TDeviceObjFilter", nullptr, true, 0, false},
        {u"PX5_GLOBALRESSUB", u"Subscriber", -1, -1, u"TFilterSubscriberOwner", nullptr, false, 0, false},
        {u"PX5_INPUTPOOL", u"Pool", -1, -1, u"TDeviceObjFilter", nullptr, false, 0, false},
        {u"PX5_PGMROUTING", u"PGMRouting", -1, -1, u"TMixerObjFilter", nullptr, false, 0, false},
        {u"PX5_AMX_GROUP", u"AutomixGrp", -1, -1, u"TAMXGroupFilter", nullptr, false, 1, false},
        {u"PX5_FADER", u"PFader", -1, 252, u"TFaderSelect", nullptr, false, 0, false},
        {u"PX5_FADERSELECT", u"PFader", -1, 251, u"TFaderSelect", nullptr, false, 0, false},
        {u"PX5_FADERCONTROL", u"PFader", -1, 252, u"TUnitPFaderSelect", nullptr, false, 0, false},
        {u"PX5_PFADER_MODE", u"PFADER_MODE", -1, -1, u"TFilterActOn", nullptr, false, 0, false},
        {u"PX5_FADERCHS_ALL", u"Fader Channel", -1, -1, u"TFaderChsOfDevice", nullptr, false, 0, false},
        {u"PX5_FADERCHS_VM", u"Fader Channel", -1, -1, u"TFaderChsOfMixer", nullptr, false, 0, false},
        {u"PX5_FADERCHS_CF", u"Fader Channel", -1, -1, u"TFaderChsCFCapable", nullptr, false, 0, false},
        {u"PX5_SELECTORS_ALL", u"Selector", -1, -1, u"TDeviceObjFilter", nullptr, false, 0, false},
        {u"PX5_SOURCELIST", u"Selector Source List", -1, -1, u"TDeviceObjFilter", nullptr, false, 0, false},
        {u"PX5_BUS_SIGNALTYPE", u"Bus signal type", -1, -1, u"TBusSignalTypesAllowed", nullptr, false, 0, false},
        {u"PX5_BUS_TYPE", u"Bus type", -1, -1, u"TFilterBusType", nullptr, false, 0, false},
        {u"PX5_BUS_TYPE_NO_PGM", u"Bus type", -1, -1, u"TFilterBusTypeNoPGM", nullptr, false, 0, false},
        {u"PX5_BUS_NUMBER", u"Bus Number", -1, -1, u"TFilterBusNr", nullptr, false, 0, false},
        {u"PX5_PGM_BUS_NUMBER", u"Bus Number", -1, -1, u"TFilterPgmBusNr", nullptr, false, 0, false},
        {u"PX5_FIXED_PROCS", u"Fixed Processing", -1, -1, u"TDeviceObjFilter", nullptr, false, 0, false},
        {u"PX5_DSP_DELAY", u"Fixed Processing", -1, -1, u"TFilterDSPDelay", nullptr, false, 0, false},
        {u"PX5_PPM_SOURCE", u"Level Detect", -1, -1, u"TLevelDetectFilter", nullptr, false, 0, false},
        {u"PX5_PPMLU_SOURCE", u"Level Detect", -1, -1, u"TLoudnessFilter", nullptr, false, 0, false},
        {u"PX5_TFT_PREVIEW", u"TFT Preview Type", -1, -1, u"TFilterTFTPreviews", nullptr, false, 0, false},
        {u"PX5_TFT_VIEWTYPE_CONTAINER", u"TFT View Type", -1, -1, u"TFilterContainerTFTViewTypes", nullptr, false, 0,
         false},
        {u"PX5_TFT_VIEWTYPE_FADER", u"TFT View Type", -1, -1, u"TFilterFaderTFTViewTypes", nullptr, false, 0, false},
        {u"PX5_TFT_VIEWTYPE_CENTRAL", u"TFT View Type", -1, -1, u"TFilterCentralTFTViewTypes", nullptr, false, 0,
         false},
        {u"PX5_TFT_VIEWGROUP", u"TFT View Group", -1, -1, u"TFilterTFTViewGroups", nullptr, false, 0, false},
        {u"PX5_TFT_VIEWGROUPBITS", u"TFT View Group", -1, -1, u"TFilterTFTViewGroupBits", nullptr, true, 0, false},
        {u"PX5_TFT_VIEWGROUP_PREVIEW", u"TFT View Group Preview", -1, -1, u"TFilterTFTViewGroupsPreview", nullptr,
         false, 0, false},
        {u"PX5_TFT_VIEW", u"TFT View", -1, -1, u"TDeviceObjFilter", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_FADER", u"TFT View", -1, -1, u"TFilterFaderTFTViews", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_FADER_CH_DFLT", u"TFT View", -1, -1, u"TFilterFaderChDfltTFTViews", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_MASTER", u"TFT View", -1, -1, u"TFilterMasterTFTViews", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_MASTER_DFLT", u"TFT View", -1, -1, u"TFilterMasterDfltTFTViews", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_MASTER_CENTRAL_DFLT", u"TFT View", -1, -1, u"TFilterContainerTFTViews",
         &ContainerTFTViewsCentral(), false, 0, false},
        {u"PX5_TFT_VIEW_MASTER_FADER_DFLT", u"TFT View", -1, -1, u"TFilterContainerTFTViews",
         &ContainerTFTViewsFaderModules(), false, 0, false},
        {u"PX5_TFT_VIEW_CONTAINER", u"TFT View", -1, -1, u"TFilterContainerTFTViews", &ContainerTFTViewsPlain(), false,
         0, false},
        {u"PX5_TFT_VIEW_WIZ_FADER", u"TFT View", -1, -1, u"TFilterContainerTFTViews", &ContainerTFTViewsFaders(), false,
         0, false},
        {u"PX5_TFT_VIEW_MASTER_SHOW", u"TFT View", -1, -1, u"TFilterKeyFuncMasterShowTFTViews", nullptr, false, 0,
         false},
        {u"PX5_TFT_CONTROLTYPE", u"TFT Element Type", -1, -1, u"TFilterTFTControlTypes", nullptr, false, 0, false},
        {u"PX5_TFT_VIEWS_FADER_SPLIT", u"FaderTFTSplit", -1, -1, u"TFilterTFTViewStrips", nullptr, false, 0, false},
        {u"PX5_FONT", u"Font Type", -1, -1, u"TFilterFontTypes", nullptr, false, 0, true},
        {u"PX5_COLORCODE", u"Color Code", -1, -1, u"TColorCodeFilter", nullptr, false, 0, false},
        {u"PX5_BUTTON_LIST_ADDR", u"TFT Elements", -1, -1, u"TFilterTFTElemType", nullptr, false, 0, false},
        {u"PX5_USERBUTTON_ADDR", u"TFT Elements", -1, -1, u"TFilterTFTElemType", nullptr, false, 0, false},
        {u"PX5_TFT_CONTROL_FLEXKEY", u"TFT Elements", -1, -1, u"TFilterTFTElemType", nullptr, false, 0, false},
        {u"PX5_TFT_CONTAINER", u"Device TFT Container", -1, -1, u"TFilterKeyFuncTFTContainerElem", nullptr, false, 0,
         false},
        {u"PX5_DSP_DEVICE_NR", u"DSP_DEVICE_NR", -1, -1, u"TFilterDSPDeviceNr", nullptr, false, 0, false},
        {u"PX5_DSP_VAR_NR", u"DSP_DEVICE_NR", -1, -1, u"TFilterDSPVarNr", nullptr, false, 0, false},
        {u"PX5_DSP_EQ_NR", u"DSP_DEVICE_NR", -1, -1, u"TFilterDSPEQNr", nullptr, false, 0, false},
        {u"PX5_VCA_FADER_NR", u"VCA Fader Number", -1, -1, u"TFilterVCAAll", nullptr, false, 0, false},
        {u"PX5_COMBILOGIC_NR", u"Combined Logic Number", -1, -1, u"TFilterCombinedLogicNr", nullptr, false, 0, false},
        {u"PX5_PALETTE2", u"Color Palette", -1, -1, u"TPaletteFilter", nullptr, false, 0, false},
        {u"PX5_RES_PICTURE", u"FileItem", -1, -1, u"TFilterPNGResource", nullptr, false, 0, false},
        {u"PX5_TFT_VIEW_ASSISTANT", u"TFT View", -1, -1, u"TFilterAssistantTFTViews", nullptr, false, 0, false},
        {u"PX5_TFT_ASSISTANT_ENC_TYPE", u"TFT Element Type", -1, -1, u"TFilterAssistantTFTEncControls", nullptr, false,
         0, false},
        {u"PX_WIZ_FADER_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardModePartsFilter", &WizardFaderPartFilter(),
         false, 0, false},
        {u"PX_WIZ_DSP_CONTROLLER_TYPE", u"Wizard Part Types", -1, -1, u"TWizardModePartsFilter",
         &WizardDSPControllerFilter(), false, 0, false},
        {u"PX_WIZ_NB_CONSOLE_TYPE", u"Wizard Part Types", -1, -1, u"TWizardModePartsFilter", &WizardConsoleTypeFilter(),
         false, 0, false},
        {u"PX_WIZ_MULTIIO_1_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(1), false, 0, false},
        {u"PX_WIZ_MULTIIO_2_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(2), false, 0, false},
        {u"PX_WIZ_MULTIIO_3_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(3), false, 0, false},
        {u"PX_WIZ_MULTIIO_4_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(4), false, 0, false},
        {u"PX_WIZ_MULTIIO_5_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(5), false, 0, false},
        {u"PX_WIZ_MULTIIO_6_PARTTYPE", u"Wizard Part Types", -1, -1, u"TWizardMultiIOModFilter",
         &WizardMultiIOFilter(6), false, 0, false},
        {u"PX_WIZ_FADER_COUNT", u"Wizard Fader Numbers", -1, -1, u"TWizardFaderNumberFilter", nullptr, false, 0, false},
    };
    EXPECT_EQ(std::size(Cases), 204u);
    std::set<std::u16string_view> Seen;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Narrow(Case.Name));
        EXPECT_TRUE(Seen.insert(Case.Name).second);
        const TBaseVAQDataTypeDef* Found = Broker.FindClassByName(Case.Name);
        ASSERT_NE(Found, nullptr);
        const auto* ItemID = dynamic_cast<const IVAQItemIDDef*>(Found);
        ASSERT_NE(ItemID, nullptr);
        EXPECT_EQ(dynamic_cast<const TVAQItemIDBitsDef*>(Found) != nullptr, Case.Bits);
        EXPECT_TRUE(IsSameClassID(*Found->GetClassID(), Case.Bits ? ClassID_TItemIDBits : ClassID_TItemID));
        const TObjectIDSchema* Schema = ItemID->GetSchema();
        ASSERT_NE(Schema, nullptr);
        EXPECT_EQ(std::u16string_view(Schema->Name), std::u16string_view(Case.Scheme));
        if (Case.SchemeNo >= 0) {
            EXPECT_EQ(Schema->SchemaID, static_cast<uint32_t>(Case.SchemeNo));
        }
        if (Case.SchemeMax >= 0) {
            EXPECT_EQ(Schema->MaxID, static_cast<uint32_t>(Case.SchemeMax));
        }
        EXPECT_EQ(Schema, FindNamedIDScheme(Case.Scheme, Case.SchemeNo, Case.SchemeMax));
        const TObjectIDFilter* Filter = ItemID->GetFilter();
        ASSERT_NE(Filter, nullptr);
        if (Case.Instance != nullptr) {
            EXPECT_EQ(Filter, Case.Instance);
        }
        // The class by its run-time name.
        const std::string Class = Narrow(Case.FilterClass);
        const std::string Runtime = typeid(*Filter).name();
        EXPECT_NE(Runtime.find(std::to_string(Class.size()) + Class), std::string::npos) << Runtime << " for " << Class;
        EXPECT_EQ(ItemID->GetFlags(), Case.Flags);
        EXPECT_EQ(ItemID->GetData() != nullptr, Case.Sorted);
    }
}

TEST_F(NamedTypes, SchemeTable) {
    const auto Schemes = GetNamedIDSchemes();
    ASSERT_EQ(Schemes.size(), 156u);
    EXPECT_EQ(std::u16string_view(Schemes.front()->Name), u"BYTE");
    EXPECT_EQ(std::u16string_view(Schemes[5]->Name), u"ONOFF");
    EXPECT_EQ(std::u16string_view(Schemes.back()->Name), u"Wizard IMX CUMode");

    struct TRow {
        size_t Index;
        const char16_t* Name;
        uint32_t No, Min, Max, Default, Swap;
        int32_t Alloc;
        uint32_t Width; // stored bytes of a plain converter, 0 for a rule of older data
    } const Rows[] = {
        {20, u"Device", 9, 64, 254, 0, 255, 4, 0},
        {23, u"Subscriber", 91, 1, 250, 0, 255, 5, 0},
        {35, u"PFader", 100, 0, 252, 255, 253, 2, 1},
        {36, u"PFader", 100, 0, 251, 252, 253, 2, 1},
        {99, u"Color Code", 37, 1, 63, 0, 255, 5, 1},
        {110, u"TFT View", 30, 1, 254, 0, 255, 4, 0},
        {19, u"Location", 118, 1, 65533, 0, 65534, 4, 2},
        {147, u"FileItem", 130, 1, 65520, 0, 65534, 4, 2},
        {153, u"Wizard Part Types", 133, 0, 0xFFFFFFFF, 0, 0, 0, 4},
        {154, u"Wizard Fader Numbers", 134, 0, 0xFFFFFFFF, 0, 0, 0, 1},
        {141, u"Device TFT Container", 113, 0, 0xFFFFFFFE, 0, 0xFFFFFFFF, 0, 4},
    };
    for (const TRow& Row : Rows) {
        const TObjectIDSchema* S = Schemes[Row.Index];
        SCOPED_TRACE(Narrow(Row.Name));
        EXPECT_EQ(std::u16string_view(S->Name), std::u16string_view(Row.Name));
        EXPECT_EQ(S->SchemaID, Row.No);
        EXPECT_EQ(S->MinID, Row.Min);
        EXPECT_EQ(S->MaxID, Row.Max);
        EXPECT_EQ(S->DefaultID, Row.Default);
        EXPECT_EQ(S->SpecialID, Row.Swap);
        EXPECT_EQ(S->AllocMode, Row.Alloc);
        ASSERT_NE(S->Converter, nullptr);
        if (Row.Width != 0)
            EXPECT_EQ(S->Converter->GetStorageSize(nullptr, nullptr), Row.Width);
        else
            EXPECT_NE(dynamic_cast<const TOldDataConverter*>(S->Converter), nullptr);
    }
    // Generators only on the two schemes of mode 5.
    for (const TObjectIDSchema* S : Schemes)
        EXPECT_EQ(S->IDGenerator != nullptr, S->AllocMode == 5) << Narrow(S->Name);
    // The file databases' own scheme, with the file items' converter.
    const TObjectIDSchema* FileDB = Filedb::GetFileDBSchema();
    ASSERT_NE(FileDB, nullptr);
    EXPECT_EQ(FileDB, GetFileDBIDScheme());
    EXPECT_EQ(std::u16string_view(FileDB->Name), u"FileDB");
    EXPECT_EQ(FileDB->SchemaID, 129u);
    EXPECT_EQ(FileDB->MinID, 2u);
    EXPECT_EQ(FileDB->MaxID, 4u);
    EXPECT_EQ(FileDB->DefaultID, 0u);
    EXPECT_EQ(FileDB->SpecialID, 0xFFFEu);
    EXPECT_EQ(FileDB->AllocMode, 0);
    EXPECT_EQ(FileDB->Converter, FindNamedIDScheme(u"FileItem")->Converter);
    EXPECT_EQ(FileDB->TextGetter->GetText(0, nullptr, nullptr), u"(None)");
    EXPECT_EQ(FindNamedIDScheme(u"FileDB"), nullptr);
    EXPECT_EQ(FindNamedIDScheme(u"Headroom", 155)->SchemaID, 155u);
    EXPECT_EQ(FindNamedIDScheme(u"No such scheme"), nullptr);
    // Plain texts: the fixed text for every id, never special.
    EXPECT_EQ(FindNamedIDScheme(u"Color Code")->TextGetter->GetText(0, nullptr, nullptr), u"(Off)");
    EXPECT_EQ(FindNamedIDScheme(u"ONOFF")->TextGetter->GetText(0, nullptr, nullptr), u"");
    EXPECT_FALSE(FindNamedIDScheme(u"Auth group")->TextGetter->HasText(255, nullptr, nullptr));
}

TEST_F(NamedTypes, TextsOfSpecialIDs) {
    struct TCase {
        const char16_t* Scheme;
        int64_t Max;
        uint32_t ID;
        const char16_t* Text;
        bool Special;
    } const Cases[] = {
        {u"Device", -1, 254, u"(Local)", true},
        {u"Device", -1, 0, u"(None)", false},
        {u"Mixer", -1, 250, u"(Self)", true},
        {u"Mixer", -1, 255, u"(None)", true},
        {u"Mixer", -1, 3, u"(None)", false},
        {u"PFader", 252, 251, u"(Control)", false},
        {u"PFader", 252, 252, u"(None)", true},
        {u"PFader", 251, 253, u"(Swap Value)", true},
        {u"PFader", 252, 254, u"(not yet set)", true},
        {u"PFader", 252, 255, u"(Control)", true},
        {u"PFader", 252, 256, u"(Control)", true},
        {u"PFader", 252, 0xFFFFFFFF, u"(Control)", true},
        {u"TFT View Type", -1, 255, u"Central View", true},
        {u"TFT View Type", -1, 3, u"(Unknown View Type)", false},
        {u"Intension TFT Container Type", -1, 0, u"Fader View", true},
        {u"Intension TFT Container Type", -1, 1, u"Central View", true},
        {u"Intension TFT Container Type", -1, 2, u"(Unknown View Intention)", false},
        {u"Device TFT Container", -1, 0xFFFEFFFE, u"(Self)", true},
        {u"Device TFT Container", -1, 0, u"(None)", false},
        {u"TFT Elements", -1, 0, u"(None)", false},
        {u"TFT Elements", -1, 5, u"(None)", false}, // no providing object
        {u"TFT View", -1, 0, u"(None)", false},     // no context
        {u"TFT View", -1, 9, u"(None)", false},
    };
    for (const TCase& Case : Cases) {
        const TObjectIDSchema* Schema = FindNamedIDScheme(Case.Scheme, -1, Case.Max);
        ASSERT_NE(Schema, nullptr) << Narrow(Case.Scheme);
        SCOPED_TRACE(Narrow(Case.Scheme) + " " + std::to_string(Case.ID));
        EXPECT_EQ(Schema->TextGetter->GetText(Case.ID, nullptr, nullptr), Case.Text);
        EXPECT_EQ(Schema->TextGetter->HasText(Case.ID, nullptr, nullptr), Case.Special);
    }
    // Both fader schemes share one provider.
    EXPECT_EQ(FindNamedIDScheme(u"PFader", 100, 252)->TextGetter, FindNamedIDScheme(u"PFader", 100, 251)->TextGetter);
}

// A key of a function number, a fader channel and a flexible key position, as contexts of texts.
class TTextKey : public TCat, public IKey {
public:
    explicit TTextKey(uint16_t Function) : TCat(nullptr), Function(Function) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return Function; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return u""; }
    uint16_t Function;
};
class TTextFader : public TCat, public IFaderCh {
public:
    TTextFader() : TCat(nullptr) {}
    uint8_t GetFaderMixerNumber() override { return 0; }
};
class TFlexKeyPos : public TCat, public ITFTFlexKeyPosInfo {
public:
    TFlexKeyPos() : TCat(nullptr) {}
};

TEST_F(NamedTypes, TextsThatDependOnTheObjects) {
    const TGetObjectIDText* View = FindNamedIDScheme(u"TFT View")->TextGetter;
    for (uint16_t Function : {0xA003, 0xA001, 0xA005, 0x2801, 0xA007}) {
        TTextKey Key(Function);
        EXPECT_EQ(View->GetText(0, nullptr, &Key), u"(Default)") << Function;
        EXPECT_EQ(View->GetText(4, nullptr, &Key), u"(None)");
        EXPECT_FALSE(View->HasText(0, nullptr, &Key));
    }
    TTextKey Other(0xA002);
    EXPECT_EQ(View->GetText(0, nullptr, &Other), u"(None)");
    TTextFader Fader;
    EXPECT_EQ(View->GetText(0, nullptr, &Fader), u"(Default)");
    TCat Plain(nullptr);
    EXPECT_EQ(View->GetText(0, nullptr, &Plain), u"(None)");

    const TObjectIDSchema* Elements = FindNamedIDScheme(u"TFT Elements");
    const TGetObjectIDText* Control = Elements->TextGetter;
    TCat Owner(nullptr);
    TPXIDProvider Provider(&Owner, 7, Elements, &Owner, u"Seven");
    IItemIDProvider* Item = Provider.GetItemIDProvider();
    ASSERT_NE(Item, nullptr);
    auto* Edit = dynamic_cast<IVAQEditObject*>(Item->GetOwner());
    ASSERT_NE(Edit, nullptr);
    EXPECT_EQ(Control->GetText(7, Item, nullptr), Edit->GetLabel() + u".7");
    EXPECT_FALSE(Edit->GetLabel().empty());
    EXPECT_EQ(Control->GetText(0, Item, nullptr), u"(None)");
    TFlexKeyPos FlexKey;
    EXPECT_TRUE(Control->HasText(5, nullptr, &FlexKey));
    EXPECT_FALSE(Control->HasText(0, nullptr, &FlexKey));
    EXPECT_FALSE(Control->HasText(5, nullptr, &Plain));
}

// A font: an object with a size in points that provides its block id.
class TFontCat : public TCat {
public:
    TFontCat(uint32_t ID, int32_t Size) : TCat(nullptr, ID) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Points", Points, ttypInt32)};
        AddProperties(Props); // sets the member to the type's default
        Points = Size;
        Provider = std::make_unique<TItemIDProvider>(this, nullptr, nullptr, FindNamedIDScheme(u"Font Type"), nullptr);
    }
    int32_t Points = 0;
    std::unique_ptr<TItemIDProvider> Provider;
};

TEST_F(NamedTypes, FontsAreOfferedBySize) {
    const auto* Font = dynamic_cast<const IVAQItemIDDef*>(Broker.FindClassByName(u"PX5_FONT"));
    ASSERT_NE(Font, nullptr);
    const IObjectIDSort* Sort = Font->GetData();
    ASSERT_NE(dynamic_cast<const TObjectIDSortFont*>(Sort), nullptr);
    TFontCat Nine(20, 9), Ten(3, 10), AlsoTen(4, 10);
    EXPECT_EQ(Sort->Compare(Nine.Provider.get(), Ten.Provider.get(), nullptr), -1); // whatever the ids
    EXPECT_EQ(Sort->Compare(Ten.Provider.get(), Nine.Provider.get(), nullptr), 1);
    EXPECT_EQ(Sort->Compare(Ten.Provider.get(), AlsoTen.Provider.get(), nullptr), 0);
    // Without owners: the default id first, else the base order.
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Font Type");
    TItemIDProvider Default(0u, nullptr, Schema), Five(5u, nullptr, Schema), Six(6u, nullptr, Schema);
    EXPECT_EQ(Sort->Compare(&Default, &Five, nullptr), -1);
    EXPECT_EQ(Sort->Compare(&Five, &Default, nullptr), 1);
    EXPECT_EQ(Sort->Compare(&Default, &Default, nullptr), 0);
    Five.SetSortKey(2);
    Six.SetSortKey(1);
    EXPECT_EQ(Sort->Compare(&Five, &Six, nullptr), 1);
}

TEST(NamedTypeGenerators, SubscriberChoice) {
    struct TCase {
        std::vector<uint32_t> Used;
        uint32_t Min, Max;
        uint32_t Expected;
        uint8_t Valid;
    } const Cases[] = {
        {{}, 1, 250, 1, 1},
        {{1, 2, 3}, 1, 250, 4, 1},
        {{5}, 1, 250, 6, 1},
        {{1, 2, 250}, 1, 250, 3, 1}, // highest is the end: the lowest free one
        {{2, 250}, 1, 250, 1, 1},
        {{0xFFFFFFFF}, 1, 0xFFFFFFFF, 1, 1}, // highest plus one does not wrap to 0
        {{0, 1, 0xFFFFFFFF}, 0, 0xFFFFFFFF, 2, 1},
        {{300}, 1, 250, 1, 1},
    };
    for (const TCase& Case : Cases) {
        uint8_t Valid = 9;
        EXPECT_EQ(TSubscriberIDGen::Choose(Case.Used, Case.Min, Case.Max, 0, Valid), Case.Expected);
        EXPECT_EQ(Valid, Case.Valid);
    }
    std::vector<uint32_t> All;
    for (uint32_t ID = 1; ID <= 250; ++ID)
        All.push_back(ID);
    uint8_t Valid = 9;
    EXPECT_EQ(TSubscriberIDGen::Choose(All, 1, 250, 0, Valid), 0u);
    EXPECT_EQ(Valid, 0);
    // The whole 32-bit range in use cannot be listed; a full small range at the top of it ends too.
    std::vector<uint32_t> Top{0xFFFFFFFE, 0xFFFFFFFF};
    EXPECT_EQ(TSubscriberIDGen::Choose(Top, 0xFFFFFFFE, 0xFFFFFFFF, 7, Valid), 7u);
    EXPECT_EQ(Valid, 0);
}

class TPaletteCat : public TCat, public IColorPalette {
public:
    TPaletteCat() : TCat(nullptr) {}
    uint32_t GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) override {
        Asked = {Lowest, Highest};
        Valid = Next <= Highest;
        return Next;
    }
    uint32_t Next = 40;
    std::pair<uint32_t, uint32_t> Asked;
};

TEST_F(NamedTypes, Generators) {
    ICustomIDGenerator* Colors = FindNamedIDScheme(u"Color Code")->IDGenerator;
    ASSERT_NE(Colors, nullptr);
    TPaletteCat Palette;
    uint8_t Valid = 0;
    EXPECT_EQ(Colors->GenerateID(&Palette, Valid), 40u);
    EXPECT_EQ(Valid, 1);
    EXPECT_EQ(Palette.Asked, (std::pair<uint32_t, uint32_t>{37, 63}));
    Palette.Next = 64;
    EXPECT_EQ(Colors->GenerateID(&Palette, Valid), 64u);
    EXPECT_EQ(Valid, 0);
    TCat NoPalette(nullptr);
    EXPECT_EQ(Colors->GenerateID(&NoPalette, Valid), 1u);
    EXPECT_EQ(Valid, 1);
    EXPECT_EQ(Colors->GenerateID(nullptr, Valid), 1u);

    ICustomIDGenerator* Subscribers = FindNamedIDScheme(u"Subscriber")->IDGenerator;
    ASSERT_NE(Subscribers, nullptr);
    Valid = 9;
    EXPECT_EQ(Subscribers->GenerateID(nullptr, Valid), 0u); // not a project object: the default
    EXPECT_EQ(Valid, 0);
    TTestProject Project;
    Valid = 9;
    EXPECT_EQ(Subscribers->GenerateID(&Project, Valid), 1u); // a project without subscribers
    EXPECT_EQ(Valid, 1);
}

// Records the clients the registry adds and removes.
class TClientLog : public TFakeHWDB {
public:
    void AddClient(IHWDBClient* Client) override { Log.emplace_back(true, Client); }
    void RemoveClient(IHWDBClient* Client) override { Log.emplace_back(false, Client); }
    std::vector<std::pair<bool, IHWDBClient*>> Log;
};

TEST_F(NamedTypes, ClientsOfTheHardwareDatabase) {
    TClientLog DB;
    SetHWDBPort(&DB);
    TVAQClassBroker Fresh;
    RegisterNamedDataTypes(Fresh);
    const std::vector<std::pair<bool, IHWDBClient*>> Seven{
        {true, &ColorCodeFilter()},           {true, &DSPMenuFaderFilter()},    {true, &DSPMenuFaderPanelFilter()},
        {true, &DSPMenuAuxFilter()},          {true, &WizardFaderPartFilter()}, {true, &WizardConsoleTypeFilter()},
        {true, &WizardDSPControllerFilter()},
    };
    ASSERT_GE(DB.Log.size(), 7u);
    EXPECT_EQ(std::vector(DB.Log.begin(), DB.Log.begin() + 7), Seven);
    // After them only the resetter of the view lists, which goes with the filters.
    ASSERT_EQ(DB.Log.size(), 8u);
    EXPECT_EQ(DB.Log[7].second, &ViewListsClient());
    RegisterNamedDataTypes(Fresh); // entered already: no client twice
    EXPECT_EQ(DB.Log.size(), 8u);
    DisconnectFiltersFromHWDB();
    EXPECT_EQ(DB.Log.size(), 16u);

    // Without the hardware database the types are entered and nothing else happens.
    SetHWDBPort(nullptr);
    TVAQClassBroker Alone;
    RegisterNamedDataTypes(Alone);
    EXPECT_EQ(Alone.GetDataTypes().size(), 251u);
    EXPECT_EQ(DB.Log.size(), 16u);
}

TEST_F(NamedTypes, TypesCarryTheirOwnFilters) {
    struct TCase {
        const char16_t* Type;
        const char16_t* Text;
    } Cases[] = {
        {u"PX5_BUS_FORMAT", u"Filtering bus format types."},
        {u"PX5_TFT_VIEW_MASTER_DFLT",
         u"Filtering tft views for master default views. Do extra view filtering for wizard devices"},
        {u"PX5_TFT_CONTROL_FLEXKEY", u"Filtering TFT elements for those of having element type-count 2"},
    };
    for (const TCase& C : Cases) {
        const auto* ItemID = dynamic_cast<const IVAQItemIDDef*>(Broker.FindClassByName(C.Type));
        ASSERT_NE(ItemID, nullptr) << UnicodeString(C.Type).ToUtf8();
        ASSERT_NE(ItemID->GetFilter(), nullptr);
        EXPECT_EQ(ItemID->GetFilter()->Describe(), C.Text);
    }
}

} // namespace

} // namespace nameddatatypetests
