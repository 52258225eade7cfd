// The colour choice a controller asks of the window layer: the initial colour in, the chosen colour out (platform
// colour values 0x00BBGGRR), false when the user cancelled or no window layer answers.
#pragma once

#include <cstdint>
#include <functional>

namespace EC_ns {

using TColorChooser = std::function<bool(uint32_t Initial, uint32_t& Chosen)>;

// Installs the window layer's colour dialog (empty: none, every choice is cancelled).
void SetColorChooser(TColorChooser Chooser);
// Asks the installed dialog; false without one or when the user cancelled (Chosen untouched then).
bool ChooseColor(uint32_t Initial, uint32_t& Chosen);

} // namespace EC_ns
