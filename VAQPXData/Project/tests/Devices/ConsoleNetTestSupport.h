// The setting of the console tests: hardware with console units, panels of several categories mounted through mount
// ports, a package and its component, a router with the limits, and doubles of the virtual mixer, the snapshot
// channel and the mixer snapshot registered under their class ids.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Devices/ConsoleNet.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace consnettest {

using namespace devicetest;

constexpr uint32_t ConsoleType = 6301;
constexpr uint32_t Panel1Type = 6302;
constexpr uint32_t Panel2Type = 6303;
constexpr uint32_t Panel7Type = 6304;
constexpr uint32_t Panel14Type = 6305;
constexpr uint32_t PackageType = 6306;
constexpr uint32_t SubPartType = 6307;
constexpr uint32_t RouterType = 6308;
constexpr uint32_t OtherType = 6309;
constexpr uint32_t DummyType = 6310;
constexpr uint32_t LimitedInType = 6311;
constexpr uint32_t AssocType = 6312;

// The defines of the set: the resources the parts use, the part types, and the console dummy when asked for.
// A limit the router does not define is not declared either: a declared resource name answers its own number.
inline std::string ConsNetDefines(bool WithDummy, const std::string& RouterDefines) {
    std::string Text = R"(<DEFINES>
    <DEFINE type="resource" Name="MOUNT" Value="101"/>
    <DEFINE type="resource" Name="ROUTER_PRIORITY" Value="102"/>
    <DEFINE type="resource" Name="MAX_DBU" Value="105"/>
    <DEFINE type="resource" Name="PORTID_DIFF_PFADER_ASSOC" Value="106"/>)";
    if (RouterDefines.find("MAX_MIXER_SNAPSHOTS") != std::string::npos)
        Text += R"(<DEFINE type="resource" Name="MAX_MIXER_SNAPSHOTS" Value="103"/>)";
    if (RouterDefines.find("MAX_CHANNEL_SETUPS") != std::string::npos)
        Text += R"(<DEFINE type="resource" Name="MAX_CHANNEL_SETUPS" Value="104"/>)";
    for (uint32_t Type = ConsoleType; Type <= 6312; ++Type)
        if (Type != DummyType)
            Text += "<DEFINE type=\"PartType\" Name=\"CN" + std::to_string(Type) + "\" Value=\"" +
                    std::to_string(Type) + "\"/>";
    for (int Category : {1, 2, 3, 4, 5, 7, 14})
        Text += "<DEFINE type=\"UnitClassType\" Name=\"CNClass" + std::to_string(Category) + "\" Value=\"" +
                std::to_string(Category) + "\"/>";
    Text += "<DEFINE type=\"PartType\" Name=\"" + std::string(WithDummy ? "PT_CONSOLE_DUMMY" : "CN6310") +
            "\" Value=\"6310\"/>";
    return Text + "</DEFINES>";
}

// A part of the category with the given ports: up-link port 1 ("CNLINK") and mount ports 2-5 ("CNMOUNT"), both
// carrying the mount resource, and the defines.
inline std::string ConsNetPart(uint32_t Type, int32_t Category, bool Link, const std::string& Defines = "") {
    std::string Text = "<PART typeid=\"" + std::to_string(Type) + "\" name=\"Part" + std::to_string(Type) +
                       "\" defaultlabel=\"\" class=\"" + std::to_string(Category) +
                       "\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"B\">";
    if (Link)
        Text += R"(<INTERFACE PortID="1" Name="Link" Type="CNLINK"><RESOURCE Name="MOUNT"/></INTERFACE>)";
    for (int Port = 2; Port <= 5; ++Port)
        Text += "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"Mount" + std::to_string(Port) +
                "\" Type=\"CNMOUNT\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>";
    Text += "<DEFINES>" + Defines + "</DEFINES>";
    return Text + "</FUNCTIONBLOCK></PART>";
}

// The router's limits as defines: (name, value) pairs.
inline std::string ConsNetRouterDefines(std::initializer_list<std::pair<const char*, int64_t>> Limits) {
    std::string Text = R"(<RESOURCE Name="ROUTER_PRIORITY" Value="1"/>)";
    for (auto [Name, Value] : Limits)
        Text += "<RESOURCE Name=\"" + std::string(Name) + "\" Value=\"" + std::to_string(Value) + "\"/>";
    return Text;
}

inline vaqtest::THWDefinitions ConsNetHardware(const std::string& RouterDefines, bool WithDummy = true,
                                               const std::string& SubParts = "6307", int64_t AssocDiff = 1) {
    std::string Parts =
        ConsNetPart(ConsoleType, 5, false) + ConsNetPart(Panel1Type, 1, true) + ConsNetPart(Panel2Type, 2, true) +
        ConsNetPart(Panel7Type, 7, true) + ConsNetPart(Panel14Type, 14, true) + ConsNetPart(PackageType, 1, true) +
        ConsNetPart(SubPartType, 3, true) + ConsNetPart(RouterType, 4, false, RouterDefines) +
        ConsNetPart(OtherType, 3, true) + ConsNetPart(DummyType, 5, false) +
        ConsNetPart(LimitedInType, 4, true, R"(<RESOURCE Name="MAX_DBU" Value="24"/>)") +
        ConsNetPart(AssocType, 2, true,
                    "<RESOURCE Name=\"PORTID_DIFF_PFADER_ASSOC\" Value=\"" + std::to_string(AssocDiff) + "\"/>");
    std::string Set = "<HARDWARE>" + ConsNetDefines(WithDummy, RouterDefines) +
                      "<RELATIONS><RELATION key=\"CNMOUNT\" terms=\"CNLINK,CNMOUNT\"/><RELATION key=\"CNLINK\" "
                      "terms=\"CNMOUNT\"/><RELATION key=\"CONSOLESUBPART_CONFIGURABLE\" terms=\"" +
                      SubParts + "\"/></RELATIONS><PARTLIST>" + Parts + "</PARTLIST></HARDWARE>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>"},
            {"parts.xml", Set}};
}

// A virtual mixer: numbers one fader per unit it is given, records the hardware step and keeps a fader-object
// count.
class TConsNetMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TConsNetMixer(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TVirtualMixer"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TConsNetMixer(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    UnicodeString GetMixerName() override { return Platform::Format(u"Mixer %u", GetID()); }
    uint32_t NumberPhysicalFaders(uint32_t Running, uint32_t& Offset, TObjectsList& Units, TObjectsList& Output,
                                  IPXObject* LeaveOut) override {
        ++Calls;
        for (const TListObject& Entry : Units) {
            auto* Unit = Entry.GetObject<IPXObject>();
            // A unit that takes the number of an associated unit (254) is not numbered here.
            auto* Own = dynamic_cast<TIOUnit*>(Unit);
            if (Unit == nullptr || Unit == LeaveOut || (Own != nullptr && Own->GetPFaderOffset() == 254))
                continue;
            ++Running;
            Output.push_back(TListObject(Unit, Running + Base));
        }
        Offset += 1;
        return Running;
    }
    uint32_t GetFaderObjectCount() override { return Objects; }
    void SetFaderObjectCount(uint32_t Count) override { Objects = Count; }
    void BeforeMixerHWInfoUpdate(int32_t, int32_t) override;

    uint32_t Base = 0;
    uint32_t Objects = 0;
    int Calls = 0;
};

// The order of the steps of a database update, as the doubles record them.
inline std::vector<std::string>& ConsNetSteps() {
    static std::vector<std::string> Steps;
    return Steps;
}

inline void TConsNetMixer::BeforeMixerHWInfoUpdate(int32_t, int32_t) {
    ConsNetSteps().push_back("mixer " + std::to_string(GetID()));
}

class TConsNetSnapshotChannel : public TPXObject, public IMixerSnapshotChannel {
public:
    explicit TConsNetSnapshotChannel(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TMixerSnapshotChannel"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TConsNetSnapshotChannel(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    void ResizeChannelIDs(uint32_t Count) override { Mixers = Count; }
    bool BeforeHWInfoUpdate(int32_t, int32_t) override {
        ConsNetSteps().push_back("child");
        return true;
    }
    uint32_t Mixers = 0;
};

class TConsNetSnapshot : public TPXObject {
public:
    explicit TConsNetSnapshot(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TMixerSnapshot"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TConsNetSnapshot(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
};

// A device in a project with the program's own I/O units on the console hardware, and the doubles registered.
class ConsoleNetTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        for (auto [Name, Create] : Doubles()) {
            GetClassBroker()->Unregister(FindPXClassID(Name));
            GetClassBroker()->Register(FindPXClassID(Name), Create, Name);
        }
        ConsNetSteps().clear();
    }
    void TearDown() override {
        Root.reset();
        for (auto [Name, Create] : Doubles())
            GetClassBroker()->Unregister(FindPXClassID(Name));
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    static std::vector<std::pair<const char*, TVAQClassCreateFunc>> Doubles() {
        return {{"TVirtualMixer", &TConsNetMixer::Create},
                {"TMixerSnapshotChannel", &TConsNetSnapshotChannel::Create},
                {"TMixerSnapshot", &TConsNetSnapshot::Create}};
    }
    // Imports the hardware and makes the console device.
    void Load(const vaqtest::THWDefinitions& Definitions) {
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(Definitions));
        SetHWDBPort(GetProcessHWDBPort());
        Device = AddDevice();
    }
    void Load(std::initializer_list<std::pair<const char*, int64_t>> Limits = {}) {
        Load(ConsNetHardware(ConsNetRouterDefines(Limits)));
    }
    TIOUnit* Add(uint32_t Type, uint32_t ID, const char16_t* Label = u"") {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr && Label[0] != 0)
            Unit->SetLabel(Label);
        return Unit;
    }
    // Mounts the unit with its link port on the mount port of the carrier.
    static void Mount(TIOUnit* Carrier, uint16_t Port, TIOUnit* Unit) {
        ASSERT_TRUE(Carrier->ConnectPort(Port, Unit, 1, false)) << Carrier->GetID() << " -> " << Unit->GetID();
    }
    TConsoleNets& Nets() { return *Device->GetConsoleNetVector(); }
    std::vector<uint32_t> NetIDs() {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Index < Nets().Size(); ++Index)
            IDs.push_back(Nets().GetByIndex(Index)->GetID());
        return IDs;
    }
    static std::vector<uint32_t> IDsOf(const TObjectsList& List) {
        std::vector<uint32_t> IDs;
        for (const TListObject& Entry : List)
            IDs.push_back(Entry.id);
        return IDs;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
};

} // namespace consnettest
