// The mute-logic list controller.
#include "VAQPXLogic/Logic/CtrlMuteLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

TEditControllerMuteLogic::TEditControllerMuteLogic(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {}

TEditControllerMuteLogic::~TEditControllerMuteLogic() = default;

bool TEditControllerMuteLogic::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Vector = Context != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(Context) : nullptr;
    Bo_ns::IBlockObject* Parent = Vector != nullptr ? Context->GetParent() : nullptr;
    auto* Audio = Parent != nullptr ? dynamic_cast<IAudio*>(Parent) : nullptr;
    const bool Changed = Vector != FVector || Audio != FAudio;
    FVector = Vector;
    FAudio = Audio;
    return Changed;
}

UnicodeString TEditControllerMuteLogic::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    return ListCellText(*this, Row, Column);
}

} // namespace Pxd_ns
