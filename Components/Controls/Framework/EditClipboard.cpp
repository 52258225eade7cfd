// The process-wide edit clipboard of the controllers.
#include "Components/Controls/Framework/EditClipboard.h"

#include "Components/Controls/Framework/EditControllerBase.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"

#include <atomic>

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
    FObjects.push_back(TListObject(Object));
    Changed();
}

bool TVAQEditClipboard::FillFrom(TVAQEditControllerBase* Source, uint8_t Mode) {
    Clear();
    if (!Source)
        return false;
    for (const TListObject& Entry : Source->GetSelectedList()) {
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
    const size_t Before = FObjects.size();
    DropListReferencesBelow(FObjects, Object);
    bool Any = FObjects.size() != Before;
    if (FSourceContext && ClipboardAtOrBelow(FSourceContext, Object)) {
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
