// TEditControllerSwInserts: the list controller of a device's switchable inserts, with the picker of an insert's
// source.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerSwInserts : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x0112002C;
    // Points the audio picker at the "Source" of the one selected insert.
    static constexpr int32_t SourceAction = 101;

    TEditControllerSwInserts(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
};

} // namespace Pxd_ns
