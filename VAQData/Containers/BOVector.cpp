// The vector of block objects: insertion, removal and the delete step, the ID index, free IDs, moves, sorting and
// listing.
#include "VAQData/Containers/BOVector.h"

#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogCritMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_CRIT;
constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t LogWarnMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

constexpr size_t NoPosition = static_cast<size_t>(-1);

TListObject EntryOf(IBlockObject* Element) {
    return TListObject(Element, Element->GetID(), Element->GetUniqueName(nullptr, nullptr), 0);
}

} // namespace

TBOBaseVector::TBOBaseVector(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags)
    : TBBaseContainer(Parent, ID, ContainerName, BlockFlags) {
    if (Parent != nullptr) {
        SetBlockHeaderType(Parent->GetBlockHeaderType());
        SetID(ID, sidNotify);
    }
}

TBOBaseVector::~TBOBaseVector() {
    TBOBaseVector::ClearWithoutNotify();
}

void TBOBaseVector::LogIndexOutOfRange(const char16_t* Operation, uint32_t Index) {
    if (Operation == nullptr) {
        Vaqinfo_ns::InfoFormatter().Print(LogCritMsgGen, u"Index out of range while accessing %s (Class: %s)",
                                          GetFullUniqueName(nullptr, nullptr), GetClassName());
        return;
    }
    Vaqinfo_ns::InfoFormatter().Print(LogCritMsgGen, u"Index %u out of range while %s %s (Class: %s, Size: %u)", Index,
                                      Operation, GetFullUniqueName(nullptr, nullptr), GetClassName(),
                                      static_cast<uint32_t>(FElements.size()));
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void TBOBaseVector::InsertUnlocked(uint32_t Index, IBlockObject* Element) {
    if (Index > FElements.size())
        Index = InvalidIndex;
    if (!FIndexDeferred) {
        const uint32_t ID = Element->GetID();
        if (ID != 0 && !Element->IsNoAutoAdd())
            FIDIndex.Set(ID, Element);
    }
    if (Index == InvalidIndex)
        FElements.push_back(Element);
    else
        FElements.insert(FElements.begin() + Index, Element);
    FFreeIDs.Entered(Element);
}

void TBOBaseVector::EndIndexDeferral() {
    FIndexDeferred = false;
    // Each element under its ID, a later one of the same ID in place of an earlier, as entering
    // them one by one gives.
    FIDIndex.Clear();
    try {
        FIDIndex.Reserve(FElements.size());
        for (IBlockObject* Element : FElements) {
            const uint32_t ID = Element->GetID();
            if (ID != 0 && !Element->IsNoAutoAdd())
                FIDIndex.Set(ID, Element);
        }
        FIDIndex.ShrinkToFit();
    } catch (...) {
        // An incomplete index is still a sound one: look-ups it misses search the list.
        FIDIndex.Clear();
        throw;
    }
}

void TBOBaseVector::InsertNewElement(uint32_t Index, IBlockObject* Element) {
    TBAutoLock Lock(this, 1, "TBOBaseVector::InsertNewElement");
    InsertUnlocked(Index, Element);
}

IBlockObject* TBOBaseVector::InsertElem(uint32_t Index, IBlockObject* Element, bool SetParent) {
    if (Element == nullptr) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen,
                                          u"TBOBaseVector::InsertElem - no element to insert into %s (Class: %s)",
                                          GetFullUniqueName(nullptr, nullptr), GetClassName());
        return nullptr;
    }
    // Re-parenting runs outside the vector's lock: the element's hooks may read the vector.
    if (SetParent)
        Element->SetParent(this);
    TBAutoLock Lock(this, 1, "TBOBaseVector::InsertElem");
    FMayHoldDuplicates = true;
    InsertUnlocked(Index, Element);
    return Element;
}

IBlockObject* TBOBaseVector::Add(uint32_t Index) {
    IBlockObject* Element = CreateElement();
    if (Element == nullptr) {
        Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen, u"TBOBaseVector::Add - %s creates no elements (Class: %s)",
                                          GetFullUniqueName(nullptr, nullptr), GetClassName());
        return nullptr;
    }
    InsertNewElement(Index, Element);
    Element->AfterAdd();
    return Element;
}

void TBOBaseVector::Resize(uint32_t Count) {
    while (Size() < Count) {
        if (Add(InvalidIndex) == nullptr)
            return;
    }
    while (Size() > Count)
        Delete(GetEnd() - 1);
}

TBOIterator TBOBaseVector::EraseEntry(TBOIterator Position) {
    IBlockObject* Element = *Position;
    if (Element != nullptr && !Element->IsNoAutoAdd())
        FIDIndex.Erase(Element->GetID());
    TBOIterator Next = FElements.erase(Position);
    FFreeIDs.Left(Element);
    if (FElements.empty()) {
        FMayHoldDuplicates = false;
        FFreeIDs.Reset();
    }
    return Next;
}

TBOIterator TBOBaseVector::Remove(TBOIterator Position) {
    TBAutoLock Lock(this, 1, "TBOBaseVector::Remove");
    if (Position == FElements.end())
        return Position;
    return EraseEntry(Position);
}

TBOIterator TBOBaseVector::Remove(uint32_t Index) {
    {
        TBAutoLock Lock(this, 1, "TBOBaseVector::Remove");
        if (Index < FElements.size())
            return EraseEntry(FElements.begin() + Index);
    }
    LogIndexOutOfRange(u"removing from", Index);
    return FElements.end();
}

TBOIterator TBOBaseVector::Remove(IBlockObject* Element) {
    TBAutoLock Lock(this, 1, "TBOBaseVector::Remove");
    const int32_t Index = IndexOfUnlocked(Element);
    if (Index < 0)
        return FElements.end();
    return EraseEntry(FElements.begin() + Index);
}

uint32_t TBOBaseVector::RemoveIf(TBOElementCallback Callback, uint32_t UserValue) {
    if (Callback == nullptr)
        return 0;
    uint32_t Removed = 0;
    uint32_t Index = 0;
    while (Index < FElements.size()) {
        if (Callback(FElements[Index], Index, UserValue)) {
            TBAutoLock Lock(this, 1, "TBOBaseVector::RemoveIf");
            if (Index < FElements.size())
                EraseEntry(FElements.begin() + Index);
            ++Removed;
        } else {
            ++Index;
        }
    }
    return Removed;
}

// ---------------------------------------------------------------------------------------------
// Deleting

size_t TBOBaseVector::DeleteEntry(IBlockObject* Element, size_t Position, bool RemoveAllEntries) {
    const bool Owned = Element->GetParent() == static_cast<IBlockObject*>(this);
    if (Owned)
        ClearForDeletion(Element);
    size_t Next = FElements.size();
    {
        TBAutoLock Lock(this, 1, "TBOBaseVector::Delete");
        if (Position >= FElements.size() || FElements[Position] != Element) {
            const int32_t First = IndexOfUnlocked(Element);
            Position = First < 0 ? NoPosition : static_cast<size_t>(First);
        }
        if (Position != NoPosition) {
            EraseEntry(FElements.begin() + static_cast<ptrdiff_t>(Position));
            Next = Position;
            if (Owned && RemoveAllEntries) {
                // The element must not outlive any of its entries.
                size_t Before = 0;
                for (size_t At = 0; At < FElements.size();) {
                    if (FElements[At] == Element) {
                        FElements.erase(FElements.begin() + static_cast<ptrdiff_t>(At));
                        FFreeIDs.Left(Element);
                        if (At < Position)
                            ++Before;
                    } else {
                        ++At;
                    }
                }
                Next = Position - Before;
                if (FElements.empty())
                    FMayHoldDuplicates = false;
            }
        } else {
            Next = FElements.size();
        }
    }
    if (Owned)
        delete Element;
    return Next;
}

void TBOBaseVector::Delete(uint32_t Index) {
    IBlockObject* Element = nullptr;
    {
        TBAutoLock Lock(this, 0, "TBOBaseVector::Delete");
        if (Index == InvalidIndex && !FElements.empty())
            Index = static_cast<uint32_t>(FElements.size() - 1);
        if (Index < FElements.size())
            Element = FElements[Index];
    }
    if (Element == nullptr) {
        LogIndexOutOfRange(u"deleting from", Index);
        return;
    }
    DeleteEntry(Element, Index, FMayHoldDuplicates);
}

void TBOBaseVector::Delete(IBlockObject* Element) {
    if (Element == nullptr)
        return;
    DeleteEntry(Element, NoPosition, FMayHoldDuplicates);
}

TBOIterator TBOBaseVector::Delete(TBOIterator Position) {
    if (Position == FElements.end())
        return Position;
    const size_t Index = static_cast<size_t>(Position - FElements.begin());
    const size_t Next = DeleteEntry(*Position, Index, FMayHoldDuplicates);
    return FElements.begin() + static_cast<ptrdiff_t>(std::min(Next, FElements.size()));
}

void TBOBaseVector::DeleteByID(uint32_t ID) {
    IBlockObject* Element = nullptr;
    size_t Index = 0;
    {
        TBAutoLock Lock(this, 0, "TBOBaseVector::DeleteByID");
        for (; Index < FElements.size(); ++Index) {
            if (FElements[Index]->GetID() == ID) {
                Element = FElements[Index];
                break;
            }
        }
    }
    if (Element != nullptr)
        DeleteEntry(Element, Index, FMayHoldDuplicates);
}

void TBOBaseVector::Clear() {
    DeleteAll();
}

void TBOBaseVector::DeleteAll() {
    // An owned element standing more than once is destroyed at its last entry; its other entries
    // are then dropped without touching the freed object.
    const bool Track = FMayHoldDuplicates;
    std::unordered_set<IBlockObject*> Destroyed;
    for (;;) {
        IBlockObject* Last = nullptr;
        size_t Position = 0;
        {
            TBAutoLock Lock(this, 1, "TBOBaseVector::DeleteAll");
            if (FElements.empty())
                break;
            Position = FElements.size() - 1;
            Last = FElements.back();
            if (Track && Destroyed.count(Last) != 0) {
                FElements.pop_back();
                FFreeIDs.Left(Last);
                continue;
            }
            if (Last->GetParent() != static_cast<IBlockObject*>(this)) {
                EraseEntry(FElements.end() - 1);
                continue;
            }
        }
        DeleteEntry(Last, Position, false);
        if (Track)
            Destroyed.insert(Last);
    }
    TBAutoLock Lock(this, 1, "TBOBaseVector::DeleteAll");
    FIDIndex.Clear();
    FFreeIDs.Reset();
    FMayHoldDuplicates = false;
}

void TBOBaseVector::ClearWithoutNotify() {
    const bool Track = FMayHoldDuplicates;
    std::unordered_set<IBlockObject*> Destroyed;
    size_t Index = FElements.size();
    while (Index > 0) {
        --Index;
        TBlockObject* Object = nullptr;
        bool Owned = false;
        {
            TBAutoLock Lock(this, 1, "TBOBaseVector::ClearWithoutNotify");
            if (Index >= FElements.size()) {
                Index = FElements.size();
                continue;
            }
            IBlockObject* Element = FElements[Index];
            if (Track && Destroyed.count(Element) != 0) {
                FElements.erase(FElements.begin() + static_cast<ptrdiff_t>(Index));
                FFreeIDs.Left(Element);
                continue;
            }
            Object = MemoCast<TBlockObject>(Element); // asked for every element a read replaces
            if (Object != nullptr) {
                Owned = Object->GetParent() == static_cast<IBlockObject*>(this);
                EraseEntry(FElements.begin() + static_cast<ptrdiff_t>(Index));
            }
        }
        if (Object == nullptr) {
            Vaqinfo_ns::InfoFormatter().Print(LogWarnMsgGen, u"%S Element is no valid BlockObject",
                                              "TBOBaseVector::ClearWithoutNotify");
            continue;
        }
        if (Owned) {
            if (IVAQDataObjects* Provider = GetVAQDataObjects())
                Provider->OnObjectDestroyed(Object);
            if (Track)
                Destroyed.insert(Object);
            delete Object;
        }
    }
    TBAutoLock Lock(this, 1, "TBOBaseVector::ClearWithoutNotify");
    FIDIndex.Clear();
    if (FElements.empty()) {
        FMayHoldDuplicates = false;
        FFreeIDs.Reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

uint32_t TBOBaseVector::Size() {
    TBAutoLock Lock(this, 0, "TBOBaseVector::Size");
    return static_cast<uint32_t>(FElements.size());
}

IBlockObject* TBOBaseVector::GetByIndex(uint32_t Index) {
    {
        TBAutoLock Lock(this, 0, "TBOBaseVector::GetByIndex");
        if (Index < FElements.size())
            return FElements[Index];
    }
    LogIndexOutOfRange(nullptr, Index);
    return nullptr;
}

int32_t TBOBaseVector::IndexOfUnlocked(IBlockObject* Element) const {
    auto Found = std::find(FElements.begin(), FElements.end(), Element);
    return Found == FElements.end() ? -1 : static_cast<int32_t>(Found - FElements.begin());
}

int32_t TBOBaseVector::GetIndexOf(IBlockObject* Element) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::GetIndexOf");
    return IndexOfUnlocked(Element);
}

int32_t TBOBaseVector::GetIndexByID(uint32_t ID) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::GetIndexByID");
    for (size_t Index = 0; Index < FElements.size(); ++Index) {
        if (FElements[Index]->GetID() == ID)
            return static_cast<int32_t>(Index);
    }
    return -1;
}

IBlockObject* TBOBaseVector::SearchUnlocked(uint32_t ID) const {
    for (IBlockObject* Element : FElements) {
        if (Element->GetID() == ID)
            return Element;
    }
    return nullptr;
}

IBlockObject* TBOBaseVector::SearchElemByID(uint32_t ID) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::SearchElemByID");
    return SearchUnlocked(ID);
}

IBlockObject* TBOBaseVector::GetByIDFast(uint32_t ID) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::GetByIDFast");
    if (ID != 0 && FIndexDeferred) {
        // A read enters the elements at the end: the last of the ID is the one the index would
        // hold by now.
        for (auto It = FElements.rbegin(); It != FElements.rend(); ++It)
            if ((*It)->GetID() == ID)
                return *It;
        return nullptr;
    }
    if (ID != 0) {
        if (IBlockObject* Found = FIDIndex.Find(ID))
            return Found;
        if (FIDIndex.size() == FElements.size())
            return nullptr;
    }
    return SearchUnlocked(ID);
}

IBlockObject* TBOBaseVector::GetByID(uint32_t ID) {
    return GetByIDFast(ID);
}

uint32_t TBOBaseVector::Count(uint32_t ID, bool OnlyWithID) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::Count");
    uint32_t Result = 0;
    for (IBlockObject* Element : FElements) {
        if (Element->GetID() == ID && (!OnlyWithID || Element->HasID()))
            ++Result;
    }
    return Result;
}

IBlockObject* TBOBaseVector::FindFirst(TBOVSearch* Search) {
    if (Search == nullptr)
        return nullptr;
    for (IBlockObject* Element : FElements) {
        if (Search->Accept(Element))
            return Element;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// IDs

void TBOBaseVector::RecalcIDs(uint32_t FirstID) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::RecalcIDs");
    for (IBlockObject* Element : FElements)
        Element->ClearID();
    uint32_t ID = FirstID;
    for (IBlockObject* Element : FElements)
        Element->SetID(ID++, sidNotify);
}

uint32_t TBOBaseVector::LowestUniqueIDUnlocked(uint32_t LowerBound) {
    uint32_t Result = 0;
    if (FFreeIDs.Lowest(FElements, LowerBound, Result))
        return Result;
    return PlainLowestUniqueID(FElements, LowerBound);
}

uint32_t TBOBaseVector::PlainLowestUniqueID(const TBOElements& Elements, uint32_t LowerBound) {
    std::vector<uint32_t> Used;
    Used.reserve(Elements.size());
    for (IBlockObject* Element : Elements) {
        if (Element->HasID() && Element->GetID() >= LowerBound)
            Used.push_back(Element->GetID());
    }
    std::sort(Used.begin(), Used.end());
    uint32_t Candidate = LowerBound;
    for (uint32_t ID : Used) {
        if (ID > Candidate)
            break;
        if (ID == Candidate)
            Candidate = ID + 1;
    }
    return Candidate;
}

uint32_t TBOBaseVector::GetLowestUniqueID(const uint32_t& LowerBound) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::GetLowestUniqueID");
    return LowestUniqueIDUnlocked(LowerBound);
}

uint32_t TBOBaseVector::GetHighestUniqueID(const uint32_t& LowerBound, const uint32_t& UpperBound) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::GetHighestUniqueID");
    uint32_t Highest = LowerBound - 1;
    uint32_t InUse = 0;
    bool Known = false;
    if (FFreeIDs.Highest(FElements, InUse, Known))
        Highest = std::max(Highest, InUse);
    if (!Known) {
        for (IBlockObject* Element : FElements) {
            if (Element->HasID())
                Highest = std::max(Highest, Element->GetID());
        }
    }
    if (Highest < UpperBound)
        return Highest + 1;
    return LowestUniqueIDUnlocked(LowerBound);
}

int32_t TBOBaseVector::GetFreeCount(const TIDRange& Range) {
    return static_cast<int32_t>(Range.Upper - Range.Lower - Size());
}

bool TBOBaseVector::HasID(const uint32_t& ID) {
    return GetByID(ID) != nullptr;
}

bool TBOBaseVector::SwapIDs(uint32_t A, uint32_t B) {
    const uint32_t Temporary = GetHighestUniqueID(A, 65535);
    IBlockObject* ElementA = GetByID(A);
    IBlockObject* ElementB = GetByID(B);
    if (ElementA != nullptr)
        ElementA->SetID(Temporary, sidNotify);
    if (ElementB != nullptr)
        ElementB->SetID(A, sidNotify);
    if (ElementA != nullptr) {
        ElementA->SetID(B, sidNotify);
        if (ElementA->GetID() != B)
            return false;
    }
    return ElementB == nullptr || ElementB->GetID() == A;
}

// ---------------------------------------------------------------------------------------------
// Order

bool TBOBaseVector::Move(uint32_t From, uint32_t To, uint32_t Count) {
    TBAutoLock Lock(this, 1, "TBOBaseVector::Move");
    if (From == To)
        return false;
    for (uint32_t Step = 0; Step < Count; ++Step) {
        const bool Backwards = To < From;
        const uint64_t Source = Backwards ? uint64_t(From) + Step : From;
        const uint64_t Target = Backwards ? uint64_t(To) + Step : To;
        if (Source >= FElements.size())
            throw std::out_of_range("TBOBaseVector::Move: position " + std::to_string(Source) + " is past the end of " +
                                    std::to_string(FElements.size()) + " elements");
        IBlockObject* Element = FElements[static_cast<size_t>(Source)];
        EraseEntry(FElements.begin() + static_cast<ptrdiff_t>(Source));
        InsertUnlocked(Target >= InvalidIndex ? InvalidIndex : static_cast<uint32_t>(Target), Element);
    }
    return true;
}

void TBOBaseVector::Sort(uint32_t Kind) {
    if (Kind != 1)
        return;
    TBAutoLock Lock(this, 1, "TBOBaseVector::Sort");
    std::sort(FElements.begin(), FElements.end(),
              [](IBlockObject* A, IBlockObject* B) { return A->GetID() < B->GetID(); });
}

// ---------------------------------------------------------------------------------------------
// Listing

void TBOBaseVector::ListObjects(TObjectsList* List) {
    if (List == nullptr)
        return;
    TBAutoLock Lock(this, 0, "TBOBaseVector::ListObjects");
    for (IBlockObject* Element : FElements)
        List->push_back(EntryOf(Element));
}

void TBOBaseVector::ListObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) {
    if (List == nullptr)
        return;
    std::vector<uint32_t> Selected;
    {
        TBAutoLock Lock(this, 0, "TBOBaseVector::ListObjectsCB");
        for (uint32_t Index = 0; Index < FElements.size(); ++Index) {
            if (Callback == nullptr || Callback(FElements[Index], Index, UserValue))
                Selected.push_back(Index);
        }
    }
    for (uint32_t Index : Selected) {
        if (IBlockObject* Element = GetByIndex(Index))
            List->push_back(EntryOf(Element));
    }
}

bool TBOBaseVector::ListObject(TObjectsList* List, uint32_t Index) {
    TBAutoLock Lock(this, 0, "TBOBaseVector::ListObject");
    if (List == nullptr || Index >= FElements.size())
        return false;
    List->push_back(EntryOf(FElements[Index]));
    return true;
}

void TBOBaseVector::AppendCopies(IBOBaseVector* Other) {
    if (Other == nullptr || Other == static_cast<IBOBaseVector*>(this))
        return;
    const uint32_t Count = Other->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Source = Other->GetByIndex(Index);
        IBlockObject* Copy = Add(InvalidIndex);
        if (Copy == nullptr)
            return;
        Copy->CopyFrom(Source, nullptr);
    }
}

} // namespace Bo_ns
