// IVAQUnitEditControl: what the I/O unit controllers ask of the unit painter's edit controller, which sits above them,
// and the process-wide maker that the program sets at its start.
#pragma once

#include "VAQPXData/Intf/IOIntf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {
class TObjectsList;
}
namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace EC_ns {
class TVAQUnitDragCtrlObj;
}

namespace Pxd_ns {

class IBaseDevice;
class IIOUnit;
class TVAQPartsBrowseViewInterf;

// While one lives, the edit controller's background reading of the device's units is stopped (and started again when
// it goes): the units may be changed on the calling thread.
class IVAQUnitEditHold {
public:
    virtual ~IVAQUnitEditHold() = default;
};

class IVAQUnitEditControl {
public:
    // An item picked in a painter: its address and kind.
    using TItemPicked = std::function<void(const TUnitItemAddr& Addr, uint16_t Kind)>;

    virtual ~IVAQUnitEditControl() = default;

    // ---- selection
    // The painter link the controller's init object gave (opaque here).
    virtual void AttachPainterLink(void* Link) = 0;
    virtual void SetDevice(IBaseDevice* Device) = 0;
    virtual void SetSelectedIdent(const TUnitItemAddr& Addr, uint16_t Kind) = 0;
    virtual TUnitItemAddr GetSelectedIdent(uint16_t& Kind) = 0;
    // Whether the selected unit has the selected port (false without unit or for port 0).
    virtual bool HasSelectedPort() = 0;
    // The address at the far end of the selected port's connection; empty when none.
    virtual TUnitItemAddr GetSelectedPortPartner() = 0;
    virtual void SetItemFilter(uint32_t Filter) = 0;
    // Lets go of painter, device, listeners and parts browser.
    virtual void Detach() = 0;
    virtual void SetPartsBrowseView(TVAQPartsBrowseViewInterf* View) = 0;

    // ---- edits
    // Deletes the unit with its signals; whether it went.
    virtual bool DeleteUnit(IIOUnit* Unit) = 0;
    // Sets the unit's function-block bits under the filter; whether it took them.
    virtual bool SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Filter) = 0;
    // Carries out the command of the drag object (its result in EditResult); whether it was handled.
    virtual bool PerformDrop(EC_ns::TVAQUnitDragCtrlObj* Command) = 0;
    // The answer to a question about an edit.
    virtual int32_t CheckDrop(EC_ns::TVAQUnitDragCtrlObj* Command) = 0;
    // Whether the unit exists and no other unit carries it.
    virtual bool IsTopLevelUnit(uint16_t UnitID) = 0;
    // A hardware part dragged from the parts tree: the drag starts, is cancelled or ends; whether it was taken.
    virtual bool PartDragBegin(uint32_t PartID, uint32_t ModeID) = 0;
    virtual bool PartDragCancel(uint32_t PartID, uint32_t ModeID) = 0;
    virtual bool PartDragEnd(uint32_t PartID, uint32_t ModeID) = 0;
    // The free ports that fit the port of the address, or that a part of the type in the mode can be wired to.
    virtual void ListCompatibleUnits(const TUnitItemAddr& Addr, std::vector<TUnitItemAddr>& Addresses) = 0;
    virtual void ListCompatibleUnitsForPart(uint32_t TypeID, uint32_t Bits, std::vector<TUnitItemAddr>& Addresses) = 0;
    // The selectable modes of the selected unit's part; answers 3 on success.
    virtual int32_t FilterUnitModes(Bo_ns::TObjectsList* Modes) = 0;
    // Holds the background reading while units are changed.
    virtual std::unique_ptr<IVAQUnitEditHold> Hold() = 0;
    // Whether the part in the mode (its function-block bits) may be placed into the device at all.
    virtual bool IsPartPlaceable(Hwinfo_ns::IHWPartInfo* Part, uint32_t PFBs) = 0;

    // ---- events
    virtual void SetItemPickedHandler(TItemPicked Handler) = 0;
    // The end of an edit: its kind and result. Installed only where no handler is yet; whether it was.
    using TEditStop = std::function<void(int32_t Kind, int32_t Result)>;
    virtual bool InstallEditStopHandler(TEditStop Handler) { return false; }
    // The undo target an edit records into is the one the handler answers (the owning controller's).
    virtual void SetUndoTargetHandler(std::function<void*()> Handler) = 0;
};

// Makes a new unit edit control (owned by the caller).
using TUnitEditControlMaker = IVAQUnitEditControl* (*)();
void SetUnitEditControlMaker(TUnitEditControlMaker Maker);
TUnitEditControlMaker GetUnitEditControlMaker();

} // namespace Pxd_ns
