// The text filter of the string tree without a toolkit: the filter texts of the slots and the filter pass over the
// node store.
#pragma once

#include "Components/Controls/Core/VAQTree/VTNodeStore.h"

#include <map>

namespace Vaqtree_ns {

// The filter text of every slot, upper-cased; one slot is active.
class TVTFilterTexts {
public:
    TVTFilterTexts() { FTexts[0]; }
    uint8_t Active() const noexcept { return FActive; }
    // The active slot's text.
    const UnicodeString& Text() const { return FTexts.at(FActive); }
    // Sets the active slot's text (upper-cased): false when it equals the stored one.
    bool SetText(const UnicodeString& Text);
    // Makes the slot active (its empty line added when it has none): false when it already was.
    bool SetActive(uint8_t Slot);
    const UnicodeString& SlotText(uint8_t Slot) const;

private:
    std::map<uint8_t, UnicodeString> FTexts;
    uint8_t FActive = 0;
};

// What the filter pass asks its tree.
struct TVTFilterHooks {
    // The text to filter a cell by instead of its display text (none or empty: the display text).
    std::function<void(TVTNode* Node, int32_t Column, UnicodeString& Text)> UserText;
    // A matching node: false keeps it shown and leaves its parents alone.
    std::function<bool(TVTNode* Node)> NodeFilter;
    // A matching cell: false leaves the node filtered by this column.
    std::function<bool(TVTNode* Node, int32_t Column)> TextFilter;
};

// Filters the visible nodes (all with WithHiddenNodes) by the upper-cased filter text inside one update of the
// store: a node stays when one of its columns (0 .. ColumnCount - 1, or -1 without columns) holds the text, with
// its parents shown and expanded; an empty text shows every node. Answers the first match.
TVTNode* ApplyTextFilter(TVTNodeStore& Store, const UnicodeString& FilterText, int32_t ColumnCount,
                         const TVTFilterHooks& Hooks, bool WithHiddenNodes = false);

} // namespace Vaqtree_ns
