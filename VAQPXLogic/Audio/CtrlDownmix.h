// TEditControllerDownmix: the list controller of a device's 5.1 downmixes; a selected downmix shows its list.
#pragma once

#include "VAQPXLogic/Audio/AudioListController.h"

namespace Pxd_ns {

class TEditControllerDownmix : public TEditControllerAudioList {
public:
    static constexpr uint32_t Kind = 0x01120052;

    TEditControllerDownmix(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

protected:
    // A downmix offered as context is replaced by the vector that holds it.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // Renumbers the vector from 1 before elements are inserted, pasted or moved.
    void DoInitOptions() override;
    // Only downmixes are pasted here.
    bool AcceptsPaste(const EC_ns::TVAQEditClipboard& Clipboard) override;
    bool AcceptsNextPasted(Bo_ns::IBlockObject* Source) override;
};

} // namespace Pxd_ns
