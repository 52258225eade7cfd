// Upgrade_10_3: the project check and its three device checks, the readers of id-valued properties, and the helpers
// that the check and the repairs share.
#include "VAQPXData/Devices/Upgrade103.h"

#include "Platform/Format.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/Upgrade103Support.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns::Upgrade_10_3 {

using namespace Bo_ns;

// ---- shared helpers

namespace Support {

TBaseDevice* ConsoleOf(IBaseDevice* Device) {
    auto* Console = Device != nullptr ? dynamic_cast<TBaseDevice*>(Device) : nullptr;
    return Console != nullptr && Console->GetAudio() != nullptr ? Console : nullptr;
}

IAudio* AudioOf(IBaseDevice* Device) {
    TBaseDevice* Console = ConsoleOf(Device);
    return Console != nullptr ? dynamic_cast<IAudio*>(Console->GetAudio()) : nullptr;
}

std::vector<IVirtualMixer*> MixersOf(IBaseDevice* Device) {
    std::vector<IVirtualMixer*> Mixers;
    TBaseDevice* Console = ConsoleOf(Device);
    TPXObjectVec* List = Console != nullptr ? Console->GetVirtualMixers() : nullptr;
    if (List == nullptr)
        return Mixers;
    for (uint32_t Index = 0; Index < List->Size(); ++Index)
        if (auto* Mixer = dynamic_cast<IVirtualMixer*>(List->GetByIndex(Index)))
            Mixers.push_back(Mixer);
    return Mixers;
}

IPXProject* ProjectOf(IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<TPXObject*>(Device) : nullptr;
    return Object != nullptr ? Object->GetProject() : nullptr;
}

IPXObject* NearestPXObject(IBlockObject* Object) {
    for (IBlockObject* Current = Object; Current != nullptr; Current = Current->GetParent())
        if (auto* Found = dynamic_cast<IPXObject*>(Current))
            return Found;
    return nullptr;
}

UnicodeString NameOf(IPXObject* Object) {
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

TVAQResultInfos* ResultsOrProject(TVAQResultInfos* Results, IPXProject* Project) {
    if (Results != nullptr)
        return Results;
    return Project != nullptr ? Project->GetResultInfoList() : nullptr;
}

TVAQResultInfos* ExtraDataResults(IPXProject* Project) {
    if (Project == nullptr)
        return nullptr;
    if (IExtraData* Extra = Project->GetProjectExtraData())
        if (auto* Results = dynamic_cast<TVAQResultInfos*>(Extra->GetResultInfos()))
            return Results;
    return Project->GetResultInfoList();
}

void AddMessage(TVAQResultInfos* Results, int32_t DataOpType, uint8_t Severity, IBlockObject* About,
                const UnicodeString& Text) {
    IVAQResultInfo* Message = Results != nullptr ? Results->AppendMessage() : nullptr;
    if (Message == nullptr)
        return;
    Message->SetDataOpType(DataOpType);
    Message->SetMessage(Severity, Text);
    if (About != nullptr) {
        TUID Path(nullptr, 0, About);
        Message->SetUID(&Path);
    }
}

IItemIDProvider* BusNumberProvider(ISumBus* Bus) {
    if (Bus == nullptr)
        return nullptr;
    IItemID* Number = Bus->GetBusNumberID();
    if (Number == nullptr)
        Number = GetItemIDProperty(dynamic_cast<IVAQPropertyManager*>(Bus->GetBusPXObject()), u"BusNumber");
    return Number != nullptr ? Number->AsItemIDRefBase()->GetProvider(0) : nullptr;
}

IPXObject* BusObject(ISumBus* Bus, IBlockObject* Element) {
    if (IPXObject* Object = Bus->GetBusPXObject())
        return Object;
    return dynamic_cast<IPXObject*>(Element);
}

std::vector<std::pair<ISumBus*, IBlockObject*>> BusesOfType(IAudio* Audio, int32_t BusType) {
    std::vector<std::pair<ISumBus*, IBlockObject*>> Buses;
    IBOBaseVector* List = Audio != nullptr ? Audio->GetPgmBuses() : nullptr;
    if (List == nullptr)
        return Buses;
    for (uint32_t Index = 0; Index < List->Size(); ++Index) {
        IBlockObject* Element = List->GetByIndex(Index);
        if (auto* Bus = dynamic_cast<ISumBus*>(Element); Bus != nullptr && Bus->GetBusType() == BusType)
            Buses.emplace_back(Bus, Element);
    }
    return Buses;
}

void InDeviceUndoStep(TBaseDevice* Device, const char16_t* Caption, const std::function<void()>& Work) {
    IUndoManager* Undo = Device != nullptr ? Device->GetUndoManager() : nullptr;
    if (Undo == nullptr) {
        Work();
        return;
    }
    struct TStep {
        IUndoManager* Undo;
        const char16_t* Caption;
        ~TStep() { Undo->EndEdit(Caption); }
    };
    Undo->BeginEdit();
    TStep Step{Undo, Caption};
    Undo->SaveObject(Device, Caption, UnicodeString(), UnicodeString());
    Work();
}

} // namespace Support

using namespace Support;

namespace {

constexpr const char16_t* UpgradePoolText =
    u"PX 10.3 upgrade problem - Found incompatible pool configuration. Please set channel to \"Pool 1\"";
constexpr const char16_t* UpgradePGM1Text = u"PX 10.3 upgrade problem - Please remove or replace PGM 1 Logic";
constexpr const char16_t* UpgradeAuxMasterText =
    u"PX 10.3 upgrade problem - Please remove or replace Aux Master source";
constexpr uint8_t UpgradeCheckSeverity = 2;

// One check message on the nearest project object of each holder; the number of holders.
template <class TID>
uint32_t ReportUpgradeHolders(const std::vector<TID*>& IDs, TVAQResultInfos* Results, const char16_t* Text) {
    for (TID* ID : IDs) {
        auto* Registered = dynamic_cast<IRegisteredValue*>(ID);
        IPXObject* Holder = NearestPXObject(Registered != nullptr ? Registered->GetOwner() : nullptr);
        if (Holder != nullptr)
            AddMessage(Results, CheckDataOpType, UpgradeCheckSeverity, Holder->AsBlockObject(), Text);
    }
    return static_cast<uint32_t>(IDs.size());
}

// The mixer of a fader channel, by its mixer number.
UnicodeString UpgradeChannelMixerName(IBaseDevice* Device, IFaderCh* Channel) {
    IVirtualMixer* Mixer = Device->GetVirtualMixer(Channel->GetFaderMixerNumber());
    return Mixer != nullptr ? Mixer->GetMixerName() : UnicodeString();
}

} // namespace

// ---- property readers

IItemID* GetItemIDProperty(IVAQPropertyManager* Manager, std::u16string_view Name) {
    TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data))
        return nullptr;
    return dynamic_cast<IItemID*>(Data.AsObject());
}

TLogicID* GetLogicIDProperty(IVAQPropertyManager* Manager, std::u16string_view Name) {
    TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data))
        return nullptr;
    return dynamic_cast<TLogicID*>(Data.AsObject());
}

TAudioID* GetAudioIDProperty(IVAQPropertyManager* Manager, std::u16string_view Name) {
    TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data))
        return nullptr;
    return dynamic_cast<TAudioID*>(Data.AsObject());
}

// ---- checks

bool CheckInputPools(IBaseDevice* Device, TVAQResultInfos* Results) {
    IAudio* Audio = AudioOf(Device);
    IBOBaseVector* Pools = Audio != nullptr ? Audio->GetInputPools() : nullptr;
    if (Pools == nullptr)
        return true;
    Results = ResultsOrProject(Results, ProjectOf(Device));
    const UnicodeString DeviceName = NameOf(dynamic_cast<IPXObject*>(Device));
    uint32_t Problems = 0;
    for (uint32_t Index = 0; Index < Pools->Size(); ++Index) {
        IBlockObject* Element = Pools->GetByIndex(Index);
        auto* Providing = dynamic_cast<IItemIDProviding*>(Element);
        IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
        if (Provider == nullptr)
            continue;
        const uint32_t Number = Provider->GetID();
        const UnicodeString PoolName = NameOf(dynamic_cast<IPXObject*>(Element));
        TValueRegister Listed;
        Provider->ListReferences(&Listed, nullptr);
        VAQLog(DebugLogCode, u"Pool-Reduce Device(%s) - Pool(%s)-ID(%u) Use-Count(%u)", DeviceName, PoolName, Number,
               static_cast<uint32_t>(Listed.size()));
        if (Number <= 1)
            continue;
        for (IRegisteredValue* Value : Listed) {
            IPXObject* Holder = NearestPXObject(Value->GetOwner());
            auto* Channel = dynamic_cast<IFaderCh*>(Holder);
            if (Channel == nullptr)
                continue;
            ++Problems;
            AddMessage(Results, CheckDataOpType, UpgradeCheckSeverity, Holder->AsBlockObject(), UpgradePoolText);
            VAQLog(DebugLogCode, u"Pool-Reduce Device(%s) VM(%s) Pool(%s)-ID(%u) - Channel(%s)", DeviceName,
                   UpgradeChannelMixerName(Device, Channel), PoolName, Number, Holder->GetName());
        }
    }
    return Problems == 0;
}

bool CheckPGM1Logic(IBaseDevice* Device, TVAQResultInfos* Results) {
    const std::vector<IVirtualMixer*> Mixers = MixersOf(Device);
    if (Mixers.empty())
        return true;
    Results = ResultsOrProject(Results, ProjectOf(Device));
    uint32_t Problems = 0;
    for (IVirtualMixer* Mixer : Mixers) {
        ILogicProviderID* PGM1 = Mixer->GetMixerLogicProvider(3, false);
        if (PGM1 == nullptr)
            continue;
        std::vector<ILogicID*> References;
        PGM1->ListReferences(References);
        Problems += ReportUpgradeHolders(References, Results, UpgradePGM1Text);
    }
    return Problems == 0;
}

bool CheckAuxMasterSources(IBaseDevice* Device, TVAQResultInfos* Results) {
    IAudio* Audio = AudioOf(Device);
    ISignalProvidingObject* Signals = Audio != nullptr ? Audio->GetSignalProvidingObject() : nullptr;
    auto* MasterAux = Signals != nullptr && Signals->GetAudioIDProviderCount() > 3
                          ? dynamic_cast<TAudioIDProvider*>(Signals->GetAudioIDProviderAt(3))
                          : nullptr;
    if (MasterAux == nullptr)
        return true;
    std::vector<TAudioID*> References;
    MasterAux->ListReferences(References, false);
    return ReportUpgradeHolders(References, ResultsOrProject(Results, ProjectOf(Device)), UpgradeAuxMasterText) == 0;
}

bool CheckProject(IPXProject* Project, TVAQResultInfos* Results) {
    IBOBaseVector* Devices = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    if (Devices == nullptr)
        return true;
    bool Ready = true;
    for (uint32_t Index = 0; Index < Devices->Size(); ++Index) {
        auto* Device = dynamic_cast<IBaseDevice*>(Devices->GetByIndex(Index));
        if (Device == nullptr)
            continue;
        // All three always run, so that one pass lists every problem.
        const bool Pools = CheckInputPools(Device, Results);
        const bool PGM1 = CheckPGM1Logic(Device, Results);
        const bool AuxMaster = CheckAuxMasterSources(Device, Results);
        Ready = Ready && Pools && PGM1 && AuxMaster;
    }
    return Ready;
}

bool RunProjectCheck(IPXProject* Project) {
    if (Project == nullptr)
        return true;
    if (TVAQResultInfos* Results = Project->GetResultInfoList())
        for (uint32_t Index = Results->Size(); Index-- > 0;)
            if (IVAQResultInfo* Message = Results->GetMessage(Index);
                Message != nullptr && Message->GetDataOpType() == CheckDataOpType)
                Results->Delete(Index);
    const bool Ready = CheckProject(Project, nullptr);
    if (auto* Root = dynamic_cast<IVAQPropertyManager*>(Project->AsPXO()))
        Root->SetPropValue(u"Ready_10_3", uint8_t{Ready ? uint8_t{1} : uint8_t{0}});
    return Ready;
}

uint32_t GetBusNumberOffset(IBaseDevice* Device) {
    uint32_t Offset = 1;
    for (auto [Bus, Element] : BusesOfType(AudioOf(Device), 0))
        if (IItemIDProvider* Provider = BusNumberProvider(Bus))
            Offset = std::max(Offset, (Provider->GetID() & 0xFF) + 1);
    return Offset;
}

} // namespace Pxd_ns::Upgrade_10_3
