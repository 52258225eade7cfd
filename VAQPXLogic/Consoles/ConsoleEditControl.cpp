// The process-wide maker of console edit controls.
#include "VAQPXLogic/Consoles/ConsoleEditControl.h"

#include <atomic>

namespace Pxd_ns {

namespace {
std::atomic<TConsoleEditControlMaker> g_consoleMaker{nullptr};
} // namespace

void SetConsoleEditControlMaker(TConsoleEditControlMaker Maker) {
    g_consoleMaker.store(Maker);
}

TConsoleEditControlMaker GetConsoleEditControlMaker() {
    return g_consoleMaker.load();
}

} // namespace Pxd_ns
