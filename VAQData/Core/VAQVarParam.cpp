// TVAQVarParam: the parameter list with four values in place and a heap array beyond.
#include "VAQData/Core/VAQVarParam.h"

#include <new>
#include <utility>

namespace Bo_ns {

std::atomic<int32_t> VarParamSizeCounters[6];

void TVAQVarParam::CountSize() const noexcept {
    VarParamSizeCounters[count_ < 5 ? count_ : 5].fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyData* TVAQVarParam::Values() noexcept {
    if (count_ > InPlace) {
        TVAQPropertyData* heap;
        std::memcpy(&heap, storage_, sizeof(heap));
        return heap;
    }
    return std::launder(reinterpret_cast<TVAQPropertyData*>(storage_));
}

const TVAQPropertyData* TVAQVarParam::Values() const noexcept {
    return const_cast<TVAQVarParam*>(this)->Values();
}

void TVAQVarParam::CopyFrom(const TVAQPropertyData* values, uint8_t count) {
    const TVAQPropertyData* items[255];
    for (unsigned i = 0; i < count; ++i)
        items[i] = &values[i];
    CopyFrom(items, count);
}

void TVAQVarParam::CopyFrom(const TVAQPropertyData* const* items, uint8_t count) {
    // Expects an empty list.
    if (count == 0)
        return;
    TVAQPropertyData* target;
    TVAQPropertyData* heap = nullptr;
    if (count > InPlace) {
        heap = static_cast<TVAQPropertyData*>(::operator new(sizeof(TVAQPropertyData) * count));
        target = heap;
    } else {
        target = reinterpret_cast<TVAQPropertyData*>(storage_);
    }
    uint8_t made = 0;
    try {
        for (; made < count; ++made)
            new (&target[made]) TVAQPropertyData(*items[made]);
    } catch (...) {
        while (made > 0)
            target[--made].~TVAQPropertyData();
        ::operator delete(heap);
        throw;
    }
    if (heap)
        std::memcpy(storage_, &heap, sizeof(heap));
    count_ = count;
}

void TVAQVarParam::TakeFrom(TVAQVarParam& other) noexcept {
    // Expects an empty list. The values are moved bytewise; the other no longer destroys them.
    std::memcpy(storage_, other.storage_, sizeof(storage_));
    count_ = other.count_;
    other.count_ = 0;
}

TVAQVarParam::TVAQVarParam(const TVAQPropertyData& p0) {
    const TVAQPropertyData* items[] = {&p0};
    CopyFrom(items, 1);
    CountSize();
}

TVAQVarParam::TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1) {
    const TVAQPropertyData* items[] = {&p0, &p1};
    CopyFrom(items, 2);
    CountSize();
}

TVAQVarParam::TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1, const TVAQPropertyData& p2) {
    const TVAQPropertyData* items[] = {&p0, &p1, &p2};
    CopyFrom(items, 3);
    CountSize();
}

TVAQVarParam::TVAQVarParam(const TVAQPropertyData& p0, const TVAQPropertyData& p1, const TVAQPropertyData& p2,
                           const TVAQPropertyData& p3) {
    const TVAQPropertyData* items[] = {&p0, &p1, &p2, &p3};
    CopyFrom(items, 4);
    CountSize();
}

TVAQVarParam::TVAQVarParam(const TVAQPropertyData* values, uint8_t count) {
    if (values)
        CopyFrom(values, count);
    CountSize();
}

TVAQVarParam::TVAQVarParam(const TVAQVarParam& other) {
    CopyFrom(other.Values(), other.count_);
    CountSize();
}

TVAQVarParam::TVAQVarParam(TVAQVarParam&& other) noexcept {
    TakeFrom(other);
    CountSize();
}

TVAQVarParam& TVAQVarParam::operator=(const TVAQVarParam& other) {
    if (&other != this) {
        TVAQVarParam copy; // a failed copy leaves this list as it was
        copy.CopyFrom(other.Values(), other.count_);
        Clear();
        TakeFrom(copy);
    }
    CountSize();
    return *this;
}

TVAQVarParam& TVAQVarParam::operator=(TVAQVarParam&& other) noexcept {
    if (&other != this) {
        Clear();
        TakeFrom(other);
    }
    CountSize();
    return *this;
}

TVAQVarParam::~TVAQVarParam() {
    Clear();
}

const TVAQPropertyData& TVAQVarParam::Get(unsigned index) const noexcept {
    return index < count_ ? Values()[index] : EmptyPropertyData;
}

void TVAQVarParam::Clear() noexcept {
    if (count_ == 0)
        return;
    TVAQPropertyData* values = Values();
    for (unsigned i = 0; i < count_; ++i)
        values[i].~TVAQPropertyData();
    if (count_ > InPlace)
        ::operator delete(values);
    count_ = 0;
}

} // namespace Bo_ns
