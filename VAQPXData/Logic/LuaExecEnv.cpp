// TLUAExecEnv: the sandboxed state, its worker thread, the deadline hook, and the table walkers.
#include "VAQPXData/Logic/LuaExecEnv.h"

#include "Platform/Encoding.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace Pxd_ns {

namespace {

// Log codes of a run: the worker left running, a runtime error of the chunk, what print wrote.
constexpr uint32_t LuaRunErrorLog = 0x2002;
constexpr uint32_t LuaRunInfoLog = 0x2004;
constexpr uint32_t LuaRunDebugLog = 0x2005;
constexpr size_t StuckTextCap = 200;

std::atomic<uint32_t> LuaGraceMs{TLUAExecEnv::DefaultGraceMs};

const char* const TimeoutReason = "LUA interpreter timeout";
const char* const NoThreadText = "Could not create script exec thread";
const char* const ExceptionText = "An exception ocurred while handling the script";
const char* const LeftRunningText = "Script may be stuck in a library function; it was left running";

} // namespace

// What the worker and the caller share; the worker keeps it alive to its end, so a caller that
// stopped waiting for it leaves nothing behind that the worker still needs.
struct TLUARun {
    std::string Script;
    lua_State* State = nullptr;
    // The allocator's count; touched by the thread that runs the state only.
    size_t Used = 0;
    size_t Peak = 0;
    // Set by the caller at the deadline; read by the count hook.
    std::atomic<bool> Stop{false};

    std::mutex Lock;
    std::condition_variable Changed;
    // Guarded by Lock.
    bool Finished = false;  // the worker touches the environment no more
    bool Ended = false;     // the worker has closed the state and returns
    bool Abandoned = false; // the caller stopped waiting: no hook of the environment runs again
    bool InEnvHook = false; // a hook of the environment runs
    bool Done = false;      // the chunk ran to its end
    int32_t Status = lesOK; // the worker's: 1 not loaded, 4 an exception, else 0
    std::string ErrorText;  // load message, timeout text or exception text
    std::string RuntimeError;
    std::string PrintText;
    bool TimeoutNoted = false;

    ~TLUARun() {
        if (State != nullptr)
            lua_close(State);
    }

    static TLUARun* Of(lua_State* L) noexcept { return *static_cast<TLUARun**>(lua_getextraspace(L)); }
    static void* Allocate(void* User, void* Block, size_t OldSize, size_t NewSize) noexcept;
    static void CountHook(lua_State* L, lua_Debug* Info);
    static void Worker(std::shared_ptr<TLUARun> Run, TLUAExecEnv* Env);
    // Runs one hook of the environment unless the caller has abandoned the run; false then.
    template <class F>
    bool WithEnv(F&& Call);
};

struct TLUAExecEnvData {
    std::shared_ptr<TLUARun> Run;
    int32_t Status = lesOK;
    std::string ErrorText;
    std::string PrintText;
    std::string RuntimeError;
    size_t Peak = 0;
    bool Executed = false;
};

// ---- the state

void* TLUARun::Allocate(void* User, void* Block, size_t OldSize, size_t NewSize) noexcept {
    auto* Run = static_cast<TLUARun*>(User);
    const size_t Held = Block != nullptr ? OldSize : 0;
    if (NewSize == 0) {
        std::free(Block);
        Run->Used -= Held;
        return nullptr;
    }
    if (NewSize > Held && NewSize - Held > TLUAExecEnv::MemoryCap - Run->Used)
        return nullptr;
    void* Made = std::realloc(Block, NewSize);
    if (Made == nullptr)
        return nullptr;
    Run->Used = Run->Used - Held + NewSize;
    if (Run->Used > Run->Peak)
        Run->Peak = Run->Used;
    return Made;
}

namespace {

int LuaPanic(lua_State* L) {
    const char* Message = lua_tostring(L, -1);
    throw std::runtime_error(std::string("unprotected Lua error: ") + (Message != nullptr ? Message : "?"));
}

// print: the arguments through tostring, separated by tabs, one line per call, into the run's text.
int LuaPrint(lua_State* L) {
    TLUARun* Run = TLUARun::Of(L);
    const int Count = lua_gettop(L);
    std::string Line;
    for (int Index = 1; Index <= Count; ++Index) {
        size_t Length = 0;
        luaL_checkstack(L, 1, "print");
        const char* Text = luaL_tolstring(L, Index, &Length);
        if (Index > 1)
            Line += '\t';
        Line.append(Text, Length);
        lua_pop(L, 1);
    }
    Line += '\n';
    std::lock_guard<std::mutex> Guard(Run->Lock);
    const size_t Room = TLUAExecEnv::PrintCap - std::min(Run->PrintText.size(), TLUAExecEnv::PrintCap);
    Run->PrintText.append(Line, 0, std::min(Room, Line.size()));
    return 0;
}

// load: text chunks only, in the sandbox's globals whatever the call asks for.
int LuaLoad(lua_State* L) {
    size_t Length = 0;
    const char* Text = lua_tolstring(L, 1, &Length);
    if (Text == nullptr) {
        lua_pushnil(L);
        lua_pushliteral(L, "load: only text chunks are accepted");
        return 2;
    }
    const char* Name = luaL_optstring(L, 2, Text);
    if (luaL_loadbufferx(L, Text, Length, Name, "t") != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    // The chunk's environment is the registry's globals, as every load gives it.
    return 1;
}

// setmetatable without finalizers.
int LuaSetMetatable(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        const bool HasFinalizer = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (HasFinalizer)
            return luaL_error(L, "setmetatable: a __gc metamethod is not allowed here");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall with a message handler that is not called once the deadline has come: the timeout is raised
// from the hook, where hooks are off, so a handler of the script would run without them.
int LuaGuardedHandler(lua_State* L) {
    if (TLUARun::Of(L)->Stop.load(std::memory_order_relaxed))
        return 1;
    luaL_checkstack(L, 1, "xpcall");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int LuaCallContinued(lua_State* L, int, lua_KContext) {
    return lua_gettop(L);
}

int LuaXPCall(lua_State* L) {
    luaL_checktype(L, 2, LUA_TFUNCTION);
    luaL_checkstack(L, 2, "xpcall");
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, LuaGuardedHandler, 1);
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, LuaCallContinued);
    return lua_gettop(L);
}

// string.rep with an empty result made at once: the library's loop would copy nothing n times, in C,
// where the hook cannot stop it.
int LuaStringRep(lua_State* L) {
    size_t Length = 0;
    size_t SeparatorLength = 0;
    luaL_checklstring(L, 1, &Length);
    luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &SeparatorLength);
    if (Length == 0 && SeparatorLength == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

void OpenLibrary(lua_State* L, const char* Name, lua_CFunction Open) {
    luaL_requiref(L, Name, Open, 1);
    lua_pop(L, 1);
}

void SetGlobalNil(lua_State* L, const char* Name) {
    lua_pushnil(L);
    lua_setglobal(L, Name);
}

// Opens the sandbox's libraries; runs as a protected call.
int OpenSandbox(lua_State* L) {
    OpenLibrary(L, "_G", luaopen_base);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    OpenLibrary(L, LUA_UTF8LIBNAME, luaopen_utf8);
    OpenLibrary(L, LUA_COLIBNAME, luaopen_coroutine);
    // os: the clock readers only, from a full os table that is not kept.
    lua_pushcfunction(L, luaopen_os);
    lua_call(L, 0, 1);
    lua_createtable(L, 0, 4);
    for (const char* Name : {"clock", "date", "difftime", "time"}) {
        lua_getfield(L, -2, Name);
        lua_setfield(L, -2, Name);
    }
    lua_setglobal(L, "os");
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    for (const char* Name : {"dofile", "loadfile", "require", "io", "package", "debug"})
        SetGlobalNil(L, Name);
    lua_register(L, "print", LuaPrint);
    lua_register(L, "load", LuaLoad);
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, LuaSetMetatable, 1);
    lua_setglobal(L, "setmetatable");
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "rep");
    lua_pushcclosure(L, LuaStringRep, 1);
    lua_setfield(L, -2, "rep");
    lua_pop(L, 1);
    lua_getglobal(L, "xpcall");
    lua_pushcclosure(L, LuaXPCall, 1);
    lua_setglobal(L, "xpcall");
    return 0;
}

// Calls a hook of the environment inside a protected call: a Lua error is caught by the call, a
// std::exception is kept here (Lua would catch it as an unknown error).
struct TEnvCall {
    TLUAExecEnv* Env;
    void (*Call)(TLUAExecEnv*, lua_State*);
    std::string Exception;
    bool Threw = false;
};

int EnvCallTrampoline(lua_State* L) {
    auto* Call = static_cast<TEnvCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    bool Threw = false;
    try {
        Call->Call(Call->Env, L);
    } catch (const std::exception& Error) {
        Call->Exception = Error.what();
        Threw = true;
    }
    Call->Threw = Threw;
    return 0;
}

// Runs a C function as a protected call above what the stack holds, which it leaves as it was; the
// error message or empty.
std::string ProtectedCall(lua_State* L, lua_CFunction Function, void* Argument) {
    const int Top = lua_gettop(L);
    if (lua_checkstack(L, 2) == 0)
        return "stack overflow";
    lua_pushcfunction(L, Function);
    lua_pushlightuserdata(L, Argument);
    std::string Text;
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        const char* Message = lua_tostring(L, -1);
        Text = Message != nullptr ? Message : "(error object is no string)";
    }
    lua_settop(L, Top);
    return Text;
}

int OpenSandboxTrampoline(lua_State* L) {
    lua_settop(L, 0);
    return OpenSandbox(L);
}

} // namespace

template <class F>
bool TLUARun::WithEnv(F&& Call) {
    {
        std::lock_guard<std::mutex> Guard(Lock);
        if (Abandoned)
            return false;
        InEnvHook = true;
    }
    struct TLeave {
        TLUARun* Run;
        ~TLeave() {
            {
                std::lock_guard<std::mutex> Guard(Run->Lock);
                Run->InEnvHook = false;
            }
            Run->Changed.notify_all();
        }
    } Leave{this};
    Call();
    return true;
}

// At the deadline: notes where the script is once, then raises at every instruction, so a pcall of the
// script cannot go on running.
void TLUARun::CountHook(lua_State* L, lua_Debug* Info) {
    TLUARun* Run = Of(L);
    if (!Run->Stop.load(std::memory_order_relaxed))
        return;
    bool Note = false;
    {
        std::lock_guard<std::mutex> Guard(Run->Lock);
        Note = !Run->TimeoutNoted;
        Run->TimeoutNoted = true;
    }
    if (Note) {
        lua_getinfo(L, "Sl", Info);
        char Text[StuckTextCap + 1];
        std::snprintf(Text, sizeof(Text), "Script may be stuck in a loop. Please check your code around line %d",
                      Info->currentline);
        std::lock_guard<std::mutex> Guard(Run->Lock);
        Run->ErrorText = Text;
    }
    lua_sethook(L, &TLUARun::CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", TimeoutReason);
}

void TLUARun::Worker(std::shared_ptr<TLUARun> Run, TLUAExecEnv* Env) {
    // The worker makes, uses and closes the state: its memory comes from and goes back to one thread's
    // heap.
    lua_State* L = lua_newstate(&TLUARun::Allocate, Run.get());
    if (L != nullptr) {
        *static_cast<TLUARun**>(lua_getextraspace(L)) = Run.get();
        lua_atpanic(L, LuaPanic);
    }
    Run->State = L;
    int32_t Status = lesOK;
    std::string Error;
    std::string Runtime;
    bool Done = false;
    auto EnvHook = [&](void (*Hook)(TLUAExecEnv*, lua_State*)) {
        TEnvCall Call{Env, Hook, {}, false};
        bool Ran = Run->WithEnv([&] {
            std::string Message = ProtectedCall(L, EnvCallTrampoline, &Call);
            if (!Message.empty())
                throw std::runtime_error(Message);
        });
        if (Call.Threw)
            throw std::runtime_error(Call.Exception);
        return Ran;
    };
    try {
        if (L == nullptr)
            throw std::runtime_error("no Lua state");
        bool Going = EnvHook([](TLUAExecEnv* E, lua_State* S) { E->BeforeOpenLibs(S); });
        if (Going) {
            std::string Message = ProtectedCall(L, OpenSandboxTrampoline, nullptr);
            if (!Message.empty())
                throw std::runtime_error(Message);
            Going = EnvHook([](TLUAExecEnv* E, lua_State* S) { E->AfterOpenLibs(S); });
        }
        if (Going) {
            lua_settop(L, 0);
            if (luaL_loadbufferx(L, Run->Script.data(), Run->Script.size(), "=script", "t") != LUA_OK) {
                const char* Message = lua_tostring(L, -1);
                Error = Message != nullptr ? Message : "the script could not be loaded";
                Status = lesNotLoaded;
                lua_settop(L, 0);
                Going = false;
            }
        }
        // The loaded chunk stays at the bottom of the stack while BeforeRun runs above it.
        if (Going && EnvHook([](TLUAExecEnv* E, lua_State* S) { E->BeforeRun(S); })) {
            lua_settop(L, 1);
            lua_sethook(L, &TLUARun::CountHook, LUA_MASKCOUNT, static_cast<int>(TLUAExecEnv::HookInstructionCount));
            if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
                const char* Message = lua_tostring(L, -1);
                Runtime = Message != nullptr ? Message : "(error object is no string)";
            }
            lua_settop(L, 0);
            lua_sethook(L, nullptr, 0, 0);
            if (EnvHook([](TLUAExecEnv* E, lua_State* S) { E->AfterRun(S); }))
                Done = true;
        }
    } catch (const std::exception& Exception) {
        Status = lesException;
        Error = Exception.what();
    }
    {
        std::lock_guard<std::mutex> Guard(Run->Lock);
        Run->Status = Status;
        if (Status != lesOK)
            Run->ErrorText = Error;
        Run->RuntimeError = Runtime;
        Run->Done = Done;
        Run->Finished = true;
    }
    Run->Changed.notify_all();
    // The caller joins only after this (or has left the run): nothing of the state outlives the worker.
    if (Run->State != nullptr) {
        lua_close(Run->State);
        Run->State = nullptr;
    }
    {
        std::lock_guard<std::mutex> Guard(Run->Lock);
        Run->Ended = true;
    }
    Run->Changed.notify_all();
}

// ---- the environment

TLUAExecEnv::TLUAExecEnv(std::string Script) : FData(std::make_unique<TLUAExecEnvData>()) {
    auto Run = std::make_shared<TLUARun>();
    Run->Script = std::move(Script);
    FData->Run = std::move(Run);
}

TLUAExecEnv::~TLUAExecEnv() = default;

bool TLUAExecEnv::Compile(const std::string& Script, std::string& Error) {
    // The state holds only the compiled chunk: no library is opened and nothing runs.
    TLUARun Run;
    lua_State* L = lua_newstate(&TLUARun::Allocate, &Run);
    if (L == nullptr) {
        Error = "no Lua state";
        return false;
    }
    *static_cast<TLUARun**>(lua_getextraspace(L)) = &Run;
    lua_atpanic(L, LuaPanic);
    const bool Loaded = luaL_loadbufferx(L, Script.data(), Script.size(), "=script", "t") == LUA_OK;
    if (!Loaded) {
        const char* Message = lua_tostring(L, -1);
        Error = Message != nullptr ? Message : "the script could not be loaded";
    }
    lua_close(L);
    return Loaded;
}

void TLUAExecEnv::SetGraceMs(uint32_t Milliseconds) noexcept {
    LuaGraceMs.store(Milliseconds);
}

uint32_t TLUAExecEnv::GetGraceMs() noexcept {
    return LuaGraceMs.load();
}

int32_t TLUAExecEnv::Execute(uint32_t TimeoutMs) {
    using Clock = std::chrono::steady_clock;
    TLUAExecEnvData& D = *FData;
    std::shared_ptr<TLUARun> Run = D.Run;
    D.Executed = true;
    D.Status = lesOK;
    const Clock::time_point Deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    std::thread Worker;
    try {
        Worker = std::thread(&TLUARun::Worker, Run, this);
    } catch (const std::system_error&) {
        D.Status = lesNoThread;
        return D.Status;
    }
    std::unique_lock<std::mutex> Guard(Run->Lock);
    auto Finished = [&Run] { return Run->Finished; };
    bool TimedOut = false;
    if (!Run->Changed.wait_until(Guard, Deadline, Finished)) {
        TimedOut = true;
        Run->Stop.store(true);
        const auto Grace = std::chrono::milliseconds(GetGraceMs());
        if (!Run->Changed.wait_for(Guard, Grace, Finished)) {
            // A hook of ours ends promptly: wait for it, then give the worker up.
            Run->Changed.wait(Guard, [&Run] { return !Run->InEnvHook || Run->Finished; });
            if (!Run->Finished) {
                Run->Abandoned = true;
                D.Status = lesTimeout;
                D.ErrorText = Run->TimeoutNoted && !Run->ErrorText.empty() ? Run->ErrorText : LeftRunningText;
                D.PrintText = Run->PrintText;
                Guard.unlock();
                Worker.detach();
                VAQLog(LuaRunErrorLog, u"Script still running %u ms after its deadline; its worker is left running",
                       GetGraceMs());
                return D.Status;
            }
        }
    }
    Guard.unlock();
    Worker.join();
    D.Peak = Run->Peak;
    D.PrintText = Run->PrintText;
    D.RuntimeError = Run->RuntimeError;
    if (Run->Status != lesOK) {
        D.Status = Run->Status;
        D.ErrorText = Run->ErrorText;
    } else if (TimedOut) {
        D.Status = lesTimeout;
        D.ErrorText = !Run->ErrorText.empty() ? Run->ErrorText : std::string(LeftRunningText);
    }
    if (!D.RuntimeError.empty() && D.Status == lesOK)
        VAQLog(LuaRunInfoLog, u"Script error: %s", Platform::OutsideTextToUtf16(D.RuntimeError));
    if (!D.PrintText.empty())
        VAQLog(LuaRunDebugLog, u"Script output:\n%s", Platform::OutsideTextToUtf16(D.PrintText));
    return D.Status;
}

int32_t TLUAExecEnv::GetStatus() const {
    return FData->Status;
}

std::string TLUAExecEnv::GetStatusText() const {
    return StatusText(FData->Status, FData->ErrorText);
}

std::string TLUAExecEnv::StatusText(int32_t Status, const std::string& ErrorText) {
    switch (Status) {
    case lesOK:
        return "OK";
    case lesNotLoaded:
    case lesTimeout:
        return ErrorText;
    case lesNoThread:
        return NoThreadText;
    case lesException:
        return ExceptionText;
    default:
        return "unknown";
    }
}

const std::string& TLUAExecEnv::GetErrorText() const {
    return FData->ErrorText;
}

const std::string& TLUAExecEnv::GetPrintText() const {
    return FData->PrintText;
}

const std::string& TLUAExecEnv::GetRuntimeError() const {
    return FData->RuntimeError;
}

size_t TLUAExecEnv::GetPeakMemory() const {
    return FData->Peak;
}

bool TLUAExecEnv::WaitForWorkerEnd(uint32_t TimeoutMs) {
    std::shared_ptr<TLUARun> Run = FData->Run;
    std::unique_lock<std::mutex> Guard(Run->Lock);
    if (!FData->Executed || !Run->Abandoned)
        return true;
    return Run->Changed.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [&Run] { return Run->Ended; });
}

// ---- walkers

void FunctionCollect::OnItem(int32_t) {
    if (lua_type(FState, -2) != LUA_TSTRING || lua_type(FState, -1) != LUA_TFUNCTION)
        return;
    size_t Length = 0;
    const char* Name = lua_tolstring(FState, -2, &Length);
    FMap[lua_topointer(FState, -1)] = std::string(Name, Length);
}

bool IterateTable(lua_State* L, TOnIterateItem& Callback) {
    luaL_checkstack(L, 3, "table walk");
    const int Table = lua_absindex(L, -1);
    lua_pushnil(L);
    int32_t Index = 0;
    while (lua_next(L, Table) != 0) {
        // Key and value on top; whatever the callback leaves above the key goes.
        const int Top = lua_gettop(L);
        try {
            Callback.OnItem(Index++);
        } catch (const std::exception&) {
            lua_settop(L, Top - 2);
            return false;
        }
        lua_settop(L, Top - 1);
    }
    return true;
}

bool IterateGlobalTable(lua_State* L, const char* Name, TOnIterateItem& Callback) {
    luaL_checkstack(L, 3, "table walk");
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, Name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return false;
    }
    const bool Walked = IterateTable(L, Callback);
    lua_pop(L, 1);
    return Walked;
}

bool CollectFunctions(lua_State* L, std::map<const void*, std::string>& Map) {
    luaL_checkstack(L, 3, "table walk");
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    FunctionCollect Collect(L, Map);
    const bool Walked = IterateTable(L, Collect);
    lua_pop(L, 1);
    return Walked;
}

} // namespace Pxd_ns
