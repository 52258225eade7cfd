// The setting of the bus, selector and source-list tests: a console with two mixers, the hardware lists of bus types,
// numbers, formats and signal types, audio-id ranges of chosen format in the console's register, and a small pot.
#pragma once

#include "VAQPXData/Project/tests/Audio/FaderChTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Mixer/SelSourceList.h"
#include "VAQPXData/Mixer/Selector.h"
#include "VAQPXData/Mixer/SumBus.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bustest {

using namespace devicetest;
using faderchtest::TFaderChTestPot;
using faderchtest::TFaderChTestRange;

// One hardware list: its type name and the (name, value) entries.
struct TBusList {
    const char* Type;
    std::vector<std::pair<const char*, int>> Entries;
};

inline const std::vector<TBusList>& BusLists() {
    static const std::vector<TBusList> Lists = {
        {"BUS_TYPES", {{"Program", 0}, {"Aux", 1}, {"PFL", 2}, {"Clean Feed", 3}, {"Unplaced", 99}}},
        {"BUS_NUMBERS", {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}},
        {"AudioFormats", {{"Mono", 0}, {"Stereo", 1}, {"Surround", 2}, {"Quad", 3}}},
        {"BUS_SIGNAL_TYPES", {{"Stereo", 0}, {"Mono", 1}, {"Dual", 2}}},
        {"ONOFF", {{"Off", 0}, {"On", 1}}},
    };
    return Lists;
}

// The hardware definitions of the tests: the lists and the bus limits as resources (Program 4, Aux 8, clean feeds 6;
// none for PFL).
inline vaqtest::THWDefinitions BusHardware() {
    std::string Defines;
    for (const TBusList& List : BusLists())
        for (auto [Name, Value] : List.Entries)
            Defines += std::string("<DEFINE type=\"") + List.Type + "\" Name=\"" + Name + "\" Value=\"" +
                       std::to_string(Value) + "\"/>";
    for (auto [Name, Value] :
         {std::pair<const char*, int>{"MAX_PGM_BUSES", 4}, {"MAX_BUSES", 8}, {"MAX_CLEANFEEDS", 6}})
        Defines +=
            std::string("<DEFINE type=\"resource\" Name=\"") + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A000000\"/><include>lists.xml</include></HARDWARE>"},
            {"lists.xml", "<defines>" + Defines + "</defines>"}};
}

class BusTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        GetClassBroker()->Register(FindPXClassID("TPot"), &TFaderChTestPot::Create, "bustest::TPot");
        Hwinfo_ns::RegisterHWInfoTypes();
        ASSERT_TRUE(Hardware.Import(BusHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        // The project made now takes the value lists.
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice(13, 5);
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        Audio = dynamic_cast<TAudio*>(Device->GetAudio());
        ASSERT_NE(Audio, nullptr);
    }
    void TearDown() override {
        Ranges.clear();
        Root.reset();
        SetHWDBPort(&HWDB);
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        DeviceTest::TearDown();
    }

    // Mixers up to the number given (0 ...). Each new mixer brings its three sum buses; without KeepBuses the
    // sum-bus list starts empty again.
    void AddMixers(uint32_t Count, bool KeepBuses = false) {
        while (Device->GetVirtualMixerCount() < Count)
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        if (!KeepBuses)
            Audio->GetPgmBuses()->Clear();
    }
    template <class T>
    static T* Made(IBOBaseVector* List) {
        auto* Object = dynamic_cast<T*>(List->Add(InvalidIndex));
        if (Object == nullptr)
            throw std::runtime_error("the list made no element of the class");
        return Object;
    }
    TSumBus* AddBus(int32_t Type, uint8_t Mixer = 255) {
        auto* Bus = Made<TSumBus>(Audio->GetPgmBuses());
        Bus->SetBusType(Type);
        if (Mixer != 255)
            Bus->SetMixerID(Mixer);
        return Bus;
    }
    TCleanFeedBus* AddCleanFeed(uint8_t Mixer = 255) {
        auto* Bus = Made<TCleanFeedBus>(Audio->GetCleanFeeds());
        if (Mixer != 255)
            Bus->SetMixerID(Mixer);
        return Bus;
    }
    TFaderCh* AddChannel(uint8_t Mixer) {
        auto* Channel = Made<TFaderCh>(Audio->GetFaderChs());
        Channel->SetMixerID(Mixer);
        return Channel;
    }
    TSelector* AddSelector() { return Made<TSelector>(Audio->GetSelectors()); }
    TSelSourceList* AddList() { return Made<TSelSourceList>(Audio->GetSelSourceLists()); }
    TSelSource* AddEntry(TSelSourceList& List) { return Made<TSelSource>(List.GetEntries()); }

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
    // A property's number: an id's value, else the integer.
    static uint32_t Number(TPXObject& Object, const char16_t* Name) {
        TVAQPropertyData Value;
        EXPECT_TRUE(Object.GetPropData(Name, Value)) << UnicodeString(Name).ToUtf8();
        if (Value.GetKind() == pdkObject) {
            if (auto* Hex = dynamic_cast<THexNum<unsigned int>*>(Value.AsObject()))
                return Hex->GetValue();
            if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Value.AsObject()))
                return Reference->GetValue();
        }
        return Object.GetPropValue<uint32_t>(Name);
    }
    static int32_t Set(TPXObject& Object, const char16_t* Name, uint32_t Value) {
        return Object.SetPropValue<uint32_t>(Name, Value);
    }
    // The object written through the filter and read back into a new element of the list; null when the read
    // failed.
    template <class TFilter, class T>
    T* RoundTrip(T& Object, IBOBaseVector* List, uint32_t Flags = 0) {
        const std::vector<uint8_t> Bytes = WriteObject<TFilter>(Object, Flags);
        auto* Copy = dynamic_cast<T*>(List->Add(InvalidIndex));
        if (Copy == nullptr || ReadObject<TFilter>(*Copy, Bytes, Flags) >= bfrFirstError)
            return nullptr;
        return Copy;
    }

    vaqtest::THWDBSandbox Hardware;
    TBaseDevice* Device = nullptr;
    TAudio* Audio = nullptr;
    std::vector<std::unique_ptr<TFaderChTestRange>> Ranges;
};

} // namespace bustest
