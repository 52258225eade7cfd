// The property manager: construction, lookup by name, groups, adding, inserting and deleting properties, and values by
// name.
#include "VAQData/Properties/VAQPropertyManager.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Bo_ns {

using Vaqutil_ns::TBAutoLock;

namespace {

// From this many properties on, lookups by name go through the name index.
constexpr size_t NameIndexThreshold = 16;

// The upper-case form of a name character by the platform's fixed casing table, with the ASCII
// letters (nearly every property name) done in place.
inline char16_t FoldChar(char16_t Ch) noexcept {
    if (Ch < 0x80)
        return Ch >= u'a' && Ch <= u'z' ? char16_t(Ch - 0x20) : Ch;
    return Platform::ToUpperChar(Ch);
}

// Names are equal without regard to case (the same result as Platform::SameTextInvariant).
inline bool SameName(std::u16string_view A, std::u16string_view B) noexcept {
    if (A.size() != B.size())
        return false;
    for (size_t Index = 0; Index < A.size(); ++Index)
        if (A[Index] != B[Index] && FoldChar(A[Index]) != FoldChar(B[Index]))
            return false;
    return true;
}

struct TNameHash {
    size_t operator()(std::u16string_view Name) const noexcept {
        uint64_t Hash = 14695981039346656037ull;
        for (char16_t Ch : Name) {
            Hash ^= FoldChar(Ch);
            Hash *= 1099511628211ull;
        }
        return static_cast<size_t>(Hash);
    }
};

UnicodeString TypeNameOf(const std::type_info& Type) {
    int Status = 0;
    char* Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    UnicodeString Name = Platform::Cp1252ToUtf16(Status == 0 && Demangled ? Demangled : Type.name());
    std::free(Demangled);
    return Name;
}

// Keeps the group order from sorting while many properties are added.
class THoldSorting {
public:
    explicit THoldSorting(TPropertyIOOrder* Order) : FOrder(Order) {
        if (FOrder)
            FOrder->HoldSorting();
    }
    ~THoldSorting() {
        if (FOrder)
            FOrder->ReleaseSorting();
    }
    THoldSorting(const THoldSorting&) = delete;
    THoldSorting& operator=(const THoldSorting&) = delete;

private:
    TPropertyIOOrder* FOrder;
};

} // namespace

// The listed properties by name: for each name the first listed property that has it. One block of slots (open
// addressing, probed in turn) that holds each slot's name hash beside its property, so that a lookup of a name the
// manager lacks mostly reads one slot and compares no text.
class TPropertyNameIndex {
public:
    TPropertyNameIndex() = default;
    TPropertyNameIndex(TPropertyNameIndex&&) noexcept = default;
    TPropertyNameIndex& operator=(TPropertyNameIndex&&) noexcept = default;

    // A property listed after the properties already indexed; a name indexed already keeps its first property.
    void Add(IVAQPropertyIntern* Property) {
        const std::u16string_view Name = Property->GetDescription().GetName();
        const size_t Hash = TNameHash()(Name);
        if (FindSlot(Name, Hash) != nullptr)
            return;
        if ((FCount + 1) * 4 > Capacity() * 3)
            Grow();
        Place(Hash, Property);
        ++FCount;
    }
    // A property taken out of List (which no longer lists it): its name answers the next listed property that has
    // it, or none.
    void Remove(IVAQPropertyIntern* Property, const TPropertyList& List) {
        const std::u16string_view Name = Property->GetDescription().GetName();
        TSlot* Slot = FindSlot(Name, TNameHash()(Name));
        if (Slot == nullptr || Slot->Property != Property)
            return;
        for (IVAQPropertyIntern* Listed : List)
            if (SameName(Listed->GetDescription().GetName(), Name)) {
                Slot->Property = Listed;
                return;
            }
        Erase(Slot);
        --FCount;
    }
    IVAQPropertyIntern* Find(std::u16string_view Name) const {
        const TSlot* Slot = FindSlot(Name, TNameHash()(Name));
        return Slot != nullptr ? Slot->Property : nullptr;
    }

private:
    struct TSlot {
        size_t Hash = 0;
        IVAQPropertyIntern* Property = nullptr; // null: free
    };
    size_t Capacity() const noexcept { return FMask + 1; }
    TSlot* FindSlot(std::u16string_view Name, size_t Hash) const {
        if (!FSlots)
            return nullptr;
        for (size_t At = Hash & FMask;; At = (At + 1) & FMask) {
            TSlot& Slot = FSlots[At];
            if (Slot.Property == nullptr)
                return nullptr;
            if (Slot.Hash == Hash && SameName(Slot.Property->GetDescription().GetName(), Name))
                return &Slot;
        }
    }
    void Place(size_t Hash, IVAQPropertyIntern* Property) noexcept {
        size_t At = Hash & FMask;
        while (FSlots[At].Property != nullptr)
            At = (At + 1) & FMask;
        FSlots[At] = TSlot{Hash, Property};
    }
    void Grow() {
        const size_t Slots = FSlots ? Capacity() * 2 : 32;
        std::unique_ptr<TSlot[]> Old = std::exchange(FSlots, std::make_unique<TSlot[]>(Slots));
        const size_t OldSlots = Old ? Capacity() : 0;
        FMask = Slots - 1;
        for (size_t At = 0; At < OldSlots; ++At)
            if (Old[At].Property != nullptr)
                Place(Old[At].Hash, Old[At].Property);
    }
    // Frees the slot and moves back the slots after it that would no longer be reached past the gap.
    void Erase(TSlot* Slot) noexcept {
        size_t Gap = static_cast<size_t>(Slot - FSlots.get());
        for (size_t At = (Gap + 1) & FMask; FSlots[At].Property != nullptr; At = (At + 1) & FMask) {
            const size_t Home = FSlots[At].Hash & FMask;
            // The slot stays where it is when its home lies after the gap, up to the slot itself (cyclically).
            if (((At - Home) & FMask) < ((At - Gap) & FMask))
                continue;
            FSlots[Gap] = FSlots[At];
            Gap = At;
        }
        FSlots[Gap] = TSlot{};
    }

    std::unique_ptr<TSlot[]> FSlots;
    size_t FMask = 0;
    size_t FCount = 0;
};

// The named groups are registered under the manager's lock; the order is made and the name index
// built inside the manager's operations, as before they were kept together.
struct TVAQPropertyManager::TExtras {
    std::unique_ptr<std::map<UnicodeString, uint16_t, std::less<>>> Groups;
    std::unique_ptr<TPropertyIOOrder> IOOrder;
    // Built once the list grows past a few properties, so that a lookup by name does not walk
    // the whole list of an object with many; held in place, as most managers with extras have it.
    std::optional<TPropertyNameIndex> NameIndex;
};

TVAQPropertyManager::TExtras& TVAQPropertyManager::Extras() {
    if (!FExtras)
        FExtras = std::make_unique<TExtras>();
    return *FExtras;
}

std::map<UnicodeString, uint16_t, std::less<>>* TVAQPropertyManager::Groups() const noexcept {
    return FExtras ? FExtras->Groups.get() : nullptr;
}

TPropertyIOOrder* TVAQPropertyManager::IOOrder() const noexcept {
    return FExtras ? FExtras->IOOrder.get() : nullptr;
}

TPropertyIOOrder& TVAQPropertyManager::MakeIOOrder() {
    auto& Order = Extras().IOOrder;
    if (!Order)
        Order = std::make_unique<TPropertyIOOrder>(FProperties);
    return *Order;
}

TPropertyNameIndex* TVAQPropertyManager::NameIndex() const noexcept {
    return FExtras && FExtras->NameIndex ? &*FExtras->NameIndex : nullptr;
}

// ---- the property list ----

void TPropertyList::Grow(size_t Count) {
    size_t Capacity = std::max<size_t>({Count, capacity() * 2, 2});
    if (Capacity > CapacityMask)
        throw std::length_error("TPropertyList: too many properties");
    auto Data = std::make_unique<value_type[]>(Capacity);
    for (size_t Index = 0; Index < FSize; ++Index)
        Data[Index] = (*this)[Index];
    FreeData();
    FWord = reinterpret_cast<uintptr_t>(Data.release());
    FCapacity = static_cast<uint32_t>(Capacity);
}

void TPropertyList::FreeData() noexcept {
    if (FCapacity & Lent) {
        const uintptr_t Word = std::atomic_ref<uintptr_t>(FWord).load(std::memory_order_acquire);
        if ((Word & DeclaredBit) == 0)
            reinterpret_cast<TPropertyBlock*>(Word)->Release();
    } else if (FCapacity != InPlace) {
        delete[] reinterpret_cast<value_type*>(FWord);
    }
    FWord = 0;
    FCapacity = InPlace;
}

void TPropertyList::push_back(value_type Property) {
    // The block's next slot is named by the size alone.
    if ((FCapacity & Lent) != 0 && FSize < capacity() && Property == (*this)[FSize]) {
        ++FSize;
        return;
    }
    if ((FCapacity & Lent) != 0 || FSize == capacity())
        Grow(FSize + 1);
    if (FCapacity == InPlace)
        FWord = reinterpret_cast<uintptr_t>(Property);
    else
        reinterpret_cast<value_type*>(FWord)[FSize] = Property;
    ++FSize;
}

bool TPropertyList::Borrow(TPropertyBlock* Block) noexcept {
    if (FSize != 0 || FCapacity != InPlace || Block == nullptr)
        return false;
    Block->AddRef();
    FWord = reinterpret_cast<uintptr_t>(Block);
    FCapacity = static_cast<uint32_t>(Block->SlotCount()) | Lent;
    return true;
}

bool TPropertyList::Defer(const TDeclaredProperties* Declared) noexcept {
    if (FSize != 0 || FCapacity != InPlace || Declared == nullptr || Declared->Count == 0)
        return false;
    FWord = reinterpret_cast<uintptr_t>(Declared) | DeclaredBit;
    FCapacity = uint32_t{Declared->Count} | Lent;
    FSize = Declared->Count;
    return true;
}

bool TPropertyList::DropDeclared() noexcept {
    if (Declared() == nullptr)
        return false;
    FWord = 0;
    FCapacity = InPlace;
    FSize = 0;
    return true;
}

uintptr_t TPropertyList::MakeDeclared(uintptr_t Word) const {
    const auto* Declared = reinterpret_cast<const TDeclaredProperties*>(Word & ~DeclaredBit);
    TPropertyBlock* Block = TPropertyBlock::MakeDeclared(TVAQPropertyManager::OwnerOfList(this), Declared->Infos,
                                                         Declared->Count, Declared->Group);
    // The maker's reference becomes the list's, as a borrowed block's.
    uintptr_t Expected = Word;
    if (std::atomic_ref<uintptr_t>(FWord).compare_exchange_strong(Expected, reinterpret_cast<uintptr_t>(Block),
                                                                  std::memory_order_acq_rel, std::memory_order_acquire))
        return reinterpret_cast<uintptr_t>(Block);
    // Another reader came first: its properties are the object's.
    Block->Discard(Declared->Count);
    return Expected;
}

TPropertyList::iterator TPropertyList::erase(iterator Pos) {
    const size_t Index = Pos.Index();
    if (FCapacity & Lent) {
        // The first or last element goes without a copy (a manager removes its properties from
        // the front when it ends).
        if (Index == 0) {
            FCapacity += uint32_t{1} << LentFirstShift;
            --FSize;
            return {this, 0};
        }
        if (Index + 1 == FSize) {
            --FSize;
            return {this, Index};
        }
        Grow(FSize);
    }
    if (FCapacity == InPlace) {
        FWord = 0;
    } else {
        value_type* Data = reinterpret_cast<value_type*>(FWord);
        std::copy(Data + Index + 1, Data + FSize, Data + Index);
    }
    --FSize;
    return {this, Index};
}

TVAQPropertyManager* TVAQPropertyManager::OwnerOfList(const TPropertyList* List) noexcept {
    // The list is a member of its manager only; the manager has no virtual base, so the member
    // lies at one offset in every manager.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t Offset = offsetof(TVAQPropertyManager, FProperties);
#pragma GCC diagnostic pop
    return reinterpret_cast<TVAQPropertyManager*>(const_cast<char*>(reinterpret_cast<const char*>(List) - Offset));
}

// ---- construction ----

TVAQPropertyManager::TVAQPropertyManager(IBlockObject* Start) {
    FParent = TVAQPropertyManager::FindParentManager(Start);
}

TVAQPropertyManager::~TVAQPropertyManager() {
    if (FExtras)
        FExtras->IOOrder.reset();
    RemoveAllProperties();
    FExtras.reset();
}

void TVAQPropertyManager::RemoveAllProperties() {
    if (FExtras)
        FExtras->NameIndex.reset();
    // Properties declared and never made end with nothing to end.
    FProperties.DropDeclared();
    while (!FProperties.empty()) {
        IVAQPropertyIntern* Property = FProperties.front();
        RemovePropertyIntern(Property);
        if (Property->GetOwnerIntern() == this)
            Property->Destroy();
    }
    FPropertiesHash = 0;
}

TVAQPropertyManager* TVAQPropertyManager::FindParentManager(IBlockObject* Start) {
    // Asked by every object that is made, mostly of the same few kinds of ancestors.
    for (IBlockObject* Object = Start; Object != nullptr; Object = Object->GetParent())
        if (auto* Manager = MemoCast<TVAQPropertyManager>(Object))
            return Manager;
    return nullptr;
}

IVAQPropertyManager* TVAQPropertyManager::GetParentManager() {
    return FParent;
}

UnicodeString TVAQPropertyManager::GetRefName() {
    if (FParent != nullptr) {
        if (auto* Object = dynamic_cast<IBlockObject*>(FParent))
            return Object->GetClassName();
        return TypeNameOf(typeid(*FParent));
    }
    return TypeNameOf(typeid(*this));
}

// ---- lookup ----

IVAQPropertyIntern* TVAQPropertyManager::FindListed(std::u16string_view Name) const {
    if (const TPropertyNameIndex* Index = NameIndex())
        return Index->Find(Name);
    for (IVAQPropertyIntern* Property : FProperties)
        if (SameName(Property->GetDescription().GetName(), Name))
            return Property;
    return nullptr;
}

IVAQPropertyIntern* TVAQPropertyManager::FindPropertyIntern(std::u16string_view Name, bool Inherit) {
    IVAQPropertyIntern* Found = nullptr;
    const size_t Dot = Name.find(u'.');
    if (Dot == std::u16string_view::npos) {
        Found = FindListed(Name);
    } else {
        // One component per manager: the rest of the path is the business of the manager of the
        // object that the first component holds.
        TVAQPropertyData Value;
        if (GetPropData(Name.substr(0, Dot), Value) && Value.GetKind() == pdkObject) {
            if (auto* Inner = dynamic_cast<IVAQPropertyManager*>(Value.AsObject()))
                Found = Inner->FindProperty(Name.substr(Dot + 1), Inherit).Get();
        }
    }
    if (Found == nullptr && Inherit && FParent != nullptr)
        Found = FParent->FindProperty(Name, Inherit).Get();
    return Found;
}

TVAQPropertyRef TVAQPropertyManager::FindProperty(std::u16string_view Name, bool Inherit, const char*) {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::FindProperty");
    return TVAQPropertyRef(FindPropertyIntern(Name, Inherit));
}

bool TVAQPropertyManager::HasProperty(std::u16string_view Name, bool Inherit) {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::HasProperty");
    return FindPropertyIntern(Name, Inherit) != nullptr;
}

// ---- values ----

bool TVAQPropertyManager::GetPropData(std::u16string_view Name, TVAQPropertyData& Value) {
    IVAQPropertyIntern* Property = FindPropertyIntern(Name, true);
    if (Property == nullptr)
        return false;
    Property->GetValue(Value);
    return true;
}

int32_t TVAQPropertyManager::SetPropDataIntern(std::u16string_view Name, const TVAQPropertyData& Value) {
    IVAQPropertyIntern* Property = FindPropertyIntern(Name, true);
    return Property ? Property->SetValue(Value) : prNoProperty;
}

int32_t TVAQPropertyManager::SetPropData(std::u16string_view Name, const TVAQPropertyData& Value) {
    return SetPropDataIntern(Name, Value);
}

TVAQPropertyData TVAQPropertyManager::ReadPropValue(std::u16string_view Name, bool FixedKind) {
    IVAQPropertyIntern* Property = FindPropertyIntern(Name, true);
    if (Property == nullptr)
        return TVAQPropertyData(int32_t(0x7FFFFFFF));
    TVAQPropertyData Value;
    Value.SetFlags(pdfFixedKind, FixedKind);
    Property->GetValue(Value);
    return Value;
}

int32_t TVAQPropertyManager::WritePropValue(std::u16string_view Name, const TVAQPropertyData& Value) {
    IVAQPropertyIntern* Property = FindPropertyIntern(Name, false);
    return Property ? Property->SetValue(Value) : prNoProperty;
}

int32_t IVAQPropertyManager::GetPropValue(const TVAQPropertyRef& Ref) {
    if (!Ref.IsValid())
        return 0x7FFFFFFF;
    TVAQPropertyData Value;
    Ref->GetValue(Value);
    return Value.AsInt32();
}

void TVAQPropertyManager::UpdateProperties() {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::UpdateProperties");
    UpdatePropertiesUnlocked();
}

// By position, since the list keeps its properties in one block that moves when it grows.
void TVAQPropertyManager::UpdatePropertiesUnlocked() {
    for (size_t Index = 0; Index < FProperties.size(); ++Index)
        FProperties[Index]->Update();
}

void TVAQPropertyManager::UpgradeData(IDataUpgradeInfo* Info) {
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::UpgradeData");
    // Only a type with an upgrade handler needs the property objects of a declaration not made yet.
    if (const TDeclaredProperties* Declared = FProperties.Declared())
        if (std::none_of(Declared->Infos, Declared->Infos + Declared->Count, [](const TVAQPropertyInfoTypesEx* Shared) {
                return Shared->GetType()->GetUpgradeHandler() != nullptr;
            }))
            return;
    for (size_t Index = 0; Index < FProperties.size(); ++Index)
        FProperties[Index]->UpgradeData(Info);
}

// ---- adding and removing ----

uint16_t TVAQPropertyManager::GroupOfName(std::u16string_view Group) {
    if (Group == FixedPropGroup)
        return AddDynaPropGroup(Group, pgFixed);
    return GetDynaPropGroup(Group);
}

IVAQPropertyIntern* TVAQPropertyManager::AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse) {
    if (Reuse) {
        if (IVAQPropertyIntern* Existing = FindPropertyIntern(Info.GetName(), false))
            return Existing->GetDescription() == Info ? Existing : nullptr;
    }
    // The description is taken over whole here; the caller's is left owning nothing, with its name.
    TVAQPropertyInfoTypesEx Taken(Info);
    TVAQMProperty* Property = TVAQMProperty::Make(this, std::move(Taken));
    try {
        InsertPropertyIntern(Group, Property);
    } catch (...) {
        Property->Destroy();
        throw;
    }
    return Property;
}

IVAQPropertyIntern* TVAQPropertyManager::AddDynaPropIntern(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) {
    const uint16_t Number = GroupOfName(Group);
    return Number == pgNone ? nullptr : AddDynaPropIntern(Info, Number, true);
}

TVAQPropertyRef TVAQPropertyManager::AddDynaProp(TVAQPropertyInfoTypesEx& Info, std::u16string_view Group) {
    return TVAQPropertyRef(AddDynaPropIntern(Info, Group));
}

TVAQPropertyRef TVAQPropertyManager::AddDynaProp(TVAQPropertyInfoTypesEx& Info, uint16_t Group, bool Reuse) {
    return TVAQPropertyRef(AddDynaPropIntern(Info, Group, Reuse));
}

void TVAQPropertyManager::AddProperties(TVAQPropertyInfoTypesEx* Infos, size_t Count, std::u16string_view Group) {
    const uint16_t Number = GroupOfName(Group);
    if (Number == pgNone)
        return;
    // Member storages are kept relative to this manager: the descriptions of every object of the
    // class are then equal and share one copy.
    for (size_t Index = 0; Index < Count; ++Index)
        Infos[Index].ShareStorageRelativeTo(static_cast<const IVAQPropertyManager*>(this));
    DeclareProperties(Count, Number, [Infos](size_t Index) -> TVAQPropertyInfoTypesEx& { return Infos[Index]; });
}

void TVAQPropertyManager::AddSharedProperties(const TVAQPropertyInfoTypesEx* const* Shared, size_t Count,
                                              std::u16string_view Group) {
    for (size_t Index = 0; Index < Count; ++Index)
        if (Shared[Index] == nullptr || !Shared[Index]->IsSharedCopy())
            throw Platform::Exception(u"TVAQPropertyManager: a declaration given as shared is not a shared copy");
    const uint16_t Number = GroupOfName(Group);
    if (Number == pgNone)
        return;
    // A shared copy is never changed on the way: it owns no part to make relative, and a property
    // made from it refers to it as it is instead of taking it over.
    DeclareProperties(Count, Number, [Shared](size_t Index) -> TVAQPropertyInfoTypesEx& {
        return const_cast<TVAQPropertyInfoTypesEx&>(*Shared[Index]);
    });
}

namespace {

// The declarations listed before their properties are made, one record for each sequence of
// shared copies and group; never freed, as the shared copies are not.
class TDeclarationTable {
public:
    const TDeclaredProperties* Find(const TVAQPropertyInfoTypesEx* const* Shared, size_t Count, uint16_t Group) {
        // Objects of one class are made one after another: the thread's last answer usually fits.
        thread_local const TDeclaredProperties* Last = nullptr;
        if (Last != nullptr && Last->Group == Group && Last->Count == Count &&
            std::equal(Shared, Shared + Count, Last->Infos))
            return Last;
        std::lock_guard Guard(FLock);
        // The map's nodes stay where they are, so a record may name its key's descriptions.
        auto [Found, Made] = FRecords.try_emplace({Group, std::vector(Shared, Shared + Count)});
        if (Made)
            Found->second = {Group, static_cast<uint16_t>(Count), Found->first.second.data()};
        Last = &Found->second;
        return Last;
    }

private:
    std::mutex FLock;
    std::map<std::pair<uint16_t, std::vector<const TVAQPropertyInfoTypesEx*>>, TDeclaredProperties> FRecords;
};

TDeclarationTable& Declarations() {
    static auto* Table = new TDeclarationTable; // outlives every object that refers to its records
    return *Table;
}

// A property whose object need not exist for its value to be read, written or streamed: the value
// is an object kept in a member of the declaring object, and no change event asks for the
// property itself.
bool KeepsNothingOfItsOwn(const TVAQPropertyInfoTypesEx& Info) {
    const tstor* Storage = Info.GetStorage();
    const ttyp* Type = Info.GetType();
    const tacc* Access = Info.GetAccess();
    return Storage != nullptr && Storage->GetKind() == tskObject && Storage->IsRelative() && Type != nullptr &&
           Type->GetKind() == dtkObject && (Access == nullptr || !Access->GetAfterChange()) &&
           Info.GetName().find(u'.') == std::u16string::npos;
}

// Declarations of more properties are made at once: they are rare among objects made by the thousand.
constexpr size_t MaxDeferred = 4;

} // namespace

template <class TInfoAt>
bool TVAQPropertyManager::DeferDeclaration(size_t Count, uint16_t Number, TInfoAt& InfoAt) {
    if (Count == 0 || Count > MaxDeferred || !FProperties.empty() || IOOrder() != nullptr || NameIndex() != nullptr)
        return false;
    const TVAQPropertyInfoTypesEx* Shared[MaxDeferred];
    for (size_t Index = 0; Index < Count; ++Index) {
        TVAQPropertyInfoTypesEx& Info = InfoAt(Index);
        if (!KeepsNothingOfItsOwn(Info))
            return false;
        TVAQPropertyBase::CheckDescription(Info);
        Shared[Index] = TVAQPropertyInfoTypesEx::Share(Info);
        if (Shared[Index] == nullptr)
            return false;
        // A repeated name adds nothing when declared at once; keep that rule in one place.
        for (size_t Before = 0; Before < Index; ++Before)
            if (SameName(Shared[Before]->GetName(), Shared[Index]->GetName()))
                return false;
    }
    FProperties.Defer(Declarations().Find(Shared, Count, Number));
    FPropertiesHash = 0;
    return true;
}

template <class TInfoAt>
void TVAQPropertyManager::DeclareProperties(size_t Count, uint16_t Number, TInfoAt&& InfoAt) {
    if (DeferDeclaration(Count, Number, InfoAt))
        return;
    THoldSorting Hold(IOOrder());
    // The properties of one declaration share one heap block; the block lives on until the last
    // of them is destroyed.
    size_t Own = 0;
    for (size_t Index = 0; Index < Count; ++Index)
        if (!InfoAt(Index).IsShareable())
            ++Own;
    struct TBlockHold {
        TPropertyBlock* Block;
        ~TBlockHold() {
            if (Block != nullptr)
                Block->Release();
        }
    } Block{Count > 1 && Count <= TPropertyBlock::MaxCount ? TPropertyBlock::Make(Count, Own) : nullptr};
    // The first declaration of an object lists its properties as the block's slots.
    FProperties.Borrow(Block.Block);
    FProperties.reserve(FProperties.size() + Count);
    // A constructor declares its properties on a manager that has none yet: then the list holds
    // only the properties made here, and a name is looked up among the names given so far,
    // without a call per listed property.
    constexpr size_t Local = 32;
    const UnicodeString* Given[Local];
    IVAQPropertyIntern* Made[Local];
    size_t MadeCount = 0;
    const bool FromEmpty = FProperties.empty() && NameIndex() == nullptr && Count <= Local;
    const auto FindGiven = [&](const UnicodeString& Name) -> IVAQPropertyIntern* {
        for (size_t Before = 0; Before < MadeCount; ++Before)
            if (Given[Before] == &Name || SameName(*Given[Before], Name))
                return Made[Before];
        return nullptr;
    };
    const auto Remember = [&](IVAQPropertyIntern* Property) {
        if (!FromEmpty)
            return;
        Given[MadeCount] = &Property->GetDescription().GetName();
        Made[MadeCount++] = Property;
    };
    for (size_t Index = 0; Index < Count; ++Index) {
        // A description whose name is taken by another kind of property adds nothing; a new
        // property takes the description whole, its name too (the array is spent afterwards).
        TVAQPropertyInfoTypesEx& Info = InfoAt(Index);
        const bool Plain = FromEmpty && Info.GetName().find(u'.') == std::u16string::npos;
        IVAQPropertyIntern* Property = Plain ? FindGiven(Info.GetName()) : FindPropertyIntern(Info.GetName(), false);
        if (Property != nullptr) {
            if (!(Property->GetDescription() == Info))
                continue;
        } else if (Block.Block != nullptr) {
            // A block without room for the description (the shared copies ran out) gives way to
            // a block of the property's own.
            Property = Block.Block->Emplace(this, std::move(Info));
            if (Property == nullptr)
                Property = TVAQMProperty::Make(this, std::move(Info));
            try {
                InsertPropertyIntern(Number, Property);
            } catch (...) {
                Property->Destroy();
                throw;
            }
            Remember(Property);
        } else {
            Property = TVAQMProperty::Make(this, std::move(Info));
            try {
                InsertPropertyIntern(Number, Property);
            } catch (...) {
                Property->Destroy();
                throw;
            }
            Remember(Property);
        }
        Property->SetOrder(static_cast<uint16_t>(Index));
    }
}

bool TVAQPropertyManager::InsertPropertyIntern(uint16_t Group, IVAQPropertyIntern* Property) {
    FPropertiesHash = 0;
    Property->SetGroupID(Group);
    AddPropertyIntern(Property);
    return true;
}

bool TVAQPropertyManager::InsertProperty(uint16_t Group, const TVAQPropertyRef& Ref) {
    if (!Ref.IsValid())
        return false;
    TBAutoLock Lock(&FLock, 1, "TVAQPropertyManager::InsertProperty");
    return InsertPropertyIntern(Group, Ref.Get());
}

bool TVAQPropertyManager::AddPropertyIntern(IVAQPropertyIntern* Property) {
    Property->AttachRef(this);
    FProperties.push_back(Property);
    if (TPropertyNameIndex* Index = NameIndex()) {
        Index->Add(Property);
    } else if (FProperties.size() >= NameIndexThreshold) {
        TPropertyNameIndex Built;
        for (IVAQPropertyIntern* Listed : FProperties)
            Built.Add(Listed);
        Extras().NameIndex.emplace(std::move(Built));
    }
    TPropertyIOOrder* Order = IOOrder();
    return Order != nullptr ? Order->AddProperty(Property) : false;
}

bool TVAQPropertyManager::RemoveProperty(IVAQPropertyIntern* Property) {
    if (std::find(FProperties.begin(), FProperties.end(), Property) == FProperties.end())
        return false;
    FPropertiesHash = 0;
    RemovePropertyIntern(Property);
    return true;
}

void TVAQPropertyManager::RemovePropertyIntern(IVAQPropertyIntern* Property) {
    if (TPropertyIOOrder* Order = IOOrder())
        Order->RemoveProperty(Property);
    Property->DetachRef(this);
    auto Pos = std::find(FProperties.begin(), FProperties.end(), Property);
    if (Pos != FProperties.end())
        FProperties.erase(Pos);
    if (TPropertyNameIndex* Index = NameIndex())
        Index->Remove(Property, FProperties);
}

bool TVAQPropertyManager::DeleteDynaPropIntern(IVAQPropertyIntern* Property) {
    if (!RemoveProperty(Property))
        return false;
    if (Property->GetOwnerIntern() == this)
        Property->Destroy();
    return true;
}

bool TVAQPropertyManager::DeleteDynaProp(TVAQPropertyRef& Ref) {
    IVAQPropertyIntern* Property = Ref.Get();
    if (Property == nullptr)
        return false;
    // Empty the reference first: the property may not outlive this call.
    Ref.Detach();
    return DeleteDynaPropIntern(Property);
}

bool TVAQPropertyManager::DeleteDynaProp(std::u16string_view Name) {
    TBAutoLock Lock(&FLock, 1, "TVAQPropertyManager::DeleteDynaProp");
    IVAQPropertyIntern* Property = FindPropertyIntern(Name, false);
    return Property ? DeleteDynaPropIntern(Property) : false;
}

void TVAQPropertyManager::TakeOverProperty(const TVAQPropertyRef& Ref, std::u16string_view Group) {
    IVAQPropertyIntern* Property = Ref.Get();
    if (Property == nullptr)
        return;
    auto* Owner = dynamic_cast<TVAQPropertyManager*>(Property->GetOwnerIntern());
    if (Owner == nullptr || Owner == this)
        return;
    const uint16_t Number = Owner->GetDynaPropGroup(Group);
    if (Owner->RemoveProperty(Property)) {
        InsertPropertyIntern(Number, Property);
        Property->SetOwner(this);
    }
}

// ---- groups ----

uint16_t TVAQPropertyManager::AddDynaPropGroup(std::u16string_view Group, uint16_t Number) {
    TBAutoLock Lock(&FLock, 1, "TVAQPropertyManager::AddDynaPropGroup");
    if (Group == FixedPropGroup) {
        FFixedGroup = Number;
        FHasFixedGroup = true;
        return Number;
    }
    auto& Map = Extras().Groups;
    if (!Map)
        Map = std::make_unique<std::map<UnicodeString, uint16_t, std::less<>>>();
    auto It = Map->find(Group);
    if (It == Map->end())
        Map->emplace(UnicodeString(Group), Number);
    else
        It->second = Number;
    return Number;
}

uint16_t TVAQPropertyManager::GetDynaPropGroup(std::u16string_view Group) {
    if (Group.empty())
        return pgNone;
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::GetDynaPropGroup");
    if (Group == FixedPropGroup)
        return FHasFixedGroup ? FFixedGroup : uint16_t(pgNone);
    const auto* Map = Groups();
    if (Map == nullptr)
        return pgNone;
    auto It = Map->find(Group);
    return It == Map->end() ? uint16_t(pgNone) : It->second;
}

bool TVAQPropertyManager::FindGroupNumber(std::u16string_view Group, uint16_t& Number) const {
    if (Group == FixedPropGroup) {
        Number = FFixedGroup;
        return FHasFixedGroup;
    }
    const auto* Map = Groups();
    if (Map == nullptr)
        return false;
    auto It = Map->find(Group);
    if (It == Map->end())
        return false;
    Number = It->second;
    return true;
}

void TVAQPropertyManager::DeleteDynaPropGroupIntern(std::u16string_view Group) {
    uint16_t Number = pgNone;
    if (!FindGroupNumber(Group, Number))
        return;
    std::set<IVAQPropertyIntern*> Members;
    for (IVAQPropertyIntern* Property : FProperties)
        if (Property->GetGroupID() == Number)
            Members.insert(Property);
    for (IVAQPropertyIntern* Property : Members)
        DeleteDynaPropIntern(Property);
}

bool TVAQPropertyManager::DeleteDynaPropGroup(std::u16string_view Group) {
    TBAutoLock Lock(&FLock, 1, "TVAQPropertyManager::DeleteDynaPropGroup");
    uint16_t Number = pgNone;
    if (!FindGroupNumber(Group, Number))
        return false;
    DeleteDynaPropGroupIntern(Group);
    if (Group == FixedPropGroup) {
        FFixedGroup = pgNone;
        FHasFixedGroup = false;
    } else {
        Groups()->erase(Groups()->find(Group));
    }
    return true;
}

bool TVAQPropertyManager::RemoveDynaPropGroup(std::u16string_view Group) {
    return DeleteDynaPropGroup(Group);
}

int32_t TVAQPropertyManager::GetDynaPropCount(std::u16string_view Group) {
    if (Group.empty())
        return static_cast<int32_t>(FProperties.size());
    const uint16_t Number = GetDynaPropGroup(Group);
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::GetDynaPropCount");
    return static_cast<int32_t>(std::count_if(FProperties.begin(), FProperties.end(),
                                              [Number](IVAQPropertyIntern* P) { return P->GetGroupID() == Number; }));
}

int32_t TVAQPropertyManager::GetDynaPropCount(uint16_t Group) {
    if (Group == pgAll)
        return static_cast<int32_t>(FProperties.size());
    TBAutoLock Lock(&FLock, 0, "TVAQPropertyManager::GetDynaPropCount");
    return static_cast<int32_t>(std::count_if(FProperties.begin(), FProperties.end(),
                                              [Group](IVAQPropertyIntern* P) { return P->GetGroupID() == Group; }));
}

// ---- upgrades ----

bool UpgradePropertiesAfterRead(IVAQPropertyManager* Manager, int32_t FileVersion, int32_t LowestSoftwareVersion) {
    if (Manager == nullptr || FileVersion == LowestSoftwareVersion)
        return false;
    TDataUpgradeInfo Info(duiAfterRead, FileVersion, LowestSoftwareVersion);
    Manager->UpgradeData(&Info);
    return true;
}

bool UpgradePropertiesHardwareChanged(IVAQPropertyManager* Manager, int32_t OldValue, int32_t NewValue) {
    if (Manager == nullptr || (OldValue != 0 && OldValue == NewValue))
        return false;
    TDataUpgradeInfo Info(duiHardwareChanged, OldValue, NewValue);
    Manager->UpgradeData(&Info);
    return true;
}

} // namespace Bo_ns
