// The selector source list controller.
#include "VAQPXLogic/Audio/CtrlSelSrcList.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/PX/ListControllerShape.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& SelSrcListValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerSelSrcList::Kind;
        V.LimitKey = u"RESOURCE.MAX_SEL_SOURCE_LISTS";
        V.ClassName = "TSelSourceList";
        V.ElementName = u"Selector Source List";
        V.Actions = MakeActionSet(
            {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
        V.RefuseOwnCut = false;
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerSelSrcList::TEditControllerSelSrcList(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, SelSrcListValues()) {}

bool TEditControllerSelSrcList::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != ecaMoveByDrag)
        return TEditControllerAudioList::IsActionEnabled(ActionID, DragObject);
    const bool Enabled = !GetSelectedList().empty();
    return OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, Enabled) : Enabled;
}

UnicodeString TEditControllerSelSrcList::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* List = Row != nullptr ? dynamic_cast<ISelSourceList*>(Row) : nullptr;
    if (List == nullptr) {
        const int32_t Index = Row != nullptr ? IndexOfObject(Row) : -1;
        return Column == 1 && Index >= 0 && IsObjectHidden(Index) ? Row->GetLabel() : UnicodeString();
    }
    if (Column != 2)
        return TEditControllerAudioList::GetCellText(Row, Column);
    Bo_ns::IBOBaseVector* Entries = List->GetSelSources();
    const uint32_t Count = Entries != nullptr ? Entries->Size() : 0;
    return Count == 1 ? UnicodeString(u"1 Entry") : Platform::Format(u"%u Entries", Count);
}

void TEditControllerSelSrcList::OnAddExecute(Platform::TCustomAction* Sender) {
    if (GetVector() == nullptr)
        return;
    if (!BelowLimit(GetVector(), GetLimit())) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgLimitReached, u"");
        return;
    }
    TEditControllerAudioList::OnAddExecute(Sender);
}

} // namespace Pxd_ns
