// TCloneDevice and TUnsupportedDevice: their short stream, the names of new devices, the clone's draft queries and
// the clone's device file.
#include "VAQPXData/Devices/CloneDevice.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The project id and the kind's name pattern with the device's number (block id 64 is number 1).
void NameNewKindDevice(TBaseDevice& Device, const char16_t* Pattern) {
    if (IPXProject* Project = Device.GetProject())
        if (IPXObject* Root = Project->AsPXO())
            Device.SetPropValue(u"ProjectID", Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u""));
    Device.SetPropValue(u"Name", Platform::Format(Pattern, static_cast<int32_t>(Device.GetID()) - 63));
}

// Switches the item register's export mode on for its lifetime.
class TCloneExportMode {
public:
    explicit TCloneExportMode(IItemRegister* Register) : FRegister(Register) {
        if (FRegister != nullptr)
            FRegister->SetExportMode(true);
    }
    ~TCloneExportMode() {
        if (FRegister != nullptr)
            FRegister->SetExportMode(false);
    }
    TCloneExportMode(const TCloneExportMode&) = delete;
    TCloneExportMode& operator=(const TCloneExportMode&) = delete;

private:
    IItemRegister* FRegister;
};

} // namespace

int16_t TBaseDevice::StreamShortValues(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, u"Values", 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr && TBaseDevice::DoIOObject(Values) < bfrFirstError)
        Values->DoIO(u"ForceLoadCounter", FLoadCounter);
    FinishIOJob(Values);
    return Filter->GetResult();
}

// ---- clone

TCloneDevice::TCloneDevice(IBlockObject* Parent) : TBaseDevice(Parent) {
    SetClassInfo(FindPXClassID("TCloneDevice"));
    SetElemName(u"CloneDev");
    FTreeState = 1;
    FCloneConfig = new TCloneDeviceConfig(this, CloneConfigID);
}

TCloneDevice::~TCloneDevice() {
    delete FCloneConfig;
    FCloneConfig = nullptr;
}

IVAQClass* TCloneDevice::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TCloneDevice(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TCloneDevice::DoIOObject(TBlockFilter* Filter) {
    if (StreamShortValues(Filter) >= bfrFirstError || (Filter->GetFlags() & bffValuesOnly) != 0)
        return Filter->GetResult();
    IBlockObject* Settings = FCloneConfig;
    Filter->DoIONamedBO(u"FCloneCfg", Settings, 0);
    return Filter->GetResult();
}

void TCloneDevice::InitNewDevice() {
    NameNewKindDevice(*this, u"Dolly_%d");
}

uint32_t TCloneDevice::GetLastChange() {
    const uint32_t Own = TBaseDevice::GetLastChange();
    TBaseDevice* Draft = FCloneConfig != nullptr ? FCloneConfig->GetDraftDevice() : nullptr;
    return Draft != nullptr ? std::max(Own, Draft->GetLastChange()) : Own;
}

uint32_t TCloneDevice::GetControllerType() {
    TBaseDevice* Draft = FCloneConfig != nullptr ? FCloneConfig->GetDraftDevice() : nullptr;
    return Draft != nullptr ? Draft->GetControllerType() : 0;
}

UnicodeString TCloneDevice::GetCloneDraftName() {
    TBaseDevice* Draft = FCloneConfig != nullptr ? FCloneConfig->GetDraftDevice() : nullptr;
    return Draft != nullptr ? Draft->GetName() : UnicodeString();
}

ICloneConfig* TCloneDevice::GetCloneConfig() {
    return FCloneConfig;
}

uint32_t TCloneDevice::DoUpdateHWFitting(uint8_t) {
    FFittingState = 4;
    return FFittingState;
}

bool TCloneDevice::WriteDeviceStream(Platform::TStream* Stream, uint32_t, int32_t, int32_t, bool Rewrite) {
    IPXProject* Project = GetProject();
    ICloneDeviceFinalizer* Finalizer = Project != nullptr ? Project->GetCloneFinalizer() : nullptr;
    if (Stream == nullptr || Finalizer == nullptr || FCloneConfig == nullptr)
        return false;
    Finalizer->Clear();
    Finalizer->SetPending(GetID(), true);
    if (Finalizer->FinalizeClones(Rewrite) != 1)
        return false;
    Platform::TStream* Data = FCloneConfig->GetConfigData();
    // Nothing produced is no device file.
    if (Data->Size() == 0)
        return false;
    TCloneExportMode Export(Project->AsIR());
    Data->SetPosition(0);
    Stream->CopyFrom(*Data, 0);
    return true;
}

// ---- unsupported device

TUnsupportedDevice::TUnsupportedDevice(IBlockObject* Parent) : TBaseDevice(Parent) {
    SetClassInfo(FindPXClassID("TUnsupportedDevice"));
    SetElemName(u"DummyDev");
    FTreeState = 1;
}

IVAQClass* TUnsupportedDevice::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TUnsupportedDevice(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TUnsupportedDevice::DoIOObject(TBlockFilter* Filter) {
    return StreamShortValues(Filter);
}

void TUnsupportedDevice::InitNewDevice() {
    NameNewKindDevice(*this, u"Dummy_%d");
}

} // namespace Pxd_ns
