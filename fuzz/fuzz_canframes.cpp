// Fuzz target of the CAN-block frame assembler: the first two bytes choose how the rest is cut into segments; every
// block it gives, framed again, must occur in the stream in order, and it never holds more than one frame and three
// bytes.
#include "VAQNetLib/CANFrameAssembler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using Vaqnetlib_ns::TCANFrameAssembler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2)
        return 0;
    uint32_t Seed = uint32_t(Data[0]) | (uint32_t(Data[1]) << 8);
    const uint8_t* Stream = Data + 2;
    const size_t Length = Size - 2;
    TCANFrameAssembler Assembler(u"fuzz");
    size_t Cursor = 0; // where the next frame may start in the stream
    std::vector<uint8_t> Framed;
    auto Check = [&](const uint8_t* Item, size_t ItemSize) {
        if (ItemSize < TCANFrameAssembler::HeadSize || ItemSize != TCANFrameAssembler::HeadSize + Item[0])
            std::abort();
        uint32_t ID;
        std::memcpy(&ID, Item + 2, 4);
        Framed.assign({0x02, 0xA3, 0x57, 0xEF, Item[0], Item[1], uint8_t(ID >> 24), uint8_t(ID >> 16), uint8_t(ID >> 8),
                       uint8_t(ID)});
        Framed.insert(Framed.end(), Item + TCANFrameAssembler::HeadSize, Item + ItemSize);
        const uint8_t* End = Stream + Length;
        const uint8_t* Found = std::search(Stream + Cursor, End, Framed.begin(), Framed.end());
        if (Found == End)
            std::abort();
        Cursor = size_t(Found - Stream) + Framed.size();
    };
    for (size_t At = 0; At < Length;) {
        // A first byte of 0: segments of the second byte's size (0: the whole stream at once); otherwise segments of
        // 1 to 64 bytes from a small generator seeded by both bytes.
        Seed = Seed * 1103515245u + 12345u;
        const size_t Segment = Data[0] != 0 ? 1 + (Seed >> 16) % 64 : Data[1] != 0 ? Data[1] : Length;
        const size_t Take = std::min(Segment, Length - At);
        Assembler.Feed(Stream + At, Take, Check);
        At += Take;
        const size_t Held = Assembler.HeldBytes();
        if (Assembler.InFrame() ? Held > TCANFrameAssembler::SyncSize + TCANFrameAssembler::MaxItemSize : Held > 3)
            std::abort();
    }
    Assembler.Finish();
    if (Assembler.HeldBytes() != 0)
        std::abort();
    return 0;
}
