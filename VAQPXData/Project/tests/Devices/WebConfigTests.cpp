// Tests of a console's web configuration: its properties and stream, the configurations of its units made on demand,
// their deletion with the unit, undo, renumbering and the mixer number a web unit configuration writes.
#include "DeviceTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/Devices/WebUnitConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace webconfigtests {

namespace {

using namespace devicetest;

std::u16string WebXML(IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

// The text without the consoles' descriptions, which follow the units' labels (the test units do
// not keep theirs through an undo).
std::u16string WithoutExports(std::u16string Text) {
    for (size_t At = Text.find(u"<Export>"); At != std::u16string::npos; At = Text.find(u"<Export>", At + 1))
        Text.erase(At, Text.find(u"</Export>", At) - At);
    return Text;
}

UnicodeString NamesOf(const TObjectsList& List) {
    UnicodeString Text;
    for (const TListObject& Entry : List)
        Text += (Text.empty() ? u"" : u",") + Entry.name;
    return Text;
}

class WebConfigTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Device = AddDevice(13, 64);
        Web = dynamic_cast<TWebConfig*>(Device->GetWebConfig());
        ASSERT_NE(Web, nullptr);
        AddUnits(*Device, {{1, 2003}, {5, 20}});
        Unit(*Device, 1)->SetLabel(u"Desk");
        Unit(*Device, 5)->SetLabel(u"Rack");
    }
    static UnicodeString Caption(IPXObject* Config) {
        return Config->AsPropertyManager()->GetPropText(u"Caption", nullptr, u"?");
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }

    TBaseDevice* Device = nullptr;
    TWebConfig* Web = nullptr;
};

TEST_F(WebConfigTest, PropertiesAndStreamForm) {
    EXPECT_EQ(Web->GetTypeTag(), u"Web Config");
    TObjectsList Search;
    EXPECT_TRUE(Web->ListSearchProps(Search));
    EXPECT_EQ(NamesOf(Search), u"Enabled");
    TObjectsList Names;
    Web->ListProperties(Names, false);
    EXPECT_EQ(NamesOf(Names), u"Enabled,SnapMgr,LabelsApp,Password,AuthSnapMgrBasic,AuthSnapMgrBackup,"
                              u"AuthLabelsFaderCh,AuthLabelsGlobal,RESTAPI_On,AuthFlexPNG,RemoteApp,"
                              u"AuthAppMaintenance,AuthAppManagment,AuthAppUserManagment");
    const char16_t* Switches[] = {u"Enabled", u"SnapMgr", u"LabelsApp", u"RESTAPI_On", u"RemoteApp"};
    for (const char16_t* Switch : Switches)
        EXPECT_EQ(Web->GetPropValue<uint8_t>(Switch), 0) << UnicodeString(Switch).ToUtf8();
    // Each switch is a bit of its own, from bit 31 down; the flag word is written once, under the
    // first switch's name.
    uint32_t Bit = 0x80000000u;
    for (const char16_t* Switch : Switches) {
        ASSERT_EQ(Web->SetPropValue(Switch, uint8_t{1}), 1);
        for (const char16_t* Other : Switches)
            EXPECT_EQ(Web->GetPropValue<uint8_t>(Other), Other == Switch ? 1 : 0);
        const std::u16string Word = Platform::Format(u"<Enabled>0x%08x</Enabled>", Bit);
        EXPECT_NE(WebXML(*Web, bffValuesOnly).find(Word), std::u16string::npos) << UnicodeString(Word).ToUtf8();
        Web->SetPropValue(Switch, uint8_t{0});
        Bit >>= 1;
    }
    Web->GetWebUnitConfig(1);
    Web->GetWebConsoleConfig(5);
    const std::u16string Full = WebXML(*Web);
    EXPECT_NE(Full.find(u"WebUnitConfigs"), std::u16string::npos);
    EXPECT_NE(Full.find(u"WebConsoleConfigs"), std::u16string::npos);
    const std::u16string ValuesOnly = WebXML(*Web, bffValuesOnly);
    EXPECT_NE(ValuesOnly.find(u"AuthAppUserManagment"), std::u16string::npos);
    EXPECT_EQ(ValuesOnly.find(u"WebUnitConfigs"), std::u16string::npos);
    EXPECT_EQ(ValuesOnly.find(u"WebConsoleConfigs"), std::u16string::npos);

    // Read back into another console's web configuration: the lists keep their units' ids.
    TBaseDevice* Other = AddDevice(13, 65);
    auto* Copy = dynamic_cast<TWebConfig*>(Other->GetWebConfig());
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Copy, WriteObject<TBinaryFilter32>(*Web)), bfrFirstError);
    ASSERT_EQ(Copy->GetWebUnitConfigs()->Size(), 1u);
    EXPECT_EQ(Copy->GetWebUnitConfigs()->GetByIndex(0)->GetID(), 1u);
    ASSERT_EQ(Copy->GetWebConsoleConfigs()->Size(), 1u);
    EXPECT_EQ(Copy->GetWebConsoleConfigs()->GetByIndex(0)->GetID(), 5u);
}

TEST_F(WebConfigTest, AUnitConfigurationIsMadeOnceForAUnitTheDeviceHas) {
    IBlockObject* List = Web->GetWebUnitConfigs()->GetBlockObjectIntf2();
    Undo()->BeginEdit();
    IWebUnitConfig* Config = Web->GetWebUnitConfig(1);
    EXPECT_EQ(Undo()->CountSavedInCurrent(List), 1u);
    Undo()->EndEdit(u"first");
    ASSERT_NE(Config, nullptr);
    EXPECT_EQ(Config->AsPXObject()->AsBlockObject()->GetID(), 1u);
    EXPECT_EQ(Caption(Config->AsPXObject()), Unit(*Device, 1)->GetName());
    EXPECT_EQ(Config->AsPXObject()->AsPropertyManager()->GetPropValue<uint16_t>(u"ViewWidth"), 213);
    EXPECT_EQ(Config->AsPXObject()->AsPropertyManager()->GetPropValue<uint16_t>(u"ViewHeight"), 135);
    EXPECT_EQ(Config->GetIOUnit(), Device->GetIOUnit(1));

    Undo()->BeginEdit();
    EXPECT_EQ(Web->GetWebUnitConfig(1), Config);
    EXPECT_EQ(Undo()->CountSavedInCurrent(List), 0u); // nothing recorded
    Undo()->EndEdit(u"second");

    // A unit the device does not have: none, nothing made.
    EXPECT_EQ(Web->GetWebUnitConfig(9), nullptr);
    EXPECT_EQ(Web->GetWebConsoleConfig(9), nullptr);
    EXPECT_EQ(Web->GetWebUnitConfigs()->Size(), 1u);

    // The part's constants give the view size when it has them.
    HWDB.PartDefines[u"RESOURCE.OPTIMAL_VIEW_WIDTH"] = TKindedValue{640, 4};
    HWDB.PartDefines[u"RESOURCE.OPTIMAL_VIEW_HEIGHT"] = TKindedValue{480, 4};
    IPXObject* Sized = Web->GetWebUnitConfig(5)->AsPXObject();
    EXPECT_EQ(Sized->AsPropertyManager()->GetPropValue<uint16_t>(u"ViewWidth"), 640);
    EXPECT_EQ(Sized->AsPropertyManager()->GetPropValue<uint16_t>(u"ViewHeight"), 480);

    IWebConsoleConfig* Console = Web->GetWebConsoleConfig(5);
    ASSERT_NE(Console, nullptr);
    EXPECT_EQ(Caption(Console->AsPXObject()), Unit(*Device, 5)->GetName());
    EXPECT_EQ(Console->AsPXObject()->AsPropertyManager()->GetPropText(u"Export", nullptr, u"?"), u"");
    EXPECT_FALSE(Console->AsPXObject()->AsPropertyManager()->HasProperty(u"ViewWidth", false));
}

TEST_F(WebConfigTest, DeleteAnswersWhetherAConfigurationWentAndUndoRestoresTheLists) {
    Web->GetWebConsoleConfig(5);
    IBlockObject* List = Web->GetWebConsoleConfigs()->GetBlockObjectIntf2();
    const std::vector<uint8_t> Before = WriteObject<TBinaryFilter32>(*Web);
    Undo()->BeginEdit();
    EXPECT_FALSE(Web->DeleteWebConfigs(5 + 1));
    EXPECT_EQ(Undo()->CountSavedObjects(false), 0u);
    EXPECT_TRUE(Web->DeleteWebConfigs(5));
    EXPECT_EQ(Undo()->CountSavedInCurrent(List), 1u);
    Undo()->EndEdit(u"delete");
    EXPECT_EQ(Web->GetWebConsoleConfigs()->Size(), 0u);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Web), Before);
}

// A device outside any project, with one unit.
struct TLooseWebDevice : TFakeDevice {
    TLooseWebDevice() : TFakeDevice(nullptr, 64), LooseUnit(this, 3) {}
    IIOUnit* GetIOUnitByID(uint32_t ID) override { return ID == 3 ? &LooseUnit : nullptr; }
    TFakeUnit LooseUnit;
};

TEST_F(WebConfigTest, WithoutAProjectNothingIsRecordedButTheResultsAreTheSame) {
    const uint32_t Recorded = Undo()->CountSavedObjects(true);
    TLooseWebDevice Loose;
    TWebConfig LooseWeb(&Loose, 32);
    ASSERT_EQ(LooseWeb.GetProject(), nullptr);
    IWebUnitConfig* Config = LooseWeb.GetWebUnitConfig(3);
    ASSERT_NE(Config, nullptr);
    EXPECT_EQ(LooseWeb.GetWebUnitConfig(3), Config);
    EXPECT_EQ(Config->GetIOUnit(), &Loose.LooseUnit);
    EXPECT_NE(LooseWeb.GetWebConsoleConfig(3), nullptr);
    EXPECT_EQ(LooseWeb.GetWebUnitConfig(4), nullptr);
    EXPECT_TRUE(LooseWeb.DeleteWebConfigs(3));
    EXPECT_FALSE(LooseWeb.DeleteWebConfigs(3));
    EXPECT_EQ(Undo()->CountSavedObjects(true), Recorded);
}

TEST_F(WebConfigTest, AFreeStandingConfigurationOffersNone) {
    TWebConfig Free(nullptr, 32);
    EXPECT_EQ(Free.GetWebUnitConfig(1), nullptr);
    EXPECT_EQ(Free.GetWebConsoleConfig(1), nullptr);
    EXPECT_FALSE(Free.DeleteWebConfigs(1));
}

// A deleted unit takes its configurations with it, inside its own undo step, so a new unit with
// the freed id starts from a fresh configuration; undo brings both back.
TEST_F(WebConfigTest, DeletingAUnitDeletesItsConfigurations) {
    Web->GetWebUnitConfig(1)->AsPXObject()->AsPropertyManager()->SetPropValue(u"ViewOnly", uint32_t{1});
    Web->GetWebConsoleConfig(1);
    const std::u16string Before = WithoutExports(WebXML(*Web));
    Undo()->BeginEdit();
    ASSERT_TRUE(Device->DeleteIOUnit(1));
    Undo()->EndEdit(u"delete unit");
    EXPECT_EQ(Web->GetWebUnitConfigs()->Size(), 0u);
    EXPECT_EQ(Web->GetWebConsoleConfigs()->Size(), 0u);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(UnicodeString(WithoutExports(WebXML(*Web))).ToUtf8(), UnicodeString(Before).ToUtf8());
    EXPECT_NE(Device->GetIOUnit(1), nullptr);

    ASSERT_TRUE(Device->DeleteIOUnit(1));
    AddUnits(*Device, {{1, 20}});
    IPXObject* Fresh = Web->GetWebUnitConfig(1)->AsPXObject();
    EXPECT_EQ(Fresh->AsPropertyManager()->GetPropValue<uint32_t>(u"ViewOnly"), 0u);
}

TEST_F(WebConfigTest, RenumberingMovesAConfigurationToItsUnitsNewID) {
    Web->GetWebUnitConfig(1);
    Web->GetWebUnitConfig(5);
    EXPECT_FALSE(Web->RenumberWebUnitConfig(1, 5));
    const UnicodeString Desk = Caption(Web->GetWebUnitConfig(1)->AsPXObject());
    const UnicodeString Rack = Caption(Web->GetWebUnitConfig(5)->AsPXObject());
    EXPECT_NE(Desk, Rack);
    // The swap of the two units through a free id: each configuration follows its unit.
    EXPECT_TRUE(Web->RenumberWebUnitConfig(1, 99));
    EXPECT_TRUE(Web->RenumberWebUnitConfig(5, 1));
    EXPECT_TRUE(Web->RenumberWebUnitConfig(99, 5));
    EXPECT_EQ(Web->GetWebUnitConfigs()->Size(), 2u);
    EXPECT_EQ(Caption(dynamic_cast<IPXObject*>(Web->GetWebUnitConfigs()->GetByID(5))), Desk);
    EXPECT_EQ(Caption(dynamic_cast<IPXObject*>(Web->GetWebUnitConfigs()->GetByID(1))), Rack);
    EXPECT_TRUE(Web->RenumberWebUnitConfig(42, 43)); // none: nothing to move
    EXPECT_EQ(Web->GetWebUnitConfigs()->Size(), 2u);
}

TEST_F(WebConfigTest, AUnitConfigurationWritesItsUnitsMixerNumber) {
    auto* Config = dynamic_cast<TWebUnitConfig*>(Web->GetWebUnitConfig(1));
    ASSERT_NE(Config, nullptr);
    const std::u16string NoMixer = WebXML(*Config);
    EXPECT_NE(NoMixer.find(u"MixerID"), std::u16string::npos);
    EXPECT_NE(NoMixer.find(u"<MixerID>0xff</MixerID>"), std::u16string::npos) << UnicodeString(NoMixer).ToUtf8();
    Unit(*Device, 1)->Mixer = 3;
    const std::u16string WithMixer = WebXML(*Config);
    EXPECT_NE(WithMixer.find(u"<MixerID>0x03</MixerID>"), std::u16string::npos) << UnicodeString(WithMixer).ToUtf8();
    // A configuration whose unit is gone writes no mixer number.
    ASSERT_TRUE(Web->RenumberWebUnitConfig(1, 7));
    EXPECT_EQ(Config->GetIOUnit(), nullptr);
    EXPECT_EQ(WebXML(*Config).find(u"MixerID"), std::u16string::npos);
}

} // namespace

} // namespace webconfigtests
