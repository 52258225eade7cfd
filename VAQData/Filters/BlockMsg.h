// TBlockMsg: one message of a block filter (result code, standard text, context, details), and the message list.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Values/BVarString.h"

#include <cstdint>

namespace Bo_ns {

// A problem that a block filter met while it read, wrote or checked a tree: the filter's result
// code (IOState: 0 none, below 999 a warning or correction, 999 and above an error), the code's
// standard text, the context it happened in and free details. A block object, so a list of
// messages streams, copies and shows like any other tree. Set once by the filter after
// construction; no lock of its own.
class TBlockMsg : public IVAQClass, public TBlockObject {
public:
    static constexpr TVAQClassID ClassID{0xE44B3784, 0x321E, 0x4405, {0x99, 0x0B, 0xC2, 0x9D, 0xA2, 0xD6, 0x5C, 0x20}};
    // The name under which the block-object core registers the class with the class broker.
    static constexpr const char* ClassName = "Bo_ns::TBlockMsg";

    // IOState 0 and empty texts under the parent (null allowed), ID 0, block flags 0.
    explicit TBlockMsg(IBlockObject* Parent = nullptr);
    // The same without a parent and with the given code.
    explicit TBlockMsg(int16_t IOState);
    ~TBlockMsg() override;

    // The create function for the class broker: a message under the parent.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // "IOState" as a signed 32-bit number (its low 16 bits stored back), then "Text", "Context" and
    // "Details" as string values; the same in every filter state.
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // "<Context> <IOState> (<Text>)", two line breaks, "Details:", two line breaks and the details,
    // or "(no further information)" when there are none.
    UnicodeString GetMessageText() const;

    int16_t IOState = 0;
    TBVarString<100> Text;
    TBVarString<255> Context;
    TBVarString<255> Details;
};

// The list that a block filter keeps its messages in; it owns them.
using TBlockMsgVector = TBOVector<TBlockMsg, 0, 0>;

// The element name of the message list.
inline constexpr char16_t BlockMsgListName[] = u"BlockMsg";

// The message list creates its messages itself, with the list as parent.
template <>
inline IBlockObject* TBOVector<TBlockMsg, 0, 0>::CreateElement() {
    return new TBlockMsg(static_cast<IBlockObject*>(this));
}

// The first message with the highest IOState, or Empty when the list holds none.
TBlockMsg* GetMostSeriousBlockMsg(TBlockMsgVector& List, TBlockMsg* Empty);

// A filter's report of its messages: "\nNO messages from blockfilter." for an empty list, else one
// "\n%u - %s" per message with its position counted from 1 and its message text.
UnicodeString GetBlockMsgReport(TBlockMsgVector& List);

} // namespace Bo_ns
