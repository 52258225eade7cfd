// The widgets the option frames of a console module share: the group box with its borderless scroll area that holds
// the option panels, and a check box with its text left of the box.
#pragma once

#include "Platform/UnicodeString.h"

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
// The display text of a hardware-database key (a key term's name, a part option's entry): the database's text of the
// key, else of the key without its namespace, else the key without its namespace.
UnicodeString HWDBDisplayText(const UnicodeString& Key);
// A named control at (X, Y), W wide and one line high.
template <class T>
T* AddPanelControl(QWidget* Panel, const char* Name, int X, int Y, int W) {
    auto* Control = new T(Panel);
    Control->setObjectName(Name);
    Control->setGeometry(X, Y, W, 21);
    return Control;
}

} // namespace Plexor_ns
