// Tests of the unit composition: components built, kept and deleted with their wires, the user's wires made again,
// related parts found, created and removed, template units, the lookups by number and guards against cycles.
#include "WiringTestSupport.h"

#include "TestSupport/LogCapture.h"

namespace unitcompositiontests {

namespace {

using namespace wiringtest;

using UnitComposition = WiringTest;

TIOUnit* ComponentOf(TIOUnit* Package, uint32_t Number) {
    return TIOUnit::AsIOUnit(Package->GetComponentUnit(Number));
}

std::vector<uint32_t> IDsOf(TBVVector<uint32_t>* List) {
    std::vector<uint32_t> IDs;
    for (uint32_t Index = 0; Index < List->Size(); ++Index)
        IDs.push_back((*List)[Index]);
    return IDs;
}

TEST_F(UnitComposition, LookupsByNumberAndTheCompositionText) {
    TWiringDevice Device;
    TIOUnit* Unit = Device.Add(3, WCoreType);
    TIOUnit* Child = Device.Add(4, WCardType);
    TIOUnit* Component = Device.Add(9, WCompType);
    Child->SetComposition(1, 0, 3, 0);
    Component->SetComposition(0, 1, 0, 3);
    Unit->AddSubUnitID(4);
    Unit->AddSubUnitID(2);
    Unit->AddComponentID(9);
    Unit->SetLabel(u"L");
    EXPECT_EQ(Unit->GetCompositionText(), u"L: ChildID01=Unit004, ChildID02=err, CompID01=Unit009, ");
    EXPECT_EQ(Unit->GetSubUnit(0), static_cast<IIOUnit*>(Unit));
    EXPECT_EQ(Unit->GetSubUnit(1), static_cast<IIOUnit*>(Child));
    EXPECT_EQ(Unit->GetComponentUnit(1), static_cast<IIOUnit*>(Component));
    EXPECT_EQ(Unit->GetSubUnit(5), nullptr);
    EXPECT_EQ(Unit->GetComponentUnit(5), nullptr);
    EXPECT_EQ(Child->GetMetaUnit(), Unit);
    EXPECT_EQ(Component->GetPackageUnit(), Unit);
    EXPECT_EQ(Unit->GetPackageUnit(), nullptr);
}

TEST_F(UnitComposition, ComponentsAreBuiltWiredAndRebuiltKeepingTheUsersWires) {
    TWiringDevice Device;
    TIOUnit* Package = Device.Add(40, WPackageType, 3);
    TIOUnit* Peer = Device.Add(30, WPeerType);
    Package->SetMixerIDRaw(2);
    Package->InitComponents(Package->GetPartInfo());
    TIOUnit* A = ComponentOf(Package, 1);
    TIOUnit* B = ComponentOf(Package, 2);
    ASSERT_NE(A, nullptr);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(IDsOf(Package->GetComponents()), (std::vector<uint32_t>{A->GetID(), B->GetID()}));
    EXPECT_EQ(A->GetLabel(), u"CompA");
    EXPECT_EQ(A->GetPackageID(), 40);
    EXPECT_EQ(A->GetMixerID(), 2);
    // The A wire of each record: component 1 to the package's port 3, component 2 to component 1's port 2.
    EXPECT_EQ(WiresOf(A), (std::vector<TWire>{{1, 40, 3, 1, true}, {2, B->GetID(), 1, 2, true}}));
    EXPECT_EQ(WiresOf(Package), (std::vector<TWire>{{3, A->GetID(), 1, 3, true}}));

    // The user wires the peer to component 1; the mode drops component 2.
    ASSERT_TRUE(Peer->ConnectPort(4, A, 3, false));
    const uint32_t KeptID = A->GetID();
    const uint32_t GoneID = B->GetID();
    Package->SetModeBitsRaw(1);
    Package->InitComponents(Package->GetPartInfo());
    EXPECT_EQ(ComponentOf(Package, 1), A);
    EXPECT_EQ(A->GetID(), KeptID);
    EXPECT_EQ(ComponentOf(Package, 2), nullptr);
    EXPECT_EQ(Device.Unit(GoneID), nullptr);
    EXPECT_EQ(Device.Deleted, (std::vector<uint32_t>{GoneID}));
    EXPECT_EQ(IDsOf(Package->GetComponents()), (std::vector<uint32_t>{KeptID}));
    EXPECT_EQ(WiresOf(A), (std::vector<TWire>{{1, 40, 3, 1, true}, {3, 30, 4, 3, false}}));
    EXPECT_EQ(WiresOf(Peer), (std::vector<TWire>{{4, KeptID, 3, 4, false}}));
}

TEST_F(UnitComposition, AMissingComponentIdLeavesTheListAndSubUnitsGetTheirNumbers) {
    TWiringDevice Device;
    TIOUnit* Package = Device.Add(40, WPackageType, 1);
    Package->AddComponentID(77);
    Package->AddComponentID(40);
    Package->InitComponents(Package->GetPartInfo());
    ASSERT_EQ(Package->GetComponents()->Size(), 1u);
    EXPECT_NE((*Package->GetComponents())[0], 77u);

    TIOUnit* Core = Device.Add(10, WCoreType);
    Core->InitSubUnits(Core->GetPartInfo());
    TIOUnit* Card2 = TIOUnit::AsIOUnit(Core->GetSubUnit(2));
    ASSERT_NE(Card2, nullptr);
    EXPECT_EQ(Card2->GetMetaUnitID(), 10);
    EXPECT_EQ(Card2->GetChildId(), 2);
    EXPECT_EQ(Card2->GetLabel(), u"Card 2");
    EXPECT_EQ(Core->GetSubUnits()->Size(), 2u);
    // Built again: the same sub-units.
    const uint32_t Card2ID = Card2->GetID();
    Core->InitSubUnits(Core->GetPartInfo());
    EXPECT_EQ(Core->GetSubUnit(2), static_cast<IIOUnit*>(Device.Unit(Card2ID)));
    EXPECT_EQ(Core->GetSubUnits()->Size(), 2u);
    Core->RemoveUnitSubUnits();
    EXPECT_EQ(Core->GetSubUnits()->Size(), 0u);
    EXPECT_EQ(Device.Unit(Card2ID), nullptr);
    Package->RemoveComponentUnits();
    EXPECT_EQ(Package->GetComponents()->Size(), 0u);
    EXPECT_EQ(Device.GetIOUnitCount(), 2u);
}

TEST_F(UnitComposition, ATemplateUnitBuildsNothing) {
    TWiringDevice Device;
    TIOUnit* Package = Device.Add(0xFF10, WPackageType, 3);
    Package->InitComponents(Package->GetPartInfo());
    Package->InitSubUnits(Package->GetPartInfo());
    Package->InitRelatedParts(Package->GetPartInfo(), 0, 0);
    EXPECT_TRUE(Device.Created.empty());
    EXPECT_EQ(Device.GetIOUnitCount(), 1u);
}

TEST_F(UnitComposition, RelatedPartsAreCreatedOnceAndAnOptionKeepsTypeAndMode) {
    TWiringDevice Device;
    TIOUnit* Package = Device.Add(40, WPackageType, 3);
    // A satellite that is free: found, wired, but with Options bit 0 its mode stays.
    TIOUnit* Sat = Device.Add(50, WSatType, 5);
    Package->InitRelatedParts(Package->GetPartInfo(), 0, 0);
    ASSERT_EQ(Device.Created.size(), 1u);
    TIOUnit* Psu = Device.Unit(Device.Created[0]);
    ASSERT_NE(Psu, nullptr);
    EXPECT_EQ(Psu->GetTypeID(), WPsuType);
    EXPECT_EQ(Psu->GetLabel(), u"Psu");
    EXPECT_EQ(Package->GetConnectedUnit(4), static_cast<IIOUnit*>(Psu));
    EXPECT_EQ(Package->GetConnectedUnit(2), static_cast<IIOUnit*>(Sat));
    EXPECT_EQ(Sat->GetModeBits(), 5u);
    EXPECT_EQ(Sat->GetTypeID(), WSatType);
    // Run again: the related units in place are not touched.
    const std::vector<TWire> Before = WiresOf(Package);
    Package->InitRelatedParts(Package->GetPartInfo(), 0, 0);
    EXPECT_EQ(Device.Created.size(), 1u);
    EXPECT_EQ(WiresOf(Package), Before);

    // The mode without block 1 drops the satellite, once, and keeps the supply.
    Package->SetModeBitsRaw(1);
    Package->RemoveRelatedParts(WPackageType, 3);
    EXPECT_EQ(Device.Deleted, (std::vector<uint32_t>{50}));
    EXPECT_EQ(Device.Unit(Psu->GetID()), Psu);
}

TEST_F(UnitComposition, ManualWiresComeBackMappedAndDirectFollowingTheExchangeList) {
    TWiringDevice Device;
    TIOUnit* Core = Device.Add(10, WCoreType);
    Core->InitSubUnits(Core->GetPartInfo());
    TIOUnit* Card1 = TIOUnit::AsIOUnit(Core->GetSubUnit(1));
    TIOUnit* Card2 = TIOUnit::AsIOUnit(Core->GetSubUnit(2));
    ASSERT_NE(Card1, nullptr);
    ASSERT_NE(Card2, nullptr);
    TIOUnit* Peer = Device.Add(20, WPeerType);
    TIOUnit* Peer2 = Device.Add(21, WPeerType);
    // A wire through the core's mapped port 6 (card 1) and one straight to card 2.
    ASSERT_TRUE(Peer->ConnectPort(1, Core, 6, false));
    ASSERT_TRUE(Peer2->ConnectPort(2, Card2, 5, false));
    TManualWireMap Mapped;
    TManualWireMap Direct;
    EXPECT_EQ(Core->CollectManualConnections(Card1, Mapped, true), 1);
    EXPECT_EQ(Core->CollectManualConnections(Card1, Direct, false), 0);
    EXPECT_EQ(Core->CollectManualConnections(Card2, Direct, false), 1);
    EXPECT_EQ(Mapped.count(6), 1u);
    Card1->RemoveConnects();
    Card2->RemoveConnects();
    Core->RestoreManualConnections(Mapped, {});
    EXPECT_EQ(WiresOf(Card1), (std::vector<TWire>{{5, 20, 1, 6, false}}));
    Card1->RemoveConnects();
    // The exchange list moves the direct wire of old number 2 to number 1; the first entry is taken.
    Core->GetExchangeConnections() = {{2, 1}, {2, 2}};
    Core->RestoreManualConnections({}, Direct);
    EXPECT_EQ(WiresOf(Peer2), (std::vector<TWire>{{2, Card1->GetID(), 5, 2, false}}));
    EXPECT_TRUE(WiresOf(Card2).empty());
    ASSERT_EQ(Core->GetExchangeConnections().size(), 1u);
    EXPECT_EQ(Core->GetExchangeConnections()[0].NewNumber, 2);
}

TEST_F(UnitComposition, CyclicCompositionStopsWithALogLine) {
    vaqtest::TLogCapture Log(0x2004);
    TWiringDevice Device;
    TIOUnit* Card = Device.Add(5, WCardType);
    // Sub-unit lists that name the unit itself, each other and missing ids.
    Card->AddSubUnitID(5);
    Card->AddSubUnitID(6);
    Card->AddComponentID(99);
    TIOUnit* Other = Device.Add(6, WCardType);
    Other->SetComposition(1, 0, 5, 0);
    Other->AddSubUnitID(5);
    EXPECT_EQ(Card->GetSubUnit(1), static_cast<IIOUnit*>(Other));
    EXPECT_EQ(Other->GetSubUnit(1), nullptr);
    Card->SetLabel(u"C");
    EXPECT_EQ(Card->GetCompositionText(), u"C: ChildID00=Unit005, ChildID01=Unit006, CompID99=err, ");
    Card->InitSubUnits(Card->GetPartInfo());
    Card->InitComponents(Card->GetPartInfo());
    EXPECT_TRUE(Device.Created.empty());
    Card->RemoveUnitSubUnits();
    EXPECT_NE(Device.Unit(5), nullptr);
}

} // namespace

} // namespace unitcompositiontests
