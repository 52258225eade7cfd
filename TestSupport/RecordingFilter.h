// A block filter for tests: records every call an object makes on it and can feed numbers back when reading.
#pragma once

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BlockFilterPass.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vaqtest {

// In the writing state every number is recorded as "<type> <name>=<value>". In the reading state a
// number read is recorded as "read <type> <name>" and takes the next entry of feed (nothing fed: the
// result is bfrMissing and the value stays). Named child blocks are recorded as "BO <name> id=<id> {"
// ... "}" around the child's own DoIOObject. A sub-block is worked by a sub-filter of its own that
// records into the same list, indented by two blanks: "Begin <name> id=<id> option=<o> large=<0|1>"
// and, on the outer level, "End option=<o>".
class TRecordingFilter : public Bo_ns::TBlockFilterPass {
public:
    explicit TRecordingFilter(int32_t state = Bo_ns::bfsWriting, uint32_t flags = 0)
        : TBlockFilterPass(state, flags), state_(state), flags_(flags), root_(this) {}

    std::vector<std::u16string> calls;
    std::deque<int64_t> feed;
    int progressCount = 0;

    // The filter that works inside the sub-blocks begun on this one (null before the first).
    TRecordingFilter* SubFilter() { return sub_.get(); }

    void Release() override { Log(u"Release"); }
    void Init(Platform::TStream*, uint32_t flags, Bo_ns::TBlockFilterVersion*) override { flags_ = flags; }
    int16_t Read(const char16_t* rootName, Bo_ns::IBlockObject* root, bool) override { return Walk(rootName, root); }
    int16_t Write(const char16_t* rootName, Bo_ns::IBlockObject* root) override { return Walk(rootName, root); }
    int32_t GetState() override { return state_; }
    uint32_t GetFlags() override { return flags_; }
    Bo_ns::TBlockFilter* AllowBlockEnd() override {
        Log(u"AllowBlockEnd");
        return this;
    }

    int16_t DoIO(const char16_t* name, Bo_ns::IBlockValue&, const void*) override {
        Log(Platform::Format(u"value %s", name));
        return Bo_ns::bfrOK;
    }
    int16_t DoIO(const char16_t* name, uint8_t& v) override { return Number(u"u8", name, v); }
    int16_t DoIO(const char16_t* name, uint16_t& v) override { return Number(u"u16", name, v); }
    int16_t DoIO(const char16_t* name, uint32_t& v) override { return Number(u"u32", name, v); }
    int16_t DoIO(const char16_t* name, int8_t& v) override { return Number(u"i8", name, v); }
    int16_t DoIO(const char16_t* name, char16_t& v) override { return Number(u"char", name, v); }
    int16_t DoIO(const char16_t* name, int16_t& v) override { return Number(u"i16", name, v); }
    int16_t DoIO(const char16_t* name, int32_t& v) override { return Number(u"i32", name, v); }
    int16_t DoIO(const char16_t* name, int64_t& v) override { return Number(u"i64", name, v); }
    int16_t DoIO(const char16_t* name, double& v) override { return Number(u"double", name, v); }
    int16_t DoIO(const char16_t* name, bool& v) override { return Number(u"bool", name, v); }
    int16_t DoIO(const char16_t* name, Platform::TStream*) override {
        Log(Platform::Format(u"stream %s", name));
        return Bo_ns::bfrOK;
    }

    int16_t DoIONamedBO(const char16_t* name, Bo_ns::IBlockObject*& object, int32_t id) override {
        Log(Platform::Format(u"BO %s id=%d {", name, id));
        int16_t result = Bo_ns::bfrOK;
        if (object != nullptr) {
            object->BeforeIO(this);
            result = object->DoIOObject(this);
        }
        Log(u"}");
        return result;
    }

    void BeginSubBlock(Bo_ns::TBlockFilter*& subFilter, const char16_t* name, int32_t* id, uint32_t* option, bool,
                       int32_t, bool large) override {
        Log(Platform::Format(u"Begin %s id=%d option=%u large=%d", name, *id, *option, large ? 1 : 0));
        if (!sub_)
            sub_.reset(new TRecordingFilter(this));
        subFilter = sub_.get();
    }
    int32_t EndSubBlock(Bo_ns::TBlockFilter*& subFilter, uint32_t option) override {
        Log(Platform::Format(u"End option=%u%s", option, subFilter == sub_.get() ? u"" : u" (not the sub-filter)"));
        return 0;
    }
    void Progress() override { ++root_->progressCount; }

private:
    explicit TRecordingFilter(TRecordingFilter* outer)
        : TBlockFilterPass(outer->state_, outer->flags_),
          state_(outer->state_),
          flags_(outer->flags_),
          root_(outer->root_),
          indent_(outer->indent_ + u"  ") {}

    void Log(const std::u16string& text) { root_->calls.push_back(indent_ + text); }

    int16_t Walk(const char16_t* rootName, Bo_ns::IBlockObject* root) {
        Log(Platform::Format(u"Root %s", rootName));
        if (root == nullptr)
            return Bo_ns::bfrOK;
        root->BeforeIO(this);
        return root->DoIOObject(this);
    }

    template <class T>
    int16_t Number(const char16_t* type, const char16_t* name, T& value) {
        if (state_ == Bo_ns::bfsReading) {
            Log(Platform::Format(u"read %s %s", type, name));
            if (root_->feed.empty())
                return Bo_ns::bfrMissing;
            value = static_cast<T>(root_->feed.front());
            root_->feed.pop_front();
            return Bo_ns::bfrOK;
        }
        if constexpr (std::is_same_v<T, double>)
            Log(Platform::Format(u"%s %s=%g", type, name, value));
        else if constexpr (std::is_same_v<T, bool> || std::is_signed_v<T>)
            Log(Platform::Format(u"%s %s=%lld", type, name, static_cast<long long>(value)));
        else
            Log(Platform::Format(u"%s %s=%llu", type, name, static_cast<unsigned long long>(value)));
        return Bo_ns::bfrOK;
    }

    int32_t state_;
    uint32_t flags_;
    TRecordingFilter* root_;
    std::u16string indent_;
    std::unique_ptr<TRecordingFilter> sub_;
};

} // namespace vaqtest
