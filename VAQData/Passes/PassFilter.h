// TPassFilter: what the passes over a block tree share: one filter for the whole tree, guarded stream operations, the
// root's lock and the object held by an object-valued property.
#pragma once

#include "VAQData/Filters/BlockFilterPass.h"

#include <cstdint>

namespace Bo_ns {

class IVAQClass;
class IVAQPropertyIntern;

// A pass that serves every nested block itself. A stream operation that throws is logged by the
// guard and turns into the result code bfrFirstError with the exception's text as details, so a
// walk that ended early is never reported as a success; the pass then goes on with the next object.
class TPassFilter : public TBlockFilterPass {
public:
    TPassFilter(int32_t State, uint32_t Flags, int32_t FilterType);

    // The sub-filter is the pass itself; a distinct sub-filter's code from bfrWarning on is taken
    // over (its messages are its own list's).
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;

    // The object that a property of the object kind holds, or null for every other property.
    static IVAQClass* PropertyObject(IVAQPropertyIntern* Property);

protected:
    // The object's DoIOObject with this filter inside a guard named by Function; answers the
    // result code.
    int16_t GuardedIO(IBlockObject* Object, const char* Function, int Line);
    // As GuardedIO for a walk that already runs inside a guard (LockedWalk's): the stream operation
    // runs without a guard of its own, and one is made only when it throws, for the same report and
    // the same result code. A fatal signal inside names the enclosing guard.
    int16_t CaughtIO(IBlockObject* Object, const char* Function, int Line);
    // Write's walk: nothing without an object; otherwise the object locked (shared in the write
    // state, else exclusive) for the guarded stream operation. Answers the result code.
    int16_t LockedWalk(IBlockObject* Root, const char* Function, int Line);

private:
    // CaughtIO's handler: reports the exception being handled through a guard named by Function
    // and sets bfrFirstError with its text.
    void ReportCaught(const char* Function, int Line);
};

} // namespace Bo_ns
