// Block objects: tree, identity, flags, unique names, locks and the stream hooks of the block-object core.
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockObjectOps.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

std::atomic<IVAQDataObjects*> gDataObjects{nullptr};

// The child that is joining its parent on this thread: AddChild knows from it that the entry is no
// duplicate.
thread_local const IBlockObject* tJoiningChild = nullptr;

constexpr uint32_t LogWarnMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

// Texts that live to the end of the process: class names by type, and the class-name texts that
// objects under a vector carry as element name.
class TClassNameTexts {
public:
    static TClassNameTexts& Instance() {
        static TClassNameTexts* Texts = new TClassNameTexts();
        return *Texts;
    }

    const UnicodeString& NameOf(const std::type_info& Type) {
        std::lock_guard<std::mutex> Guard(FLock);
        auto Known = FByType.find(std::type_index(Type));
        if (Known != FByType.end())
            return Known->second;
        return FByType.emplace(std::type_index(Type), MakeName(Type)).first->second;
    }

    const char16_t* Intern(const UnicodeString& Text) {
        std::lock_guard<std::mutex> Guard(FLock);
        return FTexts.insert(Text).first->c_str();
    }

private:
    // The demangled type name with everything up to and including the first "::" removed.
    static UnicodeString MakeName(const std::type_info& Type) {
        int Status = 0;
        char* Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
        std::string Name = (Status == 0 && Demangled != nullptr) ? Demangled : Type.name();
        std::free(Demangled);
        const size_t Scope = Name.find("::");
        if (Scope != std::string::npos)
            Name.erase(0, Scope + 2);
        return UnicodeString::FromAnsi(Name);
    }

    std::mutex FLock;
    std::map<std::type_index, UnicodeString> FByType;
    std::set<UnicodeString> FTexts;
};

// Copies what fits of the text into the caller's buffer, always leaving room for the terminator.
void CopyToBuffer(const UnicodeString& Text, char16_t** Buffer, int* Count) {
    if (*Count <= 0)
        return;
    const size_t Room = static_cast<size_t>(*Count) - 1;
    const size_t Length = std::min(Text.size(), Room);
    std::copy_n(Text.data(), Length, *Buffer);
    (*Buffer)[Length] = u'\0';
    *Buffer += Length;
    *Count -= static_cast<int>(Length);
}

std::atomic<IBlockObjectOps*> gOps{nullptr};

} // namespace

void SetBlockObjectOps(IBlockObjectOps* Ops) noexcept {
    gOps.store(Ops, std::memory_order_release);
}

IBlockObjectOps& BlockObjectOps() {
    IBlockObjectOps* Ops = gOps.load(std::memory_order_acquire);
    if (Ops == nullptr)
        throw Platform::Exception(u"Block objects: the stream and id-path operations of the data layer are not set up");
    return *Ops;
}

IVAQDataObjects* GetVAQDataObjects() noexcept {
    return gDataObjects.load(std::memory_order_acquire);
}

void SetVAQDataObjects(IVAQDataObjects* Provider) noexcept {
    gDataObjects.store(Provider, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

TBlockObject::TBlockObject(IBlockObject* Parent, uint32_t ID, bool Flag, uint16_t BlockFlags)
    : FID(ID), FParent(Parent), FBlockFlags(BlockFlags), FState(stChangeNotify | (Flag ? stBit2 : 0)) {
    if (Parent != nullptr)
        FBlockHeaderType = Parent->GetBlockHeaderType();
    const bool Joined = Parent != nullptr && (BlockFlags & bofNoAutoAdd) == 0;
    if (Joined)
        JoinParent();
    try {
        if ((BlockFlags & bofUniqueName) != 0 && Parent != nullptr) {
            if (auto* Values = dynamic_cast<IBVBaseVector*>(Parent))
                Values->GetBlockObject()->SetBlockFlags(BlockFlags);
        }
        if (ID != 0)
            SetID(ID, sidNotify);
    } catch (...) {
        // The destructor will not run: leave the registry and the parent as they were.
        if (FUniqueName)
            TBlockObject::UnRegisterObject();
        if (Joined)
            Parent->RemoveChild(this);
        throw;
    }
}

namespace {

// The ID watchers of block objects, by object; consulted only for objects with stIDWatched.
std::mutex& IDWatchersLock() {
    static std::mutex Lock;
    return Lock;
}

std::map<const TBlockObject*, IBlockIDWatcher*>& IDWatchers() {
    static std::map<const TBlockObject*, IBlockIDWatcher*> Watchers;
    return Watchers;
}

IBlockIDWatcher* FindIDWatcher(const TBlockObject* Object) {
    std::lock_guard<std::mutex> Guard(IDWatchersLock());
    auto It = IDWatchers().find(Object);
    return It != IDWatchers().end() ? It->second : nullptr;
}

} // namespace

namespace {

// The filters of the sub-blocks begun with AttachIOJob and not yet finished, by object; consulted only
// for objects with stIOJob. An object opens at most one such sub-block at a time.
std::mutex& IOJobsLock() {
    static std::mutex Lock;
    return Lock;
}

// The open sub-blocks are few (one per level of each read under way), so a short list serves them:
// entered and left without an allocation, and the one left is mostly the last entered.
class TIOJobs {
public:
    void Set(const TBlockObject* Object, TBlockFilter* Filter) {
        if (auto* Entry = Find(Object))
            Entry->second = Filter;
        else
            FEntries.emplace_back(Object, Filter);
    }
    TBlockFilter* Get(const TBlockObject* Object) {
        auto* Entry = Find(Object);
        return Entry != nullptr ? Entry->second : nullptr;
    }
    void Erase(const TBlockObject* Object) {
        if (auto* Entry = Find(Object)) {
            *Entry = FEntries.back();
            FEntries.pop_back();
        }
    }

private:
    std::pair<const TBlockObject*, TBlockFilter*>* Find(const TBlockObject* Object) {
        for (size_t Index = FEntries.size(); Index-- > 0;)
            if (FEntries[Index].first == Object)
                return &FEntries[Index];
        return nullptr;
    }
    std::vector<std::pair<const TBlockObject*, TBlockFilter*>> FEntries;
};

TIOJobs& IOJobs() {
    static auto* Jobs = new TIOJobs();
    return *Jobs;
}

} // namespace

void TBlockObject::SetIDWatcher(IBlockIDWatcher* Watcher) {
    std::lock_guard<std::mutex> Guard(IDWatchersLock());
    if (Watcher != nullptr) {
        IDWatchers()[this] = Watcher;
        FState |= stIDWatched;
    } else {
        IDWatchers().erase(this);
    }
}

void TBlockObject::ClearIDWatcher(const TBlockObject* Object, IBlockIDWatcher* Watcher) noexcept {
    std::lock_guard<std::mutex> Guard(IDWatchersLock());
    auto It = IDWatchers().find(Object);
    if (It != IDWatchers().end() && It->second == Watcher)
        IDWatchers().erase(It);
}

TBlockObject::~TBlockObject() {
    if ((FState & stIOJob) != 0) {
        std::lock_guard<std::mutex> Guard(IOJobsLock());
        IOJobs().Erase(this);
    }
    if ((FState & stIDWatched) != 0) {
        std::lock_guard<std::mutex> Guard(IDWatchersLock());
        IDWatchers().erase(this);
    }
    if (IVAQDataObjects* Provider = GetVAQDataObjects())
        Provider->OnObjectDestroyed(this);
    if ((FBlockFlags & bofUniqueName) != 0) {
        TBAutoLock Lock(this, 1, "TBlockObject::~TBlockObject");
        UnRegisterAllUniqueNamesInternal();
    } else if (FUniqueName) {
        // Named by an ancestor's renaming: the registry must not keep a pointer to a freed object.
        UnRegisterObject();
    }
    DeleteOwnedChildren();
    if (FParent != nullptr)
        FParent->RemoveChild(this);
    {
        TChildListLock::TGuard Lock(FChildListLock, 1, "~TBlockObject::TBlockObject");
        FChildList.reset();
    }
    FID = 0;
}

void TBlockObject::JoinParent() {
    struct TJoining {
        const IBlockObject* Previous;
        explicit TJoining(const IBlockObject* Child) : Previous(tJoiningChild) { tJoiningChild = Child; }
        ~TJoining() { tJoiningChild = Previous; }
    } Joining(this);
    FParent->AddChild(this);
}

// Destroys the children still listed whose parent this object is, last added first. Each child
// leaves the list in its own destructor; entries of other parents are dropped unharmed.
void TBlockObject::DeleteOwnedChildren() noexcept {
    IBlockObject* const Self = this;
    for (;;) {
        IBlockObject* Child = nullptr;
        {
            TChildListLock::TGuard Lock(FChildListLock, 1, "TBlockObject::DeleteOwnedChildren");
            if (!FChildList)
                return;
            TBlockObjectList& List = *FChildList;
            while (!List.empty()) {
                IBlockObject* Last = List.back();
                if (Last != nullptr && Last->GetParent() == Self) {
                    Child = Last;
                    break;
                }
                List.pop_back();
            }
            if (Child == nullptr)
                return;
            if ((FChildList->Flags & clfMayHoldDuplicates) != 0) {
                // Keep only the last entry: the child removes it itself, and no entry may survive
                // the child.
                List.erase(std::remove(List.begin(), List.end() - 1, Child), List.end() - 1);
            }
        }
        delete Child;
        TChildListLock::TGuard Lock(FChildListLock, 1, "TBlockObject::DeleteOwnedChildren");
        if (FChildList && !FChildList->empty() && FChildList->back() == Child)
            FChildList->pop_back(); // a child that did not leave the list itself
    }
}

// ---------------------------------------------------------------------------------------------
// Identity and flags

bool TBlockObject::SetID(uint32_t ID, int Mode) {
    if (ID == FID && HasID()) {
        if ((FBlockFlags & bofUniqueName) != 0 && !FUniqueName)
            SetUniqueName();
        return false;
    }
    if (HasID() && Mode != sidQuiet)
        OnIDChange(FID, &ID);
    const uint32_t OldID = FID;
    FID = ID;
    FState |= stHasID;
    if (IBBaseContainer* Container = FParent != nullptr ? FParent->GetBlockContainer() : nullptr)
        Container->ChildIDChanged(this, OldID);
    if ((FBlockFlags & bofUniqueName) != 0)
        SetUniqueName();
    if ((FState & stIDWatched) != 0 && OldID != ID) {
        if (IBlockIDWatcher* Watcher = FindIDWatcher(this))
            Watcher->BlockIDChanged(this, OldID, ID);
    }
    if (Mode == sidQuiet)
        return true;
    OnIDChanged(OldID, ID);
    if (IVAQDataObjects* Provider = GetVAQDataObjects())
        Provider->OnObjectIDChanged(this, OldID, ID);
    return true;
}

void TBlockObject::ClearID() {
    const bool Had = HasID();
    FState &= static_cast<uint8_t>(~stHasID);
    SetUniqueName();
    // The container counts the IDs in use; the ID number itself stays.
    if (Had)
        if (IBBaseContainer* Container = FParent != nullptr ? FParent->GetBlockContainer() : nullptr)
            Container->ChildIDChanged(this, FID);
}

bool TBlockObject::SetChangeNotify(bool On) {
    if (IsChangeNotify() == On)
        return false;
    if (On)
        FState |= stChangeNotify;
    else
        FState &= static_cast<uint8_t>(~stChangeNotify);
    return true;
}

void TBlockObject::SetElemName(const char16_t* Name) {
    if (dynamic_cast<IBOBaseVector*>(FParent) != nullptr) {
        FElemName = TClassNameTexts::Instance().Intern(GetClassName());
        return;
    }
    FElemName = Name;
    SetID(FID, sidNotify);
}

UnicodeString TBlockObject::GetClassName() {
    return TClassNameTexts::Instance().NameOf(typeid(*this));
}

// ---------------------------------------------------------------------------------------------
// Tree

bool TBlockObject::SetParent(IBlockObject* NewParent) {
    if (NewParent == FParent)
        return false;
    const bool Listed = (FBlockFlags & bofNoAutoAdd) == 0;
    if (FParent != nullptr && Listed)
        FParent->RemoveChild(this);
    FParent = NewParent;
    if (FParent != nullptr && Listed)
        JoinParent();
    return true;
}

IBlockObject* TBlockObject::GetRoot() {
    return FParent != nullptr ? FParent->GetRoot() : this;
}

bool TBlockObject::IsSelfOrAncestor(IBlockObject* Object) {
    if (Object == static_cast<IBlockObject*>(this))
        return true;
    return FParent != nullptr && FParent->IsSelfOrAncestor(Object);
}

bool TBlockObject::IsAncestorOrDescendant(IBlockObject* Object) {
    if (Object == nullptr)
        return false;
    if (Object == static_cast<IBlockObject*>(this))
        return true;
    if (FParent == nullptr)
        return false;
    return IsSelfOrAncestor(Object) || Object->IsSelfOrAncestor(this);
}

void TBlockObject::AddChild(IBlockObject* Child) {
    TChildListLock::TGuard Lock(FChildListLock, 1, "TBlockObject::AddChild");
    if (!FChildList)
        FChildList = std::make_unique<TChildListBlock>();
    if (Child != tJoiningChild)
        FChildList->Flags |= clfMayHoldDuplicates;
    FChildList->push_back(Child);
}

void TBlockObject::RemoveChild(IBlockObject* Child) {
    TChildListLock::TGuard Lock(FChildListLock, 1, "TBlockObject::RemoveChild");
    if (!FChildList || FChildList->empty())
        return;
    TBlockObjectList& List = *FChildList;
    if (List.front() == Child) {
        List.pop_front();
        return;
    }
    // Without duplicates the last entry is the first occurrence too: vectors and owners destroy
    // their children from the back, so this keeps their teardown linear.
    if ((FChildList->Flags & clfMayHoldDuplicates) == 0 && List.back() == Child) {
        List.pop_back();
        return;
    }
    auto Found = std::find(List.begin(), List.end(), Child);
    if (Found != List.end())
        List.erase(Found);
}

IBlockObject* TBlockObject::GetChildByID(uint32_t ID) {
    TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::GetChildByID");
    if (!FChildList)
        return nullptr;
    for (IBlockObject* Child : *FChildList) {
        if (Child->GetID() == ID)
            return Child;
    }
    return nullptr;
}

IBOBaseVector* TBlockObject::GetChildByElemName(const UnicodeString& Name) {
    const UnicodeString Wanted = Name.UpperCase();
    {
        TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::GetChildByElemName");
        if (FChildList) {
            for (IBlockObject* Child : *FChildList) {
                auto* Vector = dynamic_cast<IBOBaseVector*>(Child);
                if (Vector == nullptr)
                    continue;
                const char16_t* ContainerName = Vector->GetContainerName();
                if (ContainerName != nullptr && UnicodeString(ContainerName).UpperCase() == Wanted)
                    return Vector;
            }
        }
    }
    Vaqinfo_ns::InfoFormatter().Print(
        LogWarnMsgGen, u"TBlockObject::GetChildByElemName - NO Child found with elementname: %s in class: %s", Wanted,
        GetClassName());
    return nullptr;
}

int32_t TBlockObject::GetIndexInParent() {
    if (auto* Vector = dynamic_cast<IBOBaseVector*>(FParent))
        return Vector->GetIndexOf(this);
    return -1;
}

uint32_t TBlockObject::CountChild(bool Recursive) {
    auto* Vector = dynamic_cast<IBOBaseVector*>(static_cast<IBlockObject*>(this));
    uint32_t Count = 0;
    {
        TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::CountChild");
        if (!FChildList)
            return 0;
        Count = static_cast<uint32_t>(FChildList->size());
        if (Recursive) {
            for (IBlockObject* Child : *FChildList)
                Count += Child->CountChild(true);
        }
    }
    if (Vector == nullptr)
        return Count;
    const uint32_t Size = Vector->Size();
    Count += Size;
    if (Recursive && Count > 0) {
        for (uint32_t Index = 0; Index < Size; ++Index) {
            if (IBlockObject* Element = Vector->GetByIndex(Index))
                Count += Element->CountChild(Recursive);
        }
    }
    return Count;
}

uint32_t TBlockObject::ListChilds(TObjectsList* List, bool Recursive, TListChildsCallback Callback) {
    uint32_t Count = 0;
    {
        TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::ListChilds");
        if (!FChildList || FChildList->empty())
            return 0;
        Count = static_cast<uint32_t>(FChildList->size());
        for (IBlockObject* Child : *FChildList) {
            bool Descend = true;
            if (Callback == nullptr || Callback(Child, &Descend))
                List->push_back(TListObject(Child));
            if (Recursive && Descend)
                Count += Child->ListChilds(List, Recursive, Callback);
        }
    }
    if (auto* Vector = dynamic_cast<IBOBaseVector*>(static_cast<IBlockObject*>(this))) {
        const uint32_t Size = Vector->Size();
        for (uint32_t Index = 0; Index < Size; ++Index) {
            IBlockObject* Element = Vector->GetByIndex(Index);
            if (Element == nullptr)
                continue;
            bool Descend = true;
            if (Callback == nullptr || Callback(Element, &Descend))
                List->push_back(TListObject(Element));
            if (Recursive && Descend)
                Count += Element->ListChilds(List, Recursive, Callback);
        }
    }
    return Count;
}

// ---------------------------------------------------------------------------------------------
// Unique names

void TBlockObject::SetOwnUniqueName(const UnicodeString& Name) {
    if (Name.empty()) {
        FUniqueName.reset();
        return;
    }
    auto Text = std::make_unique<char16_t[]>(Name.size() + 1);
    std::copy_n(Name.c_str(), Name.size() + 1, Text.get());
    FUniqueName = std::move(Text);
}

bool TBlockObject::SetUniqueName() {
    TBAutoLock Lock(this, 1, "TBlockObject::SetUniqueName");
    UnRegisterAllUniqueNamesInternal();
    bool Named = false;
    if (FElemName != nullptr) {
        if (HasID()) {
            const char16_t* Base = FElemName;
            if (IBBaseContainer* Container = FParent != nullptr ? FParent->GetBlockContainer() : nullptr) {
                const char16_t* ContainerName = Container->GetContainerName();
                if (ContainerName != nullptr && !IsDefaultContainerName(ContainerName))
                    Base = ContainerName;
            }
            SetOwnUniqueName(Platform::Format(u"%s%u", Base, FID).UpperCase());
            RegisterObject();
            Named = true;
        } else {
            SetOwnUniqueName(IntToHex(reinterpret_cast<uintptr_t>(this), static_cast<int>(2 * sizeof(void*))));
        }
    }
    UpdateAllUniqueNames();
    return Named;
}

UnicodeString TBlockObject::GetUniqueName(char16_t** Text, int* Count) {
    UnicodeString Name = FUniqueName ? UnicodeString(FUniqueName.get()) : UnicodeString();
    if (Text == nullptr || Count == nullptr || *Text == nullptr)
        return Name;
    CopyToBuffer(Name, Text, Count);
    return UnicodeString();
}

UnicodeString TBlockObject::GetFullUniqueName(char16_t** Text, int* Count) {
    UnicodeString Full = FParent != nullptr ? FParent->GetFullUniqueName(nullptr, nullptr) : UnicodeString();
    const UnicodeString Own = GetUniqueName(nullptr, nullptr);
    if (!Full.empty() && !Own.empty())
        Full += u'.';
    Full += Own;
    if (Text == nullptr || Count == nullptr || *Text == nullptr)
        return Full;
    CopyToBuffer(Full, Text, Count);
    return UnicodeString();
}

bool TBlockObject::RegisterObject() {
    // Without an own part the key would be the parent's and take its entry over.
    if (!FUniqueName)
        return false;
    const UnicodeString Key = GetFullUniqueName(nullptr, nullptr);
    TUniqueNameRegistry::Instance().Register(Key, this);
    return true;
}

bool TBlockObject::UnRegisterObject() {
    if (!FUniqueName)
        return false;
    return TUniqueNameRegistry::Instance().Unregister(this);
}

bool TBlockObject::UnRegisterAllUniqueNamesInternal() {
    if (FUniqueName)
        UnRegisterObject();
    TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::UnRegisterAllUniqueNamesInternal");
    if (FChildList) {
        for (IBlockObject* Child : *FChildList)
            Child->UnRegisterAllUniqueNames();
    }
    return true;
}

bool TBlockObject::UnRegisterAllUniqueNames() {
    TBAutoLock Lock(this, 1, "TBlockObject::UnRegisterAllUniqueNames");
    return UnRegisterAllUniqueNamesInternal();
}

bool TBlockObject::UpdateAllUniqueNames() {
    TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::UpdateAllUniqueNames");
    if (FChildList) {
        for (IBlockObject* Child : *FChildList)
            Child->SetUniqueName();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Streaming hooks

void TBlockObject::SetBlockHeaderType(uint8_t Type) {
    if (Type == FBlockHeaderType)
        return;
    FBlockHeaderType = Type;
    TChildListLock::TGuard Lock(FChildListLock, 0, "TBlockObject::SetBlockHeaderType");
    if (FChildList) {
        for (IBlockObject* Child : *FChildList)
            Child->SetBlockHeaderType(Type);
    }
}

void TBlockObject::AttachIOJob(TBlockFilter*& Filter, const char16_t* Name, int32_t ID, uint32_t Option,
                               uint16_t Unused, bool Large) {
    if (Filter == nullptr)
        throw Platform::Exception(u"TBlockObject::AttachIOJob: no block filter");
    TBlockFilter* Outer = Filter;
    {
        std::lock_guard<std::mutex> Guard(IOJobsLock());
        IOJobs().Set(this, Outer);
        FState |= stIOJob;
    }
    Outer->BeginSubBlock(Filter, Name, &ID, &Option, false, -1, Large);
}

TBlockFilter* TBlockObject::GetIOJob() {
    if ((FState & stIOJob) == 0)
        return nullptr;
    std::lock_guard<std::mutex> Guard(IOJobsLock());
    return IOJobs().Get(this);
}

void TBlockObject::FinishIOJob(TBlockFilter*& Filter) {
    TBlockFilter* Outer = GetIOJob();
    if (Outer == nullptr)
        throw Platform::Exception(u"TBlockObject::FinishIOJob: no sub-block was begun with AttachIOJob");
    Outer->EndSubBlock(Filter, FIOParam);
    Filter = Outer;
    const int32_t State = Outer->GetState();
    if (State != bfsWriting && State != bfsInitValues)
        Outer->Progress();
    std::lock_guard<std::mutex> Guard(IOJobsLock());
    IOJobs().Erase(this);
    FState &= static_cast<uint8_t>(~stIOJob);
}

void TBlockObject::Clear() {
    InitValues();
}

void TBlockObject::InitDefaults() {
    BlockObjectOps().RunInitPass(this, bfsInitDefaults);
}

void TBlockObject::InitValues() {
    BlockObjectOps().RunInitPass(this, bfsInitValues);
}

void TBlockObject::DoAfterLoading(TBlockFilter* Filter) {
    BlockObjectOps().RunAfterLoading(this, Filter);
}

// ---------------------------------------------------------------------------------------------
// Streaming, copying and comparing through the block filters

void TBlockObject::CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    BlockObjectOps().CopyObject(this, Source, Version);
}

bool TBlockObject::IsEqualData(IBlockObject* Other, TBlockFilterVersion* Version) {
    return BlockObjectOps().HaveEqualData(this, Other, Version);
}

UnicodeString TBlockObject::GetDebugText(TBlockFilterVersion* Version) {
    return BlockObjectOps().MakeDebugText(this, Version);
}

void TBlockObject::SaveDebugXML(const UnicodeString& FileName, TBlockFilterVersion* Version) {
    BlockObjectOps().WriteDebugXML(this, FileName, Version);
}

int16_t TBlockObject::FromBinaryBuffer(const void* Buffer, uint32_t Length, TBlockFilterVersion* Version) {
    return BlockObjectOps().ReadBinaryBuffer(this, Buffer, Length, Version);
}

bool TBlockObject::DoStreamIO(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version,
                              uint32_t ExtraFlags) {
    return BlockObjectOps().ReadFromStream(this, Stream, AtPosition, Version, ExtraFlags);
}

bool TBlockObject::ToBinaryStream(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version) {
    return BlockObjectOps().WriteToStream(this, Stream, AtPosition, Version);
}

void IBlockObject::CopyFrom(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version) {
    BlockObjectOps().CopyObject(Destination, Source, Version);
}

// ---------------------------------------------------------------------------------------------
// Addressing by UID and change notification

bool TBlockObject::FillUID(IUID* UID) {
    return BlockObjectOps().FillPath(this, UID);
}

bool TBlockObject::GetUID(IUID* UID) {
    return BlockObjectOps().GetPath(this, UID);
}

IBlockObject* TBlockObject::GetByUID(TUID* UID) {
    return BlockObjectOps().FindByPath(this, UID);
}

IBlockObject* TBlockObject::AddByUID(TUID* UID) {
    return BlockObjectOps().AddByPath(this, UID);
}

IBlockObject* TBlockObject::AddByParent(TBOBaseVector* Vector) {
    return BlockObjectOps().AddToVector(Vector);
}

IBlockObject* TBlockObject::UpdateOrAddByUID(TUID* UID, Platform::TStream* Stream, TBlockFilterVersion* Version) {
    return BlockObjectOps().UpdateOrAddByPath(this, UID, Stream, Version);
}

IBlockObject* TBlockObject::UpdateOrAddFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    return BlockObjectOps().UpdateOrAddFromObject(this, Source, Version);
}

bool TBlockObject::DeleteByUID(TUID* UID) {
    return BlockObjectOps().DeleteByPath(this, UID);
}

bool TBlockObject::ValidateChildIDs() {
    return BlockObjectOps().CheckChildIDs(this);
}

IBlockObject* IBlockObject::GetObjectByUID(IUID* UID) {
    return BlockObjectOps().LookUpByPath(UID);
}

void TBlockObject::NotifyBeginChange(IBlockObject* Object) {
    if (IsChangeNotify() && FParent != nullptr)
        FParent->NotifyBeginChange(Object != nullptr ? Object : this);
}

void TBlockObject::NotifyEndChange(IBlockObject* Object) {
    if (IsChangeNotify() && FParent != nullptr)
        FParent->NotifyEndChange(Object != nullptr ? Object : this);
}

// ---------------------------------------------------------------------------------------------
// Free functions

void ClearForDeletion(IBlockObject* Object) {
    if (Object == nullptr)
        return;
    Object->Clear();
    if (IVAQDataObjects* Provider = GetVAQDataObjects())
        Provider->OnObjectDeleted(Object);
}

IBlockObject* GetParentOfClass(IBlockObject* Object, const TVAQClassID* ClassID) {
    if (Object == nullptr || ClassID == nullptr)
        return nullptr;
    for (IBlockObject* Current = Object->GetParent(); Current != nullptr; Current = Current->GetParent()) {
        auto* Class = dynamic_cast<IVAQClass*>(Current);
        if (Class == nullptr)
            return nullptr;
        const TVAQClassInfo* Info = Class->GetClassInfo();
        if (Info != nullptr && Info->GetClassID() != nullptr && IsSameClassID(*Info->GetClassID(), *ClassID))
            return Current;
    }
    return nullptr;
}

UnicodeString FormatIDSet(const std::set<int32_t>& IDs) {
    UnicodeString Text = u"[";
    for (int32_t ID : IDs)
        Text += Platform::Format(u"%d-", ID);
    Text += u"]";
    return Text;
}

uint32_t ListVectorByUniqueName(IBlockObject* Start, TObjectsList* List, const UnicodeString& Name) {
    size_t First = 0;
    while (First < Name.size() && Name[First] == u'$')
        ++First;
    const UnicodeString Key = UnicodeString(std::u16string_view(Name).substr(First)).UpperCase();
    IBlockObject* Selected = Key.empty() ? Start : GetBlockObjectByUniqueName(Key);
    auto* Vector = dynamic_cast<IBOBaseVector*>(Selected);
    if (Vector == nullptr)
        return 0;
    if (List == nullptr)
        return Vector->Size();
    Vector->ListObjects(List);
    return static_cast<uint32_t>(List->size());
}

} // namespace Bo_ns
