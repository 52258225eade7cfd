// THWFctBlockContainer: the block ids of a function block's containers, which also number the element types of a part.
#pragma once

#include <cstdint>

namespace Hwinfo_ns {

// Block ids of the containers; they also number the element types of a part.
enum THWFctBlockContainer : uint32_t {
    hfcSubPart = 4,
    hfcKeyInfo = 5,
    hfcDisplayInfo = 6,
    hfcEncoderInfo = 7,
    hfcAutoConnect = 9,
    hfcComponent = 10,
    hfcInterface = 12,
    hfcResource = 13,
    hfcRules = 14,
    hfcConsts = 15,
    hfcSignal = 16,
    hfcLogic = 17,
    hfcKeyValue = 18,
    hfcRelatedPart = 19,
    hfcRoutingTable = 20,
    hfcMessage = 23,
};

} // namespace Hwinfo_ns
