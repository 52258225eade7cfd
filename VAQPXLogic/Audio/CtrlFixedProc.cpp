// The fixed-processing list controller.
#include "VAQPXLogic/Audio/CtrlFixedProc.h"

#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& FixedProcValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerFixedProc::Kind;
        V.LimitKey = u"RESOURCE.MAX_FIXED_PROCESSINGS";
        V.ClassName = "TFixedProc";
        V.ElementName = u"Fixed Processing";
        V.Plural = u"Fixed Processings";
        V.Actions = MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect,
                                   ecaMoveByDrag, ecaDragOut, TEditControllerFixedProc::SourceAction});
        V.SourceAction = TEditControllerFixedProc::SourceAction;
        V.SourceCaption = u"Source...";
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerFixedProc::TEditControllerFixedProc(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, FixedProcValues()) {}

} // namespace Pxd_ns
