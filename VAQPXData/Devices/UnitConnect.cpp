// TBaseDevice: connecting two units through the interfaces of their parts, the resource cloud of a unit and the
// messages of the device's fitter.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t UnitConnectLogCode = 0x2005;
// A cloud deeper than this many units is cut (logged): a unit that is its own sub-unit or a cycle of
// sub-units stops earlier, at the centre already listed.
constexpr uint32_t MaxCloudDepth = 512;

// The units' component references: two set ones must agree; with only P's set (when asked), it must
// name Q.
bool UnitConnectBelongTogether(IIOUnit* P, IIOUnit* Q, bool OneSided) {
    const uint32_t RefP = P->GetComponentRef();
    const uint32_t RefQ = Q->GetComponentRef();
    if (RefP != 0 && RefQ != 0)
        return RefP == RefQ;
    if (OneSided && RefP != 0 && RefQ == 0)
        return RefP == Q->GetUnitBlockID();
    return true;
}

// The interfaces of P's part in the database's order; the database knows resources by their upper-case names.
bool UnitConnectInterfaces(IIOUnit* P, std::u16string_view Resource, std::vector<uint16_t>& Ports) {
    IPXHWDBPort* Port = GetHWDBPort();
    std::u16string Upper(Resource);
    Platform::ToUpperInPlace(Upper);
    return Port != nullptr && Port->ListPartInterfaces(P->GetPartNumber(), P->GetPartMode(), Upper, Ports);
}

} // namespace

int32_t TBaseDevice::ConnectPartInterfaces(IIOUnit* P, IIOUnit* Q, std::u16string_view Resource, bool Flag) {
    if (P == nullptr || Q == nullptr || !UnitConnectBelongTogether(P, Q, true))
        return 0;
    std::vector<uint16_t> Interfaces; // "BDConctPartsIFs"
    if (!UnitConnectInterfaces(P, Resource, Interfaces))
        return 0;
    for (uint16_t Interface : Interfaces) {
        if (P->GetConnectedUnit(Interface) != nullptr)
            continue;
        const uint16_t Fitting =
            Q->FindCompatibleInterface(TUnitItemAddr(static_cast<uint16_t>(P->GetUnitBlockID()), Interface));
        if (Fitting != 0)
            return P->ConnectPort(Interface, Q, Fitting, Flag) ? 1 : 0;
    }
    return 0;
}

int32_t TBaseDevice::ConnectTwoPartInterfaces(IIOUnit* P, IIOUnit* Q, uint16_t Interface, bool Flag) {
    if (P == nullptr || Q == nullptr || !UnitConnectBelongTogether(P, Q, false))
        return 0;
    std::vector<uint16_t> Interfaces; // "BDCnct2PartsIFs"
    if (!UnitConnectInterfaces(P, u"", Interfaces))
        return 0;
    for (uint16_t Own : Interfaces)
        if (P->GetConnectedUnit(Own) == nullptr && P->CanConnectPortTo(Own, Q, Interface))
            return P->ConnectPort(Own, Q, Interface, Flag) ? 1 : 0;
    return 0;
}

// ---- resource clouds

uint32_t TBaseDevice::CollectResourceCloud(uint32_t Centre, TObjectsList& List, std::u16string_view Resource,
                                           bool Force) {
    std::u16string Upper(Resource);
    Platform::ToUpperInPlace(Upper);
    return CollectCloudOf(Centre, List, Upper, Force, 0);
}

uint32_t TBaseDevice::CollectCloudOf(uint32_t Centre, TObjectsList& List, std::u16string_view Resource, bool Force,
                                     uint32_t Depth) {
    if (!Force && UpdateHWFitting(0) != 4)
        return 0;
    if (List.HasID(Centre))
        return 0;
    if (Depth >= MaxCloudDepth) {
        VAQLog(UnitConnectLogCode, u"Resource Cloud: unit %u is deeper than %u units, not followed", Centre,
               MaxCloudDepth);
        return 0;
    }
    // The unit is checked before the fitter is asked about it.
    IIOUnit* Unit = GetIOUnit(Centre);
    if (Unit == nullptr)
        return 0;
    IHWFitter* Fitter = GetCurrentFitter();
    if (Fitter == nullptr)
        return 0;
    const TKindedValue Value = Fitter->GetPartValue(Centre, Resource, 0);
    if (!Value.HasFixedValue() && !Value.IsSum())
        return 0;
    IPXObject* Object = Unit->GetUnitPXObject();
    List.push_back(TListObject(Object != nullptr ? Object->AsEditObject() : nullptr, Centre, Unit->GetUnitName()));

    std::vector<TUnitPortLink> Links;
    Unit->ListPortLinks(Links);
    for (const TUnitPortLink& Link : Links) {
        const TKindedValue Far = Fitter->GetConnectionCapacity(Link.RemoteUnit, Link.RemotePort, Resource);
        const TKindedValue Own = Fitter->GetConnectionCapacity(Centre, Link.LocalPort, Resource);
        if (Far.IsUnset() || Far.IsNoCapacity() || Own.IsUnset() || Own.IsNoCapacity())
            continue;
        CollectCloudOf(Link.RemoteUnit, List, Resource, Force, Depth + 1);
    }
    std::vector<uint32_t> SubUnits;
    Unit->ListSubUnitIDs(SubUnits);
    for (uint32_t Sub : SubUnits)
        CollectCloudOf(Sub, List, Resource, Force, Depth + 1);

    if (!List.empty() && List[0].id == Centre) {
        UnicodeString Names;
        for (const TListObject& Entry : List) {
            if (!Names.empty())
                Names += u", ";
            Names += Entry.name;
        }
        VAQLog(UnitConnectLogCode, u"Resource Cloud: Center= %d, Cloud =%s", static_cast<int32_t>(Centre), Names);
    }
    return static_cast<uint32_t>(List.size());
}

// ---- fitter messages

void TBaseDevice::ListFitterMessages(TObjectsList* List) {
    TObjectsList Own(nullptr, u"BDGetHWFtMsgTxt");
    TObjectsList& Target = List != nullptr ? *List : Own;
    Target.Clear();
    IHWFitter* Fitter = GetCurrentFitter();
    if (Fitter == nullptr)
        return;
    Fitter->ListResultParts(Target);
    for (const TListObject& Entry : Target)
        Vaqinfo_ns::OPMAddInfo(Entry.name);
}

} // namespace Pxd_ns
