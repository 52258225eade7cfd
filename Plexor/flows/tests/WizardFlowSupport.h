// What the flows that drive the console wizard share.
#pragma once

#include "FlowDriver.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"

#include <QString>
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

// A new wizard console added through "Add ..." and chosen in the tree, in a window of the wizard's own size: its
// wizard once shown, or null (the failure noted, the window closed).
inline Wizardfrms_ns::TWizardFrm* OpenNewConsolesWizard(TFlowDriver& Driver) {
    Driver.Window().resize(1093, 749);
    Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config"));
    if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "no console was added")) {
        Driver.CloseWindow();
        return nullptr;
    }
    Driver.ClickRow(Driver.TreeRows().front());
    Wizardfrms_ns::TWizardFrm* Wizard = nullptr;
    if (!Driver.WaitFor(
            [&] {
                Wizard = FindWizard(Driver.Window());
                return Wizard != nullptr && Wizard->isVisible();
            },
            20000, "the console shows no wizard")) {
        Driver.CloseWindow();
        return nullptr;
    }
    return Wizard;
}

} // namespace flows
