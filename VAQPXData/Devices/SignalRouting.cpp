// TBaseDevice: the signal routing of the device: every DSP input and output of its units gets the best route to the
// master unit, written into the routing of the units on the way.
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <memory>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SignalRoutingFailCode = 0x2004;
constexpr uint32_t SignalRoutingLogCode = 0x2005;
constexpr uint32_t SignalRoutingKindSkipped = 12;

// The text of a string key of the hardware database formatted with the arguments; without the text the
// key and the arguments stand for it.
template <class... A>
UnicodeString SignalRoutingText(std::u16string_view Key, const A&... Args) {
    IPXHWDBPort* Port = GetHWDBPort();
    const UnicodeString Text = Port != nullptr ? Port->GetTextSetting(Key) : UnicodeString();
    if (!Text.empty())
        return Platform::Format(Text, Args...);
    UnicodeString Fallback(Key);
    ((Fallback += u" " + UnicodeString(Args)), ...);
    return Fallback;
}

void SignalRoutingReport(const UnicodeString& Text, bool Log) {
    Vaqinfo_ns::ShowStatusText(Text);
    if (Log)
        VAQLog(SignalRoutingFailCode, u"%s", Text);
}

struct TSignalRoutingUnit {
    uint32_t ID;
    UnicodeString Name;
};

} // namespace

void TBaseDevice::ClearSignalRouting() {
    TUnitWalk Walk(*this);
    Walk.ForEach([](IBlockObject* Element) {
        if (auto* Unit = Element != nullptr ? dynamic_cast<IIOUnit*>(Element) : nullptr)
            Unit->ClearRoutings();
        return true;
    });
}

bool TBaseDevice::UpdateSignalRouting(TObjectsList* Monitor) {
    ClearSignalRouting();
    ResetFittingState();
    if (UpdateHWFitting(1) != 4) {
        ListFitterMessages(Monitor);
        Vaqinfo_ns::ShowStatusText(u"Hardware definition check failed. Cannot update routing tables!");
        VAQLog(SignalRoutingFailCode, u"HW Fitting failed, will not update routing tables!");
        return false;
    }

    IPXHWDBPort* Port = GetHWDBPort();
    TInterfaceTypeFilter Kinds;
    if (Port != nullptr) {
        const TKindedValue Controller = Port->GetDefine(u"RESOURCE.AUDIO_CONTROLLER");
        if (Controller.IsValid())
            Kinds.insert(static_cast<uint32_t>(Controller.Value));
    }
    TUnitNeighborMap Neighbors;
    BuildUnitNetwork(Kinds, Neighbors);
    const int32_t MasterConst = GetConst(u"$MASTERUNITID", nullptr, 0, 0);
    const uint32_t MasterID = MasterConst > 0 && MasterConst <= 0xFFFF ? static_cast<uint32_t>(MasterConst) : 0;
    IIOUnit* Master = MasterID != 0 ? GetIOUnit(MasterID) : nullptr;
    const UnicodeString MasterName = Master != nullptr ? Master->GetUnitName() : UnicodeString();

    // The units in the ordinal order of their names; the container itself keeps its order
    // ("IOUnistOrgOrder"), whatever happens on the way.
    std::vector<TSignalRoutingUnit> Units;
    {
        TUnitWalk Walk(*this);
        Walk.ForEach([&](IBlockObject* Element) {
            if (auto* Unit = Element != nullptr ? dynamic_cast<IIOUnit*>(Element) : nullptr)
                Units.push_back({Element->GetID(), Unit->GetUnitName()});
            return true;
        });
    }
    std::stable_sort(Units.begin(), Units.end(), [](const TSignalRoutingUnit& L, const TSignalRoutingUnit& R) {
        return std::u16string_view(L.Name) < std::u16string_view(R.Name);
    });

    bool Routed = true;
    auto Paths = std::make_unique<TNodePaths>();
    auto Chosen = std::make_unique<TNodePaths>();
    std::vector<TUnitDSPSignal> Inputs;
    std::vector<TUnitDSPSignal> Outputs;
    for (const TSignalRoutingUnit& Entry : Units) {
        IIOUnit* Unit = GetIOUnit(Entry.ID);
        if (Unit == nullptr || Unit->IsReservedNumber())
            continue;
        Inputs.clear();
        Outputs.clear();
        Unit->ListDSPSignals(false, Inputs);
        Unit->ListDSPSignals(true, Outputs);
        if (Inputs.empty() && Outputs.empty())
            continue;
        Paths->Clear();
        if (Master == nullptr || TIOUnitNwCalc::FindPaths(MasterID, Entry.ID, Neighbors, *Paths) == 0) {
            SignalRoutingReport(SignalRoutingText(u"STR_NOROUTE", Entry.Name, MasterName), true);
            Routed = false;
            continue;
        }
        for (const bool Output : {false, true}) {
            const char16_t* What = Output ? u"DSP OUTPUT" : u"DSP INPUT";
            for (const TUnitDSPSignal& Signal : Output ? Outputs : Inputs) {
                // Each signal filters what the earlier signals of the unit left.
                if (FilterResourceRoutes(*Paths, Output ? u"RESOURCE.DAout" : u"RESOURCE.DAin", Signal.Channels) == 0) {
                    SignalRoutingReport(SignalRoutingText(u"STR_ROUTING_FAIL", Entry.Name, MasterName, What), false);
                    Routed = false;
                    continue;
                }
                *Chosen = *Paths;
                int32_t Capacity = 0;
                if (GetBestResourceRoute(*Chosen, Output ? u"RESOURCE.DAout" : u"RESOURCE.DAin", Capacity) == 0 ||
                    LogRoute((*Chosen)[0], Output, Signal.AudioID, Signal.Channels, Output ? u"DSP_OUT" : u"DSP_IN") !=
                        1) {
                    SignalRoutingReport(SignalRoutingText(u"STR_ROUTING_ERROR", What), true);
                    Routed = false;
                }
            }
        }
    }
    return Routed;
}

int32_t TBaseDevice::LogRoute(const TNodePath& Path, bool Output, uint32_t A, uint16_t B, std::u16string_view Name) {
    UnicodeString Text = u"ROUTE " + UnicodeString(Name);
    const int32_t Master = GetConst(u"$MASTERUNITID", nullptr, 0, 0);
    const size_t Count = Path.Count();
    // From the node before the last down to the first; a path without a link routes nothing.
    uint16_t Address = 0;
    for (size_t Index = Count >= 2 ? Count - 1 : 0; Index-- > 0;) {
        const TPathNode& Node = Path[Index];
        IIOUnit* Unit = GetIOUnit(Node.UnitID);
        if (Unit == nullptr) {
            VAQLog(SignalRoutingFailCode, u"%s: unit %u of the route is missing", Text, Node.UnitID);
            return 0;
        }
        if (Unit->GetRoutingKind() == SignalRoutingKindSkipped)
            continue;
        if (static_cast<int32_t>(Node.UnitID) == Master) {
            const auto Port = static_cast<uint8_t>(Node.ExitPort);
            Address = Unit->AddRoutingAddr(A, B, Address, Port);
            Text += Platform::Format(u"Unit%d P%02d.A%04d, ", static_cast<int32_t>(Node.UnitID), int32_t{Port},
                                     int32_t{Address});
        } else {
            const auto First = static_cast<uint8_t>(Output ? Node.ExitPort : Node.EntryPort);
            const auto Second = static_cast<uint8_t>(Output ? Node.EntryPort : Node.ExitPort);
            const uint16_t In = Address;
            Address = static_cast<uint16_t>(Unit->AddRouting(!Output, B, In, First, Second));
            Text += Platform::Format(u"Unit%d P%02d.A%04d -> P%02d.A%04d, ", static_cast<int32_t>(Node.UnitID),
                                     int32_t{First}, int32_t{In}, int32_t{Second}, int32_t{Address});
        }
    }
    VAQLog(SignalRoutingLogCode, u"%s", Text);
    return 1;
}

} // namespace Pxd_ns
