// RegisterAudioClasses: the creator rows of DSP processing, faders, fader channels, layers, snapshots and the DSP
// plug-ins.
#include "VAQPXData/Audio/AudioClasses.h"

#include "VAQDSPData/DSPPluginID.h"
#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Audio/CombinedLogic.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/DSPFrame.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Audio/Downmix.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Audio/FixedProcFct.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Audio/SnapshotPosition.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Audio/SwitchInsert.h"

namespace Pxd_ns {

void RegisterAudioClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TDSPFrame", "Pxd_ns::TDSPFrame", A, "", &TDSPFrame::Create},
        {"TInputPool", "Pxd_ns::TInputPool", A, "", &TInputPool::Create},
        {"TSwitchInsert", "Pxd_ns::TSwitchInsert", A, "", &TSwitchInsert::Create},
        {"TFixedProc", "Pxd_ns::TFixedProc", A, "", &TFixedProc::Create},
        {"TFixedProcFct", "Pxd_ns::TFixedProcFct", A, "", &TFixedProcFct::Create},
        {"TFaderCh", "Pxd_ns::TFaderCh", A, "", &TFaderCh::Create},
        {"TFader", "Pxd_ns::TFader", A, "", &TFader::Create},
        {"TLayer", "Pxd_ns::TLayer", A, "", &TLayer::Create},
        {"TSnapshotType", "Pxd_ns::TSnapshotType", A, "", &TSnapshotType::Create},
        {"TDSP", "Pxd_ns::TDSP", A, "", &TDSP::Create},
        {"TFittingProcessor", "Pxd_ns::TFittingProcessor", A, "", &TFittingProcessor::Create},
        {"TDSPProcessBlock", "Pxd_ns::TDSPProcessBlock", A, "", &TDSPProcessBlock::Create},
        {"TSnapshotPosition", "Pxd_ns::TSnapshotPosition", A, "", &TSnapshotPosition::Create},
        {"TCombinedLogic", "Pxd_ns::TCombinedLogic", A, "", &TCombinedLogic::Create},
        {"TDSPPlugin", "Pxd_ns::TDSPPlugin", A, "", &TDSPPlugin::Create},
        {"TDSPPluginChannelDefault", "Pxd_ns::TDSPPluginChannelDefault", A, "", &TDSPPluginChannelDefault::Create},
        {"TDSPPluginID", "Vaqdspinfo_ns::TDSPPluginID", A, "", &Vaqdspinfo_ns::TDSPPluginID::Create},
        {"TDSPPluginIDs", "Pxd_ns::TDSPPluginIDs", B, "", &Vaqdspinfo_ns::TDSPPluginIDs::Create},
        {"TDownmix", "Pxd_ns::TDownmix", A, "", &TDownmix::Create},
        {"TOverrideValue", "Pxd_ns::TOverrideValue", A, "", &TOverrideValue::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
