// RegisterMixerClasses: the creator rows of the virtual mixer's objects: timers, automix groups, selectors, output
// functions, pots, buses, routing and snapshots.
#include "VAQPXData/Mixer/MixerClasses.h"

#include "VAQPXData/Mixer/AutomixGroup.h"
#include "VAQPXData/Mixer/MixerSnapshot.h"
#include "VAQPXData/Mixer/MixerTimer.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Mixer/OutputRouting.h"
#include "VAQPXData/Mixer/PGMRoutingRule.h"
#include "VAQPXData/Mixer/Pot.h"
#include "VAQPXData/Mixer/SelSourceList.h"
#include "VAQPXData/Mixer/Selector.h"
#include "VAQPXData/Mixer/SumBus.h"
#include "VAQPXData/Mixer/SuperOutputFct.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

namespace Pxd_ns {

void RegisterMixerClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TSelSource", "Pxd_ns::TSelSource", A, "", &TSelSource::Create},
        {"TSelSourceList", "Pxd_ns::TSelSourceList", A, "", &TSelSourceList::Create},
        {"TOFCondition", "Pxd_ns::TOFCondition", A, "", &TOFCondition::Create},
        {"TOutputFct", "Pxd_ns::TOutputFct", A, "", &TOutputFct::Create},
        {"TSelector", "Pxd_ns::TSelector", A, "", &TSelector::Create},
        {"TPot", "Pxd_ns::TPot", A, "", &TPot::Create},
        {"TSoftPot", "Pxd_ns::TSoftPot", A, "", &TSoftPot::Create},
        {"TExtPotInfo", "Pxd_ns::TExtPotInfo", A, "", &TExtPotInfo::Create},
        {"TPGMRoutingRule", "Pxd_ns::TPGMRoutingRule", A, "", &TPGMRoutingRule::Create},
        {"TVirtualMixer", "Pxd_ns::TVirtualMixer", A, "", &TVirtualMixer::Create},
        {"TMixerTimer", "Pxd_ns::TMixerTimer", A, "", &TMixerTimer::Create},
        {"TSumBus", "Pxd_ns::TSumBus", A, "", &TSumBus::Create},
        {"TCleanFeedBus", "Pxd_ns::TCleanFeedBus", A, "", &TCleanFeedBus::Create},
        {"TOutputRouting", "Pxd_ns::TOutputRouting", A, "", &TOutputRouting::Create},
        {"TSuperOutputFct", "Pxd_ns::TSuperOutputFct", A, "", &TSuperOutputFct::Create},
        {"TMixerSnapshotChannel", "Pxd_ns::TMixerSnapshotChannel", A, "", &TMixerSnapshotChannel::Create},
        {"TMixerSnapshot", "Pxd_ns::TMixerSnapshot", A, "", &TMixerSnapshot::Create},
        {"TSOFSource", "Pxd_ns::TSOFSource", A, "", &TSOFSource::Create},
        {"TSOFSources", "Pxd_ns::TSOFSources", A, "0, \"SOURCE\", 2", &TSOFSources::Create},
        {"TSOFInputs", "Pxd_ns::TSOFInputs", A, "0, \"INPUT\", 2", &TSOFInputs::Create},
        {"TAutomixGroup", "Pxd_ns::TAutomixGroup", A, "", &TAutomixGroup::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
