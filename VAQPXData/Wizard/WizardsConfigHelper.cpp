// TWizardsConfigHelper: the update, the search of a wizard console's units, the validation, the core-type and
// fader-count changes inside one undoable edit, the reconnection of units; the console models and the maker.
#include "VAQPXData/Wizard/WizardsConfigHelper.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQInstaller/Installer.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQPXData/Wizard/WizardParts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace Pxd_ns {

using namespace Bo_ns;
using namespace wizard_parts;

namespace {

// "The current number of APC Connection are not compatible to Core. ..."
constexpr uint32_t FaderCountRefusedMessage = 0x21020022;
constexpr uint32_t PreConfigItem = 107;

std::mutex VersionReaderLock;
TWizardsConfigHelper::TInstalledVersionReader& VersionReader() {
    static TWizardsConfigHelper::TInstalledVersionReader R;
    return R;
}

uint32_t ReadInstalledFromApp() {
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    if (App == nullptr)
        return 0;
    Vaqapp::IVAQAppService* Service = App->QueryService(Inst_ns::IVAQInstaller::GetServiceID(), true);
    auto* Installer = Service != nullptr ? dynamic_cast<Inst_ns::IVAQInstaller*>(Service) : nullptr;
    uint32_t Version = 0;
    if (Installer == nullptr || !Installer->GetItemVersion(PreConfigItem, Version))
        Version = 0;
    if (Service != nullptr)
        App->ReleaseService(Service, Inst_ns::IVAQInstaller::GetServiceID());
    return Version;
}

// A term's name as a number (0 when it is none or out of range).
int32_t TermNumber(const UnicodeString& Name) {
    const std::string Text = Name.ToUtf8();
    int64_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size() || Value < INT32_MIN || Value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(Value);
}

// Whether the text is a whole number that an int32 cannot hold.
bool IsOutOfRangeNumber(const UnicodeString& Name) {
    const std::string Text = Name.ToUtf8();
    int64_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error == std::errc::result_out_of_range)
        return true;
    return Error == std::errc() && End == Text.data() + Text.size() && (Value < INT32_MIN || Value > INT32_MAX);
}

bool IsNumberKind(uint16_t Kind) {
    switch (Kind) {
    case pdkInt16:
    case pdkInt32:
    case pdkFloat:
    case pdkDouble:
    case pdkBool:
    case pdkInt8:
    case pdkUInt8:
    case pdkUInt16:
    case pdkUInt32:
        return true;
    default:
        return false;
    }
}

} // namespace

// A property reads back in the kind of its presentation (an enumerated number as a value object), so a write of the
// same number in a plain kind looks like a change and is recorded for undo: the refresh writes only what differs.
bool TWizardsConfigHelper::PutIfChanged(TWizardData& Data, const UnicodeString& Name, const TVAQPropertyData& Value) {
    TVAQPropertyData Old;
    if (Data.GetPropData(Name, Old) && Old.GetKind() != pdkEmpty) {
        if (Old == Value)
            return false;
        if (IsNumberKind(Value.GetKind()) && (IsNumberKind(Old.GetKind()) || Old.GetKind() == pdkObject) &&
            Old.AsDouble() == Value.AsDouble())
            return false;
    }
    return Data.SetPropData(Name, Value) == prTaken;
}

// ---- construction and the update

TWizardsConfigHelper::TWizardsConfigHelper(TWizardData* Data, IBaseDevice* Device) : FData(Data), FDevice(Device) {}

void TWizardsConfigHelper::SetInstalledVersionReader(TInstalledVersionReader NewReader) {
    std::lock_guard<std::mutex> Guard(VersionReaderLock);
    VersionReader() = std::move(NewReader);
}

uint32_t TWizardsConfigHelper::ReadInstalledVersion() {
    TInstalledVersionReader Copy;
    {
        std::lock_guard<std::mutex> Guard(VersionReaderLock);
        Copy = VersionReader();
    }
    try {
        return Copy ? Copy() : ReadInstalledFromApp();
    } catch (...) {
        return 0;
    }
}

int32_t TWizardsConfigHelper::Update(uint32_t Request) {
    IPXObject* Device = FDevice != nullptr ? dynamic_cast<IPXObject*>(FDevice) : nullptr;
    const uint32_t Version =
        ReadUInt(Device != nullptr ? Device->AsPropertyManager() : nullptr, u"WizardsConfigVersion") & 0xFF;
    return RunUpdate(Request, Version);
}

// The device's refresh of its wizard data (after a load and after each undo the wizard host hears of): its own undo
// step would be the newest, so that the next undo took back only the refresh, which the following one made again.
bool TWizardsConfigHelper::AcceptsConfigVersion(uint32_t Version) {
    return RunUpdate(0, Version, false) != 0;
}

int32_t TWizardsConfigHelper::RunUpdate(uint32_t Request, uint32_t Version, bool Recorded) {
    if (FData == nullptr || !CanUpdate(Request) || !UpdatePreConfig(Version))
        return 0;
    TWizardEdit Edit(*FData, u"Wizard Update", false, Recorded);
    try {
        const int32_t Result = InitWizardGlobalConfig();
        if (Result == 0)
            return 0;
        Edit.Commit();
        return Result;
    } catch (...) {
        return 0;
    }
}

bool TWizardsConfigHelper::CheckPreConfig(uint32_t Version, const char16_t* LogText) {
    const uint32_t Installed = ReadInstalledVersion();
    VAQLog(LogProgress, LogText);
    if (Installed != 0 && Installed < Version)
        return false;
    VAQLog(LogResult, u"Wizard: Updating of Wizardproject %s!", UnicodeString(u"done..."));
    return true;
}

bool TWizardConfigHelperNA2::UpdatePreConfig(uint32_t Version) {
    return CheckPreConfig(Version, u"Wizard: Update NA preConfig!");
}

bool TWizardConfigHelperNB2::UpdatePreConfig(uint32_t Version) {
    return CheckPreConfig(Version, u"Wizard: Update NB preConfig!");
}

void TWizardsConfigHelper::LeaveWizardMode() {
    VAQLog(LogResult, u"Wizard: Leave WizardMode!");
}

bool TWizardsConfigHelper::DeInitWizardGlobalConfig() {
    VAQLog(LogProgress, u"Wizard: DeInitWizardGlobalConfig.");
    if (FData != nullptr)
        FData->Reset();
    return true;
}

IIOUnit* TWizardsConfigHelper::GetFirstFaderUnit() {
    return FData != nullptr && !FData->GetFaderUnits().empty() ? FData->GetFaderUnits().front() : nullptr;
}
IIOUnit* TWizardsConfigHelper::GetDeskUnit() {
    return FData != nullptr ? FData->DeskUnit() : nullptr;
}
bool TWizardsConfigHelper::HasMADISubModule() {
    return FData != nullptr && FData->GetMADISubModUnit() != nullptr;
}
bool TWizardsConfigHelper::HasGigabitAudioModule() {
    return FData != nullptr && FData->GetGigabitAudioUnit() != nullptr;
}

uint32_t TWizardsConfigHelper::UnitFaderCount(IIOUnit* Unit) {
    IPXHWDBPort* Port = GetHWDBPort();
    Hwinfo_ns::IHWDBQueries* Queries = Port != nullptr ? Port->GetQueries() : nullptr;
    if (Unit == nullptr || Queries == nullptr)
        return 0;
    Hwinfo_ns::IHWPartInfo* Part =
        Hwinfo_ns::AsPartInfo(Queries->GetPartInfo(static_cast<int32_t>(Unit->GetPartNumber())));
    const int32_t Strips = Part != nullptr ? Part->GetStripCount() : 0;
    return Strips > 0 ? static_cast<uint32_t>(Strips) : 0;
}

// ---- the search of the console's units

IIOUnit* TWizardsConfigHelper::FindCoreUnit(TWizardData& Data) {
    const UnicodeString Key = Prefix(PropertyMode(Data)) + u"DSPCtrl";
    Data.KACoreUnit() = UnitOfKey(Data.GetWizardDevice(), Key);
    if (Data.KACoreUnit() != nullptr)
        PutIfChanged(Data, u"DSPControllerType", TVAQPropertyData(static_cast<int32_t>(TypeOf(Data.KACoreUnit()))));
    return Data.KACoreUnit();
}

int32_t TWizardsConfigHelper::InitWizardGlobalConfig() {
    if (FData == nullptr)
        return 1;
    TWizardData& Data = *FData;
    VAQLog(LogProgress, u"Wizard: InitWizardGlobalConfig.");
    TConfiguring Configuring(Data);
    DeInitWizardGlobalConfig();
    FindCoreUnit(Data);
    VAQLog(LogProgress, u"Wizard: Found KACore Unit %d.", TypeOf(Data.KACoreUnit()));
    const UnicodeString P = Prefix(Data.GetWizMode());
    Data.ConsoleUnit() = UnitOfKey(FDevice, P + u"CONSOLE");

    // Fader modules.
    const int32_t Max = std::clamp(TWizardData::WizardConstant(P + u"ModFader_MAXNUMBER"), 0, 255);
    std::vector<IIOUnit*>& Faders = Data.GetFaderUnits();
    Faders.clear();
    const std::vector<uint32_t> Allowed = TWizardData::WizardTermIDs(P + u"ModFader");
    uint32_t FaderType = ReadUInt(&Data, u"FaderType");
    if (FaderType == 0x7FFFFFFF)
        FaderType = 0;
    for (int32_t N = 1; N <= Max; ++N) {
        IIOUnit* Unit = UnitAtCorePort(Data, P + Platform::Format(u"ModFader_%d", N));
        if (Unit == nullptr || ReadUInt(PropsOf(Unit), u"HasFader") != 1 ||
            std::find(Allowed.begin(), Allowed.end(), TypeOf(Unit)) == Allowed.end())
            continue;
        VAQLog(LogProgress, u"Wizard: Found FaderModule Unit %d.", TypeOf(Unit));
        Faders.push_back(Unit);
        if (FaderType == 0)
            FaderType = TypeOf(Unit);
    }
    if (FaderType == 0 && !Allowed.empty())
        FaderType = Allowed.front();
    PutIfChanged(Data, u"FaderType", TVAQPropertyData(FaderType));
    const uint32_t Count =
        Faders.empty() ? 4 : 4 + ((UnitFaderCount(Faders.front()) * static_cast<uint32_t>(Faders.size())) % 256);
    PutIfChanged(Data, u"FaderCount", TVAQPropertyData(Count));

    // The views shown in the upper containers of the first two fader modules.
    for (uint32_t K = 1; K <= 2 && K <= Faders.size(); ++K) {
        IPXObject* Element =
            ViewElement(DefaultViewOf(FDevice, Faders[K - 1]),
                        TWizardData::WizardConstant(Platform::Format(u"WIZARD_UPPER_CONTAINER_FADER_%u", K)));
        const uint32_t View = Element != nullptr ? ReadUInt(Element->AsPropertyManager(), u"ViewID") : 0x7FFFFFFF;
        if (View != 0x7FFFFFFF)
            PutIfChanged(Data, Platform::Format(u"ViewCentralModF%u", K), TVAQPropertyData(View));
    }

    // The default fader-strip view: the first view of the mode's fader-strip type.
    const auto StripType = static_cast<uint8_t>(
        TWizardData::WizardConstant(Platform::Format(u"WizMode%d_VIEWTYPE_FADERS", Data.GetWizMode())) & 0xFF);
    if (ITFTScheme* Scheme = Data.GetDeviceScheme()) {
        TObjectsList Strips(nullptr, u"WizFaderStripViews");
        for (uint32_t Index = 0, Views = Scheme->GetViewCount(); Index < Views; ++Index)
            if (ITFTView* View = Scheme->GetView(Index); View != nullptr && View->GetViewType() == StripType)
                if (IPXObject* Object = View->GetObject())
                    Strips.push_back(TListObject(Object->AsBlockObject()->GetID(), UnicodeString(), 0));
        if (!Strips.empty())
            PutIfChanged(Data, u"ViewFaderDefault", TVAQPropertyData(Strips[0].id));
    }

    FindMultiIOBoxes(Data, Data.GetWizMode(), Data.GetKACoreUnit());

    // Power supplies at the core's power inputs.
    Data.GetPowerSupplyUnits().clear();
    IIOUnit* Core = Data.GetKACoreUnit();
    IPXHWDBPort* Port = GetHWDBPort();
    Hwinfo_ns::IHWDBQueries* Queries = Port != nullptr ? Port->GetQueries() : nullptr;
    if (Core != nullptr && Queries != nullptr) {
        if (Hwinfo_ns::IHWInfo* Part = Queries->GetPartInfo(static_cast<int32_t>(Core->GetPartNumber()))) {
            TObjectsList Inputs(nullptr, u"WizPowerInputs");
            Queries->ListInterfacesOfType(Part, ~0u, u"KelvoPowerIn", &Inputs);
            for (const TListObject& Input : Inputs) {
                IIOUnit* Unit = Core->GetConnectedUnit(static_cast<uint16_t>(Input.id));
                if (Unit == nullptr)
                    continue;
                VAQLog(LogProgress, u"Wizard: Found PowerModule Unit %d.", TypeOf(Unit));
                Data.GetPowerSupplyUnits().push_back(Unit);
            }
        }
    }

    Data.CentralModulUnit() = UnitAtCorePort(Data, P + u"ModCentral");
    Data.DanteUltimoUnit() = UnitAtCorePort(Data, P + u"DanteUltimo");
    Data.DeskUnit() = UnitOfKey(FDevice, P + u"Desk");
    VAQLog(LogProgress, u"Wizard: Found Desk Unit %d.", TypeOf(Data.DeskUnit()));
    if (Data.CentralModulUnit() != nullptr) {
        VAQLog(LogProgress, u"Wizard: Found CentralModule Unit %d.", TypeOf(Data.CentralModulUnit()));
        IPXObject* Element = ViewElement(DefaultViewOf(FDevice, Data.CentralModulUnit()),
                                         TWizardData::WizardConstant(Platform::Format(
                                             u"WizMode%d_WIZARD_UPPER_CONTAINER_CENTRAL", GetWizardMode())));
        const uint32_t View = Element != nullptr ? ReadUInt(Element->AsPropertyManager(), u"ViewID") : 0x7FFFFFFF;
        if (View != 0x7FFFFFFF && FDevice->GetTFTView(View) != nullptr)
            PutIfChanged(Data, u"ViewCentralModC", TVAQPropertyData(View));
    }

    // Audio modules.
    Data.MADISubModUnit() = UnitAtCorePort(Data, P + u"SubMod_MADI");
    if (Data.MADISubModUnit() != nullptr)
        VAQLog(LogProgress, u"Wizard: Found MADI Submodule Unit %d.", TypeOf(Data.MADISubModUnit()));
    if (CorePort(P + u"GigabitAudioModulePort") != 0)
        Data.GigabitAudioUnit() = UnitAtCorePort(Data, P + u"GigabitAudioModulePort");
    if (Data.GigabitAudioUnit() != nullptr)
        VAQLog(LogProgress, u"Wizard: Found Gigabit Audio Module %d.", TypeOf(Data.GigabitAudioUnit()));
    IIOUnit* Dante = UnitAtCorePort(Data, P + u"DanteAudioModule");
    if (Dante != nullptr &&
        TypeOf(Dante) == static_cast<uint32_t>(TWizardData::WizardConstant(P + u"DanteAudioModule"))) {
        Data.DanteAudioUnit() = Dante;
        VAQLog(LogProgress, u"Wizard: Found Dante Audio Module %d.", TypeOf(Dante));
    }
    IIOUnit* AES67 = UnitAtCorePort(Data, P + u"AES67AudioModule");
    if (AES67 != nullptr &&
        TypeOf(AES67) == static_cast<uint32_t>(TWizardData::WizardConstant(P + u"AES67AudioModule")))
        Data.AES67AudioUnit() = AES67;
    if (CorePort(P + u"USB16ChsAudioModule") != 0)
        Data.USB16ChsAudioUnit() = UnitAtCorePort(Data, P + u"USB16ChsAudioModule");
    if (Data.USB16ChsAudioUnit() != nullptr)
        VAQLog(LogProgress, u"Wizard: Found USB16Chs Audio Module %d.", TypeOf(Data.USB16ChsAudioUnit()));
    ReadProjectSettings();
    return 1;
}

// ---- validation

bool TWizardsConfigHelper::ValidateUnitByPossibleTypes(const UnicodeString& Key, IIOUnit* Unit) {
    if (Unit == nullptr)
        return false;
    const std::vector<uint32_t> Types = TWizardData::WizardTermIDs(Key);
    return std::find(Types.begin(), Types.end(), TypeOf(Unit)) != Types.end();
}

bool TWizardsConfigHelper::Validate(IWizardData* Given) {
    auto* Data = Given != nullptr ? TWizardData::Of(Given->GetPXObject()) : nullptr;
    if (Data == nullptr) {
        VAQLog(LogResult, u"Wizard: Config is NOT VALID!");
        return false;
    }
    const UnicodeString P = Prefix(PropertyMode(*Data));
    const std::vector<IIOUnit*>& Faders = Data->GetFaderUnits();
    const std::vector<IIOUnit*>& Power = Data->GetPowerSupplyUnits();
    const uint32_t FaderType = ReadUInt(Data, u"FaderType");
    IIOUnit* Ctrl = UnitOfKey(FDevice, P + u"DSPCtrl");
    IIOUnit* Central = UnitOfKey(FDevice, P + u"ModCentral");
    const bool Rules[] = {
        GetWizardMode() > 0,
        ReadUInt(Data, u"FaderCount") >= 4,
        FaderType > 0 && FaderType != 0xFFFF && FaderType != 0x7FFFFFFF,
        !Faders.empty(),
        Data->GetKACoreUnit() != nullptr,
        Data->DeskUnit() != nullptr,
        Data->GetCentralModulUnit() != nullptr,
        !Power.empty(),
        Ctrl != nullptr && Ctrl == Data->GetKACoreUnit(),
        ValidateUnitByPossibleTypes(P + u"DSPCtrl", Ctrl),
        Data->DeskUnit() != nullptr,
        ValidateUnitByPossibleTypes(P + u"Desk", Data->DeskUnit()),
        Central != nullptr && Central == Data->GetCentralModulUnit(),
        ValidateUnitByPossibleTypes(P + u"ModCentral", Central),
        Faders.empty() || (UnitOfKey(FDevice, P + u"ModFader_1") != nullptr &&
                           UnitOfKey(FDevice, P + u"ModFader_1") == Faders.front()),
        Faders.empty() || ValidateUnitByPossibleTypes(P + u"ModFader", UnitOfKey(FDevice, P + u"ModFader_1")),
        !Power.empty() && UnitOfKey(FDevice, P + u"PowerSupply") == Power.front(),
        ValidateUnitByPossibleTypes(P + u"PowerSupply", UnitOfKey(FDevice, P + u"PowerSupply")),
    };
    const bool Valid = std::all_of(std::begin(Rules), std::end(Rules), [](bool Rule) { return Rule; });
    VAQLog(LogResult, Valid ? u"Wizard: Config is VALID!" : u"Wizard: Config is NOT VALID!");
    return Valid;
}

// ---- changes

bool TWizardsConfigHelper::ChangeCoreType(TWizardData& Data, uint32_t PartType) {
    const uint8_t Mode = PropertyMode(Data);
    if (Mode == 0)
        return true;
    VAQLog(LogProgress, u"Wizard: Change KA Core type to 74-%d.", PartType);
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Core == nullptr)
        return false;
    if (Core->GetPartNumber() == PartType)
        return true;
    TWizardEdit Edit(Data, u"Wizard Change Core Type");
    try {
        Data.ChangeStateFlags(1, true);
        bool Changed = false;
        try {
            Changed = Core->SetUnitType(PartType, 0, 0);
        } catch (...) {
            Data.ChangeStateFlags(1, false);
            throw;
        }
        Data.ChangeStateFlags(1, false);
        if (!Changed)
            return false;
        IBaseDevice* Device = Data.GetWizardDevice();
        FitDevice(Device);
        ReconnectCorePorts(Data);
        ApplyShowViewKeys(&Data);
        ApplyCoreStateLogics(&Data);
        UpdateDeviceChannelAssignment(Device);
        CleanSweeper(Device);
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool TWizardsConfigHelper::ChangeFaderCount(TWizardData& Data, uint32_t Count, uint32_t) {
    VAQLog(LogProgress, u"Wizard: Change Fadercount to %d.", Count);
    uint32_t Current = ReadUInt(&Data, u"FaderCount");
    if (Current == Count)
        return false;
    // A database count out of range (negative, or more positions than a port number can name) counts as none.
    const uint32_t Read = Data.GetFaderModuleCount(0);
    const uint32_t Modules = Read <= 255 ? Read : 0;
    const uint32_t Positions = Modules - std::min(Modules, Data.CountFaderPositionsWithMultiIO());
    std::vector<IIOUnit*>& Faders = Data.GetFaderUnits();
    const uint32_t ModuleType = !Faders.empty() ? TypeOf(Faders.back()) : ReadUInt(&Data, u"FaderType");
    if (Count > Positions * 6 + 4 || (Data.CountMultiIOUnits() >= Data.GetMultiIOMaxNumber(0) && Count == 16)) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(FaderCountRefusedMessage, u"", u"", u"KACore option");
        return false;
    }
    IBaseDevice* Device = Data.GetWizardDevice();
    IIOUnit* Desk = Data.DeskUnit();
    if (Device == nullptr || Data.GetKACoreUnit() == nullptr || Desk == nullptr)
        return false;
    const uint8_t Mode = PropertyMode(Data);
    const UnicodeString P = Prefix(Mode);
    TWizardEdit Edit(Data, u"Wizard Change Fader Count");
    const bool WasChanging = Data.FaderCountChanging();
    Data.FaderCountChanging() = true;
    struct TRestore {
        bool& Flag;
        bool Value;
        ~TRestore() { Flag = Value; }
    } Restore{Data.FaderCountChanging(), WasChanging};
    try {
        auto SetCount = [&](uint32_t Value) {
            Current = Value & 0xFF;
            Data.SetPropData(u"FaderCount", TVAQPropertyData(Current));
        };
        // Growing: one module after the other, until the count is reached; a module that cannot be made or adds no
        // faders, or a position past the core's fader positions, refuses the whole change.
        while (Current < Count) {
            const uint32_t K = static_cast<uint32_t>(Faders.size()) + 1;
            if (K > Modules)
                return false;
            const uint16_t Port = CorePort(P + Platform::Format(u"ModFader_%d", K));
            IIOUnit* Unit = Device->CreateIOUnit(ModuleType, 0, 0, false, 0);
            if (Unit == nullptr)
                return false;
            IVAQPropertyManager* Props = PropsOf(Unit);
            if (Props != nullptr)
                Props->SetPropData(u"MixerID", TVAQPropertyData(uint8_t{0}));
            const uint32_t Before = Current;
            SetCount(Current + UnitFaderCount(Unit));
            Faders.push_back(Unit);
            if (Current <= Before)
                return false;
            const int32_t ViewID =
                TWizardData::WizardConstant(Platform::Format(u"WizMode%d_MASTERVIEW_FADERMOD_%u", Mode, K));
            if (Props != nullptr) {
                Props->SetPropData(u"Label", TVAQPropertyData(Platform::Format(u"FaderModule-%u", K)));
            }
            RefreshDSPFitting(Device);
            if (!ConnectAt(Unit, Data.GetKACoreUnit(), Port))
                return false;
            if (Props != nullptr)
                Props->SetPropData(u"DefaultView", TVAQPropertyData(ViewID));
            // The view of the module's upper container, when its element there is a container (element type 28).
            IPXObject* Element =
                ViewElement(DefaultViewOf(Device, Unit),
                            TWizardData::WizardConstant(Platform::Format(u"WIZARD_UPPER_CONTAINER_FADER_%u", K)));
            const uint32_t Type = Element != nullptr ? ReadUInt(Element->AsPropertyManager(), u"ElemType") & 0xFF : 0;
            const int32_t Container =
                Type == 28 ? static_cast<int32_t>(ReadUInt(Element->AsPropertyManager(), u"ViewID") & 0xFF) : -1;
            if (Container > 0)
                Data.SetPropData(Platform::Format(u"ViewCentralModF%u", K),
                                 TVAQPropertyData(static_cast<uint32_t>(Container)));
        }
        // Shrinking: modules from the end until the count is not above the wanted one.
        while (Count < Current && !Faders.empty()) {
            IIOUnit* Last = Faders.back();
            SetCount(Current - UnitFaderCount(Last));
            Faders.pop_back();
            // Its wires go first, so that the ports it held at the core and the desk are free again.
            Last->RemoveConnects();
            if (!Device->DeleteIOUnit(Last))
                return false;
            RefreshDSPFitting(Device);
        }
        Desk->RemoveConnects();
        const int32_t DeskType =
            TWizardData::WizardConstant(P + Platform::Format(u"FaderFrame_%hhu", static_cast<uint8_t>(Current)));
        if (DeskType <= 0 || !Desk->SetUnitType(static_cast<uint32_t>(DeskType), 0, 0))
            return false;
        ReconnectToDesk(Data);
        Device->AssignPhysicalFaders(nullptr);
        UpdateDeviceChannelAssignment(Device);
        Edit.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool TWizardsConfigHelper::ReconnectCorePorts(TWizardData& Data) {
    VAQLog(LogProgress, u"Wizard: Start reconnecting all ports of KA Core");
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Core == nullptr)
        return false;
    const UnicodeString P = Prefix(PropertyMode(Data));
    Core->RemoveConnects();
    if (Data.GetCentralModulUnit() != nullptr)
        ReconnectUnitToCorePort(Data, Data.GetCentralModulUnit(), u"ModCentral");
    if (Data.DanteUltimoUnit() != nullptr)
        ReconnectUnitToCorePort(Data, Data.DanteUltimoUnit(), u"DanteUltimo");
    if (Data.GetDanteAudioUnit() != nullptr)
        ReconnectUnitToCorePort(Data, Data.GetDanteAudioUnit(), u"DanteAudioModule");
    if (Data.GetUSB16ChsAudioUnit() != nullptr)
        ReconnectUnitToCorePort(Data, Data.GetUSB16ChsAudioUnit(), u"USB16ChsAudioModule");
    bool Ok = true;
    for (IIOUnit* Supply : Data.GetPowerSupplyUnits())
        Ok = ConnectAny(Core, Supply) && Ok;
    const std::vector<IIOUnit*>& Faders = Data.GetFaderUnits();
    for (size_t K = 1; K <= Faders.size(); ++K)
        Ok = ReconnectUnitToCorePort(Data, Faders[K - 1], Platform::Format(u"ModFader_%d", int(K))) && Ok;
    const uint32_t Last = Data.GetMultiIOMaxNumber(0);
    const uint32_t Boxes = Data.CountMultiIOUnits();
    uint32_t Present = 0;
    const std::vector<IIOUnit*>& MultiIO = Data.GetMultiIOUnits();
    for (size_t K = 1; K <= MultiIO.size(); ++K) {
        IIOUnit* Box = MultiIO[K - 1];
        if (Box == nullptr)
            continue;
        ++Present;
        if (Ok)
            Ok = ReconnectUnitToCorePort(Data, Box, Platform::Format(u"ModIO_%d", int(K)));
        if (!Ok && Present == Boxes && ReconnectUnitToCorePort(Data, Box, Platform::Format(u"ModIO_%u", Last))) {
            Ok = true;
            // The type follows the box to its new position; the write starts no change of boxes of its own.
            const bool Was = Data.IsConfiguring();
            Data.SetConfiguring(true);
            Data.SetPropData(TWizardData::GetMultiIOTypePropertyName(Last), TVAQPropertyData(TypeOf(Box)));
            Data.SetConfiguring(Was);
        }
    }
    if (Data.GetMADISubModUnit() != nullptr)
        Ok = ConnectAt(Data.GetMADISubModUnit(), Core, CorePort(P + u"SubMod_MADI")) && Ok;
    if (Data.GetGigabitAudioUnit() != nullptr)
        Ok = ConnectAt(Data.GetGigabitAudioUnit(), Core, CorePort(P + u"GigabitAudioModulePort")) && Ok;
    if (Data.GetAES67AudioUnit() != nullptr)
        Ok = ConnectAny(Core, Data.GetAES67AudioUnit()) && Ok;
    return Ok;
}

bool TWizardsConfigHelper::ReconnectUnitToCorePort(TWizardData& Data, IIOUnit* Unit, const UnicodeString& Key) {
    IIOUnit* Core = Data.GetKACoreUnit();
    if (Core == nullptr || Unit == nullptr)
        return false;
    const uint16_t Port = CorePort(Prefix(PropertyMode(Data)) + Key);
    if (Core->GetConnectedUnit(Port) == nullptr) {
        VAQLog(LogProgress, u"Wizard: Reconnect Unitype %d to Core port %d.", TypeOf(Unit), Port);
        return ConnectAt(Unit, Core, Port);
    }
    VAQLog(LogWarning, u"Wizard: NO Reconnect Unitype %d to Core port %d. Port still connected!", TypeOf(Unit), Port);
    return false;
}

bool TWizardsConfigHelper::ReconnectToDesk(TWizardData& Data) {
    IIOUnit* Desk = Data.DeskUnit();
    ReconnectUnitTo(Data.GetCentralModulUnit(), 0xFF, Desk);
    for (IIOUnit* Unit : Data.GetFaderUnits())
        if (Unit != nullptr)
            ReconnectUnitTo(Unit, 0xFF, Desk);
    return true;
}

bool TWizardsConfigHelper::ReconnectUnitTo(IIOUnit* Unit, uint8_t, IIOUnit* Target) {
    VAQLog(LogProgress, u"Wizard: Reconnect Centralmodule to Console.");
    if (Unit == nullptr || Target == nullptr)
        return false;
    if (const uint16_t Wired = Target->GetPortOf(Unit); Wired != 0)
        Target->DisconnectPort(Wired);
    uint16_t Chosen = 0;
    for (uint16_t Interface : InterfacesOf(Target))
        if (Unit->FindCompatibleInterface(TUnitItemAddr(static_cast<uint16_t>(Target->GetUnitBlockID()), Interface)) !=
                0 &&
            Target->GetConnectedUnit(Interface) == nullptr)
            Chosen = Interface;
    return ConnectAt(Unit, Target, Chosen);
}

// ---- the TFT set-up

namespace {

// The base of the unique names below the device of the core: its full unique name and a full stop; empty without.
UnicodeString CoreDeviceBase(TWizardData& Data) {
    IIOUnit* Core = Data.GetKACoreUnit();
    IPXObject* CoreObject = Core != nullptr ? Core->GetUnitPXObject() : nullptr;
    IBaseDevice* Device = CoreObject != nullptr ? CoreObject->GetDevice() : nullptr;
    auto* DeviceBlock = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    return DeviceBlock != nullptr ? DeviceBlock->GetFullUniqueName(nullptr, nullptr) + u"." : UnicodeString();
}

// The names of the mode's term list "WizMode<n>" + suffix, entered in the list.
void ReadModeTerms(TWizardData& Data, const char16_t* Suffix, TObjectsList& Terms) {
    const UnicodeString ModeName = Platform::Format(u"WizMode%d", PropertyMode(Data));
    for (const UnicodeString& Name : TWizardData::WizardTermNames(ModeName + Suffix))
        Terms.push_back(TListObject(Name));
}

} // namespace

bool TWizardsConfigHelper::ApplyShowViewKeys(TWizardData* Data) {
    if (Data == nullptr)
        return false;
    TObjectsList Terms(nullptr, u"WizShowViewKeys_Terms");
    ReadModeTerms(*Data, u"_TFT_ShowViewKeys", Terms);
    const UnicodeString Base = CoreDeviceBase(*Data);
    if (Base.empty())
        return true;
    // Pairs of a key's name and a number of central views; a last name without its number is left alone.
    for (size_t Index = 0; Index + 1 < Terms.size(); Index += 2) {
        IBlockObject* Object = GetBlockObjectByUniqueName(Base + Terms[Index].GetName());
        auto* Key = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
        IPXObject* KeyObject = Key != nullptr ? Key->AsPXObject() : nullptr;
        IVAQPropertyManager* Props = KeyObject != nullptr ? KeyObject->AsPropertyManager() : nullptr;
        if (Props == nullptr || !Props->HasProperty(u"CentralViews", true))
            continue;
        Props->SetPropData(u"CentralViews", TVAQPropertyData(TermNumber(Terms[Index + 1].GetName())));
    }
    return true;
}

namespace {

// The logic id of the unit's input logic at the index (in the unit's order), 0 when there is none.
uint32_t InputLogicID(IIOUnit* Unit, int32_t Index) {
    constexpr uint32_t InputLogics = 0x40000002;
    TObjectsList Logics(nullptr, u"WizCoreInputLogics");
    if (Unit == nullptr || Index < 0)
        return 0;
    Unit->ListPortSignals(TUnitItemAddr(), InputLogics, &Logics, 0);
    std::vector<IInputLogic*> Inputs;
    for (const TListObject& Entry : Logics) {
        IVAQEditObject* Object = Entry.GetEditObject();
        if (auto* Input = Object != nullptr ? dynamic_cast<IInputLogic*>(Object) : nullptr)
            Inputs.push_back(Input);
    }
    if (static_cast<size_t>(Index) >= Inputs.size())
        return 0;
    ILogicIDProviding* IDs = Inputs[static_cast<size_t>(Index)]->AsLogicIDProviding();
    ILogicProviderID* Provider =
        IDs != nullptr && IDs->GetLogicProviderCount(0) != 0 ? IDs->GetLogicProvider(0, 0) : nullptr;
    return Provider != nullptr ? Provider->GetLogicID() : 0;
}

} // namespace

bool TWizardsConfigHelper::ApplyCoreStateLogics(TWizardData* Data) {
    if (Data == nullptr)
        return false;
    TObjectsList Terms(nullptr, u"TFTElems_CoreStateLogics");
    ReadModeTerms(*Data, u"_TFTElems_CoreStateLogics", Terms);
    const UnicodeString Base = CoreDeviceBase(*Data);
    if (Base.empty())
        return true;
    // Pairs of an element's name and the index of a state logic of the core; a last name alone is left alone.
    for (size_t Index = 0; Index + 1 < Terms.size(); Index += 2) {
        IBlockObject* Object = GetBlockObjectByUniqueName(Base + Terms[Index].GetName());
        auto* Control = Object != nullptr ? dynamic_cast<ITFTControl*>(Object) : nullptr;
        IPXObject* Element = Control != nullptr ? Control->AsPXObject() : nullptr;
        IVAQPropertyManager* Props = Element != nullptr ? Element->AsPropertyManager() : nullptr;
        if (Props == nullptr || !Props->HasProperty(u"logic1", true))
            continue;
        // A number out of range names no logic (it is not read as 0, the first one).
        const UnicodeString& IndexText = Terms[Index + 1].GetName();
        const int32_t LogicIndex = TermNumber(IndexText);
        if (LogicIndex == 0 && IsOutOfRangeNumber(IndexText))
            continue;
        const uint32_t LogicID = InputLogicID(Data->GetKACoreUnit(), LogicIndex);
        if (LogicID == 0)
            continue;
        Props->SetPropData(u"Logic1", TVAQPropertyData(LogicID));
        Props->SetPropData(u"ShowCondition", TVAQPropertyData(LogicID));
    }
    return true;
}

IPXFileManager* WizardFileStoreOf(IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    IExtraData* Extra = Project != nullptr ? Project->GetProjectExtraData() : nullptr;
    return Extra != nullptr ? Extra->GetResourceFileStore() : nullptr;
}

namespace {

uint32_t FileIDOf(IPXFileRessourceInfo* File) {
    IPXObject* Object = File != nullptr ? File->AsPXObject() : nullptr;
    IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

} // namespace

bool TWizardsConfigHelper::ShowWizardLogo(IBaseDevice* Device, uint32_t FileID) {
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    auto* DeviceBlock = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    if (Object == nullptr || DeviceBlock == nullptr)
        return false;
    Object->AsPropertyManager()->SetPropData(u"LogoID", TVAQPropertyData(FileID));
    TWizardData* Data = TWizardData::Of(Device->GetWizardData());
    const uint8_t Mode =
        Data != nullptr ? Data->GetWizMode() : static_cast<uint8_t>(ReadUInt(Object->AsPropertyManager(), u"WizMode"));
    TObjectsList Elements(nullptr, u"WizLogoElements");
    for (const UnicodeString& Name :
         TWizardData::WizardTermNames(Platform::Format(u"WizMode%d_WIZARD_TFT_LOGO_ELEMENTS", Mode)))
        Elements.push_back(TListObject(Name));
    const UnicodeString Base = DeviceBlock->GetFullUniqueName(nullptr, nullptr) + u".";
    for (const TListObject& Entry : Elements) {
        IBlockObject* Element = GetBlockObjectByUniqueName(Base + Entry.GetName());
        IPXObject* Target = Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
        IVAQPropertyManager* Props = Target != nullptr ? Target->AsPropertyManager() : nullptr;
        if (Props != nullptr && Props->HasProperty(u"Image", true))
            Props->SetPropData(u"Image", TVAQPropertyData(FileID));
    }
    return true;
}

void TWizardsConfigHelper::ApplyWizardLogo(IBaseDevice* Device, uint32_t Hash) {
    IPXFileManager* Store = WizardFileStoreOf(Device);
    const std::vector<IPXFileRessourceInfo*> Found =
        Store != nullptr ? Store->FindFilesByHash(Hash) : std::vector<IPXFileRessourceInfo*>();
    if (Found.empty()) {
        VAQLog(LogWarning, u"Wizard: no stored logo file of hash %u.", Hash);
        return;
    }
    // The device's copy is a key of the store ("<label>_<device id>"), never a path; a copy made before is taken
    // again.
    const UnicodeString Name = Platform::Format(u"%s_%u", Found.front()->GetFileLabel(), Device->GetDeviceID());
    IPXFileRessourceInfo* Copy = nullptr;
    for (IPXFileRessourceInfo* File : Found)
        if (File->GetFileLabel() == Name)
            Copy = File;
    if (Copy == nullptr) {
        std::shared_ptr<Platform::TStream> Stream = Found.front()->GetStreamAdapter();
        if (Stream == nullptr || !Store->AddFileFromStream(Stream.get(), Name, Copy) || Copy == nullptr) {
            VAQLog(LogWarning, u"Wizard: the logo file %s could not be stored.", Name);
            return;
        }
    }
    ShowWizardLogo(Device, FileIDOf(Copy));
}

void TWizardsConfigHelper::ReadProjectSettings() {
    if (FData == nullptr)
        return;
    TWizardData& Data = *FData;
    auto Copy = [&](const char16_t* Name, IVAQPropertyManager* From, const char16_t* FromName) {
        TVAQPropertyData Value;
        if (From != nullptr && From->GetPropData(FromName, Value) && Value.GetKind() != pdkEmpty)
            PutIfChanged(Data, Name, Value);
    };
    auto PropsOfObject = [](IPXObject* Object) { return Object != nullptr ? Object->AsPropertyManager() : nullptr; };
    // The on-air and off-air keys of the mode's on-air display.
    const std::vector<uint32_t> OnAir =
        TWizardData::WizardTermIDs(Prefix(GetWizardMode()) + u"WIZARD_TXS_TFTVIEW_ELEMENTS");
    if (OnAir.size() > 2) {
        for (auto [Key, Text, Colour] : {std::tuple{Data.GetOnAirKey(), u"TX_TFTOnAirText", u"TX_TFTOnAirColor"},
                                         std::tuple{Data.GetOffAirKey(), u"TX_TFTOffAirText", u"TX_TFTOffAirColor"}}) {
            if (Key == nullptr)
                continue;
            Copy(Text, PropsOfObject(Key->AsPXObject()), u"Label");
            PutIfChanged(Data, UnicodeString(Colour) + u".__color_idx", TVAQPropertyData(Key->GetColor(0)));
        }
    }
    auto IDOf = [](IPXObject* Object) -> uint32_t {
        IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
        return Block != nullptr ? Block->GetID() : 0;
    };
    if (IPXObject* Main = Data.GetMainView())
        PutIfChanged(Data, u"TFT_DefaultMainView", TVAQPropertyData(IDOf(Main)));
    if (IPXObject* State = Data.GetMainViewControl())
        PutIfChanged(Data, u"TFT_DefaultStateControl", TVAQPropertyData(IDOf(State)));
    if (IPXObject* Meter = Data.GetMainViewPPMControl()) {
        PutIfChanged(Data, u"TFT_DefaultPPMControl", TVAQPropertyData(IDOf(Meter)));
        IVAQPropertyManager* Props = Meter->AsPropertyManager();
        // The colour the wizard writes ("__color") is the one read back; a control without it shows its text colour.
        Copy(u"PPM_ScaleColor", Props,
             Props->HasProperty(u"__color", true) ? u"__color.__color_idx" : u"textcolor.__color_idx");
        Copy(u"PPM_Scale", Props, u"scale");
        Copy(u"PPM_ZeroOffset", Props, u"ZeroOffset");
        Copy(u"PPM_TopRange", Props, u"TopRange");
    }
    IVirtualMixer* Mixer = FDevice != nullptr ? FDevice->GetVirtualMixerAt(0) : nullptr;
    IBlockObject* MixerBlock = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    IPXObject* MixerObject = MixerBlock != nullptr ? dynamic_cast<IPXObject*>(MixerBlock) : nullptr;
    for (const char16_t* Name : {u"TalkSource1", u"TalkSource2", u"TalkAttenuation", u"LowestDimLevel"})
        Copy(Name, PropsOfObject(MixerObject), Name);
}

// ---- the console models and the maker

TWizardsConfigHelper* CreateWizardsConfigHelper(TWizardData* Data, IBaseDevice* Device) {
    IPXObject* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const auto Mode =
        static_cast<int8_t>(ReadUInt(Object != nullptr ? Object->AsPropertyManager() : nullptr, u"WizMode") & 0xFF);
    if (Mode == 1 || Mode == 2)
        return new TWizardConfigHelperNA2(Data, Device);
    if (Mode == 3)
        return new TWizardConfigHelperNB2(Data, Device);
    return nullptr;
}

IWizardData* TWizardMaker::MakeWizardData(IBaseDevice* Device) {
    return Device != nullptr ? new TWizardData(Device) : nullptr;
}

IWizardsConfigHelper* TWizardMaker::MakeConfigHelper(IBaseDevice* Device) {
    TWizardData* Data = Device != nullptr ? TWizardData::Of(Device->GetWizardData()) : nullptr;
    return Data != nullptr ? CreateWizardsConfigHelper(Data, Device) : nullptr;
}

TWizardMaker& GetProcessWizardMaker() {
    static TWizardMaker Maker;
    return Maker;
}

} // namespace Pxd_ns
