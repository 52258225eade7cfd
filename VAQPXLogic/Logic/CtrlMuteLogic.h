// TEditControllerMuteLogic: the read-only list of a console's mute logics (no add, remove or clipboard actions; a
// selected mute logic can still be renamed and its properties set).
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IAudio;

class TEditControllerMuteLogic : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120041;

    TEditControllerMuteLogic(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerMuteLogic() override;

    UnicodeString GetElementName() override { return u"Mute Logic"; }
    // Column 0 the row's position from 1, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    IAudio* GetAudio() const noexcept { return FAudio; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The context as a vector and the audio container that holds it; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;

private:
    IAudio* FAudio = nullptr;
    Bo_ns::IBOBaseVector* FVector = nullptr;
};

} // namespace Pxd_ns
