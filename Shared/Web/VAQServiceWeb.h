// The web service: IVAQServiceWeb and TVAQServiceWeb, and the request classes that run one request each through the web
// client.
#pragma once

#include "Shared/Services/VAQAppService.h"
#include "Shared/Web/VAQCatalogue.h"
#include "Shared/Web/VAQHttpClient.h"
#include "Shared/Web/VAQHttpRecords.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Platform {
class TStream;
}

namespace Vaqsvc_web {

using Bo_ns::TVAQClassID;
using Bo_ns::TVAQMemoryStream;
using http_ns::IVAQHttRequestCB;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Registered as "VAQSvcWeb". Every operation but IsHttpsAvailable answers a result code of the web
// client; callers pass their own request caller (their record then receives the request's
// results) or null.
class IVAQServiceWeb {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{2D346ACF-B4B4-41BE-A380-FFCB51BB85E0}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    // The service object, or null after a logged failure.
    static IVAQAppService* Create(IVAQApp* app);
    static bool Delete(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // GET; the text is the answer's content.
    virtual uint32_t GetText(const UnicodeString& url, UnicodeString& text, IVAQHttRequestCB* caller) = 0;
    // GET; the raw content bytes are written into the stream at its position.
    virtual uint32_t GetStream(const UnicodeString& url, Platform::TStream* stream, IVAQHttRequestCB* caller) = 0;
    // Shows the catalogue through the installed window host: 0 and the chosen item when the user
    // confirmed a choice, 201 otherwise (the item then stays as it was).
    virtual uint32_t ShowCatalogue(const UnicodeString& index, TCatalogueItem& item,
                                   const UnicodeString& typeFilter) = 0;
    // POST of the stream's bytes (the text is their content type); the raw answer is then written
    // into the same stream at its position.
    virtual uint32_t PostStream(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& text,
                                IVAQHttRequestCB* caller) = 0;
    // POST of a JSON text; the stream, when given, is cleared and receives the raw answer.
    virtual uint32_t Post2(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& data,
                           IVAQHttRequestCB* caller) = 0;
    // Multipart POST of the stream's bytes (none for null, sent from the stream's memory) with a name and a text; the
    // stream is cleared and receives the raw answer.
    virtual uint32_t PostMultiVaq(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& name,
                                  const UnicodeString& data, IVAQHttRequestCB* caller) = 0;
    // The HTTPS check, made when first asked (it loads the web client), and its text.
    virtual bool IsHttpsAvailable(UnicodeString& text) = 0;

protected:
    ~IVAQServiceWeb() = default;
};

// Shows the catalogue window; the window layer installs one. Answers true when the user confirmed
// a choice (the model then holds the chosen item).
class ICatalogueWindowHost {
public:
    virtual bool ShowCatalogue(TCatalogueModel& model) = 0;

protected:
    ~ICatalogueWindowHost() = default;
};
// Null removes the host. Answers the host set before.
ICatalogueWindowHost* SetCatalogueWindowHost(ICatalogueWindowHost* host) noexcept;

class TVAQServiceWeb;

// The caller of one service operation: answers the request's questions for the service and hands
// the results to the user's caller, when there is one.
class TVAQHTTPLoadProgress : public http_ns::TVAQHttpRequestCallerBase {
public:
    TVAQHTTPLoadProgress(TVAQServiceWeb* service, IVAQHttRequestCB* userCaller);

    // Writes "%s - %s" with the source and the text under the code.
    void Log(std::u16string_view source, uint32_t code, std::u16string_view text) override;
    // Asks the user's caller; leaves the flag as it is without one.
    void ReadSslVerifyOn(bool* verify) override;
    void FromJSON(const UnicodeString& json) override;
    // Hands the record on to the user's caller.
    void TakeRecord(http_ns::TVAQHttpRequestData& finished) override;
    std::string GetPinnedCertificate() override;
    TVAQHttpLimits GetLimits() override;
    std::vector<std::string> GetResolveEntries() override;
    std::string GetTrustedDeviceKey() override;
    bool GetCancelled() override;

private:
    TVAQServiceWeb* service_;
    IVAQHttRequestCB* userCaller_;
};

class TVAQHttpRequest;

// Reads every result of a request into the request's record.
class TVAQHttpRespone {
public:
    explicit TVAQHttpRespone(TVAQHttpRequest* request);
    void ReadResponse();
    // The raw content bytes received.
    std::string_view GetContent() const noexcept;

private:
    void DoReadResponse(uint32_t dataId);

    TVAQHttpRequest* request_;
    // The content when it is UTF-8 text; otherwise the bytes are the record's "ResContentBin".
    std::string content_;
};

// Runs one request through its own client.
class TVAQHttpRequest : public http_ns::TVAQHttpRequestBase, public IVAQHTTPClientListener {
public:
    enum : int32_t { rsNotLoaded = 0, rsReady = 1, rsNoClient = -3 };

    explicit TVAQHttpRequest(IVAQHttRequestCB* caller);
    ~TVAQHttpRequest() override;

    void SetSslVerifyOn(bool on) override;
    int32_t GetState() const noexcept { return state_; }
    bool IsReady() const noexcept { return state_ == rsReady; }

    // Each runs the request once; true when the client answered 0.
    bool Get(const UnicodeString& url);
    bool PostData(const UnicodeString& url, const void* data, uint32_t count, const UnicodeString& text);
    bool PostText(const UnicodeString& url, const UnicodeString& text);
    bool PostMulti(const UnicodeString& url, const void* data, uint32_t count, const UnicodeString& name,
                   const UnicodeString& text);
    uint32_t GetLastResult() const noexcept { return lastResult_; }
    const TVAQHttpRespone& GetResponse() const noexcept { return response_; }

    // Answers whether HTTPS can be used, with the check's text.
    bool CheckHttpsTransportAvailable(UnicodeString& text);

    IVAQHTTPClient* GetClient() const noexcept { return client_; }
    uint32_t GetRequestHandle() const noexcept { return handle_; }
    IVAQHttRequestCB* GetCaller() const noexcept { return caller_; }
    // The largest result GetData may hand out.
    uint64_t GetDataCap() const noexcept { return dataCap_; }

    // IVAQHTTPClientListener: passed on to the caller's listener.
    void OnBegin(IVAQHTTPClient* sender, uint32_t steps) override;
    void OnEnd(IVAQHTTPClient* sender) override;
    void OnProgress(IVAQHTTPClient* sender, uint32_t position) override;
    void QuerySslVerifyOn(bool* verify) override;
    // Asks the caller whether the request is to end.
    bool QueryCancel() override;

private:
    template <class Call>
    bool Run(const UnicodeString& url, const char16_t* method, Call&& call);

    IVAQHTTPClient* client_ = nullptr;
    uint32_t handle_ = 0;
    int32_t state_ = rsNotLoaded;
    IVAQHttRequestCB* caller_;
    TVAQHttpRespone response_;
    uint32_t lastResult_ = 0;
    uint64_t dataCap_ = kHttpMaxResponseBytes;
};

class TVAQServiceWeb : public Vaqapp::TVAQAppServiceBase, public IVAQServiceWeb {
public:
    explicit TVAQServiceWeb(IVAQApp* app);
    ~TVAQServiceWeb() override;

    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    uint32_t GetText(const UnicodeString& url, UnicodeString& text, IVAQHttRequestCB* caller) override;
    uint32_t GetStream(const UnicodeString& url, Platform::TStream* stream, IVAQHttRequestCB* caller) override;
    uint32_t ShowCatalogue(const UnicodeString& index, TCatalogueItem& item, const UnicodeString& typeFilter) override;
    uint32_t PostStream(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& text,
                        IVAQHttRequestCB* caller) override;
    uint32_t Post2(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& data,
                   IVAQHttRequestCB* caller) override;
    uint32_t PostMultiVaq(const UnicodeString& url, TVAQMemoryStream* stream, const UnicodeString& name,
                          const UnicodeString& data, IVAQHttRequestCB* caller) override;
    bool IsHttpsAvailable(UnicodeString& text) override;

private:
    template <class Call, class Output>
    uint32_t Operate(IVAQHttRequestCB* caller, Call&& call, Output&& output);

    std::unique_ptr<TVAQHTTPLoadProgress> ownCaller_;
    std::unique_ptr<TVAQHttpRequest> persistent_;
    // Guards the HTTPS check and its answer.
    std::mutex httpsLock_;
    bool httpsChecked_ = false;
    bool httpsAvailable_ = false;
    UnicodeString httpsText_;
};

} // namespace Vaqsvc_web
