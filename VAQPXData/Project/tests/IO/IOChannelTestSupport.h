// The setting of the channel, port-signal and overview tests: a stream card (mono, stereo and 5.1 inputs, a stream
// receiver, a hidden channel, two stream senders and a routed output, logic records of types 2, 29, 30 and an
// output), a logic-only card, a card that names ports to re-initialise after an exchange, a concentrator part, the
// database lists the channels read, and a console device over the device interface whose units are real I/O units with
// their audio ranges.
#pragma once

#include "IOTestSupport.h"

#include "HWDB/Database/HWInfoDBQueries.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/IO/ChannelSettings.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQUtil/VAQMsgForm.h"

#include <optional>

namespace iochantest {

using namespace Bo_ns;
using namespace Pxd_ns;
using Hwinfo_ns::IHWInfo;

inline constexpr uint32_t StreamCardType = 5101;
inline constexpr uint32_t LogicCardType = 5102;
inline constexpr uint32_t ConcentratorType = 2372;
inline constexpr uint32_t FreshCardType = 5103;
inline constexpr uint32_t AnalogType = 1;
inline constexpr uint32_t UnitIOType = 63;
inline constexpr uint32_t InputBase = 0x100;
inline constexpr uint32_t OutputBase = 0x200;

inline const char* const ChannelMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>iochan.xml</include></HARDWARE>";

inline const char* const ChannelParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestStreamCard" Value="5101"/>
    <DEFINE type="PartType" Name="TestLogicCard" Value="5102"/>
    <DEFINE type="PartType" Name="TestConcentrator" Value="2372"/>
    <DEFINE type="PartType" Name="TestFreshCard" Value="5103"/>
    <DEFINE type="AudioType" Name="UnitIO" Value="63"/>
    <DEFINE type="AudioFormat" Name="Surround" Value="2"/>
    <DEFINE type="IOType" Name="Three" Value="3"/>
    <DEFINE type="IOType" Name="Routed" Value="11"/>
    <DEFINE type="IOType" Name="StreamRx" Value="36"/>
    <DEFINE type="IOType" Name="StreamTx" Value="37"/>
    <DEFINE type="LogicType" Name="Two" Value="2"/>
    <DEFINE type="LogicType" Name="TwentyNine" Value="29"/>
    <DEFINE type="LogicType" Name="Thirty" Value="30"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="IOCh_InitPropsByHWCh" terms="Headroom, SRC"/>
    <RELATION key="IO_UNITS_SHOWALWAYS" terms="5102"/>
    <RELATION key="ConfigurableIntfTypes" terms="StreamPort"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$TestStreamCard" name="Test Stream Card" defaultlabel="SC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <INTERFACE PortID="1" Name="Port A" Type="StreamPort"/>
        <INTERFACE PortID="2" Name="Port B" Type="CardPort"/>
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="In 1" Offset="0" Range="1" Type="$Three" Format="$Mono" Assoc="1" Headroom="-12" Options="$SRC:1"/>
          <CHANNEL Name="In 2" Offset="1" Range="1" Type="$Three" Format="$Mono" Assoc="2"/>
          <CHANNEL Name="In 3-4" Offset="2" Range="2" Type="$Three" Format="$Stereo" Assoc="1" chgroup="1"/>
          <CHANNEL Name="In 5-6" Offset="4" Range="2" Type="$Three" Format="$Stereo" Assoc="2"/>
          <CHANNEL Name="In 6" Offset="5" Range="1" Type="$Three" Format="$Mono" Assoc="2"/>
          <CHANNEL Name="Surround" Offset="6" Range="6" Type="$Three" Format="$Surround" Assoc="1"/>
          <CHANNEL Name="Stream In" Offset="12" Range="1" Type="$StreamRx" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Hidden" Offset="13" Range="1" Type="$Three" Format="$Mono" Assoc="1" Options="$VAQHidden:1"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$UnitIO" Output="$Output">
          <CHANNEL Name="Tx A" Offset="0" Range="1" Type="$StreamTx" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Tx B" Offset="1" Range="1" Type="$StreamTx" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Out R" Offset="2" Range="2" Type="$Routed" Format="$Stereo" Assoc="2"/>
        </SIGNAL>
        <LOGIC LogicID="1" Type="$Two" name="Tally" Assoc="1"/>
        <LOGIC LogicID="2" Type="$TwentyNine" name="Hidden logic" Assoc="1"/>
        <LOGIC LogicID="3" Type="$Thirty" name="Talk" Assoc="2"/>
        <LOGIC LogicID="4" Type="$Out" name="Lamp" Assoc="2"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$TestLogicCard" name="Test Logic Card" defaultlabel="LC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <LOGIC LogicID="1" Type="$TwentyNine" name="Only hidden"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$TestFreshCard" name="Test Fresh Card" defaultlabel="FC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <LOGIC LogicID="1" Type="$In" name="Fresh"/>
        <LOGIC LogicID="2" Type="$In" name="Also fresh"/>
        <RELATION key="EXCHANGE_5001_REINIT_LOGIC" terms="0"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$TestConcentrator" name="Test Concentrator" defaultlabel="CC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="C1" Offset="0" Range="1" Format="$Mono"/>
          <CHANNEL Name="C2" Offset="1" Range="1" Format="$Mono" Options="$SRC:1"/>
          <CHANNEL Name="C3" Offset="2" Range="1" Format="$Mono" chgroup="2"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// A console device whose units are the project's I/O units: the unit list by index and id, constant
// overrides by key, and an ordering of its units kept by the project below.
class TChannelDevice : public iotest::TTestDevice {
public:
    using TTestDevice::TTestDevice;
    bool LookupOverride(uint32_t Key, int32_t& Value) override {
        auto Found = Overrides.find(Key);
        if (Found == Overrides.end())
            return false;
        Value = Found->second;
        return true;
    }
    uint32_t GetIOUnitCount() override { return Units->Size(); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override {
        return Index < Units->Size() ? dynamic_cast<IIOUnit*>(Units->GetByIndex(Index)) : nullptr;
    }
    IIOUnit* GetIOUnitByID(uint32_t ID) override {
        for (uint32_t Index = 0; Index < Units->Size(); ++Index)
            if (auto* Unit = dynamic_cast<IIOUnit*>(Units->GetByIndex(Index)); Unit->GetUnitBlockID() == ID)
                return Unit;
        return nullptr;
    }
    void SetConst(std::u16string_view UpperKey, int32_t Value) { Overrides[OverrideKeyOf(UpperKey)] = Value; }
    std::map<uint32_t, int32_t> Overrides;
};

class TOrderingProject : public iotest::TIOTestProject {
public:
    bool GetObjectOrder(IPXObject*, uint32_t Kind, std::vector<uint32_t>& IDs) override {
        LastKind = Kind;
        if (!Order)
            return false;
        IDs = *Order;
        return true;
    }
    std::optional<std::vector<uint32_t>> Order;
    uint32_t LastKind = 0;
};

// Answers every message with a fixed button and counts the messages.
class TChannelMsgHost : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm&) override {
        ++Shown;
        return Answer;
    }
    int Answer = 6;
    int Shown = 0;
};

class IOChannelTest : public pxtest::PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(
            {{"master.xml", ChannelMaster}, {"io.xml", iotest::IOParts}, {"iochan.xml", ChannelParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        SetDefaultModeBit(0);
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        Project = std::make_unique<TOrderingProject>();
        Device = new TChannelDevice(Project.get(), 1);
    }
    void TearDown() override {
        SetIOAppModeReader(nullptr);
        delete Device;
        Device = nullptr;
        Project.reset();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        SetDefaultModeBit(0);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        PXRootTest::TearDown();
    }

    // A unit of the part with one input and one output range (type of the stream card's signals).
    TIOUnit* AddUnit(uint32_t ID, uint32_t Type = StreamCardType) {
        TIOUnit* Unit = Device->AddUnit(ID, Type);
        Unit->SetModeBitsRaw(1);
        AddRange(Unit, AnalogType, false, InputBase, 32);
        AddRange(Unit, UnitIOType, true, OutputBase, 16);
        return Unit;
    }
    static TAudioIDProvider* AddRange(TIOUnit* Unit, uint32_t Type, bool Output, uint32_t Base, uint32_t Size) {
        auto* Range = dynamic_cast<TAudioIDProvider*>(Unit->GetAudioProviders()->Add(0xFFFFFFFF));
        TAudioIDCreationInfo Info(Type, 3, Size, Output, Base, 0, 0);
        Range->AssignRange(Info, Type);
        Range->SetID(Output ? 2 : 1, 0);
        return Range;
    }
    // A channel at the offset of the unit's input (output) range with the format.
    static TIOChannel* AddChannel(TIOUnit* Unit, bool Output, uint32_t Offset, uint32_t Format = 0,
                                  std::optional<uint32_t> Type = std::nullopt) {
        auto* Channel = dynamic_cast<TIOChannel*>(Unit->GetChannels()->Add(0xFFFFFFFF));
        const uint32_t Base = Output ? OutputBase : InputBase;
        SetRange(Channel, Type.value_or(Output ? UnitIOType : AnalogType), Output, Base + Offset, Format);
        Channel->SetID((Output ? 0x8000 : 0) | (Base + Offset), 0);
        Unit->InvalidateChannelLists();
        return Channel;
    }
    static void SetRange(TIOChannel* Channel, uint32_t Type, bool Output, uint32_t Addr, uint32_t Format) {
        TAudioIDProviders* Providers = Channel->GetProviders();
        if (Providers->GetProviderCount() == 0)
            Providers->Add(0xFFFFFFFF);
        TAudioIDCreationInfo Info(Type, Format, TIOChannel::SubChannelsOfFormat(Format), Output, Addr, 0, 1);
        Providers->GetProviderAt(0)->AssignRange(Info, Type);
    }
    static UnicodeString Text(IVAQPropertyManager* Object, const char16_t* Name) {
        return Object->GetPropText(Name, nullptr, u"");
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TOrderingProject> Project;
    TChannelDevice* Device = nullptr;
    TChannelMsgHost Host;
    bool WasShowing = false;
};

} // namespace iochantest
