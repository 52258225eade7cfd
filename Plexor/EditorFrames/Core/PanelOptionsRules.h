// The rules of the options frame of a console module, without a toolkit: which option panels a unit shows, the range
// of its encoder buses, the fader speed's two positions, the module id's text, the values of the controller list, the
// caption of the mute condition and where the access view is offered.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <vector>

namespace Plexor_ns {

// What decides the panels of a unit.
struct TPanelChoice {
    bool HasUnit = false;
    // The unit belongs to a virtual mixer.
    bool InMixer = false;
    // The part's "PanelOptions" list, in its order.
    std::vector<UnicodeString> PartPanels;
    // The unit's carrier kind: 0 and 1 control, 2 fader, 3 both; others none.
    int32_t CarrierKind = -1;
    std::vector<UnicodeString> ControlPanels; // "UNIT_OPTION_PANELS_CONTROL"
    std::vector<UnicodeString> FaderPanels;   // "UNIT_OPTION_PANELS_FADER"
    // The active device is a wizard console, and what the wizard allows ("WIZARD_PANELOPTIONS").
    bool Wizard = false;
    std::vector<UnicodeString> WizardPanels;
};

// The panel names to show, in order: "OP_NOPANEL" without a unit; else the part's list ("OP_NOMIXER" alone outside
// every mixer) narrowed by the carrier kind's lists and, on a wizard console, by the wizard's list (names compared
// without regard to case); "OP_NOOPTIONS" when nothing is left.
std::vector<UnicodeString> ChooseOptionPanels(const TPanelChoice& Choice);

// The number the constant answers when nothing defines it.
inline constexpr int32_t EncoderBusConstMissing = 0x7FFFFFFF;
// The last encoder bus a unit that occupies Width consecutive buses may start at: the maximum minus the width,
// clamped to 0..255 (the bus id travels in 8 bits); a missing maximum counts as 0.
int32_t EncoderBusTop(int32_t MaxBuses, int32_t Width);
// "... (+<Width - 1>)" for a bus other than 0, empty for bus 0.
UnicodeString EncoderBusRangeText(uint32_t Bus, int32_t Width);

// The track bar's position of a stored fader speed (0 stays 0, anything above shows as the right end), and the speed
// a position writes (0 slow, 7 fast).
int32_t FaderSpeedPosition(int32_t Stored);
uint8_t FaderSpeedValue(int32_t Position);

// The module id as "%03u" (every digit of a larger id).
UnicodeString ModuleIDText(uint32_t ID);

// A controller list item's value: the controller unit's id in the high and the port in the low 16 bits.
uint32_t ControllerItemValue(uint32_t UnitID, uint32_t Port);
inline uint16_t ControllerItemPort(uint32_t Value) {
    return static_cast<uint16_t>(Value & 0xFFFF);
}
inline uint16_t ControllerItemUnit(uint32_t Value) {
    return static_cast<uint16_t>(Value >> 16);
}

// "Auto Mute" for the parts 8807 and 8607, else "Mute Condition".
UnicodeString MuteConditionCaption(uint32_t PartType);
// The access view is offered unless the part is 763 or the unit's own "WizType" is not 0.
bool OffersAccessView(uint32_t PartType, int32_t UnitWizType);

} // namespace Plexor_ns
