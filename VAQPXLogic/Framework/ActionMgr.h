// TVAQActionMgr: the list of clickable areas of a drawn control, each with an id, a value, a cursor, an action kind,
// a handler and a rectangle, guarded by its own lock.
#pragma once

#include "Platform/Graphics.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace EC_ns {

// Kinds of pointer actions.
enum TVAQActionKind : uint8_t {
    caUndefined = 0,
    caClick = 1,
    caDblClick = 2,
    caDragOver = 3,
    caRClick = 4,
    caMove = 5,
    caUp = 6,
    caDown = 7,
};

using TVAQActionHandler = std::function<void(int32_t ID, intptr_t Value)>;

class IVAQActionMgr {
public:
    virtual void ClearActions() = 0;
    virtual void AddAction(int32_t ID, intptr_t Value, int32_t Cursor, uint8_t Kind, TVAQActionHandler Handler,
                           const Platform::TRect& Rect) = 0;
    // Calls the handler of the first area of the kind that holds the point (edges included); false when none.
    virtual bool ExecuteAction(int32_t X, int32_t Y, uint8_t Kind) = 0;
    virtual ~IVAQActionMgr() = default;
};

class TVAQActionMgr : public IVAQActionMgr {
public:
    TVAQActionMgr();
    TVAQActionMgr(const TVAQActionMgr&) = delete;
    TVAQActionMgr& operator=(const TVAQActionMgr&) = delete;

    void ClearActions() override;
    void AddAction(int32_t ID, intptr_t Value, int32_t Cursor, uint8_t Kind, TVAQActionHandler Handler,
                   const Platform::TRect& Rect) override;
    // The handler runs after the manager's lock is released, so it may take its own locks and use the manager.
    bool ExecuteAction(int32_t X, int32_t Y, uint8_t Kind) override;
    size_t Count();

private:
    struct TArea {
        int32_t ID;
        intptr_t Value;
        int32_t Cursor;
        uint8_t Kind;
        TVAQActionHandler Handler;
        Platform::TRect Rect;
    };
    Vaqutil_ns::TVAQSyncObject FLock;
    std::vector<TArea> FAreas;
};

} // namespace EC_ns
