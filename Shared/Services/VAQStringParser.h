// The string-parser service: IVAQStringParser and TVAQStringParser, the expression evaluator of the hardware
// definitions for code loaded into the process.
#pragma once

#include "HWDB/Expr/StringParser.h"
#include "Platform/UnicodeString.h"
#include "Shared/Services/VAQAppService.h"

#include <cstdint>
#include <memory>

namespace Vaqapp {
class IVAQApp;
}

namespace Vaqsvc_parser {

using Bo_ns::IVAQClass;
using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Registered as "VAQSvcParser". Deleting the service through this interface destroys it.
class IVAQStringParser {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{66C46C7F-E160-4A39-933A-6794D46958AA}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    // The service object, or null after a logged failure ("Could not create TVAQStringParser; %s").
    static IVAQAppService* Create(IVAQApp* App);

    virtual ~IVAQStringParser() = default;
    // The evaluator's Evaluate and ExpandVariables with the same arguments.
    virtual int32_t Evaluate(IVAQClass* Context, const UnicodeString& Expression, const UnicodeString& Namespace,
                             uint32_t Flags) = 0;
    virtual UnicodeString ExpandVariables(IVAQClass* Context, const UnicodeString& Expression,
                                          const UnicodeString& Namespace, uint32_t Flags) = 0;
};

class TVAQStringParser : public Vaqapp::TVAQAppServiceBase, public IVAQStringParser {
public:
    explicit TVAQStringParser(IVAQApp* App);
    ~TVAQStringParser() override;

    // Both answer true at once; the service adds no further id.
    bool Init(IVAQApp* App, const TVAQClassID* ServiceID) override;
    bool Shutdown(IVAQApp* App, const TVAQClassID* ServiceID) override;

    int32_t Evaluate(IVAQClass* Context, const UnicodeString& Expression, const UnicodeString& Namespace,
                     uint32_t Flags) override;
    UnicodeString ExpandVariables(IVAQClass* Context, const UnicodeString& Expression, const UnicodeString& Namespace,
                                  uint32_t Flags) override;

private:
    std::unique_ptr<Hwinfo_ns::TStringParser> FParser;
};

} // namespace Vaqsvc_parser
