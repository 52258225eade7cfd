// The mixer controller classes, registered with the program's controller factory, and their user messages.
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"

#include "VAQPXLogic/Mixer/CtrlAutoMixGroup.h"
#include "VAQPXLogic/Mixer/CtrlChAssFCh.h"
#include "VAQPXLogic/Mixer/CtrlChAssFader.h"
#include "VAQPXLogic/Mixer/CtrlChMapping.h"
#include "VAQPXLogic/Mixer/CtrlChParamDefault.h"
#include "VAQPXLogic/Mixer/CtrlChSnap.h"
#include "VAQPXLogic/Mixer/CtrlChSnapPos.h"
#include "VAQPXLogic/Mixer/CtrlDSPPluginsLayer.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/Mixer/CtrlFixedInsert.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"
#include "VAQPXLogic/Mixer/CtrlMixing.h"
#include "VAQPXLogic/Mixer/CtrlMxSnap.h"
#include "VAQPXLogic/Mixer/CtrlOverrides.h"
#include "VAQPXLogic/Mixer/CtrlPGMRules.h"
#include "VAQPXLogic/Mixer/CtrlTimer.h"
#include "VAQPXLogic/Mixer/CtrlVMixers.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow MixerControllerMessages[] = {
    {TEditControllerFaderChs::MsgLimitReached, u"Maximum number of Fader channels reached."},
    // The mixer's answer when a clean feed lacks pot addresses.
    {0x6102004C, u"There are not enough poteniometer/encoder addresses left to insert %d %s."},
};

} // namespace

void RegisterMixerControllerClasses() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(MixerControllerMessages,
                                                 static_cast<int>(std::size(MixerControllerMessages)));
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    Factory.RegisterKind(TEditControllerFaderChs::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerFaderChs(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerFixedInsert::Kind,
                         [](auto* C, auto* I) { return new TEditControllerFixedInsert(C, I); });
    Factory.RegisterKind(TEditControllerTimer::Kind,
                         [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
                             return new TEditControllerTimer(Container, Init);
                         });
    Factory.RegisterKind(TEditControllerChParamDefault::Kind,
                         [](EC_ns::IVAQEC_Container* C, EC_ns::TVAQEditCtrlBaseInit* I) {
                             return new TEditControllerChParamDefault(C, I);
                         });
    Factory.RegisterKind(TEditControllerMixing::Kind,
                         [](auto* Container, auto* Init) { return new TEditControllerMixing(Container, Init); });
    Factory.RegisterKind(TEditControllerChAssFader::Kind,
                         [](auto* C, auto* I) { return new TEditControllerChAssFader(C, I); });
    Factory.RegisterKind(TEditControllerChAssFCh::Kind,
                         [](auto* C, auto* I) { return new TEditControllerChAssFCh(C, I); });
    Factory.RegisterKind(TEditControllerDSPPluginsLayer::Kind,
                         [](auto* C, auto* I) { return new TEditControllerDSPPluginsLayer(C, I); });
    Factory.RegisterKind(TEditControllerMixerRestriction::Kind,
                         [](auto* C, auto* I) { return new TEditControllerMixerRestriction(C, I); });
    Factory.RegisterKind(TEditControllerPGMRules::Kind,
                         [](auto* C, auto* I) { return new TEditControllerPGMRules(C, I); });
    Factory.RegisterKind(TEditControllerOverrides::Kind,
                         [](auto* C, auto* I) { return new TEditControllerOverrides(C, I); });
    Factory.RegisterKind(TEditControllerAutoMixGroup::Kind,
                         [](auto* C, auto* I) { return new TEditControllerAutoMixGroup(C, I); });
    Factory.RegisterKind(TEditControllerChSnap::Kind, [](auto* C, auto* I) { return new TEditControllerChSnap(C, I); });
    Factory.RegisterKind(TEditControllerMxSnap::Kind, [](auto* C, auto* I) { return new TEditControllerMxSnap(C, I); });
    Factory.RegisterKind(TEditControllerVMixers::Kind,
                         [](auto* C, auto* I) { return new TEditControllerVMixers(C, I); });
    Factory.RegisterKind(TEditControllerChSnapPos::Kind,
                         [](auto* C, auto* I) { return new TEditControllerChSnapPos(C, I); });
    Factory.RegisterKind(TEditControllerChMapping::Kind,
                         [](auto* C, auto* I) { return new TEditControllerChMapping(C, I); });
}

} // namespace Pxd_ns
