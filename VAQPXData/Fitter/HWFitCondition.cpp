// THWFitCondition: evaluation of a resource value's condition against a fit part; THWInfoFitObj: the walk up to the
// fitter.
#include "VAQPXData/Fitter/HWFitCondition.h"

#include "HWDB/Expr/StringParser.h"
#include "Platform/Format.h"

namespace Hwinfo_ns {

THWFitCondition::THWFitCondition(IBlockObject* Parent) : THWInfo(Parent) {
    FValue.Set(Pxd_ns::ResourceNoValueYet, 0);
}

THWFitCondition::THWFitCondition(IBlockObject* Parent, uint32_t ResourceID, const TResourceValue& Value,
                                 const UnicodeString& Condition, IHWInfo* Owner)
    : THWInfo(Parent, 0, Bo_ns::bofNoAutoAdd), FValue(Value), FCondition(Condition), FOwner(Owner) {
    // A condition lives for one fit of its part, which owns it: it joins no child list, and nothing
    // hears of its id.
    SetID(ResourceID, Bo_ns::sidQuiet);
    SetClassID(&ClassID);
}

UnicodeString THWFitCondition::GetDisplayName() {
    return Platform::Format(u"Condition Res %s", GetResourceName());
}

UnicodeString THWFitCondition::GetResourceName() {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    return Database != nullptr ? Database->HashToStr(GetID()) : Platform::Format(u"Unknown String Hash: %08X", GetID());
}

bool THWFitCondition::Evaluate(IVAQClass* Context) {
    if (FStatus != NotEvaluated)
        return false;
    if (FCondition.empty()) {
        FStatus = 1;
        return true;
    }
    FStatus = TStringParser::Evaluate(Context, FCondition, UnicodeString(), EvaluateFlags);
    if (FStatus == 0)
        FValue.Assign(TResourceValue{0, FValue.Kind});
    return FStatus != NotEvaluated;
}

IHWFitter* THWInfoFitObj::GetFitter() {
    if (FFitter != nullptr)
        return FFitter;
    IHWInfo* Record = GetHWInfo();
    IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    for (IBlockObject* Parent = Block != nullptr ? Block->GetParent() : nullptr; Parent != nullptr;
         Parent = Parent->GetParent()) {
        if (auto* Fitter = dynamic_cast<IHWFitter*>(Parent)) {
            FFitter = Fitter;
            return Fitter;
        }
    }
    return nullptr;
}

} // namespace Hwinfo_ns
