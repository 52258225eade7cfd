// Limit overrides: the key that follows the label, what a device's constant look-ups see, the base value, the stream
// and the hardware's further properties of the audio objects.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Audio/SwitchInsert.h"
#include "VAQPXData/Project/tests/Audio/AudioObjectTestSupport.h"

#include <gtest/gtest.h>

namespace overridevaluetests {

namespace {

using namespace devicetest;

constexpr int32_t UnknownBase = 0x7FFFFFFA;

class OverrideValues : public DeviceTest {
protected:
    static TOverrideValue* AddOverride(TBaseDevice& Device, const UnicodeString& Label, int32_t Value) {
        auto* Override = dynamic_cast<TOverrideValue*>(Device.GetOverrideValues()->Add(InvalidIndex));
        if (Override != nullptr) {
            Override->SetPropValue(u"Label", Label);
            Override->SetPropValue(u"Value", Value);
        }
        return Override;
    }
};

TEST_F(OverrideValues, TheBlockIDIsTheCRCOfTheUpperCasedLabel) {
    TBaseDevice* Device = AddDevice();
    struct TCase {
        const char16_t* Label;
        uint32_t Key;
    };
    const TCase Cases[] = {
        {u"RESOURCE.MAX_FADER_CHS", 0xDEFA4786},
        {u"resource.max_fader_chs", 0xDEFA4786},
        {u"RESOURCE.MAX_FIXEDPROC_FKT", 0xAC755DD6},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(UnicodeString(Case.Label).ToUtf8());
        TOverrideValue* Override = AddOverride(*Device, Case.Label, 1);
        ASSERT_NE(Override, nullptr);
        EXPECT_EQ(Override->GetID(), Case.Key);
        EXPECT_EQ(TOverrideValue::KeyOf(Case.Label), Case.Key);
        Device->GetOverrideValues()->Delete(Override);
    }
    // Letters beyond ASCII are upper-cased by the case table.
    EXPECT_EQ(TOverrideValue::KeyOf(u"r\u00e9sum\u00e9"), OverrideKeyOf(u"R\u00c9SUM\u00c9"));
}

TEST_F(OverrideValues, LookupsOfTheDeviceSeeTheValueUntilItGoes) {
    TBaseDevice* Device = AddDevice(13, 64);
    TBaseDevice* Other = AddDevice(13, 65);
    TCat Mine(Device, 900);
    TCat Theirs(Other, 901);
    const char16_t* Key = u"RESOURCE.TEST_LIMIT_OF_CHAINS";

    TOverrideValue* Override = AddOverride(*Device, u"resource.test_limit_of_chains", 42);
    EXPECT_EQ(Mine.GetConst(Key, nullptr, -1, 0), 42);
    EXPECT_EQ(Device->GetConst(Key, nullptr, -1, 0), 42);
    EXPECT_EQ(Mine.GetConst(Key, nullptr, -1, 2), -1);
    EXPECT_EQ(Theirs.GetConst(Key, nullptr, -1, 0), -1);
    EXPECT_EQ(Override->GetPropValue<int32_t>(u"BaseValue"), UnknownBase);
    Override->SetPropValue(u"Value", int32_t{-7});
    EXPECT_EQ(Mine.GetConst(Key, nullptr, -1, 0), -7);
    EXPECT_EQ(Override->GetBaseValue(), UnknownBase);

    // A rename moves the key at once.
    Override->SetPropValue(u"Label", UnicodeString(u"RESOURCE.OTHER_TEST_LIMIT"));
    EXPECT_EQ(Mine.GetConst(Key, nullptr, -1, 0), -1);
    EXPECT_EQ(Mine.GetConst(u"resource.other_test_limit", nullptr, -1, 0), -7);

    Device->GetOverrideValues()->Delete(Override);
    EXPECT_EQ(Mine.GetConst(u"RESOURCE.OTHER_TEST_LIMIT", nullptr, -1, 0), -1);
}

TEST_F(OverrideValues, LabelsEqualButForCaseShareTheKeyAndTheFirstHolds) {
    TBaseDevice* Device = AddDevice();
    TOverrideValue* First = AddOverride(*Device, u"RESOURCE.SHARED_TEST_KEY", 1);
    TOverrideValue* Second = AddOverride(*Device, u"resource.shared_test_key", 2);
    EXPECT_EQ(First->GetID(), Second->GetID());
    EXPECT_TRUE(First->SharesKey());
    {
        TCat Mine(Device, 900);
        EXPECT_EQ(Mine.GetConst(u"RESOURCE.SHARED_TEST_KEY", nullptr, -1, 0), 1);
    }
    // Read back into another device, the first still holds.
    TBaseDevice* Other = AddDevice(13, 65);
    const std::vector<uint8_t> Bytes = audioobjtest::AudioObjectBytes(*Device->GetOverrideValues());
    ASSERT_LT(audioobjtest::ReadAudioObjectBytes(*Other->GetOverrideValues(), Bytes), bfrFirstError);
    ASSERT_EQ(Other->GetOverrideValues()->Size(), 2u);
    int32_t Value = 0;
    EXPECT_TRUE(Other->LookupOverride(OverrideKeyOf(u"RESOURCE.SHARED_TEST_KEY"), Value));
    EXPECT_EQ(Value, 1);
}

TEST_F(OverrideValues, AnOverrideStreamsLabelAndValueOnly) {
    TBaseDevice* Device = AddDevice();
    TOverrideValue* Override = AddOverride(*Device, u"RESOURCE.MAX_FADER_CHS", 12);
    const std::vector<uint8_t> Bytes = audioobjtest::AudioObjectBytes(*Override);
    EXPECT_EQ(audioobjtest::AudioObjectBytes(*Override, bffValuesOnly), Bytes);
    TOverrideValue* Copy = AddOverride(*Device, u"", 0);
    ASSERT_LT(audioobjtest::ReadAudioObjectBytes(*Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy->GetLabelText(), u"RESOURCE.MAX_FADER_CHS");
    EXPECT_EQ(Copy->GetValue(), 12);
    EXPECT_EQ(Copy->GetID(), 0xDEFA4786u);
    EXPECT_EQ(audioobjtest::AudioObjectBytes(*Copy), Bytes);
    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::string Text = audioobjtest::AudioObjectText(*Override, XML);
        EXPECT_TRUE(audioobjtest::InOrder(Text, {"Values", "Label", "Value"})) << audioobjtest::Narrow(Text);
        EXPECT_EQ(audioobjtest::Narrow(Text).find("BaseValue"), std::string::npos);
        TOverrideValue* FromText = AddOverride(*Device, u"", 0);
        ASSERT_LT(audioobjtest::ReadAudioObjectText(*FromText, Text, XML), bfrFirstError);
        EXPECT_EQ(FromText->GetValue(), 12);
        EXPECT_EQ(FromText->GetID(), 0xDEFA4786u);
    }
    // The label holds 127 characters.
    Override->SetPropValue(u"Label", UnicodeString(200, u'K'));
    EXPECT_EQ(Override->GetLabelText(), UnicodeString(127, u'K'));
}

TEST_F(OverrideValues, TheHardwareAddsItsPropertyToChainsInsertsAndOverrides) {
    Hwinfo_ns::RegisterHWInfoTypes();
    vaqtest::THWDBSandbox Sandbox;
    ASSERT_TRUE(Sandbox.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/>"
                                               "<XMLCLASS classname=\"TFixedProc\"><SUBBLOCK ID=\"1\" name=\"F\">"
                                               "<PROPERTY name=\"EditorColor\" type=\"UINT\" Value=\"0\"/>"
                                               "</SUBBLOCK></XMLCLASS>"
                                               "<XMLCLASS classname=\"TSwitchInsert\"><SUBBLOCK ID=\"1\" name=\"S\">"
                                               "<PROPERTY name=\"EditorColor\" type=\"UINT\" Value=\"0\"/>"
                                               "</SUBBLOCK></XMLCLASS>"
                                               "<XMLCLASS classname=\"TOverrideValue\"><SUBBLOCK ID=\"1\" name=\"O\">"
                                               "<PROPERTY name=\"Remark\" type=\"UINT\" Value=\"0\"/>"
                                               "</SUBBLOCK></XMLCLASS></HARDWARE>"}}));
    SetHWDBPort(GetProcessHWDBPort());
    {
        TFixedProc Chain(nullptr);
        TSwitchInsert Insert(nullptr);
        TOverrideValue Override(nullptr);
        EXPECT_TRUE(Chain.HasProperty(u"EditorColor"));
        EXPECT_TRUE(Insert.HasProperty(u"EditorColor"));
        EXPECT_TRUE(Override.HasProperty(u"Remark"));
    }
    SetHWDBPort(&HWDB);
}

} // namespace

} // namespace overridevaluetests
