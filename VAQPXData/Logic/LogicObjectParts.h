// What the selector logics, snapshot logics and scripts share: their short label and the type of a logic-id property
// that names a logic source.
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>

namespace Pxd_ns {

class TLogicID;
class TPXObject;

// A label of at most 16 characters, the object's label, announced when it changes, UTF-8 in its 8-bit form.
inline constexpr uint16_t ShortLabelLength = 16;
inline constexpr uint16_t ShortLabelFlags = Bo_ns::vsfIsObjectLabel | Bo_ns::vsfNotifyOnChange | Bo_ns::vsfUTF8;

// A logic id of the project's logic-id register with the name and the flag word 2 of logic sources.
Bo_ns::ttyp LogicSourceType(TPXObject* Owner, const char16_t* Name);
// Takes the other id's value; nothing when either is missing.
void CopyLogicSource(TLogicID* To, TLogicID* From);

} // namespace Pxd_ns
