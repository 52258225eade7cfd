// The screen cursor on Qt (TVAQQtCursorHost) and VAQResourceLoad, which registers the drawn controls' cursors.
#pragma once

#include "VAQUtil/VAQCursors.h"

#include <QCursor>

#include <map>
#include <mutex>

namespace Basecontrol {

// The drawn controls' cursors in the screen's cursor table.
constexpr Vaqutil_ns::TCursor crVAQPanOpen = 10;
constexpr Vaqutil_ns::TCursor crVAQPanClosed = 11;
constexpr Vaqutil_ns::TCursor crVAQBuildAccepted = 12;
constexpr Vaqutil_ns::TCursor crVAQBuildRejected = 13;

// Shows the screen cursor as Qt's application override cursor (none for the default cursor).
// Main thread only.
class TVAQQtCursorHost : public Vaqutil_ns::ICursorHost {
public:
    TVAQQtCursorHost();
    ~TVAQQtCursorHost() override;
    Vaqutil_ns::TCursor GetCursor() const override { return FCursor; }
    void SetCursor(Vaqutil_ns::TCursor cursor) override;

    // Adds a cursor to the table; later entries replace earlier ones.
    void Register(Vaqutil_ns::TCursor cursor, Qt::CursorShape shape);
    // The Qt cursor of a table entry; the arrow for one that is not in the table.
    QCursor CursorFor(Vaqutil_ns::TCursor cursor) const;
    bool Has(Vaqutil_ns::TCursor cursor) const;

    // The host that the window layer's start installed, or null.
    static TVAQQtCursorHost* Installed();

private:
    mutable std::mutex FLock;
    std::map<Vaqutil_ns::TCursor, Qt::CursorShape> FTable;
    Vaqutil_ns::TCursor FCursor = Vaqutil_ns::crDefault;
    bool FOverriding = false;
};

// Puts the four cursors of the drawn controls into the installed Qt host's table (indices 10 to
// 13: open hand, closed hand, drag-copy, forbidden). True when all four are in place; without an
// installed host each is logged as not loaded and the answer is false.
bool VAQResourceLoad();

} // namespace Basecontrol
