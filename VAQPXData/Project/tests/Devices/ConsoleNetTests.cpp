// Tests of a device's console nets: the list that follows the console units, the nets' names and mixers, the units
// mounted on a console, removal with the mounted units, adding a console, the lazy build and the stream.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

namespace consolenettests {

namespace {

using namespace consnettest;

class ConsoleNets : public ConsoleNetTest {
protected:
    // Console 1 with, on its mount ports 2-5: panel 10 (category 1) carrying 20 (1) carrying 30 (14); panel 11 (2)
    // carrying 14 (category 3, never a console part); panel 12 (7); panel 13 (14) carrying package 40 (1), whose
    // component 41 hangs on the package and whose component 42 hangs on panel 13.
    void BuildConsole(const std::string& SubParts = "6307") {
        Load(ConsNetHardware(ConsNetRouterDefines({}), true, SubParts));
        TIOUnit* Console = Add(ConsoleType, 1);
        TIOUnit* P10 = Add(Panel1Type, 10);
        TIOUnit* P11 = Add(Panel2Type, 11);
        TIOUnit* P12 = Add(Panel7Type, 12);
        TIOUnit* P13 = Add(Panel14Type, 13);
        TIOUnit* P14 = Add(OtherType, 14);
        TIOUnit* P20 = Add(Panel1Type, 20);
        TIOUnit* P30 = Add(Panel14Type, 30);
        TIOUnit* Package = Add(PackageType, 40);
        const uint16_t PackageID = 40;
        uint16_t First = 1;
        uint16_t Second = 2;
        TIOUnit* Sub = TIOUnit::AsIOUnit(Device->InsertIOUnit(SubPartType, 41, 0, 0, &First, nullptr, &PackageID));
        TIOUnit* Member = TIOUnit::AsIOUnit(Device->InsertIOUnit(Panel1Type, 42, 0, 0, &Second, nullptr, &PackageID));
        ASSERT_NE(Sub, nullptr);
        ASSERT_NE(Member, nullptr);
        ASSERT_EQ(Sub->GetPackageID(), 40u);
        Mount(Console, 2, P10);
        Mount(Console, 3, P11);
        Mount(Console, 4, P12);
        Mount(Console, 5, P13);
        Mount(P10, 2, P20);
        Mount(P20, 2, P30);
        Mount(P11, 2, P14);
        Mount(P13, 2, Package);
        Mount(Package, 2, Sub);
        Mount(P13, 3, Member);
    }
    IConsoleNet* NetOf(uint32_t UnitID) {
        Nets().EnsureBuilt();
        return Nets().FindNetOfUnit(Device->GetIOUnit(UnitID));
    }
};

TEST_F(ConsoleNets, NetsFollowTheConsoleUnitsInContainerOrderOnTheFirstWalk) {
    Load();
    TIOUnit* Four = Add(ConsoleType, 4);
    Add(Panel1Type, 5);
    TIOUnit* Nine = Add(ConsoleType, 9, u"Desk");
    Add(ConsoleType, 2);
    Four->SetMixerID(3);
    // As on a device read from a file: the units are there, their nets not yet.
    Nets().DeleteAll();

    // The const walk does not build; the first walk builds under the vector's own locks (no recursion thrown).
    EXPECT_EQ(Nets().GetCBegin(), Nets().GetCEnd());
    EXPECT_FALSE(Nets().IsBuilt());
    EXPECT_NO_THROW(Nets().GetBegin());
    EXPECT_TRUE(Nets().IsBuilt());
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 9, 2}));

    auto* FourNet = dynamic_cast<TConsoleNet*>(Nets().FindNetOfUnit(Four));
    auto* NineNet = dynamic_cast<TConsoleNet*>(Nets().FindNetOfUnit(Nine));
    ASSERT_NE(FourNet, nullptr);
    ASSERT_NE(NineNet, nullptr);
    EXPECT_EQ(FourNet->GetMixerID(), 3u);
    EXPECT_EQ(NineNet->GetMixerID(), 255u);
    EXPECT_EQ(FourNet->GetLabel(), u"Part6301-1");
    EXPECT_EQ(FourNet->GetDisplayName(), u"Part6301-1");
    EXPECT_EQ(NineNet->GetLabel(), u"Desk");
    EXPECT_EQ(NineNet->GetTypeTag(), u"Console");
    EXPECT_TRUE(NineNet->SetLabel(u"Main"));
    EXPECT_EQ(Nine->GetLabel(), u"Main");
    EXPECT_EQ(NineNet->GetLabel(), u"Main");

    // The mixer number follows SetMixerID and SetUnitMixer, as the property "MixerID" of 8 bits.
    EXPECT_TRUE(NineNet->SetMixerID(2));
    EXPECT_EQ(NineNet->GetMixerID(), 2u);
    EXPECT_TRUE(NineNet->HasProperty(u"MixerID"));
    Nets().SetUnitMixer(Nine, 7);
    EXPECT_EQ(NineNet->GetMixerID(), 7u);
    Nets().SetUnitMixer(Device->GetIOUnit(5), 1);
    EXPECT_EQ(Nets().Size(), 3u);

    // Units and mixers ask the device for their consoles.
    EXPECT_EQ(Four->GetConsoleNet(), FourNet);
    EXPECT_EQ(Device->GetIOUnit(5)->GetConsoleNet(), nullptr);
    EXPECT_EQ(Device->CountMixerConsoles(255), 1u);
    EXPECT_EQ(Device->CountMixerConsoles(7), 1u);
    EXPECT_EQ(Device->GetMixerConsole(7, 0), NineNet);
    EXPECT_EQ(Device->GetMixerConsole(7, 1), nullptr);

    // A net whose unit went keeps no reference: no name of the unit, no label change.
    ASSERT_TRUE(Device->DeleteIOUnit(9));
    EXPECT_EQ(NineNet->GetConsoleUnit(), nullptr);
    EXPECT_EQ(NineNet->GetLabel(), u"Console 9");
    EXPECT_FALSE(NineNet->SetLabel(u"Gone"));
}

TEST_F(ConsoleNets, ACategoryChangeAddsOrRemovesTheNet) {
    Load();
    TIOUnit* Console = Add(ConsoleType, 4);
    TIOUnit* Panel = Add(Panel1Type, 7);
    Nets().EnsureBuilt();
    struct TCase {
        IIOUnit* Unit;
        int32_t New;
        int32_t Old;
        std::vector<uint32_t> Nets;
    };
    const TCase Cases[] = {
        {Console, 5, 5, {4}}, {Panel, 2, 1, {4}}, {Console, 1, 5, {}},
        {Panel, 5, 1, {7}},   {Panel, 5, 1, {7}}, {nullptr, 5, 1, {7}},
    };
    for (const TCase& Case : Cases) {
        Nets().UnitCategoryChanged(Case.Unit, Case.New, Case.Old);
        EXPECT_EQ(NetIDs(), Case.Nets) << Case.New << " <- " << Case.Old;
    }
}

TEST_F(ConsoleNets, MountedUnitsAreCollectedByCategoryAndDepth) {
    BuildConsole();
    IConsoleNet* Net = NetOf(1);
    ASSERT_NE(Net, nullptr);
    IIOUnit* Console = Device->GetIOUnit(1);

    TObjectsList Plain;
    EXPECT_EQ(Net->CollectMountedUnits(Console, Plain, false), 6u);
    EXPECT_EQ(IDsOf(Plain), (std::vector<uint32_t>{10, 20, 30, 11, 13, 40}));
    EXPECT_EQ(Plain[0].GetObject<IPXObject>(), Device->GetIOUnit(10)->GetUnitPXObject());

    // With the flag: category 7, the configurable component of the unit walked, and a component mounted elsewhere.
    TObjectsList All;
    EXPECT_EQ(Net->CollectMountedUnits(Console, All, true), 9u);
    EXPECT_EQ(IDsOf(All), (std::vector<uint32_t>{10, 20, 30, 11, 12, 13, 40, 41, 42}));

    // The units of the console find it; a unit mounted nowhere has none.
    EXPECT_EQ(Device->GetIOUnit(42)->GetConsoleNet(), Net);
    EXPECT_EQ(Device->GetIOUnit(14)->GetConsoleNet(), nullptr);
    EXPECT_EQ(Net->CollectMountedUnits(nullptr, All, true), 0u);
}

TEST_F(ConsoleNets, AComponentWhosePartIsNotConfigurableStaysOut) {
    BuildConsole("6399");
    TObjectsList All;
    EXPECT_EQ(NetOf(1)->CollectMountedUnits(Device->GetIOUnit(1), All, true), 8u);
    EXPECT_EQ(IDsOf(All), (std::vector<uint32_t>{10, 20, 30, 11, 12, 13, 40, 42}));
}

TEST_F(ConsoleNets, ARingOfMountsAndAWireToAMissingUnitEndTheWalk) {
    Load();
    TIOUnit* Console = Add(ConsoleType, 1);
    TIOUnit* A = Add(Panel1Type, 10);
    TIOUnit* B = Add(Panel2Type, 11);
    Mount(Console, 2, A);
    Mount(A, 2, B);
    ASSERT_TRUE(B->ConnectPort(3, A, 3, false));
    IConsoleNet* Net = NetOf(1);
    ASSERT_NE(Net, nullptr);
    TObjectsList List;
    EXPECT_EQ(Net->CollectMountedUnits(Console, List, true), 2u);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10, 11}));

    for (uint16_t Port : {2, 3}) {
        IIOUnitPortConnect* Wire = A->GetPortConnectionDirect(Port);
        ASSERT_NE(Wire, nullptr);
        Wire->SetConnection(Port, 999, 1);
    }
    List.Clear();
    EXPECT_EQ(Net->CollectMountedUnits(Console, List, true), 1u);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10}));
}

TEST_F(ConsoleNets, RemovingAConsoleDeletesItsMountedUnitsAndTheNet) {
    BuildConsole();
    ASSERT_NE(NetOf(1), nullptr);
    // A unit that is no console changes nothing.
    Nets().RemoveNetWithMountedUnits(Device->GetIOUnit(10));
    Nets().RemoveNetWithMountedUnits(nullptr);
    ASSERT_NE(Device->GetIOUnit(10), nullptr);

    Nets().RemoveNetWithMountedUnits(Device->GetIOUnit(1));
    for (uint32_t Gone : {10, 20, 30, 11, 13, 40})
        EXPECT_EQ(Device->GetIOUnit(Gone), nullptr) << Gone;
    for (uint32_t Kept : {1, 12, 14})
        EXPECT_NE(Device->GetIOUnit(Kept), nullptr) << Kept;
    EXPECT_TRUE(NetIDs().empty());
}

TEST_F(ConsoleNets, AddingAConsoleInsertsTheDummyUnitOnlyWhenTheDatabaseNamesIt) {
    Load();
    IBlockObject* Added = Nets().Add(InvalidIndex);
    ASSERT_NE(Added, nullptr);
    auto* Net = dynamic_cast<TConsoleNet*>(Added);
    ASSERT_NE(Net, nullptr);
    ASSERT_NE(Net->GetConsoleUnit(), nullptr);
    EXPECT_EQ(Net->GetConsoleUnit()->GetPartNumber(), DummyType);
    EXPECT_EQ(Net->GetID(), Net->GetConsoleUnit()->GetUnitBlockID());
    EXPECT_EQ(Nets().Size(), 1u);
}

TEST_F(ConsoleNets, TheSampleDefinitionsNameTheConsoleDummy) {
    Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    Device = AddDevice();
    auto* Net = dynamic_cast<TConsoleNet*>(Nets().Add(InvalidIndex));
    ASSERT_NE(Net, nullptr);
    ASSERT_NE(Net->GetConsoleUnit(), nullptr);
    EXPECT_EQ(UnitPartCategory(Net->GetConsoleUnit()), TConsoleNet::ConsoleCategory);
    EXPECT_EQ(Net->GetLabel(), Net->GetConsoleUnit()->GetUnitName().empty()
                                   ? Platform::Format(u"Console %d", static_cast<int32_t>(Net->GetID()))
                                   : Net->GetConsoleUnit()->GetUnitName());
}

TEST_F(ConsoleNets, TheSampleIOCardsAreNoConsoles) {
    Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    Device = AddDevice();
    // The sample's microphone, line, AES and DSP cards.
    uint32_t ID = 1;
    for (const uint32_t Type : {401u, 402u, 403u, 404u}) {
        TIOUnit* Card = Add(Type, ID++);
        ASSERT_NE(Card, nullptr) << Type;
        EXPECT_NE(UnitPartCategory(Card), TConsoleNet::ConsoleCategory) << Type;
    }
    Nets().EnsureBuilt();
    EXPECT_TRUE(NetIDs().empty());
}

TEST_F(ConsoleNets, WithoutTheDummyPartNoConsoleIsAdded) {
    Load(ConsNetHardware(ConsNetRouterDefines({}), false));
    EXPECT_EQ(Nets().Add(InvalidIndex), nullptr);
    EXPECT_EQ(Device->CountUnits(), 0u);
    EXPECT_EQ(Nets().Size(), 0u);
}

TEST_F(ConsoleNets, StoredNetsBindToTheirUnitsAndValuesOnlyStreamsNone) {
    Load();
    Add(ConsoleType, 4);
    Add(ConsoleType, 9);
    Nets().EnsureBuilt();
    const std::vector<uint8_t> Full = WriteObject<TBinaryFilter32>(Nets());
    const std::vector<uint8_t> Values = WriteObject<TBinaryFilter32>(Nets(), TConsoleNets::ValuesOnlyFlag);
    EXPECT_LT(Values.size(), Full.size());

    // Read back, the nets know their ids only: on first use they take their units; building binds them instead of
    // adding a second net per unit.
    ASSERT_LT(ReadObject<TBinaryFilter32>(Nets(), Full), bfrFirstError);
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 9}));
    EXPECT_EQ(dynamic_cast<TConsoleNet*>(Nets().GetByIndex(0))->GetConsoleUnit(), Device->GetIOUnit(4));
    Nets().BuildNets(nullptr);
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 9}));
    EXPECT_EQ(dynamic_cast<TConsoleNet*>(Nets().GetByIndex(1))->GetConsoleUnit(), Device->GetIOUnit(9));
    // Built again, the bound nets are found: nothing is added.
    Nets().BuildNets(nullptr);
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 9}));

    // The values-only image holds no nets.
    ASSERT_LT(ReadObject<TBinaryFilter32>(Nets(), Values), bfrFirstError);
    EXPECT_TRUE(NetIDs().empty());
}

TEST_F(ConsoleNets, StoredNetsWithoutOrWithTwiceTheUnitIdStayUnbound) {
    Load();
    Add(ConsoleType, 4);
    Nets().DeleteAll();
    for (uint32_t ID : {4u, 4u, 77u}) {
        IBlockObject* Stored = Nets().InsertElem(InvalidIndex, new TConsoleNet(&Nets()), false);
        Stored->SetID(ID, sidQuiet);
    }
    Nets().BuildNets(nullptr);
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 4, 77}));
    EXPECT_EQ(NetOf(4), dynamic_cast<IConsoleNet*>(Nets().GetByIndex(0)));
    EXPECT_EQ(dynamic_cast<TConsoleNet*>(Nets().GetByIndex(2))->GetLabel(), u"Console 77");
}

TEST_F(ConsoleNets, ARenumberedConsoleUnitKeepsItsNetUnderTheNewId) {
    Load();
    TIOUnit* Console = Add(ConsoleType, 4);
    Nets().EnsureBuilt();
    IConsoleNet* Net = NetOf(4);
    ASSERT_NE(Net, nullptr);
    Console->SetID(8, sidNotify);
    EXPECT_TRUE(Nets().ChangeNetID(4, 8));
    EXPECT_FALSE(Nets().ChangeNetID(4, 8));
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{8}));
    EXPECT_EQ(Net->GetConsoleUnit(), Console);
}

} // namespace

} // namespace consolenettests
