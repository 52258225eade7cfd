// Tests of a device's port operations over the program's own I/O units: whether a unit can be wired to a part, the
// lists of a unit's interfaces and of the units compatible with a port or a part, the unit count, and what the units
// answer their device.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace deviceporttests {

namespace {

using namespace devicetest;

constexpr uint32_t HubType = 6101;
constexpr uint32_t CardType = 6102;
constexpr uint32_t PackageType = 6103;
constexpr uint32_t CompType = 6104;
constexpr uint32_t SlotType = 6105;
constexpr uint32_t MountType = 6106;

// Hub ports fit card links, the hub's mount port fits a mount link (both carry the resource MOUNT);
// the package's port 4 stands for port 1 of its component 1; a slot's port takes the rule of the
// type "0XXXMODULEPORT", which asks the project's rule when a unit is at the other end.
const char* const PortMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>ports.xml</include></HARDWARE>";
const char* const PortParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PHub" Value="6101"/>
    <DEFINE type="PartType" Name="PCard" Value="6102"/>
    <DEFINE type="PartType" Name="PPackage" Value="6103"/>
    <DEFINE type="PartType" Name="PComp" Value="6104"/>
    <DEFINE type="PartType" Name="PSlot" Value="6105"/>
    <DEFINE type="PartType" Name="PMount" Value="6106"/>
    <DEFINE type="resource" Name="MOUNT" Value="101"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="HUBPORT" terms="CARDLINK"/>
    <RELATION key="MOUNTPORT" terms="MOUNTLINK"/>
    <RELATION key="0XXXMODULEPORT" terms="CARDLINK"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$PHub" name="Port Hub" defaultlabel="Hub">
      <PARTMODE ID="0" NAME="Hub" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Hub A" Type="HUBPORT"/>
        <INTERFACE PortID="2" Name="Hub B" Type="HUBPORT"/>
        <INTERFACE PortID="3" Name="Hub Mount" Type="MOUNTPORT"><RESOURCE Name="MOUNT"/></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PCard" name="Port Card" defaultlabel="Card">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Card Link" Type="CARDLINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PPackage" name="Port Package" defaultlabel="Pkg">
      <PARTMODE ID="0" NAME="Pkg" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="4" Name="Pkg Link" Type="HUBPORT" MapPortID="1.1"/>
        <COMPONENT type="$PComp" ID="1" Label="CompA"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PComp" name="Port Component" defaultlabel="Comp">
      <PARTMODE ID="0" NAME="Comp" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Comp Link" Type="HUBPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PSlot" name="Port Slot" defaultlabel="Slot">
      <PARTMODE ID="0" NAME="Slot" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Slot" Type="0XXXMODULEPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PMount" name="Port Mount" defaultlabel="Mount">
      <PARTMODE ID="0" NAME="Mount" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Mount Link" Type="MOUNTLINK"><RESOURCE Name="MOUNT"/></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// The project's rules: every question asks the device for a constant, which looks for the ROUTER.
class TConstAskingRules : public IUnitProjectServices {
public:
    bool CheckInterfaceRule(const UnicodeString&, IIOUnit*, Hwinfo_ns::IUnitPortManager*, uint32_t) override {
        ++Asked;
        if (Device != nullptr)
            Device->GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0);
        return true;
    }
    bool RemoveUnitLinks(IIOUnit*) override { return false; }
    TBaseDevice* Device = nullptr;
    int Asked = 0;
};

class DevicePorts : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The device's units are the program's own I/O units here.
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", PortMaster}, {"ports.xml", PortParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        Device = AddDevice();
    }
    void TearDown() override {
        SetUnitProjectServices(nullptr);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TIOUnit* Add(uint32_t Type, uint32_t ID, const char16_t* Label) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr)
            Unit->SetLabel(Label);
        return Unit;
    }
    // A unit of the package with the number, as component or child.
    TIOUnit* AddMember(uint32_t Type, uint32_t ID, uint16_t Package, uint16_t Number, bool AsComponent) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, AsComponent ? &Number : nullptr,
                                                      AsComponent ? nullptr : &Number, &Package));
    }
    static std::vector<std::pair<uint32_t, bool>> Ports(const std::vector<TBaseDevice::TUnitPortInterface>& List) {
        std::vector<std::pair<uint32_t, bool>> Out;
        for (const auto& Entry : List)
            Out.emplace_back(Entry.InterfaceID, Entry.Connection != nullptr);
        return Out;
    }
    static std::vector<std::string> Texts(const TObjectsList& List) {
        std::vector<std::string> Out;
        for (const TListObject& Entry : List)
            Out.push_back(Platform::Utf16ToUtf8(Entry.name) + "@" + std::to_string(Entry.id >> 16) + ":" +
                          std::to_string(Entry.id & 0xFFFF) + (Entry.tag == Entry.id ? "" : " tag differs"));
        return Out;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
};

// ---- what the units answer their device

TEST_F(DevicePorts, UnitsTakeTheirPartAndAnUnknownPartIsRefused) {
    TIOUnit* Hub = Add(HubType, 0, u"Hub");
    ASSERT_NE(Hub, nullptr);
    EXPECT_EQ(Hub->GetTypeID(), HubType);
    EXPECT_EQ(Hub->GetModeBits(), 1u);
    // The same part again changes nothing.
    EXPECT_FALSE(Hub->SetUnitType(HubType, 0, 0));
    // A part the database lacks: the device deletes the unit again.
    EXPECT_EQ(Device->InsertIOUnit(4242, 0, 0, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Device->GetIOUnits()->Size(), 1u);
    TIOUnit* Template = Add(CardType, 0xFF00, u"Template");
    ASSERT_NE(Template, nullptr);
    EXPECT_TRUE(Template->IsReservedNumber());
    EXPECT_FALSE(Hub->IsReservedNumber());
}

TEST_F(DevicePorts, PackageMembersAreMountedCountedAndKeptByDelUnits) {
    TIOUnit* Package = Add(PackageType, 5, u"Pkg");
    TIOUnit* Comp = AddMember(CompType, 6, 5, 1, true);
    TIOUnit* Child = AddMember(CompType, 7, 5, 2, false);
    Add(CardType, 8, u"Card");
    ASSERT_NE(Comp, nullptr);
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Comp->GetPackageID(), 5);
    EXPECT_EQ(Comp->GetComponentID(), 1);
    EXPECT_EQ(Child->GetChildId(), 2);
    EXPECT_EQ(Package->GetComponents()->Size(), 1u);
    EXPECT_EQ(Package->GetSubUnits()->Size(), 1u);
    EXPECT_TRUE(Comp->IsMountedUnit());
    EXPECT_FALSE(Package->IsMountedUnit());
    // The device counts what its units count: a unit with a child number counts nothing.
    EXPECT_EQ(Device->CountUnits(), 3u);
    Device->DelUnits();
    std::vector<uint32_t> Left;
    for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index)
        Left.push_back(Device->GetIOUnitAt(Index)->GetUnitBlockID());
    EXPECT_EQ(Left, (std::vector<uint32_t>{6, 7}));
}

// ---- connectability

TEST_F(DevicePorts, AUnitIsConnectableWhileAFreePortFitsThePart) {
    TIOUnit* Hub = Add(HubType, 1, u"Hub");
    TIOUnit* CardA = Add(CardType, 2, u"CardA");
    TIOUnit* CardB = Add(CardType, 3, u"CardB");
    TIOUnit* Template = Add(HubType, 0xFF01, u"Template");
    struct TCase {
        IIOUnit* Unit;
        uint32_t Part;
        bool Expected;
    } Cases[] = {
        {Hub, CardType, true},  {Hub, MountType, true},     {Hub, HubType, false},       {Hub, 4242, false},
        {CardA, HubType, true}, {nullptr, CardType, false}, {Template, CardType, false},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Device->IsConnectableToType(Case.Unit, Case.Part, 1, u"", nullptr), Case.Expected) << Case.Part;
    EXPECT_TRUE(Device->IsConnectableToPart(Hub, CardA, u"", nullptr));
    EXPECT_FALSE(Device->IsConnectableToPart(Hub, nullptr, u"", nullptr));

    // Wired ports are skipped: with both hub ports taken only the mount port is left.
    ASSERT_TRUE(Hub->ConnectPort(1, CardA, 1, false));
    EXPECT_TRUE(Device->IsConnectableToType(Hub, CardType, 1, u"", nullptr));
    ASSERT_TRUE(Hub->ConnectPort(2, CardB, 1, false));
    EXPECT_FALSE(Device->IsConnectableToType(Hub, CardType, 1, u"", nullptr));
    EXPECT_TRUE(Device->IsConnectableToType(Hub, MountType, 1, u"", nullptr));
    // A filter by interface type applies to both sides.
    EXPECT_FALSE(Device->IsConnectableToType(Hub, MountType, 1, u"HUB*", nullptr));
}

TEST_F(DevicePorts, AComponentWhosePackagePortIsWiredIsNotConnectable) {
    TIOUnit* Package = Add(PackageType, 5, u"Pkg");
    TIOUnit* Comp = AddMember(CompType, 6, 5, 1, true);
    TIOUnit* Card = Add(CardType, 7, u"Card");
    ASSERT_NE(Comp, nullptr);
    EXPECT_TRUE(Device->IsConnectableToType(Comp, CardType, 1, u"", nullptr));
    ASSERT_TRUE(Package->ConnectPort(4, Card, 1, false));
    EXPECT_FALSE(Device->IsConnectableToType(Comp, CardType, 1, u"", nullptr));
}

// ---- a unit's interfaces

TEST_F(DevicePorts, PortListsSelectByModeNameAndResource) {
    TIOUnit* Hub = Add(HubType, 1, u"Hub");
    TIOUnit* Card = Add(CardType, 2, u"Card");
    ASSERT_TRUE(Hub->ConnectPort(1, Card, 1, false));
    using TPorts = std::vector<std::pair<uint32_t, bool>>;
    struct TCase {
        uint32_t Mode;
        const char16_t* Filter;
        const char16_t* Kind;
        TPorts Expected;
    } Cases[] = {
        {0, u"", u"", {{1, false}, {2, false}, {3, false}}},
        {TBaseDevice::PortsUsed, u"", u"", {{1, true}}},
        {TBaseDevice::PortsFree, u"", u"", {{2, false}, {3, false}}},
        {TBaseDevice::PortsUsed | TBaseDevice::PortsFree, u"", u"", {{1, true}, {2, false}, {3, false}}},
        {0, u"Hub B", u"", {{2, false}}},
        {0, u"Hub", u"", {}},
        {0, u"", u"RESOURCE.MOUNT", {{3, false}}},
        {TBaseDevice::PortsUsed, u"", u"RESOURCE.MOUNT", {}},
    };
    for (const TCase& Case : Cases) {
        std::vector<TBaseDevice::TUnitPortInterface> List;
        EXPECT_EQ(Device->ListUnitPortInterfaces(Hub, Case.Mode, Case.Filter, Case.Kind, &List), Case.Expected.size());
        EXPECT_EQ(Ports(List), Case.Expected) << Case.Mode << " " << Platform::Utf16ToUtf8(Case.Filter);
    }
    std::vector<TBaseDevice::TUnitPortInterface> Used;
    EXPECT_EQ(Device->ListUsedUnitPortInterfaces(Hub, u"", u"", &Used), 1u);
    EXPECT_EQ(Device->ListUnitPortInterfaces(nullptr, 0, u"", u"", nullptr), 0u);
}

// ---- compatible units

TEST_F(DevicePorts, CompatibleUnitsOfAPortAreTheFreeFittingPortsOfOtherUnits) {
    TIOUnit* HubA = Add(HubType, 1, u"HubA");
    Add(HubType, 2, u"HubB");
    TIOUnit* Card = Add(CardType, 3, u"Card");
    TIOUnit* Other = Add(CardType, 4, u"Other");
    Add(HubType, 0xFF02, u"Template");
    ASSERT_TRUE(HubA->ConnectPort(1, Other, 1, false));

    TObjectsList List;
    List.push_back(TListObject(u"stale"));
    EXPECT_EQ(Device->ListCompatibleUnitsOfPort(3u << 16 | 1, List, true, false), 3);
    EXPECT_EQ(Texts(List), (std::vector<std::string>{"HubA.Hub B@1:2", "HubB.Hub A@2:1", "HubB.Hub B@2:2"}));
    EXPECT_EQ(List[0].GetEditObject(), static_cast<IVAQEditObject*>(HubA));

    // The port check's error passes through, and the list stays empty.
    EXPECT_EQ(Device->ListCompatibleUnitsOfPort(4u << 16 | 1, List, true, false), TIOUnit::PortWiredError);
    EXPECT_TRUE(List.empty());
    // Without the check a wired port still lists.
    EXPECT_EQ(Device->ListCompatibleUnitsOfPort(4u << 16 | 1, List, false, false), 3);
    // Keys of unknown units and ports list nothing.
    for (uint32_t Key : {99u << 16 | 1, 3u << 16 | 9, 0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(Device->ListCompatibleUnitsOfPort(Key, List, true, true), 0) << Key;
        EXPECT_TRUE(List.empty());
    }
    // The wiring's form of the same question.
    std::vector<TCompatibleUnitPort> Ports;
    static_cast<IBaseDevice*>(Device)->ListCompatibleUnits(1, Card, Ports, false);
    ASSERT_EQ(Ports.size(), 3u);
    EXPECT_EQ(Ports[0].Unit, static_cast<IIOUnit*>(HubA));
    EXPECT_EQ(Ports[0].Port, 2);
}

TEST_F(DevicePorts, CompatibleUnitsOfAPartKindAreThoseItsBaseInterfacesAccept) {
    Add(HubType, 1, u"HubA");
    TIOUnit* HubB = Add(HubType, 2, u"HubB");
    TIOUnit* Mount = Add(MountType, 3, u"Mount");
    TObjectsList List;
    EXPECT_EQ(Device->ListCompatibleUnits(MountType, u"mount", nullptr, List), 2u);
    EXPECT_EQ(Texts(List), (std::vector<std::string>{"HubA.Hub Mount@1:3", "HubB.Hub Mount@2:3"}));
    List.Clear();
    EXPECT_EQ(Device->ListCompatibleUnits(MountType, u"mount", HubB, List), 1u);
    // A wired mount port is not free any more.
    List.Clear();
    ASSERT_TRUE(HubB->ConnectPort(3, Mount, 1, false));
    EXPECT_EQ(Device->ListCompatibleUnits(MountType, u"MOUNT", nullptr, List), 1u);
    for (const char16_t* Kind : {u"", u"NOSUCHKIND"}) {
        List.Clear();
        EXPECT_EQ(Device->ListCompatibleUnits(MountType, Kind, nullptr, List), 0u);
        EXPECT_TRUE(List.empty());
    }
    EXPECT_EQ(Device->ListCompatibleUnits(4242, u"MOUNT", nullptr, List), 0u);
}

TEST_F(DevicePorts, ARuleThatAsksForTheRouterDuringTheWalkTakesNoLockAgain) {
    TConstAskingRules Rules;
    Rules.Device = Device;
    SetUnitProjectServices(&Rules);
    TIOUnit* Card = Add(CardType, 1, u"Card");
    Add(SlotType, 2, u"Slot");
    TObjectsList List;
    // The own part's unit at the other end makes the slot's rule ask the project's rule.
    EXPECT_NO_THROW(EXPECT_EQ(Device->ListCompatibleUnits(1, Card, List, true), 1u));
    EXPECT_GT(Rules.Asked, 0);
}

} // namespace

} // namespace deviceporttests
