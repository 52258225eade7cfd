// The input-pool list controller.
#include "VAQPXLogic/Audio/CtrlInputPool.h"

#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& InputPoolValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerInputPool::Kind;
        V.LimitKey = u"RESOURCE.MAX_INPUTPOOLS";
        V.ClassName = "TInputPool";
        V.ElementName = u"Input Pool";
        // Pools are neither dragged nor moved.
        V.Actions = MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect});
        V.Separator = false;
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerInputPool::TEditControllerInputPool(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, InputPoolValues()) {}

} // namespace Pxd_ns
