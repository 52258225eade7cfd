// THWInfo, the base of every hardware record, the record vector THWDBObjectVector and the string hash of hardware
// names.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace Hwinfo_ns {

using Bo_ns::TBlockFilter;
using Bo_ns::TBlockObject;
using Bo_ns::TVAQClassID;
using Bo_ns::TVAQPropertyManager;

// A hardware name without its leading '$' characters, upper-cased with the fixed case table.
UnicodeString NormaliseHWName(std::u16string_view Name);
// The CRC-32 of the UTF-16LE bytes of a name that is already normalised. An empty name hashes one
// zero byte (0xD202EF8D), never 0.
uint32_t HashNormalisedName(std::u16string_view Normalised);
// The string hash of a name: normalised, then hashed.
inline uint32_t HWStringHash(std::u16string_view Name) {
    return HashNormalisedName(NormaliseHWName(Name));
}

// A count that moves on with every change of hardware definitions already held in memory: a data set loaded, imported
// or read, a function block's constant or resource set in place. An answer a record keeps for itself remembers the
// count it was made at and is made again once the count has moved on. Never 0.
uint64_t GetHWDefinitionsGeneration() noexcept;
void NoteHWDefinitionsChanged() noexcept;

// The base of every hardware record: a block object with a property manager that finds its data
// set and the database and looks up language strings and defines there.
class THWInfo : public IVAQClass, public TBlockObject, public TVAQPropertyManager, public IHWInfo {
public:
    explicit THWInfo(IBlockObject* Parent, uint32_t ID = 0, uint16_t BlockFlags = 0);
    ~THWInfo() override;

    // IHWInfo
    // The qualified name of the most derived class ("Hwinfo_ns::THWChangeMessage").
    UnicodeString GetDisplayName() override;
    IBlockObject* GetBlockObjectIntf() override { return this; }
    IBlockObject* GetBlockObjectIntf2() override { return this; }
    IVAQPropertyManager* GetPropertyManagerIntf() override { return this; }
    IVAQPropertyManager* GetPropertyManagerIntf2() override { return this; }
    IVAQClass* GetSelf() override { return this; }
    UnicodeString GetLangString(const UnicodeString& Key) override;
    TKindedValue GetDefineByHash(const uint32_t& Hash) override;
    TKindedValue GetDefineByName(const UnicodeString& Name) override;
    int32_t GetDefineValue(const char16_t* Name) override;
    TKindedValue GetDefineByHash2(const uint32_t& Hash) override { return GetDefineByHash(Hash); }
    bool IsDefined(const UnicodeString& Name) override;
    UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) override;
    IHWInfoDB* GetHWInfoDB() override { return GetHWInfoDBPtr(); }
    // The nearest ancestor that is a data set, else the database's active data set. A found root
    // stays cached for the life of the record. Takes no block lock, so it may be asked while a
    // filter holds the record.
    IHWInfoRoot* GetDSRoot() override;

    // Streams nothing.
    int16_t DoIOObject(TBlockFilter* Filter) override { return Bo_ns::bfrOK; }

protected:
    // A data set caches itself.
    void SetCachedRoot(IHWInfoRoot* Root) noexcept { FCachedRoot.store(Root, std::memory_order_release); }
    // Streams the named properties inside the block "Values", each found by name and streamed when
    // it exists.
    int16_t StreamNamedValues(TBlockFilter* Filter, std::initializer_list<std::u16string_view> Names,
                              const char* Context);
    // The properties of the names, null where there is none (as FindPropertyIntern without
    // inheritance answers). FromStart: the names are the first ones streamed, so they may be
    // matched against the list from its start. Runs under the manager's lock.
    void FindNamedValues(const std::u16string_view* Names, size_t Count, bool FromStart,
                         Bo_ns::IVAQPropertyIntern** Found);

private:
    std::atomic<IHWInfoRoot*> FCachedRoot{nullptr};
};

// The descriptions of a record class whose properties are all held values, kept as the
// process-wide shared copies: made from the class's declaration (Make) once for each start of the
// static property parts, so that making a record builds no description. A declaration that cannot
// be shared is made and declared for each record, as AddProperties does.
template <size_t N>
class THeldDeclaration {
public:
    using TMake = std::array<Bo_ns::TVAQPropertyInfoTypesEx, N> (*)();
    explicit THeldDeclaration(TMake Make) noexcept : FMake(Make) {}

    void DeclareOn(TVAQPropertyManager& Manager) {
        const uint64_t Generation = Bo_ns::GetStaticPartsGeneration();
        if (FGeneration.load(std::memory_order_acquire) != Generation)
            Renew(Generation);
        if (FAllShared) {
            Manager.AddSharedProperties(FShared.data(), N);
            return;
        }
        auto Infos = FMake();
        Manager.AddProperties(Infos.data(), N, Bo_ns::FixedPropGroup);
    }

private:
    void Renew(uint64_t Generation) {
        std::lock_guard Lock(FRenewing);
        if (FGeneration.load(std::memory_order_acquire) == Generation)
            return;
        auto Infos = FMake();
        bool AllShared = true;
        for (size_t Index = 0; Index < N; ++Index) {
            FShared[Index] = Bo_ns::TVAQPropertyInfoTypesEx::Share(Infos[Index]);
            AllShared = AllShared && FShared[Index] != nullptr;
        }
        FAllShared = AllShared;
        FGeneration.store(Generation, std::memory_order_release);
    }

    TMake FMake;
    std::mutex FRenewing;
    // The copies and whether all could be shared belong to the generation stored last; they
    // change only when the static parts are made anew, while no record is made.
    std::atomic<uint64_t> FGeneration{0};
    std::array<const Bo_ns::TVAQPropertyInfoTypesEx*, N> FShared{};
    bool FAllShared = false;
};

// A vector of hardware records of one element class, created through the class broker. Its
// listings carry the elements as IHWInfo.
class THWDBObjectVector : public Bo_ns::TBaseObjectVector<IHWInfo> {
public:
    // Block flag 0x400 is added to the given flags.
    THWDBObjectVector(const TVAQClassID* ElementClassID, IBlockObject* Parent, uint32_t ID, const char16_t* Name,
                      uint16_t BlockFlags = 0);

    // One entry per element: the element as IHWInfo, its id, its unique name, tag 0.
    void ListObjects(TObjectsList* List) override;
    // The entry of the element at the index; false, with nothing appended, when the list is
    // missing or the index is not below the size.
    bool ListObject(TObjectsList* List, uint32_t Index) override;
    // The element with the id as IHWInfo, or null.
    IHWInfo* GetRecord(uint32_t ID);
};

// The create function that the class broker calls for a record class: the record under the
// parent, carrying the class's id.
template <class T>
IVAQClass* CreateHWRecord(IBlockObject* Parent, Bo_ns::TVAQClassInfo*&) {
    T* Record = new T(Parent);
    Record->SetClassID(&T::ClassID);
    return static_cast<IVAQClass*>(Record);
}

} // namespace Hwinfo_ns
