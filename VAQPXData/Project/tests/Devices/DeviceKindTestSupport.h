// The setting of the device-kind tests: a unit with category, mixer, fader and mounted units; a console that records
// the calls its kinds and checks make of other device parts; devices of every kind placed in the project's lists.
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/CloneDevice.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <string>
#include <vector>

namespace devkindtest {

using namespace devicetest;

// A unit with what the device kinds and the unit check ask of it.
class TKindTestUnit : public TPXObject, public IIOUnit, public IVirtualMixerVirtualChild {
public:
    explicit TKindTestUnit(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOUnit"));
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"PackageID", PackageID, ttypUInt16),
            PropMember(u"ComponentID", ComponentID, ttypUInt16),
            PropMember(u"ChildId", ChildID, ttypUInt16),
            PropMember(u"PFader", PFader, ttypUInt8),
        };
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TKindTestUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Part", PartType);
        Filter->DoIO(u"Category", Category);
        Filter->DoIO(u"Mixer", Mixer);
        Filter->DoIO(u"PFader", PFader);
        return Filter->GetResult();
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
    uint8_t GetUnitMixer() override { return Mixer; }
    uint32_t GetPartCategory() override { return Category; }
    void ListSubMountedUnits(std::vector<IIOUnit*>& Units) override {
        Units.insert(Units.end(), Mounted.begin(), Mounted.end());
    }
    void AssignFader(uint32_t PartNumber) override { FaderAssignedWith.push_back(PartNumber); }
    uint8_t GetMixerID() override { return Mixer; }
    bool SetMixerID(uint8_t Number) override {
        Mixer = Number;
        return true;
    }

    uint32_t PartType = 0;
    uint32_t Category = 0;
    uint8_t Mixer = 255;
    uint8_t PFader = 255;
    uint16_t PackageID = 0;
    uint16_t ComponentID = 0;
    uint16_t ChildID = 0;
    std::vector<IIOUnit*> Mounted;
    std::vector<uint32_t> FaderAssignedWith;
};

// A virtual mixer: its number is its block id.
class TKindTestMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TKindTestMixer(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TVirtualMixer"));
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TKindTestMixer(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
};

// A console that records the calls of other device parts, in order.
class TRecordingConsole : public TNetDevice {
public:
    TRecordingConsole(IBlockObject* Parent, std::vector<std::string>& Calls) : TNetDevice(Parent), FCalls(Calls) {}
    void RebuildWizardLogicLists() override { FCalls.push_back("RebuildWizardLogicLists"); }
    void SetDefaultLevels() override { FCalls.push_back("SetDefaultLevels"); }
    IVirtualMixer* AddVirtualMixer() override {
        FCalls.push_back("AddVirtualMixer");
        return nullptr;
    }
    void AssignPhysicalFaders(IPXObject*) override { FCalls.push_back("AssignPhysicalFaders"); }
    void CorrectLogicBaseAddresses() override { FCalls.push_back("CorrectLogicBaseAddresses"); }
    void RemoveInvalidOutputRoutings() override { FCalls.push_back("RemoveInvalidOutputRoutings"); }
    void BuildNets(IIOUnit*) override { FCalls.push_back("BuildNets"); }
    void DelFitter() override {
        if (!IsDeviceDestroying())
            FCalls.push_back("DelFitter");
    }
    void ResetFittingState() override { FCalls.push_back("ResetFittingState"); }
    void InitSnapshotPositions() override { FCalls.push_back("InitSnapshotPositions"); }
    void UpdateWizardData() override { FCalls.push_back("UpdateWizardData"); }
    bool HasMountConnection(IIOUnit* Unit) override { return MountedUnits.count(Unit->GetUnitBlockID()) != 0; }

    std::set<uint32_t> MountedUnits;

private:
    std::vector<std::string>& FCalls;
};

class DeviceKindTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TKindTestUnit::Create, "devkindtest::TKindTestUnit");
        MixerClass = FindPXClassID("TVirtualMixer");
        GetClassBroker()->Unregister(MixerClass);
        GetClassBroker()->Register(MixerClass, &TKindTestMixer::Create, "devkindtest::TKindTestMixer");
    }
    void TearDown() override {
        Root.reset();
        GetClassBroker()->Unregister(MixerClass);
        DeviceTest::TearDown();
    }

    // A device of the list's class made by the list, with the block id, entered in "AllDevices".
    template <class T = TBaseDevice>
    T* AddKind(uint32_t ListID, uint32_t ID) {
        TPXObjectVec* List = ListOf(ListID);
        IBlockObject* Made = List->Add(InvalidIndex);
        Made->SetID(ID, sidNotify);
        auto* Device = dynamic_cast<TBaseDevice*>(Made);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return dynamic_cast<T*>(Device);
    }
    TRecordingConsole* AddRecordingConsole(uint32_t ID) {
        TPXObjectVec* List = Root->GetNetDevices();
        auto* Device = new TRecordingConsole(List, Calls);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(ID, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return Device;
    }
    static TKindTestUnit* AddUnit(TBaseDevice& Device, uint32_t ID, uint32_t Part, uint32_t Category, uint8_t Mixer) {
        auto* Unit = dynamic_cast<TKindTestUnit*>(Device.InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr) {
            Unit->Category = Category;
            Unit->Mixer = Mixer;
        }
        return Unit;
    }
    static void AddMixer(TBaseDevice& Device, uint32_t Number) {
        IBlockObject* Mixer = Device.GetVirtualMixers()->Add(InvalidIndex);
        Mixer->SetID(Number, sidQuiet);
    }

    const TVAQClassID* MixerClass = nullptr;
    std::vector<std::string> Calls;
};

// The written bytes of the object through the filter (no stream header), with the flags.
template <class TFilter>
std::vector<uint8_t> WriteKind(IBlockObject& Object, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    TFilter Filter(&Stream, bffNoStreamHeader | bffNoJobs | Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", &Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

template <class TFilter>
int16_t ReadKind(IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TFilter Filter(&Stream, bffNoStreamHeader | bffNoJobs | Flags, nullptr);
    return Filter.Read(u"BO", &Object, false);
}

// The XML image's text (UTF-16 written).
inline std::u16string KindXMLText(const std::vector<uint8_t>& Bytes) {
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

} // namespace devkindtest
