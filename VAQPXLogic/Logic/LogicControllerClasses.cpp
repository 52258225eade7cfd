// The logic controller classes, registered with the program's controller factory, and their user messages.
#include "VAQPXLogic/Logic/LogicControllerClasses.h"

#include "VAQPXLogic/Logic/CtrlClockLogic.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/Logic/CtrlLogicFctSrc.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow LogicControllerMessages[] = {
    {TEditControllerClockLogic::MsgLimitReached, u"Maximum of Clock logics count reached."},
    {TEditControllerLogicFct::MsgLimitReached, u"Maximum of Logic Functions count reached."},
};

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
}

} // namespace Pxd_ns
