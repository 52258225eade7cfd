// What the flows that drive the console wizard share.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"

#include <QComboBox>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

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

// The centre of the first click area of a console drawing that the test picks, inside the painter; (-1, -1) when
// none.
inline QPoint ClickPoint(Pxd_ns::TVAQUnitPainter& Painter, const std::function<bool(const Pxd_ns::TPaintCmd&)>& Picks) {
    for (const Pxd_ns::TUPCellAction& Action : Painter.CellActions()) {
        const QPoint Centre((Action.Area.left + Action.Area.right) / 2, (Action.Area.top + Action.Area.bottom) / 2);
        if (Action.ActionType == Pxd_ns::caClick && Action.Cmd != nullptr && Picks(*Action.Cmd) &&
            Painter.rect().contains(Centre))
            return Centre;
    }
    return {-1, -1};
}

// Chooses the item of a closed combo box by the arrow keys, as a user does; whether it is chosen.
inline bool ChooseByKeys(QComboBox& Box, const QString& Item) {
    const int Target = Box.findText(Item);
    if (Target < 0)
        return false;
    Box.setFocus();
    for (int Guard = 0; Guard < Box.count() && Box.currentIndex() != Target; ++Guard)
        QTest::keyClick(&Box, Box.currentIndex() > Target ? Qt::Key_Up : Qt::Key_Down);
    return Box.currentIndex() == Target;
}

// A "Wizard Multi-IO Mic" box chosen by the keys as the first I/O module the hardware page offers it for: its inputs
// become channels of the console. Whether it is chosen.
inline bool ChooseMicBox(Wizardfrms_ns::TWizPXHardwareFrm& Hardware) {
    const QString MicBox = QStringLiteral("Wizard Multi-IO Mic");
    for (QComboBox* Each : Hardware.PropertiesContainer()->findChildren<QComboBox*>())
        if (Each->findText(MicBox) >= 0)
            return ChooseByKeys(*Each, MicBox);
    return false;
}

} // namespace flows
