// What the flows that drive the console wizard share.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardFrm.h"

#include <QWidget>

namespace flows {

// The wizard among the window's widgets (the frame classes have no meta object of their own); with Shown, only one
// that is shown.
inline Wizardfrms_ns::TWizardFrm* FindWizard(QWidget& Window, bool Shown = false) {
    for (QWidget* Each : Window.findChildren<QWidget*>())
        if (auto* Wizard = dynamic_cast<Wizardfrms_ns::TWizardFrm*>(Each);
            Wizard != nullptr && (!Shown || Wizard->isVisible()))
            return Wizard;
    return nullptr;
}

} // namespace flows
