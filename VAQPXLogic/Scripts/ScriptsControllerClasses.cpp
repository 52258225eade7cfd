// The script controller classes, registered with the program's controller factory, and their user messages.
#include "VAQPXLogic/Scripts/ScriptsControllerClasses.h"

#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/Scripts/CtrlScript.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUA.h"
#include "VAQPXLogic/Scripts/CtrlScriptLUATrigger.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow ScriptsControllerMessages[] = {
    {TEditControllerScript::MsgLimitReached, u"Maximum of Script count reached."},
    {TEditControllerScriptLUA::MsgSendFailed, u"%s"},
};

} // namespace

void RegisterScriptsControllerClasses() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(ScriptsControllerMessages,
                                                 static_cast<int>(std::size(ScriptsControllerMessages)));
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TEditControllerScript::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerScript(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerScriptLUA::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerScriptLUA(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerScriptLUATrigger::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerScriptLUATrigger(Container, Init);
                         });
}

} // namespace Pxd_ns
