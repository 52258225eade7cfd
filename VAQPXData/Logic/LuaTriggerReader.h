// TLUAParser: runs a device script and reads its global table "trigger" into plain records, which the script object
// turns into triggers on its own thread.
#pragma once

#include "VAQPXData/Logic/LuaExecEnv.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pxd_ns {

// One key of a trigger entry: the property its key names ("LogicID", "Function", "Comment",
// "Param"; empty for a key that names none) and its value as text. A number also gives its integer
// value when it has one.
struct TLUATriggerField {
    std::u16string Property;
    std::string Text;
    bool IsNumber = false;
    bool HasInteger = false;
    int64_t Integer = 0;
};

struct TLUATriggerRecord {
    std::vector<TLUATriggerField> Fields;
};

// A line for the log that the worker found; the caller writes it after the run.
struct TLUALogLine {
    uint32_t Code = 0;
    std::u16string Text;
};

// AfterRun reads the globals with raw access only (no metamethod of the script runs), in a protected
// call: function names from the global functions, then each entry of "trigger" that is a table.
// Parameter tables are rebuilt as Lua-like text ("{1, a, {3}, x=2}") at most ParamDepthCap deep,
// each table once.
class TLUAParser : public TLUAExecEnv {
public:
    static constexpr int32_t ParamDepthCap = 16;
    static constexpr size_t ParamTextCap = 4096;

    explicit TLUAParser(std::string Script) : TLUAExecEnv(std::move(Script)) {}

    // Read after Execute; only what AfterRun of a run that Execute waited for found.
    const std::vector<TLUATriggerRecord>& GetRecords() const noexcept { return FRecords; }
    const std::vector<TLUALogLine>& GetLogLines() const noexcept { return FLogLines; }

protected:
    void AfterRun(lua_State* L) override;

private:
    static int ReadTriggers(lua_State* L);

    std::vector<TLUATriggerRecord> FRecords;
    std::vector<TLUALogLine> FLogLines;
};

} // namespace Pxd_ns
