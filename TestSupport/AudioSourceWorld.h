// A console world for the audio source picker's tests: a project of devices with mixers, audio-id providers of any
// type, format and size on sources that belong to a mixer or to none, I/O units with input channels, and the
// project's talkback matrix device.
#pragma once

#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <map>
#include <memory>
#include <vector>

namespace astest {

using namespace Bo_ns;
using namespace Pxd_ns;

class TMixer : public IVirtualMixer {
public:
    TMixer(uint8_t Number, UnicodeString Name) : Number(Number), Name(std::move(Name)) {}
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return nullptr; }
    UnicodeString GetMixerName() override { return Name; }
    uint8_t Number;
    UnicodeString Name;
};

// An object that holds providers: a bus of a mixer (its number) or a device's own object (255).
class TSource : public pxtest::TCat, public IVirtualMixerVirtualChild {
public:
    TSource(IBlockObject* Parent, uint8_t Mixer) : TCat(Parent), Mixer(Mixer) {}
    uint8_t GetMixerID() override { return Mixer; }
    uint8_t Mixer;
};

class TUnit : public pxtest::TFakeUnit {
public:
    TUnit(IBlockObject* Parent, uint32_t ID, UnicodeString Name) : TFakeUnit(Parent, ID), Name(std::move(Name)) {}
    UnicodeString GetUnitName() override { return Name; }
    UnicodeString Name;
};

class TDevice;

// A range of the device's audio addresses; its ids are made on first use and know the provider.
class TProvider : public IAudioIDProvider {
public:
    TProvider(TDevice& Device, IBlockObject* Holder, uint32_t Type, uint32_t Format, uint32_t Addr, uint32_t Size,
              bool Output);
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return u"range"; }
    uint32_t GetAddr() override { return Addr; }
    uint32_t GetSize() override { return Size; }
    uint32_t GetFormat() override { return Format; }
    bool IsOutput() override { return Output; }
    uint32_t GetType() override { return Type; }
    bool IsHidden() override { return Hidden; }
    uint32_t GetAddrRecord() override;
    uint32_t GetInfoRecord() override { return (Type << 16) | (Size & 0xFFFF); }
    IBlockObject* GetProviderBlockObject() override { return Holder; }
    IAudioID* GetAudioIDAt(uint32_t Index) override;

    TDevice& Device;
    IBlockObject* Holder;
    uint32_t Type, Format, Addr, Size;
    bool Output;
    bool Hidden = false;
    // Ids past this index are not given (a range larger than what it can hand out).
    uint32_t Gives = 0xFFFFFFFF;
    std::map<uint32_t, std::unique_ptr<TAudioID>> IDs;
};

class TDevice : public pxtest::TFakeDevice {
public:
    TDevice(IPXProject* Project, uint8_t Number, UnicodeString Name, int32_t DeviceKind = 7)
        : TFakeDevice(nullptr, Number), Project(Project), Number(Number), Name(std::move(Name)), Register(this) {
        Kind = DeviceKind;
    }
    // Sources go before the units some of them lie under.
    ~TDevice() override {
        Register.clear();
        Providers.clear();
        Sources.clear();
        Units.clear();
    }
    UnicodeString GetName() override { return Name; }
    uint8_t GetDeviceID() override { return Number; }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    uint32_t GetVirtualMixerCount() override { return static_cast<uint32_t>(MixerList.size()); }
    IVirtualMixer* GetVirtualMixerAt(uint32_t Index) override {
        return Index < MixerList.size() ? MixerList[Index].get() : nullptr;
    }
    IVirtualMixer* GetVirtualMixer(uint8_t Mixer) override {
        for (auto& Each : MixerList)
            if (Each->Number == Mixer)
                return Each.get();
        return nullptr;
    }
    uint32_t GetIOUnitCount() override { return static_cast<uint32_t>(Units.size()); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override { return Index < Units.size() ? Units[Index].get() : nullptr; }

    TMixer& AddMixer(uint8_t Mixer, const UnicodeString& MixerName) {
        MixerList.push_back(std::make_unique<TMixer>(Mixer, MixerName));
        return *MixerList.back();
    }
    TSource& AddSource(uint8_t Mixer) {
        Sources.push_back(std::make_unique<TSource>(this, Mixer));
        return *Sources.back();
    }
    TUnit& AddUnit(const UnicodeString& UnitName) {
        Units.push_back(std::make_unique<TUnit>(this, static_cast<uint32_t>(Units.size() + 1), UnitName));
        return *Units.back();
    }
    // A provider of the type at the next free address on the holder (none: a new source of no mixer).
    TProvider& AddProvider(uint32_t Type, uint32_t Format, uint32_t Size = 1, IBlockObject* Holder = nullptr,
                           bool Output = false) {
        if (Holder == nullptr)
            Holder = &AddSource(255);
        const uint32_t Count = Format == 0 ? 1 : Format == 1 ? 2 : Format == 2 ? 6 : Size;
        Providers.push_back(std::make_unique<TProvider>(*this, Holder, Type, Format, NextAddr, Size, Output));
        NextAddr = (NextAddr + std::min<uint32_t>(Count, 0x100)) & 0x7FFF;
        Register.push_back(Providers.back().get());
        return *Providers.back();
    }

    IPXProject* Project;
    uint8_t Number;
    UnicodeString Name;
    TAPIDRegister Register;
    uint32_t NextAddr = 0x10;
    std::vector<std::unique_ptr<TMixer>> MixerList;
    std::vector<std::unique_ptr<TSource>> Sources;
    std::vector<std::unique_ptr<TUnit>> Units;
    std::vector<std::unique_ptr<TProvider>> Providers;
};

inline TProvider::TProvider(TDevice& Device, IBlockObject* Holder, uint32_t Type, uint32_t Format, uint32_t Addr,
                            uint32_t Size, bool Output)
    : Device(Device), Holder(Holder), Type(Type), Format(Format), Addr(Addr), Size(Size), Output(Output) {}

inline uint32_t TProvider::GetAddrRecord() {
    return (static_cast<uint32_t>(Device.Number) << 24) | (Format << 22) | (Output ? 0x8000u : 0u) | (Addr & 0x7FFF);
}

inline IAudioID* TProvider::GetAudioIDAt(uint32_t Index) {
    if (Index >= Gives)
        return nullptr;
    std::unique_ptr<TAudioID>& ID = IDs[Index];
    if (!ID) {
        const uint32_t Value =
            (static_cast<uint32_t>(Device.Number) << 24) | (Output ? 0x8000u : 0u) | ((Addr + Index) & 0x7FFF);
        ID = std::make_unique<TAudioID>(Value, AudioIDBits::FlagSilent);
        ID->Reattach(this, Value);
    }
    return ID.get();
}

// The project's global data: only its talkback system's matrix device.
class TGlobal : public pxtest::TCat, public IGlobalData, public ITalkbackSystem {
public:
    explicit TGlobal(IBlockObject* Parent) : TCat(Parent) {}
    IPXObject* AsPXObject() override { return this; }
    ITalkbackSystem* GetTalkbackSystem() override { return this; }
    IBaseDevice* GetMatrixDevice() override { return Matrix; }
    void InitSnapshotTypes() override {}
    IBOBaseVector* GetSnapshotTypes() override { return nullptr; }
    ILogicProviderID* GetGlobalLogicProvider() override { return nullptr; }
    IPotProviderID* GetGlobalPotProvider() override { return nullptr; }
    IBOBaseVector* GetDeviceLinks() override { return nullptr; }
    IBOBaseVector* GetGlobalResources() override { return nullptr; }
    IBOBaseVector* GetGlobalLogics() override { return nullptr; }
    IBOBaseVector* GetGlobalPots() override { return nullptr; }
    IBOBaseVector* GetGlobalLabels() override { return nullptr; }
    IColorPalettes* GetColorPalettes() override { return nullptr; }
    IBOBaseVector* GetFonts() override { return nullptr; }
    IBOBaseVector* GetCategories() override { return nullptr; }
    IAdministration* GetAdministration() override { return nullptr; }
    IPXDataHWInfo* GetDataHWInfo() override { return nullptr; }
    void ImportGlobalLogics(IGlobalData*, int32_t) override {}
    void InitAfterLoad() override {}
    uint32_t GetHWInfoVersion() override { return 0; }
    void SetHWInfoVersion(uint32_t) override {}
    uint32_t GetDeclinedHWInfoVersion() override { return 0; }
    void SetDefaults() override {}
    IGlobalLogic* GetOrAddGlobalLogic(uint32_t) override { return nullptr; }
    bool CanDeleteGlobalLogic(uint32_t) override { return false; }
    bool DeleteGlobalLogic(uint32_t) override { return false; }
    IEncoder* GetOrAddGlobalPot(uint32_t) override { return nullptr; }
    bool CanDeleteGlobalPot(uint32_t) override { return false; }
    bool DeleteGlobalPot(uint32_t) override { return false; }
    IGlobalLabel* GetOrAddGlobalLabel(uint32_t) override { return nullptr; }
    bool DeleteGlobalLabel(uint32_t) override { return false; }
    bool CanDeleteGlobalLabel(uint32_t) override { return false; }
    uint32_t FindFreeSubscriberID(uint32_t, uint32_t) override { return 0; }
    void ImportGlobalLogics(IGlobalData*, UnicodeString&) override {}
    IBaseDevice* Matrix = nullptr;
};

// A project of devices, found by number.
class TProject : public pxtest::TTestProject {
public:
    TProject() : Global(this) {}
    ~TProject() override { Devices.clear(); }
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        for (auto& Device : Devices)
            if (Device->Number == ID)
                return Device.get();
        return nullptr;
    }
    IPXObject* GetGlobalData() override { return &Global; }
    TDevice& AddDevice(uint8_t Number, const UnicodeString& Name, int32_t Kind = 7) {
        Devices.push_back(std::make_unique<TDevice>(this, Number, Name, Kind));
        return *Devices.back();
    }
    TGlobal Global;
    std::vector<std::unique_ptr<TDevice>> Devices;
};

// A console with one mixer: buses, pre-fader sources, clean feeds, selectors, output functions, a unit with a mono
// and a stereo input, and a hidden range.
inline TDevice& AddOneMixerConsole(TProject& Project, uint8_t Number, const UnicodeString& Name) {
    TDevice& Console = Project.AddDevice(Number, Name);
    Console.AddMixer(1, u"Main");
    TSource& Bus = Console.AddSource(1);
    Console.AddProvider(2, 1, 1, &Bus); // a stereo PGM bus
    Console.AddProvider(3, 0, 1, &Bus); // a mono AUX bus
    Console.AddProvider(15, 0, 1, &Console.AddSource(1));
    Console.AddProvider(8, 2, 1, &Console.AddSource(1)); // a 5.1 clean feed
    Console.AddProvider(16, 3, 4);                       // a selector range of four
    Console.AddProvider(7, 0);
    TUnit& Unit = Console.AddUnit(u"Stage Box");
    TSource& Channels = Console.AddSource(255);
    Channels.SetParent(&Unit);
    Console.AddProvider(AudioIDBits::UnitIOType, 0, 1, &Channels);
    Console.AddProvider(AudioIDBits::UnitIOType, 1, 1, &Channels);
    Console.AddProvider(19, 0).Hidden = true;
    return Console;
}

} // namespace astest
