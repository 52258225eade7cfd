// The short and long part of an action's hint.
#include "Components/Controls/Core/Forms/ActionTexts.h"

namespace Vaqforms_ns {

UnicodeString HintShortPart(const UnicodeString& Hint) {
    const size_t Bar = Hint.find(u'|');
    return Bar == UnicodeString::npos ? Hint : UnicodeString(Hint.substr(0, Bar));
}

UnicodeString HintLongPart(const UnicodeString& Hint) {
    const size_t Bar = Hint.find(u'|');
    return Bar == UnicodeString::npos ? Hint : UnicodeString(Hint.substr(Bar + 1));
}

} // namespace Vaqforms_ns
