// The answer of the DSP-module mix-in that needs the block object: the module's id.
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

namespace Pxd_ns {

uint32_t TDSPModule::GetModuleID() {
    return FOwner != nullptr ? FOwner->GetID() : 0;
}

} // namespace Pxd_ns
