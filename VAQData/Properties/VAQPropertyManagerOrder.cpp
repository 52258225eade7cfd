// Property order and streaming: the per-group order TPropertyIOOrder, GetDynaPropByOrder and the streaming of a
// manager's properties through a block filter.
#include "VAQData/Properties/VAQPropertyManager.h"

#include "Platform/Exception.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"

#include <algorithm>
#include <vector>

namespace Bo_ns {

// ---- TPropertyIOOrder ----

TPropertyIOOrder::TPropertyIOOrder(const TPropertyList& Properties) : FLast(FGroups.end()) {
    HoldSorting();
    for (IVAQPropertyIntern* Property : Properties)
        AddProperty(Property);
    ReleaseSorting();
}

bool TPropertyIOOrder::AddProperty(IVAQPropertyIntern* Property) {
    if (Property == nullptr)
        return false;
    TGroup& Group = FGroups[Property->GetGroupID()];
    Group.push_back(Property);
    SortGroup(Group);
    return true;
}

bool TPropertyIOOrder::RemoveProperty(IVAQPropertyIntern* Property) {
    if (Property == nullptr)
        return false;
    auto It = FGroups.find(Property->GetGroupID());
    if (It == FGroups.end())
        return false;
    auto Pos = std::find(It->second.begin(), It->second.end(), Property);
    if (Pos == It->second.end())
        return false;
    It->second.erase(Pos);
    return true;
}

IVAQPropertyIntern* TPropertyIOOrder::GetByOrder(uint32_t Group, uint32_t Index) {
    if (FLast == FGroups.end() || FLast->first != Group)
        FLast = FGroups.try_emplace(Group).first;
    return Index < FLast->second.size() ? FLast->second[Index] : nullptr;
}

void TPropertyIOOrder::Resort(uint32_t Group) {
    if (FHold.load() > 0)
        return;
    auto It = FGroups.find(Group);
    if (It != FGroups.end())
        SortGroup(It->second);
}

void TPropertyIOOrder::SortAll() {
    if (FHold.load() > 0)
        return;
    for (auto& Entry : FGroups)
        SortGroup(Entry.second);
}

void TPropertyIOOrder::SortGroup(TGroup& Group) {
    if (FHold.load() > 0 || Group.size() < 2)
        return;
    // Stable, so that properties of equal order number keep the order of their addition.
    std::stable_sort(Group.begin(), Group.end(),
                     [](IVAQPropertyIntern* A, IVAQPropertyIntern* B) { return A->GetOrder() < B->GetOrder(); });
}

void TPropertyIOOrder::ReleaseSorting() {
    if (FHold.fetch_sub(1) == 1)
        SortAll();
}

// ---- order lookups of the manager ----

IVAQPropertyIntern* TVAQPropertyManager::GetDynaPropByOrderIntern(uint32_t Index, uint16_t Group) {
    return MakeIOOrder().GetByOrder(Group, Index);
}

IVAQPropertyIntern* TVAQPropertyManager::GetDynaPropByOrderIntern(uint32_t Index, std::u16string_view Group) {
    return GetDynaPropByOrderIntern(Index, GetDynaPropGroup(Group));
}

TVAQPropertyRef TVAQPropertyManager::GetDynaPropByOrder(uint32_t Index, std::u16string_view Group) {
    return TVAQPropertyRef(GetDynaPropByOrderIntern(Index, Group));
}

TVAQPropertyRef TVAQPropertyManager::GetDynaPropByOrder(uint32_t Index, uint16_t Group) {
    return TVAQPropertyRef(GetDynaPropByOrderIntern(Index, Group));
}

void TVAQPropertyManager::OrderChangedIntern(IVAQPropertyIntern* Property) {
    if (TPropertyIOOrder* Order = IOOrder(); Order != nullptr && Property != nullptr)
        Order->Resort(Property->GetGroupID());
}

void TVAQPropertyManager::OrderChanged(const TVAQPropertyRef& Ref) {
    OrderChangedIntern(Ref.Get());
}

// ---- streaming ----

namespace {

// A property with its sort key: order number above, list position below, so that the sort is
// total and properties of equal order number keep their list order.
struct TOrderedEntry {
    uint64_t Key;
    IVAQPropertyIntern* Property;
};

} // namespace

int16_t IPropertyIOFilter::DoIODeclaredProperty(IVAQPropertyManager*, const TVAQPropertyInfoTypesEx&) {
    throw Platform::Exception(u"IPropertyIOFilter: the filter does not stream declared properties");
}

int32_t TVAQPropertyManager::IOProperties(TBlockFilter* Filter, int32_t Group, bool Ordered) {
    // Properties stream through the filter's own property path (the filter base's), the one way a
    // property's storage, width and conversion reach a stream or a pass.
    IPropertyIOFilter* PropertyFilter = Filter != nullptr ? Filter->GetPropertyIO() : nullptr;
    if (PropertyFilter == nullptr)
        throw Platform::Exception(u"TVAQPropertyManager::IOProperties: the block filter does not stream properties");
    auto Stream = [PropertyFilter](IVAQPropertyIntern* Property) -> int16_t {
        return PropertyFilter->DoIOProperty(Property);
    };

    // Declared properties not made yet are streamed from their descriptions, in declaration order
    // (their order numbers), by a filter that needs no property objects; for any other, reading
    // the list makes them.
    size_t First = 0;
    if (const TDeclaredProperties* Declared = FProperties.Declared();
        Declared != nullptr && PropertyFilter->TakesDeclaredProperties()) {
        const bool InGroup = !Ordered || Group < 0 || static_cast<uint32_t>(Group) == Declared->Group;
        for (; InGroup && First < Declared->Count; ++First) {
            const int16_t Result = PropertyFilter->DoIODeclaredProperty(this, *Declared->Infos[First]);
            if (Result != bfrOK)
                return Result;
        }
        // A streamed value may have added to the list; the ordered pass takes the list as it was.
        if (Ordered)
            return bfrOK;
        First = Declared->Count;
    }

    if (!Ordered) {
        int16_t Result = bfrOK;
        // By position, since a streamed value may add to the list.
        for (size_t Index = First; Index < FProperties.size(); ++Index) {
            Result = Stream(FProperties[Index]);
            if (Result != bfrOK)
                break;
        }
        return Result;
    }

    // The pass uses stack space for the usual object and takes the heap only for a larger one.
    constexpr size_t InPlace = 128;
    TOrderedEntry Local[InPlace];
    std::vector<TOrderedEntry> Large;
    TOrderedEntry* Entries = Local;
    size_t Count = 0;
    const size_t Listed = FProperties.size();
    if (Listed > InPlace) {
        Large.resize(Listed);
        Entries = Large.data();
    }
    for (size_t Index = 0; Index < Listed; ++Index) {
        IVAQPropertyIntern* Property = FProperties[Index];
        if (Group >= 0 && static_cast<uint32_t>(Property->GetGroupID()) != static_cast<uint32_t>(Group))
            continue;
        Entries[Count++] = {(uint64_t(Property->GetOrder()) << 32) | Index, Property};
    }
    if (Count > 1)
        std::sort(Entries, Entries + Count,
                  [](const TOrderedEntry& A, const TOrderedEntry& B) { return A.Key < B.Key; });
    for (size_t Index = 0; Index < Count; ++Index) {
        const int16_t Result = Stream(Entries[Index].Property);
        if (Result != bfrOK)
            return Result;
    }
    return bfrOK;
}

} // namespace Bo_ns
