// The project model's side of the expression evaluator: the constant look-up of IHWConfigPart objects.
#include "VAQPXData/Project/PXStringParserLink.h"

#include "HWDB/Expr/StringParser.h"
#include "VAQPXData/Intf/FitterIntf.h"

namespace Pxd_ns {

namespace {

bool ConfigPartConst(Bo_ns::IVAQClass* Context, const UnicodeString& Key, int32_t& Value) {
    auto* Part = dynamic_cast<IHWConfigPart*>(Context);
    if (Part == nullptr)
        return false;
    Value = Part->GetConst(Key, Context, Hwinfo_ns::HWUndefined, 0);
    return true;
}

} // namespace

void LinkStringParser() noexcept {
    Hwinfo_ns::TStringParser::SetConfigPartLookup(&ConfigPartConst);
}

} // namespace Pxd_ns
