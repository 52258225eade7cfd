// TFaderEncoder: its computed property, fixed texts, property copy and the encoder interface.
#include "VAQPXData/Keys/FaderEncoder.h"

#include "VAQData/Core/BlockFilterIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

TFaderEncoder::TFaderEncoder(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TFaderEncoder);
}

IVAQClass* TFaderEncoder::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFaderEncoder(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

} // namespace Pxd_ns
