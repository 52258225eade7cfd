// RegisterIOClasses: the creator rows of units, channels, GPIO ports and routing records.
#include "VAQPXData/IO/IOClasses.h"

#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQPXData/IO/UnitItemIdent.h"

namespace Pxd_ns {

void RegisterIOClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TIOUnit", "Pxd_ns::TIOUnit", A, "", &TIOUnit::Create},
        {"TIOChannel", "Pxd_ns::TIOChannel", A, "", &TIOChannel::Create},
        {"TInputLogic", "Pxd_ns::TInputLogic", A, "", &TInputLogic::Create},
        {"TOutputLogic", "Pxd_ns::TOutputLogic", A, "", &TOutputLogic::Create},
        {"TIOUnitPortConnect", "Pxd_ns::TIOUnitPortConnect", A, "", &TIOUnitPortConnect::Create},
        {"TIOUnitRoutingAddr", "Pxd_ns::TIOUnitRoutingAddr", A, "", &TIOUnitRoutingAddr::Create},
        {"TIOUnitRouting", "Pxd_ns::TIOUnitRouting", A, "", &TIOUnitRouting::Create},
        {"TBUnitItemIdent", "Pxd_ns::TBUnitItemIdent", A, "", &TBUnitItemIdent::Create},
        {"TIOConfig", "Pxd_ns::TIOConfig", A, "", &TIOConfig::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
