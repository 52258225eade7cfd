// The switchable-insert list controller.
#include "VAQPXLogic/Audio/CtrlSwInserts.h"

#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TAudioListValues& SwInsertsValues() {
    static const TAudioListValues Values = [] {
        TAudioListValues V;
        V.Kind = TEditControllerSwInserts::Kind;
        V.LimitKey = u"RESOURCE.MAX_SWITCHABLE_INSERTS";
        V.ClassName = "TSwitchInsert";
        V.ElementName = u"Switchable Inserts";
        V.Actions = MakeActionSet({ecaAdd, ecaCopy, ecaPaste, ecaCut, ecaDelete, ecaDelKey, ecaMultiSelect,
                                   ecaMoveByDrag, ecaDragOut, TEditControllerSwInserts::SourceAction});
        V.Prefix = u"ECA_SRC";
        V.AddCaption = u"Add...";
        // Inserts cut from this list may come back into it.
        V.RefuseOwnCut = false;
        V.SourceAction = TEditControllerSwInserts::SourceAction;
        V.SourceCaption = u"Source ...";
        V.SourceOneRow = true;
        V.SourceOfInsert = true;
        return V;
    }();
    return Values;
}

} // namespace

TEditControllerSwInserts::TEditControllerSwInserts(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerAudioList(Container, Init, SwInsertsValues()) {}

} // namespace Pxd_ns
