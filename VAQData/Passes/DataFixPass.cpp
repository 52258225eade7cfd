// The data-fix pass: values that can validate themselves are asked, invalid ones fix themselves, each correction
// becomes a result message.
#include "VAQData/Passes/DataFixPass.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQProperty.h"

namespace Bo_ns {

TBlockFilterDataFix::TBlockFilterDataFix(int32_t State) : TPassFilter(State, bffPass, 9) {}

int16_t TBlockFilterDataFix::WalkHolder(IBlockObject* Object, const char* Function, int Line, bool Locked) {
    IBlockObject* Outer = FHolder;
    FHolder = Object;
    struct TBack {
        IBlockObject*& Holder;
        IBlockObject* Outer;
        ~TBack() { Holder = Outer; }
    } Back{FHolder, Outer};
    return Locked ? LockedWalk(Object, Function, Line) : GuardedIO(Object, Function, Line);
}

int16_t TBlockFilterDataFix::Write(const char16_t*, IBlockObject* Root) {
    return WalkHolder(Root, "TBlockFilterDataFix::Write", __LINE__, true);
}

int16_t TBlockFilterDataFix::DoIONamedBO(const char16_t*, IBlockObject*& Object, int32_t) {
    if (FState != bfsWriting || Object == nullptr)
        return GetResult();
    return WalkHolder(Object, "TBlockFilterDataFix::DoIONamedBO", __LINE__, false);
}

int16_t TBlockFilterDataFix::DoIO(const char16_t* Name, IBlockValue& Value, const void*) {
    if (FState == bfsWriting)
        FixValue(dynamic_cast<IValidateData*>(&Value), Name, false);
    return GetResult();
}

int16_t TBlockFilterDataFix::DoIOProperty(IVAQPropertyIntern* Property) {
    if (FState != bfsWriting)
        return bfrOK;
    IVAQClass* Value = PropertyObject(Property);
    if (Value == nullptr)
        return bfrOK;
    const char16_t* Name = Property->GetDescription().GetName().c_str();
    if (auto* Block = dynamic_cast<IBlockObject*>(Value))
        DoIONamedBO(Name, Block, 0);
    else
        FixValue(dynamic_cast<IValidateData*>(Value), Name, true);
    // The manager's walk goes on with the next property whatever was found here.
    return bfrOK;
}

void TBlockFilterDataFix::FixValue(IValidateData* Value, const char16_t* Name, bool AlsoTwo) {
    if (Value == nullptr)
        return;
    const int32_t Code = Value->Validate();
    if (Code == 1)
        return;
    TVAQResultInfo Fixed;
    const int32_t Answer = Value->Fix(&Fixed, Code);
    if (Answer != 1 && !(AlsoTwo && Answer == 2))
        return;
    IVAQResultInfo* Message = FResults.AppendMessage();
    if (Message == nullptr)
        return;
    TUID Path;
    if (IDataID* Holder = Value->AsDataID())
        Holder->GetUID(&Path);
    Message->SetUID(&Path);
    Message->SetDataOpType(rioDataFix);
    Message->SetMessage(Fixed.GetSeverity(), Fixed.GetText(nullptr));
    Message->SetPropertyName(Name != nullptr ? UnicodeString(Name) : UnicodeString());
    FClasses.resize(FResults.Size() - 1, nullptr);
    auto* Holder = dynamic_cast<IVAQClass*>(FHolder);
    const TVAQClassInfo* Info = Holder != nullptr ? Holder->GetClassInfo() : nullptr;
    FClasses.push_back(Info != nullptr ? Info->GetClassID() : nullptr);
}

} // namespace Bo_ns
