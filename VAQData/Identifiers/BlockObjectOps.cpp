// Addressing block objects by id path: find, add, update or add, delete, child-id checks and the lookup through the
// data-objects provider.
#include "VAQData/Identifiers/BlockObjectOps.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Streams.h"
#include "Platform/Threads.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <map>
#include <typeinfo>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogWarnMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t LogErrorMsgGenCode = 0x2002;

} // namespace

TBlockObjectOps& DataLayerBlockObjectOps() noexcept {
    static TBlockObjectOps Ops;
    return Ops;
}

bool TBlockObjectOps::FillPath(IBlockObject* Object, IUID* UID) {
    if (UID == nullptr)
        return false;
    UID->AsIDVector()->Clear();
    if (IBlockObject* Parent = Object->GetParent())
        Parent->FillUID(UID);
    const uint32_t ID = Object->GetID();
    UID->Append(-1, &ID);
    return true;
}

bool TBlockObjectOps::GetPath(IBlockObject* Object, IUID* UID) {
    auto* Path = dynamic_cast<TUID*>(UID);
    if (Path == nullptr)
        return false;
    return Object->FillUID(Path);
}

IBlockObject* TBlockObjectOps::FindByPath(IBlockObject* Object, TUID* UID) {
    IBlockObject* Result = nullptr;
    try {
        if (UID == nullptr)
            return nullptr;
        const std::deque<unsigned int> IDs = UID->Snapshot();
        if (IDs.empty() || IDs.front() != Object->GetID())
            return nullptr;
        Result = Object;
        for (size_t Index = 1; Index < IDs.size() && Result != nullptr; ++Index)
            Result = Result->GetChildByID(IDs[Index]);
    } catch (...) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen,
                                          u"TBlockObject::GetByUID failed: Object with UID %s not found!",
                                          UID != nullptr ? UID->ToString() : UnicodeString(u"<NO UID>"));
    }
    return Result;
}

namespace {

// The text of a UID for log lines.
UnicodeString UIDText(TUID* UID) {
    return UID != nullptr ? UID->ToString() : UnicodeString(u"<NO UID>");
}

// The highest ID (exclusive) that the block header type can store.
uint32_t IDLimitOfHeaderType(uint8_t HeaderType) {
    switch (HeaderType) {
    case 1:
        return 0xFFFFu;
    case 2:
        return 0xFFFFFFFFu;
    default:
        return 0xFFu;
    }
}

// Takes the last ID off a UID and puts it back when the scope ends, also on an exception.
class TLastIDAside {
public:
    explicit TLastIDAside(TUID* UID) : FUID(UID), FID(UID->Snapshot().back()) { FUID->Delete(InvalidIndex); }
    ~TLastIDAside() { FUID->Append(-1, &FID); }
    TLastIDAside(const TLastIDAside&) = delete;
    TLastIDAside& operator=(const TLastIDAside&) = delete;
    uint32_t ID() const noexcept { return FID; }

private:
    TUID* FUID;
    uint32_t FID;
};

} // namespace

IBlockObject* TBlockObjectOps::AddByPath(IBlockObject* Object, TUID* UID) {
    if (auto* Vector = dynamic_cast<TBOBaseVector*>(Object->GetByUID(UID)))
        return Object->AddByParent(Vector);
    Vaqinfo_ns::InfoFormatter().Print(
        LogErrorMsgGenCode, u"TBlockObject::AddByUID failed: Object with UID %s not found or not an TBOBaseVector",
        UIDText(UID));
    return nullptr;
}

IBlockObject* TBlockObjectOps::AddToVector(TBOBaseVector* Vector) {
    if (Vector == nullptr)
        throw Platform::Exception(u"TBlockObject::AddByParent: no object vector");
    IBlockObject* Element = Vector->Add(InvalidIndex);
    if (Element == nullptr)
        return nullptr;
    const uint32_t Limit = IDLimitOfHeaderType(Element->GetBlockHeaderType());
    const uint32_t ID = Vector->GetHighestUniqueID(1, Limit);
    if (ID < Limit) {
        Element->SetID(ID, sidNotify);
        Element->AfterAddByParent();
        return Element;
    }
    Vector->Delete(InvalidIndex);
    Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode,
                                      u"TBlockObject::AddByParent failed: Tried to insert more objects than IDs are "
                                      u"available. (Parent ID %d, Class: %s)",
                                      Vector->GetID(), Vector->GetClassName());
    return nullptr;
}

IBlockObject* TBlockObjectOps::UpdateOrAddByPath(IBlockObject* Object, TUID* UID, Platform::TStream* Stream,
                                                 TBlockFilterVersion* Version) {
    if (Stream == nullptr)
        throw Platform::Exception(u"TBlockObject::UpdateOrAddByUID: no stream");
    IBlockObject* Found = Object->GetByUID(UID);
    auto* Target = dynamic_cast<TBlockObject*>(Found);
    if (Found == nullptr && UID != nullptr && UID->Size() > 0) {
        TLastIDAside Aside(UID);
        if (auto* Vector = dynamic_cast<TBOBaseVector*>(Object->GetByUID(UID)))
            Target = dynamic_cast<TBlockObject*>(Vector->Add(InvalidIndex));
    }
    if (Target == nullptr)
        return nullptr;
    IBlockObject* Notifier = Target->IsChangeNotify() ? Target->GetParent() : nullptr;
    if (Notifier != nullptr)
        Notifier->NotifyBeginChange(Target);
    // A new element whose read failed stays in its vector.
    if (!Target->DoStreamIO(Stream, false, Version, 0))
        return nullptr;
    if (Notifier != nullptr)
        Notifier->NotifyEndChange(Target);
    return Target;
}

IBlockObject* TBlockObjectOps::UpdateOrAddFromObject(IBlockObject* Object, IBlockObject* Source,
                                                     TBlockFilterVersion* Version) {
    if (Source == nullptr)
        return nullptr;
    TUID UID;
    const uint32_t OwnID = Object->GetID();
    UID.Append(-1, &OwnID);
    Platform::TMemoryStream Stream;
    if (!Source->ToBinaryStream(&Stream, Version != nullptr, nullptr))
        return nullptr;
    const uint32_t SourceID = Source->GetID();
    if (SourceID == OwnID && typeid(*Source) == typeid(*Object))
        return Object->UpdateOrAddByUID(&UID, &Stream, Version);
    if (dynamic_cast<TBOBaseVector*>(Object) != nullptr) {
        UID.Append(-1, &SourceID);
        return Object->UpdateOrAddByUID(&UID, &Stream, Version);
    }
    Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode,
                                      u"Failed to update or add object(%s) with uid(%s) from object(%s) with id(%u)",
                                      Object->GetClassName(), UID.ToString(), Source->GetClassName(), SourceID);
    return nullptr;
}

bool TBlockObjectOps::DeleteByPath(IBlockObject* Object, TUID* UID) {
    if (UID == nullptr)
        throw Platform::Exception(u"TBlockObject::DeleteByUID: no UID");
    if (UID->Size() == 0) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"TBlockObject::DeleteByUID failed: UID %s too short",
                                          UID->ToString());
        return false;
    }
    bool Deleted = false;
    TLastIDAside Aside(UID);
    if (auto* Vector = dynamic_cast<TBOBaseVector*>(Object->GetByUID(UID))) {
        if (IBlockObject* Element = Vector->GetByID(Aside.ID())) {
            Element->BeforeDelete();
            IBlockObject* Parent = Element->GetParent();
            if (Parent != nullptr)
                Parent->NotifyBeginChange(Parent);
            Vector->Delete(Element);
            Deleted = true;
            if (Parent != nullptr)
                Parent->NotifyEndChange(Parent);
        } else {
            Vaqinfo_ns::InfoFormatter().Print(
                LogErrorMsgGenCode,
                u"TBlockObject::DeleteByUID failed: Object with ID %d not found in TBOBaseVector with UID %s",
                Aside.ID(), UID->ToString());
        }
    } else {
        Vaqinfo_ns::InfoFormatter().Print(
            LogErrorMsgGenCode,
            u"TBlockObject::DeleteByUID failed: Parent of object (UID %s) not found or not a TBOBaseVector",
            UID->ToString());
    }
    return Deleted;
}

bool TBlockObjectOps::CheckChildIDs(TBlockObject* Object) {
    TChildListLock::TGuard Lock(Object->GetChildListLock(), 0, "TBlockObject::ValidateChildIDs");
    TBlockObjectList* Children = Object->GetChildList();
    if (Children == nullptr)
        return true;
    std::map<uint32_t, std::vector<IBlockObject*>> ByID;
    for (IBlockObject* Child : *Children)
        ByID[Child->GetID()].push_back(Child);
    bool Duplicates = false;
    for (const auto& [ID, Children] : ByID)
        Duplicates = Duplicates || (ID != 0 && Children.size() > 1);
    bool Result = true;
    if (Duplicates) {
        UnicodeString Text;
        int32_t Listed = 0;
        TUID Scratch;
        for (const auto& [ID, Children] : ByID) {
            if (Children.size() < 2)
                continue;
            ++Listed;
            Text += Platform::Format(u"\nchild-id(%u) exist %u times for objects:", ID,
                                     static_cast<uint32_t>(Children.size()));
            for (IBlockObject* Child : Children) {
                Child->FillUID(&Scratch);
                Text += Platform::Format(u"\n%s, uid%s", Child->GetClassName(), Scratch.ToString());
            }
        }
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode,
                                          u"TBlockObject::ValidateChildIDs: Object of class %s (ID %d) contains "
                                          u"childs(sum %u) with *%i* none unique ids:%s",
                                          Object->GetClassName(), Object->GetID(),
                                          static_cast<uint32_t>(Children->size()), Listed, Text);
        Result = false;
    }
    for (IBlockObject* Child : *Children)
        Result = Child->ValidateChildIDs() && Result;
    return Result;
}

namespace {

// Asks the data-objects provider for the object at the path. On the main thread, which owns the
// provider's window, the provider answers at once. Another thread sends the request to the
// application's window (or the provider's own without an application) and waits a bounded time:
// the main thread may itself be waiting for that thread. Answers whether an object was found; a
// request that no one took in time is logged.
bool RequestObjectByUID(IVAQDataObjects* Provider, TVAQObjectByUIDRequest& Request) {
    if (Platform::IsMainThread()) {
        Request.Result = Provider->FindByUID(Request.UID);
        return Request.Result != nullptr;
    }
    HWND Target = GetDataObjectsAppWindow();
    if (Target == 0)
        Target = Provider->GetLookupWindow();
    const uint32_t Timeout = GetObjectLookupTimeout();
    LRESULT Answer = 0;
    if (!::SendMessageTimeout(Target, WM_VAQ_GETOBJECTBYUID, reinterpret_cast<WPARAM>(&Request), 0, Timeout, &Answer)) {
        Vaqinfo_ns::InfoFormatter().Print(
            LogWarnMsgGen,
            u"IBlockObject::GetObjectByUID failed: the application did not answer the request for UID %s within %u ms",
            Request.UID->ToString(), Timeout);
        Request.Result = nullptr;
        return false;
    }
    return Answer != 0 && Request.Result != nullptr;
}

} // namespace

IBlockObject* TBlockObjectOps::LookUpByPath(IUID* UID) {
    auto* Path = dynamic_cast<TUID*>(UID);
    if (Path == nullptr || Path->Size() == 0)
        return nullptr;
    IVAQDataObjects* Provider = GetVAQDataObjects();
    if (Provider == nullptr)
        return nullptr;
    TVAQObjectByUIDRequest Request;
    Request.UID = Path;
    if (RequestObjectByUID(Provider, Request))
        return Request.Result;
    Vaqinfo_ns::InfoFormatter().Print(
        LogWarnMsgGen, u"IBlockObject::GetObjectByUID failed: Object with UID %s not found in Application!",
        Path->ToString());
    return nullptr;
}

} // namespace Bo_ns
