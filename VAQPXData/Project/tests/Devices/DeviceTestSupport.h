// The setting of the device tests: a project root with the project classes, a small unit class under the unit's class
// id, devices placed in the project's lists, and a message host that answers with a fixed button.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "Platform/Threads.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProjectMessages.h"
#include "VAQUtil/VAQMsgForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devicetest {

using namespace pxtest;

// A unit with what its device asks of it; set-type fails for the part type FailingPart.
class TTestUnit : public TPXObject, public IIOUnit {
public:
    static constexpr uint32_t FailingPart = 0xBAD;

    explicit TTestUnit(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOUnit"));
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"PackageID", PackageID, ttypUInt16),
            PropMember(u"ComponentID", ComponentID, ttypUInt16),
            PropMember(u"ChildID", ChildID, ttypUInt16),
        };
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Part", PartType);
        Filter->DoIO(u"Mode", PartMode);
        return Filter->GetResult();
    }

    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return PartType; }
    uint32_t GetPartMode() override { return PartMode; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    bool SetUnitType(uint32_t Part, int32_t, int32_t) override {
        PartType = Part;
        return Part != FailingPart;
    }
    bool IsReservedNumber() override { return Reserved; }
    bool IsMountedUnit() override { return Mounted; }
    uint8_t GetUnitMixer() override { return Mixer; }
    UnicodeString GetUnitName() override { return Platform::Format(u"Unit %u", GetID()); }
    void AddPackageMember(IIOUnit* Unit, bool AsComponent) override {
        (AsComponent ? Components : Children).push_back(Unit);
    }
    uint32_t GetKeyCarrierType() override { return CarrierType; }
    IKeyCarrier* GetUnitKeyCarrier() override { return Carrier; }
    void ListInputLogicSources(std::vector<IPXObject*>& Sources) override {
        Sources.insert(Sources.end(), InputSources.begin(), InputSources.end());
    }

    uint32_t PartType = 0;
    uint32_t PartMode = 0;
    uint16_t PackageID = 0;
    uint16_t ComponentID = 0;
    uint16_t ChildID = 0;
    uint8_t Mixer = 255;
    bool Reserved = false;
    bool Mounted = false;
    uint32_t CarrierType = 0;
    IKeyCarrier* Carrier = nullptr;
    std::vector<IIOUnit*> Components;
    std::vector<IIOUnit*> Children;
    std::vector<IPXObject*> InputSources;
};

class TTestKeyCarrier : public IKeyCarrier {
public:
    uint32_t GetKeyCount() override { return 4; }
};

// Answers every message with a fixed button and records the ids shown.
class TDeviceMessageHost : public Vaqinfo_ns::IVAQMsgFormHost {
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

class DeviceTest : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Platform::SetMainThread();
        RegisterProjectManagerMessages();
        UnitClass = FindPXClassID("TIOUnit");
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TTestUnit::Create, "devicetest::TTestUnit");
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    }
    void TearDown() override {
        Root.reset();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        GetClassBroker()->Unregister(UnitClass);
        PXRootTest::TearDown();
    }

    // A device in the project's list with the block id (13 consoles), entered in "AllDevices".
    TBaseDevice* AddDevice(uint32_t ListID = 13, uint32_t ID = 64) {
        TPXObjectVec* List = ListOf(ListID);
        auto* Device = new TBaseDevice(List);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(ID, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return Device;
    }
    TPXObjectVec* ListOf(uint32_t ID) {
        switch (ID) {
        case 6:
            return Root->GetQL6100Devices();
        case 8:
            return Root->GetKHDevices();
        case 9:
            return Root->GetStageBoxDevices();
        case 10:
            return Root->GetThirdPartyDevices();
        case 17:
            return Root->GetCloneDevices();
        case 5:
            return Root->GetBaseDevices();
        default:
            return Root->GetNetDevices();
        }
    }
    static TTestUnit* Unit(TBaseDevice& Device, uint32_t ID) { return dynamic_cast<TTestUnit*>(Device.GetIOUnit(ID)); }
    // Units with the ids and part types, inserted in this order.
    static void AddUnits(TBaseDevice& Device, std::initializer_list<std::pair<uint32_t, uint32_t>> Units) {
        for (auto [ID, Part] : Units)
            ASSERT_NE(Device.InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr), nullptr) << ID;
    }

    const TVAQClassID* UnitClass = nullptr;
    TDeviceMessageHost Host;
    bool WasShowing = false;
    std::unique_ptr<TPXProject> Root;
};

// Part definitions of the device tests: a hardware set of the version with the parts.
// The resource names the parts may define are declared first.
inline vaqtest::THWDefinitions DeviceParts(const std::string& Version, const std::string& Parts) {
    static const char* const Resources[] = {"ROUTER_PRIORITY",
                                            "CONTROLLER_PRIORITY",
                                            "MAX_MIXERS",
                                            "ALLOW_TALKBACK_VAV",
                                            "ALLOW_LOGIC_EXCHANGE_VAV",
                                            "MAX_DEVICE_GLOBAL_LOGICS_VAV",
                                            "MAX_DEVICE_SEND_GLOBAL_LOGICS_VAV"};
    std::string Defines = "<HARDWARE><DEFINES>";
    int Value = 1;
    for (const char* Name : Resources)
        Defines +=
            "<DEFINE type=\"resource\" Name=\"" + std::string(Name) + "\" Value=\"" + std::to_string(Value++) + "\"/>";
    for (int Type : {10, 11, 12, 13, 20, 21, 30, 501, 2003, 2074, 8583})
        Defines +=
            "<DEFINE type=\"PartType\" Name=\"P" + std::to_string(Type) + "\" Value=\"" + std::to_string(Type) + "\"/>";
    Defines += "</DEFINES></HARDWARE>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"" + Version +
                               "\"/><include>defines.xml</include><include>parts.xml</include></HARDWARE>"},
            {"defines.xml", Defines},
            {"parts.xml", "<HARDWARE><PARTLIST>" + Parts + "</PARTLIST></HARDWARE>"}};
}

// A part whose only function block has the defines (name, value) and relations (key, terms).
inline std::string DevicePart(uint32_t Type, std::initializer_list<std::pair<const char*, int>> Defines,
                              std::initializer_list<std::pair<const char*, const char*>> Lists = {}) {
    std::string Text = "<PART typeid=\"" + std::to_string(Type) + "\" name=\"P" + std::to_string(Type) +
                       "\"><DEFAULTMODE> 0 </DEFAULTMODE><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
                       "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"><DEFINES>";
    for (auto [Name, Value] : Defines)
        Text += "<RESOURCE Name=\"" + std::string(Name) + "\" Value=\"" + std::to_string(Value) + "\"/>";
    Text += "</DEFINES>";
    for (auto [Key, Terms] : Lists)
        Text += "<RELATION key=\"" + std::string(Key) + "\" terms=\"" + Terms + "\"/>";
    return Text + "</FUNCTIONBLOCK></PART>";
}

} // namespace devicetest
