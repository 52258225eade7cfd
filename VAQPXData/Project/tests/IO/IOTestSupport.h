// The setting of the I/O unit tests: test hardware imported from XML (a fader module, an I/O card with GPIO records, a
// core with interfaces), a device over the device interface with a unit list and register, a project that records
// after-load procedures, and stand-ins for the logic and audio-id providers while the program has none registered.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Keys/Display.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace iotest {

using namespace Bo_ns;
using namespace Pxd_ns;

// Part types of the test hardware.
inline constexpr uint32_t FaderModuleType = 783;
inline constexpr uint32_t IOCardType = 5001;
inline constexpr uint32_t CoreType = 5002;

inline const char* const Master = "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include></HARDWARE>";

// Two strips of two keys, one display and one encoder each; an I/O card with a stereo and a mono
// signal and the logic records input, output, input; a core with three interfaces.
inline const char* const IOParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestFaderModule" Value="783"/>
    <DEFINE type="PartType" Name="TestIOCard" Value="5001"/>
    <DEFINE type="PartType" Name="TestCore" Value="5002"/>
    <DEFINE type="UnitClassType" Name="Core" Value="1"/>
    <DEFINE type="UnitClassType" Name="IOCard" Value="5"/>
    <DEFINE type="UnitClassType" Name="Panel" Value="14"/>
    <DEFINE type="PanelKeyType" Name="Lit" Value="1"/>
    <DEFINE type="PanelDisplayType" Name="Oled" Value="1"/>
    <DEFINE type="DisplayLineMode" Name="Caption" Value="0"/>
    <DEFINE type="EncoderType" Name="Rotary" Value="1"/>
    <DEFINE type="AudioType" Name="Analog" Value="1"/>
    <DEFINE type="IOFlag" Name="Input" Value="0"/>
    <DEFINE type="IOFlag" Name="Output" Value="1"/>
    <DEFINE type="AudioFormat" Name="Mono" Value="0"/>
    <DEFINE type="AudioFormat" Name="Stereo" Value="1"/>
    <DEFINE type="IOType" Name="Mic" Value="1"/>
    <DEFINE type="IOType" Name="Line" Value="2"/>
    <DEFINE type="LogicType" Name="In" Value="1"/>
    <DEFINE type="LogicType" Name="Out" Value="128"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$TestFaderModule" name="Test Fader Module" defaultlabel="FM" class="$Panel">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="Faders" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Strips">
        <KEY ID="1" type="$Lit" name="Sel 1" text="SEL" Pos="10,10"/>
        <KEY ID="2" type="$Lit" name="On 1" text="ON" Pos="10,30"/>
        <KEY ID="3" type="$Lit" name="Sel 2" text="SEL" Pos="50,10"/>
        <KEY ID="4" type="$Lit" name="On 2" text="ON" Pos="50,30"/>
        <DISPLAY DisplayID="1" type="$Oled" Cols="64" Rows="16"><LINE ID="1" mode="$Caption"/></DISPLAY>
        <DISPLAY DisplayID="2" type="$Oled" Cols="64" Rows="16"><LINE ID="1" mode="$Caption"/></DISPLAY>
        <ENCODER EncoderID="1" type="$Rotary" label="Pan 1" Pos="10,50"/>
        <ENCODER EncoderID="2" type="$Rotary" label="Pan 2" Pos="50,50"/>
        <INTERFACE PortID="1" Name="Fader port" Type="FaderPort"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$TestIOCard" name="Test IO Card" defaultlabel="IOC" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <INTERFACE PortID="1" Name="Card port" Type="CardPort"/>
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="In 1-2" Offset="0" Range="2" Type="$Mic" Format="$Stereo"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$Analog" Output="$Output">
          <CHANNEL Name="Out 1" Offset="0" Range="1" Type="$Line" Format="$Mono"/>
        </SIGNAL>
        <LOGIC LogicID="1" Type="$In" name="Door"/>
        <LOGIC LogicID="2" Type="$Out" name="Lamp"/>
        <LOGIC LogicID="3" Type="$In" name="Fader start"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$TestCore" name="Test Core" defaultlabel="Core" class="$Core">
      <PARTMODE ID="0" NAME="Standard" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Base">
        <INTERFACE PortID="1" Name="Slot 1" Type="CardSlot"/>
        <INTERFACE PortID="2" Name="Slot 2" Type="CardSlot"/>
        <INTERFACE PortID="10" Name="Fader link" Type="FaderLink"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// Stands in for the logic provider id while none is registered: allocates nothing, remembers what
// it was asked, counts the live ones.
class TTestLogicProvider : public IVAQClass, public THexNum<unsigned short>, public ILogicProviderID {
public:
    explicit TTestLogicProvider(IBlockObject* Parent) : IVAQClass(FindPXClassID("TLogicProviderID")), Owner(Parent) {
        ++Live;
    }
    ~TTestLogicProvider() override { --Live; }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestLogicProvider(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<IVAQClass*>(Made);
    }
    IPXObject* GetOwner() override { return dynamic_cast<IPXObject*>(Owner); }
    UnicodeString GetProviderText() override { return u"test provider"; }
    uint8_t GetLogicKind() override { return Kind; }
    uint16_t GetLogicCount() override { return Count; }
    bool GetLogicRegisterFlag() override { return Registered; }
    bool AllocateOwnBlock(uint8_t K, uint16_t C, bool R) override {
        Kind = K;
        Count = C;
        Registered = R;
        return true;
    }
    IBlockObject* Owner = nullptr;
    uint8_t Kind = 0;
    uint16_t Count = 0;
    bool Registered = false;
    static inline int Live = 0;
};

// Stands in for an audio-id provider while none is registered: an address and an info record.
class TTestAudioProvider : public TPXObject, public IAudioIDProvider {
public:
    explicit TTestAudioProvider(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestAudioProvider(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Addr", Addr);
        Filter->DoIO(u"Info", Info);
        return Filter->GetResult();
    }
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"test audio"; }
    uint32_t GetAddrRecord() override { return Addr; }
    uint32_t GetInfoRecord() override { return Info; }
    uint32_t Addr = 0;
    uint32_t Info = 0;
};

// Stands in for the audio channel and the key while none is registered: streams nothing.
class TTestChannel : public TPXObject {
public:
    explicit TTestChannel(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestChannel(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

// A device over the device interface: its units in a list (child id 3), a register by id, the
// notices of changed connections, and a flag set as its destruction begins.
class TTestDevice : public TPXObject, public IBaseDevice, public IAllocProvider {
public:
    explicit TTestDevice(IBlockObject* Parent, uint32_t ID = 1) : TPXObject(Parent, ID, false, 0) {
        Units = new TPXObjectVec(&ClassID_TIOUnit, this, 3, u"IOUNIT", 0);
    }
    ~TTestDevice() override {
        Destroying = true;
        delete Units;
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* List = Units;
        Filter->DoIONamedBO(u"&Units", List, 0);
        return Filter->GetResult();
    }
    TIOUnit* AddUnit(uint32_t ID, uint32_t Type = 0) {
        auto* Unit = dynamic_cast<TIOUnit*>(Units->Add(0xFFFFFFFF));
        Unit->SetID(ID, 0);
        Unit->SetTypeIDRaw(Type);
        return Unit;
    }

    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    void AddUnitToRegister(IIOUnit* Unit) override {
        EXPECT_FALSE(Destroying);
        Register.insert(Unit);
    }
    void RemoveUnitFromRegister(IIOUnit* Unit) override {
        EXPECT_FALSE(Destroying) << "a unit called into its device during the device's destruction";
        Register.erase(Unit);
    }
    IIOUnit* FindRegisteredUnit(uint16_t ID) override {
        for (IIOUnit* Unit : Register)
            if (Unit->GetUnitBlockID() == ID)
                return Unit;
        return nullptr;
    }
    bool IsDeviceDestroying() override { return Destroying; }
    void NotifyPortConnection(IIOUnit* Unit, const TUnitItemAddr& Old, const TUnitItemAddr& New) override {
        Notices.push_back({Unit, Old, New});
    }

    struct TNotice {
        IIOUnit* Unit;
        TUnitItemAddr Old;
        TUnitItemAddr New;
    };
    TPXObjectVec* Units = nullptr;
    std::set<IIOUnit*> Register;
    std::vector<TNotice> Notices;
    bool Destroying = false;
};

// A project root that records the after-load procedures its objects register.
class TIOTestProject : public pxtest::TTestProject {
public:
    bool AddObjectAfterLoadProc(uint32_t Key, void (*Code)(void*, TPXProject*), void* Object) override {
        Procs.push_back({Key, Code, Object});
        return true;
    }
    struct TProc {
        uint32_t Key;
        void (*Code)(void*, TPXProject*);
        void* Object;
    };
    std::vector<TProc> Procs;
};

// The project classes registered with their creators (and the stand-ins where a class has none), the
// test hardware imported and served through the process's hardware-database port.
class IOUnitTest : public pxtest::PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        TVAQClassBroker& Broker = *GetClassBroker();
        for (auto [Name, Create] :
             {std::pair{"TLogicProviderID", &TTestLogicProvider::Create},
              std::pair{"TAudioIDProvider", &TTestAudioProvider::Create},
              std::pair{"TIOChannel", &TTestChannel::Create}, std::pair{"TKey", &TTestChannel::Create}}) {
            const TVAQClassID* ID = FindPXClassID(Name);
            if (ID != nullptr && !Broker.IsRegistered(ID)) {
                Broker.Register(ID, Create, Name);
                Doubles.push_back(ID);
            }
        }
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", Master}, {"io.xml", IOParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        SetDefaultModeBit(0);
    }
    void TearDown() override {
        SetDefaultModeBit(0);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        for (const TVAQClassID* ID : Doubles)
            GetClassBroker()->Unregister(ID);
        Doubles.clear();
        PXRootTest::TearDown();
    }
    bool LogicProviderIsDouble() const {
        const TVAQClassID* ID = FindPXClassID("TLogicProviderID");
        for (const TVAQClassID* Double : Doubles)
            if (Double == ID)
                return true;
        return false;
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::vector<const TVAQClassID*> Doubles;
};

// The unit's binary32 image written with the version record (and filter flags).
inline std::vector<uint8_t> WriteBinary(IBlockObject& Object, uint32_t Flags = 0,
                                        const TBlockFilterVersion* Given = nullptr) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = Given != nullptr ? *Given : ProjectFileVersion;
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, Flags | bffNoJobs | bffKeepWriteTime, &Version);
    Filter.GetWriteTime().SetValue(0x5F000000);
    EXPECT_LT(Filter.Write(u"IOUNIT", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

inline int16_t ReadBinary(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, Flags | bffNoJobs, &Version);
    return Filter.Read(u"IOUNIT", &Object, false);
}

// Writes the object through a text filter (XML or JSON) and reads it into the other.
template <class F>
int16_t ThroughText(IBlockObject& From, IBlockObject& Into) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Text;
    {
        F Writer(&Text, bffNoJobs, &Version);
        EXPECT_LT(Writer.Write(u"IOUNIT", &From), bfrFirstError);
    }
    Text.SetPosition(0);
    F Reader(&Text, bffNoJobs, &Version);
    return Reader.Read(u"IOUNIT", &Into, false);
}

} // namespace iotest
