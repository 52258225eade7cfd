// The constant printout list.
#include "Plexor/Printout/PrintoutDefs.h"

namespace Plexor_ns {

namespace {

constexpr TPrintoutDef CorePrintouts[] = {
    {u"Talkback Matrix", pkTalkbackMatrix, false, nullptr, true},
    {u"DSP Core", pkDSPCore, true, nullptr, false, nullptr, 0, u"PRINT_UNITS_NETWORK"},
    {u"Audio Configuration", pkAudio, true, nullptr, false, nullptr, 0, u"PRINT_UNITS_AUDIO"},
    {u"MADI/Interlink Configuration", pkMADI, true, nullptr, false, nullptr, 0, u"PRINT_UNITS_MADI"},
    {u"GPIO Configuration", pkGPIO, true, nullptr, false, nullptr, 0, u"PRINT_UNITS_GPIO"},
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
