// Tests of the diary, coverage and statistics windows on a started application: the diary's rows, note and saved
// entries, the coverage groups, the statistics table with its guarded device reads and its clipboard text.
#include "Plexor/Windows/PXHistoryForms.h"
#include "Plexor/Windows/PXStatsForm.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Plexor/Windows/PXFrameHost.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Platform/Clipboard.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"
#include "VAQPXLogic/PX/EditControllerValidation.h"
#include "VAQUtil/VAQSync.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace projectviewstests {

namespace {

using namespace Plexor_ns;

struct ProjectViews : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        // The registry is the process's: the next tests find it as it was.
        WindowRegistry().Unregister(HistoryWindowName);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    void Run(const std::function<void(TPX5App&, TPXMainForm&)>& Step) {
        TPXMainForm Form;
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Step(App, Form);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

Pxd_ns::TPXProject* ProjectOf(TPX5App& App) {
    return dynamic_cast<Pxd_ns::TPXProject*>(App.GetCurrentProject());
}

std::vector<UnicodeString> UndoNames(Pxd_ns::TPXProject* Project) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Project->GetProjectUndoManager()->ListHistory(Lines, 0);
    std::vector<UnicodeString> Names;
    for (const Bo_ns::TUndoHistoryLine& Line : Lines)
        Names.push_back(Line.Text);
    return Names;
}

std::vector<UnicodeString> Row(Pxd_ns::TEditControllerHistoryEdit& Controller, int32_t Index) {
    std::vector<UnicodeString> Cells;
    for (int32_t Column = 0; Column < 4; ++Column)
        Cells.push_back(Controller.GetCellText(Controller.GetObjectAt(Index), Column));
    return Cells;
}

} // namespace

TEST_F(ProjectViews, HistoryWindowLayoutAndEscape) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App&, TPXMainForm& Form) {
        THistoryFrm Window(&Form);
        EXPECT_EQ(Window.size(), QSize(745, 607));
        EXPECT_EQ(Window.windowTitle(), QStringLiteral("Project History"));
        EXPECT_EQ(Window.findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->title(),
                  QStringLiteral("History Log (latest first)"));
        EXPECT_EQ(Window.findChild<QGroupBox*>(QStringLiteral("GroupBox3"))->title(),
                  QStringLiteral("Edit message (type your own logs here and save to history)"));
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_EQ(Window.findChild<QPushButton*>(QStringLiteral("CloseBtn"))->text(), QStringLiteral("Close"));
        EXPECT_EQ(Window.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("Copy Selected"));
        EXPECT_EQ(Window.findChild<QPushButton*>(QStringLiteral("Button3"))->text(), QStringLiteral("Save to History"));

        Window.show();
        Window.setResult(0);
        Window.CloseActn()->Enabled = false;
        QTest::keyClick(&Window, Qt::Key_Escape);
        EXPECT_TRUE(Window.isVisible()) << "Escape does nothing while the close action is off";
        Window.CloseActn()->Enabled = true;
        QTest::keyClick(&Window, Qt::Key_Escape);
        EXPECT_FALSE(Window.isVisible());
        EXPECT_EQ(Window.result(), 1);
    });
}

TEST_F(ProjectViews, DiaryRowsNoteAndSavedEntries) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        Pxd_ns::TPXProject* Project = ProjectOf(App);
        ASSERT_NE(Project, nullptr);
        Project->AddHistoryMessage(u"first", false);
        Project->AddHistoryMessage(u"automatic", true);
        Project->AddHistoryMessage(u"second", false);
        Project->AddHistoryMessage(u"third", false);

        THistoryFrm Window(&Form);
        Pxd_ns::TEditControllerHistoryEdit& Controller = Window.Controller();
        // Off: no context until shown.
        Window.SetProject(App.GetCurrentProject());
        EXPECT_EQ(Controller.GetContext(), nullptr);
        Window.show();
        ASSERT_EQ(Controller.GetContext(), static_cast<Bo_ns::IBlockObject*>(Project->GetHistory()));
        // The new project's own "Created a new project" entry is hidden.
        ASSERT_EQ(Controller.GetObjectCount(), 3);
        EXPECT_EQ(Row(Controller, 0)[3], u"third");
        EXPECT_EQ(Row(Controller, 2)[3], u"first");
        const UnicodeString Version = Row(Controller, 0)[2];
        EXPECT_EQ(std::count(Version.begin(), Version.end(), u'.'), 3);
        EXPECT_EQ(Row(Controller, 0)[0].size(), 19u) << "yyyy-mm-dd hh:nn:ss";
        Controller.SetListHidden(true);
        ASSERT_EQ(Controller.GetObjectCount(), 5);
        EXPECT_EQ(Row(Controller, 2)[3], u"automatic (hidden entry)");
        Controller.SetListHidden(false);

        // Copy of two rows: two tab-separated lines.
        std::vector<int32_t> Old;
        Controller.GetSelectionIndices(Old);
        Controller.SetSelectionIndices({0, 2}, Old, false);
        const UnicodeString Copied = Controller.GetSelectedText();
        EXPECT_EQ(std::count(Copied.begin(), Copied.end(), u'\n'), 2);
        EXPECT_EQ(std::count(Copied.begin(), Copied.end(), u'\t'), 6);
        EXPECT_NE(Copied.find(u"\tthird\n"), UnicodeString::npos);
        Window.ClipboardActn()->Execute();
        EXPECT_EQ(Platform::GetClipboardText(), Copied);

        // The note: empty → save off; typing then idle passes write one step.
        Window.Memo()->setPlainText(QString());
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_FALSE(Window.LockActn()->Enabled);
        const size_t StepsBefore = UndoNames(Project).size();
        Window.Memo()->setPlainText(QStringLiteral("  abc\n"));
        for (int Pass = 0; Pass < 3; ++Pass)
            Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_TRUE(Window.LockActn()->Enabled);
        const std::vector<UnicodeString> Steps = UndoNames(Project);
        ASSERT_EQ(Steps.size(), StepsBefore + 1);
        EXPECT_NE(Steps.back().find(u"Set User Note Text"), UnicodeString::npos) << Steps.back().ToUtf8();
        EXPECT_EQ(Project->GetHistory()->GetUserNote(), u"  abc\n");

        // Another row selected shows the open note; the same row again changes nothing.
        Controller.ClearSelection();
        Controller.SelectIndex(1);
        Window.Memo()->setPlainText(QStringLiteral("typed"));
        Controller.SelectIndex(1);
        EXPECT_EQ(Window.Memo()->toPlainText(), QStringLiteral("typed"));
        Controller.ClearSelection();
        Controller.SelectIndex(0);
        EXPECT_EQ(Window.Memo()->toPlainText(), QStringLiteral("  abc\n"));

        // Saving: No keeps note and diary; Yes adds one visible trimmed entry and empties the memo.
        const uint32_t Entries = Project->GetHistory()->Size();
        Messages.Answers = {{0x60020068, 7}};
        Window.LockActn()->Execute();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020068u});
        EXPECT_EQ(Project->GetHistory()->Size(), Entries);
        EXPECT_EQ(Project->GetHistory()->GetUserNote(), u"  abc\n");
        Messages.Answers = {{0x60020068, 6}};
        Window.LockActn()->Execute();
        ASSERT_EQ(Project->GetHistory()->Size(), Entries + 1);
        EXPECT_EQ(Row(Controller, 0)[3], u"abc");
        EXPECT_TRUE(Project->GetHistory()->GetUserNote().empty());
        EXPECT_TRUE(Window.Memo()->toPlainText().isEmpty());

        // A window made in a hidden mode lists the hidden entries.
        ASSERT_TRUE(App.SetVAQMode(1));
        {
            THistoryFrm Hidden(&Form);
            EXPECT_TRUE(Hidden.Controller().GetListHidden());
        }
        App.SetVAQMode(0);

        // No project clears the context.
        Window.SetProject(nullptr);
        EXPECT_EQ(Controller.GetContext(), nullptr);
        EXPECT_EQ(Controller.GetObjectCount(), 0);
        Window.hide();
    });
}

TEST_F(ProjectViews, DiaryTextsOfOddEntriesAreShownAsTheyAre) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        Pxd_ns::TPXProject* Project = ProjectOf(App);
        Project->AddHistoryMessage(UnicodeString(32767, u'x'), false);
        auto* Entry =
            dynamic_cast<Pxd_ns::THistoryItem*>(Project->GetHistory()->GetByIndex(Project->GetHistory()->Size() - 1));
        ASSERT_NE(Entry, nullptr);
        Entry->SetPropValue(u"TimeStamp", UnicodeString(u"2026"));
        Entry->SetPropValue(u"PXVersion", 0xFFFFFFFFu);
        THistoryFrm Window(&Form);
        Window.show();
        const std::vector<UnicodeString> Cells = Row(Window.Controller(), 0);
        EXPECT_EQ(Cells[0], u"2026");
        EXPECT_EQ(Cells[2], u"255.255.255.255");
        EXPECT_EQ(Cells[3].size(), 32767u);
        EXPECT_EQ(Pxd_ns::TrimNoteText(u"\t\x01 a b \r\n\x7f"), u"a b");
        Window.Memo()->setPlainText(QString(65536, QLatin1Char('n')));
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        Window.hide();
    });
}

// Typing a note near or beyond what the diary keeps is said under the note, and the number said is what the diary
// keeps of it.
TEST_F(ProjectViews, TheNoteSaysWhileTypingWhenItOutgrowsWhatTheDiaryKeeps) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        Pxd_ns::TPXProject* Project = ProjectOf(App);
        ASSERT_NE(Project, nullptr);
        THistoryFrm Window(&Form);
        Window.show();
        constexpr qsizetype Cap = THistoryFrm::NoteCapacity;
        struct TCase {
            qsizetype Length;
            bool Said;
            const char* Holds;
        };
        for (const TCase& Case :
             {TCase{10, false, ""}, TCase{Cap - 50, true, "50 characters left"}, TCase{Cap, true, "0 characters left"},
              TCase{Cap + 1, true, "the history keeps only the first 4096"},
              TCase{Cap - THistoryFrm::NoteWarnLeft, false, ""}}) {
            Window.Memo()->setPlainText(QString(Case.Length, QLatin1Char('n')));
            EXPECT_EQ(Window.NoteLimit()->isVisible(), Case.Said) << Case.Length;
            if (Case.Said) {
                EXPECT_TRUE(Window.NoteLimit()->text().contains(QLatin1String(Case.Holds)))
                    << Case.Length << ": " << Window.NoteLimit()->text().toStdString();
            }
        }
        Window.Memo()->setPlainText(QString(Cap + 100, QLatin1Char('n')));
        Vaqforms_ns::WindowActionBinding().UpdateActionsNow();
        EXPECT_EQ(Project->GetHistory()->GetUserNote().size(), static_cast<size_t>(Cap));
        Window.hide();
    });
}

TEST_F(ProjectViews, CoverageGroupsCountTheProjectsObjects) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        // Two class names the project's objects have, three it has none of.
        std::set<UnicodeString> Present;
        Bo_ns::TObjectsList All;
        dynamic_cast<Bo_ns::IBlockObject*>(App.GetCurrentProject())->ListChilds(&All, true, nullptr);
        for (const Bo_ns::TListObject& Each : All)
            if (auto* Defined =
                    dynamic_cast<Pxd_ns::IPXXMLDefined*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&Each)))
                if (!Defined->GetXMLClassName(false).empty())
                    Present.insert(Defined->GetXMLClassName(false));
        ASSERT_GE(Present.size(), 2u);
        const std::vector<UnicodeString> Names = {*Present.begin(), u"NOSUCH1", *std::next(Present.begin()), u"NOSUCH2",
                                                  u"NOSUCH3"};
        Pxd_ns::TEditControllerValidation::SetClassLister([&] { return Names; });

        TValidationForm Window(&Form);
        EXPECT_EQ(Window.size(), QSize(838, 512));
        Pxd_ns::TEditControllerValidation& Controller = Window.Controller();
        Window.show();
        const int32_t Before = Controller.RebuildCount();
        Window.RefreshClick();
        EXPECT_EQ(Controller.RebuildCount(), Before + 1);
        ASSERT_EQ(Controller.Groups().size(), 3u);
        EXPECT_EQ(Controller.Groups()[0].Name, u"Classes");
        EXPECT_EQ(Pxd_ns::CoverageValueText(Controller.Groups()[0]), u"2/5");
        EXPECT_EQ(Pxd_ns::CoveragePercentText(Controller.Groups()[0]), u"40 %");
        EXPECT_EQ(Controller.GetCellText(Controller.GetObjectAt(0), 1), u"2/5");
        EXPECT_EQ(Controller.GetCellText(Controller.GetObjectAt(1), 2), u"");
        EXPECT_EQ(Controller.GetCellText(Controller.GetObjectAt(2), 1), u"0");

        Window.SetProject(nullptr);
        EXPECT_EQ(Controller.GetObjectCount(), 0);
        // 10,000 classes.
        std::vector<UnicodeString> Many;
        for (int I = 0; I < 10000; ++I)
            Many.push_back(Platform::Format(u"C%d", I));
        Pxd_ns::TEditControllerValidation::SetClassLister([&] { return Many; });
        Window.RefreshClick();
        EXPECT_EQ(Pxd_ns::CoverageValueText(Controller.Groups()[0]), u"0/10000");
        Pxd_ns::TEditControllerValidation::SetClassLister(nullptr);
        Window.hide();
    });
}

TEST_F(ProjectViews, StatisticsTableColumnsAndGuard) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        TTickStatsFrm Window(&Form);
        EXPECT_EQ(Window.size(), QSize(643, 341));
        EXPECT_EQ(Window.windowTitle(), QStringLiteral("Ticket Stats"));
        EXPECT_EQ(Window.CheckBox1()->text(), QStringLiteral("Reihen mit Beschriftung kopieren"));
        EXPECT_FALSE(Window.CheckBox1()->isChecked());
        // No console: no column, no row.
        Window.SetProject(App.GetCurrentProject());
        EXPECT_EQ(Window.List()->columnCount(), 0);
        EXPECT_EQ(Window.List()->topLevelItemCount(), 0);

        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IBaseDevice* First = Manager->NewDevice(7);
        Pxd_ns::IBaseDevice* Second = Manager->NewDevice(7);
        ASSERT_NE(First, nullptr);
        ASSERT_NE(Second, nullptr);
        const auto Width = [](Pxd_ns::IBaseDevice* D) { return std::max<int>(1, int(D->GetVirtualMixerCount())); };
        Window.SetProject(App.GetCurrentProject());
        ASSERT_EQ(Window.List()->columnCount(), 1 + Width(First) + Width(Second));
        ASSERT_EQ(Window.List()->topLevelItemCount(), 26);
        EXPECT_EQ(Window.List()->columnWidth(0), 150);
        EXPECT_EQ(Window.List()->columnWidth(1), 80);
        EXPECT_EQ(Window.List()->topLevelItem(5)->text(0),
                  QStringLiteral("Genutzte LogicFunktion anderer Ger\u00e4te + GL"));
        EXPECT_EQ(Window.List()->topLevelItem(13)->text(0), QStringLiteral("Talkbackmatrix (gr\u00f6\u00dfe)"));
        // Device values only in each device's first column.
        EXPECT_EQ(Window.List()->topLevelItem(0)->text(1), QString::number(First->GetVirtualMixerCount()));
        EXPECT_EQ(Window.List()->topLevelItem(0)->text(1 + Width(First)),
                  QString::number(Second->GetVirtualMixerCount()));
        if (Width(First) > 1) {
            EXPECT_TRUE(Window.List()->topLevelItem(0)->text(2).isEmpty());
        }

        // A device whose read fails: reported, its added column stays, the next device follows.
        Window.SetColumnReader([&](Pxd_ns::IPXProject* P, Pxd_ns::IBaseDevice* D, Pxd_ns::IVirtualMixer* M, bool F) {
            if (D == First)
                throw std::runtime_error("device double fails");
            return ReadStatsColumn(P, D, M, F);
        });
        Window.SetProject(App.GetCurrentProject());
        EXPECT_EQ(Window.List()->columnCount(), 1 + 1 + Width(Second));
        EXPECT_TRUE(Window.List()->topLevelItem(0)->text(1).isEmpty());
        EXPECT_EQ(Window.List()->topLevelItem(0)->text(2), QString::number(Second->GetVirtualMixerCount()));

        // No project keeps the table.
        Window.SetProject(nullptr);
        EXPECT_EQ(Window.List()->topLevelItemCount(), 26);
    });
}

// A worker that adds a mixer under the root's exclusive lock, started while the table is read: it waits for the
// rebuild to end, so the table shows the list as it was; the sanitizer sees any read outside the lock.
TEST_F(ProjectViews, StatisticsThreadsRebuildHoldsTheRootLock) {
    apptest::TWatchdog Watchdog;
    Run([&](TPX5App& App, TPXMainForm& Form) {
        auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
        Pxd_ns::IBaseDevice* Console = Manager->NewDevice(7);
        ASSERT_NE(Console, nullptr);
        auto* Root = dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(App.GetCurrentProject());
        ASSERT_NE(Root, nullptr);
        const int Before = int(Console->GetVirtualMixerCount());
        TTickStatsFrm Window(&Form);
        std::atomic<bool> Added{false};
        std::atomic<bool> Done{false};
        std::atomic<bool> Started{false};
        std::thread Worker;
        Window.SetColumnReader([&](Pxd_ns::IPXProject* P, Pxd_ns::IBaseDevice* D, Pxd_ns::IVirtualMixer* M, bool F) {
            if (!Started.exchange(true))
                Worker = std::thread([&] {
                    Root->LockExclusive("worker");
                    Added = Console->AddVirtualMixer() != nullptr;
                    Root->UnlockExclusive();
                    Done = true;
                });
            return ReadStatsColumn(P, D, M, F);
        });
        Window.SetProject(App.GetCurrentProject());
        ASSERT_TRUE(Worker.joinable());
        // The change tells the main thread by a sent message: it is served while the worker is waited for.
        while (!Done)
            Platform::ProcessSentMessages();
        Worker.join();
        ASSERT_TRUE(Added);
        EXPECT_EQ(Window.List()->columnCount(), 1 + std::max(1, Before));
        for (int Column = 1; Before > 0 && Column <= Before; ++Column)
            EXPECT_NE(Window.List()->headerItem()->text(Column), QStringLiteral("(no mixer)"));
        Window.SetProject(App.GetCurrentProject());
        EXPECT_EQ(Window.List()->columnCount(), 1 + Before + 1);
    });
}

TEST_F(ProjectViews, MainWindowCommandsShowTheWindowsAndProjectChangesReachThem) {
    apptest::TWatchdog Watchdog;
    vaqtest::TTempDir Settings;
    setenv("VAQ_SETTINGS_DIR", Settings.path.c_str(), 1);
    TPXMainForm Form;
    TPXFrameHost Host(Form);
    const int Code = mainwindowtest::WithStartedForm(
        Form,
        [&](TPX5App& App) {
            Form.FinishStart();
            EXPECT_EQ(App.GetStartProjectState(), TStartProject::Opened);
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            EXPECT_NE(Manager->NewDevice(7), nullptr);
            InstallProjectViewWindows(Form);
            Form.CreateToolWindows();
            // The start-up diary window follows the project, unseen.
            IPXToolWindow* Startup = Form.ToolWindow(HistoryWindowName);
            EXPECT_NE(Startup, nullptr);
            EXPECT_EQ(Form.ToolWindow(StatisticsWindowName), nullptr);

            Form.Action(u"ActnStats")->Execute();
            IPXToolWindow* Stats = Form.ToolWindow(StatisticsWindowName);
            EXPECT_NE(Stats, nullptr);
            if (Stats == nullptr)
                return 1;
            auto* Table = Stats->Window()->findChild<QTreeWidget*>(QStringLiteral("List"));
            EXPECT_TRUE(Stats->Window()->isVisible());
            EXPECT_GT(Table->columnCount(), 1);
            qttest::SaveScreenshot(*Stats->Window(), QStringLiteral("statistics"));

            // "History ..." shows a new diary window modally on the project's diary and frees it.
            bool Seen = false;
            bool Freed = false;
            QTimer::singleShot(0, &Form, [&] {
                auto* Modal = dynamic_cast<THistoryFrm*>(QApplication::activeModalWidget());
                Seen = Modal != nullptr && Modal->Controller().GetContext() ==
                                               static_cast<Bo_ns::IBlockObject*>(ProjectOf(App)->GetHistory());
                if (Modal == nullptr)
                    return;
                QObject::connect(Modal, &QObject::destroyed, [&Freed] { Freed = true; });
                Modal->CloseActn()->Execute();
            });
            Form.Action(u"ActnShowHistory")->Execute();
            EXPECT_TRUE(Seen);
            EXPECT_TRUE(Freed);

            // The coverage lists the classes of the active data set.
            Form.Action(u"Action1")->Execute();
            IPXToolWindow* Coverage = Form.ToolWindow(ValidationWindowName);
            EXPECT_NE(Coverage, nullptr);
            if (auto* Validation = Coverage != nullptr ? dynamic_cast<TValidationForm*>(Coverage->Window()) : nullptr) {
                EXPECT_EQ(Validation->Controller().Groups().size(), 3u);
                if (!Validation->Controller().Groups().empty()) {
                    EXPECT_FALSE(Validation->Controller().Groups()[0].Entries.empty());
                }
                Validation->hide();
            }

            // The sample opened again (the added console not saved): the statistics window is closed and shows
            // the project's table, which has no console.
            Messages.Default = 7;
            Form.DoFileOpen(22, UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
            EXPECT_FALSE(Stats->Window()->isVisible());
            EXPECT_EQ(Table->columnCount(), 0);
            Form.Action(u"ActnStats")->Execute();
            EXPECT_TRUE(Stats->Window()->isVisible());
            Stats->Window()->close();
            return 0;
        },
        UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
    unsetenv("VAQ_SETTINGS_DIR");
    EXPECT_EQ(Code, 0);
}

TEST(StatsClipboard, CaptionsLabelsQuotingAndTheLoneEmptyCell) {
    const std::vector<UnicodeString> Captions = {u"", u"a;\"b", u"M2"};
    const std::vector<std::vector<UnicodeString>> Rows = {{u"L0", u"1", u""}, {u"L1", u"x y", u"2"}};
    // A caption with ';' or '"' is quoted as a cell is, so that the header keeps its columns.
    EXPECT_EQ(StatsClipboardText(Captions, Rows, false), u"\"a;\"\"b\";M2;\n1;\n\"x y\";2\n");
    EXPECT_EQ(StatsClipboardText(Captions, Rows, true), u";\"a;\"\"b\";M2;\nL0;1;\nL1;\"x y\";2\n");
    EXPECT_EQ(StatsClipboardText({u"", UnicodeString(4096, u'm') + u"\n"}, {{u"L", u"1"}}, false),
              u"\"" + UnicodeString(4096, u'm') + u"\n\";\n1\n");
    // The one column of a console without mixer: its empty cells become "".
    const std::vector<std::vector<UnicodeString>> Lone = {{u"L0", u"1"}, {u"L1", u""}};
    EXPECT_EQ(StatsClipboardText({u"", u"(no mixer)"}, Lone, false), u"\"(no mixer)\";\n1\n\"\"\n");
    EXPECT_EQ(StatsClipboardText({u"", u"(no mixer)"}, Lone, true), u";\"(no mixer)\";\nL0;1\nL1;\"\"\n");
}

} // namespace projectviewstests
