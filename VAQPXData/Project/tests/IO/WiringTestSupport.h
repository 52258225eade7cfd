// The setting of the wiring, composition and network tests: hardware with mapped core ports, a package with components
// and their wires, related parts and coupled ports; a device over the device interface that creates, deletes and lists
// units; mixers that record the mount notice; and the project services that record rule questions.
#pragma once

#include "IOTestSupport.h"

#include "VAQPXData/IO/IOUnitNwCalc.h"

#include <unordered_map>

namespace wiringtest {

using namespace iotest;

inline constexpr uint32_t WCoreType = 5101;
inline constexpr uint32_t WCardType = 5102;
inline constexpr uint32_t WPackageType = 5103;
inline constexpr uint32_t WCompType = 5104;
inline constexpr uint32_t WPsuType = 5105;
inline constexpr uint32_t WPeerType = 5106;
inline constexpr uint32_t WNodeType = 5107;
inline constexpr uint32_t WSatType = 5108;
inline constexpr uint32_t WTftType = 5109;
inline constexpr uint32_t WTftMountType = 5110;

inline const char* const WiringMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>wiring.xml</include></HARDWARE>";

// Resource names are given without their "RESOURCE." namespace, which the import puts before them.
// The core maps port 1 to sub-unit 2's port 5, port 6 to sub-unit 1's port 5, and port 2 with
// "2.0" (no mapping). Peers couple port 1 to ports 2 and 3. The package has component 1 in block 0
// and component 2 in block 1. The node's ports 1-4 carry "RESOURCE.CONTROLLER_CONNECT", port 5 not.
inline const char* const WiringParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="WCore" Value="5101"/>
    <DEFINE type="PartType" Name="WCard" Value="5102"/>
    <DEFINE type="PartType" Name="WPackage" Value="5103"/>
    <DEFINE type="PartType" Name="WComp" Value="5104"/>
    <DEFINE type="PartType" Name="WPsu" Value="5105"/>
    <DEFINE type="PartType" Name="WPeer" Value="5106"/>
    <DEFINE type="PartType" Name="WNode" Value="5107"/>
    <DEFINE type="PartType" Name="WSat" Value="5108"/>
    <DEFINE type="PartType" Name="WTft" Value="5109"/>
    <DEFINE type="PartType" Name="WTftMount" Value="5110"/>
    <DEFINE type="resource" Name="MOUNT" Value="101"/>
    <DEFINE type="resource" Name="CONTROLLER_CONNECT" Value="102"/>
    <DEFINE type="resource" Name="AUDIO_CONTROLLER" Value="103"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="PEERPORT" terms="PEERLINK"/>
    <RELATION key="PEERLINK" terms="PEERLINK"/>
    <RELATION key="MOUNTPORT" terms="MOUNTLINK"/>
    <RELATION key="NODELINK" terms="NODELINK"/>
    <RELATION key="AUDIOLINK" terms="AUDIOLINK"/>
    <RELATION key="TFTUNIPORT" terms="TFTMOUNT7"/>
    <RELATION key="TFTUNIPORT7" terms="TFTMOUNT7"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$WCore" name="Wiring Core" defaultlabel="WCore" class="$Core">
      <PARTMODE ID="0" NAME="Standard" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <SUBPART type="$WCard" ID="1" Label="Card 1"/>
        <SUBPART type="$WCard" ID="2" Label="Card 2"/>
        <INTERFACE PortID="1" Name="Front A" Type="PEERPORT" MapPortID="2.5"/>
        <INTERFACE PortID="2" Name="Front B" Type="PEERPORT" MapPortID="2.0"/>
        <INTERFACE PortID="3" Name="Direct" Type="PEERPORT"/>
        <INTERFACE PortID="4" Name="Mount" Type="MOUNTPORT"><RESOURCE Name="MOUNT"/></INTERFACE>
        <INTERFACE PortID="6" Name="Front C" Type="PEERPORT" MapPortID="1.5"/>
        <INTERFACE PortID="7" Name="Front D" Type="PEERPORT" MapPortID="3.5"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WCard" name="Wiring Card" defaultlabel="WCard" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <INTERFACE PortID="5" Name="Card out" Type="PEERPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WPeer" name="Wiring Peer" defaultlabel="WPeer" class="$IOCard">
      <PARTMODE ID="0" NAME="Peer" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Peer 1" Type="PEERLINK"/>
        <INTERFACE PortID="2" Name="Peer 2" Type="PEERLINK"/>
        <INTERFACE PortID="3" Name="Peer 3" Type="PEERLINK"/>
        <INTERFACE PortID="4" Name="Peer 4" Type="PEERLINK"/>
        <INTERFACE PortID="9" Name="Peer mount" Type="MOUNTLINK"><RESOURCE Name="MOUNT"/></INTERFACE>
        <AUTOCONNECT key="1" terms="2,3"/>
        <RELATION key="FEATURES" terms="Gain, Phantom"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WPackage" name="Wiring Package" defaultlabel="WPkg" class="$Core">
      <PARTMODE ID="0" NAME="Full" ACTIVEFCTBLOCKS="0,1"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <INTERFACE PortID="1" Name="Pkg 1" Type="PEERLINK"/>
        <INTERFACE PortID="2" Name="Pkg 2" Type="PEERLINK"/>
        <INTERFACE PortID="3" Name="Pkg 3" Type="PEERLINK"/>
        <INTERFACE PortID="4" Name="Pkg 4" Type="PEERLINK"/>
        <COMPONENT type="$WComp" ID="1" Label="CompA" PortID="1" OtherID="0" OtherPortID="3"/>
        <RELATEDPART type="$WPsu" ID="1" PortID="1" OtherID="0" OtherPortID="4" Label="Psu"/>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="1" NAME="Extra">
        <COMPONENT type="$WComp" ID="2" Label="CompB" PortID="1" OtherID="1" OtherPortID="2"/>
        <RELATEDPART type="$WSat" ID="2" PortID="1" OtherID="0" OtherPortID="2" Options="1"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WComp" name="Wiring Component" defaultlabel="WComp" class="$IOCard">
      <PARTMODE ID="0" NAME="Comp" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Comp 1" Type="PEERLINK"/>
        <INTERFACE PortID="2" Name="Comp 2" Type="PEERLINK"/>
        <INTERFACE PortID="3" Name="Comp 3" Type="PEERLINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WPsu" name="Wiring Supply" defaultlabel="WPsu" class="$IOCard">
      <PARTMODE ID="0" NAME="Psu" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Psu 1" Type="PEERLINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WSat" name="Wiring Satellite" defaultlabel="WSat" class="$IOCard">
      <PARTMODE ID="0" NAME="Sat" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Sat 1" Type="PEERLINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WNode" name="Wiring Node" defaultlabel="WNode" class="$Core">
      <PARTMODE ID="0" NAME="Node" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Link 1" Type="NODELINK"><RESOURCE Name="CONTROLLER_CONNECT"/></INTERFACE>
        <INTERFACE PortID="2" Name="Link 2" Type="NODELINK"><RESOURCE Name="CONTROLLER_CONNECT"/></INTERFACE>
        <INTERFACE PortID="3" Name="Link 3" Type="NODELINK"><RESOURCE Name="CONTROLLER_CONNECT"/></INTERFACE>
        <INTERFACE PortID="4" Name="Link 4" Type="NODELINK"><RESOURCE Name="CONTROLLER_CONNECT"/></INTERFACE>
        <INTERFACE PortID="5" Name="Audio" Type="AUDIOLINK"><RESOURCE Name="AUDIO_CONTROLLER"/></INTERFACE>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WTft" name="Wiring TFT" defaultlabel="WTft" class="$Panel">
      <PARTMODE ID="0" NAME="Tft" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Tft port" Type="TFTUNIPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$WTftMount" name="Wiring TFT Mount" defaultlabel="WTftMount" class="$Panel">
      <PARTMODE ID="0" NAME="Mount" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Ports">
        <INTERFACE PortID="1" Name="Mount port" Type="TFTMOUNT7"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// A mixer that records the units it is told were mounted.
class TMountMixer : public IVirtualMixer {
public:
    explicit TMountMixer(uint8_t Number) : Number(Number) {}
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return nullptr; }
    void NotifyUnitMounted(IPXObject* Unit) override { Mounted.push_back(Unit); }
    uint8_t Number;
    std::vector<IPXObject*> Mounted;
};

// The device double of these tests: its unit list by index, units created and deleted, the next
// free id of a range, and the units with a free port that fits an asking port.
class TWiringDevice : public TTestDevice {
public:
    TWiringDevice() : TTestDevice(nullptr) {}
    explicit TWiringDevice(IBlockObject* Parent) : TTestDevice(Parent) {}

    Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() override { return Units->GetBlockObject(); }
    uint32_t GetIOUnitCount() override { return Units->Size(); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override {
        auto* Unit = dynamic_cast<TIOUnit*>(Units->GetByIndex(Index));
        return Unit;
    }
    IIOUnit* CreateIOUnit(uint32_t PartType, uint16_t Number, uint16_t OwnerID, bool AsComponent,
                          uint16_t BlockID) override {
        const uint16_t ID = BlockID != 0 ? BlockID : GetNextFreeUnitID(1, 0xFEFF);
        TIOUnit* Unit = AddUnit(ID, PartType);
        Unit->SetModeBitsRaw(1);
        if (AsComponent)
            Unit->SetComposition(0, Number, 0, OwnerID);
        else
            Unit->SetComposition(Number, 0, OwnerID, 0);
        Created.push_back(ID);
        return Unit;
    }
    bool DeleteIOUnit(IIOUnit* Unit) override {
        auto* Object = dynamic_cast<IBlockObject*>(Unit->GetUnitPXObject());
        if (Object == nullptr || Units->GetIndexOf(Object) < 0)
            return false;
        Deleted.push_back(Unit->GetUnitBlockID());
        Units->Delete(Object);
        return true;
    }
    uint16_t GetNextFreeUnitID(uint16_t First, uint16_t Last) override {
        for (uint32_t ID = First; ID <= Last; ++ID)
            if (FindRegisteredUnit(static_cast<uint16_t>(ID)) == nullptr)
                return static_cast<uint16_t>(ID);
        return 0;
    }
    void ListCompatibleUnits(uint16_t Port, IIOUnit* Asking, std::vector<TCompatibleUnitPort>& List, bool) override {
        auto* Own = dynamic_cast<TIOUnit*>(Asking->GetUnitPXObject());
        for (uint32_t Index = 0; Index < Units->Size(); ++Index) {
            auto* Unit = dynamic_cast<TIOUnit*>(Units->GetByIndex(Index));
            if (Unit == nullptr || Unit == Own)
                continue;
            const uint16_t Free =
                Unit->FindCompatibleFreePort(TUnitItemAddr(static_cast<uint16_t>(Own->GetID()), Port));
            if (Free != 0)
                List.push_back({Unit, Free});
        }
    }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override {
        for (auto& Mixer : Mixers)
            if (Mixer->Number == Number)
                return Mixer.get();
        return nullptr;
    }
    IIOUnit* FindRegisteredUnit(uint16_t ID) override {
        for (uint32_t Index = 0; Index < Units->Size(); ++Index)
            if (auto* Unit = dynamic_cast<TIOUnit*>(Units->GetByIndex(Index)); Unit != nullptr && Unit->GetID() == ID)
                return Unit;
        return nullptr;
    }
    TIOUnit* Unit(uint32_t ID) { return dynamic_cast<TIOUnit*>(FindRegisteredUnit(static_cast<uint16_t>(ID))); }
    TIOUnit* Add(uint32_t ID, uint32_t Type, uint32_t ModeBits = 1) {
        TIOUnit* Made = AddUnit(ID, Type);
        Made->SetModeBitsRaw(ModeBits);
        Made->InitInterfaceMap();
        return Made;
    }

    std::vector<std::unique_ptr<TMountMixer>> Mixers;
    std::vector<uint32_t> Created;
    std::vector<uint32_t> Deleted;
};

// The wiring hardware imported beside the I/O test hardware.
class WiringTest : public IOUnitTest {
protected:
    void SetUp() override {
        IOUnitTest::SetUp();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        // The core's port 2 maps with "2.0", which the import notes and the unit ignores.
        const vaqtest::THWImportRun Run = Hardware->Run(Hardware->WriteDefinitions(
            {{"master.xml", WiringMaster}, {"io.xml", IOParts}, {"wiring.xml", WiringParts}}));
        ASSERT_EQ(Run.State, Hwinfo_ns::hisOk);
        for (const std::string& Message : Run.Messages)
            EXPECT_NE(Message.find("mapport-interface-id(0)"), std::string::npos) << Message;
        SetHWDBPort(GetProcessHWDBPort());
    }
};

// The wire records of a unit as (port, remote unit, remote port, mapped port, automatic).
struct TWire {
    uint32_t Port, RemoteUnit, RemotePort, MappedPort;
    bool Automatic;
    bool operator==(const TWire&) const = default;
};
inline std::vector<TWire> WiresOf(TIOUnit* Unit) {
    std::vector<TWire> Wires;
    TPXObjectVec* List = Unit->GetConnections();
    for (uint32_t Index = 0; Index < List->Size(); ++Index) {
        auto* Record = dynamic_cast<TIOUnitPortConnect*>(List->GetByIndex(Index));
        const TUnitItemAddr Far = Record->GetRemoteAddress();
        Wires.push_back({Record->GetID(), Far.UnitID, Far.PortOrItem, Record->GetOptions() & 0xFFFF,
                         (Record->GetOptions() & TIOUnitPortConnect::AutoConnectedBit) != 0});
    }
    return Wires;
}
inline std::ostream& operator<<(std::ostream& Out, const TWire& W) {
    return Out << "{" << W.Port << "->" << W.RemoteUnit << "." << W.RemotePort << " m" << W.MappedPort
               << (W.Automatic ? " auto" : "") << "}";
}

} // namespace wiringtest
