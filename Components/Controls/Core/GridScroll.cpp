// The draw grid's proportional scroll bar rule.
#include "Components/Controls/Core/GridScroll.h"

#include <algorithm>

namespace Vaqgrid_ns {

std::optional<TGridScrollInfo> ComputeGridScroll(std::span<const int32_t> sizes, int32_t fixedCount, int32_t first,
                                                 int32_t lineWidth, int32_t extent, bool proportional,
                                                 int32_t current) {
    const int64_t w = lineWidth;
    const int32_t count = static_cast<int32_t>(sizes.size());
    fixedCount = std::clamp(fixedCount, 0, count);
    int64_t fixed = w, total = w, before = w;
    for (int32_t i = 0; i < count; ++i) {
        if (i < fixedCount) {
            fixed += w + sizes[i];
        } else {
            total += w + sizes[i];
            if (i < first)
                before += w + sizes[i];
        }
    }
    if (fixedCount == count || total <= 0)
        return std::nullopt;
    // An extent smaller than the fixed part shows nothing of the rest.
    const double r = std::max(0.0, static_cast<double>(extent - fixed) / static_cast<double>(total));
    if (r >= 0.9999)
        return std::nullopt;
    const double p = extent < total ? static_cast<double>(before) / static_cast<double>(total - extent) * 128.0 : 0.0;
    TGridScrollInfo info;
    if (proportional) {
        info.Max = static_cast<int32_t>((127.0 + r) / (1.0 - r));
        info.Page = info.Max - 126;
        info.Pos = static_cast<int32_t>(p);
    } else {
        info.Max = 127;
        info.Page = 0;
        info.Pos = current;
    }
    return info;
}

} // namespace Vaqgrid_ns
