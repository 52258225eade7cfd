// TLUAParser: the walk over the script's "trigger" table and its parameter tables, on the worker.
#include "VAQPXData/Logic/LuaTriggerReader.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"

#include <lauxlib.h>
#include <lua.h>

#include <map>
#include <set>
#include <string_view>

namespace Pxd_ns {

namespace {

constexpr uint32_t TriggerTypeLog = 0x2004;

using TFunctionMap = std::map<const void*, std::string>;

// Keys of a trigger entry and the properties they fill.
struct TTrans {
    std::string_view Key;
    const char16_t* Property;
};
constexpr TTrans TriggerKeys[] = {
    {"id", u"LogicID"},
    {"func", u"Function"},
    {"comment", u"Comment"},
    {"param", u"Param"},
};

std::string StringAt(lua_State* L, int Index) {
    size_t Length = 0;
    const char* Text = lua_tolstring(L, Index, &Length);
    return Text != nullptr ? std::string(Text, Length) : std::string();
}

// The text Lua gives a number, from a copy so that the slot keeps its type.
std::string NumberText(lua_State* L, int Index) {
    luaL_checkstack(L, 1, "trigger table");
    lua_pushvalue(L, Index);
    std::string Text = StringAt(L, -1);
    lua_pop(L, 1);
    return Text;
}

std::string FunctionName(lua_State* L, int Index, const TFunctionMap& Functions) {
    auto Found = Functions.find(lua_topointer(L, Index));
    return Found != Functions.end() ? Found->second : std::string("function() {}");
}

struct TWalkContext {
    const TFunctionMap& Functions;
    std::vector<TLUALogLine>& Log;
    std::set<const void*> Visited;
};

void LogInvalidType(TWalkContext& Context, int Type) {
    Context.Log.push_back({TriggerTypeLog, Platform::Format(u"Invalid Type found while LUA parsing: %d", Type)});
}

// One entry of a parameter table, appended as Lua-like text.
class TParamParser : public TOnIterateItem {
public:
    TParamParser(lua_State* L, TWalkContext& Context, int32_t Depth)
        : TOnIterateItem(L), FContext(Context), FDepth(Depth) {}

    // Walks the table at the top of the stack; false when it is not walked (too deep, seen before)
    // or the walk failed.
    bool Walk() {
        const void* Table = lua_topointer(FState, -1);
        if (FDepth >= TLUAParser::ParamDepthCap || !FContext.Visited.insert(Table).second) {
            FContext.Log.push_back({TriggerTypeLog, u"LUA parameter table nested too deep or met twice: left out"});
            return false;
        }
        return IterateTable(FState, *this);
    }

    void OnItem(int32_t) override {
        if (FCount > 0)
            Append(", ");
        if (lua_type(FState, -2) == LUA_TSTRING) {
            std::string Key = StringAt(FState, -2);
            if (!Key.empty())
                Append(Key + "=");
        }
        const int Type = lua_type(FState, -1);
        switch (Type) {
        case LUA_TBOOLEAN:
            break;
        case LUA_TNUMBER:
            Append(NumberText(FState, -1));
            break;
        case LUA_TSTRING:
            Append(StringAt(FState, -1));
            break;
        case LUA_TTABLE: {
            TParamParser Nested(FState, FContext, FDepth + 1);
            if (!Nested.Walk())
                return;
            Append("{" + Nested.FText + "}");
            break;
        }
        case LUA_TFUNCTION:
            Append(FunctionName(FState, -1, FContext.Functions));
            break;
        default:
            LogInvalidType(FContext, Type);
            return;
        }
        ++FCount;
    }

    const std::string& Text() const noexcept { return FText; }

private:
    void Append(const std::string& Piece) {
        if (FText.size() < TLUAParser::ParamTextCap)
            FText.append(Piece, 0, TLUAParser::ParamTextCap - FText.size());
    }

    TWalkContext& FContext;
    int32_t FDepth;
    std::string FText;
    int32_t FCount = 0;
};

// One key of a trigger entry.
class TItemFiller : public TOnIterateItem {
public:
    TItemFiller(lua_State* L, TWalkContext& Context, TLUATriggerRecord& Record)
        : TOnIterateItem(L), FContext(Context), FRecord(Record) {}

    void OnItem(int32_t) override {
        TLUATriggerField Field;
        if (lua_type(FState, -2) == LUA_TSTRING) {
            const std::string Key = StringAt(FState, -2);
            for (const TTrans& Row : TriggerKeys)
                if (Row.Key == Key)
                    Field.Property = Row.Property;
        }
        if (Field.Property.empty())
            return;
        const int Type = lua_type(FState, -1);
        switch (Type) {
        case LUA_TNUMBER: {
            Field.IsNumber = true;
            int IsInteger = 0;
            const lua_Integer Value = lua_tointegerx(FState, -1, &IsInteger);
            Field.HasInteger = IsInteger != 0;
            Field.Integer = static_cast<int64_t>(Value);
            Field.Text = NumberText(FState, -1);
            break;
        }
        case LUA_TSTRING:
            Field.Text = StringAt(FState, -1);
            break;
        case LUA_TTABLE: {
            FContext.Visited.clear();
            TParamParser Param(FState, FContext, 0);
            if (!Param.Walk())
                return;
            Field.Text = "{" + Param.Text() + "}";
            break;
        }
        case LUA_TFUNCTION:
            Field.Text = FunctionName(FState, -1, FContext.Functions);
            break;
        default:
            LogInvalidType(FContext, Type);
            return;
        }
        FRecord.Fields.push_back(std::move(Field));
    }

private:
    TWalkContext& FContext;
    TLUATriggerRecord& FRecord;
};

// One entry of "trigger": a record when it is a table.
class TItemBuilder : public TOnIterateItem {
public:
    TItemBuilder(lua_State* L, TWalkContext& Context, std::vector<TLUATriggerRecord>& Records)
        : TOnIterateItem(L), FContext(Context), FRecords(Records) {}

    void OnItem(int32_t) override {
        const int Type = lua_type(FState, -1);
        if (Type != LUA_TTABLE) {
            LogInvalidType(FContext, Type);
            return;
        }
        TLUATriggerRecord Record;
        TItemFiller Filler(FState, FContext, Record);
        if (IterateTable(FState, Filler))
            FRecords.push_back(std::move(Record));
    }

private:
    TWalkContext& FContext;
    std::vector<TLUATriggerRecord>& FRecords;
};

} // namespace

int TLUAParser::ReadTriggers(lua_State* L) {
    auto* Parser = static_cast<TLUAParser*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    TFunctionMap Functions;
    CollectFunctions(L, Functions);
    TWalkContext Context{Functions, Parser->FLogLines, {}};
    TItemBuilder Builder(L, Context, Parser->FRecords);
    IterateGlobalTable(L, "trigger", Builder);
    return 0;
}

void TLUAParser::AfterRun(lua_State* L) {
    FRecords.clear();
    lua_pushcfunction(L, &TLUAParser::ReadTriggers);
    lua_pushlightuserdata(L, this);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        const char* Message = lua_tostring(L, -1);
        const UnicodeString Text = Platform::OutsideTextToUtf16(Message != nullptr ? Message : "?");
        FLogLines.push_back({TriggerTypeLog, Platform::Format(u"Reading the LUA trigger table failed: %s", Text)});
        lua_pop(L, 1);
    }
}

} // namespace Pxd_ns
