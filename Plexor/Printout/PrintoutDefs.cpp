// The constant printout list.
#include "Plexor/Printout/PrintoutDefs.h"

#include "Plexor/Printout/UnitIOLists.h"

#include <iterator>

namespace Plexor_ns {

namespace {

constexpr TPrintoutDef CorePrintouts[] = {
    {u"Talkback Matrix", pkTalkbackMatrix, false, nullptr, true},
    {u"DSP Core", pkDSPCore, true, nullptr, false, NetworkColumns, int32_t(std::size(NetworkColumns)),
     u"PRINT_UNITS_NETWORK"},
    {u"Audio Configuration", pkAudio, true, nullptr, false, AudioColumns, int32_t(std::size(AudioColumns)),
     u"PRINT_UNITS_AUDIO"},
    {u"MADI/Interlink Configuration", pkMADI, true, nullptr, false, MadiColumns, int32_t(std::size(MadiColumns)),
     u"PRINT_UNITS_MADI"},
    {u"GPIO Configuration", pkGPIO, true, nullptr, false, GpioColumns, int32_t(std::size(GpioColumns)),
     u"PRINT_UNITS_GPIO"},
    {u"I/O Module Pin Description", pkPinDescription, true, nullptr, true, nullptr, 0, u"PRINT_UNITS_PINS"},
};

constexpr TPrintoutDef ConsolePrintouts[] = {
    {u"Consoles Layout Overview", pkConsolesLayout, true, nullptr, true},
    {u"Modules Layout", pkModulesLayout, false},
    {u"Key Labels", pkKeyLabels, false},
};

constexpr TPrintoutDef Groups[] = {
    {u"Core", 6, true, CorePrintouts},
    {u"Console", 3, true, ConsolePrintouts},
};

constexpr TPrintoutDef AllPrintouts{u"All Device Printouts", 2, false, Groups};

} // namespace

const TPrintoutDef& PrintoutList() {
    return AllPrintouts;
}

TPrintoutDef TestPageDef() {
    return {u"TestPage", pkTestPage, false, nullptr, true};
}

} // namespace Plexor_ns
