// The combined-logic list controller of a virtual mixer.
#include "VAQPXLogic/Logic/CtrlCombiLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

TEditControllerCombiLogic::TEditControllerCombiLogic(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {}

TEditControllerCombiLogic::~TEditControllerCombiLogic() = default;

bool TEditControllerCombiLogic::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    auto* Mixer = dynamic_cast<IVirtualMixer*>(Context);
    if (Mixer == nullptr && Context != nullptr && dynamic_cast<Bo_ns::IBOBaseVector*>(Context) != nullptr) {
        // The mixer's own list, offered again (a wake-up takes the remembered context).
        Bo_ns::IBlockObject* Holder = Context->GetParent();
        auto* Owner = Holder != nullptr ? dynamic_cast<IVirtualMixer*>(Holder) : nullptr;
        if (Owner != nullptr && dynamic_cast<Bo_ns::IBlockObject*>(Owner->GetCombinedLogics()) == Context)
            Mixer = Owner;
    }
    auto* List = Mixer != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Mixer->GetCombinedLogics()) : nullptr;
    if (List == nullptr)
        return false;
    Context = List;
    return true;
}

bool TEditControllerCombiLogic::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    Bo_ns::IBlockObject* Holder = Vector != nullptr ? Context->GetParent() : nullptr;
    auto* Audio = Holder != nullptr ? dynamic_cast<IAudio*>(Holder) : nullptr;
    const bool Changed = Vector != FVector || Audio != FAudio;
    FVector = Vector;
    FAudio = Audio;
    return Changed;
}

UnicodeString TEditControllerCombiLogic::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

} // namespace Pxd_ns
