// What the flows that drive the console wizard share.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"

#include <QComboBox>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <filesystem>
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

// The console of the project chosen in the tree; its wizard once shown, else null (a failure noted).
inline Wizardfrms_ns::TWizardFrm* ChooseConsole(TFlowDriver& Driver) {
    if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "the project shows no console"))
        return nullptr;
    Driver.ClickRow(Driver.TreeRows().front());
    Wizardfrms_ns::TWizardFrm* Wizard = nullptr;
    Driver.WaitFor(
        [&] {
            Wizard = FindWizard(Driver.Window(), true);
            return Wizard != nullptr && Wizard->Device() != nullptr && Wizard->Pages().Current() != nullptr;
        },
        20000, "the console shows no wizard");
    return Wizard;
}

// File > New: the program's new console project, its console chosen in the tree.
inline Wizardfrms_ns::TWizardFrm* NewConsoleProject(TFlowDriver& Driver) {
    Driver.Window().resize(1093, 749);
    if (!Driver.Choose({QStringLiteral("Project"), QStringLiteral("New Device")}))
        return nullptr;
    return ChooseConsole(Driver);
}

// Project > Save as, the file named in its dialog.
inline void SaveWizardProjectAs(TFlowDriver& Driver, const std::filesystem::path& File) {
    Driver.Expect(TDialogAnswer::File(File));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
    Driver.AllDialogsCame("save as " + File.filename().string());
}

// Project > Open of the file; the console of the opened project chosen in the tree.
inline Wizardfrms_ns::TWizardFrm* OpenWizardProject(TFlowDriver& Driver, const std::filesystem::path& File) {
    Driver.Expect(TDialogAnswer::File(File));
    Driver.Choose({QStringLiteral("Project"), QStringLiteral("Open")});
    Driver.AllDialogsCame("open " + File.filename().string());
    const QString Name = QString::fromStdString(File.filename().string());
    if (!Driver.WaitFor([&] { return Driver.Title().contains(Name); }, 20000, "the title does not name the file"))
        return nullptr;
    return ChooseConsole(Driver);
}

// The "Audio Sources" window's tree and its "Assign" button; false (a failure noted) when it lacks one.
inline bool AudioPickerParts(TFlowDriver& Driver, QWidget& Picker, QTreeView*& Tree, QPushButton*& Assign) {
    Tree = Picker.findChild<QTreeView*>(QStringLiteral("VST_AudioFrm"));
    Assign = nullptr;
    for (QPushButton* Each : Picker.findChildren<QPushButton*>())
        if (PlainCaption(Each->text()) == QStringLiteral("Assign"))
            Assign = Each;
    return Driver.Check(Tree != nullptr && Assign != nullptr, "the picker has no tree or no Assign");
}

// Moves through the picker's rows by the keys as a user does, down the rows and each group opened, to the first source
// that Assign takes: from the top row, or with a Skipped text from the current row on to a source of another text.
// Its text, or empty when the picker offers none.
inline QString NextSourceByKeys(TFlowDriver& Driver, QTreeView& Tree, QPushButton& Assign,
                                const QString& Skipped = {}) {
    Driver.WaitFor([&] { return Tree.model() != nullptr && Tree.model()->rowCount() > 1; }, 20000,
                   "the picker lists no source");
    Tree.setFocus();
    if (Skipped.isEmpty() || !Tree.currentIndex().isValid()) {
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, Tree.visualRect(Tree.model()->index(0, 0)).center());
        Driver.Settle();
    }
    const auto Found = [&] {
        const QModelIndex Current = Tree.currentIndex();
        return Current.isValid() && Current.parent().isValid() && Assign.isEnabled() &&
               Current.data().toString() != Skipped;
    };
    for (int Guard = 0; Guard < 60 && !Found(); ++Guard) {
        const QModelIndex Current = Tree.currentIndex();
        QTest::keyClick(&Tree, Current.isValid() && Tree.model()->rowCount(Current) > 0 && !Tree.isExpanded(Current)
                                   ? Qt::Key_Right
                                   : Qt::Key_Down);
        Driver.Settle();
    }
    return Found() ? Tree.currentIndex().data().toString() : QString();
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
