// The free-ID index of the object vectors: runs of used IDs, kept current by the vector's reports.
#include "VAQData/Containers/FreeIDIndex.h"

#include "VAQData/Core/BlockObject.h"

#include <iterator>

namespace Bo_ns {

void TFreeIDIndex::Activate(const TBOElements& Elements) {
    FActive.store(true);
    for (IBlockObject* Element : Elements)
        Enter(Element);
}

void TFreeIDIndex::Reset() {
    // An idle index holds nothing (it learns only once active), and it cannot become active now:
    // that takes the vector's lock, which the caller holds exclusively. Every emptied vector asks.
    if (!FActive.load())
        return;
    std::lock_guard<std::mutex> Guard(FLock);
    FActive.store(false);
    FEntries.clear();
    FUsers.clear();
    FRuns.clear();
    FForeign = 0;
}

bool TFreeIDIndex::Lowest(const TBOElements& Elements, uint32_t Lower, uint32_t& Result) {
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FActive.load())
        Activate(Elements);
    if (FForeign != 0)
        return false;
    // The run that holds Lower, if any, is the last run starting at or below it.
    auto Run = FRuns.upper_bound(Lower);
    if (Run == FRuns.begin()) {
        Result = Lower;
        return true;
    }
    --Run;
    Result = Run->second >= Lower ? Run->second + 1 : Lower; // past the top ID it wraps to 0, as the walk does
    return true;
}

bool TFreeIDIndex::Highest(const TBOElements& Elements, uint32_t& Result, bool& Known) {
    std::lock_guard<std::mutex> Guard(FLock);
    if (!FActive.load())
        Activate(Elements);
    Known = FForeign == 0;
    if (!Known || FRuns.empty())
        return false;
    Result = FRuns.rbegin()->second;
    return true;
}

void TFreeIDIndex::Enter(IBlockObject* Element) {
    if (Element == nullptr)
        return;
    TEntry& Entry = FEntries[Element];
    if (Entry.Entries++ != 0)
        return;
    Entry.Foreign = Element->GetParent() != FOwner;
    if (Entry.Foreign)
        ++FForeign;
    Entry.Counted = Element->HasID();
    Entry.ID = Element->GetID();
    if (Entry.Counted)
        Use(Entry.ID);
}

void TFreeIDIndex::Leave(IBlockObject* Element) {
    auto Found = FEntries.find(Element);
    if (Found == FEntries.end())
        return;
    TEntry& Entry = Found->second;
    if (--Entry.Entries != 0)
        return;
    if (Entry.Counted)
        Free(Entry.ID);
    if (Entry.Foreign)
        --FForeign;
    FEntries.erase(Found);
}

void TFreeIDIndex::Update(IBlockObject* Element) {
    auto Found = FEntries.find(Element);
    if (Found == FEntries.end())
        return;
    TEntry& Entry = Found->second;
    const bool Counted = Element->HasID();
    const uint32_t ID = Element->GetID();
    if (Counted == Entry.Counted && (!Counted || ID == Entry.ID)) {
        Entry.ID = ID;
        return;
    }
    if (Entry.Counted)
        Free(Entry.ID);
    Entry.Counted = Counted;
    Entry.ID = ID;
    if (Counted)
        Use(ID);
}

void TFreeIDIndex::Use(uint32_t ID) {
    if (FUsers[ID]++ != 0)
        return;
    // Joins the run ending just below and the run starting just above.
    auto Next = FRuns.upper_bound(ID);
    const bool JoinsNext = Next != FRuns.end() && ID != UINT32_MAX && Next->first == ID + 1;
    if (Next != FRuns.begin()) {
        auto Previous = std::prev(Next);
        if (ID != 0 && Previous->second == ID - 1) {
            Previous->second = JoinsNext ? Next->second : ID;
            if (JoinsNext)
                FRuns.erase(Next);
            return;
        }
    }
    if (JoinsNext) {
        const uint32_t Last = Next->second;
        FRuns.erase(Next);
        FRuns.emplace(ID, Last);
        return;
    }
    FRuns.emplace(ID, ID);
}

void TFreeIDIndex::Free(uint32_t ID) {
    auto Users = FUsers.find(ID);
    if (Users == FUsers.end())
        return;
    if (--Users->second != 0)
        return;
    FUsers.erase(Users);
    auto Run = std::prev(FRuns.upper_bound(ID));
    const uint32_t First = Run->first;
    const uint32_t Last = Run->second;
    if (First == ID) {
        FRuns.erase(Run);
        if (Last != ID)
            FRuns.emplace(ID + 1, Last);
        return;
    }
    Run->second = ID - 1;
    if (Last != ID)
        FRuns.emplace(ID + 1, Last);
}

} // namespace Bo_ns
