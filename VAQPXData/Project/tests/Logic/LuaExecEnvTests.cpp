// Tests of the script environment: runs against the deadline, the sandbox's limits and the table walkers.
#include "VAQPXData/Logic/LuaExecEnv.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace luaexecenvtests {

using namespace Pxd_ns;

// Counts the hooks that ran; throws from the one it is told to.
class TCountingEnv : public TLUAExecEnv {
public:
    using TLUAExecEnv::TLUAExecEnv;
    int BeforeRuns = 0;
    int AfterRuns = 0;
    bool ThrowBeforeRun = false;

protected:
    void BeforeRun(lua_State*) override {
        ++BeforeRuns;
        if (ThrowBeforeRun)
            throw std::runtime_error("hook failed");
    }
    void AfterRun(lua_State*) override { ++AfterRuns; }
};

// Runs the script with a long deadline and expects it to end cleanly.
void ExpectRunsClean(const std::string& Script) {
    TLUAExecEnv Env(Script);
    EXPECT_EQ(Env.Execute(60000), lesOK) << Script;
    EXPECT_EQ(Env.GetRuntimeError(), "") << Script;
}

class LuaExecEnvTest : public ::testing::Test {
protected:
    void TearDown() override { TLUAExecEnv::SetGraceMs(TLUAExecEnv::DefaultGraceMs); }
    vaqtest::TWatchdog Watchdog;
};

TEST_F(LuaExecEnvTest, RunEndsWhenTheChunkEnds) {
    TCountingEnv Env("x = 1");
    EXPECT_EQ(Env.Execute(60000), lesOK);
    EXPECT_EQ(Env.GetStatusText(), "OK");
    EXPECT_EQ(Env.AfterRuns, 1);
}

TEST_F(LuaExecEnvTest, EndlessLoopsEndAtTheDeadline) {
    const char* Loops[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "while true do pcall(coroutine.wrap(function() while true do end end)) end",
        "local function f() return f() end\nwhile true do xpcall(f, function() while true do end end) end",
    };
    for (const char* Script : Loops) {
        TCountingEnv Env(Script);
        EXPECT_EQ(Env.Execute(50), lesTimeout) << Script;
        EXPECT_EQ(Env.AfterRuns, 1) << Script;
    }
    TLUAExecEnv Env("while true do end");
    Env.Execute(50);
    EXPECT_EQ(Env.GetStatusText(), "Script may be stuck in a loop. Please check your code around line 1");
}

TEST_F(LuaExecEnvTest, LoadFailuresAndExceptionsEndTheWaitAtOnce) {
    // A wait that went on to the deadline would take a minute and trip the watchdog's limit.
    TCountingEnv Syntax("x = = 1");
    EXPECT_EQ(Syntax.Execute(60000), lesNotLoaded);
    EXPECT_EQ(Syntax.GetStatusText(), "script:1: unexpected symbol near '='");
    EXPECT_EQ(Syntax.BeforeRuns + Syntax.AfterRuns, 0);

    TCountingEnv Binary(std::string("\x1bLua\x53", 5));
    EXPECT_EQ(Binary.Execute(60000), lesNotLoaded);
    EXPECT_NE(Binary.GetStatusText().find("binary chunk"), std::string::npos);

    TCountingEnv Throwing("x = 1");
    Throwing.ThrowBeforeRun = true;
    EXPECT_EQ(Throwing.Execute(60000), lesException);
    EXPECT_EQ(Throwing.GetStatusText(), "An exception ocurred while handling the script");
    EXPECT_EQ(Throwing.AfterRuns, 0);
}

TEST_F(LuaExecEnvTest, RuntimeErrorIsStillOKAndLogged) {
    vaqtest::TLogCapture Log(0x2005);
    TCountingEnv Env("error('x')");
    EXPECT_EQ(Env.Execute(60000), lesOK);
    EXPECT_EQ(Env.AfterRuns, 1);
    EXPECT_EQ(Env.GetRuntimeError(), "script:1: x");
    EXPECT_EQ(Log.With(u"Script error: script:1: x").size(), 1u);
}

TEST_F(LuaExecEnvTest, StatusTexts) {
    EXPECT_EQ(TLUAExecEnv::StatusText(lesNoThread, "e"), "Could not create script exec thread");
    EXPECT_EQ(TLUAExecEnv::StatusText(lesException, "e"), "An exception ocurred while handling the script");
    EXPECT_EQ(TLUAExecEnv::StatusText(7, "e"), "unknown");
    EXPECT_EQ(TLUAExecEnv::StatusText(lesTimeout, "e"), "e");
}

// A C function that blocks until the test opens the latch: the hook cannot end it.
struct TLatch {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Open = false;
    bool Entered = false;
};
TLatch* BlockingLatch = nullptr;

int BlockInC(lua_State*) {
    std::unique_lock<std::mutex> Guard(BlockingLatch->Lock);
    BlockingLatch->Entered = true;
    BlockingLatch->Opened.wait(Guard, [] { return BlockingLatch->Open; });
    return 0;
}

class TBlockingEnv : public TLUAExecEnv {
public:
    using TLUAExecEnv::TLUAExecEnv;

protected:
    void BeforeRun(lua_State* L) override { lua_register(L, "block", BlockInC); }
};

TEST_F(LuaExecEnvTest, WorkerBlockedInCIsLeftAfterTheGrace) {
    vaqtest::TLogCapture Log(0x2005);
    TLatch Latch;
    BlockingLatch = &Latch;
    TLUAExecEnv::SetGraceMs(20);
    {
        TBlockingEnv Env("block()");
        // The deadline leaves the worker ample time to start its state and enter the C function, also on a
        // loaded machine; the grace after it is what is tested.
        EXPECT_EQ(Env.Execute(300), lesTimeout);
        EXPECT_EQ(Log.With(u"its worker is left running").size(), 1u);
        EXPECT_FALSE(Env.GetStatusText().empty());
        {
            std::lock_guard<std::mutex> Guard(Latch.Lock);
            EXPECT_TRUE(Latch.Entered);
            Latch.Open = true;
        }
        Latch.Opened.notify_all();
        EXPECT_TRUE(Env.WaitForWorkerEnd(60000));
    }
    BlockingLatch = nullptr;
}

TEST_F(LuaExecEnvTest, SandboxOffersOnlyItsLibraries) {
    ExpectRunsClean("assert(io == nil and package == nil and require == nil and debug == nil)\n"
                    "assert(dofile == nil and loadfile == nil)\n"
                    "local n = 0 for k, v in pairs(os) do n = n + 1 end\n"
                    "assert(n == 4 and os.clock and os.date and os.difftime and os.time)\n"
                    "assert(os.date('%Y'):match('^%d%d%d%d$'))\n"
                    "assert(string and table and math and utf8 and coroutine)\n"
                    "local f, e = load(string.dump(function() end)) assert(f == nil and e)\n"
                    "assert(load('return 2')() == 2)\n"
                    "local t = {} assert(setmetatable(t, {__index = t}) == t)\n"
                    "assert(not pcall(setmetatable, {}, {__gc = function() end}))\n"
                    "assert(select(2, xpcall(error, function(m) return 'h:' .. m end, 'e')) == 'h:e')\n"
                    "assert(string.rep('', math.maxinteger) == '' and ('ab'):rep(2, ',') == 'ab,ab')\n");
    TLUAExecEnv Env("os.execute('true')");
    EXPECT_EQ(Env.Execute(60000), lesOK);
    EXPECT_NE(Env.GetRuntimeError().find("attempt to call a nil value"), std::string::npos);
}

TEST_F(LuaExecEnvTest, MemoryIsCapped) {
    for (const char* Script : {"local t = {} for i = 1, 1e9 do t[i] = i end", "local s = string.rep('x', 1 << 30)"}) {
        TLUAExecEnv Env(Script);
        EXPECT_EQ(Env.Execute(60000), lesOK) << Script;
        EXPECT_NE(Env.GetRuntimeError().find("not enough memory"), std::string::npos) << Script;
        EXPECT_LE(Env.GetPeakMemory(), TLUAExecEnv::MemoryCap) << Script;
        EXPECT_GT(Env.GetPeakMemory(), 0u) << Script;
    }
}

TEST_F(LuaExecEnvTest, PrintIsLoggedOnceAfterTheRun) {
    vaqtest::TLogCapture Log(0x2005);
    TLUAExecEnv Env("print('a') print(1, nil)");
    EXPECT_EQ(Env.Execute(60000), lesOK);
    EXPECT_EQ(Env.GetPrintText(), "a\n1\tnil\n");
    EXPECT_EQ(Log.With(u"Script output:").size(), 1u);

    TLUAExecEnv Flood("for i = 1, 10000 do print('0123456789') end");
    EXPECT_EQ(Flood.Execute(60000), lesOK);
    EXPECT_EQ(Flood.GetPrintText().size(), TLUAExecEnv::PrintCap);
}

// ---- walkers on a state of the test's own

class LuaWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }
    void Run(const char* Script) { ASSERT_EQ(luaL_dostring(L, Script), LUA_OK) << lua_tostring(L, -1); }
    lua_State* L = nullptr;
};

class TRecorder : public TOnIterateItem {
public:
    using TOnIterateItem::TOnIterateItem;
    std::vector<int32_t> Indexes;
    bool Throw = false;
    void OnItem(int32_t Index) override {
        if (Throw)
            throw std::runtime_error("stop");
        lua_pushnil(FState); // left on the stack on purpose
        Indexes.push_back(Index);
    }
};

TEST_F(LuaWalkerTest, IterateTableCountsFromZero) {
    Run("t = {10, 20, 30}");
    lua_getglobal(L, "t");
    const int Top = lua_gettop(L);
    TRecorder Recorder(L);
    EXPECT_TRUE(IterateTable(L, Recorder));
    EXPECT_EQ(Recorder.Indexes, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(lua_gettop(L), Top);
    TRecorder Thrower(L);
    Thrower.Throw = true;
    EXPECT_FALSE(IterateTable(L, Thrower));
    EXPECT_EQ(lua_gettop(L), Top);
}

TEST_F(LuaWalkerTest, IterateGlobalTableNeedsATable) {
    Run("n = 5 t = {1} setmetatable(_G, {__index = function() error('no') end})");
    for (const char* Name : {"n", "missing"}) {
        TRecorder Recorder(L);
        EXPECT_FALSE(IterateGlobalTable(L, Name, Recorder)) << Name;
        EXPECT_TRUE(Recorder.Indexes.empty()) << Name;
    }
    TRecorder Recorder(L);
    EXPECT_TRUE(IterateGlobalTable(L, "t", Recorder));
    EXPECT_EQ(Recorder.Indexes.size(), 1u);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaWalkerTest, CollectFunctionsTakesStringKeysWithFunctions) {
    Run("function OnKey() end  other = 5  _G[1] = print  alias = OnKey");
    std::map<const void*, std::string> Map;
    EXPECT_TRUE(CollectFunctions(L, Map));
    lua_getglobal(L, "OnKey");
    const void* OnKey = lua_topointer(L, -1);
    lua_pop(L, 1);
    ASSERT_EQ(Map.count(OnKey), 1u);
    EXPECT_TRUE(Map[OnKey] == "OnKey" || Map[OnKey] == "alias");
    for (const auto& [Address, Name] : Map)
        EXPECT_NE(Name, "other");
    lua_getglobal(L, "print");
    EXPECT_EQ(Map[lua_topointer(L, -1)], "print");
    lua_pop(L, 1);
}

} // namespace luaexecenvtests
