// The key carrier, displays and fader encoders of a unit.
#include "VAQPXData/IO/UnitPanelParts.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/IO/IOClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

TKeyCarrierUnit::TKeyCarrierUnit(IBlockObject* Parent) : TPXObject(Parent, BlockID, false, 2) {
    SetClassInfo(&ClassID_TKeyCarrierUnit);
    SetElemName(u"TIOUnit");
    FKeys = new TPXObjectVec(&ClassID_TKey, this, 2, u"Key", 0);
}

TKeyCarrierUnit::~TKeyCarrierUnit() {
    delete FKeys;
}

IVAQClass* TKeyCarrierUnit::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKeyCarrierUnit(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TDisplay::TDisplay(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TDisplay);
}

IVAQClass* TDisplay::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TDisplay(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TFaderEncoder::TFaderEncoder(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TFaderEncoder);
}

IVAQClass* TFaderEncoder::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFaderEncoder(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

} // namespace Pxd_ns
