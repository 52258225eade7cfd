// The block message, its stream form and text, and the message list's most serious message and report.
#include "VAQData/Filters/BlockMsg.h"

#include "Platform/Format.h"

namespace Bo_ns {

TBlockMsg::TBlockMsg(IBlockObject* Parent) : IVAQClass(&ClassID), TBlockObject(Parent, 0, false, 0) {}

TBlockMsg::TBlockMsg(int16_t State) : IVAQClass(&ClassID), TBlockObject(nullptr, 0, false, 0), IOState(State) {}

TBlockMsg::~TBlockMsg() = default;

IVAQClass* TBlockMsg::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    auto* Message = new TBlockMsg(Parent);
    Message->SetClassID(&ClassID);
    return Message;
}

int16_t TBlockMsg::DoIOObject(TBlockFilter* Filter) {
    int32_t State = IOState;
    Filter->DoIO(u"IOState", State);
    IOState = static_cast<int16_t>(State);
    Filter->DoIO(u"Text", Text, nullptr);
    Filter->DoIO(u"Context", Context, nullptr);
    Filter->DoIO(u"Details", Details, nullptr);
    return bfrOK;
}

UnicodeString TBlockMsg::GetMessageText() const {
    const UnicodeString& More = Details.GetStringRef();
    return Platform::Format(u"%s %d (%s)\n\nDetails:\n\n%s", Context.GetStringRef(), static_cast<int>(IOState),
                            Text.GetStringRef(), More.empty() ? UnicodeString(u"(no further information)") : More);
}

TBlockMsg* GetMostSeriousBlockMsg(TBlockMsgVector& List, TBlockMsg* Empty) {
    TBlockMsg* Most = nullptr;
    const uint32_t Count = List.Size();
    for (uint32_t I = 0; I < Count; ++I) {
        TBlockMsg* Message = List[I];
        if (Message != nullptr && (Most == nullptr || Message->IOState > Most->IOState))
            Most = Message;
    }
    return Most != nullptr ? Most : Empty;
}

UnicodeString GetBlockMsgReport(TBlockMsgVector& List) {
    const uint32_t Count = List.Size();
    if (Count == 0)
        return u"\nNO messages from blockfilter.";
    UnicodeString Report;
    for (uint32_t I = 0; I < Count; ++I) {
        const TBlockMsg* Message = List[I];
        Report +=
            Platform::Format(u"\n%u - %s", I + 1, Message != nullptr ? Message->GetMessageText() : UnicodeString());
    }
    return Report;
}

} // namespace Bo_ns
