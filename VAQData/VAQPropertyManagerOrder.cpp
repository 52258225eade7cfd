// Property order and streaming: the per-group order TPropertyIOOrder, GetDynaPropByOrder and the streaming of a manager's properties through a block filter.
#include "VAQData/VAQPropertyManager.h"

#include "VAQData/BlockFilterIntf.h"
#include "VAQData/BlockObject.h"
#include "VAQData/BlockValue.h"

#include <algorithm>
#include <vector>

namespace Bo_ns {

// ---- TPropertyIOOrder ----

TPropertyIOOrder::TPropertyIOOrder(const std::deque<IVAQPropertyIntern*>& Properties) : FLast(FGroups.end()) {
    HoldSorting();
    for (IVAQPropertyIntern* Property : Properties) AddProperty(Property);
    ReleaseSorting();
}

bool TPropertyIOOrder::AddProperty(IVAQPropertyIntern* Property) {
    if (Property == nullptr) return false;
    TGroup& Group = FGroups[Property->GetGroupID()];
    Group.push_back(Property);
    SortGroup(Group);
    return true;
}

bool TPropertyIOOrder::RemoveProperty(IVAQPropertyIntern* Property) {
    if (Property == nullptr) return false;
    auto It = FGroups.find(Property->GetGroupID());
    if (It == FGroups.end()) return false;
    auto Pos = std::find(It->second.begin(), It->second.end(), Property);
    if (Pos == It->second.end()) return false;
    It->second.erase(Pos);
    return true;
}

IVAQPropertyIntern* TPropertyIOOrder::GetByOrder(uint32_t Group, uint32_t Index) {
    if (FLast == FGroups.end() || FLast->first != Group) FLast = FGroups.try_emplace(Group).first;
    return Index < FLast->second.size() ? FLast->second[Index] : nullptr;
}

void TPropertyIOOrder::Resort(uint32_t Group) {
    if (FHold.load() > 0) return;
    auto It = FGroups.find(Group);
    if (It != FGroups.end()) SortGroup(It->second);
}

void TPropertyIOOrder::SortAll() {
    if (FHold.load() > 0) return;
    for (auto& Entry : FGroups) SortGroup(Entry.second);
}

void TPropertyIOOrder::SortGroup(TGroup& Group) {
    if (FHold.load() > 0 || Group.size() < 2) return;
    // Stable, so that properties of equal order number keep the order of their addition.
    std::stable_sort(Group.begin(), Group.end(), [](IVAQPropertyIntern* A, IVAQPropertyIntern* B) {
        return A->GetOrder() < B->GetOrder();
    });
}

void TPropertyIOOrder::ReleaseSorting() {
    if (FHold.fetch_sub(1) == 1) SortAll();
}

// ---- order lookups of the manager ----

IVAQPropertyIntern* TVAQPropertyManager::GetDynaPropByOrderIntern(uint32_t Index, uint16_t Group) {
    if (!FIOOrder) FIOOrder = std::make_unique<TPropertyIOOrder>(FProperties);
    return FIOOrder->GetByOrder(Group, Index);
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
    if (FIOOrder && Property != nullptr) FIOOrder->Resort(Property->GetGroupID());
}

void TVAQPropertyManager::OrderChanged(const TVAQPropertyRef& Ref) { OrderChangedIntern(Ref.Get()); }

// ---- streaming ----

bool TStreamedPlaces::Insert(const void* Place) {
    if (std::find(FInPlace, FInPlace + FCount, Place) != FInPlace + FCount) return false;
    if (FMore && std::find(FMore->begin(), FMore->end(), Place) != FMore->end()) return false;
    if (FCount < InPlace) {
        FInPlace[FCount++] = Place;
    } else {
        if (!FMore) FMore = std::make_unique<std::deque<const void*>>();
        FMore->push_back(Place);
    }
    return true;
}

namespace {

// Replaces the held number by what the filter read, keeping the value's flags.
void PutNumber(TVAQPropertyData& Held, const TVAQPropertyData& Number) {
    const uint16_t Flags = Held.GetFlags();
    Held.Assign(Number);
    Held.SetFlags(Flags, true);
}

template <class T>
int16_t StreamNumber(TBlockFilter* Filter, bool Writing, const char16_t* Name, TVAQPropertyData& Held, T Value) {
    const int16_t Result = Filter->DoIO(Name, Value);
    if (!Writing) PutNumber(Held, TVAQPropertyData(Value));
    return Result;
}

// A value object goes as a value when it is one, else as a named block (with its own id when
// the storage part refers to it, so that reading checks the block's id).
int16_t StreamObject(TBlockFilter* Filter, const char16_t* Name, IVAQClass* Object, IBlockValue* Value, bool OwnID,
                     TStreamedPlaces* Places) {
    if (Value == nullptr && Object != nullptr) Value = dynamic_cast<IBlockValue*>(Object);
    if (Value != nullptr) {
        if (Places && !Places->Insert(Value)) return bfrOK;
        return Filter->DoIO(Name, *Value, Value);
    }
    IBlockObject* Block = Object ? dynamic_cast<IBlockObject*>(Object) : nullptr;
    if (Block == nullptr || (Places && !Places->Insert(Block))) return bfrOK;
    return Filter->DoIONamedBO(Name, Block, OwnID ? static_cast<int32_t>(Block->GetID()) : 0);
}

int16_t StreamHeld(TBlockFilter* Filter, bool Writing, const char16_t* Name, TVAQPropertyData& Held,
                   TStreamedPlaces* Places) {
    const uint16_t Kind = Held.GetKind();
    if (Kind == pdkObject) return StreamObject(Filter, Name, Held.AsObject(), nullptr, false, Places);
    // A number held by the property is its own place: no other property reaches it.
    switch (Kind) {
    case pdkInt16: return StreamNumber(Filter, Writing, Name, Held, Held.AsInt16());
    case pdkInt32: return StreamNumber(Filter, Writing, Name, Held, Held.AsInt32());
    case pdkInt8: return StreamNumber(Filter, Writing, Name, Held, Held.AsInt8());
    case pdkUInt8: return StreamNumber(Filter, Writing, Name, Held, Held.AsUInt8());
    case pdkUInt16: return StreamNumber(Filter, Writing, Name, Held, Held.AsUInt16());
    case pdkUInt32: return StreamNumber(Filter, Writing, Name, Held, Held.AsUInt32());
    case pdkFloat:
    case pdkDouble: {
        double Number = Held.AsDouble();
        const int16_t Result = Filter->DoIO(Name, Number);
        if (!Writing)
            PutNumber(Held, Kind == pdkFloat ? TVAQPropertyData(static_cast<float>(Number)) : TVAQPropertyData(Number));
        return Result;
    }
    default: return bfrOK; // Booleans, texts and pointers held by a property are not streamed.
    }
}

template <class T>
int16_t StreamMember(TBlockFilter* Filter, const char16_t* Name, void* Member, TStreamedPlaces* Places) {
    if (Member == nullptr || (Places && !Places->Insert(Member))) return bfrOK;
    return Filter->DoIO(Name, *static_cast<T*>(Member));
}

} // namespace

int16_t DoIOProperty(TBlockFilter* Filter, IVAQPropertyIntern* Property, TStreamedPlaces* Places) {
    const TVAQPropertyInfoTypesEx& Info = Property->GetDescription();
    const tstor* Storage = Info.GetStorage();
    if (Storage == nullptr) return bfrOK;
    const char16_t* Name = Info.GetName().c_str();
    const int32_t State = Filter->GetState();
    int16_t Result = bfrOK;
    switch (Storage->GetKind()) {
    case tskHeld: Result = StreamHeld(Filter, State == bfsWriting, Name, Property->GetHeldValue(), Places); break;
    case tskBits8:
        Result = StreamMember<uint8_t>(Filter, Name, Storage->GetAddress(), Places);
        Property->Update();
        break;
    case tskBits16:
        Result = StreamMember<uint16_t>(Filter, Name, Storage->GetAddress(), Places);
        Property->Update();
        break;
    case tskBits32:
        Result = StreamMember<uint32_t>(Filter, Name, Storage->GetAddress(), Places);
        Property->Update();
        break;
    case tskObject:
        Result = StreamObject(Filter, Name, Storage->GetObject(), Storage->GetBlockValue(), true, Places);
        break;
    case tskCache: Property->Update(); break;
    default: break; // element storages belong to the vector that holds them
    }
    if (State == bfsReading && (Result == bfrOK || Result == bfrBlockEnd)) {
        const tacc* Access = Info.GetAccess();
        const TVAQPropEvent After = Access ? Access->GetAfterChange() : TVAQPropEvent{};
        if (After) After.Function(After.Object, Property, TVAQPropertyData(), Property->GetHeldValue(), 8);
    }
    return Result;
}

namespace {

// A property with its sort key: order number above, list position below, so that the sort is
// total and properties of equal order number keep their list order.
struct TOrderedEntry {
    uint64_t Key;
    IVAQPropertyIntern* Property;
};

} // namespace

int32_t TVAQPropertyManager::IOProperties(TBlockFilter* Filter, int32_t Group, bool Ordered) {
    auto* PropertyFilter = dynamic_cast<IPropertyIOFilter*>(Filter);
    TStreamedPlaces Places;
    auto Stream = [&](IVAQPropertyIntern* Property) -> int16_t {
        return PropertyFilter ? PropertyFilter->DoIOProperty(Property) : DoIOProperty(Filter, Property, &Places);
    };

    if (!Ordered) {
        int16_t Result = bfrOK;
        // By position, since a streamed value may add to the list.
        for (size_t Index = 0; Index < FProperties.size(); ++Index) {
            Result = Stream(FProperties[Index]);
            if (Result != bfrOK) break;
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
        if (Group >= 0 && static_cast<uint32_t>(Property->GetGroupID()) != static_cast<uint32_t>(Group)) continue;
        Entries[Count++] = {(uint64_t(Property->GetOrder()) << 32) | Index, Property};
    }
    if (Count > 1)
        std::sort(Entries, Entries + Count, [](const TOrderedEntry& A, const TOrderedEntry& B) { return A.Key < B.Key; });
    for (size_t Index = 0; Index < Count; ++Index) {
        const int16_t Result = Stream(Entries[Index].Property);
        if (Result != bfrOK) return Result;
    }
    return bfrOK;
}

} // namespace Bo_ns
