// What the id filters of the project model share: a check that refuses the candidate instead of throwing, the numeric
// properties of the objects they look at, and the candidate's providing object, id and device.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>
#include <string_view>

namespace Pxd_ns::IDFilterHelp {

// Runs a check and refuses the candidate when it throws: a filter answers, it never raises.
template <class F>
bool Safely(F&& Check) noexcept {
    try {
        return Check();
    } catch (...) {
        return false;
    }
}

inline IPXObject* AsPX(Bo_ns::IBlockObject* Object) {
    return CachedCast<IPXObject>(Object);
}
inline Bo_ns::IBlockObject* AsBO(IPXObject* Object) {
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

// A numeric property of the object; false when it has none.
inline bool ReadNumber(IPXObject* PXO, std::u16string_view Name, int32_t& Value) {
    Bo_ns::IVAQPropertyManager* Manager = PXO != nullptr ? PXO->AsPropertyManager() : nullptr;
    Bo_ns::TVAQPropertyData Data;
    if (Manager == nullptr || !Manager->GetPropData(Name, Data) || Data.GetKind() == Bo_ns::pdkEmpty)
        return false;
    Value = Data.AsInt32();
    return true;
}
inline bool ReadNumber(Bo_ns::IBlockObject* Object, std::u16string_view Name, int32_t& Value) {
    return ReadNumber(AsPX(Object), Name, Value);
}

// Whether the object has the property.
inline bool HasProperty(IPXObject* PXO, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Manager = PXO != nullptr ? PXO->AsPropertyManager() : nullptr;
    return Manager != nullptr && Manager->HasProperty(Name, true);
}

inline Bo_ns::IBlockObject* ProvidingObject(Bo_ns::IItemIDProvider* Candidate) {
    return Candidate != nullptr ? Candidate->GetOwner() : nullptr;
}
inline uint32_t CandidateID(Bo_ns::IItemIDProvider* Candidate) {
    return Candidate != nullptr ? Candidate->GetID() : 0;
}
inline IBaseDevice* DeviceOf(Bo_ns::IBlockObject* Object) {
    IPXObject* PXO = AsPX(Object);
    return PXO != nullptr ? PXO->GetDevice() : nullptr;
}

} // namespace Pxd_ns::IDFilterHelp
