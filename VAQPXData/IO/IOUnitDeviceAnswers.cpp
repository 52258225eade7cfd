// The I/O unit's answers to its device: the exchange of its part type, its package members, its input logics and the
// check of a port before units are listed for it.
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"

#include <optional>

namespace Pxd_ns {

using namespace Bo_ns;

bool TIOUnit::SetUnitType(uint32_t PartType, int32_t ModeID, int32_t ModeBits) {
    // The device's 0 stands for "not given": the exchange with its checks, undo step and patches, or with the type
    // unchanged the mode switch.
    std::optional<int32_t> Mode;
    if (ModeID != 0)
        Mode = ModeID;
    std::optional<uint32_t> Bits;
    if (ModeBits != 0)
        Bits = static_cast<uint32_t>(ModeBits);
    return SetType(PartType, Mode, Bits);
}

void TIOUnit::AddPackageMember(IIOUnit* Unit, bool AsComponent) {
    if (Unit == nullptr || Unit == static_cast<IIOUnit*>(this))
        return;
    if (AsComponent)
        AddComponentID(Unit->GetUnitBlockID());
    else
        AddSubUnitID(Unit->GetUnitBlockID());
}

void TIOUnit::ListInputLogicSources(std::vector<IPXObject*>& Sources) {
    // The input that owns the first logic source stands for it in the device's list.
    for (uint32_t Index = 0, Count = FGPIs.Size(); Index < Count; ++Index) {
        auto* Input = dynamic_cast<TInputLogic*>(FGPIs.GetByIndex(Index));
        if (Input != nullptr && Input->GetLogicProviderCount(0) != 0)
            Sources.push_back(Input);
    }
}

int32_t TIOUnit::CheckPort(uint16_t LocalPort) {
    return GetConnectedUnit(LocalPort) != nullptr ? PortWiredError : 0;
}

} // namespace Pxd_ns
