// The I/O unit's read-only view of the pots of its pot providers of kind 2.
#include "VAQPXData/IO/ACIPots.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <limits>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The class of the elements a stored list reads (and drops): the pot's, or none where it is unknown.
const TVAQClassID* PotClassID() {
    static const TVAQClassID Empty{};
    const TVAQClassID* ID = FindPXClassID("TPot");
    return ID != nullptr ? ID : &Empty;
}

} // namespace

TBOVecWrapACIPots::TBOVecWrapACIPots(TPotProviderIDs& Providers, IBlockObject* Parent)
    : TPXObjectVec(PotClassID(), Parent, BlockID, u"ACI", 0), FProviders(Providers) {}

TBOVecWrapACIPots::~TBOVecWrapACIPots() = default;

IBlockObject* TBOVecWrapACIPots::PotOf(IPotProviderID* Provider) {
    IEncoder* Encoder = Provider != nullptr ? Provider->GetEncoder() : nullptr;
    return Encoder != nullptr ? dynamic_cast<IBlockObject*>(Encoder) : nullptr;
}

uint32_t TBOVecWrapACIPots::Size() {
    const int32_t Count = FProviders.CountKind(PotKind);
    return Count > 0 ? static_cast<uint32_t>(Count) : 0;
}

IBlockObject* TBOVecWrapACIPots::GetByIndex(uint32_t Index) {
    if (Index > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;
    return PotOf(FProviders.GetNthOfKind(PotKind, static_cast<int32_t>(Index)));
}

IBlockObject* TBOVecWrapACIPots::GetByID(uint32_t ID) {
    if (ID >= TPotProviderID::Unplaced)
        return nullptr;
    return PotOf(FProviders.GetPPIDByAddrOffset(static_cast<uint16_t>(ID)));
}

int32_t TBOVecWrapACIPots::GetIndexOf(IBlockObject* Element) {
    if (Element == nullptr)
        return -1;
    const uint32_t Count = Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (GetByIndex(Index) == Element)
            return static_cast<int32_t>(Index);
    return -1;
}

int32_t TBOVecWrapACIPots::GetIndexByID(uint32_t ID) {
    return GetIndexOf(GetByID(ID));
}

int16_t TBOVecWrapACIPots::DoIOObject(TBlockFilter* Filter) {
    // The stored elements are the list's own (none, unless a stored list was read): writing hands out
    // none, and whatever a read made is dropped again.
    const int16_t Result = TPXObjectVec::DoIOObject(Filter);
    if (Filter->GetState() == bfsReading)
        TBOBaseVector::DeleteAll();
    return Result;
}

} // namespace Pxd_ns
