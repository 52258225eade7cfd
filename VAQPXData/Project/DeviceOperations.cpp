// The project manager's device operations (TPXDeviceOperations): new devices by kind, clones of a draft, duplicates and
// the text lists of ids and channels; the manager's calls of all its device operations.
#include "VAQPXData/Project/DeviceOperations.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/DeviceOperationsImpl.h"

#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManagerImpl.h"
#include "VAQUtil/VAQFunctionProf.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// What NewDevice does for a kind: the edit name, the list and the steps after the device is made.
struct TDevOpKindRow {
    int32_t Kind;
    const char16_t* EditName;
    int32_t List; // 0 "NetDevice", 1 "CloneDevice", 2 "ThirdPartyDev"
    bool SetUp;
    bool Fitting;
    bool CleanUp;
    uint32_t CoreModel;    // 0: none
    bool SendLogic;        // "SendLogicControl" = true
    uint32_t BaseItem;     // base configuration item, 0: none
    int32_t WizardMode;    // wizard base configuration mode, 0: none
    bool ControllerUnit;   // the CONTROLLER unit becomes model 2993 with the parameter 14
    bool NoBaseConfigNote; // the box that the kind has no base configuration
};

constexpr TDevOpKindRow DevOpKinds[] = {
    {6, u"Add 3rd party Device", 2, true, false, false, 0, false, 0, 0, false, false},
    {7, u"Add KB Device", 0, true, true, false, 0, false, 0, 0, false, false},
    {8, u"Add NA/2", 0, false, true, false, 0, false, 100, 0, false, false},
    {10, u"Add KC", 0, true, true, false, 0, true, 0, 0, true, false},
    {12, u"Add Clone Device", 1, false, true, false, 0, false, 0, 0, false, false},
    {101, u"Add NF/2", 0, false, true, false, 0, false, 101, 0, false, false},
    {102, u"Add NJ/2", 0, false, true, false, 0, false, 102, 0, false, false},
    {103, u"Add KC3", 0, true, true, true, 2003, true, 0, 0, false, false},
    {104, u"Add KB3", 0, true, true, true, 2063, false, 0, 0, false, false},
    {105, u"Add NB/2", 0, false, true, false, 0, false, 105, 0, false, false},
    {106, u"Add KA3", 0, true, true, true, 2033, false, 0, 0, false, false},
    {107, u"Add NA/2 Wiz", 0, false, true, false, 0, false, 0, 1, false, false},
    {108, u"Add NB/2 Wiz", 0, false, true, false, 0, false, 0, 3, false, false},
    {109, u"Add Tavrel Core", 0, true, true, true, 8338, false, 0, 0, false, true},
};

const TDevOpKindRow* DevOpFindKind(int32_t Kind) {
    for (const TDevOpKindRow& Row : DevOpKinds)
        if (Row.Kind == Kind)
            return &Row;
    return nullptr;
}

TPXDeviceVec* DevOpListOf(TPXProject& Root, int32_t List) {
    switch (List) {
    case 1:
        return Root.GetCloneDevices();
    case 2:
        return Root.GetThirdPartyDevices();
    default:
        return Root.GetNetDevices();
    }
}

// Runs the action when the scope ends, also through an exception.
template <class F>
class TDevOpScope {
public:
    explicit TDevOpScope(F Action) : FAction(std::move(Action)) {}
    ~TDevOpScope() { FAction(); }
    TDevOpScope(const TDevOpScope&) = delete;
    TDevOpScope& operator=(const TDevOpScope&) = delete;

private:
    F FAction;
};

UnicodeString DevOpRootProjectID(TPXProject& Root) {
    return Root.GetPropText(u"ProjectID", nullptr, u"");
}

} // namespace

// ---- shared helpers of the device operations

TPXProject* DevOpRootOf(IPXManagedProject* Project) {
    return Project != nullptr ? dynamic_cast<TPXProject*>(Project->AsProject()) : nullptr;
}

int16_t DevOpResolveReferences(const char16_t* RootName, IBlockObject* Object) {
    IPXModelPasses* Passes = GetModelPasses();
    return Passes != nullptr ? Passes->ResolveReferences(RootName, Object) : int16_t(0);
}

TBaseDevice* DevOpDeviceOf(IBaseDevice* Device) {
    return Device != nullptr ? dynamic_cast<TBaseDevice*>(Device) : nullptr;
}

TPXProject* DevOpRootOfDevice(TBaseDevice* Device) {
    IPXProject* Project = Device != nullptr ? Device->GetProject() : nullptr;
    return Project != nullptr ? dynamic_cast<TPXProject*>(Project) : nullptr;
}

std::vector<TBaseDevice*> DevOpDevices(TPXProject& Root) {
    std::vector<TBaseDevice*> Devices;
    for (TPXObjectVec* List :
         {static_cast<TPXObjectVec*>(Root.GetBaseDevices()), static_cast<TPXObjectVec*>(Root.GetNetDevices()),
          static_cast<TPXObjectVec*>(Root.GetQL6100Devices()), static_cast<TPXObjectVec*>(Root.GetKHDevices()),
          static_cast<TPXObjectVec*>(Root.GetStageBoxDevices()),
          static_cast<TPXObjectVec*>(Root.GetThirdPartyDevices()), static_cast<TPXObjectVec*>(Root.GetCloneDevices())})
        for (uint32_t Index = 0, Count = List->Size(); Index < Count; ++Index)
            if (auto* Device = dynamic_cast<TBaseDevice*>(List->GetByIndex(Index)))
                Devices.push_back(Device);
    return Devices;
}

TBaseDevice* DevOpFindDevice(TPXProject& Root, uint32_t ID) {
    for (TBaseDevice* Device : DevOpDevices(Root))
        if (Device->GetID() == ID)
            return Device;
    return nullptr;
}

bool DevOpRemoveDevice(TBaseDevice* Device) {
    IBlockObject* Parent = Device != nullptr ? Device->GetParent() : nullptr;
    auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (List == nullptr)
        return false;
    List->Delete(static_cast<IBlockObject*>(static_cast<TPXObject*>(Device)));
    return true;
}

void DevOpEnrol(TPXProject& Root, TBaseDevice* Device) {
    TBaseDevices* All = Root.GetAllDevices();
    IBlockObject* Object = static_cast<TPXObject*>(Device);
    if (All->GetIndexOf(Object) < 0)
        All->InsertElem(InvalidIndex, Object, false);
}

void DevOpUniqueName(TBaseDevice* Device) {
    if (Device == nullptr || Device->IsDeviceNameUnique(Device->GetName()))
        return;
    // The first free name of the form new devices get, from the device's own number on.
    for (int32_t Number = std::max(1, static_cast<int32_t>(Device->GetID()) - 63);; ++Number) {
        const UnicodeString Name = Platform::Format(u"Device_%d", Number);
        if (Device->IsDeviceNameUnique(Name)) {
            Device->SetPropValue(u"Name", Name);
            return;
        }
    }
}

void DevOpTakeCategories(TPXProject& Into, TPXProject& From) {
    TGlobalData* Target = Into.GetGlobalDataObject();
    TGlobalData* Source = From.GetGlobalDataObject();
    IBOBaseVector* Have = Target != nullptr ? Target->GetCategories() : nullptr;
    IBOBaseVector* Give = Source != nullptr ? Source->GetCategories() : nullptr;
    if (Have == nullptr || Give == nullptr || Have->Size() != 0 || Give->Size() == 0)
        return;
    auto* HaveObject = dynamic_cast<IBlockObject*>(Have);
    auto* GiveObject = dynamic_cast<IBlockObject*>(Give);
    if (HaveObject != nullptr && GiveObject != nullptr)
        HaveObject->CopyFrom(GiveObject, nullptr);
}

// ---- new devices

bool TPXDeviceOperations::CanMakeDevice(int32_t Kind) {
    const TDevOpKindRow* Row = DevOpFindKind(Kind);
    if (Row == nullptr)
        return false;
    if (Row->BaseItem != 0)
        return FManager.HasBaseConfig(Row->BaseItem);
    if (Row->WizardMode != 0)
        return FManager.HasBaseConfig(Row->WizardMode == 1 ? 107u : 108u);
    return true;
}

IBaseDevice* TPXDeviceOperations::NewDevice(int32_t Kind, IPXManagedProject* Project, TPXProgressCallback Progress) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 1, "TPXProjectManager::NewDevice");
    if (Project == nullptr)
        Project = FManager.FActive.get();
    TPXProject* Root = DevOpRootOf(Project);
    const TDevOpKindRow* Row = DevOpFindKind(Kind);
    if (Root == nullptr || Row == nullptr)
        return nullptr;
    // A kind that starts from a base configuration the program does not carry makes nothing: the project stays as
    // it was, without a step to take back.
    if (!CanMakeDevice(Kind)) {
        VAQLog(LogWarning, u"Base configuration %d is not available",
               static_cast<int32_t>(Row->BaseItem != 0 ? Row->BaseItem : (Row->WizardMode == 1 ? 107 : 108)));
        return nullptr;
    }
    IUndoManager* Undo = Root->GetProjectUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Open = Undo != nullptr;
    // The edit ends under the kind's name; a failed device abandons it.
    auto EndEdit = [&](bool Abandon) {
        if (!Open)
            return;
        Open = false;
        if (Abandon)
            Undo->UndoCurrent(Row->EditName);
        else
            Undo->EndEdit(Row->EditName);
    };
    TDevOpScope EndOnThrow([&] { EndEdit(true); });

    TPXDeviceVec* List = DevOpListOf(*Root, Row->List);
    // The list is saved before the device joins it: its image takes the device back out on undo. The device's
    // own records (made while it still has no id of its own) lie under it and are covered by that image.
    if (Undo != nullptr)
        Undo->SaveObject(List, u"Add", {}, {});
    // A kind whose class is not registered makes no device.
    IBlockObject* Made = GetClassBroker()->IsRegistered(List->GetClassID()) ? List->Add(InvalidIndex) : nullptr;
    auto* Device = Made != nullptr ? dynamic_cast<TBaseDevice*>(Made) : nullptr;
    if (Device == nullptr) {
        if (Made != nullptr)
            List->Delete(Made);
        EndEdit(true);
        return nullptr;
    }
    // A device gets the lowest free number from 64 up.
    uint32_t ID = 64;
    while (DevOpFindDevice(*Root, ID) != nullptr && DevOpFindDevice(*Root, ID) != Device)
        ++ID;
    if (Device->GetID() != ID)
        Device->SetID(ID, sidNotify);
    DevOpEnrol(*Root, Device);
    Device->InitNewDevice();

    if (Row->SetUp)
        Device->SetNewDeviceDefaults();
    if (Row->Fitting)
        Device->SetFittingHandler(FManager.FFittingCallback);
    if (Row->ControllerUnit) {
        IIOUnit* Controller = Device->GetPartUnit(u"CONTROLLER");
        if (Controller == nullptr)
            Controller = Device->InsertIOUnit(2993, 0, 0, 0, nullptr, nullptr, nullptr);
        if (Controller != nullptr) {
            if (IPXObject* Unit = Controller->GetUnitPXObject())
                Unit->AsEditObject()->SetLabel(UnicodeString());
            Controller->SetUnitType(2993, 14, 0);
        }
    }
    if (Row->CleanUp) {
        // Entries that are no unit, and units of no known part that nothing mounts, go.
        TPXObjectVec* Units = Device->GetIOUnits();
        for (uint32_t Index = Units->Size(); Index-- > 0;) {
            IBlockObject* Element = Units->GetByIndex(Index);
            auto* Unit = Element != nullptr ? dynamic_cast<IIOUnit*>(Element) : nullptr;
            if (Unit == nullptr || (Unit->GetPartNumber() == 0 && !Unit->IsMountedUnit()))
                Units->Delete(Index);
        }
    }
    if (Row->CoreModel != 0)
        Device->InsertIOUnit(Row->CoreModel, 0, 0, 0, nullptr, nullptr, nullptr);
    if (Row->SendLogic)
        Device->SetPropValue(u"SendLogicControl", uint32_t{1});

    bool Loaded = true;
    if (Row->BaseItem != 0)
        Loaded = FManager.LoadBaseConfig(64, Device, Progress, Row->BaseItem);
    else if (Row->WizardMode != 0)
        Loaded = FManager.LoadWizardsBaseConfig(64, Device, Progress, Row->WizardMode);
    if (!Loaded) {
        VAQLog(LogWarning, u"Base configuration %d is not available",
               static_cast<int32_t>(Row->BaseItem != 0 ? Row->BaseItem : (Row->WizardMode == 1 ? 107 : 108)));
        EndEdit(true);
        DevOpRemoveDevice(DevOpFindDevice(*Root, ID));
        return nullptr;
    }
    // A clone and a device of a base configuration carry the project's id.
    if (Row->BaseItem != 0 || Row->WizardMode != 0 || Row->List == 1)
        Device->SetPropValue(u"ProjectID", DevOpRootProjectID(*Root));
    if (Row->NoBaseConfigNote)
        FManager.ShowPlain(u"No base config available - This TODO for Dev/Support)");
    // A base configuration brings the name of its own device: the new one takes a name no other device has.
    DevOpUniqueName(Device);
    EndEdit(false);
    return Device;
}

bool TPXDeviceOperations::AddCloneDevices(IBaseDevice* Draft, uint32_t Count) {
    TBaseDevice* DraftDevice = DevOpDeviceOf(Draft);
    if (DraftDevice == nullptr)
        return false;
    for (uint32_t Made = 0; Made < Count; ++Made) {
        TBaseDevice* Clone = DevOpDeviceOf(NewDevice(12));
        if (Clone == nullptr)
            return false;
        IVAQPropertyManager* Settings = Clone;
        if (!Clone->HasProperty(u"Draft", false))
            if (auto* Config = Clone->GetCloneConfig() != nullptr
                                   ? dynamic_cast<IVAQPropertyManager*>(Clone->GetCloneConfig())
                                   : nullptr)
                Settings = Config;
        Settings->SetPropValue(u"Draft", static_cast<uint32_t>(DraftDevice->GetDeviceID()));
    }
    return true;
}

bool TPXDeviceOperations::QueryDevices() {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::QueryDevices");
    TPXProject* Root = DevOpRootOf(FManager.FActive.get());
    if (Root == nullptr)
        return false;
    // The device query answers true in the device base, which every device kind keeps.
    return !DevOpDevices(*Root).empty();
}

// ---- duplicates

IBaseDevice* TPXDeviceOperations::DuplicateDevice(IBaseDevice* Device) {
    TBaseDevice* Source = DevOpDeviceOf(Device);
    VAQLog(LogDebug, u"Duplicating Device %s", Source != nullptr ? Source->GetName() : UnicodeString(u"(none)"));
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 1, "TPXProjectManager::DuplicateDevice");
    IPXManagedProject* Active = FManager.FActive.get();
    TPXProject* Root = DevOpRootOf(Active);
    if (Source == nullptr || Root == nullptr)
        return nullptr;
    TBaseDevice* Copy = DevOpDeviceOf(NewDevice(Source->GetDeviceKind()));
    if (Copy == nullptr)
        return nullptr;
    const uint32_t CopyID = Copy->GetID();

    FManager.FOpenInProgress = true;
    Active->SetNoIDCheck(true);
    bool Done = false;
    // Whatever happens, the temporary project goes, the checks come back and the open ends; a copy
    // that was not completed is removed again.
    TDevOpScope Restore([&] {
        FManager.DiscardTemp();
        Active->SetNoIDCheck(false);
        FManager.FOpenInProgress = false;
        if (!Done)
            DevOpRemoveDevice(DevOpFindDevice(*Root, CopyID));
    });
    TUID SourcePath(nullptr, 0, static_cast<TPXObject*>(Source));
    TUID CopyPath(nullptr, 0, static_cast<TPXObject*>(Copy));

    try {
        IPXManagedProject* Temp = FManager.CreateTemp(0);
        TPXProject* TempRoot = DevOpRootOf(Temp);
        TBaseDevice* Between = DevOpDeviceOf(NewDevice(Source->GetDeviceKind(), Temp));
        if (TempRoot == nullptr || Between == nullptr)
            return nullptr;
        Temp->SetNoIDCheck(true);
        const int16_t Taken = Between->CopyFromObject(static_cast<TPXObject*>(Source), nullptr);
        DevOpResolveReferences(u"TmpProject", Temp->AsBO());
        Temp->SetNoIDCheck(false);
        if (Taken >= bfrFirstError) {
            VAQLog(LogWarning, u"Duplicate Device: the device could not be copied (%d)", int32_t(Taken));
            return nullptr;
        }
        const int16_t Given = Copy->CopyFromObject(static_cast<TPXObject*>(Between), nullptr);
        FManager.DiscardTemp();
        if (Given >= bfrFirstError) {
            VAQLog(LogWarning, u"Duplicate Device: the device could not be copied (%d)", int32_t(Given));
            return nullptr;
        }
        Copy->SetID(CopyID, sidQuiet);
        DevOpUniqueName(Copy);
        DevOpResolveReferences(u"NewBD", Active->AsBO());
        Active->SetNoIDCheck(false);
        Copy->FixData(nullptr);
        Copy->LocalizeIDs(false);
        Active->RunAfterLoadProcs(LoadStageFixing);
        uint32_t Tags = 0;
        if (IObjectTagManager* Manager = Root->GetTagManager())
            Tags = Manager->CopyTags(SourcePath, CopyPath);
        VAQLog(LogInfo, u"Duplicate Device: duplicated also %u Object Tags", Tags);
        if (IExtraData* Extra = Root->GetExtraData())
            Extra->CopyObjectsIndexDevice(Source->GetDeviceID(), Copy->GetDeviceID());
        Done = true;
        return Copy;
    } catch (const std::exception& Error) {
        VAQLog(LogError, u"Duplicate Device failed: %s", UnicodeString::FromUtf8(Error.what()));
        FManager.Event(pceFinishEnded);
        return nullptr;
    }
}

// ---- text lists

bool TPXDeviceOperations::ExportDeviceIDs(const UnicodeString& FileName, bool Extended) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::ExportDeviceIDs");
    TPXProject* Root = DevOpRootOf(FManager.FActive.get());
    if (Root == nullptr)
        return false;
    std::vector<UnicodeString> Lines;
    for (TBaseDevice* Device : DevOpDevices(*Root)) {
        if (Extended)
            Device->ExportIDs2(&Lines);
        else
            Device->ExportIDs(&Lines);
    }
    return WriteTextList(FileName, Lines);
}

bool TPXDeviceOperations::ExportChannelList(const UnicodeString& FileName) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::ExportChannelList");
    TPXProject* Root = DevOpRootOf(FManager.FActive.get());
    if (Root == nullptr)
        return false;
    std::vector<UnicodeString> Lines;
    Lines.push_back(u"[Project]");
    Lines.push_back(Platform::Format(u"ID=%s", DevOpRootProjectID(*Root)));
    Lines.push_back(u"[GlobalLogics]");
    for (TBaseDevice* Device : DevOpDevices(*Root)) {
        // Only the channel sections of the detailed export.
        std::vector<UnicodeString> All;
        Device->ExportIDs2(&All);
        bool InChannels = false;
        for (UnicodeString& Line : All) {
            if (!Line.empty() && Line[0] == u'[')
                InChannels = Line.starts_with(u"[Channels.");
            if (InChannels)
                Lines.push_back(std::move(Line));
        }
    }
    return WriteTextList(FileName, Lines);
}

bool TPXDeviceOperations::WriteTextList(const UnicodeString& FileName, const std::vector<UnicodeString>& Lines) {
    Platform::TMemoryStream Data;
    for (const UnicodeString& Line : Lines) {
        const std::string Bytes = Line.ToUtf8() + "\r\n";
        Data.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    }
    return WriteFileAtomically(FileName, Data);
}

bool TPXDeviceOperations::WriteFileAtomically(const UnicodeString& FileName, Platform::TMemoryStream& Data) {
    std::string Error;
    if (Vaqutil_ns::WriteOutputFile(FileName.ToUtf8(), Data.Memory(), static_cast<size_t>(Data.Size()), {}, Error,
                                    FManager.FFileOps))
        return true;
    VAQLog(LogWarning, u"Could not write \"%s\": %s", FileName, UnicodeString::FromUtf8(Error));
    return false;
}

// ---- the manager's calls

IBaseDevice* TPXProjectManager::NewDevice(int32_t Kind, IPXManagedProject* Project, TPXProgressCallback Progress) {
    return FDevices->NewDevice(Kind, Project, std::move(Progress));
}

bool TPXProjectManager::CanMakeDevice(int32_t Kind) {
    return FDevices->CanMakeDevice(Kind);
}

IBaseDevice* TPXProjectManager::DuplicateDevice(IBaseDevice* Device) {
    return FDevices->DuplicateDevice(Device);
}

bool TPXProjectManager::AddCloneDevices(IBaseDevice* Draft, uint32_t Count) {
    return FDevices->AddCloneDevices(Draft, Count);
}

bool TPXProjectManager::QueryDevices() {
    return FDevices->QueryDevices();
}

bool TPXProjectManager::ExportDevice(IBaseDevice* Device, Platform::TStream& Stream) {
    return FDevices->ExportDevice(Device, Stream);
}

bool TPXProjectManager::ExportDevice(IBaseDevice* Device, const UnicodeString& FileName) {
    return FDevices->ExportDevice(Device, FileName);
}

bool TPXProjectManager::ImportDevice(IBaseDevice* Device, const UnicodeString& FileName) {
    return FDevices->ImportDevice(Device, FileName);
}

bool TPXProjectManager::ReplaceDevice(Platform::TStream& Stream, IBaseDevice* Device, bool Ask,
                                      const UnicodeString& Source, int32_t Reserved, bool Uncompressed) {
    return FDevices->ReplaceDevice(Stream, Device, Ask, Source, Reserved, Uncompressed);
}

bool TPXProjectManager::ExportNAConfig(IBaseDevice* Device, const UnicodeString& FileName, uint8_t WizardMode) {
    return FDevices->ExportNAConfig(Device, FileName, WizardMode);
}

bool TPXProjectManager::ExportDeviceIDs(const UnicodeString& FileName, bool Extended) {
    return FDevices->ExportDeviceIDs(FileName, Extended);
}

bool TPXProjectManager::ExportChannelList(const UnicodeString& FileName) {
    return FDevices->ExportChannelList(FileName);
}

} // namespace Pxd_ns
