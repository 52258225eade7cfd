// The fuzz target of device scripts: each input is a script (UTF-8, else code page 1252) whose triggers are parsed with
// a short deadline and written back into it; every run must end with an answer.
#include "Platform/Encoding.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Logic/LuaExecEnv.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXClassCreators.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void StartLuaTriggersFuzz() {
    static const bool Started = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Pxd_ns::RegisterProjectClasses();
        Pxd_ns::TScriptLUA::SetParseTimeoutMs(20);
        std::atexit([] {
            Pxd_ns::UnregisterProjectClasses();
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::DeinitVAQData();
        });
        return true;
    }();
    (void)Started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    StartLuaTriggersFuzz();
    Pxd_ns::TScriptLUA Script(nullptr, 11);
    Script.SetScript(Platform::OutsideTextToUtf16(std::string_view(reinterpret_cast<const char*>(Data), Size)));
    const bool Parsed = Script.ParseTriggers();
    if (!Parsed && Script.GetPropText(u"ErrorMsg", nullptr, u"").empty())
        std::abort();
    Script.GenerateTriggers();
    return 0;
}
