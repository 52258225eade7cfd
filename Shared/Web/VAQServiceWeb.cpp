// The web service: one request object per operation, reading the results into the record, the HTTPS check and the
// catalogue.
#include "Shared/Web/VAQServiceWeb.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace Vaqsvc_web {

using http_ns::kLogHttpError;
using http_ns::kLogHttpInfo;
using http_ns::kLogHttpWarn;

namespace {

constexpr uint32_t kLogPost = 0x205;
// Room beside the content for the header text, which the client caps at 1 MiB.
constexpr uint64_t kHeaderRoom = 2 * 1024 * 1024;

std::atomic<ICatalogueWindowHost*> catalogueHost{nullptr};

uint32_t ElapsedMs(std::chrono::steady_clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

UnicodeString FromUtf8Lenient(std::string_view bytes) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(bytes, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(bytes);
}

// Writes the bytes into the stream at its position.
void WriteBytes(Platform::TStream* stream, std::string_view content) {
    if (stream == nullptr || content.empty())
        return;
    stream->WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
}

} // namespace

ICatalogueWindowHost* SetCatalogueWindowHost(ICatalogueWindowHost* host) noexcept {
    return catalogueHost.exchange(host);
}

// ---- TVAQHTTPLoadProgress ----

TVAQHTTPLoadProgress::TVAQHTTPLoadProgress(TVAQServiceWeb* service, IVAQHttRequestCB* userCaller)
    : service_(service), userCaller_(userCaller) {}

void TVAQHTTPLoadProgress::Log(std::u16string_view source, uint32_t code, std::u16string_view text) {
    Vaqinfo_ns::InfoFormatter().Print(code, u"%s - %s", source, text);
}

void TVAQHTTPLoadProgress::ReadSslVerifyOn(bool* verify) {
    if (userCaller_)
        userCaller_->GetSslVerifyOn(verify);
}

void TVAQHTTPLoadProgress::FromJSON(const UnicodeString& json) {
    if (userCaller_)
        userCaller_->FromJSON(json);
}

void TVAQHTTPLoadProgress::TakeRecord(http_ns::TVAQHttpRequestData& finished) {
    if (userCaller_)
        userCaller_->TakeRecord(finished);
}

std::string TVAQHTTPLoadProgress::GetPinnedCertificate() {
    return userCaller_ ? userCaller_->GetPinnedCertificate() : std::string();
}

TVAQHttpLimits TVAQHTTPLoadProgress::GetLimits() {
    return userCaller_ ? userCaller_->GetLimits() : TVAQHttpLimits();
}

std::vector<std::string> TVAQHTTPLoadProgress::GetResolveEntries() {
    return userCaller_ ? userCaller_->GetResolveEntries() : std::vector<std::string>();
}

std::string TVAQHTTPLoadProgress::GetTrustedDeviceKey() {
    return userCaller_ ? userCaller_->GetTrustedDeviceKey() : std::string();
}

bool TVAQHTTPLoadProgress::GetCancelled() {
    return userCaller_ != nullptr && userCaller_->GetCancelled();
}

// ---- TVAQHttpRespone ----

TVAQHttpRespone::TVAQHttpRespone(TVAQHttpRequest* request) : request_(request) {}

std::string_view TVAQHttpRespone::GetContent() const noexcept {
    if (const std::string* bin = request_->GetRequestData()->GetResponseData()->GetContentBin())
        return *bin;
    return content_;
}

void TVAQHttpRespone::ReadResponse() {
    IVAQHTTPClient* client = request_->GetClient();
    if (client == nullptr || request_->GetRequestHandle() == 0)
        return;
    for (uint32_t id : {VAQHTTP_DATA_RESHEADER, VAQHTTP_DATA_RESCODE, VAQHTTP_DATA_RESTEXT, VAQHTTP_DATA_RESCONTENT,
                        VAQHTTP_DATA_RESERRORMSG})
        DoReadResponse(id);

    http_ns::TVAQHttpRequestData* record = request_->GetRequestData();
    http_ns::TVAQHttpResponseData* response = record->GetResponseData();
    IVAQHttRequestCB* caller = request_->GetCaller();
    // Content check of a JSON answer; the log names the outcome and the size, never the content.
    if (caller && ::Trim(response->GetHeader(u"content-type")) == u"application/json") {
        if (http_ns::DecimalOrZero(response->GetHeader(u"content-length")) >= 1) {
            if (response->IsValidJSON())
                caller->Log(u"HttpRespone", kLogHttpInfo,
                            Platform::Format(u"JSON content is VALID (%u characters)",
                                             static_cast<uint32_t>(response->GetResContent().size())));
            else
                caller->Log(u"HttpRespone", kLogHttpWarn,
                            Platform::Format(u"!!! JSON content is INVALID !!! Err:\n%s", response->GetJSONError()));
        }
    }
    if (caller && Vaqinfo_ns::CodePasses(kLogHttpInfo, Vaqinfo_ns::InfoFormatter().GetMessageFilter()))
        caller->Log(u"VAQHttpRequest", kLogHttpInfo,
                    Platform::Format(u"%s took %ums.\n%s", u"TVAQHttpRespone::ReadResponse", record->GetReqDuration(),
                                     record->LogSummary()));
}

void TVAQHttpRespone::DoReadResponse(uint32_t dataId) {
    IVAQHTTPClient* client = request_->GetClient();
    IVAQHttRequestCB* caller = request_->GetCaller();
    http_ns::TVAQHttpResponseData* response = request_->GetRequestData()->GetResponseData();
    auto fail = [&](uint32_t code) {
        if (caller)
            caller->Log(u"HttpRespone", kLogHttpWarn,
                        Platform::Format(u"Failed to get response data, DataID(%u) Err(%u)", dataId, code));
    };
    std::string bytes;
    uint32_t code = VAQHTTP_INVALID_PARAMETER;
    // The content moves out of the client when it can, instead of being copied.
    if (dataId == VAQHTTP_DATA_RESCONTENT) {
        code = client->TakeContent(request_->GetRequestHandle(), bytes);
        if (code == VAQHTTP_SUCCESS && bytes.size() > request_->GetDataCap()) {
            fail(VAQHTTP_INSUFFICIENT_BUFFER);
            return;
        }
    }
    if (code != VAQHTTP_SUCCESS) {
        uint32_t size = 0;
        code = client->GetData(request_->GetRequestHandle(), nullptr, &size, dataId);
        if (code == VAQHTTP_INSUFFICIENT_BUFFER) {
            if (size > request_->GetDataCap()) {
                fail(code);
                return;
            }
            bytes.resize(size);
            // A second 104 means the item changed size under us: it is skipped.
            code = client->GetData(request_->GetRequestHandle(), bytes.data(), &size, dataId);
            if (code == VAQHTTP_SUCCESS && size < bytes.size())
                bytes.resize(size);
        }
    }
    if (code != VAQHTTP_SUCCESS) {
        fail(code);
        return;
    }
    const std::string_view data(bytes);
    switch (dataId) {
    case VAQHTTP_DATA_RESCODE: {
        uint32_t status = 0;
        if (data.size() >= sizeof status)
            std::memcpy(&status, data.data(), sizeof status);
        response->SetResCode(status);
        break;
    }
    case VAQHTTP_DATA_RESTEXT:
        response->SetResText(FromUtf8Lenient(data));
        break;
    case VAQHTTP_DATA_RESHEADER:
        response->SetResHeader(FromUtf8Lenient(data));
        break;
    case VAQHTTP_DATA_RESERRORMSG:
        response->SetResErrorMsg(FromUtf8Lenient(data));
        break;
    case VAQHTTP_DATA_RESCONTENT: {
        std::u16string text;
        if (Platform::Utf8ToUtf16(data, text)) {
            response->SetResContent(UnicodeString(std::move(text)));
            response->ClearContentBin();
            content_ = std::move(bytes);
        } else {
            Vaqinfo_ns::InfoFormatter().Print(
                kLogHttpError, u"%s: the content (%u bytes) is no UTF-8 text; it is kept as raw bytes only",
                u"TVAQHttpRespone::DoReadResponse - Convert dwData_ResContent to UTF8",
                static_cast<uint32_t>(bytes.size()));
            response->SetResContent(UnicodeString());
            response->SetContentBinBytes(std::move(bytes));
            content_.clear();
        }
        break;
    }
    default:
        break;
    }
}

// ---- TVAQHttpRequest ----

TVAQHttpRequest::TVAQHttpRequest(IVAQHttRequestCB* caller)
    : caller_(caller), response_(this), dataCap_(kHttpMaxResponseBytes + kHeaderRoom) {
    client_ = CreateVAQHTTPClient();
    if (client_ == nullptr) {
        state_ = rsNoClient;
        return;
    }
    bool verify = true;
    if (caller_)
        caller_->GetSslVerifyOn(&verify);
    SetSslVerifyOn(verify);
    if (caller_) {
        const std::string pem = caller_->GetPinnedCertificate();
        if (!pem.empty() && client_->SetPinnedCertificate(pem.c_str()) != VAQHTTP_SUCCESS)
            caller_->Log(u"VAQHttpRequest", kLogHttpWarn, u"The pinned certificate could not be read");
        const std::string key = caller_->GetTrustedDeviceKey();
        if (!key.empty() && client_->SetTrustedDeviceKey(key.c_str()) != VAQHTTP_SUCCESS)
            caller_->Log(u"VAQHttpRequest", kLogHttpWarn, u"The trusted device key could not be read");
        const std::vector<std::string> resolve = caller_->GetResolveEntries();
        if (!resolve.empty() && client_->SetResolveEntries(resolve) != VAQHTTP_SUCCESS)
            caller_->Log(u"VAQHttpRequest", kLogHttpWarn, u"The resolve entries could not be set");
        const TVAQHttpLimits limits = caller_->GetLimits();
        client_->SetLimits(limits);
        dataCap_ = (limits.MaxResponseBytes ? limits.MaxResponseBytes : kHttpMaxResponseBytes) + kHeaderRoom;
    }
    state_ = rsReady;
}

TVAQHttpRequest::~TVAQHttpRequest() {
    if (client_) {
        if (handle_ != 0)
            client_->CloseRequest(handle_);
        handle_ = 0;
        client_->Release();
    }
}

void TVAQHttpRequest::SetSslVerifyOn(bool on) {
    TVAQHttpRequestBase::SetSslVerifyOn(on);
    if (client_)
        client_->SetSslVerify(on);
}

template <class Call>
bool TVAQHttpRequest::Run(const UnicodeString& url, const char16_t* method, Call&& call) {
    if (state_ != rsReady)
        return false;
    http_ns::TVAQHttpRequestData* record = GetRequestData();
    record->SetHttpUri(url);
    record->SetReqMethod(method);
    if (record->GetSslVerifyOn() == 0)
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN,
                                          u"Certificate checks are off for host %s", UnicodeString(HttpUrlHost(url)));
    if (handle_ != 0) {
        client_->CloseRequest(handle_);
        handle_ = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    lastResult_ = call(&handle_);
    record->SetReqResultCode(lastResult_);
    record->SetReqDuration(ElapsedMs(start));
    response_.ReadResponse();
    return lastResult_ == VAQHTTP_SUCCESS;
}

bool TVAQHttpRequest::Get(const UnicodeString& url) {
    return Run(url, u"GET", [&](uint32_t* h) { return client_->Get(this, url.c_str(), h); });
}

bool TVAQHttpRequest::PostData(const UnicodeString& url, const void* data, uint32_t count, const UnicodeString& text) {
    return Run(url, u"POST",
               [&](uint32_t* h) { return client_->PostData(this, url.c_str(), data, count, text.c_str(), h); });
}

bool TVAQHttpRequest::PostText(const UnicodeString& url, const UnicodeString& text) {
    return Run(url, u"POST", [&](uint32_t* h) { return client_->PostText(this, url.c_str(), text.c_str(), h); });
}

bool TVAQHttpRequest::PostMulti(const UnicodeString& url, const void* data, uint32_t count, const UnicodeString& name,
                                const UnicodeString& text) {
    return Run(url, u"POST", [&](uint32_t* h) {
        return client_->PostMulti(this, url.c_str(), data, count, name.c_str(), text.c_str(), h);
    });
}

bool TVAQHttpRequest::CheckHttpsTransportAvailable(UnicodeString& text) {
    bool available = false;
    if (client_ == nullptr) {
        text = u"NO Http Clientinstance";
    } else {
        std::vector<char> buffer(250);
        uint32_t flag = 1;
        uint32_t size = static_cast<uint32_t>(buffer.size());
        uint32_t code = client_->CheckHttpsTransport(&flag, buffer.data(), &size);
        if (code == VAQHTTP_INSUFFICIENT_BUFFER && size <= 64 * 1024) {
            buffer.resize(size);
            code = client_->CheckHttpsTransport(&flag, buffer.data(), &size);
        }
        if (code != VAQHTTP_SUCCESS) {
            text = u"Http-Clientcheck failed";
        } else {
            available = flag == 0;
            size_t length = std::min<size_t>(size, buffer.size());
            while (length > 0 && buffer[length - 1] == '\0')
                --length;
            text = FromUtf8Lenient(std::string_view(buffer.data(), length));
        }
    }
    if (!text.empty() && caller_)
        caller_->Log(u"CheckHttpsTransportAvailable", available ? kLogHttpInfo : kLogHttpWarn, text);
    return available;
}

void TVAQHttpRequest::OnBegin(IVAQHTTPClient* sender, uint32_t steps) {
    if (IVAQHTTPClientListener* listener = caller_ ? caller_->GetListener() : nullptr)
        listener->OnBegin(sender, steps);
}

void TVAQHttpRequest::OnEnd(IVAQHTTPClient* sender) {
    if (IVAQHTTPClientListener* listener = caller_ ? caller_->GetListener() : nullptr)
        listener->OnEnd(sender);
}

void TVAQHttpRequest::OnProgress(IVAQHTTPClient* sender, uint32_t position) {
    if (IVAQHTTPClientListener* listener = caller_ ? caller_->GetListener() : nullptr)
        listener->OnProgress(sender, position);
}

void TVAQHttpRequest::QuerySslVerifyOn(bool* verify) {
    if (caller_)
        caller_->GetSslVerifyOn(verify);
}

bool TVAQHttpRequest::QueryCancel() {
    return caller_ != nullptr && caller_->GetCancelled();
}

// ---- TVAQServiceWeb ----

IVAQAppService* IVAQServiceWeb::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServiceWeb>(u"Could not create TVAQServiceWeb: %s", app);
}

bool IVAQServiceWeb::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServiceWeb>(service);
}

TVAQServiceWeb::TVAQServiceWeb(IVAQApp*) : ownCaller_(std::make_unique<TVAQHTTPLoadProgress>(this, nullptr)) {}

TVAQServiceWeb::~TVAQServiceWeb() = default;

bool TVAQServiceWeb::Init(IVAQApp*, const TVAQClassID*) {
    if (!persistent_)
        persistent_ = std::make_unique<TVAQHttpRequest>(ownCaller_.get());
    // The HTTPS check loads the web client's library: it is made when first asked (IsHttpsAvailable), so a run
    // without web requests never loads it.
    return persistent_->IsReady();
}

bool TVAQServiceWeb::Shutdown(IVAQApp*, const TVAQClassID*) {
    persistent_.reset();
    return true;
}

bool TVAQServiceWeb::IsHttpsAvailable(UnicodeString& text) {
    std::lock_guard<std::mutex> g(httpsLock_);
    if (!httpsChecked_) {
        TVAQHttpRequest check(ownCaller_.get());
        httpsAvailable_ = check.CheckHttpsTransportAvailable(httpsText_);
        httpsChecked_ = true;
    }
    text = httpsText_;
    return httpsAvailable_;
}

template <class Call, class Output>
uint32_t TVAQServiceWeb::Operate(IVAQHttRequestCB* caller, Call&& call, Output&& output) {
    TVAQHTTPLoadProgress progress(this, caller);
    TVAQHttpRequest request(&progress);
    if (!request.IsReady())
        return VAQHTTP_NOT_READY;
    call(request);
    const uint32_t result = request.GetRequestData()->GetReqResultCode();
    output(request);
    // The caller's own record receives the request's values; the request is done with them, so they
    // move (a caller that reads JSON only gets the record as JSON).
    if (caller)
        progress.TakeRecord(*request.GetRequestData());
    return result;
}

uint32_t TVAQServiceWeb::GetText(const UnicodeString& url, UnicodeString& text, IVAQHttRequestCB* caller) {
    const uint32_t result = Operate(
        caller, [&](TVAQHttpRequest& r) { r.Get(url); },
        [&](TVAQHttpRequest& r) { text = r.GetRequestData()->GetResponseData()->GetResContent(); });
    if (result == VAQHTTP_NOT_READY)
        text = u"ERROR: VAQ HTTP Client not ready";
    return result;
}

uint32_t TVAQServiceWeb::GetStream(const UnicodeString& url, Platform::TStream* stream, IVAQHttRequestCB* caller) {
    return Operate(
        caller, [&](TVAQHttpRequest& r) { r.Get(url); },
        [&](TVAQHttpRequest& r) { WriteBytes(stream, r.GetResponse().GetContent()); });
}

uint32_t TVAQServiceWeb::PostStream(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& text,
                                    IVAQHttRequestCB* caller) {
    return Operate(
        caller,
        [&](TVAQHttpRequest& r) {
            const void* data = stream ? stream->Memory() : nullptr;
            const uint32_t count = stream ? static_cast<uint32_t>(stream->Size()) : 0;
            r.PostData(url, data, count, text);
        },
        [&](TVAQHttpRequest& r) { WriteBytes(stream, r.GetResponse().GetContent()); });
}

uint32_t TVAQServiceWeb::Post2(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& data,
                               IVAQHttRequestCB* caller) {
    Vaqinfo_ns::InfoFormatter().Print(kLogPost, u"%s - URL(%s) Data(%u characters)", u"TVAQServiceWeb::Post2",
                                      UnicodeString(HttpUrlForLog(url)), static_cast<uint32_t>(data.size()));
    return Operate(
        caller, [&](TVAQHttpRequest& r) { r.PostText(url, data); },
        [&](TVAQHttpRequest& r) {
            if (!stream)
                return;
            stream->Clear();
            WriteBytes(stream, r.GetResponse().GetContent());
        });
}

uint32_t TVAQServiceWeb::PostMultiVaq(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& name,
                                      const UnicodeString& data, IVAQHttRequestCB* caller) {
    Vaqinfo_ns::InfoFormatter().Print(kLogPost, u"%s - URL(%s) Name(%s) Data(%u characters, %u bytes)",
                                      u"TVAQServiceWeb::PostMultiVaq", UnicodeString(HttpUrlForLog(url)), name,
                                      static_cast<uint32_t>(data.size()),
                                      static_cast<uint32_t>(stream ? stream->Size() : 0));
    Vaqinfo_ns::InfoFormatter().Flush();
    return Operate(
        caller,
        [&](TVAQHttpRequest& r) {
            // The part is read from the stream's own memory while the request runs.
            const void* bytes = stream ? stream->Memory() : nullptr;
            const uint32_t count = stream ? static_cast<uint32_t>(stream->Size()) : 0;
            r.PostMulti(url, bytes, count, name, data);
        },
        [&](TVAQHttpRequest& r) {
            if (!stream)
                return;
            stream->Clear();
            WriteBytes(stream, r.GetResponse().GetContent());
        });
}

uint32_t TVAQServiceWeb::ShowCatalogue(const UnicodeString& index, TCatalogueItem& item,
                                       const UnicodeString& typeFilter) {
    ICatalogueWindowHost* host = catalogueHost.load();
    if (host == nullptr)
        return VAQHTTP_CANCELED;
    TCatalogueModel model(this);
    model.LoadCatalogue(index);
    model.SetTypeFilter(typeFilter);
    if (!host->ShowCatalogue(model) || !model.HasSelection())
        return VAQHTTP_CANCELED;
    item = model.GetSelectedItem();
    return VAQHTTP_SUCCESS;
}

} // namespace Vaqsvc_web
