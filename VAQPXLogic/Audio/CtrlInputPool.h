// TEditControllerInputPool: the list controller of a device's input pools.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerInputPool : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x01120030;

    TEditControllerInputPool(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
};

} // namespace Pxd_ns
