// A module loaded by the tests: it logs into its host program through the exported log sink.
#include "VAQUtil/VaqInfoFmtrShared.h"

extern "C" __attribute__((visibility("default"))) void LogModuleWrite(uint32_t code, const char16_t* text) {
    Vaqinfo_ns::ForwardLogToHost(u"LogModule", code, text);
}

extern "C" __attribute__((visibility("default"))) bool LogModuleHostAvailable() {
    return Vaqinfo_ns::IsHostLogAvailable();
}

extern "C" __attribute__((visibility("default"))) uint32_t LogModuleHostFilter() {
    return Vaqinfo_ns::GetHostMsgFilter();
}
