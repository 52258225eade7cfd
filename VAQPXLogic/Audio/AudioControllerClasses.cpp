// The audio controller classes, registered with the program's controller factory.
#include "VAQPXLogic/Audio/AudioControllerClasses.h"

#include "VAQPXLogic/Audio/CtrlAudioSourceMC.h"
#include "VAQPXLogic/Audio/CtrlDownmix.h"
#include "VAQPXLogic/Audio/CtrlFixedProc.h"
#include "VAQPXLogic/Audio/CtrlFixedProcFct.h"
#include "VAQPXLogic/Audio/CtrlInputPool.h"
#include "VAQPXLogic/Audio/CtrlSelSourceItems.h"
#include "VAQPXLogic/Audio/CtrlSelSrcList.h"
#include "VAQPXLogic/Audio/CtrlSelector.h"
#include "VAQPXLogic/Audio/CtrlSwInserts.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow AudioControllerMessages[] = {
    {TEditControllerSelSrcList::MsgLimitReached,
     u"The maximum number of selector sources has already been reached. Source was not added."},
};

template <class T>
void RegisterKind(TPXCtrlFactory& Factory) {
    Factory.RegisterKind(T::Kind, [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
        return new T(Container, Init);
    });
}

} // namespace

void RegisterAudioControllerClasses() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(AudioControllerMessages,
                                                 static_cast<int>(std::size(AudioControllerMessages)));
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    RegisterKind<TEditControllerFixedProc>(Factory);
    RegisterKind<TEditControllerSwInserts>(Factory);
    RegisterKind<TEditControllerDownmix>(Factory);
    RegisterKind<TEditControllerInputPool>(Factory);
    RegisterKind<TEditControllerFixedProcFct>(Factory);
    RegisterKind<TEditControllerAudioSourceMC>(Factory);
    RegisterKind<TEditControllerSelSourceItems>(Factory);
    RegisterKind<TEditControllerSelector>(Factory);
    RegisterKind<TEditControllerSelSrcList>(Factory);
}

} // namespace Pxd_ns
