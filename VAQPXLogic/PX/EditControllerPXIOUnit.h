// TEditControllerPXIOUnit: the controller of one I/O unit shown in a unit painter. Its context is the unit, its rows
// are the unit's ports as unit item idents; it carries the view type the painter shows, the item idents a drag may
// be dropped on and the item types the painter lets the user pick, and tells its listener when either changes.
#pragma once

#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Pxd_ns {

class IIOUnit;

inline constexpr uint32_t EditControllerPXIOUnitKind = 0x0112004D;

class TEditControllerPXIOUnit : public TEditControllerPXBOBase {
public:
    using TChangeNotice = std::function<void()>;

    TEditControllerPXIOUnit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerPXIOUnit() override;

    // The edited unit (the context as an I/O unit); null without one.
    IIOUnit* GetIOUnit();
    // The view of the unit's part the painter shows.
    int32_t GetPartViewKind() const noexcept { return 1; }

    // The items a drag may be dropped on; a change is told through OnHighlightChanged.
    const std::vector<TUnitItemAddr>& GetHighlightUnits() const noexcept { return FHighlightUnits; }
    void SetHighlightUnits(const std::vector<TUnitItemAddr>& Idents);
    // The interaction-area types the painter lets the user pick; a change is told through OnItemTypesChanged.
    uint32_t GetItemTypes() const noexcept { return FItemTypes; }
    void SetItemTypes(uint32_t Types);

    // The first row naming the item (unit, port or item and kind; the device id counts when both name one): its
    // object, its row in Index (-1 for none) and in Count the number of rows naming it.
    Bo_ns::IVAQEditObject* FindListObject(const TBUnitItemIdent& Ident, int32_t& Index, int32_t* Count = nullptr);

    TChangeNotice OnHighlightChanged;
    TChangeNotice OnItemTypesChanged;

protected:
    uint32_t GetOwnKind() override { return EditControllerPXIOUnitKind; }
    // One row per port of the unit, in port order.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    std::vector<std::unique_ptr<TBUnitItemIdent>> FPortRows;
    std::vector<TUnitItemAddr> FHighlightUnits;
    uint32_t FItemTypes = 0;
};

} // namespace Pxd_ns
