// The I/O unit controller: the unit as context, its ports as rows, and the painter settings it carries.
#include "VAQPXLogic/PX/EditControllerPXIOUnit.h"

#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

TEditControllerPXIOUnit::TEditControllerPXIOUnit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TEditControllerPXIOUnit");
}

TEditControllerPXIOUnit::~TEditControllerPXIOUnit() {
    OnHighlightChanged = nullptr;
    OnItemTypesChanged = nullptr;
}

IIOUnit* TEditControllerPXIOUnit::GetIOUnit() {
    return dynamic_cast<IIOUnit*>(GetContext());
}

void TEditControllerPXIOUnit::SetHighlightUnits(const std::vector<TUnitItemAddr>& Idents) {
    if (Idents == FHighlightUnits)
        return;
    FHighlightUnits = Idents;
    if (OnHighlightChanged)
        OnHighlightChanged();
}

void TEditControllerPXIOUnit::SetItemTypes(uint32_t Types) {
    if (Types == FItemTypes)
        return;
    FItemTypes = Types;
    if (OnItemTypesChanged)
        OnItemTypesChanged();
}

Bo_ns::IVAQEditObject* TEditControllerPXIOUnit::FindListObject(const TBUnitItemIdent& Ident, int32_t& Index,
                                                               int32_t* Count) {
    Index = -1;
    Bo_ns::IVAQEditObject* Found = nullptr;
    int32_t Matches = 0;
    const TUnitItemKey& Key = Ident.GetKey();
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row) {
        auto* Item = dynamic_cast<TBUnitItemIdent*>(GetObjectAt(Row));
        if (Item == nullptr)
            continue;
        const TUnitItemKey& Other = Item->GetKey();
        const bool SameDevice = Key.DeviceID == 0 || Other.DeviceID == 0 || Key.DeviceID == Other.DeviceID;
        if (!SameDevice || Key.Kind != Other.Kind || Key.UnitID != Other.UnitID || Key.PortOrItem != Other.PortOrItem)
            continue;
        if (Matches++ == 0) {
            Found = Item;
            Index = Row;
        }
    }
    if (Count != nullptr)
        *Count = Matches;
    return Found;
}

void TEditControllerPXIOUnit::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) {
    if (Level != 0)
        return;
    FPortRows.clear();
    auto* Unit = TIOUnit::AsIOUnit(GetIOUnit());
    auto* Device = Unit != nullptr ? dynamic_cast<TBaseDevice*>(Unit->GetDevice()) : nullptr;
    if (Device == nullptr)
        return;
    std::vector<TBaseDevice::TUnitPortInterface> Ports;
    Device->ListUnitPortInterfaces(Unit, 0, {}, {}, &Ports);
    const auto UnitID = static_cast<uint16_t>(Unit->GetUnitBlockID());
    for (const TBaseDevice::TUnitPortInterface& Port : Ports) {
        if (Port.InterfaceID == 0)
            continue;
        auto Row = std::make_unique<TBUnitItemIdent>(UnitID, Port.InterfaceID, TBUnitItemIdent::KindPort, nullptr,
                                                     uint8_t{0}, false);
        List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row.get()), Port.InterfaceID));
        FPortRows.push_back(std::move(Row));
    }
}

} // namespace Pxd_ns
