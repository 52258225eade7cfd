// The project's NA2/NF2 interface rule asked end to end: the hardware database's rule of a module slot, through two
// real units being wired, reaches the project's rule, which reads the consoles of the units' mixer.
#include "WiringTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Project/PXUnitServices.h"

namespace interfaceruleswiringtests {

namespace {

using namespace wiringtest;

inline constexpr uint32_t NA2ConsoleType = 5201;
inline constexpr uint32_t NF2ConsoleType = 5202;
inline constexpr uint32_t OtherModuleType = 5203;
inline constexpr uint32_t Module0789Type = 789;

const char* const RuleMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>rules.xml</include></HARDWARE>";

// A console that carries NA2 and one that carries NF2, each by its constant; a 0789 module and a module of another
// type, each with a slot whose port type has the database's NA2/NF2 rule and takes the NF2 console's link.
const char* const RuleParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="RNA2Console" Value="5201"/>
    <DEFINE type="PartType" Name="RNF2Console" Value="5202"/>
    <DEFINE type="PartType" Name="ROtherModule" Value="5203"/>
    <DEFINE type="PartType" Name="R0789Module" Value="789"/>
    <DEFINE type="resource" Name="NA2Mounted" Value="201"/>
    <DEFINE type="resource" Name="NF2Mounted" Value="202"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="0XXXMODULEPORT" terms="NF2LINK"/>
    <RELATION key="NF2LINK" terms="0XXXMODULEPORT"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$RNA2Console" name="Rule NA2 Console" defaultlabel="RNA2" class="$Core">
      <PARTMODE ID="0" NAME="Console" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <DEFINES><RESOURCE Name="NA2Mounted" Value="1"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$RNF2Console" name="Rule NF2 Console" defaultlabel="RNF2" class="$Core">
      <PARTMODE ID="0" NAME="Console" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <DEFINES><RESOURCE Name="NF2Mounted" Value="1"/></DEFINES>
        <INTERFACE PortID="1" Name="NF2 link 1" Type="NF2LINK"/>
        <INTERFACE PortID="2" Name="NF2 link 2" Type="NF2LINK"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$R0789Module" name="Rule 0789 Module" defaultlabel="R0789" class="$IOCard">
      <PARTMODE ID="0" NAME="Module" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Slot">
        <INTERFACE PortID="1" Name="Module slot" Type="0XXXMODULEPORT"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$ROtherModule" name="Rule Other Module" defaultlabel="ROther" class="$IOCard">
      <PARTMODE ID="0" NAME="Module" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Slot">
        <INTERFACE PortID="1" Name="Module slot" Type="0XXXMODULEPORT"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// A console of the mixer: its own unit and the units mounted on it.
class TWiredConsole : public IConsoleNet {
public:
    IIOUnit* GetConsoleUnit() override { return Unit; }
    uint32_t CollectMountedUnits(IIOUnit*, TObjectsList& List, bool) override {
        for (TIOUnit* Mounted : Mounted)
            List.push_back(TListObject(static_cast<IVAQEditObject*>(Mounted), Mounted->GetID()));
        return static_cast<uint32_t>(Mounted.size());
    }
    TIOUnit* Unit = nullptr;
    std::vector<TIOUnit*> Mounted;
};

class TConsolesMixer : public TMountMixer {
public:
    explicit TConsolesMixer(uint8_t Number) : TMountMixer(Number) {}
    uint32_t GetConsoleCount() override { return static_cast<uint32_t>(Consoles.size()); }
    IConsoleNet* GetConsole(uint32_t Index) override { return Index < Consoles.size() ? Consoles[Index] : nullptr; }
    std::vector<IConsoleNet*> Consoles;
};

// The device of these tests answers its one mixer, which the test owns (mixers have no virtual destructor).
class TRuleDevice : public TWiringDevice {
public:
    explicit TRuleDevice(TConsolesMixer* Mixer) : Mixer(Mixer) {}
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override { return Number == Mixer->Number ? Mixer : nullptr; }
    TConsolesMixer* Mixer;
};

class RuleWiring : public IOUnitTest {
protected:
    void SetUp() override {
        IOUnitTest::SetUp();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", RuleMaster}, {"io.xml", IOParts}, {"rules.xml", RuleParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        Previous = GetUnitProjectServices();
        ConnectUnitServices();
    }
    void TearDown() override {
        SetUnitProjectServices(Previous);
        IOUnitTest::TearDown();
    }
    IUnitProjectServices* Previous = nullptr;
};

// Mixer 1 spans the NA2 console (with the modules mounted on it) and the NF2 console; a module of the NA2 console is
// wired to the NF2 console. The database refuses nothing of its own here, so the project's rule decides.
TEST_F(RuleWiring, TheProjectsRuleDecidesAModuleSlotBetweenNA2AndNF2Consoles) {
    const struct {
        const char* Case;
        std::vector<uint32_t> MountedOnNA2;
        bool Wired;
    } Cases[] = {
        {"only 0789 modules on the NA2 console", {Module0789Type, Module0789Type}, true},
        {"a module of another type on the NA2 console", {Module0789Type, OtherModuleType}, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Case);
        TConsolesMixer Mixer(1);
        TWiredConsole NA2Console;
        TWiredConsole NF2Console;
        TRuleDevice Device(&Mixer);
        NA2Console.Unit = Device.Add(1, NA2ConsoleType);
        NF2Console.Unit = Device.Add(2, NF2ConsoleType);
        uint32_t Next = 10;
        for (uint32_t Type : Case.MountedOnNA2)
            NA2Console.Mounted.push_back(Device.Add(Next++, Type));
        Mixer.Consoles = {&NA2Console, &NF2Console};
        for (TIOUnit* Unit : {NA2Console.Unit, NF2Console.Unit})
            Unit->SetMixerIDRaw(1);
        for (TIOUnit* Unit : NA2Console.Mounted)
            Unit->SetMixerIDRaw(1);

        TIOUnit* Module = NA2Console.Mounted.front();
        EXPECT_EQ(Module->ConnectPort(1, NF2Console.Unit, 1, false), Case.Wired);
        EXPECT_EQ(Module->GetConnectedUnit(1), Case.Wired ? static_cast<IIOUnit*>(NF2Console.Unit) : nullptr);
        // The same module on no mixer is not the project rule's concern.
        TIOUnit* Loose = Device.Add(Next++, OtherModuleType);
        EXPECT_TRUE(Loose->ConnectPort(1, NF2Console.Unit, 2, false));
    }
}

} // namespace

} // namespace interfaceruleswiringtests
