// The logic controller classes, registered with the program's controller factory, and their user messages.
#include "VAQPXLogic/Logic/LogicControllerClasses.h"

#include "VAQPXLogic/Logic/CtrlClockLogic.h"
#include "VAQPXLogic/Logic/CtrlCombiLogic.h"
#include "VAQPXLogic/Logic/CtrlControlLinkCondition.h"
#include "VAQPXLogic/Logic/CtrlLevelDetect.h"
#include "VAQPXLogic/Logic/CtrlLogicDelay.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/Logic/CtrlLogicFctSrc.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "VAQPXLogic/Logic/CtrlMuteLogic.h"
#include "VAQPXLogic/Logic/CtrlSelLogic.h"
#include "VAQPXLogic/Logic/CtrlSnapshotLogic.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow LogicControllerMessages[] = {
    {TEditControllerClockLogic::MsgLimitReached, u"Maximum of Clock logics count reached."},
    {TEditControllerLogicFct::MsgLimitReached, u"Maximum of Logic Functions count reached."},
    {TEditControllerLevelDetect::MsgLimitReached, u"Maximum of Level Detects count reached."},
    {TEditControllerLogicDelay::MsgLimitReached, u"Maximum of Logic Delays count reached."},
    {TEditControllerSelLogic::MsgLimitReached, u"Maximum of Selector Logics count reached."},
    {TEditControllerSelLogic::MsgNoSelectors, u"Can not define Selector Logic without Selectors!"},
    {TEditControllerControlLinkCondition::MsgLimitReached, u"Maximum of Control Link Conditions reached."},
};

// Makes the controller class under its kind.
template <class T>
void RegisterLogicKind(TPXCtrlFactory& Factory) {
    Factory.RegisterKind(T::Kind, [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
        return new T(Container, Init);
    });
}

} // namespace

void RegisterLogicControllerClasses() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(LogicControllerMessages,
                                                 static_cast<int>(std::size(LogicControllerMessages)));
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TEditControllerClockLogic::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerClockLogic(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerLogicFct::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerLogicFct(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerLogicFctSrc::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerLogicFctSrc(Container, Init);
                         });
    RegisterLogicKind<TEditControllerLevelDetect>(Factory);
    RegisterLogicKind<TEditControllerLogicDelay>(Factory);
    RegisterLogicKind<TEditControllerSelLogic>(Factory);
    RegisterLogicKind<TEditControllerMuteLogic>(Factory);
    RegisterLogicKind<TEditControllerControlLinkCondition>(Factory);
    RegisterLogicKind<TEditControllerSnapshotLogic>(Factory);
    RegisterLogicKind<TEditControllerCombiLogic>(Factory);
    RegisterLogicKind<TEditControllerLogicMonitor>(Factory);
    RegisterLogicKind<TEditControllerLogicMonitorSet>(Factory);
}

} // namespace Pxd_ns
