// Tests of what a new virtual mixer brings along (its sum buses, no channel defaults without DSP modules), its clean
// feed limits against the device's constants, and its emptying before deletion through its bus operations.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/IO/IOUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace virtualmixerdefaultstests {

namespace {

using namespace bustest;

class MixerDefaults : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        AddMixers(3, true);
    }
    TVirtualMixer* Mixer(uint8_t Number) { return dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(Number)); }
    static std::vector<uint32_t> IDs(IBOBaseVector* List) {
        std::vector<uint32_t> Out;
        for (uint32_t Index = 0; Index < List->Size(); ++Index)
            Out.push_back(List->GetByIndex(Index)->GetID());
        return Out;
    }
};

TEST_F(MixerDefaults, ANewMixerOwnsAPFLAndTwoNumberedProgramBuses) {
    TVirtualMixer* M = Mixer(2);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->GetOwnLabel().GetText(), u"Mixer 3");
    std::vector<ISumBus*> Buses;
    M->ListMixerSumBuses(Buses);
    ASSERT_EQ(Buses.size(), 3u);
    const int32_t Types[] = {2, 0, 0};
    const uint8_t Numbers[] = {0, 0, 1};
    for (size_t Index = 0; Index < Buses.size(); ++Index) {
        SCOPED_TRACE(Index);
        EXPECT_EQ(Buses[Index]->GetBusType(), Types[Index]);
        EXPECT_EQ(Buses[Index]->GetBusNumber(), Numbers[Index]);
        EXPECT_EQ(Buses[Index]->GetBusFormat(), 1);
        EXPECT_EQ(Buses[Index]->GetBusMixerNumber(), 2);
    }
    // Three mixers, nine buses, each number once.
    EXPECT_EQ(IDs(Audio->GetPgmBuses()), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The bare device has no DSP module: no channel defaults.
    EXPECT_EQ(M->GetChannelDefaults()->Size(), 0u);
    // A mixer read from a stream makes no buses of its own.
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(*M);
    TVirtualMixer Read(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, Image), bfrFirstError);
    EXPECT_EQ(Audio->GetPgmBuses()->Size(), 9u);
}

TEST_F(MixerDefaults, CheckBusLimitsAgainstTheDeviceConstants) {
    // The device allows 6 clean feeds and 8 buses; the mixers' nine sum buses go first.
    Audio->GetPgmBuses()->Clear();
    TVirtualMixer& M = *Mixer(1);
    TFaderCh* Own = AddChannel(1);
    TFaderCh* Other = AddChannel(1);
    struct TCase {
        int Feeds;       // clean feeds of the other channel
        int Buses;       // sum buses
        uint32_t Wanted; // n
        bool Exclude;    // count only the feeds of channels other than Own
        int32_t Fits;    // answer
        int32_t Code;    // code after the call (77: untouched)
    };
    const TCase Cases[] = {
        {4, 0, 4, false, 2, 553779240},                                    // 4 + 4 >= 6
        {0, 0, 1, false, 1, 77},                                           // nothing limits
        {5, 2, 4, false, 1, 553779241},                                    // the buses limit last: 8 - 7
        {6, 0, 3, false, 0, 553779240},                                    // never negative
        {0, 0, 0, false, 0, 77},        {0, 0, 600, false, 0, 1627521100}, // more than the device's pot addresses
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(&Case - Cases);
        Audio->GetCleanFeeds()->Clear();
        Audio->GetPgmBuses()->Clear();
        for (int Index = 0; Index < Case.Feeds; ++Index)
            ASSERT_NE(M.InsertCleanFeed(false, Other), nullptr);
        for (int Index = 0; Index < Case.Buses; ++Index)
            AddBus(1, 1);
        int32_t Code = 77;
        EXPECT_EQ(M.CheckBusLimits(Code, Case.Wanted, Case.Exclude, Own), Case.Fits);
        EXPECT_EQ(Code, Case.Code);
    }
    // Excluding: only the clean feeds of other channels count, so those of the channel itself leave room.
    Audio->GetCleanFeeds()->Clear();
    for (int Index = 0; Index < 4; ++Index)
        ASSERT_NE(M.InsertCleanFeed(false, Own), nullptr);
    int32_t Code = 77;
    EXPECT_EQ(M.CheckBusLimits(Code, 2, true, Own), 2);
    EXPECT_EQ(Code, 77);
    EXPECT_EQ(M.CheckBusLimits(Code, 2, true, Other), 2);
    EXPECT_EQ(Code, 553779240);
}

TEST_F(MixerDefaults, DeleteContentsRemovesTheBusesAndCleanFeedsThroughTheirOperations) {
    TVirtualMixer& M = *Mixer(1);
    TFaderCh* Channel = AddChannel(0);
    ASSERT_NE(M.InsertCleanFeed(false, nullptr), nullptr);
    ICleanFeedBus* Kept = Mixer(0)->InsertCleanFeed(false, Channel);
    ASSERT_NE(Kept, nullptr);
    ASSERT_NE(M.InsertCleanFeed(true, nullptr), nullptr);
    M.DeleteContents();
    EXPECT_EQ(M.GetSumBusRedirector()->Count(), 0u);
    EXPECT_EQ(M.GetCleanFeedRedirector()->Count(), 0u);
    // The other mixers keep theirs, and both lists are numbered from 0 again.
    EXPECT_EQ(Mixer(0)->GetSumBusRedirector()->Count(), 3u);
    EXPECT_EQ(Mixer(2)->GetSumBusRedirector()->Count(), 3u);
    EXPECT_EQ(IDs(Audio->GetPgmBuses()), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(IDs(Audio->GetCleanFeeds()), (std::vector<uint32_t>{0}));
    EXPECT_EQ(Audio->GetCleanFeeds()->GetByIndex(0), dynamic_cast<IBlockObject*>(Kept));
    EXPECT_TRUE(Kept->IsCFSourceOf(Channel->GetItemIDProvider()));
    // Emptied: a second call has nothing to do.
    M.DeleteContents();
    EXPECT_EQ(Audio->GetPgmBuses()->Size(), 6u);
}

// A console device with one DSP card unit whose part has the given plug-in generation.
class MixerChannelDefaults : public DeviceTest {
protected:
    static constexpr uint32_t CardType = 6501;
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        HadFunctions = Dspfunctions_ns::TDSPFunctionsInfo::GetCount() != 0;
        Dspfunctions_ns::TDSPFunctionsInfo::ReadIniText(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        if (!HadFunctions)
            Dspfunctions_ns::TDSPFunctionsInfo::Clear();
        DeviceTest::TearDown();
    }
    // The device with its card; the mixer it adds afterwards.
    TVirtualMixer* MixerOnCard(int Mask) {
        const std::string Set = R"(<HARDWARE><INFO Version="0x0A020000"/><DEFINES>
            <DEFINE type="resource" Name="DSP_COUNT" Value="201"/>
            <DEFINE type="resource" Name="DSP_PLUGIN_MASK" Value="202"/>
            <DEFINE type="PartType" Name="MDCard" Value="6501"/>
            <DEFINE type="UnitClassType" Name="MDClass3" Value="3"/></DEFINES><PARTLIST>
            <PART typeid="6501" name="DSP card" defaultlabel="Dsp" class="3">
            <PARTMODE ID="0" NAME="D" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="Dsp"><DEFINES>
            <RESOURCE Name="DSP_COUNT" Value="1"/><RESOURCE Name="DSP_PLUGIN_MASK" Value=")" +
                                std::to_string(Mask) + R"("/></DEFINES></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>)";
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        EXPECT_TRUE(Hardware->Import({{"master.xml", Set}}));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        TPXObjectVec* List = ListOf(13);
        auto* Device = new TNetDevice(List);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(64, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        EXPECT_NE(Device->InsertIOUnit(CardType, 1, 0, 0, nullptr, nullptr, nullptr), nullptr);
        std::vector<IPXObject*> Modules;
        EXPECT_EQ(Device->ListDSPModules(Modules), 1u);
        return dynamic_cast<TVirtualMixer*>(Device->AddVirtualMixer());
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    bool HadFunctions = false;
};

TEST_F(MixerChannelDefaults, SixDefaultsWithTheFunctionWordsWhenAModuleHasAGeneration) {
    TVirtualMixer* M = MixerOnCard(4);
    ASSERT_NE(M, nullptr);
    IBOBaseVector* Defaults = M->GetChannelDefaults();
    ASSERT_EQ(Defaults->Size(), 6u);
    const uint32_t IDs[] = {0x0A01, 0x0A02, 0x0A03, 0x0A04, 0x1501, 0x1502};
    for (uint32_t Index = 0; Index < 6; ++Index)
        EXPECT_EQ(Defaults->GetByIndex(Index)->GetID(), IDs[Index]) << Index;
    // The EQ variants take the function table's words of their instance.
    const Dspfunctions_ns::TDSPFunctionPtr EQ = Dspfunctions_ns::TDSPFunctionsInfo::FindFunction(10, 4);
    ASSERT_NE(EQ, nullptr);
    for (uint32_t Variant = 1; Variant <= 4; ++Variant) {
        auto* Default = dynamic_cast<IDSPPlugin*>(Defaults->GetByIndex(Variant - 1));
        ASSERT_NE(Default, nullptr);
        EXPECT_EQ(*Default->GetParmWord(0), EQ->GetParamWord(Variant - 1, 0)) << Variant;
    }
    EXPECT_NE(*dynamic_cast<IDSPPlugin*>(Defaults->GetByIndex(1))->GetParmWord(0),
              *dynamic_cast<IDSPPlugin*>(Defaults->GetByIndex(0))->GetParmWord(0));
}

TEST_F(MixerChannelDefaults, NoneWhenNoModuleHasAGeneration) {
    TVirtualMixer* M = MixerOnCard(0);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->GetChannelDefaults()->Size(), 0u);
}

} // namespace

} // namespace virtualmixerdefaultstests
