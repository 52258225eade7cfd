// Routing entries and addresses of a unit, the limits it states for its DSPs (with the route to the router), and the
// sources of its GPIO outputs handed to sub-units by part type.
#include "WiringTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQPXData/IO/IOUnitNwCalc.h"

namespace unitroutingtests {

namespace {

using namespace iotest;
using Dspfunctions_ns::TDSPResource;

constexpr uint32_t RRouterType = 5201;
constexpr uint32_t RDSPType = 5202;

const char* const RoutingMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>route.xml</include></HARDWARE>";

TDSPResource Account(std::initializer_list<int32_t> Values) {
    TDSPResource Resource;
    int32_t Index = 0;
    for (int32_t Value : Values)
        Resource.SetValue(Index++, Value);
    return Resource;
}

// The limit names of one DSP number in counter order.
std::string DSPLimits(int Number, std::initializer_list<int> Values) {
    static const char* const Keys[] = {"MAX_PMEM",  "MAX_DMEM", "MAX_SDRAM", "MAX_TICKS",
                                       "MAX_COUNT", "IGNORE",   "MAX_CH_IN", "MAX_CH_OUT"};
    std::string Text;
    int Index = 0;
    for (int Value : Values)
        Text += "<RESOURCE Name=\"DSP" + std::to_string(Number) + "_" + Keys[Index++] + "\" Value=\"" +
                std::to_string(Value) + "\"/>";
    return Text;
}

std::string RoutingParts(const std::string& DSPCount) {
    std::string Defines;
    int Value = 300;
    for (const char* Key :
         {"MAX_PMEM", "MAX_DMEM", "MAX_SDRAM", "MAX_TICKS", "MAX_COUNT", "IGNORE", "MAX_CH_IN", "MAX_CH_OUT"})
        for (int Number : {1, 2, 4})
            Defines += "<DEFINE type=\"resource\" Name=\"DSP" + std::to_string(Number) + "_" + Key + "\" Value=\"" +
                       std::to_string(Value++) + "\"/>";
    return R"(<HARDWARE><DEFINES>
    <DEFINE type="PartType" Name="RRouter" Value="5201"/>
    <DEFINE type="PartType" Name="RDsp" Value="5202"/>
    <DEFINE type="resource" Name="AUDIO_CONTROLLER" Value="103"/>
    <DEFINE type="resource" Name="DSP_COUNT" Value="201"/>
    )" + Defines +
           R"(</DEFINES><PARTLIST>
    <PART typeid="$RRouter" name="ROUTER" defaultlabel="Router" class="$Core">
      <DEFAULTMODE> 0 </DEFAULTMODE><PARTMODE ID="0" NAME="R" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <INTERFACE PortID="1" Name="Audio 1" Type="AUDIOLINK"><RESOURCE Name="AUDIO_CONTROLLER"/></INTERFACE>
        <STATICROUTING PortIn="1" PortOut="2" Offset="40" Count="12"/>
        <STATICROUTING PortIn="3" PortOut="4" Offset="70000" Count="-5"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$RDsp" name="DSP card" defaultlabel="Dsp" class="$IOCard">
      <DEFAULTMODE> 0 </DEFAULTMODE><PARTMODE ID="0" NAME="D" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Dsp">
        <INTERFACE PortID="1" Name="Audio" Type="AUDIOLINK"><RESOURCE Name="AUDIO_CONTROLLER"/></INTERFACE>
        <DEFINES><RESOURCE Name="DSP_COUNT" Value=")" +
           DSPCount + R"("/>)" + DSPLimits(1, {1, 2, 3, 4, 5, 6, 16, 16}) +
           DSPLimits(2, {7, 8, 9, 10, 11, 12, 16, 16}) + DSPLimits(4, {41, 42, 43, 44, 45, 46, 47, 48}) + R"(</DEFINES>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST></HARDWARE>)";
}

// A DSP that keeps the limits handed to it.
class TLimitDSP : public TPXObject, public IDSP {
public:
    explicit TLimitDSP(uint32_t ID) : TPXObject(nullptr, ID, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXObject() override { return this; }
    IDSPProcessBlock* AsProcessBlock() override { return nullptr; }
    IFittingProcessor* GetFittingProcessor() override { return nullptr; }
    void SetCapacity(const TDSPResource& Given) override {
        Capacity = Given;
        ++Calls;
    }
    void InsertProc(IDSPProcessBlock*) override {}
    Dspfunctions_ns::TDSPChannelResource GetChannelCapacity() override { return {}; }
    Dspfunctions_ns::TDSPChannelResource GetUsedChannels() override { return {}; }
    Dspfunctions_ns::TDSPChannelResource GetFreeChannels() override { return {}; }
    double GetRating() override { return 0.0; }
    Vaqsvc_threads::IThreadedJob* PrepareRateJob(IDSPProcessBlock*, std::atomic<int32_t>*) override { return nullptr; }
    IDSPRateJob* GetRateJob() override { return nullptr; }
    int32_t CountProcsOfType(int32_t) override { return 0; }
    TDSPResource Capacity;
    int Calls = 0;
};

// A console whose router is the unit given, and whose best route per resource is set by the test.
class TRouteDevice : public wiringtest::TWiringDevice {
public:
    IIOUnit* GetUnitForResource(std::u16string_view) override { return Router; }
    int32_t GetBestResourceRoute(TNodePaths& Paths, std::u16string_view Resource, int32_t& Capacity) override {
        Asked.push_back({std::u16string(Resource), Paths.Count()});
        auto It = Routes.find(std::u16string(Resource));
        if (It == Routes.end())
            return 0;
        Capacity = It->second;
        return 1;
    }
    IIOUnit* Router = nullptr;
    std::map<std::u16string, int32_t> Routes;
    std::vector<std::pair<std::u16string, size_t>> Asked;
};

class UnitRouting : public IOUnitTest {
protected:
    void SetUp() override {
        IOUnitTest::SetUp();
        Reimport("2");
        Owned = std::make_unique<TRouteDevice>();
    }
    // The device goes before the property system does.
    void TearDown() override {
        Owned.reset();
        IOUnitTest::TearDown();
    }
    void Reimport(const std::string& DSPCount) {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(
            {{"master.xml", RoutingMaster}, {"io.xml", IOParts}, {"route.xml", RoutingParts(DSPCount)}}));
        SetHWDBPort(GetProcessHWDBPort());
    }
    TIOUnit* AddUnit(uint32_t ID, uint32_t Type) {
        TIOUnit* Unit = Owned->AddUnit(ID, Type);
        Unit->SetModeBitsRaw(1);
        return Unit;
    }
    // Wires two units port to port at both ends.
    static void Wire(TIOUnit* A, uint16_t PortA, TIOUnit* B, uint16_t PortB) {
        dynamic_cast<TIOUnitPortConnect*>(A->GetConnections()->Add(InvalidIndex))
            ->SetConnection(PortA, static_cast<uint16_t>(B->GetID()), PortB);
        dynamic_cast<TIOUnitPortConnect*>(B->GetConnections()->Add(InvalidIndex))
            ->SetConnection(PortB, static_cast<uint16_t>(A->GetID()), PortA);
    }
    // A DSP card 4 wired to router 1, over routes that carry 8 channels in and 32 out.
    TIOUnit* AddRoutedDSPCard() {
        TIOUnit* Router = AddUnit(1, RRouterType);
        TIOUnit* Card = AddUnit(4, RDSPType);
        Wire(Router, 1, Card, 1);
        Device().Router = Router;
        Device().Routes[u"RESOURCE.DAin"] = 8;
        Device().Routes[u"RESOURCE.DAout"] = 32;
        return Card;
    }
    static uint32_t Value(IBlockObject* Record, const char16_t* Name) {
        return dynamic_cast<TPXObject*>(Record)->GetPropValue<uint32_t>(Name);
    }
    std::unique_ptr<TRouteDevice> Owned;
    TRouteDevice& Device() { return *Owned; }
};

TEST_F(UnitRouting, EntriesTakeTheirOffsetFromThePortsCounts) {
    TIOUnit* Unit = AddUnit(3, IOCardType);
    EXPECT_EQ(Unit->AddRouting(false, 2, 100, 3, 1), 0);
    EXPECT_EQ(Unit->AddRouting(false, 4, 110, 3, 1), 2);
    EXPECT_EQ(Unit->AddRouting(true, 8, 120, 3, 2), 6);
    TPXObjectVec* Entries = Unit->GetRoutings();
    ASSERT_EQ(Entries->Size(), 3u);
    IBlockObject* Third = Entries->GetByIndex(2);
    EXPECT_EQ(Third->GetID(), 3u);
    EXPECT_EQ(Value(Third, u"AddrIn"), 6u);
    EXPECT_EQ(Value(Third, u"AddrOut"), 120u);
    EXPECT_EQ(Value(Third, u"Count"), 8u);
    // Without the flag the offset is the output port's and the address the input's.
    IBlockObject* Second = Entries->GetByIndex(1);
    EXPECT_EQ(Value(Second, u"AddrOut"), 2u);
    EXPECT_EQ(Value(Second, u"AddrIn"), 110u);
    EXPECT_EQ(Unit->GetRoutingOffset(1, true), 6);
    EXPECT_EQ(Unit->GetRoutingOffset(3, false), 14);
}

TEST_F(UnitRouting, ThePartsRoutingRecordWinsAndBadCountsAreLimited) {
    TIOUnit* Router = AddUnit(1, RRouterType);
    EXPECT_EQ(Router->AddRouting(true, 2, 7, 1, 2), 40);
    IBlockObject* Entry = Router->GetRoutings()->GetByIndex(0);
    EXPECT_EQ(Value(Entry, u"Count"), 12u);
    EXPECT_EQ(Value(Entry, u"AddrIn"), 40u);
    EXPECT_EQ(Value(Entry, u"PortOut"), 2u);
    // A record's count or offset outside the 16-bit fields is limited, with a log line each.
    vaqtest::TLogCapture Log(0x2003);
    EXPECT_EQ(Router->AddRouting(false, 2, 7, 3, 4), 70000);
    Entry = Router->GetRoutings()->GetByIndex(1);
    EXPECT_EQ(Value(Entry, u"Count"), 0u);
    EXPECT_EQ(Value(Entry, u"AddrOut"), 0xFFFFu);
    EXPECT_EQ(Log.With(u"out of range, limited").size(), 2u);
}

TEST_F(UnitRouting, TheMasterUnitCountsItsAddressesByDirectionAndPort) {
    Table.Values[u"$MASTERUNITID"] = 5;
    TIOUnit* Master = AddUnit(5, IOCardType);
    ASSERT_TRUE(Master->IsMasterUnit());
    EXPECT_EQ(Master->AddRoutingAddr(0x8001, 3, 50, 2), 50);
    EXPECT_EQ(Master->AddRoutingAddr(0x8002, 5, 60, 2), 60);
    EXPECT_EQ(Master->AddRoutingAddr(0x0003, 7, 70, 2), 70);
    EXPECT_EQ(Master->AddRoutingAddr(0x8004, 11, 80, 4), 80);
    EXPECT_EQ(Master->GetRoutingOffset(2, true), 8);
    EXPECT_EQ(Master->GetRoutingOffset(2, false), 7);
    // Each address has an id of its own, also on a unit without routing entries.
    TPXObjectVec* Addresses = Master->GetRoutingAddrs();
    std::set<uint32_t> IDs;
    for (uint32_t Index = 0; Index < Addresses->Size(); ++Index)
        IDs.insert(Addresses->GetByIndex(Index)->GetID());
    EXPECT_EQ(IDs, (std::set<uint32_t>{1, 2, 3, 4}));
    // The master's entries take the offset by the addresses, on the other side than elsewhere.
    EXPECT_EQ(Master->AddRouting(false, 1, 9, 1, 2), 8);
    IBlockObject* Entry = Master->GetRoutings()->GetByIndex(0);
    EXPECT_EQ(Value(Entry, u"AddrIn"), 8u);
    EXPECT_EQ(Value(Entry, u"AddrOut"), 0u);

    Master->ClearRoutings();
    EXPECT_EQ(Master->GetRoutings()->Size(), 0u);
    EXPECT_EQ(Master->GetRoutingAddrs()->Size(), 0u);
}

TEST_F(UnitRouting, DSPLimitsFollowTheConstantsAndTheRoute) {
    TIOUnit* Card = AddRoutedDSPCard();
    EXPECT_EQ(Card->GetDSPCount(), 2);
    EXPECT_EQ(Card->GetModuleID(), 4u);
    EXPECT_EQ(Card->GetModuleBlockID(), 4u);

    TLimitDSP Second(0x41);
    Card->GetDSPLimits(&Second);
    EXPECT_EQ(Second.Calls, 1);
    EXPECT_EQ(Second.Capacity, Account({7, 8, 9, 10, 11, 12, 8, 16}));
    EXPECT_EQ(Device().Asked.size(), 2u);
    EXPECT_EQ(Device().Asked[0].second, 1u);

    // A DSP numbered 0x13 reads the keys of DSP 4.
    TLimitDSP Fourth(0x13);
    Card->GetDSPLimits(&Fourth);
    EXPECT_EQ(Fourth.Capacity, Account({41, 42, 43, 44, 45, 46, 8, 32}));

    // A negative route capacity counts as 0.
    Device().Routes[u"RESOURCE.DAin"] = -4;
    vaqtest::TLogCapture Log(0x2003);
    Card->GetDSPLimits(&Fourth);
    EXPECT_EQ(Fourth.Capacity.GetChIn(), 0);
    EXPECT_EQ(Log.With(u"counts as 0").size(), 1u);
}

TEST_F(UnitRouting, DSPLimitsOfOneRunMatchTheLimitsAskedOneByOne) {
    TIOUnit* Routed = AddRoutedDSPCard();
    TIOUnit* Apart = AddUnit(6, RDSPType);
    // The DSPs in the order a fitting run asks them: module by module; the routed card again last.
    const std::vector<std::pair<TIOUnit*, uint32_t>> Order = {
        {Routed, 0x40}, {Routed, 0x41}, {Apart, 0x60}, {Apart, 0x61}, {Routed, 0x43}};
    std::vector<TDSPResource> OneByOne;
    for (const auto& [Unit, ID] : Order) {
        TLimitDSP DSP(ID);
        Unit->GetDSPLimits(&DSP);
        OneByOne.push_back(DSP.Capacity);
    }
    const size_t AskedOneByOne = Device().Asked.size();
    Device().Asked.clear();
    std::unique_ptr<TDSPModule::TLimitsRun> Run;
    for (size_t Index = 0; Index < Order.size(); ++Index) {
        TLimitDSP DSP(Order[Index].second);
        Order[Index].first->GetDSPLimitsInRun(&DSP, Run);
        EXPECT_EQ(DSP.Capacity, OneByOne[Index]) << Index;
    }
    // The unit without a route keeps its constants; the routed one is limited by the route.
    EXPECT_EQ(OneByOne[2].GetChOut(), 16);
    EXPECT_EQ(OneByOne[0].GetChIn(), 8);
    // The routes are asked once per run of a unit's DSPs, not per DSP.
    EXPECT_EQ(AskedOneByOne, 6u);
    EXPECT_EQ(Device().Asked.size(), 4u);
}

TEST_F(UnitRouting, WithoutRouterOrPathTheConstantsStand) {
    TIOUnit* Router = AddUnit(1, RRouterType);
    TIOUnit* Card = AddUnit(4, RDSPType);
    Device().Routes[u"RESOURCE.DAin"] = 1;
    for (IIOUnit* Given : {static_cast<IIOUnit*>(nullptr), static_cast<IIOUnit*>(Router)}) {
        Device().Router = Given;
        vaqtest::TLogCapture Log(0x2004);
        TLimitDSP First(0x40);
        Card->GetDSPLimits(&First);
        EXPECT_EQ(First.Capacity, Account({1, 2, 3, 4, 5, 6, 16, 16}));
        EXPECT_EQ(Log.With(u"No route from DSP to Router").size(), 1u);
    }
    EXPECT_TRUE(Device().Asked.empty());
}

TEST_F(UnitRouting, TheDSPCountIsLimitedToAModule) {
    struct {
        const char* Count;
        int32_t Expected;
        bool Logged;
    } Cases[] = {{"2", 2, false},  {"16", 16, false},        {"-1", 0, true},
                 {"17", 16, true}, {"2147483647", 16, true}, {"2147483642", 0, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Count);
        Reimport(C.Count);
        vaqtest::TLogCapture Log(0x2003);
        EXPECT_EQ(AddUnit(10, RDSPType)->GetDSPCount(), C.Expected);
        EXPECT_EQ(Log.With(u"RESOURCE.DSP_COUNT").size(), C.Logged ? 1u : 0u);
        Device().Units->DeleteAll();
    }
}

TEST_F(UnitRouting, OutputSourcesGoToSubUnitsByPartType) {
    // Each output's source as its own property reads it.
    auto SourceOf = [](TIOUnit* Unit, uint32_t Index) {
        return dynamic_cast<TPXObject*>(Unit->GetGPOs()->GetByIndex(Index))->GetPropValue<IVAQClass*>(u"Source");
    };
    struct {
        uint32_t Type;
        uint16_t SubUnit;
    } Cases[] = {{8807, 12}, {8607, 12}, {6383, 1}};
    uint32_t NextID = 20;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Type);
        TIOUnit* Unit = AddUnit(NextID++, C.Type);
        TIOUnit* Sub = AddUnit(NextID++, IOCardType);
        Sub->SetComposition(C.SubUnit, 0, static_cast<uint16_t>(Unit->GetID()), 0);
        for (TIOUnit* Owner : {Unit, Sub})
            for (int I = 0; I < 2; ++I)
                Owner->GetGPOs()->Add(InvalidIndex);
        // Without the sub-unit: nothing.
        EXPECT_EQ(Unit->GetOutputSource(0), nullptr);
        EXPECT_EQ(Unit->SetOutputSource(0, nullptr), 0);
        Unit->AddSubUnitID(Sub->GetID());
        ASSERT_NE(SourceOf(Sub, 0), SourceOf(Unit, 0));
        EXPECT_EQ(Unit->GetOutputSource(0), SourceOf(Sub, 0));
        EXPECT_EQ(Unit->GetOutputSource(1), SourceOf(Unit, 1));
        EXPECT_EQ(Unit->GetOutputSource(2), nullptr);
        EXPECT_EQ(Unit->GetOutputSource(-1), nullptr);
        EXPECT_EQ(Unit->SetOutputSource(2, nullptr), 0);
        EXPECT_EQ(Unit->SetOutputSource(-1, nullptr), 0);
    }
    // Other types answer with their own outputs.
    TIOUnit* Plain = AddUnit(NextID++, IOCardType);
    Plain->GetGPOs()->Add(InvalidIndex);
    EXPECT_EQ(Plain->GetOutputSource(0), SourceOf(Plain, 0));
    EXPECT_EQ(Plain->GetOutputSource(1), nullptr);
}

} // namespace

} // namespace unitroutingtests
