// TEditControllerFixedProc: the list controller of a device's fixed processings, with the picker of a chain's source.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerFixedProc : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x0112002D;
    // Points the audio picker at the "Source" of the first selected chain.
    static constexpr int32_t SourceAction = 100;

    TEditControllerFixedProc(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
};

} // namespace Pxd_ns
