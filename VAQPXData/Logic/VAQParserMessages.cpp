// The expression engine's message table and its registration.
#include "VAQPXData/Logic/VAQParserMessages.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Vaqparser {

namespace {

const Vaqinfo_ns::TVAQMessageRow ParserMessageRows[] = {
    {VAQParserMsgUnhandled, u"Parser set to unhandled state!"},
    {VAQParserMsgNeverClosed, u"%s Bracket never closed, at %s"},
    {VAQParserMsgNeverOpened, u"%s Bracket never opened, at %s"},
    {VAQParserMsgInvalidName, u"%s Invalid Identifier Name at %s"},
    {VAQParserMsgOperandMissing, u"%s Operand missing at %s"},
    {VAQParserMsgStringDelimiter, u"%s String delimiter error %s"},
};

} // namespace

uint32_t ParserMessageID(int32_t Code) noexcept {
    switch (Code) {
    case -2:
        return VAQParserMsgNeverClosed;
    case -3:
        return VAQParserMsgNeverOpened;
    case -4:
        return VAQParserMsgInvalidName;
    case -5:
        return VAQParserMsgOperandMissing;
    case -7:
        return VAQParserMsgStringDelimiter;
    default:
        return VAQParserMsgUnhandled;
    }
}

void RegisterParserMessages() {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(ParserMessageRows, static_cast<int>(std::size(ParserMessageRows)));
}

} // namespace Vaqparser
