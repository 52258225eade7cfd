// The sorted vector base: ID index upkeep, suspended sorting, element streaming, and the element factory, label sort
// and listings of the typed vectors.
#include "VAQData/Containers/BOSortedVector.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQUtil/VAQAssert.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

// Holds one level of sort suspension for a scope.
class TSortSuspension {
public:
    explicit TSortSuspension(TBOSortedBaseVector<0>& Vector) : FVector(Vector) { FVector.SuspendSorting(); }
    ~TSortSuspension() { FVector.ResumeSorting(); }
    TSortSuspension(const TSortSuspension&) = delete;
    TSortSuspension& operator=(const TSortSuspension&) = delete;

private:
    TBOSortedBaseVector<0>& FVector;
};

TListObject EditEntryOf(IBlockObject* Element) {
    return TListObject(dynamic_cast<IVAQEditObject*>(Element), Element->GetID(),
                       Element->GetUniqueName(nullptr, nullptr), 0);
}

} // namespace

void ReportTypedVectorClassID() {
    Vaqinfo_ns::ReportAssertionFailure("VAQData/BOVector", "TBOVector<T,ID_T,Sorted>::GetClassID", 458, u"1",
                                       u"Should NOT be used with template-vectors!", Vaqinfo_ns::VAQ_ASSERT_BREAK);
}

TBOSortedBaseVector<0>::TBOSortedBaseVector(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName,
                                            uint16_t BlockFlags)
    : TBOBaseVector(Parent, ID, ContainerName, BlockFlags) {}

TBOSortedBaseVector<0>::~TBOSortedBaseVector() = default;

void TBOSortedBaseVector<0>::ChildIDChanged(IBlockObject* Child, uint32_t OldID) {
    if (Child == nullptr)
        return;
    TBOBaseVector::ChildIDChanged(Child, OldID);
    if (IsIndexDeferred())
        return;
    // A cleared ID keeps its index entry, as it always did.
    if (Child->IsNoAutoAdd() || !Child->HasID())
        return;
    FIDIndex.Erase(OldID);
    const uint32_t ID = Child->GetID();
    if (ID == 0)
        return;
    FIDIndex.Set(ID, Child);
}

void TBOSortedBaseVector<0>::RecalcIDs(uint32_t FirstID) {
    TSortSuspension Suspended(*this);
    TBOBaseVector::RecalcIDs(FirstID);
}

int16_t TBOSortedBaseVector<0>::DoIOObject(TBlockFilter* Filter) {
    Filter->AllowBlockEnd();
    const char16_t* Name = GetContainerName();
    if (Name == nullptr)
        Name = u"";
    if (Filter->GetState() != bfsReading) {
        for (size_t Index = 0; Index < FElements.size(); ++Index) {
            IBlockObject* Element = FElements[Index];
            Filter->DoIONamedBO(Name, Element, 0);
        }
        return bfrOK;
    }
    ClearWithoutNotify();
    TSortSuspension Suspended(*this);
    // The ID index is filled in one go once the elements are in, also when the read throws.
    BeginIndexDeferral();
    try {
        int16_t Result = bfrOK;
        do {
            IBlockObject* Element = CreateElement();
            if (Element == nullptr)
                throw Platform::Exception(Platform::Format(u"%s (Class: %s) creates no elements and cannot be read",
                                                           GetFullUniqueName(nullptr, nullptr), GetClassName()));
            InsertNewElement(InvalidIndex, Element);
            IBlockObject* Read = Element;
            Result = Filter->DoIONamedBO(Name, Read, 0);
            if (Result >= bfrListEnd) {
                Remove(Element);
                if (Element->GetParent() == static_cast<IBlockObject*>(this))
                    delete Element;
            }
        } while (Result <= 0);
    } catch (...) {
        TBAutoLock Lock(this, 1, "TBOSortedBaseVector::DoIOObject");
        try {
            EndIndexDeferral();
        } catch (...) {
            // The read's own exception goes on; the index is left empty, which is sound.
        }
        throw;
    }
    TBAutoLock Lock(this, 1, "TBOSortedBaseVector::DoIOObject");
    EndIndexDeferral();
    return bfrOK;
}

IBlockObject* TBOSortedBaseVector<0>::CreateElementOfClass(const TVAQClassID* ClassID) {
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(ClassID, this, Info, 0));
    auto* Element = MemoCast<IBlockObject>(Made.get()); // asked for every element a read makes
    if (Element == nullptr)
        return nullptr;
    Made.release();
    Element->SetParent(this);
    return Element;
}

void TBOSortedBaseVector<0>::SortByLabel(bool Descending) {
    TBAutoLock Lock(this, 1, "TBaseObjectVector::Sort");
    // Each label is read once; only the edit objects take part, in the positions they hold.
    std::vector<size_t> Positions;
    std::vector<std::pair<UnicodeString, IBlockObject*>> Labelled;
    for (size_t Index = 0; Index < FElements.size(); ++Index) {
        if (auto* Edit = dynamic_cast<IVAQEditObject*>(FElements[Index])) {
            Positions.push_back(Index);
            Labelled.emplace_back(Edit->GetLabel(), FElements[Index]);
        }
    }
    if (Descending)
        std::sort(Labelled.begin(), Labelled.end(), [](const auto& A, const auto& B) { return B.first < A.first; });
    else
        std::sort(Labelled.begin(), Labelled.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (size_t Slot = 0; Slot < Positions.size(); ++Slot)
        FElements[Positions[Slot]] = Labelled[Slot].second;
}

void TBOSortedBaseVector<0>::ListEditObjectsOf(TObjectsList* List) {
    if (List == nullptr)
        return;
    TBAutoLock Lock(this, 0, "TBaseObjectVector::ListObjects");
    for (IBlockObject* Element : FElements)
        List->push_back(EditEntryOf(Element));
}

void TBOSortedBaseVector<0>::ListEditObjectsCB(TObjectsList* List, TBOElementCallback Callback, uint32_t UserValue) {
    if (List == nullptr)
        return;
    std::vector<uint32_t> Selected;
    {
        TBAutoLock Lock(this, 0, "TBaseObjectVector::ListObjectsCB");
        for (uint32_t Index = 0; Index < FElements.size(); ++Index) {
            if (Callback == nullptr || Callback(FElements[Index], Index, UserValue))
                Selected.push_back(Index);
        }
    }
    for (uint32_t Index : Selected) {
        if (IBlockObject* Element = GetByIndex(Index))
            List->push_back(EditEntryOf(Element));
    }
}

bool TBOSortedBaseVector<0>::ListEditObject(TObjectsList* List, uint32_t Index) {
    if (List == nullptr)
        return false;
    IBlockObject* Element = nullptr;
    {
        TBAutoLock Lock(this, 0, "TBaseObjectVector::ListObject");
        if (Index >= FElements.size())
            return false;
        Element = FElements[Index];
    }
    List->push_back(EditEntryOf(Element));
    return true;
}

void TBOSortedBaseVector<0>::AddFromList(const TObjectsList* List) {
    if (List == nullptr)
        return;
    for (const TListObject& Entry : *List) {
        if (IBlockObject* Element = Add(InvalidIndex))
            Element->SetID(Entry.id, sidNotify);
    }
}

} // namespace Bo_ns
