// The password hashing service: IVAQServiceCrypto and TVAQServiceCrypto, which hash console user passwords with Argon2i
// as the consoles expect them.
#pragma once

#include "Shared/Services/VAQAppService.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_crypto {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Fills the buffer with random bytes; false when the system cannot give them.
using TRandomSource = bool (*)(uint8_t* buffer, size_t size);

// Replaces the source of the random salts (null: the system's generator); answers the one before.
// Meant for tests.
TRandomSource SetRandomSource(TRandomSource source) noexcept;

// Registered as "VAQSvcCrypto"; on demand.
class IVAQServiceCrypto {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{621231B6-09E7-4A31-938A-15EEBA0755E1}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    static IVAQAppService* Create(IVAQApp* app);
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // Hashes the password with the salt (an empty salt: 32 random bytes) and answers the encoded
    // text in encoded; 0 on success, otherwise the hash library's error code (or -1) with the
    // error text in encoded.
    virtual int32_t HashPassword(const std::u16string& password, const std::u16string& salt,
                                 std::u16string& encoded) = 0;

protected:
    ~IVAQServiceCrypto() = default;
};

class TVAQServiceCrypto : public Vaqapp::TVAQAppServiceBase, public IVAQServiceCrypto {
public:
    // Argon2i parameters the consoles check hashes with.
    static constexpr uint32_t kTimeCost = 10;
    static constexpr uint32_t kMemoryCostKiB = 1u << 10;
    static constexpr uint32_t kParallelism = 2;
    static constexpr size_t kHashLength = 32;
    static constexpr size_t kRandomSaltLength = 32;
    static constexpr size_t kEncodedBufferLength = 1023;

    explicit TVAQServiceCrypto(IVAQApp* app);
    ~TVAQServiceCrypto() override;

    // The hash library is linked into the program: starting always succeeds.
    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    int32_t HashPassword(const std::u16string& password, const std::u16string& salt, std::u16string& encoded) override;
};

} // namespace Vaqsvc_crypto
