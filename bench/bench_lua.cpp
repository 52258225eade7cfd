// Device scripts: ParseTriggers of a 100-trigger script against the same work done bare (a fresh state with all
// libraries, the chunk loaded and run on the calling thread, the same triggers set through the property manager), and
// a 10-million-step loop run in the environment with its deadline hook against the same loop without a hook.
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/LuaExecEnv.h"
#include "VAQPXData/Logic/LuaTriggerReader.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <benchmark/benchmark.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

using namespace Pxd_ns;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point From, Clock::time_point To) {
    return std::chrono::duration<double>(To - From).count();
}

// The processor time of the whole process (all its threads), in seconds: what the work costs whatever
// the machine's load does to the wall clock.
double ProcessSeconds() {
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// No-op hook of the bare hooked loop.
void NoHook(lua_State*, lua_Debug*) {}

struct TBenchStart {
    TBenchStart() {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
    }
    ~TBenchStart() {
        UnregisterProjectClasses();
        Bo_ns::DeinitPropertyInfo();
        Bo_ns::DeinitVAQData();
    }
};

std::string TriggerScript() {
    std::string Text = "function OnKey(id, p) end\ntrigger = {\n";
    char Line[128];
    for (int Index = 0; Index < 100; ++Index) {
        std::snprintf(Line, sizeof(Line), "\t{id=0x%08X, func=OnKey, param={%d, 'a'}, comment=\"Key %d\"},\n",
                      0x3A01 + Index, Index, Index);
        Text += Line;
    }
    return Text + "}\n";
}

std::string FieldText(lua_State* L, int Table, const char* Key) {
    lua_getfield(L, Table, Key);
    size_t Length = 0;
    const char* Text = lua_tolstring(L, -1, &Length);
    std::string Value = Text != nullptr ? std::string(Text, Length) : std::string();
    lua_pop(L, 1);
    return Value;
}

// The bare work: the chunk run in a fresh state on this thread, the table read, the triggers set.
void BareParse(const std::string& Text, TLUAScriptTriggers& List) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadbuffer(L, Text.data(), Text.size(), "=script") == LUA_OK)
        lua_pcall(L, 0, 0, 0);
    List.DeleteAll();
    lua_getglobal(L, "trigger");
    const int Table = lua_gettop(L);
    for (lua_Integer Index = 1; lua_rawgeti(L, Table, Index) == LUA_TTABLE; ++Index) {
        const int Entry = lua_gettop(L);
        auto* Trigger = dynamic_cast<TLUAScriptTrigger*>(List.Add(Bo_ns::InvalidIndex));
        lua_getfield(L, Entry, "id");
        Trigger->GetLogicID()->SetValue(static_cast<uint32_t>(lua_tointeger(L, -1)));
        lua_pop(L, 1);
        Trigger->SetPropValue(u"function", UnicodeString::FromUtf8("OnKey"));
        Trigger->SetPropValue(u"comment", UnicodeString::FromUtf8(FieldText(L, Entry, "comment")));
        Trigger->SetPropValue(u"param", UnicodeString::FromUtf8("{" + std::to_string(Index - 1) + ", a}"));
        lua_pop(L, 1);
    }
    lua_close(L);
}

void BM_ParseTriggers(benchmark::State& State) {
    TBenchStart Start;
    const std::string Text = TriggerScript();
    TScriptLUA Script(nullptr, 11);
    Script.SetScript(UnicodeString::FromUtf8(Text));
    TScriptLUA Bare(nullptr, 12);
    double Parsed = 0;
    double Plain = 0;
    double ParsedCPU = 0;
    double PlainCPU = 0;
    for (auto _ : State) {
        const double CPUA = ProcessSeconds();
        const auto A = Clock::now();
        benchmark::DoNotOptimize(Script.ParseTriggers());
        const auto B = Clock::now();
        const double CPUB = ProcessSeconds();
        BareParse(Text, Bare.Triggers());
        const auto C = Clock::now();
        const double CPUC = ProcessSeconds();
        Parsed += Seconds(A, B);
        Plain += Seconds(B, C);
        ParsedCPU += CPUB - CPUA;
        PlainCPU += CPUC - CPUB;
    }
    // The runs alone: the parser's run on its worker (records, no triggers) against the bare run.
    double RunCPU = 0;
    double BareRunCPU = 0;
    for (int Round = 0; Round < 50; ++Round) {
        const double A = ProcessSeconds();
        {
            TLUAParser Parser(Text);
            benchmark::DoNotOptimize(Parser.Execute(60000));
        }
        const double B = ProcessSeconds();
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_loadbuffer(L, Text.data(), Text.size(), "=script") == LUA_OK)
            lua_pcall(L, 0, 0, 0);
        lua_close(L);
        const double C = ProcessSeconds();
        RunCPU += B - A;
        BareRunCPU += C - B;
    }
    std::printf("the run alone: %.2fx the bare run in processor time (%.3f ms against %.3f ms)\n",
                BareRunCPU > 0 ? RunCPU / BareRunCPU : 0, RunCPU * 1000 / 50, BareRunCPU * 1000 / 50);
    const double Ratio = Plain > 0 ? Parsed / Plain : 0;
    const double CPURatio = PlainCPU > 0 ? ParsedCPU / PlainCPU : 0;
    State.counters["ratio_to_bare"] = Ratio;
    State.counters["cpu_ratio_to_bare"] = CPURatio;
    std::printf("ParseTriggers of 100 triggers: %.2fx the bare run and fill in wall time, %.2fx in processor time "
                "(target: within 1.5x); %zu triggers; %.3f ms against %.3f ms of processor time\n",
                Ratio, CPURatio, static_cast<size_t>(Script.Triggers().Size()), ParsedCPU * 1000 / State.iterations(),
                PlainCPU * 1000 / State.iterations());
}

const char* const LoopScript = "local x = 0 for i = 1, 10000000 do x = x + i end";

void BM_HookedLoop(benchmark::State& State) {
    double Hooked = 0;
    double Plain = 0;
    double BareHooked = 0;
    auto RunBare = [](bool Hook) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (Hook)
            lua_sethook(L, NoHook, LUA_MASKCOUNT, static_cast<int>(TLUAExecEnv::HookInstructionCount));
        luaL_loadstring(L, LoopScript);
        lua_pcall(L, 0, 0, 0);
        lua_close(L);
    };
    for (auto _ : State) {
        const double A = ProcessSeconds();
        {
            TLUAExecEnv Env(LoopScript);
            benchmark::DoNotOptimize(Env.Execute(60000));
        }
        const double B = ProcessSeconds();
        RunBare(false);
        const double C = ProcessSeconds();
        RunBare(true);
        const double D = ProcessSeconds();
        Hooked += B - A;
        Plain += C - B;
        BareHooked += D - C;
    }
    const double Ratio = Plain > 0 ? Hooked / Plain : 0;
    const double Floor = Plain > 0 ? BareHooked / Plain : 0;
    State.counters["ratio_to_unhooked"] = Ratio;
    State.counters["bare_hook_ratio"] = Floor;
    std::printf("10-million-step loop in processor time: %.3fx the loop without hook (target: within 1.2x); the same "
                "count hook set on a bare state: %.3fx\n",
                Ratio, Floor);
}

} // namespace

BENCHMARK(BM_ParseTriggers)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_HookedLoop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
