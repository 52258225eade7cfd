// The screen cursor behind a host interface, and the scoped wait (hourglass) and busy (application start) cursor
// guards.
#pragma once

#include <cstdint>

namespace Vaqutil_ns {

// A screen cursor: the platform's standard cursor numbers.
using TCursor = int32_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crAppStart = -19;

// Where the screen's cursor lives. Without a display a headless host only keeps the value; the
// window layer installs its own host that also shows it.
class ICursorHost {
public:
    virtual ~ICursorHost() = default;
    virtual TCursor GetCursor() const = 0;
    virtual void SetCursor(TCursor cursor) = 0;
};

class THeadlessCursorHost : public ICursorHost {
public:
    TCursor GetCursor() const override { return cursor_; }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }

private:
    TCursor cursor_ = crDefault;
};

// The host in use: the process's headless host until another is installed. SetCursorHost(null)
// puts the headless host back; the caller keeps an installed host alive while it is in use.
ICursorHost& CursorHost();
void SetCursorHost(ICursorHost* host);

// Shows the hourglass for its scope. Nested wait guards set and restore the cursor only at the
// outermost one, and only a cursor that is still the one they set; a cursor some other code has
// set (other than default and application start) stays. With processMessages the pending window
// messages are handled right after a change, so that the new cursor shows at once.
// The guards belong to the main thread, which owns the screen.
class TWaitCursor {
public:
    explicit TWaitCursor(bool processMessages = false);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool processMessages_;
};

// Shows the application-start cursor (arrow with hourglass) for its scope, over the default
// cursor only; nests like TWaitCursor with a count of its own.
class TBusyCursor {
public:
    explicit TBusyCursor(bool processMessages = false);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool processMessages_;
};

} // namespace Vaqutil_ns
