// The instances of the fixed-capacity strings.
#include "VAQData/Values/BVarString.h"

namespace Bo_ns {

AnsiString& AnsiStreamScratch() {
    thread_local AnsiString Scratch;
    return Scratch;
}

template class TBBaseString<1, 0>;
template class TBBaseString<16, 0>;
template class TBBaseString<32, 0>;
template class TBBaseString<100, 0>;
template class TBBaseString<255, 0>;
template class TBVarString<1>;
template class TBVarString<16>;
template class TBVarString<100>;
template class TBVarString<255>;

} // namespace Bo_ns
