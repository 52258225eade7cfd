// TAddressRun: the contiguous run of 16-bit addresses beside an address registry's list.
#include "VAQPXData/Ids/AddressRegistry.h"

#include <cstring>

namespace Pxd_ns {

void TAddressRun::clear() noexcept {
    FBuffer.clear();
    FFirst = 0;
    FLast = 0;
}

void TAddressRun::Recentre() {
    const size_t Size = size();
    std::vector<uint16_t> Buffer(2 * Size + 64);
    const size_t First = (Buffer.size() - Size) / 2;
    std::copy(begin(), end(), Buffer.begin() + static_cast<std::ptrdiff_t>(First));
    FBuffer.swap(Buffer);
    FFirst = First;
    FLast = First + Size;
}

void TAddressRun::insert(size_t Position, uint16_t Address) {
    const bool Front = Position < size() / 2;
    if (Front ? FFirst == 0 : FLast == FBuffer.size())
        Recentre();
    uint16_t* Run = FBuffer.data() + FFirst;
    if (Front) {
        std::memmove(Run - 1, Run, Position * sizeof(uint16_t));
        --FFirst;
    } else {
        std::memmove(Run + Position + 1, Run + Position, (size() - Position) * sizeof(uint16_t));
        ++FLast;
    }
    FBuffer[FFirst + Position] = Address;
}

void TAddressRun::erase(size_t Position) noexcept {
    uint16_t* Run = FBuffer.data() + FFirst;
    if (Position < size() / 2) {
        std::memmove(Run + 1, Run, Position * sizeof(uint16_t));
        ++FFirst;
    } else {
        std::memmove(Run + Position, Run + Position + 1, (size() - Position - 1) * sizeof(uint16_t));
        --FLast;
    }
}

} // namespace Pxd_ns
