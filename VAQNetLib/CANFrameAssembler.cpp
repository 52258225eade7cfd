// The frame assembler's lines: a lost-sync stretch once it ends, a frame cut off by the end of the link.
#include "VAQNetLib/CANFrameAssembler.h"

#include "VAQUtil/VAQInfoFormatter.h"

namespace Vaqnetlib_ns {

void TCANFrameAssembler::FoundSync() {
    if (FSkipped > 0)
        VAQLog(0x8003, u"%s - sync lost, %u bytes skipped", FName, unsigned(FSkipped));
    FSkipped = 0;
    FWindow = 0;
    FWindowSize = 0;
    FInFrame = true;
    FHave = 0;
}

void TCANFrameAssembler::Finish() {
    if (FInFrame)
        VAQLog(0x8003, u"%s - link ended inside a frame, %u bytes dropped", FName, unsigned(SyncSize + FHave));
    else if (FSkipped + FWindowSize > 0)
        VAQLog(0x8003, u"%s - sync lost, %u bytes skipped", FName, unsigned(FSkipped + FWindowSize));
    Reset();
}

void TCANFrameAssembler::Reset() noexcept {
    FHave = 0;
    FWindow = 0;
    FWindowSize = 0;
    FSkipped = 0;
    FInFrame = false;
}

} // namespace Vaqnetlib_ns
