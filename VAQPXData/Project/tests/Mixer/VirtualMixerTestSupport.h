// The setting of the virtual mixer tests: a device with three mixers over the hardware lists behind the mixer's list
// types, with helpers that add faders and write objects as text.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mixertest {

using namespace devicetest;

// The hardware lists behind the mixer's list types.
inline const char* const MixerLists = "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>"
                                      "<DEFINE type=\"ALL_LUMI_LEVELS\" Name=\"Dark\" Value=\"0\"/>"
                                      "<DEFINE type=\"ALL_LUMI_LEVELS\" Name=\"Dim\" Value=\"1\"/>"
                                      "<DEFINE type=\"ALL_LUMI_LEVELS\" Name=\"Dimmed\" Value=\"2\"/>"
                                      "<DEFINE type=\"DIM_LUMI_LEVELS\" Name=\"Low\" Value=\"0\"/>"
                                      "<DEFINE type=\"DIM_START_TIMES\" Name=\"Soon\" Value=\"0\"/>"
                                      "<DEFINE type=\"DIM_START_TIMES\" Name=\"Hour\" Value=\"60\"/>"
                                      "<DEFINE type=\"DIM_LEVEL_TIMES\" Name=\"Fast\" Value=\"0\"/>"
                                      "<DEFINE type=\"DIM_LEVEL_TIMES\" Name=\"Minute\" Value=\"1\"/>"
                                      "<DEFINE type=\"MXTIMER_MODES\" Name=\"Up\" Value=\"0\"/>"
                                      "<DEFINE type=\"MXTIMER_MODES\" Name=\"Down\" Value=\"1\"/>"
                                      "</DEFINES><RELATIONS>"
                                      "<RELATION key=\"CommonRestrictions\" terms=\"0, 1, 2, 3\"/>"
                                      "</RELATIONS></HARDWARE>";

class VirtualMixerTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", Lists}}));
        SetHWDBPort(GetProcessHWDBPort());
        // The project loads its value lists from the hardware it is made on.
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice();
        ASSERT_NE(Device->GetDeviceAudio(), nullptr);
        for (int Index = 0; Index < 3; ++Index)
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TVirtualMixer* Mixer(uint8_t Number) { return dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(Number)); }
    IBOBaseVector* Faders() { return Device->GetDeviceAudio()->GetFaders(); }
    // Appends a fader of the mixer with the label.
    TFader* AddFader(uint8_t Number, const char16_t* Label = u"") {
        auto* Made = dynamic_cast<TFader*>(Faders()->Add(InvalidIndex));
        if (Made == nullptr)
            return nullptr;
        Made->SetID(Faders()->Size(), sidQuiet);
        if (Number != 255) {
            EXPECT_TRUE(Made->SetMixerID(Number));
        }
        if (Label[0] != 0)
            Made->SetLabel(Label);
        return Made;
    }
    std::vector<UnicodeString> Labels(IPXRedirector& Redirector) {
        std::vector<UnicodeString> Texts;
        for (int32_t Index = 0; Index < static_cast<int32_t>(Redirector.Count()); ++Index)
            Texts.push_back(Redirector.GetAt(Index)->GetLabel());
        return Texts;
    }

    // The object written as XML, narrowed (UTF-16 without the byte-order mark).
    static std::string WriteText(IBlockObject& Object) {
        const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object);
        std::string Narrow;
        for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
            Narrow.push_back(static_cast<char>(Bytes[Index]));
        return Narrow;
    }

    // The hardware definitions imported; a derived fixture may give others before its set-up.
    const char* Lists = MixerLists;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
};

} // namespace mixertest
