// TEditControllerTimer: the list of a virtual mixer's timers, reached from a timer or from the mixer.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IVirtualMixer;

class TEditControllerTimer : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120042;

    TEditControllerTimer(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
        : TEditControllerPXBOBase(Container, Init) {}

    UnicodeString GetElementName() override { return u"Timer"; }
    // Column 0 the row's position from 1, column 1 the timer's text, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A mixer, a timer of a mixer (or the mixer's timer list itself) gives the mixer's timer list; nothing else.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The timer list and its mixer; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;

private:
    IVirtualMixer* FMixer = nullptr;         // not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
};

} // namespace Pxd_ns
