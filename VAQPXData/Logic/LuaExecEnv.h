// TLUAExecEnv: runs one Lua chunk in a sandboxed Lua 5.3 state on a worker thread against a deadline; the table
// walkers and the collector of a state's global functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct lua_State;

namespace Pxd_ns {

struct TLUAExecEnvData;
struct TLUARun;

// Statuses of a run.
enum : int32_t {
    lesOK = 0,        // the chunk ran (a runtime error inside it included)
    lesNotLoaded = 1, // the chunk did not load; the error text is Lua's message
    lesTimeout = 2,   // the deadline came first; the error text says where the script was
    lesNoThread = 3,  // the worker thread was not created
    lesException = 4, // an exception ended the worker
};

// The chunk runs in a state of its own, which the worker makes (with an allocator capped at
// MemoryCap bytes) and closes. The sandbox has the base, string, table, math, utf8 and coroutine libraries and
// an os table with clock, date, difftime and time only; dofile, loadfile, io, package, require and
// debug are missing, load takes text chunks only (in the sandbox's globals), setmetatable refuses a
// metatable with a "__gc" field (a finalizer runs with hooks off and could not be stopped), xpcall
// calls no message handler after the deadline (the handler would run with hooks off), string.rep of
// empty texts answers at once (its loop in C would not stop), and print appends to the run's
// output (at most PrintCap bytes), logged by Execute after the run.
//
// The four hooks run on the worker; they must not run script code and must end promptly. A Lua
// error inside one of them is caught; a std::exception ends the worker with status 4. The worker
// owns the state and its results: when it is still running after the deadline and the grace, Execute
// leaves it running (detached) and never calls a hook of it again, so the environment may be
// destroyed at once.
class TLUAExecEnv {
public:
    static constexpr size_t MemoryCap = size_t{32} << 20;
    static constexpr size_t PrintCap = 4096;
    static constexpr uint32_t DefaultGraceMs = 500;
    static constexpr uint32_t HookInstructionCount = 1000;

    // The script as UTF-8 text.
    explicit TLUAExecEnv(std::string Script);
    virtual ~TLUAExecEnv();
    TLUAExecEnv(const TLUAExecEnv&) = delete;
    TLUAExecEnv& operator=(const TLUAExecEnv&) = delete;

    // Runs the chunk once and answers the status (les*); the wait ends when the worker ends, at a
    // load failure or worker exception at once, else at the deadline plus the grace.
    int32_t Execute(uint32_t TimeoutMs);
    int32_t GetStatus() const;
    // "OK"; the error text for 1 and 2; "Could not create script exec thread"; "An exception
    // ocurred while handling the script"; "unknown".
    std::string GetStatusText() const;
    const std::string& GetErrorText() const;
    // The text of a status with the run's error text.
    static std::string StatusText(int32_t Status, const std::string& ErrorText);
    // What print wrote, and the message of a runtime error of the chunk (empty when none).
    const std::string& GetPrintText() const;
    const std::string& GetRuntimeError() const;
    // The most bytes the state held at once (read after Execute).
    size_t GetPeakMemory() const;
    // Waits until a worker that Execute left running has ended; true when it has (or there was
    // none).
    bool WaitForWorkerEnd(uint32_t TimeoutMs);

    // Compiles the text chunk in a fresh state with the same memory cap, never running it; false with Lua's message.
    // A binary chunk is refused as the loader refuses it.
    static bool Compile(const std::string& Script, std::string& Error);

    // The grace after the deadline; tests lower it. Process-wide.
    static void SetGraceMs(uint32_t Milliseconds) noexcept;
    static uint32_t GetGraceMs() noexcept;

protected:
    virtual void BeforeOpenLibs(lua_State*) {}
    virtual void AfterOpenLibs(lua_State*) {}
    virtual void BeforeRun(lua_State*) {}
    virtual void AfterRun(lua_State*) {}

private:
    friend struct TLUARun;
    std::unique_ptr<TLUAExecEnvData> FData;
};

// A table walk's callback: OnItem is called with the entry's key at stack position -2 and its value
// at -1, and must leave the stack as it found it. An exception of the std::exception family ends the
// walk with false.
class TOnIterateItem {
public:
    explicit TOnIterateItem(lua_State* L) noexcept : FState(L) {}
    virtual ~TOnIterateItem() = default;
    virtual void OnItem(int32_t Index) = 0;

protected:
    lua_State* FState;
};

// Maps each global function's address to its name.
class FunctionCollect : public TOnIterateItem {
public:
    FunctionCollect(lua_State* L, std::map<const void*, std::string>& Map) noexcept : TOnIterateItem(L), FMap(Map) {}
    void OnItem(int32_t Index) override;

private:
    std::map<const void*, std::string>& FMap;
};

// Walks the table at the top of the stack (the caller makes sure it is one) with raw access, Index
// counting from 0; true at the end, false when a callback threw. Lua errors (memory) pass through.
bool IterateTable(lua_State* L, TOnIterateItem& Callback);
// Walks the global of that name; false without a call when it is no table.
bool IterateGlobalTable(lua_State* L, const char* Name, TOnIterateItem& Callback);
// Fills the map with every global whose key is a string and whose value is a function.
bool CollectFunctions(lua_State* L, std::map<const void*, std::string>& Map);

} // namespace Pxd_ns
