// The container instances of the data layer: value vectors of indexed strings and 16-bit numbers, vectors of any block
// object and the list of byte vectors.
#pragma once

#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/HexNum.h"
#include "VAQData/Values/IndexedStrings.h"

#include <cstdint>

namespace Bo_ns {

// Value vectors of the data model beside those of the value-vector unit (plain 8-, 16- and 32-bit
// numbers, THexNum<unsigned int>, the set of 32-bit numbers):
//   TBVVector<TIBString<uint16_t,16>>  interface names with a 16-bit index
//   TBVVector<TIBString<uint32_t,16>>  encoder bus names with a 32-bit index
//   TBVVector<TIBString<uint32_t,32>>  location names with a 32-bit index
//   TBVVector<THexNum<unsigned short>> 16-bit DSP channel numbers
// The element type decides what the template answers (see TBVBaseVector): indexed strings are
// found by index and read as numbers from their text; the numbers are never found by id. The
// indexed strings compare only by their text, so their vectors are instantiated where they are
// used and never as a whole.
extern template class TBVBaseVector<THexNum<unsigned short>>;
extern template class TBVVector<THexNum<unsigned short>>;

// Vectors of any block object: each named list passes the class id of the objects it creates.
extern template class TBOVector<IBlockObject, 0, 0>;
extern template class TBaseObjectVector<IBlockObject>;

// The list of byte vectors creates each new element as an empty byte vector under itself.

template <>
inline IBlockObject* TBOVector<TBVVector<unsigned char>, 0, 0>::CreateElement() {
    return new TBVVector<unsigned char>(static_cast<IBlockObject*>(this));
}

extern template class TBOVector<TBVVector<unsigned char>, 0, 0>;

} // namespace Bo_ns
