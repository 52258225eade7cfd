// The fuzz target of a response record: the bytes before the first zero byte are the header text, the rest the content;
// the header hook, the JSON questions and the error text must never fail.
#include "Platform/Encoding.h"
#include "Shared/Web/VAQHttpRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

UnicodeString Text(std::string_view bytes) {
    std::u16string text;
    if (!Platform::Utf8ToUtf16(bytes, text))
        return UnicodeString::FromAnsi(bytes);
    return UnicodeString(std::move(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const size_t split = bytes.find('\0');
    const std::string_view header = bytes.substr(0, split);
    const std::string_view content = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    http_ns::TVAQHttpRequestData request;
    request.SetReqResultCode(Size % 3 == 0 ? 0 : 100);
    http_ns::TVAQHttpResponseData* response = request.GetResponseData();
    response->SetPropValue(u"ResHeader", std::u16string(Text(header)));
    response->SetResContent(Text(content));
    response->SetContentBin(content.data(), content.size());
    for (int i = 0; i < response->GetHeaders()->GetDynaPropCount(u"Headers"); ++i)
        response->GetHeaders()->GetDynaPropByOrder(static_cast<uint32_t>(i), u"Headers");
    response->GetHeader(u"content-type");
    response->GetJSON();
    response->GetJSONError();
    response->GetJSONErrorMessage();
    request.GetErrorText();
    request.LogSummary();
    response->GetPropText(u"ResContentBin", nullptr, u"");
    return 0;
}
