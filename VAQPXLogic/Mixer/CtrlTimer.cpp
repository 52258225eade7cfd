// The timer list controller of a virtual mixer.
#include "VAQPXLogic/Mixer/CtrlTimer.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

namespace {

// The mixer whose timer list the object is, or holds, or is.
IVirtualMixer* TimerMixerOf(Bo_ns::IBlockObject* Object) {
    if (auto* Mixer = dynamic_cast<IVirtualMixer*>(Object))
        return Mixer;
    Bo_ns::IBlockObject* Vector = nullptr;
    if (dynamic_cast<IMixerTimer*>(Object) != nullptr)
        Vector = Object->GetParent();
    else if (dynamic_cast<Bo_ns::IBOBaseVector*>(Object) != nullptr)
        Vector = Object;
    Bo_ns::IBlockObject* Holder = Vector != nullptr ? Vector->GetParent() : nullptr;
    auto* Mixer = Holder != nullptr ? dynamic_cast<IVirtualMixer*>(Holder) : nullptr;
    if (Mixer == nullptr || dynamic_cast<Bo_ns::IBlockObject*>(Mixer->GetTimers()) != Vector)
        return nullptr;
    return Mixer;
}

} // namespace

bool TEditControllerTimer::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    if (Context == nullptr)
        return true;
    IVirtualMixer* Mixer = TimerMixerOf(Context);
    auto* Timers = Mixer != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Mixer->GetTimers()) : nullptr;
    if (Timers == nullptr)
        return false;
    Context = Timers;
    return true;
}

bool TEditControllerTimer::InitContext(EC_ns::TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    Bo_ns::IBlockObject* Holder = Context != nullptr ? Context->GetParent() : nullptr;
    auto* Mixer = Holder != nullptr ? dynamic_cast<IVirtualMixer*>(Holder) : nullptr;
    const bool Changed = Vector != FVector || Mixer != FMixer;
    FVector = Vector;
    FMixer = Mixer;
    return Changed;
}

UnicodeString TEditControllerTimer::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

} // namespace Pxd_ns
