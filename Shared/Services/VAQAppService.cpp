// TVAQAppServiceBase: the service id set and the flags every application service carries.
#include "Shared/Services/VAQAppService.h"

#include <atomic>
#include <mutex>
#include <set>

namespace Vaqapp {

namespace {

// Orders ids over all 16 bytes.
struct TClassIDLess {
    bool operator()(const TVAQClassID& a, const TVAQClassID& b) const noexcept {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};

} // namespace

struct TVAQAppServiceData {
    // Ids served besides the id of the registry entry.
    std::set<TVAQClassID, TClassIDLess> serviceIds;
    std::mutex idLock;
    std::atomic<uint32_t> flags{0};
};

TVAQAppServiceBase::TVAQAppServiceBase() {
    Vaqinfo_ns::TVAQFI fi(u"TVAQAppServiceBase::TVAQAppServiceBase");
    data_ = std::make_unique<TVAQAppServiceData>();
}

TVAQAppServiceBase::~TVAQAppServiceBase() = default;

bool TVAQAppServiceBase::Init(IVAQApp*, const TVAQClassID*) {
    return false;
}

bool TVAQAppServiceBase::Shutdown(IVAQApp*, const TVAQClassID*) {
    return false;
}

bool TVAQAppServiceBase::AddServiceID(const TVAQClassID* serviceId) {
    if (!serviceId)
        return false;
    std::lock_guard<std::mutex> guard(data_->idLock);
    return data_->serviceIds.insert(*serviceId).second;
}

bool TVAQAppServiceBase::RemoveServiceID(const TVAQClassID* serviceId) {
    if (!serviceId)
        return false;
    std::lock_guard<std::mutex> guard(data_->idLock);
    return data_->serviceIds.erase(*serviceId) != 0;
}

bool TVAQAppServiceBase::SupportsServiceID(const TVAQClassID* serviceId) {
    if (!serviceId)
        return false;
    std::lock_guard<std::mutex> guard(data_->idLock);
    return data_->serviceIds.count(*serviceId) != 0;
}

uint32_t TVAQAppServiceBase::GetServiceFlags() {
    return data_->flags.load(std::memory_order_acquire);
}

void TVAQAppServiceBase::SetServiceFlags(uint32_t mask, bool on) {
    if (on)
        data_->flags.fetch_or(mask, std::memory_order_acq_rel);
    else
        data_->flags.fetch_and(~mask, std::memory_order_acq_rel);
}

} // namespace Vaqapp
