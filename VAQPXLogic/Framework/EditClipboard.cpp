// The process-wide edit clipboard of the controllers.
#include "VAQPXLogic/Framework/EditClipboard.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <atomic>
#include <unordered_set>

namespace EC_ns {

using namespace Bo_ns;

namespace {

// Whether the object is the given one or lies below it.
bool ClipboardAtOrBelow(IBlockObject* Candidate, IBlockObject* Object) {
    for (IBlockObject* Node = Candidate; Node != nullptr; Node = Node->GetParent())
        if (Node == Object)
            return true;
    return false;
}

constexpr uint32_t kInContextTag = 1;

std::once_flag gClipboardOnce;
std::atomic<TVAQEditClipboard*> gClipboard{nullptr};

} // namespace

TVAQEditClipboard* GetEditClipboard(bool Create) {
    if (Create)
        std::call_once(gClipboardOnce, [] { gClipboard.store(new TVAQEditClipboard); });
    return gClipboard.load();
}

void TVAQEditClipboard::Changed() {
    ++FStamp;
    FVerdicts.clear();
}

void TVAQEditClipboard::Clear() {
    FObjects.Clear();
    FMode = ecmNone;
    FKind = 0;
    FSourceContext = nullptr;
    FSource = nullptr;
    Changed();
}

void TVAQEditClipboard::Add(TVAQEditControllerBase* Source, IVAQEditObject* Object, uint8_t Mode) {
    if (!Object)
        return;
    const uint32_t Kind = Source ? Source->GetControllerKind() : 0;
    if (!FObjects.empty() && (Mode != FMode || Kind != FKind))
        FObjects.Clear();
    FMode = Mode;
    FKind = Kind;
    FSource = Source;
    FSourceContext = Source ? Source->GetContext() : nullptr;
    // Tag 1: the object is an element of the source context (checked again before a paste): a block object of a
    // block-object vector, or a value stored in a value vector.
    auto* Block = dynamic_cast<IBlockObject*>(Object);
    bool InContext = Block && FSourceContext && Block->GetParent() == FSourceContext &&
                     dynamic_cast<IBOBaseVector*>(FSourceContext) != nullptr;
    if (auto* Values = dynamic_cast<IBVBaseVector*>(FSourceContext); Values && !Block)
        for (uint32_t I = 0, N = Values->Size(); I < N && !InContext; ++I)
            InContext = dynamic_cast<IVAQEditObject*>(Values->GetValueAt(I)) == Object;
    FObjects.push_back(TListObject(Object, 0, {}, InContext ? kInContextTag : 0));
    Changed();
}

void TVAQEditClipboard::ListLiveObjects(TObjectsList& Objects) const {
    std::unordered_set<const void*> Live;
    if (auto* Vector = dynamic_cast<IBOBaseVector*>(FSourceContext))
        for (uint32_t I = 0, N = Vector->Size(); I < N; ++I)
            Live.insert(dynamic_cast<IVAQEditObject*>(Vector->GetByIndex(I)));
    if (auto* Values = dynamic_cast<IBVBaseVector*>(FSourceContext))
        for (uint32_t I = 0, N = Values->Size(); I < N; ++I)
            Live.insert(dynamic_cast<IVAQEditObject*>(Values->GetValueAt(I)));
    for (const TListObject& Entry : FObjects)
        if (Entry.tag != kInContextTag || Live.count(Entry.GetEditObject()) != 0)
            Objects.push_back(Entry);
}

bool TVAQEditClipboard::PruneGone() {
    TObjectsList Kept;
    ListLiveObjects(Kept);
    if (Kept.size() == FObjects.size())
        return false;
    FObjects.Clear();
    for (const TListObject& Entry : Kept)
        FObjects.push_back(Entry);
    return true;
}

bool TVAQEditClipboard::FillFrom(TVAQEditControllerBase* Source, uint8_t Mode) {
    Clear();
    if (!Source)
        return false;
    TObjectsList List;
    Source->FillClipboardList(List);
    for (const TListObject& Entry : List) {
        IVAQEditObject* Edit = Entry.GetEditObject();
        if (!Edit)
            Edit = dynamic_cast<IVAQEditObject*>(TVAQEditControllerBase::ToBlockObject(&Entry));
        Add(Source, Edit, Mode);
    }
    return !FObjects.empty();
}

UnicodeString TVAQEditClipboard::GetDescription() const {
    if (FObjects.size() == 1) {
        IVAQEditObject* Edit = FObjects[0].GetEditObject();
        return Platform::Format(u"\"%s\"", Edit ? Edit->GetLabel() : UnicodeString());
    }
    return Platform::Format(u"(%d Elements)", int32_t(FObjects.size()));
}

UnicodeString TVAQEditClipboard::GetPasteCaption() const {
    return FMode == ecmCut ? u"Cut/Paste " : u"Copy/Paste ";
}

bool TVAQEditClipboard::FindVerdict(const TVAQEditControllerBase* Controller, bool& Verdict) const {
    auto It = FVerdicts.find(Controller);
    if (It == FVerdicts.end())
        return false;
    Verdict = It->second;
    return true;
}

void TVAQEditClipboard::StoreVerdict(const TVAQEditControllerBase* Controller, bool Verdict) {
    FVerdicts[Controller] = Verdict;
}

void TVAQEditClipboard::DropReferencesBelow(IBlockObject* Object) {
    if (!Object)
        return;
    // Objects that an undo removed are left out first: the drop below looks at every object.
    bool Any = PruneGone();
    const size_t Before = FObjects.size();
    DropListReferencesBelow(FObjects, Object);
    Any |= FObjects.size() != Before;
    if (FSourceContext && ClipboardAtOrBelow(FSourceContext, Object)) {
        // The elements of the context go with it: none may stay to be looked at.
        TObjectsList Kept;
        for (const TListObject& Entry : FObjects)
            if (Entry.tag != kInContextTag)
                Kept.push_back(Entry);
        FObjects.Clear();
        for (const TListObject& Entry : Kept)
            FObjects.push_back(Entry);
        FSourceContext = nullptr;
        Any = true;
    }
    if (Any)
        Changed();
}

void TVAQEditClipboard::ForgetController(const TVAQEditControllerBase* Controller) {
    if (FSource == Controller)
        FSource = nullptr;
    FVerdicts.erase(Controller);
}

} // namespace EC_ns
