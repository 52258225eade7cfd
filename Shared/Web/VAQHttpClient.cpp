// The web client over libcurl: one easy handle per request, certificate checks and pinning, limits on time and size,
// and the result texts.
#include "Shared/Web/VAQHttpClient.h"

#include "Platform/Encoding.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vaqsvc_web {

const char16_t* GetHttpResultName(uint32_t code) noexcept {
    switch (code) {
    case VAQHTTP_SUCCESS:
        return u"Success";
    case VAQHTTP_GENERAL_FAILURE:
        return u"GeneralFailure";
    case VAQHTTP_INVALID_HANDLE:
        return u"InvalidHandle";
    case VAQHTTP_INVALID_PARAMETER:
        return u"InvalidParameter";
    case VAQHTTP_IN_PROGRESS:
        return u"InProgress";
    case VAQHTTP_INSUFFICIENT_BUFFER:
        return u"InsuficcientBuffer";
    case VAQHTTP_SSL_ERROR:
        return u"SSLError";
    case VAQHTTP_NOT_READY:
        return u"NotReady";
    case VAQHTTP_CANCELED:
        return u"Canceled";
    case VAQHTTP_CRITICAL_ERROR:
        return u"CriticalError";
    default:
        return u"<UNKOWN>";
    }
}

namespace {

char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Scheme, authority and the rest of a URL.
struct TUrlParts {
    std::u16string_view Scheme, UserInfo, HostPort, Rest;
};

TUrlParts SplitUrl(std::u16string_view url) {
    TUrlParts parts;
    const size_t schemeEnd = url.find(u"://");
    if (schemeEnd == std::u16string_view::npos) {
        parts.Rest = url;
        return parts;
    }
    parts.Scheme = url.substr(0, schemeEnd);
    std::u16string_view after = url.substr(schemeEnd + 3);
    const size_t authorityEnd = after.find_first_of(u"/?#");
    std::u16string_view authority = after.substr(0, authorityEnd);
    parts.Rest = authorityEnd == std::u16string_view::npos ? std::u16string_view() : after.substr(authorityEnd);
    const size_t at = authority.rfind(u'@');
    if (at != std::u16string_view::npos) {
        parts.UserInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    parts.HostPort = authority;
    return parts;
}

// Escapes "%" and "," of a header value for the header text.
void AppendEscaped(std::string& out, std::string_view value) {
    for (char c : value) {
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2C";
        else
            out += c;
    }
}

// libcurl is loaded by the first request or transport question, not with the program: a run that makes no web
// request does not load it and the many libraries it needs. It is found as the loader would find it at start, by
// the name of the library the client is built against, and stays loaded.
// The name libcurl's library has had since its interface version 4 (curl 7.16).
constexpr const char* kCurlLibrary = "libcurl.so.4";

struct TCurl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_name) mime_name = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_data_cb) mime_data_cb = nullptr;
    decltype(&::curl_mime_filename) mime_filename = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

TCurl curl;
std::once_flag curlInitOnce;
bool curlInitOk = false;
// Why libcurl could not be loaded or started; empty while it could.
std::string curlLoadError;

bool LoadCurl() {
    void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        curlLoadError = std::string(kCurlLibrary) + " could not be loaded: " + (reason ? reason : "no reason given");
        return false;
    }
    TCurl loaded;
    auto bind = [library](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        return function != nullptr;
    };
    const bool all = bind(loaded.global_init, "curl_global_init") && bind(loaded.version_info, "curl_version_info") &&
                     bind(loaded.easy_init, "curl_easy_init") && bind(loaded.easy_setopt, "curl_easy_setopt") &&
                     bind(loaded.easy_getinfo, "curl_easy_getinfo") && bind(loaded.easy_perform, "curl_easy_perform") &&
                     bind(loaded.easy_strerror, "curl_easy_strerror") &&
                     bind(loaded.easy_cleanup, "curl_easy_cleanup") && bind(loaded.mime_init, "curl_mime_init") &&
                     bind(loaded.mime_addpart, "curl_mime_addpart") && bind(loaded.mime_name, "curl_mime_name") &&
                     bind(loaded.mime_data, "curl_mime_data") && bind(loaded.mime_data_cb, "curl_mime_data_cb") &&
                     bind(loaded.mime_filename, "curl_mime_filename") && bind(loaded.mime_type, "curl_mime_type") &&
                     bind(loaded.mime_free, "curl_mime_free") && bind(loaded.slist_append, "curl_slist_append") &&
                     bind(loaded.slist_free_all, "curl_slist_free_all");
    if (!all) {
        ::dlclose(library);
        curlLoadError = std::string(kCurlLibrary) + " lacks a function the client calls (a libcurl older than 7.56)";
        return false;
    }
    curl = loaded;
    return true;
}

// Loads and starts libcurl once; curlInitOk tells whether its functions may be called.
void InitCurlOnce() {
    std::call_once(curlInitOnce, [] {
        curlInitOk = LoadCurl();
        if (curlInitOk && curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            curlInitOk = false;
            curlLoadError = "libcurl's global start failed";
        }
    });
}

// "sha256//<base64>" of the certificate's public key, empty when the text holds no certificate.
std::string PublicKeyPin(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio)
        return {};
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                     &X509_free);
    if (!cert)
        return {};
    unsigned char* der = nullptr;
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
    if (length <= 0)
        return {};
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<size_t>(length), digest);
    OPENSSL_free(der);
    unsigned char base64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
    return "sha256//" + std::string(reinterpret_cast<const char*>(base64));
}

// The certificate of a PEM text, or null.
std::unique_ptr<X509, decltype(&X509_free)> ReadCertificate(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio)
        return {nullptr, &X509_free};
    return {PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free};
}

bool IsTlsError(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

// Bytes the caller holds for the time of the request, which libcurl reads from where they are.
struct TCallerBytes {
    const char* Data = nullptr;
    size_t Size = 0;
    size_t Position = 0;
};

size_t ReadCallerBytes(char* buffer, size_t size, size_t count, void* user) {
    auto* bytes = static_cast<TCallerBytes*>(user);
    const size_t length = std::min(size * count, bytes->Size - bytes->Position);
    if (length > 0)
        std::memcpy(buffer, bytes->Data + bytes->Position, length);
    bytes->Position += length;
    return length;
}

int SeekCallerBytes(void* user, curl_off_t offset, int origin) {
    auto* bytes = static_cast<TCallerBytes*>(user);
    if (origin != SEEK_SET || offset < 0 || static_cast<uint64_t>(offset) > bytes->Size)
        return CURL_SEEKFUNC_FAIL;
    bytes->Position = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

// The results of one request, kept until CloseRequest.
struct TRequest {
    CURL* Easy = nullptr;
    curl_mime* Mime = nullptr;
    curl_slist* Headers = nullptr;
    curl_slist* Resolve = nullptr;
    std::string Body;
    // The file part of a multipart form, read from the caller's memory while the request runs.
    TCallerBytes Part;
    std::string ContentType;
    IVAQHTTPClientListener* Listener = nullptr;
    class TCurlHttpClient* Client = nullptr;
    uint64_t MaxBytes = kHttpMaxResponseBytes;
    bool StartedHttps = false;

    uint32_t Status = 0;
    std::string Reason;
    std::vector<std::pair<std::string, std::string>> HeaderItems;
    uint64_t HeaderBytes = 0;
    std::string Content;
    // The content bytes delivered, kept for the header text when the content was taken.
    std::optional<size_t> DeliveredBytes;
    std::string ErrorMsg;
    bool TooLarge = false;
    bool HeadersTooLarge = false;
    // Headers are being read: from the start and from each status line to the blank line that ends its headers.
    bool InHeaders = true;
    bool RedirectRefused = false;
    // The listener asked to end the request.
    bool Cancelled = false;
    uint32_t LastProgress = 0;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    ~TRequest() {
        if (Easy)
            curl.easy_cleanup(Easy);
        if (Mime)
            curl.mime_free(Mime);
        if (Headers)
            curl.slist_free_all(Headers);
        if (Resolve)
            curl.slist_free_all(Resolve);
    }

    std::string HeaderText() const {
        std::string text;
        bool first = true;
        for (const auto& [name, value] : HeaderItems) {
            if (name == "content-length")
                continue;
            if (!first)
                text += ',';
            first = false;
            text += name;
            text += ':';
            AppendEscaped(text, value);
        }
        if (!first)
            text += ',';
        text += "content-length:" + std::to_string(DeliveredBytes ? *DeliveredBytes : Content.size());
        return text;
    }
};

constexpr uint64_t kMaxHeaderBytes = 1024 * 1024;

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<TRequest*>(user);
    const size_t bytes = size * count;
    if (request->Content.size() + bytes > request->MaxBytes) {
        request->TooLarge = true;
        return 0;
    }
    if (request->Content.empty()) {
        curl_off_t expected = -1;
        if (curl.easy_getinfo(request->Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK &&
            expected > 0 && static_cast<uint64_t>(expected) <= request->MaxBytes)
            request->Content.reserve(static_cast<size_t>(expected));
    }
    request->Content.append(data, bytes);
    return bytes;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<TRequest*>(user);
    const size_t bytes = size * count;
    request->HeaderBytes += bytes;
    if (request->HeaderBytes > kMaxHeaderBytes) {
        request->HeadersTooLarge = true;
        return 0;
    }
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty()) {
        request->InHeaders = false;
        return bytes;
    }
    if (StartsWithNoCase(line, "http/")) {
        request->InHeaders = true;
        // A new answer (a redirect's target or a final answer after 1xx): only its headers count.
        request->HeaderItems.clear();
        request->Reason.clear();
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second != std::string_view::npos)
            request->Reason = std::string(line.substr(second + 1));
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return bytes; // not a header line
    std::string name(line.substr(0, colon));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (name == "location" && StartsWithNoCase(value, "http:")) {
        char* current = nullptr;
        curl.easy_getinfo(request->Easy, CURLINFO_EFFECTIVE_URL, &current);
        if (request->StartedHttps || (current && StartsWithNoCase(current, "https:"))) {
            request->RedirectRefused = true;
            return 0;
        }
    }
    request->HeaderItems.emplace_back(std::move(name), std::string(value));
    return bytes;
}

int Progress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);

class TCurlHttpClient final : public IVAQHTTPClient {
public:
    void Release() override { delete this; }

    uint32_t Get(IVAQHTTPClientListener* listener, const char16_t* url, uint32_t* request) override {
        return Run(listener, url, request, [](TRequest&) { return true; });
    }

    uint32_t PostData(IVAQHTTPClientListener* listener, const char16_t* url, const void* data, uint32_t count,
                      const char16_t* text, uint32_t* request) override {
        if (count > 0 && data == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        std::string body(static_cast<const char*>(data), data ? count : 0);
        std::string type = text && *text ? Platform::Utf16ToUtf8(text) : std::string("application/octet-stream");
        return Run(listener, url, request, [&](TRequest& r) {
            r.Body = std::move(body);
            r.ContentType = "Content-Type: " + type;
            return SetBody(r);
        });
    }

    uint32_t PostText(IVAQHTTPClientListener* listener, const char16_t* url, const char16_t* text,
                      uint32_t* request) override {
        std::string body = text ? Platform::Utf16ToUtf8(text) : std::string();
        return Run(listener, url, request, [&](TRequest& r) {
            r.Body = std::move(body);
            r.ContentType = "Content-Type: application/json";
            return SetBody(r);
        });
    }

    uint32_t PostMulti(IVAQHTTPClientListener* listener, const char16_t* url, const void* data, uint32_t count,
                       const char16_t* name, const char16_t* text, uint32_t* request) override {
        if (count > 0 && data == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        const std::string fileName = name ? Platform::Utf16ToUtf8(name) : std::string();
        const std::string field = text ? Platform::Utf16ToUtf8(text) : std::string();
        return Run(listener, url, request, [&](TRequest& r) {
            r.Mime = curl.mime_init(r.Easy);
            if (!r.Mime)
                return false;
            curl_mimepart* part = curl.mime_addpart(r.Mime);
            curl.mime_name(part, "file");
            // Read from the caller's bytes where they are: no copy of a large configuration.
            r.Part = {data ? static_cast<const char*>(data) : "", data ? count : 0, 0};
            if (curl.mime_data_cb(part, static_cast<curl_off_t>(r.Part.Size), &ReadCallerBytes, &SeekCallerBytes,
                                  nullptr, &r.Part) != CURLE_OK)
                return false;
            curl.mime_filename(part, fileName.empty() ? "data" : fileName.c_str());
            curl.mime_type(part, "application/octet-stream");
            part = curl.mime_addpart(r.Mime);
            curl.mime_name(part, "data");
            curl.mime_data(part, field.data(), field.size());
            return curl.easy_setopt(r.Easy, CURLOPT_MIMEPOST, r.Mime) == CURLE_OK;
        });
    }

    uint32_t GetData(uint32_t request, void* buffer, uint32_t* size, uint32_t dataId) override {
        if (size == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        std::lock_guard<std::mutex> g(lock_);
        const auto it = requests_.find(request);
        if (it == requests_.end())
            return VAQHTTP_INVALID_HANDLE;
        const TRequest& r = *it->second;
        std::string text;
        const void* source = nullptr;
        size_t length = 0;
        uint32_t status = r.Status;
        switch (dataId) {
        case VAQHTTP_DATA_RESCODE:
            source = &status;
            length = sizeof status;
            break;
        case VAQHTTP_DATA_RESTEXT:
            source = r.Reason.data();
            length = r.Reason.size();
            break;
        case VAQHTTP_DATA_RESCONTENT:
            source = r.Content.data();
            length = r.Content.size();
            break;
        case VAQHTTP_DATA_RESHEADER:
            text = r.HeaderText();
            source = text.data();
            length = text.size();
            break;
        case VAQHTTP_DATA_RESERRORMSG:
            source = r.ErrorMsg.data();
            length = r.ErrorMsg.size();
            break;
        default:
            return VAQHTTP_INVALID_PARAMETER;
        }
        if (length > UINT32_MAX)
            return VAQHTTP_GENERAL_FAILURE;
        if (*size < length || (length > 0 && buffer == nullptr)) {
            *size = static_cast<uint32_t>(length);
            return VAQHTTP_INSUFFICIENT_BUFFER;
        }
        if (length > 0)
            std::memcpy(buffer, source, length);
        *size = static_cast<uint32_t>(length);
        return VAQHTTP_SUCCESS;
    }

    uint32_t TakeContent(uint32_t request, std::string& content) override {
        std::lock_guard<std::mutex> g(lock_);
        const auto it = requests_.find(request);
        if (it == requests_.end())
            return VAQHTTP_INVALID_HANDLE;
        TRequest& r = *it->second;
        r.DeliveredBytes = r.Content.size();
        content = std::move(r.Content);
        r.Content = std::string();
        return VAQHTTP_SUCCESS;
    }

    uint32_t CloseRequest(uint32_t request) override {
        std::unique_ptr<TRequest> gone;
        std::lock_guard<std::mutex> g(lock_);
        const auto it = requests_.find(request);
        if (it == requests_.end())
            return VAQHTTP_INVALID_HANDLE;
        gone = std::move(it->second);
        requests_.erase(it);
        return VAQHTTP_SUCCESS;
    }

    uint32_t CheckHttpsTransport(uint32_t* flag, void* buffer, uint32_t* size) override {
        if (flag == nullptr || size == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        InitCurlOnce();
        // Without libcurl there is no transport at all: said with the reason, never asked of a library not there.
        const curl_version_info_data* info = curlInitOk ? curl.version_info(CURLVERSION_NOW) : nullptr;
        const bool tls = info && (info->features & CURL_VERSION_SSL) && info->ssl_version;
        const std::string text = tls          ? std::string(info->ssl_version)
                                 : curlInitOk ? std::string("No TLS library")
                                              : "No HTTP library: " + curlLoadError;
        if (*size < text.size() + 1 || buffer == nullptr) {
            *size = static_cast<uint32_t>(text.size() + 1);
            return VAQHTTP_INSUFFICIENT_BUFFER;
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        *size = static_cast<uint32_t>(text.size());
        *flag = tls ? 0 : 1;
        return VAQHTTP_SUCCESS;
    }

    uint32_t SetLibraryFolder(const char16_t*) override { return VAQHTTP_SUCCESS; }

    uint32_t SetSslVerify(bool on) override {
        verify_ = on;
        return VAQHTTP_SUCCESS;
    }

    uint32_t SetPinnedCertificate(const char* pem) override {
        if (pem == nullptr || *pem == '\0') {
            pem_.clear();
            pin_.clear();
            return VAQHTTP_SUCCESS;
        }
        std::string key = PublicKeyPin(pem);
        if (key.empty())
            return VAQHTTP_INVALID_PARAMETER;
        pem_ = pem;
        pin_ = std::move(key);
        return VAQHTTP_SUCCESS;
    }

    uint32_t SetLimits(const TVAQHttpLimits& limits) override {
        limits_ = limits;
        return VAQHTTP_SUCCESS;
    }

    uint32_t SetResolveEntries(const std::vector<std::string>& entries) override {
        for (const std::string& entry : entries)
            if (entry.empty() || entry.find_first_of(" \t\r\n,") != std::string::npos)
                return VAQHTTP_INVALID_PARAMETER;
        resolve_ = entries;
        return VAQHTTP_SUCCESS;
    }

    uint32_t SetTrustedDeviceKey(const char* pem) override {
        if (pem == nullptr || *pem == '\0') {
            trustedPin_.clear();
            return VAQHTTP_SUCCESS;
        }
        std::string key = PublicKeyPin(pem);
        if (key.empty())
            return VAQHTTP_INVALID_PARAMETER;
        trustedPin_ = std::move(key);
        return VAQHTTP_SUCCESS;
    }

    uint32_t GetPeerCertificate(const char16_t* url16, std::string& pem) override {
        pem.clear();
        if (url16 == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        const std::string url = Platform::Utf16ToUtf8(url16);
        if (!StartsWithNoCase(url, "https://"))
            return VAQHTTP_INVALID_PARAMETER;
        InitCurlOnce();
        TRequest r;
        if (!curlInitOk || !(r.Easy = curl.easy_init()))
            return VAQHTTP_GENERAL_FAILURE;
        CURL* e = r.Easy;
        const std::string noProxy = NoProxyList();
        // Only the handshake: the connection ends once the certificate is there, no request is sent.
        bool ok = curl.easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_ERRORBUFFER, r.ErrorBuffer) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_CERTINFO, 1L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str()) == CURLE_OK;
        ok = ok && SetTimes(e);
        ok = ok && SetResolve(r);
        if (!ok)
            return VAQHTTP_GENERAL_FAILURE;
        const CURLcode result = curl.easy_perform(e);
        if (result != CURLE_OK)
            return IsTlsError(result) ? VAQHTTP_SSL_ERROR : VAQHTTP_GENERAL_FAILURE;
        curl_certinfo* info = nullptr;
        if (curl.easy_getinfo(e, CURLINFO_CERTINFO, &info) != CURLE_OK || info == nullptr || info->num_of_certs < 1)
            return VAQHTTP_GENERAL_FAILURE;
        for (curl_slist* item = info->certinfo[0]; item != nullptr; item = item->next)
            if (std::strncmp(item->data, "Cert:", 5) == 0)
                pem = item->data + 5;
        if (!ReadCertificate(pem)) {
            pem.clear();
            return VAQHTTP_GENERAL_FAILURE;
        }
        return VAQHTTP_SUCCESS;
    }

    void ReportProgress(TRequest& r, uint32_t position) {
        if (r.Listener && position > r.LastProgress) {
            r.LastProgress = position;
            r.Listener->OnProgress(this, position);
        }
    }

private:
    static bool SetBody(TRequest& r) {
        if (!r.ContentType.empty())
            r.Headers = curl.slist_append(r.Headers, r.ContentType.c_str());
        return curl.easy_setopt(r.Easy, CURLOPT_POST, 1L) == CURLE_OK &&
               curl.easy_setopt(r.Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size())) ==
                   CURLE_OK &&
               curl.easy_setopt(r.Easy, CURLOPT_POSTFIELDS, r.Body.data()) == CURLE_OK &&
               (r.Headers == nullptr || curl.easy_setopt(r.Easy, CURLOPT_HTTPHEADER, r.Headers) == CURLE_OK);
    }

    static std::string NoProxyList() {
        std::string list = "localhost,127.0.0.0/8,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            if (const char* value = std::getenv(name); value && *value) {
                list += ',';
                list += value;
                break;
            }
        }
        return list;
    }

    bool SetTimes(CURL* e) const {
        const uint32_t connectMs = limits_.ConnectTimeoutMs ? limits_.ConnectTimeoutMs : kHttpConnectTimeoutMs;
        const uint32_t totalMs = limits_.TotalTimeoutMs ? limits_.TotalTimeoutMs : kHttpTotalTimeoutMs;
        return curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs)) == CURLE_OK &&
               curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs)) == CURLE_OK;
    }

    bool SetResolve(TRequest& r) const {
        for (const std::string& entry : resolve_) {
            curl_slist* list = curl.slist_append(r.Resolve, entry.c_str());
            if (list == nullptr)
                return false;
            r.Resolve = list;
        }
        return r.Resolve == nullptr || curl.easy_setopt(r.Easy, CURLOPT_RESOLVE, r.Resolve) == CURLE_OK;
    }

    template <class Prepare>
    uint32_t Run(IVAQHTTPClientListener* listener, const char16_t* url16, uint32_t* handle, Prepare&& prepare) {
        if (handle == nullptr || url16 == nullptr)
            return VAQHTTP_INVALID_PARAMETER;
        *handle = 0;
        const std::string url = Platform::Utf16ToUtf8(url16);
        const bool https = StartsWithNoCase(url, "https://");
        auto r = std::make_unique<TRequest>();
        r->Listener = listener;
        r->Client = this;
        r->StartedHttps = https;
        r->MaxBytes = limits_.MaxResponseBytes ? limits_.MaxResponseBytes : kHttpMaxResponseBytes;
        uint32_t code = VAQHTTP_SUCCESS;
        if (!https && !StartsWithNoCase(url, "http://")) {
            r->ErrorMsg = "Only http and https URLs are allowed";
            code = VAQHTTP_INVALID_PARAMETER;
        } else {
            code = Perform(*r, url, https, listener, prepare);
        }
        std::lock_guard<std::mutex> g(lock_);
        uint32_t id = ++nextId_;
        if (id == 0)
            id = ++nextId_;
        requests_[id] = std::move(r);
        *handle = id;
        return code;
    }

    template <class Prepare>
    uint32_t Perform(TRequest& r, const std::string& url, bool https, IVAQHTTPClientListener* listener,
                     Prepare& prepare) {
        InitCurlOnce();
        if (!curlInitOk || !(r.Easy = curl.easy_init())) {
            r.ErrorMsg = "The HTTP library could not be started";
            if (!curlLoadError.empty())
                r.ErrorMsg += ": " + curlLoadError;
            return VAQHTTP_GENERAL_FAILURE;
        }
        bool verify = verify_;
        if (listener)
            listener->QuerySslVerifyOn(&verify);
        CURL* e = r.Easy;
        const std::string noProxy = NoProxyList();
        bool ok = curl.easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_ERRORBUFFER, r.ErrorBuffer) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https") == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, limits_.NoRedirects ? 0L : 1L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects)) == CURLE_OK;
        ok = ok && SetTimes(e);
        ok = ok && SetResolve(r);
        ok = ok && curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.MaxBytes)) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str()) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_WRITEDATA, &r) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_HEADERDATA, &r) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress) == CURLE_OK;
        ok = ok && curl.easy_setopt(e, CURLOPT_XFERINFODATA, &r) == CURLE_OK;
        if (!trustedPin_.empty()) {
            // A device's own key, trusted by the user: that key alone passes, whatever signed it and for whatever
            // name it was made.
            ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L) == CURLE_OK;
            ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L) == CURLE_OK;
            ok = ok && curl.easy_setopt(e, CURLOPT_PINNEDPUBLICKEY, trustedPin_.c_str()) == CURLE_OK;
        } else {
            ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L) == CURLE_OK;
            ok = ok && curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L) == CURLE_OK;
        }
        if (ok && verify && trustedPin_.empty() && !pem_.empty()) {
            curl_blob blob{const_cast<char*>(pem_.data()), pem_.size(), CURL_BLOB_COPY};
            ok = curl.easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK &&
                 curl.easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK &&
                 curl.easy_setopt(e, CURLOPT_PINNEDPUBLICKEY, pin_.c_str()) == CURLE_OK;
        }
        ok = ok && prepare(r);
        if (!ok) {
            r.ErrorMsg = "The request could not be prepared";
            return VAQHTTP_GENERAL_FAILURE;
        }
        if (listener)
            listener->OnBegin(this, 100);
        const CURLcode result = curl.easy_perform(e);
        if (listener)
            listener->OnEnd(this);
        long status = 0;
        curl.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        r.Status = static_cast<uint32_t>(status);
        if (result == CURLE_OK)
            return VAQHTTP_SUCCESS;
        r.ErrorMsg = r.ErrorBuffer[0] ? std::string(r.ErrorBuffer) : std::string(curl.easy_strerror(result));
        if (r.Cancelled && result == CURLE_ABORTED_BY_CALLBACK) {
            r.ErrorMsg = "Request cancelled";
            r.Content.clear();
            return VAQHTTP_CANCELED;
        }
        if (r.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.ErrorMsg = "Response larger than " + std::to_string(r.MaxBytes) + " bytes";
            r.Content.clear();
            return VAQHTTP_GENERAL_FAILURE;
        }
        if (r.HeadersTooLarge) {
            r.ErrorMsg = "Response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
            return VAQHTTP_GENERAL_FAILURE;
        }
        // libcurl refuses a header line above its own limit as if memory had run out (newer versions with a code of
        // its own, 100).
        if (r.InHeaders && (result == CURLE_OUT_OF_MEMORY || static_cast<int>(result) == 100)) {
            r.ErrorMsg = "Response header line longer than " + std::to_string(CURL_MAX_HTTP_HEADER) + " bytes";
            return VAQHTTP_GENERAL_FAILURE;
        }
        if (r.RedirectRefused) {
            r.ErrorMsg = "Redirect from https to http refused";
            return VAQHTTP_INVALID_PARAMETER;
        }
        if (IsTlsError(result))
            return VAQHTTP_SSL_ERROR;
        if (result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_URL_MALFORMAT)
            return VAQHTTP_INVALID_PARAMETER;
        return VAQHTTP_GENERAL_FAILURE;
    }

    std::mutex lock_;
    std::map<uint32_t, std::unique_ptr<TRequest>> requests_;
    uint32_t nextId_ = 0;
    bool verify_ = true;
    std::string pem_;
    std::string pin_;
    std::string trustedPin_;
    std::vector<std::string> resolve_;
    TVAQHttpLimits limits_;
};

// libcurl calls it while the request runs, at least about once a second while nothing arrives; a non-zero answer
// ends the transfer.
int Progress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* r = static_cast<TRequest*>(user);
    if (r->Listener && r->Listener->QueryCancel()) {
        r->Cancelled = true;
        return 1;
    }
    if (dlTotal > 0 && dlNow >= 0)
        r->Client->ReportProgress(*r, static_cast<uint32_t>(std::min<curl_off_t>(100, dlNow * 100 / dlTotal)));
    return 0;
}

IVAQHTTPClient* CreateCurlClient() {
    return new TCurlHttpClient();
}

std::atomic<TVAQHTTPClientFactory> clientFactory{nullptr};

} // namespace

IVAQHTTPClient* CreateVAQHTTPClient() {
    try {
        const TVAQHTTPClientFactory factory = clientFactory.load();
        return factory ? factory() : CreateCurlClient();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TVAQHTTPClientFactory SetVAQHTTPClientFactory(TVAQHTTPClientFactory factory) noexcept {
    return clientFactory.exchange(factory);
}

std::string CertificateFingerprint(const std::string& pem) {
    const auto cert = ReadCertificate(pem);
    if (!cert)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(cert.get(), EVP_sha256(), digest, &length) != 1)
        return {};
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i > 0)
            text += ':';
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

std::u16string HttpUrlHost(std::u16string_view url) {
    std::u16string_view host = SplitUrl(url).HostPort;
    if (!host.empty() && host.front() == u'[') {
        const size_t close = host.find(u']');
        host = close == std::u16string_view::npos ? host.substr(1) : host.substr(1, close - 1);
    } else if (const size_t colon = host.rfind(u':'); colon != std::u16string_view::npos) {
        host = host.substr(0, colon);
    }
    std::u16string lower(host);
    for (char16_t& c : lower)
        c = LowerAscii(c);
    return lower;
}

std::u16string HttpUrlForLog(std::u16string_view url) {
    const TUrlParts parts = SplitUrl(url);
    std::u16string_view rest = parts.Rest;
    rest = rest.substr(0, rest.find_first_of(u"?#"));
    if (parts.Scheme.empty())
        return std::u16string(rest);
    std::u16string out(parts.Scheme);
    out += u"://";
    out += parts.HostPort;
    out += rest;
    return out;
}

} // namespace Vaqsvc_web
