// Tests of the GPIO ports: the input's logic address, the stored form of both kinds, names and the hardware record
// found by a port's place in its list.
#include "IOTestSupport.h"

#include "TestSupport/RecordingFilter.h"

namespace iologictests {

namespace {

using namespace iotest;

std::vector<std::u16string> Recorded(IBlockObject& Object) {
    vaqtest::TRecordingFilter Filter(bfsWriting);
    Object.DoIOObject(&Filter);
    return Filter.calls;
}

UnicodeString RecordLabel(IIOLogic* Port) {
    Hwinfo_ns::IHWInfo* Record = Port->GetHWLogicInfo();
    return Record != nullptr ? Record->GetPropertyManagerIntf()->GetPropText(u"Label", nullptr, u"")
                             : UnicodeString(u"(none)");
}

using IOLogic = IOUnitTest;

TEST_F(IOLogic, AnInputOwnsOneRegisteredLogicAddressOfKindTwo) {
    const int LiveBefore = TTestLogicProvider::Live;
    {
        TVAQClassInfo* Info = nullptr;
        std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_TInputLogic, nullptr, Info, 0));
        auto* Input = dynamic_cast<TInputLogic*>(Made.get());
        ASSERT_NE(Input, nullptr);
        EXPECT_EQ(Input->GetLogicProviderCount(0), 1u);
        ILogicProviderID* Provider = Input->GetLogicProvider(0, 0);
        ASSERT_NE(Provider, nullptr);
        EXPECT_EQ(Input->GetLogicProvider(5, 1), Provider);
        EXPECT_EQ(Provider->GetLogicKind(), 2);
        EXPECT_EQ(Provider->GetLogicCount(), 1);
        EXPECT_TRUE(Provider->GetLogicRegisterFlag());
        EXPECT_EQ(Provider->GetOwner(), static_cast<IPXObject*>(Input));
        EXPECT_TRUE(Input->FindProperty(u"GPIProviderID").IsValid());
        if (LogicProviderIsDouble()) {
            EXPECT_EQ(TTestLogicProvider::Live, LiveBefore + 1);
        }
    }
    if (LogicProviderIsDouble()) {
        EXPECT_EQ(TTestLogicProvider::Live, LiveBefore);
    }
}

TEST_F(IOLogic, InputAndOutputStreamTheirValuesAndOptionsWidths) {
    TInputLogic Input(nullptr);
    Input.SetPropValue(u"PullUp", 1);
    EXPECT_EQ(Input.GetOptions(), 1);
    const std::vector<std::u16string> In = Recorded(Input);
    ASSERT_GE(In.size(), 4u);
    EXPECT_EQ(In.front(), u"Begin Values id=1 option=0 large=0");
    EXPECT_NE(In[1].find(u"GPIProviderID"), std::u16string::npos) << std::string(In[1].begin(), In[1].end());
    EXPECT_EQ(In[In.size() - 3], u"  value ObjectLabel");
    EXPECT_EQ(In[In.size() - 2], u"  u8 Options=1");

    TOutputLogic Output(nullptr);
    Output.SetPropValue(u"SendTrap", 1);
    EXPECT_EQ(Output.GetOptions(), 1u);
    EXPECT_EQ(Output.GetPropValue<uint32_t>(u"Options"), 1u);
    Output.SetPropValue(u"Options", 0x10u);
    EXPECT_EQ(Output.GetPropValue<uint32_t>(u"SendTrap"), 0u);
    const std::vector<std::u16string> Out = Recorded(Output);
    EXPECT_NE(Out[1].find(u"Source"), std::u16string::npos) << std::string(Out[1].begin(), Out[1].end());
    EXPECT_EQ(Out[Out.size() - 2], u"  u32 Options=16");

    // An output without the property streams no "Source".
    Output.DeleteDynaProp(u"Source");
    if (!Output.FindProperty(u"Source").IsValid()) {
        for (const std::u16string& Call : Recorded(Output)) {
            EXPECT_EQ(Call.find(u"Source"), std::u16string::npos);
        }
    }

    EXPECT_EQ(Input.GetTypeTag(), u"GPI");
    EXPECT_EQ(Output.GetTypeTag(), u"GPO");
    TObjectsList Search;
    EXPECT_FALSE(Input.ListSearchProps(Search));
    EXPECT_TRUE(Output.ListSearchProps(Search));
    ASSERT_EQ(Search.size(), 1u);
    EXPECT_EQ(Search.begin()->GetName(), u"Source");
}

TEST_F(IOLogic, PortsFindTheirRecordsByPlaceAndDirection) {
    TTestDevice Device(nullptr);
    TIOUnit* Unit = Device.AddUnit(3, IOCardType);
    Unit->SetModeBitsRaw(1);
    Unit->GetOwnLabel().SetText(u"Card");
    std::vector<IIOLogic*> Inputs, Outputs;
    for (int Index = 0; Index < 3; ++Index)
        Inputs.push_back(dynamic_cast<IIOLogic*>(Unit->GetGPIs()->Add(0xFFFFFFFF)));
    for (int Index = 0; Index < 2; ++Index)
        Outputs.push_back(dynamic_cast<IIOLogic*>(Unit->GetGPOs()->Add(0xFFFFFFFF)));
    EXPECT_EQ(RecordLabel(Inputs[0]), u"Door");
    EXPECT_EQ(RecordLabel(Inputs[1]), u"Fader start");
    EXPECT_EQ(RecordLabel(Inputs[2]), u"(none)");
    EXPECT_EQ(RecordLabel(Outputs[0]), u"Lamp");
    EXPECT_EQ(RecordLabel(Outputs[1]), u"(none)");

    auto* Port = dynamic_cast<TIOLogic*>(Inputs[1]);
    Port->GetOwnLabel().SetText(u"Start");
    EXPECT_EQ(Port->GetName(false), u"Start");
    EXPECT_EQ(Port->GetName(true), u"Card.Start");
    EXPECT_EQ(Port->GetLabelText(false), u"Fader start");
    EXPECT_EQ(Port->GetLabelText(true), u"Card.Fader start");
    EXPECT_EQ(Port->GetPropText(u"Label", nullptr, u""), u"Start");

    // A port in neither list, or without unit, has no record.
    TOutputLogic Loose(nullptr);
    EXPECT_EQ(Loose.GetHWLogicInfo(), nullptr);
    EXPECT_EQ(Loose.GetLabelText(true), u"");
    TPXObjectVec Other(&ClassID_TOutputLogic, Unit, 40, u"Other", 0);
    auto* Stray = dynamic_cast<IIOLogic*>(Other.Add(0xFFFFFFFF));
    EXPECT_EQ(Stray->GetHWLogicInfo(), nullptr);
}

TEST_F(IOLogic, PortsRoundTripAndAMissingSourceStillLoads) {
    TIOUnit Unit(nullptr);
    Unit.SetTypeIDRaw(IOCardType);
    Unit.SetModeBitsRaw(1);
    auto* Input = dynamic_cast<TInputLogic*>(Unit.GetGPIs()->Add(0xFFFFFFFF));
    auto* Output = dynamic_cast<TOutputLogic*>(Unit.GetGPOs()->Add(0xFFFFFFFF));
    Input->GetOwnLabel().SetText(u"Door");
    Input->SetPropValue(u"PullUp", 1);
    Output->SetPropValue(u"Options", 0x80000001u);
    Output->SetPropData(u"Source", TVAQPropertyData(UnicodeString(u"12345")));
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    TIOUnit Copy(nullptr);
    ASSERT_LT(ReadBinary(Copy, Bytes), bfrFirstError);
    auto* InputCopy = dynamic_cast<TInputLogic*>(Copy.GetGPIs()->GetByIndex(0));
    auto* OutputCopy = dynamic_cast<TOutputLogic*>(Copy.GetGPOs()->GetByIndex(0));
    ASSERT_NE(InputCopy, nullptr);
    ASSERT_NE(OutputCopy, nullptr);
    EXPECT_EQ(InputCopy->GetOwnLabel().GetText(), u"Door");
    EXPECT_EQ(InputCopy->GetOptions(), 1);
    EXPECT_EQ(OutputCopy->GetOptions(), 0x80000001u);
    EXPECT_EQ(WriteBinary(Copy), Bytes);
}

} // namespace

} // namespace iologictests
