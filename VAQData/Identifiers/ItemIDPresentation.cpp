// The provider-text and reference-text presentation parts of item-id properties, with their counted start and end.
#include "VAQData/Identifiers/ItemIDPresentation.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Bo_ns {

namespace {

std::mutex PartsLock;
int PartsStarted = 0;
std::atomic<tpres*> ProviderText{nullptr};
std::atomic<tpres*> ReferenceText{nullptr};

UnicodeString FormatProviderText(IVAQPropertyManager*, IVAQClass* Value, const TVAQVarParam&) {
    if (auto* Block = dynamic_cast<IBlockValue*>(Value)) {
        UnicodeString Text;
        Block->GetAsText(Text, false);
        return Text;
    }
    return Platform::Format(u"%s:Unknown", u"ProviderObjectText");
}

UnicodeString FormatReferenceText(IVAQPropertyManager*, IVAQClass* Value, const TVAQVarParam&) {
    auto* Reference = dynamic_cast<IItemIDRefBase*>(Value);
    if (Reference == nullptr || !Reference->IsSet())
        return UnicodeString();
    UnicodeString Text;
    Reference->AsBlockValue()->GetAsText(Text, false);
    return Text;
}

tpres* Started(const std::atomic<tpres*>& Part, const char16_t* What) {
    tpres* Got = Part.load(std::memory_order_acquire);
    if (Got == nullptr)
        throw Platform::Exception(Platform::Format(
            u"The %s presentation of item ids is used while the item-id presentations are not started", What));
    return Got;
}

} // namespace

tpres* ProviderTextPresentation() {
    return Started(ProviderText, u"provider-text");
}

tpres* ReferenceTextPresentation() {
    return Started(ReferenceText, u"reference-text");
}

void InitItemIDPresentations() {
    std::lock_guard Guard(PartsLock);
    if (PartsStarted > 0) {
        ++PartsStarted;
        return;
    }
    auto Provider = std::make_unique<tpres>(&FormatProviderText);
    auto Reference = std::make_unique<tpres>(&FormatReferenceText);
    ProviderText.store(Provider.release(), std::memory_order_release);
    ReferenceText.store(Reference.release(), std::memory_order_release);
    PartsStarted = 1;
}

void DeinitItemIDPresentations() {
    std::lock_guard Guard(PartsLock);
    if (PartsStarted == 0 || --PartsStarted > 0)
        return;
    delete ReferenceText.exchange(nullptr, std::memory_order_acq_rel);
    delete ProviderText.exchange(nullptr, std::memory_order_acq_rel);
}

} // namespace Bo_ns
