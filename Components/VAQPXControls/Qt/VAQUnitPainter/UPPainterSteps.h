// The unit painter control's own helpers, shared by its source files: the hold of its lock, a unit's id, the guarded
// step of a pass and the zoom's bounds.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPView.h"
#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <exception>

namespace Pxd_ns::UPPainterSteps_ns {

inline constexpr double kMinZoom = TUPView::MinZoom;
inline constexpr double kMaxZoom = TUPView::MaxZoom;

// Holds the painter's lock for a scope.
class TLockHold {
public:
    explicit TLockHold(Vaqutil_ns::TVAQSyncObject& Lock, const char* Text) : FLock(Lock) { FLock.LockExclusive(Text); }
    ~TLockHold() { FLock.UnlockExclusive(); }
    TLockHold(const TLockHold&) = delete;
    TLockHold& operator=(const TLockHold&) = delete;

private:
    Vaqutil_ns::TVAQSyncObject& FLock;
};

inline uint16_t UnitIDOf(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID() & 0xFFFF) : 0;
}

// Runs one step of a pass; what it throws is logged and the pass goes on.
template <class F>
void Guarded(const char16_t* Where, F&& Step) {
    try {
        Step();
    } catch (const std::exception& E) {
        VAQLog(0x402, u"%s - exception: %s", Where, UnicodeString::FromUtf8(E.what()));
    } catch (...) {
        VAQLog(0x402, u"%s - exception", Where);
    }
}

} // namespace Pxd_ns::UPPainterSteps_ns
