// The least project root of the manager.
#include "VAQPXData/Project/PXPlainProject.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXClassIDs.h"

#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

TPXPlainProject::TPXPlainProject(uint32_t ID) : TPXObject(nullptr, ID, false, 0), FUndo(this), FRecorder(&FUndo) {
    SetClassInfo(&ClassID);
    RefreshProject();
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
    };
    AddProperties(Props);
    FLocations = new TPXObjectVec(&ClassID_TPXObject, this, 3, u"Location", 0);
    FHistory = new TPXObjectVec(&ClassID_TPXObject, this, 4, u"Item", 0);
}

TPXPlainProject::~TPXPlainProject() {
    // The children go before the undo manager and the registers they may refer to.
    FUndo.DeleteHistory();
    delete FHistory;
    delete FLocations;
}

void TPXPlainProject::RegisterClasses() {
    // Checked at every project, not once: the project classes' end takes their own creator of the
    // project object away again, also when it was the one a plain project found.
    static std::mutex Guard;
    std::lock_guard Lock(Guard);
    TVAQClassBroker& Broker = *GetClassBroker();
    if (!Broker.IsRegistered(&ClassID_TBVarString2))
        Broker.Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2", &TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&ClassID_TPXObject))
        Broker.Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
}

TPXProjectFactory TPXPlainProject::Factory() {
    return [](uint32_t ID, IPXProjectManager*) -> std::unique_ptr<IPXManagedProject> {
        RegisterClasses();
        return std::make_unique<TPXPlainProject>(ID);
    };
}

int16_t TPXPlainProject::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIOPropertyManager(this);
    IBlockObject* Child = FLocations;
    Filter->DoIONamedBO(u"Locations", Child, 0);
    Child = FHistory;
    Filter->DoIONamedBO(u"History", Child, 0);
    return Filter->GetResult();
}

UnicodeString TPXPlainProject::GetLabel() {
    UnicodeString Text = GetOwnLabel().GetStringRef();
    return Text.empty() ? UnicodeString(u"Project") : Text;
}

IPXObject* TPXPlainProject::AddLabelled(TPXObjectVec* Vector, const UnicodeString& Label) {
    auto* Item = dynamic_cast<IPXObject*>(Vector->Add(InvalidIndex));
    if (Item != nullptr)
        Item->AsEditObject()->SetLabel(Label);
    return Item;
}

void TPXPlainProject::AddAfterLoadProc(uint32_t Key, uint32_t Stages, std::function<void()> Proc) {
    FProcs.emplace(Key, TProc{Stages, std::move(Proc)});
}

void TPXPlainProject::AddOwnAfterLoadProc() {
    // The root has no repairs of its own yet.
    AddAfterLoadProc(0x80000000, LoadStageFinalize, [] {});
}

void TPXPlainProject::RunAfterLoadProcs(uint32_t Stage) {
    for (auto& [Key, Proc] : FProcs)
        if ((Proc.Stages & Stage) != 0 && Proc.Proc)
            Proc.Proc();
}

std::vector<UnicodeString> TPXPlainProject::FixData() {
    std::vector<TPXResultMessage> Results;
    TPXObject::FixData(&Results);
    FResultInfos += Results.size();
    std::vector<UnicodeString> Lines;
    for (const TPXResultMessage& Result : Results)
        Lines.push_back(Result.PropertyName + u": " + Result.Text);
    return Lines;
}

bool TPXPlainProject::SetDeclinedHWInfoVersion(uint32_t Version) {
    if (Version == FDeclinedHWInfoVersion)
        return false;
    FDeclinedHWInfoVersion = Version;
    return true;
}

} // namespace Pxd_ns
