// Placeholder definitions so that callers link; the evaluator replaces this file.
#include "HWDB/StringParser.h"

namespace Hwinfo_ns {

TStringParser::~TStringParser() { ReleaseOperatorMap(); }
int32_t TStringParser::Evaluate(IVAQClass*, const UnicodeString&, const UnicodeString&, uint32_t) { return HWUndefined; }
UnicodeString TStringParser::ExpandVariables(IVAQClass*, const UnicodeString& Text, const UnicodeString&, uint32_t) { return Text; }
bool TStringParser::GetValue(UnicodeString, int32_t& Value, IVAQClass*, int, uint32_t) { Value = HWUndefined; return false; }
bool TStringParser::Get(UnicodeString, UnicodeString&, IVAQClass*, int, uint32_t) { return false; }
int32_t TStringParser::Assign(UnicodeString, int32_t, IVAQClass*) { return 0; }
void TStringParser::ResolveContext(UnicodeString&, IVAQClass*&, UnicodeString&) {}
bool TStringParser::SelectAlternative(UnicodeString&, int N) { return N == 0; }
UnicodeString TStringParser::ExtractRun(const UnicodeString&, int&, const char16_t*) { return UnicodeString(); }
UnicodeString TStringParser::ExtractBracketed(const UnicodeString& Text, int&, char16_t, char16_t) { return Text; }
int32_t TStringParser::BuildValueList(const UnicodeString&, TObjectsList*, IVAQClass*, char16_t, const UnicodeString&, bool,
                                      IHWValueListProvider*, THWValueListKeyFunc, THWValueListQualifierFunc) { return 0; }
void TStringParser::ReleaseOperatorMap() {}

} // namespace Hwinfo_ns
