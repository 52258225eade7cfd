// The remembered casts' tables: made per thread on first use, freed when the thread ends.
#include "CastMemo.h"

#include <memory>
#include <utility>
#include <vector>

namespace Bo_ns::CastMemo_detail {

namespace {

// Set when the calling thread's tables are gone; trivially destroyed, so it can still be read by
// the steps of the thread's end that run after its tables went.
thread_local bool tCastTablesGone = false;

// The calling thread's tables with the slots that point at them.
struct TCastTables {
    std::vector<std::pair<TTable**, std::unique_ptr<TTable>>> Owned;

    TCastTables() = default;
    TCastTables(const TCastTables&) = delete;
    TCastTables& operator=(const TCastTables&) = delete;
    ~TCastTables() {
        for (auto& [Slot, Table] : Owned)
            *Slot = nullptr;
        tCastTablesGone = true;
    }
};

thread_local TCastTables tCastTables;

} // namespace

TTable* NewTable(TTable** Slot) {
    if (tCastTablesGone)
        return nullptr;
    auto Table = std::make_unique<TTable>();
    TTable* Made = Table.get();
    tCastTables.Owned.emplace_back(Slot, std::move(Table));
    return Made;
}

} // namespace Bo_ns::CastMemo_detail
