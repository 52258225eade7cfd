// HTTP request and response records (block objects with named properties), the request base and the request caller
// base.
#pragma once

#include "Platform/UnicodeString.h"
#include "Shared/Web/VAQHttpClient.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQUtil/VAQProgress.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace http_ns {

using Bo_ns::IBlockObject;
using Bo_ns::TBlockFilter;
using Bo_ns::TVAQPropertyData;

// A decimal number of the whole text (blanks around it aside), or 0.
int64_t DecimalOrZero(std::u16string_view text);

// Log codes of the records and requests.
constexpr uint32_t kLogHttpError = 0x2002;
constexpr uint32_t kLogHttpWarn = 0x2003;
constexpr uint32_t kLogHttpInfo = 0x2004;

// Keeps the static property parts alive while a record exists: the first base of every record, so
// that it is made before the record's properties and goes after them.
struct TVAQHttpPropertyParts {
    TVAQHttpPropertyParts();
    ~TVAQHttpPropertyParts();
    TVAQHttpPropertyParts(const TVAQHttpPropertyParts&) = delete;
    TVAQHttpPropertyParts& operator=(const TVAQHttpPropertyParts&) = delete;
};

// A record: a block object whose values are named properties, streamed as one block "Values".
// Texts stream whole through the text forms (XML, JSON); the binary forms carry up to 65,535 bytes
// of a text and refuse a longer one with an error.
class TVAQHttpDataBase : private TVAQHttpPropertyParts, public Bo_ns::TBlockObject, public Bo_ns::TVAQPropertyManager {
public:
    explicit TVAQHttpDataBase(IBlockObject* parent);
    ~TVAQHttpDataBase() override;
    int16_t DoIOObject(TBlockFilter* filter) override;

    // The record as a JSON document under its class name; empty (and logged) when writing failed.
    UnicodeString ToJSON();
    // Reads the record from a JSON document written by ToJSON; false (and logged) when it failed.
    bool FromJSON(const UnicodeString& text);

protected:
    // Streams the record's own values inside its "Values" block.
    virtual void DoIOValues(TBlockFilter* filter) {}
    // Streams a text of any length under the name.
    static int16_t DoIOText(TBlockFilter* filter, const char16_t* name, UnicodeString& text);
};

// The headers of an answer: one text property per header, named as the header. Values have no
// length limit.
class TVAQHttpHeaders : public TVAQHttpDataBase {
public:
    explicit TVAQHttpHeaders(IBlockObject* parent) : TVAQHttpDataBase(parent) {}
    ~TVAQHttpHeaders() override;
    // Replaces every header property by the items of the header text.
    void SetFromText(std::u16string_view text);
    // The value of the header (names compare without regard to case), empty when there is none.
    UnicodeString Get(std::u16string_view name) const;
    size_t Count() const noexcept { return items_.size(); }

private:
    bool ReadValue(TVAQPropertyData& out, const Bo_ns::TVAQVarParam& params);
    void Clear();
    std::vector<std::pair<UnicodeString, UnicodeString>> items_;
};

// What a response's JSON reading found.
struct TVAQHttpResponseDataData {
    bool ParseSucceeded = false;
    bool Parsed = false;
    bool ValidJSON = false;
    Json::Value Document;
    UnicodeString Error;
};

// Everything the client reported about one answer. Texts have no length limit.
class TVAQHttpResponseData : public TVAQHttpDataBase {
public:
    explicit TVAQHttpResponseData(IBlockObject* parent);
    ~TVAQHttpResponseData() override;

    uint32_t GetResCode() const noexcept { return resCode_; }
    void SetResCode(uint32_t code) noexcept { resCode_ = code; }
    const UnicodeString& GetResText() const noexcept { return resText_; }
    void SetResText(UnicodeString text) { resText_ = std::move(text); }
    const UnicodeString& GetResContent() const noexcept { return resContent_; }
    void SetResContent(UnicodeString text) { resContent_ = std::move(text); }
    const UnicodeString& GetResHeader() const noexcept { return resHeader_; }
    // Runs the header hook: the JSON state is reset and the header properties are built anew.
    void SetResHeader(UnicodeString text);
    const UnicodeString& GetResErrorMsg() const noexcept { return resErrorMsg_; }
    void SetResErrorMsg(UnicodeString text) { resErrorMsg_ = std::move(text); }

    // "ResContentBin": the raw content bytes, or none at all.
    void SetContentBin(const void* data, size_t count);
    // Takes the bytes over as "ResContentBin".
    void SetContentBinBytes(std::string&& bytes) { contentBin_ = std::move(bytes); }
    void ClearContentBin() { contentBin_.reset(); }
    // Null without bytes.
    const std::string* GetContentBin() const noexcept { return contentBin_ ? &*contentBin_ : nullptr; }
    // The byte length of "ResContentBin", -1 without stream.
    int64_t GetContentBinLength() const noexcept;
    // "Bin-Len = %i" or "<NODATA>".
    UnicodeString GetContentBinText() const;

    TVAQHttpHeaders* GetHeaders() const noexcept { return headers_.get(); }
    UnicodeString GetHeader(std::u16string_view name) const { return headers_->Get(name); }

    // JSON questions; each parses the content once after the last header refresh.
    const Json::Value& GetJSON();
    bool IsValidJSON() { return ParseJSON(); }
    UnicodeString GetJSONError();
    UnicodeString GetJSONErrorMessage();
    bool IsJSONParsed() const noexcept { return json_.Parsed; }

    // Copies every value of the other response, headers and content bytes included.
    void CopyFrom(const TVAQHttpResponseData& other);
    // The same values as CopyFrom, the texts and content bytes moved out of the other response.
    void TakeFrom(TVAQHttpResponseData& other);

protected:
    void DoIOValues(TBlockFilter* filter) override;

private:
    bool ParseJSON();
    bool ReadCode(TVAQPropertyData& out);
    bool WriteCode(const TVAQPropertyData& in);
    bool ReadText(TVAQPropertyData& out, const Bo_ns::TVAQVarParam& params);
    bool WriteText(const TVAQPropertyData& in, const Bo_ns::TVAQVarParam& params);
    bool ReadBin(TVAQPropertyData& out);
    UnicodeString* TextField(const Bo_ns::TVAQVarParam& params);

    uint32_t resCode_ = 0;
    UnicodeString resText_, resContent_, resHeader_, resErrorMsg_;
    std::optional<std::string> contentBin_;
    std::unique_ptr<TVAQHttpHeaders> headers_;
    TVAQHttpResponseDataData json_;
};

// One request: URL, method, result code, duration and the certificate setting, with its answer.
class TVAQHttpRequestData : public TVAQHttpDataBase {
public:
    static constexpr uint32_t kNoResult = 0x0FFFFFFF;
    static constexpr size_t kMaxMethodLength = 255;

    explicit TVAQHttpRequestData(IBlockObject* parent = nullptr);
    ~TVAQHttpRequestData() override;

    // Writes the values, then the answer as the embedded object "&FResData" unless the filter's
    // flags hold 0x800.
    int16_t DoIOObject(TBlockFilter* filter) override;

    TVAQHttpResponseData* GetResponseData() const noexcept { return response_.get(); }
    uint32_t GetReqResultCode() const noexcept { return resultCode_; }
    void SetReqResultCode(uint32_t code) noexcept { resultCode_ = code; }
    uint32_t GetReqDuration() const noexcept { return duration_; }
    void SetReqDuration(uint32_t ms) noexcept { duration_ = ms; }
    const UnicodeString& GetReqMethod() const noexcept { return method_; }
    void SetReqMethod(std::u16string_view method);
    const UnicodeString& GetHttpUri() const noexcept { return uri_; }
    void SetHttpUri(UnicodeString uri) { uri_ = std::move(uri); }
    uint8_t GetSslVerifyOn() const noexcept { return sslVerifyOn_; }
    void SetSslVerifyOnValue(uint8_t on) noexcept { sslVerifyOn_ = on; }

    // The text shown for a failed request: for a failed transfer its result code and the transfer's error, else the
    // answer's error message, the JSON parser's error or the reason phrase, whichever is there first.
    UnicodeString GetErrorText();
    // Copies every value, the answer included.
    void CopyFrom(const TVAQHttpRequestData& other);
    // The same values as CopyFrom, the texts and the answer's bytes moved out of the other record.
    void TakeFrom(TVAQHttpRequestData& other);
    // One line for the log: method, URL without user part and query, code, duration and byte
    // counts; never a body, a header value or a query.
    UnicodeString LogSummary() const;

protected:
    void DoIOValues(TBlockFilter* filter) override;

private:
    bool ReadNumber(TVAQPropertyData& out, const Bo_ns::TVAQVarParam& params);
    bool WriteNumber(const TVAQPropertyData& in, const Bo_ns::TVAQVarParam& params);
    bool ReadText(TVAQPropertyData& out, const Bo_ns::TVAQVarParam& params);
    bool WriteText(const TVAQPropertyData& in, const Bo_ns::TVAQVarParam& params);

    uint32_t resultCode_ = kNoResult;
    uint32_t duration_ = 0;
    UnicodeString method_;
    UnicodeString uri_;
    uint8_t sslVerifyOn_ = 0;
    std::unique_ptr<TVAQHttpResponseData> response_;
};

// Holds the record of one request.
class TVAQHttpRequestBase {
public:
    TVAQHttpRequestBase();
    virtual ~TVAQHttpRequestBase();
    TVAQHttpRequestBase(const TVAQHttpRequestBase&) = delete;
    TVAQHttpRequestBase& operator=(const TVAQHttpRequestBase&) = delete;

    virtual void SetSslVerifyOn(bool on);
    TVAQHttpRequestData* GetRequestData() const noexcept { return data_.get(); }

private:
    std::unique_ptr<TVAQHttpRequestData> data_;
};

// The questions a request asks its caller.
class IVAQHttRequestCB {
public:
    virtual void GetSslVerifyOn(bool* verify) = 0;
    virtual void Log(std::u16string_view source, uint32_t code, std::u16string_view text) = 0;
    virtual Vaqsvc_web::IVAQHTTPClientListener* GetListener() = 0;
    // The finished request's record as JSON (ToJSON), which the caller reads into its own record.
    virtual void FromJSON(const UnicodeString& json) = 0;
    // The certificate (PEM) that alone is trusted, empty for the system's trust store.
    virtual std::string GetPinnedCertificate() = 0;
    virtual Vaqsvc_web::TVAQHttpLimits GetLimits() = 0;
    // "host:port:address" items: host names reached at fixed addresses (none: the system's resolver).
    virtual std::vector<std::string> GetResolveEntries() { return {}; }
    // The certificate (PEM) whose public key alone is trusted, chain and host name unchecked; empty for none.
    virtual std::string GetTrustedDeviceKey() { return {}; }
    // Asked while the request runs (any thread): true ends it as cancelled (201, "Request cancelled").
    virtual bool GetCancelled() { return false; }
    // The finished request's record, handed over once the request is done with it: the caller may
    // take its values (the body without a copy). A caller that only reads JSON gets it as JSON.
    virtual void TakeRecord(TVAQHttpRequestData& finished) { FromJSON(finished.ToJSON()); }

protected:
    ~IVAQHttRequestCB() = default;
};

// The progress task of a caller.
struct TVAQHttpRequestCallerBaseData {
    Vaqinfo_ns::TOPMRunable Task;
};

// What a caller of the web service holds: its own record receives the request's results, and it
// answers the request's questions. Certificate checks are on from the start.
class TVAQHttpRequestCallerBase : public TVAQHttpRequestBase,
                                  public IVAQHttRequestCB,
                                  public Vaqsvc_web::IVAQHTTPClientListener {
public:
    TVAQHttpRequestCallerBase();
    ~TVAQHttpRequestCallerBase() override;

    void SetSslVerifyOn(bool on) override;
    // IVAQHttRequestCB: each answers through ReadSslVerifyOn or the fields below.
    void GetSslVerifyOn(bool* verify) override { ReadSslVerifyOn(verify); }
    void Log(std::u16string_view, uint32_t, std::u16string_view) override {}
    Vaqsvc_web::IVAQHTTPClientListener* GetListener() override { return this; }
    void FromJSON(const UnicodeString& json) override;
    // The values move into the own record, as FromJSON would read them.
    void TakeRecord(TVAQHttpRequestData& finished) override;
    std::string GetPinnedCertificate() override { return pinnedCertificate_; }
    Vaqsvc_web::TVAQHttpLimits GetLimits() override { return limits_; }
    std::vector<std::string> GetResolveEntries() override { return resolveEntries_; }
    std::string GetTrustedDeviceKey() override { return trustedDeviceKey_; }
    bool GetCancelled() override { return cancelQuestion_ && cancelQuestion_(); }

    // Progress, on the main thread only.
    void OnProgress(Vaqsvc_web::IVAQHTTPClient* sender, uint32_t position) override;
    void OnBegin(Vaqsvc_web::IVAQHTTPClient* sender, uint32_t steps) override;
    void OnEnd(Vaqsvc_web::IVAQHTTPClient* sender) override;
    void QuerySslVerifyOn(bool* verify) override { ReadSslVerifyOn(verify); }
    // Fills the flag with the record's "SslVerifyOn".
    virtual void ReadSslVerifyOn(bool* verify);

    void SetPinnedCertificate(std::string pem) { pinnedCertificate_ = std::move(pem); }
    void SetLimits(const Vaqsvc_web::TVAQHttpLimits& limits) { limits_ = limits; }
    void SetResolveEntries(std::vector<std::string> entries) { resolveEntries_ = std::move(entries); }
    void SetTrustedDeviceKey(std::string pem) { trustedDeviceKey_ = std::move(pem); }
    // The question whether the request is to end, asked on the requesting thread while it runs; empty: never.
    void SetCancelQuestion(std::function<bool()> question) { cancelQuestion_ = std::move(question); }
    bool IsProgressRunning() const noexcept { return callerData_.Task.Started(); }

private:
    TVAQHttpRequestCallerBaseData callerData_;
    std::string pinnedCertificate_;
    Vaqsvc_web::TVAQHttpLimits limits_;
    std::vector<std::string> resolveEntries_;
    std::string trustedDeviceKey_;
    std::function<bool()> cancelQuestion_;
};

} // namespace http_ns
