// The password hashing service: strict UTF-8 of password and salt, the random salt, the Argon2i call and its log line
// without the hash.
#include "Shared/Services/VAQServiceCrypto.h"

#include "Platform/Encoding.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <argon2.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string.h>
#include <sys/random.h>
#include <vector>

namespace Vaqsvc_crypto {

namespace {

constexpr uint32_t kLogHash = Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_DEBUG; // 0x105

bool SystemRandom(uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = getrandom(buffer + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::atomic<TRandomSource> randomSource{nullptr};

// UTF-8 of the text; false for an unpaired surrogate (nothing is replaced).
bool StrictUtf8(std::u16string_view in, std::string& out) {
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    out = Platform::Utf16ToUtf8(in);
    return true;
}

// Overwrites the bytes before the text goes.
void Wipe(std::string& s) {
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

std::u16string Latin(const char* text) {
    std::u16string out;
    for (const char* p = text; p && *p; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

} // namespace

TRandomSource SetRandomSource(TRandomSource source) noexcept {
    return randomSource.exchange(source);
}

IVAQAppService* IVAQServiceCrypto::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServiceCrypto>(u"%s", app);
}

bool IVAQServiceCrypto::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServiceCrypto>(service);
}

TVAQServiceCrypto::TVAQServiceCrypto(IVAQApp*) {
    SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true);
}

TVAQServiceCrypto::~TVAQServiceCrypto() = default;

bool TVAQServiceCrypto::Init(IVAQApp*, const TVAQClassID*) {
    AddServiceID(GetServiceID());
    return true;
}

bool TVAQServiceCrypto::Shutdown(IVAQApp*, const TVAQClassID*) {
    return true;
}

int32_t TVAQServiceCrypto::HashPassword(const std::u16string& password, const std::u16string& salt,
                                        std::u16string& encoded) {
    std::string saltBytes;
    if (!salt.empty()) {
        if (!StrictUtf8(salt, saltBytes)) {
            encoded = u"Argon2 Error: the salt is no valid text";
            return -1;
        }
    } else {
        saltBytes.assign(kRandomSaltLength, '\0');
        TRandomSource source = randomSource.load();
        const bool ok = source ? source(reinterpret_cast<uint8_t*>(saltBytes.data()), saltBytes.size())
                               : SystemRandom(reinterpret_cast<uint8_t*>(saltBytes.data()), saltBytes.size());
        if (!ok) {
            encoded = u"Argon2 Error: no random salt";
            return -1;
        }
    }
    std::string passwordBytes;
    if (!StrictUtf8(password, passwordBytes)) {
        encoded = u"Argon2 Error: the password is no valid text";
        return -1;
    }

    const auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(kEncodedBufferLength + 1, '\0');
    const int result =
        argon2i_hash_encoded(kTimeCost, kMemoryCostKiB, kParallelism, passwordBytes.data(), passwordBytes.size(),
                             saltBytes.data(), saltBytes.size(), kHashLength, buffer.data(), kEncodedBufferLength);
    Wipe(passwordBytes);
    if (result == ARGON2_OK) {
        encoded = Latin(buffer.data());
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        // The hash stays out of the log.
        Vaqinfo_ns::InfoFormatter().Print(kLogHash, u"User Password hash(%s) created in %llu us",
                                          std::u16string(u"***"), static_cast<unsigned long long>(elapsed));
    } else {
        encoded = u"Argon2 Error: " + Latin(argon2_error_message(result));
    }
    explicit_bzero(buffer.data(), buffer.size());
    return result;
}

} // namespace Vaqsvc_crypto
