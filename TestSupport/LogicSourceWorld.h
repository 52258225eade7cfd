// A console world for the logic source picker's tests: a project with its own logic space (global logics and
// resource subscribers), devices that are real allocation providers with built-in system logics, mixers, key
// carriers of units, TFT views and virtual keys, and owners of logic sources of any kind, each with its name.
#pragma once

#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <map>
#include <memory>
#include <vector>

namespace lstest {

using namespace Bo_ns;
using namespace Pxd_ns;

class TDevice;

class TProject : public pxtest::TTestProject {
public:
    TProject() { Alloc = std::make_unique<TAllocProvider>(this, 0, 0); }
    ~TProject() override;
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == 1 ? &LogicIDs : TTestProject::GetValueRegister(Number);
    }
    IBaseDevice* GetDeviceByID(uint32_t ID) override;
    IAllocProvider* GetAllocProvider() override { return Alloc.get(); }
    template <class T>
    T* Own(T* Object) {
        Owned.push_back(Object);
        return Object;
    }
    TDevice& AddDevice(uint32_t Number, const UnicodeString& Name, int32_t Kind = 7);

    TValueRegister LogicIDs;
    std::unique_ptr<TAllocProvider> Alloc;
    std::map<uint32_t, TDevice*> Devices;
    // Deleted, last first, before the devices.
    std::vector<TPXObject*> Owned;
};

// An object that offers logic sources, with a name; a provider per source it adds.
class TOwner : public TPXObject, public ILogicIDProviding {
public:
    TOwner(IBlockObject* Parent, const UnicodeString& Name) : TPXObject(Parent, 1, false, 0), Name(Name) {}
    ~TOwner() override {
        while (!Providers.empty())
            Providers.pop_back();
    }
    UnicodeString GetName() override { return Name; }
    uint32_t GetLogicProviderCount(uint32_t) override { return static_cast<uint32_t>(Providers.size()); }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t) override {
        return Index < Providers.size() ? Providers[Index].get() : nullptr;
    }
    // A provider of the kind in the owner's logic space (none: the one its parents give).
    TLogicProviderID* Add(uint8_t Kind, uint16_t Count = 1, IAllocProvider* Space = nullptr) {
        Providers.push_back(
            std::make_unique<TLogicProviderID>(this, Kind, Count, 1, Space != nullptr ? Space : GetAllocProvider()));
        return Providers.back().get();
    }
    UnicodeString Name;
    std::vector<std::unique_ptr<TLogicProviderID>> Providers;
};

class TMixer : public TOwner, public IVirtualMixer, public IVirtualMixerVirtualChild {
public:
    TMixer(IBlockObject* Parent, uint8_t Number, const UnicodeString& Name) : TOwner(Parent, Name), Number(Number) {}
    uint8_t GetMixerNumber() override { return Number; }
    uint8_t GetMixerID() override { return Number; }
    UnicodeString GetMixerName() override { return Name; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    uint8_t Number;
};

class TKey : public TOwner, public IKey {
public:
    TKey(IBlockObject* Parent, int32_t Number, uint32_t Type) : TOwner(Parent, u"key"), Number(Number), Type(Type) {
        Add(1);
    }
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    int32_t GetKeyNumber() override { return Number; }
    uint16_t GetFunctionID() override { return Function; }
    uint32_t GetKeyType() override { return Type; }
    UnicodeString GetKeyLabel() override { return Label; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    IPXObject* GetCarrierTFTControl() override { return nullptr; }
    int32_t Number;
    uint32_t Type;
    UnicodeString Label;
    uint16_t Function = 0;
};

// A carrier of keys: a unit's (named by the unit and its second name), a TFT view's, or the virtual keys.
class TCarrier : public TOwner, public IKeyCarrier {
public:
    TCarrier(IBlockObject* Parent, const UnicodeString& Name, uint8_t Mixer) : TOwner(Parent, Name), Mixer(Mixer) {}
    IPXObject* AsPXObject() override { return this; }
    uint32_t GetKeyCount() override { return static_cast<uint32_t>(Keys.size()); }
    IKey* GetKeyByIndex(uint32_t Index) override { return Index < Keys.size() ? Keys[Index] : nullptr; }
    TKey& AddKey(uint32_t Type, const UnicodeString& Label = {}) {
        Keys.push_back(new TKey(this, static_cast<int32_t>(Keys.size() + 1), Type));
        Keys.back()->Label = Label;
        return *Keys.back();
    }
    ~TCarrier() override {
        for (auto It = Keys.rbegin(); It != Keys.rend(); ++It)
            delete *It;
    }
    std::vector<TKey*> Keys;
    uint8_t Mixer;
};

class TVirtualKeys : public TCarrier, public IVirtualKeysCarrier {
public:
    using TCarrier::TCarrier;
    IKeyCarrier* GetKeyCarrierIntf() override { return this; }
    ILogicIDProviding* GetLogicIDProvidingIntf() override { return this; }
};

// A console (kind 7) or another device: its built-ins are a block of 30 system functions.
class TDevice : public TAllocProvider, public IBaseDevice {
public:
    TDevice(TProject* Project, uint32_t Number, const UnicodeString& Name, int32_t Kind)
        : TAllocProvider(Project, Number, 0), Name(Name), Kind(Kind) {
        Project->Devices[Number] = this;
        System = Own(new TOwner(this, u"System"));
        SystemBlock = System->Add(9, 30);
    }
    ~TDevice() override {
        for (auto It = Objects.rbegin(); It != Objects.rend(); ++It)
            delete *It;
    }
    UnicodeString GetName() override { return Name; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    int32_t GetDeviceKind() override { return Kind; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return Exchange; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    uint32_t GetVirtualMixerCount() override { return static_cast<uint32_t>(Mixers.size()); }
    IVirtualMixer* GetVirtualMixerAt(uint32_t Index) override {
        return Index < Mixers.size() ? Mixers[Index] : nullptr;
    }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override {
        for (TMixer* Mixer : Mixers)
            if (Mixer->Number == Number)
                return Mixer;
        return nullptr;
    }
    uint16_t GetSystemLogicAddress(uint32_t Number) override {
        return Number < 30 && SystemBlock->GetLogicBase() != 0
                   ? static_cast<uint16_t>(SystemBlock->GetLogicBase() + Number)
                   : 0;
    }
    uint32_t CountKeyCarriers(uint8_t Mixer) override {
        uint32_t Count = 0;
        for (TCarrier* Carrier : Carriers)
            Count += Mixer == 255 || Carrier->Mixer == Mixer ? 1 : 0;
        return Count;
    }
    IKeyCarrier* GetKeyCarrier(uint32_t Index, uint8_t Mixer) override {
        for (TCarrier* Carrier : Carriers)
            if ((Mixer == 255 || Carrier->Mixer == Mixer) && Index-- == 0)
                return Carrier;
        return nullptr;
    }

    template <class T>
    T* Own(T* Object) {
        Objects.push_back(Object);
        return Object;
    }
    TMixer& AddMixer(uint8_t Number, const UnicodeString& MixerName) {
        Mixers.push_back(Own(new TMixer(this, Number, MixerName)));
        return *Mixers.back();
    }
    // A source of the kind named so, under the holder (none: the device).
    TOwner& AddSource(uint8_t Kind, const UnicodeString& SourceName, IBlockObject* Holder = nullptr) {
        TOwner* Source = Own(new TOwner(Holder != nullptr ? Holder : this, SourceName));
        Source->Add(Kind);
        return *Source;
    }
    template <class T = TCarrier>
    T& AddCarrier(const UnicodeString& CarrierName, uint8_t Mixer = 255) {
        IBlockObject* Parent = this;
        for (TMixer* Each : Mixers)
            if (Each->Number == Mixer)
                Parent = Each;
        T* Carrier = Own(new T(Parent, CarrierName, Mixer));
        Carriers.push_back(Carrier);
        return *Carrier;
    }

    UnicodeString Name;
    int32_t Kind;
    bool Exchange = false;
    TOwner* System = nullptr;
    TLogicProviderID* SystemBlock = nullptr;
    std::vector<TMixer*> Mixers;
    std::vector<TCarrier*> Carriers;
    std::vector<TPXObject*> Objects;
};

inline TProject::~TProject() {
    for (auto It = Owned.rbegin(); It != Owned.rend(); ++It)
        delete *It;
    for (auto& [ID, Device] : Devices)
        delete Device;
    Alloc.reset();
}

inline IBaseDevice* TProject::GetDeviceByID(uint32_t ID) {
    auto It = Devices.find(ID);
    return It != Devices.end() ? It->second : nullptr;
}

inline TDevice& TProject::AddDevice(uint32_t Number, const UnicodeString& Name, int32_t Kind) {
    return *new TDevice(this, Number, Name, Kind);
}

// The test: the model's doubles and the built-in constants (the logic space's size).
class LogicWorldTest : public pxtest::PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        const std::string_view Text = TConstants::GetBuiltInText();
        Consts =
            std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(Consts.get());
        Project = std::make_unique<TProject>();
    }
    void TearDown() override {
        Project.reset();
        SetConstantsTable(nullptr);
        Consts.reset();
        PXTest::TearDown();
    }
    // The fixture's console world: "Desk" (1) with mixers "Main" and "Sub", unit, TFT and virtual-key carriers, a
    // GPI, two logic functions, mixer functions and a fader start per mixer, talkback sources; "Router" (2) not a
    // console; a global logic and a resource with a subscriber in the project's space.
    void MakeConsoles() {
        TDevice& Desk = Project->AddDevice(1, u"Desk");
        TMixer& Main = Desk.AddMixer(1, u"Main");
        TMixer& Sub = Desk.AddMixer(2, u"Sub");
        Desk.AddSource(2, u"GPI 1");
        Desk.AddSource(6, u"LF 1");
        Desk.AddSource(6, u"LF 2");
        Desk.AddSource(20, u"TB Src");
        Desk.AddSource(10, u"Main Fct", &Main);
        Desk.AddSource(19, u"Main FS", &Main);
        Desk.AddSource(10, u"Sub Fct", &Sub);
        TCarrier& Unit = Desk.AddCarrier(u"Panel A");
        Unit.AddKey(2, u"Talk");
        Unit.AddKey(2);
        Unit.AddKey(5).Function = 7;
        Desk.AddCarrier(u"View 1", 1).AddKey(8);
        Desk.AddCarrier<TVirtualKeys>(u"VK", 2).AddKey(11, u"Go");
        Project->AddDevice(2, u"Router", 3);
        auto* Global = Project->Own(new TOwner(Project.get(), u"GL 1"));
        Global->Add(24);
        auto* Resource = Project->Own(new TOwner(Project.get(), u"Studio Light"));
        auto* Subscriber = Project->Own(new TOwner(Resource, u"Sub 1"));
        Subscriber->Add(22, 1, Project->Alloc.get());
    }

    std::unique_ptr<TConstants> Consts;
    std::unique_ptr<TProject> Project;
};

} // namespace lstest
