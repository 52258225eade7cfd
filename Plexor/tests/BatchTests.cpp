// Tests of the batch mode: its switches, the report's text, and a run over a project with consoles that report or fail.
#include "Plexor/BatchRunner.h"
#include "Plexor/CommandLine.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"

#include "Platform/FileIO.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace batchtests {

namespace {

using namespace Plexor_ns;
using Pxd_ns::TDSPReportSnapshot;

TStartCommand Parse(std::vector<UnicodeString> args) {
    return ParseStartCommand(args);
}

TEST(BatchCommandTest, SwitchesTakeTheirFiles) {
    const TStartCommand dump = Parse({u"/dsp-dump", u"/load", u"a b.vp10", u"/OUT", u"r.txt"});
    EXPECT_TRUE(dump.Error.empty());
    EXPECT_TRUE(dump.Batch);
    EXPECT_TRUE(dump.DSPDump);
    EXPECT_EQ(dump.LoadFile, u"a b.vp10");
    EXPECT_EQ(dump.OutFile, u"r.txt");
    EXPECT_TRUE(dump.Paths.empty());
    EXPECT_TRUE(CheckBatchCommand(dump).empty());
    struct TCase {
        std::vector<UnicodeString> args;
        int exit;
        const char16_t* error;
    } refused[] = {
        {{u"/dsp-dump", u"/load"}, 1, u"Option '/load' needs a file name"},
        {{u"/dsp-dump", u"/load", u"/out", u"r.txt"}, 1, u"Option '/load' needs a file name"},
        {{u"/dsp-dump", u"/load", u"p.vp10", u"/out"}, 1, u"Option '/out' needs a file name"},
        {{u"-zzz", u"/load"}, 2, u"Unknown option '-zzz'"},
        // an empty name names no project
        {{u""}, 2, u"A project file name cannot be empty"},
        {{u"--", u""}, 2, u"A project file name cannot be empty"},
    };
    for (const TCase& c : refused) {
        const TStartCommand command = Parse(c.args);
        EXPECT_EQ(command.Error, c.error);
        EXPECT_EQ(command.ErrorExit, c.exit) << command.Error.ToUtf8();
    }
    EXPECT_EQ(CheckBatchCommand(Parse({u"/load", u"p.vp10"})),
              u"Batch mode needs a command: /dsp-dump /load <file> [/out <file>]");
    EXPECT_EQ(CheckBatchCommand(Parse({u"/dsp-dump"})), u"/dsp-dump needs the project: /load <file>");
    EXPECT_EQ(CheckBatchCommand(Parse({u"/dsp-dump", u"/load", u"p.vp10", u"/out", u"/"})),
              u"Cannot write the report to \"/\": it is a folder, not a regular file");
    EXPECT_TRUE(Parse({u"/?"}).Help);
    EXPECT_TRUE(Parse({u"-DebugHelp"}).DebugHelp);
}

TEST(BatchReportTest, FieldsThenTablesOneLineEachWithoutStrayBreaks) {
    TDSPReportSnapshot snapshot;
    snapshot.Fields = {{u"DSP cards", u"2"}, {u"Note", u"two\tlines\nhere"}};
    snapshot.Tables = {{u"Plug-ins", {u"Type", u"Count"}, {{u"EQ", u"12"}, {u"Dynamics", u"4"}}}, {u"Empty", {}, {}}};
    EXPECT_EQ(FormatDSPReport(u"Console \u00c4", snapshot), "[Console \xc3\x84]\n"
                                                            "DSP cards\t2\n"
                                                            "Note\ttwo lines here\n"
                                                            "Plug-ins\n"
                                                            "Type\tCount\n"
                                                            "EQ\t12\n"
                                                            "Dynamics\t4\n"
                                                            "Empty\n"
                                                            "\n");
    EXPECT_EQ(FormatDSPReport(u"", {}), "[]\n");
}

// Consoles that report a snapshot or fail their fitting.
struct TConsole : Pxd_ns::IDSPFittingConsole {
    UnicodeString label;
    bool fails = false;
    int updates = 0;
    UnicodeString GetDeviceLabel() override { return label; }
    void UpdateFitting() override {
        ++updates;
        if (fails)
            throw std::runtime_error("no DSP card");
    }
    TDSPReportSnapshot GetReportSnapshot() override {
        TDSPReportSnapshot snapshot;
        snapshot.Fields = {{u"Cards", u"1"}};
        return snapshot;
    }
};
struct TReport : Pxd_ns::IDSPFittingReport {
    std::vector<Pxd_ns::IDSPFittingConsole*> consoles;
    std::vector<std::pair<UnicodeString, UnicodeString>> leftOut;
    std::vector<Pxd_ns::IPXProject*> asked;
    std::vector<Pxd_ns::IDSPFittingConsole*> ListConsoles(Pxd_ns::IPXProject* project) override {
        asked.push_back(project);
        return consoles;
    }
    std::vector<std::pair<UnicodeString, UnicodeString>> GetLeftOut() override { return leftOut; }
};

struct BatchRunTest : apptest::TAppFixture {
    void TearDown() override {
        SetDSPFittingReport(nullptr);
        TAppFixture::TearDown();
    }
    std::string ReadAll(const std::string& path) {
        std::string bytes;
        Platform::TFileReadError error{};
        EXPECT_TRUE(Platform::ReadRegularFile(path, 1 << 20, bytes, error, nullptr)) << path;
        return bytes;
    }
    // Saves a new project as the batch's input.
    void SaveNewProject(const std::string& project) {
        ASSERT_EQ(WithApplication(
                      UnicodeString(),
                      [&](TPX5App& app) {
                          auto* manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(app.GetProjManager());
                          return manager != nullptr && manager->SaveProject(UnicodeString::FromUtf8(project), false,
                                                                            true, false, nullptr)
                                     ? 0
                                     : 1;
                      },
                      false),
                  0);
    }
};

TEST_F(BatchRunTest, WritesEachConsolesReportOrFailsWithoutWriting) {
    apptest::TWatchdog watchdog;
    setenv("VAQ_DATA_DIR", dir.path.c_str(), 1);
    const std::string project = dir / "p.vp10";
    SaveNewProject(project);
    TConsole first, second;
    first.label = u"Studio A";
    second.label = u"Studio B";
    TReport report;
    report.consoles = {&first, nullptr, &second};
    SetDSPFittingReport(&report);
    TStartCommand command = Parse({u"/dsp-dump", u"/load", UnicodeString::FromUtf8(project), u"/out",
                                   UnicodeString::FromUtf8(dir / "report.txt")});
    EXPECT_EQ(RunBatch(command), 0);
    EXPECT_EQ(ReadAll(dir / "report.txt"), "[Studio A]\nCards\t1\n[Studio B]\nCards\t1\n");
    ASSERT_EQ(report.asked.size(), 1u);
    EXPECT_NE(report.asked[0], nullptr);
    EXPECT_EQ(first.updates, 1);
    // A fitting that fails: exit 1, and the file that was there stays as it was.
    second.fails = true;
    EXPECT_EQ(RunBatch(command), 1);
    EXPECT_EQ(ReadAll(dir / "report.txt"), "[Studio A]\nCards\t1\n[Studio B]\nCards\t1\n");
    // A project that cannot be opened: exit 1 before any console is asked.
    command.LoadFile = UnicodeString::FromUtf8(dir / "missing.vp10");
    EXPECT_EQ(RunBatch(command), 1);
    EXPECT_EQ(report.asked.size(), 2u);
    // Devices left out are named with the reason; without a console the report says so.
    command.LoadFile = UnicodeString::FromUtf8(project);
    TReport others;
    others.leftOut = {{u"Clone 1", u"a clone"}};
    SetDSPFittingReport(&others);
    EXPECT_EQ(RunBatch(command), 0);
    EXPECT_EQ(ReadAll(dir / "report.txt"), "[Clone 1]\nLeft out\ta clone\nThe project has no console with DSP\n");

    // The report never takes the place of its project, of what is no regular file, or of a read-only
    // file: exit 1 and the target as it was.
    command.LoadFile = UnicodeString::FromUtf8(project);
    second.fails = false;
    const std::string projectBytes = ReadAll(project);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("report.txt", (dir / "link.txt").c_str()), 0);
    const int readOnly = ::open((dir / "readonly.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0444);
    ASSERT_TRUE(Platform::WriteAll(readOnly, "kept"));
    ::close(readOnly);
    std::vector<std::string> targets = {project, dir / "fifo", dir / "link.txt", dir / "readonly.txt"};
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back(dir / "null");
    else
        std::printf("[  NOTE    ] a device node needs the super-user; that case is left out\n");
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        command.OutFile = UnicodeString::FromUtf8(target);
        EXPECT_EQ(RunBatch(command), 1);
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_EQ(ReadAll(project), projectBytes);
    EXPECT_EQ(ReadAll(dir / "readonly.txt"), "kept");
    // "-" stands for standard output.
    command.OutFile = u"-";
    EXPECT_EQ(RunBatch(command), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    // A standard output on a full disk fails with that reason, said once.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ASSERT_GE(saved, 0);
        ::dup2(full, STDOUT_FILENO);
        ::close(full);
        ::testing::internal::CaptureStderr();
        const int code = RunBatch(command);
        const std::string said = ::testing::internal::GetCapturedStderr();
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        std::clearerr(stdout);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(said, "Could not write the report to standard output: no space left on device\n");
    }
    unsetenv("VAQ_DATA_DIR");
}

TEST_F(BatchRunTest, RemovesThePassingFilesOfAKilledReportWriteOnly) {
    apptest::TWatchdog watchdog;
    setenv("VAQ_DATA_DIR", dir.path.c_str(), 1);
    const std::string project = dir / "p.vp10";
    SaveNewProject(project);
    // A process that has ended, as a killed run has.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended), alive = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        "r.txt.~" + alive + "-0.tmp",     // its process still runs
        "r.txt.~" + dead + "-0.tmp.keep", // other names
        "r.txt.~" + dead + "-x.tmp",      "r.txt.~" + dead + ".tmp",
        "other.txt.~" + dead + "-0.tmp", // beside another file
        "xr.txt.~" + dead + "-0.tmp",     "r.txt.~" + dead + "-2.tmp.old",
    };
    for (const std::string& name : kept)
        vaqtest::WriteFile(dir / name, "kept");
    const std::string staleFolder = "r.txt.~" + dead + "-3.tmp"; // the right name, but a folder
    std::filesystem::create_directory(dir / staleFolder);
    for (const char* stale : {"-0.tmp", "-17.tmp"})
        vaqtest::WriteFile(dir / ("r.txt.~" + dead + stale), "partial report");
    TStartCommand command = Parse(
        {u"/dsp-dump", u"/load", UnicodeString::FromUtf8(project), u"/out", UnicodeString::FromUtf8(dir / "r.txt")});
    EXPECT_EQ(RunBatch(command), 0);
    EXPECT_EQ(ReadAll(dir / "r.txt"), "The project has no console with DSP\n");
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / staleFolder));
    for (const char* stale : {"-0.tmp", "-17.tmp"})
        EXPECT_FALSE(std::filesystem::exists(dir / ("r.txt.~" + dead + stale))) << stale;
    unsetenv("VAQ_DATA_DIR");
}

} // namespace

} // namespace batchtests
