// The draw grid's proportional scroll bar rule, without a toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Vaqgrid_ns {

struct TGridScrollInfo {
    int32_t Max = 0;
    int32_t Page = 0;
    int32_t Pos = 0;
};

// One bar: sizes of all rows (columns), the fixed ones first; first: the top row (left column) shown; extent: the
// grid's outer height (width); current: the bar's position now. The bar tracks 128 positions with a thumb as long as
// the visible part. None when the bar is to be left alone: everything shows, or there is nothing to scroll.
std::optional<TGridScrollInfo> ComputeGridScroll(std::span<const int32_t> sizes, int32_t fixedCount, int32_t first,
                                                 int32_t lineWidth, int32_t extent, bool proportional, int32_t current);

} // namespace Vaqgrid_ns
