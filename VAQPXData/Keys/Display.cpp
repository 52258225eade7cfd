// TDisplay and TDisplayLine: their properties, hardware defaults, lines and stored form.
#include "VAQPXData/Keys/Display.h"

#include "VAQData/Core/BlockFilterIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

TDisplay::TDisplay(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TDisplay);
}

IVAQClass* TDisplay::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TDisplay(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

} // namespace Pxd_ns
