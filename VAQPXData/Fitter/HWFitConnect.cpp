// THWFitConnect: taking over a configured connection, its ends and their comparison.
#include "VAQPXData/Fitter/HWFitConnect.h"

#include <algorithm>

namespace Hwinfo_ns {

THWFitConnect::THWFitConnect(IBlockObject* Parent) : THWInfo(Parent) {}

bool THWFitConnect::AssignConfigConnect(const THWConfigConnect& Connect) {
    IHWFitter* Fitter = GetFitter();
    for (uint32_t End = 0; End < 2; ++End) {
        FConfigParts[End] = Connect.GetPart(End);
        FPorts[End] = Connect.GetPortID(End);
        IHWFitPart* Part = Fitter != nullptr ? Fitter->FindFitPart(FConfigParts[End]) : nullptr;
        FEnds[End] = Part != nullptr ? dynamic_cast<THWFitPart*>(Part) : nullptr;
    }
    if (FEnds[0] == nullptr || FEnds[1] == nullptr)
        return false;
    FEnds[0]->AddConnection(this);
    FEnds[1]->AddConnection(this);
    return true;
}

bool THWFitConnect::IsEndpoint(IHWFitPart* Part, uint32_t Port) {
    for (uint32_t End = 0; End < 2; ++End)
        if (FEnds[End] != nullptr && static_cast<IHWFitPart*>(FEnds[End]) == Part && FPorts[End] == Port)
            return true;
    return false;
}

bool THWFitConnect::IsSameConfigConnect(const THWConfigConnect& Connect) {
    const IHWConfigPart* A = Connect.GetPart(0);
    const IHWConfigPart* B = Connect.GetPart(1);
    const uint32_t PortA = Connect.GetPortID(0);
    const uint32_t PortB = Connect.GetPortID(1);
    return (FConfigParts[0] == A && FPorts[0] == PortA && FConfigParts[1] == B && FPorts[1] == PortB) ||
           (FConfigParts[0] == B && FPorts[0] == PortB && FConfigParts[1] == A && FPorts[1] == PortA);
}

bool THWFitConnect::IsSameConnection(IHWFitConnect* Other) {
    auto* Connect = Other != nullptr ? dynamic_cast<THWFitConnect*>(Other) : nullptr;
    if (Connect == nullptr)
        return false;
    if (Connect == this)
        return true;
    return (FEnds[0] == Connect->FEnds[0] && FPorts[0] == Connect->FPorts[0] && FEnds[1] == Connect->FEnds[1] &&
            FPorts[1] == Connect->FPorts[1]) ||
           (FEnds[0] == Connect->FEnds[1] && FPorts[0] == Connect->FPorts[1] && FEnds[1] == Connect->FEnds[0] &&
            FPorts[1] == Connect->FPorts[0]);
}

IHWFitPart* THWFitConnect::GetCoreSide() {
    if (FEnds[0] == nullptr || FEnds[1] == nullptr)
        return FEnds[0] != nullptr ? FEnds[0] : FEnds[1];
    return FEnds[1]->GetCoreDistance() < FEnds[0]->GetCoreDistance() ? FEnds[1] : FEnds[0];
}

uint32_t THWFitConnect::GetCoreDistance() {
    uint32_t Distance = 0xFFFFFFFFu;
    for (THWFitPart* End : FEnds)
        if (End != nullptr)
            Distance = std::min(Distance, End->GetCoreDistance());
    return Distance == 0xFFFFFFFFu ? 0 : Distance;
}

} // namespace Hwinfo_ns
