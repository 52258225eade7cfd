// The widgets the option frames of a console module share.
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Plexor_ns {

QWidget* MakeOptionPanelsHost(QWidget* Frame, const QString& Caption) {
    auto* Layout = new QVBoxLayout(Frame);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Group = new QGroupBox(Caption, Frame);
    Group->setObjectName("GroupBox1");
    Layout->addWidget(Group);
    auto* GroupLayout = new QVBoxLayout(Group);
    auto* Scroll = new QScrollArea(Group);
    Scroll->setObjectName("ScrollBox1");
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidgetResizable(true);
    GroupLayout->addWidget(Scroll);
    auto* Host = new QWidget();
    Host->setObjectName("ScrollHost");
    Scroll->setWidget(Host);
    return Host;
}

QCheckBox* AddLeftTextCheck(QWidget* Panel, const char* Name, const QString& Text, int Y) {
    auto* Box = new QCheckBox(Text, Panel);
    Box->setObjectName(Name);
    Box->setLayoutDirection(Qt::RightToLeft);
    Box->setGeometry(4, Y, 380, 21);
    return Box;
}

QLabel* AddPanelLabel(QWidget* Panel, const char* Name, const QString& Text, int X, int Y) {
    auto* Label = new QLabel(Text, Panel);
    Label->setObjectName(Name);
    Label->move(X, Y);
    return Label;
}

UnicodeString HWDBDisplayText(const UnicodeString& Key) {
    const size_t Dot = Key.rfind(u'.');
    const UnicodeString Bare = Dot == std::u16string::npos ? Key : UnicodeString(Key.substr(Dot + 1));
    // The database answers a key it has no text for as it is or upper-cased (a namespaced one without its namespace).
    Hwinfo_ns::IHWInfoDB* Database = Pxd_ns::GetHWDBQueries().GetDatabase();
    for (const UnicodeString& Each : {Key, Bare}) {
        const UnicodeString Text = Database != nullptr ? Database->GetLangString(Each) : UnicodeString();
        if (!Text.empty() && Text != Each && Text != Each.UpperCase() && Text != Bare.UpperCase())
            return Text;
    }
    return Bare;
}

} // namespace Plexor_ns
