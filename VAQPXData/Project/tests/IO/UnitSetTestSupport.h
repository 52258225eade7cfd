// The setting of the unit settings, kinds, panel and level tests: fader, key, combined, core, I/O, owned and TFT
// parts with keys, displays, encoders, constants and keep lists; level cards of the special part types; a device with
// mixers, fader encoders and a power source; keys and a TFT assistant that record what they are asked.
#pragma once

#include "IOChannelTestSupport.h"

#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace unitsettest {

using namespace iochantest;

inline constexpr uint32_t Fader4Type = 6001;
inline constexpr uint32_t Fader1Type = 6002;
inline constexpr uint32_t PlainFaderType = 6003;
inline constexpr uint32_t KeyModuleType = 6004;
inline constexpr uint32_t ComboType = 6005;
inline constexpr uint32_t CoreKind3Type = 6006;
inline constexpr uint32_t CardKind4Type = 6007;
inline constexpr uint32_t OwnedType = 6008;
inline constexpr uint32_t TftType = 6009;
inline constexpr uint32_t LevelCardType = 6010;
inline constexpr uint32_t KeyModuleFreeType = 6011;
inline constexpr uint32_t BigKeysType = 6012;
inline constexpr uint32_t MaxDbuType = 2605;
inline constexpr uint32_t TypeLevelsType = 8193;
inline constexpr uint32_t FixedInputsType = 2828;

inline const char* const UnitSetMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include>"
                                         "<include>iochan.xml</include><include>unitset.xml</include></HARDWARE>";

// Resource names without their namespace: the import puts "RESOURCE." before them. A declared resource is also a
// defined constant (its number), so the carrier type and the assistant number come from the device's overrides.
inline const char* const UnitSetParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="UsFader4" Value="6001"/>
    <DEFINE type="PartType" Name="UsFader1" Value="6002"/>
    <DEFINE type="PartType" Name="UsPlain" Value="6003"/>
    <DEFINE type="PartType" Name="UsKeys" Value="6004"/>
    <DEFINE type="PartType" Name="UsCombo" Value="6005"/>
    <DEFINE type="PartType" Name="UsCore3" Value="6006"/>
    <DEFINE type="PartType" Name="UsCard4" Value="6007"/>
    <DEFINE type="PartType" Name="UsOwned" Value="6008"/>
    <DEFINE type="PartType" Name="UsTft" Value="6009"/>
    <DEFINE type="PartType" Name="UsLevelCard" Value="6010"/>
    <DEFINE type="PartType" Name="UsKeysFree" Value="6011"/>
    <DEFINE type="PartType" Name="UsBigKeys" Value="6012"/>
    <DEFINE type="PartType" Name="UsMaxDbu" Value="2605"/>
    <DEFINE type="PartType" Name="UsTypeLevels" Value="8193"/>
    <DEFINE type="PartType" Name="UsFixed" Value="2828"/>
    <DEFINE type="UnitClassType" Name="UsFaderClass" Value="1"/>
    <DEFINE type="UnitClassType" Name="UsKeyClass" Value="2"/>
    <DEFINE type="UnitClassType" Name="UsCoreClass" Value="3"/>
    <DEFINE type="UnitClassType" Name="UsIOClass" Value="4"/>
    <DEFINE type="UnitClassType" Name="UsOwnedClass" Value="7"/>
    <DEFINE type="UnitClassType" Name="UsComboClass" Value="14"/>
    <DEFINE type="IOType" Name="UsT17" Value="17"/>
    <DEFINE type="IOType" Name="UsT24" Value="24"/>
    <DEFINE type="IOType" Name="UsT41" Value="41"/>
    <DEFINE type="IOType" Name="UsT60" Value="60"/>
    <DEFINE type="resource" Name="MAX_DBU" Value="303"/>
    <DEFINE type="resource" Name="PFADER" Value="304"/>
    <DEFINE type="resource" Name="MAXLEVELIN" Value="305"/>
    <DEFINE type="resource" Name="MAXLEVELOUT" Value="306"/>
    <DEFINE type="resource" Name="LOCATIONID" Value="307"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="TFT_LIST" terms="6009"/>
  </RELATIONS>
  <VIEWASSISTANT id="5" name="Desk pages"/>
  <PARTLIST>
    <PART typeid="$UsFader4" name="Fader Four" defaultlabel="F4" class="$UsFaderClass">
      <CONFIG strips="4" stripwidth="40"/>
      <PARTMODE ID="0" NAME="F" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Strips">
        <KEY ID="1" type="$Lit" name="K1" DefaultFct="17"/>
        <KEY ID="2" type="$Lit" name="K2" DefaultFct="-5"/>
        <KEY ID="3" type="$Lit" name="K3" Config="Mode=2"/>
        <KEY ID="4" type="$Lit" name="K4" DefaultFct="20" ConfigLocked="2"/>
        <KEY ID="5" type="$Lit" name="K5"/>
        <KEY ID="6" type="$Lit" name="K6"/>
        <KEY ID="7" type="$Lit" name="K7"/>
        <KEY ID="8" type="$Lit" name="K8"/>
        <DISPLAY DisplayID="1" type="$Oled" Cols="8" Rows="2"/>
        <DISPLAY DisplayID="2" type="$Oled" Cols="8" Rows="2"/>
        <DISPLAY DisplayID="3" type="$Oled" Cols="8" Rows="2"/>
        <DISPLAY DisplayID="4" type="$Oled" Cols="8" Rows="2"/>
        <ENCODER EncoderID="1" type="$Rotary" label="Pan 1"/>
        <ENCODER EncoderID="2" type="$Rotary" text="Fix 2"/>
        <ENCODER EncoderID="3" type="$Rotary" label="Pan 3"/>
        <ENCODER EncoderID="4" type="$Rotary" label="Pan 4"/>
        <INTERFACE PortID="1" Name="Fader link" Type="FaderPort"/>
        <INTERFACE PortID="2" Name="Spare link" Type="FaderPort"/>
        <DEFINES><RESOURCE Name="MAXLEVELIN" Value="6"/><RESOURCE Name="PFADER" Value="8"/><RESOURCE Name="LOCATIONID" Value="3"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsFader1" name="Fader One" defaultlabel="F1" class="$UsFaderClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="F" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Strip">
        <KEY ID="1" type="$Lit" name="K1"/>
        <RELATION key="EXCHANGE_6001_KEEP_PROPS" terms="MaxLevelIn, PFADER"/>
        <DEFINES><RESOURCE Name="MAXLEVELIN" Value="-3"/><RESOURCE Name="MAXLEVELOUT" Value="-4"/><RESOURCE Name="PFADER" Value="2"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsPlain" name="Plain Fader" defaultlabel="PF" class="$UsFaderClass">
      <CONFIG strips="4" stripwidth="40"/>
      <PARTMODE ID="0" NAME="F" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="None"/>
    </PART>
    <PART typeid="$UsKeys" name="Key Module" defaultlabel="KM" class="$UsKeyClass">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="K" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys">
        <DISPLAY DisplayID="1" type="$Oled" Cols="8" Rows="2"/>
        <DISPLAY DisplayID="2" type="$Oled" Cols="8" Rows="2"/>
        <ENCODER EncoderID="1" type="$Rotary" label="E1"/>
        <ENCODER EncoderID="2" type="$Rotary" label="E2"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsKeysFree" name="Free Key Module" defaultlabel="KF" class="$UsKeyClass">
      <PARTMODE ID="0" NAME="K" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys"/>
    </PART>
    <PART typeid="$UsCombo" name="Combo Module" defaultlabel="CM" class="$UsComboClass">
      <CONFIG strips="4" stripwidth="40"/>
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Combo">
        <ENCODER EncoderID="1" type="$Rotary" label="C1"/>
        <ENCODER EncoderID="2" type="$Rotary" label="C2"/>
        <ENCODER EncoderID="3" type="$Rotary" label="C3"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsCore3" name="Core Three" defaultlabel="C3" class="$UsCoreClass">
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Core">
        <INTERFACE PortID="1" Name="Mount" Type="FaderPort"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsCard4" name="Card Four" defaultlabel="IO4" class="$UsIOClass">
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Card">
        <ENCODER EncoderID="1" type="$Rotary" label="A"/>
        <ENCODER EncoderID="2" type="$Rotary" label="B"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsOwned" name="Owned" defaultlabel="OW" class="$UsOwnedClass">
      <PARTMODE ID="0" NAME="O" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Owned"/>
    </PART>
    <PART typeid="$UsTft" name="TFT" defaultlabel="TFT" class="$UsIOClass">
      <PARTMODE ID="0" NAME="T" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Tft"/>
    </PART>
    <PART typeid="$UsBigKeys" name="Big Keys" defaultlabel="BK" class="$UsFaderClass">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="B" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Keys">
        <KEY ID="1" type="$Lit" name="K1"/>
        <KEY ID="2" type="$Lit" name="K2"/>
        <KEY ID="3" type="$Lit" name="K3"/>
        <KEY ID="4" type="$Lit" name="K4"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsLevelCard" name="Level Card" defaultlabel="LC" class="$UsIOClass">
      <PARTMODE ID="0" NAME="L" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="L3" Offset="0" Range="1" Type="$Three" Format="$Mono"/>
          <CHANNEL Name="L17" Offset="1" Range="1" Type="$UsT17" Format="$Mono"/>
          <CHANNEL Name="L24" Offset="2" Range="1" Type="$UsT24" Format="$Mono"/>
          <CHANNEL Name="L41" Offset="3" Range="1" Type="$UsT41" Format="$Mono"/>
          <CHANNEL Name="L60" Offset="4" Range="1" Type="$UsT60" Format="$Mono"/>
          <CHANNEL Name="L1" Offset="5" Range="1" Type="$Mic" Format="$Mono"/>
          <CHANNEL Name="L3b" Offset="6" Range="1" Type="$Three" Format="$Mono" chgroup="2"/>
          <CHANNEL Name="L3c" Offset="7" Range="1" Type="$Three" Format="$Mono" chgroup="2"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$UnitIO" Output="$Output">
          <CHANNEL Name="O3" Offset="0" Range="1" Type="$Three" Format="$Mono"/>
          <CHANNEL Name="O1" Offset="1" Range="1" Type="$Mic" Format="$Mono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsMaxDbu" name="Max dBu Card" defaultlabel="MD" class="$UsIOClass">
      <PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="M1" Offset="0" Range="1" Type="$Three" Format="$Mono"/>
          <CHANNEL Name="M2" Offset="1" Range="1" Type="$Three" Format="$Mono"/>
        </SIGNAL>
        <DEFINES><RESOURCE Name="MAX_DBU" Value="24"/></DEFINES>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsTypeLevels" name="Type Levels Card" defaultlabel="TL" class="$UsIOClass">
      <PARTMODE ID="0" NAME="T" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="T3" Offset="0" Range="1" Type="$Three" Format="$Mono" Headroom="7"/>
          <CHANNEL Name="T1" Offset="1" Range="1" Type="$Mic" Format="$Mono" Headroom="5"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$UsFixed" name="Fixed Inputs" defaultlabel="FI" class="$UsIOClass">
      <PARTMODE ID="0" NAME="F" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO"/>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// A key that records its function, flag word and configuration text; a function below 0 is refused.
class TUnitSetKey : public TPXObject, public IKey {
public:
    explicit TUnitSetKey(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUnitSetKey(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    // The function travels with the key, so that a carrier that takes the keys over has it.
    int16_t DoIOObject(TBlockFilter* Filter) override {
        return StreamValuesBlock(Filter, [this](TBlockFilter* Values) { Values->DoIO(u"Function", Function); });
    }
    uint32_t GetKeyType() override { return CarrierType; }
    uint16_t GetFunctionID() override { return Function; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    bool SetFunction(int32_t Value) override {
        if (Value < 0)
            return false;
        Function = static_cast<uint16_t>(Value);
        return true;
    }
    uint32_t GetConfigLockState() override { return Flags; }
    bool ApplyKeyConfig(const UnicodeString& Text) override {
        Config = Text;
        return true;
    }
    uint32_t CarrierType = 0;
    uint16_t Function = 0;
    uint32_t Flags = 0;
    UnicodeString Config;
};

// The TFT assistant carrier: kind 1, records the definition applied and the group it was given.
class TUnitSetAssistant : public TKeyCarrierUnit, public IKeyCarrierAssistant {
public:
    explicit TUnitSetAssistant(IBlockObject* Parent) : TKeyCarrierUnit(Parent) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TUnitSetAssistant(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    bool IsAssistant() override { return true; }
    bool IsAssistantEmpty() override { return Applied == nullptr; }
    bool UsesTFTView(uint32_t) override { return false; }
    int32_t SetupFromViewAssistant(Hwinfo_ns::IHWViewAssistant* Definition) override {
        Applied = Definition;
        return 1;
    }
    uint32_t SetTFTGroup(uint32_t Value) override {
        Group = Value;
        return 0;
    }
    UnicodeString GetActiveViewText() override { return u"Page A"; }
    void Detach() override {
        if (DetachCount != nullptr)
            ++*DetachCount;
    }
    Hwinfo_ns::IHWViewAssistant* Applied = nullptr;
    int* DetachCount = nullptr;
    uint32_t Group = 0;
};

// A mixer that keeps the fader settings, answers its unit of a part type and records what it is asked.
class TUnitSetMixer : public IVirtualMixer {
public:
    uint8_t GetMixerNumber() override { return Number; }
    Bo_ns::IBlockObject* GetContainerNode(Bo_ns::IBlockObject*) override { return nullptr; }
    Bo_ns::IBlockObject* GetUnitNode() override { return nullptr; }
    Bo_ns::IBlockObject* AsMixerBlockObject() override { return Block; }
    IIOUnit* GetDefaultUnit(uint32_t Type, bool) override {
        auto Found = UnitsByType.find(Type);
        return Found != UnitsByType.end() ? Found->second : nullptr;
    }
    bool GetMixerFaderSetting(std::u16string_view Name, uint8_t& Value) override {
        auto Found = Settings.find(std::u16string(Name));
        if (Found == Settings.end())
            return false;
        Value = Found->second;
        return true;
    }
    bool SetMixerFaderSetting(std::u16string_view Name, uint8_t Value) override {
        Settings[std::u16string(Name)] = Value;
        return true;
    }
    IFader* InsertFaders(uint32_t Count) override {
        Calls.push_back("Insert Faders " + std::to_string(Count));
        return nullptr;
    }
    void DeleteFaderWithUnit(IIOUnit* Unit) override {
        Calls.push_back("Delete Fader with Unit " + std::to_string(Unit->GetUnitFaderCount()));
    }
    void DeleteDefaultUnit(IIOUnit*) override { Calls.push_back("Delete DefaultUnit"); }
    uint8_t Number = 0;
    // The mixer as project object (its name shows in key texts), or null.
    Bo_ns::IBlockObject* Block = nullptr;
    std::map<uint32_t, IIOUnit*> UnitsByType;
    std::map<std::u16string, uint8_t> Settings;
    std::vector<std::string> Calls;
};

// The power values of the device's fitting, by unit and kind, and the suppliers' kinds.
class TUnitSetPower : public IPowerResourceSource {
public:
    bool GetPowerValue(uint32_t UnitID, std::u16string_view, uint32_t Kind, int32_t& Value) override {
        auto Found = Values.find({UnitID, Kind});
        if (Found == Values.end())
            return false;
        Value = Found->second;
        return true;
    }
    int32_t GetSupplierKind(uint32_t UnitID, std::u16string_view) override {
        auto Found = Kinds.find(UnitID);
        return Found != Kinds.end() ? Found->second : 0;
    }
    std::map<std::pair<uint32_t, uint32_t>, int32_t> Values;
    std::map<uint32_t, int32_t> Kinds;
};

// A console device with mixers 0 and 1, fader encoders by number, a power mode with its source and suppliers.
class TUnitSetDevice : public TChannelDevice {
public:
    using TChannelDevice::TChannelDevice;
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override { return Number < 2 ? &Mixers[Number] : nullptr; }
    uint32_t GetVirtualMixerCount() override { return MixerCount; }
    IPXObject* GetFaderEncoderByNumber(uint32_t Number) override {
        AskedEncoders.push_back(Number);
        return nullptr;
    }
    int32_t GetPowerMode() override { return PowerMode; }
    IPowerResourceSource* GetPowerResourceSource() override { return &Power; }
    void ListPowerSuppliers(IIOUnit*, std::vector<IIOUnit*>& Units) override { Units = Suppliers; }
    void RefreshUnits() override { ++Refreshed; }
    // The pot provider of every address: the one a test names.
    IPotProviderID* GetPPIDByAddr(uint16_t) override { return PotProvider; }
    TUnitSetMixer Mixers[2];
    IPotProviderID* PotProvider = nullptr;
    uint32_t MixerCount = 1;
    std::vector<uint32_t> AskedEncoders;
    int32_t PowerMode = 0;
    TUnitSetPower Power;
    std::vector<IIOUnit*> Suppliers;
    int Refreshed = 0;
};

class UnitSetTest : public IOChannelTest {
protected:
    void SetUp() override {
        IOChannelTest::SetUp();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", UnitSetMaster},
                                      {"io.xml", iotest::IOParts},
                                      {"iochan.xml", ChannelParts},
                                      {"unitset.xml", UnitSetParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        delete Device;
        Set = new TUnitSetDevice(Project.get(), 1);
        Device = Set;
        Set->Mixers[1].Number = 1;
        for (auto [Name, Create] :
             {std::pair{"TKey", &TUnitSetKey::Create}, std::pair{"TKeyCarrierAssistant", &TUnitSetAssistant::Create}}) {
            const TVAQClassID* ID = FindPXClassID(Name);
            GetClassBroker()->Unregister(ID);
            GetClassBroker()->Register(ID, Create, Name);
            Registered.push_back(ID);
        }
    }
    void TearDown() override {
        delete Device;
        Device = nullptr;
        Set = nullptr;
        for (const TVAQClassID* ID : Registered)
            GetClassBroker()->Unregister(ID);
        IOChannelTest::TearDown();
    }
    // A unit of the part without audio ranges.
    TIOUnit* Plain(uint32_t ID, uint32_t Type) {
        TIOUnit* Unit = Device->AddUnit(ID, Type);
        Unit->SetModeBitsRaw(1);
        return Unit;
    }
    // A key module: its "PFADER" 0xFF makes it one while no fixed carrier type is defined.
    TIOUnit* KeyModule(uint32_t ID) {
        TIOUnit* Unit = Plain(ID, KeyModuleType);
        Unit->SetPropData(u"PFADER", TVAQPropertyData(uint8_t{0xFF}));
        return Unit;
    }
    static TUnitSetKey* AddKey(TIOUnit* Unit, uint32_t Number, uint16_t Function = 0, uint32_t Flags = 0) {
        auto* Key = dynamic_cast<TUnitSetKey*>(Unit->GetKeyCarrier()->MakeKey(Number, 0xFFFFFFFF));
        Key->Function = Function;
        Key->Flags = Flags;
        return Key;
    }
    static TUnitSetKey* KeyOf(TIOUnit* Unit, uint32_t Number) {
        return dynamic_cast<TUnitSetKey*>(Unit->GetKeyCarrier()->FindKey(Number));
    }

    TUnitSetDevice* Set = nullptr;
    std::vector<const TVAQClassID*> Registered;
};

} // namespace unitsettest
