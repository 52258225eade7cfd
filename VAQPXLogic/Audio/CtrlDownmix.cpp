// The 5.1 downmix list controller.
#include "VAQPXLogic/Audio/CtrlDownmix.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& DownmixValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerDownmix::Kind;
        V.LimitKey = u"RESOURCE.MAX_DOWNMIXES_ENH";
        V.ClassName = "TDownmix";
        V.ElementName = u"5.1 Downmix";
        V.Plural = u"5.1 Downmix";
        V.Actions = MakeActionSet(
            {ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect, ecaMoveByDrag, ecaDragOut});
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerDownmix::TEditControllerDownmix(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, DownmixValues()) {}

bool TEditControllerDownmix::CheckContext(Bo_ns::IBlockObject*& Context) {
    const bool Taken = TEditControllerAudioList::CheckContext(Context);
    if (Context != nullptr && dynamic_cast<IDownmix*>(Context) != nullptr)
        Context = Context->GetParent();
    return Taken;
}

void TEditControllerDownmix::DoInitOptions() {
    SetOption(ecoRenumberFrom1);
}

bool TEditControllerDownmix::AcceptsPaste(const TVAQEditClipboard& Clipboard) {
    if (!TEditControllerAudioList::AcceptsPaste(Clipboard))
        return false;
    Bo_ns::TObjectsList Live;
    Clipboard.ListLiveObjects(Live);
    for (const Bo_ns::TListObject& Entry : Live)
        if (dynamic_cast<IDownmix*>(ToBlockObject(&Entry)) == nullptr)
            return false;
    return true;
}

bool TEditControllerDownmix::AcceptsNextPasted(Bo_ns::IBlockObject* Source) {
    return dynamic_cast<IDownmix*>(Source) != nullptr && TEditControllerAudioList::AcceptsNextPasted(Source);
}

} // namespace Pxd_ns
