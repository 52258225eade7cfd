// The I/O overview of a console device.
#include "VAQPXData/IO/IOConfig.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

constexpr uint32_t IOConfigLogCode = 0x2005;
constexpr uint32_t IOConfigFilterAudio = 0x1;
constexpr uint32_t IOConfigFilterLogic = 0x2;
constexpr uint32_t IOConfigFilterStreams = 0x10;
constexpr uint32_t IOConfigFilterShowAlways = 0x4000;
constexpr uint32_t IOConfigFilterInputs = 0x40000000;
constexpr uint32_t IOConfigFilterOutputs = 0x80000000;
constexpr uint32_t IOConfigLogicTypeHidden = 29;
constexpr uint32_t IOConfigUnitOptions = 4;
constexpr uint32_t IOConfigCountOnly = 0x8;

uint32_t IOConfigRecordValue(IHWInfo* Record, const char16_t* Name) {
    IVAQPropertyManager* Props = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    return Props != nullptr ? Props->GetPropValue<uint32_t>(Name) : 0;
}

} // namespace

TIOConfig::TIOConfig(IBlockObject* Parent) : TPXObject(Parent, BlockID, false, 0) {
    SetClassInfo(&ClassID_TIOConfig);
    SetElemName(u"IOCONFIG");
    FDevice = GetDevice();
}

IVAQClass* TIOConfig::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TIOConfig(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TIOConfig::DoIOObject(TBlockFilter* Filter) {
    return Filter->GetResult();
}

std::vector<IIOUnit*> TIOConfig::OrderedUnits() {
    std::vector<IIOUnit*> Units;
    if (FDevice == nullptr)
        return Units;
    const uint32_t Count = FDevice->GetIOUnitCount();
    std::vector<uint32_t> Order;
    IPXProject* Project = GetProject();
    auto* DeviceObject = dynamic_cast<IPXObject*>(FDevice);
    if (Project != nullptr && Project->GetObjectOrder(DeviceObject, UnitOrderKind, Order)) {
        if (Order.size() > Count)
            Order.resize(Count);
        std::set<IIOUnit*> Seen;
        for (uint32_t ID : Order) {
            IIOUnit* Unit = nullptr;
            for (uint32_t Index = 0; Index < Count && Unit == nullptr; ++Index)
                if (IIOUnit* Candidate = FDevice->GetIOUnitAt(Index);
                    Candidate != nullptr && Candidate->GetUnitBlockID() == ID)
                    Unit = Candidate;
            if (Unit != nullptr && Seen.insert(Unit).second)
                Units.push_back(Unit);
        }
        return Units;
    }
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (IIOUnit* Unit = FDevice->GetIOUnitAt(Index))
            Units.push_back(Unit);
    return Units;
}

std::vector<uint32_t> TIOConfig::ShowAlwaysTypes() {
    std::vector<uint32_t> Types;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    if (Queries.GetActiveSet() == nullptr)
        return Types;
    TObjectsList List(nullptr, u"IOC_SHOWALWAYS_L");
    // The controller's part may name its own list; else the data set's list holds.
    if (FDevice != nullptr)
        if (const uint32_t Controller = FDevice->GetControllerType(); Controller != 0)
            for (uint32_t Index = 0, Count = FDevice->GetIOUnitCount(); Index < Count; ++Index) {
                IIOUnit* Unit = FDevice->GetIOUnitAt(Index);
                if (Unit == nullptr || Unit->GetPartNumber() != Controller)
                    continue;
                if (IHWInfo* Part = Queries.GetPartInfo(static_cast<int32_t>(Controller)))
                    Queries.PartOptions(Part, Unit->GetPartMode(), u"IO_UNITS_SHOWALWAYS", &List);
                break;
            }
    if (List.empty())
        Queries.KeyTerms(u"IO_UNITS_SHOWALWAYS", &List);
    for (const TListObject& Entry : List)
        Types.push_back(Entry.id);
    return Types;
}

bool TIOConfig::UnitMatches(IIOUnit* Unit, uint32_t Filter, const std::vector<uint32_t>& ShowAlways) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    IHWInfo* Part =
        Queries.GetActiveSet() != nullptr ? Queries.GetPartInfo(static_cast<int32_t>(Unit->GetPartNumber())) : nullptr;
    const uint32_t Mode = Unit->GetPartMode();
    if ((Filter & IOConfigFilterAudio) != 0 && Part != nullptr) {
        TObjectsList Signals(nullptr, u"IOC_LSTUNITS_SIGS");
        Queries.ListSignals(Part, Mode, &Signals, 0xC0000000);
        for (const TListObject& Entry : Signals) {
            auto* Signal = Entry.GetObject<IHWInfo>();
            if (Signal == nullptr)
                continue;
            const bool Output = IOConfigRecordValue(Signal, u"IOFlag") != 0;
            if ((Filter & IOConfigFilterInputs) != 0 && !Output)
                return true;
            if ((Filter & IOConfigFilterOutputs) != 0 && Output)
                return true;
            if ((Filter & IOConfigFilterStreams) != 0) {
                TObjectsList Channels(nullptr, u"IOC_LSTUNITS_CHS");
                Queries.ListSignalChannels(Signal, &Channels, nullptr);
                for (const TListObject& Channel : Channels)
                    if (IOConfigRecordValue(Channel.GetObject<IHWInfo>(), u"IOType") == '%')
                        return true;
            }
        }
    }
    if ((Filter & IOConfigFilterLogic) != 0 && Part != nullptr) {
        TObjectsList Logics(nullptr, u"IOC_LSTUNITS_LGCS");
        Queries.ListLogics(Part, Mode, &Logics);
        for (const TListObject& Entry : Logics) {
            auto* Logic = Entry.GetObject<IHWInfo>();
            if (Logic == nullptr || IOConfigRecordValue(Logic, u"Type") == IOConfigLogicTypeHidden)
                continue;
            const bool Output = IOConfigRecordValue(Logic, u"Direction") != 0;
            if ((Filter & IOConfigFilterInputs) != 0 && !Output)
                return true;
            if ((Filter & IOConfigFilterOutputs) != 0 && Output)
                return true;
        }
    }
    if ((Filter & IOConfigFilterShowAlways) != 0)
        return std::find(ShowAlways.begin(), ShowAlways.end(), Unit->GetPartNumber()) != ShowAlways.end();
    return false;
}

uint32_t TIOConfig::ListUnits(uint32_t Filter, TObjectsList* List, bool CountOnly) {
    if (Filter == 0)
        return 0;
    const std::vector<uint32_t> ShowAlways =
        (Filter & IOConfigFilterShowAlways) != 0 ? ShowAlwaysTypes() : std::vector<uint32_t>();
    uint32_t Matched = 0;
    for (IIOUnit* Unit : OrderedUnits()) {
        const uint32_t ID = Unit->GetUnitBlockID();
        if (TIOUnit::IsTemplateID(ID) || !UnitMatches(Unit, Filter, ShowAlways))
            continue;
        ++Matched;
        if (!CountOnly && List != nullptr) {
            auto* Object = dynamic_cast<IVAQEditObject*>(Unit->GetUnitPXObject());
            List->push_back(TListObject(Object, ID, UnicodeString()));
        }
    }
    return Matched;
}

uint32_t TIOConfig::CountPortSignals(const TUnitItemAddr& Ident, uint32_t Filter, uint32_t Options, uint32_t) {
    if (FDevice == nullptr)
        return 0;
    const uint32_t CountOptions = Options | IOConfigCountOnly;
    if (Ident.UnitID != 0) {
        IIOUnit* Unit = FDevice->GetIOUnitByID(Ident.UnitID);
        return Unit != nullptr ? Unit->ListPortSignals(Ident, Filter, nullptr, CountOptions) : 0;
    }
    uint32_t Sum = 0;
    for (uint32_t Index = 0, Count = FDevice->GetIOUnitCount(); Index < Count; ++Index)
        if (IIOUnit* Unit = FDevice->GetIOUnitAt(Index))
            Sum += Unit->ListPortSignals(Ident, Filter, nullptr, CountOptions);
    return Sum;
}

uint32_t TIOConfig::ListPortSignals(const TUnitItemAddr& Ident, TObjectsList* List, uint32_t Filter) {
    VAQLog(IOConfigLogCode, u"IOCOnfig::ListPortSignals of Ident=%d.%d, Filter=%08X",
           static_cast<int32_t>(Ident.UnitID), static_cast<int32_t>(Ident.PortOrItem), Filter);
    if (FDevice == nullptr)
        return 0;
    if (Ident.UnitID != 0) {
        IIOUnit* Unit = FDevice->GetIOUnitByID(Ident.UnitID);
        return Unit != nullptr ? Unit->ListPortSignals(Ident, Filter, List, IOConfigUnitOptions) : 0;
    }
    uint32_t Sum = 0;
    for (IIOUnit* Unit : OrderedUnits())
        Sum += Unit->ListPortSignals(Ident, Filter, List, IOConfigUnitOptions);
    return Sum;
}

void TIOConfig::ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) {
    TObjectsList List(nullptr, u"IOC_LSTOBJS_L");
    ListPortSignals(TUnitItemAddr(), &List, Selector);
    for (const TListObject& Entry : List)
        if (auto* Object = dynamic_cast<IPXObject*>(Entry.GetObject<IVAQEditObject>()))
            Objects.push_back(Object);
}

} // namespace Pxd_ns
