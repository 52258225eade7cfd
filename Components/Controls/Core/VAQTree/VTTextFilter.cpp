// The string tree's filter texts and filter pass.
#include "Components/Controls/Core/VAQTree/VTTextFilter.h"

namespace Vaqtree_ns {

bool TVTFilterTexts::SetText(const UnicodeString& Text) {
    UnicodeString Upper = Text.UpperCase();
    UnicodeString& Stored = FTexts[FActive];
    if (Upper == Stored)
        return false;
    Stored = std::move(Upper);
    return true;
}

bool TVTFilterTexts::SetActive(uint8_t Slot) {
    FTexts[Slot];
    if (Slot == FActive)
        return false;
    FActive = Slot;
    return true;
}

const UnicodeString& TVTFilterTexts::SlotText(uint8_t Slot) const {
    static const UnicodeString None;
    const auto Found = FTexts.find(Slot);
    return Found != FTexts.end() ? Found->second : None;
}

TVTNode* ApplyTextFilter(TVTNodeStore& Store, const UnicodeString& FilterText, int32_t ColumnCount,
                         const TVTFilterHooks& Hooks, bool WithHiddenNodes) {
    struct TPass {
        TVTNodeStore& Store;
        explicit TPass(TVTNodeStore& S) : Store(S) {
            Store.Filtering = true;
            Store.BeginUpdate();
        }
        ~TPass() {
            Store.EndUpdate();
            Store.Filtering = false;
        }
    } Pass(Store);
    TVTNode* FirstMatch = nullptr;
    const int32_t First = ColumnCount > 0 ? 0 : -1;
    const int32_t Last = ColumnCount > 0 ? ColumnCount - 1 : -1;
    UnicodeString Text;
    for (TVTNode* Node = Store.GetFirst(); Node != nullptr; Node = Store.GetNext(Node)) {
        if (!WithHiddenNodes && !Node->Has(nsVisible))
            continue;
        if (FilterText.empty()) {
            Store.SetFiltered(Node, false);
            continue;
        }
        Store.SetFiltered(Node, true);
        for (int32_t Column = First; Column <= Last; ++Column) {
            Text.clear();
            if (Hooks.UserText)
                Hooks.UserText(Node, Column, Text);
            if (Text.empty())
                Text = Store.Text(Node, Column);
            if (Text.UpperCase().find(FilterText) == UnicodeString::npos)
                continue;
            if (FirstMatch == nullptr)
                FirstMatch = Node;
            if (Hooks.NodeFilter && !Hooks.NodeFilter(Node)) {
                Store.SetFiltered(Node, false);
                break;
            }
            if (Hooks.TextFilter && !Hooks.TextFilter(Node, Column))
                continue;
            Store.SetAllParentsVisible(Node, true);
            for (TVTNode* Up = Node->Parent(); Up != nullptr && Up != Store.Root(); Up = Up->Parent())
                Store.SetExpanded(Up, true);
        }
    }
    return FirstMatch;
}

} // namespace Vaqtree_ns
