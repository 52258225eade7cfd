// TDSPPluginIDs: the list of DSP plug-in ids of a fader layer (element name "DSPFct").
#pragma once

#include "VAQDSPData/DSPPluginID.h"
#include "VAQData/Values/BVVector.h"

#include <cstdint>

namespace Bo_ns {

extern template class TBVBaseVector<Vaqdspinfo_ns::TDSPPluginID>;
extern template class TBVVector<Vaqdspinfo_ns::TDSPPluginID>;

} // namespace Bo_ns

namespace Vaqdspinfo_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TDSPPluginIDs{
    0x8FCBFB3A, 0x36E9, 0x49C2, {0xB3, 0xD7, 0xB4, 0x93, 0x87, 0x6C, 0x2C, 0x24}};

// The list writes every id as one value under its element name and, when read, empties itself and
// appends the stored values in order. It lists its elements as edit objects, never finds an element
// by id and reads an element as its number. An index beyond the end is logged and throws.
class TDSPPluginIDs : public Bo_ns::TBVVector<TDSPPluginID> {
public:
    TDSPPluginIDs(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags = 0)
        : TBVVector<TDSPPluginID>(Parent, ID, ContainerName, BlockFlags) {}
    // The class broker's form: an empty vector built from the class info (parameter 0 its block id).
    TDSPPluginIDs(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo)
        : TBVVector<TDSPPluginID>(Parent, ClassInfo) {}
    ~TDSPPluginIDs() override;

    static constexpr const char* ClassName = "Pxd_ns::TDSPPluginIDs";
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
};

} // namespace Vaqdspinfo_ns
