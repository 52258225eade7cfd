// The widgets the option frames of a console module share: the group box with its borderless scroll area that holds
// the option panels, and a check box with its text left of the box.
#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

namespace Plexor_ns {

// Fills the frame with a group box of the caption ("GroupBox1") holding a borderless scroll area ("ScrollBox1");
// answers the scroll area's content, the parent of the option panels.
QWidget* MakeOptionPanelsHost(QWidget* Frame, const QString& Caption);
// A check box at (4, Y), 380 wide, its text left of the box.
QCheckBox* AddLeftTextCheck(QWidget* Panel, const char* Name, const QString& Text, int Y);
// A named label with the text at (X, Y).
QLabel* AddPanelLabel(QWidget* Panel, const char* Name, const QString& Text, int X, int Y);
// A named control at (X, Y), W wide and one line high.
template <class T>
T* AddPanelControl(QWidget* Panel, const char* Name, int X, int Y, int W) {
    auto* Control = new T(Panel);
    Control->setObjectName(Name);
    Control->setGeometry(X, Y, W, 21);
    return Control;
}

} // namespace Plexor_ns
