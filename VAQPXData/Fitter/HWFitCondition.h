// THWFitCondition, one resource value of the fitter with the condition under which it applies, and THWInfoFitObj, the
// mix-in by which a fit part or a fit connection finds its fitter.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "VAQPXData/Intf/FitterIntf.h"

namespace Hwinfo_ns {

using Pxd_ns::IHWFitter;
using Pxd_ns::TResourceValue;

// The block id is the resource id (the hash of the resource's name). The value's kind tells resource
// (1), rule (2), capacity (3) or constant (4).
class THWFitCondition : public THWInfo {
public:
    static constexpr TVAQClassID ClassID{0x708EB897, 0x03D1, 0x4986, {0xB7, 0xE0, 0x06, 0x8E, 0xA4, 0xAA, 0xB3, 0x7E}};
    // The status of a condition not evaluated yet, or not evaluable.
    static constexpr int32_t NotEvaluated = 0x7FFFFFFF;
    // The flags of every evaluation: a resource without a value makes the result undefined.
    static constexpr uint32_t EvaluateFlags = 0x02000000;

    // As the vectors make an element: no value yet, no condition.
    explicit THWFitCondition(IBlockObject* Parent);
    THWFitCondition(IBlockObject* Parent, uint32_t ResourceID, const TResourceValue& Value,
                    const UnicodeString& Condition, IHWInfo* Owner);

    UnicodeString GetDisplayName() override;
    // True when this call evaluated the condition (in the context of the evaluating part): an empty
    // text gives status 1; a condition that gives 0 sets the value to {0, kind}; one that cannot be
    // evaluated stays at NotEvaluated and answers false, to be tried again.
    bool Evaluate(IVAQClass* Context);
    void Accumulate(const TResourceValue& Value) { FValue.Accumulate(Value); }
    bool IsOwner(IHWInfo* Part) const noexcept { return Part != nullptr && Part == FOwner; }
    IHWInfo* GetOwner() const noexcept { return FOwner; }
    // Owner none, status not evaluated; the value stays.
    void ResetEvaluation() noexcept {
        FOwner = nullptr;
        FStatus = NotEvaluated;
    }
    const UnicodeString& GetConditionText() const noexcept { return FCondition; }
    int32_t GetStatus() const noexcept { return FStatus; }
    bool IsEvaluated() const noexcept { return FStatus != NotEvaluated; }
    TResourceValue& GetValue() noexcept { return FValue; }
    // The name of the resource the id stands for.
    UnicodeString GetResourceName();

private:
    TResourceValue FValue;
    int32_t FStatus = NotEvaluated;
    UnicodeString FCondition;
    IHWInfo* FOwner = nullptr;
};

// Finds the fitter an object belongs to among the ancestors of its record and keeps it.
class THWInfoFitObj : public Pxd_ns::IHWInfoFitObj {
public:
    IHWFitter* GetFitter() override;
    // The fitter that makes the object tells it at once, which spares the walk.
    void SetFitter(IHWFitter* Fitter) noexcept { FFitter = Fitter; }

private:
    IHWFitter* FFitter = nullptr;
};

} // namespace Hwinfo_ns
