// The start and stop of the project classes: every folder's creator rows entered into the class broker, in folder
// order, and the listing of the rows in the order of the class-id table.
#include "VAQPXData/Project/PXClassCreators.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Audio/AudioClasses.h"
#include "VAQPXData/Base/BaseClasses.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Devices/DevicesClasses.h"
#include "VAQPXData/Fitter/FitterClasses.h"
#include "VAQPXData/Global/GlobalClasses.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/IO/IOClasses.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/IdsClasses.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Keys/KeysClasses.h"
#include "VAQPXData/Logic/LogicClasses.h"
#include "VAQPXData/Mixer/MixerClasses.h"
#include "VAQPXData/Project/NamedDataTypes.h"
#include "VAQPXData/Project/PXUnitServices.h"
#include "VAQPXData/Project/ProjectClasses.h"
#include "VAQPXData/TFT/TFTClasses.h"
#include "VAQPXData/Wizard/WizardClasses.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::mutex RegistrationMutex;
int RegistrationCount = 0;
// The class ids this registration entered, so that it removes those only.
std::vector<TVAQClassID> Entered;
// A further row after the table, for the tests of a start that fails.
std::optional<std::pair<TPXCreatorRow, TVAQClassID>> ExtraRow;

// The process-wide empty ids, made by the start and released by the stop.
constexpr uint32_t EmptyLogicIDOptions[4] = {1, 7, 3, 9};
constexpr uint32_t EmptyAudioIDFlags = 2;
std::atomic<TLogicID*> EmptyLogicIDs[4] = {};
std::atomic<TAudioID*> EmptyAudioID{nullptr};
std::atomic<TPotID*> EmptyPotID{nullptr};

void EnterRow(TVAQClassBroker& Broker, const TPXCreatorRow& Row, const TVAQClassID& ID) {
    // A class another part of the program registered before is left as it is; a row whose id this
    // start entered already is a second class of the same id, which the broker refuses.
    bool EnteredHere = false;
    for (const TVAQClassID& Done : Entered)
        EnteredHere = EnteredHere || Done.Data1 == ID.Data1;
    if (!EnteredHere && Broker.IsRegistered(&ID))
        return;
    Broker.Register(&ID, Row.Create, Row.QualifiedName, Row.Prepare);
    Entered.push_back(ID);
}

// Enters each built row of a folder under the class id its name has in the class-id table.
class TBrokerRegistrar : public IPXClassRegistrar {
public:
    explicit TBrokerRegistrar(TVAQClassBroker& Broker) : FBroker(Broker) {}
    void Enter(std::span<const TPXCreatorRow> Rows) override {
        for (const TPXCreatorRow& Row : Rows) {
            const TVAQClassID* ID = FindPXClassID(Row.Name);
            if (ID == nullptr)
                throw Platform::Exception(UnicodeString(u"RegisterPXClasses: no class id for ") +
                                          UnicodeString::FromUtf8(Row.Name));
            if (Row.Create != nullptr)
                EnterRow(FBroker, Row, *ID);
        }
    }

private:
    TVAQClassBroker& FBroker;
};

// Collects the rows of every folder, for the listing in the order of the class-id table.
class TCollectingRegistrar : public IPXClassRegistrar {
public:
    void Enter(std::span<const TPXCreatorRow> Rows) override {
        Collected.insert(Collected.end(), Rows.begin(), Rows.end());
    }
    std::vector<TPXCreatorRow> Collected;
};

// Every folder's registration, in folder order, lowest first.
void RegisterFolderClasses(IPXClassRegistrar& Registrar) {
    RegisterBaseClasses(Registrar);
    RegisterIdsClasses(Registrar);
    RegisterKeysClasses(Registrar);
    RegisterIOClasses(Registrar);
    RegisterLogicClasses(Registrar);
    RegisterAudioClasses(Registrar);
    RegisterGlobalClasses(Registrar);
    RegisterTFTClasses(Registrar);
    RegisterDevicesClasses(Registrar);
    RegisterMixerClasses(Registrar);
    RegisterFitterClasses(Registrar);
    RegisterWizardClasses(Registrar);
    RegisterProjectClasses(Registrar);
}

std::vector<TPXCreatorRow> ListFolderRows() {
    TCollectingRegistrar Registrar;
    RegisterFolderClasses(Registrar);
    const std::span<const TPXClassEntry> IDs = GetPXClassTable();
    auto IndexOf = [&](const TPXCreatorRow& Row) {
        for (size_t Index = 0; Index < IDs.size(); ++Index)
            if (std::string_view(IDs[Index].Name) == Row.Name)
                return Index;
        return IDs.size();
    };
    std::stable_sort(
        Registrar.Collected.begin(), Registrar.Collected.end(),
        [&](const TPXCreatorRow& Left, const TPXCreatorRow& Right) { return IndexOf(Left) < IndexOf(Right); });
    return std::move(Registrar.Collected);
}

void MakeEmptyIDs() {
    for (size_t Index = 0; Index < std::size(EmptyLogicIDs); ++Index)
        EmptyLogicIDs[Index].store(new TLogicID(nullptr, nullptr, UnicodeString(), EmptyLogicIDOptions[Index]));
    EmptyAudioID.store(new TAudioID(nullptr, nullptr, UnicodeString(), EmptyAudioIDFlags));
    EmptyPotID.store(new TPotID(nullptr, static_cast<TValueRegister*>(nullptr)));
}

void ReleaseEmptyIDs() {
    delete EmptyPotID.exchange(nullptr);
    delete EmptyAudioID.exchange(nullptr);
    for (std::atomic<TLogicID*>& ID : EmptyLogicIDs)
        delete ID.exchange(nullptr);
}

// Takes out what this registration entered and releases the types, newest first.
void RemoveEntered() {
    TVAQClassBroker& Broker = *GetClassBroker();
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It)
        Broker.Unregister(&*It);
    Entered.clear();
    SetTFTContainerProviderParamBuilder(nullptr);
    DeinitPXSharedTypes();
    DeinitPropertyInfo();
    DisconnectFiltersFromHWDB();
}

} // namespace

std::span<const TPXCreatorRow> GetPXCreatorTable() {
    static const std::vector<TPXCreatorRow> Rows = ListFolderRows();
    return Rows;
}

void RegisterProjectClasses() {
    std::lock_guard Lock(RegistrationMutex);
    if (RegistrationCount++ > 0)
        return;
    try {
        InitPropertyInfo();
        InitPXSharedTypes();
        // The constants table exists before any project.
        StartConstantsTable();
        // A second call finds the types entered and changes nothing.
        RegisterNamedDataTypes();
        SetTFTContainerProviderParamBuilder(&PrepareTFTContainerProviderParams);
        TVAQClassBroker& Broker = *GetClassBroker();
        // The data layer's element classes of the extra data's lists, also where the data layer was not started.
        RegisterHexUintIDsClass(Broker);
        RegisterResultInfoClass(Broker);
        TBrokerRegistrar Registrar(Broker);
        RegisterFolderClasses(Registrar);
        if (ExtraRow)
            EnterRow(Broker, ExtraRow->first, ExtraRow->second);
        MakeEmptyIDs();
        RegisterInterfaceRules();
        ConnectUnitServices();
    } catch (...) {
        // A start that fails leaves nothing behind, so that a later start begins afresh.
        ReleaseEmptyIDs();
        StopConstantsTable();
        RemoveEntered();
        --RegistrationCount;
        throw;
    }
}

void UnregisterProjectClasses() {
    std::lock_guard Lock(RegistrationMutex);
    if (RegistrationCount == 0 || --RegistrationCount > 0)
        return;
    DisconnectUnitServices();
    ReleaseEmptyIDs();
    StopConstantsTable();
    RemoveEntered();
    // The DSP plug-in functions' table goes with the classes; the taggable classes are a constant set
    // with nothing to release.
    Dspfunctions_ns::TDSPFunctionsInfo::Clear();
}

void PXClassesRegistration(bool Add) {
    if (Add)
        RegisterProjectClasses();
    else
        UnregisterProjectClasses();
}

bool ArePXClassesRegistered() {
    std::lock_guard Lock(RegistrationMutex);
    return RegistrationCount > 0;
}

TLogicID* GetEmptyLogicID(size_t Index) noexcept {
    return Index < std::size(EmptyLogicIDs) ? EmptyLogicIDs[Index].load() : nullptr;
}

TAudioID* GetEmptyAudioID() noexcept {
    return EmptyAudioID.load();
}

TPotID* GetEmptyPotID() noexcept {
    return EmptyPotID.load();
}

void SetExtraPXCreatorRowForTesting(const TPXCreatorRow* Row, const TVAQClassID* ID) {
    std::lock_guard Lock(RegistrationMutex);
    if (Row != nullptr && ID != nullptr)
        ExtraRow.emplace(*Row, *ID);
    else
        ExtraRow.reset();
}

} // namespace Pxd_ns
