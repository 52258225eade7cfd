// TLogicSourceRequirement: the record, its text and its test, and its making from a destination logic id.
#include "VAQPXData/Logic/LogicSourceRequirement.h"

#include "Platform/Format.h"
#include "VAQPXData/Ids/LogicID.h"

namespace Pxd_ns {

UnicodeString TLogicSourceRequirement::ToText() const {
    return Platform::Format(u"%s_C(%08x)_F(%08x)_A(%u)", Spec.GetDebugText(), Spec.Capabilities, Flags,
                            AllDevices ? 1u : 0u);
}

bool TLogicSourceRequirement::Accepts(const TLogicSourcePattern& Pattern) const noexcept {
    return Pattern.Kind == 0 || MatchPattern(Pattern, Spec);
}

TLogicSourceRequirement GetSourceRequirement(TLogicID* Destination, bool AllDevices) {
    TLogicSourceRequirement Requirement;
    Requirement.AllDevices = AllDevices;
    if (Destination == nullptr) {
        Requirement.Spec.Capabilities = TLogicAcceptSpec::GenericAccept;
        return Requirement;
    }
    Requirement.Flags = Destination->GetFlags();
    Requirement.Spec = BuildAcceptSpec(Destination, AllDevices);
    return Requirement;
}

} // namespace Pxd_ns
