// Tests of the main window's project file commands on the real project manager in a temporary folder: the question
// before unsaved changes go, new, open with the recovery offer, save, the recent-file items and the auto-save timer;
// the dialogs and message boxes are scripted, the timer runs on a stepped message clock.
#include "Plexor/Windows/PXMainForm.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Core/ProgressMonModel.h"
#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Registry.h"
#include "Platform/Streams.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace filecommandstests {

namespace {

using namespace Plexor_ns;
namespace fs = std::filesystem;

std::string ReadBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::error_code Ec;
    fs::create_directories(fs::path(Path).parent_path(), Ec);
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// The sample with its header's write time moved by the seconds (the trailer renewed).
void WriteSampleAt(const std::string& Path, int32_t Shift) {
    const std::string Bytes = ReadBytes(PLEXOR_SAMPLE_FILE);
    Platform::TMemoryStream Stream;
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Bo_ns::TBigBinStreamHeader Header;
    ASSERT_TRUE(Bo_ns::ReadStreamHeader(Header, &Stream, false));
    Header.WriteTime += static_cast<uint32_t>(Shift);
    ASSERT_TRUE(Bo_ns::WriteStreamHeader(Header, &Stream));
    WriteBytes(Path, std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size())));
}

struct FileCommands : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;
    std::shared_ptr<Vaqforms_ns::TVAQScriptedFileDialog::TScript> Dialog =
        std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    Vaqforms_ns::TFileDialogFactory OldFactory;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        auto Script = Dialog;
        OldFactory = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
            return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
        });
    }
    void TearDown() override {
        Vaqforms_ns::SetFileDialogFactory(OldFactory);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        apptest::TAppFixture::TearDown();
    }
    // Runs the step on a started form with its project manager; the settings keep ten recent files.
    void Run(TPXMainForm& Form, const std::function<void(TPX5App&, Pxd_ns::TPXProjectManager&)>& Step) {
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr) {
                ADD_FAILURE() << "no project manager";
                return 1;
            }
            App.GetSettings()->SetSettings(u"LRUFileCount", 10);
            Step(App, *Manager);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
    UnicodeString Path(const std::string& Name) const { return UnicodeString::FromUtf8(dir / Name); }
};

} // namespace

TEST_F(FileCommands, TheQuestionBeforeUnsavedChangesGo) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        EXPECT_TRUE(Form.CheckModified()) << "unmodified";
        Manager.MarkModified();
        Manager.SetRestricted(true);
        EXPECT_TRUE(Form.CheckModified()) << "restricted";
        Manager.SetRestricted(false);
        EXPECT_TRUE(Messages.Shown.empty());
        struct TCase {
            int Answer;
            const char* File; // the project's file; in a missing folder the save fails
            bool GoOn;
            bool Modified;
        };
        for (const TCase& Case : {TCase{2, "a.vp10", false, true}, TCase{7, "a.vp10", true, true},
                                  TCase{6, "missing/a.vp10", false, true}, TCase{6, "a.vp10", true, false}}) {
            Messages.Shown.clear();
            Messages.Answers = {{0x60020001, Case.Answer}};
            Manager.SetProjectFileName(Path(Case.File));
            Manager.MarkModified();
            EXPECT_EQ(Form.CheckModified(), Case.GoOn) << Case.Answer << " " << Case.File;
            EXPECT_EQ(Manager.IsModified(), Case.Modified) << Case.Answer << " " << Case.File;
            ASSERT_FALSE(Messages.Shown.empty());
            EXPECT_EQ(Messages.Shown.front(), 0x60020001u);
        }
        EXPECT_TRUE(fs::exists(dir / "a.vp10"));
        EXPECT_TRUE(Dialog->Given.empty()) << "a project with a folder is saved without a dialog";
    });
}

TEST_F(FileCommands, NewKeepsTheProjectWhenTheUserCancelsAndMakesTheConsoleProject) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        Pxd_ns::IPXManagedProject* Before = Manager.GetActiveProject();
        Manager.MarkModified();
        Messages.Answers = {{0x60020001, 2}};
        Form.FileNewExecute();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020001u});
        EXPECT_EQ(Manager.GetActiveProject(), Before);
        EXPECT_TRUE(Manager.IsModified());

        // A frame that refuses to be left stops the command before the question.
        Messages.Shown.clear();
        bool Leave = false;
        Form.Hooks().CanLeaveFrame = [&Leave] { return Leave; };
        Form.FileNewExecute();
        EXPECT_TRUE(Messages.Shown.empty());

        // Not saved: the new project holds the carried console, the progress closed.
        Leave = true;
        Messages.Answers = {{0x60020001, 7}};
        Form.FileNewExecute();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020001u});
        EXPECT_NE(Manager.GetActiveProject(), Before);
        EXPECT_EQ(Manager.GetProjectFileKind(), 22);
        EXPECT_FALSE(Manager.IsModified());
        EXPECT_FALSE(App.IsProjectLoading());
        EXPECT_FALSE(Form.IsBusy());
    });
}

TEST_F(FileCommands, OpenRefusesWhatIsNoProjectAndKeepsTheProject) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    int Pre = 0;
    int Post = 0;
    Form.Hooks().PreProjectChange = [&Pre] { ++Pre; };
    Form.Hooks().ProjectChange = [&Post] { ++Post; };
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        Pxd_ns::IPXManagedProject* Before = Manager.GetActiveProject();
        // The dialog cancelled: nothing changes, the modified flag stays.
        Manager.MarkModified();
        Messages.Answers = {{0x60020001, 7}};
        Dialog->Confirm = false;
        Form.DoFileOpen(22, UnicodeString());
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Open);
        EXPECT_TRUE(Manager.IsModified());
        EXPECT_EQ(Pre + Post, 0);
        // Cancel at the question, or a frame that refuses to be left: no dialog.
        Messages.Answers = {{0x60020001, 2}};
        Form.DoFileOpen(22, UnicodeString());
        EXPECT_EQ(Dialog->Given.size(), 1u);
        Messages.Shown.clear();
        Form.Hooks().CanLeaveFrame = [] { return false; };
        Form.DoFileOpen(22, UnicodeString());
        EXPECT_EQ(Dialog->Given.size(), 1u);
        EXPECT_TRUE(Messages.Shown.empty());
        Form.Hooks().CanLeaveFrame = nullptr;
        Messages.Answers.clear();

        // Not a project: a text file, a folder, a FIFO, an empty file, a link loop.
        WriteBytes(dir / "notes.txt", "just some text\n");
        WriteBytes(dir / "empty.vp10", "");
        ::mkfifo((dir / "fifo.vp10").c_str(), 0600);
        fs::create_directory(dir / "folder.vp10");
        fs::create_symlink(dir / "loop.vp10", dir / "loop.vp10");
        Manager.SetRestricted(true); // no question
        for (const char* Name : {"notes.txt", "empty.vp10", "fifo.vp10", "folder.vp10", "loop.vp10"}) {
            Messages.Shown.clear();
            Form.DoFileOpen(22, Path(Name));
            EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa102000bu}) << Name;
        }
        EXPECT_EQ(Manager.GetActiveProject(), Before);
        EXPECT_EQ(Pre + Post, 0);

        // A truncated project (also one of 31 bytes): the manager says why, the previous project and its views
        // come back.
        const std::string Sample = ReadBytes(PLEXOR_SAMPLE_FILE);
        WriteBytes(dir / "cut.vp10", Sample.substr(0, Sample.size() / 2));
        WriteBytes(dir / "short.vp10", Sample.substr(0, 31));
        for (const char* Name : {"cut.vp10", "short.vp10"}) {
            Messages.Shown.clear();
            Form.DoFileOpen(22, Path(Name));
            EXPECT_EQ(Messages.Shown.size(), 1u) << Name;
        }
        EXPECT_EQ(Manager.GetActiveProject(), Before);
        EXPECT_EQ(Pre, 2);
        EXPECT_EQ(Post, 2);
        EXPECT_FALSE(App.IsProjectLoading());
        EXPECT_TRUE(App.GetSettings()->GetRecentFiles().empty());

        Manager.SetRestricted(false);
    });
}

TEST_F(FileCommands, TheSampleOpensBracketedWithItsProgressAndTopsTheRecentFiles) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    int Pre = 0;
    int Post = 0;
    Form.Hooks().PreProjectChange = [&Pre] { ++Pre; };
    Form.Hooks().ProjectChange = [&Post] { ++Post; };
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        Pxd_ns::IPXManagedProject* Before = Manager.GetActiveProject();
        Manager.MarkModified();
        Messages.Shown.clear();
        Messages.Answers = {{0x60020001, 7}};
        Form.DoFileOpen(22, UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
        EXPECT_NE(Manager.GetActiveProject(), Before);
        EXPECT_EQ(Manager.GetProjectFileName(), UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
        EXPECT_EQ(Pre, 1);
        EXPECT_EQ(Post, 1);
        EXPECT_FALSE(App.IsProjectLoading());
        EXPECT_FALSE(Form.IsBusy());
        ASSERT_FALSE(App.GetSettings()->GetRecentFiles().empty());
        EXPECT_EQ(App.GetSettings()->GetRecentFiles().front(), UnicodeString::FromUtf8(PLEXOR_SAMPLE_FILE));
        // The progress: the open's caption, its task with the last of its two steps.
        const auto& Model = Form.Progress()->Form()->MonBar()->Model();
        EXPECT_NE(Model.GetTaskRecordsText().find(u"Open project \"Sample.vp10\""), UnicodeString::npos);
        bool TaskSeen = false;
        for (const Vaqinfo_ns::TOpmTreeTask& Task : Model.Tasks())
            if (Task.Name == u"Load and init project data") {
                TaskSeen = true;
                EXPECT_EQ(Task.Text, u"Update project step 2");
                EXPECT_EQ(Task.Position, 2);
            }
        EXPECT_TRUE(TaskSeen);
        ASSERT_EQ(Form.RecentFileItems().size(), 1u);
    });
}

TEST_F(FileCommands, ANewerRecoveryFileIsOfferedAndKeptUntilTheRecoveredProjectIsSaved) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        WriteSampleAt(dir / "p.vp10", 0);
        const UnicodeString Project = Path("p.vp10");
        const std::string Recovery = Manager.GetRecoverFileName(Project).ToUtf8();
        WriteSampleAt(Recovery, 100);
        Messages.Answers = {{0x61020043, 6}};
        Dialog->FileName = Path("saved.vp10");
        for (const bool SaveConfirmed : {false, true}) {
            Messages.Shown.clear();
            Messages.Texts.clear();
            Dialog->Given.clear();
            Dialog->Confirm = SaveConfirmed;
            Form.DoFileOpen(22, Project);
            ASSERT_FALSE(Messages.Shown.empty());
            EXPECT_EQ(Messages.Shown.front(), 0x61020043u);
            const std::string& Text = Messages.Texts.front();
            EXPECT_NE(Text.find("p.vp10"), std::string::npos);
            EXPECT_NE(Text.find(fs::path(Recovery).filename().string()), std::string::npos);
            // The recovered content is saved under a name the dialog asks for; only then the recovery file goes.
            ASSERT_EQ(Dialog->Given.size(), 1u);
            EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
            EXPECT_EQ(fs::exists(Recovery), !SaveConfirmed) << SaveConfirmed;
            EXPECT_EQ(fs::exists(dir / "saved.vp10"), SaveConfirmed);
            EXPECT_EQ(Manager.GetProjectFileName(), SaveConfirmed ? Path("saved.vp10") : Project);
        }
    });
}

TEST_F(FileCommands, NoRecoveryOfferForEqualTimesADeclineOrAnUnreadableHeader) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        WriteSampleAt(dir / "p.vp10", 0);
        const UnicodeString Project = Path("p.vp10");
        const std::string Recovery = Manager.GetRecoverFileName(Project).ToUtf8();
        struct TCase {
            int32_t Shift; // of the recovery file's write time; below 0: a 20-byte recovery file
            bool Offered;
        };
        Messages.Answers = {{0x61020043, 7}};
        for (const TCase& Case : {TCase{0, false}, TCase{100, true}, TCase{-1, false}}) {
            if (Case.Shift >= 0)
                WriteSampleAt(Recovery, Case.Shift);
            else
                WriteBytes(Recovery, std::string(20, 'x'));
            Messages.Shown.clear();
            Form.DoFileOpen(22, Project);
            EXPECT_EQ(Messages.Shown, Case.Offered ? std::vector<uint32_t>{0x61020043u} : std::vector<uint32_t>{})
                << Case.Shift;
            EXPECT_EQ(Manager.GetProjectFileName(), Project) << Case.Shift;
            EXPECT_TRUE(fs::exists(Recovery));
            EXPECT_TRUE(Dialog->Given.empty());
        }
        EXPECT_TRUE(log.Contains(u"no recovery offer"));
    });
}

// The project the program starts with is offered a newer recovery file also of another program version (named by
// that version), and a start without a project the recovery file of a project that was never saved. The file taken
// stays until the recovered content is saved under a chosen name, also by a later save as.
TEST_F(FileCommands, TheStartOffersTheRecoveryOfItsProjectOrOfANeverSavedOne) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        WriteSampleAt(dir / "p.vp10", 0);
        const UnicodeString Project = Path("p.vp10");
        const fs::path Backup = fs::path(Manager.GetRecoverFileName(Project).ToUtf8()).parent_path();
        const fs::path OtherVersion = Backup / "Recover_PX8Version_1-2-3_p.vp10";
        WriteSampleAt(OtherVersion.string(), 100);
        Messages.Answers = {{0x61020043, 6}};
        Dialog->FileName = Path("saved.vp10");
        Dialog->Confirm = false;
        Form.OfferRecoveryAtStart(Project);
        ASSERT_EQ(Messages.Ids(), std::vector<uint32_t>{0x61020043u});
        EXPECT_NE(Messages.Texts[0].find(OtherVersion.filename().string()), std::string::npos);
        ASSERT_EQ(Dialog->Given.size(), 1u) << "the recovered content asks for its name";
        EXPECT_TRUE(fs::exists(OtherVersion)) << "the save as was cancelled";
        EXPECT_EQ(Manager.GetProjectFileName(), Project);
        EXPECT_EQ(Form.RecoveredFrom(), UnicodeString::FromUtf8(OtherVersion.string()));
        // A plain save keeps it; a later save as under a chosen name removes it.
        EXPECT_TRUE(Form.DoFileSave(22, false, false));
        EXPECT_TRUE(fs::exists(OtherVersion));
        Dialog->Confirm = true;
        EXPECT_TRUE(Form.DoFileSaveAs());
        EXPECT_FALSE(fs::exists(OtherVersion));
        EXPECT_TRUE(fs::exists(dir / "saved.vp10"));
        EXPECT_TRUE(Form.RecoveredFrom().empty());

        // Without a project: the newest recovery file of the recovery folder, declined or taken.
        Manager.SetRecoveryFolder(Path("recovery"));
        const fs::path Unsaved = fs::path(dir.path) / "recovery" / "Recover_PX8Version_1-0-0_Lost.vp9";
        WriteSampleAt(Unsaved.string(), 50);
        for (const int Answer : {7, 6}) {
            Messages.Shown.clear();
            Messages.Texts.clear();
            Dialog->Given.clear();
            Messages.Answers = {{0x60020070, Answer}};
            Dialog->FileName = Path("found.vp10");
            Pxd_ns::IPXManagedProject* Before = Manager.GetActiveProject();
            Form.OfferRecoveryAtStart(UnicodeString());
            ASSERT_EQ(Messages.Ids(), std::vector<uint32_t>{0x60020070u}) << Answer;
            EXPECT_NE(Messages.Texts[0].find(Unsaved.string()), std::string::npos);
            EXPECT_EQ(Manager.GetActiveProject() != Before, Answer == 6);
            EXPECT_EQ(fs::exists(Unsaved), Answer == 7);
            EXPECT_EQ(fs::exists(dir / "found.vp10"), Answer == 6);
            EXPECT_EQ(Dialog->Given.size(), Answer == 6 ? 1u : 0u);
        }
        EXPECT_EQ(Manager.GetProjectFileName(), Path("found.vp10"));
        // Nothing left to offer: no question.
        Messages.Shown.clear();
        Form.OfferRecoveryAtStart(UnicodeString());
        Form.OfferRecoveryAtStart(Path("found.vp10"));
        EXPECT_TRUE(Messages.Shown.empty());
    });
}

// The offer comes once the window's loop runs; until it was answered, the auto-save does not renew the very file
// it offers.
TEST_F(FileCommands, TheAutoSaveWaitsForTheStartsRecoveryOffer) {
    apptest::TWatchdog Watchdog;
    int64_t Now = 1000;
    Platform::SetMessageClock([&Now] { return Now; });
    TPXMainForm Form;
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        WriteSampleAt(dir / "p.vp10", 0);
        const UnicodeString Project = Path("p.vp10");
        const std::string Recovery = Manager.GetRecoverFileName(Project).ToUtf8();
        WriteSampleAt(Recovery, 100);
        const std::string Left = ReadBytes(Recovery);
        Manager.SetProjectFileName(Project);
        App.GetSettings()->SetSettings(u"AutoSave", 2);
        App.GetSettings()->SetSettings(u"AutoSaveInterval", 1);
        Form.OnOptionsChanged();
        Manager.MarkModified();
        Messages.Answers = {{0x61020043, 7}};
        Form.ScheduleStartRecoveryOffer(Project);
        Now += 60000;
        Platform::ProcessMessages();
        EXPECT_EQ(ReadBytes(Recovery), Left) << "the auto-save renewed the offered file";
        EXPECT_TRUE(Messages.Shown.empty());
        ASSERT_TRUE(qttest::ProcessUntil([&] { return !Messages.Shown.empty(); }));
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x61020043u});
        Now += 60000;
        Platform::ProcessMessages();
        EXPECT_NE(ReadBytes(Recovery), Left) << "after the answer the auto-save runs again";
    });
    Platform::SetMessageClock(nullptr);
}

TEST_F(FileCommands, SaveNamesTheFileOfTheProjectsKindAndAsksOnlyWhenItMust) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        ASSERT_EQ(Manager.GetProjectFileKind(), 20);
        // No folder yet: the dialog asks, with the row of the project's kind.
        Dialog->FileName = Path("first.vp10");
        bool EnabledInside = true;
        QTimer::singleShot(0, &Form, [&] { EnabledInside = Form.isEnabled(); });
        EXPECT_TRUE(Form.DoFileSave(20, false, false));
        EXPECT_FALSE(EnabledInside) << "the window is disabled while the save runs";
        EXPECT_TRUE(Form.isEnabled());
        ASSERT_EQ(Dialog->Given.size(), 1u);
        EXPECT_EQ(Dialog->Given[0].Kind, Vaqforms_ns::TFileDialogKind::Save);
        EXPECT_EQ(Dialog->Given[0].DefaultExt, u".vp10");
        EXPECT_TRUE(fs::exists(dir / "first.vp10"));
        EXPECT_EQ(Form.windowTitle(), Vaqforms_ns::ToQString(u"VAQ NA2 Config - " + Path("first.vp10")));
        EXPECT_EQ(App.GetSettings()->GetRecentFiles().front(), Path("first.vp10"));

        // With a folder: the same name, no dialog.
        Manager.MarkModified();
        EXPECT_TRUE(Form.DoFileSave(20, false, false));
        EXPECT_EQ(Dialog->Given.size(), 1u);
        EXPECT_FALSE(Manager.IsModified());

        // Another extension: the kind's, without a dialog; an unrelated file of that name is asked for.
        Manager.SetProjectFileName(Path("x.dat"));
        Manager.MarkModified();
        EXPECT_TRUE(Form.DoFileSave(20, false, false));
        EXPECT_EQ(Dialog->Given.size(), 1u);
        EXPECT_TRUE(fs::exists(dir / "x.vp10"));
        WriteBytes(dir / "y.vp10", "someone else's file");
        Manager.SetProjectFileName(Path("y.dat"));
        Dialog->Confirm = false;
        EXPECT_FALSE(Form.DoFileSave(20, false, false));
        EXPECT_EQ(Dialog->Given.size(), 2u);
        EXPECT_EQ(ReadBytes(dir / "y.vp10"), "someone else's file");
        // Confirmed in the dialog (which asked before replacing), the chosen file is replaced.
        Dialog->Confirm = true;
        Dialog->FileName = Path("y.vp10");
        EXPECT_TRUE(Form.DoFileSave(20, false, false));
        EXPECT_NE(ReadBytes(dir / "y.vp10"), "someone else's file");

        // A write that fails: said, still modified, the recent files unchanged.
        const std::vector<UnicodeString> Recent = App.GetSettings()->GetRecentFiles();
        Manager.MarkModified();
        Messages.Shown.clear();
        Dialog->FileName = Path("missing/z.vp10");
        EXPECT_FALSE(Form.DoFileSave(20, true, false));
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa1020009u});
        EXPECT_TRUE(Manager.IsModified());
        EXPECT_EQ(App.GetSettings()->GetRecentFiles(), Recent);
        EXPECT_TRUE(Form.isEnabled());
        EXPECT_FALSE(Form.IsBusy());

        // The hidden mode warns of an unofficial hardware database and saves on.
        Pxd_ns::IPXProject* Project = App.GetCurrentProject();
        auto* Global = Project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
        Pxd_ns::IPXDataHWInfo* Record = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
        ASSERT_NE(Record, nullptr);
        Record->SetProjectHWInfoVersion(0x0801FFFF);
        App.SetVAQMode(1);
        Messages.Shown.clear();
        Dialog->FileName = Path("hidden.vp10");
        EXPECT_TRUE(Form.DoFileSave(20, true, false));
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0x21020034u});
        EXPECT_TRUE(fs::exists(dir / "hidden.vp10"));
        App.SetVAQMode(0);
    });
}

TEST_F(FileCommands, OddNamesFromTheSaveDialogAreWrittenOrRefusedWithAMessage) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App&, Pxd_ns::TPXProjectManager& Manager) {
        // (A newline is an ordinary character of a name here: it takes the path of the first.)
        for (const UnicodeString& Name : {Path("ends-in-dot."), Path(std::string(64 * 1024, 'n') + ".vp10")}) {
            Messages.Shown.clear();
            Manager.MarkModified();
            Dialog->FileName = Name;
            const bool Saved = Form.DoFileSave(20, true, false);
            // Written, or said: never both, never neither.
            EXPECT_EQ(Saved, Messages.Shown.empty()) << Name.size();
            EXPECT_EQ(Saved, !Manager.IsModified()) << Name.size();
            EXPECT_TRUE(Form.isEnabled());
        }
    });
}

TEST_F(FileCommands, RecentFilesAreNumberedShortenedAndRebuiltInPlace) {
    apptest::TWatchdog Watchdog;
    TPXMainForm Form;
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager&) {
        TPXConfig& Settings = *App.GetSettings();
        // Ten files in the store (newest first), read as the start reads them.
        std::vector<UnicodeString> Files;
        {
            Platform::TRegistry Store;
            ASSERT_TRUE(Store.OpenKey(kPXConfigKey, true));
            Store.WriteInteger(u"LRUFileCount", 10);
            Store.CloseKey();
            ASSERT_TRUE(Store.OpenKey(UnicodeString(kPXConfigKey) + u"\\LRUFiles", true));
            for (int I = 0; I < 10; ++I) {
                Files.push_back(Path("a-rather-long-folder-name/of/projects/number-" + std::to_string(I) + ".vp10"));
                Store.WriteString(Platform::Format(u"File%d", I), Files.back());
            }
        }
        ASSERT_TRUE(Settings.Load());
        ASSERT_EQ(Settings.GetRecentFiles(), Files);
        QAction* Anchor = Form.MenuItem("LRUList");
        ASSERT_NE(Anchor, nullptr);
        Form.UpdateRecentFilesMenu(Anchor);
        const std::vector<QAction*> Items = Form.RecentFileItems();
        ASSERT_EQ(Items.size(), 10u);
        QMenu* Menu = nullptr;
        for (QMenu* Candidate : Form.findChildren<QMenu*>())
            if (Candidate->actions().contains(Anchor))
                Menu = Candidate;
        ASSERT_NE(Menu, nullptr);
        const QFontMetrics Metrics(Menu->font());
        for (size_t I = 0; I < Items.size(); ++I) {
            EXPECT_TRUE(Items[I]->text().startsWith(QStringLiteral("&%1 ").arg(I + 1)))
                << Items[I]->text().toStdString();
            EXPECT_LE(Metrics.horizontalAdvance(Items[I]->text()), 200);
            EXPECT_EQ(Vaqforms_ns::ActionLongHint(Items[I]), Vaqforms_ns::ToQString(Files[I]));
        }
        const qsizetype Count = Menu->actions().size();
        for (int I = 0; I < 3; ++I)
            Form.UpdateRecentFilesMenu(Anchor);
        EXPECT_EQ(Menu->actions().size(), Count);

        // A missing file is said and stays listed.
        Messages.Shown.clear();
        Form.RecentFileItems()[0]->trigger();
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{0xa002000cu});
        EXPECT_NE(Messages.Texts[0].find("number-0.vp10"), std::string::npos);
        EXPECT_EQ(Settings.GetRecentFiles().size(), 10u);
        // Entries of 64 KiB and of a folder: no crash, a message each.
        Messages.Shown.clear();
        Form.LRUListClick(UnicodeString(64 * 1024, u'x'));
        Form.LRUListClick(UnicodeString::FromUtf8(dir.path));
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{0xa002000cu, 0xa102000bu}));

        // The list switched off: the items go at the next rebuild.
        Settings.SetSettings(u"LRUFileList", 0);
        Form.UpdateRecentFilesMenu(Anchor);
        EXPECT_TRUE(Form.RecentFileItems().empty());
        EXPECT_EQ(Menu->actions().size(), Count - 11);
    });
}

TEST_F(FileCommands, AutoSaveRunsOnTheMessageClockAndWaitsForAnOpen) {
    apptest::TWatchdog Watchdog;
    int64_t Now = 1000;
    Platform::SetMessageClock([&Now] { return Now; });
    TPXMainForm Form;
    Run(Form, [&](TPX5App& App, Pxd_ns::TPXProjectManager& Manager) {
        TPXConfig& Settings = *App.GetSettings();
        Settings.SetSettings(u"AutoSave", 2);
        Settings.SetSettings(u"AutoSaveInterval", 1);
        Form.OnOptionsChanged();
        EXPECT_TRUE(Form.AutoSaveActive());
        EXPECT_EQ(Form.AutoSaveInterval(), 60000u);
        Manager.SetProjectFileName(Path("auto.vp10"));
        const std::string Recovery = Manager.GetRecoverFileName(Path("auto.vp10")).ToUtf8();
        Manager.MarkModified();
        const auto Turn = [&Now](int64_t Ms) {
            Now += Ms;
            Platform::ProcessMessages();
        };

        // While a project is loaded, the turn is skipped and the timer runs on.
        App.BeginProjectLoading();
        Turn(60000);
        EXPECT_FALSE(fs::exists(Recovery));
        EXPECT_TRUE(Form.AutoSaveActive());
        App.EndProjectLoading();
        Turn(59999);
        EXPECT_FALSE(fs::exists(Recovery));
        Turn(1);
        EXPECT_TRUE(fs::exists(Recovery));
        fs::remove(Recovery);

        // A restricted project is not saved.
        Manager.MarkModified();
        Manager.SetRestricted(true);
        Turn(60000);
        EXPECT_FALSE(fs::exists(Recovery));
        Manager.SetRestricted(false);

        // Off: the timer stops.
        Settings.SetSettings(u"AutoSave", 0);
        Form.OnOptionsChanged();
        EXPECT_FALSE(Form.AutoSaveActive());
        Turn(600000);
        EXPECT_FALSE(fs::exists(Recovery));
    });
    Platform::SetMessageClock(nullptr);
}

} // namespace filecommandstests
