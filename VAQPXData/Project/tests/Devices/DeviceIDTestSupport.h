// The setting of the tests of a device's id exports, queries and id upkeep: a console with its audio section, virtual
// mixers with fader channels, fader encoders, units whose constants come from imported part definitions, and owners
// of logic, audio and pot ids.
#pragma once

#include "VAQPXData/Project/tests/Devices/AudioSectionTestSupport.h"

#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace deviceidtest {

using namespace audiosectiontest;

// A fader channel with its label, its two logic ids and its input.
class TIdChannel : public TPXObject, public IFaderCh {
public:
    TIdChannel(IBlockObject* Parent, uint32_t ID, const UnicodeString& Label, uint32_t Start, uint32_t PFL,
               uint32_t Input)
        : TPXObject(Parent, ID, false, 1), Start(Start), PFL(PFL), Input(Input) {
        if (!Label.empty())
            GetLabelObject()->SetText(Label);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetTypeTag() override { return u"FCh"; }
    uint8_t GetFaderMixerNumber() override { return 0; }
    IPXObject* GetFaderChPXObject() override { return this; }
    IAudioID* GetFaderChSource() override { return &Input; }
    uint32_t GetFaderChLogicIDValue(uint32_t Index) override { return Index == 0 ? Start : Index == 1 ? PFL : 0; }

    uint32_t Start;
    uint32_t PFL;
    TValueAudioID Input;
};

// A virtual mixer with its number as block id and the channels it lists.
class TIdMixer : public TPXObject, public IVirtualMixer {
public:
    TIdMixer(uint8_t Number, const UnicodeString& Label) : TPXObject(nullptr, Number, false, 0) {
        if (!Label.empty())
            GetLabelObject()->SetText(Label);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetTypeTag() override { return u"VMixer"; }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    uint32_t GetFaderChCount() override { return static_cast<uint32_t>(Channels.size()); }
    IFaderCh* GetFaderChAt(uint32_t Index) override {
        return Index < Channels.size() ? Channels[Index].get() : nullptr;
    }
    TIdChannel* AddChannel(uint32_t ID, const UnicodeString& Label, uint32_t Start, uint32_t PFL, uint32_t Input) {
        Channels.push_back(std::make_unique<TIdChannel>(this, ID, Label, Start, PFL, Input));
        return Channels.back().get();
    }

    std::vector<std::unique_ptr<TIdChannel>> Channels;
};

// An element of the fader encoder container.
class TIdFaderEncoder : public TPXObject, public IEncoder {
public:
    explicit TIdFaderEncoder(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TIdFaderEncoder(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

// A unit whose constants are the defines of its part in the imported definitions, and whose resource
// count of a selector is fixed.
class TIdUnit : public TPXObject, public IIOUnit {
public:
    explicit TIdUnit(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) { SetClassInfo(FindPXClassID("TIOUnit")); }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TIdUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t GetConst(std::u16string_view Key, IVAQClass*, int32_t Default, uint32_t) override {
        IPXHWDBPort* Port = GetHWDBPort();
        const TKindedValue Value = Port != nullptr ? Port->GetPartDefine(PartType, 0, Key) : TKindedValue{};
        return Value.Kind != 0 && Value.Value != UndefinedConstValue ? Value.Value : Default;
    }
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return PartType; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    bool SetUnitType(uint32_t Part, int32_t, int32_t) override {
        PartType = Part;
        return true;
    }
    uint32_t CountUnitResources(uint32_t Selector, int32_t A, int32_t B, TObjectsList* List) override {
        Calls.push_back({Selector, A, B});
        if (List != nullptr)
            for (uint32_t I = 0; I < Resources; ++I)
                List->push_back(TListObject(GetID(), u"item", I));
        return Resources;
    }
    struct TCall {
        uint32_t Selector;
        int32_t A;
        int32_t B;
    };
    uint32_t PartType = 0;
    uint32_t Resources = 0;
    std::vector<TCall> Calls;
};

// A project object that owns logic, audio and pot ids and logic provider blocks.
class TIdOwner : public TPXObject {
public:
    TIdOwner(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) { RefreshProject(); }
    ~TIdOwner() override {
        Logics.clear();
        Audios.clear();
        Pots.clear();
        Blocks.clear();
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    TLogicID* Logic(uint32_t Value) {
        Logics.push_back(std::make_unique<TLogicID>(this, GetProject()->GetValueRegister(1), u"", 0));
        static_cast<THexNum<unsigned int>*>(Logics.back().get())->SetValue(Value);
        return Logics.back().get();
    }
    TAudioID* Audio(uint32_t Value) {
        Audios.push_back(std::make_unique<TAudioID>(this, GetProject()->GetValueRegister(2), u""));
        Audios.back()->Reattach(nullptr, Value);
        return Audios.back().get();
    }
    TPotID* Pot(uint32_t Value) {
        Pots.push_back(std::make_unique<TPotID>(this, GetProject()->GetValueRegister(3)));
        static_cast<THexNum<unsigned int>*>(Pots.back().get())->SetValue(Value);
        return Pots.back().get();
    }
    // A range of the type and format at the address of the device's input (or output) root.
    TAudioIDProvider* Range(uint32_t Type, uint32_t Format, uint32_t Size, uint32_t Addr, bool Output = false) {
        if (Providers == nullptr)
            Providers = new TAudioIDProviders(this, 1, nullptr, 0);
        std::vector<TAudioIDCreationInfo> Infos(Providers->Size() + 1,
                                                TAudioIDCreationInfo(Type, Format, Size, Output, Addr, Addr, 1));
        Providers->SetCount(Infos.data(), static_cast<uint32_t>(Infos.size()), GetDevice());
        return Providers->GetProviderAt(Providers->Size() - 1);
    }
    TLogicProviderID* Block(uint8_t Kind, uint16_t Count) {
        Blocks.push_back(std::make_unique<TLogicProviderID>(this, Kind, Count, 1, GetAllocProvider()));
        return Blocks.back().get();
    }

    std::vector<std::unique_ptr<TLogicProviderID>> Blocks;
    std::vector<std::unique_ptr<TLogicID>> Logics;
    std::vector<std::unique_ptr<TAudioID>> Audios;
    std::vector<std::unique_ptr<TPotID>> Pots;
    TAudioIDProviders* Providers = nullptr; // a child
};

// The built-in constants, of which a test may replace some (keys without their "RESOURCE." part).
class TIdConstants : public IConstantsTable {
public:
    TIdConstants()
        : Builtin(Vaqutil_ns::TStringIniFile(TConstants::GetBuiltInText().data(),
                                             static_cast<int>(TConstants::GetBuiltInText().size()), false)) {}
    int32_t Lookup(std::u16string_view Key, IPXObject* Context) override {
        const size_t Dot = Key.find(u'.');
        auto It = Values.find(std::u16string(Dot == std::u16string_view::npos ? Key : Key.substr(Dot + 1)));
        return It != Values.end() ? It->second : Builtin.Lookup(Key, Context);
    }
    std::map<std::u16string, int32_t> Values;
    TConstants Builtin;
};

class DeviceIDTest : public AudioSectionTest {
protected:
    void SetUp() override {
        AudioSectionTest::SetUp();
        // The project's and the devices' address spaces take their sizes from the table when made.
        SetConstantsTable(&Constants);
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        EncoderClass = FindPXClassID("TFaderEncoder");
        GetClassBroker()->Unregister(EncoderClass);
        GetClassBroker()->Register(EncoderClass, &TIdFaderEncoder::Create, "deviceidtest::TIdFaderEncoder");
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIdUnit::Create, "deviceidtest::TIdUnit");
    }
    void TearDown() override {
        Owners.clear();
        Root.reset();
        SetConstantsTable(&Table);
        GetClassBroker()->Unregister(EncoderClass);
        AudioSectionTest::TearDown();
    }
    // A mixer of the device with the number and label.
    TIdMixer* AddMixer(uint8_t Number, const UnicodeString& Label) {
        auto* Mixer = new TIdMixer(Number, Label);
        Device->GetVirtualMixers()->InsertElem(InvalidIndex, Mixer, true);
        return Mixer;
    }
    // An owner of ids below the device (or the project root).
    TIdOwner* Owner(IBlockObject* Parent) {
        Owners.push_back(std::make_unique<TIdOwner>(Parent, 900 + static_cast<uint32_t>(Owners.size())));
        return Owners.back().get();
    }
    TIdUnit* AddIdUnit(uint32_t ID, uint32_t Part) {
        IIOUnit* Unit = Device->InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr);
        return dynamic_cast<TIdUnit*>(Unit);
    }

    const TVAQClassID* EncoderClass = nullptr;
    TIdConstants Constants;
    std::vector<std::unique_ptr<TIdOwner>> Owners;
};

} // namespace deviceidtest
