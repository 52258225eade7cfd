// The unit I/O lists (printout kinds 1-4): their column tables, the order of the units ("SortIOPrint") and the entry of
// their routines into the job's routine table.
#pragma once

#include "Plexor/Printout/TableDrawer.h"
#include "VAQData/Core/ObjectList.h"

#include <cstdint>
#include <deque>

namespace Pxd_ns {
class IIOUnit;
}

namespace Plexor_ns {

// The column tables of the network ("DSP Core"), audio, MADI/Interlink and GPIO tables.
inline constexpr TPrintoutColumn NetworkColumns[] = {{300, u"Port"}, {300, u"Connected Unit"}, {300, u"Location"}};
inline constexpr TPrintoutColumn AudioColumns[] = {
    {60, u"#"},   {200, u"Original Label"}, {300, u"Label"}, {100, u"Format"}, {280, u"Level Adjust"},
    {80, u"SRC"}, {90, u"Dither"},          {130, u"Mode"},  {90, u"Mute"},    {320, u"Source"},
};
inline constexpr TPrintoutColumn MadiColumns[] = {
    {60, u"#"},    {200, u"Original Label"}, {300, u"Label"}, {100, u"Format"}, {280, u"Level Adjust"},
    {90, u"Mute"}, {320, u"Source"},
};
inline constexpr TPrintoutColumn GpioColumns[] = {
    {60, u"#"}, {200, u"Original Label"}, {500, u"Label"}, {520, u"Source"}};

// The print order of units: by the position of their part type in the hardware database's list "SortIOPrint"
// (compared unsigned, so a type the list lacks comes last); units of equal position keep their order.
class SortIOPrint {
public:
    // Reads the list "SortIOPrint".
    SortIOPrint();
    // The unit's position (0xFFFFFFFF when its part type is not listed).
    uint32_t Position(Pxd_ns::IIOUnit* Unit) const;
    bool operator()(Pxd_ns::IIOUnit* A, Pxd_ns::IIOUnit* B) const { return Position(A) < Position(B); }
    // Sorts the units stably, each position read once.
    void Sort(std::deque<Pxd_ns::IIOUnit*>& Units) const;

private:
    Bo_ns::TObjectsList FList;
};

// The part type of a unit as its port manager reports it; 0 without one.
uint32_t PrintPartType(Pxd_ns::IIOUnit* Unit);

// Enters the routines of kinds 1-4 into the job's routine table.
void RegisterUnitIOLists();

} // namespace Plexor_ns
