// Tests of the project manager's files: safe replacement with injected failures, numbered and version backups,
// recovery files, auto-save, archive, names of unnamed projects, and sub-projects.
#include "ProjectManagerSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace projectbackuptests {

namespace {

using namespace pmtest;

// The failures a save can meet, switched on by the test.
struct TFaults {
    bool Write = false;
    bool Sync = false;
    bool Rename = false;
    // Renames fail whose target holds this text, when given.
    const char* RenameInto = nullptr;
    bool SyncFolder = false;
    // Renames ("rename <to>") and folder flushes ("sync <folder>") in their order, when given.
    std::vector<std::string>* Trace = nullptr;
    // The status of the file at each write, when given.
    std::vector<struct stat>* Writes = nullptr;
};
TFaults Faults;

std::string FdPath(int Fd) {
    char Buffer[4096];
    const ssize_t N = ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), Buffer, sizeof Buffer);
    return N > 0 ? std::string(Buffer, static_cast<size_t>(N)) : std::string();
}

long FaultyWrite(int Fd, const void* Buffer, size_t Count) {
    if (Faults.Writes != nullptr) {
        struct stat St {};
        ::fstat(Fd, &St);
        Faults.Writes->push_back(St);
    }
    if (Faults.Write) {
        // Half of the bytes reach the file, then the disk is full.
        static thread_local bool Half = false;
        Half = !Half;
        if (!Half) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(Fd, Buffer, Count > 1 ? Count / 2 : Count));
    }
    return static_cast<long>(::write(Fd, Buffer, Count));
}
int FaultySync(int Fd) {
    struct stat St {};
    if (::fstat(Fd, &St) == 0 && S_ISDIR(St.st_mode)) {
        if (Faults.Trace != nullptr)
            Faults.Trace->push_back("sync " + FdPath(Fd));
        if (Faults.SyncFolder) {
            errno = EIO;
            return -1;
        }
        return ::fsync(Fd);
    }
    if (Faults.Sync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(Fd);
}
int FaultyRename(const char* From, const char* To) {
    if (Faults.Trace != nullptr)
        Faults.Trace->push_back("rename " + std::string(To));
    if (Faults.Rename || (Faults.RenameInto != nullptr && std::strstr(To, Faults.RenameInto) != nullptr)) {
        errno = EBUSY;
        return -1;
    }
    return ::rename(From, To);
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& Dir) {
    std::map<std::string, std::string> Files;
    for (const auto& Entry : fs::recursive_directory_iterator(Dir))
        if (Entry.is_regular_file())
            Files[fs::relative(Entry.path(), Dir).string()] = ReadBytes(Entry.path());
    return Files;
}

class BackupTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Faults = TFaults{};
        Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename});
        Manager->NewProject(0);
    }
    void TearDown() override {
        Faults = TFaults{};
        if (!OwnDir.empty()) {
            Manager.reset();
            Dir = OwnDir;
        }
        ManagerTest::TearDown();
    }
    // In a child process that a test started: works in that test's folder, which stays when it ends.
    void WorkIn(const char* Folder) {
        OwnDir = Dir;
        Dir = Folder;
        Manager = MakeManager();
    }
    fs::path OwnDir;
    bool Save(const std::string& Name, bool AsCopy = false, bool NewFile = false) {
        return Manager->SaveProject(Path(Name), AsCopy, NewFile, false, nullptr);
    }
    void Relabel(const char16_t* Label) { Active()->GetOwnLabel().SetText(Label); }
};

TEST_F(BackupTest, AFailedSaveLeavesTheFileAndItsBackupsAsTheyWere) {
    Manager->SetBackupCount(3);
    Relabel(u"one");
    ASSERT_TRUE(Save("a.vp10", false, true));
    Relabel(u"two");
    ASSERT_TRUE(Save("a.vp10"));
    ASSERT_TRUE(fs::exists(Dir / "Backup" / "a.vp10.1"));
    const auto Before = Snapshot(Dir);
    const UnicodeString Name = Manager->GetProjectFileName();

    struct TCase {
        const char* Name;
        std::function<void()> Arm;
    };
    const TCase Cases[] = {
        {"filter", [this] { Hooks.FailWrite = true; }},
        {"write", [] { Faults.Write = true; }},
        {"flush", [] { Faults.Sync = true; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Relabel(u"three");
        Manager->MarkModified();
        C.Arm();
        EXPECT_FALSE(Save("a.vp10"));
        Hooks.FailWrite = false;
        Faults = TFaults{};
        EXPECT_EQ(Snapshot(Dir), Before);
        EXPECT_EQ(Manager->GetProjectFileName(), Name);
        EXPECT_TRUE(Manager->IsModified());
    }
    // A final rename that fails, again and again, leaves the file and every backup as they were and
    // no spare or temporary behind.
    const std::string Two = ReadBytes(Dir / "a.vp10");
    for (int Attempt = 0; Attempt < 3; ++Attempt) {
        Faults.Rename = true;
        EXPECT_FALSE(Save("a.vp10"));
        Faults = TFaults{};
        EXPECT_EQ(Snapshot(Dir), Before);
    }
    // The next good save turns the backups over as before.
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.1"), Two);
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.2"), Before.at("Backup/a.vp10.1"));
    EXPECT_NE(ReadBytes(Dir / "a.vp10"), Two);
    for (const auto& Entry : fs::recursive_directory_iterator(Dir))
        EXPECT_EQ(Entry.path().string().find(".tmp"), std::string::npos) << Entry.path();
}

TEST_F(BackupTest, NumberedBackupsTurnOverOnlyForOrdinarySaves) {
    Manager->SetBackupCount(3);
    ASSERT_TRUE(Save("a.vp10", false, true));
    fs::create_directories(Dir / "Backup");
    WriteBytes(Dir / "Backup" / "a.vp10.1", "one");
    WriteBytes(Dir / "Backup" / "a.vp10.2", "two");
    const std::string File = ReadBytes(Dir / "a.vp10");

    // Copies and new files leave the backups alone.
    ASSERT_TRUE(Save("a.vp10", true, false));
    ASSERT_TRUE(Save("a.vp10", false, true));
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.1"), "one");
    EXPECT_FALSE(fs::exists(Dir / "Backup" / "a.vp10.3"));

    Relabel(u"newer");
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.3"), "two");
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.2"), "one");
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.1"), File);
    EXPECT_NE(ReadBytes(Dir / "a.vp10"), File);

    // Without a count the file is replaced, never moved.
    Manager->SetBackupCount(0);
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "a.vp10.1"), File);

    // A name without extension gets ".vp9"; a chosen backup folder takes the backups.
    ASSERT_TRUE(Save("plain", false, true));
    EXPECT_TRUE(fs::exists(Dir / "plain.vp9"));
    EXPECT_EQ(Manager->GetBackupFolder(Path("x.vp10")), Path("Backup"));
    Manager->SetBackupFolder(Path("elsewhere"));
    EXPECT_EQ(Manager->GetBackupFolder(Path("x.vp10")), Path("elsewhere"));
}

TEST_F(BackupTest, FoldersAreFlushedAfterEachRenameAndAFailedFlushIsReported) {
    Manager->SetBackupCount(2);
    ASSERT_TRUE(Save("a.vp10", false, true));
    ASSERT_TRUE(Save("a.vp10"));
    ASSERT_TRUE(Save("a.vp10"));
    std::vector<std::string> Trace;
    Faults.Trace = &Trace;
    Manager->MarkModified();
    ASSERT_TRUE(Save("a.vp10"));
    Faults.Trace = nullptr;
    // The file's folder after the file, the backup folder after the backups have turned over.
    const std::string Folder = fs::canonical(Dir).string();
    const std::string Backup = Folder + "/Backup";
    const std::vector<std::string> Expected = {
        "rename " + (Dir / "a.vp10").string(),
        "sync " + Folder,
        "rename " + (Dir / "Backup/a.vp10.2").string(),
        "rename " + (Dir / "Backup/a.vp10.1").string(),
        "sync " + Backup,
    };
    ASSERT_EQ(Trace.size(), Expected.size());
    for (size_t I = 0; I < Trace.size(); ++I)
        EXPECT_EQ(Trace[I].substr(0, Expected[I].size()), Expected[I]) << I;
    EXPECT_EQ(Trace[2].find((Dir / "Backup/a.vp10.1").string()), std::string::npos);

    // A folder that cannot be flushed fails the save with its reason, though the file is complete;
    // the project stays modified.
    const std::string Old = ReadBytes(Dir / "a.vp10");
    Relabel(u"flushed later");
    Manager->MarkModified();
    Faults.SyncFolder = true;
    EXPECT_FALSE(Save("a.vp10"));
    Faults = TFaults{};
    EXPECT_NE(Manager->GetLastError().ToUtf8().find("could not be flushed to disk"), std::string::npos)
        << Manager->GetLastError().ToUtf8();
    EXPECT_TRUE(Manager->IsModified());
    EXPECT_NE(ReadBytes(Dir / "a.vp10"), Old);
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_FALSE(Manager->IsModified());
}

TEST_F(BackupTest, AReadOnlyFileIsRefusedAndSaveAsStillWorks) {
    Manager->SetBackupCount(3);
    ASSERT_TRUE(Save("a.vp10", false, true));
    ASSERT_TRUE(Save("a.vp10"));
    ASSERT_EQ(::chmod((Dir / "a.vp10").c_str(), 0444), 0);
    // A pending version backup is not taken either.
    Active()->SetHWDBChange(0x09010005);
    Relabel(u"changed");
    Manager->MarkModified();
    const auto Before = Snapshot(Dir);
    EXPECT_FALSE(Save("a.vp10"));
    EXPECT_EQ(Manager->GetLastError(), UnicodeString(u"The file is read-only: ") + Path("a.vp10"));
    EXPECT_EQ(Snapshot(Dir), Before);
    EXPECT_EQ(fs::status(Dir / "a.vp10").permissions(), fs::perms(0444));
    EXPECT_TRUE(Manager->IsModified());

    ASSERT_TRUE(Save("b.vp10", false, true));
    EXPECT_EQ(Manager->GetProjectFileName(), Path("b.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "a.vp10"), Before.at("a.vp10"));
}

TEST_F(BackupTest, AFileReplacedByAnotherProgramIsNotOverwritten) {
    struct TCase {
        const char* Name;
        bool Opened; // the project was opened from the file, else saved to it
        std::function<void(const fs::path&)> Change;
    };
    const TCase Cases[] = {
        {"replaced by a rename", false,
         [](const fs::path& File) {
             WriteBytes(File.string() + ".other", ReadBytes(File));
             fs::rename(File.string() + ".other", File);
         }},
        {"rewritten in place", true, [](const fs::path& File) { WriteBytes(File, ReadBytes(File) + "x"); }},
        {"touched", false,
         [](const fs::path& File) {
             const timespec Times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
             ASSERT_EQ(::utimensat(AT_FDCWD, File.c_str(), Times, 0), 0);
         }},
    };
    Manager->SetBackupCount(2);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(Save("a.vp10", false, true));
        if (C.Opened) {
            ASSERT_TRUE(Open("a.vp10"));
        }
        // Saves of its own never count as a change by another program.
        ASSERT_TRUE(Save("a.vp10"));
        ASSERT_TRUE(Save("a.vp10"));
        C.Change(Dir / "a.vp10");
        const auto Before = Snapshot(Dir);
        Manager->MarkModified();
        EXPECT_FALSE(Save("a.vp10"));
        EXPECT_EQ(Manager->GetLastError(),
                  UnicodeString(u"The file was changed by another program since it was opened: ") + Path("a.vp10"));
        EXPECT_EQ(Snapshot(Dir), Before);
        EXPECT_TRUE(Manager->IsModified());
        // Saving it as a new file takes it over.
        EXPECT_TRUE(Save("a.vp10", false, true));
    }
}

TEST_F(BackupTest, AProjectBehindTheUsersLinkIsSavedToTheFileItNamesAndTheLinkStays) {
    Manager->SetBackupCount(2);
    fs::create_directories(Dir / "real");
    ASSERT_TRUE(Save("real/a.vp10", false, true));
    const std::string First = ReadBytes(Dir / "real" / "a.vp10");
    // A chain of two links, the first relative.
    fs::create_symlink(Dir / "real" / "a.vp10", Dir / "real" / "b.vp10");
    fs::create_symlink("real/b.vp10", Dir / "link.vp10");
    ASSERT_TRUE(Open("link.vp10"));
    Relabel(u"through the link");
    vaqtest::TLogCapture Log;
    ASSERT_TRUE(Save("link.vp10"));
    EXPECT_EQ(Log.With(u"that the link names; the link is kept").size(), 1u);
    ASSERT_TRUE(Save("link.vp10"));
    EXPECT_TRUE(fs::is_symlink(Dir / "link.vp10"));
    EXPECT_TRUE(fs::is_symlink(Dir / "real" / "b.vp10"));
    EXPECT_EQ(fs::read_symlink(Dir / "link.vp10"), fs::path("real/b.vp10"));
    EXPECT_NE(ReadBytes(Dir / "real" / "a.vp10"), First);
    EXPECT_EQ(Manager->GetProjectFileName(), Path("link.vp10"));
    // The backups keep the name the project is known by.
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "link.vp10.2"), First);
    EXPECT_FALSE(fs::is_symlink(Dir / "Backup" / "link.vp10.1"));

    // The file behind the link replaced by another program is noticed as well.
    WriteBytes(Dir / "real" / "a.vp10", "other");
    Manager->MarkModified();
    EXPECT_FALSE(Save("link.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "real" / "a.vp10"), "other");
}

TEST_F(BackupTest, TheNewFileTakesOverOwnerGroupAndModeAndIsNeverWiderWhileWritten) {
    std::vector<struct stat> Writes;
    Faults.Writes = &Writes;
    // A new file gets the mode the creation mask allows, and no wider one while it is written.
    const mode_t OldMask = ::umask(027);
    const bool Saved = Save("new.vp10", false, true);
    ::umask(OldMask);
    ASSERT_TRUE(Saved);
    EXPECT_EQ(fs::status(Dir / "new.vp10").permissions(), fs::perms(0640));
    ASSERT_FALSE(Writes.empty());
    for (const struct stat& St : Writes)
        EXPECT_EQ(St.st_mode & ~0640u & 0777u, 0u) << std::oct << St.st_mode;

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the super-user";
    // Another user's file saved by the super-user keeps its owner, group and mode.
    ASSERT_EQ(::chown((Dir / "new.vp10").c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod((Dir / "new.vp10").c_str(), 0604), 0);
    Writes.clear();
    Manager->MarkModified();
    ASSERT_TRUE(Save("new.vp10"));
    struct stat After {};
    ASSERT_EQ(::stat((Dir / "new.vp10").c_str(), &After), 0);
    EXPECT_EQ(After.st_uid, 1234u);
    EXPECT_EQ(After.st_gid, 5678u);
    EXPECT_EQ(After.st_mode & 07777, 0604u);
    ASSERT_FALSE(Writes.empty());
    for (const struct stat& St : Writes) {
        EXPECT_EQ(St.st_mode & ~0604u & 0777u, 0u) << std::oct << St.st_mode;
        EXPECT_EQ(St.st_uid, 1234u);
    }
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return Child;
}

TEST_F(BackupTest, PassingFilesOfEndedProcessesGoWithTheNextSaveOrOpen) {
    Manager->SetBackupCount(2);
    ASSERT_TRUE(Save("a.vp10", false, true));
    // Where the file system has unnamed files, the new file has no name while it is written, so
    // that a process killed then leaves nothing.
    std::vector<struct stat> Writes;
    Faults.Writes = &Writes;
    ASSERT_TRUE(Save("a.vp10"));
    Faults.Writes = nullptr;
    if (const int Probe = ::open(Dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); Probe >= 0) {
        ::close(Probe);
        ASSERT_FALSE(Writes.empty());
        for (const struct stat& St : Writes)
            EXPECT_EQ(St.st_nlink, 0u);
    }
    // Passing files of ended processes go with the next save or open; those of running processes,
    // of other files and of other patterns stay.
    const std::string Dead = std::to_string(EndedProcess());
    const std::vector<std::string> Stale = {"a.vp10.~" + Dead + "-7.tmp", "Backup/a.vp10.~" + Dead + "-2.tmp"};
    const std::vector<std::string> Kept = {"a.vp10.~" + std::to_string(::getppid()) + "-3.tmp",
                                           "b.vp10.~" + Dead + "-1.tmp", "a.vp10.~" + Dead + "-x.tmp",
                                           "a.vp10.~" + Dead + ".tmp"};
    for (const bool ByOpen : {false, true}) {
        SCOPED_TRACE(ByOpen ? "open" : "save");
        for (const std::string& Name : Stale)
            WriteBytes(Dir / Name, "stale");
        for (const std::string& Name : Kept)
            WriteBytes(Dir / Name, "kept");
        Manager->MarkModified();
        ASSERT_TRUE(ByOpen ? Open("a.vp10") : Save("a.vp10"));
        for (const std::string& Name : Stale)
            EXPECT_FALSE(fs::exists(Dir / Name)) << Name;
        for (const std::string& Name : Kept)
            EXPECT_TRUE(fs::exists(Dir / Name)) << Name;
    }
}

// This test program started again as a child with the variables in its environment and the one
// test of the filter; its output goes to /dev/null. Hook, when given, runs in the child between fork
// and exec (only async-signal-safe calls there) and ends it with its code when that is not 0.
pid_t SpawnSelf(const std::string& Test, const std::vector<std::string>& Vars, int (*Hook)() = nullptr) {
    std::string Self(4096, '\0');
    const ssize_t SelfLength = ::readlink("/proc/self/exe", Self.data(), Self.size());
    if (SelfLength <= 0)
        return -1;
    Self.resize(static_cast<size_t>(SelfLength));
    std::vector<std::string> Env;
    for (char** E = environ; *E != nullptr; ++E)
        if (std::strncmp(*E, "VAQ_CHILD_", 10) != 0)
            Env.emplace_back(*E);
    Env.insert(Env.end(), Vars.begin(), Vars.end());
    std::vector<char*> EnvP;
    for (std::string& E : Env)
        EnvP.push_back(E.data());
    EnvP.push_back(nullptr);
    std::string Filter = "--gtest_filter=BackupTest." + Test;
    char* Argv[] = {Self.data(), Filter.data(), nullptr};
    const pid_t Child = ::fork();
    if (Child == 0) {
        const int Null = ::open("/dev/null", O_WRONLY);
        if (Null >= 0) {
            ::dup2(Null, 1);
            ::dup2(Null, 2);
        }
        if (Hook != nullptr)
            if (const int Code = Hook(); Code != 0)
                ::_exit(Code);
        ::execve(Argv[0], Argv, EnvP.data());
        ::_exit(127);
    }
    return Child;
}

// The exit status of the child, or -1.
int WaitFor(pid_t Child) {
    int Status = 0;
    return ::waitpid(Child, &Status, 0) == Child ? Status : -1;
}

// A save killed at a chosen file operation: the writes go out in short pieces, so that a save of a
// small project passes many moments; the process kills itself before the operation numbered KillAt.
// The kinds of the operations are kept in their order ('w' write, 's' flush, 'l' link, 'r' rename).
struct TKillPoint {
    long KillAt = 0; // 0: never
    long Count = 0;
    bool RefuseLink = false; // the unnamed temporary cannot be linked: the named one takes the bytes
    std::string Kinds;
};
TKillPoint Kill;
void CountOrDie(char Kind) {
    Kill.Kinds.push_back(Kind);
    if (++Kill.Count == Kill.KillAt)
        ::raise(SIGKILL);
}
long KillingWrite(int Fd, const void* Buffer, size_t Count) {
    CountOrDie('w');
    return static_cast<long>(::write(Fd, Buffer, Count > 4 ? 4 : Count));
}
int KillingSync(int Fd) {
    CountOrDie('s');
    return ::fsync(Fd);
}
int KillingRename(const char* From, const char* To) {
    CountOrDie('r');
    return ::rename(From, To);
}
int KillingLink(const char* From, const char* To) {
    CountOrDie('l');
    if (Kill.RefuseLink) {
        errno = ENOENT;
        return -1;
    }
    return ::linkat(AT_FDCWD, From, AT_FDCWD, To, AT_SYMLINK_FOLLOW);
}
const TPXFileOps KillingOps{&KillingWrite, &KillingSync, &KillingRename, &KillingLink};

constexpr const char* kKillDirVar = "VAQ_CHILD_KILL_DIR";
constexpr const char* kKillAtVar = "VAQ_CHILD_KILL_AT";
constexpr const char* kKillNamedVar = "VAQ_CHILD_KILL_NAMED";

// The saving process of the test below: this test program started again with the folder and the moment
// in its environment. Run on its own it has nothing to do.
TEST_F(BackupTest, KilledSaveChild) {
    const char* Target = std::getenv(kKillDirVar);
    const char* At = std::getenv(kKillAtVar);
    if (Target == nullptr || At == nullptr)
        GTEST_SKIP() << "the saving process of ASaveKilledAtAnyMomentLosesNoVersionAndLeavesNoDebris";
    WorkIn(Target);
    Manager->SetBackupCount(2);
    ASSERT_TRUE(Open("a.vp10"));
    Relabel(u"v4");
    Manager->MarkModified();
    Kill = TKillPoint{std::atol(At), 0, std::getenv(kKillNamedVar) != nullptr, {}};
    Manager->SetFileOps(KillingOps);
    EXPECT_TRUE(Save("a.vp10"));
}

TEST_F(BackupTest, ASaveKilledAtAnyMomentLosesNoVersionAndLeavesNoDebris) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(300));
    // Three versions: the file and two backups.
    Manager->SetBackupCount(2);
    std::vector<std::string> Versions;
    for (const char16_t* Label : {u"v1", u"v2", u"v3"}) {
        Relabel(Label);
        Manager->MarkModified();
        ASSERT_TRUE(Save("a.vp10", false, Versions.empty()));
        Versions.push_back(ReadBytes(Dir / "a.vp10"));
    }
    const std::vector<std::string> Names = {"a.vp10", "Backup/a.vp10.1", "Backup/a.vp10.2"};
    const std::vector<std::string> Before = {Versions[2], Versions[1], Versions[0]};
    const auto Restore = [&] {
        for (const auto& Entry : fs::directory_iterator(Dir / "Backup"))
            fs::remove(Entry.path());
        for (size_t I = 0; I < Names.size(); ++I)
            WriteBytes(Dir / Names[I], Before[I]);
    };
    const auto State = [&] {
        std::vector<std::string> Files;
        for (const std::string& Name : Names)
            Files.push_back(ReadBytes(Dir / Name));
        return Files;
    };

    for (const bool Named : {false, true}) {
        SCOPED_TRACE(Named ? "named temporary" : "unnamed temporary");
        // The operations of one save and the version it writes, seen in this process.
        Restore();
        ASSERT_TRUE(Open("a.vp10"));
        Relabel(u"v4");
        Manager->MarkModified();
        Kill = TKillPoint{0, 0, Named, {}};
        Manager->SetFileOps(KillingOps);
        ASSERT_TRUE(Save("a.vp10"));
        Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename});
        const std::vector<std::string> After = {ReadBytes(Dir / "a.vp10"), Versions[2], Versions[1]};
        ASSERT_EQ(State(), After);
        const std::string Kinds = Kill.Kinds;
        ASSERT_GE(Kinds.size(), 20u);
        ASSERT_EQ(Named, Kinds.find("lw") != std::string::npos);
        // Before each operation that is no write, and before the first and the last write.
        std::vector<long> Moments;
        for (size_t I = 0; I < Kinds.size(); ++I)
            if (Kinds[I] != 'w' || I == 0 || I == Kinds.find_last_of('w'))
                Moments.push_back(static_cast<long>(I + 1));
        int Killed = 0;
        for (const long At : Moments) {
            SCOPED_TRACE("killed before operation " + std::to_string(At) + " (" + Kinds[At - 1] + ") of " + Kinds);
            Restore();
            std::vector<std::string> Vars = {std::string(kKillDirVar) + "=" + Dir.string(),
                                             std::string(kKillAtVar) + "=" + std::to_string(At)};
            if (Named)
                Vars.push_back(std::string(kKillNamedVar) + "=1");
            const int Status = WaitFor(SpawnSelf("KilledSaveChild", Vars));
            EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;
            Killed += WIFSIGNALED(Status) ? 1 : 0;
            // The next open finds the file as before the save or as after it, every version still on
            // disk (a replaced one may wait as a spare), and clears the killed save's temporaries.
            ASSERT_TRUE(Open("a.vp10"));
            const std::string Opened = ReadBytes(Dir / "a.vp10");
            EXPECT_TRUE(Opened == Before[0] || Opened == After[0]);
            std::vector<std::string> OnDisk;
            for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
                EXPECT_EQ(Entry.path().string().find(".tmp"), std::string::npos) << Entry.path();
                if (Entry.is_regular_file())
                    OnDisk.push_back(ReadBytes(Entry.path()));
            }
            for (const std::string& Version : Opened == After[0] ? After : Before)
                EXPECT_NE(std::find(OnDisk.begin(), OnDisk.end(), Version), OnDisk.end());
            // The next save puts each version in its place.
            Relabel(u"v5");
            Manager->MarkModified();
            ASSERT_TRUE(Save("a.vp10"));
            const std::vector<std::string> Now = State();
            EXPECT_TRUE((Now[1] == Before[0] && Now[2] == Before[1]) || (Now[1] == After[0] && Now[2] == After[1]));
            for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
                EXPECT_EQ(Entry.path().string().find(".tmp"), std::string::npos) << Entry.path();
                EXPECT_EQ(Entry.path().string().find(".spare"), std::string::npos) << Entry.path();
            }
        }
        // Every moment lies within the save, so each one kills it.
        EXPECT_EQ(Killed, static_cast<int>(Moments.size()));
    }
}

// One of two programs saving one file at once: this test program started again with the folder, its
// label and the two ends of the start line in its environment. It tells the test that it has opened
// the file, waits for the start, saves, and leaves its outcome in "result-<label>".
constexpr const char* kRaceDirVar = "VAQ_CHILD_RACE_DIR";
constexpr const char* kRaceLabelVar = "VAQ_CHILD_RACE_LABEL";
constexpr const char* kRaceReadyVar = "VAQ_CHILD_RACE_READY";
constexpr const char* kRaceGoVar = "VAQ_CHILD_RACE_GO";

TEST_F(BackupTest, RacingSaveChild) {
    const char* Target = std::getenv(kRaceDirVar);
    const char* Label = std::getenv(kRaceLabelVar);
    const char* Ready = std::getenv(kRaceReadyVar);
    const char* Go = std::getenv(kRaceGoVar);
    if (Target == nullptr || Label == nullptr || Ready == nullptr || Go == nullptr)
        GTEST_SKIP() << "a saving process of TwoProgramsSavingOneFileAtOnceNeverBothSucceed";
    WorkIn(Target);
    Manager->SetBackupCount(2);
    ASSERT_TRUE(Open("a.vp10"));
    Active()->GetOwnLabel().SetText(UnicodeString::FromUtf8(Label));
    Manager->MarkModified();
    char Byte = 'r';
    ASSERT_EQ(::write(std::atoi(Ready), &Byte, 1), 1);
    ASSERT_EQ(::read(std::atoi(Go), &Byte, 1), 1);
    const bool Saved = Save("a.vp10");
    WriteBytes(Dir / (std::string("result-") + Label), Saved ? "saved" : Manager->GetLastError().ToUtf8());
}

TEST_F(BackupTest, TwoProgramsSavingOneFileAtOnceNeverBothSucceed) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(300));
    Manager->SetBackupCount(2);
    ASSERT_TRUE(Save("a.vp10", false, true));
    const std::string Base = ReadBytes(Dir / "a.vp10");
    const std::string Changed =
        "The file was changed by another program since it was opened: " + (Dir / "a.vp10").string();
    for (int Round = 0; Round < 20; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        WriteBytes(Dir / "a.vp10", Base);
        int Ready[2];
        int Go[2];
        ASSERT_EQ(::pipe(Ready), 0);
        ASSERT_EQ(::pipe(Go), 0);
        std::vector<pid_t> Children;
        for (const char* Label : {"first", "second"}) {
            fs::remove(Dir / (std::string("result-") + Label));
            Children.push_back(
                SpawnSelf("RacingSaveChild",
                          {std::string(kRaceDirVar) + "=" + Dir.string(), std::string(kRaceLabelVar) + "=" + Label,
                           std::string(kRaceReadyVar) + "=" + std::to_string(Ready[1]),
                           std::string(kRaceGoVar) + "=" + std::to_string(Go[0])}));
        }
        ::close(Ready[1]);
        ::close(Go[0]);
        // Both have opened the file; then both save at once.
        char Bytes[2];
        size_t Got = 0;
        while (Got < 2) {
            const ssize_t N = ::read(Ready[0], Bytes + Got, 2 - Got);
            if (N <= 0)
                break;
            Got += static_cast<size_t>(N);
        }
        EXPECT_EQ(Got, 2u);
        EXPECT_EQ(::write(Go[1], "gg", 2), 2);
        ::close(Ready[0]);
        ::close(Go[1]);
        for (const pid_t Child : Children)
            EXPECT_EQ(WaitFor(Child), 0);
        const std::string First = ReadBytes(Dir / "result-first");
        const std::string Second = ReadBytes(Dir / "result-second");
        ASSERT_TRUE((First == "saved" && Second == Changed) || (First == Changed && Second == "saved"))
            << First << " / " << Second;
        // The file is the saved one's, whole.
        ASSERT_TRUE(Open("a.vp10"));
        EXPECT_EQ(Active()->GetOwnLabel().GetText(), First == "saved" ? u"first" : u"second");
    }
}

TEST_F(BackupTest, AFailedTurnOverOfTheBackupsLosesNoVersionAndNamesTheBackup) {
    Manager->SetBackupCount(3);
    std::vector<std::string> Versions;
    const auto SaveVersion = [&](const char16_t* Label) {
        Relabel(Label);
        Manager->MarkModified();
        const bool Saved = Save("a.vp10", false, Versions.empty());
        Versions.push_back(ReadBytes(Dir / "a.vp10"));
        return Saved;
    };
    ASSERT_TRUE(SaveVersion(u"v1"));
    ASSERT_TRUE(SaveVersion(u"v2"));
    const auto Spares = [&] {
        std::vector<std::string> Found;
        for (const auto& Entry : fs::directory_iterator(Dir / "Backup"))
            if (Entry.path().extension() == ".spare")
                Found.push_back(ReadBytes(Entry.path()));
        std::sort(Found.begin(), Found.end());
        return Found;
    };
    // The backups cannot be renamed: the new file is in place, the older backup keeps its name, the
    // replaced version keeps its spare; the save is not told as done. A second such save keeps one more.
    Faults.RenameInto = "/Backup/";
    for (const char16_t* Label : {u"v3", u"v4"}) {
        Shown.clear();
        EXPECT_FALSE(SaveVersion(Label));
        const std::string Error = Manager->GetLastError().ToUtf8();
        EXPECT_EQ(Error.find("The file was saved, but its backup \"" + (Dir / "Backup/a.vp10.1").string() +
                             "\" was not renewed"),
                  0u)
            << Error;
        EXPECT_NE(Error.find(".spare\""), std::string::npos) << Error;
        EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020008});
        EXPECT_TRUE(Manager->IsModified());
        EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.1"), Versions[0]);
    }
    std::vector<std::string> Kept = {Versions[1], Versions[2]};
    std::sort(Kept.begin(), Kept.end());
    EXPECT_EQ(Spares(), Kept);
    // The next good save puts every version in its place, oldest first.
    Faults = TFaults{};
    ASSERT_TRUE(SaveVersion(u"v5"));
    EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.1"), Versions[3]);
    EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.2"), Versions[2]);
    EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.3"), Versions[1]);
    EXPECT_TRUE(Spares().empty());
    EXPECT_FALSE(Manager->IsModified());
}

// A version that waits as a spare (a save was killed before the backups turned over, or a rename among
// them failed) is never renamed over a backup by an open, whatever backup count the opening program has
// (at the program's start it is 0); the next save with backups puts it in its place.
TEST_F(BackupTest, AnOpenLeavesAWaitingVersionToTheNextSave) {
    const auto AllFiles = [&] {
        std::vector<std::string> Found;
        for (const auto& Entry : fs::recursive_directory_iterator(Dir))
            if (Entry.is_regular_file())
                Found.push_back(ReadBytes(Entry.path()));
        return Found;
    };
    for (const bool Killed : {true, false}) {
        SCOPED_TRACE(Killed ? "killed before the turn-over" : "a failed rename in the turn-over");
        for (const auto& Entry : fs::directory_iterator(Dir))
            fs::remove_all(Entry.path());
        Manager = MakeManager();
        Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename});
        Manager->NewProject(0);
        Manager->SetBackupCount(3);
        std::vector<std::string> Versions;
        for (const char16_t* Label : {u"v1", u"v2", u"v3", u"v4"}) {
            Relabel(Label);
            Manager->MarkModified();
            // The last save cannot rename the first backup to the second.
            if (!Killed && Versions.size() == 3)
                Faults.RenameInto = "a.vp10.2";
            const bool Saved = Save("a.vp10", false, Versions.empty());
            EXPECT_EQ(Saved, Killed || Versions.size() < 3);
            Versions.push_back(ReadBytes(Dir / "a.vp10"));
            if (Killed && Versions.size() == 3)
                break;
        }
        Faults = TFaults{};
        if (Killed) {
            // What a save of v4 killed after the replacement of the file leaves.
            Relabel(u"v4");
            Manager->MarkModified();
            ASSERT_TRUE(Save("b.vp10", false, true));
            Versions.push_back(ReadBytes(Dir / "b.vp10"));
            fs::rename(Dir / "a.vp10", Dir / ("Backup/a.vp10.~" + std::to_string(EndedProcess()) + "-0.spare"));
            fs::rename(Dir / "b.vp10", Dir / "a.vp10");
        }
        // The program starts with the project: no backup count yet.
        Manager = MakeManager();
        Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename});
        ASSERT_TRUE(Open("a.vp10"));
        const std::vector<std::string> OnDisk = AllFiles();
        for (size_t I = 0; I < Versions.size(); ++I)
            EXPECT_NE(std::find(OnDisk.begin(), OnDisk.end(), Versions[I]), OnDisk.end()) << "v" << I + 1;
        Manager->SetBackupCount(3);
        Relabel(u"v5");
        Manager->MarkModified();
        ASSERT_TRUE(Save("a.vp10"));
        EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.1"), Versions[3]);
        EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.2"), Versions[2]);
        EXPECT_EQ(ReadBytes(Dir / "Backup/a.vp10.3"), Versions[1]);
        for (const auto& Entry : fs::directory_iterator(Dir / "Backup"))
            EXPECT_NE(Entry.path().extension(), ".spare") << Entry.path();
    }
}

TEST_F(BackupTest, ReadOnlyFilesAreRefusedForEveryUserTheSuperUserToo) {
    ASSERT_TRUE(Save("a.vp10", false, true));
    const std::string Bytes = ReadBytes(Dir / "a.vp10");
    ASSERT_EQ(::chmod((Dir / "a.vp10").c_str(), 0444), 0);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown((Dir / "a.vp10").c_str(), 1234, 5678), 0);
    else
        std::printf("[  NOTE    ] runs as the owner; the super-user's case needs the super-user\n");
    Manager->MarkModified();
    EXPECT_FALSE(Save("a.vp10"));
    EXPECT_EQ(Manager->GetLastError(), UnicodeString(u"The file is read-only: ") + Path("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "a.vp10"), Bytes);
    EXPECT_EQ(fs::status(Dir / "a.vp10").permissions(), fs::perms(0444));
}

TEST_F(BackupTest, ALinkToNoRegularFileIsRefusedAndStays) {
    fs::create_directories(Dir / "folder.vp10");
    const struct {
        const char* Name;
        fs::path Target;
    } Cases[] = {
        {"dangling.vp10", Dir / "nowhere.vp10"},
        {"loop.vp10", "loop.vp10"},
        {"folder-link.vp10", Dir / "folder.vp10"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        fs::create_symlink(C.Target, Dir / C.Name);
        EXPECT_FALSE(Save(C.Name, false, true));
        EXPECT_EQ(Manager->GetLastError(),
                  UnicodeString::FromUtf8("Cannot save \"" + (Dir / C.Name).string() + "\": not a regular file"));
        EXPECT_TRUE(fs::is_symlink(Dir / C.Name));
        EXPECT_EQ(fs::read_symlink(Dir / C.Name), C.Target);
    }
    // A real folder is refused the same way.
    EXPECT_FALSE(Save("folder.vp10", false, true));
    EXPECT_TRUE(fs::is_directory(Dir / "folder.vp10"));
    EXPECT_FALSE(fs::exists(Dir / "nowhere.vp10"));
}

TEST_F(BackupTest, AnotherFileIsReplacedOnlyWhenTheCallerConfirms) {
    // A project of an older kind is saved under the new kind's name, beside which a file exists.
    WriteBytes(Dir / "a.vp9", MakeProjectBytes(u"VP9", ManagerVersion()));
    WriteBytes(Dir / "a.vp10", "other");
    ASSERT_TRUE(Open("a.vp9"));
    ASSERT_EQ(Manager->GetProjectFileName(), Path("a.vp10"));
    EXPECT_FALSE(Save("a.vp10"));
    EXPECT_EQ(Manager->GetLastError(),
              UnicodeString(u"The file exists and replacing it was not confirmed: ") + Path("a.vp10"));
    std::vector<UnicodeString> Asked;
    bool Confirm = false;
    Manager->SetReplaceConfirmation([&](const UnicodeString& Name) {
        Asked.push_back(Name);
        return Confirm;
    });
    EXPECT_FALSE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "a.vp10"), "other");
    Confirm = true;
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_NE(ReadBytes(Dir / "a.vp10"), "other");
    // The project's own file is saved again without a question; "save as" onto another file asks.
    ASSERT_TRUE(Save("a.vp10"));
    WriteBytes(Dir / "b.vp10", "other");
    ASSERT_TRUE(Save("b.vp10", false, true));
    EXPECT_EQ(Asked, (std::vector<UnicodeString>{Path("a.vp10"), Path("a.vp10"), Path("b.vp10")}));
}

// Where the file system or the process has no locks, the save goes on and says so in the log.
int NoLock(int) {
    errno = ENOLCK;
    return -1;
}
int RefusedLink(const char*, const char*) {
    errno = EPERM;
    return -1;
}

TEST_F(BackupTest, WithoutLocksTheSaveGoesOnWithAWarning) {
    Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename, nullptr, &NoLock});
    vaqtest::TLogCapture Log;
    ASSERT_TRUE(Save("a.vp10", false, true));
    EXPECT_EQ(Log.With(u"is saved without the lock against other programs").size(), 1u);
}

// The lock file is the save's own: it goes when the save ends, whatever the outcome, and anything else
// in its place stops the save at once, untouched.
TEST_F(BackupTest, TheSaveLockTakesOnlyARegularFileAndGoesWithTheSave) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    const auto LockFiles = [&] {
        std::vector<std::string> Found;
        for (const auto& Entry : fs::recursive_directory_iterator(Dir))
            if (Entry.path().extension() == ".lock")
                Found.push_back(Entry.path().filename().string());
        return Found;
    };
    ASSERT_TRUE(Save("a.vp10", false, true));
    EXPECT_TRUE(LockFiles().empty());
    // A save as onto a folder is refused and leaves nothing.
    fs::create_directory(Dir / "folder.vp10");
    EXPECT_FALSE(Save("folder.vp10", false, true));
    EXPECT_TRUE(LockFiles().empty());

    WriteBytes(Dir / "victim", "victim");
    const std::string File = ReadBytes(Dir / "a.vp10");
    const fs::path LockFile = Dir / ".a.vp10.lock";
    const struct {
        const char* Name;
        std::function<void()> Plant;
    } Cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(LockFile.c_str(), 0600), 0); }},
        {"link to a file", [&] { fs::create_symlink(Dir / "victim", LockFile); }},
        {"dangling link", [&] { fs::create_symlink(Dir / "nowhere", LockFile); }},
        {"folder", [&] { fs::create_directory(LockFile); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Plant();
        const auto Planted = fs::symlink_status(LockFile).type();
        Relabel(u"changed");
        Manager->MarkModified();
        EXPECT_FALSE(Save("a.vp10"));
        EXPECT_EQ(Manager->GetLastError().ToUtf8(), "Cannot save \"" + (Dir / "a.vp10").string() +
                                                        "\": its lock file \"" + LockFile.string() +
                                                        "\" is not a regular file");
        EXPECT_EQ(ReadBytes(Dir / "a.vp10"), File);
        EXPECT_EQ(fs::symlink_status(LockFile).type(), Planted);
        fs::remove(LockFile);
    }
    EXPECT_EQ(ReadBytes(Dir / "victim"), "victim");
    EXPECT_FALSE(fs::exists(Dir / "nowhere"));
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_TRUE(LockFiles().empty());
}

constexpr const char* kNoProcDirVar = "VAQ_CHILD_NOPROC_DIR";

// The saving process of the test below, started in a mount namespace of its own with an empty /proc.
TEST_F(BackupTest, NoProcSaveChild) {
    const char* Target = std::getenv(kNoProcDirVar);
    if (Target == nullptr)
        GTEST_SKIP() << "the saving process of WithoutProcOrLinksTheNamedTemporaryTakesTheBytes";
    WorkIn(Target);
    ASSERT_TRUE(Open("a.vp10"));
    Relabel(u"without proc");
    Manager->MarkModified();
    const bool Saved = Save("a.vp10");
    WriteBytes(Dir / "result", std::string(fs::exists("/proc/self") ? "proc " : "") +
                                   (Saved ? "saved" : Manager->GetLastError().ToUtf8()));
}

// Between fork and exec: a mount namespace of its own with an empty /proc.
int HideProc() {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
    if (::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
        return 77;
    return 0;
}

TEST_F(BackupTest, WithoutProcOrLinksTheNamedTemporaryTakesTheBytes) {
    // The unnamed temporary cannot be linked: its bytes go to a named one with the file's mode.
    ASSERT_TRUE(Save("a.vp10", false, true));
    ASSERT_EQ(::chmod((Dir / "a.vp10").c_str(), 0640), 0);
    Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename, &RefusedLink});
    Relabel(u"named");
    Manager->MarkModified();
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(fs::status(Dir / "a.vp10").permissions(), fs::perms(0640));
    for (const auto& Entry : fs::recursive_directory_iterator(Dir))
        EXPECT_EQ(Entry.path().string().find(".tmp"), std::string::npos) << Entry.path();
    ASSERT_TRUE(Open("a.vp10"));
    EXPECT_EQ(Active()->GetOwnLabel().GetText(), u"named");

    // A process without /proc at all.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime needs /proc: the save without it is run without one";
#endif
    vaqtest::TWatchdog Watchdog;
    const int Status =
        WaitFor(SpawnSelf("NoProcSaveChild", {std::string(kNoProcDirVar) + "=" + Dir.string()}, &HideProc));
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 77)
        GTEST_SKIP() << "a mount namespace of its own (unshare) is not available here";
    EXPECT_EQ(Status, 0);
    EXPECT_EQ(ReadBytes(Dir / "result"), "saved");
    ASSERT_TRUE(Open("a.vp10"));
    EXPECT_EQ(Active()->GetOwnLabel().GetText(), u"without proc");
}

constexpr const char* kLargeFileVar = "VAQ_CHILD_LARGE_FILE";

// The opening process of the test below: opens the file and leaves the growth of its peak memory.
TEST_F(BackupTest, LargeFileOpenChild) {
    const char* File = std::getenv(kLargeFileVar);
    if (File == nullptr)
        GTEST_SKIP() << "the opening process of AProjectFileIsReadIntoMemoryOnce";
    struct rusage Before {};
    ::getrusage(RUSAGE_SELF, &Before);
    Manager->BeginOpenProject(UnicodeString::FromUtf8(File), nullptr);
    Manager->DiscardOpenProject();
    struct rusage After {};
    ::getrusage(RUSAGE_SELF, &After);
    WriteBytes(std::string(File) + ".peak", std::to_string((After.ru_maxrss - Before.ru_maxrss) * 1024));
}

TEST_F(BackupTest, AProjectFileIsReadIntoMemoryOnce) {
    constexpr int64_t Size = int64_t(2) << 30;
    // A 2 GiB file whose header announces a root larger than the file is refused before its body is
    // read.
    std::string Bytes = MakeProjectBytes(u"VP9", ManagerVersion());
    for (size_t I = 28; I < 32; ++I)
        Bytes[I] = static_cast<char>(0xFF);
    WriteBytes(Dir / "announced.vp10", Bytes);
    ASSERT_EQ(::truncate((Dir / "announced.vp10").c_str(), Size), 0);
    struct rusage Before {};
    ::getrusage(RUSAGE_SELF, &Before);
    EXPECT_FALSE(Manager->BeginOpenProject(Path("announced.vp10"), nullptr));
    Manager->DiscardOpenProject();
    struct rusage After {};
    ::getrusage(RUSAGE_SELF, &After);
    EXPECT_EQ(Manager->GetLastOpenReason(), u"truncated");
    EXPECT_LT((After.ru_maxrss - Before.ru_maxrss) * 1024, Size / 16);

    // A valid project whose file goes on with holes up to 2 GiB.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory counts in the peak: the read of 2 GiB is measured without one";
#endif
    std::string MemAvailable;
    {
        std::ifstream Info("/proc/meminfo");
        for (std::string Line; std::getline(Info, Line);)
            if (Line.rfind("MemAvailable:", 0) == 0)
                MemAvailable = Line.substr(13);
    }
    if (std::atoll(MemAvailable.c_str()) < 3 * Size / 1024)
        GTEST_SKIP() << "needs 6 GiB of free memory for a 2 GiB file";
    const fs::path File = Dir / "large.vp10";
    WriteBytes(File, MakeProjectBytes(u"VP9", ManagerVersion()));
    ASSERT_EQ(::truncate(File.c_str(), Size), 0);
    vaqtest::TWatchdog Watchdog;
    EXPECT_EQ(WaitFor(SpawnSelf("LargeFileOpenChild", {std::string(kLargeFileVar) + "=" + File.string()})), 0);
    const int64_t Peak = std::atoll(ReadBytes(File.string() + ".peak").c_str());
    EXPECT_GT(Peak, Size / 2);
    EXPECT_LT(Peak, Size * 6 / 5);
}

TEST_F(BackupTest, VersionBackupsKeepTheFileOfAnOlderDataVersion) {
    // The file of 9.0.100.0 opens in a hidden mode (it counts as another preview otherwise).
    Mode = 1;
    Manager->SetWriteDataVersion(0x09016400);
    WriteBytes(Dir / "a.vp10", MakeProjectBytes(u"VP9", ManagerVersion(0x09006400)));
    const std::string Old = ReadBytes(Dir / "a.vp10");
    ASSERT_TRUE(Open("a.vp10"));
    EXPECT_EQ(Manager->GetFileDataVersion(), 0x09006400u);
    vaqtest::TLogCapture Log;
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "Backup" / "Backup_PX8Version_9-0-100_a.vp10"), Old);
    EXPECT_EQ(Log.With(u"Creating backup").size(), 1u);

    // A changed hardware data set names its version; the change is cleared by the backup.
    Active()->SetHWDBChange(0x09010005);
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_TRUE(fs::exists(Dir / "Backup" / "Backup_PX8Version_9-1-100_HWDB9-1-5_a.vp10"));
    EXPECT_EQ(Active()->GetHWDBChange(), 0u);

    // A backup that cannot be written stops the save and leaves no part of itself.
    Active()->SetHWDBChange(0x09010006);
    const auto Before = Snapshot(Dir);
    Faults.Write = true;
    Shown.clear();
    EXPECT_FALSE(Save("a.vp10"));
    Faults = TFaults{};
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020040});
    EXPECT_NE(Shown[0].Text.find(u"HWDB9-1-6_a.vp10"), std::u16string::npos);
    EXPECT_EQ(Snapshot(Dir), Before);
}

TEST_F(BackupTest, AVersionBackupRefusesAFifoInThePlaceOfTheFile) {
    Mode = 1;
    Manager->SetWriteDataVersion(0x09016400);
    WriteBytes(Dir / "a.vp10", MakeProjectBytes(u"VP9", ManagerVersion(0x09006400)));
    ASSERT_TRUE(Open("a.vp10"));
    // The file is swapped for a FIFO without a writer: the save refuses it at once, before the backup
    // would read it, and stops before it replaces anything.
    fs::remove(Dir / "a.vp10");
    ASSERT_EQ(::mkfifo((Dir / "a.vp10").c_str(), 0600), 0);
    vaqtest::TWatchdog Watchdog;
    Shown.clear();
    EXPECT_FALSE(Save("a.vp10"));
    EXPECT_TRUE(Shown.empty());
    EXPECT_NE(Manager->GetLastError().ToUtf8().find("not a regular file"), std::string::npos)
        << Manager->GetLastError().ToUtf8();
    EXPECT_EQ(fs::symlink_status(Dir / "a.vp10").type(), fs::file_type::fifo);
    for (const auto& Entry : fs::recursive_directory_iterator(Dir))
        EXPECT_FALSE(Entry.is_regular_file() && Entry.path().filename().string().find("a.vp10") != std::string::npos &&
                     Entry.path().extension() != ".lock")
            << Entry.path();
}

TEST_F(BackupTest, AutoSaveWritesOnlyTheRecoveryFileAndRetriesAfterAFailure) {
    ASSERT_TRUE(Save("a.vp10", false, true));
    const std::string File = ReadBytes(Dir / "a.vp10");
    const fs::path Recovery = Dir / "Backup" / "Recover_PX8Version_10-2-3_a.vp10";
    EXPECT_EQ(Manager->GetRecoverFileName(Path("a.vp10")), UnicodeString::FromUtf8(Recovery.string()));
    EXPECT_FALSE(Manager->AutoSave(2));
    EXPECT_FALSE(fs::exists(Recovery));

    Relabel(u"changed");
    Manager->MarkModified();
    Faults.Sync = true;
    EXPECT_FALSE(Manager->AutoSave(2));
    Faults = TFaults{};
    EXPECT_FALSE(fs::exists(Recovery));
    EXPECT_TRUE(Manager->AutoSave(2));
    EXPECT_TRUE(fs::exists(Recovery));
    EXPECT_EQ(Manager->GetSaveMode(), 0);
    EXPECT_EQ(Manager->GetProjectFileName(), Path("a.vp10"));
    EXPECT_EQ(ReadBytes(Dir / "a.vp10"), File);
    EXPECT_TRUE(Manager->IsModified());

    // An ordinary save takes this run's recovery file away; an auto-save in mode 0 saves the file.
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_FALSE(fs::exists(Recovery));
    Manager->MarkModified();
    EXPECT_TRUE(Manager->AutoSave(0));
    EXPECT_FALSE(Manager->IsModified());
}

TEST_F(BackupTest, AnEarlierRunsRecoveryFileIsReplacedInPlace) {
    ASSERT_TRUE(Save("a.vp10", false, true));
    const fs::path Recovery = Dir / "Backup" / "Recover_PX8Version_10-2-3_a.vp10";
    fs::create_directories(Recovery.parent_path());
    WriteBytes(Recovery, "foreign");

    // Saving does not delete it; the first auto-save replaces it, as every later one does, and sets
    // nothing aside where no one would look.
    ASSERT_TRUE(Save("a.vp10"));
    EXPECT_EQ(ReadBytes(Recovery), "foreign");
    Manager->MarkModified();
    ASSERT_TRUE(Manager->AutoSave(2));
    EXPECT_NE(ReadBytes(Recovery), "foreign");
    for (const auto& [Name, Bytes] : Snapshot(Dir))
        EXPECT_TRUE(Name == "a.vp10" || Name == "Backup/Recover_PX8Version_10-2-3_a.vp10" ||
                    Name.rfind("Backup/a.vp10.", 0) == 0)
            << Name;

    // The manager takes its own recovery file with it, not another one.
    WriteBytes(Dir / "Backup" / "Recover_PX8Version_10-2-3_b.vp10", "other");
    Manager->SetProjectFileName(Path("b.vp10"));
    Manager->SetProjectFileName(Path("a.vp10"));
    Manager.reset();
    EXPECT_FALSE(fs::exists(Recovery));
    EXPECT_TRUE(fs::exists(Dir / "Backup" / "Recover_PX8Version_10-2-3_b.vp10"));

    // Asked explicitly, it deletes whatever recovery file is there.
    Manager = MakeManager();
    vaqtest::TLogCapture Log;
    Manager->DeleteRecoveryFile(Path("b.vp10"));
    EXPECT_FALSE(fs::exists(Dir / "Backup" / "Recover_PX8Version_10-2-3_b.vp10"));
    EXPECT_EQ(Log.With(u"Found deletable Recovery(").size(), 1u);
    EXPECT_EQ(Log.With(u") : Success(1)").size(), 1u);
    Manager->DeleteRecoveryFile(Path("b.vp10"));
    EXPECT_EQ(Log.With(u"No Recovery file file for project(").size(), 1u);
}

constexpr const char* kAutoKillDirVar = "VAQ_CHILD_AUTOKILL_DIR";

// The auto-saving process of the test below: this test program started again with the folder and the
// moment in its environment. Run on its own it has nothing to do.
TEST_F(BackupTest, KilledAutoSaveChild) {
    const char* Target = std::getenv(kAutoKillDirVar);
    const char* At = std::getenv(kKillAtVar);
    if (Target == nullptr || At == nullptr)
        GTEST_SKIP() << "the auto-saving process of AnAutoSaveKilledAtAnyMomentLeavesAWholeRecoveryFile";
    WorkIn(Target);
    ASSERT_TRUE(Open("a.vp10"));
    Relabel(u"v2");
    Manager->MarkModified();
    Kill = TKillPoint{std::atol(At), 0, false, {}};
    Manager->SetFileOps(KillingOps);
    EXPECT_TRUE(Manager->AutoSave(2));
}

TEST_F(BackupTest, AnAutoSaveKilledAtAnyMomentLeavesAWholeRecoveryFile) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(300));
    ASSERT_TRUE(Save("a.vp10", false, true));
    const fs::path Recovery = Dir / "Backup" / "Recover_PX8Version_10-2-3_a.vp10";
    fs::create_directories(Recovery.parent_path());
    // The recovery file that an earlier run left, then the operations of one auto-save over it and what
    // it writes, seen in this process.
    const std::string Earlier = MakeProjectBytes(u"VP10", ManagerVersion(), u"earlier");
    WriteBytes(Recovery, Earlier);
    ASSERT_TRUE(Open("a.vp10"));
    Relabel(u"v2");
    Manager->MarkModified();
    Kill = TKillPoint{};
    Manager->SetFileOps(KillingOps);
    ASSERT_TRUE(Manager->AutoSave(2));
    Manager->SetFileOps({&FaultyWrite, &FaultySync, &FaultyRename});
    const std::string Written = ReadBytes(Recovery);
    ASSERT_NE(Written, Earlier);
    const std::string Kinds = Kill.Kinds;
    ASSERT_GE(Kinds.size(), 10u);
    std::vector<long> Moments;
    for (size_t I = 0; I < Kinds.size(); ++I)
        if (Kinds[I] != 'w' || I == 0 || I == Kinds.find_last_of('w'))
            Moments.push_back(static_cast<long>(I + 1));
    for (const long At : Moments) {
        SCOPED_TRACE("killed before operation " + std::to_string(At) + " (" + Kinds[At - 1] + ") of " + Kinds);
        WriteBytes(Recovery, Earlier);
        const int Status =
            WaitFor(SpawnSelf("KilledAutoSaveChild", {std::string(kAutoKillDirVar) + "=" + Dir.string(),
                                                      std::string(kKillAtVar) + "=" + std::to_string(At)}));
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << Status;
        // Always a whole recovery file under its name: the earlier one or the new one.
        const std::string Now = ReadBytes(Recovery);
        EXPECT_TRUE(Now == Earlier || Now == Written) << Now.size();
    }
}

// A project file's bytes with the write time in its header (the trailer is not renewed: only the
// header is read here).
std::string ProjectWrittenAt(uint32_t Time, const char16_t* Label = u"Desk") {
    std::string Bytes = MakeProjectBytes(u"VP10", ManagerVersion(), Label);
    for (int I = 0; I < 4; ++I)
        Bytes[8 + I] = static_cast<char>(Time >> (24 - 8 * I));
    return Bytes;
}

TEST_F(BackupTest, TheRecoveryFileOfferedIsTheOneWrittenLastAfterTheProjectFile) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    ASSERT_TRUE(Save("a.vp10", false, true));
    const fs::path Backup = Dir / "Backup";
    const uint32_t T = FixedWriteTime;
    const std::string R = "Recover_PX8Version_10-2-3_a.vp10";
    enum TKind { Project, NoProject, Link, Fifo };
    struct TEntry {
        std::string Name;
        uint32_t Time;
        TKind Kind = Project;
    };
    const struct {
        const char* What;
        std::vector<TEntry> Entries;
        std::string Offered;
    } Cases[] = {
        {"none", {}, ""},
        {"as old as the file", {{R, T}}, ""},
        {"older", {{R, T - 1}}, ""},
        {"newer", {{R, T + 1}}, R},
        {"another program version's, newer still",
         {{R, T + 1}, {"Recover_PX8Version_9-1-100_a.vp10", T + 5}},
         "Recover_PX8Version_9-1-100_a.vp10"},
        {"set aside by an earlier version", {{R, T + 1}, {R + ".20261201T101010Z", T + 2}}, R + ".20261201T101010Z"},
        {"set aside twice in one second", {{R + ".20261201T101010Z-1", T + 2}}, R + ".20261201T101010Z-1"},
        {"equal times: the one not set aside", {{R + ".20261201T101010Z", T + 2}, {R, T + 2}}, R},
        {"other projects' and other names",
         {{"Recover_PX8Version_10-2-3_b.vp10", T + 1},
          {R + "x", T + 1},
          {R + ".bak", T + 1},
          {R + ".20261201T101010", T + 1},
          {"Recover_PX8Version_10-2_a.vp10", T + 1},
          {R + ".~99999-0.tmp", T + 1}},
         ""},
        {"no project file", {{R, T + 1, NoProject}}, ""},
        {"a link", {{R, T + 1, Link}}, ""},
        {"a FIFO", {{R, T + 1, Fifo}}, ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        fs::remove_all(Backup);
        fs::create_directories(Backup);
        for (const TEntry& Entry : Case.Entries) {
            const fs::path Place = Backup / Entry.Name;
            switch (Entry.Kind) {
            case Project:
                WriteBytes(Place, ProjectWrittenAt(Entry.Time));
                break;
            case NoProject:
                WriteBytes(Place, std::string(64, 'x'));
                break;
            case Link:
                WriteBytes(Dir / "elsewhere.vp10", ProjectWrittenAt(Entry.Time));
                fs::create_symlink(Dir / "elsewhere.vp10", Place);
                break;
            case Fifo:
                ASSERT_EQ(::mkfifo(Place.c_str(), 0600), 0);
                break;
            }
        }
        const UnicodeString Expected =
            Case.Offered.empty() ? UnicodeString() : UnicodeString::FromUtf8((Backup / Case.Offered).string());
        EXPECT_EQ(Manager->FindNewerRecoveryFile(Path("a.vp10")), Expected);
    }

    // A project the user keeps behind a link is compared by the file the link names.
    fs::remove_all(Backup);
    fs::create_directories(Backup);
    WriteBytes(Backup / "Recover_PX8Version_10-2-3_link.vp10", ProjectWrittenAt(T - 1));
    fs::create_symlink(Dir / "a.vp10", Dir / "link.vp10");
    EXPECT_EQ(Manager->FindNewerRecoveryFile(Path("link.vp10")), u"");

    // A project file named relative to the working folder is looked up in its own folder; one whose
    // header cannot be read is older than any recovery file.
    fs::remove_all(Backup);
    fs::create_directories(Backup);
    WriteBytes(Backup / R, ProjectWrittenAt(T + 1));
    const fs::path Previous = fs::current_path();
    fs::current_path(Dir);
    const UnicodeString Relative = Manager->FindNewerRecoveryFile(u"a.vp10");
    WriteBytes(Backup / R, ProjectWrittenAt(T - 1));
    const std::string Kept = ReadBytes(Dir / "a.vp10");
    WriteBytes(Dir / "a.vp10", "damaged");
    const UnicodeString Damaged = Manager->FindNewerRecoveryFile(u"a.vp10");
    WriteBytes(Dir / "a.vp10", Kept);

    // A project opened under a relative name keeps its folder: its recovery file goes beside it.
    const bool Opened = Manager->BeginOpenProject(u"a.vp10", nullptr);
    if (Opened)
        Manager->FinishOpenProject(0);
    fs::current_path(Previous);
    EXPECT_EQ(Relative, UnicodeString::FromUtf8((Backup / R).string()));
    EXPECT_EQ(Damaged, UnicodeString::FromUtf8((Backup / R).string()));
    ASSERT_TRUE(Opened);
    EXPECT_EQ(Manager->GetProjectFileName(), Path("a.vp10"));
    Manager->SetWriteTimeSource([T] { return T + 10; });
    Manager->MarkModified();
    ASSERT_TRUE(Manager->AutoSave(2));
    EXPECT_EQ(Manager->FindNewerRecoveryFile(Path("a.vp10")), UnicodeString::FromUtf8((Backup / R).string()));
}

TEST_F(BackupTest, TheRecoveryFileOfANeverSavedProjectIsFoundByTheNextRun) {
    const fs::path State = Dir / "state";
    EXPECT_EQ(Manager->FindUnsavedProjectRecovery(), u"");
    Relabel(u"Studio");
    Manager->MarkModified();
    ASSERT_TRUE(Manager->AutoSave(2));
    const fs::path Written = State / "Recover_PX8Version_10-2-3_Studio.vp9";
    ASSERT_TRUE(fs::exists(Written));
    // This run's own is no earlier run's.
    EXPECT_EQ(Manager->FindUnsavedProjectRecovery(), u"");
    // A run that starts while it is there (this one has not ended cleanly) finds it; of several the one
    // written last; no project file and passing files of a save are passed over.
    auto Next = MakeManager();
    EXPECT_EQ(Next->FindUnsavedProjectRecovery(), UnicodeString::FromUtf8(Written.string()));
    const fs::path Later = State / "Recover_PX8Version_10-2-3_Later.vp9";
    WriteBytes(Later, ProjectWrittenAt(FixedWriteTime + 1));
    WriteBytes(State / "Recover_PX8Version_10-2-3_Later.vp9.~99999-0.tmp", ProjectWrittenAt(FixedWriteTime + 9));
    WriteBytes(State / "Recover_PX8Version_10-2-3_Junk.vp9", std::string(64, 'x'));
    WriteBytes(State / "notes.vp9", ProjectWrittenAt(FixedWriteTime + 9));
    EXPECT_EQ(Next->FindUnsavedProjectRecovery(), UnicodeString::FromUtf8(Later.string()));
}

TEST_F(BackupTest, LabelsBecomeSafeFileNamesAndUnnamedRecoveryGoesToTheStateFolder) {
    EXPECT_EQ(SafeProjectFileName(u"../x"), u"_x");
    EXPECT_EQ(SafeProjectFileName(u"..."), u"Project");
    EXPECT_EQ(SafeProjectFileName(u""), u"Project");
    EXPECT_EQ(SafeProjectFileName(UnicodeString(std::u16string(u"a\0b\nc", 5))), u"a_b_c");
    EXPECT_EQ(SafeProjectFileName(u"Studio Ω"), u"Studio Ω");

    const fs::path Work = Dir / "work";
    fs::create_directories(Work);
    const fs::path Previous = fs::current_path();
    fs::current_path(Work);
    Relabel(u"../escape");
    const bool Saved = Manager->SaveProject(u"", false, false, false, nullptr);
    fs::current_path(Previous);
    ASSERT_TRUE(Saved);
    EXPECT_TRUE(fs::exists(Work / "_escape.vp9"));
    EXPECT_FALSE(fs::exists(Dir / "escape.vp9"));

    // A new project's recovery file lives in the user's state folder.
    const char* OldState = std::getenv("XDG_STATE_HOME");
    const std::string Kept = OldState != nullptr ? OldState : "";
    ::setenv("XDG_STATE_HOME", (Dir / "xdg").c_str(), 1);
    auto Fresh = MakeManager();
    Fresh->SetRecoveryFolder(u"");
    Fresh->NewProject(0);
    Fresh->MarkModified();
    EXPECT_TRUE(Fresh->AutoSave(2));
    EXPECT_TRUE(fs::exists(Dir / "xdg" / "vaq" / "recovery" / "Recover_PX8Version_10-2-3_Project.vp9"));
    Fresh.reset();
    EXPECT_FALSE(fs::exists(Dir / "xdg" / "vaq" / "recovery" / "Recover_PX8Version_10-2-3_Project.vp9"));
    if (OldState != nullptr)
        ::setenv("XDG_STATE_HOME", Kept.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

TEST_F(BackupTest, ArchiveWritesContentForItsSaveOnlyWhateverHappens) {
    bool WithContent = false;
    Hooks.PrepareSave = [&] { WithContent = Manager->GetActiveProject()->GetFilesWithContent(); };
    ASSERT_TRUE(Manager->Archive(Path("archive.vp10"), nullptr));
    EXPECT_TRUE(WithContent);
    EXPECT_FALSE(Manager->GetActiveProject()->GetFilesWithContent());
    EXPECT_EQ(Manager->GetProjectFileName(), Path("archive.vp10"));

    Hooks.PrepareSave = [] { throw 42; };
    EXPECT_ANY_THROW(Manager->Archive(Path("archive2.vp10"), nullptr));
    EXPECT_FALSE(Manager->GetActiveProject()->GetFilesWithContent());
    EXPECT_FALSE(fs::exists(Dir / "archive2.vp10"));
}

// ---- sub-projects

class SubProjectTest : public ManagerTest {};

TEST_F(SubProjectTest, IdsFillTheFirstGapAbove255) {
    EXPECT_EQ(Manager->NextSubProjectID(), 255u);
    IPXManagedProject* A = Manager->CreateSubProject();
    // Without a gap the next id is the highest plus 2.
    IPXManagedProject* B = Manager->CreateSubProject();
    EXPECT_EQ(A->AsBO()->GetID(), 255u);
    EXPECT_EQ(B->AsBO()->GetID(), 257u);
    EXPECT_EQ(Manager->NextSubProjectID(), 256u);
    IPXManagedProject* C = Manager->CreateSubProject();
    EXPECT_EQ(C->AsBO()->GetID(), 256u);
    Manager->DiscardOpenSubProject(B);
    EXPECT_EQ(B, nullptr);
    EXPECT_EQ(Manager->NextSubProjectID(), 258u);

    // A project the manager does not hold, even with an id it holds, stays as it is.
    TTestRoot Foreign(255, &Hooks);
    IPXManagedProject* Ref = &Foreign;
    Manager->DiscardOpenSubProject(Ref);
    EXPECT_EQ(Ref, &Foreign);
    EXPECT_EQ(Manager->SubProjectCount(), 2u);
}

TEST_F(SubProjectTest, StreamsOpenByKindAndResult) {
    vaqtest::TLogCapture Log;
    Platform::TMemoryStream Stream;
    const auto Load = [&](const std::string& Bytes) {
        Stream.Clear();
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Stream.SetPosition(0);
        return &Stream;
    };
    EXPECT_EQ(Manager->OpenSubProject(nullptr, nullptr), nullptr);
    EXPECT_EQ(Manager->OpenSubProject(Load(MakeProjectBytes(u"VP10", ManagerVersion())), nullptr), nullptr);
    EXPECT_EQ(Log.With(u"The TYPE(VP10) is not supported!").size(), 1u);

    // A stream the reader finds short of values opens with the note about older files.
    Hooks.ReadExtra = true;
    IPXManagedProject* Sub = Manager->OpenSubProject(Load(MakeProjectBytes(u"VP9", ManagerVersion())), nullptr);
    Hooks.ReadExtra = false;
    ASSERT_NE(Sub, nullptr);
    EXPECT_EQ(Sub->AsBO()->GetID(), 255u);
    EXPECT_EQ(Sub->GetLabel(), u"Desk");
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020002});

    // A failed read is reported and discarded.
    Shown.clear();
    EXPECT_EQ(Manager->OpenSubProject(Load(MakeProjectBytes(u"VP9", ManagerVersion(0x08000000))), nullptr), nullptr);
    EXPECT_EQ(ShownIDs(), (std::vector<uint32_t>{0xa1020001, 0xa1020005}));
    EXPECT_EQ(Log.With(u"Failed to load project from stream, type(VP9) IOError:").size(), 1u);
    EXPECT_EQ(Manager->SubProjectCount(), 1u);

    // A damaged checksum discards the sub-project without a word; an exception is caught.
    Shown.clear();
    std::string Bad = MakeProjectBytes(u"VP9", ManagerVersion());
    Bad[36] ^= 1;
    EXPECT_EQ(Manager->OpenSubProject(Load(Bad), nullptr), nullptr);
    EXPECT_TRUE(Shown.empty());
    Hooks.ThrowOnRead = true;
    EXPECT_EQ(Manager->OpenSubProject(Load(MakeProjectBytes(u"VP9", ManagerVersion())), nullptr), nullptr);
    Hooks.ThrowOnRead = false;
    EXPECT_EQ(Manager->SubProjectCount(), 1u);
    EXPECT_FALSE(Manager->IsOpenInProgress());

    // An open in progress outside stays in progress.
    WriteBytes(Dir / "p.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    ASSERT_TRUE(Manager->BeginOpenProject(Path("p.vp10"), nullptr));
    EXPECT_NE(Manager->OpenSubProject(Load(MakeProjectBytes(u"VP9", ManagerVersion())), nullptr), nullptr);
    EXPECT_TRUE(Manager->IsOpenInProgress());
    Manager->FinishOpenProject(0);
    EXPECT_FALSE(Manager->IsOpenInProgress());
}

} // namespace

} // namespace projectbackuptests
