// The link between a hardware-parts browser and the unit edit controller: the parts (type and mode) that travel
// between them, what the controller asks of the browser, and what the browser asks of the controller.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <deque>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Pxd_ns {

// A hardware part in one of its modes: the part type, the mode's function-block bits and the part's record (not
// owned; null when the browser has none).
struct TPartIDModeID {
    uint32_t TypeID = 0;
    uint32_t PFBs = 0;
    Hwinfo_ns::IHWPartInfo* PartInfo = nullptr;
};
using TPartIDModeIDs = std::deque<TPartIDModeID>;

class TVAQPartsBrowseViewCBInterf;

// What the controller asks of a parts browser.
class TVAQPartsBrowseViewInterf {
public:
    // Replaces the browser's set of parts that fit the current selection.
    virtual void SetCompatibleParts(const TPartIDModeIDs& Parts) = 0;
    // The browser's current list of parts.
    virtual TPartIDModeIDs GetParts() = 0;
    // The controller that serves the browser, or null.
    virtual void SetCallback(TVAQPartsBrowseViewCBInterf* Callback) = 0;
    // Shows why a part could not be placed (an empty text: nothing to say).
    virtual void ShowError(const UnicodeString& Text) = 0;
    // The name of the hardware tree's node the browser shows as its root; a browser without a tree ignores it.
    virtual void SetRootName(const UnicodeString& Name) {}

protected:
    ~TVAQPartsBrowseViewInterf() = default;
};

// What a parts browser asks of the controller.
class TVAQPartsBrowseViewCBInterf {
public:
    // The answer comes later, through the browser's SetCompatibleParts: Out is emptied.
    virtual void RequestCompatibleParts(const TPartIDModeIDs& Parts, TPartIDModeIDs& Out) = 0;
    // Adds a unit of the part to the device (connected to the selected unit when there is one); true when a unit
    // was added. A refusal is shown through the view's ShowError.
    virtual bool PlacePart(TVAQPartsBrowseViewInterf* View, uint32_t TypeID, uint32_t PFBs) = 0;
    virtual void OnPartsBrowseViewShutdown(TVAQPartsBrowseViewInterf* View) = 0;
    virtual void OnPartDragBegin(const TPartIDModeID& Part) = 0;
    virtual void OnPartDragCancel(const TPartIDModeID& Part) = 0;
    virtual void OnPartDragEnd(const TPartIDModeID& Part) = 0;
    virtual bool QueryTopLevelUnit(uint16_t UnitID) = 0;
    virtual bool DeleteUnitByID(uint16_t UnitID) = 0;

protected:
    ~TVAQPartsBrowseViewCBInterf() = default;
};

} // namespace Pxd_ns
