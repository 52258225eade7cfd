// Helpers the TFT classes share: named data types, numbers of item-id properties, records that properties refer
// to, known ids of a data type, and undo steps.
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>
#include <string_view>

namespace Pxd_ns {

// The named data type of the project when the class broker knows it, else the plain type.
Bo_ns::ttyp TFTNamedType(TPXObject& Owner, const char16_t* TypeName, const Bo_ns::ttyp& Plain);
// The number a property of the manager holds (the id of an item-id reference); the default without the property.
uint32_t TFTNumber(Bo_ns::IVAQPropertyManager* Properties, std::u16string_view Name, uint32_t Default);
// The property manager of the record the item-id property refers to, or null ("no record").
Bo_ns::IVAQPropertyManager* TFTReferencedRecord(TPXObject& Object, std::u16string_view Name);
// The id of the number in the data type's id space when the project's item register knows it.
bool TFTKnownID(TPXObject& Object, const char16_t* TypeName, uint32_t Number, uint32_t& ID);
class ITFTControl;
// The control's property manager (through its project object), or null.
Bo_ns::IVAQPropertyManager* TFTControlProps(ITFTControl* Control);
// The lowest id the project's item register holds in the data type's id space; false when it holds none.
bool TFTFirstID(TPXObject& Object, const char16_t* TypeName, uint32_t& ID);
// Records an undo step for the object with the caption (and two empty texts) on the object's project.
void TFTRecordUndo(TPXObject& Object, Bo_ns::IBlockObject* Target, const char16_t* Caption);

} // namespace Pxd_ns
