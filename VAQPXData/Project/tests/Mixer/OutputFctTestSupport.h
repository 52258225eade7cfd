// The setting of the output-function, super-output-function and routing tests: a console made under hardware
// definitions with the resources a test chooses and the list of output-function priorities, audio-id ranges of chosen
// type code and format in the console's register, and the XML forms of streams as narrow text.
#pragma once

#include "VAQPXData/Project/tests/Audio/FaderChTestSupport.h"
#include "VAQPXData/Project/tests/Mixer/ListReadSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Mixer/OutputRouting.h"
#include "VAQPXData/Mixer/SuperOutputFct.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace outputfcttest {

using namespace devicetest;
using faderchtest::TFaderChTestRange;

using TResources = std::vector<std::pair<std::string, long long>>;

// Hardware definitions with the resources (name without "RESOURCE.", value), the priorities of output functions and
// the XML classes of conditions and sources.
inline vaqtest::THWDefinitions OFHardware(const TResources& Resources) {
    std::string Defines = "<DEFINE type=\"OF_PRIORITIES\" Name=\"Double\" Value=\"0\"/>"
                          "<DEFINE type=\"OF_PRIORITIES\" Name=\"Single\" Value=\"1\"/>";
    for (const auto& [Name, Value] : Resources)
        Defines += "<DEFINE type=\"RESOURCE\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A000000\"/><include>lists.xml</include>"
                           "<include>classes.xml</include></HARDWARE>"},
            {"lists.xml", "<defines>" + Defines + "</defines>"},
            {"classes.xml", "<HARDWARE><XMLCLASS classname=\"TOFCondition\"/>"
                            "<XMLCLASS classname=\"TSOFCondition\"/></HARDWARE>"}};
}

// The object written as XML, narrowed (UTF-16 without the byte-order mark).
inline std::string XMLText(Bo_ns::IBlockObject& Object, uint32_t Flags = 0) {
    const std::vector<uint8_t> Bytes = WriteObject<TXMLFilter>(Object, Flags);
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    return Narrow;
}

using listreadtest::Wide;

class OutputFctTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Hwinfo_ns::RegisterHWInfoTypes();
        UseResources({{"SOF_INPUTS_DIVIDER", 4}});
    }
    void TearDown() override {
        Ranges.clear();
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }

    // A new project with one console under hardware definitions with the resources.
    void UseResources(const TResources& Resources) {
        Ranges.clear();
        Root.reset();
        SetHWDBPort(&HWDB);
        // One sandbox at a time: each puts back the database it found.
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(OFHardware(Resources)));
        SetHWDBPort(GetProcessHWDBPort());
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice(13, 5);
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        Audio = dynamic_cast<TAudio*>(Device->GetAudio());
        ASSERT_NE(Audio, nullptr);
    }

    template <class T>
    static T* Made(IBOBaseVector* List) {
        auto* Object = dynamic_cast<T*>(List->Add(InvalidIndex));
        if (Object == nullptr)
            throw std::runtime_error("the list made no element of the class");
        return Object;
    }
    TOutputFct* AddOF() { return Made<TOutputFct>(Audio->GetOutputFcts()); }
    TSuperOutputFct* AddSOF() { return Made<TSuperOutputFct>(Audio->GetSuperOutputFcts()); }
    static TOFCondition* AddCondition(TOutputFct& Function) {
        TOFCondition* Condition = Made<TOFCondition>(Function.GetConditions());
        Function.Conditions().RecalcIDs(0);
        return Condition;
    }
    static TOFCondition* ConditionAt(TOutputFct& Function, uint32_t Index) {
        return dynamic_cast<TOFCondition*>(Function.Conditions().GetByIndex(Index));
    }
    static TSOFSource* SourceAt(TSuperOutputFct& Function, uint32_t Input, uint32_t Index) {
        TSOFSources* Sources = Function.Inputs().InputAt(Input);
        return Sources != nullptr ? Sources->SourceAt(Index) : nullptr;
    }

    // A range of the console's register with the type code and format; channel i is base + i.
    TFaderChTestRange& AddRange(uint32_t Type, uint32_t Format, uint32_t Base) {
        Ranges.push_back(
            std::make_unique<TFaderChTestRange>(static_cast<uint8_t>(Device->GetID()), Type, Format, Base));
        Device->GetAudioIDRegister()->Register(Ranges.back().get());
        return *Ranges.back();
    }
    // Writes the value into an audio-id property as an audio id of the project.
    int32_t SetAudio(TPXObject& Object, const char16_t* Name, uint32_t Value) {
        TAudioID Candidate(Root.get(), Value);
        return Object.SetPropData(Name, TVAQPropertyData(static_cast<IVAQClass*>(&Candidate)));
    }
    static uint32_t AudioValue(IAudioID* ID) { return ID != nullptr ? ID->GetAudioIDValue() : 0xFFFFFFFFu; }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
    TAudio* Audio = nullptr;
    std::vector<std::unique_ptr<TFaderChTestRange>> Ranges;
};

} // namespace outputfcttest
