// Test support of audio ids: a project with the register of audio ids and the change notices it hears, a device
// with its register and two root ranges, objects that offer signals and objects that refer to them.
#pragma once

#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include "TestSupport/RecordingFilter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace audioidtest {

using namespace pxtest;

// An undo manager that also keeps the caption and the two texts of every saved object.
class TRecordingUndo : public TUndoManager {
public:
    using TUndoManager::TUndoManager;
    void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& Name,
                    const UnicodeString& Value) override {
        Records.push_back({Action, Name, Value});
        TUndoManager::SaveObject(Object, Action, Name, Value);
    }
    size_t Count(const UnicodeString& Action) const {
        size_t Found = 0;
        for (const auto& Record : Records)
            Found += Record[0] == Action ? 1 : 0;
        return Found;
    }
    std::vector<std::vector<UnicodeString>> Records;
};

// The project: the audio ids' register (2), its devices by id, the change notices, its result list
// and an undo manager that keeps what it saves.
class TAudioProject : public TTestProject {
public:
    TAudioProject() : Recording(this) { RegisterResultInfoClass(*GetClassBroker()); }
    IUndoManager* GetProjectUndoManager() override { return &Recording; }
    ~TAudioProject() override {
        for (IRegisteredValue* Value : AudioIDs)
            if (auto* ID = dynamic_cast<TAudioID*>(Value))
                ID->ForgetProject();
    }
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == 2 ? &AudioIDs : TTestProject::GetValueRegister(Number);
    }
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        auto It = Devices.find(ID);
        return It != Devices.end() ? It->second : nullptr;
    }
    void NotifyChangeCtrl(int32_t Code, intptr_t Param) override { Notices.emplace_back(Code, Param); }
    TVAQResultInfos* GetResultInfoList() override { return &Results; }
    size_t CountNotices(int32_t Code) const {
        size_t Count = 0;
        for (const auto& Notice : Notices)
            Count += Notice.first == Code ? 1 : 0;
        return Count;
    }

    TRecordingUndo Recording;
    TValueRegister AudioIDs;
    std::map<uint32_t, IBaseDevice*> Devices;
    std::vector<std::pair<int32_t, intptr_t>> Notices;
    TVAQResultInfos Results;
};

// A device with its register and its two root ranges (64 inputs, 65 outputs), each a base-address
// range over the whole address space. It enters itself into the project's device map.
class TAudioDevice : public TFakeDevice {
public:
    TAudioDevice(TAudioProject* Project, uint32_t ID, int32_t DeviceKind = 7)
        : TFakeDevice(Project, ID), Register(this), Project(Project) {
        Kind = DeviceKind;
        RefreshProject();
        Project->Devices[ID] = this;
        Roots = new TAudioIDProviders(this, 1, nullptr, 0);
        for (uint32_t Root = 0; Root < 2; ++Root) {
            auto* Provider = new TAudioIDProvider(Roots, nullptr, 0);
            Roots->InsertElem(InvalidIndex, Provider, false);
            RootRanges[Root] = Provider;
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            Provider->BeginUpdate(1);
            Provider->Init(Info, TAudioIDProvider::FirstRootID + Root);
            Provider->EndUpdate();
        }
    }
    ~TAudioDevice() override {
        // The ranges go before the register they are entered in.
        for (IBlockObject* Child : Owned)
            delete Child;
        delete Roots;
        Project->Devices.erase(GetID());
    }
    UnicodeString GetName() override { return Name; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return RootRanges[Index == 1 ? 1 : 0]; }
    // An object of this device that owns ranges; it goes with the device.
    template <class T, class... A>
    T* Make(A&&... Args) {
        auto* Object = new T(this, std::forward<A>(Args)...);
        Owned.push_back(Object);
        return Object;
    }

    TAPIDRegister Register;
    TAudioProject* Project;
    TAudioIDProviders* Roots = nullptr;
    TAudioIDProvider* RootRanges[2] = {nullptr, nullptr};
    std::vector<IBlockObject*> Owned;
    UnicodeString Name = u"Desk";
};

// An object that offers signals: its list of providers, made from the descriptions.
class TSignalOwner : public TPXObject {
public:
    TSignalOwner(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
        RefreshProject();
        Providers = new TAudioIDProviders(this, 1, nullptr, 0);
    }
    TAudioIDProvider* Add(const TAudioIDCreationInfo& Info, IBaseDevice* Device) {
        // SetCount makes the providers from the current size on; the earlier entries are not read.
        std::vector<TAudioIDCreationInfo> Infos(Providers->Size() + 1, Info);
        Providers->SetCount(Infos.data(), static_cast<uint32_t>(Infos.size()), Device);
        return Providers->GetProviderAt(Providers->Size() - 1);
    }
    TAudioIDProviders* Providers;
};

// An object whose ranges lie inside a given range instead of the device's roots.
class TRangeOwner : public TSignalOwner {
public:
    using TSignalOwner::TSignalOwner;
    IAudioIDProvider* GetAudioIDProvider(IAudioID* ID) override {
        return Range != nullptr ? Range : TPXObject::GetAudioIDProvider(ID);
    }
    IAudioIDProvider* Range = nullptr;
};

// An object that refers to signals by its audio-id members.
class TRefOwner : public TPXObject {
public:
    TRefOwner(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) { RefreshProject(); }
    TAudioID* AddRef(uint32_t Value, const char16_t* Name = u"Src") {
        Refs.push_back(std::make_unique<TAudioID>(this, GetProject()->GetValueRegister(2), Name));
        Refs.back()->Reattach(nullptr, Value);
        return Refs.back().get();
    }
    UnicodeString GetLabel() override { return u"Owner"; }
    std::vector<std::unique_ptr<TAudioID>> Refs;
};

class TFaderOwner : public TRefOwner, public IFaderCh {
public:
    using TRefOwner::TRefOwner;
    uint8_t GetFaderMixerNumber() override { return 1; }
};

class TLinkOwner : public TRefOwner, public IDeviceLink {
public:
    using TRefOwner::TRefOwner;
};

// An I/O channel that offers signals.
class TChannelOwner : public TSignalOwner, public IPXChannel {
public:
    TChannelOwner(IBlockObject* Parent, uint32_t ID, int32_t IOType) : TSignalOwner(Parent, ID), IOType(IOType) {}
    int32_t GetIOType() override { return IOType; }
    UnicodeString GetHWLabelText() override { return u"HW1"; }
    int32_t IOType;
};

// Reads the two records into the provider as a stream would.
inline void LoadRecords(TAudioIDProvider* Provider, uint32_t Addr, uint32_t Info) {
    vaqtest::TRecordingFilter Filter(bfsReading);
    Filter.feed = {Addr, Info};
    Provider->DoIOObject(&Filter);
}

inline constexpr uint32_t DevBits(uint32_t Device) {
    return Device << 24;
}

} // namespace audioidtest
