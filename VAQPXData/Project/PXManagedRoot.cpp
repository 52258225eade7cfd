// The project root as the project manager sees it.
#include "VAQPXData/Project/PXManagedRoot.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t RootLogWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

TPXDataHWInfo* HWInfoOf(TPXProject* Root) {
    TGlobalData* Global = Root->GetGlobalDataObject();
    return Global != nullptr ? Global->GetHWInfo() : nullptr;
}

} // namespace

TPXManagedRoot::TPXManagedRoot(uint32_t ID, IPXProjectManager* Manager, TStageRunner Runner)
    : FRoot(std::make_unique<TPXProject>(nullptr, ID, Manager)), FRunner(std::move(Runner)) {}

TPXManagedRoot::~TPXManagedRoot() = default;

TPXProjectFactory TPXManagedRoot::Factory(TStageRunner Runner) {
    return [Runner](uint32_t ID, IPXProjectManager* Manager) -> std::unique_ptr<IPXManagedProject> {
        return std::make_unique<TPXManagedRoot>(ID, Manager, Runner);
    };
}

IPXProject* TPXManagedRoot::AsProject() {
    return FRoot.get();
}
IBlockObject* TPXManagedRoot::AsBO() {
    return static_cast<TPXObject*>(FRoot.get());
}
void TPXManagedRoot::SetNoIDCheck(bool Off) {
    FRoot->SetNoIDCheck(Off);
}
UnicodeString TPXManagedRoot::GetLabel() {
    return FRoot->GetLabel();
}
void TPXManagedRoot::SetLoadState(uint16_t State) {
    FRoot->GetLoadState() = State;
}
uint16_t TPXManagedRoot::GetLoadState() {
    return FRoot->GetLoadState();
}
void TPXManagedRoot::SetFileDataVersion(uint32_t Version) {
    FRoot->SetFileVersion(Version);
}
void TPXManagedRoot::SetStreamPurpose(uint16_t Purpose) {
    FRoot->SetStreamPurpose(Purpose);
}
uint16_t TPXManagedRoot::GetStreamPurpose() {
    return FRoot->GetStreamPurpose();
}
void TPXManagedRoot::EmptyUndoHistory() {
    FRoot->GetProjectUndoManager()->DeleteHistory();
}

void TPXManagedRoot::SetUpNewProject() {
    if (IGlobalData* Global = FRoot->GetGlobalDataIntf(); Global != nullptr)
        Global->SetDefaults();
}

uint32_t TPXManagedRoot::GetHWDBChange() {
    return FRoot->GetPrevHWInfoVersion();
}
void TPXManagedRoot::ClearHWDBChange() {
    FRoot->ClearPrevHWInfoVersion();
}

void TPXManagedRoot::AddOwnAfterLoadProc() {
    FRoot->AddAfterLoadProc(0x80000000, TALProc::Bind<&TPXProject::HWInfoUpdateConfig>(FRoot.get()), plsFixing);
}

void TPXManagedRoot::ReInitAfterLoad() {
    FRoot->ReInitAfterLoad();
}

void TPXManagedRoot::RunAfterLoadProcs(uint32_t Stage) {
    if (FRunner)
        FRunner(FRoot.get(), Stage);
    else
        FRoot->RunAfterLoadProcs(Stage);
}

void TPXManagedRoot::UpdateHWFitting() {
    FRoot->UpdateHWFitting();
}

bool TPXManagedRoot::ValidData() {
    return FRoot->ValidData();
}

size_t TPXManagedRoot::CountResultInfos() {
    size_t Count = FFixes;
    if (IVAQResultInfos* Infos = FRoot->GetResultInfos(); Infos != nullptr)
        if (auto* Container = dynamic_cast<IBBaseContainer*>(Infos->GetVector()); Container != nullptr)
            Count += Container->Size();
    return Count;
}

std::vector<UnicodeString> TPXManagedRoot::FixData() {
    std::vector<TPXResultMessage> Results;
    FRoot->FixData(&Results);
    // Each correction is reported; the manager tells the user that the project was corrected, and what.
    std::vector<UnicodeString> Lines;
    Lines.reserve(Results.size());
    for (const TPXResultMessage& Result : Results) {
        VAQLog(RootLogWarning, u"Data fix: %s: %s", Result.PropertyName, Result.Text);
        Lines.push_back(Result.PropertyName + u": " + Result.Text);
    }
    FFixes += Results.size();
    return Lines;
}

uint32_t TPXManagedRoot::GetDeclinedHWInfoVersion() {
    TPXDataHWInfo* Info = HWInfoOf(FRoot.get());
    return Info != nullptr ? Info->FDeclinedVersion : 1;
}

bool TPXManagedRoot::SetDeclinedHWInfoVersion(uint32_t Version) {
    TPXDataHWInfo* Info = HWInfoOf(FRoot.get());
    if (Info == nullptr || Info->FDeclinedVersion == Version)
        return false;
    Info->FDeclinedVersion = Version;
    return true;
}

} // namespace Pxd_ns
