// The output-function controller classes, registered with the program's controller factory, and their user messages.
#include "VAQPXLogic/Outputs/OutputsControllerClasses.h"

#include "VAQPXLogic/Outputs/CtrlOutputFct.h"
#include "VAQPXLogic/Outputs/CtrlOutputFctConds.h"
#include "VAQPXLogic/Outputs/CtrlSOFConds.h"
#include "VAQPXLogic/Outputs/CtrlSOFInput.h"
#include "VAQPXLogic/Outputs/CtrlSuperOutputFct.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow OutputsControllerMessages[] = {
    {TEditControllerOutputFct::MsgLimitReached, u"Maximum of Output Functions count reached."},
};

} // namespace

void RegisterOutputsControllerClasses() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(OutputsControllerMessages,
                                                 static_cast<int>(std::size(OutputsControllerMessages)));
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TEditControllerOutputFct::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerOutputFct(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerOutputFctConds::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerOutputFctConds(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerSuperOutputFct::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerSuperOutputFct(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerSOFInput::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerSOFInput(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerSOFConds::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerSOFConds(Container, Init);
                         });
}

} // namespace Pxd_ns
