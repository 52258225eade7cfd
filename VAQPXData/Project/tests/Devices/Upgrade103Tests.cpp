// Tests of the data-version 10.3 check and repairs: aux bus renumbering, input pools, PGM 1 logic and Master AUX
// references, the project check, the channel-default move, PGM1 off, their undo steps and the property readers.
#include "VAQPXData/Project/tests/Devices/DeviceIDTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Devices/LogicIDProperty.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Devices/Upgrade103.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace upgrade103tests {

namespace {

using namespace deviceidtest;
namespace Upgrade = Pxd_ns::Upgrade_10_3;

ttyp UpgradeNamedType(TPXObject* Owner, const char16_t* Name) {
    return ttyp(UnicodeString(Name), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

// The number an item-id property holds; 0xFFFFFFFF without one.
uint32_t UpgradeItemValue(IVAQPropertyManager* Manager, const char16_t* Name) {
    IItemID* ID = Upgrade::GetItemIDProperty(Manager, Name);
    return ID != nullptr ? ID->AsItemIDRefBase()->GetValue() : 0xFFFFFFFF;
}

void SetUpgradeItemValue(IVAQPropertyManager* Manager, const char16_t* Name, uint32_t Value) {
    IItemID* ID = Upgrade::GetItemIDProperty(Manager, Name);
    ASSERT_NE(ID, nullptr);
    ID->AsItemIDRefBase()->SetValue(Value, false);
}

// A sum bus with "BusType" and "BusNumber" (an item id of the scheme "Bus Number"); both stream in "Values".
class TUpgradeBus : public TPXObject, public ISumBus {
public:
    explicit TUpgradeBus(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TSumBus"));
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"BusType", BusType, ttypInt32),
                                           PropHeld(u"BusNumber", UpgradeNamedType(this, u"PX5_BUS_NUMBER"))};
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUpgradeBus(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TBlockFilter* Values = Filter;
        AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
        if (Values != nullptr) {
            Values->DoIO(u"BusType", BusType);
            uint32_t Number = UpgradeItemValue(this, u"BusNumber");
            Values->DoIO(u"BusNumber", Number);
            if (Filter->GetState() == bfsReading)
                SetUpgradeItemValue(this, u"BusNumber", Number);
        }
        FinishIOJob(Values);
        return Filter->GetResult();
    }
    UnicodeString GetTypeTag() override { return u"Bus"; }
    int32_t GetBusType() override { return BusType; }
    IPXObject* GetBusPXObject() override { return this; }
    IItemID* GetBusNumberID() override { return Upgrade::GetItemIDProperty(this, u"BusNumber"); }

    int32_t BusType = 0;
};

// A fader channel: its input pool ("Pool"), a bus it sends to ("AuxBus") and "PGM1", whose write throws while the
// channel refuses.
class TUpgradeChannel : public TPXObject, public IFaderCh {
public:
    explicit TUpgradeChannel(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TFaderCh"));
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"Pool", UpgradeNamedType(this, u"PX5_INPUTPOOL")),
            PropHeld(u"AuxBus", UpgradeNamedType(this, u"PX5_BUS_NUMBER")),
            PropFunc<&TUpgradeChannel::GetPGM1, &TUpgradeChannel::SetPGM1>(u"PGM1", this, ttypUInt8),
            LogicIDReferenceProp(*this, u"Start"),
            PropHeld(u"Source", UpgradeNamedType(this, u"PX5_AUDIOID")),
        };
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUpgradeChannel(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        TBlockFilter* Values = Filter;
        AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
        if (Values != nullptr) {
            Values->DoIO(u"PGM1", PGM1);
            Values->DoIO(u"Mixer", Mixer);
            uint32_t Aux = UpgradeItemValue(this, u"AuxBus");
            Values->DoIO(u"AuxBus", Aux);
            if (Filter->GetState() == bfsReading)
                SetUpgradeItemValue(this, u"AuxBus", Aux);
        }
        FinishIOJob(Values);
        return Filter->GetResult();
    }
    UnicodeString GetTypeTag() override { return u"CH"; }
    uint8_t GetFaderMixerNumber() override { return Mixer; }
    IPXObject* GetFaderChPXObject() override { return this; }
    bool GetPGM1(TVAQPropertyData& Out) {
        Out = TVAQPropertyData(PGM1);
        return true;
    }
    bool SetPGM1(const TVAQPropertyData& In) {
        if (Refuse)
            throw std::runtime_error("channel refused PGM1");
        PGM1 = In.AsUInt8();
        return true;
    }

    uint8_t PGM1 = 1;
    uint8_t Mixer = 0;
    bool Refuse = false;
};

// A virtual mixer (number = block id) with its channel defaults, streamed as a child, and its "PGM 1" logic
// provider, made by the test.
class TUpgradeMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TUpgradeMixer(IBlockObject* Parent)
        : TPXObject(Parent, 0, false, 0), Defaults(&DSPPluginChannelDefaultClassID(), this, 15, u"Vector", 0) {
        SetClassInfo(FindPXClassID("TVirtualMixer"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUpgradeMixer(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        if ((Filter->GetFlags() & bffValuesOnly) == 0) {
            IBlockObject* Given = &Defaults;
            Filter->DoIONamedBO(u"&Defaults", Given, 15);
        }
        return Filter->GetResult();
    }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    UnicodeString GetMixerName() override { return Platform::Format(u"Mixer %u", GetID()); }
    ILogicProviderID* GetMixerLogicProvider(uint32_t Index, bool Special) override {
        return Index == 3 && !Special ? PGM1.get() : nullptr;
    }
    IBOBaseVector* GetChannelDefaults() override { return &Defaults; }
    // The defaults of the Aux/Bus control with its parameter word 0 set to the mark.
    IDSPPlugin* AddDefault(uint32_t Control, uint32_t Mark) {
        auto* Plugin = dynamic_cast<IDSPPlugin*>(Defaults.Add(InvalidIndex));
        if (Plugin == nullptr)
            return nullptr;
        Plugin->SetPluginType(4, static_cast<uint8_t>(Control));
        Plugin->SetParmWord(0, Mark);
        return Plugin;
    }

    TDSPPluginVec Defaults;
    std::unique_ptr<TLogicProviderID> PGM1;
};

// A plug-in class whose reading always fails: copies into it never succeed.
class TUpgradeRefusingPlugin : public TDSPPlugin {
public:
    using TDSPPlugin::TDSPPlugin;
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUpgradeRefusingPlugin(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<IVAQClass*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        if (Filter->GetState() == bfsReading) {
            Filter->SetResult(bfrFirstError, u"refused");
            return Filter->GetResult();
        }
        return TDSPPlugin::DoIOObject(Filter);
    }
};

// An object that holds one reference to a bus number.
class TUpgradeBusUser : public TPXObject {
public:
    TUpgradeBusUser(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 1) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Bus", UpgradeNamedType(this, u"PX5_BUS_NUMBER"))};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetTypeTag() override { return u"User"; }
};

struct TUpgradeMessage {
    int32_t DataOpType;
    uint8_t Severity;
    std::u16string Text;
};

class Upgrade103 : public DeviceIDTest {
protected:
    void SetUp() override {
        DeviceIDTest::SetUp();
        Reregister("TSumBus", &TUpgradeBus::Create);
        Reregister("TFaderCh", &TUpgradeChannel::Create);
        Reregister("TInputPool", &TInputPool::Create);
        Reregister("TVirtualMixer", &TUpgradeMixer::Create);
        // A console that streams its members, so that an undo step holds its whole image.
        TPXObjectVec* List = Root->GetNetDevices();
        auto* Console = new TNetDevice(List);
        List->InsertElem(InvalidIndex, Console, false);
        Console->SetID(5, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Console, false);
        if (Console->GetAudio() == nullptr)
            Console->CreateConsoleChildren();
        Device = Console;
        Audio = dynamic_cast<TAudio*>(Console->GetAudio());
        ASSERT_NE(Audio, nullptr);
    }
    void TearDown() override {
        Users.clear();
        BusNumbers.clear();
        Owners.clear();
        Root.reset();
        GetClassBroker()->Unregister(FindPXClassID("TVirtualMixer"));
        DeviceIDTest::TearDown();
    }
    static void Reregister(const char* Name, TVAQClassCreateFunc Create) {
        const TVAQClassID* ID = FindPXClassID(Name);
        GetClassBroker()->Unregister(ID);
        GetClassBroker()->Register(ID, Create, Name);
    }

    // The provider of a bus number, made once per number.
    void ProvideBusNumber(uint32_t Number) {
        for (const auto& Provider : BusNumbers)
            if (Provider->GetID() == Number)
                return;
        BusNumbers.push_back(std::make_unique<TItemIDProvider>(Number, Root->AsIR(), FindNamedIDScheme(u"Bus Number")));
    }
    TUpgradeBus* AddBus(int32_t Type, uint32_t Number, TAudio* Section = nullptr) {
        ProvideBusNumber(Number);
        auto* Bus =
            dynamic_cast<TUpgradeBus*>((Section != nullptr ? Section : Audio)->GetPgmBuses()->Add(InvalidIndex));
        EXPECT_NE(Bus, nullptr);
        Bus->BusType = Type;
        SetUpgradeItemValue(Bus, u"BusNumber", Number);
        return Bus;
    }
    TUpgradeChannel* AddChannel(TAudio* Section = nullptr) {
        return dynamic_cast<TUpgradeChannel*>((Section != nullptr ? Section : Audio)->GetFaderChs()->Add(InvalidIndex));
    }
    TInputPool* AddPool() {
        auto* Pool = dynamic_cast<TInputPool*>(Audio->GetInputPools()->Add(InvalidIndex));
        EXPECT_NE(Pool, nullptr);
        Pool->AssignIDs();
        return Pool;
    }
    TUpgradeMixer* AddUpgradeMixer(TBaseDevice* On = nullptr) {
        TBaseDevice* Target = On != nullptr ? On : Device;
        auto* Mixer = dynamic_cast<TUpgradeMixer*>(Target->GetVirtualMixers()->Add(InvalidIndex));
        EXPECT_NE(Mixer, nullptr);
        Mixer->SetID(Target->GetVirtualMixers()->Size() - 1, 0);
        Mixer->PGM1 = std::make_unique<TLogicProviderID>(Mixer, 6, 1, 1, Mixer->GetAllocProvider());
        return Mixer;
    }
    // Count objects below the parent, each with a reference to the bus number.
    void AddBusUsers(IBlockObject* Parent, uint32_t Count, uint32_t Number) {
        for (uint32_t Index = 0; Index < Count; ++Index) {
            Users.push_back(std::make_unique<TUpgradeBusUser>(Parent, 2000 + static_cast<uint32_t>(Users.size())));
            SetUpgradeItemValue(Users.back().get(), u"Bus", Number);
        }
    }
    static std::vector<TUpgradeMessage> MessagesOf(TVAQResultInfos* Results) {
        std::vector<TUpgradeMessage> Found;
        for (uint32_t Index = 0; Results != nullptr && Index < Results->Size(); ++Index) {
            IVAQResultInfo* Message = Results->GetMessage(Index);
            Found.push_back({Message->GetDataOpType(), Message->GetSeverity(), Message->GetText(nullptr)});
        }
        return Found;
    }
    TVAQResultInfos* ExtraResults() {
        return dynamic_cast<TVAQResultInfos*>(Root->GetProjectExtraData()->GetResultInfos());
    }
    // The path of a message's object.
    static UnicodeString PathOf(TVAQResultInfos& Results, uint32_t Index) {
        return Results.GetMessage(Index)->GetUIDAuto()->GetIDPath()->ToString();
    }
    static UnicodeString PathOf(IBlockObject* Object) {
        TUID Path(nullptr, 0, Object);
        return Path.ToString();
    }

    std::vector<std::unique_ptr<TItemIDProvider>> BusNumbers;
    std::vector<std::unique_ptr<TUpgradeBusUser>> Users;
};

// ---- renumbering of the aux buses

TEST_F(Upgrade103, AuxBusesMoveBehindTheProgramBusesWithTheirReferences) {
    std::vector<TUpgradeBus*> Programs;
    for (uint32_t Number = 0; Number < 4; ++Number)
        Programs.push_back(AddBus(0, Number));
    TUpgradeBus* Aux1 = AddBus(1, 1);
    TUpgradeBus* Aux5 = AddBus(1, 5);
    TUpgradeChannel* Channel = AddChannel();
    SetUpgradeItemValue(Channel, u"AuxBus", 1);
    vaqtest::TLogCapture Log;
    uint32_t Offset = 0;
    Upgrade::AuxBusNrIncrement(Device, Offset);
    EXPECT_EQ(Offset, 4u);
    EXPECT_EQ(UpgradeItemValue(Aux1, u"BusNumber"), 5u);
    // The program bus that shared the number keeps it.
    EXPECT_EQ(UpgradeItemValue(Programs[1], u"BusNumber"), 1u);
    // The channel's reference moved once, although the second aux bus then had its number.
    EXPECT_EQ(UpgradeItemValue(Channel, u"AuxBus"), 5u);
    EXPECT_EQ(UpgradeItemValue(Aux5, u"BusNumber"), 9u);
    EXPECT_EQ(Log.With(u"AUX-Increment(1): ").size(), 2u);
    EXPECT_EQ(Log.With(u"AUX-Increment(5): ").size(), 1u);
    EXPECT_EQ(
        Log.With(u"AUX-Increment(1): " + std::u16string(Aux1->GetName()) + u" - " + std::u16string(Channel->GetName()))
            .size(),
        1u);
}

TEST_F(Upgrade103, OffsetIsOneWithoutProgramBusesAndNumbersThatWouldWrapStay) {
    for (uint32_t Number = 0; Number < 256; ++Number)
        ProvideBusNumber(Number);
    TUpgradeBus* Aux = AddBus(1, 3);
    uint32_t Offset = 0;
    Upgrade::AuxBusNrIncrement(Device, Offset);
    EXPECT_EQ(Offset, 1u);
    EXPECT_EQ(UpgradeItemValue(Aux, u"BusNumber"), 4u);

    // 250 program buses: S = 250; aux bus 3 fits (253), aux bus 10 and 255 would pass 255 and are reported.
    for (uint32_t Number = 0; Number < 250; ++Number)
        AddBus(0, Number);
    TUpgradeBus* High = AddBus(1, 10);
    TUpgradeBus* Highest = AddBus(1, 255);
    AddBusUsers(Device, 2, 10);
    Upgrade::AuxBusNrIncrement(Device, Offset);
    EXPECT_EQ(Offset, 250u);
    EXPECT_EQ(UpgradeItemValue(Aux, u"BusNumber"), 254u);
    EXPECT_EQ(UpgradeItemValue(High, u"BusNumber"), 10u);
    EXPECT_EQ(UpgradeItemValue(Highest, u"BusNumber"), 255u);
    EXPECT_EQ(UpgradeItemValue(Users[0].get(), u"Bus"), 10u);
    const std::vector<TUpgradeMessage> Messages = MessagesOf(ExtraResults());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].Text, u"PX 10.3 upgrade problem - Could not move Aux/Bus(10): new number 260 out of range");
    EXPECT_EQ(Messages[1].Text, u"PX 10.3 upgrade problem - Could not move Aux/Bus(255): new number 505 out of range");
    EXPECT_EQ(Messages[0].DataOpType, 2);
    EXPECT_EQ(Messages[0].Severity, 2);
    EXPECT_EQ(PathOf(*ExtraResults(), 0), PathOf(High));
}

TEST_F(Upgrade103, FiveThousandReferencesAllMove) {
    AddBus(0, 0);
    AddBus(1, 1);
    AddBusUsers(Device, 5000, 1);
    uint32_t Offset = 0;
    Upgrade::AuxBusNrIncrement(Device, Offset);
    uint32_t Moved = 0;
    for (const auto& User : Users)
        Moved += UpgradeItemValue(User.get(), u"Bus") == 2 ? 1 : 0;
    EXPECT_EQ(Moved, 5000u);
}

// ---- input pools

TEST_F(Upgrade103, OnlyChannelsOnAPoolAboveOneAreReported) {
    TInputPool* First = AddPool();
    TInputPool* Second = AddPool();
    ASSERT_EQ(First->GetItemIDProvider()->GetID(), 1u);
    ASSERT_EQ(Second->GetItemIDProvider()->GetID(), 2u);
    TUpgradeChannel* OnFirst = AddChannel();
    SetUpgradeItemValue(OnFirst, u"Pool", 1);
    vaqtest::TLogCapture Log;
    TVAQResultInfos Results;
    EXPECT_TRUE(Upgrade::CheckInputPools(Device, &Results));
    EXPECT_EQ(Results.Size(), 0u);
    EXPECT_EQ(Log.With(u"Pool-Reduce Device(").size(), 2u) << "one use-count line per pool";
    EXPECT_EQ(Log.With(u"-ID(1) Use-Count(1)").size(), 1u);

    TUpgradeChannel* OnSecond = AddChannel();
    SetUpgradeItemValue(OnSecond, u"Pool", 2);
    EXPECT_FALSE(Upgrade::CheckInputPools(Device, &Results));
    const std::vector<TUpgradeMessage> Messages = MessagesOf(&Results);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].DataOpType, 4);
    EXPECT_EQ(Messages[0].Severity, 2);
    EXPECT_EQ(Messages[0].Text, u"PX 10.3 upgrade problem - Found incompatible pool configuration. Please set "
                                u"channel to \"Pool 1\"");
    EXPECT_EQ(PathOf(Results, 0), PathOf(OnSecond));
    EXPECT_EQ(Log.With(u"- Channel(" + std::u16string(OnSecond->GetName()) + u")").size(), 1u);
    // Without a list the project's own list takes the message.
    const uint32_t Before = Root->GetResultInfoList()->Size();
    EXPECT_FALSE(Upgrade::CheckInputPools(Device, nullptr));
    EXPECT_EQ(Root->GetResultInfoList()->Size(), Before + 1);
}

// ---- PGM 1 logic and Master AUX references

TEST_F(Upgrade103, ReferencesToPGM1AndMasterAuxAreEachReportedOnTheirHolder) {
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    const uint32_t PGM1 = Mixer->PGM1->GetLogicID();
    ASSERT_NE(PGM1 & 0xFFFF, 0u);
    TVAQResultInfos Results;
    EXPECT_TRUE(Upgrade::CheckPGM1Logic(Device, &Results));
    EXPECT_TRUE(Upgrade::CheckAuxMasterSources(Device, &Results));
    EXPECT_EQ(Results.Size(), 0u);

    TIdOwner* Holder = Owner(Device);
    for (int Index = 0; Index < 3; ++Index)
        Holder->Logic(PGM1);
    EXPECT_FALSE(Upgrade::CheckPGM1Logic(Device, &Results));
    std::vector<TUpgradeMessage> Messages = MessagesOf(&Results);
    ASSERT_EQ(Messages.size(), 3u);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        EXPECT_EQ(Messages[Index].Text, u"PX 10.3 upgrade problem - Please remove or replace PGM 1 Logic");
        EXPECT_EQ(PathOf(Results, Index), PathOf(Holder));
    }

    IAudioIDProvider* MasterAux = Audio->GetSignalProvidingObject()->GetAudioIDProviderAt(3);
    ASSERT_NE(MasterAux, nullptr);
    TIdOwner* Listener = Owner(Device);
    Listener->Audio(MasterAux->GetAudioIDAt(0)->GetAudioIDValue());
    TVAQResultInfos AuxResults;
    EXPECT_FALSE(Upgrade::CheckAuxMasterSources(Device, &AuxResults));
    Messages = MessagesOf(&AuxResults);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, u"PX 10.3 upgrade problem - Please remove or replace Aux Master source");
    EXPECT_EQ(PathOf(AuxResults, 0), PathOf(Listener));
}

TEST_F(Upgrade103, FiveThousandLogicAndAudioReferencesAreAllCounted) {
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    TIdOwner* Holder = Owner(Device);
    const uint32_t AuxValue =
        Audio->GetSignalProvidingObject()->GetAudioIDProviderAt(3)->GetAudioIDAt(0)->GetAudioIDValue();
    for (int Index = 0; Index < 5000; ++Index) {
        Holder->Logic(Mixer->PGM1->GetLogicID());
        Holder->Audio(AuxValue);
    }
    TVAQResultInfos Results;
    EXPECT_FALSE(Upgrade::CheckPGM1Logic(Device, &Results));
    EXPECT_EQ(Results.Size(), 5000u);
    TVAQResultInfos AuxResults;
    EXPECT_FALSE(Upgrade::CheckAuxMasterSources(Device, &AuxResults));
    EXPECT_EQ(AuxResults.Size(), 5000u);
}

// ---- the project check

TEST_F(Upgrade103, ProjectCheckRunsEveryCheckOnEveryDeviceAndKeepsOneSetOfMessages) {
    // Nothing but a device of another kind: ready.
    AddDevice(10, 7);
    EXPECT_TRUE(Upgrade::CheckProject(Root.get(), nullptr));
    EXPECT_TRUE(Upgrade::CheckProject(nullptr, nullptr));
    EXPECT_TRUE(Upgrade::CheckInputPools(nullptr, nullptr));
    EXPECT_TRUE(Upgrade::CheckPGM1Logic(nullptr, nullptr));
    EXPECT_TRUE(Upgrade::CheckAuxMasterSources(nullptr, nullptr));

    // The console fails the pool check and the PGM 1 check: both are reported in one run.
    AddPool();
    AddPool();
    SetUpgradeItemValue(AddChannel(), u"Pool", 2);
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    Owner(Device)->Logic(Mixer->PGM1->GetLogicID());
    TVAQResultInfos Results;
    EXPECT_FALSE(Upgrade::CheckProject(Root.get(), &Results));
    EXPECT_EQ(Results.Size(), 2u);

    // The check procedure: the flag follows the answer, a second run leaves one set of check messages and the
    // other messages stay.
    IVAQResultInfo* Other = Root->GetResultInfoList()->AppendMessage();
    Other->SetDataOpType(2);
    Other->SetMessage(3, u"kept");
    Root->SetPropValue(u"Ready_10_3", uint8_t{1});
    for (int Run = 0; Run < 2; ++Run) {
        EXPECT_FALSE(Upgrade::RunProjectCheck(Root.get()));
        EXPECT_EQ(Root->GetPropValue<uint8_t>(u"Ready_10_3"), 0u);
        EXPECT_EQ(Root->GetResultInfoList()->Size(), 3u) << Run;
    }
    for (const auto& Owned : Owners)
        Owned->Logics.clear();
    SetUpgradeItemValue(dynamic_cast<TUpgradeChannel*>(Audio->GetFaderChs()->GetByIndex(0)), u"Pool", 1);
    EXPECT_TRUE(Upgrade::RunProjectCheck(Root.get()));
    EXPECT_EQ(Root->GetPropValue<uint8_t>(u"Ready_10_3"), 1u);
    ASSERT_EQ(Root->GetResultInfoList()->Size(), 1u);
    EXPECT_EQ(Root->GetResultInfoList()->GetMessage(0)->GetText(nullptr), u"kept");
}

// ---- the channel-default move

TEST_F(Upgrade103, ChannelDefaultsMoveByTheOffsetAndThoseBeyond125AreLost) {
    for (uint32_t Number = 0; Number < 4; ++Number)
        AddBus(0, Number);
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    for (uint32_t Control = 1; Control <= 126; ++Control)
        ASSERT_NE(Mixer->AddDefault(Control, 1000 + Control), nullptr);
    // Control 255 lies outside the aux controls and stays.
    ASSERT_NE(Mixer->AddDefault(255, 7), nullptr);
    Upgrade::MoveChannelDefaultParams(Device);

    EXPECT_EQ(Mixer->Defaults.Size(), 122u);
    for (uint32_t Control = 1; Control <= 121; ++Control) {
        auto* Moved = dynamic_cast<IDSPPlugin*>(Mixer->Defaults.GetByID(0x400 + Control + 4));
        ASSERT_NE(Moved, nullptr) << Control;
        EXPECT_EQ(*Moved->GetParmWord(0), 1000 + Control) << "nothing overwritten: " << Control;
    }
    for (uint32_t Control = 1; Control <= 4; ++Control)
        EXPECT_EQ(Mixer->Defaults.GetByID(0x400 + Control), nullptr) << Control;
    EXPECT_NE(Mixer->Defaults.GetByID(0x4FF), nullptr);

    const std::vector<TUpgradeMessage> Messages = MessagesOf(ExtraResults());
    uint32_t Lost = 0;
    uint32_t Moved = 0;
    for (const TUpgradeMessage& Message : Messages) {
        EXPECT_EQ(Message.DataOpType, 2);
        if (Message.Severity == 2) {
            ++Lost;
            EXPECT_NE(Message.Text.find(u"Could not move Channel Default Param for Aux/Bus(12"), std::u16string::npos);
            EXPECT_NE(Message.Text.find(u"Mixer(Mixer 0). Max Number of Bus Control reached. Data get lost!"),
                      std::u16string::npos);
        } else {
            ++Moved;
            EXPECT_EQ(Message.Severity, 4);
            EXPECT_EQ(Message.Text.rfind(u"PX10.3 upgrade! Moved Channel Default Params for Aux/Bus(", 0), 0u);
        }
    }
    EXPECT_EQ(Lost, 5u);
    EXPECT_EQ(Moved, 121u);
    EXPECT_NE(Messages.back().Text.find(u"Aux/Bus(125)"), std::u16string::npos);
}

TEST_F(Upgrade103, ADefaultWhoseCopyFailsStaysAndIsReported) {
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    Mixer->AddDefault(1, 11);
    Reregister("TDSPPlugin", &TUpgradeRefusingPlugin::Create);
    Upgrade::MoveChannelDefaultParams(Device);
    auto* Kept = dynamic_cast<IDSPPlugin*>(Mixer->Defaults.GetByID(0x401));
    ASSERT_NE(Kept, nullptr);
    EXPECT_EQ(*Kept->GetParmWord(0), 11u);
    EXPECT_EQ(Mixer->Defaults.Size(), 1u);
    const std::vector<TUpgradeMessage> Messages = MessagesOf(ExtraResults());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Severity, 2);
    EXPECT_NE(Messages[0].Text.find(u"Could not copy Channel Default Param for Aux/Bus(1)"), std::u16string::npos);
}

// ---- PGM1 off

TEST_F(Upgrade103, PGM1IsSwitchedOffOnEveryChannelUntilOneFails) {
    std::vector<TUpgradeChannel*> Channels;
    for (int Index = 0; Index < 4; ++Index)
        Channels.push_back(AddChannel());
    EXPECT_TRUE(Upgrade::DeactivatePGM1Logic(Device));
    for (TUpgradeChannel* Channel : Channels)
        EXPECT_EQ(Channel->PGM1, 0u);

    for (TUpgradeChannel* Channel : Channels)
        Channel->PGM1 = 1;
    Channels[2]->Refuse = true;
    vaqtest::TLogCapture Log;
    EXPECT_FALSE(Upgrade::DeactivatePGM1Logic(Device));
    EXPECT_EQ(Channels[0]->PGM1, 0u);
    EXPECT_EQ(Channels[1]->PGM1, 0u);
    EXPECT_EQ(Channels[3]->PGM1, 1u) << "the loop stops at the failure";
    EXPECT_EQ(Log.With(u"channel refused PGM1").size(), 1u);
}

// ---- undo and devices without an audio section

TEST_F(Upgrade103, EachRepairIsOneUndoStepThatGivesTheDeviceBack) {
    for (uint32_t Number = 0; Number < 2; ++Number)
        AddBus(0, Number);
    AddBus(1, 1);
    SetUpgradeItemValue(AddChannel(), u"AuxBus", 1);
    TUpgradeMixer* Mixer = AddUpgradeMixer();
    for (uint32_t Control : {1u, 3u, 124u})
        Mixer->AddDefault(Control, Control);
    IUndoManager* Undo = Root->GetUndoManager();
    ASSERT_NE(Undo, nullptr);
    // A read adds the snapshot positions of the channel; the image is taken of the device as read.
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Device, WriteObject<TBinaryFilter32>(*Device)), bfrFirstError);
    const struct {
        const char16_t* Caption;
        std::function<void()> Repair;
    } Cases[] = {
        {u"AUX-BusNr Move after PGM",
         [this] {
             uint32_t Offset = 0;
             Upgrade::AuxBusNrIncrement(Device, Offset);
         }},
        {u"Channel -> Deactivate PGM1 Logic", [this] { Upgrade::DeactivatePGM1Logic(Device); }},
        {u"PX103_Ch_MoveDfltParams", [this] { Upgrade::MoveChannelDefaultParams(Device); }},
    };
    for (const auto& Case : Cases) {
        const std::vector<uint8_t> Before = WriteObject<TBinaryFilter32>(*Device);
        std::vector<TUndoHistoryLine> History;
        Undo->ListHistory(History, 0);
        const size_t Steps = History.size();
        Case.Repair();
        EXPECT_NE(WriteObject<TBinaryFilter32>(*Device), Before) << "the repair changed something";
        Undo->ListHistory(History, 0);
        ASSERT_EQ(History.size(), Steps + 1);
        EXPECT_NE(std::u16string(History.back().Text).find(Case.Caption), std::u16string::npos);
        ASSERT_TRUE(Undo->Undo());
        EXPECT_EQ(WriteObject<TBinaryFilter32>(*Device), Before);
    }
}

TEST_F(Upgrade103, RepairsLeaveNullAndNonConsoleDevicesAlone) {
    TBaseDevice* Other = AddDevice(10, 7);
    const std::vector<uint8_t> Before = WriteObject<TBinaryFilter32>(*Other);
    uint32_t Offset = 0;
    Upgrade::AuxBusNrIncrement(Other, Offset);
    EXPECT_EQ(Offset, 1u);
    Upgrade::AuxBusNrIncrement(nullptr, Offset);
    EXPECT_TRUE(Upgrade::DeactivatePGM1Logic(Other));
    EXPECT_TRUE(Upgrade::DeactivatePGM1Logic(nullptr));
    Upgrade::MoveChannelDefaultParams(Other);
    Upgrade::MoveChannelDefaultParams(nullptr);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Other), Before);
}

// ---- property readers

TEST_F(Upgrade103, PropertyReadersAnswerOnlyTheirOwnKindOfValue) {
    TUpgradeChannel* Channel = AddChannel();
    EXPECT_NE(Upgrade::GetItemIDProperty(Channel, u"Pool"), nullptr);
    for (const char16_t* Name : {u"Missing", u"PGM1"}) {
        EXPECT_EQ(Upgrade::GetItemIDProperty(Channel, Name), nullptr);
        EXPECT_EQ(Upgrade::GetLogicIDProperty(Channel, Name), nullptr);
        EXPECT_EQ(Upgrade::GetAudioIDProperty(Channel, Name), nullptr);
    }
    EXPECT_EQ(Upgrade::GetLogicIDProperty(Channel, u"Pool"), nullptr);
    EXPECT_EQ(Upgrade::GetAudioIDProperty(Channel, u"Pool"), nullptr);
    EXPECT_NE(Upgrade::GetLogicIDProperty(Channel, u"Start"), nullptr);
    EXPECT_EQ(Upgrade::GetItemIDProperty(Channel, u"Start"), nullptr);
    EXPECT_EQ(Upgrade::GetAudioIDProperty(Channel, u"Start"), nullptr);
    EXPECT_NE(Upgrade::GetAudioIDProperty(Channel, u"Source"), nullptr);
    EXPECT_EQ(Upgrade::GetLogicIDProperty(Channel, u"Source"), nullptr);
    EXPECT_EQ(Upgrade::GetItemIDProperty(nullptr, u"Pool"), nullptr);
}

} // namespace

} // namespace upgrade103tests
