// The passes' shared walk: guarded stream operations, the root's lock, sub-blocks and object-valued properties.
#include "VAQData/Passes/PassFilter.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQSync.h"

#include <exception>

namespace Bo_ns {

TPassFilter::TPassFilter(int32_t State, uint32_t Flags, int32_t FilterType) : TBlockFilterPass(State, Flags | bffPass) {
    FFilterType = FilterType;
}

int32_t TPassFilter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t) {
    if (SubFilter != nullptr && SubFilter != this) {
        const int16_t Code = SubFilter->GetResult();
        if (Code >= bfrWarning)
            SetResult(Code, u"");
    }
    SubFilter = this;
    return GetBlockSize();
}

IVAQClass* TPassFilter::PropertyObject(IVAQPropertyIntern* Property) {
    if (Property == nullptr)
        return nullptr;
    const TVAQPropertyInfoTypesEx& Info = Property->GetDescription();
    TVAQPropertyData& Value = Property->GetHeldValue();
    const int32_t Kind = Info.GetType() != nullptr ? Info.GetType()->GetKind() : Value.GetKind();
    if (Kind != pdkObject || Info.GetStorage() == nullptr)
        return nullptr;
    tstor Resolved;
    const tstor* Storage = &ResolveStorage(*Property, Resolved);
    if (Storage->GetKind() == tskHeld)
        return Value.AsObject();
    if (Storage->GetKind() == tskObject) {
        if (IVAQClass* Object = Storage->GetObject())
            return Object;
        return dynamic_cast<IVAQClass*>(Storage->GetBlockValue());
    }
    return nullptr;
}

int16_t TPassFilter::GuardedIO(IBlockObject* Object, const char* Function, int Line) {
    if (Object == nullptr)
        return GetResult();
    try {
        Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, Function, Line, "BO->DoIOObject(this)");
        Guard.Call([&] { Object->DoIOObject(this); });
    } catch (...) {
        // Logged by the guard; the walk of this object ended early.
        const UnicodeString Text = Vaqinfo_ns::GetExceptionText(std::current_exception());
        SetResult(bfrFirstError, Text.c_str());
    }
    return GetResult();
}

int16_t TPassFilter::CaughtIO(IBlockObject* Object, const char* Function, int Line) {
    try {
        Object->DoIOObject(this);
    } catch (...) {
        ReportCaught(Function, Line);
    }
    return GetResult();
}

void TPassFilter::ReportCaught(const char* Function, int Line) {
    const std::exception_ptr Exception = std::current_exception();
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, Function, Line, "BO->DoIOObject(this)");
    Vaqinfo_ns::TVAQDbgHelp::ReportException(Exception, Guard);
    const UnicodeString Text = Vaqinfo_ns::GetExceptionText(Exception);
    SetResult(bfrFirstError, Text.c_str());
}

int16_t TPassFilter::LockedWalk(IBlockObject* Root, const char* Function, int Line) {
    if (Root == nullptr)
        return GetResult();
    auto* Lock = dynamic_cast<Vaqutil_ns::TSRWLock*>(Root);
    if (Lock == nullptr)
        return GuardedIO(Root, Function, Line);
    Vaqutil_ns::TBAutoLock Held(Lock, GetState() == bfsWriting ? 0 : 1, Function);
    return GuardedIO(Root, Function, Line);
}

} // namespace Bo_ns
