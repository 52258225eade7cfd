// The web client: IVAQHTTPClient with its listener, result codes and data ids, and the factory CreateVAQHTTPClient
// (libcurl underneath).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vaqsvc_web {

// Result codes of the client's operations, and the two the program reports itself.
enum : uint32_t {
    VAQHTTP_SUCCESS = 0,
    VAQHTTP_GENERAL_FAILURE = 100,
    VAQHTTP_INVALID_HANDLE = 101,
    VAQHTTP_INVALID_PARAMETER = 102,
    VAQHTTP_IN_PROGRESS = 103,
    VAQHTTP_INSUFFICIENT_BUFFER = 104,
    VAQHTTP_SSL_ERROR = 107,
    VAQHTTP_NOT_READY = 200,
    VAQHTTP_CANCELED = 201,
    VAQHTTP_CRITICAL_ERROR = 301,
};

// The name the program shows for a result code ("<UNKOWN>" for any other code).
const char16_t* GetHttpResultName(uint32_t code) noexcept;

// Results of a request that GetData hands out.
enum : uint32_t {
    VAQHTTP_DATA_RESCODE = 1,    // the HTTP status, four bytes
    VAQHTTP_DATA_RESTEXT = 2,    // the reason phrase, UTF-8
    VAQHTTP_DATA_RESCONTENT = 3, // the content bytes as received
    VAQHTTP_DATA_RESHEADER = 4,  // the header text, UTF-8 (see below)
    VAQHTTP_DATA_RESERRORMSG = 5 // the transfer's error text, UTF-8
};

// Limits every request runs with unless its caller sets others.
constexpr uint32_t kHttpConnectTimeoutMs = 10000;
constexpr uint32_t kHttpTotalTimeoutMs = 60000;
constexpr uint64_t kHttpMaxResponseBytes = 64ull * 1024 * 1024;
constexpr uint32_t kHttpMaxRedirects = 5;

// The limits of one request; 0 takes the default of that limit.
struct TVAQHttpLimits {
    uint32_t ConnectTimeoutMs = 0;
    uint32_t TotalTimeoutMs = 0;
    uint64_t MaxResponseBytes = 0;
    // A redirect is not followed: its answer is the request's answer.
    bool NoRedirects = false;
};

class IVAQHTTPClient;

// The program's object that the client calls while a request runs, on the requesting thread.
class IVAQHTTPClientListener {
public:
    virtual void OnBegin(IVAQHTTPClient* sender, uint32_t steps) = 0;
    virtual void OnEnd(IVAQHTTPClient* sender) = 0;
    virtual void OnProgress(IVAQHTTPClient* sender, uint32_t position) = 0;
    // The listener may change the certificate check of the request that begins.
    virtual void QuerySslVerifyOn(bool* verify) = 0;
    // Asked while the request runs, also while it waits for a server that sends nothing (then about once a second):
    // true ends the request at once with 201 and the error "Request cancelled".
    virtual bool QueryCancel() { return false; }

protected:
    ~IVAQHTTPClientListener() = default;
};

// One client makes any number of requests one after the other; each request keeps its results
// until CloseRequest. URLs and texts are zero-terminated UTF-16 strings.
//
// The header text (data id 4) lists the headers of the final answer as "name:value" items joined
// by ","; names are lower case, and "," and "%" inside values are written "%2C" and "%25". Its
// "content-length" item is the number of content bytes delivered.
class IVAQHTTPClient {
public:
    virtual void Release() = 0;
    virtual uint32_t Get(IVAQHTTPClientListener* listener, const char16_t* url, uint32_t* request) = 0;
    // Copies one result into the buffer; 104 with *size set to the size needed when it is too small.
    virtual uint32_t GetData(uint32_t request, void* buffer, uint32_t* size, uint32_t dataId) = 0;
    virtual uint32_t CloseRequest(uint32_t request) = 0;
    virtual uint32_t PostData(IVAQHTTPClientListener* listener, const char16_t* url, const void* data, uint32_t count,
                              const char16_t* text, uint32_t* request) = 0;
    // The text is a JSON document: it goes as UTF-8 with the content type "application/json".
    virtual uint32_t PostText(IVAQHTTPClientListener* listener, const char16_t* url, const char16_t* text,
                              uint32_t* request) = 0;
    // Multipart form: the bytes as the file part "file" named after name, the text as the field "data". The bytes are
    // read where they are while the request runs, not copied.
    virtual uint32_t PostMulti(IVAQHTTPClientListener* listener, const char16_t* url, const void* data, uint32_t count,
                               const char16_t* name, const char16_t* text, uint32_t* request) = 0;
    // Flag 0 when HTTPS can be used; the buffer receives the TLS library's version text (UTF-8).
    virtual uint32_t CheckHttpsTransport(uint32_t* flag, void* buffer, uint32_t* size) = 0;
    // Nothing is loaded from a folder: answers 0 and changes nothing.
    virtual uint32_t SetLibraryFolder(const char16_t* folder) = 0;
    virtual uint32_t SetSslVerify(bool on) = 0;

    // The certificate (PEM) that alone is trusted for the following requests, host names still
    // checked; null or empty returns to the system's trust store.
    virtual uint32_t SetPinnedCertificate(const char* pem) = 0;
    // Limits of the following requests.
    virtual uint32_t SetLimits(const TVAQHttpLimits& limits) = 0;
    // Moves the content bytes (data id 3) of a finished request into the text instead of copying
    // them; the request then holds no content. 101 for an unknown handle.
    virtual uint32_t TakeContent(uint32_t request, std::string& content) = 0;

    // Host names that the following requests reach at a fixed address, as "host:port:address" items; the
    // certificate check still sees the host name. None: the system's resolver.
    virtual uint32_t SetResolveEntries(const std::vector<std::string>& entries) {
        return entries.empty() ? VAQHTTP_SUCCESS : VAQHTTP_INVALID_PARAMETER;
    }
    // The following requests pass only when the server presents the public key of this certificate (PEM);
    // neither its chain nor the host name is checked. Null or empty returns to the normal checks.
    virtual uint32_t SetTrustedDeviceKey(const char* pem) {
        return pem == nullptr || *pem == '\0' ? VAQHTTP_SUCCESS : VAQHTTP_INVALID_PARAMETER;
    }
    // The certificate (PEM) that an https URL's server presents: a handshake with the check off and no HTTP
    // request. Uses the resolve entries and limits set before.
    virtual uint32_t GetPeerCertificate(const char16_t* url, std::string& pem) {
        pem.clear();
        return VAQHTTP_NOT_READY;
    }

protected:
    ~IVAQHTTPClient() = default;
};

// A new client, or null when none can be made. Tests may put another factory in its place.
IVAQHTTPClient* CreateVAQHTTPClient();
using TVAQHTTPClientFactory = IVAQHTTPClient* (*)();
// Null restores the libcurl client. Answers the factory that was set before.
TVAQHTTPClientFactory SetVAQHTTPClientFactory(TVAQHTTPClientFactory factory) noexcept;

// The SHA-256 fingerprint of a certificate (PEM) as upper-case hex pairs joined by ":"; empty when the text holds
// no certificate.
std::string CertificateFingerprint(const std::string& pem);

// The host part of a URL (no user part, no port), lower case; empty when there is none.
std::u16string HttpUrlHost(std::u16string_view url);
// The URL as it may be logged: scheme, host, port and path, without user part, query and fragment.
std::u16string HttpUrlForLog(std::u16string_view url);

} // namespace Vaqsvc_web
