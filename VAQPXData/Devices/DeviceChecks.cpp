// TBaseDevice after reading: the steps that put a loaded device in order, the unit check with its report lines, the
// wizard refresh and the part-type lists the check compares with.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQUtil/VAQFunctionProf.h"

#include <algorithm>
#include <array>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t DevCheckWizardKey = 0x80000001;
constexpr uint8_t DevCheckNoMixer = 255;

void DevCheckWizardProc(void* Object, TPXProject*) {
    static_cast<TBaseDevice*>(static_cast<TPXObject*>(Object))->UpdateWizardData();
}

uint32_t DevCheckUnitValue(IIOUnit* Unit, const char16_t* Name) {
    IPXObject* Object = Unit->GetUnitPXObject();
    return Object != nullptr ? Object->AsPropertyManager()->GetPropValue<uint32_t>(Name) : 0;
}

uint8_t DevCheckMixerOf(IIOUnit* Unit) {
    IPXObject* Object = Unit->GetUnitPXObject();
    auto* Child = Object != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Object) : nullptr;
    return Child != nullptr ? Child->GetMixerID() : Unit->GetUnitMixer();
}

void DevCheckSetMixer(IIOUnit* Unit, uint8_t Number) {
    IPXObject* Object = Unit->GetUnitPXObject();
    if (auto* Child = Object != nullptr ? dynamic_cast<IVirtualMixerVirtualChild*>(Object) : nullptr)
        Child->SetMixerID(Number);
}

} // namespace

// Every stamp counts, also one that writes the time the device holds already.
void TBaseDevice::LastChangeStamped(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event == tevBeforeChange)
        ++FChangeCount;
}

IPXObject* TBaseDevice::GetWizardData() {
    return FWizardData != nullptr ? FWizardData->GetPXObject() : nullptr;
}

// ---- after reading

void TBaseDevice::AfterReadHook(TBlockFilter* Filter) {
    TAllocProvider::AfterReadHook(Filter);
    // The units just read decide anew whether a wide-screen unit is there.
    FWidescreen = WidescreenUnknown;
    if (FWebConfig != nullptr)
        FWebConfig->SetID(WebConfigID, sidQuiet);
    DelFitter();
    if (GetDeviceKind() == 7) {
        if (GetWizType() != 0)
            if (IPXProject* Project = GetProject())
                Project->AddObjectAfterLoadProc(DevCheckWizardKey, &DevCheckWizardProc, static_cast<TPXObject*>(this));
        BuildNets(nullptr);
        ValidateIOUnits();
    }
    RebuildWizardLogicLists();
    InitSnapshotPositions();
    ResetFittingState();
    if (IPXProject* Project = GetProject())
        if (IExtraData* Extra = Project->GetProjectExtraData())
            Extra->SyncObjectsIndex(static_cast<uint16_t>(IOUnitsID), GetDeviceID());
}

bool TBaseDevice::ListPartTypes(std::u16string_view Name, std::vector<uint32_t>& Types) {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port != nullptr) {
        std::vector<TPXListItem> Items;
        if (IIOUnit* Controller = GetPartUnit(u"CONTROLLER"))
            Port->GetListItems(Name, Controller->GetPartNumber(), Controller->GetPartMode(), Items);
        if (!Items.empty()) {
            for (const TPXListItem& Item : Items)
                Types.push_back(static_cast<uint32_t>(Item.ID));
        } else {
            Port->GetKeyTerms(Name, Types);
        }
    }
    return !Types.empty();
}

bool TBaseDevice::HasMountConnection(IIOUnit* Unit) {
    return ListUsedUnitPortInterfaces(Unit, UnicodeString(), u"RESOURCE.MOUNT", nullptr) != 0;
}

void TBaseDevice::ValidateIOUnits() {
    Vaqinfo_ns::TFunctionProf Prof(u"TBaseDevice::ValidateIOUnits");
    std::array<bool, 8> Mixers{};
    for (uint8_t Number = 0; Number < Mixers.size(); ++Number)
        Mixers[Number] = GetVirtualMixer(Number) != nullptr;
    auto MixerExists = [&Mixers](uint8_t Number) { return Number < Mixers.size() && Mixers[Number]; };
    IPXProject* Project = GetProject();
    auto Report = [Project](const UnicodeString& Line) {
        if (Project != nullptr)
            Project->AppendReportText(Line);
    };
    std::vector<IIOUnit*> Units;
    Units.reserve(GetIOUnitCount());
    for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Unit = GetIOUnitAt(Index))
            Units.push_back(Unit);

    struct TMarked {
        uint32_t ID;
        uint32_t Part;
        uint8_t Mixer;
    };
    std::vector<TMarked> Marked; // "BDevDelUnits"
    auto Mark = [&Marked](IIOUnit* Unit, uint8_t Mixer) {
        Marked.push_back({Unit->GetUnitBlockID(), Unit->GetPartNumber(), Mixer});
    };
    auto DeleteMarked = [this, &Marked, &Report](const char16_t* Format) {
        auto* Web = FWebConfig != nullptr ? dynamic_cast<IWebConfig*>(FWebConfig) : nullptr;
        for (const TMarked& Unit : Marked) {
            Report(Platform::Format(Format, Unit.ID, Unit.Part, static_cast<uint32_t>(Unit.Mixer)));
            // The unit's web configurations go with it: a later unit of the same id must not inherit them.
            if (Web != nullptr)
                Web->DeleteWebConfigs(Unit.ID);
            FIOUnits.DeleteByID(Unit.ID);
        }
        FWidescreen = WidescreenUnknown;
    };

    // Pass A: surface units mounted nowhere; console units of missing mixers.
    for (IIOUnit* Unit : Units) {
        const uint32_t Category = Unit->GetPartCategory();
        const uint8_t Mixer = DevCheckMixerOf(Unit);
        if (Category == 1 || Category == 2 || Category == 14) {
            const uint32_t ID = Unit->GetUnitBlockID();
            if (!MixerExists(Mixer) || (ID >= 0xFF00 && ID <= 0xFFFF))
                continue;
            // One step to the unit it hangs on, never a walk along further ones.
            uint32_t HangsOn = DevCheckUnitValue(Unit, u"ComponentID");
            if (HangsOn == 0)
                HangsOn = DevCheckUnitValue(Unit, u"PackageID");
            if (HangsOn == 0 || GetIOUnit(HangsOn) != nullptr)
                continue;
            if (HasMountConnection(Unit))
                continue;
            Mark(Unit, Mixer);
        } else if (Category == 5) {
            uint8_t Own = Mixer;
            if (!MixerExists(Mixer)) {
                IVirtualMixer* First = GetVirtualMixer(0);
                Own = First != nullptr ? First->GetMixerNumber() : DevCheckNoMixer;
                DevCheckSetMixer(Unit, Own);
                Report(Platform::Format(
                    u"Found unassigned console unit(%u) parttype(%u). Reassigned to virtualmixer(%u).\r\n",
                    Unit->GetUnitBlockID(), Unit->GetPartNumber(), static_cast<uint32_t>(Own)));
            }
            std::vector<IIOUnit*> Mounted; // "BDVldUntsSubMntd"
            Unit->ListSubMountedUnits(Mounted);
            for (IIOUnit* Sub : Mounted)
                if (Sub != nullptr)
                    DevCheckSetMixer(Sub, Own);
        }
    }
    Prof.AddMark(u"ANALYZE_A");
    DeleteMarked(u"Found none mounted UI-unit unit(%u) parttype(%u) virtualmixer(%u), Autodelete unit.\r\n\n");
    Prof.AddMark(u"PROCESS_DEL_A");

    std::vector<uint32_t> Offered; // "BDVldUntsBLTypes"
    for (const char16_t* Name : {u"CORE_UNITS_VISIBLE", u"IO_UNITS", u"IO_UNITS_VISIBLE", u"IGNORE_ON_VALIDATE"})
        ListPartTypes(Name, Offered);
    std::sort(Offered.begin(), Offered.end());
    IPXHWDBPort* Port = GetHWDBPort();

    // Passes B and C: units of parts the device no longer offers, without exchange types and mixer;
    // pass B keeps units with a child id.
    for (const bool WithChildID : {true, false}) {
        Marked.clear();
        for (uint32_t Index = 0, Count = GetIOUnitCount(); Index < Count; ++Index) {
            IIOUnit* Unit = GetIOUnitAt(Index);
            if (Unit == nullptr || Unit->GetPartCategory() == 6 ||
                std::binary_search(Offered.begin(), Offered.end(), Unit->GetPartNumber()))
                continue;
            std::vector<TPXListItem> Exchange; // "BL_ExChgTypes"
            if (Port != nullptr)
                Port->GetListItems(u"EXCHANGE_TYPES", Unit->GetPartNumber(), Unit->GetPartMode(), Exchange);
            const uint8_t Mixer = DevCheckMixerOf(Unit);
            if (Exchange.empty() && (!WithChildID || DevCheckUnitValue(Unit, u"ChildId") == 0) && !MixerExists(Mixer))
                Mark(Unit, Mixer);
        }
        Prof.AddMark(WithChildID ? u"ANALYZE_B" : u"ANALYZE_C");
        DeleteMarked(u"Found unassigned unit(%u) parttype(%u) virtualmixer(%u), Autodelete unit.\r\n");
        Prof.AddMark(WithChildID ? u"PROCESS_DEL_B" : u"PROCESS_DEL_C");
    }
}

// ---- wizard data

void TBaseDevice::UpdateWizardData() {
    if (FWizardData == nullptr) {
        IWizardMaker* Maker = GetWizardMaker();
        if (Maker == nullptr)
            return;
        FWizardData = Maker->MakeWizardData(this);
        if (FWizardData == nullptr)
            return;
        FWizardData->Reset();
        FWizardsHelper = Maker->MakeConfigHelper(this);
    }
    if (FWizardsHelper == nullptr)
        return;
    FWizardsHelper->InitWizardGlobalConfig();
    IWizardData* Copy = FWizardData->CopyWizardData();
    if (!FWizardsHelper->AcceptsConfigVersion((FWizardOptions >> 16) & 0xFF))
        FWizardData->RestoreConsoleSettings(Copy);
    if (Copy != nullptr)
        Copy->Release();
}

} // namespace Pxd_ns
