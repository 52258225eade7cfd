// The compiled definitions of XML-declared classes: the live count, the derived flags and the group comparison.
#include "VAQData/Properties/XMLClassDef.h"

#include "Platform/Encoding.h"

namespace Bo_ns {

namespace {
std::atomic<int32_t> PropDefCount{0};
} // namespace

TXMLPropDef::TXMLPropDef() noexcept {
    PropDefCount.fetch_add(1, std::memory_order_relaxed);
}

TXMLPropDef::~TXMLPropDef() {
    PropDefCount.fetch_sub(1, std::memory_order_relaxed);
}

int32_t GetXMLPropDefCount() noexcept {
    return PropDefCount.load(std::memory_order_relaxed);
}

void TXMLPropDef::SetDerivedFlags(uint32_t RecordFlags) noexcept {
    StorageEmpty = Storage.empty() ? 1 : 0;
    ConditionEmpty = Condition.empty() ? 1 : 0;
    HasScripts =
        ((RecordFlags & xpfOwnAccess) != 0 || !AfterInit.empty() || !BeforeChange.empty() || !AfterChange.empty()) ? 1
                                                                                                                   : 0;
}

bool TXMLPropGroup::IsSameElemKind(const TXMLPropGroup* A, const TXMLPropGroup* B) noexcept {
    if (A == nullptr || B == nullptr)
        return A == B;
    if (A->IsVector() != B->IsVector())
        return false;
    if (!A->IsVector())
        return true;
    return Platform::SameTextInvariant(A->ElemClass, B->ElemClass) &&
           Platform::SameTextInvariant(A->ElemName, B->ElemName);
}

const TXMLPropGroup* TXMLClassDef::FindGroup(uint32_t GroupID) const noexcept {
    for (const auto& [ID, Group] : FGroups)
        if (ID == GroupID)
            return Group.get();
    return nullptr;
}

TXMLClassDef* TGlobalDefBuffer::Find(const UnicodeString& ClassName) noexcept {
    auto It = FDefs.find(ClassName);
    return It != FDefs.end() ? &It->second : nullptr;
}

} // namespace Bo_ns
