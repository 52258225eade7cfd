// Block objects: tree, identity, flags, unique names, locks and the stream hooks of the block-object core.
#include "VAQData/BlockObject.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/BigBinaryFilter.h"
#include "VAQData/Binary32Filter.h"
#include "VAQData/BinaryFilter.h"
#include "VAQData/BlockMsg.h"
#include "VAQData/BOVector.h"
#include "VAQData/BlockValue.h"
#include "VAQData/DataJobsIntf.h"
#include "VAQData/DataObjectsIntf.h"
#include "VAQData/DebugXMLWriter.h"
#include "VAQData/ObjectList.h"
#include "VAQData/UID.h"
#include "VAQData/UniqueNames.h"
#include "VAQData/VAQClassInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <typeinfo>
#include <mutex>
#include <typeindex>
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

// The two initialisation passes over one object, without a stream. The default pass (bfsInitDefaults)
// sets every streamed number, truth value and value object to zero or empty and forgets every named
// sub-object streamed with a nonzero ID; streams and children stay untouched. The value pass
// (bfsInitValues) leaves the values alone and clears every named sub-object for deletion.
class TInitPass final : public TBlockFilter {
public:
    explicit TInitPass(int32_t State) : FPassState(State) {}
    void Release() override {}
    void Init(Platform::TStream*, uint32_t, TBlockFilterVersion*) override {}
    int16_t Read(const char16_t*, IBlockObject* Root, bool) override {
        if (Root == nullptr)
            return bfrOK;
        Root->BeforeIO(this);
        return Root->DoIOObject(this);
    }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override { return Read(RootName, Root, true); }
    int32_t GetState() override { return FPassState; }
    uint32_t GetFlags() override { return bffPass; }
    TBlockFilter* AllowBlockEnd() override { return this; }
    int16_t DoIO(const char16_t*, IBlockValue& Value, const void*) override {
        if (Defaults())
            Value.Clear();
        return bfrOK;
    }
    int16_t DoIO(const char16_t*, uint8_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, uint16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, uint32_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int8_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, char16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int16_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int32_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, int64_t& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, double& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, bool& Value) override { return Zero(Value); }
    int16_t DoIO(const char16_t*, Platform::TStream*) override { return bfrOK; }
    int16_t DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t ID) override {
        if (Defaults()) {
            if (ID != 0)
                Object = nullptr;
        } else if (Object != nullptr) {
            ClearForDeletion(Object);
        }
        return bfrOK;
    }
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t*, int32_t* ID, uint32_t* Option, bool, int32_t,
                       bool) override {
        if (Defaults()) {
            if (ID != nullptr)
                *ID = 0;
            if (Option != nullptr)
                *Option = 0;
        }
        SubFilter = this;
    }
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t) override {
        SubFilter = this;
        return 0;
    }
    void Progress() override {}

private:
    bool Defaults() const noexcept { return FPassState == bfsInitDefaults; }
    template <typename T>
    int16_t Zero(T& Value) {
        if (Defaults())
            Value = T{};
        return bfrOK;
    }
    int32_t FPassState;
};

constexpr uint32_t LogErrorMsgGenCode = 0x2002;

// The filter of a block header type; null for a type without a filter in this library.
std::unique_ptr<TBlockFilter> CreateHeaderTypeFilter(uint8_t HeaderType, Platform::TStream* Stream, uint32_t Flags,
                                                     TBlockFilterVersion* Version) {
    switch (HeaderType) {
    case 0:
        return std::make_unique<TBinaryFilter>(Stream, Flags, Version);
    case 1:
        return std::make_unique<TBigBinaryFilter>(Stream, Flags, Version);
    case 2:
        return std::make_unique<TBinaryFilter32>(Stream, Flags, Version);
    default:
        return nullptr;
    }
}

// Logs the filter's most serious message after a failed read or write.
void LogFilterError(TBlockFilter& Filter) {
    TBlockMsg* Message = Filter.GetWorstMessage();
    if (Message == nullptr || Message->IOState == 0)
        Message = GetEmptyBlockMsg();
    Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"Error: %s",
                                      Message != nullptr ? Message->GetMessageText() : UnicodeString());
}

// The internal copy and compare paths: the binary32 filter, strings in their wide form so that no
// character is lost, no worker jobs.
constexpr uint32_t CopyWriteFlags = 0x14000 | bffWideStrings;
constexpr uint32_t CopyReadFlags = 0x1C000 | bffWideStrings;
constexpr uint32_t CompareFlags = 0x10001 | bffWideStrings;

// Serialises the object with the compare flags; false (and logged) when the write failed.
bool CompareBytes(IBlockObject* Object, TBlockFilterVersion* Version, std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, CompareFlags, Version);
    if (Filter.Write(u"BO", Object) >= bfrFirstError) {
        LogFilterError(Filter);
        return false;
    }
    Bytes.assign(static_cast<size_t>(Stream.Size()), 0);
    if (!Bytes.empty())
        std::memcpy(Bytes.data(), Stream.Memory(), Bytes.size());
    return true;
}

} // namespace

IVAQDataObjects* GetVAQDataObjects() noexcept {
    return gDataObjects.load(std::memory_order_acquire);
}

void SetVAQDataObjects(IVAQDataObjects* Provider) noexcept {
    gDataObjects.store(Provider, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

TBlockObject::TBlockObject(IBlockObject* Parent, uint32_t ID, bool Flag, uint16_t BlockFlags)
    : FParent(Parent), FID(ID), FBlockFlags(BlockFlags), FState(stChangeNotify | (Flag ? stBit2 : 0)) {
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
        TBAutoLock Lock(&FChildListLock, 1, "~TBlockObject::TBlockObject");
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
            TBAutoLock Lock(&FChildListLock, 1, "TBlockObject::DeleteOwnedChildren");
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
            if ((FChildListFlags & clfMayHoldDuplicates) != 0) {
                // Keep only the last entry: the child removes it itself, and no entry may survive
                // the child.
                List.erase(std::remove(List.begin(), List.end() - 1, Child), List.end() - 1);
            }
        }
        delete Child;
        TBAutoLock Lock(&FChildListLock, 1, "TBlockObject::DeleteOwnedChildren");
        if (FChildList && !FChildList->empty() && FChildList->back() == Child)
            FChildList->pop_back();  // a child that did not leave the list itself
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
    FState &= static_cast<uint8_t>(~stHasID);
    SetUniqueName();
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
    TBAutoLock Lock(&FChildListLock, 1, "TBlockObject::AddChild");
    if (!FChildList)
        FChildList = std::make_unique<TBlockObjectList>();
    if (Child != tJoiningChild)
        FChildListFlags |= clfMayHoldDuplicates;
    FChildList->push_back(Child);
}

void TBlockObject::RemoveChild(IBlockObject* Child) {
    TBAutoLock Lock(&FChildListLock, 1, "TBlockObject::RemoveChild");
    if (!FChildList || FChildList->empty())
        return;
    TBlockObjectList& List = *FChildList;
    if (List.front() == Child) {
        List.pop_front();
        return;
    }
    // Without duplicates the last entry is the first occurrence too: vectors and owners destroy
    // their children from the back, so this keeps their teardown linear.
    if ((FChildListFlags & clfMayHoldDuplicates) == 0 && List.back() == Child) {
        List.pop_back();
        return;
    }
    auto Found = std::find(List.begin(), List.end(), Child);
    if (Found != List.end())
        List.erase(Found);
}

IBlockObject* TBlockObject::GetChildByID(uint32_t ID) {
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::GetChildByID");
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
        TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::GetChildByElemName");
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
        TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::CountChild");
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
        TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::ListChilds");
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
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::UnRegisterAllUniqueNamesInternal");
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
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::UpdateAllUniqueNames");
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
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::SetBlockHeaderType");
    if (FChildList) {
        for (IBlockObject* Child : *FChildList)
            Child->SetBlockHeaderType(Type);
    }
}

void TBlockObject::AttachIOJob(TBlockFilter*& Filter, const char16_t* Name, int32_t ID, uint32_t Option,
                               uint16_t Unused, bool Large) {
    if (Filter == nullptr)
        throw Platform::Exception(u"TBlockObject::AttachIOJob: no block filter");
    FIOJob = Filter;
    FIOJob->BeginSubBlock(Filter, Name, &ID, &Option, false, -1, Large);
}

void TBlockObject::FinishIOJob(TBlockFilter*& Filter) {
    TBlockFilter* Outer = FIOJob;
    if (Outer == nullptr)
        throw Platform::Exception(u"TBlockObject::FinishIOJob: no sub-block was begun with AttachIOJob");
    Outer->EndSubBlock(Filter, FIOParam);
    Filter = Outer;
    const int32_t State = Outer->GetState();
    if (State != bfsWriting && State != bfsInitValues)
        Outer->Progress();
    FIOJob = nullptr;
}

// One child's after-load step on a worker: a step that fails with a platform exception or a text
// thrown as exception is logged and run once more; a second failure goes to the queue.
static void RunAfterLoadStep(IBlockObject* Child, TBlockFilter* Filter) {
    UnicodeString Failure;
    try {
        Child->DoAfterLoading(Filter);
        return;
    } catch (const Platform::Exception& Error) {
        Failure = Error.Message();
    } catch (const UnicodeString& Text) {
        Failure = Text;
    }
    Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_THREADS | Vaqinfo_ns::VAQ_LVL_CRIT, u"Exception: %s",
                                      Failure);
    Child->DoAfterLoading(Filter);
}

// The object's own step first, then its children's, depth-first. With bofThreadedAfterLoad and a
// filter that allows jobs, the children's steps run as one bundle of jobs on the data job queue and
// the call returns when all of them are done; otherwise, and whenever no job queue is available,
// they run on the calling thread in child order (a missing queue never skips a child's step).
void TBlockObject::DoAfterLoading(TBlockFilter* Filter) {
    UpgradeAfterRead(Filter);
    IDataJobQueue* Queue = nullptr;
    if ((FBlockFlags & bofThreadedAfterLoad) != 0 && (Filter == nullptr || (Filter->GetFlags() & bffNoJobs) == 0))
        Queue = GetDataJobQueue();
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::DoAfterLoading");
    if (!FChildList)
        return;
    if (Queue == nullptr) {
        for (IBlockObject* Child : *FChildList)
            Child->DoAfterLoading(Filter);
        return;
    }
    std::atomic<int32_t> Pending{0};
    // Leaving this scope waits for the queued jobs, also when an exception ends it: they point at
    // the counter.
    TDataJobBundle Jobs(Queue, &Pending);
    for (IBlockObject* Child : *FChildList) {
        Pending.fetch_add(1);
        // The job lowers the counter when it ends, also when its step throws.
        auto Job = [Child, Filter, &Pending] {
            struct TDone {
                std::atomic<int32_t>& Counter;
                ~TDone() { Counter.fetch_sub(1); }
            } Done{Pending};
            RunAfterLoadStep(Child, Filter);
        };
        bool Queued = false;
        try {
            Queued = Jobs.Push(Job);
        } catch (...) {
            Pending.fetch_sub(1);
            throw;
        }
        if (!Queued)
            Job();
    }
}

void TBlockObject::Clear() {
    InitValues();
}

void TBlockObject::InitDefaults() {
    TInitPass Pass(bfsInitDefaults);
    Pass.Read(u"", this, true);
}

void TBlockObject::InitValues() {
    TInitPass Pass(bfsInitValues);
    Pass.Read(u"", this, true);
}

void TBlockObject::CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    IBlockObject::CopyFrom(this, Source, Version);
}

// Equal data means equal serialisations, byte for byte: IDs, names and values all take part.
bool TBlockObject::IsEqualData(IBlockObject* Other, TBlockFilterVersion* Version) {
    if (Other == nullptr)
        return false;
    // Two objects that cannot be written are not known to be equal.
    std::vector<uint8_t> OtherBytes;
    std::vector<uint8_t> OwnBytes;
    return CompareBytes(Other, Version, OtherBytes) && CompareBytes(this, Version, OwnBytes) && OtherBytes == OwnBytes;
}

// The XML document of the object without stream header, as text (no byte-order mark, no terminator).
UnicodeString TBlockObject::GetDebugText(TBlockFilterVersion* Version) {
    Platform::TMemoryStream Stream;
    {
        TDebugXMLWriter Writer(&Stream, bffNoStreamHeader | 0x8, Version);
        Writer.Write(u"DebugObject", this);
    }
    const auto* Bytes = static_cast<const uint8_t*>(Stream.Memory());
    const size_t Size = static_cast<size_t>(Stream.Size());
    UnicodeString Text;
    // Behind the 2-byte byte-order mark: UTF-16 little-endian code units.
    for (size_t Index = 2; Index + 1 < Size; Index += 2)
        Text += static_cast<char16_t>(Bytes[Index] | (Bytes[Index + 1] << 8));
    return Text;
}

// Creates or truncates the file; a file that cannot be created throws.
void TBlockObject::SaveDebugXML(const UnicodeString& FileName, TBlockFilterVersion* Version) {
    Platform::TFileStream File(FileName, uint16_t(Platform::fmCreate));
    TDebugXMLWriter Writer(&File, 0, Version);
    Writer.Write(u"DebugObject", this);
}

int16_t TBlockObject::FromBinaryBuffer(const void* Buffer, uint32_t Length, TBlockFilterVersion* Version) {
    Platform::TMemoryStream Stream;
    if (Buffer != nullptr && Length > 0)
        Stream.Write(Buffer, Length);
    const uint32_t Flags = FBlockHeaderType == 2 ? 0x10041u : uint32_t(bffNoStreamHeader);
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(FBlockHeaderType, &Stream, Flags, Version);
    if (!Filter)
        throw Platform::Exception(
            Platform::Format(u"TBlockObject::FromBinaryBuffer: no block filter for header type %u", FBlockHeaderType));
    return Filter->Read(u"BO", this, false);
}

bool TBlockObject::DoStreamIO(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version,
                              uint32_t ExtraFlags) {
    uint32_t Flags = ExtraFlags | (FBlockHeaderType == 2 ? 0x49u : 0x09u);
    if (AtPosition)
        Flags |= bffAtPosition;
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(FBlockHeaderType, Stream, Flags, Version);
    if (!Filter)
        throw Platform::Exception(
            Platform::Format(u"TBlockObject::DoStreamIO: no block filter for header type %u", FBlockHeaderType));
    if (Version != nullptr && Version->ProgressFlag) {
        if (auto* Base = dynamic_cast<TBlockFilterBase*>(Filter.get()))
            Base->SetProgressDisplay(true);
    }
    const int16_t Code = Filter->Read(GetClassName().c_str(), this, false);
    if (Code >= bfrFirstError)
        LogFilterError(*Filter);
    return Code < bfrFirstError;
}

bool TBlockObject::ToBinaryStream(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version) {
    uint32_t Flags = FBlockHeaderType == 2 ? 0x49u : 0x09u;
    if (AtPosition)
        Flags |= bffAtPosition;
    std::unique_ptr<TBlockFilter> Filter = CreateHeaderTypeFilter(FBlockHeaderType, Stream, Flags, Version);
    if (!Filter)
        return false;
    int16_t Code = bfrOK;
    {
        TBAutoLock Lock(this, 0, "TBlockObject::ToBinaryStream");
        Code = Filter->Write(GetClassName().c_str(), this);
    }
    if (Code >= bfrFirstError)
        LogFilterError(*Filter);
    return Code < bfrFirstError;
}

void IBlockObject::CopyFrom(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version) {
    if (Source == nullptr || Destination == nullptr) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"IBlockObject::CopyFrom - got INVALID Source, Dest: %s",
                                          Destination != nullptr ? Destination->GetClassName()
                                                                 : UnicodeString(u"INVALID"));
        return;
    }
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, CopyWriteFlags, Version);
    struct TCopyingMark {
        IBlockObject* Source;
        IBlockObject* Destination;
        TCopyingMark(IBlockObject* S, IBlockObject* D) : Source(S), Destination(D) {
            Source->SetBlockFlags(Source->GetBlockFlags() | bofCopying);
            Destination->SetBlockFlags(Destination->GetBlockFlags() | bofCopying);
        }
        ~TCopyingMark() {
            Destination->SetBlockFlags(Destination->GetBlockFlags() & ~uint16_t(bofCopying));
            Source->SetBlockFlags(Source->GetBlockFlags() & ~uint16_t(bofCopying));
        }
    } Mark(Source, Destination);
    const int16_t Written = Filter.Write(u"BO", Source);
    if (Written >= bfrFirstError) {
        LogFilterError(Filter);
        return;
    }
    Filter.Init(&Stream, CopyReadFlags, Version);
    if (Filter.Read(u"BO", Destination, false) >= bfrFirstError)
        LogFilterError(Filter);
}

// ---------------------------------------------------------------------------------------------
// Addressing by UID and change notification

bool TBlockObject::FillUID(IUID* UID) {
    if (UID == nullptr)
        return false;
    UID->AsIDVector()->Clear();
    if (FParent != nullptr)
        FParent->FillUID(UID);
    const uint32_t ID = GetID();
    UID->Append(-1, &ID);
    return true;
}

bool TBlockObject::GetUID(IUID* UID) {
    auto* Path = dynamic_cast<TUID*>(UID);
    if (Path == nullptr)
        return false;
    return FillUID(Path);
}

IBlockObject* TBlockObject::GetByUID(TUID* UID) {
    IBlockObject* Result = nullptr;
    try {
        if (UID == nullptr)
            return nullptr;
        const std::deque<unsigned int> IDs = UID->Snapshot();
        if (IDs.empty() || IDs.front() != GetID())
            return nullptr;
        Result = this;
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

IBlockObject* TBlockObject::AddByUID(TUID* UID) {
    if (auto* Vector = dynamic_cast<TBOBaseVector*>(GetByUID(UID)))
        return AddByParent(Vector);
    Vaqinfo_ns::InfoFormatter().Print(
        LogErrorMsgGenCode, u"TBlockObject::AddByUID failed: Object with UID %s not found or not an TBOBaseVector",
        UIDText(UID));
    return nullptr;
}

IBlockObject* TBlockObject::AddByParent(TBOBaseVector* Vector) {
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
    Vaqinfo_ns::InfoFormatter().Print(
        LogErrorMsgGenCode,
        u"TBlockObject::AddByParent failed: Tried to insert more objects than IDs are available. (Parent ID %d, Class: %s)",
        Vector->GetID(), Vector->GetClassName());
    return nullptr;
}

IBlockObject* TBlockObject::UpdateOrAddByUID(TUID* UID, Platform::TStream* Stream, TBlockFilterVersion* Version) {
    if (Stream == nullptr)
        throw Platform::Exception(u"TBlockObject::UpdateOrAddByUID: no stream");
    IBlockObject* Found = GetByUID(UID);
    auto* Target = dynamic_cast<TBlockObject*>(Found);
    if (Found == nullptr && UID != nullptr && UID->Size() > 0) {
        TLastIDAside Aside(UID);
        if (auto* Vector = dynamic_cast<TBOBaseVector*>(GetByUID(UID)))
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

IBlockObject* TBlockObject::UpdateOrAddFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    if (Source == nullptr)
        return nullptr;
    TUID UID;
    const uint32_t OwnID = GetID();
    UID.Append(-1, &OwnID);
    Platform::TMemoryStream Stream;
    if (!Source->ToBinaryStream(&Stream, Version != nullptr, nullptr))
        return nullptr;
    const uint32_t SourceID = Source->GetID();
    if (SourceID == OwnID && typeid(*Source) == typeid(*this))
        return UpdateOrAddByUID(&UID, &Stream, Version);
    if (dynamic_cast<TBOBaseVector*>(this) != nullptr) {
        UID.Append(-1, &SourceID);
        return UpdateOrAddByUID(&UID, &Stream, Version);
    }
    Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode,
                                      u"Failed to update or add object(%s) with uid(%s) from object(%s) with id(%u)",
                                      GetClassName(), UID.ToString(), Source->GetClassName(), SourceID);
    return nullptr;
}

bool TBlockObject::DeleteByUID(TUID* UID) {
    if (UID == nullptr)
        throw Platform::Exception(u"TBlockObject::DeleteByUID: no UID");
    if (UID->Size() == 0) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGenCode, u"TBlockObject::DeleteByUID failed: UID %s too short",
                                          UID->ToString());
        return false;
    }
    bool Deleted = false;
    TLastIDAside Aside(UID);
    if (auto* Vector = dynamic_cast<TBOBaseVector*>(GetByUID(UID))) {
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

// Children with ID 0 may repeat; any other ID repeated among the children is reported.
bool TBlockObject::ValidateChildIDs() {
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::ValidateChildIDs");
    if (!FChildList)
        return true;
    std::map<uint32_t, std::vector<IBlockObject*>> ByID;
    for (IBlockObject* Child : *FChildList)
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
        Vaqinfo_ns::InfoFormatter().Print(
            LogErrorMsgGenCode,
            u"TBlockObject::ValidateChildIDs: Object of class %s (ID %d) contains childs(sum %u) with *%i* none unique ids:%s",
            GetClassName(), GetID(), static_cast<uint32_t>(FChildList->size()), Listed, Text);
        Result = false;
    }
    for (IBlockObject* Child : *FChildList)
        Result = Child->ValidateChildIDs() && Result;
    return Result;
}

// Asks the data-objects provider for the object at the path. On the main thread, which owns the
// provider's window, the provider answers at once. Another thread sends the request to the
// application's window (or the provider's own without an application) and waits a bounded time:
// the main thread may itself be waiting for that thread. Answers whether an object was found; a
// request that no one took in time is logged.
static bool RequestObjectByUID(IVAQDataObjects* Provider, TVAQObjectByUIDRequest& Request) {
    if (Platform::IsMainThread()) {
        Request.Result = Provider->FindByUID(Request.UID);
        return Request.Result != nullptr;
    }
    HWND Target = GetDataObjectsAppWindow();
    if (Target == 0)
        Target = GetDataObjectsWindow();
    const uint32_t Timeout = GetObjectLookupTimeout();
    LRESULT Answer = 0;
    if (!::SendMessageTimeout(Target, WM_VAQ_GETOBJECTBYUID, reinterpret_cast<WPARAM>(&Request), 0, Timeout,
                              &Answer)) {
        Vaqinfo_ns::InfoFormatter().Print(
            LogWarnMsgGen,
            u"IBlockObject::GetObjectByUID failed: the application did not answer the request for UID %s within %u ms",
            Request.UID->ToString(), Timeout);
        Request.Result = nullptr;
        return false;
    }
    return Answer != 0 && Request.Result != nullptr;
}

IBlockObject* IBlockObject::GetObjectByUID(IUID* UID) {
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
    Vaqinfo_ns::InfoFormatter().Print(LogWarnMsgGen,
                                      u"IBlockObject::GetObjectByUID failed: Object with UID %s not found in Application!",
                                      Path->ToString());
    return nullptr;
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
