// The cursor host in use and the wait and busy cursor guards with their nesting counts.
#include "VAQUtil/VAQCursors.h"

#include "Platform/Messages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <thread>

namespace Vaqutil_ns {

namespace {

std::atomic<ICursorHost*> g_host{nullptr};

ICursorHost& HeadlessHost() {
    static THeadlessCursorHost host;
    return host;
}

// One nesting count per guard kind.
int32_t g_waitCount = 0;
int32_t g_busyCount = 0;

// Lets the pending window messages through once so that a new cursor shows; an exception of a
// handler is logged and the guard carries on.
void ShowNow(bool processMessages) {
    if (!processMessages)
        return;
    try {
        Platform::ProcessMessages();
        std::this_thread::yield();
    } catch (...) {
        Vaqinfo_ns::InfoFormatter().Print(0x4002, u"Exception caught while Application->ProcessMessages()!");
    }
}

} // namespace

ICursorHost& CursorHost() {
    ICursorHost* host = g_host.load();
    return host ? *host : HeadlessHost();
}

void SetCursorHost(ICursorHost* host) {
    g_host.store(host);
}

TWaitCursor::TWaitCursor(bool processMessages) : processMessages_(processMessages) {
    ++g_waitCount;
    ICursorHost& host = CursorHost();
    const TCursor current = host.GetCursor();
    if (current == crDefault || current == crAppStart) {
        host.SetCursor(crHourGlass);
        ShowNow(processMessages_);
    }
}

TWaitCursor::~TWaitCursor() {
    if (--g_waitCount != 0)
        return;
    ICursorHost& host = CursorHost();
    if (host.GetCursor() == crHourGlass) {
        host.SetCursor(crDefault);
        ShowNow(processMessages_);
    }
}

TBusyCursor::TBusyCursor(bool processMessages) : processMessages_(processMessages) {
    ++g_busyCount;
    ICursorHost& host = CursorHost();
    if (host.GetCursor() == crDefault) {
        host.SetCursor(crAppStart);
        ShowNow(processMessages_);
    }
}

TBusyCursor::~TBusyCursor() {
    if (--g_busyCount != 0)
        return;
    ICursorHost& host = CursorHost();
    if (host.GetCursor() == crAppStart) {
        host.SetCursor(crDefault);
        ShowNow(processMessages_);
    }
}

} // namespace Vaqutil_ns
