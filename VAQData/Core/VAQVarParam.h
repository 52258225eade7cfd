// TVAQVarParam: a short list of TVAQPropertyData values, the construction parameters of a class info.
#pragma once

#include "VAQData/Core/VAQPropertyData.h"

#include <atomic>
#include <cstdint>

namespace Bo_ns {

// Statistics of parameter-list sizes: every construction and assignment of a list except the
// default construction counts its resulting size here (0 to 4, and 5 or more in the last).
extern std::atomic<int32_t> VarParamSizeCounters[6];

// Up to four values are held in place; five or more live in one heap array of exactly count
// values. An index at or past the count reads EmptyPropertyData.
class TVAQVarParam {
public:
    TVAQVarParam() noexcept = default;
    explicit TVAQVarParam(const TVAQPropertyData& p0);
    TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1);
    TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1, const TVAQPropertyData& p2);
    TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1, const TVAQPropertyData& p2,
                 const TVAQPropertyData& p3);
    TVAQVarParam(const TVAQPropertyData* values, uint8_t count);
    TVAQVarParam(const TVAQVarParam& other);
    TVAQVarParam(TVAQVarParam&& other) noexcept;
    TVAQVarParam& operator=(const TVAQVarParam& other);
    TVAQVarParam& operator=(TVAQVarParam&& other) noexcept;
    virtual ~TVAQVarParam();

    uint8_t Count() const noexcept { return count_; }
    const TVAQPropertyData& Get(unsigned index) const noexcept;
    const TVAQPropertyData& operator[](unsigned index) const noexcept { return Get(index); }
    // Destroys the values and frees a heap array; the count is 0 afterwards, also for a list
    // whose values were held in place.
    void Clear() noexcept;

private:
    static constexpr unsigned InPlace = 4;
    TVAQPropertyData* Values() noexcept;
    const TVAQPropertyData* Values() const noexcept;
    void CopyFrom(const TVAQPropertyData* values, uint8_t count);
    void CopyFrom(const TVAQPropertyData* const* items, uint8_t count);
    void TakeFrom(TVAQVarParam& other) noexcept;
    void CountSize() const noexcept;

    // In-place storage of four values; holds the heap array's pointer when the list is longer.
    alignas(TVAQPropertyData) alignas(TVAQPropertyData*) unsigned char storage_[InPlace * sizeof(TVAQPropertyData)];
    uint8_t count_ = 0;
};

} // namespace Bo_ns
