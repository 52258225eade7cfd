// The audio controller classes, registered with the program's controller factory.
#include "VAQPXLogic/Audio/AudioControllerClasses.h"

#include "VAQPXLogic/Audio/CtrlAudioSourceMC.h"
#include "VAQPXLogic/Audio/CtrlDownmix.h"
#include "VAQPXLogic/Audio/CtrlFixedProc.h"
#include "VAQPXLogic/Audio/CtrlFixedProcFct.h"
#include "VAQPXLogic/Audio/CtrlInputPool.h"
#include "VAQPXLogic/Audio/CtrlSwInserts.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

namespace Pxd_ns {

namespace {

template <class T>
void RegisterKind(TPXCtrlFactory& Factory) {
    Factory.RegisterKind(T::Kind, [](EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init) {
        return new T(Container, Init);
    });
}

} // namespace

void RegisterAudioControllerClasses() {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    RegisterKind<TEditControllerFixedProc>(Factory);
    RegisterKind<TEditControllerSwInserts>(Factory);
    RegisterKind<TEditControllerDownmix>(Factory);
    RegisterKind<TEditControllerInputPool>(Factory);
    RegisterKind<TEditControllerFixedProcFct>(Factory);
    RegisterKind<TEditControllerAudioSourceMC>(Factory);
}

} // namespace Pxd_ns
