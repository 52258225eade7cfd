// The I/O configuration a user reaches from the program's start: a wizard console added and chosen in the tree, its
// "I/O Settings" tab shows every unit's signals of the console; a signal clicked shows its I/O options; a module
// double-clicked in the "Hardware" page's preview shows its unit options in a pop-up, where a name typed renames it; an
// input's fader channel shows its microphone source, whose Select... shows the "Audio Sources" window for it; a
// microphone input assigned there, or double-clicked, becomes the fader channel's microphone source and stays it
// through "Save as" and "Open".
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "FlowDriver.h"
#include "FlowRun.h"
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioFrm.h"
#include "Plexor/EditorFrames/Qt/VAQAudioSources.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXSubFrames.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizPXIOConfig.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"
#include "WizardFlowSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace ioconfigflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using Wizardfrms_ns::TWizardFrm;

namespace {

QString LabelOf(Pxd_ns::IIOUnit* Unit) {
    auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Unit);
    return Edit != nullptr ? QString::fromStdU16String(Edit->GetLabel()) : QString();
}

// The middle of the first click area of the preview that shows the unit or belongs to it, in the painter's pixels; none
// when the preview shows no place for it.
std::optional<QPoint> PlaceOfUnit(Pxd_ns::TVAQUnitPainter& Painter, Pxd_ns::IIOUnit& Unit) {
    const auto UnitID = static_cast<uint16_t>(Unit.GetUnitBlockID() & 0xFFFF);
    for (const Pxd_ns::TUPCellAction& Action : Painter.CellActions())
        if (Action.ActionType == Pxd_ns::caClick && Action.Cmd != nullptr &&
            (Action.Cmd->RefAddr.UnitID == UnitID || Action.Cmd->PortInfo.UnitID == UnitID))
            return QPoint((Action.Area.left + Action.Area.right) / 2, (Action.Area.top + Action.Area.bottom) / 2);
    return std::nullopt;
}

} // namespace

TEST(IOConfigFlows, TheIOSettingsTabShowsTheConsolesSignalsAndASignalsOptions) {
    TFlowSession Session("io-config-wizard");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        QTabBar* Bar = Wizard->WizardTabs()->TabBar();
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
        Driver.Settle();
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXIOConfigFrm*>(Wizard->Pages().Current());
        if (!Driver.Check(Page != nullptr, "the I/O Settings tab shows no I/O configuration")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Plexor_ns::TIOConfigFrm* Frame = Page->GetIOConfig();
        Driver.Keep("mode", QString::number(Frame->GetMode()));
        Driver.Keep("device",
                    Frame->GetBrowseController()->GetContextDevice() == Wizard->Device() ? "wizard" : "other");
        auto* Signals = Frame->findChild<Vaqtree_ns::TVTFilterableStringTree*>(QStringLiteral("VST_CTRL_SIGNALS"));
        Driver.WaitFor([&] { return Signals->model()->rowCount() > 0; }, 20000, "the console lists no signals");
        Driver.Keep("signals", QString::number(Signals->model()->rowCount()));
        const QRect Cell = Signals->visualRect(Signals->model()->index(0, 1));
        QTest::mouseClick(Signals->viewport(), Qt::LeftButton, {}, Cell.center());
        Driver.Settle();
        Driver.Keep("options", QString::number(Frame->GetShownOptions()));
        Driver.Keep("options-shown", Frame->GetIOOptions()->isVisible() ? "yes" : "no");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("mode"), "4");
    EXPECT_EQ(Run.Value("device"), "wizard");
    EXPECT_GT(std::stoi(Run.Value("signals")), 0);
    EXPECT_EQ(Run.Value("options"), "4");
    EXPECT_EQ(Run.Value("options-shown"), "yes");
}

TEST(IOConfigFlows, AModuleDoubleClickedInTheHardwarePreviewShowsItsUnitOptionsWhereANameRenamesIt) {
    TFlowSession Session("wizard-unit-options");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        Driver.Window().resize(1093, 749);
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm*>(Wizard->Pages().Current());
        // The console's internal I/O module (the wizard's module 17): the central module in the desk's central slot.
        Pxd_ns::IIOUnit* Module = Wizard->Controller()->FindWizardObject(17);
        // The preview is drawn in the background: its places are there once a pass ended.
        std::optional<QPoint> At;
        if (!Driver.WaitFor(
                [&] {
                    At = Page != nullptr && Module != nullptr ? PlaceOfUnit(*Page->Painter(), *Module) : std::nullopt;
                    return At.has_value();
                },
                20000, "the hardware page's preview shows no central module")) {
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
            return;
        }
        Driver.Screenshot(QStringLiteral("preview"));
        auto* Main = dynamic_cast<Plexor_ns::TPXMainForm*>(&Driver.Window());
        Bo_ns::IUndoManager* Undo = Main->App()->GetCurrentProject()->GetProjectUndoManager();
        const auto Steps = [&] {
            std::vector<Bo_ns::TUndoHistoryLine> Lines;
            Undo->ListHistory(Lines, 0);
            return static_cast<qsizetype>(Lines.size());
        };
        const qsizetype StepsBefore = Steps();
        const QString Before = LabelOf(Module);
        Driver.Keep("label-before", Before);

        // The pop-up: the unit options of the module; a name typed and Enter rename it, the pop-up is closed.
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the module's I/O configuration"), [&](QWidget& Popup) {
            Driver.Keep("caption", Popup.windowTitle());
            Plexor_ns::TIOConfigFrm* Frame = nullptr;
            for (QWidget* Each : Popup.findChildren<QWidget*>())
                if (Frame == nullptr)
                    Frame = dynamic_cast<Plexor_ns::TIOConfigFrm*>(Each);
            Plexor_ns::TUnitOptionsFrm* Options = Frame != nullptr ? Frame->GetUnitOptions() : nullptr;
            auto* Name = Options != nullptr ? Options->findChild<QLineEdit*>(QStringLiteral("EditName")) : nullptr;
            if (!Driver.Check(Name != nullptr && Name->isVisible(), "the pop-up shows no unit options")) {
                Popup.close();
                return;
            }
            Driver.Keep("mode", QString::number(Frame->GetMode()));
            Driver.Keep("options", QString::number(Frame->GetShownOptions()));
            Driver.Keep("name-shown", Name->text());
            QStringList Lines;
            for (const QLabel* Label : Options->findChildren<QLabel*>())
                if (Label->isVisible() && !Label->text().isEmpty())
                    Lines << Label->text();
            Driver.Keep("lines", Lines);
            QTest::mouseClick(Name, Qt::LeftButton);
            Name->selectAll();
            QTest::keyClicks(Name, QStringLiteral("Desk IO"));
            QTest::keyClick(Name, Qt::Key_Return);
            Driver.Settle();
            Driver.Keep("label-in-popup", LabelOf(Module));
            Driver.Keep("name-after-enter", Name->text());
            Popup.grab().save(QString::fromStdString((flows::ScreenshotFolder() / "unit-options-popup.png").string()));
            Popup.close();
        }));
        QTest::mouseClick(Page->Painter(), Qt::LeftButton, {}, *At);
        QTest::mouseDClick(Page->Painter(), Qt::LeftButton, {}, *At);
        Driver.AllDialogsCame("a double click on the central module");
        Driver.Settle();
        Driver.Keep("label-after", LabelOf(Module));
        Driver.Keep("steps", QString::number(Steps() - StepsBefore));
        // One undo takes the name back.
        Undo->Undo();
        Driver.Settle();
        Driver.Keep("label-undone", LabelOf(Module));
        // The page still works: a fader count chosen draws the preview again.
        const int Drawn = Page->PreviewUpdates();
        EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Wizard->Controller(), 10, u"FaderCount");
        Driver.Keep("redrawn", QString::number(Page->PreviewUpdates() - Drawn));
        // The smaller desk keeps the central module in its central slot: drawn again, elsewhere on the page.
        Pxd_ns::IIOUnit* Central = Wizard->Controller()->FindWizardObject(17);
        Driver.Keep("central-drawn", Driver.WaitFor(
                                         [&] {
                                             const std::optional<QPoint> Now =
                                                 Central != nullptr ? PlaceOfUnit(*Page->Painter(), *Central)
                                                                    : std::nullopt;
                                             return Now.has_value() && *Now != *At;
                                         },
                                         20000, "the smaller desk shows no central module")
                                         ? "yes"
                                         : "no");
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("mode"), "2");
    EXPECT_EQ(Run.Value("options"), "2");
    // The name field takes 16 characters: the wizard's longer default name is shown cut.
    EXPECT_EQ(Run.Value("name-shown"), Run.Value("label-before").substr(0, 16));
    EXPECT_EQ(Run.Value("caption"), "\"Device_1\", Audio and Logic I/O  Configuration");
    EXPECT_EQ(Run.Value("label-in-popup"), "Desk IO");
    EXPECT_EQ(Run.Value("label-after"), "Desk IO");
    EXPECT_EQ(Run.Value("steps"), "1");
    EXPECT_EQ(Run.Value("redrawn"), "1");
    EXPECT_EQ(Run.Value("central-drawn"), "yes");
    EXPECT_EQ(Run.Value("label-undone"), Run.Value("label-before"));
    EXPECT_EQ(Run.List("lines"), (std::vector<std::string>{"Type: Wizard Central Module",
                                                           "Description: ", "Module Name", "Mounting Location"}));
}

namespace {

// What the "I/O Settings" page shows of the first input that offers a fader channel: the options, the fader channel's
// panel with its "Mic Source" field and the field's "Select..." button; Field is null when the page offers none (the
// failure noted).
struct TMicSourceField {
    Plexor_ns::TIOOptionsFrm* Options = nullptr;
    QCheckBox* Pool = nullptr;
    QWidget* Panel = nullptr;
    Vaqobjecteditor_ns::TVAQAudioLink* Field = nullptr;
    QPushButton* Select = nullptr;
    Pxd_ns::IFaderCh* Channel = nullptr;
};

// With ChooseBox, a "Wizard Multi-IO Mic" box chosen on the "Hardware" tab first (a new console's only signals are its
// core's logic signals; the box brings inputs). Then the wizard's "I/O Settings" tab, its first signal whose options
// offer a fader channel (an input) clicked, the options shown whole, "Add to InputPool" checked when it is not.
TMicSourceField ShowMicSourceField(TFlowDriver& Driver, TWizardFrm& Wizard, bool ChooseBox) {
    TMicSourceField Shown;
    QTabBar* Bar = Wizard.WizardTabs()->TabBar();
    if (ChooseBox) {
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(0).center());
        Driver.Settle();
        auto* Hardware = dynamic_cast<Wizardfrms_ns::TWizPXHardwareFrm*>(Wizard.Pages().Current());
        const bool Chosen = Hardware != nullptr && flows::ChooseMicBox(*Hardware);
        Driver.Settle();
        if (!Driver.Check(Chosen, "the hardware page offers no Multi-IO Mic box"))
            return Shown;
    }
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
    Driver.Settle();
    auto* Page = dynamic_cast<Wizardfrms_ns::TWizPXIOConfigFrm*>(Wizard.Pages().Current());
    if (!Driver.Check(Page != nullptr, "the I/O Settings tab shows no I/O configuration"))
        return Shown;
    Shown.Options = Page->GetIOConfig()->GetIOOptions();
    auto* Signals =
        Page->GetIOConfig()->findChild<Vaqtree_ns::TVTFilterableStringTree*>(QStringLiteral("VST_CTRL_SIGNALS"));
    Shown.Pool = Shown.Options->findChild<QCheckBox*>(QStringLiteral("ckbAddInputPool"));
    Driver.WaitFor([&] { return Signals->model()->rowCount() > 0; }, 20000, "the console lists no signals");
    for (int Row = 0; Row < Signals->model()->rowCount() && !Shown.Pool->isVisible(); ++Row) {
        Signals->scrollTo(Signals->model()->index(Row, 1));
        QTest::mouseClick(Signals->viewport(), Qt::LeftButton, {},
                          Signals->visualRect(Signals->model()->index(Row, 1)).center());
        Driver.Settle();
    }
    if (!Driver.Check(Shown.Pool->isVisible(), "no signal offers a fader channel"))
        return Shown;
    // The options' panels are wider than their side of the page: the splitter's handle dragged to the left, as a
    // user does to see the fields whole.
    if (auto* Splitter = Page->GetIOConfig()->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        Splitter != nullptr && Splitter->count() > 2) {
        QSplitterHandle* Handle = Splitter->handle(Splitter->count() - 1);
        const QPoint From = Handle->rect().center();
        QTest::mousePress(Handle, Qt::LeftButton, {}, From);
        QMouseEvent Move(QEvent::MouseMove, QPointF(From.x() - 200, From.y()),
                         Handle->mapToGlobal(QPointF(From.x() - 200, From.y())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Handle, &Move);
        QTest::mouseRelease(Handle, Qt::LeftButton, {}, From - QPoint(200, 0));
        Driver.Settle();
    }
    if (!Shown.Pool->isChecked()) {
        QTest::mouseClick(Shown.Pool, Qt::LeftButton, {}, QPoint(8, Shown.Pool->height() / 2));
        Driver.Settle();
    }
    Shown.Channel = Shown.Options->GetFaderChannel();
    Shown.Panel = Shown.Options->findChild<QWidget*>(QStringLiteral("PanelFaderCh"));
    auto* Field = Shown.Panel != nullptr ? Shown.Panel->findChild<Vaqobjecteditor_ns::TVAQAudioLink*>() : nullptr;
    for (QPushButton* Each : Shown.Panel != nullptr ? Shown.Panel->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (Each->isVisible() && Each->text() == QStringLiteral("Select..."))
            Shown.Select = Each;
    if (Driver.Check(Shown.Channel != nullptr && Field != nullptr && Field->isVisible() && Shown.Select != nullptr,
                     "the fader channel shows no audio link field with its Select button"))
        Shown.Field = Field;
    return Shown;
}

// The fader channel's "MicSource" as the model holds it.
Pxd_ns::IAudioID* MicSourceOf(Pxd_ns::IFaderCh& Channel) {
    Bo_ns::IVAQPropertyManager* Properties = Channel.GetFaderChPXObject()->AsPropertyManager();
    return dynamic_cast<Pxd_ns::IAudioID*>(Properties->GetPropValue<Bo_ns::IVAQClass*>(u"MicSource"));
}

// The text of the fader channel's "MicSource", empty while it is not assigned.
QString MicSourceText(Pxd_ns::IFaderCh& Channel) {
    Pxd_ns::IAudioID* Mic = MicSourceOf(Channel);
    return Mic != nullptr && Mic->IsSet() ? QString::fromStdU16String(Mic->GetText(true, false, false, false))
                                          : QString();
}

// The window closed, its project left unsaved.
void LeaveUnsaved(TFlowDriver& Driver) {
    Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
    Driver.CloseWindow();
}

// The field's Select... pressed: the "Audio Sources" window once shown, else null (the failure noted).
QWidget* ShowPickerFor(TFlowDriver& Driver, QPushButton& Select) {
    QTest::mouseClick(&Select, Qt::LeftButton);
    QWidget* Picker = nullptr;
    Driver.WaitFor([&] { return (Picker = Driver.ShownWindow(QStringLiteral("TVAQAudioSources"))) != nullptr; }, 20000,
                   "Select... showed no audio source picker");
    return Picker;
}

} // namespace

TEST(IOConfigFlows, AnInputsFaderChannelShowsItsMicSourceWhoseSelectShowsTheAudioSourcesWindowForIt) {
    TFlowSession Session("audio-link-field");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::OpenNewConsolesWizard(Driver);
        if (Wizard == nullptr)
            return;
        const TMicSourceField Shown = ShowMicSourceField(Driver, *Wizard, true);
        if (Shown.Pool != nullptr)
            Driver.Keep("pool-caption", Shown.Pool->text());
        QStringList Labels;
        for (const QLabel* Label : Shown.Panel != nullptr ? Shown.Panel->findChildren<QLabel*>() : QList<QLabel*>())
            if (Label->isVisible() && !Label->text().isEmpty())
                Labels << Label->text();
        Driver.Keep("labels", Labels);
        if (Shown.Field == nullptr)
            return LeaveUnsaved(Driver);
        Driver.Keep("field-before", Shown.Field->text());
        QWidget* Picker = ShowPickerFor(Driver, *Shown.Select);
        if (Picker == nullptr)
            return LeaveUnsaved(Driver);
        // The window works for the field that asked: its link is the field.
        auto* Window = dynamic_cast<Editorframes_ns::TVAQAudioSources*>(Picker);
        Driver.Keep("targeted", Window != nullptr && Window->GetFrame()->GetLink().Field ==
                                                         static_cast<EC_ns::IVAQAudioLinkField*>(Shown.Field)
                                    ? "yes"
                                    : "no");
        // ... for the fader channel's own microphone source.
        Pxd_ns::IAudioID* Mic = MicSourceOf(*Shown.Channel);
        Driver.Keep("destination", Mic != nullptr && Window != nullptr && Window->GetFrame()->GetDestination() == Mic
                                       ? "the mic source"
                                       : "other");
        Driver.Keep("title", Picker->windowTitle());
        Driver.Screenshot();
        Driver.Screenshot(*Picker, QStringLiteral("picker"));
        Picker->close();
        LeaveUnsaved(Driver);
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    EXPECT_EQ(Run.Value("pool-caption"), "Add to InputPool");
    EXPECT_NE(Run.Value("labels").find("Mic Source"), std::string::npos) << Run.Value("labels");
    EXPECT_EQ(Run.Value("field-before"), "(not assigned)");
    EXPECT_EQ(Run.Value("targeted"), "yes");
    EXPECT_EQ(Run.Value("destination"), "the mic source");
    EXPECT_EQ(Run.Value("title").rfind("Audio - ", 0), 0u) << Run.Value("title");
}

// The picker offers the microphone inputs for the field: one chosen and assigned, another double-clicked; the field
// and the fader channel's "MicSource" show the last one, which "Save as" and "Open" keep.
TEST(IOConfigFlows, AMicInputAssignedOrDoubleClickedInTheAudioSourcesWindowIsTheFaderChannelsMicSource) {
    TFlowSession Session("audio-link-field-assigned");
    const std::filesystem::path File = Session.Files() / "mic-source.na10";
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        TWizardFrm* Wizard = flows::NewConsoleProject(Driver);
        if (Wizard == nullptr)
            return;
        // File > New: the program's console project.
        const TMicSourceField Shown = ShowMicSourceField(Driver, *Wizard, true);
        if (Shown.Field == nullptr)
            return LeaveUnsaved(Driver);
        QWidget* Picker = ShowPickerFor(Driver, *Shown.Select);
        QTreeView* Tree = nullptr;
        QPushButton* Assign = nullptr;
        if (Picker == nullptr || !flows::AudioPickerParts(Driver, *Picker, Tree, Assign))
            return LeaveUnsaved(Driver);
        // The first source the window offers, chosen by the keys and assigned.
        const QString First = flows::NextSourceByKeys(Driver, *Tree, *Assign);
        Driver.Keep("first", First);
        if (!Driver.Check(!First.isEmpty(), "the picker offers no source for the mic source"))
            return LeaveUnsaved(Driver);
        QStringList Offered;
        const QModelIndex Unit = Tree->currentIndex().parent();
        for (int Row = 0; Row < Tree->model()->rowCount(Unit); ++Row)
            if (!Tree->isRowHidden(Row, Unit))
                Offered << Tree->model()->index(Row, 0, Unit).data().toString();
        Driver.Keep("offered", Offered);
        QTest::mouseClick(Assign, Qt::LeftButton);
        Driver.Settle();
        Driver.Keep("field-assigned", Shown.Field->text());
        Driver.Keep("mic-assigned", MicSourceText(*Shown.Channel));
        // Another source double-clicked.
        const QString Second = flows::NextSourceByKeys(Driver, *Tree, *Assign, First);
        Driver.Keep("second", Second);
        if (!Driver.Check(!Second.isEmpty(), "the picker offers no second source"))
            return LeaveUnsaved(Driver);
        QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Tree->currentIndex()).center());
        Driver.Settle();
        Driver.Keep("field-double-clicked", Shown.Field->text());
        Driver.Keep("mic-double-clicked", MicSourceText(*Shown.Channel));
        Driver.Screenshot();
        Driver.Screenshot(*Picker, QStringLiteral("picker"));
        Picker->close();
        Driver.Settle();
        flows::SaveWizardProjectAs(Driver, File);
        Wizard = flows::OpenWizardProject(Driver, File);
        if (Wizard == nullptr)
            return Driver.CloseWindow();
        const TMicSourceField Reopened = ShowMicSourceField(Driver, *Wizard, false);
        if (Reopened.Field != nullptr) {
            Driver.Keep("field-reopened", Reopened.Field->text());
            Driver.Keep("mic-reopened", MicSourceText(*Reopened.Channel));
            Driver.Screenshot(QStringLiteral("reopened"));
        }
        Driver.CloseWindow();
    });
    ASSERT_TRUE(Run.Failures.empty() && Run.ExitCode == 0) << Run.Describe();
    const std::string First = Run.Value("first");
    const std::string Second = Run.Value("second");
    EXPECT_EQ(Run.Value("offered"), "Mic 1\x1fMic 2\x1fMic 3\x1fMic 4");
    EXPECT_NE(First, Second);
    EXPECT_EQ(Run.Value("field-assigned"), First);
    EXPECT_EQ(Run.Value("mic-assigned"), First);
    EXPECT_EQ(Run.Value("field-double-clicked"), Second);
    EXPECT_EQ(Run.Value("mic-double-clicked"), Second);
    EXPECT_EQ(Run.Value("field-reopened"), Second);
    EXPECT_EQ(Run.Value("mic-reopened"), Second);
}

} // namespace ioconfigflows
