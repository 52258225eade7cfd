// IVAQAppService and TVAQAppServiceBase: what every application service is, with the creator and deleter of the service
// pattern.
#pragma once

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "VAQData/Core/VAQClassID.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

// Service ids are class ids of the data layer (a header-only type; this library does not link the
// data library). The parser below writes the id constants from their registry text.
namespace Bo_ns {

namespace classid_detail {

constexpr uint32_t HexValue(char c) {
    const int digit = Platform::HexDigitValue(c);
    if (digit < 0)
        throw std::invalid_argument("Class id text holds a character that is no hexadecimal digit");
    return static_cast<uint32_t>(digit);
}

constexpr uint32_t HexField(std::string_view text, size_t pos, size_t digits) {
    uint32_t v = 0;
    for (size_t i = 0; i < digits; ++i)
        v = v << 4 | HexValue(text[pos + i]);
    return v;
}

} // namespace classid_detail

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional) into a class id. Meant for the
// service id constants, so a malformed text stops the build; at run time it throws
// std::invalid_argument.
constexpr TVAQClassID ClassIDFromText(std::string_view text) {
    using classid_detail::HexField;
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            throw std::invalid_argument("Class id text without braces");
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        throw std::invalid_argument("Class id text not in the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
    TVAQClassID id{};
    id.Data1 = HexField(text, 0, 8);
    id.Data2 = static_cast<uint16_t>(HexField(text, 9, 4));
    id.Data3 = static_cast<uint16_t>(HexField(text, 14, 4));
    id.Data4[0] = static_cast<uint8_t>(HexField(text, 19, 2));
    id.Data4[1] = static_cast<uint8_t>(HexField(text, 21, 2));
    for (size_t i = 0; i < 6; ++i)
        id.Data4[2 + i] = static_cast<uint8_t>(HexField(text, 24 + 2 * i, 2));
    return id;
}

} // namespace Bo_ns

namespace Vaqapp {

using Bo_ns::TVAQClassID;

class IVAQApp;
class TVAQAppServiceBase;
struct TVAQAppServiceData;

// Service flag: the service is started by the first query that asks to start it and shut down
// when its last reference is released, not by the application's start-up and shut-down.
constexpr uint32_t VAQ_SVC_FLAG_ONDEMAND = 0x00000001;

// An application service as the application object sees it.
class IVAQAppService {
public:
    virtual ~IVAQAppService() = default;
    // Starts or stops the service part registered under the id; answers whether it is started
    // (Init) or was stopped (Shutdown).
    virtual bool Init(IVAQApp* app, const TVAQClassID* serviceId) = 0;
    virtual bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) = 0;
    // Further ids the service answers to. Add answers true when the id was not there before,
    // Remove when it was there.
    virtual bool AddServiceID(const TVAQClassID* serviceId) = 0;
    virtual bool RemoveServiceID(const TVAQClassID* serviceId) = 0;
    virtual bool SupportsServiceID(const TVAQClassID* serviceId) = 0;
    virtual uint32_t GetServiceFlags() = 0;
    // Sets (on) or clears the bits of the mask.
    virtual void SetServiceFlags(uint32_t mask, bool on) = 0;
};

// The common base of the services and of the application object. Init and Shutdown answer false
// until a derived class overrides them. The id set and the flags may be read from any thread.
class TVAQAppServiceBase : public IVAQAppService {
public:
    TVAQAppServiceBase();
    ~TVAQAppServiceBase() override;
    TVAQAppServiceBase(const TVAQAppServiceBase&) = delete;
    TVAQAppServiceBase& operator=(const TVAQAppServiceBase&) = delete;

    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;
    // A null id is never added, removed or supported. Ids compare in all 16 bytes.
    bool AddServiceID(const TVAQClassID* serviceId) override;
    bool RemoveServiceID(const TVAQClassID* serviceId) override;
    bool SupportsServiceID(const TVAQClassID* serviceId) override;
    uint32_t GetServiceFlags() override;
    void SetServiceFlags(uint32_t mask, bool on) override;

    virtual TVAQAppServiceBase* AsService() { return this; }

private:
    std::unique_ptr<TVAQAppServiceData> data_;
};

// The creator of the service pattern: constructs T with the arguments. A Platform::Exception on
// the way is logged with the failure format ("Could not create TVAQServiceX: %s", the exception's
// message for %s; code 0x202) and answered with null; other exceptions pass on.
template <class T, class... A>
IVAQAppService* CreateAppService(std::u16string_view failureFormat, A&&... args) {
    try {
        T* service = new T(std::forward<A>(args)...);
        return static_cast<IVAQAppService*>(service);
    } catch (const Platform::Exception& e) {
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR, failureFormat,
                                          e.Message());
        return nullptr;
    }
}

// The deleter of the service pattern: null and a service of another class than T count as
// success and delete nothing. A Platform::Exception while deleting is logged as "Could not delete
// IVAQAppService(%p): %s" (code 0x202) and answered with false.
template <class T>
bool DeleteAppService(IVAQAppService* service) {
    if (!service)
        return true;
    T* concrete = dynamic_cast<T*>(service);
    if (!concrete)
        return true;
    try {
        delete concrete;
    } catch (const Platform::Exception& e) {
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR,
                                          u"Could not delete IVAQAppService(%p): %s", static_cast<const void*>(service),
                                          e.Message());
        return false;
    }
    return true;
}

} // namespace Vaqapp
