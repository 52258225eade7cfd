// Block objects: tree, identity, flags, unique names, locks and the stream hooks of the block-object core.
#include "VAQData/BlockObject.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/DataObjectsIntf.h"
#include "VAQData/ObjectList.h"
#include "VAQData/UID.h"
#include "VAQData/UniqueNames.h"
#include "VAQData/VAQClassInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <mutex>
#include <typeindex>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

std::atomic<IVAQDataObjects*> gDataObjects{nullptr};

// The child that is joining its parent on this thread: AddChild knows from it that the entry is no
// duplicate.
thread_local const IBlockObject* tJoiningChild = nullptr;

constexpr uint32_t LogWarnMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

[[noreturn]] void ThrowNotBuilt(const char* Operation) {
    throw Platform::Exception(
        Platform::Format(u"%S is not available yet: it needs the block filters and identifiers of the data layer.",
                         Operation));
}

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

// The value-initialising pass over one object: the values stay as they are, every named sub-object
// is cleared for deletion.
class TValueInitPass final : public TBlockFilter {
public:
    void Release() override {}
    void Init(Platform::TStream*, uint32_t, TBlockFilterVersion*) override {}
    int16_t Read(const char16_t*, IBlockObject* Root, bool) override {
        if (Root == nullptr)
            return bfrOK;
        Root->BeforeIO(this);
        return Root->DoIOObject(this);
    }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override { return Read(RootName, Root, true); }
    int32_t GetState() override { return bfsInitValues; }
    uint32_t GetFlags() override { return 0x10; }
    TBlockFilter* AllowBlockEnd() override { return this; }
    int16_t DoIO(const char16_t*, IBlockValue&, const void*) override { return bfrOK; }
    int16_t DoIO(const char16_t*, uint8_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, uint16_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, uint32_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, int8_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, char16_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, int16_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, int32_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, int64_t&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, double&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, bool&) override { return bfrOK; }
    int16_t DoIO(const char16_t*, Platform::TStream*) override { return bfrOK; }
    int16_t DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) override {
        if (Object != nullptr)
            ClearForDeletion(Object);
        return bfrOK;
    }
    void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t*, int32_t*, uint32_t*, bool, int32_t, bool) override {
        SubFilter = this;
    }
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t) override {
        SubFilter = this;
        return 0;
    }
    void Progress() override {}
};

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

TBlockObject::~TBlockObject() {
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
    if (auto* Container = dynamic_cast<IBBaseContainer*>(FParent))
        Container->ChildIDChanged(this, OldID);
    if ((FBlockFlags & bofUniqueName) != 0)
        SetUniqueName();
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
            if (auto* Container = dynamic_cast<IBBaseContainer*>(FParent)) {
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

void TBlockObject::DoAfterLoading(TBlockFilter* Filter) {
    UpgradeAfterRead(Filter);
    if ((FBlockFlags & bofThreadedAfterLoad) != 0 && (Filter == nullptr || (Filter->GetFlags() & bffNoJobs) == 0))
        ThrowNotBuilt("TBlockObject::DoAfterLoading in jobs of the threads service");
    TBAutoLock Lock(&FChildListLock, 0, "TBlockObject::DoAfterLoading");
    if (FChildList) {
        for (IBlockObject* Child : *FChildList)
            Child->DoAfterLoading(Filter);
    }
}

void TBlockObject::Clear() {
    InitValues();
}

void TBlockObject::InitDefaults() {
    ThrowNotBuilt("TBlockObject::InitDefaults");
}

void TBlockObject::InitValues() {
    TValueInitPass Pass;
    Pass.Read(u"", this, true);
}

void TBlockObject::CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    IBlockObject::CopyFrom(this, Source, Version);
}

bool TBlockObject::IsEqualData(IBlockObject*, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::IsEqualData");
}

UnicodeString TBlockObject::GetDebugText(TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::GetDebugText");
}

void TBlockObject::SaveDebugXML(const UnicodeString&, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::SaveDebugXML");
}

int16_t TBlockObject::FromBinaryBuffer(const void*, uint32_t, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::FromBinaryBuffer");
}

bool TBlockObject::DoStreamIO(Platform::TStream*, bool, TBlockFilterVersion*, uint32_t) {
    ThrowNotBuilt("TBlockObject::DoStreamIO");
}

bool TBlockObject::ToBinaryStream(Platform::TStream*, bool, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::ToBinaryStream");
}

void IBlockObject::CopyFrom(IBlockObject*, IBlockObject*, TBlockFilterVersion*) {
    ThrowNotBuilt("IBlockObject::CopyFrom");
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

IBlockObject* TBlockObject::AddByUID(TUID*) {
    ThrowNotBuilt("TBlockObject::AddByUID");
}

IBlockObject* TBlockObject::AddByParent(TBOBaseVector*) {
    ThrowNotBuilt("TBlockObject::AddByParent");
}

IBlockObject* TBlockObject::UpdateOrAddByUID(TUID*, Platform::TStream*, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::UpdateOrAddByUID");
}

IBlockObject* TBlockObject::UpdateOrAddFrom(IBlockObject*, TBlockFilterVersion*) {
    ThrowNotBuilt("TBlockObject::UpdateOrAddFrom");
}

bool TBlockObject::DeleteByUID(TUID*) {
    ThrowNotBuilt("TBlockObject::DeleteByUID");
}

bool TBlockObject::ValidateChildIDs() {
    ThrowNotBuilt("TBlockObject::ValidateChildIDs");
}

IBlockObject* IBlockObject::GetObjectByUID(IUID*) {
    ThrowNotBuilt("IBlockObject::GetObjectByUID");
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
