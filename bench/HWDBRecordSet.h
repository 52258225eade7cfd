// The synthetic hardware data set of the record benchmarks: about 100 records per part.
#pragma once

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"

#include <cstddef>
#include <cstdint>

namespace BenchHWDB {

template <class T>
T* Append(Hwinfo_ns::THWDBObjectVector* Vector, uint32_t ID) {
    auto* Record = dynamic_cast<T*>(Vector->Add(Bo_ns::InvalidIndex));
    Record->SetID(ID, Bo_ns::sidNotify);
    return Record;
}

// Parts of two function blocks of 45 keys, a constant, a resource, a logic signal and a sub-part
// each, and a second mode; answers the record count, the root included.
inline size_t FillRecordSet(Hwinfo_ns::THWInfoRoot& Root, int32_t Parts) {
    using namespace Hwinfo_ns;
    size_t Records = 1;
    for (int32_t Type = 1; Type <= Parts; ++Type) {
        auto* Part = Append<THWPartInfo>(Root.GetParts(), static_cast<uint32_t>(Type));
        Part->SetName(u"Part");
        Records += 2;
        for (uint32_t BlockID : {0u, 1u}) {
            THWFctBlock* Block =
                BlockID == 0 ? Part->GetDefaultFctBlock(0) : Append<THWFctBlock>(Part->GetFctBlocks(), 1);
            Block->SetConstValue(u"MAX", 8);
            Block->SetResourceValue(u"DSP", 2);
            for (uint32_t K = 1; K <= 45; ++K)
                Append<THWKeyInfo>(Block->GetContainer(hfcKeyInfo), K)
                    ->SetPropValue(u"DefaultText", UnicodeString(u"KEY"));
            Append<THWLogic>(Block->GetContainer(hfcLogic), 1);
            Append<THWPartCombi>(Block->GetContainer(hfcSubPart), 4);
            Records += 1 + 2 + 45 + 2;
        }
        Append<THWPartMode>(Part->GetPartModes(), 1);
        Records += 1;
    }
    return Records;
}

} // namespace BenchHWDB
