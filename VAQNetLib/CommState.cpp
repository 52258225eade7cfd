// The state bits of a socket object: field set and get by compare-and-swap, their names and log lines.
#include "VAQNetLib/CommState.h"

#include "VAQUtil/VAQInfoFormatter.h"

namespace Vaqnetlib_ns {

TVAQBit::TVAQBit(std::atomic<uint32_t>* Word, uint8_t Offset, uint8_t Size, const UnicodeString& Name)
    : FName(Name.empty() ? UnicodeString(u"TVAQBit") : Name),
      FOffset(Offset),
      FWord(Word),
      FMask(uint32_t((((uint64_t(1) << Size) - 1) << Offset) & 0xFFFFFFFFu)) {
    if (unsigned(Offset) + unsigned(Size) > 32)
        VAQLog(0x2001, u"Property %s exceeds field size. (Field: %d, Property: Ofs=%d, Size= %d", FName, 32,
               int(Offset), int(Size));
}

uint32_t TVAQBit::Get() const noexcept {
    return (FWord->load(std::memory_order_acquire) & FMask) >> FOffset;
}

bool TVAQBit::Set(uint32_t Value) {
    const uint32_t Bits = uint32_t((uint64_t(Value) << FOffset) & FMask);
    uint32_t Old = FWord->load(std::memory_order_acquire);
    do {
        if ((Old & FMask) == Bits)
            return false;
    } while (!FWord->compare_exchange_weak(Old, (Old & ~FMask) | Bits, std::memory_order_acq_rel,
                                           std::memory_order_acquire));
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 5)
        VAQLog(0x2006, u"%s: %d->%d", FName, int((Old & FMask) >> FOffset), int(Bits >> FOffset));
    return true;
}

TVAQCommState::TVAQCommState()
    : Active(&FWord, 0, 1, u"Active"),
      Connected(&FWord, 1, 1, u"Connected"),
      Connecting(&FWord, 2, 1, u"Connecting"),
      Closing(&FWord, 3, 1, u"Closing") {}

UnicodeString TVAQCommState::GetSetNames() const {
    UnicodeString Names;
    for (const TVAQBit* Bit : {&Active, &Connected, &Connecting, &Closing}) {
        if (Bit->Get() == 0)
            continue;
        if (!Names.empty())
            Names += u"/";
        Names += Bit->GetName();
    }
    return Names;
}

} // namespace Vaqnetlib_ns
