// THWQChannels: the criteria setters, the signal and channel tests and the filtered channel listings.
#include "HWDB/Core/HWChannelQuery.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <algorithm>

namespace Hwinfo_ns {

namespace {
template <class L, class V>
bool Contains(const std::unique_ptr<L>& List, V Value) {
    return List && std::find(List->begin(), List->end(), Value) != List->end();
}
template <class L, class V>
bool Included(const std::unique_ptr<L>& List, V Value) {
    return !List || std::find(List->begin(), List->end(), Value) != List->end();
}
} // namespace

void THWQChannels::SetIncludedIOTypes(const TIOTypeList* List) {
    FIncludedIOTypes.reset(List != nullptr && !List->empty() ? new TIOTypeList(*List) : nullptr);
}

void THWQChannels::SetIncludedAudioTypes(const TATypeList* List) {
    FIncludedAudioTypes.reset(List != nullptr && !List->empty() ? new TATypeList(*List) : nullptr);
}

void THWQChannels::SetDirection(int32_t Direction) {
    if (Direction < 0)
        FIncludedDirections = hqdOutput;
    else if ((Direction & hqdInput) != 0)
        FIncludedDirections = hqdInput;
    else
        FIncludedDirections = 0;
}

void THWQChannels::SetUniqueAssoc(bool On) {
    FFlags = On ? (FFlags | 1u) : (FFlags & ~1u);
}

bool THWQChannels::HasSignalTest() const {
    constexpr uint32_t Bits = hqdOutput | hqdInput;
    return (FIncludedDirections & Bits) != 0 || (FExcludedDirections & Bits) != 0 || FExcludedAudioTypes ||
           FIncludedAudioTypes;
}

bool THWQChannels::SignalPasses(bool IOFlag, uint32_t Type) const {
    const uint32_t Direction = IOFlag ? hqdOutput : hqdInput;
    if ((FExcludedDirections & (hqdOutput | hqdInput)) != 0 && (FExcludedDirections & Direction) != 0)
        return false;
    if (FIncludedDirections != 0 && (FIncludedDirections & Direction) == 0)
        return false;
    const TAudioType AudioType = Type & 0xFF;
    return !Contains(FExcludedAudioTypes, AudioType) && Included(FIncludedAudioTypes, AudioType);
}

bool THWQChannels::ChannelPasses(uint32_t Assoc, uint32_t IOType, TMemory& Memory) const {
    if ((FFlags & 1u) != 0 || FExcludedAssocs || FIncludedAssocs) {
        if (Contains(FExcludedAssocs, Assoc) || !Included(FIncludedAssocs, Assoc))
            return false;
        if ((FFlags & 1u) != 0 && !Memory.Assocs.insert(Assoc).second)
            return false;
    }
    if ((FFlags & 2u) != 0 || FExcludedIOTypes || FIncludedIOTypes) {
        const TIOType Type = static_cast<TIOType>(IOType);
        if (Contains(FExcludedIOTypes, Type) || !Included(FIncludedIOTypes, Type))
            return false;
        if ((FFlags & 2u) != 0 && !Memory.IOTypes.insert(Type).second)
            return false;
    }
    return true;
}

namespace {
void ListChannels(IHWQSignal* Signal, TObjectsList* List, const THWQChannels* Query, THWQChannels::TMemory& Memory) {
    std::vector<IHWInfo*> Channels;
    Signal->GetChannels(Channels);
    for (IHWInfo* Channel : Channels) {
        if (Channel == nullptr)
            continue;
        if (Query != nullptr) {
            IVAQPropertyManager* Props = Channel->GetPropertyManagerIntf();
            if (!Query->ChannelPasses(Props->GetPropValue<uint16_t>(u"Assoc"), Props->GetPropValue<uint8_t>(u"IOType"),
                                      Memory))
                continue;
        }
        List->push_back(Bo_ns::TListObject(Channel, Channel->GetBlockObjectIntf()->GetID(), Channel->GetDisplayName()));
    }
}
} // namespace

void ListQueriedSignalChannels(IHWQSignal* Signal, TObjectsList* List, const THWQChannels* Query) {
    if (Signal == nullptr || List == nullptr)
        return;
    THWQChannels::TMemory Memory;
    ListChannels(Signal, List, Query, Memory);
}

void ListQueriedPartChannels(const std::vector<IHWQSignal*>& Signals, TObjectsList* List, const THWQChannels* Query) {
    if (List == nullptr)
        return;
    THWQChannels::TMemory Memory;
    for (IHWQSignal* Signal : Signals) {
        if (Signal == nullptr)
            continue;
        if (Query != nullptr && Query->HasSignalTest()) {
            IVAQPropertyManager* Props = Signal->GetSignalInfo()->GetPropertyManagerIntf();
            if (!Query->SignalPasses(Props->GetPropValue<uint32_t>(u"IOFlag") != 0,
                                     Props->GetPropValue<uint32_t>(u"Type")))
                continue;
        }
        ListChannels(Signal, List, Query, Memory);
    }
}

} // namespace Hwinfo_ns
