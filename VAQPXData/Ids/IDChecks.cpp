// The lines of a logic or pot id cleared by its check.
#include "VAQPXData/Ids/IDChecks.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t IDValidationLog = 0x2002;

} // namespace

UnicodeString ClearedIDMessage(const char16_t* Kind, int32_t Status, const UnicodeString& Text, uint32_t Value,
                               uint8_t DeviceNumber) {
    switch (Status) {
    case -4:
        return Platform::Format(u"%s %s (%08x) refers to an unknown device with ID %d (Cleared)", Kind, Text, Value,
                                static_cast<int32_t>(DeviceNumber));
    case -3:
        return Platform::Format(u"%s %s (%08x) is not accepted here (Cleared)", Kind, Text, Value);
    case -2:
        return Platform::Format(u"%s %s (%08x) does not exist (Cleared)", Kind, Text, Value);
    default:
        return UnicodeString();
    }
}

void LogClearedID(Bo_ns::TVAQResultInfo* Sink, const UnicodeString& Message) {
    UnicodeString Report = Message;
    if (Sink != nullptr) {
        Sink->SetMessage(3, Message);
        Report = Sink->GetText(nullptr);
    }
    Vaqinfo_ns::InfoFormatter().Print(IDValidationLog, u"%s", Report);
}

} // namespace Pxd_ns
