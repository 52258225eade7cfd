// Tests of the log engine: filtering, line layout, time stamps, output paths and the exports.
#include "LogTestSupport.h"

#include "Platform/Encoding.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VaqInfoFmtrShared.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace infoformattertests {

using namespace Vaqinfo_ns;
using vaqtest::TDebugCapture;
using vaqtest::TFakeClock;
using vaqtest::ThreadTag;

namespace {

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vaqlogXXXXXX").string();
    return mkdtemp(tmpl.data());
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct TEngineFixture : ::testing::Test {
    TDebugCapture capture;
    TFakeClock clock;
    TVAQInfoFormatter engine;

    void StartEngine(uint32_t filter, UnicodeString base = {}, std::string dir = {}) {
        TVAQInfoSettings s;
        s.filter = filter;
        s.clock = &clock;
        s.logFileBase = base;
        s.logDirectory = dir;
        engine.Start(s);
    }
};

} // namespace

struct TFilterCase {
    uint32_t filter;
    uint32_t code;
    bool passes;
};

TEST_F(TEngineFixture, FilterByCategoryAndLevel) {
    const TFilterCase cases[] = {
        {0x00000105, 0x100, true},      // general category, level 0
        {0x00000105, 0x2002, false},    // category 0x2000 is off
        {0x00000105, 0x106, false},     // level 6 above 5
        {0x00010003, 0x10003, true},    // thread category at level 3
        {0x00010002, 0x10003, false},   // level 2 drops a warning
        {0x00000000, 0x100, false},     // nothing passes before options set a filter
        {0x0001010F, 0x0000000F, false} // a code without any category never passes
    };
    for (const auto& c : cases) {
        StartEngine(c.filter);
        capture.Clear();
        engine.Print(c.code, u"line %d", 1);
        EXPECT_EQ(capture.Lines().size(), c.passes ? 1u : 0u) << std::hex << c.filter << " " << c.code;
        EXPECT_EQ(CodePasses(c.code, c.filter), c.passes);
    }
}

TEST_F(TEngineFixture, DebuggerLineLayout) {
    StartEngine(0x104);
    engine.Print(0x104, u"Ready");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0], u"2024-03-05 14:07:09.123456  " + ThreadTag() + u" INFO   Ready");
}

TEST_F(TEngineFixture, LogFileLineLayoutAndTags) {
    StartEngine(0x10F, u"trace", MakeTempDir());
    engine.Print(0x104, u"Ready");
    engine.Print(0x105, u"five");
    engine.Print(0x106, u"six");
    engine.Print(0x107, u"seven");
    const std::u16string t = ThreadTag();
    EXPECT_EQ(engine.PendingText(), u"2024-03-05 14:07:09.123456 " + t + u" INFO   Ready\n" +
                                        u"2024-03-05 14:07:09.123456 " + t + u" DEBUG  five\n" +
                                        u"2024-03-05 14:07:09.123456 " + t + u" DEBUG  six\n" +
                                        u"2024-03-05 14:07:09.123456 " + t + u" DEBUG  seven\n");
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_STREQ(reinterpret_cast<const char*>(Platform::Utf16ToUtf8(LevelTag(9)).c_str()), "CRIT  ");
}

TEST_F(TEngineFixture, LongBodyIsCutAndPrefixedBodyKeptAsItIs) {
    StartEngine(0x104);
    engine.Print(0x104, u"%s", std::u16string(5000, u'a'));
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::u16string line = capture.Lines()[0];
    EXPECT_EQ(line.size() - (line.find(u"INFO   ") + 7), 4095u);

    capture.Clear();
    engine.Output(0x104, u"<beef> STACK > already prefixed");
    EXPECT_EQ(capture.Lines().at(0), u"2024-03-05 14:07:09.123456  <beef> STACK > already prefixed");
}

TEST_F(TEngineFixture, StampDateAndFractionComeFromOneReading) {
    clock.wall = 1709647629999990; // 14:07:09.999990
    StartEngine(0x104);
    // 20 microseconds later by the counter the stamp is in the next second, whatever the wall
    // clock reads when the line is formatted.
    const int64_t counter = clock.counter + 20;
    clock.wall -= 5000000;
    EXPECT_EQ(engine.FormatTimeStamp(counter, true), u"2024-03-05 14:07:10.000010");
    EXPECT_EQ(engine.FormatTimeStamp(counter, false), u"2024-03-05 14:07:10.000");
}

// A clock handed to one run is not read after Stop: the caller may destroy it then.
TEST_F(TEngineFixture, StopPutsTheSystemClockBack) {
    StartEngine(0x104);
    ASSERT_EQ(engine.FormatTimeStamp(0, false).substr(0, 10), u"2024-03-05");
    engine.Stop();
    EXPECT_NE(engine.FormatTimeStamp(0, false).substr(0, 10), u"2024-03-05");
}

TEST_F(TEngineFixture, TimeChangeRecalibrates) {
    StartEngine(0x104);
    clock.wall = 1709650000000000 + 250; // the user sets the clock: 14:46:40.000250
    EXPECT_EQ(engine.FormatTimeStamp(0, true).substr(11), u"14:07:09.123456");
    engine.WndProc(VAQ_WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(engine.FormatTimeStamp(0, true).substr(11), u"14:46:40.000250");

    char16_t buffer[64];
    const intptr_t n = engine.WndProc(VAQ_WM_GETTEXT, 64, reinterpret_cast<intptr_t>(buffer));
    EXPECT_EQ(std::u16string(buffer).rfind(u"TVAQInfoFormatter(0x", 0), 0u);
    EXPECT_EQ(static_cast<size_t>(n), std::u16string(buffer).size());
    EXPECT_EQ(engine.WndProc(VAQ_WM_GETTEXT, 5, reinterpret_cast<intptr_t>(buffer)), 5);
    EXPECT_EQ(std::u16string(buffer), u"TVAQ");
}

TEST_F(TEngineFixture, ConcurrentLinesStayWhole) {
    StartEngine(0x104, u"conc", MakeTempDir());
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                engine.Print(0x104, u"thread %d line %d end", t, i);
        });
    for (auto& th : threads)
        th.join();
    const UnicodeString text = engine.PendingText();
    size_t count = 0, start = 0;
    for (size_t nl; (nl = text.find(u'\n', start)) != std::u16string::npos; start = nl + 1, ++count) {
        const std::u16string line = text.substr(start, nl - start);
        ASSERT_EQ(line.find(u"2024-03-05 14:07:09.123456 <"), 0u) << Platform::Utf16ToUtf8(line);
        ASSERT_NE(line.find(u" INFO   thread "), std::u16string::npos);
        ASSERT_EQ(line.substr(line.size() - 4), u" end");
    }
    EXPECT_EQ(count, size_t(kThreads * kLines));
}

TEST_F(TEngineFixture, StopWritesLogFileWithByteOrderMark) {
    const std::string dir = MakeTempDir();
    StartEngine(0x104, u"trace", dir);
    engine.Print(0x104, u"Grüße");
    const std::string path = engine.FindLogFilePath();
    EXPECT_NE(path.find("/trace-2024-03-05-0000-"), std::string::npos);
    engine.Stop();
    const std::string content = ReadFile(path);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(content.find("INFO   Gr\xC3\xBC\xC3\x9F"
                           "e\n"),
              std::string::npos);
    EXPECT_EQ(engine.GetMessageFilter(), 0u);
}

TEST_F(TEngineFixture, FullLogFileMovesToNextNumber) {
    const std::string dir = MakeTempDir();
    StartEngine(0x104, u"big", dir);
    const std::string first = engine.FindLogFilePath();
    ASSERT_EQ(truncate(first.c_str(), 0), -1); // not there yet
    { std::ofstream(first).put('x'); }
    ASSERT_EQ(truncate(first.c_str(), 52428800 + 1), 0); // sparse, one byte over 50 MiB
    engine.Print(0x104, u"next");
    engine.Flush();
    EXPECT_EQ(engine.RunningNumber(), 1);
    EXPECT_NE(ReadFile(engine.FindLogFilePath()).find("next"), std::string::npos);
}

TEST_F(TEngineFixture, ErrorTextOfUnknownNumber) {
    StartEngine(0x104);
    EXPECT_EQ(engine.GetWin32ErrorText(0x7FFF0001u), u"Win32 ErrMsg Format Failed. Orig. ErrCode: 0x7FFF0001");
    EXPECT_FALSE(engine.GetWin32ErrorText(2).empty());
    capture.Clear();
    engine.PrintWin32Error(0x102, u"open", 2);
    ASSERT_EQ(capture.Lines().size(), 2u); // the error text itself, then the line
    EXPECT_NE(capture.Lines()[1].find(u"ERROR  open : Error(0x00000002): "), std::u16string::npos);
}

// The process engine and its exports, as a loaded module reaches them.
struct TProcessEngineFixture : ::testing::Test {
    TDebugCapture capture;
    TFakeClock clock;

    void SetUp() override {
        TVAQInfoSettings s;
        s.filter = 0x10104;
        s.clock = &clock;
        InfoFormatter().Start(s);
    }
    void TearDown() override { InfoFormatter().Stop(); }
};

TEST_F(TProcessEngineFixture, ExportsForwardIntoTheProcessLog) {
    EXPECT_TRUE(InfoFormatterActive());
    EXPECT_EQ(VIFF_GetMsgFilter(), 0x10104u);
    VIFF_Log(u"SRC", 0x2004, u"filtered away");
    EXPECT_TRUE(capture.Lines().empty());
    VIFF_Log(u"SRC", 0x104, u"hello");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find(u"INFO   SRC hello"), std::u16string::npos);
}

TEST_F(TProcessEngineFixture, LoadedModuleLogsThroughTheHost) {
    void* module = dlopen(VAQ_TEST_LOGMODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto available = reinterpret_cast<bool (*)()>(dlsym(module, "LogModuleHostAvailable"));
    auto filter = reinterpret_cast<uint32_t (*)()>(dlsym(module, "LogModuleHostFilter"));
    auto write = reinterpret_cast<void (*)(uint32_t, const char16_t*)>(dlsym(module, "LogModuleWrite"));
    ASSERT_TRUE(available && filter && write);
    EXPECT_TRUE(available());
    EXPECT_EQ(filter(), 0x10104u);
    write(0x10003, u"from the module");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find(u"WARN   LogModule from the module"), std::u16string::npos);
    dlclose(module);
}

TEST_F(TProcessEngineFixture, ForwardingEngineHandsLinesToTheHost) {
    TVAQInfoFormatter inModule;
    TVAQInfoSettings s;
    s.forwardToHost = true;
    s.filter = GetHostMsgFilter();
    inModule.Start(s);
    inModule.Print(0x10004, u"value %d", 7);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find(u"INFO   IFF value 7"), std::u16string::npos);
}

TEST(LogSinkClient, LevelNamesOfTheForwarder) {
    const std::pair<uint32_t, std::u16string> cases[] = {
        {0x100, u"COMMON"}, {0x102, u"ERROR"}, {0x106, u"DEBUGHEAVY"}, {0x107, u"DEBUGHEAVY"}, {0x10F, u"DEBUGHEAVY"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(std::u16string(GetLevelTag(code)), name);
}

// What SendEnterKey writes when standard output is the given descriptor; the bytes are read from
// the other end of it.
std::string EnterKeyOutput(int writeEnd, int readEnd) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(writeEnd, STDOUT_FILENO);
    SendEnterKey();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(writeEnd);
    std::string got;
    pollfd ready{readEnd, POLLIN, 0};
    char buffer[16];
    // A terminal's bytes arrive without an end of file: wait briefly for the first one only.
    while (poll(&ready, 1, got.empty() ? 200 : 0) == 1 && (ready.revents & POLLIN) != 0) {
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
    }
    close(readEnd);
    return got;
}

TEST(InfoConsole, SendEnterKeyEndsTerminalOutputWithALineBreakAndWritesNothingElsewhere) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(EnterKeyOutput(pipeEnds[1], pipeEnds[0]), "");

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    EXPECT_EQ(EnterKeyOutput(terminal, master), "\n");
}

} // namespace infoformattertests
