// The texts of a request's URL: a token as a query value and the check of a host text.
#pragma once

#include "Platform/UnicodeString.h"

namespace Vaqsvc_web {

// The token as the value of a query: every byte of its UTF-8 form but the unreserved characters as "%XX".
UnicodeString PercentEncode(const UnicodeString& Token);
// Whether the text may stand as the host of a request's URL: letters, digits, '.', '-' and ':', or an address in
// brackets with an optional port.
bool IsUrlHost(const UnicodeString& Host);

} // namespace Vaqsvc_web
