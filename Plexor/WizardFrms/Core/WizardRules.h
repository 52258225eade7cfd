// The rules by which the console wizard's pages name their settings and bind their controls, without a toolkit: the
// wizard-data key of a control, the talkback dims a condition resets, the twin of a cue check box, the properties
// that change the console's shape, the wizard's page list and the host's caption.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <vector>

namespace Wizardfrms_ns {

// The wizard-data key of a page control: the page's key prefix, "_" and the control's name ("WIZARD_MON" and
// "HP1_SOURCE1" give "WIZARD_MON_HP1_SOURCE1").
UnicodeString WizardKey(const UnicodeString& Prefix, const UnicodeString& Name);

// The two talkback-dim check boxes that a new condition on the link field resets: the base name (the name before its
// first "_") with "_TALK<n>_DIM1" and "_TALK<n>_DIM2", n the name's last character. None when the name has no base
// name or does not end in a digit.
std::vector<UnicodeString> DimResetNames(const UnicodeString& LinkName);

// The other check box of a cue pair: "<output>_CUETO" for "<output>_CUESPLIT" and the reverse (the output being the
// name up to its first "_"). Empty for any box that is not one of a pair.
UnicodeString CueTwinName(const UnicodeString& BoxName);

// Whether a set hardware property changes the console's shape, so that its preview is drawn again.
bool ChangesConsoleShape(const UnicodeString& PropertyName);

// A tab of the wizard: its caption and the class name of its page.
struct TWizardTab {
    const char16_t* Caption;
    const char16_t* ClassName;
};
// The wizard's pages in tab order; the same for every console model and wizard mode.
const std::array<TWizardTab, 9>& WizardTabs();

// The host's caption: the model name, a blank and the display name in double quotes.
UnicodeString WizardCaption(const UnicodeString& ModelName, const UnicodeString& DisplayName);

} // namespace Wizardfrms_ns
