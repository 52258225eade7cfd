// Port connections and routing records of a unit.
#include "VAQPXData/IO/IOUnitRecords.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/IO/IOClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

// ---- port connection

TIOUnitPortConnect::TIOUnitPortConnect(IBlockObject* Parent) : TPXObject(Parent, 0, false, 2) {
    SetClassInfo(&ClassID_TIOUnitPortConnect);
    TVAQPropertyInfoTypesEx Props[] = {
        PropBits<0, 16>(u"MappedPort", FOptions, ttypUInt16),
        PropBits<29, 1>(u"AutoConnected", FOptions, ttypUInt8),
        PropBits<30, 1>(u"Extended", FOptions, ttypUInt8),
        PropBits<31, 1>(u"Redundant", FOptions, ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TIOUnitPortConnect::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOUnitPortConnect(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TIOUnitPortConnect::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        uint32_t Ident = FRemote.UnitAndPort();
        Sub->DoIO(u"Ident.Ident", Ident);
        Sub->DoIO(u"Options", FOptions);
        if (Sub->GetState() == bfsReading) {
            FRemote = TUnitItemAddr(static_cast<uint16_t>(Ident >> 16), static_cast<uint16_t>(Ident & 0xFFFF));
            UpdateProperties();
        }
    });
}

void TIOUnitPortConnect::SetConnection(uint16_t LocalPort, uint16_t RemoteUnit, uint16_t RemotePort) {
    const TUnitItemAddr Old = FRemote;
    SetID(LocalPort, 0);
    FRemote = TUnitItemAddr(RemoteUnit, RemotePort);
    IBaseDevice* Device = GetDevice();
    if (Device != nullptr && !Device->IsDeviceDestroying())
        Device->NotifyPortConnection(GetIOUnit(), Old, FRemote);
}

// ---- routing entry and routing address

TIOUnitRouting::TIOUnitRouting(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TIOUnitRouting);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Count", ttypUInt16), PropHeld(u"AddrIn", ttypUInt16), PropHeld(u"AddrOut", ttypUInt16),
        PropHeld(u"PortIn", ttypUInt8), PropHeld(u"PortOut", ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TIOUnitRouting::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOUnitRouting(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TIOUnitRouting::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIOPropertyManager(this);
    return Filter->GetResult();
}

TIOUnitRoutingAddr::TIOUnitRoutingAddr(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TIOUnitRoutingAddr);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Count", ttypUInt16),
        PropHeld(u"Addr", ttypUInt16),
        PropHeld(u"AudioID", ttypUInt32),
        PropHeld(u"Port", ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TIOUnitRoutingAddr::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOUnitRoutingAddr(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TIOUnitRoutingAddr::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIOPropertyManager(this);
    return Filter->GetResult();
}

} // namespace Pxd_ns
