// The plain records a unit keeps: its port connections (TIOUnitPortConnect), routing entries (TIOUnitRouting) and
// routing addresses (TIOUnitRoutingAddr).
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <cstdint>

namespace Pxd_ns {

// A wire from the local port (the record's block id) to a port of another unit of the device.
class TIOUnitPortConnect : public TPXObject, public IIOUnitPortConnect {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOUnitPortConnect";
    static constexpr uint32_t RedundantBit = 0x80000000u;
    static constexpr uint32_t ExtendedBit = 0x40000000u;
    static constexpr uint32_t AutoConnectedBit = 0x20000000u;

    explicit TIOUnitPortConnect(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Ident.Ident" (remote unit id high, remote port low) and "Options".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    IBaseDevice* GetConnectDevice() { return GetDevice(); }
    IPXObject* AsPXObject() override { return this; }
    uint16_t GetRemoteUnitID() override { return FRemote.UnitID; }
    TUnitItemAddr GetRemoteAddress() override { return FRemote; }
    // The block id becomes the local port; the device hears the old and the new far end.
    void SetConnection(uint16_t LocalPort, uint16_t RemoteUnit, uint16_t RemotePort) override;
    uint32_t GetOptions() const noexcept { return FOptions; }

private:
    TUnitItemAddr FRemote;
    uint32_t FOptions = 0;
};

// Accepts the connections whose far end is the unit.
struct TConnectsToUnit {
    uint16_t UnitID = 0;
    bool operator()(IIOUnitPortConnect* Connect) const {
        return Connect != nullptr && Connect->GetRemoteUnitID() == UnitID;
    }
};

// A routing entry: "Count", "AddrIn", "AddrOut", "PortIn", "PortOut", held by the property manager.
class TIOUnitRouting : public TPXObject, public IIOUnitRouting {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOUnitRouting";

    explicit TIOUnitRouting(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    IPXObject* AsPXObject() override { return this; }
};

// A routing address: "Count", "Addr", "AudioID", "Port", held by the property manager.
class TIOUnitRoutingAddr : public TPXObject, public IIOUnitRoutingAddr {
public:
    static constexpr const char* ClassName = "Pxd_ns::TIOUnitRoutingAddr";

    explicit TIOUnitRoutingAddr(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    IPXObject* AsPXObject() override { return this; }
};

} // namespace Pxd_ns
