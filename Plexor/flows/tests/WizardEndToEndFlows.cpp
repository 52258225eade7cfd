// A wizard console made, saved and opened again in the program's window as a user does it: File > New makes the
// console project, the console chosen in the tree shows the wizard, one value of a page is set by the keyboard or the
// mouse, "Save as" writes a ".na10", File > Open reads it back and the page shows the value. The whole wizard: every
// page set in one project, opened again, found valid, saved again to the same bytes. The program's start alone makes
// the pages; a save cancelled writes nothing; an open over the shown wizard is harmless.
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/BaseFrame.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"
#include "Plexor/WizardFrms/Qt/WizPXChAssign.h"
#include "Plexor/WizardFrms/Qt/WizPXConsole.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"
#include "Plexor/WizardFrms/Qt/WizPXSysSettings.h"
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"
#include "Plexor/WizardFrms/Qt/WizardBase.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "WizardFlowSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace wizardendtoend {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using Wizardfrms_ns::TWizardFrm;

namespace fs = std::filesystem;

namespace {

// ---- the user's moves in the window

// Only a wizard that is shown: the one of the project opened last.
TWizardFrm* FindWizard(QWidget& Window) {
    return flows::FindWizard(Window, true);
}

// The page of the tab, once it shows.
QWidget* ShowPage(TFlowDriver& Driver, TWizardFrm& Wizard, int Tab) {
    QTabBar* Bar = Wizard.WizardTabs()->TabBar();
    if (Bar->currentIndex() != Tab)
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Tab).center());
    QWidget* Page = nullptr;
    Driver.WaitFor(
        [&] {
            Page = Wizard.WizardTabs()->TabIndex() == Tab ? Wizard.Pages().Current() : nullptr;
            return Page != nullptr && Page->isVisible();
        },
        20000, "tab " + std::to_string(Tab) + " shows no page");
    Driver.Settle();
    return Page;
}

void TypeInto(QLineEdit& Edit, const QString& Text) {
    Edit.setFocus();
    Edit.selectAll();
    QTest::keyClicks(&Edit, Text);
    QTest::keyClick(&Edit, Qt::Key_Return);
}

void ClickBox(QAbstractButton& Box) {
    QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(6, Box.height() / 2));
}

// ---- the pages: how one value is set and how the page shows it

struct TPage {
    const char* Name; // the screenshot's and the test's name
    int Tab;
    // Sets the page's value by input; false (a failure noted) when it could not.
    bool (*Set)(TFlowDriver&, TWizardFrm&, QWidget& Page);
    // The value as the page shows it.
    QString (*Shown)(TFlowDriver&, TWizardFrm&, QWidget& Page);
    const char* Expected;
    // The tab shown before the value is set, when its setting starts on another page than its own (-1: its own).
    int SetFrom = -1;
    int FirstTab() const { return SetFrom >= 0 ? SetFrom : Tab; }
};

void PrintTo(const TPage& Page, std::ostream* Out) {
    *Out << Page.Name;
}

// Hardware: the fader count's editor (the page's first).
QComboBox* FaderCountBox(QWidget& Page) {
    auto* Hardware = dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm*>(&Page);
    if (Hardware == nullptr)
        return nullptr;
    const QList<QComboBox*> Boxes = Hardware->PropertiesContainer()->findChildren<QComboBox*>();
    return Boxes.isEmpty() ? nullptr : Boxes.front();
}

bool SetFaderCount(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto& Hardware = dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm&>(Page);
    QComboBox* Box = FaderCountBox(Page);
    const int Before = Hardware.PreviewUpdates();
    if (!Driver.Check(Box != nullptr && flows::ChooseByKeys(*Box, QStringLiteral("10 faders")),
                      "no \"10 faders\" chosen"))
        return false;
    return Driver.WaitFor([&] { return Hardware.PreviewUpdates() > Before && !Hardware.IsBusy(); }, 20000,
                          "the console was not redrawn with 10 faders");
}

QString ShownFaderCount(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    QComboBox* Box = FaderCountBox(Page);
    return Box != nullptr ? Box->currentText() : QString();
}

// System settings: the sample rate's buttons, and the first state indicator's text typed into its row.
QString ShownSampleRate(QWidget& Page) {
    for (QRadioButton* Each : Page.findChildren<QRadioButton*>())
        if (Each->objectName().startsWith(QStringLiteral("rb")) && Each->objectName().endsWith(QStringLiteral("kHz")) &&
            Each->isChecked())
            return Each->text();
    return {};
}

bool SetSystemSettings(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto* R44 = Page.findChild<QRadioButton*>(QStringLiteral("rb44kHz"));
    auto* Settings = dynamic_cast<Wizardfrms_ns::TWizPXSysSettingsFrm*>(&Page);
    if (!Driver.Check(R44 != nullptr && Settings != nullptr, "no 44.1 kHz button"))
        return false;
    ClickBox(*R44);
    if (!Driver.Check(R44->isChecked(), "44.1 kHz is not chosen"))
        return false;
    Vaqtree_ns::TVTFilterableStringTree& States = *Settings->StateTree();
    if (!Driver.Check(States.model()->rowCount() > 0, "no state indicator rows"))
        return false;
    QTest::mouseClick(States.viewport(), Qt::LeftButton, {}, States.visualRect(States.model()->index(0, 1)).center());
    Driver.Settle();
    QLineEdit* Edit = nullptr;
    for (QLineEdit* Each : States.findChildren<QLineEdit*>(QStringLiteral("StateTextEdit")))
        if (Each->isVisible())
            Edit = Each;
    if (!Driver.Check(Edit != nullptr, "a click on the state text opened no editor"))
        return false;
    TypeInto(*Edit, QStringLiteral("ON AIR"));
    Driver.Settle();
    return true;
}

QString ShownSystemSettings(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    auto* Settings = dynamic_cast<Wizardfrms_ns::TWizPXSysSettingsFrm*>(&Page);
    const QString State =
        Settings != nullptr ? Settings->StateTree()->model()->index(0, 1).data().toString() : QString();
    return ShownSampleRate(Page) + QStringLiteral(", ") + State;
}

// I/O settings: a new console's only signals are its core's logic signals, which have no name field; a
// "Wizard Multi-IO Mic" box chosen as the first I/O module on the hardware page brings audio inputs. The first signal
// with a name field is clicked and a name typed into it. Both work on the page shown at the time (the tabs make their
// pages anew).
QLineEdit* FirstNameField(TFlowDriver& Driver, TWizardFrm& Wizard) {
    QWidget* Page = ShowPage(Driver, Wizard, 2);
    auto* Settings = Page != nullptr ? dynamic_cast<Wizardfrms_ns::TWizPXIOConfigFrm*>(Page) : nullptr;
    Plexor_ns::TIOConfigFrm* Frame = Settings != nullptr ? Settings->GetIOConfig() : nullptr;
    auto* Signals = Frame != nullptr
                        ? Frame->findChild<Vaqtree_ns::TVTFilterableStringTree*>(QStringLiteral("VST_CTRL_SIGNALS"))
                        : nullptr;
    if (!Driver.Check(Signals != nullptr, "the I/O settings page has no signal list") ||
        !Driver.WaitFor([&] { return Signals->model()->rowCount() > 0; }, 20000, "the console lists no signals"))
        return nullptr;
    auto* Name = Frame->GetIOOptions()->findChild<QLineEdit*>(QStringLiteral("LabelEdit"));
    for (int Row = 0; Name != nullptr && Row < Signals->model()->rowCount(); ++Row) {
        const QModelIndex Cell = Signals->model()->index(Row, 1);
        Signals->scrollTo(Cell);
        QTest::mouseClick(Signals->viewport(), Qt::LeftButton, {}, Signals->visualRect(Cell).center());
        Driver.Settle();
        if (Name->isVisible())
            return Name;
    }
    return nullptr;
}

bool SetChannelLabel(TFlowDriver& Driver, TWizardFrm& Wizard, QWidget&) {
    auto* Hardware = dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm*>(ShowPage(Driver, Wizard, 0));
    if (!Driver.Check(Hardware != nullptr && flows::ChooseMicBox(*Hardware), "no Multi-IO Mic box chosen"))
        return false;
    Driver.Settle();
    QLineEdit* Name = FirstNameField(Driver, Wizard);
    if (!Driver.Check(Name != nullptr && Name->isEnabled(), "no signal shows a name field"))
        return false;
    TypeInto(*Name, QStringLiteral("Host Mic"));
    Driver.Settle();
    return true;
}

QString ShownChannelLabel(TFlowDriver& Driver, TWizardFrm& Wizard, QWidget&) {
    QLineEdit* Name = FirstNameField(Driver, Wizard);
    return Name != nullptr ? Name->text() : QString();
}

// Console: the page's own editors above the drawing ("Number of faders", then "Fader module", which offers one module
// only); a module's description, set in the options of a module clicked in the drawing, has a round trip of its own
// below.
QComboBox* ConsoleFaderCountBox(QWidget& Page) {
    auto* Console = dynamic_cast<Wizardfrms_ns::TWizPXConsoleFrm*>(&Page);
    if (Console == nullptr)
        return nullptr;
    const QList<QComboBox*> Boxes = Console->ConsoleFrame()->XmlPanel()->findChildren<QComboBox*>();
    return Boxes.isEmpty() ? nullptr : Boxes.front();
}

bool SetConsoleFaderCount(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    QComboBox* Box = ConsoleFaderCountBox(Page);
    if (!Driver.Check(Box != nullptr && flows::ChooseByKeys(*Box, QStringLiteral("10 faders")),
                      "no \"10 faders\" chosen"))
        return false;
    Driver.Settle();
    return true;
}

QString ShownConsoleFaderCount(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    QComboBox* Box = ConsoleFaderCountBox(Page);
    return Box != nullptr ? Box->currentText() : QString();
}

// Channel assignment: the first fader of layer A and the programme channel chosen in their lists. A new console's
// one channel already sits on that fader and no other is free (fader channels are added on the I/O settings page),
// so the assign button stays off: the round trip shows that the assignment comes back.
QString FaderCell(Wizardfrms_ns::TWizPXChAssignFrm& Assign, int Row) {
    return Assign.FadersList()->model()->index(Row, 1).data().toString();
}

bool SetAssignment(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto& Assign = dynamic_cast<Wizardfrms_ns::TWizPXChAssignFrm&>(Page);
    Vaqtree_ns::TVTFilterableStringTree& Faders = *Assign.FadersList();
    Vaqtree_ns::TVTFilterableStringTree& Channels = *Assign.ChannelsList();
    if (!Driver.Check(Faders.model()->rowCount() > 1 && Channels.model()->rowCount() > 0, "no faders or channels"))
        return false;
    QTest::mouseClick(Faders.viewport(), Qt::LeftButton, {}, Faders.visualRect(Faders.model()->index(0, 0)).center());
    QTest::mouseClick(Channels.viewport(), Qt::LeftButton, {},
                      Channels.visualRect(Channels.model()->index(0, 0)).center());
    Driver.Settle();
    return Driver.Check(!Assign.AssignButton()->isEnabled(), "the assign button is on for a channel in use");
}

QString ShownAssignment(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    auto& Assign = dynamic_cast<Wizardfrms_ns::TWizPXChAssignFrm&>(Page);
    return Assign.LayerTabs()->TabBar()->tabText(Assign.LayerTabs()->TabIndex()) + QStringLiteral(": ") +
           FaderCell(Assign, 0);
}

// Monitoring: the cue-split default.
bool SetCueSplit(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto& Monitoring = dynamic_cast<Wizardfrms_ns::TWizPXMonitoringFrm&>(Page);
    TypeInto(*Monitoring.EditDefault(), QStringLiteral("-20"));
    Driver.Settle();
    return true;
}

QString ShownCueSplit(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    return dynamic_cast<Wizardfrms_ns::TWizPXMonitoringFrm&>(Page).EditDefault()->text();
}

// Buses: the first row's (the PGM bus) limiter switched on and its threshold chosen.
bool SetLimiter(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto* On = Page.findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter0"));
    auto* Level = Page.findChild<QComboBox*>(QStringLiteral("cbLimiterValue0"));
    if (!Driver.Check(On != nullptr && Level != nullptr, "the first bus row has no limiter"))
        return false;
    if (!On->isChecked())
        ClickBox(*On);
    Driver.Settle();
    return Driver.Check(flows::ChooseByKeys(*Level, QStringLiteral("-6dB")), "no \"-6dB\" chosen");
}

QString ShownLimiter(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    auto* On = Page.findChild<QCheckBox*>(QStringLiteral("ckbEnableLimiter0"));
    auto* Level = Page.findChild<QComboBox*>(QStringLiteral("cbLimiterValue0"));
    if (On == nullptr || Level == nullptr)
        return {};
    return (On->isChecked() ? QStringLiteral("on ") : QStringLiteral("off ")) +
           (Level->isEnabled() ? Level->currentText() : QString());
}

// On air switch: "Source 1 L" given a source through its button and the audio source picker.
QLineEdit* SourceField(QWidget& Page) {
    return Page.findChild<QLineEdit*>(QStringLiteral("SOURCE1L"));
}

bool SetSwitchSource(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto* Button = Page.findChild<QPushButton*>(QStringLiteral("btn_SOURCE1L"));
    if (!Driver.Check(Button != nullptr && SourceField(Page) != nullptr, "no \"Source 1 L\" field with its button"))
        return false;
    QTest::mouseClick(Button, Qt::LeftButton);
    QWidget* Picker = nullptr;
    if (!Driver.WaitFor([&] { return (Picker = Driver.ShownWindow(QStringLiteral("TVAQAudioSources"))) != nullptr; },
                        20000, "the button showed no audio source picker"))
        return false;
    QTreeView* Tree = nullptr;
    QPushButton* Assign = nullptr;
    if (!flows::AudioPickerParts(Driver, *Picker, Tree, Assign))
        return false;
    // The first source below "(not assigned)", reached by the keys as a user does.
    const QString Picked = flows::NextSourceByKeys(Driver, *Tree, *Assign);
    if (!Driver.Check(!Picked.isEmpty(), "the picker offers no source"))
        return false;
    Driver.Keep("picked", Picked);
    if (!Driver.Check(Assign->isEnabled(), "Assign is off for " + Picked.toStdString()))
        return false;
    QTest::mouseClick(Assign, Qt::LeftButton);
    Driver.Settle();
    Picker->close();
    Driver.Settle();
    // The field names the source by its label, which a name given on the I/O settings page replaces.
    Driver.Keep("assigned", SourceField(Page)->text());
    return Driver.Check(!SourceField(Page)->text().isEmpty(), "\"Source 1 L\" shows no source after Assign");
}

QString ShownSwitchSource(TFlowDriver&, TWizardFrm&, QWidget& Page) {
    QLineEdit* Field = SourceField(Page);
    return Field != nullptr ? Field->text() : QString();
}

// Authorisation: the project's first user group chosen, the first function's box ticked for it.
bool SetGroupFunction(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto* Auth = dynamic_cast<Wizardfrms_ns::TWizPXAuthFrm*>(&Page);
    if (!Driver.Check(Auth != nullptr, "no authorisation page"))
        return false;
    Vaqtree_ns::TVTFilterableStringTree& Users = *Auth->RestrictionsFrame()->UsersTree();
    Vaqtree_ns::TVTFilterableStringTree& Functions = *Auth->RestrictionsFrame()->RestrictTree();
    if (!Driver.Check(Users.model()->rowCount() > 0 && Functions.model()->rowCount() > 0,
                      "the page lists no group or no function"))
        return false;
    QTest::mouseClick(Users.viewport(), Qt::LeftButton, {}, Users.visualRect(Users.model()->index(0, 0)).center());
    Driver.Settle();
    QTest::mouseClick(Functions.viewport(), Qt::LeftButton, {},
                      Functions.visualRect(Functions.model()->index(0, 0)).center());
    Driver.Settle();
    QStyleOptionViewItem Option;
    Option.initFrom(&Functions);
    Option.rect = Functions.visualRect(Functions.model()->index(0, 0));
    Option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect Box = Functions.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Option, &Functions);
    QTest::mouseClick(Functions.viewport(), Qt::LeftButton, {}, Box.center());
    Driver.Settle();
    return true;
}

// The first group's first function: its name, whether it is ticked, and for whom it is available.
QString ShownGroupFunction(TFlowDriver& Driver, TWizardFrm&, QWidget& Page) {
    auto* Auth = dynamic_cast<Wizardfrms_ns::TWizPXAuthFrm*>(&Page);
    if (Auth == nullptr)
        return {};
    Vaqtree_ns::TVTFilterableStringTree& Users = *Auth->RestrictionsFrame()->UsersTree();
    Vaqtree_ns::TVTFilterableStringTree& Functions = *Auth->RestrictionsFrame()->RestrictTree();
    if (Users.model()->rowCount() == 0 || Functions.model()->rowCount() == 0)
        return {};
    QTest::mouseClick(Users.viewport(), Qt::LeftButton, {}, Users.visualRect(Users.model()->index(0, 0)).center());
    Driver.Settle();
    const QModelIndex First = Functions.model()->index(0, 0);
    const bool Ticked = First.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return First.data().toString() + (Ticked ? QStringLiteral(" ticked for ") : QStringLiteral(" not ticked for ")) +
           QStringLiteral("[") + Functions.model()->index(0, 1).data().toString() + QStringLiteral("]") +
           QStringLiteral(" group [") + Users.model()->index(0, 0).data().toString() + QStringLiteral("]");
}

// The wizard's nine pages of a new console, in the order of their tabs except the on-air switch, set last: the whole
// wizard's undo check takes that setting back.
const TPage Pages[] = {
    {"wizard-1-hardware", 0, SetFaderCount, ShownFaderCount, "10 faders"},
    {"wizard-2-system-settings", 1, SetSystemSettings, ShownSystemSettings, "44.1 kHz, ON AIR"},
    {"wizard-3-io-settings", 2, SetChannelLabel, ShownChannelLabel, "Host Mic", 0},
    {"wizard-4-console", 3, SetConsoleFaderCount, ShownConsoleFaderCount, "10 faders"},
    {"wizard-5-channel-assignment", 4, SetAssignment, ShownAssignment, "Layer A: Programme"},
    {"wizard-6-monitoring", 5, SetCueSplit, ShownCueSplit, "-20"},
    {"wizard-7-buses", 6, SetLimiter, ShownLimiter, "on -6dB"},
    {"wizard-9-authorisation", 8, SetGroupFunction, ShownGroupFunction, "Input gain ticked for [] group []"},
    {"wizard-8-onair-switch", 7, SetSwitchSource, ShownSwitchSource, nullptr},
};

std::string ReadBytes(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The line the flow writes into the program's log before it opens the saved project.
constexpr const char16_t* OpenMark = u"flow: the saved project opened again";

// The lines of the run's log files.
std::vector<std::string> LogLines(const TFlowSession& Session) {
    std::vector<std::string> Lines;
    const fs::path Folder = Session.Dir() / "log";
    if (!fs::is_directory(Folder))
        return Lines;
    for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
        if (!Entry.is_regular_file())
            continue;
        std::ifstream In(Entry.path());
        for (std::string Line; std::getline(In, Line);)
            Lines.push_back(Line);
    }
    return Lines;
}

size_t CountHolding(const std::vector<std::string>& Lines, const std::string& Text) {
    size_t Count = 0;
    for (const std::string& Line : Lines)
        Count += Line.find(Text) != std::string::npos ? 1 : 0;
    return Count;
}

Bo_ns::IUndoManager* UndoOf(TFlowDriver& Driver) {
    auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
    Plexor_ns::TPX5App* App = Main != nullptr ? Main->App() : nullptr;
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    return Project != nullptr ? Project->GetProjectUndoManager() : nullptr;
}

// The program's log switched on: its messages and warnings, and the results of the wizard's checks.
const std::vector<std::string> WithLog{"-debug:0x2105", "-file:flow"};

// The editors of an editor tree below Editor: how many, and the labels of those the program made as read-only fields
// because it knows no editor kind of their definition's name ("EditorType-... NOT found ...").
void CountEditors(const Vaqobjecteditor_ns::TVAQEditorBase& Editor, int& Count, QStringList& Unknown) {
    for (const Vaqobjecteditor_ns::TVAQEditorBase* Child : Editor.GetChildren()) {
        if (Child == nullptr)
            continue;
        ++Count;
        if (Child->GetLabelText().Pos(u"NOT found") > 0)
            Unknown << QString::fromStdU16String(Child->GetLabelText().c_str());
        CountEditors(*Child, Count, Unknown);
    }
}

// The editor containers of a page: the page's own and those the on-air switch and system settings pages keep beside it.
std::vector<Vaqobjecteditor_ns::TVAQEditorContainer*> EditorContainersOf(QWidget& Page) {
    std::vector<Vaqobjecteditor_ns::TVAQEditorContainer*> Containers;
    if (auto* Base = dynamic_cast<Wizardfrms_ns::TPXWizardBase*>(&Page))
        Containers.push_back(Base->EditorContainer());
    if (auto* Switch = dynamic_cast<Wizardfrms_ns::TWizTXSwitchFrm*>(&Page))
        Containers.push_back(Switch->OwnEditors());
    if (auto* Settings = dynamic_cast<Wizardfrms_ns::TWizPXSysSettingsFrm*>(&Page))
        Containers.insert(Containers.end(),
                          {Settings->CategoryEditors(), Settings->LogoEditors(), Settings->LanguageEditors()});
    std::erase(Containers, nullptr);
    return Containers;
}

// The editors the page's containers show, counted; a kind the program does not know is named instead.
QString ShownEditors(QWidget& Page) {
    int Count = 0;
    QStringList Unknown;
    for (Vaqobjecteditor_ns::TVAQEditorContainer* Container : EditorContainersOf(Page))
        if (Vaqobjecteditor_ns::TVAQEditorGUIFrame* Frame = Container->GetCurrentFrame();
            Frame != nullptr && Frame->GetRootEditor() != nullptr)
            CountEditors(*Frame->GetRootEditor(), Count, Unknown);
    return Unknown.isEmpty() ? QString::number(Count) : Unknown.join(QStringLiteral("; "));
}

// The I/O configuration frame makes its unit browser, unit, connection and signal controllers itself; the controller
// factory does not make them.
constexpr uint32_t MadeByTheirFrame[] = {0x01120057, 0x01120058, 0x0112005C, 0x01120061};

// The controllers a page works with that the program's controller factory does not make: the kinds of the wizard's,
// of the page's and of every frame inside it (except those their frame makes itself), and an editor container that
// was set up without the controller of its own the factory makes for it. Each kind the factory knows is made once into
// a container of the test's and destroyed again.
QStringList UnknownControllerKinds(TFlowDriver& Driver, TWizardFrm& Wizard, QWidget& Page) {
    auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
    Plexor_ns::TPX5App* App = Main != nullptr ? Main->App() : nullptr;
    EC_ns::IVAQEditControllerFactory* Factory = App != nullptr ? App->GetControllerFactory() : nullptr;
    if (Factory == nullptr)
        return {QStringLiteral("no controller factory")};
    std::set<uint32_t> Kinds;
    const auto Add = [&](EC_ns::IVAQEditController* Controller) {
        if (Controller != nullptr && std::find(std::begin(MadeByTheirFrame), std::end(MadeByTheirFrame),
                                               Controller->GetKind()) == std::end(MadeByTheirFrame))
            Kinds.insert(Controller->GetKind());
    };
    Add(Wizard.Controller());
    QList<QWidget*> Widgets = Page.findChildren<QWidget*>();
    Widgets.prepend(&Page);
    for (QWidget* Each : Widgets)
        if (auto* Frame = dynamic_cast<Plexor_ns::TBaseFrame*>(Each))
            for (EC_ns::IVAQEditController* Controller : Frame->Container().GetControllers())
                Add(Controller);
    QStringList Unknown;
    for (Vaqobjecteditor_ns::TVAQEditorContainer* Container : EditorContainersOf(Page)) {
        if (Container->IsSetupDone() && Container->GetOwnController() == nullptr)
            Unknown << QStringLiteral("an editor container without its controller");
        Add(Container->GetOwnController());
    }
    for (const uint32_t Kind : Kinds) {
        EC_ns::TVAQECContainerBase Scratch;
        EC_ns::IVAQEditController* Made = Kind != 0 ? Factory->Create(&Scratch, Kind, nullptr) : nullptr;
        if (Made == nullptr)
            Unknown << QStringLiteral("0x%1").arg(Kind, 8, 16, QLatin1Char('0'));
        else
            Factory->Destroy(&Scratch, Made);
    }
    return Unknown;
}

double Seconds(std::chrono::steady_clock::time_point Since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

} // namespace

// ---- one page: set, saved, opened again, shown

class WizardPageRoundTrip : public ::testing::TestWithParam<TPage> {};

TEST_P(WizardPageRoundTrip, TheValueSetIsShownAgainAfterSaveAsAndOpen) {
    const TPage& Page = GetParam();
    TFlowSession Session(Page.Name);
    const fs::path File = Session.Files() / (std::string(Page.Name) + ".na10");
    const auto Start = std::chrono::steady_clock::now();
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        const auto Begin = std::chrono::steady_clock::now();
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        QWidget* Shown = Wizard != nullptr ? ShowPage(Driver, *Wizard, Page.FirstTab()) : nullptr;
        if (Shown == nullptr || !Page.Set(Driver, *Wizard, *Shown)) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Driver.Keep("set", Page.Shown(Driver, *Wizard, *Shown));
        flows::SaveWizardProjectAs(Driver, File);
        Wizard = flows::OpenWizardProject(Driver, File);
        Shown = Wizard != nullptr ? ShowPage(Driver, *Wizard, Page.Tab) : nullptr;
        if (Shown != nullptr) {
            Driver.Keep("reopened", Page.Shown(Driver, *Wizard, *Shown));
            Driver.Keep("script-seconds", QString::number(Seconds(Begin), 'f', 2));
            Driver.Screenshot();
        }
        Driver.CloseWindow();
    });
    std::fprintf(stderr, "%s: the program's run %.2f s, the page's script %s s\n", Page.Name, Seconds(Start),
                 Run.Value("script-seconds").c_str());
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    ASSERT_TRUE(fs::is_regular_file(File));
    const std::string Expected = Page.Expected != nullptr ? Page.Expected : Run.Value("picked");
    EXPECT_FALSE(Expected.empty());
    EXPECT_EQ(Run.Value("set"), Expected);
    EXPECT_EQ(Run.Value("reopened"), Expected);
}

// The test's name: the page's number and name without the dashes.
std::string PageTestName(const ::testing::TestParamInfo<TPage>& Info) {
    std::string Name;
    for (const char* At = Info.param.Name + 7; *At != '\0'; ++At)
        if (*At != '-')
            Name += *At;
    return Name;
}

INSTANTIATE_TEST_SUITE_P(WizardEndToEndFlows, WizardPageRoundTrip, ::testing::ValuesIn(Pages), PageTestName);

// Console: fader module 1 clicked in the drawing of the console page, its description typed in its options; the
// project saved and opened again shows the description in the module's options.
TEST(WizardEndToEndFlows, AModulesDescriptionIsShownAgainAfterSaveAsAndOpen) {
    TFlowSession Session("wizard-4-console-module");
    const fs::path File = Session.Files() / "console-module.na10";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Plexor_ns::TConsoleWizFrm* Frame = nullptr;
        // The description field of fader module 1's options, the module clicked on the console page; null when the
        // page, the module or its options do not show.
        const auto ModuleDescription = [&](TWizardFrm& Wizard) -> QLineEdit* {
            auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXConsoleFrm*>(ShowPage(Driver, Wizard, 3));
            Frame = Page != nullptr ? Page->ConsoleFrame() : nullptr;
            if (Frame == nullptr)
                return nullptr;
            Pxd_ns::TVAQUnitPainter* Painter = Frame->Painter();
            Driver.WaitFor([&] { return !Painter->CellActions().empty(); }, 20000, "the console is not drawn");
            Pxd_ns::IIOUnit* Console = Painter->GetDrawUnit();
            Pxd_ns::IIOUnit* Fader = Console != nullptr ? Console->GetConnectedUnit(2) : nullptr;
            if (Fader == nullptr)
                return nullptr;
            const auto FaderID = static_cast<uint16_t>(Fader->GetUnitBlockID());
            const QPoint At = flows::ClickPoint(*Painter, [&](const Pxd_ns::TPaintCmd& Cmd) {
                return Cmd.PortInfo.UnitID == FaderID && Cmd.IAType == Pxd_ns::ipaLink;
            });
            if (At.x() < 0)
                return nullptr;
            QTest::mouseClick(Painter, Qt::LeftButton, {}, At);
            Driver.Settle();
            Plexor_ns::TPanelOptionsFrmNet* Options = Frame->PanelOptionsFrame();
            Driver.WaitFor([&] { return Options->isVisible(); }, 5000, "the module's options are not shown");
            return Options->findChild<QLineEdit*>(QStringLiteral("Description"));
        };
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        QLineEdit* Description = Wizard != nullptr ? ModuleDescription(*Wizard) : nullptr;
        if (!Driver.Check(Description != nullptr && Description->isVisible(), "fader module 1 shows no description")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        // The page as its user sees it: the options at their width beside the drawing, the console whole in its view.
        const auto KeepLayout = [&](const std::string& Stage) {
            Pxd_ns::TVAQUnitPainter* Painter = Frame->Painter();
            const Platform::TRect Drawn = Painter->GetViewPaintRect();
            const QRect Shown(Drawn.left, Drawn.top, Drawn.Width(), Drawn.Height());
            Driver.Keep(Stage + "-options-width", QString::number(Frame->OptionsPanel()->width()));
            Driver.Keep(Stage + "-console-whole", !Shown.isEmpty() && Painter->rect().contains(Shown) ? "yes" : "no");
        };
        KeepLayout("new");
        TypeInto(*Description, QStringLiteral("Strings"));
        Driver.Settle();
        Driver.Keep("set", Description->text());
        flows::SaveWizardProjectAs(Driver, File);
        Wizard = flows::OpenWizardProject(Driver, File);
        Description = Wizard != nullptr ? ModuleDescription(*Wizard) : nullptr;
        Driver.Keep("reopened", Description != nullptr ? Description->text() : QString());
        if (Description != nullptr)
            KeepLayout("reopened");
        Driver.Settle();
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("set"), "Strings");
    EXPECT_EQ(Run.Value("reopened"), "Strings");
    // The reopened page is laid out as the new one: the options keep their width, the console is drawn whole.
    EXPECT_EQ(Run.Value("new-options-width"), "448");
    EXPECT_EQ(Run.Value("new-console-whole"), "yes");
    EXPECT_EQ(Run.Value("reopened-options-width"), Run.Value("new-options-width"));
    EXPECT_EQ(Run.Value("reopened-console-whole"), "yes");
}

// ---- the whole wizard

// Every page set in one project: saved; the last setting undone and made again by hand (the program has no redo)
// gives the same bytes; opened again, every value shown, the project validated clean, the wizard valid and fitting;
// the reopened project saved again to the same bytes.
TEST(WizardEndToEndFlows, EveryPageSetSavedOpenedValidAndSavedAgainToTheSameBytes) {
    TFlowSession Session("wizard-whole");
    const fs::path First = Session.Files() / "Whole.na10";
    // The file as it is after a stage of the flow, kept beside it.
    const auto Keep = [&](const fs::path& File, const char* Stage) {
        fs::create_directories(Session.Files() / "kept");
        std::error_code Failed;
        fs::copy_file(File, Session.Files() / "kept" / Stage, fs::copy_options::overwrite_existing, Failed);
    };
    const TFlowResult Run = Session.Run(WithLog, [&](TFlowDriver& Driver) {
        // The model's clock stands still: the saves stamp the same time into the file and its diary.
        Pxd_ns::SetPXModelClock([]() -> int64_t { return 1800000000; });
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        bool Set = Wizard != nullptr;
        for (const TPage& Page : Pages) {
            QWidget* Shown = Set ? ShowPage(Driver, *Wizard, Page.FirstTab()) : nullptr;
            Set = Shown != nullptr && Page.Set(Driver, *Wizard, *Shown);
        }
        if (!Set) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        flows::SaveWizardProjectAs(Driver, First);
        // "Save as" writes the diary's save line with the name the project had until then ("New Project"): the
        // project takes the file's name once it is written. The next save writes the line with the file's name; it is
        // the save the remade setting's save must equal.
        Keep(First, "saved-as");
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        Keep(First, "saved");

        // The last setting taken back step by step until the field shows no source again (its own step and the
        // wizard's update after it), then made again by hand (the program has no redo) and saved.
        const TPage& Last = Pages[std::size(Pages) - 1];
        Bo_ns::IUndoManager* Undo = UndoOf(Driver);
        QWidget* Page = ShowPage(Driver, *Wizard, Last.Tab);
        int Steps = 0;
        const QString Empty = QStringLiteral("(not assigned)");
        while (Undo != nullptr && Page != nullptr && Last.Shown(Driver, *Wizard, *Page) != Empty && Steps < 4 &&
               Undo->Undo()) {
            ++Steps;
            Driver.Settle();
            Wizard = FindWizard(Driver.Window());
            Page = Wizard != nullptr ? ShowPage(Driver, *Wizard, Last.Tab) : nullptr;
        }
        Driver.Keep("undo-steps", QString::number(Steps));
        Driver.Keep("after-undo", Page != nullptr ? Last.Shown(Driver, *Wizard, *Page) : QStringLiteral("no page"));
        if (Page != nullptr && Last.Set(Driver, *Wizard, *Page))
            Driver.Keep("made-again", Last.Shown(Driver, *Wizard, *Page));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        Keep(First, "made-again-saved");

        // The open's own lines follow this one in the log.
        VAQLog(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN, u"%s", UnicodeString(OpenMark));
        Wizard = flows::OpenWizardProject(Driver, First);
        QStringList Values;
        for (const TPage& Each : Pages) {
            QWidget* Shown = Wizard != nullptr ? ShowPage(Driver, *Wizard, Each.Tab) : nullptr;
            Values << (Shown != nullptr ? Each.Shown(Driver, *Wizard, *Shown) : QString());
        }
        Driver.Keep("values", Values);
        Pxd_ns::IBaseDevice* Device = Wizard != nullptr ? Wizard->Device() : nullptr;
        Pxd_ns::IWizardsConfigHelper* Helper = Device != nullptr ? Device->GetWizardsHelper() : nullptr;
        auto* Data = Device != nullptr ? dynamic_cast<Pxd_ns::IWizardData*>(Device->GetWizardData()) : nullptr;
        Driver.Keep("valid", Helper != nullptr && Helper->Validate(Data) ? "yes" : "no");
        Driver.Keep("power-overload",
                    Device != nullptr && Device->GetWizardData() != nullptr &&
                            Device->GetWizardData()->AsPropertyManager()->GetPropValue<bool>(u"PowerOverload")
                        ? "yes"
                        : "no");
        Driver.Keep("fitting", QString::number(Device != nullptr ? Device->DoUpdateHWFitting(0) : 0));
        Driver.Keep("modified-after-open", Driver.Status(1));
        // Saved again and again: the project's diary takes a line for the first save ("Saved with ... as ..." after
        // the edit operations recorded since the open), and nothing for a save with nothing new to record.
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        Keep(First, "reopened-saved");
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save")});
        Keep(First, "reopened-saved-again");
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    std::vector<std::string> Expected;
    for (const TPage& Page : Pages)
        Expected.push_back(Page.Expected != nullptr ? Page.Expected : Run.Value("assigned"));
    EXPECT_EQ(Run.List("values"), Expected);
    EXPECT_EQ(Run.Value("valid"), "yes");
    EXPECT_EQ(Run.Value("power-overload"), "no");
    EXPECT_EQ(Run.Value("fitting"), "4");
    EXPECT_EQ(Run.Value("modified-after-open"), "");
    // The open's lines: its validation found nothing and fixed nothing; the wizard's check found the console valid.
    std::vector<std::string> Log = LogLines(Session);
    const auto Mark = std::find_if(Log.begin(), Log.end(), [](const std::string& Line) {
        return Line.find("flow: the saved project opened again") != std::string::npos;
    });
    ASSERT_NE(Mark, Log.end()) << "the log holds no line of the flow";
    Log.erase(Log.begin(), Mark);
    EXPECT_EQ(CountHolding(Log, "Data validation of \"Project\": nothing found"), 1u);
    EXPECT_EQ(CountHolding(Log, "Data fix:"), 0u);
    EXPECT_EQ(CountHolding(Log, "Wizard: Config is VALID!"), 1u);
    EXPECT_GE(std::stoi(Run.Value("undo-steps")), 1);
    EXPECT_EQ(Run.Value("after-undo"), "(not assigned)");
    const auto Bytes = [&](const char* Stage) { return ReadBytes(Session.Files() / "kept" / Stage); };
    EXPECT_EQ(Run.Value("made-again"), Run.Value("assigned"));
    ASSERT_FALSE(Bytes("saved").empty());
    EXPECT_FALSE(Bytes("saved-as") == Bytes("saved"))
        << "the save after \"Save as\" wrote no line with the file's name";
    EXPECT_TRUE(Bytes("made-again-saved") == Bytes("saved")) << "the undone and remade setting saved other bytes";
    ASSERT_FALSE(Bytes("reopened-saved").empty());
    EXPECT_TRUE(Bytes("reopened-saved-again") == Bytes("reopened-saved")) << "a second save wrote other bytes";
}

// ---- the start, and what a user may do wrong

// The program's start alone makes every page a new console shows (no test registers anything): each page's frame
// class, the editors of its editor definition by their kinds, and every controller it works with by its kind in the
// program's controller factory; the start's check of the model's ports finds nothing missing.
TEST(WizardEndToEndFlows, TheStartAloneMakesEveryPageAndSetsEveryPort) {
    TFlowSession Session("wizard-start");
    const TFlowResult Run = Session.Run(WithLog, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        QStringList Made;
        QStringList Editors;
        QStringList Unknown;
        for (int Tab = 0; Tab < 9; ++Tab) {
            QWidget* Shown = Wizard != nullptr ? ShowPage(Driver, *Wizard, Tab) : nullptr;
            // The page's name is "Wizard_<class>_<number>" (the frame classes have no meta object of their own).
            Made << (Shown != nullptr ? Shown->objectName() : QStringLiteral("none"));
            Editors << (Shown != nullptr ? ShownEditors(*Shown) : QStringLiteral("none"));
            if (Shown != nullptr)
                for (const QString& Kind : UnknownControllerKinds(Driver, *Wizard, *Shown))
                    Unknown << Made.back() + QStringLiteral(": ") + Kind;
        }
        Driver.Keep("pages", Made);
        Driver.Keep("editors", Editors);
        Driver.Keep("unknown-controllers", Unknown);
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    const std::vector<std::string> Made = Run.List("pages");
    const char* Classes[] = {"TWizPXHardwareFrm", "TWizPXSysSettingsFrm", "TWizPXIOConfigFrm",
                             "TWizPXConsoleFrm",  "TWizPXChAssignFrm",    "TWizPXMonitoringFrm",
                             "TWizPXTalkbackFrm", "TWizTXSwitchFrm",      "TWizPXAuthFrm"};
    ASSERT_EQ(Made.size(), std::size(Classes));
    for (size_t Index = 0; Index < Made.size(); ++Index)
        EXPECT_NE(Made[Index].find(Classes[Index]), std::string::npos) << Made[Index];
    // The pages built from editor definitions show their editors, each of a kind the start registered.
    const std::vector<std::string> Editors = Run.List("editors");
    ASSERT_EQ(Editors.size(), std::size(Classes));
    for (size_t Index = 0; Index < Editors.size(); ++Index) {
        const bool Defined = Index == 0 || Index == 1 || Index == 3 || Index == 7;
        const bool Counted =
            !Editors[Index].empty() && std::all_of(Editors[Index].begin(), Editors[Index].end(),
                                                   [](char Digit) { return Digit >= '0' && Digit <= '9'; });
        EXPECT_TRUE(Counted && (!Defined || Editors[Index] != "0")) << Classes[Index] << ": " << Editors[Index];
    }
    EXPECT_EQ(Run.List("unknown-controllers"), std::vector<std::string>{});
    const std::vector<std::string> Log = LogLines(Session);
    EXPECT_EQ(CountHolding(Log, "The model's port"), 0u) << "the start left a port of the model unset";
}

// "Save as" cancelled in its dialog writes nothing and leaves the project as it was, modified.
TEST(WizardEndToEndFlows, SaveAsCancelledWritesNothingAndKeepsTheProject) {
    TFlowSession Session("wizard-save-cancelled");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        QWidget* Page = Wizard != nullptr ? ShowPage(Driver, *Wizard, 5) : nullptr;
        if (Page == nullptr || !SetCueSplit(Driver, *Wizard, *Page)) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        const QStringList Rows = Driver.TreeRows();
        const QString Title = Driver.Title();
        Driver.Expect(TDialogAnswer::File({}));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as, cancelled");
        Driver.Check(Driver.TreeRows() == Rows, "a cancelled save changed the tree");
        Driver.Check(Driver.Title() == Title, "a cancelled save changed the title");
        Driver.Keep("modified", Driver.Status(1));
        Wizard = FindWizard(Driver.Window());
        Page = Wizard != nullptr ? ShowPage(Driver, *Wizard, 5) : nullptr;
        Driver.Keep("shown", Page != nullptr ? ShownCueSplit(Driver, *Wizard, *Page) : QString());
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_NE(Run.Value("modified"), "");
    EXPECT_EQ(Run.Value("shown"), "-20");
    EXPECT_TRUE(fs::is_empty(Session.Files())) << "a cancelled save wrote a file";
}

// The file just saved opened again while its project and its wizard page are still shown: the wizard shows the
// opened project's console, with the value.
TEST(WizardEndToEndFlows, TheSavedFileOpenedOverItsShownWizardShowsItAgain) {
    TFlowSession Session("wizard-open-over-shown");
    const fs::path File = Session.Files() / "Shown.na10";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        QWidget* Page = Wizard != nullptr ? ShowPage(Driver, *Wizard, 6) : nullptr;
        if (Page == nullptr || !SetLimiter(Driver, *Wizard, *Page)) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        flows::SaveWizardProjectAs(Driver, File);
        // The page stays shown: the open replaces the project under it.
        Driver.Expect(TDialogAnswer::File(File));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Open")});
        Driver.AllDialogsCame("open over the shown wizard");
        Driver.Settle();
        Wizard = flows::ChooseConsole(Driver);
        Page = Wizard != nullptr ? ShowPage(Driver, *Wizard, 6) : nullptr;
        Driver.Keep("shown", Page != nullptr ? ShownLimiter(Driver, *Wizard, *Page) : QString());
        Driver.Keep("modified", Driver.Status(1));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("shown"), "on -6dB");
    EXPECT_EQ(Run.Value("modified"), "");
}

} // namespace wizardendtoend
