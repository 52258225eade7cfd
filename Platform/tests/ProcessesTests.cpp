// Tests of the process functions: the process list, start, polite close, termination and waits.
#include "ChildProcessSupport.h"

#include "Platform/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace processestests {

using namespace Platform;
using vaqtest::SleepImagePath;
using vaqtest::TChildren;

namespace {

const TProcessEntry* Find(const std::vector<TProcessEntry>& list, uint32_t pid) {
    auto it = std::find_if(list.begin(), list.end(), [&](const TProcessEntry& e) { return e.processId == pid; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TEST(Processes, ListShowsOwnProcessAndChildWithPathOwnerAndModules) {
    TChildren children;
    const uint32_t child = children.Start();

    std::vector<TProcessEntry> list;
    ASSERT_EQ(EnumProcesses(list), 0);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.processId < b.processId; }));

    const TProcessEntry* self = Find(list, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->imagePath, GetCurrentImagePath());
    EXPECT_EQ(self->ownerUid, GetCurrentUserId());
    EXPECT_EQ(GetCurrentProcessId(), static_cast<uint32_t>(getpid()));

    const TProcessEntry* entry = Find(list, child);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->imagePath, SleepImagePath()); // resolved, not the /bin link it was started by
    EXPECT_FALSE(entry->imageDeleted);
    EXPECT_EQ(entry->ownerUid, GetCurrentUserId());

    std::vector<std::string> mapped;
    ASSERT_EQ(GetProcessMappedFiles(GetCurrentProcessId(), mapped), 0);
    EXPECT_NE(std::find(mapped.begin(), mapped.end(), GetCurrentImagePath()), mapped.end());
}

TEST(Processes, PoliteCloseEndsChildAndWaitDoesNotReap) {
    TChildren children;
    const uint32_t child = children.Start();
    TProcessHandle h;
    ASSERT_EQ(h.Open(child), 0);
    int error = -1;
    EXPECT_EQ(h.WaitFor(0, error), TProcessWait::Timeout);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(h.RequestClose(), 0);
    ASSERT_EQ(h.WaitFor(10000, error), TProcessWait::Ended);
    // Ended but not reaped: a second wait answers at once, and the image is no longer readable.
    EXPECT_EQ(h.WaitFor(0, error), TProcessWait::Ended);
    std::string path;
    EXPECT_NE(GetProcessImagePath(child, path), 0);
    const int status = children.Reap(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(Processes, ChildThatIgnoresCloseIsTerminated) {
    TChildren children;
    const uint32_t child = children.Start(true);
    TProcessHandle h;
    ASSERT_EQ(h.Open(child), 0);
    int error = 0;
    ASSERT_EQ(h.RequestClose(), 0);
    EXPECT_EQ(h.WaitFor(50, error), TProcessWait::Timeout);
    ASSERT_EQ(h.Terminate(), 0);
    ASSERT_EQ(h.WaitFor(10000, error), TProcessWait::Ended);
    const int status = children.Reap(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(Processes, StartAndOpenErrors) {
    uint32_t pid = 0;
    EXPECT_EQ(StartProcess({}, pid), EINVAL);
    EXPECT_EQ(StartProcess({"/nonexistent/program"}, pid), ENOENT);
    // The vector is never handed to a shell: a command line as argv[0] is no program.
    EXPECT_EQ(StartProcess({"/bin/sleep 30"}, pid), ENOENT);

    TProcessHandle h;
    EXPECT_EQ(h.Open(0), EINVAL);           // would address the own process group
    EXPECT_EQ(h.Open(0xFFFFFFFFu), EINVAL); // would address every process
    EXPECT_FALSE(h.IsOpen());
    int error = 0;
    EXPECT_EQ(h.WaitFor(0, error), TProcessWait::Failed);
    EXPECT_EQ(h.RequestClose(), EBADF);

    TChildren children;
    const uint32_t child = children.Start();
    {
        TProcessHandle k;
        ASSERT_EQ(k.Open(child), 0);
        ASSERT_EQ(k.Terminate(), 0);
    }
    children.Reap(child);
    EXPECT_EQ(h.Open(child), ESRCH);
}

TEST(Processes, EnvironmentAndElevation) {
    setenv("VAQ_PROC_TEST_EMPTY", "", 1);
    unsetenv("VAQ_PROC_TEST_UNSET");
    EXPECT_TRUE(EnvironmentVariableExists("VAQ_PROC_TEST_EMPTY"));
    EXPECT_FALSE(EnvironmentVariableExists("VAQ_PROC_TEST_UNSET"));
    EXPECT_FALSE(EnvironmentVariableExists(nullptr));
    EXPECT_FALSE(EnvironmentVariableExists(""));
    setenv("VAQ_PROC_TEST_A", "B=C", 1);
    EXPECT_FALSE(EnvironmentVariableExists("VAQ_PROC_TEST_A=B"));
    unsetenv("VAQ_PROC_TEST_EMPTY");
    unsetenv("VAQ_PROC_TEST_A");

    EXPECT_EQ(IsElevated(), geteuid() == 0);
}

} // namespace processestests
