// The rotary selector list controller.
#include "VAQPXLogic/Audio/CtrlSelector.h"

#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& SelectorValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerSelector::Kind;
        V.LimitKey = u"RESOURCE.MAX_ROTARY_SELECTORS";
        V.ClassName = "TSelector";
        V.ElementName = u"Selector";
        V.Actions = MakeActionSet(
            {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
        V.Prefix = u"ECA_SRC";
        V.AddCaption = u"Add...";
        V.Separator = false;
        V.RefuseOwnCut = false;
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerSelector::TEditControllerSelector(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, SelectorValues()) {}

bool TEditControllerSelector::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != ecaDragOut)
        return TEditControllerAudioList::IsActionEnabled(ActionID, DragObject);
    const bool Enabled = DragObject != nullptr && !DragObject->GetDragSrcObjs().empty();
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerSelector::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr || dynamic_cast<ISelector*>(Row) == nullptr)
        return TEditControllerPXBOBase::GetCellText(Row, Column);
    return TEditControllerAudioList::GetCellText(Row, Column);
}

} // namespace Pxd_ns
