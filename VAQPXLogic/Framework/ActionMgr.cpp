// The list of clickable areas of a drawn control.
#include "VAQPXLogic/Framework/ActionMgr.h"

namespace EC_ns {

using Vaqutil_ns::TBAutoLock;

TVAQActionMgr::TVAQActionMgr() : FLock(nullptr, 0) {}

void TVAQActionMgr::ClearActions() {
    TBAutoLock Guard(&FLock, 1, "TVAQActionMgr::ClearActions");
    FAreas.clear();
}

void TVAQActionMgr::AddAction(int32_t ID, intptr_t Value, int32_t Cursor, uint8_t Kind, TVAQActionHandler Handler,
                              const Platform::TRect& Rect) {
    TBAutoLock Guard(&FLock, 1, "TVAQActionMgr::AddAction");
    FAreas.push_back({ID, Value, Cursor, Kind, std::move(Handler), Rect});
}

bool TVAQActionMgr::ExecuteAction(int32_t X, int32_t Y, uint8_t Kind) {
    TVAQActionHandler Handler;
    int32_t ID = 0;
    intptr_t Value = 0;
    {
        TBAutoLock Guard(&FLock, 0, "TVAQActionMgr::ExecuteAction");
        const TArea* Found = nullptr;
        for (const TArea& Area : FAreas)
            if (Area.Kind == Kind && X >= Area.Rect.left && X <= Area.Rect.right && Y >= Area.Rect.top &&
                Y <= Area.Rect.bottom) {
                Found = &Area;
                break;
            }
        if (!Found)
            return false;
        Handler = Found->Handler;
        ID = Found->ID;
        Value = Found->Value;
    }
    if (Handler)
        Handler(ID, Value);
    return true;
}

size_t TVAQActionMgr::Count() {
    TBAutoLock Guard(&FLock, 0, "TVAQActionMgr::Count");
    return FAreas.size();
}

} // namespace EC_ns
