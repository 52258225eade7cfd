// Tests of a console's fitting, connection and routing runs over the program's own I/O units: what the units hand the
// fitter (parts, wires, network groups), how they connect through their parts' interfaces, who owns a mapped port,
// and the DSP signals that the routing writes into the master unit.
#include "VAQPXData/Project/tests/Devices/FittingTestSupport.h"

#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/Devices/WebConfig.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitNwCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace unitfittinganswertests {

namespace {

using namespace fittingtest;

constexpr uint32_t HubPart = 7201;
constexpr uint32_t CardPart = 7202;
constexpr uint32_t PackagePart = 7203;
constexpr uint32_t CompPart = 7204;
constexpr uint32_t DeskPart = 7205;

// The hub is the ROUTER with two card ports; a card has one link, two input and four output channels; the
// package's port 4 stands for port 1 of its component 1; the desk is of the console category.
const char* const AnswerMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>answers.xml</include></HARDWARE>";
const char* const AnswerParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PAnsHub" Value="7201"/>
    <DEFINE type="PartType" Name="PAnsCard" Value="7202"/>
    <DEFINE type="PartType" Name="PAnsPackage" Value="7203"/>
    <DEFINE type="PartType" Name="PAnsComp" Value="7204"/>
    <DEFINE type="PartType" Name="PAnsDesk" Value="7205"/>
    <DEFINE type="UnitClassType" Name="AnsConsole" Value="5"/>
    <DEFINE type="resource" Name="ROUTER_PRIORITY" Value="1"/>
    <DEFINE type="AudioType" Name="Analog" Value="1"/>
    <DEFINE type="IOFlag" Name="Input" Value="0"/>
    <DEFINE type="IOFlag" Name="Output" Value="1"/>
    <DEFINE type="AudioFormat" Name="Mono" Value="0"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="HUBPORT" terms="CARDLINK"/>
    <RELATION key="CARDLINK" terms="HUBPORT"/>
  </RELATIONS>
  <STRINGLIST NAME="English">
    <STRING NAME="STR_NOROUTE">No route from %s to %s</STRING>
    <STRING NAME="STR_ROUTING_FAIL">Routing %s to %s failed for %s</STRING>
    <STRING NAME="STR_ROUTING_ERROR">Routing error for %s</STRING>
  </STRINGLIST>
  <PARTLIST>
    <PART typeid="$PAnsHub" name="Answer Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <DEFINES><RESOURCE Name="ROUTER_PRIORITY" Value="1"/></DEFINES>
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"/>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PAnsCard" name="Answer Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Card Link" Type="CARDLINK"/>
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="In 1" Offset="0" Range="1" Format="$Mono"/>
          <CHANNEL Name="In 2" Offset="1" Range="1" Format="$Mono"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$Analog" Output="$Output">
          <CHANNEL Name="Out 1" Offset="0" Range="1" Format="$Mono"/>
          <CHANNEL Name="Out 2" Offset="1" Range="1" Format="$Mono"/>
          <CHANNEL Name="Out 3" Offset="2" Range="1" Format="$Mono"/>
          <CHANNEL Name="Out 4" Offset="3" Range="1" Format="$Mono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PAnsPackage" name="Answer Package" defaultlabel="Pkg">
      <PARTMODE ID="0" NAME="Pkg" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="4" Name="Pkg Link" Type="CARDLINK" MapPortID="1.1"/>
        <COMPONENT type="$PAnsComp" ID="1" Label="CompA"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PAnsComp" name="Answer Component" defaultlabel="Comp">
      <PARTMODE ID="0" NAME="Comp" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Comp Link" Type="CARDLINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PAnsDesk" name="Answer Desk" defaultlabel="Desk" class="5">
      <PARTMODE ID="0" NAME="Desk" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Desk Link" Type="CARDLINK"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// The fitting setting with the program's own units and the hardware above.
class UnitFittingAnswers : public FittingTest {
protected:
    void RegisterUnitClass() override { GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName); }
    vaqtest::THWDefinitions Definitions() override {
        return {{"master.xml", AnswerMaster}, {"answers.xml", AnswerParts}};
    }
    // A unit of the part; a card also gets its audio channels and their ranges.
    TIOUnit* AddUnit(uint32_t Type, uint32_t ID) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr && Type == CardPart)
            Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        return Unit;
    }
};

using TConnection = TScriptedFitter::TConnection;

TEST_F(UnitFittingAnswers, TheDatabasesFitterFitsATwoUnitConsole) {
    // The process's own port: the fitting runs the hardware database's fitter.
    SetHWDBPort(GetProcessHWDBPort());
    TIOUnit* Hub = AddUnit(HubPart, 1);
    TIOUnit* Desk = AddUnit(DeskPart, 2);
    ASSERT_TRUE(Hub->ConnectPort(1, Desk, 1, false));
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    Pxd_ns::IHWFitter* Fitter = Device->GetCurrentFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->GetPartValue(2, u"OBJECTID", 0).Value, 2);
    EXPECT_EQ(Fitter->GetFirstResultText(), UnicodeString());

    // A card's channels need audio that nothing offers: a shortage of the card.
    TIOUnit* Card = AddUnit(CardPart, 3);
    ASSERT_TRUE(Hub->ConnectPort(2, Card, 1, false));
    Device->ResetFittingState();
    EXPECT_EQ(Device->DoUpdateHWFitting(0), 3u);
    Fitter = Device->GetCurrentFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->GetPartValue(3, u"RESOURCE.DAin", 0x10000000).Value, -2);
    // Without an amount format in the string table the text is the format's key, as the table answers it.
    EXPECT_EQ(Fitter->GetFirstResultText().ToUtf8(), "Module Answer Card-1 : RESOURCE.DAIN_FORMAT");
}

TEST_F(UnitFittingAnswers, TheFittingRunHandsTheFitterEveryWireAndTheUnitsTheirGroups) {
    TIOUnit* Hub = AddUnit(HubPart, 1);
    TIOUnit* CardA = AddUnit(CardPart, 2);
    TIOUnit* CardB = AddUnit(CardPart, 3);
    TIOUnit* Loose = AddUnit(CardPart, 4);
    ASSERT_NE(Loose, nullptr);
    ASSERT_TRUE(Hub->ConnectPort(1, CardA, 1, false));
    ASSERT_TRUE(Hub->ConnectPort(2, CardB, 1, false));

    EXPECT_EQ(Device->UpdateHWFitting(0), 4u);
    EXPECT_EQ(Fitter().Parts, (std::vector<uint32_t>{1, 2, 3, 4}));
    // Each wire from both of its ends, in unit order and then in the order of the unit's wires.
    EXPECT_EQ(Fitter().Connections, (std::vector<TConnection>{{1, 1, 2, 1}, {1, 2, 3, 1}, {2, 1, 1, 1}, {3, 1, 1, 2}}));
    // The network group is the node count of the shortest path from the ROUTER; a unit it cannot reach keeps the
    // no-path mark.
    EXPECT_EQ(Hub->GetHWConfigValueA(), 1u);
    EXPECT_EQ(CardA->GetHWConfigValueA(), 2u);
    EXPECT_EQ(CardB->GetHWConfigValueA(), 2u);
    EXPECT_EQ(Loose->GetHWConfigValueA(), TIOUnitNwCalc::NoPath);
}

TEST_F(UnitFittingAnswers, TheRouterTakesIdOneAndWiresNetsAndWebConfigurationsFollowTheirUnits) {
    TIOUnit* Desk = AddUnit(DeskPart, 1);
    TIOUnit* Hub = AddUnit(HubPart, 5);
    ASSERT_NE(Desk, nullptr);
    ASSERT_NE(Hub, nullptr);
    ASSERT_TRUE(Hub->ConnectPort(2, Desk, 1, false));
    TConsoleNets* Nets = Device->GetConsoleNetVector();
    Nets->EnsureBuilt();
    ASSERT_EQ(Nets->Size(), 1u);
    ASSERT_EQ(Nets->NetAt(0)->GetID(), 1u);
    auto* Web = dynamic_cast<TWebConfig*>(Device->GetWebConfig());
    ASSERT_NE(Web, nullptr);
    ASSERT_NE(Web->GetWebUnitConfig(5), nullptr);
    IWebUnitConfig* DeskConfig = Web->GetWebUnitConfig(1);
    ASSERT_NE(DeskConfig, nullptr);
    DeskConfig->AsPXObject()->AsPropertyManager()->SetPropValue(u"ViewOnly", uint32_t{1});

    EXPECT_EQ(Device->UpdateHWFitting(0), 4u);
    EXPECT_EQ(Hub->GetID(), 1u);
    EXPECT_EQ(Desk->GetID(), 5u);
    EXPECT_EQ(Hub->GetConnectedUnit(2), Desk);
    EXPECT_EQ(Desk->GetConnectedUnit(1), Hub);
    std::vector<TConnection> Given = Fitter().Connections;
    std::sort(Given.begin(), Given.end(), [](const TConnection& L, const TConnection& R) { return L.From < R.From; });
    EXPECT_EQ(Given, (std::vector<TConnection>{{1, 2, 5, 1}, {5, 1, 1, 2}}));
    // The desk's console net and its web configuration carry its new id.
    ASSERT_EQ(Nets->Size(), 1u);
    EXPECT_EQ(Nets->NetAt(0)->GetID(), 5u);
    EXPECT_EQ(Nets->NetAt(0)->GetConsoleUnit(), Desk);
    ASSERT_EQ(Web->GetWebUnitConfigs()->Size(), 2u);
    EXPECT_EQ(Web->GetWebUnitConfig(5)->AsPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"ViewOnly"), 1u);
    EXPECT_EQ(Web->GetWebUnitConfig(1)->AsPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"ViewOnly"), 0u);
}

TEST_F(UnitFittingAnswers, UnitsConnectThroughTheirPartsInterfacesAndNameTheOwnerOfAMappedPort) {
    TIOUnit* Hub = AddUnit(HubPart, 1);
    TIOUnit* CardA = AddUnit(CardPart, 2);
    TIOUnit* CardB = AddUnit(CardPart, 3);
    TIOUnit* Package = AddUnit(PackagePart, 5);
    const uint16_t PackageID = 5;
    const uint16_t Number = 1;
    auto* Comp = TIOUnit::AsIOUnit(Device->InsertIOUnit(CompPart, 6, 0, 0, &Number, nullptr, &PackageID));
    ASSERT_NE(Package, nullptr);
    ASSERT_NE(Comp, nullptr);
    const uint32_t CompID = 6;

    // The component names its package; the package, a card and the hub name none.
    EXPECT_EQ(Comp->GetComponentRef(), 5u);
    EXPECT_EQ(Package->GetComponentRef(), 0u);
    EXPECT_EQ(CardA->GetComponentRef(), 0u);
    // The card's link finds the hub's first free port that fits it.
    EXPECT_EQ(Device->ConnectPartInterfaces(CardA, Hub, u"", false), 1);
    EXPECT_EQ(Hub->GetConnectedUnit(1), CardA);
    // The hub's remaining port is offered to the second card's link; a card whose link is taken connects nothing.
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(Hub, CardB, 1, false), 1);
    EXPECT_EQ(Hub->GetConnectedUnit(2), CardB);
    EXPECT_EQ(Device->ConnectTwoPartInterfaces(CardA, CardB, 1, false), 0);
    // The component is not a package member of the hub: the reference test refuses the one-sided pair.
    EXPECT_EQ(Device->ConnectPartInterfaces(Comp, Hub, u"", false), 0);

    // A port that stands for a component's port is owned by the component; plain ports by their unit.
    EXPECT_EQ(Package->GetPortOwnerID(4, u"RESOURCE.DAIN"), CompID);
    EXPECT_EQ(Hub->GetPortOwnerID(1, u"RESOURCE.DAIN"), 1u);
    // A package whose component is missing owns the port itself.
    TIOUnit* Bare = AddUnit(PackagePart, 7);
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->GetPortOwnerID(4, u"RESOURCE.DAIN"), 7u);
    std::vector<TUnitPortLink> Links;
    Hub->ListPortLinks(Links);
    ASSERT_EQ(Links.size(), 2u);
    EXPECT_EQ(Links[1].LocalPort, 2);
    EXPECT_EQ(Links[1].RemoteUnit, 3);
    EXPECT_EQ(Links[1].RemotePort, 1);
}

TEST_F(UnitFittingAnswers, SignalRoutingWritesEveryCardsSignalsIntoTheMaster) {
    TIOUnit* Hub = AddUnit(HubPart, 1);
    TIOUnit* CardA = AddUnit(CardPart, 2);
    TIOUnit* CardB = AddUnit(CardPart, 3);
    ASSERT_TRUE(Hub->ConnectPort(1, CardA, 1, false));
    ASSERT_TRUE(Hub->ConnectPort(2, CardB, 1, false));
    Fitter().Consts[u"$MASTERUNITID"].Set(1, 4);
    Fitter().Default.Set(16, 1);

    std::vector<TUnitDSPSignal> Inputs;
    std::vector<TUnitDSPSignal> Outputs;
    CardA->ListDSPSignals(false, Inputs);
    CardA->ListDSPSignals(true, Outputs);
    ASSERT_EQ(Inputs.size(), 1u);
    ASSERT_EQ(Outputs.size(), 1u);
    EXPECT_EQ(Inputs[0].Channels, 2);
    EXPECT_EQ(Outputs[0].Channels, 4);
    EXPECT_EQ(Inputs[0].AudioID & 0x8000u, 0u);
    EXPECT_EQ(Outputs[0].AudioID & 0x8000u, 0x8000u);

    EXPECT_TRUE(Device->UpdateSignalRouting(nullptr));
    // The master holds one address per signal, counted by direction and port; the hub has no signals of its own.
    EXPECT_EQ(Hub->GetRoutingAddrs()->Size(), 4u);
    EXPECT_EQ(Hub->GetRoutingOffset(1, false), 2);
    EXPECT_EQ(Hub->GetRoutingOffset(1, true), 4);
    EXPECT_EQ(Hub->GetRoutingOffset(2, false), 2);
    EXPECT_EQ(Hub->GetRoutingOffset(2, true), 4);
    // Links that carry fewer channels than a signal needs leave that signal unrouted.
    Fitter().Default.Set(3, 1);
    EXPECT_FALSE(Device->UpdateSignalRouting(nullptr));
    EXPECT_EQ(Hub->GetRoutingOffset(1, false), 2);
    EXPECT_EQ(Hub->GetRoutingOffset(1, true), 0);
}

} // namespace

} // namespace unitfittinganswertests
