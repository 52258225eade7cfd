// The Qt cursor host with its cursor table, and the loading of the drawn controls' cursors.
#include "Components/Controls/Qt/BaseControl/VAQQtCursorHost.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <QGuiApplication>

#include <atomic>

namespace Basecontrol {

namespace {

std::atomic<TVAQQtCursorHost*> g_installedHost{nullptr};

} // namespace

TVAQQtCursorHost::TVAQQtCursorHost() {
    FTable[Vaqutil_ns::crArrow] = Qt::ArrowCursor;
    FTable[Vaqutil_ns::crHourGlass] = Qt::WaitCursor;
    FTable[Vaqutil_ns::crDrag] = Qt::DragMoveCursor;
    FTable[Vaqutil_ns::crAppStart] = Qt::BusyCursor;
    g_installedHost.store(this);
}

TVAQQtCursorHost::~TVAQQtCursorHost() {
    TVAQQtCursorHost* self = this;
    g_installedHost.compare_exchange_strong(self, nullptr);
    if (FOverriding && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

TVAQQtCursorHost* TVAQQtCursorHost::Installed() {
    return g_installedHost.load();
}

void TVAQQtCursorHost::Register(Vaqutil_ns::TCursor cursor, Qt::CursorShape shape) {
    std::lock_guard<std::mutex> g(FLock);
    FTable[cursor] = shape;
}

bool TVAQQtCursorHost::Has(Vaqutil_ns::TCursor cursor) const {
    std::lock_guard<std::mutex> g(FLock);
    return FTable.count(cursor) != 0;
}

QCursor TVAQQtCursorHost::CursorFor(Vaqutil_ns::TCursor cursor) const {
    std::lock_guard<std::mutex> g(FLock);
    const auto it = FTable.find(cursor);
    return QCursor(it == FTable.end() ? Qt::ArrowCursor : it->second);
}

void TVAQQtCursorHost::SetCursor(Vaqutil_ns::TCursor cursor) {
    FCursor = cursor;
    if (!QGuiApplication::instance())
        return;
    if (cursor == Vaqutil_ns::crDefault) {
        if (FOverriding)
            QGuiApplication::restoreOverrideCursor();
        FOverriding = false;
        return;
    }
    if (FOverriding)
        QGuiApplication::changeOverrideCursor(CursorFor(cursor));
    else
        QGuiApplication::setOverrideCursor(CursorFor(cursor));
    FOverriding = true;
}

bool VAQResourceLoad() {
    struct TEntry {
        Vaqutil_ns::TCursor index;
        Qt::CursorShape shape;
        const char16_t* failure;
    };
    static constexpr TEntry kEntries[] = {
        {crVAQPanOpen, Qt::OpenHandCursor, u"VAQResourceLoad - load pan-On cursor from resource failed!"},
        {crVAQPanClosed, Qt::ClosedHandCursor, u"VAQResourceLoad - load pan-Work cursor from resource failed!"},
        {crVAQBuildAccepted, Qt::DragCopyCursor,
         u"VAQResourceLoad - load build-accepted-Work cursor from resource failed!"},
        {crVAQBuildRejected, Qt::ForbiddenCursor,
         u"VAQResourceLoad - load build-rejected-Work cursor from resource failed!"},
    };
    TVAQQtCursorHost* host = TVAQQtCursorHost::Installed();
    bool all = true;
    for (const TEntry& e : kEntries) {
        if (host) {
            host->Register(e.index, e.shape);
        } else {
            VAQLog(0x102, u"%s", e.failure);
            all = false;
        }
    }
    return all;
}

} // namespace Basecontrol
