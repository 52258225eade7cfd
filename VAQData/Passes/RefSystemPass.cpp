// The reference-system pass.
#include "VAQData/Passes/RefSystemPass.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"

namespace Bo_ns {

TBlockFilterRefSystem::TBlockFilterRefSystem(uint32_t Flags, bool Enabled)
    : TPassFilter(bfsWriting, Flags, 10), FEnabled(Enabled) {}

int16_t TBlockFilterRefSystem::Write(const char16_t*, IBlockObject* Root) {
    return LockedWalk(Root, "TBlockFilterRefSystem::Write", __LINE__);
}

int16_t TBlockFilterRefSystem::DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) {
    if (Object == nullptr)
        return GetResult();
    FixReferences(Object);
    return GuardedIO(Object, "TBlockFilterRefSystem::DoIONamedBO", __LINE__);
}

void TBlockFilterRefSystem::FixReferences(IBlockObject* Object) {
    if (!FEnabled || Object == nullptr)
        return;
    // Asked of every object of the tree, a large project's hundreds of thousands of one kind among them.
    if (auto* Providing = MemoCast<IItemIDProviding>(Object))
        if (IItemIDProvider* Provider = Providing->GetItemIDProvider())
            Provider->Register();
    if (auto* Reference = MemoCast<IUIDAuto>(Object))
        Reference->Resolve();
}

} // namespace Bo_ns
