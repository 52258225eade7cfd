// Tests of the main window's tool windows off-screen: made from the registry in the start's order, their show
// commands, the source pickers driven through the application's messages, the settings they take, the fitting
// window and the DSP-fitting check of a finished action, and the clean-up's steps and order of freeing.
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace toolwindowstests {

namespace {

using namespace Plexor_ns;

// What the fake windows were asked, in order, as "<name>: <call>".
using TJournal = std::vector<std::string>;

class TFakeWindow final : public IPXToolWindow {
public:
    TFakeWindow(std::string Name, QWidget* Owner, TJournal& Journal)
        : FName(std::move(Name)), FJournal(Journal), FWindow(std::make_unique<QWidget>(Owner, Qt::Tool)) {
        FWindow->setObjectName(QString::fromStdString(FName));
        Note("made");
    }
    ~TFakeWindow() override { Note("freed"); }
    QWidget* Window() override { return FWindow.get(); }
    void SetLinkTarget(void* Link, void* Requester) override {
        Note("target " + std::to_string(reinterpret_cast<uintptr_t>(Link)) + " " +
             std::to_string(reinterpret_cast<uintptr_t>(Requester)));
    }
    void ResetTarget(void* Target) override { Note("reset " + std::to_string(reinterpret_cast<uintptr_t>(Target))); }
    void SetAutoSelectNext(int32_t Value) override { Note("auto-select " + std::to_string(Value)); }
    void SetHideUnlabeled(bool Hide) override { Note(Hide ? "hide-unlabeled on" : "hide-unlabeled off"); }
    void Refresh() override { Note("refresh"); }
    void PointAt(Bo_ns::IBlockObject* Device) override {
        Note(Device != nullptr ? "point at device" : "point at none");
    }

private:
    void Note(const std::string& Call) { FJournal.push_back(FName + ": " + Call); }
    std::string FName;
    TJournal& FJournal;
    std::unique_ptr<QWidget> FWindow;
};

// Registers fake windows under the names while it lives.
struct TRegistered {
    std::vector<UnicodeString> Names;
    TRegistered(std::initializer_list<const char16_t*> List, TJournal& Journal) {
        for (const char16_t* Name : List) {
            Names.emplace_back(Name);
            const std::string Text = UnicodeString(Name).ToUtf8();
            WindowRegistry().Register(
                Name, [Text, &Journal](QWidget* Owner) { return std::make_unique<TFakeWindow>(Text, Owner, Journal); });
        }
    }
    ~TRegistered() {
        for (const UnicodeString& Name : Names)
            WindowRegistry().Unregister(Name);
    }
};

std::vector<std::string> Only(const TJournal& Journal, const std::string& Call) {
    std::vector<std::string> Names;
    for (const std::string& Line : Journal)
        if (Line.size() > Call.size() && Line.compare(Line.size() - Call.size(), Call.size(), Call) == 0)
            Names.push_back(Line.substr(0, Line.size() - Call.size() - 2));
    return Names;
}

class TController final : public EC_ns::TVAQEditControllerBase {
public:
    TController() : TVAQEditControllerBase(nullptr, nullptr) {}
    uint32_t GetControllerKind() override { return 0x01120065; }
};

struct ToolWindows : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    TJournal Journal;

    // Runs the body with the form started on the application (the tool windows made); the form is cleaned up
    // before the application shuts down (once only: a body may have done it).
    template <class F>
    void Started(TPXMainForm& Form, F&& Body) {
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Form.FinishStart();
            Form.CreateToolWindows();
            Body(App);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

} // namespace

TEST_F(ToolWindows, TheStartMakesTheRegisteredOnesInOrderAndOnlyTheirShowCommandsRun) {
    const TRegistered Registered(
        {AudioSourcesWindowName, HistoryWindowName, LogicSourcesWindowName, IDsViewWindowName, u"TSomethingElse"},
        Journal);
    TPXMainForm Form;
    EXPECT_FALSE(Form.Action(u"ShowLogicSources")->Enabled) << "off until the window exists";
    Form.CreateToolWindows();
    EXPECT_EQ(Only(Journal, "made"),
              (std::vector<std::string>{"TVAQLogicSources", "TLogicIDsViewFrm", "THistoryFrm", "TVAQAudioSources"}));
    EXPECT_EQ(Form.ToolWindow(u"TSomethingElse"), nullptr) << "only the start's windows";
    EXPECT_TRUE(Form.Action(u"ShowLogicSources")->Enabled);
    EXPECT_TRUE(Form.Action(u"ShowLogicIDs")->Enabled);
    EXPECT_FALSE(Form.Action(u"ShowPotSources")->Enabled);
    EXPECT_FALSE(Form.Action(u"ShowKeyFunctions")->Enabled);
    EXPECT_FALSE(Form.Action(u"FittingReportActn")->Enabled);

    // Shown, and restored when minimised; the IDs view is refreshed.
    QWidget* Logic = Form.ToolWindow(LogicSourcesWindowName)->Window();
    Form.Action(u"ShowLogicSources")->Execute();
    EXPECT_TRUE(Logic->isVisible());
    Logic->showMinimized();
    Form.Action(u"ShowLogicSources")->Execute();
    EXPECT_FALSE(Logic->isMinimized());
    Journal.clear();
    Form.Action(u"ShowLogicIDs")->Execute();
    EXPECT_TRUE(Form.ToolWindow(IDsViewWindowName)->Window()->isVisible());
    EXPECT_EQ(Journal, (TJournal{"TLogicIDsViewFrm: refresh"}));
    Form.Action(u"ShowPotSources")->Execute(); // disabled, no window: nothing
    Form.CreateToolWindows();                  // a second start makes nothing twice
    EXPECT_EQ(Only(Journal, "made").size(), 0u);
}

// The pickers through the application's messages: pointed at the link's target, the logic and audio ones with the
// settings' switches, shown only on a link; a target going away reaches the picker of its kind.
TEST_F(ToolWindows, PickersFollowTheApplicationsMessagesAndTakeTheSettings) {
    const TRegistered Registered({LogicSourcesWindowName, AudioSourcesWindowName, PotSourcesWindowName}, Journal);
    TPXMainForm Form;
    Started(Form, [&](TPX5App& App) {
        App.GetSettings()->SetSettings(u"AutoSelectNext", 3);
        App.GetSettings()->SetSettings(u"HideUnlabeled", 1);
        const HWND Window = App.GetHandle();
        Journal.clear();
        ::SendMessage(Window, Vaqapp::VAQ_WM_RESET_LOGIC_PICKER, 11, 12);
        EXPECT_FALSE(Form.ToolWindow(LogicSourcesWindowName)->Window()->isVisible()) << "a reset does not show";
        ::SendMessage(Window, Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, 21, 22);
        ::SendMessage(Window, Vaqapp::VAQ_WM_LINK_POT_PICKER, 31, 32);
        EXPECT_EQ(Journal, (TJournal{"TVAQLogicSources: target 11 12", "TVAQLogicSources: auto-select 3",
                                     "TVAQLogicSources: hide-unlabeled on", "TVAQAudioSources: target 21 22",
                                     "TVAQAudioSources: auto-select 3", "TVAQAudioSources: hide-unlabeled on",
                                     "TVAQPotSourceFrm: target 31 32"}));
        EXPECT_TRUE(Form.ToolWindow(AudioSourcesWindowName)->Window()->isVisible());
        EXPECT_TRUE(Form.ToolWindow(PotSourcesWindowName)->Window()->isVisible());

        Journal.clear();
        Vaqapp::TPX5UnlinkRecord Record{reinterpret_cast<void*>(uintptr_t{77}), reinterpret_cast<void*>(uintptr_t{78})};
        for (LPARAM Kind : {1, 2, 3, 4, 0})
            ::SendMessage(Window, Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&Record), Kind);
        EXPECT_EQ(Journal,
                  (TJournal{"TVAQAudioSources: reset 77", "TVAQLogicSources: reset 77", "TVAQPotSourceFrm: reset 77"}));
    });
}

// A tool window opens over the middle of the main window the first time, from a picker or its show command, and
// stays where the user put it after.
TEST_F(ToolWindows, ToolWindowsOpenOverTheMainWindowAndStayWhereTheUserPutsThem) {
    const TRegistered Registered({LogicSourcesWindowName, PotSourcesWindowName}, Journal);
    TPXMainForm Form;
    Started(Form, [&](TPX5App& App) {
        const QRect Room = QGuiApplication::primaryScreen()->availableGeometry();
        // The smallest main window, on the screen away from its corner.
        Form.setGeometry(QRect(Room.topLeft() + QPoint(5, 5), Form.minimumSize()));
        ASSERT_TRUE(Room.contains(Form.frameGeometry())) << "the screen is smaller than the main window";
        QWidget* Pot = Form.ToolWindow(PotSourcesWindowName)->Window();
        QWidget* Logic = Form.ToolWindow(LogicSourcesWindowName)->Window();
        Pot->resize(120, 80);
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_POT_PICKER, 31, 32);
        Form.Action(u"ShowLogicSources")->Execute();
        for (QWidget* Tool : {Pot, Logic}) {
            ASSERT_TRUE(Tool->isVisible());
            const QPoint Off = Tool->geometry().center() - Form.frameGeometry().center();
            EXPECT_LE(Off.manhattanLength(), 2) << Tool->objectName().toStdString();
        }
        Pot->hide();
        Pot->move(Room.topLeft() + QPoint(10, 10));
        ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_LINK_POT_PICKER, 31, 32);
        EXPECT_EQ(Pot->pos(), Room.topLeft() + QPoint(10, 10));
    });
}

// The settings applied: the recent files, then the audio and logic windows' switch and refresh, the views freed, the
// frame shown; absent windows are skipped.
TEST_F(ToolWindows, OptionsReachTheSourceWindowsBetweenTheRecentFilesAndTheViews) {
    const TRegistered Registered({LogicSourcesWindowName, AudioSourcesWindowName}, Journal);
    TPXMainForm Form;
    Form.Hooks().RebuildRecentMenu = [this] { Journal.push_back("recent menu"); };
    Form.Hooks().FreeViews = [this](bool Keep) { Journal.push_back(Keep ? "views kept" : "views freed"); };
    Form.Hooks().ShowFrame = [this](Bo_ns::IBlockObject*) { Journal.push_back("frame shown"); };
    Started(Form, [&](TPX5App& App) {
        App.GetSettings()->SetSettings(u"HideUnlabeled", 1);
        Journal.clear();
        Form.OnOptionsChanged();
        EXPECT_EQ(Journal, (TJournal{"recent menu", "TVAQAudioSources: hide-unlabeled on", "TVAQAudioSources: refresh",
                                     "TVAQLogicSources: hide-unlabeled on", "TVAQLogicSources: refresh", "views freed",
                                     "frame shown"}));
    });
}

// A finished action updates the fitting bars only when the application names it a DSP-fitting action; the shown
// fitting window follows the selected device, a hidden one is left alone.
TEST_F(ToolWindows, AFittingActionUpdatesTheBarsAndTheShownFittingWindow) {
    const TRegistered Registered({FittingWindowName}, Journal);
    TPXMainForm Form;
    Started(Form, [&](TPX5App& App) {
        TController Controller;
        App.RegisterDSPUpdateFittingAction(0x0065002A);
        EC_ns::TVAQEditCtrlDragObject Done(nullptr, &Controller);
        const auto Finish = [&](int32_t ActionID, bool WithParameters) {
            Done.ActionID = ActionID;
            const int Before = Form.FittingBarUpdates();
            ::SendMessage(App.GetHandle(), Vaqapp::VAQ_WM_EC_ACTION_DONE,
                          reinterpret_cast<WPARAM>(static_cast<EC_ns::IVAQEditController*>(&Controller)),
                          WithParameters ? reinterpret_cast<LPARAM>(&Done) : 0);
            return Form.FittingBarUpdates() - Before;
        };
        EXPECT_EQ(Finish(0x2A, true), 1);
        EXPECT_EQ(Finish(0x2B, true), 0);
        EXPECT_EQ(Finish(0x2A, false), 0) << "no parameters: no id";
        Journal.clear();
        Form.UpdateFittingBars();
        EXPECT_TRUE(Journal.empty()) << "a hidden fitting window is left alone";
        Form.ToolWindow(FittingWindowName)->Window()->show();
        Form.UpdateFittingBars();
        EXPECT_EQ(Journal, (TJournal{"TFittingForm: point at none"}));
    });
}

// The clean-up's steps in order; the windows the Part names go first in its order, the others after (the last made
// first); the placement is kept and the project change begun at the application window.
TEST_F(ToolWindows, TheCleanUpTakesItsStepsAndFreesTheWindowsInOrder) {
    const TRegistered Registered({OptionsWindowName, LogicSourcesWindowName, PortsWindowName, FittingWindowName,
                                  IDsViewWindowName, KeyFunctionsWindowName, PotSourcesWindowName, HistoryWindowName,
                                  AudioSourcesWindowName, UnitPrintViewWindowName},
                                 Journal);
    TPXMainForm Form;
    int Frees = 0;
    Form.Hooks().FreeViews = [&Frees](bool) { ++Frees; };
    Started(Form, [&](TPX5App& App) {
        Form.AdoptWindow(TreeFrameName, std::make_unique<TFakeWindow>("TTreeFrm", &Form, Journal));
        Form.FormShow();
        Form.setGeometry(310, 220, 1000, 700);
        const int32_t Changes = App.GetProjectChangeDepth();
        Frees = 0;
        Journal.clear();
        Form.CleanUp();
        EXPECT_EQ(Frees, 1);
        EXPECT_EQ(App.GetProjectChangeDepth(), Changes + 1);
        EXPECT_EQ(Form.App(), nullptr);
        EXPECT_FALSE(Form.Action(u"ShowLogicSources")->Enabled);
    });
    EXPECT_EQ(Only(Journal, "freed"),
              (std::vector<std::string>{"TVAQLogicSources", "TVAQAudioSources", "TVAQPorts", "TVAQPotSourceFrm",
                                        "TVAQFctForm", "TLogicIDsViewFrm", "TFittingForm", "TTreeFrm", "THistoryFrm",
                                        "TUnitPrintViewFrm", "TConfigDlg"}));
    size_t At = 0;
    for (const char16_t* Step :
         {u"views freed", u"project change begun", u"tool windows freed", u"placement saved, projects released",
          u"analysis dropped", u"other windows freed", u"renderer service released", u"application let go"}) {
        const size_t Found = log.Text().find(u"TPXMainForm::CleanUp - " + std::u16string(Step), At);
        ASSERT_NE(Found, std::u16string::npos) << UnicodeString(Step).ToUtf8();
        At = Found;
    }
    Form.CleanUp(); // once only
    EXPECT_EQ(Frees, 1);
}

} // namespace toolwindowstests
