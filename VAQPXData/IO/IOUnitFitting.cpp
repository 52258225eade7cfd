// The I/O unit's answers to its device's hardware fitting, unit connections and signal routing: its network group,
// its wires, its component reference and sub-units, its compatible interfaces, the owner of a port, its DSP signals
// and its kind for the routing.
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/IOUnitRecords.h"
#include "VAQUtil/VAQSync.h"

namespace Pxd_ns {

using namespace Bo_ns;

void TIOUnit::SetNetworkGroup(uint32_t Group) {
    SetNetworkDistance(Group);
}

void TIOUnit::ListPortLinks(std::vector<TUnitPortLink>& Links) {
    Vaqutil_ns::TBAutoLock Wires(FConnections.GetBlockObject(), 0, "TIOUnit::ListPortLinks");
    for (uint32_t Index = 0, Count = FConnections.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FConnections.GetByIndex(Index);
        auto* Record = Element != nullptr ? dynamic_cast<IIOUnitPortConnect*>(Element) : nullptr;
        if (Record == nullptr)
            continue;
        const TUnitItemAddr Far = Record->GetRemoteAddress();
        Links.push_back({static_cast<uint16_t>(Element->GetID()), Far.UnitID, Far.PortOrItem});
    }
}

uint32_t TIOUnit::GetComponentRef() {
    // Only a component names the unit it belongs to; a sub-unit's owner is its meta unit.
    return FComponentID != 0 ? FPackageID : 0;
}

void TIOUnit::ListSubUnitIDs(std::vector<uint32_t>& IDs) {
    for (uint32_t Index = 0, Count = FSubUnits.Size(); Index < Count; ++Index)
        IDs.push_back(FSubUnits[Index]);
}

uint16_t TIOUnit::FindCompatibleInterface(const TUnitItemAddr& Other) {
    return FindCompatibleFreePort(Other);
}

bool TIOUnit::CanConnectPortTo(uint16_t LocalPort, IIOUnit* Remote, uint16_t RemotePort) {
    return IsInterfaceCompatible(LocalPort, Remote, RemotePort);
}

uint32_t TIOUnit::GetPortOwnerID(uint16_t Port, std::u16string_view) {
    // A mapped port is served by the sub-unit or component its interface names.
    uint16_t Served = Port;
    IIOUnit* Owner = ResolveSubUnitPort(this, Served);
    return Owner != nullptr ? Owner->GetUnitBlockID() : GetID();
}

void TIOUnit::ListDSPSignals(bool Outputs, std::vector<TUnitDSPSignal>& Signals) {
    // Each audio range of the unit in the direction is one signal: its base address with the direction
    // bit, and its size as the channel count.
    for (uint32_t Index = 0, Count = GetAudioIDProviderCount(); Index < Count; ++Index) {
        IAudioIDProvider* Provider = GetAudioIDProviderAt(Index);
        if (Provider == nullptr)
            continue;
        const uint32_t Addr = Provider->GetAddrRecord();
        const uint32_t Size = Provider->GetSize();
        if (((Addr & 0x8000) != 0) != Outputs || Size == 0 || Size > 0xFFFF)
            continue;
        Signals.push_back({Addr & 0xFFFF, static_cast<uint16_t>(Size)});
    }
}

uint32_t TIOUnit::GetRoutingKind() {
    return static_cast<uint32_t>(GetUnitKind());
}

} // namespace Pxd_ns
