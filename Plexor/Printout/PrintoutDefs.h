// TPrintoutDef: an entry of the printout list, the printout kinds, and the constant list the print dialog shows.
#pragma once

#include <cstdint>

namespace Plexor_ns {

// A column of a table: its width in units and its caption (TableDrawer.h).
struct TPrintoutColumn;

// One entry of the printout list: a group (Children set, Kind its number of children) or a printout (a leaf).
struct TPrintoutDef {
    const char16_t* Name = u"";
    int32_t Kind = 0;
    bool Checked = false;
    const TPrintoutDef* Children = nullptr;
    bool Landscape = false;
    const TPrintoutColumn* Columns = nullptr;
    int32_t ColumnCount = 0;
    const char16_t* UnitListKey = u"";
};

// The printout kinds.
enum TPrintoutKind : int32_t {
    pkDSPCore = 1,
    pkAudio = 2,
    pkMADI = 3,
    pkGPIO = 4,
    pkConsolesLayout = 6,
    pkModulesLayout = 7,
    pkKeyLabels = 8,
    pkPinDescription = 9,
    pkTalkbackMatrix = 12,
    pkTestPage = 200,
};

// The top entry of the constant printout list ("All Device Printouts" with its groups "Core" and "Console").
const TPrintoutDef& PrintoutList();
// The entry the test page is printed from: "TestPage", kind 200, landscape flag set.
TPrintoutDef TestPageDef();

} // namespace Plexor_ns
