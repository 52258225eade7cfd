// The list filters of a device's audio-id register.
#include "VAQPXData/Ids/APIDFilters.h"

namespace Pxd_ns {

bool TAddrFindInRange::Test(IAudioIDProvider* Provider) {
    if (Provider == nullptr)
        return false;
    const uint64_t First = Provider->GetAddr();
    return First <= FAddress && FAddress < First + Provider->GetSize();
}

bool TListPhysOutputs::Test(IAudioIDProvider* Provider) {
    if (Provider != nullptr && Provider->IsOutput() && Provider->GetChildCount() == 0 && Provider->GetType() == 63)
        FList.push_back(Provider);
    return false;
}

} // namespace Pxd_ns
