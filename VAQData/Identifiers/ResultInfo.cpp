// Result messages: the message object's construction, its operation code, text and description.
#include "VAQData/Identifiers/ResultInfo.h"

#include <chrono>

namespace Bo_ns {

TVAQResultInfo::TVAQResultInfo()
    : IVAQClass(&ClassID_TVAQResultInfo), FMessage(u"EmptyResultMessage1024"),
      FTimeStamp(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count())) {}

TVAQResultInfo::~TVAQResultInfo() = default;

bool TVAQResultInfo::SetDataOpType(int32_t Code) {
    if (Code == FDataOpType)
        return false;
    FDataOpType = Code;
    return true;
}

bool TVAQResultInfo::SetMessage(uint8_t Severity, const UnicodeString& Text) {
    FSeverity = Severity;
    FMessage.assign(Text, 0, MaxMessageLength);
    return true;
}

UnicodeString TVAQResultInfo::GetText(const TResultTextCallback* Callback) {
    if (Callback == nullptr || !*Callback)
        return FMessage;
    if (FDescription.empty())
        FDescription = (*Callback)(this);
    return FDescription;
}

} // namespace Bo_ns
