// The pictures of the I/O signal list, kept in the library: the link mark and the flank marks (16 x 16 PNGs whose
// white is drawn transparent).
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

namespace Pxd_ns {

inline constexpr const char16_t* SignalFlankPictureNames[4] = {u"LOGIC_FLANK_HIGH", u"LOGIC_FLANK_LOW",
                                                               u"LOGIC_FLANK_RISING", u"LOGIC_FLANK_FALLING"};

const std::vector<uint8_t>& SignalLinkPicture();
// The flank's picture: 0 high, 1 low, 2 rising, 3 falling.
const std::vector<uint8_t>& SignalFlankPicture(uint8_t Flank);

} // namespace Pxd_ns
