// Tests of the options dialog's "Hardware Database" page as the program makes it: over the process's database (data
// sets imported from definitions, A active and B), asking about the open project's devices and telling the project of
// the data set it now uses; listing, activating, deleting, exporting and reloading, and reloads from broken sources.
#include "Plexor/Windows/PXConfigDialog.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Plexor/PX5App.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace configdatasetstests {

namespace {

using namespace Plexor_ns;
namespace fs = std::filesystem;

// A is active, B the newer set.
constexpr uint32_t SetA = 0x08010000;
constexpr uint32_t SetB = 0x08020000;
// A reload numbers its set past the newest.
constexpr uint32_t SetC = 0x08020001;
constexpr const char* RowA = "V8.1 Rev 0";
constexpr const char* RowB = "V8.2 Rev 0";
constexpr const char* RowC = "V8.2 Rev 1";
constexpr uint32_t Warning = 0x20020000;
constexpr uint32_t Confirm = 0x60020000;
constexpr uint32_t Information = 0x8002002a;
constexpr uint32_t Error = 0xa0020032;
constexpr int Yes = 6;
constexpr int No = 7;

vaqtest::THWDefinitions Definitions(uint32_t Version, const char* Name) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "0x%08X", Version);
    return {{"master.xml", std::string("<HARDWARE><INFO Version=\"") + Text + "\">" + Name +
                               "</INFO><include>parts.xml</include></HARDWARE>"},
            {"parts.xml", "<PART typeid=\"5\" name=\"P\"/>"}};
}

// The version the open project keeps as its data set.
uint32_t ProjectVersion(TPX5App& App) {
    Pxd_ns::IPXProject* Project = App.GetCurrentProject();
    auto* Global = Project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
    Pxd_ns::IPXDataHWInfo* Record = Global != nullptr ? Global->GetDataHWInfo() : nullptr;
    return Record != nullptr ? Record->GetProjectHWInfoVersion() : 0;
}

// Hears the database's notices of a change.
struct TRecordingClient final : Hwinfo_ns::IHWDBClient {
    std::vector<std::pair<uint32_t, uint32_t>> Heard;
    void HWDBChanged(uint32_t Old, uint32_t New) override { Heard.emplace_back(Old, New); }
    void HWDBNotify2(uint32_t, uint32_t) override {}
};

// The program started in a mode, its database A (active) and B, the dialog as the program makes it, shown on its
// hardware page when it has one.
struct TProgram {
    TPX5App& App;
    TPXMainForm& Form;
    Pxd_ns::TPXProjectManager& Manager;
    vaqtest::THWDBSandbox& Hardware;
    TConfigDlg& Dialog;

    Hwinfo_ns::THWInfoDBImpl& DB() const { return *Hardware.Database(); }
    QTreeWidget& List() const { return *Dialog.DataSetList(); }
    QPushButton& Button(const char* Name) const {
        auto* Found = Dialog.findChild<QPushButton*>(QString::fromLatin1(Name));
        if (Found == nullptr)
            throw std::runtime_error(std::string("no button ") + Name);
        return *Found;
    }
    // The row of the version ("V8.1 Rev 0"), or null.
    QTreeWidgetItem* Row(const char* Version) const {
        for (int I = 0; I < List().topLevelItemCount(); ++I)
            if (List().topLevelItem(I)->text(0) == QLatin1String(Version))
                return List().topLevelItem(I);
        return nullptr;
    }
    // Clicks the row as a user does.
    void Pick(const char* Version) const {
        QTreeWidgetItem* Item = Row(Version);
        if (Item == nullptr)
            throw std::runtime_error(std::string("no row ") + Version);
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().visualItemRect(Item).center());
    }
    void Click(const char* Name) const { QTest::mouseClick(&Button(Name), Qt::LeftButton); }
};

struct ConfigDataSets : apptest::TAppFixture {
    mainwindowtest::TScriptedMessages Messages;
    vaqtest::TTempDir Logs;

    void SetUp() override {
        apptest::TAppFixture::SetUp();
        setenv("VAQ_LOG_DIR", Logs.path.c_str(), 1);
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        WindowRegistry().Unregister(OptionsWindowName);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        unsetenv("VAQ_LOG_DIR");
        apptest::TAppFixture::TearDown();
    }

    // Runs the step on the program started in the mode, its project with that many consoles.
    void Run(uint32_t Mode, int Consoles, const std::function<void(TProgram&)>& Step) {
        apptest::TWatchdog Watchdog;
        TPXMainForm Form;
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr) {
                ADD_FAILURE() << "no project manager";
                return 1;
            }
            for (int I = 0; I < Consoles; ++I)
                if (Manager->NewDevice(7) == nullptr) {
                    ADD_FAILURE() << "no console";
                    return 1;
                }
            App.SetVAQMode(Mode);
            {
                vaqtest::THWDBSandbox Hardware;
                if (!Hardware.Import(Definitions(SetB, "Set B")) || !Hardware.Import(Definitions(SetA, "Set A"))) {
                    ADD_FAILURE() << "the data sets were not imported";
                    return 1;
                }
                InstallConfigDialog(Form);
                Form.CreateToolWindows();
                IPXToolWindow* Window = Form.ToolWindow(OptionsWindowName);
                auto* Dialog = Window != nullptr ? dynamic_cast<TConfigDlg*>(Window->Window()) : nullptr;
                if (Dialog == nullptr) {
                    ADD_FAILURE() << "the program made no options dialog";
                    return 1;
                }
                Dialog->show();
                if (Mode > 0)
                    Dialog->Pages()->setCurrentIndex(4);
                TProgram Program{App, Form, *Manager, Hardware, *Dialog};
                try {
                    Step(Program);
                } catch (const std::exception& Failure) {
                    ADD_FAILURE() << Failure.what();
                }
                Dialog->hide();
            }
            App.SetVAQMode(0);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

} // namespace

TEST_F(ConfigDataSets, TheSpecialModeListsTheDatabasesSets) {
    Run(1, 0, [&](TProgram& P) {
        EXPECT_EQ(P.Dialog.Pages()->tabText(4), QStringLiteral("Hardware Database"));
        EXPECT_TRUE(P.List().isVisible());
        ASSERT_EQ(P.List().topLevelItemCount(), 2);
        QTreeWidgetItem* A = P.Row(RowA);
        QTreeWidgetItem* B = P.Row(RowB);
        ASSERT_NE(A, nullptr);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(A->text(2), QStringLiteral("Set A"));
        EXPECT_EQ(A->text(3), QStringLiteral("XML Files"));
        EXPECT_FALSE(A->text(1).isEmpty());
        EXPECT_EQ(A->text(4), QStringLiteral("Yes"));
        EXPECT_EQ(B->text(4), QString());
        // No row chosen: only the export and the reload.
        EXPECT_FALSE(P.Button("DBBox").isEnabled());
        EXPECT_FALSE(P.Button("BitBtn2").isEnabled());
        EXPECT_TRUE(P.Button("ExportBtn").isEnabled());
        EXPECT_TRUE(P.Button("BtnReload").isEnabled());
        EXPECT_FALSE(qttest::SaveScreenshot(P.Dialog, QStringLiteral("options-hardware-database")).isEmpty());
    });
}

// Without the special mode the page is not shown, yet its data sets are the database's; without a database the
// program's dialog has none and nothing on the page acts.
TEST_F(ConfigDataSets, OutsideTheSpecialModeThePageIsHiddenAndWithoutADatabaseEmpty) {
    Run(0, 0, [&](TProgram& P) {
        EXPECT_EQ(P.Dialog.Pages()->count(), 4);
        EXPECT_FALSE(P.List().isVisible());
        EXPECT_EQ(P.List().topLevelItemCount(), 2);

        Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::GetHWInfoDBPtr();
        Hwinfo_ns::SetHWInfoDBPtr(nullptr);
        std::unique_ptr<IPXToolWindow> Window = WindowRegistry().Create(OptionsWindowName, &P.Form);
        Hwinfo_ns::SetHWInfoDBPtr(Database);
        auto* Bare = Window != nullptr ? dynamic_cast<TConfigDlg*>(Window->Window()) : nullptr;
        ASSERT_NE(Bare, nullptr);
        Bare->FormShow();
        EXPECT_EQ(Bare->DataSetList()->topLevelItemCount(), 0);
        for (const char* Name : {"DBBox", "BitBtn2", "ExportBtn", "BtnReload"})
            EXPECT_FALSE(Bare->findChild<QPushButton*>(QString::fromLatin1(Name))->isEnabled()) << Name;
        Bare->DBBoxSelect();
        Bare->ActReImportHWDB_XMLExecute();
        EXPECT_TRUE(Messages.Ids().empty());
    });
}

// An empty project switches without a question and keeps the set: saved, opened again while the database has another
// set active, the project's set is active again.
TEST_F(ConfigDataSets, ActivateOnAnEmptyProjectSwitchesAndTheProjectKeepsTheSet) {
    const std::string File = Logs / "kept.vp10";
    Run(1, 0, [&](TProgram& P) {
        ASSERT_FALSE(P.Manager.IsModified());
        P.Pick(RowB);
        ASSERT_TRUE(P.Button("DBBox").isEnabled());
        P.Click("DBBox");
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{Information});
        EXPECT_EQ(Messages.Texts.back(), "HWInfo Dataset was changed.");
        EXPECT_EQ(P.DB().GetActiveVersion(), SetB);
        EXPECT_EQ(P.Row(RowB)->text(4), QStringLiteral("Yes"));
        EXPECT_EQ(ProjectVersion(P.App), SetB);
        EXPECT_TRUE(P.Manager.IsModified());

        ASSERT_TRUE(P.Manager.SaveProject(UnicodeString::FromUtf8(File), false, true, false, nullptr));
        ASSERT_TRUE(P.DB().SelectDataSet(SetA));
        ASSERT_TRUE(P.Manager.BeginOpenProject(UnicodeString::FromUtf8(File), nullptr));
        P.Manager.FinishOpenProject(1);
        // The set left is not offered again.
        const std::vector<uint32_t> Shown = Messages.Ids();
        EXPECT_EQ(std::count(Shown.begin(), Shown.end(), 0x61020014u), 0);
        EXPECT_EQ(ProjectVersion(P.App), SetB);
        EXPECT_EQ(P.DB().GetActiveVersion(), SetB);
    });
}

TEST_F(ConfigDataSets, ActivateWithDevicesAsksFirst) {
    Run(1, 2, [&](TProgram& P) {
        const uint32_t Before = ProjectVersion(P.App);
        const bool Modified = P.Manager.IsModified();
        P.Pick(RowB);
        Messages.Answers = {{Warning, No}};
        P.Click("DBBox");
        EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{Warning});
        EXPECT_EQ(Messages.Texts.back(), "Selecting another HW information base performs currently NO CONSISTENCY "
                                         "CHECKS on existing devices!\n\nDo you want to continue?");
        EXPECT_EQ(P.DB().GetActiveVersion(), SetA);
        EXPECT_EQ(ProjectVersion(P.App), Before);
        EXPECT_EQ(P.Manager.IsModified(), Modified);

        Messages.Answers = {{Warning, Yes}};
        P.Click("DBBox");
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{Warning, Warning, Information}));
        EXPECT_EQ(P.DB().GetActiveVersion(), SetB);
        EXPECT_EQ(ProjectVersion(P.App), SetB);
    });
}

TEST_F(ConfigDataSets, DeleteRemovesAnInactiveSetOnlyAfterYes) {
    Run(1, 0, [&](TProgram& P) {
        P.Pick(RowA);
        EXPECT_FALSE(P.Button("BitBtn2").isEnabled()) << "the active set";
        P.Pick(RowB);
        ASSERT_TRUE(P.Button("BitBtn2").isEnabled());
        Messages.Answers = {{Confirm, No}};
        P.Click("BitBtn2");
        EXPECT_EQ(Messages.Texts.back(), "Do you want to remove the selected data set from the database?");
        EXPECT_TRUE(P.DB().HasDataSet(SetB, nullptr));
        EXPECT_EQ(P.List().topLevelItemCount(), 2);
        Messages.Answers = {{Confirm, Yes}};
        P.Pick(RowB);
        P.Click("BitBtn2");
        EXPECT_FALSE(P.DB().HasDataSet(SetB, nullptr));
        EXPECT_EQ(P.List().topLevelItemCount(), 1);
        EXPECT_EQ(P.Row(RowB), nullptr);
        EXPECT_EQ(P.DB().GetActiveVersion(), SetA);
    });
}

// The export names "HWInfo.vhi" in the save dialog of its kind and writes every set; a name that is a folder or a
// pipe, or lies below a file, gets the message and nothing written.
TEST_F(ConfigDataSets, ExportWritesEverySetAndOnlyAsAFile) {
    vaqtest::TTempDir Dir;
    const fs::path Base(Dir.path);
    fs::create_directory(Base / "folder.vhi");
    ASSERT_EQ(::mkfifo((Base / "pipe.vhi").c_str(), 0600), 0);
    std::ofstream(Base / "plain") << "x";
    auto Script = std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    auto Previous = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
        return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
    });
    Run(1, 0, [&](TProgram& P) {
        for (const fs::path& Target : {Base / "folder.vhi", Base / "pipe.vhi", Base / "plain" / "HWInfo.vhi"}) {
            SCOPED_TRACE(Target.string());
            Messages.Shown.clear();
            Script->FileName = UnicodeString::FromUtf8(Target.string());
            P.Click("ExportBtn");
            EXPECT_EQ(Messages.Ids(), std::vector<uint32_t>{Error});
        }
        EXPECT_TRUE(fs::is_directory(Base / "folder.vhi"));
        EXPECT_TRUE(fs::is_empty(Base / "folder.vhi"));
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Base / "pipe.vhi")));
        EXPECT_EQ(std::distance(fs::directory_iterator(Base), fs::directory_iterator()), 3);

        Messages.Shown.clear();
        const fs::path Good = Base / "HWInfo.vhi";
        Script->FileName = UnicodeString::FromUtf8(Good.string());
        P.Click("ExportBtn");
        EXPECT_TRUE(Messages.Ids().empty());
        ASSERT_FALSE(Script->Given.empty());
        EXPECT_EQ(Script->Given.back().Kind, Vaqforms_ns::TFileDialogKind::Save);
        EXPECT_EQ(Script->Given.back().FileName, u"HWInfo.vhi");
        // Read back: both sets.
        ASSERT_TRUE(P.DB().DeleteDataSet(SetB));
        ASSERT_TRUE(P.DB().LoadExternal(UnicodeString::FromUtf8(Good.string())));
        EXPECT_TRUE(P.DB().HasDataSet(SetA, nullptr));
        EXPECT_TRUE(P.DB().HasDataSet(SetB, nullptr));
        EXPECT_EQ(P.DB().GetDataSets()->Size(), 2u);
    });
    Vaqforms_ns::SetFileDialogFactory(Previous);
}

namespace {

// The import of the definitions folder, which notes what the program showed while it ran (or throws).
class TWatchedImport final : public Hwinfo_ns::TXMLImport {
public:
    struct TSeen {
        bool Busy = false;
        int32_t Changes = 0;
        int Runs = 0;
        bool Throw = false;
    };
    TWatchedImport(const std::string& Folder, TProgram& P, TSeen& Seen)
        : TXMLImport(UnicodeString::FromUtf8(Folder)), FP(P), FSeen(Seen) {}
    int32_t Import(Hwinfo_ns::IHWInfoRoot* DataSet) override {
        ++FSeen.Runs;
        FSeen.Busy = FP.Form.IsBusy();
        FSeen.Changes = FP.App.GetProjectChangeDepth();
        if (FSeen.Throw)
            throw std::runtime_error("the import broke");
        return TXMLImport::Import(DataSet);
    }

private:
    TProgram& FP;
    TSeen& FSeen;
};

void ImportFrom(const std::string& Folder, TProgram& P, TWatchedImport::TSeen& Seen) {
    Hwinfo_ns::SetHWXMLImporterFactory(
        [Folder, &P, &Seen] { return std::make_unique<TWatchedImport>(Folder, P, Seen); });
}

} // namespace

// Yes: a new set, active, the project on it, the database's clients told once, the busy state and the project change
// over when it is done.
TEST_F(ConfigDataSets, ReLoadImportsANewActiveSetForTheProject) {
    Run(1, 0, [&](TProgram& P) {
        TWatchedImport::TSeen Seen;
        ImportFrom(P.Hardware.WriteDefinitions(Definitions(SetA, "Set C")), P, Seen);
        TRecordingClient Client;
        P.DB().RegisterClient(&Client);
        Messages.Answers = {{Confirm, No}};
        P.Click("BtnReload");
        EXPECT_EQ(Messages.Texts.back(), "Do you want to import Hardware Database from XML-sources as new active!");
        EXPECT_EQ(Seen.Runs, 0);

        Messages.Answers = {{Confirm, Yes}};
        P.Click("BtnReload");
        P.DB().UnregisterClient(&Client);
        EXPECT_EQ(Seen.Runs, 1);
        EXPECT_TRUE(Seen.Busy);
        EXPECT_EQ(Seen.Changes, 1);
        EXPECT_FALSE(P.Form.IsBusy());
        EXPECT_EQ(P.App.GetProjectChangeDepth(), 0);
        EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{Confirm, Confirm}));
        EXPECT_EQ(P.DB().GetActiveVersion(), SetC);
        EXPECT_EQ(P.List().topLevelItemCount(), 3);
        ASSERT_NE(P.Row(RowC), nullptr);
        EXPECT_EQ(P.Row(RowC)->text(2), QStringLiteral("Set C"));
        EXPECT_EQ(P.Row(RowC)->text(4), QStringLiteral("Yes"));
        EXPECT_EQ(ProjectVersion(P.App), SetC);
        EXPECT_EQ(Client.Heard, (std::vector<std::pair<uint32_t, uint32_t>>{{SetA, SetC}, {SetC, SetC}}));
    });
}

// Sources a user may have broken, and a database that holds as many sets as it can: the message with the import's
// messages, "xml_reimport.log" in the log folder, A still active, nothing removed, the project as it was. A throw
// ends the busy state and the project change and passes on.
TEST_F(ConfigDataSets, ReLoadFromBrokenSourcesKeepsTheActiveSet) {
    struct TCase {
        const char* Name;
        vaqtest::THWDefinitions Files;
        bool Full = false;
    };
    const std::string Info = "<HARDWARE><INFO Version=\"0x08030000\">C</INFO>";
    const std::vector<TCase> Cases = {
        {"an empty file", {{"master.xml", ""}}},
        {"broken XML", {{"master.xml", Info + "<PART typeid=\"5\" name=\"P\"></HARDWARE>"}}},
        {"a 10 MB file", {{"master.xml", Info + "<PART name=\"" + std::string(10u << 20, 'x')}}},
        {"nesting 10,000 deep",
         {{"master.xml", Info + "<include>deep.xml</include></HARDWARE>"},
          {"deep.xml",
           [] {
               std::string Text;
               for (int I = 0; I < 10000; ++I)
                   Text += "<GROUP>";
               for (int I = 0; I < 10000; ++I)
                   Text += "</GROUP>";
               return Text;
           }()}}},
        {"an include that loops",
         {{"master.xml", Info + "<include>loop.xml</include></HARDWARE>"},
          {"loop.xml", "<HARDWARE><include>loop.xml</include></HARDWARE>"}}},
        {"a full database", Definitions(SetA, "Set C"), true},
    };
    const fs::path Log = fs::path(Logs.path) / "xml_reimport.log";
    Run(1, 0, [&](TProgram& P) {
        const uint32_t Project = ProjectVersion(P.App);
        const bool Modified = P.Manager.IsModified();
        TWatchedImport::TSeen Seen;
        uint32_t Fillers = 0;
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            while (Case.Full && P.DB().GetDataSets()->Size() < Hwinfo_ns::MaxDataSets) {
                auto* Set = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(P.DB().AddDataSet());
                ASSERT_NE(Set, nullptr);
                Hwinfo_ns::THWInfoRootInfo Info;
                Info.Version = ++Fillers;
                Set->SetRootInfo(Info);
            }
            const size_t Sets = P.DB().GetDataSets()->Size();
            ImportFrom(P.Hardware.WriteDefinitions(Case.Files), P, Seen);
            fs::remove(Log);
            Messages.Shown.clear();
            Messages.Texts.clear();
            Messages.Answers = {{Confirm, Yes}};
            P.Click("BtnReload");
            EXPECT_EQ(Messages.Ids(), (std::vector<uint32_t>{Confirm, Error}));
            EXPECT_EQ(Messages.Texts.back().rfind("Failed to import Hardware Database from \"XML sources\"!\nError "
                                                  "message/s:\n",
                                                  0),
                      0u)
                << Messages.Texts.back();
            EXPECT_GT(Messages.Texts.back().size(), 80u) << "no message of the import";
            EXPECT_TRUE(fs::is_regular_file(Log));
            EXPECT_EQ(P.DB().GetActiveVersion(), SetA);
            EXPECT_NE(P.DB().GetActiveDataSet(), nullptr);
            EXPECT_EQ(P.DB().GetDataSets()->Size(), Sets);
            EXPECT_EQ(ProjectVersion(P.App), Project);
            EXPECT_EQ(P.Manager.IsModified(), Modified);
            EXPECT_FALSE(P.Form.IsBusy());
            EXPECT_EQ(P.App.GetProjectChangeDepth(), 0);
        }

        for (uint32_t Version = 1; Version <= Fillers; ++Version)
            P.DB().DeleteDataSet(Version);
        const size_t Sets = P.DB().GetDataSets()->Size();
        ASSERT_EQ(Sets, 2u);
        Seen.Throw = true;
        ImportFrom(P.Hardware.WriteDefinitions(Definitions(SetA, "Set C")), P, Seen);
        Messages.Answers = {{Confirm, Yes}};
        EXPECT_THROW(P.Dialog.ActReImportHWDB_XMLExecute(), std::runtime_error);
        EXPECT_TRUE(Seen.Busy);
        EXPECT_FALSE(P.Form.IsBusy());
        EXPECT_EQ(P.App.GetProjectChangeDepth(), 0);
        EXPECT_EQ(P.DB().GetActiveVersion(), SetA);
        EXPECT_EQ(P.DB().GetDataSets()->Size(), Sets);
        EXPECT_EQ(ProjectVersion(P.App), Project);
    });
}

} // namespace configdatasetstests
