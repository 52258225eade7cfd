// The data-objects provider: registries of roots and references, the lookup window, FindObject, create and release.
#include "VAQData/Edit/DataObjectsProvider.h"

#include "Platform/Exception.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <vector>

namespace Bo_ns {

namespace {

constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

void SetFlag(IBlockObject* Object, uint16_t Flag, bool On) {
    const uint16_t Flags = Object->GetBlockFlags();
    Object->SetBlockFlags(On ? uint16_t(Flags | Flag) : uint16_t(Flags & ~Flag));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TVAQDataObjectsProvider::TVAQDataObjectsProvider() : FData(std::make_unique<TVAQDataObjectsProviderData>()) {
    FWindow = ::AllocateHWnd(
        [this](HWND, UINT Message, WPARAM WParam, LPARAM LParam) { return WindowProc(Message, WParam, LParam); });
}

// The window goes first, so that no lookup reaches the registries once they are freed.
TVAQDataObjectsProvider::~TVAQDataObjectsProvider() {
    if (FWindow != 0)
        ::DeallocateHWnd(FWindow);
    FData.reset();
}

LRESULT TVAQDataObjectsProvider::WindowProc(UINT Message, WPARAM WParam, LPARAM) {
    if (Message != WM_VAQ_GETOBJECTBYUID || WParam == 0)
        return 0;
    auto* Request = reinterpret_cast<TVAQObjectByUIDRequest*>(WParam);
    IBlockObject* Found = FindByUID(Request->UID);
    if (Found == nullptr)
        return 0;
    Request->Result = Found;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Lookups

IBlockObject* TVAQDataObjectsProvider::FindByUID(TUID* UID) {
    if (UID == nullptr || UID->Size() == 0)
        return nullptr;
    const std::deque<unsigned int> IDs = UID->Snapshot();
    if (IDs.empty())
        return nullptr;
    IBlockObject* Root = GetRoot(IDs.front());
    // The walk runs without the registries' lock: it takes the objects' own locks.
    return Root != nullptr ? Root->GetByUID(UID) : nullptr;
}

IBlockObject* TVAQDataObjectsProvider::GetRoot(uint32_t ID) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    auto It = FData->Roots.find(ID);
    return It != FData->Roots.end() ? It->second : nullptr;
}

bool TVAQDataObjectsProvider::HasReferences(IBlockObject* Object) {
    std::lock_guard<std::mutex> Guard(FData->Lock);
    return FData->References.count(Object) != 0;
}

bool TVAQDataObjectsProvider::FindObject(const TVAQClassID* ClassID, IBlockObject* Object, IBlockObject** Found,
                                         int32_t ID) {
    if (Object == nullptr || ClassID == nullptr || IsSameClassID(*ClassID, EmptyClassID))
        return false;
    // A temporary reference lists the objects along the object's path, root first.
    TUIDAuto Path(Object);
    Path.Resolve();
    bool Result = false;
    for (const TListObject& Entry : *Path.GetResolvedObjects()) {
        if (!Entry.IsType(typeid(IBlockObject)))
            continue;
        IBlockObject* Candidate = Entry.GetObject<IBlockObject>();
        auto* Class = dynamic_cast<IVAQClass*>(Candidate);
        if (Class == nullptr)
            continue;
        const TVAQClassInfo* Info = Class->GetClassInfo();
        if (Info == nullptr || Info->GetClassID() == nullptr || !IsSameClassID(*Info->GetClassID(), *ClassID))
            continue;
        if (ID != -1 && Candidate->GetID() != static_cast<uint32_t>(ID))
            continue;
        if (Found != nullptr)
            *Found = Candidate;
        Result = true;
        break;
    }
    return Result;
}

// ---------------------------------------------------------------------------------------------
// Registries

bool TVAQDataObjectsProvider::UpdateAutoReferences(IUIDAuto* Reference, bool Add) {
    if (Reference == nullptr)
        return false;
    TObjectsList* Objects = Reference->GetResolvedObjects();
    if (Objects == nullptr)
        return false;
    bool Result = false;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    for (const TListObject& Entry : *Objects) {
        if (!Entry.IsType(typeid(IBlockObject)))
            continue;
        // On removal the object may be gone already: it serves only as the key then.
        IBlockObject* Object = Entry.GetObject<IBlockObject>();
        if (Object == nullptr)
            continue;
        if (Add) {
            if (FData->References[Object].insert(Reference).second)
                Result = true;
            SetFlag(Object, bofDataObjRefs, true);
        } else {
            auto It = FData->References.find(Object);
            if (It == FData->References.end() || It->second.erase(Reference) == 0)
                continue;
            if (It->second.empty()) {
                FData->References.erase(It);
                Result = true;
            }
        }
    }
    return Result;
}

bool TVAQDataObjectsProvider::NotifyReferences(IBlockObject* Object) {
    std::vector<IUIDAuto*> Notified;
    {
        std::lock_guard<std::mutex> Guard(FData->Lock);
        auto It = FData->References.find(Object);
        if (It == FData->References.end())
            return false;
        Notified.assign(It->second.begin(), It->second.end());
    }
    // Over a copy and without the lock: each reference leaves the registries as it updates.
    for (IUIDAuto* Reference : Notified)
        Reference->Unresolve();
    std::lock_guard<std::mutex> Guard(FData->Lock);
    FData->References.erase(Object);
    SetFlag(Object, bofDataObjRefs, false);
    return true;
}

bool TVAQDataObjectsProvider::OnObjectDestroyed(IBlockObject* Object) {
    if (Object == nullptr)
        return false;
    const uint16_t Flags = Object->GetBlockFlags();
    const bool Result = (Flags & bofDataObjRefs) != 0 && NotifyReferences(Object);
    if ((Flags & bofDataObjRoot) != 0)
        RegisterRoot(Object, false);
    return Result;
}

bool TVAQDataObjectsProvider::OnObjectDeleted(IBlockObject* Object) {
    if (Object == nullptr)
        return false;
    return (Object->GetBlockFlags() & bofDataObjRefs) != 0 && NotifyReferences(Object);
}

void TVAQDataObjectsProvider::OnObjectIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t) {
    if (Object == nullptr || (Object->GetBlockFlags() & bofDataObjRoot) == 0)
        return;
    std::lock_guard<std::mutex> Guard(FData->Lock);
    auto It = FData->Roots.find(OldID);
    if (It != FData->Roots.end() && It->second == Object)
        FData->Roots.erase(It);
    FData->Roots[Object->GetID()] = Object;
}

bool TVAQDataObjectsProvider::RegisterRoot(IBlockObject* Object, bool Add) {
    if (Object == nullptr)
        return false;
    const uint32_t Key = Object->GetID();
    std::lock_guard<std::mutex> Guard(FData->Lock);
    if (Add) {
        FData->Roots[Key] = Object;
        SetFlag(Object, bofDataObjRoot, true);
        return true;
    }
    auto It = FData->Roots.find(Key);
    if (It == FData->Roots.end() || It->second != Object)
        return false;
    FData->Roots.erase(It);
    SetFlag(Object, bofDataObjRoot, false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The process's provider

bool CreateDataObjects() {
    if (GetVAQDataObjects() == nullptr) {
        try {
            SetVAQDataObjects(&TVAQDataObjectsProvider::Instance());
        } catch (const Platform::Exception& E) {
            // A provider that cannot be made leaves none; the caller hears false.
            Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen, u"CreateDataObjects failed: %s", E.Message());
        } catch (const std::exception& E) {
            Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen, u"CreateDataObjects failed: %S", E.what());
        }
    }
    return GetVAQDataObjects() != nullptr;
}

bool ReleaseDataObjects() {
    if (GetVAQDataObjects() != nullptr) {
        SetVAQDataObjects(nullptr);
        TVAQDataObjectsProvider::DestroyInstance();
    }
    return GetVAQDataObjects() == nullptr;
}

HWND GetDataObjectsWindow() {
    TVAQDataObjectsProvider* Provider = TVAQDataObjectsProvider::InstancePtr();
    return Provider != nullptr ? Provider->GetWindow() : 0;
}

} // namespace Bo_ns
