// RegisterLogicClasses: the creator rows of logic objects, scripts, monitor sets and pot controls.
#include "VAQPXData/Logic/LogicClasses.h"

#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LevelDetect.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LogicDelay.h"
#include "VAQPXData/Logic/LogicFct.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Logic/MuteLogic.h"
#include "VAQPXData/Logic/PotControl.h"
#include "VAQPXData/Logic/Script.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Logic/SelectorLogic.h"
#include "VAQPXData/Logic/SnapshotLogic.h"
#include "VAQPXData/Logic/VAQParserMessages.h"

namespace Pxd_ns {

void RegisterLogicClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TLogic", "Pxd_ns::TLogic", A, "", &TLogic::Create},
        {"TClockLogic", "Pxd_ns::TClockLogic", A, "", &TClockLogic::Create},
        {"TMuteLogic", "Pxd_ns::TMuteLogic", A, "", &TMuteLogic::Create},
        {"TLogicFct", "Pxd_ns::TLogicFct", A, "", &TLogicFct::Create},
        {"TLevelDetect", "Pxd_ns::TLevelDetect", A, "", &TLevelDetect::Create},
        {"TLogicDelay", "Pxd_ns::TLogicDelay", A, "", &TLogicDelay::Create},
        {"TScript", "Pxd_ns::TScript", A, "", &TScript::Create},
        {"TScriptLUA", "Pxd_ns::TScriptLUA", A, "", &TScriptLUA::Create},
        {"TLUAScriptTrigger", "Pxd_ns::TLUAScriptTrigger", A, "", &TLUAScriptTrigger::Create},
        {"TSelectorLogic", "Pxd_ns::TSelectorLogic", A, "", &TSelectorLogic::Create},
        {"TPXLogicMonitorSet", "Pxd_ns::TPXLogicMonitorSet", A, "", &TPXLogicMonitorSet::Create},
        {"TSnapshotLogic", "Pxd_ns::TSnapshotLogic", A, "", &TSnapshotLogic::Create},
        {"TPotControl", "Pxd_ns::TPotControl", A, "", &TPotControl::Create},
    };
    Registrar.Enter(Rows);
    // The expression engine's syntax messages, entered at every start.
    Vaqparser::RegisterParserMessages();
}

} // namespace Pxd_ns
