// Tests of the unit port wiring and port mapping: wires made and removed at both ends, interface checks, mapped
// ports, coupled ports, the mount notice, undo, port resolution both ways, the port-manager answers and the lists.
#include "WiringTestSupport.h"

#include "TestSupport/LogCapture.h"

namespace unitwiringtests {

namespace {

using namespace wiringtest;

using UnitWiring = WiringTest;

// A unit of the device's interface that is no I/O unit of the project.
class TForeignUnit : public IIOUnit {
public:
    uint32_t GetUnitBlockID() override { return 77; }
    uint32_t GetPartNumber() override { return WPeerType; }
    uint32_t GetPartMode() override { return 1; }
    bool IsInitialising() override { return false; }
};

// A core (10) with its two cards (11: child 1, 12: child 2) and three peers (20, 21, 22).
struct TCoreSetting {
    explicit TCoreSetting(IBlockObject* Parent = nullptr) : Device(Parent) {
        Core = Device.Add(10, WCoreType);
        Card1 = Device.Add(11, WCardType);
        Card2 = Device.Add(12, WCardType);
        Card1->SetComposition(1, 0, 10, 0);
        Card2->SetComposition(2, 0, 10, 0);
        Core->AddSubUnitID(11);
        Core->AddSubUnitID(12);
        Peer = Device.Add(20, WPeerType);
        Peer2 = Device.Add(21, WPeerType);
        Peer3 = Device.Add(22, WPeerType);
    }
    TWiringDevice Device;
    TIOUnit* Core;
    TIOUnit* Card1;
    TIOUnit* Card2;
    TIOUnit* Peer;
    TIOUnit* Peer2;
    TIOUnit* Peer3;
};

TEST_F(UnitWiring, ConnectRefusesItselfForeignUnitsAndIncompatiblePortsAndChangesNothing) {
    TCoreSetting S;
    TForeignUnit Foreign;
    EXPECT_FALSE(S.Core->ConnectPort(3, S.Core, 3, false));
    EXPECT_FALSE(S.Core->ConnectPort(3, &Foreign, 1, false));
    EXPECT_FALSE(S.Core->ConnectPort(3, nullptr, 1, false));
    // A mount port takes no peer link; a port without interface takes nothing.
    EXPECT_FALSE(S.Core->ConnectPort(4, S.Peer, 1, false));
    EXPECT_FALSE(S.Core->ConnectPort(99, S.Peer, 1, false));
    EXPECT_FALSE(S.Core->ConnectPort(3, S.Peer, 99, false));
    for (TIOUnit* Unit : {S.Core, S.Card1, S.Card2, S.Peer})
        EXPECT_TRUE(WiresOf(Unit).empty());
}

TEST_F(UnitWiring, AWireIsOneRecordAtEachEndAndConnectingAgainAnswersWithoutASecond) {
    TCoreSetting S;
    ASSERT_TRUE(S.Core->ConnectPort(3, S.Peer, 4, true));
    EXPECT_EQ(WiresOf(S.Core), (std::vector<TWire>{{3, 20, 4, 3, true}}));
    EXPECT_EQ(WiresOf(S.Peer), (std::vector<TWire>{{4, 10, 3, 4, true}}));
    // The same wire again from either end: true, nothing added; another far port: refused.
    EXPECT_TRUE(S.Core->ConnectPort(3, S.Peer, 4, false));
    EXPECT_TRUE(S.Peer->ConnectPort(4, S.Core, 3, false));
    EXPECT_FALSE(S.Core->ConnectPort(3, S.Peer, 3, false));
    EXPECT_FALSE(S.Core->ConnectPort(3, S.Peer2, 4, false));
    EXPECT_EQ(WiresOf(S.Core).size(), 1u);
    EXPECT_EQ(WiresOf(S.Peer).size(), 1u);
    EXPECT_EQ(S.Core->GetConnectedUnit(3), static_cast<IIOUnit*>(S.Peer));
    EXPECT_EQ(S.Core->GetPortOf(S.Peer), 3);
    EXPECT_EQ(S.Core->GetPortOf(S.Peer2), 0);
    EXPECT_EQ(S.Core->GetAutoConnectedUnit(3), static_cast<IIOUnit*>(S.Peer));
}

TEST_F(UnitWiring, ARefusingFarEndLeavesNoRecordAtEitherEnd) {
    TCoreSetting S;
    ASSERT_TRUE(S.Peer2->ConnectPort(4, S.Peer3, 4, false));
    // The far port is taken: its own record points elsewhere.
    EXPECT_FALSE(S.Core->ConnectPort(3, S.Peer2, 4, false));
    EXPECT_TRUE(WiresOf(S.Core).empty());
    EXPECT_EQ(WiresOf(S.Peer2), (std::vector<TWire>{{4, 22, 4, 4, false}}));
}

TEST_F(UnitWiring, AMappedPortWiresTheSubUnitAndIsFoundByItsPortNumber) {
    TCoreSetting S;
    ASSERT_TRUE(S.Core->ConnectPort(1, S.Peer, 4, false));
    EXPECT_TRUE(WiresOf(S.Core).empty());
    EXPECT_EQ(WiresOf(S.Card2), (std::vector<TWire>{{5, 20, 4, 1, false}}));
    EXPECT_EQ(WiresOf(S.Peer), (std::vector<TWire>{{4, 12, 5, 4, false}}));
    // From the peer's side through the far mapping: the far record keeps the caller's port.
    ASSERT_TRUE(S.Peer2->ConnectPort(2, S.Core, 6, false));
    EXPECT_EQ(WiresOf(S.Card1), (std::vector<TWire>{{5, 21, 2, 6, false}}));

    EXPECT_EQ(S.Core->GetPortOf(S.Peer), 1);
    EXPECT_EQ(S.Core->GetPortOf(S.Peer2), 6);
    // The peer reaches the card, whose meta unit is the core.
    EXPECT_EQ(S.Peer->GetPortOf(S.Core), 4);
    EXPECT_EQ(S.Core->GetConnectedUnit(1), static_cast<IIOUnit*>(S.Peer));
    uint16_t FarPort = 0;
    EXPECT_EQ(S.Peer->GetConnectedUnitAndPort(4, FarPort), static_cast<IIOUnit*>(S.Card2));
    EXPECT_EQ(FarPort, 5);
    // The card's port is named as the core shows it.
    EXPECT_EQ(S.Peer->GetRemotePortName(4), u"Front A");
    EXPECT_EQ(S.Core->GetRemotePortName(1), u"Peer 4");
    EXPECT_EQ(S.Core->GetRemotePortName(3), u"");
}

TEST_F(UnitWiring, ATemplateUnitNamesNoRemotePort) {
    TWiringDevice Device;
    TIOUnit* Template = Device.Add(0xFF01, WPeerType);
    TIOUnit* Peer = Device.Add(20, WPeerType);
    ASSERT_TRUE(Template->ConnectPort(4, Peer, 4, false));
    EXPECT_EQ(Template->GetRemotePortName(4), u"");
    EXPECT_EQ(Peer->GetRemotePortName(4), u"Peer 4");
}

TEST_F(UnitWiring, MountPortsTellEachUnitsMixer) {
    TCoreSetting S;
    S.Device.Mixers.push_back(std::make_unique<TMountMixer>(1));
    S.Device.Mixers.push_back(std::make_unique<TMountMixer>(2));
    S.Core->SetMixerIDRaw(1);
    S.Peer->SetMixerIDRaw(2);
    ASSERT_TRUE(S.Core->ConnectPort(4, S.Peer, 9, false));
    EXPECT_EQ(S.Device.Mixers[0]->Mounted, (std::vector<IPXObject*>{S.Core}));
    EXPECT_EQ(S.Device.Mixers[1]->Mounted, (std::vector<IPXObject*>{S.Peer}));
    // Plain ports tell nobody.
    ASSERT_TRUE(S.Core->ConnectPort(3, S.Peer, 4, false));
    EXPECT_EQ(S.Device.Mixers[0]->Mounted.size(), 1u);
}

TEST_F(UnitWiring, CoupledPortsFollowOnceAndGoWithTheirWire) {
    TWiringDevice Device;
    TIOUnit* A = Device.Add(1, WPeerType);
    TIOUnit* B = Device.Add(2, WPeerType);
    EXPECT_EQ(A->GetAutoConnectPort(1), 2);
    EXPECT_EQ(A->GetAutoConnectPort(4), 0);
    ASSERT_TRUE(A->ConnectPort(1, B, 1, false));
    // Port 1 couples ports 2 and 3: only the first success is made.
    EXPECT_EQ(WiresOf(A), (std::vector<TWire>{{1, 2, 1, 1, false}, {2, 2, 2, 2, true}}));
    EXPECT_EQ(WiresOf(B), (std::vector<TWire>{{1, 1, 1, 1, false}, {2, 1, 2, 2, true}}));
    ASSERT_TRUE(A->DisconnectPort(1));
    EXPECT_TRUE(WiresOf(A).empty());
    EXPECT_TRUE(WiresOf(B).empty());
    EXPECT_FALSE(A->DisconnectPort(1));

    // A manual wire at a coupled port stays.
    ASSERT_TRUE(A->ConnectPort(3, B, 3, false));
    ASSERT_TRUE(A->ConnectPort(4, B, 4, false));
    EXPECT_FALSE(A->AutoDisconnect(1));
    EXPECT_TRUE(A->DisconnectFrom(B));
    EXPECT_EQ(WiresOf(A), (std::vector<TWire>{{4, 2, 4, 4, false}}));
}

TEST_F(UnitWiring, RemoveConnectsLeavesNoRecordAtEitherEnd) {
    TCoreSetting S;
    ASSERT_TRUE(S.Peer->ConnectPort(1, S.Peer2, 1, false));
    ASSERT_TRUE(S.Peer->ConnectPort(4, S.Core, 3, false));
    ASSERT_TRUE(S.Peer->ConnectPort(3, S.Core, 1, false));
    ASSERT_TRUE(S.Peer2->ConnectPort(4, S.Peer3, 4, false));
    S.Peer->RemoveConnects();
    for (TIOUnit* Unit : {S.Peer, S.Core, S.Card2})
        EXPECT_TRUE(WiresOf(Unit).empty()) << Unit->GetID();
    // A wire that did not end at the unit stays.
    EXPECT_EQ(WiresOf(S.Peer2), (std::vector<TWire>{{4, 22, 4, 4, false}}));
}

TEST_F(UnitWiring, UndoOfAConnectGivesBothUnitsBytesAsBefore) {
    TIOTestProject Project;
    TCoreSetting S(&Project);
    const std::vector<uint8_t> CoreBefore = WriteBinary(*S.Card2);
    const std::vector<uint8_t> PeerBefore = WriteBinary(*S.Peer);
    Project.Undo.BeginEdit();
    ASSERT_TRUE(S.Core->ConnectPort(1, S.Peer, 4, false));
    Project.Undo.EndEdit(u"Connect Part");
    ASSERT_EQ(WiresOf(S.Card2).size(), 1u);
    ASSERT_TRUE(Project.Undo.Undo());
    EXPECT_EQ(WriteBinary(*S.Card2), CoreBefore);
    EXPECT_EQ(WriteBinary(*S.Peer), PeerBefore);
}

TEST_F(UnitWiring, PortsResolveToTheServingSubUnitAndBack) {
    TCoreSetting S;
    struct {
        uint16_t Port;
        TIOUnit* Serving;
        uint16_t Resolved;
    } Cases[] = {{1, S.Card2, 5}, {6, S.Card1, 5}, {2, S.Core, 2}, {3, S.Core, 3}, {99, S.Core, 99}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Port);
        uint16_t Port = C.Port;
        IIOUnit* Serving = TIOUnit::ResolveSubUnitPort(S.Core, Port);
        EXPECT_EQ(Serving, static_cast<IIOUnit*>(C.Serving));
        EXPECT_EQ(Port, C.Resolved);
        // Every mapped interface comes back to the core and its own port.
        if (C.Serving != S.Core) {
            EXPECT_EQ(TIOUnit::FindComponentUnit(Serving, Port), static_cast<IIOUnit*>(S.Core));
            EXPECT_EQ(Port, C.Port);
        }
    }
    // A mapped sub-unit that is missing: null, and the port is the mapped one.
    uint16_t Port = 7;
    EXPECT_EQ(TIOUnit::ResolveSubUnitPort(S.Core, Port), nullptr);
    EXPECT_EQ(Port, 5);
    // A unit without meta and package unit is its own parent; a port no record maps stays.
    Port = 3;
    EXPECT_EQ(TIOUnit::FindComponentUnit(S.Peer, Port), static_cast<IIOUnit*>(S.Peer));
    EXPECT_EQ(Port, 3);
    Port = 4;
    EXPECT_EQ(TIOUnit::FindComponentUnit(S.Card2, Port), static_cast<IIOUnit*>(S.Card2));
    EXPECT_EQ(Port, 4);
}

TEST_F(UnitWiring, TheInterfaceMapHoldsPortsWithBothValuesAndMapsSubUnitRecordsUp) {
    vaqtest::TLogCapture Log(0x805);
    TCoreSetting S;
    const auto& Map = S.Core->GetInterfaceMap();
    EXPECT_EQ(Map.size(), 3u);
    EXPECT_EQ(Map.count(2u << 16 | 5), 1u);
    EXPECT_EQ(Map.count(2u << 16), 0u);
    EXPECT_EQ(Log.With(u"Add IF Mapping: (Unit.IF.IFType) 10.Front A.PEERPORT -> 2.5.Card out").size(), 1u);
    EXPECT_EQ(Log.With(u"Add IF Mapping").size(), 3u);

    Hwinfo_ns::IHWInterface* CardOut = S.Card2->GetPortInterface(5);
    ASSERT_NE(CardOut, nullptr);
    EXPECT_EQ(S.Card2->MapInterfaceToParent(CardOut), S.Core->GetPortInterface(1));
    EXPECT_EQ(S.Card2->MapInterface(CardOut), S.Core->GetPortInterface(1));
    // A top-level unit's record is its own.
    Hwinfo_ns::IHWInterface* Direct = S.Core->GetPortInterface(3);
    EXPECT_EQ(S.Core->MapInterfaceToParent(Direct), Direct);
    EXPECT_EQ(S.Card2->GetPortName(5), u"Front A");
}

TEST_F(UnitWiring, ThePortManagerAnswersWithTheUnitsPortsAndWires) {
    TCoreSetting S;
    ASSERT_TRUE(S.Core->ConnectPort(3, S.Peer, 2, false));
    Hwinfo_ns::IUnitPortManager* Manager = S.Core;
    EXPECT_EQ(Manager->GetPortIFType(3), u"PEERPORT");
    EXPECT_EQ(Manager->GetPortIFType(99), u"$NONE");
    EXPECT_EQ(Manager->GetConnectedIFType(3), u"PEERLINK");
    EXPECT_EQ(Manager->GetConnectedIFType(2), u"$NONE");
    EXPECT_EQ(Manager->GetSubUnitPortManager(2), static_cast<Hwinfo_ns::IUnitPortManager*>(S.Card2));
    EXPECT_EQ(Manager->GetSubUnitPortManager(0), Manager);
    EXPECT_EQ(Manager->GetSubUnitPortManager(9), nullptr);
    EXPECT_EQ(Manager->GetDeviceUnit(), S.Peer->GetDeviceUnit());
    EXPECT_NE(Manager->GetDeviceUnit(), nullptr);
    EXPECT_EQ(S.Core->GetConnectedPortManager(3), static_cast<Hwinfo_ns::IUnitPortManager*>(S.Peer));
    EXPECT_EQ(Manager->ListInterfacesOfType(u"PEERPORT", 0, 0), 5);
}

// Records the rule questions; answers by the name.
class TRuleServices : public IUnitProjectServices {
public:
    bool CheckInterfaceRule(const UnicodeString& Name, IIOUnit* Unit, Hwinfo_ns::IUnitPortManager* Other,
                            uint32_t ID) override {
        Asked.push_back({Name, Unit, Other, ID});
        return Name != u"IFRULE_NA2_NF2_NOMIX_ONMIXER";
    }
    bool RemoveUnitLinks(IIOUnit* Unit) override {
        Released.push_back(Unit);
        return true;
    }
    struct TQuestion {
        UnicodeString Name;
        IIOUnit* Unit;
        Hwinfo_ns::IUnitPortManager* Other;
        uint32_t ID;
    };
    std::vector<TQuestion> Asked;
    std::vector<IIOUnit*> Released;
};

TEST_F(UnitWiring, RulesAndLinksGoToTheProjectAndAnUnknownRuleAnswersTrue) {
    TCoreSetting S;
    // The project's own services are set aside for the test and set again at its end.
    IUnitProjectServices* Previous = GetUnitProjectServices();
    SetUnitProjectServices(nullptr);
    EXPECT_TRUE(S.Core->CheckInterfaceRule(u"NO_SUCH_RULE", S.Peer, 3));
    EXPECT_TRUE(S.Core->CheckSpecialRule(u"NO_SUCH_RULE", S.Peer, 3));
    TRuleServices Services;
    SetUnitProjectServices(&Services);
    EXPECT_FALSE(S.Core->CheckSpecialRule(u"IFRULE_NA2_NF2_NOMIX_ONMIXER", S.Peer, 3));
    EXPECT_TRUE(S.Core->CheckInterfaceRule(u"OTHER", nullptr, 4));
    S.Peer->RemoveDeviceLinks();
    SetUnitProjectServices(Previous);
    ASSERT_EQ(Services.Asked.size(), 2u);
    EXPECT_EQ(Services.Asked[0].Unit, static_cast<IIOUnit*>(S.Core));
    EXPECT_EQ(Services.Asked[0].Other, static_cast<Hwinfo_ns::IUnitPortManager*>(S.Peer));
    EXPECT_EQ(Services.Asked[0].ID, 3u);
    EXPECT_EQ(Services.Released, (std::vector<IIOUnit*>{S.Peer}));
}

TEST_F(UnitWiring, AnInterfaceRuleAsksTheRealWiredUnits) {
    // The rule of the plain TFT port names the mount it is wired to: "TFTMOUNT7" gives "TFTUNIPORT7".
    TWiringDevice Device;
    TIOUnit* Tft = Device.Add(1, WTftType);
    TIOUnit* Mount = Device.Add(2, WTftMountType);
    EXPECT_EQ(Tft->GetPortIFType(1), u"TFTUNIPORT");
    ASSERT_TRUE(Tft->ConnectPort(1, Mount, 1, false));
    EXPECT_EQ(Tft->GetPortIFType(1), u"TFTUNIPORT7");
    EXPECT_EQ(Mount->GetConnectedIFType(1), u"TFTUNIPORT7");
    ASSERT_TRUE(Tft->DisconnectPort(1));
    EXPECT_EQ(Tft->GetPortIFType(1), u"TFTUNIPORT");
}

TEST_F(UnitWiring, ConnectedUnitsAreListedWithAnExclusionByPortNameAndOptionsByName) {
    TCoreSetting S;
    ASSERT_TRUE(S.Peer->ConnectPort(3, S.Core, 3, false));
    ASSERT_TRUE(S.Peer->ConnectPort(4, S.Peer2, 4, false));
    S.Core->SetLabel(u"Main");
    S.Peer2->SetLabel(u"P2");
    TObjectsList List;
    EXPECT_EQ(TIOUnit::ListConnectedUnits(S.Peer, List, nullptr), 2);
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ(List[0].tag, 3u);
    EXPECT_EQ(List[0].name, u"Main");
    EXPECT_EQ(List[0].id, WCoreType);
    EXPECT_EQ(List[1].tag, 4u);
    EXPECT_EQ(List[1].name, u"P2");
    EXPECT_EQ(List[1].id, WPeerType);
    TObjectsList Excluded;
    Excluded.push_back(TListObject(u"Peer 3"));
    TObjectsList Filtered;
    EXPECT_EQ(TIOUnit::ListConnectedUnits(S.Peer, Filtered, &Excluded), 1);
    EXPECT_EQ(Filtered[0].tag, 4u);
    EXPECT_EQ(TIOUnit::ListConnectedUnits(nullptr, Filtered, nullptr), 1);

    TObjectsList Options;
    Options.push_back(TListObject(u"kept"));
    EXPECT_EQ(TIOUnit::ListUnitPartOptions(S.Peer, nullptr, &Options), -1);
    EXPECT_EQ(TIOUnit::ListUnitPartOptions(nullptr, u"FEATURES", &Options), -1);
    EXPECT_EQ(Options.size(), 1u);
    EXPECT_EQ(TIOUnit::ListUnitPartOptions(S.Peer, u"FEATURES", &Options), 3);
    EXPECT_EQ(TIOUnit::ListUnitPartOptions(S.Peer, u"FEATURES", nullptr), 2);
}

TEST_F(UnitWiring, CompatiblePortsAndInterfacesAreCounted) {
    TCoreSetting S;
    EXPECT_EQ(S.Peer->FindCompatibleFreePort(TUnitItemAddr(10, 3)), 1);
    dynamic_cast<TIOUnitPortConnect*>(S.Peer->GetConnections()->Add(InvalidIndex))->SetConnection(1, 21, 4);
    EXPECT_EQ(S.Peer->FindCompatibleFreePort(TUnitItemAddr(10, 3)), 2);
    EXPECT_EQ(S.Peer->FindCompatibleFreePort(TUnitItemAddr(10, 99)), 0);
    EXPECT_EQ(S.Peer->FindCompatibleFreePort(TUnitItemAddr(99, 3)), 0);
    EXPECT_TRUE(S.Core->HasCompatibleInterface(3, WPeerType));
    EXPECT_TRUE(S.Core->HasCompatibleInterface(3, WPeerType, u"Peer 2"));
    EXPECT_FALSE(S.Core->HasCompatibleInterface(3, WPeerType, u"Peer mount"));
    EXPECT_FALSE(S.Core->HasCompatibleInterface(3, WCoreType));
    EXPECT_EQ(S.Peer->CountCompatibleInterfaces(S.Core->GetPortInterface(3)), 4);
    EXPECT_EQ(S.Peer->CountCompatibleInterfaces(S.Core->GetPortInterface(4)), 1);
}

TEST_F(UnitWiring, CyclicSubUnitListsStopWithoutEndlessRecursion) {
    // Two cores that name each other as sub-unit 2: the mapped port goes round.
    TWiringDevice Device;
    TIOUnit* A = Device.Add(1, WCoreType);
    TIOUnit* B = Device.Add(2, WCoreType);
    TIOUnit* Peer = Device.Add(3, WPeerType);
    A->SetComposition(2, 0, 2, 0);
    B->SetComposition(2, 0, 1, 0);
    A->AddSubUnitID(2);
    B->AddSubUnitID(1);
    // Sub-unit 2 of A is B, whose port 5 has no interface: refused, nothing stored.
    EXPECT_FALSE(A->ConnectPort(1, Peer, 1, false));
    EXPECT_TRUE(WiresOf(A).empty());
    EXPECT_TRUE(WiresOf(B).empty());
    EXPECT_TRUE(WiresOf(Peer).empty());
    // A record pointing at a missing unit or at the unit itself answers null.
    auto* Stray = dynamic_cast<TIOUnitPortConnect*>(Peer->GetConnections()->Add(InvalidIndex));
    Stray->SetConnection(2, 99, 1);
    auto* Self = dynamic_cast<TIOUnitPortConnect*>(Peer->GetConnections()->Add(InvalidIndex));
    Self->SetConnection(4, 3, 4);
    EXPECT_EQ(Peer->GetConnectedUnit(2), nullptr);
    EXPECT_EQ(Peer->GetConnectedIFType(2), u"$NONE");
    EXPECT_EQ(Peer->GetRemotePortName(4), u"");
    Peer->RemoveConnects();
    EXPECT_TRUE(WiresOf(Peer).empty());
}

} // namespace

} // namespace unitwiringtests
