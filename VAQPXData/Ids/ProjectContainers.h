// The containers of the project's id values: the vector of DSP plug-in ids and the id vectors of pot, audio and logic
// ids.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/DSPPluginID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"

#include <cstdint>

// Each vector lists its elements into object lists as edit objects, never finds an element by id
// (GetByID answers null), and reads an element as its number. The id vectors make their elements
// with the vector as parent in the register they were given (audio and logic ids with an empty
// name).
namespace Bo_ns {

extern template class TBVBaseVector<Vaqdspinfo_ns::TDSPPluginID>;
extern template class TBVVector<Vaqdspinfo_ns::TDSPPluginID>;
extern template class TBVBaseVector<Pxd_ns::TPotID>;
extern template class TBVIVector<Pxd_ns::TPotID>;
extern template class TBVBaseVector<Pxd_ns::TAudioID>;
extern template class TBVIVector<Pxd_ns::TAudioID>;
extern template class TBVBaseVector<Pxd_ns::TLogicID>;
extern template class TBVIVector<Pxd_ns::TLogicID>;

} // namespace Bo_ns

namespace Vaqdspinfo_ns {

// The DSP plug-in ids of a layer.
class TDSPPluginIDs : public Bo_ns::TBVVector<TDSPPluginID> {
public:
    TDSPPluginIDs(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags = 0)
        : TBVVector<TDSPPluginID>(Parent, ID, ContainerName, BlockFlags) {}
    // The class broker's form: an empty vector built from the class info (parameter 0 its block id).
    TDSPPluginIDs(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo)
        : TBVVector<TDSPPluginID>(Parent, ClassInfo) {}
    ~TDSPPluginIDs() override;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
};

} // namespace Vaqdspinfo_ns
