// What output functions and super output functions share inside the mixer folder: the typed id properties of their
// conditions and sources, reading those held ids, the steps up their parent chain and emptying their lists.
#pragma once

#include "VAQData/Properties/VAQPropertyInfo.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {
class IBlockObject;
class IVAQClass;
} // namespace Bo_ns

namespace Pxd_ns {

class TPXObject;
class TPXObjectVec;

// The project's value registers of logic and audio ids.
inline constexpr uint32_t OFLogicRegister = 1;
inline constexpr uint32_t OFAudioRegister = 2;
// The flag word of the logic conditions, and the preset sub-channel "none" of the audio sources.
inline constexpr uint32_t OFLogicFlags = 2;
inline constexpr uint32_t OFNoSubChannel = 255;

// The named id type with its value register, name and third parameter, bound to the owner; a plain 32-bit number
// where the type is not registered (a bare model).
Bo_ns::ttyp OFIDType(TPXObject& Owner, const char16_t* TypeName, uint32_t Register, const char16_t* Name,
                     uint32_t Third);
// The value object the owner's own property holds; null for a missing property or one that holds a number.
Bo_ns::IVAQClass* OFHeldObject(TPXObject& Owner, std::u16string_view Name);
// The object the given number of parent steps up; null where the chain ends first.
Bo_ns::IBlockObject* OFGrandParent(Bo_ns::IBlockObject& Object, uint32_t Steps);
// The value of the named audio-, logic- or pot-id property of the source, set on the target's.
void OFCopyIDValues(TPXObject& Target, TPXObject& Source, std::u16string_view Name);
// Text of at most 16 characters through the project's label filter.
Bo_ns::ttyp* OFLabelType();
// Deletes every element of the list.
void OFDeleteAll(TPXObjectVec& List);

} // namespace Pxd_ns
