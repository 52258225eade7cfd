// The process-wide copies of property descriptions that own no part, shared by every property made from an equal
// declaration, and the relative storage parts that let the member storages of a class share them.
#include "VAQData/Properties/VAQPropertyInfo.h"

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace Bo_ns {

namespace PropInfo_detail {
void UncountSharedCopy() noexcept;
} // namespace PropInfo_detail

namespace {

// What tells two shareable descriptions apart: the name's text and the four parts, all by address.
struct TShareKey {
    const UnicodeString* Name;
    const void* Type;
    const void* Storage;
    const void* Access;
    const void* Presentation;
    bool operator==(const TShareKey&) const = default;
};

struct TShareKeyHash {
    size_t operator()(const TShareKey& Key) const noexcept {
        size_t Hash = 0xcbf29ce484222325ull;
        for (const void* Word :
             {static_cast<const void*>(Key.Name), Key.Type, Key.Storage, Key.Access, Key.Presentation})
            Hash = (Hash ^ reinterpret_cast<uintptr_t>(Word)) * 0x100000001b3ull;
        return Hash ^ (Hash >> 29);
    }
};

TShareKey KeyOf(const TVAQPropertyInfoTypesEx& Info) noexcept {
    return {&Info.GetName(), Info.GetType(), Info.GetStorage(), Info.GetAccess(), Info.GetPresentation()};
}

// Copies are never freed: properties of any thread point at them. Parts given by pointer usually are
// the static parts or those of a class's declaration, so the table stays small; past a limit a
// description is no longer shared (its properties then keep their own copies), so that parts made
// per object cannot make it grow without end.
class TShareTable {
public:
    static constexpr size_t Limit = 1 << 16;

    const TVAQPropertyInfoTypesEx* Find(const TShareKey& Key) {
        std::shared_lock Lock(FMutex);
        auto Found = FCopies.find(Key);
        return Found != FCopies.end() ? Found->second : nullptr;
    }

    // Takes the new copy, or answers the one another thread added first (the new one is then
    // dropped), or null when the table is full.
    const TVAQPropertyInfoTypesEx* Add(const TShareKey& Key, std::unique_ptr<TVAQPropertyInfoTypesEx> Copy) {
        std::unique_lock Lock(FMutex);
        auto Found = FCopies.find(Key);
        if (Found != FCopies.end())
            return Found->second;
        if (FCopies.size() >= Limit)
            return nullptr;
        PropInfo_detail::UncountSharedCopy();
        return FCopies.emplace(Key, Copy.release()).first->second;
    }

private:
    std::shared_mutex FMutex;
    std::unordered_map<TShareKey, const TVAQPropertyInfoTypesEx*, TShareKeyHash> FCopies;
};

TShareTable& Table() {
    // Left alive at exit: properties of static objects may still point at their copies.
    static TShareTable* Instance = new TShareTable();
    return *Instance;
}

// The last copies a thread was given, so that making objects of one class asks the table once.
struct TRecentShare {
    TShareKey Key{};
    const TVAQPropertyInfoTypesEx* Copy = nullptr;
};
constexpr size_t RecentCount = 64;
thread_local std::array<TRecentShare, RecentCount> Recent;

} // namespace

const TVAQPropertyInfoTypesEx* TVAQPropertyInfoTypesEx::Share(const TVAQPropertyInfoTypesEx& Source) {
    if (!Source.IsShareable() || Source.FType == nullptr || Source.FStorage == nullptr || Source.FAccess == nullptr ||
        Source.FPresentation == nullptr)
        return nullptr;
    if (Source.FSharedCopy != 0)
        return &Source;
    // The key uses the shared name's address, which is the same for every description of that name.
    const TShareKey Key = KeyOf(Source);
    const size_t Hash = TShareKeyHash()(Key);
    TRecentShare& Slot = Recent[Hash % RecentCount];
    if (Slot.Copy != nullptr && Slot.Key == Key)
        return Slot.Copy;
    const TVAQPropertyInfoTypesEx* Copy = Table().Find(Key);
    if (Copy == nullptr) {
        auto Made = std::make_unique<TVAQPropertyInfoTypesEx>(Clone(Source));
        Made->FSharedCopy = 1;
        Copy = Table().Add(Key, std::move(Made));
    }
    if (Copy != nullptr)
        Slot = {Key, Copy};
    return Copy;
}

// ---- Relative storages ----

namespace {

intptr_t Distance(const void* Place, const void* Base) noexcept {
    return Place == nullptr ? 0 : reinterpret_cast<intptr_t>(Place) - reinterpret_cast<intptr_t>(Base);
}

void* Rebase(const void* Distance, bool Present, const void* Base) noexcept {
    if (!Present)
        return nullptr;
    return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(Base) + reinterpret_cast<intptr_t>(Distance));
}

struct TStorageKey {
    intptr_t Address, Object, Value;
    uint32_t ChildID, Index, Mask;
    uint16_t Offset, Count;
    uint8_t Kind, Present;
    bool operator==(const TStorageKey&) const = default;
};

struct TStorageKeyHash {
    size_t operator()(const TStorageKey& Key) const noexcept {
        size_t Hash = 0xcbf29ce484222325ull;
        for (uint64_t Word : {uint64_t(Key.Address), uint64_t(Key.Object), uint64_t(Key.Value),
                              (uint64_t(Key.ChildID) << 32) | Key.Index, (uint64_t(Key.Mask) << 32) | Key.Offset,
                              (uint64_t(Key.Count) << 16) | (uint64_t(Key.Kind) << 8) | Key.Present})
            Hash = (Hash ^ Word) * 0x100000001b3ull;
        return Hash ^ (Hash >> 29);
    }
};

// The relative storage parts, never freed (shared descriptions of any thread point at them) and
// limited as the shared descriptions are: the distances of members repeat for every object of a
// class, so the table stays small.
class TStorageTable {
public:
    const tstor* Intern(const TStorageKey& Key, const tstor& Part) {
        {
            std::shared_lock Lock(FMutex);
            auto Found = FParts.find(Key);
            if (Found != FParts.end())
                return Found->second;
        }
        std::unique_lock Lock(FMutex);
        auto Found = FParts.find(Key);
        if (Found != FParts.end())
            return Found->second;
        if (FParts.size() >= TShareTable::Limit)
            return nullptr;
        return FParts.emplace(Key, new tstor(Part)).first->second;
    }

private:
    std::shared_mutex FMutex;
    std::unordered_map<TStorageKey, const tstor*, TStorageKeyHash> FParts;
};

TStorageTable& StorageTable() {
    static TStorageTable* Instance = new TStorageTable();
    return *Instance;
}

} // namespace

tstor tstor::Resolve(const void* Base) const noexcept {
    if (!FRelative)
        return *this;
    tstor Absolute(*this);
    Absolute.FRelative = 0;
    Absolute.FAddress = Rebase(FAddress, (FRelative & 0x02) != 0, Base);
    Absolute.FObject = static_cast<IVAQClass*>(Rebase(FObject, (FRelative & 0x04) != 0, Base));
    Absolute.FValue = static_cast<IBlockValue*>(Rebase(FValue, (FRelative & 0x08) != 0, Base));
    return Absolute;
}

const tstor* tstor::ShareRelativeTo(const void* Base) const {
    if (FRelative || FKind == tskCache || FKind == tskHeld)
        return nullptr;
    tstor Part(*this);
    if (FKind != tskVector) {
        // Bit 0 marks the form, the others which places are present (a null place stays null).
        Part.FRelative =
            static_cast<uint8_t>(0x01 | (FAddress ? 0x02 : 0) | (FObject ? 0x04 : 0) | (FValue ? 0x08 : 0));
        Part.FAddress = reinterpret_cast<void*>(Distance(FAddress, Base));
        Part.FObject = reinterpret_cast<IVAQClass*>(Distance(FObject, Base));
        Part.FValue = reinterpret_cast<IBlockValue*>(Distance(FValue, Base));
    }
    const TStorageKey Key{reinterpret_cast<intptr_t>(Part.FAddress),
                          reinterpret_cast<intptr_t>(Part.FObject),
                          reinterpret_cast<intptr_t>(Part.FValue),
                          FChildID,
                          FIndex,
                          FMask,
                          FOffset,
                          FCount,
                          FKind,
                          Part.FRelative};
    return StorageTable().Intern(Key, Part);
}

bool tstor::operator==(const tstor& Other) const noexcept {
    return FAddress == Other.FAddress && FObject == Other.FObject && FValue == Other.FValue &&
           FChildID == Other.FChildID && FIndex == Other.FIndex && FMask == Other.FMask && FOffset == Other.FOffset &&
           FCount == Other.FCount && FKind == Other.FKind && FRelative == Other.FRelative;
}

bool TVAQPropertyInfoTypesEx::ShareStorageRelativeTo(const void* Base) {
    if ((FOwned & pioStorage) == 0 || FStorage == nullptr)
        return false;
    const tstor* Shared = FStorage->ShareRelativeTo(Base);
    if (Shared == nullptr)
        return false;
    CheckChangeable("ShareStorageRelativeTo");
    delete FStorage;
    FStorage = const_cast<tstor*>(Shared);
    FOwned &= static_cast<uint8_t>(~pioStorage);
    return true;
}

void TVAQPropertyInfoTypesEx::OwnStorage(const tstor& Storage) {
    CheckChangeable("OwnStorage");
    auto Copy = std::make_unique<tstor>(Storage);
    if (FOwned & pioStorage)
        delete FStorage;
    FStorage = Copy.release();
    FOwned |= pioStorage;
}

ttyp* SharedObjectTypeOf(const TVAQClassID* ClassID) {
    if (ClassID == nullptr || GetConstantClassInfo(ClassID) == nullptr)
        return nullptr;
    static std::shared_mutex Mutex;
    // Never freed, as the constant class infos they name: descriptions of any thread point at them.
    static auto* Types = new std::unordered_map<const TVAQClassID*, ttyp*>();
    {
        std::shared_lock Lock(Mutex);
        auto Found = Types->find(ClassID);
        if (Found != Types->end())
            return Found->second;
    }
    std::unique_lock Lock(Mutex);
    auto [Pos, Added] = Types->try_emplace(ClassID, nullptr);
    if (Added) {
        auto Type = std::make_unique<ttyp>(ClassID);
        Type->SetUnique(false);
        Type->SetOwner(false);
        Pos->second = Type.release();
    }
    return Pos->second;
}

void TVAQPropertyInfoTypesEx::CheckChangeable(const char* Operation) const noexcept {
#ifdef VAQ_LOCK_CHECKS
    if (FSharedCopy != 0) {
        std::fprintf(stderr,
                     "TVAQPropertyInfoTypesEx::%s: the description of '%s' is shared by every property declared "
                     "alike and must not change; give the property a description of its own instead\n",
                     Operation, GetName().ToUtf8().c_str());
        std::fflush(stderr);
        std::abort();
    }
#else
    (void)Operation;
#endif
}

} // namespace Bo_ns
