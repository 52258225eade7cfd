// TTFTFlexKeyPosInfo: one flexible key position of a TFT page, the element it shows and the sub-position within it.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The block ID is the position number, counted from 0. An ordinary element is named by at most one position: naming
// it takes it from the position that held it; a container element may be named by several.
class TTFTFlexKeyPosInfo : public TPXObject, public ITFTFlexKeyPosInfo {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTFlexKeyPosInfo";
    // "FlexKeySubIdx" without a sub-position.
    static constexpr uint16_t NoSubPosition = 65534;

    TTFTFlexKeyPosInfo(Bo_ns::IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // ---- ITFTFlexKeyPosInfo
    ITFTView* GetView() override;
    IPXObject* GetObject() override { return this; }
    const IPXObject* GetObject() const override { return this; }

private:
    void AfterTftElemIDChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                              const Bo_ns::TVAQPropertyData& New, int32_t Event);
};

} // namespace Pxd_ns
