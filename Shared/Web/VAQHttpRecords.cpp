// HTTP request and response records: properties, the header hook, JSON questions, error texts and the caller base.
#include "Shared/Web/VAQHttpRecords.h"

#include "Platform/Streams.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <json/reader.h>

#include <cstring>
#include <exception>
#include <iterator>
#include <string>

namespace http_ns {

using namespace Bo_ns;

namespace {

constexpr char16_t kHeaderGroup[] = u"Headers";

// A text kept by the record itself, so that no length limit applies.
const ttyp& TextType() {
    static const ttyp type(pdkText);
    return type;
}

TVAQVarParam Index(int32_t index) {
    return TVAQVarParam(TVAQPropertyData(index));
}

// Undoes the escapes of the header text in a value.
UnicodeString DecodeHeaderValue(std::u16string_view value) {
    UnicodeString out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'%' && i + 2 < value.size()) {
            const std::u16string_view code = value.substr(i + 1, 2);
            if (code == u"2C" || code == u"2c") {
                out += u',';
                i += 2;
                continue;
            }
            if (code == u"25") {
                out += u'%';
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

UnicodeString LowerAscii(std::u16string_view text) {
    UnicodeString out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

UnicodeString FromUtf8Lenient(const std::string& text) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(text, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(text);
}

} // namespace

// A decimal number of the whole text (blanks around it aside), or 0.
int64_t DecimalOrZero(std::u16string_view text) {
    const UnicodeString trimmed = ::Trim(text);
    text = trimmed;
    if (text.empty() || text.size() > 18)
        return 0;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// ---- TVAQHttpPropertyParts ----

TVAQHttpPropertyParts::TVAQHttpPropertyParts() {
    InitPropertyInfo();
}

TVAQHttpPropertyParts::~TVAQHttpPropertyParts() {
    DeinitPropertyInfo();
}

// ---- TVAQHttpDataBase ----

TVAQHttpDataBase::TVAQHttpDataBase(IBlockObject* parent) : TBlockObject(parent), TVAQPropertyManager(parent) {}

TVAQHttpDataBase::~TVAQHttpDataBase() = default;

int16_t TVAQHttpDataBase::DoIOObject(TBlockFilter* filter) {
    TBlockFilter* values = filter;
    AttachIOJob(values, GetValuesName(), 1, 0, 0, false);
    DoIOValues(values);
    FinishIOJob(values);
    return filter->GetResult();
}

namespace {

// A text of any length as a block value. The text forms carry it whole; the binary forms carry
// up to 65,535 bytes after a two-byte length and refuse a longer text.
class TTextValue final : public Bo_ns::IBlockValue {
public:
    explicit TTextValue(UnicodeString& text) : text_(text) {}
    UnicodeString GetTypeName() const override { return u"Text"; }
    void Clear() override { text_.clear(); }
    void Reset() override { text_.clear(); }
    void GetAsText(UnicodeString& text, bool) override { text = text_; }
    bool SetAsText(const UnicodeString& text) override {
        const bool changed = text != text_;
        text_ = text;
        return changed;
    }
    int32_t GetLength() const override { return static_cast<int32_t>(text_.size()); }
    bool IsEqual(const Bo_ns::IBlockValue& other) const override {
        auto* same = dynamic_cast<const TTextValue*>(&other);
        return same != nullptr && same->text_ == text_;
    }
    uint8_t* LockIOBuffer(TBlockFilter* filter, bool wide, uint8_t* status, uint8_t*, uint32_t) override {
        buffer_.assign(2 + 65535, 0);
        if (filter->GetState() == Bo_ns::bfsWriting) {
            const size_t units = text_.size();
            const size_t bytes = wide ? units * 2 : units;
            if (bytes > 65535) {
                filter->SetResult(Bo_ns::bfrFirstError, u"A text of the record is too long for the binary form");
                return buffer_.data();
            }
            buffer_[0] = static_cast<uint8_t>(bytes >> 8);
            buffer_[1] = static_cast<uint8_t>(bytes);
            for (size_t i = 0; i < units; ++i) {
                if (wide) {
                    buffer_[2 + 2 * i] = static_cast<uint8_t>(text_[i]);
                    buffer_[3 + 2 * i] = static_cast<uint8_t>(text_[i] >> 8);
                } else {
                    buffer_[2 + i] = static_cast<uint8_t>(text_[i] < 0x100 ? text_[i] : u'?');
                }
            }
        }
        *status = 0;
        return buffer_.data();
    }
    void UnlockIOBuffer(TBlockFilter*, bool wide, uint8_t, bool reading, uint8_t* buffer) override {
        if (reading) {
            const size_t bytes = (size_t{buffer[0]} << 8) | buffer[1];
            text_.clear();
            if (wide) {
                for (size_t i = 0; i + 1 < bytes; i += 2)
                    text_.push_back(static_cast<char16_t>(buffer[2 + i] | (buffer[3 + i] << 8)));
            } else {
                for (size_t i = 0; i < bytes; ++i)
                    text_.push_back(static_cast<char16_t>(buffer[2 + i]));
            }
        }
        buffer_.clear();
        buffer_.shrink_to_fit();
    }
    void ExtraHook() override {}
    int32_t GetIOSize(TBlockFilter*, bool) const override { return -1; }
    bool HasWordLength() const override { return true; }

private:
    UnicodeString& text_;
    std::vector<uint8_t> buffer_;
};

constexpr uint32_t kJSONFlags = 0;

} // namespace

int16_t TVAQHttpDataBase::DoIOText(TBlockFilter* filter, const char16_t* name, UnicodeString& text) {
    TTextValue value(text);
    return filter->DoIO(name, value, nullptr);
}

UnicodeString TVAQHttpDataBase::ToJSON() {
    Platform::TMemoryStream stream;
    Bo_ns::TJSONFilter filter(&stream, kJSONFlags, nullptr);
    const int16_t result = filter.Write(GetClassName().c_str(), this);
    if (result >= Bo_ns::bfrFirstError) {
        UnicodeString error;
        filter.GetMessagesText(error);
        Vaqinfo_ns::InfoFormatter().Print(kLogHttpError, u"%s - Error-msg: %s", u"TVAQHttpDataBase::ToJSON", error);
        return UnicodeString();
    }
    std::u16string text;
    Platform::Utf8ToUtf16(
        std::string_view(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())), text);
    return UnicodeString(text);
}

bool TVAQHttpDataBase::FromJSON(const UnicodeString& text) {
    const std::string bytes = Platform::Utf16ToUtf8(text);
    Platform::TMemoryStream stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    Bo_ns::TJSONFilter filter(&stream, kJSONFlags, nullptr);
    const int16_t result = filter.Read(GetClassName().c_str(), this, true);
    if (result >= Bo_ns::bfrFirstError) {
        UnicodeString error;
        filter.GetMessagesText(error);
        Vaqinfo_ns::InfoFormatter().Print(kLogHttpError, u"%s - Error-msg: %s", u"TVAQHttpDataBase::FromJSON", error);
        return false;
    }
    return true;
}

// ---- TVAQHttpHeaders ----

TVAQHttpHeaders::~TVAQHttpHeaders() {
    DeleteDynaPropGroup(kHeaderGroup);
}

void TVAQHttpHeaders::Clear() {
    DeleteDynaPropGroup(kHeaderGroup);
    items_.clear();
}

void TVAQHttpHeaders::SetFromText(std::u16string_view text) {
    Clear();
    if (text.empty())
        return;
    AddDynaPropGroup(kHeaderGroup, 1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u',', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view item = text.substr(start, end - start);
        const size_t colon = item.find(u':');
        if (colon != std::u16string_view::npos && colon > 0) {
            UnicodeString name = LowerAscii(item.substr(0, colon));
            UnicodeString value = DecodeHeaderValue(item.substr(colon + 1));
            bool known = false;
            for (auto& [n, v] : items_) {
                if (n == name) {
                    v = std::move(value);
                    known = true;
                    break;
                }
            }
            if (!known) {
                items_.emplace_back(name, std::move(value));
                TVAQPropertyInfoTypesEx info = PropFunc<&TVAQHttpHeaders::ReadValue>(
                    name, this, TextType(), {}, {}, Index(static_cast<int32_t>(items_.size() - 1)));
                AddDynaProp(info, kHeaderGroup);
            }
        }
        start = end + 1;
    }
}

UnicodeString TVAQHttpHeaders::Get(std::u16string_view name) const {
    const UnicodeString lower = LowerAscii(name);
    for (const auto& [n, v] : items_)
        if (n == lower)
            return v;
    return {};
}

bool TVAQHttpHeaders::ReadValue(TVAQPropertyData& out, const TVAQVarParam& params) {
    const int32_t index = params[0].AsInt32();
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return false;
    out = std::u16string_view(items_[static_cast<size_t>(index)].second);
    return true;
}

// ---- TVAQHttpResponseData ----

TVAQHttpResponseData::TVAQHttpResponseData(IBlockObject* parent)
    : TVAQHttpDataBase(parent), headers_(std::make_unique<TVAQHttpHeaders>(this)) {
    using T = TVAQHttpResponseData;
    TVAQPropertyInfoTypesEx props[] = {
        PropFunc<&T::ReadCode, &T::WriteCode>(u"ResCode", this, ttypUInt32),
        PropFunc<&T::ReadText, &T::WriteText>(u"ResText", this, TextType(), {}, {}, Index(0)),
        PropFunc<&T::ReadText, &T::WriteText>(u"ResContent", this, TextType(), {}, {}, Index(1)),
        PropFunc<&T::ReadText, &T::WriteText>(u"ResHeader", this, TextType(), {}, {}, Index(2)),
        PropFunc<&T::ReadText, &T::WriteText>(u"ResErrorMsg", this, TextType(), {}, {}, Index(3)),
        PropFunc<&T::ReadBin>(u"ResContentBin", this, TextType()),
    };
    AddProperties(props);
}

TVAQHttpResponseData::~TVAQHttpResponseData() = default;

UnicodeString* TVAQHttpResponseData::TextField(const TVAQVarParam& params) {
    switch (params[0].AsInt32()) {
    case 0:
        return &resText_;
    case 1:
        return &resContent_;
    case 2:
        return &resHeader_;
    case 3:
        return &resErrorMsg_;
    default:
        return nullptr;
    }
}

bool TVAQHttpResponseData::ReadCode(TVAQPropertyData& out) {
    out = resCode_;
    return true;
}

bool TVAQHttpResponseData::WriteCode(const TVAQPropertyData& in) {
    resCode_ = in.AsUInt32();
    return true;
}

bool TVAQHttpResponseData::ReadText(TVAQPropertyData& out, const TVAQVarParam& params) {
    const UnicodeString* field = TextField(params);
    if (!field)
        return false;
    out = std::u16string_view(*field);
    return true;
}

bool TVAQHttpResponseData::WriteText(const TVAQPropertyData& in, const TVAQVarParam& params) {
    UnicodeString* field = TextField(params);
    if (!field)
        return false;
    UnicodeString text = in.AsString();
    if (field == &resHeader_)
        SetResHeader(std::move(text));
    else
        *field = std::move(text);
    return true;
}

bool TVAQHttpResponseData::ReadBin(TVAQPropertyData& out) {
    out = std::u16string_view(GetContentBinText());
    return true;
}

void TVAQHttpResponseData::SetResHeader(UnicodeString text) {
    resHeader_ = std::move(text);
    json_ = TVAQHttpResponseDataData();
    headers_->SetFromText(resHeader_);
}

void TVAQHttpResponseData::SetContentBin(const void* data, size_t count) {
    contentBin_ = count > 0 ? std::string(static_cast<const char*>(data), count) : std::string();
}

int64_t TVAQHttpResponseData::GetContentBinLength() const noexcept {
    return contentBin_ ? static_cast<int64_t>(contentBin_->size()) : -1;
}

UnicodeString TVAQHttpResponseData::GetContentBinText() const {
    if (!contentBin_)
        return u"<NODATA>";
    return Platform::Format(u"Bin-Len = %i", static_cast<int32_t>(contentBin_->size()));
}

bool TVAQHttpResponseData::ParseJSON() {
    if (json_.Parsed)
        return json_.ValidJSON;
    const UnicodeString type = ::Trim(GetHeader(u"content-type"));
    const int64_t length = DecimalOrZero(GetHeader(u"content-length"));
    if (type == u"application/json" || length > 0) {
        if (length < 1) {
            json_.Error = u"Got empty JSON content";
        } else if (resContent_.empty() && contentBin_ && !contentBin_->empty()) {
            // The reader refused the bytes as text: say so rather than what a parser makes of no text.
            json_.Error = Platform::Format(u"The content (%u bytes) is no UTF-8 text",
                                           static_cast<uint32_t>(contentBin_->size()));
        } else {
            const std::string utf8 = Platform::Utf16ToUtf8(resContent_);
            Json::CharReaderBuilder builder;
            builder["collectComments"] = false;
            std::string errors;
            bool ok = false;
            try {
                const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
                ok = reader->parse(utf8.data(), utf8.data() + utf8.size(), &json_.Document, &errors);
            } catch (const std::exception& e) {
                errors = e.what();
                ok = false;
            }
            json_.ParseSucceeded = ok;
            json_.ValidJSON = ok;
            if (!ok) {
                json_.Document = Json::Value();
                json_.Error = FromUtf8Lenient(errors.empty() ? std::string("Invalid JSON") : errors);
            }
        }
    }
    json_.Parsed = true;
    return json_.ValidJSON;
}

const Json::Value& TVAQHttpResponseData::GetJSON() {
    ParseJSON();
    return json_.Document;
}

UnicodeString TVAQHttpResponseData::GetJSONError() {
    ParseJSON();
    return json_.Error;
}

UnicodeString TVAQHttpResponseData::GetJSONErrorMessage() {
    if (!ParseJSON())
        return {};
    const Json::Value& document = json_.Document;
    // A document that is no object holds no member "Error".
    const Json::Value* error = document.isObject() ? document.find("Error", "Error" + 5) : nullptr;
    if (error && error->isString())
        return FromUtf8Lenient(error->asString());
    if (error == nullptr || error->isNull() || error->isArray()) {
        UnicodeString text;
        if (error && error->isArray()) {
            for (Json::ArrayIndex i = 0; i < error->size(); ++i) {
                const Json::Value& element = (*error)[i];
                if (element.isString())
                    text += FromUtf8Lenient(element.asString());
                else
                    text += Platform::Format(u"Invalid Error Data at Idx(%u)", static_cast<uint32_t>(i));
            }
        }
        if (text.empty())
            text = u"No Error Message";
        return text;
    }
    return Platform::Format(u"Invalid Error-Datatype(%i)", static_cast<int32_t>(error->type()));
}

void TVAQHttpResponseData::CopyFrom(const TVAQHttpResponseData& other) {
    if (&other == this)
        return;
    resCode_ = other.resCode_;
    resText_ = other.resText_;
    resContent_ = other.resContent_;
    resErrorMsg_ = other.resErrorMsg_;
    SetResHeader(other.resHeader_);
    contentBin_ = other.contentBin_;
}

void TVAQHttpResponseData::TakeFrom(TVAQHttpResponseData& other) {
    if (&other == this)
        return;
    resCode_ = other.resCode_;
    resText_ = std::move(other.resText_);
    resContent_ = std::move(other.resContent_);
    resErrorMsg_ = std::move(other.resErrorMsg_);
    SetResHeader(std::move(other.resHeader_));
    contentBin_ = std::move(other.contentBin_);
    other.contentBin_.reset();
}

// ---- TVAQHttpRequestData ----

TVAQHttpRequestData::TVAQHttpRequestData(IBlockObject* parent)
    : TVAQHttpDataBase(parent), response_(std::make_unique<TVAQHttpResponseData>(this)) {
    using T = TVAQHttpRequestData;
    TVAQPropertyInfoTypesEx props[] = {
        PropFunc<&T::ReadNumber, &T::WriteNumber>(u"ReqResultCode", this, ttypUInt32, {}, {}, Index(0)),
        PropFunc<&T::ReadNumber, &T::WriteNumber>(u"ReqDuration", this, ttypUInt32, {}, {}, Index(1)),
        PropFunc<&T::ReadText, &T::WriteText>(u"ReqMethod", this, TextType(), {}, {}, Index(0)),
        PropFunc<&T::ReadText, &T::WriteText>(u"HttpUri", this, TextType(), {}, {}, Index(1)),
        PropFunc<&T::ReadNumber, &T::WriteNumber>(u"SslVerifyOn", this, ttypUInt8, {}, {}, Index(2)),
    };
    AddProperties(props);
}

TVAQHttpRequestData::~TVAQHttpRequestData() = default;

void TVAQHttpRequestData::DoIOValues(TBlockFilter* filter) {
    filter->DoIO(u"ReqResultCode", resultCode_);
    filter->DoIO(u"ReqDuration", duration_);
    DoIOText(filter, u"ReqMethod", method_);
    DoIOText(filter, u"HttpUri", uri_);
    filter->DoIO(u"SslVerifyOn", sslVerifyOn_);
}

void TVAQHttpResponseData::DoIOValues(TBlockFilter* filter) {
    filter->DoIO(u"ResCode", resCode_);
    DoIOText(filter, u"ResText", resText_);
    DoIOText(filter, u"ResContent", resContent_);
    UnicodeString header = resHeader_;
    // Reading the header text runs the header hook: the header properties are built anew.
    if (DoIOText(filter, u"ResHeader", header) < Bo_ns::bfrWarning && filter->GetState() == Bo_ns::bfsReading)
        SetResHeader(header);
    DoIOText(filter, u"ResErrorMsg", resErrorMsg_);
    // The raw content bytes, when there are any.
    if (filter->GetState() == Bo_ns::bfsWriting && !contentBin_)
        return;
    Platform::TMemoryStream bytes;
    if (contentBin_ && !contentBin_->empty())
        bytes.Write(contentBin_->data(), static_cast<int64_t>(contentBin_->size()));
    const int16_t result = filter->DoIO(u"ResContentBin", &bytes);
    if (filter->GetState() == Bo_ns::bfsReading && result < Bo_ns::bfrWarning)
        contentBin_ = std::string(static_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size()));
}

int16_t TVAQHttpRequestData::DoIOObject(TBlockFilter* filter) {
    const int16_t result = TVAQHttpDataBase::DoIOObject(filter);
    if (result != 0 || (filter->GetFlags() & 0x800) != 0)
        return result;
    IBlockObject* child = response_.get();
    return filter->DoIONamedBO(u"&FResData", child, 0);
}

bool TVAQHttpRequestData::ReadNumber(TVAQPropertyData& out, const TVAQVarParam& params) {
    switch (params[0].AsInt32()) {
    case 0:
        out = resultCode_;
        return true;
    case 1:
        out = duration_;
        return true;
    case 2:
        out = sslVerifyOn_;
        return true;
    default:
        return false;
    }
}

bool TVAQHttpRequestData::WriteNumber(const TVAQPropertyData& in, const TVAQVarParam& params) {
    switch (params[0].AsInt32()) {
    case 0:
        resultCode_ = in.AsUInt32();
        return true;
    case 1:
        duration_ = in.AsUInt32();
        return true;
    case 2:
        sslVerifyOn_ = in.AsUInt8();
        return true;
    default:
        return false;
    }
}

bool TVAQHttpRequestData::ReadText(TVAQPropertyData& out, const TVAQVarParam& params) {
    out = std::u16string_view(params[0].AsInt32() == 0 ? method_ : uri_);
    return true;
}

bool TVAQHttpRequestData::WriteText(const TVAQPropertyData& in, const TVAQVarParam& params) {
    if (params[0].AsInt32() == 0)
        SetReqMethod(in.AsString());
    else
        uri_ = in.AsString();
    return true;
}

void TVAQHttpRequestData::SetReqMethod(std::u16string_view method) {
    if (method.size() > kMaxMethodLength) {
        size_t cut = kMaxMethodLength;
        // Never split a surrogate pair.
        if (method[cut - 1] >= 0xD800 && method[cut - 1] <= 0xDBFF)
            --cut;
        method = method.substr(0, cut);
    }
    method_ = UnicodeString(method);
}

UnicodeString TVAQHttpRequestData::GetErrorText() {
    // A transfer that failed has its own error: the answer's reason phrase belongs to a status line that arrived
    // before the failure, and its body is cut or missing, so neither says what went wrong.
    if (resultCode_ != 0 && resultCode_ != kNoResult)
        return Platform::Format(u"\nCode: %u\n%s", resultCode_, response_->GetResErrorMsg());
    UnicodeString text;
    const UnicodeString message = response_->GetJSONErrorMessage();
    if (!message.empty())
        text += Platform::Format(u"\n%s", message);
    const UnicodeString parserError = response_->GetJSONError();
    if (!parserError.empty())
        text += Platform::Format(u"\n%s", parserError);
    if (text.empty() && !response_->GetResText().empty())
        text += Platform::Format(u"\n%s", response_->GetResText());
    if (text.empty())
        text += Platform::Format(u"\nCode: %u\n%s", resultCode_, response_->GetResErrorMsg());
    return text;
}

void TVAQHttpRequestData::CopyFrom(const TVAQHttpRequestData& other) {
    if (&other == this)
        return;
    resultCode_ = other.resultCode_;
    duration_ = other.duration_;
    method_ = other.method_;
    uri_ = other.uri_;
    sslVerifyOn_ = other.sslVerifyOn_;
    response_->CopyFrom(*other.response_);
}

void TVAQHttpRequestData::TakeFrom(TVAQHttpRequestData& other) {
    if (&other == this)
        return;
    resultCode_ = other.resultCode_;
    duration_ = other.duration_;
    method_ = std::move(other.method_);
    uri_ = std::move(other.uri_);
    sslVerifyOn_ = other.sslVerifyOn_;
    response_->TakeFrom(*other.response_);
}

UnicodeString TVAQHttpRequestData::LogSummary() const {
    const int64_t bin = response_->GetContentBinLength();
    return Platform::Format(u"%s %s -> %u (HTTP %u) in %u ms, content %u chars, raw %i bytes, %u headers", method_,
                            UnicodeString(Vaqsvc_web::HttpUrlForLog(uri_)), resultCode_, response_->GetResCode(),
                            duration_, static_cast<uint32_t>(response_->GetResContent().size()),
                            static_cast<int32_t>(bin), static_cast<uint32_t>(response_->GetHeaders()->Count()));
}

// ---- TVAQHttpRequestBase ----

TVAQHttpRequestBase::TVAQHttpRequestBase() : data_(std::make_unique<TVAQHttpRequestData>()) {}

TVAQHttpRequestBase::~TVAQHttpRequestBase() = default;

void TVAQHttpRequestBase::SetSslVerifyOn(bool on) {
    data_->SetSslVerifyOnValue(on ? 1 : 0);
}

// ---- TVAQHttpRequestCallerBase ----

TVAQHttpRequestCallerBase::TVAQHttpRequestCallerBase() {
    TVAQHttpRequestBase::SetSslVerifyOn(true);
}

TVAQHttpRequestCallerBase::~TVAQHttpRequestCallerBase() {
    if (callerData_.Task.Started() && Platform::IsMainThread())
        callerData_.Task.Finish(false);
}

void TVAQHttpRequestCallerBase::SetSslVerifyOn(bool on) {
    TVAQHttpRequestBase::SetSslVerifyOn(on);
}

void TVAQHttpRequestCallerBase::FromJSON(const UnicodeString& json) {
    GetRequestData()->FromJSON(json);
}

void TVAQHttpRequestCallerBase::TakeRecord(TVAQHttpRequestData& finished) {
    GetRequestData()->TakeFrom(finished);
}

void TVAQHttpRequestCallerBase::ReadSslVerifyOn(bool* verify) {
    if (verify)
        *verify = GetRequestData()->GetSslVerifyOn() != 0;
}

void TVAQHttpRequestCallerBase::OnBegin(Vaqsvc_web::IVAQHTTPClient*, uint32_t steps) {
    if (!Platform::IsMainThread())
        return;
    callerData_.Task.Start(u"Http request is running...", steps);
}

void TVAQHttpRequestCallerBase::OnProgress(Vaqsvc_web::IVAQHTTPClient*, uint32_t position) {
    if (!Platform::IsMainThread() || !callerData_.Task.Started())
        return;
    callerData_.Task.SetPosition(position);
}

void TVAQHttpRequestCallerBase::OnEnd(Vaqsvc_web::IVAQHTTPClient*) {
    if (!Platform::IsMainThread())
        return;
    if (callerData_.Task.Started())
        callerData_.Task.Finish(true);
}

} // namespace http_ns
