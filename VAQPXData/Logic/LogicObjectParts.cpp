// The logic-source property type and its copy shared by selector logics, snapshot logics and scripts.
#include "VAQPXData/Logic/LogicObjectParts.h"

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t LogicSourceRegister = 1;
constexpr uint32_t LogicSourceFlags = 0x02;

} // namespace

ttyp LogicSourceType(TPXObject* Owner, const char16_t* Name) {
    return ttyp(UnicodeString(u"PX5_LOGICID"), Owner,
                TVAQVarParam(TVAQPropertyData(LogicSourceRegister), TVAQPropertyData(UnicodeString(Name)),
                             TVAQPropertyData(LogicSourceFlags)));
}

void CopyLogicSource(TLogicID* To, TLogicID* From) {
    if (To != nullptr && From != nullptr)
        To->SetValue(From->GetValue());
}

} // namespace Pxd_ns
