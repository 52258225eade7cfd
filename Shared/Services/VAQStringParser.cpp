// The string-parser service: a forwarder to the expression evaluator.
#include "Shared/Services/VAQStringParser.h"

namespace Vaqsvc_parser {

IVAQAppService* IVAQStringParser::Create(IVAQApp* App) {
    return Vaqapp::CreateAppService<TVAQStringParser>(u"Could not create TVAQStringParser; %s", App);
}

TVAQStringParser::TVAQStringParser(IVAQApp*) : FParser(std::make_unique<Hwinfo_ns::TStringParser>()) {}

TVAQStringParser::~TVAQStringParser() = default;

bool TVAQStringParser::Init(IVAQApp*, const TVAQClassID*) {
    return true;
}

bool TVAQStringParser::Shutdown(IVAQApp*, const TVAQClassID*) {
    return true;
}

int32_t TVAQStringParser::Evaluate(IVAQClass* Context, const UnicodeString& Expression, const UnicodeString& Namespace,
                                   uint32_t Flags) {
    return Hwinfo_ns::TStringParser::Evaluate(Context, Expression, Namespace, Flags);
}

UnicodeString TVAQStringParser::ExpandVariables(IVAQClass* Context, const UnicodeString& Expression,
                                                const UnicodeString& Namespace, uint32_t Flags) {
    return Hwinfo_ns::TStringParser::ExpandVariables(Context, Expression, Namespace, Flags);
}

} // namespace Vaqsvc_parser
