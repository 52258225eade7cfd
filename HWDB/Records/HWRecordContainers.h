// THWRecordContainers: the containers of a hardware record, each made when it is first asked for.
#pragma once

#include "HWDB/Core/HWInfoObject.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Hwinfo_ns {

// One container of a record: its block id, element name and element class. A null class makes
// a relation table.
struct THWContainerDef {
    uint32_t ID;
    const char16_t* Name;
    const TVAQClassID* ElementClassID;
};

// The container in the slot, made under the owner (joining its child list) when the slot is
// empty. Several threads may ask at once: one makes it, under a lock of the owner's.
THWDBObjectVector* MakeHWContainer(const THWContainerDef& Def, std::atomic<THWDBObjectVector*>& Slot,
                                   IBlockObject* Owner);
// Streams the container of the definition as the owner's named block. A container that was
// never made is streamed as the empty container it stands for: the binary forms write nothing
// for it, and when reading, a block of its id makes it; the passes that empty or delete leave it
// unmade; every other filter gets it made.
void StreamHWContainer(TBlockFilter* Filter, const char16_t* BlockName, const THWContainerDef& Def,
                       std::atomic<THWDBObjectVector*>& Slot, IBlockObject* Owner);

// The containers of one record, in the order of the definitions. A container never made is
// empty: streams and listings see exactly what an empty one gives. Making one is safe from
// several threads; once made, it stays until the record goes.
template <size_t N>
class THWRecordContainers {
public:
    explicit THWRecordContainers(const std::array<THWContainerDef, N>& Defs) noexcept : FDefs(Defs) {}
    THWRecordContainers(const THWRecordContainers&) = delete;
    THWRecordContainers& operator=(const THWRecordContainers&) = delete;
    ~THWRecordContainers() { DeleteAll(); }

    // The container, or null when it was never made.
    THWDBObjectVector* Find(size_t Slot) const noexcept { return FSlots[Slot].load(std::memory_order_acquire); }
    // The container, made now when it was never made.
    THWDBObjectVector* Get(size_t Slot, IBlockObject* Owner) {
        if (THWDBObjectVector* Made = Find(Slot))
            return Made;
        return MakeHWContainer(FDefs[Slot], FSlots[Slot], Owner);
    }
    void Stream(TBlockFilter* Filter, const char16_t* BlockName, size_t Slot, IBlockObject* Owner) {
        StreamHWContainer(Filter, BlockName, FDefs[Slot], FSlots[Slot], Owner);
    }
    // The slot of the block id, or N.
    size_t SlotOf(uint32_t ID) const noexcept {
        for (size_t Slot = 0; Slot < N; ++Slot)
            if (FDefs[Slot].ID == ID)
                return Slot;
        return N;
    }
    // Deletes the made containers, the last definition first.
    void DeleteAll() {
        for (size_t Slot = N; Slot-- > 0;)
            delete FSlots[Slot].exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    const std::array<THWContainerDef, N>& FDefs;
    std::array<std::atomic<THWDBObjectVector*>, N> FSlots{};
};

} // namespace Hwinfo_ns
