// Upgrade_10_3 repairs of a device: aux bus numbers behind the program buses, the PGM1 logic of the fader channels
// off, and the channel defaults of the aux controls moved to their new numbers.
#include "VAQPXData/Devices/Upgrade103.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/Upgrade103Support.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <memory>
#include <unordered_set>

namespace Pxd_ns::Upgrade_10_3 {

using namespace Bo_ns;
using namespace Support;

namespace {

// Result messages of the repairs: data operation 2, a problem (severity 2) or a report (4).
constexpr int32_t RepairDataOpType = 2;
constexpr uint8_t RepairProblem = 2;
constexpr uint8_t RepairReport = 4;
// Channel defaults: the block id of Aux/Bus control n is 0x400 + n; the plug-in function group 4.
constexpr uint32_t DefaultsBase = 0x400;
constexpr uint16_t DefaultsGroup = 4;
constexpr uint32_t HighestControl = 126;
constexpr uint32_t HighestMovedControl = 125;

UnicodeString RepairPluginName(IDSPPlugin* Plugin) {
    return Plugin->AsEditObject()->GetLabel();
}

// A copy of the source into the destination that is checked afterwards: false when it threw or left the
// destination's data unlike the source's.
bool CopyPluginChecked(IBlockObject* Destination, IBlockObject* Source) {
    try {
        Destination->CopyFrom(Source, nullptr);
        return Destination->IsEqualData(Source, nullptr);
    } catch (const std::exception& Error) {
        VAQLog(ErrorLogCode, u"MoveChannelDefaultParams - copy failed: %s", UnicodeString::FromUtf8(Error.what()));
    } catch (...) {
        VAQLog(ErrorLogCode, u"MoveChannelDefaultParams - copy failed");
    }
    return false;
}

// Moves the defaults of one mixer; the messages go to the list.
void MoveMixerDefaults(IVirtualMixer* Mixer, uint32_t Offset, TVAQResultInfos* Results) {
    IBOBaseVector* Defaults = Mixer->GetChannelDefaults();
    if (Defaults == nullptr)
        return;
    const UnicodeString MixerName = Mixer->GetMixerName();
    // The moved defaults wait here while the mixer's vector is rewritten, so none overwrites another.
    TDSPPluginVec Moved(&DSPPluginClassID(), nullptr, 0, u"Vector", 0);
    std::vector<IBlockObject*> Done;
    for (uint32_t Control = 1; Control <= HighestControl; ++Control) {
        IBlockObject* Old = Defaults->GetByID(DefaultsBase + Control);
        auto* OldPlugin = dynamic_cast<IDSPPlugin*>(Old);
        if (OldPlugin == nullptr)
            continue;
        const uint32_t Target = Control + Offset;
        if (Target > HighestMovedControl) {
            AddMessage(Results, RepairDataOpType, RepairProblem, Old,
                       Platform::Format(u"PX 10.3 upgrade problem - Could not move Channel Default Param for "
                                        u"Aux/Bus(%u) Control(%s) Mixer(%s). Max Number of Bus Control reached. "
                                        u"Data get lost!",
                                        Control, RepairPluginName(OldPlugin), MixerName));
            Done.push_back(Old);
            continue;
        }
        IBlockObject* Copy = Moved.Add(InvalidIndex);
        auto* CopyPlugin = dynamic_cast<IDSPPlugin*>(Copy);
        if (CopyPlugin == nullptr) {
            if (Copy != nullptr)
                Moved.Delete(Copy);
        } else {
            CopyPlugin->SetPluginType(DefaultsGroup, static_cast<uint8_t>(Target));
            if (CopyPluginChecked(Copy, Old)) {
                Copy->SetID(DefaultsBase + Target, 0);
                Done.push_back(Old);
                continue;
            }
            Moved.Delete(Copy);
        }
        // The old defaults stay where they are rather than go without a copy.
        AddMessage(Results, RepairDataOpType, RepairProblem, Old,
                   Platform::Format(u"PX 10.3 upgrade problem - Could not copy Channel Default Param for Aux/Bus(%u) "
                                    u"Control(%s) Mixer(%s). Left unchanged.",
                                    Control, RepairPluginName(OldPlugin), MixerName));
    }
    for (IBlockObject* Old : Done)
        Defaults->Delete(Old);
    for (uint32_t Index = 0; Index < Moved.Size(); ++Index) {
        IBlockObject* Source = Moved.GetByIndex(Index);
        const uint32_t Number = Source->GetID() % 256;
        auto* SourcePlugin = dynamic_cast<IDSPPlugin*>(Source);
        if (Defaults->GetByID(Source->GetID()) != nullptr) {
            // Only defaults left unchanged above can hold the number.
            AddMessage(Results, RepairDataOpType, RepairProblem, Defaults->GetByID(Source->GetID()),
                       Platform::Format(u"PX 10.3 upgrade problem - Could not move Channel Default Param for "
                                        u"Aux/Bus(%u) Control(%s) Mixer(%s). Number in use. Data get lost!",
                                        Number, RepairPluginName(SourcePlugin), MixerName));
            continue;
        }
        IBlockObject* Made = Defaults->Add(InvalidIndex);
        auto* MadePlugin = dynamic_cast<IDSPPlugin*>(Made);
        if (MadePlugin == nullptr) {
            if (Made != nullptr)
                Defaults->Delete(Made);
            continue;
        }
        MadePlugin->SetPluginType(DefaultsGroup, static_cast<uint8_t>(Number));
        if (!CopyPluginChecked(Made, Source)) {
            AddMessage(Results, RepairDataOpType, RepairProblem, nullptr,
                       Platform::Format(u"PX 10.3 upgrade problem - Could not move Channel Default Param for "
                                        u"Aux/Bus(%u) Control(%s) Mixer(%s). Data get lost!",
                                        Number, RepairPluginName(SourcePlugin), MixerName));
            Defaults->Delete(Made);
            continue;
        }
        Made->SetID(DefaultsBase + Number, 0);
        AddMessage(Results, RepairDataOpType, RepairReport, Made,
                   Platform::Format(u"PX10.3 upgrade! Moved Channel Default Params for Aux/Bus(%u) Control(%s) "
                                    u"Mixer(%s).",
                                    Number, RepairPluginName(MadePlugin), MixerName));
    }
}

} // namespace

void AuxBusNrIncrement(IBaseDevice* Device, uint32_t& Offset) {
    Offset = GetBusNumberOffset(Device);
    TBaseDevice* Console = ConsoleOf(Device);
    if (Console == nullptr)
        return;
    const uint32_t S = Offset;
    InDeviceUndoStep(Console, AuxBusNrCaption, [&] {
        IAudio* Audio = AudioOf(Device);
        TVAQResultInfos* Problems = ExtraDataResults(ProjectOf(Device));
        // The names of the lines are made only while the log takes them.
        const bool LogLines = Vaqinfo_ns::CodePasses(DebugLogCode, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
        std::unordered_set<IRegisteredValue*> Renumbered;
        TValueRegister Listed;
        for (auto [Bus, Element] : BusesOfType(Audio, 1)) {
            IItemIDProvider* Provider = BusNumberProvider(Bus);
            if (Provider == nullptr)
                continue;
            const uint32_t Number = Provider->GetID();
            IPXObject* BusPX = BusObject(Bus, Element);
            if (Number + S > 255) {
                // An 8-bit bus number would wrap onto another bus.
                AddMessage(Problems, RepairDataOpType, RepairProblem,
                           BusPX != nullptr ? BusPX->AsBlockObject() : nullptr,
                           Platform::Format(u"PX 10.3 upgrade problem - Could not move Aux/Bus(%u): new number %u out "
                                            u"of range",
                                            Number, Number + S));
                continue;
            }
            const UnicodeString BusName = !LogLines          ? UnicodeString()
                                          : BusPX != nullptr ? BusPX->GetName()
                                                             : Bus->GetBusName();
            Provider->ListReferences(&Listed, nullptr);
            for (IRegisteredValue* Value : Listed) {
                if (!Renumbered.insert(Value).second)
                    continue;
                auto* Reference = dynamic_cast<IItemIDRefBase*>(Value);
                if (Reference == nullptr)
                    continue;
                IPXObject* Owner = NearestPXObject(Value->GetOwner());
                auto* OwnerBus = dynamic_cast<ISumBus*>(Owner);
                if (OwnerBus != nullptr && OwnerBus->GetBusType() != 1)
                    continue;
                if (Owner != nullptr && LogLines)
                    VAQLog(DebugLogCode, u"AUX-Increment(%hhu): %s - %s", static_cast<uint8_t>(Number), BusName,
                           Owner->GetName());
                Reference->SetValue(Number + S, true);
            }
        }
    });
}

bool DeactivatePGM1Logic(IBaseDevice* Device) {
    TBaseDevice* Console = ConsoleOf(Device);
    IAudio* Audio = AudioOf(Device);
    IBOBaseVector* Channels = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
    if (Channels == nullptr)
        return true;
    bool Done = true;
    InDeviceUndoStep(Console, DeactivatePGM1Caption, [&] {
        uint32_t Index = 0;
        try {
            for (; Index < Channels->Size(); ++Index)
                if (auto* Channel = dynamic_cast<IVAQPropertyManager*>(Channels->GetByIndex(Index)))
                    Channel->SetPropValue(u"PGM1", int32_t{0});
        } catch (const std::exception& Error) {
            Done = false;
            VAQLog(ErrorLogCode, u"DeactivatePGM1Logic - channel %u: %s", Index, UnicodeString::FromUtf8(Error.what()));
        } catch (...) {
            Done = false;
            VAQLog(ErrorLogCode, u"DeactivatePGM1Logic - channel %u: unknown exception", Index);
        }
    });
    return Done;
}

void MoveChannelDefaultParams(IBaseDevice* Device) {
    TBaseDevice* Console = ConsoleOf(Device);
    if (Console == nullptr)
        return;
    const uint32_t Offset = GetBusNumberOffset(Device);
    TVAQResultInfos* Results = ExtraDataResults(ProjectOf(Device));
    InDeviceUndoStep(Console, MoveDefaultsCaption, [&] {
        for (IVirtualMixer* Mixer : MixersOf(Device))
            MoveMixerDefaults(Mixer, Offset, Results);
    });
}

} // namespace Pxd_ns::Upgrade_10_3
