// The console edit controller's two background tasks: the parts of the parts browser that may be mounted on the
// console, and the console groups with the console types that still take every mounted module. Each copies what it
// needs on the main thread before its run; the run reads only those copies and the hardware database; the result
// reaches the controller on the main thread.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitPartsFilter.h"
#include "VAQData/Core/ObjectList.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Hwinfo_ns {
class IHWInterface;
class IUnitPortManager;
} // namespace Hwinfo_ns

namespace Pxd_ns {

class IIOUnit;
class TVAQConsoleEditCtrlr;

// Asked before each candidate, criterion and interface of a filter run: true ends the run.
class IConsoleFilterStopper {
public:
    virtual bool StopRequested() = 0;

protected:
    ~IConsoleFilterStopper() = default;
};

// What a console type must offer: a mount place for a new module's interface (1), the mount place of a mounted
// module (2, the module's port that faces the console) or an item status the console allows (8).
enum TConsoleCriterionKind : uint32_t {
    cctHasPortType = 1,
    cctHasPortIDType = 2,
    cctGaps = 4,
    cctItemStatus = 8,
    cctNPortsFree = 16,
};

struct TConsoleCriterion {
    uint32_t Kind = 0;
    Hwinfo_ns::IHWInterface* Interface = nullptr;
    uint32_t ID = 0;
    uint32_t Count = 0x7FFFFFFF;
    UnicodeString TypeText;
};
using TConsoleCriterionList = std::deque<TConsoleCriterion>;

// What the interchange filter reads of the console: taken on the main thread, so that a run on a worker never asks
// the live unit. Without a console nothing passes.
struct TConsoleSnapshot {
    bool HasConsole = false;
    uint16_t UnitID = 0;
    uint32_t PartType = 0;
    // The bit of the console's own item status (no value counts as 3).
    uint32_t StatusBit = 0;
    // The console as the interface rules see it; only runs on the main thread pass it on.
    Hwinfo_ns::IUnitPortManager* PortManager = nullptr;
    // The console's ports with a unit connected, ascending.
    std::vector<uint16_t> Occupied;
    bool IsOccupied(uint32_t Port) const;
};

// A named list of the hardware database: the terms of the relation of that key (id: the term's value, tag: its
// second value), else the defines of the namespace.
void ListHWDBNamed(const UnicodeString& Name, Bo_ns::TObjectsList& List);

// A console group as this controller keeps it: its console types (id = part type, tag = mode id) and its number.
struct TCECConsoleGroup {
    Bo_ns::TObjectsList Types{nullptr, u"CONSGRP_CONS"};
    uint32_t Number = 0;
};

// The compatible parts of the console: entries of mountable part kinds whose item status the filter allows and which
// fit a free mount place of the console (every entry when the console's type is still chosen automatically among
// several). Nothing passes while the groups are being worked out.
class TCECFilterCompat : public TUECFilterCompat, public IConsoleFilterStopper {
public:
    explicit TCECFilterCompat(TVAQConsoleEditCtrlr* Owner);
    ~TCECFilterCompat() override;

    void Prepare() override;
    void Execute() override { TaskRunLoop(); }
    bool StopRequested() override { return IsCancelled(); }

    // A run on the calling thread over In for the controller's console as it is now; Out gets what passed.
    void RunOnList(const TPartIDModeIDs& In, TPartIDModeIDs& Out);

private:
    // The controller's console, mount places and their occupancy, the item-status filter (main thread).
    void TakeConsoleState();
    void TaskRunLoop();

    TVAQConsoleEditCtrlr* FConsole;
    uint16_t FFilterUnitID = 0;
    uint32_t FDeviceID = 0;
    bool FSkipMountTest = false;
    uint32_t FStatusFilter = 0;
    // The console's mount interfaces that no module holds.
    std::vector<Hwinfo_ns::IHWInterface*> FFreeMountIFs;
};

// The console groups that still have a console type taking every mounted module. The begin step shows an empty
// choice and marks the groups as being worked out; the end step (or the reset of a cancelled run) clears the mark.
class TCECFilterIntchgCons : public TUECAsyncTaskBase, public IConsoleFilterStopper {
public:
    explicit TCECFilterIntchgCons(TVAQConsoleEditCtrlr* Owner);
    ~TCECFilterIntchgCons() override;

    void Prepare() override;
    void Execute() override { TaskRunLoop(); }
    bool ProcessResult() override;
    void ResetOnCancel() override;
    bool StopRequested() override { return IsCancelled(); }

private:
    void TaskRunLoop();

    TVAQConsoleEditCtrlr* FConsole;
    TConsoleSnapshot FSnapshot;
    TConsoleCriterionList FCriteria;
    bool FHasMounted = false;
    uint32_t FStatusFilter = 0;
    std::deque<TCECConsoleGroup> FGroups;
    UnicodeString FGroupName;
};

} // namespace Pxd_ns
