// Doubles of a console for the DSP fitting, free of any test framework: the console with the real fitting processor,
// DSP modules with their DSP counts and limits, and the processing the fitting reads (level detectors, fixed
// processings, faders with layers, fader channels, downmixes, mixers with buses, talkback members, output functions).
#pragma once

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace fittingtest {

using namespace Pxd_ns;
using namespace Bo_ns;
using Dspfunctions_ns::TDSPResource;

// A list the doubles keep their elements in (it owns them).
inline std::unique_ptr<TPXObjectVec> MakeFitList(IBlockObject* Parent, uint32_t ID) {
    return std::make_unique<TPXObjectVec>(nullptr, Parent, ID, u"List", 0);
}

// A DSP module: a project object that carries DSPs with the same limits.
class TFitModule : public TPXObject, public TDSPModule {
public:
    TFitModule(uint32_t ID, int32_t DSPs, const TDSPResource& Limits)
        : TPXObject(nullptr, ID, false, 0), TDSPModule(this), Count(DSPs), Limits(Limits) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t GetDSPCount() override { return Count; }
    void GetDSPLimits(IDSP* DSP) override { DSP->SetCapacity(Limits); }
    int32_t Count;
    TDSPResource Limits;
};

// A project object with integer properties of the given names (level detector, fixed-processing
// function, fader channel).
class TFitPropObject : public TPXObject {
public:
    explicit TFitPropObject(uint32_t ID) : TPXObject(nullptr, ID, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    // A property held by the property system, set to the value.
    void Declare(const char16_t* Name, int32_t Value) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(Name, ttypInt32)};
        AddProperties(Props);
        SetPropValue(Name, Value);
    }
};

class TFitLevelDetect : public TFitPropObject, public ILevelDetect {
public:
    TFitLevelDetect(uint32_t ID, int32_t Mode, int32_t Format) : TFitPropObject(ID), Mode(Mode), Format(Format) {
        Declare(u"Format", this->Format);
    }
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    Bo_ns::IBVBaseVector* GetMCSources() override { return nullptr; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    uint32_t GetLevelDetectMode() override { return static_cast<uint32_t>(Mode); }
    int32_t Mode;
    int32_t Format;
};

class TFitFixedProc : public TFitPropObject, public IFixedProc {
public:
    TFitFixedProc(uint32_t ID, const std::vector<int32_t>& Types) : TFitPropObject(ID) {
        Functions = MakeFitList(this, 1);
        for (int32_t Type : Types) {
            auto* Function = new TFitPropObject(0);
            Function->Declare(u"Type", Type);
            Functions->InsertElem(InvalidIndex, Function, true);
        }
    }
    int32_t GetFixedProcFunction() override { return 0; }
    IBOBaseVector* GetFunctions() override { return Functions.get(); }
    std::unique_ptr<TPXObjectVec> Functions;
};

class TFitFaderCh : public TFitPropObject, public IFaderCh {
public:
    TFitFaderCh(uint32_t ID, bool Multi) : TFitPropObject(ID), MultiChannel(Multi ? 1 : 0) {
        Declare(u"MultiChannel", MultiChannel);
    }
    uint8_t GetFaderMixerNumber() override { return 1; }
    int32_t MultiChannel;
};

class TFitLayer : public TPXObject, public ILayer {
public:
    explicit TFitLayer(uint32_t ID) : TPXObject(nullptr, ID, false, 0), IDs(this, 2, u"DSPFct") {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXObject() override { return this; }
    Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() override { return &IDs; }
    Vaqdspinfo_ns::TDSPPluginIDs IDs;
};

class TFitFader : public TPXObject, public IFader {
public:
    explicit TFitFader(uint32_t ID) : TPXObject(nullptr, ID, false, 0) {
        Layers = MakeFitList(this, 1);
        for (uint32_t K = 0; K < 4; ++K)
            Layers->InsertElem(InvalidIndex, new TFitLayer(K), true);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return nullptr; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IBOBaseVector* GetLayers() override { return Layers.get(); }
    IFaderCh* GetLayerFaderChannel(uint32_t LayerID) override { return LayerID < 4 ? Channels[LayerID] : nullptr; }
    bool SetLayerFaderChannel(uint32_t, IFaderCh*, IBlockObject*) override { return false; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return nullptr; }
    // Puts a channel on the layer with the plug-in types.
    void Use(uint32_t Layer, IFaderCh* Channel, const std::vector<int32_t>& Plugins = {}) {
        Channels[Layer] = Channel;
        auto* Found = dynamic_cast<TFitLayer*>(Layers->GetByIndex(Layer));
        for (int32_t Type : Plugins)
            Found->IDs.Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(static_cast<unsigned char>(Type)));
    }
    std::unique_ptr<TPXObjectVec> Layers;
    IFaderCh* Channels[4] = {};
};

class TFitPlugin : public IDSPPlugin {
public:
    explicit TFitPlugin(uint16_t Type) : Type(Type) {}
    Bo_ns::IBlockObject* AsBlockObject() override { return nullptr; }
    Bo_ns::IVAQEditObject* AsEditObject() override { return nullptr; }
    Bo_ns::IVAQClass* AsClass() override { return nullptr; }
    bool SetPluginType(uint16_t, uint8_t) override { return false; }
    uint16_t GetPluginType() override { return Type; }
    UnicodeString GetParmsText() override { return {}; }
    bool GetParmInfo(uint32_t, Vaqdspinfo_ns::TDSPParamInfo&) override { return false; }
    bool SetParm(uint32_t, int32_t, bool) override { return false; }
    const uint32_t* GetParmWord(uint32_t) const override { return nullptr; }
    const uint32_t* GetParmWord(uint32_t) override { return nullptr; }
    bool SetParmWord(uint32_t, uint32_t) override { return false; }
    int32_t GetParm(uint32_t) override { return 0; }
    const Vaqdspinfo_ns::TDSPPluginInfo* GetPluginInfo() override { return nullptr; }
    uint16_t Type;
};

// A plug-in element of a downmix's list.
class TFitPluginObject : public TPXObject, public TFitPlugin {
public:
    explicit TFitPluginObject(uint16_t Type) : TPXObject(nullptr, 0, false, 0), TFitPlugin(Type) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    Bo_ns::IVAQEditObject* AsEditObject() override { return this; }
    Bo_ns::IVAQClass* AsClass() override { return this; }
};

class TFitDownmix : public TPXObject, public IDownmix {
public:
    TFitDownmix(uint32_t ID, const std::vector<uint16_t>& Types) : TPXObject(nullptr, ID, false, 0) {
        Plugins = MakeFitList(this, 1);
        for (uint16_t Type : Types)
            Plugins->InsertElem(InvalidIndex, new TFitPluginObject(Type), true);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IPXObject* AsPXObject() override { return this; }
    IBOBaseVector* GetPlugins() override { return Plugins.get(); }
    Bo_ns::IBVBaseVector* GetMCSources() override { return nullptr; }
    std::unique_ptr<TPXObjectVec> Plugins;
};

class TFitSuperOutput : public TPXObject, public ISuperOutputFct {
public:
    TFitSuperOutput(uint32_t ID, uint32_t Inputs) : TPXObject(nullptr, ID, false, 0), Inputs(Inputs) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint32_t GetSOFInputCount() override { return Inputs; }
    uint32_t Inputs;
};

class TFitBus : public ISumBus {
public:
    explicit TFitBus(uint32_t Index) : Index(Index) {}
    int32_t GetBusType() override { return 0; }
    uint32_t Index;
};

class TFitMixer : public IVirtualMixer {
public:
    explicit TFitMixer(uint32_t ID) : Object(ID) {}
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(Object.GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return &Object; }
    void ListMixerFaders(std::vector<IFader*>& List) override { List.insert(List.end(), Faders.begin(), Faders.end()); }
    void ListMixerSumBuses(std::vector<ISumBus*>& List) override {
        for (auto& Bus : SumBuses)
            List.push_back(Bus.get());
    }
    void ListMixerCleanFeeds(std::vector<ISumBus*>& List) override {
        for (auto& Bus : CleanFeeds)
            List.push_back(Bus.get());
    }
    int32_t CountAssignedFaderLayers() override { return Layers; }
    int32_t CountMixerSurroundBuses() override { return Surround; }
    int32_t CountMixerMultiChannelChs() override { return MultiCh; }
    TFitPropObject Object;
    std::vector<IFader*> Faders;
    std::vector<std::unique_ptr<TFitBus>> SumBuses;
    std::vector<std::unique_ptr<TFitBus>> CleanFeeds;
    int32_t Layers = 0;
    int32_t Surround = 0;
    int32_t MultiCh = 0;
};

class TFitTalkback : public ITalkbackSystem {
public:
    uint32_t GetTalkbackMemberCount() override { return static_cast<uint32_t>(Members.size()); }
    uint32_t GetTalkbackMemberID(uint32_t Index) override { return Members[Index]; }
    std::vector<uint32_t> Members;
};

class TFitLogic : public ILogic {
public:
    explicit TFitLogic(IBlockObject* Parent) : Detectors(MakeFitList(Parent, 40)) {}
    IPXObject* AsPXObject() override { return nullptr; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    IBOBaseVector* GetLogicFcts() override { return nullptr; }
    IBOBaseVector* GetLevelDetects() override { return Detectors.get(); }
    IBOBaseVector* GetLogicDelays() override { return nullptr; }
    IBOBaseVector* GetScripts() override { return nullptr; }
    IBOBaseVector* GetSelectorLogics() override { return nullptr; }
    IBOBaseVector* GetClockLogics() override { return nullptr; }
    IBOBaseVector* GetPotControls() override { return nullptr; }
    IBOBaseVector* GetControlLinks() override { return nullptr; }
    uint32_t CountLogicFctSources() override { return 0; }
    void CountLogicFctSlots(uint32_t& Count, bool& Allowed, bool& Any) override {
        Count = 0;
        Allowed = Any = false;
    }
    uint32_t CountLevelDetectOutputs() override { return 0; }
    ILevelDetect* GetLevelDetectByOutput(uint32_t, bool&) override { return nullptr; }
    uint32_t CountSingleLevelDetects() override { return 0; }
    ILevelDetect* GetSingleLevelDetect(uint32_t) override { return nullptr; }
    std::unique_ptr<TPXObjectVec> Detectors;
};

// The audio section: the lists the fitting reads; the bus index is the bus's own.
class TFitAudio : public IAudio {
public:
    explicit TFitAudio(IBlockObject* Parent)
        : FixedProcs(MakeFitList(Parent, 41)),
          Faders(MakeFitList(Parent, 42)),
          FaderChs(MakeFitList(Parent, 43)),
          PgmBuses(MakeFitList(Parent, 44)),
          OutputFcts(MakeFitList(Parent, 45)),
          SuperOutputFcts(MakeFitList(Parent, 46)),
          CleanFeeds(MakeFitList(Parent, 47)),
          Downmixes(MakeFitList(Parent, 48)) {}
    IPXObject* GetPXObject() override { return nullptr; }
    ISignalProvidingObject* GetSignalProvidingObject() override { return nullptr; }
    IBOBaseVector* GetFixedProcs() override { return FixedProcs.get(); }
    IBOBaseVector* GetFaders() override { return Faders.get(); }
    IBOBaseVector* GetFaderChs() override { return FaderChs.get(); }
    IBOBaseVector* GetPgmBuses() override { return PgmBuses.get(); }
    IBOBaseVector* GetOutputFcts() override { return OutputFcts.get(); }
    IBOBaseVector* GetSuperOutputFcts() override { return SuperOutputFcts.get(); }
    IBOBaseVector* GetCleanFeeds() override { return CleanFeeds.get(); }
    IBOBaseVector* GetPots() override { return nullptr; }
    IBOBaseVector* GetMuteLogics() override { return nullptr; }
    IBOBaseVector* GetInputPools() override { return nullptr; }
    IBOBaseVector* GetSelSourceLists() override { return nullptr; }
    IBOBaseVector* GetOutputRoutings() override { return nullptr; }
    IBOBaseVector* GetSelectors() override { return nullptr; }
    IBOBaseVector* GetSwitchInserts() override { return nullptr; }
    IBOBaseVector* GetSoftPots() override { return nullptr; }
    IBOBaseVector* GetDownmixes() override { return Downmixes.get(); }
    IBOBaseVector* GetAES67StreamConfigs() override { return nullptr; }
    IFaderCh* AddFaderChannel(uint32_t) override { return nullptr; }
    void DeleteFaderChannel(uint32_t) override {}
    uint32_t CountSelectorSources() override { return 0; }
    void SetPoolDefaultView(uint32_t, IBlockObject*) override {}
    void RemoveAudioIDFromAllSelectorSourceLists(IAudioID*) override {}
    void RemoveAudioIDFromSelectorSourceList(IAudioID*, uint32_t) override {}
    void AddAudioIDToSelectorSourceList(IAudioID*, uint32_t) override {}
    uint32_t CountSelectorAndInsertRoutings() override { return 0; }
    IOutputRouting* GetOutputRouting(uint32_t) override { return nullptr; }
    IAES67StreamConfig* GetAES67StreamConfig(uint32_t) override { return nullptr; }
    ITBChannel* GetOutputRoutingChannel(IOutputRouting*, uint32_t) override { return nullptr; }
    ITBChannel* FindRoutedUnitChannel(uint32_t) override { return nullptr; }
    uint16_t GetSourceAddress(ITBChannel*, uint32_t) override { return 0; }
    void UpdatePoolProcessings(IFaderCh*) override {}
    void CreateBalancePots() override {}
    uint32_t CountLayers() override { return 0; }
    uint32_t GetMaxLayerCount() override { return 4; }
    IFader* GetLayerByIndex(uint32_t, uint32_t&) override { return nullptr; }
    uint32_t CountBuses(int32_t, uint8_t) override { return 0; }
    uint32_t GetBusIndex(ISumBus* Bus) override {
        auto* Given = dynamic_cast<TFitBus*>(Bus);
        return Given != nullptr ? Given->Index : 0;
    }
    ISumBus* GetBusByIndex(uint32_t) override { return nullptr; }
    void AddSoftPot() override {}
    bool DeleteSoftPot(uint32_t) override { return false; }
    bool IsCleanFeedSource(IPXObject*) override { return false; }
    IFaderCh* FindFaderChannelBySource(ITBChannel*) override { return nullptr; }
    bool SetSourceStereo(ITBChannel*, bool) override { return false; }
    IPXObject* GetOutputFctByID(uint32_t) override { return nullptr; }
    IPXObject* GetSelectorByID(uint32_t) override { return nullptr; }
    IEncoder* GetPotByID(uint32_t) override { return nullptr; }
    IEncoder* AppendPot() override { return nullptr; }
    uint32_t CountCleanFeedsOfOtherFaderChannels(IFaderCh*) override { return 0; }
    void GetOutputFctCapacity(int32_t& Maximum, int32_t& Used, int32_t& Prioritisation, uint8_t&) override {
        Maximum = Used = Prioritisation = 0;
    }
    void RemoveFaderLayersWithoutChannel() override {}

    std::unique_ptr<TPXObjectVec> FixedProcs, Faders, FaderChs, PgmBuses, OutputFcts, SuperOutputFcts, CleanFeeds,
        Downmixes;
};

// A console with the real fitting processor (object ID 16) and the processing above.
class TFitConsole : public TPXObject, public IBaseDevice {
public:
    TFitConsole() : TPXObject(nullptr, 1, false, 0), ModuleList(MakeFitList(this, 49)), Logic(this), Audio(this) {
        Processor = new TFittingProcessor(this);
        Processor->SetID(TFittingProcessor::ProcessorID, 0);
    }
    ~TFitConsole() override { delete Processor; }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t GetDeviceKind() override { return Kind; }
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override {
        auto It = Overrides.find(KeyCrc);
        if (It == Overrides.end())
            return false;
        Value = It->second;
        return true;
    }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return RouterUnit; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    IFittingProcessor* GetDSPFitter() override { return Processor; }
    uint32_t ListDSPModules(std::vector<IPXObject*>& List) override {
        for (TFitModule* Module : Modules)
            List.push_back(Module);
        return static_cast<uint32_t>(Modules.size());
    }
    ILogic* GetDeviceLogic() override { return &Logic; }
    IAudio* GetDeviceAudio() override { return &Audio; }
    uint32_t GetVirtualMixerCount() override { return static_cast<uint32_t>(MixerList.size()); }
    IVirtualMixer* GetVirtualMixerAt(uint32_t Index) override {
        return Index < MixerList.size() ? MixerList[Index].get() : nullptr;
    }
    ITalkbackSystem* GetHostedTalkbackSystem() override { return HostsTalkback ? &Talkback : nullptr; }
    uint32_t DoUpdateHWFitting(uint8_t) override {
        ++HWFittings;
        return 4;
    }

    // A constant of the device.
    void Const(const char16_t* Key, int32_t Value) { Overrides[OverrideKeyOf(UnicodeString(Key).UpperCase())] = Value; }
    TFitModule& AddModule(uint32_t ID, int32_t DSPs, const TDSPResource& Limits) {
        // A child of the console, so that its constants are the console's.
        Modules.push_back(new TFitModule(ID, DSPs, Limits));
        ModuleList->InsertElem(InvalidIndex, Modules.back(), true);
        return *Modules.back();
    }
    template <class T, class... A>
    T* Add(IBOBaseVector* List, A&&... Args) {
        auto* Made = new T(std::forward<A>(Args)...);
        List->InsertElem(InvalidIndex, Made, true);
        return Made;
    }
    TFitMixer& AddMixer(uint32_t ID) {
        MixerList.push_back(std::make_unique<TFitMixer>(ID));
        return *MixerList.back();
    }

    int32_t Kind = 7;
    std::map<uint32_t, int32_t> Overrides;
    IIOUnit* RouterUnit = nullptr;
    TFittingProcessor* Processor = nullptr;
    std::unique_ptr<TPXObjectVec> ModuleList;
    std::vector<TFitModule*> Modules;
    std::vector<std::unique_ptr<TFitMixer>> MixerList;
    TFitLogic Logic;
    TFitAudio Audio;
    TFitTalkback Talkback;
    bool HostsTalkback = false;
    int32_t HWFittings = 0;
};

} // namespace fittingtest
