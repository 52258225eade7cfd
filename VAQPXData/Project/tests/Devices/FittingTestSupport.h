// The setting of the fitting, connection and routing tests of a device: a unit double with wires, DSP signals and a
// routing journal, a scripted and recording fitter, a port that hands the fitter out for every fitter record of the
// database, and a small hardware set with the ROUTER priority, the controller resources and the routing texts.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/FitterIntf.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fittingtest {

using namespace devicetest;

// What the units and the device's handler heard, in order.
inline std::vector<std::string>& FittingJournal() {
    static std::vector<std::string> Journal;
    return Journal;
}

// A unit with wires (local port -> far unit and port), a component reference, sub-units, DSP signals and
// a journal of its routing.
class TFittingUnit : public TPXObject, public IIOUnit {
public:
    explicit TFittingUnit(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOUnit"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TFittingUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }

    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return PartType; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    bool SetUnitType(uint32_t Part, int32_t, int32_t) override {
        PartType = Part;
        return true;
    }
    bool IsReservedNumber() override { return Reserved; }
    UnicodeString GetUnitName() override { return Name.empty() ? Platform::Format(u"Unit %u", GetID()) : Name; }
    void ListPortLinks(std::vector<TUnitPortLink>& Out) override { Out.insert(Out.end(), Links.begin(), Links.end()); }
    uint32_t GetComponentRef() override { return ComponentRef; }
    void ListSubUnitIDs(std::vector<uint32_t>& IDs) override {
        IDs.insert(IDs.end(), SubUnits.begin(), SubUnits.end());
    }
    uint16_t FindCompatibleInterface(const TUnitItemAddr& Other) override {
        Offered.push_back(Other.PortOrItem);
        auto It = Compatible.find(Other.PortOrItem);
        return It != Compatible.end() ? It->second : 0;
    }
    bool CanConnectPortTo(uint16_t Local, IIOUnit*, uint16_t) override { return Connectable.count(Local) != 0; }
    bool ConnectPort(uint16_t Local, IIOUnit* Remote, uint16_t RemotePort, bool) override {
        Links.push_back({Local, static_cast<uint16_t>(Remote->GetUnitBlockID()), RemotePort});
        return true;
    }
    IIOUnit* GetConnectedUnit(uint16_t Local) override {
        for (const TUnitPortLink& Link : Links)
            if (Link.LocalPort == Local)
                return this;
        return nullptr;
    }
    uint16_t GetPortOf(IIOUnit* Remote) override {
        for (const TUnitPortLink& Link : Links)
            if (Link.RemoteUnit == Remote->GetUnitBlockID())
                return Link.LocalPort;
        return 0;
    }
    void RenumberUnit(uint16_t OldID, uint16_t NewID) override {
        for (TUnitPortLink& Link : Links)
            if (Link.RemoteUnit == OldID)
                Link.RemoteUnit = static_cast<uint16_t>(NewID);
    }
    void SetNetworkGroup(uint32_t Value) override { Group = Value; }
    void OnDeviceEvent(int32_t Code, intptr_t) override {
        FittingJournal().push_back("unit " + std::to_string(GetID()) + " event " + std::to_string(Code));
        if (EventHook)
            EventHook(Code);
    }
    void OnDeviceNotify(Bo_ns::IVAQClass*, intptr_t A, intptr_t B) override {
        FittingJournal().push_back("unit " + std::to_string(GetID()) + " notify " + std::to_string(A) + " " +
                                   std::to_string(B));
    }
    void ListDSPSignals(bool Outputs, std::vector<TUnitDSPSignal>& Signals) override {
        const auto& From = Outputs ? DSPOutputs : DSPInputs;
        Signals.insert(Signals.end(), From.begin(), From.end());
    }
    uint32_t GetRoutingKind() override { return RoutingKind; }
    int32_t AddRouting(bool Input, uint16_t Count, uint16_t Address, uint8_t First, uint8_t Second) override {
        Routes.push_back(Platform::Utf16ToUtf8(Platform::Format(u"pass %d %u %u %u %u", int32_t{Input}, Count, Address,
                                                                uint32_t{First}, uint32_t{Second})));
        return Address + 10;
    }
    uint16_t AddRoutingAddr(uint32_t AudioID, uint16_t Count, uint16_t Address, uint8_t Port) override {
        Routes.push_back(
            Platform::Utf16ToUtf8(Platform::Format(u"master %u %u %u %u", AudioID, Count, Address, uint32_t{Port})));
        return static_cast<uint16_t>(Address + 100);
    }
    void ClearRoutings() override {
        Routes.clear();
        ++Clears;
    }

    uint32_t PartType = 0;
    bool Reserved = false;
    UnicodeString Name;
    std::vector<TUnitPortLink> Links;
    uint32_t ComponentRef = 0;
    std::vector<uint32_t> SubUnits;
    std::map<uint16_t, uint16_t> Compatible;
    std::vector<uint16_t> Offered;
    std::set<uint16_t> Connectable;
    uint32_t Group = 0;
    std::function<void(int32_t)> EventHook;
    std::vector<TUnitDSPSignal> DSPInputs;
    std::vector<TUnitDSPSignal> DSPOutputs;
    uint32_t RoutingKind = 0;
    std::vector<std::string> Routes;
    int Clears = 0;
};

// A fitter whose answers are set by the test and which records what it was given.
class TScriptedFitter : public IHWFitter {
public:
    TKindedValue GetPartValue(uint32_t UnitID, std::u16string_view Key, uint32_t) override {
        if (auto Const = Consts.find(std::u16string(Key)); Const != Consts.end())
            return Const->second;
        UnitAsked.push_back(UnitID);
        auto It = UnitValues.find(UnitID);
        return It != UnitValues.end() ? It->second : TKindedValue{};
    }
    TKindedValue GetDataSetDefine(std::u16string_view) override { return {}; }
    void SetIgnoredResources(const std::vector<UnicodeString>& Names) override { Ignored = Names; }
    void AddFitPart(IHWConfigPart* Part) override { Parts.push_back(Part->GetBlockID()); }
    void AddConnection(const THWConfigConnect& Connect) override {
        Connections.push_back(
            {Connect.FromUnit->GetUnitBlockID(), Connect.FromPort, Connect.ToUnit->GetUnitBlockID(), Connect.ToPort});
    }
    uint32_t DoFit(bool ScenarioCheck) override {
        ScenarioChecks.push_back(ScenarioCheck);
        if (OnRun)
            OnRun();
        if (Throw)
            throw Platform::Exception(u"the fitter broke");
        return Result;
    }
    TKindedValue GetConnectionCapacity(uint32_t UnitID, uint32_t Port, std::u16string_view Resource) override {
        ++PortCalls;
        LastResource = std::u16string(Resource);
        auto It = Ports.find({UnitID, Port});
        return It != Ports.end() ? It->second : Default;
    }
    TKindedValue GetConnectionDeliveredValue(uint32_t UnitID, uint32_t Port, std::u16string_view) override {
        auto It = Conditions.find({UnitID, Port});
        return It != Conditions.end() ? It->second : TKindedValue{};
    }
    void ListResultParts(Bo_ns::TObjectsList& List) override {
        for (const UnicodeString& Text : Messages)
            List.push_back(Bo_ns::TListObject(0, Text, 0));
    }

    struct TConnection {
        uint32_t From;
        uint16_t FromPort;
        uint32_t To;
        uint16_t ToPort;
        bool operator==(const TConnection&) const = default;
    };
    uint32_t Result = 4;
    bool Throw = false;
    std::function<void()> OnRun;
    std::vector<UnicodeString> Ignored;
    std::vector<uint32_t> Parts;
    std::vector<TConnection> Connections;
    std::vector<bool> ScenarioChecks;
    std::map<uint32_t, TKindedValue> UnitValues;
    // Answers of the unit resources by key, for every unit (the device's constants while it is fitted).
    std::map<std::u16string, TKindedValue> Consts;
    std::vector<uint32_t> UnitAsked;
    std::map<std::pair<uint32_t, uint32_t>, TKindedValue> Ports;
    std::map<std::pair<uint32_t, uint32_t>, TKindedValue> Conditions;
    TKindedValue Default;
    std::vector<UnicodeString> Messages;
    std::u16string LastResource;
    int PortCalls = 0;
};

// The process's port with the scripted fitter behind every fitter record.
class TFittingPort : public IPXHWDBPort {
public:
    explicit TFittingPort(IPXHWDBPort* Inner) : FInner(Inner) {}
    uint32_t StrToHash(std::u16string_view Name) override { return FInner->StrToHash(Name); }
    TKindedValue GetDefine(std::u16string_view Name) override { return FInner->GetDefine(Name); }
    TKindedValue GetPartDefine(uint32_t Part, uint32_t Mode, std::u16string_view Name) override {
        return FInner->GetPartDefine(Part, Mode, Name);
    }
    UnicodeString GetTextSetting(std::u16string_view Name) override { return FInner->GetTextSetting(Name); }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return FInner->GetXMLClassRegistry(); }
    void AddClient(IHWDBClient* Client) override { FInner->AddClient(Client); }
    void RemoveClient(IHWDBClient* Client) override { FInner->RemoveClient(Client); }
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return FInner->GetInfoDB(); }
    bool HasDatabase() override { return FInner->HasDatabase(); }
    Hwinfo_ns::IHWDBQueries* GetQueries() override { return FInner->GetQueries(); }
    Bo_ns::IItemRegister* GetItemRegister() override { return FInner->GetItemRegister(); }
    bool GetKeyTerms(std::u16string_view List, std::vector<uint32_t>& IDs) override {
        return FInner->GetKeyTerms(List, IDs);
    }
    bool GetKeyTermNames(std::u16string_view List, std::vector<UnicodeString>& Names) override {
        return FInner->GetKeyTermNames(List, Names);
    }
    bool Evaluate(std::u16string_view Expression, IPXObject* Context, int32_t& Value) override {
        return FInner->Evaluate(Expression, Context, Value);
    }
    uint32_t GetSelectedVersion() override { return FInner->GetSelectedVersion(); }
    bool HasPart(uint32_t Part) override { return FInner->HasPart(Part); }
    uint32_t CreateFitter(const UnicodeString& Name) override { return FInner->CreateFitter(Name); }
    bool DeleteFitter(uint32_t ID) override { return FInner->DeleteFitter(ID); }
    bool HasFitter(uint32_t ID) override { return FInner->HasFitter(ID); }
    IHWFitter* ResolveFitter(uint32_t ID) override {
        return FInner->HasFitter(ID) && !NoFitter ? static_cast<IHWFitter*>(&Fitter) : nullptr;
    }
    std::vector<UnicodeString> ListFitterNames() override { return FInner->ListFitterNames(); }
    bool ListPartInterfaces(uint32_t Part, uint32_t Mode, std::u16string_view Resource,
                            std::vector<uint16_t>& Ports) override {
        return FInner->ListPartInterfaces(Part, Mode, Resource, Ports);
    }

    TScriptedFitter Fitter;
    bool NoFitter = false;

private:
    IPXHWDBPort* FInner;
};

constexpr uint32_t RouterPart = 7101;
constexpr uint32_t PlainPart = 7102;
constexpr uint32_t PortPart = 7103;
constexpr uint32_t MasterPart = 7104;

// The ROUTER part has the priority 1, the master part names itself as master unit 1; the port part has
// three interfaces, of which port 2 carries the resource DAin; the controller resources and the routing
// texts are defined; "IGNORE_RESOURCES" names two terms.
inline vaqtest::THWDefinitions FittingDefinitions(bool WithStrings = true) {
    std::string Strings;
    if (WithStrings)
        Strings = R"(<STRINGLIST NAME="English">
    <STRING NAME="STR_NOROUTE">No route from %s to %s</STRING>
    <STRING NAME="STR_ROUTING_FAIL">Routing %s to %s failed for %s</STRING>
    <STRING NAME="STR_ROUTING_ERROR">Routing error for %s</STRING>
  </STRINGLIST>)";
    const std::string Parts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PFitRouter" Value="7101"/>
    <DEFINE type="PartType" Name="PFitPlain" Value="7102"/>
    <DEFINE type="PartType" Name="PFitPorts" Value="7103"/>
    <DEFINE type="resource" Name="ROUTER_PRIORITY" Value="1"/>
    <DEFINE type="resource" Name="CONTROLLER_CONNECT" Value="2"/>
    <DEFINE type="resource" Name="AUDIO_CONTROLLER" Value="3"/>
    <DEFINE type="resource" Name="DAin" Value="4"/>
    <DEFINE type="resource" Name="DAout" Value="5"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="IGNORE_RESOURCES" terms="DAin, DAout"/>
    <RELATION key="FITPORT" terms="FITPORT"/>
  </RELATIONS>
  )" + Strings + R"(
  <PARTLIST>
    <PART typeid="7101" name="Fit Router"><DEFAULTMODE> 0 </DEFAULTMODE>
      <PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B"><DEFINES><RESOURCE Name="ROUTER_PRIORITY" Value="1"/></DEFINES></FUNCTIONBLOCK>
    </PART>
    <PART typeid="7102" name="Fit Plain"><DEFAULTMODE> 0 </DEFAULTMODE>
      <PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B"/>
    </PART>
    <PART typeid="7103" name="Fit Ports"><DEFAULTMODE> 0 </DEFAULTMODE>
      <PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B">
        <INTERFACE PortID="1" Name="Fit A" Type="FITPORT"/>
        <INTERFACE PortID="2" Name="Fit B" Type="FITPORT"><RESOURCE Name="DAin"/></INTERFACE>
        <INTERFACE PortID="3" Name="Fit C" Type="FITPORT"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>fit.xml</include></HARDWARE>"},
            {"fit.xml", Parts}};
}

class FittingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        RegisterUnitClass();
        FittingJournal().clear();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(Definitions()));
        Port = std::make_unique<TFittingPort>(GetProcessHWDBPort());
        SetHWDBPort(Port.get());
        Device = MakeDevice();
        Device->SetLabel(u"Desk");
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        Port.reset();
        Hardware.reset();
        DeviceTest::TearDown();
    }
    virtual bool WithStrings() const { return true; }
    virtual TBaseDevice* MakeDevice() { return AddDevice(); }
    // The class the device makes its units of, and the hardware set.
    virtual void RegisterUnitClass() {
        GetClassBroker()->Register(UnitClass, &TFittingUnit::Create, "fittingtest::TFittingUnit");
    }
    virtual vaqtest::THWDefinitions Definitions() { return FittingDefinitions(WithStrings()); }
    TFittingUnit* Add(uint32_t ID, uint32_t Part = PlainPart) {
        return dynamic_cast<TFittingUnit*>(Device->InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr));
    }
    TFittingUnit* UnitOf(uint32_t ID) { return dynamic_cast<TFittingUnit*>(Device->GetIOUnit(ID)); }
    // A wire at both ends.
    static void Wire(TFittingUnit* A, uint16_t PortA, TFittingUnit* B, uint16_t PortB) {
        A->Links.push_back({PortA, static_cast<uint16_t>(B->GetID()), PortB});
        B->Links.push_back({PortB, static_cast<uint16_t>(A->GetID()), PortA});
    }
    std::vector<uint32_t> UnitIDs() {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Index < Device->GetIOUnitCount(); ++Index)
            IDs.push_back(Device->GetIOUnitAt(Index)->GetUnitBlockID());
        return IDs;
    }
    TScriptedFitter& Fitter() { return Port->Fitter; }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TFittingPort> Port;
    TBaseDevice* Device = nullptr;
};

} // namespace fittingtest
