// Tests of the signal-providing and virtual-mixer-child mix-ins and of the AES67 stream configuration.
#include "VAQPXData/Project/tests/Devices/AudioSectionTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Devices/AES67StreamConfig.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/LogicID.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace signalprovidingtests {

namespace {

using namespace audiosectiontest;

// A mixer with its number as block id.
class TMixChildMixer : public TPXObject, public IVirtualMixer {
public:
    TMixChildMixer(IBlockObject* Parent, uint8_t Number) : TPXObject(Parent, Number, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
};

// A project object that belongs to a mixer by number.
class TMixChild : public TPXObject, public TVirtualMixerVirtualChild {
public:
    explicit TMixChild(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    bool SetMixerID(uint8_t Number) override {
        FMixerNumber = Number;
        return true;
    }
};

// A mixer child that is no project object.
class TBareMixChild : public TVirtualMixerVirtualChild {
public:
    void Set(uint8_t Number) { FMixerNumber = Number; }
};

// A project object that offers signals through the mix-in, with or without creation infos.
class TSignalOwner : public TPXObject, public TSignalProvidingObject {
public:
    TSignalOwner(IBlockObject* Parent, TAudioIDCreationInfo* Infos, uint32_t Count)
        : TPXObject(Parent, 0, false, 0), TSignalProvidingObject(static_cast<TBlockObject*>(this), Infos, Count) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

using MixIns = AudioSectionTest;

TEST_F(MixIns, MixerChildFindsItsMixerByNumberOnTheDevice) {
    AddConsole(5);
    auto* Mixer = new TMixChildMixer(nullptr, 2);
    Device->GetVirtualMixers()->InsertElem(InvalidIndex, Mixer, true);
    auto* Child = new TMixChild(nullptr);
    Audio->GetPots()->InsertElem(InvalidIndex, Child, true);
    EXPECT_EQ(Child->GetMixerID(), 255);
    EXPECT_EQ(Child->GetVirtualMixer(), nullptr);
    Child->SetMixerID(2);
    EXPECT_EQ(Child->GetVirtualMixer(), static_cast<IVirtualMixer*>(Mixer));
    Child->SetMixerID(3);
    EXPECT_EQ(Child->GetVirtualMixer(), nullptr);
    TBareMixChild Bare;
    Bare.Set(2);
    EXPECT_EQ(Bare.GetVirtualMixer(), nullptr);
    // Outside a device.
    TMixChild Loose(nullptr);
    Loose.SetMixerID(2);
    EXPECT_EQ(Loose.GetVirtualMixer(), nullptr);
}

TEST_F(MixIns, FindVirtualMixerWalksUpThroughMixersAndMixerChildren) {
    AddConsole(5);
    auto* Mixer = new TMixChildMixer(nullptr, 1);
    Device->GetVirtualMixers()->InsertElem(InvalidIndex, Mixer, true);
    // Inside the mixer's subtree, no number set anywhere.
    TPXObjectVec Inner(&ClassID_TPXObject, Mixer, 40, u"Inner", 0);
    auto* Deep = new TMixChild(nullptr);
    Inner.InsertElem(InvalidIndex, Deep, true);
    IVirtualMixer* Found = nullptr;
    EXPECT_TRUE(FindVirtualMixer(Deep, Found));
    EXPECT_EQ(Found, static_cast<IVirtualMixer*>(Mixer));
    // In a device-wide list: the child's number decides.
    auto* Listed = new TMixChild(nullptr);
    Audio->GetPots()->InsertElem(InvalidIndex, Listed, true);
    EXPECT_FALSE(FindVirtualMixer(Listed, Found));
    EXPECT_EQ(Found, nullptr);
    Listed->SetMixerID(1);
    EXPECT_TRUE(FindVirtualMixer(Listed, Found));
    EXPECT_EQ(Found, static_cast<IVirtualMixer*>(Mixer));
    EXPECT_FALSE(FindVirtualMixer(nullptr, Found));
}

TEST_F(MixIns, SignalOwnerWithoutInfosHasNoProvidersAndAnswersNone) {
    AddConsole(5);
    TSignalOwner Empty(Audio, nullptr, 0);
    EXPECT_EQ(Empty.GetAudioIDProviderCount(), 0u);
    EXPECT_EQ(Empty.GetAudioID(0, 0), nullptr);
    EXPECT_EQ(Empty.GetAudioIDProviderAt(0), nullptr);
    TAudioIDCreationInfo Wanted(10, 3, 1, false);
    EXPECT_EQ(Empty.FindAudioIDProvider(Wanted), nullptr);
    // The section's own ranges are found by address and direction.
    IAudioIDProvider* Midi = Audio->GetAudioIDProviderAt(0);
    TAudioIDCreationInfo Inside(10, 3, 1, false, Midi->GetAddr() + 3, 0, 0);
    EXPECT_EQ(Audio->FindAudioIDProvider(Inside), Midi);
    TAudioIDCreationInfo Output(10, 3, 1, true, Midi->GetAddr() + 3, 0, 0);
    EXPECT_EQ(Audio->FindAudioIDProvider(Output), nullptr);
}

// ---- AES67 stream configurations

const char* const AES67Classes = "<HARDWARE><INFO Version=\"0x09640000\"/><XMLCLASS classname=\"TAES67StreamConfig\">"
                                 "<SUBBLOCK ID=\"1\" name=\"Values\">"
                                 "<PROPERTY name=\"Source\" type=\"UINT\" Value=\"0\"/>"
                                 "<PROPERTY name=\"Channels\" type=\"UINT\" Value=\"2\"/>"
                                 "<PROPERTY name=\"Multicast\" type=\"UINT\" Value=\"0\"/>"
                                 "</SUBBLOCK></XMLCLASS></HARDWARE>";

using AES67Config = AudioSectionTest;

TEST_F(AES67Config, DeclaredSettingsStreamAndRoundTrip) {
    vaqtest::THWDBSandbox HW;
    UseHardware(HW, AES67Classes);
    AddConsole(5);
    auto* Config = dynamic_cast<TAES67StreamConfig*>(Audio->GetAES67StreamConfigs()->Add(InvalidIndex));
    ASSERT_NE(Config, nullptr);
    ASSERT_TRUE(Config->HasProperty(u"Source", false));
    Config->SetPropValue<uint32_t>(u"Source", 0x05000123);
    Config->SetPropValue<uint32_t>(u"Channels", 8);
    const std::string Text = [&] {
        const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(*Config);
        std::string Narrow;
        for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
            Narrow.push_back(static_cast<char>(Bytes[Index]));
        return Narrow;
    }();
    // The settings are written in "Values", after the class name.
    const size_t Values = Text.find("<Values>", Text.find("</XMLSchema>"));
    ASSERT_NE(Values, std::string::npos) << Text;
    EXPECT_NE(Text.find("<SOURCE>0x05000123</SOURCE>", Values), std::string::npos) << Text;
    EXPECT_NE(Text.find("<MULTICAST>", Values), std::string::npos) << Text;
    TAES67StreamConfig Copy(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Copy, WriteObject<TBinaryFilter32>(*Config)), bfrFirstError);
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"Source"), 0x05000123u);
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"Channels"), 8u);
    EXPECT_EQ(Copy.GetPXObject(), static_cast<IPXObject*>(&Copy));
    Root.reset();
}

TEST_F(AES67Config, WithoutTheClassOnlyFixedDataAndOneWarning) {
    vaqtest::THWDBSandbox HW;
    UseHardware(HW, "<HARDWARE><INFO Version=\"0x09640000\"/></HARDWARE>");
    vaqtest::TLogCapture Log(0x2003);
    TAES67StreamConfig Config(nullptr);
    EXPECT_EQ(Log.With(u"No XML class definition for").size(), 1u);
    EXPECT_FALSE(Config.HasProperty(u"Source", false));
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Config);
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    EXPECT_EQ(Narrow.find("<SOURCE>"), std::string::npos);
    TAES67StreamConfig Copy(nullptr);
    EXPECT_LT(ReadObject<TXMLFilter>(Copy, Bytes), bfrFirstError);
}

TEST_F(AES67Config, ReferencesAcrossDevicesAreCompatible) {
    TAES67StreamConfig Config(nullptr);
    TLogicID OnFive(0x05000010, 1);
    TLogicID OnSix(0x06000010, 1);
    EXPECT_TRUE(Config.IsCompatibleRef(&OnFive, &OnSix));
    EXPECT_TRUE(Config.IsCompatibleRef(&OnSix, &OnFive));
}

} // namespace

} // namespace signalprovidingtests
