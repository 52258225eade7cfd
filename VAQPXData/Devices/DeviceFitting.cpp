// TBaseDevice: the hardware fitting of the device (its fitter record, the run with its suspension and held result, the
// move of the ROUTER unit to id 1) and the device's events and notifications to its units.
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceUnitWalk.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FittingLogCode = 0x2004;
constexpr uint32_t FittingSuspended = 5;
constexpr uint32_t FittingRunning = 2;
constexpr uint32_t FittingFailed = 3;
constexpr uint32_t FittingDone = 4;
constexpr int32_t FittingStartStage = 3;
constexpr int32_t FittingEndStage = 4;

IIOUnit* FittingUnitOf(IBlockObject* Element) {
    return Element != nullptr ? dynamic_cast<IIOUnit*>(Element) : nullptr;
}

} // namespace

// ---- the fitter record

UnicodeString TBaseDevice::FitterRecordName() {
    return u"HWFtr_" + GetLabel();
}

IHWFitter* TBaseDevice::GetCurrentFitter() {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return nullptr;
    {
        Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::GetCurrentFitter");
        if (FFitterRecord != 0 && Port->HasFitter(FFitterRecord))
            return Port->ResolveFitter(FFitterRecord);
    }
    // The name is made outside the lock, as the label reads the device's properties.
    const UnicodeString Name = FitterRecordName();
    Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::GetCurrentFitter");
    // A reference that no longer resolves gets a record of its own; one found by name could be the
    // record a running fitting is about to delete.
    if (FFitterRecord == 0 || !Port->HasFitter(FFitterRecord))
        FFitterRecord = Port->CreateFitter(Name);
    return FFitterRecord != 0 ? Port->ResolveFitter(FFitterRecord) : nullptr;
}

uint32_t TBaseDevice::GetFitterRecordID() {
    Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::GetFitterRecordID");
    return FFitterRecord;
}

void TBaseDevice::DelFitter() {
    IPXHWDBPort* Port = GetHWDBPort();
    Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::DelFitter");
    if (Port != nullptr && FFitterRecord != 0 && Port->HasFitter(FFitterRecord))
        Port->DeleteFitter(FFitterRecord);
    FFitterRecord = 0;
}

// ---- state and suspension

void TBaseDevice::ResetFittingState() {
    if (FFittingState == FittingFailed || FFittingState == FittingDone)
        FFittingState = 0;
}

uint32_t TBaseDevice::BeginFittingUpdate() {
    return ++FFittingSuspend;
}

uint32_t TBaseDevice::EndFittingUpdate() {
    if (FFittingSuspend == 0) {
        Vaqinfo_ns::InfoFormatter().Print(FittingLogCode, u"EndFittingUpdate without BeginFittingUpdate ignored");
        return 0;
    }
    if (--FFittingSuspend == 0 && FFittingPending != 0) {
        FFittingPending = 0;
        UpdateHWFitting(0);
    }
    return FFittingSuspend;
}

// ---- the run

uint32_t TBaseDevice::DoUpdateHWFitting(uint8_t Flags) {
    if (FFittingSuspend > 0) {
        ++FFittingPending;
        return FittingSuspended;
    }
    if (FFittingState != 0)
        return FFittingState;
    FFittingState = FittingRunning;
    Vaqinfo_ns::TVAQFI Trace(u"TBaseDevice::DoUpdateHWFitting");
    auto& Log = Vaqinfo_ns::InfoFormatter();

    IPXHWDBPort* Port = GetHWDBPort();
    uint32_t NewRecord = 0;
    uint32_t OldRecord = 0;
    IHWFitter* Fitter = nullptr;
    try {
        if (Port == nullptr)
            throw Platform::Exception(u"no hardware database");
        NewRecord = Port->CreateFitter(FitterRecordName());
        if (NewRecord == 0)
            throw Platform::Exception(u"no fitter record could be made");
        Fitter = Port->ResolveFitter(NewRecord);
        RaiseDeviceEvent(FFittingState, FittingStartStage, Fitter);
        {
            Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::DoUpdateHWFitting");
            OldRecord = FFitterRecord;
        }
        if (Fitter == nullptr)
            throw Platform::Exception(u"the fitter record is no fitter");
        RunFitting(Fitter, Flags);
    } catch (const std::exception& Error) {
        Log.Print(FittingLogCode, u"HW Fitting of %s failed: %s", GetLabel(), UnicodeString::FromUtf8(Error.what()));
        FFittingState = FittingFailed;
    } catch (...) {
        Log.Print(FittingLogCode, u"HW Fitting of %s failed", GetLabel());
        FFittingState = FittingFailed;
    }

    // Whatever happened, the reference names the new record and the old one goes.
    if (NewRecord != 0) {
        {
            Vaqutil_ns::TBAutoLock Lock(&FFitterLock, 1, "TBaseDevice::DoUpdateHWFitting");
            if (OldRecord == 0)
                OldRecord = FFitterRecord;
            FFitterRecord = NewRecord;
        }
        if (OldRecord != 0 && OldRecord != NewRecord && Port->HasFitter(OldRecord))
            Port->DeleteFitter(OldRecord);
    }
    try {
        RaiseDeviceEvent(FFittingState, FittingEndStage, Fitter);
    } catch (...) {
        Log.Print(FittingLogCode, u"HW Fitting of %s: a handler of its end failed", GetLabel());
    }
    FFittingPending = 0;
    return FFittingState;
}

void TBaseDevice::RunFitting(IHWFitter* Fitter, uint8_t Flags) {
    IPXHWDBPort* Port = GetHWDBPort();
    std::vector<UnicodeString> Ignored;
    Port->GetKeyTermNames(u"IGNORE_RESOURCES", Ignored);
    Fitter->SetIgnoredResources(Ignored);

    // The ROUTER is found and moved to id 1 before the container is read under its shared lock: the
    // move changes ids, which needs the container to itself.
    IIOUnit* Router = GetPartUnit(u"ROUTER");
    if (Router == nullptr) {
        FFittingState = FittingFailed;
        return;
    }
    if (Router->GetUnitBlockID() != 1)
        MoveRouterToFirstID(Router->GetUnitBlockID());

    // The network of the units over the links of the controller's connection kinds.
    TUnitNeighborMap Neighbors;
    TInterfaceTypeFilter Kinds;
    const TKindedValue Connect = Port->GetDefine(u"RESOURCE.CONTROLLER_CONNECT");
    if (Connect.IsValid())
        Kinds.insert(static_cast<uint32_t>(Connect.Value));
    BuildUnitNetwork(Kinds, Neighbors);
    TUnitDistances Groups;
    TIOUnitNwCalc::GetShortestPathLengths(1, Neighbors, Groups);

    TUnitWalk Walk(*this);
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = FittingUnitOf(Element);
        if (Unit == nullptr || Unit->IsReservedNumber())
            return true;
        auto Group = Groups.find(Element->GetID());
        Unit->SetNetworkGroup(Group != Groups.end() ? Group->second : TIOUnitNwCalc::NoPath);
        Fitter->AddFitPart(dynamic_cast<IHWConfigPart*>(Unit));
        return true;
    });
    std::vector<TUnitPortLink> Links;
    Walk.ForEach([&](IBlockObject* Element) {
        IIOUnit* Unit = FittingUnitOf(Element);
        if (Unit == nullptr || Unit->IsReservedNumber())
            return true;
        Links.clear();
        Unit->ListPortLinks(Links);
        for (const TUnitPortLink& Link : Links) {
            IIOUnit* Other = FindUnitUnlocked(Link.RemoteUnit);
            if (Other == nullptr) {
                Vaqinfo_ns::InfoFormatter().Print(
                    FittingLogCode, u"HW Fitting: unit %u port %u wired to missing unit %u", Element->GetID(),
                    static_cast<uint32_t>(Link.LocalPort), static_cast<uint32_t>(Link.RemoteUnit));
                continue;
            }
            Fitter->AddConnection(THWConfigConnect{Unit, Link.LocalPort, Other, Link.RemotePort});
        }
        return true;
    });
    // Bit 0 of the flags asks for the redundancy scenarios.
    FFittingState = Fitter->DoFit((Flags & 1) != 0);
}

void TBaseDevice::MoveRouterToFirstID(uint32_t RouterID) {
    if (GetIOUnit(1) != nullptr) {
        const uint32_t Temporary = FIOUnits.GetLowestUniqueID(2);
        if (Temporary == 0 || Temporary > 0xFFFF)
            throw Platform::Exception(u"no free unit id to move the ROUTER unit");
        RenumberDeviceUnit(1, Temporary);
        RenumberDeviceUnit(RouterID, 1);
        RenumberDeviceUnit(Temporary, RouterID);
    } else {
        RenumberDeviceUnit(RouterID, 1);
    }
    ClearPartUnitCache();
}

void TBaseDevice::RenumberDeviceUnit(uint32_t OldID, uint32_t NewID) {
    IBlockObject* Moved = FIOUnits.GetByID(OldID);
    if (Moved == nullptr)
        return;
    Moved->SetID(NewID, sidNotify);
    if (Moved->GetID() != NewID)
        throw Platform::Exception(Platform::Format(u"unit %u could not take the id %u", OldID, NewID));
    for (uint32_t ID : SnapshotUnitIDs())
        if (IIOUnit* Unit = GetIOUnit(ID))
            Unit->RenumberUnit(static_cast<uint16_t>(OldID), static_cast<uint16_t>(NewID));
    FConsoleNets.ChangeNetID(OldID, NewID);
    if (auto* Web = FWebConfig != nullptr ? dynamic_cast<IWebConfig*>(FWebConfig) : nullptr)
        Web->RenumberWebUnitConfig(OldID, NewID);
}

void TBaseDevice::BuildUnitNetwork(const TInterfaceTypeFilter& Kinds, TUnitNeighborMap& Neighbors) {
    TIOUnitNwCalc::GetUnitNeighbors(this, Neighbors, &Kinds);
}

// ---- events and notifications

std::vector<uint32_t> TBaseDevice::SnapshotUnitIDs() {
    std::vector<uint32_t> IDs;
    TUnitWalk Walk(*this);
    IDs.reserve(FIOUnits.Size());
    Walk.ForEach([&](IBlockObject* Element) {
        if (Element != nullptr)
            IDs.push_back(Element->GetID());
        return true;
    });
    return IDs;
}

void TBaseDevice::RaiseDeviceEvent(uint32_t Value, int32_t Code, void* Object) {
    if (FEventCode != 0 && FEventCallback)
        FEventCallback(FEventData, Value, Code, Object);
    // The hooks may add or delete units: they run over the ids as they were, outside the lock.
    for (uint32_t ID : SnapshotUnitIDs())
        if (IIOUnit* Unit = GetIOUnit(ID))
            Unit->OnDeviceEvent(Code, reinterpret_cast<intptr_t>(Object));
}

void TBaseDevice::NotifyUnits(IVAQClass* Object, intptr_t A, intptr_t B) {
    ResetFittingState();
    for (uint32_t ID : SnapshotUnitIDs())
        if (IIOUnit* Unit = GetIOUnit(ID))
            Unit->OnDeviceNotify(Object, A, B);
}

} // namespace Pxd_ns
